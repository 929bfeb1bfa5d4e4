// Polygon booleans of polykern side by side with Clipper on the same input:
// smooth, jagged and self-crossing outlines of 1,000 and 10,000 corners
// (jagged ones also of 30,000; two outlines, centres a third of the radius
// apart) and a rectangle against a 10,000-corner jagged outline. Prints the
// time ratio polykern / Clipper for every input and operation, with the
// loops each gave and how far polykern's area lies from Clipper's.
#include <benchmark/benchmark.h>

#include "bench/support/ratio_reporter.h"
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "libs/polykern/include/polykern.h"
#include "libs/polykern/tests/outlines.h"

namespace {

using outlines::kR;

using Points = std::vector<std::pair<double, double>>;

Points smooth(int n, double cx, std::mt19937& g) { return outlines::Smooth<Points>(n, cx, g); }
Points jagged(int n, double cx, std::mt19937& g) { return outlines::Jagged<Points>(n, cx, g); }
Points randomCorners(int n, double cx, std::mt19937& g) { return outlines::RandomCorners<Points>(n, cx, g); }
// A curve that runs round in 40 loops, each crossing its neighbours.
Points looped(int n, double cx, std::mt19937& g) { return outlines::Looped<Points>(n, cx, g, 40, 0.3); }

Points rectangle(int, double, std::mt19937&) {
  return {{-0.6 * kR, -0.3 * kR}, {0.8 * kR, -0.3 * kR}, {0.8 * kR, 0.4 * kR}, {-0.6 * kR, 0.4 * kR}};
}

struct Input {
  std::vector<float> a, b;
  ClipperLib::Path pa, pb;
};

enum Kind { kSmooth, kJagged, kRandomCorners, kLooped, kRectangle };

const Input& input(int kind, int n) {
  static std::map<std::pair<int, int>, Input> cache;
  auto it = cache.find({kind, n});
  if (it != cache.end()) return it->second;
  using Make = Points (*)(int, double, std::mt19937&);
  static const Make make[] = {smooth, jagged, randomCorners, looped};
  std::mt19937 g(static_cast<unsigned>(kind * 7919 + n));
  Points a, b;
  if (kind == kRectangle) {
    a = rectangle(4, 0, g);
    b = jagged(n, 0, g);
  } else {
    a = make[kind](n, 0, g);
    b = make[kind](n, kR / 3, g);
  }
  auto floats = [](const Points& p) {
    std::vector<float> v;
    for (const auto& q : p) v.insert(v.end(), {float(q.first), float(q.second), 0.0f});
    return v;
  };
  auto path = [](const std::vector<float>& v) {
    ClipperLib::Path p;
    for (size_t i = 0; i < v.size(); i += 3)
      p.push_back({ClipperLib::cInt(std::llround(v[i] * 1000.0)), ClipperLib::cInt(std::llround(v[i + 1] * 1000.0))});
    return p;
  };
  Input in;
  in.a = floats(a);
  in.b = floats(b);
  in.pa = path(in.a);
  in.pb = path(in.b);
  return cache.emplace(std::make_pair(kind, n), std::move(in)).first->second;
}

// What each side gave, by the benchmark's arguments: loops and their area
// (outer loops less holes).
struct Outcome {
  size_t loops = 0;
  double area = 0;
};
std::map<std::string, Outcome> polykernGave, clipperGave;

std::string argsOf(const benchmark::State& state) {
  return "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)) + "/" + std::to_string(state.range(2));
}

double floatArea(const float* p, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) {
    const int k = (i + 1) % n;
    s += double(p[3 * i]) * p[3 * k + 1] - double(p[3 * i + 1]) * p[3 * k];
  }
  return std::fabs(s) / 2;
}

