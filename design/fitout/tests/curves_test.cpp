// Plane segments and the straight and arc pieces of curves.
#include <gtest/gtest.h>

#include <cmath>

#include "curves.h"

using namespace fitout;

namespace {

constexpr double kPi = 3.141592653589793;

KurvenBogen Arc(double r, double a, double x0, double y0, double dir, double station = 0) {
  KurvenBogen b;
  b.kind = 1;
  b.x = x0;
  b.y = y0;
  b.direction = dir;
  b.StationSetzen(station);
  b.BogenSetzen(r, a);
  return b;
}

}  // namespace

TEST(CurveSegments, PlaneSegmentsCrossOnlyInside) {
  const Strecke2D fresh;
  EXPECT_EQ(fresh.Laenge(), 0);
  EXPECT_EQ(fresh.valid, 1);
  struct Case {
    Strecke2D a, b;
    int want;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 10, 10, 0}, 1},
      {{0, 0, 10, 0}, {10, 0, 10, 10}, 0},  // a common end point
      {{0, 0, 10, 0}, {5, 0, 15, 0}, 0},    // collinear overlap
      {{0, 0, 10, 10}, {20, 0, 11, 9}, 0},  // the lines cross beyond both
  };
  for (const Case& c : cases) EXPECT_EQ(StreckenKreuzen(c.a, c.b), c.want);
}

TEST(CurveSegments, StraightStationsPointsAndCrossings) {
  KurvenGerade g;
  const double p[2] = {0, 0}, q[2] = {10, 0};
  ASSERT_EQ(g.bAusPunktenSetzen(p, q), 1);
  g.StationSetzen(5);
  double x = 0, y = 0;
  g.bPunktBeiStation(15, &x, &y);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EXPECT_EQ(g.bEnthaeltStation(15), 0);
  EXPECT_EQ(g.bEnthaeltStation(14.9999), 1);
  EXPECT_DOUBLE_EQ(g.dMittelStation(), 10);
  double s = 0, pt[2];
  const double a[2] = {4, -3}, b[2] = {4, 3};
  ASSERT_EQ(g.bSchnittMitGerade(a, b, &s, pt, 1e-6), 1);
  EXPECT_NEAR(s, 9, 1e-9);
  EXPECT_EQ(g.dSchrittweite(20), 10);
  EXPECT_EQ(g.bAusPunktenSetzen(p, p), 0);
}

TEST(CurveSegments, ArcsKeepTheirSignedRadius) {
  KurvenBogen cw = Arc(5, kPi / 2, 0, 0, 0), ccw = Arc(5, 3 * kPi / 2, 0, 0, 0);
  EXPECT_EQ(cw.dRadius(), 5);
  EXPECT_NEAR(cw.sweep, kPi / 2, 1e-12);
  EXPECT_EQ(ccw.dRadius(), -5);
  EXPECT_NEAR(ccw.sweep, kPi / 2, 1e-12);

  // Counterclockwise, radius 10, from (0, 0) heading along x.
  KurvenBogen b = Arc(10, 3 * kPi / 2, 0, 0, 0, 2);
  double x = 0, y = 0;
  b.bPunktBeiStation(2 + 10 * kPi / 2, &x, &y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  double s = -1;
  ASSERT_EQ(b.bStationVonPunkt(0, 0, &s), 1);
  EXPECT_EQ(s, 0);
  ASSERT_EQ(b.bStationVonPunkt(x, y, &s), 1);
  EXPECT_NEAR(s, b.length, 1e-9);
  double d = 0;
  ASSERT_EQ(b.bRichtungBeiStation(2 + b.length, &d), 1);
  EXPECT_NEAR(d, kPi / 2, 1e-9);
  // A vertical line crosses the arc once: the crossing on it wins.
  const double A[2] = {5, -5}, B[2] = {5, 20};
  double pt[2];
  ASSERT_EQ(b.bSchnittMitGerade(A, B, &s, pt, 1e-6), 1);
  EXPECT_NEAR(pt[0], 5, 1e-9);
  EXPECT_NEAR(pt[1], 10 - std::sqrt(75.0), 1e-9);
  EXPECT_NEAR(s, 2 + 10 * kPi / 6, 1e-9);
  const double far1[2] = {30, 0}, far2[2] = {30, 10};
  EXPECT_EQ(b.bSchnittMitGerade(far1, far2, &s, pt, 1e-6), 0);

  KurvenBogen q;
  q.length = 15.7;
  q.sweep = kPi / 2;
  EXPECT_NEAR(q.dSchrittweite(20), 15.7 / 5, 1e-12);
  const double P[2] = {0, 0}, Q[2] = {1, 0};
  ASSERT_EQ(q.bAusPunktenSetzen(P, Q), 1);
  EXPECT_NEAR(q.direction, kPi, 1e-12);
  EXPECT_EQ(q.kind, 1);
}
