// Edge kinds and pairs of hand-built coverings: hipped rectangle, shed roof,
// the level tolerance, a valley, faces in mode 2.
#include <map>
#include <vector>

#include "edges.h"
#include "gtest/gtest.h"
#include "roof_fixture.h"

namespace {

// Kinds of all edges, counted by signed value.
std::map<int32_t, int> kinds(DACH_Struktur* d) {
  std::map<int32_t, int> m;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlKanten; ++i) ++m[d->Eindeckung->Kanten[i].Typ];
  return m;
}

// A hipped roof over 10 x 6 m at 45 degrees: ridge (3,3)-(7,3) at 3 m.
void walmdach(DACH_Struktur* d) {
  FlaecheAnhaengen(d, {{0, 0, 0}, {1000, 0, 0}, {700, 300, 300}, {300, 300, 300}});
  FlaecheAnhaengen(d, {{1000, 0, 0}, {1000, 600, 0}, {700, 300, 300}});
  FlaecheAnhaengen(d, {{1000, 600, 0}, {0, 600, 0}, {300, 300, 300}, {700, 300, 300}});
  FlaecheAnhaengen(d, {{0, 600, 0}, {0, 0, 0}, {300, 300, 300}});
}

TEST(DachKanten, HippedRectangle) {
  Dach d;
  walmdach(d.d);
  int32_t err = 1;
  DachKantenAnalyse(d.d, &err);
  ASSERT_EQ(err, 0);
  const std::map<int32_t, int> erwartet = {{TRAUFE, 4}, {FIRST, 1}, {-FIRST, 1}, {GRAT, 4}, {-GRAT, 4}};
  EXPECT_EQ(kinds(d.d), erwartet);
  // Shared edges name each other and the other face; eaves have no neighbour.
  const DachGeometrie& g = *d->Eindeckung;
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    const Dachkante& e = g.Kanten[i];
    if (e.Typ == TRAUFE) {
      EXPECT_EQ(e.Nachbar, -1);
      EXPECT_EQ(e.Partner, -1);
      continue;
    }
    ASSERT_GE(e.Partner, 0) << i;
    const Dachkante& p = g.Kanten[e.Partner];
    EXPECT_EQ(p.Partner, i);
    EXPECT_EQ(p.Typ, -e.Typ);
    EXPECT_EQ(e.Nachbar, p.Flaeche);
    EXPECT_EQ(p.Nachbar, e.Flaeche);
  }
  // Faces in mode 2 turn their hips into breaks.
  for (int32_t f = 0; f < g.AnzahlFlaechen; ++f) g.Flaechen[f].Modus = 2;
  DachKantenAnalyse(d.d, &err);
  const std::map<int32_t, int> bruch = {{TRAUFE, 4}, {FIRST, 1}, {-FIRST, 1}, {DACHBRUCH, 4}, {-DACHBRUCH, 4}};
  EXPECT_EQ(kinds(d.d), bruch);
}

TEST(DachKanten, ShedRoofAndLevelTolerance) {
  Dach d;
  // One face rising 2 m to the north: the upper level edge runs against the
  // eaves. The west edge rises 0.99 cm less than the east one.
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {800, 0, 0}, {800, 500, 200}, {0, 500, 200}});
  int32_t err = 1;
  DachKantenAnalyse(d.d, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *d->Eindeckung;
  EXPECT_EQ(g.Kanten[0].Typ, TRAUFE);
  EXPECT_EQ(g.Kanten[1].Typ, ORTGANG);
  EXPECT_EQ(g.Kanten[2].Typ, PULTDACHFIRST);
  EXPECT_EQ(g.Kanten[3].Typ, ORTGANG);
  struct Fall {
    double dz;
    int32_t typ;
  };
  for (const Fall& f : {Fall{0.99, TRAUFE}, Fall{1.0, ORTGANG}}) {
    Dach e;
    FlaecheAnhaengen(e.d, {{0, 0, 0}, {500, 0, f.dz}, {500, 400, 300}});
    DachKantenAnalyse(e.d, &err);
    EXPECT_EQ(e->Eindeckung->Kanten[0].Typ, f.typ) << f.dz;
  }
}

