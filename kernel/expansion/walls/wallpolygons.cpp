// The faces of a wall in 3D (wallpolygons.h).
#include "kernel/expansion/walls/wallpolygons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faceout.h"
#include "kernel/expansion/walls/wallsymbols.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wacotracer.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/wallroof.h"

namespace {

constexpr float kUnit = 1.0f;       // stretches not longer than a unit make no face
constexpr int kChainGuard = 65536;  // a damaged part chain that loops ends here
constexpr int kArcSteps = 36;       // chords of an arc wall per full turn

bool ReadPart(const TEntRec& wall, const TLglAddr& at, TEntRec& part) {
  if (IsNil(at)) return false;
  return wall.file ? EntGetAt(part, at, wall.file) : EntGetCur(part, at);
}

// A cut in a side face: along from..to, open between z0 and z1.
struct TGap {
  float from, to, z0, z1;
};

// A recess or a through opening with what it shows.
struct THole {
  float from, to, z0, z1;
  float x0, x1;   // across: the whole wall for a through opening, else the recess
  bool through;
  int side;       // 0 left, 1 right (the recess's side)
};

struct TWallShape {
  TWaCo W;
  TWaCoBox box;
  std::vector<TEntRec> roofs;
  std::vector<THole> holes;
  std::vector<TGap> abutted[2];  // stretches of a side where another wall abuts
  bool endOpen[2] = {true, true};
  std::vector<std::pair<float, float>> endStrips[2];  // across ranges of partly covered ends
  float step = 0;  // along length of one chord of an arc wall (0 straight)
};

float SideX(const TWaCoBox& b, int side) { return side == 0 ? b.XLeft : b.XRight; }
float SideFrom(const TWaCoBox& b, int side) { return side == 0 ? b.BackLeft : b.BackRight; }
float SideTo(const TWaCoBox& b, int side) { return side == 0 ? b.FrontLeft : b.FrontRight; }

// The top of the wall over a wall-local point: its Hite, brought down onto
// the roof planes over it, never below its Base.
float TopAt(const TWallShape& s, float x, float y) {
  float z = s.W.Hite;
  for (const TEntRec& r : s.roofs) {
    float h = 0;
    if (y >= r.roof.Bound.Back - 1e-3f && y <= r.roof.Bound.Front + 1e-3f &&
        WallRoofHeightAt(r, TVec3{x, y, 0}, s.W.Base, h))
      z = std::min(z, s.W.Base + h);
  }
  return std::max(z, s.W.Base);
}

// Positions where a face over from..to must be split: the ends of roof
// connections, and the chords of an arc wall.
void Breaks(const TWallShape& s, float from, float to, std::vector<float>& out) {
  out.clear();
  out.push_back(from);
  for (const TEntRec& r : s.roofs)
    for (float y : {r.roof.Bound.Back, r.roof.Bound.Front})
      if (y > from + 1e-3f && y < to - 1e-3f) out.push_back(y);
  if (s.step > 0) {
    const float k0 = std::ceil(from / s.step + 1e-4f);
    for (float k = k0; k * s.step < to - 1e-3f && out.size() < 100000; k += 1) out.push_back(k * s.step);
  }
  out.push_back(to);
  std::sort(out.begin(), out.end());
}

bool Through(const TEntRec& o, const TEntRec& wall) {
  const int16_t k = o.wopen.Kind;
  if (k >= 1 && k <= 3) return true;
  return std::fabs(o.wopen.Depth - wall.wall.Bound.Width) < kUnit;
}

void CollectParts(const TEntRec& wall, TWallShape& s) {
  TEntRec part;
  TLglAddr at = wall.wall.firstChild;
  for (int n = 0; n < kChainGuard && ReadPart(wall, at, part); ++n) {
    at = part.next;
    if (part.kind == VXEntWallRoof) {
      s.roofs.push_back(part);
    } else if (part.kind == VXEntWallJunc) {
      const TWaCo& J = part.junc.Bound;
      WaCoBoxJuncCut(s.box, part);
      const int16_t k = part.junc.Kind;
      if (k == 4) {
        s.abutted[J.Hinge & 1].push_back(TGap{std::min(J.Back, J.Front), std::max(J.Back, J.Front), s.W.Base,
                                              s.W.Hite + 1e6f});
        continue;
      }
      const int end = (J.Hinge & kHingeFront) ? 1 : 0;
      s.endOpen[end] = false;
      if (k == 2 && std::fabs(std::fabs(J.Front - J.Back) - s.W.Width) > kUnit) {
        // A tee covering part of the end: the strips beside the other wall.
        TVec3 a, b, la, lb;
        WaCo2Wrld(J, TVec3{J.Axis, J.Back, s.W.Base}, a);
        WaCo2Wrld(J, TVec3{J.Axis, J.Front, s.W.Base}, b);
        Wrld2WaCo(s.W, a, la);
        Wrld2WaCo(s.W, b, lb);
        const float lo = std::min(la.x, lb.x), hi = std::max(la.x, lb.x);
        if (lo - s.box.XLeft > kUnit) s.endStrips[end].push_back({s.box.XLeft, lo});
        if (s.box.XRight - hi > kUnit) s.endStrips[end].push_back({hi, s.box.XRight});
      }
    } else if (part.kind == VXEntWallOpen) {
      const TWaCo& B = part.wopen.Bound;
      THole h{};
      h.from = std::min(B.Back, B.Front);
      h.to = std::max(B.Back, B.Front);
      h.z0 = std::max(std::min(B.Base, B.Hite), s.W.Base);
      h.z1 = std::max(B.Base, B.Hite);
      if (h.to - h.from <= kUnit || h.z1 - h.z0 <= kUnit) continue;
      h.through = Through(part, wall);
      h.side = (B.Hinge & 1) ? 1 : 0;
      h.x0 = s.box.XLeft, h.x1 = s.box.XRight;
      if (!h.through) {
        const int16_t k = part.wopen.Kind;
        if (k < 4 || k > 6) continue;
        const float d = std::clamp(part.wopen.Depth, 0.0f, s.box.XRight - s.box.XLeft);
        if (h.side == 1) h.x0 = s.box.XRight - d;
        else h.x1 = s.box.XLeft + d;
      }
      s.holes.push_back(h);
    }
  }
}

// Which side of the box the flag of a side names: false when the options
// leave that side out.
bool SideWanted(const TDrawOpts& o, const TWaCo& W, int side) {
  const bool hingeRight = (W.Hinge & 1) != 0;
  // Left lies on the non-positive side unless the hinge is on the right.
  const bool negative = (side == 0) != hingeRight;
  return !(o.wallFaces & (negative ? kWallFacesNoNegative : kWallFacesNoPositive));
}

class TWallFaces {
 public:
  TWallFaces(TDrawOpts& o, const TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t wn, TWallShape& s)
      : out_(o, e, m, proc, wn), s_(s), allEdges_((o.wallFaces & kWallFacesAllEdges) != 0) {}

