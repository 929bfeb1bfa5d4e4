// The wall tracer and the edges of wall boxes.

#include "kernel/geometry/wacotracer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/entity.h"

namespace {

// Turns wall-local points and boxes into straight line pieces and hands them to a caller's line
// routine, an arc becoming a polygon with N corners to the full circle. A point first goes to
// plane coordinates, then cut planes may lower its z, and it leaves together with T.Matrix, which
// has not been applied to it. The tracer record carries the matrix, the chord step and the active
// cuts from call to call. WaCoTracerInit has to come first, since it sets the matrix anew and
// empties the cut list; transforms and cuts follow, then the drawing calls.
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kMaxPasses = 10000;

// Holds matNesting one higher for the lifetime of the object, so early returns in the drawing
// routines bring it back down too.
struct TNest {
  TDrawOpts& o;
  explicit TNest(TDrawOpts& opts) : o(opts) { ++o.matNesting; }
  ~TNest() { --o.matNesting; }
};

void Emit(const TWaCoTracer& T, TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t code,
          const TLineAttr& pen, TExpLineProc proc) {
  proc(o, a, b, code, pen, T.Matrix);
}

TVec3 Lerp(const TVec3& a, const TVec3& b, double t) {
  return TVec3{float(a.x + (b.x - a.x) * t), float(a.y + (b.y - a.y) * t),
               float(a.z + (b.z - a.z) * t)};
}

// One edge piece from P to Q (plane coordinates) with its heights cut; with
// two or more cut planes it is split so that the cut can follow each plane.
void EmitEdge(const TWaCoTracer& T, TDrawOpts& o, const TVec3& P, const TVec3& Q, int16_t code,
              const TLineAttr& pen, TExpLineProc proc) {
  if (T.NumCuts <= 1) {
    TVec3 a = P, b = Q;
    WaCoTracerCutHeight(T, a);
    WaCoTracerCutHeight(T, b);
    Emit(T, o, a, b, code, pen, proc);
    return;
  }
  double dx = Q.x - P.x, dy = Q.y - P.y, dz = Q.z - P.z;
  double L = std::sqrt(dx * dx + dy * dy + dz * dz);
  double s = 4.0 * LengthTolerance();
  int pieces = 1;
  if (L >= LengthTolerance() && L > s) {
    // Pieces are four tolerances long until that would take 100 or more; then the length is shared
    // out over 100. An edge of 10 tolerances gives 2.5, so 3 pieces ending at 4, 8 and 10. The
    // 1e-9 keeps a rounding excess from adding a piece.
    if (L / s >= 100.0) s = L / 100.0;
    pieces = int(std::ceil(L / s - 1e-9));
    if (pieces < 1) pieces = 1;
    if (pieces > 100) pieces = 100;
  }
  TVec3 a = P;
  WaCoTracerCutHeight(T, a);
  for (int i = 1; i <= pieces; ++i) {
    // Interpolates between the uncut P and Q, so the cut of one piece does not carry into the
    // next; the last piece takes Q itself and closes without rounding error.
    TVec3 b = i == pieces ? Q : Lerp(P, Q, std::min(1.0, i * s / L));
    WaCoTracerCutHeight(T, b);
    Emit(T, o, a, b, code, pen, proc);
    a = b;
  }
}

// A polygon corner of an arc at along-value k * Step, radius x, height z.
TVec3 ArcCorner(const TWaCoTracer& T, double k, double x, double z) {
  // Step is positive, so the angle takes the sign of Radius. With radius -10 and 4 corners, corner
  // 1 is at -pi/2 and x = -10 gives (0, 10); the (-1, -1) scale in the matrix then puts it at (0,
  // -10) from the centre.
  double a = k * T.Step / T.Radius;
  return TVec3{float(x * std::cos(a)), float(x * std::sin(a)), float(z)};
}

// A long edge of a box, walked one chord at a time from A to B (wall-local).
struct TLongEdge {
  bool on = false;
  bool done = false;
  TVec3 A{}, B{};
  TVec3 cur{};      // plane coordinates of the end of the last piece
  double k = 0;     // the next polygon corner
  int dir = 1;      // +1 when the along-value grows from A to B
};

void EdgeStart(const TWaCoTracer& T, TLongEdge& e, const TVec3& A, const TVec3& B) {
  e.A = A;
  e.B = B;
  e.done = !e.on;
  // Needed for an edge that is off as well: WaCoBoxExpand reads the outer bottom edge's cur before
  // it looks at the silhouette flag.
  WaCoTracerPoint(T, A, e.cur);
  if (!T.IsArc) return;
  e.dir = B.y >= A.y ? 1 : -1;
  double ea = A.y / T.Step;
  // The first corner strictly beyond A in walking direction: with A at 2.5 steps it is 3 going up
  // and 2 going down; with A at exactly 2 steps it is 3 or 1.
  e.k = e.dir > 0 ? std::floor(ea) + 1 : std::ceil(ea) - 1;
  // A corner that lies on A itself (within rounding) is not strictly after it.
  double eps = 1e-5;
  if (e.dir > 0 && e.k - ea < eps) e.k += 1;
  if (e.dir < 0 && ea - e.k < eps) e.k -= 1;
}

// Emits the next piece of the edge; false when it had reached its end.
bool EdgeStep(const TWaCoTracer& T, TDrawOpts& o, TLongEdge& e, int16_t code,
              const TLineAttr& pen, TExpLineProc proc) {
  if (e.done) return false;
  TVec3 next;
  bool last = true;
  if (T.IsArc) {
    double eb = e.B.y / T.Step;
    double eps = 1e-5;
    // A corner within 1e-5 steps of B is left out, so that B ends the edge without a sliver piece
    // before it.
    bool between = e.dir > 0 ? e.k < eb - eps : e.k > eb + eps;
    if (between) {
      double span = double(e.B.y) - e.A.y;
      // The two sides of a box may have slanted ends or differing heights, so x and z follow the
      // share of the along-range covered so far.
      double t = span != 0 ? (e.k * T.Step - e.A.y) / span : 0.0;
      next = ArcCorner(T, e.k, e.A.x + (e.B.x - e.A.x) * t, e.A.z + (e.B.z - e.A.z) * t);
      e.k += e.dir;
      last = false;
    }
  }
  // A straight wall comes here at once and gets its whole edge in one piece.
  if (last) WaCoTracerPoint(T, e.B, next);
  EmitEdge(T, o, e.cur, next, code, pen, proc);
  e.cur = next;
  if (last) e.done = true;
  return true;
}

}  // namespace

