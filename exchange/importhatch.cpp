// Import of hatches: the file pattern is mapped to a drawing pattern through
// the hatch assignment list; the edges of each boundary path are chained
// into a closed loop (arcs as bulges, ellipses and splines in short
// chords), loops lying in an outline become its holes (inner polylines),
// and each outline is a closed polyline on the hatch's layer with the
// pattern stored on it as its hatch (plain hatches as well as associative
// ones, so that nothing is left unreachable). A solid fill is the outline
// filled in the hatch's colour. A hatch in a skew plane becomes a symbol in
// its plane.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <map>
#include <numbers>

#include "exchange/importctx.h"
#include "exchange/importassign.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/hatchfile.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace {
constexpr int16_t kHatchSet = 15;

// The pattern lines of each drawing pattern, read from the pattern file
// once per run (an empty list: not in the file, or no file).
std::map<std::string, std::vector<THatchLine>> gPatternLines;

const std::vector<THatchLine>& PatternLines(const std::string& pattern) {
  auto it = gPatternLines.find(pattern);
  if (it != gPatternLines.end()) return it->second;
  std::vector<THatchLine>& lines = gPatternLines[pattern];
  FileCtl f{};
  if (HatchFileOpen(f) == 0) {
    if (HatchFileFind(f, ShortStr<8>(pattern))) {
      THatchLine l;
      while (lines.size() < 100 && HatchFileReadLine(f, l)) lines.push_back(l);
    }
    HatchFileClose(f);
  }
  return lines;
}

// The current hatch of one conversion.
struct TCurrentHatch {
  std::string pattern;
  float scale = 1, angle = 0;
  float z1 = 0, z2 = 0;
  const std::vector<THatchLine>* lines = nullptr;
};

std::string Upper8(std::string_view s) {
  // Pattern names are ASCII, as the pattern files have them.
  return plat::UpperText(plat::kAsciiCase, s.substr(0, 8));
}
}  // namespace

void ImportHatchReset() { gPatternLines.clear(); }

// The drawing pattern and scale factor of a file pattern; false when the
// assignment list has no entry for it.
bool HatchAssignLookup(const std::string& name, std::string& pattern, float& scale) {
  const std::string key = Upper8(HatchNameClean(name));
  for (const TImportHatchMapEntry& h : ImportHatchMap)
    if (Upper8(h.name) == key) {
      pattern = h.pattern;
      scale *= h.scale;
      return true;
    }
  return false;
}

namespace {
bool HatchPatternSet(const TDwgHatchPattern& p, float height, TCurrentHatch& h) {
  if (ImportHatchMap.empty()) return false;
  float scale = p.scale;
  std::string pattern;
  if (!HatchAssignLookup(p.name, pattern, scale)) return false;
  h.pattern = pattern;
  h.scale = scale;
  h.angle = p.angle;
  h.z1 = p.elevation;
  h.z2 = p.elevation + height;
  DwgSetF32(kS1BaseHeight, h.z1);
  DwgSetF32(kS1TopHeight, h.z2);
  if (KernelGlobals) KernelGlobals->CurBase = h.z1, KernelGlobals->CurHite = h.z2;
  h.lines = &PatternLines(Upper8(pattern));
  return !h.lines->empty();
}

// Stores the pattern's lines as the hatch of the entities of set 15.
void HatchFromPattern(const TCurrentHatch& h, const TLglAddr& layer, const TLineAttr& pen, const TVec3& min,
                      const TVec3& max, uint8_t showBoundary) {
  if (TOpenDrawing* d = Dwg()) d->hatchPattern = Upper8(h.pattern);
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, kHatchSet);
  bool first = true;
  for (const THatchLine& l : *h.lines) {
    THatchLineBlock block{l, uint8_t(first ? 1 : 0)};
    int16_t stop = 0;
    HatchBoundary(pen, scan, block, h.z1, h.z2, TVec3{0, 0, 0}, h.angle, h.scale, showBoundary, 0, 4, layer, min,
                  max, 0, stop, 0);
    first = false;
  }
}

// ---- Boundary loops ----------------------------------------------------------------------

using TLoop = std::vector<TImportVertex>;

// Segments per full turn where ellipse edges are flattened: the circle
// resolution the drawing's views draw curves with, and the division of the
// import's 3D arcs.
constexpr int kTurnDivision = 36;

