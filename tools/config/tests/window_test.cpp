// The configuration program's window, offscreen, on a station of the
// installed files, and its command line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include <deque>
#include <fstream>
#include <functional>

#include "design/dialogs/fields/tests/czechnumbers.h"
#include "app/ui/tests/qt_app.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "platform/print/printjob.h"
#include "testing/czechtexts.h"
#include "testing/imagecompare.h"
#include "tools/config/core/stationsettings.h"
#include "tools/config/tests/station_fixture.h"
#include "tools/config/ui/formmain.h"
#include "tools/config/ui/uitext.h"

namespace {

struct TBoxes {
  std::vector<std::string> texts;  // UTF-8
  std::deque<int> answers;         // IDYES by default
};
TBoxes gBoxes;
int RecordBox(const std::string& text, const std::string&, unsigned) {
  gBoxes.texts.push_back(plat::AnsiToUtf8(text));
  if (gBoxes.answers.empty()) return plat::IDYES;
  const int a = gBoxes.answers.front();
  gBoxes.answers.pop_front();
  return a;
}

const char* const kInstalled[] = {"voxt.cfg", "CRT9.LOG", "OUTPUT.LOG", "DISKLESS.DIR", "CONFIG7.MSG", "VELMAR32.INI"};

class ConfigWindow : public StationFixture {
 protected:
  plat::MessageBoxHandler previous = nullptr;
  void SetUp() override {
    StationFixture::SetUp();
    TestQtApp();
    for (const char* f : kInstalled)
      std::filesystem::copy_file(std::string(AD_SOURCE_DIR) + "/data/" + f, install + f);
    cfgaccess::LoadInstallationInfo(program);
    gBoxes = {};
    previous = plat::SetMessageBoxHandler(RecordBox);
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(previous);
    StationFixture::TearDown();
  }
  // The window shown and its pages filled.
  void Open(TFormMain& w) {
    w.show();
    QApplication::processEvents();
    QApplication::processEvents();
  }
  std::string Key(const char* k) {
    std::string v;
    cfgaccess::ReadCfgKey(k, v);
    return v;
  }
};

}  // namespace

TEST_F(ConfigWindow, OpensWithTheInstalledFiles) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk()) << w.LoadStep();
  EXPECT_TRUE(gBoxes.texts.empty());
  EXPECT_EQ(w.windowTitle(), "VELMAR konfigurace V10.00");
  EXPECT_TRUE(w.pcRegister->isVisible());
  EXPECT_FALSE(w.pcRegister->isTabVisible(w.pcRegister->indexOf(w.tsPlotter)));  // new plot style
  EXPECT_EQ(w.StatusInstall().toStdString(), "VELMAR=" + install);
  EXPECT_EQ(w.cbDefaultFont->count(), 2);
  EXPECT_EQ(w.cbDefaultFont->currentIndex(), 0);  // gfxdrv, found ignoring case
  EXPECT_EQ(w.combFontSize->currentText(), "8");
  EXPECT_EQ(w.rows.size(), cfgaccess::Cfg().paths.size());
  for (size_t i = 0; i < w.rows.size(); ++i) {
    const std::string& name = cfgaccess::Cfg().paths[i].name;
    if (name == "DRAWING") {
      EXPECT_EQ(w.rows[i].label->text(), "Výkresy");  // the caption of DRAWING
    }
    EXPECT_EQ(w.rows[i].net == nullptr, name == "NET");
    EXPECT_EQ(w.rows[i].prj == nullptr, name == "NET" || name == "PROJECT");
  }
  EXPECT_FALSE(w.Changed());
  EXPECT_FALSE(w.ButtonTake->isEnabled());
  EXPECT_TRUE(w.mSysInfo->toPlainText().contains("Konfigurace pro plotr 3"));
  w.pcRegister->setCurrentWidget(w.tsSupport);
  EXPECT_EQ(w.HelpContext(), 58);
  w.ButtonHelp->click();
  ASSERT_EQ(gBoxes.texts.size(), 1u);
  EXPECT_EQ(gBoxes.texts[0], "Stránka nápovědy " + install + "KONFIG/58.html nebyla nalezena.");
}

