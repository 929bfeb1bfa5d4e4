// Tests of the station configuration: the key table, reading, defaults,
// paths and writing back only what changed.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/plotdev.h"
#include "shell/stationcfg.h"
#include "shell/tests/shell_support.h"
#include "kernel/base/instance.h"
#include "platform/text/inifile.h"

#include <cstdlib>
#include <filesystem>

namespace {

using shelltest::Inode;

// Runs the station configuration code on real files in a temporary folder. SetUp points the
// configuration paths there and allocates the path tables. A test then writes voxt.cfg, calls a
// reader, the loader, the repair or the plotter step, and checks the return code, the kernel
// globals, the plot settings or the bytes left on disk. Paths, tables, the station layout and
// XDG_CONFIG_HOME are shared by the whole process, so what a test redirects has to be put back
// before the next one runs.
class ShellStation : public ::testing::Test {
 protected:
  void SetUp() override {
    CfgPathsInit(dir.path() + "/");
    PathTablesAlloc();
  }
  void TearDown() override {
    PathTablesFree();
    CfgPathsInit(plat::ProgramFolder());
  }
  // Adds the section header and the closing [EOF] itself. `root` must end in \r\n, or [EOF] would
  // be glued to the last value.
  void Write(const std::string& root) { WriteText(dir / "voxt.cfg", "; station\r\n[ROOT]\r\n" + root + "[EOF]\r\n"); }
  // The kernel environment is built before SetUp runs and destroyed after TearDown, so it is still
  // there when the path tables are freed.
  shelltest::KernelEnv env;
  TempDir dir;
};

TEST(ShellConfigKeys, TableInOrder) {
  EXPECT_EQ(ConfigKeyName(1), "USERNAME");
  EXPECT_EQ(ConfigKeyName(56), "PATHLANGUAGE");
  EXPECT_EQ(ConfigKeyName(106), "KEYFILENAME");
  EXPECT_EQ(ConfigKeyName(136), "PLOT3BLOCKS");
  // Keys are numbered from 1 to 136. A number just outside either end gives an empty name, not an
  // error.
  EXPECT_EQ(ConfigKeyName(0), "");
  EXPECT_EQ(ConfigKeyName(137), "");
  ASSERT_TRUE(ConfigKeyTableAlloc());
  EXPECT_EQ(ConfigKeyTable()->name[22].str(), "PLOTCURRENT");
  // The lookup by name ignores case.
  EXPECT_EQ(ConfigKeyNumber("hilite_color"), 96);
  ConfigKeyTableFree();
}

TEST_F(ShellStation, ReadersStripQuotesAndComments) {
  // Each line is one form of value: quoted with a comment, bare with a comment, a quote left open,
  // digits followed by letters, letters alone, then booleans and a device name.
  Write("FONTNAME=\"ROMAN\" ! the font\r\nF2=ROMAN ! the font\r\nF3=\"ROMAN\r\nN1=12abc\r\nN2=abc\r\n"
        "B1=true\r\nB2=xTyF\r\nDEVICE1=gfxdrv ! driver\r\n");
  plat::IniFile ini(ConfigFileName());
  Str255 s;
  EXPECT_EQ(CfgReadRootStr(ini, "FONTNAME", s, 255), 0);
  EXPECT_EQ(s.str(), "ROMAN");
  EXPECT_EQ(CfgReadRootStr(ini, "F2", s, 255), 0);
  EXPECT_EQ(s.str(), "ROMAN");
  // An opening quote without its partner makes the value malformed: code 2, where a good read
  // gives 0.
  EXPECT_EQ(CfgReadRootStr(ini, "F3", s, 255), 2);
  int16_t n = 5;
  // Leading digits are enough, so 12abc reads as 12. With no digit at all the code is 2 and the
  // variable is set to 0, so the earlier 12 does not survive a failed read.
  EXPECT_EQ(CfgReadRootInt(ini, "N1", n), 0);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(CfgReadRootInt(ini, "N2", n), 2);
  EXPECT_EQ(n, 0);
  bool b = true;
  // Capital letters decide, not the word: lowercase true is refused with 2, while xTyF, where T
  // comes before F, is accepted and reads as true.
  EXPECT_EQ(CfgReadRootBool(ini, "B1", b), 2);
  EXPECT_EQ(CfgReadRootBool(ini, "B2", b), 0);
  EXPECT_TRUE(b);
  ShortStr<12> pad;
  // The result is filled with blanks to the width asked for: ROMAN at width 8 gets three. A
  // malformed value still gives a full field, here six blanks, so callers can count on the length.
  EXPECT_EQ(CfgReadRootStrPad(ini, "F2", 8, pad, 12), 0);
  EXPECT_EQ(pad.str(), "ROMAN   ");
  EXPECT_EQ(CfgReadRootStrPad(ini, "F3", 6, pad, 12), 2);
  EXPECT_EQ(pad.str(), "      ");
  std::string raw;
  // The direct reader takes no open file object and strips nothing, so the text after the driver
  // name stays in the value.
  EXPECT_EQ(CfgReadRootDirect("DEVICE1", raw), 0);
  EXPECT_EQ(raw, "gfxdrv ! driver");
}

TEST_F(ShellStation, LoadDefaultsAndPaths) {
  Write("USERNAME=NOVAKOVA1\r\nHILITE_COLOR=300\r\nFONTNAME=ROMAN.CHR\r\nPATHTEMP=tmp\r\nPATHSWP=swp\r\n"
        "PATHDLSWP=dlswp\\\r\nPATHNET=\"//server/share\" ! net\r\nPATHPROJECT=~proj\r\nDEVICE2=displist ! dl\r\n"
        "MATRIXPRLANGUAGE=rtl\r\nMATRIXPRCOLORMODEL=RGB\r\nMATRIXPRINTERPORT=0\r\nASPECT_HOR=4\r\nASPECT_VERT=2\r\n"
        "POFPIXVER_WORLDSIZE=4\r\n");
  ASSERT_TRUE(CfgLoadStation());
  const TKernelGlobals& g = *KernelGlobals;
  // Nine letters are given and eight are kept.
  EXPECT_EQ(g.UserName.str(), "NOVAKOVA");
  // 300 is out of range and is replaced by 8. It is not wrapped to its low byte, which would be
  // 44.
  EXPECT_EQ(KernelSettings->HiliteColor, 8);
  EXPECT_EQ(g.FontName.str(), "ROMAN");
  // The device name keeps its trailing comment, unlike PATHNET below, where both the quotes and
  // the comment are removed.
  EXPECT_EQ(g.Device2Name.str(), "displist ! dl");
  EXPECT_EQ(g.ColourMode[0], 5);
  EXPECT_EQ(g.IconPageFlag, 1);
  EXPECT_FLOAT_EQ(KernelSettings->ScaleCorrect, 0.4725f);  // missing: 1
  EXPECT_FLOAT_EQ(KernelSettings->PicPixelWorldSize, 2.0f);
  // Only the vertical size, 4, is in the file. The horizontal one falls back to 2, and the ratio
  // is 4 / 2 = 2.
  EXPECT_FLOAT_EQ(KernelSettings->PicPixelVerRatio, 2.0f);
  // ASPECT_HOR over ASPECT_VERT: 4 / 2.
  EXPECT_FLOAT_EQ(KernelSettings->DeviceAspect, 2.0f);
  // PATHTEMP, PATHSWP and PATHDLSWP all land in entry 11, each replacing the one before. The
  // closing backslash is added only when missing, so this value is not given a second one.
  EXPECT_EQ(ConfiguredPaths()->entry[11].str(), "dlswp\\");  // the last of the three keys
  // The closing backslash is added even to a path written with forward slashes.
  EXPECT_EQ(ConfiguredPaths()->entry[16].str(), "//server/share\\");
  EXPECT_EQ(ConfiguredPaths()->entry[17].str(), "~proj\\");
  EXPECT_EQ(PlotSettings().matrixLanguage, 3);
  EXPECT_TRUE(PlotSettings().matrixRgb);
  // An explicit 0 is a valid port and is kept. The resolution below has no key and gets its
  // default, 1.
  EXPECT_EQ(PlotSettings().matrixPort, 0);
  EXPECT_EQ(PlotSettings().matrixResolution, 1);
  // Loading also makes the backup; no separate call is needed.
  EXPECT_TRUE(plat::FileExists(dir / "voxt.bak"));
}

TEST_F(ShellStation, MissingFileFailsAndKeepsDefaults) {
  EXPECT_FALSE(CfgLoadStation());
  // Still 0, not the 8 that replaces a bad value: a load without a file stops before it sets this
  // field.
  EXPECT_EQ(KernelSettings->HiliteColor, 0);
  EXPECT_EQ(CfgWriteBack(), 3);
}

TEST_F(ShellStation, WriteBackOnlyWhatChanged) {
  // The values are already in the form the loader stores, with closing backslashes and no font
  // extension, so an untouched load compares equal to the file. The three keys of the shared entry
  // differ on purpose.
  Write("LAYOUT=TRUE ! shown\r\nFONTNAME=ROMAN ! keep\r\nHILITE_COLOR=8\r\nPATHTEMP=tmp\\\r\nPATHSWP=swp\\\r\n"
        "PATHDLSWP=dl\\\r\nPATHDRAWING=dwg\\ ! drawings\r\nMATRIXPRLANGUAGE=PCL\r\nMATRIXPRRESOLUTION=300\r\n"
        "MATRIXPRCOLORMODEL=CMY\r\nPOFPIXHOR_WORLDSIZE=2\r\nPOFPIXVER_WORLDSIZE=2\r\n");
  ASSERT_TRUE(CfgLoadStation());
  const std::string before = ReadText(dir / "voxt.cfg");
  // Replacing the file by a new one gives another inode even when the bytes are equal, so this
  // catches a needless rewrite that comparing the text would miss.
  const ino_t inode = Inode(dir / "voxt.cfg");
  EXPECT_EQ(CfgWriteBack(), 0);
  EXPECT_EQ(Inode(dir / "voxt.cfg"), inode);  // nothing changed: not rewritten
  EXPECT_EQ(ReadText(dir / "voxt.cfg"), before);

  // Entry 0 is written back as PATHDRAWING. The backslash is added on the way, and the changed
  // line loses its old comment, while untouched lines keep theirs.
  SetConfigPath(0, "plans");
  KernelSettings->HiliteColor = 12;
  EXPECT_EQ(CfgWriteBack(), 0);
  const std::string after = ReadText(dir / "voxt.cfg");
  EXPECT_NE(after.find("PATHDRAWING=plans\\\r\n"), std::string::npos);
  EXPECT_NE(after.find("HILITE_COLOR=12\r\n"), std::string::npos);
  EXPECT_NE(after.find("FONTNAME=ROMAN ! keep"), std::string::npos);  // comment kept
  EXPECT_NE(after.find("PATHTEMP=tmp\\\r\n"), std::string::npos);     // the shared entry was not changed
  EXPECT_NE(after.find("PATHSWP=swp\\\r\n"), std::string::npos);
  EXPECT_NE(after.find("[EOF]"), std::string::npos);

  // The colour model matters only for RTL, but a written-back file keeps it.
  Write("MATRIXPRLANGUAGE=PCL\r\nMATRIXPRCOLORMODEL=RGB\r\n");
  ASSERT_TRUE(CfgLoadStation());
  // With PCL the flag stays false although the file says RGB. A writer that trusted the flag alone
  // would therefore change the line.
  EXPECT_FALSE(PlotSettings().matrixRgb);
  // An unrelated change forces a real rewrite; without one the file would be left alone and the
  // check below would prove nothing.
  KernelSettings->HiliteColor = 13;
  EXPECT_EQ(CfgWriteBack(), 0);
  EXPECT_NE(ReadText(dir / "voxt.cfg").find("MATRIXPRCOLORMODEL=RGB"), std::string::npos);
}

TEST_F(ShellStation, BackupReplacedOnlyByACompleteCopy) {
  Write("USERNAME=A\r\n");
  WriteText(dir / "voxt.bak", "old backup");
  EXPECT_TRUE(CfgBackup(ConfigFileName()));
  EXPECT_EQ(ReadText(dir / "voxt.bak"), ReadText(dir / "voxt.cfg"));
  // With the source gone the copy fails, and the backup made above has to survive the failed call.
  std::filesystem::remove(dir / "voxt.cfg");
  EXPECT_FALSE(CfgBackup(ConfigFileName()));
  EXPECT_TRUE(plat::FileExists(dir / "voxt.bak"));  // a missing file never costs the backup
}

TEST_F(ShellStation, MainWindowRepairsTheStationFileBeforeReadingItsDevices) {
  // No [ROOT], an old [VELMAR] section header, no device keys.
  WriteText(dir / "voxt.cfg", "[VELMAR]\r\nUSERNAME=A\r\n");
  ASSERT_TRUE(CfgFixStationFile(ConfigFileName()));
  // Opened after the repair, so that the reads see the repaired file. The old header has become
  // [ROOT] with its keys below it, and the two device keys are filled in.
  plat::IniFile ini(ConfigFileName());
  EXPECT_EQ(ini.ReadString("ROOT", "USERNAME"), "A");
  EXPECT_EQ(ini.ReadString("ROOT", "DEVICE1"), "GFXDRV");
  EXPECT_EQ(ini.ReadString("ROOT", "DEVICE2"), "DISPLIST");
  EXPECT_FALSE(ini.SectionExists("VELMAR"));
  // Searching backwards from position 0 can match only there, so this tests that the file begins
  // with [ROOT].
  EXPECT_EQ(ReadText(dir / "voxt.cfg").rfind("[ROOT]", 0), 0u);

  // Keys present stay as they are, even empty; [ROOT] is not doubled.
  Write("DEVICE1=miro32\r\nDEVICE2=\r\n");
  ASSERT_TRUE(CfgFixStationFile(ConfigFileName()));
  plat::IniFile again(ConfigFileName());
  EXPECT_EQ(again.ReadString("ROOT", "DEVICE1"), "miro32");
  // The default differs from an empty string, which tells a key present but empty from a missing
  // one.
  EXPECT_EQ(again.ReadString("ROOT", "DEVICE2", "def"), "");
  const std::string text = ReadText(dir / "voxt.cfg");
  // The first and the last occurrence are the same, so there is just one header.
  EXPECT_EQ(text.find("[ROOT]"), text.rfind("[ROOT]"));

  std::filesystem::remove(dir / "voxt.cfg");
  EXPECT_FALSE(CfgFixStationFile(ConfigFileName()));
}

// The program writes its folder into its registry entry when the entry is
// missing or names no folder, and leaves a good one as it is.
TEST_F(ShellStation, FirstStartWritesTheProgramsPathForTheCompanions) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv below may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether the variable was set, so that an unset one is unset again and not
  // left empty.
  const std::string keep = saved ? saved : "";
  // Moves the registry's storage into the test folder: it starts without entries, and the user's
  // own are not touched.
  setenv("XDG_CONFIG_HOME", (dir.path() + "/xdg").c_str(), 1);
  const std::string home = dir.path() + "/";
  EXPECT_EQ(RegistryProductValue("Path"), "");
  EXPECT_TRUE(RegistryProgramEntriesWrite(home));
  EXPECT_EQ(RegistryProductValue("Path"), home);
  // The argument is only the fallback; a registry entry that names a usable folder wins.
  EXPECT_EQ(HomeDirectory("/elsewhere/"), home);
  {
    TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(RegistryProgramKey(), false));
    // This folder is never created, so the entry is well formed but names nothing.
    ASSERT_TRUE(reg.WriteString("Path", dir.path() + "/gone/"));
  }
  EXPECT_TRUE(RegistryProgramEntriesWrite(home));  // a folder that is gone is replaced
  EXPECT_EQ(RegistryProductValue("Path"), home);
  // Must exist before the entry is judged, or it would be replaced like the one above.
  std::filesystem::create_directories(dir.path() + "/other");
  {
    TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(RegistryProgramKey(), false));
    ASSERT_TRUE(reg.WriteString("Path", dir.path() + "/other/"));
  }
  EXPECT_TRUE(RegistryProgramEntriesWrite(home));  // a good one stays
  EXPECT_EQ(RegistryProductValue("Path"), dir.path() + "/other/");
  EXPECT_EQ(HomeDirectory("/elsewhere/"), dir.path() + "/other/");
  // An entry naming another copy's folder (its own program beside its
  // station) is not taken: this copy keeps its own folder.
  std::ofstream(dir.path() + "/other/archdesk") << "x";
  EXPECT_EQ(HomeDirectory("/elsewhere/"), "/elsewhere/");
  EXPECT_EQ(HomeDirectory(dir.path() + "/other/"), dir.path() + "/other/");
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

