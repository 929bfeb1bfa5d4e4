// The editor's mirror mode on a detail users meet in the element dialogs,
// made large: 20,000 lines on one layer, linked in pairs by their mirror
// tags. One step mirrors 1,000 of them in place and deletes each one's
// partner (found through one tag index of the drawing); the host then makes
// the partners again (not timed), so every step starts from the same
// drawing. The baseline is one plain walk that reads every entity's tag;
// the ratio to it is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/mirrorpartner.h"

namespace {

constexpr int kEntities = 20000, kMirrored = 1000;

struct TDetail {
  std::filesystem::path dir;
  std::unique_ptr<QWidget> widget;
  sketch::TEdit2DMain* editor = nullptr;
  std::vector<TLglAddr> mirrored;  // every 20th line; its partner follows it
  std::vector<int16_t> numbers;

  TLglAddr Line(float y, int16_t number) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, y, 0};
    e.lin.pt2 = {500, y + 40, 0};
    EntAdd(e, Dwg()->pen, DwgCurLayer());
    sketch::MirrorTagSet(e, number);
    return e.own;
  }

  TDetail() {
    dir = std::filesystem::temp_directory_path() / ("sketchsrv_mirror_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    widget = std::make_unique<QWidget>();
    widget->resize(800, 600);
    editor = new sketch::TEdit2DMain();
    editor->AddRef();
    editor->e2D_SetSwpPath(dir.c_str());
    if (editor->e2D_Init(widget.get(), "") != 1) std::abort();
    editor->e2D_SetDoMirr(1);
    for (int i = 0; i < kEntities; i += 2) {
      const int16_t number = int16_t(i / 2 % 30000 + 1);
      const TLglAddr a = Line(float(i), number);
      Line(float(i) + 1, number);
      if (i % 20 == 0) mirrored.push_back(a), numbers.push_back(number);
    }
  }
  ~TDetail() {
    editor->e2D_Deinit();
    editor->Release();
    std::filesystem::remove_all(dir);
  }
};

TDetail& Detail() {
  static TDetail d;
  return d;
}

void BM_MirrorWithPartners(benchmark::State& state) {
  TDetail& d = Detail();
  TMirrorAxis axis{};
  MirrorAxisSet(axis, {0, -100, 0}, {1000, -100, 0});
  for (auto _ : state) {
    d.editor->e2D_SetMirrNextStep(1);
    sketch::TMirrorTagIndex index;
    index.Build();
    for (const TLglAddr& at : d.mirrored) {
      TEntRec e;
      if (!EntGet(e, at)) continue;
      MirrorEnt(e, axis, false, false);
      sketch::MirrorPartnerUpdate(e, false, false, &index);
    }
    state.PauseTiming();
    for (size_t i = 0; i < d.mirrored.size(); ++i) d.Line(float(i), d.numbers[i]);
    state.ResumeTiming();
  }
  state.counters["mirrored"] = double(d.mirrored.size());
}
BENCHMARK(BM_MirrorWithPartners)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TagScan(benchmark::State& state) {
  Detail();
  size_t n = 0;
  for (auto _ : state) {
    sketch::TMirrorTagIndex index;
    index.Build();
    n = index.Size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["tags"] = double(n);
}
BENCHMARK(BM_TagScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  char name[] = "sketchsrv_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("mirror 1,000 of 20,000 with partners / tag scan: %.2f\n",
                r.Ratio("BM_MirrorWithPartners/iterations:5", "BM_TagScan"));
  });
}
