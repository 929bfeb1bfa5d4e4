// The catalogue browser (see btlbrowser.h).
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

#include "app/shell/eventgate.h"
#include "app/shell/elembind.h"
#include "app/shell/gdtcall.h"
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

using namespace catalogue;

namespace {

QString Q(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }
std::string A(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

constexpr int kRoleData = Qt::UserRole;
constexpr int kRoleState = Qt::UserRole + 1;
constexpr QEvent::Type kChooseEvent = QEvent::Type(QEvent::User + 15);  // WM_USER + 15
constexpr QEvent::Type kDownloadEvent = QEvent::Type(QEvent::User + 16);

const char* const kRootCaptions[5] = {"Stěny", "Okno", "Dveře", "Ostění pro okna", "Ostění pro dveře"};
// The caption names the kind: "Výběr stavebního prvku - [Okno]".
const char* const kCaptionKinds[5] = {"Stěny", "Okno", "Dveře", "Ostění pro okna", "Ostění pro dveře"};
const char* const kHelpKeys[5] = {"walls", "windows", "doors", "windowjambs", "doorjambs"};
constexpr const char* kNoSymbol = "Pro toto zobrazení není k dispozici žádný symbol.";

std::string LastFolderName(const std::string& path) {
  std::string folder = BtlPathFolder(path);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const size_t p = folder.find_last_of("\\/");
  return p == std::string::npos ? folder : folder.substr(p + 1);
}

std::string WithSep(std::string s) {
  if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
  return s;
}

// A category icon as a Qt icon, its transparent colour made transparent.
QIcon MakeIcon(const TCatIcon& icon) {
  QImage img(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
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
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDragEnabled(false);  // dragging starts by hand after 5 pixels
  setAcceptDrops(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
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
  clear();
  items_.reset();
}

QString TCommonBtlTreeView::RootCaption() const { return kRootCaptions[kind_ >= 0 && kind_ < 5 ? kind_ : 0]; }

int TCommonBtlTreeView::ItemImageIndex(const TCommonBtlItem* item) const {
  if (const auto* j = dynamic_cast<const TJambItem*>(item)) return j->Linked ? 1 : 0;
  return 0;
}

QIcon TCommonBtlTreeView::IconOf(int index) const {
  TCategories* c = items_ ? items_->Categories() : nullptr;
  if (!c || index < 0 || index >= c->ImageCount()) return {};
  // Icons are made once per image of the list (new ones are appended).
  if (int(icons_.size()) != c->ImageCount()) {
    icons_.clear();
    for (int i = 0; i < c->ImageCount(); ++i) icons_.push_back(MakeIcon(c->Image(i)));
  }
  return icons_[size_t(index)];
}

int TCommonBtlTreeView::NodeState(const QTreeWidgetItem* n) { return n ? n->data(0, kRoleState).toInt() : 0; }

TCommonBtlItem* TCommonBtlTreeView::NodeItem(const QTreeWidgetItem* n) {
  return NodeState(n) == kNodeElement ? reinterpret_cast<TCommonBtlItem*>(n->data(0, kRoleData).value<quintptr>())
                                      : nullptr;
}

TCategoryItem* TCommonBtlTreeView::NodeCategory(const QTreeWidgetItem* n) {
  return NodeState(n) == kNodeCategory ? reinterpret_cast<TCategoryItem*>(n->data(0, kRoleData).value<quintptr>())
                                       : nullptr;
}

QTreeWidgetItem* TCommonBtlTreeView::NodeOfItem(const TCommonBtlItem* item) const {
  return item ? static_cast<QTreeWidgetItem*>(item->Node) : nullptr;
}

QTreeWidgetItem* TCommonBtlTreeView::NodeOfCategory(int32_t id) const {
  TCategories* c = items_ ? items_->Categories() : nullptr;
  TCategoryItem* cat = c ? c->Find(id) : nullptr;
  return cat ? static_cast<QTreeWidgetItem*>(cat->Node) : nullptr;
}

void TCommonBtlTreeView::LoadCatalogue() {
  try {
    items_ = TCommonBtlItems::Open(kind_ + 1);
    Rebuild();
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

void TCommonBtlTreeView::Rebuild() {
  rebuilding_ = true;
  setUpdatesEnabled(false);
  icons_.clear();
  clear();
  current_ = nullptr;
  root_ = new QTreeWidgetItem(this, QStringList(RootCaption()));
  root_->setData(0, kRoleState, kNodeRoot);
  root_->setIcon(0, IconOf(2));
  root_->setFlags(root_->flags() & ~Qt::ItemIsEditable);
  TCategories* cats = items_ ? items_->Categories() : nullptr;
  if (cats) {
    cats->SetSortOrder(3);
    auto addNode = [this](QTreeWidgetItem* parentNode, TCategoryItem* c) {
      auto* n = new QTreeWidgetItem(parentNode, QStringList(Q(c->Name)));
      n->setData(0, kRoleState, kNodeCategory);
      n->setData(0, kRoleData, quintptr(c));
      n->setIcon(0, IconOf(c->ImageIndex));
      n->setFlags(n->flags() | Qt::ItemIsEditable);
      c->Node = n;
    };
    std::function<void(int32_t)> addChildren = [&](int32_t parent) {
      for (TCategoryItem* c : cats->Children(parent)) {
        QTreeWidgetItem* parentNode = NodeOfCategory(parent);
        if (!parentNode || parent == 0) parentNode = root_;
        addNode(parentNode, c);
        if (c->ID != parent) addChildren(c->ID);
      }
    };
    for (int i = 0; i < cats->Count(); ++i) cats->Items(i)->Node = nullptr;
    addChildren(0);
    // Categories whose parent is missing go below the root.
    for (int i = 0; i < cats->Count(); ++i) {
      TCategoryItem* c = cats->Items(i);
      if (c->Node || c->ChangeState == kCatDeleted) continue;
      addNode(root_, c);
    }
  }
  if (items_ && items_->Count() > 0) {
    items_->SetSortOrder(kSortByName);
    const int32_t maxId = cats ? cats->MaxID() : 0;
    // Nodes are made apart and handed to their parents in one batch each,
    // which the view takes far faster than one insertion at a time.
    std::unordered_map<QTreeWidgetItem*, QList<QTreeWidgetItem*>> batches;
    std::vector<QTreeWidgetItem*> parents;
    for (int i = 0; i < items_->Count(); ++i) {
      TCommonBtlItem* item = items_->Items(i);
      item->OnPosted = [this](TCommonBtlItem& it) {
        if (OnItemChanged) OnItemChanged(&it);
      };
      int32_t cat = item->Category;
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
      if (batch.isEmpty()) parents.push_back(parent);
      batch.push_back(n);
    }
    for (QTreeWidgetItem* p : parents) p->addChildren(batches[p]);
  }
  root_->setExpanded(true);
  setUpdatesEnabled(true);
  rebuilding_ = false;
}

void TCommonBtlTreeView::SetPreviewDetail(int index) {
  if (index == detailIndex_) return;
  detailIndex_ = index;
  RefreshItem();
}

void TCommonBtlTreeView::SelectElement(const std::string& id) {
  if (!items_) return;
  TCommonBtlItem* item = items_->FindByID(id);
  if (!item || !item->Node) return;
  auto* n = static_cast<QTreeWidgetItem*>(item->Node);
  setCurrentItem(n);
  scrollToItem(n, QAbstractItemView::PositionAtTop);
}

void TCommonBtlTreeView::TreeChange() {
  QTreeWidgetItem* n = currentItem();
  const int state = NodeState(n);
  TCommonBtlItem* item = NodeItem(n);
  if (state == kNodeElement) {
    EditTarget = kTargetElement;
    if (item != current_) {
      current_ = item;
      RefreshItem();
    }
  } else {
    EditTarget = state == kNodeCategory ? kTargetCategory : kTargetRoot;
    current_ = nullptr;
    if (OnSymbolFile) OnSymbolFile({});
  }
  if (OnNodeChange) OnNodeChange(n);
}

void TCommonBtlTreeView::RefreshItem() {
  if (!current_) return;
  if (QTreeWidgetItem* n = NodeOfItem(current_)) {
    rebuilding_ = true;
    n->setText(0, Q(current_->Name));
    rebuilding_ = false;
  }
  if (OnSymbolFile) {
    std::string file;
    if (detailIndex_ < 0) {
      if (!current_->Symbol3D.empty())
        file = WithSep(current_->SymbolRoot + LastFolderName(current_->Symbol3D)) + BtlPathName(current_->Symbol3D) +
               ".SM6";
    } else if (TCommonDetails* d = DetailList(); d && detailIndex_ < d->Count()) {
      file = WithSep(current_->SymbolRoot + d->Item(detailIndex_).PlanFolder) + BtlPathName(current_->Symbol2D) +
             ".SM6";
    }
    OnSymbolFile(file);
  }
  if (OnItemChanged) OnItemChanged(current_);
}

void TCommonBtlTreeView::ReportError(const std::string& text) {
  ErrorText = text;
  if (OnError && !text.empty()) OnError();
}

int32_t TCommonBtlTreeView::SelectedCategoryId() const {
  TCategoryItem* c = NodeCategory(currentItem());
  return c ? c->ID : 0;
}

void TCommonBtlTreeView::mousePressEvent(QMouseEvent* e) {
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
      EditTarget = e->pos().x() < r.left() + iconSize().width() + 4 && e->pos().x() >= r.left() ? kTargetImage
                                                                                                  : kTargetCategory;
    }
  } else if (state == kNodeRoot) {
    EditTarget = kTargetRoot;
  }
  QTreeWidget::mousePressEvent(e);
}

void TCommonBtlTreeView::mouseMoveEvent(QMouseEvent* e) {
  if ((e->buttons() & Qt::LeftButton) && dragArmed_ &&
      (std::abs(e->pos().x() - dragStart_.x()) > 5 || std::abs(e->pos().y() - dragStart_.y()) > 5)) {
    dragArmed_ = false;
    if (!hasFocus()) setFocus();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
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
  if (ts != kNodeCategory && ts != kNodeRoot) return false;
  const int ds = NodeState(dragged);
  if (ds == kNodeElement) return target != dragged->parent();
  if (ds != kNodeCategory) return false;
  if (target == dragged || target == dragged->parent()) return false;
  for (QTreeWidgetItem* p = target->parent(); p; p = p->parent())
    if (p == dragged) return false;
  return true;
}

bool TCommonBtlTreeView::DropOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!CanDrop(dragged, target)) return false;
  TCategoryItem* targetCat = NodeCategory(target);
  const int32_t parentId = targetCat ? targetCat->ID : 0;
  // The node goes where its new parent is stored: the target's last child.
  try {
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
  QTreeWidgetItem* from = dragged->parent();
  from->takeChild(from->indexOfChild(dragged));
  target->addChild(dragged);
  target->setExpanded(true);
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
  if (e->source() == this && CanDrop(currentItem(), itemAt(p))) e->acceptProposedAction();
  else e->ignore();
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
  if (EditTarget == kTargetElement) CreateElement();
  else CreateCategory();
}

void TCommonBtlTreeView::EditSelected() {
  if (EditTarget == kTargetElement) EditElement();
  else if (EditTarget == kTargetImage && OnEditImage) OnEditImage();
}

void TCommonBtlTreeView::DeleteSelected() {
  if (EditTarget == kTargetElement) DeleteElement();
  else if (EditTarget == kTargetCategory || EditTarget == kTargetImage) DeleteCategory();
}

void TCommonBtlTreeView::EditElement() {
  TCommonBtlItem* item = NodeItem(currentItem());
  if (!item) return;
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
    fresh->Assign(*item);
    TCommonBtlItem* added = items_->Add(std::move(fresh));
    if (added->SaveAsNew()) {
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
    item->DeleteRecord();
  } catch (const std::exception& e) {
    ReportError(e.what());
    return;
  }
  rebuilding_ = true;
  current_ = nullptr;
  delete n;
  rebuilding_ = false;
  items_->Remove(item);
  TreeChange();
}

void TCommonBtlTreeView::CreateCategory() {
  TCategories* cats = items_ ? items_->Categories() : nullptr;
  if (!cats) return;
  try {
    TCategoryItem* c = cats->NewCategory(BtlResText(kResNewCategory), SelectedCategoryId());
    if (!c) return;
    Rebuild();
    if (auto* n = static_cast<QTreeWidgetItem*>(c->Node)) {
      setCurrentItem(n);
      n->setIcon(0, IconOf(c->ImageIndex));
      editItem(n);
    }
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
}

void TCommonBtlTreeView::DeleteCategory() {
  QTreeWidgetItem* n = currentItem();
  TCategoryItem* c = NodeCategory(n);
  if (!c || n->childCount() > 0 || !items_) return;
  try {
    items_->MoveCategory(c->ID, c->ParentID);
    items_->Categories()->Delete(c);
    Rebuild();
    root_->setExpanded(true);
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
  icons_.clear();
  n->setIcon(0, IconOf(c->ImageIndex));
}

void TCommonBtlTreeView::StoreLink() {
  auto* list = dynamic_cast<TJambItems*>(items_.get());
  if (auto* j = dynamic_cast<TJambItem*>(current_); j && list) list->Link(j);
}

void TCommonBtlTreeView::RemoveLink() {
  auto* list = dynamic_cast<TJambItems*>(items_.get());
  auto* j = dynamic_cast<TJambItem*>(current_);
  if (!j || !list || !currentItem()) return;
  list->Unlink(j);
  if (!j->Linked) currentItem()->setIcon(0, IconOf(0));
}

// ---- Property frames ---------------------------------------------------------------------------

TFrameCustomBtlProps::TFrameCustomBtlProps(QWidget* parent) : QWidget(parent) {
  setMinimumSize(208, 65);
  EdElement = AddEdit("EdElement", "Element:", 8, &LElement);
  EdElement->setReadOnly(true);
  EdElement->setEnabled(false);
  LElement->setEnabled(false);
  EdName = AddEdit("EdName", "Jméno:", 37, &LName);
  EdName->setMaxLength(45);
  connect(EdName, &QLineEdit::editingFinished, this, [this] { EdNameExit(); });
}

QLineEdit* TFrameCustomBtlProps::AddEdit(const char* name, const QString& caption, int top, QLabel** label) {
  auto* l = new QLabel(caption, this);
  l->setGeometry(8, top + 3, 70, 17);
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setGeometry(80, top, 120, 21);
  if (label) *label = l;
  return e;
}

QCheckBox* TFrameCustomBtlProps::AddCheck(const char* name, const QString& caption, int top) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(name);
  c->setLayoutDirection(Qt::RightToLeft);
  c->setGeometry(8, top, 120, 17);
  c->setEnabled(false);
  return c;
}

void TFrameCustomBtlProps::SetItem(TCommonBtlItem* item) {
  Item = item;
  if (item) ShowValues();
  else ClearValues();
}

void TFrameCustomBtlProps::ShowValues() {
  EdElement->setText(Q(Item->ID));
  EdName->setText(Q(Item->Name));
}

void TFrameCustomBtlProps::ClearValues() {
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->clear();
}

void TFrameCustomBtlProps::EdNameExit() {
  if (!Item || A(EdName->text()) == Item->Name) return;
  try {
    Item->SetName(A(EdName->text()));
  } catch (const std::exception&) {
  }
}

TFrameWallBtlProps::TFrameWallBtlProps(QWidget* parent) : TFrameCustomBtlProps(parent) {
  setMinimumHeight(175);
  QLabel* l = nullptr;
  EdThickness = AddEdit("EdThickness", "Tloušťka:", 66, &l);
  l->setEnabled(false);
  EdType = AddEdit("EdType", "Typ:", 95, &l);
  l->setEnabled(false);
  EdDIN = AddEdit("EdDIN", "DIN276:", 124, &l);
  l->setEnabled(false);
  for (QLineEdit* e : {EdThickness, EdType, EdDIN}) e->setReadOnly(true), e->setEnabled(false);
  CBFixed = AddCheck("CBFixed", "Pevná tl.:", 153);
}

void TFrameWallBtlProps::ShowValues() {
  TFrameCustomBtlProps::ShowValues();
  auto* w = static_cast<TWallItem*>(Item);
  EdThickness->setText(Q(w->ThicknessText()));
  EdType->setText(Q(BtlWallTypeName(w->WallType)));
  EdDIN->setText(Q(w->DIN));
  CBFixed->setChecked(w->FixMeasure);
}

void TFrameWallBtlProps::ClearValues() {
  TFrameCustomBtlProps::ClearValues();
  CBFixed->setChecked(false);
}

TFrameWinBtlProps::TFrameWinBtlProps(QWidget* parent) : TFrameCustomBtlProps(parent) {
  setMinimumHeight(150);
  QLabel* l = nullptr;
  EdWidth = AddEdit("EdWidth", "Šířka:", 66, &l);
  l->setEnabled(false);
  EdHeight = AddEdit("EdHeight", "Výška:", 95, &l);
  l->setEnabled(false);
  EdWidth->setEnabled(false);
  EdHeight->setEnabled(false);
  CBFixed = AddCheck("CBFixed", "Pevný rozměr:", 124);
}

void TFrameWinBtlProps::ShowValues() {
  TFrameCustomBtlProps::ShowValues();
  auto* w = static_cast<TWindowItem*>(Item);
  EdWidth->setText(Q(w->WidthText()));
  EdHeight->setText(Q(w->HeightText()));
  CBFixed->setChecked(w->FixMeasure);
}

void TFrameWinBtlProps::ClearValues() {
  TFrameCustomBtlProps::ClearValues();
  CBFixed->setChecked(false);
}

TFrameDoorBtlProps::TFrameDoorBtlProps(QWidget* parent) : TFrameWinBtlProps(parent) {
  setMinimumHeight(171);
  CBDoubleDoor = AddCheck("CBDoubleDoor", "Dvojité dveře:", 149);
}

void TFrameDoorBtlProps::ShowValues() {
  TFrameWinBtlProps::ShowValues();
  CBDoubleDoor->setChecked(static_cast<TDoorItem*>(Item)->DoubleDoor);
}

void TFrameDoorBtlProps::ClearValues() {
  TFrameWinBtlProps::ClearValues();
  CBDoubleDoor->setChecked(false);
}

TFrameJambBtlProps::TFrameJambBtlProps(QWidget* parent) : TFrameCustomBtlProps(parent) {
  setMinimumHeight(98);
  QLabel* l = nullptr;
  EdDepth = AddEdit("EdDepth", "Hloubka:", 66, &l);
  l->setEnabled(false);
  EdDepth->setReadOnly(true);
  EdDepth->setEnabled(false);
}

void TFrameJambBtlProps::ShowValues() {
  TFrameCustomBtlProps::ShowValues();
  EdDepth->setText(Q(static_cast<TJambItem*>(Item)->DepthText()));
}

// ---- Preview pane ------------------------------------------------------------------------------

TBtlPreview::~TBtlPreview() = default;

namespace {

// The 3D object file beside a symbol file: the same name with ".x3k", else
// with ".ovo"; empty when there is neither.
std::string ObjectFileBeside(const std::string& symbolFile) {
  if (symbolFile.empty()) return {};
  const size_t slash = symbolFile.find_last_of("/\\");
  const size_t dot = symbolFile.rfind('.');
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? symbolFile.substr(0, dot) : symbolFile;
  std::string found;
  for (const char* ext : {".x3k", ".ovo"})
    if (plat::FindFileNoCase(stem + ext, &found)) return found;
  return {};
}

}  // namespace

std::function<void(const QString&)>& TBtlPreview::InfoBox() {
  static std::function<void(const QString&)> box = [](const QString& t) {
    QMessageBox::information(QApplication::activeWindow(), QString(), t);
  };
  return box;
}

QWidget* TBtlPreview::Object3DView() const { return view3d_ && !view3d_->isHidden() ? view3d_ : nullptr; }

// The object file into the 3D view (made on first use); false when there is
// none or it cannot be read, and the 2D drawing shows instead.
bool TBtlPreview::Show3D() {
  if (objectFile_.empty()) return false;
  if (!view3d_) {
    static bool told = false;
    view3d_ = new CPreView(this);
    view3d_->setGeometry(rect());
    if (!view3d_->Initialize()) {
      delete view3d_;
      view3d_ = nullptr;
      if (!told) {
        told = true;
        InfoBox()(QString::fromUtf8("X3k Player není korektně nainstalován."));
      }
      return false;
    }
  }
  view3d_->setGeometry(rect());
  view3d_->Initialize();
  if (!view3d_->LoadObject(objectFile_.c_str())) return false;
  view3d_->show();
  view3d_->raise();
  return true;
}

void TBtlPreview::ShowSymbol(const std::string& file, const QString& text) {
  if (file.empty()) symbol_.reset();
  else {
    if (!symbol_) symbol_ = std::make_unique<TSymbol>();
    symbol_->SetFileName(file);
    symbol_->Reload();  // the file may have been replaced by an edit or a drop
  }
  objectFile_ = ObjectFileBeside(file);
  if (!Show3D()) {
    objectFile_.clear();
    if (view3d_) {
      view3d_->CloseVisu();
      view3d_->hide();
    }
  }
  setText(text);
  update();
}

void TBtlPreview::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  if (Object3DView()) Show3D();
}

void TBtlPreview::paintEvent(QPaintEvent* e) {
  drawn_ = 0;
  if (!symbol_ || !symbol_->Open()) return QLabel::paintEvent(e);
  QPainter p(this);
  auto colour = [](int16_t index) {
    int16_t r = 0, g = 0, b = 0;
    GdtGetPaletteRgb(index, r, g, b);
    return QColor(r & 255, g & 255, b & 255);
  };
  p.fillRect(rect(), colour(0));
  symbol_->Draw(width(), height(), [&](int x1, int y1, int x2, int y2, int16_t c) {
    QColor pen = colour(c);
    if (pen == colour(0)) pen = pen.lightness() > 128 ? Qt::black : Qt::white;
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
    ++drawn_;
  });
  p.setPen(colour(0).lightness() > 128 ? Qt::black : Qt::white);
  p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignBottom, text().section('\n', 0, 0));
}

TBtlPreview::TBtlPreview(QWidget* parent) : QLabel(parent) {
  setObjectName("PPreview");
  setAcceptDrops(true);
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setMinimumHeight(120);
}

void TBtlPreview::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TBtlPreview::dropEvent(QDropEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (urls.isEmpty()) return;
  if (urls.front().isLocalFile()) {
    QStringList files;
    for (const QUrl& u : urls) files << u.toLocalFile();
    if (OnFilesDropped) OnFilesDropped(files);
  } else if (OnUrlDropped) {
    OnUrlDropped(urls.front().toString());
  }
  e->acceptProposedAction();
}

// ---- The browser -------------------------------------------------------------------------------

std::function<bool(const QString&)>& TCommonBtlBrowser::Confirm() {
  static std::function<bool(const QString&)> f = [](const QString& text) {
    return QMessageBox::question(QApplication::activeWindow(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  return f;
}

std::function<QString()>& TCommonBtlBrowser::PickIconFile() {
  static std::function<QString()> f = [] {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromUtf8("Přiřazení ikony"), QString(),
                                        "Windows Bitmap (*.bmp)");
  };
  return f;
}

TCatBitmap TCommonBtlBrowser::CategoryIconOf(const QImage& picture, uint32_t background) {
  TCatBitmap b;
  b.width = b.height = 16;
  b.pixels.assign(256, 0);
  const QImage p = picture.convertToFormat(QImage::Format_RGB32);
  // Outside the picture the cut is black, as a bitmap extended.
  auto at = [&p](int x, int y) -> uint32_t {
    return x < p.width() && y < p.height() ? uint32_t(p.pixel(x, y)) & 0xFFFFFFu : 0u;
  };
  const uint32_t transparent = at(0, 15);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t c = at(x, y);
      b.pixels[size_t(y * 16 + x)] = c == transparent ? background : c;
    }
  return b;
}

void TCommonBtlBrowser::EditCategoryImage() {
  if (!Tree || !TCommonBtlTreeView::NodeCategory(Tree->currentItem())) return;
  const QString file = PickIconFile()();
  if (file.isEmpty()) return;
  QImage picture;
  if (!picture.load(file, "BMP")) {
    ErrorBox()(QString::fromUtf8("Obrázek \"%1\" nelze načíst.").arg(file));
    return;
  }
  Tree->SetCategoryImage(CategoryIconOf(picture, uint32_t(Tree->palette().color(QPalette::Base).rgb()) & 0xFFFFFFu));
}

std::function<void(const QString&)>& TCommonBtlBrowser::ErrorBox() {
  static std::function<void(const QString&)> f = [](const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QString(), text);
  };
  return f;
}

TCommonBtlBrowser::TCommonBtlBrowser(int browserKind, QWidget* owner) : TQxForm(owner), kind_(browserKind) {
  setObjectName("BtlBrowser");
  BuildForm();
  settings_ = std::make_unique<TBtlSettings>(MainIniFileName());
  settings_->SetAllDefaults(0, 0, 640, 480, 265, 290);
  settings_->SetSection(BtlBrowserSection(kind_));
  setWindowTitle(QString::fromUtf8("Výběr stavebního prvku - [%1]").arg(QString::fromUtf8(kCaptionKinds[kind_])));

  Tree = new TCommonBtlTreeView(kind_);
  try {
    Tree->LoadCatalogue();
    if (!Tree->ErrorText.empty()) throw EBtlItems(Tree->ErrorText);
    Tree->OnError = [this] { TreeError(); };
    Tree->OnEditImage = [this] { EditCategoryImage(); };
    Tree->OnSymbolFile = [this](const std::string& f) { SetPreviewFile(f); };
    Tree->OnNodeChange = [this](QTreeWidgetItem* n) { NodeChanged(n); };
    Tree->OnItemChanged = [this](TCommonBtlItem* i) { ItemChanged(i); };
    Tree->OnFormVisible = [this](bool on) { ShowForm(on); };
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { PostChoose(); });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
      const int s = TCommonBtlTreeView::NodeState(Tree->currentItem());
      (s == kNodeElement ? PMItems : PMCat)->popup(Tree->viewport()->mapToGlobal(p));
    });
    SPItems->insertWidget(0, Tree);
  } catch (const std::exception& e) {
    delete Tree;
    Tree = nullptr;
    ShowError(QString("Při inicializaci editoru stavebních elementů se vyskytla následující chyba:\r\n%1")
                  .arg(Q(e.what())));
    CreatePropsFrame();
    NodeChanged(nullptr);
    return;
  }
  FillPreviewDetails();
  CreatePropsFrame();
  PPreview->OnUrlDropped = [this](const QString& u) { UrlDropped(u); };
  PPreview->OnFilesDropped = [this](const QStringList& f) { FilesDropped(f); };
  if (kind_ == 0 || kind_ >= 3) {
    PreviewDetail = 0;
    APreviewDetailExecute();
  }
  if (kind_ >= 3) ARemoveRelation->setVisible(true);
  NodeChanged(Tree->RootNode());
  Tree->setCurrentItem(Tree->RootNode());
}

