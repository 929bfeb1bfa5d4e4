// Path tables, the main ini file and the station configuration accessors.
#include "kernel/base/paths.h"

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/base/tests/kfile_support.h"
#include "platform/text/inifile.h"

namespace {

using kfile_test::TempDir;

class PathTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(PathTablesAlloc());
    CfgPathsInit("C:\\PROG\\");
  }
  void TearDown() override {
    PathTablesFree();
    KernelGlobalsFree();
  }
  // The path in use: where SetPath has stored an override, it wins over the configured entry.
  static std::string Get(int n) {
    Str255 s;
    GetPath(n, s);
    return s.str();
  }
  // The path from the configured table, without overrides. The prefixes are still expanded.
  static std::string Configured(int n) {
    Str255 s;
    GetPathConfigured(n, s);
    return s.str();
  }
  // Leaves the project out: a "~" entry resolves under the program folder even while the project
  // switch is on.
  static std::string NoUser(int n) {
    Str255 s;
    GetPathNoUser(n, s);
    return s.str();
  }
  static void Switches(bool net, bool project) {
    KernelGlobals->DoNet = net;
    KernelGlobals->DoProject = project;
  }
};

// A leading "^" stands for the network root while DoNet is on, and for the program folder while it
// is off, so one entry serves both setups.
TEST_F(PathTablesTest, NetworkPrefixFollowsTheNetworkSwitch) {
  SetConfigPath(kPathNet, "N:\\NET\\");
  SetConfigPath(0, "^DWG\\");
  Switches(true, false);
  EXPECT_EQ(Get(0), "N:\\NET\\DWG\\");
  Switches(false, false);
  EXPECT_EQ(Get(0), "C:\\PROG\\DWG\\");
}

TEST_F(PathTablesTest, ProjectPrefixFollowsTheProjectSwitch) {
  SetConfigPath(kPathProject, "P:\\PROJ\\");
  SetConfigPath(5, "~FONT\\");
  KernelGlobals->CurrentProject = "HOUSE1";
  Switches(false, true);
  EXPECT_EQ(Get(5), "P:\\PROJ\\HOUSE1\\FONT\\");
  EXPECT_EQ(Configured(5), "P:\\PROJ\\HOUSE1\\FONT\\");
  EXPECT_EQ(NoUser(5), "C:\\PROG\\FONT\\");
  Switches(false, false);
  EXPECT_EQ(Get(5), "C:\\PROG\\FONT\\");
}

TEST_F(PathTablesTest, BothPrefixesTogether) {
  SetConfigPath(kPathNet, "N:\\NET\\");
  SetConfigPath(kPathProject, "PROJ\\");
  SetConfigPath(4, "^~MAC\\");
  KernelGlobals->CurrentProject = "H";
  Switches(true, true);
  EXPECT_EQ(Get(4), "N:\\NET\\PROJ\\H\\MAC\\");
}

// An entry with a drive or a leading "/" is taken as it is, a relative one goes under the program
// folder, and an empty one or a lone "\" means the program folder itself. The readers differ on a
// "\\SRV" entry: GetPath keeps it, while GetPathConfigured puts the program folder in front.
TEST_F(PathTablesTest, RootsDrivesAndRelativeEntries) {
  struct Case {
    const char* entry;
    const char* getPath;
    const char* configured;
  } cases[] = {
      {"\\", "C:\\PROG\\", "C:\\PROG\\"},
      {"", "C:\\PROG\\", "C:\\PROG\\"},
      {"C:\\X\\", "C:\\X\\", "C:\\X\\"},
      {"\\\\SRV\\X\\", "\\\\SRV\\X\\", "C:\\PROG\\\\\\SRV\\X\\"},
      {"SUB\\", "C:\\PROG\\SUB\\", "C:\\PROG\\SUB\\"},
      {"/srv/x/", "/srv/x/", "/srv/x/"},
  };
  for (const Case& c : cases) {
    SetConfigPath(1, c.entry);
    EXPECT_EQ(Get(1), c.getPath) << c.entry;
    EXPECT_EQ(Configured(1), c.configured) << c.entry;
  }
}

// The two root entries are not expanded against the program folder. An empty one stays empty,
// where an ordinary empty entry would give C:\PROG\.
TEST_F(PathTablesTest, RootEntriesComeBackAsConfigured) {
  SetConfigPath(kPathNet, "NET");
  SetConfigPath(kPathProject, "");
  EXPECT_EQ(Get(kPathNet), "NET\\");
  EXPECT_EQ(Get(kPathProject), "");
}

