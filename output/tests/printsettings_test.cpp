// The print settings of the drawing: attribute storage through save and
// reopen, the missing-key and missing-printer paths, the paper-size index.

#include "output/printsettings.h"

#include "drivers/include/prnout.h"
#include "kernel/database/attributes.h"
#include "output/plotvalues.h"
#include "output/printerpage.h"
#include "output/tests/output_fixture.h"
#include "platform/text/codepage.h"

namespace {

struct BoxRecorder : IPrintSettingsPort {
  std::vector<std::string> boxes;
  void MessageBox(const std::string& t) override { boxes.push_back(t); }
};

bool OnlyPdf(const std::string& name) { return name == "PDF"; }

class PrintSettingsTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    PrintSettingsSetPort(&boxes_);
    PrintSettingsSetPrinterLookup(&OnlyPdf);
    PrintSetup() = PrintSetupType{};
    ASSERT_EQ(Open("Plot"), kDwgOk);
  }
  void TearDown() override {
    PrintSettingsSetPort(nullptr);
    PrintSettingsSetPrinterLookup(nullptr);
    OutputTest::TearDown();
  }
  void Reopen() {
    ASSERT_EQ(DwgSave(), kDwgOk);
    CloseDrawingOnExit();
    ASSERT_EQ(Open("Plot"), kDwgOk);
  }
  // How many attributes of the drawing's system list carry the name.
  int Count(const char* name) {
    int n = 0;
    TAtrRec a;
    for (TLglAddr p = DwgFileAttrFirst(); !IsNil(p) && AtrGet(p, a); p = a.next)
      if (StrView(a.name) == name) ++n;
    return n;
  }
  BoxRecorder boxes_;
};

TEST_F(PrintSettingsTest, AllFourteenSettingsSurviveSaveAndReopen) {
  PrintSetupType& s = PrintSetup();
  s.PrnName = "PDF";
  s.PrnNameTo = "PDF";
  s.SzIndex = 3;
  s.SzIndexTo = 4;
  s.DvRot = 1;
  s.DvRotTo = 0;
  s.LayoutRot = 1;
  s.PaperW = 297;
  s.PaperL = 420;
  s.UnitsEng = 0;
  s.Scale = 3;
  s.Factor = 250;
  s.FSzIndex = 5;
  s.DrvIndex = 1;
  ASSERT_TRUE(SavePrintSettings());
  EXPECT_EQ(PlotValues().paperIndex, 6);
  Reopen();
  PrintSetup() = PrintSetupType{};
  LoadPrintSettings(false);
  const PrintSetupType& r = PrintSetup();
  EXPECT_EQ(r.Loaded, 1);
  EXPECT_EQ(r.PrnName, "PDF");
  EXPECT_EQ(r.SzIndex, 3);
  EXPECT_EQ(r.SzIndexTo, 4);
  EXPECT_EQ(r.DvRot, 1);
  EXPECT_EQ(r.DvRotTo, 0);
  EXPECT_EQ(r.LayoutRot, 1);
  EXPECT_FLOAT_EQ(r.PaperW, 297);
  EXPECT_FLOAT_EQ(r.PaperL, 420);
  EXPECT_EQ(r.Scale, 3);
  EXPECT_EQ(r.Factor, 250);
  EXPECT_FLOAT_EQ(PrintFactor(), 2.5f);
  EXPECT_EQ(r.FSzIndex, 5);
  EXPECT_EQ(r.DrvIndex, 1);
  EXPECT_EQ(PlotValues().paperIndex, 6);
  EXPECT_TRUE(boxes_.boxes.empty());
}

