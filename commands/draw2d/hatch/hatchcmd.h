#pragma once
// The hatch command (351): hatching removed from selected entities, selected
// closed boundaries hatched at once (an associative hatch, mode 4), or
// boundaries collected first and hatched together with created lines
// (modes 1 to 3), with the pattern, scale, angle, origin and colour set from
// its menus and boundaries drawn as polylines.

#include <cstdint>

#include "kernel/base/fileio.h"
#include "libs/vxformat/vec3.h"

// The hatch values of the drawing, kept while the program runs.
struct THatchSettings {
  int16_t mode = 4;       // 1..3 created lines, 4 associative
  float scale = 1;
  float angle = 0;        // radians
  TVec3 origin{};
  uint8_t style = 0;      // the hatch style switch; the hatch shows the boundary when it is off
  int16_t colour = 0;     // the colour a hatch command starts with (0: the boundary's)
};
THatchSettings& HatchSettings();

// True when the pattern file holds a pattern named as the drawing's
// current pattern (names compared in upper case). A file left open by an
// earlier call (open set) is closed first; an open error is shown and gives
// false.
bool HatchPatternExists(FileCtl& f, bool& open);
// True when the pattern file holds the named pattern.
bool HatchPatternInFile(const char* name);

int16_t CmdHatch(uint8_t mode, void* state, void* arg);  // 351

void RegisterHatchCommand();
