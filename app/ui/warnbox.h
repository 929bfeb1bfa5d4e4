#pragma once
// The warning box: a small modal message form with a check box that switches
// the warning of its name off for good. The choice lives in the main ini
// file, section "Warnboxes", key "Warnbox@" + name (true: shown). Nothing in
// the program turns a warning on again; the user edits the ini file for that.

#include <string>

#include "app/ui/forms/qxform.h"

class QCheckBox;
class QLabel;
class QPushButton;

// Whether the warning of that name is shown (always without a main ini file).
bool WarnBoxEnabled(const std::string& name);
// Switches the warning off (nothing without a main ini file).
void WarnBoxSwitchOff(const std::string& name);

class TWarnbox : public TQxForm {
 public:
  explicit TWarnbox(QWidget* parent = nullptr);
  // 0: middle button only (OK); 1: left "Ano" (Yes) and right "Ne" (No);
  // 2: left Abort and right Retry.
  void SetButtonType(int type);
  int ButtonType() const { return type_; }
  std::string name = "Common";

  QLabel* Text;
  QCheckBox* CheckBoxDontShow;
  QPushButton *ButtonLeft, *ButtonMiddle, *ButtonRight;

 protected:
  void done(int result) override;

 private:
  void Clicked(int button);  // 0 left, 1 middle, 2 right
  int type_ = 0;
};

// The dialog results of the buttons.
enum : int { kMrOk = 1, kMrAbort = 3, kMrRetry = 4, kMrYes = 6, kMrNo = 7 };

// Shows the warning unless it is switched off for its name (empty: "Common");
// an empty caption or text keeps the form's own. The modal result, 1 at once
// when switched off.
int WarnBoxShow(const std::string& caption, const std::string& text, const std::string& name);
