// Eaves repair: an edge moved parallel in plan with its ends sliding on the
// neighbouring edges, and the tables split per face.
#include <cmath>
#include <vector>

#include "eaves_repair.h"
#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// A hip face: eaves (0,0)-(1000,0), ridge at y 300 from x 300 to 700.
const std::vector<P3> kWalm = {{0, 0, 0}, {1000, 0, 0}, {700, 300, 300}, {300, 300, 300}};

TEST(DachTraufenSanieren, EdgeMovedAlongItsNeighbours) {
  struct Fall {
    const char* was;
    std::vector<P3> ecken;
  };
  // The second: the ridge's west end 0.5 above the face's plane (as corners
  // the faces joined may lie); the moved end keeps to the plane, where
  // along the hip's own slope it would come 0.08 low.
  const Fall faelle[] = {
      {"hip face", kWalm},
      {"one corner off the plane", {{0, 0, 0}, {1000, 0, 0}, {700, 300, 300}, {300, 300, 300.5}}},
  };
  for (const Fall& c : faelle) {
    Dach d;
    const int32_t f = FlaecheAnhaengen(d.d, c.ecken);
    const DachGeometrie& g = *d->Eindeckung;
    d->Eindeckung->Flaechen[f].Flaeche = 0;
    const double vorher = DachFlaecheBruttoFlaeche(f, d.d);
    int32_t err = 1;
    DachKanteParallelVerschieben(f, 0, 50, d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    // Out by 50 to the right of the eaves' direction; the ends stay on the
    // hips' line in plan and on the face's plane.
    EXPECT_NEAR(g.Punkte[0].X, -50, 1e-9) << c.was;
    EXPECT_NEAR(g.Punkte[0].Y, -50, 1e-9) << c.was;
    EXPECT_NEAR(g.Punkte[0].Z, -50, 1e-9) << c.was;
    EXPECT_NEAR(g.Punkte[1].X, 1050, 1e-9) << c.was;
    EXPECT_NEAR(g.Punkte[1].Y, -50, 1e-9) << c.was;
    EXPECT_NEAR(g.Punkte[1].Z, -50, 1e-9) << c.was;
    EXPECT_NEAR(g.Flaechen[f].Flaeche, DachFlaecheBruttoFlaeche(f, d.d) - vorher, 1e-9) << c.was;
    EXPECT_GT(g.Flaechen[f].Flaeche, 0) << c.was;
  }
}

TEST(DachTraufenSanieren, FacesThatStayAsTheyAre) {
  struct Fall {
    const char* was;
    std::vector<P3> ecken;
    int32_t kanten;  // 0: all
  };
  const Fall faelle[] = {
      {"two edges", kWalm, 2},
      {"vertical", {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 300}, {0, 0, 300}}, 0},
      {"previous edge shorter than 0.01 in plan",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 300, 300}, {0, 300, 300}, {0, 0.005, 100}}, 0},
      // The east end would slide some 1700 along it, more than 5 times the
      // distance the edge moves.
      {"next edge nearly in line", {{0, 0, 0}, {1000, 0, 0}, {2000, 30, 30}, {0, 300, 300}}, 0},
  };
  for (const Fall& c : faelle) {
    Dach d;
    const int32_t f = FlaecheAnhaengen(d.d, c.ecken);
    if (c.kanten) d->Eindeckung->Flaechen[f].AnzahlKanten = c.kanten;
    const std::vector<Dachpunkt> vorher(d->Eindeckung->Punkte,
                                        d->Eindeckung->Punkte + d->Eindeckung->AnzahlPunkte);
    int32_t err = 1;
    DachKanteParallelVerschieben(f, 0, 50, d.d, &err);
    EXPECT_EQ(err, 0) << c.was;
    for (size_t i = 0; i < vorher.size(); ++i) {
      EXPECT_EQ(d->Eindeckung->Punkte[i].X, vorher[i].X) << c.was;
      EXPECT_EQ(d->Eindeckung->Punkte[i].Y, vorher[i].Y) << c.was;
    }
  }
}

TEST(DachTraufenSanieren, TablesSplitPerFace) {
  Dach d;
  FlaecheAnhaengen(d.d, kWalm);
  FlaecheAnhaengen(d.d, {{1000, 0, 0}, {1000, 600, 0}, {700, 300, 300}});
  DachGeometrie& g = *d->Eindeckung;
  // One edge per face corner already: nothing changes.
  const Dachkante* kanten = g.Kanten;
  int32_t err = 1;
  DachKantenJeFlaecheTrennen(d.d, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(g.Kanten, kanten);
  // The second face reuses the first one's points and a stray edge trails.
  g.Kanten[4].Anfang = 1;
  g.Kanten[4].Ende = 5;
  g.Kanten[5].Anfang = 5;
  g.Kanten[5].Ende = 2;
  g.Kanten[6].Anfang = 2;
  g.Kanten[6].Ende = 1;
  int32_t fehler = 0;
  *pDachKantenZeiger(g.AnzahlKanten, d.d, &fehler) = Dachkante{1, 0, 1, -1, -1, -1, -1};
  ++g.AnzahlKanten;
  DachKantenJeFlaecheTrennen(d.d, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(g.AnzahlKanten, 7);
  ASSERT_EQ(g.AnzahlPunkte, 7);
  EXPECT_EQ(g.Flaechen[1].ErsteKante, 4);
  const double erwartet[7][2] = {{1000, 0}, {700, 300}, {300, 300}, {0, 0},
                                 {1000, 600}, {700, 300}, {1000, 0}};
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(g.Kanten[i].Ende, i);
    EXPECT_EQ(g.Kanten[i].Anfang, i == 0 ? 3 : i == 4 ? 6 : i - 1);
    EXPECT_EQ(g.Punkte[i].X, erwartet[i][0]) << i;
    EXPECT_EQ(g.Punkte[i].Y, erwartet[i][1]) << i;
  }
}

}  // namespace
