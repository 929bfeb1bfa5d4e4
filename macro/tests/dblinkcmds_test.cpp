// The database-link commands through the input gate: the link menu (591),
// the direct entry (592), choosing a link (593) and attaching it (594).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/fakeyesno.h"
#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/dblinks.h"
#include "macro/dblink/dblinkcmds.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF6 = 320, kF8 = 322;
constexpr int16_t kSF2 = 341, kSF3 = 342, kSF6 = 345, kSF7 = 346, kExit = 349;

struct TTableCall {
  int16_t command;
  int16_t source;
};
std::vector<TTableCall> g_tables;
std::vector<int16_t> g_endKeys;  // the keys the table menus end with in turn; none left: the exit key
std::vector<uint8_t>& g_answers = YesNoAnswers();  // the yes/no answers in turn

struct TTableArg {
  int16_t source;
  int16_t endKey;
};

template <int16_t N>
int16_t FakeTableMenu(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* a = static_cast<TTableArg*>(arg);
  g_tables.push_back({N, a->source});
  if (!g_endKeys.empty()) a->endKey = g_endKeys.front(), g_endKeys.erase(g_endKeys.begin());
  return kResultDone;
}

class DbLinkCmdsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbLinkCommands();
    RegisterCommand(1079, FakeTableMenu<1079>);
    RegisterCommand(1124, FakeTableMenu<1124>);
    RegisterCommand(1128, FakeTableMenu<1128>);
    RegisterCommand(530, FakeYesNo);
    g_tables.clear();
    g_endKeys.clear();
    g_answers.clear();
    DbLinkSwitches() = TDbLinkSwitches{};
    Dwg()->DbElementDisplay = 0;
    std::filesystem::create_directories(dir_ / "home");
    CfgPathsInit((dir_ / "home").string());
    std::filesystem::create_directories(dir_ / "lists");
    SetConfigPath(6, (dir_ / "lists").string());
  }
  void TearDown() override {
    DbLinkSwitches() = TDbLinkSwitches{};
    EditFixture::TearDown();
  }
  void Config(const std::string& lines) {
    std::ofstream(dir_ / "home" / "voxt.cfg", std::ios::binary) << "[ROOT]\r\n" << lines;
  }
  // The current link with a definition of the kind (none for kind < 0).
  void Link(const char* name, int16_t kind, const char* table = "ARTS", const char* ext = "DBF") {
    if (kind >= 0) {
      ASSERT_TRUE(DbLinkDefPut(ShortStr<8>(name), ShortStr<8>(table), ShortStr<8>(ext), 0, kind,
                               ShortStr<80>("K-1")));
    }
    DbLinkMakeCurrent(ShortStr<8>(name), ShortStr<8>("C-1"));
  }
  static std::string DefText(const char* name) {
    ShortStr<8> table, ext;
    ShortStr<80> text;
    int16_t recNo = 0;
    if (!DbLinkDefGet(ShortStr<8>(name), table, ext, recNo, text)) return "<none>";
    return table.str() + "." + ext.str() + ":" + text.str();
  }
};

TEST_F(DbLinkCmdsTest, FileKindsUpperCaseTheName) {
  struct Case {
    const char* name;
    int16_t kind;
    const char* upper;
  } const cases[] = {{"", 0, ""}, {"arts.dbf", 1, "ARTS.DBF"}, {"Arts.DbF.bak", 1, "ARTS.DBF.BAK"},
                     {"arts.txt", 2, "ARTS.TXT"}, {"dbf", 2, "DBF"}};
  for (const Case& c : cases) {
    Str255 n(c.name);
    EXPECT_EQ(DbFileKind(n), c.kind) << c.name;
    EXPECT_EQ(n.str(), c.upper);
  }
}

