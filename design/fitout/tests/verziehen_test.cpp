// The winder distribution round a turn: inner stations and goings, fixed
// flags across turns, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitout_fixture.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

class WinderTest : public FitoutTest {
 protected:
  // n treads of going d on both curves, none fixed.
  void Anfang(int32_t n, double d) {
    walk_.dAuftritt = d;
    sW_.assign(n + 2, AUFTRITT{});
    for (int32_t i = 0; i < n; ++i) {
      sW_[i].dStation = i * d;
      sW_[i].dAuftritt = d;
    }
    sI_ = sW_;
    n_ = n;
  }
  int32_t Verziehen(int32_t k, int32_t c, int32_t lo, int32_t hi, double wmin) {
    int32_t error = 0;
    StufenVerziehen(n_, k, c, lo, hi, wmin, walk_, inner_, sW_.data(), sI_.data(), &error);
    return error;
  }
  RANDKURVE walk_, inner_;
  std::vector<AUFTRITT> sW_, sI_;
  int32_t n_ = 0;
};

}  // namespace

TEST_F(WinderTest, ParallelEdgeKeepsEqualGoings) {
  GeradeKanteAnlegen(100, 50, 420, 0, 0, &walk_);
  GeradeKanteAnlegen(100, 0, 420, 0, 0, &inner_);
  Anfang(15, 28);
  ASSERT_EQ(Verziehen(3, 7, 0, 14, 0), 0);
  for (int32_t i = 0; i < 15; ++i) {
    EXPECT_NEAR(sI_[i].dStation, i * 28, 1e-6) << i;
    EXPECT_NEAR(sI_[i].dAuftritt, 28, 1e-6) << i;
  }
  // Treads up to the end of the turn are placed, those behind it not.
  EXPECT_EQ(sI_[10].lFest, 1);
  EXPECT_EQ(sI_[11].lFest, 0);
}

TEST_F(WinderTest, QuarterTurnNarrowsTowardsTheMiddle) {
  // An L walking line 45 from the inner corner and the inner edge round it.
  LPodestLauflinie(90, 55, 300, 250, 10, &walk_);
  LPodestKanten(90, 10, 300, 250, 10, &inner_);
  const int32_t n = 16;
  Anfang(n, walk_.dLaenge / n);
  const std::vector<AUFTRITT> walking = sW_;
  const double mitte = dElementMitte(1, walk_);
  const int32_t c = static_cast<int32_t>(mitte / walk_.dAuftritt);
  ASSERT_EQ(Verziehen(3, c, 0, n - 1, 0), 0);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_EQ(sW_[i].dStation, walking[i].dStation) << i;  // the walking line stays
    EXPECT_GT(sI_[i].dAuftritt, 0) << i;
    if (i > 0) {
      EXPECT_NEAR(sI_[i].dStation, sI_[i - 1].dStation + sI_[i - 1].dAuftritt, 1e-6);
    }
  }
  // Narrower towards the centre tread, wider again behind it.
  for (int32_t i = c - 3; i < c; ++i) EXPECT_GT(sI_[i].dAuftritt, sI_[i + 1].dAuftritt) << i;
  for (int32_t i = c + 1; i < c + 3; ++i)
    EXPECT_LT(sI_[i].dAuftritt, sI_[i + 1].dAuftritt + 1e-9) << i;
  EXPECT_LT(sI_[c].dAuftritt, walk_.dAuftritt);
  // A second turn that finds every tread placed has nothing to move.
  for (auto& t : sI_) t.lFest = 1;
  EXPECT_EQ(Verziehen(3, c, 0, n - 1, 0), 1);
  EXPECT_TRUE(Shown("Vyrovn\xE1n\xED stup\xF2\xF9 nen\xED mo\x9En\xE9"));
}

TEST_F(WinderTest, SmallestInnerGoingWithOneTreadBehind) {
  LPodestLauflinie(90, 55, 300, 250, 10, &walk_);
  LPodestKanten(90, 10, 300, 250, 10, &inner_);
  // The middle of the turn in the last 5 % of the centre tread (g < 0.075).
  const double mitte = dElementMitte(1, walk_);
  const int32_t c = 8;
  Anfang(16, mitte / (c + 0.95));
  ASSERT_EQ(Verziehen(3, c, 0, c + 1, 12), 0);
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_TRUE(std::isfinite(sI_[i].dStation)) << i;
    EXPECT_TRUE(std::isfinite(sI_[i].dAuftritt)) << i;
  }
  double t = 0, p[2], q[2];
  int32_t e = -1;
  KurvenLot((c + 0.95) * walk_.dAuftritt, 0, 5, walk_, p, q, &e);
  ASSERT_GE(e, 0);
  int32_t hit = -1;
  double x, y;
  KurveGeradeSchneiden(inner_, p, q, &hit, &t, &x, &y);
  EXPECT_NEAR(sI_[c + 1].dStation, t, 1e-6);  // the tread after the centre starts at t_mid
}

TEST_F(WinderTest, ArgumentsChecked) {
  GeradeKanteAnlegen(100, 50, 420, 0, 0, &walk_);
  GeradeKanteAnlegen(100, 0, 420, 0, 0, &inner_);
  Anfang(15, 28);
  struct Case {
    int32_t n, c, lo, hi;
  } cases[] = {{0, 0, 0, 0}, {15, 15, 0, 14}, {15, 5, 6, 14}, {15, 5, 0, 4}, {15, 5, -1, 14}};
  for (const Case& c : cases) {
    n_ = c.n;
    EXPECT_EQ(Verziehen(2, c.c, c.lo, c.hi, 0), 1) << c.c << " " << c.lo;
  }
  EXPECT_TRUE(Shown("Chyba"));
}
