#pragma once
// The wall-dimension part record: five chunks, a chain of its own hanging
// from a wall dimension (its parts chain and its inner chain).
//
//   CHUNK WORD CONTENT
//   1     1 next part   2 previous part   3-6 EdgeFar, EdgeNear, Bottom, Top
//         7 PartKind (bytes 28-29), Shown (bytes 30-31), int16 each
//   2     1 CrossOffset   2-3 slot A offset x y   4 slot A angle
//         5 DepthShift    6-7 slot D offset x y
//   3     1 slot D angle  2-3 slot B offset x y   4 slot B angle
//         5-6 slot S offset x y   7 slot S angle
//   4     1-2 slot C offset x y   3 slot C angle
//         4-6 text flags A, D, B, S, C and RecessKind (two int16 a word)
//         7 PartDepth
//   5     1 PartCadid   2 StopCadid (int32)   3 FloorLevel   4-7 four more reals
// The slot offsets are plan vectors: their z is not stored and reads 0.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/vec3.h"

constexpr int kWallDimPartChunks = 5;

// Text slots in record order.
enum : int { kSlotA = 0, kSlotD = 1, kSlotB = 2, kSlotS = 3, kSlotC = 4, kSlotCount = 5 };

struct TWallDimPartData {
  TLglAddr link;  // the first chunk's link word as read
  TLglAddr own, next, prev;
  float EdgeFar, EdgeNear, Bottom, Top;
  int16_t PartKind, Shown;
  float CrossOffset;
  float DepthShift;
  TVec3 slotOfs[kSlotCount];
  float slotAng[kSlotCount];
  int16_t textFlags[kSlotCount];  // A, D, B, S, C
  int16_t RecessKind;
  float PartDepth;
  int32_t PartCadid, StopCadid;
  float FloorLevel;
  float extra[4];
};

#pragma pack(push, 1)
struct TWdpC1 {
  LeAddr link, next, prev;
  LeF32 EdgeFar, EdgeNear, Bottom, Top;
  LeI16 PartKind, Shown;
};
struct TWdpC2 {
  LeAddr link;
  LeF32 CrossOffset, ax, ay, aAng, DepthShift, dx, dy;
};
struct TWdpC3 {
  LeAddr link;
  LeF32 dAng, bx, by, bAng, sx, sy, sAng;
};
struct TWdpC4 {
  LeAddr link;
  LeF32 cx, cy, cAng;
  LeI16 flags[6];  // A, D, B, S, C, RecessKind
  LeF32 PartDepth;
};
struct TWdpC5 {
  LeAddr link;
  LeI32 PartCadid, StopCadid;
  LeF32 FloorLevel;
  LeF32 extra[4];
};
#pragma pack(pop)
static_assert(sizeof(TWdpC1) == kChunkSize && sizeof(TWdpC2) == kChunkSize &&
              sizeof(TWdpC3) == kChunkSize && sizeof(TWdpC4) == kChunkSize &&
              sizeof(TWdpC5) == kChunkSize);
static_assert(offsetof(TWdpC1, EdgeFar) == 12 && offsetof(TWdpC1, PartKind) == 28 &&
              offsetof(TWdpC1, Shown) == 30);
static_assert(offsetof(TWdpC2, DepthShift) == 20 && offsetof(TWdpC3, sAng) == 28);
static_assert(offsetof(TWdpC4, flags) == 16 && offsetof(TWdpC4, PartDepth) == 28);
static_assert(offsetof(TWdpC5, FloorLevel) == 12 && offsetof(TWdpC5, extra) == 16);

// Zeroes the five chunks and fills them; the first chunk's link word is nil.
void WallDimPartPack(const TWallDimPartData& p, TChunk* chunks);
// Reads the record (zeroed first; own stays 0:0).
void WallDimPartUnpack(const TChunk* chunks, TWallDimPartData& p);
