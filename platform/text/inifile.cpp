// Ini files: parsed line by line, rewritten whole only when a change is made.
#include "platform/text/inifile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "platform/sys/errors.h"
#include "platform/sys/filelock.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"

namespace plat {

namespace {

// Keeps an ini file in memory as its raw lines and answers reads and edits by searching them, so
// text it does not understand survives a rewrite. Reads and edits start with Load, which reads the
// file again when its stat signature differs, and then look for a section header and a key line
// below it. An edit notes the change, alters the lines and ends in Changed, which marks them dirty
// and, with autoFlush, calls UpdateFile. UpdateFile locks the file, makes the noted changes again
// if another writer came in between, and replaces the file whole. While edits are unwritten, Load
// leaves the lines alone.
constexpr std::string_view Trim(std::string_view s) { return TrimText(s); }

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// "[name]" with blanks around: the trimmed name, or with keepBlanks the
// name between the brackets as it stands.
bool SectionOf(const std::string& line, std::string_view* name, bool keepBlanks = false) {
  // The name ends at the first ']' and text after it is ignored: "[ a ] x" gives "a". The result
  // is a view into line, valid until that line changes.
  std::string_view t = Trim(line);
  if (t.empty() || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  *name = keepBlanks ? t.substr(1, close - 1) : Trim(t.substr(1, close - 1));
  return true;
}

// A key line of a section: "key=value", or a bare word, which the
// private-profile functions list as a key without value. Comments and blank
// lines are not keys.
bool KeyOf(const std::string& line, std::string_view* key, std::string_view* raw) {
  // Splits at the first '=', so "a=b=c" is key "a" with value "b=c". A line "=x" has an empty key
  // and does not count. Both results are views into line.
  std::string_view t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    *key = t;
    *raw = {};
  } else {
    *key = Trim(t.substr(0, eq));
    *raw = Trim(t.substr(eq + 1));
  }
  return !key->empty();
}

// Takes off one pair of equal quotes, and blanks inside them survive the trimming done earlier.
// The length test keeps a lone quote character from counting as both ends.
std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Accepts an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x". The whole
// text must be a number: "12a", "-" and "0x" fail, and *out is then left untouched.
bool ParseInt(std::string_view s, int32_t* out) {
  s = Trim(s);
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0) return false;
    v = v * uint64_t(base) + uint64_t(d);
    // Tested after each digit, so v stays far below the 64-bit limit however long the text is.
    if (v > 0xFFFFFFFFull) return false;
  }
  int64_t r;
  if (base == 16) {
    // "$FFFFFFFF" becomes -1, while decimal 4294967295 fails the range test in the other branch.
    r = static_cast<int32_t>(static_cast<uint32_t>(v));  // hexadecimal words wrap to 32 bits
    if (neg) r = -r;
  } else {
    r = neg ? -int64_t(v) : int64_t(v);
    if (r < INT32_MIN || r > INT32_MAX) return false;
  }
  *out = static_cast<int32_t>(r);
  return true;
}

// What stat tells of a file, compared to see whether it changed since it was read. Device and
// inode reveal a file replaced by rename even when size and time agree.
struct Signature {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtime = 0;
  bool operator==(const Signature&) const = default;
};

// A name that cannot be resolved or a file that stat fails on gives the default signature, so two
// looks at a missing file compare equal.
Signature SignatureOf(const std::string& name) {
  Signature s;
  struct stat st;
  std::string native = OsPath(name);
  if (!native.empty() && stat(native.c_str(), &st) == 0) {
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  }
  return s;
}

}  // namespace

// The state behind an IniFile: lines is the file's text without line ends, sig the file as it was
// when lines was read or written, and dirty says that lines holds edits not yet on disk. Section
// and key positions are indexes into lines and hold until a line is inserted or erased.
struct IniFile::Data {
  std::vector<std::string> lines;
  Signature sig;
  bool loaded = false;
  bool dirty = false;
  bool keepBlanks = false;
  // The changes made since the file was read, to be made again over what
  // another writer wrote in the meantime.
  struct Change {
    enum Kind { Write, EraseSection, DeleteKey } kind;
    std::string section, key, value;
  };
  std::vector<Change> pending;
  bool replaying = false;
  void Note(Change c) {
    // Must run before Changed sets dirty, because a clean state here means that the changes in
    // pending are finished with.
    if (!dirty) pending.clear();  // what was written is on disk already
    pending.push_back(std::move(c));
  }

