// Geometry runs of the three construction kinds and the outline services.
#include <cmath>

#include "fitout_fixture.h"
#include "window_intern.h"

using namespace fitout;

namespace {

// Runs the geometry calculation on construction records and checks the outlines, bars and derived
// sizes it writes back. A test changes fields of a fresh record, calls Run and reads the results
// from the same record, which is deleted with its wrapper. Box reduces a point list to its extents
// and Flagged counts its marked points, so most outline checks need no point order. The last test
// calls the bar and offset helpers directly on a hand-made outline.
struct Record {
  FENSTER_KONSTRUKTION* r;
  explicit Record(int32_t type) : r(KonstruktionAnlegen(type)) {}
  ~Record() { KonstruktionLoeschen(r); }
  // The error starts at 0 on each call, so a record can be changed and run again without carrying
  // over an earlier failure.
  int32_t Run() {
    int32_t error = 0;
    FensterGeometrieBerechnen(r, &error);
    return error;
  }
};

struct Box {
  // The limits start inverted so that the first point sets all four; an empty list leaves x0
  // greater than x1.
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  explicit Box(const FENSTER_PUNKTLISTE& l) {
    for (int32_t i = 0; i < l.lAnzahl; ++i) {
      x0 = std::fmin(x0, l.pPunkte[i].x);
      x1 = std::fmax(x1, l.pPunkte[i].x);
      y0 = std::fmin(y0, l.pPunkte[i].y);
      y1 = std::fmax(y1, l.pPunkte[i].y);
    }
  }
};

// Adds the flag values, which equals the number of marked points as long as a flag is 0 or 1.
int32_t Flagged(const FENSTER_PUNKTLISTE& l) {
  int32_t n = 0;
  for (int32_t i = 0; i < l.lAnzahl; ++i) n += l.pPunkte[i].flag;
  return n;
}

}  // namespace

TEST_F(FitoutTest, StandardOutlinesWithArch) {
  Record s(0);
  ASSERT_EQ(s.Run(), 0);
  const FENSTER_KONSTRUKTION* r = s.r;
  // 2 side points, 11 arch points, 2 bottom corners.
  EXPECT_EQ(r->FK_UmrissAussen.lAnzahl, 15);
  EXPECT_EQ(Flagged(r->FK_UmrissAussen), 11);
  Box b(r->FK_UmrissAussen);
  // The outline extends from x = 0 towards negative x, so the width of 101 appears as x0 = -101.
  EXPECT_NEAR(b.x1, 0, 1e-9);
  EXPECT_NEAR(b.x0, -101, 1e-9);
  EXPECT_NEAR(b.y1, 156, 1e-9);
  EXPECT_EQ(r->FK_lMitFensterbank, 1);
  EXPECT_EQ(r->FV_ST_dHoehe, 126);  // above the minimum height of 21
  EXPECT_EQ(r->FK_dBezugX, 101);
  EXPECT_EQ(r->FK_dBezugY, 12);
  EXPECT_DOUBLE_EQ(r->FK_FBA_dLaenge, 101);
  EXPECT_DOUBLE_EQ(r->FK_FBI_dBreite, 19);
  // The frame stands on the inner sill; the sash lies 6 and 11 inside it.
  EXPECT_DOUBLE_EQ(r->FK_UmrissRahmen.pPunkte[0].y, 3);
  // Compares right edges only: the sash's outer outline lies 6 inside the frame and its inner
  // outline 11.
  Box f(r->FK_UmrissRahmen), o(r->FK_pElemente[0].UmrissAussen), g(r->FK_pElemente[0].UmrissInnen);
  EXPECT_NEAR(f.x1 - o.x1, 6, 1e-9);
  EXPECT_NEAR(f.x1 - g.x1, 11, 1e-9);
}

