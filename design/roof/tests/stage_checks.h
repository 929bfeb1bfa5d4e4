#pragma once
// Checks of a computed roof's stages after the faces, shared by the courtyard
// tests and the seeded outlines.
#include <string>

#include "dach_modell.h"

// The settings the later stages build with: a 20 cm construction (the
// lining to the eaves or to the walls), eaves and verge boxes of kind 202
// (12 cm front at 45 degrees) and gutters of 15 cm.
void SpaetereStufenEinstellen(DACH_Struktur* d, bool bisTraufe);

// The stages after the faces on a covering whose edges are analysed: the
// eaves repair, the lining, the element build (layers, boxes, gutters), the
// staged slab output through the callback and the plan symbol. "" when each
// succeeds with sound output, else the first fault: every eaves edge lies
// over a side (of the working contour or of a courtyard) and that side finds
// its face again; the lining's faces are planar and cover the covering's
// plan (to the eaves) or, without overlapping, the ground plan within the
// walls;
// every element is a closed solid, boxes and gutters are built; every slab
// has three or more finite corners and a face of some area; the plan symbol
// draws every eaves edge.
std::string SpaetereStufenPruefen(DACH_Struktur* d);
