// The navigation bar driven through its buttons: the arrows pan and the
// zoom buttons step the zoom of the working window through the input gate;
// the bar follows the view kind, the view panel and the edge arrow.
#include "app/ui/navbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/tests/bar_fixture.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/expansion/redraw/viewsteps.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

namespace {

class NavBarTest : public BarSessionFixture {
 protected:
  void SetUp() override {
    BarSessionFixture::SetUp();
    bar_ = new TNavBar(
        nullptr,
        [this](int16_t code) {
          keys_.push_back(code);
          session_.Key(code);
        },
        [this](uint16_t vk, uint8_t shift) { injected_.push_back({vk, shift}); });
    session_.Start(kCmdRoot);
    ASSERT_TRUE(session_.Run());
  }
  void TearDown() override {
    delete bar_;
    ShellStatus() = TShellStatus{};
    BarSessionFixture::TearDown();
  }
  void Click(int16_t ident) {
    bar_->ButtonOf(ident)->click();
    session_.Run();
  }
  float X() const { return Dwg()->window.values[0].get(); }
  float Y() const { return Dwg()->window.values[1].get(); }
  float Zoom() const { return Dwg()->window.values[2].get(); }

  ScriptedSession session_;
  TNavBar* bar_ = nullptr;
  std::vector<int16_t> keys_;
  std::vector<std::pair<uint16_t, uint8_t>> injected_;
};

TEST_F(NavBarTest, TheArrowsPanAndTheZoomButtonsStepTheZoom) {
  struct Case {
    int16_t ident;
    int dx, dy;  // the direction the window origin moves
  } cases[] = {{331, -1, 0}, {333, 1, 0}, {328, 0, 1}, {336, 0, -1}};
  for (const Case& c : cases) {
    const float x = X(), y = Y();
    Click(c.ident);
    EXPECT_EQ(X() > x, c.dx > 0) << c.ident;
    EXPECT_EQ(X() < x, c.dx < 0) << c.ident;
    EXPECT_EQ(Y() > y, c.dy > 0) << c.ident;
    EXPECT_EQ(Y() < y, c.dy < 0) << c.ident;
  }
  for (int16_t n = 1; n <= 18; ++n) SetScaleEntry(n, 0.1f * float(n));
  GoToZoomStep(5);
  const float z = Zoom();
  Click(337);  // zoom in
  EXPECT_NE(Zoom(), z);
  EXPECT_NE(Dwg()->window.zoomStep.get(), 5);
  Click(329);  // and out again
  EXPECT_FLOAT_EQ(Zoom(), z);
  EXPECT_EQ(session_.Command(), 3);  // the root menu waits again
}

TEST_F(NavBarTest, ARightClickOnAnArrowSendsTheExitKeyAndDoesNotPan) {
  QToolButton* left = bar_->ButtonOf(331);
  const float x = X();
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, left->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, left->mapToGlobal(at), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(left, &press);
  QApplication::sendEvent(left, &release);
  session_.Run();
  EXPECT_TRUE(keys_.empty());
  EXPECT_EQ(X(), x);
  ASSERT_EQ(injected_.size(), 1u);
  EXPECT_EQ(injected_[0], (std::pair<uint16_t, uint8_t>{121, kShiftShift}));  // Shift+F10
}

TEST_F(NavBarTest, TheBarFollowsTheViewKindThePanelAndTheEdgeArrow) {
  bar_->Follow();
  EXPECT_TRUE(bar_->ButtonOf(385)->isChecked());  // the plan view
  bar_->SelectViewButton(7);
  EXPECT_TRUE(bar_->ButtonOf(387)->isChecked());
  EXPECT_FALSE(bar_->ButtonOf(385)->isChecked());  // one view kind at a time
  for (int16_t kind : {2, 4}) {
    bar_->SelectViewButton(kind);
    EXPECT_TRUE(bar_->ButtonOf(387)->isChecked()) << kind;
  }
  // The toggle shows the view panel; a click asks for it and keeps showing
  // the panel's state until the kernel changes it.
  QuickViewState().panelFlag = 1;
  bar_->Follow();
  EXPECT_TRUE(bar_->ButtonOf(6000)->isChecked());
  keys_.clear();
  bar_->ButtonOf(6000)->click();
  EXPECT_EQ(keys_, std::vector<int16_t>{6000});
  EXPECT_TRUE(bar_->ButtonOf(6000)->isChecked());
  QuickViewState().panelFlag = 0;
  // The edge arrow: red, then back when none.
  ShellStatus().navEdge = 4;
  bar_->Follow();
  EXPECT_EQ(bar_->Highlighted(), bar_->ButtonOf(328));
  bar_->HighlightArrow(1);
  EXPECT_EQ(bar_->Highlighted(), bar_->ButtonOf(333));
  EXPECT_TRUE(bar_->ButtonOf(328)->styleSheet().isEmpty());
  bar_->HighlightArrow(0);
  EXPECT_EQ(bar_->Highlighted(), nullptr);
  EXPECT_TRUE(bar_->ButtonOf(333)->styleSheet().isEmpty());
}

}  // namespace
