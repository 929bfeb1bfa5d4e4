// The cursor drag display: each setter's preview drawn at a cursor point
// into a recording sink, the sign of the mode, the rubber line, registered
// routines of other modes, and the scan previews over a small drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/entity.h"
#include "platform/text/numtext.h"

namespace {

// Checks drag previews by the lines they leave in a recorder. A setter stores a mode and its data
// in shared state, DragPreview then draws them at a cursor through the sink given to DrawSinkSet,
// and the test compares coordinates, mode and colour. The setter must therefore run before the
// draw. Drag state and sink outlast a test, so the fixtures reset both before and after.
// DragPreviewTest opens no drawing; DragScanTest works over two stored lines.
TVec3 P(float x, float y) { return TVec3{x, y, 0}; }

// A line as "x1,y1-x2,y2" rounded to 1e-3, for readable comparisons.
std::string Text(const TRecLine& l) {
  auto r = [](float v) {
    double q = std::round(double(v) * 1000.0) / 1000.0;
    if (q == 0) q = 0;  // no "-0"
    return plat::NumGeneral(q);
  };
  return r(l.x1) + "," + r(l.y1) + "-" + r(l.x2) + "," + r(l.y2);
}

class DragPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    DrawSinkSet(&sink);
    DragState() = TDragState{};
  }
  void TearDown() override {
    DragState() = TDragState{};
    // The sink is a member of the fixture, so it must be taken out before the fixture goes, or
    // later drawing would reach a dead object.
    DrawSinkSet(nullptr);
  }
  std::vector<std::string> Draw(const TVec3& cursor) {
    sink.lines.clear();
    DragPreview(cursor, 1);
    std::vector<std::string> out;
    for (const TRecLine& l : sink.lines) out.push_back(Text(l));
    return out;
  }
  TLineRecorder sink;
};

struct TModeCase {
  const char* name;
  // Run when the test reaches the case, not when the table is built: the setters overwrite one
  // shared state, so only the last would survive.
  std::function<void()> set;
  int16_t mode;      // the stored mode
  TVec3 cursor;
  int16_t colour;
  std::vector<std::string> lines;
};

// The setters count points from 1 with both ends included: 2 to 4 means (2, 0), (2, 1), (0, 1).
// The fifth point lies outside the ranges used below and would show a read too far.
const TVec3 kSquare[5] = {P(0, 0), P(2, 0), P(2, 1), P(0, 1), P(9, 9)};

// A polyline point moves by cursor less reference: with cursor (10, 20) and reference (1, 1),
// point (0, 0) goes to (9, 19). Ortho axes split the offset: from (0, 0) at a quarter turn, cursor
// (-2, 3) gives 3 along the axis and 2 across it. Three points on one line have no circle, so only
// the chord is left.
std::vector<TModeCase> Cases() {
  return {
      {"TwoLines", [] { DragTwoLines(P(0, 0), P(10, 0), false, 3); }, 104, P(5, 5), 3,
       {"5,5-0,0", "5,5-10,0"}},
      {"TwoLinesNegated", [] { DragTwoLines(P(0, 0), P(10, 0), true, 3); }, -104, P(5, 5), 3,
       {"5,5-0,0", "5,5-10,0"}},
      {"PolylineMovesRelativeToReference",
       [] { DragPolyline(kSquare, 1, 4, P(1, 1), false, false, 6); }, 108, P(10, 20), 6,
       {"9,19-11,19", "11,19-11,20", "11,20-9,20"}},
      {"PolylineClosedSubrange", [] { DragPolyline(kSquare, 2, 4, P(0, 0), true, true, 6); }, -108,
       P(1, 1), 6, {"3,1-3,2", "3,2-1,2", "1,2-3,1"}},
      {"RectHeldAtReference", [] { DragRect(P(0, 0), P(0, 0), P(4, 2), 2); }, 108, P(10, 10), 2,
       {"10,10-14,10", "14,10-14,12", "14,12-10,12", "10,12-10,10"}},
      {"PolylineRotatedQuarterTurnWithLine",
       [] { DragPolylineRotated(kSquare, 1, 2, P(0, 0), P(0, 0), 0, P(1, 0), false, false, true, 5); },
       109, P(0, 3), 5, {"1,0-1,2", "0,0-0,3"}},
      {"PolylineRotatedLessStartAngle",
       [] {
         // The cursor stands at a quarter turn from the centre. Less the start angle of kPiF / 2
         // the turn is 0, so (0, 0)-(2, 0) stays as it is.
         DragPolylineRotated(kSquare, 1, 2, P(0, 0), P(0, 0), kPiF / 2, P(0, 0), false, true, false, 5);
       },
       -109, P(0, 3), 5, {"0,0-2,0"}},
      {"RectRotatedAboutCentre", [] { DragRectRotated(P(0, 0), P(0, 0), P(2, 1), 4); }, 109, P(0, 5), 4,
       {"0,0-0,2", "0,2--1,2", "-1,2--1,0", "-1,0-0,0"}},
      {"RotatedRectAlongBaseToCursor", [] { DragRotatedRect(P(0, 0), 1, 2, 1, 3, false, 7); }, 110,
       P(10, 0), 7, {"-1,1-13,1", "13,1-13,-2", "13,-2--1,-2", "-1,-2--1,1"}},
      {"RotatedRectCursorOnBaseDrawsNothing", [] { DragRotatedRect(P(4, 4), 1, 1, 0, 0, true, 7); }, -110,
       P(4, 4), 7, {}},
      {"OrthoAxesSplitTheOffset", [] { DragOrthoAxes(P(0, 0), kPiF / 2); }, 54, P(-2, 3), 1,
       {"0,0-0,3", "0,0--2,0"}},
      {"OrthoAxesOnTheAxisDrawOneLine", [] { DragOrthoAxes(P(1, 1), 0); }, 54, P(5, 1), 1, {"1,1-5,1"}},
      {"CircleThreePointsCollinearOnlyChord", [] { DragCircle3P(P(0, 0), P(2, 0), true, false, 9); }, 107,
       P(5, 0), 9, {"0,0-2,0"}},
  };
}