TEST_F(ConfigWindow, MissingDescriptionFileEndsTheProgram) {
  std::filesystem::remove(install + "OUTPUT.LOG");
  TFormMain w;
  Open(w);
  EXPECT_FALSE(w.LoadOk());
  EXPECT_EQ(w.LoadStep(), 4);
  ASSERT_EQ(gBoxes.texts.size(), 1u);
  EXPECT_EQ(gBoxes.texts[0], "OUTPUT.LOG nelze nalézt!");
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ConfigWindow, PlotterEditedAndSaved) {
  const std::string original = Voxt();
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  // The old plot style shows the page and gives plotter 1 the system printer.
  w.rbPlotterAlt->setChecked(true);
  EXPECT_TRUE(w.pcRegister->isTabVisible(w.pcRegister->indexOf(w.tsPlotter)));
  auto& p = cfgset::Settings().plotters;
  EXPECT_EQ(p[0].driverName, "WDRIVER ");
  EXPECT_EQ(p[0].port, "GDI");
  EXPECT_EQ(w.EShortName->text(), "WDRIVER ");
  // Plotter 2: HP-GL on COM1, then to a file.
  w.RGPlotter[1]->setChecked(true);
  EXPECT_EQ(w.CurrentPlotter(), 2);
  w.CBPlotterDriver->setCurrentIndex(2);
  emit w.CBPlotterDriver->activated(2);
  EXPECT_EQ(p[1].driverName, "HPGL    ");
  w.CBPlotterCanel->setCurrentIndex(3);
  emit w.CBPlotterCanel->activated(3);
  EXPECT_EQ(p[1].port, "COM1");
  EXPECT_TRUE(w.CBPlotterBoud->isEnabled());
  w.CBPlotterBoud->setCurrentIndex(1);
  emit w.CBPlotterBoud->activated(1);
  EXPECT_EQ(p[1].baud, 4800);
  w.CBPlotterCanel->setCurrentIndex(5);
  emit w.CBPlotterCanel->activated(5);
  EXPECT_FALSE(w.CBPlotterBoud->isEnabled());
  EXPECT_FALSE(w.CBPlotterNet->isEnabled());
  EXPECT_TRUE(w.EPlotterFileName->isEnabled());
  // A name with a blank is refused at once.
  w.EPlotterFileName->setText("PLAN");
  emit w.EPlotterFileName->textEdited("PLAN");
  w.EPlotterFileName->setText("PL AN");
  emit w.EPlotterFileName->textEdited("PL AN");
  EXPECT_EQ(w.EPlotterFileName->text(), "PLAN");
  const QString czech = "Příliš žluťoučký kůň úpěl ďábel";
  w.EPlotterMessage->setText(czech);
  emit w.EPlotterMessage->textEdited(czech);
  EXPECT_TRUE(w.Changed());
  EXPECT_EQ(w.StatusChanged(), "změněno");
  w.ButtonTake->click();
  EXPECT_FALSE(w.Changed());
  EXPECT_TRUE(gBoxes.texts.empty());
  // The backup holds the file as it was loaded; the station file the changes.
  const std::string backup = FileText(install + "VOXTSAVE.CFG");
  EXPECT_NE(backup.find("PLOT2NAME=\r\n"), std::string::npos);
  EXPECT_EQ(Key("Plot2Name"), "HPGL");
  EXPECT_EQ(Key("Plot2Port"), "FILE");
  EXPECT_EQ(Key("Plot2Parameter"), "PLAN");
  EXPECT_EQ(Key("Plot1Port"), "GDI");
  plat::IniFile ini(install + "VELMAR32.INI");
  EXPECT_EQ(ini.ReadString("PLOT", "OldStyle"), "2");
  EXPECT_EQ(ini.ReadString("GDI", "GROESSE"), "8");
  // Read again, the Czech message comes back as typed.
  ASSERT_TRUE(cfgset::ReadStationSettings(cfgaccess::StationFile()));
  std::string ansi;
  OemToAnsiStr(cfgset::Settings().plotters[1].message, ansi);
  EXPECT_EQ(plat::AnsiToUtf8(ansi), czech.toStdString());
  EXPECT_NE(original, Voxt());
}

