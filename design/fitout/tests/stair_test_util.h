// Helpers of the stair tests: the fixture, a polygon-element pool of the
// test's own, the height range of an element and polygonal stairs made from
// a plan.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

// A pool of the test's own, freed at the end.
struct TestPool {
  int32_t elemCount = 0, koorCount = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  int32_t error = 0;
  ~TestPool() { fitout::TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor); }
  const tPolyElement& E(int32_t i) const { return elems[i]; }
  const tPolyKoor& K(int32_t i) const { return koor[i]; }
  // How many elements of each part code.
  std::map<int32_t, int32_t> ByCode() const {
    std::map<int32_t, int32_t> m;
    for (int32_t i = 0; i < elemCount; ++i) ++m[elems[i].lTyp];
    return m;
  }
};

// A polygonal stair of type 14 (timber) or 15 (concrete) with the given
// plan points in centimetres; null when it cannot be made.
inline TREPPE* PolygonalStair(int32_t typ, const std::vector<std::pair<float, float>>& plan) {
  TREPPE* t = nullptr;
  if (Treppen32CreateHandle(typ, &t, 0, 0, 0) != 1) return nullptr;
  TreppeSlotIntSetzen(t, 192, static_cast<int32_t>(plan.size()));
  for (size_t i = 0; i < plan.size(); ++i) {
    TreppeSlotFloatSetzen(t, 196 + 4 * static_cast<int32_t>(i), plan[i].first);
    TreppeSlotFloatSetzen(t, 316 + 4 * static_cast<int32_t>(i), plan[i].second);
  }
  return t;
}

// The world height range of an element.
inline void StairZRange(const TestPool& p, const tPolyElement& e, double* lo, double* hi) {
  *lo = 1e30;
  *hi = -1e30;
  for (int32_t k = 0; k < e.lAnzahlPunkte; ++k)
    for (const double* q : {p.K(e.lErsterPunkt + k).tPunkt1, p.K(e.lErsterPunkt + k).tPunkt2}) {
      double w[3];
      GeoPunktTransformieren(q, &e.tTrans, w);
      *lo = std::min(*lo, w[2]);
      *hi = std::max(*hi, w[2]);
    }
}

// Stairs made from their type codes with the stairs' state reset around
// every test.
class StairFixture : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    fitout::TreppenZustandZuruecksetzen();
    TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    fitout::TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  TREPPE* New(int32_t typ) {
    TREPPE* t = nullptr;
    EXPECT_EQ(Treppen32CreateHandle(typ, &t, 0, 0, 0), 1);
    return t;
  }
};

// The plan points (x, y) of an element in the world: its corners, or its
// placed origin when it has none (an object file part).
inline std::vector<std::pair<double, double>> PlanPoints(const TestPool& p,
                                                         const tPolyElement& e) {
  std::vector<std::pair<double, double>> out;
  for (int32_t k = 0; k < e.lAnzahlPunkte; ++k)
    for (const double* q : {p.K(e.lErsterPunkt + k).tPunkt1, p.K(e.lErsterPunkt + k).tPunkt2}) {
      double w[3];
      GeoPunktTransformieren(q, &e.tTrans, w);
      out.emplace_back(w[0], w[1]);
    }
  if (out.empty()) {
    const double o[3] = {0, 0, 0};
    double w[3];
    GeoPunktTransformieren(o, &e.tTrans, w);
    out.emplace_back(w[0], w[1]);
  }
  return out;
}

// The plan distance of a point from a chain of points.
inline double ChainDistance(double x, double y, const std::vector<std::pair<double, double>>& c) {
  double best = 1e30;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    const double ax = c[i].first, ay = c[i].second;
    const double dx = c[i + 1].first - ax, dy = c[i + 1].second - ay;
    const double l2 = dx * dx + dy * dy;
    const double u = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - ax - u * dx, y - ay - u * dy));
  }
  if (c.size() == 1) best = std::hypot(x - c[0].first, y - c[0].second);
  return best;
}
