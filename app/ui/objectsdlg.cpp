// The objects dialog.
#include "app/ui/objectsdlg.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/text/codepage.h"

namespace {

// Shows the drawing's records as a tree beside a grid with the chosen record's properties. The
// constructor builds the widgets and the filter buttons; each button writes its state into filter_
// and then rebuilds the tree (kinds) or refills the grid (sort and types). BuildTree keeps the
// nodes in nodes_, and each tree item carries only the index of its node. Choosing an item
// therefore goes from item to index to node, and from the node's kind and address to the property
// lines that fill the grid. Items and nodes_ must be replaced together, or the indexes would point
// at the wrong records.
constexpr int kButton = 20, kStep = 22;
constexpr int kNodeRole = Qt::UserRole + 1;

// A filter button: its hint, and the first letters of the name a user reads
// as its face.
QToolButton* Button(QFrame* panel, const QString& hint, const QString& name, bool down) {
  auto* b = new QToolButton(panel);
  b->setCheckable(true);
  b->setChecked(down);
  b->setFixedSize(kButton, kButton);
  b->setToolTip(hint);
  b->setText(name.left(2));
  return b;
}

// A kind button's hint: the code's name, the kinds' class names as they
// are; the drawing's own words in Czech ("Attribut", the layer group).
QString KindHint(int code) {
  if (code == -5 || code == -1) return QString::fromStdString(ObjectDisplayName(code));
  return QString::fromStdString(ObjectKindName(code));
}

// Node texts and property lines arrive in ANSI, so they pass through UTF-8 before Qt can show
// them.
QString Ui(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }

}  // namespace

TDlgObjects::TDlgObjects(QWidget* parent) : TQxForm(parent) {
  setObjectName("DlgObjects");
  setWindowTitle(QString::fromUtf8("Objekty výkresu"));
  resize(640, 480);
  Panel4 = new QFrame(this);
  Panel4->setObjectName("Panel4");
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setColumnCount(2);
  StringGrid1->setHorizontalHeaderLabels({QString::fromUtf8("Vlastnost"), QString::fromUtf8("Hodnota")});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* left = new QWidget(this);
  auto* l = new QVBoxLayout(left);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(Panel4);
  l->addWidget(TreeView1, 1);
  auto* right = new QWidget(this);
  auto* r = new QVBoxLayout(right);
  r->setContentsMargins(0, 0, 0, 0);
  r->addWidget(Panel2);
  r->addWidget(StringGrid1, 1);
  Splitter1 = new QSplitter(this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->addWidget(left);
  Splitter1->addWidget(right);
  StatusBar1 = new QStatusBar(this);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Splitter1, 1);
  all->addWidget(StatusBar1);

  // FormCreate: the kind buttons, the sort and type buttons, the tree.
  for (int code = kObjKindFirst; code <= kObjKindLast; ++code) {
    // Codes without a button leave a null in kindButtons_, and their filter flag stays true, so
    // these buttons cannot hide such kinds.
    if (!ObjectKindHasButton(code)) continue;
    // The button is created down to match the filter's initial true, and it is connected only
    // afterwards, so setting it up triggers no rebuild of the tree.
    QToolButton* b = Button(Panel4, KindHint(code), QString::fromStdString(ObjectDisplayName(code)), true);
    b->setObjectName(QString("Kind%1").arg(code));
    kindButtons_[code - kObjKindFirst] = b;
    connect(b, &QToolButton::toggled, this, [this, code](bool down) {
      filter_.Kind(code) = down;
      BuildTree();
    });
  }
  typeButtons_[0] = Button(Panel2, QString::fromUtf8("Seřadit"), QString::fromUtf8("Seřadit"), false);
  typeButtons_[0]->setObjectName("Sort");
  connect(typeButtons_[0], &QToolButton::toggled, this, [this](bool down) {
    filter_.sorted = down;
    ShowProperties();
  });
  for (int t = 1; t <= kPropTypes; ++t) {
    // The hint is the type's name ("TPoint"), as the property lines know it.
    QToolButton* b = Button(Panel2, PropertyTypeHint(t), QString::fromUtf8(PropertyTypeName(t)), true);
    b->setObjectName(QString("Type%1").arg(t));
    typeButtons_[t] = b;
    connect(b, &QToolButton::toggled, this, [this, t](bool down) {
      filter_.type[t] = down;
      ShowProperties();
    });
  }
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { ShowProperties(); });
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
    // The value column takes the width the name column leaves, but at least 40: a grid 300 wide
    // with names at 100 gives 200, a grid 120 wide gives 40.
    StringGrid1->setColumnWidth(1, std::max(40, StringGrid1->width() - StringGrid1->columnWidth(0)));
  });
  BuildTree();
  StringGrid1->hide();
}

