// The 3D layers of a storey generated from its construction layer.
#include "commands/building/modellayers/modellayers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "commands/building/planlayers/targetlayers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/walls/wallpolygons.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "platform/text/codepage.h"

namespace {

// Turns construction layers into polygon and symbol layers. ModelLayersBuild collects the source
// layers and gives each a TTargets, which makes or finds a target layer when a builder first asks
// for it. The builders take a list of the source's entity addresses, reread each entity by its
// address and look for a user break before each one. New entities are found again as those behind
// the target layer's former last entity. Layers of the drawing are filled inside one undo step;
// layer files are built on temporary layers without undo and saved by Finish.
constexpr float kUnitsPerMetre = 1000.0f / 0.79375f;
constexpr int16_t kUndoModel = 2910;
constexpr int16_t kMsgCode[4] = {6385, 6386, 6463, 6590};
constexpr int kChainGuard = 65536;
constexpr int kPlaneMax = 1000;  // vertices of one wall plane

void Info(const std::string& t) { ShowInfoText(Str255(t)); }

std::string Upper(std::string s) {
  s = plat::UpperText(plat::kAsciiCase, s);
  return s;
}


struct TSource {
  TLglAddr layer;
  std::string zone;
};

// The current layer must be a zone's construction layer even with allZones, otherwise the list is
// empty. With allZones it is listed only if it is on, like the others. The guard ends the walk
// should the layer chain run in a circle.
std::vector<TSource> Sources(const TLglAddr& current, bool allZones) {
  std::vector<TSource> out;
  TLyrRec l;
  std::string zone;
  if (!GetLyr(current, l) || !LayerConstructionZone(l, zone)) return out;
  if (!allZones) {
    out.push_back({current, zone});
    return out;
  }
  int guard = 0;
  for (TLglAddr at = LyrFirst(l.file); !IsNil(at) && guard < 65536 && GetLyr(at, l); at = l.next, ++guard)
    if (LyrIsOn(at) && LayerConstructionZone(l, zone)) out.push_back({at, zone});
  return out;
}

// The target layers of one zone's products, and the temporary layers of
// layer files.
struct TTargets {
  // A reference, so the caller's targets must outlive this object. at[p] counts only once made[p]
  // is set.
  const TModelTargets& t;
  std::string zone;
  bool undo;
  TLglAddr at[4];
  TLyrRec temp[4];
  bool made[4] = {false, false, false, false};

  // Makes product p's layer available in at[p]: a temporary layer for layer files, the zone's
  // layer of the group when no name was typed, else the layer of the composed name. made[p] is set
  // only on success, so later calls return at once and the zone layer's name is told just once.
  bool Get(int p) {
    if (made[p]) return true;
    if (t.mode == 0) {
      if (!LyrCreate(temp[p])) return false;
      at[p] = temp[p].own;
    } else if (t.typed.empty()) {
      char g[4];
      ModelGroup(p, g);
      if (!TargetLayerOfZone(ShortStr<kZoneNameLen>(zone), ShortStr<kZoneGroupLen>(g), at[p], undo)) return false;
      TLyrRec l;
      ShortStr<8> name;
      if (GetLyr(at[p], l)) LyrName(l, name);
      Info(GetMsgString(6269) + name.str() + GetMsgString(924));
    } else if (!TargetLayerNamed(ModelTargetName(zone, t, p), at[p], undo)) {
      return false;
    }
    made[p] = true;
    return true;
  }
  // Saves the temporary layers that were really made. ModelLayersBuild calls it whatever the
  // builder returned, so what was made before a break is saved as well.
  void Finish() {
    if (t.mode != 0) return;
    for (int p = 0; p < 4; ++p)
      if (made[p]) TargetLayerSaveAndFree(temp[p], ModelTargetName(zone, t, p), true);
  }
};

TLglAddr LastOf(const TLglAddr& layer) {
  TLyrRec l;
  TLglAddr nil;
  SetNil(nil);
  return GetLyr(layer, l) ? l.lastEnt : nil;
}

// The entities added to a layer after `before` (its last one then):
// noted for undo when asked, and drawn.
void FinishAfter(const TLglAddr& layer, const TLglAddr& before, bool undo) {
  TLyrRec l;
  TEntRec e;
  if (!GetLyr(layer, l)) return;
  TLglAddr at = l.firstEnt;
  if (!IsNil(before)) at = EntGet(e, before) ? e.next : TLglAddr{};
  for (int n = 0; !IsNil(at) && n < 1000000 && EntGet(e, at); ++n) {
    // The next address is taken first, so the walk does not depend on what the call leaves in e.
    at = e.next;
    TargetEntityFinish(e, false, undo);
  }
}

// Every entity of the layer, by address (the walk adds to other layers).
std::vector<TLglAddr> Entities(const TLglAddr& layer) {
  std::vector<TLglAddr> all;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, scan)) all.push_back(at);
  return all;
}

