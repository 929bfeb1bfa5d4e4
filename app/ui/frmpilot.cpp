// The start assistant and the save dialog of drawings.
#include "app/ui/frmpilot.h"

#include <QPointer>

#include <algorithm>

#include "app/ui/countwords.h"
#include "shell/drawfiletexts.h"
#include "shell/dwgload.h"
#include "shell/dwgstart.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dwgstate.h"
#include "pictures/pof/pof.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QMouseEvent>
#include <QImage>
#include <QPixmap>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Supplies the shell with a modal start assistant and a save dialog through the runner functions
// that StartDialogsInstall registers. RunStart builds a TStartDialog, whose FormCreate makes the
// widgets, reads folders and ini values and fills the lists before any signal is connected. From
// then on the handlers change dwgFolder_, protoFolder_ and historyShown_, and end in
// UpdateOkButton. OK goes to OkNewPage or OkExistingPage, which leave the result in chosen_ for
// RunStart to hand back. Names are held as ANSI strings and converted to QString at the widgets,
// so text crossing that border goes through Q, QFolder or Ansi.
constexpr const char* kSection = "START-ASSISTENT";
QWidget* g_owner = nullptr;

// RegisterDrawingFileTexts runs before each lookup, so the ids resolve however early a dialog
// asks. The resource text is ANSI and has to pass through UTF-8 to become a QString.
QString Res(int id) {
  RegisterDrawingFileTexts();
  std::string s;
  GetResourceString(id, s);
  return QString::fromStdString(plat::AnsiToUtf8(s));
}

std::string Ansi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
QString Q(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }
// A folder as the user reads it: "/" separators, whatever the settings hold.
QString QFolder(const std::string& ansi) { return Q(plat::SlashPath(ansi)); }

// Lets callers join folder and file name by plain concatenation: "C:\DWG" becomes "C:\DWG\", while
// "C:\DWG/" is kept as it is. An empty folder stays empty, since a lone separator would turn it
// into the root.
std::string WithSeparator(std::string f) {
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '\\';
  return f;
}

// The files of a folder that match the masks (without regard to case), sorted.
QStringList DrawingFiles(const std::string& folder, const QStringList& masks = {"*.VX6"}) {
  // Qt lists the plain files here and the masks are applied by hand below. The break after a hit
  // keeps a name that fits two masks from being listed twice.
  QDir dir(QString::fromStdString(plat::NativePath(folder)));
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  QStringList all = dir.entryList();
  QStringList out;
  for (const QString& n : all)
    for (const QString& m : masks)
      if (QDir::match(m, n)) {  // QDir::match ignores case
        out << n;
        break;
      }
  return out;
}

// The existing drawings of a folder: the drawing files, and the drawings
// found only under their locked name (open in another program, or left so
// by one that died: choosing one gives it its name back or opens it
// read-only, as the open's check decides).
QStringList ExistingDrawings(const std::string& folder, const QStringList& masks) {
  // The folder must end with a separator, because the name is appended to it directly below.
  QStringList out = DrawingFiles(folder, masks);
  for (const QString& locked : DrawingFiles(folder, {"*.VXL"})) {
    // Cuts the four characters of ".VXL" and puts the drawing's extension in their place:
    // "PLAN.VXL" is offered as "PLAN.VX6". The tests below drop it when that name is already in
    // the list, when the current masks would not show it, or when DwgFileFound does not confirm
    // it.
    const QString name = locked.left(locked.size() - 4) + ".VX6";
    const bool listed = std::any_of(out.begin(), out.end(), [&](const QString& n) {
      return n.compare(name, Qt::CaseInsensitive) == 0;
    });
    const bool shown = std::any_of(masks.begin(), masks.end(), [&](const QString& m) { return QDir::match(m, name); });
    if (!listed && shown && DwgFileFound(plat::FromNativePath(plat::NativePath(folder) + name.toStdString())))
      out << name;
  }
  // Names taken from locked files were appended at the end, so the list is sorted again, without
  // regard to case as in DrawingFiles.
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return out;
}

