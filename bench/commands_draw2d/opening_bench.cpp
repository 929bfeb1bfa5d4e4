// The opening engine's search for a wall's two lines on a plan users meet:
// 10,000 walls drawn as double lines (20,000 line entities) of jagged
// lengths, in the two main directions and askew, with openings picked on
// walls spread over the plan. The baseline does the same search (direction
// within 60 degrees, both feet on the segment, nearest foot first) with a
// plain loop over the segments held in memory; main prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <numbers>

#include "commands/draw2d/dlines/dlinecmds.h"
#include "bench/support/drawingslot.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"

namespace {

// Each wall becomes two line entities, so the plan holds 20,000 segments.
constexpr int kWalls = 10000;

struct TSeg {
  TVec3 a, b;
};
struct TPick {
  TVec3 p1, p2;
};

// The random generator has a fixed seed, so each build yields the same walls and picks. Entity and
// segment are appended together, which gives wall i the segments 2i and 2i+1.
struct TPlan {
  std::filesystem::path dir;
  std::vector<TSeg> segs;
  std::vector<TPick> picks;
  bool ok = false;

  void Build() {
    dir = std::filesystem::temp_directory_path() / ("opening_bench_" + std::to_string(getpid()));
    // The lambda captures nothing, so the plan travels through the void pointer and is cast back
    // before Close.
    BenchDrawingTake(this, [](void* self) { static_cast<TPlan*>(self)->Close(); });
    if (ScratchDrawingOpen(dir, {}) != nullptr) return;
    std::mt19937 rng(4711);
    std::uniform_real_distribution<float> pos(0, 60000), len(300, 8000), width(100, 500), skew(-0.4f, 0.4f);
    for (int i = 0; i < kWalls; ++i) {
      // Every third wall is turned by 90 degrees and every eleventh is skewed by up to 0.4
      // radians; wall 33 gets both.
      const float a = (i % 3 == 0 ? std::numbers::pi_v<float> / 2 : 0) + (i % 11 == 0 ? skew(rng) : 0);
      const float l = i % 17 == 0 ? len(rng) * 4 : len(rng), w = width(rng);
      // n is u turned 90 degrees to the left, so side 1 runs parallel to side 0 at distance w.
      const TVec3 u{std::cos(a), std::sin(a), 0}, n{-u.y, u.x, 0};
      const TVec3 s{pos(rng), pos(rng), 0};
      for (int side = 0; side < 2; ++side) {
        TEntRec e;
        EntInit(e, VXEntLin);
        e.lin.pt1 = {s.x + side * w * n.x, s.y + side * w * n.y, 0};
        e.lin.pt2 = {e.lin.pt1.x + l * u.x, e.lin.pt1.y + l * u.y, 0};
        if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return;
        segs.push_back({e.lin.pt1, e.lin.pt2});
      }
      // Walls 0, 157, 314 and so on up to 9891 give 64 picks, at 30 and 50 percent along the
      // wall's first line.
      if (i % 157 == 0) picks.push_back({{s.x + 0.3f * l * u.x, s.y + 0.3f * l * u.y, 0},
                                         {s.x + 0.5f * l * u.x, s.y + 0.5f * l * u.y, 0}});
    }
    ok = true;
  }
  // Clearing the segments along with ok lets the next Plan() call build the drawing again.
  void Close() {
    if (ok) ScratchDrawingClose(dir);
    ok = false;
    segs.clear();
    picks.clear();
  }
  ~TPlan() { BenchDrawingRelease(this); }
};

TPlan& Plan() {
  static TPlan p;
  if (!p.ok && p.segs.empty()) p.Build();
  return p;
}

void BM_OpeningFindWallLines(benchmark::State& state) {
  TPlan& d = Plan();
  if (!d.ok) {
    state.SkipWithError("plan not built");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    const TPick& p = d.picks[i++ % d.picks.size()];
    TEntRec l1, l2;
    benchmark::DoNotOptimize(CutFindLines(p.p1, p.p2, l1, l2));
  }
}
BENCHMARK(BM_OpeningFindWallLines)->Unit(benchmark::kMillisecond);

// Reduces a direction to 0 to 90 degrees, so the end a line was drawn from does not matter: -135
// degrees becomes 135, then 45.
float Fold(float x) {
  x = std::fmod(std::fabs(x), std::numbers::pi_v<float>);
  return x > std::numbers::pi_v<float> / 2 ? std::numbers::pi_v<float> - x : x;
}
// t is the foot's position along the segment, 0 at a and 1 at b, with a small tolerance at both
// ends. A segment of almost no length is refused before the division, leaving foot unset.
bool FeetOn(const TSeg& s, const TVec3& p, TVec3& foot) {
  const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
  if (l2 <= 1e-12f) return false;
  const float t = ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / l2;
  foot = {s.a.x + t * dx, s.a.y + t * dy, 0};
  return t >= -1e-6f && t <= 1 + 1e-6f;
}

// The same two searches over the segments in memory.
void BM_BaselineFindWallLines(benchmark::State& state) {
  TPlan& d = Plan();
  if (!d.ok) {
    state.SkipWithError("plan not built");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    const TPick& p = d.picks[i++ % d.picks.size()];
    const float dir = std::atan2(p.p1.y - p.p2.y, p.p1.x - p.p2.x);
    int best[2] = {-1, -1};
    for (int pass = 0; pass < 2; ++pass) {
      float bestD = 1e30f;
      for (size_t k = 0; k < d.segs.size(); ++k) {
        // Only the second pass skips anything here: in the first, best[0] is always an earlier
        // index than k. The second line found therefore differs from the first.
        if (int(k) == best[0]) continue;
        const TSeg& s = d.segs[k];
        float da = std::fabs(Fold(std::atan2(s.b.y - s.a.y, s.b.x - s.a.x)) - Fold(dir));
        if (da > std::numbers::pi_v<float> / 2) da = std::numbers::pi_v<float> - da;
        TVec3 f1, f2;
        if (da > std::numbers::pi_v<float> / 3 || !FeetOn(s, p.p1, f1) || !FeetOn(s, p.p2, f2)) continue;
        // Squared distance is enough for ranking, and only the first pick point's foot counts.
        const float dd = (f1.x - p.p1.x) * (f1.x - p.p1.x) + (f1.y - p.p1.y) * (f1.y - p.p1.y);
        if (dd < bestD) bestD = dd, best[pass] = int(k);
      }
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_BaselineFindWallLines)->Unit(benchmark::kMillisecond);

}  // namespace
