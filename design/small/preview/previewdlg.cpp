// The preview dialog with its choice of entries, and the 3D object export
// through the object player.
#include "design/small/preview/previewdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cstring>

#include "design/small/objplayer/objplayer.h"
#include "design/small/preview/preview.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

// Shows placed 3D instances in a preview window, lets the user switch named groups of them on and
// off, and writes the visible ones to a file through a player library loaded at run time. The
// host's entry array is the shared state: the choice dialogs edit copies of its flags and write
// them back, then have the preview rebuild its null-terminated list of visible instances. That
// list feeds both the view and the export. Host arrays are referenced, not copied, so they must
// outlive the dialog. The exported functions check the arguments first, because the code behind
// them indexes the arrays unchecked.
#define PREVIEWDLG_EXPORT extern "C" __attribute__((visibility("default")))

// A line of a check list: the text with its tabs expanded to the stops at
// the text's left and 36 pixels further, centred in the line's height,
// grey when the list or the line is disabled.
class CPvLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    // The style would otherwise draw the text as well, beneath the copy drawn below with its own
    // tab stops.
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);  // box, check, selection, focus
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
    const bool enabled = (o.state & QStyle::State_Enabled) && (!o.widget || o.widget->isEnabled());
    QColor colour = o.palette.color(QPalette::WindowText);
    if (!enabled) colour = QColor(128, 128, 128);
    else if (o.state & QStyle::State_Selected) colour = o.palette.color(QPalette::HighlightedText);
    QTextOption t(Qt::AlignLeft | Qt::AlignVCenter);
    t.setTabs({QTextOption::Tab(0, QTextOption::LeftTab), QTextOption::Tab(36, QTextOption::LeftTab)});
    // The view passes the same painter on to the next line, so the pen set here must not leak out.
    p->save();
    p->setPen(colour);
    p->drawText(QRectF(r), text, t);
    p->restore();
  }
};

// A check list whose double clicks toggle nothing.
class CPvCheckListBox : public QListWidget {
 public:
  explicit CPvCheckListBox(QWidget* parent) : QListWidget(parent) {
    // Rows are ordered by their text, so a row number says nothing about the entry's index; lines
    // carry a pointer to their record instead.
    setSortingEnabled(true);
    // The view does not take ownership of a delegate; the parent passed here is what deletes it.
    setItemDelegate(new CPvLineDelegate(this));
  }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

namespace {

PreviewFileDialogProc g_fileDialog = nullptr;

// A "text|pattern|text|pattern||" filter as the toolkit's "text;;text".
QString QtFilter(const std::string& filter) {
  // "A (*.a)|*.a|B (*.*)|*.*||" splits into six parts, the last two empty. The loop visits parts
  // 0, 2 and 4, skips the empty one and yields "A (*.a);;B (*.*)". The patterns can be dropped
  // because Qt reads them from the parentheses in the text.
  QStringList parts = QString::fromStdString(plat::AnsiToUtf8(filter)).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) out << parts[i];
  return out.join(";;");
}

// The save dialog: a path in the ANSI code page, empty when cancelled.
std::string AskSaveName(const std::string& filter, const std::string& extension) {
  // The replacement is asked before the application check, so it also works in a process without a
  // QApplication.
  if (g_fileDialog) return g_fileDialog(filter, extension);
  // Without an application no dialog can be shown; callers treat the empty name like a cancelled
  // dialog.
  if (!qApp) return {};
  QFileDialog d(nullptr, QString(), QString(), QtFilter(filter));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QString::fromStdString(extension));
  d.setOption(QFileDialog::DontUseNativeDialog);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return plat::Utf8ToAnsi(d.selectedFiles().front().toStdString());
}

// The entry's name: at most 255 characters, also when not terminated.
std::string EntryName(const tVorschauEintrag& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }
QString Shown(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }

