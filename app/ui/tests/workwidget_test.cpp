// The work window's widget shows the driver's picture and passes resizes
// and mouse events to the work window.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/ui/tests/qt_app.h"
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

#include "shell/gdtcall.h"
#include "shell/tests/shell_support.h"
#include "app/ui/qtpump.h"
#include "app/ui/workwidget.h"
#include "shell/workwin.h"
#include "platform/gdi/gdi_qt.h"

namespace {

// The graphics driver's work window at 100 x 80 on a 320 x 240 desktop, made
// current; null (with a test failure) when the driver does not start.
TGdtDLL* StartWorkWindow() {
  TestQtApp();
  gdi::SetDesktopSize(320, 240);
  auto* w = new TGdtDLL(100, 80);
  SetCurrentDevice(w);
  const bool loaded = w->LoadDriver("gfxdrv");
  EXPECT_TRUE(loaded);
  if (!loaded) return nullptr;
  int16_t status = 0;
  uint8_t result = 0;
  const int16_t started = w->InitDevice(0, 0, 0, 0, 0, status, &result, nullptr, false);
  EXPECT_GT(started, 0);
  return started > 0 ? w : nullptr;
}

// The work window started (StartWorkWindow), its active area following each
// resize, drawing switched on.
TGdtDLL* StartRedrawingWorkWindow() {
  TGdtDLL* w = StartWorkWindow();
  if (!w) return nullptr;
  w->SetOnResize([](TGdtDLL* s) { s->SetActiveRect(); });
  w->SetRedraw(true);
  return w;
}

TEST(WorkWidget, ShowsThePictureAndFollowsResizes) {
  shelltest::KernelEnv env;
  TGdtDLL* w = StartWorkWindow();
  ASSERT_NE(w, nullptr);
  int resized = 0;
  w->SetOnResize([&](TGdtDLL* s) {
    ++resized;
    s->SetActiveRect();
  });
  w->SetRedraw(true);
  int clicks = 0;
  w->SetOnMouseDown([&](TGdtDLL*, int button, uint8_t, int16_t x, int16_t y) {
    clicks += button == 1 && x == 7 && y == 9;
  });
  {
    TWorkWidget widget(w);
    widget.resize(120, 90);
    QResizeEvent re(QSize(120, 90), QSize(100, 80));
    QApplication::sendEvent(&widget, &re);
    int16_t x1, y1, x2, y2;
    GdtGetActiveRect(x1, y1, x2, y2);
    EXPECT_EQ(x2, 120);
    EXPECT_EQ(y2, 90);
    EXPECT_GE(resized, 2);

    w->SetPaletteRgb(3, 255, 0, 0);
    w->RealizePalette();
    w->Bar(0, 0, 120, 90, 0);
    w->Line(0, 45, 119, 45, 3);
    QImage shot = widget.grab().toImage();
    EXPECT_EQ(shot.pixel(60, 90 - 45) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(60, 90 - 40) & 0xFFFFFF, 0u);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(7, 9), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    EXPECT_EQ(clicks, 1);
  }
  GdtCallReset();
}

// A paint copies the memory picture onto the window, which asks for an
// update: that must not start the next paint, or pumping the pending events
// (as the break test inside a redraw does) never ends.
TEST(WorkWidget, APaintAsksForNoFurtherPaint) {
  shelltest::KernelEnv env;
  TGdtDLL* w = StartRedrawingWorkWindow();
  ASSERT_NE(w, nullptr);
  {
    TWorkWidget widget(w);
    widget.resize(120, 90);
    widget.show();
    w->Line(0, 45, 119, 45, 3);
    widget.update();
    TQtGatePump pump;
    int rounds = 0;
    while (pump.PeekAndDispatch() && rounds < 1000) ++rounds;
    EXPECT_LT(rounds, 1000);
  }
  GdtCallReset();
}

// While a long run polls for the break key (PollDispatch), the work window
// is repainted at most every kHeldPaintMs however often the run draws and
// polls, and still now and then; the next wait for input ends the hold:
// a drawing is then shown at the next pass of the loop.
TEST(WorkWidget, ARunsPollsRepaintTheWindowAtMostEveryHundredMilliseconds) {
  shelltest::KernelEnv env;
  TGdtDLL* w = StartRedrawingWorkWindow();
  ASSERT_NE(w, nullptr);
  {
    TWorkWidget widget(w);
    widget.resize(120, 90);
    widget.show();
    struct TPaints : QObject {
      int n = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
      }
    } paints;
    widget.installEventFilter(&paints);
    TQtGatePump pump;
    while (pump.PeekAndDispatch()) {
    }
    QElapsedTimer run;
    run.start();
    int polls = 0;
    for (int i = 0; run.elapsed() < 450; ++i) {
      w->Line(0, i % 90, 119, i % 90, 3);
      pump.PollDispatch();
      ++polls;
    }
    EXPECT_TRUE(GatePaintsHeld());
    EXPECT_GT(polls, 100);
    EXPECT_GE(paints.n, 2) << "the window is still shown now and then";
    EXPECT_LE(paints.n, int(run.elapsed() / kHeldPaintMs) + 2) << polls << " polls";
    // A wait for input ends the hold: the next drawing is shown at once.
    QTimer::singleShot(0, [] {});
    pump.WaitAndDispatch();
    EXPECT_FALSE(GatePaintsHeld());
    const int before = paints.n;
    w->Line(0, 10, 119, 10, 3);
    for (int i = 0; i < 20 && paints.n == before; ++i) pump.PeekAndDispatch();
    EXPECT_GT(paints.n, before);
  }
  GdtCallReset();
}

