// What a host sees: the editor's picture in the host's own widget, drawn
// with the host's input, following its size, and gone with the editor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include "kernel/base/palette.h"
#include "platform/sys/dynlib.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/tests/editorsteps.h"
#include "sketchsrv/tests/paintedhost.h"
#include "sketchsrv/tests/qtapp.h"
#include "testing/imagecompare.h"

namespace {

using namespace edit2d;

using editortest::THostWidget;

class EditorScreen : public testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    dir_ = editortest::FreshFolder("sketchsrv_screen");
    lib_ = plat::LoadLibrary("sketchsrv");
    ASSERT_NE(lib_, nullptr) << plat::LibraryError();
    main_ = editortest::Make<IEdit2DMain>(lib_, kCLSID_Edit2DMain, kIID_IEdit2DMain);
    ASSERT_NE(main_, nullptr);
    widget_ = std::make_unique<THostWidget>();
    widget_->resize(320, 240);
    main_->e2D_SetSwpPath((dir_.string() + "/").c_str());
    main_->e2D_SetIniName("ZiZode.ini");
  }
  void TearDown() override {
    widget_.reset();
    if (main_) main_->Release();
    plat::FreeLibrary(lib_);
    std::filesystem::remove_all(dir_);
  }
  void Run(std::vector<std::function<void()>> steps) { steps_.Run(main_, widget_.get(), std::move(steps)); }
  void Click(int x, int y) { editortest::Click(main_, x, y); }
  QImage Shown() { return widget_->grab().toImage(); }
  // A hidden widget hears of its new size only once shown: the event a
  // shown one gets at once is sent here.
  void Resize(int w, int h) {
    const QSize old = widget_->size();
    widget_->resize(w, h);
    QResizeEvent e(QSize(w, h), old);
    QCoreApplication::sendEvent(widget_.get(), &e);
    widget_->setAttribute(Qt::WA_PendingResizeEvent, false);
  }
  // Pixels of the picture that are not the background at its corner.
  static int Drawn(const QImage& img) {
    const QRgb back = img.pixel(img.width() - 1, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != back;
    return n;
  }

  // The most pixels off the background on rows y - 1 to y + 1.
  static int LineRow(const QImage& img, int y) {
    int most = 0;
    for (int r = y - 1; r <= y + 1; ++r) {
      int n = 0;
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, r) != img.pixel(img.width() - 1, 0);
      most = std::max(most, n);
    }
    return most;
  }

  std::filesystem::path dir_;
  plat::LibHandle lib_ = nullptr;
  IEdit2DMain* main_ = nullptr;
  std::unique_ptr<THostWidget> widget_;
  editortest::TEditorSteps steps_;
};

TEST_F(EditorScreen, LinesDrawnWithTheMouseShowInTheHostWidget) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  widget_->editor = main_;
  QImage empty, drawn;
  Run({
      [&] { empty = Shown(); },
      [&] { Click(40, 200); },
      [&] { Click(280, 200); },
      [&] { Click(280, 40); },
      [&] { Click(40, 40); },
      [&] { main_->e2D_KeyPress(27); },
      [&] {
        drawn = Shown();
        if (Drawn(drawn) < Drawn(empty) + 450) steps_.Again();  // still drawing
      },
      [&] { main_->e2D_Close(0); },
      [&] { main_->e2D_KeyPress('N'); },
      [&] { main_->e2D_KeyPress('A'); },
  });
  main_->e2D_Deinit();
  EXPECT_GT(widget_->paints, 0);  // the host's own paint still runs
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.size(), QSize(320, 240));
  // The working layer's grid dots and the cursor only.
  EXPECT_LT(Drawn(empty), 60);
  // Three sides (the clicks snap to the 100 mm grid: 189, 126 and 189
  // pixels long).
  EXPECT_GT(Drawn(drawn), Drawn(empty) + 450);
  EXPECT_TRUE(testimage::ImageMatchesReference(drawn, (std::string(AD_EDITOR_TEST_DATA) + "/host_lines.png")));
}

TEST_F(EditorScreen, ThePictureFollowsTheWidgetsSize) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  widget_->editor = main_;
  QImage larger;
  Run({
      [&] { Shown(); },
      [&] { Click(40, 200); },
      [&] { Click(280, 200); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { Resize(400, 300); },
      // The redraw runs once the loop waits again, and lets the toolkit's
      // events through while it draws: the picture is taken once it shows
      // the line.
      [&] {
        larger = Shown();
        if (LineRow(larger, 237) < 180) steps_.Again();
      },
      [&] { main_->e2D_Close(0); },
      [&] { main_->e2D_KeyPress('N'); },
      [&] { main_->e2D_KeyPress('A'); },
  });
  main_->e2D_Deinit();
  ASSERT_EQ(larger.size(), QSize(400, 300));
  // The line (snapped to y = 100 mm, 63 pixels above the bottom) is drawn
  // again in the larger window, whose bottom row lies 60 pixels lower.
  EXPECT_GT(LineRow(larger, 237), 180);
  EXPECT_LT(LineRow(larger, 177), 20);
}

