// The copy tool's main dialog and settings dialog.
#include "tools/drawcopy/ui/copydialogs.h"

#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "libs/drawdir/include/drawdir.h"
#include "platform/registry/registry.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace drawcopy {

namespace {

// This pair converts between Qt's text and the UTF-8 std::string that the settings, the engine
// options and the file helpers below use. Texts in the OEM or ANSI code page must be converted to
// UTF-8 before they come here.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// The platform layer and drawdir take file names in the ANSI code page.
std::string A(const std::string& utf8) { return plat::Utf8ToAnsi(utf8); }
// Takes the name in UTF-8 and converts it itself, as IsFolder does, so a caller must not pass a
// name that has already gone through A().
bool IsFile(const std::string& utf8) { return plat::FileExists(A(utf8)); }
bool IsFolder(const std::string& utf8) { return plat::DirectoryExists(A(utf8)); }

// Gives the part before the last '/', without the slash: "/data/plan.vx6" gives "/data". Both
// "plan.vx6" and "/plan.vx6" give an empty text, so callers take an empty folder as nothing to
// check.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Why a file cannot be read: missing file, missing folder, or another cause.
QString ReadProblem(const std::string& path) {
  // An empty result means that the file is there. The folder is tested before the name itself, so
  // a wrong path is reported as such and not as a missing file.
  if (IsFile(path)) return {};
  std::string folder = FolderOf(path);
  if (!folder.empty() && !IsFolder(folder)) return QString::fromUtf8("Cesta nebyla nalezena!");
  if (IsFolder(path)) return QString::fromUtf8("Soubor nelze otevřít!");
  return QString::fromUtf8("Soubor nebyl nalezen!");
}

// The position in this table is the bit number in CopySettings::flags: entry 0 is bit 0, entry 6
// is bit 6. Reordering the texts would change the meaning of flags already stored in the registry.
const char* const kFlagTexts[7] = {
    "&Potvrdit každou fólii",         "Vypisovat systémové &atributy", "&Vypisovat atributy symbolu",
    "&Výstup entit atributu",         "&Ignorovat nastavení a situace", "&Odstranit symboly bez reference",
    "&Storno při varování nebo chybě",
};

}  // namespace

// ---- settings in the registry store ------------------------------------------

void CopySettings::Load() {
  plat::Registry r(plat::HKEY_CURRENT_USER);
  if (!r.OpenKeyReadOnly(kKey)) return;
  std::string text;
  int32_t n = 0;
  if (!r.TryReadString("WindowPosition", &text)) return;
  // "120 80" gives left 120 and top 80. A text without numbers leaves both at -1, and the main
  // dialog then does not move itself.
  std::sscanf(text.c_str(), "%d %d", &left, &top);
  if (!r.TryReadString("LastSourceFileName", &source)) return;
  if (!r.TryReadString("LastTargetFileName", &target)) return;
  if (!r.TryReadString("LastSelSrcPath", &lastSourceFolder)) return;
  if (!r.TryReadString("LastSelTargetPath", &lastTargetFolder)) return;
  if (!r.TryReadInteger("WarningLevel", &n)) return;
  // Brings a stored level into 0 to 9: -1 becomes 0 and 12 becomes 9. A level between the two that
  // the settings dialog offers, such as 5, is kept until that dialog is accepted.
  level = n < 0 ? 0 : (n > 9 ? 9 : n);
  if (!r.TryReadString("DefaultDrawingName", &prototype)) return;
  if (!r.TryReadInteger("Flags", &n)) return;
  // Keeps the seven bits that have a check box: a stored 133 (128 + 5) becomes 5.
  flags = static_cast<uint8_t>(n & 0x7F);
}

// A failure is not reported to the caller. The writes are joined with &&, so values after a failed
// one keep what the registry held before. prototypeFolder and onlyLayer are not written and last
// only as long as the object.
void CopySettings::Save() const {
  plat::Registry r(plat::HKEY_CURRENT_USER);
  if (!r.OpenKey(kKey, true)) return;
  (void)(r.WriteString("WindowPosition", std::to_string(left) + " " + std::to_string(top)) &&
         r.WriteString("LastSourceFileName", source) && r.WriteString("LastTargetFileName", target) &&
         r.WriteString("LastSelSrcPath", lastSourceFolder) && r.WriteString("LastSelTargetPath", lastTargetFolder) &&
         r.WriteInteger("WarningLevel", level) && r.WriteString("DefaultDrawingName", prototype) &&
         r.WriteInteger("Flags", flags));
}