TCommonBtlBrowser::~TCommonBtlBrowser() {
  // A fetch still running is stopped; its end never reaches this form.
  download_.reset();
  delete Tree;
  Tree = nullptr;
  // The command loop sees one Escape after the browser.
  if (TEventGate* g = EventGate()) g->PutChar(27);
}

void TCommonBtlBrowser::BuildForm() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar");
  auto act = [&](const char* name, const QString& text, const QKeySequence& key = {}) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    addAction(a);
    return a;
  };
  AOk = act("AOk", "OK");
  ACancel = act("ACancel", "Storno");
  ANewItem = act("ANewItem", "Nový element", QKeySequence(Qt::Key_Insert));
  AEditItem = act("AEditItem", "Upravit element", QKeySequence(Qt::Key_F2));
  ADelItem = act("ADelItem", "Vymazat element", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ANewCat = act("ANewCat", "Nová kategorie", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  AEditCat = act("AEditCat", "Přejmenovat kategorii", QKeySequence(Qt::SHIFT | Qt::Key_F2));
  ADelCat = act("ADelCat", "Vymazat kategorii", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete));
  AEditImage = act("AEditImage", "Ikona kategorie");
  AHelp = act("AHelp", "Nápověda", QKeySequence(Qt::Key_F1));
  ARemoveRelation = act("ARemoveRelation", "Zrušit vazbu");
  ARemoveRelation->setVisible(false);
  for (QAction* a : {ANewCat, AEditCat, ADelCat, ANewItem, AEditItem, ADelItem, ARemoveRelation, AHelp})
    bar->addAction(a);
  top->addWidget(bar);

  SPProperties = new QSplitter(Qt::Horizontal, this);
  SPProperties->setObjectName("SPProperties");
  SPItems = new QSplitter(Qt::Vertical, SPProperties);
  SPItems->setObjectName("SPItems");
  auto* previewBox = new QWidget(SPItems);
  auto* pv = new QVBoxLayout(previewBox);
  pv->setContentsMargins(0, 0, 0, 0);
  CBPreviewDetail = new QComboBox(previewBox);
  CBPreviewDetail->setObjectName("CBPreviewDetail");
  PPreview = new TBtlPreview(previewBox);
  pv->addWidget(CBPreviewDetail);
  pv->addWidget(PPreview, 1);
  auto* right = new QWidget(SPProperties);
  auto* rv = new QVBoxLayout(right);
  rv->setContentsMargins(0, 0, 0, 0);
  Header = new QLabel(right);
  Header->setObjectName("Header");
  Header->setFrameShape(QFrame::Panel);
  PCProperties = new QTabWidget(right);
  PCProperties->setObjectName("PCProperties");
  MHint = new QPlainTextEdit(right);
  MHint->setObjectName("MHint");
  MHint->installEventFilter(this);
  rv->addWidget(Header);
  rv->addWidget(PCProperties, 1);
  rv->addWidget(new QLabel("Popis:", right));
  rv->addWidget(MHint, 1);
  top->addWidget(SPProperties, 1);

  auto* buttons = new QHBoxLayout;
  State = new QLabel(this);
  State->setObjectName("State");
  // A long file name in the status line is cut, never widens the form.
  State->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  buttons->addWidget(State, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BtnOk");
  auto* cancel = new QPushButton("Storno", this);
  cancel->setObjectName("BtnCancel");
  connect(ok, &QPushButton::clicked, AOk, &QAction::trigger);
  connect(cancel, &QPushButton::clicked, ACancel, &QAction::trigger);
  connect(AOk, &QAction::changed, ok, [this, ok] { ok->setEnabled(AOk->isEnabled()); });
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  PMCat = new QMenu(this);
  PMCat->setObjectName("PMCat");
  PMCat->addActions({ANewCat, AEditCat, ADelCat});
  PMCat->addSeparator();
  PMCat->addAction(AEditImage);
  PMItems = new QMenu(this);
  PMItems->setObjectName("PMItems");
  PMItems->addActions({ANewItem, AEditItem, ADelItem});
  PMItems->addSeparator()->setVisible(false);
  PMItems->addAction(ARemoveRelation);
  PMPreview = new QMenu(this);
  PMPreview->setObjectName("PMPreview");
  PPreview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PPreview, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMPreview->popup(PPreview->mapToGlobal(p)); });

  connect(AOk, &QAction::triggered, this, [this] { AOkExecute(); });
  connect(ACancel, &QAction::triggered, this, [this] { ACancelExecute(); });
  connect(ANewItem, &QAction::triggered, this, [this] { ANewItemExecute(); });
  connect(AEditItem, &QAction::triggered, this, [this] { AEditItemExecute(); });
  connect(ADelItem, &QAction::triggered, this, [this] { ADelItemExecute(); });
  connect(ANewCat, &QAction::triggered, this, [this] { ANewCatExecute(); });
  connect(AEditCat, &QAction::triggered, this, [this] { AEditCatExecute(); });
  connect(ADelCat, &QAction::triggered, this, [this] { ADelCatExecute(); });
  connect(AEditImage, &QAction::triggered, this, [this] { AEditImageExecute(); });
  connect(ARemoveRelation, &QAction::triggered, this, [this] { RemoveRelationExecute(); });
  connect(AHelp, &QAction::triggered, this, [this] { AHelpExecute(); });
  connect(CBPreviewDetail, &QComboBox::activated, this, [this](int line) { CBPreviewDetailChange(line); });
}

