#pragma once
// Joins of walls and the repair of their junctions.
//
// Two joined walls each carry a junction (kind 34) among their parts. The
// junction's Bound is a copy of its wall's system whose Back..Front is the
// along-range that the cut at the join covers; its Hinge bit 1 is set at
// the front end; bit 0 tells which side takes Back (corner and end kinds 1
// to 3: clear when the left side's cut lies at Back at the front end, at
// Front at the back end) or, for kind 4, the side that the other wall meets
// (set: right). Surf is the cut line as a straight system; Base..Hite of both
// is the height range that the two walls share. Kinds:
//   1 corner (mitred) joint     2 straight continuation (axes in line)
//   3 end of a wall meeting the side of another   4 that side
// Kinds 5 and 6 (cross joints) are kept as they are.
//
// The joins change the wall records in memory (ends and part lists) and
// store the junctions; the caller writes the two walls back. Walls other
// than the two given, whose old junctions a join replaces, are written here.
// Messages go to the info line of the user-interface port when reporting
// is asked.

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"

// Ends of a wall.
constexpr int16_t kWallEndBack = -1;
constexpr int16_t kWallEndFront = 1;

// Messages of the joins.
enum : int16_t {
  kMsgWallJoinedStraight = 2762,  // a straight continuation was stored
  kMsgWallJoinedCorner = 2763,    // a corner joint was stored
  kMsgWallJoinFailed = 2764,      // parallel walls, no meeting point, no shared height
  kMsgWallJoinAtOpening = 2765,   // a tee would meet a wall opening
  kMsgWallJuncReplaced = 2766,    // the end's old junction was replaced
  kMsgWallJuncExists = 2767,      // the end has a junction and replacing was not allowed
  kMsgWallJoinAskMarked = 6638,   // question: join the walls of the marked layers?
  kMsgWallJoinAskDetail = 6639,
  kMsgLayerJoinMarker = 6633,     // name of the layer attribute that marks layers to join
};

// Joins w1 and w2 at the corner nearest the point: the ends of both walls
// nearest it are carried to the meeting points of their outlines, and both
// get a junction of kind 1, or of kind 2 when their axes lie in one line.
// False for parallel walls out of line, walls without a shared height, or
// when the junctions cannot be stored (message 2764 when reporting).
bool WallJoinCorner(TEntRec& w1, TEntRec& w2, const TVec3& at, bool report);

// Joins the end of w1 nearest the point to the side of w2 that faces w1:
// w1's end is carried to w2's face (kind 3 on w1, kind 4 on w2). Refused
// where the meeting range covers an opening of w2 (2765), for parallel walls
// or a range beyond w2's ends (2764), and when w1's end has a junction and
// replace is off (2767); a replaced junction is reported with 2766.
bool WallJoinTee(TEntRec& w1, TEntRec& w2, const TVec3& at, bool report, bool replace);

// Joins one end of the wall (kWallEndBack, kWallEndFront) with a wall of
// its layer found at that end's axis point: a tee join when the point meets
// the other wall's side, else (or when the tee is refused) a corner join.
// The partner is written back; the caller writes the wall. Without a
// partner the end is left free: its junctions (and their partners' halves)
// are removed. True when joined.
bool WallJoinAtEndQuick(TEntRec& wall, int16_t end, bool report);
// True when WallJoinAtEndQuick finds a wall of the wall's layer at that end.
bool WallFoundAtEnd(const TEntRec& wall, int16_t end);
// The same, giving the wall found (as the join would pick it).
bool WallFoundAtEnd(const TEntRec& wall, int16_t end, TEntRec& other);
// The same with the end chosen by the sign of d (below 0 the back end) and
// the replacement of an existing tee junction left to replace.
bool WallJoinAtEndDirect(TEntRec& wall, float d, bool report, bool replace);
// WallJoinAtEndQuick restricted to partner walls that carry the point
// attribute named by message msg with the same first value as the wall's;
// false when the wall has no such attribute.
bool WallJoinAtEndSameAtr(TEntRec& wall, int16_t end, int16_t msg, bool report);

// For every layer that carries the text attribute named by message layerMsg
// joins both ends of each of its walls (WallJoinAtEndSameAtr with atrMsg,
// or WallJoinAtEndQuick when atrMsg is 0) and writes the walls back. Gives
// the number of ends joined.
int WallJoinMarkedLayers(int16_t layerMsg, int16_t atrMsg);
// The addresses of the walls of a layer, in layer order (read before a walk
// that rewrites them).
std::vector<TLglAddr> LayerWalls(TPageFile* file, const TLglAddr& layer);
// When a layer carries the marker attribute of message 6633, asks (6638,
// 6639) and joins the walls of the marked layers. Gives the ends joined.
int WallJoinMarkedAsk();

// Re-evaluates the wall's junctions with their partner walls and writes back
// what changes (noted for undo when noteUndo). Level 0: junctions whose
// height range no longer matches the walls are joined again by their kind;
// junctions without a partner are removed. Levels 1 to 3: every junction
// with a partner is joined again. Level 4: as 1, and an end that lost its
// partner is joined again with a wall found there.
void WallFixJunctions(TEntRec& wall, int16_t level, bool noteUndo, bool report);
// WallFixJunctions at level 4 for every wall in a selection set.
void WallsFixJunctionsInSet(int16_t set);
// Joins the wall again with the partner at each of its junctions, writing
// back the partners and then the wall.
void WallUpdatePartners(TEntRec& wall);

// Stores a dimension link (kind 37) that refers to ent by its layer and
// CADID (given one first when it has none) as a part of the wall, and writes
// the wall back. False when storing fails.
bool DimLinkAdd(TEntRec& ent, TEntRec& wall);
