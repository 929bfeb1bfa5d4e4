// The stairs along plan curves: L and U winders, the straight flight with
// angled ends, the curved and the spiral stair. Their step rule over areas
// and storeys, treads one rise apart, equal goings on the walking line, the
// inner goings the winder distribution allows, the edge cases of their
// plans, the failures that stop a build, and pictures of plan and side.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "stair_test_util.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"
#include "testing/imagecompare.h"

using namespace fitout;

namespace {

// A generated stair's pool with its elements counted by part code.
struct Built : TestPool {
  std::map<int32_t, int32_t> byCode;
};

void Generate(TREPPE* t, Built* p) {
  TreppeGenerieren(t, &p->elemCount, &p->elems, &p->koorCount, &p->koor, &p->error);
  for (int32_t i = 0; i < p->elemCount; ++i) ++p->byCode[p->elems[i].lTyp];
}

void ZRange(const TestPool& p, const tPolyElement& e, double* lo, double* hi) {
  StairZRange(p, e, lo, hi);
}

int32_t Risers(const TREPPE* t) {
  switch (t->lTreppenart) {
    case 4: return static_cast<int32_t>(TreppeSlot(t, 272));
    case 5:
    case 6: return static_cast<int32_t>(TreppeSlot(t, 280));
    case 7: return static_cast<int32_t>(TreppeSlot(t, 256));
    default: return static_cast<int32_t>(TreppeSlot(t, 248));
  }
}

// The planned stations of a winder kind: walking line and inner line.
struct Plan {
  RANDKURVE e1, e2, walk, inner;
  std::vector<AUFTRITT> sW, sI;
  int32_t error = 0;
};

void Planen(TREPPE* t, Plan* p) {
  const int32_t n = std::max(Risers(t), 1);
  p->sW.assign(static_cast<size_t>(n + 2), AUFTRITT{});
  p->sI = p->sW;
  RANDKURVE r;
  switch (t->lTreppenart) {
    case 4:
      LWendelPlanen(t, &p->e1, &p->e2, &p->walk, &p->inner, p->sW.data(), p->sI.data(),
                    &p->error);
      break;
    case 5:
      UWendelPlan(t, &p->e1, &p->e2, &p->walk, &p->inner, p->sW.data(), p->sI.data(), &p->error);
      break;
    case 6:
      SpindelKurvenAnlegen(t, &p->inner, &p->e2, &r, &p->walk, p->sW.data(), p->sI.data(),
                           &p->error);
      break;
    case 7:
      BogenKurvenAnlegen(t, &p->inner, &p->e2, &r, &r, &p->walk, p->sW.data(), p->sI.data(),
                         &p->error);
      break;
    default: p->error = 1;
  }
}

class CurvedStairTest : public StairFixture {};

// Every winder, curved and spiral type over areas and storeys: the steps
// share the height, the tread tops lie one rise apart, the walking line has
// equal goings, no inner going is narrower than the distribution allows,
// and a re-fit passes the step check or reports its failure.
TEST_F(CurvedStairTest, CurvedKindsKeepTheStepRuleAndShareTheRise) {
  struct Case {
    float a, b, storey;  // metres
  };
  const Case cases[] = {{3.3f, 1.8f, 2.8f}, {3.0f, 3.0f, 2.6f}, {2.4f, 2.6f, 3.0f},
                        {4.0f, 3.2f, 3.4f}};
  for (int32_t typ : {6, 7, 8, 9, 10, 11, 12}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(typ) + " " + std::to_string(c.a) + " " +
                   std::to_string(c.storey));
      TREPPE* e = New(typ);
      TREPPE* t = e;
      ASSERT_EQ(Treppen32CreateHandle(-1, &t, c.a, c.b, c.storey), 1);
      const int32_t n = Risers(t);
      ASSERT_GE(n, 3);
      EXPECT_NEAR(n * TreppeSteigung(t), TreppeHoehe(t), 1e-6);
      TREPPE r;
      std::memcpy(&r, t, sizeof r);
      int32_t error = 0;
      TreppeNeuEinpassen(&r, &error);
      // The winders are re-fitted by their legs; the spiral and curved
      // stairs keep their radius, so only the winders must pass.
      if (!error && (typ < 8 || typ == 10 || typ == 11)) {
        EXPECT_EQ(TreppeSchrittmassPruefen(&r), 0);
      }
      Built g;
      messages_.clear();
      Generate(t, &g);
      ASSERT_EQ(g.error, 0) << (messages_.empty() ? "" : messages_.back());
      const double rise = TreppeSteigung(t);
      EXPECT_NEAR(Risers(t) * rise, TreppeHoehe(t), 1e-6);
      // Tread tops: timber treads, coverings, spiral coverings.
      std::vector<double> levels;
      for (int32_t i = 0; i < g.elemCount; ++i) {
        const int32_t code = g.elems[i].lTyp;
        if (code != 19 && code != 20 && code != 122) continue;
        double lo = 0, hi = 0;
        ZRange(g, g.elems[i], &lo, &hi);
        levels.push_back(hi);
      }
      std::sort(levels.begin(), levels.end());
      levels.erase(std::unique(levels.begin(), levels.end(),
                               [](double x, double y) { return std::fabs(x - y) < 1e-6; }),
                   levels.end());
      ASSERT_EQ(levels.size(), static_cast<size_t>(n - 1));
      for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i] - levels[i - 1], rise, 1e-6) << i;
      // The stair stands inside its opening outline (its railings and
      // posts a little over).
      {
        int32_t m = g.elemCount - 5, fehler = 0;
        double box[6];
        PolyElementeAusdehnung(&m, &g.elems, &g.koorCount, &g.koor, box, &fehler);
        OEFFNUNG o{};
        ASSERT_EQ(HoleTreppenOeffnung(t, &o), 1);
        double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
        for (int32_t i = 0; i < o.lAnzahl; ++i) {
          lo[0] = std::min<double>(lo[0], o.pPunkte[i].x);
          hi[0] = std::max<double>(hi[0], o.pPunkte[i].x);
          lo[1] = std::min<double>(lo[1], o.pPunkte[i].y);
          hi[1] = std::max<double>(hi[1], o.pPunkte[i].y);
        }
        EndeOeffnung(&o);
        for (int i = 0; i < 2; ++i) {
          EXPECT_NEAR(box[i], lo[i], 15) << i;
          EXPECT_NEAR(box[3 + i], hi[i], 15) << i;
        }
      }
      Plan p;
      TREPPE k = *t;
      Planen(&k, &p);
      ASSERT_EQ(p.error, 0);
      const double d = p.walk.dLaenge / (n - 1);
      for (int32_t i = 0; i < n - 1; ++i) {
        EXPECT_NEAR(p.sW[static_cast<size_t>(i)].dStation, i * d, 1e-6) << i;
        EXPECT_GE(p.sI[static_cast<size_t>(i)].dAuftritt, 1.0) << i;
      }
      Treppen32FreeHandle(t);
      Treppen32FreeHandle(e);
    }
  }
}

