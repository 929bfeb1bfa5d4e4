// The configuration program's window: frame, loading, saving, the settings,
// report and information pages (see formmain.h). The plotter and folder
// pages are in their own files.
#include "tools/config/ui/formmain.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "kernel/base/strings.h"
#include "platform/print/printjob.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/sysinfo.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/core/cfgmsg.h"
#include "tools/config/core/descfiles.h"
#include "tools/config/core/report.h"
#include "tools/config/core/stationsettings.h"
#include "tools/config/ui/uitext.h"

using cfgaccess::Cfg;
using cfgset::Settings;

namespace {

// FormShow appends this stamp to the window title.
constexpr const char* kVersionStamp = "V10.00";
const char* const kFontSizes[] = {"6", "8", "10", "12", "14", "18"};

// The name is appended without a separator, so installFolder has to end in one.
std::string IniFileName() { return Cfg().installFolder + "VELMAR32.INI"; }

}  // namespace

// The constructor builds the frame with empty lists; no station data is read here. The pages and
// the button row stay hidden until LoadSucceeded shows them, so a failed load never offers
// controls without data behind them.
TFormMain::TFormMain(QWidget* parent) : TQxForm(parent) {
  setObjectName("FormMain");
  setWindowTitle("VELMAR konfigurace");
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(QFont("MS Sans Serif"));
  auto* outer = new QVBoxLayout(this);
  pcRegister = new QTabWidget(this);
  pcRegister->setObjectName("pcRegister");
  outer->addWidget(pcRegister, 1);
  BuildSettingsPage();
  BuildPlotterPage();
  BuildFolderPage();
  BuildSupportPage();
  BuildInfoPage();
  // The plotter page belongs to the old plot style; SetPlotStyle shows or hides its tab.
  pcRegister->setTabVisible(pcRegister->indexOf(tsPlotter), false);
  pcRegister->hide();

  bottom_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(bottom_);
  buttons->addStretch(1);
  ButtonOK = new QPushButton("OK");
  ButtonCancel = new QPushButton("Storno");
  ButtonTake = new QPushButton("Převzít");
  ButtonHelp = new QPushButton("Nápověda");
  for (QPushButton* b : {ButtonOK, ButtonCancel, ButtonTake, ButtonHelp}) buttons->addWidget(b);
  // Nothing is changed yet; from here on SetChanged switches this button together with the state
  // line.
  ButtonTake->setEnabled(false);
  bottom_->hide();
  outer->addWidget(bottom_);

  auto* status = new QWidget(this);
  auto* sl = new QHBoxLayout(status);
  sl->setContentsMargins(2, 0, 2, 0);
  statusChanged_ = new QLabel;
  statusChanged_->setFixedWidth(80);
  statusChanged_->setAlignment(Qt::AlignCenter);
  statusInstall_ = new QLabel;
  // A long installation folder does not widen the window (its buttons stay
  // where they are, the window on a small screen): the state line shows as
  // much of it as fits.
  statusInstall_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  for (QLabel* l : {statusChanged_, statusInstall_}) l->setFrameShape(QFrame::StyledPanel);
  sl->addWidget(statusChanged_);
  sl->addWidget(statusInstall_, 1);
  outer->addWidget(status);
  resize(582, 418);

  connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  connect(ButtonTake, &QPushButton::clicked, this, [this] { ButtonTakeClick(); });
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
  // Connected after the pages are added, so the page change caused by the first addTab does not
  // reach the handler and helpContext_ keeps its initial 53 until another page is chosen.
  connect(pcRegister, &QTabWidget::currentChanged, this, [this](int) { pcRegisterChange(); });

  // These four defaults open real dialogs or programs. A caller may replace them after
  // construction, because the handlers call them through the members. Paths pass through here in
  // UTF-8; a cancelled dialog gives a null QString and so an empty string.
  askFile = [this](const std::string& title, const std::string& folder, const std::string& filter) {
    return QFileDialog::getOpenFileName(this, U(title), U(folder), U(filter)).toUtf8().toStdString();
  };
  askFolder = [this](const std::string& start) {
    return QFileDialog::getExistingDirectory(this, "Výběr složky", U(start)).toUtf8().toStdString();
  };
  // A default printer is taken without asking and leaves pdf untouched. The file dialog comes up
  // when there is no such printer, and cancelling it returns false, which makes PrintSuppClick
  // stop.
  askPrintTarget = [this](std::string& printer, std::string& pdf) {
    printer = adprint::DefaultPrinterName();
    if (!printer.empty()) return true;
    pdf = QFileDialog::getSaveFileName(this, "Tisk tech. informací do souboru PDF", QString(), "PDF (*.pdf)")
              .toUtf8()
              .toStdString();
    return !pdf.empty();
  };
  // The page arrives in UTF-8, while the platform call is given the ANSI form, like the file check
  // in ButtonHelpClick.
  openPage = [](const std::string& page) { return plat::OpenWithProgram(plat::Utf8ToAnsi(page)); };
}

