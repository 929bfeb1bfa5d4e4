#pragma once
// Editing walls drawn as double lines: the T junction (547) and L corner
// (548) of their faces, closing a gap (584), opening a cross junction (582),
// and cutting lines, arcs and circles out between their crossings (589).
// The window commands find the faces by a window dragged around the place;
// every change is one undo step and a failure leaves the drawing unchanged.

#include <cstdint>

#include "kernel/database/records.h"

int16_t CmdTJunction(uint8_t mode, void* state, void* arg);      // 547
int16_t CmdLCorner(uint8_t mode, void* state, void* arg);        // 548
int16_t CmdCrossJunction(uint8_t mode, void* state, void* arg);  // 582
int16_t CmdCloseGap(uint8_t mode, void* state, void* arg);       // 584: TFlagArgRec, 1 also deletes the window's contents
int16_t CmdCutBetween(uint8_t mode, void* state, void* arg);     // 589

// Registers the double-line editing commands beside the trim family.
void RegisterDoubleLineEditCommands();

// ---- Windows ----------------------------------------------------------------------------
// c1 becomes the minimum and c2 the maximum corner in x and y.
void WindowOrder(TVec3& c1, TVec3& c2);
// P lies strictly inside the window in x and y (a point on the border is outside).
bool PointInWindow(const TVec3& p, const TVec3& wmin, const TVec3& wmax);
// A part of the line lies in the window (plan).
bool LineTouchesWindow(const TEntRec& line, const TVec3& wmin, const TVec3& wmax);
// The lines of the default scope (usable layers, with `skipMarked` not the
// marked ones) reaching into the ordered window: the first four into L,
// the count going on to five. Series members are left out (message 2245).
int FindWindowLines(const TVec3& wmin, const TVec3& wmax, bool skipMarked, TEntRec (&L)[4]);

// ---- The runs (the windows' corners as given; the drawing is changed in one undo step) --
// 547: the two face ends in the window move onto the line picked at `pick`,
// which is cut open between them. True when the junction was made.
bool TJunctionRun(TVec3 c1, TVec3 c2, const TVec3& pick);
// 548: the four face ends in the window meet pairwise at an outer and an inner corner.
bool LCornerRun(TVec3 c1, TVec3 c2);
// 582: the four lines reaching into the window are cut open between their
// two crossings inside it.
bool CrossJunctionRun(TVec3 c1, TVec3 c2);
// 584 (inside the caller's undo step): the four line pieces reaching into
// the window join pairwise; with `clearInside` what lies wholly inside the
// window is deleted as well.
bool CloseGapRun(TVec3 c1, TVec3 c2, bool clearInside);

// ---- Small helpers ---------------------------------------------------------------------
// The record read again at its address (unchanged when that fails).
void EntReread(TEntRec& e);
// p takes q's x and y; its z stays.
void SetPlanXY(TVec3& p, const TVec3& q);
// The crossing of the lines through a1, a2 and b1, b2; none for lines
// parallel at the length of one screen pixel.
bool LinesCrossing(const TVec3& a1, const TVec3& a2, const TVec3& b1, const TVec3& b2, TVec3& x);
