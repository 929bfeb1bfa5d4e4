#pragma once
// The main window's input bar and function-key bar: the prompt (or the text
// being edited, with its caret), the menu name, and the twenty key buttons
// F1..F10 and Shift+F1..Shift+F10 as the commands fill them; and the info
// line. They show what the shell keeps (the function-key bar's state and the
// status record) and follow it on a short timer, since the kernel sets them
// from its own loop. A key button posts its key code into the input gate.

#include <string>

#include <QTimer>
#include <QToolBar>

class QLabel;
class QToolButton;
class QMainWindow;

class TPanelBars : public QObject {
 public:
  // Adds the input bar "QXDBInput" and the key bar "QXDBTools" to the form
  // (both docked at the bottom) and takes over the info line label.
  TPanelBars(QMainWindow* form, QLabel* infoLabel);
  // Shows the shell's state now.
  void Refresh();
  QToolButton* KeyButton(int slot) const { return keys_[slot]; }
  QLabel* Prompt() const { return prompt_; }
  QLabel* MenuName() const { return menuName_; }

 private:
  QLabel* prompt_ = nullptr;
  QLabel* menuName_ = nullptr;
  QLabel* info_ = nullptr;
  QToolButton* keys_[21] = {};
  QTimer timer_;
  std::string lastInfo_;
};
