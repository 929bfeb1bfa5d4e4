// Face helpers shared by the generators: face records, facing tests,
// determinants and raw polygon normals.

#include <cmath>
#include <cstring>

#include "kernel/expansion/faces/faceout.h"

// The zeroing comes first, so every field not set below is 0; done after the pen copy it would
// wipe the pen and the nil addresses.
void FaceInit(TEntRec& f, const TEntRec& src) {
  std::memset(&f, 0, sizeof f);
  ExpCopyPen(src, f);
  f.kind = VXEntPly;
  f.layer = src.layer;
  f.file = src.file;
  SetNil(f.own);
  SetNil(f.next);
  SetNil(f.prev);
  SetNil(f.firstAtr);
  SetNil(f.lastAtr);
  SetNil(f.ply.firstHole);
  SetNil(f.ply.lastHole);
  f.user0 = 1;
  f.user1 = 0;
}

// Expands along the first row in double precision; cols[c] lists the three columns left when
// column c is struck out, and the signs run + - + -.
float Det4x4(const TMat4& mat) {
  const float* a = mat.m;
  auto d3 = [&](int r0, int r1, int r2, int c0, int c1, int c2) {
    auto e = [&](int r, int c) { return double(a[r * 4 + c]); };
    return e(r0, c0) * (e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1)) -
           e(r0, c1) * (e(r1, c0) * e(r2, c2) - e(r1, c2) * e(r2, c0)) +
           e(r0, c2) * (e(r1, c0) * e(r2, c1) - e(r1, c1) * e(r2, c0));
  };
  double det = 0;
  const int cols[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  for (int c = 0; c < 4; ++c) {
    double minor = d3(1, 2, 3, cols[c][0], cols[c][1], cols[c][2]);
    det += ((c & 1) ? -1.0 : 1.0) * a[c] * minor;
  }
  return float(det);
}

namespace {
TVec3 Project(const TVec3& p, const TMat4& m) {
  TVec3 q;
  float w;
  MatrixTransform4(p, 1.0f, m, q, w);
  // A w near zero would blow the point up, so such a point keeps its undivided coordinates.
  if (std::fabs(w) > 1e-4f && w != 1.0f) q = Scale(q, 1.0f / w);
  return q;
}
}  // namespace

int16_t FaceFacing(const TVec3& a, const TVec3& b, const TVec3& c, const TMat4& m, bool negate) {
  const TVec3 pa = Project(a, m), pb = Project(b, m), pc = Project(c, m);
  const TVec3 n = Cross(Sub(pb, pa), Sub(pc, pa));
  const float len = Len(n);
  // Coinciding or collinear projected points give 0, which FaceFront counts as front, so such a
  // face is kept.
  if (len < 1e-12f) return 0;
  float cz = n.z / len;
  if (negate) cz = -cz;
  if (std::fabs(cz) < 1e-4f) return 0;
  const int16_t mag = std::fabs(cz) > 0.4f ? 2 : 1;
  return cz > 0 ? mag : int16_t(-mag);
}

bool FaceFront(const TVec3& a, const TVec3& b, const TVec3& c, const TMat4& m, bool negate) {
  return FaceFacing(a, b, c, m, negate) >= 0;
}

void PolygonNormalRaw(const TVec3* pts, int count, TVec3& n) {
  n = TVec3{0, 0, 0};
  // A unit square gives 1 + 1 = 2 along its axis, twice its area; fewer than three points leave
  // the zero vector.
  for (int k = 1; k + 1 < count; ++k) n = Add(n, Cross(Sub(pts[k], pts[0]), Sub(pts[k + 1], pts[k])));
}
