// The assignment settings: registry values, the assignment file rule, the
// colour table, line-type names, the export lists and the TrueType helpers.
#include "exchange/dxfsettings.h"

#include "exchange/tests/exchange_fixture.h"
#include "platform/text/inifile.h"

namespace {

// Adds nothing to ExchangeTest: SetUp points the registry home and path entries 5 and 6 into a
// scratch folder, so a key a test has not set yet counts as never stored.
class DxfSettingsTest : public ExchangeTest {};

TEST_F(DxfSettingsTest, AssignmentFileFollowsOneRuleForLoadingAndSaving) {
  // Never stored: transfer.dfg in path entry 6's folder, for colours and sections alike.
  std::string def = DxfAssignFilePath();
  EXPECT_NE(def.find("lang"), std::string::npos);
  EXPECT_EQ(def.substr(def.size() - 12), "transfer.dfg");
  plat::IniFile(def).WriteInteger("COLOR", "A_Color_5", 7);
  LoadColourTable("COLOR", "A_Color_");
  // Keys count from 1 and the table from 0: A_Color_5 lands in element 4. Colour 6 has no key, so
  // element 5 keeps its own number, 6.
  EXPECT_EQ(DxfColourTable[4], 7);
  EXPECT_EQ(DxfColourTable[5], 6);
  StoreColourTable(DxfAssignFilePath());
  EXPECT_EQ(plat::IniFile(def).ReadInteger("COLOR", "A_Color_5", 0), 7);

  // Stored empty: no file at all; the identity table, nothing read.
  DxfRegSet("DXFIN_DFG", "");
  // An empty stored value is not the same as a missing one: it switches the file off instead of
  // falling back to transfer.dfg. The load must also clear the 7 left in the table by the step
  // before.
  EXPECT_EQ(DxfAssignFilePath(), "");
  LoadColourTable("COLOR", "A_Color_");
  EXPECT_EQ(DxfColourTable[4], 5);
  EXPECT_EQ(DxfAssignRead("COLOR", "A_Color_5", "x"), "x");

  // A named file.
  std::string named = dir.file("mine.dfg");
  DxfRegSet("DXFIN_DFG", named);
  // The name is stored before the file is written, so this answer has to come from the disk and
  // not from the registry.
  EXPECT_FALSE(DxfAssignFileExists());
  Write("mine.dfg", "[LINETYPE]\r\nHIDDEN=carkovana\r\n");
  EXPECT_TRUE(DxfAssignFileExists());
  // The file spells the key HIDDEN; the lookup ignores case.
  EXPECT_EQ(DxfAssignRead("LINETYPE", "hidden"), "carkovana");
}

TEST_F(DxfSettingsTest, ColourSectionHoldsOnlyWhatDiffersFromIdentity) {
  std::string file = dir.file("c.dfg");
  DxfRegSet("DXFIN_DFG", file);
  Write("c.dfg", "[COLOR]\r\nA_Color_5=7\r\nA_Color_9=9\r\n");
  LoadColourTable("COLOR", "A_Color_");
  for (int n = 1; n <= 255; ++n) EXPECT_EQ(DxfColourTable[n - 1], n == 5 ? 7 : n) << n;
  // A value above 255 keeps its low 8 bits.
  Write("c.dfg", "[COLOR]\r\nA_Color_3=258\r\n");
  LoadColourTable("COLOR", "A_Color_");
  // 258 is 256 + 2, so colour 3 becomes 2.
  EXPECT_EQ(DxfColourTable[2], 2);
  // A_Color_3 is still in the file here. Storing an identity table must therefore delete old keys
  // too, not merely write none.
  ColourTableReset();
  StoreColourTable(file);
  EXPECT_TRUE(plat::IniFile(file).ReadSection("COLOR").empty());
}

TEST_F(DxfSettingsTest, SwitchesAndCodes) {
  // Missing, empty and unreadable values all leave this switch on; a false written through
  // DxfRegSetBool turns it off. DxfRegIsTrue below is strict the other way: the plain text "true"
  // does not count.
  EXPECT_TRUE(DxfKeepOriginalPosition());
  DxfRegSet("DXFIN_Original_Position", "");
  EXPECT_TRUE(DxfKeepOriginalPosition());
  DxfRegSet("DXFIN_Original_Position", "no");
  EXPECT_TRUE(DxfKeepOriginalPosition());
  DxfRegSetBool("DXFIN_Original_Position", false);
  EXPECT_FALSE(DxfKeepOriginalPosition());
  DxfRegSet("DXFIN_ACT_LAYER", "true");
  EXPECT_FALSE(DxfRegIsTrue("DXFIN_ACT_LAYER"));

  std::string v;
  EXPECT_FALSE(DxfRegTryGet("DXFIN", &v));
  DxfRegSet("DXFIN", "");
  EXPECT_TRUE(DxfRegTryGet("DXFIN", &v));
  EXPECT_EQ(v, "");

  DxfRegSet("DXFOUT_VERSION", "AutoCad Version 9");
  // The call also repairs the registry: version 9 is not accepted, 14 is returned, and the stored
  // text is replaced, which the next line reads back. Keep the two checks in this order.
  EXPECT_EQ(DxfOutVersion(), 14);
  EXPECT_EQ(DxfRegGet("DXFOUT_VERSION"), "AutoCad Version 14");
  EXPECT_EQ(DxfVersionCode("AutoCad Version 2000"), 2000);
  EXPECT_EQ(DxfKoordExactCode("Original", true), -1);
  EXPECT_EQ(DxfKoordExactCode("0.00", false), 2);
  // The flag adds 10 to the number of decimals, 2 becoming 12, but leaves the -1 of "Original"
  // alone.
  EXPECT_EQ(DxfKoordExactCode("0.00", true), 12);
  EXPECT_EQ(DxfGradExactCode("0.000"), 3);
  EXPECT_EQ(DxfGradExactCode("0.0000"), -1);
}

TEST_F(DxfSettingsTest, LineTypeNamesToNumbers) {
  struct Case {
    const char* name;
    int16_t number;
  } cases[] = {{"plna", 1}, {"carkovana", 2}, {"teckovana", 3}, {"cerchovana", 4}, {"CONTINUOUS", 1},
               {"DOT", 2},  {"DOTDASH", 3},   {"DASHED1", 4},   {"dashed1", 1},    {"unknown", 1}};
  // Exchange names are matched with their case: DASHED1 gives 4, while dashed1 falls to 1 like an
  // unknown name.
  for (const Case& c : cases) EXPECT_EQ(DrawingLineTypeNumber(c.name), c.number) << c.name;
  EXPECT_EQ(DrawingLineTypeNames().size(), 4u + size_t(KernelGlobals->LineTypeCount));
  // The list follows the line-type numbers, not the message numbers: carkovana is message 137 but
  // type 2, hence index 1.
  EXPECT_EQ(DrawingLineTypeNames()[1], "carkovana");
  EXPECT_EQ(DxfColourName(2), "cervena");
  EXPECT_EQ(DxfColourName(4), "1");  // no text for it in this message file
  EXPECT_EQ(DxfColourName(200), "200");
}

TEST_F(DxfSettingsTest, ExportListsTakeTheFirstAssignmentAndKeepOlderEntries) {
  std::string file = dir.file("e.dfg");
  DxfRegSet("DXFIN_DFG", file);
  Write("e.dfg",
        "[LINETYPE]\r\nFIRST=carkovana\r\nSECOND=carkovana\r\nKEEP=plna\r\n"
        "[LTYPE_SEG]\r\nSEGTYPE=A,1,-1\r\n"
        "[FONTS]\r\nHELV=ROMAN\r\n[FONT_STYLE]\r\nHELV=helv.shx\r\n");
  // The used lists are global state; emptied first, they hold just what is added below.
  FreeLineTypeList(1);
  FreeFontList(1);
  AddUsedLineType(2);
  AddUsedLineType(1);
  EXPECT_TRUE(UsedLineTypeKnown(2));
  AddUsedFont("roman", 1);
  // An empty font name is dropped, so the count stays at 1.
  AddUsedFont("", 1);
  EXPECT_TRUE(UsedFontKnown("ROMAN"));
  EXPECT_EQ(UsedFonts.size(), 1u);

  std::vector<std::pair<std::string, std::string>> added;
  TExportAssignRows rows;
  TExportWriterHooks hooks;
  hooks.addLinetype = [&](const std::string& n, const std::string& d) { added.emplace_back(n, d); };
  FillExportAssignments(rows, hooks);
  ASSERT_EQ(rows.lineTypes.size(), 2u);
  // FIRST and SECOND both stand for carkovana; the earlier key in the section wins, and each used
  // type gets one row.
  EXPECT_EQ(rows.lineTypes[0], (std::pair<std::string, std::string>("carkovana", "FIRST")));
  EXPECT_EQ(rows.lineTypes[1], (std::pair<std::string, std::string>("plna", "KEEP")));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].first, "SEGTYPE");
  EXPECT_EQ(LineTypeClass("SEGTYPE"), 0);
  EXPECT_EQ(LineTypeClass("teckovana"), 3);
  ASSERT_EQ(rows.fonts.size(), 1u);
  EXPECT_EQ(rows.fonts[0].font, "ROMAN");
  EXPECT_EQ(rows.fonts[0].exchange, "HELV");
  EXPECT_EQ(rows.fonts[0].style, "HELV");

  // Re-assigned KEEP in the form: the older value comes back into the file.
  StoreExportAssignments({{"carkovana", "FIRST"}, {"teckovana", "KEEP"}}, {{"ROMAN", "HELV", "HELV"}}, file);
  plat::IniFile ini(file);
  EXPECT_EQ(ini.ReadString("LINETYPE", "KEEP"), "plna");
  // SECOND was in none of the rows handed over, yet its key survives the store.
  EXPECT_EQ(ini.ReadString("LINETYPE", "SECOND"), "carkovana");
  char name[34];
  int16_t cls = 0;
  // Type 3 is teckovana. The file still says KEEP=plna, so the name KEEP comes from the rows just
  // stored, not from the file.
  ExportLineTypeName(-3, name, sizeof name, &cls);
  EXPECT_STREQ(name, "KEEP");
  ExportLineTypeName(7, name, sizeof name, &cls);
  EXPECT_STREQ(name, "CONTINUOUS");
  EXPECT_EQ(cls, 1);
  EXPECT_EQ(ExportFontStyle("roman"), "HELV");
  EXPECT_EQ(ExportFontStyle("other"), "other");
}

