// Import of hatches: the file pattern is mapped to a drawing pattern through
// the hatch assignment list, the boundary is rebuilt as drawing entities on
// the hatch's layer, and the pattern is stored on them as their hatch
// (plain hatches as well as associative ones, so that nothing is left
// unreachable). A hatch in a skew plane becomes a symbol in its plane.
#include <cmath>
#include <cctype>
#include <map>

#include "exchange/importctx.h"
#include "exchange/importassign.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchfile.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hatching.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/settings.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int16_t kHatchSet = 15;

TVec3 V(const float p[3]) { return TVec3{p[0], p[1], p[2]}; }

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
  std::string u;
  for (char c : s.substr(0, 8)) u += char(std::toupper(uint8_t(c)));
  return u;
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

// One boundary edge as an entity of its kind's template.
bool EdgeEntity(const TDwgHatchEdge& edge, TEntRec t[4], float height, TEntRec& e) {
  switch (edge.kind) {
    case DWGDXF_EDGE_LINE:
      e = t[0];
      e.lin.pt1 = V(edge.u.line.p1);
      e.lin.pt2 = V(edge.u.line.p2);
      return true;
    case DWGDXF_EDGE_ARC: {
      e = t[1];
      e.arc.Center = V(edge.u.arc.center);
      e.arc.Radius = edge.u.arc.radius;
      float s = edge.u.arc.startAngle, en = edge.u.arc.endAngle;
      FixAngs(s, en);
      e.arc.Startang = s;
      e.arc.Endang = en;
      e.arc.base = edge.u.arc.center[2];
      e.arc.hite = edge.u.arc.center[2] + height;
      return true;
    }
    case DWGDXF_EDGE_ELLIPSE: {
      e = t[2];
      const auto& el = edge.u.ellipse;
      const float major = std::hypot(el.majorAxis[0], el.majorAxis[1]);
      e.ell.cent = V(el.center);
      e.ell.rads = TVec3{major, major * el.ratio, el.center[2]};
      float a1 = el.startParam - kPi, a2 = el.endParam - kPi;
      if (std::fabs(std::fabs(el.endParam - el.startParam) - 2 * kPi) <= 1e-6f) a1 = 0, a2 = 2 * kPi;
      e.ell.ang1 = a1;
      e.ell.ang2 = a2;
      e.ell.ang3 = std::atan2(el.majorAxis[1], el.majorAxis[0]) - kPi;
      e.ell.base = e.ell.hite = el.center[2];
      return true;
    }
    case DWGDXF_EDGE_POLYLINE:
      e = t[3];
      e.pln.pclos = edge.u.polyline.flags & 1;
      SetNil(e.pln.firstVert);
      SetNil(e.pln.lastVert);
      ImportLwVertices(edge.u.polyline.vertices, e.pln.pclos, e.pln.firstVert, e.pln.lastVert);
      return !IsNil(e.pln.firstVert);
    default: return false;
  }
}

// The boundary of a hatch record on a layer, hatched; true when anything was stored.
bool StoreHatchOn(const TDwgReaderEntity& r, TEntRec t[4], const TLglAddr& layer, const TCurrentHatch& h) {
  SelSetClear(kHatchSet);
  TVec3 min{0, 0, 0}, max{0, 0, 0};
  bool any = false;
  // The boundary is one group: the hatch is found through its members.
  TEntRec last;
  ImportGroupOpen = true;
  for (const TDwgHatchEdge* edge = r.u.hatch.edges; edge; edge = edge->next) {
    TEntRec e;
    if (!EdgeEntity(*edge, t, r.u.hatch.height, e)) continue;
    e.layer = layer;
    if (!ImportEntityStore(e)) continue;
    SelSetAdd(kHatchSet, e);
    EntExtentsMerge(e, min, max, any ? 0 : 1);
    any = true;
    last = e;
  }
  ImportGroupOpen = false;
  if (any) EntEndGroup(last);
  if (any) {
    TLineAttr pen;
    EntGetProps(t[0], pen);
    pen.color = ImportColour(r.color);
    HatchFromPattern(h, layer, pen, min, max, r.u.hatch.type == 1 ? 1 : 0);
  }
  SelSetClear(kHatchSet);
  return any;
}
}  // namespace

void ImportHatch(const TDwgReaderEntity& r, TEntRec t[4]) {
  if (r.u.hatch.type == -1) return;
  TCurrentHatch h;
  if (!HatchPatternSet(r.u.hatch.pattern, r.u.hatch.height, h)) return;
  const TLglAddr layer = t[0].layer;
  TMat4 m;
  if (ExtrusionMatrixOf(r, m) == 0) {
    StoreHatchOn(r, t, layer, h);
    return;
  }
  TEntRec inst = t[3];
  ImportWrapInBlock(inst, m, [&](const TLglAddr& scratch) { StoreHatchOn(r, t, scratch, h); });
}

bool ImportStoreHatched(const TDwgHatchPattern& pattern, TEntRec& e) {
  DwgSetF32(kS1BaseHeight, pattern.elevation);
  DwgSetF32(kS1TopHeight, pattern.elevation);
  TCurrentHatch h;
  if (!HatchPatternSet(pattern, 0, h)) return false;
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
  EntGet(e, e.own);
  return true;
}
