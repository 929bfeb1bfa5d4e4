// The older library's side heights and its face dump file.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "contour.h"
#include "dach_modell.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

class RoofInterfaceTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    unsetenv("XDG_STATE_HOME");
    OlderIniTest::TearDown();
  }
  DACH_Struktur* Roof(int32_t form) {
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
    roof_->Dachform = form;
    EXPECT_EQ(DachFormEinrichten(roof_), 1);
    return roof_;
  }
  DACH_Struktur* roof_ = nullptr;
};

TEST_F(RoofInterfaceTest, KneeWallHeightIsTheEavesHeightsInverse) {
  DACH_Struktur* d = Roof(FORM_SATTEL);
  EXPECT_NEAR(dDach32GetKniestockhoehe(d, 0), 80, 1e-9);  // the built-in knee wall
  for (double k : {0.0, 35.5, 250.0}) {
    d->Konturseiten[2].Knicke[0].Hoehe = dDach32GetTraufhoehe(d, 2, k);
    EXPECT_NEAR(dDach32GetKniestockhoehe(d, 2), k, 1e-9) << k;
  }
  // A gable end (slope 90) and sides that are not there give 0.
  for (int32_t side : {1, -1, 4}) EXPECT_EQ(dDach32GetKniestockhoehe(d, side), 0) << side;
  EXPECT_EQ(dDach32GetKniestockhoehe(nullptr, 0), 0);
}

TEST_F(RoofInterfaceTest, SecondKinkOnTheUnderside) {
  DACH_Struktur* d = Roof(FORM_MANSARD);
  const Konturseite& s = d->Konturseiten[0];
  // The underside lines lie dk / cos(slope) below the roof lines.
  const double a = s.Knicke[0].Neigung * M_PI / 180, b = s.Knicke[1].Neigung * M_PI / 180;
  const double dk = d->Generelles.DickeKonstruktion, h1 = s.Knicke[0].Hoehe, h2 = s.Knicke[1].Hoehe;
  const double x2 = (h2 - h1) / std::tan(a);
  const double c1 = h1 - dk / std::cos(a), c2 = h2 - dk / std::cos(b) - x2 * std::tan(b);
  const double x = (c2 - c1) / (std::tan(a) - std::tan(b));
  EXPECT_NEAR(dDach32GetUnterdachHoeheKnick2(0, d), c1 + x * std::tan(a), 1e-6);
  // Equal slopes do not cross: the kink's own height.
  d->Konturseiten[2].Knicke[1].Neigung = d->Konturseiten[2].Knicke[0].Neigung;
  EXPECT_DOUBLE_EQ(dDach32GetUnterdachHoeheKnick2(2, d), d->Konturseiten[2].Knicke[1].Hoehe);
  // One kink, or a side past the table: 0.
  for (int32_t side : {1, 4, 1000}) EXPECT_EQ(dDach32GetUnterdachHoeheKnick2(side, d), 0) << side;
}

