// The dialog's string table.
#include "elemedit/texts.h"

#include <map>
#include <sstream>

#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/ui/msgbox.h"

namespace elemedit {
namespace {

// Empty means the strings.txt beside the library, which Table works out on first use.
std::string g_path;
std::map<int, QString>* g_table = nullptr;

// A backslash at the very end of the text stays as it is. A pair of backslashes gives one, so an
// escaped backslash before an n yields a backslash and the letter, not a line break.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

const std::map<int, QString>& Table() {
  if (g_table) return *g_table;
  // The table is created before the file is read, so an unreadable file leaves an empty table that
  // is not read again until SetTextFile drops it.
  g_table = new std::map<int, QString>;
  const std::string path = g_path.empty()
                               ? plat::ModuleFolder(reinterpret_cast<const void*>(&Table)) + "elemedit/strings.txt"
                               : g_path;
  std::string all;
  if (!plat::ReadWholeFileNative(path, &all)) all.clear();
  std::istringstream in(all);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    // std::stoi throws on a missing or too large number before an entry is made. Of two lines with
    // the same id, the later one wins.
    try {
      (*g_table)[std::stoi(line.substr(0, tab))] = QString::fromStdString(Unescape(line.substr(tab + 1)));
    } catch (...) {
      // a line without a number is no text
    }
  }
  return *g_table;
}

}  // namespace

QString Text(int id) {
  const auto& t = Table();
  const auto it = t.find(id);
  return it == t.end() ? QString() : it->second;
}

QString ToolTipText(int id) {
  const QString t = Text(id);
  const qsizetype n = t.indexOf('\n');
  return (n < 0 ? t : t.mid(n + 1)).left(80);
}

QChar KeyLetter(int id) {
  const QString t = Text(id);
  return t.isEmpty() ? QChar() : t[0];
}

// Only the first "%" counts: it is replaced up to and including the next letter, so "Code %08X!"
// with "1F" gives "Code 1F!".
QString TextWith(int id, const QString& arg) {
  QString t = Text(id);
  const qsizetype at = t.indexOf('%');
  if (at < 0) return t;
  qsizetype end = at + 1;
  while (end < t.size() && !t[end].isLetter()) ++end;
  return t.left(at) + arg + t.mid(end + 1);
}

int Message(const QString& text, unsigned flags, const QString& caption) {
  return plat::MessageBox(plat::Utf8ToAnsi(text.toStdString()), plat::Utf8ToAnsi(caption.toStdString()), flags);
}

void SetTextFile(const char* path) {
  g_path = path ? path : "";
  // Dropping the table makes the next Text call read from the new path. References from Table end
  // here, which is why Text returns a copy.
  delete g_table;
  g_table = nullptr;
}

}  // namespace elemedit
