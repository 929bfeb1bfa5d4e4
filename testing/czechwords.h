#pragma once
// Whether a text a user reads is Czech, for the tests of every window and
// prompt: a text is foreign when it holds a letter the Czech alphabet does
// not have (ä, ö, ü, ß, ...) or a word of the German and English texts the
// suite's sources came with; units, format and product names are allowed.
// A prompt also must not repeat its lead-in ("Vyberte oblast Vyberte ...").
// Texts are UTF-8.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace czech_words {

// The code points of a UTF-8 text (a broken sequence gives U+FFFD).
inline std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || (n > 0 && i + size_t(n) >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(n) + 1;
  }
  return out;
}

inline std::string Encode(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
  }
  return s;
}

// Czech letters with their lower-case forms.
inline const std::u32string& CzechUpper() {
  static const std::u32string s = U"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
  return s;
}
inline const std::u32string& CzechLower() {
  static const std::u32string s = U"áčďéěíňóřšťúůýž";
  return s;
}
inline bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsCzechLetter(char32_t c) {
  return IsAsciiLetter(c) || CzechUpper().find(c) != std::u32string::npos ||
         CzechLower().find(c) != std::u32string::npos;
}
// Letters of the Latin, Greek and Cyrillic blocks (enough to find a foreign one).
inline bool IsLetter(char32_t c) {
  if (IsAsciiLetter(c)) return true;
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x370 && c <= 0x3FF) return c != 0x37E && c != 0x387;
  return c >= 0x400 && c <= 0x4FF;
}
inline char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  const size_t at = CzechUpper().find(c);
  return at == std::u32string::npos ? c : CzechLower()[at];
}

