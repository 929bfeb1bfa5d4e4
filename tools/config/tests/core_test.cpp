// The message file, the station settings and the description files.
#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "tools/config/core/cfgmsg.h"
#include "tools/config/core/descfiles.h"
#include "tools/config/core/report.h"
#include "tools/config/core/stationsettings.h"
#include "tools/config/tests/station_fixture.h"

using namespace cfgaccess;

namespace {
// A message file of 62-byte records (60 columns, CR, LF); record 0's first
// byte is the separator.
std::string MsgFile(const std::vector<std::string>& texts, char sep = '#') {
  // A record is one lead byte, 59 bytes of text and CR LF, 62 in all. The text is measured in
  // bytes, so an accented letter in UTF-8 takes two of them and a longer text is cut.
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string body = texts[i];
    body.resize(59, ' ');
    out += std::string(1, i == 0 ? sep : ' ') + body + "\r\n";
  }
  return out;
}
}  // namespace

using ConfigCore = StationFixture;

TEST_F(ConfigCore, MessageFileRecords) {
  // Message n stands in record n-1, so record 0 carries both the separator, in its first byte, and
  // the text of message 1. A text ends at the separator and not at the padding.
  PutFile(install + "CONFIG7.MSG", MsgFile({"první#", "bez oddělovače", "třetí# a dál"}));
  cfgmsg::SetMessageFile(install + "CONFIG7.MSG");
  EXPECT_EQ(cfgmsg::GetMessageText(1), "první");
  EXPECT_EQ(cfgmsg::GetMessageText(2), "");  // no separator: empty, not the padded text
  EXPECT_EQ(cfgmsg::GetMessageText(3), "třetí");
  // A number past the last record comes back in brackets, an empty file gives an empty text, and a
  // missing file gives kNoFile, so the three can be told apart on the screen.
  EXPECT_EQ(cfgmsg::GetMessageText(4), "[4]");
  PutFile(install + "EMPTY.MSG", "");
  cfgmsg::SetMessageFile(install + "EMPTY.MSG");
  EXPECT_EQ(cfgmsg::GetMessageText(1), "");
  cfgmsg::SetMessageFile(install + "NONE.MSG");
  EXPECT_EQ(cfgmsg::GetMessageText(1), cfgmsg::kNoFile);
  // The installed file has the monitor names and the default shader.
  cfgmsg::SetMessageFile(std::string(AD_SOURCE_DIR) + "/data/CONFIG7.MSG");
  EXPECT_EQ(cfgmsg::GetMessageText(315), "shadefill");
  EXPECT_FALSE(cfgmsg::GetMessageText(109).empty());
}

TEST_F(ConfigCore, TokensAndSmallHelpers) {
  // The position counts from 1 and carries over from call to call. The first call skips two
  // blanks, takes 9600 from 3 to 6 and stops at the comma; after "8" nothing remains, so the flag
  // turns false.
  size_t pos = 1;
  bool more = false;
  EXPECT_EQ(cfgset::NextToken("  9600, ODD,8", pos, " ,", &more), "9600");
  EXPECT_TRUE(more);
  EXPECT_EQ(cfgset::NextToken("  9600, ODD,8", pos, " ,", &more), "ODD");
  EXPECT_EQ(cfgset::NextToken("  9600, ODD,8", pos, " ,", &more), "8");
  EXPECT_FALSE(more);
  // A new line needs the position set back to 1. This variant skips the leading delimiters only,
  // so the blanks between the words stay.
  pos = 1;
  EXPECT_EQ(cfgset::NextTokenToEnd("  a b c", pos, " "), "a b c");
  EXPECT_EQ(cfgset::FirstWord("  slovo další"), "slovo");
  // The folder is compared without regard to letter case, and what follows it is returned as
  // written.
  EXPECT_EQ(cfgset::StripFolderPrefix("/inst/", "/INST/dwg"), "dwg");
  EXPECT_EQ(cfgset::PadName8("HP7"), "HP7     ");
  // The codes run downwards, from 6 for A0 to 1 for A5. The comparison minds letter case, so "a0"
  // falls to 7 just as an empty word does.
  const char* sizes[] = {"A0", "A1", "A2", "A3", "A4", "A5", "a0", ""};
  const int codes[] = {6, 5, 4, 3, 2, 1, 7, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cfgset::PlotSizeCode(sizes[i]), codes[i]) << sizes[i];
}