void TCommonBtlBrowser::CreatePropsFrame() {
  switch (kind_) {
    case 0: Props = new TFrameWallBtlProps; break;
    case 1: Props = new TFrameWinBtlProps; break;
    case 2: Props = new TFrameDoorBtlProps; break;
    default: Props = new TFrameJambBtlProps; break;
  }
  Props->setObjectName("Props");
  PCProperties->addTab(Props, "Vlastnosti");
}

void TCommonBtlBrowser::AOkExecute() {
  if (!AOk->isEnabled()) return;
  BeforeClose(1);
  done(1);
}

void TCommonBtlBrowser::ACancelExecute() {
  BeforeClose(2);
  done(2);
}

void TCommonBtlBrowser::AEditImageExecute() {
  if (!Tree) return;
  Tree->EditTarget = kTargetImage;
  Tree->EditSelected();
}

void TCommonBtlBrowser::RemoveRelationExecute() {
  if (!Tree) return;
  Tree->RemoveLink();
  ARemoveRelation->setEnabled(false);
}

void TCommonBtlBrowser::AHelpExecute() {
  // The catalogue help as HTML beside "BTE.hlp", opened in the system's
  // browser at the kind's keyword.
  const std::string hlp = BtlHelpFile();
  std::string html;
  for (const char* ext : {".html", ".htm"}) {
    const std::string f = hlp.substr(0, hlp.rfind('.')) + ext;
    if (plat::FileExists(f)) html = plat::OsPath(f);
  }
  QUrl url = QUrl::fromLocalFile(Q(html));
  url.setFragment(kHelpKeys[kind_]);
  if (html.empty() || !QDesktopServices::openUrl(url)) ShowStatus("Nápověda není k dispozici.");
}

