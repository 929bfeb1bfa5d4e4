// Winder elements on curve objects and their list: the list's bounds, a
// turn along edges parallel to the walking line, a turn on a converging
// inner edge, the movable range, and stations carried between curves.
#include <gtest/gtest.h>

#include <cmath>

#include "verzele.h"

using namespace fitout;

namespace {

// A straight curve; with treads when a count is given.
void Gerade(TreppenKurve* k, double x0, double y0, double x1, double y1, int treads = 0) {
  ASSERT_EQ(k->SegmenteAnlegen(1), 1);
  ASSERT_EQ(k->GeradeSetzen(0, Strecke2D(x0, y0, x1, y1)), 1);
  if (treads < 1) return;
  ASSERT_EQ(k->StufenAnlegen(treads), 1);
  ASSERT_EQ(k->StufenGleichmaessig(k->length / treads, 17.5), 1);
}

// The walking line along x, 10 treads of 28; the inner edge and the third
// curve below it as the walking line's normal points.
struct Kurven {
  TreppenKurve walk, inner, third;
  VerzEleListe liste{&walk, &inner, &third};
  Kurven(double innerStart, double innerEnd) {
    Gerade(&walk, 0, 0, 280, 0, 10);
    Gerade(&inner, 0, innerStart, 280, innerEnd);
    Gerade(&third, 0, innerStart / 2, 280, innerEnd / 2);
    liste.stufenAnzahl = 10;
    liste.auftritt = 28;
  }
};

TEST(WinderList, BoundsOfAnEmptyList) {
  Kurven k(-40, -40);
  VerzEleListe& l = k.liste;
  EXPECT_EQ(l.ElementeAnlegen(0), 0);
  EXPECT_EQ(l.Anzahl(), 0);
  EXPECT_EQ(l.ElementHolen(0), nullptr);
  EXPECT_EQ(l.KleinsterAuftritt(), 1e30);
  EXPECT_FALSE(l.StationenSetzen());
  EXPECT_EQ(l.BereichSetzen(0, 84, 196), 0);
  EXPECT_EQ(l.ElementVerziehen(0), 0);
  EXPECT_EQ(l.WminSetzen(-1, 8), 0);
  EXPECT_EQ(l.Aenderung(3), 0);
  EXPECT_EQ(l.Vorbereiten(1, 0), 1);
  ASSERT_EQ(l.ElementeAnlegen(2), 1);
  EXPECT_EQ(l.ElementHolen(2), nullptr);
  EXPECT_EQ(l.ElementHolen(1)->nummer, -1);
}

TEST(WinderList, ATurnAlongParallelEdgesKeepsEveryGoing) {
  Kurven k(-40, -40);
  VerzEleListe& l = k.liste;
  ASSERT_EQ(l.ElementeAnlegen(2), 1);
  ASSERT_EQ(l.BereichSetzen(0, 84, 196), 1);
  const VerzEle* e = l.ElementHolen(0);
  EXPECT_EQ(e->c, 4);
  EXPECT_EQ(e->k, 2);
  EXPECT_EQ(e->hi, 9);
  ASSERT_EQ(l.Vorbereiten(3, 0), 1);
  EXPECT_EQ(e->k, 3);  // raised to the list's minimum
  EXPECT_EQ(l.ElementHolen(1)->nummer, 1);
  ASSERT_TRUE(l.StationenSetzen());
  ASSERT_EQ(l.ElementVerziehen(0), 1);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const KurvenStufe* s = k.inner.pStufe(i);
    EXPECT_NEAR(s->werte[1], 28 * i, 1e-9);
    EXPECT_NEAR(s->werte[2], 28, 1e-9);
    // The middle of the turn ends tread 4, so the turn starts one tread
    // later than c - k: the element turned treads 2 to 7.
    EXPECT_EQ(s->index2, i >= 2 && i <= 7 ? 0 : -1);
  }
  ASSERT_TRUE(l.DritteKurveStationen());
  EXPECT_NEAR(k.third.pStufe(5)->werte[1], 140, 1e-9);
  EXPECT_EQ(k.third.pStufe(5)->index2, 0);
  EXPECT_NEAR(l.AuftrittAktualisieren(0), 28, 1e-9);
  EXPECT_NEAR(l.KleinsterAuftritt(), 28, 1e-9);
  // An element whose number no tread carries gets no going.
  EXPECT_EQ(l.AuftrittAktualisieren(1), 1e30);
  EXPECT_EQ(l.ElementHolen(1)->kleinsterAuftritt, 1e30);
  EXPECT_EQ(l.Aenderung(1), 0);
  EXPECT_NEAR(l.AuftrittAktualisieren(0), 28, 1e-9);
  EXPECT_EQ(l.Aenderung(0), 0);
  l.AlleKErhoehen();
  l.KErhoehen(1);
  EXPECT_EQ(l.ElementHolen(0)->k, 4);
  EXPECT_EQ(l.ElementHolen(1)->k, 5);  // 0, the list's minimum 3, then two steps

