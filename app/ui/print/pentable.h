#pragma once
// The pen table editor: width and colour of the 255 pens, 15 rows at a time
// with a scroll bar, and which pen draws each of the 255 drawing colours.
// OK saves the pen file in the pen and palette folder, makes it the
// drawing's pen table, writes TEMP.PEN for the plotter driver and the
// colour-to-pen table; Storno and "Původní hodnoty" give back the file as it
// was when the form opened. Middle mouse button OK, right Storno.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "app/ui/print/printform.h"

class TFPenTable : public TPrintForm {
 public:
  static constexpr int kRows = 15;
  explicit TFPenTable(QWidget* parent = nullptr);

  void FormShow();
  // OK; false when the pen file could not be written.
  bool BtnOkClick();
  void BtnCancelClick();
  bool FormOk() override { return BtnOkClick(); }
  void FormCancel() override { BtnCancelClick(); }
  void BtnResetClick();

  // The key filter of the width fields: the character the key types, or 0
  // when it is refused; Enter runs the width check.
  static QChar WidthKey(const QString& text, QChar typed);
  // The width check: false (message box, focus back) outside 0.01..99.
  bool WidthCheck(int row);
  void UserOnScroll(int position);
  void ShowSelectedColour(int line);  // 0-based
  void EditPenChange();
  // Page Up/Down, Home, End, Up, Down on EditPen; false for other keys.
  bool EditPenKeyDown(int key);
  void ChkAllBlackClick();
  void ShowRows();
  void PenWidthOnChange(int row, const QString& text);
  void BtnLoadClick();
  void ListBoxPensClick(int line);  // 0-based
  // A palette file into a pen file beside it (the file-exists form asks
  // when that exists): the pen file written, "" when nothing was written.
  std::string DoTheRGBConvertion(const std::string& source);

  int ScrollOffset() const { return scrollOffset_; }
  const std::string& PenFileName() const { return penFileName_; }

  QLabel* RowLabel[kRows];
  QLineEdit* EditWidth[kRows];
  QCheckBox* CheckColour[kRows];
  QScrollBar* ScrollBar1;
  QListWidget* ListBoxPens;
  QLineEdit* EditPen;
  QLabel* LabelColor;
  QCheckBox* CheckAllBlack;
  QPushButton *BtnOk, *BtnCancel, *BtnReset, *BtnLoad, *BtnSave;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void ReloadShownPenFile();
  void ShowPenFileCaption();
  void CheckBoxClick(int row);
  int scrollOffset_ = 0;
  bool RowFill = false;
  std::string penFileName_, ShownPenFileName;
  uint8_t ShownColourOutput = 0;
};

// Opens the editor modally: 1 OK, 2 Storno.
int ShowPenTableEditor(QWidget* parent);
