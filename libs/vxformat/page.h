#pragma once
// Pages and chunks of the paged file format (drawing, symbol and layer files,
// and the program's other page files).
//
// A file is a run of whole pages of 4096 bytes; page p starts at file offset
// p * 4096. A file holds at most 4096 pages (16 MiB). Each page begins with a
// 32-byte header; the rest is 127 chunks of 32 bytes, chunk c at byte 32c.
//
// Page header (TPageHeader), all little-endian:
//   OFFSET SIZE  CONTENT                                   NEW PAGE
//    0     16    chunk-use bitmap, 8 x int16: bit k of     word 0 = 3
//                word w marks chunk 16w+k in use; bit 0     (header and
//                of word 0 is the header itself, always set  chunk 1)
//   16      4    int32, carried unchanged                  0
//   20      1    uint8, carried unchanged                  1
//   21      1    uint8, carried unchanged                  0
//   22      2    int16, the page's own number              n
//   24      2    int16, chunks in use, header included     2
//                (1..128; 128 = full)
//   26      4    TLglAddr, carried unchanged               nil
//   30      2    int16, carried unchanged                  0
//
// The new-page image (the header above, then 4064 zero bytes) is what an
// allocator appends when no page has a free chunk: chunk 1 is already marked,
// because the allocator hands it out at once.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/le.h"

constexpr int kPageSize = 4096;
constexpr int kChunkSize = 32;
constexpr int kChunksPerPage = kPageSize / kChunkSize;  // 128, the header's place included
constexpr int kMaxPages = 4096;                         // pages 0..4095
constexpr int kPageHeaderSize = 32;
constexpr int kPageDataSize = kPageSize - kPageHeaderSize;  // 4064
constexpr int kBitmapWords = 8;

#pragma pack(push, 1)
struct TPageHeader {
  LeU16 bitmap[kBitmapWords];  // chunk-use bitmap
  LeI32 carried16;             // carried unchanged
  uint8_t carried20;           // carried unchanged (1 on new pages)
  uint8_t carried21;           // carried unchanged
  LeI16 pageNo;                // the page's own number
  LeI16 inUse;                 // chunks in use, header included
  LeAddr carried26;            // carried unchanged (nil on new pages)
  LeI16 carried30;             // carried unchanged
};

// One 32-byte chunk: the link to the next chunk of the same record, then 28
// payload bytes, addressed as words 1..7 (word n = bytes 4n..4n+3).
struct TChunk {
  LeAddr link;
  uint8_t data[28];
};
#pragma pack(pop)

static_assert(sizeof(TPageHeader) == kPageHeaderSize);
static_assert(offsetof(TPageHeader, bitmap) == 0);
static_assert(offsetof(TPageHeader, carried16) == 16);
static_assert(offsetof(TPageHeader, carried20) == 20);
static_assert(offsetof(TPageHeader, carried21) == 21);
static_assert(offsetof(TPageHeader, pageNo) == 22);
static_assert(offsetof(TPageHeader, inUse) == 24);
static_assert(offsetof(TPageHeader, carried26) == 26);
static_assert(offsetof(TPageHeader, carried30) == 30);
static_assert(sizeof(TChunk) == kChunkSize);
static_assert(offsetof(TChunk, link) == 0);
static_assert(offsetof(TChunk, data) == 4);

// The header at the start of a page buffer.
inline TPageHeader* PageHeaderOf(uint8_t* page) { return reinterpret_cast<TPageHeader*>(page); }
inline const TPageHeader* PageHeaderOf(const uint8_t* page) {
  return reinterpret_cast<const TPageHeader*>(page);
}
// The chunk at a byte offset of a page buffer (a multiple of 32).
inline TChunk* ChunkAt(uint8_t* page, int offset) { return reinterpret_cast<TChunk*>(page + offset); }

// ---- Chunk-use bitmap -------------------------------------------------------

// True when chunk c (0..127) is marked in use.
inline bool PageChunkUsed(const TPageHeader& h, int c) {
  if (c < 0 || c >= kChunksPerPage) return false;
  return (h.bitmap[c >> 4].get() >> (c & 15)) & 1;
}
// Marks chunk c in use or free and keeps the count in step with the bitmap.
// Chunk 0 (the header) stays marked. Gives false when the bit already had
// the asked state (nothing changes then).
bool PageMarkChunk(TPageHeader& h, int c, bool used);
// The first free chunk, scanning words 0..7 and each word from its lowest
// bit; -1 when the page is full.
int PageFirstFreeChunk(const TPageHeader& h);
// Number of set bits in the bitmap (bit 0 of word 0 always counted).
int PageBitmapCount(const TPageHeader& h);

// ---- New pages ----------------------------------------------------------------

// The header of a page appended for allocation: chunks 0 and 1 in use.
void PageHeaderInitNew(TPageHeader& h, int pageNo);
// The header of a blank page: only the header's own place in use.
void PageHeaderInitBlank(TPageHeader& h, int pageNo);
// A whole new page image of 4096 bytes: PageHeaderInitNew and zero data.
void PageImageNew(uint8_t* page, int pageNo);
