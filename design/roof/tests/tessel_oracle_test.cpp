// The tessellated area of generated polygons with holes (inside, crossing the
// outline, overlapping each other) against Clipper's difference.
#include <clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "tessel.h"

namespace {

using Ring = std::vector<std::pair<double, double>>;

// A star-shaped ring of n corners around (cx, cy), counter-clockwise.
Ring stern(std::mt19937& rng, double cx, double cy, double r0, double r1, int n) {
  std::uniform_real_distribution<double> r(r0, r1);
  Ring ring;
  for (int i = 0; i < n; ++i) {
    // The angle grows steadily while only the radius varies, so the ring cannot cross itself, and
    // it runs counter-clockwise.
    const double w = 2 * M_PI * i / n;
    const double rr = r(rng);
    ring.emplace_back(cx + rr * std::cos(w), cy + rr * std::sin(w));
  }
  return ring;
}

double clipperFlaeche(const Ring& aussen, const std::vector<Ring>& loecher) {
  // Clipper needs integers, so cm are scaled to thousandths; dividing by s * s brings the areas
  // back to cm².
  const double s = 1000.0;
  auto path = [&](const Ring& r) {
    ClipperLib::Path p;
    for (auto [x, y] : r) p.push_back({ClipperLib::cInt(std::llround(x * s)), ClipperLib::cInt(std::llround(y * s))});
    return p;
  };
  ClipperLib::Clipper c;
  c.AddPath(path(aussen), ClipperLib::ptSubject, true);
  // With the non-zero rule, ground covered by several overlapping holes is removed once, not once
  // per hole.
  for (const Ring& h : loecher) c.AddPath(path(h), ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  double a = 0;
  // Holes left inside the remainder have negative area, so the signed sum takes them off.
  for (const auto& p : out) a += ClipperLib::Area(p) / (s * s);
  return a / 10000.0;  // cm² to m²
}

// The caller owns the points and must release them with PolyListeFreigeben.
tPolyListe liste(const Ring& r) {
  tPolyListe l{};
  bPolyListeAnlegen(int32_t(r.size()), &l);
  for (size_t i = 0; i < r.size(); ++i) {
    l.pPunkte[i].dX = r[i].first;
    l.pPunkte[i].dY = r[i].second;
  }
  return l;
}

TEST(DachTesselOrakel, AreasAgreeWithClipper) {
  Dach d;
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> lage(-900, 900);
  for (int fall = 0; fall < 60; ++fall) {
    // Outlines have 8 to 47 corners. The number of holes cycles from 0 to 6, with hole i having 3
    // + i corners: case 6 has six holes, from a triangle to an octagon.
    const Ring aussen = stern(rng, 0, 0, 600, 1000, 8 + fall % 40);
    std::vector<Ring> loecher;
    const int k = fall % 7;
    for (int i = 0; i < k; ++i) loecher.push_back(stern(rng, lage(rng), lage(rng), 40, 200, 3 + i));
    tPolyListe a = liste(aussen);
    std::vector<tPolyListe> h;
    for (const Ring& r : loecher) h.push_back(liste(r));
    // The pointers are taken only once h is complete, as a growing vector would move its elements.
    std::vector<tPolyListe*> zeiger;
    for (auto& l : h) zeiger.push_back(&l);
    const double erwartet = clipperFlaeche(aussen, loecher);
    const double flaeche = dPolygonMitLoechernFlaeche(&a, int32_t(zeiger.size()), zeiger.data());
    // The tolerance is relative, one part in ten thousand.
    EXPECT_NEAR(std::fabs(flaeche), erwartet, 1e-4 * erwartet) << "case " << fall;
    PolyListeFreigeben(&a);
    for (auto& l : h) PolyListeFreigeben(&l);
  }
}

}  // namespace
