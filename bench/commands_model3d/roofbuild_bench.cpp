// Roofs over outlines of 199 corners, a comb and a star, beside one pass
// over the outline's edge pairs that meets the planes of every edge and
// its predecessor with every other edge's plane (the work of one level of
// the sweep); the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <array>
#include <vector>
#include <unistd.h>

#include "bench/support/ratio_reporter.h"
#include "bench/support/scratchdrawing.h"
#include "commands/model3d/roofwork.h"
#include "kernel/base/ckern.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"

namespace {

struct Pt {
  double x, y;
};

std::vector<Pt> Comb() {  // 49 teeth, 199 corners
  std::vector<Pt> c;
  for (int k = 0; k < 49; ++k) {
    // Teeth are 150 wide with gaps of 150: the first runs from x = 100 to 250, the next from 400
    // to 550. The corners go counterclockwise, which Planes relies on for the side its planes rise
    // to.
    const double x = 100 + 300 * k;
    c.push_back({x, 0}), c.push_back({x, -900}), c.push_back({x + 150, -900}), c.push_back({x + 150, 0});
  }
  c.push_back({14800, 0}), c.push_back({14800, 500}), c.push_back({0, 500});
  return c;
}

std::vector<Pt> Star() {  // 199 corners, alternately 1000 and 600 from the centre
  std::vector<Pt> s;
  for (int i = 0; i < 199; ++i) {
    // As 199 is odd, the last corner (i = 198) and the first both lie at radius 1000, so the
    // alternation breaks at that one place.
    const double a = i * 2 * M_PI / 199, r = i % 2 ? 600 : 1000;
    s.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return s;
}

TEntRec AddOutline(const std::vector<Pt>& pts) {
  TEntRec e;
  EntInit(e, VXEntPln);
  e.pln.pclos = 1;
  // The entity is added first and the corners are then chained to the ends held in e. EntUpdate
  // has to follow, or the stored record would lack those ends.
  EntAdd(e, Dwg()->pen, DwgCurLayer());
  for (const Pt& p : pts) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = {float(p.x), float(p.y), 0};
    PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert);
  }
  EntUpdate(e);
  return e;
}

void Roof(benchmark::State& st, const std::vector<Pt>& pts) {
  for (auto _ : st) {
    st.PauseTiming();
    // The outline lies on the layer being emptied, so it is made anew for each pass, outside the
    // measured time.
    LyrEmpty(DwgCurLayer());
    const TEntRec outline = AddOutline(pts);
    st.ResumeTiming();
    benchmark::DoNotOptimize(RoofBuild(outline, kNilAddr, kNilAddr, 0));
  }
}

// The planes of the edges at the default slope, a x + b y + c z + d = 0.
std::vector<std::array<double, 4>> Planes(const std::vector<Pt>& pts) {
  std::vector<std::array<double, 4>> out;
  // The angle is 1 radian, about 57.3 degrees, so a plane rises about 1.557 for each unit inward.
  const double rise = std::tan(1.0);
  for (size_t i = 0; i < pts.size(); ++i) {
    const Pt& a = pts[i];
    const Pt& b = pts[(i + 1) % pts.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    // (dy, -dx) points to the right of the edge, which is outside on a counterclockwise outline,
    // so z grows inward. For an edge from (0,0) to (10,0) the normal is (0, -1.557, 1) and z =
    // 1.557 y. Two equal corners in a row would make l zero and the division fail.
    const double nx = dy / l * rise, ny = -dx / l * rise, nz = 1;
    out.push_back({nx, ny, nz, -(nx * a.x + ny * a.y)});
  }
  return out;
}

void EdgePairs(benchmark::State& st, const std::vector<Pt>& pts) {
  const auto pl = Planes(pts);
  const size_t n = pl.size();
  for (auto _ : st) {
    double lowest = 1e12;
    for (size_t a = 0; a < n; ++a) {
      // n is added before 1 is taken off because the index is unsigned: a = 0 gives 198, the edge
      // before the first. The planes p and q meet in the line that rises from corner a.
      const auto& p = pl[(a + n - 1) % n];
      const auto& q = pl[a];
      for (size_t b = 0; b < n; ++b) {
        // With p or q again as the third plane the determinant has two equal rows and there is no
        // single point. That leaves 199 * 197 = 39,203 triples in a pass.
        if (b == a || b == (a + n - 1) % n) continue;
        const auto& r = pl[b];
        const double det = p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                           p[2] * (q[0] * r[1] - q[1] * r[0]);
        // Parallel edges running the same way have equal normals, as the left sides of all the
        // comb's teeth do. Such planes never meet in one point, and the division below would blow
        // up.
        if (std::fabs(det) < 1e-12) continue;
        // Cramer's rule for z: the third column is replaced by the right-hand sides, which are the
        // negated fourth coefficients.
        const double z = (p[0] * (q[1] * -r[3] + q[3] * r[1]) - p[1] * (q[0] * -r[3] + q[3] * r[0]) -
                          p[3] * (q[0] * r[1] - q[1] * r[0])) / det;
        // Meeting points at or below the outline's own height do not count.
        if (z > 0 && z < lowest) lowest = z;
      }
    }
    benchmark::DoNotOptimize(lowest);
  }
}

// The outline is built before the loop starts, so making it is not measured here or in the three
// below.
void BM_RoofComb(benchmark::State& st) { Roof(st, Comb()); }
void BM_RoofStar(benchmark::State& st) { Roof(st, Star()); }
void BM_EdgePairsComb(benchmark::State& st) { EdgePairs(st, Comb()); }
void BM_EdgePairsStar(benchmark::State& st) { EdgePairs(st, Star()); }
BENCHMARK(BM_RoofComb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgePairsComb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoofStar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgePairsStar)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / ("roofbuild_bench_" + std::to_string(getpid()));
  if (const char* failed = ScratchDrawingOpen(dir, {})) {
    std::fprintf(stderr, "no drawing: %s\n", failed);
    return 1;
  }
  SetPixelSize(0.01f);
  LyrSetOn(DwgCurLayer(), false, false);  // nothing is drawn
  PkEntryTable table{};
  table.InitPolygon = InitPolygon;
  table.FreePolygon = FreePolygon;
  table.QxMisc_Triangulate = QxMisc_Triangulate;
  CKernSetEntries(&table);
  const int rc = RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("comb, 199 corners: roof / one pass over the edge pairs = %.1f\n",
                r.Ratio("BM_RoofComb", "BM_EdgePairsComb"));
    std::printf("star, 199 corners: roof / one pass over the edge pairs = %.1f\n",
                r.Ratio("BM_RoofStar", "BM_EdgePairsStar"));
  });
  // The table is a local of main, so the entries are withdrawn before it goes.
  CKernSetEntries(nullptr);
  ScratchDrawingClose(dir);
  return rc;
}
