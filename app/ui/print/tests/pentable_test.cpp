// The pen table editor's field rules and its OK and Storno on a drawing
// with a pen file in the pen and palette folder.
#include <gtest/gtest.h>

#include "app/ui/print/pentable.h"
#include "app/ui/tests/qt_app.h"
#include "output/printsettings.h"
#include "output/tests/output_fixture.h"
#include "app/ui/print/tests/box_recorder.h"

namespace {

class PenTableFormTest : public OutputTest {
 protected:
  void SetUp() override {
    TestQtApp();
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    boxes_ = std::make_unique<TBoxRecorder>();
    std::string pens;
    for (int n = 1; n <= kPens; ++n) pens += n == 3 ? "RW0.50;-100:clRed\r\n" : "RW0.25;100\r\n";
    for (int c = 1; c <= kPens; ++c) pens += ColourLineText(c, c <= 15 ? c : 1) + "\r\n";
    WriteAll(Pens("KANCL.PEN"), pens);
    ASSERT_EQ(Open("Pera"), kDwgOk);
    ASSERT_TRUE(SetPenTableAttr(Pens("KANCL.PEN")));
    PlotValues().colourMode = 1;
    form_ = std::make_unique<TFPenTable>();
    form_->FormShow();
  }
  void TearDown() override {
    form_.reset();
    boxes_.reset();
    OutputTest::TearDown();
  }
  std::unique_ptr<TBoxRecorder> boxes_;
  static std::vector<std::string>& Boxes() { return TBoxRecorder::Boxes(); }
  std::unique_ptr<TFPenTable> form_;
};

TEST_F(PenTableFormTest, WidthFieldsTakeDigitsAndOnePoint) {
  struct Case {
    const char* text;
    char typed;
    char result;  // 0: refused
  } cases[] = {{"0", ',', '.'}, {"0.2", '.', 0}, {"0.2", ',', 0}, {"0.2", '5', '5'}, {"", 'a', 0}, {"1", '-', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.typed);
    const QChar got = TFPenTable::WidthKey(c.text, QChar(c.typed));
    EXPECT_EQ(got.isNull() ? 0 : got.toLatin1(), c.result);
  }
}

TEST_F(PenTableFormTest, WidthCheckAndItsMessageAgreeOnTheLimits) {
  struct Case {
    const char* text;
    bool taken;
  } cases[] = {{"0.005", false}, {"0.01", true}, {"0.25", true}, {"99.0", true}, {"99.5", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Boxes().clear();
    form_->EditWidth[0]->setText(c.text);
    EXPECT_EQ(form_->WidthCheck(0), c.taken);
    EXPECT_EQ(Boxes().size(), c.taken ? 0u : 1u);
    if (!c.taken) {
      EXPECT_NE(Boxes()[0].find("0.01 a 99.0"), std::string::npos) << Boxes()[0];
    }
  }
}

TEST_F(PenTableFormTest, ScrollingShowsLaterPensAndWidthsLandOnThem) {
  EXPECT_EQ(form_->EditWidth[2]->text(), "0.50");
  EXPECT_TRUE(form_->CheckColour[2]->isChecked());
  form_->ScrollBar1->setValue(20);
  EXPECT_EQ(form_->ScrollOffset(), 5);
  EXPECT_EQ(form_->RowLabel[0]->text().trimmed(), "6:");
  EXPECT_EQ(form_->RowLabel[14]->text().trimmed(), "20:");
  form_->EditWidth[0]->setText("0.70");
  EXPECT_EQ(PenTable().Width[6], "0.70");
  EXPECT_EQ(PenTable().Width[1], "0.25");
}

TEST_F(PenTableFormTest, PenNumbersOfColourLinesAndTheirKeys) {
  form_->SelectColourLine(4);
  form_->EditPen->setText("300");
  form_->EditPenChange();
  EXPECT_EQ(form_->EditPen->text(), "255");
  EXPECT_EQ(PenTable().ColourList[5].substr(17, 3), "255");
  form_->EditPen->setText("0");
  form_->EditPenChange();
  EXPECT_EQ(form_->EditPen->text(), "  1");
  EXPECT_EQ(PenTable().ColourList[5].substr(17, 3), "  1");
  struct Case {
    int from;  // 1-based line
    int key;
    int to;
  } cases[] = {{250, Qt::Key_PageDown, 11}, {3, Qt::Key_PageUp, 242}, {1, Qt::Key_Up, 255},
               {255, Qt::Key_Down, 1},      {100, Qt::Key_End, 255}, {100, Qt::Key_Home, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    form_->SelectColourLine(c.from - 1);
    EXPECT_TRUE(form_->EditPenKey(c.key));
    EXPECT_EQ(form_->ListBoxPens->currentRow() + 1, c.to);
  }
  EXPECT_FALSE(form_->EditPenKey(Qt::Key_A));
}

TEST_F(PenTableFormTest, OkWritesThePenFileTempPenAndTheColourToPenTable) {
  form_->EditWidth[1]->setText("0.35");
  form_->SelectColourLine(6);  // colour 7
  form_->EditPen->setText("3");
  form_->EditPenChange();
  ASSERT_TRUE(form_->BtnOkClick());
  const auto lines = Lines(ReadAll(Pens("KANCL.PEN")));
  ASSERT_EQ(lines.size(), 510u);
  EXPECT_EQ(lines[1], "RW0.35;100");
  EXPECT_EQ(ColourToPen()[7], 3);
  const auto temp = Lines(ReadAll(TempPenPath()));
  ASSERT_GE(temp.size(), 3u);
  EXPECT_EQ(temp[2].substr(0, 21), "003  0.50 255 000 000");
}

TEST_F(PenTableFormTest, AllBlackWritesNoColoursIntoTempPen) {
  form_->CheckAllBlack->click();
  EXPECT_EQ(PlotValues().colourMode, 0);
  ASSERT_TRUE(form_->BtnOkClick());
  const auto temp = Lines(ReadAll(TempPenPath()));
  ASSERT_GE(temp.size(), 3u);
  EXPECT_EQ(temp[2].substr(0, 21), "003  0.50 000 000 000");
}

TEST_F(PenTableFormTest, StornoGivesBackTheFileShownAtOpening) {
  const std::string before = ReadAll(Pens("KANCL.PEN"));
  form_->EditWidth[0]->setText("1.00");
  form_->CheckAllBlack->click();
  form_->BtnCancelClick();
  EXPECT_EQ(PenTable().Width[1], "0.25");
  EXPECT_EQ(form_->EditWidth[0]->text(), "0.25");
  EXPECT_EQ(PlotValues().colourMode, 1);
  EXPECT_TRUE(ReadAll(Pens("KANCL.PEN")) == before);
}

}  // namespace
