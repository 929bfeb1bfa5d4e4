#pragma once
// Helpers of the form tests: acting on a modal dialog once it is up, typing
// into a control as the keyboard does, choosing an item of a list as the
// mouse does, and recording message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/msgbox.h"

// Acts on the modal dialog once it is shown (waiting up to two seconds).
inline void OnModalDialog(std::function<void(QWidget*)> act, int tries = 200) {
  QTimer::singleShot(tries == 200 ? 0 : 10, [act, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w && tries > 1) return OnModalDialog(act, tries - 1);
    if (w) act(w);
  });
}

// Each character as a key press at the caret of the control.
inline void TypeInto(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}
inline void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The item of that text chosen in the list, as a click on it chooses it.
inline void Choose(QComboBox* c, const char* text) {
  const int i = c->findText(QString::fromUtf8(text));
  ASSERT_GE(i, 0) << text;
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// Message boxes shown while it lives, answered with `answer`.
class BoxRecorder {
 public:
  struct Box {
    std::string text, caption;
    unsigned flags;
  };
  explicit BoxRecorder(int answer = plat::IDOK) {
    Current() = this;
    answer_ = answer;
    previous_ = plat::SetMessageBoxHandler([](const std::string& t, const std::string& c, unsigned f) {
      Current()->boxes.push_back({t, c, f});
      return Current()->answer_;
    });
  }
  ~BoxRecorder() {
    plat::SetMessageBoxHandler(previous_);
    Current() = nullptr;
  }
  void Answer(int a) { answer_ = a; }
  std::vector<Box> boxes;

 private:
  static BoxRecorder*& Current() {
    static BoxRecorder* r = nullptr;
    return r;
  }
  int answer_;
  plat::MessageBoxHandler previous_ = nullptr;
};
