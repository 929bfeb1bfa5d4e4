#pragma once
// Whether the texts a window shows are Czech: every caption, label, button,
// group, tab, list item, menu entry, file filter and hint of a widget tree is read and
// judged by czech_words::WhyForeign; what an edit field holds is left out.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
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
#include <QTimer>
#include <QWidget>

#include <functional>
#include <set>
#include <string>

#include "testing/czechwords.h"

namespace czech_texts {

// The reason the text is not Czech, empty when it is (accelerator marks left out).
inline QString WhyForeign(const QString& text, const std::set<std::string>& more = {}) {
  QString t = text;
  t.remove(QLatin1Char('&'));
  return QString::fromStdString(czech_words::WhyForeign(t.toStdString(), more));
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
    if (auto* f = qobject_cast<const QFileDialog*>(w))
      for (const QString& filter : f->nameFilters()) add(filter);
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
inline QStringList ForeignTexts(const QWidget* root, const std::set<std::string>& more = {}) {
  QStringList out;
  for (const QString& s : ShownTexts(root)) {
    const QString why = WhyForeign(s, more);
    if (!why.isEmpty()) out << root->windowTitle() + ": \"" + s + "\" (" + why + ")";
  }
  return out;
}

// The title and the filters of the file dialog that `open` shows, read as
// soon as it is up and then cancelled; empty when no file dialog showed.
inline QStringList FileDialogTexts(const std::function<void()>& open) {
  QStringList out;
  int tries = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d || !d->isVisible()) continue;
      out << d->windowTitle() << d->nameFilters();
      d->reject();
      timer.stop();
      return;
    }
    if (++tries > 300) timer.stop();  // three seconds: no dialog came
  });
  timer.start();
  open();
  timer.stop();
  return out;
}

// "text (reason)" for each foreign text of a file dialog (see FileDialogTexts).
inline QStringList ForeignFileDialogTexts(const QString& what, const std::function<void()>& open,
                                          const std::set<std::string>& more = {}) {
  QStringList out;
  const QStringList texts = FileDialogTexts(open);
  if (texts.isEmpty()) out << what + ": no file dialog";
  for (const QString& s : texts) {
    const QString why = WhyForeign(s, more);
    if (!why.isEmpty()) out << what + ": \"" + s + "\" (" + why + ")";
  }
  return out;
}

}  // namespace czech_texts