// Installed, the user's own station is the home whatever the registry names
// (a built copy run by the same user wrote its build folder there), and no
// entry is written that would move that built copy; the station's folders
// follow the platform's mapping.
TEST_F(ShellStation, AUsersOwnStationIsTheHomeWhateverTheRegistryNames) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", (dir.path() + "/xdg").c_str(), 1);
  // The layout is global; the copy is put back at the end.
  const plat::StationLayout before = plat::Station();
  plat::StationLayout l;
  l.perUser = true;
  l.program = dir.path() + "/bin/";
  l.libraries = dir.path() + "/lib/archdesk/";
  l.shipped = dir.path() + "/share/archdesk/";
  l.station = dir.path() + "/xdg/archdesk/";
  l.drawings = dir.path() + "/Výkresy/";
  l.scratch = dir.path() + "/run/archdesk/";
  plat::SetStation(l);
  // The build folder really exists, so the entry is one that would normally be taken. The station
  // must win by its own rule and not because the entry is bad.
  std::filesystem::create_directories(dir.path() + "/build");
  {
    TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
    // True creates the key, since the new registry folder is still empty.
    ASSERT_TRUE(reg.OpenKey(RegistryProgramKey(), true));
    ASSERT_TRUE(reg.WriteString("Path", dir.path() + "/build/"));
  }
  const std::string station = plat::FromNativePath(l.station);
  EXPECT_EQ(HomeDirectory(plat::FromNativePath(l.program)), station);
  // Reports success although it writes nothing; the entry still names the build folder.
  EXPECT_TRUE(RegistryProgramEntriesWrite(station));
  EXPECT_EQ(RegistryProductValue("Path"), dir.path() + "/build/");
  // The kernel's path table under that home: drawings and scratch files in
  // the user's folders.
  CfgPathsInit(station);
  // Relative entries for drawings and scratch files are mapped to the user's folders, so neither
  // dwg nor tmp shows up in the result.
  SetConfigPath(0, "dwg\\");
  SetConfigPath(kPathTemp, "tmp\\");
  Str255 p;
  GetPath(0, p);
  EXPECT_EQ(p.str(), plat::FromNativePath(l.drawings));
  GetPath(kPathTemp, p);
  EXPECT_EQ(p.str(), plat::FromNativePath(l.scratch));
  plat::SetStation(before);
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST(ShellDisks, FreeSpace) {
  EXPECT_GT(DiskFreeKB(0), 0);
  EXPECT_EQ(DiskFreeKB(1), 0);
  EXPECT_TRUE(DiskHasRoom(0, 1000));
  // A disk with no free space reported is refused even for a request of 0.
  EXPECT_FALSE(DiskHasRoom(1, 0));
  TDateTimeParts t{};
  GetDateTimeParts(t);
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.hundredths, 99);
}

