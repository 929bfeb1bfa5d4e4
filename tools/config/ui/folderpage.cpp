// The folder page of the configuration program: one row per path entry of
// the station file with its caption, the network ("N") and project ("P")
// boxes and the folder, typed or chosen with F3.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/ui/formmain.h"
#include "tools/config/ui/uitext.h"

using cfgaccess::Cfg;
using cfgaccess::TPathEntry;

namespace {

// Edits path entries in place: what is typed, ticked or chosen goes straight into Cfg().paths, and
// nothing here writes the station file. BuildFolderPage must run before BuildFolderRows, which
// fills its scroll box. A row's index is also its entry's index in Cfg().paths, so both lists must
// keep the same order and length. Typing goes through PathEdited without a disk check; leaving the
// field or clicking a box has ConfirmFolder check the resulting folder, and a refusal takes the
// value or tick back. Changes to NET and PROJECT also update the shared base folders.
QScrollArea* gScroll = nullptr;  // the page's scroll box (one window per program)

// True for values that stand on their own, such as "/opt/plany", which therefore cannot be placed
// below a network or project folder. The empty test keeps v[0] from being read on an empty value.
bool DriveValue(const std::string& v) { return cfgaccess::HasDriveLetter(v) || (!v.empty() && v[0] == '/'); }

// A folder as the page shows it: a stored "\" reads "/".
std::string FullPath(const TPathEntry& e) {
  return plat::AnsiToUtf8(plat::SlashPath(cfgaccess::PathEntryDisplayPath(e)));
}
// The entry's own value in its field, "/" for a stored "\": what is typed
// there is stored as typed (the readers take either).
QString ShownValue(const TPathEntry& e) { return U(plat::AnsiToUtf8(plat::SlashPath(e.value))); }

}  // namespace

void TFormMain::BuildFolderPage() {
  tsVerzeichnisse = new QWidget;
  tsVerzeichnisse->setObjectName("tsVerzeichnisse");
  auto* v = new QVBoxLayout(tsVerzeichnisse);
  auto* header = new QWidget;
  header->setFixedHeight(40);
  auto* n = new QLabel("N", header);
  n->setToolTip("Uložení v síti zapnuto/vypnuto");
  n->move(252, 2);
  auto* p = new QLabel("P", header);
  p->setToolTip("Uložení v projektu zapnuto/vypnuto");
  p->move(272, 2);
  (new QLabel("P = Složka projektu zap/vyp", header))->move(300, 2);
  (new QLabel("N = Síťová složka zap/vyp", header))->move(300, 20);
  v->addWidget(header);
  gScroll = new QScrollArea;
  gScroll->setObjectName("ScrollBoxPath");
  // One step scrolls by one row, so this must match the row pitch of 27 in BuildFolderRows.
  gScroll->verticalScrollBar()->setSingleStep(27);
  gScroll->setWidgetResizable(false);
  v->addWidget(gScroll, 1);
  pcRegister->addTab(tsVerzeichnisse, "Složky");
}

