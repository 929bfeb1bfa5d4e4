// The start form of the transfer to the visualisation program: the show
// clears the cancel flag and hides Storno; a press of Storno that waits as a
// window message reaches the flag between two steps, and the steps after it
// are skipped; the progress ends at 100.
#include <gtest/gtest.h>

#include "app/ui/tests/qt_app.h"

#include "app/ui/visstartform.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace {

TEST(VisStartForm, StornoBetweenStepsSkipsTheRestAndTheProgressEndsAtHundred) {
  TestQtApp();
  TFoStartParvoOEM form;
  EXPECT_EQ(form.windowTitle(), "VELMAR");
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  form.SetLabel("Příliš žluťoučký kůň úpěl ďábelské ódy");
  form.Cancel();  // a flag left from before is cleared by the show
  form.ShowStart();
  EXPECT_FALSE(form.Cancelled());
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.TbAbbrechen->isVisible());
  EXPECT_EQ(form.Progress(), 0);
  EXPECT_EQ(form.Label1->text(), QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  form.ShowCancelButton();
  EXPECT_TRUE(form.TbAbbrechen->isVisible());
  EXPECT_EQ(form.TbAbbrechen->text(), "Storno");

  int done = 0;
  for (int step = 0; step < 25; ++step) {
    if (form.Cancelled()) continue;
    ++done;
    form.SetProgress(form.Progress() + 4);
    // The press arrives as a window message while the sixth step runs.
    if (step == 5) QMetaObject::invokeMethod(form.TbAbbrechen, "click", Qt::QueuedConnection);
    QThread::msleep(25);  // a step's work, long enough for the form to let messages through
  }
  EXPECT_EQ(done, 6);
  EXPECT_TRUE(form.Cancelled());
  form.SetProgress(100);
  EXPECT_EQ(form.StatusUebergabe->value(), 100);
  form.SetProgress(140);
  EXPECT_EQ(form.Progress(), 100);
  form.Hide();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
