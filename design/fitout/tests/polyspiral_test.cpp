// The polygonal spiral stair: the stair object's curves, lengths, turns and
// tread stations, the stair kind's defaults, generation, cursor outline,
// opening and end lengths, the step rule over plans and heights, and the
// control hosts' property interface.
#include "polyspiral.h"

#include "massivstufe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "design/fitout/include/treppeninfo.h"
#include "design/fitout/include/treppensteuerung.h"
#include "fitout_fixture.h"
#include "stair_test_util.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

using Pool = TestPool;

// The caller owns the returned stair and must release it with Treppen32FreeHandle. Type 14 is the
// timber build and 15 the concrete one.
TREPPE* Poly(int32_t typ, const std::vector<std::pair<float, float>>& plan) {
  return PolygonalStair(typ, plan);
}

// One left turn with two legs of 300. With a flight 100 wide and the line in its middle, the inner
// corner lies at (250, 50).
const std::vector<std::pair<float, float>> kWinkel = {{0, 0}, {300, 0}, {300, 300}};
// Turns left once and then right twice, so the inner side of the flight changes from one edge to
// the other on the way.
const std::vector<std::pair<float, float>> kZickzack = {
    {0, 0}, {250, 0}, {250, 250}, {500, 250}, {500, 0}};

double Y(const TreppenKurve& k, double s) {
  double x = 0, y = 0;
  k.lPunktBeiStation(s, &x, &y);
  return y;
}
double X(const TreppenKurve& k, double s) {
  double x = 0, y = 0;
  k.lPunktBeiStation(s, &x, &y);
  return x;
}

// The stair settings are shared between tests, so they are reset before and after each one. The
// post catalogue is removed as well, since NewelPostCatalogue installs one that later tests must
// not see.
class PolyStairTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
    TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    PfostenKatalogSetzen(nullptr);
    TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
};

// Railings and stringers are built by the railing objects, whose kinds have
// tests of their own: here both sides get a style that builds nothing.
void OhneGelaenderArt(TREPPE* t) { t->GelaenderLinks.lStil = t->GelaenderRechts.lStil = 1; }

// Turns the two ways KurvenBilden can fail into one number: -1 when it returns false, as it does
// without a usable polygon, and the thrown int when the geometry cannot be built. 0 means that the
// curves exist. The tests that ask for the full set (voll) give the object both railings first.
int Code(TreppePoly* p, bool mitLauf, bool voll) {
  try {
    if (!p->KurvenBilden(mitLauf, voll)) return -1;
  } catch (int c) {
    return c;
  }
  return 0;
}

}  // namespace

// ---- The stair object ---------------------------------------------------------------

TEST(PolyStairObject, PlanPointsCloserThanAThousandthAreDropped) {
  // The second point is 0.0005 from the first and is left out, which leaves two points and a valid
  // line.
  TreppePoly p;
  const double x[] = {0, 0.0005, 100}, y[] = {0, 0, 0};
  EXPECT_EQ(p.PolygonSetzen(3, x, y), 1);
  EXPECT_EQ(p.Punktanzahl(), 2);
  TreppePoly q;
  // These points are about 0.00057 apart, so one would remain. That is no line: the call returns 0
  // and the object keeps no point at all, not a single one.
  const double one[] = {5, 5.0004};
  EXPECT_EQ(q.PolygonSetzen(2, one, one), 0);
  EXPECT_EQ(q.Punktanzahl(), 0);
  EXPECT_EQ(Code(&q, true, false), -1);
}

TEST(PolyStairObject, PlanLinePositionPutsTheEdges) {
  // The position says where the plan line lies in the flight of 100: 0 on the left edge, 1 in the
  // middle, 2 on the right edge. For position 1 the edges are at 50 and -50. The walking line
  // stays midway between the edges in all the cases.
  struct Case {
    int32_t lage;
    double left, right;  // y of edge 1 and edge 2 for a line along +x
  } cases[] = {{0, 0, -100}, {1, 50, -50}, {2, 100, 0}, {7, 0, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lage);
    TreppePoly p;
    const double x[] = {0, 400}, y[] = {0, 0};
    ASSERT_EQ(p.PolygonSetzen(2, x, y), 1);
    // Values other than 1 and 2 are turned into 0 here, before the object sees them, so the case 7
    // expects the same edges as the case 0.
    p.planLage = c.lage == 1 || c.lage == 2 ? c.lage : 0;
    ASSERT_EQ(Code(&p, true, false), 0);
    ASSERT_TRUE(p.Kante1() && p.Kante2() && p.Lauflinie());
    EXPECT_NEAR(Y(*p.Kante1(), 0), c.left, 1e-9);
    EXPECT_NEAR(Y(*p.Kante2(), 200), c.right, 1e-9);
    EXPECT_NEAR(Y(*p.Lauflinie(), 100), (c.left + c.right) / 2, 1e-9);
    EXPECT_NEAR(p.Kante1()->length, 400, 1e-9);
  }
}

TEST(PolyStairObject, LimitCurvesLieInsideTheEdges) {
  // The distance is an eighth of the width, but at most 10: 72 gives 9, 79 gives 9.875, 80 just
  // reaches 10, and 100 stays at 10 instead of 12.5.
  struct Case {
    double W, inside;
  } cases[] = {{100, 10}, {72, 9}, {80, 10}, {79, 9.875}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.W);
    TreppePoly p;
    const double x[] = {0, 400}, y[] = {0, 0};
    p.PolygonSetzen(2, x, y);
    p.breite = c.W;
    TREPPE_GELAENDER g{};
    p.LinkesGelaenderAnlegen(g);
    p.RechtesGelaenderAnlegen(g);
    ASSERT_EQ(Code(&p, true, true), 0);
    ASSERT_TRUE(p.Grenze1() && p.Grenze2());
    // Edge 1 is the inner edge of a straight flight: limit 1 near it.
    EXPECT_NEAR(Y(*p.Grenze1(), 10), -c.inside, 1e-9);
    EXPECT_NEAR(Y(*p.Grenze2(), 10), -(c.W - c.inside), 1e-9);
    // The stringer paths lie half a stringer inside the edges.
    EXPECT_NEAR(Y(*p.Wange(1), 10), -3, 1e-9);
    EXPECT_NEAR(Y(*p.Wange(2), 10), -c.W + 3, 1e-9);
  }
}

