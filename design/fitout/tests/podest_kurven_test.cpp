// The turning plan curves of landing and winder stairs, the leg lengths and
// goings that keep whole goings on the walking line, and the U winder
// stairwell check.
#include <gtest/gtest.h>

#include <cmath>

#include "fitout_fixture.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

constexpr double kPi = 3.141592653589793;

// The curve's end point and direction.
void Ende(const RANDKURVE& k, double* x, double* y, double* d) {
  // A failed ASSERT here leaves only this helper; the calling test runs on after it.
  ASSERT_EQ(bKurvenPunkt(k, k.dLaenge, x, y), 1);
  ASSERT_EQ(bKurvenRichtung(k, k.dLaenge, d), 1);
}

}  // namespace

TEST(TurningCurves, LShape) {
  RANDKURVE k;
  // The offsets 10 and 5 shorten each leg by 15, so 300 becomes 285 and 250 becomes 235. The first
  // leg lies at x = 50 - 15 = 35, and the quarter turn of radius 50 adds 25 pi.
  LPodestLauflinie(10, 50, 300, 250, 5, &k);
  ASSERT_EQ(k.lAnzahl, 3);
  EXPECT_EQ(k.e[0].dX, 35);
  EXPECT_EQ(k.e[0].dLaenge, 285);
  EXPECT_EQ(k.e[1].lMarke, 3);
  EXPECT_NEAR(k.dLaenge, 285 + 25 * kPi + 235, 1e-9);
  double x, y, d;
  Ende(k, &x, &y, &d);
  EXPECT_NEAR(x, -15 - 235, 1e-9);
  EXPECT_NEAR(y, 285 + 50, 1e-9);
  EXPECT_NEAR(d, 180, 1e-9);
  // The arc turns about (-o - delta, L1 - o - delta).
  EXPECT_NEAR(k.e[2].dX, -15, 1e-9);
  RANDKURVE kante;
  // Edges have no arc: both legs run on to a sharp corner, 300 - 15 + 100 = 385 and 250 - 15 + 100
  // = 335.
  LPodestKanten(10, 100, 300, 250, 5, &kante);
  ASSERT_EQ(kante.lAnzahl, 2);
  EXPECT_EQ(kante.e[0].dX, 85);
  EXPECT_NEAR(kante.e[1].dX, 85, 1e-9);
  EXPECT_EQ(kante.e[1].dY, 385);
  EXPECT_EQ(kante.dLaenge, 385 + 335);
}

TEST(TurningCurves, UShapeLeavesOutEmptyLegs) {
  RANDKURVE k;
  UPodestLauflinie(10, 40, 200, 230, 180, 5, &k);
  EXPECT_EQ(k.lAnzahl, 5);
  double x, y, d;
  Ende(k, &x, &y, &d);
  EXPECT_NEAR(d, 270, 1e-9);
  EXPECT_NEAR(y, 185 + 40 - 40 - 165, 1e-9);
  RANDKURVE ohne;
  // Each outer leg is 15 - 15 = 0 and the middle one 30 - 2 * 15 = 0. Only the two quarter turns
  // of radius 40 remain, together 40 pi.
  UPodestLauflinie(10, 40, 15, 30, 15, 5, &ohne);
  EXPECT_EQ(ohne.lAnzahl, 2);
  EXPECT_NEAR(ohne.dLaenge, 40 * kPi, 1e-9);
  RANDKURVE kante;
  UPodestKanten(10, 0, 200, 230, 180, 5, &kante);
  ASSERT_EQ(kante.lAnzahl, 3);
  EXPECT_EQ(kante.e[1].dLaenge, 200);
  EXPECT_EQ(kante.e[2].dRichtung, 270);
}

