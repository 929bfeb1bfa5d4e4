#pragma once
// The settings of the wall-opening command, stored in the drawing as the
// 74-byte settings block 7 (version 1; GetIdBlock7 / PutIdBlock7).
// Lengths are 32-bit floats in internal units.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TOpeningSettings {
  int16_t kind;           //  0 current opening kind (default 1)
  int16_t one;            //  2 written as 1, not read
  float winSill;          //  4 window sill height
  float winHead;          //  8 window head height
  float winDepth;         // 12 window depth
  float doorSill;         // 16 door sill height
  float doorHead;         // 20 door head height
  float doorDepth;        // 24 door depth
  float otherSill;        // 28 sill height of kinds 4..7
  float otherHead;        // 32 head height of kinds 4..7
  float otherDepth;       // 36 depth of kinds 4..7
  int16_t winColour;      // 40
  int16_t doorColour;     // 42
  int16_t otherColour;    // 44
  float floorOffset;      // 46 negative: off, keeping its size
  uint8_t throughWall;    // 50 through-wall flag of kinds 5 and 6
  uint8_t pad51;          // 51
  float lastFirst;        // 52 last first measured distance
  float lastSecond;       // 56 last second measured distance
  float seriesGap;        // 60
  float seriesSpacing;    // 64
  int16_t seriesCount;    // 68 (default 1)
  uint8_t seriesMode;     // 70 0 gap, 255 spacing (default 255)
  uint8_t pad71;          // 71
  uint8_t keepSill;       // 72 window keeps its sill (0: keeps its head)
  uint8_t centred;        // 73 centred on the first point
};
#pragma pack(pop)
static_assert(sizeof(TOpeningSettings) == 74);
static_assert(offsetof(TOpeningSettings, winColour) == 40);
static_assert(offsetof(TOpeningSettings, floorOffset) == 46);
static_assert(offsetof(TOpeningSettings, throughWall) == 50);
static_assert(offsetof(TOpeningSettings, lastFirst) == 52);
static_assert(offsetof(TOpeningSettings, seriesCount) == 68);
static_assert(offsetof(TOpeningSettings, seriesMode) == 70);
static_assert(offsetof(TOpeningSettings, keepSill) == 72);
static_assert(offsetof(TOpeningSettings, centred) == 73);
