// Tessellating plan polygons with holes: designvis (GLU's tessellator)
// against the polygon kernel's triangulation of the same input: 10,000
// polygons of 50 corners with 5 holes each. Prints the time ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "libs/polykern/include/polykern.h"

namespace {

// Corners lie flat as x, y, z floats, so a contour of n corners holds 3n values. The opposite
// winding of outline and holes comes from the order in which MakeInput emits the angles.
struct Poly {
  std::vector<float> outline;             // x, y, z triples, counter-clockwise
  std::vector<std::vector<float>> holes;  // clockwise
};

// A wavy outline round (cx, cy) and five hexagonal holes inside it.
std::vector<Poly> MakeInput() {
  std::vector<Poly> polys;
  for (int k = 0; k < 10000; ++k) {
    Poly p;
    // Centres form a grid of 100 columns, 30 apart: k = 257 gives column 57, row 2, so (1710, 60).
    // Outlines reach at most 11.5 from their centre, so neighbours never overlap.
    const double cx = (k % 100) * 30.0, cy = (k / 100) * 30.0;
    for (int i = 0; i < 50; ++i) {
      // The radius swings between 8.5 and 11.5, and k shifts the phase so that the outlines
      // differ. Holes reach only 5 + 1.5 = 6.5 from the centre and so stay inside.
      double a = 2 * M_PI * i / 50, r = 10 + 1.5 * std::sin(7 * a + k);
      p.outline.insert(p.outline.end(), {float(cx + r * std::cos(a)), float(cy + r * std::sin(a)), 0});
    }
    for (int h = 0; h < 5; ++h) {
      double a = 2 * M_PI * h / 5, hx = cx + 5 * std::cos(a), hy = cy + 5 * std::sin(a);
      std::vector<float> hole;
      // Counting the angle down makes the hole clockwise.
      for (int i = 5; i >= 0; --i) {
        double b = 2 * M_PI * i / 6;
        hole.insert(hole.end(), {float(hx + 1.5 * std::cos(b)), float(hy + 1.5 * std::sin(b)), 0});
      }
      p.holes.push_back(hole);
    }
    polys.push_back(std::move(p));
  }
  return polys;
}

const std::vector<Poly>& Input() {
  // Built once on the first call, which both benchmarks make before their timed loops.
  static const std::vector<Poly> input = MakeInput();
  return input;
}

void BM_DesignvisTessellate(benchmark::State& state) {
  const auto& in = Input();
  TesselPunkt* buf = nullptr;
  AllocateTesselPol(64, &buf);
  size_t triangles = 0;
  for (auto _ : state) {
    // Reset on every pass, so the counter reports one pass over the input whatever the number of
    // iterations.
    triangles = 0;
    for (const Poly& p : in) {
      auto fill = [&](const std::vector<float>& c) {
        int32_t n = int32_t(c.size() / 3);
        // Each contour overwrites the last in buf, so its 64 entries must cover the longest
        // contour, here 50 corners.
        for (int32_t i = 0; i < n; ++i) buf[i] = {c[size_t(3 * i)], c[size_t(3 * i + 1)], 0, nullptr};
        return n;
      };
      BeginPolygon(fill(p.outline), 0, 0, buf);
      for (const auto& h : p.holes) AddHolePolygon(fill(h), buf);
      int32_t np = 0, nt = 0;
      TesselAusgabePunkt* pts = nullptr;
      TesselDreieck* tris = nullptr;
      EndPolygon(&np, &pts, &nt, &tris);
      triangles += size_t(nt);
      // Releasing the results is inside the timed loop, as FreePolygon is in the other benchmark.
      DeallocateTesselPntsAndTris(&pts, &tris);
    }
  }
  DeallocateTesselPol(&buf);
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_DesignvisTessellate)->Unit(benchmark::kMillisecond);

void BM_PolykernTriangulate(benchmark::State& state) {
  const auto& in = Input();
  const std::vector<uint8_t> flags(64, 1);
  size_t triangles = 0;
  auto count = [](int32_t, const float*, const uint8_t*, void* user) -> int32_t {
    ++*static_cast<size_t*>(user);
    return 0;
  };
  for (auto _ : state) {
    triangles = 0;
    for (const Poly& p : in) {
      PkPolygon* h = nullptr;
      // The literal sizes must follow MakeInput: 50 outline corners plus five holes of 6 make 80.
      InitPolygon(&h, 50, p.outline.data(), flags.data(), 5, 50 + 5 * 6);
      for (const auto& hole : p.holes) AddHoleToPolygon(h, 6, hole.data(), flags.data());
      RemoveHoles(h);
      QxMisc_Triangulate(h, 3, count, &triangles);
      FreePolygon(h);
    }
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_PolykernTriangulate)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    // Both benchmarks register milliseconds, so their adjusted times divide directly. A repeated
    // name keeps its last run.
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto dv = reporter.times.find("BM_DesignvisTessellate"), pk = reporter.times.find("BM_PolykernTriangulate");
  // A benchmark filter can leave either entry out; then no ratio is printed.
  if (dv != reporter.times.end() && pk != reporter.times.end() && pk->second > 0)
    std::printf("\ndesignvis / polykern time ratio, 10,000 polygons of 50 corners and 5 holes: %.2f\n",
                dv->second / pk->second);
  return 0;
}
