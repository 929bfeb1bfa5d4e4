// Polygon lists, coordinate arrays, point in polygon, line sections, offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"
#include "heap_faults.h"

namespace {

struct Liste {
  tPolyListe l{};
  explicit Liste(std::vector<std::pair<double, double>> pts) {
    EXPECT_EQ(bPolyListeAnlegen(static_cast<int32_t>(pts.size()), &l), 1);
    for (size_t i = 0; i < pts.size(); ++i) {
      l.pPunkte[i].dX = pts[i].first;
      l.pPunkte[i].dY = pts[i].second;
    }
  }
  ~Liste() { PolyListeFreigeben(&l); }
};

Liste quadrat(double x0, double y0, double s) {
  return Liste({{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}});
}

struct Geopoly : ::testing::Test {
  void SetUp() override { BtlibZuruecksetzen(); }
};

TEST_F(Geopoly, ListRecordFreesAlsoWhenEmptied) {
  tPolyListe l{};
  long offen = heapOffen();
  ASSERT_EQ(bPolyListeAnlegen(4, &l), 1);
  EXPECT_EQ(l.lAnzahl, 4);
  EXPECT_EQ(l.lAngelegt, 1);
  l.lAnzahl = 0;  // emptied by its user
  PolyListeFreigeben(&l);
  EXPECT_EQ(heapOffen(), offen);
  EXPECT_EQ(l.pPunkte, nullptr);
  EXPECT_EQ(l.lAngelegt, 0);
  heapFehlerBei(1);
  EXPECT_EQ(bPolyListeAnlegen(4, &l), 0);
  heapFehlerBei(-1);
  EXPECT_EQ(l.pPunkte, nullptr);
}

TEST_F(Geopoly, CleanUpAndOrientation) {
  // A corner in the middle of a side and a duplicated corner go.
  double x[] = {0, 5, 10, 10, 10, 0}, y[] = {0, 0, 0, 10, 10, 10};
  int32_t n = 6;
  PolygonBereinigen2D(x, y, &n, 1e-6);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(x[1], 10);
  EXPECT_EQ(y[2], 10);
  // A closing corner takes no part and the reversal keeps it at the end.
  double cx[] = {0, 0, 10, 10, 0}, cy[] = {0, 10, 10, 0, 0};
  EXPECT_EQ(bPolygonImUhrzeigersinn(cx, cy, 5), 1);
  EXPECT_EQ(bPolygonUmlaufsinnSetzen(0, cx, cy, 5), 1);
  EXPECT_EQ(bPolygonImUhrzeigersinn(cx, cy, 5), 0);
  EXPECT_EQ(cx[4], 0);
  EXPECT_EQ(cy[4], 0);
  EXPECT_EQ(cx[1], 10);
  EXPECT_EQ(bPolygonUmlaufsinnSetzen(0, cx, cy, 5), 0);
  EXPECT_EQ(bPolygonUmlaufsinnSetzen(1, cx, cy, 5), 1);
  int32_t flags[5] = {9, 9, 9, 9, 9};
  double mx[] = {0, 5, 10, 10, 0}, my[] = {0, 0, 0, 10, 10};
  PolygonPunkteMarkieren2D(mx, my, flags, 5, 1e-6);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
}

TEST_F(Geopoly, PointInPolygon) {
  Liste q = quadrat(0, 0, 10);
  struct Fall {
    double x, y;
    int in, inOderAuf;
  } faelle[] = {{5, 5, 1, 1},  {10, 5, 0, 1}, {0, 0, 0, 1},  {15, 5, 0, 0},
                {5, 10, 0, 1}, {5, -1, 0, 0}, {9.99, 0.01, 1, 1}};
  for (auto& f : faelle) {
    double p[2] = {f.x, f.y};
    EXPECT_EQ(bPunktInPolyListe(p, &q.l, 1e-6), f.in) << f.x << "," << f.y;
    EXPECT_EQ(bPunktInOderAufPoly(p, &q.l, 1e-6), f.inOderAuf) << f.x << "," << f.y;
  }
  // Level with a corner where two edges meet: that crossing counts once.
  Liste raute({{0, 0}, {10, 5}, {0, 10}, {5, 5}});
  double p[2] = {7, 5};
  EXPECT_EQ(bPunktInPolyListe(p, &raute.l, 1e-6), 1);
  // Straight below a corner that lies a rounding error left of it (a roof
  // face narrowing to its ridge): one edge above it still counts.
  Liste trapez({{-50, -50}, {1450, -50}, {900 - 1e-9, 500}, {500, 500}});
  for (double x : {900.0, 900 - 1e-9, 900 + 1e-9, 900.0005}) {
    double u[2] = {x, 379};
    EXPECT_EQ(bPunktInPolyListe(u, &trapez.l, 0.001), 1) << x;
  }
  // Below a tip, within the tolerance of it: the ray meets both its edges
  // at nearly one height, and both count.
  Liste spitze({{0, 0}, {10, 0}, {10, 4}, {20, 5}, {10, 6}, {10, 10}, {0, 10}});
  for (double x : {19.995, 20.0, 15.0}) {
    double u[2] = {x, 1};
    EXPECT_EQ(bPunktInPolyListe(u, &spitze.l, 0.01), 0) << x;
    u[1] = 5;
    EXPECT_EQ(bPunktInPolyListe(u, &spitze.l, 0.01), x < 19.99 ? 1 : 0) << x;
  }
  Liste zwei({{0, 0}, {10, 0}});
  double m[2] = {5, 0};
  EXPECT_EQ(bPunktInPolyListe(m, &zwei.l, 1e-6), 0);
}

TEST_F(Geopoly, ListsAgainstLists) {
  Liste a = quadrat(0, 0, 10), b = quadrat(10, 0, 10), innen = quadrat(2, 2, 3),
        weit = quadrat(30, 30, 1);
  EXPECT_EQ(bPolyListenKantenSchneiden(&a.l, &b.l, 1e-6), 1);
  EXPECT_EQ(bPolyListenKantenSchneiden(&a.l, &innen.l, 1e-6), 0);
  EXPECT_EQ(bPolyListenUeberlappen(&a.l, &innen.l, 1e-6), 1);
  EXPECT_EQ(bPolyListenUeberlappen(&a.l, &weit.l, 1e-6), 0);
}

TEST_F(Geopoly, LineSectionsThroughOutlines) {
  Liste q = quadrat(0, 0, 10);
  tPolyListe* one[] = {&q.l};
  std::vector<tPolarStrecke> s(25);
  tPolarStrecke* ps = s.data();
  int32_t count = 0;
  PolyListenLinienSchnitte(0, 5, 0, 1, one, 0, &count, &ps);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(s[0].dLaenge, 10, 1e-9);
  EXPECT_NEAR(s[0].dWinkel, 0, 1e-9);
  EXPECT_EQ(s[0].dWinkelAnfang, 0);
  count = 0;
  PolyListenLinienSchnitte(5, 5, 180, 1, one, 0, &count, &ps);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(s[0].dX, 10, 1e-9);
  EXPECT_NEAR(s[0].dWinkel, 180, 1e-9);
  // An opening in the middle: two pieces with square cuts at the opening.
  Liste loch = quadrat(4, 4, 2);
  tPolyListe* two[] = {&q.l, &loch.l};
  count = 0;
  PolyListenLinienSchnitte(0, 5, 0, 2, two, 2, &count, &ps);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(s[0].dLaenge, 4, 1e-9);
  EXPECT_NEAR(s[1].dX, 6, 1e-9);
  EXPECT_NEAR(s[0].dWinkelEnde, 0, 1e-9);
  // Touching a corner only: the crossings merge, no piece.
  count = 0;
  PolyListenLinienSchnitte(0, 20, -45, 1, one, 0, &count, &ps);
  EXPECT_EQ(count, 0);
  // An inclined edge: the cut angle is its deviation from the perpendicular.
  Liste trapez({{0, 0}, {10, 0}, {12, 10}, {0, 10}});
  tPolyListe* tr[] = {&trapez.l};
  count = 0;
  PolyListenLinienSchnitte(0, 5, 0, 1, tr, 1, &count, &ps);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(std::fabs(s[0].dWinkelEnde), std::atan(0.2) * 180 / M_PI, 1e-6);
  // A hole reached through a slit from a corner: the slit cuts nothing, the
  // hole gives two pieces.
  Liste schlitz({{4, 4}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 4}, {4, 6}, {6, 6}, {6, 4}});
  tPolyListe* sl[] = {&schlitz.l};
  count = 0;
  PolyListenLinienSchnitte(0, 2, 0, 1, sl, 1, &count, &ps);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(s[0].dLaenge, 10, 1e-9);
  count = 0;
  PolyListenLinienSchnitte(0, 5, 0, 1, sl, 1, &count, &ps);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(s[0].dLaenge + s[1].dLaenge, 8, 1e-9);
  tPolarStrecke e{};
  ASSERT_EQ(bPolyListeLinienSchnitt(0, 5, 0, &q.l, 0, &e), 1);
  EXPECT_NEAR(e.dLaenge, 10, 1e-9);
  q.l.pPunkte[1].dVersatz = 1;  // the right edge shifted outwards by 1
  ASSERT_EQ(bPolyListeLinienSchnittVersetzt(0, 5, 0, &q.l, 0, &e), 1);
  EXPECT_NEAR(e.dLaenge, 11, 1e-9);
}