// A folder the user names: when it is not there, created after a question.
bool EnsureFolder(const std::string& folder) {
  // True means the folder exists on return, whether it was there or has just been made. A refused
  // question returns false silently; a failed creation shows an error first. Callers keep their
  // old folder on false.
  if (plat::DirectoryExists(folder)) return true;
  const QString q = Res(kResCreateFolder).replace("%s", Q(folder));
  if (plat::MessageBox(Ansi(q), Ansi(Res(kResVelmarCaption)), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return false;
  if (plat::Path::FromText(folder).MakeFolder()) return true;
  plat::MessageBox(Ansi(Res(kResFolderNotCreated).replace("%s", Q(folder))), Ansi(Res(kResVelmarCaption)),
                   plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

QString FileTime(const QDateTime& t) { return t.toString("dd.MM.yyyy, hh:mm:ss"); }

// Leaves the list without a current row, so a caller that wants a selection must follow with
// SelectText. The tooltip repeats the entry for names wider than the list.
void FillList(QListWidget* list, const QStringList& items) {
  list->clear();
  list->addItems(items);
  for (int i = 0; i < list->count(); ++i) list->item(i)->setToolTip(list->item(i)->text());
}

// Falls back to the first row when the text is not found, which also covers an empty text. An
// empty list keeps no current row, and UpdateOkButton relies on that to disable OK.
void SelectText(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
      list->setCurrentRow(i);
      return;
    }
  if (list->count() > 0) list->setCurrentRow(0);
}

// The assistant while it is shown (for CloseStartDialog).
QPointer<TStartDialog> g_shown;

// The dialog lives on this stack frame, so g_shown is set just for the time of exec. The closer's
// reject() ends exec and makes this return false with chosen untouched. An accepted dialog with an
// empty name also counts as no choice.
bool RunStart(bool newPage, std::string& chosen) {
  TStartDialog dlg(g_owner, newPage);
  g_shown = &dlg;
  const int answer = dlg.exec();
  g_shown = nullptr;
  if (answer != QDialog::Accepted) return false;
  chosen = dlg.ChosenFile();
  return !chosen.empty();
}

// The name is both proposal and result; it is written when a file was accepted and otherwise keeps
// the caller's value. Mode 2 differs in the window title alone. With the default suffix, a typed
// "PLAN" comes back as "PLAN.VX6".
bool RunSave(std::string& name, int mode) {
  TQxSaveDialog dlg(g_owner);
  if (mode == 2) dlg.setWindowTitle(Res(kResCopyTitle));
  Str255 folder;
  GetPath(0, folder);
  dlg.setDirectory(QString::fromStdString(plat::NativePath(folder.str())));
  dlg.setDefaultSuffix("VX6");
  dlg.setNameFilter("Velmar (*.VX6)");
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.selectFile(Q(name));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  name = Ansi(dlg.selectedFiles().first());
  return true;
}

}  // namespace

// A null owner removes the three hooks again. The owner is kept as a plain pointer and becomes the
// parent of later dialogs, so this must be called with null before that window is destroyed.
void StartDialogsInstall(QWidget* owner) {
  g_owner = owner;
  SetStartDialogRunner(owner ? &RunStart : nullptr);
  SetStartDialogCloser(owner ? [] {
    if (g_shown) g_shown->reject();
  } : TStartDialogCloser(nullptr));
  SetSaveDialogRunner(owner ? &RunSave : nullptr);
}

TStartDialog::TStartDialog(QWidget* parent, bool newPage) : TQxForm(parent) { FormCreate(newPage); }

// Runs after Cancel too. The position is then saved as well, while pattern_ and drawing_ still
// hold what FormCreate read unless an OK attempt changed them. Without a main ini file nothing is
// kept.
TStartDialog::~TStartDialog() {
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  ini.WriteInteger(kSection, "Left", x());
  ini.WriteInteger(kSection, "Top", y());
  ini.WriteString(kSection, "Pattern", pattern_);
  ini.WriteString(kSection, "Drawing", drawing_);
}

void TStartDialog::FormCreate(bool newPage) {
  setObjectName("StartDialog");
  setWindowTitle(Res(kResAssistCaption));
  resize(507, 459);
  auto* top = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");
  top->addWidget(pages_);

  // The new-drawing page.
  auto* tsNew = new QWidget;
  tsNew->setObjectName("TSNewDwg");
  auto* nl = new QVBoxLayout(tsNew);
  auto* gbAblage = new QGroupBox(Res(kResFolderGroup), tsNew);
  auto* al = new QVBoxLayout(gbAblage);
  auto* abRow = new QHBoxLayout;
  edAblage_ = new QLineEdit(gbAblage);
  edAblage_->setObjectName("EdAblage");
  sbAblage_ = new QToolButton(gbAblage);
  sbAblage_->setObjectName("SBAblage");
  abRow->addWidget(edAblage_);
  abRow->addWidget(sbAblage_);
  al->addLayout(abRow);
  al->addWidget(new QLabel(Res(kResDwgNameLabel), gbAblage));
  edDwgName_ = new QLineEdit(gbAblage);
  edDwgName_->setObjectName("EdDwgName");
  al->addWidget(edDwgName_);
  nl->addWidget(gbAblage);
  auto* gbVorlauf = new QGroupBox(tsNew);
  auto* vl = new QVBoxLayout(gbVorlauf);
  cbVorlauf_ = new QCheckBox(Res(kResPrototypeBox), gbVorlauf);
  cbVorlauf_->setObjectName("CBVorlauf");
  cbVorlauf_->setChecked(true);
  vl->addWidget(cbVorlauf_);
  auto* vRow = new QHBoxLayout;
  edVorlauf_ = new QLineEdit(gbVorlauf);
  edVorlauf_->setObjectName("EdVorlauf");
  edVorlauf_->setReadOnly(true);
  sbVorlauf_ = new QToolButton(gbVorlauf);
  sbVorlauf_->setObjectName("SBVorlauf");
  vRow->addWidget(edVorlauf_);
  vRow->addWidget(sbVorlauf_);
  vl->addLayout(vRow);
  lbfVorlauf_ = new QListWidget(gbVorlauf);
  lbfVorlauf_->setObjectName("LBFVorlauf");
  vl->addWidget(lbfVorlauf_);
  nl->addWidget(gbVorlauf);
  pages_->addTab(tsNew, Res(kResPageNew));

  // The existing-drawing page.
  auto* tsOld = new QWidget;
  tsOld->setObjectName("TSExistingDwgs");
  auto* ol = new QVBoxLayout(tsOld);
  auto* row = new QHBoxLayout;
  lbHistory_ = new QListWidget(tsOld);
  lbHistory_->setObjectName("LBHistory");
  lbfExisting_ = new QListWidget(tsOld);
  lbfExisting_->setObjectName("LBFExisting");
  row->addWidget(lbHistory_);
  row->addWidget(lbfExisting_);
  sbToggleView_ = new QToolButton(tsOld);
  sbToggleView_->setObjectName("SBToggleView");
  sbToggleView_->setText("...");
  row->addWidget(sbToggleView_);
  ol->addLayout(row);
  filter_ = new QComboBox(tsOld);
  filter_->setObjectName("FilterComboBox");
  // "text|masks|text|masks...": each pair one entry, its masks as data.
  const QStringList parts = Res(kResAssistFilter).split('|');
  // The text "A|*.A|B|*.B;*.C" gives two entries, "A" with the data "*.A" and "B" with "*.B;*.C".
  // FilterMasks later splits that data at the semicolons. A last part without a partner is
  // ignored.
  for (int i = 0; i + 1 < parts.size(); i += 2) filter_->addItem(parts[i], parts[i + 1]);
  ol->addWidget(filter_);
  auto* dRow = new QHBoxLayout;
  edDwgDir_ = new QLineEdit(tsOld);
  edDwgDir_->setObjectName("EdDwgDir");
  sbDwgDir_ = new QToolButton(tsOld);
  sbDwgDir_->setObjectName("SBDwgDir");
  dRow->addWidget(edDwgDir_);
  dRow->addWidget(sbDwgDir_);
  ol->addLayout(dRow);
  auto* info = new QHBoxLayout;
  imgPreview_ = new QLabel(tsOld);
  imgPreview_->setObjectName("ImgPreview");
  imgPreview_->setFixedSize(120, 90);
  imgPreview_->setScaledContents(true);
  info->addWidget(imgPreview_);
  auto* labels = new QVBoxLayout;
  lCreated_ = new QLabel(tsOld);
  lCreated_->setObjectName("LCreated");
  lWrite_ = new QLabel(tsOld);
  lWrite_->setObjectName("LWrite");
  lSize_ = new QLabel(tsOld);
  lSize_->setObjectName("LSize");
  labels->addWidget(lCreated_);
  labels->addWidget(lWrite_);
  labels->addWidget(lSize_);
  info->addLayout(labels);
  ol->addLayout(info);
  pages_->addTab(tsOld, Res(kResPageExisting));

  lProject_ = new QLabel(this);
  lProject_->setObjectName("LProjectManagement");
  top->addWidget(lProject_);
  auto* cmd = new QHBoxLayout;
  btnOk_ = new QPushButton("OK", this);
  btnOk_->setObjectName("BtnOk");
  btnOk_->setDefault(true);
  btnCancel_ = new QPushButton("Storno", this);
  btnCancel_->setObjectName("BtnCancel");
  cmd->addStretch();
  cmd->addWidget(btnOk_);
  cmd->addWidget(btnCancel_);
  top->addLayout(cmd);

  // Folders: the drawing folder (the program's own when it is gone) and the
  // prototype folder (the drawing folder when that is gone).
  Str255 p;
  // The folders must be settled before ReadFolderLists and DefaultNewDrawingName below use them.
  // The drawing folder comes first because the prototype folder falls back to it.
  GetPath(0, p);
  dwgFolder_ = WithSeparator(p.str());
  if (!plat::DirectoryExists(dwgFolder_)) {
    plat::MessageBox(Ansi(Res(kResFolderInvalid).replace("%s", Q(dwgFolder_))) + "\n" +
                         Ansi(Res(kResFolderDefault).replace("%s", Q(ProgramFolder()))),
                     Ansi(Res(kResVelmarCaption)), plat::MB_OK | plat::MB_ICONINFORMATION);
    dwgFolder_ = ProgramFolder();
  }
  GetPath(14, p);
  protoFolder_ = WithSeparator(p.str());
  if (!plat::DirectoryExists(protoFolder_)) protoFolder_ = dwgFolder_;
  edAblage_->setText(QFolder(dwgFolder_));
  edDwgDir_->setText(QFolder(dwgFolder_));
  edVorlauf_->setText(QFolder(protoFolder_));

  // KernelGlobals may be null, which counts as no active project. With an active project the
  // history list stays empty, so the dialog starts on the folder list.
  const bool doProject = KernelGlobals && KernelGlobals->DoProject;
  lProject_->setText(doProject ? Res(kResProjectActive).replace("%s", Q(KernelGlobals->CurrentProject.str()))
                               : Res(kResProjectInactive));
  if (!doProject)
    for (const std::string& f : MainFileState().recent) {
      // Shows the part after the last separator: in "C:\DWG\PLAN.VX6" it is at index 6, so the
      // text starts at 7 and reads "PLAN.VX6". A name without a separator is shown whole. The full
      // name goes into the UserRole data, from which the history entry is opened.
      auto* item = new QListWidgetItem(Q(f.substr(f.find_last_of("/\\") == std::string::npos ? 0 : f.find_last_of("/\\") + 1)));
      item->setData(Qt::UserRole, Q(f));
      item->setToolTip(Q(f));  // the entry under the mouse shows its full name
      lbHistory_->addItem(item);
    }
  for (QToolButton* b : {sbAblage_, sbVorlauf_, sbDwgDir_}) {
    b->setText("...");
    b->setToolTip(Res(kResFolderButtonHint));
  }
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    // Without a saved "Left" the window is not moved, which leaves its first position to the
    // window system.
    if (ini.ValueExists(kSection, "Left")) move(ini.ReadInteger(kSection, "Left", x()), ini.ReadInteger(kSection, "Top", y()));
    pattern_ = ini.ReadString(kSection, "Pattern", "");
    drawing_ = ini.ReadString(kSection, "Drawing", "");
  }
  // Has to follow the ini values and the filling of the filter box, because it selects by pattern_
  // and drawing_ and takes its masks from the filter's current entry.
  ReadFolderLists();
  // Holds the opposite of the wanted view, since ToggleView inverts it. With three recent drawings
  // it is set to false and turned to true, so the history shows; with none, the folder list shows.
  historyShown_ = lbHistory_->count() == 0;  // ToggleView turns it
  ToggleView();
  if (historyShown_) SelectText(lbHistory_, Q(drawing_));
  edDwgName_->setText(Q(DefaultNewDrawingName(dwgFolder_)));
  pages_->setCurrentIndex(newPage ? 0 : 1);

  // The signals are connected after the widgets have their first contents, so filling them above
  // does not run the handlers. The explicit LBFExistingClick at the end makes up for that and also
  // sets the OK button.
  connect(btnOk_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(sbToggleView_, &QToolButton::clicked, this, [this] { ToggleView(); });
  connect(cbVorlauf_, &QCheckBox::clicked, this, [this] { CBVorlaufClick(); });
  connect(edDwgName_, &QLineEdit::editingFinished, this, [this] { EdDwgNameExit(); });
  connect(edDwgName_, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  // Changing the page puts the accepted folder back into both edits, so they agree again whatever
  // was typed into one of them.
  connect(pages_, &QTabWidget::currentChanged, this, [this] {
    edAblage_->setText(QFolder(dwgFolder_));
    edDwgDir_->setText(QFolder(dwgFolder_));
    UpdateOkButton();
  });
  connect(lbHistory_, &QListWidget::currentRowChanged, this, [this] { LBFExistingClick(); });
  connect(lbfExisting_, &QListWidget::currentRowChanged, this, [this] { LBFExistingClick(); });
  connect(lbfVorlauf_, &QListWidget::currentRowChanged, this, [this] { UpdateOkButton(); });
  connect(lbHistory_, &QListWidget::itemDoubleClicked, this, [this] { BtnOkClick(); });
  connect(edAblage_, &QLineEdit::editingFinished, this, [this] { EdFolderExit(edAblage_); });
  connect(edDwgDir_, &QLineEdit::editingFinished, this, [this] { EdFolderExit(edDwgDir_); });
  for (QToolButton* b : {sbAblage_, sbVorlauf_, sbDwgDir_})
    connect(b, &QToolButton::clicked, this, [this, b] { SelDirectoryClickHandler(b); });
  // Refilling leaves no current row. LBFExistingClick then clears the preview and file data and
  // disables OK until a drawing is picked.
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
    FillList(lbfExisting_, ExistingDrawings(dwgFolder_, FilterMasks()));
    LBFExistingClick();
  });
  // A right click on either list switches between them.
  lbHistory_->viewport()->installEventFilter(this);
  // Mouse events of a Qt item view arrive at its viewport, so the filter is installed there and
  // not on the list itself.
  lbfExisting_->viewport()->installEventFilter(this);
  connect(lbfExisting_, &QListWidget::itemDoubleClicked, this, [this] { BtnOkClick(); });
  // The selected entry's information is shown from the start.
  LBFExistingClick();
}

QStringList TStartDialog::FilterMasks() const {
  // Falls back to "*.VX6" while the box has no current entry, which happens when the filter text
  // yields no pair. Empty parts are skipped, so "*.VX6;" gives a single mask.
  const QString masks = filter_ && filter_->currentIndex() >= 0 ? filter_->currentData().toString() : QString("*.VX6");
  return masks.split(';', Qt::SkipEmptyParts);
}

// Both lists are rebuilt from the current folders and reselected by the remembered names, or by
// their first row. Call it after dwgFolder_ or protoFolder_ changes; the edits are not touched
// here.
void TStartDialog::ReadFolderLists() {
  FillList(lbfVorlauf_, DrawingFiles(protoFolder_));
  SelectText(lbfVorlauf_, Q(pattern_));
  FillList(lbfExisting_, ExistingDrawings(dwgFolder_, FilterMasks()));
  SelectText(lbfExisting_, Q(drawing_));
}

bool TStartDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
      (watched == lbHistory_->viewport() || watched == lbfExisting_->viewport())) {
    ToggleView();
    // Consumes the press, so the right click does not also move the selection in the list being
    // hidden.
    return true;
  }
  return TQxForm::eventFilter(watched, e);
}

