// The railing kinds along straight, kinked and curved stair paths: what
// each builds, the stretch and spacing rules, the bounds of bars and panels,
// and pictures of each kind on a straight stair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitout_fixture.h"
#include "libs/designvis/include/designvis.h"
#include "railing_fixture.h"
#include "railkinds.h"

using namespace fitout;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRise = 17.5, kGoing = 28;

// A stair path of straight plan pieces through the points, with treads of
// the going spread along it and the given rise.
void Flucht(TreppenKurve* k, const std::vector<std::array<double, 2>>& p, double rise = kRise,
            double going = kGoing) {
  const int n = static_cast<int>(p.size()) - 1;
  ASSERT_EQ(k->SegmenteAnlegen(n), 1);
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(k->GeradeSetzen(i, Strecke2D(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1])), 1);
  const int treads = std::max(1, static_cast<int>(std::lround(k->length / going)));
  ASSERT_EQ(k->StufenAnlegen(treads), 1);
  ASSERT_EQ(k->StufenGleichmaessig(k->length / treads, rise), 1);
}

// A curved stair path: a straight, a quarter arc of radius 120, a straight.
void Bogen(TreppenKurve* k) {
  ASSERT_EQ(k->SegmenteAnlegen(3), 1);
  ASSERT_EQ(k->GeradeSetzen(0, Strecke2D(0, 0, 84, 0)), 1);
  ASSERT_EQ(k->BogenSetzenAus(1, Strecke2D(84, 0, 204, 120), 120, 0.5 * kPi), 1);
  ASSERT_EQ(k->GeradeSetzen(2, Strecke2D(204, 120, 204, 204)), 1);
  const int treads = static_cast<int>(std::lround(k->length / kGoing));
  ASSERT_EQ(k->StufenAnlegen(treads), 1);
  ASSERT_EQ(k->StufenGleichmaessig(k->length / treads, kRise), 1);
}

// A railing of the block on the path, timber (stringer band first) or solid.
struct Gebaut {
  std::unique_ptr<GelaenderBase> g;
  Pool pool;
  int wange = 1, gelaender = 1;
};
void Bauen(Gebaut* b, const TREPPE_GELAENDER& block, const TreppenKurve& k, bool timber) {
  b->g = GelaenderAnlegen(block);
  ASSERT_TRUE(b->g);
  ASSERT_EQ(b->g->TreppenPfadSetzen(k), 1);
  if (timber) {
    b->g->SetzeHolzModus();
    b->wange = b->g->ErzeugeWange(1, 20, 5, 0, kRise, kGoing, 1, b->pool.P());
  } else {
    b->g->SetzeMassivModus();
  }
  b->gelaender = b->g->ErzeugeGelaender(1, 4, kRise, kGoing, b->pool.P());
}

// World bounding box of element i.
std::array<double, 6> Box(Pool& pool, int32_t i) {
  std::array<double, 6> box{};
  int32_t one = 1, error = 0;
  tPolyElement* e = &pool.elems[i];
  PolyElementeAusdehnung(&one, &e, &pool.koorCount, &pool.koor, box.data(), &error);
  EXPECT_EQ(error, 0);
  return box;
}

class RailingKindTest : public FitoutTest {};

