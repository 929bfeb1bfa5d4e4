// The print setup form on an open drawing with the PDF printer: its
// controls reach the drawing's print settings on OK, Storno leaves the
// drawing as it was, and the free paper needs a size.
#include <gtest/gtest.h>

#include "design/dialogs/fields/fieldnumber.h"
#include "app/ui/print/printsetup.h"
#include "design/dialogs/fields/tests/czechnumbers.h"
#include "app/ui/tests/qt_app.h"
#include "drivers/include/prnout.h"
#include "kernel/database/attributes.h"
#include "output/tests/output_fixture.h"
#include "app/ui/print/tests/box_recorder.h"

namespace {

class PrintSetupFormTest : public OutputTest {
 protected:
  void SetUp() override {
    TestQtApp();
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    boxes_ = std::make_unique<TBoxRecorder>();
    PrintSetup() = PrintSetupType{};
    PrintForm() = PrintFormState{};
    WriteAll(Pens("STANDARD.PEN"), "RW0.25;100\r\n");
    WriteAll(Pens("TENKE.PEN"), "RW0.13;100\r\n");
    ASSERT_EQ(Open("Tisk"), kDwgOk);
    ASSERT_EQ(SetPrintDevice("PDF"), 1);
  }
  void TearDown() override {
    boxes_.reset();
    OutputTest::TearDown();
  }
  std::map<int, std::string> Texts() const override {
    auto m = OutputTest::Texts();
    m[6791] = "free paper needs a size";
    m[6792] = "Size: ";
    m[93] = " mm";
    m[1568] = " x ";
    return m;
  }
  void Reopen() {
    ASSERT_EQ(DwgSave(), kDwgOk);
    CloseDrawingOnExit();
    ASSERT_EQ(Open("Tisk"), kDwgOk);
  }
  TFPrintSetup* Shown() {
    TFPrintSetup* f = PrintSetupForm();
    f->KeepState();
    EXPECT_TRUE(DefaultPrinterToSettings());
    f->FormShow();
    return f;
  }
  // The form shown with the free paper chosen, its width and length typed
  // and left.
  TFPrintSetup* ShownWithFreePaper(const char* width, const char* length) {
    TFPrintSetup* f = Shown();
    Choose(f->ComboSizes, QString::fromUtf8("Volná definice"));
    f->EditWidth->setText(width);
    f->EditLength->setText(length);
    f->EditSizeExit(true);
    f->EditSizeExit(false);
    return f;
  }
  static void Choose(QComboBox* c, const QString& text) {
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
  }
  std::unique_ptr<TBoxRecorder> boxes_;
  static std::vector<std::string>& Boxes() { return TBoxRecorder::Boxes(); }
};

TEST_F(PrintSetupFormTest, OkStoresPrinterPaperOrientationFactorAndPenTable) {
  TFPrintSetup* f = Shown();
  Choose(f->ComboPrinters, "PDF");
  Choose(f->ComboSizes, "A3");
  f->RadioDeviceRotated->click();
  EXPECT_TRUE(f->LabelEffectiveSize->text().startsWith(ShownDecimals("Size: 297.00 mm x 420.00 mm")))
      << f->LabelEffectiveSize->text().toStdString();
  f->SpinEditNumCopies->setText("2");
  Choose(f->ComboPenTable, "TENKE.PEN");
  f->RadioLayoutRotated->click();
  f->ERotationAngle->setText("30");
  f->ERotationAngleChange();
  ASSERT_TRUE(f->BtnOKClick());
  EXPECT_EQ(StdSizeIndex(), 8);
  Reopen();
  PrintSetup() = PrintSetupType{};
  LoadPrintSettings(false);
  const PrintSetupType& s = PrintSetup();
  EXPECT_EQ(s.Loaded, 1);
  EXPECT_EQ(s.PrnName, "PDF");
  EXPECT_EQ(s.SzIndex, 1);
  EXPECT_EQ(s.DvRot, 1);
  EXPECT_EQ(s.LayoutRot, 1);
  EXPECT_EQ(s.Scale, 0);
  EXPECT_NE(GetPenTableName().find("TENKE.PEN"), std::string::npos);
  // Copies of the packed block's fields: they need not lie on their own boundaries.
  EXPECT_EQ(int(PlotValues().copies), 2);
  EXPECT_NEAR(double(PlotValues().angle), -3.14159265 / 6, 1e-5);
}

TEST_F(PrintSetupFormTest, TestPlotFitsAndFactorScales) {
  TFPrintSetup* f = Shown();
  Choose(f->ComboSizes, "A4");
  f->RBTestPlot->click();
  Choose(f->ComboSizesTo, "A3");
  f->RadioFitTo->click();
  EXPECT_EQ(f->SpinEditFactor->text(), "141");
  f->SpinEditFactor->setText("50");
  f->FactorClick();
  EXPECT_FLOAT_EQ(PrintFactor(), 0.5f);
  ASSERT_TRUE(f->BtnOKClick());
  EXPECT_EQ(PrintSetup().Scale, 2);
  EXPECT_EQ(PrintSetup().Factor, 50);
}

TEST_F(PrintSetupFormTest, ToFileSizesGiveTheDrawingsPaperIndex) {
  TFPrintSetup* f = Shown();
  f->RBToFile->click();
  f->ComboToFile->setCurrentIndex(10);
  EXPECT_EQ(PlotValues().paperIndex, 11);
  EXPECT_FALSE(f->EditWidth->isEnabled());
  f->ComboToFile->setCurrentIndex(23);
  EXPECT_EQ(PlotValues().paperIndex, 0);
  EXPECT_TRUE(f->EditWidth->isEnabled());
  f->BtnCancelClick();
}

// "Do souboru" starts on the paper the presentation print is set up for:
// A3 chosen in the form itself, and A3 set up and saved before, the drawing
// reopened (its stored to-file size A4). Each gives the A3 sheet.
TEST_F(PrintSetupFormTest, ToFileStartsOnThePaperThePrintIsSetUpFor) {
  TFPrintSetup* f = Shown();
  Choose(f->ComboSizes, "A3");
  f->RadioDeviceRotated->click();
  f->RBToFile->click();
  EXPECT_EQ(f->ComboToFile->currentIndex(), 7) << f->ComboToFile->currentText().toStdString();
  EXPECT_EQ(PlotValues().paperIndex, 8);
  f->RBPresentationplot->click();
  PrintSetup().FSzIndex = 6;
  ASSERT_TRUE(f->BtnOKClick());
  Reopen();
  f = Shown();
  f->RBToFile->click();
  EXPECT_EQ(f->ComboToFile->currentIndex(), 7) << f->ComboToFile->currentText().toStdString();
  ASSERT_TRUE(f->BtnOKClick());
  EXPECT_EQ(PlotValues().paperIndex, 8);
}

TEST_F(PrintSetupFormTest, StornoLeavesTheDrawingByteIdentical) {
  ASSERT_EQ(DwgSave(), kDwgOk);
  std::string file;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
    if (e.path().filename().string().rfind("Tisk.", 0) == 0 && e.path().extension() != ".WRK") file = e.path().string();
  ASSERT_FALSE(file.empty());
  const std::string before = ReadAll(file);
  ASSERT_FALSE(before.empty());
  const TPlotValues values = PlotValues();
  TFPrintSetup* f = Shown();
  Choose(f->ComboSizes, "A3");
  f->RadioDeviceRotated->click();
  f->RadioLayoutRotated->click();
  f->ERotationAngle->setText("45");
  f->ERotationAngleChange();
  f->RBToFile->click();
  f->ComboToFile->setCurrentIndex(4);
  f->BtnCancelClick();
  EXPECT_EQ(std::memcmp(&values, &PlotValues(), sizeof values), 0);
  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_TRUE(ReadAll(file) == before) << "the drawing file changed";
}

// The greyed width and length keep showing the free size whatever paper
// of the list is chosen and however it lies; the effective size names the
// paper that prints. The form opened again shows the free size greyed, in
// the unit the drawing keeps.
TEST_F(PrintSetupFormTest, GreyedSizesShowTheFreeSizeAndTheLabelThePaper) {
  TFPrintSetup* f = ShownWithFreePaper("100", "200");
  const struct {
    const char* paper;
    bool rotated;
    const char* label;
  } cases[] = {
      {"A4", false, "Size: 210.00 mm x 297.00 mm"},
      {"A3", false, "Size: 297.00 mm x 420.00 mm"},
      {"A3", true, "Size: 297.00 mm x 420.00 mm"},
      {"A4", true, "Size: 210.00 mm x 297.00 mm"},
  };
  for (const auto& c : cases) {
    Choose(f->ComboSizes, c.paper);
    (c.rotated ? f->RadioDeviceRotated : f->RadioDeviceNormal)->click();
    const std::string what = std::string(c.paper) + (c.rotated ? " otočená" : "");
    EXPECT_FALSE(f->EditWidth->isEnabled()) << what;
    double width = 0, length = 0;
    EXPECT_TRUE(ReadShownNumber(f->EditWidth->text(), width) && ReadShownNumber(f->EditLength->text(), length));
    EXPECT_DOUBLE_EQ(width, 100) << what;
    EXPECT_DOUBLE_EQ(length, 200) << what;
    EXPECT_TRUE(f->LabelEffectiveSize->text().startsWith(ShownDecimals(c.label))) << what << ": "
                                                                   << f->LabelEffectiveSize->text().toStdString();
  }
  ASSERT_TRUE(f->BtnOKClick());
  EXPECT_EQ(PrintSetup().UserPaper, 0);
  EXPECT_FLOAT_EQ(PrintSetup().PaperW, 100);
  EXPECT_FLOAT_EQ(PrintSetup().PaperL, 200);
  f = Shown();
  EXPECT_EQ(f->ComboSizes->currentText().toStdString(), "A4");
  EXPECT_FALSE(f->EditWidth->isEnabled());
  EXPECT_EQ(f->EditWidth->text(), ShownDecimals("100.00"));
  EXPECT_EQ(f->EditLength->text(), ShownDecimals("200.00"));
  // In inches: the fields show the same free size in the drawing's unit,
  // and OK keeps it.
  f->RadioEnglish->click();
  EXPECT_EQ(f->EditWidth->text(), ShownDecimals("3.94"));
  EXPECT_EQ(f->EditLength->text(), ShownDecimals("7.87"));
  ASSERT_TRUE(f->BtnOKClick());
  EXPECT_NEAR(PrintSetup().PaperW, 100, 0.2);
  EXPECT_NEAR(PrintSetup().PaperL, 200, 0.2);
  f = Shown();
  EXPECT_TRUE(f->RadioEnglish->isChecked());
  EXPECT_EQ(f->EditWidth->text(), ShownDecimals("3.94"));
  f->BtnCancelClick();
}

TEST_F(PrintSetupFormTest, FreePaperWithoutALengthKeepsTheFormOpen) {
  TFPrintSetup* f = Shown();
  Choose(f->ComboSizes, QString::fromUtf8("Volná definice"));
  f->RadioEnglish->click();
  f->EditWidth->setText("0.5");
  f->EditLength->setText("");
  EXPECT_FALSE(f->BtnOKClick());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("free paper needs a size"), std::string::npos) << Boxes()[0];
  // With inches chosen the fields are read as inches and kept in millimetres.
  f->EditLength->setText("10");
  EXPECT_TRUE(f->BtnOKClick());
  EXPECT_FLOAT_EQ(PrintSetup().PaperW, 12.7f);
  EXPECT_FLOAT_EQ(PrintSetup().PaperL, 254);
  EXPECT_EQ(PrintSetup().UserPaper, 1);
}

