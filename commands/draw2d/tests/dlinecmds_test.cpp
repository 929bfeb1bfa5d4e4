// Sessions of the double-line menu and the opening commands: a wall of two
// lines drawn from the menu and cut, windows with and without their cut,
// and the four door kinds, each checked field by field and undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

class DoubleLineTest : public TextSessionTest {
 protected:
  // A wall of width 128 along x from 0 to 1024, drawn in the menu.
  void DrawWall(ScriptedSession& s) {
    s.Click(0, 0).Click(1024, 0).Key(kKeyShiftF10).Click(0, 128).Click(1024, 128).Key(kKeyShiftF10);
  }
  static bool HasLine(const std::vector<TEntRec>& lines, float x1, float y1, float x2, float y2) {
    for (const TEntRec& e : lines) {
      const TVec3 &a = e.lin.pt1, &b = e.lin.pt2;
      auto near = [](const TVec3& p, float x, float y) { return std::fabs(p.x - x) < 0.05f && std::fabs(p.y - y) < 0.05f; };
      if ((near(a, x1, y1) && near(b, x2, y2)) || (near(a, x2, y2) && near(b, x1, y1))) return true;
    }
    return false;
  }
};

// F1 "Dvojčára" and a chain of clicks around a corner: the side point is
// asked once, for the figure's first segment (with its own prompt), then
// every click makes the next segment, mitred at the corner, and the rubber
// band follows from the last point.
TEST_F(DoubleLineTest, AChainOfClicksMakesEverySegmentWithTheRubberBand) {
  ScriptedSession s;
  s.Start(kCmdDoubleLineMenu);
  s.Key(kKeyF1).Run();
  ASSERT_EQ(Dwg()->doubleLineMode, 1);
  ASSERT_EQ(DoubleLineSettings().centred, 0);  // one-sided: along the clicked line
  s.Click(0, 0).Click(1024, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(520));
  s.Click(512, 300).Run();  // left of the first segment
  EXPECT_EQ(Ents(VXEntLin).size(), 2u);
  EXPECT_EQ(DragState().DragRubberLine, 1);
  ExpectNear(DragState().DragBase, 1024, 0, "rubber band from the corner");
  const struct {
    float x, y;
    size_t lines;
  } chain[] = {{1024, 1024, 4}, {0, 1024, 6}};
  for (const auto& c : chain) {
    s.Click(c.x, c.y).Run();
    EXPECT_EQ(Ents(VXEntLin).size(), c.lines) << c.x << " " << c.y;
    EXPECT_EQ(DragState().DragRubberLine, 1);
    ExpectNear(DragState().DragBase, c.x, c.y, "rubber band from the last point");
  }
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(DragState().DragRubberLine, 0);
  const auto lines = Ents(VXEntLin);
  const float w = 128;
  // The clicked lines themselves and the inner lines, mitred at both corners.
  EXPECT_TRUE(HasLine(lines, 0, 0, 1024, 0));
  EXPECT_TRUE(HasLine(lines, 1024, 0, 1024, 1024));
  EXPECT_TRUE(HasLine(lines, 1024, 1024, 0, 1024));
  EXPECT_TRUE(HasLine(lines, 0, w, 1024 - w, w));
  EXPECT_TRUE(HasLine(lines, 1024 - w, w, 1024 - w, 1024 - w));
  EXPECT_TRUE(HasLine(lines, 1024 - w, 1024 - w, 0, 1024 - w));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(579));  // back in the menu
}

TEST_F(DoubleLineTest, TheMenuShowsItsSwitchesAndCutOutSplitsBothLinesWithJambs) {
  ScriptedSession s;
  s.Start(kCmdDoubleLineMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(34 + 3247, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(579));
  EXPECT_EQ(s.KeyLabel(11), ScriptedSession::Msg(3459, 8));
  s.Key(kKeyF1).Run();
  EXPECT_EQ(Dwg()->doubleLineMode, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(151));
  s.Key(kKeyF1).Run();
  DrawWall(s);
  s.Run();
  ASSERT_EQ(Ents(VXEntLin).size(), 2u);
  const int stepsBefore = UndoStepCount();

  // Shift+F1: the cut-out between two points of the lower line.
  s.Key(kKeyShiftF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(507));
  s.Click(256, 0).Click(512, 0).Run();
  const auto lines = Ents(VXEntLin);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(HasLine(lines, 0, 0, 256, 0));
  EXPECT_TRUE(HasLine(lines, 512, 0, 1024, 0));
  EXPECT_TRUE(HasLine(lines, 0, 128, 256, 128));
  EXPECT_TRUE(HasLine(lines, 512, 128, 1024, 128));
  EXPECT_TRUE(HasLine(lines, 256, 0, 256, 128));
  EXPECT_TRUE(HasLine(lines, 512, 0, 512, 128));
  EXPECT_EQ(UndoStepCount(), stepsBefore + 1);

  // Undo gives the two whole lines back.
  ASSERT_TRUE(UndoStepGlobal());
  const auto back = Ents(VXEntLin);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(HasLine(back, 0, 0, 1024, 0));
  EXPECT_TRUE(HasLine(back, 0, 128, 1024, 128));

  // Points beside any wall cut nothing.
  s.Click(256, 2048).Click(512, 2048).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1448));
  EXPECT_EQ(Ents(VXEntLin).size(), 2u);
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_EQ(DoubleLineSettings().cutLines, 1);
}

