// The pen table editor's field rules and its OK and Storno on a drawing
// with a pen file in the pen and palette folder.
#include <gtest/gtest.h>


#include "design/dialogs/fields/fieldnumber.h"
#include "app/ui/print/pentable.h"
#include "design/dialogs/fields/tests/czechnumbers.h"
#include "app/ui/tests/qt_app.h"
#include "output/printsettings.h"
#include "output/tests/output_fixture.h"
#include "app/ui/print/tests/box_recorder.h"

namespace {

// Sets the editor's fields, calls its handlers directly and reads the outcome from the pen files
// on disk and from the state the form shares with the program: PenTable(), PlotValues() and
// FileExName(). The pen file must exist and be the open drawing's attribute before FormShow fills
// the fields, so SetUp keeps that order. Later tests use the same fixture for the form that asks
// about an existing file and for turning a palette into a pen file. Message boxes go to a
// recorder, so a refusal can be checked without a user. Form rows and list rows count from 0, pens
// and colours from 1.
class PenTableFormTest : public OutputTest {
 protected:
  void SetUp() override {
    TestQtApp();
    OutputTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it is asked for here before
    // the drawing folder is used.
    if (HasFatalFailure()) return;
    boxes_ = std::make_unique<TBoxRecorder>();
    std::string pens;
    // Pen 3 is the only one with its own width and a colour, so a test can tell its line from the
    // others.
    for (int n = 1; n <= kPens; ++n) pens += n == 3 ? "RW0.50;-100:clRed\r\n" : "RW0.25;100\r\n";
    // Colours 1 to 15 go to the pen of the same number, the rest to pen 1. With kPens at 255 the
    // file has 510 lines, pens first.
    for (int c = 1; c <= kPens; ++c) pens += ColourLineText(c, c <= 15 ? c : 1) + "\r\n";
    WriteAll(Pens("KANCL.PEN"), pens);
    ASSERT_EQ(Open("Pera"), kDwgOk);
    ASSERT_TRUE(SetPenTableAttr(Pens("KANCL.PEN")));
    // Colours on: the all-black tests start from 1 and look for 0, or for 1 given back.
    PlotValues().colourMode = 1;
    form_ = std::make_unique<TFPenTable>();
    form_->FormShow();
  }
  void TearDown() override {
    // The form goes before the recorder, so a box shown while it closes would still be recorded.
    form_.reset();
    boxes_.reset();
    OutputTest::TearDown();
  }
  std::unique_ptr<TBoxRecorder> boxes_;
  static std::vector<std::string>& Boxes() { return TBoxRecorder::Boxes(); }
  std::unique_ptr<TFPenTable> form_;
};

// A comma or a point types the decimal separator the fields show: a point
// under C, a comma under a Czech locale.
TEST_F(PenTableFormTest, WidthFieldsTakeDigitsAndOneDecimalSeparator) {
  struct Case {
    const char* text;
    // A separator is refused once the text holds a comma or a point, whichever of the two the
    // locale shows: "0,2" takes no point under C either.
    char typed;
    char result;  // 0: refused; 'd': the locale's decimal separator
  } cases[] = {{"0", ',', 'd'}, {"0", '.', 'd'},   {"0.2", '.', 0}, {"0.2", ',', 0}, {"0,2", '.', 0},
               {"0,2", ',', 0}, {"0.2", '5', '5'}, {"", 'a', 0},    {"1", '-', 0}};
  for (const bool czech : {false, true}) {
    LocaleNumbers numbers(czech, false);
    const char point = czech ? ',' : '.';
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " + " + c.typed + (czech ? " cs" : " C"));
      const QChar got = TFPenTable::WidthKey(c.text, QChar(c.typed));
      // A null character means the key is refused; it is compared as 0.
      EXPECT_EQ(got.isNull() ? 0 : got.toLatin1(), c.result == 'd' ? point : c.result);
    }
  }
}