// A wall's polygons (and, asked, its openings' symbols) onto the targets.
void WallOnto(TDrawOpts& o, const TEntRec& wall, bool symbols, const TLglAddr& faces, const TLglAddr& symLayer,
              bool undo) {
  // The marks must be taken before WallToPolygons appends anything. Without symbols symLayer is
  // not looked at here, and the facade passes nil for it.
  const TLglAddr lastFaces = LastOf(faces), lastSyms = symbols ? LastOf(symLayer) : TLglAddr{};
  WallToPolygons(o, wall, symbols, faces, symLayer);
  FinishAfter(faces, lastFaces, undo);
  if (symbols) FinishAfter(symLayer, lastSyms, undo);
}

void ZoneInfo(int16_t before, const std::string& zone, int16_t after) {
  Info(GetMsgString(before) + zone + GetMsgString(after));
}

int16_t ModelBuild(const TSource& src, TTargets& tg) {
  ZoneInfo(6475, src.zone, 6476);
  // Both layers are needed before the walk, as one wall may write to each of them.
  if (!tg.Get(kModelPL3) || !tg.Get(kModelSM3)) return kModelNoTargets;
  TDrawOpts o{};
  for (const TLglAddr& at : Entities(src.layer)) {
    if (CheckUserBreak() != 0) return kModelBroken;
    TEntRec e;
    if (!EntGet(e, at)) continue;
    if (e.kind == VXEntWall) {
      WallOnto(o, e, true, tg.at[kModelPL3], tg.at[kModelSM3], tg.undo);
      continue;
    }
    TEntRec copy;
    // An entity that cannot be copied or moved is passed over and the walk goes on.
    if (!EntCopy(e, copy, 0) || !EntMoveToLayer(copy, tg.at[kModelSM3])) continue;
    TargetEntityFinish(copy, copy.index != 0, tg.undo);
  }
  return kModelBuilt;
}

// The walls and polylines of a layer.
void WallsAndPolylines(TEntScan& scan, const TLglAddr& layer) {
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  ScanAddType(scan, VXEntWall);
  ScanAddType(scan, VXEntPln);
}

// The faces a facade wall leaves out: the sides the contour does not touch,
// the bottom and top where it stands on or under another storey.
uint16_t FacadeFaces(const TEntRec& wall, const std::vector<TVec3>& contour, float leastBase, float greatestTop) {
  const TWaCo& W = wall.wall.Bound;
  const float sign = (W.Hinge & 1) ? -1.0f : 1.0f;
  bool neg = false, pos = false, any = false;
  for (const TVec3& p : contour) {
    TVec3 q;
    Wrld2WaCo(W, p, q);
    const float d = (q.x - W.Axis) * sign;
    if (q.y < W.Back - 10 || q.y > W.Front + 10 || std::fabs(d) > W.Width / 2 + 100) continue;
    any = true;
    neg = neg || d <= 0;
    pos = pos || d >= 0;
    if (neg && pos) break;
  }
  if (!any) return 0xFFFF;
  uint16_t f = 0;
  if (!neg) f |= kWallFacesNoNegative;
  if (!pos) f |= kWallFacesNoPositive;
  // With a range of 0 to 7000, a wall from 3500 to 7000 loses its bottom face and keeps its top.
  // Differences of up to 10 units count as equal.
  if (W.Base > leastBase + 10) f |= kWallFacesNoBottom;
  if (W.Hite < greatestTop - 10) f |= kWallFacesNoTop;
  return f;
}

