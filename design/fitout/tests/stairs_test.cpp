// The stairs: prisms, the stair record and handle, the step rule, the
// straight stair and its generation all in one, staged and streamed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "stair_test_util.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

void ExpectPoint(const double* p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-9);
  EXPECT_NEAR(p[1], y, 1e-9);
  EXPECT_NEAR(p[2], z, 1e-9);
}

class StairTest : public StairFixture {};

// ---- Prisms -------------------------------------------------------------------

TEST_F(StairTest, PrismBuildersPlaceTheirEdges) {
  TestPool p;
  SlapQuaderAnlegen(3, 0, 2, 1, 7, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
  ASSERT_EQ(p.error, 0);
  ASSERT_EQ(p.elemCount, 1);
  EXPECT_EQ(p.E(0).lTyp, 7);
  EXPECT_EQ(p.E(0).lForm, 3);
  EXPECT_EQ(p.E(0).lTexturLage, 7);
  EXPECT_EQ(p.E(0).lAnzahlPunkte, 4);
  ExpectPoint(p.K(0).tPunkt1, 0, 1, 0);
  ExpectPoint(p.K(0).tPunkt2, 0, 1, 3);

  SlapBalkenAnlegen(5, 2, 4, 0, 0, 6, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
  ASSERT_EQ(p.elemCount, 2);
  ExpectPoint(p.K(4).tPunkt1, 0, 1, 2);
  ExpectPoint(p.K(4).tPunkt2, 0, 1, -2);
  ExpectPoint(p.K(6).tPunkt1, 5, -1, 2);

  // A bar of depth 0 appends nothing and leaves the flag as it was.
  p.error = 5;
  SlapBalkenAnlegen(5, 0, 4, 0, 0, 6, &p.elemCount, &p.elems, &p.koorCount, &p.koor, &p.error);
  EXPECT_EQ(p.error, 5);
  EXPECT_EQ(p.elemCount, 2);
  p.error = 0;

  SlapRundstabAnlegen(10, 1, 0, 0, 4, 10, &p.elemCount, &p.elems, &p.koorCount, &p.koor,
                      &p.error);
  ASSERT_EQ(p.elemCount, 3);
  EXPECT_EQ(p.E(2).lErsterPunkt, 8);
  ExpectPoint(p.K(8).tPunkt1, 10, 0, 1);
  ExpectPoint(p.K(8).tPunkt2, 0, 0, 1);

  // A sloped prism: corner 1 keeps zA although its y differs.
  const double x[4] = {0, 1, 1, 0}, y[4] = {0, 2, 3, 4};
  SlapPolygonPrismaAnlegen(1, 9, std::atan(0.5), 4, x, y, 7, &p.elemCount, &p.elems,
                           &p.koorCount, &p.koor, &p.error);
  ASSERT_EQ(p.error, 0);
  EXPECT_NEAR(p.K(13).tPunkt2[2], 1, 1e-12);
  EXPECT_NEAR(p.K(14).tPunkt2[2], 2.5, 1e-12);
  EXPECT_NEAR(p.K(15).tPunkt1[2], 9, 1e-12);
}

TEST_F(StairTest, WarningBoxGoesToTheSinkCutToItsRoom) {
  static std::string caption, text;
  Treppen32SetWarnungsSenke([](const char* c, const char* t, int32_t style) -> int32_t {
    caption = c;
    text = t;
    return style;
  });
  EXPECT_EQ(MeldungAusStringtabelle(61744, 61745), 0x30);
  EXPECT_EQ(caption, Text(61744));
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), 79u);
  // Czech texts arrive unchanged, a long one cut to its 80-byte room.
  const std::string table = dir_ / "strings.txt";
  {
    FILE* f = std::fopen(table.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const char* czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    std::fprintf(f, "61744\t%s\n61745\t%s %s %s\n", czech, czech, czech, czech);
    std::fclose(f);
  }
  ASSERT_EQ(dc_load_string_table(table.c_str()), 0);
  MeldungAusStringtabelle(61744, 61745);
  dc_load_string_table(nullptr);
  EXPECT_EQ(caption, kCzech);
  EXPECT_EQ(text, (std::string(kCzech) + " " + kCzech + " " + kCzech).substr(0, 79));
  // Without a sink the warning is logged and the call returns.
  Treppen32SetWarnungsSenke(nullptr);
  EXPECT_EQ(MeldungAusStringtabelle(61744, 61745), 1);
}

// ---- Record and handle ------------------------------------------------------------

// The step rule over a computed straight flight or the two flights of a
// landing stair.
// The riser count and the climb of a stair: count slots, height, bottom and
// top build-up by kind.
struct StepSlots {
  int32_t count1, count2, height, bottom, top;
};
StepSlots Slots(int32_t art) {
  switch (art) {
    case 2:
    case 3: return {264, 272, 192, 232, 240};
    case 4: return {272, -1, 200, 232, 240};
    case 5:
    case 6: return {280, -1, 200, 248, 256};
    case 7: return {256, -1, 200, 216, 224};
    default: return {248, -1, 192, 216, 224};
  }
}

void ExpectStepRule(const TREPPE* t) {
  const StepSlots k = Slots(t->lTreppenart);
  const double n = TreppeSlot(t, k.count1) + (k.count2 > 0 ? TreppeSlot(t, k.count2) : 0);
  const double r = TreppeSteigung(t), g = TreppeAuftritt(t);
  const double climb = TreppeSlot(t, k.height) + TreppeSlot(t, k.top) - TreppeSlot(t, k.bottom);
  EXPECT_NEAR(n * r, climb, 1e-6);
  EXPECT_EQ(n, std::trunc(n));
  TREPPE c;
  std::memcpy(&c, t, sizeof c);
  if (TreppeSchrittmassPruefen(&c) == 0) {
    EXPECT_GE(g, 24);
    EXPECT_LE(g, 34);
    EXPECT_GE(2 * r + g, 58);
    EXPECT_LE(2 * r + g, 68);
  }
}

TEST_F(StairTest, HandleForEveryTypeCode) {
  struct Case {
    int32_t typ, result, art, bauart;
    double a, b;
  };
  // Every type is built: the straight, landing, winder, curved, spiral,
  // ramp, polygonal and catalogue ones.
  const Case cases[] = {{0, 1, 1, 2, 100, 420}, {1, 1, 1, 4, 100, 420}, {2, 1, 2, 2, 300, 300},
                        {3, 1, 2, 4, 300, 300}, {4, 1, 3, 2, 226, 300}, {5, 1, 3, 4, 236.5, 300},
                        {6, 1, 4, 2, 330, 180},  {7, 1, 4, 4, 330, 180},  {8, 1, 7, 2, 300, 300},
                        {9, 1, 7, 4, 300, 300},  {10, 1, 5, 2, 237, 250}, {11, 1, 5, 4, 237, 250},
                        {12, 1, 6, 4, 300, 300}, {13, 1, 8, 4, 300, 300}, {14, 1, 9, 2, 300, 300},
                        {15, 1, 9, 4, 300, 300}, {16, 1, 10, 4, 300, 300}, {17, 1, 10, 4, 300, 300},
                        {18, 0, 0, 0, 0, 0},    {-2, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typ);
    TREPPE* sentinel = reinterpret_cast<TREPPE*>(0x10);
    TREPPE* t = sentinel;
    EXPECT_EQ(Treppen32CreateHandle(c.typ, &t, 0, 0, 0), c.result);
    if (!c.result) {
      EXPECT_EQ(t, sentinel);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->lTreppenart, c.art);
    EXPECT_EQ(t->lBauart, c.bauart);
    EXPECT_EQ(t->dBereich[0], c.a);
    EXPECT_EQ(t->dBereich[1], c.b);
    if (c.art == 8) {
      // A ramp: its height slot, no railings, no steps to check.
      EXPECT_EQ(TreppeSlot(t, 304), 280);
      EXPECT_EQ(t->GelaenderLinks.lArt, 0);
      EXPECT_EQ(t->GelaenderRechts.lArt, 0);
      Treppen32FreeHandle(t);
      continue;
    }
    if (c.art == 9) {
      // A polygonal stair: its float height slot and railings on both sides
      // (its steps follow its plan; its own tests check the step rule).
      EXPECT_EQ(TreppeSlotFloat(t, 464), 280.0f);
      EXPECT_EQ(t->GelaenderLinks.lArt, 2);
      EXPECT_EQ(t->GelaenderRechts.lArt, 2);
      Treppen32FreeHandle(t);
      continue;
    }
    if (c.art == 10) {
      // A catalogue stair: its float height, its handrail type in the right
      // railing's kind, its steps from the model at generation.
      EXPECT_EQ(TreppeSlotFloat(t, 192), 280.0f);
      EXPECT_EQ(t->GelaenderLinks.lArt, 0);
      EXPECT_EQ(t->GelaenderRechts.lArt, 4);
      Treppen32FreeHandle(t);
      continue;
    }
    EXPECT_EQ(TreppeHoehe(t), 280);
    EXPECT_EQ(t->fVersion, 4.03f);
    EXPECT_TRUE(t->ulFlags & TREPPE_ERZEUGT);
    for (const TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
      EXPECT_EQ(g->lArt, 2);
      EXPECT_EQ(g->lStabForm, 1);
    }
    EXPECT_GE(TreppeAuftritt(t), 8.0);
    ExpectStepRule(t);
    // A stair that breaks the rule is re-fitted into one that keeps it, or
    // the re-fit reports its failure.
    if (TreppeSchrittmassPruefen(t) != 0) {
      int32_t error = 0;
      TreppeNeuEinpassen(t, &error);
      if (!error) {
        EXPECT_EQ(TreppeSchrittmassPruefen(t), 0);
        ExpectStepRule(t);
      }
    }
    Treppen32FreeHandle(t);
  }
  // Every kind has its builder: none is reported missing.
  EXPECT_FALSE(Shown("Tento druh schodi\x9at\xec nen\xed k dispozici !"));
}

TEST_F(StairTest, TimberDefaultsFitTheStepRule) {
  TREPPE* t = New(0);
  EXPECT_EQ(TreppeSlot(t, 248), 16);
  EXPECT_DOUBLE_EQ(TreppeSlot(t, 272), 17.5);
  EXPECT_DOUBLE_EQ(TreppeSlot(t, 256), 28);
  EXPECT_EQ(TreppeSlot(t, 368), 420);
  EXPECT_EQ(t->dLaufbreite, 100 - 6 - 6);
  Treppen32FreeHandle(t);
}

TEST_F(StairTest, CopySaveRestoreAndUpgrade) {
  TREPPE* t = New(0);
  std::strcpy(t->GelaenderLinks.cPfostenName, "abc");
  int32_t size = 0;
  EXPECT_EQ(Treppen32FromHandle(nullptr, nullptr, &size), 1);
  EXPECT_EQ(size, 1152);
  std::vector<uint8_t> bytes(1152);
  ASSERT_EQ(Treppen32FromHandle(t, bytes.data(), &size), 1);
  TREPPE* r = nullptr;
  ASSERT_EQ(Treppen32MakeHandle(&r, bytes.data(), 1152), 1);
  EXPECT_EQ(std::memcmp(r, t, 1152), 0);
  TREPPE* c = nullptr;
  ASSERT_EQ(Treppen32CopyHandle(t, &c), 1);
  EXPECT_EQ(std::memcmp(c, t, 1152), 0);

  // A record cut short is refused.
  TREPPE* s = reinterpret_cast<TREPPE*>(0x10);
  EXPECT_EQ(Treppen32MakeHandle(&s, bytes.data(), 1151), 0);
  EXPECT_EQ(s, nullptr);

  // Version 4.0: the railing and polygonal defaults are filled in.
  TREPPE alt;
  std::memcpy(&alt, t, sizeof alt);
  alt.fVersion = 4.0f;
  alt.GelaenderLinks.lStil = 0;
  alt.fPolyWert3 = 0;
  alt.lBreitenmodus = 1;
  TREPPE* u = nullptr;
  ASSERT_EQ(Treppen32MakeHandle(&u, &alt, 1152), 1);
  EXPECT_EQ(u->fVersion, 4.03f);
  EXPECT_EQ(u->GelaenderLinks.lStil, 8);
  EXPECT_EQ(u->fPolyWert3, 28.0f);
  EXPECT_EQ(u->lBreitenmodus, 0);
  EXPECT_EQ(u->GelaenderLinks.cPfostenName[0], 0);
  EXPECT_EQ(std::memcmp(u->bArt, t->bArt, sizeof t->bArt), 0);

  EXPECT_EQ(Treppen32FreeHandle(nullptr), 0);
  for (TREPPE* h : {t, r, c, u}) EXPECT_EQ(Treppen32FreeHandle(h), 1);
}

TEST_F(StairTest, RecreationRefitsWhenTheStoreyGrows) {
  struct Case {
    double storey;
    bool refit;
  };
  for (const Case& c : {Case{300, true}, Case{285, false}}) {
    TREPPE* t = New(0);
    t->dGeschosshoehe = 280;
    TREPPE* e = t;
    ASSERT_EQ(Treppen32CreateHandle(-1, &t, 1.0f, 4.2f, static_cast<float>(c.storey / 100)), 1);
    EXPECT_NE(t, e);
    EXPECT_EQ((t->ulFlags & TREPPE_NEU_EINPASSEN) != 0, c.refit) << c.storey;
    EXPECT_NEAR(e->dGeschosshoehe, c.storey, 1e-4);
    EXPECT_NEAR(TreppeSlot(t, 192), c.storey, 1e-4);
    ExpectStepRule(t);
    Treppen32FreeHandle(t);
    Treppen32FreeHandle(e);
  }
}

// ---- Step rule ------------------------------------------------------------------------

TEST_F(StairTest, OptimiserTable) {
  struct Case {
    double h, L;
    int32_t error;
    double n, r, g;
  };
  const Case cases[] = {{280, 420, 0, 16, 17.5, 28}, {280, 336, 0, 15, 280.0 / 15, 24},
                        {5, 100, 1, 0, 0, 0}};
  for (const Case& c : cases) {
    double n = 0, r = 0, g = 0;
    int32_t error = 0;
    StufenOptimieren(c.h, c.L, &n, &r, &g, &error);
    EXPECT_EQ(error, c.error) << c.h;
    if (error) continue;
    EXPECT_EQ(n, c.n);
    EXPECT_NEAR(r, c.r, 1e-12);
    EXPECT_NEAR(g, c.g, 1e-12);
  }
}

TEST_F(StairTest, StepCheckTable) {
  struct Case {
    double r, g;
    int32_t want;
  };
  TREPPE* t = New(0);
  for (const Case& c : {Case{19.5, 25, 1}, Case{14, 30, 2}, Case{17, 29, 0}, Case{17, 22, 1},
                        Case{16, 36, 2}}) {
    TreppeSlotSetzen(t, 272, c.r);
    TreppeSlotSetzen(t, 256, c.g);
    EXPECT_EQ(TreppeSchrittmassPruefen(t), c.want) << c.r << " " << c.g;
  }
  // A re-fit of a 280 high stair: 16 risers over 420.
  int32_t error = 1;
  TreppeNeuEinpassen(t, &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(TreppeSlot(t, 200), 420);
  EXPECT_EQ(TreppeSlot(t, 248), 16);
  EXPECT_EQ(TreppeSchrittmassPruefen(t), 0);
  Treppen32FreeHandle(t);
}

TEST_F(StairTest, SolidWidthModeOneSubtractsBothRailingHalves) {
  TREPPE* t = New(1);
  t->lBreitenmodus = 1;
  t->dGesamtbreite = 120;
  TreppenBreitenAbgleichen(t);
  const double half = (6 - 3) * 0.5 + 3;
  EXPECT_DOUBLE_EQ(t->dLaufbreite, 120 - 2 * half);
  Treppen32FreeHandle(t);
}

// ---- Generation ---------------------------------------------------------------------------

// Slab groups as the callback saw them, one text each.
std::vector<std::string> g_slabs;
void Record(int32_t host, const void* p) {
  const auto* g = static_cast<const SLAP_GRUPPE*>(p);
  std::string s = std::to_string(host) + "|" + std::to_string(g->count) + "|" +
                  std::to_string(g->material) + "|" + std::to_string(g->mode) + "|";
  s.append(reinterpret_cast<const char*>(g->elements),
           sizeof(SLAP_ELEMENT) * static_cast<size_t>(g->count));
  g_slabs.push_back(s);
}

struct Generated {
  TestPool pool;
  std::map<int32_t, int32_t> byCode;
};

void Generate(TREPPE* t, Generated* out) {
  TreppeGenerieren(t, &out->pool.elemCount, &out->pool.elems, &out->pool.koorCount,
                   &out->pool.koor, &out->pool.error);
  for (int32_t i = 0; i < out->pool.elemCount; ++i) ++out->byCode[out->pool.E(i).lTyp];
}

void ZRange(const TestPool& p, const tPolyElement& e, double* lo, double* hi) {
  StairZRange(p, e, lo, hi);
}

TEST_F(StairTest, StepRuleHoldsOverHeightsAreasAndWidths) {
  struct Case {
    float width, length, storey;  // metres
  };
  const Case cases[] = {{1.0f, 4.2f, 2.8f}, {1.2f, 3.0f, 2.5f}, {0.9f, 5.0f, 3.0f},
                        {1.1f, 4.5f, 3.5f}, {0.8f, 2.0f, 2.8f}, {1.5f, 6.0f, 3.2f}};
  for (int32_t typ : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(typ) + " " + std::to_string(c.length) + " " +
                   std::to_string(c.storey));
      TREPPE* e = New(typ);
      TREPPE* t = e;
      ASSERT_EQ(Treppen32CreateHandle(-1, &t, c.width, c.length, c.storey), 1);
      ExpectStepRule(t);
      // A re-fit either passes the check or reports failure.
      TREPPE r;
      std::memcpy(&r, t, sizeof r);
      int32_t error = 0;
      TreppeNeuEinpassen(&r, &error);
      if (!error) {
        EXPECT_EQ(TreppeSchrittmassPruefen(&r), 0);
      }
      {
        Generated g;
        Generate(t, &g);
        ASSERT_EQ(g.pool.error, 0);
        const int32_t n = static_cast<int32_t>(TreppeSlot(t, 248));
        EXPECT_EQ(g.byCode[typ == 0 ? 1 : 9], typ == 0 ? n + 1 : n - 1);
      }
      Treppen32FreeHandle(t);
      Treppen32FreeHandle(e);
    }
  }
}

