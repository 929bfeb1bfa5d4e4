// Roofs with courtyards through the stages after the faces: the courtyards'
// eaves find their sides, get their boxes and gutters and are drawn in the
// plan symbol; the eaves repair and the eaves moves work on them; the lining,
// elements and slabs are sound.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "contour.h"
#include "contour_edit.h"
#include "details.h"
#include "dormer_fixture.h"
#include "eaves_repair.h"
#include "edges.h"
#include "faces.h"
#include "gesims.h"
#include "gesims_kasten.h"
#include "plan_symbol.h"
#include "roof_geo.h"
#include "stage_checks.h"

namespace {

struct Hofdach {
  const char* was;
  std::vector<float> aussen;               // metres
  std::vector<std::vector<float>> hoefe;  // metres
};

const Hofdach kDaecher[] = {
    {"a square with a square courtyard", {0, 0, 12, 0, 12, 12, 0, 12}, {{4, 4, 8, 4, 8, 8, 4, 8}}},
    {"an L with a courtyard", {0, 0, 16, 0, 16, 8, 8, 8, 8, 16, 0, 16}, {{2, 2, 6, 2, 6, 6, 2, 6}}},
    {"a long block with two courtyards",
     {0, 0, 20, 0, 20, 10, 0, 10},
     {{3, 3, 7, 3, 7, 7, 3, 7}, {13, 3, 17, 3, 17, 7, 13, 7}}},
};

// The roof at the settings' slope with the later stages' settings, computed.
void Bauen(const Hofdach& c, DachHandle& h, bool bisTraufe) {
  ASSERT_EQ(Dach32CreateHandle(int32_t(c.aussen.size() / 2), c.aussen.data(), &h.d), 1) << c.was;
  for (const auto& hof : c.hoefe) ASSERT_EQ(Dach32SetzeInnenring(h.d, int32_t(hof.size() / 2), hof.data()), 1) << c.was;
  SpaetereStufenEinstellen(h.d, bisTraufe);
  h.d->NeuBerechnen = 1;
  ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1) << c.was;
}

// The number of the first side of courtyard r in the look-ups' numbering.
int32_t ErsteHofseite(const DACH_Struktur* d, int32_t r) {
  int32_t n = d->AnzahlHilfskontur;
  for (int32_t i = 0; i < r; ++i) n += d->Innenringe[i].AnzahlSeiten;
  return n;
}

// The eaves corners of courtyard r (cm).
std::vector<std::array<double, 2>> Hoftraufe(const DACH_Struktur* d, int32_t r) {
  const DachInnenring& ring = d->Innenringe[r];
  std::vector<double> x(size_t(ring.AnzahlSeiten)), y(x.size());
  EXPECT_EQ(bInnenringOffen(&ring, x.data(), y.data()), 1);
  std::vector<std::array<double, 2>> p;
  for (size_t i = 0; i < x.size(); ++i) p.push_back({x[i], y[i]});
  return p;
}

// The covering's eaves edge over the plan segment a-b (both ends within
// 1e-6), -1 when none.
int32_t TraufeUeber(const DACH_Struktur* d, const std::array<double, 2>& a, const std::array<double, 2>& b) {
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t e = 0; e < g.AnzahlKanten; ++e) {
    if (g.Kanten[e].Typ != TRAUFE) continue;
    const Dachpunkt &p = g.Punkte[g.Kanten[e].Anfang], &q = g.Punkte[g.Kanten[e].Ende];
    auto bei = [](const Dachpunkt& u, const std::array<double, 2>& v) {
      return std::hypot(u.X - v[0], u.Y - v[1]) < 1e-6;
    };
    if ((bei(p, a) && bei(q, b)) || (bei(p, b) && bei(q, a))) return e;
  }
  return -1;
}

