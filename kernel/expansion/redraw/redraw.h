#pragma once
// Regenerating the drawing window: the area-fill pass, the grids of the
// current layer and the walk of the visible layers through the entity
// drawing, or, with a display list that still fits the window, its replay.
//
// Redraw state: 0 no break, 1 a user break (message 1171, drawing goes on
// with the next layer), -1 stop (message 68, the redraw ends).

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"
#include "kernel/expansion/redraw/drawopts.h"

enum : int16_t { kMsgRedrawStop = 68, kMsgGridTooDense = 103, kMsgRedrawBroken = 1171 };

// Draws the entity chain of a layer (mode 1 draw, 0 erase; other modes
// nothing) inside the drawing surface's bracket, letting the display list
// show or hide the layer itself when it can. Gives the break state.
int16_t DrawScan(TDrawOpts& o, const TLyrRec& layer, bool prepare, int16_t mode, uint8_t pick, bool poll);
// The entities of a scan in any draw mode inside the drawing surface's
// bracket, without the display list's layer handling; gives the break state.
int16_t DrawScanBracketed(TDrawOpts& o, TEntScan& scan, bool prepare, int16_t mode, uint8_t pick, bool poll);
// The entity chain of a file (a layer file opened beside the drawing) drawn
// straight onto the screen, past the display list; gives the break state.
int16_t DrawChainDirect(TDrawOpts& o, TPageFile* file, const TLglAddr& first, bool poll);
// Texts, dimensions and wall dimensions in a Windows font are changed to the
// vector font "Roman" (the record only): the Windows-font flag cleared, a
// text's slant 15 degrees when the font was italic, else 0, line width 3 for
// weight 700 and 1 for weight 400. Output that cannot carry Windows fonts
// (DWF, the clipboard picture) draws them so.
void TextToVectorFont(TEntRec& e);
// Calls f for each entity of the scan until it gives non-zero; gives that
// value. In DWF output (mode 3) texts go through TextToVectorFont first.
int16_t ScanForEach(int16_t (*f)(TEntRec& e, void* user), TEntScan& scan, void* user);
// The same along an entity chain of a file (a layer's entities).
int16_t ChainForEach(int16_t (*f)(TEntRec& e, void* user), TPageFile* file, const TLglAddr& first, void* user);

void RedrawDrawing(bool regenerate);
// Clears, then regenerates (without clearing under the quick-redraw switch).
void Redraw();
// Replays the display list when it fits the window, else regenerates.
void RedrawFast();
// The redraw state of the last regeneration.
int16_t RedrawState();

// ---- Grids ----------------------------------------------------------------------------

// Grid g (0 dots, 1 crosses) of the current layer; true when a break was seen.
bool DrawGrid(int16_t mode, int16_t g);
void DrawGrids(int16_t mode);
// Rotation about z by the angle, then translation to the point (and its inverse).
void MatrixRotateAt(const TVec3& p, TMat4& inverse, TMat4& m, float angle);
// Snaps p to the nearest grid point (spacing sx, sy in grid coordinates).
// Points far from the grid origin snap to their own nearest grid point;
// a spacing of 0 leaves that coordinate as it is.
void SnapToGrid(TVec3& p, float sx, float sy, const TMat4& toGrid, const TMat4& fromGrid);
// Snaps p to the current layer's grid with the given spacing.
void GridSnapPoint(TVec3& p, float sx, float sy);
// The navigation bar's edge hint: 3, 4, 2, 1 for the window edge (y from,
// y to, x from, x to) lying beyond the distance limit; 0 otherwise.
int16_t EdgeHintCode();
void EdgeHint();
// The edge hint's distance limit, set once at start: the text of message
// 2275 read as metres (500 when it is not a number) in drawing units.
void EdgeHintLimitInit();

// The grid fields of a layer record: angle, origin, and per grid the
// spacing and the on flag.
struct TLyrGrid {
  float angle;
  TVec3 origin;
  float sx, sy;
  bool on;
};
TLyrGrid LayerGrid(const TLyrRec& l, int16_t g);
