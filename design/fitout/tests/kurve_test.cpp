// The walking-line curve: stations over a chain of segments, walking in
// raster steps, corners from plan segments, the profile line and the step
// bodies cut out between two edge curves.
#include <gtest/gtest.h>

#include <cmath>

#include "kurve.h"

using namespace fitout;

namespace {

constexpr double kPi = 3.141592653589793;

// A 10 long straight along +x, then a quarter arc of radius 10 turning left.
void GeradeUndViertelbogen(TreppenKurve* k) {
  ASSERT_EQ(k->SegmenteAnlegen(2), 1);
  ASSERT_EQ(k->GeradeSetzen(0, Strecke2D(0, 0, 10, 0)), 1);
  // A corner angle of 3 pi / 2 turns left (counterclockwise).
  ASSERT_EQ(k->BogenSetzenAus(1, Strecke2D(10, 0, 20, 0), 10, 1.5 * kPi), 1);
}

// A straight flight edge along y = c from x = 0 to 420 with 15 treads.
void Kante(TreppenKurve* k, double c) {
  ASSERT_EQ(k->SegmenteAnlegen(1), 1);
  ASSERT_EQ(k->GeradeSetzen(0, Strecke2D(0, c, 420, c)), 1);
  ASSERT_EQ(k->StufenAnlegen(15), 1);
  ASSERT_EQ(k->StufenGleichmaessig(28, 17.5), 1);
}

}  // namespace

TEST(WalkingLine, StationsOverStraightAndArc) {
  TreppenKurve k;
  GeradeUndViertelbogen(&k);
  EXPECT_NEAR(k.length, 10 + 5 * kPi, 1e-12);
  EXPECT_EQ(k.lSegmentBeiStation(10), 1);
  EXPECT_EQ(k.lSegmentBeiStation(10 + 5 * kPi), 1);  // the end belongs to the last segment
  EXPECT_EQ(k.lSegmentBeiStation(5), 0);
  EXPECT_EQ(k.lSegmentBeiStation(40), -1);
  double x = 0, y = 0;
  ASSERT_EQ(k.lPunktBeiStation(10 + 5 * kPi, &x, &y), 1);
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  double d = 0;
  ASSERT_EQ(k.lRichtungBeiStation(10 + 2.5 * kPi, &d), 1);
  EXPECT_NEAR(d, kPi / 4, 1e-9);
  // An arc's own stations count from its start; the curve's from its start.
  double s = 0;
  ASSERT_EQ(k.lStationVonPunkt(20, 10, &s), 1);
  EXPECT_NEAR(s, 10 + 5 * kPi, 1e-9);
  EXPECT_EQ(k.bIstGerade(0), 1);
  EXPECT_EQ(k.bIstBogen(1), 1);
  EXPECT_EQ(k.bIstBogen(2), 0);
  EXPECT_EQ(k.dSegmentLaenge(5), 0.0);
  // A straight and an arc count as a counter curve; so do opposite radii.
  EXPECT_EQ(k.bGegenbogen(0, 1), 1);
  // Beside a straight the side point lies to the right of the way.
  double base[2], out[2];
  int index = -1;
  ASSERT_EQ(k.lPunktSeitlich(5, 0, 3, base, out, &index), 0);
  EXPECT_NEAR(out[0], 5, 1e-9);
  EXPECT_NEAR(out[1], -3, 1e-9);

  TreppenKurve copy;
  ASSERT_EQ(copy.Kopieren(k), 1);
  EXPECT_NEAR(copy.length, k.length, 1e-12);
  ASSERT_EQ(copy.lPunktBeiStation(10 + 5 * kPi, &x, &y), 1);
  EXPECT_NEAR(x, 20, 1e-9);
}

TEST(WalkingLine, WalkingInRasterSteps) {
  TreppenKurve k;
  GeradeUndViertelbogen(&k);
  // Over the whole quarter arc: its start, six raster points, its end.
  int n = 0, calls = 0;
  double p[2];
  while (k.bPunktImAbschnitt(&n, 10, 10 + 5 * kPi, p)) {
    ++n;
    ++calls;
    ASSERT_LT(calls, 20);
  }
  EXPECT_EQ(calls, 8);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(k.cursor, 0);
  // The whole chain walked point by point: the straight's start, the arc's
  // seven raster points (its start among them) and the end.
  int punkte = 0;
  double x = 0, y = 0;
  while (k.bNaechsterRasterpunkt(&x, &y)) ++punkte;
  EXPECT_EQ(punkte, 9);
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  EXPECT_EQ(k.cursor, 0);
  // A section beyond the end gives nothing.
  n = 0;
  EXPECT_EQ(k.bPunktImAbschnitt(&n, 0, 100, p), 0);
}