TEST_F(Geopoly, SixtyCrossingsAllTakePart) {
  // A comb with 30 teeth: a line through the teeth crosses 60 edges; every
  // tooth gives its piece.
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 30; ++i) {
    pts.push_back({i * 10.0, 0});
    pts.push_back({i * 10.0, 20});
    pts.push_back({i * 10.0 + 5, 20});
    pts.push_back({i * 10.0 + 5, 0});
  }
  pts.push_back({300, 0});
  pts.push_back({300, -10});
  pts.push_back({0, -10});
  Liste kamm(pts);
  tPolyListe* one[] = {&kamm.l};
  std::vector<tPolarStrecke> s(40);
  tPolarStrecke* ps = s.data();
  int32_t count = 0;
  PolyListenLinienSchnitte(-1, 10, 0, 1, one, 0, &count, &ps);
  EXPECT_EQ(count, 30);
}

void erwarteEcken(const tPolyListe& l, std::vector<std::pair<double, double>> soll) {
  ASSERT_EQ(l.lAnzahl, static_cast<int32_t>(soll.size()));
  for (size_t i = 0; i < soll.size(); ++i) {
    EXPECT_NEAR(l.pPunkte[i].dX, soll[i].first, 1e-9) << i;
    EXPECT_NEAR(l.pPunkte[i].dY, soll[i].second, 1e-9) << i;
  }
}