// The work window's picture is exactly the widget's size, before and after
// it grows or shrinks, and its outermost pixels are the drawing's: a box on
// the first and last column (x 0 and width - 1) and the first and last row
// (y height and 1, y upwards: the pointer on the last row reads 1) shows
// every one of them once and nothing inside; the background clear reaches
// every pixel.
TEST(WorkWidget, ThePictureIsTheWindowsSizeToItsLastColumnAndRow) {
  shelltest::KernelEnv env;
  TGdtDLL* w = StartRedrawingWorkWindow();
  ASSERT_NE(w, nullptr);
  {
    TWorkWidget widget(w);
    for (const QSize size : {QSize(120, 90), QSize(97, 61), QSize(130, 100)}) {
      const QSize old = widget.size();
      widget.resize(size);
      QResizeEvent re(size, old);
      QApplication::sendEvent(&widget, &re);
      const int W = size.width(), H = size.height();
      const QImage* image = gdi::WindowImage(w->Window());
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->size(), size);
      w->SetPaletteRgb(3, 255, 0, 0);
      w->SetPaletteRgb(5, 0, 0, 255);
      w->RealizePalette();
      w->Bar(0, 0, int16_t(W), int16_t(H), 5);
      QImage shot = widget.grab().toImage();
      ASSERT_EQ(shot.size(), size);
      int cleared = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) cleared += (shot.pixel(x, y) & 0xFFFFFF) == 0x0000FFu;
      EXPECT_EQ(cleared, W * H) << W << "x" << H;
      w->Bar(0, 0, int16_t(W), int16_t(H), 0);
      w->Box(0, 1, int16_t(W - 1), int16_t(H), 3);
      shot = widget.grab().toImage();
      int red = 0, border = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool onBorder = x == 0 || y == 0 || x == W - 1 || y == H - 1;
          const bool isRed = (shot.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
          red += isRed;
          border += onBorder && isRed;
        }
      EXPECT_EQ(border, 2 * W + 2 * H - 4) << W << "x" << H;
      EXPECT_EQ(red, border) << W << "x" << H;
    }
  }
  GdtCallReset();
}

}  // namespace
