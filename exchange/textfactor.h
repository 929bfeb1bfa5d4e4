#pragma once
// The text size factor table: corrects text heights and width factors
// between the drawing's fonts and the exchange file's fonts. A text file in
// the font folder (path entry 5) named by message 2099:
//   count                       first line, decimal
//   ; comment lines             any number before each entry
//   NAME                        the whole line, trailing blanks removed
//   percent [width]             height percentage, width factor (default 1)
// "WINDOWFONT" applies to TrueType fonts, "VELMARFONT" to every font (the
// later of the two wins), an entry of the font's own name wins over both. A
// word that is no number, or a file ending early, ends the table there.
//
// The table is read once and kept until the file changes, so a run that
// converts many texts reads it once.

#include <string>
#include <vector>

struct TTextFactorEntry {
  std::string name;
  float height = 1;  // percentage / 100
  float width = 1;
};
using TTextFactorTable = std::vector<TTextFactorEntry>;

// Parses the table's text; entries up to the first damaged one.
TTextFactorTable ParseTextFactorTable(const std::string& text);
// The table file's path (font folder + message 2099).
std::string TextFactorFileName();

// The height factor of an upper-cased font name and its width result.
float LookupTextFactor(const TTextFactorTable& table, const std::string& upperName, float* width, bool trueType);

// The corrected height; the width factor is changed in place. Without the
// table file the height is given back and the width factor not touched.
// Export (import false): height x factor, width = width result / width.
// Import: width = width result / width, height / factor (unchanged for a
// factor of 0). A width whose absolute value is below 1e-6 counts as 1. The
// key is the vector font name, or for TrueType fonts the file of the Windows
// font name (without its first character when importing).
float TextSizeFactor(const std::string& vectorFont, bool import, bool trueType, float* width,
                     const std::string& windowsFont, float height);