void TCommonBtlBrowser::CBPreviewDetailChange(int line) {
  if (line >= 0 && line < int(DetailMap.size())) PreviewDetail = DetailMap[size_t(line)];
  APreviewDetailExecute();
}

void TCommonBtlBrowser::FillPreviewDetails() {
  if (!Tree || !Tree->DetailList()) return;
  TCommonDetails* d = Tree->DetailList();
  auto entry = [&](const QString& caption, int tag) {
    QAction* a = PMPreview->addAction(caption);
    a->setCheckable(true);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] {
      PreviewDetail = tag;
      APreviewDetailExecute();
    });
    CBPreviewDetail->addItem(caption);
    DetailMap.push_back(tag);
  };
  if (kind_ == 1 || kind_ == 2) entry("3D symbol", -1);
  for (int i = 0; i < d->Count(); ++i) entry(Q(d->Item(i).Name), i);
  if (CBPreviewDetail->count() > 0) CBPreviewDetail->setCurrentIndex(0);
  if (!PMPreview->actions().isEmpty()) PMPreview->actions().front()->setChecked(true);
}

void TCommonBtlBrowser::APreviewDetailExecute() {
  if (Tree) Tree->SetPreviewDetail(PreviewDetail);
  for (QAction* a : PMPreview->actions()) a->setChecked(a->data().toInt() == PreviewDetail);
  for (size_t i = 0; i < DetailMap.size(); ++i)
    if (DetailMap[i] == PreviewDetail) {
      CBPreviewDetail->setCurrentIndex(int(i));
      break;
    }
}

