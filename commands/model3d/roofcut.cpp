// Cutting entities to a roof. A 3D line is kept whole, dropped, clipped at
// the chosen face's plane or shortened to its nearest roof crossing; a
// polygon or slab is clipped at the chosen face's plane when its crossings
// with that plane all lie inside the face, else its outline is rebuilt from
// the kept pieces of its edges and the common chords it shares with each
// roof face. Work lists are bounded (36 segments, 500 crossings per list):
// past a bound the cut answers "no work storage" and keeps no copy.
#include "commands/model3d/roofcut.h"
#include "commands/model3d/setfaces.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "kernel/base/infoprompt.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/faces/planecut.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/wallparts.h"

namespace {

float Tol() {
  const float t = std::sqrt(ViewScaleSquared());
  return t > 1 ? 1 : t;
}
bool IsFace(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }
int Corners(const TEntRec& e) { return e.ply.npnts < 0 ? 0 : e.ply.npnts > 36 ? 36 : e.ply.npnts; }
float Dist2(const TVec3& a, const TVec3& b) {
  const double x = double(a.x) - b.x, y = double(a.y) - b.y, z = double(a.z) - b.z;
  return float(x * x + y * y + z * z);
}
float Len2(const TVec3& a) { return Dist2(a, TVec3{0, 0, 0}); }
TVec3 Sub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
TVec3 Plus(const TVec3& a, const TVec3& b) { return TVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

template <class F>
void ForEachFace(int16_t set, F f) {
  ForSetFaces(set, false, f);
}

bool FaceHolds(const TEntRec& face, const float plane[4], const TVec3& x) {
  return PolygonContainsPoint(face, x, true, DominantAxis(plane)) >= 0;
}

// Some face of the set is met strictly inside the segment a-b.
bool LineCrossesFaces(const TVec3& a, const TVec3& b, int16_t set) {
  bool hit = false;
  ForEachFace(set, [&](const TEntRec& g) {
    TVec3 x;
    if (LineHitsPolygon(g, a, b, 0, x) && PointInsideSegment(a, b, x)) hit = true;
    return !hit;
  });
  return hit;
}

void Exchange(TEntRec& line) {
  const TVec3 t = line.lin.pt1;
  line.lin.pt1 = line.lin.pt2;
  line.lin.pt2 = t;
}

// 0 keep the line whole, 1 drop it, 2 cut it; the kept end is the first
// one afterwards (an exchange is written back).
int RoofLineClassify(const float plane[4], TEntRec& line, const TVec3& p, int16_t set) {
  const TVec3 a = line.lin.pt1, b = line.lin.pt2;
  const int s1 = PointPlaneSide(a, plane), s2 = PointPlaneSide(b, plane), sp = PointPlaneSide(p, plane);
  TVec3 f1, f2;
  PointProjectToPlane(a, plane, f1);
  PointProjectToPlane(b, plane, f2);
  const float d1 = Dist2(a, f1), d2 = Dist2(b, f2);
  const bool c1 = PointCoveredByFaces(a, set), c2 = PointCoveredByFaces(b, set);
  int answer = 0;
  bool exchange = false;
  if (c1 && c2) {
    answer = 1;
  } else if (!c1 && !c2) {
    if (LineCrossesFaces(a, b, set)) {
      answer = 2;
      exchange = Dist2(b, p) < Dist2(a, p);
    }
  } else if (c2) {
    answer = 2;
    if (sp * s1 <= 0 && s1 != 0) answer = d2 > d1 ? 2 : 1;
  } else if (sp * s2 <= 0 && s2 != 0) {
    answer = 1;
    if (d1 > d2) exchange = true, answer = 2;
  } else {
    exchange = true, answer = 2;
  }
  if (exchange) {
    Exchange(line);
    EntUpdate(line);
  }
  return answer;
}

// The second end moves to the roof crossing nearest the first end.
int16_t RoofLineCut(int16_t set, TEntRec& line) {
  const TVec3 a = line.lin.pt1, b = line.lin.pt2;
  const float t = Tol();
  bool found = false;
  TVec3 best{};
  ForEachFace(set, [&](const TEntRec& g) {
    TVec3 x;
    if (LineHitsPolygon(g, a, b, 0, x) && (PointInsideSegment(a, b, x) || PointsNear(x, a, t)) &&
        (!found || Dist2(x, a) < Dist2(best, a)))
      best = x, found = true;
    return true;
  });
  if (!found) return kRoofCutNoCopy;
  line.lin.pt2 = best;
  if (PointsNear(line.lin.pt1, line.lin.pt2, t)) line.lin.pt1 = line.lin.pt2;
  EntUpdate(line);
  return kRoofCutDone;
}

// No crossing of e with the face's plane lies outside the face.
bool CrossingsInsideFace(const TEntRec& face, const float plane[4], const TEntRec& e) {
  const float t = Tol();
  auto edgeOk = [&](const TVec3& a, const TVec3& b) {
    TVec3 x;
    if (!LinePlaneIntersectChecked(a, b, plane, x)) return true;
    if (ClassifyPointOnSegment3D(a, b, x, t) < 0) return true;
    return FaceHolds(face, plane, x);
  };
  if (e.kind == VXEntLn3) return edgeOk(e.lin.pt1, e.lin.pt2);
  if (!IsFace(e)) return false;
  const int n = Corners(e);
  for (int i = 0; i < n; ++i)
    if (!edgeOk(e.ply.poly[i], e.ply.poly[(i + 1) % n])) return false;
  return true;
}

// The copy keeps its part on p's side of the plane.
void ClipToFacePlane(const float facePlane[4], const TVec3& p, TEntRec& copy) {
  float plane[4] = {facePlane[0], facePlane[1], facePlane[2], facePlane[3]};
  if (PointPlaneSide(p, plane) == -1)
    for (float& v : plane) v = -v;
  TEntRec r = copy;
  if (copy.kind == VXEntLn3) {
    const int16_t c = Line3ClipByPlane(plane, copy, r);
    if (c == -1 || c == -2) {
      EntRemove(copy, false);
    } else if (c == 0) {
      copy.lin.pt1 = r.lin.pt1, copy.lin.pt2 = r.lin.pt2;
      EntUpdate(copy);
    }
    return;
  }
  const int16_t c = PolygonClipByPlane(plane, copy, r);
  if (c == -1) {
    EntRemove(copy, false);
  } else if (c == 0 && r.ply.npnts >= 3) {
    const TVec3 thickness = Sub(copy.ply.thick, copy.ply.poly[0]);
    const int n = Corners(r);
    copy.ply.npnts = int16_t(n);
    for (int i = 0; i < n; ++i) copy.ply.poly[i] = r.ply.poly[i], copy.ply.isln[i] = 1;
    if (copy.kind == VXEntSlb) copy.ply.thick = Plus(copy.ply.poly[0], thickness);
    EntUpdate(copy);
  }
}

struct TSegment {
  TVec3 a, b;
};
struct TCutWork {
  std::vector<TSegment> segments;
  std::vector<TVec3> onCopy, onFace;
  bool overflow = false;
  void Add(const TVec3& a, const TVec3& b) {
    if (int(segments.size()) >= kRoofCutMaxSegments) overflow = true;
    else segments.push_back({a, b});
  }
};

// The crossings of the face's outline with the plane: an edge whose ends lie
// on both sides, or one end on the plane and the other on the positive side.
bool Crossings(const TEntRec& face, const float plane[4], std::vector<TVec3>& out) {
  out.clear();
  const int n = Corners(face);
  for (int i = 0; i < n; ++i) {
    const TVec3 &a = face.ply.poly[i], &b = face.ply.poly[(i + 1) % n];
    const int sb = PointPlaneSide(a, plane), sd = PointPlaneSide(b, plane);
    if (!(sb * sd < 0 || sb + sd == 1)) continue;
    TVec3 x;
    LinePlaneIntersectView(a, b, plane, x);
    if (int(out.size()) >= kRoofCutMaxCrossings) return false;
    out.push_back(x);
  }
  return true;
}

// The chord of the crossings: from the one farthest from the origin to the
// one farthest from that.
TSegment Chord(const std::vector<TVec3>& c) {
  size_t o = 0;
  for (size_t i = 1; i < c.size(); ++i)
    if (Len2(c[i]) > Len2(c[o])) o = i;
  size_t f = o;
  for (size_t i = 0; i < c.size(); ++i)
    if (Dist2(c[i], c[o]) > Dist2(c[f], c[o])) f = i;
  return {c[o], c[f]};
}

void ChordOverlap(TSegment A, TSegment B, TCutWork& w) {
  TVec3 s = A.a;
  for (const TVec3& x : {A.b, B.a, B.b})
    if (Len2(x) > Len2(s)) s = x;
  auto turn = [&](TSegment& c) {
    if (Dist2(c.b, s) < Dist2(c.a, s)) std::swap(c.a, c.b);
  };
  turn(A);
  turn(B);
  const TVec3 start = Dist2(A.a, s) > Dist2(B.a, s) ? A.a : B.a;
  const TVec3 end = Dist2(A.b, s) <= Dist2(B.b, s) ? A.b : B.b;
  if (Dist2(end, s) > Dist2(start, s)) w.Add(start, end);
}

// The segments chained into one closed outline of at most 36 points,
// written into the copy; false when they do not close or need more.
bool SegmentsToLoop(const TCutWork& w, TEntRec& copy, const TVec3& thickness) {
  const float t = Tol();
  const std::vector<TSegment>& s = w.segments;
  std::vector<TVec3> pts{s[0].a, s[0].b};
  int stored = 2;
  bool closed = false;
  for (size_t round = 0; round <= s.size() && !closed; ++round) {
    const TVec3 last = pts.back(), before = pts[pts.size() - 2];
    bool found = false;
    TVec3 next{};
    for (const TSegment& g : s) {
      if (PointsNear(g.a, last, t) && !PointsNear(g.b, before, t)) next = g.b, found = true;
      else if (PointsNear(g.b, last, t) && !PointsNear(g.a, before, t)) next = g.a, found = true;
      if (found) break;
    }
    if (!found) break;
    if (PointsNear(next, pts[0], t)) closed = true;
    else if (stored < kRoofCutMaxCrossings) pts.push_back(next), ++stored;
    else break;
  }
  const int n = int(pts.size());
  if (!closed || n < 2 || n > 36) return false;
  TEntRec e;
  if (!EntGet(e, copy.own)) return false;
  DrawEnt(e, 0, 0);
  e.ply.npnts = int16_t(n);
  for (int i = 0; i < 36; ++i) {
    e.ply.poly[i] = i < n ? pts[size_t(i)] : TVec3{0, 0, 0};
    e.ply.isln[i] = i < n ? 1 : 0;
  }
  if (e.kind == VXEntSlb) e.ply.thick = Plus(e.ply.poly[0], thickness);
  if (!EntUpdate(e)) return false;
  copy = e;
  return true;
}

int16_t RoofCutPolygon(const float plane[4], TEntRec& copy, const TVec3& p, int16_t set, const TVec3& thickness,
                       TCutWork& w) {
  // The kept pieces of the edges, each as a temporary 3D line.
  const int n = Corners(copy);
  for (int i = 0; i < n && !w.overflow; ++i) {
    TEntRec l;
    EntInit(l, VXEntLn3);
    l.lin.pt1 = copy.ply.poly[i];
    l.lin.pt2 = copy.ply.poly[(i + 1) % n];
    if (!EntAdd(l, Dwg()->pen, copy.layer)) continue;
    const int answer = RoofLineClassify(plane, l, p, set);
    if (answer == 2) RoofLineCut(set, l);
    if (answer != 1) w.Add(l.lin.pt1, l.lin.pt2);
    TEntRec again;
    if (EntGet(again, l.own)) EntDelete(again);
  }
  // The common chords of the copy and each roof face.
  float copyPlane[4];
  PolygonPlaneFit(copy, copyPlane);
  bool bounded = true;
  ForEachFace(set, [&](const TEntRec& g) {
    float gPlane[4];
    PolygonPlaneFit(g, gPlane);
    if (!Crossings(g, copyPlane, w.onFace) || !Crossings(copy, gPlane, w.onCopy)) {
      bounded = false;
      return false;
    }
    const size_t a = w.onFace.size(), b = w.onCopy.size();
    if (a > 0 && b > 0 && a % 2 == 0 && b % 2 == 0) ChordOverlap(Chord(w.onFace), Chord(w.onCopy), w);
    return !w.overflow;
  });
  if (!bounded || w.overflow) return kRoofCutNoStorage;
  if (w.segments.size() <= 2) return kRoofCutNoEntity;
  return SegmentsToLoop(w, copy, thickness) ? kRoofCutDone : kRoofCutFailed;
}

void DeleteCopy(TEntRec& copy) {
  TEntRec again;
  if (!IsNil(copy.own) && EntGet(again, copy.own)) {
    DrawEnt(again, 0, 0);
    EntDelete(again);
  }
}

}  // namespace

bool PointCoveredByFaces(const TVec3& p, int16_t set) {
  const float t = Tol();
  int count = 0;
  const TVec3 up{p.x, p.y, p.z + 1000};
  ForEachFace(set, [&](const TEntRec& g) {
    TVec3 x;
    if (LineHitsPolygon(g, p, up, 0, x) && x.z >= p.z - t) ++count;
    return true;
  });
  return count % 2 == 1;
}

int16_t RoofCutEntity(const TEntRec& e, const TVec3& p, const TEntRec& face, int16_t set, TEntRec& out) {
  TEntRec f;
  if (!EntGet(f, face.own) || !IsFace(f)) return kRoofCutFailed;
  float plane[4];
  PolygonPlaneFit(f, plane);
  TEntRec src;
  if (!EntGet(src, e.own)) return kRoofCutNoEntity;
  std::unique_ptr<TCutWork> w(new (std::nothrow) TCutWork);
  if (!w) return kRoofCutNoStorage;
  const bool simple = CrossingsInsideFace(f, plane, src);
  if (!EntCopy(src, out, 0)) {
    // Without its copy even the simple case has done nothing.
    ReportAddFailed();
    return kRoofCutNoCopy;
  }
  int16_t r = kRoofCutDone;
  if (simple) {
    ClipToFacePlane(plane, p, out);
  } else if (out.kind == VXEntLn3) {
    const int answer = RoofLineClassify(plane, out, p, set);
    if (answer == 1) {
      DeleteCopy(out);
      SetNil(out.own);
    } else if (answer == 2) {
      r = RoofLineCut(set, out);
    }
  } else if (IsFace(out)) {
    const TVec3 thickness = out.kind == VXEntSlb ? Sub(out.ply.thick, out.ply.poly[0]) : TVec3{0, 0, 0};
    r = RoofCutPolygon(plane, out, p, set, thickness, *w);
    if (r != kRoofCutDone) DeleteCopy(out);
  } else {
    r = kRoofCutFailed;
    DeleteCopy(out);
  }
  TEntRec now;
  if (!IsNil(out.own) && EntGet(now, out.own)) out = now;
  return r;
}
