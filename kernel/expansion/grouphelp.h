#pragma once
// Helpers of the editing commands that cut or join circles and arcs with
// lines, and of the area and volume command: the crossing of a circle with a
// line, the nearest of four candidate points, an angle wrapped into a turn,
// and the group and selection-set routines (highlight a group, copy a group
// onto the working layer, erase and delete a whole set).
//
// A group is walked from its first entity along the next links until the
// entity that ends it, a nil link or a read that fails.

#include <cstdint>

#include "kernel/database/records.h"

// 1 with the two crossings X1, X2 sorted by their angles A1 <= A2 around the
// centre (each in [0, 2 pi)); 0 for a line of no length, a radius of 0.001
// or less, a miss or a tangent.
int16_t CircleLineIntersect(const TEntRec& C, const TEntRec& L, TVec3& X1, float& A1, float& A2, TVec3& X2);
// Index 1..4 of the candidate nearest to P in plan: the arc's start point,
// its end point, Q3, Q4; the earlier candidate wins on equal distances.
void NearestOfFour(const TEntRec& arc, const TVec3& Q3, const TVec3& Q4, int16_t& index, const TVec3& P);
// When B < A: the angle brought into [B, B + 2 pi) by whole turns, true;
// otherwise unchanged, false.
bool AngleWrapFrom(float& angle, float A, float B);

// Highlight of every entity of the entity's group (EntHighlight).
void GroupHighlight(bool on, TEntRec& ent, bool updateSet, bool redrawNormal);
// Copies the members of the entity's group that newly join set N onto the
// working layer; the copy of a member that does not lie on the current
// layer carries that member's layer address in an attribute named by
// message 166. The working layer's
// last entity then ends its group. Gives the result of the last copy.
bool GroupCopyToLayer(int16_t N, const TEntRec& ent);
// Erases from the screen and deletes every entity of set N; the set is then
// empty.
void SetEraseAll(int16_t N);

// The working layer of the area and volume command's copies.
void SetWorkLayer(const TLglAddr& layer);
TLglAddr WorkLayer();
