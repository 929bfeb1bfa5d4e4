#pragma once
// The element database page of the element wizard: after the 2D step it
// shows the element's catalogue data from the working "SYM_3D.PAR" and lets
// the user change what the catalogue stores (name, description, fixed
// measure, double door, wall type, cost group, thickness and hatching, jamb
// depth); measures and symbol names of the 2D step are read-only.
// "Dokončit" writes the parameter file back, "Zpět" returns to the 2D step,
// "Storno" writes nothing. The page's place is kept in "ZiZode.ini" in the
// program's folder (section "Position").

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace catalogue {
class TCommonBtlItem;
}

class TFDBEditor : public QDialog {
 public:
  // kind 0 window, 1 door, 2 jamb, 3 wall.
  TFDBEditor(int kind, QWidget* owner = nullptr);
  ~TFDBEditor() override;
  void SetItem(catalogue::TCommonBtlItem* item);
  catalogue::TCommonBtlItem* Item = nullptr;

  QLineEdit *EdElement = nullptr, *EdName = nullptr, *EdWidth = nullptr, *EdHeight = nullptr, *Ed3DSym = nullptr,
            *EdHoleSym = nullptr, *Ed2DSym = nullptr, *EdCutSym = nullptr, *EdDIN = nullptr, *EdWall = nullptr,
            *EdDepth = nullptr;
  QPlainTextEdit* MDescription = nullptr;
  QCheckBox *CbFix = nullptr, *CbDoubleDoor = nullptr;
  QComboBox *CbTyp = nullptr, *CbHatch = nullptr, *CbHatchF = nullptr;

  // Takes every control's text into the item (as leaving each field does).
  void TakeAll();
  // The modal run (tests stand in for the user).
  static std::function<int(TFDBEditor&)>& Exec();
  static std::function<void(const QString&)>& ErrorBox();

 private:
  void ShowItem();
  void BuildWindow(bool door);
  void BuildWall();
  void BuildJamb();
  QLineEdit* Row(const QString& label, bool editable);
  void LengthField(QLineEdit* edit, const std::function<void(const std::string&)>& store);
  int kind_;
  class QFormLayout* form_ = nullptr;
};

// 1 finished, 2 back to the 2D step, 0 cancelled (and for kinds above 3).
int ElementDbEditorRun(int kind);
// Installs the page as the element wizard's take-over.
void DbEditorInstall(bool on);