TEST_F(FitoutTest, StandardEdgeCases) {
  struct Case {
    const char* name;
    double rise, bottom, segments, height;
    int32_t rebate, mitres;
  } cases[] = {{"rise cut to half the width", 80, 0, 12, 126, 0, 0},
               {"three segments: no smooth points", 30, 0, 3, 126, 0, 0},
               {"bottom arch", 0, 20, 12, 126, 0, 0},
               {"rebate outside", 0, 0, 12, 126, 2, 0},
               {"mitres", 0, 0, 12, 126, 0, 1},
               {"minimum height", 30, 0, 12, 5, 0, 0}};
  // The loop must take the rows by reference, because &c - cases yields the row number that
  // selects the special setup and the checks. Inserting a row in the middle shifts the numbers
  // used below.
  for (const Case& c : cases) {
    Record s(0);
    s.r->FV_ST_dStichOben = c.rise;
    s.r->FV_ST_dStichUnten = c.bottom;
    s.r->FV_ST_dAnzahlSegmente = c.segments;
    s.r->FV_ST_dHoehe = c.height;
    s.r->FK_eWandAnschlag = c.rebate;
    if (&c - cases == 5) s.r->FK_FBI_dDicke = 0;  // no sill term
    if (c.mitres) {
      s.r->FK_lMitGehrungLinks = s.r->FK_lMitGehrungRechts = 1;
      s.r->FK_dGWinkelLinks = s.r->FK_dGWinkelRechts = M_PI / 4;
    }
    ASSERT_EQ(s.Run(), 0) << c.name;
    const FENSTER_KONSTRUKTION* r = s.r;
    Box a(r->FK_UmrissAussen), i(r->FK_UmrissInnen);
    switch (&c - cases) {
      // A rise of 80 is more than half the width of 101, so the run writes 50.5 back into the
      // input field.
      case 0: EXPECT_EQ(r->FV_ST_dStichOben, 50.5) << c.name; break;
      case 1: EXPECT_EQ(Flagged(r->FK_UmrissAussen), 0) << c.name; break;
      // A bottom arch of 20 adds to the height of 126, giving a top at 146 with the lowest point
      // at 0. The curved bottom also leaves the window without a sill.
      case 2:
        EXPECT_NEAR(a.y0, 0, 1e-9) << c.name;
        EXPECT_NEAR(a.y1, 146, 1e-9) << c.name;
        EXPECT_EQ(r->FK_lMitFensterbank, 0) << c.name;
        EXPECT_EQ(r->FK_FBA_dLaenge, 0) << c.name;
        break;
      // The rebate makes the outer outline 6.25 larger than the inner one at each side and at the
      // top: 2 * 6.25 = 12.5 in width.
      case 3:
        EXPECT_NEAR((a.x1 - a.x0) - (i.x1 - i.x0), 12.5, 1e-9) << c.name;
        EXPECT_NEAR(a.y1 - i.y1, 6.25, 1e-9) << c.name;
        break;
      // At 45 degrees each reveal moves sideways by the full wall thickness, so the inner outline
      // is wider by twice that thickness.
      case 4: EXPECT_NEAR((i.x1 - i.x0) - (a.x1 - a.x0), 2 * r->FK_dWandDicke, 1e-9) << c.name; break;
      case 5: EXPECT_EQ(r->FV_ST_dHoehe, 21) << c.name; break;
    }
  }
}

