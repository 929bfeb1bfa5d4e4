#pragma once
// The text-change settings that the change commands (of texts and of
// dimensions), the text style dialog and the macro built-ins hand each
// other; kept beside the text style record so that no command library needs
// another's. Its fields from the TrueType flag on are the first fields of
// the text style record (TTextSettings) in the same order and meaning;
// ChangeDataFromStyle and ChangeDataToStyle copy them one to one.

#include <cstdint>
#include <string>

#include "kernel/database/textfonts.h"

struct TChangeData {
  bool changeFont = false;
  bool changeHeight = false;
  bool changeWeight = false;
  bool changeSlant = false;
  bool changeAspect = false;
  float height = 0;
  int16_t weight = 1;    // stroke weight of a vector text (1 normal)
  float slant = 0;       // radians
  float aspect = 1;
  bool trueType = false;
  std::string styleName = "STANDARD";
  std::string font;      // kind letter ("S" vector, "T" TrueType, "W" other) and name
  TLogFontA logFont{};
  bool bold = false;
  bool italic = false;
  int16_t boldWeight = 3;
  float italicSlant = 0;
};

void ChangeDataFromStyle(TChangeData& d, const TTextSettings& s);
void ChangeDataToStyle(const TChangeData& d, TTextSettings& s);