// On a Czech station the free paper's fields show "12,70" and take back a
// comma ("254,5") as a point ("100.5"); the effective size shows a comma.
// (The fields showed a point and read a comma as no number: "254,5" became
// a paper of no length.)
TEST_F(PrintSetupFormTest, UnderACzechLocaleThePaperSizesShowAndTakeAComma) {
  CzechNumbers cs(false);  // the window program's C library numbers are C
  TFPrintSetup* f = ShownWithFreePaper("100.5", "254,5");
  ASSERT_TRUE(f->BtnOKClick()) << (Boxes().empty() ? "" : Boxes()[0]);
  EXPECT_FLOAT_EQ(PrintSetup().PaperW, 100.5f);
  EXPECT_FLOAT_EQ(PrintSetup().PaperL, 254.5f);
  f = Shown();
  EXPECT_EQ(f->EditWidth->text(), "100,50");
  EXPECT_EQ(f->EditLength->text(), "254,50");
  Choose(f->ComboSizes, "A3");
  EXPECT_TRUE(f->LabelEffectiveSize->text().startsWith("Size: 297,00 mm x 420,00 mm"))
      << f->LabelEffectiveSize->text().toStdString();
  f->BtnCancelClick();
}

}  // namespace

#include "app/ui/print/fileexist.h"
#include "app/ui/print/pentable.h"
#include "app/ui/print/printinfo.h"
#include "kernel/base/messages.h"
#include "platform/sys/paths.h"
#include "testing/czechtexts.h"

namespace {

// The printing forms the file menu opens, with the program's own messages,
// show Czech texts only.
TEST_F(PrintSetupFormTest, ThePrintingFormsShowCzechTextsOnly) {
  MsgFileFree();
  ASSERT_TRUE(MsgFileLoad(Str255(plat::ProgramFolder() + kMsgFileName)));
  const struct {
    const char* name;
    std::function<QWidget*()> make;
  } forms[] = {
      {"TFPrintSetup", [] { return new TFPrintSetup; }},
      {"TFPenTable", [] { return new TFPenTable; }},
      {"TFDruckInfo", [] { return new TFDruckInfo; }},
      {"TFrmFileEx", [] { return new TFrmFileEx; }},
  };
  for (const auto& f : forms) {
    std::unique_ptr<QWidget> w(f.make());
    w->show();
    QApplication::processEvents();
    EXPECT_GE(czech_texts::ShownTexts(w.get()).size(), 2) << f.name;
    const QStringList foreign = czech_texts::ForeignTexts(w.get());
    EXPECT_TRUE(foreign.isEmpty()) << f.name << ": " << foreign.join(" | ").toStdString();
    w->hide();
  }
}

}  // namespace
