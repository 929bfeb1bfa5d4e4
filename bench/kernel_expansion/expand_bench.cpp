// Expansion of a drawing of 100,000 mixed entities held in memory: lines,
// points, polygons, slabs, skew boxes, cones, cylinders, truncated cones,
// tori, domes, Bezier surfaces and contours, into lines, points and faces.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <numbers>

#include "kernel/expansion/expand.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/matrix.h"

namespace {


// Times the expansion of 100,000 entities of mixed kinds into lines, faces, points or extents.
// Base gives a zeroed record with nil links, Make turns an index into an entity, and Drawing
// builds the list once and shares it among the benchmarks. The expansion calls back into small
// functions that only raise g_count, so the time is that of the expansion and not of drawing. The
// expansion switches are global too, and the benchmark that changes them puts the defaults back.
TEntRec Base(int16_t kind) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = kind;
  e.color = 1;
  SetNil(e.own);
  SetNil(e.next);
  SetNil(e.firstAtr);
  SetNil(e.ply.firstHole);
  return e;
}

// The kind follows from i modulo 13 and the place from a grid 317 wide, so the drawing is the same
// in each run. Entity 20 gives 7, which picks the second entry of the solids table, a cylinder,
// with 8 + 3 = 11 divisions.
TEntRec Make(int i) {
  const float x = float(i % 317) * 10, y = float(i / 317) * 10;
  TEntRec e;
  switch (i % 13) {
    case 0:
      e = Base(VXEntLin);
      e.lin.pt1 = TVec3{x, y, 0};
      e.lin.pt2 = TVec3{x + 8, y + 3, 0};
      break;
    case 1:
      e = Base(VXEntLn3);
      e.lin.pt1 = TVec3{x, y, 0};
      e.lin.pt2 = TVec3{x + 2, y + 3, 5};
      break;
    case 2:
      e = Base(VXEntMrk);
      e.mrk.mrkpnt = TVec3{x, y, 1};
      break;
    case 3:
    case 4: {
      e = Base(i % 13 == 3 ? VXEntPly : VXEntSlb);
      const int n = 3 + i % 10;
      // Between 3 and 12 corners on a circle of radius 4. Entity 16 is a polygon with 3 + 6 = 9
      // corners, 40 degrees apart.
      for (int k = 0; k < n; ++k) {
        e.ply.poly[k] = TVec3{x + 4 * std::cos(k * 2 * std::numbers::pi_v<float> / n), y + 4 * std::sin(k * 2 * std::numbers::pi_v<float> / n), 0};
        e.ply.isln[k] = 1;
      }
      e.ply.npnts = int16_t(n);
      // Holds a point and not an offset: 3 units above the first corner.
      e.ply.thick = TVec3{e.ply.poly[0].x, e.ply.poly[0].y, 3};
      break;
    }
    case 5:
      e = Base(VXEntBlk);
      e.blk.spnt1 = TVec3{x, y, 0};
      e.blk.spnt2 = TVec3{x + 5, y, 0};
      e.blk.spnt3 = TVec3{x + 1, y + 4, 0};
      e.blk.spnt4 = TVec3{x, y, 6};
      break;
    default: {
      static const int16_t solids[] = {VXEntCon, VXEntCyl, VXEntTrn, VXEntTor, VXEntDom, VXEntSrf, VXEntCnt};
      // Remainders 6 to 12 map to table entries 0 to 6, so the table needs exactly seven entries;
      // adding a kind means changing the modulus as well.
      e = Base(solids[i % 13 - 6]);
      // The matrix carries the position, so the centre and radii below are given around the
      // origin.
      MatrixSetTrans(e.sol.modmat, x, y, 0);
      e.sol.rad = e.sol.rad1 = 4;
      e.sol.rad2 = 1.5f;
      e.sol.len = 6;
      e.sol.cent = TVec3{0, 0, 6};
      e.sol.eang = e.sol.eang1 = 2 * std::numbers::pi_v<float>;
      e.sol.eang2 = e.kind == VXEntDom ? std::numbers::pi_v<float> / 2 : 2 * std::numbers::pi_v<float>;
      e.sol.division = int16_t(8 + i % 17);
      e.sol.division1 = 12;
      e.sol.division2 = 8;
      e.sol.clos = 1;
      if (e.kind == VXEntSrf) {
        // Sixteen control points in a 4 by 4 net, one unit apart, with heights of 0, 1 or 2. Point
        // 6 lies at x + 2, y + 1 with height 30 modulo 3 = 0.
        for (int k = 0; k < 16; ++k) e.srf.bez[k] = TVec3{x + k % 4, y + k / 4, float((k * 5) % 3)};
        e.srf.sdiv = e.srf.tdiv = 6;
      }
      if (e.kind == VXEntCnt) {
        for (int k = 0; k < 6; ++k) e.cnt.cknot[k] = TVec3{x + k, y + (k % 2) * 3, 0};
        e.cnt.cnpnt = 6;
        // Contours come at every thirteenth index, so their parity alternates and both modes get
        // equal use: entity 12 has mode 0, entity 25 mode 1.
        e.cnt.cmode = int16_t(i % 2);
        e.cnt.cdivs = 8;
        e.cnt.cstiff = 1;
      }
      break;
    }
  }
  return e;
}

