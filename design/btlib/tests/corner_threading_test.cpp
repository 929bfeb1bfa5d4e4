// Threading one face's corners into the edges of another face of its plane:
// which corners go in, in which order, and that corners closer together than
// the on-edge tolerance come to an end instead of taking turns for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "design/btlib/src/layout_kanten.h"

namespace {

struct Pkt {
  double x, y, z;
};

struct Fall {
  std::string name;
  std::vector<Pkt> punkte;
  std::vector<int> a, b;
  std::vector<int> erwartet;  // a afterwards
};

// The two free outlines that hung the layout (seeds 4664 and 5450 of the
// property run): a strip whose short upper edge is under 1e-5 long, and a
// sliver of the same plane over that edge with a third corner 5e-6 from
// it. The on-edge test put the sliver's corners in between one another
// without end.
const std::vector<Fall>& faelle() {
  static const std::vector<Fall> f = {
      {"strip and sliver of seed 4664",
       {{1788.875531162, -350.114429130, 116.935653099},
        {1788.134301527, -350.638278444, 117.576243036},
        {1788.134303010, -350.638286985, 117.576243036},
        {1789.107672916, -351.451429182, 116.935653099},
        {1788.134296792, -350.638281791, 117.576247128}},
       {0, 1, 2, 3},
       {1, 4, 2},
       {0, 1, 2, 3}},
      {"strip and sliver of seed 5450",
       {{1544.003023918, 1980.731125976, 234.870890989},
        {1543.515976980, 1979.802453939, 235.481888439},
        {1543.515978786, 1979.802449123, 235.481888439},
        {1544.313781084, 1979.902174180, 234.870890989},
        {1543.515974151, 1979.802448544, 235.481891989}},
       {0, 1, 2, 3},
       {1, 4, 2},
       {0, 1, 2, 3}},
      {"corners on an edge go in, in their order along it",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}, {0, 100, 50}, {70, 0, 0}, {30, 0, 0}, {50, -50, 0}},
       {0, 1, 2, 3},
       {4, 5, 6},
       {0, 5, 4, 1, 2, 3}},
      {"a corner beside an edge or at its end stays out",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}, {0, 100, 50}, {50, 1e-4, 0}, {5e-6, 0, 0},
        {100, 50, 25.0001}},
       {0, 1, 2, 3},
       {4, 5, 6},
       {0, 1, 2, 3}},
  };
  return f;
}

TEST(CornerThreading, CornersOnEdgesGoInOnceAndTheThreadingEnds) {
  for (const Fall& f : faelle()) {
    SCOPED_TRACE(f.name);
    std::vector<int> a = f.a;
    const auto punkt = [&](int i) -> const Pkt& { return f.punkte[static_cast<size_t>(i)]; };
    // The threading answers false once it has put in more corners than b
    // has corners for a's edges: a bound, not a clock.
    ASSERT_TRUE(btlayout::eckenAufKantenEinfuegen(a, f.b, punkt));
    EXPECT_EQ(a, f.erwartet);
  }
}

TEST(CornerThreading, AFaceAgainstItselfTakesItsOwnCornerOnItsEdge) {
  // A face pinched at a corner that lies on its own edge.
  const std::vector<Pkt> punkte = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 0, 0}, {0, 10, 0}};
  std::vector<int> a = {0, 1, 2, 3, 4};
  const auto punkt = [&](int i) -> const Pkt& { return punkte[static_cast<size_t>(i)]; };
  ASSERT_TRUE(btlayout::eckenAufKantenEinfuegen(a, a, punkt));
  EXPECT_EQ(a, (std::vector<int>{0, 3, 1, 2, 3, 4}));
}

TEST(CornerThreading, AThreadingPastItsBudgetLeavesTheFaceAsItWas) {
  // Two corners on an edge, a budget of one insertion; then the same with
  // 64 corners, so that the sorted search takes them, and a budget of 10.
  const std::vector<Pkt> punkte = {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}, {0, 100, 50}, {70, 0, 0}, {30, 0, 0}};
  const auto punkt = [&](int i) -> const Pkt& { return punkte[static_cast<size_t>(i)]; };
  std::vector<int> a = {0, 1, 2, 3};
  EXPECT_FALSE(btlayout::eckenAufKantenEinfuegen(a, std::vector<int>{4, 5}, punkt, 1));
  EXPECT_EQ(a, (std::vector<int>{0, 1, 2, 3}));
  std::vector<Pkt> viele = {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}, {0, 100, 50}};
  std::vector<int> b;
  for (int i = 1; i <= 64; ++i) {
    b.push_back(int(viele.size()));
    viele.push_back({i * 1.5, 0, 0});
  }
  const auto punktVon = [&](int i) -> const Pkt& { return viele[static_cast<size_t>(i)]; };
  std::vector<int> c = {0, 1, 2, 3};
  EXPECT_FALSE(btlayout::eckenAufKantenEinfuegen(c, b, punktVon, 10));
  EXPECT_EQ(c, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(btlayout::eckenAufKantenEinfuegen(c, b, punktVon, 64));
  EXPECT_EQ(c.size(), 68u);
}

