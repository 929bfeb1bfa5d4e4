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
#include "shell/elemactions.h"
#include "macro/select/fileselect.h"
#include "pictures/dblinkprogs.h"
#include "pictures/dblinktable.h"
#include "pictures/tests/file_answers.h"
#include "testing/dbftable.h"
#include "pictures/picdisplay.h"
#include "platform/text/codepage.h"

namespace {

// Gives the program links a station of their own: a configuration file in the test's folder, the
// program taken from the test data and a results folder with an accented name.
class LinkProgTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    // The base fixture comes first, since its folder and session are used by the lines that
    // follow.
    PicturesInstall();
    // A station of the test's own.
    home_ = ProgramFolder();
    // The configuration has to exist before CfgPathsInit reads the folder; the paths and values
    // set below then go to this station and not to the real one.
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
    // Points the configuration back at the folder saved in SetUp, so later tests do not run on
    // this station.
    CfgPathsInit(home_);
    PicturesRemove();
    SessionFixture::TearDown();
  }
  // Puts a stored link into one string, key|table|extension, so that one comparison checks all
  // three; a link that is not defined gives (none).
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
  // Plants a result as if left by an earlier run. A command that read the file without waiting for
  // its own program would take this key.
  void Stale(const std::string& leaf, const std::string& text) { std::ofstream(results_ / leaf) << text << "\r\n"; }
  std::filesystem::path results_;
  std::string home_;
};

TEST_F(LinkProgTest, DescriptionProgramsLateResultBecomesTheLinkNotAStaleOne) {
  // The planted key differs from the configured one, so the link's text shows which result was
  // read.
  Stale(ScriptedSession::Msg(2919), "STARYKLIC");
  int16_t arg = 0;
  ScriptedSession s;
  s.Start(kCmdDescProgLink, &arg);
  // Run gives false once the command has ended and true while it waits for input; here no question
  // may be asked.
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
  // The first case starts the program but gets no usable key; the other two must fail before any
  // program runs.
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
    // Planted again for each case, so that a program that did not start cannot pass off an old
    // result as its own.
    Stale(ScriptedSession::Msg(2919), "STARYKLIC");
    ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(2917), c.program), 0);
    ASSERT_EQ(PutCfgValue(ScriptedSession::Msg(8590), c.params), 0);
    int16_t arg = 0;
    ScriptedSession s;
    s.Start(kCmdDescProgLink, &arg);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(LinkKey(CurrentLink()), "(none)");
    // Compared both ways: the message must appear when the program cannot start and must not
    // appear when it merely gives a blank key.
    EXPECT_EQ(s.Info() == ScriptedSession::Msg(3025), c.cannotStart) << s.Info();
  }
  EXPECT_EQ(ResultLineKey(""), "");
  // Leading blanks belong to the key and are not trimmed.
  EXPECT_EQ(ResultLineKey("   K"), "   K");
}

TEST_F(LinkProgTest, QuantityProgramsKeyLinksTheArticleTable) {
  // The quantity program is the stand-in too: its parameter (E) is its key.
  std::filesystem::copy_file(std::string(AD_SOURCE_DIR) + "/pictures/tests/data/descprog.sh",
                             dir_ / ScriptedSession::Msg(2880));
  // The copy must be executable for its owner, or the command could not start it.
  std::filesystem::permissions(dir_ / ScriptedSession::Msg(2880), std::filesystem::perms::owner_all);
  // Changed only after the copying, so the command finds the program in the test's folder under
  // the name it expects.
  SetPath(29, plat::Utf8ToAnsi(dir_.string()) + "/");
  Stale(ScriptedSession::Msg(2881), "STARY");
  int16_t arg = 0;
  ScriptedSession s;
  s.Start(kCmdQuantityLink, &arg);
  // Unlike the description link, this command first waits at a menu; F1 then runs the program and
  // ends it.
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(4298, 7));
  EXPECT_FALSE(s.Key(kKeyF1).Run());
  EXPECT_EQ(LinkKey(ScriptedSession::Msg(4949)),
            "E|" + ScriptedSession::Msg(2963) + "|" + ScriptedSession::Msg(2965).substr(1));
}

}  // namespace

