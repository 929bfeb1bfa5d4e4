// Plan operations on polygons with holes through the design family's
// tessellator: areas and outlines of what remains.
#pragma once

#include <cstdint>

#include "btlib.h"

extern "C" {

// The outline of A without B (out may be A); 0 when B does not cut into A or
// what remains is no single outline.
int32_t bPolygonAbziehen(tPolyListe* a, tPolyListe* b, tPolyListe* out);
// The outline of A less the holes that cut into it (holes with a corner on
// A's outline are passed over; the holes taken get state 0); heights and
// marks kept. 0 with out emptied when no single outline remains.
int32_t bPolygonLoecherAbziehen(tPolyListe* a, int32_t n, tPolyListe** loecher, tPolyListe* out,
                                double toleranz);
// One outline of A with the hole inside it, joined by a bridge there and back
// (its two ends appear twice); 0 when the hole does not lie inside A.
int32_t bPolygonMitLochVerbinden(tPolyListe* a, tPolyListe* loch, tPolyListe* out);
// One outline of A with all the holes inside it, each joined by a bridge
// there and back (both ends of every bridge appear twice); 0 when a hole
// does not lie inside A, holes overlap, or the region is not A less them.
int32_t bPolygonMitLoechernVerbinden(tPolyListe* a, int32_t n, tPolyListe** loecher, tPolyListe* out);
// The outline of the union of the contour with the outlines (tolerance in
// cm); 0 when it is not one outline without holes.
int32_t bPolygoneVereinigen(tPolyListe* kontur, int32_t n, tPolyListe** umrisse, tPolyListe* out,
                            double toleranz);
// Area of A less its holes, in square metres for lists in centimetres.
double dPolygonMitLoechernFlaeche(tPolyListe* a, int32_t n, tPolyListe** loecher);

}  // extern "C"
