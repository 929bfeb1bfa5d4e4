// A user's editing session through the input gate: entities of every
// common kind (lines, a circle, an arc, a text, a polyline, a polygon with a
// hole, a wall with an opening, a dimension, an attribute) are rotated,
// mirrored, copied, stretched, moved onto a layer and erased, selected by
// window, crossing window and fence; undoing every step gives the drawing
// back byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/select/selfilter.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/transform/transfertrace.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/debuglog.h"
#include "platform/text/stringlist.h"
#include "kernel/expansion/tests/dimrecord.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int16_t kF1 = 315, kSF10 = 349;

// The layer choice of the transfer commands is not in this build: the test
// chooses the layer it names.
TLglAddr g_target{};
int16_t ChooseTarget(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter && arg) {
    auto* r = static_cast<TSelectLayerArgRec*>(arg);
    r->status = 0;
    r->layer = g_target;
  }
  return kResultDone;
}

class EditSessionTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // area selections
    EditSettingsPut(es);
    other = NewLayer("OTHER");
    g_target = other;
    RegisterCommand(521, ChooseTarget);

    l1 = Line(0, 0, 100, 0);
    l2 = Line(0, 50, 100, 50);
    ASSERT_TRUE(EntSetPointAtr(l1, 4945, 10, 20, 0));
    circle = Circle(300, 300, 20);
    arc = Arc(300, 100, 30, 0, float(M_PI / 2));
    text = Text(500, 100, "ABC");
    l3 = Line(500, 150, 540, 150);

    EntInit(pline, VXEntPln);
    ASSERT_TRUE(EntAdd(pline, Dwg()->pen, CurLayer()));
    const TVec3 pv[3] = {{600, 0, 0}, {700, 0, 0}, {700, 100, 0}};
    for (const TVec3& p : pv) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      ASSERT_TRUE(PolyvertAdd(v, pline.pln.firstVert, pline.pln.lastVert));
    }
    ASSERT_TRUE(EntUpdate(pline));

    EntInit(poly, VXEntPly);
    const TVec3 q[4] = {{800, 0, 0}, {900, 0, 0}, {900, 100, 0}, {800, 100, 0}};
    for (int i = 0; i < 4; ++i) poly.ply.poly[i] = q[i], poly.ply.isln[i] = 1;
    poly.ply.npnts = 4;
    ASSERT_TRUE(EntAdd(poly, Dwg()->pen, CurLayer()));
    AddSquareHole(poly, 820, 20, 20);

    wall = WallWithOpening(0, 400, 400, 400, 20, 100, 200);

    EntInit(dim, VXEntDim);
    LinearDimSet(dim.dim, 0, {0, -50, 0}, {100, -50, 0}, {50, -80, 0}, 10, 5, 2, "");
    dim.dim.frstpt = {0, -80, 0};
    dim.dim.dmtxtpt = {40, -75, 0};
    dim.dim.dmdis = 100;
    ASSERT_TRUE(EntAdd(dim, Dwg()->pen, CurLayer()));
  }
  void TearDown() override {
    RegisterCommand(521, nullptr);
    EditFixture::TearDown();
  }

  TLglAddr other{};
  TEntRec l1{}, l2{}, l3{}, circle{}, arc{}, text{}, pline{}, poly{}, wall{}, dim{};
};

void Near(const TVec3& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 0.05) << what;
  EXPECT_NEAR(p.y, y, 0.05) << what;
}

