// The file selection's dialogs and the macro module selection form.
#include "app/ui/frmmodule.h"

#include "app/ui/fontcombo.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The dialog works on file-system paths (UTF-8, "/"); requests and answers
// are platform texts (ANSI, "\" or "/").
QString NativeQ(const std::string& ansiPath) { return QString::fromStdString(plat::NativePath(ansiPath)); }
std::string FromNativeQ(const QString& p) { return plat::FromNativePath(p.toStdString()); }

// Fills the dialog from the request, runs it and returns 1 for a chosen file, else 2. When
// cancelled, neither `chosen` nor the request's filter index changes, so the caller keeps its old
// values.
int FileModal(QFileDialog& dlg, TFileDialogRequest& r, std::string& chosen) {
  dlg.setWindowTitle(AnsiQ(r.title));
  dlg.setOption(QFileDialog::ReadOnly, true);
  const QStringList filters = QtNameFilters(r.filter);
  dlg.setNameFilters(filters);
  // The request counts filters from 1: index 2 selects filters[1]. An index of 0 or beyond the
  // list leaves the dialog's own choice.
  if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
  if (!r.defaultExtension.empty()) dlg.setDefaultSuffix(AnsiQ(r.defaultExtension));
  // The folder is set before the name, so that a plain file name is taken relative to it.
  if (!r.folder.empty()) dlg.setDirectory(NativeQ(r.folder));
  if (!r.fileName.empty()) dlg.selectFile(AnsiQ(r.fileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return 2;
  chosen = FromNativeQ(dlg.selectedFiles().front());
  // The filter the user ended with goes back into the request, again counted from 1; when it is
  // not found in the list the old index stays.
  const int i = int(filters.indexOf(dlg.selectedNameFilter()));
  if (i >= 0) r.filterIndex = i + 1;
  return 1;
}

// The picture open dialog: the chosen picture shows beside the list.
class TPictureOpenDialog : public TybOpenDialog {
 public:
  // The base constructor has already connected ShowPreview to the same signal, and Qt calls slots
  // in the order of connection. This one therefore runs second and its picture replaces the one
  // ShowPreview set. Scaling keeps the proportions and also enlarges: 200 x 100 becomes 100 x 50,
  // 10 x 10 becomes 100 x 100.
  TPictureOpenDialog() {
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& f) {
      QPixmap p(f);
      Preview()->setPixmap(p.isNull() ? QPixmap() : p.scaled(100, 132, Qt::KeepAspectRatio));
    });
  }
};

// Closing the window or pressing Escape ends a QDialog with 0, the Storno button with 2; both
// reach the caller as 2, and `chosen` is written only for 1.
int ShowModuleForm(const std::string& initialName, std::string& chosen) {
  TFormModule form(initialName);
  const int r = form.exec();
  if (r == 1) chosen = form.Result();
  return r == 1 ? 1 : 2;
}

}  // namespace

// Turns pairs of description and patterns, separated by bars, into Qt's form: "Text|*.txt;*.log"
// gives "Text (*.txt *.log)". A last part without a partner is ignored.
QStringList QtNameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = AnsiQ(filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  // The result is never empty: a request without filters shows all files.
  if (out.isEmpty()) out << QString::fromUtf8("* (*)");
  return out;
}

bool RunFileSelectDialog(TFileDialogRequest& r, std::string& chosen) {
  switch (r.kind) {
    case TFileDialogRequest::kSave: {
      TQxSaveDialog dlg;
      return FileModal(dlg, r, chosen) == 1;
    }
    case TFileDialogRequest::kPreviewOpen: {
      TybOpenDialog dlg;
      dlg.setFileMode(QFileDialog::ExistingFile);
      return FileModal(dlg, r, chosen) == 1;
    }
    case TFileDialogRequest::kPictureOpen: {
      TPictureOpenDialog dlg;
      dlg.setFileMode(QFileDialog::ExistingFile);
      return FileModal(dlg, r, chosen) == 1;
    }
    case TFileDialogRequest::kOpenOrNew: {
      // A new name is taken as it is: the caller creates the file.
      TQxSaveDialog dlg;
      // An existing file picked here is to be opened, not replaced, so the question about
      // overwriting is switched off.
      dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
      dlg.setLabelText(QFileDialog::Accept, QString::fromUtf8("Otevřít"));
      return FileModal(dlg, r, chosen) == 1;
    }
    // A kind not listed above is also treated as a plain open.
    case TFileDialogRequest::kOpen:
    default: {
      TQxOpenDialog dlg;
      dlg.setFileMode(QFileDialog::ExistingFile);
      return FileModal(dlg, r, chosen) == 1;
    }
  }
}

// Connects the program's dialog hooks with the functions above; calls through the hooks reach
// these dialogs only after this has run.
void InstallFileSelectDialogs() {
  DialogHooks().runFileDialog = &RunFileSelectDialog;
  DialogHooks().showModuleSelection = &ShowModuleForm;
}