TEST_F(CurvedStairTest, StraightFlightWithAngledEndsIsBuilt) {
  struct Case {
    int32_t typ;
    double a1, a2;
  } cases[] = {{0, 0, 30}, {0, 20, -15}, {1, 0, 30}, {1, -25, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.typ) + " " + std::to_string(c.a1) + " " + std::to_string(c.a2));
    TREPPE* t = New(c.typ);
    TreppeSlotSetzen(t, 352, c.a1);
    TreppeSlotSetzen(t, 360, c.a2);
    MittellinieAusLauflaenge(t);
    Built g;
    Generate(t, &g);
    ASSERT_EQ(g.error, 0);
    const int32_t n = Risers(t);
    EXPECT_EQ(g.byCode[c.typ == 0 ? 19 : 20], n - 1);
    if (c.typ == 1) {
      EXPECT_GT(g.byCode[17], 0);
    } else {
      EXPECT_GT(g.byCode[18], 0);
    }
    Treppen32FreeHandle(t);
  }
}

// The edge cases of the plans.
TEST_F(CurvedStairTest, PlanEdgeCases) {
  static std::string caption, text;
  Treppen32SetWarnungsSenke([](const char* c, const char* x, int32_t style) -> int32_t {
    caption = c;
    text = x;
    return style;
  });
  {
    // L winder: a first leg one short of its minimum is lengthened.
    TREPPE* t = New(6);
    const double W = TreppeSlot(t, 264), D = TreppeSlot(t, 296);
    TreppeSlotSetzen(t, 208, D + W + 11);
    Plan p;
    Planen(t, &p);
    EXPECT_EQ(p.error, 0);
    EXPECT_DOUBLE_EQ(TreppeSlot(t, 208), D + W + 12);
    EXPECT_EQ(caption, Text(61740));
    EXPECT_EQ(text, Text(61741));
    EXPECT_FALSE(text.empty());
    // Czech texts of the string table reach the warning unchanged.
    const std::string table = dir_ / "strings.txt";
    FILE* f = std::fopen(table.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const char* czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    std::fprintf(f, "61740\t%s\n61742\t%s\n", czech, czech);
    std::fclose(f);
    ASSERT_EQ(dc_load_string_table(table.c_str()), 0);
    TreppeSlotSetzen(t, 216, 0);
    Planen(t, &p);
    dc_load_string_table(nullptr);
    EXPECT_EQ(caption, kCzech);
    EXPECT_EQ(text, kCzech);
    Treppen32FreeHandle(t);
  }
  struct Case {
    int32_t typ, countSlot;
    double risers;
    int32_t error;
  } counts[] = {{6, 272, 3, 0}, {6, 272, 2, 1}, {10, 280, 3, 0}, {10, 280, 2, 1},
                {12, 280, 2, 0}, {8, 256, 2, 0}};
  for (const Case& c : counts) {
    SCOPED_TRACE(std::to_string(c.typ) + " " + std::to_string(c.risers));
    TREPPE* t = New(c.typ);
    TreppeSlotSetzen(t, c.countSlot, c.risers);
    messages_.clear();
    Plan p;
    Planen(t, &p);
    EXPECT_EQ(p.error, c.error);
    if (c.error) {
      EXPECT_TRUE(Shown("P\xF8\xEDli\x9A m\xE1lo stup\xF2\xF9!"));
    }
    Treppen32FreeHandle(t);
  }
  {
    // U winder: a start leg shorter than o + b + 20 becomes exactly that.
    TREPPE* t = New(10);
    TreppeSlotSetzen(t, 208, 50);
    Plan p;
    Planen(t, &p);
    EXPECT_EQ(p.error, 0);
    EXPECT_DOUBLE_EQ(TreppeSlot(t, 208), TreppeSlot(t, 304) + TreppeSlot(t, 408) + 20);
    EXPECT_EQ(caption, Text(61743));
    EXPECT_EQ(text, Text(61741));
    Treppen32FreeHandle(t);
  }
  {
    // Spiral: a sweep of 400 degrees becomes 359.9998; the sweep follows
    // the going only when the walking line is off by more than 0.5.
    TREPPE* t = New(12);
    TreppeSlotSetzen(t, 208, 400);
    int32_t error = 0;
    SpindelTreppeVorbereiten(t, &error);
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(TreppeSlot(t, 208), 359.9998);
    for (double off : {0.4, 0.6}) {
      TREPPE k = *t;
      const double m = std::trunc(TreppeSlot(&k, 280)) - 1;
      TreppeSlotSetzen(&k, 192, m * TreppeSlot(&k, 288) + off);
      const double sweep = TreppeSlot(&k, 208);
      Plan p;
      Planen(&k, &p);
      EXPECT_EQ(p.error, 0);
      if (off < 0.5) {
        EXPECT_DOUBLE_EQ(TreppeSlot(&k, 208), sweep);
      } else {
        EXPECT_NEAR(TreppeSlot(&k, 208) * TreppeSlot(&k, 232) * 3.141592653589793 / 180,
                    m * TreppeSlot(&k, 288), 1e-9);
      }
    }
    Treppen32FreeHandle(t);
  }
  {
    // Curved: a full turn is cut just short of it; an outer radius equal
    // to the flight's width is refused; a walking line too near the centre
    // moves the stair out.
    TREPPE* t = New(8);
    TreppeSlotSetzen(t, 288, 360);
    int32_t error = 0;
    BogenTreppeVorbereiten(t, &error);
    EXPECT_DOUBLE_EQ(TreppeSlot(t, 288), 359.9998);
    TREPPE k = *t;
    TreppeSlotSetzen(&k, 280, TreppeSlot(&k, 248));
    Plan p;
    Planen(&k, &p);
    EXPECT_EQ(p.error, 1);
    EXPECT_TRUE(Shown("Nep\xF8\xEDpustn\xE1 geometrie: \x9A\xED\xF8ka ramene je p\xF8\xEDli\x9A velk\xE1"));
    TreppeSlotSetzen(&k, 280, 20);
    BogenTreppeVorbereiten(&k, &error);
    EXPECT_DOUBLE_EQ(TreppeSlot(&k, 280), TreppeSlot(&k, 248) + 10);
    EXPECT_DOUBLE_EQ(TreppeSlot(&k, 400), TreppeSlot(&k, 248) / 2 + 10);
    Treppen32FreeHandle(t);
  }
}

// A failure after planning has begun reaches the caller: the dispatcher
// hands nothing over.
TEST_F(CurvedStairTest, FailuresSetTheErrorFlag) {
  struct Case {
    int32_t typ, slot;
    double value;
    const char* message;
  } cases[] = {{6, 280, 0, "Chyba: hloubka n\xE1\x9Alapu = 0"},
               {10, 336, 0, "Chyba: v\xFD\x9Aka stupn\xEC = 0"},
               {8, 280, 107, "Nep\xF8\xEDpustn\xE1 geometrie: \x9A\xED\xF8ka ramene je p\xF8\xEDli\x9A velk\xE1"},
               {12, 280, 1, "Chyba: m\xE9n\xEC ne\x9E jeden stupe\xF2!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TREPPE* t = New(c.typ);
    TreppeSlotSetzen(t, c.slot, c.value);
    messages_.clear();
    Built g;
    Generate(t, &g);
    EXPECT_EQ(g.error, 1);
    EXPECT_TRUE(Shown(c.message));
    EXPECT_EQ(Treppen32Erzeugen(t, nullptr, nullptr), 0);
    Treppen32FreeHandle(t);
  }
}

TEST_F(CurvedStairTest, ProjectionsMatchReviewedPictures) {
  struct Case {
    const char* name;
    int32_t typ, view;
  } cases[] = {{"stair_angled_plan", 0, DV_VIEW_PLAN},   {"stair_angled_concrete_plan", 1, DV_VIEW_PLAN},
               {"stair_lwinder_plan", 6, DV_VIEW_PLAN},  {"stair_lwinder_side", 6, DV_VIEW_ELEVATION},
               {"stair_uwinder_plan", 11, DV_VIEW_PLAN}, {"stair_uwinder_side", 11, DV_VIEW_ELEVATION},
               {"stair_curved_plan", 8, DV_VIEW_PLAN},   {"stair_curved_side", 8, DV_VIEW_ELEVATION},
               {"stair_spiral_plan", 12, DV_VIEW_PLAN},  {"stair_spiral_side", 12, DV_VIEW_ELEVATION}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TREPPE* t = New(c.typ);
    if (c.typ <= 1) {
      // A straight flight whose top end leans by 30 degrees.
      TreppeSlotSetzen(t, 360, 30);
      MittellinieAusLauflaenge(t);
    }
    lmobjtyp* object = nullptr;
    ASSERT_EQ(Treppen32Erzeugen(t, &object, nullptr), 1);
    EXPECT_TRUE(ProjectionMatches(&object, c.name, c.view));
    Treppen32FreeHandle(t);
  }
}

}  // namespace

namespace {

// A straight plan curve of elements, each (x, y, direction, length).
RANDKURVE Linienzug(std::initializer_list<std::array<double, 4>> teile) {
  RANDKURVE k;
  for (const auto& t : teile) {
    KURVENELEMENT& e = k.e[k.lAnzahl++];
    e.lArt = KURVE_GERADE;
    e.dX = t[0];
    e.dY = t[1];
    e.dRichtung = t[2];
    e.dStation = k.dLaenge;
    e.dLaenge = t[3];
    k.dLaenge += t[3];
  }
  k.dSteigung = 18;
  k.dAuftritt = 30;
  return k;
}

// Tread outlines between edges with corners: the corner of an edge between
// the front and back edge is taken in, one farther away is reported.
TEST_F(CurvedStairTest, TreadOutlinesFollowTheEdges) {
  const RANDKURVE A = Linienzug({{{50, 0, 90, 300}}}), B = Linienzug({{{10, 0, 90, 300}}});
  const RANDKURVE gerade2 = Linienzug({{{0, 0, 90, 300}}});
  const RANDKURVE gerade1 = Linienzug({{{100, 0, 90, 300}}});
  const RANDKURVE knick2 = Linienzug({{{0, 0, 90, 100}}, {{0, 100, 100, 200}}});
  const RANDKURVE knick1 = Linienzug({{{100, 0, 90, 100}}, {{100, 100, 80, 200}}});
  const RANDKURVE kurz2 =
      Linienzug({{{0, 0, 90, 100}}, {{0, 100, 95, 5}}, {{-0.436, 104.981, 100, 200}}});
  AUFTRITT s[2];
  s[1].dStation = 90;
  s[1].dAuftritt = 30;
  struct Case {
    const char* name;
    const RANDKURVE *e2, *e1;
    int32_t points;
    bool reported;
  } cases[] = {{"square", &gerade2, &gerade1, 4, false},
               {"corner on edge 2", &knick2, &gerade1, 5, false},
               {"corners on both edges", &knick2, &knick1, 6, false},
               {"corner two elements away", &kurz2, &gerade1, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    TestPool p;
    const Pool4 pool{&p.elemCount, &p.elems, &p.koorCount, &p.koor};
    WendelstufeErzeugen(19, 1, 4, 0, A, B, *c.e2, *c.e1, s, s, 0, nullptr, nullptr, pool,
                        &p.error);
    // Edges that do not fit the treads are reported and stop the stair; the
    // tread itself is built.
    EXPECT_EQ(p.error, c.reported ? 1 : 0);
    ASSERT_EQ(p.elemCount, 1);
    EXPECT_EQ(p.elems[0].lTyp, 19);
    EXPECT_EQ(p.elems[0].lAnzahlPunkte, c.points);
    EXPECT_EQ(Shown("Nep\xF8\xEDpustn\xE9 d\xE9lky okrajov\xFD" "ch k\xF8ivek"), c.reported);
    double lo = 0, hi = 0;
    ZRange(p, p.elems[0], &lo, &hi);
    EXPECT_NEAR(lo, 2 * 18, 1e-9);
    EXPECT_NEAR(hi, 2 * 18 + 4, 1e-9);
  }
  {
    // The lowest tread reaches forward by the nosing in its own frame.
    AUFTRITT s0[1];
    s0[0].dAuftritt = 30;
    TestPool p;
    const Pool4 pool{&p.elemCount, &p.elems, &p.koorCount, &p.koor};
    WendelstufeErzeugen(19, 0, 4, 3, A, B, gerade2, gerade1, s0, s0, 0, nullptr, nullptr, pool,
                        &p.error);
    ASSERT_EQ(p.elemCount, 1);
    double y = 1e30;
    for (int32_t k = 0; k < p.elems[0].lAnzahlPunkte; ++k)
      y = std::min(y, p.koor[p.elems[0].lErsterPunkt + k].tPunkt2[1]);
    EXPECT_NEAR(y, -3, 1e-9);
  }
  {
    // A solid body of the curved stair is a wedge: its underside drops by
    // one rise from the back corners to the front corners.
    TestPool p;
    const Pool4 pool{&p.elemCount, &p.elems, &p.koorCount, &p.koor};
    BogenstufeErzeugen(17, 1, 12, 0, A, B, gerade2, gerade1, s, s, pool, &p.error);
    ASSERT_EQ(p.error, 0);
    ASSERT_EQ(p.elemCount, 2);
    const double tv = 12 / std::cos(std::atan2(18.0, 30.0)), top = 2 * 18;
    for (int32_t i = 0; i < p.elemCount; ++i)
      for (int32_t k = 0; k < 3; ++k) {
        const tPolyKoor& q = p.koor[p.elems[i].lErsterPunkt + k];
        EXPECT_NEAR(q.tPunkt1[2], top, 1e-9);
        const bool vorne = std::fabs(q.tPunkt2[1] - 90) < 1e-6;
        EXPECT_NEAR(q.tPunkt2[2], top - tv - (vorne ? 18 : 0), 1e-9);
      }
  }
  {
    // A front edge of no length: no element, the flag set.
    messages_.clear();
    TestPool p;
    const Pool4 pool{&p.elemCount, &p.elems, &p.koorCount, &p.koor};
    WendelstufeErzeugen(19, 1, 4, 0, A, A, gerade2, gerade1, s, s, 0, nullptr, nullptr, pool,
                        &p.error);
    EXPECT_EQ(p.error, 1);
    EXPECT_EQ(p.elemCount, 0);
    EXPECT_TRUE(Shown("Nullstrecke"));
  }
}

// Stringers and railings with newel posts: each leg stops short of the
// corner and a 90-degree piece of six parts joins them round the post.
TEST_F(CurvedStairTest, NewelPostsJoinTheLegs) {
  TREPPE* t = New(10);
  Built g;
  Generate(t, &g);
  ASSERT_EQ(g.error, 0);
  // Two turns on the inner side: 12 curved stringer parts, and the
  // handrail bends of the inner railing.
  EXPECT_EQ(g.byCode[15], 12);
  EXPECT_GE(g.byCode[16], 12);
  EXPECT_GT(g.byCode[18], 0);
  Treppen32FreeHandle(t);
  // A solid flight whose treads all meet the edge within 1.0 has no
  // underside to follow.
  const RANDKURVE W = Linienzug({{{50, 0, 90, 300}}}), I = Linienzug({{{10, 0, 90, 300}}});
  const RANDKURVE fern = Linienzug({{{-500, 1000, 0, 10}}});
  AUFTRITT s[3];
  for (int i = 0; i < 3; ++i) {
    s[i].dStation = 30 * i;
    s[i].dAuftritt = 30;
  }
  std::vector<double> profil(8);
  int32_t error = 0;
  messages_.clear();
  UntersichtProfilErzeugen(3, 12, fern, W, I, s, s, profil.data(), &error);
  EXPECT_EQ(error, 1);
}

}  // namespace

namespace {

// Railings and stringers on short and long railing lines: a line shorter
// than the baluster spacing has one handrail piece and no balusters, and no
// stringer board; without a lower rail the balusters stand on the nosing
// line.
TEST_F(CurvedStairTest, RailingsOnShortAndLongLines) {
  const RANDKURVE W = Linienzug({{{50, 0, 90, 300}}}), I = Linienzug({{{10, 0, 90, 300}}});
  AUFTRITT s[10];
  for (int i = 0; i < 10; ++i) {
    s[i].dStation = 30 * i;
    s[i].dAuftritt = 30;
  }
  TREPPE_GELAENDER g{};
  GeradeGelaenderVorgaben(&g, false);
  g.lArt = 2;
  g.dPfostenTiefe = 0;
  g.dEndpfostenTiefe = 0;
  struct Case {
    double length, lowerRail;
    int32_t balusters, rails, boards;
  } cases[] = {{10, 0, 0, 1, 0}, {90, 0, 6, 7, 7}, {90, 12, 6, 14, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.lowerRail));
    const RANDKURVE line = Linienzug({{{100, 0, 90, c.length}}});
    g.dUntergurtHoehe = c.lowerRail;
    Built p;
    const Pool4 pool{&p.elemCount, &p.elems, &p.koorCount, &p.koor};
    WendelGelaenderErzeugen(2, g, 2, 10, line, W, I, s, s, pool, &p.error);
    ASSERT_EQ(p.error, 0);
    WendelWangeErzeugen(2, g, 30, 5, 0, 10, line, W, I, s, s, pool, &p.error);
    ASSERT_EQ(p.error, 0);
    for (int32_t i = 0; i < p.elemCount; ++i) ++p.byCode[p.elems[i].lTyp];
    EXPECT_EQ(p.byCode[6], c.balusters);
    EXPECT_EQ(p.byCode[5], c.rails);
    EXPECT_EQ(p.byCode[18], c.boards);
    if (c.lowerRail == 0) {
      // Each baluster's foot on the nosing line: one rise per 30 of run.
      for (int32_t i = 0; i < p.elemCount; ++i) {
        if (p.elems[i].lTyp != 6) continue;
        double lo = 0, hi = 0, y = 0;
        ZRange(p, p.elems[i], &lo, &hi);
        const tPolyKoor& q = p.koor[p.elems[i].lErsterPunkt];
        double w[3];
        GeoPunktTransformieren(q.tPunkt1, &p.elems[i].tTrans, w);
        y = w[1];
        EXPECT_NEAR(lo, 18 + 18 * y / 30, 2.5) << i;
      }
    }
  }
}

}  // namespace
