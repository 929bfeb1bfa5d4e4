// The project manager's window, offscreen, and its command line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <deque>

#include "app/ui/tests/qt_app.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/czechtexts.h"
#include "tools/config/tests/station_fixture.h"
#include "tools/projekt/ui/formprojekt.h"

namespace {

// The tests drive the real window without a user: they click its buttons, replace the name dialog
// by a function and let RecordBox answer the message boxes. Texts and captions of the boxes are
// collected in these lists, and SetUp empties them so that a test sees only its own. Results are
// checked in the widgets, in the window's records and, after OK or Storno, in the files of the
// temporary installation. The command line is tested by starting the built program as a separate
// process.
std::vector<std::string> gTexts, gCaptions;
// Answers for the coming boxes, first in first out. A box that only informs uses one up as well,
// and with none left the answer is Yes.
std::deque<int> gAnswers;
// Box texts and captions are platform texts (ANSI); kept here in UTF-8.
int RecordBox(const std::string& text, const std::string& caption, unsigned) {
  gTexts.push_back(plat::AnsiToUtf8(text));
  gCaptions.push_back(plat::AnsiToUtf8(caption));
  if (gAnswers.empty()) return plat::IDYES;
  const int a = gAnswers.front();
  gAnswers.pop_front();
  return a;
}

class ProjektWindow : public StationFixture {
 protected:
  // The handler found in SetUp; TearDown puts it back so that RecordBox does not stay installed
  // after the test.
  plat::MessageBoxHandler previous = nullptr;
  void SetUp() override {
    StationFixture::SetUp();
    // Qt needs the application object before the first widget is made.
    TestQtApp();
    Station("[ROOT]\r\nUSERNAME=PETR\r\nPATHJOURNAL=journal\\\r\nPATHPROJECT=projekty\\\r\nDOPROJECT=TRUE\r\n"
            "CURRENTPROJECT=\r\nPATHDRAWING=~dwg\\\r\n[EOF]\r\n");
    std::filesystem::create_directories(install + "journal");
    gTexts.clear();
    gCaptions.clear();
    gAnswers.clear();
    previous = plat::SetMessageBoxHandler(RecordBox);
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(previous);
    StationFixture::TearDown();
  }
  // The window's constructor only builds the widgets; projects and users are loaded at the first
  // showing. A test that needs records must therefore call this first.
  void Open(TFormProjekt& w) {
    w.show();
    QApplication::processEvents();
  }
  std::string Key(const char* k) {
    std::string v;
    cfgaccess::ReadCfgKey(k, v);
    return v;
  }
  void New(TFormProjekt& w, const std::string& name) {
    // Takes the place of the modal dialog, which would wait for a user. The name is captured by
    // value because the function stays in the window after New returns.
    w.askName = [name] { return name; };
    w.But_Neu->click();
  }
};

}  // namespace

TEST_F(ProjektWindow, SampleNewNamesActivationAndOk) {
  TFormProjekt w;
  Open(w);
  EXPECT_EQ(w.windowTitle(), "Správa projektů pro Velmar 10");
  // SetUp leaves no user list, so the window creates an empty one at its first showing. PETR then
  // comes from USERNAME, not from that file.
  EXPECT_TRUE(std::filesystem::exists(install + "journal/Projekt.log"));
  EXPECT_EQ(w.Users(), std::vector<std::string>{"PETR"});
  ASSERT_EQ(w.ListViewProjects->topLevelItemCount(), 1);
  EXPECT_EQ(w.ListViewProjects->topLevelItem(0)->text(0), "Vzor");
  EXPECT_EQ(w.ListViewProjects->topLevelItem(0)->text(2), "Ano");
  EXPECT_TRUE(w.CheckBoxProjectAktiv->isChecked());
  EXPECT_EQ(w.Edit_Benutzer->currentText(), "PETR");
  // Names the dialog refuses.
  const std::pair<const char*, const char*> refused[] = {
      {"", "Je třeba zadat jméno projektu."},
      {"DŮM", "Jméno projektu je jméno souboru DOS a písmeno „Ů“ v něm být nemůže: použijte písmena bez diakritiky "
              "(nejvýše 8 znaků, číslice, - _ $)."},
      {"DOMECEK12", "Jméno projektu neodpovídá pravidlům DOS: nejvýše 8 znaků bez diakritiky (písmena, číslice, - _ $)."},
      {"vzor", "Projekt tohoto jména již existuje."},
  };
  for (const auto& [name, text] : refused) {
    New(w, plat::Utf8ToAnsi(name));
    ASSERT_FALSE(gTexts.empty());
    EXPECT_EQ(gTexts.back(), text);
  }
  EXPECT_EQ(w.ListViewProjects->topLevelItemCount(), 1);
  // A new project next to the active sample is not active.
  New(w, "DUM1");
  ASSERT_EQ(w.ListViewProjects->topLevelItemCount(), 2);
  EXPECT_EQ(w.ListViewProjects->topLevelItem(1)->text(2), "Ne");
  // The new project is selected at once, so the edits below go into record 1.
  EXPECT_EQ(w.SelectedRecord(), 1);
  const QString czech = "Příliš žluťoučký kůň úpěl";  // the fields hold 30
  w.edits[1]->setText(czech);
  // setText does not emit textEdited, so the signal is sent by hand to stand for typing.
  emit w.edits[1]->textEdited(czech);
  EXPECT_TRUE(w.But_Uebernehmen->isEnabled());
  w.But_Aktiv->click();
  EXPECT_EQ(w.ListViewProjects->topLevelItem(1)->text(2), "Ano");
  EXPECT_EQ(w.ListViewProjects->topLevelItem(0)->text(2), "Ne");
  // The edited client was never taken over with its button; OK stores the selected record's fields
  // itself. It also writes the sample, which had no file until now.
  w.But_OK->click();
  EXPECT_EQ(Key("DOPROJECT"), "TRUE");
  EXPECT_EQ(Key("CURRENTPROJECT"), "DUM1");
  EXPECT_TRUE(std::filesystem::exists(install + "journal/Vzor.pdf"));
  projekt::TProjectRecord r;
  projekt::ReadProjectFile(r, projekt::ProjectFileName("DUM1"));
  EXPECT_EQ(plat::AnsiToUtf8(r.client), czech.toStdString());
  // The folder comes from PATHDRAWING, "~dwg", placed below the project folder and the project's
  // name.
  EXPECT_TRUE(std::filesystem::is_directory(install + "projekty/DUM1/dwg"));
}