// archdesk-config runs in the user's locale (nothing sets its numbers back
// to C): on a Czech station OK writes the station's reals as under C, with
// a point and their digits, byte for byte. (The reader stopped at the point
// and the writer wrote a comma: 0.8, 1.25 and 1.05 were saved as "0,000",
// "1,000" and "1,0000", which the window program then read as 0.)
TEST_F(ConfigWindow, OkUnderACzechLocaleKeepsTheStationsRealsAsUnderC) {
  std::string station = Voxt();
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\nASPECT_VERT=1\n", "\nASPECT_VERT=0.8\n"},
                                 {"\nASPECT_HOR=1\n", "\nASPECT_HOR=1.25\n"},
                                 {"\nSCALE_CORRECT=1\n", "\nSCALE_CORRECT=1.05\n"}}) {
    const size_t at = station.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    station.replace(at, from.size(), to);
  }
  const auto saved = [&](bool czech) {
    std::ofstream(install + "voxt.cfg", std::ios::binary) << station;
    LocaleNumbers numbers(czech, true);
    EXPECT_TRUE(numbers.ok()) << CzechNumbers::kMissing;
    TFormMain w;
    Open(w);
    EXPECT_TRUE(w.LoadOk()) << w.LoadStep();
    w.ButtonOK->click();
    return Voxt();
  };
  const std::string underC = saved(false);
  const std::string underCzech = saved(true);
  EXPECT_NE(underC.find("\r\nASPECT_VERT=0.800\r\n"), std::string::npos) << underC;
  EXPECT_NE(underC.find("\r\nASPECT_HOR=1.250\r\n"), std::string::npos);
  EXPECT_NE(underC.find("\r\nSCALE_CORRECT= 1.0500\r\n"), std::string::npos);
  EXPECT_EQ(underCzech, underC);
  // Read back under the Czech locale, the values are the station's.
  CzechNumbers cs;
  ASSERT_TRUE(cfgset::ReadStationSettings(cfgaccess::StationFile()));
  EXPECT_DOUBLE_EQ(cfgset::Settings().aspectVert, 0.8);
  EXPECT_DOUBLE_EQ(cfgset::Settings().aspectHor, 1.25);
  EXPECT_DOUBLE_EQ(cfgset::Settings().scaleCorrect, 1.05);
}

TEST_F(ConfigWindow, FoldersRefusedCreatedAndRestored) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  auto& paths = cfgaccess::Cfg().paths;
  int drawing = -1;
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i].name == "DRAWING") drawing = int(i);
  ASSERT_GE(drawing, 0);
  auto& row = w.rows[size_t(drawing)];
  // The stored "dwg\" reads "dwg/", in the field and in its hint.
  EXPECT_EQ(row.edit->text(), "dwg/");
  EXPECT_TRUE(row.edit->toolTip().endsWith("dwg/")) << row.edit->toolTip().toStdString();
  for (const auto& r : w.rows) EXPECT_FALSE(r.edit->text().contains('\\') || r.edit->toolTip().contains('\\'))
      << r.edit->text().toStdString() << " " << r.edit->toolTip().toStdString();
  // An absolute folder cannot be network-relative.
  row.edit->setText("/opt/plany");
  emit row.edit->textEdited(row.edit->text());
  row.net->setChecked(true);
  w.NetClick(drawing);
  EXPECT_FALSE(row.net->isChecked());
  ASSERT_EQ(gBoxes.texts.size(), 1u);
  EXPECT_EQ(gBoxes.texts[0], "Absolutní cestu nelze umístit do síťové složky.");
  // A folder that does not exist: No restores the value from the file.
  gBoxes.answers = {plat::IDNO};
  w.PathLeft(drawing);
  EXPECT_EQ(row.edit->text(), "dwg/");
  EXPECT_EQ(paths[size_t(drawing)].value, "dwg\\");  // stored as it was
  EXPECT_EQ(gBoxes.texts.back(), "Založit adresář /opt/plany ?");
  // Yes makes it (with its parents); saving stores it in upper case below
  // the installation.
  const std::string czech = "výkresy/Příliš žluťoučký kůň/";
  row.edit->setText(U(czech));
  emit row.edit->textEdited(row.edit->text());
  gBoxes.answers = {plat::IDYES};
  w.PathLeft(drawing);
  EXPECT_TRUE(std::filesystem::is_directory(install + czech));
  // The project box next to a ticked network box is refused.
  row.net->setChecked(true);
  w.NetClick(drawing);
  EXPECT_TRUE(paths[size_t(drawing)].netRelative);
  row.prj->setChecked(true);
  w.ProjectClick(drawing);
  EXPECT_FALSE(row.prj->isChecked());
  EXPECT_EQ(gBoxes.texts.back(),
            "Pro tuto složku je zapnuto uložení v síti.\nZapnuto může být jen uložení v síti NEBO v projektu.");
  row.net->setChecked(false);
  w.NetClick(drawing);
  w.ButtonTake->click();
  std::string v;
  cfgaccess::ReadKeyOfFile(cfgaccess::StationFile(), "PATHDRAWING", v);
  EXPECT_EQ(plat::AnsiToUtf8(v), "VÝKRESY/PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ/");
  // The drawing program finds the folder under its upper-case name.
  cfgaccess::LoadFolderSwitches();
  EXPECT_TRUE(plat::DirectoryExists(cfgaccess::GetCfgPathKey("DRAWING")));
}

