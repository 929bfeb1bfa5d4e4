#pragma once
// The outline text of the layout probe: "#" lines are comments. "outline"
// starts the eaves outline, "courtyard" a courtyard. Every other line is one
// corner and the segments of the edge starting there: "x y" then segments,
// each "t h slope" (rising from the eaves at height h), "k h slope" (a kink
// at height h) or "r edge" (the edge takes its roof from the edge of that
// number in its ring). Lines are read up to 1023 bytes.
#include <string>

#include "btlib.h"

// Reads the file into a layout input in designcore's heap (released with
// AusmittlungEingabeFreigeben); false with the reason.
bool umrissLesen(const char* path, tAusmittlungEingabe* in, std::string* fehler);
