// Polygon generators of the simple entities: lines, 3D lines, auxiliary
// lines, circles and arcs, ellipses, 3D arcs and shell-construction
// elements, for the hidden-line scene, shading and the face-list exports.
// Circles, arcs and ellipses with a height become cylinders and go through
// CylinderPolygons; flat ones become 3D arcs. Every generator brackets its
// output with the hidden-line scene's face or edge group calls while the
// options collect for it.

#include <cmath>
#include <cstring>
#include <numbers>

#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faceout.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kEllipseDivision = 32;
constexpr int kDefaultDivision = 36;

// Edge group bracket of the hidden-line scene.
struct THidEdges {
  // The choice is taken once, so the closing call matches the opening one even if the option
  // changes in between.
  bool on;
  THidEdges(const TDrawOpts& o, const TEntRec& e) : on(o.hiddenLine != 0) {
    if (on) ExpandPort().HidBeginEdges(e);
  }
  ~THidEdges() {
    if (on) ExpandPort().HidEndEdges();
  }
};

// The vertical face over U-V from z0 to z1, all edges visible.
void VerticalQuad(TFaceOut& out, const TVec3& U, const TVec3& V, float z0, float z1) {
  out.Quad({U.x, U.y, z0}, {U.x, U.y, z1}, {V.x, V.y, z1}, {V.x, V.y, z0}, 1, 1, 1, 1, nullptr);
}

// A record of the solid kind with its frame, division, radius and angles.
TEntRec SolidOf(const TEntRec& src, int16_t kind, const TMat4& frame, int division, float r, float a0,
                float a1) {
  TEntRec s = src;
  s.kind = kind;
  s.sol.modmat = frame;
  s.sol.division = int16_t(division);
  s.sol.rad = r;
  s.sol.bang = a0;
  s.sol.eang = a1;
  return s;
}

// The flat or raised form of a circle, arc or ellipse arc.
void CurvePolygons(TDrawOpts& o, const TEntRec& src, const TMat4& frame, int division, float r, float a0,
                   float a1, float z1, float z2, bool faces, const TMat4& m, TPolygonProc proc,
                   uint8_t withNormals) {
  const bool filled = o.hiddenLine != 0 && faces;
  // The frame already stands at z1, so the solid needs just the height difference. Heights 1 and
  // 3.5 give a cylinder of length 2.5; heights 3 and 3 give a flat arc.
  if (std::fabs(z2 - z1) > 1e-6f) {
    TEntRec c = SolidOf(src, VXEntCyl, frame, division, r, a0, a1);
    c.sol.len = z2 - z1;
    c.sol.clos = filled;
    CylinderPolygons(o, c, m, proc, withNormals);
  } else {
    TEntRec a = SolidOf(src, VXEntAr3, frame, division, r, a0, a1);
    a.sol.clos = filled;
    Arc3DPolygons(o, a, m, proc, withNormals);
  }
}

int CircleDivision(const TDrawOpts& o) { return o.fixedDiv > 0 ? o.fixedDiv : kDefaultDivision; }

}  // namespace

bool EntHasPolygons(int16_t kind) {
  // Numbers outside 1 to 34 must be refused here, because the default branch of the switch would
  // accept them.
  if (kind < 1 || kind > 34) return false;
  switch (kind) {
    case 5: case 7: case 10: case 15: case 27: case 31:
      return false;
    default:
      return true;
  }
}

void LinePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  const TVec3 &P1 = e.lin.pt1, &P2 = e.lin.pt2;
  // The two z values are read as the heights of a face, not of the line's ends. Points (0,0,0) and
  // (4,0,3) give a wall 4 long from z 0 to 3, where Line3Polygons draws a slope.
  const float z1 = P1.z, z2 = P2.z;
  TFaceOut out(o, e, m, proc, withNormals);
  if (std::fabs(z2 - z1) > 1e-6f) {
    THidFaces hid(o, e);
    out.Quad({P1.x, P1.y, z1}, {P2.x, P2.y, z1}, {P2.x, P2.y, z2}, {P1.x, P1.y, z2}, 1, 1, 1, 1, nullptr);
    return;
  }
  THidEdges hid(o, e);
  const TVec3 pts[2] = {{P1.x, P1.y, z1}, {P2.x, P2.y, z1}};
  out.Chain(2, pts, false);
}

