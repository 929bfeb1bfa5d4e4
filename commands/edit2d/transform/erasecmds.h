#pragma once
// Erase (566): selections deleted, one undo step each; partial erase (581):
// the piece of a line, 3D line, circle, arc or ellipse between two cut
// points is removed, shortening, splitting or opening the entity.

#include <cstdint>

#include "kernel/database/records.h"

int16_t CmdErase(uint8_t mode, void* state, void* arg);         // 566
int16_t CmdPartialErase(uint8_t mode, void* state, void* arg);  // 581

// The partial erase of one entity read from the drawing (second cut point,
// first cut point, third point as the command passes them). A split makes
// its second piece first: when that fails nothing changes, message 5041 is
// shown and false comes back.
bool PartialEraseEntity(TEntRec& e, const TVec3& p2, const TVec3& p1, const TVec3& p3);

// (AngleNormalize, an angle into [0, 2 pi), is the hatching's: kernel/expansion/hatching.h.)
void AngleRaiseTo(float& a, float value, float floor);
void ArcAnglesNormalize(float& start, float& end);
// The z of the segment a-b at the plan point p.
void LineInterpolateZ(const TVec3& a, const TVec3& b, TVec3& p);
