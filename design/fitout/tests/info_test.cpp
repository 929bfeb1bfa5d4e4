// The stair dialogs' exchange record, the type list, the input sketches, the
// plan polygon and the opening in metres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "design/fitout/include/treppeninfo.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "stairs_intern.h"

using namespace fitout;

namespace {

class StairInfoTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
  }
  void TearDown() override {
    for (TREPPE* t : made_) Treppen32FreeHandle(t);
    TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  TREPPE* Neu(int32_t typ) {
    TREPPE* t = nullptr;
    EXPECT_EQ(Treppen32CreateHandle(typ, &t, 0, 0, 0), 1);
    if (t) made_.push_back(t);
    return t;
  }
  std::vector<TREPPE*> made_;
};

TREPPEN_INFO Lesen(TREPPE* t) {
  TREPPEN_INFO info;
  std::memset(&info, 0x5a, sizeof info);
  EXPECT_EQ(Treppen32EvalInfo(t, &info, 1), 1);
  return info;
}

}  // namespace

TEST_F(StairInfoTest, NewStraightStairTowardsTheDialog) {
  TREPPE* t = Neu(0);
  ASSERT_NE(t, nullptr);
  const TREPPEN_INFO info = Lesen(t);
  EXPECT_EQ(info.Dialogtyp, 0);
  EXPECT_EQ(info.Hoehe, 280.0f);
  EXPECT_EQ(info.Gelaender, 3);
  EXPECT_EQ(info.RundePfosten, 0);
  EXPECT_EQ(info.Schrittmass, 2 * info.Steigung + info.Auftritt);
  EXPECT_EQ(info.Steigung, static_cast<float>(pround(TreppeSlot(t, 272), -2)));
  EXPECT_EQ(info.Steigungen, static_cast<int32_t>(TreppeSlot(t, 248)));
  EXPECT_EQ(info.LaengeAntritt, static_cast<float>(TreppeSlot(t, 200)));
  for (uint8_t b : info.Reserve) ASSERT_EQ(b, 0);
  EXPECT_EQ(Lesen(Neu(1)).Dialogtyp, 1);
  EXPECT_EQ(Treppen32EvalInfo(nullptr, nullptr, 1), 0);
}