// ---- TybOpenDialog ----------------------------------------------------------------------

TybOpenDialog::TybOpenDialog(QWidget* parent) : TQxOpenDialog(parent) {
  setObjectName("TybOpenDialog");
  // The preview needs the dialog's own widgets.
  setOption(QFileDialog::DontUseNativeDialog, true);
  preview_ = new QLabel(this);
  preview_->setObjectName("PaintBox");
  preview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  preview_->setFixedSize(100, 132);
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Qt's own file dialog lays its widgets out in a grid. The preview takes a new column at the
  // right edge, and the row span of -1 stretches it over all rows.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(preview_, 0, grid->columnCount(), -1, 1);
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& f) { ShowPreview(f); });
}

// The ".bmp" of the same name; a picture that does not load shows none.
void TybOpenDialog::ShowPreview(const QString& file) {
  // Cleared first, so that a file without a picture does not keep the preview of the one before.
  preview_->clear();
  const QFileInfo fi(file);
  // completeBaseName cuts only the last extension: "plan.v2.dat" looks for "plan.v2.bmp", not
  // "plan.bmp".
  const QString bmp = fi.path() + "/" + fi.completeBaseName() + ".bmp";
  const std::string found = plat::ResolveNoCase(bmp.toStdString());
  QPixmap p(QString::fromStdString(found));
  // Not scaled: the label has a fixed size and aligns to the top left, so a larger picture shows
  // only its upper left part.
  if (!p.isNull()) preview_->setPixmap(p);
}

// ---- TFormModule ----------------------------------------------------------------------------

namespace {

// The tree view: drags stay inside it, and a drop goes to the form's rule.
class TModuleTreeView : public QTreeWidget {
 public:
  explicit TModuleTreeView(TFormModule* form) : QTreeWidget(form), form_(form) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setAutoScrollMargin(18);
  }

 protected:
  // The base class's drop is not called, since the move is made in the form's module tree and the
  // view is rebuilt from that. IgnoreAction keeps Qt from removing the dragged row itself once the
  // drag ends.
  void dropEvent(QDropEvent* e) override {
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    QTreeWidgetItem* dragged = currentItem();
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    // Both positions are worked out before DropOn starts; a successful move rebuilds the view and
    // deletes both items, so neither pointer may be used afterwards.
    if (target && dragged) form_->DropOn(form_->PosOf(dragged), form_->PosOf(target));
  }

 private:
  TFormModule* form_;
};

}  // namespace

TFormModule::TFormModule(const std::string& initialName, QWidget* parent) : TQxForm(parent) {
  setObjectName("FormModule");
  setWindowTitle(QString::fromUtf8("Výběr modulů"));
  setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(560, 380);
  auto* bar = new QToolBar(this);
  BtnNewCategory = new QToolButton(bar);
  BtnNewCategory->setObjectName("ANewCategory");
  BtnNewCategory->setText("+");
  BtnNewCategory->setToolTip(QString::fromUtf8("Založení nové kategorie modulů"));
  BtnRenameCategory = new QToolButton(bar);
  BtnRenameCategory->setObjectName("ARenameCategory");
  BtnRenameCategory->setText("ab");
  BtnRenameCategory->setToolTip(QString::fromUtf8("Přejmenování kategorie modulů"));
  BtnDeleteCategory = new QToolButton(bar);
  BtnDeleteCategory->setObjectName("ADeleteCategory");
  BtnDeleteCategory->setText("-");
  BtnDeleteCategory->setToolTip(QString::fromUtf8("Vymazání kategorie modulů"));
  for (QToolButton* b : {BtnNewCategory, BtnRenameCategory, BtnDeleteCategory}) bar->addWidget(b);

  auto* split = new QSplitter(this);
  TreeView1 = new TModuleTreeView(this);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderLabel(AnsiQ(ModuleText(kResModulesRoot)));
  auto* pages = new QTabWidget(split);
  RichEdit1 = new QTextEdit;
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  pages->addTab(RichEdit1, QString::fromUtf8("Popis"));
  // The tab widget already sits in the splitter through its parent, so index 0 puts the tree to
  // its left.
  split->insertWidget(0, TreeView1);
  split->addWidget(pages);

  BtnCancel = new QPushButton(QString::fromUtf8("Storno"), this);
  BtnCancel->setObjectName("BtnCancel");
  BtnOK = new QPushButton("OK", this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnCancel);
  buttons->addWidget(BtnOK);
  auto* v = new QVBoxLayout(this);
  v->addWidget(bar);
  v->addWidget(split, 1);
  v->addLayout(buttons);

  connect(BtnNewCategory, &QToolButton::clicked, this, [this] { ANewCategoryExecute(); });
  connect(BtnRenameCategory, &QToolButton::clicked, this, [this] { ARenameCategoryExecute(); });
  connect(BtnDeleteCategory, &QToolButton::clicked, this, [this] { ADeleteCategoryExecute(); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] {
    if (!filling_) TreeView1Change();
  });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
    if (PosOf(it).Level() == 2) BtnOKClick();
  });
  connect(TreeView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) {
    if (PosOf(it).Level() == 2) BtnOKClick();
  });
  connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it) { Edited(it); });

  // Comes after the connections, because Fill relies on the selection signal to show the first
  // description.
  tree_.Create(initialName);
  Fill(tree_.Selected());
}

