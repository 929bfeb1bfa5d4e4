#pragma once
// The trim family: the trim menu (540), fillet (541), chamfer (542) and
// corner (543), and the corner joins of lines, circles and arcs they share.
// Every change to the drawing is one undo step.

#include <cstdint>

#include "kernel/database/records.h"

int16_t CmdTrimMenu(uint8_t mode, void* state, void* arg);  // 540
int16_t CmdFillet(uint8_t mode, void* state, void* arg);    // 541
int16_t CmdChamfer(uint8_t mode, void* state, void* arg);   // 542
int16_t CmdCorner(uint8_t mode, void* state, void* arg);    // 543
int16_t CmdTrimToLine(uint8_t mode, void* state, void* arg);  // 546
int16_t CmdJoinLines(uint8_t mode, void* state, void* arg);     // 544
int16_t CmdJoinLinesRun(uint8_t mode, void* state, void* arg);  // 545: joins the two lines of set 15

// Registers the trim family beside the other editing commands.
void RegisterTrimCommands();

// The entity picked at the point on the usable layers of the default scope:
// a line, or with `curves` also a circle or arc. Members of a numbered series
// are refused (message 2245), other kinds with an alert and message 447;
// `onlyThese` leaves the other kinds out of the pick itself.
bool TrimPickEntity(const TVec3& p, TEntRec& e, bool curves, bool onlyThese);
// F6 of the trim commands: the layer-search switch flipped, the switch bar told.
void TrimFlipLayerSearch();

// ---- Corner joins (entities as read from the drawing, pick points in the plan) ----
// Joins e1 picked at p1 and e2 picked at p2 at their intersection: lines end
// there keeping their picked part, arcs get the matching end, circles become
// arcs keeping the picked part. True when the first entity is a line and the
// join was made (the caller's "corner made" report).
bool CornerOfTwo(TEntRec& e1, const TVec3& p1, TEntRec& e2, const TVec3& p2);
// Moves the end of the line nearer the target's side (by the pick M) to T.
void LineEndToPoint(TEntRec& line, const TVec3& M, const TVec3& T);
// Moves the end of the arc on the pick's side to the direction of T.
void ArcEndToPoint(TEntRec& arc, const TVec3& T, const TVec3& M);
// The circle becomes the arc between angles a and b that holds the pick's direction.
void CircleToArc(TEntRec& circle, const TVec3& M, float a, float b);
// The arc becomes the full circle of its centre and radius.
void ArcToCircle(TEntRec& arc);

// ---- Joining two lines --------------------------------------------------------------
// |(p2 - p1) x (q - p2)| (plan) below tol, not divided by the line's length.
bool PointsOnLine(const TVec3& p1, const TVec3& p2, const TVec3& q, float tol);
// Lengthens line a over line b: of a's and b's ends the nearest pair (plan)
// decides; that end of a takes the x and y of b's other end.
void JoinLineEnds(TEntRec& a, const TEntRec& b);
// Line a takes the geometry of j, line b is deleted; ends the open undo step.
void JoinLinesApply(TEntRec& a, TEntRec& b, const TEntRec& j);
// The same inside the caller's undo step: b leaves its sets and is deleted,
// a is noted and takes j's geometry; both noted for undo.
void JoinLinesMerge(TEntRec& a, TEntRec& b, const TEntRec& j);

// ---- Trimming to a boundary line ----------------------------------------------------
// One planned change of one entity: the first end point or start angle
// (firstEnd) or the second end point or end angle moves to point / angle.
struct TTrimCut {
  bool valid = false;
  bool firstEnd = true;
  TVec3 point{};
  float angle = 0;
};
// Slots 0 and 2 are used: two pieces of one entity, or both ends of it.
struct TTrimResult {
  TTrimCut slot[4];
  bool twoPieces = false;
};
// Cuts the entity's part on the side point S's side of the boundary's line,
// or lengthens it up to the line; Q is the selection's point (arcs picked
// with selection modes 0 and 1). The entity is noted as changed; a split
// piece is noted as added and joins sets 14 and 12.
void TrimEntityToLine(TEntRec& e, const TEntRec& boundary, const TVec3& Q, const TVec3& S, int16_t selMode);