  // The two edges of the flight take the stations across.
  TreppenKurve a, b;
  Gerade(&a, 0, -60, 280, -60, 10);
  Gerade(&b, 0, 20, 280, 20, 10);
  ASSERT_TRUE(l.StationenUebertragen(&a, &b));
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(a.pStufe(i)->werte[1], 28 * i, 1e-9);
    EXPECT_NEAR(b.pStufe(i)->werte[2], 28, 1e-9);
  }
}

TEST(WinderList, ATurnOnAConvergingInnerEdgeNarrowsItsTreads) {
  // The inner edge runs from 80 below the walking line up to it: along it
  // the treads of the turn differ, stay in order and add up to its length.
  Kurven k(-80, 0);
  VerzEleListe& l = k.liste;
  ASSERT_EQ(l.ElementeAnlegen(1), 1);
  ASSERT_EQ(l.BereichSetzen(0, 84, 196), 1);
  ASSERT_EQ(l.Vorbereiten(1, 0), 1);
  ASSERT_TRUE(l.StationenSetzen());
  ASSERT_EQ(l.ElementVerziehen(0), 1);
  double before = -1;
  for (int i = 0; i < 10; ++i) {
    const KurvenStufe* s = k.inner.pStufe(i);
    EXPECT_GT(s->werte[1], before);
    EXPECT_GT(s->werte[2], 0);
    before = s->werte[1];
  }
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(k.inner.pStufe(i)->flag, 1);
  ASSERT_TRUE(l.DritteKurveStationen());
  // The smallest going over the treads of the element, on either curve.
  double m = 1e30, largest = 0;
  for (int i = 0; i < 10; ++i) {
    if (k.inner.pStufe(i)->index2 != 0) continue;
    m = std::fmin(m, std::fmin(k.inner.pStufe(i)->werte[2], k.third.pStufe(i)->werte[2]));
    largest = std::fmax(largest, k.inner.pStufe(i)->werte[2]);
  }
  EXPECT_NEAR(l.AuftrittAktualisieren(0), m, 1e-9);
  EXPECT_GT(largest - m, 0.1);  // the turned treads differ
  // A second turn later on the same curves keeps the treads before it.
  double fest[7];
  for (int i = 0; i < 7; ++i) fest[i] = k.inner.pStufe(i)->werte[1];
  ASSERT_EQ(l.BereichSetzen(0, 200, 270), 1);
  EXPECT_EQ(l.ElementVerziehen(0), 1);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(k.inner.pStufe(i)->werte[1], fest[i], 1e-9) << i;
}

TEST(WinderList, MovableRange) {
  Kurven k(-40, -40);
  struct Case {
    double a, b;
    int32_t c, lo, hi, extra;
  } cases[] = {
      {0, 280, 4, 0, 10, 0},     // room on both sides
      {84, 280, 3, 3, 10, 1},    // centre next to the range start: it starts there
      {0, 140, 4, 0, 5, 2},      // centre next to the range end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    VerzEle e(&k.walk, &k.inner, &k.third);
    ASSERT_EQ(e.SetzeBereich(84, 196), 1);
    ASSERT_EQ(e.SetzeGrenzen(c.a, c.b), 1);
    EXPECT_EQ(e.c, c.c);
    EXPECT_EQ(e.lo, c.lo);
    EXPECT_EQ(e.hi, c.hi);
    EXPECT_EQ(e.extra, c.extra);
  }
  VerzEle ohne(nullptr, &k.inner, &k.third);
  EXPECT_EQ(ohne.SetzeBereich(84, 196), 0);
  EXPECT_EQ(ohne.SetzeGrenzen(0, 280), 0);
  EXPECT_EQ(ohne.Verziehen(), 0);
}

TEST(WinderList, StationSearchSnapsToSegmentEnds) {
  TreppenKurve k;
  ASSERT_EQ(k.SegmenteAnlegen(2), 1);
  ASSERT_EQ(k.GeradeSetzen(0, Strecke2D(0, 0, 100, 0)), 1);
  ASSERT_EQ(k.GeradeSetzen(1, Strecke2D(100, 0, 100, 100)), 1);
  struct Case {
    double x, factor;
    int index;
    double position;
  } cases[] = {{50, 1.0, 0, 50}, {99.5, 0.1, 0, 99.5}, {99.5, 1.0, 0, 100}, {0.5, 1.0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const double p[2] = {c.x, -10}, q[2] = {c.x, 10};
    double pos = -1, pt[2];
    EXPECT_EQ(VerzEleListe::StationSuchen(k, p, q, &pos, pt, c.factor), c.index);
    EXPECT_NEAR(pos, c.position, 1e-9);
    EXPECT_NEAR(pt[0], c.position, 1e-9);
  }
  TreppenKurve eine;
  Gerade(&eine, 0, 0, 100, 0);
  const double p[2] = {0, 10}, q[2] = {50, 10};
  double pos = 0, pt[2];
  EXPECT_EQ(VerzEleListe::StationSuchen(eine, p, q, &pos, pt, 1.0), -1);
}

}  // namespace