TEST_F(DoubleLineTest, ASeriesWallsNewPiecesTakeTheNextNumbersAndItsPen) {
  TLineAttr pen = Dwg()->pen;
  pen.color = 5;
  TEntRec lines[2];
  for (int i = 0; i < 2; ++i) {
    EntInit(lines[i], VXEntLin);
    lines[i].lin.pt1 = TVec3{0, 128.0f * float(i), 0};
    lines[i].lin.pt2 = TVec3{1024, 128.0f * float(i), 0};
    ASSERT_TRUE(EntAdd(lines[i], pen, CurLayer()));
    lines[i].user0 = kSeriesLinkWord;
    lines[i].WallIndex = int16_t(i == 0 ? 1 : -2);
    lines[i].lastWallIndex = 2;
    ASSERT_TRUE(EntUpdate(lines[i]));
  }
  LyrEndLastGroup(CurLayer());
  ScriptedSession s;
  s.Start(kCmdCutOut);
  s.Click(256, 0).Click(512, 0).Key(kKeyShiftF10).Run();
  const auto all = Ents(VXEntLin);
  ASSERT_EQ(all.size(), 6u);
  std::vector<int16_t> numbers;
  for (const TEntRec& e : all) {
    EXPECT_EQ(e.color, 5);
    numbers.push_back(e.WallIndex);
  }
  // The originals keep 1 and -2, their copies 3 and -4, the jambs 0.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int16_t>{-4, -2, 0, 0, 1, 3}));
}

TEST_F(DoubleLineTest, LinesFarApartAreCutOnlyAfterAYes) {
  SubCmdDoubles::Install();
  for (float y : {0.0f, 640.0f}) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = TVec3{0, y, 0};
    e.lin.pt2 = TVec3{1024, y, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  ScriptedSession s;
  s.Start(kCmdCutOut);
  SubCmdDoubles::Answers().push_back(false);
  s.Click(256, 0).Click(512, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1448));
  EXPECT_EQ(Ents(VXEntLin).size(), 2u);
  SubCmdDoubles::Answers().push_back(true);
  s.Click(256, 0).Click(512, 0).Key(kKeyShiftF10).Run();
  EXPECT_EQ(Ents(VXEntLin).size(), 6u);
}

TEST_F(DoubleLineTest, AWindowWithoutCutTakesThePickedLineAsTheWallsCentre) {
  DoubleLineSettings().cutOpening = 0;
  DoubleLineSettings().cutLines = 0;
  const float base = KernelGlobals->CurBase = 0;
  ScriptedSession s;
  s.Start(kCmdWindowInLines);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(503));
  s.Click(256, 0).Click(768, 0).Click(512, 512).Run();
  const auto lines = Ents(VXEntLin);
  const auto marks = Ents(VXEntMrk);
  ASSERT_EQ(marks.size(), 1u);
  ExpectNear(marks[0].mrk.mrkpnt, 512, 64, "marker");
  // Jambs from the side point's face (64 towards it) to the other face.
  EXPECT_TRUE(HasLine(lines, 256, 64, 256, -64));
  EXPECT_TRUE(HasLine(lines, 768, 64, 768, -64));
  // Glass 24 apart about the middle, sill lines 64 out and 32 in beyond the frame.
  EXPECT_TRUE(HasLine(lines, 256, 12, 768, 12));
  EXPECT_TRUE(HasLine(lines, 256, -12, 768, -12));
  EXPECT_TRUE(HasLine(lines, 224, 128, 800, 128));
  EXPECT_TRUE(HasLine(lines, 224, -96, 800, -96));
  ASSERT_EQ(lines.size(), 10u);
  for (const TEntRec& e : lines)
    if (HasLine({e}, 224, 128, 800, 128)) {
      EXPECT_FLOAT_EQ(e.lin.pt1.z, base + 1280 - 96);
      EXPECT_FLOAT_EQ(e.lin.pt2.z, base + 1280);
    }
  EXPECT_FLOAT_EQ(KernelGlobals->CurBase, base);  // back for the next window
  EXPECT_EQ(UndoStepCount(), 1);
}

