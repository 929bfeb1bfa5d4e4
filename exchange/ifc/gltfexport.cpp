// The building model as a glTF 2.0 binary (see gltfexport.h): the elements'
// solids as flat-shaded triangles, one mesh and one node per element, packed
// into one buffer behind the JSON chunk.

#include "exchange/ifc/gltfexport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

#include "exchange/ifc/modelshapes.h"
#include "exchange/progress.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/areas/plinepoints.h"
#include "kernel/expansion/walls/wallsymbols.h"
#include "kernel/geometry/waco.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

// Metres per drawing unit. Shapes are scaled by it before they reach TMesh, whose area limits
// therefore apply to metres.
constexpr double kM = double(kMmPerUnit) / 1000.0;

struct TP2 {
  double x, y;
};
struct TP3 {
  double x, y, z;
};

// The text comes in the program's own code page: node names go through OemToUtf8 before they enter
// the JSON.
std::string MsgText(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}

// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise, 0 when
// the points lie on one line. For (0,0), (1,0), (0,1) it is 1.
double Cross(const TP2& o, const TP2& a, const TP2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Positive for a counter-clockwise loop, negative for a clockwise one, 0 for an empty one. The
// loop is closed by the modulo, so the first point must not be repeated for that.
double SignedArea(const std::vector<TP2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a / 2;
}

// True for a proper crossing alone. Segments that share an end or merely touch give a zero product
// and do not count, otherwise the edges meeting at a bridge's own two ends would block it.
bool SegmentsCross(const TP2& a, const TP2& b, const TP2& c, const TP2& d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// One loop of the holes joined into the outer loop by a bridge to the
// nearest outer point the bridge reaches without crossing an edge.
void Bridge(std::vector<TP2>& outer, std::vector<TP2> hole, const std::vector<std::vector<TP2>>& all) {
  // Opposite to the outer loop, so that the joined loop keeps the solid area on its left all the
  // way round, which the ear test relies on.
  if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());  // holes run clockwise
  // The hole is joined at its rightmost point. It must have at least one point, as hole[m] is read
  // unchecked.
  size_t m = 0;
  for (size_t i = 1; i < hole.size(); ++i)
    if (hole[i].x > hole[m].x) m = i;
  auto crossesAny = [&](const TP2& a, const TP2& b) {
    auto test = [&](const std::vector<TP2>& loop) {
      for (size_t i = 0; i < loop.size(); ++i)
        if (SegmentsCross(a, b, loop[i], loop[(i + 1) % loop.size()])) return true;
      return false;
    };
    if (test(outer)) return true;
    // The other holes count as well, even those not joined yet, so that a bridge does not cut
    // through one of them.
    for (const auto& h : all)
      if (test(h)) return true;
    return false;
  };
  size_t best = outer.size();
  double bestD = 0;
  for (size_t i = 0; i < outer.size(); ++i) {
    const double d = std::hypot(outer[i].x - hole[m].x, outer[i].y - hole[m].y);
    if ((best == outer.size() || d < bestD) && !crossesAny(hole[m], outer[i])) best = i, bestD = d;
  }
  // When no outer point can be reached the first one is taken, so the hole still enters the loop.
  if (best == outer.size()) best = 0;
  // Outer points up to best, the hole from m round to m again, then the outer loop from best on.
  // Both bridge ends thus appear twice: a square with a square hole gives 4 + 4 + 2 = 10 points.
  std::vector<TP2> merged(outer.begin(), outer.begin() + long(best) + 1);
  for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
  merged.insert(merged.end(), outer.begin() + long(best), outer.end());
  outer = merged;
}

// Triangles of a plan polygon (counter-clockwise, holes given apart) by ear
// clipping; index triples into the joined loop it gives back in `loop`.
std::vector<int> Triangulate(std::vector<TP2> outer, const std::vector<std::vector<TP2>>& holes,
                             std::vector<TP2>& loop) {
  if (SignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
  // Holes are joined one after another, so a later one may bridge to a point of an earlier one
  // that is already part of the loop.
  for (const auto& h : holes) Bridge(outer, h, holes);
  loop = outer;
  std::vector<int> idx(loop.size()), tris;
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
  // Strictly inside: a point on an edge of the ear does not block it.
  auto inside = [&](const TP2& p, const TP2& a, const TP2& b, const TP2& c) {
    return Cross(a, b, p) > 1e-12 && Cross(b, c, p) > 1e-12 && Cross(c, a, p) > 1e-12;
  };
  int guard = 0;
  // Each pass removes one point or empties the list, so the loop ends by itself. A simple loop of
  // n points gives n - 2 triangles, the 10 points of a square with a square hole 8.
  while (idx.size() > 3 && guard++ < 100000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size() && !clipped; ++i) {
      const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const TP2 &a = loop[ia], &b = loop[ib], &c = loop[ic];
      if (Cross(a, b, c) <= 1e-12) continue;  // reflex or flat
      bool empty = true;
      for (int j : idx) {
        const TP2& p = loop[j];
        // Compared by position, not by index: a bridge leaves two points in one place, and the
        // twin of a corner must not block the ear.
        if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y)) continue;
        if (inside(p, a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.insert(tris.end(), {ia, ib, ic});
      idx.erase(idx.begin() + long(i));
      clipped = true;
    }
    if (!clipped) {
      // Nothing left to clip (a self-touching remainder): a flat vertex goes, else a fan.
      bool dropped = false;
      for (size_t i = 0; i < idx.size() && !dropped; ++i) {
        const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
        if (std::fabs(Cross(loop[ia], loop[ib], loop[ic])) <= 1e-12) idx.erase(idx.begin() + long(i)), dropped = true;
      }
      if (dropped) continue;
      for (size_t i = 1; i + 1 < idx.size(); ++i) tris.insert(tris.end(), {idx[0], idx[i], idx[i + 1]});
      idx.clear();
    }
  }
  // The last three points still need a positive area. After the fan the list is empty and nothing
  // is added here.
  if (idx.size() == 3 && Cross(loop[idx[0]], loop[idx[1]], loop[idx[2]]) > 1e-12)
    tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
  return tris;
}

// The triangles of one element, in the file's axes (metres, Y up).
struct TMesh {
  // Three floats per corner and nine per triangle in both lists, in step. Corners are not shared
  // between triangles, which gives each triangle its own flat normal.
  std::vector<float> pos, nrm;
  // A frame of its own (rows of a 3 x 4 matrix, metres) the points are
  // given in; none for the drawing's axes.
  const double* frame = nullptr;
  // The matrix is borrowed: it must outlive the Tri and Prism calls made while frame is set. The
  // fourth number of each row is the shift.
  TP3 Placed(const TP3& a) const {
    if (!frame) return a;
    const double* m = frame;
    return {m[0] * a.x + m[1] * a.y + m[2] * a.z + m[3], m[4] * a.x + m[5] * a.y + m[6] * a.z + m[7],
            m[8] * a.x + m[9] * a.y + m[10] * a.z + m[11]};
  }
  // Corners are given counter-clockwise as seen from the side the face looks to. The change of
  // axes is a pure rotation, so that order survives: (0,0,0), (1,0,0), (0,1,0) become (0,0,0),
  // (1,0,0), (0,0,-1) with normal (0,1,0), which is up in the file.
  void Tri(const TP3& a0, const TP3& b0, const TP3& c0) {
    const TP3 a = Placed(a0), b = Placed(b0), c = Placed(c0);
    // Drawing (x, y, z) -> file (x, z, -y).
    const TP3 p[3] = {{a.x, a.z, -a.y}, {b.x, b.z, -b.y}, {c.x, c.z, -c.y}};
    const double ux = p[1].x - p[0].x, uy = p[1].y - p[0].y, uz = p[1].z - p[0].z;
    const double vx = p[2].x - p[0].x, vy = p[2].y - p[0].y, vz = p[2].z - p[0].z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written as a negation so that a NaN length is dropped too. PlaneTriangles counts on this.
    if (!(l > 1e-12)) return;  // no area, no triangle
    nx /= l, ny /= l, nz /= l;
    for (const TP3& q : p) {
      pos.insert(pos.end(), {float(q.x), float(q.y), float(q.z)});
      nrm.insert(nrm.end(), {float(nx), float(ny), float(nz)});
    }
  }
  // A prism over a plan polygon with holes (metres) from z0 to z1.
  void Prism(const std::vector<TP2>& outer, const std::vector<std::vector<TP2>>& holes, double z0, double z1) {
    std::vector<TP2> loop;
    const std::vector<int> t = Triangulate(outer, holes, loop);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const TP2 &a = loop[t[i]], &b = loop[t[i + 1]], &c = loop[t[i + 2]];
      Tri({a.x, a.y, z1}, {b.x, b.y, z1}, {c.x, c.y, z1});
      // The bottom uses the same triangles with two corners exchanged, so it looks down.
      Tri({a.x, a.y, z0}, {c.x, c.y, z0}, {b.x, b.y, z0});
    }
    // Walks the loops as given, not the joined one, whose bridge would otherwise get walls inside
    // the solid. Outer loops run counter-clockwise and holes clockwise, so both kinds of side look
    // away from the material.
    auto sides = [&](std::vector<TP2> l, bool ccw) {
      if ((SignedArea(l) > 0) != ccw) std::reverse(l.begin(), l.end());
      for (size_t i = 0; i < l.size(); ++i) {
        const TP2 &a = l[i], &b = l[(i + 1) % l.size()];
        Tri({a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1});
        Tri({a.x, a.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1});
      }
    };
    sides(outer, true);
    for (const auto& h : holes) sides(h, false);
  }
};

// Keeps the plan position alone. Heights are given to Prism apart.
std::vector<TP2> ToMetres(const std::vector<TVec3>& pts) {
  std::vector<TP2> out;
  for (const TVec3& p : pts) out.push_back({p.x * kM, p.y * kM});
  return out;
}

// The part of a plan polygon between two along-positions of a straight
// wall system (Sutherland and Hodgman against two half-planes).
std::vector<TVec3> ClipAlong(const std::vector<TVec3>& poly, const TWaCo& W, float from, float to) {
  TVec3 a, b;
  WaCoGetLine(W, a, b);
  const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
  if (len <= 0) return {};
  const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
  // Distance from the start of the wall line along its direction, counted from W.Back.
  auto along = [&](const TVec3& p) { return W.Back + (p.x - a.x) * dx + (p.y - a.y) * dy; };
  auto clip = [&](const std::vector<TVec3>& in, double limit, bool keepAbove) {
    std::vector<TVec3> out;
    for (size_t i = 0; i < in.size(); ++i) {
      const TVec3 &p = in[i], &q = in[(i + 1) % in.size()];
      const double sp = along(p) - limit, sq = along(q) - limit;
      const bool pin = keepAbove ? sp >= 0 : sp <= 0, qin = keepAbove ? sq >= 0 : sq <= 0;
      if (pin) out.push_back(p);
      if (pin != qin) {
        // The ends lie on different sides of the limit here, so the divisor is not zero. An edge
        // from 2 to 6 cut at 3 has sp = -1 and sq = 3, so t = 0.25 and the new point lies at 3.
        const double t = sp / (sp - sq);
        out.push_back({float(p.x + (q.x - p.x) * t), float(p.y + (q.y - p.y) * t), p.z});
      }
    }
    return out;
  };
  return clip(clip(poly, from, true), to, false);
}

// One element of the file. The colour is a pen number, turned into a material in Glb.
struct TNode {
  std::string name, layer;  // UTF-8
  int colour;
  TMesh mesh;
};

// State of one export. In counts, stairs are those left out and stairsOut those written; the nodes
// keep the order in which they were finished, which becomes their number in the file.
struct TRun {
  TIfcExportCounts counts;
  std::vector<TNode> nodes;
};

// The frame of a door or window: its face outline in the opening's plane
// swept across the wall's axis, a node of its own.
void AddFrame(TRun& run, const TEntRec& w, const TEntRec& o, const TLayerInfo& l) {
  TFramePlace fp;
  // Without a place there is no frame, but AddWall has counted the opening already and still cuts
  // it.
  if (!OpeningFramePlace(w, o, fp)) return;
  std::vector<TVec3> outer, inner;
  FrameOutline(o, fp.width, outer, inner);
  TCatalogueItem item;
  std::string name = MsgText(OpeningIsDoor(o) ? 9845 : 9844);
  Str255 nameField;
  GetMsgText16(6298, nameField, 255);
  // A catalogue text whose field label equals message 6298 replaces the general door or window
  // name. With several such fields the last one stands.
  if (OpeningCatalogueItem(o, item))
    for (const auto& [field, value] : item.texts)
      if (field == nameField.str()) name = value;
  TNode node{plat::OemToUtf8(name), plat::OemToUtf8(l.name), o.color, {}};
  // Frame x along, y up, z across; metres.
  const double frame[12] = {fp.along[0], 0, fp.across[0], fp.origin.x * kM,
                            fp.along[1], 0, fp.across[1], fp.origin.y * kM,
                            0, 1, 0, o.wopen.Bound.Base * kM};
  node.mesh.frame = frame;
  std::vector<std::vector<TP2>> holes;
  if (!inner.empty()) holes.push_back(ToMetres(inner));
  // The outline's height is the prism's y here, and the prism's own z runs across the wall, half
  // the depth to either side of the origin.
  node.mesh.Prism(ToMetres(outer), holes, -fp.depth * kM / 2, fp.depth * kM / 2);
  // The matrix is a local array, so the pointer must be gone before the node moves into the run.
  node.mesh.frame = nullptr;
  if (!node.mesh.pos.empty()) run.nodes.push_back(std::move(node));
}

// A wall cut round its openings: between them whole-height pieces, under
// and over each the pieces its sill and head leave.
void AddWall(TRun& run, const TEntRec& w, const TLayerInfo& l) {
  const TWaCo& W = w.wall.Bound;
  // A wall without a body is counted as a curved one left out if it is an arc of some length, else
  // as too short.
  if (!WallHasBody(w)) {
    ++(W.IsArc && std::fabs(W.Front - W.Back) >= kTinyUnits ? run.counts.arcWalls : run.counts.shortWalls);
    return;
  }
  const std::vector<TVec3> outline = WallPlanOutline(w);
  if (outline.empty()) {
    ++run.counts.shortWalls;
    return;
  }
  std::vector<TWaCo> openings;
  TEntRec o;
  int guard = 0;
  // The chain is followed through o.next, so nothing in the loop may overwrite o. The guard ends a
  // chain that runs in a circle.
  for (TLglAddr c = w.wall.firstChild; !IsNil(c) && guard < 10000 && EntGet(o, c); c = o.next, ++guard) {
    if (o.kind != VXEntWallOpen) continue;
    if (!OpeningFitsWall(w, o)) {
      ++run.counts.wideOpenings;
      continue;
    }
    // A copy of the bounds is enough for cutting. Openings that do not fit were passed over above,
    // so the wall stays whole there.
    openings.push_back(o.wopen.Bound);
    ++run.counts.openings;
    if (OpeningIsDoor(o)) ++run.counts.doors;
    else if (OpeningIsWindow(o)) ++run.counts.windows;
    if (OpeningIsDoor(o) || OpeningIsWindow(o)) AddFrame(run, w, o, l);
  }
  // The sweep below moves in one direction and needs the openings by their start.
  std::sort(openings.begin(), openings.end(), [](const TWaCo& a, const TWaCo& b) { return a.Back < b.Back; });
  TNode node;
  Str255 name;
  float real = 0;
  // The wall's own symbol name if it has one, else the name of its layer.
  node.name = plat::OemToUtf8(WallSymbolInfo(w, name, 255, real) ? name.str() : l.name);
  node.layer = plat::OemToUtf8(l.name);
  node.colour = w.color;
  // The outline reaches past the wall's range at its joints: the first and
  // last pieces run to the outline's own ends.
  const float lo = -1e30f, hi = 1e30f;
  auto piece = [&](float from, float to, float z0, float z1) {
    // Drops pieces without extent, such as the one under a door that starts at the wall's base.
    if (to - from < kTinyUnits || z1 - z0 < kTinyUnits) return;
    // A curved wall: its band between the two positions.
    std::vector<TVec3> p = W.IsArc ? WaCoBand(W, std::fabs(W.Width) / 2, std::max(from, std::min(W.Back, W.Front)),
                                              std::min(to, std::max(W.Back, W.Front)))
                                   : ClipAlong(outline, W, from, to);
    if (!CleanLoop(p)) return;
    node.mesh.Prism(ToMetres(p), {}, z0 * kM, z1 * kM);
  };
  // Position up to which the wall is done. A wall 0 to 30 high with an opening from 20 to 40, sill
  // 10 and head 25, gives: start to 20 whole, 20 to 40 from 0 to 10, 20 to 40 from 25 to 30, and
  // 40 to the end whole.
  float at = lo;
  for (const TWaCo& b : openings) {
    // Openings may overlap: after one from 20 to 40, one from 30 to 50 is cut from 40 to 50.
    const float from = std::max(at, b.Back);
    if (from >= b.Front) continue;  // wholly within an earlier opening
    piece(at, from, W.Base, W.Hite);
    piece(from, b.Front, W.Base, b.Base);
    piece(from, b.Front, b.Hite, W.Hite);
    at = b.Front;
  }
  piece(at, hi, W.Base, W.Hite);
  // No piece gave a triangle: the wall counts as left out and gets no node, though frames already
  // added stay.
  if (node.mesh.pos.empty()) {
    ++run.counts.shortWalls;
    return;
  }
  run.nodes.push_back(std::move(node));
  ++run.counts.walls;
}

void AddSlab(TRun& run, const TEntRec& e, const TLayerInfo& l) {
  std::vector<TVec3> pts;
  std::vector<uint8_t> flags;
  // Without a usable outline the whole slab is left out. A bad hole below is counted too, but the
  // slab is still written without it.
  if (!PlineToPoints(e, pts, flags, e.pln.base) || !CleanLoop(pts)) {
    ++run.counts.badOutlines;
    return;
  }
  std::vector<std::vector<TP2>> holes;
  TEntRec h;
  TLglAddr ha = e.pln.firstHole;
  for (int g = 0; !IsNil(ha) && g < 10000 && EntGet(h, ha); ++g, ha = h.next) {
    std::vector<TVec3> hp;
    if (PlineToPoints(h, hp, flags, e.pln.base) && CleanLoop(hp)) holes.push_back(ToMetres(hp));
    else ++run.counts.badOutlines;
  }
  // Base and top may come in either order, while Prism needs the lower one first.
  double z0 = std::min(e.pln.base, e.pln.hite) * kM, z1 = std::max(e.pln.base, e.pln.hite) * kM;
  // Under 1 mm the slab becomes 10 mm thick, measured up from its lower face: 3.000 to 3.000 turns
  // into 3.000 to 3.010.
  if (z1 - z0 < 0.001) z1 = z0 + 0.01;  // as in the IFC file: the least slab that shows
  TNode node{plat::OemToUtf8(MsgText(9808)), plat::OemToUtf8(l.name), e.color, {}};
  node.mesh.Prism(ToMetres(pts), holes, z0, z1);
  run.nodes.push_back(std::move(node));
  ++run.counts.slabs;
}

// The triangles of a plane polygon with holes (drawing units), each
// moved by `shift` (drawing units), triangulated in the plane of its largest
// projection; flip turns them over. False when it has no triangle.
bool PlaneTriangles(TMesh& mesh, const std::vector<TVec3>& pts, const std::vector<std::vector<TVec3>>& holes3,
                    const TVec3& shift, bool flip) {
  // Normal by Newell's method, summed over the edges, so that points on one line or slightly off
  // the plane do no harm. Its length is twice the area: a counter-clockwise unit square in plan
  // gives (0, 0, 2).
  double nx = 0, ny = 0, nz = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const TVec3 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    nx += (double(a.y) - b.y) * (double(a.z) + b.z);
    ny += (double(a.z) - b.z) * (double(a.x) + b.x);
    nz += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  // The coordinate with the largest normal part is dropped (2 z, 0 x, 1 y), with z preferred on a
  // tie. lift divides by that part, so it must not be near zero.
  const int axis = std::fabs(nz) >= std::fabs(nx) && std::fabs(nz) >= std::fabs(ny) ? 2 : std::fabs(nx) >= std::fabs(ny) ? 0 : 1;
  // The pairs are taken in cyclic order (x y, y z, z x), so a loop counter-clockwise in the
  // projection has its normal towards the positive dropped axis. Another order would mirror the
  // faces.
  auto flat = [&](const std::vector<TVec3>& v) {
    std::vector<TP2> out;
    for (const TVec3& p : v)
      out.push_back(axis == 2 ? TP2{p.x * kM, p.y * kM} : axis == 0 ? TP2{p.y * kM, p.z * kM} : TP2{p.z * kM, p.x * kM});
    return out;
  };
  std::vector<std::vector<TP2>> holes;
  for (const auto& h : holes3) holes.push_back(flat(h));
  // Back from the plane: the coordinate dropped, found from the plane.
  const TVec3& o = pts[0];
  // A polygon without area has length 0 here. The lifted points then become NaN, Tri drops their
  // triangles, and the function returns false.
  const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double n[3] = {nx / nl, ny / nl, nz / nl};
  const double d = (n[0] * o.x + n[1] * o.y + n[2] * o.z) * kM;
  // Solves the plane equation for the dropped coordinate, then adds the shift. With normal (0,
  // -0.6, 0.8) through the origin, the projected point (1, 4) gets z = 0.6 * 4 / 0.8 = 3.
  auto lift = [&](const TP2& q) -> TP3 {
    TP3 p = axis == 2 ? TP3{q.x, q.y, (d - n[0] * q.x - n[1] * q.y) / n[2]}
            : axis == 0 ? TP3{(d - n[1] * q.x - n[2] * q.y) / n[0], q.x, q.y}
                        : TP3{q.y, (d - n[2] * q.x - n[0] * q.y) / n[1], q.x};
    return {p.x + shift.x * kM, p.y + shift.y * kM, p.z + shift.z * kM};
  };
  std::vector<TP2> loop;
  const std::vector<int> t = Triangulate(flat(pts), holes, loop);
  const size_t before = mesh.pos.size();
  // Triangulate turns the loop counter-clockwise, so without flip the faces look towards the
  // positive dropped axis whichever way the points of pts run.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    if (flip) mesh.Tri(lift(loop[t[i]]), lift(loop[t[i + 2]]), lift(loop[t[i + 1]]));
    else mesh.Tri(lift(loop[t[i]]), lift(loop[t[i + 1]]), lift(loop[t[i + 2]]));
  }
  // Measured by what Tri kept, not by the number of index triples.
  return mesh.pos.size() > before;
}