bool WaCoTracerPlanOutput(const TDrawOpts& o) { return o.viewKind == 0 && !o.hiddenLine; }

void WaCoTracerInit(TWaCoTracer& T, const TWaCo& W, float N) {
  T.NumCuts = 0;
  T.IsArc = W.IsArc != 0;
  T.Radius = W.Axis;
  double n = N > 0 ? N : 1.0;
  double R = W.Axis;
  // An arc of radius 0 is traced as straight, which keeps the divisions by Radius and Step away
  // from zero; its matrix still moves to the centre.
  if (T.IsArc && R == 0.0) T.IsArc = false;  // no polygon to step along
  if (W.IsArc) {
    if (R > 0 || !T.IsArc) {
      MatrixSetTrans(T.Matrix, W.Nx, W.Ny, 0);
    } else {
      // Across values are negative on a clockwise arc, so both plan axes are turned round. The
      // scale has to precede the translation, or the centre would be mirrored too.
      MatrixSetScale(T.Matrix, -1, -1, 1);
      MatrixCatTrans(T.Matrix, W.Nx, W.Ny, 0);
    }
    if (T.IsArc) {
      double ang = R > 0 ? kTwoPi / n : -kTwoPi / n;
      T.Step = float(std::fabs(R) * kTwoPi / n);
      T.StepCos = float(std::cos(ang));
      T.StepSin = float(std::sin(ang));
      return;
    }
  } else {
    MatrixUnit(T.Matrix);
    // Local x runs along the normal (Nx, Ny), local y along the running direction (-Ny, Nx).
    T.Matrix.m[0] = W.Nx, T.Matrix.m[1] = W.Ny;
    T.Matrix.m[4] = -W.Ny, T.Matrix.m[5] = W.Nx;
  }
  T.Step = 1.0f;
  T.StepCos = 1.0f;
  T.StepSin = 0.0f;
}

void WaCoTracerTransform(TWaCoTracer& T, const TMat4& M) { MatrixConcat(T.Matrix, M); }