TEST(WalkingLine, TreadsLaidEvenly) {
  TreppenKurve k;
  Kante(&k, 0);
  ASSERT_NE(k.pStufe(15), nullptr);
  EXPECT_DOUBLE_EQ(k.pStufe(15)->werte[1], 420);
  EXPECT_DOUBLE_EQ(k.dStufenHoehe(15), 280);
  EXPECT_EQ(k.pStufe(15)->flag, 1);
  EXPECT_EQ(k.dStufenGang(15), 0);
  EXPECT_EQ(k.dStufenGang(3), 28);
  EXPECT_EQ(k.dStufenHoehe(16), 0.0);
  EXPECT_EQ(k.lStufenAnzahl(), 15);
  EXPECT_EQ(k.lStufeBeiStation(84), 2);
  EXPECT_EQ(k.lStufeBeiStation(85), 3);
  EXPECT_EQ(k.lStufeBeiStation(500), -1);
  TreppenKurve leer;
  EXPECT_EQ(leer.StufenGleichmaessig(28, 17.5), 0);
  EXPECT_EQ(leer.StufenAnlegen(0), 0);
  EXPECT_EQ(leer.SegmenteAnlegen(0), 0);
}

TEST(WalkingLine, CornersFromPlanSegments) {
  TreppenKurve k;
  const Strecke2D east(0, 0, 10, 0), further(10, 0, 20, 0), south(10, 0, 10, -10),
      north(10, 0, 10, 10);
  EXPECT_NEAR(TreppenKurve::dKnickwinkel(east, further), kPi, 1e-12);
  EXPECT_NEAR(TreppenKurve::dKnickwinkel(east, south), kPi / 2, 1e-12);
  EXPECT_NEAR(TreppenKurve::dKnickwinkel(east, north), 1.5 * kPi, 1e-12);
  EXPECT_EQ(TreppenKurve::dKnickwinkel(east, Strecke2D(10, 0, 10, 0)), 500);
  EXPECT_EQ(k.dEckradius(kPi), 0);
  EXPECT_EQ(k.dEckradius(600), 0);
  k.eckradius = 5;
  EXPECT_EQ(k.dEckradius(kPi / 2), 5);
  k.versatz = 20;
  EXPECT_EQ(k.dEckradius(1.5 * kPi), 15);
  k.versatz = -20;
  EXPECT_EQ(k.dEckradius(kPi / 2), 15);
  EXPECT_EQ(TreppenKurve::dEckradiusFest(7, kPi), 0);
  EXPECT_EQ(TreppenKurve::dEckradiusFest(7, kPi / 2), 7);
  EXPECT_NEAR(TreppenKurve::dEckradiusBegrenzt(50, Strecke2D(0, 0, 60, 0),
                                               Strecke2D(60, 0, 60, 100)),
              29.4, 1e-12);

  // Cutting a right-angle corner of radius 4 takes 4 off the segment's end;
  // a segment shorter than the cut is moved as a whole and marked invalid.
  Strecke2D a = east;
  ASSERT_EQ(TreppenKurve::bEndeKuerzen(4, kPi / 2, &a), 1);
  EXPECT_NEAR(a.end[0], 6, 1e-12);
  Strecke2D b = Strecke2D(0, 0, 2, 0);
  ASSERT_EQ(TreppenKurve::bAnfangKuerzen(4, kPi / 2, &b), 1);
  EXPECT_EQ(b.valid, 0);
  EXPECT_NEAR(b.start[0], 4, 1e-12);
  EXPECT_NEAR(b.end[0], 6, 1e-12);
  EXPECT_EQ(TreppenKurve::bAnfangKuerzen(4, kPi / 2, &b), 0);  // already invalid
  Strecke2D c = east;
  EXPECT_EQ(TreppenKurve::bAnfangKuerzen(0, kPi / 2, &c), 0);

  // The rounding arc of a right turn: it starts at the cut end and meets
  // the second segment's cut start.
  k.versatz = 0;
  k.eckradius = 4;
  Strecke2D a2 = east, b2 = south;
  KurvenBogen arc;
  ASSERT_EQ(k.bEckBogen(&a2, &b2, &arc), 1);
  EXPECT_NEAR(arc.radius, 4, 1e-12);
  double ex = 0, ey = 0;
  arc.bPunktBeiStation(arc.length, &ex, &ey);
  EXPECT_NEAR(ex, 10, 1e-9);
  EXPECT_NEAR(ey, -4, 1e-9);

  // Two segments that stop short are joined at their crossing and cut back.
  Strecke2D p(0, 0, 8, 0), q(10, -2, 10, -10);
  ASSERT_EQ(k.bEckVerbinden(&p, &q), 1);
  EXPECT_NEAR(p.end[0], 6, 1e-9);
  EXPECT_NEAR(q.start[1], -4, 1e-9);
  EXPECT_NEAR(TreppenKurve::dTangentenRadius(p, q), 4, 1e-9);
  Strecke2D p0(0, 0, 8, 0), q0(10, 5, 20, 5);
  EXPECT_EQ(k.bEckVerbinden(&p0, &q0), 0);  // parallel

  const Strecke2D kreuz[] = {{0, 0, 10, 10}, {10, 10, 20, 10}, {20, 10, 0, 5}};
  EXPECT_EQ(TreppenKurve::bStreckenFehlerhaft(3, kreuz), 1);
  const Strecke2D gut[] = {{0, 0, 10, 0}, {10, 0, 10, 10}};
  EXPECT_EQ(TreppenKurve::bStreckenFehlerhaft(2, gut), 0);

  // The corner arc set into the chain joins the two legs.
  TreppenKurve w;
  w.eckradius = 4;
  ASSERT_EQ(w.SegmenteAnlegen(3), 1);
  Strecke2D l1 = east, l2 = south;
  ASSERT_EQ(w.bEckVerbinden(&l1, &l2), 1);
  ASSERT_EQ(w.GeradeSetzen(0, l1), 1);
  ASSERT_EQ(w.bEckBogenSetzen(1, l1, l2), 1);
  ASSERT_EQ(w.GeradeSetzen(2, l2), 1);
  EXPECT_NEAR(w.length, 6 + 2 * kPi + 6, 1e-9);
  double x = 0, y = 0;
  ASSERT_EQ(w.lPunktBeiStation(6 + 2 * kPi, &x, &y), 2);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, -4, 1e-9);
}

