// Sessions of the move commands from the root menu: a vector from two
// points moves each selection by it, F9 turns it round, and the selection-
// first move copies to several targets from one base point. The entity
// selection belongs to the editing commands; a small double stands in for
// it here: a click picks the entity there into set 8, a key ends it.
#include <gtest/gtest.h>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "shell/kernelwire.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/tests/line_sink.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "testing/portscope.h"

namespace {

struct TPickState {
  int32_t state;
  TPointArgRec point;
};

int16_t PickSelection(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TPickState));
  auto& s = StateOf<TPickState>(state);
  auto& a = *static_cast<TSelectMsgArgRec*>(arg);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.point = TPointArgRec{};
    CallGetPoint(0, s.point, result);
    return result;
  }
  if (mode != kModeStep) return kResultDone;
  if (s.point.resultKind != 0) {
    a.resultKind = 2;
    a.key = s.point.keyCode;
    return kResultDone;
  }
  SelSetClear(8);
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  if (EntPick(e, s.point.point, scan, false, false)) SelSetAdd(8, e);
  ScanInit(*a.scan);
  ScanSetSelection(*a.scan, 8);
  a.resultKind = 0;
  return kResultDone;
}

class MoveSessionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    KernelServicesInstall();  // the moves go through the kernel's transfer port
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "U.JNL").string(), (dir_ / "R.JNL").string()));
    GdtCallReset();
    CursorSetStyle(1);
    RegisterCommand(503, PickSelection);
    Dwg()->SnapAperture = 10;
    // One line to move.
    TEntRec e{};
    EntInit(e, 1);
    e.lin.pt1 = TVec3{0, 0, 0};
    e.lin.pt2 = TVec3{256, 0, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  std::vector<TEntRec> Lines() { return Entities(CurLayer()); }
};

void ExpectLine(const TEntRec& e, float x1, float y1, float x2, float y2, const char* what) {
  EXPECT_NEAR(e.lin.pt1.x, x1, 1e-2) << what;
  EXPECT_NEAR(e.lin.pt1.y, y1, 1e-2) << what;
  EXPECT_NEAR(e.lin.pt2.x, x2, 1e-2) << what;
  EXPECT_NEAR(e.lin.pt2.y, y2, 1e-2) << what;
}

TEST_F(MoveSessionTest, AVectorMovesOneSelectionAfterAnother) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyF1).Run();  // page 1, F1: the move
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(22 + 3247, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(361));
  s.Click(0, 0).Click(128, 256).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(1478).substr(0, 4)), std::string::npos);
  const int steps = UndoStepCount();
  s.Click(128, 0).Run();  // the line is selected and moved
  ASSERT_EQ(Lines().size(), 1u);
  ExpectLine(Lines()[0], 128, 256, 384, 256, "moved");
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_FLOAT_EQ(Dwg()->LastMoveVector.y, 256);
  // F9 turns the vector round; the next selection goes back.
  s.Key(kKeyF1 + 8).Click(256, 256).Run();
  ExpectLine(Lines()[0], 0, 0, 256, 0, "moved back");
  EXPECT_FLOAT_EQ(Dwg()->LastMoveVector.y, 256);  // the turned vector is not the last one
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
}

// The count of the elements moved belongs to the move: it stays while the
// move asks for the next selection and goes when the move ends; a text the
// root writes meanwhile is not taken away.
TEST_F(MoveSessionTest, TheMovesCountGoesWhenTheMoveEnds) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyF1).Click(0, 0).Click(128, 256).Click(128, 0).Run();
  EXPECT_EQ(s.Info(), "1" + ScriptedSession::Msg(132) + ScriptedSession::Msg(8932));
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
  EXPECT_EQ(s.Info(), "") << "the count went with the move";
  // A count another path has written over stays as that path wrote it.
  s.Key(kKeyF1).Click(0, 256).Click(0, 0).Click(128, 256).Run();
  EXPECT_EQ(s.Info(), "1" + ScriptedSession::Msg(132) + ScriptedSession::Msg(8932));
  s.ShowInfoText("Příliš žluťoučký kůň úpěl ďábelské ódy");
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Info(), "Příliš žluťoučký kůň úpěl ďábelské ódy");
}

TEST_F(MoveSessionTest, CopiesGoFromOneBasePointUntilShiftF10) {
  Dwg()->CopyMode = 1;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyF1).Key(kKeyF1).Run();  // the move, then F1: select first
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(277 + 3247, 8));
  s.Click(128, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1595));
  const int steps = UndoStepCount();
  s.Click(0, 0).Click(0, 256).Click(0, 512).Run();
  EXPECT_EQ(UndoStepCount(), steps + 2);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  ExpectLine(lines[0], 0, 0, 256, 0, "the original stays");
  ExpectLine(lines[1], 0, 256, 256, 256, "first copy");
  ExpectLine(lines[2], 0, 512, 256, 512, "second copy");
  s.Key(kKeyShiftF10).Run();  // back to the selection
  EXPECT_EQ(SelSetCount(15), 0);
  s.Key(kKeyShiftF10).Run();  // the selection's exit ends the command
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(22 + 3247, 8));
}

TEST_F(MoveSessionTest, WithoutASelectionCommandTheMoveEnds) {
  const int16_t none[] = {503};
  RegisterCommand(503, nullptr);
  RegisterUnavailable(none, 1);
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyF1).Click(0, 0).Click(128, 0).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6997)), std::string::npos);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));  // back in the root menu
  ExpectLine(Lines()[0], 0, 0, 256, 0, "unmoved");
}

}  // namespace

namespace {

// The move preview draws the selected entities moved with the cursor while
// they are no more than the limit, else the box of their extents.
TEST_F(MoveSessionTest, ThePreviewDrawsTheEntitiesUpToItsLimit) {
  TLineRecorder sink;
  const PortScope port(DrawSinkSet, &sink);
  ExpandInstallCurveRoutines();  // the screen's own expansion of circles
  TEntRec c{};
  EntInit(c, 2);
  c.arc.Center = TVec3{1000, 1000, 0};
  c.arc.Radius = 100;
  ASSERT_TRUE(EntAdd(c, Dwg()->pen, CurLayer()));
  for (const TEntRec& e : Entities(CurLayer())) {
    TEntRec m = e;
    SelSetAdd(15, m);
  }
  struct Case {
    int16_t limit;
    bool box;
  } cases[] = {{0, true}, {2, false}, {1, true}};
  for (const Case& k : cases) {
    Dwg()->MovePreviewLimit = k.limit;
    DragMoveStart(TVec3{0, 0, 0});
    sink.lines.clear();
    PreviewMoveSelection(TVec3{10, 20, 0}, 1);
    if (k.box) {
      ASSERT_EQ(sink.lines.size(), 4u) << k.limit;
      EXPECT_NEAR(std::fmin(sink.lines[0].x1, sink.lines[0].x2), 10, 1e-3);  // the line's start, moved
      EXPECT_NEAR(std::fmax(sink.lines[1].y1, sink.lines[1].y2), 1120, 2);  // the circle's top (its chords), moved
    } else {
      EXPECT_GT(sink.lines.size(), 8u) << "the line and the circle's chords";
      EXPECT_NEAR(sink.lines[0].x1, 10, 1e-3);
      EXPECT_NEAR(sink.lines[0].y1, 20, 1e-3);
    }
  }
  DragClear();
}

}  // namespace
