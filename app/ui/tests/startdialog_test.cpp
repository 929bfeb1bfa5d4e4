// The start assistant and the save dialog of drawings, driven through their
// controls as a user does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ui/tests/qt_app.h"

#include "shell/dwgstart.h"
#include "app/ui/frmpilot.h"
#include "kernel/base/paths.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "pictures/pof/pof.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "libs/vxformat/page0.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

// Number of boxes raised in the running test. SetUp puts it back to zero, so a test may compare it
// with an absolute count.
int g_boxes = 0;
// Replaces the message box and answers OK at once, so no test waits for a user and the count is
// already right when the click that raised the box returns.
int CountBox(const std::string&, const std::string&, unsigned) {
  ++g_boxes;
  return plat::IDOK;
}

// Runs `act` on the modal dialog that opens next.
template <typename D>
void OnNextDialog(std::function<void(D*)> act) {
  // The zero timer fires only when an event loop runs, and the next one is the modal dialog's own.
  // OnNextDialog must therefore be called before the function that opens the dialog, which then
  // blocks until `act` closes it.
  QTimer::singleShot(0, [act] {
    auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
    // In a callback ASSERT leaves just the callback, not the test. The cast gives null when no
    // modal dialog is open or when it is of another class than D.
    ASSERT_NE(d, nullptr);
    act(d);
  });
}

// Gives each test an owner window for the dialogs, an empty start state and the counting box
// handler, on top of the drawing database fixture whose folder dir_ holds the test's files.
class StartDialogTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // Text 29 is the extension .VXU, the one ADrawingInUseCannotBecomeANewDrawing gives to the
    // file that marks a drawing as taken.
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({{29, ".VXU"}}), 5000));
    // Qt needs its application object before the first widget, so this comes ahead of `new
    // QWidget`.
    TestQtApp();
    owner_ = new QWidget;
    StartDialogsInstall(owner_);
    // The state is global: without this a startRequest or a recent list set by one test would
    // decide which page or list the next one sees.
    MainFileState() = TMainFileState{};
    old_ = plat::SetMessageBoxHandler(CountBox);
    g_boxes = 0;
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    // The owner is withdrawn before it is deleted, so the dialogs are not left with a pointer to a
    // dead widget.
    StartDialogsInstall(nullptr);
    delete owner_;
    DrawingDbTest::TearDown();
  }
  // Binary mode writes the text byte for byte, with no line end conversion, so file sizes are
  // exactly the string lengths that the size tests rely on.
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
    // Page 0 is the new drawing and page 1 the existing ones. Request 1 opens the former; the
    // cleared state, as in the next test, opens the latter.
    EXPECT_EQ(pages->currentIndex(), 0);
    // The first free default name is offered.
    auto* name = d->findChild<QLineEdit*>("EdDwgName");
    EXPECT_EQ(name->text(), "Novy_0.VX6");
    auto* proto = d->findChild<QCheckBox*>("CBVorlauf");
    proto->click();  // no prototype (the folder has none)
    name->setText("plan");
    // setText does not emit editingFinished, which Qt sends when a user leaves the field, so the
    // test emits it. The handler then completes "plan" to "plan.VX6".
    name->editingFinished();
    EXPECT_EQ(name->text(), "plan.VX6");
    auto* ok = d->findChild<QPushButton*>("BtnOk");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen));
  // The name comes back without the extension, although the field showed "plan.VX6".
  EXPECT_EQ(chosen, "plan");
  EXPECT_TRUE(IsNewDrawing());
  Str255 folder;
  GetPath(0, folder);
  // Only the folder's own name is looked for, so the way the rest of the path is written does not
  // matter.
  EXPECT_NE(folder.str().find(dir_.filename().string()), std::string::npos);
}