TEST_F(Geopoly, Offsets) {
  Liste q = quadrat(0, 0, 10);
  Liste t({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  int32_t status = 7;
  PolyListeGleichmaessigVersetzen(&q.l, &t.l, 1, &status);
  EXPECT_EQ(status, 0);
  erwarteEcken(t.l, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});
  PolyListeGleichmaessigVersetzen(&q.l, &t.l, -1, &status);
  EXPECT_EQ(status, 0);
  erwarteEcken(t.l, {{1, 1}, {9, 1}, {9, 9}, {1, 9}});
  // Inward by more than half the side: the outline turns against its edges.
  PolyListeGleichmaessigVersetzen(&q.l, &t.l, -6, &status);
  EXPECT_EQ(status, 1);
  // A corner in the middle of a side adds no point.
  Liste mitte({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
  PolyListeGleichmaessigVersetzen(&mitte.l, &t.l, 1, &status);
  EXPECT_EQ(status, 0);
  erwarteEcken(t.l, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});
  // One distance per edge: only the third edge moves.
  double d[4] = {0, 0, 1, 0};
  for (int i = 0; i < 4; ++i) q.l.pPunkte[i].lKennung = 10 + i;
  PolyListeVersetzen(&q.l, d, &t.l, &status);
  EXPECT_EQ(status, 0);
  erwarteEcken(t.l, {{0, 0}, {10, 0}, {10, 11}, {0, 11}});
  EXPECT_EQ(t.l.pPunkte[2].lKennung, 12);
  // An L grown outwards: the concave corner meets its two shifted edges.
  Liste l({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
  Liste t6({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
  PolyListeGleichmaessigVersetzen(&l.l, &t6.l, 1, &status);
  EXPECT_EQ(status, 0);
  erwarteEcken(t6.l, {{-1, -1}, {21, -1}, {21, 11}, {11, 11}, {11, 21}, {-1, 21}});
  // Memory refused: status 1, target untouched.
  for (long f = 1; f <= 4; ++f) {
    t.l.lAnzahl = 5;
    heapFehlerBei(f);
    PolyListeGleichmaessigVersetzen(&q.l, &t.l, 1, &status);
    heapFehlerBei(-1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(t.l.lAnzahl, 5);
  }
}

TEST_F(Geopoly, LoopRemoval) {
  double x[] = {0, 10, 5}, y[] = {0, 0, 5};
  int32_t flags[3] = {1, 1, 1}, err = 5;
  PolygonSchleifenEntfernen(x, y, flags, 3, 1e-6, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(flags[0] + flags[1] + flags[2], 3);
  // Edge 0 runs into edge 2: the crossing becomes a corner and the loop
  // between them goes.
  double bx[] = {0, 10, 10, 5, 0}, by[] = {0, 0, 5, -3, 5};
  int32_t bf[5] = {1, 1, 1, 1, 1};
  PolygonSchleifenEntfernen(bx, by, bf, 5, 1e-6, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(bf[1], 0);
  EXPECT_NEAR(bx[2], 6.875, 1e-9);
  EXPECT_NEAR(by[2], 0, 1e-9);
}

// Rings with loops and spikes, most of them over the first point: what goes
// is the fault, never the rest of the ring. The kept points are listed in
// ring order.
TEST_F(Geopoly, RingLoopsGoAloneWhereverTheyLie) {
  struct Fall {
    const char* was;
    std::vector<std::pair<double, double>> ring, bleibt;
  };
  const Fall faelle[] = {
      // Edges 6 and 1 cross at (2, 8); the small loop through points 0 and 1
      // turns with the ring, inside it.
      {"swallowtail",
       {{0, 10}, {0, 6}, {10, 16}, {-20, 30}, {-20, -20}, {10, -20}, {10, 0}},
       {{2, 8}, {10, 16}, {-20, 30}, {-20, -20}, {10, -20}, {10, 0}}},
      // Edges 5 and 1 cross at (5, -5/6); the loop through points 0 and 1
      // turns against the ring.
      {"inverted edge",
       {{6, -1}, {4, -1}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       {{5, -5.0 / 6}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
      // A spike of no width from the top side, its tip the first point and
      // its foot twice (the offset edges of a slot exactly twice the
      // overhang wide): the spike goes, and its foot as a point in line.
      {"spike",
       {{5, 14}, {5, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {5, 10}},
       {{0, 10}, {0, 0}, {10, 0}, {10, 10}}},
      // Edge 0 runs into edge 2 and, nearer its start, into edge 3 (from a
      // seeded star's eaves): both loops go, and edge 0 ends where it
      // meets edge 3.
      {"edge into two edges",
       {{-484.057, 892.681}, {-410.423, 510.303}, {-413.870, 523.210}, {-365.900, 493.526},
        {-793.480, 809.342}, {-900, -200}, {300, -200}, {300, 1000}},
       {{-484.057, 892.681}, {-414.0393035, 529.0822989}, {-793.480, 809.342}, {-900, -200},
        {300, -200}, {300, 1000}}},
      {"spike inside",
       {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 14}, {5, 10}, {0, 10}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
  };
  for (const Fall& f : faelle) {
    std::vector<double> x, y;
    for (const auto& p : f.ring) {
      x.push_back(p.first);
      y.push_back(p.second);
    }
    std::vector<int32_t> flags(x.size(), 1);
    int32_t err = 5;
    PolygonSchleifenEntfernen(x.data(), y.data(), flags.data(), int32_t(x.size()), 1e-6, &err);
    EXPECT_EQ(err, 0) << f.was;
    std::vector<std::pair<double, double>> bleibt;
    for (size_t i = 0; i < x.size(); ++i)
      if (flags[i]) bleibt.emplace_back(x[i], y[i]);
    EXPECT_EQ(bleibt.size(), f.bleibt.size()) << f.was;
    if (bleibt.size() != f.bleibt.size()) continue;
    for (size_t i = 0; i < bleibt.size(); ++i) {
      EXPECT_NEAR(bleibt[i].first, f.bleibt[i].first, 1e-5) << f.was << " " << i;
      EXPECT_NEAR(bleibt[i].second, f.bleibt[i].second, 1e-5) << f.was << " " << i;
    }
  }
}

}  // namespace