// ---- Output devices ----

const char* kPlotters =
    "PLOTCURRENT=2\r\n"
    "PLOT1NAME=HPGL\r\nPLOT1PORT=com1\r\nPLOT1PARAMETER=9600, N, 8\r\nPLOT1MESSAGE=First\r\n"
    "PLOT1LOCATION=MISTNI\r\nPLOT1HANDSHAKE=XON/XOFF\r\n"
    "PLOT2NAME=HPGL\r\nPLOT2PORT=LPT9\r\nPLOT2MESSAGE=Second\r\nPLOT2LOCATION=SIT\r\nPLOT2SIZE=A1\r\n"
    "PLOT3NAME=PS\r\nPLOT3PORT=SOUBOR\r\nPLOT3PARAMETER=out.ps\r\nPLOT3MESSAGE=Third\r\nPLOT3LOCATION=SIT\r\n"
    "PLOT3SIZE=A0\r\n";

TEST_F(ShellStation, PlottersFromTheConfiguration) {
  Write(kPlotters);
  // Oldstyle=2 keeps the configured plotters; the next test shows what happens without this file.
  WriteText(dir / "Velmar32.ini", "[PLOT]\r\nOldstyle=2\r\n");
  ASSERT_TRUE(PlotDevicesStep());
  const TPlotSettings& s = PlotSettings();
  EXPECT_TRUE(s.oldStyle);
  EXPECT_FALSE(s.plotter[0].usable);  // no paper size
  // The words pack into one byte: 9600 gives 224, N gives 0 and 8 gives 3, together 227.
  EXPECT_EQ(s.plotter[0].serial, 227);
  EXPECT_EQ(s.plotter[0].port, 1);
  EXPECT_EQ(s.plotter[0].handshake, 2);
  EXPECT_EQ(s.plotter[0].location, 1);
  // This one has a paper size, but its port is LPT9.
  EXPECT_FALSE(s.plotter[1].usable);
  EXPECT_TRUE(s.plotter[2].usable);
  // PLOTCURRENT asks for 2, which is unusable, so the choice moves to the third. `current` counts
  // from 1, the array from 0.
  EXPECT_EQ(s.current, 3);
  // For a plotter that prints to a file, the active name is the file from its PARAMETER, padded to
  // 12 characters.
  EXPECT_EQ(s.activeName.str(), "out.ps      ");
  EXPECT_EQ(s.activePaper, 11);
  EXPECT_EQ(s.activeLocation, 0);
}

