// The project manager's window and its new-project dialog (see formprojekt.h).
#include "tools/projekt/ui/formprojekt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "tools/config/access/cfgaccess.h"

using projekt::TProjectRecord;

namespace {

// The window works on records_, a copy of the project files read at its first showing, and most
// buttons change only that copy. Rows of the list carry the index of their record, shown_ is the
// record whose texts stand in the twelve fields, and edited_ tells that the user has typed there
// since. A row change passes through OnClickOnListView, which settles unsaved edits before it
// loads the next record. OK writes everything to disk, Storno only the records taken over before.
// Records, file names and box texts are ANSI and widgets hold Unicode, so texts are converted at
// each crossing.
QString U(const std::string& ansi) { return QString::fromUtf8(plat::AnsiToUtf8(ansi).c_str()); }
std::string A(const QString& s) { return plat::Utf8ToAnsi(s.toUtf8().toStdString()); }
// Takes UTF-8, as the texts in this code are written, and converts it to the ANSI the platform box
// expects.
int Box(const std::string& utf8, unsigned flags) {
  return plat::MessageBox(plat::Utf8ToAnsi(utf8), plat::Utf8ToAnsi("Správa projektů"), flags);
}

// The labels as written, with one mend: the written "Telefon investor:" is
// not a Czech word form (the investor's telephone wants the genitive), so
// the label reads "Telefon investora:".
const char* const kLabels[12] = {"Popis :", "Investor:", "Telefon investora:", "Projekt:",
                                 "Staveniště:", "Staveniště:", "Telefon staveniště:", "Verze:",
                                 "Kód:",     "Autor:",    "Komentář:",         "Vypracoval:"};
const char* const kNames[12] = {"Edit_Beschreibung", "Edit_Bauherr",  "Edit_TelBauherr",   "Edit_Bauvorhaben",
                                "Edit_Bauort1",      "Edit_Bauort2",  "Edit_TelBaustelle", "Edit_Version",
                                "Edit_Schluessel",   "Edit_Autor",    "Edit_Kommentar",    "Edit_Bearbeitung"};
constexpr const char* kGroup = "Speciální nastavení projektu";

}  // namespace

// The buttons only end the dialog with a result; the caller reads the name from Edit_PrjNeu
// afterwards.
TDlgNeuPrj::TDlgNeuPrj(QWidget* parent) : TQxForm(parent) {
  setWindowTitle("Založení nového projektu");
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel("Jméno projektu:"));
  Edit_PrjNeu = new QLineEdit;
  Edit_PrjNeu->setObjectName("Edit_PrjNeu");
  // Limits the length only. Which characters are allowed is checked in OnButtonNeu.
  Edit_PrjNeu->setMaxLength(8);
  v->addWidget(Edit_PrjNeu);
  auto* h = new QHBoxLayout;
  OKBtn = new QPushButton("OK");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Storno");
  h->addStretch(1);
  h->addWidget(OKBtn);
  h->addWidget(CancelBtn);
  v->addLayout(h);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The one dialog object is used again for each new project, so it is reset at each showing and not
// in the constructor.
void TDlgNeuPrj::showEvent(QShowEvent* e) {
  TQxForm::showEvent(e);
  OnShowDlgNeu();
}

// Each showing starts with an empty name, the focus in it.
void TDlgNeuPrj::OnShowDlgNeu() {
  Edit_PrjNeu->clear();
  Edit_PrjNeu->setFocus();
}

