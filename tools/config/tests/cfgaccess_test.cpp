// The station file access and the installation lookup.
#include <gtest/gtest.h>

#include "platform/sys/files.h"
#include "platform/sys/instance.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/tests/station_fixture.h"

using namespace cfgaccess;

using CfgAccess = StationFixture;

// A key matches only where its name opens the line, in either letter case. Blanks around "=",
// blanks at the end and the enclosing quotes do not belong to the value.
TEST_F(CfgAccess, ReadsKeysIgnoringCaseCommentsAndQuotes) {
  Station("!PATHDRAWING=wrong\r\n[ROOT]\r\nUsername = \"Příliš\"  \r\npathdrawing = dwg\\\r\n"
          "PATHDRAWING=second\r\n [EOF]\r\n LEADING=x\r\n");
  std::string v;
  EXPECT_EQ(ReadCfgKey("USERNAME", v), kKeyFound);
  EXPECT_EQ(v, "Příliš");
  EXPECT_EQ(ReadCfgKey("PathDrawing", v), kKeyFound);
  EXPECT_EQ(v, "dwg\\");  // the first match wins; the comment does not count
  EXPECT_EQ(ReadCfgKey("LEADING", v), kKeyMissing);  // blanks before the name do not match
  EXPECT_EQ(ReadCfgKey("NONE", v), kKeyMissing);
  // The result tells three failures apart: the key is not in the file, the installation folder
  // holds no station file, and no installation folder is known. These steps overwrite the shared
  // record, so they come after the reads that need it intact.
  Cfg().installFolder = tmp.dir() + "nowhere/";
  EXPECT_EQ(ReadCfgKey("USERNAME", v), kKeyNoFile);
  Cfg().installFolder.clear();
  EXPECT_EQ(ReadCfgKey("USERNAME", v), kKeyNoInstall);
  // Without an installation folder there is nothing to fall back to, so the path is empty rather
  // than relative.
  EXPECT_EQ(GetCfgPathKey("DRAWING"), "");
}

TEST_F(CfgAccess, ResolvesNetworkAndProjectPrefixes) {
  // The prefix "^" puts a path under the network folder and "~" under the project folder, each
  // only while its switch DONET or DOPROJECT is TRUE.
  Station("[ROOT]\r\nDONET=TRUE\r\nPATHNET=/srv/share\r\nDOPROJECT=TRUE\r\nPATHPROJECT=^projekty\r\n"
          "CURRENTPROJECT=DUM1\r\nPATHDRAWING=^dwg\r\nPATHSYMBOL=~sym\r\nPATHEMPTY=\r\nPATHROOT=\\\r\n"
          "PATHABS=/opt/x\r\nPATHREL=tmp\r\n[EOF]\r\n");
  EXPECT_EQ(Cfg().networkFolder, "/srv/share\\");
  // The project folder is itself resolved first: "^projekty" becomes "/srv/share\projekty\", then
  // CURRENTPROJECT adds "DUM1\". PATHSYMBOL=~sym below builds on that result.
  EXPECT_EQ(Cfg().projectFolder, "/srv/share\\projekty\\DUM1\\");
  EXPECT_EQ(GetCfgPathKey("DRAWING"), "/srv/share\\dwg\\");
  EXPECT_EQ(GetCfgPathKey("symbol"), "/srv/share\\projekty\\DUM1\\sym\\");
  // An empty value and a lone "\" both mean the installation folder. An absolute path is kept, a
  // relative one goes under the installation, and each result ends with "\".
  EXPECT_EQ(GetCfgPathKey("EMPTY"), install);
  EXPECT_EQ(GetCfgPathKey("ROOT"), install);
  EXPECT_EQ(GetCfgPathKey("ABS"), "/opt/x\\");
  EXPECT_EQ(GetCfgPathKey("REL"), install + "tmp\\");
  // The station file above has no PATHVELMAR line, yet this name gives the installation folder;
  // another absent name, such as MISSING below, gives an empty string.
  EXPECT_EQ(GetCfgPathKey("VELMAR"), install);
  // Switches that are not "TRUE" keep the prefix character under the installation.
  EXPECT_EQ(ResolvePathKey("DRAWING", "FALSE", "TRUE"), install + "^dwg\\");
  EXPECT_EQ(ResolvePathKey("SYMBOL", "TRUE", "no"), install + "~sym\\");
  EXPECT_EQ(ResolvePathKey("MISSING", "TRUE", "TRUE"), "");
}