TEST_F(FitoutTest, GeneralWindowArchHeightsMullionsAndTransoms) {
  struct Heights {
    // A difference of 0.8 is levelled to the left height, while a difference of 2 is kept as a
    // slope.
    double left, right, wantLeft, wantRight;
  } heights[] = {{126, 126.8, 126, 126}, {126, 128, 126, 128}};
  for (const Heights& h : heights) {
    Record g(1);
    g.r->FV_AL_dStichOben = 20;
    g.r->FV_AL_dHoeheLinks = h.left;
    g.r->FV_AL_dHoeheRechts = h.right;
    ASSERT_EQ(g.Run(), 0);
    EXPECT_EQ(g.r->FV_AL_dHoeheLinks, h.wantLeft);
    EXPECT_EQ(g.r->FV_AL_dHoeheRechts, h.wantRight);
    EXPECT_GT(Flagged(g.r->FK_UmrissAussen), 0);
  }
  Record g(1);
  // A negative count asks for even spacing: the inner width of 87 less two mullions of 3 leaves
  // 81, or 27 for each of the three openings. Compare the stored count of 2 at the end of this
  // test.
  g.r->FV_AL_dAnzahlPfosten = -2;
  g.r->FV_AL_dAnzahlRiegel = 1;
  g.r->FV_AL_dAbstandRiegel1 = 40;
  // Set to a nonzero value so that the zeros checked below prove that the run clears both
  // overhangs.
  g.r->FK_FBI_dUebSeitlich = g.r->FK_FBA_dUebSeitlich = 3;
  ASSERT_EQ(g.Run(), 0);
  const FENSTER_KONSTRUKTION* r = g.r;
  ASSERT_EQ(r->FK_lAnzahlPfosten, 2);
  EXPECT_NEAR(r->FV_AL_dAbstandPfosten1, 27, 1e-9);
  EXPECT_NEAR(r->FV_AL_dAbstandPfosten2, 27, 1e-9);
  // From the left inner frame edge (x = -7) towards negative x, vertical,
  // running into the frame up to 2 from its outer edge.
  EXPECT_NEAR(r->FK_pPfosten[0].dX, -7 - 27 - 1.5, 1e-9);
  EXPECT_NEAR(r->FK_pPfosten[1].dX, -7 - 27 - 3 - 27 - 1.5, 1e-9);
  EXPECT_NEAR(r->FK_pPfosten[0].dRichtung, 90, 1e-9);
  EXPECT_NEAR(r->FK_pPfosten[0].dY, 3 + 2, 1e-9);
  ASSERT_EQ(r->FK_lAnzahlRiegel, 1);
  EXPECT_NEAR(r->FK_pRiegel[0].dY, 3 + 7 + 40 + 2, 1e-9);
  EXPECT_EQ(r->FK_PfostenProfil.lArt, 2);
  EXPECT_EQ(r->FK_FBI_dUebSeitlich, 0);
  EXPECT_EQ(r->FK_FBA_dUebSeitlich, 0);
  EXPECT_EQ(r->FK_dRahmenLage, 2.5);
  // No mullions: both distances become the full inner width.
  Record n(1);
  ASSERT_EQ(n.Run(), 0);
  EXPECT_NEAR(n.r->FV_AL_dAbstandPfosten1, 87, 1e-9);
  EXPECT_EQ(n.r->FK_lAnzahlPfosten, 0);
  // A stored count keeps the stored distances.
  Record k(1);
  k.r->FV_AL_dAnzahlPfosten = 2;
  ASSERT_EQ(k.Run(), 0);
  EXPECT_EQ(k.r->FV_AL_dAbstandPfosten1, 20);
  EXPECT_EQ(k.r->FV_AL_dAbstandPfosten2, 50);
}

TEST_F(FitoutTest, GeneralWindowWithSlopedTop) {
  Record g(1);
  g.r->FV_AL_dHoeheLinks = 100;
  g.r->FV_AL_dHoeheRechts = 150;
  // A rise of 80 is again limited to 50.5, here with sides of unequal height.
  g.r->FV_AL_dStichOben = 80;
  ASSERT_EQ(g.Run(), 0);
  EXPECT_EQ(g.r->FV_AL_dStichOben, 50.5);
  Box b(g.r->FK_UmrissAussen);
  EXPECT_GT(b.y1, 150);
  // Point 1 is the top of the left side and keeps the left height, although the arch rises above
  // 150.
  EXPECT_EQ(g.r->FK_UmrissAussen.pPunkte[1].y, 100);
}

TEST_F(FitoutTest, TerraHelpersAndGeometry) {
  const int n = ArcSegmentCount(100, 75, 0.25);
  EXPECT_GE(n, 4);
  EXPECT_LE(n, 100);
  EXPECT_EQ(ArcSegmentCount(100, 0.0005, 0.25), -1);
  // Three bars of 4 in a width of 100 leave 88 for four gaps of 22, so the pitch from bar to bar
  // is 22 + 4 = 26. A negative count gives 0.
  EXPECT_DOUBLE_EQ(BarPitch(100, 4, 3), 26);
  EXPECT_EQ(BarPitch(100, 4, -1), 0);

  Record t(2);
  ASSERT_EQ(t.Run(), 0);
  const FENSTER_KONSTRUKTION* r = t.r;
  EXPECT_EQ(r->FV_TE_dStichOberlicht, 50);
  EXPECT_GE(r->FV_TE_lAnzahlSegmente, 11);
  EXPECT_EQ(r->FK_lAnzahlPfosten, 1);  // the parapet's transom
  EXPECT_EQ(r->FK_lAnzahlRiegel, 1);   // below the arched top light
  EXPECT_EQ(r->FK_pElemente[1].lAnzahlSprossenV, 3);
  EXPECT_EQ(r->FK_pElemente[3].lAnzahlSprossenV, 3);
  // A bar that finds no room in its outline would have length 0, so the count alone would not show
  // that the bars were placed.
  for (int i = 0; i < 3; ++i) EXPECT_GT(r->FK_pElemente[1].pSprossenV[i].dLaenge, 0);
  EXPECT_GT(r->FK_pElemente[0].UmrissInnen.lAnzahl, 4);
  EXPECT_EQ(r->FK_dBezugX, 100);

  Record f(2);
  // A filled parapet changes the kind of element 3 and drops the three vertical bars it has in the
  // default record above.
  f.r->FV_TE_lBruestungsElementAusgefuellt = 1;
  f.r->FV_TE_dHoeheOberlicht = 30;
  f.r->FV_TE_lOberlichtAnzSprVerti = 2;
  f.r->FV_TE_lOberlichtAnzSprHori = 1;
  ASSERT_EQ(f.Run(), 0);
  EXPECT_EQ(f.r->FK_pElemente[3].lArt, 9);
  EXPECT_EQ(f.r->FK_pElemente[3].lAnzahlSprossenV, 0);
  EXPECT_EQ(f.r->FK_lAnzahlRiegel, 1);
  EXPECT_EQ(f.r->FK_pElemente[2].lAnzahlSprossenV, 2);
  EXPECT_GT(f.r->FK_pElemente[2].lAnzahlSprossenH, 0);

  Record wrong(2);
  wrong.r->FK_Art = 3;
  int32_t error = 0;
  // Called directly because the point is the function's own check of the kind, which also shows a
  // message.
  TerraGeometry(wrong.r, &error);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(Shown("Chyba"));
}

