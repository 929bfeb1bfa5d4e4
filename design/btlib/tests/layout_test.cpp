// The roof face layout: table helpers, a case table of roofs, the probe's
// reviewed output and refused memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"
#include "heap_faults.h"
#include "layout_builder.h"

namespace {

double flaeche2D(const std::vector<std::pair<double, double>>& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    auto& a = p[i];
    auto& b = p[(i + 1) % p.size()];
    s += a.first * b.second - b.first * a.second;
  }
  return s / 2;
}

bool imPolygon(double x, double y, const std::vector<std::pair<double, double>>& p) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) +
                p[i].first)
      in = !in;
  return in;
}

std::vector<std::pair<double, double>> plan(const RingEcken& r) {
  std::vector<std::pair<double, double>> p;
  for (auto& c : r) p.push_back({c.x, c.y});
  return p;
}

std::vector<std::pair<double, double>> plan(const tAusmittlungFlaeche& f) {
  std::vector<std::pair<double, double>> p;
  for (int32_t i = 0; i < f.lAnzahl; ++i) p.push_back({f.pPunkte[i][0], f.pPunkte[i][1]});
  return p;
}

// Every face lies in one plane; returns the largest distance of a corner from
// the plane through the face's first corner with the face's Newell normal.
double unebenheit(const tAusmittlungFlaeche& f) {
  double n[3] = {0, 0, 0};
  for (int32_t i = 0; i < f.lAnzahl; ++i) {
    const double* a = f.pPunkte[i];
    const double* b = f.pPunkte[(i + 1) % f.lAnzahl];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  double worst = 0;
  for (int32_t i = 0; i < f.lAnzahl; ++i) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (f.pPunkte[i][k] - f.pPunkte[0][k]) * n[k] / l;
    worst = std::max(worst, std::fabs(d));
  }
  return worst;
}

// The length of the faces' edges that no other face runs back along and
// that do not lie on an eaves ring: where faces meet, each edge must be
// covered by edges of the faces beside it.
double offeneKantenlaenge(const tAusmittlungErgebnis& out, const std::vector<RingEcken>& ringe) {
  struct V {
    double x, y, z;
  };
  auto punkt = [](const double* p) { return V{p[0], p[1], p[2]}; };
  // The parameter of q along a-b; NaN when q is off the line.
  auto auf = [](const V& q, const V& a, const V& b) {
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = ((q.x - a.x) * d[0] + (q.y - a.y) * d[1] + (q.z - a.z) * d[2]) / l2;
    const double e[3] = {a.x + t * d[0] - q.x, a.y + t * d[1] - q.y, a.z + t * d[2] - q.z};
    return std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) < 1e-4 ? t : std::nan("");
  };
  double offen = 0;
  for (int32_t f = 0; f < out.lAnzahl; ++f) {
    const tAusmittlungFlaeche& F = out.pFlaechen[f];
    for (int32_t i = 0; i < F.lAnzahl; ++i) {
      const V a = punkt(F.pPunkte[i]), b = punkt(F.pPunkte[(i + 1) % F.lAnzahl]);
      const double l = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
      if (l < 1e-6) continue;
      bool traufe = false;
      for (const RingEcken& r : ringe)
        for (size_t k = 0; k < r.size() && !traufe; ++k) {
          const V p{r[k].x, r[k].y, a.z}, q{r[(k + 1) % r.size()].x, r[(k + 1) % r.size()].y, a.z};
          const double ta = auf(a, p, q), tb = auf(b, p, q);
          traufe = std::fabs(a.z - b.z) < 1e-6 && ta > -1e-6 && ta < 1 + 1e-6 && tb > -1e-6 &&
                   tb < 1 + 1e-6;
        }
      if (traufe) continue;
      std::vector<std::pair<double, double>> stuecke;
      for (int32_t g = 0; g < out.lAnzahl; ++g) {
        if (g == f) continue;
        const tAusmittlungFlaeche& G = out.pFlaechen[g];
        for (int32_t j = 0; j < G.lAnzahl; ++j) {
          const double tc = auf(punkt(G.pPunkte[j]), a, b), td = auf(punkt(G.pPunkte[(j + 1) % G.lAnzahl]), a, b);
          // Another face runs the line the other way (NaN compares false).
          if (tc > td) stuecke.push_back({std::max(0.0, td), std::min(1.0, tc)});
        }
      }
      std::sort(stuecke.begin(), stuecke.end());
      double bis = 0, gedeckt = 0;
      for (auto& s : stuecke) {
        if (s.second <= bis) continue;
        gedeckt += s.second - std::max(bis, s.first);
        bis = s.second;
      }
      offen += (1 - gedeckt) * l;
    }
  }
  return offen;
}

