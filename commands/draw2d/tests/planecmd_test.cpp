// The plane and slab command (1015): the face of every construction mode
// from picked points, the refused shapes, slopes, slab thickness, and
// sessions through the input gate with undo.
#include "commands/draw2d/shapes3d/planecmd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/views.h"
#include "libs/vxformat/le.h"

namespace {

// Radians in one degree; the slopes are passed in radians.
constexpr float kDeg = 3.14159265358979f / 180;

void ExpectAt(const TVec3& p, float x, float y, float z, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-3) << what;
  EXPECT_NEAR(p.y, y, 1e-3) << what;
  EXPECT_NEAR(p.z, z, 1e-3) << what;
}

// The first edge lies at the base 1 and the far side at the top 5, except where a mode says
// otherwise. Mode 0 adds the edge to P3, 3 + 10 = 13; mode 1 mirrors P3 about the middle of the
// edge, 10 - 3 = 7; mode 4 swaps the two heights; mode 5 stands upright on two points, its lower
// edge the height 2 beneath; mode 6 keeps the z of each picked point.
TEST(PlaneGeometry, TheCornersOfEveryMode) {
  TPlaneHeights h;
  h.base = 1, h.top = 5, h.height = 2;
  struct Case {
    int16_t mode;
    // Modes that need fewer points leave the rest at zero.
    TVec3 picked[4];
    int count;
    TVec3 face[4];
  };
  const Case cases[] = {
      {0, {{0, 0, 0}, {10, 0, 0}, {3, 4, 0}}, 4, {{0, 0, 1}, {10, 0, 1}, {13, 4, 5}, {3, 4, 5}}},
      {1, {{0, 0, 0}, {10, 0, 0}, {3, 4, 0}}, 4, {{0, 0, 1}, {10, 0, 1}, {7, 4, 5}, {3, 4, 5}}},
      // The parallel to P1-P2 through P3 meets the line P2-Q at (12, 4).
      {2, {{0, 0, 0}, {10, 0, 0}, {2, 4, 0}, {11, 2, 0}}, 4, {{0, 0, 1}, {10, 0, 1}, {12, 4, 5}, {2, 4, 5}}},
      {3, {{0, 0, 0}, {10, 0, 0}, {3, 4, 0}}, 3, {{0, 0, 1}, {10, 0, 1}, {3, 4, 5}}},
      {4, {{0, 0, 0}, {10, 0, 0}, {3, 4, 0}}, 3, {{0, 0, 5}, {10, 0, 5}, {3, 4, 1}}},
      {5, {{0, 0, 0}, {10, 0, 0}}, 4, {{0, 0, 1}, {10, 0, 5}, {10, 0, 3}, {0, 0, -1}}},
      {6, {{0, 0, 7}, {10, 0, 8}, {3, 4, 9}}, 3, {{0, 0, 7}, {10, 0, 8}, {3, 4, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TVec3 out[4];
    // Asserted, because the loop below reads as many corners as the count says.
    ASSERT_EQ(PlaneCorners(c.mode, c.picked, h, out), c.count);
    for (int i = 0; i < c.count; ++i) ExpectAt(out[i], c.face[i].x, c.face[i].y, c.face[i].z, "corner");
  }
}

TEST(PlaneGeometry, TrapezoidsWithCrossingLegsOrParallelSidesAreRefused) {
  TPlaneHeights h;
  TVec3 out[4];
  const TVec3 crossing[] = {{0, 0, 0}, {10, 0, 0}, {8, 4, 0}};
  EXPECT_EQ(PlaneCorners(1, crossing, h, out), 0) << "the mirrored corner (2, 4) crosses the legs";
  ExpectAt(PlaneMirror(crossing[0], crossing[1], crossing[2]), 2, 4, 0, "mirror");
  // The fourth point lies on the line of the first edge, so the line from P2 through it never
  // meets the parallel through P3, and no fourth corner exists. A return of 0 means refused.
  const TVec3 parallel[] = {{0, 0, 0}, {10, 0, 0}, {2, 4, 0}, {20, 0, 0}};
  EXPECT_EQ(PlaneCorners(2, parallel, h, out), 0) << "the side runs parallel to the first edge";
  // With P3 on the line of the first edge the face would have no width.
  const TVec3 onTheLine[] = {{0, 0, 0}, {10, 0, 0}, {15, 0, 0}};
  EXPECT_EQ(PlaneCorners(1, onTheLine, h, out), 0) << "P3 beyond P2 on the first edge";
}

TEST(PlaneGeometry, SlopesAreClampedAndGiveTheRise) {
  // The angle is first brought into the half turn either side of 0 and then held within 89
  // degrees, short of the vertical where the rise has no bound: 200 becomes -160 and then -89,
  // while 300 becomes -60 and stays.
  EXPECT_NEAR(PlaneClampSlope(100 * kDeg), 89 * kDeg, 1e-5);
  EXPECT_NEAR(PlaneClampSlope(200 * kDeg), -89 * kDeg, 1e-5);
  EXPECT_NEAR(PlaneClampSlope(300 * kDeg), -60 * kDeg, 1e-5);
  EXPECT_NEAR(PlaneClampSlope(30 * kDeg), 30 * kDeg, 1e-6);
  // Rising by 45 degrees: a far edge at plan distance 5 lies 5 above the base.
  TPlaneHeights h;
  // With rising at 0 the far height comes from the slope and not from top: 2 + 5 * tan(45 degrees)
  // = 7. P3 lies at y = -5, so the side of the edge does not turn the rise negative.
  h.base = 2, h.rising = 0, h.slope = 45 * kDeg;
  const TVec3 picked[] = {{0, 0, 0}, {10, 0, 0}, {3, -5, 0}};
  TVec3 out[4];
  ASSERT_EQ(PlaneCorners(0, picked, h, out), 4);
  EXPECT_NEAR(out[2].z, 7, 1e-4);
  EXPECT_NEAR(out[3].z, 7, 1e-4);
  // Equal end points give the edge no direction to measure a distance from; the result must be
  // exactly 0, hence no tolerance.
  EXPECT_NEAR(PlaneRise(picked[0], picked[0], picked[2], h.slope), 0, 0) << "no first edge, no rise";
}

TEST(PlaneGeometry, SlabThicknessGoesUpEvenWhenTheNormalPointsDown) {
  // Clockwise corners in the plan: the cross product points down.
  const TVec3 c[4] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
  TEntRec e{};
  // After the corner count come the object mode (2 slab, 1 polygon), the direction of the
  // thickness (1 along the normal, 0 vertical) and the thickness itself.
  PlaneEntity(c, 4, 2, 1, 3, e);
  EXPECT_EQ(e.kind, VXEntSlb);
  EXPECT_EQ(e.ply.slab, 1);
  ExpectAt(e.ply.thick, 0, 0, 3, "along the normal, reversed");
  // A sloped face: the thickness stands on the face, not vertically.
  const TVec3 s[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 10}};
  // The normal is (0, -1, 1) / sqrt(2), so a thickness of sqrt(2) gives whole numbers. It points
  // up already and is not reversed.
  PlaneEntity(s, 4, 2, 1, std::sqrt(2.f), e);
  ExpectAt(e.ply.thick, 0, -1, 1, "normal of a 45-degree face");
  PlaneEntity(s, 4, 2, 0, 3, e);
  ExpectAt(e.ply.thick, 0, 0, 3, "vertical");
  // The record still holds the slab from the call before; as a polygon it must lose both the slab
  // mark and the thickness, although 3 is passed.
  PlaneEntity(s, 4, 1, 0, 3, e);
  EXPECT_EQ(e.kind, VXEntPly);
  EXPECT_EQ(e.ply.slab, 0);
  ExpectAt(e.ply.thick, 0, 0, 0, "a polygon has no thickness");
  EXPECT_TRUE(IsNil(e.ply.firstHole));
}

class PlaneCmdTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    // The settings outlive a command, so a mode or thickness left by one test would otherwise
    // carry over into the next.
    PlaneSettings() = TPlaneSettings{};
    SkewBoxSettings() = TSkewBoxSettings{};
    KernelGlobals->CurBase = 0;
    // The top height, at which the tests below expect the far corners.
    KernelGlobals->CurHite = 384;
  }
  // Chooses what the command builds: 2 a slab, 1 a plain polygon. The value is stored in the
  // view's bytes, low byte first.
  void Slabs(bool on) { PutLeI16(Dwg()->view + kVsObjectMode, on ? 2 : 1); }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(PlaneCmdTest, AParallelogramFaceReportsItsAreaAndIsOneUndoStep) {
  const int steps = UndoStepCount();
  s.Start(1015);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5059));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5060));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5060)) << "a second point on the first is asked again";
  // The far corner is P2 + P3 - P1 = (1280 + 256, 640).
  s.Click(1280, 0).Click(256, 640).Run();
  const auto faces = Ents(VXEntPly);
  ASSERT_EQ(faces.size(), 1u);
  const TEntRec& f = faces[0];
  ASSERT_EQ(f.ply.npnts, 4);
  ExpectAt(f.ply.poly[2], 1536, 640, 384, "the far corner at the top height");
  EXPECT_NE(s.Info().find(ScriptedSession::Trim(ScriptedSession::Msg(6153))), std::string::npos) << s.Info();
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5059)) << "the next face";
  // The command is ended first, so the undo runs on a finished step and takes the whole face away.
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents(VXEntPly).empty());
}

