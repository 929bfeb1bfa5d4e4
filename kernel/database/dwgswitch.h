#pragma once
// The switches and steps of the global keys on the open drawing (O-mode,
// fill display, pen weight, coordinate display mode, the current layer's
// snap switch) and the entity values the identify commands put on the info
// panel.
//
// Each shows its message in the info panel (infoprompt.h); the switches
// that change what the drawing looks like redraw it (Dwg()->ui). Nothing
// happens without the drawing state.

#include <cstdint>

#include "kernel/database/records.h"

constexpr int16_t kMsgSnapOn = 140;
constexpr int16_t kMsgSnapOff = 141;
constexpr int16_t kMsgOModeOn = 142;
constexpr int16_t kMsgOModeOff = 143;
constexpr int16_t kMsgFillOn = 6591;
constexpr int16_t kMsgFillOff = 6592;
constexpr int16_t kMsgCoordModeBase = 978;     // + mode 0..3
constexpr int16_t kMsgCoordModeBad = 2719;     // a mode outside the range
constexpr int16_t kMsgAltCoordModeBase = 7441; // + mode 0..5 of the alternate settings
constexpr int16_t kMsgPenWeight = 7440;        // followed by the weight
constexpr int16_t kMsgValue1 = 904;
constexpr int16_t kMsgValue2 = 905;
constexpr int16_t kMsgValue1Mode3 = 1480;
constexpr int16_t kMsgValue2Mode3 = 1481;
constexpr int16_t kMsgWidthValue = 517;
constexpr int16_t kMsgOpeningLower = 2313;
constexpr int16_t kMsgOpeningUpper = 5897;
constexpr int16_t kMsgOpeningOffset = 5898;

// Shows the current layer's snap switch: message 140 when it is on, else
// 141. Nothing when the layer cannot be read.
void ShowSnapSwitch();
// Flips the O-mode switch: message 142 when it is now on, else 143; redraws.
void ToggleOMode();
// Flips the fill display switch: message 6591 when it is now on, else 6592;
// redraws.
void ToggleFillDisplay();
// Steps the current pen's weight by dir (+1 up, -1 down), never below 1
// (nor above 32767); shows message 7440 with the weight. The new weight.
int16_t PenWeightStep(int16_t dir);
// Stores the coordinate display mode: in the drawing settings (0..3, info
// 978 + mode) or, while the alternate settings are active, in those (0..5,
// info 7441 + mode); then the coordinate bar is refreshed. A mode outside
// the range is not stored: info 2719. True when stored.
bool SetCoordDisplayMode(int16_t mode);

// The info line of the identify commands' height menu: up to count (0..2)
// signed values, v1 after message 904 and v2 after 905 (1480 and 1481 in
// mode 3), then message 517 and the entity's width (walls, openings and
// junctions; other kinds leave that part out).
void ShowInfoValues2(const TEntRec& e, int16_t count, float v1, float v2, int16_t mode);
// The info line of a wall opening: its lower and upper edge above its
// wall's base less the opening's floor offset (messages 2313 and 5897) and
// that offset (5898), all signed. Nothing for another kind or when the wall
// cannot be read.
void ShowOpeningHeights(const TEntRec& opening);