// On a Czech station the widths show "0,25" and a width typed or pasted as
// "0,35" (or "0.35") is written into the pen file with a point, as under C;
// its check reads it as 0.35. (The field took its text as the pen file's:
// "0,35" went into the file, and was read back as 0.)
TEST_F(PenTableFormTest, UnderACzechLocaleWidthsShowACommaAndAreWrittenWithAPoint) {
  CzechNumbers cs(false);  // the window program's C library numbers are C
  // SetUp filled the fields under the earlier locale, so they are filled again to show commas.
  form_->FormShow();
  EXPECT_EQ(form_->EditWidth[0]->text(), "0,25");
  EXPECT_EQ(form_->EditWidth[2]->text(), "0,50");
  form_->EditWidth[1]->setText("0,35");
  EXPECT_TRUE(form_->WidthCheck(1));
  form_->EditWidth[3]->setText("0.7");
  EXPECT_TRUE(form_->WidthCheck(3));
  form_->EditWidth[4]->setText("0,005");
  EXPECT_FALSE(form_->WidthCheck(4));
  // The refused 0,005 is replaced by a width within the limits before OK is pressed.
  form_->EditWidth[4]->setText("1");
  ASSERT_TRUE(form_->BtnOkClick());
  const auto lines = Lines(ReadAll(Pens("KANCL.PEN")));
  ASSERT_EQ(lines.size(), 510u);
  EXPECT_EQ(lines[0], "RW0.25;100");
  EXPECT_EQ(lines[1], "RW0.35;100");
  EXPECT_EQ(lines[2], "RW0.50;-100:clRed");
  // The width goes out with the digits typed, 0.7 and not 0.70; only the separator is changed.
  EXPECT_EQ(lines[3], "RW0.7;100");
}

