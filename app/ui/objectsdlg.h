#pragma once
// The objects dialog: the open drawing as a tree (layers, symbol
// definitions, their entities and attributes) and the properties of the
// chosen record in a grid, with filter buttons for the kinds of record and
// for the property types. It changes nothing.

#include <vector>

#include "app/ui/objecttree.h"
#include "app/ui/forms/qxform.h"

class QFrame;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolButton;
class QTreeWidget;

class TDlgObjects : public TQxForm {
 public:
  explicit TDlgObjects(QWidget* parent = nullptr);
  QTreeWidget* TreeView1;
  QTableWidget* StringGrid1;
  QFrame *Panel4, *Panel2;
  QSplitter* Splitter1;
  QStatusBar* StatusBar1;
  // The kind button of a code and the sort (0) and type (1..11) buttons.
  QToolButton* KindButton(int code) const;
  QToolButton* TypeButton(int type) const { return typeButtons_[type]; }
  const TObjectFilter& Filter() const { return filter_; }
  // The node data of a tree item (nil for none).
  const TObjNode* NodeOf(const class QTreeWidgetItem* item) const;
  void BuildTree();

 protected:
  void resizeEvent(class QResizeEvent* e) override;

 private:
  void ShowProperties();
  static void LayoutButtons(QFrame* panel);
  TObjectFilter filter_;
  std::vector<TObjNode> nodes_;
  QToolButton* kindButtons_[kObjKindLast - kObjKindFirst + 1] = {};
  QToolButton* typeButtons_[kPropTypes + 1] = {};
};

void ObjectsDialogShow(QWidget* parent);
