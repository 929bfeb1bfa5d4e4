// The rectangle command through the input gate: four lines, nested double
// lines, four joined walls, the centre mark, equal corners, undo.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/building/rectangle/rectanglecmd.h"
#include "commands/building/tests/wall_session.h"
#include "commands/draw2d/text/draw2dsettings.h"

namespace {

// Drives the rectangle command with scripted clicks and keys, then reads the stored entities back
// from the drawing. The drawing's modes, set before the command starts, decide what two corner
// clicks produce: four plain lines, two nested rectangles of lines, or four walls. The line checks
// depend on storage order, since the lines are grouped in fours as they come from AllEntities. A
// test ends its session with kExit, after which Run returns false, and only then undoes.
constexpr int16_t kF4 = 318, kExit = 349;

class RectangleTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // lines below would run on a drawing that was not set up.
    if (HasFatalFailure()) return;
    RegisterRectangleCommand();
    // The plain-line state every test starts from; a test that wants double lines, walls or the
    // mark switches them on itself.
    Dwg()->doubleLineMode = 0;
    Dwg()->zak = 0;
    Dwg()->draw.PolyCentreMark = 0;
  }
  std::vector<TEntRec> Kind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // The plan box of the lines (x1, y1, x2, y2), in the order given.
  struct Box {
    float x1, y1, x2, y2;
  };
  // Takes each four consecutive lines as one rectangle, so 8 lines give 2 boxes; a remainder of
  // fewer than four is ignored. The lines must therefore be stored rectangle by rectangle.
  static std::vector<Box> Boxes(const std::vector<TEntRec>& lines) {
    std::vector<Box> out;
    for (size_t i = 0; i + 4 <= lines.size(); i += 4) {
      // Starts inverted, so the first end point sets all four bounds.
      Box b{1e9f, 1e9f, -1e9f, -1e9f};
      for (size_t k = i; k < i + 4; ++k)
        for (const TVec3& p : {lines[k].lin.pt1, lines[k].lin.pt2}) {
          b.x1 = std::min(b.x1, p.x), b.y1 = std::min(b.y1, p.y);
          b.x2 = std::max(b.x2, p.x), b.y2 = std::max(b.y2, p.y);
        }
      out.push_back(b);
    }
    return out;
  }
};

TEST_F(RectangleTest, FourLinesWhicheverCornerComesFirst) {
  ScriptedSession s;
  s.Start(kCmdRectangle);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Obdélník, první roh:");
  s.Click(1000, 0).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Obdélník, protější roh:");
  s.Click(0, 600).Run();
  std::vector<TEntRec> lines = Kind(1);
  ASSERT_EQ(lines.size(), 4u);
  Box b = Boxes(lines)[0];
  EXPECT_FLOAT_EQ(b.x1, 0);
  EXPECT_FLOAT_EQ(b.y1, 0);
  EXPECT_FLOAT_EQ(b.x2, 1000);
  EXPECT_FLOAT_EQ(b.y2, 600);
  EXPECT_EQ(lines[0].lin.pt1.x, 0);  // normalised: the first side starts at the lower left
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(Utf8(s.Prompt()), "Obdélník, první roh:");

  // Equal corners (z apart does not count): no entity.
  s.Click(50, 50).Run();
  s.Click(50, 50).Run();
  EXPECT_EQ(Kind(1).size(), 4u);
  // F4 switches the centre mark on, in state 1.
  s.Key(kExit).Run();
  s.Key(kF4).Run();
  EXPECT_EQ(Utf8(s.Info()), "Značka zapnuta");
  EXPECT_EQ(Dwg()->draw.PolyCentreMark, 1);
  s.Click(0, 0).Click(200, 100).Run();
  std::vector<TEntRec> marks = Kind(5);
  ASSERT_EQ(marks.size(), 1u);
  // The middle of the diagonal from 0,0 to 200,100.
  EXPECT_FLOAT_EQ(marks[0].mrk.mrkpnt.x, 100);
  EXPECT_FLOAT_EQ(marks[0].mrk.mrkpnt.y, 50);

  // After the earlier kExit the command still took F4 and two clicks; this one ends it.
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  // One step removes the second rectangle's four lines together with its mark, leaving the first
  // rectangle.
  EXPECT_EQ(Kind(1).size(), 4u);
  EXPECT_TRUE(Kind(5).empty());
}