// Every stage computes soundly, to the eaves and to the walls.
TEST(HofdachStufen, EveryStageIsSound) {
  for (const Hofdach& c : kDaecher)
    for (bool bisTraufe : {false, true}) {
      Dach meldungen;
      DachHandle h;
      Bauen(c, h, bisTraufe);
      DachPruefenOhneFehler(h.d, h.d->Generelles.Neigung, c.was);
      EXPECT_EQ(SpaetereStufenPruefen(h.d), "") << c.was << (bisTraufe ? " to the eaves" : " to the walls");
    }
}

// Each courtyard side's eaves edge finds that side, its face names it, and
// the side's neighbours are the courtyard's own.
TEST(HofdachStufen, CourtyardEavesFindTheirSides) {
  for (const Hofdach& c : kDaecher) {
    DachHandle h;
    Bauen(c, h, true);
    DACH_Struktur* d = h.d;
    ASSERT_EQ(lSeitenAnzahl(d), d->AnzahlHilfskontur + 4 * int32_t(c.hoefe.size())) << c.was;
    for (int32_t r = 0; r < d->AnzahlInnenringe; ++r) {
      const auto t = Hoftraufe(d, r);
      const int32_t m = int32_t(t.size()), erste = ErsteHofseite(d, r);
      for (int32_t i = 0; i < m; ++i) {
        const std::string was = std::string(c.was) + ", courtyard " + std::to_string(r) + " side " + std::to_string(i);
        const int32_t e = TraufeUeber(d, t[size_t(i)], t[size_t((i + 1) % m)]);
        ASSERT_GE(e, 0) << was;
        int32_t err = 0;
        EXPECT_EQ(lKonturseiteUnterTraufe(e, d, &err), erste + i) << was;
        EXPECT_EQ(err, 0) << was;
        EXPECT_EQ(d->Eindeckung->Flaechen[d->Eindeckung->Kanten[e].Flaeche].Seite, erste + i) << was;
        int32_t kante = -1;
        EXPECT_EQ(lTraufeUeberKonturseite(1, erste + i, d, &kante, &err), d->Eindeckung->Kanten[e].Flaeche) << was;
        EXPECT_EQ(kante, e) << was;
        int32_t seite = -1;
        Konturseite *vor = nullptr, *eigen = nullptr, *nach = nullptr, *nachNach = nullptr;
        DACH_Struktur* gaube = nullptr;
        TraufkantenSeitenSuchen(e, d->Eindeckung->Kanten[e].Flaeche, d, &seite, &vor, &eigen, &nach, &nachNach,
                                &gaube, &err);
        EXPECT_EQ(err, 0) << was;
        EXPECT_EQ(seite, erste + i) << was;
        const Konturseite* s = d->Innenringe[r].Seiten;
        EXPECT_EQ(vor, s + (i + m - 1) % m) << was;
        EXPECT_EQ(eigen, s + i) << was;
        EXPECT_EQ(nach, s + (i + 1) % m) << was;
        EXPECT_EQ(nachNach, s + (i + 2) % m) << was;
        int32_t j = erste + i, v = -1, n = -1;
        EXPECT_EQ(KonturNachbarn(&j, &v, &n, d, &err), 1) << was;
        EXPECT_EQ(v, erste + (i + m - 1) % m) << was;
        EXPECT_EQ(n, erste + (i + 1) % m) << was;
        EXPECT_DOUBLE_EQ(dSeitenRichtung(erste + i, 0, d),
                         std::fmod(std::atan2(s[(i + 1) % m].Y - s[i].Y, s[(i + 1) % m].X - s[i].X) * 180 / M_PI + 360,
                                   360))
            << was;
      }
    }
  }
}

// Points of element i all within the plan box (cm).
bool ImKasten(const Pools& p, int32_t i, double x0, double y0, double x1, double y1) {
  const tPolyElement& e = p.e[i];
  for (int32_t j = 0; j < e.lAnzahlPunkte; ++j)
    for (const double* q : {p.k[e.lErsterPunkt + j].tPunkt1, p.k[e.lErsterPunkt + j].tPunkt2}) {
      double w[3];
      GeoPunktTransformieren(q, &e.tTrans, w);
      if (w[0] < x0 || w[0] > x1 || w[1] < y0 || w[1] > y1) return false;
    }
  return true;
}

