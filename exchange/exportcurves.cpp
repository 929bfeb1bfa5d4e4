// Curve and point records: lines, points, circles, arcs, 3D arcs, ellipses
// and the splines an import left as marked markers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "exchange/exportsettings.h"
#include "exchange/exportrec.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {

// A numbered marker attribute: "VX_SPNT_" and the number while the name
// fits the 12 stored characters, else the short form "VXP" and the number;
// both forms are tried.
bool SplinePoint(const TEntRec& e, int n, TVec3& p) {
  // The long form holds up to number 9999, since "VX_SPNT_9999" is exactly 12 characters. From
  // 10000 on only the short form is looked up, as "VXP10000".
  char a[24], b[24];
  std::snprintf(a, sizeof a, "VX_SPNT_%d", n);
  std::snprintf(b, sizeof b, "VXP%d", n);
  const bool longFits = std::strlen(a) <= 12;
  if (longFits && EntAtrPoint(e, a, p)) return true;
  return EntAtrPoint(e, b, p);
}

// The result of EntAtrReal is ignored. v starts at 0, so a defined value comes back even when
// nothing was stored in it.
float NumberedReal(const TEntRec& e, const char* prefix, int n) {
  char a[24];
  std::snprintf(a, sizeof a, "%s%d", prefix, n);
  float v = 0;
  EntAtrReal(e, a, v);
  return v;
}

// Reads the attributes numbered 1 to count in that order and gives the new nodes to the caller. A
// count of zero or less yields a null list.
TExportRealNode* RealList(const TEntRec& e, const char* prefix, int count) {
  // Packed nodes: linked through the members, never through pointers to them.
  TExportRealNode *head = nullptr, *last = nullptr;
  for (int i = 1; i <= count; ++i) {
    auto* node = new TExportRealNode{NumberedReal(e, prefix, i), nullptr};
    if (last) last->next = node;
    else head = node;
    last = node;
  }
  return head;
}

TExportEntityRecord* BuildSpline(TEntRec& e, TExportEntityRecord* r) {
  int16_t n = 0;
  // Fewer than two points make no spline. This return comes before the record is touched, so r
  // still holds what the caller put there.
  if (!EntAtrInt(e, "VX_NUMPT", n) || n <= 1) return nullptr;
  TExportSplineFields& s = r->u.spline;
  r->type = DXFW_SPLINE;
  // These starting values stand wherever the attribute lookups below store nothing: degree 3,
  // flags 8, no knots and no weights.
  int16_t control = 0, degree = 3, flags = 8, knots = 0, weights = 0;
  EntAtrInt(e, "VX_CONTROL", control);
  EntAtrInt(e, "VX_DEGREE", degree);
  // The sign tells the two kinds of point list apart: five control points give -5, five other
  // points give 5. The loop below therefore counts with n, not with s.pointCount.
  s.pointCount = control == 1 ? int16_t(-n) : n;
  s.degree = degree;
  TExportPointNode* last = nullptr;
  for (int i = 1; i <= n; ++i) {
    TVec3 p{0, 0, 0};
    // A point that is not found still gets a node, so the list length keeps matching pointCount.
    SplinePoint(e, i, p);
    auto* node = new TExportPointNode{Scaled(p.x), Scaled(p.y), Scaled(p.z), nullptr};
    if (last) last->next = node;
    else s.points = node;
    last = node;
  }
  EntAtrInt(e, "VX_FLAG", flags);
  s.flags = flags;
  TVec3 t{0, 0, 0};
  if (EntAtrPoint(e, "VX_START_TAN", t)) std::memcpy(s.startTangent, &t, 12);
  t = TVec3{0, 0, 0};
  if (EntAtrPoint(e, "VX_END_TAN", t)) std::memcpy(s.endTangent, &t, 12);
  EntAtrReal(e, "VX_FIT_TOL", s.fitTol);
  EntAtrReal(e, "VX_KNOT_TOL", s.knotTol);
  EntAtrReal(e, "VX_CTRL_TOL", s.ctrlTol);
  EntAtrInt(e, "VX_NUMKNOTS", knots);
  s.knotCount = knots;
  s.knots = RealList(e, "VX_KNOT_", knots);
  // The presence of the attribute sets hasWeights, not its value; a stored count of 0 gives the
  // flag with a null list.
  if (EntAtrInt(e, "VX_WEIGHTS", weights)) {
    s.hasWeights = 1;
    s.weights = RealList(e, "VX_WGHT_", weights);
  }
  return r;
}
}  // namespace

