// Geometry basics, placements and the working frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Checks the geometry functions against small cases that can be worked out by hand, with weight on
// degenerate input: zero vectors, coinciding points, parallel lines and matrices without an
// inverse. A fixture resets the library before each test and routes its messages into a shared
// list. The tests can thus check both the numbers and which messages were raised, or that none
// was.
std::vector<std::string> gTexte;
// Stores source and text as one string, so a test compares both at once.
int32_t sink(int32_t, const char* text, int32_t, int32_t, const char* source, int32_t) {
  gTexte.push_back(std::string(source) + ": " + text);
  return 1;
}

struct Geo : ::testing::Test {
  // The working frame is library state that outlives a test, so it is reset before each one.
  void SetUp() override {
    BtlibZuruecksetzen();
    gTexte.clear();
    kq_set_sink(sink);
  }
  // Takes the sink out again, so messages raised after the test no longer reach the list.
  void TearDown() override { kq_set_sink(nullptr); }
};

TEST_F(Geo, VectorsAndDistances) {
  double v[3] = {3, 4, 0};
  EXPECT_EQ(bVektorNormieren(v), 1);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  double kurz[3] = {1e-7, 0, 0};
  // Too short to normalise: the result is 0 and the vector keeps its value.
  EXPECT_EQ(bVektorNormieren(kurz), 0);
  EXPECT_EQ(kurz[0], 1e-7);
  double a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, c[3];
  VektorKreuzprodukt(a, b, c);
  EXPECT_EQ(c[2], 1);
  double null[3] = {0, 0, 0};
  // 500 stands for no angle, a value no real angle between two vectors reaches.
  EXPECT_EQ(dVektorWinkel(a, null), 500.0);
  double w[3] = {0.1, 0.7, 0.3};
  EXPECT_NEAR(dVektorWinkel(w, w), 0.0, 1e-7);
  double g[3] = {1e-3, 1e-3, 1e-3};  // a cosine rounded above 1 is clamped, no NaN
  EXPECT_FALSE(std::isnan(dVektorWinkel(g, g)));
  double p[2] = {0, 0}, q[2] = {3, 4};
  EXPECT_EQ(dPunktAbstand2D(p, q), 5);
  // atan2 gives -pi/2 here, and a full turn is added to make it 1.5 pi. The next check shows that
  // a tiny negative angle is left alone.
  EXPECT_NEAR(dRichtungswinkel2D(-1, 0), 1.5 * M_PI, 1e-12);
  EXPECT_EQ(dRichtungswinkel2D(-1e-7, 1), std::atan2(-1e-7, 1));  // stays slightly negative
}