TEST_F(DbLinkCmdsTest, TheMenuOpensTheTableMenusWithTheMenuSource) {
  Link("STANDARD", 1);
  ScriptedSession s;
  s.Start(591);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(3), ScriptedSession::Msg(3995, 8));
  EXPECT_EQ(s.KeyLabel(12), ScriptedSession::Msg(4089, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2139));
  s.Key(kF3).Key(kF8).Run();
  ASSERT_EQ(g_tables.size(), 2u);
  EXPECT_EQ(g_tables[0].command, 1079);
  EXPECT_EQ(g_tables[1].command, 1128);
  EXPECT_EQ(g_tables[0].source, 0);
  // Back in the menu after each.
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2139));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

// F9: the picture an entity refers to (597), as a sub-command of the menu,
// which shows itself again when it ends.
TEST_F(DbLinkCmdsTest, F9ShowsThePictureAnEntityRefersToAndComesBack) {
  static int g_pictures;
  g_pictures = 0;
  RegisterCommand(597, [](uint8_t mode, void*, void*) -> int16_t {
    if (mode == kModeEnter) ++g_pictures;
    return kResultDone;
  });
  Link("STANDARD", 1);
  ScriptedSession s;
  s.Start(591);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(9), ScriptedSession::Msg(8837, 8));
  s.Key(kF8 + 1).Run();
  EXPECT_EQ(g_pictures, 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2139));
  EXPECT_EQ(s.KeyLabel(9), ScriptedSession::Msg(8837, 8));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  RegisterCommand(597, nullptr);
}

TEST_F(DbLinkCmdsTest, DefaultArticleKeyFollowsTheConfiguration) {
  Link("STANDARD", 1);
  // A configured dBase table: the article menu with source 2.
  Config("PATHDEFAULTARTICLE=" + (dir_ / "lists").string() + "/\r\nDEFAULTARTICLENAME=clanky.dbf\r\n");
  {
    ScriptedSession s;
    s.Start(591);
    ASSERT_TRUE(s.Run());
    s.Key(kF6).Run();
    ASSERT_EQ(g_tables.size(), 1u);
    EXPECT_EQ(g_tables[0].command, 1079);
    EXPECT_EQ(g_tables[0].source, 2);
    s.Key(kExit);
    EXPECT_FALSE(s.Run());
  }
  // Another kind of file: back in the menu, nothing opened.
  g_tables.clear();
  Config("PATHDEFAULTARTICLE=x/\r\nDEFAULTARTICLENAME=clanky.txt\r\n");
  {
    ScriptedSession s;
    s.Start(591);
    ASSERT_TRUE(s.Run());
    s.Key(kF6).Run();
    EXPECT_TRUE(g_tables.empty());
    EXPECT_FALSE(s.Editing());
    s.Key(kExit);
    EXPECT_FALSE(s.Run());
  }
}

