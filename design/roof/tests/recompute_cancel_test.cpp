// The recomputation under the host's cancel window: announced once, ended
// once, and a run cancelled at any stage leaves the roof as it was.
#include <cstring>
#include <string>
#include <vector>

#include "dormer_fixture.h"
#include "libs/designcore/include/designcore.h"

namespace {

struct Fenster {
  static inline int angezeigt = 0, beendet = 0, fragen = 0, abbrechenBei = 0, zeigenErgebnis = 1;
  static inline std::string text;
  static int32_t Zeigen(const char* t) {
    ++angezeigt;
    text = t ? t : "";
    return zeigenErgebnis;
  }
  static int32_t Beenden() { return ++beendet; }
  static int32_t Abgebrochen() { return ++fragen == abbrechenBei ? 1 : 0; }
  static void Neu(int bei, int ergebnis = 1) {
    angezeigt = beendet = fragen = 0;
    abbrechenBei = bei;
    zeigenErgebnis = ergebnis;
    text.clear();
  }
};

class RecomputeCancelTest : public testing::Test {
 protected:
  void SetUp() override {
    static void* tabelle[3] = {reinterpret_cast<void*>(&Fenster::Zeigen),
                               reinterpret_cast<void*>(&Fenster::Beenden),
                               reinterpret_cast<void*>(&Fenster::Abgebrochen)};
    Dach32SetzeAbbruchCallBacks(tabelle);
  }
  void TearDown() override { Dach32SetzeAbbruchCallBacks(nullptr); }
};

// Marks the roof out of date with steeper sides.
void Aendern(DACH_Struktur* d) {
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i) d->Konturseiten[i].Knicke[0].Neigung = 50;
  d->NeuBerechnen = 1;
}

TEST_F(RecomputeCancelTest, CancelledAtAnyStageLeavesTheRoofAsItWas) {
  // Queries: after the faces, after the dormers, after the edges, at the end.
  for (int bei = 1; bei <= 4; ++bei) {
    DachMitGaube r(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.g().lFehler, 0);
    ASSERT_FALSE(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).empty());  // the dormer is built in
    Aendern(r.d());
    const std::vector<double> vorher = RechenStand(r.d());
    DachGeometrie* tabelle = r.d()->Eindeckung;
    Fenster::Neu(bei);
    EXPECT_EQ(BerechneDasDachNeu(r.d(), 1), 0) << bei;
    EXPECT_EQ(Fenster::fragen, bei);
    EXPECT_EQ(Fenster::angezeigt, 1);
    EXPECT_EQ(Fenster::beendet, 1);
    EXPECT_EQ(Fenster::text, LoadStringID(61833));
    EXPECT_EQ(r.d()->Eindeckung, tabelle) << bei;
    EXPECT_EQ(RechenStand(r.d()), vorher) << "cancelled at query " << bei;
    // Not cancelled: the new slopes are computed.
    Fenster::Neu(0);
    ASSERT_EQ(BerechneDasDachNeu(r.d(), 1), 1) << bei;
    EXPECT_EQ(Fenster::beendet, 1);
    EXPECT_NE(RechenStand(r.d()), vorher);
    for (int32_t i = 0; i < r.d()->Eindeckung->AnzahlFlaechen; ++i)
      if (r.d()->Eindeckung->Flaechen[i].Typ == EINDECKUNG)
        EXPECT_NEAR(r.d()->Eindeckung->Flaechen[i].Neigung, 50, 1e-6) << i;
  }
}

TEST_F(RecomputeCancelTest, WithoutAWindowNothingIsAsked) {
  Walmdach r;
  Aendern(r.d());
  // No progress wanted: the window is neither announced nor asked.
  Fenster::Neu(1);
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
  EXPECT_EQ(Fenster::angezeigt + Fenster::fragen + Fenster::beendet, 0);
  // The host refuses the window: the run goes on without asking.
  Aendern(r.d());
  Fenster::Neu(1, 0);
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 1), 1);
  EXPECT_EQ(Fenster::angezeigt, 1);
  EXPECT_EQ(Fenster::fragen + Fenster::beendet, 0);
  // Up to date: nothing is announced.
  Fenster::Neu(1);
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 1), 1);
  EXPECT_EQ(Fenster::angezeigt, 0);
}

}  // namespace
