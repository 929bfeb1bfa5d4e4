#pragma once
// The layer record: in-memory form (TLyrData) and codec, five chunks.
//
//   CHUNK OFFSET CONTENT
//   1      4 next layer   8 previous layer   12 owns-attributes flag
//         13 a byte kept for the drawing-file library   14 num (int16)
//         16 cnt (int32)  20 Visible (int16)  22 color (int16)
//         24 first entity 28 last entity
//   2      4 name (8, blank-padded)  12 gridorg x  16 y  20 z  28 first attribute
//   3      4 showdivs x  8 y  12 shw1divs x  16 y  20 snapdivs x  24 y
//         28 last attribute
//   4      4 snapgrid  6 lyrFlagB  8 lyrFlagC  10 lyrCount (int16 each)
//         12 lyrReal  16 onoff  18 group (int16)  20 min x y z
//   5      4 max x  8 max y  12 refpnt x y z  24 max z  28 lastindex (int32)
// Reals are float32, 16-bit values signed. The divisions keep only x and y;
// their z, and lyrVec, are not stored (reading gives the z values 0).

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/vec3.h"

constexpr int kLyrChunks = 5;
constexpr int kLyrNameLen = 8;

struct TLyrData {
  TLglAddr own, next, prev;
  TLglAddr firstAtr, lastAtr;
  uint8_t owneratr;
  uint8_t lyrByte;
  int16_t num;
  int32_t cnt;
  int16_t Visible;
  int16_t color;
  char name[kLyrNameLen];  // blank-padded, no terminator
  TLglAddr firstEnt, lastEnt;
  TVec3 gridorg, lyrVec, showdivs, shw1divs, snapdivs;
  int16_t snapgrid, lyrFlagB, lyrFlagC, lyrCount;
  float lyrReal;
  int16_t onoff, group;
  TVec3 min, max, refpnt;
  int32_t lastindex;  // the last running index (CADID) given on the layer
};

#pragma pack(push, 1)
struct TLyrC1 {
  LeAddr link, next, prev;
  uint8_t owneratr, lyrByte;
  LeI16 num;
  LeI32 cnt;
  LeI16 Visible, color;
  LeAddr firstEnt, lastEnt;
};
struct TLyrC2 {
  LeAddr link;
  char name[8];
  LeVec3 gridorg;
  uint8_t zero[4];
  LeAddr firstAtr;
};
struct TLyrC3 {
  LeAddr link;
  LeF32 showx, showy, shw1x, shw1y, snapx, snapy;
  LeAddr lastAtr;
};
struct TLyrC4 {
  LeAddr link;
  LeI16 snapgrid, lyrFlagB, lyrFlagC, lyrCount;
  LeF32 lyrReal;
  LeI16 onoff, group;
  LeVec3 min;
};
struct TLyrC5 {
  LeAddr link;
  LeF32 maxx, maxy;
  LeVec3 refpnt;
  LeF32 maxz;
  LeI32 lastindex;
};
#pragma pack(pop)
static_assert(sizeof(TLyrC1) == kChunkSize && sizeof(TLyrC2) == kChunkSize &&
              sizeof(TLyrC3) == kChunkSize && sizeof(TLyrC4) == kChunkSize &&
              sizeof(TLyrC5) == kChunkSize);
static_assert(offsetof(TLyrC1, owneratr) == 12 && offsetof(TLyrC1, num) == 14 &&
              offsetof(TLyrC1, cnt) == 16 && offsetof(TLyrC1, Visible) == 20 &&
              offsetof(TLyrC1, color) == 22 && offsetof(TLyrC1, firstEnt) == 24 &&
              offsetof(TLyrC1, lastEnt) == 28);
static_assert(offsetof(TLyrC2, gridorg) == 12 && offsetof(TLyrC2, firstAtr) == 28);
static_assert(offsetof(TLyrC3, snapx) == 20 && offsetof(TLyrC3, lastAtr) == 28);
static_assert(offsetof(TLyrC4, lyrCount) == 10 && offsetof(TLyrC4, lyrReal) == 12 &&
              offsetof(TLyrC4, onoff) == 16 && offsetof(TLyrC4, group) == 18 &&
              offsetof(TLyrC4, min) == 20);
static_assert(offsetof(TLyrC5, refpnt) == 12 && offsetof(TLyrC5, maxz) == 24 &&
              offsetof(TLyrC5, lastindex) == 28);

// Zeroes the five chunks (links included) and fills them.
void LyrPack(const TLyrData& l, TChunk* chunks);
// Reads the record from its five chunks (zeroed first; own stays 0:0).
void LyrUnpack(const TChunk* chunks, TLyrData& l);
// The name alone (kLyrNameLen bytes, as LyrUnpack gives it) from the record's
// second chunk.
void LyrUnpackName(const TChunk& second, char* name);
// Sets the name: the first 8 characters of text, blank-padded.
void LyrSetName(TLyrData& l, const char* text, int len);
