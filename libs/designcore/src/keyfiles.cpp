// Key files: sections of keys with text values, held in memory and written
// in our own text form:
//
//   ; designcore key file
//   [section]
//   key=value
//
// Values escape "\" as "\\", a line feed as "\n", a carriage return as "\r"
// and a tab as "\t"; nothing else is escaped. Names are kept as given and
// compared without regard to case (CP1250 letters too).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/src/numtext.h"
#include "libs/designcore/src/textfile.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {
// Keeps sections and their keys in the order they were added and serves them through C entries
// that work on a DcEnv handle. The put entries turn a value into text and go through DcEnv::Put,
// as do the key lines of a file being read, so names are checked and duplicates replaced in one
// place. The get entries find the text with FindKey, and the numeric ones parse it at each call.
// Reading a file merges it into what the handle already holds. A handle comes from env_open and
// goes back to env_close; nothing here locks it.
struct Key {
  std::string name, value;
};
struct Section {
  std::string name;
  std::vector<Key> keys;
};
// A null name compares as the empty text, so a null section finds a section named "" if there is
// one.
bool Same(const std::string& a, const char* b) { return plat::SameText(1250, a, b ? b : ""); }
}  // namespace

struct DcEnv {
  std::vector<Section> sections;
  char delimiter = '.';

  // The pointer leads into the vector: adding a section can move the elements and leave it
  // dangling, so use it before the next Put.
  Section* Find(const char* name) {
    for (Section& s : sections)
      if (Same(s.name, name)) return &s;
    return nullptr;
  }
  Key* FindKey(const char* section, const char* key) {
    Section* s = Find(section);
    if (!s) return nullptr;
    for (Key& k : s->keys)
      if (Same(k.name, key)) return &k;
    return nullptr;
  }
  // Adds a key or replaces the value of an existing one, which keeps its place and the spelling of
  // its first name. The refused characters are those that would end a name early in the file: "="
  // in a key, "]" in a section, line ends in both. An empty section name is allowed, an empty key
  // is not.
  bool Put(const char* section, const char* key, const std::string& value) {
    if (!section || !key || !*key) return false;
    for (const char* p = key; *p; ++p)
      if (*p == '=' || *p == '\n' || *p == '\r') return false;
    for (const char* p = section; *p; ++p)
      if (*p == ']' || *p == '\n' || *p == '\r') return false;
    if (Key* k = FindKey(section, key)) {
      k->value = value;
      return true;
    }
    Section* s = Find(section);
    if (!s) {
      // The new section goes in before its first key, and s is taken from the vector afterwards
      // because push_back may move the elements.
      sections.push_back({section, {}});
      s = &sections.back();
    }
    s->keys.push_back({key, value});
    return true;
  }
};