TEST(TurningCurves, LegsAndGoingOfWholeGoings) {
  TREPPE t{};
  t.lTreppenart = 4;
  TreppeSlotSetzen(&t, 264, 90);   // run width
  TreppeSlotSetzen(&t, 296, 10);   // inner offset
  TreppeSlotSetzen(&t, 208, 300);
  TreppeSlotSetzen(&t, 216, 250);
  TreppeSlotSetzen(&t, 272, 16);
  TreppeSlotSetzen(&t, 280, 26);
  // Solves the second leg for 16 rises, thus 15 goings of 26, or 390. The first leg gives 300 -
  // 100 = 200 and the arc of radius 55 about 86.4, which leaves about 103.6 plus the offset of
  // 100.
  const double zweites = LPodestLaufLaenge1(&t);
  TreppeSlotSetzen(&t, 216, zweites);
  RANDKURVE k;
  LPodestLauflinie(90, 55, 300, zweites, 10, &k);
  EXPECT_NEAR(k.dLaenge, 15 * 26, 1e-9);
  EXPECT_NEAR(LPodestLaufGang(&t), 26, 1e-9);
  EXPECT_NEAR(TreppeSlot(&t, 192), 15 * 26, 1e-9);
  TreppeSlotSetzen(&t, 208, LPodestLaufLaenge2(&t));
  EXPECT_NEAR(LPodestLaufGang(&t), 26, 1e-9);
  // One rise leaves no going to divide the length by, so a fixed 29 is returned.
  TreppeSlotSetzen(&t, 272, 1);
  EXPECT_EQ(LPodestLaufGang(&t), 29);

  TREPPE u{};
  u.lTreppenart = 5;
  TreppeSlotSetzen(&u, 408, 90);
  TreppeSlotSetzen(&u, 304, 10);
  TreppeSlotSetzen(&u, 208, 250);
  TreppeSlotSetzen(&u, 216, 226);
  TreppeSlotSetzen(&u, 224, 250);
  // Rises and going sit in slots 280 and 288 here, against 272 and 280 for the L stair: the slot
  // numbers depend on lTreppenart.
  TreppeSlotSetzen(&u, 280, 17);
  TreppeSlotSetzen(&u, 288, 27);
  TreppeSlotSetzen(&u, 224, UPodestLaufLaenge1(&u));
  EXPECT_NEAR(UPodestLaufGang(&u), 27, 1e-9);
  TreppeSlotSetzen(&u, 208, UPodestLaufLaenge2(&u));
  EXPECT_NEAR(UPodestLaufGang(&u), 27, 1e-9);
}

class StairwellTest : public FitoutTest {};

TEST_F(StairwellTest, UWinderStairwellAtLeastTen) {
  static int warnings = 0;
  warnings = 0;
  Treppen32SetWarnungsSenke([](const char*, const char*, int32_t) -> int32_t {
    ++warnings;
    return 1;
  });
  TREPPE t{};
  t.lTreppenart = 5;
  t.dLaufbreite = t.dGesamtbreite = 100;
  TreppeSlotSetzen(&t, 216, 205);  // less than 2 x 100 + 10
  UWendelAugePruefen(0, &t);
  EXPECT_EQ(TreppeSlot(&t, 328), 10);
  EXPECT_EQ(TreppeSlot(&t, 216), 210);
  EXPECT_EQ(warnings, 1);
  TreppeSlotSetzen(&t, 216, 260);
  UWendelAugePruefen(0, &t);
  EXPECT_EQ(TreppeSlot(&t, 328), 60);
  // With adjusting, the flights narrow first.
  TreppeSlotSetzen(&t, 216, 205);
  // The total stays at 205, so a well of 10 leaves at most 97.5 for each flight.
  UWendelAugePruefen(1, &t);
  EXPECT_GE(TreppeSlot(&t, 328), 10 - 1e-6);
  EXPECT_EQ(TreppeSlot(&t, 216), 205);
  EXPECT_LT(t.dLaufbreite, 100);
  Treppen32SetWarnungsSenke(nullptr);
}
