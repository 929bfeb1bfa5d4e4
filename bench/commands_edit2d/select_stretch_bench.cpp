// Selection and stretch on a drawing users meet: 100,000 entities on one
// layer (lines of jagged lengths in dense clusters and long strokes, circles,
// arcs, short polylines) with 1,000 walls, each with an opening. A window and
// a fence selection put what they catch into the selection set, and one
// stretch window moves the points it catches (there and back, so the drawing
// stays as it was). The double-line commands look for the lines and line
// ends in a window around a wall corner. The baseline is a plain scan that
// reads every entity of the layer; the ratios to it are printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "bench/support/opendrawing.h"
#include "bench/support/ratio_reporter.h"
#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/select/selfilter.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kWalls = 1000;
constexpr float kSize = 100000;

struct TBenchDwg {
  std::filesystem::path dir;
  bool ok = false;
  int count = 0;

  bool AddLine(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(0, kSize), ang(0, 6.2831853f), len(0.5f, 300);
    std::exponential_distribution<float> jag(0.004f);
    const float cx = float(int(pos(rng) / 5000)) * 5000 + jag(rng), cy = float(int(pos(rng) / 5000)) * 5000 + jag(rng);
    const float l = (count % 11 == 0) ? len(rng) * 30 : len(rng), a = ang(rng);
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {cx, cy, 0};
    e.lin.pt2 = {cx + l * std::cos(a), cy + l * std::sin(a), 0};
    return EntAdd(e, Dwg()->pen, DwgCurLayer());
  }
  bool AddCurve(std::mt19937& rng, int16_t kind) {
    std::uniform_real_distribution<float> pos(0, kSize), r(1, 200), ang(0, 6.2831853f);
    TEntRec e;
    EntInit(e, kind);
    e.arc.Center = {pos(rng), pos(rng), 0};
    e.arc.Radius = r(rng);
    if (kind == VXEntArc) {
      e.arc.Startang = ang(rng);
      e.arc.Endang = e.arc.Startang + ang(rng) / 2;
    }
    return EntAdd(e, Dwg()->pen, DwgCurLayer());
  }
  bool AddPline(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(0, kSize), step(-100, 100);
    TEntRec e;
    EntInit(e, VXEntPln);
    if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return false;
    TVec3 p{pos(rng), pos(rng), 0};
    for (int i = 0; i < 5; ++i) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      if (!PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert)) return false;
      p.x += step(rng), p.y += step(rng);
    }
    return EntUpdate(e);
  }
  bool AddWall(int i) {
    // Walls in rows: a long wall every 100 units up the drawing's left part.
    const float y = 1000 + float(i) * 90, x0 = 1000, x1 = 1000 + 3000 + float(i % 7) * 500;
    TEntRec w;
    EntInit(w, VXEntWall);
    WaCoInit(w.wall.Bound);
    WaCoSetLine(w.wall.Bound, TVec3{x0, y, 0}, TVec3{x1, y, 300});
    w.wall.Bound.Width = 25;
    w.wall.Bound.Base = 0;
    w.wall.Bound.Hite = 300;
    SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
    if (!EntAdd(w, Dwg()->pen, DwgCurLayer())) return false;
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = w.wall.Bound;
    o.wopen.Bound.Back = 1000;
    o.wopen.Bound.Front = 1900;
    return WallPartAdd(o, w) && EntUpdate(w);
  }

  void Build() {
    dir = BenchDrawingFolder("edit_bench");
    if (!BenchDrawingOpen(dir, 1024)) return;
    ExpandInstallCurveRoutines();
    WallExpandInstall();
    SelectTestsInstall();
    std::mt19937 rng(4242);
    for (int i = 0; i < kWalls; ++i)
      if (!AddWall(i)) return;
    for (count = kWalls; count < kEntities; ++count) {
      const int k = count % 20;
      const bool added = k < 15 ? AddLine(rng) : k < 17 ? AddCurve(rng, VXEntCrc) : k < 19 ? AddCurve(rng, VXEntArc)
                                                                                   : AddPline(rng);
      if (!added) return;
    }
    ok = true;
  }
  ~TBenchDwg() {
    BenchDrawingClose(dir);
  }
};

TBenchDwg& Data() {
  static TBenchDwg d;
  if (!d.ok && d.count == 0) d.Build();
  return d;
}

