// Wall coordinate systems: the library's entries over the geometry core
// shared with the drawing program, with the library's own unit.
//
// Wall-local x runs across the wall (growing to the right of travel, the
// axis at x = Axis), y along it from Back to Front, z is the height. No
// routine fails: each records what went wrong in one error code that
// VXWaCoGetErr reads and clears.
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

int32_t VXWaCoGetErr(void) {
  int32_t e = g_unit.err;
  g_unit.err = 0;
  return e;
}

}  // extern "C"