TEST_F(CfgAccess, LineListRewritesKeepingOrderAndComments) {
  // The rewrite is not a copy. The blank line, the line without "=" and PATHVELMAR are dropped,
  // the comments that stood before [ROOT] move behind it, and a "!" line is put on top.
  Station("; ini comment\r\n!first\r\n[ROOT]\r\nA = 1\r\n\r\nnoequals\r\nPATHVELMAR=/x\r\nB=\"two\"\r\n[EOF]\r\n");
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  // Setting finds the key in either letter case and keeps the file's spelling, so "a" changes the
  // line A. The result is 0 for a key already in the list and 3 for one that had to be appended.
  EXPECT_EQ(CfgListSet("a", "10"), 0);
  EXPECT_EQ(CfgListSet("NEWKEY", "Příliš žluťoučký kůň úpěl ďábelské ódy"), 3);
  ASSERT_EQ(CfgListSave(StationFile()), 0);
  const std::string once = Voxt();
  EXPECT_EQ(once,
            "!\r\n[ROOT]\r\n; ini comment\r\n!first\r\nA=10\r\nB=\"two\"\r\n"
            "NEWKEY=Příliš žluťoučký kůň úpěl ďábelské ódy\r\n[EOF]\r\n");
  // Saved again, the leading "!" is not doubled.
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  ASSERT_EQ(CfgListSave(StationFile()), 0);
  EXPECT_EQ(Voxt(), once);
  bool found = true;
  // A miss returns the last line of the list, not null, so a caller has to look at the flag before
  // writing through the pointer. The flag starts as true here to prove that the miss clears it.
  EXPECT_EQ(CfgListFind("nothing", &found), &Cfg().lines.back());
  EXPECT_FALSE(found);
}

TEST_F(CfgAccess, FailedRewriteLeavesTheOldFileWhole) {
  Station("[ROOT]\r\nA=1\r\n[EOF]\r\n");
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  CfgListSet("A", "2");
  // A target that cannot be replaced: its name taken by a folder.
  std::filesystem::create_directories(install + "taken.cfg/inside");
  // A folder with something in it cannot be replaced by a file, so the save fails at its last
  // step. The next target fails earlier, as its folder does not exist.
  EXPECT_EQ(CfgListSave(install + "taken.cfg"), kKeyNoFile);
  EXPECT_TRUE(std::filesystem::is_directory(install + "taken.cfg/inside"));
  EXPECT_EQ(CfgListSave(install + "nowhere/VOXT.CFG"), kKeyNoFile);
  // The new value A=2 lives only in the line list; neither failed save may carry it into the
  // station file.
  EXPECT_EQ(Voxt(), "[ROOT]\r\nA=1\r\n[EOF]\r\n");
  // No scratch file is left beside the station file.
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(install)) files += f.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(CfgAccess, PathEntriesParseAndWriteBackRelativeToTheirBase) {
  Station("[ROOT]\r\nDONET=TRUE\r\nPATHNET=/srv/share\\\r\nDOPROJECT=FALSE\r\nPATHDRAWING=\"^dwg\"\r\n"
          "PATHSYMBOL=~sym\\\r\nPATHTEMP=tmp\\\r\n[EOF]\r\n");
  // These cover a quoted value, a final "\", mixed case with blanks around "=", and both prefixes
  // at once. Parsing drops PATH from the name and turns the prefixes into flags, so the value is
  // left bare.
  const char* lines[] = {"PATHDRAWING=\"^dwg\"", "PATHSYMBOL=~sym\\", "PathNET = /srv/share\\", "PATHX=^~both"};
  TPathEntry e;
  ASSERT_TRUE(ParsePathLine(lines[0], e));
  EXPECT_EQ(e.name, "DRAWING");
  EXPECT_EQ(e.value, "dwg");
  EXPECT_TRUE(e.netRelative);
  ASSERT_TRUE(ParsePathLine(lines[1], e));
  EXPECT_TRUE(e.projectRelative);
  EXPECT_EQ(e.value, "sym\\");
  ASSERT_TRUE(ParsePathLine(lines[2], e));
  EXPECT_EQ(e.name, "NET");
  ASSERT_TRUE(ParsePathLine(lines[3], e));
  EXPECT_TRUE(e.netRelative && e.projectRelative);
  EXPECT_EQ(e.value, "both");
  // Only the first two lines become entries. PATHTEMP stays in the file without one, which is why
  // the lookup of TEMP further down gives the installation folder and not tmp.
  for (const char* l : {lines[0], lines[1]}) {
    ParsePathLine(l, e);
    Cfg().paths.push_back(e);
  }
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  // WritePathEntries sets DONET again, so a value put into the list before it is lost: the file
  // ends with TRUE.
  CfgListSet("DoNet", "FALSE");
  WritePathEntries();
  ASSERT_EQ(CfgListSave(StationFile()), 0);
  std::string v;
  ReadCfgKey("PATHDRAWING", v);
  // The written value gets its prefix back, upper case and a final "\": "dwg" with the network
  // flag becomes "^DWG\". The entry in memory keeps its lower case, as the last check shows.
  EXPECT_EQ(v, "^DWG\\");
  ReadCfgKey("DONET", v);
  EXPECT_EQ(v, "TRUE");
  ReadCfgKey("PATHSYMBOL", v);
  EXPECT_EQ(v, "~SYM\\");
  EXPECT_EQ(GetPathByName("TEMP"), install);  // no such entry
  EXPECT_EQ(PathEntryFolder(Cfg().paths[0]), "/srv/share\\dwg\\");
}

