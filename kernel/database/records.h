#pragma once
// The drawing program's in-memory records of entities, attributes, layers,
// symbol definitions and views.
//
// Each is the neutral record of the drawing format (libs/vxformat) with the
// open drawing file it was read from or goes to; the chunk layouts, and so
// the bytes on file, are those of the format's codecs. Texts are short
// strings (length byte first) that kernel procedures take as PStr. Records
// hold the file as a pointer: they live in memory only and are never stored
// whole.
//
// The view record adds what the program keeps of a view beyond the file:
// the zoom as the screen scale (the file holds zoom x K / 0.5, K being the
// station's scale correction), the active matrix and its inverse, and the
// perspective flag.

#include <cstdint>

#include "kernel/database/pagestore.h"
#include "libs/vxformat/attribute.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/layer.h"
#include "libs/vxformat/symbol.h"
#include "libs/vxformat/view.h"

struct TEntRec : TEntData {
  TPageFile* file;
};
struct TAtrRec : TAtrData {
  TPageFile* file;
};
struct TLyrRec : TLyrData {
  TPageFile* file;
};
struct TSymRec : TSymData {
  TPageFile* file;
};
struct TViewRec : TViewData {
  TPageFile* file;
  float zoom;        // screen scale, pixels per drawing unit
  TMat4 M3, M4;      // the active transformation and its inverse (not stored)
  uint8_t perspFlag; // set by the perspective builders (not stored)
};

// Chunks (32-byte blocks) the entity takes on file.
inline int16_t EntBlockCount(const TEntRec& e) { return int16_t(EntChunkCount(e)); }

// Chunk images of the records: pack fills the chunks (links zero, for the
// store to chain), unpack reads them and sets own and file. Unpack results
// are those of the format's codecs (kEntOk, or the reason a stored entity
// cannot be taken); the attribute reader gives false for a kind outside 0..8
// or a short chain.
TEntCodecResult EntRecPack(const TEntRec& e, TChunk* chunks, int capacity);
TEntCodecResult EntRecUnpack(const TChunk* chunks, int count, const TLglAddr& own, TPageFile* file,
                             TEntRec& e);
bool AtrRecPack(const TAtrRec& a, TChunk* chunks, int capacity);
bool AtrRecUnpack(const TChunk* chunks, int count, const TLglAddr& own, TPageFile* file, TAtrRec& a);
void LyrRecPack(const TLyrRec& l, TChunk* chunks);
void LyrRecUnpack(const TChunk* chunks, const TLglAddr& own, TPageFile* file, TLyrRec& l);
void SymRecPack(const TSymRec& s, TChunk* chunks);
void SymRecUnpack(const TChunk* chunks, const TLglAddr& own, TPageFile* file, TSymRec& s);

// The view with its zoom stored as zoom x k / 0.5 (k > 0; the kernel's
// SCALE_CORRECT x 0.4725). Reading turns a stored 0.0 into 1.0 before it
// divides, takes the clip-box flag and flags 1 to 3 as bit 0 of their
// bytes, gives the name its 8 stored characters, and sets M3 and M4 to the
// unit matrix and the perspective flag to 0.
void ViewRecPack(const TViewRec& v, float k, TChunk* chunks);
void ViewRecUnpack(const TChunk* chunks, float k, const TLglAddr& own, TPageFile* file, TViewRec& v);