TEST_F(StairInfoTest, SidesShapeAndRefitWrittenBack) {
  TREPPE* t = Neu(1);
  ASSERT_NE(t, nullptr);
  struct Case {
    int32_t seiten, rechts, links;
  } cases[] = {{1, 2, 0}, {2, 0, 2}, {3, 2, 2}, {0, 0, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    TREPPEN_INFO info = Lesen(t);
    info.Gelaender = c.seiten;
    info.RundePfosten = 1;
    info.Optimal = 1;
    ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
    EXPECT_EQ(t->GelaenderRechts.lArt, c.rechts) << c.seiten;
    EXPECT_EQ(t->GelaenderLinks.lArt, c.links) << c.seiten;
    EXPECT_EQ(t->GelaenderLinks.lStabForm, 2);
    EXPECT_EQ(t->GelaenderRechts.lStabForm, 2);
    EXPECT_TRUE(t->ulFlags & TREPPE_NEU_EINPASSEN);
  }
  TREPPEN_INFO info = Lesen(t);
  EXPECT_EQ(info.Optimal, 1);
  EXPECT_EQ(info.RundePfosten, 1);
  info.Optimal = 0;
  info.RundePfosten = 0;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_FALSE(t->ulFlags & TREPPE_NEU_EINPASSEN);
  EXPECT_EQ(t->GelaenderLinks.lStabForm, 1);
}

TEST_F(StairInfoTest, StraightStairGoingAndCount) {
  TREPPE* t = Neu(0);
  ASSERT_NE(t, nullptr);
  const double lauf = TreppeSlot(t, 200);
  const int32_t n = static_cast<int32_t>(TreppeSlot(t, 248));
  // Only the count: the run length stays, the going shares it anew.
  TREPPEN_INFO info = Lesen(t);
  info.Steigungen = n + 2;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_EQ(TreppeSlot(t, 248), n + 2);
  EXPECT_NEAR(TreppeSlot(t, 200), lauf, 1e-4);
  EXPECT_NEAR(TreppeSlot(t, 256), static_cast<float>(lauf) / (n + 1), 1e-4);
  // Only the going: the run length follows the count.
  info = Lesen(t);
  info.Auftritt = 30;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_EQ(TreppeSlot(t, 256), 30);
  EXPECT_NEAR(TreppeSlot(t, 200), 30.0 * (n + 1), 1e-9);
  // A single riser has no going to share: nothing is divided by zero.
  info = Lesen(t);
  info.Steigungen = 1;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_EQ(TreppeSlot(t, 248), 1);
  EXPECT_TRUE(std::isfinite(TreppeSlot(t, 256)));
  EXPECT_EQ(TreppeSlot(t, 256), 30);
}

TEST_F(StairInfoTest, RoundTripPerType) {
  // For each type, a dialog record of the kind's fields goes into a stair
  // and comes back unchanged.
  struct Case {
    int32_t typ, art, bauart;
  } cases[] = {{0, 1, 2}, {1, 1, 4}, {2, 2, 2}, {3, 2, 4}, {4, 3, 2},  {5, 3, 4},
               {13, 8, 4}, {14, 9, 2}, {15, 9, 4}, {16, 10, 4}, {17, 10, 4}};
  for (const Case& c : cases) {
    TREPPE t{};
    t.lTreppenart = c.art;
    t.lBauart = c.bauart;
    if (c.typ == 17) TreppeSlotIntSetzen(&t, 328, 1);
    t.GelaenderLinks.lStabForm = t.GelaenderRechts.lStabForm = 1;
    TREPPEN_INFO info{};
    info.Niveau = -15.25f;
    info.Laufbreite = 95.5f;
    info.Podestbreite = 215.75f;
    info.Hoehe = 281.5f;
    info.Auftritt = 27.25f;
    info.LaengeAntritt = 300.5f;
    info.WinkelAntritt = 12.25f;
    info.WinkelAustritt = -7.5f;
    info.Steigungen = 9;
    info.Steigungen2 = 7;
    info.Gelaender = 2;
    info.RundePfosten = 1;
    info.OberkanteParallelLinks = 1;
    info.Plattendicke = 18;
    info.WandHoeheRechts = 110.5f;
    ASSERT_EQ(Treppen32EvalInfo(&t, &info, 0), 1) << c.typ;
    const TREPPEN_INFO back = Lesen(&t);
    EXPECT_EQ(back.Dialogtyp, c.typ);
    EXPECT_EQ(back.Niveau, info.Niveau) << c.typ;
    EXPECT_EQ(back.Hoehe, info.Hoehe) << c.typ;
    if (c.art != 10) {
      EXPECT_EQ(back.Laufbreite, info.Laufbreite) << c.typ;
      EXPECT_EQ(back.Gelaender, 2) << c.typ;
    }
    if (c.art != 8 && c.art != 10) {
      EXPECT_EQ(back.Steigungen, info.Steigungen) << c.typ;
    }
    if (c.art <= 3) {
      EXPECT_EQ(back.Auftritt, info.Auftritt) << c.typ;
    }
    if (c.art == 2 || c.art == 3) {
      EXPECT_EQ(back.Steigungen2, info.Steigungen2) << c.typ;
    }
    if (c.art == 3) {
      EXPECT_EQ(back.Podestbreite, info.Podestbreite) << c.typ;
    }
    if (c.art == 1 || c.art == 9) {
      EXPECT_EQ(back.WinkelAntritt, info.WinkelAntritt) << c.typ;
      EXPECT_EQ(back.WinkelAustritt, info.WinkelAustritt) << c.typ;
    }
    if (c.art == 8) {
      EXPECT_EQ(back.OberkanteParallelLinks, 1);
      EXPECT_EQ(back.Plattendicke, 18);
      EXPECT_EQ(back.WandHoeheRechts, 110.5f);
      EXPECT_EQ(back.LaengeAntritt, info.LaengeAntritt);
      EXPECT_EQ(back.WinkelAntritt, info.WinkelAntritt);
    }
  }
  // A kind no dialog knows has no dialog type.
  for (int32_t art : {0, 11}) {
    TREPPE t{};
    t.lTreppenart = art;
    t.lBauart = 2;
    EXPECT_EQ(Lesen(&t).Dialogtyp, -1) << art;
  }
  // Another material has no dialog.
  TREPPE t{};
  t.lTreppenart = 2;
  t.lBauart = 3;
  EXPECT_EQ(Lesen(&t).Dialogtyp, -1);
}

TEST_F(StairInfoTest, TypeNames) {
  int32_t count = 0;
  char text[18 * 256];
  ASSERT_EQ(Treppen32HoleTypenInfo(&count, text, sizeof text), 1);
  EXPECT_EQ(count, 18);
  const std::string s = text;
  EXPECT_EQ(s.rfind("Gerade Treppe  (Holz)|", 0), 0u);
  const std::string last = "KENNGOTT - Treppen ( Exclusiv )|";
  EXPECT_EQ(s.substr(s.size() - last.size()), last);
  // Types 8 and 9 are the curved stairs, 10 and 11 the U winders.
  std::vector<std::string> names;
  size_t from = 0;
  for (size_t bar; (bar = s.find('|', from)) != std::string::npos; from = bar + 1)
    names.push_back(s.substr(from, bar - from));
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names[8], "Bogentreppe (Holz)");
  EXPECT_EQ(names[11], "U-Wendeltreppe (Massiv)");
  EXPECT_EQ(names[13], "Rampe");
  // A buffer too small for the list gets whole names only and a failure.
  char klein[30];
  EXPECT_EQ(Treppen32HoleTypenInfo(&count, klein, sizeof klein), 0);
  EXPECT_STREQ(klein, "Gerade Treppe  (Holz)|");
}