TEST_F(EditSessionTest, EveryTransformThenUndoGivesTheDrawingBackByteForByte) {
  const std::string start = Image();
  const int steps0 = UndoStepCount();

  // Rotate the two lines by 90 degrees about (50, 25): a window round them.
  {
    ScriptedSession s;
    s.Start(516);
    s.Click(50, 25).Click(-10, -10).Click(110, 60).Key(kSF10);
    EXPECT_FALSE(s.Run());
    Near(Get(l1).lin.pt1, 75, -25, "rotated l1 start");
    Near(Get(l1).lin.pt2, 75, 75, "rotated l1 end");
    Near(Get(l2).lin.pt1, 25, -25, "rotated l2 start");
  }
  // Mirror the circle and the arc across x = 250, picked by a fence.
  {
    SelAreaKindPut(3);
    ScriptedSession s;
    s.Start(518);
    s.Click(250, 0).Click(250, 500);
    s.Click(260, 60).Click(350, 60).Click(350, 340).Click(260, 340).Click(260, 60).Key(kSF10);
    EXPECT_FALSE(s.Run());
    Near(Get(circle).arc.Center, 200, 300, "mirrored circle");
    const TEntRec a = Get(arc);
    Near(a.arc.Center, 200, 100, "mirrored arc centre");
    EXPECT_NEAR(a.arc.Startang, M_PI / 2, 1e-4);
    EXPECT_NEAR(a.arc.Endang, M_PI, 1e-4);
    SelAreaKindPut(2);
  }
  // Copy the polyline 200 down, with a crossing window.
  {
    ScriptedSession s;
    s.Start(501);
    s.Click(0, 0).Click(0, -200).Click(650, 50).Key(kF1).Click(750, 150).Key(kSF10);
    EXPECT_FALSE(s.Run());
    int plines = 0;
    for (const TEntRec& e : AllEntities()) plines += e.kind == VXEntPln;
    EXPECT_EQ(plines, 2);
  }
  // Stretch the wall's front end 50 further and the dimension's second point.
  {
    ScriptedSession s;
    s.Start(563);
    s.Click(0, 0).Click(50, 0).Click(350, 380).Click(420, 420).Click(90, -60).Click(110, -40).Key(kSF10);
    EXPECT_FALSE(s.Run());
    TVec3 b, f;
    WaCoGetLine(Get(wall).wall.Bound, b, f);
    Near(b, 0, 400, "wall back stays");
    Near(f, 450, 400, "wall front stretched");
    Near(Get(dim).dim.dmpt2, 150, -50, "dimension second point");
    Near(Get(dim).dim.dmpt1, 0, -50, "dimension first point stays");
  }
  // Move a line onto the other layer, 10 to the right (the last vector).
  {
    Dwg()->LastMoveVector = TVec3{10, 0, 0};
    ScriptedSession s;
    s.Start(576);
    s.Key(322).Click(490, 140).Click(560, 160).Key(kSF10);
    EXPECT_FALSE(s.Run());
    ASSERT_EQ(Entities(other).size(), 1u);
    Near(Entities(other)[0].lin.pt1, 510, 150, "moved line");
  }
  // Erase the polygon with its hole.
  {
    ScriptedSession s;
    s.Start(566);
    s.Click(790, -10).Click(910, 110).Key(kSF10);
    EXPECT_FALSE(s.Run());
    for (const TEntRec& e : AllEntities()) EXPECT_NE(e.kind, VXEntPly);
  }
  EXPECT_TRUE(Image() != start);

  // Undo everything: the content is what it was.
  EXPECT_EQ(UndoStepCount() - steps0, 7);  // the stretch took two windows
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Image() == start);
  // Kept on purpose: the last displacement of the stretch and the settings.
  EXPECT_FLOAT_EQ(Dwg()->LastMoveVector.x, 10);
}

// Steps that free storage (erases, a join) followed by steps and work that
// take storage again (circles drawn, copies with their selection sets,
// which keep no undo note): undoing every step gives each earlier drawing
// back in turn, the erased and joined entities included.
TEST_F(EditSessionTest, ErasedAndJoinedEntitiesComeBackAfterLaterStepsTookStorage) {
  RegisterCurveCommands();
  RegisterViewMenuCommands();
  Line(1000, 0, 1100, 0);
  Line(1150, 0, 1250, 0);
  // The circle command ends the layer's last group (keeping no note of it):
  // it starts ended.
  LyrEndLastGroup(CurLayer());
  const int steps0 = UndoStepCount();
  std::vector<std::string> images{Image()};
  auto circle = [&](float x) {
    RunCommand(369, [x](ScriptedSession& s) { s.Click(x, 600).Click(x + 15, 600); });
    images.push_back(Image());
  };
  RunCommand(566, [](ScriptedSession& s) { s.Click(790, -10).Click(910, 110); });  // the polygon and its hole
  ASSERT_EQ(CountKind(VXEntPly), 0);
  images.push_back(Image());
  const int lines0 = CountKind(VXEntLin);
  RunCommand(501, [](ScriptedSession& s) {  // a copy of the short line, 300 up
    s.Click(0, 0).Click(0, 300).Click(495, 140).Click(545, 160);
  });
  images.push_back(Image());
  EXPECT_EQ(CountKind(VXEntLin), lines0 + 1);
  circle(100);
  RunCommand(544, [](ScriptedSession& s) { s.Click(1050, 0).Click(1200, 0); });  // the join
  images.push_back(Image());
  const int lines = CountKind(VXEntLin);
  RunCommand(501, [](ScriptedSession& s) {  // a copy of the new circle
    s.Click(0, 0).Click(0, 300).Click(50, 550).Click(150, 650);
  });
  images.push_back(Image());
  EXPECT_EQ(CountKind(VXEntCrc), 3);  // with the drawing's own
  circle(200);
  RunCommand(566, [](ScriptedSession& s) { s.Click(990, -10).Click(1260, 10); });  // the joined line
  EXPECT_EQ(CountKind(VXEntLin), lines - 1);
  images.push_back(Image());
  circle(300);

  ASSERT_EQ(UndoStepCount() - steps0, int(images.size()) - 1);
  for (size_t i = images.size() - 1; i-- > 0;) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_TRUE(Image() == images[i]);
  }
  EXPECT_EQ(UndoStepCount(), steps0);
  EXPECT_TRUE(Sites().empty());
}