// The literal is split after \x9a because a hex escape takes in every hex digit that follows, and
// "ec" would become part of it.
const char kX3kFilter[] = "X3K soubory (*.x3k)|*.x3k|V\x9a" "echny soubory (*.*)|*.*||";

}  // namespace

void SetPreviewFileDialogProc(PreviewFileDialogProc proc) { g_fileDialog = proc; }

// ---- Layer tree and visible list ---------------------------------------------------

int CPvLayer::Recompute() const {
  // A layer stays empty when an earlier heading has the same code, since foils go to the first
  // match; it then counts as mixed.
  if (foils.empty()) return 2;
  bool on = false, off = false;
  // Each foil raises one of the two flags: edited values 1, 0, 1 raise both and give 2, while 1, 1
  // gives 1 and 0, 0 gives 0.
  for (const auto& f : foils) (f->edited ? on : off) = true;
  return on && off ? 2 : on ? 1 : 0;
}

// Works in two passes so that a heading may stand after its foils in the array. "WA00Walls"
// creates layer "WA" titled "Walls"; "WA05Doors" then becomes its foil "05" titled "Doors". The
// heading entry matches its own code too, so it also appears as foil "00" and its flag can be
// switched like the others.
std::vector<std::unique_ptr<CPvLayer>> BuildLayerTree(int32_t nEntries, tVorschauEintrag* entries) {
  std::vector<std::unique_ptr<CPvLayer>> layers;
  for (int32_t i = 0; i < nEntries; ++i) {
    const std::string n = EntryName(entries[i]);
    if (n.size() >= 4 && n.compare(2, 2, "00") == 0) {
      auto l = std::make_unique<CPvLayer>();
      l->code = n.substr(0, 2);
      l->title = n.substr(4);
      layers.push_back(std::move(l));
    }
  }
  for (int32_t i = 0; i < nEntries; ++i) {
    const std::string n = EntryName(entries[i]);
    const std::string code = n.substr(0, std::min<size_t>(2, n.size()));
    // An entry whose code has no heading finds no layer and stays out of the tree, so its visible
    // flag is never changed from there.
    for (auto& l : layers) {
      if (l->code != code) continue;
      auto f = std::make_unique<CPvFoil>();
      f->number = n.size() > 2 ? n.substr(2, 2) : std::string();
      f->title = n.size() > 4 ? n.substr(4) : std::string();
      f->committed = f->edited = entries[i].visible != 0;
      // Points into the host's array, so writing a state later needs no search for the entry.
      f->visible = &entries[i].visible;
      // The plain back pointer stays valid when the vector grows or is returned, because each
      // layer lives in its own heap block.
      f->layer = l.get();
      l->foils.push_back(std::move(f));
      break;
    }
  }
  for (auto& l : layers) l->state = l->Recompute();
  return layers;
}

// With flags {1, 0} and objects of entries 0, 1, 0 the result is the first and third object, then
// null. With nothing visible it still holds the null, so data() can be handed on without a test.
// The entry indices must have been checked beforehand.
std::vector<lmiobjtyp*> VisibleList(int32_t nObjects, const tVorschauObjekt* objects, const tVorschauEintrag* entries) {
  std::vector<lmiobjtyp*> list;
  for (int32_t i = 0; i < nObjects; ++i)
    if (entries[objects[i].entry].visible) list.push_back(objects[i].object);
  list.push_back(nullptr);
  return list;
}

// ---- The export ---------------------------------------------------------------------

int32_t ExportX3KToFile(const char* path, lmiobjtyp* const* list) {
  // The address of a function in this library tells which module's folder to use, so the player is
  // found independently of the working directory.
  return ExportX3KThrough(plat::ModuleFolder(reinterpret_cast<const void*>(&ExportX3KToFile)) + "libobjplayer.so",
                          path, list);
}

