// Where the older library's dormers differ: freeing checks the kind, the
// check's texts come from the dialog library's table, the terrace fills
// empty side overhangs, the parent face search allows a wider direction.
#include <cmath>
#include <cstring>
#include <string>

#include "dach_modell.h"
#include "gaube.h"
#include "gaube_schnittstelle.h"
#include "ini_fixture.h"
#include "roof_geo.h"
#include "roofgen.h"
#include "platform/text/codepage.h"

namespace {

// Exercises dormer handles on a computed 14 x 10 m roof. SetUp builds the roof, Dormer places one
// record on its front face, and each test then changes fields of that record directly before
// calling the function under test. TearDown releases the dormer before the roof it was created on.
class OlderDormerTest : public OlderIniTest {
 protected:
  void SetUp() override {
    OlderIniTest::SetUp();
    const float xy[8] = {0, 0, 14, 0, 14, 10, 0, 10};
    ASSERT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
    ASSERT_EQ(BerechneDasDachNeu(roof_, 0), 1);
  }
  void TearDown() override {
    if (g_) {
      // GaubenFreeHandle refuses a record with an invalid kind and keeps it. A test that stops
      // early may leave 9 or -1 here, so the kind is reset first.
      g_->lTyp = 0;
      GaubenFreeHandle(g_);
    }
    Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  // The covering face whose plan direction is 0 (the front).
  int32_t Front() {
    for (int32_t i = 0; i < roof_->Eindeckung->AnzahlFlaechen; ++i) {
      // No direction equals 500, so a face for which the call sets nothing cannot pass as the
      // front.
      double r = 500;
      int32_t err = 0;
      DachFlaecheRichtung(i, roof_, &r, &err);
      if (!err && roof_->Eindeckung->Flaechen[i].Typ == EINDECKUNG && std::fabs(r) < 1e-6) return i;
    }
    return -1;
  }
  // A dormer of kind index typ, 3.2 m wide, on the front face.
  GAUBE* Dormer(int32_t typ) {
    tGaubenSetup s{};
    s.lTyp = typ;
    s.lFlaeche = Front();
    // The terrace takes a third point, 2 m behind the first (0.5 to 2.5). The other kinds use two
    // points, although all six floats are copied.
    s.lAnzahlPunkte = typ == 7 ? 3 : 2;
    const float p[6] = {5.0f, 0.5f, 8.2f, 0.5f, 5.0f, 2.5f};
    std::memcpy(s.fPunkte, p, sizeof p);
    s.pDach = roof_;
    EXPECT_EQ(GaubenCreateHandle(&s, &g_), 1);
    return g_;
  }
  DACH_Struktur* roof_ = nullptr;
  GAUBE* g_ = nullptr;
};

TEST_F(OlderDormerTest, FreeingARecordOfNoKindKeepsIt) {
  GAUBE* g = Dormer(0);
  for (int32_t typ : {9, -1}) {
    g->lTyp = typ;
    messages_.clear();
    EXPECT_EQ(GaubenFreeHandle(g), 0) << typ;
    EXPECT_EQ(messages_, std::vector<std::string>{"Neplatn\xFD identifik\xE1tor vik\xFD\xF8" "e"});
    EXPECT_EQ(bGaubenHandleGueltig(g), 1);  // still allocated
  }
  g->lTyp = 8;
  EXPECT_EQ(GaubenFreeHandle(g), 1);
  // The record is gone, and TearDown would otherwise free it a second time.
  g_ = nullptr;
}

TEST_F(OlderDormerTest, CheckTextsFromTheDialogLibrarysTable) {
  GAUBE* g = Dormer(0);
  char titel[512], text[512];
  struct Fall {
    int32_t fenster;
    double breite;
    int32_t id;
  } faelle[] = {{4, 80, 61865}, {1, 400, 61864}};
  for (const Fall& f : faelle) {
    g->lAnzahlFenster = f.fenster;
    g->dFensterBreite = f.breite;
    EXPECT_EQ(bGaubenFehler(g, 61723, titel, text), 1);
    EXPECT_EQ(g->lFehler, 4);
    EXPECT_STREQ(text, LoadStringID(f.id));
    EXPECT_STREQ(titel, LoadStringID(61723));
  }
  EXPECT_EQ(plat::AnsiToUtf8(LoadStringID(61865)), "Okna se svou šířkou do vikýře nevejdou!");
  // The table's trailing blank stays.
  EXPECT_EQ(plat::AnsiToUtf8(LoadStringID(61864)), "Okno se svou šířkou do vikýře nevejde! ");
}

TEST_F(OlderDormerTest, TerraceWithoutSideOverhangsGetsASmallOne) {
  GAUBE* g = Dormer(7);
  g->dUeberstandLinks = g->dUeberstandRechts = 0;
  char titel[512], text[512];
  // The check itself changes the record: it replaces the zero overhangs, so its result does not
  // matter here.
  bGaubenFehler(g, 0, titel, text);
  EXPECT_DOUBLE_EQ(g->dUeberstandLinks, 0.05);
  EXPECT_DOUBLE_EQ(g->dUeberstandRechts, 0.05);
  // A given overhang stays.
  g->dUeberstandLinks = 12;
  bGaubenFehler(g, 0, titel, text);
  EXPECT_DOUBLE_EQ(g->dUeberstandLinks, 12);
}

TEST_F(OlderDormerTest, ParentFaceAllowsAWiderDirection) {
  GAUBE* g = Dormer(0);
  const int32_t front = Front();
  struct Fall {
    double richtung;
    bool gefunden;
  } faelle[] = {{0.0, true}, {0.03, true}, {-0.059, true}, {0.061, false}, {359.97, true}};
  for (const Fall& f : faelle) {
    g->dDachRichtung = f.richtung;
    EXPECT_EQ(lGaubeVaterflaecheSuchen(g, roof_), f.gefunden ? front : -1) << f.richtung;
  }
}

}  // namespace