// Takes the folder with or without its closing separator. A new drawing folder also replaces the
// proposed drawing name and leaves the history view, so that the files just read are visible. The
// prototype folder affects its own edit and list.
void TStartDialog::SetFolder(bool prototype, const std::string& folder) {
  const std::string f = WithSeparator(folder);
  if (prototype) {
    protoFolder_ = f;
    edVorlauf_->setText(QFolder(f));
  } else {
    dwgFolder_ = f;
    edAblage_->setText(Q(f));
    edDwgDir_->setText(Q(f));
    edDwgName_->setText(Q(DefaultNewDrawingName(f)));
    if (historyShown_) ToggleView();
  }
  ReadFolderLists();
  UpdateOkButton();
}

// Both folder edits stand for the one drawing folder, so the text of either is applied to both.
// editingFinished comes on Return and on loss of focus. When the text is empty or the folder is
// neither there nor created, both edits return to the folder in force.
void TStartDialog::EdFolderExit(QLineEdit* edit) {
  const std::string f = Ansi(edit->text());
  if (!f.empty() && EnsureFolder(WithSeparator(f))) {
    SetFolder(false, f);
    return;
  }
  edAblage_->setText(QFolder(dwgFolder_));
  edDwgDir_->setText(QFolder(dwgFolder_));
  ReadFolderLists();
  if (historyShown_) ToggleView();
  UpdateOkButton();
}