int16_t FacadeBuild(const TSource& src, TTargets& tg) {
  ZoneInfo(6475, src.zone, 6476);
  InfoMsg(6472);
  if (!tg.Get(kModelFAC)) return kModelNoTargets;
  // The elevation range of all construction layers.
  float leastBase = 1e30f, greatestTop = -1e30f;
  TLyrRec l;
  std::string zone;
  int guard = 0;
  if (GetLyr(src.layer, l))
    for (TLglAddr at = LyrFirst(l.file); !IsNil(at) && guard < 65536 && GetLyr(at, l); at = l.next, ++guard) {
      float b = 0, h = 0;
      if (LayerConstructionZone(l, zone) && LyrGetWorkspace(l, b, h)) leastBase = std::min(leastBase, b), greatestTop = std::max(greatestTop, h);
    }
  // The floors' height range.
  float floorMin = 1e30f, floorMax = -1e30f;
  ShortStr<kZoneGroupLen> flo;
  ZoneGroupFLO(flo);
  if (ZoneLyrGet(ShortStr<kZoneNameLen>(src.zone), flo, false, l)) {
    TEntScan fs{};
    const auto polylines = [&] {
      ScanInit(fs);
      ScanSetLayer(fs, l.own);
      ScanAddType(fs, VXEntPln);
    };
    polylines();
    const bool any = !IsNil(ScanFirst(fs));
    // The test has already started the scan, so it is set up again for the extents.
    polylines();
    TVec3 mn{}, mx{};
    if (any) LyrExtents(fs, mn, mx), floorMin = mn.z, floorMax = mx.z;
  }
  // The outer contour, traced from a point a metre right of the plan.
  TEntScan scan{};
  WallsAndPolylines(scan, src.layer);
  TVec3 mn{}, mx{};
  LyrExtents(scan, mn, mx);
  TLglAddr first, last;
  SetNil(first), SetNil(last);
  WallsAndPolylines(scan, src.layer);
  if (ContourTrace(TVec3{mx.x + kUnitsPerMetre, (mn.y + mx.y) / 2, 0}, first, last, scan) != kTraceClosed) {
    InfoMsg(6474);
    return kModelNoContour;
  }
  InfoMsg(6473);
  std::vector<TVec3> contour;
  TPageFile* file = CurDwgFile();
  TPolyvertRec v{};
  for (TLglAddr a = first; !IsNil(a) && contour.size() < 1000000 && PolyvertGetFrom(v, a, first, file); a = v.next)
    contour.push_back(v.point);
  // The traced vertices are records in the drawing file; once copied into memory they are no
  // longer needed there.
  PolyvertDeleteAll(file, first, last);
  TDrawOpts o{};
  TLglAddr nil;
  SetNil(nil);
  for (const TLglAddr& at : Entities(src.layer)) {
    if (CheckUserBreak() != 0) return kModelBroken;
    TEntRec w;
    if (!EntGet(w, at) || w.kind != VXEntWall) continue;
    // Worked out from the stored height, before the wall is raised below; the raised top would
    // otherwise enter the comparison with greatestTop.
    const uint16_t faces = FacadeFaces(w, contour, leastBase, greatestTop);
    if (faces == 0xFFFF) continue;
    // A wall whose top meets the floor above reaches over it (not stored).
    TWaCo& W = w.wall.Bound;
    // With floors from 3500 to 3800, a top at 3495 is raised to 3810, while tops at 3400 and 3900
    // stay as they are.
    if (W.Hite + 10 >= floorMin && W.Hite <= floorMax) W.Hite = floorMax + 10;
    o.wallFaces = faces;
    WallOnto(o, w, false, tg.at[kModelFAC], nil, tg.undo);
  }
  return kModelBuilt;
}