// A roof face: its plane polygon with holes.
void AddRoofFace(TRun& run, const TEntRec& e, const TLayerInfo& l) {
  std::vector<TVec3> pts;
  if (!RoofFacePoints(e, pts)) {
    ++run.counts.badOutlines;
    return;
  }
  std::vector<std::vector<TVec3>> holes;
  TEntRec hole;
  int guard = 0;
  for (TLglAddr h = e.ply.firstHole; !IsNil(h) && guard < 10000 && EntGet(hole, h); h = hole.next, ++guard) {
    std::vector<TVec3> hp;
    // An entity of another kind in the hole chain, or one without points, counts as a bad outline,
    // and the face is written without that hole.
    if (hole.kind == VXEntVod && RoofFacePoints(hole, hp)) holes.push_back(hp);
    else ++run.counts.badOutlines;
  }
  TNode node{plat::OemToUtf8(MsgText(9824)), plat::OemToUtf8(l.name), e.color, {}};
  if (!PlaneTriangles(node.mesh, pts, holes, TVec3{0, 0, 0}, false)) {
    ++run.counts.badOutlines;
    return;
  }
  run.nodes.push_back(std::move(node));
  ++run.counts.roofFaces;
}

// One slab of a stair: its polygon, the same moved by its thickness vector,
// and the sides between them.
bool AddStairSlab(TMesh& mesh, const TEntRec& e) {
  std::vector<TVec3> pts;
  TVec3 t;
  if (!SlabShape(e, pts, t)) return false;
  // The slab's own polygon is turned to look down the dropped axis, its moved copy up, as the two
  // close the body from opposite sides.
  if (!PlaneTriangles(mesh, pts, {}, TVec3{0, 0, 0}, true)) return false;
  if (std::hypot(t.x, t.y, t.z) < kTinyUnits) return true;  // a face without thickness
  PlaneTriangles(mesh, pts, {}, t, false);
  // One quadrilateral per edge, from the polygon to its moved copy, split into two triangles.
  for (size_t i = 0; i < pts.size(); ++i) {
    const TVec3 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    const TP3 a0{a.x * kM, a.y * kM, a.z * kM}, b0{b.x * kM, b.y * kM, b.z * kM};
    const TP3 a1{(a.x + t.x) * kM, (a.y + t.y) * kM, (a.z + t.z) * kM}, b1{(b.x + t.x) * kM, (b.y + t.y) * kM, (b.z + t.z) * kM};
    mesh.Tri(a0, b0, b1);
    mesh.Tri(a0, b1, a1);
  }
  return true;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') out += '\\', out += char(c);
    else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else out += char(c);
  }
  return out + "\"";
}