TEST_F(FitoutTest, DispatchRefusesAnUnknownKind) {
  Record s(0);
  // This first run fills the outline, so the empty one checked at the end shows that a refused run
  // discards old results.
  ASSERT_EQ(s.Run(), 0);
  s.r->FK_Art = 4;
  EXPECT_EQ(s.Run(), 1);
  EXPECT_EQ(s.r->FK_UmrissAussen.lAnzahl, 0);
}

TEST_F(FitoutTest, BarsAcrossAnOutline) {
  // A rectangle 20 wide and 10 high, listed counter-clockwise from the origin with x running
  // negative as in the window outlines.
  FENSTER_PUNKT p[4] = {{0, 0, 0, 0}, {0, 10, 0, 0}, {-20, 10, 0, 0}, {-20, 0, 0, 0}};
  FENSTER_PUNKTLISTE u{4, p};
  FENSTER_PROFIL prof{};
  FENSTER_LEISTE bar{};
  const double start[2] = {-5, 0};
  LeisteInUmrissLegen(0, start, 90, &u, &prof, &bar);
  EXPECT_NEAR(bar.dLaenge, 10, 1e-9);
  EXPECT_NEAR(bar.dY, 0, 1e-9);
  // Two points enclose no area. The same bar is reused, so its length of 10 must be overwritten
  // with 0.
  FENSTER_PUNKTLISTE two{2, p};
  LeisteInUmrissLegen(0, start, 90, &two, &prof, &bar);
  EXPECT_EQ(bar.dLaenge, 0);
  // The distance of 0.9 from a to b is too short for a bar, while the 3 from a to c is enough.
  const double a[2] = {0, 0}, b[2] = {0.9, 0}, c[2] = {3, 0};
  EXPECT_EQ(BarBetweenPoints(a, b, 0, 0, &bar), 0);
  EXPECT_EQ(bar.dLaenge, 0);
  EXPECT_EQ(BarBetweenPoints(a, c, 0, 0, &bar), 1);
  // An outline offset outwards and back.
  FENSTER_PUNKTLISTE out{}, back{};
  int32_t e1 = 0, e2 = 0;
  // A positive distance moves the edges outwards: the right edge goes from 0 to 2 and the bottom
  // from 0 to -2. Offsetting the result by -2 brings the left edge from -22 back to -20.
  PunktlisteVersetzen(&u, &out, 2, &e1);
  PunktlisteVersetzen(&out, &back, -2, &e2);
  ASSERT_EQ(e1 + e2, 0);
  Box bo(out), bb(back);
  EXPECT_NEAR(bo.x1, 2, 1e-9);
  EXPECT_NEAR(bo.y0, -2, 1e-9);
  EXPECT_NEAR(bb.x0, -20, 1e-9);
  // Only the offset lists are freed; the points of u live in the local array p.
  PunktlisteFreigeben(&out);
  PunktlisteFreigeben(&back);
  // Inwards beyond the middle fails.
  PunktlisteVersetzen(&u, &out, -6, &e1);
  EXPECT_EQ(e1, 1);
}