void Line3Polygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  TFaceOut out(o, e, m, proc, withNormals);
  THidEdges hid(o, e);
  const TVec3 pts[2] = {e.lin.pt1, e.lin.pt2};
  out.Chain(2, pts, false);
}

void AuxLinePolygons(TDrawOpts&, TEntRec&, const TMat4&, TPolygonProc, uint8_t) {}

void ArcPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  const TEntArcPart& a = e.arc;
  TMat4 frame;
  MatrixSetTrans(frame, a.Center.x, a.Center.y, a.base);
  // A circle ignores the stored angles and spans exactly one turn from 0, which lets Arc3DPolygons
  // recognise it as closed.
  const bool full = e.kind == VXEntCrc;
  CurvePolygons(o, e, frame, CircleDivision(o), a.Radius, full ? 0.0f : a.Startang,
                full ? kTwoPi : a.Endang, a.base, a.hite, ExpandSwitches().circlesAsFaces != 0, m, proc,
                withNormals);
}

void EllipsePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  const TEntEllipsePart& el = e.ell;
  if (el.rads.x <= 0) return;
  TMat4 scale, turn, move, t1, frame;
  // The ellipse is a circle of radius rads.x squeezed along y: radii 4 and 2 give the factor 0.5,
  // and the circle point (0,4) becomes (0,2). The scale must come before the turn, or the squeeze
  // would miss the ellipse's own axis. ang1 and ang2 are therefore angles on the unsqueezed
  // circle.
  MatrixSetScale(scale, 1, el.rads.y / el.rads.x, 1);
  MatrixSetRotate(turn, 2, el.ang3);
  MatrixSetTrans(move, el.cent.x, el.cent.y, el.base);
  MatrixMultiply(scale, turn, t1);
  MatrixMultiply(t1, move, frame);
  CurvePolygons(o, e, frame, kEllipseDivision, el.rads.x, el.ang1, el.ang2, el.base, el.hite,
                ExpandSwitches().ellipsesAsFaces != 0, m, proc, withNormals);
}

void Arc3DPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  const TEntSolidPart& s = e.sol;
  const TMat4 M = SolidMatrix(e, m);
  // The nesting count must be restored, so put no return between here and the decrement at the
  // end.
  ++o.matNesting;
  const int N = DivisionOf(o, s.division);
  if (N >= 1 && s.rad > 0) {
    const float t = kTwoPi / float(N), a0 = s.bang, a1 = s.eang;
    const bool full = std::fabs((a1 - a0) - kTwoPi) <= 1e-6f;
    TVec3 pts[kPolyMaxPoints];
    int n = 0;
    pts[n++] = {s.rad * std::cos(a0), s.rad * std::sin(a0), 0};
    const float c = std::cos(t), sn = std::sin(t);
    float ang = a0;
    // The 1e-5 margin keeps rounding in the summed angle from adding a point almost on the end.
    // With 36 divisions a full turn gives 36 points, 0 to 350 degrees; a quarter turn gives 0 to
    // 80 and then its exact end, ten in all.
    while (n < kPolyMaxPoints && ang + t < a1 - 1e-5f) {
      pts[n] = RotXY(pts[n - 1], c, sn);
      ++n;
      ang += t;
    }
    // A full turn closes on its first point; the end point is not repeated.
    if (!full && n < kPolyMaxPoints) pts[n++] = {s.rad * std::cos(a1), s.rad * std::sin(a1), 0};
    TFaceOut out(o, e, M, proc, withNormals);
    // A filled partial arc is bounded by its chord, since no centre point is added.
    if (s.clos) {
      THidFaces hid(o, e);
      uint8_t fl[kPolyMaxPoints];
      std::memset(fl, 1, sizeof fl);
      out.EmitN(n, pts, fl, TVec3{0, 0, 1});
    } else {
      THidEdges hid(o, e);
      out.Chain(n, pts, full);
    }
  }
  --o.matNesting;
}

void RohPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  const TEntRohbauPart& r = e.roh;
  const TVec3 &S = r.rbFront1, &P2 = r.rbFront2, &P3 = r.rbBack1, &R = r.rbBack2;
  // Both heights count from the z of the first front corner; VerticalQuad drops the z of the
  // corners it is given.
  const float z0 = S.z + r.base, z1 = S.z + r.hite;
  TFaceOut out(o, e, m, proc, withNormals);
  THidFaces hid(o, e);
  auto face = [&](const TVec3& U, const TVec3& V) { VerticalQuad(out, U, V, z0, z1); };
  auto mid = [](const TVec3& a, const TVec3& b) { return TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; };
  const float swing = ExpandSwitches().swingAngle;
  switch (r.rbart) {
    case 1:
    case 2: {
      // D is turned in place, with the side S-P3 as reference. Kind 1 gets one panel from S over
      // the front length, kind 2 two half-length panels from S and P2.
      TVec3 D = Sub(P2, S);
      RotateDirBySide(D, Sub(P3, S), -swing);
      face(S, P2);
      face(S, P3);
      face(P2, R);
      if (r.rbart == 1) {
        face(S, Add(S, D));
      } else {
        face(S, Add(S, Scale(D, 0.5f)));
        TVec3 E = Sub(S, P2);
        RotateDirBySide(E, Sub(P3, P2), -swing);
        face(P2, Add(P2, Scale(E, 0.5f)));
      }
      break;
    }
    case 3:
      face(S, P3);
      face(P2, R);
      face(mid(S, P3), mid(P2, R));
      face(P2, R);
      break;
    case 4: {
      // S-P2 and its parallel at the width, on the side of P3.
      const TVec3 d = Sub(P2, S);
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len <= 0) break;
      // With S (0,0), P2 (4,0), depth 0.5 and P3 (0,-3), n starts as (0,0.5); its product with
      // toP3 is -1.5, so it flips to (0,-0.5). The flip also makes the sign of the depth
      // irrelevant.
      TVec3 n{-d.y / len * r.rbDepth, d.x / len * r.rbDepth, 0};
      const TVec3 toP3 = Sub(P3, S);
      if (n.x * toP3.x + n.y * toP3.y < 0) n = Neg(n);
      const TVec3 S2 = Add(S, n), P22 = Add(P2, n);
      face(S, P2);
      face(S2, P22);
      face(S, S2);
      face(P2, P22);
      break;
    }
    case 5:
      face(S, P3);
      face(P2, R);
      face(S, R);
      break;
    case 6: {
      TVec3 X;
      // Both diagonals are split at their crossing X, so the four inner faces meet there instead
      // of passing through each other. If no crossing is found, the middle of S-R stands in.
      if (!LinesIntersect(S, R, P2, X, P3)) X = mid(S, R);
      face(S, P3);
      face(P2, R);
      face(S, X);
      face(P2, X);
      face(X, R);
      face(X, P3);
      break;
    }
    case 7: {
      // Each corner moves by one pixelX along its diagonal, and the four faces then run round the
      // slightly smaller outline. With a step of 0.1, S (0,0) and R (3,4) give X1 = (0.06,0.08).
      const float tol = o.pixelX;
      auto toward = [&](const TVec3& a, const TVec3& b) {
        const TVec3 d = Sub(b, a);
        const float l = std::sqrt(d.x * d.x + d.y * d.y);
        return l > 0 ? Add(a, Scale(d, tol / l)) : a;
      };
      const TVec3 X1 = toward(S, R), X2 = toward(R, S), Y1 = toward(P2, P3), Y2 = toward(P3, P2);
      face(X1, Y1);
      face(Y1, X2);
      face(X2, Y2);
      face(Y2, X1);
      break;
    }
    default:
      break;
  }
}

void SimplePolygonsInstall() {
  // Circle and arc share one generator, which tells them apart by e.kind.
  const struct {
    int16_t kind;
    TKindPolygons gen;
  } table[] = {{VXEntLin, LinePolygons},       {VXEntLn3, Line3Polygons}, {VXEntAuxLine, AuxLinePolygons},
               {VXEntCrc, ArcPolygons},        {VXEntArc, ArcPolygons},   {VXEntEll, EllipsePolygons},
               {VXEntAr3, Arc3DPolygons},      {VXEntRoh, RohPolygons}};
  for (const auto& t : table) ExpandSetKindRoutines(t.kind, TKindRoutines{nullptr, nullptr, t.gen});
}