// The L and U stairs with landing over areas and storeys: the step rule,
// both flights and the landing, and every tread one rise above the last
// with the landing taking the level between the flights.
TEST_F(StairTest, LandingStairsKeepTheStepRule) {
  struct Case {
    float a, b, storey;  // metres
  };
  const Case cases[] = {{3.0f, 3.0f, 2.8f}, {3.5f, 2.8f, 2.6f}, {2.6f, 3.4f, 3.0f},
                        {4.0f, 4.0f, 3.4f}};
  for (int32_t typ : {2, 3, 4, 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(typ) + " " + std::to_string(c.a) + " " +
                   std::to_string(c.storey));
      TREPPE* e = New(typ);
      TREPPE* t = e;
      ASSERT_EQ(Treppen32CreateHandle(-1, &t, c.a, c.b, c.storey), 1);
      ExpectStepRule(t);
      TREPPE r;
      std::memcpy(&r, t, sizeof r);
      int32_t error = 0;
      TreppeNeuEinpassen(&r, &error);
      if (!error) {
        EXPECT_EQ(TreppeSchrittmassPruefen(&r), 0);
      }
      const bool holz = typ % 2 == 0;
      Generated g;
      Generate(t, &g);
      ASSERT_EQ(g.pool.error, 0);
      const double rise = TreppeSteigung(t);
      const double k = TreppeSlot(t, 264) + TreppeSlot(t, 272);
      EXPECT_NEAR(k * rise, TreppeSlot(t, 192), 1e-6);
      EXPECT_GT(g.byCode[holz ? 11 : 13], 0);  // the landing's stringers or slab
      EXPECT_GT(g.byCode[holz ? 12 : 14], 0);  // its board or covering
      // Tread tops (timber treads, concrete coverings) and the landing's top.
      std::vector<double> levels;
      for (int32_t i = 0; i + 5 < g.pool.elemCount; ++i) {
        const tPolyElement& el = g.pool.E(i);
        const bool tritt = el.lTyp == (holz ? 1 : 9), podest = el.lTyp == (holz ? 12 : 14);
        if (!tritt && !podest) continue;
        double lo = 0, hi = 0;
        ZRange(g.pool, el, &lo, &hi);
        if (podest && hi - lo > 15) continue;  // the landing beam
        levels.push_back(hi);
      }
      std::sort(levels.begin(), levels.end());
      levels.erase(std::unique(levels.begin(), levels.end(),
                               [](double x, double y) { return std::fabs(x - y) < 1e-6; }),
                   levels.end());
      ASSERT_GE(levels.size(), 3u);
      for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i] - levels[i - 1], rise, 1e-6) << i;
      // The stair stands on its opening outline (its railings a little over).
      int32_t n = g.pool.elemCount - 5, fehler = 0;
      double box[6];
      PolyElementeAusdehnung(&n, &g.pool.elems, &g.pool.koorCount, &g.pool.koor, box, &fehler);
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
      EXPECT_NEAR(box[3], hi[0], 1e-4);
      EXPECT_NEAR(box[0], lo[0], 10);
      EXPECT_NEAR(box[1], lo[1], 10);
      EXPECT_NEAR(box[4], hi[1], 10);
      Treppen32FreeHandle(t);
      Treppen32FreeHandle(e);
    }
  }
}