// Climbs from the item to its top row and puts each index in front: the third module of the second
// category under the first root gives 0, 1, 2. A null item gives a default position. The indexes
// fit `tree_` only while the view has the same rows in the same order, which Fill provides.
TModulePos TFormModule::PosOf(QTreeWidgetItem* item) const {
  TModulePos p;
  if (!item) return p;
  std::vector<int> path;
  for (QTreeWidgetItem* i = item; i; i = i->parent())
    path.insert(path.begin(), i->parent() ? i->parent()->indexOfChild(i) : TreeView1->indexOfTopLevelItem(i));
  if (path.size() > 0) p.root = path[0];
  if (path.size() > 1) p.category = path[1];
  if (path.size() > 2) p.module = path[2];
  return p;
}

// The reverse of PosOf. A negative category stops at the root and a negative module at the
// category; an index beyond the rows gives nullptr, which callers must expect.
QTreeWidgetItem* TFormModule::ItemAt(const TModulePos& p) const {
  if (p.root < 0 || p.root >= TreeView1->topLevelItemCount()) return nullptr;
  QTreeWidgetItem* i = TreeView1->topLevelItem(p.root);
  if (p.category >= 0) i = p.category < i->childCount() ? i->child(p.category) : nullptr;
  if (i && p.module >= 0) i = p.module < i->childCount() ? i->child(p.module) : nullptr;
  return i;
}

// Rebuilds the whole view from `tree_`, which holds the real data; each change goes there first
// and is then shown through here. All earlier item pointers are invalid afterwards, so callers
// keep positions instead.
void TFormModule::Fill(const TModulePos& select) {
  filling_ = true;
  TreeView1->clear();
  for (const TModuleNode& r : tree_.Roots()) {
    auto* ri = new QTreeWidgetItem(TreeView1, {AnsiQ(r.text)});
    for (const TModuleNode& c : r.children) {
      auto* ci = new QTreeWidgetItem(ri, {AnsiQ(c.text)});
      // Changing the flags raises itemChanged, which would reach Edited as if the user had typed a
      // name; `filling_` stops that.
      if (tree_.CanRename(PosOf(ci))) ci->setFlags(ci->flags() | Qt::ItemIsEditable);
      for (const TModuleNode& m : c.children) new QTreeWidgetItem(ci, {AnsiQ(m.text)});
    }
  }
  TreeView1->expandAll();
  // Must be reset before the selection is made, or the handler would skip the description. When
  // the wanted row does not exist no signal comes, so the text is refreshed directly.
  filling_ = false;
  if (QTreeWidgetItem* it = ItemAt(select)) TreeView1->setCurrentItem(it);
  else TreeView1Change();
}

void TFormModule::TreeView1Change() {
  std::string text;
  const TModulePos p = PosOf(TreeView1->currentItem());
  tree_.Description(p, text);
  RichEdit1->setPlainText(AnsiQ(text));
}

// The typed name is only a proposal: the refill shows the name `tree_` holds after Rename,
// whatever the outcome. The position is taken first because Fill deletes `item`.
void TFormModule::Edited(QTreeWidgetItem* item) {
  if (filling_) return;
  const TModulePos p = PosOf(item);
  tree_.Rename(p, QAnsi(item->text(0)));
  Fill(p);
}

void TFormModule::ANewCategoryExecute() {
  const TModulePos p = tree_.NewCategory();
  Fill(p);
  // The row exists only after Fill, so it is looked up again by position before its name is opened
  // for editing.
  if (QTreeWidgetItem* it = ItemAt(p)) TreeView1->editItem(it, 0);
}

void TFormModule::ARenameCategoryExecute() {
  QTreeWidgetItem* it = TreeView1->currentItem();
  if (it && tree_.CanRename(PosOf(it))) TreeView1->editItem(it, 0);
}

void TFormModule::ADeleteCategoryExecute() {
  if (tree_.DeleteCategory(PosOf(TreeView1->currentItem()))) Fill(tree_.OtherPos());
}

// A refused move returns false and leaves the view as it was. After a move the selection goes to
// the position dropped onto.
bool TFormModule::DropOn(const TModulePos& from, const TModulePos& onto) {
  if (!tree_.Move(from, onto)) return false;
  Fill(onto);
  return true;
}

// The result of Choose becomes the dialog's result, and the form closes whatever it is;
// ShowModuleForm reads the chosen module only for 1.
void TFormModule::BtnOKClick() { done(tree_.Choose(PosOf(TreeView1->currentItem()))); }