  // Index of the first header of a section, -1 when none.
  int FindSection(std::string_view section) const {
    std::string_view name;
    for (size_t i = 0; i < lines.size(); ++i)
      if (SectionOf(lines[i], &name, keepBlanks) && AnsiSameText(name, section)) return static_cast<int>(i);
    return -1;
  }
  // One past the last line of the section whose header is at h.
  size_t SectionEnd(int h) const {
    std::string_view name;
    size_t i = static_cast<size_t>(h) + 1;
    while (i < lines.size() && !SectionOf(lines[i], &name)) ++i;
    // Equals lines.size() for the last section. Blank lines before the next header are counted in,
    // so callers that insert or erase step back over them.
    return i;
  }
  // The key's line in the section at h, -1 when none.
  int FindKey(int h, std::string_view key) const {
    std::string_view k, raw;
    for (size_t i = static_cast<size_t>(h) + 1, e = SectionEnd(h); i < e; ++i)
      if (KeyOf(lines[i], &k, &raw) && AnsiSameText(k, key)) return static_cast<int>(i);
    return -1;
  }
  // Finds the first matching key in the first matching section. *raw is trimmed but still quoted,
  // and is a view into lines, so it must be copied before the lines change.
  bool Lookup(std::string_view section, std::string_view key, std::string_view* raw) const {
    int h = FindSection(section);
    if (h < 0) return false;
    int k = FindKey(h, key);
    if (k < 0) return false;
    std::string_view kk;
    KeyOf(lines[static_cast<size_t>(k)], &kk, raw);
    return true;
  }
};

IniFile::IniFile(std::string fileName, bool autoFlush)
    : fileName_(std::move(fileName)), autoFlush_(autoFlush), d_(std::make_unique<Data>()) {}

void IniFile::SetKeepSectionBlanks(bool on) { d_->keepBlanks = on; }

// Collected edits get their last chance here; a failure to write them cannot be reported.
IniFile::~IniFile() {
  if (d_->dirty) UpdateFile();
}

// Brings lines up to date with the disk. A missing file counts as an empty one and succeeds, so
// the first write can create it.
bool IniFile::Load() {
  // Reading again now would throw away edits that exist only in memory.
  if (d_->dirty) return true;  // collected changes stand until written
  Signature now = SignatureOf(fileName_);
  if (d_->loaded && now == d_->sig) return true;
  d_->lines.clear();
  // The signature was taken before the read: if the file changes while it is being read, the next
  // comparison differs and it is read again.
  d_->sig = now;
  d_->loaded = true;
  if (!now.exists) return true;
  std::string data;
  if (!ReadWholeFile(fileName_, &data)) return false;
  d_->lines = SplitLines(data);
  return true;
}

// The last step of each edit that altered the lines. During a replay it only marks them dirty, so
// UpdateFile is not entered again from within itself and writes once, after all the changes.
bool IniFile::Changed() {
  d_->dirty = true;
  if (d_->replaying) return true;
  return autoFlush_ ? UpdateFile() : true;
}