struct Fall {
  const char* name;
  RingEcken aussen;
  std::vector<RingEcken> hoefe;
  int minFlaechen;
  // The plan the faces tile; empty: the outline itself.
  RingEcken dach;
};

RingEcken mansarde() {
  RingEcken r = rechteck(0, 0, 1000, 600, 60);
  for (auto& c : r) c.segs.push_back({AUSM_ABSCHNITT_KNICK, 150, 30});
  return r;
}

RingEcken traufen() {
  RingEcken r = rechteck(0, 0, 1000, 600);
  r[0].segs[0].hoehe = 250;
  r[1].segs[0].hoehe = 280;
  r[2].segs[0].hoehe = 250;
  r[3].segs[0].hoehe = 300;
  return r;
}

RingEcken giebel() {
  RingEcken r = rechteck(0, 0, 1000, 600, 40);
  r[1].segs[0].neigung = 90;
  r[3].segs[0].neigung = 90;
  return r;
}

RingEcken erker() {
  return {eck(0, 0),       bezug(400, 0, 0), bezug(400, -100, 0), bezug(600, -100, 4),
          eck(600, 0),     eck(1000, 0),     eck(1000, 600),      eck(0, 600)};
}

std::vector<Fall> faelle() {
  return {
      {"rectangle", rechteck(0, 0, 1000, 600), {}, 4, {}},
      {"L", {eck(0, 0), eck(1000, 0), eck(1000, 400), eck(400, 400), eck(400, 1000), eck(0, 1000)},
       {}, 6, {}},
      {"T",
       {eck(0, 600), eck(400, 600), eck(400, 0), eck(800, 0), eck(800, 600), eck(1200, 600),
        eck(1200, 1000), eck(0, 1000)},
       {}, 8, {}},
      {"mansard", mansarde(), {}, 8, {}},
      {"raised eaves", traufen(), {}, 4, {}},
      {"gables", giebel(), {}, 2, {}},
      {"reference notch", erker(), {}, 4, {}},
      {"clockwise", {eck(0, 0), eck(0, 600), eck(1000, 600), eck(1000, 0)}, {}, 4, {}},
      // Far from the origin, the two halves of the front 0.03 degrees out of
      // line: their planes are nearly one, and still meet in a hip.
      {"nearly straight corner",
       {eck(-500, 50000), eck(0, 49999.7), eck(500, 50000), eck(500, 50600), eck(-500, 50600)},
       {}, 5, {}},
      // A slope per side. The front of the side from (2350, 1500), cut in
      // two by the ridge over the courtyard, comes into line with
      // the steeper front of the side from (1800, 1350) where the face of
      // the step between them closes: only its western piece joins that run
      // and takes the steeper slope; the eastern piece keeps its own.
      {"step whose fronts come into line",
       {eck(-50, -50, 54.0393), eck(650, -50, 44.0722), eck(650, 300, 20.7450), eck(1200, 300, 40.1772),
        eck(1200, 350, 31.8651), eck(1500, 350, 55.0125), eck(1500, 0, 29.0764), eck(1900, 0, 34.3733),
        eck(1900, 200, 54.1861), eck(2450, 200, 40.5801), eck(2450, 50, 58.1704), eck(3150, 50, 27.1304),
        eck(3150, 150, 57.9811), eck(3850, 150, 50.3238), eck(3850, 1100, 51.2736), eck(3550, 1100, 38.9938),
        eck(3550, 950, 47.6382), eck(3150, 950, 41.3439), eck(3150, 1600, 23.2182), eck(2550, 1600, 52.8419),
        eck(2550, 1800, 52.2017), eck(2350, 1800, 53.1647), eck(2350, 1500, 28.4822), eck(1800, 1500, 57.4202),
        eck(1800, 1350, 52.7539), eck(1500, 1350, 59.3493), eck(1500, 900, 32.9394), eck(1200, 900, 33.0343),
        eck(1200, 1400, 31.4146), eck(550, 1400, 20.3492), eck(550, 850, 37.6346), eck(-50, 850, 23.1537)},
       {{eck(2050, 450, 48.5108), eck(2050, 1250, 45.8272), eck(2200, 1250, 46.1263), eck(2200, 450, 57.2503)}},
       32, {}},
      {"one courtyard", rechteck(0, 0, 2000, 1200), {hof(600, 400, 800, 400)}, 8, {}},
      {"two courtyards", rechteck(0, 0, 3000, 1200),
       {hof(400, 400, 800, 400), hof(1800, 400, 800, 400)}, 12, {}},
      // The face of the short side at (-703, -402) closes 206 high; the hip
      // of the side after it bends there by a quarter of a degree, among
      // levels a few millimetres apart.
      {"star whose hip bends among close levels",
       {eck(932, 101), eck(759, 525), eck(421, 483), eck(338, 782), eck(-46, 615), eck(-322, 763),
        eck(-388, 566), eck(-613, 356), eck(-697, 181), eck(-594, -89), eck(-703, -402),
        eck(-520, -512), eck(-259, -670), eck(28, -807), eck(263, -617), eck(592, -701),
        eck(549, -300), eck(800, -166)},
       {}, 18, {}},
  };
}