// Under each courtyard side's eaves a soffit and a front board, running on
// round the courtyard without end boards, and a gutter, all within the
// courtyard's walls. (The element pools are process-wide: one set at a time.)
TEST(HofdachStufen, CourtyardEavesGetBoxesAndGutters) {
  for (const Hofdach& c : kDaecher) {
    DachHandle h;
    Bauen(c, h, true);
    DACH_Struktur* d = h.d;
    for (size_t r = 0; r < c.hoefe.size(); ++r) {
      const auto& hof = c.hoefe[r];
      const double x0 = hof[0] * 100 - 0.5, y0 = hof[1] * 100 - 0.5, x1 = hof[4] * 100 + 0.5, y1 = hof[5] * 100 + 0.5;
      const std::string was = std::string(c.was) + ", courtyard " + std::to_string(r);
      {
        Pools p;
        int32_t err = 0;
        DachGesimsPolygoneErzeugen(0, 0, d, &p.nk, &p.k, &p.ne, &p.e, &err);
        ASSERT_EQ(err, 0) << was;
        int32_t bretter = 0, platten = 0;
        for (int32_t i = 0; i < p.ne; ++i) {
          if (!ImKasten(p, i, x0, y0, x1, y1)) continue;
          EXPECT_EQ(ElementGeschlossen(p, i), "") << was << " box " << i;
          bretter += p.e[i].lTyp == GESIMS_ELEMENT;
          platten += p.e[i].lTyp == 26;
        }
        EXPECT_EQ(bretter, 2 * 4) << was;
        EXPECT_EQ(platten, 0) << was;
      }
      Pools p;
      int32_t err = 0;
      DachrinnenErzeugen(15, -4, d, &p.nk, &p.k, &p.ne, &p.e, &err);
      ASSERT_EQ(err, 0) << was;
      int32_t laeufe = 0;
      for (int32_t i = 0; i < p.ne; ++i)
        if (ImKasten(p, i, x0, y0, x1, y1)) laeufe += p.e[i].lTyp == ELEMENT_DACHRINNE;
      EXPECT_EQ(laeufe, 4) << was;
    }
  }
}

// The plan symbol's outline draws each courtyard's eaves ring.
TEST(HofdachStufen, PlanSymbolDrawsTheCourtyardsEaves) {
  for (const Hofdach& c : kDaecher) {
    DachHandle h;
    Bauen(c, h, true);
    DachErsatz2D s{};
    const int32_t attribut = 3;
    s.lUmriss = 1;
    s.pUmrissAttribut = &attribut;
    ASSERT_EQ(DachErsatz2D_Erzeugen(h.d, &s), 1) << c.was;
    for (int32_t r = 0; r < h.d->AnzahlInnenringe; ++r) {
      const auto t = Hoftraufe(h.d, r);
      for (size_t i = 0; i < t.size(); ++i) {
        const auto &a = t[i], &b = t[(i + 1) % t.size()];
        bool gezeichnet = false;
        for (int32_t k = 0; k < s.lAnzahlLinien && !gezeichnet; ++k) {
          const float* l = s.pLinien + 4 * k;
          auto bei = [](const float* p, const std::array<double, 2>& q) {
            return std::hypot(p[0] - q[0] / 100, p[1] - q[1] / 100) < 1e-5;
          };
          gezeichnet = (bei(l, a) && bei(l + 2, b)) || (bei(l, b) && bei(l + 2, a));
        }
        EXPECT_TRUE(gezeichnet) << c.was << ", courtyard " << r << " side " << i;
      }
    }
    DachErsatz2D_HeapFree(&s);
  }
}

