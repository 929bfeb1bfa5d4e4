// The chunk codec.
#include "libs/vxformat/chunk.h"

#include <cstring>

// Moves vectors, matrices and byte runs between memory and chunks, each Put having a Get that
// reads the same places. The run functions cut data into pieces of kChunkPayload bytes over
// consecutive chunks, and the string functions are runs whose size comes from the leading length
// byte.
void ChunkClearPayload(TChunk& c) { std::memset(c.data, 0, sizeof c.data); }

namespace {

void PutVec(LeVec3& v, const float p[3]) {
  v.x.set(p[0]);
  v.y.set(p[1]);
  v.z.set(p[2]);
}
void GetVec(const LeVec3& v, float p[3]) {
  p[0] = v.x.get();
  p[1] = v.y.get();
  p[2] = v.z.get();
}

}  // namespace

void ChunkPutPointPair(TChunk& c, const float a[3], const float b[3], bool flagA, bool flagB) {
  auto& p = reinterpret_cast<TChunkPair&>(c);
  PutVec(p.a, a);
  PutVec(p.b, b);
  p.flagA = flagA ? 1 : 0;
  p.flagB = flagB ? 1 : 0;
}

void ChunkGetPointPair(const TChunk& c, float a[3], float b[3], bool& flagA, bool& flagB) {
  const auto& p = reinterpret_cast<const TChunkPair&>(c);
  GetVec(p.a, a);
  GetVec(p.b, b);
  flagA = p.flagA != 0;
  flagB = p.flagB != 0;
}

// Without c the elements 3, 7, 11 and 15 are dropped, and ChunkGetMatrix then fills in 0, 0, 0 and
// 1; a matrix with other values there needs the third chunk to survive.
void ChunkPutMatrix(const float m[16], TChunk& a, TChunk& b, TChunk* c) {
  auto& A = reinterpret_cast<TChunkMatA&>(a);
  A.m12.set(m[12]);
  A.m13.set(m[13]);
  A.m14.set(m[14]);
  A.m0.set(m[0]);
  A.m1.set(m[1]);
  A.m2.set(m[2]);
  auto& B = reinterpret_cast<TChunkMatB&>(b);
  B.m4.set(m[4]);
  B.m5.set(m[5]);
  B.m6.set(m[6]);
  B.m8.set(m[8]);
  B.m9.set(m[9]);
  B.m10.set(m[10]);
  if (c) {
    auto& C = reinterpret_cast<TChunkMatC&>(*c);
    C.m3.set(m[3]);
    C.m7.set(m[7]);
    C.m11.set(m[11]);
    C.m15.set(m[15]);
  }
}

void ChunkGetMatrix(const TChunk& a, const TChunk& b, const TChunk* c, float m[16]) {
  const auto& A = reinterpret_cast<const TChunkMatA&>(a);
  m[12] = A.m12.get();
  m[13] = A.m13.get();
  m[14] = A.m14.get();
  m[0] = A.m0.get();
  m[1] = A.m1.get();
  m[2] = A.m2.get();
  const auto& B = reinterpret_cast<const TChunkMatB&>(b);
  m[4] = B.m4.get();
  m[5] = B.m5.get();
  m[6] = B.m6.get();
  m[8] = B.m8.get();
  m[9] = B.m9.get();
  m[10] = B.m10.get();
  if (c) {
    const auto& C = reinterpret_cast<const TChunkMatC&>(*c);
    m[3] = C.m3.get();
    m[7] = C.m7.get();
    m[11] = C.m11.get();
    m[15] = C.m15.get();
  } else {
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
  }
}

// The index is a position in buf; the chunk is filled from its start, and payload bytes beyond
// count keep their old contents.
void ChunkPutBytes(TChunk& c, const uint8_t* buf, int count, int index) {
  if (count > kChunkPayload) count = kChunkPayload;
  if (count > 0) std::memcpy(c.data, buf + index, size_t(count));
}

void ChunkGetBytes(const TChunk& c, uint8_t* buf, int count, int index) {
  if (count > kChunkPayload) count = kChunkPayload;
  if (count > 0) std::memcpy(buf + index, c.data, size_t(count));
}

// For 81 bytes the steps start at 0, 28 and 56 and copy 28, 28 and 25, since the byte functions
// cut the remaining count to one payload. The caller provides enough chunks; n of 0 or less copies
// nothing.
void ChunksPutRun(TChunk* chunks, const uint8_t* data, int n) {
  for (int done = 0, k = 0; done < n; done += kChunkPayload, ++k)
    ChunkPutBytes(chunks[k], data, n - done, done);
}

void ChunksGetRun(const TChunk* chunks, uint8_t* data, int n) {
  for (int done = 0, k = 0; done < n; done += kChunkPayload, ++k)
    ChunkGetBytes(chunks[k], data, n - done, done);
}

void ChunksPutStr(TChunk* chunks, const uint8_t* s) { ChunksPutRun(chunks, s, s[0] + 1); }

// The size comes from the stored length byte, so s needs room for up to 256 bytes and the chain up
// to 10 chunks.
void ChunksGetStr(const TChunk* chunks, uint8_t* s) { ChunksGetRun(chunks, s, chunks[0].data[0] + 1); }