// JSON has no notation for NaN or infinity, so those become 0.
std::string Num(double v) {
  return plat::NumGeneral(std::isfinite(v) ? v : 0.0, 9);
}

// Lowest byte first, as the format asks, whatever the machine's own order: 2 is written as 02 00
// 00 00.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// The binary file: header, JSON chunk (blank-padded), BIN chunk (zero-padded).
std::string Glb(const TRun& run) {
  std::string bin, meshes, accessors, views, nodes, materials;
  std::map<int, int> materialOf;
  std::string nodeList;
  int nAcc = 0;
  // Appends one float list to the buffer and describes it. As floats are all that goes in, each
  // offset is a multiple of 4, as the accessors need. Target 34962 marks vertex data.
  auto view = [&](const std::vector<float>& v) {
    const size_t offset = bin.size();
    bin.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
    views += std::string(views.empty() ? "" : ",") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
             ",\"byteLength\":" + std::to_string(v.size() * sizeof(float)) + ",\"target\":34962}";
  };
  // The pens' colours as the plan shows them: the run's palette, or the
  // default colours where none was set up (every material black before).
  TPalette defaults;
  if (!Palette) PaletteSetDefault(defaults);
  const TPalette& colours = Palette ? *Palette : defaults;
  for (size_t i = 0; i < run.nodes.size(); ++i) {
    const TNode& n = run.nodes[i];
    // A pen outside the palette's 256 entries is shown, and named in the extras, as pen 7.
    const int colour = n.colour >= 0 && n.colour <= 255 ? n.colour : 7;
    if (!materialOf.count(colour)) {
      // The number is read before the map grows. Materials are numbered by first use: pens 7, 3, 7
      // give materials 0, 1, 0.
      const int m = int(materialOf.size());
      materialOf[colour] = m;
      const TPaletteEntry& c = colours.c[colour];
      // The material is double-sided, so a triangle shows whichever way its corners run.
      materials += std::string(materials.empty() ? "" : ",") + "{\"name\":\"" + std::to_string(colour) +
                   "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" + Num(c.red / 255.0) + "," +
                   Num(c.green / 255.0) + "," + Num(c.blue / 255.0) +
                   ",1],\"metallicFactor\":0,\"roughnessFactor\":1},\"doubleSided\":true}";
    }
    // The format requires the bounds of the positions. They are taken from the stored floats
    // themselves, not from the doubles before them.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (size_t k = 0; k < n.mesh.pos.size(); ++k) {
      lo[k % 3] = std::min(lo[k % 3], n.mesh.pos[k]);
      hi[k % 3] = std::max(hi[k % 3], n.mesh.pos[k]);
    }
    const size_t count = n.mesh.pos.size() / 3;
    // Positions first, then normals: the two view numbers below rest on this order.
    view(n.mesh.pos);
    view(n.mesh.nrm);
    // Each node adds two views and two accessors, so the third node uses 4 for positions and 5 for
    // normals.
    const int vp = nAcc * 1, vn = nAcc + 1;  // views are numbered as the accessors
    accessors += std::string(accessors.empty() ? "" : ",") + "{\"bufferView\":" + std::to_string(vp) +
                 ",\"componentType\":5126,\"count\":" + std::to_string(count) + ",\"type\":\"VEC3\",\"min\":[" +
                 Num(lo[0]) + "," + Num(lo[1]) + "," + Num(lo[2]) + "],\"max\":[" + Num(hi[0]) + "," + Num(hi[1]) +
                 "," + Num(hi[2]) + "]},{\"bufferView\":" + std::to_string(vn) + ",\"componentType\":5126,\"count\":" +
                 std::to_string(count) + ",\"type\":\"VEC3\"}";
    // One mesh per node in the same order, so the node below can name its mesh by its own index.
    meshes += std::string(meshes.empty() ? "" : ",") + "{\"name\":" + JsonString(n.name) +
              ",\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(vp) + ",\"NORMAL\":" +
              std::to_string(vn) + "},\"material\":" + std::to_string(materialOf[colour]) + "}]}";
    nodes += std::string(nodes.empty() ? "" : ",") + "{\"name\":" + JsonString(n.name) + ",\"mesh\":" +
             std::to_string(i) + ",\"extras\":{\"layer\":" + JsonString(n.layer) + ",\"colour\":" +
             std::to_string(colour) + "}}";
    nodeList += std::string(nodeList.empty() ? "" : ",") + std::to_string(i);
    nAcc += 2;
  }
  // A drawing without elements gives a scene without nodes (the format
  // wants no empty node list).
  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"archdesk\"},\"scene\":0,\"scenes\":[{" +
                     (nodeList.empty() ? std::string() : "\"nodes\":[" + nodeList + "]") + "}]";
  // The format allows no empty arrays, so with no nodes these are left out altogether, together
  // with the BIN chunk.
  if (!run.nodes.empty()) {
    json += ",\"nodes\":[" + nodes + "],\"meshes\":[" + meshes + "],\"materials\":[" + materials +
            "],\"accessors\":[" + accessors + "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" +
            std::to_string(bin.size()) + "}]";
  }
  json += "}";
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin += '\0';
  std::string out;
  // Taken after the padding, which the lengths must include. With 100 bytes of JSON and one
  // triangle, 36 bytes of positions and 36 of normals, it is 12 + 8 + 100 + 8 + 72 = 200.
  const uint32_t total = uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size()));
  out += "glTF";
  PutU32(out, 2);
  PutU32(out, total);
  // The length of the chunk's content, without the 8 bytes of its own head.
  PutU32(out, uint32_t(json.size()));
  out += "JSON";
  out += json;
  if (!bin.empty()) {
    PutU32(out, uint32_t(bin.size()));
    // The length is given because the tag ends in a zero byte, at which a plain literal would stop
    // after three characters.
    out += std::string("BIN\0", 4);
    out += bin;
  }
  return out;
}

}  // namespace