TEST_F(StairTest, TimberStraightStreamPartByPart) {
  TREPPE* t = New(0);
  t->dNiveauAntritt = 20;
  Generated g;
  Generate(t, &g);
  ASSERT_EQ(g.pool.error, 0);
  const int32_t n = static_cast<int32_t>(TreppeSlot(t, 248));
  EXPECT_EQ(g.byCode[1], n - 1 + 1 + 1);  // treads, exit tread, marker
  EXPECT_EQ(g.byCode[3], 2 + 1);          // two stringer bands, marker
  EXPECT_EQ(g.byCode[4], 4);              // start and end post on both sides
  EXPECT_EQ(g.byCode[5], 2 + 1);          // handrails, marker
  EXPECT_GT(g.byCode[6], 2 * 10);         // square balusters, marker
  EXPECT_EQ(g.byCode[7], 1);              // marker
  EXPECT_DOUBLE_EQ(t->dNiveauAustritt, 300);
  // The treads: one rise above the last, each lying on its own level.
  const double r = TreppeSlot(t, 272), d = TreppeSlot(t, 208);
  double lastTop = 0;
  int32_t treads = 0;
  for (int32_t i = 0; i < g.pool.elemCount && treads < n - 1; ++i) {
    if (g.pool.E(i).lTyp != 1) continue;
    double lo, hi;
    ZRange(g.pool, g.pool.E(i), &lo, &hi);
    EXPECT_NEAR(hi - lo, d, 1e-9);
    if (treads == 0)
      EXPECT_NEAR(hi, 20 + r, 1e-9);
    else
      EXPECT_NEAR(hi - lastTop, r, 1e-9);
    EXPECT_LT(d, r);  // no two treads overlap
    lastTop = hi;
    ++treads;
  }
  EXPECT_EQ(treads, n - 1);
  // The handrails keep their height above the nosing line.
  const double a = std::atan2(r, TreppeSlot(t, 256));
  const TREPPE_GELAENDER& gl = t->GelaenderRechts;
  for (int32_t i = 0; i < g.pool.elemCount; ++i) {
    const tPolyElement& e = g.pool.E(i);
    if (e.lTyp != 5 || e.lAnzahlPunkte != 4 || e.tTrans.dR[2] == 0) continue;
    EXPECT_NEAR(e.tTrans.dR[2] / e.tTrans.dR[0], std::tan(a), 1e-9);
    const double nosing = 20 + r + e.tTrans.dT[0] * std::tan(a);
    EXPECT_NEAR(e.tTrans.dT[2] - nosing, gl.dHoehe - gl.dHandlaufHoehe / (2 * std::cos(a)), 1e-9);
  }
  // The pool ends with the five markers at (10, 10, 5).
  const int32_t codes[5] = {1, 3, 5, 7, 6};
  for (int k = 0; k < 5; ++k) {
    const tPolyElement& e = g.pool.E(g.pool.elemCount - 5 + k);
    EXPECT_EQ(e.lTyp, codes[k]);
    EXPECT_NEAR(e.tTrans.dT[2], 5, 1e-12);
  }
  Treppen32FreeHandle(t);
}