// Each dot product is the coordinate of p on one axis. The z result measures along the direction,
// which PointAlongLine uses to get a length.
TVec3 IntoExtrusion(const TVec3& direction, const TVec3& p) {
  TVec3 ax, ay, az;  // the axes of the exchange format's arbitrary axis rule
  OrthoBasis(direction, ax, ay, az);
  return TVec3{VectorDot(p, ax), VectorDot(p, ay), VectorDot(p, az)};
}

// Stores a line as a point at p1 with an extrusion along the line and the line's length as
// thickness. From (0,0,0) to (3,4,0), d becomes (0.75,1,0), len 1.25 and the direction
// (0.6,0.8,0); the z difference is then 5, before Scaled.
void PointAlongLine(TExportEntityRecord& r, const TVec3& p1, const TVec3& p2) {
  TVec3 d{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  const float big = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  // Dividing by the largest component first keeps the squares below from overflowing on very long
  // lines.
  if (big > 1) d = TVec3{d.x / big, d.y / big, d.z / big};
  float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  r.type = DXFW_POINT;
  SetScaled(r.u.point.point, p1);
  if (len < 1e-12f) {  // no direction: a plain point
    r.hasExtrusion = 0;
    r.thickness = 0;
    return;
  }
  // Snapping to 1 lets a direction that is already of unit length pass the division unchanged, so
  // an axis-parallel line keeps exact components.
  if (std::fabs(len - 1) < 1e-6f) len = 1;
  d = TVec3{d.x / len, d.y / len, d.z / len};
  const TVec3 a = IntoExtrusion(d, p1), b = IntoExtrusion(d, p2);
  r.hasExtrusion = 1;
  r.extrusion[0] = d.x;
  r.extrusion[1] = d.y;
  r.extrusion[2] = d.z;
  r.thickness = Scaled(b.z - a.z);
}

TExportEntityRecord* BuildLine(TEntRec& e, TExportEntityRecord* r) {
  int16_t mark = 0;
  if (EntAtrInt(e, "VX_POINT", mark) && mark == 1) {
    PointAlongLine(*r, e.lin.pt1, e.lin.pt2);
    return r;
  }
  r->type = DXFW_LINE;
  SetScaled(r->u.line.start, e.lin.pt1);
  SetScaled(r->u.line.end, e.lin.pt2);
  // This kind carries its height in the z values: z 0 and 3 become a level line at z 0 with
  // thickness 3, before scaling. The end's z must be replaced after SetScaled has written it.
  if (e.kind == VXEntLin) {
    r->u.line.end[2] = r->u.line.start[2];
    r->thickness = Scaled(e.lin.pt2.z - e.lin.pt1.z);
  } else {
    r->thickness = 0;
  }
  return r;
}

TExportEntityRecord* BuildMarker(TEntRec& e, TExportEntityRecord* r) {
  if (EntOriginalKind(e) == VXEntBsp) {
    // A null return means no record; below version 14 the spline is not turned into a point
    // either.
    if (ExportRun().version < 14) return nullptr;
    return BuildSpline(e, r);
  }
  r->type = DXFW_POINT;
  SetScaled(r->u.point.point, e.mrk.mrkpnt);
  r->thickness = 0;
  return r;
}

TExportEntityRecord* BuildCircleArc(TEntRec& e, TExportEntityRecord* r) {
  const TEntArcPart& a = e.arc;
  SetScaled(r->u.circle.centre, a.Center);
  r->u.circle.radius = Scaled(a.Radius);
  r->thickness = Scaled(a.hite - a.base);
  // The sweep must equal the float value of two pi exactly, whereas BuildArc3d allows a difference
  // of 1e-6. For a circle the angle fields are left alone.
  if (e.kind == VXEntCrc || a.Endang - a.Startang == float(2 * std::numbers::pi)) {
    r->type = DXFW_CIRCLE;
  } else {
    r->type = DXFW_ARC;
    r->u.circle.startAngle = a.Startang;
    r->u.circle.endAngle = a.Endang;
  }
  return r;
}

TExportEntityRecord* BuildArc3d(TEntRec& e, TExportEntityRecord* r, float height) {
  const TEntSolidPart& s = e.sol;
  TVec3 dir, origin;
  float angle = 0, scale = 1;
  MatrixDecomposeDir(s.modmat, dir, origin, angle, scale);
  r->hasExtrusion = 1;
  r->extrusion[0] = dir.x;
  r->extrusion[1] = dir.y;
  r->extrusion[2] = dir.z;
  TMat4 m;
  MatrixSetScale(m, scale, scale, scale);
  MatrixCatRotate(m, 2, angle);
  TVec3 c;
  MatrixTransform(origin, m, c);
  SetScaled(r->u.circle.centre, c);
  // The rotation found in the matrix is added to both angles, because the record has no rotation
  // of its own. The sweep, end minus start, stays the same apart from rounding.
  const float start = s.bang + angle, end = s.eang + angle;
  r->u.circle.radius = Scaled(s.rad);
  if (std::fabs((end - start) - float(2 * std::numbers::pi)) > 1e-6f) {
    r->type = DXFW_ARC;
    r->u.circle.startAngle = start;
    r->u.circle.endAngle = end;
  } else {
    r->type = DXFW_CIRCLE;
  }
  r->thickness = Scaled(height);
  return r;
}

TExportEntityRecord* BuildEllipse(TEntRec& e, TExportEntityRecord* r) {
  const TEntEllipsePart& l = e.ell;
  const float a = l.rads.x, b = l.rads.y, rot = l.ang3;
  TExportEllipseFields& f = r->u.ellipse;
  r->type = DXFW_ELLIPSE;
  TVec3 axis;
  // The major axis has to be the longer one, so the ratio stays at 1 or below for positive radii.
  // With radii 4 and 2 and no rotation the axis is (-4,0), and parameter pi gives (4,0), the point
  // that angle 0 had.
  if (a > b) {
    f.startParam = float(l.ang1 + std::numbers::pi);
    f.endParam = float(l.ang2 + std::numbers::pi);
    axis = TVec3{float(a * std::cos(rot + std::numbers::pi)), float(a * std::sin(rot + std::numbers::pi)), 0};
    f.ratio = b / a;
  } else {
    // Here the second radius leads. With radii 2 and 4 and no rotation the axis is (0,-4) and the
    // ratio 0.5; parameter pi/2 then gives (2,0), again the point of angle 0. Axis and parameters
    // must shift together or the arc's ends move.
    f.startParam = float(l.ang1 + std::numbers::pi / 2);
    f.endParam = float(l.ang2 + std::numbers::pi / 2);
    axis = TVec3{float(b * std::cos(rot - std::numbers::pi / 2)), float(b * std::sin(rot - std::numbers::pi / 2)), 0};
    // Equal radii also come this way and give 1; the test keeps a zero b from being a divisor.
    f.ratio = b != 0 ? a / b : 1;
  }
  if (f.ratio < 0) f.ratio = -f.ratio;
  SetScaled(f.centre, l.cent);
  SetScaled(f.majorAxis, axis);
  return r;
}
