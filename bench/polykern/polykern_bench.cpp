// Polygon booleans of polykern side by side with Clipper on the same input.
// Prints the time ratio polykern / Clipper for every operation and size.
#include <benchmark/benchmark.h>

#include "bench/support/ratio_reporter.h"
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "libs/polykern/include/polykern.h"

namespace {

// A wavy closed outline of n vertices around (cx, cy), in drawing units.
std::vector<float> outline(int n, double cx, double cy, double r, int waves, unsigned seed) {
  std::vector<float> v;
  v.reserve(3 * n);
  unsigned s = seed;
  for (int i = 0; i < n; ++i) {
    s = s * 1103515245u + 12345u;
    const double jitter = ((s >> 8) & 0xFFFF) / 65535.0 - 0.5;
    const double a = 2 * M_PI * i / n;
    const double rr = r * (1 + 0.25 * std::sin(waves * a) + 0.02 * jitter);
    v.insert(v.end(), {float(cx + rr * std::cos(a)), float(cy + rr * std::sin(a)), 0.0f});
  }
  return v;
}

struct Input {
  std::vector<float> a, b;
  ClipperLib::Path pa, pb;
};

const Input& input(int n) {
  static std::map<int, Input> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Input in;
  in.a = outline(n, 0, 0, 10000, 9, 1);
  in.b = outline(n, 3000, 1500, 9000, 7, 2);
  auto toPath = [](const std::vector<float>& v) {
    ClipperLib::Path p;
    for (size_t i = 0; i < v.size(); i += 3)
      p.push_back({ClipperLib::cInt(std::llround(v[i] * 1000.0)), ClipperLib::cInt(std::llround(v[i + 1] * 1000.0))});
    return p;
  };
  in.pa = toPath(in.a);
  in.pb = toPath(in.b);
  return cache.emplace(n, std::move(in)).first->second;
}

void polykern(benchmark::State& state, int op) {
  const Input& in = input(int(state.range(0)));
  const int16_t n = int16_t(state.range(0));
  size_t points = 0;
  for (auto _ : state) {
    int16_t code = int16_t(op);
    QxExplode_polyOp(in.a.data(), n, in.b.data(), n, &code, 0.01f);
    float* pts;
    int16_t c;
    points = 0;
    while (QxExplode_polyGetLoop(&pts, &c)) points += c;
    while (QxExplode_polyGetHole(&pts, &c)) points += c;
    QxExplodeExit();
  }
  state.counters["points"] = double(points);
}

void clipper(benchmark::State& state, ClipperLib::ClipType type) {
  const Input& in = input(int(state.range(0)));
  size_t points = 0;
  for (auto _ : state) {
    ClipperLib::Clipper c;
    c.AddPath(in.pa, ClipperLib::ptSubject, true);
    c.AddPath(in.pb, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    points = 0;
    for (const auto& p : out) points += p.size();
  }
  state.counters["points"] = double(points);
}

void BM_PolykernUnion(benchmark::State& s) { polykern(s, 0); }
void BM_ClipperUnion(benchmark::State& s) { clipper(s, ClipperLib::ctUnion); }
void BM_PolykernIntersection(benchmark::State& s) { polykern(s, 1); }
void BM_ClipperIntersection(benchmark::State& s) { clipper(s, ClipperLib::ctIntersection); }

BENCHMARK(BM_PolykernUnion)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnion)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolykernIntersection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperIntersection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Area fill: an outline of 2,000 vertices with 50 holes, holes removed and
// cut into triangles (polykern only).
void BM_PolykernFillWithHoles(benchmark::State& state) {
  const std::vector<float> outer = outline(2000, 0, 0, 20000, 11, 3);
  std::vector<std::vector<float>> holes;
  for (int i = 0; i < 50; ++i) {
    const double x = -9000 + (i % 10) * 1900, y = -4500 + (i / 10) * 1900;
    holes.push_back({float(x), float(y), 0, float(x + 800), float(y), 0, float(x + 800), float(y + 800), 0,
                     float(x), float(y + 800), 0});
  }
  const std::vector<uint8_t> flags(2000, 1);
  size_t triangles = 0;
  auto count = [](int32_t, const float*, const uint8_t*, void* user) -> int32_t {
    ++*static_cast<size_t*>(user);
    return 0;
  };
  for (auto _ : state) {
    triangles = 0;
    PkPolygon* p = nullptr;
    InitPolygon(&p, 2000, outer.data(), flags.data(), 50, 2000 + 50 * 4);
    for (const auto& h : holes) AddHoleToPolygon(p, 4, h.data(), flags.data());
    RemoveHoles(p);
    QxMisc_Triangulate(p, 3, count, &triangles);
    FreePolygon(p);
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_PolykernFillWithHoles)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\npolykern / Clipper time ratio:\n");
  for (const char* op : {"Union", "Intersection"})
    for (const char* n : {"1000", "10000"}) {
      const std::string pk = std::string("BM_Polykern") + op + "/" + n;
      const std::string cl = std::string("BM_Clipper") + op + "/" + n;
      if (double r = reporter.Ratio(pk, cl)) std::printf("  %-13s %6s vertices: %8.2f\n", op, n, r);
    }
  benchmark::Shutdown();
  return 0;
}