TEST_F(ConfigCore, PlotterLinesAsTheyAreRead) {
  // What a parameter line means depends on the port read before it: COM1 splits it into speed,
  // parity and data bits, FILE takes it as the plot file name. The order of the lines therefore
  // matters.
  Station("[ROOT]\r\nPLOTCURRENT=0\r\nPlot1Name=HP7\r\nPlot1Port=COM1\r\nPlot1Parameter=4800, EVEN, 7, 1\r\n"
          "Plot1Size=A3\r\nPlot1Location=\"LAN\"\r\nPlot1Handshake=\"XON/XOFF\"\r\n"
          "Plot2Parameter=PLAN.PLT\r\nPlot2Name=HPGL\r\nPlot2Port=FILE\r\nPlot3Name=DWF\r\nPlot3Port=FILE\r\n"
          "Plot3Parameter=\"OUT.PLT\"\r\nPlot3Message=  Vložte papír A1 – Příliš žluťoučký\r\n[EOF]\r\n");
  ASSERT_TRUE(cfgset::ReadStationSettings(StationFile()));
  const auto& p = cfgset::Settings().plotters;
  EXPECT_TRUE(p[0].used);
  EXPECT_EQ(p[0].driverName, "HP7     ");
  EXPECT_EQ(p[0].port, "COM1");
  EXPECT_EQ(p[0].baud, 4800);
  EXPECT_EQ(p[0].parity, "EVEN");
  EXPECT_EQ(p[0].dataBits, 7);
  EXPECT_EQ(p[0].size, 3);
  EXPECT_TRUE(p[0].onNetwork);
  EXPECT_EQ(p[0].handshake, "XON/XOFF");
  // A parameter line before its port line is read as serial parameters.
  EXPECT_EQ(p[1].plotFileName, "");
  EXPECT_EQ(p[2].plotFileName, "OUT.PLT");
  // Leading blanks are dropped and the message is cut at 35 bytes, not characters. This text has
  // 34 characters but 45 bytes in UTF-8, so it ends after "žl".
  EXPECT_EQ(p[2].message, std::string("Vložte papír A1 – Příliš žluťoučký").substr(0, 35));
}

TEST_F(ConfigCore, SettingsReadBackAfterTheirOwnRewrite) {
  // Several values are in a form the program does not write itself, such as a decimal comma,
  // Monitors=3 and AsciiMonitor=7. The first rewrite brings them to its own form.
  Station("! station\r\n[ROOT]\r\nMonitors=3\r\nAsciiMonitor=7\r\nDevice1=gfxdrv\r\nDevice1Typ=VGA\r\n"
          "Device1Color=256\r\nAspect_Hor=1,25\r\nDevice2=\r\nDevice3_1=shadefill\r\nPlot1Name=HP7\r\n"
          "Plot1Port=LPT2\r\nPlot1Parameter=9600, NO, 8\r\nPlot1Size=A2\r\nPlot2Name=\r\nDefaultname=VYKRES.VX6\r\nFont=ROMAN.CHR\r\n"
          "PATHDRAWING=dwg\\\r\nPATHSYMBOL=\"~sym\\\"\r\nUSERKEY=kept\r\n[EOF]\r\n");
  ASSERT_TRUE(cfgset::ReadStationSettings(StationFile()));
  // The settings record and the line list are filled separately. Writing needs both, because lines
  // such as USERKEY exist only in the list.
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  // This refers to the one shared record, so the second reading further down changes it too; the
  // values to compare with are copied out before that.
  auto& s = cfgset::Settings();
  EXPECT_TRUE(s.videoPresent);
  EXPECT_EQ(s.textWindowMode, 2);
  // Number 7 is taken as "User defined", which is written back as 3, so the number in the file
  // changes while the meaning in the record stays.
  EXPECT_EQ(s.asciiMonitor, "User defined");
  EXPECT_EQ(s.graphicsType, "VGA");
  EXPECT_DOUBLE_EQ(s.aspectHor, 1.25);
  EXPECT_EQ(s.defaultName, "VYKRES");  // the file is missing, the name stays
  EXPECT_EQ(s.fontName, "ROMAN");
  // Reading the settings also fills the path entries, one for each PATH line here.
  ASSERT_EQ(Cfg().paths.size(), 2u);
  // A device counts as on when its driver line has a value: Device3_1 names one, Device2 is empty.
  EXPECT_TRUE(s.shaderOn);
  EXPECT_FALSE(s.displayListOn);
  ASSERT_TRUE(cfgset::WriteStationSettings());
  const std::string text = Voxt();
  EXPECT_NE(text.find("Monitors=2\r\n"), std::string::npos);
  EXPECT_NE(text.find("AsciiMonitor=3\r\n"), std::string::npos);
  EXPECT_NE(text.find("Device1Typ=VGA\r\n"), std::string::npos);  // the file's spelling stays
  EXPECT_NE(text.find("Aspect_Hor=1.250\r\n"), std::string::npos);
  // This key was not in the file. It is appended with its number padded on the left to three
  // columns.
  EXPECT_NE(text.find("Device2EMS=  0\r\n"), std::string::npos);
  EXPECT_NE(text.find("Plot1Name=HP7     \r\n"), std::string::npos);
  // The size goes through its code: A2 is read as 4 and turned back into A2.
  EXPECT_NE(text.find("Plot1Size=A2\r\n"), std::string::npos);  // the size it was read with
  // An empty driver name stays empty; it is not padded to 8 blanks as HP7 was.
  EXPECT_NE(text.find("Plot2Name=\r\n"), std::string::npos);
  // The record holds the bare name VYKRES; the extension is taken off in reading and put back in
  // writing.
  EXPECT_NE(text.find("Defaultname=VYKRES.VX6\r\n"), std::string::npos);
  EXPECT_NE(text.find("USERKEY=kept\r\n"), std::string::npos);
  EXPECT_NE(text.find("PATHSYMBOL=\"~SYM\\\"\r\n"), std::string::npos);
  EXPECT_LT(text.find("USERKEY"), text.find("PlotCurrent="));  // new keys go last
  EXPECT_EQ(text.substr(text.size() - 7), "[EOF]\r\n");
  // Read again, the same settings come back.
  const auto before = s;
  ASSERT_TRUE(cfgset::ReadStationSettings(StationFile()));
  EXPECT_EQ(s.plotters[0].driverName, before.plotters[0].driverName);
  EXPECT_EQ(s.plotters[0].size, 4);
  EXPECT_EQ(s.graphicsDriver, before.graphicsDriver);
  EXPECT_EQ(s.shaderDriver, "shadefill");
  EXPECT_EQ(s.textWindowMode, 2);
  // Saving twice without changes leaves the file as it was.
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  ASSERT_TRUE(cfgset::WriteStationSettings());
  // The first rewrite already brought every value to the written form, so a second one finds
  // nothing to change. The list is loaded again first, as it has to match the file now on disk.
  EXPECT_EQ(Voxt(), text);
}