TEST_F(ProjektWindow, DeletingByButtonAndByKey) {
  for (const char* n : {"A", "B"}) {
    projekt::TProjectRecord r;
    r.name = n;
    ASSERT_TRUE(projekt::WriteProjectFile(r));
  }
  {
    // The first window lives only in this block; the second one below reads the journal folder
    // afresh after B has been written again.
    TFormProjekt w;
    Open(w);
    ASSERT_EQ(w.ListViewProjects->topLevelItemCount(), 2);
    w.SelectRow(1);
    w.But_Aktiv->click();
    w.SelectRow(1);
    w.But_Loeschen->click();  // the button makes record 1 active
    EXPECT_EQ(gTexts.back(), "Opravdu chcete vybraný projekt smazat?");
    ASSERT_EQ(w.ListViewProjects->topLevelItemCount(), 1);
    EXPECT_TRUE(w.Records()[0].active);
    w.But_OK->click();
    EXPECT_FALSE(std::filesystem::exists(install + "journal/B.pdf"));
    EXPECT_EQ(Key("CURRENTPROJECT"), "A");
  }
  projekt::TProjectRecord b;
  b.name = "B";
  ASSERT_TRUE(projekt::WriteProjectFile(b));
  TFormProjekt w;
  Open(w);
  w.SelectRow(0);
  w.But_Aktiv->click();
  w.SelectRow(0);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(w.ListViewProjects, &del);  // the key leaves no project active
  w.But_OK->click();
  // The check box is still on, but no record carries the active mark, and that alone makes
  // DOPROJECT FALSE.
  EXPECT_EQ(Key("DOPROJECT"), "FALSE");
}

TEST_F(ProjektWindow, CancelAfterTakeWritesOnlyTheTakenRecord) {
  projekt::TProjectRecord a;
  a.name = "A";
  ASSERT_TRUE(projekt::WriteProjectFile(a));
  // Kept for the comparison at the end: Storno must leave the station file as it was.
  const std::string voxt = Voxt();
  TFormProjekt w;
  Open(w);
  w.SelectRow(0);
  w.edits[9]->setText("Jana");
  emit w.edits[9]->textEdited("Jana");
  w.But_Uebernehmen->click();
  // The new project is never taken over, so Storno has no reason to write it.
  New(w, "NOVY");
  w.But_Abbrechen->click();
  projekt::TProjectRecord back;
  projekt::ReadProjectFile(back, projekt::ProjectFileName("A"));
  EXPECT_EQ(back.author, "Jana");
  EXPECT_FALSE(std::filesystem::exists(install + "journal/NOVY.pdf"));
  EXPECT_EQ(Voxt(), voxt);
}

