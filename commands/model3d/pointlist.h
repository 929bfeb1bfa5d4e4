#pragma once
// The point list (sub-command 1058) with which 3D commands and macros
// collect the corners of a polygon (record TPointListArgRec, libstubs.h).

#include <cstdint>

#include "kernel/database/records.h"

constexpr int kPointListMax = 36;

// The position (1-based) in message 5292 of the two-letter ordinal suffix
// of point n: 1 for 10..20, else 4, 7, 10 for a last digit 1, 2, 3, and 1.
int PointListOrdinalAt(int n);

// What adding a point did.
enum TPointListAdd : uint8_t {
  kPointAdded,       // taken
  kPointRepeated,    // refused: equal to an earlier point (in plan)
  kPointCrossing,    // refused: the new segment crosses an earlier one
  kPointClosedTwo,   // the third point repeats the first: a closed list of two
  kPointClosedFull,  // the 36th point, the closing segment free: closed
};
// Adds q to the list p[0..count-1] (count is raised only when it is taken).
TPointListAdd PointListAdd(TVec3* p, int16_t& count, const TVec3& q);
// The closing segment (count, 1) crosses none of (2,3) .. (count-2, count-1).
bool PointListClosable(const TVec3* p, int16_t count);

void RegisterPointListCommand();
