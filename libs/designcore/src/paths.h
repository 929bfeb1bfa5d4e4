#pragma once
// Path helpers shared by the file, key-file and ini-file entries.
#include <string>

namespace dc {
bool IsSeparator(char c);  // "/" or "\"
// folder + "/" + name; either may be empty or null.
std::string JoinPath(const char* folder, const char* name);
// Position of the last "/" or "\", npos when none.
size_t LastSeparator(const std::string& path);
}  // namespace dc
