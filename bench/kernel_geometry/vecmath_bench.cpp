// The vector helpers on large generated inputs: point transforms, plan
// distances, segment intersections, angle normalisation and arc tests.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int kPoints = 100000;

// Coordinates in plan span -50,000 to 50,000, and heights are scaled down to -500 to 500. Each
// caller passes its own seed, so its input is the same in every run and differs from the others'.
std::vector<TVec3> Points(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-50000.0f, 50000.0f);
  std::vector<TVec3> v(kPoints);
  for (TVec3& p : v) p = TVec3{d(rng), d(rng), d(rng) * 0.01f};
  return v;
}

// Kernel state with a view tolerance, for the helpers that read it.
struct View {
  View() {
    // The globals are allocated before the tolerance is set in them. A benchmark that needs them
    // holds a View for its whole body, so they outlast the timed loop.
    KernelGlobalsAlloc();
    SetPixelSize(0.5f);
  }
  ~View() { KernelGlobalsFree(); }
};

void BM_MatrixTransform(benchmark::State& state) {
  std::vector<TVec3> pts = Points(1);
  TMat4 m;
  MatrixSetRotate(m, 2, 0.3f);
  MatrixCatScale(m, 1.5f, 1.5f, 1.0f);
  MatrixCatTrans(m, 100, 200, 0);
  TVec3 out;
  for (auto _ : state) {
    for (const TVec3& p : pts) {
      MatrixTransform(p, m, out);
      // out is overwritten for every point; without this the compiler could drop all the
      // transforms but the last.
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MatrixTransform);

void BM_MatrixBuildAndInvert(benchmark::State& state) {
  float a = 0;
  for (auto _ : state) {
    TMat4 m, inv;
    MatrixSetRotateAbout(m, TVec3{10, 20, 0}, 2, a);
    MatrixCatScale(m, 2, 2, 2);
    MatrixSetInverse(inv, m);
    benchmark::DoNotOptimize(inv);
    // The angle moves on so that every round builds and inverts a different matrix. The scale of 2
    // on all axes keeps it invertible.
    a += 0.001f;
  }
}
BENCHMARK(BM_MatrixBuildAndInvert);

void BM_DistanceToSegment(benchmark::State& state) {
  std::vector<TVec3> pts = Points(2);
  const TVec3 a{-1000, -2000, 0}, b{3000, 1500, 0};
  for (auto _ : state) {
    float sum = 0;
    for (const TVec3& p : pts) sum += DistanceSquaredToSegment2D(a, b, p);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DistanceToSegment);

void BM_IntersectSegments(benchmark::State& state) {
  View view;
  std::vector<TVec3> pts = Points(3);
  TVec3 out;
  for (auto _ : state) {
    int hits = 0;
    // Four points make two segments. The last group starts at 99,996 and ends at 99,999, so 25,000
    // pairs are tested, the number given to SetItemsProcessed.
    for (int i = 0; i + 3 < kPoints; i += 4)
      hits += IntersectSegments(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], out);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * (kPoints / 4));
}
BENCHMARK(BM_IntersectSegments);

void BM_FixAngsAndBetween(benchmark::State& state) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> d(-20.0f, 20.0f);
  std::vector<float> ang(kPoints);
  for (float& a : ang) a = d(rng);
  for (auto _ : state) {
    int inside = 0;
    for (int i = 0; i + 2 < kPoints; i += 3) {
      // The angles are copied so that FixAngs works on locals and every round starts from the same
      // raw values, which reach more than three turns either way.
      float s = ang[i], e = ang[i + 1];
      FixAngs(s, e);
      inside += BetweenAngle(ang[i + 2], s, e);
    }
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * (kPoints / 3));
}
BENCHMARK(BM_FixAngsAndBetween);

void BM_LineCircle(benchmark::State& state) {
  View view;
  std::vector<TVec3> pts = Points(5);
  const TVec3 c{0, 0, 0};
  TVec3 o1, o2;
  for (auto _ : state) {
    int n = 0;
    // The circle is centred in the square the points are drawn from and is smaller than it, so
    // some pairs cross it and others pass it by.
    for (int i = 0; i + 1 < kPoints; i += 2) n += LineCircleIntersect(c, pts[i], pts[i + 1], 20000, o1, o2, true);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * (kPoints / 2));
}
BENCHMARK(BM_LineCircle);

}  // namespace
