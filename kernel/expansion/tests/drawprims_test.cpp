// Entity drawing primitives into a recording draw sink: pens, colour filter,
// overshoot, weight strokes, line types, clipping, marks, the plot sink,
// highlight and the entity entry points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/defstore.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/entity.h"

namespace {

// Feeds lines, marks and entities with known coordinates to the drawing primitives and compares
// what arrives at recording sinks with worked results. Direct calls such as DrawLineStyled and
// DrawPointMark take their settings from the fixture's opts, while DrawEnt and its relatives get
// theirs from the installed sink, so those tests change sink.view and its matrices instead. The
// sink is global state: SetUp installs it and TearDown takes it out again. Records pile up in call
// order, so a test that draws several times either clears them in between or counts on from the
// earlier total.
struct TOutLine {
  int16_t colour, mode;
  float x1, y1, x2, y2;
};
struct TOutMarker {
  int16_t kind, colour, mode;
  float x, y;
};

// Records everything the primitives send out.
class TRecordingSink : public IDrawSink {
 public:
  std::vector<TOutLine> lines;
  std::vector<TOutMarker> markers;
  // Layer calls are kept as text in one list, so a single comparison checks their order, their
  // number and the layer ids together.
  std::vector<std::string> bracket;
  // Handed out by DrawOptsInitView. SetUp copies it into opts once, so a later change here reaches
  // the entity entry points but not calls that pass opts.
  TDrawOpts view{};
  TMat4 viewMatrix{}, activeMatrix{};

  TRecordingSink() {
    DrawOptsDefaults(view);
    // Wide enough for the ordinary coordinates of these tests. The tests of rejection go beyond it
    // with x values of 2000 and 5000.
    view.winMin = TVec3{-1000, -1000, 0};
    view.winMax = TVec3{1000, 1000, 0};
    MatrixUnit(viewMatrix);
    MatrixUnit(activeMatrix);
  }
  void ScreenLine(int16_t c, int16_t mode, float x1, float y1, float x2, float y2) override {
    lines.push_back({c, mode, x1, y1, x2, y2});
  }
  void ScreenMarker(int16_t kind, int16_t c, int16_t mode, float x, float y) override {
    markers.push_back({kind, c, mode, x, y});
  }
  void DplStartLayer(int32_t id) override { bracket.push_back("start " + std::to_string(id)); }
  void BeginDraw() override { bracket.push_back("begin"); }
  void EndDraw() override { bracket.push_back("end"); }
  void DplStopLayer() override { bracket.push_back("stop"); }
  void DrawOptsInitView(TDrawOpts& o) override { o = view; }
  void ViewMatrix(TMat4& m) override { m = viewMatrix; }
  void ActiveMatrix(TMat4& m) override { m = activeMatrix; }
};

class TRecordingPlot : public IPlotSink {
 public:
  std::vector<TOutLine> lines;
  void PlotSinkLine(const TVec3& a, const TVec3& b, int16_t mode, int16_t colour) override {
    // The call passes mode before colour, but TOutLine holds colour first, so the two change
    // places here. Both are int16_t, and a mix-up would compile without a word. The z values are
    // dropped.
    lines.push_back({colour, mode, a.x, a.y, b.x, b.y});
  }
};

class DrawPrimsTest : public testing::Test {
 protected:
  // The globals come first because the tests write to KernelSettings and KernelGlobals. The ASSERT
  // ends SetUp when they cannot be allocated, and the test body is then not run.
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    DrawSinkSet(&sink);
    opts = sink.view;
    MatrixUnit(unit);
  }
  // The sink is a member of the fixture and dies with it, so the global pointer must be cleared
  // here. The store is closed before the page cache and the globals are freed, and the directory
  // that holds its file goes last.
  void TearDown() override {
    DrawSinkSet(nullptr);
    if (storeOpen) DefStoreClose();
    PageCacheFree();
    KernelGlobalsFree();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // A stored line type 5 of the given elements (pen-down lengths, or above
  // 50 pen-up moves of value - 100 periods) and the fit flag.
  void StoreLineType5(std::vector<float> x, std::vector<float> y, int16_t fit) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("drawprims_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(DefStoreCreate(ShortStr<255>((dir / "defs.tmp").string())));
    // Set after the store was really created, so TearDown does not close a store that never
    // opened.
    storeOpen = true;
    TLineTypeDef* d = nullptr;
    // d points at the stored definition itself, and the lines below fill it in place. x must not
    // have more elements than the record's X and Y arrays hold.
    ASSERT_TRUE(LineTypeGet(5, d, true));
    std::memset(d, 0, sizeof *d);
    d->Count.set(int16_t(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      d->X[i].set(x[i]);
      // A y list shorter than x is filled up with zeros, so an empty list gives a pattern that
      // stays on the line.
      d->Y[i].set(i < y.size() ? y[i] : 0.0f);
    }
    d->Fit.set(fit);
    // Without this count type 5 would lie beyond the stored types, and such a type is drawn solid.
    KernelGlobals->LineTypeCount = 1;
  }

  // Draws at z 0 with the current opts and a unit entity matrix, so a test changes its settings in
  // opts before the call.
  void Line(float x1, float y1, float x2, float y2, const TLineAttr& p, int16_t mode = 1) {
    DrawLineStyled(opts, TVec3{x1, y1, 0}, TVec3{x2, y2, 0}, mode, p, unit);
  }

  // The x ranges of the recorded lines (for horizontal patterns).
  std::vector<std::pair<float, float>> Ranges() const {
    std::vector<std::pair<float, float>> r;
    for (const TOutLine& l : sink.lines) r.push_back({l.x1, l.x2});
    return r;
  }

  TRecordingSink sink;
  TDrawOpts opts{};
  TMat4 unit{};
  // In order: colour 3, line type 1 (solid), width 1, attr 0, spacing 10 and no overshoot. Tests
  // copy it and change the one value they are about, so a pattern period is 10 units unless they
  // say otherwise.
  TLineAttr pen{3, 1, 1, 0, 10.0f, 0.0f};
  std::filesystem::path dir;
  bool storeOpen = false;
};

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves this
// helper but not the calling test, which goes on to its next case. The tolerance of 1e-3 lets the
// tables give lengths rounded to three decimals, such as 5.882.
void ExpectRanges(const std::vector<std::pair<float, float>>& got,
                  const std::vector<std::pair<float, float>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-3) << "piece " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-3) << "piece " << i;
  }
}

