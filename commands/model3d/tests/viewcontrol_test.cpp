// The 3D view control (1060): the panel strip and its buttons, the turns of
// both rotation modes against their matrices, and the command in a user's
// session: turns by the function keys, zoom and alert by clicks in the
// strip, the navigation bar's view keys ignored, the reset, a view saved
// under a Czech name and the panel's window shown and hidden.
#include "commands/view3d/viewcontrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/globalescape.h"
#include "commands/draw2d/input/coordinput.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/menu3d.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/tests/zoom_steps.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(ViewPanelTest, ButtonsByTheirBoundariesAboveTheStrip) {
  // A window 800 x 600 units, one unit a pixel: the strip starts at
  // 600 - 60 + 1, the buttons are 100 wide from x = 1.
  const TViewPanel p = ViewPanelOf(0, 800, 0, 600, 1);
  EXPECT_FLOAT_EQ(p.lower, 541);
  EXPECT_FLOAT_EQ(p.left, 1);
  EXPECT_FLOAT_EQ(p.right, 799);
  EXPECT_FLOAT_EQ(p.width, 100);
  EXPECT_FLOAT_EQ(p.bounds[0], 101);
  EXPECT_FLOAT_EQ(p.bounds[7], 801);
  struct Case {
    float x, y;
    int button;
  } cases[] = {
      {50, 550, 0},   {-20, 550, 0},  {100.9f, 599, 0}, {101, 550, 1}, {350, 560, 3},
      {701, 590, 7},  {800.9f, 599, 7}, {801, 590, 8},  {50, 541, -1}, {400, 100, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewPanelButton(p, {c.x, c.y, 0}), c.button) << c.x << ", " << c.y;
}

TVec3 Shown(TVec3 p) {
  MatrixTransformCopy(p, WorkingView().active);
  return p;
}

std::vector<bool> g_panelShown;
void PanelHost(bool on) { g_panelShown.push_back(on); }

class ViewControlTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterModelMenuCommands();
    RegisterCoordInput();
    RegisterGlobalEscape();  // the zoom keys
    g_panelShown.clear();
    ViewPanelHost().show = &PanelHost;
    PutLeF32(Dwg()->view + 160, kPi / 2);
    // The session's screen: 12800 by 9600 units about the origin.
    TWorkingView& w = WorkingView();
    w.winMin = {-6400, -4800, 0};
    w.winMax = {6400, 4800, 0};
    w.altWindow = 0;
    w.pixelX = w.pixelY = 16;
    KernelGlobals->PixelSize = 16;
    SetFourZoomSteps();
    Dwg()->window.zoomStep.set(2);
  }
  void TearDown() override {
    ViewPanelHost().show = nullptr;
    WorkingViewReset();
    SessionFixture::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
  int16_t ViewCount() const { return GetLeI16(Dwg()->view + kS2ViewCount); }
  // A click in the middle of panel button k (8: right of the strip, -1 below
  // it), on the session's screen (this test has no screen to map).
  void ClickButton(ScriptedSession& s, int k) {
    TWorkingView& w = WorkingView();
    w.winMin = {-6400, -4800, 0};
    w.winMax = {6400, 4800, 0};
    w.pixelX = 16;
    const TViewPanel p = ViewPanelNow();
    const float y = k < 0 ? p.lower - 100 : (p.lower + WorkingView().winMax.y) / 2;
    const float x = k < 0 ? p.left + p.width / 2 : p.left + (float(k) + 0.5f) * p.width;
    s.Click(x, y).Run();
  }
};

TEST_F(ViewControlTest, TurnsAboutTheViewAxesAndTheDrawingAxes) {
  ScriptedSession s{-6400, -4800, 16};
  s.Start(1060);
  ASSERT_TRUE(s.Run());
  const TVec3 c = WorkingView().target;
  // F4: a quarter turn about the view's x axis through the centre.
  s.Key(kKeyF1 + 3).Run();
  TVec3 q = Shown({c.x, c.y + 100, c.z});
  EXPECT_NEAR(q.x, c.x, 1e-2);
  EXPECT_NEAR(q.y, c.y, 1e-2);
  EXPECT_NEAR(q.z, c.z + 100, 1e-2);
  // Mode 2 (F2): the next turn about z comes before the view's own turn.
  TMat4 before = WorkingView().active, r, expected;
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5330)));
  s.Key(kKeyF1 + 9).Run();
  MatrixSetRotateAbout(r, c, 2, kPi / 2);
  MatrixMultiply(r, before, expected);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(WorkingView().active.m[i], expected.m[i], 1e-2) << i;
  // Mode 1 (F1), Shift+F1: about the view's z axis, after the view's turns.
  before = WorkingView().active;
  s.Key(kKeyF1).Key(kKeyShiftF1).Run();
  expected = before;
  MatrixCatRotateAbout(expected, c, 2, -kPi / 2);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(WorkingView().active.m[i], expected.m[i], 1e-2) << i;
  // A rotation step of 0 leaves the view as it is.
  PutLeF32(Dwg()->view + 160, 0);
  before = WorkingView().active;
  s.Key(kKeyF1 + 6).Run();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(WorkingView().active.m[i], before.m[i], 1e-5) << i;
  // Shift+F8: the unit matrix again.
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5560)));
  q = Shown({300, 400, 500});
  EXPECT_NEAR(q.x, 300, 1e-3);
  EXPECT_NEAR(q.z, 500, 1e-3);
}

