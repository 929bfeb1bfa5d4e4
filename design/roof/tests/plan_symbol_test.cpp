// A dormer's plan symbol on the computed hip roof: each kind's lines lie on
// the edges of the faces the roof took from it, in metres, and close up; the
// record's arrays with their spare entry; the cap of 100 lines; a terrace
// cut in and one left out; failures. And the roof's own outline with
// dormers cut in.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dormer_fixture.h"
#include "plan_symbol.h"

namespace {

constexpr int32_t kAttribut = 7;

// The symbol's record, freed at the end.
struct Symbol {
  DachErsatz2D r{};
  Symbol() { r.pUmrissAttribut = &kAttribut; }
  ~Symbol() { DachErsatz2D_HeapFree(&r); }
  const float* linie(int32_t i) const { return r.pLinien + 4 * i; }
};

// Plan distance of point p from the segment a-b and whether its foot falls
// within it (all in metres).
bool aufStrecke(double px, double py, double ax, double ay, double bx, double by, double tol) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
  if (t < -tol || t > 1 + tol) return false;
  return std::hypot(ax + t * dx - px, ay + t * dy - py) < tol;
}

// The plan edges (metres) of these faces of the roof.
std::vector<std::array<double, 4>> DachKanten(DACH_Struktur* d, const std::vector<int32_t>& flaechen) {
  std::vector<std::array<double, 4>> kanten;
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t f : flaechen)
    for (int32_t k = 0; k < g.Flaechen[f].AnzahlKanten; ++k) {
      const Dachkante& e = g.Kanten[g.Flaechen[f].ErsteKante + k];
      const Dachpunkt &a = g.Punkte[e.Anfang], &b = g.Punkte[e.Ende];
      kanten.push_back({a.X / 100, a.Y / 100, b.X / 100, b.Y / 100});
    }
  return kanten;
}

// "" when each line lies along one of the edges, else the first that does
// not.
std::string AufKanten(const Symbol& s, const std::vector<std::array<double, 4>>& kanten) {
  for (int32_t i = 0; i < s.r.lAnzahlLinien; ++i) {
    const float* l = s.linie(i);
    bool gefunden = false;
    for (const auto& k : kanten)
      gefunden = gefunden || (aufStrecke(l[0], l[1], k[0], k[1], k[2], k[3], 1e-4) &&
                              aufStrecke(l[2], l[3], k[0], k[1], k[2], k[3], 1e-4));
    if (!gefunden)
      return "line " + std::to_string(i) + " (" + std::to_string(l[0]) + ", " + std::to_string(l[1]) + ") - (" +
             std::to_string(l[2]) + ", " + std::to_string(l[3]) + ")";
  }
  return "";
}

// The number of line ends meeting at each point (rounded to 0.1 mm): even
// everywhere for outlines that close up.
bool Geschlossen(const Symbol& s) {
  std::map<std::pair<long, long>, int> enden;
  for (int32_t i = 0; i < s.r.lAnzahlLinien; ++i)
    for (int e = 0; e < 2; ++e)
      ++enden[{std::lround(s.linie(i)[2 * e] * 1e4), std::lround(s.linie(i)[2 * e + 1] * 1e4)}];
  for (const auto& [p, n] : enden)
    if (n % 2) return false;
  return !enden.empty();
}