TEST(WalkingLine, HalfArcsAndTangents) {
  KurvenBogen c;
  const double p[2] = {0, 0}, q[2] = {-1, 0};
  c.bAusPunktenSetzen(p, q);  // starts at the origin along +x
  c.BogenSetzen(10, 1.5 * kPi);  // counterclockwise quarter, centre (0, 10)
  TreppenKurve k;
  ASSERT_EQ(k.SegmenteAnlegen(2), 1);
  ASSERT_EQ(k.BogenAnfangSetzen(1, c), 1);
  ASSERT_EQ(k.BogenIndexSetzen(1, 1, c), 1);
  EXPECT_NEAR(k.length, c.length, 1e-9);
  const KurvenSegment* s0 = k.pSegment(0);
  EXPECT_NEAR(s0->x, 10 * std::sin(kPi / 4), 1e-9);
  EXPECT_NEAR(s0->direction, kPi / 4, 1e-9);
  EXPECT_EQ(k.BogenAnfangSetzen(0, c), 0);
  EXPECT_EQ(k.BogenIndexSetzen(5, 1, c), 0);

  // Two arcs of radius 5 side by side: the touching line runs along their
  // tops (the outer tangent) when no inner tangent touches both arcs.
  KurvenBogen a, b;
  const double a0[2] = {0, 5}, a1[2] = {-1, 5}, b0[2] = {20, 5}, b1[2] = {21, 5};
  a.bAusPunktenSetzen(a0, a1);   // along +x from (0, 5)
  a.BogenSetzen(5, kPi / 2);     // a clockwise quarter down to (5, 0)
  b.bAusPunktenSetzen(b0, b1);   // along -x from (20, 5)
  b.BogenSetzen(5, 1.5 * kPi);   // counterclockwise down to (15, 0)
  Strecke2D t;
  ASSERT_EQ(TreppenKurve::bBogenTangente(a, b, &t), 1);
  EXPECT_NEAR(t.start[1], 5, 1e-9);
  EXPECT_NEAR(t.end[1], 5, 1e-9);
}