TEST(CornerThreading, ALargeFaceGivesEveryCornerOnAnEdgeInItsPlace) {
  // A square and, in a shuffled order, 30 corners on each side and 20 off
  // them: a large b is searched through its corners sorted along an axis,
  // and every corner on a side must still go in, in order along the side.
  std::vector<Pkt> punkte = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  std::vector<int> b;
  std::vector<std::vector<int>> aufSeite(4);
  std::mt19937 z(5u);
  for (int seite = 0; seite < 4; ++seite)
    for (int k = 1; k <= 30; ++k) {
      const double t = k * 100.0 / 31;
      const Pkt p = seite == 0 ? Pkt{t, 0, 0} : seite == 1 ? Pkt{100, t, 0} : seite == 2 ? Pkt{100 - t, 100, 0} : Pkt{0, 100 - t, 0};
      aufSeite[static_cast<size_t>(seite)].push_back(static_cast<int>(punkte.size()));
      b.push_back(static_cast<int>(punkte.size()));
      punkte.push_back(p);
    }
  for (int k = 0; k < 20; ++k) {
    b.push_back(static_cast<int>(punkte.size()));
    punkte.push_back({10.0 + 4 * k, 50.0 + (k % 7), 0});
  }
  std::shuffle(b.begin(), b.end(), z);
  std::vector<int> erwartet;
  for (int seite = 0; seite < 4; ++seite) {
    erwartet.push_back(seite);
    for (int c : aufSeite[static_cast<size_t>(seite)]) erwartet.push_back(c);
  }
  const auto punkt = [&](int i) -> const Pkt& { return punkte[static_cast<size_t>(i)]; };
  for (bool hochkant : {false, true}) {
    SCOPED_TRACE(hochkant ? "long in y" : "square");
    std::vector<Pkt> alt = punkte;
    if (hochkant)
      for (Pkt& p : punkte) p.y *= 5;  // b spreads farther in y than in x
    std::vector<int> a = {0, 1, 2, 3};
    ASSERT_GE(b.size(), 64u);
    ASSERT_TRUE(btlayout::eckenAufKantenEinfuegen(a, b, punkt));
    EXPECT_EQ(a, erwartet);
    punkte = alt;
  }
}

// The corner lists are sorted by their stretches of rising and falling keys;
// the order must be the one a sort by key, then place gives, whatever the
// stretches: face sides, ties, one corner, many stretches (sorted whole),
// and keys that are no number (still every pair once).
TEST(CornerThreading, StretchSortGivesTheOrderOfAFullSort) {
  using Paar = std::pair<double, size_t>;
  struct Liste {
    std::string name;
    std::vector<double> schluessel;
  };
  std::vector<Liste> listen = {
      {"empty", {}},
      {"one", {3}},
      {"rising", {1, 2, 2, 5, 7}},
      {"falling", {9, 7, 4, 1}},
      {"falling with ties", {9, 7, 7, 7, 4, 4, 1}},
      {"face sides: up, then down", {0, 1, 2, 3, 4, 10, 9, 8, 7, 6, 5}},
      {"all equal", {4, 4, 4, 4, 4}},
  };
  std::mt19937 z(11u);
  std::uniform_real_distribution<double> w(-100, 100);
  for (int laeufe : {2, 3, 5, 16, 17, 40}) {
    Liste l{"random, " + std::to_string(laeufe) + " stretches", {}};
    for (int r = 0; r < laeufe; ++r) {
      std::vector<double> teil(1 + z() % 30);
      for (double& x : teil) x = std::round(w(z));  // ties between stretches
      std::sort(teil.begin(), teil.end());
      if (r % 2) std::reverse(teil.begin(), teil.end());
      l.schluessel.insert(l.schluessel.end(), teil.begin(), teil.end());
    }
    listen.push_back(l);
  }
  for (const Liste& l : listen) {
    SCOPED_TRACE(l.name);
    std::vector<Paar> v, erwartet;
    for (size_t i = 0; i < l.schluessel.size(); ++i) v.push_back({l.schluessel[i], i});
    erwartet = v;
    std::sort(erwartet.begin(), erwartet.end());
    btlayout::paareSortieren(v);
    EXPECT_EQ(v, erwartet);
  }
  // No number among the keys: every pair is still there once.
  std::vector<Paar> v = {{2, 0}, {std::nan(""), 1}, {1, 2}, {3, 3}};
  btlayout::paareSortieren(v);
  std::vector<size_t> orte;
  for (const Paar& p : v) orte.push_back(p.second);
  std::sort(orte.begin(), orte.end());
  EXPECT_EQ(orte, (std::vector<size_t>{0, 1, 2, 3}));
}

}  // namespace
