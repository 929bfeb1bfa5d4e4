#pragma once
// Whether the texts a window shows are Czech: every caption, label, button,
// group, tab, list, tree and table entry, menu entry, file filter and hint of
// a widget tree is read and judged by czech_words::WhyForeign and by the
// signs it holds: a character that is neither a Czech letter, a digit,
// ASCII punctuation nor a sign Czech texts use (°, ², ³, ×, –, „“, …) is
// what a wrong code page leaves ("P˘sma" for "Písma"). A label that no
// field takes its mnemonic from shows its "&" as it stands: that is wrong
// too. What an edit field holds is the user's and is left out.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <QListView>
#include <QTreeView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "testing/czechwords.h"

namespace czech_texts {

// A control's text as shown: "&Soubor" reads "Soubor", "&&" is one "&".
inline QString WithoutMnemonic(const QString& t) {
  QString out;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == QLatin1Char('&') && i + 1 < t.size()) ++i;
    out += t[i];
  }
  return out;
}

// Signs besides letters and digits that the Czech texts of the windows use
// (with "≡", the pictogram of a button that opens a list).
inline bool IsCzechSign(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;  // ASCII
  static const std::u32string signs = U"°²³×–—„“”‚‘’…±·µ€§©®™≡\u00A0\t\n\r";
  return signs.find(c) != std::u32string::npos;
}

// A class name of the program's objects ("TEntityWall", "TAttributInt"):
// an identifier, never a name a user reads.
inline bool IsIdentifier(const QString& word) {
  static const QRegularExpression id(QStringLiteral(
      "^(T(Entity|Attribut|Symbol|Layer|Point|String|Double|Integer|Boolean|Char|Matrix|Bezier|LeaderPoint)"
      "[A-Za-z0-9]*|LayerList|SymbolDefList)$"));
  return id.match(word).hasMatch();
}

// The reason the text is not Czech, empty when it is (accelerator marks left out).
inline QString WhyForeign(const QString& text, const std::set<std::string>& more = {}) {
  const std::string t = WithoutMnemonic(text).toStdString();
  if (std::string why = czech_words::WhyForeign(t, more); !why.empty()) return QString::fromStdString(why);
  static const QRegularExpression words(QStringLiteral("[A-Za-z0-9]+"));
  for (auto m = words.globalMatch(WithoutMnemonic(text)); m.hasNext();)
    if (const QString w = m.next().captured(); IsIdentifier(w)) return "identifier " + w;
  for (char32_t c : czech_words::Decode(t))
    if (!czech_words::IsCzechLetter(c) && !IsCzechSign(c))
      return QString::fromStdString("character " + czech_words::Encode(c));
  return {};
}

// A label that shows a mnemonic's "&" as text (no field takes it).
inline bool ShowsAmpersand(const QLabel* l) {
  static const QRegularExpression mnemonic(QStringLiteral("&[^&\\s]"));
  const QString t = l->text();
  return !l->buddy() && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(t) &&
         QString(t).replace(QLatin1String("&&"), QString()).contains(mnemonic);
}

// Whether the widget lies in a file dialog (or is one).
inline bool InFileDialog(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (qobject_cast<const QFileDialog*>(w)) return true;
  return false;
}

// A path a file dialog shows ("/home/jana/edit", its parents in the folder
// list, a folder that is yet to be made): the user's own names, not a text
// of the program.
inline bool IsShownPath(const QString& text) { return QDir::isAbsolutePath(text.trimmed()); }

// Every text the widget and its children show (not what an edit holds, nor
// the folders a file dialog shows).
inline QStringList ShownTexts(const QWidget* root) {
  QStringList out;
  QList<const QWidget*> all{root};
  for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    const bool folders = InFileDialog(w);
    const auto add = [&out, folders](const QString& s) {
      if (!s.trimmed().isEmpty() && !(folders && IsShownPath(s))) out << s;
    };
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
    if (auto* t = qobject_cast<const QTreeWidget*>(w))
      for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(t)); *it; ++it)
        for (int i = 0; i < (*it)->columnCount(); ++i) add((*it)->text(i));
    // A file dialog's list and detail views: the heads and every column
    // of the folder shown but the names, which are the user's.
    if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && folders && v->model() &&
        (qobject_cast<const QTreeView*>(w) || qobject_cast<const QListView*>(w))) {
      const QAbstractItemModel* m = v->model();
      const QModelIndex at = v->rootIndex();
      if (qobject_cast<const QTreeView*>(w))
        for (int c = 0; c < m->columnCount(at); ++c) add(m->headerData(c, Qt::Horizontal).toString());
      for (int r = 0; r < m->rowCount(at) && r < 1000; ++r)
        for (int c = 1; c < m->columnCount(at); ++c) add(m->index(r, c, at).data().toString());
    }
    for (const QAction* a : w->actions()) {
      add(a->text());
      if (a->menu())
        for (const QAction* m : a->menu()->actions()) add(m->text());
    }
  }
  return out;
}

