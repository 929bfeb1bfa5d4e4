// The start assistant and the save dialog of drawings.
#include "app/ui/frmpilot.h"

#include <algorithm>

#include "app/shell/drawfiletexts.h"
#include "app/shell/dwgstart.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dwgstate.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QCheckBox>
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

constexpr const char* kSection = "START-ASSISTENT";
QWidget* g_owner = nullptr;

QString Res(int id) {
  RegisterDrawingFileTexts();
  std::string s;
  GetResourceString(id, s);
  return QString::fromStdString(plat::AnsiToUtf8(s));
}

std::string Ansi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
QString Q(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }

std::string WithSeparator(std::string f) {
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '\\';
  return f;
}

// The drawings (*.VX6) of a folder, sorted.
QStringList DrawingFiles(const std::string& folder) {
  QDir dir(QString::fromStdString(plat::NativePath(folder)));
  QStringList names = dir.entryList({"*.VX6", "*.vx6"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  return names;
}

void FillList(QListWidget* list, const QStringList& items) {
  list->clear();
  list->addItems(items);
}

void SelectText(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
      list->setCurrentRow(i);
      return;
    }
  if (list->count() > 0) list->setCurrentRow(0);
}

bool RunStart(bool newPage, std::string& chosen) {
  TStartDialog dlg(g_owner, newPage);
  if (dlg.exec() != QDialog::Accepted) return false;
  chosen = dlg.ChosenFile();
  return !chosen.empty();
}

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

void StartDialogsInstall(QWidget* owner) {
  g_owner = owner;
  SetStartDialogRunner(owner ? &RunStart : nullptr);
  SetSaveDialogRunner(owner ? &RunSave : nullptr);
}

TStartDialog::TStartDialog(QWidget* parent, bool newPage) : TQxForm(parent) { FormCreate(newPage); }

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
  edAblage_ = new QLineEdit(gbAblage);
  edAblage_->setObjectName("EdAblage");
  al->addWidget(edAblage_);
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
  edVorlauf_ = new QLineEdit(gbVorlauf);
  edVorlauf_->setObjectName("EdVorlauf");
  edVorlauf_->setReadOnly(true);
  vl->addWidget(edVorlauf_);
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
  edDwgDir_ = new QLineEdit(tsOld);
  edDwgDir_->setObjectName("EdDwgDir");
  edDwgDir_->setReadOnly(true);
  ol->addWidget(edDwgDir_);
  lSize_ = new QLabel(tsOld);
  lSize_->setObjectName("LSize");
  ol->addWidget(lSize_);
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
  edAblage_->setText(Q(dwgFolder_));
  edDwgDir_->setText(Q(dwgFolder_));
  edVorlauf_->setText(Q(protoFolder_));

  const bool doProject = KernelGlobals && KernelGlobals->DoProject;
  lProject_->setText(doProject ? Res(kResProjectActive).replace("%s", Q(KernelGlobals->CurrentProject.str()))
                               : Res(kResProjectInactive));
  if (!doProject)
    for (const std::string& f : MainFileState().recent) {
      auto* item = new QListWidgetItem(Q(f.substr(f.find_last_of("/\\") == std::string::npos ? 0 : f.find_last_of("/\\") + 1)));
      item->setData(Qt::UserRole, Q(f));
      lbHistory_->addItem(item);
    }
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    pattern_ = ini.ReadString(kSection, "Pattern", "");
    drawing_ = ini.ReadString(kSection, "Drawing", "");
  }
  ReadFolderLists();
  historyShown_ = lbHistory_->count() == 0;  // ToggleView turns it
  ToggleView();
  if (historyShown_) SelectText(lbHistory_, Q(drawing_));
  edDwgName_->setText(Q(DefaultNewDrawingName(dwgFolder_)));
  pages_->setCurrentIndex(newPage ? 0 : 1);

  connect(btnOk_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(sbToggleView_, &QToolButton::clicked, this, [this] { ToggleView(); });
  connect(cbVorlauf_, &QCheckBox::clicked, this, [this] { CBVorlaufClick(); });
  connect(edDwgName_, &QLineEdit::editingFinished, this, [this] { EdDwgNameExit(); });
  connect(edDwgName_, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(pages_, &QTabWidget::currentChanged, this, [this] { UpdateOkButton(); });
  connect(lbHistory_, &QListWidget::currentRowChanged, this, [this] { LBFExistingClick(); });
  connect(lbfExisting_, &QListWidget::currentRowChanged, this, [this] { LBFExistingClick(); });
  connect(lbfVorlauf_, &QListWidget::currentRowChanged, this, [this] { UpdateOkButton(); });
  connect(lbHistory_, &QListWidget::itemDoubleClicked, this, [this] { BtnOkClick(); });
  connect(lbfExisting_, &QListWidget::itemDoubleClicked, this, [this] { BtnOkClick(); });
  UpdateOkButton();
}

void TStartDialog::ReadFolderLists() {
  FillList(lbfVorlauf_, DrawingFiles(protoFolder_));
  SelectText(lbfVorlauf_, Q(pattern_));
  FillList(lbfExisting_, DrawingFiles(dwgFolder_));
  SelectText(lbfExisting_, Q(drawing_));
}

void TStartDialog::ToggleView() {
  historyShown_ = !historyShown_;
  lbHistory_->setVisible(historyShown_);
  lbfExisting_->setVisible(!historyShown_);
  sbToggleView_->setToolTip(historyShown_ ? Res(kResFolderListShown) : Res(kResHistoryShown));
  UpdateOkButton();
}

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
  const QString up = edDwgName_->text().toUpper();
  if (!up.isEmpty() && !up.contains(".VX$") && !up.contains(".VX6")) edDwgName_->setText(edDwgName_->text() + ".VX6");
}

