// The catalogue browser's tree of categories and elements: filling it from
// the catalogue, its icons, dragging items between categories, renaming,
// and creating, editing and deleting elements and categories (see btlbrowser.h).
#include "app/ui/btlbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <unordered_map>

#include "shell/eventgate.h"
#include "shell/elembind.h"
#include "shell/gdtcall.h"
#include "commands/building/catalogue/symbol3d.h"
#include <QFileDialog>
#include "commands/building/catalogue/btldownload.h"
#include "commands/building/catalogue/btlsymbol.h"
#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/btlsettings.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "design/dialogs/include/designdlg.h"
#include "design/fitout/include/fitout.h"
#include "design/small/preview/preview.h"
#include "kernel/base/palette.h"
#include "app/ui/btlbrowserkit.h"

using namespace catalogue;
using namespace btlbrowse;

namespace {

// Works on what BtlPathFolder returns: trailing separators are stripped first, or the search for
// the last one would give an empty name. A folder of `A\B\` becomes `A\B` and then `B`; a folder
// without a separator is returned whole.
std::string LastFolderName(const std::string& path) {
  std::string folder = BtlPathFolder(path);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const size_t p = folder.find_last_of("\\/");
  return p == std::string::npos ? folder : folder.substr(p + 1);
}

// An empty string stays empty, so joining a file name to it does not turn the result into a path
// from the drive's root.
std::string WithSep(std::string s) {
  if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
  return s;
}

// A category icon as a Qt icon, its transparent colour made transparent.
QIcon MakeIcon(const TCatIcon& icon) {
  QImage img(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The colour is compared as stored, before the alpha byte is added. A pixel 0x0000FF becomes
      // the opaque 0xFF0000FF, unless it equals the icon's transparent colour; then it becomes 0,
      // fully transparent.
      const uint32_t c = icon.bitmap.At(x, y);
      img.setPixel(x, y, c == icon.transparent ? 0u : (0xFF000000u | c));
    }
  return QIcon(QPixmap::fromImage(img));
}

}  // namespace

// ---- Tree view ---------------------------------------------------------------------------------

TCommonBtlTreeView::TCommonBtlTreeView(int browserKind, QWidget* parent) : QTreeWidget(parent), kind_(browserKind) {
  setObjectName("Tree");
  setHeaderHidden(true);
  // Nodes keep the order in which they are added, so Rebuild has to add them already sorted.
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDragEnabled(false);  // dragging starts by hand after 5 pixels
  setAcceptDrops(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // Both signals also fire for changes made by the code itself. rebuilding_ marks those, so that
  // they are not taken for a selection or a rename by the user; code that changes nodes without
  // wanting these effects sets it first.
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    if (!rebuilding_) TreeChange();
  });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) {
    if (!rebuilding_) NodeRenamed(n);
  });
}

TCommonBtlTreeView::~TCommonBtlTreeView() {
  // Items first: closing the list removes the working folder.
  rebuilding_ = true;
  // The nodes hold raw pointers to the items and categories, so they go while those objects still
  // exist.
  clear();
  items_.reset();
}

// A kind outside 0 to 4 gets the caption of kind 0 instead of reading past the table.
QString TCommonBtlTreeView::RootCaption() const { return kRootCaptions[kind_ >= 0 && kind_ < 5 ? kind_ : 0]; }

// Only jamb items have a second picture: 1 when linked, 0 otherwise. Every other kind of element
// uses 0.
int TCommonBtlTreeView::ItemImageIndex(const TCommonBtlItem* item) const {
  if (const auto* j = dynamic_cast<const TJambItem*>(item)) return j->Linked ? 1 : 0;
  return 0;
}

QIcon TCommonBtlTreeView::IconOf(int index) const {
  TCategories* c = items_ ? items_->Categories() : nullptr;
  // Without a category list, or with an index outside it, the node simply gets an empty icon.
  if (!c || index < 0 || index >= c->ImageCount()) return {};
  // Icons are made once per image of the list (new ones are appended).
  if (int(icons_.size()) != c->ImageCount()) {
    // The cache is judged stale by its size alone. A picture replaced under the same index leaves
    // the count equal, so code that does this must clear icons_ itself, as SetCategoryImage does.
    icons_.clear();
    for (int i = 0; i < c->ImageCount(); ++i) icons_.push_back(MakeIcon(c->Image(i)));
  }
  return icons_[size_t(index)];
}

