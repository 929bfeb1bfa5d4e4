// One frame of the move preview (drag mode 1) as the cursor moves: 1,000
// and 10,000 selected entities of a drawing users meet (lines of jagged
// lengths, circles and arcs of every size, in clusters), each read from the
// drawing, expanded and drawn moved by the cursor's offset. The baseline
// draws the same figures, held in memory as segments, moved by the same
// offset into the same sink; the ratio is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/countingsink.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/curves.h"

namespace {

constexpr int kMaxEnts = 10000;
constexpr double kTwoPi = 6.28318530717958647692;

struct TSeg {
  TVec3 a, b;
};

struct TMoveDwg {
  std::filesystem::path dir;
  std::vector<TLglAddr> ents;
  std::vector<std::vector<TSeg>> figures;  // the baseline's segments of each entity
  bool ok = false;
  TCountingScreen sink;

  void Build() {
    dir = std::filesystem::temp_directory_path() / ("move_bench_" + std::to_string(getpid()));
    if (ScratchDrawingOpen(dir, {}) != nullptr) return;
    KernelGlobals->PixelSize = 1.0f;
    std::mt19937 rng(4711);
    std::uniform_real_distribution<float> pos(0, 50000), len(0.5f, 400), ang(0, float(kTwoPi)), unit(0, 1);
    std::exponential_distribution<float> jag(0.01f);
    for (int i = 0; i < kMaxEnts; ++i) {
      const float cx = float(int(pos(rng) / 5000)) * 5000 + jag(rng), cy = float(int(pos(rng) / 5000)) * 5000 + jag(rng);
      TEntRec e;
      std::vector<TSeg> fig;
      if (i % 3 != 0) {
        const float l = (i % 11 == 0) ? len(rng) * 20 : len(rng), a = ang(rng);
        EntInit(e, 1);
        e.lin.pt1 = {cx, cy, 0};
        e.lin.pt2 = {cx + l * std::cos(a), cy + l * std::sin(a), 0};
        fig.push_back({e.lin.pt1, e.lin.pt2});
      } else {
        // Circles and arcs from a few units to building size.
        const float r = 2 + 3000 * unit(rng) * unit(rng) * unit(rng);
        const bool full = i % 2 == 0;
        EntInit(e, full ? 2 : 4);
        e.arc.Center = {cx, cy, 0};
        e.arc.Radius = r;
        e.arc.CCW = 1;
        e.arc.Startang = full ? 0 : ang(rng);
        e.arc.Endang = full ? float(kTwoPi) : e.arc.Startang + 0.2f + 5 * unit(rng);
        const int n = 36;
        const double s = e.arc.Startang, step = (e.arc.Endang - s) / n;
        for (int k = 0; k < n; ++k) {
          const double a0 = s + k * step, a1 = a0 + step;
          fig.push_back({{float(cx + r * std::cos(a0)), float(cy + r * std::sin(a0)), 0},
                         {float(cx + r * std::cos(a1)), float(cy + r * std::sin(a1)), 0}});
        }
      }
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return;
      ents.push_back(e.own);
      figures.push_back(std::move(fig));
    }
    DrawSinkSet(&sink);
    ExpandInstallCurveRoutines();  // circles and arcs as the screen draws them
    ok = true;
  }
  // Set 15 holds the first n entities.
  void Select(int n) {
    SelSetClear(15);
    TEntRec e;
    for (int i = 0; i < n; ++i)
      if (EntGet(e, ents[size_t(i)])) SelSetAdd(15, e);
  }
  ~TMoveDwg() {
    DrawSinkSet(nullptr);
    if (ok) ScratchDrawingClose(dir);
  }
};

TMoveDwg& Data() {
  static TMoveDwg d;
  if (!d.ok && d.ents.empty()) d.Build();
  return d;
}

void BM_MovePreview(benchmark::State& state) {
  TMoveDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  const int n = int(state.range(0));
  d.Select(n);
  Dwg()->MovePreviewLimit = int16_t(kMaxEnts > 32767 ? 32767 : kMaxEnts);
  DragMoveStart(TVec3{0, 0, 0});
  float x = 0;
  const long before = d.sink.lines;
  for (auto _ : state) {
    x += 1.5f;
    PreviewMoveSelection(TVec3{x, x / 2, 0}, 1);
  }
  state.counters["segments"] = double(d.sink.lines - before) / double(state.iterations());
  benchmark::DoNotOptimize(d.sink.lines);
}
BENCHMARK(BM_MovePreview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BaselineMovePreview(benchmark::State& state) {
  TMoveDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  const int n = int(state.range(0));
  float x = 0;
  const long before = d.sink.lines;
  for (auto _ : state) {
    x += 1.5f;
    const float dx = x, dy = x / 2;
    IDrawSink& out = DrawSink();  // the same screen, reached as the preview reaches it
    for (int i = 0; i < n; ++i)
      for (const TSeg& s : d.figures[size_t(i)]) out.ScreenLine(1, -1, s.a.x + dx, s.a.y + dy, s.b.x + dx, s.b.y + dy);
  }
  state.counters["segments"] = double(d.sink.lines - before) / double(state.iterations());
  benchmark::DoNotOptimize(d.sink.lines);
}
BENCHMARK(BM_BaselineMovePreview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("move preview / in-memory baseline, 1000 entities: %.2f\n",
                r.Ratio("BM_MovePreview/1000", "BM_BaselineMovePreview/1000"));
    std::printf("move preview / in-memory baseline, 10000 entities: %.2f\n",
                r.Ratio("BM_MovePreview/10000", "BM_BaselineMovePreview/10000"));
  });
}