TEST_F(DragPreviewTest, SettersStoreTheModeAndDrawTheirPreview) {
  for (const TModeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    c.set();
    EXPECT_EQ(DragState().DragMode, c.mode);
    EXPECT_EQ(Draw(c.cursor), c.lines);
    for (const TRecLine& l : sink.lines) {
      EXPECT_EQ(l.mode, -1);
      EXPECT_EQ(l.colour, c.colour);
    }
  }
}

// The points of a drawn circle all lie on it, and it closes.
void ExpectCircle(const std::vector<TRecLine>& lines, size_t from, size_t to, TVec3 c, float r) {
  // Asks for more than 8 chords, which also keeps to - 1 from wrapping. `to` itself is not
  // included. A failure here returns from this helper only, not from the calling test.
  ASSERT_GT(to, from + 8);
  for (size_t i = from; i < to; ++i) {
    EXPECT_NEAR(std::hypot(lines[i].x1 - c.x, lines[i].y1 - c.y), r, 1e-3);
    EXPECT_NEAR(std::hypot(lines[i].x2 - c.x, lines[i].y2 - c.y), r, 1e-3);
    if (i > from) {
      EXPECT_NEAR(lines[i - 1].x2, lines[i].x1, 1e-5);
      EXPECT_NEAR(lines[i - 1].y2, lines[i].y1, 1e-5);
    }
  }
  EXPECT_NEAR(lines[to - 1].x2, lines[from].x1, 1e-4);
  EXPECT_NEAR(lines[to - 1].y2, lines[from].y1, 1e-4);
}

TEST_F(DragPreviewTest, CirclePreviews) {
  DragCircleDiam(P(0, 0), true, true, 4);
  EXPECT_EQ(DragState().DragMode, -105);
  Draw(P(4, 0));
  // Comes first because size() - 1 would wrap on an empty list. The last line is the diameter, not
  // a chord: (0, 0) to (4, 0) gives centre (2, 0) and radius 2.
  ASSERT_GT(sink.lines.size(), 9u);
  ExpectCircle(sink.lines, 0, sink.lines.size() - 1, P(2, 0), 2);
  EXPECT_EQ(Text(sink.lines.back()), "0,0-4,0");

  DragCircleCentre(P(1, 1), false, false, 4);
  EXPECT_EQ(DragState().DragMode, 106);
  Draw(P(1, 4));
  ExpectCircle(sink.lines, 0, sink.lines.size(), P(1, 1), 3);

  DragCircle3P(P(-1, 0), P(1, 0), false, true, 4);
  EXPECT_EQ(DragState().DragMode, -107);
  Draw(P(0, 1));
  ExpectCircle(sink.lines, 0, sink.lines.size(), P(0, 0), 1);

  // A circle without size draws nothing but its line.
  DragCircleDiam(P(2, 2), true, false, 4);
  EXPECT_EQ(Draw(P(2, 2)), std::vector<std::string>{"2,2-2,2"});
}

