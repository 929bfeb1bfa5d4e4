// Vector, face, edge and contour operations on small roofs.
#include <cmath>

#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "roof_geo.h"

namespace {

// Checks the kernel's plane, face, edge, polygon and contour geometry against results that can be
// worked out by hand. The roof tests build a fresh Dach, append faces or contour sides through the
// fixture and then address them by index. Edges are numbered through the whole covering, so a
// second face's edges follow those of the first. Failure comes back as err = 1, as a result of 0
// or -1, or as 500 where a slope or direction has no value. The polygon test needs no roof and
// works on point lists it allocates and releases itself.
TEST(DachGeo, PlaneSlopeOfThreePoints) {
  struct Fall {
    P3 a, b, c;
    double neigung;
  };
  // The first triangle rises 100 over a plan distance of 100, hence 45 degrees. The last two span
  // no plane, so 500 is expected, a value no real slope can take.
  const Fall faelle[] = {
      {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, 45},
      {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, 0},
      {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, 90},
      {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, 500},  // collinear
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 500},
  };
  for (const Fall& f : faelle) {
    const double a[3] = {f.a.x, f.a.y, f.a.z}, b[3] = {f.b.x, f.b.y, f.b.z},
                 c[3] = {f.c.x, f.c.y, f.c.z};
    EXPECT_NEAR(dEbenenNeigung3Punkte(a, b, c), f.neigung, 1e-9);
  }
}

