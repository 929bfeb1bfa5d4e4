// The older library's DachOcx roof object: refusals with their texts, the
// purlin head type and the fascia slope in radians in the detail block, and
// the collar beam height it does not offer.
#include <cmath>
#include <cstring>
#include <string>

#include "dach_modell.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

class OlderDachOcxTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  DACH_Struktur* Roof() {
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
    return roof_;
  }
  static std::string Error(DachOcxKontext* k) {
    char t[256] = {};
    DachOcxError(k, t, sizeof t);
    return t;
  }
  DACH_Struktur* roof_ = nullptr;
};

TEST_F(OlderDachOcxTest, RefusalsAndTheirTexts) {
  // No roof: the general defaults, no outline; closing it has nothing to write.
  DachOcxKontext* k = DachOcxOeffnen(nullptr);
  ASSERT_NE(k, nullptr);
  DachDatenAllg a{};
  EXPECT_EQ(DachOcxHoleDatenAllg(k, &a), 1);
  DachGenerelles g{};
  ASSERT_EQ(Dach32HoleGenerelles(&g), 1);
  EXPECT_DOUBLE_EQ(a.DickeKonstruktion, g.DickeKonstruktion * 0.01);
  DACH_Struktur* neu = nullptr;
  EXPECT_EQ(DachOcxSchliessen(&k, &neu), 0);
  EXPECT_EQ(Error(nullptr), "Obrys st\xF8" "echy je\x9At\xEC nebyl zad\xE1n!");
  EXPECT_EQ(neu, nullptr);

  struct Fall {
    const char* was;
    void (*verderben)(DACH_Struktur*);
    const char* oeffnen;    // the handle's text after opening, "" for none
    const char* schliessen;  // the text of the failed close
  } faelle[] = {
      {"no side table", [](DACH_Struktur* d) { std::swap(d->Konturseiten, d->Hilfskontur); },
       "Neplatn\xFD identifik\xE1tor st\xF8" "echy!", "Neplatn\xFD identifik\xE1tor st\xF8" "echy!"},
      {"no sides", [](DACH_Struktur* d) { d->AnzahlKonturseiten = 0; }, "Chyba v konstruktoru CDachOcx!",
       "Chyba v konstruktoru CDachOcx!"},
      {"a side without kinks", [](DACH_Struktur* d) { d->Konturseiten[2].AnzahlKnicke = 0; }, "",
       "Nedefinovan\xE1 strana st\xF8" "echy!"},
  };
  for (const Fall& f : faelle) {
    DACH_Struktur* d = Roof();
    Konturseite* seiten = d->Konturseiten;
    const int32_t n = d->AnzahlKonturseiten;
    f.verderben(d);
    k = DachOcxOeffnen(d);
    ASSERT_NE(k, nullptr) << f.was;
    EXPECT_EQ(Error(k), f.oeffnen) << f.was;
    DACH_Struktur* h = d;
    EXPECT_EQ(DachOcxSchliessen(&k, &h), 0) << f.was;
    EXPECT_EQ(Error(nullptr), f.schliessen) << f.was;
    // The roof is put back whole to be freed.
    d->Konturseiten = seiten;
    d->Hilfskontur = nullptr;
    d->AnzahlKonturseiten = n;
    d->Konturseiten[2].AnzahlKnicke = 1;
    Dach32FreeHandle(&roof_);
  }
}

// A side whose new kinks lack a slope or a height refuses the write-back
// with its text; the roof keeps a section on every side and still computes.
TEST_F(OlderDachOcxTest, AFailedWriteBackLeavesEverySideWithItsSections) {
  struct Fall {
    const char* text;
    bool neigungen;  // both slopes given, the heights not
  } faelle[] = {{"Zlom s nezn\xE1m\xFDm sklonem!", false}, {"Zlom s nezn\xE1mou v\xFD\x9Akou!", true}};
  for (const Fall& f : faelle) {
    DACH_Struktur* d = Roof();
    DachOcxKontext* k = DachOcxOeffnen(d);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(DachOcxSetzeAnzahlKnicke(k, 3, 2), 1);
    if (f.neigungen) {
      ASSERT_EQ(DachOcxSetzeKnickNeigung(k, 3, 1, 30), 1);
      ASSERT_EQ(DachOcxSetzeKnickNeigung(k, 3, 2, 60), 1);
    }
    DACH_Struktur* h = d;
    EXPECT_EQ(DachOcxSchliessen(&k, &h), 0) << f.text;
    EXPECT_EQ(Error(nullptr), f.text);
    EXPECT_EQ(k, nullptr);
    ASSERT_GT(d->AnzahlKonturseiten, 0) << f.text;
    for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i) {
      EXPECT_GE(d->Konturseiten[i].AnzahlKnicke, 1) << f.text << " side " << i;
      ASSERT_NE(d->Konturseiten[i].Knicke, nullptr) << f.text << " side " << i;
      EXPECT_GT(d->Konturseiten[i].Knicke[0].Neigung, 0) << f.text << " side " << i;
    }
    d->NeuBerechnen = 1;
    EXPECT_EQ(BerechneDasDachNeu(d, 0), 1) << f.text;
    Dach32FreeHandle(&roof_);
  }
}

TEST_F(OlderDachOcxTest, DetailBlockCarriesHeadTypeAndSlopeInRadians) {
  DACH_Struktur* d = Roof();
  d->Generelles.GesimsNeigungStirn = 45;
  d->Generelles.Pfettenkopftyp = 2;
  d->Generelles.HoeheOKKehlbalken = 250;
  DachOcxKontext* k = DachOcxOeffnen(d);
  ASSERT_NE(k, nullptr);
  DachDatenDetails det{};
  ASSERT_EQ(DachOcxHoleDatenDetails(k, &det), 1);
  EXPECT_NEAR(det.GesimsNeigungStirn, 0.7853981633974483, 1e-12);
  EXPECT_EQ(det.Reserviert, 2);
  DachDatenHlzKonst hk{};
  ASSERT_EQ(DachOcxHoleDatenHlzKonst(k, &hk), 1);
  EXPECT_EQ(hk.HoeheOKKehlbalken, 0.0);
  // Changed and written back: slope in degrees, head type as it is, the
  // collar beam height untouched.
  det.GesimsNeigungStirn = 0.5235987755982988;
  det.Reserviert = 1;
  hk.HoeheOKKehlbalken = 3.0;
  ASSERT_EQ(DachOcxSetzeDatenDetails(k, &det), 1);
  ASSERT_EQ(DachOcxSetzeDatenHlzKonst(k, &hk), 1);
  DACH_Struktur* h = d;
  ASSERT_EQ(DachOcxSchliessen(&k, &h), 1) << Error(nullptr);
  EXPECT_EQ(h, d);
  EXPECT_NEAR(d->Generelles.GesimsNeigungStirn, 30, 1e-9);
  EXPECT_EQ(d->Generelles.Pfettenkopftyp, 1);
  EXPECT_DOUBLE_EQ(d->Generelles.HoeheOKKehlbalken, 250);
}

}  // namespace