// ---- Plain lines, filter, overshoot, weight ---------------------------------------------

TEST_F(DrawPrimsTest, SolidLineGoesOutOnceWithColourAndMode) {
  Line(0, 0, 100, 50, pen, -1);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].colour, 3);
  EXPECT_EQ(sink.lines[0].mode, -1);
  EXPECT_FLOAT_EQ(sink.lines[0].x2, 100);
  EXPECT_FLOAT_EQ(sink.lines[0].y2, 50);
}

// With weight, line type and overshoot all switched on, a line without length has no direction to
// extend, offset or divide along. It must still come out as one piece at x 7 instead of vanishing
// or being multiplied.
TEST_F(DrawPrimsTest, ZeroLengthLineIsOneZeroLengthPiece) {
  opts.weightSwitch = opts.linetypeSwitch = opts.overshootSwitch = 1;
  TLineAttr p{3, 3, 3, 0, 10.0f, 5.0f};
  Line(7, 7, 7, 7, p);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_FLOAT_EQ(sink.lines[0].x1, sink.lines[0].x2);
  EXPECT_FLOAT_EQ(sink.lines[0].x1, 7);
}

TEST_F(DrawPrimsTest, ColourFilterAdmitsOnlyColoursOfTheSet) {
  opts.colourFilter = 1;
  std::memset(opts.colourSet, 0, sizeof opts.colourSet);
  // Bit 5 of the first word admits colour 5. The pen's colour 3 has its bit clear and is held
  // back.
  opts.colourSet[0] = uint16_t(1u << 5);
  Line(0, 0, 10, 0, pen);  // colour 3
  EXPECT_TRUE(sink.lines.empty());
  TLineAttr five = pen;
  five.color = 5;
  Line(0, 0, 10, 0, five);
  // The mark uses the colour 3 pen and would add four pieces if it passed, so the count of one
  // below shows both that the colour 5 line went out and that marks obey the filter too.
  DrawPointMark(opts, TVec3{0, 0, 0}, 1, 1, pen, unit);
  EXPECT_EQ(sink.lines.size(), 1u);
}

