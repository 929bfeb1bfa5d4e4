// The contour command: what creation does to the points (heights, 3D input,
// the view), and sessions through the input gate from the 3D entity menu:
// an open contour with a refused repeat, a mode-2 contour with its start
// and end directions, take-back and discard, and the 36th point. Then what
// the 3D stretch does to contours, polygon windows and walls.
#include <gtest/gtest.h>

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/contour.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/edit3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "kernel/expansion/text/stroketext.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "kernel/database/attributes.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int16_t kF1 = 315, kSF1 = 340, kSF10 = 349;

TEntRec ThreePoints() {
  TEntRec e{};
  EntInit(e, VXEntCnt);
  e.cnt.cnpnt = 3;
  e.cnt.cknot[0] = {0, 0, 7};
  e.cnt.cknot[1] = {10, 0, 8};
  e.cnt.cknot[2] = {10, 10, 9};
  e.cnt.ctang1 = {-5, 0, 1};
  e.cnt.ctang2 = {10, 15, 2};
  return e;
}

TEST(ContourFinish, HeightsAndThe3DInputDecideEachPointsZ) {
  struct Case {
    const char* what;
    uint8_t heightsOn;
    bool input3d;
    float z0, tz;
  } cases[] = {
      {"plane points keep the height they were given", 0, false, 7, 1},
      {"heights on: the current height for points and directions", 1, false, 50, 50},
      {"3D input keeps its own z even with heights on", 1, true, 7, 1},
  };
  for (const Case& c : cases) {
    TEntRec e = ThreePoints();
    TContourSettings k;
    k.mode = 2;
    k.segments = 12;
    k.factor = 0.5f;
    k.heightsOn = c.heightsOn;
    ContourFinish(e, k, c.input3d, 50, nullptr);
    EXPECT_EQ(e.cnt.cmode, 2) << c.what;
    EXPECT_EQ(e.cnt.cdivs, 12) << c.what;
    EXPECT_FLOAT_EQ(e.cnt.cstiff, 0.5f) << c.what;
    EXPECT_FLOAT_EQ(e.cnt.cknot[0].z, c.z0) << c.what;
    EXPECT_FLOAT_EQ(e.cnt.ctang1.z, c.tz) << c.what;
  }
}

TEST(ContourFinish, ViewPointsGoBackThroughTheInverseWithTheirDirections) {
  TMat4 inverse;
  MatrixSetTrans(inverse, 100, 0, 0);
  for (int16_t mode : {0, 2}) {
    TEntRec e = ThreePoints();
    TContourSettings k;
    k.mode = mode;
    ContourFinish(e, k, false, 0, &inverse);
    EXPECT_FLOAT_EQ(e.cnt.cknot[2].x, 110) << mode;
    // The direction points move only when the mode uses them.
    EXPECT_FLOAT_EQ(e.cnt.ctang1.x, mode == 2 ? 95 : -5) << mode;
  }
}

class ContourSessionTest : public Draw3DSessionTest {
 protected:
  std::vector<TEntRec> Contours() { return OfKind(VXEntCnt); }
};

