// The transforms through the input gate and their rules: rotate (typed
// angle, sign key, clockwise angles, copies into the named set), enlarge
// (factors and their inversion), mirror (texts, arcs), copies by vector and
// arrays (their counts), stretch (points in and out of the window, circles,
// arcs, walls and their openings, dimensions, F9 and the kept displacement);
// the frame of these commands that stores their settings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/select/selfilter.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "kernel/expansion/tests/dimrecord.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Ends a session that a test drives itself: such a test makes its checks while the command still
// runs, then sends this key and a last Run.
constexpr int16_t kSF10 = 349;

class TransformTest : public EditFixture {
 protected:
  // Every window in these tests is picked by two corner clicks, which is why the selection mode is
  // fixed here. The record is read, changed in one field and put back whole, so the other settings
  // stay as the base set-up left them.
  void SetUp() override {
    EditFixture::SetUp();
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    EditSettingsPut(es);
  }
  // Takes a plain function pointer, so only lambdas without captures fit. The change is made on a
  // copy and counts only once EditSettingsPut has stored it.
  void Settings(void (*f)(TEditSettings&)) {
    TEditSettings es = EditSettingsGet();
    f(es);
    EditSettingsPut(es);
  }
};

// The frame of the commands on the edit settings: what Enter and Step
// change is stored before the step shows, or after where the row says so;
// Leave reads and stores nothing.
struct TSettingsProbe {
  int16_t step;
};
// Filled from EditSettingsGet, not from the record handed to the show, so it tells what was
// already stored at that moment.
float g_seenByShow = 0;
// Serves as both the Enter and the Step change. Each call adds 10, so rotCentre.x counts the
// changes made: 1, then 11, then 21.
void ProbeChange(TSettingsProbe&, TEditSettings& es) { es.rotCentre.x += 10; }
int16_t ProbeShow(TSettingsProbe&, TEditSettings& es) {
  g_seenByShow = EditSettingsGet().rotCentre.x;
  es.rotCentre.y = 7;  // a display that changes them too
  return 530;
}
constexpr TEditSettingsSteps<TSettingsProbe> kStoreFirst{ProbeChange, ProbeChange, ProbeShow};
// The last argument moves the store behind the show; the null before it leaves that hook empty.
constexpr TEditSettingsSteps<TSettingsProbe> kStoreAfter{ProbeChange, ProbeChange, ProbeShow, nullptr, true};

TEST_F(TransformTest, TheSettingsFrameStoresTheChangesBeforeOrAfterTheStepShows) {
  Settings([](TEditSettings& es) { es.rotCentre = TVec3{1, 2, 0}; });
  TSettingsProbe s{};
  EXPECT_EQ(EditSettingsStepsHandler<kStoreFirst>(kModeEnter, &s, nullptr), 530);
  EXPECT_FLOAT_EQ(g_seenByShow, 11);  // stored before the show
  EXPECT_FLOAT_EQ(EditSettingsGet().rotCentre.y, 2);  // the show's own change is not stored
  EXPECT_EQ(EditSettingsStepsHandler<kStoreAfter>(kModeStep, &s, nullptr), 530);
  EXPECT_FLOAT_EQ(g_seenByShow, 11);  // not yet stored while it shows
  EXPECT_FLOAT_EQ(EditSettingsGet().rotCentre.x, 21);
  EXPECT_FLOAT_EQ(EditSettingsGet().rotCentre.y, 7);  // stored after it, with the show's change
  // Neither a change nor a store happens on Leave: one more change would have made x 31.
  EXPECT_EQ(EditSettingsStepsHandler<kStoreAfter>(kModeLeave, &s, nullptr), kResultDone);
  EXPECT_FLOAT_EQ(EditSettingsGet().rotCentre.x, 21);
}

// Compares x and y only, to 0.01; z is not looked at. The text names the failing row or point.
void Near(const TVec3& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 0.01) << what;
  EXPECT_NEAR(p.y, y, 0.01) << what;
}