  // A face of wall-local points; flags mark its visible edges.
  void Face(int n, const TVec3* local, const uint8_t* flags) {
    TVec3 w[4];
    for (int i = 0; i < n; ++i) WaCo2Wrld(s_.W, local[i], w[i]);
    TVec3 nrm{0, 0, 0};
    PolygonNormalRaw(w, n, nrm);
    const float l = Len(nrm);
    if (!(l > 1e-6f)) return;  // nothing left of it
    const uint8_t all[4] = {1, 1, 1, 1};
    out_.EmitN(n, w, allEdges_ ? all : flags, Scale(nrm, 1.0f / l));
  }

  // The side face over y0..y1 between z0 and z1 (z1 below the top: the
  // top there); splits follow the roofs and the chords of arcs.
  void SideStrip(int side, float y0, float y1, float z0, float z1, uint8_t lowEdge, uint8_t highEdge,
                 uint8_t startEdge, uint8_t endEdge) {
    if (y1 - y0 <= kUnit) return;
    const float x = SideX(s_.box, side);
    std::vector<float> b;
    Breaks(s_, y0, y1, b);
    for (size_t i = 0; i + 1 < b.size(); ++i) {
      const float a = b[i], c = b[i + 1];
      if (c - a <= 1e-3f) continue;
      const float ta = std::min(z1, TopAt(s_, x, a)), tc = std::min(z1, TopAt(s_, x, c));
      if (ta - z0 <= 1e-3f && tc - z0 <= 1e-3f) continue;
      const uint8_t first = i == 0 ? startEdge : 0, last = i + 2 == b.size() ? endEdge : 0;
      const TVec3 p0{x, a, z0}, p1{x, c, z0}, p2{x, c, std::max(tc, z0)}, p3{x, a, std::max(ta, z0)};
      if (side == 1) {
        const TVec3 p[4] = {p0, p1, p2, p3};
        const uint8_t f[4] = {lowEdge, last, highEdge, first};
        Face(4, p, f);
      } else {
        const TVec3 p[4] = {p0, p3, p2, p1};
        const uint8_t f[4] = {first, highEdge, last, lowEdge};
        Face(4, p, f);
      }
    }
  }

