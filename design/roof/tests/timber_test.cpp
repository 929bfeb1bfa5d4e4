// The roof timber construction: rafters on gable and hipped roofs, hips and
// valleys, collar beams, purlins with their ends fitted into the ground plan,
// trimming at openings, the member solids and the timber list.
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "holz.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "recompute.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roof_geo.h"
#include "dormer_fixture.h"
#include "roofgenx.h"
#include "platform/text/numtext.h"

namespace {

// A roof over the corners (m) with the slope of every side (90: a gable).
struct Holzdach {
  Dach meldungen;  // collects the kernel's messages while the roof lives
  DachHandle h;
  Holzdach(std::vector<float> xy, std::vector<double> neigungen, double ueberstand = 50) {
    EXPECT_EQ(Dach32CreateHandle(int32_t(xy.size() / 2), xy.data(), &h.d), 1);
    for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i) {
      Konturseite& s = h.d->Konturseiten[i];
      const double n = neigungen[size_t(i) % neigungen.size()];
      s.Ueberstand = n >= 90 ? 0 : ueberstand;
      for (int32_t k = 0; k < s.AnzahlKnicke; ++k) s.Knicke[k].Neigung = n;
    }
    h.d->NeuBerechnen = 1;
    EXPECT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  }
  DACH_Struktur* d() { return h.d; }
  int32_t verlegen() {
    int32_t err = 0;
    HolzkonstruktionVerlegen(h.d, &err);
    return err;
  }
  std::vector<DACH_Balken> balken(int32_t art) {
    std::vector<DACH_Balken> r;
    for (int32_t i = 0; i < h.d->AnzahlBalken; ++i)
      if (h.d->Balken[i].Wort[0] == art) r.emplace_back(&h.d->Balken[i]);
    return r;
  }
};

void schalter(DACH_Struktur* d, int32_t wert) {
  DachGenerelles& g = d->Generelles;
  g.MitSparren = g.MitGratsparren = g.MitFusspfetten = wert;
  g.MitMittelpfetten = g.MitFirstpfetten = g.MitKehlbalken = wert;
}
void alleAus(DACH_Struktur* d) { schalter(d, 0); }
void HolzSchalterAn(DACH_Struktur* d) { schalter(d, 1); }

[[maybe_unused]] std::string beschreiben(DACH_Struktur* d) {
  std::ostringstream o;
  for (int32_t i = 0; i < d->AnzahlBalken; ++i) {
    DACH_Balken b(&d->Balken[i]);
    double a[3], e[3];
    b.anfang(a);
    b.ende(e);
    // The reviewed members' point, whatever the test's locale.
    auto f = [](double v) { return plat::NumFixed(v, 1); };
    o << b.lArt() << " f" << b.lFlaeche() << " (" << f(a[0]) << " " << f(a[1]) << " " << f(a[2]) << ")-(" << f(e[0])
      << " " << f(e[1]) << " " << f(e[2]) << ") L" << f(b.fLaenge()) << " r" << f(b.fRichtung()) << " n"
      << f(b.fNeigung()) << "\n";
  }
  return o.str();
}

// A solid's corners in roof coordinates, per element: near and far points.
struct Koerper {
  int32_t nk = 0, ne = 0, err = 0;
  tPolyKoor* k = nullptr;
  tPolyElement* e = nullptr;
  explicit Koerper(DACH_Balken b) { BalkenKoerperErzeugen(b, &nk, &k, &ne, &e, &err); }
  ~Koerper() { PolyElementeFreigeben(&nk, &k, &ne, &e); }
  std::array<double, 3> welt(int32_t el, const double* p) const {
    std::array<double, 3> r;
    GeoPunktTransformieren(p, &e[el].tTrans, r.data());
    return r;
  }
  std::vector<std::array<double, 3>> ecken() const {
    std::vector<std::array<double, 3>> r;
    for (int32_t i = 0; i < ne; ++i)
      for (int32_t j = 0; j < e[i].lAnzahlPunkte; ++j) {
        const tPolyKoor& c = k[e[i].lErsterPunkt + j];
        r.push_back(welt(i, c.tPunkt1));
        r.push_back(welt(i, c.tPunkt2));
      }
    return r;
  }
};

double abstandEbene(const std::array<double, 3>& p, const std::array<double, 3>& a,
                    const std::array<double, 3>& n) {
  return (p[0] - a[0]) * n[0] + (p[1] - a[1]) * n[1] + (p[2] - a[2]) * n[2];
}

// "" when every face of every element of the member's solid is planar
// (within 1e-3 of its size) and the element has a section of 3 or more
// corners on each end.
std::string KoerperPruefen(DACH_Balken b) {
  Koerper k(b);
  if (k.err) return "error flag";
  for (int32_t i = 0; i < k.ne; ++i) {
    const int32_t n = k.e[i].lAnzahlPunkte;
    if (n < 3) return "section of " + std::to_string(n) + " corners";
    std::vector<std::array<double, 3>> a, z;
    for (int32_t j = 0; j < n; ++j) {
      const tPolyKoor& c = k.k[k.e[i].lErsterPunkt + j];
      a.push_back(k.welt(i, c.tPunkt1));
      z.push_back(k.welt(i, c.tPunkt2));
    }
    auto eben = [](const std::vector<std::array<double, 3>>& p) {
      double groesse = 0;
      for (auto& q : p)
        groesse = std::max(groesse, std::hypot(q[0] - p[0][0], q[1] - p[0][1], q[2] - p[0][2]));
      // Newell's normal of the polygon.
      std::array<double, 3> nn{0, 0, 0};
      for (size_t j = 0; j < p.size(); ++j) {
        const auto &u = p[j], &v = p[(j + 1) % p.size()];
        nn[0] += (u[1] - v[1]) * (u[2] + v[2]);
        nn[1] += (u[2] - v[2]) * (u[0] + v[0]);
        nn[2] += (u[0] - v[0]) * (u[1] + v[1]);
      }
      const double l = std::hypot(nn[0], nn[1], nn[2]);
      if (l < 1e-12) return true;
      for (auto& c : nn) c /= l;
      for (auto& q : p)
        if (std::fabs(abstandEbene(q, p[0], nn)) > 1e-3 * std::max(groesse, 1.0)) return false;
      return true;
    };
    if (!eben(a) || !eben(z)) return "an end face is not planar";
    for (int32_t j = 0; j < n; ++j) {
      const int32_t m = (j + 1) % n;
      if (!eben({a[size_t(j)], a[size_t(m)], z[size_t(m)], z[size_t(j)]}))
        return "side face " + std::to_string(j) + " is not planar";
    }
  }
  return "";
}

// The roof's faces' planes: a corner above the outer skin of its face (the
// face plane plus the covering) by more than 1e-3.
double hoeheUeberHaut(DACH_Struktur* d, int32_t f, const std::array<double, 3>& p) {
  const Dachflaeche& fl = d->Eindeckung->Flaechen[f];
  const Dachpunkt& q = d->Eindeckung->Punkte[d->Eindeckung->Kanten[fl.ErsteKante].Anfang];
  const std::array<double, 3> a{q.X, q.Y, q.Z}, n{fl.Normale[0], fl.Normale[1], fl.Normale[2]};
  return abstandEbene(p, a, n) - d->Generelles.DickeEindeckung;
}

// Plan positions of the rafters of face f across the fall line.
std::vector<double> rasterLagen(Holzdach& r, int32_t f) {
  std::vector<double> x;
  double richtung = 0;
  int32_t err = 0;
  DachFlaecheRichtung(f, r.d(), &richtung, &err);
  const double c = std::cos(richtung * M_PI / 180), s = std::sin(richtung * M_PI / 180);
  for (DACH_Balken& b : r.balken(BALKEN_SPARREN)) {
    if (b.lFlaeche() != f) continue;
    double a[3];
    b.anfang(a);
    x.push_back(a[0] * c + a[1] * s);
  }
  std::sort(x.begin(), x.end());
  x.erase(std::unique(x.begin(), x.end(), [](double u, double v) { return std::fabs(u - v) < 0.01; }),
          x.end());
  return x;
}

