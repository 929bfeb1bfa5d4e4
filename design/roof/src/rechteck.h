// Roofs over a rectangular ground plan, made without a point list.
#pragma once

#include <cstdint>

#include "dach_modell.h"

extern "C" {

// A four-sided contour over the rectangle (x0, y0)-(x1, y1) (cm), counter-
// clockwise from (x0, y0): side 0 carries slope0 (degrees), the other three
// are gables; every section at the given eaves height. Overhangs: side 0 a,
// side 1 d, side 2 c, side 3 b. With compute the faces, the edge analysis
// and the lining follow. Sizes that make no roof (not finite, a side under
// 1 cm, slope0 outside 0 to 90 degrees, a negative overhang) are refused
// with a message and the roof left as it was. err 1 on any failure.
void DachRechteckKonturAnlegen(int32_t compute, double x0, double y0, double x1, double y1,
                               double slope0, double height, double overhangA, double overhangB,
                               double overhangC, double overhangD, DACH_Struktur* roof, int32_t* err);

}  // extern "C"
