// A dormer's plan symbol on the computed hip roof: each kind's lines lie on
// the edges of the faces the roof took from it, in metres, and close up; the
// record's arrays with their spare entry; the cap of 100 lines; a terrace
// cut in and one left out; failures. And the roof's own outline with
// dormers cut in, without ridges and slope breaks under a face mode word,
// and without level lines on steep lining faces.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dormer_fixture.h"
#include "face_plan.h"
#include "libs/designcore/include/designcore.h"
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
  EXPECT_EQ(m.back(), "Chyba!");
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


// Every dormer kind cut into the front face, and the roof's outline still
// has no line from its eaves into the dormer's hole.
TEST(DachErsatz2D, NoBridgeToTheHoleOfAnyDormerKind) {
  const int32_t kinds[] = {GAUBE_SCHLEPP, GAUBE_STEHEND, GAUBE_DREIECK, GAUBE_TRAPEZ,
                           GAUBE_WALM,    GAUBE_RUND,    GAUBE_FLEDERMAUS, GAUBE_TERRASSE};
  for (int32_t typ : kinds)
    for (double x : {300.0, 500.0, 700.0}) {
      Dach sammler;
      Walmdach r;
      GaubenSetzen(r.d(), {GaubeNeu(typ, x, typ == GAUBE_TERRASSE ? 150 : 50)});
      ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1) << typ << " at " << x;
      if (Gaube(r.d(), 0).bFlaechenOk != 1) continue;
      Symbol s;
      s.r.lUmriss = 1;
      ASSERT_EQ(DachErsatz2D_Erzeugen(r.d(), &s.r), 1) << typ << " at " << x;
      for (int32_t i = 0; i < s.r.lAnzahlLinien; ++i) {
        const float* l = s.linie(i);
        auto aussen = [](float px, float py) {
          return std::fabs(px + 0.5f) < 1e-4f || std::fabs(py + 0.5f) < 1e-4f || std::fabs(px - 14.5f) < 1e-4f ||
                 std::fabs(py - 10.5f) < 1e-4f;
        };
        const bool hip = std::fabs(std::fabs(l[2] - l[0]) - std::fabs(l[3] - l[1])) < 1e-4f;
        EXPECT_TRUE(aussen(l[0], l[1]) == aussen(l[2], l[3]) || hip)
            << typ << " at " << x << ": line " << i << " (" << l[0] << ", " << l[1] << ") - (" << l[2] << ", "
            << l[3] << ")";
      }
    }
}

}  // namespace

namespace {

// A 12 m x 9 m roof: the front side (y = 0) at `vorne` degrees, the others
// at 45; a mansard puts a 25-degree section on every side 2.5 m above its
// eaves. Computed, then every covering face given the mode word `modus`.
struct Planroof {
  DachHandle h;
  Planroof(double vorne, bool mansarde, int32_t modus) {
    const float xy[] = {0, 0, 12, 0, 12, 9, 0, 9};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
    for (int32_t i = 0; i < h.d->AnzahlKonturseiten; ++i) {
      Konturseite& s = h.d->Konturseiten[i];
      s.Knicke[0].Neigung = i == 0 ? vorne : 45;
      if (!mansarde) continue;
      Knick* k = static_cast<Knick*>(heap_calloc(2, sizeof(Knick)));
      k[0] = k[1] = s.Knicke[0];
      k[0].Neigung = 70;
      k[1].Neigung = 25;
      k[1].Hoehe = s.Knicke[0].Hoehe + 250;
      heap_free(s.Knicke);
      s.Knicke = k;
      s.AnzahlKnicke = 2;
    }
    h.d->NeuBerechnen = 1;
    ok = BerechneDasDachNeu(h.d, 0) == 1;
    DachGeometrie& g = *h.d->Eindeckung;
    for (int32_t f = 0; f < g.AnzahlFlaechen; ++f)
      if (g.Flaechen[f].Typ == EINDECKUNG) g.Flaechen[f].Modus = modus;
  }
  bool ok = false;
  DACH_Struktur* d() { return h.d; }
};

// The kind of the covering edge whose plan ends are the line's (metres),
// -1 for none.
int32_t Kantentyp(DACH_Struktur* d, const float* l) {
  const DachGeometrie& g = *d->Eindeckung;
  auto bei = [](const Dachpunkt& p, float x, float y) {
    return std::fabs(p.X / 100 - x) < 1e-4 && std::fabs(p.Y / 100 - y) < 1e-4;
  };
  for (int32_t k = 0; k < g.AnzahlKanten; ++k) {
    const Dachkante& e = g.Kanten[k];
    if (e.Anfang < 0 || e.Ende < 0) continue;
    const Dachpunkt &a = g.Punkte[e.Anfang], &b = g.Punkte[e.Ende];
    if ((bei(a, l[0], l[1]) && bei(b, l[2], l[3])) || (bei(a, l[2], l[3]) && bei(b, l[0], l[1]))) return e.Typ;
  }
  return -1;
}

// The slope of the lining face whose plan holds (x, y) metres; -1 for none.
double Futterneigung(DACH_Struktur* d, double x, double y) {
  const DachGeometrie& g = *d->Innenausbau;
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g.Flaechen[f];
    if (fl.Typ != INNENAUSBAU) continue;
    if (FlaecheDecktPunkt(g, fl, x, y)) return fl.Neigung;
  }
  return -1;
}