int16_t WallPlanesBuild(const TSource& src, TTargets& tg) {
  ZoneInfo(6588, src.zone, 6589);
  if (!tg.Get(kModelPG3)) return kModelNoTargets;
  const TLglAddr layer = tg.at[kModelPG3];
  std::vector<TVec3> pts(kPlaneMax);
  for (const TLglAddr& at : Entities(src.layer)) {
    if (CheckUserBreak() != 0) return kModelBroken;
    TEntRec w;
    if (!EntGet(w, at) || w.kind != VXEntWall) continue;
    const TLglAddr before = LastOf(layer);
    const int n = WallPlaneCount(w);
    bool ok = true;
    for (int i = 1; i <= n && ok; ++i) {
      const int k = WallPlanePolygon(w, i, n, pts.data(), kPlaneMax);
      // Up to 36 vertices a polygon; a longer outline in fans from its first vertex.
      for (int s = 1; s + 1 < k && ok; s += kPolyMaxPoints - 2) {
        TVec3 part[kPolyMaxPoints];
        part[0] = pts[0];
        int m = 1;
        for (int j = s; j < k && m < kPolyMaxPoints; ++j) part[m++] = pts[size_t(j)];
        // A polygon that cannot be added ends the work on this wall; the next wall is still tried.
        ok = m >= 3 && WallPolygonAdd(w, part, m, layer);
      }
    }
    FinishAfter(layer, before, tg.undo);
    LyrEndLastGroup(layer);
  }
  return kModelBuilt;
}

}  // namespace

void ModelGroup(int product, char group[4]) {
  static const char* const kGroups[4] = {"PL3", "SM3", "FAC", "PG3"};
  // Four bytes include the closing zero; the mask keeps the index inside the table.
  std::memcpy(group, kGroups[product & 3], 4);
}

std::string ModelTargetName(const std::string& zone, const TModelTargets& t, int product) {
  char g[4];
  ModelGroup(product, g);
  if (t.typed.empty() && t.mode == 1) {
    TLyrRec l;
    if (ZoneLyrGet(ShortStr<kZoneNameLen>(zone), ShortStr<kZoneGroupLen>(g), false, l)) {
      ShortStr<8> n;
      LyrName(l, n);
      return n.str();
    }
    // The name a zone layer of the group is made with.
    return (zone + g).substr(0, 8);
  }
  const std::string code = GetMsgString(kMsgCode[product & 3]);
  std::string head = zone + t.typed;
  // The head gives way to the code: with a code of 3 characters, zone "EG01" and typed "TEST" keep
  // "EG01T". A code of 8 or more leaves no room for the head.
  if (head.size() + code.size() > 8) head.resize(code.size() < 8 ? 8 - code.size() : 0);
  return (head + code).substr(0, 8);
}

int WallPlaneCount(const TEntRec& wall) {
  const TWaCo& W = wall.wall.Bound;
  if (wall.kind != VXEntWall || !W.IsArc) return 1;
  const double n = std::round(4.0 * std::fabs(W.Front - W.Back) / kUnitsPerMetre);
  // An arc 5 m long gives 20 parts; one of 2 m would give 8 and is raised to 12. The upper limit
  // is tested on the double, before the conversion to int could overflow.
  return n > 1000 ? 1000 : std::max(12, int(n));
}