// A null node gives 0, which lets callers pass the result of itemAt or currentItem without a check
// of their own.
int TCommonBtlTreeView::NodeState(const QTreeWidgetItem* n) { return n ? n->data(0, kRoleState).toInt() : 0; }

// kRoleData holds a bare address that means an element or a category depending on kRoleState, so
// the state is tested before the cast. The pointer is not owned and is valid only as long as the
// list keeps the item.
TCommonBtlItem* TCommonBtlTreeView::NodeItem(const QTreeWidgetItem* n) {
  return NodeState(n) == kNodeElement ? reinterpret_cast<TCommonBtlItem*>(n->data(0, kRoleData).value<quintptr>())
                                      : nullptr;
}

// The counterpart of NodeItem for categories: null for elements, the root and a null node.
TCategoryItem* TCommonBtlTreeView::NodeCategory(const QTreeWidgetItem* n) {
  return NodeState(n) == kNodeCategory ? reinterpret_cast<TCategoryItem*>(n->data(0, kRoleData).value<quintptr>())
                                       : nullptr;
}

QTreeWidgetItem* TCommonBtlTreeView::NodeOfItem(const TCommonBtlItem* item) const {
  return item ? static_cast<QTreeWidgetItem*>(item->Node) : nullptr;
}

// Goes through the category's Node field, so during a rebuild it finds only categories that
// already have their new node.
QTreeWidgetItem* TCommonBtlTreeView::NodeOfCategory(int32_t id) const {
  TCategories* c = items_ ? items_->Categories() : nullptr;
  TCategoryItem* cat = c ? c->Find(id) : nullptr;
  return cat ? static_cast<QTreeWidgetItem*>(cat->Node) : nullptr;
}

