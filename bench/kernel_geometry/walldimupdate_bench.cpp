// Updating 200 wall dimensions on a layer of 50,000 entities, as the undo
// journal does after a change of their walls, beside reading the same 200
// dimensions by their addresses. The update finds each dimension by its
// layer and CADID (a walk of the layer's list) and rebuilds both chains.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walldimupdate.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int kEntities = 50000;
constexpr int kDims = 200;

// A drawing with 200 walls, each with a window and a dimension, spread
// among lines on one layer of 50,000 entities.
class TDimDrawing {
 public:
  // dims and cadids run in parallel: the same index gives one dimension's address and its CADID,
  // for the two ways of reaching it.
  std::vector<TLglAddr> dims;
  std::vector<int32_t> cadids;
  char layer[8] = {};

  // Stops at the first step that fails and returns false, leaving what was already made for Free
  // to release. The process id in the file name keeps two runs at once from sharing a work file.
  bool Make() {
    path_ = (std::filesystem::temp_directory_path() /
             ("walldim_bench_" + std::to_string(getpid()) + ".wrk"))
                .string();
    if (!KernelGlobalsAlloc() || PageCacheCreate(kDefaultCachePages) <= 0 || !DwgSettingsAlloc())
      return false;
    DwgSettingsDefaults();
    if (DwgWorkFileCreate(ShortStr<255>(path_)) != 0 || !DwgFirstLayerCreate()) return false;
    TLyrRec l;
    if (!GetLyr(DwgCurLayer(), l)) return false;
    std::memcpy(layer, l.name, 8);
    // Each wall brings itself and its dimension, hence the 2 * kDims: (50,000 - 400) / 200 = 248
    // lines, and 200 groups of 248 + 2 make 50,000. The openings are not in this count.
    const int linesPerWall = (kEntities - 2 * kDims) / kDims;
    for (int i = 0; i < kDims; ++i) {
      const float y = float(i) * 2000;
      if (!Lines(linesPerWall, y) || !WallWithDim(y)) return false;
    }
    return true;
  }
  void Free() {
    // Also runs after a failed Make, so the drawing and its file are tested first. The file is
    // closed while the cache and globals still exist, and deleted last.
    if (Dwg() && Dwg()->file) PageFileClose(Dwg()->file, true);
    DwgSettingsFree();
    PageCacheFree();
    KernelGlobalsFree();
    std::filesystem::remove(path_);
  }

 private:
  bool Lines(int n, float y) {
    TEntRec e;
    for (int i = 0; i < n; ++i) {
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(i), y, 0};
      e.lin.pt2 = {float(i), y + 100, 0};
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return false;
    }
    return true;
  }
  bool WallWithDim(float y) {
    TEntRec w;
    EntInit(w, VXEntWall);
    WaCoInit(w.wall.Bound);
    WaCoSetLine(w.wall.Bound, TVec3{0, y, 0}, TVec3{6000, y, 0});
    w.wall.Bound.Width = 300, w.wall.Bound.Base = 0, w.wall.Bound.Hite = 2500;
    SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
    // The wall is added and given its CADID first, because the openings below store its address
    // and the dimension stores its CADID.
    if (!EntAdd(w, Dwg()->pen, DwgCurLayer()) || !EntAssignCadid(w)) return false;
    // The openings span 1,000 to 2,200 and 3,000 to 4,200 along the wall of 6,000, so they neither
    // touch each other nor reach its ends.
    for (float back : {1000.0f, 3000.0f}) {
      TEntRec o;
      EntInit(o, VXEntWallOpen);
      o.wopen.Bound = w.wall.Bound;
      o.wopen.Bound.Back = back, o.wopen.Bound.Front = back + 1200;
      o.wopen.Bound.Base = 900, o.wopen.Bound.Hite = 2100;
      o.wopen.Kind = 1;
      o.wopen.wall = w.own;
      // The wall is written again after each part, so that what WallPartAdd changes in w is stored
      // too.
      if (!WallPartAdd(o, w) || !EntUpdate(w)) return false;
    }
    TEntRec d;
    EntInit(d, VXEntWallDim);
    d.wdim.Bound = w.wall.Bound;
    d.wdim.Normal = TVec3{0, 1, 0};
    d.wdim.WallAlign = 0x70;
    std::memcpy(d.wdim.WallLyr, layer, 8);
    d.wdim.WallIndex = w.index;
    SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart);
    SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
    TWallDimPart closing;
    WallDimPartInit(closing);
    // The closing part goes in before the dimension is added, so the record is stored with its
    // inner list already set.
    if (!WallDimPartAddLast(closing, d.wdim.firstInner, d.wdim.lastInner)) return false;
    if (!EntAdd(d, Dwg()->pen, DwgCurLayer()) || !EntAssignCadid(d)) return false;
    dims.push_back(d.own);
    cadids.push_back(d.index);
    return true;
  }
  std::string path_;
};

// Runs body(drawing) in every iteration over a drawing made once.
template <class Body>
void OverDrawing(benchmark::State& state, Body body) {
  // The drawing is made and freed once for each call of the benchmark function, outside the timed
  // loop. The library may call that function several times while it settles the iteration count.
  TDimDrawing dwg;
  if (dwg.Make()) {
    for (auto _ : state) body(dwg);
  } else {
    state.SkipWithError("drawing");
  }
  dwg.Free();
}

void BM_WallDimUpdate200(benchmark::State& state) {
  OverDrawing(state, [&state](TDimDrawing& dwg) {
    int rebuilt = 0;
    for (int32_t cadid : dwg.cadids) rebuilt += WallDimUpdate(dwg.layer, cadid, 3);
    // The results add up to 200 when every update reports success. Any other sum marks the run as
    // failed, so a time for partial work does not pass as a result.
    if (rebuilt != kDims) state.SkipWithError("a dimension was not rebuilt");
  });
}
BENCHMARK(BM_WallDimUpdate200)->Unit(benchmark::kMillisecond);

void BM_WallDimReadByAddress200(benchmark::State& state) {
  OverDrawing(state, [](TDimDrawing& dwg) {
    double sum = 0;
    TEntRec d;
    // Goes straight to the stored addresses with no search by CADID, which makes it the baseline
    // for the update. Summing a field keeps the reads from being optimised away.
    for (const TLglAddr& at : dwg.dims)
      if (EntGet(d, at)) sum += d.wdim.Bound.Front;
    benchmark::DoNotOptimize(sum);
  });
}
BENCHMARK(BM_WallDimReadByAddress200)->Unit(benchmark::kMillisecond);

}  // namespace