TEST_F(ConfigWindow, FailedRewriteIsReportedAndTheOldFileStays) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  // The station file's name taken by a folder that cannot be replaced.
  const std::string text = Voxt();
  std::filesystem::remove(install + "voxt.cfg");
  std::filesystem::create_directories(install + "VOXT.CFG/keep");
  w.CBPlotterDriver->setCurrentIndex(2);
  w.SaveAll();
  ASSERT_FALSE(gBoxes.texts.empty());
  EXPECT_NE(gBoxes.texts.back().find("nelze zapsat"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(install + "VOXT.CFG/keep"));
}

TEST_F(ConfigWindow, StationNameGoesToTheRegistry) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  w.pcRegister->setCurrentWidget(w.tsInformationen);
  EXPECT_EQ(w.eComputerName->text(), "ST01");
  w.eComputerName->setText("NOVA");
  emit w.eComputerName->textEdited("NOVA");
  w.ButtonOK->click();
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kStationKey));
  EXPECT_EQ(reg.ReadString("STATION"), "NOVA");
  EXPECT_FALSE(std::filesystem::exists("/C:/autoExec.bat"));
}

TEST_F(ConfigWindow, CommandLineSetsTheStation) {
  // The program's own regpath.cfg names the same key as the fixture.
  const std::string program = plat::ProgramFolder() + "archdesk-config";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess(program, {"--station", "STANICE2"}, {}, &code));
  EXPECT_EQ(code, 0);
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kStationKey));
  EXPECT_EQ(reg.ReadString("STATION"), "STANICE2");
  ASSERT_TRUE(plat::StartProcess(program, {"--station", "PŘÍLIŠDLOUHÉ"}, {}, &code));
  EXPECT_EQ(code, 2);
  ASSERT_TRUE(plat::StartProcess(program, {"--help"}, {}, &code));
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(plat::StartProcess(program, {"--nonsense"}, {}, &code));
  EXPECT_EQ(code, 2);
}

TEST_F(ConfigWindow, ReportPrintsIntoAPdfFile) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  const std::string pdf = tmp.dir() + "zpráva.pdf";
  w.askPrintTarget = [&](std::string& printer, std::string& file) {
    printer.clear();
    file = pdf;
    return true;
  };
  w.PrintSupp->click();
  EXPECT_TRUE(gBoxes.texts.empty()) << gBoxes.texts.front();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(FileText(pdf).rfind("%PDF", 0), 0u);
  // Cancelled: nothing printed.
  w.askPrintTarget = [](std::string&, std::string&) { return false; };
  std::filesystem::remove(pdf);
  w.PrintSupp->click();
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ConfigWindow, SavingTwiceWithoutChangesKeepsFileAndBackupEqual) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  w.SaveAll();
  const std::string first = Voxt();
  w.SaveAll();
  EXPECT_EQ(Voxt(), first);
  EXPECT_EQ(FileText(install + "VOXTSAVE.CFG"), first);
  EXPECT_NE(first.find("\r\nLAYOUT=TRUE\r\n"), std::string::npos);  // a word, not a number, stays
  // The shipped comments survive whole.
  EXPECT_NE(first.find("; current project while DOPROJECT is TRUE. Text after \"!\" is a comment."),
            std::string::npos);
}