TEST(Holzbalken, AppendFromTwoPoints) {
  Dach d;
  int32_t err = 0, index = -1;
  const double a[3] = {0, 0, 0}, senkrecht[3] = {0, 0.000001, 100}, e[3] = {300, 400, 100};
  EXPECT_EQ(lBalkenAnhaengen(a, senkrecht, BALKEN_SPARREN, 3, 0, 8, 16, d.d, &index, &err), 0);
  EXPECT_EQ(d->AnzahlBalken, 0);
  ASSERT_EQ(lBalkenAnhaengen(a, e, BALKEN_WECHSEL, 3, 12, 8, 16, d.d, &index, &err), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(err, 0);
  DACH_Balken b(&d->Balken[0]);
  EXPECT_EQ(b.lArt(), BALKEN_WECHSEL);
  EXPECT_EQ(b.lFlaeche(), 3);
  EXPECT_NEAR(b.fLaenge(), std::sqrt(300.0 * 300 + 400 * 400 + 100 * 100), 1e-3);
  EXPECT_NEAR(b.fRichtung(), std::atan2(400, 300) * 180 / M_PI, 1e-4);
  EXPECT_NEAR(b.fNeigung(), std::atan2(100, 500) * 180 / M_PI, 1e-4);
  EXPECT_FLOAT_EQ(b.fDrehung(), 12);
  // The words of the ends' data are integers or floats by their kind; an
  // integer stored in slot 16 reads back unchanged.
  d->Balken[0].Wort[16] = 2;
  EXPECT_EQ(b.lWort(16), 2);
  b.fSchnittEnde(-30.5);
  EXPECT_FLOAT_EQ(b.fSchnittEnde(), -30.5f);
}

TEST(Holzkonstruktion, SwitchedOffAndRepeated) {
  Holzdach walm({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  alleAus(walm.d());
  Meldungen();
  EXPECT_EQ(walm.verlegen(), 0);
  EXPECT_EQ(walm.d()->AnzahlBalken, 0);
  EXPECT_TRUE(Meldungen().empty());
  HolzSchalterAn(walm.d());
  ASSERT_EQ(walm.verlegen(), 0);
  const int32_t n = walm.d()->AnzahlBalken;
  ASSERT_GT(n, 40);
  const std::vector<Dachbalken> erste(walm.d()->Balken, walm.d()->Balken + n);
  ASSERT_EQ(walm.verlegen(), 0);
  ASSERT_EQ(walm.d()->AnzahlBalken, n);
  EXPECT_EQ(std::memcmp(erste.data(), walm.d()->Balken, sizeof(Dachbalken) * size_t(n)), 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_NE(walm.d()->Balken[i].Wort[0], BALKEN_KEHLBOHLE);
}

TEST(Sparren, GableRoofGridAndCuts) {
  // 10 x 6 m, 40 degrees, gables at x = 0 and x = 10 m, 50 cm eaves overhang.
  Holzdach sattel({0, 0, 10, 0, 10, 6, 0, 6}, {40, 90});
  ASSERT_EQ(sattel.verlegen(), 0);
  const DachGenerelles& g = sattel.d()->Generelles;
  const double h = g.SparrenBreite / 2 + g.AbstandOrtgangSparren;
  std::vector<std::vector<double>> lagen;
  for (int32_t f = 0; f < 2; ++f) lagen.push_back(rasterLagen(sattel, f));
  for (const std::vector<double>& x : lagen) {
    ASSERT_EQ(x.size(), 14u);
    // First and last rafter h inside the verges, equal spacing between.
    const double a = (x.back() - x.front()) / 13;
    EXPECT_LE(a, g.MaxSparrenAbstand + 1e-6);
    for (size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(x[i] - x[i - 1], a, 1e-3);
  }
  // The plan positions, read along x: both faces on the same lines.
  for (DACH_Balken& b : sattel.balken(BALKEN_SPARREN)) {
    double p[3], q[3];
    b.anfang(p);
    b.ende(q);
    const double i = (p[0] - h) / ((1000 - 2 * h) / 13);
    EXPECT_NEAR(i, std::round(i), 1e-3) << p[0];
    EXPECT_NEAR(q[1], 300, 1e-2);  // up to the ridge
    // Eaves end: starts 2 cm (plan) above the eaves line, cut by the cornice
    // box of kind 201: plumb, 12 cm deep.
    EXPECT_NEAR(std::fabs(p[1] - 300), 348, 1e-2);
    EXPECT_NEAR(b.fTraufAbstand(), 0, 1e-3);
    EXPECT_FLOAT_EQ(b.fFussWinkel(), 90);
    EXPECT_FLOAT_EQ(b.fFussTiefe(), 12);
    EXPECT_FLOAT_EQ(b.fKopfWinkel(), 90);
    EXPECT_FLOAT_EQ(b.fNeigung(), 40);
    EXPECT_NEAR(b.fLaenge(), 348 / std::cos(40 * M_PI / 180), 1e-2);
  }
  // Without details the eaves cut is plumb through the rafter's height.
  sattel.d()->Generelles.TraufdetailSchalter = 0;
  ASSERT_EQ(sattel.verlegen(), 0);
  DACH_Balken b = sattel.balken(BALKEN_SPARREN).front();
  EXPECT_NEAR(b.fFussTiefe(), 16 / std::cos(40 * M_PI / 180) - 0.5, 1e-4);
}

TEST(Sparren, HippedRoofFacesAndHips) {
  Holzdach walm({0, 0, 10, 0, 10, 6, 0, 6}, {40});
  ASSERT_EQ(walm.verlegen(), 0);
  const DachGenerelles& g = walm.d()->Generelles;
  for (int32_t f = 0; f < walm.d()->Eindeckung->AnzahlFlaechen; ++f) {
    const std::vector<double> x = rasterLagen(walm, f);
    ASSERT_GE(x.size(), 7u) << f;
    for (size_t i = 1; i < x.size(); ++i) EXPECT_LE(x[i] - x[i - 1], g.MaxSparrenAbstand + 1e-3);
  }
  // Rafters stop at the side of the hip rafters: their ends at a hip keep
  // half the hip's width (over the cut angle) away from it.
  const std::vector<DACH_Balken> grate = walm.balken(BALKEN_GRATSPARREN);
  ASSERT_EQ(grate.size(), 4u);
  for (const DACH_Balken& gr : grate) {
    double a[3], e[3];
    gr.anfang(a);
    gr.ende(e);
    EXPECT_NEAR(gr.fRichtung(), std::atan2(e[1] - a[1], e[0] - a[0]) * 180 / M_PI, 1e-3);
    // Starts at an eaves corner: 2 cm (plan) up, with the eaves detail.
    EXPECT_NEAR(std::hypot(std::fabs(a[0] - 500) - 550, std::fabs(a[1] - 300) - 350), 2, 1e-2);
    EXPECT_FLOAT_EQ(gr.fGratFuss(0), 0);
    EXPECT_FLOAT_EQ(gr.fGratFuss(1), 9);
    // Side cuts against both faces: the face angles are 45 degrees.
    EXPECT_NEAR(gr.f(19), 45, 1e-3);
    EXPECT_NEAR(gr.f(20), 45, 1e-3);
  }
  for (DACH_Balken& b : walm.balken(BALKEN_SPARREN)) {
    double e[3];
    b.ende(e);
    const double u = std::fabs(e[0] - 500) - 200, v = std::fabs(e[1] - 300);
    // Ends below a hip (plan: |x - 500| - 200 = 300 - |y - 300| on it).
    if (std::fabs(e[1] - 300) > 1 && std::fabs(e[0] - 500) > 200 + 1 &&
        std::fabs(e[0] - 500) < 560 && std::fabs(e[1] - 300) < 340) {
      EXPECT_GT(std::fabs(u + v - 300) / std::sqrt(2.0), g.GratsparrenBreite / 2 - 0.01);
    }
  }
}

TEST(Gratsparren, LShapedRoofHipsAndValley) {
  Holzdach l({0, 0, 12, 0, 12, 6, 6, 6, 6, 12, 0, 12}, {40});
  ASSERT_EQ(l.verlegen(), 0);
  const std::vector<DACH_Balken> kehlen = l.balken(BALKEN_KEHLSPARREN);
  ASSERT_EQ(kehlen.size(), 1u);
  EXPECT_EQ(l.balken(BALKEN_GRATSPARREN).size(), 5u);
  const DACH_Balken& k = kehlen[0];
  double a[3], e[3];
  k.anfang(a);
  k.ende(e);
  // From the inner eaves corner at (550, 650) up to the meeting of the ridges.
  EXPECT_NEAR(a[0], 650 + 2 * std::cos(k.fRichtung() * M_PI / 180), 0.05);
  EXPECT_LT(a[2], e[2]);
  EXPECT_FLOAT_EQ(k.fHoehe(), float(l.d()->Generelles.GratsparrenDicke));
  // Valley cuts: the upper plan cut equals the lower one.
  EXPECT_FLOAT_EQ(k.f(17), k.f(15));
  EXPECT_FLOAT_EQ(k.f(18), k.f(16));
  for (const DACH_Balken& g : l.balken(BALKEN_GRATSPARREN)) {
    EXPECT_FLOAT_EQ(std::fabs(g.f(17)), std::fabs(g.f(19)));
    EXPECT_FLOAT_EQ(std::fabs(g.f(18)), std::fabs(g.f(20)));
  }
}

TEST(Kehlbalken, PairsAcrossTheRidge) {
  struct Fall {
    const char* was;
    double hoehe;
    int32_t mitSparren;
    bool balken;
  };
  const Fall faelle[] = {
      {"at 1.5 m", 150, 1, true},
      {"below 0.01", 0.005, 1, false},
      {"above the rafters' underside at the ridge", 600, 1, false},
      {"below their foot", -50, 1, false},
  };
  for (const Fall& c : faelle) {
    Holzdach sattel({0, 0, 10, 0, 10, 8, 0, 8}, {45, 90});
    sattel.d()->Generelles.HoeheOKKehlbalken = c.hoehe;
    ASSERT_EQ(sattel.verlegen(), 0) << c.was;
    const std::vector<DACH_Balken> kb = sattel.balken(BALKEN_KEHLBALKEN);
    if (!c.balken) {
      EXPECT_TRUE(kb.empty()) << c.was;
      continue;
    }
    const size_t sparren = sattel.balken(BALKEN_SPARREN).size();
    ASSERT_EQ(kb.size(), sparren / 2) << c.was;
    for (const DACH_Balken& b : kb) {
      double a[3], e[3];
      b.anfang(a);
      b.ende(e);
      EXPECT_NEAR(a[2], c.hoehe - 10, 1e-3);
      EXPECT_NEAR(e[2], c.hoehe - 10, 1e-3);
      EXPECT_NEAR(a[0], e[0], 0.01);
      EXPECT_FLOAT_EQ(b.fNeigung(), 0);
      EXPECT_FLOAT_EQ(b.fSchnittAnfang(), 45);
      EXPECT_FLOAT_EQ(b.fSchnittEnde(), -45);
      // Between the undersides of the two rafters: symmetric about the ridge.
      EXPECT_NEAR(a[1] + e[1], 800, 0.01);
    }
  }
  // A hipped roof pairs only opposite faces: every beam runs along the fall
  // line of the faces it ties.
  Holzdach walm({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  walm.d()->Generelles.HoeheOKKehlbalken = 150;
  ASSERT_EQ(walm.verlegen(), 0);
  const std::vector<DACH_Balken> kb = walm.balken(BALKEN_KEHLBALKEN);
  ASSERT_FALSE(kb.empty());
  for (const DACH_Balken& b : kb) {
    double a[3], e[3];
    b.anfang(a);
    b.ende(e);
    const double r = std::atan2(e[1] - a[1], e[0] - a[0]) * 180 / M_PI;
    EXPECT_NEAR(std::fmod(r - b.fRichtung() + 720, 360), 0, 0.01);
    EXPECT_TRUE(std::fabs(a[0] - e[0]) < 0.01 || std::fabs(a[1] - e[1]) < 0.01);
  }
}

TEST(Pfetten, RidgeWallPlatesAndMiddlePurlins) {
  Holzdach sattel({0, 0, 10, 0, 10, 8, 0, 8}, {45, 90});
  sattel.d()->Generelles.HoeheUKMittelpfetten = 150;
  ASSERT_EQ(sattel.verlegen(), 0);
  const DachGenerelles& g = sattel.d()->Generelles;
  const double c = std::cos(M_PI / 4);
  const std::vector<DACH_Balken> first = sattel.balken(BALKEN_FIRSTPFETTE);
  ASSERT_EQ(first.size(), 1u);
  double a[3], e[3];
  first[0].anfang(a);
  first[0].ende(e);
  const double zFirst = sattel.d()->Eindeckung->Punkte[0].Z;  // eaves height below
  (void)zFirst;
  // Its ends are fitted 10 cm inside the gables.
  EXPECT_NEAR(std::min(a[0], e[0]), 10, 0.01);
  EXPECT_NEAR(std::max(a[0], e[0]), 990, 0.01);
  EXPECT_NEAR(first[0].fLaenge(), 980, 0.01);
  // Wall plates under both eaves, inside the contour by half their width + 5.
  const std::vector<DACH_Balken> fuss = sattel.balken(BALKEN_FUSSPFETTE);
  ASSERT_EQ(fuss.size(), 2u);
  for (const DACH_Balken& b : fuss) {
    b.anfang(a);
    EXPECT_NEAR(std::fabs(a[1] - 400), 400 - g.FusspfettenBreite / 2 - 5, 0.01);
    EXPECT_NEAR(b.fLaenge(), 980, 0.01);
  }
  // Middle purlins at 1.5 m along both faces.
  const std::vector<DACH_Balken> mitte = sattel.balken(BALKEN_MITTELPFETTE);
  ASSERT_EQ(mitte.size(), 2u);
  for (const DACH_Balken& b : mitte) {
    b.anfang(a);
    EXPECT_NEAR(a[2], 150, 1e-3);
    // Under the roof plane: rafter less the 3 cm notch and half the width on
    // the slope above its top.
    double z = 0;
    ASSERT_TRUE(holz::ebenenHoehe(b.lFlaeche(), sattel.d(), a[0], a[1], &z));
    EXPECT_NEAR(z, 150 + g.MittelpfettenDicke + (g.SparrenDicke - 3) / c + g.MittelpfettenBreite / 2, 1e-3);
  }
  EXPECT_EQ(bPfettenUeberstand(sattel.d()), 0);
}

TEST(Pfetten, AnInvalidRidgeIsPassedOver) {
  // Three ridges in table order: one without a second face, one too short,
  // one sound. Each invalid ridge is passed over; the sound one still gets
  // its purlin.
  Dach d;
  DachGenerelles& g = d->Generelles;
  g.MitFirstpfetten = 1;
  g.SparrenDicke = 16;
  g.FirstpfettenBreite = 16;
  g.FirstpfettenDicke = 22;
  auto paar = [&](double y, double laenge, bool zweite) {
    const int32_t a = FlaecheAnhaengen(d.d, {{0, y, 0}, {laenge, y, 0}, {laenge, y + 300, 300}, {0, y + 300, 300}},
                                       EINDECKUNG, {TRAUFE, ORTGANG, FIRST, ORTGANG});
    d->Eindeckung->Flaechen[a].Neigung = 45;
    if (!zweite) return;
    const int32_t b = FlaecheAnhaengen(d.d, {{laenge, y + 600, 0}, {0, y + 600, 0}, {0, y + 300, 300}, {laenge, y + 300, 300}},
                                       EINDECKUNG, {TRAUFE, ORTGANG, -FIRST, ORTGANG});
    d->Eindeckung->Flaechen[b].Neigung = 45;
    d->Eindeckung->Kanten[d->Eindeckung->Flaechen[a].ErsteKante + 2].Nachbar = b;
    d->Eindeckung->Kanten[d->Eindeckung->Flaechen[b].ErsteKante + 2].Nachbar = a;
  };
  paar(0, 1000, false);
  paar(1000, 15, true);
  paar(2000, 800, true);
  int32_t err = 0;
  FirstpfettenAutomatischVerlegen(d.d, &err);
  EXPECT_EQ(err, 0);
  ASSERT_EQ(d->AnzahlBalken, 1);
  DACH_Balken b(&d->Balken[0]);
  double a[3];
  b.anfang(a);
  EXPECT_NEAR(a[1], 2300, 1e-3);
  EXPECT_NEAR(b.fLaenge(), 800, 1e-3);
  EXPECT_NEAR(a[2], 300 - 13 / std::cos(M_PI / 4) - 22 - 8, 1e-3);
}

TEST(Pfetten, EndsFittedIntoTheOutline) {
  struct Fall {
    const char* was;
    float ax, ex;  // purlin along y = 50 over the square 0..100
    float erwartetA, erwartetE;
    int32_t status;
  };
  const Fall faelle[] = {
      {"both inside", 10, 90, 10, 90, 0},
      {"start 3 outside", -3, 90, 10, 90, 0},
      {"end 3 outside", 10, 103, 10, 90, 0},
      {"start 30 outside", -30, 90, -30, 90, 1},
      {"end 30 outside", 10, 130, 10, 130, 10},
      {"both far outside", -30, 130, -30, 130, 11},
      {"start on the outline", 0, 90, 10, 90, 0},
  };
  tPolyListe q{};
  ASSERT_TRUE(bPolyListeAnlegen(4, &q));
  q.lAnzahl = 4;
  const double ecken[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  for (int k = 0; k < 4; ++k) q.pPunkte[k].dX = ecken[k][0], q.pPunkte[k].dY = ecken[k][1];
  for (const Fall& c : faelle) {
    tPfettenEnden p{c.ax, 50, c.ex, 50, c.ex - c.ax, 0};
    int32_t status = -1;
    PfetteInKonturEinpassen(20, &q, &p, &status);
    EXPECT_EQ(status, c.status) << c.was;
    EXPECT_NEAR(p.fAnfangX, c.erwartetA, 1e-4) << c.was;
    EXPECT_NEAR(p.fEndeX, c.erwartetE, 1e-4) << c.was;
    EXPECT_NEAR(p.fLaenge, std::fabs(p.fEndeX - p.fAnfangX), 1e-3) << c.was;
  }
  PolyListeFreigeben(&q);
}

// An opening record over the plan rectangle (x0, y0)-(x1, y1) on face f.
struct Oeffnung {
  Oeffnung(const Oeffnung&) = delete;
  Oeffnung& operator=(const Oeffnung&) = delete;
  Oeffnung(Oeffnung&&) = delete;
  std::vector<float> oben, unten;
  DachOeffnungsUmriss u1{}, u2{};
  DACH_Oeffnung o{};
  Oeffnung(DACH_Struktur* d, int32_t f, double x0, double y0, double x1, double y1) {
    const double ecken[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Dachflaeche& fl = d->Eindeckung->Flaechen[f];
    for (auto& e : ecken) {
      double z = 0;
      EXPECT_TRUE(holz::ebenenHoehe(f, d, e[0], e[1], &z));
      for (double dz : {0.0, -20.0}) {
        std::vector<float>& v = dz == 0 ? oben : unten;
        v.push_back(float((e[0] + dz * fl.Normale[0]) / 100));
        v.push_back(float((e[1] + dz * fl.Normale[1]) / 100));
        v.push_back(float((z + dz * fl.Normale[2]) / 100));
        v.push_back(0);
      }
    }
    u1 = {4, oben.data()};
    u2 = {4, unten.data()};
    o.lFlaeche = f;
    o.lSeite = f;
    o.pUmriss1 = &u1;
    o.pUmriss2 = &u2;
  }
};

TEST(Auswechslung, RaftersTrimmedRoundOpenings) {
  struct Fall {
    const char* was;
    std::vector<std::array<double, 4>> oeffnungen;  // plan rectangles on face 0
    size_t wechsel;
  };
  const Fall faelle[] = {
      {"one opening", {{400, 50, 500, 150}}, 2},
      {"two openings touching: framed as one", {{400, 50, 460, 150}, {460, 50, 520, 150}}, 2},
      {"two openings one above the other", {{400, 0, 500, 60}, {400, 150, 500, 220}}, 4},
  };
  for (const Fall& c : faelle) {
    Holzdach sattel({0, 0, 10, 0, 10, 6, 0, 6}, {40, 90});
    ASSERT_EQ(sattel.verlegen(), 0) << c.was;
    const size_t vorher = sattel.balken(BALKEN_SPARREN).size();
    // An opening's record points into the opening itself: none may move.
    std::deque<Oeffnung> o;
    for (auto& r : c.oeffnungen) o.emplace_back(sattel.d(), 0, r[0], r[1], r[2], r[3]);
    std::vector<DACH_Oeffnung> feld;
    for (Oeffnung& x : o) feld.push_back(x.o);
    int32_t err = 0;
    SparrenAuswechslungen(int32_t(feld.size()), feld.data(), sattel.d(), &err);
    ASSERT_EQ(err, 0) << c.was;
    EXPECT_EQ(sattel.balken(BALKEN_WECHSEL).size(), c.wechsel) << c.was;
    EXPECT_GT(sattel.balken(BALKEN_SPARREN).size(), vorher) << c.was;
    // No rafter passes through an opening (plan, its rectangle).
    for (DACH_Balken& b : sattel.balken(BALKEN_SPARREN)) {
      double a[3], e[3];
      b.anfang(a);
      b.ende(e);
      for (auto& r : c.oeffnungen) {
        if (a[0] < r[0] - 1 || a[0] > r[2] + 1) continue;
        const double lo = std::min(a[1], e[1]), hi = std::max(a[1], e[1]);
        EXPECT_FALSE(lo < r[1] && hi > r[3]) << c.was << " rafter at " << a[0];
        EXPECT_FALSE(lo > r[1] + 1 && lo < r[3] - 1) << c.was << " rafter at " << a[0];
      }
    }
    for (DACH_Balken& w : sattel.balken(BALKEN_WECHSEL)) {
      EXPECT_NEAR(w.fDrehung(), 40, 1e-4);
      EXPECT_GT(w.fLaenge(), 100) << c.was;
      EXPECT_EQ(KoerperPruefen(w), "") << c.was;
    }
    for (DACH_Balken& f : sattel.balken(BALKEN_FUELLHOLZ)) EXPECT_EQ(KoerperPruefen(f), "") << c.was;
  }
}

TEST(Koerper, SolidsClosedAndBelowTheSkin) {
  struct Fall {
    const char* was;
    std::vector<float> xy;
    std::vector<double> neigungen;
  };
  const Fall faelle[] = {
      {"gable 15", {0, 0, 10, 0, 10, 6, 0, 6}, {15, 90}},
      {"gable 45", {0, 0, 10, 0, 10, 6, 0, 6}, {45, 90}},
      {"hip 30", {0, 0, 12, 0, 12, 8, 0, 8}, {30}},
      {"hip 75", {0, 0, 12, 0, 12, 8, 0, 8}, {75}},
      {"L 40", {0, 0, 12, 0, 12, 6, 6, 6, 6, 12, 0, 12}, {40}},
      {"T 35", {0, 0, 12, 0, 12, 4, 8, 4, 8, 10, 4, 10, 4, 4, 0, 4}, {35}},
  };
  for (const Fall& c : faelle) {
    Holzdach r(c.xy, c.neigungen);
    r.d()->Generelles.HoeheOKKehlbalken = 120;
    r.d()->Generelles.HoeheUKMittelpfetten = 60;
    ASSERT_EQ(r.verlegen(), 0) << c.was;
    std::map<int32_t, int32_t> arten;
    for (int32_t i = 0; i < r.d()->AnzahlBalken; ++i) {
      DACH_Balken b(&r.d()->Balken[i]);
      ++arten[b.lArt()];
      EXPECT_EQ(KoerperPruefen(b), "") << c.was << " member " << i << " kind " << b.lArt() << " cuts "
                                       << b.f(15) << " " << b.f(16) << " A " << b.f(17) << " F "
                                       << b.f(18) << " " << b.f(19) << " " << b.f(20) << " K " << b.f(21)
                                       << " L " << b.fLaenge();
      if (b.lArt() != BALKEN_SPARREN) continue;
      Koerper k(b);
      EXPECT_EQ(k.ne, 1) << c.was << " rafter " << i;
      for (auto& p : k.ecken())
        EXPECT_LE(hoeheUeberHaut(r.d(), b.lFlaeche(), p), 1e-3) << c.was << " rafter " << i;
    }
    EXPECT_GT(arten[BALKEN_SPARREN], 20) << c.was;
  }
  // A purlin's solid lies between its stored z and z + height.
  Dach d;
  int32_t err = 0, index = 0;
  const double a[3] = {0, 0, 100}, e[3] = {0, 500, 100};
  ASSERT_EQ(lBalkenAnhaengen(a, e, BALKEN_MITTELPFETTE, -1, 0, 20, 26, d.d, &index, &err), 1);
  Koerper k(DACH_Balken(&d->Balken[0]));
  ASSERT_EQ(k.ne, 1);
  for (auto& p : k.ecken()) {
    EXPECT_GE(p[2], 100 - 1e-6);
    EXPECT_LE(p[2], 126 + 1e-6);
    EXPECT_GE(p[1], -1e-6);
    EXPECT_LE(p[1], 500 + 1e-6);
    EXPECT_LE(std::fabs(p[0]), 10 + 1e-6);
  }
  // A rafter shorter than its end cuts plus 0.1 gets no solid and no error.
  const double kurz[3] = {0.5, 0, 100};
  ASSERT_EQ(lBalkenAnhaengen(a, kurz, BALKEN_SPARREN, -1, 0, 8, 16, d.d, &index, &err), 2);
  DACH_Balken s(&d->Balken[1]);
  s.fFussWinkel(130);
  s.fFussTiefe(12);
  Koerper ks(s);
  EXPECT_EQ(ks.ne, 0);
  EXPECT_EQ(ks.err, 0);
}

// Generated roofs: outlines with slopes from 15 to 75 degrees, a mansard
// roof and roofs with an opening or a dormer. Every member's solid is closed
// with planar faces, no rafter corner rises above the outer skin, rafters
// stand at most the greatest spacing apart on every face and none passes
// through an opening.
TEST(Koerper, GeneratedRoofs) {
  const std::vector<std::vector<float>> umrisse = {
      {0, 0, 10, 0, 10, 7, 0, 7},
      {0, 0, 12, 0, 12, 6, 6, 6, 6, 12, 0, 12},
      {0, 0, 12, 0, 12, 4, 8, 4, 8, 10, 4, 10, 4, 4, 0, 4},
  };
  for (size_t u = 0; u < umrisse.size(); ++u)
    for (double neigung = 15; neigung <= 75; neigung += 15) {
      const std::string was = "outline " + std::to_string(u) + " at " + std::to_string(int(neigung));
      Holzdach r(umrisse[u], {neigung});
      ASSERT_EQ(r.verlegen(), 0) << was;
      const double a = r.d()->Generelles.MaxSparrenAbstand;
      for (int32_t f = 0; f < r.d()->Eindeckung->AnzahlFlaechen; ++f) {
        const std::vector<double> x = rasterLagen(r, f);
        for (size_t i = 1; i < x.size(); ++i) EXPECT_LE(x[i] - x[i - 1], a + 1e-3) << was << " face " << f;
      }
      for (int32_t i = 0; i < r.d()->AnzahlBalken; ++i) {
        DACH_Balken b(&r.d()->Balken[i]);
        EXPECT_EQ(KoerperPruefen(b), "") << was << " member " << i << " kind " << b.lArt();
        if (b.lFlaeche() < 0) continue;
        for (auto& p : Koerper(b).ecken())
          EXPECT_LE(hoeheUeberHaut(r.d(), b.lFlaeche(), p), 1e-3) << was << " member " << i << " kind " << b.lArt();
      }
    }
  // A mansard roof: two slopes on every side.
  {
    Holzdach r({0, 0, 12, 0, 12, 9, 0, 9}, {70});
    for (int32_t i = 0; i < r.d()->AnzahlKonturseiten; ++i) {
      Konturseite& s = r.d()->Konturseiten[i];
      Knick* k = static_cast<Knick*>(heap_calloc(2, sizeof(Knick)));
      k[0] = s.Knicke[0];
      k[1] = s.Knicke[0];
      k[1].Neigung = 25;
      k[1].Hoehe = s.Knicke[0].Hoehe + 250;
      heap_free(s.Knicke);
      s.Knicke = k;
      s.AnzahlKnicke = 2;
    }
    r.d()->NeuBerechnen = 1;
    ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
    ASSERT_EQ(r.verlegen(), 0);
    EXPECT_GT(r.balken(BALKEN_SPARREN).size(), 40u);
    for (int32_t i = 0; i < r.d()->AnzahlBalken; ++i) {
      DACH_Balken b(&r.d()->Balken[i]);
      EXPECT_EQ(KoerperPruefen(b), "") << "mansard member " << i << " kind " << b.lArt();
    }
  }
  // A 12 x 8 m hip roof with a shed dormer on its front face.
  {
    Holzdach r({0, 0, 12, 0, 12, 8, 0, 8}, {45});
    GaubenSetzen(r.d(), {GaubeNeu(GAUBE_SCHLEPP, 450, 50)});
    ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
    ASSERT_EQ(r.verlegen(), 0);
    int32_t aufGaube = 0;
    for (int32_t i = 0; i < r.d()->AnzahlBalken; ++i) {
      DACH_Balken b(&r.d()->Balken[i]);
      EXPECT_EQ(KoerperPruefen(b), "") << "dormer roof member " << i << " kind " << b.lArt();
      if (b.lArt() == BALKEN_SPARREN && r.d()->Eindeckung->Flaechen[b.lFlaeche()].Typ == GAUBE_FLAECHE)
        ++aufGaube;
    }
    EXPECT_GT(aufGaube, 0);
  }
}

TEST(Holzliste, RoundingTotalsAndFile) {
  Dach d;
  int32_t err = 0, index = 0;
  for (double l : {493.0, 495.0, 499.0, 501.0}) {
    const double a[3] = {0, 0, 0}, e[3] = {l, 0, 0};
    ASSERT_GT(lBalkenAnhaengen(a, e, BALKEN_FUSSPFETTE, 0, 0, 8, 16, d.d, &index, &err), 0);
  }
  const double a[3] = {0, 0, 0}, e[3] = {500, 0, 0};
  ASSERT_GT(lBalkenAnhaengen(a, e, BALKEN_KEHLBALKEN, -1, 0, 8, 16, d.d, &index, &err), 0);
  Holzliste h{1, 0.5f, 0, nullptr, nullptr};
  ASSERT_EQ(DachOcxErzeugeHolzliste(d.d, &h), 1);
  ASSERT_EQ(h.Anzahl, 3);
  EXPECT_EQ(h.Eintraege[0].Art, 11);  // collar beams come before the wall plates
  EXPECT_EQ(h.Eintraege[1].Anzahl, 3);
  EXPECT_NEAR(h.Eintraege[1].Laenge, 5.0, 1e-5);
  EXPECT_EQ(h.Eintraege[2].Anzahl, 1);
  EXPECT_NEAR(h.Eintraege[2].Laenge, 5.5, 1e-5);
  EXPECT_NEAR(h.Eintraege[0].Laenge, 5.5, 1e-5);  // exactly 5.0 grows by a step
  EXPECT_STREQ(cDachOcxGetBalkenBezeichnung(0), "Krokev");
  EXPECT_EQ(plat::SingleByteToUtf8(1250, cDachOcxGetBalkenBezeichnung(7)), "Pozednice");
  EXPECT_EQ(plat::SingleByteToUtf8(1250, cDachOcxGetBalkenBezeichnung(5)), "Úžlabní krokev");
  EXPECT_STREQ(cDachOcxGetBalkenBezeichnung(11), "");
  EXPECT_STREQ(cDachOcxGetBalkenBezeichnung(-1), "");
  DachOcxSortiereHolzliste(1, &h);  // by name: Hambalek before Pozednice
  EXPECT_EQ(h.Eintraege[h.Reihenfolge[0]].Art, 11);
  DachOcxSortiereHolzliste(9, &h);  // no such key: the order stays
  EXPECT_EQ(h.Eintraege[h.Reihenfolge[0]].Art, 11);
  DachOcxLoescheHolzliste(&h);
  h.Runden = 0;
  ASSERT_EQ(DachOcxErzeugeHolzliste(d.d, &h), 1);
  EXPECT_EQ(h.Anzahl, 5);
  // The file, under a Czech name.
  const std::string pfad = ::testing::TempDir() + "Příliš žluťoučký kůň úpěl ďábelské ódy.txt";
  ASSERT_EQ(DachOcxHolzlisteInDatei(pfad.c_str(), &h), 0);
  std::ifstream f(pfad, std::ios::binary);
  std::stringstream inhalt;
  inhalt << f.rdbuf();
  const std::string t = inhalt.str();
  // Czech headings and names in the file's code page, the columns as before.
  const std::string u = plat::SingleByteToUtf8(1250, t);
  EXPECT_NE(u.find("Výpis řeziva - přibližně"), std::string::npos) << u;
  EXPECT_NE(u.find("Poř. | Označení               | Počet  | Šířka  | Výška  |      Délky      |  Povrch  | Objem     |"),
            std::string::npos)
      << u;
  EXPECT_NE(u.find("   1 | Hambalek               |      1 |    8.0 |   16.0 |   5.00 |   5.00 |"), std::string::npos)
      << u;
  EXPECT_NE(u.find("Celkem                       24.88 m"), std::string::npos) << u;
  for (const char* german : {"Holzliste", "Bezeichnung", "Anzahl", "Zusammen", "Kehlbalken"})
    EXPECT_EQ(u.find(german), std::string::npos) << german;
  std::remove(pfad.c_str());
  DachOcxLoescheHolzliste(&h);
  DachOcxLoescheHolzliste(&h);
  EXPECT_EQ(h.Anzahl, 0);
  EXPECT_EQ(h.Eintraege, nullptr);
}

// A file that cannot be made: the message, and -1 whether the host's sink
// answers OK (0) or anything else; nothing is written.
TEST(Holzliste, AFileThatCannotBeMadeIsAFailureWhateverTheSinkAnswers) {
  Holzliste h{};
  const std::string pfad = ::testing::TempDir() + "chybí složka/Příliš žluťoučký kůň.txt";
  for (int32_t answer : {0, 1}) {
    static int32_t g_answer;
    static int g_count;
    g_answer = answer, g_count = 0;
    kq_set_sink([](int32_t, const char*, int32_t, int32_t, const char*, int32_t) {
      ++g_count;
      return g_answer;
    });
    EXPECT_EQ(DachOcxHolzlisteInDatei(pfad.c_str(), &h), -1) << answer;
    EXPECT_EQ(g_count, 1);
    kq_set_sink(nullptr);
  }
  EXPECT_FALSE(std::ifstream(pfad).good());
}

TEST(Holzliste, TotalsEqualTheMembersPerKind) {
  Holzdach walm({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  walm.d()->Generelles.HoeheOKKehlbalken = 150;
  ASSERT_EQ(walm.verlegen(), 0);
  Holzliste h{0, 0, 0, nullptr, nullptr};
  ASSERT_EQ(DachOcxErzeugeHolzliste(walm.d(), &h), 1);
  std::map<int32_t, double> liste, balken;
  for (int32_t i = 0; i < h.Anzahl; ++i)
    liste[h.Eintraege[i].Art] += h.Eintraege[i].Anzahl * double(h.Eintraege[i].Laenge);
  for (int32_t i = 0; i < walm.d()->AnzahlBalken; ++i) {
    DACH_Balken b(&walm.d()->Balken[i]);
    Koerper k(b);
    double lo = 1e300, hi = -1e300;
    for (int32_t j = 0; j < k.ne; ++j)
      for (int32_t q = 0; q < k.e[j].lAnzahlPunkte; ++q) {
        const tPolyKoor& c = k.k[k.e[j].lErsterPunkt + q];
        lo = std::min({lo, c.tPunkt1[0], c.tPunkt2[0]});
        hi = std::max({hi, c.tPunkt1[0], c.tPunkt2[0]});
      }
    if (hi - lo > 1.0) balken[lHolzlistenArt(b.lArt())] += float((hi - lo) * 0.01);
  }
  ASSERT_FALSE(liste.empty());
  EXPECT_EQ(liste.size(), balken.size());
  for (auto& [art, summe] : balken) EXPECT_NEAR(liste[art], summe, 1e-3) << art;
  DachOcxLoescheHolzliste(&h);
}

TEST(Holzkonstruktion, DegenerateInputsGiveClearErrors) {
  struct Fall {
    const char* was;
    double abstand, breite;
    int32_t fehler;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"zero spacing", 0, 8, 1, "Chyba p\xF8i automatick\xE9m kladen\xED krokv\xED"},
      {"negative spacing", -80, 8, 1, "Chyba p\xF8i automatick\xE9m kladen\xED krokv\xED"},
      {"spacing not a number", std::nan(""), 8, 1, "Chyba p\xF8i automatick\xE9m kladen\xED krokv\xED"},
      {"rafters of no width", 80, 0, 0, nullptr},
  };
  for (const Fall& c : faelle) {
    Holzdach sattel({0, 0, 10, 0, 10, 6, 0, 6}, {40, 90});
    sattel.d()->Generelles.MaxSparrenAbstand = c.abstand;
    sattel.d()->Generelles.SparrenBreite = c.breite;
    Meldungen();
    EXPECT_EQ(sattel.verlegen(), c.fehler) << c.was;
    const std::vector<std::string> m = Meldungen();
    if (c.meldung) {
      ASSERT_FALSE(m.empty()) << c.was;
      EXPECT_EQ(m.back(), c.meldung) << c.was;
      EXPECT_EQ(sattel.d()->AnzahlBalken, 0) << c.was;
    } else {
      EXPECT_TRUE(sattel.balken(BALKEN_SPARREN).empty()) << c.was;
    }
  }
  // A tiny roof: the layout ends, with what fits.
  Holzdach klein({0, 0, 0.3f, 0, 0.3f, 0.3f, 0, 0.3f}, {40});
  EXPECT_EQ(klein.verlegen(), 0);
  for (int32_t i = 0; i < klein.d()->AnzahlBalken; ++i) {
    DACH_Balken b(&klein.d()->Balken[i]);
    EXPECT_EQ(KoerperPruefen(b), "") << i << " kind " << b.lArt() << " cuts " << b.f(15) << " "
                                     << b.f(16) << " A " << b.f(17) << " F " << b.f(18) << " "
                                     << b.f(19) << " " << b.f(20) << " K " << b.f(21) << " L "
                                     << b.fLaenge() << " s " << b.fNeigung();
  }
  // A failing later step keeps the members laid before it, counted right:
  // wall plates too wide for the ground plan.
  Holzdach sattel({0, 0, 10, 0, 10, 6, 0, 6}, {40, 90});
  sattel.d()->Generelles.FusspfettenBreite = 1000;
  Meldungen();
  EXPECT_EQ(sattel.verlegen(), 1);
  EXPECT_EQ(Meldungen().back(), "Chyba p\xF8i automatick\xE9m kladen\xED pozednic");
  EXPECT_EQ(sattel.balken(BALKEN_SPARREN).size(), 28u);
  EXPECT_EQ(sattel.balken(BALKEN_FIRSTPFETTE).size(), 1u);
  EXPECT_EQ(sattel.d()->AnzahlBalken, 29);
}

// A contour roof marked for recomputation is recomputed before its timber:
// a hip roof turned into a gable (two sides at 90 degrees) and only marked
// gets the gable's members, no hip rafters from the faces it had.
TEST(Holzkonstruktion, AContourRoofMarkedForRecomputationIsTimberedAsItIsNow) {
  Holzdach dach({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  for (int32_t i : {1, 3}) {
    Konturseite& seite = dach.d()->Konturseiten[i];
    seite.Ueberstand = 0;
    for (int32_t k = 0; k < seite.AnzahlKnicke; ++k) seite.Knicke[k].Neigung = 90;
  }
  dach.d()->NeuBerechnen = 1;
  DachOcxKontext* k = DachOcxOeffnen(dach.d());
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(DachOcxBerechneHolzkonstruktion(k), 1);
  std::map<int32_t, int32_t> arten;
  for (int32_t i = 0; i < DachOcxGetAnzahlBalken(k); ++i) {
    DachOcxBalken r{};
    ASSERT_EQ(DachOcxGetBalken(k, i, &r), 1);
    ++arten[r.Art];
    DachOcxFreeSlaps(&r);
  }
  EXPECT_GT(arten[1], 20);
  EXPECT_EQ(arten[4], 0) << "a gable has no hip rafters";
  DACH_Struktur* h = nullptr;
  DachOcxSchliessen(&k, &h);
}

TEST(Holzkonstruktion, ThroughTheContextApi) {
  Holzdach walm({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  DachOcxKontext* k = DachOcxOeffnen(walm.d());
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(DachOcxBerechneHolzkonstruktion(k), 1);
  const int32_t n = DachOcxGetAnzahlBalken(k);
  ASSERT_GT(n, 40);
  std::map<int32_t, int32_t> arten;
  for (int32_t i = 0; i < n; ++i) {
    DachOcxBalken r{};
    ASSERT_EQ(DachOcxGetBalken(k, i, &r), 1);
    ++arten[r.Art];
    EXPECT_GT(r.AnzahlSlaps, 0) << i;
    EXPECT_GT(r.Gesamtlaenge, 0) << i;
    DachOcxFreeSlaps(&r);
    EXPECT_EQ(r.AnzahlSlaps, 0);
  }
  EXPECT_GT(arten[1], 30);
  EXPECT_EQ(arten[4], 4);
  EXPECT_EQ(arten[10], 1);
  EXPECT_EQ(arten[8], 4);
  // A wall plate along a wall line under the front face.
  const double linie[4] = {2, 0.3, 8, 0.3};
  EXPECT_EQ(DachOcxSetFussPfette(k, linie, 0.1, 0.14), 1);
  EXPECT_EQ(DachOcxGetAnzahlBalken(k), n + 1);
  const double kurz[4] = {2, 0.3, 2.2, 0.3};
  EXPECT_EQ(DachOcxSetFussPfette(k, kurz, 0.1, 0.14), 0);
  EXPECT_DOUBLE_EQ(walm.d()->Generelles.SparrenDicke, 16);
  DachOcxBalken r{};
  EXPECT_EQ(DachOcxGetBalken(k, n + 1, &r), 0);
  DACH_Struktur* h = nullptr;
  DachOcxSchliessen(&k, &h);
}

// A host's view: the library loaded by name lays the timber of a roof given
// face by face (a gable roof of two faces, 8 m × 2 × 4 m at 3 m rise) and
// gives each member with its solid.
TEST(Holzkonstruktion, ThroughTheLibraryLoadedByName) {
  void* so = dlopen(ROOFGENX_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(so, nullptr) << dlerror();
  auto sym = [&](const char* n) {
    void* p = dlsym(so, n);
    EXPECT_NE(p, nullptr) << n;
    return p;
  };
  auto neu = reinterpret_cast<void* (*)(void**)>(sym("DachOcxNeu"));
  auto flaeche = reinterpret_cast<int32_t (*)(void*, int32_t)>(sym("DachOcxNeueFlaeche"));
  auto punkt = reinterpret_cast<int32_t (*)(void*, double, double, double)>(sym("DachOcxSetzePunkt"));
  auto holz = reinterpret_cast<int32_t (*)(void*)>(sym("DachOcxBerechneHolzkonstruktion"));
  auto anzahl = reinterpret_cast<int32_t (*)(void*)>(sym("DachOcxGetAnzahlBalken"));
  auto balken = reinterpret_cast<int32_t (*)(void*, int32_t, DachOcxBalken*)>(sym("DachOcxGetBalken"));
  auto frei = reinterpret_cast<void (*)(DachOcxBalken*)>(sym("DachOcxFreeSlaps"));
  auto schliessen = reinterpret_cast<int32_t (*)(void**, void**)>(sym("DachOcxSchliessen"));
  auto loeschen = reinterpret_cast<int32_t (*)(void**)>(sym("DachOcxDeleteHandle"));
  auto name = reinterpret_cast<const char* (*)(int32_t)>(sym("cDachOcxGetBalkenBezeichnung"));
  ASSERT_TRUE(neu && flaeche && punkt && holz && anzahl && balken && frei && schliessen && loeschen && name);
  void* dach = nullptr;
  void* k = neu(&dach);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(flaeche(k, 1), 1);
  for (auto [x, y, z] : {std::array<double, 3>{0, 0, 0}, {8, 0, 0}, {8, 4, 3}, {0, 4, 3}})
    ASSERT_EQ(punkt(k, x, y, z), 1);
  ASSERT_EQ(flaeche(k, 1), 1);
  for (auto [x, y, z] : {std::array<double, 3>{8, 8, 0}, {0, 8, 0}, {0, 4, 3}, {8, 4, 3}})
    ASSERT_EQ(punkt(k, x, y, z), 1);
  ASSERT_EQ(holz(k), 1);
  const int32_t n = anzahl(k);
  ASSERT_GT(n, 20);
  std::map<int32_t, int32_t> arten;
  for (int32_t i = 0; i < n; ++i) {
    DachOcxBalken r{};
    ASSERT_EQ(balken(k, i, &r), 1);
    ++arten[r.Art];
    if (r.Art == 1) {
      EXPECT_NEAR(r.Neigung, std::atan2(3.0, 4.0) * 180 / M_PI, 1e-4);
      EXPECT_EQ(r.AnzahlSlaps, 1);
      EXPECT_GT(r.Gesamtlaenge, 4.5);
      EXPECT_NEAR(r.Breite, 0.08, 1e-7);
    }
    frei(&r);
  }
  // Rafters on both faces, one ridge purlin; no contour, no wall plates.
  EXPECT_EQ(arten[1] % 2, 0);
  EXPECT_EQ(arten[10], 1);
  EXPECT_EQ(arten[8], 0);
  // The loaded library's names are there before its first timber list.
  EXPECT_STREQ(name(10), "Hambalek");
  void* h = nullptr;
  EXPECT_EQ(schliessen(&k, &h), 1);
  EXPECT_EQ(loeschen(&dach), 1);
  dlclose(so);
}

// A member whose solid cannot be built (a valley board of no width) is
// refused with the element text, and a timber list of it is none.
TEST(Holzkonstruktion, AMemberWithoutSolidIsRefused) {
  Holzdach walm({0, 0, 12, 0, 12, 8, 0, 8}, {45});
  int32_t err = 0, index = 0;
  const double a[3] = {0, 0, 0}, e[3] = {300, 0, 0};
  ASSERT_GT(lBalkenAnhaengen(a, e, BALKEN_KEHLBOHLE, -1, 0, 0, 20, walm.d(), &index, &err), 0);
  DachOcxKontext* k = DachOcxOeffnen(walm.d());
  ASSERT_NE(k, nullptr);
  DachOcxBalken r{};
  EXPECT_EQ(DachOcxGetBalken(k, DachOcxGetAnzahlBalken(k) - 1, &r), 0);
  char text[256];
  DachOcxError(k, text, sizeof text);
  EXPECT_STREQ(text, "Chyba p\xF8i p\xF8\xEDstupu k PolyElementu (DachOcxGetBalken)!");
  EXPECT_EQ(r.AnzahlSlaps, 0);
  EXPECT_EQ(r.Slaps, nullptr);
  DACH_Struktur* h = nullptr;
  DachOcxSchliessen(&k, &h);
  Holzliste l{1, 0.5f, 0, nullptr, nullptr};
  EXPECT_EQ(DachOcxErzeugeHolzliste(walm.d(), &l), 0);
  EXPECT_EQ(l.Anzahl, 0);
  EXPECT_EQ(l.Eintraege, nullptr);
}

// The context builds opening records from the faces of kind 12 and trims
// the rafters round them; an opening of kind 10 trims nothing.
TEST(Auswechslung, ThroughTheContextApi) {
  for (int32_t art : {12, 10}) {
    DACH_Struktur* dach = nullptr;
    DachOcxKontext* k = DachOcxNeu(&dach);
    ASSERT_EQ(DachOcxNeueFlaeche(k, 1), 1);
    for (auto [x, y, z] : {std::array<double, 3>{0, 0, 0}, {10, 0, 0}, {10, 4, 3}, {0, 4, 3}})
      ASSERT_EQ(DachOcxSetzePunkt(k, x, y, z), 1);
    ASSERT_EQ(DachOcxNeueFlaeche(k, art), 1);
    for (auto [x, y, z] : {std::array<double, 3>{4, 1, 0.75}, {5, 1, 0.75}, {5, 2, 1.5}, {4, 2, 1.5}})
      ASSERT_EQ(DachOcxSetzePunkt(k, x, y, z), 1);
    ASSERT_EQ(DachOcxBerechneHolzkonstruktion(k), 1) << art;
    std::map<int32_t, int32_t> arten;
    for (int32_t i = 0; i < DachOcxGetAnzahlBalken(k); ++i) {
      DachOcxBalken r{};
      ASSERT_EQ(DachOcxGetBalken(k, i, &r), 1);
      ++arten[r.Art];
      DachOcxFreeSlaps(&r);
    }
    EXPECT_EQ(arten[2], art == 12 ? 2 : 0) << art;
    EXPECT_EQ(arten[3] > 0, art == 12) << art;
    DACH_Struktur* h = nullptr;
    EXPECT_EQ(DachOcxSchliessen(&k, &h), 1);
    EXPECT_EQ(DachOcxDeleteHandle(&dach), 1);
  }
}

// A roof's members move and turn with it (the library's own timber unit),
// a mirror turns a rafter's plan cuts round.
TEST(Holzbalken, MoveAndTurnWithTheRoof) {
  Dach32SetzeDienste(nullptr);
  Holzdach sattel({0, 0, 10, 0, 10, 6, 0, 6}, {40, 90});
  ASSERT_EQ(sattel.verlegen(), 0);
  const std::vector<Dachbalken> vorher(sattel.d()->Balken, sattel.d()->Balken + sattel.d()->AnzahlBalken);
  ASSERT_EQ(Dach32MoveHandle(sattel.d(), 1, 2), 1);
  for (size_t i = 0; i < vorher.size(); ++i) {
    Dachbalken alt = vorher[i];
    DACH_Balken a(&alt), n(&sattel.d()->Balken[i]);
    double p[3], q[3];
    a.anfang(p);
    n.anfang(q);
    EXPECT_NEAR(q[0] - p[0], 100, 1e-3);
    EXPECT_NEAR(q[1] - p[1], 200, 1e-3);
    EXPECT_FLOAT_EQ(n.fRichtung(), a.fRichtung());
  }
  Dachbalken r = vorher[0];
  DACH_Balken b(&r);
  b.fSchnittAnfang(30);
  BalkenTransformieren(&r, 0, 1, -1, 0, 0, 0);  // a quarter turn
  EXPECT_NEAR(b.fRichtung(), DACH_Balken(const_cast<Dachbalken*>(&vorher[0])).fRichtung() + 90, 1e-4);
  EXPECT_FLOAT_EQ(b.fSchnittAnfang(), 30);
  BalkenTransformieren(&r, -1, 0, 0, 1, 0, 0);  // mirrored in x
  EXPECT_FLOAT_EQ(b.fSchnittAnfang(), -30);
}

}  // namespace

namespace {

// A sliver triangle (0,0 / 10,0 / 20,0.0001 m) with eaves overhangs: the
// mitred eaves of its sharp tips reach 200 km out, and a face that wide took
// a million rafters (minutes under the sanitizers, whose allocator copies
// the rafter table at every block it grows by). A face's grid now stops at
// the 2,000 pieces the written rule allows it, in every build alike, and
// the later wall plates that do not fit are refused as before.
TEST(Sparren, ASliverTriangleGetsAtMostTwoThousandRaftersAFaceInEveryBuild) {
  Dach meldungen;
  DachHandle h;
  const std::vector<float> xy{0, 0, 10, 0, 20, 0.0001f};
  ASSERT_EQ(Dach32CreateHandle(3, xy.data(), &h.d), 1);
  h.d->NeuBerechnen = 1;
  // The covering is computed; the lining under it is refused.
  EXPECT_EQ(BerechneDasDachNeu(h.d, 0), 0);
  ASSERT_GT(h.d->Eindeckung->AnzahlFlaechen, 0);
  Meldungen();
  int32_t err = 0;
  HolzkonstruktionVerlegen(h.d, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(Meldungen().back(), "Chyba p\xF8i automatick\xE9m kladen\xED pozednic");
  std::map<int32_t, int> proFlaeche;
  for (int32_t i = 0; i < h.d->AnzahlBalken; ++i)
    if (h.d->Balken[i].Wort[0] == BALKEN_SPARREN) ++proFlaeche[DACH_Balken(&h.d->Balken[i]).lFlaeche()];
  EXPECT_EQ(proFlaeche, (std::map<int32_t, int>{{1, 2000}}));
  EXPECT_LE(h.d->AnzahlBalken, 2100);
}

}  // namespace