bool IniFile::UpdateFile() {
  if (!d_->dirty) return true;
  // Writers of one file take turns: whoever holds the lock reads, changes
  // and writes it whole before the next one reads it.
  FileLock lock;
  // Only a lock violation ends the attempt, with the edits still waiting; after any other failure
  // to lock, the write goes on.
  if (!lock.Acquire(fileName_) && GetLastError() == ERROR_LOCK_VIOLATION) return false;
  if (!(SignatureOf(fileName_) == d_->sig)) {
    // Another writer changed the file since it was read here: its changes
    // stay, and this one's are made again over them.
    std::vector<Data::Change> changes = std::move(d_->pending);
    d_->pending.clear();
    // Clearing both flags makes the Load inside the first replayed call read the other writer's
    // text. If a=1 was read, b=2 is waiting here and the other writer added c=3, the result holds
    // all three.
    d_->dirty = false;
    d_->loaded = false;
    d_->replaying = true;
    bool ok = true;
    for (const Data::Change& c : changes) {
      bool done = c.kind == Data::Change::Write          ? WriteString(c.section, c.key, c.value)
                  : c.kind == Data::Change::EraseSection ? EraseSection(c.section)
                                                         : DeleteKey(c.section, c.key);
      if (!done) {
        ok = false;
        break;
      }
    }
    d_->replaying = false;
    if (!ok) {
      // The file cannot be read now: nothing is written over it, and the
      // changes wait for the next try.
      uint32_t e = GetLastError();
      d_->pending = std::move(changes);
      d_->dirty = true;
      d_->loaded = false;
      SetLastError(e);
      return false;
    }
    // Each replayed call found its change already made, so there is nothing to write.
    if (!d_->dirty) return true;  // the file already says what this one would
  }
  std::string text;
  for (const std::string& l : d_->lines) {
    text += l;
    text += "\r\n";
  }
  if (!WriteFileAtomic(fileName_, text)) return false;
  d_->dirty = false;
  d_->pending.clear();
  // Taken again after the write, or the next Load would take this object's own write for a foreign
  // one.
  d_->sig = SignatureOf(fileName_);
  return true;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) {
  Load();
  std::string_view raw;
  if (!d_->Lookup(section, key, &raw)) return def;
  return Unquote(raw);
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) {
  Load();
  std::string_view raw;
  int32_t v;
  // The unquoted copy is a temporary that lives to the end of this condition, long enough for
  // ParseInt, which only views it. A quoted "12" therefore reads as 12.
  if (!d_->Lookup(section, key, &raw) || !ParseInt(Unquote(raw), &v)) return def;
  return v;
}