TEST_F(DxfSettingsTest, DefaultsAreCopiedToANewFile) {
  Write("old.dfg", "[DEFAULTS]\r\nFONTNAME=ISO\r\n");
  // The old file holds FONTNAME alone; the copy fills in the other keys with default values.
  DxfCopyDefaults(dir.file("old.dfg"), dir.file("new.dfg"));
  plat::IniFile ini(dir.file("new.dfg"));
  EXPECT_EQ(ini.ReadString("DEFAULTS", "FONTNAME"), "ISO");
  EXPECT_EQ(ini.ReadString("DEFAULTS", "LINETYPE"), "plna");
  EXPECT_EQ(ini.ReadString("DEFAULTS", "HATCH PATTERN"), "ANSI31");
  EXPECT_EQ(ini.ReadString("DEFAULTS", "RGBFILE"), "dummy");
}

class TrueTypeNamesTest : public ::testing::Test {
 protected:
  // The installed table is a member of this fixture, so it must be unhooked before the fixture is
  // destroyed.
  void TearDown() override { ResetInstalledFontTable(); }
  TFontTable table{{"Arial (TrueType)", "ARIAL.TTF"},
                   {"Arial Bold (TrueType)", "arialbd.ttf"},
                   {"Times New Roman (TrueType)", "C:\\Fonts\\times.ttf"},
                   {"Swiss 721 Bold Condensed Italic BT (TrueType)", "swiss.ttf"},
                   {"Swiss 721 Other (TrueType)", "swiss.ttf"}};
};

