// The hidden lines of drawings as users make them, in the axonometric view
// of hidlines_bench, with joining off and on (in the cell), beside the
// hidden-line scene build of the same view: rooms of four joined walls with
// a window in each wall (26 x 26 rooms: 2,704 walls; 50 x 50: 10,000 walls)
// and houses under the hip roof the roof library computes (a 10 x 8 m room
// with windows and a door, 6 x 6 to 17 x 17 houses: 12,000 to 96,000 faces). Their edges are long and
// slanting in the view, where a box's are short. The tolerance is the one
// the window takes from the drawing's size. Prints joining on / off, the
// engine over the scene build, and how the time grows with the faces (the
// slope of log time over log faces through each kind's sizes). The roof
// library is the build's (ROOFGENX_SO).
//
//   BM_HiddenLines/KIND/N/JOIN   KIND 0 rooms (N x N), 1 houses (N x N)
//   BM_SceneBuild/KIND/N         the scene build alone
//   BM_HiddenLinesGrid/KIND/N/JOIN/C  the same in a grid of C x C cells
//
// The scene store of one cell holds 2^19 blocks of 32 bytes (a face of four
// corners takes four): a drawing of more than about 127,000 faces in one
// cell is stored in part. Each row's counter "whole" is 1 when every cell
// was stored whole, and "faces" counts the faces stored (over the cells;
// a face in two cells counts twice); the rows of a drawing stored in part
// are no figures of the whole drawing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hidden/hidlines.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "platform/sys/process.h"
#include "testing/wallhouses.h"

namespace {

// A folder of the run's own: another run (the window bench asks this one for
// its library time) removes its folder at its end.
std::filesystem::path Dir() {
  static const std::filesystem::path d =
      std::filesystem::temp_directory_path() / ("hidwalls_bench-" + std::to_string(plat::CurrentProcessId()));
  return d;
}

const int kRooms[] = {26, 50};
const int kHouses[] = {6, 10, 17};

struct TDrawing {
  std::vector<TEntRec> ents;
  double tol = 0.12;
  THidSceneView view;
  std::vector<THidBox> boxes;
};

// The drawing of a kind and size, made anew when another one was asked for.
const TDrawing* Drawing(int kind, int n, std::string& error) {
  static bool open = false;
  static std::vector<TRoofSlab> roof;
  static int madeKind = -1, madeN = -1;
  static TDrawing d;
  static std::string failed;  // why the drawing could not be opened, once
  if (!open && failed.empty()) {
    if (const char* step = ScratchDrawingOpen(Dir(), {{274, ".VX6"}, {102, "LAYER"}, {2155, "DB@"}})) {
      failed = step;
    } else {
      WallExpandInstall();
      SetRoofLibPath(std::string(ROOFGENX_SO));
      if (!RoofLib()) failed = "no roof library " + std::string(ROOFGENX_SO);
      else roof = wallhouses::HouseRoof(*RoofLib(), failed);
      open = !roof.empty();
      if (!open && failed.empty()) failed = "no roof";
    }
  }
  if (!open) {
    error = failed;
    return nullptr;
  }
  if (madeKind == kind && madeN == n) return &d;
  TLyrRec l;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) LyrEmpty(at);
  if (!(kind == 0 ? wallhouses::AddRooms(n) : wallhouses::AddHouses(n, roof))) {
    error = "the drawing could not be made";
    return nullptr;
  }
  madeKind = kind, madeN = n;
  d.ents.clear();
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanAllLayers);
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan))
    if (EntGet(e, a)) d.ents.push_back(e);
  TVec3 lo, hi, centre;
  DwgExtents(lo, hi, centre, 1);
  d.tol = HidTolerance(std::max(double(hi.x) - lo.x, double(hi.y) - lo.y), 100);
  d.view = wallhouses::AxonometricView(lo, hi);
  HidEntityBoxes(d.view, d.ents.data(), d.ents.size(), d.boxes);
  return &d;
}

struct TCountSink : IHidLineSink {
  void Line(const THidOutLine&) override {}
};