// Every kind with its defaults on the front face (plan direction 0, the
// frame's x along the roof's x, its origin at the placing point): the lines
// run along the edges of the faces the roof took from the dormer (its roof
// faces; for the terrace the hole in its parent face), close up, and their
// front lies the front overhang in front of the placing point.
TEST(GaubeErsatz2D, EachKindAlongItsFacesInTheRoof) {
  struct Fall {
    const char* was;
    int32_t typ;
    double y;           // placing point (cm), x = 500
    bool seitlich;      // x from the side overhangs
  };
  const Fall faelle[] = {
      {"shed", GAUBE_SCHLEPP, 50, true},
      {"gabled", GAUBE_STEHEND, 50, true},
      {"triangular", GAUBE_DREIECK, 50, false},
      {"trapezoid", GAUBE_TRAPEZ, 50, false},
      {"hipped", GAUBE_WALM, 50, true},
      {"arched", GAUBE_RUND, 50, true},
      {"bat-wing", GAUBE_FLEDERMAUS, 50, false},
      {"terrace", GAUBE_TERRASSE, 150, false},
  };
  for (const Fall& c : faelle) {
    Dach sammler;
    DachMitGaube r(GaubeNeu(c.typ, 500, c.y));
    ASSERT_EQ(r.ok, 1) << c.was;
    ASSERT_EQ(r.g().bFlaechenOk, 1) << c.was;
    const GAUBE g = r.g();
    Symbol s;
    ASSERT_EQ(GaubeErsatz2D_Erzeugen(&r.g(), r.d(), &s.r), 1) << c.was;
    const int32_t n = s.r.lAnzahlLinien;
    ASSERT_GE(n, 3) << c.was;
    EXPECT_EQ(s.r.lAnzahlPunkte, 2 * n) << c.was;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(s.r.pPunkteJeLinie[i], 2) << c.was << " " << i;
      EXPECT_EQ(s.r.pAttribute[i], kAttribut) << c.was << " " << i;
    }
    // The spare entry beyond the last line (read under the sanitizers too).
    EXPECT_EQ(s.r.pPunkteJeLinie[n], 0) << c.was;
    EXPECT_EQ(s.r.pAttribute[n], 0) << c.was;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.r.pLinien[4 * n + k], 0.0f) << c.was;

    const auto flaechen = c.typ == GAUBE_TERRASSE ? std::vector<int32_t>{g.lVaterFlaeche}
                                                  : GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0);
    ASSERT_FALSE(flaechen.empty()) << c.was;
    EXPECT_EQ(AufKanten(s, DachKanten(r.d(), flaechen)), "") << c.was;
    EXPECT_TRUE(Geschlossen(s)) << c.was;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9;
    for (int32_t i = 0; i < n; ++i)
      for (int e = 0; e < 2; ++e) {
        x0 = std::min(x0, double(s.linie(i)[2 * e]));
        x1 = std::max(x1, double(s.linie(i)[2 * e]));
        y0 = std::min(y0, double(s.linie(i)[2 * e + 1]));
      }
    const double b = g.dBreite, ul = g.dUeberstandLinks, ur = g.dUeberstandRechts;
    if (c.typ == GAUBE_TERRASSE) {
      // The hole: the terrace's outline less its side and front overhangs.
      EXPECT_NEAR(x0, (500 + ul) / 100, 1e-5) << c.was;
      EXPECT_NEAR(x1, (500 + b - ur) / 100, 1e-5) << c.was;
      EXPECT_NEAR(y0, (c.y + g.dUeberstandUnten) / 100, 1e-5) << c.was;
    } else {
      EXPECT_NEAR(y0, (c.y - g.dUeberstand) / 100, 1e-5) << c.was;
      EXPECT_NEAR((x0 + x1) / 2, (500 + b / 2) / 100, 1e-5) << c.was;  // symmetric about its middle
      if (c.seitlich) {
        EXPECT_NEAR(x0, (500 - ul) / 100, 1e-5) << c.was;
        EXPECT_NEAR(x1, (500 + b + ur) / 100, 1e-5) << c.was;
      }
    }
    // The host's record is left as it was.
    EXPECT_EQ(std::memcmp(&g, &r.g(), sizeof g), 0) << c.was;
  }
}

