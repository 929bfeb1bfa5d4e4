// Roof face construction from the working contour through the face layout.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"

extern "C" {

// Builds the covering's faces, edges and points; error 1 on failure.
void DachflaechenBerechnen(DACH_Struktur* dach, int32_t* err);
// The layout input from the working contour (released with
// AusmittlungEingabeFreigeben).
void KonturAlsPolygonSatz(DACH_Struktur* dach, tAusmittlungEingabe* satz, int32_t* err);
// Faces, edges and points from the layout's polygons.
void DachflaechenAusAusmittlung(tAusmittlungErgebnis* aus, DACH_Struktur* dach, int32_t* err);

}  // extern "C"