TEST_F(RectangleTest, DoubleLinesAroundOrBesideThePickedRectangle) {
  Dwg()->doubleLineMode = 1;
  // The two rectangles lie 100 apart. Centred, each is 50 off the picked one: 0..1000 in x becomes
  // 50..950 and -50..1050. Otherwise the picked rectangle is kept and the second lies 100 from it,
  // on the side of the side point.
  struct Case {
    const char* what;
    uint8_t centred, secondPen;
    float sideX;              // the side point's x (y 300), 0 for none
    Box inner, outer;         // the two rectangles as stored
    bool innerSecond;         // the first stored gets the second pen
  } cases[] = {
      {"centred on the axis", 1, 0, 0, {50, 50, 950, 550}, {-50, -50, 1050, 650}, false},
      {"one face, second outside", 0, 0, 1500, {0, 0, 1000, 600}, {-100, -100, 1100, 700}, false},
      {"second pen inside", 1, 1, 500, {50, 50, 950, 550}, {-50, -50, 1050, 650}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the drawing between cases, as the count of 8 lines below covers the whole drawing.
    for (const TEntRec& e : AllEntities()) {
      TEntRec x = e;
      EntDelete(x);
    }
    DoubleLineSettings().centred = c.centred;
    DoubleLineSettings().secondPen = c.secondPen;
    DoubleLineSettings().secondPenColour = 12;
    ScriptedSession s;
    s.Start(kCmdRectangle);
    s.Click(0, 0).Click(1000, 600).Run();
    if (c.sideX != 0) {
      EXPECT_EQ(Utf8(s.Prompt()), c.centred ? "Zadejte bod na vnější straně" : "Bod na straně dvojité čáry:");
      s.Click(c.sideX, 300).Run();
    }
    std::vector<TEntRec> lines = Kind(1);
    ASSERT_EQ(lines.size(), 8u);
    std::vector<Box> b = Boxes(lines);
    for (auto [got, want] : {std::pair{b[0], c.inner}, {b[1], c.outer}}) {
      EXPECT_FLOAT_EQ(got.x1, want.x1);
      EXPECT_FLOAT_EQ(got.y1, want.y1);
      EXPECT_FLOAT_EQ(got.x2, want.x2);
      EXPECT_FLOAT_EQ(got.y2, want.y2);
    }
    EXPECT_EQ(lines[0].color == 12, c.innerSecond);
    EXPECT_NE(lines[4].color, 12);
    s.Key(kExit);
    EXPECT_FALSE(s.Run());
  }
}

TEST_F(RectangleTest, FourWallsJoinedAtTheirCornersAndUndoneInOneStep) {
  Dwg()->doubleLineMode = 1;
  // With doubleLineMode also on, the same two clicks give walls instead of lines.
  Dwg()->zak = 1;
  DwgSetF32(kS1BaseHeight, 0);
  DwgSetF32(kS1TopHeight, 3000);
  ScriptedSession s;
  s.Start(kCmdRectangle);
  s.Click(0, 0).Click(2000, 1000).Run();
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 4u);
  for (const TEntRec& e : w) {
    EXPECT_FLOAT_EQ(e.wall.Bound.Width, 100);
    EXPECT_FLOAT_EQ(e.wall.Bound.Hite, 3000);
    // One junction for each of the wall's two corners.
    ASSERT_EQ(Juncs(e).size(), 2u);
  }
  EXPECT_NEAR(AxisEnd(w[0], -1).x, -50, 1e-3);  // carried to the outer corner of the join
  EXPECT_EQ(UndoStepCount(), 1);
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Walls().empty());
}

}  // namespace