TEST_F(TrueTypeNamesTest, FacesAndFiles) {
  SetInstalledFontTable(&table);
  EXPECT_EQ(TrueTypeFileOfFace("Arial"), "ARIAL.TTF");
  EXPECT_EQ(TrueTypeFileOfFace("Arial Bold"), "ARIALBD.TTF");
  EXPECT_EQ(TrueTypeFileOfFace("TimesNewRoman"), "TIMES.TTF");  // blank-free match, folder cut
  // With a table installed, a face that is not found comes back in capitals; without one, as
  // below, the name is returned unchanged.
  EXPECT_EQ(TrueTypeFileOfFace("Nothing"), "NOTHING");
  EXPECT_EQ(TrueTypeFaceOfFile("arialbd.ttf"), "ARIAL BOLD");
  EXPECT_EQ(TrueTypeFaceOfFile("unknown.ttf"), "unknown.ttf");
  // The last value of a file wins; a long name is shortened only when it is one of the four.
  EXPECT_EQ(TrueTypeFaceOfFile("SWISS.TTF"), "SWISS 721 OTHER");
  // With "Swiss 721 Other" gone, the long name is the last value for swiss.ttf and gets its short
  // form. The table is read in place: no second SetInstalledFontTable is needed.
  table.pop_back();
  EXPECT_EQ(TrueTypeFaceOfFile("swiss.ttf"), "Swis721 BdCn BT");
  EXPECT_EQ(InstalledFontFaces().front(), "Arial");

  SetInstalledFontTable(nullptr);  // no table: the names themselves
  EXPECT_EQ(TrueTypeFileOfFace("Arial"), "Arial");
  EXPECT_EQ(TrueTypeFaceOfFile(""), "Roman");
}