TEST(PolyStairObject, EndAnglesCorrectTheOffsetEnds) {
  // The plan line is the left edge, so the right edge is offset by 100 and its start moves by 100
  // * tan(angle): 100 for 45 degrees, about -57.7 for -30. At 90 degrees the tangent has no finite
  // value, and the end is treated as straight.
  struct Case {
    double angle, startX;  // the right edge's first point
  } cases[] = {{0, 0}, {90, 0}, {45, 100}, {-30, -100 * std::tan(30 * kGrad)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    TreppePoly p;
    const double x[] = {0, 400}, y[] = {0, 0};
    p.PolygonSetzen(2, x, y);
    p.winkelAnfang = c.angle;
    ASSERT_EQ(Code(&p, false, false), 0);
    EXPECT_NEAR(X(*p.Kante1(), 0), 0, 1e-9);  // on the line itself: no correction
    EXPECT_NEAR(X(*p.Kante2(), 0), c.startX, 1e-6);
  }
  // A correction longer than the first segment.
  TreppePoly p;
  const double x[] = {0, 50}, y[] = {0, 0};
  p.PolygonSetzen(2, x, y);
  // 100 * tan(80 degrees) is about 567, far more than the segment of 50 can give up, so the build
  // throws instead of turning the segment round.
  p.winkelAnfang = 80;
  EXPECT_EQ(Code(&p, false, false), kPolyEndkorrektur);
}

// The walking line and the limit curves meet the slanted start and end lines
// square: each begins on the start line at right angles to it and ends on
// the end line at right angles to it; an angle of 0 leaves them straight.
TEST(PolyStairObject, StartAndEndArcsMeetTheSlantedEndsSquare) {
  struct Case {
    double a1, a2;
  } cases[] = {{0, 0}, {30, 0}, {0, 20}, {30, 20}, {-25, 15}, {90, 0}};
  // Gives the unit vector of the chord between two stations. For stations 1e-4 apart it stands in
  // for the tangent, which is why the checks on squareness below allow 1e-3.
  auto heading = [](const TreppenKurve& k, double s0, double s1) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    k.lPunktBeiStation(s0, &x0, &y0);
    k.lPunktBeiStation(s1, &x1, &y1);
    const double l = std::hypot(x1 - x0, y1 - y0);
    return std::pair<double, double>{(x1 - x0) / l, (y1 - y0) / l};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a1) + " " + std::to_string(c.a2));
    TreppePoly p;
    const double x[] = {0, 400}, y[] = {0, 0};
    p.PolygonSetzen(2, x, y);
    p.winkelAnfang = c.a1;
    p.winkelEnde = c.a2;
    TREPPE_GELAENDER g{};
    p.LinkesGelaenderAnlegen(g);
    p.RechtesGelaenderAnlegen(g);
    ASSERT_EQ(Code(&p, true, true), 0);
    const TreppenKurve &k1 = *p.Kante1(), &k2 = *p.Kante2();
    // The slanted start and end lines are not stored anywhere this test reads; they are rebuilt by
    // joining the first points and the last points of the two edges.
    const double s1[2] = {X(k1, 0), Y(k1, 0)}, s2[2] = {X(k2, 0), Y(k2, 0)};
    const double e1[2] = {X(k1, k1.length), Y(k1, k1.length)}, e2[2] = {X(k2, k2.length), Y(k2, k2.length)};
    for (const TreppenKurve* k : {p.Lauflinie(), p.Grenze1(), p.Grenze2()}) {
      ASSERT_TRUE(k);
      // On the start line, square to it.
      const double px = X(*k, 0), py = Y(*k, 0);
      const double lx = s2[0] - s1[0], ly = s2[1] - s1[1];
      // The cross product is the point's distance from the line times the line's length. Scaling
      // the tolerance by the same length makes it a distance of 1e-6 for any slant.
      EXPECT_NEAR((px - s1[0]) * ly - (py - s1[1]) * lx, 0, 1e-6 * std::hypot(lx, ly));
      auto [hx, hy] = heading(*k, 0, 1e-4);
      EXPECT_NEAR(hx * lx + hy * ly, 0, 1e-3 * std::hypot(lx, ly));
      // On the end line, square to it.
      const double qx = X(*k, k->length), qy = Y(*k, k->length);
      const double mx = e2[0] - e1[0], my = e2[1] - e1[1];
      EXPECT_NEAR((qx - e1[0]) * my - (qy - e1[1]) * mx, 0, 1e-6 * std::hypot(mx, my));
      auto [gx, gy] = heading(*k, k->length - 1e-4, k->length);
      EXPECT_NEAR(gx * mx + gy * my, 0, 1e-3 * std::hypot(mx, my));
      // In between the flight runs straight along its line.
      auto [ux, uy] = heading(*k, k->length / 2 - 1, k->length / 2);
      EXPECT_NEAR(ux, 1, 1e-9);
      // One straight segment plus one arc for each slanted end: {30, 20} gives 3 segments, {30, 0}
      // gives 2. A start angle of 90 counts as unslanted, as in the correction of the edges, so
      // {90, 0} gives 1.
      const int arcs = (c.a1 != 0 && c.a1 != 90 ? 1 : 0) + (c.a2 != 0 ? 1 : 0);
      EXPECT_EQ(k->SegmentAnzahl(), 1 + arcs);
    }
  }
  // A flight too short for the arcs of its limit curve: code 4.
  TreppePoly p;
  // The length of 400 above has room for arcs of 30 and 20 degrees at its ends. At 100 the two
  // arcs of 20 degrees leave no straight between them, and the build throws.
  const double x[] = {0, 100}, y[] = {0, 0};
  p.PolygonSetzen(2, x, y);
  p.winkelAnfang = p.winkelEnde = 20;
  TREPPE_GELAENDER g{};
  p.LinkesGelaenderAnlegen(g);
  p.RechtesGelaenderAnlegen(g);
  EXPECT_EQ(Code(&p, true, true), kPolyBogen);
}

TEST(PolyStairObject, OffsetThatReversesASegmentFails) {
  // A turn back over a short side of 20 in a flight 100 wide: the inner
  // edge turns that side round.
  TreppePoly p;
  // The path turns left twice and position 2 puts the other edge 100 to its left. Each corner
  // takes 100 off the side of 20, which would leave 20 - 200 = -180, a side running backwards.
  // Either of two codes may report it.
  const double x[] = {0, 200, 200, 0}, y[] = {0, 0, 20, 20};
  p.PolygonSetzen(4, x, y);
  p.planLage = 2;
  const int c = Code(&p, false, false);
  EXPECT_TRUE(c == kPolyRichtung || c == kPolyStrecken) << c;
}

TEST(PolyStairObject, GoingAndRiseFromTheWalkingLine) {
  TreppePoly p;
  const double x[] = {0, 450}, y[] = {0, 0};
  p.PolygonSetzen(2, x, y);
  p.planLage = 1;
  p.steigungen = 16;
  p.hoehe = 288;
  ASSERT_EQ(Code(&p, true, false), 0);
  p.SteigungBestimmen();
  EXPECT_NEAR(p.laufLaenge, 450, 1e-9);
  // 16 rises have only 15 goings, because the last rise ends on the upper floor: 450 / 15 = 30,
  // while the height is shared by all 16, 288 / 16 = 18.
  EXPECT_NEAR(p.auftritt, 30, 1e-9);
  EXPECT_NEAR(p.steigung, 18, 1e-9);
  TreppePoly ohne;
  ohne.steigungen = 16;
  // Without curves there is no walking line to divide, so the call throws although the number of
  // rises is set.
  EXPECT_THROW(ohne.SteigungBestimmen(), int);
  p.steigungen = 0;
  try {
    p.SteigungBestimmen();
    // Reached only if nothing was thrown; without this line a missing error would pass unnoticed.
    ADD_FAILURE();
  } catch (int c) {
    EXPECT_EQ(c, kPolyKeineSteigungen);
  }
}

TEST(PolyStairObject, BendsMergeOverShortStraightsOfOneSense) {
  // The longest straight that still merges two bends depends on the going: for 30 a straight of 30
  // merges and 40 parts, for 48 a straight of 49 merges and 51 parts. With opposite signs the
  // radii count too: 100 and -100 stay two bends, while 100 and -80 are expected as one.
  struct Case {
    double r2, straight, going;
    size_t bends;
  } cases[] = {{100, 30, 30, 1}, {100, 40, 30, 2},  {100, 49, 48, 1},
               {100, 51, 48, 2}, {-100, 30, 30, 2}, {-80, 30, 30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r2) + " " + std::to_string(c.straight));
    TreppenKurve k;
    ASSERT_EQ(k.SegmenteAnlegen(5), 1);
    Strecke2D a(0, 0, 100, 0);
    k.GeradeSetzen(0, a);
    // An arc of radius 100 through 0.5 radians, so 50 long. The short line passed in only gives
    // the start point and the heading.
    k.BogenSetzenAus(1, Strecke2D(100, 0, 101, 0), 100, 0.5);
    double ex = 0, ey = 0, d = 0;
    // Each further segment starts at the end point and heading of what has been built so far.
    // These have to be read again after each segment, since the curve's length grows with it; an
    // old value would break the chain.
    k.lPunktBeiStation(k.length, &ex, &ey);
    k.lRichtungBeiStation(k.length, &d);
    k.GeradeSetzen(2,
                   Strecke2D(ex, ey, ex + c.straight * std::cos(d), ey + c.straight * std::sin(d)));
    k.lPunktBeiStation(k.length, &ex, &ey);
    k.BogenSetzenAus(3, Strecke2D(ex, ey, ex + std::cos(d), ey + std::sin(d)), c.r2, 0.5);
    k.lPunktBeiStation(k.length, &ex, &ey);
    k.lRichtungBeiStation(k.length, &d);
    k.GeradeSetzen(4, Strecke2D(ex, ey, ex + 100 * std::cos(d), ey + 100 * std::sin(d)));
    const auto b = TreppePoly::Biegungen(k, c.going);
    EXPECT_EQ(b.size(), c.bends);
  }
  // Two arcs side by side: one bend unless they turn opposite ways.
  for (double r2 : {100.0, -100.0}) {
    TreppenKurve k;
    k.SegmenteAnlegen(2);
    k.BogenSetzenAus(0, Strecke2D(0, 0, 1, 0), 100, 0.5);
    double ex = 0, ey = 0, d = 0;
    k.lPunktBeiStation(k.length, &ex, &ey);
    k.lRichtungBeiStation(k.length, &d);
    k.BogenSetzenAus(1, Strecke2D(ex, ey, ex + std::cos(d), ey + std::sin(d)), r2, 0.5);
    EXPECT_EQ(TreppePoly::Biegungen(k, 30).size(), r2 > 0 ? 1u : 2u);
  }
}