// The separator is added only when the text ends in neither "\" nor "/". The indexes 34 and -1 are
// ignored, and the loop checks that they did not spill into another entry.
TEST_F(PathTablesTest, SetConfigPathAppendsTheSeparatorAndIgnoresBadEntries) {
  SetConfigPath(3, "C:\\A");
  EXPECT_EQ(ConfiguredPaths()->entry[3].view(), "C:\\A\\");
  SetConfigPath(3, "/a/");
  EXPECT_EQ(ConfiguredPaths()->entry[3].view(), "/a/");
  SetConfigPath(34, "C:\\Z");
  SetConfigPath(-1, "C:\\Z");
  for (int i = 0; i < kPathEntries; ++i) {
    if (i != 3) {
      EXPECT_TRUE(ConfiguredPaths()->entry[i].empty()) << i;
    }
  }
}

// GetPath has a side effect: it leaves the index asked for in LastPathEntry, for the root entries
// too.
TEST_F(PathTablesTest, GetPathRecordsTheEntryAskedFor) {
  Get(7);
  EXPECT_EQ(KernelGlobals->LastPathEntry, 7);
  Get(kPathNet);
  EXPECT_EQ(KernelGlobals->LastPathEntry, kPathNet);
}

TEST_F(PathTablesTest, SetPathKeepsTheNetworkPrefix) {
  SetConfigPath(kPathNet, "N:\\NET\\");
  SetConfigPath(3, "^SYM\\");
  Switches(true, false);
  SetPath(3, "N:\\NET\\SYM\\");
  EXPECT_EQ(OverridePaths()->entry[3].view(), "^SYM\\");
  EXPECT_EQ(ConfiguredPaths()->entry[3].view(), "^SYM\\");
  SetPath(3, "N:\\NET\\OTHER");
  EXPECT_EQ(OverridePaths()->entry[3].view(), "^OTHER\\");
  EXPECT_EQ(Get(3), "N:\\NET\\OTHER\\");
  // Only the root is upper-cased for the comparison.
  SetPath(3, "n:\\net\\LOW\\");
  EXPECT_EQ(OverridePaths()->entry[3].view(), "n:\\net\\LOW\\");
}

// The part folded into "~" includes the project's name, here P:\PROJ\HOUSE1\. Only the override
// changes; the configured entry keeps ~FONT\.
TEST_F(PathTablesTest, SetPathKeepsTheProjectPrefix) {
  SetConfigPath(kPathProject, "P:\\PROJ\\");
  SetConfigPath(5, "~FONT\\");
  KernelGlobals->CurrentProject = "HOUSE1";
  Switches(false, true);
  SetPath(5, "P:\\PROJ\\HOUSE1\\FONT2\\");
  EXPECT_EQ(OverridePaths()->entry[5].view(), "~FONT2\\");
  EXPECT_EQ(ConfiguredPaths()->entry[5].view(), "~FONT\\");
  EXPECT_EQ(Get(5), "P:\\PROJ\\HOUSE1\\FONT2\\");
}

// Which table SetPath writes depends on the entry: a plain one goes to both tables, the symbol
// folder only to the overrides, and the network root only to the configured table.
TEST_F(PathTablesTest, SetPathOfPlainEntriesAndOfTheSymbolFolder) {
  SetConfigPath(8, "C:\\LYR\\");
  SetPath(8, "D:\\LAYERS");
  EXPECT_EQ(OverridePaths()->entry[8].view(), "D:\\LAYERS\\");
  EXPECT_EQ(ConfiguredPaths()->entry[8].view(), "D:\\LAYERS\\");

  SetConfigPath(kPathSymbol, "C:\\SYM\\");
  // The comparison concerns the symbol folder: it is false while no override is set, true for a
  // different folder, and false again once the override equals the configured path.
  EXPECT_FALSE(OverridePath2Differs());
  SetPath(kPathSymbol, "D:\\MYSYM\\");
  EXPECT_EQ(ConfiguredPaths()->entry[kPathSymbol].view(), "C:\\SYM\\");
  EXPECT_EQ(Get(kPathSymbol), "D:\\MYSYM\\");
  EXPECT_EQ(Configured(kPathSymbol), "C:\\SYM\\");
  EXPECT_TRUE(OverridePath2Differs());
  SetPath(kPathSymbol, "C:\\SYM\\");
  EXPECT_FALSE(OverridePath2Differs());

  SetPath(kPathNet, "M:\\ROOT");
  EXPECT_EQ(ConfiguredPaths()->entry[kPathNet].view(), "M:\\ROOT\\");
  EXPECT_TRUE(OverridePaths()->entry[kPathNet].empty());
}