TEST(StairCursor, SketchesAndInfo) {
  struct Case {
    int32_t typ, points, a, b;
  } cases[] = {{0, 10, 5, 5},  {1, 10, 5, 5},  {2, 13, 7, 6},  {4, 16, 9, 7},  {11, 16, 9, 7},
               {6, 14, 7, 7},  {8, 25, 15, 10}, {9, 25, 15, 10}, {12, 27, 13, 14}, {13, 10, 5, 3}};
  for (const Case& c : cases) {
    int32_t n = 0, lines = 0, sizes[3] = {-1, -1, -1};
    ASSERT_EQ(Treppen32FuelleCursor(c.typ, &n, &lines, sizes, nullptr), 1);
    EXPECT_EQ(n, c.points) << c.typ;
    float p[60];
    n = c.points - 1;
    EXPECT_EQ(Treppen32FuelleCursor(c.typ, &n, &lines, sizes, p), 0) << c.typ;
    n = c.points;
    ASSERT_EQ(Treppen32FuelleCursor(c.typ, &n, &lines, sizes, p), 1) << c.typ;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(sizes[0], c.a) << c.typ;
    EXPECT_EQ(sizes[1], c.b) << c.typ;
    EXPECT_EQ(sizes[2], 0);
    EXPECT_LE(c.a + c.b, c.points);
  }
  // The curved stair's sketch closes its first line and ends in an arrow.
  int32_t n = 25, lines = 0, sizes[3];
  float p[50];
  ASSERT_EQ(Treppen32FuelleCursor(8, &n, &lines, sizes, p), 1);
  EXPECT_EQ(p[28], p[0]);
  EXPECT_EQ(p[29], p[1]);
  EXPECT_NEAR(p[0], -4, 1e-6);
  EXPECT_NEAR(p[1], 2.8, 1e-6);
  EXPECT_EQ(p[48], p[42]);
  for (int32_t typ : {14, 15, 16, 17}) {
    n = -7;
    EXPECT_EQ(Treppen32FuelleCursor(typ, &n, &lines, sizes, p), 1);
    EXPECT_EQ(n, -7);
  }
  EXPECT_EQ(Treppen32FuelleCursor(18, &n, &lines, sizes, p), 0);

  struct Info {
    int32_t typ, a, b, c, result;
  } infos[] = {{0, 3, 3, 1, 1}, {13, 3, 3, 1, 1}, {14, 2, 30, 0, 1}, {17, 2, 4, 2, 1},
               {18, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
  for (const Info& i : infos) {
    int32_t a = 9, b = 9, c = 9;
    EXPECT_EQ(Treppen32GetCursorInfo(i.typ, &a, &b, &c), i.result);
    EXPECT_EQ(a, i.a);
    EXPECT_EQ(b, i.b);
    EXPECT_EQ(c, i.c);
  }
  EXPECT_EQ(Treppen32FuelleCursorPoly(nullptr, &n, &lines, sizes, p, 0), 0);
  EXPECT_EQ(Treppen32TestTreppeTypPolyOK(nullptr), 1);
}

TEST(StairPolygon, PolygonalAndCatalogueStairs) {
  TREPPE t{};
  t.lTreppenart = 9;
  float p[70];
  for (int i = 0; i < 35; ++i) {
    p[2 * i] = 0.5f * i;
    p[2 * i + 1] = 0.25f * i;
  }
  ASSERT_EQ(Treppen32SetPolygon(&t, 3, 35, p), 1);
  int32_t mode = -1, n = 0;
  ASSERT_EQ(Treppen32GetPolygon(&t, &mode, &n, nullptr), 1);
  EXPECT_EQ(n, 30);
  float q[60];
  ASSERT_EQ(Treppen32GetPolygon(&t, &mode, &n, q), 1);
  EXPECT_EQ(mode, 0);
  EXPECT_NEAR(q[2 * 29], 14.5f, 1e-5);
  EXPECT_NEAR(q[2 * 29 + 1], 7.25f, 1e-5);
  EXPECT_EQ(TreppeSlotFloat(&t, 196 + 4), 50.0f);
  EXPECT_EQ(Treppen32SetPolygon(&t, 1, 1, p), 0);
  ASSERT_EQ(Treppen32SetPolygon(&t, 2, 2, p), 1);
  ASSERT_EQ(Treppen32GetPolygon(&t, &mode, &n, q), 1);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(n, 2);

  TREPPE k{};
  k.lTreppenart = 10;
  const float drei[6] = {0, 0, 2, 0, 1, 1};  // the third point left of the first side
  ASSERT_EQ(Treppen32SetPolygon(&k, 1, 3, drei), 1);
  EXPECT_EQ(TreppeSlotInt(&k, 284), 1);
  EXPECT_EQ(TreppeSlotInt(&k, 304), 1);  // the mode changed: the toggle moves on
  ASSERT_EQ(Treppen32SetPolygon(&k, 1, 3, drei), 1);
  EXPECT_EQ(TreppeSlotInt(&k, 304), 1);
  const float rechts[6] = {0, 0, 2, 0, 1, -1};
  ASSERT_EQ(Treppen32SetPolygon(&k, 0, 3, rechts), 1);
  EXPECT_EQ(TreppeSlotInt(&k, 284), 0);
  EXPECT_EQ(TreppeSlotInt(&k, 304), 0);  // past 1 it starts again
  ASSERT_EQ(Treppen32GetPolygon(&k, &mode, &n, q), 1);
  EXPECT_EQ(n, 3);
  EXPECT_NEAR(q[2], 2, 1e-6);

  TREPPE g{};
  g.lTreppenart = 1;
  EXPECT_EQ(Treppen32SetPolygon(&g, 0, 3, drei), 0);
  EXPECT_EQ(Treppen32GetPolygon(&g, &mode, &n, q), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Treppen32SetPolygon(nullptr, 0, 3, drei), 0);
}

TEST_F(StairInfoTest, OpeningInMetres) {
  TREPPE* t = Neu(0);
  ASSERT_NE(t, nullptr);
  OEFFNUNG cm{};
  ASSERT_EQ(HoleTreppenOeffnung(t, &cm), 1);
  TREPPEN_OEFFNUNG m;
  std::memset(&m, 0x7f, sizeof m);
  ASSERT_EQ(Treppen32HoleOeffnung(t, &m), 1);
  ASSERT_EQ(m.lAnzahl, cm.lAnzahl);
  ASSERT_GT(m.lAnzahl, 0);
  EXPECT_FLOAT_EQ(m.fTiefe, cm.fTiefe * 0.01f);
  for (int32_t i = 0; i < m.lAnzahl; ++i) {
    EXPECT_FLOAT_EQ(m.pPunkte[i].x, cm.pPunkte[i].x * 0.01f);
    EXPECT_FLOAT_EQ(m.pPunkte[i].y, cm.pPunkte[i].y * 0.01f);
    EXPECT_EQ(m.pPunkte[i].mark, cm.pPunkte[i].lMarke > 0 ? 1 : 0);
  }
  EndeOeffnung(&cm);
  EXPECT_EQ(Treppen32GibOeffnungFrei(&m), 1);
  const auto* freed = m.pPunkte;  // a copy: the record is packed
  EXPECT_EQ(freed, nullptr);
  EXPECT_EQ(Treppen32GibOeffnungFrei(&m), 1);  // a second free does nothing
  EXPECT_EQ(Treppen32GibOeffnungFrei(nullptr), 1);
  TREPPE bad{};
  bad.lTreppenart = 12;
  EXPECT_EQ(Treppen32HoleOeffnung(&bad, &m), 0);
  EXPECT_EQ(m.lAnzahl, 0);
}

TEST_F(StairInfoTest, WinderStairsThroughTheDialog) {
  for (int32_t art : {4, 5}) {
    SCOPED_TRACE(art);
    TREPPE t{};
    t.lTreppenart = art;
    t.lBauart = 2;
    t.dLaufbreite = 90;
    const bool L = art == 4;
    TreppeSlotSetzen(&t, 200, 280);
    TreppeSlotSetzen(&t, 208, 300);
    TreppeSlotSetzen(&t, L ? 216 : 224, 250);
    if (!L) TreppeSlotSetzen(&t, 216, 226);
    const double n = L ? 16 : 22;  // the U stair's walking line is longer
    TreppeSlotSetzen(&t, L ? 272 : 280, n);
    TreppeSlotSetzen(&t, L ? 280 : 288, 27);
    TreppeSlotSetzen(&t, L ? 296 : 304, 10);
    // Unchanged values come back as they went.
    TREPPEN_INFO a = Lesen(&t);
    EXPECT_EQ(a.Dialogtyp, L ? 6 : 10);
    ASSERT_EQ(Treppen32EvalInfo(&t, &a, 0), 1);
    TREPPEN_INFO b = Lesen(&t);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(t.dGesamtbreite, 90);  // no stringer allowance, no railing
    // A new going alone moves the exit leg so that the walking line holds
    // whole goings.
    b.Auftritt = 26;
    ASSERT_EQ(Treppen32EvalInfo(&t, &b, 0), 1);
    EXPECT_NEAR(L ? LPodestLaufGang(&t) : UPodestLaufGang(&t), 26, 1e-4);
    EXPECT_EQ(TreppeSlot(&t, 208), 300);
    // A new leg alone gives a new going.
    TREPPEN_INFO c = Lesen(&t);
    c.LaengeAntritt = 320;
    ASSERT_EQ(Treppen32EvalInfo(&t, &c, 0), 1);
    EXPECT_EQ(TreppeSlot(&t, 208), 320);
    EXPECT_NEAR(TreppeSlot(&t, L ? 280 : 288), TreppeSlot(&t, 192) / (n - 1), 1e-4);
  }
}

// Every type of the list takes its dialog values back: none is refused, and
// the stair is built from them.
TEST_F(StairInfoTest, EveryTypeTakesItsDialogValues) {
  for (int32_t typ = 0; typ < 18; ++typ) {
    TREPPE* t = Neu(typ);
    ASSERT_NE(t, nullptr) << typ;
    TREPPEN_INFO info = Lesen(t);
    EXPECT_EQ(info.Dialogtyp, typ);
    ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1) << typ;
    int32_t error = 0;
    TreppeBerechnen(t, &error);
    EXPECT_EQ(error, 0) << typ;
  }
  EXPECT_FALSE(Shown("Tento druh schodi\x9at\xec nen\xed k dispozici !"));
}

TEST_F(StairInfoTest, SpiralStairExchange) {
  TREPPE* t = Neu(12);
  ASSERT_NE(t, nullptr);
  // The sweep stays within 5 and 360 degrees.
  struct {
    float entered, kept;
  } sweeps[] = {{400, 360}, {2, 5}, {270, 270}};
  for (const auto& c : sweeps) {
    TREPPEN_INFO info = Lesen(t);
    info.Bogenwinkel = c.entered;
    ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
    EXPECT_NEAR(Lesen(t).Bogenwinkel, c.kept, 1e-3) << c.entered;
  }
  // Two more risers over the same walking line: a shorter going, a lower rise.
  TREPPEN_INFO info = Lesen(t);
  const double walk = TreppeSlot(t, 192), height = TreppeSlot(t, 200);
  const int32_t n = info.Steigungen + 2;
  info.Steigungen = n;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  TREPPEN_INFO back = Lesen(t);
  EXPECT_EQ(back.Steigungen, n);
  EXPECT_NEAR(back.Auftritt, walk / (n - 1), 0.01);
  EXPECT_NEAR(back.Steigung, height / n, 0.01);
  // A wider run widens the outer circle by as much.
  info = Lesen(t);
  const float radius = info.Aussenradius;
  info.Laufbreite += 10;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_NEAR(Lesen(t).Aussenradius, radius + 10, 0.01);
  // An outer radius inside the spindle is raised to clear it.
  info = Lesen(t);
  info.Aussenradius = 1;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_NEAR(Lesen(t).Aussenradius, info.Spindeldurchmesser / 2 + 15, 0.01);
  // A new height is the stair's height.
  info = Lesen(t);
  info.Hoehe = 300;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_EQ(TreppeSlot(t, 200), 300);
}

TEST_F(StairInfoTest, CurvedStairExchange) {
  TREPPE* t = Neu(8);
  ASSERT_NE(t, nullptr);
  struct {
    float entered, kept;
  } sweeps[] = {{400, 360}, {2, 5}, {120, 120}};
  for (const auto& c : sweeps) {
    TREPPEN_INFO info = Lesen(t);
    info.Bogenwinkel = c.entered;
    ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
    EXPECT_NEAR(Lesen(t).Bogenwinkel, c.kept, 1e-3) << c.entered;
  }
  // A longer going alone sweeps the walking line further round.
  TREPPEN_INFO info = Lesen(t);
  const double walkRadius = TreppeSlot(t, 400);
  const int32_t n = info.Steigungen;
  info.Auftritt += 2;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  TREPPEN_INFO back = Lesen(t);
  EXPECT_NEAR(back.Auftritt, info.Auftritt, 0.01);
  EXPECT_NEAR(back.Bogenwinkel, (n - 1) * info.Auftritt * 180 / (walkRadius * 3.141592653589793),
              0.01);
  // The risers and the radius are the dialog's; a radius narrower than the
  // flight is raised to clear it.
  info = Lesen(t);
  info.Steigungen = n + 1;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_EQ(Lesen(t).Steigungen, n + 1);
  info = Lesen(t);
  info.Aussenradius = 1;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_NEAR(Lesen(t).Aussenradius, TreppeSlot(t, 248) + 15, 0.01);
  int32_t error = 0;
  TreppeBerechnen(t, &error);
  EXPECT_EQ(error, 0);
}

TEST_F(StairInfoTest, TheSpiralsRiseFollowsItsHeight) {
  TREPPE* t = Neu(12);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->lTreppenart, 6);
  TREPPEN_INFO info = Lesen(t);
  info.Hoehe = 250;
  info.Steigungen = 14;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  info = Lesen(t);
  ASSERT_EQ(info.Steigungen, 14);
  EXPECT_NEAR(info.Steigung, 250.0f / 14, 0.006);
  // The height alone changes: the rise and the step measure follow it.
  info.Hoehe = 270;
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  info = Lesen(t);
  EXPECT_EQ(info.Hoehe, 270.0f);
  EXPECT_EQ(info.Steigungen, 14);
  EXPECT_NEAR(info.Steigung, 270.0f / 14, 0.006);
  EXPECT_NEAR(info.Schrittmass, 2 * info.Steigung + info.Auftritt, 1e-4);
  // Unchanged values keep it.
  ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
  EXPECT_NEAR(Lesen(t).Steigung, 270.0f / 14, 0.006);
}