void TStartDialog::SelDirectoryClickHandler(QToolButton* button) {
  const bool prototype = button == sbVorlauf_;
  const QString start = QString::fromStdString(plat::NativePath(prototype ? protoFolder_ : dwgFolder_));
  const QString dir = QFileDialog::getExistingDirectory(this, button->toolTip(), start);
  // A cancelled folder dialog returns an empty string and the folder stays. Otherwise the path is
  // converted back from its native form, the reverse of the conversion made for the start folder.
  if (!dir.isEmpty()) SetFolder(prototype, plat::FromNativePath(dir.toStdString()));
  UpdateOkButton();
}

// Swaps the visibility of the two lists and leaves their rows alone, so each keeps its selection.
// Going to the history resets the filter to its first entry; if another was set, the filter's
// signal refills the folder list on the way.
void TStartDialog::ToggleView() {
  historyShown_ = !historyShown_;
  // The filter serves the folder list only; the history shows drawings.
  if (historyShown_) filter_->setCurrentIndex(0);
  filter_->setEnabled(!historyShown_);
  lbHistory_->setVisible(historyShown_);
  lbfExisting_->setVisible(!historyShown_);
  sbToggleView_->setToolTip(historyShown_ ? Res(kResFolderListShown) : Res(kResHistoryShown));
  UpdateOkButton();
}