TEST_F(RailingKindTest, WhatEachKindBuildsOnAStraightFlight) {
  TreppenKurve k;
  Flucht(&k, {{0, 0}, {280, 0}});
  struct Case {
    int32_t stil;
    bool timber;
    double spacing;
    // elements of the codes 4 (posts), 5 (rails), 6 (balusters, bars, panels), 18 (band)
    int32_t posts, rails, filling, band;
  } cases[] = {
      // standard timber: 270 / 15 gives 19 stretches, 18 balusters, 2 posts
      {8, true, 15, 2, 19, 18, 19},
      {8, false, 15, 2, 38, 18, 0},  // solid: a lower-rail box under each stretch
      {9, true, 15, 2, 1, 18, 1},    // classic: post row, handrail band, balusters
      {9, false, 15, 2, 2, 18, 0},   // solid: with the lower rail band
      {11, true, 15, 2, 1, 4, 1},    // modern: four bars on the pitch
      {10, true, 15, 2, 1, 1, 1},    // infill: one panel
      {10, false, 15, 2, 1, 1, 0},
      // spacing below 1.0: nothing from the classic and modern kinds and the
      // solid standard one; the infill kind and timber standard still build
      {9, false, 0.5, 0, 0, 0, 0},
      {11, false, 0.5, 0, 0, 0, 0},
      {8, false, 0.5, 0, 0, 0, 0},
      {10, false, 0.5, 2, 1, 1, 0},
      // no spacing at all: the timber standard handrail is one stretch
      {8, true, 0, 2, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.stil << (c.timber ? " timber" : " solid")
                                    << " spacing " << c.spacing);
    TREPPE_GELAENDER block = Block(c.stil);
    block.dStabAbstand = c.spacing;
    block.dUntergurtDicke = 4;
    Gebaut b;
    Bauen(&b, block, k, c.timber);
    EXPECT_EQ(b.wange, 1);
    EXPECT_EQ(b.gelaender, 1);
    EXPECT_EQ(b.pool.Count(4), c.posts);
    EXPECT_EQ(b.pool.Count(5), c.rails);
    EXPECT_EQ(b.pool.Count(6), c.filling);
    EXPECT_EQ(b.pool.Count(18), c.band);
    EXPECT_EQ(b.g->Klasse(), c.stil == 0 ? 8 : c.stil);
  }
  // The timber standard railing with spacing 0.5 still spreads its balusters.
  TREPPE_GELAENDER dicht = Block(8);
  dicht.dStabAbstand = 0.5;
  Gebaut b;
  Bauen(&b, dicht, k, true);
  EXPECT_GT(b.pool.Count(6), 400);
}