TEST_F(ViewControlTest, ASessionWithThePanelAndItsKeys) {
  ScriptedSession s{-6400, -4800, 16};
  s.Start(1060);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(CurrentViewKind(), 1);
  EXPECT_EQ(s.MenuName(), Msg(4571, 8));
  EXPECT_EQ(s.Prompt(), Msg(5553));
  struct Label {
    int slot;
    int16_t msg;
  } labels[] = {{1, 4572}, {2, 4573}, {4, 4347}, {5, 4755}, {7, 4348}, {8, 4756}, {10, 4349},
                {11, 4757}, {13, 4488}, {14, 4351}, {18, 3739}, {19, 4363}, {3, 0}, {6, 0}};
  for (const Label& l : labels) EXPECT_EQ(s.KeyLabel(l.slot), l.msg ? Msg(l.msg, 8) : "") << l.slot;
  EXPECT_EQ(Dwg()->view[16], 1) << "the panel is shown";
  EXPECT_EQ(g_panelShown, std::vector<bool>{true});

  // The last button goes one zoom step on, the one before it one step back.
  ClickButton(s, 7);
  EXPECT_EQ(Dwg()->window.zoomStep.get(), 3);
  ClickButton(s, 6);
  ClickButton(s, 6);
  EXPECT_EQ(Dwg()->window.zoomStep.get(), 1);
  // The keys the panel's window types for its zoom buttons: the global zoom keys.
  s.Key(kViewPanelKeys[7]).Run();
  EXPECT_EQ(Dwg()->window.zoomStep.get(), 2);
  EXPECT_EQ(s.Prompt(), Msg(5553));
  // A click below the strip, or right of the last button, changes nothing.
  TMat4 before = WorkingView().active;
  ClickButton(s, -1);
  ClickButton(s, 8);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(WorkingView().active.m[i], before.m[i]) << i;
  EXPECT_EQ(s.Prompt(), Msg(5553));
  // The second button turns about x, as F4 does.
  ClickButton(s, 1);
  const TVec3 c = WorkingView().target;
  const TVec3 q = Shown({c.x, c.y + 100, c.z});
  EXPECT_NEAR(q.z, c.z + 100, 1e-1);
  // A view-kind key of the navigation bar: nothing changes.
  before = WorkingView().active;
  s.Key(385).Run();
  EXPECT_EQ(CurrentViewKind(), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(WorkingView().active.m[i], before.m[i]) << i;
  EXPECT_EQ(s.Prompt(), Msg(5553));

  // Shift+F4: a new rotation step by the angle keys.
  s.Key(kKeyShiftF1 + 3).Run();
  EXPECT_EQ(s.Prompt().substr(0, 10), Msg(5014).substr(0, 10)) << s.Info();
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), Msg(5553));
  EXPECT_FLOAT_EQ(GetLeF32(Dwg()->view + 160), kPi / 2) << "left: the step stays";
  s.Key(kKeyShiftF1 + 3).Line("45").Run();
  EXPECT_NEAR(GetLeF32(Dwg()->view + 160), kPi / 4, 1e-5);

  // Shift+F9: the view saved under a Czech name; an empty name is refused.
  const int16_t count = ViewCount();
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(s.Prompt(), Msg(5436));
  s.Line(plat::Utf8ToAnsi("Příliš")).Run();
  EXPECT_EQ(ViewCount(), count + 1);
  const TMat4 saved = WorkingView().active;
  TViewRec v;
  ASSERT_TRUE(ViewFindByName(ShortStr<8>(plat::Utf8ToOem("Příliš  ")), v));
  // Reset, then the saved view recalled: turned as it was saved.
  s.Key(kKeyShiftF1 + 7).Run();
  ASSERT_TRUE(ViewActivate(v.own));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(WorkingView().active.m[i], saved.m[i], 1e-4) << i;
  s.Key(kKeyShiftF1 + 8).Line("").Run();
  EXPECT_EQ(ViewCount(), count + 1);
  EXPECT_EQ(s.Prompt(), Msg(5553));

  // Shift+F3, F1: the centre of the drawing; Shift+F10 ends with the panel gone.
  s.Key(kKeyShiftF1 + 2).Run();
  EXPECT_EQ(s.Prompt(), Msg(5557));
  s.Key(kKeyF1).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5602)));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(Dwg()->view[16], 0);
  EXPECT_EQ(g_panelShown, (std::vector<bool>{true, false}));
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

}  // namespace