void TCommonBtlTreeView::LoadCatalogue() {
  try {
    // Kinds count from 0 here and from 1 in Open: kind_ 0 opens catalogue 1. The tree is built
    // only after the list has opened; an exception ends up in ReportError.
    items_ = TCommonBtlItems::Open(kind_ + 1);
    Rebuild();
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

void TCommonBtlTreeView::Rebuild() {
  // Clearing and filling the tree would otherwise run TreeChange and NodeRenamed on half-built
  // nodes.
  rebuilding_ = true;
  setUpdatesEnabled(false);
  icons_.clear();
  clear();
  // The selection goes with the old nodes. With current_ null, the next element selected counts as
  // new in TreeChange and is refreshed, even if it is the same one as before.
  current_ = nullptr;
  root_ = new QTreeWidgetItem(this, QStringList(RootCaption()));
  root_->setData(0, kRoleState, kNodeRoot);
  root_->setIcon(0, IconOf(2));
  // The root stands for no record, so it must not be renamed.
  root_->setFlags(root_->flags() & ~Qt::ItemIsEditable);
  TCategories* cats = items_ ? items_->Categories() : nullptr;
  if (cats) {
    cats->SetSortOrder(3);
    auto addNode = [this](QTreeWidgetItem* parentNode, TCategoryItem* c) {
      auto* n = new QTreeWidgetItem(parentNode, QStringList(Q(c->Name)));
      n->setData(0, kRoleState, kNodeCategory);
      // The category and its node point at each other: the node through kRoleData, the category
      // through Node. NodeOfCategory relies on the second link to place children and elements.
      n->setData(0, kRoleData, quintptr(c));
      n->setIcon(0, IconOf(c->ImageIndex));
      n->setFlags(n->flags() | Qt::ItemIsEditable);
      c->Node = n;
    };
    // Goes down from parent 0, giving a category its node before its children are visited, since
    // they look that node up. Parent 0 means the root.
    std::function<void(int32_t)> addChildren = [&](int32_t parent) {
      for (TCategoryItem* c : cats->Children(parent)) {
        QTreeWidgetItem* parentNode = NodeOfCategory(parent);
        if (!parentNode || parent == 0) parentNode = root_;
        addNode(parentNode, c);
        // A category that is its own parent would otherwise recurse without end.
        if (c->ID != parent) addChildren(c->ID);
      }
    };
    // clear() has destroyed the old nodes, so these pointers dangle. They must be null before the
    // descent, because the loop after it takes a null Node to mean that the category was not
    // reached.
    for (int i = 0; i < cats->Count(); ++i) cats->Items(i)->Node = nullptr;
    addChildren(0);
    // Categories whose parent is missing go below the root.
    for (int i = 0; i < cats->Count(); ++i) {
      // Categories that name each other as parents are not reachable from 0 either and are caught
      // here. The children of such a category were not reached as well, so they are placed
      // directly below the root, not below their parent.
      TCategoryItem* c = cats->Items(i);
      if (c->Node || c->ChangeState == kCatDeleted) continue;
      addNode(root_, c);
    }
  }
  if (items_ && items_->Count() > 0) {
    // Sets the order before the nodes are made, as the widget does not sort them. Categories
    // already have their nodes, so elements follow the subcategories within a parent.
    items_->SetSortOrder(kSortByName);
    const int32_t maxId = cats ? cats->MaxID() : 0;
    // Nodes are made apart and handed to their parents in one batch each,
    // which the view takes far faster than one insertion at a time.
    std::unordered_map<QTreeWidgetItem*, QList<QTreeWidgetItem*>> batches;
    // Remembers the parents in the order they were first met, since the map has no useful order of
    // its own.
    std::vector<QTreeWidgetItem*> parents;
    for (int i = 0; i < items_->Count(); ++i) {
      TCommonBtlItem* item = items_->Items(i);
      // The handler captures this view, so it must not be called after the view is gone.
      item->OnPosted = [this](TCommonBtlItem& it) {
        if (OnItemChanged) OnItemChanged(&it);
      };
      int32_t cat = item->Category;
      // A category number outside 0 to maxId counts as none. With a maxId of 12, an element in
      // category 15 appears below the root; so does one whose number is in range but has no node.
      // The stored Category is not changed.
      if (cat < 0 || cat > maxId) cat = 0;
      QTreeWidgetItem* parent = cats && cat > 0 ? NodeOfCategory(cat) : nullptr;
      if (!parent) parent = root_;
      auto* n = new QTreeWidgetItem(QStringList(Q(item->Name)));
      n->setData(0, kRoleState, kNodeElement);
      n->setData(0, kRoleData, quintptr(item));
      n->setIcon(0, IconOf(ItemImageIndex(item)));
      n->setFlags(n->flags() | Qt::ItemIsEditable);
      item->Node = n;
      auto& batch = batches[parent];
      // An empty batch means this parent is met for the first time, so it enters the list once.
      if (batch.isEmpty()) parents.push_back(parent);
      batch.push_back(n);
    }
    // addChildren passes ownership of the nodes to the parent; until then they belong to no tree.
    for (QTreeWidgetItem* p : parents) p->addChildren(batches[p]);
  }
  root_->setExpanded(true);
  setUpdatesEnabled(true);
  rebuilding_ = false;
}

void TCommonBtlTreeView::SetPreviewDetail(int index) {
  if (index == detailIndex_) return;
  // The index is stored before RefreshItem, which picks the symbol file by it. A negative index
  // means the 3D symbol, others a plan detail.
  detailIndex_ = index;
  RefreshItem();
}

void TCommonBtlTreeView::SelectElement(const std::string& id) {
  if (!items_) return;
  TCommonBtlItem* item = items_->FindByID(id);
  if (!item || !item->Node) return;
  auto* n = static_cast<QTreeWidgetItem*>(item->Node);
  // Changing the current node runs TreeChange, which does the rest of the selection work.
  setCurrentItem(n);
  scrollToItem(n, QAbstractItemView::PositionAtTop);
}

void TCommonBtlTreeView::TreeChange() {
  QTreeWidgetItem* n = currentItem();
  const int state = NodeState(n);
  TCommonBtlItem* item = NodeItem(n);
  if (state == kNodeElement) {
    EditTarget = kTargetElement;
    // The preview and item handlers run only when the element really changes, while OnNodeChange
    // below is called each time.
    if (item != current_) {
      current_ = item;
      RefreshItem();
    }
  } else {
    EditTarget = state == kNodeCategory ? kTargetCategory : kTargetRoot;
    current_ = nullptr;
    // An empty file name tells the preview that no element is selected.
    if (OnSymbolFile) OnSymbolFile({});
  }
  if (OnNodeChange) OnNodeChange(n);
}

void TCommonBtlTreeView::RefreshItem() {
  if (!current_) return;
  if (QTreeWidgetItem* n = NodeOfItem(current_)) {
    // setText fires itemChanged, which would store the name again as if the user had typed it.
    rebuilding_ = true;
    n->setText(0, Q(current_->Name));
    rebuilding_ = false;
  }
  if (OnSymbolFile) {
    // Stays empty when the element has no 3D symbol or the detail index lies past the list; the
    // handler is still called, so the old symbol does not remain on show.
    std::string file;
    if (detailIndex_ < 0) {
      if (!current_->Symbol3D.empty())
        file = WithSep(current_->SymbolRoot + LastFolderName(current_->Symbol3D)) + BtlPathName(current_->Symbol3D) +
               ".SM6";
    } else if (TCommonDetails* d = DetailList(); d && detailIndex_ < d->Count()) {
      // Plan symbols take their folder from the chosen detail and their file name from Symbol2D,
      // whereas the 3D symbol takes both from its own path.
      file = WithSep(current_->SymbolRoot + d->Item(detailIndex_).PlanFolder) + BtlPathName(current_->Symbol2D) +
             ".SM6";
    }
    OnSymbolFile(file);
  }
  if (OnItemChanged) OnItemChanged(current_);
}

void TCommonBtlTreeView::ReportError(const std::string& text) {
  // The text is stored before the handler runs, so that OnError, which gets no argument, can read
  // it. An empty text clears the old error silently.
  ErrorText = text;
  if (OnError && !text.empty()) OnError();
}

int32_t TCommonBtlTreeView::SelectedCategoryId() const {
  TCategoryItem* c = NodeCategory(currentItem());
  // Gives 0, the root's number, when an element, the root or nothing is selected.
  return c ? c->ID : 0;
}

void TCommonBtlTreeView::mousePressEvent(QMouseEvent* e) {
  // Set for presses on an element or on empty space; the branches below correct it for categories
  // and the root.
  EditTarget = kTargetElement;
  dragArmed_ = false;
  QTreeWidgetItem* n = itemAt(e->pos());
  const int state = NodeState(n);
  if (state == kNodeElement || state == kNodeCategory) {
    if (e->button() == Qt::LeftButton) {
      dragStart_ = e->pos();
      dragArmed_ = true;
    }
    if (state == kNodeCategory) {
      const QRect r = visualItemRect(n);
      // The strip from the row's left edge to the icon's width plus 4 counts as the picture. With
      // a left edge of 40 and an icon 16 wide, x from 40 to 59 is the picture and 60 is the name.
      EditTarget = e->pos().x() < r.left() + iconSize().width() + 4 && e->pos().x() >= r.left() ? kTargetImage
                                                                                                  : kTargetCategory;
    }
  } else if (state == kNodeRoot) {
    EditTarget = kTargetRoot;
  }
  // Runs last because it may change the current node, and TreeChange then sets EditTarget anew.
  // kTargetImage therefore remains only after a press on a category that is already current.
  QTreeWidget::mousePressEvent(e);
}

void TCommonBtlTreeView::mouseMoveEvent(QMouseEvent* e) {
  if ((e->buttons() & Qt::LeftButton) && dragArmed_ &&
      (std::abs(e->pos().x() - dragStart_.x()) > 5 || std::abs(e->pos().y() - dragStart_.y()) > 5)) {
    // Disarmed before exec, which runs its own event loop until the drop, so that one press starts
    // one drag. A move of exactly 5 pixels does not start it; 6 on either axis does.
    dragArmed_ = false;
    if (!hasFocus()) setFocus();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The content is only a marker. The drop handlers check that the source is this view and take
    // the dragged node from currentItem().
    mime->setData("application/x-archdesk-catalogue-node", QByteArray("1"));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
    return;
  }
  QTreeWidget::mouseMoveEvent(e);
}

bool TCommonBtlTreeView::CanDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const {
  if (!dragged || !target) return false;
  const int ts = NodeState(target);
  // Elements cannot hold children, so only categories and the root accept a drop.
  if (ts != kNodeCategory && ts != kNodeRoot) return false;
  const int ds = NodeState(dragged);
  if (ds == kNodeElement) return target != dragged->parent();
  if (ds != kNodeCategory) return false;
  if (target == dragged || target == dragged->parent()) return false;
  // Walks from the target up to the root; meeting the dragged category means the target lies
  // inside it, and the move would close a loop of parents.
  for (QTreeWidgetItem* p = target->parent(); p; p = p->parent())
    if (p == dragged) return false;
  return true;
}

bool TCommonBtlTreeView::DropOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!CanDrop(dragged, target)) return false;
  TCategoryItem* targetCat = NodeCategory(target);
  // Dropping on the root stores parent 0.
  const int32_t parentId = targetCat ? targetCat->ID : 0;
  // The node goes where its new parent is stored: the target's last child.
  try {
    // The record changes before the tree does, so if storing throws, the node stays where it was.
    if (TCommonBtlItem* item = NodeItem(dragged)) {
      item->SetCategory(parentId);
      dragged->setIcon(0, IconOf(0));
    } else if (TCategoryItem* cat = NodeCategory(dragged)) {
      cat->SetParent(parentId);
    } else {
      return false;
    }
  } catch (const std::exception& e) {
    ReportError(e.what());
    return false;
  }
  rebuilding_ = true;
  // Never null here: CanDrop lets through only elements and categories, and these always sit below
  // the root or a category.
  QTreeWidgetItem* from = dragged->parent();
  // takeChild detaches the node without deleting it, and addChild hands it to the new parent. The
  // node keeps its address, so the Node pointers of the moved item and its children remain valid.
  from->takeChild(from->indexOfChild(dragged));
  target->addChild(dragged);
  target->setExpanded(true);
  // Taking the node out can move the selection elsewhere, so it is put back while the signals are
  // still ignored.
  setCurrentItem(dragged);
  rebuilding_ = false;
  return true;
}