// The curved kinds' bands: two rails and their joins. The arched dormer's
// two bands have 2·(m + 1) points each: m segments on each rail and two
// joins; the bat-wing's have 2·7 + 2: seven and seven and two, beside its
// middle covering's four.
TEST(GaubeErsatz2D, BandsAsRailsAndJoins) {
  Dach sammler;
  {
    DachMitGaube r(GaubeNeu(GAUBE_FLEDERMAUS, 500, 50));
    ASSERT_EQ(r.ok, 1);
    Symbol s;
    ASSERT_EQ(GaubeErsatz2D_Erzeugen(&r.g(), r.d(), &s.r), 1);
    EXPECT_EQ(s.r.lAnzahlLinien, 4 + 2 * (7 + 7 + 2));
  }
  DachMitGaube r(GaubeNeu(GAUBE_RUND, 500, 50));
  ASSERT_EQ(r.ok, 1);
  int32_t erwartet = 0;
  for (int32_t i = 0; i < r.w().lAnzahl; ++i)
    if (r.w().pFlaechen[i].lArt == GF_BAND_DECKUNG) erwartet += 2 * (r.w().pFlaechen[i].lAnzahlPunkte / 2 - 1) + 2;
  Symbol s;
  ASSERT_EQ(GaubeErsatz2D_Erzeugen(&r.g(), r.d(), &s.r), 1);
  EXPECT_GT(erwartet, 8);
  EXPECT_EQ(s.r.lAnzahlLinien, erwartet);
}

// A terrace at the eaves does not fit and is left out of the roof: its own
// outline is drawn, not the eaves its front runs along.
TEST(GaubeErsatz2D, TerraceLeftOutOfTheRoofDrawsItsOutline) {
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_TERRASSE, 500, -50));
  ASSERT_EQ(r.ok, 1);
  ASSERT_NE(r.g().bFlaechenOk, 1);
  Symbol s;
  ASSERT_EQ(GaubeErsatz2D_Erzeugen(&r.g(), r.d(), &s.r), 1);
  ASSERT_EQ(s.r.lAnzahlLinien, 4);
  const double b = r.g().dBreite, ul = r.g().dUeberstandLinks, ur = r.g().dUeberstandRechts;
  for (int32_t i = 0; i < 4; ++i)
    for (int e = 0; e < 2; ++e) {
      const double x = s.linie(i)[2 * e];
      EXPECT_GE(x, (500 + ul) / 100 - 1e-5) << i;
      EXPECT_LE(x, (500 + b - ur) / 100 + 1e-5) << i;
    }
  EXPECT_TRUE(Geschlossen(s));
}

// A work record of one closed outline and a band: of an outline of 150
// points the first 100 lines are collected, and nothing of the band; of one
// of 60 points all 60 and the band's 2·3 + 2.
TEST(GaubeErsatz2D, AtMostAHundredLines) {
  for (int32_t ecken : {150, 60}) {
    tGaubenFlaeche f[2];
    GaubenFlaecheInit(&f[0]);
    GaubenFlaecheInit(&f[1]);
    ASSERT_EQ(bGaubenFlaechePunkteAnlegen(ecken, &f[0]), 1);
    f[0].lArt = GF_DECKUNG;
    for (int32_t k = 0; k < ecken; ++k) {
      f[0].pAussen[k][0] = 100 * std::cos(2 * M_PI * k / ecken);
      f[0].pAussen[k][1] = 100 * std::sin(2 * M_PI * k / ecken);
    }
    ASSERT_EQ(bGaubenFlaechePunkteAnlegen(8, &f[1]), 1);
    f[1].lArt = GF_BAND_FLUEGEL;
    tGaubenFlaechen w{};
    GaubenFlaechenInit(&w);
    w.lAnzahl = 2;
    w.pFlaechen = f;
    GeoMatVerschiebung(1000, 2000, 0, &w.tDormerZuWelt);
    GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 0, 0);
    std::vector<ErsatzLinie> l;
    ASSERT_TRUE(GaubenErsatzLinien(&g, nullptr, &w, 3, &l));
    ASSERT_EQ(l.size(), ecken == 150 ? 100u : 60u + 2 * 3 + 2) << ecken;
    EXPECT_NEAR(l[0].x1, 1100, 1e-3);  // moved by the placement
    EXPECT_NEAR(l[0].y1, 2000, 1e-3);
    EXPECT_NEAR(l[59].x2, 1000 + 100 * std::cos(2 * M_PI * 60 / ecken), 1e-3) << ecken;
    EXPECT_EQ(l.back().attribut, 3);
    GaubenFlaecheFreigeben(&f[0]);
    GaubenFlaecheFreigeben(&f[1]);
  }
}