float Dist2(const TVec3& a, const TVec3& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The hatch stored on an entity: its attributes need room as well, and
// a hatch the drawing could not take stops the run like any refusal.
void HatchKeptOn(const TEntRec& e) {
  TEntRec stored;
  THatch h;
  if (!EntGet(stored, e.own) || !EntFindHatch(stored, h)) ImportStoreRefused();
}

// One edge as a run of vertices from its start to its end (the bulge of a
// vertex bends the segment to the next).
TLoop EdgePiece(const TDwgHatchEdge& edge, float z) {
  TLoop out;
  switch (edge.kind) {
    case DWGDXF_EDGE_LINE:
      out.push_back({TVec3{edge.u.line.p1[0], edge.u.line.p1[1], z}, 0});
      out.push_back({TVec3{edge.u.line.p2[0], edge.u.line.p2[1], z}, 0});
      break;
    case DWGDXF_EDGE_ARC: {
      const auto& a = edge.u.arc;
      float s = a.startAngle, t = a.endAngle;
      FixAngs(s, t);
      float sweep = t - s;
      if (!(sweep > 0) || sweep > 2 * std::numbers::pi_v<float>) sweep = 2 * std::numbers::pi_v<float>;
      // Pieces of at most half a turn keep every bulge within 1.
      const int n = sweep > std::numbers::pi_v<float> + 1e-6f ? 2 : 1;
      const float bulge = std::tan(sweep / n / 4);
      for (int i = 0; i <= n; ++i) {
        const float ang = s + sweep * float(i) / float(n);
        out.push_back({TVec3{a.center[0] + a.radius * std::cos(ang), a.center[1] + a.radius * std::sin(ang), z},
                       i < n ? bulge : 0.0f});
      }
      break;
    }
    case DWGDXF_EDGE_ELLIPSE: {
      const auto& el = edge.u.ellipse;
      const float mx = el.majorAxis[0], my = el.majorAxis[1];
      float s = el.startParam, t = el.endParam;
      FixAngs(s, t);
      float span = t - s;
      if (!(span > 0) || span > 2 * std::numbers::pi_v<float> + 1e-6f) span = 2 * std::numbers::pi_v<float>;
      const int n = std::max(2, int(std::ceil(span / (2 * std::numbers::pi_v<float>) * kTurnDivision - 1e-3f)));
      for (int i = 0; i <= n; ++i) {
        const float u = s + span * float(i) / float(n);
        const float c = std::cos(u), sn = std::sin(u);
        out.push_back({TVec3{el.center[0] + c * mx - sn * el.ratio * my, el.center[1] + c * my + sn * el.ratio * mx, z},
                       0});
      }
      break;
    }
    case DWGDXF_EDGE_POLYLINE:
      for (const TDwgLwVertex* v = edge.u.polyline.vertices; v; v = v->next)
        out.push_back({TVec3{v->x, v->y, z}, v->bulge});
      // A closed polyline path ends where it began.
      if ((edge.u.polyline.flags & 1) && !out.empty()) out.push_back({out.front().point, 0});
      break;
    default: break;
  }
  return out;
}

// The same run backwards: each bulge moves to the other end of its segment
// and turns its sign.
void Reverse(TLoop& p) {
  const size_t n = p.size();
  TLoop r(n);
  for (size_t i = 0; i < n; ++i) {
    r[i].point = p[n - 1 - i].point;
    r[i].bulge = i + 1 < n ? -p[n - 2 - i].bulge : 0.0f;
  }
  p.swap(r);
}

// The edges of one path chained end to end into a closed loop (an edge given
// the other way round is turned), without the repeated closing vertex.
TLoop ChainLoop(const std::vector<const TDwgHatchEdge*>& edges, float z) {
  TLoop loop;
  bool second = true;
  for (const TDwgHatchEdge* e : edges) {
    TLoop piece = EdgePiece(*e, z);
    if (piece.empty()) continue;
    if (loop.empty()) {
      loop = std::move(piece);
      continue;
    }
    auto nearest = [&](const TVec3& p) { return std::min(Dist2(piece.front().point, p), Dist2(piece.back().point, p)); };
    // The second edge decides which way the first one runs.
    if (second && nearest(loop.front().point) < nearest(loop.back().point)) Reverse(loop);
    second = false;
    const TVec3 end = loop.back().point;
    if (Dist2(piece.back().point, end) < Dist2(piece.front().point, end)) Reverse(piece);
    loop.back().bulge = piece.front().bulge;
    loop.insert(loop.end(), piece.begin() + 1, piece.end());
  }
  if (loop.size() > 1 && Dist2(loop.front().point, loop.back().point) <= 1e-8f * (1 + Dist2(loop.front().point, TVec3{0, 0, 0})))
    loop.pop_back();
  return loop;
}

// The points of a loop with its arcs (bulges) followed in short chords.
std::vector<TVec3> Flattened(const TLoop& l) {
  std::vector<TVec3> out;
  for (size_t i = 0; i < l.size(); ++i) {
    const TVec3& p = l[i].point;
    const TVec3& q = l[(i + 1) % l.size()].point;
    out.push_back(p);
    const float b = l[i].bulge;
    if (std::fabs(b) < 1e-6f) continue;
    // The arc from p to q turning by 4 atan(b): its centre lies on the
    // chord's perpendicular bisector.
    const float sweep = 4 * std::atan(b);
    const float cx = (p.x + q.x) / 2, cy = (p.y + q.y) / 2;
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float k = (1 - b * b) / (4 * b);  // centre offset over the chord length
    const TVec3 c{cx - dy * k, cy + dx * k, p.z};
    const float a0 = std::atan2(p.y - c.y, p.x - c.x);
    const float r = std::hypot(p.x - c.x, p.y - c.y);
    const int n = std::max(2, int(std::ceil(std::fabs(sweep) / (2 * std::numbers::pi_v<float>) * kTurnDivision)));
    for (int j = 1; j < n; ++j) {
      const float t = a0 + sweep * float(j) / float(n);
      out.push_back(TVec3{c.x + r * std::cos(t), c.y + r * std::sin(t), p.z});
    }
  }
  return out;
}

// Twice the signed area inside a closed run of points.
float Area2(const std::vector<TVec3>& l) {
  float a = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    const TVec3& p = l[i];
    const TVec3& q = l[(i + 1) % l.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

bool Inside(const TVec3& p, const std::vector<TVec3>& l) {
  bool in = false;
  for (size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
    const TVec3& a = l[i];
    const TVec3& b = l[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The loops of a hatch record by path, each with the loops it lies in
// counted: an even count is an outline of its own, an odd one a hole of the
// smallest outline around it.
struct TOutline {
  TLoop outer;
  std::vector<TLoop> holes;
};

std::vector<TOutline> HatchOutlines(const TDwgReaderEntity& r) {
  std::vector<std::vector<const TDwgHatchEdge*>> paths;
  int16_t current = -1;
  for (const TDwgHatchEdge* e = r.u.hatch.edges; e; e = e->next) {
    if (paths.empty() || e->loop != current) {
      paths.emplace_back();
      current = e->loop;
    }
    paths.back().push_back(e);
  }
  const float z = r.u.hatch.pattern.elevation;
  std::vector<TLoop> loops;
  for (const auto& p : paths) {
    TLoop l = ChainLoop(p, z);
    if (l.size() >= 2) loops.push_back(std::move(l));
  }
  const size_t n = loops.size();
  std::vector<int> depth(n, 0);
  std::vector<float> area(n);
  std::vector<std::vector<TVec3>> flat(n);
  for (size_t i = 0; i < n; ++i) {
    flat[i] = Flattened(loops[i]);
    area[i] = std::fabs(Area2(flat[i]));
  }
  auto within = [&](size_t i, size_t j) {
    return i != j && area[j] > area[i] && flat[j].size() >= 3 && Inside(loops[i][0].point, flat[j]);
  };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (within(i, j)) ++depth[i];
  std::vector<TOutline> out;
  std::vector<int> outlineOf(n, -1);
  for (size_t i = 0; i < n; ++i)
    if (depth[i] % 2 == 0) {
      outlineOf[i] = int(out.size());
      out.push_back({loops[i], {}});
    }
  for (size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 == 0) continue;
    int best = -1;
    for (size_t j = 0; j < n; ++j)
      if (outlineOf[j] >= 0 && depth[j] == depth[i] - 1 && within(i, j) && (best < 0 || area[j] < area[size_t(best)]))
        best = int(j);
    if (best >= 0) out[size_t(outlineOf[size_t(best)])].holes.push_back(loops[i]);
  }
  return out;
}

// The outlines of a hatch as closed polylines on a layer, each with its holes
// as inner polylines, one group; hatched with the pattern, or filled when the
// record is a solid fill. True when anything was stored.
bool StoreHatchOn(const TDwgReaderEntity& r, TEntRec t[4], const TLglAddr& layer, const TCurrentHatch* h) {
  const std::vector<TOutline> outlines = HatchOutlines(r);
  SelSetClear(kHatchSet);
  TVec3 min{0, 0, 0}, max{0, 0, 0};
  bool any = false;
  TEntRec last;
  const int16_t fill = ImportColour(r.color);
  ImportGroupOpen = true;
  for (const TOutline& o : outlines) {
    TEntRec e = t[3];
    e.layer = layer;
    e.pln.pclos = 1;
    e.pln.base = r.u.hatch.pattern.elevation;
    e.pln.hite = r.u.hatch.pattern.elevation + r.u.hatch.height;
    SetNil(e.pln.firstVert), SetNil(e.pln.lastVert), SetNil(e.pln.firstHole), SetNil(e.pln.lastHole);
    ImportWriteVertices(o.outer, e.pln.firstVert, e.pln.lastVert);
    for (const TLoop& hole : o.holes) {
      TEntRec in = e;
      PlineInitFrom(e, in);
      SetNil(in.pln.firstVert), SetNil(in.pln.lastVert);
      ImportWriteVertices(hole, in.pln.firstVert, in.pln.lastVert);
      if (ImportStoreFailed || !PlineAddToList(in, e.pln.firstHole, e.pln.lastHole, CurDwgFile())) {
        if (!IsNil(in.pln.firstVert)) PolyvertDeleteAll(CurDwgFile(), in.pln.firstVert, in.pln.lastVert);
        ImportStoreRefused();
        break;
      }
    }
    if (!h) ImportAttrInt(e, "FILLCOLR", int16_t(fill >= 1 && fill <= 240 ? fill : 1));
    if (!ImportEntityStore(e)) break;
    SelSetAdd(kHatchSet, e);
    EntExtentsMerge(e, min, max, any ? 0 : 1);
    any = true;
    last = e;
  }
  ImportGroupOpen = false;
  if (any) EntEndGroup(last);
  if (any && h) {
    TLineAttr pen;
    EntGetProps(t[0], pen);
    pen.color = fill;
    HatchFromPattern(*h, layer, pen, min, max, r.u.hatch.type == 1 ? 1 : 0);
    HatchKeptOn(last);
  }
  SelSetClear(kHatchSet);
  return any;
}

bool IsSolidFill(const TDwgHatchPattern& p) { return Upper8(std::string(p.name, strnlen(p.name, DWGDXF_NAME_ROOM))) == "SOLID"; }
}  // namespace

void ImportHatch(const TDwgReaderEntity& r, TEntRec t[4]) {
  if (r.u.hatch.type == -1) return;
  TCurrentHatch h;
  // A solid fill is a filled outline; a pattern needs its assignment.
  const bool solid = IsSolidFill(r.u.hatch.pattern);
  if (!solid && !HatchPatternSet(r.u.hatch.pattern, r.u.hatch.height, h)) return;
  const TCurrentHatch* pattern = solid ? nullptr : &h;
  const TLglAddr layer = t[0].layer;
  TMat4 m;
  if (ExtrusionMatrixOf(r, m) == 0) {
    StoreHatchOn(r, t, layer, pattern);
    return;
  }
  TEntRec inst = t[3];
  ImportWrapInBlock(inst, m, [&](const TLglAddr& scratch) { StoreHatchOn(r, t, scratch, pattern); });
}

bool ImportStoreHatched(const TDwgHatchPattern& pattern, TEntRec& e) {
  DwgSetF32(kS1BaseHeight, pattern.elevation);
  DwgSetF32(kS1TopHeight, pattern.elevation);
  if (IsSolidFill(pattern)) {
    // A solid fill: the boundary filled in the hatch's colour.
    const int16_t fill = ImportColour(e.color);
    ImportAttrInt(e, "FILLCOLR", int16_t(fill >= 1 && fill <= 240 ? fill : 1));
    return ImportEntityStore(e);
  }
  TCurrentHatch h;
  if (!HatchPatternSet(pattern, 0, h)) {
    ImportDropUnstored(e);  // its vertices go with it
    return false;
  }
  e.hatched = 0xFF;
  if (!ImportEntityStore(e)) return false;
  TVec3 min{0, 0, 0}, max{0, 0, 0};
  EntExtentsMerge(e, min, max, 1);
  SelSetClear(kHatchSet);
  SelSetAdd(kHatchSet, e);
  TLineAttr pen;
  EntGetProps(e, pen);
  HatchFromPattern(h, e.layer, pen, min, max, 1);
  SelSetClear(kHatchSet);
  HatchKeptOn(e);
  EntGet(e, e.own);
  return true;
}
