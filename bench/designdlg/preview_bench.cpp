// The preview's rendering of 1k, 10k and 100k triangles at 400 x 300 and
// 1200 x 900, and a million cancel queries beside bare clock reads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "design/dialogs/include/designdlg.h"
#include "drivers/include/shadefill.h"
#include "design/small/preview/preview.h"
#include "platform/sys/clock.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "designdlg_bench";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

// A grid of n triangles over a wavy surface.
lmobjtyp* Surface(int triangles) {
  lmareaobj* area = nullptr;
  lmBeginAreaObj(0, 30, &area);
  LmMaterial m{};
  m.color[0] = 0.8f, m.color[1] = 0.6f, m.color[2] = 0.4f;
  const int side = int(std::sqrt(triangles / 2.0));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      auto p = [&](int i, int j) {
        return LmAreaPoint{float(i) / side, float(j) / side, 0.1f * std::sin(float(i + j) / 5), 0, 0};
      };
      const LmAreaPoint a[3] = {p(x, y), p(x + 1, y), p(x + 1, y + 1)};
      const LmAreaPoint b[3] = {p(x, y), p(x + 1, y + 1), p(x, y + 1)};
      lmAreaObjAddTri(area, 0, a, &m);
      lmAreaObjAddTri(area, 0, b, &m);
    }
  lmobjtyp* object = nullptr;
  LmObjInfo info{};
  lmEndAreaObj(area, &object, &info);
  return object;
}

// shadefill's fill of the same triangles, projected the same way (its
// depth is 16 bits, its colour one byte, no light and no texture).
double ShadefillPassNs(lmobjtyp* object, const CPreView& view) {
  LmObjInfo info{};
  lmGetObjInfo(object, &info);
  const int w = view.drawingWidth(), h = view.drawingHeight();
  TShadeCallbacks cb{[](int32_t, int32_t, int32_t) {}, [](int32_t, int32_t, int32_t, int32_t) {}};
  TShadeRequest r{};
  r.code = kShadeSetCallbacks, r.data = &cb;
  lev3_zf(&r);
  int32_t area[4] = {0, 0, w - 1, h - 1};
  r.code = kShadeSetView, r.data = area;
  lev3_zf(&r);
  // The surface's grid as the view shows it from above, one polygon a triangle.
  std::vector<TShadePolygon> polys;
  const int side = int(std::sqrt(info.faces / 2.0));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int t = 0; t < 2; ++t) {
        TShadePolygon p{};
        p.count = 3;
        p.fillColour = 7;
        const int px[2][3] = {{x, x + 1, x + 1}, {x, x + 1, x}}, py[2][3] = {{y, y, y + 1}, {y, y + 1, y + 1}};
        for (int k = 0; k < 3; ++k)
          p.v[k] = {px[t][k] * w / side, py[t][k] * h / side, 1000 + px[t][k], 0};
        polys.push_back(p);
      }
  const int64_t t0 = plat::ClockNs();
  const int passes = 3;
  for (int i = 0; i < passes; ++i) {
    r.code = kShadeClearBuffer, r.data = nullptr;
    lev3_zf(&r);
    for (TShadePolygon& p : polys) {
      r.code = kShadePolygon, r.data = &p;
      lev3_zf(&r);
    }
  }
  r.code = kShadeEndView;
  lev3_zf(&r);
  return double(plat::ClockNs() - t0) / passes;
}

void DrawIt(benchmark::State& state) {
  App();
  lmobjtyp* object = Surface(int(state.range(0)));
  CPreView view;
  view.resize(int(state.range(1)) + 16, int(state.range(2)) + 16);
  view.Initialize();
  view.OpenVisu(object, 0, 0);
  QImage img(view.drawingWidth(), view.drawingHeight(), QImage::Format_RGB32);
  QPainter p(&img);
  recttyp r{0, 0, view.drawingWidth(), view.drawingHeight()};
  int64_t iterations = 0;
  const int64_t t0 = plat::ClockNs();
  for (auto _ : state) {
    view.ReDraw(1);
    view.DrawIt(&p, &r);
    ++iterations;
  }
  const double drawNs = double(plat::ClockNs() - t0) / double(std::max<int64_t>(1, iterations));
  state.counters["ratio_to_shadefill"] = drawNs / std::max(1.0, ShadefillPassNs(object, view));
  view.CloseVisu();
  lmDelObj(&object);
}
BENCHMARK(DrawIt)
    ->ArgsProduct({{1000, 10000, 100000}, {400, 1200}, {300}})
    ->Args({1000, 1200, 900})
    ->Args({10000, 1200, 900})
    ->Args({100000, 1200, 900})
    ->Unit(benchmark::kMillisecond);

void CancelQueries(benchmark::State& state) {
  App();
  ZeigeAbbruchDialog("Výpočet");
  for (auto _ : state)
    for (int i = 0; i < 1000000; ++i) benchmark::DoNotOptimize(AbbruchDialogWurdeAbgebrochen());
  BeendeAbbruchDialog();
}
BENCHMARK(CancelQueries)->Unit(benchmark::kMillisecond);

void ClockReads(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < 1000000; ++i) benchmark::DoNotOptimize(plat::ClockNs());
}
BENCHMARK(ClockReads)->Unit(benchmark::kMillisecond);
// The ratio of the two lines above is the cost of a query over a clock read.

}  // namespace

BENCHMARK_MAIN();