int TCommonBtlBrowser::Execute() { return exec() == 1 ? 1 : 2; }

void TCommonBtlBrowser::SetElement(const std::string& id) {
  Element = id;
  if (!Tree) return;
  try {
    Tree->SelectElement(id);
  } catch (const std::exception& e) {
    ShowError(Q(e.what()));
  }
}

void TCommonBtlBrowser::NodeChanged(QTreeWidgetItem* node) {
  const int state = TCommonBtlTreeView::NodeState(node);
  TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(node);
  TCategoryItem* cat = TCommonBtlTreeView::NodeCategory(node);
  const bool selectable = state == kNodeElement && item && item->IsSelectable();
  QTreeWidgetItem* head = state == kNodeElement && node->parent() ? node->parent() : node;
  Header->setText(head ? head->text(0) : QString());
  const bool isElem = state == kNodeElement;
  ANewCat->setEnabled(!isElem && (state == kNodeRoot || cat));
  AEditCat->setEnabled(state == kNodeCategory && cat);
  ADelCat->setEnabled(state == kNodeCategory && cat && node->childCount() == 0);
  AEditImage->setEnabled(state == kNodeCategory && cat);
  AOk->setEnabled(selectable);
  ANewItem->setEnabled(selectable);
  AEditItem->setEnabled(selectable);
  ADelItem->setEnabled(isElem);
  ARemoveRelation->setEnabled(selectable && dynamic_cast<TJambItem*>(item) && static_cast<TJambItem*>(item)->Linked);
  MHint->setEnabled(selectable || (state == kNodeCategory && cat));
  Props->setEnabled(selectable);
  CBPreviewDetail->setEnabled(selectable);
  for (QAction* a : PMPreview->actions()) a->setEnabled(selectable);
  if (selectable) {
    Item = item;
    Element = item->ID;
    ShowItem(item);
  } else {
    Item = nullptr;
    Element.clear();
    ShowItem(nullptr);
    if (cat) MHint->setPlainText(Q(cat->Hint));
  }
  if (kind_ == 0 && selectable) {
    Thickness = item->Width;
    FixedThickness = static_cast<TWallItem*>(item)->FixMeasure;
  }
  Props->LName->setEnabled(Props->isEnabled());
}