TEST_F(CfgAccess, LookupCodesOfRegpathAndRegistry) {
  // Each text stops the lookup one step later: no regpath.cfg, no version, no variant, a version
  // without a registry entry, and finally a complete one.
  struct Case {
    const char* regpath;
    int code;
  } cases[] = {
      {nullptr, 1},
      {"[REGPATH]\r\nVariant=archdesk\r\n", 2},
      {"[REGPATH]\r\nVersion=9.00\r\n", 3},
      {"[REGPATH]\r\nVersion=8.00\r\nVariant=archdesk\r\n", 4},
      {"[REGPATH]\r\nVersion=9.00\r\nVariant=archdesk\r\n", 0},
  };
  for (const Case& c : cases) {
    // The file of the round before has to go first, since the case without a text writes none and
    // would otherwise read the old one.
    std::filesystem::remove(program + "regpath.cfg");
    if (c.regpath) PutFile(program + "regpath.cfg", c.regpath);
    LoadInstallationInfo(program);
    EXPECT_EQ(Cfg().lookupCode, c.code) << (c.regpath ? c.regpath : "no file");
    EXPECT_FALSE(RegPathErrorText(c.code).empty() && c.code != 0);
  }
  // These values come from the last round, so the complete case has to stay last; its regpath.cfg
  // also serves the lookups further down.
  EXPECT_EQ(Cfg().installFolder, install);
  EXPECT_EQ(Cfg().registryKey, kStationKey);
  EXPECT_EQ(Cfg().stationName, "ST01");
  // A station longer than 8 is cut; a path gets its "\"; empty values give 5 and 6.
  Register((*names)("inst"), "STATION123");
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().stationName, "STATION1");
  EXPECT_EQ(Cfg().installFolder, (*names)("inst") + "\\");
  Register("", "");
  { TQXRegistry reg(plat::HKEY_LOCAL_MACHINE); reg.OpenKey(kStationKey, false); reg.WriteString("STATION", ""); }
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().lookupCode, 6);  // the station's fault is the one that stays
  // The name can be written although the lookup ended with 6. Once it is filled in, the empty path
  // that 6 had hidden shows up as 5.
  EXPECT_TRUE(WriteStationName("NOVA"));
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().lookupCode, 5);
  EXPECT_EQ(Cfg().stationName, "NOVA");
}

