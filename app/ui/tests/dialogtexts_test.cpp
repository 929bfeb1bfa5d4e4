// The main program's own dialogs, as the menus open them, show Czech texts
// only: every caption, label, button, list item and hint of each form is
// read and a German or English word, or a letter Czech does not have,
// fails the walk with the form and the text.
#include "app/ui/tests/qt_app.h"

#include "app/ui/crtwindow.h"
#include "app/ui/dbeditor.h"
#include "app/ui/editdatadlg.h"
#include "app/ui/frmmodule.h"
#include "app/ui/frmpilot.h"
#include "app/ui/frmtxtsearch.h"
#include "app/ui/frmtxtstyle.h"
#include "app/ui/infodlg.h"
#include "app/ui/colordlg.h"
#include "app/ui/objectsdlg.h"
#include "app/ui/optionsdlg.h"
#include "app/ui/propertiesdlg.h"
#include "app/ui/zonedlgs.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "platform/sys/paths.h"
#include "platform/ui/msgbox.h"
#include "testing/czechtexts.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

int Silent(const std::string&, const std::string&, unsigned) { return plat::IDOK; }

class DialogTextsTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    if (HasFatalFailure()) return;
    // The program's own messages, as the build ships them.
    MsgFileFree();
    ASSERT_TRUE(MsgFileLoad(Str255(plat::ProgramFolder() + kMsgFileName)));
    ASSERT_TRUE(PaletteAlloc());
    PaletteSetDefault(*Palette);
    TestQtApp();
    old_ = plat::SetMessageBoxHandler(Silent);
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    PaletteFree();
    DrawingDbTest::TearDown();
  }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(DialogTextsTest, EveryFormOfTheMenusShowsCzechTextsOnly) {
  const struct {
    const char* name;
    std::function<QWidget*()> make;
  } forms[] = {
      {"TFOptions", [] { return new TFOptions; }},
      {"TDlgVelmarInfo", [] { return new TDlgVelmarInfo; }},
      {"TDlgSelectColor", [] { return new TDlgSelectColor; }},
      {"TFrmTextStyle", [] { return new TFrmTextStyle; }},
      {"TFrmTxtSearch", [] { return new TFrmTxtSearch; }},
      {"TFrmNeueZone", [] { return new TFrmNeueZone; }},
      {"TFZoneEdit", [] { return new TFZoneEdit; }},
      {"TFProperties", [] { return new TFProperties; }},
      {"TDlgObjects", [] { return new TDlgObjects; }},
      {"TDlgEditData", [] { return new TDlgEditData; }},
      {"TFDBEditor 1", [] { return new TFDBEditor(1); }},
      {"TFDBEditor 2", [] { return new TFDBEditor(2); }},
      {"TFormModule", [] { return new TFormModule(""); }},
      {"TStartDialog", [] { return new TStartDialog; }},
      {"TStartDialog new", [] { return new TStartDialog(nullptr, true); }},
      {"TDlgCrtWindow", [] { return new TDlgCrtWindow; }},
  };
  for (const auto& f : forms) {
    std::unique_ptr<QWidget> w(f.make());
    w->show();
    QApplication::processEvents();
    // A form the walk reads nothing from would pass unseen.
    EXPECT_GE(czech_texts::ShownTexts(w.get()).size(), 2) << f.name;
    const QStringList foreign = czech_texts::ForeignTexts(w.get());
    EXPECT_TRUE(foreign.isEmpty()) << f.name << ": " << foreign.join(" | ").toStdString();
    w->hide();
  }
}

// The folders a file dialog shows are the user's names ("edit", "view" in a
// path are no English of the program); its own texts are still judged.
TEST_F(DialogTextsTest, AFileDialogsFoldersAreNotItsTexts) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "edit-view" / "found";
  std::filesystem::create_directories(folder);
  QFileDialog d(nullptr, QString::fromUtf8("Otev\u0159\u00edt v\u00fdkres"), QString::fromStdString(folder.string()),
                QString::fromUtf8("V\u00fdkresy (*.VX6)"));
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.show();
  QApplication::processEvents();
  // The folder is shown: the test would see nothing otherwise.
  bool shown = false;
  for (const QComboBox* c : d.findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) shown = shown || c->itemText(i).contains("edit-view");
  EXPECT_TRUE(shown);
  for (const QString& wrong : czech_texts::ForeignTexts(&d))
    EXPECT_FALSE(wrong.contains("edit-view")) << wrong.toStdString();
  EXPECT_TRUE(czech_texts::ShownTexts(&d).contains(QString::fromUtf8("V\u00fdkresy (*.VX6)")));
  d.setWindowTitle("Select drawing");
  EXPECT_FALSE(czech_texts::ForeignTexts(&d).filter("Select drawing").isEmpty());
  d.hide();
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