// Scans the drawing once and turns elements into nodes as they come, while the parts of placed
// stairs and roofs gather in maps until the scan ends. The file is built and written last, so a
// stopped run writes none. False means no drawing, a stop by the user or a failed write.
bool GltfExportRun(const std::string& fileName, TIfcExportCounts& counts) {
  counts = TIfcExportCounts{};
  if (!Dwg() || !Dwg()->file) return false;
  TRun run;
  TLayerCache layers;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, kScanAllLayers);
  TEntRec e{};
  // The stair being gathered from the stair layer, null between two stairs.
  std::unique_ptr<TNode> stair;
  auto endStair = [&] {
    if (!stair) return;
    // A stair that gave no triangles is counted as left out.
    if (stair->mesh.pos.empty()) ++run.counts.stairs;
    else run.nodes.push_back(std::move(*stair)), ++run.counts.stairsOut;
    stair.reset();
  };
  // The stairs and roofs the commands placed, by their numbers: a stair a
  // node per part its slabs tell (its flight, landing and railing; one node
  // for a stair placed before they told), a roof a node per covering face
  // and one per other stage.
  std::map<std::tuple<std::string, int16_t, int>, TNode> placedStairs;
  std::map<std::pair<int16_t, int16_t>, TNode> roofParts;
  TExchangeProgress* form = AnzeigeCreate();
  form->SetCaption(plat::OemToChar(MsgText(9847)));
  form->SetRange(0, DrawingEntityCount());
  form->Show();
  int32_t steps = 0;
  // ScanNext goes on from the record in e, so the branches must leave e as it was read.
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    const TLayerInfo layer = LayerInfoOf(e.layer, layers);
    if (e.kind == VXEntWall) {
      AddWall(run, e, layer);
    } else if (e.kind == VXEntPln && e.pln.pclos && e.pln.Typ == kCeilingOutline) {
      // The order of the branches matters from here on: placed roofs and stairs are told by their
      // tags before the tests by roof word and layer, which would otherwise take some of their
      // slabs as well.
      AddSlab(run, e, layer);
    } else if (e.kind == VXEntSlb && e.user2 == kPlacedRoofTag && e.user0 == kRoofFaceWord) {
      // A placed covering face is a slab with thickness, so it goes through AddStairSlab, unlike
      // the flat face in AddRoofFace.
      TNode node{plat::OemToUtf8(MsgText(9824)), plat::OemToUtf8(layer.name), e.color, {}};
      if (!AddStairSlab(node.mesh, e) || node.mesh.pos.empty()) ++run.counts.badOutlines;
      else run.nodes.push_back(std::move(node)), ++run.counts.roofFaces;
    } else if (e.kind == VXEntSlb && e.user2 == kPlacedRoofTag) {
      // Slabs with the same pair of numbers share a node. The first one creates it and gives it
      // name, layer and colour.
      auto [it, fresh] = roofParts.try_emplace({e.user1, e.user3});
      if (fresh) it->second = TNode{plat::OemToUtf8(MsgText(e.user3 == 2 ? 9840 : 9841)), plat::OemToUtf8(layer.name), e.color, {}};
      if (!AddStairSlab(it->second.mesh, e)) ++run.counts.badOutlines;
    } else if (e.kind == VXEntSlb && e.user0 == kRoofFaceWord) {
      AddRoofFace(run, e, layer);
    } else if ((e.kind == VXEntSlb || e.kind == VXEntPly) && e.user2 == kPlacedStairTag) {
      const TStairPartKind part = StairPartOf(e);
      // The zone is part of the key, so stairs with the same number in different zones stay apart.
      auto [it, fresh] = placedStairs.try_emplace({layer.zone, e.user1, int(part)});
      const int16_t name = part == TStairPartKind::kFlight    ? 9842
                           : part == TStairPartKind::kLanding ? 9870
                           : part == TStairPartKind::kRailing ? 9871
                                                              : 9829;
      if (fresh) it->second = TNode{plat::OemToUtf8(MsgText(name)), plat::OemToUtf8(layer.name), e.color, {}};
      if (!AddStairSlab(it->second.mesh, e)) ++run.counts.badOutlines;
    } else if (e.kind == VXEntSlb && (layer.group == "SCH" || layer.name == "SCHODY")) {
      // A stair is one group on the stair layer, its last slab ending it.
      if (!stair) stair.reset(new TNode{plat::OemToUtf8(MsgText(9829)), plat::OemToUtf8(layer.name), e.color, {}});
      // A bad slab is counted and the stair goes on. The end mark is read either way, so a bad
      // last slab still closes its stair.
      if (!AddStairSlab(stair->mesh, e)) ++run.counts.badOutlines;
      if (e.last) endStair();
    }
    // True asks for a stop: the counts so far are handed back with the stopped mark.
    if (ExchangeProgressStep(form, ++steps, std::string_view())) {
      form->Close();
      counts = run.counts;
      counts.stopped = true;
      return false;
    }
  }
  form->Close();
  endStair();  // a stair whose end mark is missing
  {
    // Counted per stair, whatever its parts.
    std::map<std::pair<std::string, int16_t>, bool> shown;
    for (auto& [key, node] : placedStairs) {
      // The entry is made even for an empty part, so a stair with no triangles at all is still
      // seen below. A stair with a flight, a railing and an empty landing gives two nodes and
      // counts once.
      bool& any = shown[{std::get<0>(key), std::get<1>(key)}];
      if (!node.mesh.pos.empty()) run.nodes.push_back(std::move(node)), any = true;
    }
    for (const auto& [stairKey, any] : shown) ++(any ? run.counts.stairsOut : run.counts.stairs);
  }
  // Unlike stairs, roof parts count singly, and an empty one is passed over here, its bad slabs
  // having been counted during the scan.
  for (auto& [key, node] : roofParts)
    if (!node.mesh.pos.empty()) run.nodes.push_back(std::move(node)), ++run.counts.roofParts;
  // Set before writing, so the caller has the counts even when the write fails.
  counts = run.counts;
  return WriteFileWhole(fileName, Glb(run));
}

// What was written comes first, the roof parts just when there are some, then a second sentence if
// something was left out. Each count is paired with the number of its message. The stairs in the
// first list are stairsOut, those in the second the ones that gave no triangles.
std::string GltfClosingLine(const std::string& shownName, const TIfcExportCounts& c) {
  return shownName + MsgText(kMsgIfcWritten) + " " +
         PluralList({{c.walls, 9773}, {c.openings, 9776}, {c.slabs, 9785}, {c.roofFaces, 9791}, {c.stairsOut, 9826}},
                    true) +
         (c.roofParts > 0 ? ", " + PluralList({{c.roofParts, 9849}}, false) : std::string()) + "." +
         (c.Omitted() > 0 ? " " + MsgText(kMsgIfcOmitted) + " " +
                                PluralList({{c.arcWalls, 9812}, {c.shortWalls, 9815}, {c.wideOpenings, 9818},
                                            {c.badOutlines, 9821}, {c.stairs, 9794}},
                                           false) +
                                "."
                          : std::string());
}
