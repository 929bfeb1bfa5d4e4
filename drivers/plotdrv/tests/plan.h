#pragma once
// The test plan every plotter language plots for its outside reader: on a
// 4 x 4 inch paper the outer walls in pen 1, then in pen 2 from the last
// corner a partition (the pass starts where the last one stroked), and a
// filled column.

#include <string>
#include <utility>

#include "drivers/plotdrv/tests/support.h"

namespace plottest {

// unitsPerInch: the driver's resolution; the plan's points are given at 600.
inline std::string PlotPlan(Session& s, int32_t unitsPerInch) {
  auto u = [&](int32_t v) { return int32_t(int64_t(v) * unitsPerInch / 600); };
  auto to = [&](int32_t x, int32_t y) { return s.move(u(x), u(y)); };
  std::string out = s.init(u(2400), u(2400));
  out += s.pen(1);
  out += to(300, 300);
  out += s.down();
  for (auto [x, y] : {std::pair{2100, 300}, {2100, 1800}, {300, 1800}, {300, 300}}) out += to(x, y);
  out += s.up();
  out += s.pen(2);  // the next pass goes on from the pen's position
  out += s.down();
  out += to(1200, 300);
  out += to(1200, 1500);
  out += s.up();
  out += s.call(kPlotStartFilling);
  out += to(1500, 1200);
  out += s.down();
  for (auto [x, y] : {std::pair{1800, 1200}, {1800, 1500}, {1500, 1500}, {1500, 1200}}) out += to(x, y);
  out += s.up();
  out += s.call(kPlotEndFilling);
  out += s.close();
  return out;
}

// The driver's device units per inch (QueryDevice).
inline int32_t Resolution(Session& s) {
  s.call(kPlotQueryDevice);
  return PlotResolution(s.rec);
}

}  // namespace plottest