TEST_F(DbLinkCmdsTest, WithoutADefaultArticleTheLinkTextIsEditedAndStored) {
  Link("STANDARD", 4, "QTY", "TAB");
  Config("");
  ScriptedSession s;
  s.Start(591);
  ASSERT_TRUE(s.Run());
  s.Key(kF6).Run();
  ASSERT_TRUE(s.Editing());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2140));
  // The Czech text in the ANSI code page, cut by the editor at 16 characters.
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  s.Key(27);  // cancelled: nothing stored
  s.Run();
  EXPECT_EQ(DefText("STANDARD"), "QTY.TAB:K-1");
  s.Key(kF6).Run();
  ASSERT_TRUE(s.Editing());
  // Clear the shown text, type the new one.
  for (int i = 0; i < 20; ++i) s.Key(8);
  s.Line(plat::Utf8ToSingleByte(1250, czech)).Run();
  const std::string want16 = plat::Utf8ToOem(czech).substr(0, 16);
  EXPECT_EQ(DefText("STANDARD"), ".:" + want16);
  // The stored definition has kind 0 and no table now.
  TAtrRec def;
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, ShortStr<8>("STANDARD"));
  ASSERT_TRUE(AtrFind(DwgFileAttrFirst(), name, def));
  EXPECT_EQ(def.db.dbType, 0);
  EXPECT_EQ(Dwg()->dbLink.table.str(), "");
  EXPECT_EQ(plat::OemToUtf8(Dwg()->dbLink.text.str()), plat::OemToUtf8(want16));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkCmdsTest, TheFirstLinkTextOfASessionStays) {
  // No link made current yet: the first entry of the link list (message
  // 2274) becomes current, and the typed text is its text.
  Dwg()->dbLink = TDbLinkCurrent{};
  Config("");
  ScriptedSession s;
  s.Start(591);
  ASSERT_TRUE(s.Run());
  s.Key(kF6).Run();
  ASSERT_TRUE(s.Editing());
  for (int i = 0; i < 20; ++i) s.Key(8);
  s.Line("OKNA").Run();
  EXPECT_EQ(Dwg()->dbLink.name.str(), "STANDARD");
  EXPECT_EQ(Dwg()->dbLink.text.str(), "OKNA");
  EXPECT_EQ(DefText("STANDARD"), ".:OKNA");
  s.Key(kF6).Run();
  EXPECT_EQ(s.EditText(), "OKNA");
  s.Key(27).Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkCmdsTest, TheEntryOpensTheMenuTheDefinitionNames) {
  Config("PATHDEFAULTARTICLE=x/\r\nDEFAULTARTICLENAME=CLANKY.DBF\r\n");
  struct Case {
    const char* link;
    int16_t kind;  // -1 no definition
    int16_t command;
    int16_t source;
  } const cases[] = {
      {"A1", 1, 1079, 1}, {"A4", 4, 1124, 1}, {"A6", 6, 1128, 1},
      {"A0", 0, 1079, 3},  // kind 0: the configured dBase default table
  };
  for (const Case& c : cases) {
    g_tables.clear();
    Link(c.link, c.kind);
    ScriptedSession s;
    s.Start(592);
    EXPECT_FALSE(s.Run()) << c.link;  // ends after the table menu
    ASSERT_EQ(g_tables.size(), 1u) << c.link;
    EXPECT_EQ(g_tables[0].command, c.command) << c.link;
    EXPECT_EQ(g_tables[0].source, c.source) << c.link;
  }
}

TEST_F(DbLinkCmdsTest, TheEntryWithoutADefinitionOpensTheLinkMenu) {
  Link("NODEF", -1);
  ScriptedSession s;
  s.Start(592);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2139));
  EXPECT_EQ(s.KeyLabel(3), ScriptedSession::Msg(3995, 8));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkCmdsTest, TheEntryAsksForTheTextOfAPlainDefinitionWithoutDefaultTable) {
  Config("");
  Link("PLAIN", 0);
  ScriptedSession s;
  s.Start(592);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Editing());
  for (int i = 0; i < 20; ++i) s.Key(8);
  s.Line("DVERE 1");
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(DefText("PLAIN"), ".:DVERE 1");
  EXPECT_TRUE(g_tables.empty());
}