// The overshoot lengthens the line at both ends: 5 units turn 0 to 10 into -5 to 15. It has to be
// larger than a pixel, and equal is not enough: 1 unit at a pixel of 1 leaves the line as it was.
TEST_F(DrawPrimsTest, Overshoot) {
  struct Case {
    const char* name;
    uint8_t on;
    float overshoot, pixel;
    float x1, x2;
  } cases[] = {
      {"extends both ends", 1, 5, 1, -5, 15},
      {"switch off", 0, 5, 1, 0, 10},
      {"not above one pixel", 1, 1, 1, 0, 10},
      {"line shorter than a pixel", 1, 5, 20, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.lines.clear();
    opts.overshootSwitch = c.on;
    opts.pixelX = c.pixel;
    TLineAttr p = pen;
    p.ovrshut = c.overshoot;
    Line(0, 0, 10, 0, p);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NEAR(sink.lines[0].x1, c.x1, 1e-4);
    EXPECT_NEAR(sink.lines[0].x2, c.x2, 1e-4);
  }
}

// A weight w gives 2w - 1 strokes, from w - 1 pixels on one side to w - 1 pixels on the other.
// With pixelY at 0.5, weight 3 gives y -1, -0.5, 0, 0.5 and 1. Weights of zero or less, or the
// switch off, leave the single middle stroke. The strokes are compared by index, so their order is
// part of the expectation.
TEST_F(DrawPrimsTest, WeightDrawsParallelStrokesAPixelApart) {
  struct Case {
    uint8_t on;
    int16_t weight;
    std::vector<float> ys;
  } cases[] = {
      {1, 2, {-0.5f, 0, 0.5f}},
      {1, 3, {-1.0f, -0.5f, 0, 0.5f, 1.0f}},
      {1, 0, {0}},
      {1, -2, {0}},
      {0, 3, {0}},
  };
  // The line is horizontal, so its strokes are spaced by the pixel height and not by pixelX.
  opts.pixelY = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight << " switch " << int(c.on));
    sink.lines.clear();
    opts.weightSwitch = c.on;
    TLineAttr p = pen;
    p.width = c.weight;
    Line(0, 0, 20, 0, p);
    ASSERT_EQ(sink.lines.size(), c.ys.size());
    for (size_t i = 0; i < c.ys.size(); ++i) {
      EXPECT_NEAR(sink.lines[i].y1, c.ys[i], 1e-5);
      EXPECT_NEAR(sink.lines[i].y2, c.ys[i], 1e-5);
    }
  }
}

// ---- Line types ------------------------------------------------------------------------------

TEST_F(DrawPrimsTest, BuiltInLineTypes) {
  struct Case {
    const char* name;
    int16_t type;
    float length;
    std::vector<std::pair<float, float>> pieces;
  } cases[] = {
      {"dots", 2, 25, {{0, 0}, {10, 10}, {20, 20}}},
      {"dashes, last one cut at the end", 3, 25, {{0, 5.882f}, {10, 15.882f}, {20, 25}}},
      {"dashes, last one whole", 3, 27, {{0, 5.882f}, {10, 15.882f}, {20, 25.882f}}},
      {"dash-dot, L 25", 4, 25, {{0, 6}, {8, 8}, {10, 16}, {18, 18}, {20, 25}}},
      {"dash-dot, L 27", 4, 27, {{0, 6}, {8, 8}, {10, 16}, {18, 18}, {20, 26}}},
      {"dash-dot, L 29", 4, 29, {{0, 6}, {8, 8}, {10, 16}, {18, 18}, {20, 26}, {28, 28}}},
  };
  opts.linetypeSwitch = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.lines.clear();
    TLineAttr p = pen;
    p.linetype = c.type;
    Line(0, 0, c.length, 0, p);
    ExpectRanges(Ranges(), c.pieces);
  }
}

// A pattern that cannot be used must not make the line disappear: it is drawn as one piece from 0
// to 25. The spacing of 2.9 lies just under the limit of three pixels of size 1. Type 9 has no
// stored definition, as this test opens no store.
TEST_F(DrawPrimsTest, LineTypesFallBackToSolid) {
  struct Case {
    const char* name;
    uint8_t on;
    int16_t type;
    float spacing, pixel;
  } cases[] = {
      {"switch off", 0, 3, 10, 1},
      {"spacing below three pixels", 1, 3, 2.9f, 1},
      {"type beyond the stored types", 1, 9, 10, 1},
      {"type below 1", 1, 0, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.lines.clear();
    opts.linetypeSwitch = c.on;
    opts.pixelX = c.pixel;
    TLineAttr p = pen;
    p.linetype = c.type;
    p.spacing = c.spacing;
    Line(0, 0, 25, 0, p);
    ExpectRanges(Ranges(), {{0, 25}});
  }
}

// Fitting stretches the period so that whole repeats fill the segment: 25 units take two repeats
// of 12.5, with the pen down for 6.25 in each, and the rest shrinks to a point at 25. A segment of
// 7 is under 0.75 * 10 = 7.5 and is drawn solid.
TEST_F(DrawPrimsTest, StoredPatterns) {
  struct Case {
    const char* name;
    int16_t fit;
    float length;
    std::vector<std::pair<float, float>> pieces;
  } cases[] = {
      // Half a period down, half up: two repeats, then the solid rest.
      {"whole repeats", 0, 25, {{0, 5}, {10, 15}, {20, 25}}},
      // k = 2 repeats of 12.5 fitted into the segment, an empty rest.
      {"fitted", 1, 25, {{0, 6.25f}, {12.5f, 18.75f}, {25, 25}}},
      {"fitted, shorter than 0.75 periods", 1, 7, {{0, 7}}},
  };
  // At a spacing of 10 the element 0.5 draws 5 units. The element 100.5 is above 50, so it is a
  // pen-up move of 0.5 periods, again 5 units.
  StoreLineType5({0.5f, 100.5f}, {}, 0);
  opts.linetypeSwitch = 1;
  TLineAttr p = pen;
  p.linetype = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLineTypeDef* d = nullptr;
    // The store is built once before the loop. Here the definition is fetched again and its fit
    // flag alone is changed, so both elements stay the same for all cases.
    ASSERT_TRUE(LineTypeGet(5, d, true));
    d->Fit.set(c.fit);
    sink.lines.clear();
    Line(0, 0, c.length, 0, p);
    ExpectRanges(Ranges(), c.pieces);
  }
}