TEST_F(StairTest, ConcreteStraightHasBodyCoveringsAndRailings) {
  TREPPE* t = New(1);
  {
  Generated g;
  Generate(t, &g);
  ASSERT_EQ(g.pool.error, 0);
  const int32_t n = static_cast<int32_t>(TreppeSlot(t, 248));
  EXPECT_GE(g.byCode[7], n - 1 + 1);
  EXPECT_EQ(g.byCode[9], n - 1);
  EXPECT_EQ(g.byCode[4], 4);
  EXPECT_EQ(g.byCode[5], 3 * 2 + 1);
  EXPECT_GT(g.byCode[6] + g.byCode[10], 10);
  // The body stands on the floor: nothing below 0.
  for (int32_t i = 0; i < g.pool.elemCount; ++i) {
    if (g.pool.E(i).lTyp != 7) continue;
    double lo, hi;
    ZRange(g.pool, g.pool.E(i), &lo, &hi);
    EXPECT_GE(lo, -1e-9);
  }
  }
  Treppen32FreeHandle(t);

  // Without railings the concrete flight still builds (btlib keeps one pool
  // at a time: the first is gone).
  TREPPE* bare = New(1);
  bare->GelaenderLinks.lArt = bare->GelaenderRechts.lArt = 0;
  Generated h;
  Generate(bare, &h);
  EXPECT_EQ(h.pool.error, 0);
  EXPECT_EQ(h.byCode[4], 0);
  Treppen32FreeHandle(bare);
}

