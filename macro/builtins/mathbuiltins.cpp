// Math, geometry and matrix built-ins: the real functions the machine's
// operators lack, plan and 3D point geometry, intersections and clipping,
// polygons, coordinate conversions and 4 x 4 matrices (row vectors,
// translation in elements 12..14). Every routine is the kernel's geometry
// core; the built-ins only move values between the stack, the macro's
// point, polygon and matrix variables and those routines. Lengths are
// internal units, angles radians.
#include <cmath>
#include <iterator>
#include <numbers>

#include "kernel/base/angletext.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/geometry/clip.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "macro/builtins.h"
#include "macro/machine.h"

namespace {

// Adapts the kernel's geometry routines to the macro stack. A handler pops its arguments last one
// first, works on local copies, and then pushes a result or writes it back through the popped
// addresses. Handlers that store into macro variables do so only after testing VmStopped, so a
// failed pop or read leaves those variables alone. The templates make one handler per kernel
// routine of the same signature, and the table at the end binds handlers to their numbers.
enum : int16_t { kErrSqrtNegative = 1274, kErrLogNotPositive = 1275 };
constexpr float kTwoPiF = 2 * std::numbers::pi_v<float>;
// Both the size of the local buffers in the polygon built-ins and the highest count that
// PolygonCount accepts; the two must stay equal.
constexpr int kPolygonPoints = 36;

// A popped by-reference point: its address and value.
struct PointArg {
  // The address is kept beside the value so that put() can write the changed copy back to the
  // variable it came from. Changing p alone has no effect on the macro.
  int32_t at = 0;
  TVec3 p{};
  void put() const { VmPokePoint(at, p); }
};
// Once the run has stopped, the popped address is not used for a read and the value stays zero.
// Callers therefore test VmStopped once, after their last pop, instead of after each one.
PointArg PopPoint() {
  PointArg a;
  a.at = VmPopLong();
  if (!VmStopped()) a.p = VmPeekPoint(a.at);
  return a;
}
// The matrix counterpart of PointArg, with the same rule: the macro sees a change only after
// put().
struct MatrixArg {
  int32_t at = 0;
  TMat4 m{};
  void put() const { VmPokeMatrix(at, m); }
};
MatrixArg PopMatrix() {
  MatrixArg a;
  a.at = VmPopLong();
  if (!VmStopped()) a.m = VmPeekMatrix(a.at);
  return a;
}
// Guards the rotation built-ins, whose axis number comes straight from the macro.
bool AxisKnown(int16_t axis) { return axis >= 0 && axis <= 2; }

// ---- Real functions ----------------------------------------------------------------

void OpSqr(int16_t&) {
  const float x = VmPopReal();
  VmPushReal(x * x);
}
void OpSqrt(int16_t&) {
  const float x = VmPopReal();
  if (VmStopped()) return;
  // The error ends the handler with nothing pushed. A NaN compares false here, so it passes and
  // its root, again NaN, is pushed.
  if (x < 0) return VmRunError(kErrSqrtNegative);
  VmPushReal(std::sqrt(x));
}
void OpLn(int16_t&) {
  const float x = VmPopReal();
  if (VmStopped()) return;
  // Zero is refused along with negative numbers. The logarithm is computed in double and rounded
  // to the machine's float only at the push.
  if (x <= 0) return VmRunError(kErrLogNotPositive);
  VmPushReal(float(std::log(double(x))));
}
void OpExp(int16_t&) { VmPushReal(float(std::exp(double(VmPopReal())))); }
// Opcode 80: b, x -> e^(x ln b). A base of 0 or less has no logarithm: the
// result is not a number, the run goes on.
void OpPower(int16_t&) {
  // The exponent was pushed last and so comes off first. Declarators in one statement are
  // initialized from left to right, which fixes the order of the pops; as arguments of one call
  // the order would be open. Base 2 and exponent 3 give e^(3 ln 2) = 8.
  const double x = VmPopReal(), b = VmPopReal();
  if (VmStopped()) return;
  VmPushReal(b > 0 ? float(std::exp(x * std::log(b))) : NAN);
}
void OpArcSin(int16_t&) { VmPushReal(float(ArcSin(VmPopReal()))); }
void OpArcCos(int16_t&) { VmPushReal(float(ArcCos(VmPopReal()))); }
void OpAngleOfXY(int16_t&) {
  const float y = VmPopReal(), x = VmPopReal();
  VmPushReal(AngleOfXY(x, y));
}
void OpMinMax(int16_t&) {
  const int32_t mx = VmPopLong(), mn = VmPopLong();
  const float y = VmPopReal(), x = VmPopReal();
  if (VmStopped()) return;
  // Both variables are written in every case. For x = 5 and y = 2 the test fails twice, so mn gets
  // 2 and mx gets 5; equal values store the same number in both.
  VmPokeReal(mn, x < y ? x : y);
  VmPokeReal(mx, x < y ? y : x);
}
// AAngleNormalize: by reference angle into 0 <= a < 2 pi.
void AAngleNormalize(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  float a = VmPeekReal(at);
  NormalizeAngle(a);
  VmPokeReal(at, a);
}
// Start and end are passed to the kernel as a pair, since the routine may change either; both are
// then written back.
void AFixAngs(int16_t&) {
  const int32_t e = VmPopLong(), s = VmPopLong();
  if (VmStopped()) return;
  float start = VmPeekReal(s), end = VmPeekReal(e);
  FixAngs(start, end);
  VmPokeReal(s, start);
  VmPokeReal(e, end);
}
// The macro pushes the angle first, then the arc's start and end.
void AAngleOnArc(int16_t&) {
  const float end = VmPopReal(), start = VmPopReal(), angle = VmPopReal();
  VmPushBool(BetweenAngle(angle, start, end));
}

// ---- Points ------------------------------------------------------------------------

void APointSet(int16_t&) {
  const float v = VmPopReal();
  PointArg p = PopPoint();
  if (VmStopped()) return;
  SetPoint(p.p, v);
  p.put();
}
// Both values are read before either is written, so no temporary variable is needed in the macro,
// and naming the same point twice leaves it unchanged.
void APointSwap(int16_t&) {
  PointArg b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  std::swap(a.p, b.p);
  a.put();
  b.put();
}
// A114, A115, A233: points a, b, r := a + b, a - b, the midpoint.
template <void (*F)(const TVec3&, const TVec3&, TVec3&)>
void PointPair(int16_t&) {
  // The result address was pushed last. Because a and b are copies by the time F runs, r may name
  // the same variable as one of them, as in a := a + b.
  PointArg r = PopPoint();
  const PointArg b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  F(a.p, b.p, r.p);
  r.put();
}
// The factor lies between the source point and the result on the stack, so the pops must keep this
// sequence.
void APointMul(int16_t&) {
  PointArg r = PopPoint();
  const float f = VmPopReal();
  const PointArg p = PopPoint();
  if (VmStopped()) return;
  MulPoint(p.p, f, r.p);
  r.put();
}
void OpPlanDistance(int16_t&) {
  const PointArg b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  // The kernel gives the square, so the root is taken here: a square of 25 is pushed as 5.
  // ADistSq3D below pushes its square without a root.
  VmPushReal(std::sqrt(DistanceSquared2D(a.p, b.p)));
}
void ADistSq3D(int16_t&) {
  const PointArg b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  VmPushReal(DistanceSquared3D(a.p, b.p));
}
void OpPlanAngle(int16_t&) {
  const PointArg b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  // The direction runs from a to b and z takes no part: a = (1, 1) and b = (1, 3) ask for the
  // angle of (0, 2). Swapping the points would turn the result by half a circle.
  VmPushReal(AngleOfXY(b.p.x - a.p.x, b.p.y - a.p.y));
}
void OpPolarPoint(int16_t&) {
  PointArg r = PopPoint();
  const float d = VmPopReal(), angle = VmPopReal();
  const PointArg base = PopPoint();
  if (VmStopped()) return;
  // The height is taken over from the base point. Base (10, 0, 5) with distance 2 and angle 0
  // gives (12, 0, 5).
  r.p = TVec3{base.p.x + d * std::cos(angle), base.p.y + d * std::sin(angle), base.p.z};
  r.put();
}
void ACrossProd(int16_t&) {
  PointArg n = PopPoint();
  const PointArg p3 = PopPoint(), p2 = PopPoint(), p1 = PopPoint();
  if (VmStopped()) return;
  CrossProd(p1.p, p2.p, p3.p, n.p);
  n.put();
}
void ACrossZ(int16_t&) {
  const PointArg p3 = PopPoint(), p2 = PopPoint(), p1 = PopPoint();
  if (VmStopped()) return;
  VmPushReal(CrossZ(p1.p, p2.p, p3.p));
}
void ARelDot2D(int16_t&) {
  const PointArg p3 = PopPoint(), p2 = PopPoint(), p1 = PopPoint();
  if (VmStopped()) return;
  VmPushReal(RelDot2D(p1.p, p2.p, p3.p));
}
void ANearlyCollinear(int16_t&) {
  const float tol = VmPopReal();
  const PointArg p3 = PopPoint(), p2 = PopPoint(), p1 = PopPoint();
  if (VmStopped()) return;
  // The comparison is strict, so a tolerance of 0 or less gives false even for points exactly on
  // one line. The sign of CrossZ, which depends on the order of the points, is dropped.
  VmPushBool(std::fabs(CrossZ(p1.p, p2.p, p3.p)) < tol);
}
// The last point is input and result at once: the macro's point is replaced by the foot on the
// line through a and b.
void APerpFootInPlace(int16_t&) {
  PointArg p = PopPoint();
  const PointArg b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  PerpFootInPlace(p.p, a.p, b.p);
  p.put();
}
// Here the tested point is pushed last, whereas the two line and segment distances below expect it
// first. The kernel calls take it last in all three.
void AClassifyPointOnSegment(int16_t&) {
  const PointArg p = PopPoint(), b = PopPoint(), a = PopPoint();
  if (VmStopped()) return;
  VmPushInt(ClassifyPointOnSegment(a.p, b.p, p.p));
}
void ADistSqToLine(int16_t&) {
  const PointArg b = PopPoint(), a = PopPoint(), p = PopPoint();
  if (VmStopped()) return;
  VmPushReal(DistanceSquaredToLine2D(a.p, b.p, p.p));
}
void ADistSqToSegment(int16_t&) {
  const PointArg b = PopPoint(), a = PopPoint(), p = PopPoint();
  if (VmStopped()) return;
  VmPushReal(DistanceSquaredToSegment2D(a.p, b.p, p.p));
}
// The macro's order is centre, radius, start, end, point, while the kernel takes the radius last.
// All three numbers are floats, so the compiler would not notice a mix-up.
void ADistSqToArc(int16_t&) {
  const PointArg p = PopPoint();
  const float end = VmPopReal(), start = VmPopReal(), radius = VmPopReal();
  const PointArg c = PopPoint();
  if (VmStopped()) return;
  VmPushReal(DistSqToArc(c.p, p.p, start, end, radius));
}

// ---- Circles, intersections and clipping -------------------------------------------

void ACircleFrom3Points(int16_t&) {
  const int32_t radius = VmPopLong();
  PointArg c = PopPoint();
  const PointArg p3 = PopPoint(), p2 = PopPoint(), p1 = PopPoint();
  if (VmStopped()) return;
  float r = 0;
  const bool ok = CircleFrom3Points(p1.p, p2.p, p3.p, r, c.p) != 0;
  // Centre and radius are stored even when no circle is found; the macro has to test the pushed
  // boolean before using them. The radius starts at 0 in case the routine leaves it alone.
  c.put();
  VmPokeReal(radius, r);
  VmPushBool(ok);
}
void AIntersectLines(int16_t&) {
  const bool segments = VmPopBool();
  PointArg x = PopPoint();
  const PointArg b2 = PopPoint(), b1 = PopPoint(), a2 = PopPoint(), a1 = PopPoint();
  if (VmStopped()) return;
  const bool ok = segments ? IntersectSegments(a1.p, a2.p, b1.p, b2.p, x.p) : IntersectLines(a1.p, a2.p, b1.p, b2.p, x.p);
  // The intersection is a plan result, so z is set to 0 whether or not one was found, and the
  // macro's former z is lost.
  x.p.z = 0;
  x.put();
  VmPushBool(ok);
}
void ALineCircleIntersect(int16_t&) {
  const bool segment = VmPopBool();
  // PopPoint also reads the present values of x1 and x2. If the kernel fills fewer than two
  // points, the other one is written back with the value the macro already had, and the pushed
  // number tells what was found.
  PointArg x2 = PopPoint(), x1 = PopPoint();
  const PointArg p2 = PopPoint(), p1 = PopPoint();
  const float radius = VmPopReal();
  const PointArg c = PopPoint();
  if (VmStopped()) return;
  const int16_t n = LineCircleIntersect(c.p, p1.p, p2.p, radius, x1.p, x2.p, segment);
  x1.put();
  x2.put();
  VmPushInt(n);
}
// The same scheme as for the circle, with the arc's start and end angles between the radius and
// the line's points.
void ALineArcIntersect(int16_t&) {
  const bool segment = VmPopBool();
  PointArg x2 = PopPoint(), x1 = PopPoint();
  const PointArg p2 = PopPoint(), p1 = PopPoint();
  const float end = VmPopReal(), start = VmPopReal(), radius = VmPopReal();
  const PointArg c = PopPoint();
  if (VmStopped()) return;
  const int16_t n = LineArcIntersect(c.p, p1.p, p2.p, radius, start, end, x1.p, x2.p, segment);
  x1.put();
  x2.put();
  VmPushInt(n);
}
void ACircleCircleIntersect(int16_t&) {
  PointArg x2 = PopPoint(), x1 = PopPoint();
  const float r2 = VmPopReal(), r1 = VmPopReal();
  const PointArg c2 = PopPoint(), c1 = PopPoint();
  if (VmStopped()) return;
  // The first result point stands between the centres and the radii in this kernel signature and
  // the second one at the end, which also holds for the two arc versions that follow.
  const int16_t n = CircleCircleIntersect(c1.p, c2.p, x1.p, r1, r2, x2.p);
  x1.put();
  x2.put();
  VmPushInt(n);
}
void AArcCircleIntersect(int16_t&) {
  PointArg x2 = PopPoint(), x1 = PopPoint();
  // The first centre goes with the circle radius cr; the second centre goes with the arc radius ar
  // and both angles.
  const float end = VmPopReal(), start = VmPopReal(), ar = VmPopReal(), cr = VmPopReal();
  const PointArg c2 = PopPoint(), c1 = PopPoint();
  if (VmStopped()) return;
  const int16_t n = ArcCircleIntersect(c1.p, c2.p, x1.p, cr, ar, start, end, x2.p);
  x1.put();
  x2.put();
  VmPushInt(n);
}
void AArcArcIntersect(int16_t&) {
  PointArg x2 = PopPoint(), x1 = PopPoint();
  // The angles were pushed as start and end of the first arc, then of the second, so they come off
  // in the order e2, s2, e1, s1.
  const float e2 = VmPopReal(), s2 = VmPopReal(), e1 = VmPopReal(), s1 = VmPopReal();
  const float r2 = VmPopReal(), r1 = VmPopReal();
  const PointArg c2 = PopPoint(), c1 = PopPoint();
  if (VmStopped()) return;
  const int16_t n = ArcArcIntersect(c1.p, c2.p, x1.p, r1, r2, s1, e1, s2, e2, x2.p);
  x1.put();
  x2.put();
  VmPushInt(n);
}
void AClipLine(int16_t&) {
  const bool use3D = VmPopBool();
  const PointArg mx = PopPoint(), mn = PopPoint();
  PointArg p2 = PopPoint(), p1 = PopPoint();
  if (VmStopped()) return;
  // The end points are clipped in place and stored back even if the result is false, so a macro
  // that still needs the original line must keep its own copy.
  const bool ok = ClipLine(p1.p, p2.p, mn.p, use3D, mx.p);
  p1.put();
  p2.put();
  VmPushBool(ok);
}

// ---- Polygons ----------------------------------------------------------------------

// The polygon's point count: 0..36, else run error 80 (the variable holds 36).
bool PolygonCount(int16_t n) {
  if (n >= 0 && n <= kPolygonPoints) return true;
  VmRunError(kVmErrIndex);
  return false;
}
void APolyNormalize(int16_t&) {
  PointArg mx = PopPoint(), mn = PopPoint();
  const int16_t n = VmPopInt16();
  const int32_t poly = VmPopLong();
  if (VmStopped() || !PolygonCount(n)) return;
  TVec3 pts[kPolygonPoints];
  // The count is not passed to the peek or the poke: the polygon variable is moved as a whole, and
  // points behind the first n go back with it. With n = 0 the kernel is skipped and the polygon
  // and both corner points are stored as they were read.
  VmPeekPolygon(poly, pts);
  if (n > 0) PolyNormalize(pts, n, mn.p, mx.p);
  VmPokePolygon(poly, pts);
  mn.put();
  mx.put();
}
void APointInPolygon(int16_t&) {
  const PointArg mn = PopPoint(), mx = PopPoint();
  const int16_t n = VmPopInt16();
  const int32_t poly = VmPopLong();
  const PointArg p = PopPoint();
  if (VmStopped() || !PolygonCount(n)) return;
  TVec3 pts[kPolygonPoints];
  VmPeekPolygon(poly, pts);
  // A polygon without points answers -1 directly, without a kernel call. The polygon is only read
  // here and is not written back.
  int16_t r = n > 0 ? PointInPolygon(p.p, pts, n, mn.p, mx.p) : -1;
  if (r == 99) r = 0;  // the ray met the far end: on the outline
  VmPushInt(r);
}

// ---- Coordinates -------------------------------------------------------------------

template <void (*F)(const TVec3&, TVec3&)>
void Convert(int16_t&) {
  // The three addresses were pushed after the three values. The values are already copies, so the
  // results may go into the same variables that supplied the input.
  const int32_t c = VmPopLong(), b = VmPopLong(), a = VmPopLong();
  const float z = VmPopReal(), y = VmPopReal(), x = VmPopReal();
  if (VmStopped()) return;
  TVec3 out{};
  F(TVec3{x, y, z}, out);
  VmPokeReal(a, out.x);
  VmPokeReal(b, out.y);
  VmPokeReal(c, out.z);
}

// ---- Matrices ----------------------------------------------------------------------

void AMatrixUnit(int16_t&) {
  MatrixArg m = PopMatrix();
  if (VmStopped()) return;
  MatrixUnit(m.m);
  m.put();
}
// A34, A60, A36, A62: matrix, three reals.
template <void (*F)(TMat4&, float, float, float)>
void MatrixXYZ(int16_t&) {
  // F gets the matrix's present value and may replace it or build on it, which is why one template
  // serves both the Set and the Cat routines.
  const float z = VmPopReal(), y = VmPopReal(), x = VmPopReal();
  MatrixArg m = PopMatrix();
  if (VmStopped()) return;
  F(m.m, x, y, z);
  m.put();
}
// A67, A63: matrix, three factors, centre.
template <void (*F)(TMat4&, const TVec3&, float, float, float)>
void MatrixScaleAbout(int16_t&) {
  const PointArg c = PopPoint();
  const float z = VmPopReal(), y = VmPopReal(), x = VmPopReal();
  MatrixArg m = PopMatrix();
  if (VmStopped()) return;
  // The centre is popped first because it was pushed last, but the kernel takes it directly after
  // the matrix.
  F(m.m, c.p, x, y, z);
  m.put();
}
// A35, A61: matrix, angle, axis. An axis other than 0..2 leaves m unchanged.
template <void (*F)(TMat4&, int16_t, float)>
void MatrixRotate(int16_t&) {
  const int16_t axis = VmPopInt16();
  const float angle = VmPopReal();
  MatrixArg m = PopMatrix();
  // The axis is tested only after all arguments are popped, so an unknown axis still leaves the
  // stack balanced; the matrix is simply not stored.
  if (VmStopped() || !AxisKnown(axis)) return;
  F(m.m, axis, angle);
  m.put();
}
// A68, A64: matrix, angle, axis, centre.
template <void (*F)(TMat4&, const TVec3&, int16_t, float)>
void MatrixRotateAbout(int16_t&) {
  const PointArg c = PopPoint();
  const int16_t axis = VmPopInt16();
  const float angle = VmPopReal();
  MatrixArg m = PopMatrix();
  // Keeps the same rule as MatrixRotate: with axis 3, say, the handler returns before the kernel
  // call and the store.
  if (VmStopped() || !AxisKnown(axis)) return;
  F(m.m, c.p, axis, angle);
  m.put();
}
void AMatrixTranspose(int16_t&) {
  MatrixArg m = PopMatrix();
  if (VmStopped()) return;
  MatrixTranspose(m.m);
  m.put();
}
void AMatrixInvert(int16_t&) {
  const int32_t det = VmPopLong();
  MatrixArg inv = PopMatrix();
  const MatrixArg m = PopMatrix();
  if (VmStopped()) return;
  // The kernel inverts in place, so it works on a copy and the source matrix stays intact unless
  // the macro names one variable for both.
  inv.m = m.m;
  bool singular = false;
  const double d = MatrixInvert(inv.m, singular);
  inv.put();
  VmPokeReal(det, float(d));
  // Both tests must pass: a returned value of 1e-13 reports false even if the singular flag is not
  // set. The matrix and the value are stored in either case, so the boolean decides whether they
  // may be used.
  VmPushBool(!singular && std::fabs(d) >= 1e-12);
}
// Only the first matrix is changed; the second, pushed last, is read and not written.
// AMatrixMultiply instead stores into a third matrix and leaves both factors alone.
void AMatrixConcat(int16_t&) {
  const MatrixArg n = PopMatrix();
  MatrixArg m = PopMatrix();
  if (VmStopped()) return;
  MatrixConcat(m.m, n.m);
  m.put();
}
void AMatrixMultiply(int16_t&) {
  MatrixArg r = PopMatrix();
  const MatrixArg b = PopMatrix(), a = PopMatrix();
  if (VmStopped()) return;
  // The factors are local copies, so the result may name the variable of a or b. The order of a
  // and b matters, as a matrix product does not commute.
  MatrixMultiply(a.m, b.m, r.m);
  r.put();
}
void AMatrixTransform(int16_t&) {
  PointArg r = PopPoint();
  const MatrixArg m = PopMatrix();
  const PointArg p = PopPoint();
  if (VmStopped()) return;
  MatrixTransform(p.p, m.m, r.p);
  r.put();
}
// One call yields two matrices. The macro pushes the point, the angle, then m and inv, and both
// are stored.
void AMatrixRotateAt(int16_t&) {
  MatrixArg inv = PopMatrix(), m = PopMatrix();
  const float angle = VmPopReal();
  const PointArg p = PopPoint();
  if (VmStopped()) return;
  MatrixRotateAt(p.p, inv.m, m.m, angle);
  m.put();
  inv.put();
}
void ASnapToGrid(int16_t&) {
  const MatrixArg from = PopMatrix(), to = PopMatrix();
  const PointArg spacing = PopPoint();
  PointArg p = PopPoint();
  if (VmStopped()) return;
  // Only x and y of the spacing point are used. The point to snap is changed in place, and the
  // matrices are passed as to, then from, the order in which the macro pushed them.
  SnapToGrid(p.p, spacing.p.x, spacing.p.y, to.m, from.m);
  p.put();
}

using enum VmTable;
// Each row gives the opcode table, the number within it, the handler and a name. Compiled macros
// refer to the table and number, so an existing pair must keep its handler and that handler's
// argument order. A template handler needs its kernel routine named here, which is what creates
// the instance.
const TVmBuiltin kMath[] = {
    {Op, 78, OpSqrt, "Sqrt"},
    {Op, 79, OpSqr, "Sqr"},
    {Op, 80, OpPower, "Power"},
    {Op, 81, OpExp, "Exp"},
    {Op, 82, OpLn, "Ln"},
    {Op, 89, OpPlanAngle, "PlanAngle"},
    {Op, 90, OpPlanDistance, "PlanDistance"},
    {Op, 91, OpPolarPoint, "PolarPoint"},
    {Op, 170, OpArcSin, "ArcSin"},
    {Op, 171, OpArcCos, "ArcCos"},
    {Op, 175, OpAngleOfXY, "AngleOfXY"},
    {Op, 181, OpMinMax, "MinMax"},
    {A, 0, APointSet, "PointSet"},
    {A, 13, AAngleOnArc, "AngleOnArc"},
    {A, 14, ACircleFrom3Points, "CircleFrom3Points"},
    {A, 33, AMatrixUnit, "MatrixUnit"},
    {A, 34, MatrixXYZ<MatrixSetTrans>, "MatrixSetTrans"},
    {A, 35, MatrixRotate<MatrixSetRotate>, "MatrixSetRotate"},
    {A, 36, MatrixXYZ<MatrixSetScale>, "MatrixSetScale"},
    {A, 37, AMatrixConcat, "MatrixConcat"},
    {A, 38, AMatrixMultiply, "MatrixMultiply"},
    {A, 39, AMatrixTransform, "MatrixTransform"},
    {A, 60, MatrixXYZ<MatrixCatTrans>, "MatrixCatTrans"},
    {A, 61, MatrixRotate<MatrixCatRotate>, "MatrixCatRotate"},
    {A, 62, MatrixXYZ<MatrixCatScale>, "MatrixCatScale"},
    {A, 63, MatrixScaleAbout<MatrixCatScaleAbout>, "MatrixCatScaleAbout"},
    {A, 64, MatrixRotateAbout<MatrixCatRotateAbout>, "MatrixCatRotateAbout"},
    {A, 65, AMatrixTranspose, "MatrixTranspose"},
    {A, 66, AMatrixInvert, "MatrixInvert"},
    {A, 67, MatrixScaleAbout<MatrixSetScaleAbout>, "MatrixSetScaleAbout"},
    {A, 68, MatrixRotateAbout<MatrixSetRotateAbout>, "MatrixSetRotateAbout"},
    {A, 69, AIntersectLines, "IntersectLines"},
    {A, 70, ALineArcIntersect, "LineArcIntersect"},
    {A, 71, ALineCircleIntersect, "LineCircleIntersect"},
    {A, 86, APerpFootInPlace, "PerpFootInPlace"},
    {A, 90, Convert<CartToCyl>, "CartToCyl"},
    {A, 91, Convert<CylToCart>, "CylToCart"},
    {A, 92, Convert<CartToSph>, "CartToSph"},
    {A, 93, Convert<SphToCart>, "SphToCart"},
    {A, 94, ADistSqToLine, "DistSqToLine"},
    {A, 95, ADistSqToSegment, "DistSqToSegment"},
    {A, 109, ACrossProd, "CrossProd"},
    {A, 110, ACrossZ, "CrossZ"},
    {A, 111, ARelDot2D, "RelDot2D"},
    {A, 112, ADistSq3D, "DistSq3D"},
    {A, 114, PointPair<AddPoint>, "PointAdd"},
    {A, 115, PointPair<SubPoint>, "PointSub"},
    {A, 116, APointMul, "PointMul"},
    {A, 155, AClassifyPointOnSegment, "ClassifyPointOnSegment"},
    {A, 156, ACircleCircleIntersect, "CircleCircleIntersect"},
    {A, 157, AArcCircleIntersect, "ArcCircleIntersect"},
    {A, 158, AArcArcIntersect, "ArcArcIntersect"},
    {A, 169, APolyNormalize, "PolyNormalize"},
    {A, 170, APointInPolygon, "PointInPolygon"},
    {A, 196, AMatrixRotateAt, "MatrixRotateAt"},
    {A, 197, ASnapToGrid, "SnapToGrid"},
    {A, 215, ADistSqToArc, "DistSqToArc"},
    {A, 218, AClipLine, "ClipLine"},
    {A, 232, AFixAngs, "FixAngs"},
    {A, 233, PointPair<MidPoint>, "PointMid"},
    {A, 234, APointSwap, "PointSwap"},
    {A, 235, AAngleNormalize, "AngleNormalize"},
    {A, 236, ANearlyCollinear, "NearlyCollinear"},
};

}  // namespace

// The handlers have internal linkage, so this call is the way they become reachable for the
// machine. The count is taken from the array, and a new row needs no change here.
void VmRegisterMathBuiltins() { VmRegisterBuiltins(kMath, int(std::size(kMath))); }
