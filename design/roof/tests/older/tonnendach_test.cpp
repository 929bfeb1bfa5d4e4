// The barrel vault: the arc's kinks on the vault sides, gables on the
// others, and the faces the roof kernel builds from them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dach_modell.h"
#include "faces.h"
#include "form_defaults.h"
#include "form_setup.h"
#include "ini_fixture.h"
#include "roofgen.h"

namespace {

class BarrelTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  // A 10 x 8 m barrel roof with its built-in form defaults (rise 400).
  DACH_Struktur* Roof(std::vector<float> xy = {0, 0, 10, 0, 10, 8, 0, 8}) {
    if (roof_) Dach32FreeHandle(&roof_);
    EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &roof_), 1);
    roof_->Dachform = FORM_TONNE;
    DachFormStandardSetzen(roof_);
    roof_->Formwerte.StandardGeladen = 1.0;
    return roof_;
  }
  const Konturseite& S(int i) const { return roof_->Konturseiten[i]; }
  DACH_Struktur* roof_ = nullptr;
};

// Walks a vault side's kinks from the eaves: the plan offset of each kink
// from the slopes and heights before it, and the crown where the last chord
// reaches the middle of the span.
struct Bogenpunkt {
  double x, z;
};
std::vector<Bogenpunkt> Bogen(const Konturseite& s, double halb) {
  std::vector<Bogenpunkt> p = {{0, s.Knicke[0].Hoehe}};
  for (int32_t j = 0; j < s.AnzahlKnicke; ++j) {
    const double t = std::tan(s.Knicke[j].Neigung * M_PI / 180);
    if (j + 1 < s.AnzahlKnicke) {
      const double dz = s.Knicke[j + 1].Hoehe - s.Knicke[j].Hoehe;
      p.push_back({p.back().x + dz / t, s.Knicke[j + 1].Hoehe});
    } else {
      p.push_back({halb, p.back().z + (halb - p.back().x) * t});
    }
  }
  return p;
}

TEST_F(BarrelTest, KinksLieOnOneArcUpToTheRise) {
  struct Fall {
    const char* was;
    std::vector<float> xy;
    int32_t ausrichtung;
    double stich;
    int a, c, b, d;
  } faelle[] = {
      {"across sides 0 and 2", {0, 0, 10, 0, 10, 8, 0, 8}, 0, 300, 0, 2, 1, 3},
      {"across sides 3 and 1", {0, 0, 10, 0, 10, 8, 0, 8}, 1, 300, 3, 1, 0, 2},
      {"flat arc, large radius", {0, 0, 20, 0, 20, 16, 0, 16}, 0, 60, 0, 2, 1, 3},
  };
  for (const Fall& f : faelle) {
    DACH_Struktur* r = Roof(f.xy);
    r->Formwerte.Ausrichtung = f.ausrichtung;
    r->Formwerte.Seiten[1].Drempelhoehe = f.stich;
    ASSERT_EQ(Dach32ErzeugeTonnendach(r), 1) << f.was;
    const double spann = f.ausrichtung ? f.xy[2] * 100.0 : f.xy[5] * 100.0;
    const double halb = (spann + 2 * 50) / 2;
    for (int v : {f.a, f.c}) {
      const Konturseite& s = S(v);
      ASSERT_GE(s.AnzahlKnicke, 3) << f.was;
      EXPECT_DOUBLE_EQ(s.Ueberstand, 50) << f.was;
      EXPECT_DOUBLE_EQ(s.Knicke[0].Wanddicke, 36.5) << f.was;
      // The record behind the last kink stays empty.
      EXPECT_EQ(s.Knicke[s.AnzahlKnicke].Neigung, 0) << f.was;
      const std::vector<Bogenpunkt> p = Bogen(s, halb);
      // The centre lies below the crown by the radius, in the middle of the span.
      const double krone = p.back().z;
      EXPECT_NEAR(krone - p.front().z, f.stich, 1e-6) << f.was;
      const double radius = (halb * halb + f.stich * f.stich) / (2 * f.stich);
      for (const Bogenpunkt& q : p)
        EXPECT_NEAR(std::hypot(q.x - halb, q.z - (krone - radius)), radius, 1e-6) << f.was;
      for (int32_t j = 1; j < s.AnzahlKnicke; ++j)
        EXPECT_LT(s.Knicke[j].Neigung, s.Knicke[j - 1].Neigung) << f.was;
    }
    for (int g : {f.b, f.d}) {
      ASSERT_EQ(S(g).AnzahlKnicke, 1) << f.was;
      EXPECT_DOUBLE_EQ(S(g).Knicke[0].Neigung, 90) << f.was;
      EXPECT_DOUBLE_EQ(S(g).Knicke[0].Wanddicke, 36.5) << f.was;
    }
  }
}

