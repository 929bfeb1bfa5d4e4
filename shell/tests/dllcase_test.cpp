// Tests of loading libraries by name from the program's folder and of the
// messages for missing libraries and entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/dllcase.h"
#include "kernel/base/strings.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

std::vector<std::string> g_boxes;
int Record(const std::string& text, const std::string& caption, unsigned) {
  g_boxes.push_back(caption + "|" + text);
  return plat::IDOK;
}

class Binding : public TDllCase {
 public:
  explicit Binding(std::string name, std::vector<const char*> required = {"Alpha", "Beta"})
      : TDllCase(std::move(name)), required_(std::move(required)) {}
  void BindEntries() override {
    entries.clear();
    for (const char* n : required_) entries.push_back(GetDllProc(n, true));
    Bind(gamma, "Gamma", false);
  }
  std::vector<void*> entries;
  void* gamma = reinterpret_cast<void*>(1);

 private:
  std::vector<const char*> required_;
};

class DllCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    old_ = plat::SetMessageBoxHandler(Record);
    static const TResourceString texts[] = {
        {1000, "VELMAR"},
        {2014, "Soubor \"%s\" nelze otevřít: Chyba %d"},
        {2015, "Funkce \"%s\" v \"%s\" nebyla nalezena."},
    };
    RegisterResourceStrings(texts, 3);
  }
  void TearDown() override { plat::SetMessageBoxHandler(old_); }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(DllCaseTest, LoadsFromTheProgramFolderAndBindsEntries) {
  Binding b("DLLCASE_TESTLIB.DLL");
  ASSERT_TRUE(b.LoadDll());
  ASSERT_EQ(b.entries.size(), 2u);
  auto alpha = reinterpret_cast<int (*)(int)>(b.entries[0]);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha(41), 42);
  EXPECT_EQ(b.gamma, nullptr);  // optional and missing: no box
  EXPECT_TRUE(g_boxes.empty());
  b.UnloadDll();
  EXPECT_FALSE(b.Loaded());
  EXPECT_TRUE(b.LoadDll());  // a binding can be loaded again
}

TEST_F(DllCaseTest, EachMissingRequiredEntryIsShownAndLoadingStillSucceeds) {
  Binding b("dllcase_testlib.dll", {"Alpha", "One", "Two", "Three"});
  EXPECT_TRUE(b.LoadDll());
  ASSERT_EQ(g_boxes.size(), 3u);
  EXPECT_EQ(g_boxes[0], "VELMAR|Funkce \"One\" v \"libdllcase_testlib.so\" nebyla nalezena.");
  EXPECT_EQ(b.entries[1], nullptr);
}

TEST_F(DllCaseTest, AMissingLibraryIsShownUnderItsFileName) {
  Binding b("foo.drv");
  EXPECT_FALSE(b.LoadDll());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], plat::Utf8ToAnsi("VELMAR|Soubor \"libfoo.so\" nelze otevřít: Chyba 126"));
  EXPECT_FALSE(b.Loaded());
}

TEST_F(DllCaseTest, OnlyTheProgramFolderIsSearched) {
  // A library in the current folder, under a path or on the system's search
  // path is not taken: the binding always looks beside the program.
  EXPECT_EQ(DllPathFor("/tmp/elsewhere/xchgwrite.dll"), plat::ProgramFolder() + "libxchgwrite.so");
  EXPECT_EQ(DllPathFor("C:\\VELMAR\\polykern.dll"), plat::ProgramFolder() + "libpolykern.so");
  Binding libc("c.dll");  // libc.so exists on the system, not beside the program
  EXPECT_FALSE(libc.LoadDll());
}

TEST_F(DllCaseTest, FreeingABindingThatNeverLoadedDoesNothing) {
  auto* b = new Binding("never.dll");
  delete b;
  EXPECT_TRUE(g_boxes.empty());
  // Named as the file it loads, not by a Windows name.
  EXPECT_EQ(DllDisplayName("gfx.drv"), "libgfx.so");
  EXPECT_EQ(DllDisplayName("plain"), "libplain.so");
  EXPECT_EQ(DllDisplayName("DwgDxfW.dll"), "libdwgdxfw.so");
  EXPECT_EQ(DllDisplayName("DLLCASE_TESTLIB.DLL"), "libdllcase_testlib.so");  // as it lies beside the program
}

}  // namespace