TEST_F(DrawPrimsTest, StoredPatternOffsetsMoveSideways) {
  // Down a quarter, a pen-up step of one spacing to the left, down a quarter.
  StoreLineType5({0.25f, 100.0f, 0.25f}, {0, 1, 0}, 0);
  // The first element draws x 0 to 2.5 on the line. The element 100.0 moves 0 along and, by its y
  // of 1, one spacing of 10 to the left, which is +y for a line that runs along +x. The next
  // quarter therefore runs from 2.5 to 5 at y 10.
  opts.linetypeSwitch = 1;
  TLineAttr p = pen;
  p.linetype = 5;
  Line(0, 0, 10, 0, p);
  ASSERT_EQ(sink.lines.size(), 3u);
  EXPECT_NEAR(sink.lines[1].y1, 10, 1e-4);
  EXPECT_NEAR(sink.lines[1].x1, 2.5f, 1e-4);
  EXPECT_NEAR(sink.lines[1].x2, 5.0f, 1e-4);
}

TEST_F(DrawPrimsTest, BreakStopsPatternsButKeepsTheClosingDash) {
  opts.linetypeSwitch = 1;
  // The break is already set when the line starts, so no repeat of a pattern is drawn.
  opts.breakResult = 1;
  TLineAttr p = pen;
  p.linetype = 3;
  Line(0, 0, 25, 0, p);
  // The closing dash is drawn apart from the repeats. With none done before it, it starts at 0 and
  // has its full length, since 5.882 is less than 25.
  ExpectRanges(Ranges(), {{0, 5.882f}});
  sink.lines.clear();
  p.linetype = 2;
  Line(0, 0, 25, 0, p);
  // Dots have no closing piece, so a break leaves nothing of them. The stored pattern below
  // behaves the same way and loses even its solid rest.
  EXPECT_TRUE(sink.lines.empty());
  StoreLineType5({0.5f, 100.5f}, {}, 0);
  p.linetype = 5;
  Line(0, 0, 25, 0, p);
  EXPECT_TRUE(sink.lines.empty());
}

// The line runs from x 2000 to 2100 while the window ends at 1000, so not one of its dashes may
// reach the sink.
TEST_F(DrawPrimsTest, PatternsOutsideTheWindowAreRejectedBeforeAnyWork) {
  opts.linetypeSwitch = 1;
  TLineAttr p = pen;
  p.linetype = 3;
  Line(2000, 0, 2100, 0, p);
  EXPECT_TRUE(sink.lines.empty());
}

// ---- View transformation and clipping --------------------------------------------------------

TEST_F(DrawPrimsTest, ZRangeBelowZeroIsDrawnInColourNine) {
  opts.zRangeFlags = 1;
  DrawLineStyled(opts, TVec3{0, 0, -5}, TVec3{10, 0, -1}, 1, pen, unit);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].colour, 9);
  sink.lines.clear();
  // z climbs from -10 to 10 while x goes from 0 to 20, so the line meets z 0 at x 10.
  DrawLineStyled(opts, TVec3{0, 0, -10}, TVec3{20, 0, 10}, 1, pen, unit);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].colour, 9);
  EXPECT_NEAR(sink.lines[0].x1, 10, 1e-4);  // from the cut point to the lower end
  EXPECT_NEAR(sink.lines[0].x2, 0, 1e-4);
  EXPECT_EQ(sink.lines[1].colour, 3);
  EXPECT_NEAR(sink.lines[1].x1, 20, 1e-4);  // the upper end to the cut point
  EXPECT_NEAR(sink.lines[1].x2, 10, 1e-4);
}