// Builds the widgets and connects them but reads no files; FormShow does that.
TFormProjekt::TFormProjekt(QWidget* parent) : TQxForm(parent) {
  setObjectName("FormProjekt");
  setWindowTitle("Správa projektů pro Velmar 10");
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(637, 482);
  auto* outer = new QVBoxLayout(this);
  auto* general = new QGroupBox("Obecná nastavení projektu");
  auto* g = new QGridLayout(general);
  g->addWidget(new QLabel("Uživatel:"), 0, 0);
  Edit_Benutzer = new QComboBox;
  Edit_Benutzer->setObjectName("Edit_Benutzer");
  Edit_Benutzer->setEditable(true);
  Edit_Benutzer->lineEdit()->setMaxLength(8);
  g->addWidget(Edit_Benutzer, 0, 1);
  CheckBoxProjectAktiv = new QCheckBox("Správa projektů je aktivní");
  CheckBoxProjectAktiv->setObjectName("CheckBoxProjectAktiv");
  g->addWidget(CheckBoxProjectAktiv, 0, 2);
  g->addWidget(new QLabel("Seznam projektů:"), 1, 0, 1, 3);
  ListViewProjects = new QTreeWidget;
  ListViewProjects->setObjectName("ListViewProjects");
  ListViewProjects->setRootIsDecorated(false);
  ListViewProjects->setColumnCount(3);
  ListViewProjects->setHeaderLabels({"Název projektu", "Datum vytvoření", "Aktivní"});
  ListViewProjects->setColumnWidth(0, 110);
  ListViewProjects->setColumnWidth(1, 150);
  // Lets eventFilter see the Delete key before the list handles it.
  ListViewProjects->installEventFilter(this);
  g->addWidget(ListViewProjects, 2, 0, 1, 3);
  auto* lb = new QHBoxLayout;
  But_Loeschen = new QPushButton("Vymazat");
  But_Neu = new QPushButton("Nový");
  But_Aktiv = new QPushButton("Aktivovat");
  for (QPushButton* b : {But_Loeschen, But_Neu, But_Aktiv}) lb->addWidget(b);
  lb->addStretch(1);
  g->addLayout(lb, 3, 0, 1, 3);
  outer->addWidget(general, 1);

  GroupBoxSpeziell = new QGroupBox(kGroup);
  auto* sg = new QGridLayout(GroupBoxSpeziell);
  for (int i = 0; i < 12; ++i) {
    edits[i] = new QLineEdit;
    edits[i]->setObjectName(kNames[i]);
    edits[i]->setMaxLength(30);
    // Two fields share a grid row, each with its label to the left. For i = 5 that is row 2, label
    // in column 2, field in column 3.
    sg->addWidget(new QLabel(kLabels[i]), i / 2, (i % 2) * 2);
    sg->addWidget(edits[i], i / 2, (i % 2) * 2 + 1);
    // textEdited comes from typing only, not from setText, so filling the fields in ShowRecord
    // does not count as an edit.
    connect(edits[i], &QLineEdit::textEdited, this, [this] {
      edited_ = true;
      But_Uebernehmen->setEnabled(true);
    });
  }
  outer->addWidget(GroupBoxSpeziell);
  auto* bb = new QHBoxLayout;
  But_Hilfe = new QPushButton("Nápověda");
  But_Uebernehmen = new QPushButton("Převzít");
  But_Abbrechen = new QPushButton("Storno");
  But_OK = new QPushButton("OK");
  bb->addWidget(But_Hilfe);
  bb->addStretch(1);
  for (QPushButton* b : {But_Uebernehmen, But_Abbrechen, But_OK}) bb->addWidget(b);
  outer->addLayout(bb);
  DlgNeuPrj = new TDlgNeuPrj(this);

  connect(CheckBoxProjectAktiv, &QCheckBox::clicked, this, [this] { ClickProjektStatus(); });
  connect(ListViewProjects, &QTreeWidget::itemSelectionChanged, this, [this] { OnClickOnListView(); });
  connect(ListViewProjects, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblClickListView(); });
  connect(But_Neu, &QPushButton::clicked, this, [this] { OnButtonNeu(); });
  connect(But_Loeschen, &QPushButton::clicked, this, [this] { OnButtonLoeschen(false); });
  connect(But_Aktiv, &QPushButton::clicked, this, [this] { But_AktivClick(); });
  connect(But_Uebernehmen, &QPushButton::clicked, this, [this] { OnUebernehmen(); });
  connect(But_OK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(But_Abbrechen, &QPushButton::clicked, this, [this] { OnAbbrechen(); });
  connect(But_Hilfe, &QPushButton::clicked, this, [this] { But_HilfeClick(); });
  // "\x01" keeps a cancelled dialog apart from one accepted with an empty name: the first ends
  // silently, the second gets a message. The function is a member so that it can be replaced.
  askName = [this]() {
    if (DlgNeuPrj->exec() != QDialog::Accepted) return std::string("\x01");  // cancelled
    return A(DlgNeuPrj->Edit_PrjNeu->text());
  };
  openPage = [](const std::string& page) { return plat::OpenWithProgram(plat::Utf8ToAnsi(page)); };
}

// The double click: the record becomes the only active one, and the edits
// may be taken over.
void TFormProjekt::OnDblClickListView() {
  But_AktivClick();
  But_Uebernehmen->setEnabled(true);
}