void Run(benchmark::State& st, bool engine, int cells = 1) {
  std::string error;
  const TDrawing* d = Drawing(int(st.range(0)), int(st.range(1)), error);
  if (!d) return st.SkipWithError(error.c_str());
  THidScene scene;
  THidViewFields fields{};
  const std::string store = (Dir() / "scene.tmp").string();
  HidSceneStoreOpen(scene, ShortStr<255>(store));
  scene.fields = &fields;
  THidLineOptions o;
  o.joinFlags = engine && st.range(2) ? int16_t(kHidJoinCell) : int16_t(0);
  THidSceneView view = d->view;
  view.grid = cells > 1;
  view.columns = view.rows = int16_t(cells);
  long faces = 0, lines = 0;
  bool whole = true;
  for (auto _ : st) {
    faces = lines = 0;
    whole = true;
    for (int16_t c = 0; c < cells; ++c)
      for (int16_t r = 0; r < cells; ++r) {
        HidBuildScene(scene, view, d->ents.data(), d->ents.size(), c, r, d->boxes.data());
        faces += fields.faceCount;
        whole = whole && !fields.storeFull;
        if (!engine) continue;
        std::vector<THidGroup> fg, eg;
        HidSceneGroups(scene, true, fg);
        HidSceneGroups(scene, false, eg);
        TVec3 lo, hi;
        HidCellWindow(view, c, r, lo, hi);
        THidRun run;
        TCountSink sink;
        HidComputeCell(fg, eg, o, d->tol, lo, hi, c, r, run, sink);
        lines += long(HidLiveLines(run).size());
        benchmark::DoNotOptimize(lines);
      }
  }
  HidSceneStoreClose(scene);
  st.counters["faces"] = double(faces);
  st.counters["lines"] = double(lines);
  st.counters["whole"] = whole ? 1 : 0;
}

void BM_HiddenLines(benchmark::State& st) { Run(st, true); }
void BM_SceneBuild(benchmark::State& st) { Run(st, false); }
void BM_HiddenLinesGrid(benchmark::State& st) { Run(st, true, int(st.range(3))); }

void Sizes(benchmark::internal::Benchmark* b, bool join) {
  for (int n : kRooms)
    for (int j = 0; j <= (join ? 1 : 0); ++j) b->Args({0, n, j});
  for (int n : kHouses)
    for (int j = 0; j <= (join ? 1 : 0); ++j) b->Args({1, n, j});
}
BENCHMARK(BM_HiddenLines)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneBuild)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); })->Unit(benchmark::kMillisecond);
// The 10,000 walls in 2 x 2 cells, where every cell is stored whole.
BENCHMARK(BM_HiddenLinesGrid)->Args({0, 50, 0, 2})->Args({0, 50, 1, 2})->Unit(benchmark::kMillisecond);

std::string Name(const char* bench, int kind, int n, int join) {
  return std::string(bench) + "/" + std::to_string(kind) + "/" + std::to_string(n) + "/" + std::to_string(join);
}

// The least-squares slope of log time over log faces through the sizes of
// a kind; 0 without every time and count.
double GrowthSlope(const RatioReporter& r, int kind, int join, const std::map<int, double>& faces) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int m = 0;
  for (auto [n, f] : faces) {
    auto t = r.times.find(Name("BM_HiddenLines", kind, n, join));
    if (t == r.times.end() || t->second <= 0 || f <= 0) return 0;
    const double x = std::log(f), y = std::log(t->second);
    sx += x, sy += y, sxx += x * x, sxy += x * y, ++m;
  }
  return m > 1 ? (m * sxy - sx * sy) / (m * sxx - sx * sx) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The faces of each size of each kind, counted once (a scene build).
  std::map<int, double> kindFaces[2];
  const int rc = RunBenchmarksWithRatios(argc, argv, [&](const RatioReporter& r) {
    for (int kind = 0; kind < 2; ++kind)
      for (int n : kind ? std::vector<int>(std::begin(kHouses), std::end(kHouses))
                        : std::vector<int>(std::begin(kRooms), std::end(kRooms))) {
        std::string error;
        long faces = 0;
        if (const TDrawing* d = Drawing(kind, n, error)) {
          THidScene scene;
          THidViewFields fields{};
          HidSceneStoreOpen(scene, ShortStr<255>((Dir() / "count.tmp").string()));
          scene.fields = &fields;
          HidBuildScene(scene, d->view, d->ents.data(), d->ents.size(), 0, 0, d->boxes.data());
          faces = fields.faceCount;
          HidSceneStoreClose(scene);
        }
        kindFaces[kind][n] = double(faces);
        const std::string what = kind ? std::to_string(n) + " x " + std::to_string(n) + " houses"
                                      : std::to_string(n) + " x " + std::to_string(n) + " rooms (" +
                                            std::to_string(4 * n * n) + " walls)";
        std::printf("%s, %ld faces: joining on / off %.2f; hidden lines / scene build %.2f (off), %.2f (on)\n",
                    what.c_str(), faces, r.Ratio(Name("BM_HiddenLines", kind, n, 1), Name("BM_HiddenLines", kind, n, 0)),
                    r.Ratio(Name("BM_HiddenLines", kind, n, 0), Name("BM_SceneBuild", kind, n, 0)),
                    r.Ratio(Name("BM_HiddenLines", kind, n, 1), Name("BM_SceneBuild", kind, n, 0)));
      }
    for (int kind = 0; kind < 2; ++kind)
      for (int join : {0, 1})
        if (double g = GrowthSlope(r, kind, join, kindFaces[kind]))
          std::printf("hidden lines of %s, joining %s: time grows as faces^%.2f\n", kind ? "houses" : "rooms",
                      join ? "on " : "off", g);
  });
  if (Dwg() && Dwg()->file) ScratchDrawingClose(Dir());
  return rc;
}
