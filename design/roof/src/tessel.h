// Plan operations on polygons with holes through the design family's
// tessellator: areas and outlines of what remains.
#pragma once

#include <cstdint>

#include "btlib.h"

extern "C" {

// The outline of A without B (out may be A); 0 when B does not cut into A or
// what remains is no single outline.
int32_t bPolygonAbziehen(tPolyListe* a, tPolyListe* b, tPolyListe* out);
// Area of A less its holes, in square metres for lists in centimetres.
double dPolygonMitLoechernFlaeche(tPolyListe* a, int32_t n, tPolyListe** loecher);

}  // extern "C"