// One courtyard side's eaves 1 cm higher (the side along x 400): at both of
// its corners the lower neighbouring face's verge is moved out by the
// overhang less 0.1, as at the inner corner of an L, onto the higher side's
// wall: its eaves end along the eaves, its other end along the valley.
TEST(HofdachStufen, EavesRepairAtACourtyardsHigherEaves) {
  const Hofdach& c = kDaecher[0];
  DachHandle h;
  ASSERT_EQ(Dach32CreateHandle(4, c.aussen.data(), &h.d), 1);
  ASSERT_EQ(Dach32SetzeInnenring(h.d, 4, c.hoefe[0].data()), 1);
  h.d->Innenringe[0].Seiten[0].Knicke[0].Hoehe += 1;
  int32_t err = 1;
  DachflaechenBerechnen(h.d, &err);
  ASSERT_EQ(err, 0);
  DachKantenAnalyse(h.d, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *h.d->Eindeckung;
  const std::vector<Dachpunkt> vorher(g.Punkte, g.Punkte + g.AnzahlPunkte);
  DachTraufenSanieren(h.d, &err);
  ASSERT_EQ(err, 0);
  std::vector<std::array<double, 4>> bewegt;
  for (int32_t i = 0; i < g.AnzahlPunkte; ++i) {
    const Dachpunkt &a = vorher[size_t(i)], &b = g.Punkte[i];
    if (std::hypot(a.X - b.X, a.Y - b.Y) > 1e-9) bewegt.push_back({a.X, a.Y, b.X, b.Y});
  }
  ASSERT_EQ(bewegt.size(), 4u);
  int32_t traufenEnden = 0;
  for (const auto& p : bewegt) {
    EXPECT_NEAR(p[2], 400.1, 1e-6) << p[0] << "," << p[1];
    const double dy = std::fabs(p[3] - p[1]);
    EXPECT_TRUE(dy < 1e-9 || std::fabs(dy - (p[0] - p[2])) < 1e-6) << p[0] << "," << p[1];
    traufenEnden += dy < 1e-9 && (std::fabs(p[1] - 450) < 1e-9 || std::fabs(p[1] - 750) < 1e-9);
  }
  EXPECT_EQ(traufenEnden, 2);
  EXPECT_EQ(SpaetereStufenPruefen(h.d), "");
}

// Raising the eaves of a courtyard's face moves that courtyard side's eaves
// section, which the recomputed roof follows; the counts see its eaves.
TEST(HofdachStufen, EavesMovesOnACourtyardsFace) {
  const Hofdach& c = kDaecher[2];
  DachHandle h;
  Bauen(c, h, true);
  DACH_Struktur* d = h.d;
  const int32_t seite = ErsteHofseite(d, 1) + 2;
  Konturseite& s = d->Innenringe[1].Seiten[2];
  const double vorher = s.Knicke[0].Hoehe;
  int32_t k = -1;
  const int32_t f = Dach32lSucheFlaecheZurKonturseite(seite, d);
  ASSERT_GE(f, 0);
  EXPECT_EQ(d->Eindeckung->Flaechen[f].Seite, seite);
  int32_t gewoehnlich = 0, giebel = 0;
  ASSERT_EQ(TraufenDerFlaecheZaehlen(d, f, &gewoehnlich, &giebel), 1);
  EXPECT_EQ(gewoehnlich, 1);
  EXPECT_EQ(giebel, 0);
  bDach32VerschiebeTraufenDieserFlaeche(d, seite, 30);
  EXPECT_DOUBLE_EQ(s.Knicke[0].Hoehe, vorher + 30);
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t i = 0; i < 4; ++i) {
      if (r == 1 && i == 2) continue;
      EXPECT_DOUBLE_EQ(d->Innenringe[r].Seiten[i].Knicke[0].Hoehe, vorher) << r << " " << i;
    }
  d->NeuBerechnen = 1;
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  const int32_t f2 = Dach32lSucheFlaecheZurKonturseite(seite, d);
  ASSERT_GE(f2, 0);
  int32_t err = 0;
  ASSERT_EQ(lTraufeUeberKonturseite(1, seite, d, &k, &err), f2);
  EXPECT_NEAR(d->Eindeckung->Punkte[d->Eindeckung->Kanten[k].Anfang].Z, vorher + 30, 1e-6);
}

}  // namespace