TEST_F(DoubleLineTest, AWindowCutIntoTheWallKeepsTheLinesWholeWithoutCutLines) {
  ScriptedSession s;
  s.Start(kCmdDoubleLineMenu);
  DrawWall(s);
  s.Key(kKeyF10).Run();  // the window
  s.Key(kKeyF1 + 3).Run();  // F4: cut-lines off
  EXPECT_EQ(DoubleLineSettings().cutLines, 0);
  s.Click(256, 0).Click(768, 0).Click(512, -256).Run();
  const auto lines = Ents(VXEntLin);
  EXPECT_TRUE(HasLine(lines, 0, 0, 1024, 0));
  EXPECT_TRUE(HasLine(lines, 0, 128, 1024, 128));
  EXPECT_TRUE(HasLine(lines, 256, 0, 256, 128));  // the engine's jambs
  EXPECT_TRUE(HasLine(lines, 512 - 256 - 32, 0 - 64, 768 + 32, -64));  // outer sill towards the side point
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
}

TEST_F(DoubleLineTest, DoorsOfEachKindAreDrawnIntoTheCutWall) {
  struct Case {
    int16_t kindKey;  // Shift+F3..Shift+F6
    int arcs;
  } cases[] = {{342, 1}, {343, 2}, {344, 0}, {345, 0}};
  for (const Case& c : cases) {
    for (TEntRec& e : Ents()) EntDelete(e);
    ScriptedSession s;
    s.Start(kCmdDoubleLineMenu);
    DrawWall(s);
    s.Key(kKeyF1 + 8).Key(c.kindKey).Run();  // F9: the door, then its kind
    const int16_t kind = int16_t(c.kindKey - 342);
    EXPECT_EQ(DoubleLineSettings().doorKind, kind);
    EXPECT_EQ(s.KeyLabel(13 + kind), ScriptedSession::Msg(int16_t(3634 + kind), 8));
    s.Click(256, 0).Click(768, 0);
    if (kind != 3) s.Click(512, -512);  // the opening side
    s.Click(512, -256).Run();           // confirms, the marker's face
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(kind == 0 ? 494 : 920)) << kind;
    EXPECT_EQ(int(Ents(VXEntArc).size()), c.arcs) << kind;
    EXPECT_EQ(Ents(VXEntMrk).size(), 1u) << kind;
    const auto lines = Ents(VXEntLin);
    if (kind == 0) {
      const TEntRec arc = Ents(VXEntArc)[0];
      ExpectNear(arc.arc.Center, 256, 0, "hinge");
      EXPECT_NEAR(arc.arc.Radius, 512, 0.05f);
      EXPECT_TRUE(HasLine(lines, 256, 0, 256, -512));  // the open leaf
    } else if (kind == 2) {
      // Swing pi/2: each fold's wall end lies q sqrt(2) from its jamb.
      const float f = 128 * std::sqrt(2.0f);
      EXPECT_TRUE(HasLine(lines, 256 + 128 * std::cos(0.7853982f), -128 * std::sin(0.7853982f), 256 + f, 0));
    } else if (kind == 3) {
      // Leaves 48 thick from the wall's middle line to the middle.
      EXPECT_TRUE(HasLine(lines, 256, 64, 512 + 48, 64));
      EXPECT_TRUE(HasLine(lines, 768, 64, 512 - 48, 64));
    }
    s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  }
}

TEST_F(DoubleLineTest, ASlidingDoorOfNoThicknessIsTwoLinesMeetingInTheMiddle) {
  DoubleLineSettings().doorKind = 3;
  DoubleLineSettings().leafThickness = 0;
  DoubleLineSettings().cutOpening = 0;
  DoubleLineSettings().cutLines = 0;
  DoubleLineSettings().marker = 0;
  DoubleLineSettings().frameLines = 0;
  ScriptedSession s;
  s.Start(kCmdDoorInLines);
  s.Click(256, 0).Click(768, 0).Click(0, -1024).Run();
  const auto lines = Ents(VXEntLin);
  ASSERT_EQ(lines.size(), 2u);
  // The other face is left of P1 -> P2, whatever the side point.
  EXPECT_TRUE(HasLine(lines, 256, 64, 512, 64));
  EXPECT_TRUE(HasLine(lines, 768, 64, 512, 64));
}

TEST_F(DoubleLineTest, LeavingAWindowMidwayLeavesNothingAndTheHeightsAsTheyWere) {
  KernelGlobals->CurBase = 10;
  KernelGlobals->CurHite = 20;
  ScriptedSession s;
  s.Start(kCmdWindowInLines);
  s.Click(256, 0).Click(768, 0).Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_TRUE(Ents().empty());
  EXPECT_EQ(UndoStepCount(), 0);
  EXPECT_FLOAT_EQ(KernelGlobals->CurBase, 10);
  EXPECT_FLOAT_EQ(KernelGlobals->CurHite, 20);
}

}  // namespace