// An installation in a folder longer than 80 characters (a deep home, a
// long temporary folder): the lookup keeps the whole folder, and the
// station file is found there.
TEST_F(CfgAccess, AnInstallationFolderLongerThanEightyCharactersIsKeptWhole) {
  const std::string deep = tmp.path() + "/" + std::string(90, 'x') + "/Příliš žluťoučký kůň/";  // native
  std::filesystem::create_directories(deep);
  PutFile(deep + "voxt.cfg", "[ROOT]\r\nPATHDRAWING=DWG\\\r\n");
  Register(plat::FromNativePath(deep), "ST01");
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().lookupCode, 0);
  // Both sides go through SlashPath because the stored folder may use "\" where the native one has
  // "/".
  EXPECT_EQ(plat::SlashPath(Cfg().installFolder), plat::SlashPath(plat::FromNativePath(deep)));
  std::string v;
  EXPECT_EQ(ReadCfgKey("PATHDRAWING", v), kKeyFound) << StationFile();
  EXPECT_EQ(v, "DWG\\");
}

// A program that has not run yet wrote no entry: the companion takes the
// station beside it, and names the station when asked to, making the key.
TEST_F(CfgAccess, WithoutTheProgramsEntryTheStationBesideTheCompanionIsTaken) {
  { TQXRegistry reg(plat::HKEY_LOCAL_MACHINE); ASSERT_TRUE(reg.DeleteKey(kStationKey)); }
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().lookupCode, 4);  // nothing beside it either
  EXPECT_NE(plat::AnsiToUtf8(RegPathErrorText(4)).find("voxt.cfg"), std::string::npos);
  // An empty [ROOT] section is enough: the lookup asks for the file voxt.cfg beside the program,
  // not for keys in it.
  PutFile(program + "voxt.cfg", "[ROOT]\r\n");
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().lookupCode, 0);
  EXPECT_EQ(plat::SlashPath(Cfg().installFolder), plat::SlashPath(program));
  EXPECT_TRUE(WriteStationName("ST02"));
  LoadInstallationInfo(program);
  EXPECT_EQ(Cfg().stationName, "ST02");
  EXPECT_EQ(plat::SlashPath(Cfg().installFolder), plat::SlashPath(program));  // the key holds no path yet
}

TEST_F(CfgAccess, DosFileNames) {
  // The part before the dot may have 8 characters; blanks and accented letters are refused. The
  // extension is not held to three: "ABCDE.FGHI" passes with 10 characters in all, while
  // "ABCDEFGH.ABCD" with 13 does not.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"PLOT.PLT", true}, {"ABCDEFGH", true}, {"ABCDEFGHI", false}, {"ABCDE.FGHI", true},
               {"AB CD", false},   {"DŮM", false},     {"A$_-.X", true},     {"ABCDEFGH.ABCD", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDosFileName(c.name), c.ok) << c.name;
}

TEST_F(CfgAccess, DrawingProgramRunningByItsGuardOrAnOpenDrawing) {
  Station("[ROOT]\r\nPATHDRAWING=dwg\\\r\n[EOF]\r\n");
  std::filesystem::create_directories(install + "dwg");
  // A guard folder of its own keeps a drawing program that really runs on this machine from
  // changing the result.
  const std::string guards = tmp.dir() + "run";
  std::filesystem::create_directories(guards);
  EXPECT_FALSE(IsDrawingProgramRunning(guards));
  {
    // The guard is held only as long as this block lasts; leaving it releases the guard, and the
    // check after it must see that.
    plat::InstanceGuard program;
    bool running = false;
    ASSERT_TRUE(program.Acquire(kInstanceGuardName, &running, guards));
    EXPECT_TRUE(IsDrawingProgramRunning(guards));
  }
  EXPECT_FALSE(IsDrawingProgramRunning(guards));
  // A locked drawing file left by a crash holds nothing; one held open does.
  PutFile(install + "dwg/plan.vxl", "x");
  EXPECT_FALSE(IsDrawingProgramRunning(guards));
  // Even a handle that only reads and shares both reading and writing counts as a drawing in use.
  plat::FileHandle h = plat::CreateFile(install + "dwg/plan.vxl", plat::kAccessRead, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  ASSERT_NE(h, plat::kInvalidHandle);
  EXPECT_TRUE(IsDrawingProgramRunning(guards));
  plat::CloseHandle(h);
}