TEST_F(StartDialogTest, AnExistingDrawingIsPickedFromTheFolderList) {
  Write("hall.VX6", std::string(4096, '\0'));
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    EXPECT_EQ(d->findChild<QTabWidget*>("PageControl")->currentIndex(), 1);
    // No recent drawings: the folder list is shown.
    auto* list = d->findChild<QListWidget*>("LBFExisting");
    // isHidden asks for the list's own hidden flag, which does not depend on whether its parents
    // are on screen.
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

// A drawing a program that died left under its locked name is listed under
// its own name, and choosing it gives it that name back.
TEST_F(StartDialogTest, ADrawingADeadProgramLeftLockedIsListedAndGetsItsNameBack) {
  std::string page(4096, '\0');
  // The banner goes straight into the buffer of `page`, so the string already holds it when Write
  // stores the file.
  DwgBannerPut(*DwgPage0Of(reinterpret_cast<uint8_t*>(page.data())), 6);
  Write("hall.vxl", page);
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    auto* list = d->findChild<QListWidget*>("LBFExisting");
    EXPECT_EQ(list->count(), 1);
    // A failed count cancels the dialog before returning. A bare ASSERT would leave it open, and
    // ChooseDrawingStart would go on waiting.
    if (list->count() != 1) {
      d->findChild<QPushButton*>("BtnCancel")->click();
      return;
    }
    EXPECT_EQ(list->item(0)->text().toStdString(), "hall.VX6");
    list->setCurrentRow(0);
    d->findChild<QPushButton*>("BtnOk")->click();
    // A question (a recovery copy, a box) would leave the assistant open.
    if (d->isVisible()) d->findChild<QPushButton*>("BtnCancel")->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen)) << g_boxes << " boxes";
  EXPECT_EQ(chosen, "hall");
  EXPECT_TRUE(plat::FileExists((dir_ / "hall.vx6").string()));
  // Together with the line above this shows a rename and not a copy: the locked name is gone.
  EXPECT_FALSE(plat::FileExists((dir_ / "hall.vxl").string()));
}

TEST_F(StartDialogTest, ADrawingInUseCannotBecomeANewDrawing) {
  // No used.VX6 is written, so the name can be refused only because of this file beside it.
  Write("used.VXU", "OTHER\tuser\r\n");
  MainFileState().startRequest = 1;
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    // The prototype is switched off, so that its absence cannot be the reason for the refusal.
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
    // This is the object name of the name field inside Qt's own file dialog; a native platform
    // dialog has no such child.
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString((dir_ / "plan").string()));
    // QFileDialog::accept is protected, so the slot is called by name through the meta object.
    QMetaObject::invokeMethod(d, "accept");
  });
  std::string name;
  ASSERT_TRUE(AskSaveDrawingName(name, 1));
  // The typed folder is kept and the missing extension is added.
  EXPECT_EQ(name, (dir_ / "plan.VX6").string());
}


TEST_F(StartDialogTest, ANewDrawingIsCopiedFromTheChosenPrototype) {
  std::filesystem::create_directories(dir_ / "proto");
  // Path 14 is where the assistant looks for prototypes, so the single file written there makes a
  // list of one entry.
  SetConfigPath(14, (dir_ / "proto").string());
  std::ofstream(dir_ / "proto" / "base.VX6", std::ios::binary) << std::string(4096, 'p');
  MainFileState().startRequest = 1;
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    auto* protos = d->findChild<QListWidget*>("LBFVorlauf");
    ASSERT_EQ(protos->count(), 1);
    protos->setCurrentRow(0);
    // No editingFinished is sent this time: OK by itself has to complete "hall" to the file name
    // hall.VX6.
    d->findChild<QLineEdit*>("EdDwgName")->setText("hall");
    d->findChild<QPushButton*>("BtnOk")->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen));
  EXPECT_EQ(chosen, "hall");
  // The test writes no hall.VX6 itself, so a file of the prototype's 4096 bytes must be the copy.
  EXPECT_EQ(plat::FileSizeByName((dir_ / "hall.VX6").string()), 4096);
}