TEST(RailingKinds, StandardStretchesAndBalusters) {
  // One straight segment 110 long: the start loses the post depth 8 and half
  // the baluster width 2, leaving 100; spacing 15 gives 7 stretches.
  TreppenKurve k;
  Flucht(&k, {{0, 0}, {110, 0}});
  GelStandard g(Block(8));
  const auto teile = g.Stretches(k, 0, true);
  ASSERT_EQ(teile.size(), 7u);
  const double d = 100.0 / 7;
  EXPECT_NEAR(teile[0].s0, 0, 1e-9);
  EXPECT_NEAR(teile[0].s1, d + 10, 1e-9);  // post depth and half a baluster more
  for (size_t i = 1; i < teile.size(); ++i) {
    EXPECT_NEAR(teile[i].s0, teile[i - 1].s1, 1e-9);  // the handrail runs on unbroken
    EXPECT_NEAR(teile[i].s1 - teile[i].s0, d, 1e-9);
  }
  EXPECT_NEAR(teile.back().s1, 110, 1e-9);  // nothing taken off at the end

  ASSERT_EQ(g.TreppenPfadSetzen(k), 1);
  Pool pool;
  ASSERT_EQ(g.ErzeugeGelaender(1, 4, kRise, kGoing, pool.P()), 1);
  EXPECT_EQ(pool.Count(5), 7);
  EXPECT_EQ(pool.Count(6), 6);
  EXPECT_EQ(pool.Count(4), 2);
  // The balusters stand at the stretch joints, upright and H long.
  int seen = 0;
  for (int32_t i = 0; i < pool.elemCount; ++i) {
    if (pool.elems[i].lTyp != 6) continue;
    const auto box = Box(pool, i);
    EXPECT_NEAR((box[0] + box[3]) / 2, teile[size_t(++seen)].s0, 1e-6);
    EXPECT_NEAR(box[5] - box[2], 90, 1e-6);
  }

  // Segments beside an arc and at the end of a longer path.
  TreppenKurve drei;
  Flucht(&drei, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
  EXPECT_EQ(g.Stretches(drei, 1, true).size(), 7u);  // 100 / 15: no allowances in the middle
  const auto letzte = g.Stretches(drei, 2, true);
  EXPECT_NEAR(letzte.back().s1, 300, 1e-9);
  // The solid build leaves the last segment whole: 100 / 15 again.
  EXPECT_EQ(g.Stretches(drei, 2, false).size(), 7u);
  EXPECT_EQ(g.Stretches(drei, 2, true).size(), 7u);  // 92 / 15
}

TEST_F(RailingKindTest, ArcsAreBuiltInPartsOnlyByTheStandardKind) {
  TreppenKurve k;
  Bogen(&k);
  for (int32_t stil : {9, 10, 11}) {
    SCOPED_TRACE(stil);
    messages_.clear();
    Gebaut b;
    Bauen(&b, Block(stil), k, true);
    EXPECT_EQ(b.wange, 0);
    EXPECT_EQ(b.gelaender, 0);
    EXPECT_EQ(b.pool.elemCount, 0);
    EXPECT_TRUE(Shown("Chyba!"));
  }
  messages_.clear();
  Gebaut b;
  Bauen(&b, Block(8), k, true);
  EXPECT_EQ(b.wange, 1);
  EXPECT_EQ(b.gelaender, 1);
  EXPECT_TRUE(messages_.empty());
  // The arc's parts: 1 + trunc(188.5 / 3) of the handrail and the band.
  const int32_t parts = 1 + static_cast<int32_t>(std::trunc(60 * kPi / 3));
  EXPECT_EQ(b.pool.Count(16), parts);
  EXPECT_EQ(b.pool.Count(15), parts);
  EXPECT_EQ(b.pool.Count(4), 2);
  // One baluster at the arc's middle besides those of the straights.
  GelStandard s(Block(8));
  const size_t straight = s.Stretches(k, 0, true).size() + s.Stretches(k, 2, true).size() - 2;
  EXPECT_EQ(b.pool.Count(6), static_cast<int32_t>(straight + 1));
  // The handrail rises along the arc: the last part lies above the first.
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < b.pool.elemCount; ++i)
    if (b.pool.elems[i].lTyp == 16) (first < 0 ? first : last) = i;
  EXPECT_GT(Box(b.pool, last)[2], Box(b.pool, first)[2] + 5 * kRise);
  // The end post stands at the far end of the path, past the arc.
  int32_t endPost = -1;
  for (int32_t i = 0; i < b.pool.elemCount; ++i)
    if (b.pool.elems[i].lTyp == 4) endPost = i;
  const auto box = Box(b.pool, endPost);
  EXPECT_NEAR((box[1] + box[4]) / 2, 204, 1e-6);
}

TEST_F(RailingKindTest, ASolidStandardRailingHasALowerRailRoundTheArc) {
  TreppenKurve k;
  Bogen(&k);
  TREPPE_GELAENDER massiv = Block(8);
  massiv.dUntergurtDicke = 4;
  Gebaut m;
  Bauen(&m, massiv, k, false);
  EXPECT_EQ(m.gelaender, 1);
  EXPECT_EQ(m.pool.Count(16), 2 * (1 + static_cast<int32_t>(std::trunc(60 * kPi / 3))));
}

TEST_F(RailingKindTest, KindsFollowAPathBentInPlan) {
  // A curve in plan given as straights: every bend gets a corner post.
  TreppenKurve k;
  std::vector<std::array<double, 2>> punkte;
  for (int j = 0; j <= 4; ++j)
    punkte.push_back({200 * std::sin(j * kPi / 8), 200 - 200 * std::cos(j * kPi / 8)});
  Flucht(&k, punkte);
  for (int32_t stil : {9, 10, 11}) {
    SCOPED_TRACE(stil);
    Gebaut b;
    Bauen(&b, Block(stil), k, true);
    ASSERT_EQ(b.gelaender, 1);
    const auto& hand = b.g->Handlaufteile();
    ASSERT_GE(hand.n, 4);
    // The handrail pieces meet end to start along the bends.
    for (int32_t i = 1; i < hand.n; ++i) {
      EXPECT_NEAR(hand.p[i].a[0], hand.p[i - 1].b[0], 1e-6);
      EXPECT_NEAR(hand.p[i].a[1], hand.p[i - 1].b[1], 1e-6);
    }
    EXPECT_EQ(b.pool.Count(4), 2 + 3);  // start, end and three corner posts
    EXPECT_GT(b.pool.Count(6), 0);
  }
}

