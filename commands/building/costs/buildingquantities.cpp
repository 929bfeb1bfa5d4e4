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
#include "kernel/database/zones.h"
#include "kernel/expansion/walls/wallfaces.h"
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
  double wallPlanArea = 0;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, layersOnOnly ? kScanLayersOn : kScanAllLayers);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    const TLayerInfo layer = InfoOf(e.layer, layers);
    if (e.kind == VXEntWall) {
      auto at = wallRow.find(layer.name);
      if (at == wallRow.end()) {
        at = wallRow.emplace(layer.name, q.wallLayers.size()).first;
        q.wallLayers.push_back(TWallLayerQuantity{});
        q.wallLayers.back().layer = layer.name;
      }
      TWallLayerQuantity& row = q.wallLayers[at->second];
      float length = 0, volume = 0, plan = 0;
      WallLength(e, length);
      WallVolume(e, volume);
      WallArea(e, plan);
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
      wallPlanArea += M2(plan);
    } else if (e.kind == VXEntPln && e.pln.pclos) {
      float area = 0;
      if (e.pln.Typ == kCeilingOutline && e.pln.Cover) {
        PlineArea(e, area, true);
        ++q.ceilings;
        q.ceilingArea += M2(std::fabs(area));
        q.ceilingVolume += M3(std::fabs(area) * std::fabs(e.pln.hite - e.pln.base));
      } else if (e.pln.Typ == kRoomOutline && layer.group == "ROM") {
        PlineArea(e, area, true);
        ++q.rooms;
        q.roomArea += M2(std::fabs(area));
        q.roomVolume += M3(std::fabs(area) * layer.zoneHeight);
      }
    } else if (e.kind == VXEntSlb && e.user0 == kRoofFaceWord) {
      ++q.roofFaces;
      q.roofArea += M2(Polygon3DArea(e));
    }
    // A stair is one group on the stair layer: its last entity ends it.
    if (e.last && IsStairLayer(layer) && e.kind == VXEntSlb) ++q.stairs;
  }
  q.grossFloorArea = q.ceilings > 0 ? q.ceilingArea : q.roomArea + wallPlanArea;
  return q;
}
