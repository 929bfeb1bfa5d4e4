// The print information form names the paper the print goes on, with its
// size: for a drawing whose print setup was never opened as for a paper
// chosen in the setup form, turned, or a sheet of the output to a file.
#include <gtest/gtest.h>

#include "app/ui/print/printinfo.h"
#include "app/ui/print/printsetup.h"
#include "app/ui/tests/qt_app.h"
#include "drivers/include/prnout.h"
#include "output/tests/output_fixture.h"
#include "app/ui/print/tests/box_recorder.h"

namespace {

class PrintInfoTest : public OutputTest {
 protected:
  void SetUp() override {
    TestQtApp();
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    boxes_ = std::make_unique<TBoxRecorder>();
    PrintSetup() = PrintSetupType{};
    PrintForm() = PrintFormState{};
    WriteAll(Pens("STANDARD.PEN"), "RW0.25;100\r\n");
    ASSERT_EQ(Open("Tisk"), kDwgOk);
    ASSERT_EQ(SetPrintDevice("PDF"), 1);
  }
  void TearDown() override {
    boxes_.reset();
    OutputTest::TearDown();
  }
  std::unique_ptr<TBoxRecorder> boxes_;
};

TEST_F(PrintInfoTest, ThePaperIsNamedWithItsSize) {
  // A new drawing printed at once: the settings the plot command takes,
  // the printer's free size set to the drawing's sheet (A4 across).
  LoadPrintSettings(true);
  EXPECT_EQ(PrintInfoValues().paper, "A4 297 × 210 mm");

  // Chosen in the setup form: the paper and its turn on the device.
  struct Case {
    const char* paper;
    bool turned;
    const char* shown;
  } const cases[] = {{"A3", false, "A3 297 × 420 mm"}, {"A3", true, "A3 420 × 297 mm"}, {"A5", false, "A5 148 × 210 mm"}};
  for (const Case& c : cases) {
    TFPrintSetup* f = PrintSetupForm();
    f->KeepState();
    ASSERT_TRUE(DefaultPrinterToSettings());
    f->FormShow();
    const int i = f->ComboSizes->findText(c.paper);
    ASSERT_GE(i, 0) << c.paper;
    f->ComboSizes->setCurrentIndex(i);
    (c.turned ? f->RadioDeviceRotated : f->RadioDeviceNormal)->click();
    ASSERT_TRUE(f->BtnOKClick());
    EXPECT_EQ(PrintInfoValues().paper, c.shown) << c.paper << " " << c.turned;
    // The form the user sees holds the same text.
    TFDruckInfo info;
    EXPECT_EQ(info.LPaperSize->text().toStdString(), c.shown);
  }

  // Output to a file: the sheet of the to-file list and its size.
  PrintSetup().Scale = 3;
  PrintSetup().FSzIndex = 6;  // the drawing's paper 7: A4 as 297 x 210 mm
  const std::string file = PrintInfoValues().paper;
  EXPECT_NE(file.find("297 × 210 mm"), std::string::npos) << file;
}

}  // namespace