// The same prefix rules for free text instead of a table entry. An empty text stays empty here,
// while an empty table entry means the program folder.
TEST_F(PathTablesTest, ExpandPathStrReplacesThePrefixes) {
  SetConfigPath(kPathNet, "N:\\NET\\");
  SetConfigPath(kPathProject, "P:\\PROJ\\");
  KernelGlobals->CurrentProject = "HOUSE1";
  Switches(true, true);
  std::string out;
  ExpandPathStr("^DWG\\A.VX6", out);
  EXPECT_EQ(out, "N:\\NET\\DWG\\A.VX6");
  ExpandPathStr("~PLAN\\", out);
  EXPECT_EQ(out, "P:\\PROJ\\HOUSE1\\PLAN\\");
  ExpandPathStr("REL\\X", out);
  EXPECT_EQ(out, "C:\\PROG\\REL\\X");
  ExpandPathStr("", out);
  EXPECT_EQ(out, "");
  Switches(false, false);
  ExpandPathStr("^DWG\\", out);
  EXPECT_EQ(out, "C:\\PROG\\DWG\\");
}

// The file name starts after the last "\", "/" or ":", so "C:X" gives "X". SamePathNoDrive skips a
// drive on either side but compares the rest with regard to case.
TEST_F(PathTablesTest, TextHelpers) {
  Str255 s;
  ExtractFileNameStr("C:\\A\\B.TXT", s);
  EXPECT_EQ(s.view(), "B.TXT");
  ExtractFileNameStr("/a/b.txt", s);
  EXPECT_EQ(s.view(), "b.txt");
  ExtractFileNameStr("C:X", s);
  EXPECT_EQ(s.view(), "X");
  EXPECT_TRUE(SamePathNoDrive("C:\\A\\B", "D:\\A\\B"));
  EXPECT_TRUE(SamePathNoDrive("\\A\\B", "D:\\A\\B"));
  EXPECT_FALSE(SamePathNoDrive("C:\\A\\B", "C:\\A\\b"));
}

// Runs without the fixture, so the records may already be freed and freeing again has to be
// harmless. Setting a path then does nothing, and GetPath falls back to the program folder.
TEST(PathTablesBefore, NothingBreaksWithoutTablesOrKernelRecord) {
  PathTablesFree();
  KernelGlobalsFree();
  CfgPathsInit("/prog");
  SetConfigPath(0, "X");
  SetPath(0, "Y");
  Str255 s;
  GetPath(0, s);
  EXPECT_EQ(s.view(), "/prog/");
  EXPECT_FALSE(OverridePath2Differs());
}

// ---- Main ini file and station configuration ----------------------------------------------

class StationConfigTest : public ::testing::Test {
 protected:
  // The scratch folder becomes the program folder, which is where the readers look for voxt.cfg.
  // NUM stands in both sections with different values, so a read from the wrong one would show.
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(PathTablesAlloc());
    CfgPathsInit(dir.path());
    dir.write("voxt.cfg",
              "; station\r\n"
              "[ROOT]\r\n"
              "FONTNAME=\"ROMAN\" ! the default font\r\n"
              "FONTPLAIN=ROMAN   ! the default font\r\n"
              "HALFQUOTE=\"ROMAN ! no end\r\n"
              "ONLYCOMMENT=   ! nothing\r\n"
              "EMPTY=\r\n"
              "NUM=12abc\r\n"
              "NOTNUM=abc\r\n"
              "REAL=1.5E2 ! metres\r\n"
              "YES=TRUE\r\n"
              "NO=FALSE\r\n"
              "LOWER=true\r\n"
              "PATHLANGUAGE=\\\r\n"
              "PATHDRAWING=dwg\\\r\n"
              "PATHNETDWG=^DWG\\\r\n"
              "[OTHER]\r\n"
              "NUM=7\r\n");
  }
  void TearDown() override {
    PathTablesFree();
    KernelGlobalsFree();
  }
  TempDir dir;
};

// A "!" starts a comment only outside quotes, and the value ends at the closing quote: x"y"z gives
// xy. An unclosed quote or an empty remainder fails and clears the output, which is why it starts
// as "junk".
TEST(CfgStrip, ValuesLoseCommentsBlanksAndQuotes) {
  struct Case {
    const char* raw;
    bool ok;
    const char* value;
  } cases[] = {
      {"\"ROMAN\" ! comment", true, "ROMAN"},
      {"ROMAN ! comment", true, "ROMAN"},
      {"  ROMAN  ", true, "ROMAN"},
      {"\"ROMAN ! comment", false, ""},
      {"\"A!B\" C", true, "A!B"},
      {"x\"y\"z", true, "xy"},
      {"! only a comment", false, ""},
      {"   ", false, ""},
  };
  for (const Case& c : cases) {
    std::string v = "junk";
    EXPECT_EQ(CfgStripValue(c.raw, v), c.ok) << c.raw;
    EXPECT_EQ(v, c.value) << c.raw;
  }
}

