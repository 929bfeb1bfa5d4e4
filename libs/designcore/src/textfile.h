#pragma once
// Text files read whole and cut into lines, shared by the key files and the
// string table.
#include <string>
#include <vector>

namespace dc {
// The whole file (a platform text names it); false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* out);
// The lines of a text, each without its LF or CR LF end.
std::vector<std::string> Lines(const std::string& text);
// "\n", "\r", "\t" and "\\" escapes resolved; any other "\x" is x.
std::string Unescape(const std::string& v);
}  // namespace dc
