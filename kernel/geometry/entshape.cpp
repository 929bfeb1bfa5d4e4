// Measures and placements of single entities (entshape.h).

#include "kernel/geometry/entshape.h"

#include <cmath>
#include <numbers>

#include "kernel/database/entscan.h"
#include "kernel/database/transfer.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"

namespace {

// Length of the first three elements of row r, which is the scale the matrix gives to axis r. The
// fourth element is left out.
float RowLen(const TMat4& m, int r) {
  const float* a = m.m + 4 * r;
  return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// The common scale of the matrix's three axes; false when they differ.
bool UniformScale(const TMat4& m, float& s) {
  const float a = RowLen(m, 0), b = RowLen(m, 1), c = RowLen(m, 2);
  // The tolerance grows with the largest scale but has a floor: 1e-3 for a scale of 100, 1e-5 for
  // every scale up to 1.
  const float tol = 1e-5f * std::fmax(1.0f, std::fmax(a, std::fmax(b, c)));
  // s is set only on success, so a caller must not read it after false.
  if (std::fabs(a - b) > tol || std::fabs(a - c) > tol) return false;
  s = a;
  return true;
}

// The result tells only whether the kind matches. s has a value just when nonUniform comes back 0,
// which is why the callers test nonUniform before they multiply.
bool Solid(const TEntRec& e, int16_t kind, float& s, uint8_t& nonUniform) {
  if (e.kind != kind) return false;
  nonUniform = UniformScale(e.sol.modmat, s) ? 0 : 1;
  return true;
}

TVec3 Sub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

// ---- Solids --------------------------------------------------------------------------

bool Arc3Radius(const TEntRec& e, float& radius, uint8_t& nonUniform) {
  float s;
  if (!Solid(e, VXEntAr3, s, nonUniform)) return false;
  // A stored radius of 2 under a scale of 1.5 gives 3.
  if (!nonUniform) radius = e.sol.rad * s;
  return true;
}

bool CylinderDims(const TEntRec& e, float& radius, float& height, uint8_t& nonUniform) {
  float s;
  if (!Solid(e, VXEntCyl, s, nonUniform)) return false;
  if (!nonUniform) radius = e.sol.rad * s, height = e.sol.len * s;
  return true;
}

bool ConeDims(const TEntRec& e, float& radius, float& height, uint8_t& nonUniform) {
  float s;
  if (!Solid(e, VXEntCon, s, nonUniform)) return false;
  // The cone's height is the z of cent, not len as for the cylinder.
  if (!nonUniform) radius = e.sol.rad * s, height = e.sol.cent.z * s;
  return true;
}

bool TorusDims(const TEntRec& e, float& radius, float& tubeRadius, uint8_t& nonUniform) {
  float s;
  if (!Solid(e, VXEntTor, s, nonUniform)) return false;
  if (!nonUniform) radius = e.sol.rad1 * s, tubeRadius = e.sol.rad2 * s;
  return true;
}

bool DomeDims(const TEntRec& e, float& radius, uint8_t& nonUniform) {
  float s;
  if (!Solid(e, VXEntDom, s, nonUniform)) return false;
  if (!nonUniform) radius = e.sol.rad * s;
  return true;
}

bool TruncConeDims(const TEntRec& e, float& radius, float& topRadius, float& height, uint8_t& nonUniform) {
  float s;
  if (!Solid(e, VXEntTrn, s, nonUniform)) return false;
  if (!nonUniform) radius = e.sol.rad1 * s, topRadius = e.sol.rad2 * s, height = e.sol.cent.z * s;
  return true;
}

// ---- Matrices --------------------------------------------------------------------------

void MatrixDecomposeDir(const TMat4& m, TVec3& direction, TVec3& origin, float& angle, float& scale) {
  origin = TVec3{m.m[12], m.m[13], m.m[14]};
  const TVec3 z{m.m[8], m.m[9], m.m[10]}, x{m.m[0], m.m[1], m.m[2]};
  // A vector of almost no length cannot be normalised, so a fixed direction takes its place and
  // OrthoBasis below still gets a unit vector.
  if (VectorLen(z) < 1e-12f)
    direction = TVec3{0, 0, 1};
  else
    VectorNormalize(z, direction);
  scale = VectorLen(x);
  TVec3 ax, ay, az;
  OrthoBasis(direction, ax, ay, az);
  // The two dot products drop the part of x along the direction, and their ratio does not depend
  // on its length. An x axis lying on ay gives pi/2.
  angle = float(ArcTan2(VectorDot(x, ay), VectorDot(x, ax)));
}

// ---- Polygons ---------------------------------------------------------------------------

bool PolygonHasEdge(const TVec3* pts, int16_t n, const TVec3& a, const TVec3& b, float tol) {
  // With one point the wrap below would pair it with itself and report an edge when a and b both
  // lie there.
  if (n < 2) return false;
  for (int i = 0; i < n; ++i) {
    const TVec3& p = pts[i];
    // The remainder closes the polygon: with n = 4, i = 3 pairs pts[3] with pts[0].
    const TVec3& q = pts[(i + 1) % n];
    if ((PointsNear(p, a, tol) && PointsNear(q, b, tol)) || (PointsNear(p, b, tol) && PointsNear(q, a, tol)))
      return true;
  }
  return false;
}

// ---- Dimensions -------------------------------------------------------------------------

bool DimensionPoints(const TEntRec& e, TVec3 out[5]) {
  if (e.kind != VXEntDim) return false;
  const TEntDimPart& d = e.dim;
  float a;
  switch (d.dmtype) {
    case 0: a = 0.0f; break;
    case 1: a = float(std::numbers::pi / 2); break;
    case 2: a = Angle(d.dmpt2, d.dmpt1); break;
    default: a = d.dmang; break;
  }
  const TVec3 l1 = d.dmpt3;
  // Only the direction to l2 matters; 100 units merely keep the two points well apart. For a =
  // pi/2, l2 lies 100 above l1 in y.
  const TVec3 l2{l1.x + 100.0f * std::cos(a), l1.y + 100.0f * std::sin(a), l1.z};
  out[0] = d.dmpt1;
  out[1] = d.dmpt2;
  // Starts as the measured point because PerpFootInPlace overwrites its argument with the foot.
  // For type 0 with dmpt1 (3,0) and dmpt3 (0,5) the foot is (3,5).
  out[2] = d.dmpt1;
  out[3] = d.dmpt2;
  PerpFootInPlace(out[2], l1, l2);
  PerpFootInPlace(out[3], l1, l2);
  out[4] = d.dmtxtpt;
  return true;
}

// ---- Wall openings ----------------------------------------------------------------------

bool OpeningRefPoint(const TEntRec& o, TVec3& p) {
  if (o.kind != VXEntWallOpen) return false;
  TVec3 q;
  WaCoGetPoint(o.wopen.Bound, q, 0.0f, -1.0f, 0.0f);
  WaCo2Wrld(o.wopen.Bound, q, p);
  return true;
}

bool OpeningMoveUndoable(const TEntRec& o, const TVec3& point, int16_t copy) {
  TVec3 ref;
  // The kind is tested inside OpeningRefPoint, which also fills ref. An opening with a nil address
  // is not stored, so the scan could not reach it.
  if (!OpeningRefPoint(o, ref) || IsNil(o.own)) return false;
  TEntScan s;
  ScanInitFile(s, o.file, o.layer);
  ScanSetEntity(s, o.own);
  int32_t count = 0;
  int16_t brk = 0;
  // The shift, not the target: from ref (4,0,0) to point (10,0,0) it is (6,0,0).
  const TVec3 v = Sub(point, ref);
  // A run that succeeds without moving exactly one opening counts as a failure.
  return ScanMoveOpenings(s, v, copy, count, brk) && count == 1;
}