TEST_F(DragPreviewTest, CircleChordsFollowThePixelSize) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  // Chords are about 4 pixels long: 4 * 0.01 = 0.04, and 6.283 / 0.04 = 157.08 is rounded up to
  // 158. At pixel size 10 a chord would outgrow the circle, and a minimum of 16 holds.
  KernelGlobals->PixelSize = 0.01f;
  DragCircleCentre(P(0, 0), false, false, 1);
  Draw(P(1, 0));
  EXPECT_EQ(sink.lines.size(), 158u);  // 2 pi / 0.04
  KernelGlobals->PixelSize = 10.0f;
  Draw(P(1, 0));
  EXPECT_EQ(sink.lines.size(), 16u);
  KernelGlobalsFree();
}

TEST_F(DragPreviewTest, DirectionArrowOfMode50) {
  // The state is filled by hand here. DragAux gives the direction and the cursor's distance from
  // the base the length: (0, 5) and 10 put the tip at (0, 10), with barbs 4 back and 1 to each
  // side. A cursor on the base leaves no length, DragAux on the base no direction, and neither
  // draws anything.
  DragState().DragMode = 50;
  DragState().DragBase = P(0, 0);
  DragState().DragAux = P(0, 5);
  EXPECT_EQ(Draw(P(10, 0)), (std::vector<std::string>{"0,0-0,10", "0,10--1,6", "0,10-1,6"}));
  for (const TRecLine& l : sink.lines) EXPECT_EQ(l.colour, 8);
  EXPECT_TRUE(Draw(P(0, 0)).empty());
  DragState().DragAux = P(0, 0);
  EXPECT_TRUE(Draw(P(3, 3)).empty());
}

TEST_F(DragPreviewTest, RubberLineInEveryModeAndUnknownModesDrawOnlyIt) {
  DragState().DragRubberLine = 1;
  DragState().DragBase = P(1, 2);
  for (int16_t mode : {int16_t(0), int16_t(200), int16_t(-300), int16_t(117)}) {
    DragState().DragMode = mode;
    EXPECT_EQ(Draw(P(5, 6)), std::vector<std::string>{"5,6-1,2"}) << mode;
  }
  DragTwoLines(P(0, 0), P(1, 0), false, 3);
  // Two lines to the fixed points plus the rubber line: the setter leaves that switch on.
  EXPECT_EQ(Draw(P(5, 6)).size(), 3u);
  DragClear();
  EXPECT_EQ(DragState().DragMode, 0);
  EXPECT_EQ(DragState().DragRubberLine, 0);
  EXPECT_TRUE(Draw(P(5, 6)).empty());
}

// A preview routine gets just the cursor and the draw flag, so its calls are noted in a global,
// which the test clears before use.
std::vector<std::pair<int, int>> gCalls;
void Mode12(const TVec3& cur, uint8_t draw) { gCalls.push_back({int(cur.x), draw}); }

TEST_F(DragPreviewTest, RegisteredRoutinesOfOtherModes) {
  gCalls.clear();
  EXPECT_TRUE(DragPreviewSetRoutine(12, Mode12));
  EXPECT_FALSE(DragPreviewSetRoutine(108, Mode12));  // drawn here
  EXPECT_FALSE(DragPreviewSetRoutine(121, Mode12));
  EXPECT_FALSE(DragPreviewSetRoutine(-12, Mode12));
  // Routines are registered under the positive number, yet a stored -12 finds the one of 12. The
  // draw flag is handed on as given, so the routine runs for 0 too.
  DragState().DragMode = -12;
  DragPreview(P(7, 0), 0);
  DragPreview(P(8, 0), 1);
  EXPECT_EQ(gCalls, (std::vector<std::pair<int, int>>{{7, 0}, {8, 1}}));
  EXPECT_TRUE(DragPreviewSetRoutine(12, nullptr));
  DragPreview(P(9, 0), 1);
  EXPECT_EQ(gCalls.size(), 2u);
}

