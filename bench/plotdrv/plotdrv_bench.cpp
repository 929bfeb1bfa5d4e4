// Plots 100,000 vectors through one driver of each plotter language family:
// a zig-zag polyline on an A0 sheet, lifted every 50 vectors, pens changing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "drivers/include/plotdrv.h"

namespace {

// Sends the same zig-zag through each listed driver and reports vectors and output bytes per
// second. One call record is reused for the whole benchmark: the call lambda fills in the pen's
// state and position, passes the record to callDevice and then fetches the text. Each pass runs
// from kPlotInit through pen changes, moves and strokes to kPlotClose.
const char* const kDrivers[] = {"PS",      "EPS",     "BENSON1", "CALCOMP", "CALCOMPB",
                                "CALELEC1", "CALELEC2", "HIMULTI", "ENTER",   "HPGLL",
                                "HPGLIII", "RIKADENK", "NUMON",   "VERSATEC", "WDRIVER",
                                "HPGL2D",  "HPGL2E",  "HPRTL"};

std::string PenFile() {
  static std::string path = [] {
    std::string dir = std::filesystem::temp_directory_path() / "plotdrv-bench";
    std::filesystem::create_directories(dir);
    std::ofstream f(dir + "/temp.pen", std::ios::binary);
    for (int p = 1; p <= 8; ++p) {
      char line[64];
      // Pen 1 becomes 001, width 0.23, colour 030 225 010, then 1 1 10. With eight pens the second
      // colour value stays positive: 255 - 240 = 15.
      std::snprintf(line, sizeof line, "%.3d  %1.2f %.3d %.3d %.3d %d %d %2d\r\n", p,
                    0.13 + 0.1 * p, p * 30, 255 - p * 30, p * 10, 1, 1, 10);
      f << line;
    }
    return dir + "/temp.pen";
  }();
  return path;
}

void PlotVectors(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  // A length byte followed by the characters; 16 bytes leave room for 15, and the longest name
  // here has 8.
  uint8_t name[16] = {uint8_t(std::strlen(driver))};
  std::memcpy(name + 1, driver, name[0]);
  const std::string pens = PenFile();
  const int kVectors = 100000;
  TPlotCallRec rec{};
  int32_t x = 0, y = 0;
  bool up = true;
  int64_t bytes = 0;
  auto call = [&](int16_t code) {
    rec.code = code;
    PlotPenUpFlag(rec) = up ? 1 : 0;
    PlotPenX(rec) = x;
    PlotPenY(rec) = y;
    callDevice(&rec, name, pens.c_str());
    // A negative count adds nothing to the total.
    bytes += PlotAnswerCount(rec) > 0 ? PlotAnswerCount(rec) : 0;
    benchmark::DoNotOptimize(deviceText(rec.text));
  };
  auto move = [&](int32_t tx, int32_t ty) {
    PlotTargetX(rec) = tx;
    PlotTargetY(rec) = ty;
    call(kPlotMove);
    // Updated only after the call, so the driver receives the old position together with the
    // target.
    x = tx;
    y = ty;
  };
  for (auto _ : state) {
    x = y = 0;
    up = true;
    PlotPaperWidth(rec) = 47000;
    PlotPaperHeight(rec) = 33000;
    PlotPenSpeed(rec) = 0;
    PlotCopyCount(rec) = 1;
    call(kPlotInit);
    for (int v = 0; v < kVectors; ++v) {
      if (v % 50 == 0) {
        if (!up) {
          call(kPlotPenUp);
          up = true;
        }
        if (v % 1000 == 0) {
          // Pens go round from 1 to 8: v = 7000 selects pen 8, v = 8000 pen 1.
          PlotPenNumber(rec) = int16_t(1 + v / 1000 % 8);
          call(kPlotNewPen);
        }
        move((v * 37) % 40000, (v * 53) % 30000);
        call(kPlotPenDown);
        up = false;
      }
      // Each even and odd pair moves 20 units forward in x (-280, then +300), while y steps by -7,
      // 0, 7.
      move(x + (v % 2 ? 300 : -280), y + (v % 3) * 7 - 7);
    }
    call(kPlotPenUp);
    up = true;
    call(kPlotClose);
  }
  state.SetItemsProcessed(state.iterations() * kVectors);
  state.SetBytesProcessed(bytes);
  state.SetLabel(driver);
}

}  // namespace

// DenseRange includes its upper end, hence the - 1: 18 drivers give 0 to 17.
BENCHMARK(PlotVectors)->DenseRange(0, sizeof kDrivers / sizeof kDrivers[0] - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
