#pragma once
// The steps the dialog tests take in a running dialog: its controls found
// by their ids, a click, and a typed text applied by leaving the field.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>

// What the test does in each dialog that opens, in order.
inline std::deque<std::function<void(QDialog*)>>& Steps() {
  static std::deque<std::function<void(QDialog*)>> s;
  return s;
}
// The step for a dialog that opened, taken off the list; with none left the
// dialog is cancelled once it runs, and the answer is empty.
inline std::function<void(QDialog*)> NextStep(QDialog* d) {
  if (Steps().empty()) {
    QTimer::singleShot(0, d, [d] { d->reject(); });
    return {};
  }
  auto step = Steps().front();
  Steps().pop_front();
  return step;
}

inline QLineEdit* Edit(QWidget* d, int id) { return d->findChild<QLineEdit*>(QString::number(id)); }
inline QWidget* Ctl(QWidget* d, int id) { return d->findChild<QWidget*>(QString::number(id)); }
inline void Click(QWidget* d, int id) {
  auto* b = d->findChild<QAbstractButton*>(QString::number(id));
  ASSERT_NE(b, nullptr) << id;
  b->click();
}
// Types into a field and leaves it.
inline void Type(QWidget* d, int id, const QString& text) {
  QLineEdit* e = Edit(d, id);
  ASSERT_NE(e, nullptr) << id;
  e->setText(text);
  emit e->textEdited(text);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(e, &out);
}
