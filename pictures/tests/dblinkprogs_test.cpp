// The description and quantity program links in scripted sessions: a
// stand-in program that writes its result late gives the new key, never a
// stale result of an earlier run; a blank first line, a name with a folder
// part and a program that is not there write no link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "pictures/dblinkprogs.h"
#include "pictures/picdisplay.h"
#include "platform/text/codepage.h"

namespace {

class LinkProgTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    PicturesInstall();
    // A station of the test's own.
    home_ = ProgramFolder();
    std::ofstream(dir_ / "voxt.cfg") << "[ROOT]\r\n";
    CfgPathsInit(dir_.string());
    const std::string data = std::string(AD_SOURCE_DIR) + "/pictures/tests/data";
    SetPath(32, plat::Utf8ToAnsi(data) + "/");
    results_ = dir_ / "výsledky";
    std::filesystem::create_directories(results_);
    SetPath(33, plat::Utf8ToAnsi(results_.string()) + "/");
    SetPath(29, plat::Utf8ToAnsi(data) + "/");
    ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(2917), "descprog.sh"), 0);
    ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(8590), "NOVYKLIC"), 0);
  }
  void TearDown() override {
    CfgPathsInit(home_);
    PicturesRemove();
    SessionFixture::TearDown();
  }
  static std::string LinkKey(const std::string& link) {
    Str255 table, ext, text;
    int16_t rec = 0;
    if (!DbLinkDefGet(Str255(link), table, ext, rec, text)) return "(none)";
    return text.str() + "|" + table.str() + "|" + ext.str();
  }
  static std::string CurrentLink() {
    Str255 l;
    DbLinkCurrentName(l, 8);
    return l.str();
  }
  void Stale(const std::string& leaf, const std::string& text) { std::ofstream(results_ / leaf) << text << "\r\n"; }
  std::filesystem::path results_;
  std::string home_;
};

TEST_F(LinkProgTest, DescriptionProgramsLateResultBecomesTheLinkNotAStaleOne) {
  Stale(ScriptedSession::Msg(2919), "STARYKLIC");
  int16_t arg = 0;
  ScriptedSession s;
  s.Start(kCmdDescProgLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(LinkKey(CurrentLink()), "NOVYKLIC|descprog|EXE");
  EXPECT_EQ(Dwg()->dbLink.text.str(), "NOVYKLIC");
  // Edit mode runs the program again and takes its new key.
  ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(8590), "DRUHY"), 0);
  arg = 1;
  s.Start(kCmdDescProgLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(LinkKey(CurrentLink()), "DRUHY|descprog|EXE");
}

TEST_F(LinkProgTest, NoKeyNoLink) {
  struct Case {
    const char* what;
    const char* program;
    const char* params;
    bool cannotStart;
  } cases[] = {
      {"a first line blank in its first 16 characters", "descprog.sh", "MEZERY", false},
      {"a name with a folder part", "../data/descprog.sh", "KLIC", true},
      {"a program that is not there", "chybi.sh", "KLIC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stale(ScriptedSession::Msg(2919), "STARYKLIC");
    ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(2917), c.program), 0);
    ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(8590), c.params), 0);
    int16_t arg = 0;
    ScriptedSession s;
    s.Start(kCmdDescProgLink, &arg);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(LinkKey(CurrentLink()), "(none)");
    EXPECT_EQ(s.Info() == ScriptedSession::Msg(3025), c.cannotStart) << s.Info();
  }
  EXPECT_EQ(ResultLineKey(""), "");
  EXPECT_EQ(ResultLineKey("   K"), "   K");
}

TEST_F(LinkProgTest, QuantityProgramsKeyLinksTheArticleTable) {
  // The quantity program is the stand-in too: its parameter (E) is its key.
  std::filesystem::copy_file(std::string(AD_SOURCE_DIR) + "/pictures/tests/data/descprog.sh",
                             dir_ / ScriptedSession::Msg(2880));
  std::filesystem::permissions(dir_ / ScriptedSession::Msg(2880), std::filesystem::perms::owner_all);
  SetPath(29, plat::Utf8ToAnsi(dir_.string()) + "/");
  Stale(ScriptedSession::Msg(2881), "STARY");
  int16_t arg = 0;
  ScriptedSession s;
  s.Start(kCmdQuantityLink, &arg);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(4298, 7));
  EXPECT_FALSE(s.Key(kKeyF1).Run());
  EXPECT_EQ(LinkKey(ScriptedSession::Msg(4949)),
            "E|" + ScriptedSession::Msg(2963) + "|" + ScriptedSession::Msg(2965).substr(1));
}

}  // namespace
