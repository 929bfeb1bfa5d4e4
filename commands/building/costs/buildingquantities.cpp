// The building's quantities walked from the drawing (see buildingquantities.h).
#include "commands/building/costs/buildingquantities.h"

#include <cmath>
#include <cstring>
#include <map>

#include "kernel/base/measures.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/walljunc.h"
#include "kernel/database/entgeom.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/walls/wallfaces.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/wallroof.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kRoofFaceWord = 5135;  // user word 0 of a roof's covering faces
constexpr int16_t kRoomOutline = 1, kCeilingOutline = 2;

double M(double units) { return units * double(kMmPerUnit) / 1000.0; }
double M2(double units) { return units * std::pow(double(kMmPerUnit) / 1000.0, 2); }
double M3(double units) { return units * std::pow(double(kMmPerUnit) / 1000.0, 3); }

std::string LayerName(const TLyrData& l) {
  std::string s(reinterpret_cast<const char*>(l.name), strnlen(reinterpret_cast<const char*>(l.name), sizeof l.name));
  s.resize(plat::TrimTextRightOf(s, std::string_view(" \0", 2)).size());
  return s;
}

struct TLayerInfo {
  std::string name, group, zone;
  bool known = false;
  float zoneHeight = 0;  // the zone's working space, 0 without a zone
};

TLayerInfo InfoOf(const TLglAddr& at, std::map<std::pair<uint16_t, uint16_t>, TLayerInfo>& cache) {
  const auto key = std::make_pair(uint16_t(at.page), uint16_t(at.offset));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TLayerInfo info;
  TLyrRec l;
  if (GetLyr(at, l)) {
    info.known = true;
    info.name = LayerName(l);
    ShortStr<kZoneNameLen> zone;
    ShortStr<kZoneGroupLen> group;
    ShortStr<kZoneSuffixLen> suffix;
    if (LyrZoneParts(l, zone, group, suffix)) {
      info.zone = zone.str();
      info.group = group.str();
      TLyrRec con;
      float base = 0, top = 0;
      if (ZoneLyrGet(zone, ShortStr<kZoneGroupLen>("CON"), false, con) && LyrGetWorkspace(con, base, top) && top > base)
        info.zoneHeight = top - base;
    }
  }
  cache[key] = info;
  return info;
}

bool IsStairLayer(const TLayerInfo& l) { return l.group == "SCH" || l.name == "SCHODY"; }

// The storey a layer belongs to: its zone, else the layer itself.
std::string StoreyOf(const TLayerInfo& l) { return l.zone.empty() ? "\x01" + l.name : l.zone; }

// One outer ring of walls of a storey: the traced polyline (kept in the
// drawing while the figures are made, then deleted), its area and the
// height range of its walls and of the ceilings on them.
struct TRing {
  std::string storey;
  TEntRec pl;
  double area = 0;  // drawing units squared
  float base = 0, top = 0;
};

