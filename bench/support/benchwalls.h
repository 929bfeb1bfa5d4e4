#pragma once
// Walls as users draw them, for benchmarks: wall i of rows of perRow walls,
// 5 m long (every third one a little askew), 300 wide and 2.8 m high, with
// a door, two windows and a recess, on the current layer of the open
// drawing; read back with its parts. And the count of the plan lines of
// walls, expanded through the wall-line state machine, as the baseline the
// wall benchmarks set their work beside.

#include <cstddef>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

inline bool BenchWallWithOpenings(int i, int perRow, TEntRec& w) {
  const float x = float(i % perRow) * 6000, y = float(i / perRow) * 1500;
  EntInit(w, VXEntWall);
  WaCoInit(w.wall.Bound);
  WaCoSetLine(w.wall.Bound, TVec3{x, y, 0}, TVec3{x + 5000, y + float(i % 3) * 300, 2800});
  w.wall.Bound.Width = 300, w.wall.Bound.Base = 0, w.wall.Bound.Hite = 2800;
  SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
  if (!EntAdd(w, TLineAttr{7, 1, 1, 0, 314.96f, 0}, DwgCurLayer())) return false;
  const struct {
    int16_t kind;
    float back, front, base, hite, depth;
    uint16_t hinge;
  } parts[4] = {{1, 500, 1400, 0, 2100, 300, 0},
                {3, 1800, 3000, 900, 2400, 150, 0},
                {3, 3300, 4200, 900, 2400, 150, 0},
                {4, 4400, 4800, 300, 2000, 100, 1}};
  for (const auto& p : parts) {
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = w.wall.Bound;
    o.wopen.Bound.Back = w.wall.Bound.Back + p.back, o.wopen.Bound.Front = w.wall.Bound.Back + p.front;
    o.wopen.Bound.Base = p.base, o.wopen.Bound.Hite = p.hite;
    o.wopen.Bound.Hinge = p.hinge;
    o.wopen.Kind = p.kind, o.wopen.Depth = p.depth;
    if (!WallPartAdd(o, w) || !EntUpdate(w)) return false;
  }
  return EntGet(w, w.own);
}

inline size_t BenchPlanLineCount(std::vector<TEntRec>& walls) {
  static size_t count;
  struct Sink {
    static void Line(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++count; }
    static void Point(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}
  };
  TMat4 m;
  MatrixUnit(m);
  TDrawOpts o{};
  count = 0;
  for (TEntRec& w : walls) EntExpand(o, w, 1, 0, m, Sink::Line, Sink::Point);
  return count;
}
