#pragma once
// The shading commands (1074 to 1078) and where the shading command saves
// the shaded picture.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

using TDrawAreaSaver = bool (*)(const std::string& fileName);
void SetDrawAreaSaver(TDrawAreaSaver saver);
// The screen hardcopy that command 1074 saves its picture with: the whole
// screen area or the drawing area as a bitmap file (the hardcopy's result).
using TScreenAreaSaver = int16_t (*)(bool wholeScreen, const std::string& fileName);
void SetScreenAreaSaver(TScreenAreaSaver saver);

// The argument records of the one-entity renderings: 1078 an entity and
// two rendering words, 1077 the two words; the byte at the end is cleared.
struct TShadeEntityArgRec {
  TEntRec ent;
  int16_t w1 = 0, w2 = 0;
  uint8_t done = 0;
};
struct TShadeWordsArgRec {
  int16_t w1 = 0, w2 = 0;
  uint8_t done = 0;
};

void RegisterShadeCommands();