TEST_F(RailingKindTest, ClassicBalustersNeedRoomForOneAndAHalfSpacings) {
  struct Case {
    double length;  // single segment: less a post width 6 at each end
    int32_t balusters;
  } cases[] = {{28, 0}, {28.4, 0}, {28.6, 1}, {100, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TreppenKurve k;
    Flucht(&k, {{0, 0}, {c.length, 0}}, kRise, c.length);
    Gebaut b;
    Bauen(&b, Block(9), k, false);
    ASSERT_EQ(b.gelaender, 1);
    EXPECT_EQ(b.pool.Count(6), c.balusters);
    if (c.balusters < 2) continue;
    // Equal gaps between them and to the posts.
    std::vector<double> x;
    for (int32_t i = 0; i < b.pool.elemCount; ++i)
      if (b.pool.elems[i].lTyp == 6) x.push_back((Box(b.pool, i)[0] + Box(b.pool, i)[3]) / 2);
    const double frei = c.length - 12, gap = (frei - c.balusters * 4) / (c.balusters + 1);
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], 6 + gap * (i + 1) + 4 * i + 2, 1e-6);
  }
}

TEST_F(RailingKindTest, ModernBarsAreSpreadBelowTheHandrail) {
  // H - b = 84, handrail 7, bar 4, a flat path, spacing 15: V = 81, n = 6,
  // five bars, 13.5 apart.
  TreppenKurve k;
  Flucht(&k, {{0, 0}, {280, 0}}, 0, kGoing);
  TREPPE_GELAENDER block = Block(11);
  block.dHandlaufHoehe = 7;
  auto g = GelaenderAnlegen(block);
  ASSERT_EQ(g->TreppenPfadSetzen(k), 1);
  g->SetzeMassivModus();
  Pool pool;
  ASSERT_EQ(g->ErzeugeGelaender(1, 4, 0, kGoing, pool.P()), 1);
  std::vector<double> z;
  for (int32_t i = 0; i < pool.elemCount; ++i)
    if (pool.elems[i].lTyp == 6) z.push_back(Box(pool, i)[5]);
  ASSERT_EQ(z.size(), 5u);
  for (size_t i = 1; i < z.size(); ++i) EXPECT_NEAR(z[i - 1] - z[i], 13.5, 1e-6);
  // All bars lie between the handrail's underside and the base height 6
  // above the path (which runs 20 below the nosings).
  for (int32_t i = 0; i < pool.elemCount; ++i) {
    if (pool.elems[i].lTyp != 6) continue;
    const auto box = Box(pool, i);
    EXPECT_LT(box[5], Box(pool, 0)[2] + 1e-6);
    EXPECT_GT(box[2], -20 + 6);
  }
}