  // A side face with its openings and abutting walls left open.
  void Side(int side) {
    float from = SideFrom(s_.box, side), to = SideTo(s_.box, side);
    if (from > to) std::swap(from, to);
    std::vector<TGap> gaps = s_.abutted[side];
    for (const THole& h : s_.holes)
      if (h.through || h.side == side) gaps.push_back(TGap{h.from, h.to, h.z0, h.z1});
    std::sort(gaps.begin(), gaps.end(), [](const TGap& a, const TGap& b) { return a.from < b.from; });
    const float base = s_.W.Base, top = 1e30f;
    float cur = from;
    for (const TGap& g : gaps) {
      const float g0 = std::clamp(g.from, cur, to), g1 = std::clamp(g.to, cur, to);
      if (g1 - g0 <= 1e-3f) continue;
      // The edges at an opening are its reveals'.
      SideStrip(side, cur, g0, base, top, 1, 1, cur == from ? 1 : 0, 0);
      SideStrip(side, g0, g1, base, g.z0, 1, 1, 0, 0);
      SideStrip(side, g0, g1, g.z1, top, 1, 1, 0, 0);
      cur = g1;
    }
    SideStrip(side, cur, to, base, top, 1, 1, cur == from ? 1 : 0, 1);
  }

  // The top (or the bottom) between the two sides, in parts along the
  // common parameter of both side ranges.
  void Cap(bool top) {
    const TWaCoBox& b = s_.box;
    const float lenL = b.FrontLeft - b.BackLeft, lenR = b.FrontRight - b.BackRight;
    if (!(std::fabs(lenL) > 1e-3f || std::fabs(lenR) > 1e-3f) || b.XRight - b.XLeft <= 1e-3f) return;
    std::vector<float> ts{0.0f, 1.0f}, bl, br;
    Breaks(s_, b.BackLeft, b.FrontLeft, bl);
    Breaks(s_, b.BackRight, b.FrontRight, br);
    for (float y : bl)
      if (std::fabs(lenL) > 1e-3f) ts.push_back((y - b.BackLeft) / lenL);
    for (float y : br)
      if (std::fabs(lenR) > 1e-3f) ts.push_back((y - b.BackRight) / lenR);
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end(), [](float a, float c) { return c - a < 1e-5f; }), ts.end());
    auto at = [&](float t, int side) {
      const float x = SideX(b, side), y = side == 0 ? b.BackLeft + t * lenL : b.BackRight + t * lenR;
      return TVec3{x, y, top ? TopAt(s_, x, y) : s_.W.Base};
    };
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
      const float t0 = std::clamp(ts[i], 0.0f, 1.0f), t1 = std::clamp(ts[i + 1], 0.0f, 1.0f);
      if (t1 - t0 < 1e-5f) continue;
      const uint8_t first = i == 0 ? 1 : 0, last = i + 2 == ts.size() ? 1 : 0;
      const TVec3 l0 = at(t0, 0), r0 = at(t0, 1), r1 = at(t1, 1), l1 = at(t1, 0);
      if (top) {
        const TVec3 p[4] = {l0, r0, r1, l1};
        const uint8_t f[4] = {first, 1, last, 1};
        Face(4, p, f);
      } else {
        const TVec3 p[4] = {l0, l1, r1, r0};
        const uint8_t f[4] = {1, last, 1, first};
        Face(4, p, f);
      }
    }
  }

  // An end face across x0..x1 at the end's cut line.
  void End(int end, float x0, float x1) {
    const TWaCoBox& b = s_.box;
    const float yl = end == 0 ? b.BackLeft : b.FrontLeft, yr = end == 0 ? b.BackRight : b.FrontRight;
    const float w = b.XRight - b.XLeft;
    auto yAt = [&](float x) { return w > 1e-6f ? yl + (yr - yl) * (x - b.XLeft) / w : yl; };
    const float base = s_.W.Base;
    const TVec3 a{x0, yAt(x0), base}, c{x1, yAt(x1), base};
    const TVec3 at{x0, a.y, TopAt(s_, x0, a.y)}, ct{x1, c.y, TopAt(s_, x1, c.y)};
    const uint8_t f[4] = {1, 1, 1, 1};
    if (end == 0) {
      const TVec3 p[4] = {a, c, ct, at};
      Face(4, p, f);
    } else {
      const TVec3 p[4] = {a, at, ct, c};
      Face(4, p, f);
    }
  }

  // The reveals of an opening, turned into the opening, and a recess's back.
  void Reveals(const THole& h) {
    const float x0 = h.x0, x1 = h.x1;
    const uint8_t all[4] = {1, 1, 1, 1};
    // The jambs: at from facing along +y, at to facing -y.
    for (int j = 0; j < 2; ++j) {
      const float y = j == 0 ? h.from : h.to;
      const float z1 = std::min(h.z1, std::min(TopAt(s_, x0, y), TopAt(s_, x1, y)));
      if (z1 - h.z0 <= 1e-3f) continue;
      const TVec3 a{x0, y, h.z0}, b{x1, y, h.z0}, c{x1, y, z1}, d{x0, y, z1};
      if (j == 0) {
        const TVec3 p[4] = {a, d, c, b};
        Face(4, p, all);
      } else {
        const TVec3 p[4] = {a, b, c, d};
        Face(4, p, all);
      }
    }
    std::vector<float> br;
    Breaks(s_, h.from, h.to, br);
    for (size_t i = 0; i + 1 < br.size(); ++i) {
      const float a = br[i], c = br[i + 1];
      const uint8_t first = i == 0 ? 1 : 0, last = i + 2 == br.size() ? 1 : 0;
      // The sill, facing up, when the opening starts above the base.
      if (h.z0 - s_.W.Base > 1e-3f) {
        const TVec3 p[4] = {{x0, a, h.z0}, {x1, a, h.z0}, {x1, c, h.z0}, {x0, c, h.z0}};
        const uint8_t f[4] = {first, 1, last, 1};
        Face(4, p, f);
      }
      // The head, facing down, when the wall goes on above it.
      if (std::min(TopAt(s_, x0, a), TopAt(s_, x1, a)) - h.z1 > 1e-3f) {
        const TVec3 p[4] = {{x0, a, h.z1}, {x0, c, h.z1}, {x1, c, h.z1}, {x1, a, h.z1}};
        const uint8_t f[4] = {1, last, 1, first};
        Face(4, p, f);
      }
      if (!h.through) {
        // The recess's back, facing the side it opens to.
        const float x = h.side == 1 ? x0 : x1;
        const float za = std::min(h.z1, TopAt(s_, x, a)), zc = std::min(h.z1, TopAt(s_, x, c));
        const TVec3 q0{x, a, h.z0}, q1{x, c, h.z0}, q2{x, c, zc}, q3{x, a, za};
        if (h.side == 1) {
          const TVec3 p[4] = {q0, q1, q2, q3};
          const uint8_t f[4] = {1, last, 1, first};
          Face(4, p, f);
        } else {
          const TVec3 p[4] = {q0, q3, q2, q1};
          const uint8_t f[4] = {first, 1, last, 1};
          Face(4, p, f);
        }
      }
    }
  }

 private:
  TFaceOut out_;
  TWallShape& s_;
  bool allEdges_;
};

}  // namespace

void WallPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  if (e.kind != VXEntWall) return;
  TWallShape s;
  s.W = e.wall.Bound;
  if (!(s.W.Hite - s.W.Base > 1e-3f) || !(s.W.Width > 1e-3f)) return;
  WaCoCutBox(s.W, s.box, 0, 0);
  if (s.W.IsArc && std::fabs(s.W.Axis) > 1e-3f)
    s.step = std::fabs(s.W.Axis) * 2 * std::numbers::pi_v<float> / kArcSteps;
  CollectParts(e, s);
  if (o.wallFaces & kWallFacesWhole) s.holes.clear();
  if (o.wallFaces & kWallFacesFlatTop) s.roofs.clear();
  THidFaces hid(o, e);
  TWallFaces f(o, e, m, proc, withNormals, s);
  for (int side = 0; side < 2; ++side)
    if (SideWanted(o, s.W, side)) f.Side(side);
  if (!(o.wallFaces & kWallFacesNoTop)) f.Cap(true);
  if (!(o.wallFaces & kWallFacesNoBottom)) f.Cap(false);
  for (int end = 0; end < 2; ++end) {
    if (s.endOpen[end]) f.End(end, s.box.XLeft, s.box.XRight);
    for (const auto& strip : s.endStrips[end]) f.End(end, strip.first, strip.second);
  }
  for (const THole& h : s.holes) f.Reveals(h);
}