TEST_F(PenTableFormTest, WidthCheckAndItsMessageAgreeOnTheLimits) {
  struct Case {
    const char* text;
    // Both limits belong to the range: 0.01 and 99.0 pass, 0.005 and 99.5 do not, and an empty
    // field counts as refused.
    bool taken;
  } cases[] = {{"0.005", false}, {"0.01", true}, {"0.25", true}, {"99.0", true}, {"99.5", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The list of boxes is static and keeps those of the case before, so it is emptied for the
    // count below.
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
  EXPECT_EQ(form_->EditWidth[2]->text(), ShownDecimals("0.50"));
  EXPECT_TRUE(form_->CheckColour[2]->isChecked());
  form_->ScrollBar1->setValue(20);
  // The bar's value is the last pen shown: with 15 rows, 20 gives the offset 20 - 15 = 5, so row 0
  // is pen 6.
  EXPECT_EQ(form_->ScrollOffset(), 5);
  EXPECT_EQ(form_->RowLabel[0]->text().trimmed(), "6:");
  EXPECT_EQ(form_->RowLabel[14]->text().trimmed(), "20:");
  form_->EditWidth[0]->setText("0.70");
  // The table follows the field at once, without OK: row 0 plus offset 5 is entry 6, and pen 1
  // stays as it was.
  EXPECT_EQ(PenTable().Width[6], "0.70");
  EXPECT_EQ(PenTable().Width[1], "0.25");
}

TEST_F(PenTableFormTest, PenNumbersOfColourLinesAndTheirKeys) {
  form_->ShowSelectedColour(4);
  form_->EditPen->setText("300");
  form_->EditPenChange();
  EXPECT_EQ(form_->EditPen->text(), "255");
  // List row 4 is entry 5 of the table. The pen number takes three characters from position 17,
  // padded with blanks on the left, and is held within 1 to 255.
  EXPECT_EQ(PenTable().ColourList[5].substr(17, 3), "255");
  form_->EditPen->setText("0");
  form_->EditPenChange();
  EXPECT_EQ(form_->EditPen->text(), "  1");
  EXPECT_EQ(PenTable().ColourList[5].substr(17, 3), "  1");
  struct Case {
    int from;  // 1-based line
    int key;
    // A page is 16 lines and the list wraps round: 250 + 16 - 255 = 11, and 3 - 16 + 255 = 242.
    int to;
  } cases[] = {{250, Qt::Key_PageDown, 11}, {3, Qt::Key_PageUp, 242}, {1, Qt::Key_Up, 255},
               {255, Qt::Key_Down, 1},      {100, Qt::Key_End, 255}, {100, Qt::Key_Home, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    form_->ShowSelectedColour(c.from - 1);
    EXPECT_TRUE(form_->EditPenKeyDown(c.key));
    EXPECT_EQ(form_->ListBoxPens->currentRow() + 1, c.to);
  }
  // False tells the caller that the key was not used for moving through the list.
  EXPECT_FALSE(form_->EditPenKeyDown(Qt::Key_A));
}

TEST_F(PenTableFormTest, OkWritesThePenFileTempPenAndTheColourToPenTable) {
  form_->EditWidth[1]->setText("0.35");
  form_->ShowSelectedColour(6);  // colour 7
  form_->EditPen->setText("3");
  form_->EditPenChange();
  ASSERT_TRUE(form_->BtnOkClick());
  const auto lines = Lines(ReadAll(Pens("KANCL.PEN")));
  ASSERT_EQ(lines.size(), 510u);
  EXPECT_EQ(lines[1], "RW0.35;100");
  EXPECT_EQ(ColourToPen()[7], 3);
  const auto temp = Lines(ReadAll(TempPenPath()));
  ASSERT_GE(temp.size(), 3u);
  // The third line is pen 3: its number, its width and the red of clRed as three-digit parts.
  // These fill 21 characters; the rest of the line is not compared.
  EXPECT_EQ(temp[2].substr(0, 21), "003  0.50 255 000 000");
}

TEST_F(PenTableFormTest, AllBlackWritesNoColoursIntoTempPen) {
  form_->CheckAllBlack->click();
  EXPECT_EQ(PlotValues().colourMode, 0);
  ASSERT_TRUE(form_->BtnOkClick());
  const auto temp = Lines(ReadAll(TempPenPath()));
  ASSERT_GE(temp.size(), 3u);
  // The pen file still gives pen 3 as clRed; colour mode 0 alone turns its parts to zeros.
  EXPECT_EQ(temp[2].substr(0, 21), "003  0.50 000 000 000");
}

TEST_F(PenTableFormTest, StornoGivesBackTheFileShownAtOpening) {
  const std::string before = ReadAll(Pens("KANCL.PEN"));
  form_->EditWidth[0]->setText("1.00");
  form_->CheckAllBlack->click();
  form_->BtnCancelClick();
  // The width typed had already reached the table, so Storno must put back the table and the
  // colour mode as well as the fields.
  EXPECT_EQ(PenTable().Width[1], "0.25");
  EXPECT_EQ(form_->EditWidth[0]->text(), ShownDecimals("0.25"));
  EXPECT_EQ(PlotValues().colourMode, 1);
  EXPECT_TRUE(ReadAll(Pens("KANCL.PEN")) == before);
}

}  // namespace

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/ui/print/fileexist.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

TEST_F(PenTableFormTest, TheFileExistsFormTakesOnlyANewNameOfNoFile) {
  const std::string old = Pens("KANCL.PEN");
  FileExName() = old;
  TFrmFileEx f;
  EXPECT_FALSE(f.BtnAccept->isEnabled());
  EXPECT_EQ(f.Label1->text().toStdString(), "Soubor " + plat::AnsiToUtf8(old));
  // The same name typed again, or a file that exists: OK stays disabled.
  WriteAll(Pens("JINY.PEN"), "x");
  for (const std::string& typed : {old, Pens("JINY.PEN")}) {
    f.Edit1->setText(QString::fromStdString(plat::AnsiToUtf8(typed)));
    // Leaving the field is what checks the name; a refused one must not reach FileExName().
    f.Edit1Exit();
    EXPECT_FALSE(f.BtnAccept->isEnabled()) << typed;
    EXPECT_EQ(FileExName(), old);
  }
  // A new name (Czech) is taken.
  const std::string fresh = Pens(plat::Utf8ToAnsi("Příliš žluťoučký kůň.pen"));
  f.Edit1->setText(QString::fromStdString(plat::AnsiToUtf8(fresh)));
  f.Edit1Exit();
  EXPECT_TRUE(f.BtnAccept->isEnabled());
  EXPECT_EQ(FileExName(), fresh);
  EXPECT_EQ(f.Label1->text().toStdString(), "Jméno souboru " + plat::AnsiToUtf8(fresh) + " převzít?");
  EXPECT_TRUE(f.Label2->text().isEmpty());
}

TEST_F(PenTableFormTest, HledatCancelledEmptiesTheNameAndAnExistingChoiceIsRefused) {
  FileExName() = Pens("KANCL.PEN");
  std::vector<std::string> answers = {plat::AnsiToUtf8(Pens("KANCL.PEN")), plat::AnsiToUtf8(Pens("NOVY.PEN"))};
  TFrmFileEx::SetNameDialog([&](const std::string&, const std::string&, const std::string&) {
    // An empty answer stands for a cancelled dialog; it comes once both names have been used up.
    if (answers.empty()) return std::string();
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  {
    TFrmFileEx f;
    f.BtnNewNameClick();  // the existing file first: a warning, the dialog again, then a new name
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find(plat::Utf8ToAnsi("již existuje")), std::string::npos);
    EXPECT_EQ(FileExName(), Pens("NOVY.PEN"));
    EXPECT_TRUE(f.BtnAccept->isEnabled());
    f.BtnNewNameClick();  // cancelled
    EXPECT_TRUE(FileExName().empty());
  }
  TFrmFileEx::SetNameDialog(nullptr);
}

TEST_F(PenTableFormTest, APaletteConvertedOverAnExistingPenFileAsksFirst) {
  std::string rgb = "0 0 0 \r\n255 255 255 \r\n";
  // Makes 256 lines with the first two; only the third colour is red, which the pen file must
  // later show as clRed.
  for (int c = 2; c < 256; ++c) rgb += c == 2 ? "255 0 0 \r\n" : "0 0 0 \r\n";
  WriteAll(Pens("KANCL.RGB"), rgb);
  struct Case {
    int answer;     // the file-exists form's result
    bool written;   // a pen file was written
    bool newName;   // ... under the new name
  } const cases[] = {{2, false, false}, {6, true, false}, {1, true, true}};
  for (const Case& c : cases) {
    Boxes().clear();
    // Answer 6 writes over this file, so each round starts from the same contents; NOVE.PEN is
    // removed so that its name is free.
    WriteAll(Pens("KANCL.PEN"), "RW0.25;100\r\n");
    std::remove(Pens("NOVE.PEN").c_str());
    // The form answers as the user would.
    QTimer::singleShot(0, [&] {
      // The timer is set before the conversion starts and fires inside the form's own event loop,
      // when the form is among the top-level widgets.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TFrmFileEx*>(w)) {
          if (c.answer == 1) {
            f->Edit1->setText(QString::fromStdString(plat::AnsiToUtf8(Pens("NOVE.PEN"))));
            f->Edit1Exit();
          }
          // The result carries only the choice; for answer 1 the new name travels through
          // FileExName(), set by Edit1Exit.
          f->done(c.answer);
        }
    });
    const std::string written = form_->DoTheRGBConvertion(Pens("KANCL.RGB"));
    EXPECT_EQ(!written.empty(), c.written) << c.answer;
    // The pen file beside the palette, which names the one there in any case.
    EXPECT_EQ(written, !c.written ? "" : c.newName ? Pens("NOVE.PEN") : Pens("KANCL.pen")) << c.answer;
    if (c.written) {
      // The returned name ends in .pen while the file on disk is KANCL.PEN, so OsPath finds the
      // real spelling before reading.
      EXPECT_NE(ReadAll(plat::OsPath(written)).find("RW0.25;-100:clRed"), std::string::npos);
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_NE(Boxes()[0].find("konvertov"), std::string::npos);
    } else {
      EXPECT_EQ(ReadAll(Pens("KANCL.PEN")), "RW0.25;100\r\n");  // kept
    }
  }
}

}  // namespace