int32_t ExportX3KThrough(const std::string& player, const char* path, lmiobjtyp* const* list) {
  plat::LibHandle lib = plat::LoadLibrary(player);
  if (!lib) {
    plat::MessageBox(plat::Utf8ToAnsi("Knihovnu přehrávače objektů (libobjplayer.so) nelze načíst."),
                     plat::Utf8ToAnsi("Chyba"), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  // Set only after the load has succeeded, so the early return above has no cursor to restore; the
  // matching restore follows the unload.
  if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  using Write = int32_t (*)(const char*, lmiobjtyp* const*, int32_t, int32_t, int32_t, int32_t, void*, float, int32_t,
                            int32_t, int32_t, const X3kWriteOptions*);
  auto write = plat::GetProc<Write>(lib, "x3kWriteIObjListWithAnim");
  int32_t written = 0;
  // A missing writer leaves the result at 0, yet the library is still unloaded and the cursor
  // restored below.
  if (write) {
    uint8_t area[12] = {};
    X3kWriteOptions o{};
    o.background = 9868950;
    o.w3 = 85;
    o.f8 = 30.0f, o.f9 = 225.0f, o.f10 = 1.0f;
    o.address = "archdesk";
    o.w12[0] = 65, o.w12[1] = 50, o.w12[2] = 45, o.w12[4] = 65, o.w12[8] = 1;
    written = write(path, list, 0, 0, 0, 0, area, 12.0f, 0, 0, 0, &o);
  }
  // The call has finished and its result is a plain integer, so nothing from the player is needed
  // after this point.
  plat::FreeLibrary(lib);
  if (qApp) QApplication::restoreOverrideCursor();
  return written ? 1 : 0;
}

// ---- The preview dialog -------------------------------------------------------------

CVorschauDlg::CVorschauDlg(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries, tVorschauEintrag* entries,
                           bool withWindow)
    : nObjects_(std::max(0, nObjects)), objects_(objects), nEntries_(std::max(0, nEntries)), entries_(entries) {
  selectionMode_ = false;
  // A single listed entry is enough to switch the whole dialog to the flat list.
  for (int32_t i = 0; i < nEntries_; ++i) selectionMode_ = selectionMode_ || entries_[i].listed != 0;
  // Done before the window test so that a dialog built without a window can still supply its
  // visible list.
  RebuildVisible();
  // Without a window the view and menu pointers stay null and action() finds nothing; showEvent,
  // Refresh and the destructor test the view for this reason.
  if (!withWindow) return;
  setWindowTitle("Vizualizace");
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setObjectName(QString::number(kTemplate));
  menuBar_ = new QMenuBar(this);
  QMenu* file = menuBar_->addMenu("&Soubor");
  auto add = [&](QMenu* m, int id, const QString& text) {
    QAction* a = m->addAction(text);
    a->setObjectName(QString::number(id));
    actions_.push_back({id, a});
    return a;
  };
  // The view does not exist yet at this point. The handlers capture the dialog and read view_ only
  // when triggered, after construction.
  connect(add(file, kSaveBmp, "&Uložit jako Bitmapu"), &QAction::triggered, this, [this] {
    const std::string f = AskSaveName("Bitmapy (*.bmp)|*.bmp|V\x9a" "echny soubory (*.*)|*.*||", "BMP");
    if (!f.empty()) view_->SaveAsBmp(f, 0, 0, 0);
  });
  QAction* x3k = add(file, kSaveX3k, "Uložit jako &X3K");
  x3k->setEnabled(false);
  connect(x3k, &QAction::triggered, this, [this] {
    const std::string f = AskSaveName(kX3kFilter, "x3k");
    if (!f.empty()) ExportX3KToFile(f.c_str(), view_->instanceList());
  });
  file->addSeparator();
  connect(add(file, kClose, "&Zavřít"), &QAction::triggered, this, [this] { close(); });
  choice_ = new QPushButton("&Výběr...", this);
  choice_->setObjectName(QString::number(kChoiceId));
  choice_->setEnabled(false);
  choice_->hide();
  // With fewer than two entries there is nothing to choose between, so the menu is left out and
  // action(kChoiceId) returns null.
  if (nEntries_ > 1) {
    QMenu* view = menuBar_->addMenu(QString::fromUtf8("&Zobrazení"));
    const QString choice = QString::fromUtf8(selectionMode_ ? "&Výběr..." : "Výběr &fólií...");
    connect(add(view, kChoiceId, choice), &QAction::triggered, this, [this] { OnChoice(); });
  }
  view_ = new CPreView(this);
  view_->setObjectName(QString::number(kViewId));
  auto* box = new QVBoxLayout(this);
  box->setMenuBar(menuBar_);
  box->setContentsMargins(10, 10, 10, 10);
  box->addWidget(view_, 1);
  resize(600, 453);  // 400 x 302 dialog units
}

CVorschauDlg::~CVorschauDlg() {
  // Covers a dialog that ends without a close event, for example through Escape. closeEvent clears
  // opened_, so the view is not closed a second time; as a child widget it is still alive here.
  if (view_ && opened_) {
    view_->ResetMatrizen();
    view_->CloseVisu();
  }
}

QAction* CVorschauDlg::action(int id) const {
  for (const auto& [i, a] : actions_)
    if (i == id) return a;
  return nullptr;
}

// Replaces the vector's storage, so a pointer obtained earlier from visibleList() must not be used
// afterwards.
void CVorschauDlg::RebuildVisible() { visible_ = VisibleList(nObjects_, objects_, entries_); }

void CVorschauDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Show events also arrive when a minimised window is restored; the view must be opened only for
  // the first one.
  if (opened_ || !view_) return;
  opened_ = true;
  view_->Initialize();
  view_->OpenVisu(visible_.data(), 1);
  view_->setFocus();
}

void CVorschauDlg::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Before the first show the view is not open, and showEvent does the initialising.
  if (opened_) view_->Initialize(), view_->ZoomAll();
}