bool Ready(benchmark::State& state) {
  if (Data().ok) return true;
  state.SkipWithError("drawing not built");
  return false;
}

// The window of the selection and of the stretch: across the walls' front
// ends and a dense cluster of lines.
const TVec3 kWinLo{3500, 0, 0}, kWinHi{8500, 40000, 0};

void BM_SelectWindow(benchmark::State& state) {
  if (!Ready(state)) return;
  int32_t n = 0;
  for (auto _ : state) {
    TEntScan scan;
    ScanInitDefault(scan);
    ScanSetWindow(scan, kWinLo, kWinHi);
    SelFilterApply(scan, false, 8);
    n = SelSetCount(8);
  }
  state.counters["selected"] = double(n);
}
BENCHMARK(BM_SelectWindow)->Unit(benchmark::kMillisecond);

void BM_SelectFence(benchmark::State& state) {
  if (!Ready(state)) return;
  const TVec3 fence[8] = {{3500, 0, 0},     {9000, 5000, 0},  {8500, 20000, 0}, {12000, 30000, 0},
                          {8500, 40000, 0}, {3500, 38000, 0}, {6000, 20000, 0}, {3000, 10000, 0}};
  int32_t n = 0;
  for (auto _ : state) {
    TEntScan scan;
    ScanInitDefault(scan);
    ScanSetPolygon(scan, fence, 8);
    SelFilterApply(scan, false, 8);
    n = SelSetCount(8);
  }
  state.counters["selected"] = double(n);
}
BENCHMARK(BM_SelectFence)->Unit(benchmark::kMillisecond);

void BM_StretchWindow(benchmark::State& state) {
  if (!Ready(state)) return;
  int32_t changed = 0, nonPlanar = 0;
  float sign = 1;
  for (auto _ : state) {
    StretchRect(kWinLo, kWinHi, TVec3{37 * sign, 0, 0}, changed, nonPlanar);
    sign = -sign;
  }
  state.counters["changed"] = double(changed);
}
BENCHMARK(BM_StretchWindow)->Unit(benchmark::kMillisecond);

// The lines reaching into a window at a wall's end (what the gap and the
// cross junction look for first).
const TVec3 kCornerLo{3900, 1000 + 90 * 20 - 60, 0}, kCornerHi{4100, 1000 + 90 * 20 + 60, 0};

void BM_DlineWindowLines(benchmark::State& state) {
  if (!Ready(state)) return;
  int n = 0;
  for (auto _ : state) {
    TEntRec L[4];
    n = FindWindowLines(kCornerLo, kCornerHi, false, L);
    benchmark::DoNotOptimize(n);
  }
  state.counters["lines"] = double(n);
}
BENCHMARK(BM_DlineWindowLines)->Unit(benchmark::kMillisecond);

// The L corner's search for line ends in the same window (refused there:
// the walls are drawn as wall entities, no line ends lie in it).
void BM_DlineCornerEnds(benchmark::State& state) {
  if (!Ready(state)) return;
  bool made = false;
  for (auto _ : state) {
    made = LCornerRun(kCornerLo, kCornerHi);
    benchmark::DoNotOptimize(made);
  }
  state.counters["made"] = made ? 1 : 0;
}
BENCHMARK(BM_DlineCornerEnds)->Unit(benchmark::kMillisecond);

// Every entity of the layer read once.
void BM_PlainScan(benchmark::State& state) {
  if (!Ready(state)) return;
  int n = 0;
  for (auto _ : state) {
    TEntScan scan;
    ScanInitDefault(scan);
    TEntRec e{};
    n = 0;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
  state.counters["read"] = double(n);
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("window selection / plain scan: %.2f\n", r.Ratio("BM_SelectWindow", "BM_PlainScan"));
    std::printf("fence selection / plain scan: %.2f\n", r.Ratio("BM_SelectFence", "BM_PlainScan"));
    std::printf("stretch window / plain scan: %.2f\n", r.Ratio("BM_StretchWindow", "BM_PlainScan"));
    std::printf("double-line window lines / plain scan: %.2f\n", r.Ratio("BM_DlineWindowLines", "BM_PlainScan"));
    std::printf("L corner end search / plain scan: %.2f\n", r.Ratio("BM_DlineCornerEnds", "BM_PlainScan"));
  });
}
