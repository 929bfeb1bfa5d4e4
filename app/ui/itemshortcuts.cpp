// The main menu's item shortcuts bound once each, keys with Alt taken before
// the menu bar's letters (see itemshortcuts.h).
#include "app/ui/itemshortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::KeyboardModifiers kKeyMods = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

int Combined(const QKeyEvent* k) {
  return QKeyCombination(k->modifiers() & kKeyMods, Qt::Key(k->key())).toCombined();
}

}  // namespace

TItemShortcuts::TItemShortcuts(QWidget* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }

bool TItemShortcuts::Bind(QAction* item, const QKeySequence& keys) {
  if (!item || keys.isEmpty()) return false;
  const int key = keys[0].toCombined();
  if (!bound_.insert(key).second) {
    item->setText(ItemCaptionOnly(item->text()) + '\t' + keys.toString(QKeySequence::NativeText));
    return false;
  }
  // The item shows its key and runs by it (keys with Alt through the
  // filter below, before the menu bar's letters).
  item->setShortcut(keys);
  if (keys[0].keyboardModifiers() & Qt::AltModifier) altKeys_[key] = item;
  return true;
}

QAction* TItemShortcuts::AltItem(int combinedKey) const {
  auto it = altKeys_.find(combinedKey);
  return it == altKeys_.end() ? nullptr : it->second.data();
}

bool TItemShortcuts::GoesToForm(QObject* watched) const {
  if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
  if (auto* w = qobject_cast<QWidget*>(watched)) return w->window() == form_;
  if (auto* win = qobject_cast<QWindow*>(watched)) return form_->windowHandle() == win;
  return false;
}

bool TItemShortcuts::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  if (!(k->modifiers() & Qt::AltModifier)) return false;
  QAction* item = AltItem(Combined(k));
  if (!item || !GoesToForm(watched)) return false;
  // The key is the item's: the toolkit's shortcuts (the menu bar's letter
  // among them) do not see it, and its press runs the item. A disabled
  // item keeps its key and does nothing, as a greyed item's accelerator.
  if (e->type() == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  if (!k->isAutoRepeat() && item->isEnabled()) item->trigger();
  return true;
}

QString ItemCaptionOnly(const QString& text) {
  const qsizetype tab = text.indexOf('\t');
  return tab < 0 ? text : text.left(tab);
}
