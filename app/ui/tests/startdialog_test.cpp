// The start assistant and the save dialog of drawings, driven through their
// controls as a user does.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/ui/tests/qt_app.h"

#include "app/shell/dwgstart.h"
#include "app/ui/frmpilot.h"
#include "kernel/base/paths.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "platform/sys/files.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

int g_boxes = 0;
int CountBox(const std::string&, const std::string&, unsigned) {
  ++g_boxes;
  return plat::IDOK;
}

// Runs `act` on the modal dialog that opens next.
template <typename D>
void OnNextDialog(std::function<void(D*)> act) {
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(d);
  });
}

class StartDialogTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({{29, ".VXU"}}), 5000));
    TestQtApp();
    owner_ = new QWidget;
    StartDialogsInstall(owner_);
    MainFileState() = TMainFileState{};
    old_ = plat::SetMessageBoxHandler(CountBox);
    g_boxes = 0;
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    StartDialogsInstall(nullptr);
    delete owner_;
    DrawingDbTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  QWidget* owner_ = nullptr;
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(StartDialogTest, ANewDrawingIsNamedWithoutAPrototype) {
  MainFileState().startRequest = 1;  // File > New
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    auto* pages = d->findChild<QTabWidget*>("PageControl");
    EXPECT_EQ(pages->currentIndex(), 0);
    // The first free default name is offered.
    auto* name = d->findChild<QLineEdit*>("EdDwgName");
    EXPECT_EQ(name->text(), "Novy_0.VX6");
    auto* proto = d->findChild<QCheckBox*>("CBVorlauf");
    proto->click();  // no prototype (the folder has none)
    name->setText("plan");
    name->editingFinished();
    EXPECT_EQ(name->text(), "plan.VX6");
    auto* ok = d->findChild<QPushButton*>("BtnOk");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen));
  EXPECT_EQ(chosen, "plan");
  EXPECT_TRUE(IsNewDrawing());
  Str255 folder;
  GetPath(0, folder);
  EXPECT_NE(folder.str().find(dir_.filename().string()), std::string::npos);
}

TEST_F(StartDialogTest, AnExistingDrawingIsPickedFromTheFolderList) {
  Write("hall.VX6", std::string(4096, '\0'));
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    EXPECT_EQ(d->findChild<QTabWidget*>("PageControl")->currentIndex(), 1);
    // No recent drawings: the folder list is shown.
    auto* list = d->findChild<QListWidget*>("LBFExisting");
    EXPECT_FALSE(list->isHidden());
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    d->findChild<QPushButton*>("BtnOk")->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen));
  EXPECT_EQ(chosen, "hall");
  EXPECT_FALSE(IsNewDrawing());
}

TEST_F(StartDialogTest, ADrawingInUseCannotBecomeANewDrawing) {
  Write("used.VXU", "OTHER\tuser\r\n");
  MainFileState().startRequest = 1;
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    d->findChild<QCheckBox*>("CBVorlauf")->click();
    d->findChild<QLineEdit*>("EdDwgName")->setText("used.VX6");
    d->findChild<QPushButton*>("BtnOk")->click();
    // Refused with a box; the assistant stays open until cancelled.
    EXPECT_EQ(g_boxes, 1);
    EXPECT_TRUE(d->isVisible());
    d->findChild<QPushButton*>("BtnCancel")->click();
  });
  std::string chosen;
  EXPECT_FALSE(ChooseDrawingStart(chosen));
}

TEST_F(StartDialogTest, TheSaveDialogGivesADrawingName) {
  OnNextDialog<QFileDialog>([this](QFileDialog* d) {
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString((dir_ / "plan").string()));
    QMetaObject::invokeMethod(d, "accept");
  });
  std::string name;
  ASSERT_TRUE(AskSaveDrawingName(name, 1));
  EXPECT_EQ(name, (dir_ / "PLAN.VX6").string());
}


TEST_F(StartDialogTest, ANewDrawingIsCopiedFromTheChosenPrototype) {
  std::filesystem::create_directories(dir_ / "proto");
  SetConfigPath(14, (dir_ / "proto").string());
  std::ofstream(dir_ / "proto" / "base.VX6", std::ios::binary) << std::string(4096, 'p');
  MainFileState().startRequest = 1;
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    auto* protos = d->findChild<QListWidget*>("LBFVorlauf");
    ASSERT_EQ(protos->count(), 1);
    protos->setCurrentRow(0);
    d->findChild<QLineEdit*>("EdDwgName")->setText("hall");
    d->findChild<QPushButton*>("BtnOk")->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen));
  EXPECT_EQ(chosen, "hall");
  EXPECT_EQ(plat::FileSizeByName((dir_ / "hall.VX6").string()), 4096);
}

}  // namespace