// ---- Pages -----------------------------------------------------------------------------------------

void TFormMain::BuildSettingsPage() {
  // The driver list stays empty here because its entries come from CRT9.LOG, which is read later;
  // LoadSucceeded fills it. The font sizes are fixed and can be added at once.
  tsEinstellungen = new QWidget;
  tsEinstellungen->setObjectName("tsEinstellungen");
  auto* v = new QVBoxLayout(tsEinstellungen);
  auto* g1 = new QGroupBox("Grafický ovladač");
  auto* l1 = new QVBoxLayout(g1);
  cbDefaultFont = new QComboBox;
  cbDefaultFont->setObjectName("cbDefaultFont");
  l1->addWidget(cbDefaultFont);
  v->addWidget(g1);
  auto* g2 = new QGroupBox("Velikost písma");
  auto* l2 = new QHBoxLayout(g2);
  combFontSize = new QComboBox;
  combFontSize->setObjectName("combFontSize");
  for (const char* s : kFontSizes) combFontSize->addItem(s);
  l2->addWidget(combFontSize);
  l2->addWidget(new QLabel("v pixelech"));
  l2->addStretch(1);
  v->addWidget(g2);
  auto* g3 = new QGroupBox("RGB soubor");
  auto* l3 = new QHBoxLayout(g3);
  eRGB = new QLineEdit;
  eRGB->setReadOnly(true);
  bRGB = new QPushButton("...");
  l3->addWidget(eRGB, 1);
  l3->addWidget(bRGB);
  v->addWidget(g3);
  auto* g4 = new QGroupBox("Nastavení plotrování");
  auto* l4 = new QVBoxLayout(g4);
  rbPlotterNeu = new QRadioButton("Nová verze");
  rbPlotterAlt = new QRadioButton("Jako ve verzi 9");
  l4->addWidget(rbPlotterNeu);
  l4->addWidget(rbPlotterAlt);
  v->addWidget(g4);
  v->addStretch(1);
  pcRegister->addTab(tsEinstellungen, "Nastavení");

  // currentIndexChanged and toggled also fire when the program sets a control, not just for the
  // user. The handlers therefore depend on loading_ to ignore the filling of the page. Connecting
  // after the font sizes are added keeps the first addItem from reaching combFontSizeChange.
  connect(cbDefaultFont, &QComboBox::currentIndexChanged, this, [this](int i) { cbDefaultFontChange(i); });
  connect(combFontSize, &QComboBox::currentIndexChanged, this, [this](int) { combFontSizeChange(); });
  connect(bRGB, &QPushButton::clicked, this, [this] { bRGBClick(); });
  connect(rbPlotterNeu, &QRadioButton::toggled, this, [this](bool on) { OnClickrbPlotterNeu(on); });
  connect(rbPlotterAlt, &QRadioButton::toggled, this, [this](bool on) { OnClickrbPlotterAlt(on); });
}

// The form's handlers, under the names of their components.
void TFormMain::ButtonOKClick() {
  SaveAll();
  close();
}

void TFormMain::ButtonCancelClick() {
  close();
}

void TFormMain::ButtonTakeClick() {
  // The window stays open after this save, so the report is rebuilt to show the current settings.
  SaveAll();
  BuildReport();
}