TEST(WalkingLine, ProfileAlongTheNosings) {
  TreppenKurve k;
  Kante(&k, 50);
  ASSERT_EQ(k.bProfilErzeugen(-90, 30), 1);
  // Every nosing continues the one before: the start, one point per tread
  // start, and the end carried on by 30.
  EXPECT_EQ(k.ProfilAnzahl(), 16);
  const double pitch = std::atan2(17.5, 28);
  const double lift = 90 / std::cos(pitch);
  EXPECT_NEAR(k.dProfilHoeheBeiStation(0), lift, 1e-6);
  EXPECT_NEAR(k.dProfilHoeheBeiStation(140), 87.5 + lift, 1e-6);
  EXPECT_EQ(k.dProfilHoeheBeiStation(-60), 0.0);  // before every point
  TreppenKurve e2;
  Kante(&e2, 0);
  ASSERT_EQ(e2.bProfilErzeugen(-90, 0), 1);
  EXPECT_NEAR(dProfilHoeheBeiPunkt(140, 50, k, e2), 87.5 + lift, 1e-6);
  EXPECT_NEAR(dProfilHoeheBeiPunkt(140, 0, k, e2), 87.5 + lift, 1e-6);
  EXPECT_EQ(dProfilHoeheBeiPunkt(140, 20, k, e2), 0.0);
  TreppenKurve leer;
  EXPECT_EQ(leer.bProfilErzeugen(0, 0), 0);
}

TEST(StepBodies, PlateBetweenTwoEdges) {
  TreppenKurve e1, e2;
  Kante(&e1, 0);
  Kante(&e2, 100);
  Stufenkoerper basis;
  EXPECT_EQ(basis.StufeErzeugen(3, e1, e2), 0);
  EXPECT_EQ(basis.lKonturEckenAnzahl(0), 0);

  ASSERT_EQ(basis.UmrissErzeugen(3, e1, e2), 1);
  ASSERT_EQ(basis.umrissCount, 4);
  const double want[4][2] = {{84, 0}, {112, 0}, {112, 100}, {84, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(basis.umrissX[i], want[i][0], 1e-9) << i;
    EXPECT_NEAR(basis.umrissY[i], want[i][1], 1e-9) << i;
  }
  EXPECT_EQ(basis.UmrissErzeugen(40, e1, e2), 0);

  PlattenStufe platte(0, 4);
  ASSERT_EQ(platte.StufeErzeugen(3, e1, e2), 1);
  EXPECT_EQ(platte.umrissCount, 0);
  ASSERT_EQ(platte.lKonturEckenAnzahl(0), 4);
  // The frame's x axis runs from (84, 0) towards (84, 100), at the height.
  const tGeoTrans& f = platte.pKontur(0)->frame;
  double o[3] = {0, 0, 0}, x1[3] = {1, 0, 0}, w[3];
  GeoPunktTransformieren(o, &f, w);
  EXPECT_NEAR(w[0], 84, 1e-9);
  EXPECT_NEAR(w[1], 0, 1e-9);
  EXPECT_NEAR(w[2], 70, 1e-9);
  GeoPunktTransformieren(x1, &f, w);
  EXPECT_NEAR(w[0], 84, 1e-9);
  EXPECT_NEAR(w[1], 1, 1e-9);
  const double* unten = platte.pKonturUnten(0, 1);
  ASSERT_NE(unten, nullptr);
  EXPECT_NEAR(unten[2], -4, 1e-9);
  EXPECT_EQ(platte.pKonturOben(0, 4), nullptr);
  EXPECT_EQ(platte.pKonturOben(1, 0), nullptr);
  // Two frame corners in one plan point leave the contour unplaced.
  EXPECT_EQ(platte.KonturPlatzieren(0, 1, 1, 0), 0);
  EXPECT_EQ(platte.KonturPlatzieren(3, 0, 1, 0), 0);
}

TEST(StepBodies, FrontEdgeOffset) {
  TreppenKurve e1, e2;
  Kante(&e1, 0);
  Kante(&e2, 100);
  // Later treads slide their front stations along both edges (the offset
  // goes to the right of the front edge's way from edge 1 to edge 2).
  Stufenkoerper spaeter(3, 0);
  ASSERT_EQ(spaeter.UmrissErzeugen(3, e1, e2), 1);
  ASSERT_EQ(spaeter.umrissCount, 4);
  EXPECT_NEAR(spaeter.umrissX[0], 87, 1e-9);
  EXPECT_NEAR(spaeter.umrissX[3], 87, 1e-9);
  EXPECT_NEAR(spaeter.umrissX[1], 112, 1e-9);
  // The first tread moves its front edge as a line after the outline.
  Stufenkoerper erste(3, 0);
  ASSERT_EQ(erste.UmrissErzeugen(0, e1, e2), 1);
  EXPECT_NEAR(erste.umrissX[0], 3, 1e-9);
  EXPECT_NEAR(erste.umrissX[3], 3, 1e-9);
  EXPECT_NEAR(erste.umrissX[1], 28, 1e-9);
}
