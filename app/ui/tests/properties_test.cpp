// The drawing properties dialog on an open drawing, driven through its
// controls: the number fields, the refusal of an emptied one, the project
// fields written back only when changed, the symbol purge and the report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "shell/dialoghooks.h"
#include "app/ui/costestimatehost.h"
#include "app/ui/dwgproperties.h"
#include "app/ui/propertiesdlg.h"
#include "app/ui/tests/czechlayer.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/symbols.h"
#include "platform/text/codepage.h"
#include "testing/msgfile.h"
#include "testing/typedfilename.h"

namespace {

void Type(QWidget* w, const QString& keys) {
  for (QChar c : keys) {
    const int key = c == '\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == '\b' ? QString() : QString(c));
    QApplication::sendEvent(w, &press);
  }
}

class PropertiesTest : public SessionFixture {
 protected:
  void SetUp() override {
    TestQtApp();
    SessionFixture::SetUp();
    CfgPathsInit(dir_.string());
  }
  void TearDown() override {
    ClosePropertiesForm();
    CfgPathsInit("");
    SessionFixture::TearDown();
  }
};

TEST_F(PropertiesTest, NumberFieldsTakeDigitsAndOkStoresWhatChanged) {
  ASSERT_TRUE(SetUserName(Str255("P1")));
  ASSERT_TRUE(SetHourRate(12));
  TFProperties* f = OpenPropertiesForm();
  EXPECT_EQ(f->EdPrjNr->text(), "P1");
  EXPECT_EQ(f->EdHourRate->text(), "12");
  EXPECT_EQ(f->EdHourRate->maxLength(), 2);
  EXPECT_EQ(f->EdPrjNr->maxLength(), 8);
  f->EdHourRate->selectAll();
  Type(f->EdHourRate, "a7x3");
  EXPECT_EQ(f->EdHourRate->text(), "73");
  // The project number changes meanwhile; the untouched field keeps it.
  ASSERT_TRUE(SetUserName(Str255("P2")));
  f->show();
  f->BtnOk->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(GetHourRate(), 73);
  TDwgProject p{};
  ASSERT_TRUE(DwgProjectGet(p));
  EXPECT_EQ(p.number.str(), "P2");
}

TEST_F(PropertiesTest, AnEmptiedNumberFieldIsRefusedBeforeAnythingIsStored) {
  ASSERT_TRUE(SetHourRate(12));
  ASSERT_TRUE(SetDepartment(4));
  TFProperties* f = OpenPropertiesForm();
  f->show();
  f->EdHourRate->selectAll();
  Type(f->EdHourRate, "9");
  f->EdDepartment->end(false);
  Type(f->EdDepartment, "\b");
  EXPECT_EQ(f->EdDepartment->text(), "");
  f->BtnOk->click();
  EXPECT_TRUE(f->isVisible());  // the dialog stays open on the empty field
  EXPECT_EQ(f->result(), 0);
  EXPECT_EQ(GetHourRate(), 12);
  EXPECT_EQ(GetDepartment(), 4);
  Type(f->EdDepartment, "5");
  f->BtnOk->click();
  EXPECT_EQ(GetHourRate(), 9);
  EXPECT_EQ(GetDepartment(), 5);
}

TEST_F(PropertiesTest, CancelWritesNothing) {
  ASSERT_TRUE(SetHourRate(12));
  TFProperties* f = OpenPropertiesForm();
  f->show();
  f->EdHourRate->selectAll();
  Type(f->EdHourRate, "3");
  f->BtnCancel->click();
  EXPECT_EQ(GetHourRate(), 12);
}

TEST_F(PropertiesTest, UnusedSymbolsArePurgedOnYes) {
  {
    TFProperties* f = OpenPropertiesForm();
    f->show();
    f->PC->setCurrentWidget(f->TSSym);
    EXPECT_FALSE(f->BtnClear->isVisible());  // no symbol definitions
    ClosePropertiesForm();
  }
  TSymRec a, b;
  ASSERT_TRUE(SymAppend(Str255("DVERE"), a));
  ASSERT_TRUE(SymAppend(Str255("OKNO"), b));
  TFProperties* f = OpenPropertiesForm();
  f->show();
  ASSERT_EQ(f->SGSymbols->rowCount(), 2);
  EXPECT_EQ(f->SGSymbols->item(1, 0)->text(), "  2.");
  EXPECT_EQ(f->SGSymbols->item(0, 1)->text().trimmed(), "DVERE");
  EXPECT_FALSE(f->BtnClear->isVisible());
  f->PC->setCurrentWidget(f->TSSym);
  EXPECT_TRUE(f->BtnClear->isVisible());
  f->ClearUnusedSymbols([](const std::string&) { return false; });
  EXPECT_EQ(Dwg()->symbolCount, 2);
  ScriptedSession s;  // records the info line
  f->ClearUnusedSymbols([](const std::string& q) {
    EXPECT_NE(q.find("symbol"), std::string::npos);
    return true;
  });
  EXPECT_EQ(Dwg()->symbolCount, 0);
  EXPECT_EQ(f->SGSymbols->rowCount(), 0);
  ASSERT_FALSE(s.InfoLog().empty());
  EXPECT_EQ(s.InfoLog().back(), "2" + ScriptedSession::Msg(431));
  EXPECT_FALSE(f->BtnClear->isVisible());
}

TEST_F(PropertiesTest, TheLayerPageCountsEntitiesAndTheReportFollowsThePage) {
  TFProperties* f = OpenPropertiesForm();
  f->show();
  EXPECT_TRUE(f->windowTitle().startsWith("Vlastnosti - ["));
  EXPECT_GE(f->SGLayer->rowCount(), 1);
  EXPECT_GT(f->SGDirs->columnCount(), 1);
  EXPECT_FALSE(f->DwgElements->isVisible());
  f->PC->setCurrentWidget(f->TSLayer);
  EXPECT_TRUE(f->DwgElements->isVisible());
  EXPECT_TRUE(f->DwgElements->text().endsWith("= " + QString::number(f->TotalEntities())));

  // The saved report: the drawing's name with ".rtf", every section.
  const std::string name = f->ReportFileName();
  EXPECT_EQ(name.substr(name.size() - 4), ".rtf");
  EXPECT_NE(name.find("ession.rtf"), std::string::npos) << name;
  const std::string path = (dir_ / "report.rtf").string();
  ASSERT_TRUE(f->SaveReport(path));
  std::ifstream in(path, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(all.find("Slo\\'9eky"), std::string::npos);  // the folder section, "Složky" in code page 1250
  // Only the page on show: the heading and the layer section.
  const std::string page = f->ReportRtfText(true);
  EXPECT_NE(page.find("F\\'f3lie"), std::string::npos) << page;  // "Fólie" in code page 1250
  EXPECT_EQ(page.find("Slo\\'9eky"), std::string::npos);
  EXPECT_EQ(page.find("Informace o projektu"), std::string::npos);
  // What the printer gets: the same section as text and table cells.
  const std::string html = f->ReportHtmlText(true);
  EXPECT_NE(html.find("<u><b>Fólie</b></u>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td>Jméno</td>"), std::string::npos);
  EXPECT_EQ(html.find("\\rtf"), std::string::npos);
}

// A layer named in Czech ("Popis ŘŽ", OEM 852 in the drawing, as Import
// DXF and drawings from outside name them) reads whole on the Fólie page,
// and the saved report holds it in code page 1250 ("Ř" 0xD8, "Ž" 0x8E).
TEST_F(PropertiesTest, ACzechLayerNameReadsWholeOnTheLayerPageAndInTheReport) {
  ASSERT_NO_FATAL_FAILURE(NameCurrentLayerInCzech("Popis ŘŽ"));
  TFProperties* f = OpenPropertiesForm();
  f->show();
  QStringList names;
  for (int r = 0; r < f->SGLayer->rowCount(); ++r)
    if (QTableWidgetItem* it = f->SGLayer->item(r, 0)) names << it->text();
  EXPECT_TRUE(names.contains(QString::fromUtf8("Popis ŘŽ"))) << names.join(", ").toStdString();
  const std::string path = (dir_ / "vrstvy.rtf").string();
  ASSERT_TRUE(f->SaveReport(path));
  std::ifstream in(path, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Popis \\'d8\\'8e"), std::string::npos) << all;
}

// The folder page shows the message file's labels (OEM) and the settings'
// paths (ANSI) with their letters, and the info line its Czech text: each
// text converted from the code page it is in. With AD_SHOT_DIR set the
// page is kept there as a picture to look at.
TEST_F(PropertiesTest, FolderNamesPathsAndTheInfoLineKeepTheirLetters) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  SetPath(0, plat::Utf8ToAnsi("/tmp\\" + czech + "\\"));  // a setting's "\" shows as "/"
  ScriptedSession s;
  TFProperties* f = OpenPropertiesForm();
  ASSERT_FALSE(s.InfoLog().empty());
  EXPECT_EQ(plat::OemToUtf8(s.InfoLog().back()), "Je otevírán dialog Vlastnosti...");
  f->resize(700, 520);
  f->show();
  f->PC->setCurrentWidget(f->TSDir);
  QStringList labels;
  for (int r = 0; r < f->SGDirs->rowCount(); ++r) labels << f->SGDirs->item(r, 0)->text();
  for (const char* label : {"Výkresy", "Šablony", "Písma", "Ovladače", "Dočasné soubory", "Uživatelské definice"})
    EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label << ": " << labels.join(", ").toStdString();
  ASSERT_GE(f->SGDirs->rowCount(), 1);
  EXPECT_EQ(f->SGDirs->item(0, 1)->text().toStdString(), "/tmp/" + czech + "/");
  if (const char* dir = std::getenv("AD_SHOT_DIR")) f->grab().save(QString(dir) + "/properties-folders.png");
}

// The folder rows hold a label in any letters of the message file.
TEST_F(PropertiesTest, AFolderLabelKeepsEveryCzechLetter) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  ASSERT_TRUE(LoadTestMessages(dir_ / "czech.msg", {{7400, plat::Utf8ToOem(czech)}}, 7420));
  const std::vector<TFolderRow> rows = FolderRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(plat::AnsiToUtf8(rows[0].label), czech);
  MsgFileFree();
  ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
}

int g_shown = 0;

TEST_F(PropertiesTest, TheRootCommandOpensTheFormAndShowsItsMenuAgain) {
  DialogHooks().showDrawingProperties = [] { ++g_shown; };
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyShiftF10).Run();  // page 2
  const std::string page2 = s.MenuName();
  s.Key(kKeyShiftF1 + 6).Run();  // Shift+F7: the drawing properties
  EXPECT_EQ(g_shown, 1);
  EXPECT_EQ(s.MenuName(), page2);
  DialogHooks() = TDialogHooks{};
}

