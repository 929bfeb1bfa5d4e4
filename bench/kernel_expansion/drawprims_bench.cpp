// Drawing 100,000 lines through the entity drawing primitives into a
// recording draw sink: plain lines through DrawEnt and the expansion, and
// styled lines (dashes with weight strokes, overshoot), perspective and
// clip-box views straight through the line procedure.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/entity.h"

namespace {

// Times line drawing into a sink that stores each segment in memory instead of showing it, so no
// screen cost enters the figures. MakeLines builds the same records for each benchmark; one walk
// sends them through DrawEnt, the others call DrawLineStyled directly with options changed by a
// small set-up function. The sink is registered globally before drawing and must be unregistered
// before it goes out of scope. Kernel globals are allocated first and freed last.
constexpr int kLines = 100000;

struct TBenchLine {
  int16_t colour, mode;
  float x1, y1, x2, y2;
};

class TBenchSink : public IDrawSink {
 public:
  std::vector<TBenchLine> lines;
  TDrawOpts view{};
  TBenchSink() {
    DrawOptsDefaults(view);
    view.winMin = TVec3{-1e6f, -1e6f, 0};
    view.winMax = TVec3{1e6f, 1e6f, 0};
    // Room for 400,000 segments, four per line, keeps the vector from reallocating inside the
    // timed loop until a pass exceeds that. Clearing it between passes keeps the capacity.
    lines.reserve(4 * kLines);
  }
  void ScreenLine(int16_t c, int16_t mode, float x1, float y1, float x2, float y2) override {
    lines.push_back({c, mode, x1, y1, x2, y2});
  }
  void ScreenMarker(int16_t, int16_t, int16_t, float, float) override {}
  void DplStartLayer(int32_t) override {}
  void BeginDraw() override {}
  void EndDraw() override {}
  void DplStopLayer() override {}
  // Hands out a copy of the view, so what a benchmark changes in its options does not reach the
  // next pass. The window of plus or minus 1e6 holds the whole grid, which ends near 3240 by 3180.
  void DrawOptsInitView(TDrawOpts& o) override { o = view; }
  void ViewMatrix(TMat4& m) override { MatrixUnit(m); }
  void ActiveMatrix(TMat4& m) override { MatrixUnit(m); }
};

std::vector<TEntRec> MakeLines() {
  std::vector<TEntRec> v(kLines);
  for (int i = 0; i < kLines; ++i) {
    TEntRec& e = v[i];
    std::memset(&e, 0, sizeof e);
    e.kind = VXEntLin;
    e.color = int16_t(1 + i % 15);
    e.linetype = 1;
    e.width = 1;
    e.factor = 10;
    const float x = float(i % 317) * 10, y = float(i / 317) * 10;
    e.lin.pt1 = TVec3{x, y, -50};
    e.lin.pt2 = TVec3{x + 80, y + 30, -60};
    e.layer = TLglAddr{1, 32};
    SetNil(e.own);
    SetNil(e.next);
    SetNil(e.firstAtr);
  }
  return v;
}

// Items count the input lines over all passes, but segments are those of the last pass, since the
// sink is cleared at the start of each one.
void Report(benchmark::State& state, const TBenchSink& sink) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
  state.counters["segments"] = double(sink.lines.size());
}

void BM_DrawEntPlainLines(benchmark::State& state) {
  KernelGlobalsAlloc();
  TBenchSink sink;
  DrawSinkSet(&sink);
  std::vector<TEntRec> ents = MakeLines();
  for (auto _ : state) {
    sink.lines.clear();
    for (TEntRec& e : ents) DrawEnt(e, 1, 0);
    benchmark::DoNotOptimize(sink.lines.data());
  }
  Report(state, sink);
  // The sink is a local object, so the global pointer to it has to be dropped before the function
  // returns.
  DrawSinkSet(nullptr);
  KernelGlobalsFree();
}
BENCHMARK(BM_DrawEntPlainLines)->Unit(benchmark::kMillisecond);

// One options record per walk; the line procedure for every line.
void LineWalk(benchmark::State& state, void (*setUp)(TDrawOpts&, TLineAttr&)) {
  KernelGlobalsAlloc();
  TBenchSink sink;
  DrawSinkSet(&sink);
  std::vector<TEntRec> ents = MakeLines();
  TMat4 unit;
  MatrixUnit(unit);
  for (auto _ : state) {
    sink.lines.clear();
    TDrawOpts o;
    sink.DrawOptsInitView(o);
    TLineAttr pen{1, 1, 1, 0, 10.0f, 0.0f};
    // Runs after the view's options are copied and the default pen is made, so its changes win. It
    // is called once per pass, inside the timing, and its cost is spread over 100,000 lines.
    setUp(o, pen);
    for (const TEntRec& e : ents) DrawLineStyled(o, e.lin.pt1, e.lin.pt2, 1, pen, unit);
    benchmark::DoNotOptimize(sink.lines.data());
  }
  Report(state, sink);
  DrawSinkSet(nullptr);
  KernelGlobalsFree();
}

void BM_DrawStyledSolid(benchmark::State& state) {
  LineWalk(state, [](TDrawOpts&, TLineAttr&) {});
}
BENCHMARK(BM_DrawStyledSolid)->Unit(benchmark::kMillisecond);

void BM_DrawStyledDashesWeightOvershoot(benchmark::State& state) {
  LineWalk(state, [](TDrawOpts& o, TLineAttr& pen) {
    o.linetypeSwitch = o.weightSwitch = o.overshootSwitch = 1;
    pen.linetype = 3;
    pen.spacing = 40;
    pen.width = 2;
    pen.ovrshut = 4;
  });
}
BENCHMARK(BM_DrawStyledDashesWeightOvershoot)->Unit(benchmark::kMillisecond);

void BM_DrawPerspective(benchmark::State& state) {
  LineWalk(state, [](TDrawOpts& o, TLineAttr&) {
    o.viewKind = 3;
    o.nearDist = 1;
    // The perspective is concatenated onto whatever the matrix holds, so it must start from unit.
    MatrixUnit(o.projection);
    MatrixCatPerspective(o.projection, 1000);
  });
}
BENCHMARK(BM_DrawPerspective)->Unit(benchmark::kMillisecond);

void BM_DrawClipBox(benchmark::State& state) {
  LineWalk(state, [](TDrawOpts& o, TLineAttr&) {
    o.clipSwitch = 1;
    // The box covers only the middle of the grid, so some lines lie wholly inside, some outside
    // and some cross an edge: one from x 2490 to 2570 is cut at 2500. In depth the lines run from
    // -50 to -60, within the box.
    o.clipMin = TVec3{500, 500, -100};
    o.clipMax = TVec3{2500, 2500, 0};
  });
}
BENCHMARK(BM_DrawClipBox)->Unit(benchmark::kMillisecond);

}  // namespace
