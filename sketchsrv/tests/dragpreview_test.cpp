// The editor's cursor figure: its marker turned by the cursor direction
// over the snap aperture, the drag preview of each mode, the erase that
// takes away exactly what was drawn, and the picture windows left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands/draw2d/snap/cursorfig.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "sketchsrv/cursormarker.h"
#include "sketchsrv/dragpreview.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {
namespace {

struct TLine {
  int16_t mode;
  float x1, y1, x2, y2;
  bool operator==(const TLine& o) const {
    return mode == o.mode && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
};

// The screen lines drawn while it is the sink; the rest goes on below.
class TLineRecord final : public TDrawSinkRelay {
 public:
  TLineRecord() : TDrawSinkRelay(&DrawSink()) { DrawSinkSet(this); }
  ~TLineRecord() override { DrawSinkSet(inner_); }
  std::vector<TLine> lines;
  int markers = 0;
  std::vector<TLine> Take() {
    std::vector<TLine> out;
    out.swap(lines);
    return out;
  }

  void ScreenLine(int16_t, int16_t mode, float x1, float y1, float x2, float y2) override {
    lines.push_back({mode, x1, y1, x2, y2});
  }
  void ScreenMarker(int16_t, int16_t, int16_t, float, float) override { ++markers; }
};

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// The line joins the two points (either way round).
bool Joins(const TLine& l, float ax, float ay, float bx, float by) {
  return (Near(l.x1, ax) && Near(l.y1, ay) && Near(l.x2, bx) && Near(l.y2, by)) ||
         (Near(l.x1, bx) && Near(l.y1, by) && Near(l.x2, ax) && Near(l.y2, ay));
}

class CursorMarkerDrawn : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    KernelGlobals->CursorArm[0] = KernelGlobals->CursorArm[1] = 3;
  }
  void TearDown() override {
    CursorMarker() = TCursorMarker{};
    DragClear();
    WorkingDrawing::TearDown();
  }
  void Turn(double degrees) {
    KernelGlobals->GridCos = float(std::cos(degrees * M_PI / 180));
    KernelGlobals->GridSin = float(std::sin(degrees * M_PI / 180));
  }
};

// With the snap on and its aperture asked for, the marker is the aperture
// (its pixels in drawing units) turned by the cursor's direction, in place
// of the kernel's upright square; the kernel's cross comes first unless a
// counter has reached 2.
TEST_F(CursorMarkerDrawn, TheApertureShowsTurnedByTheCursorDirection) {
  struct Case {
    uint8_t square;
    uint16_t kinds;
    int16_t aperture;
    double degrees;
    int16_t counter;
    int cross, rectangle;  // lines of each expected
  } const cases[] = {
      {1, 1, 5, 30, 0, 2, 4},  {1, 1, 5, 0, 0, 2, 4},  {0, 1, 5, 30, 0, 2, 0},
      {1, 0, 5, 30, 0, 2, 0},  {1, 1, 0, 30, 0, 2, 0}, {1, 1, 5, 30, 2, 0, 4},
      {1, 1, 5, 90, 1, 2, 4},
  };
  const TVec3 p{100, 50, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.square) + " " + std::to_string(c.kinds) + " " + std::to_string(c.aperture) +
                 " " + std::to_string(c.degrees) + " " + std::to_string(c.counter));
    Dwg()->SnapApertureSquare = c.square;
    Dwg()->SnapKinds = c.kinds;
    Dwg()->SnapAperture = c.aperture;
    Turn(c.degrees);
    TLineRecord rec;
    CursorMarkerFeed();
    CursorMarker().counters[0] = c.counter;
    CursorRectangle(p);
    const std::vector<TLine> lines = rec.Take();
    ASSERT_EQ(int(lines.size()), c.cross + c.rectangle);
    for (const TLine& l : lines) EXPECT_EQ(l.mode, -1) << "exclusive-or";
    if (c.cross) {
      EXPECT_TRUE(Joins(lines[0], p.x - 3, p.y - 3, p.x + 3, p.y + 3));
    }
    if (!c.rectangle) continue;
    // The corners of the aperture of half size h turned about p.
    const float h = float(c.aperture) * 2;  // two drawing units a pixel
    const double a = c.degrees * M_PI / 180;
    auto corner = [&](int sx, int sy, float& x, float& y) {
      x = float(p.x + sx * h * std::cos(a) - sy * h * std::sin(a));
      y = float(p.y + sx * h * std::sin(a) + sy * h * std::cos(a));
    };
    const int order[5][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      float ax, ay, bx, by;
      corner(order[i][0], order[i][1], ax, ay);
      corner(order[i + 1][0], order[i + 1][1], bx, by);
      EXPECT_TRUE(Joins(lines[size_t(c.cross + i)], ax, ay, bx, by)) << i;
    }
  }
}