void TCommonBtlBrowser::ShowItem(TCommonBtlItem* item) {
  Props->SetItem(item);
  MHint->setPlainText(item ? Q(item->Text) : QString());
}

void TCommonBtlBrowser::ItemChanged(TCommonBtlItem* item) {
  ShowItem(item);
  if (Tree && Tree->currentItem() && item) Tree->currentItem()->setText(0, Q(item->Name));
}

void TCommonBtlBrowser::MemoHintExit() {
  if (!Tree) return;
  QTreeWidgetItem* n = Tree->currentItem();
  try {
    if (TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(n)) {
      item->SetText(A(MHint->toPlainText().replace("\n", "\r\n")));
    } else if (TCategoryItem* c = TCommonBtlTreeView::NodeCategory(n)) {
      c->SetHint(A(MHint->toPlainText()));
      Tree->Items()->Categories()->Save();
    }
  } catch (const std::exception& e) {
    ShowError(Q(e.what()));
  }
}

void TCommonBtlBrowser::ShowStatus(const QString& text) {
  State->setText(text);
  State->repaint();
}

void TCommonBtlBrowser::ShowError(const QString& text) {
  if (ErrorBox()) ErrorBox()(text);
}

void TCommonBtlBrowser::TreeError() {
  ShowStatus(Q(Tree->ErrorText));
  ShowError(Q(Tree->ErrorText));
}

void TCommonBtlBrowser::BeforeClose(int result) {
  if (result == 1 && Tree && kind_ >= 3) {
    try {
      Tree->StoreLink();
    } catch (...) {
    }
  }
}

void TCommonBtlBrowser::PostChoose() { QApplication::postEvent(this, new QEvent(kChooseEvent)); }

bool TCommonBtlBrowser::event(QEvent* e) {
  if (e->type() == kChooseEvent) {
    if (AOk->isEnabled()) AOk->trigger();
    return true;
  }
  if (e->type() == kDownloadEvent) {
    DownloadDone();
    return true;
  }
  if (e->type() == QEvent::FocusOut || e->type() == QEvent::WindowDeactivate) MemoHintExit();
  return TQxForm::event(e);
}

void TCommonBtlBrowser::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Tree && focusWidget() == Tree) {
    PostChoose();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;  // Enter in the hint text does not choose
  if (e->key() == Qt::Key_Escape) {
    ACancel->trigger();
    return;
  }
  TQxForm::keyPressEvent(e);
}

void TCommonBtlBrowser::ANewItemExecute() { RunTreeEdit(true); }
void TCommonBtlBrowser::AEditItemExecute() { RunTreeEdit(false); }

// New and edit: the tree's operation while the form is hidden (the element
// editor may replace the symbol), errors in the status line and a box; the
// form comes back in every case.
void TCommonBtlBrowser::RunTreeEdit(bool isNew) {
  if (!Tree) return;
  MemoHintExit();
  BeforeClose(1);
  try {
    if (isNew) {
      Tree->EditTarget = TCommonBtlTreeView::NodeState(Tree->currentItem()) == kNodeElement ? kTargetElement
                                                                                             : kTargetCategory;
      Tree->NewSelected();
    } else {
      Tree->EditTarget = kTargetElement;
      Tree->EditSelected();
    }
    PreviewFile.clear();
    if (Tree->CurrentItem()) NodeChanged(Tree->currentItem());
  } catch (const std::exception& e) {
    ShowStatus(Q(e.what()));
    ShowError(Q(e.what()));
  }
  ShowForm(true);
  Tree->setFocus();
}

// Hidden as a widget only: hiding the dialog itself would end its modal
// run, and the browser would be gone when the editor is done.
void TCommonBtlBrowser::ShowForm(bool on) { QWidget::setVisible(on); }

void TCommonBtlBrowser::ADelItemExecute() {
  if (!Tree || !Tree->CurrentItem()) return;
  if (!Confirm()(QString("Přejete si stavební element \"%1\" vymazat?").arg(Q(Tree->CurrentItem()->Name)))) return;
  Tree->EditTarget = kTargetElement;
  Tree->DeleteSelected();
  Tree->setFocus();
}

