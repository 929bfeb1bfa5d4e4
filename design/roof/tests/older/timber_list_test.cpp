// The older library's purlin solids with their heads and its timber list:
// names from the dialog library's table, lengths on a step raised, end faces
// counted per piece, and the list file in CP1250 with CR LF line ends.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "holz.h"
#include "ini_fixture.h"
#include "pfettenkopf.h"
#include "platform/text/codepage.h"
#include "roofgen.h"
#include "platform/text/numtext.h"

namespace {

class OlderTimberTest : public OlderIniTest {
 protected:
  void SetUp() override {
    OlderIniTest::SetUp();
    const float xy[8] = {0, 0, 12, 0, 12, 8, 0, 8};
    ASSERT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
  }
  void TearDown() override {
    DachOcxLoescheHolzliste(&liste_);
    Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  // A member of the kind along x, length l cm, 16 x 20 cm.
  DACH_Balken Member(int32_t art, double l) {
    int32_t err = 0, index = 0;
    const double a[3] = {0, 0, 0}, e[3] = {l, 0, 0};
    EXPECT_GT(lBalkenAnhaengen(a, e, art, -1, 0, 16, 20, roof_, &index, &err), 0);
    return DACH_Balken(&roof_->Balken[index]);
  }
  std::string File() {
    const std::string pfad = (dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.txt").string();
    EXPECT_EQ(DachOcxHolzlisteInDatei(pfad.c_str(), &liste_), 0);
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  DACH_Struktur* roof_ = nullptr;
  Holzliste liste_{0, 0, 0, nullptr, nullptr};
};

// The side profile of a purlin's solid (local x along, y up).
std::vector<std::array<double, 2>> Profile(DACH_Balken b) {
  int32_t nk = 0, ne = 0, err = 0;
  tPolyKoor* k = nullptr;
  tPolyElement* e = nullptr;
  PfettenKoerperErzeugen(b, &nk, &k, &ne, &e, &err);
  std::vector<std::array<double, 2>> p;
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ne, 1);
  for (int32_t j = 0; ne == 1 && j < e[0].lAnzahlPunkte; ++j) {
    const tPolyKoor& c = k[e[0].lErsterPunkt + j];
    EXPECT_DOUBLE_EQ(c.tPunkt1[2] - c.tPunkt2[2], double(b.fBreite()));
    p.push_back({c.tPunkt1[0], c.tPunkt1[1]});
  }
  PolyElementeFreigeben(&nk, &k, &ne, &e);
  return p;
}

TEST_F(OlderTimberTest, PurlinHeads) {
  DACH_Balken b = Member(BALKEN_FIRSTPFETTE, 500);
  using Pts = std::vector<std::array<double, 2>>;
  const double h3 = 20.0 / 3;
  struct Fall {
    int32_t anfang, ende;
    Pts profil;
  } faelle[] = {
      {0, 0, {{0, 20}, {0, 0}, {500, 0}, {500, 20}}},
      {7, -1, {{0, 20}, {0, 0}, {500, 0}, {500, 20}}},  // unknown types are square
      {1, 1, {{0, 20}, {0, h3}, {h3, 0}, {500 - h3, 0}, {500, h3}, {500, 20}}},
  };
  for (const Fall& f : faelle) {
    PfettenKoepfeSetzen(b, f.anfang, f.ende);
    const Pts p = Profile(b);
    ASSERT_EQ(p.size(), f.profil.size()) << f.anfang;
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i][0], f.profil[i][0], 1e-9) << f.anfang << " " << i;
      EXPECT_NEAR(p[i][1], f.profil[i][1], 1e-9) << f.anfang << " " << i;
    }
  }
  // The profiled head: 17 points, 0.7 h deep at the underside, mirrored at the end.
  double q[17][2];
  int32_t n = 0;
  PfettenkopfProfil(20, &n, q);
  ASSERT_EQ(n, 17);
  EXPECT_DOUBLE_EQ(q[0][0], 0);
  EXPECT_DOUBLE_EQ(q[0][1], 20);
  EXPECT_NEAR(std::hypot(q[3][0] - 8, q[3][1] - 16), 6, 1e-9);  // on the upper arc
  EXPECT_NEAR(q[8][0], 8, 1e-9);
  EXPECT_NEAR(q[8][1], 10, 1e-9);
  EXPECT_NEAR(q[16][0], 14, 1e-9);
  EXPECT_NEAR(q[16][1], 0, 1e-9);
  PfettenKoepfeSetzen(b, 2, 2);
  const Pts p = Profile(b);
  ASSERT_EQ(p.size(), 34u);
  EXPECT_NEAR(p[17][0], 500 - 14, 1e-9);
  EXPECT_NEAR(p[33][0], 500, 1e-9);
  EXPECT_NEAR(p[33][1], 20, 1e-9);
}

