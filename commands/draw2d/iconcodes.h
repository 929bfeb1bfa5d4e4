#pragma once
// Command 3003: an icon code (1 to 135) of the icon bars and pages names
// the command it starts, or a small action done at once (switches, the pen's
// colour and line type, polylines drawn one after another).

#include <cstdint>

#include "shell/callstubs.h"
#include "kernel/database/records.h"

int16_t CmdIconCode(uint8_t mode, void* state, void* arg);  // 3003

// The command that a plain icon code starts; 0 for codes with an action of
// their own and for unknown codes.
int16_t IconCodeCommand(int16_t code);

void RegisterIconCodes();

// The polyline placement of code 118: contours asked one after another
// (prompt 1577, closable), each finished one stored in the current layer as
// a polyline with undo note 3875; Shift+F10 ends it. Commands that offer
// the placement keep this record in their state.
struct TPolylinePlacement {
  uint8_t closed, restart;
  TLglAddr first, last;  // the vertex list of the contour being given
  TContourArgRec contour;
  int16_t result;        // what the contour input asked for
};
// Asks for the first contour; the result to hand back to the loop.
int16_t PolylinePlacementStart(TPolylinePlacement& p);
// After the contour input returned: stores a finished contour and asks for
// the next (true, p.result to hand back), or ends at the exit key (false,
// nothing of the unfinished contour kept).
bool PolylinePlacementStep(TPolylinePlacement& p);
// Leaves the placement: the vertices of an unfinished contour are deleted.
void PolylinePlacementAbandon(TPolylinePlacement& p);