TEST(BestFontMatchTest, EqualWinsElseLongestInOrder) {
  std::vector<std::string> list = {"ROMAN", "ROMANS", "Arial", "ROM"};
  EXPECT_EQ(BestFontMatch("romans", list), 1);
  // ROMAN matches with 5 letters against 3 for ROM; ROMANS is out because the name has no S.
  EXPECT_EQ(BestFontMatch("ROMANTIC", list), 0);
  EXPECT_EQ(BestFontMatch("A rial", list), 2);
  EXPECT_EQ(BestFontMatch("xyz", list), -1);
  // Equal scores: the later item (met first in the backward scan) stays.
  EXPECT_EQ(BestFontMatch("ROMX", {"RM", "RO"}), 1);
}

}  // namespace

#include "exchange/dxfindlg.h"

namespace {

TEST_F(DxfSettingsTest, DefaultPathAndNameAreReloadedFromTheStationFile) {
  Write("voxt.cfg", "[ROOT]\r\nPATHDEFAULT=" + dir.dir() + "plans\r\nDEFAULTNAME=PLAN1\r\n");
  // The fixture's scratch folder is the program folder, so the voxt.cfg just written there is the
  // one read. PATHDEFAULT ends up in path entry 14.
  ReloadDefaultPathAndName();
  ShortStr<255> p;
  PathEntryText(14, p);
  EXPECT_NE(p.str().find("plans"), std::string::npos);
  EXPECT_EQ(KernelGlobals->DefaultName.str(), "PLAN1");
  EXPECT_EQ(DxfInFilterIndex("a.dwg"), 3);
  // Case picks the filter: all capitals give 2, while mixed case falls to 1, as does an empty
  // name.
  EXPECT_EQ(DxfInFilterIndex("a.DXF"), 2);
  EXPECT_EQ(DxfInFilterIndex("a.Dxf"), 1);
  EXPECT_EQ(DxfInFilterIndex(""), 1);
}

}  // namespace