void TCommonBtlBrowser::ANewCatExecute() {
  if (!Tree) return;
  Tree->EditTarget = kTargetCategory;
  Tree->NewSelected();
  Tree->setFocus();
}

void TCommonBtlBrowser::AEditCatExecute() {
  if (!Tree || !Tree->currentItem()) return;
  Tree->EditTarget = kTargetCategory;
  Tree->editItem(Tree->currentItem());
  Tree->setFocus();
}

void TCommonBtlBrowser::ADelCatExecute() {
  if (!Tree || !Tree->currentItem()) return;
  if (!Confirm()(QString("Přejete si kategorii \"%1\" vymazat?").arg(Header->text()))) return;
  Tree->EditTarget = kTargetCategory;
  Tree->DeleteSelected();
  Tree->setFocus();
}

void TCommonBtlBrowser::SetPreviewFile(const std::string& file) {
  if (file.empty() || !plat::FileExists(file)) {
    PreviewFile.clear();
    PPreview->ShowSymbol({}, kNoSymbol);
    ShowStatus(kNoSymbol);
  } else {
    PreviewFile = file;
    PPreview->ShowSymbol(file, Q(BtlPathName(file)));
    ShowStatus(Q(file).toUpper());
  }
}

void TCommonBtlBrowser::UrlDropped(const QString& url) {
  if (!Tree) return;
  TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(Tree->currentItem());
  const std::string u = url.toStdString();
  if (u.empty() || !IsObjectFile(u) || !item || item->Symbol3D.empty()) return;
  ShortStr<255> folder;
  GetCfgPath("PATHSYMBOL", folder);
  const std::string target = BtlObjectTarget(folder.str(), item->Symbol3D, u);
  if (target.empty()) {
    ShowStatus("Cíl souboru leží mimo složku symbolů.");
    return;
  }
  download_ = std::make_unique<TybInetDownloadThread>();
  download_->SetUrl(u);
  download_->TargetFile = target;
  QPointer<TCommonBtlBrowser> self(this);
  download_->OnDone = [self](TybInetDownloadThread&) {
    // Runs in the worker: the form hears of it through its own queue, and
    // only while it exists (the form cancels the worker before it goes).
    if (self) QApplication::postEvent(self.data(), new QEvent(kDownloadEvent));
  };
  ShowStatus(QString("Stahuji %1 ...").arg(url));
  download_->Resume();
}

void TCommonBtlBrowser::DownloadDone() {
  if (!download_) return;
  if (download_->Succeeded()) ShowStatus(QString("Staženo: %1").arg(Q(download_->TargetFile)));
  else ShowStatus(QString("Stažení se nezdařilo: %1").arg(Q(download_->Error())));
  if (!PreviewFile.empty()) SetPreviewFile(PreviewFile);
}

void TCommonBtlBrowser::FilesDropped(const QStringList& files) {
  if (!Tree || files.isEmpty()) return;
  TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(Tree->currentItem());
  const std::string f = files.front().toStdString();
  if (!IsObjectFile(f) || !item || item->Symbol3D.empty()) return;
  ShortStr<255> folder;
  GetCfgPath("PATHSYMBOL", folder);
  const std::string target = BtlObjectTarget(folder.str(), item->Symbol3D, f);
  if (!target.empty() && plat::CopyFile(f, target, false) && !PreviewFile.empty()) SetPreviewFile(PreviewFile);
}

void TCommonBtlBrowser::showEvent(QShowEvent* e) {
  RestoreSettings();
  TQxForm::showEvent(e);
  if (Tree) Tree->setFocus();
}

void TCommonBtlBrowser::hideEvent(QHideEvent* e) {
  SaveSettings();
  TQxForm::hideEvent(e);
}

void TCommonBtlBrowser::RestoreSettings() {
  int l, t, w, h;
  settings_->GetBounds(l, t, w, h);
  QSize desk(1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) desk = s->availableSize();
  settings_->CheckBounds(l, t, w, h, desk.width(), desk.height());
  const int v = settings_->ReadSplitV(), hh = settings_->ReadSplitH();
  setGeometry(l, t, w, h);
  // The panes share what the splitters really have (the form less its bars),
  // so the first pane gets the stored size exactly and a later save writes
  // back what was read.
  if (layout()) layout()->activate();
  const int across = SPProperties->width() - SPProperties->handleWidth();
  const int down = SPItems->height() - SPItems->handleWidth();
  SPProperties->setSizes({v, std::max(1, across - v)});
  SPItems->setSizes({hh, std::max(1, down - hh)});
}

void TCommonBtlBrowser::SaveSettings() {
  const QRect g = geometry();
  settings_->PutBounds(g.left(), g.top(), g.width(), g.height());
  if (!SPProperties->sizes().isEmpty()) settings_->WriteSplitV(SPProperties->sizes().front());
  if (!SPItems->sizes().isEmpty()) settings_->WriteSplitH(SPItems->sizes().front());
}

// ---- Factory -------------------------------------------------------------------------------------

namespace {

class TBrowserAdapter : public IBtlBrowser {
 public:
  TBrowserAdapter(int kind, QWidget* owner) : form_(new TCommonBtlBrowser(kind, owner)) {}
  ~TBrowserAdapter() override { delete form_; }
  void SetElement(const std::string& id) override { form_->SetElement(id); }
  int Execute() override { return form_->Execute(); }
  std::string Element() const override { return form_->Element; }
  const TCommonBtlItem* Item() const override { return form_->Item; }
  float Thickness() const override { return form_->Thickness; }
  bool FixedThickness() const override { return form_->FixedThickness; }

