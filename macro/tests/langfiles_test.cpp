// Language files of macros through the dispatch.
#include <filesystem>
#include <fstream>

#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "testing/infopanels.h"
#include "testing/msgfile.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

class LanguageFileTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    std::filesystem::create_directories(dir_ / "lang");
    SetConfigPath(6, (dir_ / "lang").string() + "/");
  }
  void TearDown() override {
    Call(C, 254);
    BuiltinTest::TearDown();
  }
  // Record 0 unused, then the texts from number 1 on, 81 bytes each.
  void Write(const std::string& name, const std::vector<std::string>& texts) {
    std::ofstream out(dir_ / "lang" / (name + ".LAN"), std::ios::binary);
    std::string rec(81, ' ');
    out << rec;
    for (const std::string& t : texts) {
      rec.assign(81, ' ');
      rec[0] = char(t.size());
      rec.replace(1, t.size(), t);
      out << rec;
    }
  }
  bool Open(const std::string& name, const std::string& ident) {
    VmPushLong(StrVar(name));
    VmPushLong(StrVar(ident));
    Call(C, 252);
    return VmPopBool();
  }
  std::string Text(int16_t n) {
    const int32_t t = StrVar("stale");
    VmPushInt(n);
    VmPushLong(t);
    Call(C, 253);
    return Str(t);
  }
};

TEST_F(LanguageFileTest, TextsByNumberAfterTheIdentification) {
  const std::string cz = CzechOem();
  Write("STENY", {"STENY 1.0", "Zadej bod", cz});
  ASSERT_TRUE(Open("STENY", "STENY 1.0"));
  EXPECT_EQ(Text(1), "STENY 1.0");
  EXPECT_EQ(Text(2), "Zadej bod");
  EXPECT_EQ(Text(3), cz);
  EXPECT_EQ(Text(4), "");   // beyond the end
  EXPECT_EQ(Text(-1), "");
  EXPECT_EQ(Text(2), "Zadej bod");  // a failed read does not block the next
  Call(C, 254);
  EXPECT_EQ(Text(2), "");
  Call(C, 254);  // closing twice does nothing
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LanguageFileTest, AForeignOrMissingFileIsRefused) {
  Write("STENY", {"STENY 1.0 ", "Zadej bod"});
  EXPECT_FALSE(Open("STENY", "STENY 1.0"));  // one more trailing blank in the file
  EXPECT_EQ(Text(2), "");
  EXPECT_FALSE(Open("CHYBI", "CHYBI"));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

// The refusals are prompted with messages 2255 (a foreign file) and 2256 (a
// file that cannot be opened) themselves.
TEST_F(LanguageFileTest, TheRefusalsPromptTheirMessages) {
  ASSERT_TRUE(LoadTestMessages(dir_ / "lang.msg", DwgTexts({{2255, "cizi soubor"}, {2256, "chybi soubor"}}), 8000));
  InfoPanelsDouble panels;
  TInfoPromptPort* const before = InfoPromptPort();
  SetInfoPromptPort(&panels);
  Write("STENY", {"STENY 1.0"});
  EXPECT_FALSE(Open("STENY", "STENY 2.0"));
  EXPECT_FALSE(Open("CHYBI", "CHYBI"));
  SetInfoPromptPort(before);
  EXPECT_EQ(panels.prompt, (std::vector<std::string>{"cizi soubor", "chybi soubor"}));
}

}  // namespace
