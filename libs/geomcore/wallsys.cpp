// Wall coordinate systems: conversions, relations, measures, crossings,
// boxes and edits, with the caller's unit for its error code and rules.
#include "libs/geomcore/wallsys.h"

#include <cmath>
#include <numbers>

#include "libs/geomcore/vecmat.h"

namespace geo {

namespace {


constexpr double kTwoPi = 2 * std::numbers::pi;

// A later error overwrites an earlier one and nothing here clears the code, so callers reset it
// themselves before a call they want to check. The functions carry on with a fallback value after
// setting it.
void SetErr(TWallUnit& u, int32_t code) { u.err = code; }

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The crossing of the arc system C with the straight line (n, axis), side s.
void ArcLineCrossing(TWallUnit& u, const TWaCo& C, double nx, double ny, double axis, double s, TVec3& P) {
  double R = C.Axis;
  // t is the line's signed distance from the centre along its normal, and h below is half the
  // chord. For centre (0,0), R = 5 and the line x = 3, t = 3 and h = 4.
  double t = axis - (nx * C.Nx + ny * C.Ny);
  double q = R * R - t * t;
  double h;
  // Within kWaCoEps of touching, the line counts as a tangent with one contact point and no error.
  // Farther out the error is set, and P still becomes the foot of the perpendicular from the
  // centre.
  if (q >= kWaCoEps) h = std::sqrt(q);
  else if (q > -kWaCoEps) h = 0;
  else {
    h = 0;
    SetErr(u, kWaCoErrNoIntersection);
  }
  // The side picks one of the two crossings, and the sign of R reverses the choice because a
  // negative radius runs clockwise. In the example above, side 1 gives (3, -4) and side -1 gives
  // (3, 4).
  if ((s >= 0) == (R > 0)) h = -h;
  double dx = -ny, dy = nx;
  P = TVec3{float(C.Nx + t * nx + h * dx), float(C.Ny + t * ny + h * dy), 0.0f};
}

// The radical line of two arc systems, oriented by the powers of B's points
// (see WaCoIntrsPoint).
void RadicalLine(TWallUnit& u, const TWaCo& A, const TWaCo& B, double& nx, double& ny, double& axis) {
  double ax = A.Nx, ay = A.Ny, bx = B.Nx, by = B.Ny, ra = A.Axis, rb = B.Axis;
  nx = ax - bx;
  ny = ay - by;
  // Subtracting the two circle equations cancels the squares and leaves this straight line, which
  // holds both crossings. ArcLineCrossing can then finish the job with A alone.
  axis = ((ax * ax + ay * ay) - ra * ra - (bx * bx + by * by) + rb * rb) / 2;
  double l = std::sqrt(nx * nx + ny * ny);
  // Circles with a common centre have no such line. A fixed unit normal is returned with the error
  // so that the caller still computes with finite values.
  if (l <= u.rules.tiny) {
    SetErr(u, kWaCoErrNoIntersection);
    nx = 1, ny = 0, axis = 0;
    return;
  }
  nx /= l, ny /= l, axis /= l;
  // The power is the squared distance from A's centre less the squared radius. Comparing it at B's
  // two opposite points makes the normal follow the sign of rb, so reversing B swaps the crossing
  // a given side selects.
  auto power = [&](double px, double py) { return (px - ax) * (px - ax) + (py - ay) * (py - ay) - ra * ra; };
  double p1 = power(bx + rb * nx, by + rb * ny);
  double p2 = power(bx - rb * nx, by - rb * ny);
  if (p1 > p2) nx = -nx, ny = -ny, axis = -axis;
}

// The along offset of a box side at across-offset dx for an end cut of cosine c.
double CutOffset(TWallUnit& u, const TWaCo& W, double dx, double c) {
  double q = 1 - c * c;
  if (q <= 0) {
    q = u.rules.tiny;
    SetErr(u, kWaCoErrCut);
  }
  double s = std::sqrt(q);
  // On a straight wall the offset is dx times the cotangent of the cut angle. For dx = 10 and c =
  // 0.6, s is 0.8 and the offset 7.5; a square cut has c = 0 and no offset.
  if (!W.IsArc) return dx * c / s;
  double R = W.Axis, ra = std::fabs(R), r2 = std::fabs(R + dx);
  // The kernel takes the (floored) sine, the library the cosine itself.
  double k = u.rules.cutFromSine ? r2 * r2 + ra * ra * (q - 1) : r2 * r2 - ra * ra * c * c;
  if (k < 0) {
    k = 0;
    SetErr(u, kWaCoErrCut);
  }
  if (r2 <= u.rules.zeroRadius) return 0;  // a side through the centre: no along offset
  // The cut line passes the centre at distance ra * |c|, so m is the length along it between the
  // axis circle and the side's circle. The sine rule then gives the angle at the centre, and R
  // turns it into an along value.
  double m = std::sqrt(k) - ra * s;
  return R * ArcSin(-c * m / r2);
}

}  // namespace

// ---- Conversions and points --------------------------------------------------------------

void Wrld2WaCo(TWallUnit& u, const TWaCo& W, const TVec3& P, TVec3& Q) {
  double px = P.x, py = P.y;
  float z = P.z;
  if (!W.IsArc) {
    // For a straight system these are the dot products with the normal (Nx, Ny) and with the
    // direction (-Ny, Nx).
    Q = TVec3{float(W.Nx * px + W.Ny * py), float(W.Nx * py - W.Ny * px), z};
    return;
  }
  double R = W.Axis;
  if (std::fabs(R) <= u.rules.zeroRadius) {
    Q = TVec3{0.0f, 0.0f, z};
    return;
  }
  double dx = px - W.Nx, dy = py - W.Ny;
  double r = std::sqrt(dx * dx + dy * dy);
  double theta = std::atan2(dy, dx);
  // An angle is only known up to whole turns, so the one within half a turn of the wall's middle
  // is taken. With R = 10, Back 55 and Front 75 the middle is 6.5; a point at angle 0.2 becomes
  // 0.2 + 2 pi, about 6.483, so y is about 64.83.
  double mid = (double(W.Back) + W.Front) / 2 / R;
  double delta = theta - mid;
  double turns = delta / kTwoPi;
  // The two roundings differ only when the point lies exactly half a turn from the middle; the
  // rule decides which end it goes to.
  double k = u.rules.halvesToEven ? std::nearbyint(turns) : std::floor(turns + 0.5);
  Q = TVec3{float(r * Sign(R)), float((mid + delta - kTwoPi * k) * R), z};
}

void WaCo2Wrld(TWallUnit& u, const TWaCo& W, const TVec3& Q, TVec3& P) {
  double x = Q.x, y = Q.y;
  float z = Q.z;
  if (!W.IsArc) {
    P = TVec3{float(x * W.Nx - y * W.Ny), float(x * W.Ny + y * W.Nx), z};
    return;
  }
  double R = W.Axis;
  if (std::fabs(R) <= u.rules.zeroRadius) {
    P = TVec3{W.Nx, W.Ny, z};
    return;
  }
  // Across values on a clockwise arc are negative like its radius. Multiplying by the sign gives
  // the distance from the centre, and dividing y by the signed R restores the true angle.
  double rr = x * Sign(R), a = y / R;
  P = TVec3{float(W.Nx + rr * std::cos(a)), float(W.Ny + rr * std::sin(a)), z};
}

// Side and Ending run from -1 (left, back) to 1 (right, front) with 0 in the middle, but Height
// runs from 0 at Base to 1 at Hite. Values outside these ranges extrapolate. The result is in wall
// coordinates.
void WaCoGetPoint(const TWaCo& W, TVec3& Q, float Side, float Ending, float Height) {
  Q = TVec3{float(W.Axis + double(W.Width) * Side / 2),
            float(W.Back + (double(W.Front) - W.Back) * (double(Ending) + 1) / 2),
            float(W.Base + (double(W.Hite) - W.Base) * Height)};
}

float WaCoGetEnding(const TWallUnit& u, const TWaCo& W, const TVec3& P) {
  double len = double(W.Front) - W.Back;
  // P is in wall coordinates here. A wall without length has no meaningful ending, so the caller's
  // rule supplies the value instead of a division by about zero.
  if (std::fabs(len) <= u.rules.tiny) return u.rules.emptyEnding;
  return float((P.y - double(W.Back)) / len * 2 - 1);
}

// DX and DY are measured inwards from the corner the hinge bits name, so positive values move
// towards the wall's middle from any corner.
void WaCoGetHinge(const TWaCo& W, TVec3& Q, float DX, float DY, float Height) {
  double x = (W.Hinge & kHingeRight) ? W.Axis + W.Width / 2.0 - DX : W.Axis - W.Width / 2.0 + DX;
  double y = (W.Hinge & kHingeFront) ? double(W.Front) - DY : double(W.Back) + DY;
  Q = TVec3{float(x), float(y), float(W.Base + (double(W.Hite) - W.Base) * Height)};
}

float WaCoGetSide(const TWallUnit& u, const TWaCo& W, const TVec3& Q) {
  float s = Q.x - W.Axis;
  // The result is a fraction of the half width, -1 to 1 across the wall, but the plain distance
  // from the axis when the width is about zero.
  return W.Width > u.rules.tiny ? 2 * s / W.Width : s;
}

void WaCoSetHinge(TWaCo& W, float x, float y) {
  // The whole field is replaced, not just the two bits. A point exactly on the axis or at the
  // middle counts as left or back.
  uint16_t h = 0;
  if (x > W.Axis) h |= kHingeRight;
  if (y > (W.Back + W.Front) * 0.5f) h |= kHingeFront;
  W.Hinge = h;
}

bool WaCoLftSide(const TWaCo& W, const TVec3& P, float D) { return W.Axis - D > P.x; }

// ---- Relations --------------------------------------------------------------------------------

bool WaCoNoSection(const TWaCo& A, const TWaCo& B) {
  const double e = kWaCoEps;
  if (A.IsArc && B.IsArc) {
    double g = std::hypot(double(A.Nx) - B.Nx, double(A.Ny) - B.Ny);
    double ra = std::fabs(A.Axis), rb = std::fabs(B.Axis);
    // Arcs count as full circles; Back and Front play no part. The three tests are apart, B inside
    // A, and A inside B. Touching counts as no section: radii 5 and 3 with centres 8 apart give
    // true.
    return ra + rb <= g + e || g + rb <= ra + e || ra + g <= rb + e;
  }
  if (A.IsArc != B.IsArc) {
    const TWaCo& C = A.IsArc ? A : B;
    const TWaCo& S = A.IsArc ? B : A;
    double t = double(S.Nx) * C.Nx + double(S.Ny) * C.Ny - S.Axis;
    return std::fabs(t) + e >= std::fabs(C.Axis);
  }
  return std::fabs(double(A.Nx) * B.Ny - double(A.Ny) * B.Nx) <= e;
}

bool WaCoParallel(const TWaCo& A, const TWaCo& B, double Tol) {
  if (A.IsArc && B.IsArc) {
    double dx = double(A.Nx) - B.Nx, dy = double(A.Ny) - B.Ny;
    // Arcs are parallel when they share a centre. The squared distance is compared with kWaCoEps,
    // and Tol only matters for straight walls.
    return dx * dx + dy * dy <= kWaCoEps;
  }
  if (!A.IsArc && !B.IsArc) return std::fabs(double(A.Nx) * B.Ny - double(A.Ny) * B.Nx) <= Tol;
  return false;
}

bool WaCoEqDir(const TWaCo& A, const TWaCo& B) {
  // The sign of the radius is the sense of travel, so the product is positive when both arcs turn
  // the same way. A zero radius gives false.
  if (A.IsArc && B.IsArc) return double(A.Axis) * B.Axis > 0;
  if (!A.IsArc && !B.IsArc) return double(A.Nx) * B.Nx + double(A.Ny) * B.Ny > 0;
  return false;
}

bool WaCoAligned(const TWaCo& A, const TWaCo& B, float D, double Tol) {
  if (!WaCoParallel(A, B, Tol)) return false;
  // WaCoParallel has passed, so B is an arc as well. Absolute radii let arcs of opposite sense
  // align.
  if (A.IsArc) return std::fabs(std::fabs(double(A.Axis)) - std::fabs(double(B.Axis))) <= D;
  if (WaCoEqDir(A, B)) return std::fabs(double(A.Axis) - B.Axis) <= D;
  // Opposite walls have opposite normals, so the same line has Axis 50 in one and -50 in the
  // other, and the sum is what vanishes.
  return std::fabs(double(A.Axis) + B.Axis) <= D;
}

bool WaCoEqRange(const TWaCo& A, const TWaCo& B, double Tol) {
  if (!WaCoAligned(A, B, kWaCoEps, Tol)) return false;
  double b = A.Back, f = A.Front;
  // Seen from the opposite direction, along values change sign and the ends swap: 10 to 40 becomes
  // -40 to -10, as in WaCoTurnDirection.
  if (!WaCoEqDir(A, B)) b = -double(A.Front), f = -double(A.Back);
  return std::fabs(f - B.Front) <= kWaCoEps && std::fabs(b - B.Back) <= kWaCoEps;
}

bool WaCoInBetween(const TWaCo& W, float D, const TVec3& Q) {
  if (!(W.Axis - D <= Q.x && Q.x <= W.Axis + D)) return false;
  if (W.IsArc) {
    double v = double(Q.y) - W.Back;
    double turn = kTwoPi * std::fabs(double(W.Axis));
    // A zero radius has no turn length, and the test keeps it from dividing by zero.
    if (turn > 0) v -= std::trunc(v / turn) * turn;
    return double(W.Front) - W.Back + kWaCoEps >= v;
  }
  return W.Back - kWaCoEps <= Q.y && Q.y <= W.Front + kWaCoEps;
}

bool WaCoSubSystem(const TWaCo& A, const TWaCo& B, float D, double Tol) {
  if (!WaCoAligned(A, B, D, Tol)) return false;
  // B's ends are tried at A's own axis, so an across distance WaCoAligned accepted within D can't
  // fail the tighter kWaCoEps. The last test means that equal ranges give false.
  return WaCoInBetween(A, kWaCoEps, TVec3{A.Axis, B.Back, 0}) &&
         WaCoInBetween(A, kWaCoEps, TVec3{A.Axis, B.Front, 0}) &&
         !WaCoInBetween(B, kWaCoEps, TVec3{B.Axis, A.Back, 0});
}

// ---- Measures ------------------------------------------------------------------------------------

float WaCoLength(const TWaCo& W) { return W.Front - W.Back; }

float WaCoLen2Sek(const TWallUnit& u, const TWaCo& W, float L) {
  if (!W.IsArc || std::fabs(W.Axis) <= u.rules.zeroRadius) return L;
  double R = W.Axis;
  // The chord of angle L / R. For R = 10 and a half circle, L is about 31.4 and the chord 20.
  return float(std::fabs(2 * R * std::sin(L / R / 2)));
}

float WaCoSek2Len(TWallUnit& u, const TWaCo& W, float S) {
  if (!W.IsArc || std::fabs(W.Axis) <= u.rules.zeroRadius) return S;
  double R = W.Axis;
  // This is the sine of half the arc's angle. For R = 10 and S = 10 it is 0.5, giving a length of
  // about 10.47. The arc sine stops at a quarter turn, so the result describes at most a half
  // circle.
  double s = S / 2.0 / R;
  if (std::fabs(s) > 1) {
    SetErr(u, kWaCoErrChord);
    s = 1;
  }
  return float(2 * R * ArcSin(s));
}

// ---- Intersections -----------------------------------------------------------------------------

void WaCoIntrsPoint(TWallUnit& u, const TWaCo& A, const TWaCo& B, TVec3& P, float Side) {
  if (Side == 0) SetErr(u, kWaCoErrSide);
  if (A.IsArc && B.IsArc) {
    double nx, ny, axis;
    RadicalLine(u, A, B, nx, ny, axis);
    ArcLineCrossing(u, A, nx, ny, axis, Side, P);
    return;
  }
  if (A.IsArc) {
    ArcLineCrossing(u, A, B.Nx, B.Ny, B.Axis, Side, P);
    return;
  }
  if (B.IsArc) {
    // The straight wall is A here. Swapping the two systems reverses the sense of the crossing, so
    // the side is negated to select the same point.
    ArcLineCrossing(u, B, A.Nx, A.Ny, A.Axis, -Side, P);
    return;
  }
  double cross = double(A.Nx) * B.Ny - double(A.Ny) * B.Nx;
  double c = double(A.Nx) * B.Nx + double(A.Ny) * B.Ny;
  // Two straight lines meet only once, so a side that disagrees with the cross product only sets
  // the error and doesn't change the point.
  if ((cross > 0 && Side < 0) || (cross < 0 && Side > 0)) SetErr(u, kWaCoErrSide);
  double y;
  if (std::fabs(cross) <= kWaCoEps) {
    SetErr(u, kWaCoErrNoIntersection);
    y = 0;
  } else {
    // y is the along position on A where B's equation holds. For A with normal (1,0), Axis 3 and B
    // with normal (0,1), Axis 7, cross = 1, c = 0 and y = 7, so P is (3, 7).
    y = (B.Axis - c * A.Axis) / cross;
  }
  double dx = -A.Ny, dy = A.Nx;
  P = TVec3{float(A.Axis * double(A.Nx) + y * dx), float(A.Axis * double(A.Ny) + y * dy), 0.0f};
}

// In every case the sign is that of the cross product of A's normal with B's normal at P. The size
// varies: a sine for two straight walls, a length when an arc takes part, as the radius is not
// divided out.
float WaCoIntrSign(TWallUnit& u, const TWaCo& A, const TWaCo& B, const TVec3& P) {
  double px = P.x, py = P.y;
  if (A.IsArc && B.IsArc) {
    double dvx = double(B.Nx) - A.Nx, dvy = double(B.Ny) - A.Ny;
    double ux = -dvy, uy = dvx;
    double l = std::sqrt(dvx * dvx + dvy * dvy);
    double rr = double(A.Axis) * B.Axis;
    // Arcs of opposite sense have one normal pointing inwards, which flips the cross product. A
    // negative l carries that flip through the division below.
    if (rr <= -u.rules.tiny) l = -l;
    else if (rr <= u.rules.tiny) SetErr(u, kWaCoErrArcRadius);
    if (std::fabs(l) <= u.rules.tiny) SetErr(u, kWaCoErrCrossing);
    else ux /= l, uy /= l;
    return float((px - A.Nx) * ux + (py - A.Ny) * uy);
  }
  if (A.IsArc) {
    double dbx = -B.Ny, dby = B.Nx;
    double v = -((px - A.Nx) * dbx + (py - A.Ny) * dby);
    if (A.Axis <= -u.rules.tiny) v = -v;
    else if (A.Axis <= u.rules.tiny) SetErr(u, kWaCoErrArcRadius);
    return float(v);
  }
  if (B.IsArc) {
    double dax = -A.Ny, day = A.Nx;
    double v = (px - B.Nx) * dax + (py - B.Ny) * day;
    if (B.Axis <= -u.rules.tiny) v = -v;
    else if (B.Axis <= u.rules.tiny) SetErr(u, kWaCoErrArcRadius);
    return float(v);
  }
  double v = double(A.Nx) * B.Ny - double(A.Ny) * B.Nx;
  if (std::fabs(v) <= u.rules.tiny) SetErr(u, kWaCoErrCrossing);
  return float(v);
}

void WaCoNormal(TWallUnit& u, const TWaCo& W, const TVec3& P, TVec3& V) {
  if (!W.IsArc) {
    V = TVec3{W.Nx, W.Ny, 0.0f};
    return;
  }
  double vx = double(P.x) - W.Nx, vy = double(P.y) - W.Ny;
  double R = W.Axis;
  // On a clockwise arc the normal points to the centre, so that the direction, a quarter turn to
  // its left, still follows the travel from Back to Front.
  if (R <= -u.rules.tiny) vx = -vx, vy = -vy;
  else if (R <= u.rules.tiny) SetErr(u, kWaCoErrArcRadius);
  double l = std::sqrt(vx * vx + vy * vy);
  if (l <= u.rules.atCentre) {
    // At the centre there is no normal. V is left as the short, undivided vector, so callers can't
    // count on unit length after this error.
    SetErr(u, kWaCoErrAtCentre);
    V = TVec3{float(vx), float(vy), 0.0f};
    return;
  }
  V = TVec3{float(vx / l), float(vy / l), 0.0f};
}

void WaCoDirection(TWallUnit& u, const TWaCo& W, const TVec3& P, TVec3& V) {
  TVec3 n;
  WaCoNormal(u, W, P, n);
  V = TVec3{-n.y, n.x, 0.0f};
}

// ---- Boxes --------------------------------------------------------------------------------------

void WaCoGetBox(const TWaCo& W, TWaCoBox& Box) {
  Box.XLeft = W.Axis - W.Width / 2;
  Box.XRight = W.Axis + W.Width / 2;
  Box.ZBottom = W.Base;
  Box.ZTop = W.Hite;
  Box.BackLeft = Box.BackRight = W.Back;
  Box.FrontLeft = Box.FrontRight = W.Front;
  Box.FaceLeft = Box.FaceRight = Box.FaceBack = Box.FaceFront = Box.FaceBottom = Box.FaceTop = true;
}

void WaCoCutBox(TWallUnit& u, const TWaCo& W, TWaCoBox& Box, float CosBack, float CosFront) {
  // The plain box must come first, as it fills all fields; the four corners are then replaced by
  // the cut ones.
  WaCoGetBox(W, Box);
  double hw = W.Width / 2.0;
  Box.BackLeft = float(W.Back + CutOffset(u, W, -hw, CosBack));
  Box.BackRight = float(W.Back + CutOffset(u, W, hw, CosBack));
  Box.FrontLeft = float(W.Front + CutOffset(u, W, -hw, CosFront));
  Box.FrontRight = float(W.Front + CutOffset(u, W, hw, CosFront));
}

// ---- Building and changing --------------------------------------------------------------------


void WaCoSetDirection(const TWallUnit& u, TWaCo& W, const TVec3& V) {
  double l = std::hypot(double(V.x), double(V.y));
  W.IsArc = false;
  if (l > u.rules.tiny) {
    // The normal is the direction turned a quarter to the right: V = (3, 4) gives (0.8, -0.6).
    // Only IsArc and the normal are set, so Axis, Back and Front must be set afterwards.
    W.Nx = float(V.y / l);
    W.Ny = float(-V.x / l);
  } else {
    W.Nx = 1, W.Ny = 0;
  }
}

void WaCoSetArc(TWaCo& W, const TVec3& C, float Radius, float StartAngle, float EndAngle) {
  W.IsArc = true;
  W.Nx = C.x, W.Ny = C.y;
  W.Base = W.Hite = C.z;
  // The sign of R records the sense and keeps Back at or below Front for a positive radius. Radius
  // 10 from angle 1 to 0 gives R = -10, Back -10 and Front 0.
  float R = EndAngle >= StartAngle ? Radius : -Radius;
  W.Axis = R;
  W.Back = StartAngle * R;
  W.Front = EndAngle * R;
}

void WaCoGetArc(TWallUnit& u, const TWaCo& W, TVec3& C, float& Radius, float& StartAngle, float& EndAngle,
                bool& Ccw) {
  float R = W.Axis;
  C = TVec3{W.Nx, W.Ny, W.Base};
  if (R > u.rules.tiny || R < -u.rules.tiny) {
    Radius = std::fabs(R);
    // Dividing by the signed R gives back the angles WaCoSetArc took, so a clockwise arc again
    // starts at the larger angle: -10 / -10 = 1.
    StartAngle = W.Back / R;
    EndAngle = W.Front / R;
    Ccw = R > 0;
    return;
  }
  SetErr(u, kWaCoErrNoRadius);
  C = TVec3{0, 0, 0};
  Radius = StartAngle = EndAngle = 0;
  Ccw = false;
}

void WaCoSetLine(TWallUnit& u, TWaCo& W, const TVec3& P1, const TVec3& P2) {
  TVec3 p1 = P1, p2 = P2;
  // The direction has to be set before the two conversions, as Wrld2WaCo reads IsArc and the
  // normal from W.
  WaCoSetDirection(u, W, TVec3{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z});
  TVec3 q1, q2;
  Wrld2WaCo(u, W, p1, q1);
  Wrld2WaCo(u, W, p2, q2);
  W.Axis = q1.x;
  W.Back = q1.y;
  W.Front = q2.y;
  // The heights come from the end points, Base from P1 and Hite from P2, and WaCoGetLine returns
  // them in the same places.
  W.Base = q1.z;
  W.Hite = q2.z;
}

void WaCoGetLine(TWallUnit& u, const TWaCo& W, TVec3& P1, TVec3& P2) {
  TVec3 q1{W.Axis, W.Back, W.Base}, q2{W.Axis, W.Front, W.Hite};
  WaCo2Wrld(u, W, q1, P1);
  WaCo2Wrld(u, W, q2, P2);
}


void WaCoMoveSidewards(TWallUnit& u, const TWaCo& W, TWaCo& W2, float D) {
  TWaCo r = W;
  if (!r.IsArc) {
    r.Axis = W.Axis + D;
    W2 = r;
    return;
  }
  double R = W.Axis, R2 = R + D;
  if (std::fabs(R) <= u.rules.tiny) {
    W2 = r;
    return;
  }
  // A move onto or past the centre would turn the arc inside out, so W2 becomes an unchanged copy
  // of W and the error is set.
  if (std::fabs(R2) <= u.rules.tiny || (R2 > 0) != (R > 0)) {
    SetErr(u, kWaCoErrMoveRadius);
    W2 = r;
    return;
  }
  // Along values are angle times radius, so scaling them by the radius ratio keeps the angles.
  // With R = 10, D = 5 and Front 10, f is 1.5 and Front 15, still 1 radian.
  double f = R2 / R;
  r.Axis = float(R2);
  r.Back = float(W.Back * f);
  r.Front = float(W.Front * f);
  W2 = r;
}

void WaCoMoveForward(const TWaCo& W, TWaCo& W2, float D) {
  TWaCo r = W;
  r.Back += D;
  r.Front += D;
  W2 = r;
}

void WaCoMove(const TWaCo& W, const TVec3& V, TWaCo& W2) {
  TWaCo r = W;
  TVec3 v = V;
  if (r.IsArc) {
    r.Nx += v.x;
    r.Ny += v.y;
  } else {
    // The shift is split along the normal and the direction. For normal (1,0) and V = (3, 4), Axis
    // grows by 3 and both ends by 4.
    r.Axis = float(r.Axis + double(r.Nx) * v.x + double(r.Ny) * v.y);
    double along = -double(r.Ny) * v.x + double(r.Nx) * v.y;
    r.Back = float(r.Back + along);
    r.Front = float(r.Front + along);
  }
  r.Base += v.z;
  r.Hite += v.z;
  W2 = r;
}

void WaCoTransform(const TWaCo& W, const TMat4& M, TWaCo& W2) {
  const float* m = M.m;
  auto image = [&](double x, double y, double z) {
    return TVec3{float(x * m[0] + y * m[4] + z * m[8] + m[12]), float(x * m[1] + y * m[5] + z * m[9] + m[13]),
                 float(x * m[2] + y * m[6] + z * m[10] + m[14])};
  };
  TWaCo r = W;
  double hz = double(W.Hite) - W.Base;
  if (W.IsArc) {
    TVec3 o = image(W.Nx, W.Ny, W.Base);
    r.Nx = o.x, r.Ny = o.y;
    r.Base = o.z;
    r.Hite = float(o.z + hz * m[10]);
    // An arc can only be scaled evenly, so this is the root mean square of the plan scale: exact
    // for an even scale, a compromise otherwise.
    double s = std::sqrt((double(m[0]) * m[0] + double(m[1]) * m[1] + double(m[4]) * m[4] +
                          double(m[5]) * m[5]) / 2);
    double a = std::atan2(double(m[1]), double(m[0]));
    double det = double(m[0]) * m[5] - double(m[1]) * m[4];
    double R = W.Axis, len = double(W.Front) - W.Back;
    r.Axis = float(s * R);
    r.Width = float(s * W.Width);
    if (det >= 0) {
      double back = s * (W.Back + a * R);
      r.Back = float(back);
      r.Front = float(back + s * len);
    } else {
      // A mirror takes angle t to a - t, so the old Back becomes the new Front. Mirroring y, with
      // scale 1 and a = 0, takes 2 to 5 into -5 to -2. The radius keeps its sign, and only the
      // front bit of the hinge changes.
      double front = s * (a * R - W.Back);
      r.Front = float(front);
      r.Back = float(front - s * len);
      r.Hinge = uint16_t(W.Hinge ^ kHingeFront);
    }
    W2 = r;
    return;
  }
  double nx = W.Nx, ny = W.Ny, dx = -ny, dy = nx;
  TVec3 o = image(W.Axis * nx + W.Back * dx, W.Axis * ny + W.Back * dy, W.Base);
  double nsx = nx * m[0] + ny * m[4], nsy = nx * m[1] + ny * m[5];
  double dsx = dx * m[0] + dy * m[4], dsy = dx * m[1] + dy * m[5];
  r.Base = o.z;
  r.Hite = float(o.z + hz * m[10]);
  double l = std::sqrt(dsx * dsx + dsy * dsy);
  double n2x = nx, n2y = ny;
  // The new normal is built from the image of the direction, since a skewing matrix may leave the
  // image of the old normal no longer square to it. If the direction collapses to nothing, the old
  // normal stays.
  if (l > 0) n2x = dsy / l, n2y = -dsx / l;
  double d2x = -n2y, d2y = n2x;
  r.Nx = float(n2x), r.Ny = float(n2y);
  double back = d2x * o.x + d2y * o.y;
  r.Back = float(back);
  r.Axis = float(n2x * o.x + n2y * o.y);
  r.Front = float(back + (double(W.Front) - W.Back) * l);
  r.Width = float(W.Width * std::sqrt(nsx * nsx + nsy * nsy));
  // A negative value means the matrix mirrors the plan. Turning the system flips both hinge bits,
  // so with the flip of the right bit before it only the front bit ends up changed. Passing r
  // twice works because the result is built in a copy.
  if (nsx * dsy - nsy * dsx < 0) {
    r.Hinge = uint16_t(r.Hinge ^ kHingeRight);
    WaCoTurnDirection(r, r);
  }
  W2 = r;
}

void WaCoTurnDirection(const TWaCo& W, TWaCo& W2) {
  TWaCo r = W;
  r.Axis = -W.Axis;
  // An arc keeps its centre in Nx and Ny, and the negated radius alone reverses it; a straight
  // wall needs its normal negated too.
  if (!r.IsArc) r.Nx = -W.Nx, r.Ny = -W.Ny;
  r.Back = -W.Front;
  r.Front = -W.Back;
  r.Hinge = uint16_t(W.Hinge ^ (kHingeRight | kHingeFront));
  W2 = r;
}

void WaCoMoveParallel(TWallUnit& u, const TWaCo& W, TWaCo& W2, float D) {
  TWaCo m;
  WaCoMoveSidewards(u, W, m, D);
  if (!W.IsArc) {
    W2 = m;
    return;
  }
  float len = W.Front - W.Back;
  if (std::fabs(W.Axis) * 3.1415926f < len) {
    SetErr(u, kWaCoErrHalfCircle);
    W2 = m;
    return;
  }
  float chord = WaCoLen2Sek(u, W, len);
  // Unlike WaCoMoveSidewards this keeps the chord, not the angle. With R = 10, length 10 and D = 5
  // the chord is about 9.59, and the new length is about 9.76 instead of 15, spread evenly about
  // the moved middle.
  double len2 = WaCoSek2Len(u, m, chord);
  double mid = (double(m.Back) + m.Front) / 2;
  m.Back = float(mid - len2 / 2);
  m.Front = float(mid + len2 / 2);
  W2 = m;
}

void WaCoMakeStraight(TWallUnit& u, const TWaCo& W, TWaCo& W2) {
  if (!W.IsArc) {
    W2 = W;
    return;
  }
  auto world = [&](float side, float ending, float height) {
    TVec3 q, p;
    WaCoGetPoint(W, q, side, ending, height);
    WaCo2Wrld(u, W, q, p);
    return p;
  };
  TVec3 mid = world(0, 0, 0), dir;
  // The tangent at the middle of the arc gives the direction, which makes the straight wall as
  // long as the axis chord.
  WaCoDirection(u, W, mid, dir);
  TWaCo s;
  WaCoInitDefault(s);
  WaCoSetDirection(u, s, dir);
  TVec3 e, b;
  // Two opposite corners, front right and back left, fix the wall: their mean gives the axis and
  // their difference the width. For R = 10, length 10 and width 2 the result is about 9.59 long
  // and 1.76 wide.
  Wrld2WaCo(u, s, world(1, 1, 0), e);
  Wrld2WaCo(u, s, world(-1, -1, 0), b);
  s.Front = e.y;
  s.Back = b.y;
  s.Axis = (e.x + b.x) / 2;
  s.Width = e.x - b.x;
  W2 = s;
}

}  // namespace geo