TEST_F(OlderTimberTest, ListRoundingAndEdgeCases) {
  // No members: an empty list, and a file of headers and zero totals.
  liste_ = {1, 0.05f, 0, nullptr, nullptr};
  ASSERT_EQ(DachOcxErzeugeHolzliste(roof_, &liste_), 1);
  EXPECT_EQ(liste_.Anzahl, 0);
  EXPECT_NE(File().find("Celkem                        0.00 m    0.000 m2   0.000 m3\r\n"), std::string::npos);

  for (double l : {302.0, 304.0, 300.0, 0.9}) Member(BALKEN_FUSSPFETTE, l);
  struct Fall {
    int32_t runden;
    float schritt;
    std::vector<std::pair<int32_t, double>> eintraege;  // count, length (m)
  } faelle[] = {
      {1, 0.05f, {{3, 3.05}}},  // 3.00 is on a step and grows by one step too
      {0, 0.05f, {{1, 3.02}, {1, 3.04}, {1, 3.00}}},
      {1, 0.0f, {{1, 3.02}, {1, 3.04}, {1, 3.00}}},  // no step: merged only when equal
  };
  for (const Fall& f : faelle) {
    DachOcxLoescheHolzliste(&liste_);
    liste_ = {f.runden, f.schritt, 0, nullptr, nullptr};
    ASSERT_EQ(DachOcxErzeugeHolzliste(roof_, &liste_), 1);
    ASSERT_EQ(size_t(liste_.Anzahl), f.eintraege.size()) << f.runden << " " << f.schritt;
    for (size_t i = 0; i < f.eintraege.size(); ++i) {
      EXPECT_EQ(liste_.Eintraege[i].Art, 8);
      EXPECT_EQ(liste_.Eintraege[i].Anzahl, f.eintraege[i].first) << i;
      EXPECT_NEAR(liste_.Eintraege[i].Laenge, f.eintraege[i].second, 1e-5) << i;
    }
  }
  // The names are the dialog library's, in CP1250.
  EXPECT_EQ(cDachOcxGetBalkenBezeichnung(7), plat::Utf8ToSingleByte(1250, "Pozednice"));
  EXPECT_EQ(cDachOcxGetBalkenBezeichnung(0), plat::Utf8ToSingleByte(1250, "Krokev/námětek"));
  // Three pieces of 3.05 m, 16 x 20 cm: four long sides over 9.15 m and the
  // two ends of each piece.
  DachOcxLoescheHolzliste(&liste_);
  liste_ = {1, 0.05f, 0, nullptr, nullptr};
  ASSERT_EQ(DachOcxErzeugeHolzliste(roof_, &liste_), 1);
  const double s = 2 * (3 * 0.16 * 0.2 + (0.16 + 0.2) * 9.15);
  char zeile[200];
  std::snprintf(zeile, sizeof zeile, "|   3.05 |   9.15 | %s |", plat::NumFixed(s, 3, 8).c_str());
  EXPECT_NE(File().find(zeile), std::string::npos) << zeile;
}

