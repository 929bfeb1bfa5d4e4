// Eight-character names from a folder: the list with its order file, the
// name check, and sub-commands 588 and 587 through the input gate (a name
// picked from the keys, paging, a typed name refused and accepted, a key
// handed back, the folder stored back by 587).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/callstubs.h"
#include "shell/kernelcmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/paths.h"
#include "macro/machine.h"
#include "macro/select/pickname.h"

namespace fs = std::filesystem;

namespace {

// Entries are eight bytes padded with blanks and have no terminator, so the length is passed
// explicitly and the padding stays in the result.
std::vector<std::string> Names(const TNameList& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.count; ++i) v.emplace_back(l.entries[i], 8);
  return v;
}
// Builds a list by hand in the padded form. A name must not exceed eight characters, or the copy
// would run into the next entry.
TNameList ListOf(std::initializer_list<const char*> names) {
  TNameList l;
  for (const char* n : names) {
    std::memset(l.entries[l.count], ' ', 8);
    std::memcpy(l.entries[l.count], n, std::strlen(n));
    ++l.count;
  }
  return l;
}

// In the order text, ^ leaves a blank entry, a plain name takes the next place and > hides a name,
// all regardless of case. STUL thus follows the gap, OKNO disappears, and the names not mentioned
// come after in alphabetical order. An empty text only sorts, also ignoring case.
TEST(NameList, TheOrderFilePutsNamesFirstInsertsGapsAndHidesNames) {
  TNameList l = ListOf({"DVERE", "OKNO", "STUL", "ZIDLE", "SKRIN"});
  NameListApplyOrder(l, "^\r\nstul\r\n>okno\r\n");
  EXPECT_EQ(Names(l), (std::vector<std::string>{"        ", "STUL    ", "DVERE   ", "SKRIN   ", "ZIDLE   "}));
  TNameList plain = ListOf({"ZIDLE", "dvere", "OKNO"});
  NameListApplyOrder(plain, "");
  EXPECT_EQ(Names(plain), (std::vector<std::string>{"dvere   ", "OKNO    ", "ZIDLE   "}));
}

// A good name gives 0, otherwise the number of the message to show: 111 for nine characters, 112
// for none, 114 for a character that is not allowed.
TEST(NameList, NamesAreCheckedAsUpperCaseEightCharacters) {
  struct Case {
    const char* name;
    int16_t message;
  };
  const Case cases[] = {{"STUL", 0},       {"stul_2", 0}, {"DEVETZNAK", 111}, {"", 112},
                        {"ST.UL", 114},    {"A B", 114},  {"{X}", 0},         {"A+B", 114}};
  for (const Case& c : cases) EXPECT_EQ(NameCheck(c.name), c.message) << c.name;
  EXPECT_TRUE(NameCharValid(0xA7));  // letters of the code page
  EXPECT_FALSE(NameCharValid('\\'));
}

// Fixture with a folder of sixteen symbol files, one more than the fifteen names a page of
// function keys shows, and a JINY.TXT that the .SYM extension must keep out of the list.
class PickNameTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be tested here before dir_ is used.
    if (HasFatalFailure()) return;
    RegisterPickNameCommands();
    folder_ = dir_ / "symboly";
    fs::create_directories(folder_);
    for (int i = 1; i <= 16; ++i) {
      char n[16];
      std::snprintf(n, sizeof n, "SYM%02d.SYM", i);
      std::ofstream(folder_ / n) << "x";
    }
    std::ofstream(folder_ / "JINY.TXT") << "x";
  }
  // The record points into name_ and folderText_, so the fixture must outlive the session, and
  // every record made here shares the same name buffer.
  TPickNameArgRec Args(bool strict = true) {
    TPickNameArgRec a{};
    a.name = name_.b;
    a.folder = folderText_.b;
    folderText_ = Str255(folder_.string() + "/");
    StrFromView(a.extension, 255, ".SYM");
    a.prompt = 112;
    a.showList = 1;
    a.strict = strict;
    a.appendExtension = 1;
    return a;
  }
  std::string Label(int slot) { return FnKeyBar().slot[slot].label; }
  fs::path folder_;
  ShortStr<8> name_;
  Str255 folderText_;
};

TEST_F(PickNameTest, ANameIsPickedFromTheKeysPageByPage) {
  TPickNameArgRec a = Args();
  ScriptedSession s;
  s.Start(588, &a);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Label(1), "SYM01   ");
  EXPECT_EQ(Label(15), "SYM15   ");
  EXPECT_TRUE(FnKeyBar().slot[17].show);  // more names follow
  // Key 17 turns to the second page, where the sixteenth name takes slot 1 and the slots after it
  // hold filler.
  ASSERT_TRUE(s.Key(FnKeyCode(17)).Run());
  EXPECT_EQ(Label(1), "SYM16   ");
  EXPECT_EQ(Label(2), "<<<<<<<<");
  EXPECT_TRUE(FnKeyBar().slot[16].show);
  ASSERT_TRUE(s.Key(FnKeyCode(2)).Run());  // a slot without a name: nothing
  // Run returns false once the command has ended. The picked name comes back without padding or
  // extension.
  EXPECT_FALSE(s.Key(FnKeyCode(1)).Run());
  EXPECT_EQ(a.resultKind, 0);
  EXPECT_EQ(name_.str(), "SYM16");
}

TEST_F(PickNameTest, ATypedNameIsCheckedAndAnotherKeyIsHandedBack) {
  TPickNameArgRec a = Args();
  ScriptedSession s;
  s.Start(588, &a);
  ASSERT_TRUE(s.Line("ST.UL").Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(114));
  // Five backspaces remove the five characters of ST.UL, so the Enter that follows meets an empty
  // line.
  ASSERT_TRUE(s.Key(8).Key(8).Key(8).Key(8).Key(8).Run());
  EXPECT_TRUE(s.Key(13).Run());  // empty: refused while strict
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(112));
  // The folder has no STUL file, so strict does not demand an existing one. The typed lower case
  // comes back as upper case.
  EXPECT_FALSE(s.Line("stul").Run());
  EXPECT_EQ(name_.str(), "STUL");
  EXPECT_EQ(a.resultKind, 0);

  TPickNameArgRec b = Args();
  ScriptedSession t;
  t.Start(588, &b);
  EXPECT_FALSE(t.Key(FnKeyCode(19)).Run());
  // Kind 2 means no name was chosen and resultKey carries the key, which the caller has to handle.
  EXPECT_EQ(b.resultKind, 2);
  EXPECT_EQ(b.resultKey, FnKeyCode(19));
}

// Command 587 gets no folder text. It takes the folder from path entry 9, which must therefore be
// set before the session starts and must hold the same folder afterwards.
TEST_F(PickNameTest, ThePathEntryKeepsTheFolderItWasChosenIn) {
  SetPath(9, folder_.string() + "/");
  TPickPathNameArgRec a{};
  a.name = name_.b;
  StrFromView(a.extension, 255, ".SYM");
  a.prompt = 112;
  a.showList = 1;
  a.strict = 1;
  a.pathEntry = 9;
  ScriptedSession s;
  s.Start(587, &a);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Label(3), "SYM03   ");
  EXPECT_FALSE(s.Key(FnKeyCode(3)).Run());
  EXPECT_EQ(a.resultKind, 0);
  EXPECT_EQ(name_.str(), "SYM03");
  Str255 p;
  GetPath(9, p);
  EXPECT_EQ(p.str(), folder_.string() + "/");
}

}  // namespace