// A dormer that cannot be built (no parent face) and missing inputs give 0
// and an empty record; "Fehler!" is shown.
TEST(GaubeErsatz2D, FailuresGiveNoLines) {
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
  ASSERT_EQ(r.ok, 1);
  GAUBE ohne = r.g();
  ohne.lVaterFlaeche = -1;
  Meldungen();
  Symbol s;
  s.r.lAnzahlLinien = 5;  // cleared on entry
  EXPECT_EQ(GaubeErsatz2D_Erzeugen(&ohne, r.d(), &s.r), 0);
  EXPECT_EQ(s.r.lAnzahlLinien, 0);
  EXPECT_EQ(s.r.lAnzahlPunkte, 0);
  EXPECT_EQ(s.r.pLinien, nullptr);
  const std::vector<std::string> m = Meldungen();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(), "Fehler!");
  EXPECT_EQ(GaubeErsatz2D_Erzeugen(nullptr, r.d(), &s.r), 0);
  EXPECT_EQ(GaubeErsatz2D_Erzeugen(&r.g(), nullptr, &s.r), 0);
  EXPECT_EQ(GaubeErsatz2D_Erzeugen(&r.g(), r.d(), nullptr), 0);
  EXPECT_EQ(s.r.pLinien, nullptr);
}

}  // namespace

namespace {

// The roof's outline with dormers cut in: the eaves, hips and ridge and each
// hole's edges, not the bridges that join the holes to their faces' outlines.
TEST(DachErsatz2D, OutlineWithoutTheBridgesToDormerHoles) {
  struct Fall {
    const char* was;
    std::vector<GAUBE> gauben;
    int32_t linien;
  };
  const Fall faelle[] = {
      {"none", {}, 4 + 4 + 1},
      {"terrace", {GaubeNeu(GAUBE_TERRASSE, 500, 150)}, 9 + 4},
      {"terrace and shed", {GaubeNeu(GAUBE_TERRASSE, 500, 150), GaubeNeu(GAUBE_SCHLEPP, 900, 950)}, 9 + 4 + 4},
  };
  for (const Fall& c : faelle) {
    Dach sammler;
    Walmdach r;
    GaubenSetzen(r.d(), c.gauben);
    ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1) << c.was;
    for (size_t i = 0; i < c.gauben.size(); ++i) ASSERT_EQ(Gaube(r.d(), int32_t(i)).bFlaechenOk, 1) << c.was << i;
    Symbol s;
    s.r.lUmriss = 1;
    ASSERT_EQ(DachErsatz2D_Erzeugen(r.d(), &s.r), 1) << c.was;
    EXPECT_EQ(s.r.lAnzahlLinien, c.linien) << c.was;
    // No line runs from the roof's outline into a hole.
    for (int32_t i = 0; i < s.r.lAnzahlLinien; ++i) {
      const float* l = s.linie(i);
      const bool aussen[2] = {std::fabs(l[0] + 0.5f) < 1e-4f || std::fabs(l[1] + 0.5f) < 1e-4f ||
                                  std::fabs(l[0] - 14.5f) < 1e-4f || std::fabs(l[1] - 10.5f) < 1e-4f,
                              std::fabs(l[2] + 0.5f) < 1e-4f || std::fabs(l[3] + 0.5f) < 1e-4f ||
                                  std::fabs(l[2] - 14.5f) < 1e-4f || std::fabs(l[3] - 10.5f) < 1e-4f};
      const bool hip = std::fabs(std::fabs(l[2] - l[0]) - std::fabs(l[3] - l[1])) < 1e-4f;
      EXPECT_TRUE(aussen[0] == aussen[1] || hip) << c.was << " line " << i;
    }
  }
}

}  // namespace