// Each call finds the trimmed ends anew from the wall's junctions, then cuts that range into n
// equal parts. All calls for one wall must use the same n, or the parts do not join up. Arguments
// out of range and entities that are no walls give 0 vertices.
int WallPlanePolygon(const TEntRec& wall, int i, int n, TVec3* out, int cap) {
  if (wall.kind != VXEntWall || n < 1 || i < 1 || i > n) return 0;
  const TWaCo& W = wall.wall.Bound;
  float back = W.Back, front = W.Front;
  TEntRec part;
  TLglAddr at = wall.wall.firstChild;
  for (int k = 0; k < kChainGuard && !IsNil(at) && EntGetAt(part, at, wall.file); ++k) {
    at = part.next;
    if (part.kind != VXEntWallJunc || (part.junc.Kind != 1 && part.junc.Kind != 3)) continue;
    // The middle of the other wall's end line, along this wall.
    const TWaCo& S = part.junc.Surf;
    TVec3 a, b, q;
    WaCo2Wrld(S, TVec3{S.Axis, S.Back, W.Base}, a);
    WaCo2Wrld(S, TVec3{S.Axis, S.Front, W.Base}, b);
    // The midpoint goes through world coordinates because the two walls have separate coordinate
    // systems. Only its position along this wall is used, in place of the end that the junction
    // belongs to.
    Wrld2WaCo(W, TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, W.Base}, q);
    (part.junc.Bound.Hinge & kHingeFront ? front : back) = q.y;
  }
  const float d = (front - back) / float(n);
  // With back 0, front 4000 and n 4, part 2 runs from 1000 to 2000. If front lies below back, d is
  // negative, so the limits are put in order for the outline.
  const float from = back + float(i - 1) * d, to = back + float(i) * d;
  return WallAxisOutline(wall, std::min(from, to), std::max(from, to), out, cap);
}

bool ModelTargetsHoldEntities(const TLglAddr& current, const TModelTargets& t, bool allZones) {
  if (t.mode == 0) return false;
  for (const TSource& s : Sources(current, allZones))
    for (int p = 0; p < 4; ++p) {
      // Must name the same products that ModelLayersBuild makes: the facade excludes the wall
      // planes even when their switch is set.
      const bool used = t.facade ? p == kModelFAC : (p == kModelPL3 || p == kModelSM3 || (t.planes && p == kModelPG3));
      if (!used) continue;
      TLglAddr at;
      if (LyrFind(ShortStr<8>(ModelTargetName(s.zone, t, p)), at) && TargetLayerHoldsEntities(at)) return true;
    }
  return false;
}

int16_t ModelLayersBuild(const TLglAddr& current, const TModelTargets& t, bool allZones) {
  const std::vector<TSource> sources = Sources(current, allZones);
  if (sources.empty()) return kModelNoSource;
  RedrawDrawing(false);
  const bool undo = t.mode != 0;
  if (undo) UndoBeginStep();
  int16_t result = kModelBuilt;
  for (const TSource& s : sources) {
    TTargets tg{t, s.zone, undo, {}, {}};
    int16_t r;
    if (t.facade) {
      r = FacadeBuild(s, tg);
    } else {
      r = ModelBuild(s, tg);
      // The wall planes follow only a completed model, so a break or a missing target there skips
      // them.
      if (r == kModelBuilt && t.planes) r = WallPlanesBuild(s, tg);
    }
    tg.Finish();
    // Keeps the latest failure: if one zone finds no contour and the next is built, the result is
    // still kModelNoContour. Only a break or missing targets end the loop, a missing contour does
    // not.
    if (r != kModelBuilt) result = r;
    if (r == kModelBroken || r == kModelNoTargets) break;
  }
  if (undo) UndoEndStep(kUndoModel);
  return result;
}

// `zone` is written only when the answer is true, so callers may reuse one string over many
// layers.
bool LayerConstructionZone(const TLyrRec& l, std::string& zone) {
  ShortStr<kZoneNameLen> z;
  ShortStr<kZoneGroupLen> g;
  ShortStr<kZoneSuffixLen> suffix;
  ShortStr<kZoneGroupLen> con;
  ZoneGroupCON(con);
  if (!LyrZoneParts(l, z, g, suffix) || Upper(g.str()) != con.str()) return false;
  zone = z.str();
  return true;
}
