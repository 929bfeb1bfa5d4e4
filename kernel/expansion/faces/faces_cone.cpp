// Faces of cones and cylinders: the cone generator, and the cull and
// silhouette variants of cones and cylinders used by the shaded renderer.

#include <cmath>

#include "kernel/expansion/faces/faceout.h"

namespace {

bool Partial(const TEntSolidPart& s, float tol) { return std::fabs(s.eang - s.bang - kTwoPiF) > tol; }

TVec3 RimAt(float r, float a) { return TVec3{r * std::cos(a), r * std::sin(a), 0}; }

// Normals of a cone's side triangle.
void ConeNormals(const TVec3& P, const TVec3& Q, const TVec3& cent, TVec3 n[3]) {
  // Rim tangent times the slant to the apex: P = (r, 0, 0) and cent = (0, 0, h) give (r*h, 0,
  // r*r), outward and upward. The results are not unit length; the apex takes the axis direction.
  n[0] = Cross(TVec3{-P.y, P.x, 0}, Sub(cent, P));
  n[1] = Cross(TVec3{-Q.y, Q.x, 0}, Sub(cent, Q));
  n[2] = cent;
}

// The cone's base cap; with cull, only when it faces the viewer, and its edge
// k visible when the side face above it was dropped.
void ConeCap(TFaceOut& out, const TRim& rim, bool cull, bool neg) {
  const int n = rim.n;
  if (n < 1) return;
  if (cull && !FaceFront(rim.At(1), rim.At(n / 3), rim.At(2 * n / 3), out.M, neg)) return;
  uint8_t fl[kRimMax];
  // rim.flag[k + 1] was stored with the end point of the side face over edge k, hence the shift by
  // one; the last edge has no such entry and is drawn.
  for (int k = 0; k < n; ++k) fl[k] = cull ? (k + 1 < n ? rim.flag[k + 1] : 1) : 0;
  out.EmitN(n, rim.p, fl, TVec3{0, 0, -1});
}

void ConeCut(TFaceOut& out, const TRim& rim, const TVec3& cent) {
  const TVec3 a = rim.p[0], b = rim.p[rim.n - 1];
  const TVec3 nn = Cross(Sub(cent, a), Sub(b, a));
  const TVec3 q[3] = {a, b, cent};
  const uint8_t f[3] = {1, 1, 1};
  out.EmitN(3, q, f, nn);
}

enum class TConeMode { Base, Cull, Silhouette };

// Walks the rim once from bang to eang, sending side triangles and collecting the rim points; the
// cap and the cut face are built from that rim, so they must come after the walk. The mode decides
// which triangles are sent and which edges show.
void ConeFaces(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals,
               TConeMode mode) {
  const TEntSolidPart& s = e.sol;
  const int div = DivisionOf(o, s.division);
  if (div <= 0) return;
  THidFaces hid(o, e);
  TFaceOut out(o, e, SolidMatrix(e, m), proc, withNormals);
  // The facing tests list their corners so that the cross product points into the cone, so a
  // positive determinant needs the sign turned; a mirroring matrix has already turned it.
  const bool neg = mode != TConeMode::Base && Det4x4(s.modmat) > 0;
  const float st = kTwoPiF / float(div);
  const float c = std::cos(st), sn = std::sin(st);
  const TVec3& cent = s.cent;
  const bool partialSil = Partial(s, 1e-4f);

  if (mode == TConeMode::Silhouette) {
    // A marker square at the apex, under the unit matrix.
    TVec3 a;
    float w;
    MatrixTransform4(cent, 1.0f, out.M, a, w);
    if (std::fabs(w) > 1e-4f) a = Scale(a, 1.0f / w);
    // In view kind 3 the marker's size follows the depth of the apex: at half the view distance ef
    // is 0.5. h is half the side of the square.
    const float ef = (o.viewKind == 3 && o.viewDistance != 0) ? a.z / o.viewDistance : 1.0f;
    const float sc = MatrixScaleFactor(m, true);
    const float h = sc != 0 ? o.markerSize * ef / sc : o.markerSize * ef;
    const TVec3 q[4] = {{a.x - h, a.y - h, a.z}, {a.x + h, a.y - h, a.z}, {a.x + h, a.y + h, a.z},
                        {a.x - h, a.y + h, a.z}};
    const uint8_t f[4] = {1, 1, 1, 1};
    const TMat4 keep = out.M;
    // The corners are already transformed, hence the unit matrix; out.M must be put back because
    // the side faces and facing tests below use it.
    MatrixUnit(out.M);
    out.Emit(4, q, f, nullptr);
    out.M = keep;
  }

  TRim rim;
  TVec3 P = RimAt(s.rad, s.bang);
  rim.Add(P, 1);
  float ang = s.bang;
  bool first = true;
  // Silhouette tracking.
  int16_t f0 = FaceFacing(cent, P, RimAt(s.rad, s.bang - st), out.M, neg);
  float angA = s.bang, angB = s.bang;
  bool change = false;
  // Compares each side face with the one before: angA becomes the start angle of a face that turns
  // to the front, angB that of one that stops facing it. A later change overwrites an earlier one.
  auto track = [&](int16_t f, float a) {
    if (f0 <= 0 && f >= 1) {
      angA = a;
      change = true;
    } else if (f0 >= 1 && f <= 0) {
      angB = a;
      change = true;
    }
    f0 = f;
  };

  for (int guard = 0; guard < 100000; ++guard) {
    const bool closing = !StepFits(ang, s.eang, st);
    // The closing point is computed from eang itself, so errors gathered by the repeated rotation
    // do not shift the end of the rim.
    const TVec3 Q = closing ? RimAt(s.rad, s.eang) : RotXY(P, c, sn);
    const bool nextInLoop = !closing && StepFits(ang + st, s.eang, st);
    TVec3 nn[3];
    ConeNormals(P, Q, cent, nn);
    bool emit = true;
    uint8_t fl[3] = {1, 1, 1};
    switch (mode) {
      case TConeMode::Base:
        // The edges run P-Q, Q-cent, cent-P. A middle triangle hides cent-P because the triangle
        // before it already draws that line as its Q-cent.
        if (!closing && !first) fl[2] = 0;
        break;
      case TConeMode::Cull: {
        emit = FaceFront(cent, Q, P, out.M, neg);
        if (!closing) {
          if (first || nextInLoop) {
            const TVec3 Q2 = nextInLoop ? RotXY(Q, c, sn) : RimAt(s.rad, s.eang);
            // Looks one face ahead: the line shared with the next face is drawn only where that
            // face is turned away, which is on the outline.
            fl[1] = FaceFront(cent, Q2, Q, out.M, neg) ? 0 : 1;
          } else {
            fl[1] = 0;
          }
        }
        break;
      }
      case TConeMode::Silhouette: {
        const int16_t f = FaceFacing(cent, Q, P, out.M, neg);
        track(f, ang);
        // An open cone keeps its rear faces, as its inside can be seen; a closed one drops them
        // but keeps edge-on faces.
        if (s.clos) emit = f >= 0;
        fl[1] = (closing && partialSil) ? 1 : 0;
        fl[2] = (first && partialSil) ? 1 : 0;
        break;
      }
    }
    if (emit) out.Tri(P, Q, cent, fl[0], fl[1], fl[2], nn);
    const uint8_t dropped = emit ? 0 : 1;
    if (closing) {
      rim.AddClosing(Q, dropped);
      break;
    }
    rim.Add(Q, dropped);
    P = Q;
    ang += st;
    first = false;
  }

  if (s.clos) {
    ConeCap(out, rim, mode != TConeMode::Base, neg);
    if (Partial(s, 1e-6f)) ConeCut(out, rim, cent);
  }
  if (mode == TConeMode::Silhouette && change) {
    const uint8_t f[3] = {0, 0, 1};
    // Each triangle lies on the front-facing side of its change, forward from angA and backward
    // from angB, and shows only its line between apex and rim.
    const TVec3 qa[3] = {RimAt(s.rad, angA), RimAt(s.rad, angA + st), cent};
    out.Emit(3, qa, f, nullptr);
    const TVec3 qb[3] = {RimAt(s.rad, angB), RimAt(s.rad, angB - st), cent};
    out.Emit(3, qb, f, nullptr);
  }
}

}  // namespace

void ConePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  ConeFaces(o, e, m, proc, withNormals, TConeMode::Base);
}
void ConeCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  ConeFaces(o, e, m, proc, withNormals, TConeMode::Cull);
}
void ConeSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                            uint8_t withNormals) {
  ConeFaces(o, e, m, proc, withNormals, TConeMode::Silhouette);
}

// ---- Cylinders -------------------------------------------------------------------------

namespace {

enum class TCylMode { Base, Cull, Silhouette };

void CylFaces(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals,
              TCylMode mode) {
  const TEntSolidPart& s = e.sol;
  const int div = DivisionOf(o, s.division);
  if (div <= 0) return;
  THidFaces hid(o, e);
  TFaceOut out(o, e, SolidMatrix(e, m), proc, withNormals);
  // Raised after the early return and lowered at the very end; a return added in between would
  // leave the nesting count too high.
  ++o.matNesting;
  const bool neg = mode != TCylMode::Base && Det4x4(s.modmat) > 0;
  const float st = kTwoPiF / float(div);
  const float c = std::cos(st), sn = std::sin(st);
  const TVec3 up{0, 0, s.len};
  // Base tests ang + st against this limit; the other modes test ang alone, so theirs has a step
  // taken off. With 4 divisions over 0 to 360 degrees the closing wall starts at 270 in every
  // mode: 270 + 90 is not below 360, and 270 is not below 269.1 or 261.
  const float loopEnd = mode == TCylMode::Base ? s.eang - 1e-5f
                        : mode == TCylMode::Cull ? s.eang - 1.01f * st
                                                 : s.eang - 1.1f * st;
  auto front = [&](const TVec3& P, const TVec3& Q) {
    // The facing tests take the face's corners in inward order; the
    // orientation sign of the solid turns them outward.
    return FaceFacing(Q, P, Add(P, up), out.M, neg);
  };
  auto normals = [&](const TVec3& P, const TVec3& Q, TVec3 n[4]) {
    // Wall normals are radial and horizontal, so each top corner repeats the normal of the bottom
    // corner under it.
    n[0] = TVec3{P.x, P.y, 0};
    n[1] = TVec3{Q.x, Q.y, 0};
    n[2] = n[1];
    n[3] = n[0];
  };
  const bool partial = Partial(s, mode == TCylMode::Silhouette ? 0.001f : 1e-6f);

  TRim rim;
  TVec3 P = RimAt(s.rad, s.bang);
  rim.Add(P, 1);
  float ang = s.bang;
  bool first = true, prevEmitted = false;
  int16_t f0 = front(RimAt(s.rad, s.bang - st), P);
  float angA = s.bang, angB = s.bang;
  for (int guard = 0; guard < 100000; ++guard) {
    const bool closing = mode == TCylMode::Base ? !(ang + st < loopEnd) : !(ang < loopEnd);
    const TVec3 Q = closing ? RimAt(s.rad, s.eang) : RotXY(P, c, sn);
    if (closing) {
      const bool room = mode == TCylMode::Silhouette ? rim.total < kRimMax : rim.total <= kRimMax;
      if (mode != TCylMode::Base && !room) break;
    }
    TVec3 nn[4];
    normals(P, Q, nn);
    bool emit = true;
    // The edges are bottom, upright at Q, top, upright at P. In Base each wall draws its upright
    // at P, and only the closing wall adds the one at Q.
    uint8_t fl[4] = {1, 0, 1, 1};
    const TVec3 Pt = Add(P, up), Qt = Add(Q, up);
    switch (mode) {
      case TCylMode::Base:
        if (closing) fl[1] = 1;
        break;
      case TCylMode::Cull: {
        emit = front(P, Q) >= 0;
        if (closing) {
          fl[1] = 1;
        } else {
          const bool nextInLoop = ang + st < loopEnd;
          const TVec3 Q2 = nextInLoop ? RotXY(Q, c, sn) : RimAt(s.rad, s.eang);
          const bool nextFront = front(Q, Q2) >= 0;
          if (first)
            fl[1] = nextFront ? 0 : 1;
          else if (nextInLoop)
            fl[1] = (prevEmitted && nextFront) ? 0 : 1;
          else
            fl[1] = 0;
        }
        break;
      }
      case TCylMode::Silhouette: {
        const int16_t f = front(P, Q);
        if (f0 <= 0 && f >= 1)
          angA = ang;
        else if (f0 >= 1 && f <= 0)
          angB = ang;
        f0 = f;
        emit = !(s.clos && f < 0);
        // On a closed cylinder the caps draw the bottom and top edges, so the walls leave them
        // out.
        fl[0] = fl[2] = s.clos ? 0 : 1;
        fl[1] = (closing && partial) ? 1 : 0;
        fl[3] = (first && partial) ? 1 : 0;
        break;
      }
    }
    if (emit) out.Quad(P, Q, Qt, Pt, fl[0], fl[1], fl[2], fl[3], nn);
    prevEmitted = emit;
    if (closing) {
      rim.AddClosing(Q, emit ? 0 : 1);
      break;
    }
    rim.Add(Q, emit ? 0 : 1);
    P = Q;
    ang += st;
    first = false;
  }

  const bool caps = mode == TCylMode::Base ? s.clos != 0 : (mode == TCylMode::Cull || s.clos);
  if (caps && rim.n > 0) {
    TVec3 top[kRimMax];
    for (int k = 0; k < rim.n; ++k) top[k] = Add(rim.p[k], up);
    uint8_t fl[kRimMax];
    const uint8_t capFlag = mode == TCylMode::Base ? 0 : 1;
    for (int k = 0; k < rim.n; ++k) fl[k] = capFlag;
    // The facing tests read points 0 to 2, so a rim with fewer points must skip them.
    const bool few = rim.n < 3;
    if (mode != TCylMode::Cull || few || FaceFront(rim.p[0], rim.p[1], rim.p[2], out.M, neg))
      out.EmitN(rim.n, rim.p, fl, TVec3{0, 0, -s.len});
    // The top corners are taken in reverse so that this triple also runs inward and the same neg
    // applies.
    if (mode != TCylMode::Cull || few || FaceFront(top[2], top[1], top[0], out.M, neg))
      out.EmitN(rim.n, top, fl, TVec3{0, 0, s.len});
    if (partial) {
      const TVec3 a = rim.p[0], b = rim.p[rim.n - 1];
      const TVec3 q[4] = {a, b, Add(b, up), Add(a, up)};
      const uint8_t f[4] = {1, 1, 1, 1};
      out.EmitN(4, q, f, Cross3(q[0], q[1], q[2]));
    }
  }
  if (mode == TCylMode::Silhouette) {
    // Two silhouette triangles, only their first (vertical) edge visible.
    // Without a seen change the silhouette angles stay at the start angle.
    const uint8_t f[3] = {1, 0, 0};
    auto Bp = [&](float a) { return RimAt(s.rad, a); };
    const float A = angA, B = angB;
    // The third corner is the centre of the wall quad beside the change, so the triangle lies
    // within that wall.
    const TVec3 t1[3] = {Bp(A), Add(Bp(A), up), Scale(Add(Bp(A), Add(Bp(A + st), up)), 0.5f)};
    out.Emit(3, t1, f, nullptr);
    const TVec3 t2[3] = {Bp(B), Add(Bp(B), up), Scale(Add(Bp(B), Add(Bp(B - st), up)), 0.5f)};
    out.Emit(3, t2, f, nullptr);
  }
  --o.matNesting;
}

}  // namespace

void CylinderPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  CylFaces(o, e, m, proc, withNormals, TCylMode::Base);
}
void CylinderCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  CylFaces(o, e, m, proc, withNormals, TCylMode::Cull);
}
void CylinderSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                                uint8_t withNormals) {
  CylFaces(o, e, m, proc, withNormals, TCylMode::Silhouette);
}