TEST(PolyStairObject, BaseHeightSquareToThePitch) {
  TreppePoly p;
  EXPECT_EQ(p.SockelHoeheSetzen(4), 0);  // no railing objects yet
  TREPPE_GELAENDER g{};
  g.lArt = 2;
  p.LinkesGelaenderAnlegen(g);
  p.RechtesGelaenderAnlegen(g);
  p.steigung = 18;
  p.auftritt = 24;
  p.vorderkante = 2;
  ASSERT_EQ(p.SockelHoeheSetzen(4), 1);
  // The pitch line has a slope length of 30 for a rise of 18 and a going of 24, so 4 measured
  // square to it is 4 * 30 / 24 = 5 upright. The nosing of 2 adds 2 * 18 / 24 = 1.5, which gives
  // 6.5.
  EXPECT_NEAR(p.links->Sockel(), 6.5, 1e-12);
  EXPECT_NEAR(p.rechts->Sockel(), 6.5, 1e-12);
  p.auftritt = 0;
  // Both terms divide by the going, so a going of 0 is refused.
  EXPECT_EQ(p.SockelHoeheSetzen(4), 0);
}

TEST(PolyStairObject, TreadsReachBothEdgesAtEveryStation) {
  for (const auto& plan : {kWinkel, kZickzack}) {
    TreppePoly p;
    std::vector<double> x, y;
    for (const auto& q : plan) {
      x.push_back(q.first);
      y.push_back(q.second);
    }
    p.PolygonSetzen(static_cast<int>(x.size()), x.data(), y.data());
    p.planLage = 1;
    p.steigungen = 18;
    TREPPE_GELAENDER g{};
    p.LinkesGelaenderAnlegen(g);
    p.RechtesGelaenderAnlegen(g);
    ASSERT_EQ(Code(&p, true, true), 0);
    p.SteigungBestimmen();
    ASSERT_EQ(p.StufenVerteilen(), 1);
    ASSERT_EQ(p.KantenVorbereiten(), 1);
    EXPECT_FALSE(p.Biegungsliste().empty());
    for (TreppenKurve* k : {p.Kante1(), p.Kante2(), p.Grenze1(), p.Grenze2()}) {
      // 18 rises give 17 treads, numbered 0 to 16. Entry 17 is no tread: it marks the end of the
      // curve and closes the last going.
      ASSERT_EQ(k->lStufenAnzahl(), 17);
      double last = -1;
      for (int32_t i = 0; i < 17; ++i) {
        const KurvenStufe* s = k->pStufe(i);
        EXPECT_GE(s->werte[1], last - 1e-9);  // never back (an inner corner may repeat)
        // In a tread entry werte[0] is the height and werte[1] the station along the curve. Tread
        // 0 already lies one rise above the floor, hence i + 1.
        EXPECT_NEAR(s->werte[0], (i + 1) * p.steigung, 1e-9);
        last = s->werte[1];
      }
      EXPECT_NEAR(k->pStufe(17)->werte[1], k->length, 1e-9);
    }
    PlattenStufe body(2, 4);
    EXPECT_EQ(p.StufeZwischenKanten(5, &body), 1);
    EXPECT_GE(body.lKonturEckenAnzahl(0), 4);
  }
}

// A flight of 100 with its line in the middle over the plan, set up up to
// its tread stations on the walking line, the limit curves and the edges.
void Verteilt(TreppePoly* p, const std::vector<std::pair<float, float>>& plan, int32_t rises) {
  // The order matters: the railings must exist before the full set of curves is built, the curves
  // before the going can be taken from the walking line, and the going before the treads are
  // spread. KantenVorbereiten comes last and carries the treads to the edges. A failed ASSERT
  // leaves only this helper, not the test that called it.
  std::vector<double> x, y;
  for (const auto& q : plan) {
    x.push_back(q.first);
    y.push_back(q.second);
  }
  p->PolygonSetzen(static_cast<int>(x.size()), x.data(), y.data());
  p->planLage = 1;
  p->steigungen = rises;
  TREPPE_GELAENDER g{};
  p->LinkesGelaenderAnlegen(g);
  p->RechtesGelaenderAnlegen(g);
  ASSERT_EQ(Code(p, true, true), 0);
  p->SteigungBestimmen();
  ASSERT_EQ(p->StufenVerteilen(), 1);
  ASSERT_EQ(p->KantenVorbereiten(), 1);
}

// The going stored with tread i. It equals the difference between the stations of entries i + 1
// and i, which the winding test checks on the edges and the stringer paths.
double Gang(const TreppenKurve& k, int32_t i) { return k.pStufe(i)->werte[2]; }