TEST_F(ProjektWindow, CommandLineListsAndActivates) {
  // The program started below is a process of its own and looks the installation up itself;
  // without finding it, it would end with code 1.
  Register(install, "ST01");
  for (const char* n : {"DUM", "CHATA"}) {
    projekt::TProjectRecord r;
    r.name = n;
    ASSERT_TRUE(projekt::WriteProjectFile(r));
  }
  const std::string program = plat::ProgramFolder() + "projekt";
  const std::string out = tmp.dir() + "out.txt";
  int code = -1;
  // The shell is there only to send the output to a file. Program and file are passed as $0 and $1
  // and quoted, so blanks in their paths do no harm.
  ASSERT_TRUE(plat::StartProcess("/bin/sh", {"-c", "\"$0\" --activate chata > \"$1\"", program, out}, {}, &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Key("CURRENTPROJECT"), "CHATA");
  EXPECT_EQ(Key("DOPROJECT"), "TRUE");
  ASSERT_TRUE(plat::StartProcess("/bin/sh", {"-c", "\"$0\" --list > \"$1\"", program, out}, {}, &code));
  EXPECT_EQ(code, 0);
  const std::string listed = FileText(out);
  EXPECT_NE(listed.find("CHATA\t"), std::string::npos);
  // The active mark is the last column, hence the line end after "Ano".
  EXPECT_NE(listed.find("\tAno\n"), std::string::npos);
  EXPECT_NE(listed.find("DUM\t"), std::string::npos);
  // Only the exit code matters here, so no shell is needed.
  ASSERT_TRUE(plat::StartProcess(program, {"--activate", "NENI"}, {}, &code));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Key("CURRENTPROJECT"), "CHATA");
}

TEST_F(ProjektWindow, SwitchingRowsAsksBeforeEditsAreLost) {
  for (const char* n : {"A", "B"}) {
    projekt::TProjectRecord r;
    r.name = n;
    ASSERT_TRUE(projekt::WriteProjectFile(r));
  }
  TFormProjekt w;
  Open(w);
  w.SelectRow(0);
  w.edits[9]->setText("Eva");
  emit w.edits[9]->textEdited("Eva");
  // The answer must be queued before the row changes, because the question appears inside
  // SelectRow.
  gAnswers = {plat::IDNO};
  w.SelectRow(1);  // No drops the edits
  EXPECT_EQ(gTexts.back(), "Chcete změněné údaje nejprve uložit?");
  EXPECT_EQ(w.Records()[0].author, "");
  EXPECT_FALSE(w.But_Uebernehmen->isEnabled());
  w.edits[9]->setText("Jan");
  emit w.edits[9]->textEdited("Jan");
  gAnswers = {plat::IDYES};
  // When the question comes the selection is already on row 0, yet the text has to go to record 1,
  // whose fields were shown.
  w.SelectRow(0);  // Yes keeps them in the record shown before
  EXPECT_EQ(w.Records()[1].author, "Jan");
  EXPECT_EQ(w.GroupBoxSpeziell->title(), "Speciální nastavení projektu: A");
}

TEST_F(ProjektWindow, AtMostFiftyProjectsAreListed) {
  // The files P100 to P151 are two more than the list takes.
  for (int i = 0; i < 52; ++i) {
    projekt::TProjectRecord r;
    r.name = "P" + std::to_string(100 + i);
    ASSERT_TRUE(projekt::WriteProjectFile(r));
  }
  TFormProjekt w;
  Open(w);
  EXPECT_EQ(w.ListViewProjects->topLevelItemCount(), projekt::kMaxProjects);
  // The name itself is valid, so the refusal comes from the full list.
  New(w, "NOVY");
  EXPECT_EQ(gTexts.back(), "Seznam projektů je plný (nejvýše 50 projektů).");
}

// The special settings' labels, in their order, as written: "Popis :" with
// its blank, and "Telefon investora:", mended to the Czech genitive.
TEST_F(ProjektWindow, TheSpecialSettingsAreLabelledAsWritten) {
  // The labels are made in the constructor, so the window need not be shown.
  TFormProjekt w;
  QStringList shown;
  for (const QLabel* l : w.GroupBoxSpeziell->findChildren<QLabel*>()) shown << l->text();
  const QStringList written = {"Popis :",      "Investor:",  "Telefon investora:", "Projekt:",
                               "Staveniště:",  "Staveniště:", "Telefon staveniště:", "Verze:",
                               "Kód:",         "Autor:",     "Komentář:",          "Vypracoval:"};
  EXPECT_EQ(shown, written) << shown.join(" | ").toStdString();
}

// The window, the new project's dialog and the boxes of a refused name, a
// full question and the missing help page are Czech.
TEST_F(ProjektWindow, EveryWindowShowsCzechTexts) {
  const std::set<std::string> foreignHere = {"version", "true", "false", "message", "project", "projects"};
  TFormProjekt w;
  Open(w);
  QStringList foreign = czech_texts::ForeignTexts(&w, foreignHere);
  foreign << czech_texts::ForeignTexts(w.DlgNeuPrj, foreignHere);
  New(w, "");
  New(w, plat::Utf8ToAnsi("PŘÍLIŠ DLOUHÉ"));
  w.But_Loeschen->click();
  w.But_Hilfe->click();
  // The empty name, the accented name and the question before deleting give three boxes. The help
  // button adds another only when its page is missing or cannot be opened.
  EXPECT_GE(gTexts.size(), 3u);
  for (const std::string& caption : gCaptions) EXPECT_EQ(caption, "Správa projektů");
  for (const std::string& box : gTexts) {
    const QString why = czech_texts::WhyForeign(QString::fromStdString(box), foreignHere);
    if (!why.isEmpty()) foreign << "okno hlášení: \"" + QString::fromStdString(box) + "\" (" + why + ")";
  }
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}
