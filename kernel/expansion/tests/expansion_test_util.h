/*
 * Records what the expansion procedures emit and builds the entity records fed to them. A test
 * clears the collector, runs an expansion with one of the sinks as its callback, and then reads
 * the results in the order they arrived. The sinks share one static collector, so results pile up
 * across expansions until Clear is called. The record builders start from zeroed memory, and a
 * test then sets just the fields its case needs.
 */
#pragma once
// Test helpers: collectors for the expansion procedures and builders of
// entity records.

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

struct TSeg {
  TVec3 a, b;
  int16_t value;
  TMat4 m;
};
struct TMark {
  TVec3 p;
  int16_t marker;
  TMat4 m;
};
// The face is kept as it was handed over, with its matrix beside it. Its corners are not yet
// transformed, so a test that needs final positions must apply m itself.
struct TFaceRec {
  TEntRec face;
  TEntRec normals;
  uint8_t withNormals;
  TMat4 m;
};

struct TCollect {
  std::vector<TSeg> segs;
  std::vector<TMark> marks;
  std::vector<TVec3> points;
  std::vector<TFaceRec> faces;
  void Clear() {
    segs.clear();
    marks.clear();
    points.clear();
    faces.clear();
  }
};
inline TCollect& Got() {
  static TCollect c;
  return c;
}

inline void LineSink(TDrawOpts&, const TVec3& a, const TVec3& b, int16_t v, const TLineAttr&, const TMat4& m) {
  Got().segs.push_back({a, b, v, m});
}
inline void MarkSink(TDrawOpts&, const TVec3& p, int16_t k, int16_t, const TLineAttr&, const TMat4& m) {
  Got().marks.push_back({p, k, m});
}
// Unlike the other sinks, this one applies the matrix first, so the stored points can be compared
// directly.
inline void PointSink(TDrawOpts&, const TVec3& p, const TMat4& m, int16_t) {
  TVec3 q;
  MatrixTransform(p, m, q);
  Got().points.push_back(q);
}
inline void FaceSink(TDrawOpts&, const TEntRec& f, const TEntRec& n, uint8_t wn, const TMat4& m) {
  Got().faces.push_back({f, n, wn, m});
}

inline TEntRec Ent(int16_t kind) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = kind;
  e.color = 3;
  // The links are set to nil explicitly, so a record never relies on zero bytes meaning "no
  // address".
  SetNil(e.own);
  SetNil(e.next);
  SetNil(e.prev);
  SetNil(e.firstAtr);
  SetNil(e.lastAtr);
  return e;
}
inline TEntRec Solid(int16_t kind) {
  TEntRec e = Ent(kind);
  // The zeroed matrix would send every point to the origin, so a solid needs the unit matrix
  // before it can be expanded.
  MatrixUnit(e.sol.modmat);
  return e;
}
inline TMat4 Unit() {
  TMat4 m;
  MatrixUnit(m);
  return m;
}
inline TDrawOpts Opts() {
  TDrawOpts o;
  DrawOptsDefaults(o);
  return o;
}
inline bool Near(const TVec3& a, const TVec3& b, float tol = 1e-4f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}
inline int VisibleEdges(const TEntRec& f) {
  int n = 0;
  for (int i = 0; i < f.ply.npnts; ++i) n += f.ply.isln[i] ? 1 : 0;
  return n;
}
// Every edge is marked visible, and npnts becomes the number of points given. The list must fit
// the record's corner array.
inline TEntRec Poly(int16_t kind, std::initializer_list<TVec3> pts) {
  TEntRec e = Ent(kind);
  SetNil(e.ply.firstHole);
  SetNil(e.ply.lastHole);
  int i = 0;
  for (const TVec3& p : pts) {
    e.ply.poly[i] = p;
    e.ply.isln[i] = 1;
    ++i;
  }
  e.ply.npnts = int16_t(i);
  return e;
}
