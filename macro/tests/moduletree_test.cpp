// The macro module tree: building from the macro folder, merging with
// "MODULE.INI", the category actions and choosing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/base/globals.h"
#include "macro/select/moduletree.h"
#include "platform/text/codepage.h"

namespace {

// The sentence is rich in Czech diacritics, so a wrong code page conversion shows up as a text
// mismatch.
constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// Tree text is compared in the ANSI code page while the source and the file names are UTF-8, so
// expected non-ASCII text has to pass through here first.
std::string Ansi(const std::string& utf8) { return plat::Utf8ToAnsi(utf8); }

class ModuleTreeTest : public testing::Test {
 protected:
  // The folder name carries the process id and the test name, so tests running side by side don't
  // share files. Leftovers of an earlier run are removed before the two folders are made.
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    dir_ = std::filesystem::temp_directory_path() /
           ("moduletree_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "macros");
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    KernelGlobalsFree();
  }
  // A module file; the name is UTF-8 as on disk.
  void Module(const std::string& fileName) { std::ofstream(dir_ / "macros" / fileName) << "x"; }
  // Binary mode keeps the "\r\n" of the text as given, so the file holds the same bytes on each
  // platform.
  void Ini(const std::string& text) { std::ofstream(dir_ / "home" / "MODULE.INI", std::ios::binary) << text; }
  std::string IniText() {
    std::ifstream f(dir_ / "home" / "MODULE.INI", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  TModuleTree Tree() { return TModuleTree((dir_ / "macros").string(), (dir_ / "home").string()); }

  std::filesystem::path dir_;
};

// These are built during static initialisation, before SetUp has allocated the kernel globals, so
// the conversion must work without them.
const std::string kRoot = "Moduly", kOther = Ansi("Ostatní");

// In the saved text the number of tabs gives the level: none for the root, one for a category, two
// for a module. Sorting ignores case, since by byte value "B" (0x42) would come before "a" (0x61).
// The text file is left out.
TEST_F(ModuleTreeTest, AFreshTreeHoldsEveryModuleUnderOtherSorted) {
  Module("B.vxx");
  Module("a.vxx");
  Module("notes.txt");
  TModuleTree t = Tree();
  t.Create("");
  EXPECT_EQ(t.SaveToText(), kRoot + "\r\n\t" + kOther + "\r\n\t\ta\r\n\t\tB\r\n");
  EXPECT_TRUE(t.Result().empty());
}

// Without modules there is not even a root, so positions such as {0, 0, -1} can't be assumed to
// exist.
TEST_F(ModuleTreeTest, AnEmptyMacroFolderGivesAnEmptyTree) {
  TModuleTree t = Tree();
  t.Create("");
  EXPECT_TRUE(t.Roots().empty());
}

// OLD has no file and goes, while "new" joins the other category as "NEW". Walls stays although it
// is now empty, and the other category comes out first though the file lists it second.
TEST_F(ModuleTreeTest, MergingRemovesGoneModulesAndAddsNewOnesUpperCased) {
  Ini(kRoot + "\r\n\tWalls\r\n\t\tOLD\r\n\t" + kOther + "\r\n");
  Module("new.vxx");
  TModuleTree t = Tree();
  t.Create("");
  EXPECT_EQ(t.SaveToText(), kRoot + "\r\n\t" + kOther + "\r\n\t\tNEW\r\n\tWalls\r\n");
}

TEST_F(ModuleTreeTest, AModuleKeepsItsCategoryAndIsPreselectedWithoutRegardToCase) {
  Ini(kRoot + "\r\n\tWalls\r\n\t\tWALL\r\n\t" + kOther + "\r\n");
  Module("WALL.vxx");
  TModuleTree t = Tree();
  // The lower-case name finds "WALL", and the result is then the tree's own spelling, not the one
  // passed in.
  t.Create("wall");
  EXPECT_EQ(t.Selected().Level(), 2);
  EXPECT_EQ(t.At(t.Selected())->text, "WALL");
  EXPECT_EQ(t.Result(), "WALL");
}

TEST_F(ModuleTreeTest, OtherCannotBeRenamedAndNamesAreTrimmed) {
  Module("a.vxx");
  TModuleTree t = Tree();
  t.Create("");
  EXPECT_FALSE(t.Rename(t.OtherPos(), "Jiné"));
  // A position is {root, category, module} with -1 for the levels not used. The one returned here
  // stays valid across the rename, so it is used again below.
  const TModulePos c = t.NewCategory();
  EXPECT_EQ(t.At(c)->text, Ansi("Nová kategorie"));
  EXPECT_TRUE(t.Rename(c, "  " + Ansi(kCzech) + "  "));
  EXPECT_EQ(t.At(c)->text, Ansi(kCzech));
  // Blanks trim down to an empty name, which is refused.
  EXPECT_FALSE(t.Rename(c, "   "));
  // Modules and the root are no categories.
  EXPECT_FALSE(t.Rename({0, -1, -1}, "x"));
  EXPECT_FALSE(t.Rename({0, 0, 0}, "x"));
}

TEST_F(ModuleTreeTest, DeletingACategoryMovesItsModulesToOther) {
  Ini(kRoot + "\r\n\tWalls\r\n\t\tX\r\n\t\tY\r\n\t" + kOther + "\r\n\t\tZ\r\n");
  Module("X.vxx");
  Module("Y.vxx");
  Module("Z.vxx");
  TModuleTree t = Tree();
  t.Create("");
  EXPECT_FALSE(t.DeleteCategory(t.OtherPos()));
  // Walls has index 1 although the file lists it first, because the other category takes index 0.
  TModulePos walls{0, 1, -1};
  ASSERT_EQ(t.At(walls)->text, "Walls");
  EXPECT_TRUE(t.DeleteCategory(walls));
  EXPECT_EQ(t.SaveToText(), kRoot + "\r\n\t" + kOther + "\r\n\t\tX\r\n\t\tY\r\n\t\tZ\r\n");
}

TEST_F(ModuleTreeTest, DroppingAModuleOnACategoryMakesItTheLastChild) {
  Module("a.vxx");
  Module("b.vxx");
  TModuleTree t = Tree();
  t.Create("");
  const TModulePos c = t.NewCategory();
  ASSERT_TRUE(t.Rename(c, "Zdi"));
  // Module "a" leaves the other category, so "b" moves up to {0, 0, 0} and "a" becomes {0, 1, 0}.
  // The refused move below therefore tries to drop "b" on "a".
  EXPECT_TRUE(t.Move({0, 0, 0}, c));
  EXPECT_FALSE(t.Move(c, c));
  EXPECT_FALSE(t.Move({0, 0, 0}, {0, 1, 0}));  // a module is no drop target
  EXPECT_EQ(t.SaveToText(), kRoot + "\r\n\t" + kOther + "\r\n\t\tb\r\n\tZdi\r\n\t\ta\r\n");
}

TEST_F(ModuleTreeTest, ChoosingAModuleSavesTheTreeAndGivesItsFile) {
  Module((std::string(kCzech) + ".vxx"));
  Ini("stale");
  TModuleTree t = Tree();
  t.Create("");
  // A category chosen: no answer, nothing saved.
  EXPECT_EQ(t.Choose(t.OtherPos()), 2);
  EXPECT_EQ(IniText(), "stale");
  // Rebuilding from the folder alone brings back the file name's own case; a merge with the stale
  // file would have added the module upper-cased.
  t.InitFromDirectory();
  EXPECT_EQ(t.Choose({0, 0, 0}), 1);
  EXPECT_EQ(t.Result(), t.MacroFolder() + Ansi(kCzech) + ".vxx");
  EXPECT_EQ(IniText(), kRoot + "\r\n\t" + kOther + "\r\n\t\t" + Ansi(kCzech) + "\r\n");
}

TEST_F(ModuleTreeTest, TheDescriptionIsTheRichTextBesideTheModuleOrAMessage) {
  Module("a.vxx");
  Module("b.vxx");
  // The font table must not leak into the text, "\par" becomes a line break, "\'ed" is the byte of
  // an accented letter and "\{" a literal brace.
  std::ofstream(dir_ / "macros" / "a.rtf")
      << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Kreslen\\'ed zd\\'ed\\par druh\\'fd \\{x\\}}";
  TModuleTree t = Tree();
  t.Create("");
  std::string d;
  EXPECT_TRUE(t.Description({0, 0, 0}, d));
  EXPECT_EQ(d, Ansi("Kreslení zdí\ndruhý {x}"));
  EXPECT_FALSE(t.Description({0, 0, 1}, d));
  EXPECT_EQ(d, Ansi("Popis pro modul b není k dispozici."));
  // A category has no description, and the text left by the previous call must be cleared.
  EXPECT_FALSE(t.Description(t.OtherPos(), d));
  EXPECT_TRUE(d.empty());
}

}  // namespace