// The assistant's new drawing keeps its name as typed, case included.
TEST_F(StartDialogTest, ANewDrawingKeepsTheCaseOfItsTypedName) {
  std::filesystem::create_directories(dir_ / "proto");
  SetConfigPath(14, (dir_ / "proto").string());
  std::ofstream(dir_ / "proto" / "base.VX6", std::ios::binary) << std::string(4096, 'p');
  MainFileState().startRequest = 1;
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    d->findChild<QListWidget*>("LBFVorlauf")->setCurrentRow(0);
    d->findChild<QLineEdit*>("EdDwgName")->setText(QString::fromUtf8("Příliš Žluťoučký kůň"));
    d->findChild<QPushButton*>("BtnOk")->click();
  });
  std::string chosen;
  ASSERT_TRUE(ChooseDrawingStart(chosen));
  // The name is returned in the ANSI code page and has to be converted before it is compared with
  // the UTF-8 literal.
  EXPECT_EQ(plat::AnsiToUtf8(chosen), "Příliš Žluťoučký kůň");
  // u8path takes the name as UTF-8 whatever narrow encoding the platform uses for paths.
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::filesystem::u8path("Příliš Žluťoučký kůň.VX6")));
  EXPECT_FALSE(std::filesystem::exists(dir_ / std::filesystem::u8path("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ.VX6")));
}

TEST_F(StartDialogTest, TheFolderListShowsSizesTogglesAndFilters) {
  Write("a.VX6", std::string(1024, 'a'));
  // One byte above 1024 changes the unit: a.VX6 is still given as 1024 bytes, while 1025 / 1024 =
  // 1.001 is shown as "1,0 kB".
  Write("b.VX6", std::string(1025, 'b'));
  Write("c.VX$", std::string(10, 'c'));
  MainFileState().recent = {(dir_ / "a.VX6").string()};
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    auto* history = d->findChild<QListWidget*>("LBHistory");
    auto* files = d->findChild<QListWidget*>("LBFExisting");
    auto* size = d->findChild<QLabel*>("LSize");
    // With a recent drawing the history is shown first.
    EXPECT_FALSE(history->isHidden());
    EXPECT_TRUE(files->isHidden());
    ASSERT_EQ(history->count(), 1);
    history->setCurrentRow(0);
    EXPECT_EQ(size->text(), QString::fromUtf8("1024 bajt\u016f"));  // Czech words, plural and decimal comma
    // A right click switches to the folder list.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // A list widget gets its mouse events through its viewport, so the press is sent there and not
    // to the list.
    QApplication::sendEvent(history->viewport(), &press);
    EXPECT_TRUE(history->isHidden());
    // Only a.VX6 and b.VX6 count here; c.VX$ is left out until the filter is changed.
    ASSERT_EQ(files->count(), 2);
    files->setCurrentRow(1);
    EXPECT_EQ(size->text(), "1,0 kB");
    // The working copies' filter shows the .VX$ file.
    auto* filter = d->findChild<QComboBox*>("FilterComboBox");
    filter->setCurrentIndex(1);
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), "c.VX$");
    d->findChild<QPushButton*>("BtnCancel")->click();
  });
  std::string chosen;
  EXPECT_FALSE(ChooseDrawingStart(chosen));
}