// Words that show nowhere in this program's window, though other windows
// of the suite may show them inside a product or format name.
const std::set<std::string> kCompanionForeign = {"version", "bitmap", "true", "false", "odd",      "even",
                                                 "message", "parity", "handshake", "tessaron", "plotfile"};

// Every page (the plotter page too, shown for the old plot style), its
// lists, the report's labels, the file dialogs and the boxes are Czech.
TEST_F(ConfigWindow, EveryPageShowsCzechTexts) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  w.rbPlotterAlt->setChecked(true);
  ASSERT_TRUE(w.pcRegister->isTabVisible(w.pcRegister->indexOf(w.tsPlotter)));
  QStringList foreign = czech_texts::ForeignTexts(&w, kCompanionForeign);
  int pages = 0;
  for (int i = 0; i < w.pcRegister->count(); ++i) {
    w.pcRegister->setCurrentIndex(i);
    QApplication::processEvents();
    foreign << czech_texts::ForeignTexts(&w, kCompanionForeign);
    ++pages;
  }
  EXPECT_EQ(pages, 5);
  // The report's labels (its values are what the station and the system hold).
  for (const QString& line : w.mSysInfo->toPlainText().split('\n')) {
    const QString label = line.section(" = ", 0, 0);
    const QString why = czech_texts::WhyForeign(label, kCompanionForeign);
    if (!why.isEmpty()) foreign << "zpráva: \"" + line + "\" (" + why + ")";
  }
  foreign << czech_texts::ForeignFileDialogTexts("RGB soubor", [&] { w.bRGB->click(); }, kCompanionForeign);
  std::string printer, pdf;
  if (adprint::DefaultPrinterName().empty())  // with a printer no dialog asks
    foreign << czech_texts::ForeignFileDialogTexts("tisk do PDF", [&] { w.askPrintTarget(printer, pdf); },
                                                   kCompanionForeign);
  w.ButtonHelp->click();
  for (const std::string& box : gBoxes.texts) {
    const QString why = czech_texts::WhyForeign(U(box), kCompanionForeign);
    if (!why.isEmpty()) foreign << "okno hlášení: \"" + U(box) + "\" (" + why + ")";
  }
  EXPECT_FALSE(gBoxes.texts.empty());
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

// The lists show Czech rows; the station file keeps its own values, and a
// stored value shows its Czech row again.
TEST_F(ConfigWindow, CzechRowsStoreTheFilesValues) {
  TFormMain w;
  Open(w);
  ASSERT_TRUE(w.LoadOk());
  w.rbPlotterAlt->setChecked(true);
  w.RGPlotter[1]->setChecked(true);
  w.CBPlotterDriver->setCurrentIndex(2);
  emit w.CBPlotterDriver->activated(2);
  auto& p = cfgset::Settings().plotters[1];
  const struct {
    QComboBox* list;
    int row;
    QString shown;
    std::function<std::string()> stored;
    std::string want;
  } cases[] = {
      {w.CBPlotterCanel, 5, "SOUBOR", [&] { return p.port; }, "FILE"},
      {w.CBPlotterCanel, 3, "COM1", [&] { return p.port; }, "COM1"},
      {w.CBPlotterParity, 1, "Sudá", [&] { return p.parity; }, "EVEN"},
      {w.CBPlotterParity, 2, "Žádná", [&] { return p.parity; }, "NO"},
      {w.CBPlotterHandshake, 1, "Hardwarový", [&] { return p.handshake; }, "HARDWARE"},
      {w.CBPlotterHandshake, 0, "XON/XOFF", [&] { return p.handshake; }, "XON/XOFF"},
  };
  for (const auto& c : cases) {
    c.list->setCurrentIndex(c.row);
    emit c.list->activated(c.row);
    EXPECT_EQ(c.list->currentText(), c.shown);
    EXPECT_EQ(c.stored(), c.want) << c.shown.toStdString();
    // Shown again from the record: the same Czech row.
    w.RGPlotter[0]->setChecked(true);
    w.RGPlotter[1]->setChecked(true);
    EXPECT_EQ(c.list->currentText(), c.shown);
  }
}