class Layout : public ::testing::TestWithParam<Fall> {
 protected:
  void SetUp() override { BtlibZuruecksetzen(); }
};

TEST_P(Layout, FacesArePlanarAndTileThePlan) {
  const Fall& f = GetParam();
  tAusmittlungEingabe in = eingabeBauen(f.aussen, f.hoefe);
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  EXPECT_GE(out.lAnzahl, f.minFlaechen);
  double summe = 0;
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    EXPECT_LT(unebenheit(out.pFlaechen[i]), 1e-6) << "face " << i;
    double a = flaeche2D(plan(out.pFlaechen[i]));
    EXPECT_GT(a, 0) << "face " << i << " runs clockwise";
    summe += a;
  }
  auto aussen = plan(f.dach.empty() ? f.aussen : f.dach);
  double soll = std::fabs(flaeche2D(aussen));
  std::vector<std::vector<std::pair<double, double>>> loecher;
  for (auto& h : f.hoefe) {
    loecher.push_back(plan(h));
    soll -= std::fabs(flaeche2D(loecher.back()));
  }
  EXPECT_NEAR(summe, soll, 1e-6 * soll);
  // Where every side rises from one eaves height (no walls, gables or
  // reference sides), faces meet only one another.
  std::vector<RingEcken> ringe = {f.dach.empty() ? f.aussen : f.dach};
  ringe.insert(ringe.end(), f.hoefe.begin(), f.hoefe.end());
  bool nurTraufen = true;
  for (const RingEcken& r : ringe)
    for (const Corner& c : r)
      for (const Seg& g : c.segs)
        nurTraufen = nurTraufen && g.art != AUSM_ABSCHNITT_BEZUG && g.neigung < 90 &&
                     (g.art != AUSM_ABSCHNITT_TRAUFE || g.hoehe == 0);
  if (nurTraufen) EXPECT_LT(offeneKantenlaenge(out, ringe), 1e-3);
  // Every sample point of the roof lies in exactly one face.
  double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
  for (auto& p : aussen) {
    minx = std::min(minx, p.first);
    maxx = std::max(maxx, p.first);
    miny = std::min(miny, p.second);
    maxy = std::max(maxy, p.second);
  }
  int fehler = 0;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) {
      double x = minx + (maxx - minx) * (i + 0.5137) / 40, y = miny + (maxy - miny) * (j + 0.4871) / 40;
      bool dach = imPolygon(x, y, aussen);
      for (auto& l : loecher) dach = dach && !imPolygon(x, y, l);
      int treffer = 0;
      for (int32_t k = 0; k < out.lAnzahl; ++k) treffer += imPolygon(x, y, plan(out.pFlaechen[k]));
      if (treffer != (dach ? 1 : 0)) ++fehler;
    }
  EXPECT_EQ(fehler, 0);
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout, ::testing::ValuesIn(faelle()),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           std::string s = i.param.name;
                           for (char& c : s)
                             if (c == ' ') c = '_';
                           return s;
                         });

