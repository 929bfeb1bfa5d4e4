#pragma once
// The symbol definition record: in-memory form (TSymData) and codec, six chunks.
//
//   CHUNK OFFSET CONTENT
//   1      4 next   8 previous   12 first entity   16 last entity
//         20 first attribute   24 last attribute
//         28 referenced flag (the library's "updated" flag)   30 refCount (int16)
//   2      4 entity count (int32)   8 serial, low byte
//   3      4 minimum x y z   16 maximum x y z (float32)
//   4-6    the name: length byte at chunk 4 byte 4, then up to 63 characters
//          (27 in chunk 4, 28 in chunk 5, 8 in chunk 6)

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/vec3.h"

constexpr int kSymChunks = 6;
constexpr int kSymNameLen = 63;

struct TSymData {
  unsigned char name[64];  // short string, 63
  TLglAddr own, next, prev;
  TLglAddr firstEnt, lastEnt;
  TLglAddr firstAtr, lastAtr;
  TVec3 min, max;
  int16_t refCount;
  uint8_t refFlag;
  int32_t entCount;
  int16_t serial;  // low byte stored
};

#pragma pack(push, 1)
struct TSymC1 {
  LeAddr link, next, prev, firstEnt, lastEnt, firstAtr, lastAtr;
  uint8_t refFlag, unused29;
  LeI16 refCount;
};
struct TSymC2 {
  LeAddr link;
  LeI32 entCount;
  uint8_t serial;
  uint8_t zero[23];
};
struct TSymC3 {
  LeAddr link;
  LeVec3 min, max;
  uint8_t zero[4];
};
#pragma pack(pop)
static_assert(sizeof(TSymC1) == kChunkSize && sizeof(TSymC2) == kChunkSize &&
              sizeof(TSymC3) == kChunkSize);
static_assert(offsetof(TSymC1, firstEnt) == 12 && offsetof(TSymC1, lastAtr) == 24 &&
              offsetof(TSymC1, refFlag) == 28 && offsetof(TSymC1, refCount) == 30);
static_assert(offsetof(TSymC2, serial) == 8 && offsetof(TSymC3, max) == 16);

// Zeroes the six chunks (links included) and fills them; a name longer than
// 63 characters keeps its first 63.
void SymPack(const TSymData& s, TChunk* chunks);
// Reads the record from its six chunks (zeroed first; own stays 0:0).
void SymUnpack(const TChunk* chunks, TSymData& s);