TEST(DachGeo, DirectionOfAFaceFromItsNormalOrFirstEdge) {
  struct Fall {
    double nx, ny, nz;
    double richtung;
  };
  // The expected value is the normal's plan angle plus 90: (0, -1) lies at -90 and gives 0, (1, 0)
  // lies at 0 and gives 90. The normals are not of unit length; only their direction counts.
  const Fall faelle[] = {{0, -1, 1, 0}, {1, 0, 1, 90}, {0, 1, 1, 180}, {-1, 0, 1, 270}};
  for (const Fall& f : faelle) {
    Dach d;
    const int32_t i = FlaecheAnhaengen(d.d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // The corners are flat and the first edge runs along +x, which would give 0. Results of 90,
    // 180 and 270 therefore show that a normal with a plan part goes before the edge.
    d->Eindeckung->Flaechen[i].Normale[0] = f.nx;
    d->Eindeckung->Flaechen[i].Normale[1] = f.ny;
    d->Eindeckung->Flaechen[i].Normale[2] = f.nz;
    double w = 0;
    int32_t err = 1;
    DachFlaecheRichtung(i, d.d, &w, &err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(w, f.richtung, 1e-9) << f.nx << " " << f.ny;
    double wn = 0;
    NormaleRichtung(d->Eindeckung->Flaechen[i].Normale, &wn, &err);
    EXPECT_NEAR(wn, f.richtung, 1e-9);
  }
  Dach d;
  // Horizontal: the first edge decides, (0, 0) to (0, 100) is 90.
  const int32_t i = FlaecheAnhaengen(d.d, {{0, 0, 0}, {0, 100, 0}, {-100, 100, 0}});
  double w = 0;
  int32_t err = 1;
  DachFlaecheRichtung(i, d.d, &w, &err);
  EXPECT_NEAR(w, 90, 1e-9);
  // Given the normal alone there is no edge to fall back on, so a horizontal face is an error with
  // 500.
  NormaleRichtung(d->Eindeckung->Flaechen[i].Normale, &w, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(w, 500);
}

TEST(DachGeo, FaceSlopeFromNormalAndStoredValue) {
  Dach d;
  const int32_t i = FlaecheAnhaengen(d.d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}});
  Dachflaeche& f = d->Eindeckung->Flaechen[i];
  int32_t err = 1;
  f.Normale[0] = 0;
  // Equal amounts in y and z give 45 within 1e-9 although the rounded vector is not exactly of
  // unit length: the ratio decides.
  f.Normale[1] = -0.7071;
  f.Normale[2] = 0.7071;
  EXPECT_NEAR(dDachFlaecheNeigung(i, d.d, &err), 45, 1e-9);
  f.Normale[1] = f.Normale[2] = 0;
  EXPECT_EQ(dDachFlaecheNeigung(i, d.d, &err), 500);
  // The normal is still zero here, so 33 can only come from the stored slope.
  f.Neigung = 33;
  EXPECT_EQ(dDachFlaecheNeigungWert(i, d.d, &err), 33);
  EXPECT_EQ(dDachFlaecheNeigungWert(7, d.d, &err), 500);
  EXPECT_EQ(err, 1);
}

TEST(DachGeo, LowestPointAndComputedNormal) {
  Dach d;
  // The lowest start point is corner 1 (first of the two at z = 0).
  const int32_t i =
      FlaecheAnhaengen(d.d, {{0, 100, 100}, {0, 0, 0}, {100, 0, 0}, {100, 100, 100}});
  double a[3], b[3], c[3];
  int32_t err = 1;
  DachFlaecheTiefsterPunkt(i, d.d, a, b, c, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(a[2], 100);  // start of the edge before
  EXPECT_EQ(b[0], 0);    // the lowest corner
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(c[0], 100);  // its edge's end
  double n[3];
  EXPECT_EQ(bDachFlaecheNormaleBerechnen(i, d.d, n, &err), 1);
  // From the lowest corner the edges run (100, 0, 0) and (0, 100, 100); their cross product (0,
  // -10000, 10000) normalizes to (0, -0.7071, 0.7071), pointing up and towards the eaves.
  EXPECT_NEAR(n[1], -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(n[2], std::sqrt(0.5), 1e-12);

  EXPECT_EQ(bDachFlaecheNormaleBerechnen(3, d.d, n, &err), 0);
  EXPECT_EQ(Meldungen().back(), "Chyba!");
  DachFlaecheTiefsterPunkt(1, d.d, a, b, c, &err);
  EXPECT_EQ(err, 1) << "one past the last face";
}

TEST(DachGeo, LineThroughFacePlane) {
  Dach d;
  const int32_t i = FlaecheAnhaengen(d.d, {{0, 0, 0}, {100, 0, 0}, {100, 100, 100}});
  // A vertical line at (50, 50) over the plane z = y meets it at z = 50. Both points lie above the
  // plane, so the line has to be extended beyond them.
  const double p[3] = {50, 50, 500}, q[3] = {50, 50, 400};
  double s[3];
  ASSERT_EQ(bGeradeDachFlaecheSchnitt(p, q, i, d.d, s), 1);
  EXPECT_NEAR(s[2], 50, 1e-9);
  // The direction from p is (10, 10, 10), which has no part along the normal (0, -1, 1).
  const double r[3] = {60, 60, 510};  // parallel to the plane
  EXPECT_EQ(bGeradeDachFlaecheSchnitt(p, r, i, d.d, s), 0);
}

TEST(DachGeo, EdgeLengthAndOverlap) {
  Dach d;
  // This face owns edges 0 to 2 with lengths 300, 400 and 500, the last one closing the triangle.
  // The next face owns edges 3 to 5.
  FlaecheAnhaengen(d.d, {{0, 0, 0}, {300, 0, 0}, {300, 400, 0}});
  FlaecheAnhaengen(d.d, {{100, 0, 0}, {200, 0, 0}, {200, -50, 0}});
  int32_t err = 1;
  EXPECT_DOUBLE_EQ(dKantenLaenge(1, d.d, &err), 400);
  EXPECT_DOUBLE_EQ(dKantenLaenge(2, d.d, &err), 500);
  EXPECT_EQ(dKantenLaenge(40, d.d, &err), 0.0);
  EXPECT_EQ(err, 1);
  // Both edges lie on y = 0, and 100 to 200 falls within 0 to 300. Edge 1 stands at right angles
  // to them, and index 99 is answered with 0.
  EXPECT_EQ(bKantenUeberlappen(0, 3, d.d, 0.1), 1);
  EXPECT_EQ(bKantenUeberlappen(1, 3, d.d, 0.1), 0);
  EXPECT_EQ(bKantenUeberlappen(0, 99, d.d, 0.1), 0);
}

// Builds a square of side a from its lower left corner, counterclockwise. The caller owns the
// points and must release them with PolyListeFreigeben.
tPolyListe quadrat(double x0, double y0, double a) {
  tPolyListe l{};
  bPolyListeAnlegen(4, &l);
  const double xs[4] = {x0, x0 + a, x0 + a, x0}, ys[4] = {y0, y0, y0 + a, y0 + a};
  for (int k = 0; k < 4; ++k) {
    l.pPunkte[k].dX = xs[k];
    l.pPunkte[k].dY = ys[k];
  }
  return l;
}

TEST(DachGeo, PolygonsCrossing) {
  struct Fall {
    const char* was;
    double x0, y0, a;
    int32_t ergebnis;
  };
  const Fall faelle[] = {
      {"inside", 25, 25, 50, 0},
      {"half out", 50, 25, 100, 1},
      {"touching along an edge", 100, 0, 100, 0},
      {"around A (only corners of B inside A count)", -10, -10, 200, 0},
      {"apart", 300, 300, 10, 0},
  };
  tPolyListe a = quadrat(0, 0, 100);
  for (const Fall& f : faelle) {
    tPolyListe b = quadrat(f.x0, f.y0, f.a);
    EXPECT_EQ(bPolygoneSchneiden(&a, &b, 1e-6), f.ergebnis) << f.was;
    PolyListeFreigeben(&b);
  }
  EXPECT_EQ(bPolygoneSchneiden(&a, nullptr, 1e-6), 0);
  PolyListeFreigeben(&a);
}

// A 1000 x 600 rectangle's working contour (eaves corners 50 out) and a
// covering whose first face's eaves lies over side 0 at height 300.
void rechteckDach(Dach& d) {
  HilfskonturAnhaengen(d.d, 0, 0, -50, -50, 45, 300);
  HilfskonturAnhaengen(d.d, 1000, 0, 1050, -50, 90, 300);
  HilfskonturAnhaengen(d.d, 1000, 600, 1050, 650, 45, 300);
  HilfskonturAnhaengen(d.d, 0, 600, -50, 650, 90, 300);
  // Edge 0 lies exactly on the line between the eaves corners of sides 0 and 1; edges 1 and 3 lie
  // over sides 1 and 3. The face rises 350 over 350, that is 45 degrees.
  FlaecheAnhaengen(d.d, {{-50, -50, 300}, {1050, -50, 300}, {1050, 300, 650}, {-50, 300, 650}},
                   EINDECKUNG, {TRAUFE, ORTGANG, FIRST, ORTGANG});
}

TEST(DachGeo, ContourSidesUnderEavesAndVerges) {
  Dach d;
  rechteckDach(d);
  int32_t err = 1;
  EXPECT_EQ(lKonturseiteUnterTraufe(0, d.d, &err), 0);
  EXPECT_EQ(lKonturseiteUnterTraufe(1, d.d, &err), -1) << "a verge is no eaves";
  // The verge rises from 300 to 650, found from its plan alone.
  EXPECT_EQ(lKonturseiteUnterOrtgang(1, d.d, &err), 1);
  EXPECT_EQ(lKonturseiteUnterOrtgang(3, d.d, &err), 3);
  EXPECT_EQ(lKonturseiteUnterOrtgang(0, d.d, &err), -1);
  // Preset to a value no call returns, so that both the found edge and the -1 are seen to be
  // written.
  int32_t kante = 9;
  EXPECT_EQ(lTraufeUeberKonturseite(0, 0, d.d, &kante, &err), 0);
  EXPECT_EQ(kante, 0);
  EXPECT_EQ(lTraufeUeberKonturseite(0, 2, d.d, &kante, &err), -1);
  EXPECT_EQ(kante, -1);
  // At another eaves height only mode 1 (edge heights) still finds it.
  d->Hilfskontur[0].Knicke[0].Hoehe = 200;
  EXPECT_EQ(lTraufeUeberKonturseite(0, 0, d.d, &kante, &err), -1);
  EXPECT_EQ(lTraufeUeberKonturseite(1, 0, d.d, &kante, &err), 0);
  // A dropped side is passed over.
  d->Hilfskontur[0].Index = -1;
  EXPECT_EQ(lKonturseiteUnterTraufe(0, d.d, &err), -1);
}

// An eaves edge turned off its side's line by joined corners (its start
// moved across by dy) still finds its side, and the side its edge, up to
// 1.0; farther off neither.
TEST(DachGeo, EavesTurnedOffTheirSidesLine) {
  struct Fall {
    double dy;
    int32_t seite;
  };
  // Only the start corner moves, so the eaves runs askew, while the verge ending there stays on
  // its own line. The cases lie on both sides of the limit and include a negative offset.
  for (const Fall& c : {Fall{0.05, 0}, Fall{0.4, 0}, Fall{-0.9, 0}, Fall{1.5, -1}}) {
    Dach d;
    HilfskonturAnhaengen(d.d, 0, 0, -50, -50, 45, 300);
    HilfskonturAnhaengen(d.d, 1000, 0, 1050, -50, 90, 300);
    HilfskonturAnhaengen(d.d, 1000, 600, 1050, 650, 45, 300);
    HilfskonturAnhaengen(d.d, 0, 600, -50, 650, 90, 300);
    FlaecheAnhaengen(d.d, {{-50, -50 + c.dy, 300}, {1050, -50, 300}, {1050, 300, 650}, {-50, 300, 650}},
                     EINDECKUNG, {TRAUFE, ORTGANG, FIRST, ORTGANG});
    int32_t err = 0, kante = 9;
    EXPECT_EQ(lKonturseiteUnterTraufe(0, d.d, &err), c.seite) << c.dy;
    EXPECT_EQ(lTraufeUeberKonturseite(1, 0, d.d, &kante, &err), c.seite) << c.dy;
    EXPECT_EQ(kante, c.seite) << c.dy;
    // Finding no side is an ordinary answer, not an error: the case 1.5 gives -1 and err stays 0.
    EXPECT_EQ(err, 0) << c.dy;
  }
}

}  // namespace
