// A whole checked and repaired copy run beside a plain record-by-record
// copy of the same drawing through drawdir.
//
// The source is 200,000 lines, half of them with indices above 262,136 (so
// the index check folds them into its bitmap and has to confirm each
// duplicate bit). A drawing holds at most 4096 pages and a line takes three
// chunks, so the source is two drawings of 100,000 lines each; both are
// copied in every iteration. The baseline reads each line with VXEntGet and
// writes it with VXEntCopy into a fresh drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/drawdir/benchdrawing.h"
#include "bench/support/ratio_reporter.h"
#include "tools/drawcopy/engine/copyengine.h"

namespace {

constexpr int kEntities = 200000;
constexpr int kParts = 2;

std::string Name(const std::string& what) { return BenchDrawingName("drawcopy", what); }

struct Source {
  std::vector<std::string> names;
  std::string prototype = Name("proto");
  bool ok = true;
  Source() {
    VXSetPageCache(256);
    int32_t p = FreshDrawing(prototype);
    ok = p >= 0 && VXCloseVx3(p);
    for (int part = 0; part < kParts; ++part) {
      names.push_back(Name("src" + std::to_string(part)));
      int32_t f = FreshDrawing(names.back());
      if (f < 0) {
        ok = false;
        continue;
      }
      const int n = kEntities / kParts;
      for (int i = 0; i < n; ++i) {
        VXEntRec e;
        VXEntInit(&e, 1);  // a line
        e.lin.pt2 = TVec3{float(i), float(i % 97), 0};
        e.index = (i % 2) ? 262136 + i : i + 1;
        if (VXIsNil(VXEntAdd(&e, f))) {
          ok = false;
          break;
        }
      }
      VXCloseVx3(f);
    }
    VXGetLastError(nullptr, 0);
  }
  ~Source() {
    for (const std::string& n : names) std::remove(n.c_str());
    std::remove(prototype.c_str());
  }
};

Source& Src() {
  static Source s;
  return s;
}

void BM_DrawcopyRun(benchmark::State& state) {
  Source& s = Src();
  if (!s.ok) return state.SkipWithError("source drawings not built whole");
  drawcopy::MessageTable table;
  if (!table.Load(DRAWCOPY_MESSAGES, nullptr)) return state.SkipWithError("no message table");
  drawcopy::CopyEngine engine(table, nullptr);
  std::string target = Name("run");
  long long copied = 0;
  for (auto _ : state) {
    for (const std::string& source : s.names) {
      drawcopy::RunOptions o;
      o.source = source;
      o.target = target;
      o.prototype = s.prototype;
      try {
        copied += engine.Run(o).entitiesCopied;
      } catch (const drawcopy::FatalError&) {
        return state.SkipWithError("copy run failed");
      }
    }
  }
  if (copied != (long long)state.iterations() * kEntities) state.SkipWithError("copy incomplete");
  state.SetItemsProcessed(copied);
  std::remove(target.c_str());
  for (const std::string& source : s.names) std::remove(drawcopy::LogPathFor(source).c_str());
}
BENCHMARK(BM_DrawcopyRun)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RecordCopy(benchmark::State& state) {
  Source& s = Src();
  if (!s.ok) return state.SkipWithError("source drawings not built whole");
  std::string target = Name("plain");
  long long copied = 0;
  for (auto _ : state) {
    for (const std::string& source : s.names) {
      state.PauseTiming();
      std::remove(target.c_str());
      state.ResumeTiming();
      int32_t g = FreshDrawing(target);
      int32_t f = VXOpenVx3(source.c_str(), 3);
      VXEntRec e;
      for (TLglAddr a = VXEntFirst(f); VXEntGet(&e, a, f); a = e.next)
        if (!VXIsNil(VXEntCopy(&e, 1, f, g))) ++copied;
      VXCloseVx3(f);
      VXCloseVx3(g);
    }
  }
  if (copied != (long long)state.iterations() * kEntities) state.SkipWithError("copy incomplete");
  state.SetItemsProcessed(copied);
  std::remove(target.c_str());
}
BENCHMARK(BM_RecordCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    if (double x = r.Ratio("BM_DrawcopyRun/iterations:2", "BM_RecordCopy/iterations:2"))
      std::printf("drawcopy run / plain record copy through drawdir: %.2f\n", x);
  });
}