// Whether the point lies inside an entity's plan outline (crossings of a
// ray to the right with its segments).
bool InsideOutline(const TEntOutline& o, const TVec3& p) {
  bool in = false;
  for (const auto& seg : o.segs) {
    const TVec3 &a = o.pts[size_t(seg.first)], &b = o.pts[size_t(seg.second)];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

struct TRingWall {
  TLglAddr layer;
  std::string storey;
  TEntRec wall;
};

// The outer rings of the walls of every storey: from points just beside
// each side of every wall, the ring of the walls of its layer that encloses
// the point (WallsOuterRingPolyline: a house with inner walls gives its
// outside faces), each ring once per storey. Walls that stand in no ring
// (a garden wall) are marked in `ringed`.
std::vector<TRing> OuterRings(const std::vector<TRingWall>& walls, std::vector<bool>& ringed) {
  std::vector<TRing> rings;
  ringed.assign(walls.size(), false);
  const float beside = 20.0f / float(kMmPerUnit);  // 20 mm off the wall's side
  for (const TRingWall& w : walls) {
    TEntOutline o;
    EntPlanOutline(w.wall, o);
    for (const auto& seg : o.segs) {
      const TVec3 &a = o.pts[size_t(seg.first)], &b = o.pts[size_t(seg.second)];
      const double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
      if (len < 4 * beside) continue;
      const float nx = float(-(b.y - a.y) / len), ny = float((b.x - a.x) / len);
      for (const float side : {1.0f, -1.0f}) {
        const TVec3 p{(a.x + b.x) / 2 + side * beside * nx, (a.y + b.y) / 2 + side * beside * ny, 0};
        // Inside the wall's own body: a free-standing wall would be a ring of its own.
        if (InsideOutline(o, p)) continue;
        bool known = false;
        for (const TRing& r : rings) known = known || (r.storey == w.storey && PlinePointInside(r.pl, p, false) == 1);
        if (known) continue;
        TEntScan scan{};
        ScanInit(scan);
        ScanSetLayer(scan, w.layer);
        TLglAddr at = kNilAddr;
        if (WallsOuterRingPolyline(p, scan, 0, 0, w.layer, at) != kWallRoomFound) continue;
        TRing r;
        r.storey = w.storey;
        if (!EntGet(r.pl, at)) continue;
        float area = 0;
        PlineArea(r.pl, area, false);
        r.area = std::fabs(double(area));
        rings.push_back(r);
      }
    }
  }
  // The heights of each ring: of the walls standing in it.
  for (TRing& r : rings) {
    bool any = false;
    for (size_t i = 0; i < walls.size(); ++i) {
      const TRingWall& w = walls[i];
      if (w.storey != r.storey) continue;
      TEntOutline o;
      EntPlanOutline(w.wall, o);
      bool inside = !o.pts.empty();
      for (const TVec3& p : o.pts) inside = inside && PlinePointInside(r.pl, p, false) >= 0;
      if (!inside) continue;
      ringed[i] = true;
      const float lo = std::min(w.wall.wall.Bound.Base, w.wall.wall.Bound.Hite);
      const float hi = std::max(w.wall.wall.Bound.Base, w.wall.wall.Bound.Hite);
      r.base = any ? std::min(r.base, lo) : lo;
      r.top = any ? std::max(r.top, hi) : hi;
      any = true;
    }
  }
  return rings;
}

}  // namespace

int TBuildingQuantities::Walls() const {
  int n = 0;
  for (const TWallLayerQuantity& w : wallLayers) n += w.walls;
  return n;
}

double TBuildingQuantities::WallVolume() const {
  double v = 0;
  for (const TWallLayerQuantity& w : wallLayers) v += w.volume;
  return v;
}

double TBuildingQuantities::WallNetArea() const {
  double a = 0;
  for (const TWallLayerQuantity& w : wallLayers) a += w.netArea;
  return a;
}

TBuildingQuantities ComputeBuildingQuantities(bool layersOnOnly) {
  TBuildingQuantities q;
  if (!Dwg()) return q;
  std::map<std::pair<uint16_t, uint16_t>, TLayerInfo> layers;
  std::map<std::string, size_t> wallRow;
  std::vector<TRingWall> ringWalls;
  std::vector<double> wallVolumes;
  std::vector<TEntRec> ceilings;
  struct TRoom {
    TEntRec pl;
    double area, volume;
  };
  std::vector<TRoom> rooms;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, layersOnOnly ? kScanLayersOn : kScanAllLayers);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    const TLayerInfo layer = InfoOf(e.layer, layers);
    if (e.kind == VXEntWall) {
      ringWalls.push_back({e.layer, StoreyOf(layer), e});
      auto at = wallRow.find(layer.name);
      if (at == wallRow.end()) {
        at = wallRow.emplace(layer.name, q.wallLayers.size()).first;
        q.wallLayers.push_back(TWallLayerQuantity{});
        q.wallLayers.back().layer = layer.name;
      }
      TWallLayerQuantity& row = q.wallLayers[at->second];
      float length = 0, volume = 0;
      WallLength(e, length);
      WallVolume(e, volume);
      const double width = std::fabs(e.wall.Bound.Width);
      const double face = width > 0 ? double(volume) / width : 0;  // the face under the roofs
      double openings = 0;
      TEntRec p;
      int guard = 0;
      for (TLglAddr c = e.wall.firstChild; !IsNil(c) && guard < 10000 && EntGet(p, c); c = p.next, ++guard) {
        if (p.kind != VXEntWallOpen) continue;
        TFaceArea f{};
        OpeningFaceArea(p, f);
        const double area = std::fabs(double(f.area));
        openings += area;
        ++q.openings;
        q.openingArea += M2(area);
      }
      if (row.walls == 0) row.thickness = M(width);
      else if (std::fabs(row.thickness - M(width)) > 1e-6) row.mixedThickness = true;
      ++row.walls;
      row.length += M(length);
      row.grossArea += M2(face);
      row.openingArea += M2(openings);
      row.netArea += M2(std::max(0.0, face - openings));
      row.volume += M3(std::max(0.0, double(volume) - openings * width));
      wallVolumes.push_back(M3(std::max(0.0, double(volume) - openings * width)));
    } else if (e.kind == VXEntPln && e.pln.pclos) {
      float area = 0;
      if (e.pln.Typ == kCeilingOutline && e.pln.Cover) {
        PlineArea(e, area, true);
        ++q.ceilings;
        q.ceilingArea += M2(std::fabs(area));
        q.ceilingVolume += M3(std::fabs(area) * std::fabs(e.pln.hite - e.pln.base));
        ceilings.push_back(e);
      } else if (e.pln.Typ == kRoomOutline && layer.group == "ROM") {
        PlineArea(e, area, true);
        ++q.rooms;
        q.roomArea += M2(std::fabs(area));
        q.roomVolume += M3(std::fabs(area) * layer.zoneHeight);
        rooms.push_back({e, M2(std::fabs(area)), M3(std::fabs(area) * layer.zoneHeight)});
      }
    } else if (e.kind == VXEntSlb && e.user0 == kRoofFaceWord) {
      ++q.roofFaces;
      q.roofArea += M2(Polygon3DArea(e));
    }
    // A stair is one group on the stair layer: its last entity ends it.
    if (e.last && IsStairLayer(layer) && e.kind == VXEntSlb) ++q.stairs;
  }
  // The gross figures of the storeys: the area inside the walls' outer
  // ring, times the height from the walls' foot to the top of the walls or
  // of the ceilings on them, whichever is higher. A room that lies in no
  // ring (no walls round it) counts with its own area and volume; a wall
  // in no ring (a garden wall) adds its volume only.
  std::vector<bool> ringed;
  std::vector<TRing> rings = OuterRings(ringWalls, ringed);
  for (TRing& r : rings) {
    for (const TEntRec& c : ceilings) {
      TEntOutline o;
      EntPlanOutline(c, o);
      if (o.pts.empty() || PlinePointInside(r.pl, o.pts[0], false) < 0) continue;
      const float lo = std::min(c.pln.base, c.pln.hite), hi = std::max(c.pln.base, c.pln.hite);
      if (lo >= r.base - 1 && lo <= r.top + 1) r.top = std::max(r.top, hi);
    }
    q.storeyRings.push_back({r.storey[0] == '\x01' ? r.storey.substr(1) : r.storey, M2(r.area), M(r.top - r.base)});
    q.grossFloorArea += M2(r.area);
    q.grossVolumeOfStoreys += M3(r.area * double(r.top - r.base));
  }
  for (const TRoom& room : rooms) {
    TEntOutline o;
    EntPlanOutline(room.pl, o);
    bool inRing = false;
    for (const TRing& r : rings) inRing = inRing || (!o.pts.empty() && PlinePointInside(r.pl, o.pts[0], false) >= 0);
    if (inRing) continue;
    q.grossFloorArea += room.area;
    q.grossVolumeOfStoreys += room.volume;
  }
  for (size_t i = 0; i < ringWalls.size(); ++i)
    if (!ringed[i]) q.grossVolumeOfStoreys += wallVolumes[i];
  for (TRing& r : rings) EntDelete(r.pl);
  return q;
}