// The list of a 12 x 8 m hip roof's timber, as the dialog saves it, against
// a reviewed file (renewed with AD_UPDATE_REFERENCES=1: then read it).
TEST_F(OlderTimberTest, ListFileOfAHipRoof) {
  for (int32_t i = 0; i < roof_->AnzahlKonturseiten; ++i) roof_->Konturseiten[i].Knicke[0].Neigung = 45;
  roof_->Generelles.MitSparren = roof_->Generelles.MitGratsparren = roof_->Generelles.MitFusspfetten = 1;
  roof_->Generelles.MitFirstpfetten = roof_->Generelles.MitMittelpfetten = roof_->Generelles.MitKehlbalken = 1;
  roof_->Generelles.HoeheOKKehlbalken = 150;
  roof_->NeuBerechnen = 1;
  ASSERT_EQ(BerechneDasDachNeu(roof_, 0), 1);
  int32_t err = 0;
  HolzkonstruktionVerlegen(roof_, &err);
  ASSERT_EQ(err, 0);
  liste_ = {1, 0.05f, 0, nullptr, nullptr};
  ASSERT_EQ(DachOcxErzeugeHolzliste(roof_, &liste_), 1);
  ASSERT_GT(liste_.Anzahl, 3);
  const std::string t = File();
  const std::string pfad = std::string(AD_TEST_DATA_DIR) + "/older_timber_list.txt";
  if (std::getenv("AD_UPDATE_REFERENCES")) {
    std::ofstream(pfad, std::ios::binary) << t;
    FAIL() << "wrote " << pfad << "; read it, then run again without AD_UPDATE_REFERENCES";
  }
  std::ifstream f(pfad, std::ios::binary);
  ASSERT_TRUE(f.good()) << pfad << " missing (make it with AD_UPDATE_REFERENCES=1)";
  std::stringstream s;
  s << f.rdbuf();
  EXPECT_EQ(t, s.str());
}

// A gable roof whose ridge runs 20 cm past the gables: with visible heads the
// ridge purlin's ends over the gable edges get the roof's head type.
TEST_F(OlderTimberTest, RidgePurlinHeadsAtTheGables) {
  for (int32_t sichtbar : {1, 0}) {
    for (int32_t i = 0; i < roof_->AnzahlKonturseiten; ++i) {
      Konturseite& s = roof_->Konturseiten[i];
      s.Knicke[0].Neigung = i % 2 ? 90 : 45;
      s.Ueberstand = i % 2 ? 20 : 50;
    }
    DachGenerelles& g = roof_->Generelles;
    g.MitSparren = g.MitGratsparren = g.MitFusspfetten = g.MitMittelpfetten = g.MitKehlbalken = 0;
    g.MitFirstpfetten = 1;
    g.PfettenKoepfeSichtbar = sichtbar;
    g.Pfettenkopftyp = 2;
    roof_->NeuBerechnen = 1;
    ASSERT_EQ(BerechneDasDachNeu(roof_, 0), 1);
    int32_t err = 0;
    HolzkonstruktionVerlegen(roof_, &err);
    ASSERT_EQ(err, 0);
    int32_t pfetten = 0;
    for (int32_t i = 0; i < roof_->AnzahlBalken; ++i) {
      DACH_Balken b(&roof_->Balken[i]);
      if (b.lArt() != BALKEN_FIRSTPFETTE) continue;
      ++pfetten;
      EXPECT_GE(b.lFlaeche(), 0);  // the ridge's first face
      EXPECT_EQ(lPfettenKopfAnfang(b), sichtbar ? 2 : 0);
      EXPECT_EQ(lPfettenKopfEnde(b), sichtbar ? 2 : 0);
      EXPECT_EQ(Profile(b).size(), sichtbar ? 34u : 4u);
    }
    EXPECT_EQ(pfetten, 1);
  }
}

TEST_F(OlderTimberTest, AMemberWithoutSolidGivesNoList) {
  Member(BALKEN_FUSSPFETTE, 300);
  // A valley board of no width has no solid.
  int32_t err = 0, index = 0;
  const double a[3] = {0, 0, 0}, e[3] = {300, 0, 0};
  ASSERT_GT(lBalkenAnhaengen(a, e, BALKEN_KEHLBOHLE, -1, 0, 0, 20, roof_, &index, &err), 0);
  liste_ = {1, 0.05f, 0, nullptr, nullptr};
  EXPECT_EQ(DachOcxErzeugeHolzliste(roof_, &liste_), 0);
  EXPECT_EQ(liste_.Anzahl, 0);
  EXPECT_EQ(liste_.Eintraege, nullptr);
}

}  // namespace
