// The text size factor table between the drawing's fonts and the exchange
// file's fonts, read from the font folder.
#include "exchange/textfactor.h"

#include <cmath>
#include <cstdlib>

#include "exchange/dxfsettings.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// Reads words and lines as the kernel's text-file reader does.
struct Reader {
  const std::string& t;
  size_t at = 0;
  // Set by the first word that is no number and never cleared.
  bool failed = false;

  bool AtLineEnd() const { return at >= t.size() || t[at] == '\r' || t[at] == '\n'; }
  // CR and LF are each optional here, so CR LF, a lone CR and a lone LF all count as one line end.
  void SkipLine() {
    while (at < t.size() && t[at] != '\r' && t[at] != '\n') ++at;
    if (at < t.size() && t[at] == '\r') ++at;
    if (at < t.size() && t[at] == '\n') ++at;
  }
  std::string Line() {
    size_t a = at;
    while (at < t.size() && t[at] != '\r' && t[at] != '\n') ++at;
    std::string l = t.substr(a, at - a);
    SkipLine();
    return l;
  }
  // Stops at a line end without crossing it, so an empty rest of line is a failure, not a reason
  // to read on. On failure v keeps its value, but the position has already moved past the word.
  bool Number(float& v) {
    while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
    size_t a = at;
    while (at < t.size() && t[at] != ' ' && t[at] != '\t' && t[at] != '\r' && t[at] != '\n') ++at;
    std::string w = t.substr(a, at - a);
    if (w.empty() || w.size() > 80) return failed = true, false;
    char* end = nullptr;
    double d = plat::NumStrtod(w.c_str(), &end);
    // The whole word must be used up: "90" passes, "90%" fails. Infinity and NaN fail too.
    if (end != w.c_str() + w.size() || !std::isfinite(d)) return failed = true, false;
    v = float(d);
    return true;
  }
};

}  // namespace

TTextFactorTable ParseTextFactorTable(const std::string& text) {
  TTextFactorTable out;
  Reader r{text};
  float count = 0;
  if (!r.Number(count)) return out;
  r.SkipLine();
  // The count is an upper limit: its fraction is cut (2.9 reads two entries), and zero or less
  // gives an empty table.
  for (int i = 0; i < int(count) && !r.failed; ++i) {
    while (r.at < text.size() && text[r.at] == ';') r.SkipLine();
    if (r.at >= text.size()) break;
    TTextFactorEntry e;
    e.name = r.Line();
    e.name.resize(plat::TrimTextRightOf(e.name, " ").size());
    float pct = 0;
    if (!r.Number(pct)) break;
    float w = 1;
    // A line end (CR or LF) after the percentage leaves the width at 1.
    while (r.at < text.size() && (text[r.at] == ' ' || text[r.at] == '\t')) ++r.at;
    // A width that cannot be read drops the whole entry, because it is appended only after both
    // numbers. "90 1.2" gives height 0.9 and width 1.2.
    if (!r.AtLineEnd() && !r.Number(w)) break;
    r.SkipLine();
    e.height = pct / 100.0f;
    e.width = w;
    out.push_back(e);
  }
  return out;
}

std::string TextFactorFileName() {
  ShortStr<255> folder;
  GetPath(5, folder);
  std::string name;
  GetMsgLong(2099, false, name);
  return folder.str() + name;
}

float LookupTextFactor(const TTextFactorTable& table, const std::string& upperName, float* width, bool trueType) {
  float h = 1, w = 1;
  auto take = [&](const TTextFactorEntry& e) {
    w = std::fabs(e.width) < 1e-6f ? 1.0f : e.width;
    h = e.height;
  };
  // The font's own name ends the search, while a general entry is only taken for now and can be
  // replaced further down. Without any match both factors stay 1.
  for (const TTextFactorEntry& e : table) {
    // Exact comparison with an upper-cased key, so a name in small letters in the table never
    // matches.
    if (e.name == upperName) {
      take(e);
      break;
    }
    if (e.name == "WINDOWFONT" && trueType) take(e);
    if (e.name == "VELMARFONT") take(e);
  }
  if (w == 0) w = 1;
  if (width) *width = w;
  return h;
}

namespace {
// The table as last read, with the file's size and time to see a change.
struct Cached {
  std::string file;
  int64_t size = -1;
  int64_t time = 0;
  bool present = false;
  TTextFactorTable table;
};

// Returns null when there is no readable table. The pointer leads into the static cache, whose
// contents are replaced once a later call sees another path, size or time.
const TTextFactorTable* CurrentTable() {
  static Cached c;
  std::string file = TextFactorFileName();
  bool present = plat::FileExists(file);
  plat::FileTimes times;
  int64_t size = present ? plat::FileSizeByName(file) : -1;
  if (present && !plat::GetFileTimesByName(file, &times)) present = false;
  // A missing file is remembered as well, and stays missing without a read until it appears.
  if (file == c.file && present == c.present && (!present || (size == c.size && times.lastWrite == c.time)))
    return present ? &c.table : nullptr;
  c = {};
  c.file = file;
  c.present = present;
  if (!present) return nullptr;
  c.size = size;
  c.time = times.lastWrite;
  plat::StringList lines;
  if (!lines.LoadFromFile(file)) {
    // Marked absent so that the next call, finding the file there, differs from the cache and
    // tries to load it again.
    c.present = false;
    return nullptr;
  }
  c.table = ParseTextFactorTable(lines.Text());
  return &c.table;
}
}  // namespace

float TextSizeFactor(const std::string& vectorFont, bool import, bool trueType, float* width,
                     const std::string& windowsFont, float height) {
  const TTextFactorTable* table = CurrentTable();
  if (!table) return height;
  std::string key;
  if (trueType)
    key = TrueTypeFileOfFace(import && !windowsFont.empty() ? windowsFont.substr(1) : windowsFont);
  else
    key = vectorFont;
  key = plat::AnsiUpper(key);
  float wr = 1;
  float factor = LookupTextFactor(*table, key, &wr, trueType);
  float w = width ? *width : 1.0f;
  if (std::fabs(w) < 1e-6f) w = 1;
  // Done for both directions: a table width of 1.2 and a passed width of 0.8 give 1.5.
  if (width) *width = wr / w;
  if (!import) return height * factor;
  // With a factor of 0.8, export turns height 5 into 4 and import turns 4 back into 5.
  return factor != 0 ? height / factor : height;
}
