// The union of two solids of 504 faces each (84 cubes in a row, the second
// row shifted so that every cube overlaps one of the first) by the geometry
// core beside CGAL's corefinement union of the same solids as triangle
// meshes (the copy of the prepared meshes inside its timing, as the
// corefinement works on them in place). The volumes of both results are
// printed once, then the ratio of the times.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <cstdio>
#include <map>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "libs/geomcore/solidfaces.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr int kCubes = 84;
constexpr float kSide = 300, kStep = 600, kShift = 150;

std::vector<TSolidFace> Row(float shift) {
  std::vector<TSolidFace> faces;
  const int idx[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (int c = 0; c < kCubes; ++c) {
    const float x0 = c * kStep + shift, y0 = shift, z0 = shift, x1 = x0 + kSide, y1 = y0 + kSide, z1 = z0 + kSide;
    const TVec3 p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                        {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    for (const auto& f : idx) faces.push_back({{p[f[0]], p[f[1]], p[f[2]], p[f[3]]}});
  }
  return faces;
}

// The faces (outward, convex) as a triangle mesh, corners at one point
// made one vertex (corefinement needs the shared vertices).
Mesh ToMesh(const std::vector<TSolidFace>& faces) {
  Mesh m;
  std::map<K::Point_3, Mesh::Vertex_index> index;
  std::vector<Mesh::Vertex_index> v;
  for (const TSolidFace& f : faces) {
    v.clear();
    for (const TVec3& p : f.points) {
      const K::Point_3 q(p.x, p.y, p.z);
      auto it = index.find(q);
      if (it == index.end()) it = index.emplace(q, m.add_vertex(q)).first;
      v.push_back(it->second);
    }
    for (size_t i = 1; i + 1 < v.size(); ++i) m.add_face(v[0], v[i], v[i + 1]);
  }
  return m;
}

const std::vector<TSolidFace> g_a = Row(0), g_b = Row(kShift);

void BM_GeomcoreUnion(benchmark::State& st) {
  const double eps = SolidEpsilonFor(g_a, g_b);
  for (auto _ : st) {
    const TSolidBoolResult r = SolidBoolean(g_a, g_b, TSolidOp::kUnion, eps);
    if (r.check.fault != TSolidFault::kNone) st.SkipWithError("no union");
    benchmark::DoNotOptimize(r.faces.data());
  }
}

const Mesh& MeshA() {
  static const Mesh m = ToMesh(g_a);
  return m;
}
const Mesh& MeshB() {
  static const Mesh m = ToMesh(g_b);
  return m;
}

void BM_CgalUnion(benchmark::State& st) {
  for (auto _ : st) {
    Mesh a = MeshA(), b = MeshB(), out;
    if (!PMP::corefine_and_compute_union(a, b, out)) st.SkipWithError("no union");
    benchmark::DoNotOptimize(out.number_of_faces());
  }
}

BENCHMARK(BM_GeomcoreUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalUnion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  {
    const TSolidBoolResult r = SolidBoolean(g_a, g_b, TSolidOp::kUnion, SolidEpsilonFor(g_a, g_b));
    Mesh a = MeshA(), b = MeshB(), out;
    const bool cgal = PMP::corefine_and_compute_union(a, b, out);
    std::printf("union volume: geometry core %.0f (%zu faces), CGAL %.0f (%s), by hand %.0f\n",
                MeasureFaces(r.faces).volume, r.faces.size(), cgal ? CGAL::to_double(PMP::volume(out)) : 0.0,
                cgal ? "done" : "failed", kCubes * (2.0 * kSide * kSide * kSide - 150.0 * 150 * 150));
  }
  return RunBenchmarksWithRatios(argc, argv, [](const RatioReporter& r) {
    std::printf("geometry core / CGAL union: %.2f\n", r.Ratio("BM_GeomcoreUnion", "BM_CgalUnion"));
  });
}