// Each row turns the point (10, 0) about (0, 0) by 90 degrees, so it lands on (0, 10) or (0, -10)
// and the sign alone decides the row.
TEST_F(TransformTest, RotateByTheAngleItsSignAndTheClockwiseSetting) {
  TEntRec l = Line(10, 0, 20, 0);
  struct Case {
    const char* what;
    bool clockwise;
    int signKeys;
    float ex, ey;
  } cases[] = {
      {"90 counter-clockwise", false, 0, 0, 10},
      {"F9 turns the other way", false, 1, 0, -10},
      {"F9 twice gives the angle back", false, 2, 0, 10},
      {"clockwise angles", true, 0, 0, -10},
  };
  for (const Case& c : cases) {
    TEntRec r = Get(l);
    // The row before has turned the line, so it is laid back on the x axis; otherwise the turns
    // would add up and the window would miss it.
    r.lin.pt1 = {10, 0, 0};
    r.lin.pt2 = {20, 0, 0};
    ASSERT_TRUE(EntUpdate(r));
    Settings([](TEditSettings& es) { es.rotAngle = std::numbers::pi_v<float> / 2; });
    KernelGlobals->AngleClockwise = c.clockwise;
    RunCommand(516, [&](ScriptedSession& s) {
      s.Click(0, 0);
      for (int i = 0; i < c.signKeys; ++i) s.Key(323);
      s.Click(5, -5).Click(25, 5);
    });
    Near(Get(l).lin.pt1, c.ex, c.ey, c.what);
  }
  // This flag is global and not part of the edit settings, so it is put back for the tests that
  // follow.
  KernelGlobals->AngleClockwise = 0;
}

TEST_F(TransformTest, RotatedCopiesJoinTheActiveNamedSet) {
  TEntRec l = Line(10, 0, 20, 0);
  Settings([](TEditSettings& es) {
    es.rotAngle = std::numbers::pi_v<float>;
    es.rotCopy = 255;
    // Bit 2 stands for the set counted below. Its count of 1 against two lines in the drawing
    // shows that only the copy joins, not the source.
    es.activeSet = 0x8000u | (1u << 2);
  });
  ScriptedSession s;
  s.Start(516);
  s.Click(0, 0).Click(5, -5).Click(25, 5).Run();
  EXPECT_EQ(CountKind(VXEntLin), 2);
  EXPECT_EQ(SelSetCount(2), 1);
  Near(Get(l).lin.pt1, 10, 0, "the source stays");
  s.Key(kSF10).Run();
}

// The angle is the difference of two directions from the centre: (10, 0) lies at 0 degrees and (0,
// 10) at 90, so the line turns by 90. Sets 13 and 10 hold the selection only while the rotation is
// pending and must be empty after it.
TEST_F(TransformTest, ADynamicRotationFollowsTheDraggedDirection) {
  TEntRec l = Line(10, 0, 20, 0);
  Settings([](TEditSettings& es) { es.rotDynamic = 255; });
  ScriptedSession s;
  s.Start(516);
  // Centre, selection (highlighted, set 13), start direction, end direction.
  s.Click(0, 0).Click(5, -5).Click(25, 5).Run();
  EXPECT_EQ(SelSetCount(13), 1);
  EXPECT_EQ(SelSetCount(10), 1);
  s.Click(10, 0).Click(0, 10).Run();
  Near(Get(l).lin.pt1, 0, 10, "a quarter turn counter-clockwise");
  EXPECT_EQ(SelSetCount(13), 0);
  EXPECT_EQ(SelSetCount(10), 0);
  s.Key(kSF10).Run();
}