// Through the entry: a nonzero mode word leaves the ridge and slope-break
// edges out of the outline (and only those); a lining face steeper than
// about 84.8 degrees gets no level lines while the roof's others do.
TEST(DachErsatz2D, ModeWordAndSteepLiningFaces) {
  struct Fall {
    const char* was;
    double vorne;
    bool mansarde;
    int32_t modus;
    int32_t umriss;    // the outline switch
    float ebene;       // the one level's height (m), 0 for none
    int32_t firste, brueche, andere;  // outline lines along ridges, slope breaks, other edges
    bool steileEbene;  // level lines on the front face
  };
  const Fall faelle[] = {
      {"hip", 45, false, 0, 1, 0, 1, 0, 8, false},
      {"hip, mode 1", 45, false, 1, 1, 0, 0, 0, 8, false},
      {"mansard", 45, true, 0, 1, 0, 1, 4, 12, false},
      {"mansard, mode 2", 45, true, 2, 1, 0, 0, 0, 12, false},
      {"mansard, mode -1", 45, true, -1, 1, 0, 0, 0, 12, false},
      // 4 m lies within every lining face's heights.
      {"front at 84 degrees, levels", 84, false, 0, 0, 4, 0, 0, 0, true},
      {"front at 85 degrees, levels", 85, false, 0, 0, 4, 0, 0, 0, false},
      {"front at 85 degrees, mode 1, outline and levels", 85, false, 1, 1, 4, 0, 0, 8, false},
  };
  const int32_t ebenenAttribut[] = {0, 9};
  for (const Fall& c : faelle) {
    const float hoehen[] = {0, c.ebene};
    Dach sammler;
    Planroof r(c.vorne, c.mansarde, c.modus);
    ASSERT_TRUE(r.ok) << c.was;
    Symbol s;
    s.r.lUmriss = c.umriss;
    s.r.lAnzahlEbenen = c.ebene > 0 ? 1 : 0;
    s.r.pEbenenHoehen = hoehen;
    s.r.pEbenenAttribute = ebenenAttribut;
    ASSERT_EQ(DachErsatz2D_Erzeugen(r.d(), &s.r), 1) << c.was;
    int32_t firste = 0, brueche = 0, andere = 0, ebene = 0, steil = 0;
    for (int32_t i = 0; i < s.r.lAnzahlLinien; ++i) {
      const float* l = s.linie(i);
      if (s.r.pAttribute[i] == kAttribut) {
        const int32_t t = Kantentyp(r.d(), l);
        EXPECT_GE(t, 0) << c.was << " line " << i << " lies on no covering edge";
        (t == FIRST ? firste : t == DACHBRUCH ? brueche : andere)++;
        continue;
      }
      ASSERT_EQ(s.r.pAttribute[i], 9) << c.was << " line " << i;
      ++ebene;
      const double n = Futterneigung(r.d(), (l[0] + l[2]) / 2, (l[1] + l[3]) / 2);
      EXPECT_GE(n, 0) << c.was << " level line " << i << " lies on no lining face";
      steil += std::fabs(n - c.vorne) < 1e-6 && c.vorne != 45;
    }
    EXPECT_EQ(firste, c.firste) << c.was;
    EXPECT_EQ(brueche, c.brueche) << c.was;
    EXPECT_EQ(andere, c.andere) << c.was;
    if (c.ebene > 0) {
      EXPECT_GE(ebene - steil, 3) << c.was << ": the 45-degree faces have their level lines";
    } else {
      EXPECT_EQ(ebene, 0) << c.was;
    }
    EXPECT_EQ(steil > 0, c.steileEbene) << c.was << ": " << steil << " level lines on the front face";
  }
}

}  // namespace
