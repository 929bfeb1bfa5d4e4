#pragma once
// The button assignment dialog ("Tlačítka digitizéru"): the list of buttons,
// add and remove, the action kind, the mouse action and the command text.
// Controls carry their numbers as object names ("1007" the list, ...).

#include <QDialog>

#include "libs/padbtn/padbtnmodel.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QButtonGroup;

namespace padbtn {

class TButtonDialog : public QDialog {
 public:
  TButtonDialog(std::string iniFile, std::string section, QWidget* parent = nullptr);
  const TModel& Model() const { return model_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Fill();
  void ShowSelected();
  void Current(int& i);
  void OnKind(int kind);
  void OnMouse(int action);
  void OnAdd();
  void OnRemove();
  void OnOk();
  void Buttons();
  void TakeText();
  int Selected() const;

  std::string ini_, section_;
  TModel model_;
  QListWidget* list_ = nullptr;
  QPushButton *add_ = nullptr, *remove_ = nullptr;
  QButtonGroup *kind_ = nullptr, *mouse_ = nullptr;
  QLineEdit* edit_ = nullptr;
  bool filling_ = false;
};

}  // namespace padbtn