// z rises by one for each unit of x, starting at -10. It reaches the lower level 0 at x 10 and the
// upper level 10 at x 20, and what lies between is kept.
TEST_F(DrawPrimsTest, ZRangeKeepsThePartBetweenTheLevels) {
  opts.zRangeFlags = 2 | 4;
  opts.clipMin.z = 0;
  opts.clipMax.z = 10;
  DrawLineStyled(opts, TVec3{0, 0, -10}, TVec3{30, 0, 20}, 1, pen, unit);
  ASSERT_EQ(sink.lines.size(), 1u);
  // Cutting can swap the ends, as the colour nine test shows, so the ends are sorted before they
  // are compared.
  float lo = std::min(sink.lines[0].x1, sink.lines[0].x2);
  float hi = std::max(sink.lines[0].x1, sink.lines[0].x2);
  EXPECT_NEAR(lo, 10, 1e-3);
  EXPECT_NEAR(hi, 20, 1e-3);
  sink.lines.clear();
  // Both ends, at z 11 and 20, lie above the upper level of 10, so nothing is left.
  DrawLineStyled(opts, TVec3{0, 0, 11}, TVec3{30, 0, 20}, 1, pen, unit);
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(DrawPrimsTest, ClipBoxCutsIn3D) {
  opts.clipSwitch = 1;
  opts.clipMin = TVec3{0, 0, 0};
  opts.clipMax = TVec3{10, 10, 10};
  // The line has z 0 and so lies in the bottom face of the box, which counts as inside. It is cut
  // just in x, at 0 and 10.
  Line(-5, 5, 15, 5, pen);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_NEAR(sink.lines[0].x1, 0, 1e-5);
  EXPECT_NEAR(sink.lines[0].x2, 10, 1e-5);
  sink.lines.clear();
  DrawLineStyled(opts, TVec3{1, 1, 20}, TVec3{5, 5, 30}, 1, pen, unit);
  EXPECT_TRUE(sink.lines.empty());
  // A mark of kind 4 is a single piece, so the line count is the number of marks let through. The
  // corner of the box itself passes, and half a unit above it does not.
  DrawPointMark(opts, TVec3{10, 10, 10}, 4, 1, pen, unit);  // bounds included
  DrawPointMark(opts, TVec3{10, 10, 10.5f}, 4, 1, pen, unit);
  EXPECT_EQ(sink.lines.size(), 1u);
}

// The view looks along -z, so a near distance of 5 puts the plane at z -5, and what has a larger z
// is dropped. Lines and marks differ at the plane itself: a line end on it is kept, a mark on it
// is not. The counts run on through the test because the records are not cleared.
TEST_F(DrawPrimsTest, PerspectiveNearPlane) {
  opts.viewKind = 3;
  opts.nearDist = 5;
  Line(0, 0, 10, 0, pen);  // z 0 > -5: beyond the near plane
  EXPECT_TRUE(sink.lines.empty());
  DrawLineStyled(opts, TVec3{0, 0, -5}, TVec3{10, 0, -20}, 1, pen, unit);
  EXPECT_EQ(sink.lines.size(), 1u);  // an end exactly on the plane stays
  DrawPointMark(opts, TVec3{0, 0, -5}, 4, 1, pen, unit);
  EXPECT_EQ(sink.lines.size(), 1u);  // a point exactly on it is dropped
  DrawPointMark(opts, TVec3{0, 0, -6}, 4, 1, pen, unit);
  EXPECT_EQ(sink.lines.size(), 2u);
}

TEST_F(DrawPrimsTest, PerspectiveDividesByW) {
  opts.viewKind = 3;
  opts.nearDist = 1;
  MatrixUnit(opts.projection);
  MatrixCatPerspective(opts.projection, 10);  // w = 1 - z / 10
  // At z -10 w is 2, so (10, 10) becomes (5, 5). At z -30 w is 4, so (20, 0) becomes (5, 0). The
  // slanting line thus comes out upright at x 5. Both ends lie beyond the near plane at z -1, so
  // no cut disturbs the result.
  DrawLineStyled(opts, TVec3{10, 10, -10}, TVec3{20, 0, -30}, 1, pen, unit);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_NEAR(sink.lines[0].x1, 5, 1e-4);
  EXPECT_NEAR(sink.lines[0].y1, 5, 1e-4);
  EXPECT_NEAR(sink.lines[0].x2, 5, 1e-4);
}

TEST_F(DrawPrimsTest, EntityMatrixInPlanOnlyWithItsSwitch) {
  TMat4 m;
  MatrixSetTrans(m, 100, 0, 0);
  DrawLineStyled(opts, TVec3{0, 0, 0}, TVec3{1, 0, 0}, 1, pen, m);
  // The first call ignored m and stayed at x 0. With the switch on, the same call moves the line
  // by the 100 units of the matrix.
  opts.entMatrixSwitch = 1;
  DrawLineStyled(opts, TVec3{0, 0, 0}, TVec3{1, 0, 0}, 1, pen, m);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_FLOAT_EQ(sink.lines[0].x1, 0);
  EXPECT_FLOAT_EQ(sink.lines[1].x1, 100);
}

// The part at or above the level is kept, with a small tolerance, so a z of -5e-7 still counts as
// on level 0. For a crossing segment a becomes the upper end and b the cut point, while ca and cb
// receive the lower part with its lower end in cb. Here z goes from -1 to 1 while x goes from 0 to
// 2, so the cut lies at x 1.
TEST(DrawClipZLevelTest, Cases) {
  struct Case {
    const char* name;
    TVec3 a, b;
    int16_t result;
  } cases[] = {
      {"both below", {0, 0, -2}, {1, 0, -1}, kZClipNone},
      {"both above", {0, 0, 2}, {1, 0, 1}, kZClipWhole},
      {"just under the level counts as on it", {0, 0, -5e-7f}, {1, 0, 1}, kZClipWhole},
      {"crossing", {0, 0, -1}, {2, 0, 1}, kZClipCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The function rewrites its end points, so it gets copies and the table stays as written.
    TVec3 a = c.a, b = c.b, ca{}, cb{};
    EXPECT_EQ(DrawClipZLevel(a, b, 0, ca, cb), c.result);
    if (c.result == kZClipCut) {
      EXPECT_FLOAT_EQ(a.z, 1);
      EXPECT_NEAR(b.x, 1, 1e-6);
      EXPECT_FLOAT_EQ(b.z, 0);
      EXPECT_FLOAT_EQ(cb.z, -1);
    }
  }
}

// The refused segments have both ends beyond the same side: left, right, below and above in turn.
// In the accepted ones the ends lie beyond opposite sides, so no single side can rule the segment
// out.
TEST(SegMayCrossWindowTest, RejectsOnlyWhenBothEndsLieBeyondOneSide) {
  TVec3 mn{0, 0, 0}, mx{10, 10, 0};
  EXPECT_FALSE(SegMayCrossWindow({-1, 5, 0}, {-2, 50, 0}, mn, mx));
  EXPECT_FALSE(SegMayCrossWindow({11, 5, 0}, {12, 5, 0}, mn, mx));
  EXPECT_FALSE(SegMayCrossWindow({5, -1, 0}, {5, -2, 0}, mn, mx));
  EXPECT_FALSE(SegMayCrossWindow({5, 11, 0}, {5, 12, 0}, mn, mx));
  EXPECT_TRUE(SegMayCrossWindow({-1, 5, 0}, {11, 5, 0}, mn, mx));
  EXPECT_TRUE(SegMayCrossWindow({-1, -1, 0}, {11, 11, 0}, mn, mx));
}

// ---- Marks --------------------------------------------------------------------------------------

TEST_F(DrawPrimsTest, MarkShapes) {
  struct Case {
    int16_t kind;
    size_t pieces;
    float extent;  // largest |dx| of the pieces from the centre
  } cases[] = {{0, 4, 1}, {1, 4, 1}, {2, 2, 3}, {3, 4, 2}, {4, 1, 0}, {5, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    sink.lines.clear();
    DrawPointMark(opts, TVec3{50, 50, 0}, c.kind, 1, pen, unit);
    ASSERT_EQ(sink.lines.size(), c.pieces);
    float extent = 0;
    for (const TOutLine& l : sink.lines)
      extent = std::max({extent, std::fabs(l.x1 - 50), std::fabs(l.x2 - 50)});
    EXPECT_NEAR(extent, c.extent, 1e-5);
  }
}

// Kind 2 goes out as one marker call. Kind 7 does not produce one, so the list still holds a
// single entry. Once the plot sink is on, the same kind 2 is drawn as its two strokes there and no
// marker is added, although driverMarks is still set.
TEST_F(DrawPrimsTest, DriverMarksGoToTheScreenMarkerUnlessPlotting) {
  opts.driverMarks = 1;
  DrawPointMark(opts, TVec3{5, 6, 0}, 2, 1, pen, unit);
  DrawPointMark(opts, TVec3{5, 6, 0}, 7, 1, pen, unit);
  ASSERT_EQ(sink.markers.size(), 1u);
  EXPECT_EQ(sink.markers[0].kind, 2);
  EXPECT_FLOAT_EQ(sink.markers[0].y, 6);
  TRecordingPlot plot;
  opts.plotSink = 1;
  // opts.sink carries no type of its own, as another test stores a TNearestRec in it. The cast
  // therefore fixes the address to that of the IPlotSink base, through which the plot calls are
  // made.
  opts.sink = static_cast<IPlotSink*>(&plot);
  DrawPointMark(opts, TVec3{5, 6, 0}, 2, 1, pen, unit);
  EXPECT_EQ(sink.markers.size(), 1u);
  EXPECT_EQ(plot.lines.size(), 2u);
}

TEST_F(DrawPrimsTest, MarksBeyondTheWindowAreSkipped) {
  DrawPointMark(opts, TVec3{5000, 0, 0}, 1, 1, pen, unit);
  EXPECT_TRUE(sink.lines.empty());
}

// ---- Plot sink ---------------------------------------------------------------------------------

TEST_F(DrawPrimsTest, PlotSinkTakesEverySegment) {
  TRecordingPlot plot;
  opts.plotSink = 1;
  opts.sink = static_cast<IPlotSink*>(&plot);
  opts.linetypeSwitch = 1;
  TLineAttr p = pen;
  p.linetype = 3;
  Line(0, 0, 25, 0, p, 0);
  EXPECT_TRUE(sink.lines.empty());
  ASSERT_EQ(plot.lines.size(), 3u);
  EXPECT_EQ(plot.lines[0].mode, 0);
  EXPECT_EQ(plot.lines[0].colour, 3);
}

// ---- Highlight and entities -------------------------------------------------------------------

TEntRec LineEnt(float x1, float x2) {
  // Zeroing the record leaves ss without a bit, so the entity belongs to no selection set until a
  // test marks it.
  TEntRec e{};
  e.kind = VXEntLin;
  e.color = 4;
  e.linetype = 1;
  e.width = 1;
  e.factor = 10;
  e.lin.pt1 = TVec3{x1, 0, 0};
  e.lin.pt2 = TVec3{x2, 0, 0};
  e.layer = TLglAddr{2, 64};
  // The entity exists in memory alone and has no address in a drawing, so it can be drawn without
  // a database being open.
  SetNil(e.own);
  return e;
}

TEST_F(DrawPrimsTest, HighlightPen) {
  KernelSettings->HiliteColor = 12;
  KernelSettings->HiliteLineType = 3;
  opts.pixelX = 2;
  TLineAttr p{1, 1, 5, 7, 99, 4};
  DrawHilitePen(opts, p);
  EXPECT_EQ(p.color, 12);
  EXPECT_EQ(p.linetype, 3);
  EXPECT_EQ(p.width, 1);
  EXPECT_EQ(p.attr, 7);
  // The spacing is 16 pixels, here 16 * 2 = 32 units. The pen's own 99 is ignored, as are its
  // width and overshoot, while attr stays at 7.
  EXPECT_FLOAT_EQ(p.spacing, 32);
  EXPECT_FLOAT_EQ(p.ovrshut, 0);
  // A setting of 300 is not taken over as a pen colour, and colour 8 is used in its place.
  KernelSettings->HiliteColor = 300;
  DrawHilitePen(opts, p);
  EXPECT_EQ(p.color, 8);
}

TEST_F(DrawPrimsTest, MembersOfTheHighlightSetKeepTheirOnScreenPeriodAtAnyZoom) {
  KernelSettings->HiliteColor = 12;
  KernelSettings->HiliteLineType = 3;
  sink.view.linetypeSwitch = 1;
  std::vector<float> firstDash;
  for (float pixel : {1.0f, 2.0f}) {
    sink.lines.clear();
    // DrawEnt takes no options and fetches them from the sink, so the zoom is set in sink.view.
    // The line grows with the pixel size and is 200 pixels long at both zooms.
    sink.view.pixelX = pixel;
    TEntRec e = LineEnt(0, 200 * pixel);
    // Bit 10 of ss marks a member of the highlight set. That bit alone switches DrawEnt to the
    // highlight pen.
    e.ss = int16_t(1 << 10);
    DrawEnt(e, 1, 0);
    ASSERT_GT(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].colour, 12);
    // The distance between two dash starts is the period in drawing units. Divided by the pixel
    // size it must be 16 at both zooms: 16 / 1 and 32 / 2.
    firstDash.push_back((sink.lines[1].x1 - sink.lines[0].x1) / pixel);
  }
  EXPECT_NEAR(firstDash[0], 16, 1e-3);
  EXPECT_NEAR(firstDash[1], 16, 1e-3);
  // Not a member: the entity's own pen.
  sink.lines.clear();
  TEntRec e = LineEnt(0, 50);
  DrawEnt(e, 1, 0);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].colour, 4);
}