// The routine of a mode as a caller that draws the preview itself finds
// it: the one drawn here, the registered one, either sign, none above 120.
TEST_F(DragPreviewTest, TheRoutineOfAModeIsFoundForEitherSign) {
  ASSERT_TRUE(DragPreviewSetRoutine(12, Mode12));
  ASSERT_TRUE(DragPreviewSetRoutine(13, nullptr));
  const TDragPreviewProc own = DragPreviewRoutine(104);
  ASSERT_NE(own, nullptr);
  struct Case {
    int16_t mode;
    TDragPreviewProc want;
  } const cases[] = {{-104, own}, {12, Mode12}, {-12, Mode12}, {13, nullptr}, {121, nullptr}, {-121, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(DragPreviewRoutine(c.mode), c.want) << c.mode;
  EXPECT_NE(DragPreviewRoutine(105), own) << "each mode its own";
  DragPreviewSetRoutine(12, nullptr);
}

TEST_F(DragPreviewTest, PolylinePointsAreCappedAndBadRangesDrawNothing) {
  std::vector<TVec3> many(400);
  for (size_t i = 0; i < many.size(); ++i) many[i] = P(float(i), 0);
  // All 400 points are asked for, but only kDragPolyMax are kept; n points left open draw n - 1
  // lines. The rotated setter has its own limit.
  DragPolyline(many.data(), 1, 400, P(0, 0), false, false, 1);
  EXPECT_EQ(DragPreviewBlock().count, kDragPolyMax);
  EXPECT_EQ(Draw(P(0, 0)).size(), size_t(kDragPolyMax - 1));
  DragPolylineRotated(many.data(), 1, 400, P(0, 0), P(0, 0), 0, P(0, 0), true, false, false, 1);
  EXPECT_EQ(DragPreviewBlock().count, kDragRotPolyMax);
  // A start past the end is an empty range, which draws no line even with closing on. A null point
  // list ends the same way.
  DragPolyline(many.data(), 5, 4, P(0, 0), true, false, 1);
  EXPECT_TRUE(Draw(P(1, 1)).empty());
  DragPolyline(nullptr, 1, 4, P(0, 0), true, false, 1);
  EXPECT_TRUE(Draw(P(1, 1)).empty());
}

TEST_F(DragPreviewTest, DrawRubberLineInTheCurrentColourInExclusiveOr) {
  DrawRubberLine(P(1, 2), P(3, 4));
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(Text(sink.lines[0]), "1,2-3,4");
  EXPECT_EQ(sink.lines[0].mode, -1);
  EXPECT_EQ(sink.lines[0].colour, 1);  // the default pen without a drawing
}

// ---- scan previews over an open drawing -----------------------------------------------------

class DragScanTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("DRAGSCAN"), 0);
    DrawSinkSet(&sink);
    DragState() = TDragState{};
    // The lines are stored in colour 4, and the drawing's pen is then set to 11. Draw expects 11,
    // so the preview must use the current pen, not the stored colour.
    TLineAttr pen{4, 1, 1, 0, 1.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = P(float(i), 0);
      e.lin.pt2 = P(float(i), 1);
      ASSERT_TRUE(EntAdd(e, pen, CurLayer()));
    }
    Dwg()->pen.color = 11;
  }
  void TearDown() override {
    DragState() = TDragState{};
    DrawSinkSet(nullptr);
    DrawingDbTest::TearDown();
  }
  std::vector<std::string> Draw(const TVec3& cursor) {
    sink.lines.clear();
    DragPreview(cursor, 1);
    std::vector<std::string> out;
    for (const TRecLine& l : sink.lines) {
      EXPECT_EQ(l.mode, -1);
      EXPECT_EQ(l.colour, 11);
      out.push_back(Text(l));
    }
    return out;
  }
  TLineRecorder sink;
};

TEST_F(DragScanTest, ScanMovedWithTheCursorFromTheBase) {
  TEntScan scan;
  ScanInit(scan);
  // The offset is cursor less base, (11, 21) - (1, 1) = (10, 20), and is added to both stored
  // lines.
  DragScanMove(scan, P(1, 1));
  EXPECT_EQ(DragState().DragMode, -101);
  const std::vector<std::string> want{"10,20-10,21", "11,20-11,21"};
  EXPECT_EQ(Draw(P(11, 21)), want);
  EXPECT_EQ(Draw(P(11, 21)), want);  // every call walks the scan afresh
}

TEST_F(DragScanTest, ScanRotatedAboutTheCentreThenMoved) {
  TEntScan scan;
  ScanInit(scan);
  // The turn comes before the move: at a quarter turn (0, 1) goes to (-1, 0), and adding (5, 0)
  // gives (4, 0).
  DragScanRotate(scan, P(0, 0), P(0, 0), 0, P(5, 0));
  EXPECT_EQ(DragState().DragMode, -103);
  EXPECT_EQ(Draw(P(0, 2)), (std::vector<std::string>{"5,0-4,0", "5,1-4,1"}));
  // The start angle is taken off the cursor's direction.
  DragScanRotate(scan, P(0, 0), P(0, 0), kPiF / 2, P(0, 0));
  EXPECT_EQ(Draw(P(0, 2)), (std::vector<std::string>{"0,0-0,1", "1,0-1,1"}));
}

TEST_F(DragScanTest, EmptyScanDrawsNothing) {
  TEntScan scan;
  ScanInit(scan);
  // Neither line was put into set 3, so the scan finds nothing to draw although the mode is set.
  ScanSetSelection(scan, 3);
  DragScanMove(scan, P(0, 0));
  EXPECT_TRUE(Draw(P(4, 4)).empty());
}

}  // namespace
