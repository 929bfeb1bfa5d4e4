#pragma once
// Points, vectors and matrices as the drawing kernel stores them.
//
// TVec3: x, y, z as 4-byte reals. TMat4: sixteen 4-byte reals row by row;
// points are row vectors, so the translation sits in elements 12 to 14.

#include <cstdint>

#pragma pack(push, 1)
struct TVec3 {
  float x, y, z;
};
struct TMat4 {
  float m[16];
};
#pragma pack(pop)
static_assert(sizeof(TVec3) == 12, "TVec3 is 12 bytes");
static_assert(sizeof(TMat4) == 64, "TMat4 is 64 bytes");