void TStartDialog::CBVorlaufClick() {
  const bool on = cbVorlauf_->isChecked();
  lbfVorlauf_->setEnabled(on);
  edVorlauf_->setEnabled(on);
  if (on) SelectText(lbfVorlauf_, Q(pattern_));
  else lbfVorlauf_->setCurrentRow(-1);
  UpdateOkButton();
}

void TStartDialog::LBFExistingClick() {
  QListWidget* list = historyShown_ ? lbHistory_ : lbfExisting_;
  lSize_->clear();
  if (QListWidgetItem* item = list->currentItem()) {
    const QString file = historyShown_ ? item->data(Qt::UserRole).toString()
                                       : Q(dwgFolder_) + item->text();
    QFileInfo info(QString::fromStdString(plat::NativePath(Ansi(file))));
    if (info.exists()) {
      const qint64 size = info.size();
      lSize_->setText(size < 1025 ? QString::number(size) + " Bytes"
                                  : QString::number(double(size) / 1024.0, 'f', 1) + " KB");
    }
  }
  UpdateOkButton();
}

bool TStartDialog::JudgeAndClose(const std::string& file) {
  Str255 stem(file.substr(0, file.find_last_of('.')));
  uint8_t readOnly = 0;
  if (!DwgOpenCheck(stem, Str255::cap, readOnly)) {
    // Stays open on the existing page, the file shown.
    pages_->setCurrentIndex(1);
    ReadFolderLists();
    return false;
  }
  chosen_ = stem.str() + file.substr(file.find_last_of('.'));
  MainFileState().checked = true;
  MainFileState().checkedReadOnly = readOnly;
  accept();
  return true;
}

bool TStartDialog::OkNewPage() {
  EdDwgNameExit();
  const std::string file = dwgFolder_ + Ansi(edDwgName_->text());
  if (!CheckExistingDrawingFiles(file)) return false;
  SetNewDrawing(true);
  if (cbVorlauf_->isChecked() && lbfVorlauf_->currentItem()) {
    pattern_ = Ansi(lbfVorlauf_->currentItem()->text());
    if (!plat::CopyFile(protoFolder_ + pattern_, file, false)) {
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
  if (!item) {
    btnOk_->setEnabled(false);
    return false;
  }
  const std::string file = historyShown_ ? Ansi(item->data(Qt::UserRole).toString()) : dwgFolder_ + Ansi(item->text());
  drawing_ = Ansi(item->text());
  return JudgeAndClose(file);
}

void TStartDialog::BtnOkClick() {
  if (pages_->currentIndex() == 0) OkNewPage();
  else OkExistingPage();
}
