// Wall coordinate systems: the library's entries over the geometry core
// shared with the drawing program, with the library's own unit.
//
// Wall-local x runs across the wall (growing to the right of travel, the
// axis at x = Axis), y along it from Back to Front, z is the height. No
// routine fails: each records what went wrong in one error code that
// VXWaCoGetErr reads and clears.
#include <cmath>

#include "libs/drawdir/src/internal.h"
#include "libs/geomcore/wallsys.h"

namespace {

// The library's rules: 1e-12 for divisions and signs and for a radius or a
// vector that counts as none; a wall without length has its back end (-1) as
// ending; the nearest turn rounds halves up; end cuts come from the cosine.
geo::TWallUnit g_unit{{1e-12, 1e-12, 1e-12, -1.0f, false, false}, 0};

TWaCoBox ToBox(const geo::TWaCoBox& b) {
  TWaCoBox r;
  r.leftX = b.XLeft;
  r.rightX = b.XRight;
  r.bottomZ = b.ZBottom;
  r.topZ = b.ZTop;
  r.backLeft = b.BackLeft;
  r.frontLeft = b.FrontLeft;
  r.backRight = b.BackRight;
  r.frontRight = b.FrontRight;
  const bool faces[6] = {b.FaceLeft, b.FaceRight, b.FaceBack, b.FaceFront, b.FaceBottom, b.FaceTop};
  for (int i = 0; i < 6; ++i) r.flags[i] = faces[i] ? 1 : 0;
  return r;
}

// A point routine of the core with the library's unit, on a copy of the point.
template <class Op>
TVec3 PointOf(Op op, const TWaCo& w, TVec3 p) {
  op(g_unit, w, p, p);
  return p;
}

}  // namespace

