// Finding the wall dimensions of changed walls on a plan: 2,000 walls with
// one to three openings each, wall dimensions over most of them (two over
// some, none over others, a few orphans whose wall is gone, walls of zero
// length), among 20,000 lines of jagged lengths, all on one layer. Each
// iteration changes 200 walls (the drawing's change count moves on) and
// looks up every dimension their links name, then the wall each dimension
// refers to, as the update after a wall change does. The baselines do the
// same look-ups over a flat array of (kind, CADID, address) in memory: a
// plain scan, and a hash map built once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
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

constexpr int kWalls = 2000;
constexpr int kLines = 20000;
constexpr int kChanged = 200;

struct TFlatEnt {
  int16_t kind;
  int32_t cadid;
  TLglAddr at;
};

class TPlan {
 public:
  struct TWallDims {
    TLglAddr wall;
    int32_t wallCadid = 0;
    std::vector<int32_t> dims;
  };
  std::vector<TWallDims> walls;
  std::vector<TFlatEnt> flat;  // the layer's list in order, for the baselines
  char layer[8] = {};

  bool Make() {
    path_ = (std::filesystem::temp_directory_path() / ("walldimfind_bench_" + std::to_string(getpid()) + ".wrk"))
                .string();
    if (!KernelGlobalsAlloc() || PageCacheCreate(kDefaultCachePages) <= 0 || !DwgSettingsAlloc()) return false;
    DwgSettingsDefaults();
    if (DwgWorkFileCreate(ShortStr<255>(path_)) != 0 || !DwgFirstLayerCreate()) return false;
    TLyrRec l;
    if (!GetLyr(DwgCurLayer(), l)) return false;
    std::memcpy(layer, l.name, 8);
    std::mt19937 rng(7);
    const int linesPerWall = kLines / kWalls;
    for (int i = 0; i < kWalls; ++i) {
      if (!Lines(rng, linesPerWall, float(i)) || !Wall(rng, i)) return false;
    }
    TEntRec h;
    if (!GetLyr(DwgCurLayer(), l)) return false;
    for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGetHeader(h, at); at = h.next)
      flat.push_back({h.kind, h.index, at});
    return true;
  }
  void Free() {
    if (Dwg() && Dwg()->file) PageFileClose(Dwg()->file, true);
    DwgSettingsFree();
    PageCacheFree();
    KernelGlobalsFree();
    std::filesystem::remove(path_);
  }

 private:
  bool Lines(std::mt19937& rng, int n, float row) {
    std::uniform_real_distribution<float> pos(0, 200000), len(0, 5000);
    TEntRec e;
    for (int i = 0; i < n; ++i) {
      EntInit(e, VXEntLin);
      const float x = pos(rng), y = row * 100 + pos(rng) / 100;
      e.lin.pt1 = {x, y, 0};
      e.lin.pt2 = i % 50 == 0 ? e.lin.pt1 : TVec3{x + len(rng), y + len(rng) - 2500, 0};  // some of no length
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) return false;
      if (i % 3 == 0 && !EntAssignCadid(e)) return false;  // some lines have CADIDs too
    }
    return true;
  }
  bool Wall(std::mt19937& rng, int i) {
    const float y = float(i) * 100;
    const float length = i % 97 == 0 ? 0 : 2000 + float(rng() % 8000);  // some of no length
    TEntRec w;
    EntInit(w, VXEntWall);
    WaCoInit(w.wall.Bound);
    WaCoSetLine(w.wall.Bound, TVec3{0, y, 0}, TVec3{length, y, 0});
    w.wall.Bound.Width = 300, w.wall.Bound.Base = 0, w.wall.Bound.Hite = 2500;
    SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
    if (!EntAdd(w, Dwg()->pen, DwgCurLayer()) || !EntAssignCadid(w)) return false;
    const int openings = 1 + int(rng() % 3);
    for (int k = 0; k < openings && length > 0; ++k) {
      TEntRec o;
      EntInit(o, VXEntWallOpen);
      o.wopen.Bound = w.wall.Bound;
      o.wopen.Bound.Back = length * k / openings + 100, o.wopen.Bound.Front = o.wopen.Bound.Back + 600;
      o.wopen.Bound.Base = 900, o.wopen.Bound.Hite = 2100;
      o.wopen.Kind = int16_t(1 + k % 3);
      o.wopen.wall = w.own;
      if (!WallPartAdd(o, w) || !EntUpdate(w)) return false;
    }
    TWallDims wd;
    wd.wall = w.own;
    wd.wallCadid = w.index;
    const int dims = i % 10 == 0 ? 0 : i % 7 == 0 ? 2 : 1;
    for (int k = 0; k < dims; ++k) {
      TEntRec d;
      if (!Dim(w, i % 211 == 1 ? 99999999 : w.index, d)) return false;  // a few orphans
      wd.dims.push_back(d.index);
    }
    walls.push_back(wd);
    return true;
  }
  bool Dim(const TEntRec& w, int32_t wallCadid, TEntRec& d) {
    EntInit(d, VXEntWallDim);
    d.wdim.Bound = w.wall.Bound;
    d.wdim.Normal = TVec3{0, 1, 0};
    d.wdim.WallAlign = 0x70;
    std::memcpy(d.wdim.WallLyr, layer, 8);
    d.wdim.WallIndex = wallCadid;
    SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart);
    SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
    TWallDimPart closing;
    WallDimPartInit(closing);
    if (!WallDimPartAddLast(closing, d.wdim.firstInner, d.wdim.lastInner)) return false;
    return EntAdd(d, Dwg()->pen, DwgCurLayer()) && EntAssignCadid(d);
  }
  std::string path_;
};