// The concrete polygonal stair as it is made new: every tread a covering
// (20) over a solid body (17), and its railings on both sides along their
// own stepped paths (rail boxes 5, posts 4).
TEST_F(StairTest, ConcretePolygonalStairHasBodiesCoveringsAndRailings) {
  TREPPE* t = New(15);
  Generated g;
  Generate(t, &g);
  ASSERT_EQ(g.pool.error, 0);
  EXPECT_GT(g.byCode[20], 2);
  EXPECT_GE(g.byCode[17], g.byCode[20]);
  EXPECT_GT(g.byCode[5], 2);
  EXPECT_EQ(g.byCode[4], 4);
  Treppen32FreeHandle(t);
}

TEST_F(StairTest, AllInOneStagedAndStreamedGiveTheSameSlabs) {
  for (int32_t typ : {0, 1, 6, 7, 8, 9, 10, 11, 12}) {
    SCOPED_TRACE(typ);
    TREPPE* t = New(typ);
    ASSERT_EQ(Treppen32SetSlapCallback(7, Record), 1);
    g_slabs.clear();
    ASSERT_EQ(Treppen32Erzeugen(t, nullptr, nullptr), 1);
    std::vector<std::string> all = g_slabs;
    EXPECT_GT(all.size(), 30u);

    g_slabs.clear();
    ASSERT_EQ(TreppenErzeugenStart(t), 1);
    EXPECT_EQ(TreppenErzeugenStufen(), 1);
    EXPECT_EQ(TreppenErzeugenWangen(), 1);
    EXPECT_EQ(TreppenErzeugenGelaender(), 1);
    TreppenErzeugenEnde();
    EXPECT_EQ(TreppenErzeugenStufen(), 0);
    std::vector<std::string> staged = g_slabs;
    std::sort(all.begin(), all.end());
    std::sort(staged.begin(), staged.end());
    EXPECT_EQ(staged, all);

    // Without a callback the object goes to designvis.
    Treppen32SetSlapCallback(0, nullptr);
    g_slabs.clear();
    EXPECT_EQ(Treppen32Erzeugen(t, nullptr, nullptr), 1);
    EXPECT_TRUE(g_slabs.empty());
    Treppen32FreeHandle(t);
  }
}