TEST_F(ConfigCore, EmptyDefaultNameStaysEmpty) {
  // The extension is added only to a name: an empty one must not come back as ".VX6".
  Station("[ROOT]\r\nDefaultname=\r\n[EOF]\r\n");
  ASSERT_TRUE(cfgset::ReadStationSettings(StationFile()));
  ASSERT_EQ(CfgListLoad(StationFile()), 0);
  ASSERT_TRUE(cfgset::WriteStationSettings());
  EXPECT_NE(Voxt().find("Defaultname=\r\n"), std::string::npos);
  EXPECT_FALSE(cfgset::ReadStationSettings(install + "none.cfg"));
}

TEST_F(ConfigCore, DescriptionFiles) {
  // OUTPUT.LOG and DISKLESS.DIR hold their texts in the OEM code page, so the literals go from
  // UTF-8 over ANSI to OEM.
  auto oem = [](const std::string& utf8) { return plat::CharToOem(plat::Utf8ToAnsi(utf8)); };
  // The first line has to name version 9.00, in either letter case. The comment, the blank line
  // and the row of bare numbers add no entry, and a comma inside single quotes does not split a
  // field.
  PutFile(install + "CRT9.LOG", "v9.00 header\r\n! comment\r\n\r\n"
                                "A,1,B,C,D,E,'První, s čárkou',gfx,t1,arg,dl,,,sh,,,,,,1,3,4,256,1.5,0.75,1,prog,buf,1\r\n"
                                "1 2 3 4 5 6 7 8\r\n"
                                "B,1,B,C,D,E,'Druhý',GFX,,,,,,,,,,,,0,0,0,0,1,1,1,,,1\r\n");
  ASSERT_TRUE(cfgdesc::ReadVideoList(install + "CRT9.LOG"));
  auto& v = cfgdesc::VideoList();
  ASSERT_EQ(v.Count(), 2);
  EXPECT_EQ(v.Item(0)->description, "První, s čárkou");
  // Driver, argument and buffer names are turned to upper case, while the display program keeps
  // its spelling.
  EXPECT_EQ(v.Item(0)->graphicsDriver, "GFX");
  EXPECT_EQ(v.Item(0)->graphicsArg, "ARG");
  EXPECT_EQ(v.Item(0)->shaderDriver, "SH");
  EXPECT_EQ(v.Item(0)->graphicsMode, 3);
  EXPECT_EQ(v.Item(0)->graphicsText, 4);
  EXPECT_EQ(v.Item(0)->graphicsColor, 256);
  EXPECT_DOUBLE_EQ(v.Item(0)->aspectVert, 0.75);
  EXPECT_EQ(v.Item(0)->displayProgram, "prog");
  EXPECT_EQ(v.Item(0)->deviceBuffer, "BUF");
  EXPECT_EQ(v.DescriptionOf("GFX"), "První, s čárkou");  // the first of two
  EXPECT_EQ(v.Item(2), nullptr);
  PutFile(install + "BAD.LOG", "V8.00\r\nA,1,,,,,'x',g\r\n");
  EXPECT_FALSE(cfgdesc::ReadVideoList(install + "BAD.LOG"));

  // Only a P line with a quoted description becomes an entry, so one of these four remains.
  PutFile(install + "OUTPUT.LOG", "P HP7 \"" + oem("Plotter HP Příliš") + "\" 9600 NO 8\r\nM EPSON \"Tisk\"\r\n"
                                  "P NOQUOTE\r\nXX bad\r\n");
  ASSERT_TRUE(cfgdesc::ReadOutputList(install + "OUTPUT.LOG"));
  auto& o = cfgdesc::OutputList();
  ASSERT_EQ(o.Count(), 1);
  EXPECT_EQ(o.Item(0)->shortName, "HP7     ");
  // The lookup takes the description in ANSI although the file has it in OEM; the reading converts
  // it.
  EXPECT_EQ(o.NameOf(plat::Utf8ToAnsi("Plotter HP Příliš")), "HP7     ");

  Station("[ROOT]\r\nPATHDRAWING=dwg\\\r\nPATHSWP=tmp\\\r\n[EOF]\r\n");
  // The captions are attached to path entries, so the station has to be read first. UNKNOWN has no
  // entry and is passed over.
  ASSERT_TRUE(cfgset::ReadStationSettings(StationFile()));
  PutFile(install + "DISKLESS.DIR", "DRAWING 1 J - \"" + oem("Výkresy") + "  \"\r\nSWP 1 N - \" Odkládání\"\r\n"
                                    "UNKNOWN 1 J - \"nic\"\r\n");
  ASSERT_TRUE(cfgdesc::ReadPathCaptions(install + "DISKLESS.DIR"));
  // A caption stays in OEM, unlike the plotter descriptions. Blanks at its end are dropped, those
  // at its start are kept.
  EXPECT_EQ(FindPathEntry("DRAWING")->caption, oem("Výkresy"));
  EXPECT_EQ(FindPathEntry("SWP")->caption, " Odkládání");
  EXPECT_FALSE(cfgdesc::ReadPathCaptions(install + "NONE.DIR"));
  // The installed files read.
  const std::string data = std::string(AD_SOURCE_DIR) + "/data/";
  EXPECT_TRUE(cfgdesc::ReadVideoList(data + "CRT9.LOG"));
  EXPECT_TRUE(cfgdesc::ReadOutputList(data + "OUTPUT.LOG"));
  EXPECT_EQ(cfgdesc::OutputList().Item(0)->shortName, "WDRIVER ");
  EXPECT_TRUE(cfgdesc::ReadPathCaptions(data + "DISKLESS.DIR"));
}

