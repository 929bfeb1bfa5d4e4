#pragma once
// The view record (ten chunks) and its layer-list blocks (one chunk each).
//
//   CHUNK OFFSET CONTENT
//   1      4 next view   8 previous view   12 kind   13 unused
//         14 clip-box flag (bit 0)   15 zoom level   16 name (8, blank-padded)
//         24 flag 1   25 unused   26 flag 2   27 flag 3   28 unused
//   2      4 pan x   8 pan y   12 stored zoom   16 viewing distance
//         20 first layer-list block   24 last block   28 current layer
//   3      pair chunk: clip box min, clip box max (flag bytes 0)
//   4      pair chunk: eye, then target
//   5-7    M1 with its fourth column (matrix chunks A, B, C)
//   8-10   M2 with its fourth column
// The stored zoom is what the drawing program keeps as zoom x K / 0.5, K
// being the station's screen scale correction (ViewZoomToStored); the codec
// moves the stored value as it is.
//
// Layer-list block: word 0 the next block (nil at the end; it is the chunk's
// link word), word 1 the previous block, words 2-7 six layer addresses,
// nil for a free place, filled from word 2 up.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/vec3.h"

constexpr int kViewChunks = 10;
constexpr int kViewLyrSlots = 6;

struct TViewData {
  TLglAddr own, next, prev;
  int16_t kind;
  uint8_t clipFlag;
  uint8_t zoomLevel;    // one byte on file
  unsigned char name[9];  // short string, 8; stored blank-padded, read with length 8
  uint8_t flag1, flag2, flag3;
  float panX, panY;
  float storedZoom;     // as on file
  float viewDist;
  TLglAddr lyrFirstBlock, lyrLastBlock;
  TLglAddr curLayer;
  TVec3 clipMin, clipMax;
  TVec3 eye, target;
  TMat4 M1, M2;
};

struct TViewLyrBlock {
  TLglAddr next, prev;
  TLglAddr lyr[kViewLyrSlots];
};

#pragma pack(push, 1)
struct TViewC1 {
  LeAddr link, next, prev;
  uint8_t kind, unused13, clipFlag, zoomLevel;
  char name[8];
  uint8_t flag1, unused25, flag2, flag3;
  uint8_t unused28[4];
};
struct TViewC2 {
  LeAddr link;
  LeF32 panX, panY, zoom, viewDist;
  LeAddr lyrFirstBlock, lyrLastBlock, curLayer;
};
struct TViewLyrChunk {
  LeAddr next;  // the link word
  LeAddr prev;
  LeAddr lyr[kViewLyrSlots];
};
#pragma pack(pop)
static_assert(sizeof(TViewC1) == kChunkSize && sizeof(TViewC2) == kChunkSize &&
              sizeof(TViewLyrChunk) == kChunkSize);
static_assert(offsetof(TViewC1, kind) == 12 && offsetof(TViewC1, clipFlag) == 14 &&
              offsetof(TViewC1, zoomLevel) == 15 && offsetof(TViewC1, name) == 16 &&
              offsetof(TViewC1, flag1) == 24 && offsetof(TViewC1, flag2) == 26 &&
              offsetof(TViewC1, flag3) == 27);
static_assert(offsetof(TViewC2, zoom) == 12 && offsetof(TViewC2, viewDist) == 16 &&
              offsetof(TViewC2, lyrFirstBlock) == 20 && offsetof(TViewC2, curLayer) == 28);
static_assert(offsetof(TViewLyrChunk, prev) == 4 && offsetof(TViewLyrChunk, lyr) == 8);

// Zeroes the ten chunks (links included) and fills them.
void ViewPack(const TViewData& v, TChunk* chunks);
// Reads the record from its ten chunks (zeroed first; own stays 0:0).
void ViewUnpack(const TChunk* chunks, TViewData& v);

// The layer-list block: pack writes all 32 bytes (the next block in the link word).
void ViewLyrBlockPack(const TViewLyrBlock& b, TChunk& c);
void ViewLyrBlockUnpack(const TChunk& c, TViewLyrBlock& b);

// Stored zoom from the zoom (screen pixels per drawing unit) and the scale
// correction K, and back; a stored 0.0 counts as 1.0. K must be positive.
inline float ViewZoomToStored(float zoom, float k) { return zoom * k / 0.5f; }
inline float ViewZoomFromStored(float stored, float k) {
  return (stored == 0.0f ? 1.0f : stored) * 0.5f / k;
}