// The line lies on y = 0, so only factor[0] shows in the geometry: 20 becomes 40. The y factor is
// checked through the settings, where the inverted values stay stored after the command. The
// second window reaches to 45 because the line then spans 20 to 40.
TEST_F(TransformTest, EnlargeFactorsAndTheirInversion) {
  TEntRec l = Line(10, 0, 20, 0);
  Settings([](TEditSettings& es) {
    es.factor[0] = 2;
    es.factor[1] = 4;
    es.factor[2] = 1;
    es.factor[3] = 1;
  });
  RunCommand(517, [](ScriptedSession& s) { s.Click(0, 0).Click(5, -5).Click(25, 5); });
  Near(Get(l).lin.pt2, 40, 0, "x doubled");
  // F9 inverts every factor: 0.5, 0.25.
  RunCommand(517, [](ScriptedSession& s) { s.Click(0, 0).Key(323).Click(5, -5).Click(45, 5); });
  Near(Get(l).lin.pt2, 20, 0, "halved again");
  const TEditSettings es = EditSettingsGet();
  EXPECT_FLOAT_EQ(es.factor[0], 0.5f);
  EXPECT_FLOAT_EQ(es.factor[1], 0.25f);
}

// MirrorEnt works on the record it is given; nothing here writes that back to the drawing, so each
// Get returns the unmirrored entity. Across a vertical axis an angle a becomes 180 - a: the arc
// from 0 to 90 gets the ends 180 and 90, which are swapped so that it still runs
// counter-clockwise, from 90 to 180.
TEST_F(TransformTest, MirrorKeepsTextsReadableAndTurnsArcs) {
  TMirrorAxis vertical;
  MirrorAxisSet(vertical, {0, 0, 0}, {0, 100, 0});
  TEntRec a = Arc(0, 0, 10, 0, std::numbers::pi_v<float> / 2);
  TEntRec ar = Get(a);
  ASSERT_TRUE(MirrorEnt(ar, vertical, false, false));
  EXPECT_NEAR(ar.arc.Startang, std::numbers::pi_v<float> / 2, 1e-4);
  EXPECT_NEAR(ar.arc.Endang, std::numbers::pi_v<float>, 1e-4);
  // A text at angle 0 across a vertical axis: still angle 0, from its
  // reflected end.
  TEntRec t = Text(10, 0, "ABC");
  TEntRec tr = Get(t);
  ASSERT_TRUE(MirrorEnt(tr, vertical, false, false));
  EXPECT_NEAR(std::fmod(tr.text.ang + 2 * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>), 0, 1e-4);
  EXPECT_LT(tr.text.start.x, -10 + 1e-3);
  // At 30 degrees across the x axis: 150 degrees; readable: 330.
  TMirrorAxis horizontal;
  MirrorAxisSet(horizontal, {0, 0, 0}, {100, 0, 0});
  TEntRec t30 = Get(t);
  t30.text.ang = std::numbers::pi_v<float> / 6;
  // Two copies, since each call changes its record. The third argument makes the difference: with
  // it the text is turned by a further half turn, 150 + 180 = 330.
  TEntRec plain = t30, readable = t30;
  ASSERT_TRUE(MirrorEnt(plain, horizontal, false, false));
  EXPECT_NEAR(plain.text.ang, 5 * std::numbers::pi_v<float> / 6, 1e-3);
  ASSERT_TRUE(MirrorEnt(readable, horizontal, true, false));
  EXPECT_NEAR(readable.text.ang, 11 * std::numbers::pi_v<float> / 6, 1e-3);
  // A dimension whose text is automatic keeps it automatic.
  TEntRec d;
  EntInit(d, VXEntDim);
  LinearDimSet(d.dim, 0, {0, 10, 0}, {50, 10, 0}, {25, 20, 0}, 5, 2, 1, "");
  d.dim.dmman = 0;
  ASSERT_TRUE(MirrorEnt(d, horizontal, true, false));
  EXPECT_EQ(d.dim.dmman, 0);
  Near(d.dim.dmpt1, 0, -10, "dimension point reflected");
}