TEST(PolyStairObject, BendsAreWoundWithEqualGoingsOnTheWalkingLine) {
  // The number of bends is not the number of corners: the half turn has two corners, but the
  // straight between them is short enough to join them into one bend. The zigzag keeps three.
  struct Fall {
    const char* name;
    std::vector<std::pair<float, float>> plan;
    int32_t rises;
    size_t bends;
  };
  const std::vector<Fall> faelle = {
      {"quarter turn", kWinkel, 18, 1},
      {"three turns, one reversed", kZickzack, 30, 3},
      {"half turn over a short straight", {{0, 0}, {300, 0}, {300, 120}, {0, 120}}, 20, 1},
      {"sharp turn of 135 degrees", {{0, 0}, {300, 0}, {50, 250}}, 22, 1},
      {"quarter turn to the right", {{0, 0}, {300, 0}, {300, -300}}, 18, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TreppePoly p;
    Verteilt(&p, f.plan, f.rises);
    ASSERT_EQ(p.Biegungsliste().size(), f.bends);
    ASSERT_NE(p.Verzieher(), nullptr);
    EXPECT_EQ(p.Verzieher()->Anzahl(), static_cast<int32_t>(f.bends));
    const int32_t treads = f.rises - 1;
    const TreppenKurve& walk = *p.Lauflinie();
    ASSERT_EQ(walk.lStufenAnzahl(), treads);
    // Winding may change the goings on the limit curves and edges only. On the walking line they
    // stay equal, because that is where the step rule is applied.
    for (int32_t i = 0; i < treads; ++i) EXPECT_NEAR(Gang(walk, i), p.auftritt, 1e-9) << i;
    // No tread narrows below 8 on either limit curve, and some were turned.
    for (TreppenKurve* k : {p.Grenze1(), p.Grenze2()}) {
      int32_t gedreht = 0;
      for (int32_t i = 0; i < treads; ++i) {
        EXPECT_GE(Gang(*k, i), 8.0 - 1e-6) << i;
        // An index2 of 0 or more marks a tread that the winding turned; a negative one marks a
        // tread left as it was.
        gedreht += k->pStufe(i)->index2 >= 0 ? 1 : 0;
      }
      EXPECT_GE(gedreht, 3);
    }
    // Both edges and both stringer paths: stations strictly forward, the
    // last tread ends at the curve's end.
    ASSERT_EQ(p.WangenKantenVorbereiten(), 1);
    for (TreppenKurve* k : {p.Kante1(), p.Kante2(), p.Wange(1), p.Wange(2)}) {
      ASSERT_EQ(k->lStufenAnzahl(), treads);
      for (int32_t i = 0; i < treads; ++i) {
        EXPECT_GT(Gang(*k, i), 1.0) << i;
        EXPECT_NEAR(k->pStufe(i + 1)->werte[1] - k->pStufe(i)->werte[1], Gang(*k, i), 1e-9);
      }
      EXPECT_NEAR(k->pStufe(treads)->werte[1], k->length, 1e-9);
    }
  }
}

TEST(PolyStairObject, TightBendsLowerTheMinimumOrFallBackToEvenTreads) {
  struct Fall {
    const char* name;
    std::vector<std::pair<float, float>> plan;
    int32_t rises;
    double minimum;  // smallest going wanted on the limit curves
  };
  const std::vector<Fall> faelle = {
      // 8 cannot be reached round 135 degrees with a going of 9: 4 can.
      {"sharp turn, short goings", {{0, 0}, {300, 0}, {50, 250}}, 60, 4.0},
      // The winders of a half turn round a 20 wide well would overlap: the
      // limit curves take even treads instead of steps that run backwards.
      {"half turn round a narrow well", {{0, 0}, {300, 0}, {300, 120}, {0, 120}}, 40, 1.0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TreppePoly p;
    Verteilt(&p, f.plan, f.rises);
    for (TreppenKurve* k : {p.Grenze1(), p.Grenze2(), p.Kante1(), p.Kante2()}) {
      // The edges lie up to 10 outside the limit curves, so round the inside of a bend they are
      // shorter and their goings smaller. There the test asks only that the treads keep moving
      // forward, by at least 0.1.
      const bool grenze = k == p.Grenze1() || k == p.Grenze2();
      for (int32_t i = 0; i < f.rises - 1; ++i)
        EXPECT_GE(Gang(*k, i), grenze ? f.minimum - 1e-6 : 0.1) << i;
    }
  }
}

TEST(PolyStairObject, WindersTurnTheTreadsWhereSquareTreadsWouldMeetAtTheCorner) {
  // At the sharp inner corner of a quarter turn, treads laid square to the
  // walking line would all end in the corner; wound, they spread along it.
  TreppePoly p;
  Verteilt(&p, kWinkel, 18);
  // The inner edge of a turn is the shorter one, so the comparison finds it whichever way the plan
  // turns.
  TreppenKurve& innen = p.Kante2()->length < p.Kante1()->length ? *p.Kante2() : *p.Kante1();
  int32_t imEck = 0;
  for (int32_t i = 0; i <= innen.lStufenAnzahl(); ++i) {
    double x = 0, y = 0;
    innen.lPunktBeiStation(innen.pStufe(i)->werte[1], &x, &y);
    // Counts the tread lines that end within 1 of the inner corner (250, 50). The loop includes
    // the closing entry after the last tread, so the front and the back of each tread are covered.
    imEck += std::hypot(x - 250, y - 50) < 1.0 ? 1 : 0;
  }
  EXPECT_LE(imEck, 1);
}

TEST(PolyStairObject, SolidStepBodiesAreClosedAndFillTheirTreads) {
  TreppePoly p;
  Verteilt(&p, kWinkel, 18);
  // Both edges need their profile before a solid step is formed between them; the bodies below are
  // then checked for a depth under the tread.
  ASSERT_EQ(p.Kante1()->bProfilErzeugen(14.0, 20.0), 1);
  ASSERT_EQ(p.Kante2()->bProfilErzeugen(14.0, 20.0), 1);
  for (int32_t i = 0; i < p.steigungen - 1; ++i) {
    SCOPED_TRACE(i);
    Stufenkoerper umriss(2, 4);
    ASSERT_EQ(umriss.UmrissErzeugen(i, *p.Kante1(), *p.Kante2()), 1);
    double flaeche = 0;
    for (int32_t k = 0; k < umriss.umrissCount; ++k) {
      const int32_t j = (k + 1) % umriss.umrissCount;
      // The shoelace sum over the outline. The modulo joins the last corner to the first, and the
      // absolute value below makes the result independent of the sense in which the outline runs.
      flaeche += umriss.umrissX[k] * umriss.umrissY[j] - umriss.umrissX[j] * umriss.umrissY[k];
    }
    flaeche = std::fabs(flaeche) / 2;
    MassivStufe body(2, 4);
    ASSERT_EQ(p.StufeZwischenKanten(i, &body), 1);
    ASSERT_GE(body.konturCount, 2);
    // The triangles cover the outline without gaps or overlaps, every top
    // lies at the tread less the covering, every bottom below it.
    double summe = 0, volumen = 0;
    // The 4 is the covering, the same value as the second constructor argument of the body. If one
    // is changed, the other has to follow.
    const double top = p.Kante1()->dStufenHoehe(i) - 4;
    for (int32_t c = 0; c < body.konturCount; ++c) {
      ASSERT_EQ(body.lKonturEckenAnzahl(c), 3);
      double w[3][3], hoehe = 0;
      for (int j = 0; j < 3; ++j) {
        double u[3];
        // Each contour keeps its corners in a frame of its own. They have to be brought into the
        // stair's coordinates first, or heights and areas of different contours could not be
        // compared.
        GeoPunktTransformieren(body.pKonturOben(c, j), &body.pKontur(c)->frame, w[j]);
        GeoPunktTransformieren(body.pKonturUnten(c, j), &body.pKontur(c)->frame, u);
        EXPECT_NEAR(w[j][2], top, 1e-6);
        EXPECT_GT(w[j][2] - u[2], 1.0);
        // A third of each corner's depth gives the mean depth. Times the area in plan, this is the
        // exact volume of a triangular prism with a slanting underside.
        hoehe += (w[j][2] - u[2]) / 3;
      }
      const double a = std::fabs((w[1][0] - w[0][0]) * (w[2][1] - w[0][1]) -
                                 (w[2][0] - w[0][0]) * (w[1][1] - w[0][1])) / 2;
      summe += a;
      volumen += a * hoehe;
    }
    // A gap would make the sum smaller than the outline and an overlap would make it larger, so
    // equality rules out either one alone.
    EXPECT_NEAR(summe, flaeche, 1e-6 * flaeche);
    EXPECT_GT(volumen, flaeche * 10);
  }
}

// ---- The stair kind -------------------------------------------------------------------

TEST_F(PolyStairTest, DefaultsOfBothTypes) {
  for (int32_t typ : {14, 15}) {
    SCOPED_TRACE(typ);
    TREPPE* t = nullptr;
    ASSERT_EQ(Treppen32CreateHandle(typ, &t, 0, 0, 0), 1);
    EXPECT_EQ(t->lTreppenart, 9);
    EXPECT_EQ(t->lBauart, typ == 14 ? 2 : 4);
    EXPECT_EQ(t->dGesamtbreite, 100.0);
    EXPECT_EQ(TreppeSlotInt(t, 444), 16);
    EXPECT_EQ(TreppeSlotFloat(t, 464), 280.0f);
    EXPECT_EQ(TreppeSlotInt(t, 192), 2);
    EXPECT_EQ(TreppeSlotFloat(t, 200), 400.0f);
    EXPECT_EQ(t->GelaenderLinks.dHandlaufHoehe, typ == 14 ? 6.0 : 1.0);
    EXPECT_EQ(t->GelaenderRechts.dEndpfostenZusatz, typ == 14 ? 5.0 : 0.0);
    EXPECT_EQ(PolygonTreppePruefen(t), 0);
    Treppen32FreeHandle(t);
  }
  TREPPE leer{};
  // Type numbers other than 14 and 15 get no defaults; 13 stands for them here.
  EXPECT_EQ(PolygonTreppeVorgaben(&leer, 13), 0);
  EXPECT_EQ(PolygonTreppeVorgaben(nullptr, 14), 0);
}

TEST_F(PolyStairTest, OnePointOrTooFewStepsGiveNoStair) {
  TREPPE* t = Poly(14, {{0, 0}});
  ASSERT_NE(t, nullptr);
  // The check returns 0 for a usable stair and 1 for a refused one, the opposite of the creating
  // calls, which return 1 on success.
  EXPECT_EQ(PolygonTreppePruefen(t), 1);
  EXPECT_EQ(Treppen32TestTreppeTypPolyOK(t), 1);
  Treppen32FreeHandle(t);
  t = Poly(14, kWinkel);
  TreppeSlotIntSetzen(t, 444, 2);
  Pool p;
  PolygonTreppe3D(t, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
  // Two rises are too few. The generator reports the error, shows a message and leaves the pool
  // empty, so the caller gets no half-built stair.
  EXPECT_EQ(p.error, 1);
  EXPECT_EQ(p.elemCount, 0);
  EXPECT_TRUE(Shown("Chyba"));
  Treppen32FreeHandle(t);
}

TEST_F(PolyStairTest, GenerationMakesEveryTreadAndWritesTheLengths) {
  for (int32_t typ : {14, 15}) {
    for (const auto& plan : {kWinkel, kZickzack}) {
      SCOPED_TRACE(std::to_string(typ) + " " + std::to_string(plan.size()));
      TREPPE* t = Poly(typ, plan);
      TreppeSlotIntSetzen(t, 460, 1);
      OhneGelaenderArt(t);
      Pool p;
      TreppeGenerieren(t, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
      ASSERT_EQ(p.error, 0);
      const auto codes = p.ByCode();
      // One tread fewer than rises, since the last rise ends on the upper floor.
      const int32_t treads = TreppeSlotInt(t, 444) - 1;
      if (typ == 14) {
        EXPECT_EQ(codes.count(19) ? codes.at(19) : 0, treads);
      } else {
        // Every tread twice: covering and solid body.
        EXPECT_EQ(codes.count(20) ? codes.at(20) : 0, treads);
        // The solid bodies come as triangular prisms, two or more a tread.
        EXPECT_GE(codes.count(17) ? codes.at(17) : 0, 2 * treads);
      }
      const float L = TreppeSlotFloat(t, 468);
      EXPECT_GT(L, 300);
      // Generation writes its results back into the record: the walking length to slot 468, the
      // going to 448 and the rise to 452. The length is shared by the treads, the height by one
      // more, the rises.
      EXPECT_NEAR(TreppeSlotFloat(t, 448), L / treads, 1e-3);
      EXPECT_NEAR(TreppeSlotFloat(t, 452), 280.0 / (treads + 1), 1e-3);
      Treppen32FreeHandle(t);
    }
  }
}

TEST_F(PolyStairTest, CursorOutlineAsksForItsBufferFirst) {
  TREPPE* t = Poly(14, kWinkel);
  int32_t n = 0, parts = 0;
  // With null buffers the call only reports how much room it needs: 40 points and 8 parts for this
  // plan of three points. These are upper bounds, not the final counts.
  ASSERT_EQ(Treppen32FuelleCursorPoly(t, &n, &parts, nullptr, nullptr, 0), 1);
  EXPECT_EQ(n, (5 * 3 + 5) * 2);
  EXPECT_EQ(parts, 8);
  std::vector<float> xy(2 * static_cast<size_t>(n));
  std::vector<int32_t> sizes(8);
  // One point less than asked for must be refused with a message instead of being filled in part.
  int32_t wrong = n - 1, p8 = 8;
  EXPECT_EQ(Treppen32FuelleCursorPoly(t, &wrong, &p8, sizes.data(), xy.data(), 0), 0);
  EXPECT_TRUE(Shown("Konflikt pam\xECti!"));
  ASSERT_EQ(Treppen32FuelleCursorPoly(t, &n, &parts, sizes.data(), xy.data(), 0), 1);
  // After filling, n and parts hold what was really used, 5 parts out of the 8 allowed for. A
  // caller must read the counts again; the sizes of the used parts add up to n.
  EXPECT_EQ(parts, 5);
  int32_t sum = 0;
  for (int32_t k = 0; k < parts; ++k) sum += sizes[static_cast<size_t>(k)];
  EXPECT_EQ(sum, n);
  EXPECT_EQ(sizes[3], 2);
  EXPECT_EQ(TreppeSlotInt(t, 472), 1);
  // The steps were counted anew for the plan's walking length.
  EXPECT_NEAR(TreppeSlotFloat(t, 452) * TreppeSlotInt(t, 444), 280, 1e-3);
  // Metres: the plan line's start is the left edge's start.
  EXPECT_NEAR(xy[0], 0.0f, 1e-6);
  EXPECT_NEAR(xy[1], 0.0f, 1e-6);
  Treppen32FreeHandle(t);
}

TEST_F(PolyStairTest, OpeningAndEndLengths) {
  TREPPE* t = Poly(14, {{0, 0}, {400, 0}});
  OEFFNUNG o{};
  ASSERT_EQ(HoleTreppenOeffnung(t, &o), 1);
  ASSERT_EQ(o.lAnzahl, 4);
  EXPECT_NEAR(o.pPunkte[0].x, 0, 1e-4);
  EXPECT_NEAR(o.pPunkte[1].x, 400, 1e-4);
  // The plan line is the left edge by default, so the opening of a flight 100 wide reaches down to
  // y = -100.
  EXPECT_NEAR(o.pPunkte[2].y, -100, 1e-4);
  EndeOeffnung(&o);
  double a = 0, b = 0;
  // The length at the end of the flight comes first in the argument list and the one at its start
  // second. A straight flight gives 400 for both and cannot show a mix-up; the plan with legs of
  // 300 and 500 below does.
  ASSERT_EQ(Treppen32PolyGetAnAustrittsLaengen(t, &b, &a), 1);
  EXPECT_NEAR(a, 400, 1e-4);
  EXPECT_NEAR(b, 400, 1e-4);
  Treppen32FreeHandle(t);
  t = Poly(14, kWinkel);
  // Slot 324 is the y of the third plan point. Changing it alone lengthens the last leg from 300
  // to 500.
  TreppeSlotFloatSetzen(t, 324, 500);  // a longer last leg: to (300, 500)
  ASSERT_EQ(Treppen32PolyGetAnAustrittsLaengen(t, &b, &a), 1);
  EXPECT_NEAR(a, 300, 1e-4);  // the inner edge's first leg
  EXPECT_NEAR(b, 500, 1e-4);  // and its last one
  EXPECT_EQ(Treppen32PolyGetAnAustrittsLaengen(nullptr, &b, &a), 0);
  Treppen32FreeHandle(t);
}

// The step rule over plans, heights and widths: the computed number of
// rises shares the height exactly and the goings share the walking line.
TEST_F(PolyStairTest, StepRuleHoldsOverPlansAndHeights) {
  const float heights[] = {240, 280, 310, 360};
  const std::vector<std::pair<float, float>> plans[] = {
      {{0, 0}, {450, 0}}, kWinkel, kZickzack, {{0, 0}, {200, 0}, {350, 150}, {350, 400}}};
  for (const auto& plan : plans) {
    for (float h : heights) {
      for (double W : {80.0, 100.0, 120.0}) {
        SCOPED_TRACE(std::to_string(plan.size()) + " " + std::to_string(h) + " " +
                     std::to_string(W));
        TREPPE* t = Poly(14, plan);
        TreppeSlotFloatSetzen(t, 464, h);
        t->dGesamtbreite = W;
        ASSERT_EQ(PolygonTreppePruefen(t), 0);
        // A count of 0 makes TreppeBerechnen choose the number of rises itself; another value
        // would be taken as given.
        TreppeSlotIntSetzen(t, 444, 0);
        int32_t error = 0;
        TreppeBerechnen(t, &error);
        ASSERT_EQ(error, 0);
        const int32_t n = TreppeSlotInt(t, 444);
        ASSERT_GE(n, 2);
        const double r = TreppeSteigung(t), g = TreppeAuftritt(t);
        EXPECT_NEAR(n * r, h, 1e-3);
        EXPECT_NEAR((n - 1) * g, TreppeSlotFloat(t, 468), 1e-2);
        // Not each plan and height allows a comfortable step, so the limits are asked for only
        // where the check reports none broken. For example, 16 rises of 17.5 over a length of 450
        // have goings of 30, and 2 * 17.5 + 30 = 65 lies between 58 and 68.
        if (TreppeSchrittmassPruefen(t) == 0) {
          EXPECT_GE(2 * r + g, 58 - 1e-3);
          EXPECT_LE(2 * r + g, 68 + 1e-3);
        }
        ASSERT_EQ(PolygonTreppePruefen(t), 0);
        EXPECT_NEAR(TreppeSlotFloat(t, 452) * n, h, 1e-3);
        Treppen32FreeHandle(t);
      }
    }
  }
}

// Each railing style on a polygonal stair turning round a corner: every
// post, rail, baluster and band lies along one of the flight's two edges,
// and both edges get their railing.
TEST_F(PolyStairTest, RailingsOfEachStyleFollowTheEdges) {
  for (int32_t stil : {8, 9, 10, 11}) {
    SCOPED_TRACE(stil);
    TREPPE* t = Poly(14, kWinkel);
    t->GelaenderLinks.lStil = t->GelaenderRechts.lStil = stil;
    std::vector<std::pair<double, double>> kanten[2];
    {
      // The edges are worked out on a copy of the record, so that this calculation leaves nothing
      // behind in the stair generated below.
      TREPPE c = *t;
      TreppePoly p;
      ASSERT_EQ(PolygonTreppeBerechnen(&c, &p), 0);
      p.KantenVorbereiten();
      TreppenKurve* e[2] = {p.Kante1(), p.Kante2()};
      for (int i = 0; i < 2; ++i) {
        ASSERT_NE(e[i], nullptr);
        std::vector<double> x, y;
        PolyRasterpunkte(*e[i], &x, &y);
        for (size_t k = 0; k < x.size(); ++k) kanten[i].emplace_back(x[k], y[k]);
      }
    }
    Pool pool;
    TreppeGenerieren(t, &pool.elemCount, &pool.elems, &pool.koorCount, &pool.koor, &pool.error);
    ASSERT_EQ(pool.error, 0);
    int32_t teile[2] = {0, 0};
    for (int32_t i = 0; i < pool.elemCount; ++i) {
      const tPolyElement& el = pool.E(i);
      // Only the element codes checked here belong to the railing and its stringer band; treads
      // reach across the flight and would fail the distance check.
      if (el.lTyp != 4 && el.lTyp != 5 && el.lTyp != 6 && el.lTyp != 18) continue;
      double weit[2] = {0, 0};
      for (const auto& q : PlanPoints(pool, el))
        for (int k = 0; k < 2; ++k)
          weit[k] = std::max(weit[k], ChainDistance(q.first, q.second, kanten[k]));
      // weit holds the distance of the element's farthest plan point from each edge. The part is
      // given to the edge it stays closer to as a whole, so a part lying across the flight is far
      // from both and fails the limit of 20 below.
      const int seite = weit[0] <= weit[1] ? 0 : 1;
      // Within a fifth of the flight's width: the posts and the stringer
      // band stand out past the edge by their thickness.
      EXPECT_LE(weit[seite], 0.2 * t->dGesamtbreite) << "part " << el.lTyp << " element " << i;
      ++teile[seite];
    }
    EXPECT_GT(teile[0], 0);
    EXPECT_GT(teile[1], 0);
    Treppen32FreeHandle(t);
  }
}

// ---- The control interface -------------------------------------------------------------

TEST_F(PolyStairTest, CreateHandleCreatesSwitchesAndReplaces) {
  TREPPE* t = nullptr;
  // Without a place for the handle nothing can be returned, and the call refuses.
  EXPECT_EQ(TreppeOcxCreateHandlePolygonaleWendeltreppe(1, 2.8, nullptr), 0);
  ASSERT_EQ(TreppeOcxCreateHandlePolygonaleWendeltreppe(1, 2.8, &t), 1);
  EXPECT_EQ(t->lTreppenart, 9);
  EXPECT_EQ(t->lBauart, 4);
  TREPPE* same = t;
  // A stair that is already polygonal is kept: the pointer stays the same and only the build
  // changes, from concrete to timber.
  EXPECT_EQ(TreppeOcxCreateHandlePolygonaleWendeltreppe(0, 2.8, &t), 1);
  EXPECT_EQ(t, same);
  EXPECT_EQ(t->lBauart, 2);
  Treppen32FreeHandle(t);
  t = nullptr;
  ASSERT_EQ(Treppen32CreateHandle(0, &t, 0, 0, 0), 1);
  // A stair of another kind is turned into a polygonal one. The test frees only what t holds
  // afterwards.
  ASSERT_EQ(TreppeOcxCreateHandlePolygonaleWendeltreppe(0, 2.8, &t), 1);
  EXPECT_EQ(t->lTreppenart, 9);
  Treppen32FreeHandle(t);
}

TEST_F(PolyStairTest, SummaryOfAStraightAndAPolygonalStair) {
  TREPPE* t = nullptr;
  ASSERT_EQ(Treppen32CreateHandle(0, &t, 0, 0, 0), 1);
  // Slots are in centimetres and the summary in metres, so 420 has to come back as 4.2.
  TreppeSlotSetzen(t, 200, 420);
  TreppeSlotSetzen(t, 352, 0);
  TreppeSlotSetzen(t, 360, 0);
  TREPPE_OCX_ALLG a{};
  ASSERT_EQ(TreppeOcxHoleDatenAllg(t, &a), 1);
  EXPECT_NEAR(a.fLauflaenge, 4.2f, 1e-6);
  EXPECT_NEAR(a.fGelaenderLinks, 4.2f, 1e-6);
  EXPECT_NEAR(a.fGelaenderRechts, 4.2f, 1e-6);
  // With lArt at 0 a side has no railing, and its length and height are then reported as 0 instead
  // of the flight's values.
  t->GelaenderLinks.lArt = t->GelaenderRechts.lArt = 0;
  ASSERT_EQ(TreppeOcxHoleDatenAllg(t, &a), 1);
  EXPECT_EQ(a.fGelaenderLinks, 0.0f);
  EXPECT_EQ(a.fHoeheRechts, 0.0f);
  Treppen32FreeHandle(t);
  t = Poly(14, {{0, 0}, {400, 0}});
  ASSERT_EQ(TreppeOcxHoleDatenAllg(t, &a), 1);
  EXPECT_EQ(a.lTypcode, 14);
  EXPECT_NEAR(a.fLauflaenge, 4.0f, 1e-5);
  EXPECT_NEAR(a.fGelaenderLinks, 4.0f, 1e-5);
  EXPECT_NEAR(a.fHoeheLinks, 0.9f, 1e-6);
  EXPECT_EQ(TreppeOcxHoleDatenAllg(nullptr, &a), 0);
  Treppen32FreeHandle(t);
}

// Every property set through the records comes back equal, and the stair
// still generates.
TEST_F(PolyStairTest, PropertiesRoundTripOneByOne) {
  using D = POLYWENDEL_DETAILS;
  using G = POLYWENDEL_GEOMETRIE;
  // One row for each property: set changes a single field, same tells whether that field came
  // back. Both are plain function pointers, so the lambdas in the table must not capture anything.
  struct Case {
    const char* name;
    void (*set)(D*, G*);
    bool (*same)(const D&, const G&);
  };
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-5f; };
  // A static copy can be used in the table's lambdas without being captured; the local near could
  // not be called there.
  static const auto kNear = near;
  const Case cases[] = {
      {"timber", [](D*, G* g) { g->lBeton = 0; },
       [](const D&, const G& g) { return g.lBeton == 0; }},
      {"concrete", [](D*, G* g) { g->lBeton = 1; },
       [](const D&, const G& g) { return g.lBeton == 1; }},
      {"points",
       [](D*, G* g) {
         // The first point keeps what the getter delivered. Only the count and the points after it
         // are set, which makes a straight line into a corner.
         g->lPunkte = 3;
         g->fX[1] = 3.2f;
         g->fY[1] = 0;
         g->fX[2] = 3.2f;
         g->fY[2] = 2.9f;
       },
       [](const D&, const G& g) {
         return g.lPunkte == 3 && kNear(g.fX[2], 3.2f) && kNear(g.fY[2], 2.9f);
       }},
      {"plan line", [](D*, G* g) { g->lLage = 2; },
       [](const D&, const G& g) { return g.lLage == 2; }},
      {"width", [](D*, G* g) { g->fGesamtbreite = 1.1f; },
       [](const D&, const G& g) { return kNear(g.fGesamtbreite, 1.1f); }},
      {"rises", [](D*, G* g) { g->lSteigungen = 17; },
       [](const D&, const G& g) { return g.lSteigungen == 17; }},
      {"level", [](D*, G* g) { g->fNiveau = 0.45f; },
       [](const D&, const G& g) { return kNear(g.fNiveau, 0.45f); }},
      {"height", [](D*, G* g) { g->fHoehe = 2.95f; },
       [](const D&, const G& g) { return kNear(g.fHoehe, 2.95f); }},
      {"start angle", [](D*, G* g) { g->fWinkelAnfang = 0.3f; },
       [](const D&, const G& g) { return std::fabs(g.fWinkelAnfang - 0.3f) < 1e-6f; }},
      {"end angle", [](D*, G* g) { g->fWinkelEnde = -0.2f; },
       [](const D&, const G& g) { return std::fabs(g.fWinkelEnde + 0.2f) < 1e-6f; }},
      {"left railing", [](D* d, G*) { d->lLinksAn = 0; },
       [](const D& d, const G&) { return d.lLinksAn == 0; }},
      {"right railing", [](D* d, G*) { d->lRechtsAn = 0; },
       [](const D& d, const G&) { return d.lRechtsAn == 0; }},
      {"style", [](D* d, G*) { d->lStil = 3; }, [](const D& d, const G&) { return d.lStil == 3; }},
      {"handrail", [](D* d, G*) { d->lHandlaufForm = 2; },
       [](const D& d, const G&) { return d.lHandlaufForm == 2; }},
      {"diameter", [](D* d, G*) { d->fHandlaufDurchmesser = 0.045f; },
       [](const D& d, const G&) { return kNear(d.fHandlaufDurchmesser, 0.045f); }},
      {"section", [](D* d, G*) { d->fHandlaufHoehe = 0.07f; },
       [](const D& d, const G&) { return kNear(d.fHandlaufHoehe, 0.07f); }},
      {"railing height", [](D* d, G*) { d->fHoehe = 1.0f; },
       [](const D& d, const G&) { return kNear(d.fHoehe, 1.0f); }},
      {"kink", [](D* d, G*) { d->lKnick = 0; }, [](const D& d, const G&) { return d.lKnick == 0; }},
      {"kink left", [](D* d, G*) { d->fKnickLinks = 0.08f; },
       [](const D& d, const G&) { return kNear(d.fKnickLinks, 0.08f); }},
      {"kink right", [](D* d, G*) { d->fKnickRechts = 0.09f; },
       [](const D& d, const G&) { return kNear(d.fKnickRechts, 0.09f); }},
      {"stringer", [](D* d, G*) { d->fWert44 = 0.05f; },
       [](const D& d, const G&) { return kNear(d.fWert44, 0.05f); }},
      {"stringer height", [](D* d, G*) { d->fWert48 = 0.3f; },
       [](const D& d, const G&) { return kNear(d.fWert48, 0.3f); }},
      {"base", [](D* d, G*) { d->fWert52 = 0.06f; },
       [](const D& d, const G&) { return kNear(d.fWert52, 0.06f); }},
      {"balusters", [](D* d, G*) { d->lStabForm = 2; },
       [](const D& d, const G&) { return d.lStabForm == 2; }},
      {"baluster spacing", [](D* d, G*) { d->fStabAbstand = 0.12f; },
       [](const D& d, const G&) { return kNear(d.fStabAbstand, 0.12f); }},
      {"baluster size", [](D* d, G*) { d->fStabBreite = 0.03f; },
       [](const D& d, const G&) { return kNear(d.fStabBreite, 0.03f); }},
      {"post", [](D* d, G*) { d->lPfostenArt = 2; },
       [](const D& d, const G&) { return d.lPfostenArt == 2; }},
      {"post depth", [](D* d, G*) { d->fPfostenTiefe = 0.1f; },
       [](const D& d, const G&) { return kNear(d.fPfostenTiefe, 0.1f); }},
      {"post height", [](D* d, G*) { d->fPfostenHoehe = 1.05f; },
       [](const D& d, const G&) { return kNear(d.fPfostenHoehe, 1.05f); }},
  };
  (void)near;
  // Each row starts from a fresh stair, so an earlier change cannot hide a later failure. The
  // records are filled by the getter first, because the setter takes all fields at once and zeros
  // would overwrite the rest.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TREPPE* t = Poly(14, {{0, 0}, {400, 0}});
    D d{};
    G g{};
    ASSERT_EQ(TreppeOcxGetPropertysPolygonaleWendeltreppe(t, &d, &g), 1);
    c.set(&d, &g);
    ASSERT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, t), 1);
    D d2{};
    G g2{};
    ASSERT_EQ(TreppeOcxGetPropertysPolygonaleWendeltreppe(t, &d2, &g2), 1);
    EXPECT_TRUE(c.same(d2, g2));
    // The request to count the rises anew must not still be set after a round trip, or the next
    // set would replace the rises the user chose.
    EXPECT_EQ(g2.lNeuZaehlen, 0);
    EXPECT_NEAR(g2.fLauflaenge * 100, TreppeSlotFloat(t, 468), 1e-3);
    // The railings are switched off only after the comparison, since this overwrites the style
    // that one of the rows has just checked.
    OhneGelaenderArt(t);
    Pool p;
    TreppeGenerieren(t, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
    EXPECT_EQ(p.error, 0);
    EXPECT_GT(p.elemCount, 0);
    Treppen32FreeHandle(t);
  }
}

TEST_F(PolyStairTest, SetterRecountsRisesAndRefusesOtherKinds) {
  TREPPE* t = Poly(14, kWinkel);
  POLYWENDEL_DETAILS d{};
  POLYWENDEL_GEOMETRIE g{};
  ASSERT_EQ(TreppeOcxGetPropertysPolygonaleWendeltreppe(t, &d, &g), 1);
  // Three rises for a height of 280 are far too few. The flag makes the setter ignore them and
  // count anew, and it is then cleared in the caller's own record, so one request counts only
  // once.
  g.lSteigungen = 3;
  g.lNeuZaehlen = 1;
  ASSERT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, t), 1);
  EXPECT_EQ(g.lNeuZaehlen, 0);
  const int32_t n = TreppeSlotInt(t, 444);
  EXPECT_GT(n, 3);
  EXPECT_NEAR(TreppeSlotFloat(t, 452) * n, 280, 1e-3);
  // More than 30 points are cut to 30.
  g.lPunkte = 40;
  // Only 30 points are filled although the count says 40. The setter must cut the count before it
  // reads the arrays.
  for (int i = 0; i < 30; ++i) {
    g.fX[i] = i * 0.5f;
    g.fY[i] = (i % 2) * 0.1f + i * 0.3f;
  }
  TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, t);
  EXPECT_EQ(TreppeSlotInt(t, 192), 30);
  Treppen32FreeHandle(t);
  TREPPE* s = nullptr;
  ASSERT_EQ(Treppen32CreateHandle(0, &s, 0, 0, 0), 1);
  // The records describe polygonal stairs only. Getter and setter both return 0 for a straight
  // stair.
  EXPECT_EQ(TreppeOcxGetPropertysPolygonaleWendeltreppe(s, &d, &g), 0);
  EXPECT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, s), 0);
  EXPECT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(nullptr, &g, s), 0);
  Treppen32FreeHandle(s);
}

