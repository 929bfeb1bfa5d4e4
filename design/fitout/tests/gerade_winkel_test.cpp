// The plan of a straight flight with angled ends: straight edge curves and
// the treads distributed with winders at the angled ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

// Plans a straight flight through GeradeWendelPlanen and checks how its treads share the walking
// line and the two edges. The fixture makes a fresh stair of type 0 for each test and resets the
// global stair state before and after. Planen fills the curves and tread arrays that
// ExpectTreadsInOrder then reads, so a test must plan successfully before calling it. EdgeCurves
// needs no stair and checks the edge geometry alone.
class AngledFlightTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
    ASSERT_EQ(Treppen32CreateHandle(0, &t_, 0, 0, 0), 1);
  }
  void TearDown() override {
    Treppen32FreeHandle(t_);
    TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  // Plans with the given end angles; the arrays hold m entries.
  int32_t Planen(double a1, double a2) {
    TreppeSlotSetzen(t_, 352, a1);
    TreppeSlotSetzen(t_, 360, a2);
    MittellinieAusLauflaenge(t_);
    // Slot 248 counts risers, and a flight has one tread fewer: 3 risers give m_ = 2.
    m_ = static_cast<int32_t>(TreppeSlot(t_, 248)) - 1;
    // At least one entry is kept, so data() points at real storage even when there are no treads.
    sW_.assign(m_ > 0 ? m_ : 1, AUFTRITT{});
    sA_ = sB_ = sW_;
    int32_t error = 0;
    GeradeWendelPlanen(t_, &walk_, &a_, &b_, nullptr, nullptr, sW_.data(), sA_.data(),
                       sB_.data(), &error);
    return error;
  }
  // The step rule's plan properties: equal goings on the walking line, the
  // edge stations one after another with positive goings filling the edge.
  void ExpectTreadsInOrder() {
    const double d = walk_.dLaenge / m_;
    double sumA = 0, sumB = 0;
    for (int32_t i = 0; i < m_; ++i) {
      EXPECT_NEAR(sW_[i].dAuftritt, d, 1e-9) << i;
      EXPECT_GT(sA_[i].dAuftritt, 0) << i;
      EXPECT_GT(sB_[i].dAuftritt, 0) << i;
      if (i > 0) {
        EXPECT_NEAR(sA_[i].dStation, sA_[i - 1].dStation + sA_[i - 1].dAuftritt, 1e-6) << i;
        EXPECT_NEAR(sB_[i].dStation, sB_[i - 1].dStation + sB_[i - 1].dAuftritt, 1e-6) << i;
      }
      sumA += sA_[i].dAuftritt;
      sumB += sB_[i].dAuftritt;
    }
    // The first station need not be 0, so the goings fill only what remains of the edge after it.
    EXPECT_NEAR(sA_[0].dStation + sumA, a_.dLaenge, 1e-6);
    EXPECT_NEAR(sB_[0].dStation + sumB, b_.dLaenge, 1e-6);
  }
  TREPPE* t_ = nullptr;
  int32_t m_ = 0;
  RANDKURVE walk_, a_, b_;
  std::vector<AUFTRITT> sW_, sA_, sB_;
};

}  // namespace

TEST(AngledFlight, EdgeCurves) {
  RANDKURVE k;
  GeradeKanteAnlegen(100, 0, 400, 30, 0, &k);
  EXPECT_EQ(k.lAnzahl, 1);
  EXPECT_EQ(k.e[0].dX, -100);
  // The angle acts over half the width of 100: tan 30° * 50 is about 28.87, so the edge starts at
  // -28.87 and is 428.87 long.
  EXPECT_NEAR(k.e[0].dY, -std::tan(30 * kGrad) * 50, 1e-12);
  EXPECT_NEAR(k.dLaenge, 400 + std::tan(30 * kGrad) * 50, 1e-12);
  // An offset of 50 is the middle of the width, where neither angle moves the ends.
  GeradeKanteAnlegen(100, 50, 400, 30, 10, &k);
  EXPECT_EQ(k.e[0].dY, 0);
  EXPECT_EQ(k.dLaenge, 400);
}

TEST_F(AngledFlightTest, SquareEndsKeepSquareTreads) {
  ASSERT_EQ(Planen(0, 0), 0);
  const double d = walk_.dLaenge / m_;
  for (int32_t i = 0; i < m_; ++i) {
    EXPECT_NEAR(sA_[i].dAuftritt, d, 1e-6) << i;
    EXPECT_NEAR(sB_[i].dAuftritt, d, 1e-6) << i;
  }
  EXPECT_NEAR(TreppeSlot(t_, 256), d, 1e-12);
  // Risers times rise must give the whole climb.
  EXPECT_NEAR(TreppeSlot(t_, 272) * TreppeSlot(t_, 248),
              TreppeSlot(t_, 192) - TreppeSlot(t_, 216) + TreppeSlot(t_, 224), 1e-6);
  ExpectTreadsInOrder();
}

TEST_F(AngledFlightTest, OnlyTheAngledEndWinds) {
  ASSERT_EQ(Planen(0, 30), 0);
  const double d = walk_.dLaenge / m_;
  // The start end keeps square treads, the top treads fan out.
  EXPECT_NEAR(sA_[0].dAuftritt, d, 1e-6);
  EXPECT_NEAR(sB_[0].dAuftritt, d, 1e-6);
  // The top tread may come out narrower or wider, so only the size of the difference counts.
  EXPECT_GT(std::fabs(sA_[m_ - 1].dAuftritt - d), 1);
  ExpectTreadsInOrder();
  for (int32_t i = 0; i < m_; ++i) {
    // Winding may not squeeze a tread below a going of 10 on either edge.
    EXPECT_GE(sA_[i].dAuftritt, 10 - 1e-6) << i;
    EXPECT_GE(sB_[i].dAuftritt, 10 - 1e-6) << i;
  }
}

TEST_F(AngledFlightTest, BothEndsAngled) {
  ASSERT_EQ(Planen(-20, 25), 0);
  ExpectTreadsInOrder();
}

TEST_F(AngledFlightTest, TooFewTreads) {
  TreppeSlotSetzen(t_, 248, 3);  // m = 2 is enough
  ASSERT_EQ(Planen(0, 20), 0);
  EXPECT_FALSE(Shown("P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9!"));
  ExpectTreadsInOrder();
  // Two risers leave a single tread, too few to wind.
  TreppeSlotSetzen(t_, 248, 2);
  EXPECT_EQ(Planen(0, 20), 1);
  EXPECT_TRUE(Shown("P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9!"));
  // Five risers rule out the tread count as the cause, leaving the zero run length to fail even
  // with square ends.
  TreppeSlotSetzen(t_, 248, 5);
  TreppeSlotSetzen(t_, 200, 0);
  EXPECT_EQ(Planen(0, 0), 1);
  EXPECT_TRUE(Shown("Chyba: hloubka n\xE1\x9Alapu = 0"));
}
