// Plotting a drawing of 100,000 lines to HP-GL/2 through the plot run (layer
// walk, expansion, pen output, the real driver, a plot file) beside the same
// entities expanded into a counting sink. The ratio is printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "shell/plotdev.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/matrix.h"
#include "output/penfiles.h"
#include "output/plotjob.h"
#include "output/plotrun.h"
#include "output/plotsink.h"

namespace {

// Times a plot of random lines to a file against expanding the same entities into a sink that
// merely counts. Setup fills one scratch drawing and points the plot settings at the HP-GL/2
// driver; both benchmarks call it and share that drawing. The plot goes through job start, a
// stepped run and job end, whereas the counting side walks the layer's entity chain itself. main
// prints the ratio and then closes the scratch folder.
constexpr int kLines = 100000;
// Millimetres to inches, then 32 units to the inch: 1189 mm is about 1498 units and 841 mm about
// 1060.
constexpr float kSheetW = 1189 / 25.4f * 32, kSheetH = 841 / 25.4f * 32;  // A0
std::filesystem::path g_dir;

struct CountingPlotSink : IPlotSink {
  size_t lines = 0;
  void PlotSinkLine(const TVec3&, const TVec3&, int16_t, int16_t) override { ++lines; }
};

void LineProc(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t v, const TLineAttr& p, const TMat4& m) {
  DrawLineStyled(o, a, b, v, p, m);
}
void PointProc(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

bool Setup() {
  // Set only once all steps have succeeded, so later calls return at once and the lines are not
  // added twice.
  static bool done = false;
  if (done) return true;
  g_dir = std::filesystem::temp_directory_path() / ("plot_bench_" + std::to_string(::getpid()));
  if (const char* failed = ScratchDrawingOpen(g_dir, {{102, "LAYER"}, {274, ".VX6"}})) {
    std::fprintf(stderr, "scratch drawing: %s\n", failed);
    return false;
  }
  // A fixed seed gives the same lines on each run, which keeps results comparable.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, kSheetW), y(0, kSheetH);
  for (int i = 0; i < kLines; ++i) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x(rng), y(rng), 0};
    e.lin.pt2 = {x(rng), y(rng), 0};
    TLineAttr pen = Dwg()->pen;
    // Colours run from 1 to 15 and start over: i = 14 gives 15, i = 15 gives 1.
    pen.color = int16_t(1 + i % 15);
    if (!EntAdd(e, pen, DwgCurLayer())) return false;
  }
  PlotSettingsReset();
  TPlotSettings& s = PlotSettings();
  s.oldStyle = true;
  s.current = 1;
  s.plotter[0].name = "HPGL2D  ";
  s.plotter[0].usable = true;
  // Static, so the table whose address is handed over outlives this call.
  static const PlotDriverEntries hpgl{&callDevice, &deviceText};
  PlotDriverOverride(&hpgl);
  done = true;
  return true;
}

void BM_PlotToHpgl2(benchmark::State& st) {
  if (!Setup()) return st.SkipWithError("set-up");
  const std::string file = (g_dir / "bench.plt").string();
  // Carries the run's state from one CmdPlotRun call to the next, so the same buffer must be
  // passed throughout a job.
  alignas(16) static unsigned char state[8192];
  for (auto _ : st) {
    PlotJob job;
    if (PlotJobStart(0, 1, 1, kSheetW, kSheetH, file, 1, job) != 0) return st.SkipWithError("job start");
    PlotRunArgs a;
    a.Job = &job;
    a.PaperMax = {kSheetW, kSheetH, 0};
    a.WindowMax = a.PaperMax;
    // Command 0 starts the run; command 2 is then repeated until the result is 0, and only after
    // that is the job ended.
    int16_t r = CmdPlotRun(0, state, &a);
    while (r != 0) r = CmdPlotRun(2, state, &a);
    if (PlotJobEnd(job) != 0) return st.SkipWithError("job end");
  }
  // Read after the loop, when the last job has ended; each job uses the same file name.
  st.counters["bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(BM_PlotToHpgl2)->Unit(benchmark::kMillisecond);

void BM_ExpandCounting(benchmark::State& st) {
  if (!Setup()) return st.SkipWithError("set-up");
  CountingPlotSink sink;
  TMat4 m;
  MatrixUnit(m);
  for (auto _ : st) {
    // Reset on each pass, so the segments counter below reports one expansion and not the sum of
    // all.
    sink.lines = 0;
    TDrawOpts o;
    DrawOptsInit(o);
    DrawOptsInitPlot(o, static_cast<IPlotSink*>(&sink));
    o.winMin = {0, 0, 0};
    o.winMax = {kSheetW, kSheetH, 0};
    TLyrRec l;
    GetLyr(DwgCurLayer(), l);
    TEntRec e;
    // The next address comes from the record just read, so e must still hold that entity when the
    // step is taken.
    for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) EntExpand(o, e, 1, 0, m, LineProc, PointProc);
    benchmark::DoNotOptimize(sink.lines);
  }
  st.counters["segments"] = double(sink.lines);
}
BENCHMARK(BM_ExpandCounting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("100,000 lines to HP-GL/2 / expansion into a counting sink: %.2f\n",
                r.Ratio("BM_PlotToHpgl2", "BM_ExpandCounting"));
  });
  // The folder name stays empty if no benchmark called Setup, for instance when a filter left both
  // out.
  if (!g_dir.empty()) ScratchDrawingClose(g_dir);
  return rc;
}
