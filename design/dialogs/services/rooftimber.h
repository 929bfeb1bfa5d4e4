#pragma once
// Two dialogs of the roof dialogs: the approximate timber list of a roof
// (CHolzlisteDlg), built, sorted and written to a text file by the roof
// library, and the question how the other eaves follow a new eaves height
// (CNeueTraufhoeheDlg).
#include <string>

#include "design/dialogs/base/designdialog.h"
#include "design/roof/include/roofgenx.h"

class QLabel;
class QTreeWidget;

// The save dialog of the timber list (a file-system path, UTF-8; empty:
// cancelled).
// Tests replace it.
using TimberSaveProc = std::string (*)(QWidget* owner);
void SetTimberSaveProc(TimberSaveProc proc);  // null: the real dialog

class CHolzlisteDlg : public CDesignDialog {
 public:
  enum { kTemplate = 218, kList = 1729, kSave = 1730, kColumns = 9 };
  CHolzlisteDlg(QWidget* parent, DACH_Struktur* roof);
  ~CHolzlisteDlg() override;
  QTreeWidget* list() const { return list_; }
  int sortColumn() const { return sortColumn_; }
  const Holzliste* timber() const { return timber_; }
  // Why the list is empty (hidden while it has rows).
  QLabel* note() const { return note_; }
  // The column's click: re-sorts by its key unless it is the current one.
  void OnColumnClick(int column);
  void OnSave();
  // The roof library's sort key of a column (0: none).
  static int SortKey(int column);

 private:
  void Fill(int key);
  DACH_Struktur* roof_;
  QTreeWidget* list_;
  QLabel* note_ = nullptr;
  Holzliste* timber_ = nullptr;
  int sortColumn_ = -1;
  bool filled_ = false;
};

class CNeueTraufhoeheDlg : public CDesignDialog {
 public:
  enum { kTemplate = 200, kOnlyThis = 1664, kThisFace = 1665, kEqualHeight = 1666, kWholeRoof = 1667 };
  // The enable flags of the radio buttons 1664, 1665, 1666 and 1667.
  CNeueTraufhoeheDlg(QWidget* parent, int32_t onlyThis, int32_t thisFace, int32_t equalHeight, int32_t wholeRoof);
  // 1 this eave, 4 this face's eaves, 2 eaves of equal height, 3 the whole
  // roof; 0 none (also after Storno).
  int32_t code = 0;

 protected:
  void done(int r) override;

 private:
  int32_t enable_[4];
};
