#pragma once
// The installed scalable fonts as the system's Fonts registry key lists
// them: one entry per font face, named "<family> <style> (TrueType)" (the
// style left out when it is "Regular", "Normal" or "Book"), with the font
// file's name (no folder) as its data. Built from fontconfig, sorted by name.

#include <string>
#include <utility>
#include <vector>

namespace plat {

std::vector<std::pair<std::string, std::string>> InstalledFontFiles();

// The installed scalable font families, one entry per family, sorted by
// name without regard to case: trueType when one of its faces has TrueType
// or OpenType outlines (the platform's TrueType bit), else false (Type 1
// and other formats).
struct FontFamily {
  std::string name;  // UTF-8
  bool trueType = false;
};
std::vector<FontFamily> InstalledFontFamilies();

}  // namespace plat