namespace {

// The table browser stand-in: it chooses the key it is given, or is closed.
std::string g_browseKey;
// The table name the command last passed to the browser; empty, once cleared, means that the
// browser was not called.
std::string g_browsedTable;
// Answers like the real browser: close key 13 with a key filled in, or 27 with the key buffer
// untouched. The return value is 0 both ways, so only the close key tells a choice from a cancel.
int16_t FakeBrowse(PCStr table, PStr key, int keyCap, int32_t, PStr fileName, int nameCap, int16_t& closeKey) {
  g_browsedTable = StrStd(table);
  StrFromView(fileName, nameCap, StrView(table));
  if (g_browseKey.empty()) {
    closeKey = 27;
  } else {
    StrFromView(key, keyCap, g_browseKey);
    closeKey = 13;
  }
  return 0;
}

class TableLinkTest : public LinkProgTest {
 protected:
  void SetUp() override {
    LinkProgTest::SetUp();
    RegisterFileSelectCommands();
    DialogHooks().runFileDialog = &FileDialog;
    // The answers are global and would otherwise carry over from an earlier test.
    g_answers.clear();
    ElemCatalogue().browse = &FakeBrowse;
    tables_ = dir_ / "tabulky";
    std::filesystem::create_directories(tables_);
    std::ofstream(tables_ / "ARTIKLY.DBF") << "x";
    SetPath(18, plat::Utf8ToAnsi(tables_.string()) + "/");
  }
  void TearDown() override {
    // The hooks are global too and are taken out before the base class closes the session.
    ElemCatalogue().browse = nullptr;
    DialogHooks().runFileDialog = nullptr;
    LinkProgTest::TearDown();
  }
  std::filesystem::path tables_;
};

TEST_F(TableLinkTest, RecordChosenInTheBrowserBecomesTheLink) {
  g_answers = {plat::Utf8ToAnsi((tables_ / "ARTIKLY.DBF").string())};
  g_browseKey = "KLIC42";
  int16_t arg = 0;
  ScriptedSession s;
  s.Start(kCmdDbTableLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(g_browsedTable, plat::Utf8ToAnsi((tables_ / "ARTIKLY.DBF").string()));
  EXPECT_EQ(LinkKey(CurrentLink()), "KLIC42|ARTIKLY|DBF");
  // Edit mode browses the stored table again, without the file dialog.
  g_browseKey = "JINY";
  arg = 1;
  s.Start(kCmdDbTableLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(g_answers.empty());
  EXPECT_EQ(LinkKey(CurrentLink()), "JINY|ARTIKLY|DBF");
  // The browser closed without a record: the link stays.
  g_browseKey.clear();
  s.Start(kCmdDbTableLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(LinkKey(CurrentLink()), "JINY|ARTIKLY|DBF");
}

// The browser must get the name exactly as it stands on disk, which matters where file names are
// case-sensitive. The link keeps the small letters of the name but stores the extension as DBF.
TEST_F(TableLinkTest, ATableWhoseNameOnDiskIsInSmallLettersIsBrowsed) {
  std::ofstream(tables_ / "okna.dbf") << "x";
  g_answers = {plat::Utf8ToAnsi((tables_ / "okna.dbf").string())};
  g_browseKey = "F3";
  int16_t arg = 0;
  ScriptedSession s;
  s.Start(kCmdDbTableLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(g_browsedTable, plat::Utf8ToAnsi((tables_ / "okna.dbf").string()));
  EXPECT_EQ(LinkKey(CurrentLink()), "F3|okna|DBF");
}

TEST_F(TableLinkTest, AStoredTableNameWithAFolderIsNotFollowedAndAMissingTableIsNamed) {
  Str255 link;
  DbLinkCurrentName(link, 8);
  // A stored name that climbs out of the table folder; following it would call the browser, which
  // the empty g_browsedTable below rules out.
  ASSERT_TRUE(DbLinkDefPut(link, ShortStr<8>("../X"), ShortStr<8>("DBF"), 0, 1, ShortStr<80>("K")));
  // Edit mode falls back to the file dialog, which is cancelled here.
  g_browsedTable.clear();
  int16_t arg = 1;
  ScriptedSession s;
  s.Start(kCmdDbTableLink, &arg);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(g_requests.empty(), false);
  EXPECT_TRUE(g_browsedTable.empty());
  // A table file that is not there: its name ends the info line.
  const std::string missing = plat::Utf8ToAnsi((tables_ / std::string(60, 'D')).string() + ".DBF");
  g_answers = {missing};
  arg = 0;
  s.Start(kCmdDbTableLink, &arg);
  EXPECT_FALSE(s.Run());
  const std::string info = s.Info();
  // The name alone has 60 letters and the extension, so the path must be shortened from the front:
  // the line stays within 79 characters and still ends in the part that tells the file.
  EXPECT_LE(info.size(), 79u);
  EXPECT_NE(info.find(std::string(20, 'D') + ".DBF"), std::string::npos) << info;
  EXPECT_TRUE(g_browsedTable.empty());
}

}  // namespace

namespace {

// Choosing a record for this link also sets the drawing's wall width from the table, as well as
// storing the key.
TEST_F(TableLinkTest, TheWallsLinkTakesTheWallWidthOfTheChosenRecord) {
  const std::string table = (tables_ / "STENY.DBF").string();
  WriteDbfTable(table, {{"ID", 10}, {"TLOUSTKA", 10}}, {{{"KLIC42", "0.30"}}, {{"SPATNE", "abc"}}});
  Dwg()->dbLink.name = ShortStr<8>(ScriptedSession::Msg(2396));
  Dwg()->dbLink.primed = 1;
  Dwg()->WallWidth = 100;
  // The table gives metres; message 2397 turns them into internal units.
  const float kPerMetre = 1000.0f / 0.79375f;
  struct Case {
    const char* key;
    float width;
  } cases[] = {{"KLIC42", 0.30f * kPerMetre}, {"SPATNE", 0.30f * kPerMetre}};  // a text that is no number leaves it
  // The order matters: the first record moves the width from 100 to about 377.95, and the second
  // must leave that value alone while its key still becomes the link.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    g_answers = {plat::Utf8ToAnsi(table)};
    g_browseKey = c.key;
    int16_t arg = 0;
    ScriptedSession s;
    s.Start(kCmdDbTableLink, &arg);
    EXPECT_FALSE(s.Run());
    EXPECT_NEAR(Dwg()->WallWidth, c.width, 0.01f);
    EXPECT_EQ(LinkKey(ScriptedSession::Msg(2396)), std::string(c.key) + "|STENY|DBF");
  }
}

}  // namespace
