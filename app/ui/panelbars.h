#pragma once
// The main window's input bar and function-key bar: the prompt (or the text
// being edited, with its caret), the menu name, and the twenty key buttons
// F1..F10 and Shift+F1..Shift+F10 as the commands fill them; and the info
// line. They show what the shell keeps (the function-key bar's state and the
// status record) and follow it on a short timer, since the kernel sets them
// from its own loop. A key button posts its key code into the input gate.

#include <string>

#include <QLabel>
#include <QTimer>
#include <QToolBar>

class QToolButton;
class QMainWindow;

// A label of the input and info lines: its text is shown whole while it
// fits, otherwise cut at its end (four characters more than needed) with
// " ..." after it; widened again, it shows the whole text. The label asks
// for little room, so a long text never pushes the line's bar off.
class TFitLabel : public QLabel {
 public:
  explicit TFitLabel(QWidget* parent = nullptr);
  // The text as the label's present width shows it.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The info line's icon kinds ("ImgInfo", property "kind").
enum { kInfoPlain = 0, kInfoWarning = 1, kInfoStop = 2, kInfoBusy = 3 };

class TFPicto;

class TPanelBars : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Adds the input bar "QXDBInput" (at the bottom) and the key bar
  // "QXDBTools" (in the left dock) to the form and takes over the info line
  // label.
  TPanelBars(QMainWindow* form, QLabel* infoLabel);
  // Shows the shell's state now.
  void Refresh();
  QToolButton* KeyButton(int slot) const { return keys_[slot]; }
  // The picture pop-up of the keys whose slot has a picture: the picture
  // named by the key's label in the picture folder (".BMP", else ".POF"), beside the
  // key's top right corner, moved left of the key or above the point where
  // the screen ends; nullptr while none was shown.
  TFPicto* Picture() const { return picture_; }
  void ShowPicture(const QString& name, QPoint at, int keyWidth);
  void HidePicture();
  QLabel* Prompt() const { return prompt_; }
  QLabel* MenuName() const { return menuName_; }

 private:
  QLabel* prompt_ = nullptr;
  QLabel* menuName_ = nullptr;
  QLabel* info_ = nullptr;
  TFPicto* picture_ = nullptr;
  QWidget* form_ = nullptr;
  QToolButton* keys_[21] = {};
  QTimer timer_;
  std::string lastInfo_;
};