TEST(RailingKinds, InfillPanelWidths) {
  GelFuellung f(Block(10));
  struct Case {
    const char* what;
    double largest, F;
    bool ok;
    std::vector<double> widths;
  } cases[] = {
      {"100 between the posts: one panel 95 wide", 10240, 95, true, {95}},
      {"12 between the posts: 7 left, below the smallest", 10240, 7, true, {7}},
      {"largest 40: two of 40 and the rest 0 shared out", 40, 85, true, {80.0 / 3, 80.0 / 3, 80.0 / 3}},
      {"largest 40: two of 40 and a rest of 15", 40, 100, true, {40, 40, 15}},
      {"shared out below the smallest: no panels", 10, 12.6, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.groessteBreite = c.largest;
    std::vector<GelFuellung::Feld> felder;
    EXPECT_EQ(f.Felder(5, c.F, &felder), c.ok);
    if (!c.ok) continue;
    ASSERT_EQ(felder.size(), c.widths.size());
    EXPECT_NEAR(felder[0].s0, 5, 1e-9);
    for (size_t i = 0; i < felder.size(); ++i) {
      EXPECT_NEAR(felder[i].w, c.widths[i], 1e-9);
      if (i > 0) {
        EXPECT_NEAR(felder[i].s0, felder[i - 1].s0 + felder[i - 1].w + 2.5, 1e-9);
      }
    }
    EXPECT_NEAR(felder.back().s0 + felder.back().w, 5 + c.F, 1e-9);  // ends one gap before the end
  }
}

TEST_F(RailingKindTest, InfillPanelsFillTheSpaceBetweenTheBands) {
  struct Case {
    double length;
    int32_t panels;
  } cases[] = {{112, 1}, {24, 0}};  // 100 and 12 between the post allowances of 6
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TreppenKurve k;
    Flucht(&k, {{0, 0}, {c.length, 0}}, kRise, c.length / 4);
    Gebaut b;
    Bauen(&b, Block(10), k, true);
    ASSERT_EQ(b.gelaender, 1);
    ASSERT_EQ(b.pool.Count(6), c.panels);
    for (int32_t i = 0; i < b.pool.elemCount; ++i) {
      if (b.pool.elems[i].lTyp != 6) continue;
      const auto box = Box(b.pool, i);
      EXPECT_NEAR(box[3] - box[0], 95, 1e-6);
      EXPECT_NEAR(box[4] - box[1], 1.0, 1e-6);
      EXPECT_NEAR(box[0], 8.5, 1e-6);
      // Its low corner above the stringer band's top, its high one below
      // the handrail's underside, each with its clearance.
      auto an = [](const GelaenderStueck& p, double x, double side) {
        return p.a[2] + (p.b[2] - p.a[2]) * (x - p.a[0]) / (p.b[0] - p.a[0]) + side * p.hoehe / 2;
      };
      EXPECT_LT(box[5], an(b.g->Handlaufteile().p[0], box[3], -1) - 2.5);
      EXPECT_GT(box[2], an(b.g->Unterteile().p[0], box[0], 1) + 2.5);
    }
  }
  // Without a lower band (timber, no stringer built) there are no panels.
  TreppenKurve k;
  Flucht(&k, {{0, 0}, {112, 0}});
  auto g = GelaenderAnlegen(Block(10));
  ASSERT_EQ(g->TreppenPfadSetzen(k), 1);
  Pool pool;
  ASSERT_EQ(g->ErzeugeGelaender(1, 4, kRise, kGoing, pool.P()), 1);
  EXPECT_EQ(pool.Count(6), 0);
  EXPECT_GT(pool.Count(5), 0);
}

TEST_F(RailingKindTest, PicturesOfEachKindOnAStraightStair) {
  TreppenKurve k;
  Flucht(&k, {{0, 0}, {280, 0}});
  Treppen32SetSlapCallback(0, nullptr);
  struct Case {
    const char* name;
    int32_t stil;
  } cases[] = {{"railing_standard_side", 8},
               {"railing_classic_side", 9},
               {"railing_modern_side", 11},
               {"railing_infill_side", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lmobjtyp* object = nullptr;
    {
      Gebaut b;
      Bauen(&b, Block(c.stil), k, true);
      ASSERT_EQ(b.gelaender, 1);
      int32_t status = 0;
      TreppeSlapsErzeugen(&b.pool.elemCount, &b.pool.elems, &b.pool.koorCount, &b.pool.koor,
                          &object, nullptr, &status);
      ASSERT_EQ(status, 0);
    }
    EXPECT_TRUE(ProjectionMatches(&object, c.name, DV_VIEW_ELEVATION));
  }
}

}  // namespace
