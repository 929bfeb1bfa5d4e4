// Hatching and wall drawing on inputs users meet.
//
//   BM_HatchJaggedBoundary      2,000 hatch lines across a jagged closed
//                               polyline of 1,000 segments with 20 holes,
//                               read from the drawing file as the program does
//   BM_ClipperOpenPaths         the same 2,000 lines clipped as open paths by
//                               the same polygon with holes (Clipper)
//   BM_WallsExpand              5,000 walls, each with a door, two windows and
//                               a niche, expanded through the wall-line
//                               state machine
//   BM_WallLinesDirect          the same walls' lines, computed once, drawn by
//                               the same line procedure directly
// Both wall benchmarks draw through the program's styled line procedure into
// a screen sink that counts the segments.
// The main prints both ratios.

#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include <numbers>

#include "bench/support/benchwalls.h"
#include "bench/support/countingsink.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "testing/msgfile.h"

namespace {

constexpr int kBoundarySegments = 1000, kHoles = 20, kHoleSegments = 12, kLines = 2000, kWalls = 5000;
constexpr float kSize = 100000;

size_t g_segments = 0;

// A screen that counts what reaches it; its view takes in the whole drawing.
TCountingScreen g_screen;
void CountLine(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++g_segments; }
void NoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

// The outline: a circle of radius 45,000 whose radius jumps in and out.
std::vector<TVec3> Outline() {
  std::vector<TVec3> p;
  for (int i = 0; i < kBoundarySegments; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * float(i) / kBoundarySegments;
    const float r = 45000 + ((i * 7919) % 13 - 6) * 600.0f;
    p.push_back(TVec3{50000 + r * std::cos(a), 50000 + r * std::sin(a), 0});
  }
  return p;
}
std::vector<std::vector<TVec3>> Holes() {
  std::vector<std::vector<TVec3>> h;
  for (int k = 0; k < kHoles; ++k) {
    const float cx = 25000 + float(k % 5) * 12500, cy = 25000 + float(k / 5) * 16000, r = 2500;
    std::vector<TVec3> ring;
    for (int i = 0; i < kHoleSegments; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * float(i) / kHoleSegments;
      ring.push_back(TVec3{cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    h.push_back(ring);
  }
  return h;
}

TEntRec g_pline;

bool AddLoop(TEntRec& pl, const std::vector<TVec3>& pts) {
  for (const TVec3& q : pts) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.file = pl.file;
    v.point = q;
    if (!PolyvertAddTo(v, pl.pln.firstVert, pl.pln.lastVert, pl.file)) return false;
  }
  return true;
}

bool MakeBoundary() {
  EntInit(g_pline, VXEntPln);
  if (!EntAdd(g_pline, TLineAttr{7, 1, 1, 0, 314.96f, 0}, DwgCurLayer())) return false;
  g_pline.pln.pclos = 1;
  if (!AddLoop(g_pline, Outline()) || !EntUpdate(g_pline)) return false;
  for (const auto& ring : Holes()) {
    TEntRec inner;
    if (!PlineAddTo(g_pline, inner) || !AddLoop(inner, ring) || !PlinePut(inner)) return false;
  }
  return EntGet(g_pline, g_pline.own);
}

void BM_HatchJaggedBoundary(benchmark::State& state) {
  auto P = std::make_unique<THatchParams>();
  THatchLine l{};
  l.LineAngle.set(std::numbers::pi_v<float> / 6);
  l.LineOffset.y.set(kSize * 1.2f / kLines);
  for (auto _ : state) {
    P->kind = 4;
    P->single = 1;
    P->entity = g_pline;
    P->scale = 1;
    P->extMin = TVec3{0, 0, 0}, P->extMax = TVec3{kSize, kSize, 0};
    P->draw = 1;
    HatchParamsSetLine(*P, l);
    TDrawOpts o;
    DrawOptsDefaults(o);
    TMat4 m;
    MatrixUnit(m);
    g_segments = 0;
    HatchLines(*P, o, NoPoint, CountLine, m, 1);
    benchmark::DoNotOptimize(g_segments);
  }
  state.counters["segments"] = double(g_segments);
}
BENCHMARK(BM_HatchJaggedBoundary)->Unit(benchmark::kMillisecond);

void BM_ClipperOpenPaths(benchmark::State& state) {
  using namespace ClipperLib;
  auto path = [](const std::vector<TVec3>& pts) {
    Path p;
    for (const TVec3& q : pts) p.push_back(IntPoint(cInt(q.x), cInt(q.y)));
    return p;
  };
  Paths clip{path(Outline())};
  for (const auto& ring : Holes()) clip.push_back(path(ring));
  // The same family of lines: 30 degrees, spaced so that as many cross.
  const float spacing = kSize * 1.2f / kLines, c = std::cos(std::numbers::pi_v<float> / 6), s = std::sin(std::numbers::pi_v<float> / 6);
  Paths lines;
  // Every line of the family that crosses the extents, as the hatch lays them.
  const int reach = int(std::ceil(kSize / 2 * (c + s) / spacing));
  for (int i = -reach; i <= reach; ++i) {
    const float ox = -s * spacing * float(i) + 50000, oy = c * spacing * float(i) + 50000;
    const float L = 2 * kSize;
    lines.push_back(Path{IntPoint(cInt(ox - L * c), cInt(oy - L * s)), IntPoint(cInt(ox + L * c), cInt(oy + L * s))});
  }
  size_t segments = 0;
  for (auto _ : state) {
    Clipper cl;
    cl.AddPaths(lines, ptSubject, false);
    cl.AddPaths(clip, ptClip, true);
    PolyTree tree;
    cl.Execute(ctIntersection, tree, pftEvenOdd, pftEvenOdd);
    Paths open;
    OpenPathsFromPolyTree(tree, open);
    segments = open.size();
    benchmark::DoNotOptimize(segments);
  }
  state.counters["segments"] = double(segments);
}
BENCHMARK(BM_ClipperOpenPaths)->Unit(benchmark::kMillisecond);

std::vector<TEntRec> g_walls;
struct TLine {
  TVec3 a, b;
};
std::vector<TLine> g_direct;
void KeepLine(TDrawOpts&, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&, const TMat4&) {
  g_direct.push_back({a, b});
}

bool MakeWalls() {
  for (int i = 0; i < kWalls; ++i) {
    TEntRec w;
    if (!BenchWallWithOpenings(i, 70, w)) return false;
    g_walls.push_back(w);
  }
  return true;
}

void BM_WallsExpand(benchmark::State& state) {
  TMat4 m;
  MatrixUnit(m);
  for (auto _ : state) {
    TDrawOpts o;
    g_screen.DrawOptsInitView(o);
    g_screen.lines = 0;
    for (TEntRec& w : g_walls) EntExpand(o, w, 1, 0, m, DrawLineStyled, DrawPointMark);
    benchmark::DoNotOptimize(g_screen.lines);
  }
  state.counters["segments"] = double(g_screen.lines);
}
BENCHMARK(BM_WallsExpand)->Unit(benchmark::kMillisecond);

void BM_WallLinesDirect(benchmark::State& state) {
  TMat4 m;
  MatrixUnit(m);
  const TLineAttr pen{7, 1, 1, 0, 314.96f, 0};
  for (auto _ : state) {
    TDrawOpts o;
    g_screen.DrawOptsInitView(o);
    g_screen.lines = 0;
    for (const TLine& l : g_direct) DrawLineStyled(o, l.a, l.b, 1, pen, m);
    benchmark::DoNotOptimize(g_screen.lines);
  }
  state.counters["segments"] = double(g_screen.lines);
}
BENCHMARK(BM_WallLinesDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hatchwalls_bench";
  const char* failed = ScratchDrawingOpen(dir, {{102, "LAYER"}, {274, ".VX6"}, {2092, "@SRAFA"}, {2093, "@SRAFALINIE"}});
  if (!failed && !MakeBoundary()) failed = "boundary";
  if (!failed && !MakeWalls()) failed = "walls";
  if (failed) {
    std::fprintf(stderr, "the benchmark drawing (%s) could not be made in %s\n", failed, dir.string().c_str());
    return 1;
  }
  WallExpandInstall();
  ExpandInstallCurveRoutines();  // door swings are arcs
  DrawSinkSet(&g_screen);
  {
    TDrawOpts o;
    DrawOptsDefaults(o);
    TMat4 m;
    MatrixUnit(m);
    for (TEntRec& w : g_walls) EntExpand(o, w, 1, 0, m, KeepLine, NoPoint);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (double r = reporter.Ratio("BM_HatchJaggedBoundary", "BM_ClipperOpenPaths"))
    std::printf("hatch lines / Clipper open-path clipping: %.2f\n", r);
  if (double r = reporter.Ratio("BM_WallsExpand", "BM_WallLinesDirect"))
    std::printf("walls through the wall-line machine / their lines drawn directly: %.2f\n", r);
  ScratchDrawingClose(dir);
  return 0;
}