TEST_F(Geo, LineDistanceAndFoot) {
  // The distance carries a sign: positive to the left of the direction from first to second point,
  // negative to the right.
  EXPECT_DOUBLE_EQ(dPunktGeradeAbstand2D(0, 0, 10, 0, 5, 2), 2);
  EXPECT_DOUBLE_EQ(dPunktGeradeAbstand2D(0, 0, 10, 0, 5, -2), -2);
  // Coincident line points: the plain distance, no division by zero.
  EXPECT_DOUBLE_EQ(dPunktGeradeAbstand2D(1, 1, 1 + 1e-7, 1, 4, 5), 5);
  // Start and end of the segment are the same point. The foot falls on it, and the distance comes
  // back as 0 although the point (3, 3) lies elsewhere.
  double px = 3, py = 3, ax = 1, ay = 1, t = 1e-6, fx, fy, d;
  // Starts at 7 so that a flag left unwritten would show.
  int in = 7;
  LotAufStrecke2D(&px, &py, &ax, &ay, &ax, &ay, &t, &fx, &fy, &d, &in);
  EXPECT_EQ(fx, 1);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(in, 0);
  double bx = 11, by = 1;
  // Now the segment runs from (1, 1) to (11, 1): the foot of (3, 3) is (3, 1), 2 away and inside.
  LotAufStrecke2D(&px, &py, &ax, &ay, &bx, &by, &t, &fx, &fy, &d, &in);
  EXPECT_EQ(fx, 3);
  EXPECT_EQ(fy, 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(in, 1);
}

TEST_F(Geo, LineIntersections) {
  struct Fall {
    // Two points of the first line, then two of the second.
    double c[8];
    int ok;
    double x, y;
  } faelle[] = {
      {{5, -1, 5, 1, 0, 2, 10, 2}, 1, 5, 2},  // vertical with horizontal: x of the vertical
      {{0, 0, 0, 1, 3, 0, 3, 1}, 0, 0, 0},    // two verticals
      {{0, 0, 1, 0, 0, 3, 1, 3}, 0, 0, 0},    // two horizontals
      {{0, 0, 1, 1, 0, 2, 2, 0}, 1, 1, 1},
  };
  for (auto& f : faelle) {
    double x = -99, y = -99;
    int ok = bGeradenSchnittpunkt2D(f.c[0], f.c[1], f.c[2], f.c[3], f.c[4], f.c[5], f.c[6],
                                    f.c[7], &x, &y, 1e-6);
    EXPECT_EQ(ok, f.ok);
    // The point is compared only when an intersection was reported.
    if (ok) {
      EXPECT_DOUBLE_EQ(x, f.x);
      EXPECT_DOUBLE_EQ(y, f.y);
    }
  }
}

// The result depends on which segment comes first and on its direction: a collinear second segment
// starting on the first gives 2, one merely ending there gives -1.
TEST_F(Geo, SegmentRelation) {
  struct Fall {
    double c[8];
    int art;
  } faelle[] = {
      {{0, 0, 10, 0, 5, -5, 5, 5}, 1},     // crossing
      {{0, 0, 10, 0, 5, 0, 5, 5}, 0},      // meets at the second segment's start
      {{0, 0, 10, 0, 5, 0, 15, 0}, 2},     // collinear, second starts on the first
      {{0, 0, 10, 0, -5, 0, 5, 0}, -1},    // collinear, second only ends on the first
      {{0, 0, 10, 0, 0, 1, 10, 1}, -1},    // parallel apart
      {{0, 0, 10, 0, 20, -5, 20, 5}, 0},   // lines cross beyond the first segment
  };
  for (auto& f : faelle)
    EXPECT_EQ(lStreckenSchnittArt2D(f.c[0], f.c[1], f.c[2], f.c[3], f.c[4], f.c[5], f.c[6],
                                    f.c[7], 1e-6),
              f.art)
        << f.c[4] << "," << f.c[5];
}

TEST_F(Geo, SegmentsIn3D) {
  double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0}, q1[3] = {5, 0, 0}, q2[3] = {15, 0, 0};
  double q3[3] = {2, 0, 0}, q4[3] = {8, 0, 0}, r1[3] = {0, 1, 0}, r2[3] = {10, 1, 0};
  double t = 1e-3;
  // 0 to 10 and 5 to 15 share a stretch, which is overlap but not containment, as the last
  // containment check shows.
  EXPECT_EQ(bStreckenUeberlappen3D(p1, p2, q1, q2, &t), 1);
  EXPECT_EQ(bStreckenUeberlappen3D(p1, p2, r1, r2, &t), 0);
  EXPECT_EQ(bStreckeEnthalten3D(p1, p2, q3, q4, &t), 1);
  EXPECT_EQ(bStreckeEnthalten3D(q3, q4, p1, p2, &t), 1);  // either way round
  EXPECT_EQ(bStreckeEnthalten3D(p1, p2, q1, q2, &t), 0);
  double n[3] = {0, 0, 1}, o[3] = {0, 0, 5}, a[3] = {1, 1, 0}, b[3] = {1, 1, 1}, s[3];
  // The plane z = 5 lies beyond both points, so the line is extended past them.
  EXPECT_EQ(bGeradeEbeneSchnittpunkt(a, b, o, n, s), 1);
  EXPECT_EQ(s[2], 5);
  double c[3] = {2, 1, 0};
  // Both points have the same height, so the line runs parallel to the plane and there is no
  // intersection.
  EXPECT_EQ(bGeradeEbeneSchnittpunkt(a, c, o, n, s), 0);
  // b lies 4 below the plane against its normal, and the result is +4.
  EXPECT_EQ(dPunktEbeneAbstand(b, o, n), 4);
  double l, el, az, up[3] = {0, 0, 3}, down[3] = {0, 0, -3};
  // A vertical segment has no plan direction; 90 is reported for it. Upward gives -90 for the
  // inclination, downward +90.
  ASSERT_EQ(bStreckeRichtung3D(p1, up, &l, &el, &az), 1);
  EXPECT_EQ(az, 90);
  EXPECT_EQ(el, -90);
  ASSERT_EQ(bStreckeRichtung3D(p1, down, &l, &el, &az), 1);
  EXPECT_EQ(el, 90);
  EXPECT_EQ(bStreckeRichtung3D(p1, p1, &l, &el, &az), 0);
}

void expectIdentity(const tGeoTrans& m) {
  // Indices 0, 4 and 8 form the diagonal.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.dR[i], (i % 4 == 0) ? 1 : 0, 1e-12);
  for (double t : m.dT) EXPECT_NEAR(t, 0, 1e-9);
}

