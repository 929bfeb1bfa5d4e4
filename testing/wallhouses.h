#pragma once
// Drawings of walls as users draw them, for the hidden-line tests and
// benchmarks: rooms of four walls joined at their corners, a window in each
// wall, and houses (a room of 10 x 8 m with windows and a door) under a hip
// roof that the roof library computes, placed as the roof designer places
// it. Everything goes onto the open drawing (its current layer, the roofs
// onto the roof layer). And the axonometric view the hidden-line scene of
// such a drawing is seen in.

#include <cmath>
#include <string>
#include <vector>

#include "commands/building/roofs/roofdesign.h"
#include "kernel/base/measures.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace wallhouses {

inline float Mm(double mm) { return float(mm / kMmPerUnit); }

// A straight wall 300 mm thick and 2.8 m high along its axis; false when the
// drawing refuses it.
inline bool AddWall(float x1, float y1, float x2, float y2, TEntRec& e) {
  EntInit(e, VXEntWall);
  WaCoInit(e.wall.Bound);
  WaCoSetLine(e.wall.Bound, TVec3{x1, y1, 0}, TVec3{x2, y2, Mm(2800)});
  e.wall.Bound.Width = Mm(300);
  e.wall.Bound.Base = 0;
  e.wall.Bound.Hite = Mm(2800);
  SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
  return EntAdd(e, Dwg()->pen, DwgCurLayer()) && EntAssignCadid(e);
}

// An opening of `kind` (1 door, 3 window) from `at` along the wall, `width`
// wide, from base to hite.
inline bool AddOpening(TEntRec& wall, int16_t kind, double at, double width, double base, double hite) {
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  o.wopen.Bound = wall.wall.Bound;
  o.wopen.Bound.Back = wall.wall.Bound.Back + Mm(at), o.wopen.Bound.Front = wall.wall.Bound.Back + Mm(at + width);
  o.wopen.Bound.Base = Mm(base), o.wopen.Bound.Hite = Mm(hite);
  o.wopen.Kind = kind;
  o.wopen.Depth = Mm(150);
  o.wopen.wall = wall.own;
  return WallPartAdd(o, wall) && EntUpdate(wall);
}

// A room of four walls round (x, y) .. (x + w, y + h) in mm, joined at its
// corners, with `windows` windows of 1.2 m spread along each wall, and a door
// in the first wall when asked.
inline bool AddRoom(double x, double y, double w, double h, int windows, bool door) {
  const double cx[4] = {x, x + w, x + w, x}, cy[4] = {y, y, y + h, y + h};
  TEntRec walls[4];
  for (int i = 0; i < 4; ++i)
    if (!AddWall(Mm(cx[i]), Mm(cy[i]), Mm(cx[(i + 1) % 4]), Mm(cy[(i + 1) % 4]), walls[i])) return false;
  for (int i = 0; i < 4; ++i) {
    TEntRec& a = walls[i];
    TEntRec& b = walls[(i + 1) % 4];
    const TVec3 at{Mm(cx[(i + 1) % 4]), Mm(cy[(i + 1) % 4]), 0};
    if (!EntGet(a, a.own) || !EntGet(b, b.own) || !WallJoinCorner(a, b, at, false) || !EntUpdate(a) ||
        !EntUpdate(b))
      return false;
  }
  for (int i = 0; i < 4; ++i) {
    TEntRec& wall = walls[i];
    if (!EntGet(wall, wall.own)) return false;
    const double len = i % 2 ? h : w;
    const bool withDoor = door && i == 0;
    const int n = windows + (withDoor ? 1 : 0);
    for (int k = 0; k < n; ++k) {
      const double at = len * (k + 1) / (n + 1) - 600;
      const bool isDoor = withDoor && k == n / 2;
      if (!AddOpening(wall, isDoor ? 1 : 3, at, isDoor ? 1000 : 1200, isDoor ? 0 : 900, 2100))
        return false;
    }
  }
  return true;
}

// side x side rooms of 4 x 4 m on a pitch of 5 m, a window in every wall
// (26 x 26: 676 rooms, 2,704 walls; 50 x 50: 10,000 walls).
inline bool AddRooms(int side) {
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      if (!AddRoom(5000.0 * i, 5000.0 * j, 4000, 4000, 1, false)) return false;
  return true;
}

// The hip roof of the house outline 10 x 8 m at the origin: slope 40
// degrees, eaves at 2.8 m, overhang 0.5 m, as the library computes it; empty
// with the reason in error when it cannot.
inline std::vector<TRoofSlab> HouseRoof(const TRoofLib& lib, std::string& error) {
  TRoofOutline outline;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10000.0, 0.0}, {10000.0, 8000.0}, {0.0, 8000.0}})
    outline.outer.push_back({Mm(x), Mm(y)});
  TRoofSides sides;
  sides.eaves = Mm(2800);
  sides.slope = 40;
  sides.overhang = Mm(500);
  std::vector<TRoofSlab> slabs;
  DACH_Struktur* roof = RoofMakeOverOutline(lib, outline, sides, error);
  if (!roof) return slabs;
  if (lib.BerechneDasDachNeu(roof, 0) != 1) error = "BerechneDasDachNeu";
  else if (!RoofCollectSlabs(lib, roof, slabs)) error = "RoofCollectSlabs";
  lib.Dach32FreeHandle(&roof);
  return slabs;
}

// n x n houses on a pitch of 16 x 14 m: the room with three windows a wall
// and a door, the roof's slabs (`roof`, HouseRoof) moved over it, on the
// roof layer.
inline bool AddHouses(int n, const std::vector<TRoofSlab>& roof) {
  TLglAddr layer;
  const TLglAddr walls = DwgCurLayer();
  if (!RoofDesignLayer(layer)) return false;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = 16000.0 * i, y = 14000.0 * j;
      DwgSetCurLayer(walls);
      if (!AddRoom(x, y, 10000, 8000, 3, true)) return false;
      std::vector<TRoofSlab> moved = roof;
      for (TRoofSlab& s : moved)
        for (std::vector<TVec3>* side : {&s.a, &s.b})
          for (TVec3& p : *side) p.x += float(x / 1000), p.y += float(y / 1000);
      if (RoofPlaceInDrawing(moved, {}, Mm(2800), layer).failed) return false;
    }
  DwgSetCurLayer(walls);
  return true;
}

// The axonometric view of hidlines_bench (z turned by 45 degrees, then
// tipped to the isometric angle) over the plan box lo .. hi (units).
inline THidSceneView AxonometricView(const TVec3& lo, const TVec3& hi) {
  THidSceneView v;
  MatrixSetRotate(v.view, 2, 0.7853982f);
  MatrixCatRotate(v.view, 0, -0.9553166f);
  const float size = std::max(hi.x - lo.x, hi.y - lo.y) * 1.5f + std::fabs(lo.x) + std::fabs(lo.y);
  v.winMin = {-size, -size, 0};
  v.winMax = {size, size, 0};
  return v;
}

}  // namespace wallhouses