int WallAxisOutline(const TEntRec& wall, float from, float to, TVec3* out, int cap) {
  if (wall.kind != VXEntWall || !(to - from > 1e-3f) || cap < 4) return 0;
  TWallShape s;
  s.W = wall.wall.Bound;
  CollectParts(wall, s);
  std::vector<float> b;
  Breaks(s, from, to, b);
  b.erase(std::unique(b.begin(), b.end(), [](float a, float c) { return c - a < 1e-3f; }), b.end());
  if (b.size() < 2 || int(b.size()) * 2 > cap) b = {from, to};
  const float x = s.W.Axis;
  int n = 0;
  WaCo2Wrld(s.W, TVec3{x, from, s.W.Base}, out[n++]);
  WaCo2Wrld(s.W, TVec3{x, to, s.W.Base}, out[n++]);
  for (size_t i = b.size(); i-- > 0;) WaCo2Wrld(s.W, TVec3{x, b[i], TopAt(s, x, b[i])}, out[n++]);
  return n;
}

namespace {

struct TToLayer {
  const TEntRec* wall;
  TLglAddr layer;
  int32_t added;
  bool failed;
};

void AddPolygon(TDrawOpts& o, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  auto& t = *static_cast<TToLayer*>(o.sink);
  if (t.failed || o.breakResult != 0) return;
  TVec3 pts[kPolyMaxPoints];
  const int n = std::clamp<int>(face.ply.npnts, 0, kPolyMaxPoints);
  for (int i = 0; i < n; ++i) MatrixTransform(face.ply.poly[i], m, pts[i]);
  if (!WallPolygonAdd(*t.wall, pts, n, t.layer)) {
    t.failed = true;
    o.breakResult = 1;
    return;
  }
  ++t.added;
}

}  // namespace

bool WallPolygonAdd(const TEntRec& w, const TVec3* pts, int n, const TLglAddr& layer) {
  if (n < 3 || n > kPolyMaxPoints) return false;
  TEntRec p{};
  p.kind = VXEntPly;
  p.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) {
    p.ply.poly[i] = pts[i];
    p.ply.isln[i] = 1;
  }
  SetNil(p.ply.firstHole), SetNil(p.ply.lastHole);
  const TLineAttr pen{w.color, w.linetype, w.width, w.attr, w.factor, w.ovrshut};
  if (!EntAdd(p, pen, layer)) return false;
  if (!IsNil(w.firstAtr) && AtrCopyList(w.file, w.firstAtr, p.file, p.firstAtr, p.lastAtr)) EntUpdate(p);
  return true;
}

bool WallToPolygons(TDrawOpts& o, const TEntRec& wall, bool withSymbols, const TLglAddr& polyLayer,
                    const TLglAddr& symbolLayer, int32_t* added) {
  if (added) *added = 0;
  if (wall.kind != VXEntWall) return false;
  if (withSymbols) {
    TEntRec part;
    TLglAddr at = wall.wall.firstChild;
    for (int n = 0; n < kChainGuard && ReadPart(wall, at, part); ++n) {
      at = part.next;
      TEntRec inst;
      if (part.kind != VXEntWallOpen || !WallPartSymbol(part, inst)) continue;
      inst.factor = 1.0f;
      const TLineAttr pen{inst.color, inst.linetype, inst.width, inst.attr, inst.factor, inst.ovrshut};
      if (!EntAdd(inst, pen, symbolLayer)) break;
    }
  }
  TToLayer t{&wall, polyLayer, 0, false};
  void* const sink = o.sink;
  const int16_t brk = o.breakResult;
  o.sink = &t;
  o.breakResult = 0;
  TEntRec w = wall;
  TMat4 unit;
  MatrixUnit(unit);
  WallPolygons(o, w, unit, AddPolygon, 0);
  o.sink = sink;
  o.breakResult = brk;
  if (added) *added = t.added;
  return true;
}

bool WallToPolygons(const TEntRec& wall, bool withSymbols, const TLglAddr& polyLayer, const TLglAddr& symbolLayer,
                    int32_t* added) {
  TDrawOpts o{};
  return WallToPolygons(o, wall, withSymbols, polyLayer, symbolLayer, added);
}