TEST_F(StairTest, DegenerateStairsAreRefused) {
  struct Case {
    const char* name;
    double height, run;
    const char* message;
  };
  const Case cases[] = {
      {"zero rise", 0, 420, "Hloubka n\xE1\x9Alapu schodi\x9At\xEC je p\xF8\xEDli\x9A mal\xE1 nebo nezn\xE1m\xE1!"},
      {"run too short", 280, 0, "Hloubka n\xE1\x9Alapu schodi\x9At\xEC je p\xF8\xEDli\x9A mal\xE1 nebo nezn\xE1m\xE1!"},
      {"too low for two risers", 5, 420, "Chyba!"}};
  Treppen32SetSlapCallback(1, Record);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TREPPE* t = New(0);
    TreppeSlotSetzen(t, 192, c.height);
    TreppeSlotSetzen(t, 200, c.run);
    TreppeSlotSetzen(t, 248, 0);
    TreppeSlotSetzen(t, 256, 0);
    TreppeSlotSetzen(t, 272, 0);
    messages_.clear();
    g_slabs.clear();
    EXPECT_EQ(Treppen32Erzeugen(t, nullptr, nullptr), 0);
    EXPECT_EQ(TreppenErzeugenStart(t), 0);
    EXPECT_EQ(TreppenErzeugenStufen(), 0);
    EXPECT_TRUE(g_slabs.empty());
    EXPECT_TRUE(Shown(c.message));
    EXPECT_EQ(Treppen32GetOptimaleSteigungsmasze(t), 0);
    Treppen32FreeHandle(t);
  }
}

TEST_F(StairTest, ProjectionsOfStairsMatchReviewedPictures) {
  struct Case {
    const char* name;
    int32_t typ, view;
  } cases[] = {{"stair_timber_plan", 0, DV_VIEW_PLAN},
               {"stair_timber_side", 0, DV_VIEW_ELEVATION},
               {"stair_concrete_plan", 1, DV_VIEW_PLAN},
               {"stair_concrete_side", 1, DV_VIEW_ELEVATION},
               {"stair_l_timber_plan", 2, DV_VIEW_PLAN},
               {"stair_l_concrete_plan", 3, DV_VIEW_PLAN},
               {"stair_u_timber_plan", 4, DV_VIEW_PLAN},
               {"stair_u_concrete_plan", 5, DV_VIEW_PLAN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TREPPE* t = New(c.typ);
    lmobjtyp* object = nullptr;
    ASSERT_EQ(Treppen32Erzeugen(t, &object, nullptr), 1);
    EXPECT_TRUE(ProjectionMatches(&object, c.name, c.view));
    Treppen32FreeHandle(t);
  }
}

}  // namespace