void TFormMain::pcRegisterChange() {
  QWidget* w = pcRegister->currentWidget();
  // The numbers name the help pages that HelpPage builds, so they must match the files' names. A
  // page not listed here leaves the context as it was.
  helpContext_ = w == tsInformationen ? 54 : w == tsEinstellungen ? 55 : w == tsVerzeichnisse ? 56
               : w == tsPlotter       ? 57
               : w == tsSupport       ? 58
                                      : helpContext_;
}

// Copies the chosen entry's complete driver description into the settings. Row i of the box must
// be item i of the video list, which holds because LoadSucceeded adds the entries in list order.
void TFormMain::cbDefaultFontChange(int i) {
  // Without this test, filling the box and selecting its row in LoadSucceeded would overwrite the
  // settings just read from the station file.
  if (loading_) return;
  const cfgdesc::TVideoEntry* e = cfgdesc::VideoList().Item(i);
  // No entry for the row, so the settings stay untouched.
  if (!e) return;
  auto& s = Settings();
  s.graphicsDriver = e->graphicsDriver;
  s.graphicsType = e->graphicsType;
  s.graphicsArg = e->graphicsArg;
  s.deviceBuffer = e->deviceBuffer;
  s.videoText = e->description;
  s.displayListDriver = e->displayListDriver;
  s.displayListType = e->displayListType;
  s.displayListArg = e->displayListArg;
  s.shaderDriver = e->shaderDriver;
  s.shaderType = e->shaderType;
  s.shaderArg = e->shaderArg;
  s.shader2Driver = e->shader2Driver;
  s.shader2Type = e->shader2Type;
  s.shader2Arg = e->shader2Arg;
  s.graphicsMode = e->graphicsMode;
  s.graphicsText = e->graphicsText;
  s.graphicsColor = e->graphicsColor;
  s.aspectHor = e->aspectHor;
  s.aspectVert = e->aspectVert;
  s.displayProgram = e->displayProgram;
  s.videoPresent = true;
  // The two switches follow from the names: an entry with an empty shaderDriver turns shaderOn
  // off, and one with a displayListDriver turns displayListOn on.
  s.displayListOn = !s.displayListDriver.empty();
  s.shaderOn = !s.shaderDriver.empty();
  SetChanged(true);
}

// The size is not copied into the settings; SaveAll reads it from the box when it writes the INI
// file.
void TFormMain::combFontSizeChange() {
  SetChanged(true);
}

// Keeps just the file's name, without folder and last extension: "barvy.v2.rgb" is stored as
// "barvy.v2". The cut to 20 is made after the conversion to the stored form, so it counts that
// form's characters.
void TFormMain::bRGBClick() {
  const std::string folder = plat::AnsiToUtf8(cfgaccess::GetPathByName("INIT"));
  const std::string file = askFile("Výběr RGB souboru", folder, "RGB soubory (*.RGB *.rgb)");
  // An empty name means the dialog was cancelled.
  if (file.empty()) return;
  std::string base = QFileInfo(U(file)).completeBaseName().toUtf8().toStdString();
  base = Stored(U(base)).substr(0, 20);
  // Choosing the current file again must not mark the settings as changed.
  if (base == Settings().graphicRgb) return;
  Settings().graphicRgb = base;
  eRGB->setText(Shown(base));
  SetChanged(true);
}

// Switching the style toggles both radio buttons, one off and one on. Acting on the one that goes
// on runs SetPlotStyle once for the switch.
void TFormMain::OnClickrbPlotterNeu(bool on) {
  if (on) SetPlotStyle(false);
}

void TFormMain::OnClickrbPlotterAlt(bool on) {
  if (on) SetPlotStyle(true);
}

// Runs for typing alone, since it is connected to textEdited; the setText in LoadSucceeded does
// not come here. The name goes into Cfg() at once, but the registry is written by SaveAll, which
// looks at stationChanged_.
void TFormMain::eComputerNameChange(const QString& t) {
  Cfg().stationName = plat::Utf8ToAnsi(t.toUtf8().toStdString()).substr(0, 8);
  stationChanged_ = true;
  SetChanged(true);
}

