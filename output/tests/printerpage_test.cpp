// Effective sizes and printable areas of the printer page per printer,
// paper, orientation and mode, over a fake printer list.
#include <gtest/gtest.h>

#include <cmath>

#include "output/printerpage.h"
#include "output/printsettings.h"

namespace {

// Two printers: "Office" (A4, A3, Letter; 600 dpi, printable page 5 mm in)
// and "Plotter" (A3, A2; no custom size, 300 dpi).
class TFakePrinters : public IPrinterPageSource {
 public:
  // Cleared first, so a name not found here returns false without leaving an earlier printer's
  // papers in the result.
  bool Caps(const std::string& printer, adprint::QueueCapabilities& out) override {
    out = adprint::QueueCapabilities{};
    if (printer == "Office") {
      // Lengths are in tenths of a millimetre. SzIndex counts through this list from 0, and 3, one
      // past its end, selects the free definition.
      out.papers = {{"A4", 9, 2100, 2970}, {"A3", 8, 2970, 4200}, {"Letter", 1, 2159, 2794}};
      out.customSize = true;
      out.dpi = 600;
    } else if (printer == "Plotter") {
      out.papers = {{"A3", 8, 2970, 4200}, {"A2", 66, 4200, 5940}};
      out.dpi = 300;
    } else {
      return false;
    }
    return true;
  }
  // The printable page of the current paper: 5 mm margins at 600 dpi.
  int32_t HorzRes() override { return int32_t(std::lround((pageW - 10) / 25.4 * 600)); }
  // The resolutions come in whole pixels: (297 - 10) / 25.4 * 600 = 6779.5 gives 6780. That
  // rounding is worth less than 0.03 of 1/32 inch, well inside the 0.1 the area test allows.
  int32_t VertRes() override { return int32_t(std::lround((pageL - 10) / 25.4 * 600)); }
  double pageW = 210, pageL = 297;
};

class PrinterPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrinterPageSetSource(&fake_);
    // The print state is global and outlives a test, so each one starts from defaults.
    // StdSizeIndex is not reset here; a test that depends on its start value sets it itself.
    PrintSetup() = PrintSetupType{};
    PrintForm() = PrintFormState{};
    PrinterPage() = PrinterPageSizes{};
    PrintFactor() = 1;
  }
  // The source is held by pointer and fake_ goes with the fixture, so it is taken out before the
  // fixture ends.
  void TearDown() override { PrinterPageSetSource(nullptr); }
  TFakePrinters fake_;
};

