// The cut-line series search on a plan users meet: 10,000 lines on one layer,
// mostly along the two axes like walls and fittings (some slanted), of
// lengths from a few units to several metres, and a cut line across the
// whole plan that meets some forty of them. The baseline does the same
// crossing search with a plain loop over the segments held in memory (line
// intersection, capture distance at the ends, sorting by distance); the
// ratio is printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/support/opendrawing.h"
#include "bench/support/ratio_reporter.h"
#include "commands/dimsym/dimcutline.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

namespace {

constexpr int kLines = 10000;
constexpr float kCapture = 10;

struct TSeg {
  TVec3 a, b;
};

struct TPlan {
  std::filesystem::path dir;
  std::vector<TSeg> segs;
  TVec3 c1{-100, 10000, 0}, c2{20100, 10037, 0};
  bool ok = false;

  void Build() {
    dir = BenchDrawingFolder("cutline_bench");
    if (!BenchDrawingOpen(dir, 256)) return;
    std::mt19937 rng(4711);
    std::uniform_real_distribution<float> pos(0, 20000), unit(0, 1);
    std::exponential_distribution<float> len(1.0f / 250);
    for (int i = 0; i < kLines; ++i) {
      const float x = pos(rng), y = pos(rng), l = 5 + len(rng), r = unit(rng);
      // Half along x, a third along y, the rest slanted.
      const float a = r < 0.5f ? 0.0f : r < 0.83f ? 1.5707963f : unit(rng) * 3.1415926f;
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {x, y, 0};
      e.lin.pt2 = {x + l * std::cos(a), y + l * std::sin(a), 0};
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return;
      segs.push_back({e.lin.pt1, e.lin.pt2});
    }
    ok = true;
  }
  ~TPlan() { BenchDrawingClose(dir); }
};

TPlan& Data() {
  static TPlan d;
  if (!d.ok && d.segs.empty()) d.Build();
  return d;
}

TDimCutOptions Options() {
  TDimCutOptions o;
  o.capture = kCapture;
  return o;
}

void BM_CutLineSearch(benchmark::State& state) {
  TPlan& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  const TDimCutOptions o = Options();
  TDimCutList list{};
  int found = 0;
  for (auto _ : state) {
    DimCutSearch(d.c1, d.c2, o, list);
    DimCutSortList(list, o.pointTol);
    found = list.count;
    benchmark::DoNotOptimize(list.pts[0]);
  }
  state.counters["points"] = found;
}
BENCHMARK(BM_CutLineSearch)->Unit(benchmark::kMillisecond);

// The same crossings from the segments in memory.
void BM_BaselineCrossings(benchmark::State& state) {
  TPlan& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  const float ux = d.c2.x - d.c1.x, uy = d.c2.y - d.c1.y, ul = std::hypot(ux, uy);
  std::vector<float> dists;
  for (auto _ : state) {
    dists.clear();
    for (const TSeg& s : d.segs) {
      const float vx = s.b.x - s.a.x, vy = s.b.y - s.a.y, den = ux * vy - uy * vx;
      if (std::fabs(den) < 1) continue;
      const float wx = s.a.x - d.c1.x, wy = s.a.y - d.c1.y;
      const float t = (wx * vy - wy * vx) / den, u = (wx * uy - wy * ux) / den;
      const float tc = kCapture / ul, uc = kCapture / std::hypot(vx, vy);
      if (t < -tc || t > 1 + tc || u < -uc || u > 1 + uc) continue;
      dists.push_back(t * ul);
    }
    std::sort(dists.begin(), dists.end());
    benchmark::DoNotOptimize(dists.data());
  }
  state.counters["points"] = double(dists.size());
}
BENCHMARK(BM_BaselineCrossings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("cut-line series search / in-memory baseline (10,000 lines): %.2f\n",
                r.Ratio("BM_CutLineSearch", "BM_BaselineCrossings"));
  });
}