// Help topic 13 of the language folder's "PROJEKT" help.
void TFormProjekt::But_HilfeClick() {
  const std::string page = plat::AnsiToUtf8(cfgaccess::GetCfgPathKey("LANGUAGE") + "PROJEKT") + "/13.html";
  // A missing page and one that cannot be opened give the same message.
  if (!plat::FileExists(plat::Utf8ToAnsi(page)) || !openPage(page))
    Box("Stránka nápovědy " + page + " nebyla nalezena.", plat::MB_OK | plat::MB_ICONINFORMATION);
}

void TFormProjekt::showEvent(QShowEvent* e) {
  TQxForm::showEvent(e);
  // Qt sends a show event at every showing. Loading again would replace records with unsaved
  // changes and add the users to the box a second time.
  if (started_) return;
  started_ = true;
  FormShow();
}

void TFormProjekt::FormShow() {
  if (cfgaccess::ReportRegPathError()) {
    // Closing waits for the event loop, because the window is still in the middle of being shown.
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  cfgaccess::LoadFolderSwitches();
  const std::string log = projekt::JournalFolder() + "Projekt.log";
  // At a first start there is no user list yet. The journal folder is made before the empty list
  // is saved into it.
  if (!cfgaccess::Cfg().installFolder.empty() && !plat::FileExists(log)) {
    plat::MakeFolders(plat::OsPath(projekt::JournalFolder()));
    projekt::SaveUserList({});
  }
  if (!cfgaccess::Cfg().installFolder.empty()) {
    folders_ = projekt::CollectProjectFolders();
    records_ = projekt::ListProjects();
    projekt::CreateProjectFolders(records_, folders_);
    FillList();
    std::string doProject, user;
    cfgaccess::ReadCfgKey("DOPROJECT", doProject);
    CheckBoxProjectAktiv->setChecked(doProject == "TRUE");
    cfgaccess::ReadCfgKey("USERNAME", user);
    // An unreadable list counts as empty; the user of the station file is added either way, so the
    // box can offer that name.
    if (!projekt::LoadUserList(users_)) users_.clear();
    projekt::AddUser(users_, user);
    for (const std::string& u : users_) Edit_Benutzer->addItem(U(u));
    Edit_Benutzer->setCurrentText(U(user));
    // Enables or disables the widgets to match the check box just set and, when it is on, selects
    // the first project, which fills the fields.
    ClickProjektStatus();
  } else {
    CheckBoxProjectAktiv->setEnabled(false);
  }
  // A new button is enabled by default, so it is switched off here until something has been typed.
  edited_ = false;
  But_Uebernehmen->setEnabled(false);
}

// Project management off disables the list, its buttons, the user box and the fields. The check
// box itself, OK, Storno and the help stay usable, so it can be turned on again.
void TFormProjekt::ClickProjektStatus() {
  const bool on = CheckBoxProjectAktiv->isChecked();
  for (QWidget* w : {(QWidget*)Edit_Benutzer, (QWidget*)ListViewProjects, (QWidget*)But_Loeschen, (QWidget*)But_Neu,
                     (QWidget*)But_Aktiv, (QWidget*)GroupBoxSpeziell})
    w->setEnabled(on);
  if (on && ListViewProjects->topLevelItemCount() > 0 && !ListViewProjects->currentItem()) SelectRow(0);
}

void TFormProjekt::FillList() {
  // Clearing and refilling changes the selection. The flag makes OnClickOnListView ignore that, or
  // it would ask about edits and reload the fields in the middle of the rebuild.
  filling_ = true;
  // Must be read before the list is cleared, as the selection is lost with the items.
  const int keep = SelectedRecord();
  ListViewProjects->clear();
  int alive = 0;
  for (const TProjectRecord& r : records_) alive += r.deleted ? 0 : 1;
  for (size_t i = 0; i < records_.size(); ++i) {
    const TProjectRecord& r = records_[i];
    if (r.deleted) continue;
    const bool active = r.active || alive == 1;
    auto* item = new QTreeWidgetItem({U(r.name), U(r.created), active ? "Ano" : "Ne"});
    // Deleted records have no row, so row and record number can differ: with record 0 deleted, row
    // 0 shows record 1.
    item->setData(0, Qt::UserRole, int(i));
    item->setTextAlignment(2, Qt::AlignCenter);
    ListViewProjects->addTopLevelItem(item);
    if (int(i) == keep) ListViewProjects->setCurrentItem(item);
  }
  filling_ = false;
  // The selected record is gone from the list or there was none, so the fields are emptied too.
  if (!ListViewProjects->currentItem()) ShowRecord(-1);
}

// Gives the index into records_, not the row, and -1 without a selection. A current item that is
// not selected does not count.
int TFormProjekt::SelectedRecord() const {
  const QTreeWidgetItem* item = ListViewProjects->currentItem();
  return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TFormProjekt::SelectRow(int row) {
  // A row outside the list yields no item, and nothing happens.
  if (QTreeWidgetItem* item = ListViewProjects->topLevelItem(row)) {
    ListViewProjects->setCurrentItem(item);
    item->setSelected(true);
  }
}

// Keeps shown_ in step with the fields. A negative record empties them and removes the name from
// the title.
void TFormProjekt::ShowRecord(int record) {
  shown_ = record;
  if (record < 0) {
    GroupBoxSpeziell->setTitle(kGroup);
    for (QLineEdit* e : edits) e->clear();
  } else {
    TProjectRecord& r = records_[size_t(record)];
    GroupBoxSpeziell->setTitle(QString(kGroup) + ": " + U(r.name));
    for (int i = 0; i < 12; ++i) edits[i]->setText(U(*projekt::ProjectField(r, i + 1)));
  }
}

void TFormProjekt::StoreEdits(int record) {
  // Covers -1, which stands for no record.
  if (record < 0 || size_t(record) >= records_.size()) return;
  for (int i = 0; i < 12; ++i) *projekt::ProjectField(records_[size_t(record)], i + 1) = A(edits[i]->text());
}

void TFormProjekt::OnClickOnListView() {
  if (filling_) return;
  const int record = SelectedRecord();
  // Loading the same record again would overwrite what has been typed.
  if (record == shown_) return;
  // The selection has already moved, but shown_ still names the record the edits belong to. After
  // No they are lost when ShowRecord refills the fields.
  if (edited_ && shown_ >= 0 &&
      Box("Chcete změněné údaje nejprve uložit?", plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
    StoreEdits(shown_);
  ShowRecord(record);
  edited_ = false;
  But_Uebernehmen->setEnabled(false);
}

void TFormProjekt::OnUebernehmen() {
  const int record = SelectedRecord();
  if (record >= 0) {
    StoreEdits(record);
    // The mark makes Storno write this record; without it the change would reach the disk only
    // through OK.
    records_[size_t(record)].modified = true;
  }
  But_Uebernehmen->setEnabled(false);
  edited_ = false;
  if (CheckBoxProjectAktiv->isChecked()) projekt::CreateProjectFolders(records_, folders_);
}

void TFormProjekt::But_AktivClick() {
  const int record = SelectedRecord();
  if (record < 0) return;
  // Sets the chosen record and clears the others in one pass, so no more than one stays active.
  for (size_t i = 0; i < records_.size(); ++i) records_[i].active = int(i) == record;
  FillList();
}

void TFormProjekt::OnButtonNeu() {
  int alive = 0;
  for (const TProjectRecord& r : records_) alive += r.deleted ? 0 : 1;
  const std::string name = askName();
  if (name == "\x01") return;
  if (name.empty()) {
    Box("Je třeba zadat jméno projektu.", plat::MB_OK);
    return;
  }
  if (!cfgaccess::IsDosFileName(name)) {
    // A Czech letter is the usual reason: the refusal names it.
    const std::string utf8 = plat::AnsiToUtf8(name);
    // Looks for the first character outside ASCII. DecodeUtf8 moves at past one character, so from
    // and at enclose its bytes: in "DŮM" the second round starts at 1 and ends at 3, which cuts
    // out "Ů". If there is none, as in "DOMECEK12", accented stays empty and the general message
    // is shown.
    size_t at = 0;
    std::string accented;
    while (at < utf8.size() && accented.empty()) {
      const size_t from = at;
      if (plat::DecodeUtf8(utf8, &at) >= 0x80) accented = utf8.substr(from, at - from);
    }
    Box(accented.empty() ? std::string("Jméno projektu neodpovídá pravidlům DOS: nejvýše 8 znaků bez diakritiky "
                                       "(písmena, číslice, - _ $).")
                         : "Jméno projektu je jméno souboru DOS a písmeno „" + accented +
                               "“ v něm být nemůže: použijte písmena bez diakritiky (nejvýše 8 znaků, číslice, - _ $).",
        plat::MB_OK);
    return;
  }
  // Case is ignored, so "vzor" collides with "Vzor". Deleted records remain in the vector and keep
  // their names taken until the window is closed.
  for (const TProjectRecord& r : records_)
    if (plat::AnsiSameText(r.name, name)) {
      Box("Projekt tohoto jména již existuje.", plat::MB_OK);
      return;
    }
  // Deleted records count here as well, for the same reason.
  if (int(records_.size()) >= projekt::kMaxProjects) {
    Box("Seznam projektů je plný (nejvýše 50 projektů).", plat::MB_OK);
    return;
  }
  TProjectRecord r;
  r.name = name;
  r.created = projekt::NowText();
  bool anyActive = false;
  for (const TProjectRecord& o : records_) anyActive = anyActive || (o.active && !o.deleted);
  // The new project becomes active only if no undeleted one is; next to an active project it
  // starts inactive.
  r.active = alive == 0 || !anyActive;
  records_.push_back(r);
  FillList();
  // FillList keeps the order of the records, so the new one is the last row. Selecting it runs
  // OnClickOnListView, which first asks about unsaved edits of the project shown before.
  SelectRow(ListViewProjects->topLevelItemCount() - 1);
}

void TFormProjekt::OnButtonLoeschen(bool byKey) {
  const int record = SelectedRecord();
  if (record < 0) return;
  if (Box("Opravdu chcete vybraný projekt smazat?", plat::MB_YESNO | plat::MB_ICONQUESTION) !=
      plat::IDYES)
    return;
  TProjectRecord& r = records_[size_t(record)];
  const bool wasActive = r.active;
  r.active = false;
  // The record is only marked. Erasing it would shift the indexes stored in the list's items, and
  // its file has to stay until OK in case of Storno.
  r.deleted = true;
  if (!byKey && wasActive && !records_.empty()) records_[0].active = true;
  // With no record shown, the next row change does not ask about edits made to the deleted
  // project.
  shown_ = -1;
  FillList();
  ShowRecord(SelectedRecord());
}

bool TFormProjekt::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ListViewProjects && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    OnKeyDelete();
    // The key is used up here and does not reach the list. The filter acts only on the list, so
    // Delete still removes characters in the text fields.
    return true;
  }
  return TQxForm::eventFilter(watched, e);
}

// The Delete key in the list deletes as the button does.
void TFormProjekt::OnKeyDelete() { OnButtonLoeschen(true); }

void TFormProjekt::OnOK() {
  const int record = SelectedRecord();
  // Text still in the fields is taken along even if it was not taken over with its button.
  if (record >= 0) StoreEdits(record);
  std::vector<std::string> failed;
  // Writes every undeleted record, changed or not, which is also how the sample gets its file. A
  // failure is noted and the loop goes on, so one bad file does not hold up the others.
  for (const TProjectRecord& r : records_) {
    if (r.deleted) plat::DeleteFile(projekt::ProjectFileName(r.name));
    else if (!projekt::WriteProjectFile(r)) failed.push_back(r.name);
  }
  // Cut after the conversion to ANSI, so the limit counts the bytes that are stored.
  const std::string user = A(Edit_Benutzer->currentText()).substr(0, 8);
  if (!projekt::WriteProjectSettings(user, CheckBoxProjectAktiv->isChecked(), records_))
    Box("Soubor " + plat::AnsiToUtf8(cfgaccess::StationFile()) + " nelze zapsat; zůstal beze změny.",
        plat::MB_OK | plat::MB_ICONERROR);
  if (CheckBoxProjectAktiv->isChecked()) projekt::CreateProjectFolders(records_, folders_);
  // The list is kept free of duplicates, so a known user is not entered twice.
  projekt::AddUser(users_, user);
  projekt::SaveUserList(users_);
  // All failed projects are named in one box, after the settings and the user list have been dealt
  // with.
  if (!failed.empty()) {
    std::string names;
    for (const std::string& n : failed) names += (names.empty() ? "" : ", ") + plat::AnsiToUtf8(n);
    Box("Datové soubory projektů nelze zapsat: " + names + ".", plat::MB_OK | plat::MB_ICONERROR);
  }
  // The window closes even if something could not be written; the boxes before have told the user.
  close();
}

// Writes only records marked by taking over. Projects marked as deleted keep their files, new ones
// not taken over are dropped, and the station file and the user list are not touched.
void TFormProjekt::OnAbbrechen() {
  for (const TProjectRecord& r : records_)
    if (r.modified && !r.deleted) projekt::WriteProjectFile(r);
  close();
}
