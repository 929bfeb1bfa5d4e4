// The snap search on a drawing users meet: 20,000 lines of jagged lengths
// and directions on one layer (dense clusters and long strokes), searched
// at cursor points spread over the drawing for end points, and for end
// points with intersections. The baseline does the same end-point search
// with a plain loop over the segments held in memory, and the end points
// with crossings by a plain loop over every pair near the cursor; the ratios
// are printed. The search reads the entities near the cursor from the
// spatial index, which follows each change without walking the list again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/drawingslot.h"
#include "bench/support/opendrawing.h"
#include "bench/support/ratio_reporter.h"
#include "commands/draw2d/snap/snapsearch.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/pick/spatialindex.h"

namespace {

constexpr int kLines = 20000;
constexpr float kAperture = 10;

struct TSeg {
  TVec3 a, b;
};

struct TSnapDwg {
  std::filesystem::path dir;
  std::vector<TSeg> segs;
  std::vector<TVec3> cursors;
  bool ok = false;

  void Build() {
    dir = BenchDrawingFolder("snap_bench");
    BenchDrawingTake(this, [](void* self) { static_cast<TSnapDwg*>(self)->Close(); });
    if (!BenchDrawingOpen(dir, 256)) return;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> pos(0, 20000), len(0.5f, 400), ang(0, 6.2831853f);
    std::exponential_distribution<float> jag(0.02f);
    for (int i = 0; i < kLines; ++i) {
      // Clusters around a few centres, with strokes from very short to long.
      float cx = float(int(pos(rng) / 2000)) * 2000 + jag(rng), cy = float(int(pos(rng) / 2000)) * 2000 + jag(rng);
      float l = (i % 7 == 0) ? len(rng) * 10 : len(rng), a = ang(rng);
      TEntRec e;
      EntInit(e, 1);
      e.lin.pt1 = {cx, cy, 0};
      e.lin.pt2 = {cx + l * std::cos(a), cy + l * std::sin(a), 0};
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return;
      segs.push_back({e.lin.pt1, e.lin.pt2});
    }
    for (int i = 0; i < 64; ++i) cursors.push_back(segs[size_t(i * 311 % kLines)].b);
    ok = true;
  }
  void Close() {
    BenchDrawingClose(dir);
    ok = false;
    segs.clear();
    cursors.clear();
  }
  ~TSnapDwg() { BenchDrawingRelease(this); }
};

TSnapDwg& Data() {
  static TSnapDwg d;
  if (!d.ok && d.segs.empty()) d.Build();
  return d;
}

float SegDist2(const TSeg& s, const TVec3& p) {
  float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / l2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  float fx = s.a.x + t * dx - p.x, fy = s.a.y + t * dy - p.y;
  return fx * fx + fy * fy;
}

void BM_SnapEndPoints(benchmark::State& state) {
  TSnapDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  Dwg()->SnapKinds = uint16_t(state.range(0));
  Dwg()->SnapAperture = int16_t(kAperture);
  size_t i = 0;
  for (auto _ : state) {
    TVec3 p = d.cursors[i++ % d.cursors.size()];
    p.x += 3, p.y -= 2;
    benchmark::DoNotOptimize(SnapAtPoint(p));
  }
}
BENCHMARK(BM_SnapEndPoints)->Arg(1 << kSnapEnd)->Arg((1 << kSnapEnd) | (1 << kSnapIntersection))
    ->Unit(benchmark::kMillisecond);

// The same search walking every entity (the spatial index switched off).
void BM_SnapEndPointsWalk(benchmark::State& state) {
  SpatialIndexEnable(false);
  BM_SnapEndPoints(state);
  SpatialIndexEnable(true);
}
BENCHMARK(BM_SnapEndPointsWalk)->Arg(1 << kSnapEnd)->Arg((1 << kSnapEnd) | (1 << kSnapIntersection))
    ->Unit(benchmark::kMillisecond);

// The first search after a change: every iteration moves one line (and
// back on the next), and the layer's grid follows the write before the
// search.
void BM_SnapEndPointsAfterEdit(benchmark::State& state) {
  TSnapDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  Dwg()->SnapKinds = uint16_t(1 << kSnapEnd);
  Dwg()->SnapAperture = int16_t(kAperture);
  TLyrRec l;
  TEntRec e;
  if (!GetLyr(DwgCurLayer(), l) || !EntGet(e, l.firstEnt)) {
    state.SkipWithError("no line");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    const float step = (i & 1) ? -5.0f : 5.0f;
    e.lin.pt1.x += step, e.lin.pt2.x += step;
    EntUpdate(e);
    TVec3 p = d.cursors[i++ % d.cursors.size()];
    p.x += 3, p.y -= 2;
    benchmark::DoNotOptimize(SnapAtPoint(p));
  }
}
BENCHMARK(BM_SnapEndPointsAfterEdit)->Unit(benchmark::kMillisecond);

// The same end-point search over the segments in memory.
void BM_BaselineEndPoints(benchmark::State& state) {
  TSnapDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    TVec3 p = d.cursors[i++ % d.cursors.size()];
    p.x += 3, p.y -= 2;
    float best = 1e30f;
    TVec3 at{};
    for (const TSeg& s : d.segs) {
      if (SegDist2(s, p) >= kAperture * kAperture) continue;
      for (const TVec3& e : {s.a, s.b}) {
        float dd = (e.x - p.x) * (e.x - p.x) + (e.y - p.y) * (e.y - p.y);
        if (dd < best) best = dd, at = e;
      }
    }
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_BaselineEndPoints)->Unit(benchmark::kMillisecond);

bool Cross(const TSeg& a, const TSeg& b, TVec3& p) {
  const float rx = a.b.x - a.a.x, ry = a.b.y - a.a.y, sx = b.b.x - b.a.x, sy = b.b.y - b.a.y;
  const float den = rx * sy - ry * sx;
  if (den == 0) return false;
  const float qx = b.a.x - a.a.x, qy = b.a.y - a.a.y;
  const float t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  p = TVec3{a.a.x + t * rx, a.a.y + t * ry, 0};
  return true;
}

// End points and crossings over the segments in memory: the segments near
// the cursor offer their ends and their crossings with every other segment.
void BM_BaselineEndPointsCrossings(benchmark::State& state) {
  TSnapDwg& d = Data();
  if (!d.ok) {
    state.SkipWithError("drawing not built");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    TVec3 p = d.cursors[i++ % d.cursors.size()];
    p.x += 3, p.y -= 2;
    float best = 1e30f;
    TVec3 at{};
    auto offer = [&](const TVec3& e) {
      const float dd = (e.x - p.x) * (e.x - p.x) + (e.y - p.y) * (e.y - p.y);
      if (dd < best) best = dd, at = e;
    };
    for (size_t k = 0; k < d.segs.size(); ++k) {
      const TSeg& s = d.segs[k];
      if (SegDist2(s, p) >= kAperture * kAperture) continue;
      offer(s.a);
      offer(s.b);
      TVec3 c;
      for (size_t m = 0; m < d.segs.size(); ++m)
        if (m != k && Cross(s, d.segs[m], c)) offer(c);
    }
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_BaselineEndPointsCrossings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("snap search / in-memory baseline (end points): %.2f\n",
                r.Ratio("BM_SnapEndPoints/2", "BM_BaselineEndPoints"));
    std::printf("snap search, index / walk (end points): %.3f\n",
                r.Ratio("BM_SnapEndPoints/2", "BM_SnapEndPointsWalk/2"));
    std::printf("snap search / in-memory baseline (end points and crossings): %.2f\n",
                r.Ratio("BM_SnapEndPoints/66", "BM_BaselineEndPointsCrossings"));
    std::printf("first snap after a change / in-memory baseline (end points): %.2f\n",
                r.Ratio("BM_SnapEndPointsAfterEdit", "BM_BaselineEndPoints"));
    std::printf("opening wall-line search / in-memory baseline: %.2f\n",
                r.Ratio("BM_OpeningFindWallLines", "BM_BaselineFindWallLines"));
  });
}
