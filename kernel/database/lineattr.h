#pragma once
// The pen of a drawn entity (16 bytes): what EntAdd gives a new entity and
// what EntGetProps and EntSetProps move between a record and a pen.

#include <cstdint>

#pragma pack(push, 1)
struct TLineAttr {
  int16_t color;
  int16_t linetype;  // 1 solid, 2 dots, 3 dashes, 4 dash-dot, 5..204 stored patterns
  int16_t width;     // weight
  int16_t attr;      // attribute word
  float spacing;     // line-type factor: the period of the line type
  float ovrshut;     // overshoot length
};
#pragma pack(pop)
static_assert(sizeof(TLineAttr) == 16, "TLineAttr is 16 bytes");