TEST_F(RoofInterfaceTest, FaceDumpFile) {
  DACH_Struktur* d = Roof(FORM_SATTEL);
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  ASSERT_EQ(DachFlaechenInDateiSchreiben(d), 1);
  std::ifstream in(dir_ / "state/archdesk/log/DachFlae.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::vector<std::string> zeilen;
  for (std::string z; std::getline(in, z);) zeilen.push_back(z);
  const std::string sterne(83, '*');
  ASSERT_GE(zeilen.size(), 5u);
  EXPECT_EQ(zeilen[0], sterne);
  EXPECT_EQ(zeilen[1], "******* Dachflaechen obere Dachhaut " + std::string(47, '*'));
  EXPECT_EQ(zeilen[2], sterne);
  EXPECT_EQ(zeilen[3], "");
  EXPECT_EQ(zeilen[4], "");
  // Each record names its output kind: 0 for a covering face.
  EXPECT_EQ(zeilen[5], "+++++ Dachflaeche Nr.:   0 +++ Typ:   0 ++++++++++++++++++++++++++++++++++");
  // The gable roof: two faces of four corners in the covering and in each
  // of the lining's two variants; its front face rises from the eaves
  // along x.
  int faces = 0, punkte = 0;
  for (const std::string& z : zeilen) {
    faces += z.rfind("+++++ Dachflaeche", 0) == 0;
    punkte += z.rfind("Punkt: ", 0) == 0;
  }
  EXPECT_EQ(faces, 3 * d->Eindeckung->AnzahlFlaechen);
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(punkte, 24);
  EXPECT_EQ(zeilen[6], "Traufrich. (DirX):   1.000   0.000 ");
  EXPECT_EQ(zeilen[7].rfind("Neig.(DirY):   0.000   0.707   0.707 ", 0), 0u) << zeilen[7];
  // The openings' section follows, empty.
  EXPECT_NE(std::find(zeilen.begin(), zeilen.end(),
                      "******* Dachoeffnungen obere Dachhaut " + std::string(46, '*')),
            zeilen.end());

  // A folder that cannot be made: 0 and the message.
  std::ofstream(dir_ / "datei") << "x";
  setenv("XDG_STATE_HOME", (dir_ / "datei").c_str(), 1);
  messages_.clear();
  EXPECT_EQ(DachFlaechenInDateiSchreiben(d), 0);
  EXPECT_EQ(messages_, std::vector<std::string>{"Soubor *** DachFlae.txt *** nelze vytvo\xF8it!"});
}

TEST_F(RoofInterfaceTest, KeptEntriesDoNothing) {
  EXPECT_EQ(DachOcxTestTonnenDach(nullptr), 1);
  EXPECT_EQ(ExtLoescheDachUnterbauPolygone(nullptr), 1);
  EXPECT_EQ(ExtLoescheDachflaechenPolygone(nullptr), 1);
}

TEST_F(RoofInterfaceTest, FaceTableAndEavesOutline) {
  // A triangle without overhangs: its eaves corners are its plan corners.
  const float xy[6] = {0, 0, 8, 0, 3, 5};
  ASSERT_EQ(Dach32CreateHandle(3, xy, &roof_), 1);
  for (int32_t i = 0; i < 3; ++i) roof_->Konturseiten[i].Ueberstand = 0;
  int32_t err = 1;
  KonturVorbereiten(1, roof_, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(roof_->AnzahlHilfskontur, 3);
  // The plan corners are the working contour's (the drawn ones regularised;
  // the drawn contour itself stays as drawn, within the length step of them).
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(roof_->Hilfskontur[i].X2, roof_->Hilfskontur[i].X, 1e-9) << i;
    EXPECT_NEAR(roof_->Hilfskontur[i].Y2, roof_->Hilfskontur[i].Y, 1e-9) << i;
    EXPECT_NEAR(roof_->Hilfskontur[i].X, roof_->Konturseiten[i].X, 0.2) << i;
    EXPECT_NEAR(roof_->Hilfskontur[i].Y, roof_->Konturseiten[i].Y, 0.2) << i;
  }
  // The face table: the count addresses the next free entry, one more is refused.
  ASSERT_EQ(BerechneDasDachNeu(roof_, 0), 1);
  const int32_t n = roof_->Eindeckung->AnzahlFlaechen;
  err = 1;
  EXPECT_NE(pDachFlaechenZeiger(n, roof_, &err), nullptr);
  EXPECT_EQ(err, 0);
  messages_.clear();
  EXPECT_EQ(pDachFlaechenZeiger(n + 1, roof_, &err), nullptr);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(messages_, std::vector<std::string>{"Chyba indexu v pDachFlaechenZeiger (index pole je p\xF8\xEDli\x9A velk\xFD)"});
  EXPECT_EQ(pDachFlaechenZeiger(-1, roof_, &err), nullptr);
  EXPECT_EQ(messages_.back(), "Chyba indexu v pDachFlaechenZeiger (index pole je p\xF8\xEDli\x9A mal\xFD)");
}

}  // namespace