TEST_F(EditSessionTest, ACancelledCommandLeavesNothingBehind) {
  const std::string start = Image();
  const int steps0 = UndoStepCount();
  for (int16_t cmd : {516, 517, 518, 501, 563, 566, 576, 577, 513, 514}) {
    ScriptedSession s;
    s.Start(cmd);
    s.Click(0, 0).Key(kSF10).Key(kSF10).Key(kSF10).Key(kSF10);
    s.Run();
    EXPECT_EQ(UndoStepCount(), steps0) << cmd;
    EXPECT_TRUE(Image() == start) << cmd;
    EXPECT_EQ(SelSetCount(15), 0) << cmd;
    EXPECT_EQ(SelSetCount(10), 0) << cmd;
  }
}

}  // namespace

namespace {

// The erase key of the root menu leads to the erase command, Shift+F10 back.
TEST_F(EditSessionTest, TheRootMenusEraseKeyErasesAndReturns) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  ASSERT_TRUE(s.Run());
  int slot = 0;
  for (int page = 0; page < 2 && slot == 0; ++page) {
    for (int i = 1; i <= 20; ++i)
      if (s.KeyLabel(i) == ScriptedSession::Msg(3279, 8)) slot = i;
    if (slot == 0) s.Key(kSF10).Run();
  }
  ASSERT_GT(slot, 0);
  const int before = CountKind(VXEntLin);
  s.Key(FnKeyCode(int16_t(slot))).Run();
  EXPECT_EQ(s.Prompt().substr(0, 7), (ScriptedSession::Msg(126) + ScriptedSession::Msg(125)).substr(0, 7));
  s.Click(490, 140).Click(560, 160).Run();
  EXPECT_EQ(CountKind(VXEntLin), before - 1);
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Command(), 3);  // the root menu waits again
  EXPECT_NE(s.MenuName(), ScriptedSession::Msg(3279, 8));
}


// Debug switch 1 traces each layer move: one line in the debug log with the
// command, the vector and the count; off, the log gets nothing. The drawing
// gets the same move either way.
TEST_F(EditSessionTest, DebugSwitchOneTracesALayerMoveInTheDebugLog) {
  std::filesystem::create_directories(dir_ / "log");
  DbgReset((dir_ / "log").string() + "/");
  DbgInit();
  uint8_t on = 0;
  SetTransferTraceSwitch(&on);
  Str255 logName;
  DbgLogFileName(1, logName);
  for (uint8_t sw : {1, 0}) {
    on = sw;
    Dwg()->LastMoveVector = TVec3{10, 0, 0};
    ScriptedSession s;
    s.Start(576);
    s.Key(322).Click(490, 140).Click(560, 160).Key(kSF10);
    EXPECT_FALSE(s.Run());
    std::string log;
    plat::ReadWholeFile(logName.str(), &log);
    // One line from the run with the switch on, none from the run without.
    const size_t first = log.find("command 576");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("command 576", first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("vector 10.000 0.000 0.000, entities 1"), std::string::npos) << log;
  }
  EXPECT_EQ(Entities(other).size(), 1u);
  SetTransferTraceSwitch(nullptr);
  DbgReset();
}

}  // namespace