void CVorschauDlg::closeEvent(QCloseEvent* e) {
  if (opened_) {
    // The host's instances get their own placement back.
    view_->ResetMatrizen();
    view_->CloseVisu();
    opened_ = false;
  }
  QDialog::closeEvent(e);
}

void CVorschauDlg::Refresh() {
  // Without a window only the list matters.
  if (!view_) {
    RebuildVisible();
    return;
  }
  // The placements are reset while the old list still stands, since rebuilding releases its
  // storage.
  view_->ResetMatrizen();
  RebuildVisible();
  // If the dialog has not been shown yet, showEvent will open the view with the rebuilt list.
  if (opened_) view_->ChangeVisuObj(visible_.data());
}

std::vector<std::unique_ptr<CPvLayer>>& CVorschauDlg::Layers() {
  // Built once and kept as long as the dialog, so committed states carry over from one choice
  // dialog to the next. Flags the host changes in the meantime are not read again.
  if (!layersBuilt_) layers_ = BuildLayerTree(nEntries_, entries_), layersBuilt_ = true;
  return layers_;
}

std::vector<CPvItem>& CVorschauDlg::Items() {
  // Filled only once because the selection dialog stores the addresses of these elements in its
  // lines; a later push_back could move them.
  if (!itemsBuilt_) {
    for (int32_t i = 0; i < nEntries_; ++i)
      if (entries_[i].listed) {
        const uint8_t on = entries_[i].visible != 0;
        items_.push_back({EntryName(entries_[i]), on, on, &entries_[i].visible});
      }
    itemsBuilt_ = true;
  }
  return items_;
}

void CVorschauDlg::OnChoice() {
  if (selectionMode_) {
    // The result of exec() needs no look, because done() has already written or restored the flags
    // and refreshed the preview.
    CAuswahlDlg d(this);
    d.exec();
  } else {
    CFolienAuswahlDlg d(this);
    d.exec();
  }
}

// ---- The choice dialogs ---------------------------------------------------------------

