// The ramp: its defaults, the sloped body and covering plates, and the side
// walls in place of railings.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

class RampTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
    TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    Leeren();
    TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  void Leeren() { TreppenElementeFreigeben(&n_, &elems_, &k_, &koor_); }
  // Builds the ramp and counts its parts by code.
  std::map<int32_t, int32_t> Bauen(TREPPE* t) {
    Leeren();
    error_ = 0;
    Rampe3D(t, &n_, &elems_, &k_, &koor_, &error_);
    std::map<int32_t, int32_t> m;
    for (int32_t i = 0; i < n_; ++i) ++m[elems_[i].lTyp];
    return m;
  }
  // The world points of element i's edges.
  std::vector<std::array<double, 3>> Punkte(int32_t i) const {
    std::vector<std::array<double, 3>> v;
    const tPolyElement& e = elems_[i];
    for (int32_t k = 0; k < e.lAnzahlPunkte; ++k)
      for (const double* q : {koor_[e.lErsterPunkt + k].tPunkt1, koor_[e.lErsterPunkt + k].tPunkt2}) {
        std::array<double, 3> w;
        GeoPunktTransformieren(q, &e.tTrans, w.data());
        v.push_back(w);
      }
    return v;
  }
  int32_t n_ = 0, k_ = 0, error_ = 0;
  tPolyElement* elems_ = nullptr;
  tPolyKoor* koor_ = nullptr;
};

}  // namespace

TEST_F(RampTest, NewRampHasPlatesAndNoWalls) {
  TREPPE* t = nullptr;
  ASSERT_EQ(Treppen32CreateHandle(13, &t, 0, 0, 0), 1);
  EXPECT_EQ(t->lTreppenart, 8);
  EXPECT_EQ(t->GelaenderLinks.lArt, 0);
  EXPECT_EQ(TreppeSlot(t, 304), 280);  // the area's height
  EXPECT_EQ(TreppeSlot(t, 224), 300);  // and length
  auto m = Bauen(t);
  EXPECT_EQ(error_, 0);
  EXPECT_EQ(m[123], 1);
  EXPECT_EQ(m[124], 1);
  EXPECT_EQ(m[125] + m[126], 0);
  // The covering's top runs from the start level up the ramp's height.
  double lo = 1e30, hi = -1e30, xmax = -1e30;
  for (const auto& p : Punkte(1)) {
    lo = std::min(lo, p[2]);
    hi = std::max(hi, p[2]);
    xmax = std::max(xmax, p[0]);
  }
  EXPECT_NEAR(hi, 280, 1e-6);
  EXPECT_NEAR(xmax, 300, 1e-6);
  EXPECT_LT(lo, 0);
  Treppen32FreeHandle(t);
}

TEST_F(RampTest, ThinBodyAndWalls) {
  TREPPE t{};
  t.lTreppenart = 8;
  RampeVorgaben(&t);
  TreppeSlotSetzen(&t, 208, 0.05);
  auto m = Bauen(&t);
  EXPECT_EQ(m[123], 0);
  EXPECT_EQ(m[124], 1);
  // Walls on both sides: a triangle where the wall is lower than the ramp,
  // four corners and a level top where it is higher.
  t.GelaenderLinks.lArt = t.GelaenderRechts.lArt = 2;
  TreppeSlotSetzen(&t, 256, 100);  // left wall lower than the 260 high ramp
  TreppeSlotSetzen(&t, 288, 320);
  m = Bauen(&t);
  ASSERT_EQ(error_, 0);
  ASSERT_EQ(m[125], 1);
  ASSERT_EQ(m[126], 1);
  for (int32_t i = 0; i < n_; ++i) {
    const int32_t code = elems_[i].lTyp;
    if (code == 125 || code == 126) {
      EXPECT_EQ(elems_[i].lAnzahlPunkte, code == 125 ? 3 : 4);
    }
  }
  // Zero length: nothing, and no failure.
  TreppeSlotSetzen(&t, 224, 0.001);
  m = Bauen(&t);
  EXPECT_EQ(n_, 0);
  EXPECT_EQ(error_, 0);
}

TEST(RampWalls, ShapeByHeight) {
  struct Case {
    int32_t shape;
    double h;
    int32_t corners;
  } cases[] = {{0, 260.01, 3}, {0, 260.03, 4}, {1, 100, 4}, {0, 100, 3}};
  for (const Case& c : cases) {
    int32_t n = 0, k = 0, error = 0;
    tPolyElement* elems = nullptr;
    tPolyKoor* koor = nullptr;
    tPolyElement* e = RampenWandAnlegen(125, c.shape, 500, 260, c.h, 24, 0, &n, &elems, &k,
                                        &koor, &error);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->lAnzahlPunkte, c.corners) << c.h;
    EXPECT_EQ(e->lForm, 3);
    TreppenElementeFreigeben(&n, &elems, &k, &koor);
  }
}
