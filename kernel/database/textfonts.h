#pragma once
// Windows-font attributes of entities and the stored form of the drawing's
// text styles.
//
// A text that uses a Windows (TrueType) font carries its choice in three
// string attributes named by messages 6787 (the style name), 6788 (the font
// text: a kind letter and the face name) and 6789 (the 60-byte font record,
// stored as a text of length 80 whose first 60 characters are its bytes).
// The texts of styles 4, 5 and 6 use the same names followed by "3", "1"
// and "2".
//
// Text style N (0..6; other numbers, bit 7 ignored, mean style 0) is stored
// in two "ID@" blocks (attributes.h):
// first block, 47 bytes:
//   OFFSET SIZE CONTENT
//    0     1    Windows-font flag (0xFF set, 0 clear)
//    1     20   height, width, escapement, orientation, weight (5 x int32)
//   21     8    italic, underline, strike-out, character set, output
//               precision, clip precision, quality, pitch-and-family
//   29     1    the font kind letter (first character of the font text)
//   30     1    Bold (flag)           31  1  Italic (flag)
//   32     2    BoldWeight (int16)
//   34     4    SlantAngle (float32)  38  4  LineDistFix (int32)
//   42     4    LineDistance (float32) 46 1  LineDistFixed (flag, 0xFF set)
// second block, 66 bytes: face name (short string[32]) at 0, style name
// (short string[32]) at 33.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel/database/records.h"

// The platform's logical font record (60 bytes), as drawings store it.
#pragma pack(push, 1)
struct TLogFontA {
  int32_t height, width, escapement, orientation, weight;
  uint8_t italic, underline, strikeOut, charSet;
  uint8_t outPrecision, clipPrecision, quality, pitchAndFamily;
  char faceName[32];
};
#pragma pack(pop)
static_assert(sizeof(TLogFontA) == 60 && offsetof(TLogFontA, italic) == 20 &&
              offsetof(TLogFontA, faceName) == 28);

void LogFontClear(TLogFontA& lf);

// ---- Font attributes of entities ------------------------------------------------------
// suffix: 0 none, else the character after the name ("1".."3").
bool TextFontAttrGetName(const TEntRec& e, std::string& out, char suffix = 0);
bool TextFontAttrGetText(const TEntRec& e, std::string& out, char suffix = 0);
// True when the record attribute exists; its 60 bytes are copied only when
// the value is 80 characters long.
bool TextFontAttrGetRecord(const TEntRec& e, TLogFontA& lf, char suffix = 0);
// Sets the style name and, with withFont, the font text and the record on
// the entity (replacing attributes of the same names); false when one could
// not be stored.
bool TextFontAttrSet(TEntRec& e, bool withFont, const std::string& styleName, const TLogFontA& lf,
                     const std::string& face);

// The entity's font name: its font text without the kind letter; the
// resource text "Courier New" when it has none.
std::string EntFontName(const TEntRec& e);
// Fields of the entity's font record: the character set (1 without one), the
// weight (400 without one), bold (weight 700) and italic (0 without one).
int32_t TextFontCharset(const TEntRec& e);
int32_t TextFontWeight(const TEntRec& e);
bool TextFontIsBold(const TEntRec& e);
int32_t TextFontIsItalic(const TEntRec& e);

// ---- Text styles ---------------------------------------------------------------------------
// The text settings of a style (the text style form and bar name the fields
// WinFont, StyleName, Face, LogFont, Bold, Italic, BoldWeight, SlantAngle,
// LineDistFix, LineDistance and LineDistFixed).
struct TTextSettings {
  uint8_t winFont = 0;        // WinFont: a Windows font (fontText does not begin with "S")
  std::string styleName;      // StyleName
  std::string fontText;       // Face: kind letter ("S" vector, "T" TrueType, "W" other) and name
  TLogFontA logFont{};        // LogFont: the Windows font (only for Windows fonts)
  uint8_t settingA = 0;       // Bold
  uint8_t settingB = 0;       // Italic
  int16_t settingC = 3;       // BoldWeight: the line weight of a bold vector font
  float settingD = 0.2618f;   // SlantAngle: the slant of an italic vector font (radians)
  uint8_t settingG = 1;       // LineDistFixed: the line spacing is a fixed choice
  int32_t settingE = 0;       // LineDistFix: 0..4 single, 1.5, double, 2.5, triple
  float settingF = 1.0f;      // LineDistance: the free line spacing factor
};
constexpr int kTextStyleCount = 7;

// Style N, or the defaults when it is not stored (both blocks).
void GetTextSettings(int16_t style, TTextSettings& s);
// False when a block could not be stored.
bool PutTextSettings(int16_t style, const TTextSettings& s);
