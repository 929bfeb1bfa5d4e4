// The cursor figure and the snap marker: what the draw pass puts on the
// screen, that the erase pass takes exactly that away, the inline previews
// and the marker shapes at their sizes.
#include "commands/draw2d/snap/cursorfig.h"

#include <map>

#include "commands/draw2d/snap/snapmark.h"
#include "commands/draw2d/tests/draw2d_fixture.h"

namespace {

class CursorFigureTest : public Draw2dTest {
 protected:
  // Lines drawn by one CursorDraw at (x, y), then by its CursorErase.
  std::pair<std::vector<TRecLine>, std::vector<TRecLine>> DrawErase(uint8_t style, int16_t x, int16_t y) {
    sink_.lines.clear();
    CursorDraw(style, x, y);
    std::vector<TRecLine> drawn = sink_.lines;
    sink_.lines.clear();
    CursorErase(style, x, y);
    return {drawn, sink_.lines};
  }
};

bool SameLines(const std::vector<TRecLine>& a, const std::vector<TRecLine>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2 ||
        a[i].mode != b[i].mode || a[i].colour != b[i].colour)
      return false;
  return true;
}

int gCalls = 0;
std::vector<TVec3> gTrail;
// A preview that grows a list on every call, as the point-list previews do.
void GrowingPreview(const TVec3& c, uint8_t) {
  ++gCalls;
  gTrail.push_back(c);
  for (size_t i = 1; i < gTrail.size(); ++i)
    DrawSink().ScreenLine(1, -1, gTrail[i - 1].x, gTrail[i - 1].y, gTrail[i].x, gTrail[i].y);
}

TEST_F(CursorFigureTest, EraseTakesAwayExactlyWhatTheDrawPassDrew) {
  DragState().DragBase = TVec3{10, 10, 0};
  DragState().DragMode = -51;
  auto [drawn, erased] = DrawErase(kCursorDraw, 40, 30);
  EXPECT_EQ(drawn.size(), 3u);  // the arrow's line and two head strokes
  EXPECT_TRUE(SameLines(drawn, erased));
  for (const TRecLine& l : drawn) EXPECT_EQ(l.mode, -1);
  EXPECT_FLOAT_EQ(KernelGlobals->CursorPoint.x, 40);
  EXPECT_FALSE(CursorFigureShown());
}

TEST_F(CursorFigureTest, EraseNeverRunsThePreviewOrChangesItsState) {
  ASSERT_TRUE(DragPreviewSetRoutine(77, GrowingPreview));
  gCalls = 0;
  gTrail = {TVec3{0, 0, 0}};
  DragState().DragMode = 77;
  auto [drawn, erased] = DrawErase(kCursorDraw, 5, 5);
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(gTrail.size(), 2u);
  EXPECT_TRUE(SameLines(drawn, erased));
  // An erase without a figure on the screen draws nothing.
  sink_.lines.clear();
  CursorErase(kCursorDraw, 5, 5);
  EXPECT_TRUE(sink_.lines.empty());
  DragPreviewSetRoutine(77, nullptr);
}

TEST_F(CursorFigureTest, CursorMarkIsTheCrossExceptInMode116WithTheDrawingStyle) {
  KernelGlobals->CursorArm[0] = KernelGlobals->CursorArm[1] = 5;
  auto [drawn, erased] = DrawErase(kCursorDraw, 40, 30);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FLOAT_EQ(drawn[0].x1, 35);
  EXPECT_FLOAT_EQ(drawn[0].y2, 35);
  EXPECT_TRUE(SameLines(drawn, erased));
  DragState().DragMode = 116;
  EXPECT_TRUE(DrawErase(kCursorDraw, 40, 30).first.empty());
  EXPECT_EQ(DrawErase(kCursorMarked, 40, 30).first.size(), 2u);
}

// The mark shows the snap aperture's square beside its cross while the
// snap is on and the square is asked for; the cross alone never does.
TEST_F(CursorFigureTest, TheCrossAloneLeavesOutTheApertureSquare) {
  KernelGlobals->CursorArm[0] = KernelGlobals->CursorArm[1] = 5;
  struct Case {
    uint8_t square;
    uint16_t kinds;
    size_t mark, cross;
  } const cases[] = {{1, 1, 6, 2}, {0, 1, 2, 2}, {1, 0, 2, 2}};
  for (const Case& c : cases) {
    Dwg()->SnapApertureSquare = c.square;
    Dwg()->SnapKinds = c.kinds;
    Dwg()->SnapAperture = 4;
    sink_.lines.clear();
    DrawCursorMark(TVec3{40, 30, 0});
    EXPECT_EQ(sink_.lines.size(), c.mark) << int(c.square) << " " << c.kinds;
    sink_.lines.clear();
    DrawCursorCross(TVec3{40, 30, 0});
    ASSERT_EQ(sink_.lines.size(), c.cross) << int(c.square) << " " << c.kinds;
    EXPECT_FLOAT_EQ(sink_.lines[0].x1, 35);
    EXPECT_FLOAT_EQ(sink_.lines[0].y2, 35);
  }
  Dwg()->SnapApertureSquare = 0;
}

