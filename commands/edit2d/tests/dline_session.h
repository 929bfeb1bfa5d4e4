#pragma once
// A drawing of walls drawn as double lines with lines, arcs and circles
// beside them, and the session that edits it through the trim menu: a
// fillet, a chamfer, a corner, a join, a trim that also extends, a T
// junction, an L corner, a closed gap, an opened cross junction and three
// cut-outs. Shared by the session test and the picture test.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "testing/scripted.h"

namespace dlsession {

// One entity: kind 1 line x1 y1 x2 y2; 2 circle cx cy r; 4 arc cx cy r start end.
struct TItem {
  int16_t kind;
  float a, b, c, d, e = 0;
};

inline const std::vector<TItem>& Drawing() {
  static const std::vector<TItem> items = {
      // T junction: a wall running into the face x = 5.
      {1, 0, 0, 4.6f, 0}, {1, 0, 1, 4.6f, 1}, {1, 5, -3, 5, 4},
      // L corner.
      {1, 20, 0.5f, 20, 6}, {1, 21, 1.5f, 21, 6}, {1, 20.5f, 0, 26, 0}, {1, 21.5f, 1, 26, 1},
      // A gap in a wall.
      {1, 0, 10, 4, 10}, {1, 6, 10, 10, 10}, {1, 0, 11, 4, 11}, {1, 6, 11, 10, 11},
      // Two walls crossing.
      {1, 14, 12, 26, 12}, {1, 14, 14, 26, 14}, {1, 18, 8, 18, 18}, {1, 20, 8, 20, 18},
      // Lines, a circle and an arc crossing each other.
      {1, 0, 25, 10, 25}, {1, 3, 22, 3, 28}, {1, 7, 22, 7, 28}, {2, 15, 25, 3, 0}, {1, 16, 21.5f, 16, 28.5f},
      {4, 30, 25, 3, 0, float(M_PI)}, {1, 30, 21.5f, 30, 28.5f},
      // Fillet, chamfer, corner, join, trim and extend.
      {1, 36, -18, 41, -18}, {1, 44, -16, 44, -10}, {1, 48, -18, 53, -18}, {1, 56, -16, 56, -10},
      {1, 36, -6, 41, -6}, {2, 46, -6, 2, 0}, {1, 36, -2, 41, -2}, {1, 42, -2, 46, -2},
      {1, 36, 3, 46, 3}, {1, 36, 7, 38, 7},
  };
  return items;
}

// The drawing with the trim settings the session needs: fillets of radius
// 1 that trim, chamfers of 1 and 1, selections by window.
inline void AddDrawing() {
  TTrimSettings ts = TrimSettingsGet();
  ts.filletRadius = 1;
  ts.filletTrim = 1;
  ts.chamfer1 = ts.chamfer2 = 1;
  TrimSettingsPut(ts);
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  EditSettingsPut(es);
  for (const TItem& i : Drawing()) {
    TEntRec e;
    EntInit(e, i.kind);
    if (i.kind == 1) {
      e.lin.pt1 = {i.a, i.b, 0};
      e.lin.pt2 = {i.c, i.d, 0};
    } else {
      e.arc.Center = {i.a, i.b, 0};
      e.arc.Radius = i.c;
      e.arc.Startang = i.d;
      e.arc.Endang = i.e;
    }
    EntAdd(e, Dwg()->pen, DwgCurLayer());
  }
}

// The drawing after the session, in list order (pieces behind their lines).
inline std::vector<TItem> Edited() {
  const float c = std::acos(1.f / 3);
  return {
      {1, 0, 0, 5, 0},       {1, 0, 1, 5, 1},       {1, 5, -3, 5, 0},      {1, 5, 1, 5, 4},
      {1, 20, 0, 20, 6},     {1, 21, 1, 21, 6},     {1, 20, 0, 26, 0},     {1, 21, 1, 26, 1},
      {1, 0, 10, 10, 10},    {1, 0, 11, 10, 11},    {1, 14, 12, 18, 12},   {1, 20, 12, 26, 12},
      {1, 14, 14, 18, 14},   {1, 20, 14, 26, 14},   {1, 18, 8, 18, 12},    {1, 18, 14, 18, 18},
      {1, 20, 8, 20, 12},    {1, 20, 14, 20, 18},   {1, 0, 25, 3, 25},     {1, 7, 25, 10, 25},
      {1, 3, 22, 3, 28},     {1, 7, 22, 7, 28},     {4, 15, 25, 3, c, float(2 * M_PI) - c},
      {1, 16, 21.5f, 16, 28.5f}, {4, 30, 25, 3, float(M_PI / 2), float(M_PI)}, {1, 30, 21.5f, 30, 28.5f},
      {1, 36, -18, 43, -18}, {1, 44, -17, 44, -10}, {1, 48, -18, 55, -18}, {1, 56, -17, 56, -10},
      {1, 36, -6, 44, -6},   {4, 46, -6, 2, 0, float(M_PI)}, {1, 36, -2, 46, -2}, {1, 36, 3, 40, 3},
      {1, 36, 7, 40, 7},     {4, 43, -17, 1, float(3 * M_PI / 2), float(2 * M_PI)}, {1, 55, -18, 56, -17},
  };
}

// From the waiting trim menu: every edit, then back at the menu. `step`
// runs after each change (twelve undo steps in all).
inline void Edit(ScriptedSession& s, const std::function<void()>& step) {
  constexpr int16_t kSF10 = 349;
  const float corner = float(3 * M_PI / 4);
  s.Key(315).Click(37, -18).Click(44, -12).Key(kSF10).Run();  // fillet
  step();
  s.Key(316).Click(49, -18).Click(56, -12).Key(kSF10).Run();  // chamfer
  step();
  s.Key(319).Click(38, -6).Click(46 + 2 * std::cos(corner), -6 + 2 * std::sin(corner)).Key(kSF10).Run();  // corner
  step();
  s.Key(321).Click(38, -2).Click(44, -2).Key(kSF10).Run();  // join
  step();
  // Trim to the line x = 40: the line y = 3 loses its right part, the short
  // line y = 7 grows up to it.
  s.Key(318).Click(40, 1).Click(40, 9).Click(44, 4).Click(35, 2).Click(47, 8).Key(kSF10).Run();
  step();
  s.Key(324).Click(4.4f, -0.4f).Click(4.8f, 1.4f).Click(5, 3).Run();  // T junction
  step();
  s.Key(kSF10).Key(340).Click(19.5f, -0.5f).Click(22, 2).Run();  // L corner
  step();
  s.Key(kSF10).Key(322).Click(3, 9).Click(7, 12).Run();  // the gap
  step();
  s.Key(kSF10).Key(341).Click(17, 11).Click(21, 15).Run();  // the cross junction
  step();
  s.Key(kSF10).Key(344).Click(-1, 21).Click(34, 29).Key(322).Run();  // the working set
  for (const TVec3& p : {TVec3{5, 25, 0}, TVec3{18, 25, 0}, TVec3{32, 27, 0}}) {
    s.Click(p.x, p.y).Run();
    step();
  }
  s.Key(kSF10).Key(kSF10).Run();
}

}  // namespace dlsession