void WaCoTracerPoint(const TWaCoTracer& T, const TVec3& P, TVec3& Q) {
  if (!T.IsArc) {
    Q = P;
    return;
  }
  // Gives a point on the chord, not on the circle, so that it meets the polygon pieces of the long
  // edges. With radius 10 and 4 corners, a point half a step along lies midway between (10, 0) and
  // (0, 10), at (5, 5). When k equals e the weight f is 0 and the choice of k2 has no effect.
  double e = P.y / double(T.Step);
  double k = std::nearbyint(e);  // halves to even
  double k2 = k > e ? k - 1 : k + 1;
  double f = std::fabs(e - k);
  TVec3 c1 = ArcCorner(T, k, P.x, P.z), c2 = ArcCorner(T, k2, P.x, P.z);
  Q.x = float((1 - f) * c1.x + f * c2.x);
  Q.y = float((1 - f) * c1.y + f * c2.y);
  Q.z = P.z;
}

void WaCoTracerToWorld(const TWaCoTracer& T, const TVec3& P, TVec3& Q) {
  TVec3 r;
  float w;
  MatrixTransform4(P, 1.0f, T.Matrix, r, w);
  // A w close to zero cannot be divided by; the undivided coordinates are returned then.
  if (std::fabs(w) > 1e-6f) {
    Q = TVec3{r.x / w, r.y / w, r.z / w};
  } else {
    Q = r;
  }
}

void WaCoTracerAddCut(TWaCoTracer& T, const TWaCo& W, float A, float B, float C, float D) {
  // Cuts that end at or before this wall's start are removed first, which frees their slots. A
  // plane with C near 0 is vertical and has no height to cut to; it is ignored, as is a cut that
  // finds the list full.
  WaCoTracerDropCuts(T, W.Back);
  if (T.NumCuts >= kWaCoMaxCuts || std::fabs(C) <= 1e-6f) return;
  TWaCoCut c{};
  if (W.IsArc) {
    // Puts the world plane Ax + By + Cz + D = 0 into plane coordinates: the centre goes into D,
    // and A and B change sign with the turned axes of a clockwise arc. W must therefore have the
    // centre or normal that T was set up with.
    c.D = D + A * W.Nx + B * W.Ny;
    c.A = W.Axis < 0 ? -A : A;
    c.B = W.Axis < 0 ? -B : B;
  } else {
    c.A = A * W.Nx + B * W.Ny;
    c.B = B * W.Nx - A * W.Ny;
    c.D = D;
  }
  c.C = C;
  c.Back = W.Back;
  c.Front = W.Front;
  T.Cuts[T.NumCuts++] = c;
}

// Compacts the list in place and keeps its order; a cut whose Front equals Y goes too.
void WaCoTracerDropCuts(TWaCoTracer& T, float Y) {
  int16_t n = 0;
  for (int16_t i = 0; i < T.NumCuts; ++i)
    if (!(T.Cuts[i].Front <= Y)) T.Cuts[n++] = T.Cuts[i];
  T.NumCuts = n;
}

// Y is the upper limit on entry and the smallest Front not beyond it on return; it stays unchanged
// when there is none. With ends 3, 7 and 12 and Y = 10 it gives 3, and again 3 until
// WaCoTracerDropCuts has removed that cut.
bool WaCoTracerNextCutEnd(const TWaCoTracer& T, float& Y) {
  bool found = false;
  float least = 0;
  for (int16_t i = 0; i < T.NumCuts; ++i) {
    float f = T.Cuts[i].Front;
    if (f <= Y && (!found || f < least)) least = f, found = true;
  }
  if (found) Y = least;
  return found;
}

// Lowers z to the lowest plane above or below P and never raises it: with A = 1, B = 0, C = 1, D =
// -5 the height at x = 2 is 3, so z = 4 becomes 3 and z = 2 stays. Back and Front are not
// consulted, so the caller has to drop a cut once its range is passed. C is not zero, as
// WaCoTracerAddCut refuses such planes.
void WaCoTracerCutHeight(const TWaCoTracer& T, TVec3& P) {
  for (int16_t i = 0; i < T.NumCuts; ++i) {
    const TWaCoCut& c = T.Cuts[i];
    float z = -(c.A * P.x + c.B * P.y + c.D) / c.C;
    if (z < P.z) P.z = z;
  }
}

void WaCoTracerLine(TWaCoTracer& T, const TVec3& A, const TVec3& B, TDrawOpts& Opts, int16_t Code,
                    const TLineAttr& Pen, TExpLineProc LineProc) {
  TNest nest(Opts);
  TVec3 a, b;
  WaCoTracerPoint(T, A, a);
  WaCoTracerPoint(T, B, b);
  WaCoTracerCutHeight(T, a);
  WaCoTracerCutHeight(T, b);
  Emit(T, Opts, a, b, Code, Pen, LineProc);
}