// Arguments: input kind, corner count, operation (0 union, 1 intersection,
// 3 difference).
void BM_Polykern(benchmark::State& state) {
  const Input& in = input(int(state.range(0)), int(state.range(1)));
  auto run = [&](Outcome* o) {
    int16_t code = int16_t(state.range(2));
    QxExplode_polyOp(in.a.data(), int16_t(in.a.size() / 3), in.b.data(), int16_t(in.b.size() / 3), &code, 0.01f);
    float* pts;
    int16_t c;
    size_t loops = 0;
    for (double sign : {1.0, -1.0})
      while (sign > 0 ? QxExplode_polyGetLoop(&pts, &c) : QxExplode_polyGetHole(&pts, &c)) {
        ++loops;
        if (o) o->area += sign * floatArea(pts, c);
      }
    QxExplodeExit();
    return loops;
  };
  for (auto _ : state) run(nullptr);
  Outcome o;  // one more run, not timed, for what it gives
  o.loops = run(&o);
  polykernGave[argsOf(state)] = o;
  state.counters["loops"] = double(o.loops);
}

void BM_Clipper(benchmark::State& state) {
  const Input& in = input(int(state.range(0)), int(state.range(1)));
  const ClipperLib::ClipType type = state.range(2) == 0   ? ClipperLib::ctUnion
                                    : state.range(2) == 1 ? ClipperLib::ctIntersection
                                                          : ClipperLib::ctDifference;
  ClipperLib::Paths out;
  for (auto _ : state) {
    ClipperLib::Clipper c;
    c.AddPath(in.pa, ClipperLib::ptSubject, true);
    c.AddPath(in.pb, ClipperLib::ptClip, true);
    out.clear();
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  }
  Outcome o;
  o.loops = out.size();
  for (const auto& p : out) o.area += ClipperLib::Area(p) / 1e6;
  clipperGave[argsOf(state)] = o;
  state.counters["loops"] = double(o.loops);
}

struct Case {
  int kind, corners;
  const char* name;
};
const Case kCases[] = {
    {kSmooth, 1000, "smooth"},          {kSmooth, 10000, "smooth"},
    {kJagged, 1000, "jagged"},          {kJagged, 10000, "jagged"},
    {kJagged, 30000, "jagged"},
    {kLooped, 1000, "looped"},          {kLooped, 10000, "looped"},
    {kRandomCorners, 1000, "random corners"},
    {kRectangle, 10000, "rectangle/jagged"},
};
const int kOps[] = {0, 1, 3};

// Each input and operation with polykern, then at once with Clipper, so
// that the two whose times are compared run under the same load of the
// machine.
const bool kRegistered = [] {
  for (const Case& c : kCases)
    for (int op : kOps) {
      benchmark::RegisterBenchmark("BM_Polykern", BM_Polykern)->Args({c.kind, c.corners, op})->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BM_Clipper", BM_Clipper)->Args({c.kind, c.corners, op})->Unit(benchmark::kMillisecond);
    }
  return true;
}();

// Area fill: an outline of 2,000 corners with 50 holes, holes removed and
// cut into triangles (polykern only).
std::vector<float> wavy(int n, double r, int waves) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, rr = r * (1 + 0.25 * std::sin(waves * a));
    v.insert(v.end(), {float(rr * std::cos(a)), float(rr * std::sin(a)), 0.0f});
  }
  return v;
}

void BM_PolykernFillWithHoles(benchmark::State& state) {
  const std::vector<float> outer = wavy(2000, 20000, 11);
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
  // Blocks of any size from the heap, kept when freed: otherwise the C
  // library maps and unmaps Clipper's larger arrays afresh on every call
  // until some large block freed earlier has raised its threshold, and
  // Clipper's time would depend on which benchmarks ran before it.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\npolykern / Clipper time ratio (time of polykern):\n");
  static const char* opName[] = {"union", "intersection", "", "difference"};
  for (const Case& c : kCases)
    for (int op : kOps) {
      const std::string args =
          "/" + std::to_string(c.kind) + "/" + std::to_string(c.corners) + "/" + std::to_string(op);
      const std::string pk = "BM_Polykern" + args, cl = "BM_Clipper" + args;
      if (double r = reporter.Ratio(pk, cl)) {
        const Outcome &p = polykernGave[args], &q = clipperGave[args];
        std::printf("  %-17s %6d corners  %-12s %7.2f  (%.1f ms)  loops %zu / %zu, area %+.1e\n", c.name,
                    c.corners, opName[op], r, reporter.times[pk], p.loops, q.loops,
                    q.area > 0 ? p.area / q.area - 1 : 0.0);
      }
    }
  benchmark::Shutdown();
  return 0;
}
