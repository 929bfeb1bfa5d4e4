// The folder choice on the function keys in a user's session: the
// subfolders of the start folder stand on the keys after the root, home and
// up entries; a key descends, up climbs, the exit key takes the folder
// shown; a typed folder that exists ends the choice, a missing one is made
// after yes; a name with a blank or a "*" is refused; other keys end with
// the key.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "shell/callstubs.h"
#include "commands/edit2d/select/choicecmds.h"
#include "commands/edit2d/select/pickdir.h"
#include "kernel/base/cmdnumbers.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/keys.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

namespace {

class PickDirTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    root_ = std::filesystem::temp_directory_path() / ("pickdir" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    for (const char* d : {"b", "a", "Příliš žluťoučký", "a/inner"}) std::filesystem::create_directories(root_ / d);
    AnswerSlots(yes_, no_);
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    EditFixture::TearDown();
  }
  // Starts 583 on the folder (UTF-8); the buffer gets the answer.
  void Start(ScriptedSession& s, const std::filesystem::path& dir) {
    StrFromView(path_, 255, plat::Utf8ToAnsi(dir.string() + "/"));
    rec_ = TPickFileArgRec{path_, 0, 9, 9};
    s.Start(kCmdPickDir, &rec_);
  }
  std::string Answer() const { return plat::AnsiToUtf8(StrStd(path_)); }
  std::filesystem::path root_;
  unsigned char path_[256] = {};
  TPickFileArgRec rec_{};
  int16_t yes_ = 0, no_ = 0;
};

TEST_F(PickDirTest, KeysDescendAndClimbAndTheExitKeyTakesTheFolder) {
  ScriptedSession s;
  Start(s, root_);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3776, 8));  // the root
  EXPECT_EQ(s.KeyLabel(2), ScriptedSession::Msg(8469, 8));  // home
  EXPECT_EQ(s.KeyLabel(3), "..");
  // Byte order: the capital P before the small letters; the first 8 characters.
  EXPECT_EQ(plat::AnsiToUtf8(s.KeyLabel(4)), "Příliš ž");
  EXPECT_EQ(s.KeyLabel(5), "a");
  EXPECT_EQ(s.KeyLabel(6), "b");
  ASSERT_TRUE(s.Key(kKeyF1 + 4).Run());  // into a
  EXPECT_EQ(s.KeyLabel(4), "inner");
  ASSERT_TRUE(s.Key(kKeyF1 + 2).Run());  // up again
  EXPECT_EQ(s.KeyLabel(5), "a");
  ASSERT_TRUE(s.Key(kKeyF1 + 3).Run());  // into the Czech folder
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(Answer(), (root_ / "Příliš žluťoučký").string() + "/");
  EXPECT_EQ(rec_.resultKind, 0);
}

// A folder whose path is longer than the edit field (128 characters) is
// taken whole by the exit key and by Enter: the field's cut text named
// another folder. The answer (at most 255 bytes) is made 200 long.
TEST_F(PickDirTest, AChosenFolderLongerThanTheFieldIsTakenWhole) {
  const size_t czech = plat::Utf8ToAnsi("/Příliš žluťoučký/").size();
  const size_t rest = 200 - std::min<size_t>(200 - 2, root_.string().size() + 1 + czech);
  const std::filesystem::path deep = root_ / std::string(rest, 'd');
  std::filesystem::create_directories(deep / "Příliš žluťoučký");
  const std::string want = (deep / "Příliš žluťoučký").string() + "/";
  ASSERT_GT(plat::Utf8ToAnsi(want).size(), 132u);
  ASSERT_LE(plat::Utf8ToAnsi(want).size(), 255u);
  for (int16_t key : {kKeyShiftF10, int16_t(13)}) {
    SCOPED_TRACE(key);
    ScriptedSession s;
    Start(s, deep);
    ASSERT_TRUE(s.Run());
    ASSERT_EQ(plat::AnsiToUtf8(s.KeyLabel(4)), "Příliš ž");
    ASSERT_TRUE(s.Key(kKeyF1 + 3).Run());  // into the Czech folder
    EXPECT_FALSE(s.Key(key).Run());
    EXPECT_EQ(Answer(), want);
    EXPECT_EQ(rec_.resultKind, 0);
  }
}

TEST_F(PickDirTest, ATypedFolderEndsTheChoiceOrIsMadeAfterYes) {
  // A typed path fits the edit field's 128 characters: under a long
  // temporary folder the folder is named short.
  ShortNames typed(root_.string(), 100);
  {
    ScriptedSession s;
    Start(s, root_);
    for (int i = 0; i < 130; ++i) s.Key(8);
    EXPECT_FALSE(s.Text(plat::Utf8ToAnsi(typed("b"))).Key(13).Run());
    EXPECT_EQ(Answer(), typed("b") + "/");
  }
  {
    ScriptedSession s;
    Start(s, root_);
    for (int i = 0; i < 130; ++i) s.Key(8);
    ASSERT_TRUE(s.Text(typed("new")).Key(13).Run());  // missing: the question
    EXPECT_FALSE(s.Key(FnKeyCode(yes_)).Run());
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "new"));
    EXPECT_EQ(Answer(), typed("new") + "/");
  }
  {
    ScriptedSession s;
    Start(s, root_);
    for (int i = 0; i < 130; ++i) s.Key(8);
    // (A blank ends the typing, as Enter does; the table below covers it.)
    ASSERT_TRUE(s.Text(typed("a*b")).Key(13).Run());
    EXPECT_FALSE(s.Key(FnKeyCode(yes_)).Run());
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(1495)) << Answer();
    EXPECT_FALSE(std::filesystem::exists(root_ / "a*b"));
  }
}

TEST_F(PickDirTest, AKeyOutsideTheListEndsWithThatKey) {
  ScriptedSession s;
  Start(s, root_);
  EXPECT_FALSE(s.Key(27).Run());
  EXPECT_EQ(rec_.resultKind, 2);
  EXPECT_EQ(int(rec_.key), 27);
}

TEST(PickDirNames, PathNamesThatCanBeMade) {
  struct Case {
    const char* path;
    int16_t code;
  } cases[] = {{"", 20}, {"/tmp/a b", 10}, {"/tmp/a*b", 10}, {"/tmp/a-b_c.d", 0}, {"/tmp/\xf8\xed", 0}};
  for (const Case& c : cases) EXPECT_EQ(CheckPathName(c.path), c.code) << c.path;
}

}  // namespace
