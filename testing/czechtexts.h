#pragma once
// Whether the texts a window shows are Czech: every caption, label, button,
// group, tab, list item, menu entry and hint of a widget tree is read, and a
// text is foreign when it holds a letter the Czech alphabet does not have
// (ä, ö, ü, ß, ...) or a word of the German and English texts the suite's
// sources came with. Units, format and product names are allowed as they
// stand; so is anything a test typed into an edit field.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

namespace czech_texts {

inline bool IsCzechLetter(QChar c) {
  static const QString kCzech = QString::fromUtf8("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
  const ushort u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || kCzech.contains(c);
}

// Words of the German and English captions and messages that Czech never
// uses (compared in lower case).
inline const QSet<QString>& ForeignWords() {
  static const QSet<QString> words = [] {
    QSet<QString> s;
    for (const char* w :
         {// German
          "und", "oder", "nicht", "ist", "sind", "mit", "ohne", "der", "die", "das", "dem", "des", "ein",
          "eine", "einer", "kein", "keine", "auf", "aus", "bei", "nach", "von", "zum", "zur", "innen",
          "aussen", "rechts", "links", "oben", "unten", "datei", "fehler", "fenster", "bitte", "abbruch",
          "abbrechen", "hilfe", "speichern", "relativ", "absolut", "neu", "alle", "wird", "werden", "kann",
          "konnte", "nur", "erzeugen", "erzeuge", "folie", "folien", "anschlag", "innenanschlag",
          "angeschlagen", "fensterbank", "schriftfeld", "klausel", "zeichnung", "treppe", "dach", "neue",
          "sie", "wie", "sollen", "gleicher", "dieser", "verschieben", "gerade", "geladen", "werden",
          "fensterkonstruktion", "fenstereinstellungen", "dachfenstereinstellungen", "auswahl",
          "ausgefallen", "ausgefuellt", "vorschau", "einstellungen", "breite", "tiefe", "syntax", "abstand",
          "weiterer", "pfosten", "riegel", "anzahl", "sprossen", "riegelbreite", "sprossenquerschnitt",
          "einteilung", "symmetrische", "asymmetrische", "sprosseneingabe", "vertikal", "horizontal", "gehrung",
          "oberlicht", "erster", "wand", "befestigung", "ansicht", "dateien", "bitmaps", "holzliste", "traufen", "traufe", "dachfläche", "höhe", "grundrissform",
          // English
          "the", "and", "not", "file", "open", "save", "cancel", "close", "apply", "help", "error",
          "warning", "yes", "width", "height", "select", "delete", "edit", "view", "heap", "internal",
          "found", "failed", "cannot", "invalid", "please", "name", "new"})
      s.insert(QString::fromLatin1(w));
    return s;
  }();
  return words;
}

// Foreign words that are allowed: units, format and product names.
inline const QSet<QString>& AllowedWords() {
  static const QSet<QString> words = [] {
    QSet<QString> s;
    for (const char* w : {"ok", "cm", "mm", "m", "dxf", "dwg", "pdf", "vrml", "bmp", "png", "jpeg", "jpg", "txt",
                          "hpgl", "dbf", "ini", "vx", "velmar"})
      s.insert(QString::fromLatin1(w));
    return s;
  }();
  return words;
}

// The reason the text is not Czech, empty when it is.
inline QString WhyForeign(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char('&'));  // accelerator marks
  for (QChar c : t)
    if (c.isLetter() && !IsCzechLetter(c)) return QStringLiteral("letter ") + c;
  static const QRegularExpression word(QStringLiteral("[^\\W\\d_]+"), QRegularExpression::UseUnicodePropertiesOption);
  for (auto m = word.globalMatch(t); m.hasNext();) {
    const QString w = m.next().captured(0).toLower();
    if (AllowedWords().contains(w)) continue;
    if (ForeignWords().contains(w)) return QStringLiteral("word ") + w;
  }
  return {};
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