// The paper a drawing carries reaches the print device when its settings
// are loaded, whatever paper the device had before (a new run starts with
// its own A4): every print and export after a reopen gets it.
TEST_F(PrintSettingsTest, TheStoredPaperIsSetOnTheDeviceWhenLoaded) {
  struct Case {
    const char* what;
    int32_t scale, szIndex, szIndexTo;
    uint8_t dvRot;
    float paperW, paperL;
    float w, h;  // the device's page afterwards, millimetres
  } cases[] = {
      {"A3 laid wide", 0, 1, 0, 1, 0, 0, 420, 297},
      {"A3 upright", 0, 1, 0, 0, 0, 0, 297, 420},
      {"A2 fitted onto", 1, 0, 2, 0, 0, 0, 420, 594},
      {"the free size", 0, 7, 0, 0, 500, 300, 500, 300},
      {"A4 laid wide", 0, 0, 0, 1, 0, 0, 297, 210},
  };
  for (const Case& c : cases) {
    PrintSetup() = PrintSetupType{};
    PrintSetupType& s = PrintSetup();
    s.PrnName = s.PrnNameTo = "PDF";
    s.Scale = c.scale;
    s.Factor = 100;
    s.SzIndex = c.szIndex;
    s.SzIndexTo = c.szIndexTo;
    s.DvRot = c.dvRot;
    s.PaperW = c.paperW;
    s.PaperL = c.paperL;
    PlotValues().paperIndex = -1;
    ASSERT_TRUE(SavePrintSettings()) << c.what;
    Reopen();
    ASSERT_EQ(SetPrintDevice("PDF"), 1);
    SetPaperSize(9);  // the device's own A4
    SetPaperDimension(2970, 2100);
    PrintSetup() = PrintSetupType{};
    LoadPrintSettings(true);
    EXPECT_EQ(PrintSetup().Loaded, 1) << c.what;
    float w = 0, h = 0;
    PaperSizeOf(-1, w, h, 0, 0, true);
    EXPECT_NEAR(w / 32 * 25.4, c.w, 0.6) << c.what;
    EXPECT_NEAR(h / 32 * 25.4, c.h, 0.6) << c.what;
  }
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(PrintSettingsTest, CzechTextsPassUnchanged) {
  ASSERT_TRUE(SetPenTableAttr(std::string("/pera/") + kCzech + ".pen"));
  ASSERT_TRUE(PrintAtrAddStr("VX-PrnName", kCzech));
  Reopen();
  std::string v;
  ASSERT_TRUE(PrintAtrGetStr("VX-PrnName", v));
  EXPECT_EQ(v, kCzech);
  EXPECT_EQ(GetPenTableName(), std::string("/pera/") + kCzech + ".pen");
}

TEST_F(PrintSettingsTest, AStoredPrinterNotInstalledHereKeepsTheSettings) {
  PrintSetupType& s = PrintSetup();
  s.PrnName = s.PrnNameTo = "Kancelar-Plotter";
  s.Scale = 2;
  s.Factor = 50;
  ASSERT_TRUE(SavePrintSettings());
  PrintSetup() = PrintSetupType{};
  LoadPrintSettings(true);
  EXPECT_EQ(PrintSetup().Loaded, -1);
  EXPECT_EQ(Count("VX-PrnName"), 1);
  EXPECT_EQ(Count("VX-Factor"), 1);
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_NE(boxes_.boxes[0].find("Kancelar-Plotter"), std::string::npos);
  std::string stored;
  ASSERT_TRUE(PrintAtrGetStr("VX-PrnName", stored));
  EXPECT_EQ(stored, "Kancelar-Plotter");
}

TEST_F(PrintSettingsTest, MissingKeysAndByteFields) {
  // Written before the to-file keys existed: read up to them, not loaded.
  ASSERT_TRUE(PrintAtrAddStr("VX-PrnName", "PDF"));
  ASSERT_TRUE(PrintAtrAddShort("VX-SzIndex", 2));
  ASSERT_TRUE(PrintAtrAddShort("VX-DvRot", 2));  // a stored 2 reads as 0
  ASSERT_TRUE(PrintAtrAddShort("VX-LayoutRot", 1));
  ASSERT_TRUE(PrintAtrAddReal("VX-PaperW", 100));
  ASSERT_TRUE(PrintAtrAddReal("VX-PaperL", 200));
  ASSERT_TRUE(PrintAtrAddShort("VX-UnitsEng", 0));
  ASSERT_TRUE(PrintAtrAddShort("VX-Scale", 1));
  ASSERT_TRUE(PrintAtrAddShort("VX-Factor", 100));
  LoadPrintSettings(false);
  const PrintSetupType& r = PrintSetup();
  EXPECT_EQ(r.Loaded, 0);
  EXPECT_EQ(r.PrnNameTo, "PDF");
  EXPECT_EQ(r.SzIndexTo, 2);
  EXPECT_EQ(r.DvRot, 0);
  EXPECT_EQ(r.DvRotTo, 0);
  EXPECT_EQ(r.Scale, 1);
  // The next save completes the set without doubling a key.
  ASSERT_TRUE(SavePrintSettings());
  for (const char* k : {"VX-PrnName", "VX-SzIndex", "VX-FSzIndex", "VX-DrvIndex", "VX-DvRotTo"})
    EXPECT_EQ(Count(k), 1) << k;
  DeletePrintSettings();
  EXPECT_EQ(Count("VX-PrnName"), 0);
  EXPECT_EQ(Count("VX-DrvIndex"), 0);
}

TEST_F(PrintSettingsTest, WithoutSettingsAndWithoutTheDefaultFlagOnlyLoadedChanges) {
  PrintSetup().Factor = 77;
  PrintSetup().Loaded = 1;
  LoadPrintSettings(false);
  EXPECT_EQ(PrintSetup().Loaded, 0);
  EXPECT_EQ(PrintSetup().Factor, 77);
}

TEST_F(PrintSettingsTest, PaperIndexOfModeAndFileSize) {
  struct Case {
    int scale, fsz, index;
  } cases[] = {{3, 23, 0}, {3, 5, 6}, {3, 0, 1}, {0, 5, -1}, {1, 23, -1}, {2, 7, -1}};
  for (const Case& c : cases) EXPECT_EQ(PrintPaperIndex(c.scale, c.fsz), c.index) << c.scale << " " << c.fsz;
}

// "Do souboru" on a drawing without print settings starts with the
// drawing's sheet, else with the sheet of the station printer's paper:
// A4 on the shipped metric station, never "INCH A" there.
TEST_F(PrintSettingsTest, TheToFileSizeStartsAtTheDrawingsSheetOrTheStationsPaper) {
  struct Case {
    int16_t drawingPaper;
    int32_t paperCode;
    int32_t fSzIndex;
  } cases[] = {{-1, 9, 6}, {-1, 8, 7}, {-1, 66, 8}, {-1, 11, 5}, {-1, 1, 0}, {-1, 3, 1}, {-1, 5, 6},
               {-1, 0, 6},  {8, 9, 7},  {1, 9, 0},   {0, 9, 23},  {23, 1, 22}};
  for (const Case& c : cases)
    EXPECT_EQ(ToFileSizeIndex(c.drawingPaper, c.paperCode), c.fSzIndex) << c.drawingPaper << " " << c.paperCode;
  // Through the load: the PDF printer's own A4, a drawing with no sheet.
  ASSERT_EQ(SetPrintDevice("PDF"), 1);
  SetPaperSize(9);
  PrintSetup() = PrintSetupType{};
  PlotValues().paperIndex = -1;
  LoadPrintSettings(true);
  EXPECT_EQ(PrintSetup().FSzIndex, 6);
  EXPECT_EQ(PrintPaperIndex(3, PrintSetup().FSzIndex), 7);  // the A4 sheet
}

// A drawing set up for a paper of the PDF printer, reopened: until
// "Do souboru" is the mode, its to-file size is that paper's sheet,
// whatever the drawing stored (an earlier build stored 0, "INCH A", for a
// size nobody chose; another A4 for a drawing set up for A3). In "Do
// souboru" the stored size is the user's choice and stays.
TEST_F(PrintSettingsTest, TheToFileSizeOfAReopenedDrawingIsThePaperItIsSetUpFor) {
  int32_t a3 = -1;
  for (int32_t i = 0; i < 64 && a3 < 0; ++i)
    if (PaperCodeAt("PDF", i) == 8) a3 = i;
  ASSERT_GE(a3, 0) << "the PDF printer lists no A3";
  struct Case {
    int32_t scale, szIndex, storedFSz;
    float paperW, paperL;
    int32_t fSzIndex;
  } cases[] = {
      {0, a3, 0, 0, 0, 7},          // earlier build: "INCH A" stored, A3 set up
      {0, a3, 6, 0, 0, 7},          // A4 stored, A3 set up
      {1, a3, 0, 0, 0, 7},          // fitting: the source paper
      {0, 999, 0, 500, 700, 23},    // the free definition: the free sheet
      {0, 999, 0, 420, 297, 7},     // the free definition of A3's size: A3
      {3, a3, 10, 0, 0, 10},        // "Do souboru" chosen: kept
      {3, a3, 0, 0, 0, 0},          // "Do souboru" on "INCH A": kept
  };
  for (const Case& c : cases) {
    PrintSetupType& s = PrintSetup();
    s = PrintSetupType{};
    s.PrnName = s.PrnNameTo = "PDF";
    s.Scale = c.scale, s.Factor = 100, s.SzIndex = s.SzIndexTo = c.szIndex, s.DvRot = 1;
    s.PaperW = c.paperW, s.PaperL = c.paperL, s.FSzIndex = c.storedFSz;
    ASSERT_TRUE(SavePrintSettings());
    Reopen();
    PrintSetup() = PrintSetupType{};
    LoadPrintSettings(true);
    EXPECT_EQ(PrintSetup().Loaded, 1) << c.scale << " " << c.storedFSz;
    EXPECT_EQ(PrintSetup().FSzIndex, c.fSzIndex) << c.scale << " " << c.storedFSz;
  }
}

TEST_F(PrintSettingsTest, PenTableNameFromTheStandardName) {
  const std::string name = GetPenTableName();
  EXPECT_EQ(name, (dir_ / "pens" / "STANDARD.PEN").string());
  std::string stored;
  ASSERT_TRUE(PrintAtrGetStr("VX-PenTable", stored));
  EXPECT_EQ(stored, "STANDARD.PEN");  // in the pen folder: by its name
  // A path longer than the attribute holds is refused, not cut.
  EXPECT_FALSE(SetPenTableAttr("/" + std::string(90, 'p') + "/x.pen"));
  EXPECT_EQ(PenFilePath(), name);
  // A long printer name is cut at a whole character.
  std::string longName;
  while (longName.size() < 100) longName += "č";
  PrintSetup().PrnName = longName;
  ASSERT_TRUE(SavePrintSettings());
  ASSERT_TRUE(PrintAtrGetStr("VX-PrnName", stored));
  EXPECT_EQ(stored.size(), 80u);
  EXPECT_EQ(stored, longName.substr(0, 80));
}

TEST(PaperSizes, TableOfIndices) {
  float w = 0, h = 0;
  PaperSizeOf(7, w, h, 0, 0, false);  // A4
  EXPECT_NEAR(w, 297 / 25.4 * 32, 0.01);
  EXPECT_NEAR(h, 210 / 25.4 * 32, 0.01);
  PaperSizeOf(24, w, h, 0, 0, false);  // outside the table: A0
  EXPECT_NEAR(w, 1189 / 25.4 * 32, 0.01);
  PaperSizeOf(1, w, h, 0, 0, false);
  EXPECT_FLOAT_EQ(w, 10.5f * 32);
  PaperSizeOf(1, w, h, 0, 0, true);
  EXPECT_FLOAT_EQ(w, 11 * 32);
  PaperSizeOf(0, w, h, 5, 4, false);
  EXPECT_FLOAT_EQ(w, 160);
  EXPECT_FLOAT_EQ(h, 128);
}

// The printer's page takes the place of the drawing's sheet in the dialog
// style: the page turns to the sheet's orientation and keeps it with the
// drawing; a sheet larger than the page even so is named in a warning.
TEST_F(PrintSettingsTest, ThePageTurnsToTheDrawingsSheetAndATooLargeSheetIsNamed) {
  struct Case {
    const char* what;
    int16_t sheet;  // the drawing's paper index before printing
    int32_t scale;
    uint8_t dvRot;  // the page's turn afterwards
    const char* warning;
  } cases[] = {
      {"A4 laid wide", 7, 0, 1, nullptr},
      {"A5 laid wide", 6, 0, 1, nullptr},
      {"A3 laid wide", 8, 0, 1, "List výkresu 420 × 297 mm se nevejde na papír 297 × 210 mm tiskárny PDF"},
      {"A3 fitted to the paper", 8, 1, 1, nullptr},
      {"A3 at a factor", 8, 2, 1, nullptr},
      {"the printer's page already", -1, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    boxes_.boxes.clear();
    PrintSetup() = PrintSetupType{};
    PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
    PrintSetup().Scale = c.scale;
    PrintSetup().Factor = 100;
    PlotValues().paperIndex = -1;
    ASSERT_TRUE(SavePrintSettings()) << c.what;
    PlotValues().paperIndex = c.sheet;
    LoadPrintSettings(false);
    EXPECT_EQ(PlotValues().paperIndex, -1) << c.what;
    EXPECT_EQ(PrintSetup().DvRot, c.dvRot) << c.what;
    int32_t stored = -1;
    ASSERT_TRUE(PrintAtrGetShort("VX-DvRot", stored)) << c.what;
    EXPECT_EQ(stored, c.dvRot) << c.what << ": the turn is kept with the drawing";
    float w = 0, h = 0;
    PaperSizeOf(-1, w, h, 0, 0, true);
    EXPECT_EQ(w > h, c.dvRot == 1) << c.what;
    if (!c.warning) {
      EXPECT_TRUE(boxes_.boxes.empty()) << c.what << ": " << plat::AnsiToUtf8(boxes_.boxes.front());
    } else {
      ASSERT_EQ(boxes_.boxes.size(), 1u) << c.what;
      EXPECT_EQ(plat::AnsiToUtf8(boxes_.boxes[0]).rfind(c.warning, 0), 0u) << plat::AnsiToUtf8(boxes_.boxes[0]);
    }
  }
}

}  // namespace