TEST_F(ContourSessionTest, OpenContourFromTheEntityMenuRefusesARepeatedPoint) {
  ScriptedSession s;
  s.Start(1008);
  ASSERT_TRUE(s.Run());
  s.Key(kSF1 + 3).Run();  // Shift+F4: the contours
  EXPECT_NE(s.Prompt().find("1. bod obrysu"), std::string::npos) << s.Prompt();
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(3480, 8)) << "fewer than four points: exit";
  s.Click(0, 0).Click(100, 0).Run();
  s.Click(100, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5583));
  s.Click(100, 100).Click(0, 100).Run();
  EXPECT_NE(s.Prompt().find("5. bod obrysu"), std::string::npos) << s.Prompt();
  EXPECT_EQ(s.KeyLabel(20), ScriptedSession::Msg(4724, 8)) << "four points: create";
  s.Key(kSF10).Run();
  std::vector<TEntRec> c = Contours();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].cnt.cnpnt, 4);
  EXPECT_EQ(c[0].cnt.cmode, 0);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[3].y, 100);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[3].z, 20) << "the base height";
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_NE(s.Prompt().find("1. bod obrysu"), std::string::npos) << "the next contour";
  s.Key(kSF10).Run();  // no points: the command ends, back in the menu
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(ContourSessionTest, ModeTwoAsksForBothDirectionsAndTakesBackPoints) {
  ScriptedSession s;
  s.Start(1041);
  ASSERT_TRUE(s.Run());
  // Shift+F4: the top height; F3: mode 2, the start direction first.
  s.Key(kSF1 + 3).Key(kF1 + 2).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5550));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5551));
  s.Click(-50, 0).Run();
  s.Click(0, 0).Click(50, 50).Click(999, 999).Run();
  s.Key(kSF1 + 6).Run();  // Shift+F7 takes the stray point back
  s.Click(100, 0).Click(150, 50).Run();
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5552));
  s.Click(200, 50).Run();
  std::vector<TEntRec> c = Contours();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].cnt.cmode, 2);
  EXPECT_EQ(c[0].cnt.cnpnt, 4);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[2].x, 100);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[2].z, 300);
  EXPECT_FLOAT_EQ(c[0].cnt.ctang1.x, -50);
  EXPECT_FLOAT_EQ(c[0].cnt.ctang2.x, 200);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5551)) << "mode 2 starts again with the direction";
  // F1 back to mode 0; Shift+F8 discards four points, F4 clamps the steps.
  s.Key(kF1).Click(0, 0).Click(1, 0).Click(2, 0).Click(3, 0).Key(kSF1 + 7).Run();
  EXPECT_NE(s.Prompt().find("1. bod obrysu"), std::string::npos) << s.Prompt();
  s.Key(kF1 + 3).Line("50").Run();
  EXPECT_EQ(ContourSettings().segments, 36);
  EXPECT_EQ(Contours().size(), 1u);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(ContourSessionTest, TheThirtySixthPointEndsTheInput) {
  ScriptedSession s;
  s.Start(1041);
  ASSERT_TRUE(s.Run());
  for (int i = 0; i < 36; ++i) s.Click(float(10 * i), float(i % 2 ? 10 : 0));
  s.Run();
  EXPECT_NE(std::find(s.InfoLog().begin(), s.InfoLog().end(), ScriptedSession::Msg(5582)), s.InfoLog().end());
  const std::vector<TEntRec> c = Contours();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].cnt.cnpnt, 36);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(ContourSessionTest, ThreeDInputHidesTheHeightKeys) {
  ScriptedSession s;
  s.Start(1041);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.KeyLabel(7), "");
  s.Key(kF1 + 5).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5424));
  EXPECT_EQ(s.KeyLabel(7), "");
  EXPECT_EQ(s.KeyLabel(10), "");
  s.Key(kF1 + 6).Run();  // F7 does nothing with 3D input
  EXPECT_EQ(ContourSettings().heightsOn, 0);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(ContourSessionTest, AStretchMovesTheDirectionPointsInsideItsWindow) {
  for (int16_t mode : {0, 2}) {
    TEntRec e = ThreePoints();
    e.cnt.cmode = mode;
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  TMat4 unit;
  MatrixUnit(unit);
  // The window holds the start direction (-5, 0) and the first knot.
  const TStretch3DResult r = Stretch3DWindow({-8, -2, 0}, {2, 2, 0}, {0, 3, 0}, 0, unit, 3276);
  EXPECT_EQ(r.count, 2);
  for (const TEntRec& c : Contours()) {
    EXPECT_FLOAT_EQ(c.cnt.cknot[0].y, 3) << c.cnt.cmode;
    EXPECT_FLOAT_EQ(c.cnt.ctang1.y, c.cnt.cmode == 2 ? 3 : 0) << "only mode 2 uses its directions";
    EXPECT_FLOAT_EQ(c.cnt.ctang2.y, 15) << "outside the window";
  }
}

TEST_F(ContourSessionTest, APolygonWindowMovesOnlyThePointsInsideIt) {
  TEntRec e = ThreePoints();
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  TMat4 unit;
  MatrixUnit(unit);
  // A triangle round the knot (10, 0) that leaves (0, 0) and (10, 10) out;
  // given clockwise and from its top, it is normalised first.
  const TVec3 triangle[3] = {{10, 4, 0}, {14, -3, 0}, {6, -3, 0}};
  const TStretch3DResult r = Stretch3DPolygon(triangle, 3, {0, 0, 5}, 0, unit, 3276);
  EXPECT_EQ(r.count, 1);
  const std::vector<TEntRec> c = Contours();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[1].z, 13);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[0].z, 7);
  EXPECT_FLOAT_EQ(c[0].cnt.cknot[2].z, 9);
}

using Stretch3DWallTest = Draw3DSessionTest;

