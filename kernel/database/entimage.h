#pragma once
// Storage images of entities: every chunk an entity owns (its own chain, its
// attribute list, vertex and profile lists, holes, inner polylines, wall
// parts and wall-dimension chains, each with what they own in turn), with
// the chunks' addresses and bytes. The undo journal saves such an image
// before an entity changes or goes, and puts it back at the same addresses,
// so a drawing undone is byte for byte the drawing it was.
//
// Image bytes (the payload that follows the entity reference in a journal
// note):
//   OFFSET SIZE CONTENT
//    0     4    the entity's own address
//    4     4    its layer (nil for a part of a wall)
//    8     2    chunks (n, at most kImageMaxChunks)
//   10     2    zero
//   12   36n    per chunk: its address (4) and its 32 bytes; the entity's
//               first chunk comes first

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"

constexpr int kImageMaxChunks = 20000;

struct TImageChunk {
  TLglAddr at;
  TChunk bytes;
};

struct TEntImage {
  TLglAddr own;
  TLglAddr layer;
  std::vector<TImageChunk> chunks;  // chunks[0] is the entity's first chunk
};

// The addresses of every chunk the entity at `own` owns, its first chunk
// first; false when its chain cannot be read. Chains that loop or reach
// chunks not in use end there.
bool EntStorageChunks(TPageFile* file, const TLglAddr& own, std::vector<TLglAddr>& out);
// Captures the image of the entity at `own`.
bool EntImageCapture(TPageFile* file, const TLglAddr& own, TEntImage& img);
// The same for a symbol definition at `own`: its record's chain, its
// attribute list and its body entities with all they own (layer nil).
bool SymImageCapture(TPageFile* file, const TLglAddr& own, TEntImage& img);
// The whole storage of an empty layer: its record and its attribute list
// (false for a layer that holds entities).
bool LyrImageCapture(TPageFile* file, const TLglAddr& own, TEntImage& img);

void EntImageEncode(const TEntImage& img, std::vector<uint8_t>& out);
bool EntImageDecode(const uint8_t* p, size_t n, TEntImage& img);

// Image results.
enum : int16_t {
  kImgOk = 0,
  kImgBadEntity = 1,   // nothing readable at the address
  kImgChunkInUse = 2,  // a chunk of the image is taken by another record
  kImgBadLinks = 3,    // the neighbours or the layer cannot be read or written
};

// Takes the entity at `own` out of its layer's list (or its wall's part
// chain) and frees every chunk it owns. Selection-set members are left to
// the caller.
int16_t EntImageRemove(TPageFile* file, const TLglAddr& own);
// Puts the image back: every chunk must be free; each is marked in use and
// gets its bytes; the entity is linked between the neighbours its first
// chunk names, and its layer's count rises (or its wall's part chain takes
// it when it has no layer). `ss` replaces the stored selection-set word.
int16_t EntImageRestore(TPageFile* file, const TEntImage& img, int16_t ss);