TPlan* g_plan = nullptr;

TPlan* Plan(benchmark::State& state) {
  if (!g_plan) {
    g_plan = new TPlan;
    if (!g_plan->Make()) {
      state.SkipWithError("drawing");
      return nullptr;
    }
  }
  return g_plan;
}

// The walls changed in one iteration: every tenth, from a moving start.
template <class Body>
void ChangedWalls(TPlan& p, int round, Body body) {
  for (int k = 0; k < kChanged; ++k) body(p.walls[size_t((round + k * (kWalls / kChanged)) % kWalls)]);
}

// Each changed wall is written again (as a move writes it), then its
// dimensions and their walls are found.
void BM_WallDimFindAfterWallChange(benchmark::State& state) {
  TPlan* p = Plan(state);
  if (!p) return;
  int round = 0, found = 0;
  for (auto _ : state) {
    ChangedWalls(*p, round++, [&](const TPlan::TWallDims& w) {
      TEntRec wall, d, dw;
      if (!EntGet(wall, w.wall) || !EntUpdate(wall)) state.SkipWithError("wall");
      for (int32_t cadid : w.dims)
        if (WallDimFind(d, p->layer, cadid)) found += EntFindByLayerCadid(dw, d.wdim.WallLyr, d.wdim.WallIndex);
    });
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_WallDimFindAfterWallChange)->Unit(benchmark::kMillisecond);

// The same look-ups as a plain scan of the flat array.
void BM_BaselineFlatScan(benchmark::State& state) {
  TPlan* p = Plan(state);
  if (!p) return;
  auto scan = [p](int16_t kind, int32_t cadid) -> const TFlatEnt* {
    for (const TFlatEnt& e : p->flat)
      if (e.cadid == cadid && (kind == 0 || e.kind == kind)) return &e;
    return nullptr;
  };
  int round = 0, found = 0;
  for (auto _ : state) {
    ChangedWalls(*p, round++, [&](const TPlan::TWallDims& w) {
      for (int32_t cadid : w.dims)
        if (const TFlatEnt* d = scan(VXEntWallDim, cadid)) found += scan(0, d->cadid) != nullptr;
    });
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_BaselineFlatScan)->Unit(benchmark::kMillisecond);

// The same look-ups in a hash map of the flat array, built once.
void BM_BaselineHashMap(benchmark::State& state) {
  TPlan* p = Plan(state);
  if (!p) return;
  std::unordered_map<int32_t, const TFlatEnt*> byCadid;
  for (const TFlatEnt& e : p->flat)
    if (e.cadid != 0) byCadid.emplace(e.cadid, &e);
  int round = 0, found = 0;
  for (auto _ : state) {
    ChangedWalls(*p, round++, [&](const TPlan::TWallDims& w) {
      for (int32_t cadid : w.dims) {
        auto d = byCadid.find(cadid);
        if (d != byCadid.end() && d->second->kind == VXEntWallDim) found += byCadid.count(d->second->cadid) != 0;
      }
    });
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_BaselineHashMap)->Unit(benchmark::kMillisecond);

}  // namespace