// Shows the plotter page for the old style and hides it for the new one. Turning the old style on
// returns to plotter 1 and, outside loading, gives that plotter a driver if it has none.
void TFormMain::SetPlotStyle(bool old) {
  pcRegister->setTabVisible(pcRegister->indexOf(tsPlotter), old);
  if (old) {
    currentPlotter_ = 1;
    // A button that is already checked sends no toggled signal, so the page is also refreshed
    // explicitly at the end of this block.
    RGPlotter[0]->setChecked(true);
    // FormShow calls this before RunLoading has read the station file, so an empty driver name
    // says nothing yet and must not be filled in.
    if (!loading_ && cfgset::FirstWord(Settings().plotters[0].driverName).empty()) {
      // The trailing blank is part of the name, as in the plotter page's own constant, because
      // names are compared exactly. Row 1 is the first driver after the "<žádný>" row, and its
      // text becomes the plotter's message.
      SelectDriver("WDRIVER ", 1, 1);
      QSignalBlocker block(CBPlotterDriver);
      CBPlotterDriver->setCurrentIndex(1);
    }
    ShowPlotter();
    UpdatePlotterControls();
  }
  // During loading this call has no effect, so restoring the stored style does not count as a
  // change.
  SetChanged(true);
}

void TFormMain::BuildSupportPage() {
  tsSupport = new QWidget;
  tsSupport->setObjectName("tsSupport");
  auto* v = new QVBoxLayout(tsSupport);
  mSysInfo = new QPlainTextEdit;
  mSysInfo->setObjectName("mSysInfo");
  mSysInfo->setReadOnly(true);
  // Long report lines scroll instead of wrapping, and the fixed-pitch font set below keeps text
  // that is aligned with blanks in its columns.
  mSysInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Courier comes first; the system's own fixed font follows for machines that lack it.
  mono.setFamilies({"Courier", mono.family()});
  mSysInfo->setFont(mono);
  v->addWidget(mSysInfo, 1);
  auto* h = new QHBoxLayout;
  PrintSupp = new QPushButton("Tisk tech. informací");
  // The button that starts the copy tool said "Zeichnung wiederherstellen";
  // it says in Czech what the tool does for the user.
  StartDrawcopy = new QPushButton("Obnovit výkres");
  StartDrawcopy->setObjectName("StartDrawcopy");
  h->addWidget(PrintSupp);
  h->addStretch(1);
  h->addWidget(StartDrawcopy);
  v->addLayout(h);
  pcRegister->addTab(tsSupport, "Technické info");
  connect(PrintSupp, &QPushButton::clicked, this, [this] { PrintSuppClick(); });
  connect(StartDrawcopy, &QPushButton::clicked, this, [this] { StartDrawcopyClick(); });
}

void TFormMain::BuildInfoPage() {
  tsInformationen = new QWidget;
  tsInformationen->setObjectName("tsInformationen");
  auto* g = new QGridLayout(tsInformationen);
  // The system facts are read once, while the window is being built.
  const plat::SystemFacts sys = plat::GetSystemFacts();
  // Cuts a name to 16 characters and shows a placeholder text for an empty one.
  auto known = [](const std::string& s) { return s.empty() ? QString::fromUtf8("*nerozpoznáno*") : U(s).left(16); };
  eComputerName = new QLineEdit;
  eComputerName->setObjectName("eComputerName");
  // The same limit as the cut in eComputerNameChange.
  eComputerName->setMaxLength(8);
  g->addWidget(new QLabel("Jméno stanice:"), 0, 0);
  g->addWidget(eComputerName, 0, 1);
  auto* note = new QLabel("Jméno stanice je uloženo v registru, v hodnotě STATION klíče instalace; "
                          "soubory autoexec.bat a config.sys se nečtou ani nezapisují.");
  note->setWordWrap(true);
  g->addWidget(note, 1, 0, 1, 2);
  g->addWidget(new QLabel("Jméno počítače:"), 2, 0);
  g->addWidget(new QLabel(known(sys.computerName)), 2, 1);
  g->addWidget(new QLabel("Uživatel:"), 3, 0);
  g->addWidget(new QLabel(known(sys.userName)), 3, 1);
  g->addWidget(new QLabel("Operační systém:"), 4, 0);
  // " verze " where the system line had the English " Version ".
  g->addWidget(new QLabel(U(sys.systemName + " verze " + sys.release + " (" + sys.machine + ")")), 4, 1);
  g->setRowStretch(5, 1);
  pcRegister->addTab(tsInformationen, "Informace");
  connect(eComputerName, &QLineEdit::textEdited, this, [this](const QString& t) { eComputerNameChange(t); });
}

