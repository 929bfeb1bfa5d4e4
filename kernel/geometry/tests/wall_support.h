#pragma once
// Walls of the open drawing for tests: a straight wall made on the current
// layer, a room of four joined walls, an opening in a wall, an entity read anew, and the junction records of
// a wall.

#include <vector>

#include <gtest/gtest.h>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

// A straight wall along its axis from (x1, y1) to (x2, y2), drawn in `pen`
// on the current layer and given its cadid.
inline TEntRec AddWall(const TLineAttr& pen, float x1, float y1, float x2, float y2, float width = 100,
                       float base = 0, float hite = 300) {
  TEntRec e;
  EntInit(e, VXEntWall);
  WaCoInit(e.wall.Bound);
  WaCoSetLine(e.wall.Bound, TVec3{x1, y1, base}, TVec3{x2, y2, hite});
  e.wall.Bound.Width = width;
  e.wall.Bound.Base = base;
  e.wall.Bound.Hite = hite;
  SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
  EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
  EXPECT_TRUE(EntAssignCadid(e));
  return e;
}

// A room of four walls round (0, 0) .. (x, y), counter-clockwise from the
// origin, joined at their corners; the walls as stored afterwards.
inline std::vector<TEntRec> AddJoinedRoom(const TLineAttr& pen, float x, float y, float width, float hite) {
  std::vector<TEntRec> w = {AddWall(pen, 0, 0, x, 0, width, 0, hite), AddWall(pen, x, 0, x, y, width, 0, hite),
                            AddWall(pen, x, y, 0, y, width, 0, hite), AddWall(pen, 0, y, 0, 0, width, 0, hite)};
  const TVec3 at[4] = {{x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    TEntRec& a = w[i];
    TEntRec& b = w[(i + 1) % 4];
    EXPECT_TRUE(EntGet(a, a.own) && EntGet(b, b.own));
    EXPECT_TRUE(WallJoinCorner(a, b, at[i], false));
    EXPECT_TRUE(EntUpdate(a) && EntUpdate(b));
  }
  return w;
}

// An opening of a kind over back..front of the wall (along-positions) from
// base to hite, with its depth and hinge, added to the wall (written back).
inline TEntRec AddOpening(TEntRec& wall, int16_t kind, float back, float front, float base, float hite,
                          float depth, uint16_t hinge = 0) {
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  o.wopen.Bound = wall.wall.Bound;
  o.wopen.Bound.Back = back, o.wopen.Bound.Front = front;
  o.wopen.Bound.Base = base, o.wopen.Bound.Hite = hite;
  o.wopen.Bound.Hinge = hinge;
  o.wopen.Kind = kind;
  o.wopen.Depth = depth;
  o.wopen.wall = wall.own;
  EXPECT_TRUE(WallPartAdd(o, wall));
  EXPECT_TRUE(EntUpdate(wall));
  return o;
}

// The entity as stored now.
inline TEntRec Reread(const TEntRec& e) {
  TEntRec r;
  EXPECT_TRUE(EntGet(r, TLglAddr(e.own)));
  return r;
}

// The junction records among the wall's children, in list order.
inline std::vector<TEntRec> Juncs(const TEntRec& w) {
  std::vector<TEntRec> out;
  TEntRec p;
  for (TLglAddr a = w.wall.firstChild; !IsNil(a) && EntGetAt(p, a, w.file); a = p.next)
    if (p.kind == VXEntWallJunc) out.push_back(p);
  return out;
}
