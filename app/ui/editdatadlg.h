#pragma once
// The element data dialog: the data of the selected building element (wall,
// opening, junction, room, ceiling, column) in 33 numbered entries, shown in
// a floating, stay-on-top window beside the work window. The building
// element commands drive it with three calls: refresh (action 0), change
// the selected elements' data (1) and enter search criteria with
// comparison operators (2); change and select run the form modally.
//
// While the window floats, Backspace and Tab (and its two tool buttons) go
// to the input gate as characters 8 and 9, for the menu that runs; closing
// it sends Shift+F10. During a mode Escape cancels and F10 confirms.
//
// Rows 1..16: Label1..Label16, the operator combo ComboBox1..ComboBox13 of
// entries 1, 4, 7, 9, 11, 13, 15, 17, 19, 22, 25, 28, 31 and the value edits
// Edit2..Edit33 named by their entries (2, 3, 5, 6, 8, 10, 12, 14, 16, 18,
// 20, 23, 26, 29, 32, 33). Section "EDITDATADLG" of the main ini file keeps
// the place and size.

#include <cstdint>
#include <functional>
#include <string>

#include "shell/elemdata.h"
#include "app/ui/forms/qxform.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolBar;

// A value edit: a character filter (OEM texts), Enter as a move to the next
// field, an optional link button, the key-down of the owner first.
class TDataEdit : public QLineEdit {
 public:
  explicit TDataEdit(QWidget* parent = nullptr);
  void SetCharAllowed(const std::string& oemChars) { allowed_ = oemChars; }
  const std::string& CharAllowed() const { return allowed_; }
  void SetLinkButton(bool on);
  bool HasLinkButton() const;
  QAction* LinkButton() const { return link_; }
  // Virtual key; true when the key was taken.
  std::function<bool(uint16_t vk)> OnEditFieldEvent;
  std::function<void()> OnButtonClick, OnExit;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::string allowed_;
  QAction* link_ = nullptr;
};

class TDlgEditData : public TQxForm {
 public:
  explicit TDlgEditData(QWidget* parent = nullptr);
  ~TDlgEditData() override;

  void EditDataShow();
  void EditDataHide();
  // 0 refresh (false), 1 change mode, 2 select mode (true when confirmed).
  bool EditDataAction(int16_t set, int16_t action);

  TDataEdit* Edit(int entry) const;     // nullptr for entries without an edit
  QComboBox* Combo(int entry) const;    // nullptr for entries without a combo
  QLabel* Label(int row) const;         // rows 1..16
  TElemData* ChangeRecord() const { return change_; }
  TElemData* SelectRecord() const { return select_; }
  bool CriteriaSet() const { return criteriaSet_; }
  bool ModeRunning() const { return changeMode_ || selectMode_; }

  QToolBar* ToolBar = nullptr;
  QAction *ChangeEntities = nullptr, *SelectEntities = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;
  QFrame* PUserInfo = nullptr;
  QLabel *ImgInfo = nullptr, *LUserInfo = nullptr;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool FormKeyDown(uint16_t vk);
  TElemData* Active() const { return changeMode_ ? change_ : select_; }
  void ShowRecord(TElemData& rec, bool editable);
  void RefreshEdits(TElemData& rec);
  void TakeEntry(TElemData& rec, int entry, bool combos);
  void TakeAll(TElemData& rec, bool combos);
  void Refresh(int16_t set, bool read);
  bool RunModal();
  bool ReadFirst(int16_t set, TElemData& rec, TEntRec* first = nullptr);
  bool EntryAction(int entry, uint16_t vk);
  void EntryExit(int entry);
  void ChooseLink(int entry);
  void ShowInfo(const QString& text);
  void ReadIni();
  void WriteIni();

  TElemItemList* list_ = nullptr;
  TElemData *change_ = nullptr, *select_ = nullptr;
  bool changeMode_ = false, selectMode_ = false, criteriaSet_ = false;
  QLabel* labels_[17] = {};
  TDataEdit* edits_[34] = {};
  QComboBox* combos_[34] = {};
};

// The selection set of the identified building element.
constexpr int16_t kElemDataSet = 12;

// The program's one dialog (created with the main window).
TDlgEditData* EditDataCreate(QWidget* parent);
void EditDataDestroy();
TDlgEditData* EditDataDialog();
void EditDataShow();
void EditDataHide();
bool EditDataAction(int16_t set, int16_t action);