// A new drawing needs a name and, with the prototype box checked, a selected prototype. An
// existing one needs a current row in the list being shown; a row in the hidden list does not
// count. Handlers that change any of these must end here.
void TStartDialog::UpdateOkButton() {
  if (pages_->currentIndex() == 0) {
    btnOk_->setEnabled(!edDwgName_->text().isEmpty() &&
                       (!cbVorlauf_->isChecked() || lbfVorlauf_->currentRow() >= 0));
  } else {
    QListWidget* list = historyShown_ ? lbHistory_ : lbfExisting_;
    btnOk_->setEnabled(list->currentRow() >= 0);
  }
}

void TStartDialog::EdDwgNameExit() {
  // The upper-case copy serves the test alone, so the user's spelling is kept: "Plan" becomes
  // "Plan.VX6" and "plan.vx6" stays. An empty name gets no extension, or OK would be enabled for a
  // bare ".VX6".
  const QString up = edDwgName_->text().toUpper();
  if (!up.isEmpty() && !up.contains(".VX$") && !up.contains(".VX6")) edDwgName_->setText(edDwgName_->text() + ".VX6");
}

// Unchecking drops the selected row as well, so a disabled list shows no prototype as chosen.
// Checking again goes back to the remembered pattern_ or the first row.
void TStartDialog::CBVorlaufClick() {
  const bool on = cbVorlauf_->isChecked();
  lbfVorlauf_->setEnabled(on);
  edVorlauf_->setEnabled(on);
  if (on) SelectText(lbfVorlauf_, Q(pattern_));
  else lbfVorlauf_->setCurrentRow(-1);
  UpdateOkButton();
}