// "text (reason)" for each foreign text of the window, with its caption.
// `written` are whole texts the window shows as they were written, taken as
// they stand (the class names an object tree shows for its records).
inline QStringList ForeignTexts(const QWidget* root, const std::set<std::string>& more = {},
                                const std::set<QString>& written = {}) {
  QStringList out;
  for (const QString& s : ShownTexts(root)) {
    if (written.count(s)) continue;
    const QString why = WhyForeign(s, more);
    if (!why.isEmpty()) out << root->windowTitle() + ": \"" + s + "\" (" + why + ")";
  }
  QList<const QLabel*> labels = root->findChildren<const QLabel*>();
  if (auto* l = qobject_cast<const QLabel*>(root)) labels << l;
  for (const QLabel* l : labels)
    if (ShowsAmpersand(l)) out << root->windowTitle() + ": \"" + l->text() + "\" (the label shows its \"&\")";
  return out;
}

// The ink of a picture (what is not nearly transparent), cut to its bounds.
inline QImage InkOf(const QImage& picture) {
  const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
  QRect bounds;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (qAlpha(a.pixel(x, y)) > 96) bounds |= QRect(x, y, 1, 1);
  QImage ink(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
  ink.fill(0);
  for (int y = 0; y < bounds.height(); ++y)
    for (int x = 0; x < bounds.width(); ++x)
      if (qAlpha(a.pixel(bounds.x() + x, bounds.y() + y)) > 96) ink.scanLine(y)[x] = 255;
  return ink;
}

// The letters an icon spells when it is a picture of the first letters of
// a word of the button's name ("Zpě" for "Zpět", "Max" for "maximální"):
// a cut name drawn instead of written. Told by the ink of those letters
// written in the button's font family at a small icon's sizes; empty when
// the picture is none of them.
inline QString SpelledStart(const QIcon& icon, const QSize& size, const QString& name, const QFont& font) {
  const QImage picture = InkOf(icon.pixmap(size).toImage());
  static const QRegularExpression words(QStringLiteral("\\w{2,}"), QRegularExpression::UseUnicodePropertiesOption);
  for (auto m = words.globalMatch(WithoutMnemonic(name)); m.hasNext();) {
    const QString word = m.next().captured();
    for (int n = 1; n <= 4 && n <= word.size(); ++n) {
      const QString start = word.left(1).toUpper() + word.mid(1, n - 1);
      for (int px = 7; px <= 13; ++px)
        for (bool bold : {false, true}) {
          QImage letters(size, QImage::Format_ARGB32);
          letters.fill(Qt::transparent);
          QPainter p(&letters);
          QFont f = font;
          f.setPixelSize(px);
          f.setBold(bold);
          p.setFont(f);
          p.drawText(letters.rect(), Qt::AlignCenter, start);
          p.end();
          const QImage ink = InkOf(letters);
          if (std::abs(ink.width() - picture.width()) > 2 || std::abs(ink.height() - picture.height()) > 2) continue;
          int both = 0, either = 0;
          for (int y = 0; y < std::max(ink.height(), picture.height()); ++y)
            for (int x = 0; x < std::max(ink.width(), picture.width()); ++x) {
              const bool a = ink.valid(x, y) && ink.constScanLine(y)[x];
              const bool b = picture.valid(x, y) && picture.constScanLine(y)[x];
              both += a && b;
              either += a || b;
            }
          if (either && both * 10 >= either * 7) return start;
        }
    }
  }
  return {};
}

// The texts of the window that its controls cut: a one-line label, a button
// or a list box narrower than what it says ("optimální pochozí pom",
// "(bez textury"). "text (control)" for each; the window must be shown.
inline QStringList CutTexts(const QWidget* root) {
  QStringList out;
  for (const QLabel* l : root->findChildren<const QLabel*>()) {
    if (!l->isVisibleTo(root) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
    const QString t = WithoutMnemonic(l->text());
    for (const QString& line : t.split('\n'))
      if (const int need = l->fontMetrics().horizontalAdvance(line); need > l->contentsRect().width()) {
        out << t + QString(" (label, %1 > %2)").arg(need).arg(l->contentsRect().width());
        break;
      }
  }
  for (const QAbstractButton* b : root->findChildren<const QAbstractButton*>()) {
    if (!b->isVisibleTo(root) || b->text().isEmpty()) continue;
    if (auto* t = qobject_cast<const QToolButton*>(b);
        t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) {
      if (const QString start = SpelledStart(t->icon(), t->iconSize(), t->text(), t->font()); !start.isEmpty())
        out << WithoutMnemonic(b->text()) + QString(" (picture of \"%1\")").arg(start);
      continue;
    }
    // A check or radio box gives its mark some room too.
    const int room = b->inherits("QCheckBox") || b->inherits("QRadioButton") ? 22 : 12;
    if (const int need = b->fontMetrics().horizontalAdvance(WithoutMnemonic(b->text())) + room; need > b->width())
      out << WithoutMnemonic(b->text()) + QString(" (button, %1 > %2)").arg(need).arg(b->width());
  }
  for (const QComboBox* c : root->findChildren<const QComboBox*>()) {
    if (!c->isVisibleTo(root)) continue;
    for (int i = 0; i < c->count(); ++i)
      if (const int need = c->fontMetrics().horizontalAdvance(c->itemText(i)) + 32; need > c->width())
        out << c->itemText(i) + QString(" (list box, %1 > %2)").arg(need).arg(c->width());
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