// A bay whose front is a zigzag of 241 reference corners: the chain is
// taken out whole (no working list cuts it off) and the bay is roofed by
// the planes of the two front edges.
RingEcken zackenErker() {
  RingEcken r = {eck(0, 0), bezug(400, 0, 0)};
  std::vector<std::pair<double, double>> zacken;
  for (int i = 0; i < 120; ++i) {
    zacken.push_back({400 + i * 200.0 / 120, -100});
    zacken.push_back({400 + (i + 0.5) * 200.0 / 120, -110});
  }
  zacken.push_back({600, -100});
  size_t halb = zacken.size() / 2;
  int next = static_cast<int>(2 + zacken.size());
  for (size_t i = 0; i < zacken.size(); ++i)
    r.push_back(bezug(zacken[i].first, zacken[i].second, i < halb ? 0 : next));
  r.push_back(eck(600, 0));
  r.push_back(eck(1000, 0));
  r.push_back(eck(1000, 600));
  r.push_back(eck(0, 600));
  return r;
}

TEST(LayoutRun, LongReferenceChain) {
  BtlibZuruecksetzen();
  RingEcken r = zackenErker();
  ASSERT_GT(r.size(), 240u);
  tAusmittlungEingabe in = eingabeBauen(r);
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  double summe = 0;
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    EXPECT_LT(unebenheit(out.pFlaechen[i]), 1e-6) << "face " << i;
    summe += flaeche2D(plan(out.pFlaechen[i]));
  }
  EXPECT_NEAR(summe, std::fabs(flaeche2D(plan(r))), 1e-3);
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

// Two edges on one line: the long one carries a kink at 50 that keeps its
// slope, the short one kinks to 60 at 100, and the long one takes the 60 into
// its segment active there. Once the short one has gone under the hip, the
// long one must keep rising with 60 on its own.
TEST(LayoutRun, UnifiedSlopeGoesIntoTheActiveSegment) {
  BtlibZuruecksetzen();
  RingEcken r = {eck(0, 0), eck(1000, 0), eck(1300, 0), eck(1300, 800), eck(0, 800)};
  r[0].segs.push_back({AUSM_ABSCHNITT_KNICK, 50, 45});
  r[1].segs.push_back({AUSM_ABSCHNITT_KNICK, 100, 60});
  tAusmittlungEingabe in = eingabeBauen(r);
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  int oben = 0;
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    const auto& f = out.pFlaechen[i];
    if (f.lKante > 1) continue;
    for (int32_t c = 0; c < f.lAnzahl; ++c) {
      double y = f.pPunkte[c][1], z = f.pPunkte[c][2];
      if (z <= 100 + 1e-6) continue;
      ++oben;
      EXPECT_NEAR(z, 100 + (y - 100) * std::tan(60 * M_PI / 180), 1e-6) << "face " << i;
    }
  }
  EXPECT_GT(oben, 0);
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