// The array starts at code -6, so code -5 is found at index 1. The result is null for codes out of
// range and for kinds without a button.
QToolButton* TDlgObjects::KindButton(int code) const {
  return code >= kObjKindFirst && code <= kObjKindLast ? kindButtons_[code - kObjKindFirst] : nullptr;
}

// The pointer leads into nodes_ and is valid only until the next BuildTree. An item without an
// index counts as -1 and gives null.
const TObjNode* TDlgObjects::NodeOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const QVariant v = item->data(0, kNodeRole);
  const int i = v.isValid() ? v.toInt() : -1;
  return i >= 0 && i < int(nodes_.size()) ? &nodes_[size_t(i)] : nullptr;
}

void TDlgObjects::BuildTree() {
  // Override cursors stack, so this call needs its restore at the end; an early return added
  // between them would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TreeView1->clear();
  nodes_ = BuildObjectTree(filter_);
  std::vector<QTreeWidgetItem*> items(nodes_.size(), nullptr);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const TObjNode& n = nodes_[i];
    // A parent comes before its children in nodes_, so its item already exists here. Only the
    // root, with parent -1, is attached to the tree itself.
    QTreeWidgetItem* item = n.parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items[size_t(n.parent)]);
    item->setText(0, Ui(n.text));
    item->setData(0, kNodeRole, int(i));
    items[i] = item;
  }
  QApplication::restoreOverrideCursor();
}

void TDlgObjects::ShowProperties() {
  const TObjNode* n = NodeOf(TreeView1->currentItem());
  std::vector<std::string> lines;
  // The root and the two group nodes stand for no record and have a nil address, so they are
  // turned away before the property source is asked.
  if (!n || n->kindCode == -6 || n->kindCode == -3 || n->kindCode == -1 ||
      !ObjectPropertyList(n->kindCode, n->addr, lines)) {
    StringGrid1->hide();
    return;
  }
  const auto rows = PropertyRows(lines, filter_);
  StringGrid1->setRowCount(int(rows.size()));
  for (int i = 0; i < int(rows.size()); ++i) {
    // The table owns the items given to it and deletes the one it held in that cell, so refilling
    // needs no clearing first.
    StringGrid1->setItem(i, 0, new QTableWidgetItem(Ui(rows[size_t(i)].first)));
    StringGrid1->setItem(i, 1, new QTableWidgetItem(Ui(rows[size_t(i)].second)));
  }
  StringGrid1->show();
}

void TDlgObjects::LayoutButtons(QFrame* panel) {
  int x = 0, y = 0, rows = 0;
  bool rowUsed = false;
  for (QObject* o : panel->children()) {
    auto* b = qobject_cast<QToolButton*>(o);
    if (!b) continue;
    // With a panel 100 wide the buttons stand at 0, 22 and 44; the next, at 66, would need 108 and
    // wraps. The rowUsed test keeps at least one button in each row, so a very narrow panel still
    // moves on.
    if (panel->width() < x + 42 && rowUsed) {
      x = 0;
      y += kStep;
      rowUsed = false;
    }
    b->move(x, y);
    x += kStep;
    if (!rowUsed) ++rows;
    rowUsed = true;
  }
  // Five buttons in that panel make two rows and a height of 44; a panel without buttons keeps the
  // height of one row.
  panel->setFixedHeight(std::max(1, rows) * kStep);
}

void TDlgObjects::resizeEvent(QResizeEvent* e) {
  TQxForm::resizeEvent(e);
  LayoutButtons(Panel4);
  LayoutButtons(Panel2);
}

void ObjectsDialogShow(QWidget* parent) {
  TDlgObjects form(parent);
  form.exec();
}