void WaCoTracerFace(TWaCoTracer& T, const TVec3& A, const TVec3& B, float Z0, float Z1,
                    TDrawOpts& Opts, int16_t Code, const TLineAttr& Pen, TExpLineProc LineProc) {
  TNest nest(Opts);
  // A face without length shrinks to one vertical, and to nothing in flat output. The heights come
  // from Z0 and Z1; the z of A and B is not used.
  bool shortFace = std::fabs(A.x - B.x) + std::fabs(A.y - B.y) < LengthTolerance();
  bool flat = WaCoTracerPlanOutput(Opts) || std::fabs(Z1 - Z0) < LengthTolerance();
  auto at = [&](const TVec3& p, float z) {
    TVec3 q;
    WaCoTracerPoint(T, TVec3{p.x, p.y, z}, q);
    return q;
  };
  if (shortFace) {
    if (flat) return;
    TVec3 top = at(A, Z1), bottom = at(A, Z0);
    WaCoTracerCutHeight(T, top);
    Emit(T, Opts, top, bottom, Code, Pen, LineProc);
    return;
  }
  TVec3 a0 = at(A, Z0), b0 = at(B, Z0);
  // Runs round the face as a0, b0, b1, a1, a0. Only the top corners are cut.
  Emit(T, Opts, a0, b0, Code, Pen, LineProc);
  if (flat) return;
  TVec3 a1 = at(A, Z1), b1 = at(B, Z1);
  WaCoTracerCutHeight(T, a1);
  WaCoTracerCutHeight(T, b1);
  Emit(T, Opts, b0, b1, Code, Pen, LineProc);
  Emit(T, Opts, b1, a1, Code, Pen, LineProc);
  Emit(T, Opts, a1, a0, Code, Pen, LineProc);
}