TEST(PropertiesFacts, FreeSpaceIsCountedIn64Bits) {
  EXPECT_EQ(BytesToKb(5ull << 40), int64_t(5) << 30);  // 5 TB
  EXPECT_EQ(BytesToKb(1536), 2);                        // rounded
  EXPECT_GT(FreeSpaceKb("/tmp"), 0);
  EXPECT_EQ(FreeSpaceText(""), "? kB");
  // Thousands apart: "53 609 920 kB".
  EXPECT_TRUE(std::regex_match(FreeSpaceText("/tmp"), std::regex("[0-9]{1,3}( [0-9]{3})* kB"))) << FreeSpaceText("/tmp");
}

// The save dialogs of the drawing properties (Uložit, the RTF report) and
// of the cost estimate's report (Uložit CSV, Uložit text), answered as a
// user answers them: a name typed without an extension gets its type's,
// so the CSV and the text saved under one name are two files and no save
// asks to overwrite another's file. Every question box that shows is
// written down and answered No.
TEST_F(PropertiesTest, ANameTypedBareInASaveDialogGetsItsTypesExtension) {
  const std::filesystem::path folder = dir_ / "zprávy Příliš žluťoučký kůň úpěl ďábelské ódy";
  std::filesystem::create_directories(folder);
  std::vector<std::string> questions;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        questions.push_back(box->text().toStdString());
        box->reject();
      }
  });
  watch.start();
  const QString proposed = QString::fromStdString((folder / "rozpočet.csv").string());
  const struct {
    const char* what;
    std::function<void()> save;
    std::string file, holds;
  } cases[] = {
      {"Uložit CSV", [&] { SaveCostReport(nullptr, "skupina;cena\n", proposed, "Tabulka CSV (*.csv)", "csv"); },
       "rozpočet.csv", "skupina;cena\n"},
      {"Uložit text", [&] { SaveCostReport(nullptr, "Rozpočet stavby\n", proposed, "Text (*.txt)", "txt"); },
       "rozpočet.txt", "Rozpočet stavby\n"},
      {"Vlastnosti > Uložit", [&] { OpenPropertiesForm()->BtnSave->click(); }, "rozpočet.rtf", "{\\rtf1"},
  };
  for (const auto& c : cases) {
    typed_file_name::AnswerNextFileDialog(folder.string(), "rozpočet");
    c.save();
    std::ifstream in(folder / c.file, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got.substr(0, c.holds.size()), c.holds) << c.what;
  }
  EXPECT_EQ(typed_file_name::NamesOnDisk(folder.string()),
            (std::vector<std::string>{"rozpočet.csv", "rozpočet.rtf", "rozpočet.txt"}));
  EXPECT_TRUE(questions.empty()) << questions.front();
}

}  // namespace