TEST_F(PlaneCmdTest, ModeKeysSlopeAndRestart) {
  s.Start(1015);
  s.Key(kKeyF1 + 3).Run();  // F4: triangles
  EXPECT_EQ(PlaneSettings().mode, 3);
  s.Click(0, 0).Run();
  // With a point already entered, the exit key drops it and starts the face again; the command
  // goes on.
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(2473))) << "restart, not the end";
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5059));
  s.Key(kKeyShiftF1 + 4).Run();  // Shift+F5: rise by a slope
  s.Text("100").Key(13).Run();
  EXPECT_NE(s.Info().find("89"), std::string::npos) << "clamped to 89 degrees: " << s.Info();
  s.Key(kKeyShiftF1 + 4).Text("45").Key(13).Run();
  // The third point is 640 away from the first edge, and at 45 degrees the rise equals that
  // distance.
  s.Click(0, 0).Click(1280, 0).Click(640, 640).Run();
  const auto faces = Ents(VXEntPly);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].ply.npnts, 3);
  EXPECT_NEAR(faces[0].ply.poly[2].z, 640, 0.5) << "45 degrees over a width of 640";
  s.Key(kKeyShiftF10).Run();
}

TEST_F(PlaneCmdTest, ASlabOfTheBoxHeightAndTheThicknessKeys) {
  Slabs(true);
  // The thickness is the box height kept in the skew box settings, so typing it here changes that
  // shared value.
  SkewBoxSettings().boxHeight = 64;
  s.Start(1015);
  s.Key(kKeyF1 + 9).Run();  // F10: along the normal
  EXPECT_EQ(PlaneSettings().thickDir, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5421)));
  s.Key(kKeyF1 + 8).Run();  // F9: vertical
  s.Key(kKeyShiftF1 + 1).Text("2").Key(13).Run();  // Shift+F2: thickness in the drawing's unit
  // Read back instead of fixed, because the typed 2 is converted from the drawing's unit.
  const float typed = SkewBoxSettings().boxHeight;
  EXPECT_GT(typed, 64);
  // With base and top both 0 the face lies flat, so the thickness is the one source of height in
  // the slab.
  KernelGlobals->CurHite = 0;
  s.Click(0, 0).Click(1280, 0).Click(0, 640).Run();
  const auto slabs = Ents(VXEntSlb);
  ASSERT_EQ(slabs.size(), 1u);
  EXPECT_EQ(slabs[0].ply.slab, 1);
  ExpectAt(slabs[0].ply.thick, 0, 0, typed, "the first corner raised by the thickness");
  EXPECT_TRUE(Ents(VXEntPly).empty());
  s.Key(kKeyShiftF10).Run();
}

TEST_F(PlaneCmdTest, ThePerspectiveGoesBackToTheViewBeforeIt) {
  // Set before the command starts; the command must have left this view again by the time it asks
  // for its first point.
  SetViewKind(3);
  s.Start(1015);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 0);
  s.Key(kKeyShiftF10).Run();
}

TEST_F(PlaneCmdTest, ASymmetricTrapezoidWithCrossingLegsIsAskedAgain) {
  // Set before the start, which shows that starting the command keeps the mode.
  PlaneSettings().mode = 1;
  s.Start(1015);
  // The mirror of 1024 on an edge of 1280 is 256, left of P3, so the legs would cross.
  s.Click(0, 0).Click(1280, 0).Click(1024, 512).Run();
  EXPECT_TRUE(Ents(VXEntPly).empty());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5061));
  // The first two points are kept and the third alone is asked again, so one click completes the
  // face: 1280 - 384 = 896.
  s.Click(384, 512).Run();
  const auto faces = Ents(VXEntPly);
  ASSERT_EQ(faces.size(), 1u);
  ExpectAt(faces[0].ply.poly[2], 896, 512, 384, "the mirrored corner");
  s.Key(kKeyShiftF10).Run();
}

}  // namespace
