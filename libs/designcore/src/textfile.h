#pragma once
// Text files read whole and cut into lines, shared by the key files and the
// string table.
#include <string>
#include <vector>

namespace dc {
// The largest text file read: key files and string tables are small.
constexpr size_t kMaxTextFile = size_t(64) << 20;
// The whole file (a platform text names it); false when it cannot be read
// or is larger than kMaxTextFile.
bool ReadWholeFile(const std::string& path, std::string* out);
// The lines of a text, each without its LF or CR LF end.
std::vector<std::string> Lines(const std::string& text);
// "\n", "\r", "\t" and "\\" escapes resolved; any other "\x" is x.
std::string Unescape(const std::string& v);
}  // namespace dc