TEST(LayoutRun, RectangleRidgeHipsAndFaceNumbers) {
  BtlibZuruecksetzen();
  tAusmittlungEingabe in = eingabeBauen(rechteck(0, 0, 1000, 600));
  for (int i = 0; i < 4; ++i) in.pEcken[i].pAbschnitte[0].dHoehe = 250;
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  ASSERT_EQ(out.lAnzahl, 4);
  EXPECT_EQ(out.pFlaechen[0].lAnzahl, 4);  // long sides: quadrilaterals
  EXPECT_EQ(out.pFlaechen[1].lAnzahl, 3);  // short sides: triangles
  double top = 0;
  for (int32_t i = 0; i < out.lAnzahl; ++i)
    for (int32_t c = 0; c < out.pFlaechen[i].lAnzahl; ++c)
      top = std::max(top, out.pFlaechen[i].pPunkte[c][2]);
  EXPECT_NEAR(top, 550, 1e-9);  // eaves 250 + ridge 300
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(in.pEcken[i].pAbschnitte[0].lFlaeche, i);
    EXPECT_EQ(in.pEcken[i].pAbschnitte[0].dHoehe, 250);
    EXPECT_EQ(out.pFlaechen[i].lKante, i);
  }
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

TEST(LayoutRun, ClockwiseInputComesBackCounterClockwise) {
  BtlibZuruecksetzen();
  RingEcken r = {eck(0, 0, 30), eck(0, 600, 40), eck(1000, 600, 50), eck(1000, 0, 60)};
  tAusmittlungEingabe in = eingabeBauen(r);
  tAusmittlungEcke* alt = in.pEcken;
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  EXPECT_NE(in.pEcken, alt);  // new arrays
  // New corner i has the position of old corner (n - i) mod n and the
  // segments of old corner n - 1 - i: every edge keeps its slope.
  EXPECT_EQ(in.pEcken[1].dX, 1000);
  EXPECT_EQ(in.pEcken[1].dY, 0);
  EXPECT_EQ(in.pEcken[0].pAbschnitte[0].dNeigung, 60);  // the edge (0,0)-(1000,0)
  EXPECT_EQ(in.pEcken[3].pAbschnitte[0].dNeigung, 30);  // the edge (0,600)-(0,0)
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

TEST(LayoutRun, WallsAndGablesGiveNoFaces) {
  BtlibZuruecksetzen();
  tAusmittlungEingabe in = eingabeBauen(traufen());
  tAusmittlungErgebnis out{};
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  for (int32_t i = 0; i < out.lAnzahl; ++i) {
    const auto& f = out.pFlaechen[i];
    double zmin = 1e300;
    for (int32_t c = 0; c < f.lAnzahl; ++c) zmin = std::min(zmin, f.pPunkte[c][2]);
    EXPECT_GE(zmin, 250 - 1e-9);
  }
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
  in = eingabeBauen(giebel());
  in.pEcken[1].pAbschnitte[0].dHoehe = 300;
  in.pEcken[0].pAbschnitte[0].dHoehe = 300;
  in.pEcken[2].pAbschnitte[0].dHoehe = 300;
  in.pEcken[3].pAbschnitte[0].dHoehe = 300;
  ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
  EXPECT_EQ(out.lAnzahl, 2);
  EXPECT_EQ(in.pEcken[1].pAbschnitte[0].lFlaeche, -1);
  EXPECT_EQ(in.pEcken[1].pAbschnitte[0].dHoehe, 300);
  AusmittlungErgebnisFreigeben(&out);
  AusmittlungEingabeFreigeben(&in);
}

TEST(LayoutRun, RefusedInputs) {
  BtlibZuruecksetzen();
  struct Fall {
    const char* name;
    RingEcken r;
  } faelle[] = {
      {"no eaves segment", {bezug(0, 0, 1), bezug(10, 0, 2), bezug(10, 10, 0)}},
      {"coinciding corners", {eck(0, 0), eck(100, 0), eck(100.005, 0.001), eck(0, 100)}},
      {"parallel reference chain",
       {eck(0, 0), bezug(1000, 0, 0), eck(1000, 600), bezug(0, 600, 2)}},
      {"flat slope", rechteck(0, 0, 100, 100, 0.00001)},
      {"undefined corner", {eck(0, 0), eck(NAN, 0), eck(100, 100)}},
      {"huge height", {eck(0, 0), eck(100, 0, 45, 1e300), eck(100, 100)}},
  };
  for (auto& f : faelle) {
    tAusmittlungEingabe in = eingabeBauen(f.r);
    tAusmittlungErgebnis out{};
    EXPECT_EQ(bDachflaechenAusmitteln(&in, &out), 0) << f.name;
    EXPECT_EQ(out.lAnzahl, 0);
    EXPECT_EQ(out.pFlaechen, nullptr);
    AusmittlungEingabeFreigeben(&in);
  }
}

// A twelve-corner outline whose courtyard crosses itself, or reaches out
// over the outline, cut levels without end while memory grew: a ring
// crossing itself is refused before the first level, a courtyard over the
// outline ends at the bound the outline's size sets, both at once and with
// their cause; sound outlines still compute.
RingEcken zwoelfEcken() {
  return {eck(2575, 1500, 60), eck(2539, 2100), eck(2082, 2507), eck(1500, 2100),
          eck(987, 2389),      eck(461, 2100),  eck(567, 1500),  eck(980, 1200),
          eck(974, 589),       eck(1500, 500),  eck(2003, 629),  eck(2366, 1000)};
}
RingEcken kreuz() {
  return {eck(400, 0),    eck(800, 0),     eck(800, 400), eck(1200, 400),
          eck(1200, 800), eck(800, 800),   eck(800, 1200), eck(400, 1200),
          eck(400, 800),  eck(0, 800),     eck(0, 400),   eck(400, 400)};
}

TEST(LayoutRun, CrossingRingsAreRefusedAtOnce) {
  BtlibZuruecksetzen();
  struct Fall {
    const char* name;
    RingEcken aussen;
    std::vector<RingEcken> hoefe;
    int ergebnis, ursache, ring;
  } faelle[] = {
      {"twelve corners, courtyard crossing itself",
       zwoelfEcken(),
       {{eck(1517, 1387), eck(1514, 1618), eck(1328, 1470), eck(1537, 1628), eck(1567, 1656),
         eck(1224, 1459)}},
       0, AUSM_FEHLER_SELBSTSCHNITT, 1},
      {"cross, bow-tie courtyard",
       kreuz(),
       {{eck(500, 500), eck(700, 700), eck(700, 500), eck(500, 700)}},
       0, AUSM_FEHLER_SELBSTSCHNITT, 1},
      {"bow-tie outline", {eck(0, 0), eck(1000, 1000), eck(1000, 0), eck(0, 1000)}, {}, 0,
       AUSM_FEHLER_SELBSTSCHNITT, 0},
      {"second courtyard crossing itself",
       rechteck(0, 0, 3000, 1200),
       {hof(400, 400, 800, 400), {eck(1800, 400), eck(2600, 800), eck(2600, 400), eck(1800, 800)}},
       0, AUSM_FEHLER_SELBSTSCHNITT, 2},
      {"courtyard reaching out over the outline",
       {eck(2682, 1500, 60), eck(2366, 2000, 60), eck(2051, 2454), eck(1500, 2700, 30),
        eck(1045, 2289, 30), eck(980, 1800), eck(624, 1500, 30), eck(980, 1200, 60),
        eck(942, 534), eck(1500, 900), eck(1853, 888), eck(2539, 900)},
       {{eck(1246, 1288, 60), eck(912, 1800, 30), eck(1268, 1544)}},
       0, AUSM_FEHLER_UNBEGRENZT, -1},
      {"twelve corners", zwoelfEcken(), {}, 1, AUSM_FEHLER_KEINER, -1},
      {"cross with a courtyard", kreuz(), {hof(500, 500, 200, 200)}, 1, AUSM_FEHLER_KEINER, -1},
      {"two courtyards",
       rechteck(0, 0, 3000, 1200),
       {hof(400, 400, 800, 400), hof(1800, 400, 800, 400)},
       1, AUSM_FEHLER_KEINER, -1},
      {"flat slope", rechteck(0, 0, 100, 100, 0.00001), {}, 0, AUSM_FEHLER_EINGABE, -1},
  };
  for (auto& f : faelle) {
    tAusmittlungEingabe in = eingabeBauen(f.aussen, f.hoefe);
    tAusmittlungErgebnis out{};
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(bDachflaechenAusmitteln(&in, &out), f.ergebnis) << f.name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0)
        << f.name;
    int32_t ring = 99;
    EXPECT_EQ(lAusmittlungFehlerLetzterLauf(&ring), f.ursache) << f.name;
    EXPECT_EQ(ring, f.ring) << f.name;
    if (!f.ergebnis) {
      EXPECT_EQ(out.pFlaechen, nullptr) << f.name;
    }
    AusmittlungErgebnisFreigeben(&out);
    AusmittlungEingabeFreigeben(&in);
  }
  BtlibZuruecksetzen();
  EXPECT_EQ(lAusmittlungFehlerLetzterLauf(nullptr), AUSM_FEHLER_KEINER);
}

