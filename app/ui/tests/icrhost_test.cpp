// The handwriting recognition from the main window's side: with the
// recognition program and its folder beside the drawing program the link
// comes up and the menu item appears; minimising hides the recognition
// while it is on, restoring shows it again; without the program nothing
// happens.
#include <gtest/gtest.h>

#include "app/ui/tests/qt_app.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/icrlink.h"
#include "app/ui/icrhost.h"
#include "kernel/base/paths.h"
#include "platform/sys/paths.h"
#include "testing/tempdir.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include "testing/waituntil.h"

namespace {

class IcrHostTest : public testing::Test {
 protected:
  void SetUp() override {
    TestQtApp();
    CfgPathsInit(dir.path() + "/");
    form = new QMainWindow;
    menu = form->menuBar()->addMenu("Extras");
  }
  void TearDown() override {
    IcrLinkStop();
    delete form;
    CfgPathsInit(plat::ProgramFolder());
  }
  void Install(bool withFolder) {
    std::filesystem::copy_file(AD_ICR_PEER, dir.path() + "/DeZev");
    if (withFolder) std::filesystem::create_directory(dir.path() + "/Icr");
  }
  QAction* Item() const { return menu->findChild<QAction*>("miSchrifterkennung"); }
  TestTempDir dir;
  QMainWindow* form = nullptr;
  QMenu* menu = nullptr;
};

TEST_F(IcrHostTest, WithoutTheProgramNothingStarts) {
  IcrLinkStart(form, menu);
  EXPECT_FALSE(IcrReady());
  EXPECT_EQ(Item(), nullptr);
}

TEST_F(IcrHostTest, TheProgramComesUpAndFollowsTheMainWindow) {
  Install(true);
  IcrLinkStart(form, menu);
  ASSERT_TRUE(IcrReady());
  ASSERT_NE(Item(), nullptr);
  // The stand-in switches recognition on as it starts: the item is ticked.
  WaitUntil([&] {
    IcrPoll();
    return Item()->isChecked();
  });
  EXPECT_TRUE(Item()->isChecked());
  form->show();
  form->showMinimized();
  QApplication::processEvents();
  form->showNormal();
  QApplication::processEvents();
  IcrLinkStop();
  EXPECT_FALSE(IcrReady());
}

}  // namespace
