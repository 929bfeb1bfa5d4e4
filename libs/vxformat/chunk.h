#pragma once
// The chunk codec: how values sit in the 32-byte chunks of a record.
//
// Every chunk starts with the link to the next chunk of its record (bytes
// 0-3); bytes 4-31 are the payload, seen as words 1..7 (word n = bytes
// 4n..4n+3). Layouts used by many records:
//
// Point-pair chunk (TChunkPair):
//   OFFSET SIZE CONTENT
//    4     12   first point (3 x float32)
//   16     12   second point (3 x float32)
//   28      1   first flag (0 or 1)
//   29      1   second flag (0 or 1)
//   30      2   not written
//
// Matrix (m0..m15, row by row) in two chunks, or three with its fourth column:
//   CHUNK  4    8    12   16   20   24
//   A      m12  m13  m14  m0   m1   m2
//   B      m4   m5   m6   m8   m9   m10
//   C      m3   m7   m11  m15            (only when the fourth column is written)
//   Bytes 28-31 of A and B and 20-31 of C are not written. Without C the
//   fourth column reads back as 0, 0, 0, 1.
//
// Byte runs and strings spread over consecutive chunks, 28 bytes each. A
// short string goes with its length byte first (length + 1 bytes). A record
// of N payload bytes takes BlocksForBytes(N) = N div 28 + 1 chunks (one more
// than needed when N is a multiple of 28; record sizes on file rely on it).
//
// The codec only moves bytes; it does not clean values (the kernel scrubs
// matrix elements itself before storing them).

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/page.h"

constexpr int kChunkPayload = 28;
constexpr int kMaxRecordChunks = 32;  // a record takes at most 32 chunks

#pragma pack(push, 1)
struct TChunkPair {
  LeAddr link;
  LeVec3 a;
  LeVec3 b;
  uint8_t flagA;
  uint8_t flagB;
  uint8_t notWritten[2];
};
struct TChunkMatA {
  LeAddr link;
  LeF32 m12, m13, m14, m0, m1, m2;
  uint8_t notWritten[4];
};
struct TChunkMatB {
  LeAddr link;
  LeF32 m4, m5, m6, m8, m9, m10;
  uint8_t notWritten[4];
};
struct TChunkMatC {
  LeAddr link;
  LeF32 m3, m7, m11, m15;
  uint8_t notWritten[12];
};
#pragma pack(pop)

static_assert(sizeof(TChunkPair) == kChunkSize);
static_assert(offsetof(TChunkPair, a) == 4);
static_assert(offsetof(TChunkPair, b) == 16);
static_assert(offsetof(TChunkPair, flagA) == 28);
static_assert(offsetof(TChunkPair, flagB) == 29);
static_assert(sizeof(TChunkMatA) == kChunkSize && sizeof(TChunkMatB) == kChunkSize &&
              sizeof(TChunkMatC) == kChunkSize);
static_assert(offsetof(TChunkMatA, m12) == 4 && offsetof(TChunkMatA, m0) == 16 &&
              offsetof(TChunkMatA, m2) == 24);
static_assert(offsetof(TChunkMatB, m4) == 4 && offsetof(TChunkMatB, m8) == 16 &&
              offsetof(TChunkMatB, m10) == 24);
static_assert(offsetof(TChunkMatC, m3) == 4 && offsetof(TChunkMatC, m15) == 16);

// N div 28 + 1.
constexpr int16_t BlocksForBytes(int16_t n) { return int16_t(n / kChunkPayload + 1); }
static_assert(BlocksForBytes(0) == 1 && BlocksForBytes(27) == 1 && BlocksForBytes(28) == 2);

// ---- Link and words -------------------------------------------------------------

inline TLglAddr ChunkLink(const TChunk& c) { return c.link.get(); }
inline void ChunkSetLink(TChunk& c, const TLglAddr& a) { c.link.set(a); }

// Word n (1..7) of a chunk: bytes 4n..4n+3.
inline const uint8_t* ChunkWordPtr(const TChunk& c, int n) {
  return reinterpret_cast<const uint8_t*>(&c) + 4 * n;
}
inline uint8_t* ChunkWordPtr(TChunk& c, int n) { return reinterpret_cast<uint8_t*>(&c) + 4 * n; }
inline int32_t ChunkGetI32(const TChunk& c, int n) { return GetLeI32(ChunkWordPtr(c, n)); }
inline float ChunkGetF32(const TChunk& c, int n) { return GetLeF32(ChunkWordPtr(c, n)); }
inline TLglAddr ChunkGetAddr(const TChunk& c, int n) { return GetLeAddr(ChunkWordPtr(c, n)); }
inline void ChunkPutI32(TChunk& c, int n, int32_t v) { PutLeI32(ChunkWordPtr(c, n), v); }
inline void ChunkPutF32(TChunk& c, int n, float v) { PutLeF32(ChunkWordPtr(c, n), v); }
inline void ChunkPutAddr(TChunk& c, int n, const TLglAddr& a) { PutLeAddr(ChunkWordPtr(c, n), a); }

// Zeroes the 28 payload bytes, leaving the link.
void ChunkClearPayload(TChunk& c);

// ---- Point pairs ------------------------------------------------------------------

void ChunkPutPointPair(TChunk& c, const float a[3], const float b[3], bool flagA, bool flagB);
void ChunkGetPointPair(const TChunk& c, float a[3], float b[3], bool& flagA, bool& flagB);

// ---- Matrices -----------------------------------------------------------------------

// Writes m (16 floats, row by row) into A and B, and into C when it is given.
void ChunkPutMatrix(const float m[16], TChunk& a, TChunk& b, TChunk* c);
// Reads m back; without C the fourth column is 0, 0, 0, 1.
void ChunkGetMatrix(const TChunk& a, const TChunk& b, const TChunk* c, float m[16]);

// ---- Byte runs and strings --------------------------------------------------------------

// One chunk's payload: count bytes (0..28) from buf + index into bytes 4.. of
// the chunk, or back. A count above 28 is cut to 28.
void ChunkPutBytes(TChunk& c, const uint8_t* buf, int count, int index);
void ChunkGetBytes(const TChunk& c, uint8_t* buf, int count, int index);

// Byte runs over a record's chunks in a buffer (chunks[0], chunks[1], ...),
// 28 bytes each, in order. n may be 0 (nothing moves). The caller provides
// at least ChunksForRun(n) chunks.
constexpr int ChunksForRun(int n) { return (n + kChunkPayload - 1) / kChunkPayload; }
void ChunksPutRun(TChunk* chunks, const uint8_t* data, int n);
void ChunksGetRun(const TChunk* chunks, uint8_t* data, int n);

// A short string (length byte first) over consecutive chunks: length + 1
// bytes. ChunksGetStr reads the length from the first payload byte; dst
// takes up to 256 bytes.
void ChunksPutStr(TChunk* chunks, const uint8_t* s);
void ChunksGetStr(const TChunk* chunks, uint8_t* s);