// A drawing's preview picture beside it: a bitmap of its name, else a POF
// picture of its name; neither hides the preview.
TEST_F(StartDialogTest, TheFolderListPreviewsTheDrawingsBitmapOrPofPicture) {
  Write("bmp.VX6", std::string(1024, 'a'));
  Write("pof.VX6", std::string(1024, 'b'));
  Write("none.VX6", std::string(1024, 'c'));
  // The two pictures differ in size, 30 by 20 and 24 by 16, so the size of the preview alone tells
  // which one is shown.
  QImage bmp(30, 20, QImage::Format_RGB32);
  bmp.fill(Qt::red);
  ASSERT_TRUE(bmp.save(QString::fromStdString((dir_ / "bmp.BMP").string()), "BMP"));
  image::TRaster pof;
  ASSERT_EQ(image::Allocate(pof, 24, 16, 8), image::kOk);
  ASSERT_EQ(pof::PofWriteFile((dir_ / "pof.POF").string(), pof), image::kOk);
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    auto* files = d->findChild<QListWidget*>("LBFExisting");
    auto* preview = d->findChild<QLabel*>("ImgPreview");
    ASSERT_TRUE(files && preview);
    auto show = [&](const char* name) {
      const auto found = files->findItems(name, Qt::MatchExactly);
      // `show` returns a value, and ASSERT can be used only where the function returns void; hence
      // EXPECT and the check for an empty result.
      EXPECT_EQ(found.size(), 1) << name;
      if (!found.isEmpty()) files->setCurrentItem(found.front());
      return preview->isHidden() ? QSize() : preview->pixmap().size();
    };
    EXPECT_EQ(show("bmp.VX6"), QSize(30, 20));
    EXPECT_EQ(show("pof.VX6"), QSize(24, 16));
    // QSize() is -1 by -1, while an empty pixmap measures 0 by 0, so this passes only if the label
    // is hidden. Coming after pof.VX6, it also shows that the former picture does not stay.
    EXPECT_EQ(show("none.VX6"), QSize());
    d->findChild<QPushButton*>("BtnCancel")->click();
  });
  std::string chosen;
  EXPECT_FALSE(ChooseDrawingStart(chosen));
}

int g_yes = 0;
// Agrees to every question, here the one about creating the folder, and counts how often it was
// asked.
int YesBox(const std::string&, const std::string&, unsigned) {
  ++g_yes;
  return plat::IDYES;
}

TEST_F(StartDialogTest, ATypedFolderIsCreatedOnRequestAndBecomesTheDrawingFolder) {
  // No need to undo this in the test: TearDown restores the handler that was in force before
  // SetUp.
  plat::SetMessageBoxHandler(YesBox);
  // Neither "new" nor "plans" exists yet, so both levels have to be made after a single question.
  const std::string folder = (dir_ / "new" / "plans").string();
  OnNextDialog<TStartDialog>([folder](TStartDialog* d) {
    auto* edit = d->findChild<QLineEdit*>("EdAblage");
    edit->setText(QString::fromStdString(folder));
    edit->editingFinished();
    // The drawing folder is shown with a closing backslash that was not typed.
    EXPECT_EQ(d->findChild<QLineEdit*>("EdDwgDir")->text().toStdString(), folder + "\\");
    d->findChild<QPushButton*>("BtnCancel")->click();
  });
  std::string chosen;
  EXPECT_FALSE(ChooseDrawingStart(chosen));
  EXPECT_EQ(g_yes, 1);
  // Cancelling the assistant does not take the created folder away again.
  EXPECT_TRUE(plat::DirectoryExists(folder));
}


TEST_F(StartDialogTest, WithProjectManagementTheHistoryStaysEmpty) {
  Write("a.VX6", std::string(4096, 'a'));
  // A recent drawing is present on purpose: the empty history below then comes from project
  // management and not from a lack of entries.
  MainFileState().recent = {(dir_ / "a.VX6").string()};
  KernelGlobals->DoProject = 1;
  KernelGlobals->CurrentProject = "HALA";
  OnNextDialog<TStartDialog>([](TStartDialog* d) {
    EXPECT_EQ(d->findChild<QListWidget*>("LBHistory")->count(), 0);
    EXPECT_FALSE(d->findChild<QListWidget*>("LBFExisting")->isHidden());
    EXPECT_NE(d->findChild<QLabel*>("LProjectManagement")->text().indexOf("HALA"), -1);
    d->findChild<QPushButton*>("BtnCancel")->click();
  });
  std::string chosen;
  EXPECT_FALSE(ChooseDrawingStart(chosen));
  // Neither SetUp nor TearDown of this class touches DoProject, so the test switches it off
  // itself.
  KernelGlobals->DoProject = 0;
}

}  // namespace
