#pragma once
// Whether the texts a window shows are Czech: every caption, label, button,
// group, tab, list item, menu entry and hint of a widget tree is read and
// judged by czech_words::WhyForeign; what an edit field holds is left out.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include "testing/czechwords.h"

namespace czech_texts {

// The reason the text is not Czech, empty when it is (accelerator marks left out).
inline QString WhyForeign(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char('&'));
  return QString::fromStdString(czech_words::WhyForeign(t.toStdString()));
}

// Every text the widget and its children show (not what an edit holds).
inline QStringList ShownTexts(const QWidget* root) {
  QStringList out;
  const auto add = [&out](const QString& s) {
    if (!s.trimmed().isEmpty()) out << s;
  };
  QList<const QWidget*> all{root};
  for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    if (w->isWindow()) add(w->windowTitle());
    add(w->toolTip());
    add(w->statusTip());
    if (auto* l = qobject_cast<const QLabel*>(w)) add(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) add(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) add(g->title());
    if (auto* c = qobject_cast<const QComboBox*>(w); c && !c->isEditable())
      for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
    if (auto* t = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
    if (auto* l = qobject_cast<const QListWidget*>(w))
      for (int i = 0; i < l->count(); ++i) add(l->item(i)->text());
    if (auto* t = qobject_cast<const QTableWidget*>(w))
      for (int i = 0; i < t->columnCount(); ++i)
        if (t->horizontalHeaderItem(i)) add(t->horizontalHeaderItem(i)->text());
    if (auto* t = qobject_cast<const QTreeWidget*>(w); t && t->headerItem())
      for (int i = 0; i < t->columnCount(); ++i) add(t->headerItem()->text(i));
    for (const QAction* a : w->actions()) {
      add(a->text());
      if (a->menu())
        for (const QAction* m : a->menu()->actions()) add(m->text());
    }
  }
  return out;
}

// "text (reason)" for each foreign text of the window, with its caption.
inline QStringList ForeignTexts(const QWidget* root) {
  QStringList out;
  for (const QString& s : ShownTexts(root)) {
    const QString why = WhyForeign(s);
    if (!why.isEmpty()) out << root->windowTitle() + ": \"" + s + "\" (" + why + ")";
  }
  return out;
}

}  // namespace czech_texts
