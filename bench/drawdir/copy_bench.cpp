// Copying a whole drawing entity by entity, beside copying its file.
//
// The source is 16 MiB of drawing with 2,000 symbol definitions and 200,000
// entities of a jagged mix (lines, arcs, texts of 0 to 60 characters,
// polygons of 3 to 12 corners, polylines of 2 to 6 vertices and one
// reference to each definition). An entity takes at least 3 chunks and a
// drawing holds at most 4096 pages (520,192 chunks), so the source is two
// drawings of half each. The copy makes the definitions in a new drawing by
// name and copies every entity with VXEntCopy, with page caches of 16 and
// 256 pages; the baseline copies the same files with VXFileCopy in the same
// run.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/drawdir/benchdrawing.h"
#include "bench/support/ratio_reporter.h"
#include "libs/drawdir/src/records.h"

namespace {

constexpr int kEntities = 200000;
constexpr int kSymbols = 2000;
constexpr int kParts = 2;

std::string TempName(const char* what) { return BenchDrawingName("copy", what); }


std::string SymName(int i) { return "SYM" + std::to_string(i) + std::string(size_t(i % 23), 'x'); }

// One source drawing with its share of definitions and entities.
bool BuildPart(const std::string& name, int part, int64_t& bytes) {
  int32_t f = FreshDrawing(name);
  const int syms = kSymbols / kParts, ents = kEntities / kParts;
  for (int i = 0; i < syms; ++i) VXSymCreate(SymName(part * syms + i).c_str(), f);
  std::mt19937 rng(11 + part);
  int refs = 0, added = 0;
  for (int i = 0; i < ents; ++i) {
    VXEntRec e;
    int pick = int(rng() % 100);
    if (pick == 0 && refs < syms) {
      VXEntInit(&e, VXEntSym);
      std::snprintf(e.sym.symname, sizeof e.sym.symname, "%s", SymName(part * syms + refs++).c_str());
    } else if (pick < 50) {
      VXEntInit(&e, VXEntLin);
      e.lin.pt2 = TVec3{float(i), float(i % 97), 0};
    } else if (pick < 70) {
      VXEntInit(&e, VXEntArc);
      e.arc.Radius = float(1 + i % 50);
    } else if (pick < 85) {
      VXEntInit(&e, VXEntTxt);
      int n = int(rng() % 61);
      for (int k = 0; k < n; ++k) e.txt.txt[k] = char('a' + (i + k) % 26);
      e.txt.txt[n] = 0;
    } else if (pick < 95) {
      VXEntInit(&e, VXEntPly);
      e.ply.npnts = 3 + int(rng() % 10);
      for (int k = 0; k < e.ply.npnts; ++k) e.ply.poly[k] = TVec3{float(k), float(i), 0};
    } else {
      VXEntInit(&e, VXEntPln);
      if (IsNilExact(VXEntAdd(&e, f))) break;
      int n = 2 + int(rng() % 5);
      for (int k = 0; k < n; ++k) {
        VXPolyvertRec v;
        VXPolyvertInit(&v);
        v.point = TVec3{float(k), float(i), 0};
        VXPolyvertAdd(&v, &e.pln.firstVert, &e.pln.lastVert, f);
      }
      VXEntUpdate(&e, f);
      ++added;
      continue;
    }
    if (IsNilExact(VXEntAdd(&e, f))) break;
    ++added;
  }
  bytes += int64_t(drawdir::ManagedPageCount(f)) * kPageSize;
  VXCloseVx3(f);
  VXGetLastError(nullptr, 0);
  return added == ents;
}

struct Source {
  std::vector<std::string> names;
  bool ok = true;
  Source() {
    VXSetPageCache(256);
    int64_t bytes = 0;
    for (int p = 0; p < kParts; ++p) {
      names.push_back(TempName(("src" + std::to_string(p)).c_str()));
      ok = BuildPart(names.back(), p, bytes) && ok;
    }
    std::printf("copy source: %d drawings, %d entities, %d symbols, %.1f MiB\n", kParts, kEntities, kSymbols,
                double(bytes) / (1 << 20));
  }
  ~Source() {
    for (const std::string& n : names) std::remove(n.c_str());
  }
};

Source& Src() {
  static Source s;
  return s;
}

void BM_EntCopyDrawing(benchmark::State& state) {
  Source& s = Src();
  if (!s.ok) {
    state.SkipWithError("source drawing not built whole");
    return;
  }
  std::string target = TempName("dst");
  VXSetPageCache(int32_t(state.range(0)));
  int64_t copied = 0;
  for (auto _ : state) {
    for (const std::string& source : s.names) {
      state.PauseTiming();
      std::remove(target.c_str());
      int32_t g = FreshDrawing(target);
      state.ResumeTiming();
      int32_t f = VXOpenVx3(source.c_str(), 3);
      VXSymRec d;
      for (TLglAddr a = VXSymFirst(f); VXSymGet(&d, a, f); a = d.next) VXSymCreate(d.name, g);
      VXEntRec e;
      for (TLglAddr a = VXEntFirst(f); VXEntGet(&e, a, f); a = e.next)
        if (!IsNilExact(VXEntCopy(&e, 1, f, g))) ++copied;
      VXCloseVx3(f);
      VXCloseVx3(g);
    }
  }
  if (copied != int64_t(state.iterations()) * kEntities) state.SkipWithError("copy incomplete");
  state.SetItemsProcessed(copied);
  VXSetPageCache(16);
  std::remove(target.c_str());
}
BENCHMARK(BM_EntCopyDrawing)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FileCopyDrawing(benchmark::State& state) {
  Source& s = Src();
  std::string target = TempName("file");
  for (auto _ : state)
    for (const std::string& source : s.names) {
      std::remove(target.c_str());
      benchmark::DoNotOptimize(VXFileCopy(source.c_str(), target.c_str()));
    }
  std::remove(target.c_str());
}
BENCHMARK(BM_FileCopyDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

void PrintCopyRatios(const RatioReporter& r) {
  for (const char* cache : {"16", "256"}) {
    std::string a = std::string("BM_EntCopyDrawing/") + cache + "/iterations:2";
    if (double x = r.Ratio(a, "BM_FileCopyDrawing/iterations:5"))
      std::printf("VXEntCopy of every entity, %s cached pages / VXFileCopy: %.1f\n", cache, x);
  }
}