TEST_F(CursorFigureTest, InlinePreviewsOfBoxAndAxisArrows) {
  struct Case {
    int16_t mode;
    uint8_t box;
    int16_t x, y;
    size_t lines;
  } cases[] = {
      {0, 1, 30, 40, 4},   // the rectangle
      {0, 1, 10, 40, 1},   // straight above the base: one line
      {0, 0, 30, 40, 0},   // box switch off
      {9, 0, 30, 10, 3},   // on the horizontal through the base: the x arrow only
      {9, 0, 30, 40, 6},   // both arrows
      {9, 0, 10, 10, 0},   // on the base: nothing
      {200, 0, 30, 40, 0}, // beyond the last mode
  };
  for (const Case& c : cases) {
    DragState().DragBase = TVec3{10, 10, 0};
    DragState().DragMode = c.mode;
    DragState().DragBoxOn = c.box;
    auto [drawn, erased] = DrawErase(kCursorNoMark, c.x, c.y);
    EXPECT_EQ(drawn.size(), c.lines) << c.mode << " " << c.x << "," << c.y;
    EXPECT_TRUE(SameLines(drawn, erased));
  }
  DragState().DragMode = 200;
  DragState().DragRubberLine = 1;
  EXPECT_EQ(DrawErase(kCursorNoMark, 30, 40).first.size(), 1u);  // only the rubber line
}

TEST_F(CursorFigureTest, StyleFollowsDragStateAndSwitches) {
  struct Case {
    int16_t mode;
    uint8_t text, box, lock;
    uint8_t style;
  } cases[] = {
      {0, 0, 0, 0, kCursorDraw}, {51, 0, 0, 0, kCursorDraw}, {-116, 0, 0, 0, kCursorNoMark},
      {12, 0, 0, 0, kCursorNoMark}, {0, 1, 0, 0, kCursorText}, {0, 0, 1, 0, kCursorNoMark},
      {0, 0, 1, 1, kCursorDraw},
  };
  for (const Case& c : cases) {
    DragState().DragMode = c.mode;
    DragState().DragBoxOn = c.box;
    KernelGlobals->TextCursorOn = c.text;
    KernelGlobals->BoxAspectLock = c.lock;
    EXPECT_EQ(CursorStyleAt(5, 5), c.style) << c.mode;
  }
  KernelGlobals->CursorSwitch101 = 1;
  EXPECT_EQ(CursorStyleAt(5, 5), kCursorDraw);
}

TEST_F(CursorFigureTest, SnapMarkerAtTheReferencePointReplacesTheSquare) {
  KernelGlobals->ShowRefPoint = 1;
  KernelGlobals->RefPoint = TVec3{20, 20, 0};
  EXPECT_EQ(DrawErase(kCursorNoMark, 0, 0).first.size(), 4u);  // the reference square
  KernelGlobals->FangTypAnzeigen = 1;
  SnapPointSet(TVec3{20, 20, 0}, 3);
  auto [drawn, erased] = DrawErase(kCursorNoMark, 0, 0);
  EXPECT_EQ(drawn.size(), 3u + 12u);  // dot and 12-gon, no square
  EXPECT_TRUE(SameLines(drawn, erased));
  SnapPointSet(TVec3{20, 20, 0}, 100);  // no marker, and no square either
  EXPECT_TRUE(DrawErase(kCursorNoMark, 0, 0).first.empty());
}

// Lines of one marker of the kind at the size.
size_t MarkerLines(TLineRecorder& sink, int kind, int16_t size) {
  KernelGlobals->FangMarkSize = size;
  TSnapPoint sp(TVec3{0, 0, 0}, kind);
  sink.lines.clear();
  SnapMarkerDraw(sp);
  return sink.lines.size();
}

TEST_F(CursorFigureTest, MarkerShapesBySizeAndKind) {
  // Size 0: the three-line dot for every kind.
  for (int kind : {0, 1, 2, 3, 5, 6, 8, 9, 11}) EXPECT_EQ(MarkerLines(sink_, kind, 0), 3u) << kind;
  // End point: a square and a stem; from size 3 on both twice, one pixel apart.
  EXPECT_EQ(MarkerLines(sink_, 1, 2), 4u + 1u);
  EXPECT_EQ(MarkerLines(sink_, 1, 3), 8u + 2u);
  EXPECT_EQ(MarkerLines(sink_, 6, 5), 4u);  // both diagonals, twice
  for (int kind : {12, 100, 101}) EXPECT_EQ(MarkerLines(sink_, kind, 5), 0u) << kind;
  // The marker colour comes from the kernel settings.
  KernelSettings->SnapMarkColour = 12;
  MarkerLines(sink_, 0, 5);
  ASSERT_FALSE(sink_.lines.empty());
  EXPECT_EQ(sink_.lines[0].colour, 12);
  EXPECT_EQ(sink_.lines[0].mode, -1);
}

TEST_F(CursorFigureTest, MarkerStepsArePixelsAndEndAtAnyZoom) {
  EXPECT_FLOAT_EQ(MarkerStepY(10.0f, 0, true), 10.0f);
  EXPECT_NEAR(MarkerStepY(10.0f, 2, true), 11.5f, 0.31f);
  EXPECT_NEAR(MarkerStepX(10.0f, 1, false), 9.5f, 0.31f);
  // Extreme zoom: a step of 0.3 pixel is far below the float resolution of
  // the coordinate, so the value cannot move; the walk ends all the same.
  GdtState().transform.kx = 1e12f;
  GdtState().transform.ky = 1e12f;
  EXPECT_FLOAT_EQ(MarkerStepY(1e6f, 3, true), 1e6f);
  EXPECT_FLOAT_EQ(MarkerStepX(1e6f, 3, false), 1e6f);
  KernelGlobals->FangMarkSize = 5;
  TSnapPoint sp(TVec3{1e6f, 1e6f, 0}, 8);
  SnapMarkerDraw(sp);  // returns
}

}  // namespace