CPvChoiceDlg::CPvChoiceDlg(CVorschauDlg* owner) : QDialog(owner), owner_(owner) {
  always_ = new QCheckBox("Ná&hled\nzobrazovat\nvždy", this);
  preview_ = new QPushButton("&Náhled", this);
  auto* ok = new QPushButton("&OK", this);
  auto* cancel = new QPushButton("&Storno", this);
  ok->setDefault(true);
  controls_ = {{1, ok}, {2, cancel}, {kPreview, preview_}, {kAlways, always_}};
  for (auto& [id, w] : controls_) w->setObjectName(QString::number(id));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(preview_, &QPushButton::clicked, this, [this] { Apply(); });
  // Ticking the box catches up on changes made since the last preview, and the button is disabled
  // because each later change is applied at once.
  connect(always_, &QCheckBox::toggled, this, [this](bool on) {
    alwaysPreview = on;
    preview_->setEnabled(!on);
    if (on && dirty) Apply();
  });
}

// The lists on the left; OK and Storno at the top of the right column,
// "Náhled" and the check box below them.
void CPvChoiceDlg::Arrange(QVBoxLayout* left) {
  // The inner layouts are created without a parent and adopted by addLayout. The outer one
  // installs itself on the dialog, so this may run only once per dialog.
  auto* right = new QVBoxLayout;
  right->addWidget(Control(1));
  right->addWidget(Control(2));
  right->addSpacing(40);
  right->addWidget(preview_);
  right->addWidget(always_);
  right->addStretch();
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(right);
  resize(354, 261);  // 236 x 174 dialog units
}

QWidget* CPvChoiceDlg::Control(int id) const {
  for (const auto& [i, w] : controls_)
    if (i == id) return w;
  return nullptr;
}

void CPvChoiceDlg::Apply() {
  // Only the host's flags receive the edited states; the committed ones stay as they were, so
  // Storno can still undo a preview.
  WriteStates(false);
  dirty = false;
  owner_->Refresh();
}

void CPvChoiceDlg::AfterChange() {
  if (alwaysPreview) Apply();
  else dirty = true;
}

// OK, Storno, Escape and the window's close button all end here. Anything but acceptance puts the
// committed states back, which also takes back flags already written by a preview, and the refresh
// then brings the picture into line.
void CPvChoiceDlg::done(int r) {
  QDialog::done(r);
  if (r == QDialog::Accepted) WriteStates(true);
  else Restore();
  owner_->Refresh();
}

namespace {
Qt::CheckState CheckOf(int state) { return state == 1 ? Qt::Checked : state == 0 ? Qt::Unchecked : Qt::PartiallyChecked; }
int StateOf(Qt::CheckState s) { return s == Qt::Checked ? 1 : s == Qt::Unchecked ? 0 : 2; }
QListWidgetItem* AddLine(QListWidget* list, const QString& text, Qt::CheckState check, void* data) {
  // The line is completed before it joins the list, so setting its check and data raises no
  // itemChanged signal.
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(check);
  item->setData(Qt::UserRole, QVariant::fromValue(data));
  list->addItem(item);
  return item;
}
template <class T>
T* DataOf(QListWidgetItem* item) {
  return item ? static_cast<T*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}
}  // namespace