TEST_F(ConfigCore, ReportColumnsAndPlotters) {
  Station("[ROOT]\r\nPATHDRAWING=dwg\\\r\n[EOF]\r\n");
  ASSERT_TRUE(cfgset::ReadStationSettings(StationFile()));
  // The caption is given in OEM and has to appear in the report in the encoding of the literals
  // below.
  SetPathCaption("DRAWING", plat::CharToOem(plat::Utf8ToAnsi("Velmi dlouhý popis složky, delší než dvacet šest")));
  const auto lines = cfgreport::BuildReport({"Okno", "400", "1.000"});
  // Whole lines are compared, so the spacing counts too: labels are padded to 26 columns, then
  // come a blank and "=".
  auto has = [&lines](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
  EXPECT_TRUE(has("Část \"Plotry\""));
  // The station names no plotter, yet the third one still gets its section.
  EXPECT_TRUE(has("Konfigurace pro plotr 3"));
  EXPECT_TRUE(has("Konfigurace                = Ne"));
  EXPECT_TRUE(has("Síť                        = Ne"));
  EXPECT_TRUE(has("Ovladač                    = Okno"));
  EXPECT_TRUE(has(cfgreport::PadLabel("Velmi dlouhý popis složky, delší", 26) + " = (-,-) dwg\\"));
  // Padding counts characters, not bytes: "Příliš" has 6 characters in 9 bytes and still gets two
  // blanks.
  EXPECT_EQ(cfgreport::PadLabel("Příliš", 8), "Příliš  ");
  // Bytes are divided by 1024, grouped in threes with blanks and set to the right in 10 columns.
  EXPECT_EQ(cfgreport::KBytes(1024ull * 1234567), " 1 234 567");
  EXPECT_EQ(cfgreport::KBytes(1024ull * 12), "        12");
}