void TFormMain::BuildFolderRows() {
  // The old pointers go first, because setWidget below deletes the previous box together with the
  // labels, check boxes and edits they point to.
  rows.clear();
  auto* box = new QWidget;
  const auto& paths = Cfg().paths;
  for (size_t i = 0; i < paths.size(); ++i) {
    const TPathEntry& e = paths[i];
    const int top = int(27 * i);
    // The braces set the pointers to null; net and prj stay null for entries that get no such box,
    // so test them before use.
    TFolderRow row{};
    row.label = new QLabel(Shown(e.caption), box);
    row.label->setGeometry(4, top + 6, 230, 18);
    QFont f = row.label->font();
    // A caption that starts with a blank is shown in normal weight, others in bold. The empty test
    // comes first to guard the access to the first character.
    f.setBold(e.caption.empty() || e.caption[0] != ' ');
    row.label->setFont(f);
    if (e.name != "NET") {
      row.net = new QCheckBox(box);
      row.net->setObjectName(QString("cbPathNet%1").arg(i));
      row.net->setGeometry(250, top + 6, 15, 18);
      // Without focus of its own, a click on the box leaves the cursor in the edit, so PathLeft
      // does not run in addition to NetClick's own folder check.
      row.net->setFocusPolicy(Qt::NoFocus);
      row.net->setChecked(e.netRelative);
      connect(row.net, &QCheckBox::clicked, this, [this, i] { NetClick(int(i)); });
    }
    if (e.name != "NET" && e.name != "PROJECT") {
      row.prj = new QCheckBox(box);
      row.prj->setObjectName(QString("cbPathPrj%1").arg(i));
      row.prj->setGeometry(270, top + 6, 15, 18);
      row.prj->setFocusPolicy(Qt::NoFocus);
      row.prj->setChecked(e.projectRelative);
      connect(row.prj, &QCheckBox::clicked, this, [this, i] { ProjectClick(int(i)); });
    }
    row.edit = new QLineEdit(ShownValue(e), box);
    row.edit->setObjectName(QString("ePath%1").arg(i));
    row.edit->setGeometry(290, top + 4, 250, 22);
    row.edit->setToolTip(U(FullPath(e)));
    // FolderEventFilter recognises a folder field by this property and takes the row number from
    // it.
    row.edit->setProperty("row", int(i));
    row.edit->installEventFilter(this);
    // textEdited fires for typing but not for setText, so code that fills the field itself must
    // update the entry too.
    connect(row.edit, &QLineEdit::textEdited, this, [this, i] { PathEdited(int(i)); });
    rows.push_back(row);
  }
  // The scroll area does not resize its widget, so the size is set here: ten rows give 27 * 10 + 8
  // = 278 pixels.
  box->resize(550, int(27 * paths.size()) + 8);
  gScroll->setWidget(box);
}

bool TFormMain::FolderEventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && edit->property("row").isValid()) {
    const int n = edit->property("row").toInt();
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
      // Queued, so the dialog opens after the key event has been handled; returning true keeps F3
      // from the field itself.
      QMetaObject::invokeMethod(this, [this, n] { BrowseFolder(n); }, Qt::QueuedConnection);
      return true;
    }
    // Leaving the edit for another control; focus that goes to a message
    // box or another window is no leaving.
    if (e->type() == QEvent::FocusOut) {
      const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
      if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
        QMetaObject::invokeMethod(this, [this, n] { PathLeft(n); }, Qt::QueuedConnection);
    }
  }
  return TQxForm::eventFilter(watched, e);
}

bool TFormMain::ConfirmFolder(const std::string& folder) {
  const std::string ansi = plat::Utf8ToAnsi(folder);
  if (plat::DirectoryExists(ansi)) return true;
  if (Box("Založit adresář " + folder + " ?", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return false;
  plat::MakeFolders(plat::OsPath(ansi));
  // Success is judged by looking for the folder again, not by a result of MakeFolders.
  if (plat::DirectoryExists(ansi)) return true;
  Box("Adresář " + folder + " nelze založit.", plat::MB_OKCANCEL | plat::MB_ICONERROR);
  return false;
}

// With all false, just the entries placed below the network or project folder are refreshed, as
// their full paths change with those bases.
void TFormMain::RefreshHints(bool all) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const TPathEntry& e = Cfg().paths[i];
    if (all || e.netRelative || e.projectRelative) rows[i].edit->setToolTip(U(FullPath(e)));
  }
}

namespace {

// The refusals both boxes share: an absolute folder, or the other kind of
// placement already on. A refused box is cleared at once; true when refused.
bool Refused(QCheckBox* box, const TPathEntry& e, bool otherOn, const char* absoluteText, const char* otherText) {
  if (!box->isChecked()) return false;
  // The absolute folder is tested first, so its text wins when both reasons apply. Clearing a tick
  // is not refused.
  const char* text = DriveValue(e.value) ? absoluteText : otherOn ? otherText : nullptr;
  if (!text) return false;
  box->setChecked(false);
  Box(text, plat::MB_OK | plat::MB_ICONINFORMATION);
  return true;
}

}  // namespace