extern "C" {

TVec3 VXWrld2WaCo(TWaCo w, TVec3 p) { return PointOf(geo::Wrld2WaCo, w, p); }

TVec3 VXWaCo2Wrld(TWaCo w, TVec3 q) { return PointOf(geo::WaCo2Wrld, w, q); }

TVec3 VXWaCoGetPoint(TWaCo w, TVec3 rel) {
  geo::WaCoGetPoint(w, rel, rel.x, rel.y, rel.z);
  return rel;
}

float VXWaCoGetSide(TWaCo w, TVec3 q) { return geo::WaCoGetSide(g_unit, w, q); }
float VXWaCoGetEnding(TWaCo w, TVec3 q) { return geo::WaCoGetEnding(g_unit, w, q); }

TVec3 VXWaCoGetHinge(TWaCo w, TVec3 o) {
  geo::WaCoGetHinge(w, o, o.x, o.y, o.z);
  return o;
}

void VXWaCoSetHinge(TWaCo* w, float x, float y) { if (w) geo::WaCoSetHinge(*w, x, y); }

VXBool VXWaCoLftSide(TWaCo w, float d, TVec3 q) { return geo::WaCoLftSide(w, q, d) ? 1 : 0; }
float VXWaCoLength(TWaCo w) { return geo::WaCoLength(w); }
float VXWaCoLen2Sek(TWaCo w, float len) { return geo::WaCoLen2Sek(g_unit, w, len); }
float VXWaCoSek2Len(TWaCo w, float chord) { return geo::WaCoSek2Len(g_unit, w, chord); }

TVec3 VXWaCoNormal(TWaCo w, TVec3 p) { return PointOf(geo::WaCoNormal, w, p); }

TVec3 VXWaCoDirection(TWaCo w, TVec3 p) { return PointOf(geo::WaCoDirection, w, p); }

TWaCoBox VXWaCoGetBox(TWaCo w) {
  geo::TWaCoBox b;
  geo::WaCoGetBox(w, b);
  return ToBox(b);
}

TWaCoBox VXWaCoCutBox(TWaCo w, float c1, float c2) {
  geo::TWaCoBox b;
  geo::WaCoCutBox(g_unit, w, b, c1, c2);
  return ToBox(b);
}

// ---- Relations and intersections ----------------------------------------------------------
// Straight axes count as parallel within the core's tolerance itself.

VXBool VXWaCoInBetween(TWaCo w, float d, TVec3 q) { return geo::WaCoInBetween(w, d, q) ? 1 : 0; }
VXBool VXWaCoNoSection(TWaCo a, TWaCo b) { return geo::WaCoNoSection(a, b) ? 1 : 0; }
VXBool VXWaCoParallel(TWaCo a, TWaCo b) { return geo::WaCoParallel(a, b, geo::kWaCoEps) ? 1 : 0; }
VXBool VXWaCoEqDir(TWaCo a, TWaCo b) { return geo::WaCoEqDir(a, b) ? 1 : 0; }
VXBool VXWaCoAligned(TWaCo a, TWaCo b, float tol) { return geo::WaCoAligned(a, b, tol, geo::kWaCoEps) ? 1 : 0; }
VXBool VXWaCoEqRange(TWaCo a, TWaCo b) { return geo::WaCoEqRange(a, b, geo::kWaCoEps) ? 1 : 0; }
VXBool VXWaCoSubSystem(TWaCo a, TWaCo b, float tol) {
  return geo::WaCoSubSystem(a, b, tol, geo::kWaCoEps) ? 1 : 0;
}

TVec3 VXWaCoIntrsPoint(TWaCo a, TWaCo b, float s) {
  TVec3 p;
  geo::WaCoIntrsPoint(g_unit, a, b, p, s);
  return p;
}

float VXWaCoIntrSign(TWaCo a, TWaCo b, TVec3 p) { return geo::WaCoIntrSign(g_unit, a, b, p); }

// ---- Setting and reading --------------------------------------------------------------------

void VXWaCoSetLength(TWaCo* w, float len) {
  if (w) w->Front = w->Back + std::fabs(len);
}
void VXWaCoSetDirection(TWaCo* w, TVec3 dir) {
  if (w) geo::WaCoSetDirection(g_unit, *w, dir);
}
void VXWaCoSetArc(TWaCo* w, TVec3 c, float r, float a1, float a2) {
  if (w) geo::WaCoSetArc(*w, c, r, a1, a2);
}

// A system without radius gives zeros, but its centre stays the stored one.
void VXWacoGetArc(TWaCo w, TVec3* c, float* r, float* a1, float* a2, uint8_t* ccw) {
  TVec3 cc;
  float rr, s, e;
  bool k;
  geo::WaCoGetArc(g_unit, w, cc, rr, s, e, k);
  if (c) *c = TVec3{w.Nx, w.Ny, w.Base};
  if (r) *r = rr;
  if (a1) *a1 = s;
  if (a2) *a2 = e;
  if (ccw) *ccw = k ? 1 : 0;
}

void VXWaCoSetLine(TWaCo* w, TVec3 p1, TVec3 p2) {
  if (w) geo::WaCoSetLine(g_unit, *w, p1, p2);
}
void VXWaCoGetLine(TWaCo w, TVec3* back, TVec3* front) {
  TVec3 b, f;
  geo::WaCoGetLine(g_unit, w, b, f);
  if (back) *back = b;
  if (front) *front = f;
}
void VXWaCoSetBase(TWaCo* w, float v) { if (w) w->Base = v; }
void VXWaCoSetHite(TWaCo* w, float v) { if (w) w->Hite = v; }
void VXWaCoSetBack(TWaCo* w, float v) { if (w) w->Back = v; }
void VXWaCoSetFront(TWaCo* w, float v) { if (w) w->Front = v; }
void VXWaCoSetWidth(TWaCo* w, float v) { if (w) w->Width = v; }

// ---- Moves and transforms (changed copies) ---------------------------------------------------

TWaCo VXWaCoMoveSidewards(TWaCo w, float d) {
  geo::WaCoMoveSidewards(g_unit, w, w, d);
  return w;
}
TWaCo VXWaCoMoveForward(TWaCo w, float d) {
  geo::WaCoMoveForward(w, w, d);
  return w;
}
TWaCo VXWaCoMoveParallel(TWaCo w, float d) {
  geo::WaCoMoveParallel(g_unit, w, w, d);
  return w;
}
TWaCo VXWaCoMove(TWaCo w, TVec3 v) {
  geo::WaCoMove(w, v, w);
  return w;
}
TWaCo VXWaCoTurnDirection(TWaCo w) {
  geo::WaCoTurnDirection(w, w);
  return w;
}
// The core's transform: an arc keeps its angles under a scale, and the
// height scales with the matrix's z.
TWaCo VXWaCoTransform(TWaCo w, const TMat4* m) {
  if (m) geo::WaCoTransform(w, *m, w);
  return w;
}
TWaCo VXWaCoMakeStraight(TWaCo w) {
  geo::WaCoMakeStraight(g_unit, w, w);
  return w;
}

int32_t VXWaCoGetErr(void) {
  int32_t e = g_unit.err;
  g_unit.err = 0;
  return e;
}

}  // extern "C"