 private:
  TCommonBtlBrowser* form_;
};

// The window and door library and the dialog library, loaded when the
// symbol work first needs them (the windows library first: the dialogs
// reach it as a library already loaded) and kept for the session.
struct TDesignLibraries {
  TFitout fitout;
  TDesigndlg dialogs;
  bool tried = false, ok = false;
  bool Load() {
    if (!tried) {
      tried = true;
      ok = fitout.LoadDll() && dialogs.LoadDll();
    }
    return ok;
  }
  template <class F>
  F Fit(const char* name) {
    return Load() ? reinterpret_cast<F>(fitout.GetDllProc(name, false)) : nullptr;
  }
  template <class F>
  F Dlg(int index) {
    return Load() ? reinterpret_cast<F>(dialogs.entry[index]) : nullptr;
  }
};
TDesignLibraries& DesignLibraries() {
  static TDesignLibraries l;
  return l;
}

// The owner the browsers were installed with (the main window).
QPointer<QWidget>& BrowserOwner() {
  static QPointer<QWidget> owner;
  return owner;
}

// The parent of the element sheets: the active window, or the browsers'
// owner when none is active. The browser hides itself while an element is
// edited, so then no window of the program may be active, and the sheets
// refuse to open without a parent.
QWidget* SheetParent() {
  if (QWidget* w = QApplication::activeWindow()) return w;
  return BrowserOwner().data();
}

// The host's table of the window dialogs: the library draws its own
// preview; the program fills no texture boxes.
void* HostTable() {
  static void* table[9] = {};
  return table;
}

// The program's palette as the element sheets take it.
std::vector<PaletteEntry> SheetPalette() {
  std::vector<PaletteEntry> p(256);
  for (int i = 0; i < 256; ++i) {
    uint8_t r = 0, g = 0, b = 0;
    PaletteGetRGB(i, r, g, b);
    std::snprintf(p[size_t(i)].name, sizeof p[size_t(i)].name, "Barva %d", i);
    p[size_t(i)].red = r, p[size_t(i)].green = g, p[size_t(i)].blue = b;
  }
  return p;
}

// The host's object table the windows library keeps: no object files,
// instances or window objects of the host's own (0 hands the work back to
// the library), freeing answered with -1.
FENSTER_OBJEKTFUNKTIONEN* HostObjectTable() {
  static FENSTER_OBJEKTFUNKTIONEN table = [] {
    FENSTER_OBJEKTFUNKTIONEN t{};
    t.LoadObjectFile = [](const char*, void*, void*) -> int32_t { return 0; };
    t.MakeInstances = [](lmobjtyp*, LmObjInfo*, char**, int32_t, lmiobjtyp**) -> int32_t { return 0; };
    t.FreeObject = [](lmiobjtyp**) -> int32_t { return -1; };
    t.BuildWindowObject = [](FENSTER*, lmobjtyp**, LmObjInfo*) -> int32_t { return 0; };
    t.DeleteObject = [](lmobjtyp**) -> int32_t { return 0; };
    return t;
  }();
  return &table;
}

void InstallDesignLibraryCalls(TDesignCalls& design) {
  design.HoleInfos = [](const std::string& catalogueFolder) {
    using Infos = int32_t (*)(FENSTER_OBJEKTFUNKTIONEN*, const char*, int32_t*, int32_t*, char***);
    auto f = DesignLibraries().Fit<Infos>("FensterHoleInfos");
    int32_t total = 0, types = 0;
    char** names = nullptr;  // the library's own list, kept by it
    return f && f(HostObjectTable(), catalogueFolder.c_str(), &total, &types, &names) ? int(total) : 0;
  };
  design.SetzeMassEinheit = [](int unit) {
    auto f = DesignLibraries().Dlg<int32_t (*)(int32_t)>(0);
    return f ? int(f(unit)) : 0;
  };
  design.Erzeuge = [](int kind, void*& handle, float a, float b) {
    auto f = DesignLibraries().Fit<int32_t (*)(int32_t, FENSTER**, float, float, FENSTER_ERGEBNIS*)>("FensterErzeuge");
    if (!f) return 0;
    FENSTER* w = static_cast<FENSTER*>(handle);
    auto* result = static_cast<FENSTER_ERGEBNIS*>(std::calloc(1, sizeof(FENSTER_ERGEBNIS)));
    const int ok = result && f(kind, &w, a, b, result) ? 1 : 0;
    if (!ok) std::free(result);
    handle = w;
    return ok;
  };
  design.KonstHoleWerte = [](void* handle, double& width, double& height, double& offset) {
    auto f = DesignLibraries().Fit<int32_t (*)(const FENSTER*, float*, float*, float*, int32_t*, float*, int32_t*,
                                               float*)>("FensterKonstHoleWerte");
    float w = 0, h = 0, s = 0, al = 0, ar = 0;
    int32_t ml = 0, mr = 0;
    if (!f || !f(static_cast<FENSTER*>(handle), &w, &h, &s, &ml, &al, &mr, &ar)) return false;
    width = w, height = h, offset = s;
    return true;
  };
  design.GetPolyElemente = [](void* handle, TPolyElements& out) {
    auto f = DesignLibraries().Fit<int32_t (*)(const FENSTER*, FENSTER_POLYELEMENTE*)>("FensterGetPolyElemente");
    FENSTER_POLYELEMENTE e{};
    if (!f || !f(static_cast<FENSTER*>(handle), &e)) return false;
    out.count = e.lAnzahlElemente;
    out.elements = static_cast<TPolyElemRec*>(e.pElemente);
    out.vertices = static_cast<TPolyVertexRec*>(e.pKoordinaten);
    out.vertexCount = e.lAnzahlKoordinaten;
    return true;
  };
  design.FreePolyElemente = [](TPolyElements& elements) {
    auto f = DesignLibraries().Fit<int32_t (*)(FENSTER_POLYELEMENTE*)>("FreePolyElemente");
    FENSTER_POLYELEMENTE e{elements.vertexCount, elements.count, elements.vertices, elements.elements};
    if (f) f(&e);
    elements = {};
  };
  design.ElementDialog = [](int kind, void*& handle, const uint8_t* settings) {
    // Entry 5 the window sheet, 6 the door sheet.
    using Sheet = int32_t (*)(void*, void*, void*, ElementSettings*, const PaletteEntry*);
    auto f = DesignLibraries().Dlg<Sheet>(kind == 2 ? 6 : 5);
    if (!f) return 0;
    const std::vector<PaletteEntry> palette = SheetPalette();
    return int(f(SheetParent(), &handle, HostTable(),
                 reinterpret_cast<ElementSettings*>(const_cast<uint8_t*>(settings)), palette.data()));
  };
  design.ViewerDialog = [](const uint8_t* settings) {
    auto f = DesignLibraries().Dlg<int32_t (*)(void*, void*, ElementSettings*)>(7);
    return f ? int(f(SheetParent(), HostTable(),
                     reinterpret_cast<ElementSettings*>(const_cast<uint8_t*>(settings))))
             : 0;
  };
}

}  // namespace

void BtlBrowsersInstall(QWidget* owner) {
  TDesignCalls& design = DesignCalls();
  BrowserOwner() = owner;
  if (!owner) {
    SetBtlBrowserFactory(nullptr);
    design.Inform = nullptr;
    design.AskCancel = nullptr;
    design.ChooseSymbolFile = nullptr;
    return;
  }
  // The boxes of the 3D symbol procedure; the design libraries themselves
  // are bound where they exist.
  design.Inform = [](const std::string& text) {
    QMessageBox::information(QApplication::activeWindow(), QString(), Q(text));
  };
  design.AskCancel = [](const std::string& text) {
    return QMessageBox::question(QApplication::activeWindow(), "Storno", Q(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  design.ChooseSymbolFile = [] {
    ShortStr<255> folder;
    GetPath(22, folder);
    const QString f = QFileDialog::getOpenFileName(QApplication::activeWindow(), "Převzít symbol",
                                                   Q(folder.str()), "Symboly (*.SM6 *.PAR)");
    return A(f);
  };
  if (!design.Editor2D) design.Editor2D = [](int16_t kind) { return ElemEdit2DRun(kind); };
  if (!design.ElementDialog) InstallDesignLibraryCalls(design);
  QPointer<QWidget> o(owner);
  SetBtlBrowserFactory([o](int kind) -> std::unique_ptr<IBtlBrowser> {
    return std::make_unique<TBrowserAdapter>(kind, o.data());
  });
}