// The catalogue's stairs show their step beside the rise and the going:
// 2 rise + going, as every other kind (17.5 cm and 27 cm make 62 cm).
TEST_F(StairInfoTest, CatalogueStairStepFromRiseAndGoing) {
  for (int32_t typ : {16, 17}) {
    TREPPE t{};
    t.lTreppenart = 10;
    t.lBauart = 4;
    if (typ == 17) TreppeSlotIntSetzen(&t, 328, 1);
    TreppeSlotFloatSetzen(&t, 192, 280);   // height
    TreppeSlotFloatSetzen(&t, 204, 27);    // going
    TreppeSlotFloatSetzen(&t, 200, 17.5f); // rise
    const TREPPEN_INFO back = Lesen(&t);
    EXPECT_EQ(back.Dialogtyp, typ);
    EXPECT_EQ(back.Steigung, 17.5f) << typ;
    EXPECT_EQ(back.Auftritt, 27.0f) << typ;
    EXPECT_EQ(back.Schrittmass, 62.0f) << typ;
  }
}

// A new storey height through the exchange: the straight stair keeps its
// risers and shares the new climb among them, so that the dialog offers
// the rise the flight is built with (risers x rise = height).
TEST_F(StairInfoTest, StraightStairRiseFollowsANewHeight) {
  for (int32_t typ : {0, 1}) {
    TREPPE* t = Neu(typ);
    ASSERT_NE(t, nullptr);
    TREPPEN_INFO info = Lesen(t);
    const int32_t n = info.Steigungen;
    ASSERT_GE(n, 2);
    ASSERT_NEAR(n * info.Steigung, info.Hoehe, 0.01) << "the new stair's own height";
    info.Hoehe = 268;
    ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
    const TREPPEN_INFO back = Lesen(t);
    EXPECT_EQ(back.Hoehe, 268.0f) << typ;
    EXPECT_EQ(back.Steigungen, n) << typ;
    EXPECT_NEAR(back.Steigung, 268.0 / n, 0.006) << typ;
    EXPECT_NEAR(back.Steigung, GeradeSteigung(t), 0.006) << "the rise the flight is built with";
    EXPECT_NEAR(back.Schrittmass, 2 * back.Steigung + back.Auftritt, 1e-4) << typ;
    // A new count over the same height shares it again.
    info = back;
    info.Steigungen = n - 1;
    ASSERT_EQ(Treppen32EvalInfo(t, &info, 0), 1);
    EXPECT_NEAR(Lesen(t).Steigung, 268.0 / (n - 1), 0.006) << typ;
  }
}