// A host that leaves e2D_Resize out: the editor follows its widget itself,
// so that a click after the widget grew lands where it was made; also when
// it grew while the host had redrawing off (its frame dragged), once
// redrawing is on again.
TEST_F(EditorScreen, AClickLandsWhereMadeAfterTheWidgetGrewUntold) {
  for (const bool frameDragged : {false, true}) {
    SCOPED_TRACE(frameDragged ? "grown while its frame was dragged" : "grown");
    widget_->resize(320, 240);
    ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
    widget_->editor = main_;
    widget_->tellsResize = false;
    QImage shown;
    Run({
        [&] { Shown(); },
        [&] {
          if (frameDragged) main_->e2D_NcLButtonDown(0);
          Resize(320, 300);
          if (frameDragged) main_->e2D_NcLButtonDown(1);
        },
        [&] { Click(40, 120); },
        [&] { Click(280, 120); },
        [&] { main_->e2D_KeyPress(27); },
        [&] {
          shown = Shown();
          if (LineRow(shown, 111) < 180 && LineRow(shown, 174) < 180) steps_.Again();  // not drawn yet
        },
        [&] { main_->e2D_Close(0); },
        [&] { main_->e2D_KeyPress('N'); },
        [&] { main_->e2D_KeyPress('A'); },
    });
    main_->e2D_Deinit();
    ASSERT_EQ(shown.size(), QSize(320, 300));
    // Row 120 lies 180 pixels above the new bottom: snapped to y = 300 mm,
    // drawn 189 pixels above it (row 111). Flipped with the old height it
    // would be 120 pixels up, y = 200 mm, drawn at row 174.
    EXPECT_GT(LineRow(shown, 111), 180);
    EXPECT_LT(LineRow(shown, 174), 20);
  }
}

TEST_F(EditorScreen, AfterDeinitTheWidgetShowsOnlyItself) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  Run({
      [&] { Click(40, 200); },
      [&] { Click(280, 200); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { main_->e2D_Close(0); },
      [&] { main_->e2D_KeyPress('N'); },
      [&] { main_->e2D_KeyPress('A'); },
  });
  main_->e2D_Deinit();
  const int before = widget_->paints;
  const QImage after = Shown();
  EXPECT_GT(widget_->paints, before);
  EXPECT_EQ(Drawn(after), 0);  // its own plain background, no line left
}

// The host's display set-up as the user sees it: the grid dots in the
// grid colour, the large cursor across the whole picture, the cursor in
// its colour.
TEST_F(EditorScreen, TheHostsGridColourAndLargeColouredCursorShow) {
  constexpr int16_t kGridColour = 12, kCursorColour = 10, kDefaultGridColour = 7;
  IZiZode2D* zz = editortest::Make<IZiZode2D>(lib_, kCLSID_ZiZode2D, kIID_IZiZode2D);
  ASSERT_NE(zz, nullptr);
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  widget_->editor = main_;
  QImage shown;
  QRgb grid = 0, defaultGrid = 0, cursor = 0;
  Run({
      [&] {
        int32_t button = 0;
        int16_t view = 0, symbol = 0, aux = 0;
        zz->bt2D_LoadIniFile(&button, &view, &symbol, &aux, 0, kGridColour, 1, kCursorColour, 0);
        const auto rgb = [](int16_t c) { return qRgb(Palette->c[c].red, Palette->c[c].green, Palette->c[c].blue); };
        grid = rgb(kGridColour), defaultGrid = rgb(kDefaultGridColour), cursor = rgb(kCursorColour);
      },
      [&] { main_->e2D_MouseMove(150, 110); },
      [&] {
        shown = Shown();
        if (LineRow(shown, 110) < 300) steps_.Again();  // not drawn yet
      },
      [&] { main_->e2D_Close(0); },
      [&] { main_->e2D_KeyPress('N'); },
      [&] { main_->e2D_KeyPress('A'); },
  });
  main_->e2D_Deinit();
  zz->Release();
  ASSERT_FALSE(shown.isNull());
  int gridDots = 0, defaultDots = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      gridDots += shown.pixel(x, y) == grid;
      defaultDots += shown.pixel(x, y) == defaultGrid;
    }
  EXPECT_GE(gridDots, 2);
  EXPECT_EQ(defaultDots, 0);
  // The cross reaches the picture's edges, along the row and the column.
  EXPECT_GE(LineRow(shown, 110), 310);
  int column = 0;
  for (int y = 0; y < shown.height(); ++y) column += shown.pixel(150, y) != shown.pixel(shown.width() - 1, 0);
  EXPECT_GE(column, 230);
  // Drawn in exclusive-or over the background in the cursor colour.
  const QRgb back = shown.pixel(shown.width() - 1, 0);
  EXPECT_EQ(shown.pixel(20, 110) & 0xFFFFFF, (back ^ cursor) & 0xFFFFFF);
}

}  // namespace