TEST_F(Stretch3DWallTest, AWallEndInsideTakesNewHeightsAndItsOpeningFollows) {
  TEntRec w = WallWithOpening(0, 0, 1000, 0, 100, 800, 950);
  const TWaCo before = w.wall.Bound;
  TMat4 unit;
  MatrixUnit(unit);
  // The window round the front end holds the opening's front too.
  const TStretch3DResult r = Stretch3DWindow({900, -200, 0}, {1100, 200, 0}, {50, 0, 20}, 0, unit, 3276);
  EXPECT_EQ(r.count, 1);
  ASSERT_TRUE(EntGet(w, w.own));
  EXPECT_FLOAT_EQ(w.wall.Bound.Base, before.Base + 20);
  EXPECT_FLOAT_EQ(w.wall.Bound.Hite, before.Hite + 20);
  EXPECT_FLOAT_EQ(w.wall.Bound.Front, before.Front) << "the wall keeps its length";
  EXPECT_FLOAT_EQ(w.wall.Bound.Back, before.Back);
  TEntRec o{};
  ASSERT_TRUE(EntGet(o, w.wall.firstChild));
  EXPECT_NEAR(o.wopen.Bound.Front, 1000, 1e-3) << "its end inside moved along";
  EXPECT_FLOAT_EQ(o.wopen.Bound.Back, 800);
  EXPECT_FLOAT_EQ(o.wopen.Bound.Hite, before.Hite + 20);
  // A window that holds no corner changes nothing.
  EXPECT_EQ(Stretch3DWindow({400, -200, 0}, {500, 200, 0}, {50, 0, 20}, 0, unit, 3276).count, 0);
}

// A 3D line from (0, 0) to (100, 0) with a label of ten-unit letters at
// (200, 50): a window holds the label, the line's end, or both.
TEST_F(Stretch3DWallTest, AVisibleLabelMovesWhenTheTextItShowsIsInside) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  struct Case {
    const char* what;
    TVec3 c1, c2;
    uint8_t visible;
    int count;
    bool labelMoves;
    float lineEndY;
    bool polygon = false;  // the window given as a polygon of its corners
  } cases[] = {
      {"the label's whole text inside moves it alone", {190, 40, 0}, {5000, 80, 0}, 1, 1, true, 0},
      {"a hidden label stays", {190, 40, 0}, {5000, 80, 0}, 0, 0, false, 0},
      {"half the text inside is not enough", {190, 40, 0}, {260, 80, 0}, 1, 0, false, 0},
      {"the line's end inside moves only the end", {90, -10, 0}, {110, 10, 0}, 1, 1, false, 20},
      {"both in one window: one entity", {90, -10, 0}, {5000, 80, 0}, 1, 1, true, 20},
      {"a polygon round the label", {190, 40, 0}, {5000, 80, 0}, 1, 1, true, 0, true},
      {"a polygon round half the label", {190, 40, 0}, {260, 80, 0}, 1, 0, false, 0, true},
  };
  // The program's vector fonts, so that the label's text has its size.
  FontStoreStart(plat::ProgramFolder() + "fonts/", (dir_ / "defs.tmp").string());
  TextExpandInstall();
  TMat4 unit;
  MatrixUnit(unit);
  for (const Case& c : cases) {
    TEntRec e{};
    EntInit(e, VXEntLn3);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {100, 0, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    TAtrRec a;
    AtrInit(a, 2);
    StrFromView(a.name, 12, "POPIS");
    StrFromView(a.s.str, 80, czech);
    a.visible = c.visible;
    a.positn = {200, 50, 0};
    a.txtsize = 10;
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
    TAtrRec before{};
    ASSERT_TRUE(AtrGetFrom(before, e.firstAtr, CurDwgFile()));
    const int steps = UndoStepCount();
    const TVec3 corners[4] = {c.c1, {c.c2.x, c.c1.y, 0}, c.c2, {c.c1.x, c.c2.y, 0}};
    const TStretch3DResult r = c.polygon ? Stretch3DPolygon(corners, 4, {0, 20, 0}, 0, unit, 3276)
                                         : Stretch3DWindow(c.c1, c.c2, {0, 20, 0}, 0, unit, 3276);
    EXPECT_EQ(r.count, c.count) << c.what;
    ASSERT_TRUE(EntGet(e, e.own));
    TAtrRec got{};
    ASSERT_TRUE(AtrGetFrom(got, e.firstAtr, CurDwgFile()));
    EXPECT_FLOAT_EQ(got.positn.y, before.positn.y + (c.labelMoves ? 20 : 0)) << c.what;
    EXPECT_FLOAT_EQ(got.positn.x, before.positn.x) << c.what;
    EXPECT_EQ(std::string(StrView(got.s.str)), czech) << c.what;
    EXPECT_FLOAT_EQ(e.lin.pt2.y, c.lineEndY) << c.what;
    EXPECT_FLOAT_EQ(e.lin.pt1.y, 0) << c.what;
    // Undone: the label and the line where they were.
    if (UndoStepCount() > steps) {
      ASSERT_TRUE(UndoStepGlobal());
    }
    ASSERT_TRUE(EntGet(e, e.own));
    ASSERT_TRUE(AtrGetFrom(got, e.firstAtr, CurDwgFile()));
    EXPECT_FLOAT_EQ(got.positn.y, before.positn.y) << c.what;
    EXPECT_FLOAT_EQ(e.lin.pt2.y, 0) << c.what;
    EntDelete(e);
  }
  FontTableFree();
}

}  // namespace
