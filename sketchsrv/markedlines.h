#pragma once
// The host's cut line (12) and wall lines (14): their starts and cancels
// with the pen and current layer colour they draw in (2 and 15, line type
// solid; the pen and layer colour before are given back by the cancel), the
// mark of a new wall line ("wallline"), and the wall dimensions the cut
// line's vertices keep to.
#include "kernel/database/records.h"

namespace sketch {

constexpr const char* kCutLineAttr = "cutline";
constexpr const char* kWallLineAttr = "wallline";
// The question before a new cut line replaces the layer's one.
constexpr int16_t kMsgReplaceCutLine = 8626;

// The pen before a host command drew in its own colour.
struct TSavedPen {
  int16_t colour = 0, lineType = 1;
};
// Draws in the colour, solid, on the current layer (the layer's colour
// written back); PenTake saves the pen first, PenGiveBack restores its line
// type and puts its colour back on the pen and the current layer.
void PenUse(int16_t colour);
void PenTake(TSavedPen& saved, int16_t colour);
void PenGiveBack(const TSavedPen& saved);

void StartTrennlinie();
void CancelTrennlinie();
void StartWandlinie();
void CancelWandlinie();
// A line stored while the wall line command is active.
void MarkWallLine(TEntRec& e);
// The first polyline of the current layer marked as cut line, other than
// the one at except; false when there is none.
bool FindCutLine(TEntRec& found, const TLglAddr& except);
// A polyline stored while the cut line command is active: marked and made
// open; the layer's cut line before it is deleted (one undo step with it).
void MarkCutLine(TEntRec& e);

struct TWallDims {
  float lowY = 0, highY = 0, midY = 0;
};
void WallDimsSet(float midY, float highY, float lowY);
TWallDims WallDimsGet();

}  // namespace sketch
