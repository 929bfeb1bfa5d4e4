// The macro module selection form and the file dialogs' filters over Qt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ui/tests/qt_app.h"

#include "app/ui/frmmodule.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QTreeWidgetItem>

namespace {

// Text with many accented letters, used as a file name, a tree label and part of the expected
// description, so a wrong code page conversion in any of them fails a comparison.
constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class FormModuleTest : public testing::Test {
 protected:
  // The tables are allocated before the paths are set. The process id in the folder name keeps
  // runs at the same time apart, and the folder is cleared first because an id can come round
  // again.
  void SetUp() override {
    TestQtApp();
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(PathTablesAlloc());
    dir_ = std::filesystem::temp_directory_path() / ("frmmodule_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "macros");
    std::filesystem::create_directories(dir_ / "home");
    CfgPathsInit((dir_ / "home").string());
    SetConfigPath(4, (dir_ / "macros").string());
    std::ofstream(dir_ / "macros" / (std::string(kCzech) + ".vxx")) << "x";
    std::ofstream(dir_ / "macros" / "plan.vxx") << "x";
    // Only the plan module has a description beside it. The escape \'f9 is the byte 0xF9, which is
    // ů in the Central European code page, hence the expected "Půdorys".
    std::ofstream(dir_ / "macros" / "plan.rtf") << "{\\rtf1 P\\'f9dorys}";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    PathTablesFree();
    KernelGlobalsFree();
  }
  std::filesystem::path dir_;
};

// The form is opened with "PLAN" while the file is plan.vxx, so the initial module has to be found
// regardless of case.
TEST_F(FormModuleTest, ShowsTheTreeAndTheDescriptionAndChoosesTheSelectedModule) {
  TFormModule form("PLAN");
  ASSERT_EQ(form.TreeView1->topLevelItemCount(), 1);
  QTreeWidgetItem* other = form.TreeView1->topLevelItem(0)->child(0);
  EXPECT_EQ(other->text(0), QString::fromUtf8("Ostatní"));
  ASSERT_EQ(other->childCount(), 2);
  EXPECT_EQ(other->child(1)->text(0), QString::fromUtf8(kCzech));
  // The initial module is selected and its description shown.
  EXPECT_EQ(form.TreeView1->currentItem(), other->child(0));
  EXPECT_EQ(form.RichEdit1->toPlainText(), QString::fromUtf8("Půdorys"));
  form.TreeView1->setCurrentItem(other->child(1));
  EXPECT_EQ(form.RichEdit1->toPlainText(),
            QString::fromUtf8("Popis pro modul ") + QString::fromUtf8(kCzech) + QString::fromUtf8(" není k dispozici."));
  form.BtnOKClick();
  EXPECT_EQ(form.result(), 1);
  // Both strings are converted to UTF-8 before they are compared. The name is appended directly,
  // so MacroFolder() must end with its separator.
  EXPECT_EQ(plat::AnsiToUtf8(form.Result()), plat::AnsiToUtf8(form.Tree().MacroFolder()) + kCzech + ".vxx");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "home" / "MODULE.INI"));
}

TEST_F(FormModuleTest, OkOnACategoryCancelsAndANewCategoryTakesModulesDroppedOnIt) {
  TFormModule form("");
  form.ANewCategoryExecute();
  const TModulePos cat = form.PosOf(form.TreeView1->currentItem());
  ASSERT_EQ(cat.Level(), 1);
  form.TreeView1->currentItem()->setText(0, QString::fromUtf8("  Zdi  "));
  EXPECT_EQ(form.ItemAt(cat)->text(0), "Zdi");
  // The indexes go down the tree: root 0, category 0, module 1, the second module of the first
  // category.
  EXPECT_TRUE(form.DropOn({0, 0, 1}, cat));
  EXPECT_EQ(form.ItemAt(cat)->childCount(), 1);
  form.TreeView1->setCurrentItem(form.ItemAt(cat));
  form.BtnOKClick();
  // OK was clicked, yet the result is 2 and no MODULE.INI is written, since a category is not a
  // module.
  EXPECT_EQ(form.result(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "home" / "MODULE.INI"));
}

TEST(FileDialogFilters, ListsBecomeQtNameFilters) {
  TestQtApp();
  EXPECT_EQ(QtNameFilters("*.pen|*.pen"), QStringList{"*.pen (*.pen)"});
  // Labels and patterns alternate between the bars: "*.bmp;*.jpg" becomes "(*.bmp *.jpg)", a label
  // already in parentheses stays as it is, and the closing bar adds no empty filter.
  EXPECT_EQ(QtNameFilters(plat::Utf8ToAnsi("Obrázky|*.bmp;*.jpg|(*.plt)|*.plt|")),
            (QStringList{QString::fromUtf8("Obrázky (*.bmp *.jpg)"), "(*.plt) (*.plt)"}));
}

}  // namespace
