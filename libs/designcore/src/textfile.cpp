// Text files read whole and cut into lines.
#include "libs/designcore/src/textfile.h"

#include <cstdio>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace dc {

// Reads a file in blocks up to a size limit, cuts the text into lines and resolves the escapes in
// values.
bool ReadWholeFile(const std::string& path, std::string* out) {
  std::FILE* f = plat::OpenFileStream(path, "rb");
  if (!f) return false;
  out->clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before appending, so the text never grows past the limit.
    if (out->size() + n > kMaxTextFile) {
      std::fclose(f);
      out->clear();
      return false;
    }
    out->append(buf, n);
  }
  // fread returns 0 at the end and on an error alike; only ferror tells them apart. After an error
  // *out keeps what was read so far.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Empty lines in between are kept, but a final line end adds none: "a\r\n\r\nb\r\n" gives "a", ""
// and "b". A last line without an end counts too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = eol + 1;
  }
  return lines;
}

std::string Unescape(const std::string& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    // A lone backslash at the end has nothing to escape and is kept.
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    // Taking the second character here keeps an escaped backslash from starting another escape:
    // two backslashes and an "n" give a backslash and an "n", not a line feed.
    char c = v[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

}  // namespace dc
