// Polygon booleans against an outside oracle: union, intersection and
// difference of random smooth, jagged and self-crossing outlines of 100 to
// 5,000 corners, compared with Clipper on the same points (loop counts and
// areas). Clipper is used here only, as the reference.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "libs/polykern/tests/outlines.h"
#include "libs/polykern/tests/testutil.h"

using namespace pkt;

namespace {

using outlines::kR;

Poly smooth(int n, double cx, std::mt19937& g) { return outlines::Smooth<Poly>(n, cx, g); }
Poly jagged(int n, double cx, std::mt19937& g) { return outlines::Jagged<Poly>(n, cx, g); }
Poly randomCorners(int n, double cx, std::mt19937& g) { return outlines::RandomCorners<Poly>(n, cx, g); }
// A random number of loops of a random size.
Poly looped(int n, double cx, std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  const int loops = 5 + static_cast<int>(std::abs(u(g)) * 20);
  const double a = 0.3 + 0.1 * u(g);
  return outlines::Looped<Poly>(n, cx, g, loops, a);
}

ClipperLib::Path toPath(const std::vector<float>& v) {
  ClipperLib::Path p;
  for (size_t i = 0; i < v.size(); i += 3)
    p.push_back({ClipperLib::cInt(std::llround(v[i] * 1000.0)), ClipperLib::cInt(std::llround(v[i + 1] * 1000.0))});
  return p;
}

double nonzeroArea(const std::vector<float>& v) {
  ClipperLib::Paths out;
  ClipperLib::SimplifyPolygon(toPath(v), out, ClipperLib::pftNonZero);
  double a = 0;
  for (const auto& p : out) a += ClipperLib::Area(p);
  return a / 1e6;
}

struct Outcome {
  double area = 0;
  int loops = 0;
};

// `strict`: loops that touch themselves are cut there, as the kernel does
// (the oracle takes much longer so on large outlines).
Outcome oracle(const std::vector<float>& a, const std::vector<float>& b, int op, bool strict = true) {
  static const ClipperLib::ClipType type[4] = {ClipperLib::ctUnion, ClipperLib::ctIntersection, ClipperLib::ctUnion,
                                               ClipperLib::ctDifference};
  ClipperLib::Clipper c;
  c.StrictlySimple(strict);
  c.AddPath(toPath(a), ClipperLib::ptSubject, true);
  c.AddPath(toPath(b), ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  c.Execute(type[op], out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  Outcome o;
  for (const auto& p : out) o.area += ClipperLib::Area(p) / 1e6;
  o.loops = static_cast<int>(out.size());
  return o;
}

Outcome kernel(const std::vector<float>& a, const std::vector<float>& b, int op) {
  int16_t code = static_cast<int16_t>(op);
  const int16_t na = static_cast<int16_t>(a.size() / 3), nb = static_cast<int16_t>(b.size() / 3);
  Outcome o;
  EXPECT_TRUE(QxExplode_polyOp(a.data(), na, b.data(), nb, &code, 0.01f));
  float* pts;
  int16_t n;
  while (QxExplode_polyGetLoop(&pts, &n)) o.area += std::fabs(signedArea(fromFloats(pts, n))), ++o.loops;
  while (QxExplode_polyGetHole(&pts, &n)) o.area -= std::fabs(signedArea(fromFloats(pts, n))), ++o.loops;
  QxExplodeExit();
  if (code != 1) {  // a plain answer: the area it stands for
    const double A = nonzeroArea(a), B = nonzeroArea(b);
    o.loops = -1;
    switch (op) {
      case 1: o.area = code == 0 ? 0 : code == 2 ? A : B; break;
      case 0: o.area = code == 0 ? A + B : code == 2 ? B : A; break;
      default: o.area = code == 0 ? A : code == 2 ? 0 : A - B; break;
    }
  }
  return o;
}

struct Kind {
  const char* name;
  Poly (*make)(int, double, std::mt19937&);
  std::vector<int> sizes;  // corner counts, taken in turn; the first round only above 1,000
  bool countLoops;         // compare loop counts as well as areas
};

TEST(BooleanOracle, AreasAndLoopCountsAgreeWithClipper) {
  // Where random corners cross at thousands of points, the regions touch
  // themselves at crossings, and the two cut such boundaries into loops
  // differently: there only the areas are compared.
  const Kind kinds[] = {
      {"smooth", smooth, {100, 300, 1000, 2000, 5000}, true},
      {"jagged", jagged, {100, 200, 400, 700, 1000, 300, 2500}, true},
      {"looped", looped, {500, 1000, 300, 2000, 5000}, true},
      {"random corners", randomCorners, {100, 150, 200}, false},
  };
  for (const Kind& kind : kinds)
    for (int i = 0; i < 30; ++i) {
      std::mt19937 g(1000u * static_cast<unsigned>(&kind - kinds) + static_cast<unsigned>(i));
      int n = kind.sizes[i % kind.sizes.size()];
      if (n > 1000 && i >= static_cast<int>(kind.sizes.size())) n = 400;
      const auto a = xyz(kind.make(n, 0, g)), b = xyz(kind.make(n, kR / 3, g));
      const double scale = nonzeroArea(a) + nonzeroArea(b);
      for (int op : {0, 1, 3}) {
        SCOPED_TRACE(std::string(kind.name) + " corners " + std::to_string(n) + " case " + std::to_string(i) +
                     " operation " + std::to_string(op));
        const Outcome want = oracle(a, b, op), got = kernel(a, b, op);
        EXPECT_NEAR(got.area, want.area, 1e-6 * scale + 1.0);
        // Slivers thinner than the kernel's tolerance may be dropped or merged.
        if (kind.countLoops && got.loops >= 0) {
          EXPECT_NEAR(got.loops, want.loops, 2 + 0.01 * want.loops);
        }
      }
    }
}

// Random jagged pairs up to the count limit, every operation, apart to
// nearly on top of each other. From 10,000 corners up the jags are shallow
// and rarely touch each other (the oracle's time grows with their depth,
// and with cutting touching loops); there the union's outline has more
// corners than one 16-bit count hands out, and comes in parts that cover it.
TEST(BooleanOracle, JaggedPairsUpToTheCountLimit) {
  struct Size {
    int corners, rounds;
  };
  const Size sizes[] = {{300, 6}, {1000, 4}, {4000, 2}, {10000, 1}, {30000, 1}, {32767, 1}};
  std::mt19937 g(2718);
  std::uniform_real_distribution<double> u(0, 1);
  for (const Size& size : sizes)
    for (int round = 0; round < size.rounds; ++round) {
      const int n = size.corners;
      const double depth = n >= 10000 ? 0.01 + 0.03 * u(g) : 0.01 + 0.49 * u(g), offset = (0.1 + 1.7 * u(g)) * kR;
      const Poly pa = outlines::Jagged<Poly>(n, 0, g, depth), pb = outlines::Jagged<Poly>(n, offset, g, depth);
      const auto a = xyz(pa), b = xyz(pb);
      const double scale = std::fabs(signedArea(pa)) + std::fabs(signedArea(pb));  // the outlines are simple
      for (int op : {0, 1, 2, 3}) {
        SCOPED_TRACE("corners " + std::to_string(n) + " depth " + std::to_string(depth) + " offset " +
                     std::to_string(offset) + " operation " + std::to_string(op));
        const Outcome want = oracle(a, b, op, n < 10000), got = kernel(a, b, op);
        EXPECT_NEAR(got.area, want.area, 1e-6 * scale + 1.0);
        if (got.loops >= 0) {
          EXPECT_NEAR(got.loops, want.loops, 2 + 0.01 * want.loops);
        }
      }
    }
}

// Half a million crossings, many of them closer together than the
// tolerance: each must keep its place for the areas to come out right.
TEST(BooleanOracle, DenseCrossingsKeepTheirAreas) {
  std::mt19937 g(34);
  const auto a = xyz(randomCorners(700, 0, g)), b = xyz(randomCorners(700, kR / 3, g));
  const double scale = nonzeroArea(a) + nonzeroArea(b);
  EXPECT_NEAR(kernel(a, b, 1).area, oracle(a, b, 1).area, 1e-6 * scale + 1.0);
}

}  // namespace
