// The camera placement (1073) and the perspective view (1004): the view
// cone's lines, the defaults on entering, the picks and their refusal, the
// lens angle, and the perspective reached from 1004 through 1073.
#include "commands/view3d/cameracmds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/tests/text_fixture.h"
#include "commands/view3d/view3dkept.h"
#include "kernel/database/dwgkept.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/views.h"

namespace {

constexpr float kPi = 3.14159265358979f;

TEST(ViewCone, PlainAndLensForms) {
  TVec3 l[8];
  // Plain: the cross line of the window's width through the target.
  ASSERT_TRUE(ViewConeLines({0, 0, 5}, {10, 0, 7}, kPi / 2, false, 8, l));
  EXPECT_FLOAT_EQ(l[1].x, 10);
  EXPECT_NEAR(l[6].x, 10, 1e-5);
  EXPECT_NEAR(l[6].y, 4, 1e-5);
  EXPECT_NEAR(l[7].y, -4, 1e-5);
  EXPECT_NEAR(l[3].x, 20, 1e-5) << "the edges run on to twice the distance";
  EXPECT_NEAR(l[3].y, 8, 1e-5);
  EXPECT_FLOAT_EQ(l[0].z, 0) << "drawn in the plan";
  // Lens 90 degrees: the cross line at w / 2 from the eye, half width w / 2.
  ASSERT_TRUE(ViewConeLines({0, 0, 0}, {0, 100, 0}, kPi / 2, true, 8, l));
  EXPECT_NEAR(l[1].y, 4, 1e-4);
  EXPECT_NEAR(std::fabs(l[6].x), 4, 1e-4);
  EXPECT_FALSE(ViewConeLines({3, 3, 0}, {3, 3, 9}, kPi / 2, true, 8, l)) << "eye over the target";
}

class PerspectiveTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterPerspectiveCommands();
    CameraSettings() = TCameraSettings{};
    CameraSettings().eye = CameraSettings().target = TVec3{50, 50, 0};
    CameraSettings().distance = -5;
    ViewSlotSetFlag(Dwg()->viewSlotFlag, 3, 1);  // a new drawing: no perspective yet
  }
  void TearDown() override {
    // The working view is the process's: a perspective placed here would
    // be the next test's view of its new drawing.
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  bool Defined() const { return ViewSlotFlag(Dwg()->viewSlotFlag, 3) == 0; }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(PerspectiveTest, PlacingTheCameraGivesThePerspective) {
  ASSERT_FALSE(Defined());
  s.Start(1073);
  ASSERT_TRUE(s.Run());
  const TCameraSettings& c = CameraSettings();
  EXPECT_FLOAT_EQ(c.eye.y, 150) << "moved off the target";
  EXPECT_NEAR(c.lensAngle, kPi / 3, 1e-6);
  EXPECT_FLOAT_EQ(c.distance, 384);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5244));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5245));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5566)));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5245)) << "the target is asked again";
  s.Click(0, 2560).Run();
  EXPECT_TRUE(Defined());
  EXPECT_EQ(CurrentViewKind(), 3);
  EXPECT_FLOAT_EQ(c.target.y, 2560);
  EXPECT_FLOAT_EQ(c.eye.z, c.eyeHeight);
}

TEST_F(PerspectiveTest, LensAngleLimitsAndLeavingWithoutAPerspective) {
  s.Start(1073);
  s.Key(kKeyF1 + 7).Run();  // F8: the lens form
  EXPECT_EQ(CameraSettings().lensMode, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5730)));
  s.Key(kKeyF1 + 8).Text("180").Key(13).Run();
  EXPECT_NEAR(CameraSettings().lensAngle, kPi / 3, 1e-6) << "180 degrees is ignored";
  s.Key(kKeyF1 + 8).Text("90").Key(13).Run();
  EXPECT_NEAR(CameraSettings().lensAngle, kPi / 2, 1e-5);
  s.Key(kKeyF1 + 9).Run();  // F10: the presets
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5734));
  s.Key(kKeyF1 + 4).Run();  // 50 mm: 47 degrees
  EXPECT_NEAR(CameraSettings().lensAngle, 47 * kPi / 180, 1e-5);
  s.Key(kKeyShiftF10).Run();
  EXPECT_FALSE(Defined());
  EXPECT_EQ(CurrentViewKind(), 0) << "the plan again";
}

TEST_F(PerspectiveTest, ThePerspectiveViewPlacesTheCameraFirst) {
  s.Start(1004);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5244)) << "no perspective yet: the camera first";
  s.Click(0, 0).Click(0, 2560).Run();
  EXPECT_EQ(CurrentViewKind(), 3);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5179)) << "then the compass";
  s.Key(kKeyShiftF10).Run();
  // Without a perspective the command ends with the camera placement.
  SetViewKind(0);
  ViewSlotSetFlag(Dwg()->viewSlotFlag, 3, 1);
  s.Start(1004);
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(CurrentViewKind(), 0);
  EXPECT_NE(s.Prompt(), ScriptedSession::Msg(5179));
}

// The camera is placed in a plan view of its own: a copy of the plan while
// no perspective is defined, then what it showed when 1073 last left it; the
// plan keeps its own state, and the view's address is kept with the drawing.
TEST_F(PerspectiveTest, ThePlacementViewIsAViewOfItsOwn) {
  View3DSettingsKeep();
  TViewRec plan;
  ViewGetWorking(plan);
  s.Start(1073);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 0);
  const TLglAddr place = CameraSettings().placeView;
  ASSERT_FALSE(IsNil(place));
  EXPECT_FALSE(LglAddrEqual(place, ViewSlotView(0))) << "not the plan's own view";
  TViewRec w;
  ViewGetWorking(w);
  EXPECT_FLOAT_EQ(w.panX, plan.panX) << "a copy of the plan";
  // The placement view panned, then the camera placed.
  WorkViewSetPanZoom(w.panX + 500, w.panY, w.zoom, w.zoomLevel);
  s.Click(0, 0).Click(0, 2560).Run();
  ASSERT_TRUE(Defined());
  EXPECT_EQ(CurrentViewKind(), 3);
  SetViewKind(0);
  ViewGetWorking(w);
  EXPECT_FLOAT_EQ(w.panX, plan.panX) << "the plan is as it was";
  // Again: the placement view as 1073 left it; Shift+F10 gives the perspective back.
  s.Start(1073);
  ASSERT_TRUE(s.Run());
  ViewGetWorking(w);
  EXPECT_FLOAT_EQ(w.panX, plan.panX + 500);
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(CurrentViewKind(), 3);
  SetViewKind(0);
  ViewGetWorking(w);
  EXPECT_FLOAT_EQ(w.panX, plan.panX);
  // Kept with the drawing.
  DwgKeptPut(*Dwg());
  CameraSettings() = TCameraSettings{};
  DwgKeptGet(*Dwg());
  EXPECT_TRUE(LglAddrEqual(CameraSettings().placeView, place));
}

}  // namespace
