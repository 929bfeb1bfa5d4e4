#pragma once
// Walls drawn as plain double lines: the double-line menu (390), the
// opening engine that cuts both wall lines between two points and closes
// the gap with jambs (391, argument record TCutOpeningArgRec of dbstubs.h),
// the plain cut-out (392) and windows (393) and doors (394) drawn into
// double lines.

#include <cstdint>

#include "kernel/base/cmdnumbers.h"
#include "libs/vxformat/vec3.h"

constexpr int16_t kUndoLabelCut = 3454, kUndoLabelWindow = 3458, kUndoLabelDoor = 3313;

// The double-line width of the drawing (128 while none was set).
float DoubleLineWidth();

// The opening engine's geometry, for its callers and tests: the two wall
// lines next to the opening p1-p2 on the layer (the nearest candidate to
// p1 first); false without two.
struct TEntRec;
bool CutFindLines(const TVec3& p1, const TVec3& p2, TEntRec& line1, TEntRec& line2);

// A line entity on the current layer with the current pen (attribute word
// attr when not negative), bottom z at its first end and top at its
// second, drawn and noted for undo; false when it could not be added.
bool OpeningAddLine(const TVec3& a, const TVec3& b, float bottom, float top, int16_t attr = -1);
// A point entity marking an opening.
bool OpeningAddMarker(const TVec3& at, float z);

// The opening-layer switch flipped (F6 of the opening commands): true when
// it is now on and the layer choice follows.
bool OpeningLayerKey();
// The layer choice of the opening layer answered: false when it must be
// asked again (the layer chosen is switched off).
struct TSelectLayerArgRec;
bool OpeningLayerChosen(const TSelectLayerArgRec& r);
// Asks whether the remembered previous layer, which is switched off, is to
// be switched on again (the answer goes to PrevLyrRestore); result := 530.
struct TYesNoFlagArgRec;
void AskPrevLayerOn(TYesNoFlagArgRec& rec, int16_t& result);

void RegisterDoubleLineCommands();