void WaCoBoxExpand(TWaCoTracer& T, const TWaCoBox& Box, TDrawOpts& Opts, TExpLineProc LineProc,
                   const TLineAttr& Pen, int16_t Code) {
  TNest nest(Opts);
  bool thin = std::fabs(Box.XRight - Box.XLeft) < LengthTolerance();
  bool flat = WaCoTracerPlanOutput(Opts) || std::fabs(Box.ZTop - Box.ZBottom) < LengthTolerance();

  // Verticals, long edges and across edges present where both faces are.
  bool vBL = Box.FaceBack && Box.FaceLeft, vBR = Box.FaceBack && Box.FaceRight;
  bool vFL = Box.FaceFront && Box.FaceLeft, vFR = Box.FaceFront && Box.FaceRight;
  bool lBL = Box.FaceBottom && Box.FaceLeft, lBR = Box.FaceBottom && Box.FaceRight;
  bool lTL = Box.FaceTop && Box.FaceLeft, lTR = Box.FaceTop && Box.FaceRight;
  bool aBB = Box.FaceBack && Box.FaceBottom, aBT = Box.FaceBack && Box.FaceTop;
  bool aFB = Box.FaceFront && Box.FaceBottom, aFT = Box.FaceFront && Box.FaceTop;
  if (thin) {
    // Left and right coincide in a thin box, so the left edge stands for both and is drawn when
    // either was wanted; the across edges have no length.
    vBL = vBL || vBR, vFL = vFL || vFR, lBL = lBL || lBR, lTL = lTL || lTR;
    vBR = vFR = lBR = lTR = false;
    aBB = aBT = aFB = aFT = false;
  }
  if (flat) {
    vBL = vBR = vFL = vFR = false;
    // Top and bottom coincide in flat output: a box with only its top and left faces still gets
    // its left long edge, drawn at the bottom height.
    lBL = lBL || lTL, lBR = lBR || lTR, aBB = aBB || aBT, aFB = aFB || aFT;
    lTL = lTR = aBT = aFT = false;
  }

  const TVec3 bl0{Box.XLeft, Box.BackLeft, Box.ZBottom}, bl1{Box.XLeft, Box.BackLeft, Box.ZTop};
  const TVec3 br0{Box.XRight, Box.BackRight, Box.ZBottom}, br1{Box.XRight, Box.BackRight, Box.ZTop};
  const TVec3 fl0{Box.XLeft, Box.FrontLeft, Box.ZBottom}, fl1{Box.XLeft, Box.FrontLeft, Box.ZTop};
  const TVec3 fr0{Box.XRight, Box.FrontRight, Box.ZBottom},
      fr1{Box.XRight, Box.FrontRight, Box.ZTop};
  auto edge = [&](bool on, const TVec3& p, const TVec3& q) {
    if (!on) return;
    TVec3 a, b;
    WaCoTracerPoint(T, p, a);
    WaCoTracerPoint(T, q, b);
    EmitEdge(T, Opts, a, b, Code, Pen, LineProc);
  };

  edge(aBB, bl0, br0);
  edge(aBT, bl1, br1);
  edge(vBL, bl0, bl1);
  edge(vBR, br0, br1);

  // Long edges: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
  TLongEdge L[4];
  L[0].on = lBL, L[1].on = lBR, L[2].on = lTL, L[3].on = lTR;
  EdgeStart(T, L[0], bl0, fl0);
  EdgeStart(T, L[1], br0, fr0);
  EdgeStart(T, L[2], bl1, fl1);
  EdgeStart(T, L[3], br1, fr1);
  // The side farther from the centre: with Axis -10 and width 2 the left side is at -11 and the
  // right at -9, so left is the outer one.
  int outerBottom = T.Radius > 0 ? 1 : 0, outerTop = outerBottom + 2;
  bool silhouette = T.IsArc && L[outerBottom].on && L[outerTop].on;
  TVec3 origin, w;
  WaCoTracerToWorld(T, TVec3{0, 0, 0}, origin);
  WaCoTracerToWorld(T, L[outerBottom].cur, w);
  float zPrev = w.z;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool any = false;
    // EdgeStep has to stand before the ||; the other way round, the first edge that moved would
    // keep the later ones from stepping.
    for (auto& e : L) any = EdgeStep(T, Opts, e, Code, Pen, LineProc) || any;
    if (!any) break;
    if (silhouette) {
      WaCoTracerToWorld(T, L[outerBottom].cur, w);
      float z = w.z;
      float a = std::fabs(zPrev - origin.z), b = std::fabs(z - origin.z);
      // Compares the corner's distance in transformed z from the centre with that of the previous
      // corner and of the next one, extrapolated as 2z - zPrev. With the centre at 0, zPrev = 3
      // and z = 0.5 the next is -2, so the upright is drawn here. Once the edge has ended, z
      // equals zPrev, b equals c and no upright is repeated.
      float c = std::fabs(2 * z - zPrev - origin.z);
      if (a >= b && b < c) EmitEdge(T, Opts, L[outerTop].cur, L[outerBottom].cur, Code, Pen, LineProc);
      zPrev = z;
    }
  }

  edge(vFL, fl0, fl1);
  edge(vFR, fr0, fr1);
  edge(aFB, fl0, fr0);
  edge(aFT, fl1, fr1);
}

void WaCoBoxJuncCut(TWaCoBox& Box, const TEntRec& E) {
  if (E.kind != VXEntWallJunc) return;
  const TWaCo& W = E.junc.Bound;
  int16_t k = E.junc.Kind;
  int h = W.Hinge & 3;
  float back = W.Back, front = W.Front;
  // Slanted end: the hinge side is drawn in to the junction's far end, the other side to its near
  // end. With Back 2, Front 5 and hinge 0, BackLeft becomes 5 and BackRight 2.
  if (k == 1 || k == 3) {
    switch (h) {
      case 0: Box.BackLeft = front, Box.BackRight = back; break;
      case 1: Box.BackLeft = back, Box.BackRight = front; break;
      case 2: Box.FrontLeft = back, Box.FrontRight = front; break;
      default: Box.FrontLeft = front, Box.FrontRight = back; break;
    }
  } else if (k == 2) {
    // Square end: hinge bit 1 alone chooses which end of the box is set, and both sides get the
    // same position.
    if (h < 2) Box.BackLeft = Box.BackRight = back;
    else Box.FrontLeft = Box.FrontRight = front;
  } else if (k == 5 || k == 6) {
    // Moves just the corner on the hinge side and leaves the other as the box had it; with Back 2,
    // Front 5 and hinge 2, FrontLeft becomes 2.
    switch (h) {
      case 0: Box.BackLeft = front; break;
      case 1: Box.BackRight = front; break;
      case 2: Box.FrontLeft = back; break;
      default: Box.FrontRight = back; break;
    }
  }
}