// A picture port that counts what the cursor figure tells it.
class TCountingPictures final : public IPicturePort {
 public:
  int told = 0;
  int16_t FreeSlot() override { return -1; }
  void SetFile(int16_t, const std::string&, uint8_t, uint8_t, uint8_t) override {}
  void Move(int16_t, float, float, float, float) override {}
  void UpdateScreenRect(int16_t) override {}
  void StoreAttr(int16_t) override {}
  bool Resolution(float&) override { return false; }
  void SetPixelSize(float) override {}
  void DefaultScale() override {}
  void RedrawPictures() override {}
  void PointerDrawn(int16_t, int16_t) override { ++told; }
  void PointerErasing() override { ++told; }
};

int g_ownRoutineCalls = 0;
// A module's own preview of a mode: one line from the cursor to the origin.
void OwnPreview(const TVec3& c, uint8_t) {
  ++g_ownRoutineCalls;
  DrawSink().ScreenLine(1, -1, c.x, c.y, 0, 0);
}

class DragPreviewFigure : public CursorMarkerDrawn {};

// Each style's figure at the cursor: the marker (not in mode 116 unless the
// style asks for it), the rubber line and the mode's preview; the end takes
// away exactly the lines the begin drew, and neither touches the pictures'
// windows.
TEST_F(DragPreviewFigure, EachStyleDrawsItsMarksAndTheModesPreviewAndTheEndTakesThemAway) {
  ASSERT_TRUE(DragPreviewSetRoutine(60, &OwnPreview));
  TCountingPictures pictures;
  IPicturePort* kept = PicturePort();
  PicturePortSet(&pictures);
  Turn(0);
  Dwg()->SnapApertureSquare = 0;
  const TVec3 a{0, 0, 0}, b{200, 0, 0};
  struct Case {
    const char* name;
    std::function<void()> drag;
    uint8_t style;
    int lines;
  } const cases[] = {
      {"no drag", [] { DragClear(); }, kCursorDraw, 2},
      {"two lines", [&] { DragTwoLines(a, b, false, 3); }, kCursorDraw, 4},
      {"rubber line",
       [&] {
         DragTwoLines(a, b, false, 3);
         DragState().DragRubberLine = 1;
         DragState().DragBase = b;
       },
       kCursorDraw, 5},
      {"negated mode", [&] { DragTwoLines(a, b, true, 3); }, kCursorDraw, 4},
      {"no mark", [&] { DragTwoLines(a, b, false, 3); }, kCursorNoMark, 2},
      {"mode 116",
       [] {
         DragClear();
         DragState().DragMode = 116;
       },
       kCursorDraw, 0},
      {"mode 116 marked",
       [] {
         DragClear();
         DragState().DragMode = 116;
       },
       kCursorMarked, 2},
      {"module's mode",
       [] {
         DragClear();
         DragState().DragMode = 60;
       },
       kCursorDraw, 3},
      {"aperture",
       [] {
         DragClear();
         Dwg()->SnapApertureSquare = 1;
         Dwg()->SnapKinds = 1;
         Dwg()->SnapAperture = 4;
       },
       kCursorDraw, 6},
      {"arrow", [&] { DragTwoLines(a, b, false, 3); }, kCursorArrow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragClear();
    c.drag();
    g_ownRoutineCalls = 0;
    TLineRecord rec;
    DragPreviewBegin(c.style, 200, 150);
    EXPECT_TRUE(DragPreviewShown());
    const std::vector<TLine> drawn = rec.Take();
    EXPECT_EQ(int(drawn.size()), c.lines);
    DragPreviewEnd(c.style, 200, 150);
    EXPECT_FALSE(DragPreviewShown());
    EXPECT_EQ(rec.Take(), drawn) << "the end draws the same lines once more";
    DragPreviewEnd(c.style, 200, 150);
    EXPECT_TRUE(rec.Take().empty()) << "nothing is taken away twice";
    EXPECT_EQ(g_ownRoutineCalls, std::string(c.name) == "module's mode" ? 1 : 0);
    Dwg()->SnapApertureSquare = 0;
  }
  EXPECT_EQ(pictures.told, 0);
  PicturePortSet(kept);
  DragPreviewSetRoutine(60, nullptr);
}

// The two lines of mode 104 run from the working cursor point that the
// screen position gives to both fixed points.
TEST_F(DragPreviewFigure, ThePreviewFollowsTheScreenPosition) {
  const TVec3 a{0, 0, 0}, b{200, 0, 0};
  DragTwoLines(a, b, false, 3);
  std::vector<float> xs;
  for (const int16_t x : {int16_t(50), int16_t(120)}) {
    TLineRecord rec;
    DragPreviewBegin(kCursorNoMark, x, 100);
    const TVec3 at = KernelGlobals->CursorPoint;
    xs.push_back(at.x);
    const std::vector<TLine> drawn = rec.Take();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(Joins(drawn[0], at.x, at.y, a.x, a.y));
    EXPECT_TRUE(Joins(drawn[1], at.x, at.y, b.x, b.y));
    DragPreviewEnd(kCursorNoMark, x, 100);
  }
  EXPECT_NEAR(xs[1] - xs[0], 70 * 2, 1e-3) << "two drawing units a pixel";
}

}  // namespace
}  // namespace sketch