TEST(DachKanten, Valley) {
  Dach d;
  // Two faces meeting in a valley from (0,0,0) up to (300,300,300): the
  // south-west face of a wing and the face against it.
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {300, 300, 300}, {-300, 300, 300}, {-600, 0, 0}});
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {0, -600, 0}, {300, -300, 300}, {300, 300, 300}});
  int32_t err = 1;
  DachKantenAnalyse(d.d, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *d->Eindeckung;
  EXPECT_EQ(std::abs(g.Kanten[0].Typ), KEHLE) << g.Kanten[0].Typ;
  EXPECT_EQ(g.Kanten[0].Typ, -g.Kanten[7].Typ);
  EXPECT_EQ(kinds(d.d).count(KEHLE), 1u);
}

// Where the side test cannot tell the face's side of a shared edge, or its
// rule has nothing to go by, the bend of the two normals types the edge.
TEST(DachKanten, TheNormalsDecideWhereTheSideTestCannot) {
  struct Fall {
    const char* was;
    std::vector<P3> a, b;  // a's edge from its first corner is the shared one
    int32_t typ;           // of a's edge
  };
  const Fall faelle[] = {
      // The valley of the test above, its south-west face cut down to a
      // sliver less than a centimetre wide: neither test point lies in it.
      {"valley beside a narrow face",
       {{0, 0, 0}, {300, 300, 300}, {299, 300, 300}},
       {{0, 0, 0}, {0, -600, 0}, {300, -300, 300}, {300, 300, 300}},
       KEHLE},
      // Eaves along y 0 at 30 degrees, and the next side turned by 0.03
      // degrees at 45: the faces look along nearly one plan line, and the
      // face angle's rule would call their hip a valley.
      {"sides nearly in line with different slopes",
       {{500, 0, 0}, {3000, 2.95753, 1.70753}, {3000, 300, 173.20508}, {0, 300, 173.20508}, {0, 0, 0}},
       {{500, 0, 0}, {3000, 1.25, 0}, {3000, 2.95753, 1.70753}},
       GRAT},
      // A hip 2.8 long in plan between z = x on its left and z = y on its
      // right; the left face turns back sharply at the hip's upper end and
      // wraps round its lower end: the test point 2.0 to the left lies
      // beyond the next edge, the one to the right within the face.
      {"short edge at a sharp corner",
       {{100, 100, 100}, {102, 102, 102}, {0, 110, 0}, {195, 69, 195}},
       {{102, 102, 102}, {100, 100, 100}, {120, 0, 0}, {300, 0, 0}, {300, 102, 102}},
       GRAT},
  };
  for (const Fall& c : faelle) {
    Dach d;
    FlaecheAnhaengen(d.d, c.a);
    const int32_t zweite = FlaecheAnhaengen(d.d, c.b);
    int32_t err = 1;
    DachKantenAnalyse(d.d, &err);
    ASSERT_EQ(err, 0) << c.was;
    const DachGeometrie& g = *d->Eindeckung;
    const int32_t partner = g.Kanten[0].Partner;
    ASSERT_GE(partner, g.Flaechen[zweite].ErsteKante) << c.was;
    EXPECT_EQ(g.Kanten[0].Typ, c.typ) << c.was;
    EXPECT_EQ(g.Kanten[partner].Typ, -c.typ) << c.was;
  }
}

TEST(DachKanten, EdgesMeetingEndToEndOnOneLineAreNoPair) {
  Dach d;
  // The valley of the test above, and a third face whose edge goes on along
  // the valley's line from its upper end: it touches the valley in one
  // point only and takes nothing from its pair.
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {300, 300, 300}, {-300, 300, 300}, {-600, 0, 0}});
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {0, -600, 0}, {300, -300, 300}, {300, 300, 300}});
  FlaecheAnhaengen(d.d, {{300, 300, 300}, {400, 400, 400}, {300, 500, 300}});
  int32_t err = 1;
  DachKantenAnalyse(d.d, &err);
  ASSERT_EQ(err, 0);
  const DachGeometrie& g = *d->Eindeckung;
  EXPECT_EQ(g.Kanten[0].Partner, 7);
  EXPECT_EQ(g.Kanten[7].Partner, 0);
  EXPECT_EQ(g.Kanten[0].Nachbar, 1);
  EXPECT_EQ(std::abs(g.Kanten[0].Typ), KEHLE);
  for (int32_t i = 8; i < g.AnzahlKanten; ++i) EXPECT_EQ(g.Kanten[i].Partner, -1) << i;
}

}  // namespace