// Goes through ReadInteger, so 2 and -1 are true, and a word such as "yes" is no number and gives
// def.
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  std::string_view tk = Trim(key), ts = d_->keepBlanks ? std::string_view(section) : Trim(section);
  // Refuses names and values that would read back as something else: a key "a=b" would come back
  // as key "a", and a section name with ']' would be cut there.
  if (ts.empty() || tk.empty() || HasLineBreak(section) || section.find(']') != std::string::npos ||
      HasLineBreak(key) || key.find('=') != std::string::npos || tk[0] == '[' || tk[0] == ';' ||
      HasLineBreak(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // An unreadable file stops the edit here, before it is noted or any line is changed.
  if (!Load()) return false;
  // Noted even when the value turns out to be there already, since another writer may alter it
  // before collected changes are replayed. A replay itself must not note its changes a second
  // time.
  if (!d_->replaying) d_->Note({Data::Change::Write, section, key, value});
  auto& lines = d_->lines;
  int h = d_->FindSection(ts);
  if (h >= 0) {
    int k = d_->FindKey(h, tk);
    if (k >= 0) {
      std::string_view oldKey, raw;
      KeyOf(lines[static_cast<size_t>(k)], &oldKey, &raw);
      // An equal value causes no write. The test for '=' lets a bare word "k" given an empty value
      // still become "k=".
      if (raw == value && lines[static_cast<size_t>(k)].find('=') != std::string::npos) return true;
      // oldKey views the line being replaced; the new text is complete before the assignment, so
      // the view is still valid when it is used. It also keeps the key's spelling in the file.
      lines[static_cast<size_t>(k)] = std::string(oldKey) + "=" + value;
      return Changed();
    }
    // After the section's last line that is not blank.
    size_t at = d_->SectionEnd(h);
    while (at > static_cast<size_t>(h) + 1 && IsBlank(lines[at - 1])) --at;
    // With "[a]", "x=1", "", "[b]" the section ends at 3 and the step back gives 2, so the new key
    // lands before the blank line and the gap stays.
    lines.insert(lines.begin() + static_cast<long>(at), std::string(tk) + "=" + value);
    return Changed();
  }
  // One blank line sets the new section off, unless the file is empty or already ends in a blank
  // line.
  if (!lines.empty() && !IsBlank(lines.back())) lines.emplace_back();
  lines.push_back("[" + std::string(ts) + "]");
  lines.push_back(std::string(tk) + "=" + value);
  return Changed();
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) {
  Load();
  std::vector<std::string> keys;
  int h = d_->FindSection(section);
  if (h < 0) return keys;
  std::string_view k, raw;
  for (size_t i = static_cast<size_t>(h) + 1, e = d_->SectionEnd(h); i < e; ++i) {
    if (!KeyOf(d_->lines[i], &k, &raw)) continue;
    bool seen = false;
    for (const std::string& s : keys) seen = seen || AnsiSameText(s, k);
    if (!seen) keys.emplace_back(k);
  }
  return keys;
}

void IniFile::ReadSection(const std::string& section, StringList* keys) {
  keys->Clear();
  for (const std::string& k : ReadSection(section)) keys->Add(k);
}

std::vector<std::string> IniFile::ReadSections() {
  Load();
  std::vector<std::string> names;
  std::string_view n;
  for (const std::string& l : d_->lines) {
    if (!SectionOf(l, &n, d_->keepBlanks)) continue;
    bool seen = false;
    for (const std::string& s : names) seen = seen || AnsiSameText(s, n);
    if (!seen) names.emplace_back(n);
  }
  return names;
}

void IniFile::ReadSections(StringList* sections) {
  sections->Clear();
  for (const std::string& s : ReadSections()) sections->Add(s);
}

// Takes each value through ReadString, so quotes are gone and a key given twice appears once, with
// its first value.
void IniFile::ReadSectionValues(const std::string& section, StringList* lines) {
  lines->Clear();
  for (const std::string& k : ReadSection(section)) lines->Add(k + "=" + ReadString(section, k));
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionLines(const std::string& section) {
  Load();
  std::vector<std::pair<std::string, std::string>> out;
  int h = d_->FindSection(section);
  if (h < 0) return out;
  std::string_view k, raw;
  for (size_t i = static_cast<size_t>(h) + 1, e = d_->SectionEnd(h); i < e; ++i)
    if (KeyOf(d_->lines[i], &k, &raw)) out.emplace_back(std::string(k), Unquote(raw));
  return out;
}

bool IniFile::SectionExists(const std::string& section) {
  Load();
  return d_->FindSection(section) >= 0;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) {
  Load();
  std::string_view raw;
  return d_->Lookup(section, key, &raw);
}

bool IniFile::EraseSection(const std::string& section) {
  if (!Load()) return false;
  if (!d_->replaying) d_->Note({Data::Change::EraseSection, section, {}, {}});
  bool changed = false;
  // Searches anew after each removal, because erasing shifts the indexes. All sections of that
  // name go, not just the first.
  for (int h; (h = d_->FindSection(section)) >= 0;) {
    size_t e = d_->SectionEnd(h);
    while (e > static_cast<size_t>(h) + 1 && IsBlank(d_->lines[e - 1])) --e;  // keep the gap before the next
    d_->lines.erase(d_->lines.begin() + h, d_->lines.begin() + static_cast<long>(e));
    changed = true;
  }
  return changed ? Changed() : true;
}

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
  if (!Load()) return false;
  if (!d_->replaying) d_->Note({Data::Change::DeleteKey, section, key, {}});
  int h = d_->FindSection(section);
  if (h < 0) return true;
  bool changed = false;
  // Removes repeated keys too, or a second one would come into force once the first is gone. Only
  // lines below h are erased, so h stays valid.
  for (int k; (k = d_->FindKey(h, key)) >= 0;) {
    d_->lines.erase(d_->lines.begin() + k);
    changed = true;
  }
  return changed ? Changed() : true;
}

}  // namespace plat