TEST_F(PrinterPageTest, EffectiveSizePerPaperAndMode) {
  struct Case {
    const char* what;
    const char* prn;
    const char* prnTo;
    // Scale 0 uses the paper as it is, 1 fits it to the target's, 2 applies factorField in
    // percent. szIndexTo counts in the target printer's own list: 1 is A3 on "Office" but A2 on
    // "Plotter".
    int32_t scale, szIndex, szIndexTo, factorField;
    float paperW, paperL;
    // Listed papers come out in whole millimetres, the free definition unrounded. Half of A3 is
    // 210 x 148.5, which becomes 210 x 149 and still matches sheet 6, the 210 x 148 A5.
    float length, width;
    int16_t stdSize;
  } cases[] = {
      {"A4 on the office printer", "Office", "", 0, 0, 0, 100, 0, 0, 297, 210, 7},
      {"A3 on the office printer", "Office", "", 0, 1, 0, 100, 0, 0, 420, 297, 8},
      {"Letter matches no sheet", "Office", "", 0, 2, 0, 100, 0, 0, 279, 216, 0},
      {"the free definition", "Office", "", 0, 3, 0, 100, 420.4f, 300, 420.4f, 300, 0},
      {"fit A4 to A3", "Office", "Office", 1, 0, 1, 100, 0, 0, 420, 297, 8},
      {"fit A4 to the plotter's A2", "Office", "Plotter", 1, 0, 1, 100, 0, 0, 594, 420, 9},
      {"a factor of 50 %", "Office", "Office", 2, 1, 0, 50, 0, 0, 210, 149, 6},
      {"a printer not installed", "Nowhere", "", 0, 0, 0, 100, 0, 0, 0, 0, 0},
      {"fit with the target missing", "Office", "Nowhere", 1, 0, 0, 100, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSetupType& s = PrintSetup();
    s.PrnName = c.prn, s.PrnNameTo = c.prnTo;
    s.Scale = c.scale, s.SzIndex = c.szIndex, s.SzIndexTo = c.szIndexTo;
    s.PaperW = c.paperW, s.PaperL = c.paperL;
    PrintForm().factorField = c.factorField;
    StdSizeIndex() = 0;
    // PrinterPage is not cleared between cases, so the zeros expected for a missing printer must
    // be written over the sizes of the case before.
    ComputeEffectiveSize();
    EXPECT_FLOAT_EQ(PrinterPage().PaperLength, c.length);
    EXPECT_FLOAT_EQ(PrinterPage().PaperWidth, c.width);
    EXPECT_EQ(StdSizeIndex(), c.stdSize);
  }
}

TEST_F(PrinterPageTest, ToFileKeepsZeroSizesAndTheSheetIndex) {
  PrintSetup().PrnName = "Office";
  PrintSetup().Scale = 3;
  StdSizeIndex() = 11;
  ComputeEffectiveSize();
  EXPECT_EQ(PrinterPage().PaperLength, 0);
  EXPECT_EQ(StdSizeIndex(), 11);
  EXPECT_FLOAT_EQ(ComputePlotFactor(), 1);
}

TEST_F(PrinterPageTest, FitFactorIsWrittenIntoTheFactorField) {
  PrintSetupType& s = PrintSetup();
  s.PrnName = s.PrnNameTo = "Office";
  s.Scale = 1, s.SzIndex = 0, s.SzIndexTo = 1;
  EXPECT_NEAR(ComputePlotFactor(), 4200.0 / 2970.0, 1e-5);
  // The fit returns the exact 1.41414, while the field takes whole percent, 141.
  EXPECT_EQ(PrintForm().factorField, 141);
  s.Scale = 2;
  // Set after the fit, which has overwritten the field; with Scale 2 the field is the input.
  PrintForm().factorField = 75;
  EXPECT_FLOAT_EQ(ComputePlotFactor(), 0.75f);
  // A missing target gives the neutral factor 1, though the effective size is zero in that case.
  s.Scale = 1, s.PrnNameTo = "Nowhere";
  EXPECT_FLOAT_EQ(ComputePlotFactor(), 1);
}

TEST_F(PrinterPageTest, PrintableAreaPerOrientation) {
  struct Case {
    const char* what;
    int32_t szIndex;
    bool rotated;
    double pageW, pageL;
    float first, second;  // 1/32 inch
  } cases[] = {
      // The printable page lies 5 mm inside the paper.
      {"A4 portrait", 0, false, 210, 297, float((297 - 10) / 25.4 * 32), float((210 - 10) / 25.4 * 32)},
      {"A4 landscape", 0, true, 297, 210, float((297 - 10) / 25.4 * 32), float((210 - 10) / 25.4 * 32)},
      {"A3 landscape", 1, true, 420, 297, float((420 - 10) / 25.4 * 32), float((297 - 10) / 25.4 * 32)},
      // A page reported wider than the paper is cut to the paper.
      {"page wider than A4", 0, false, 260, 400, float(297 / 25.4 * 32), float(210 / 25.4 * 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSetup().PrnName = "Office";
    PrintSetup().SzIndex = c.szIndex;
    // The turn and the fake's page change together: upright, the long side is read from VertRes,
    // turned, from HorzRes. Both A4 cases therefore expect the same pair, long side first.
    PrintForm().deviceRotated = c.rotated;
    fake_.pageW = c.pageW, fake_.pageL = c.pageL;
    // The resolution is fetched before the area, since the page is reported in pixels: 6780 at 600
    // dpi make 361.6 units.
    UpdateLogPixels();
    EXPECT_EQ(PrinterPage().LogPixelsX, 600);
    float first = 0, second = 0;
    PrintableArea(first, second);
    EXPECT_NEAR(first, c.first, 0.1);
    EXPECT_NEAR(second, c.second, 0.1);
    EXPECT_GE(first, second);
  }
}

TEST_F(PrinterPageTest, PrintableAreaOfAMissingPrinterIsEmpty) {
  PrintSetup().PrnName = "Nowhere";
  // Started at 1 so that the zeros below must have been written by the call.
  float first = 1, second = 1;
  PrintableArea(first, second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

TEST_F(PrinterPageTest, PdfPrinterOffersIsoSheetsAndAnySize) {
  // Without a source set, the built-in one answers, and it knows the "PDF" printer.
  PrinterPageSetSource(nullptr);
  adprint::QueueCapabilities c;
  ASSERT_TRUE(PrinterPageSource().Caps("PDF", c));
  // Stops the test here if the list is too short for the reads of papers[1].
  ASSERT_GE(c.papers.size(), 3u);
  EXPECT_EQ(c.papers[1].name, "A3");
  EXPECT_EQ(c.papers[1].length, 4200);
  EXPECT_TRUE(c.customSize);
  PrintSetup().PrnName = "PDF";
  PrintSetup().SzIndex = 1;
  ComputeEffectiveSize();
  EXPECT_EQ(StdSizeIndex(), 8);
}

}  // namespace
