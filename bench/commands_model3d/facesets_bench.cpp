// The union of two solids of 504 faces each (84 cubes in a row, the second
// row shifted so that every cube overlaps one of the first) beside the
// plane sections alone that the union takes: the other solid cut with the
// plane of every face. The ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/model3d/facesets.h"
#include "kernel/base/ckern.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "libs/polykern/include/polykern.h"

namespace {

// The numbers of the two selection sets that stand for the solids. A face belongs to a solid
// through its set alone, since both solids lie on one layer.
constexpr int16_t kSetA = 3, kSetB = 4;
// Six faces to a cube make 84 * 6 = 504 faces in a set. The text printed at the end has that
// number written out, so it must change with this one.
constexpr int kCubes = 84;

// The input faces and the union's result need separate layers: BM_Union empties g_target before
// each pass, which would take the input away as well if they shared one.
TLglAddr g_source, g_target;

void Face(int16_t set, std::initializer_list<TVec3> pts) {
  TEntRec e{};
  EntInit(e, VXEntPly);
  int n = 0;
  // The point goes in at n and the edge flag at the same n, which then moves on. The number of
  // points is not checked against the size of the array; Cube passes four.
  for (const TVec3& p : pts) e.ply.poly[n] = p, e.ply.isln[n++] = 1;
  e.ply.npnts = int16_t(n);
  EntAdd(e, Dwg()->pen, g_source);
  SelSetAdd(set, e);
}

void Cube(int16_t set, float x0, float y0, float z0, float s) {
  const float x1 = x0 + s, y1 = y0 + s, z1 = z0 + s;
  // The corners of all six faces run so that the right-hand rule gives a normal pointing out of
  // the cube. Here (0,1,0) x (1,0,0) = (0,0,-1), which is down, out of the bottom. A new face must
  // keep to this.
  Face(set, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}});
  Face(set, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
  Face(set, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
  Face(set, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}});
  Face(set, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}});
  Face(set, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}});
}

void BM_Union(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    // The result of the last pass is cleared with the clock stopped, so that neither the clearing
    // nor a growing layer counts in the union's time.
    LyrEmpty(g_target);
    st.ResumeTiming();
    if (FaceSetUnion(kSetA, kSetB, g_target, false) != kBoolDone) st.SkipWithError("no union");
  }
}

void BM_Sections(benchmark::State& st) {
  TVec3 pts[kSectionMaxPoints];
  for (auto _ : st) {
    int loops = 0;
    for (int pass = 0; pass < 2; ++pass) {
      // The second pass swaps the roles, so the planes of both sets are taken: 504 cut set 4 and
      // 504 cut set 3.
      const int16_t set = pass == 0 ? kSetA : kSetB, other = pass == 0 ? kSetB : kSetA;
      TEntScan scan{};
      ScanInit(scan);
      ScanSetSelection(scan, set);
      TEntRec e{};
      for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
        // ScanNext goes on from the record in e, so a face that cannot be read ends the scan of
        // this set.
        if (!EntGet(e, a)) break;
        float plane[4];
        if (PolygonPlaneFit(e, plane) != 0) continue;
        TSectionLoops it;
        int n = 0;
        while (FaceSetSectionLoops(plane, other, pts, it, n)) ++loops;
      }
    }
    benchmark::DoNotOptimize(loops);
  }
}

BENCHMARK(BM_Union)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sections)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / ("facesets_bench_" + std::to_string(getpid()));
  if (const char* failed = ScratchDrawingOpen(dir, {})) {
    std::fprintf(stderr, "no drawing: %s\n", failed);
    return 1;
  }
  SetPixelSize(1);
  PkEntryTable table{};
  table.InitPolygon = InitPolygon;
  table.FreePolygon = FreePolygon;
  table.QxMisc_Triangulate = QxMisc_Triangulate;
  table.QxExplode_polyOp = QxExplode_polyOp;
  table.QxExplode_polyGetLoop = QxExplode_polyGetLoop;
  table.QxExplode_polyGetHole = QxExplode_polyGetHole;
  table.QxExplodeExit = QxExplodeExit;
  CKernSetEntries(&table);
  g_target = DwgCurLayer();
  TLyrRec l{};
  LyrAddNew(-1, l);
  g_source = l.own;
  LyrSetOn(g_target, false, false);  // nothing is drawn
  for (int i = 0; i < kCubes; ++i) {
    // For i = 0 the first cube spans 0 to 200 on each axis and the second 100 to 300, so they
    // share a block of side 100. The second also ends at x = 300, where the next cube of the first
    // row begins, so the two touch in one plane there.
    Cube(kSetA, float(i) * 300, 0, 0, 200);
    Cube(kSetB, float(i) * 300 + 100, 100, 100, 200);
  }
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("two solids of 504 faces: union / their plane sections alone = %.1f\n",
                r.Ratio("BM_Union", "BM_Sections"));
  });
  // The entries are withdrawn while the table, a local of main, still exists.
  CKernSetEntries(nullptr);
  ScratchDrawingClose(dir);
  return rc;
}