TEST_F(DbLinkCmdsTest, ElementModeReopensUntilTheQuantitiesMenuIsLeftWithTheExitKey) {
  DbLinkSwitches().databankOn = 1;
  Link("ROH_1", 1);
  // Element display on: the quantities menu whatever the kind; while it
  // returns with another key, the definition's menu follows and the
  // quantities menu comes back only when the definition names it.
  Dwg()->DbElementDisplay = 1;
  g_endKeys = {0};
  {
    ScriptedSession s;
    s.Start(592);
    EXPECT_FALSE(s.Run());
    ASSERT_EQ(g_tables.size(), 2u);
    EXPECT_EQ(g_tables[0].command, 1124);
    EXPECT_EQ(g_tables[1].command, 1079);
    EXPECT_EQ(g_tables[1].source, 1);
  }
  // A quantities definition keeps reopening; the exit key ends the entry.
  g_tables.clear();
  Link("ROH_4", 4);
  Dwg()->DbElementDisplay = 1;
  g_endKeys = {0, 0};
  {
    ScriptedSession s;
    s.Start(592);
    EXPECT_FALSE(s.Run());
    ASSERT_EQ(g_tables.size(), 3u);
    for (const TTableCall& t : g_tables) EXPECT_EQ(t.command, 1124);
  }
  // "ROH_B" names no element link; without the databank the display is off.
  for (bool databank : {true, false}) {
    g_tables.clear();
    DbLinkSwitches().databankOn = databank;
    Link("ROH_B1", 1);
    Dwg()->DbElementDisplay = 1;
    ScriptedSession s;
    s.Start(592);
    EXPECT_FALSE(s.Run());
    ASSERT_EQ(g_tables.size(), 1u);
    EXPECT_EQ(g_tables[0].command, 1079);
  }
  EXPECT_EQ(Dwg()->DbElementDisplay, 0);
}

class DbLinkChooseTest : public DbLinkCmdsTest {
 protected:
  void List(int entries) {
    // The list file's name after its folder (path-table entry 6).
    Str255 file;
    DbLinkListFileName(file, file.cap);
    const std::string full = file.str();
    std::ofstream f(dir_ / "lists" / full.substr(full.find_last_of("\\/") + 1), std::ios::binary);
    ASSERT_TRUE(f.good()) << full;
    for (int i = 1; i <= entries; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "LINK%-4d C%-7d text %d\r\n", i, i, i);
      f << line;
    }
  }
};

TEST_F(DbLinkChooseTest, PagesOfFifteenCodes) {
  List(15);  // with the first entry of message 2274: 16 entries
  ScriptedSession s;
  s.Start(593);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2607));
  EXPECT_EQ(s.KeyLabel(2), "C1");
  EXPECT_EQ(s.KeyLabel(15), "C14");
  EXPECT_EQ(s.KeyLabel(17), ScriptedSession::Msg(3299, 8));
  EXPECT_EQ(s.KeyLabel(16), "");
  s.Key(kSF7).Run();
  EXPECT_EQ(s.KeyLabel(1), "C15");
  EXPECT_EQ(s.KeyLabel(2), "");
  EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(3300, 8));
  EXPECT_EQ(s.KeyLabel(17), "");
  s.Key(kSF7).Run();  // no further page
  EXPECT_EQ(s.KeyLabel(1), "C15");
  s.Key(kSF6).Run();
  EXPECT_EQ(s.KeyLabel(2), "C1");
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkChooseTest, FifteenEntriesShowAnEmptyNextPage) {
  List(14);
  ScriptedSession s;
  s.Start(593);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(17), ScriptedSession::Msg(3299, 8));
  s.Key(kSF7).Run();
  EXPECT_EQ(s.KeyLabel(1), "");
  EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(3300, 8));
  EXPECT_EQ(s.KeyLabel(17), "");
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkChooseTest, APickMakesTheLinkCurrent) {
  List(3);
  ASSERT_TRUE(DbLinkDefPut(ShortStr<8>("LINK2"), ShortStr<8>("DOORS"), ShortStr<8>("DBF"), 0, 1,
                           ShortStr<80>("D-7")));
  ScriptedSession s;
  s.Start(593);
  ASSERT_TRUE(s.Run());
  s.Key(kF3).Run();  // entry 3: LINK2, defined
  EXPECT_EQ(Dwg()->dbLink.name.str(), "LINK2");
  EXPECT_EQ(Dwg()->dbLink.code.str(), "C2      ");  // the 8 columns of the list file
  EXPECT_EQ(Dwg()->dbLink.text.str(), "D-7");
  EXPECT_EQ(Dwg()->dbLink.table.str(), "DOORS.DBF");
  EXPECT_NE(s.Info().find("text 2"), std::string::npos);
  EXPECT_NE(s.Info().find("C2"), std::string::npos);
  s.Key(kF2).Run();  // entry 2: LINK1, no definition
  EXPECT_EQ(Dwg()->dbLink.name.str(), "LINK1");
  EXPECT_EQ(Dwg()->dbLink.text.str(), ScriptedSession::Msg(2273));
  EXPECT_EQ(Dwg()->dbLink.table.str(), "");
  s.Key(kF8).Run();  // no entry there: ignored
  EXPECT_EQ(Dwg()->dbLink.name.str(), "LINK1");
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkChooseTest, WithoutAListFileNoCodesAreOffered) {
  ScriptedSession s;
  s.Start(593);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), "");
  EXPECT_EQ(s.KeyLabel(17), "");
  s.Key(kF1).Key(kExit);
  EXPECT_FALSE(s.Run());
}

