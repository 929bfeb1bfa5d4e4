#pragma once
// The steps the dialog tests take in a running dialog: its controls found
// by their ids, a click, and a typed text applied by leaving the field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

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
