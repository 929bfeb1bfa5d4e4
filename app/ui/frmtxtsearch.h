#pragma once
// The text search criteria form "Hledání textu": the text selection finds
// texts of one font, of one size, and only bold or only italic texts. The
// criteria are the selection's text settings of the drawing (flag bits 4
// font, 8 size, 16 bold, 32 italic; the vector font name; the size) and, for
// a Windows font, the drawing attribute "WinSrchFont". Cancel changes
// nothing.

#include "app/ui/forms/qxform.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TFontCombo;

class TFrmTxtSearch : public TQxForm {
 public:
  explicit TFrmTxtSearch(QWidget* parent = nullptr);
  ~TFrmTxtSearch() override;

  void FillFaceCombo();
  // The controls from the drawing's criteria, and back.
  void LoadCriteria();
  void StoreCriteria();

  QGroupBox* GroupBoxTextPara;
  QCheckBox *CBFont, *CBHeight, *CBBold, *CBItalic;
  TFontCombo* FaceName;
  QLineEdit* EditHeight;
  QPushButton *BtnOk, *BtnCancel, *BtnHelp;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool checking_ = false;
};

// The open form; nullptr while none is open.
TFrmTxtSearch* FrmTxtSearch();
// Shows the form modally; OK stores the criteria. True on OK.
bool TextSearchDialog();
// Makes the form the text selection's (nullptr: none).
void TextSearchDialogInstall(bool on);
