#pragma once
// The settings of the wall commands that the drawing's settings blocks have
// no place for, kept in the drawing as system block "ID@70" (version 1,
// TWallSettings below), and the switch of the junction colour, kept for
// the run of the program.
//
// The wall width itself is the drawing's WallWidth; the wall switch is the
// switch bar's wall button (the drawing's double-line mode).

#include <cstddef>
#include <cstdint>

#include "kernel/database/idblocks.h"

#pragma pack(push, 1)
struct TWallSettings {
  int16_t autoJoin;       //  0 1: a chain's first and last walls join walls found at their ends
  float axisFactor;       //  2 the axis offset as a fraction of the width (0, +-0.5 or typed)
  uint8_t axisCentred;    //  6 1 when the factor is 0 (set when the option menu is built)
  float winSillDefault;   //  7 the window sill and head and the door head when block 7 cannot
  float winHeadDefault;   // 11   be stored
  float doorHeadDefault;  // 15
};
#pragma pack(pop)
static_assert(sizeof(TWallSettings) == 19);
static_assert(offsetof(TWallSettings, winSillDefault) == 7);

// The drawing's settings, or their defaults when the block is missing:
// join on, factor 0, sill 900 mm, heads 2100 mm (internal units).
TWallSettings WallSettingsGet();
// False when the block cannot be stored.
bool WallSettingsPut(const TWallSettings& s);

// New wall junctions of the join kinds 3 to 6 take their wall's colour
// (else colour 9).
bool& JuncWallColour();

// The current wall width; a drawing without one takes 300 mm.
float WallWidthCurrent();

// Internal units of a length in millimetres.
constexpr float MmUnits(float mm) { return mm / 0.79375f; }