// ---- Start and loading ------------------------------------------------------------------------------

void TFormMain::showEvent(QShowEvent* e) {
  TQxForm::showEvent(e);
  // Show events can come repeatedly, for example when a hidden window is shown again, but loading
  // belongs to the first one. The flag is set before FormShow, so a show event arriving during
  // loading does not start it a second time.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TFormMain::FormShow() {
  // While loading_ is set, SetChanged does nothing and the settings handlers leave the data alone.
  loading_ = true;
  if (cfgaccess::ReportRegPathError()) {
    loading_ = false;
    // Closing waits for the event loop, because this code still runs inside the window's show
    // event.
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  plat::IniFile ini(IniFileName());
  // "2" means the old plot style; a missing entry counts as "1", the new style. SaveAll writes the
  // same two values.
  const bool old = ini.ReadString("PLOT", "OldStyle", "1") == "2";
  (old ? rbPlotterAlt : rbPlotterNeu)->setChecked(true);
  SetPlotStyle(old);
  setWindowTitle(windowTitle() + " " + kVersionStamp);
  cfgaccess::LoadFolderSwitches();
  // The message file of a user's own station is read where it ships.
  const std::string language = cfgaccess::GetCfgPathKey("LANGUAGE");
  cfgmsg::SetMessageFile(language == Cfg().installFolder ? plat::StationPath(language, "CONFIG7.MSG")
                                                         : language + "CONFIG7.MSG");
  statusInstall_->setText(U("VELMAR=" + plat::AnsiToUtf8(Cfg().installFolder)));
  // The result is kept until the queued call below. That call runs after the show event has
  // returned, so the error box or the filled pages do not appear in the middle of showing the
  // window.
  loadOk_ = RunLoading();
  loading_ = false;
  changed_ = false;
  QMetaObject::invokeMethod(this, [this] { loadOk_ ? LoadSucceeded() : LoadFailed(); }, Qt::QueuedConnection);
}

bool TFormMain::RunLoading() {
  // loadStep_ is set before the work it stands for, so after a failure it picks the matching
  // message in LoadFailed. A missing OUTPUT.LOG, for instance, stops at 4, and texts[4] names that
  // file. After success it stays at 5.
  loadStep_ = 1;
  if (Cfg().installFolder.empty()) return false;
  loadStep_ = 2;
  // The station file is read twice: into the settings that the pages edit, and into the list that
  // SaveAll writes back. The DRIVER folder is looked up after both, since the three description
  // files lie in it.
  if (!cfgset::ReadStationSettings(cfgaccess::StationFile())) return false;
  if (cfgaccess::CfgListLoad(cfgaccess::StationFile()) != 0) return false;
  const std::string driver = cfgaccess::GetPathByName("DRIVER");
  loadStep_ = 3;
  if (!cfgdesc::ReadVideoList(driver + "CRT9.LOG")) return false;
  loadStep_ = 4;
  if (!cfgdesc::ReadOutputList(driver + "OUTPUT.LOG")) return false;
  loadStep_ = 5;
  if (!cfgdesc::ReadPathCaptions(driver + "DISKLESS.DIR")) return false;
  return true;
}

void TFormMain::LoadFailed() {
  static const char* texts[] = {"", "VELMAR není zaregistrovaný!", "Nelze nalézt VOXT.CFG !",
                                "CRT9.LOG nelze nalézt!", "OUTPUT.LOG nelze nalézt!", "DISKLESS.DIR nelze nalézt!"};
  QApplication::beep();
  // A step outside 1 to 5 falls back to the first message. The button pressed does not matter; the
  // window closes either way.
  Box(texts[loadStep_ >= 1 && loadStep_ <= 5 ? loadStep_ : 1], plat::MB_OKCANCEL | plat::MB_ICONERROR);
  close();
}

void TFormMain::LoadSucceeded() {
  // Filling the lists and selecting rows sends the same signals as a user's choice, so the
  // handlers have to be held back until the pages match the loaded data.
  loading_ = true;
  CBPlotterDriver->clear();
  // The "<žádný>" row takes place 0, so output item i is found in row i + 1. SelectDriver relies
  // on row 0 meaning no driver.
  CBPlotterDriver->addItem("<žádný>");
  for (const cfgdesc::TOutputEntry& e : cfgdesc::OutputList().items) CBPlotterDriver->addItem(Shown(e.description));
  currentPlotter_ = 1;
  RGPlotter[0]->setChecked(true);
  ShowPlotter();
  BuildFolderRows();
  cbDefaultFont->clear();
  for (const cfgdesc::TVideoEntry& e : cfgdesc::VideoList().items) cbDefaultFont->addItem(Shown(e.description));
  FillSettingsPage();
  eComputerName->setText(Shown(Cfg().stationName));
  // Comes after FillSettingsPage, because the report takes the graphics text from the selected row
  // of the driver box.
  BuildReport();
  bottom_->show();
  pcRegister->show();
  pcRegister->setCurrentWidget(tsEinstellungen);
  UpdatePlotterControls();
  // Cleared before SetChanged, which would otherwise return at once and leave the button and state
  // line as they were.
  loading_ = false;
  SetChanged(false);
}

void TFormMain::FillSettingsPage() {
  const auto& s = Settings();
  // The first entry with the stored driver name is selected. If none matches, the box shows row 0
  // while the settings keep their own driver, because loading_ stops the change handler.
  int pick = 0;
  for (int i = 0; i < cfgdesc::VideoList().Count(); ++i)
    if (plat::AnsiSameText(cfgdesc::VideoList().Item(i)->graphicsDriver, s.graphicsDriver)) {
      pick = i;
      break;
    }
  cbDefaultFont->setCurrentIndex(pick);
  plat::IniFile ini(IniFileName());
  // A missing entry counts as "8". A size that is not in the list selects the first row: "12"
  // gives row 3, while "9" is not found and shows "6".
  const int size = combFontSize->findText(U(ini.ReadString("GDI", "GROESSE", "8")));
  combFontSize->setCurrentIndex(size < 0 ? 0 : size);
  eRGB->setText(Shown(s.graphicRgb));
}

void TFormMain::SetChanged(bool value) {
  // Programmatic changes during loading are not the user's, so they leave the flag, the button and
  // the state line alone.
  if (loading_) return;
  changed_ = value;
  ButtonTake->setEnabled(value);
  statusChanged_->setText(value ? "změněno" : "");
}

// ---- Saving --------------------------------------------------------------------------------------------

void TFormMain::SaveAll() {
  // The backup holds the file as loaded, before this save's changes.
  cfgaccess::CfgListSave(cfgaccess::StationBackupFile());
  // Leaving here skips the INI file and the registry too, and the change mark stays, so Převzít
  // can be pressed again.
  if (!cfgset::WriteStationSettings()) {
    Box("Soubor " + plat::AnsiToUtf8(cfgaccess::StationFile()) +
            " nelze zapsat; zůstal beze změny. Změny nastavení nebyly uloženy.",
        plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  plat::IniFile ini(IniFileName());
  const QString size = combFontSize->currentText();
  ini.WriteString("GDI", "GROESSE", size.isEmpty() ? "8" : size.toStdString());
  ini.WriteString("PLOT", "OldStyle", rbPlotterAlt->isChecked() ? "2" : "1");
  if (cfgaccess::CfgListSave(cfgaccess::StationFile()) != 0) {
    Box("Soubor " + plat::AnsiToUtf8(cfgaccess::StationFile()) + " nelze zapsat; zůstal beze změny.",
        plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  // The station file is written at this point. The station name follows separately, and a failure
  // there sets the mark again.
  SetChanged(false);
  if (stationChanged_) {
    const std::string name = Cfg().stationName;
    if (cfgaccess::WriteStationName(name)) {
      // Cleared on success alone; after a failed registry write the flag stays set and the next
      // save tries again.
      stationChanged_ = false;
    } else {
      Box("Jméno stanice nelze zapsat do registru (hodnota STATION).", plat::MB_OK | plat::MB_ICONERROR);
      SetChanged(true);
    }
  }
}

// ---- Report, printing, copy tool, help ---------------------------------------------------------------

void TFormMain::BuildReport() {
  cfgreport::TReportInput in;
  in.graphicsText = cbDefaultFont->currentText().toUtf8().toStdString();
  in.swapBlocks = std::to_string(Settings().maxMemBlocks);
  // Shown, so in the locale's form as every field shows its numbers (the
  // C library's, which this program leaves as the user's, is not asked).
  in.scaleFactor = ShownDecimals(QString::asprintf("%5.3f", Settings().scaleCorrect)).toStdString();
  // The namespace's function of the same name composes the lines; this method supplies the values
  // known to the window and shows the result.
  QStringList lines;
  for (const std::string& l : cfgreport::BuildReport(in)) lines << U(l);
  mSysInfo->setPlainText(lines.join('\n'));
}

void TFormMain::PrintSuppClick() {
  std::string printer, pdf;
  if (!askPrintTarget(printer, pdf)) return;
  adprint::PrintSetup setup;
  setup.printer = printer;
  setup.file = pdf;
  setup.title = "Technické info";
  adprint::PrintJob job;
  // The job has to be begun before its painter is requested.
  if (job.Begin(setup) != adprint::kPrintOk) {
    Box("Tisk nelze spustit.", plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  auto* p = static_cast<QPainter*>(job.NativePainter());
  if (p) {
    p->setFont(mSysInfo->font());
    // One line height serves as the line step, the left margin and the top and bottom margins.
    const int step = p->fontMetrics().lineSpacing();
    const int pageHeight = p->device()->height();
    int y = step;
    for (const QString& line : mSysInfo->toPlainText().split('\n')) {
      // y is the text's baseline. With a page height of 1000 and a step of 20, lines stand at 20,
      // 40 and so on up to 980, which makes 49; the next would be at 1000, so it starts a new page
      // at 20.
      if (y > pageHeight - step) {
        job.NewPage();
        y = step;
      }
      p->drawText(step, y, line);
      y += step;
    }
  }
  // A job that was begun is ended here even when it gave no painter.
  if (job.End() != adprint::kPrintOk) Box("Tisk se nepodařilo dokončit.", plat::MB_OK | plat::MB_ICONERROR);
}

// copyToolPid_ is 0 until a first successful start. An empty start stamp is taken to mean that the
// remembered process is gone, and a new copy may start.
void TFormMain::StartDrawcopyClick() {
  // One copy tool at a time: a copy started before that still runs is left alone.
  if (copyToolPid_ > 0 && !plat::ProcessStartStamp(copyToolPid_).empty()) return;
  const std::string program = plat::ProgramFolder() + "drawcopy";
  int pid = 0;
  if (!plat::StartProcess(program, {}, {}, nullptr, &pid)) {
    Box("Program " + plat::AnsiToUtf8(program) + " nelze spustit.", plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  // Remembered after a successful start alone, so a failed attempt does not replace the earlier
  // process number.
  copyToolPid_ = pid;
}

// The help file name serves as a folder holding one page per context; context 55 gives a path
// ending in "/55.html". The result is UTF-8, as openPage expects.
std::string TFormMain::HelpPage() const {
  return plat::AnsiToUtf8(cfgaccess::HelpFileName()) + "/" + std::to_string(helpContext_) + ".html";
}

void TFormMain::ButtonHelpClick() {
  const std::string page = HelpPage();
  // The file check comes first, so openPage is not called for a missing page. Both failures lead
  // to the same message.
  if (!plat::FileExists(plat::Utf8ToAnsi(page)) || !openPage(page))
    Box("Stránka nápovědy " + page + " nebyla nalezena.", plat::MB_OK | plat::MB_ICONINFORMATION);
}

// The folder page decides about watched events; its result is passed on unchanged.
bool TFormMain::eventFilter(QObject* watched, QEvent* e) { return FolderEventFilter(watched, e); }