TEST_F(TransformTest, MirrorCommandWithTheCopySwitchAndThePreviousAxis) {
  TEntRec l = Line(10, 0, 20, 0);
  Settings([](TEditSettings& es) { es.mirCopy = 255; });
  RunCommand(518, [](ScriptedSession& s) { s.Click(0, -50).Click(0, 50).Click(5, -5).Click(25, 5); });
  EXPECT_EQ(CountKind(VXEntLin), 2);
  Near(Get(l).lin.pt1, 10, 0, "the source stays");
  // F5 offers the previous axis.
  ScriptedSession s;
  // The axis offered here is the one clicked in the run above, so that run has to come first. The
  // first Run stops at the opening prompt, where the key label can be read.
  s.Start(518);
  s.Run();
  EXPECT_EQ(s.KeyLabel(5), ScriptedSession::Msg(4290, 8));
  s.Key(319).Run();
  EXPECT_EQ(s.Prompt().substr(0, 7), (ScriptedSession::Msg(126) + ScriptedSession::Msg(125)).substr(0, 7));
  s.Key(kSF10).Run();
}

// The counts include the source: one copy gives 2 lines, a row of 4 adds three, 3 by 2 gives 6,
// and steps of 90 degrees fill the circle with 360 / 90 = 4.
TEST_F(TransformTest, CopiesByVectorAndArraysMakeTheCountsOfThePart) {
  struct Case {
    const char* what;
    int16_t cmd;
    std::function<void(ScriptedSession&)> script;
    int lines;
  } cases[] = {
      {"one copy at v", 501, [](ScriptedSession& s) { s.Click(0, 0).Click(0, 100).Click(-5, -5).Click(30, 5); }, 2},
      {"a row of 4", 501,
       [](ScriptedSession& s) {
         s.Click(0, 0).Click(0, 100).Key(342).Text("4").Key(13).Click(-5, -5).Click(30, 5);
       },
       4},
      {"rectangular 3 by 2", 513,
       [](ScriptedSession& s) {
         s.Click(0, 0).Click(50, 50).Text("3").Key(13).Text("2").Key(13).Click(-5, -5).Click(30, 5);
       },
       6},
      {"polar by 90 degrees, full circle", 514,
       [](ScriptedSession& s) {
         s.Click(0, 0).Click(10, 0).Key(349).Key(349).Click(-5, -5).Click(30, 5);
       },
       4},
  };
  for (const Case& c : cases) {
    // Each row starts from a single line, so its count owes nothing to the rows before.
    ClearDrawing();
    Line(10, 0, 20, 0);
    RunCommand(c.cmd, c.script);
    EXPECT_EQ(CountKind(VXEntLin), c.lines) << c.what;
  }
}

class StretchTest : public TransformTest {
 protected:
  // The first two clicks give the displacement as their difference, the next two the window. The
  // command keeps that displacement, which a later session can take up again.
  void Stretch(float dx, float dy, TVec3 c1, TVec3 c2) {
    ScriptedSession s;
    s.Start(563);
    s.Click(0, 0).Click(dx, dy).Click(c1.x, c1.y).Click(c2.x, c2.y).Key(kSF10);
    s.Run();
  }
};

// The window spans x 90 to 200 and y -10 to 110. The circle of radius 20 reaches down to y = -20
// and so sticks out; the one of radius 5 spans y 95 to 105 and fits.
TEST_F(StretchTest, PointsInsideMoveAndShapesMoveOnlyWhenWhollyInside) {
  TEntRec l = Line(0, 0, 100, 0);
  TEntRec edge = Line(200, 0, 200, 50);
  TEntRec half = Circle(150, 0, 20);
  TEntRec whole = Circle(150, 100, 5);
  Stretch(10, 0, {90, -10, 0}, {200, 110, 0});
  Near(Get(l).lin.pt1, 0, 0, "the outer end stays");
  Near(Get(l).lin.pt2, 110, 0, "the inner end moves");
  Near(Get(edge).lin.pt1, 210, 0, "a line on the edge counts as inside");
  Near(Get(half).arc.Center, 150, 0, "a circle half inside stays");
  Near(Get(whole).arc.Center, 160, 100, "a circle wholly inside moves");
  // F9 reverses: the same window again gives the geometry back.
  ScriptedSession s;
  s.Start(563);
  // The first key takes the kept displacement in place of two clicks, the second turns its 10 into
  // -10. The window now reaches to x = 210, where the edge line has moved.
  s.Key(319).Key(323).Click(90, -10).Click(210, 110).Key(kSF10);
  s.Run();
  Near(Get(l).lin.pt2, 100, 0, "back");
  Near(Get(whole).arc.Center, 150, 100, "back");
  EXPECT_FLOAT_EQ(Dwg()->LastMoveVector.x, -10);  // kept for F5 next time
}

