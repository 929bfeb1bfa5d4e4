#pragma once
// The clip box of a view (1042): each saved view keeps a switch and a box
// in world coordinates; with the switch on the view shows only what lies
// inside. The command switches the current view's box on and off, gives
// its plan rectangle by two points in the plan view and its lower and
// upper height.

#include <cstdint>

#include "kernel/database/records.h"

struct TClipBoxSettings {
  uint8_t redraw = 1;  // F1 redraws the view at once
};
TClipBoxSettings& ClipBoxSettings();

// Draws (mode 1) or erases (mode 0) the outline of a box, never clipped:
// a dashed rectangle in the plan, a dashed skew box in the other views.
void ClipBoxDraw(const TVec3& min, const TVec3& max, int16_t mode);
// The clip data of the saved view of a kind's slot.
void ViewGetClip(int16_t kind, uint8_t& on, TVec3& min, TVec3& max);
// Sets the record's switch and its matrices again from the matrix it keeps.
void ViewRecSetClip(TViewRec& v, uint8_t on);
// Switches the working view to the kind and sets its clip switch.
void ViewSetClipSwitch(int16_t kind, uint8_t on, bool redraw);
// Writes the clip data into the saved view of a kind's slot (applied when
// it is the current kind).
void ViewPutClip(int16_t kind, uint8_t on, const TVec3& min, const TVec3& max);
// A new box from two corners into the kind's slot and the working view;
// false (info 5410) when it has no extent in x or y. The drawn box is
// erased and the new one drawn.
bool ClipBoxApply(const TVec3& a, const TVec3& b, TVec3& drawnMin, TVec3& drawnMax, int16_t kind);

int16_t ClipBoxCmd(uint8_t mode, void* state, void* arg);
// 1051: ends at once.
int16_t EmptyCmd(uint8_t mode, void* state, void* arg);
// 1042 and 1051.
void RegisterClipBoxCommand();