TEST_F(DrawPrimsTest, EntityEntryPointsAndTheLayerBracket) {
  TEntRec e = LineEnt(0, 10);
  DrawEnt(e, 1, 0);
  TEntRec far = LineEnt(0, 10);
  // The first half of the address is read as signed, so 0xFFFF counts as -1 and the id becomes
  // -32767 + 32 = -32735. The ordinary address {2, 64} gives 2 * 32767 + 64 = 65598.
  far.layer = TLglAddr{0xFFFF, 32};
  DrawEntNoHatch(far, 1, 0);
  // Draws its line without a layer bracket, which is why three lines stand against two start and
  // stop pairs below.
  DrawEntPlain(e, 0);
  std::vector<std::string> want = {"start " + std::to_string(2 * 32767 + 64), "stop",
                                   "start " + std::to_string(-32767 + 32), "stop"};
  EXPECT_EQ(sink.bracket, want);
  ASSERT_EQ(sink.lines.size(), 3u);
  EXPECT_EQ(sink.lines[2].mode, 0);
}

TEST_F(DrawPrimsTest, DrawEntOptsFollowsTheOptionsHighlightSwitch) {
  KernelSettings->HiliteColor = 12;
  TEntRec e = LineEnt(0, 10);
  // The entity is in no selection set, so the highlight colour can come from this switch alone.
  opts.highlight = 1;
  DrawEntOpts(opts, e, 0, 0);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].colour, 12);
  EXPECT_EQ(opts.fixedPen, 0);  // the options are handed back as they came
}

