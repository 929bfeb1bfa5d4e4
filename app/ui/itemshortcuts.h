#pragma once
// The main menu's item shortcuts, each key bound once. An item's shortcut
// wins over a letter of a menu-bar caption (Alt+P runs Tisk even though
// "Ú&pravy" and "&Pohled" underline the P), as the accelerators of the
// platform the program was written for did; and a key that two items show
// (Alt+K for both Opravit items) runs the first of them, the second only
// shows it beside its caption.
//
// The toolkit binds a menu-bar caption's letter as Alt+letter itself: with
// an item on the same key both would be ambiguous and neither would run.
// Keys with Alt are therefore taken before the toolkit's shortcuts look at
// them, while they go to the main window and no menu or modal dialog is up;
// the other keys stay ordinary item shortcuts.

#include <QObject>
#include <QPointer>

#include <map>
#include <set>

class QAction;
class QKeySequence;
class QWidget;

class TItemShortcuts : public QObject {
 public:
  explicit TItemShortcuts(QWidget* form);

  // Binds `keys` to `item`; when an earlier item holds them, `item` only
  // shows them after its caption and false is the answer.
  bool Bind(QAction* item, const QKeySequence& keys);

  // The item a key with Alt runs in the main window (null: none).
  QAction* AltItem(int combinedKey) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool GoesToForm(QObject* watched) const;

  QWidget* form_;
  std::set<int> bound_;
  std::map<int, QPointer<QAction>> altKeys_;
};

// A menu item's caption without its shortcut column (the text after a tab).
QString ItemCaptionOnly(const QString& text);