// Clears everything first, so an entry without a picture or a file on disk does not keep the data
// of the one before. The current item is taken from the list being shown.
void TStartDialog::LBFExistingClick() {
  QListWidget* list = historyShown_ ? lbHistory_ : lbfExisting_;
  for (QLabel* l : {lCreated_, lWrite_, lSize_}) {
    l->clear();
    l->setToolTip(QString());
  }
  imgPreview_->clear();
  imgPreview_->hide();
  if (QListWidgetItem* item = list->currentItem()) {
    // History entries carry their full name in the item data, as they may lie in different
    // folders. Folder entries are bare names below dwgFolder_, which is why that must end with a
    // separator.
    const std::string file = historyShown_ ? Ansi(item->data(Qt::UserRole).toString()) : dwgFolder_ + Ansi(item->text());
    // The preview: the same name as a bitmap, else as a POF picture.
    const std::string stem = file.substr(0, file.find_last_of('.'));
    QPixmap pm;
    // Both spellings are tried for file systems that tell case apart. The first picture that loads
    // wins, and the POF loop below does nothing once pm is filled.
    for (const char* ext : {".BMP", ".bmp"})
      if (pm.isNull()) pm.load(QString::fromStdString(plat::NativePath(stem + ext)));
    for (const char* ext : {".POF", ".pof"}) {
      image::TRaster r;
      if (!pm.isNull() || pof::PofReadFile(plat::OsPath(stem + ext), r) != image::kOk || r.width <= 0) continue;
      const image::TRaster rgb = r.ToRgb();
      QImage img(rgb.width, rgb.height, QImage::Format_RGB888);
      // Copied row by row because QImage aligns its scan lines to 4 bytes: five RGB pixels are 15
      // bytes but occupy 16 in the image. One block copy would shift each following row. The
      // 64-bit product keeps the offset from overflowing on large pictures.
      for (int y = 0; y < rgb.height; ++y)
        std::copy_n(rgb.pixels.data() + int64_t(y) * rgb.RowBytes(), rgb.RowBytes(), img.scanLine(y));
      pm = QPixmap::fromImage(img);
    }
    if (!pm.isNull()) {
      imgPreview_->setPixmap(pm);
      imgPreview_->show();
    }
    QFileInfo info(QString::fromStdString(plat::NativePath(file)));
    // A drawing listed from its locked name has no file under the shown name, so its labels stay
    // empty.
    if (info.exists()) {
      const qint64 size = info.size();
      // Some file systems record no creation time; the time of the last change is shown then.
      lCreated_->setText(FileTime(info.birthTime().isValid() ? info.birthTime() : info.lastModified()));
      lCreated_->setToolTip(Res(kResCreatedHint).replace("%s", lCreated_->text()));
      lWrite_->setText(FileTime(info.lastModified()));
      lWrite_->setToolTip(Res(kResWrittenHint).replace("%s", lWrite_->text()));
      lSize_->setText(QString::fromStdString(FileSizeText(size)));
      lSize_->setToolTip(Res(kResSizeHint).replace("%s", lSize_->text()));
    }
  }
  UpdateOkButton();
}