namespace {
// Escaping the line ends keeps each value on one line of the file; escaping the backslash itself
// lets dc::Unescape tell a written "\n" from a real line feed.
std::string Escape(const std::string& v) {
  std::string out;
  for (char c : v) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" {

DcEnv* env_open(int32_t /*kind*/, int32_t /*flags*/) { return new DcEnv; }

int32_t env_close(DcEnv* env, int32_t /*flags*/) {
  delete env;
  return 0;
}

// Returns the delimiter in force after the call. A null or empty text changes nothing, so passing
// null just asks for the current one.
char env_set_delimiter(DcEnv* env, const char* delimiter) {
  if (!env) return 0;
  if (delimiter && *delimiter) env->delimiter = *delimiter;
  return env->delimiter;
}

int32_t env_put(DcEnv* env, const char* section, const char* key, const char* value) {
  return env && env->Put(section, key, value ? value : "") ? 0 : -1;
}

int32_t env_put_long(DcEnv* env, const char* section, const char* key, int32_t value) {
  return env && env->Put(section, key, std::to_string(value)) ? 0 : -1;
}

int32_t env_put_double(DcEnv* env, const char* section, const char* key, double value) {
  return env && env->Put(section, key, dc::FormatDouble(value)) ? 0 : -1;
}

int32_t env_get(DcEnv* env, const char* section, const char* key, char* buffer, int32_t size) {
  if (buffer && size > 0) buffer[0] = 0;
  Key* k = env ? env->FindKey(section, key) : nullptr;
  if (!k) return -1;
  if (buffer && size > 0) {
    size_t n = std::min(k->value.size(), size_t(size - 1));
    std::memcpy(buffer, k->value.data(), n);
    buffer[n] = 0;
    return int32_t(n);
  }
  return int32_t(k->value.size());
}

int32_t env_get_long(DcEnv* env, const char* section, const char* key, int32_t* value) {
  Key* k = env ? env->FindKey(section, key) : nullptr;
  double v = 0;
  const char* end = nullptr;
  if (!k || !value || !dc::ParseNumber(k->value.c_str(), false, &v, &end)) return -1;
  // A value with a fraction is refused, not rounded: "37.5" truncates to 37, which differs from
  // 37.5. *value is written only on success.
  if (v != double(int32_t(v))) return -1;
  *value = int32_t(v);
  return 0;
}

int32_t env_get_double(DcEnv* env, const char* section, const char* key, double* value) {
  Key* k = env ? env->FindKey(section, key) : nullptr;
  double v = 0;
  if (!k || !value || !dc::ParseNumber(k->value.c_str(), true, &v, nullptr)) return -1;
  *value = v;
  return 0;
}

int32_t env_read_file(const char* path, DcEnv* env) {
  if (!path || !env) return -1;
  std::string text;
  if (!dc::ReadWholeFile(path, &text)) return -1;
  std::string section;
  bool inSection = false;
  for (const std::string& line : dc::Lines(text)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string::npos) continue;
      section = line.substr(1, close - 1);
      inSection = true;
      // The section is made at its header, so one without keys is kept too. A repeated header
      // finds the first section and its keys are merged there.
      if (!env->Find(section.c_str())) env->sections.push_back({section, {}});
      continue;
    }
    size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos || eq == 0) continue;
    // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c". A key seen again
    // overwrites the earlier value.
    env->Put(section.c_str(), line.substr(0, eq).c_str(), dc::Unescape(line.substr(eq + 1)));
  }
  return 0;
}

int32_t env_write_file(const char* path, DcEnv* env) {
  if (!path || !env) return -1;
  std::string text = "; designcore key file\r\n";
  for (const Section& s : env->sections) {
    text += "[" + s.name + "]\r\n";
    for (const Key& k : s.keys) text += k.name + "=" + Escape(k.value) + "\r\n";
  }
  // A new file beside the old one, renamed over it once it is complete.
  std::string tmp = std::string(path) + ".new";
  std::FILE* f = plat::OpenFileStream(tmp, "wb");
  if (!f) return -1;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The call stands to the left of "&& ok" so that it runs even after an earlier failure; the same
  // order below makes sure the stream is closed.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || !plat::MoveFile(tmp, path, true)) {
    plat::DeleteFile(tmp);
    return -1;
  }
  return 0;
}

int32_t env_count_elements(DcEnv* env, int32_t, int32_t, int32_t) {
  return env ? int32_t(env->sections.size()) : 0;
}

int32_t env_list_elem_names(DcEnv* env, int32_t, int32_t, int32_t, int32_t, int32_t maxLen,
                            char* buffer) {
  if (!env || !buffer || maxLen < 1) return -1;
  std::string all;
  for (size_t i = 0; i < env->sections.size(); ++i) {
    if (i) all += '\x01';
    all += env->sections[i].name;
  }
  // The joined names need one more byte for the terminator. When they don't fit, nothing is cut:
  // the buffer is emptied and -7 returned, which sets this case apart from the -1 for bad
  // arguments.
  if (all.size() + 1 > size_t(maxLen)) {
    buffer[0] = 0;
    return -7;
  }
  std::memcpy(buffer, all.c_str(), all.size() + 1);
  return 0;
}

}  // extern "C"