// The words of a text in lower case, letters only.
inline std::vector<std::string> Words(std::string_view utf8) {
  std::vector<std::string> out;
  std::string w;
  for (char32_t c : Decode(utf8)) {
    if (IsLetter(c)) {
      w += Encode(Lower(c));
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

// Words of the German and English captions and messages that Czech never uses.
inline const std::set<std::string>& ForeignWords() {
  static const std::set<std::string> words = {
      // German
      "und", "oder", "nicht", "ist", "sind", "mit", "ohne", "der", "die", "das", "dem", "ein", "eine",
      "einer", "kein", "keine", "auf", "aus", "bei", "nach", "von", "zum", "zur", "innen", "aussen", "rechts",
      "links", "oben", "unten", "datei", "fehler", "fenster", "bitte", "abbruch", "abbrechen", "hilfe",
      "speichern", "relativ", "absolut", "neu", "alle", "wird", "werden", "kann", "konnte", "nur", "erzeugen",
      "erzeuge", "folie", "folien", "anschlag", "innenanschlag", "angeschlagen", "fensterbank", "schriftfeld",
      "klausel", "zeichnung", "treppe", "dach", "neue", "sie", "wie", "sollen", "gleicher", "dieser",
      "verschieben", "gerade", "geladen", "fensterkonstruktion", "fenstereinstellungen",
      "dachfenstereinstellungen", "auswahl", "ausgefallen", "ausgefuellt", "vorschau", "einstellungen",
      "breite", "tiefe", "syntax", "abstand", "weiterer", "pfosten", "riegel", "anzahl", "sprossen",
      "riegelbreite", "sprossenquerschnitt", "einteilung", "symmetrische", "asymmetrische", "sprosseneingabe",
      "vertikal", "horizontal", "gehrung", "oberlicht", "erster", "wand", "befestigung", "ansicht", "dateien",
      "bitmaps", "holzliste", "traufen", "traufe", "grundrissform", "öffne", "prüfe", "indizierung",
      // German of the roof and dormer dialogs
      "neigung", "neigungswinkel", "eindeckung", "dacheindeckung", "schiftsparren", "kehlsparren",
      "gaube", "gauben", "gaubendach", "grad", "assistent", "kniestock", "drempel", "drempelassistent",
      "gesimskasten", "querschnitt", "ausrichtung", "dicke", "konstruktion", "holzkonstruktion", "aufbau",
      "innenraum", "innenseite", "holz", "animierte", "dachseite", "wechseln", "skizze", "standardwerte",
      "texturen", "hauptdach", "dachinfo", "dacheditor", "dacheinstellungen", "firste", "first", "grate",
      "kehlen", "kehlbalken", "kehlbohlen", "beliebige", "giebelseite", "wanddicke", "dachrinne",
      "mittelpfetten", "firstpfetten", "begrenzen", "versetzen", "zusammen", "einzelnt", "darstellen",
      "details", "stehende", "schleppgaube", "dreieckgaube", "trapezgaube", "walmdachgaube", "rundgaube",
      "fledermausgaube", "dachterrasse", "satteldach", "pultdach", "walmdach", "mansarddach",
      "mansardwalmdach", "tonnendach", "knick", "aufgesetzt", "decke", "seitlich", "resultierende",
      "verschiebung", "unzulässige", "eingabe",
      // German of the sheets, the stair maker and the window constructions
      "erweitert", "durchmesser", "treppen", "farbe", "existiert", "berechnet", "herstellerangaben",
      "bauherr", "bauvorhaben", "bauort", "baustelle", "projektname", "stylename", "rahmen", "stufen",
      "handlauf", "wangen", "massiv", "hoehe", "laenge", "pfetten",
      // German of the companion programs
      "baudrate", "datenbits", "databits", "protokoll", "netzwerk", "ausgabedatei", "wiederherstellen",
      "warninglevel", "treibername", "bezeichnung", "schnittstelle", "plotfile", "pagesize", "prozessoren",
      "betriebssystem", "skalierung", "zeichensatz", "plotter",
      // English
      "the", "and", "not", "file", "open", "save", "cancel", "close", "apply", "help", "error", "warning",
      "yes", "width", "height", "select", "edit", "view", "heap", "internal", "found", "failed",
      "cannot", "invalid", "please", "name", "new", "version", "unknown", "option",
      "mainmenu", "kbyte", "hardware", "folder", "drawing", "layer",
      // German of the windows' captions and buttons
      "symbole", "kostenermittlung", "materialbereich", "eigenschaft", "inhalt", "sortiert",
      // Czech names written without their accents, as file names are
      "kotovani", "kresleni", "zobrazeni"};
  return words;
}

// Foreign words that are allowed: units, format and product names, key names.
inline const std::set<std::string>& AllowedWords() {
  static const std::set<std::string> words = {"ok",  "cm",  "mm",   "m",   "dxf", "dwg", "pdf", "vrml", "bmp",
                                              "png", "jpeg", "jpg", "txt", "hpgl", "dbf", "ini", "vx",  "velmar",
                                              "delete", "backspace", "enter", "esc", "shift", "ctrl", "alt"};
  return words;
}

// The text without the machine's own folders (the temporary folder and the
// home folder the tests run under, as TMPDIR and HOME name them, and the
// build tree the running test lies in, whose sandboxes the tests' drawings
// live in): a path a text shows holds their names as the machine has them,
// and their words ("/tmp/a-folder-name-for-files", a checkout named
// "plans-and-tests") are not the program's.
inline std::string WithoutMachineFolders(std::string_view utf8) {
  std::string t(utf8);
  std::error_code ec;
  const std::string tree = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path().string();
  for (const char* var : {"TMPDIR", "HOME", ""}) {
    const char* value = *var ? std::getenv(var) : tree.c_str();
    std::string folder = value ? value : "";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.size() < 2) continue;
    for (size_t at = t.find(folder); at != std::string::npos; at = t.find(folder, at + 1))
      t.replace(at, folder.size(), "/");
  }
  return t;
}

// The reason the text is not Czech ("letter ä", "word mit"), empty when it is.
// A test may name more foreign words of its own (lower case), words that
// elsewhere stand in names a user is meant to read as they are.
inline std::string WhyForeign(std::string_view shown, const std::set<std::string>& more = {}) {
  const std::string utf8 = WithoutMachineFolders(shown);
  for (char32_t c : Decode(utf8))
    if (IsLetter(c) && !IsCzechLetter(c)) return "letter " + Encode(c);
  for (const std::string& w : Words(utf8)) {
    if (AllowedWords().count(w)) continue;
    if (ForeignWords().count(w) || more.count(w)) return "word " + w;
  }
  return {};
}

// The lead-ins of the prompts ("Vyberte", "Zadejte", ...): a prompt that
// holds one of them twice repeats itself. Returns the word, empty when none.
inline std::string RepeatedLeadIn(std::string_view utf8) {
  static const std::set<std::string> leadIns = {"vyberte",   "zadejte",  "zvolte",    "určete",
                                                "klikněte",  "ukažte",   "označte",   "potvrďte",
                                                "umístěte",  "stiskněte", "vložte",   "posuňte"};
  std::set<std::string> seen;
  for (const std::string& w : Words(utf8)) {
    if (!leadIns.count(w)) continue;
    if (!seen.insert(w).second) return w;
  }
  return {};
}

// A stray or missing word in a prompt or info line, as pieces of messages
// put together wrongly leave them: the reason, empty when the text reads
// whole. Found are a repeated lead-in, a blank before "." or ":" (a piece
// left empty), a second prompt after a colon ("...: Zadejte ..."), a
// sentence that starts in lower case after a full stop ("...bod. profil
// ..."), two forms of one noun side by side ("prvek prvky") and a "vybrán"
// that follows no count of elements ("bod kontury vybrán").
inline std::string StrayWords(std::string_view utf8) {
  if (const std::string w = RepeatedLeadIn(utf8); !w.empty()) return "lead-in " + w + " twice";
  const std::string t(utf8);
  for (size_t i = 1; i < t.size(); ++i)
    if ((t[i] == '.' || t[i] == ':') && t[i - 1] == ' ' && (i + 1 == t.size() || t[i + 1] == ' '))
      return std::string("blank before \"") + t[i] + "\"";
  static const std::set<std::string> leadIns = {"vyberte", "zadejte", "zvolte", "určete", "klikněte", "ukažte",
                                                "označte", "potvrďte", "umístěte"};
  for (size_t at = t.find(": "); at != std::string::npos; at = t.find(": ", at + 1)) {
    const std::vector<std::string> after = Words(t.substr(at + 2));
    // "Hladiny: zvolte operaci" asks once; "…bod: Zadejte …" starts anew.
    const bool capital = at + 2 < t.size() && t[at + 2] >= 'A' && t[at + 2] <= 'Z';
    if (capital && !after.empty() && leadIns.count(after[0]))
      return "second prompt \"" + after[0] + "\" after a colon";
  }
  // "…bod. Zadejte …" starts a sentence; "…bod. profil …" continues one
  // that a full stop ended (an abbreviation's stop is no sentence's end).
  static const std::set<std::string> abbreviations = {"např", "resp", "popř", "příp", "apod", "atd", "tzv",
                                                      "tzn", "max", "min", "str", "obr", "tj", "č", "viz"};
  for (size_t at = t.find(". "); at != std::string::npos; at = t.find(". ", at + 1)) {
    const std::vector<char32_t> after = Decode(t.substr(at + 2));
    if (after.empty()) continue;
    const char32_t c = after[0];
    const bool lower = (c >= 'a' && c <= 'z') || CzechLower().find(c) != std::u32string::npos;
    const std::vector<std::string> before = Words(t.substr(0, at));
    const bool word = at > 0 && IsLetter(Decode(t.substr(0, at)).back());
    if (lower && word && !before.empty() && !abbreviations.count(before.back()))
      return "lower-case \"" + Words(t.substr(at + 2)).front() + "\" after a full stop";
  }
  const std::vector<std::string> w = Words(utf8);
  // The forms of the nouns the prompts count and ask for.
  static const std::vector<std::set<std::string>> nouns = {
      {"prvek", "prvky", "prvků", "prvku", "prvkem"}, {"bod", "body", "bodů", "bodu"}, {"čára", "čáry", "čar", "čáru"}};
  for (size_t i = 0; i + 1 < w.size(); ++i)
    for (const std::set<std::string>& forms : nouns)
      if (forms.count(w[i]) && forms.count(w[i + 1])) return "word " + w[i] + " beside " + w[i + 1];
  static const std::set<std::string> counted = {"prvek", "prvky", "prvků", "prvku"};
  for (size_t i = 0; i < w.size(); ++i)
    if (w[i].rfind("vybrán", 0) == 0 && (i == 0 || !counted.count(w[i - 1]))) return "word " + w[i] + " without a count";
  return {};
}

}  // namespace czech_words