TEST_F(BarrelTest, EdgeCases) {
  // A rise above half the span is cut to half the span less 0.0001.
  DACH_Struktur* r = Roof();
  r->Formwerte.Seiten[1].Drempelhoehe = 2000;
  ASSERT_EQ(Dach32ErzeugeTonnendach(r), 1);
  EXPECT_DOUBLE_EQ(r->Formwerte.Seiten[1].Drempelhoehe, (800 + 100) / 2.0 - 0.0001);
  // A small vault still has three kinks a side.
  r = Roof({0, 0, 2, 0, 2, 1, 0, 1});
  r->Formwerte.Seiten[1].Drempelhoehe = 20;
  r->Generelles.DickeKonstruktion = 5;
  r->Formwerte.Wanddicke1 = 10;
  ASSERT_EQ(Dach32ErzeugeTonnendach(r), 1);
  EXPECT_EQ(S(0).AnzahlKnicke, 3);

  // Refused, and the sides as they were: 3 or 5 sides, a thickness beyond
  // the radius, no rise, an inner arc that ends before the wall.
  struct Fall {
    const char* was;
    std::vector<float> xy;
    double dicke, stich, wand;
  } faelle[] = {
      {"three sides", {0, 0, 10, 0, 5, 8}, 20, 400, 36.5},
      {"five sides", {0, 0, 10, 0, 10, 8, 5, 10, 0, 8}, 20, 400, 36.5},
      {"thicker than the radius", {0, 0, 10, 0, 10, 8, 0, 8}, 1e5, 400, 36.5},
      {"no rise", {0, 0, 10, 0, 10, 8, 0, 8}, 20, 0, 36.5},
      {"inner arc short of the wall", {0, 0, 10, 0, 10, 8, 0, 8}, 400, 400, 36.5},
  };
  for (const Fall& f : faelle) {
    r = Roof(f.xy);
    r->Generelles.DickeKonstruktion = f.dicke;
    r->Formwerte.Seiten[1].Drempelhoehe = f.stich;
    r->Formwerte.Wanddicke1 = f.wand;
    std::vector<Knick*> vorher;
    for (int32_t i = 0; i < r->AnzahlKonturseiten; ++i) vorher.push_back(S(i).Knicke);
    EXPECT_EQ(Dach32ErzeugeTonnendach(r), 0) << f.was;
    for (int32_t i = 0; i < r->AnzahlKonturseiten; ++i) {
      EXPECT_EQ(S(i).Knicke, vorher[size_t(i)]) << f.was;
      EXPECT_EQ(S(i).AnzahlKnicke, 1) << f.was;
    }
    EXPECT_DOUBLE_EQ(r->Formwerte.Seiten[1].Drempelhoehe, f.stich) << f.was;
  }
}

TEST_F(BarrelTest, FacesAreClosedAndRiseToTheCrown) {
  DACH_Struktur* r = Roof();
  ASSERT_EQ(DachFormEinrichten(r), 1);
  const int32_t n = S(0).AnzahlKnicke;
  const std::vector<Bogenpunkt> p = Bogen(S(0), (800 + 100) / 2.0);
  int32_t err = 1;
  DachflaechenBerechnen(r, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *r->Eindeckung;
  // One face per chord on each vault side; the gables make none.
  ASSERT_EQ(g.AnzahlFlaechen, 2 * n);
  std::vector<double> hoehen;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    ASSERT_GE(fl.AnzahlKanten, 4) << f;
    double unten = 1e30, oben = -1e30;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachkante& e = g.Kanten[fl.ErsteKante + k];
      const Dachkante& weiter = g.Kanten[fl.ErsteKante + (k + 1) % fl.AnzahlKanten];
      EXPECT_EQ(e.Ende, weiter.Anfang) << "face " << f << " is open at edge " << k;
      unten = std::min(unten, g.Punkte[e.Anfang].Z);
      oben = std::max(oben, g.Punkte[e.Anfang].Z);
    }
    // Each face spans one chord of the arc: from one kink's height to the next.
    const auto j = std::find_if(p.begin(), p.end(), [&](const Bogenpunkt& q) {
      return std::fabs(q.z - unten) < 0.5;
    });
    ASSERT_NE(j, p.end()) << "face " << f << " starts at " << unten;
    ASSERT_NE(j + 1, p.end());
    EXPECT_NEAR(oben, (j + 1)->z, 0.5) << "face " << f;
    hoehen.push_back(oben);
  }
  EXPECT_NEAR(*std::max_element(hoehen.begin(), hoehen.end()), p.back().z, 0.5);
}

TEST_F(BarrelTest, ChosenFormTakesTheRiseFromTheIniFile) {
  Double(T(62163), T(61765), 250);
  const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
  ASSERT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
  Dach32SetFormTyp(6, roof_);
  ASSERT_EQ(roof_->Dachform, FORM_TONNE);
  EXPECT_DOUBLE_EQ(roof_->Formwerte.Seiten[1].Drempelhoehe, 250);
  const std::vector<Bogenpunkt> p = Bogen(S(0), (800 + 100) / 2.0);
  EXPECT_NEAR(p.back().z - p.front().z, 250, 1e-6);
  EXPECT_DOUBLE_EQ(S(1).Knicke[0].Neigung, 90);
}

}  // namespace
