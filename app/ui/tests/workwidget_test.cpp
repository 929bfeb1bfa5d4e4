// The work window's widget shows the driver's picture and passes resizes
// and mouse events to the work window.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/ui/tests/qt_app.h"
#include <QMouseEvent>
#include <QResizeEvent>

#include "app/shell/gdtcall.h"
#include "app/shell/tests/shell_support.h"
#include "app/ui/qtpump.h"
#include "app/ui/workwidget.h"
#include "app/shell/workwin.h"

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
  TGdtDLL* w = StartWorkWindow();
  ASSERT_NE(w, nullptr);
  w->SetOnResize([](TGdtDLL* s) { s->SetActiveRect(); });
  w->SetRedraw(true);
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

}  // namespace
