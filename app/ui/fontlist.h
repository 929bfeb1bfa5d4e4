#pragma once
// The fonts a text can use (toolkit-free): the installed Windows fonts and
// the program's own vector fonts (".chr" files of the font folder), as one
// sorted list of prefixed names: "S" and a vector font, "T" and a TrueType
// face, "W" and another Windows face. Sorting the whole list puts every "S"
// entry before the "T" entries, and those before the "W" entries.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/database/textfonts.h"

// One family the platform enumerates: its face name (ANSI) and its
// pitch-and-family byte (bit 2, value 4: a TrueType font). A family may be
// reported several times, once per character set.
struct TWinFontFamily {
  std::string face;
  uint8_t pitchAndFamily = 0;
};
using TWinFontEnumerator = std::vector<TWinFontFamily> (*)();
// The installed families come from fontconfig; tests set their own list
// (nullptr: fontconfig again).
void SetWinFontEnumerator(TWinFontEnumerator enumerator);

constexpr uint8_t kTrueTypeFontBit = 4;

// "T" and the face when the TrueType bit is set, else "W" and the face.
std::string WinFontListName(const std::string& face, uint8_t pitchAndFamily);
// Every installed family once, sorted; a family enumerated again right
// after itself (ignoring case) is left out.
std::vector<std::string> WinFontList();
// The Windows fonts and the vector fonts of the font folder (path entry 5;
// folders skipped), the whole list sorted.
std::vector<std::string> FontListAll();
// The installed font of a face (cut to 31 characters, compared ignoring
// case): its logical font with height, width, character set 1 and the
// face; false (lf unchanged) when no such font is installed.
bool WinFontLookup(const std::string& name, TLogFontA& lf);

// The kind letter of a font item's number: 0 "T", 1 "W", anything else "S".
char FontKindLetter(int32_t value);
constexpr int32_t kFontItemTrueType = 0, kFontItemWindows = 1, kFontItemVector = 2;

// The item to select for a prefixed name among items (their texts and
// numbers, in list order): the first item of that name and kind (notFound
// false); else the first of that name (notFound true); else a negative
// index (notFound true).
struct TFontItem {
  std::string text;
  int32_t value = 0;
};
int FaceItemIndex(const std::string& prefixedName, const std::vector<TFontItem>& items, bool& notFound);