// Expects a full name with an extension. On refusal the dialog stays open on the existing page
// with lists read afresh, since the files may have changed. On success the state in MainFileState
// is set before accept() ends the modal loop.
bool TStartDialog::JudgeAndClose(const std::string& file) {
  Str255 stem(file.substr(0, file.find_last_of('.')));
  uint8_t readOnly = 0;
  if (!DwgOpenCheck(stem, Str255::cap, readOnly)) {
    // Stays open on the existing page, the file shown.
    pages_->setCurrentIndex(1);
    ReadFolderLists();
    return false;
  }
  // Built from stem as it stands after the check, with the extension taken from the original name.
  chosen_ = stem.str() + file.substr(file.find_last_of('.'));
  MainFileState().checked = true;
  MainFileState().checkedReadOnly = readOnly;
  accept();
  return true;
}

// True means the dialog has closed. With a prototype, the file is first copied to the new name and
// then judged like an existing drawing. Without one there is no file to open yet, so the name is
// accepted without DwgOpenCheck.
bool TStartDialog::OkNewPage() {
  // Called directly so that the name has its extension even when the edit has not reported the end
  // of editing.
  EdDwgNameExit();
  const std::string file = dwgFolder_ + Ansi(edDwgName_->text());
  if (!CheckExistingDrawingFiles(file)) return false;
  SetNewDrawing(true);
  if (cbVorlauf_->isChecked() && lbfVorlauf_->currentItem()) {
    pattern_ = Ansi(lbfVorlauf_->currentItem()->text());
    if (!PrototypeCopyTo(protoFolder_ + pattern_, file)) {
      plat::MessageBox(Ansi(Res(kResCopyFailed).replace("%s", Q(file))), Ansi(Res(kResVelmarCaption)),
                       plat::MB_OK | plat::MB_ICONERROR);
      edDwgName_->setFocus();
      return false;
    }
    return JudgeAndClose(file);
  }
  chosen_ = file;
  accept();
  return true;
}

bool TStartDialog::OkExistingPage() {
  SetNewDrawing(false);
  QListWidget* list = historyShown_ ? lbHistory_ : lbfExisting_;
  QListWidgetItem* item = list->currentItem();
  // A double click or a direct call can arrive while OK is out of date, so the row is tested again
  // here.
  if (!item) {
    btnOk_->setEnabled(false);
    return false;
  }
  const std::string file = historyShown_ ? Ansi(item->data(Qt::UserRole).toString()) : dwgFolder_ + Ansi(item->text());
  // Set before the check, because after a refusal JudgeAndClose rereads the lists and selects by
  // drawing_. It holds the file name without folder, which matches the entries of both lists.
  drawing_ = Ansi(item->text());
  return JudgeAndClose(file);
}

// The results are ignored here: the page's method closes the dialog itself or leaves it open for
// another try.
void TStartDialog::BtnOkClick() {
  if (pages_->currentIndex() == 0) OkNewPage();
  else OkExistingPage();
}
