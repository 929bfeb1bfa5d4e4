#pragma once
// The polyline vertex: one chunk per vertex, a chain of its own hanging from
// a polyline's (or surface of revolution's) first and last vertex.
//
//   OFFSET SIZE CONTENT
//    0     4    link: nil written (a vertex is a one-chunk record)
//    4     4    next vertex          8  4  previous vertex
//   12     2    segment kind: 0 straight, 1 arc by the bulge (int16; the
//               drawing program writes the low byte and a zero)
//   14     2    tag: the drawing program's free word; the drawing-file
//               library writes its last flag here and never reads it
//   16     4    bulge: tan(sweep / 4), positive counter-clockwise
//   20    12    point x, y, z

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/vec3.h"

struct TVertexData {
  TLglAddr own, next, prev;
  int16_t kind;
  int16_t tag;
  float bulge;
  TVec3 point;
};

#pragma pack(push, 1)
struct TVertexChunk {
  LeAddr link, next, prev;
  LeI16 kind, tag;
  LeF32 bulge;
  LeVec3 point;
};
#pragma pack(pop)
static_assert(sizeof(TVertexChunk) == kChunkSize);
static_assert(offsetof(TVertexChunk, kind) == 12 && offsetof(TVertexChunk, tag) == 14 &&
              offsetof(TVertexChunk, bulge) == 16 && offsetof(TVertexChunk, point) == 20);

// Writes all 32 bytes, the link nil.
void VertexPack(const TVertexData& v, TChunk& c);
// Reads the vertex (own stays 0:0).
void VertexUnpack(const TChunk& c, TVertexData& v);