namespace {
// The object names and the descriptions are parallel lists, read with the same index. One name
// holds a byte above 127 so that the comparison of names is tried on a letter outside ASCII too.
const char* const kObjekte[] = {"PFOSTEN_A", "KUGEL\xc8", "ROUND7"};
const char* const kNamen[] = {"Pfosten A", kCzech, "Rund"};
int32_t Anzahl() { return 3; }
const char* Bezeichnung(int32_t i) { return kNamen[i]; }
const char* Objekt(int32_t i) { return kObjekte[i]; }
// The first dimension is 10 plus the index, so the depth stored in a stair tells which entry was
// used: 12 means entry 2.
int Abmessungen(int32_t i, double* a, double* b) {
  *a = 10 + i;
  *b = 20 + i;
  return 1;
}
}  // namespace

TEST_F(PolyStairTest, NewelPostCatalogue) {
  // Starting at -1 shows that the call writes 0 itself when there is no catalogue. The name calls
  // answer with an empty string, not null, so their result can be used without a check.
  int32_t n = -1;
  EXPECT_EQ(TreppeOcxGetAnzahlPfostenObjekte(&n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_STREQ(TreppeOcxGetPfostenObjektNamen(0), "");
  TREPPE* t = Poly(14, kWinkel);
  POLYWENDEL_DETAILS d{};
  POLYWENDEL_GEOMETRIE g{};
  TreppeOcxGetPropertysPolygonaleWendeltreppe(t, &d, &g);
  // 3 in the record asks for a post from the catalogue. The stair stores it as 5 when a catalogue
  // is set and as 6, no posts, when there is none.
  d.lPfostenArt = 3;
  ASSERT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, t), 1);
  EXPECT_EQ(t->GelaenderLinks.lPfostenArt, 6);  // no catalogue: no posts
  d.lPfostenArt = 2;
  ASSERT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, t), 1);
  EXPECT_EQ(t->GelaenderLinks.lPfostenArt, 2);  // round posts need no catalogue

  PfostenKatalog k;
  k.anzahl = Anzahl;
  k.bezeichnung = Bezeichnung;
  k.objektName = Objekt;
  k.abmessungen = Abmessungen;
  PfostenKatalogSetzen(&k);
  EXPECT_EQ(TreppeOcxGetAnzahlPfostenObjekte(&n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_STREQ(TreppeOcxGetPfostenBezeichnung(1), kCzech);
  // Three entries are numbered 0 to 2; an index of 3 gives an empty string instead of reading past
  // the lists.
  EXPECT_STREQ(TreppeOcxGetPfostenBezeichnung(3), "");
  // Names are found whatever their case, also for the letter outside ASCII. An unknown name falls
  // back to the first entry, with its depth of 10, and is not refused.
  struct Case {
    const char* name;
    const char* found;
    double depth;
  } cases[] = {
      {"round7", "ROUND7", 12}, {"kugel\xe8", "KUGEL\xc8", 11}, {"nothing", "PFOSTEN_A", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The field is cleared first so that nothing of a longer name from the row before stays behind
    // the shorter one.
    std::memset(d.cPfostenName, 0, sizeof d.cPfostenName);
    std::strcpy(d.cPfostenName, c.name);
    d.lPfostenArt = 3;
    ASSERT_EQ(TreppeOcxSetPropertysPolygonaleWendeltreppe(&d, &g, t), 1);
    EXPECT_STREQ(t->GelaenderLinks.cPfostenName, c.found);
    EXPECT_EQ(t->GelaenderLinks.lPfostenArt, 5);
    EXPECT_EQ(t->GelaenderLinks.dPfostenTiefe, c.depth);
    EXPECT_EQ(t->GelaenderRechts.dPfostenTiefe, c.depth);  // the left block copied right
  }
  Treppen32FreeHandle(t);
}

TEST_F(PolyStairTest, ThirtyPlanPointsRoundAWell) {
  // The largest plan a stair can hold: 30 points 10 degrees apart on a radius of 150, so 290
  // degrees in 29 pieces of about 26.1, together about 758.
  std::vector<std::pair<float, float>> plan;
  for (int i = 0; i < 30; ++i)
    plan.emplace_back(static_cast<float>(150 * std::cos(i * 10 * kGrad)),
                      static_cast<float>(150 * std::sin(i * 10 * kGrad)));
  for (int32_t typ : {14, 15}) {
    TREPPE* t = Poly(typ, plan);
    // With slot 460 at 1 the walking line runs along the plan line itself, so its length can be
    // compared with the plan's.
    TreppeSlotIntSetzen(t, 460, 1);
    TreppeSlotIntSetzen(t, 444, 30);
    OhneGelaenderArt(t);
    Pool p;
    TreppeGenerieren(t, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
    ASSERT_EQ(p.error, 0) << typ;
    const auto codes = p.ByCode();
    if (typ == 14)
      EXPECT_EQ(codes.at(19), 29);
    else
      EXPECT_GE(codes.at(17), 2 * 29);  // triangular prisms
    // The walking line runs round the well at the plan's radius.
    EXPECT_NEAR(TreppeSlotFloat(t, 468), 150 * 2 * std::sin(5 * kGrad) * 29, 15.0);
    Treppen32FreeHandle(t);
  }
}

// A record whose point count lies outside 2 to 30 (damaged or hand-made) is
// refused everywhere instead of being read past its slots.
TEST_F(PolyStairTest, DamagedPointCountsAreRefused) {
  // Values below, just above and far above the allowed range. They are written straight into the
  // slot, past the setter, which would cut them.
  for (int32_t n : {-5, 0, 31, 1 << 30}) {
    SCOPED_TRACE(n);
    TREPPE* t = Poly(14, kWinkel);
    TreppeSlotIntSetzen(t, 192, n);
    EXPECT_EQ(PolygonTreppePruefen(t), 1);
    int32_t points = 0, parts = 0;
    // A count of 0 is the exception: the cursor call accepts it and returns 1, while the other
    // damaged counts give 0.
    EXPECT_EQ(Treppen32FuelleCursorPoly(t, &points, &parts, nullptr, nullptr, 0), n == 0 ? 1 : 0);
    TREPPE_ERSATZ2D r{};
    EXPECT_EQ(TreppeErsatz2D_Erzeugen(t, &r), 0);
    // The result is released even though the call failed, and the opening below is treated the
    // same way; both releases must cope with an empty result.
    TreppeErsatz2D_HeapFree(&r);
    OEFFNUNG o{};
    HoleTreppenOeffnung(t, &o);
    EXPECT_EQ(o.lAnzahl, 0);
    EndeOeffnung(&o);
    Pool p;
    TreppeGenerieren(t, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
    EXPECT_EQ(p.error, 1);
    POLYWENDEL_DETAILS d{};
    POLYWENDEL_GEOMETRIE g{};
    // The getter still succeeds on a damaged record, but it limits the count to 0 to 30, so the
    // caller can use it to walk the point arrays.
    ASSERT_EQ(TreppeOcxGetPropertysPolygonaleWendeltreppe(t, &d, &g), 1);
    EXPECT_LE(g.lPunkte, 30);
    EXPECT_GE(g.lPunkte, 0);
    Treppen32FreeHandle(t);
  }
}

// The stair dialog's exchange on a polygonal stair: what the dialog writes
// is computed into walking length, going and rise, and read back.
TEST_F(PolyStairTest, DialogExchangeRecomputesTheFlight) {
  TREPPE* t = Poly(14, kZickzack);
  TREPPEN_INFO info{};
  // The last argument gives the direction: 1 reads the stair into the dialog's record, 0 writes
  // the record into the stair.
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 1), 1);
  EXPECT_EQ(info.Dialogtyp, 14);
  EXPECT_NEAR(info.LaengeAntritt, TreppeSlotFloat(t, 468), 1e-3);
  // 306 shared by 18 rises gives a rise of exactly 17. The 18 rises also leave 17 goings, which is
  // the other 17 used below, a count and not a height.
  info.Hoehe = 306;
  info.Steigungen = 18;
  info.Laufbreite = 90;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  ASSERT_EQ(Treppen32TestTreppeTypPolyOK(t), 0);
  EXPECT_EQ(TreppeSlotInt(t, 444), 18);
  EXPECT_NEAR(TreppeSlotFloat(t, 452), 17.0f, 1e-4);
  EXPECT_NEAR(TreppeSlotFloat(t, 448) * 17, TreppeSlotFloat(t, 468), 1e-2);
  TREPPEN_INFO back{};
  ASSERT_EQ(Treppen32EvalInfo(t, &back, 1), 1);
  EXPECT_NEAR(back.Steigung, 17.0f, 0.01f);
  EXPECT_EQ(back.Steigungen, 18);
  Treppen32FreeHandle(t);
}