class DbLinkAttachTest : public DbLinkCmdsTest {
 protected:
  void SetUp() override {
    DbLinkCmdsTest::SetUp();
    if (HasFatalFailure()) return;
    a = Line(10, 10, 40, 10);
    b = Line(10, 30, 40, 30);
    b.attr = 1;  // an auxiliary entity
    ASSERT_TRUE(EntUpdate(b));
  }
  bool Linked(const TEntRec& e, const char* link) {
    TEntRec r;
    TAtrRec atr;
    return EntGet(r, e.own) && EntGetDbLink(r, ShortStr<8>(link), atr);
  }
  TEntRec a{}, b{};
};

TEST_F(DbLinkAttachTest, AttachSkipsAuxiliaryEntitiesAndRemoveAsksFirst) {
  Link("DOORS", 1, "DOORS", "DBF");
  ScriptedSession s;
  s.Start(594);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(8), "");  // no choice from the main menu
  s.Click(25, 10).Run();
  s.Click(25, 30).Run();
  EXPECT_TRUE(Linked(a, "DOORS"));
  EXPECT_FALSE(Linked(b, "DOORS"));
  TEntRec r;
  TAtrRec atr;
  ASSERT_TRUE(EntGet(r, a.own));
  ASSERT_TRUE(EntGetDbLink(r, ShortStr<8>("DOORS"), atr));
  EXPECT_EQ(StrView(atr.db.dbName), "DOORS");
  EXPECT_EQ(StrView(atr.db.artName), "K-1");
  // Remove mode: "no" keeps the link, "yes" takes it.
  s.Key(kSF2).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2606));
  g_answers = {0, 1};
  s.Click(25, 10).Run();
  EXPECT_TRUE(Linked(a, "DOORS"));
  s.Click(25, 10).Run();
  EXPECT_FALSE(Linked(a, "DOORS"));
  EXPECT_EQ(s.Info(), "1" + ScriptedSession::Msg(8979));  // 1 prvku bylo ... odebráno
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkAttachTest, AttachingWithoutADefinitionChangesNothing) {
  Link("NODEF", -1);
  ScriptedSession s;
  s.Start(594);
  ASSERT_TRUE(s.Run());
  s.Click(25, 10).Run();
  EXPECT_FALSE(Linked(a, "NODEF"));
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2338));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

TEST_F(DbLinkAttachTest, FromTheMenuTheChoiceIsOffered) {
  Link("DOORS", 1, "DOORS", "DBF");
  ScriptedSession s;
  s.Start(591);
  ASSERT_TRUE(s.Run());
  s.Key(kSF3).Run();
  EXPECT_EQ(s.KeyLabel(8), ScriptedSession::Msg(4089, 8));
  s.Key(kF8).Run();  // the choice, then back to the selection
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2607));
  s.Key(kExit).Run();
  EXPECT_EQ(s.KeyLabel(8), ScriptedSession::Msg(4089, 8));
  s.Key(kExit).Run();  // back in the menu
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2139));
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
}

}  // namespace