// With viewKind 1 the sink's view matrix is applied to the entity, and the line at y 0 moves up by
// 100.
TEST_F(DrawPrimsTest, EntitiesUnderTheViewMatrix) {
  MatrixSetTrans(sink.viewMatrix, 0, 100, 0);
  sink.view.viewKind = 1;
  TEntRec e = LineEnt(0, 10);
  DrawEnt(e, 1, 0);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_FLOAT_EQ(sink.lines[0].y1, 100);
}

TEST_F(DrawPrimsTest, DefaultLineAndMark) {
  sink.view.viewKind = 1;
  MatrixSetTrans(sink.activeMatrix, 5, 0, 0);
  DrawLineDefault(TVec3{0, 0, 0}, TVec3{1, 1, 0}, 1);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].colour, 1);
  sink.lines.clear();
  // The last argument decides about the active matrix. With true the mark stays centred at 0 and
  // reaches to -1. With false it is moved by 5, so its left edge lies at 5 - 1 = 4.
  DrawMarkAt(TVec3{0, 0, 0}, 1, true);
  ASSERT_EQ(sink.lines.size(), 4u);
  EXPECT_NEAR(std::min(sink.lines[0].x1, sink.lines[0].x2), -1, 1e-5);
  sink.lines.clear();
  DrawMarkAt(TVec3{0, 0, 0}, 1, false);
  ASSERT_EQ(sink.lines.size(), 4u);
  EXPECT_NEAR(std::min(sink.lines[0].x1, sink.lines[0].x2), 4, 1e-5);
}