CFolienAuswahlDlg::CFolienAuswahlDlg(CVorschauDlg* owner) : CPvChoiceDlg(owner) {
  setWindowTitle("Hladiny / výběr fólií");
  setObjectName(QString::number(kTemplate));
  layers_ = new CPvCheckListBox(this);
  foils_ = new CPvCheckListBox(this);
  controls_.push_back({kLayerList, layers_});
  controls_.push_back({kFoilList, foils_});
  layers_->setObjectName(QString::number(kLayerList));
  foils_->setObjectName(QString::number(kFoilList));
  foils_->setSelectionMode(QAbstractItemView::NoSelection);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Hladiny:", this));
  left->addWidget(layers_, 1);
  left->addWidget(new QLabel("Fólie:", this));
  left->addWidget(foils_, 2);
  Arrange(left);
  filling_ = true;
  for (auto& l : owner_->Layers()) {
    // The states are derived anew from the foils, which may have changed since the tree was built.
    l->state = l->Recompute();
    AddLine(layers_, Shown(l->code + " \t" + l->title), CheckOf(l->state), l.get());
  }
  filling_ = false;
  connect(layers_, &QListWidget::currentItemChanged, this, [this] { OnLayerChange(); });
  connect(layers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_) return;
    // A check box can be clicked on a line that is not current. Making it current first matters
    // because OnLayerChange works on the current line only.
    if (layers_->currentItem() != item) layers_->setCurrentItem(item);  // also runs the change
    else OnLayerChange();
  });
  connect(foils_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!filling_) OnFoilChange(item);
  });
  if (layers_->count()) layers_->setCurrentRow(0);
  // Also needed when there are no layers, where no row can be selected and no signal arrives.
  OnLayerChange();
}

QListWidget* CFolienAuswahlDlg::layerList() const { return layers_; }
QListWidget* CFolienAuswahlDlg::foilList() const { return foils_; }
CPvLayer* CFolienAuswahlDlg::SelectedLayer() const { return DataOf<CPvLayer>(layers_->currentItem()); }

// Handles both selecting a layer and clicking its check box, and tells them apart by comparing the
// box with the stored state. Refilling the foil list happens under filling_, so the new lines are
// not taken for user changes.
void CFolienAuswahlDlg::OnLayerChange() {
  if (filling_) return;
  filling_ = true;
  CPvLayer* l = SelectedLayer();
  foils_->clear();
  if (l) {
    const int check = StateOf(layers_->currentItem()->checkState());
    // On selection alone the box equals the state and the foils are left as they are. For foils 1,
    // 0 the state is 2; clicking the box makes it checked, so check is 1 and both foils become 1.
    // A mixed box is never spread, as it gives no single value.
    if (check != l->state && check != 2)
      for (auto& f : l->foils) f->edited = uint8_t(check);
    l->state = check;
    for (auto& f : l->foils)
      AddLine(foils_, Shown(f->number + " \t" + f->title), f->edited ? Qt::Checked : Qt::Unchecked, f.get());
  }
  filling_ = false;
  // Selecting a layer ends here too, so dirty can be set without an edit; applying then just
  // writes the same states again.
  if (l) AfterChange();
}

void CFolienAuswahlDlg::OnFoilChange(QListWidgetItem* item) {
  CPvFoil* f = DataOf<CPvFoil>(item);
  if (!f) return;
  const bool ticked = item->checkState() == Qt::Checked;
  // itemChanged reports a change of any item data, not just the tick, so the layer is updated only
  // when the foil's state really differs.
  if (ticked != bool(f->edited)) {
    f->edited = ticked;
    CPvLayer* l = f->layer;
    const QString text = Shown(l->code + " \t" + l->title);
    QListWidgetItem* line = nullptr;
    for (int i = 0; i < layers_->count() && !line; ++i)
      if (layers_->item(i)->text() == text) line = layers_->item(i);
    // Without this flag, changing the layer's box would call OnLayerChange, which clears the foil
    // list and deletes the very item being handled.
    filling_ = true;
    if (!line) line = AddLine(layers_, text, Qt::Unchecked, l);
    line->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(l)));
    // Unticking one of two ticked foils gives 2 here, so the layer's box turns partially checked.
    l->state = l->Recompute();
    line->setCheckState(CheckOf(l->state));
    filling_ = false;
  }
  AfterChange();
}

void CFolienAuswahlDlg::WriteStates(bool commit) {
  for (auto& l : owner_->Layers())
    for (auto& f : l->foils) {
      *f->visible = f->edited ? 1 : 0;
      if (commit) f->committed = f->edited;
    }
}