void TCommonBtlTreeView::dragEnterEvent(QDragEnterEvent* e) {
  if (e->source() == this) e->acceptProposedAction();
  else e->ignore();
}

void TCommonBtlTreeView::dragMoveEvent(QDragMoveEvent* e) {
  const QPoint p = e->position().toPoint();
  // The same test as in DropOn, so the cursor shows beforehand whether the drop will be accepted.
  if (e->source() == this && CanDrop(currentItem(), itemAt(p))) e->acceptProposedAction();
  else e->ignore();
  // Scrolls one step per move event near the edges, even over a refused target, so that distant
  // categories can be reached. In a view 300 high, y up to 11 scrolls up and y from 289 scrolls
  // down.
  if (p.y() <= 11) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
  else if (p.y() >= viewport()->height() - 11) verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
}

void TCommonBtlTreeView::dropEvent(QDropEvent* e) {
  if (e->source() != this) return e->ignore();
  if (DropOn(currentItem(), itemAt(e->position().toPoint()))) e->acceptProposedAction();
  else e->ignore();
}

void TCommonBtlTreeView::NodeRenamed(QTreeWidgetItem* node) {
  const QString text = node->text(0);
  try {
    if (TCommonBtlItem* item = NodeItem(node)) {
      if (text.isEmpty()) {
        // An empty name is refused by putting the stored one back; the flag keeps setText from
        // calling this method again.
        rebuilding_ = true;
        node->setText(0, Q(item->Name));
        rebuilding_ = false;
      } else {
        item->SetName(A(text));
      }
    } else if (TCategoryItem* cat = NodeCategory(node)) {
      if (text.isEmpty()) {
        rebuilding_ = true;
        node->setText(0, Q(cat->Name));
        rebuilding_ = false;
      } else {
        cat->SetName(A(text));
        // A category's new name is written out by saving the whole category list; for an element,
        // SetName is the only call made.
        if (items_ && items_->Categories()) items_->Categories()->Save();
      }
    } else {
      ReportError(BtlResText(kResNotImplemented));
    }
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

void TCommonBtlTreeView::NewSelected() {
  // A selected category, its picture or the root all lead to a new category.
  if (EditTarget == kTargetElement) CreateElement();
  else CreateCategory();
}

void TCommonBtlTreeView::EditSelected() {
  // With a category name or the root as the target, nothing happens.
  if (EditTarget == kTargetElement) EditElement();
  else if (EditTarget == kTargetImage && OnEditImage) OnEditImage();
}

void TCommonBtlTreeView::DeleteSelected() {
  // The root is never deleted, and a category's picture counts as the category itself.
  if (EditTarget == kTargetElement) DeleteElement();
  else if (EditTarget == kTargetCategory || EditTarget == kTargetImage) DeleteCategory();
}

void TCommonBtlTreeView::EditElement() {
  TCommonBtlItem* item = NodeItem(currentItem());
  if (!item) return;
  // The form is hidden while the element is edited and shown again below; the catch between them
  // makes sure that a std::exception does not leave it hidden.
  if (OnFormVisible) OnFormVisible(false);
  try {
    item->Edit();
    RefreshItem();
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  if (OnFormVisible) OnFormVisible(true);
}

void TCommonBtlTreeView::CreateElement() {
  TCommonBtlItem* item = NodeItem(currentItem());
  if (!item || !items_) return;
  if (OnFormVisible) OnFormVisible(false);
  try {
    std::unique_ptr<TCommonBtlItem> fresh = items_->NewItem();
    // The new element starts as a copy of the selected one, which is why an element must be
    // selected.
    fresh->Assign(*item);
    // The list owns the item from here on; fresh is empty, so only added may be used.
    TCommonBtlItem* added = items_->Add(std::move(fresh));
    if (added->SaveAsNew()) {
      // Gives the new item its node and places it by name; all earlier node pointers are invalid
      // afterwards.
      Rebuild();
      if (QTreeWidgetItem* n = NodeOfItem(added)) {
        setCurrentItem(n);
        current_ = added;
        RefreshItem();
      }
    }
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  if (OnFormVisible) OnFormVisible(true);
}

void TCommonBtlTreeView::DeleteElement() {
  QTreeWidgetItem* n = currentItem();
  TCommonBtlItem* item = NodeItem(n);
  if (!item || !items_) return;
  try {
    // The stored record goes first. If this throws, node and item are both kept and the tree still
    // matches the catalogue.
    item->DeleteRecord();
  } catch (const std::exception& e) {
    ReportError(e.what());
    return;
  }
  rebuilding_ = true;
  // Cleared, and the node deleted, before the item leaves the list, so neither still points to it.
  current_ = nullptr;
  delete n;
  rebuilding_ = false;
  items_->Remove(item);
  // Called by hand because the change of selection caused by deleting the node was ignored.
  TreeChange();
}

void TCommonBtlTreeView::CreateCategory() {
  TCategories* cats = items_ ? items_->Categories() : nullptr;
  if (!cats) return;
  try {
    // The new category goes below the selected one, or below the root when an element or the root
    // is selected.
    TCategoryItem* c = cats->NewCategory(BtlResText(kResNewCategory), SelectedCategoryId());
    if (!c) return;
    Rebuild();
    // Node was set by the Rebuild just before; a node fetched earlier would be gone.
    if (auto* n = static_cast<QTreeWidgetItem*>(c->Node)) {
      setCurrentItem(n);
      n->setIcon(0, IconOf(c->ImageIndex));
      // Opens the name for typing at once; the result arrives in NodeRenamed, which saves it.
      editItem(n);
    }
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

void TCommonBtlTreeView::DeleteCategory() {
  QTreeWidgetItem* n = currentItem();
  TCategoryItem* c = NodeCategory(n);
  // Only a category with no nodes below it, neither subcategories nor elements, can be deleted.
  if (!c || n->childCount() > 0 || !items_) return;
  try {
    // Comes before Delete, as it still needs the category's ID and parent.
    items_->MoveCategory(c->ID, c->ParentID);
    items_->Categories()->Delete(c);
    Rebuild();
    root_->setExpanded(true);
    // The rebuild destroyed the current node, so the selection falls back to the root.
    setCurrentItem(root_);
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

void TCommonBtlTreeView::SetCategoryImage(const TCatBitmap& bitmap) {
  QTreeWidgetItem* n = currentItem();
  TCategoryItem* c = NodeCategory(n);
  if (!c || !items_) return;
  items_->Categories()->SetImage(c, &bitmap);
  // SetImage may leave the number of pictures equal, and IconOf would then go on giving the old
  // icon.
  icons_.clear();
  n->setIcon(0, IconOf(c->ImageIndex));
}

void TCommonBtlTreeView::StoreLink() {
  auto* list = dynamic_cast<TJambItems*>(items_.get());
  // Both casts give null outside a jamb catalogue or with no element selected, and then nothing
  // happens.
  if (auto* j = dynamic_cast<TJambItem*>(current_); j && list) list->Link(j);
}

void TCommonBtlTreeView::RemoveLink() {
  auto* list = dynamic_cast<TJambItems*>(items_.get());
  auto* j = dynamic_cast<TJambItem*>(current_);
  if (!j || !list || !currentItem()) return;
  list->Unlink(j);
  // The plain picture returns only if the item is really no longer linked after Unlink.
  if (!j->Linked) currentItem()->setIcon(0, IconOf(0));
}