void TFormMain::NetClick(int n) {
  TPathEntry& e = Cfg().paths[size_t(n)];
  QCheckBox* box = rows[size_t(n)].net;
  if (Refused(box, e, e.projectRelative, "Absolutní cestu nelze umístit do síťové složky.",
              "Pro tuto složku je zapnuto uložení v projektu.\nZapnuto může být jen uložení v síti NEBO v projektu."))
    return;
  const bool before = e.netRelative;
  // The flag is set before the check because FullPath works from the entry; if ConfirmFolder says
  // no, both flag and box go back to the earlier state.
  e.netRelative = box->isChecked();
  // An empty network folder is filled from the NET entry before FullPath is asked for the new
  // place.
  if (Cfg().networkFolder.empty() && e.netRelative)
    if (const TPathEntry* net = cfgaccess::FindPathEntry("NET")) Cfg().networkFolder = cfgaccess::IncludeBackslash(net->value);
  if (e.name == "PROJECT" && !Cfg().currentProject.empty())
    Cfg().projectFolder = cfgaccess::IncludeBackslash(cfgaccess::PathEntryDisplayPath(e)) + Cfg().currentProject + "\\";
  if (ConfirmFolder(FullPath(e))) {
    rows[size_t(n)].edit->setToolTip(U(FullPath(e)));
    if (e.name == "PROJECT") RefreshHints(false);
  } else {
    e.netRelative = before;
    box->setChecked(before);
  }
  SetChanged(true);
}

void TFormMain::ProjectClick(int n) {
  TPathEntry& e = Cfg().paths[size_t(n)];
  QCheckBox* box = rows[size_t(n)].prj;
  if (Refused(box, e, e.netRelative, "Absolutní cestu nelze umístit do složky projektu.",
              "Pro tuto složku je zapnuto uložení v síti.\nZapnuto může být jen uložení v síti NEBO v projektu."))
    return;
  const bool before = e.projectRelative;
  e.projectRelative = box->isChecked();
  if (ConfirmFolder(FullPath(e))) {
    rows[size_t(n)].edit->setToolTip(U(FullPath(e)));
  } else {
    e.projectRelative = before;
    box->setChecked(before);
  }
  SetChanged(true);
}

namespace {
// The base folders that follow the "NET" and "PROJECT" entries.
void FollowBase(const TPathEntry& e) {
  if (e.name == "NET") Cfg().networkFolder = cfgaccess::IncludeBackslash(e.value);
  if (e.name == "PROJECT") {
    // With current project "A1" the result ends in "A1\"; the network folder goes in front when
    // PROJECT itself is network-relative.
    std::string f = cfgaccess::IncludeBackslash(e.value);
    if (!Cfg().currentProject.empty()) f += Cfg().currentProject + "\\";
    if (e.netRelative) f = Cfg().networkFolder + f;
    Cfg().projectFolder = f;
  }
}
}  // namespace

void TFormMain::PathEdited(int n) {
  TPathEntry& e = Cfg().paths[size_t(n)];
  // The cut to 80 comes after the conversion, so it counts bytes of the ANSI text, not of the
  // longer UTF-8 form.
  e.value = plat::Utf8ToAnsi(rows[size_t(n)].edit->text().toUtf8().toStdString()).substr(0, 80);
  FollowBase(e);
  SetChanged(true);
}

void TFormMain::PathLeft(int n) {
  static bool busy = false;  // a box of one row's check is not another row's leaving
  // After OK or Storno the window is gone and nothing is checked any more.
  if (busy || !isVisible() || size_t(n) >= rows.size()) return;
  struct Guard {
    Guard() { busy = true; }
    ~Guard() { busy = false; }
  } guard;
  TPathEntry& e = Cfg().paths[size_t(n)];
  if (!ConfirmFolder(FullPath(e))) {
    // Back to the saved value: "/opt/plany" answered with No becomes "dwg\" again, shown as
    // "dwg/". FollowBase then resets the base folder that typing had moved.
    e.value = e.savedValue;
    QSignalBlocker block(rows[size_t(n)].edit);
    rows[size_t(n)].edit->setText(ShownValue(e));
    FollowBase(e);
  }
  rows[size_t(n)].edit->setToolTip(U(FullPath(e)));
  if (e.name == "NET" || e.name == "PROJECT") RefreshHints(false);
}

void TFormMain::BrowseFolder(int n) {
  const TPathEntry& e = Cfg().paths[size_t(n)];
  const std::string start = FullPath(e);
  std::string chosen = askFolder(plat::DirectoryExists(plat::Utf8ToAnsi(start)) ? start : std::string());
  // An empty answer leaves the entry untouched.
  if (chosen.empty()) return;
  if (chosen.back() != '/' && chosen.back() != '\\') chosen += '/';
  rows[size_t(n)].edit->setText(U(chosen));
  // Called by hand because setText does not emit textEdited; without it the field would change but
  // not the entry.
  PathEdited(n);
}