std::vector<TEntRec>& Drawing() {
  // Built on the first call, which each benchmark makes before its timed loop, so construction is
  // not measured.
  static std::vector<TEntRec> d = [] {
    std::vector<TEntRec> v;
    v.reserve(100000);
    for (int i = 0; i < 100000; ++i) v.push_back(Make(i));
    return v;
  }();
  return d;
}

// Set to zero at the start of each pass, so the counters report one pass and not the sum. The
// callbacks are plain functions without a context argument, which is why the count is global.
long g_count = 0;
void CountLine(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++g_count; }
void CountMark(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) { ++g_count; }
void CountPoint(TDrawOpts&, const TVec3&, const TMat4&, int16_t) { ++g_count; }
void CountFace(TDrawOpts&, const TEntRec&, const TEntRec&, uint8_t, const TMat4&) { ++g_count; }

void BM_ExpandLines(benchmark::State& st) {
  auto& d = Drawing();
  TMat4 m;
  MatrixUnit(m);
  for (auto _ : st) {
    g_count = 0;
    TDrawOpts o;
    DrawOptsDefaults(o);
    for (TEntRec& e : d) EntExpand(o, e, 1, 0, m, CountLine, CountMark);
    benchmark::DoNotOptimize(g_count);
  }
  st.counters["lines"] = double(g_count);
  st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(d.size()));
}
BENCHMARK(BM_ExpandLines)->Unit(benchmark::kMillisecond);

void BM_ExpandPolygons(benchmark::State& st) {
  auto& d = Drawing();
  TMat4 m;
  MatrixUnit(m);
  for (auto _ : st) {
    g_count = 0;
    TDrawOpts o;
    DrawOptsDefaults(o);
    // The last argument comes from the registration, which runs this benchmark once with 0 and
    // once with 1.
    for (TEntRec& e : d) EntExpandPolygons(o, e, m, CountFace, uint8_t(st.range(0)));
    benchmark::DoNotOptimize(g_count);
  }
  st.counters["faces"] = double(g_count);
  st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(d.size()));
}
BENCHMARK(BM_ExpandPolygons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExpandPolygonsShadingCull(benchmark::State& st) {
  auto& d = Drawing();
  TMat4 m;
  MatrixSetRotate(m, 0, -0.8f);
  TExpandSwitches& sw = ExpandSwitches();
  sw.shading = 1;
  sw.viewShadeOption = 1;
  for (auto _ : st) {
    g_count = 0;
    TDrawOpts o;
    DrawOptsDefaults(o);
    for (TEntRec& e : d) EntExpandPolygons(o, e, m, CountFace, 1);
    benchmark::DoNotOptimize(g_count);
  }
  // The reference points at the shared switches, so without this reset the benchmarks that run
  // afterwards would expand with shading on.
  sw = TExpandSwitches{};
  st.counters["faces"] = double(g_count);
  st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(d.size()));
}
BENCHMARK(BM_ExpandPolygonsShadingCull)->Unit(benchmark::kMillisecond);

void BM_ExpandPoints(benchmark::State& st) {
  auto& d = Drawing();
  TMat4 m;
  MatrixUnit(m);
  for (auto _ : st) {
    g_count = 0;
    TDrawOpts o;
    DrawOptsDefaults(o);
    for (TEntRec& e : d) EntExpandPoints(o, e, 1, m, CountPoint);
    benchmark::DoNotOptimize(g_count);
  }
  st.counters["points"] = double(g_count);
  st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(d.size()));
}
BENCHMARK(BM_ExpandPoints)->Unit(benchmark::kMillisecond);

// Needs no options, matrix or callback. Bounds are merged only when the call returns true, yet the
// item count includes entities that gave none.
void BM_ExtentsByExpansion(benchmark::State& st) {
  auto& d = Drawing();
  for (auto _ : st) {
    TVec3 lo{0, 0, 0}, hi{0, 0, 0}, a, b;
    for (const TEntRec& e : d)
      if (EntExtentExpanded(e, a, b)) {
        VecMin(a, lo);
        VecMax(b, hi);
      }
    benchmark::DoNotOptimize(hi);
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(d.size()));
}
BENCHMARK(BM_ExtentsByExpansion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
