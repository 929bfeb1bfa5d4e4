#pragma once
// Solids held as face sets (the polygons and slabs of a selection set):
// their sections by a plane as closed loops, and the booleans of two of them
// (difference, intersection, union) whose faces go onto a target layer.
// Headless. Work arrays are bounded: past a bound an operation answers "no
// work storage" (3) and writes nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/database/records.h"

constexpr int kSectionMaxSegments = 400;
constexpr int kSectionMaxPoints = 400;

struct TSectionSegment {
  TVec3 a, b;
  uint8_t used;
};
// The segments of one section; count goes on past the bound (then the
// section is refused), only the first 400 are kept.
struct TSectionList {
  TSectionSegment seg[kSectionMaxSegments];
  int32_t count = 0;
};

// All section segments of the set's faces in the plane.
void FaceSetSectionSegments(const float plane[4], int16_t set, TSectionList& list);
// The loop chained from the first segment into points (400): its point
// count, or 0 for fewer than 3 or more than 400 segments or no closing.
int FaceSetSection(const float plane[4], int16_t set, TVec3* points);

// Iterator over the loops of a section: state 0 before the first call.
struct TSectionLoops {
  int16_t state = 0;
  std::unique_ptr<TSectionList> list;
};
// The next loop into points (400) and its size into pointCount; false (and
// the list freed) when no further loop can be made.
bool FaceSetSectionLoops(const float plane[4], int16_t set, TVec3* points, TSectionLoops& it, int& pointCount);

// Results of the booleans.
enum : int16_t { kBoolDone = 0, kBoolSetARefused = 1, kBoolSetBRefused = 2, kBoolNoStorage = 3, kBoolBroken = 4 };
constexpr int kBoolMaxSignatures = 1000;
constexpr int kBoolMaxPlanes = 4000;
constexpr int kBoolBufferPoints = 1000;

// More than two members, each a polygon without holes or a slab whose top
// point is not at the origin; adds the member count to total.
bool FaceSetCheck(int16_t set, int32_t& total);
// Operation 1 difference, 2 intersection, 3 union, else -1; the layer's
// last group is ended before and after.
int16_t FaceSetBoolean(int16_t setA, int16_t setB, const TLglAddr& layer, int16_t operation);
int16_t FaceSetDifference(int16_t setA, int16_t setB, const TLglAddr& layer, bool progress);
int16_t FaceSetIntersect(int16_t setA, int16_t setB, const TLglAddr& layer, bool progress);
int16_t FaceSetUnion(int16_t setA, int16_t setB, const TLglAddr& layer, bool progress);

// The loop itself when it has at most 36 corners, else the polygon kernel's
// pieces of at most 36 corners that cover it; false when the kernel fails.
bool FaceLoopPieces(const std::vector<TVec3>& pts, std::vector<std::vector<TVec3>>& pieces);