void CFolienAuswahlDlg::Restore() {
  for (auto& l : owner_->Layers()) {
    // Goes back to the states of the last OK, or to those read when the tree was built if there
    // was none, in both the host's flags and the edited copies.
    for (auto& f : l->foils) *f->visible = f->committed, f->edited = f->committed;
    l->state = l->Recompute();
  }
}

CAuswahlDlg::CAuswahlDlg(CVorschauDlg* owner) : CPvChoiceDlg(owner) {
  setWindowTitle("Výběr");
  setObjectName(QString::number(kTemplate));
  list_ = new CPvCheckListBox(this);
  list_->setObjectName(QString::number(kItemList));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  controls_.push_back({kItemList, list_});
  auto* left = new QVBoxLayout;
  left->addWidget(list_);
  Arrange(left);
  filling_ = true;
  // Taken by reference on purpose: each line keeps the address of the owner's item, not of a loop
  // copy.
  for (CPvItem& i : owner_->Items()) AddLine(list_, Shown(i.name), i.edited ? Qt::Checked : Qt::Unchecked, &i);
  filling_ = false;
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!filling_) OnItemChange(item);
  });
}

QListWidget* CAuswahlDlg::itemList() const { return list_; }

void CAuswahlDlg::OnItemChange(QListWidgetItem* item) {
  if (CPvItem* i = DataOf<CPvItem>(item)) i->edited = item->checkState() == Qt::Checked;
  AfterChange();
}

void CAuswahlDlg::WriteStates(bool commit) {
  // Covers listed entries only; the flags of the others stay as the host set them and still decide
  // what is visible.
  for (CPvItem& i : owner_->Items()) {
    *i.visible = i.edited ? 1 : 0;
    if (commit) i.committed = i.edited;
  }
}

void CAuswahlDlg::Restore() {
  // The edited copy is reset as well, otherwise the next selection dialog would open with the
  // discarded ticks.
  for (CPvItem& i : owner_->Items()) *i.visible = i.committed, i.edited = i.committed;
}

// ---- Exports -----------------------------------------------------------------------------

namespace {
bool Valid(int32_t nObjects, const tVorschauObjekt* objects, int32_t nEntries, const tVorschauEintrag* entries) {
  // A null array is accepted as long as its count is 0.
  if (nObjects < 0 || nEntries < 0 || (nObjects && !objects) || (nEntries && !entries)) return false;
  // An object whose entry does not exist would read outside the host's array.
  for (int32_t i = 0; i < nObjects; ++i)
    if (objects[i].entry < 0 || objects[i].entry >= nEntries) return false;
  return true;
}
}  // namespace

PREVIEWDLG_EXPORT int32_t ZeigeVorschauDialog(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries,
                                              tVorschauEintrag* entries) {
  // The host must have created the QApplication; without one the call returns 0 before any widget
  // is built.
  if (!qApp || !Valid(nObjects, objects, nEntries, entries)) return 0;
  try {
    CVorschauDlg d(nObjects, objects, nEntries, entries);
    return d.exec() == QDialog::Accepted ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

PREVIEWDLG_EXPORT int32_t ExportX3K_NoDialog(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries,
                                             tVorschauEintrag* entries, const char* path) {
  if (!path || !*path || !Valid(nObjects, objects, nEntries, entries)) return 0;
  // The visible list as the dialog builds it; no window is needed.
  return ExportX3KToFile(path, VisibleList(nObjects, objects, entries).data());
}

PREVIEWDLG_EXPORT int32_t ExportX3K(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries,
                                    tVorschauEintrag* entries) {
  // Checked before asking, so the user is not prompted for a name when the arguments would be
  // refused anyway.
  if (!Valid(nObjects, objects, nEntries, entries)) return 0;
  const std::string path = AskSaveName(kX3kFilter, "x3k");
  if (path.empty()) return 0;
  return ExportX3K_NoDialog(nObjects, objects, nEntries, entries, path.c_str());
}

// A fixed answer; it does not test whether the player library can be loaded.
PREVIEWDLG_EXPORT int32_t ExportX3K_supported() { return 1; }
