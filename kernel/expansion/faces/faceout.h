#pragma once
// Internal: the face and normals records of one generator run and the calls
// that hand them to the polygon procedure.

#include <cmath>
#include <cstring>

#include "kernel/expansion/expport.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

constexpr int kRimMax = 36;  // stored rim points
constexpr int kRingMax = 37; // ring buffers (36 steps)

struct TFaceOut {
  TDrawOpts& o;
  TPolygonProc proc;
  TMat4 M;
  uint8_t withNormals;
  TEntRec F;
  TEntRec N;

  TFaceOut(TDrawOpts& opts, const TEntRec& src, const TMat4& m, TPolygonProc p, uint8_t wn)
      : o(opts), proc(p), M(m), withNormals(wn) {
    FaceInit(F, src);
    std::memset(&N, 0, sizeof N);
    N.kind = VXEntPly;
    SetNil(N.own);
    SetNil(N.ply.firstHole);
    SetNil(N.ply.lastHole);
  }

  // One face of n points with edge flags; normals per vertex (or nullptr
  // for a face handed over without normals).
  void Emit(int n, const TVec3* pts, const uint8_t* flags, const TVec3* normals) {
    if (n > kPolyMaxPoints) n = kPolyMaxPoints;
    F.ply.npnts = int16_t(n);
    for (int i = 0; i < n; ++i) {
      F.ply.poly[i] = pts[i];
      F.ply.isln[i] = flags[i];
    }
    uint8_t wn = 0;
    if (withNormals && normals) {
      wn = 1;
      N.ply.npnts = int16_t(n);
      for (int i = 0; i < n; ++i) N.ply.poly[i] = normals[i];
    }
    proc(o, F, N, wn, M);
  }
  // An edge chain of n points (at most 36), every edge visible, handed over
  // without normals. Its record counts edges: a closed loop has as many as
  // points, an open chain one fewer.
  void Chain(int n, const TVec3* pts, bool closed) {
    if (n > kPolyMaxPoints) n = kPolyMaxPoints;
    if (n < 1) return;
    F.user0 = 0;
    F.user1 = closed ? 0 : 1;
    for (int i = 0; i < n; ++i) {
      F.ply.poly[i] = pts[i];
      F.ply.isln[i] = 1;
    }
    F.ply.npnts = int16_t(closed ? n : n - 1);
    proc(o, F, N, 0, M);
  }
  void EmitN(int n, const TVec3* pts, const uint8_t* flags, const TVec3& normal) {
    if (!withNormals) return Emit(n, pts, flags, nullptr);
    TVec3 ns[kPolyMaxPoints];
    for (int i = 0; i < n && i < kPolyMaxPoints; ++i) ns[i] = normal;
    Emit(n, pts, flags, ns);
  }
  void Tri(const TVec3& a, const TVec3& b, const TVec3& c, uint8_t f0, uint8_t f1, uint8_t f2,
           const TVec3* normals) {
    const TVec3 p[3] = {a, b, c};
    const uint8_t f[3] = {f0, f1, f2};
    Emit(3, p, f, normals);
  }
  void Quad(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d, uint8_t f0, uint8_t f1,
            uint8_t f2, uint8_t f3, const TVec3* normals) {
    const TVec3 p[4] = {a, b, c, d};
    const uint8_t f[4] = {f0, f1, f2, f3};
    Emit(4, p, f, normals);
  }
};

// Opens and closes the hidden-line face group of one entity.
struct THidFaces {
  bool on;
  THidFaces(const TDrawOpts& o, const TEntRec& e) : on(o.hiddenLine != 0) {
    if (on) ExpandPort().HidBeginFaces(e);
  }
  void Reset() {
    if (on) ExpandPort().HidResetFaces();
  }
  ~THidFaces() {
    if (on) ExpandPort().HidEndFaces();
  }
};

inline TVec3 V3(float x, float y, float z) { return TVec3{x, y, z}; }
inline TVec3 Add(const TVec3& a, const TVec3& b) { return TVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline TVec3 Sub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline TVec3 Neg(const TVec3& a) { return TVec3{-a.x, -a.y, -a.z}; }
inline TVec3 Scale(const TVec3& a, float f) { return TVec3{a.x * f, a.y * f, a.z * f}; }
inline float Dot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Len(const TVec3& a) { return std::sqrt(Dot(a, a)); }
inline TVec3 Cross(const TVec3& a, const TVec3& b) {
  return TVec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// (p2 - p1) x (p3 - p2).
inline TVec3 Cross3(const TVec3& p1, const TVec3& p2, const TVec3& p3) { return Cross(Sub(p2, p1), Sub(p3, p2)); }
// Rotation of the plan part by the step whose cosine and sine are given.
inline TVec3 RotXY(const TVec3& p, float c, float s) {
  return TVec3{p.x * c - p.y * s, p.y * c + p.x * s, p.z};
}

// Rim buffer: at most 36 points; the closing point is stored as the last.
struct TRim {
  TVec3 p[kRimMax];
  uint8_t flag[kRimMax];  // 1: the side face that ends here was dropped
  int n = 0;
  int total = 0;  // rim points met, stored or not
  void Add(const TVec3& q, uint8_t f) {
    ++total;
    if (n < kRimMax) {
      p[n] = q;
      flag[n] = f;
      ++n;
    }
  }
  void AddClosing(const TVec3& q, uint8_t f) {
    if (n < kRimMax) {
      Add(q, f);
    } else {
      ++total;
      p[kRimMax - 1] = q;
      flag[kRimMax - 1] = f;
    }
  }
  // 1-based rim point k (clamped).
  const TVec3& At(int k) const { return p[k < 1 ? 0 : (k > n ? n - 1 : k - 1)]; }
};

// Another step fits before the closing one: the angle is below end - step.
// A step that would leave less than a thousandth of a step for the closing
// face is not taken, so a full turn accumulated in 4-byte reals never ends
// with a face of no width.
inline bool StepFits(float ang, float end, float step) { return ang < end - step - 1e-3f * step; }

// The segment count of a kind: the options' fixed division when switched on.
inline int DivisionOf(const TDrawOpts& o, int own) { return o.useFixedDiv ? o.fixedDiv : own; }

// M := modmat x caller's matrix.
inline TMat4 SolidMatrix(const TEntRec& e, const TMat4& m) {
  TMat4 out;
  MatrixMultiply(e.sol.modmat, m, out);
  return out;
}