TEST(LayoutRun, FailingEachAllocationGivesZeroAndLeaksNothing) {
  BtlibZuruecksetzen();
  std::vector<std::pair<RingEcken, std::vector<RingEcken>>> roofs = {
      {erker(), {}},
      {mansarde(), {}},
      {rechteck(0, 0, 2000, 1200), {hof(600, 400, 800, 400)}},
      {{eck(0, 0), eck(0, 600), eck(1000, 600), eck(1000, 0)}, {}}};
  for (auto& roof : roofs) {
    tAusmittlungEingabe in = eingabeBauen(roof.first, roof.second);
    tAusmittlungErgebnis out{};
    heapFehlerBei(-1);
    ASSERT_EQ(bDachflaechenAusmitteln(&in, &out), 1);
    long total = heapZaehler();
    EXPECT_GT(total, 20);
    RecordProperty("allocations", static_cast<int>(total));
    AusmittlungErgebnisFreigeben(&out);
    AusmittlungEingabeFreigeben(&in);
    for (long f = 1; f <= total; ++f) {
      tAusmittlungEingabe again = eingabeBauen(roof.first, roof.second);
      long offen = heapOffen();
      heapFehlerBei(f);
      int ok = bDachflaechenAusmitteln(&again, &out);
      heapFehlerBei(-1);
      EXPECT_EQ(ok, 0) << "allocation " << f << " of " << total;
      EXPECT_EQ(out.pFlaechen, nullptr);
      EXPECT_EQ(heapOffen(), offen) << "allocation " << f;
      AusmittlungEingabeFreigeben(&again);
    }
  }
}

// ---- The probe against reviewed references.

std::string lesen(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Probe : public ::testing::TestWithParam<const char*> {};

TEST_P(Probe, MatchesTheReviewedTextAndPlan) {
  std::string name = GetParam();
  std::string data = AD_TEST_DATA_DIR;
  std::string tmp = ::testing::TempDir() + "btlayout_" + name;
  std::string cmd = std::string(BTLAYOUT_EXE) + " " + data + "/" + name + ".txt " + tmp +
                    ".faces " + tmp + ".png";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(lesen(tmp + ".faces"), lesen(data + "/" + name + ".faces"));
  EXPECT_EQ(lesen(tmp + ".png"), lesen(data + "/" + name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Roofs, Probe,
                         ::testing::Values("rectangle", "l_shape", "mansard", "notch",
                                           "courtyard", "two_courtyards"));

TEST(ProbeInput, BadLinesAreRefused) {
  std::string tmp = ::testing::TempDir() + "btlayout_bad";
  {
    std::ofstream o(tmp + ".txt");
    o << "outline\n0 0 t 0 45\n10 0 x 1\n10 10 t 0 45\n";
  }
  std::string cmd = std::string(BTLAYOUT_EXE) + " " + tmp + ".txt " + tmp + ".faces 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
