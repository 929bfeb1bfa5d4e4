// The zoom choice list: the drawing's named zoom steps, a step picked in
// the list setting the view's step, and a cancelled list changing nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "app/ui/zoomchoice.h"

#include "app/ui/tests/qt_app.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "platform/text/codepage.h"
// Qt last.
#include <QApplication>
#include <QInputDialog>
#include <QTimer>

namespace {

class ZoomChoiceTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    TestQtApp();
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    ASSERT_EQ(Open("Zoom"), kDwgOk);
    ZoomChoiceInstall();
  }
  void TearDown() override {
    ZoomChoiceSetPort(nullptr);
    DrawingDbTest::TearDown();
  }
  // Answers the list that opens next: the entry at `row`, or cancel (-1).
  static void Answer(int row) {
    QTimer::singleShot(0, [row] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QInputDialog*>(w);
        if (!d || !d->isVisible()) continue;
        if (row < 0) {
          d->reject();
        } else {
          d->setTextValue(d->comboBoxItems().at(row));
          d->accept();
        }
        return;
      }
      Answer(row);  // not open yet
    });
  }
};

TEST_F(ZoomChoiceTest, APickedStepBecomesTheViewsStepAndCancelKeepsIt) {
  TOpenDrawing* d = Dwg();
  ASSERT_NE(d, nullptr);
  // A Czech step name stored in the drawing's code page.
  const std::string oem = plat::Utf8ToOem("Půdorys");
  std::memset(d->window.names[1], ' ', 8);
  std::memcpy(d->window.names[1], oem.data(), std::min<size_t>(oem.size(), 8));
  d->window.zoomFactors[1].set(0.5f);
  if (d->window.values[2].get() <= 0) d->window.values[2].set(1.0f);
  std::vector<std::string> entries;
  std::vector<int> steps;
  ZoomChoiceEntries(entries, steps);
  ASSERT_FALSE(entries.empty());
  const auto at = std::find(steps.begin(), steps.end(), 2);
  ASSERT_NE(at, steps.end());
  const int row = int(at - steps.begin());
  EXPECT_EQ(entries[size_t(row)], "2  Půdorys");

  Answer(row);
  EXPECT_TRUE(ViewSetFromChoice());
  EXPECT_EQ(d->window.zoomStep.get(), 2);
  Answer(-1);
  EXPECT_FALSE(ViewSetFromChoice());
  EXPECT_EQ(d->window.zoomStep.get(), 2);
}

}  // namespace
