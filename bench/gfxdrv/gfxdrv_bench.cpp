// 100,000 lines: through the graphics driver, replayed from the display list,
// and drawn by the painter directly into an image of the same size.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <random>
#include <vector>

#include "devtable.h"
#include "displist.h"
#include "gfxdrv.h"

namespace {

// Every one of the three benchmarks handles this many lines per iteration, and its items-processed
// rate counts them, so the rates compare directly.
constexpr int kLines = 100000;
constexpr int kW = 1280, kH = 1024;

struct Seg { int16_t x1, y1, x2, y2; };

// The fixed seed and the static vector give all three benchmarks the same segments, built once.
// Both ends of the distributions are inclusive, so coordinates run to 1279 and 1023 and fit
// int16_t.
const std::vector<Seg>& Segments() {
  static std::vector<Seg> s = [] {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1);
    std::vector<Seg> v(kLines);
    for (Seg& g : v) g = {int16_t(x(rng)), int16_t(y(rng)), int16_t(x(rng)), int16_t(y(rng))};
    return v;
  }();
  return s;
}

struct Screen {
  gdi::HWND window;
  int32_t slot;
  Screen() {
    gdi::SetDesktopSize(kW, kH);
    window = gdi::CreateWindow("bench", kW - 1, kH - 1);
    slot = GDT_setGDTInfo(window, 0);
    GDT_setGDTActRect(slot);
    SETDRIVERNUM(slot);
    int32_t err;
    uint8_t flag;
    GINIT(0, 0, 0, 0, 0, &err, &flag);
    // Entry 1 becomes (16, 239, 8) and entry 15 becomes (240, 15, 120), so no component leaves 0
    // to 255.
    for (int i = 0; i < 16; ++i) SPALRGB(i, i * 16, 255 - i * 16, i * 8);
    REALIZEPAL();
  }
};

Screen& TheScreen() {
  static Screen s;
  return s;
}

void BM_DriverLines(benchmark::State& state) {
  Screen& s = TheScreen();
  SETDRIVERNUM(s.slot);
  for (auto _ : state) {
    BEGINDRAW();
    int c = 0;
    // Colours cycle through 1 to 8; entry 0 is not used.
    for (const Seg& g : Segments()) LN(g.x1, g.y1, g.x2, g.y2, 1 + (c++ & 7));
    ENDDRAW();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DriverLines)->Unit(benchmark::kMillisecond);

void BM_DisplayListReplay(benchmark::State& state) {
  Screen& s = TheScreen();
  // The benchmark library may call this function several times with growing iteration counts. The
  // static keeps the recorded list between calls, so recording happens once and outside the timed
  // loop.
  static int32_t list = -1;
  if (list < 0) {
    OPEN();
    SETLEV1("gfxdrv", nullptr, s.slot);
    int32_t n = 0;
    CREATE_DL(&n);
    list = n;
    SELECT(&list);
    SET_WINVWP(0, 0, 0, kW - 1, kH - 1, 0, 0, kW - 1, kH - 1, 0);
    START();
    START_LAYER(1);
    uint32_t id = 0;
    for (const Seg& g : Segments()) {
      // The ids run 0, 0, 0, 0, 1 and so on. The colour below uses id after the increment, so the
      // first segment gets colour 2 and the eighth colour 1.
      SET_PICKID(id++ / 4);  // a few segments per entity
      SET_COLOR(1 + (id & 7));
      int16_t pts[] = {g.x1, g.y1, g.x2, g.y2};
      POLYLINE(2, pts);
    }
    STOP();
  }
  SELECT(&list);
  for (auto _ : state) WINVWP_REPLAY();
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DisplayListReplay)->Unit(benchmark::kMillisecond);

void BM_PainterLines(benchmark::State& state) {
  TheScreen();  // the application object
  QImage img(kW + 1, kH + 1, QImage::Format_RGB32);
  img.fill(Qt::black);
  for (auto _ : state) {
    QPainter p(&img);
    int c = 0;
    for (const Seg& g : Segments()) {
      // The largest product, 8 * 0x102030 = 0x810180, stays within 24 bits and leaves the alpha
      // byte alone.
      p.setPen(QColor::fromRgb(0xFF000000u | uint32_t(((c++ & 7) + 1) * 0x102030)));
      // Image rows count downwards, so y is flipped: 0 lands on row 1023.
      p.drawLine(g.x1, kH - 1 - g.y1, g.x2, kH - 1 - g.y2);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PainterLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