TEST_F(Geo, Placements) {
  tGeoTrans m;
  // A turn of 90 degrees takes x to -y, which fixes the sense of rotation for the other tests.
  GeoMatAusDrehwinkeln(0, 0, 90, 0, 0, 0, &m);
  double p[3] = {1, 0, 0}, q[3];
  GeoPunktTransformieren(p, &m, q);
  EXPECT_NEAR(q[0], 0, 1e-12);
  EXPECT_NEAR(q[1], -1, 1e-12);
  // In-place product equals the separate one.
  tGeoTrans a, b, c;
  GeoMatVerschiebungDrehung(1, 2, 3, 10, 20, 30, &a);
  GeoMatAusDrehwinkeln(5, 6, 7, 8, 9, 10, &b);
  GeoMatMultiplizieren(&a, &b, &c);
  // The target is also the first factor, so the product must not overwrite values it still has to
  // read. Exact equality is expected because the arithmetic is the same.
  GeoMatMultiplizieren(&a, &b, &a);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a.dR[i], c.dR[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.dT[i], c.dT[i]);
  // Inverse both ways.
  tGeoTrans inv, prod;
  ASSERT_EQ(bGeoMatInvertieren(&b, &inv), 1);
  GeoMatMultiplizieren(&b, &inv, &prod);
  expectIdentity(prod);
  GeoMatMultiplizieren(&inv, &b, &prod);
  expectIdentity(prod);
  // An all-zero matrix has no inverse: the call returns 0 and leaves the target as it was.
  tGeoTrans null{};
  tGeoTrans unberuehrt = b;
  EXPECT_EQ(bGeoMatInvertieren(&null, &unberuehrt), 0);
  EXPECT_EQ(unberuehrt.dT[0], b.dT[0]);
}

TEST_F(Geo, PlausibilityMessagesOncePerCall) {
  tGeoTrans m;
  GeoMatEinheit(&m);
  // Two coordinates are beyond the limit, yet one message is expected, and the point is still
  // transformed.
  double p[3] = {2e30, 3e30, 0}, q[3];
  GeoPunktTransformieren(p, &m, q);
  EXPECT_EQ(q[0], 2e30);
  ASSERT_EQ(gTexte.size(), 1u);
  EXPECT_EQ(gTexte[0], "geo: Unrealistische Abmessungen");
  GeoMatVerschiebung(2e30, 0, 0, &m);
  EXPECT_EQ(gTexte.back(), "geo: Unrealistische Abmessung");
  tGeoTrans n;
  GeoMatMultiplizieren(&m, &m, &n);
  EXPECT_EQ(gTexte.back(), "geo: Unrealistische Abmessung in einer Transformationsmatrix !");
  // A value that is no number raises no message, so the count stays the same.
  double nan[3] = {NAN, 0, 0};
  size_t vorher = gTexte.size();
  GeoMatEinheit(&m);
  GeoPunktTransformieren(nan, &m, q);
  EXPECT_EQ(gTexte.size(), vorher);
}

TEST_F(Geo, WorkingFrame) {
  // Six values of 1e-7 count as zero and leave the frame inactive, while a single 1e-5 switches it
  // on.
  TransformationBezugSetzen(1e-7, 1e-7, 1e-7, 1e-7, 1e-7, 1e-7);
  EXPECT_EQ(lTransformationBezugAktiv(), 0);
  TransformationBezugSetzen(0, 0, 0, 0, 1e-5, 0);
  EXPECT_EQ(lTransformationBezugAktiv(), 1);
  TransformationBezugSetzen(100, 50, 10, 30, 20, 45);
  tGeoTrans prod;
  // Forward and backward placements must cancel for a frame with shift and turns in all axes.
  GeoMatMultiplizieren(pTransformationBezugVor(), pTransformationBezugZurueck(), &prod);
  expectIdentity(prod);
  // Without a frame a shift is added directly, even beyond the limit.
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  tPolyElement e{};
  GeoMatEinheit(&e.tTrans);
  e.tTrans.dT[0] = 9e29;
  gTexte.clear();
  TransformationVerschieben(9e29, 0, 0, &e);
  EXPECT_EQ(e.tTrans.dT[0], 1.8e30);
  EXPECT_TRUE(gTexte.empty());
  // With a frame turned 90 degrees about z, a shift along the frame's x runs
  // along the world's -y.
  TransformationBezugSetzen(0, 0, 0, 0, 0, 90);
  GeoMatEinheit(&e.tTrans);
  TransformationVerschieben(10, 0, 0, &e);
  double o[3] = {0, 0, 0}, w[3];
  // Transforming the origin shows the element's resulting shift.
  GeoPunktTransformieren(o, &e.tTrans, w);
  EXPECT_NEAR(w[0], 0, 1e-9);
  EXPECT_NEAR(w[1], -10, 1e-9);
}

}  // namespace