// The results are 0 for a value, 1 for a key that is missing or has nothing after "=", and 2 for
// text that yields no value. Keys match in any case, and the output is cleared on failure.
TEST_F(StationConfigTest, StringValues) {
  struct Case {
    const char* key;
    int result;
    const char* value;
  } cases[] = {
      {"FONTNAME", 0, "ROMAN"},    {"FONTPLAIN", 0, "ROMAN"}, {"fontname", 0, "ROMAN"},
      {"HALFQUOTE", 2, ""},        {"ONLYCOMMENT", 2, ""},    {"EMPTY", 1, ""},
      {"MISSING", 1, ""},
  };
  for (const Case& c : cases) {
    Str255 s("junk");
    EXPECT_EQ(GetCfgValue(c.key, s), c.result) << c.key;
    EXPECT_EQ(s.view(), c.value) << c.key;
  }
  // A value longer than the given limit is cut without an error: ROMAN becomes ROM and the result
  // is still 0.
  ShortStr<3> small;
  EXPECT_EQ(GetCfgValue("FONTNAME", small, 3), 0);
  EXPECT_EQ(small.view(), "ROM");
}

// A number is read from its leading digits, so 12abc gives 12, while abc gives 2 and sets the
// output to 0.
TEST_F(StationConfigTest, NumbersAndBooleans) {
  int16_t n = 5;
  EXPECT_EQ(GetCfgShort("NUM", n), 0);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(GetCfgShort("NOTNUM", n), 2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(GetCfgShort("MISSING", n), 1);
  float r = 0;
  EXPECT_EQ(GetCfgReal("REAL", r), 0);
  EXPECT_FLOAT_EQ(r, 150.0f);
  EXPECT_EQ(GetCfgReal("NOTNUM", r), 2);
  bool b = false;
  EXPECT_EQ(GetCfgBool("YES", b), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(GetCfgBool("NO", b), 0);
  EXPECT_FALSE(b);
  // Set to true first, so that the reset is visible: only upper-case TRUE and FALSE count, and
  // "true" gives 2 and false.
  b = true;
  EXPECT_EQ(GetCfgBool("LOWER", b), 2);
  EXPECT_FALSE(b);
}

// Result 3 tells a missing file from a missing key, which gives 1. The number and the boolean are
// reset here as well.
TEST_F(StationConfigTest, AMissingFileGivesThree) {
  CfgPathsInit(dir.file("nowhere"));
  Str255 s;
  int16_t n = 1;
  float r = 1;
  bool b = true;
  EXPECT_EQ(GetCfgValue("FONTNAME", s), 3);
  EXPECT_EQ(GetCfgShort("NUM", n), 3);
  EXPECT_EQ(GetCfgReal("REAL", r), 3);
  EXPECT_EQ(GetCfgBool("YES", b), 3);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(b);
  GetCfgPath("PATHDRAWING", s);
  EXPECT_TRUE(s.empty());
}

// Writing replaces or adds single keys and leaves the remaining text alone, down to the comment
// line and the other section.
TEST_F(StationConfigTest, WrittenValuesReadBackAndTheRestIsKept) {
  EXPECT_EQ(PutCfgValue("FONTNAME", "SIMPLEX"), 0);
  EXPECT_EQ(PutCfgInt("HILITE_COLOR", -8), 0);
  EXPECT_EQ(PutCfgReal("SCALE_CORRECT", 1.5f), 0);
  EXPECT_EQ(PutCfgBool("DONET", true), 0);
  EXPECT_EQ(PutCfgBool("DOPROJECT", false), 0);
  // Writing 300 characters succeeds, but only 255 come back, the most a Str255 holds. A value with
  // a line break is refused, since it would split into two lines of the file.
  EXPECT_EQ(PutCfgValue("LONG", std::string(300, 'x')), 0);
  EXPECT_NE(PutCfgValue("BAD", "two\r\nlines"), 0);
  Str255 s;
  EXPECT_EQ(GetCfgValue("FONTNAME", s), 0);
  EXPECT_EQ(s.view(), "SIMPLEX");
  EXPECT_EQ(GetCfgValue("LONG", s), 0);
  EXPECT_EQ(s.len(), 255);
  int16_t n = 0;
  EXPECT_EQ(GetCfgShort("HILITE_COLOR", n), 0);
  EXPECT_EQ(n, -8);
  float r = 0;
  EXPECT_EQ(GetCfgReal("SCALE_CORRECT", r), 0);
  EXPECT_FLOAT_EQ(r, 1.5f);
  bool b = false;
  EXPECT_EQ(GetCfgBool("DONET", b), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(GetCfgBool("DOPROJECT", b), 0);
  EXPECT_FALSE(b);
  // The raw text is checked too: booleans have to be written in upper case, or GetCfgBool would
  // not accept them.
  const std::string text = dir.read("voxt.cfg");
  EXPECT_NE(text.find("; station\r\n"), std::string::npos);
  EXPECT_NE(text.find("DONET=TRUE\r\n"), std::string::npos);
  plat::IniFile other(dir.file("voxt.cfg"));
  EXPECT_EQ(other.ReadString("OTHER", "NUM"), "7");
}

// Values of the file follow the rules of the path tables: "\" is the program folder, "dwg\" lies
// under it and "^" takes the network root. A missing key gives an empty path, not the program
// folder.
TEST_F(StationConfigTest, PathsFromTheConfiguration) {
  SetConfigPath(kPathNet, "N:\\NET\\");
  KernelGlobals->DoNet = 1;
  Str255 s;
  GetCfgPath("PATHLANGUAGE", s);
  EXPECT_EQ(s.view(), dir.path());
  GetCfgPath("PATHDRAWING", s);
  EXPECT_EQ(s.view(), dir.path() + "dwg\\");
  GetCfgPath("PATHNETDWG", s);
  EXPECT_EQ(s.view(), "N:\\NET\\DWG\\");
  GetCfgPath("MISSING", s);
  EXPECT_TRUE(s.empty());
}

// Several reads and writes share one opened file: the new key can be read through the same handle
// before it is closed. IniClose also empties the handle.
TEST_F(StationConfigTest, RootReadersOnAnOpenedFile) {
  TIniHandle ini;
  EXPECT_EQ(IniOpen(ConfigFileName(), ini), 0);
  ASSERT_TRUE(ini);
  int16_t n = 0;
  EXPECT_EQ(CfgReadRootInt(*ini, "NUM", n), 0);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(CfgWriteRootStr(*ini, "NEWKEY", "v"), 0);
  Str255 s;
  EXPECT_EQ(CfgReadRootStr(*ini, "NEWKEY", s, 255), 0);
  EXPECT_EQ(s.view(), "v");
  EXPECT_EQ(IniClose(ini), 0);
  EXPECT_FALSE(ini);
}

// The file on disk is VELMAR32.INI, while the program spells it Velmar32.ini. Where file names
// depend on case, a write must go to the existing file and not create a second one beside it.
TEST_F(StationConfigTest, MainIniFileIsFoundWhateverItsCase) {
  dir.write("VELMAR32.INI", "[PLOT]\r\nOldStyle=1\r\n[GDI]\r\nGROESSE=8\r\n");
  std::string v;
  IniReadStr("PLOT", "OldStyle", v);
  EXPECT_EQ(v, "1");
  IniReadStr("PLOT", "Missing", v);
  EXPECT_EQ(v, "");
  EXPECT_TRUE(IniWriteStr("GDI", "GROESSE", "10"));
  IniReadStr("GDI", "GROESSE", v);
  EXPECT_EQ(v, "10");
  EXPECT_TRUE(IniEraseSection("PLOT"));
  IniReadStr("PLOT", "OldStyle", v);
  EXPECT_EQ(v, "");
  EXPECT_FALSE(dir.exists("Velmar32.ini"));
  EXPECT_NE(dir.read("VELMAR32.INI").find("GROESSE=10"), std::string::npos);
}

// The added separator follows the style of the folder given: "/" after /opt/ad and "\" after
// C:\VELMAR.
TEST(ProgramFiles, NamesFollowTheHomeFolder) {
  CfgPathsInit("/opt/ad");
  EXPECT_EQ(ProgramFolder(), "/opt/ad/");
  EXPECT_EQ(MainIniFileName(), "/opt/ad/Velmar32.ini");
  EXPECT_EQ(ConfigFileName(), "/opt/ad/voxt.cfg");
  EXPECT_EQ(ConfigBackupName(), "/opt/ad/voxt.bak");
  CfgPathsInit("C:\\VELMAR");
  EXPECT_EQ(ProgramFolder(), "C:\\VELMAR\\");
}

}  // namespace