TEST_F(ShellStation, PrintDialogDeviceWithoutOldStyle) {
  Write(kPlotters);
  ASSERT_TRUE(PlotDevicesStep());  // no Velmar32.ini: Oldstyle 1
  const TPlotSettings& s = PlotSettings();
  EXPECT_FALSE(s.oldStyle);
  // The first row is taken over by the print dialog's device, which becomes current whatever
  // PLOTCURRENT says. Its port, 6, is the number ParsePort gives for gdi.
  EXPECT_EQ(s.current, 1);
  EXPECT_EQ(s.plotter[0].name.str(), "WDRIVER ");
  EXPECT_EQ(s.activePort, 6);
  // The row's description names no system's own driver.
  EXPECT_NE(s.plotter[0].message.str().find("dialog tisku"), std::string::npos);
  EXPECT_EQ(s.plotter[0].message.str().find("WINDOWS"), std::string::npos);
  std::filesystem::remove(dir / "voxt.cfg");
  EXPECT_FALSE(PlotDevicesStep());
}

TEST(ShellPlotWords, Parsers) {
  // A plain test has no fixture, so it brings its own kernel environment.
  shelltest::KernelEnv env;
  uint8_t b = 0;
  EXPECT_TRUE(ParseSerialParams("9600, N, 8", b));
  EXPECT_EQ(b, 227);
  EXPECT_TRUE(ParseSerialParams("1200 S 7", b));
  // The same packing as in the plotter test: 1200 gives 128, S gives 24 and 7 gives 2. Commas
  // between the words are optional.
  EXPECT_EQ(b, 128 + 24 + 2);
  // Only listed rates and lengths pass; 9601 is not rounded to its neighbour.
  EXPECT_FALSE(ParseSerialParams("9601 N 8", b));
  EXPECT_FALSE(ParseSerialParams("9600 N 9", b));
  int16_t c = 0;
  EXPECT_TRUE(ParsePort("gdi", c));
  EXPECT_EQ(c, 6);
  EXPECT_FALSE(ParsePort("", c));
  EXPECT_TRUE(ParseHandshake("HW", c));
  EXPECT_EQ(c, 3);
  EXPECT_EQ(ParseMatrixLanguage("escp2 x"), 4);
  EXPECT_EQ(ParseMatrixLanguage("xPCL"), 1);
  EXPECT_STREQ(MatrixLanguageText(2), "Epson");
}

}  // namespace