// ---- boxes and pickers ----------------------------------------------------------

void DialogHost::Notify(QWidget* parent, const QString& text, bool error) {
  // The error flag only chooses the icon and kind of box; both calls are modal and return when the
  // user has closed the box.
  if (error)
    QMessageBox::critical(parent, QString(), text);
  else
    QMessageBox::warning(parent, QString(), text);
}

bool DialogHost::Ask(QWidget* parent, const QString& text) {
  // Anything but Yes counts as a refusal, so AskToEnd keeps the program open unless the user
  // agrees.
  return QMessageBox::question(parent, QStringLiteral("drawcopy"), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QString DialogHost::PickFile(QWidget* parent, bool save, const QString& folder, const QString& filter) {
  return save ? QFileDialog::getSaveFileName(parent, QString(), folder, filter)
              : QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

// ---- settings dialog --------------------------------------------------------------

COptionDlg::COptionDlg(CopySettings& settings, DialogHost& host, QWidget* parent)
    : QDialog(parent), s_(settings), host_(host) {
  // The widgets are made without a parent; the layouts hand them to the dialog, which deletes
  // them. The constructor first builds the controls, then fills them from the settings, and writes
  // nothing back to s_.
  setWindowTitle(QString::fromUtf8("Nastavení"));
  auto* grid = new QGridLayout(this);
  // Each label's mnemonic takes the user to its field (a label without its
  // field would show the "&" as it stands).
  auto* layersLabel = new QLabel(QString::fromUtf8("Kopírovat pouze tyto &fólie:"));
  grid->addWidget(layersLabel, 0, 0);
  layers_ = new QComboBox;
  layersLabel->setBuddy(layers_);
  grid->addWidget(layers_, 0, 1, 1, 2);
  auto* prototypeLabel = new QLabel(QString::fromUtf8("&Prototyp:"));
  grid->addWidget(prototypeLabel, 1, 0);
  prototype_ = new QLineEdit;
  prototypeLabel->setBuddy(prototype_);
  // The written field takes at most 80 characters; a longer path (typed,
  // picked or stored) was cut without a word to another name and the run
  // refused that. Nothing stores the path in a record of fixed size (the
  // copy takes any name, the registry a text), so the field keeps it whole.
  grid->addWidget(prototype_, 1, 1);
  auto* browse = new QPushButton(QString::fromUtf8("&Výběr..."));
  grid->addWidget(browse, 1, 2);
  // The group's caption named the setting in English too ("(Warninglevel)").
  auto* group = new QGroupBox(QString::fromUtf8("Úroveň varování:"));
  auto* gl = new QVBoxLayout(group);
  level3_ = new QRadioButton(QString::fromUtf8("Rušit pouze vážné chyby &výkresu"));
  level9_ = new QRadioButton(QString::fromUtf8("&Vypsat všechny chyby"));
  gl->addWidget(level3_);
  gl->addWidget(level9_);
  grid->addWidget(group, 2, 0, 1, 3);
  // Box i stands for bit i, and the boxes fill grid rows 3 to 9. The button row is therefore at
  // row 10; an eighth box would need that row moved too.
  for (int i = 0; i < 7; ++i) {
    flags_[i] = new QCheckBox(QString::fromUtf8(kFlagTexts[i]));
    grid->addWidget(flags_[i], 3 + i, 0, 1, 3);
  }
  auto* buttons = new QHBoxLayout;
  auto* reset = new QPushButton(QString::fromUtf8("&Zpět"));
  auto* cancel = new QPushButton(QString::fromUtf8("Storno"));
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  buttons->addWidget(reset);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  grid->addLayout(buttons, 10, 0, 1, 3);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &COptionDlg::accept);

  (s_.level > 3 ? level9_ : level3_)->setChecked(true);
  // The empty first entry is there even when no drawing can be read. Choosing it gives an empty
  // onlyLayer on OK.
  layers_->addItem(QString());
  // f stays -1 without a source, and a failed open also gives a negative value. The layer list is
  // then skipped and the rest of the dialog still works.
  int32_t f = s_.source.empty() ? -1 : VXOpenVx3(A(s_.source).c_str(), 3);
  if (f >= 0) {
    VXLyrRec l;
    // The layers are a linked chain read from the file. The guard ends the walk after 65536
    // entries, so a chain that leads back to itself cannot hang the dialog.
    int guard = 0;
    for (bool ok2 = VXLyrFirst(&l, f) && !VXLyrNil(&l); ok2 && guard < 65536; ++guard) {
      char name[9];
      VXGetLyrName(&l, name, sizeof name);
      std::string n = name;
      // Cuts the spaces at the end of the name before it is shown. The name is in the OEM code
      // page, so it is converted to UTF-8 for the list, and accept() converts the choice back.
      n.resize(plat::TrimTextRightOf(n, " ").size());
      layers_->addItem(Q(plat::OemToUtf8(n)));
      VXLyrRec next;
      // The walk goes on only while this record has a successor, the successor can be read and it
      // is not the nil record. The next record is read into its own variable because the current
      // one is still the argument of the call.
      ok2 = !VXIsNil(l.next) && VXLyrNext(&l, &next, f) && !VXLyrNil(&next);
      l = next;
    }
    VXCloseVx3(f);
  }
  // The reverse of the packing in accept(): flags 5 (binary 101) ticks boxes 0 and 2.
  for (int i = 0; i < 7; ++i) flags_[i]->setChecked((s_.flags >> i) & 1);
  prototype_->setText(Q(s_.prototype));
  // The list starts at the empty entry each time the dialog opens, whatever onlyLayer holds, so OK
  // without a new choice clears the layer.
  layers_->setCurrentIndex(0);
}

void COptionDlg::Browse() {
  QString p = host_.PickFile(this, false, Q(s_.prototypeFolder), QStringLiteral("*.vx6 soubory (*.vx6)"));
  if (p.isEmpty()) return;
  prototype_->setText(p);
  // Remembered at once, so the next pick starts in this folder even if the dialog is then
  // cancelled.
  s_.prototypeFolder = FolderOf(S(p));
}

// Changes only the controls. The settings stay as they were until OK, so Storno after this button
// still keeps the old values.
void COptionDlg::Reset() {
  level3_->setChecked(true);
  layers_->setCurrentIndex(0);
  prototype_->clear();
  for (QCheckBox* c : flags_) c->setChecked(false);
}

void COptionDlg::accept() {
  // The prototype is checked before anything is written to s_. A refused name leaves the settings
  // untouched and the dialog open, with the name selected for correction. An empty name is
  // allowed.
  const std::string proto = S(prototype_->text());
  if (!proto.empty()) {
    QString why = ReadProblem(proto);
    if (!why.isEmpty()) {
      host_.Notify(this, Q(proto) + " : " + why, false);
      prototype_->selectAll();
      prototype_->setFocus();
      return;
    }
  }
  s_.level = level3_->isChecked() ? 3 : 9;
  s_.prototype = proto;
  s_.onlyLayer = plat::Utf8ToOem(S(layers_->currentText()));
  // Boxes 0 and 2 ticked give 1 | 4 = 5. The value is built from zero, so cleared boxes lose their
  // bits.
  uint8_t f = 0;
  for (int i = 0; i < 7; ++i)
    if (flags_[i]->isChecked()) f |= uint8_t(1u << i);
  s_.flags = f;
  QDialog::accept();
}

// ---- about box ---------------------------------------------------------------------

const char* const kAboutItemText = "&Info o drawcopy...";

namespace {

// Without an application icon the style's drive icon is used, so the menu button and the about box
// are not left blank.
QIcon ProgramIcon() {
  QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon) : icon;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Info o drawcopy"));
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  row->addWidget(icon);
  line_ = new QLabel(QString::fromUtf8("drawcopy, verze 3.0"));
  row->addWidget(line_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addWidget(buttons);
}

// ---- main dialog -------------------------------------------------------------------

CWdrwcopyDlg::CWdrwcopyDlg(const MessageTable& table, DialogHost& host, std::string viewer, QWidget* parent)
    : QDialog(parent), table_(table), host_(host), viewer_(std::move(viewer)) {
  setWindowTitle(QStringLiteral("drawcopy"));
  auto* grid = new QGridLayout(this);
  // Must come before the menu button is made, because the button takes its picture from
  // windowIcon().
  setWindowIcon(ProgramIcon());
  // The window menu: the window manager's menu is out of reach, so the dialog
  // carries its own, behind the program icon, with a separator and the about
  // item after the window's own entries.
  windowMenu_ = new QMenu(this);
  // close() goes through closeEvent(), so this entry asks the closing question, unlike Esc.
  windowMenu_->addAction(QString::fromUtf8("&Zavřít"), this, [this] { close(); });
  if (*kAboutItemText) {
    windowMenu_->addSeparator();
    about_ = windowMenu_->addAction(QString::fromUtf8(kAboutItemText), this, [this] { About(); });
  }
  windowMenuButton_ = new QToolButton;
  windowMenuButton_->setIcon(windowIcon());
  windowMenuButton_->setAutoRaise(true);
  windowMenuButton_->setPopupMode(QToolButton::InstantPopup);
  windowMenuButton_->setMenu(windowMenu_);
  windowMenuButton_->setAccessibleName(QString::fromUtf8("Systémová nabídka"));
  auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(menuKey, &QShortcut::activated, this, [this] { windowMenuButton_->showMenu(); });
  grid->addWidget(windowMenuButton_, 0, 0, 1, 1, Qt::AlignLeft);
  // Each label's mnemonic takes the user to its field.
  auto* sourceLabel = new QLabel(QString::fromUtf8("&Zdrojový soubor:"));
  grid->addWidget(sourceLabel, 1, 0);
  source_ = new QLineEdit;
  sourceLabel->setBuddy(source_);
  grid->addWidget(source_, 1, 1);
  auto* browseSource = new QPushButton(QString::fromUtf8("Vý&běr"));
  grid->addWidget(browseSource, 1, 2);
  auto* targetLabel = new QLabel(QString::fromUtf8("&Cílový soubor:"));
  grid->addWidget(targetLabel, 2, 0);
  target_ = new QLineEdit;
  targetLabel->setBuddy(target_);
  grid->addWidget(target_, 2, 1);
  auto* browseTarget = new QPushButton(QString::fromUtf8("&Výběr"));
  grid->addWidget(browseTarget, 2, 2);
  progress_ = new QPlainTextEdit;
  progress_->setReadOnly(true);
  grid->addWidget(progress_, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  auto* settings = new QPushButton(QString::fromUtf8("&Nastavení..."));
  start_ = new QPushButton(QString::fromUtf8("&START"));
  auto* errors = new QPushButton(QString::fromUtf8("S&eznam chyb"));
  auto* end = new QPushButton(QString::fromUtf8("Konec"));
  for (QPushButton* b : {settings, start_, errors, end}) buttons->addWidget(b);
  grid->addLayout(buttons, 4, 0, 1, 3);
  connect(browseSource, &QPushButton::clicked, this, [this] { BrowseSource(); });
  connect(browseTarget, &QPushButton::clicked, this, [this] { BrowseTarget(); });
  connect(settings, &QPushButton::clicked, this, [this] { Settings(); });
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(errors, &QPushButton::clicked, this, [this] { ErrorList(); });
  connect(end, &QPushButton::clicked, this, &CWdrwcopyDlg::accept);

  // The stored values must be loaded before the window is placed and the two fields are filled
  // from them.
  s_.Load();
  // Both coordinates must be zero or more. The default of -1 means that no position is stored, and
  // the placing is then left to the window system.
  if (s_.left >= 0 && s_.top >= 0) move(s_.left, s_.top);
  source_->setText(Q(s_.source));
  target_->setText(Q(s_.target));
  source_->selectAll();
}

void CWdrwcopyDlg::BrowseSource() {
  QString p = host_.PickFile(this, false, Q(s_.lastSourceFolder),
                             QString::fromUtf8("Výkresy (*.vx?);;Symboly (*.sm?)"));
  if (p.isEmpty()) return;
  source_->setText(p);
  s_.lastSourceFolder = FolderOf(S(p));
  target_->setFocus();
}

void CWdrwcopyDlg::BrowseTarget() {
  const std::string src = S(source_->text());
  if (src.empty()) {
    host_.Notify(this, QString::fromUtf8("Prosím vyberte zdrojový soubor!"), false);
    source_->setFocus();
    return;
  }
  // The extension is what follows the first '.' of the source's file name.
  // The written rule takes the first '.' of the whole field, which makes a
  // folder's dot ("/home/jan.novak/plan.vx6") the extension's start and
  // refuses a sound drawing: the name's own first '.' is taken.
  const size_t slash = src.find_last_of("/\\");
  // For "/a.b/plan.VX5" the last slash is at 4, the search starts at 5 and finds the dot at 9,
  // which gives "vx5" after lowering. A name without a dot gives an empty extension and is treated
  // as a drawing.
  size_t dot = src.find('.', slash == std::string::npos ? 0 : slash + 1);
  QString ext = dot == std::string::npos ? QString() : Q(src.substr(dot + 1)).toLower();
  QString filter;
  if (ext.isEmpty() || ext == "vx6" || ext == "vx5" || ext == "vx3")
    filter = QStringLiteral("*.vx6 soubory (*.vx6)");
  else if (ext == "sm6" || ext == "sm5" || ext == "sm3")
    filter = QStringLiteral("*.sm6 soubory (*.sm6)");
  else {
    host_.Notify(this, Q(src.substr(dot + 1)) + " : " + QString::fromUtf8("Chybná přípona souboru!"), false);
    source_->selectAll();
    source_->setFocus();
    return;
  }
  QString p = host_.PickFile(this, true, Q(s_.lastTargetFolder), filter);
  if (p.isEmpty()) return;
  target_->setText(p);
  s_.lastTargetFolder = FolderOf(S(p));
}

void CWdrwcopyDlg::Settings() {
  // The settings dialog reads its layer list from s_.source, so the text now in the field must be
  // copied there before the dialog is constructed.
  s_.source = S(source_->text());
  COptionDlg dlg(s_, host_, this);
  dlg.exec();
}

void CWdrwcopyDlg::Start() {
  const std::string src = S(source_->text());
  if (src.empty()) {
    host_.Notify(this, QString::fromUtf8("Prosím vyberte zdrojový soubor!"), false);
    source_->setFocus();
    return;
  }
  if (QString why = ReadProblem(src); !why.isEmpty()) {
    host_.Notify(this, Q(src) + " : " + why, false);
    source_->selectAll();
    source_->setFocus();
    return;
  }
  std::string dst = S(target_->text());
  if (dst.empty()) {
    host_.Notify(this, QString::fromUtf8("Prosím vyberte cílový soubor!"), false);
    target_->setFocus();
    return;
  }
  // The target is only looked at, never opened for writing.
  std::string checked = dst;
  size_t slash = checked.find_last_of('/');
  // Only the file name counts here: "/a.b/plan" is checked as "/a.b/plan.vx6" although its folder
  // has a dot. The added ending serves the checks and their message; the engine gets the target as
  // typed.
  if (checked.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) checked += ".vx6";
  QString problem;
  const std::string folder = FolderOf(checked);
  // A folder of that name is refused as well as a file. A target without a folder part skips the
  // folder test below.
  if (IsFile(checked) || IsFolder(checked))
    problem = QString::fromUtf8("Soubor již existuje!\nProsím zadejte nové jméno.");
  else if (!folder.empty() && !IsFolder(folder))
    problem = QString::fromUtf8("Cesta nebyla nalezena!");
  if (!problem.isEmpty()) {
    host_.Notify(this, Q(checked) + " : " + problem, false);
    target_->selectAll();
    target_->setFocus();
    return;
  }
  // The question about a layer lets events through while the run waits for its answer, so the
  // disabled button keeps a second run from starting inside the first.
  start_->setEnabled(false);
  progress_->clear();
  RunOptions o;
  o.source = src;
  o.target = dst;
  o.onlyLayer = s_.onlyLayer;
  o.level = s_.level;
  o.prototype = s_.prototype;
  o.flags = s_.flags;
  // Both callbacks use this dialog and are called while it is inside Run(). The engine is local to
  // this method and ends with it.
  CopyEngine engine(table_, [this](const std::string& line) { progress_->appendPlainText(Q(line)); },
                    [this](const std::string& layer) {
                      return host_.Ask(this, Q(LayerQuestion(layer)));
                    });
  try {
    RunSummary sum = engine.Run(o);
    if (sum.recordsDropped > 0)
      progress_->appendPlainText(QString::fromUtf8("V cíli chybí záznamů zdroje: ") +
                                 QString::number(sum.recordsDropped) + " (viz " + Q(sum.logPath) + ")");
  } catch (const FatalError& e) {
    // A code of 0 is replaced, because fatal() gives 0 when there was no fatal end. The start
    // button stays disabled, since the dialog closes after the boxes.
    FatalStop(e.code() ? e.code() : kFatalNoLog, e.what());
    ending_ = true;
    QDialog::reject();
    return;
  }
  progress_->appendPlainText(QString::fromUtf8("A je to hotovo."));
  start_->setEnabled(true);
}

// The fatal boxes of a run that stopped: the code's text with its cause,
// then the termination notice. The written rule shows the code's text
// alone, and no box for a log that cannot be written (code -1); then the
// user met "Program bude ukončen!" without a reason. Every fatal end names
// its cause here (the file and why it failed), under the code's text when
// the code has one.
void CWdrwcopyDlg::FatalStop(int code, const char* cause) {
  fatal_ = code;
  // The code's text and the cause share one box, with a line break only when both are there. If
  // both are empty, just the termination notice is shown.
  QString text = QString::fromUtf8(FatalText(code));
  if (cause && *cause) text += (text.isEmpty() ? "" : "\n") + QString::fromUtf8(cause);
  if (!text.isEmpty()) host_.Notify(this, text, true);
  host_.Notify(this, QString::fromUtf8(kTerminationNotice), false);
}

// The picker starts in the last source folder but does not change it, so looking at a log does not
// move the next source pick.
void CWdrwcopyDlg::ErrorList() {
  QString p = host_.PickFile(this, false, Q(s_.lastSourceFolder),
                             QString::fromUtf8("drawcopy chybový soubor (*.err)"));
  if (p.isEmpty()) return;
  // The viewer gets the path as its one argument: no shell is involved.
  if (!plat::StartProcess(viewer_, {A(S(p))}, {}))
    host_.Notify(this, p + " : " + QString::fromUtf8("Soubor nelze otevřít!"), false);
}

void CWdrwcopyDlg::About() {
  CAboutDlg dlg(this);
  dlg.exec();
}

void CWdrwcopyDlg::contextMenuEvent(QContextMenuEvent* e) { windowMenu_->exec(e->globalPos()); }

bool CWdrwcopyDlg::AskToEnd() {
  // A refusal returns before anything is copied, so the settings and the registry stay as they
  // were. Fields and position are taken only now, at the end of the session.
  if (!host_.Ask(this, QString::fromUtf8("Přejete si program ukončit?"))) return false;
  s_.source = S(source_->text());
  s_.target = S(target_->text());
  s_.left = x();
  s_.top = y();
  s_.Save();
  return true;
}

void CWdrwcopyDlg::accept() {
  if (AskToEnd()) {
    // Set before the base call, so a close event sent while the dialog closes passes closeEvent()
    // without a second question.
    ending_ = true;
    QDialog::accept();
  }
}

// Esc ends the dialog without the question and without storing anything.
void CWdrwcopyDlg::reject() {
  ending_ = true;
  QDialog::reject();
}

void CWdrwcopyDlg::closeEvent(QCloseEvent* e) {
  // Reached from the window's close button and the menu's close entry. An ignored event keeps the
  // dialog open.
  if (ending_ || AskToEnd()) {
    ending_ = true;
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace drawcopy