// ---- Nearest distance --------------------------------------------------------------------------

TEST_F(DrawPrimsTest, NearestCallbacksKeepTheSmallestSquaredDistance) {
  TVec3 ref{0, 5, 0};
  // The leading 1 says that nothing has been measured yet. Without it the starting minimum of 0
  // would beat any real distance.
  TNearestRec r{1, &ref, 0};
  opts.sink = &r;
  NearestLineCallback(opts, TVec3{-10, 10, 0}, TVec3{10, 10, 0}, 1, pen, unit);
  EXPECT_FLOAT_EQ(r.minSq, 25);
  EXPECT_EQ(r.first, 0);
  NearestPointCallback(opts, TVec3{0, 2, 0}, 1, 1, pen, unit);
  EXPECT_FLOAT_EQ(r.minSq, 9);
  NearestLineCallback(opts, TVec3{100, 0, 0}, TVec3{200, 0, 0}, 1, pen, unit);
  EXPECT_FLOAT_EQ(r.minSq, 9);
  EXPECT_TRUE(sink.lines.empty());
}

// The recorder still exists but is no longer installed, so its empty lists show that drawing
// without a sink does nothing and does not fail.
TEST_F(DrawPrimsTest, NullSinkDrawsNothing) {
  DrawSinkSet(nullptr);
  Line(0, 0, 10, 0, pen);
  TEntRec e = LineEnt(0, 10);
  DrawEnt(e, 1, 0);
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_TRUE(sink.bracket.empty());
}

}  // namespace