// Only the start point (10, 0) is in the window and goes to (15, 0); the end (0, 10) stays. The
// chord grows from about 14.1 to 18.0, and with the sweep held at 90 degrees the radius has to
// grow too, to about 12.7.
TEST_F(StretchTest, AnArcKeepsItsSweep) {
  TEntRec a = Arc(0, 0, 10, 0, std::numbers::pi_v<float> / 2);
  Stretch(5, 0, {5, -5, 0}, {15, 5, 0});
  const TEntRec r = Get(a);
  EXPECT_NEAR(r.arc.Endang - r.arc.Startang, std::numbers::pi_v<float> / 2, 1e-3);
  EXPECT_GT(r.arc.Radius, 10);
}

TEST_F(StretchTest, AWallGrowsAtItsFrontAndItsOpeningKeepsItsPlace) {
  TEntRec w = WallWithOpening(0, 0, 400, 0, 20, 300, 350);
  TEntRec o{};
  ASSERT_TRUE(EntGet(o, w.wall.firstChild));
  // A window in the middle, away from both ends and the opening: nothing.
  Stretch(50, 0, {100, -30, 0}, {200, 30, 0});
  TVec3 b, f;
  WaCoGetLine(Get(w).wall.Bound, b, f);
  Near(f, 400, 0, "unchanged");
  Stretch(50, 0, {380, -30, 0}, {420, 30, 0});
  WaCoGetLine(Get(w).wall.Bound, b, f);
  Near(b, 0, 0, "back stays");
  Near(f, 450, 0, "front stretched");
  const TEntRec op = Get(o);
  // The opening is measured along the wall from its back end. That end has not moved, so 300 and
  // the width of 50 hold although the wall is now 450 long.
  EXPECT_NEAR(op.wopen.Bound.Back, 300, 0.01);
  EXPECT_NEAR(op.wopen.Bound.Front - op.wopen.Bound.Back, 50, 0.01);
}

// The window holds the second point and the text, but not the first point. The second point moves
// by the full 20, from 100 to 120, while the text moves by 10, from 90 to 100, as the middle
// between the two points does.
TEST_F(StretchTest, ADimensionPlacedByHandMovesItsTextByHalf) {
  TEntRec d;
  EntInit(d, VXEntDim);
  LinearDimSet(d.dim, 0, {0, 0, 0}, {100, 0, 0}, {50, 30, 0}, 5, 2, 1, "");
  d.dim.dmman = 1;
  d.dim.frstpt = {0, 30, 0};
  d.dim.dmtxtpt = {90, 32, 0};
  ASSERT_TRUE(EntAdd(d, Dwg()->pen, CurLayer()));
  // Read back from the stored entity, so the comparison after the stretch starts from what the
  // drawing really holds.
  const TVec3 line = Get(d).dim.dmpt3;
  Stretch(20, 0, {80, -10, 0}, {120, 40, 0});
  const TEntRec r = Get(d);
  Near(r.dim.dmpt2, 120, 0, "second point");
  Near(r.dim.dmtxtpt, 100, 32, "text by half");
  EXPECT_NEAR(r.dim.dmpt3.y, line.y, 0.01) << "the dimension line stays";
}

}  // namespace
