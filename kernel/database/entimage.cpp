// Storage images of entities (entimage.h).

#include "kernel/database/entimage.h"

#include <cstring>
#include <set>

#include "kernel/database/cadidindex.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entkinds.h"
#include "kernel/database/entscan.h"
#include "kernel/database/symbols.h"
#include "libs/vxformat/entlayout.h"

namespace {

// Gathers the chunks an entity, symbol or empty layer owns into an image, turns images into bytes
// and back, and takes entities out of a drawing or puts them back at their old addresses.
// TCollector finds the chunks by following record chains and owned lists, and the capture
// functions then copy their contents. EntImageRemove and EntImageRestore mirror each other: both
// repair the neighbours' links, the layer's ends and its count, then note the change to the
// drawing. An image must be captured before the removal, since removing frees the chunks.
constexpr int kListGuard = 100000;

struct TCollector {
  TPageFile* file;
  std::vector<TLglAddr>& out;
  // Shared by every list of one collection, so a chunk reached twice is taken once and a looping
  // chain ends.
  std::set<uint32_t> seen;

  // The range is tested before the in-use test, and a refused address ends the chain that led to
  // it. Chunks are stored in the order met, which puts the owner's first chunk at the front.
  bool Take(const TLglAddr& a) {
    if (IsNil(a) || !LglAddrInRange(a, file->pageCount) || !BlockInUse(file, a)) return false;
    if (!seen.insert(LglAddrToU32(a)).second) return false;
    out.push_back(a);
    return true;
  }
  // One record's chain of chunks; gives its first chunk's word 1 (the next
  // record of its list), nil when the record cannot be read.
  TLglAddr Record(const TLglAddr& first) {
    TLglAddr a = first, next = kNilAddr;
    for (int i = 0; i < kMaxRecordChunks && !LglAddrEndsChain(a); i++) {
      if (!Take(a)) break;
      TChunk* c = BlockPtr(file, a, false);
      if (!c) break;
      // Only the first chunk carries the list link, so it is kept even if the rest of the chain
      // breaks off.
      if (i == 0) next = ChunkGetAddr(*c, 1);
      a = ChunkLink(*c);
    }
    return next;
  }
  void PlainList(TLglAddr a) {
    for (int g = 0; !IsNil(a) && g < kListGuard && !seen.count(LglAddrToU32(a)); g++) a = Record(a);
  }
  void EntityList(TLglAddr a) {
    // Entity calls this again for lists inside lists; the shared set of seen addresses ends that
    // recursion even where a list leads back to an owner.
    for (int g = 0; !IsNil(a) && g < kListGuard && !seen.count(LglAddrToU32(a)); g++) {
      TEntRec e;
      if (!ScanReadEnt(file, a, e)) break;
      Entity(e);
      a = e.next;
    }
  }
  void Entity(const TEntRec& e) {
    // The next address Record returns is dropped on purpose: following it here would pull the
    // entity's neighbours in the layer into its image.
    Record(e.own);
    PlainList(e.firstAtr);
    int n;
    const TOwnedList* lists = EntOwnedLists(e.kind, n);
    for (int i = 0; i < n; ++i) {
      if (lists[i].records == TListRecords::Entities) EntityList(EntListFirst(e, lists[i]));
      else PlainList(EntListFirst(e, lists[i]));
    }
  }
};

void PutU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Entity chunk 1: next at 4, previous at 8. Layer chunk 1: count at 16,
// first entity at 24, last at 28.
bool SetEntLink(TPageFile* f, const TLglAddr& ent, int word, const TLglAddr& v) {
  TChunk* c = BlockPtr(f, ent, true);
  if (!c) return false;
  ChunkPutAddr(*c, word, v);
  return true;
}

// A null pointer leaves that end of the list as it is, while a pointer to a nil address writes
// nil, as when the layer's only entity goes.
bool LayerAdjust(TPageFile* f, const TLglAddr& layer, int32_t countDelta, const TLglAddr* first,
                 const TLglAddr* last) {
  if (IsNil(layer) || !LglAddrInRange(layer, f->pageCount) || !BlockInUse(f, layer)) return false;
  TChunk* c = BlockPtr(f, layer, true);
  if (!c) return false;
  ChunkPutI32(*c, 4, ChunkGetI32(*c, 4) + countDelta);
  if (first) ChunkPutAddr(*c, 6, *first);
  if (last) ChunkPutAddr(*c, 7, *last);
  return true;
}

}  // namespace

bool EntStorageChunks(TPageFile* file, const TLglAddr& own, std::vector<TLglAddr>& out) {
  out.clear();
  TEntRec e;
  if (!ScanReadEnt(file, own, e)) return false;
  TCollector c{file, out, {}};
  c.Entity(e);
  return !out.empty();
}

namespace {

bool CaptureChunks(TPageFile* file, const std::vector<TLglAddr>& addrs, TEntImage& img) {
  img.chunks.clear();
  img.chunks.reserve(addrs.size());
  for (const TLglAddr& a : addrs) {
    TChunk* c = BlockPtr(file, a, false);
    if (!c) return false;
    // The bytes are copied, so later changes to the drawing do not reach the image.
    img.chunks.push_back({a, *c});
  }
  return true;
}

}  // namespace

bool EntImageCapture(TPageFile* file, const TLglAddr& own, TEntImage& img) {
  std::vector<TLglAddr> addrs;
  TEntRec e;
  if (!ScanReadEnt(file, own, e) || !EntStorageChunks(file, own, addrs)) return false;
  img.own = own;
  img.layer = e.layer;
  return CaptureChunks(file, addrs, img);
}

bool SymImageCapture(TPageFile* file, const TLglAddr& own, TEntImage& img) {
  TSymRec s;
  if (!file || !SymGetFrom(file, s, own)) return false;
  std::vector<TLglAddr> addrs;
  TCollector c{file, addrs, {}};
  // The record's own chain must come first, because chunks[0] has to be the owner's first chunk.
  c.Record(own);
  c.PlainList(s.firstAtr);
  c.EntityList(s.firstEnt);
  if (addrs.size() > size_t(kImageMaxChunks)) return false;  // too large for one note
  img.own = own;
  img.layer = kNilAddr;
  return CaptureChunks(file, addrs, img);
}

bool LyrImageCapture(TPageFile* file, const TLglAddr& own, TEntImage& img) {
  TLyrRec l;
  // A layer that still has entities is refused, since only its record and attributes are collected
  // and the entities would be missing from the image.
  if (!file || !ScanReadLayer(file, own, l) || !IsNil(l.firstEnt)) return false;
  std::vector<TLglAddr> addrs;
  TCollector c{file, addrs, {}};
  c.Record(own);
  c.PlainList(l.firstAtr);
  if (addrs.empty() || addrs.size() > size_t(kImageMaxChunks)) return false;
  img.own = own;
  img.layer = kNilAddr;
  return CaptureChunks(file, addrs, img);
}

void EntImageEncode(const TEntImage& img, std::vector<uint8_t>& out) {
  size_t n = img.chunks.size();
  // Each chunk takes 36 bytes, 4 of address and 32 of content, after a 12-byte head. For 300
  // chunks that is 10812 bytes, with the count stored low byte first as 44, 1. Bytes 10 and 11
  // stay zero from the assign.
  out.assign(12 + 36 * n, 0);
  PutLeAddr(out.data(), img.own);
  PutLeAddr(out.data() + 4, img.layer);
  PutU16(out.data() + 8, uint16_t(n));
  for (size_t i = 0; i < n; i++) {
    PutLeAddr(out.data() + 12 + 36 * i, img.chunks[i].at);
    std::memcpy(out.data() + 16 + 36 * i, &img.chunks[i].bytes, 32);
  }
}

bool EntImageDecode(const uint8_t* p, size_t n, TEntImage& img) {
  if (n < 12) return false;
  size_t count = size_t(p[8]) | (size_t(p[9]) << 8);
  // The length must match the count exactly, so the loop below cannot read past the buffer; an
  // image without chunks is refused.
  if (count == 0 || n != 12 + 36 * count) return false;
  img.own = GetLeAddr(p);
  img.layer = GetLeAddr(p + 4);
  img.chunks.resize(count);
  for (size_t i = 0; i < count; i++) {
    img.chunks[i].at = GetLeAddr(p + 12 + 36 * i);
    std::memcpy(&img.chunks[i].bytes, p + 16 + 36 * i, 32);
  }
  // Restoring reads the entity's links from chunks[0], so that chunk must be the owner's. On false
  // here img has already been overwritten.
  return LglAddrEqual(img.chunks[0].at, img.own);
}

int16_t EntImageRemove(TPageFile* file, const TLglAddr& own) {
  TEntRec e;
  std::vector<TLglAddr> addrs;
  // The addresses are collected before anything is changed, because the links that lead to them
  // lie in the chunks about to be freed.
  if (!ScanReadEnt(file, own, e) || !EntStorageChunks(file, own, addrs)) return kImgBadEntity;
  if (IsNil(e.layer)) return kImgBadLinks;  // a wall's part goes with its wall
  TLyrRec l;
  if (!ScanReadLayer(file, e.layer, l)) return kImgBadLinks;
  // Unlink: previous -> next, next -> previous, or the layer's ends.
  bool ok = true;
  // Removing B from A, B, C sets A's next to C and C's previous to A. Where B has no neighbour on
  // one side, the layer's first or last entity takes the other link instead.
  if (IsNil(e.prev)) ok = ok && LayerAdjust(file, e.layer, 0, &e.next, nullptr);
  else ok = ok && SetEntLink(file, e.prev, 1, e.next);
  if (IsNil(e.next)) ok = ok && LayerAdjust(file, e.layer, 0, nullptr, &e.prev);
  else ok = ok && SetEntLink(file, e.next, 2, e.prev);
  ok = ok && LayerAdjust(file, e.layer, -1, nullptr, nullptr);
  // BlockFree stands before the && so that every chunk is freed even after an earlier step failed.
  for (const TLglAddr& a : addrs) ok = BlockFree(file, a) && ok;
  if (ok) DwgNoteEntWrite(file, TEntWrite::kRemoved, e);
  else DwgNoteChange(file);
  return ok ? kImgOk : kImgBadLinks;
}

int16_t EntImageRestore(TPageFile* file, const TEntImage& img, int16_t ss) {
  if (img.chunks.empty()) return kImgBadEntity;
  // All addresses are checked before the first is written, so a clash with another record leaves
  // the drawing untouched.
  for (const TImageChunk& c : img.chunks)
    if (!LglAddrInRange(c.at, file->pageCount) || BlockInUse(file, c.at)) return kImgChunkInUse;
  const TEntHdr1& h1 = reinterpret_cast<const TEntHdr1&>(img.chunks[0].bytes);
  TLglAddr prev = h1.prev.get(), next = h1.next.get();
  if (!IsNil(img.layer)) {
    TLyrRec l;
    if (!ScanReadLayer(file, img.layer, l)) return kImgBadLinks;
    // The neighbours need only be in use; their links are then overwritten without comparison. The
    // list must therefore be as it was when the entity left it, which means undoing changes in
    // reverse order.
    if (!IsNil(prev) && !BlockInUse(file, prev)) return kImgBadLinks;
    if (!IsNil(next) && !BlockInUse(file, next)) return kImgBadLinks;
  }
  for (const TImageChunk& c : img.chunks) {
    if (!BlockMarkUse(file, c.at, true)) return kImgBadLinks;
    TChunk* p = BlockPtr(file, c.at, true);
    if (!p) return kImgBadLinks;
    *p = c.bytes;
  }
  // The selection-set word: entity chunk 2, bytes 16-17.
  TChunk* c1 = BlockPtr(file, img.own, false);
  // The second chunk is found through the link just restored in the first; a record of a single
  // chunk has no such word and is skipped.
  if (c1 && !LglAddrEndsChain(ChunkLink(*c1))) {
    TChunk* c2 = BlockPtr(file, ChunkLink(*c1), true);
    if (c2) PutU16(reinterpret_cast<uint8_t*>(c2) + 16, uint16_t(ss));
  }
  TEntRec back;
  // Read back from the drawing so that the notes below carry what is now stored, including the new
  // selection-set word.
  const bool read = ScanReadEnt(file, img.own, back);
  if (IsNil(img.layer)) {
    // A wall's part: in no layer's list.
    if (read) DwgNoteEntWrite(file, TEntWrite::kPlaced, back);
    else DwgNoteChange(file);
    return kImgOk;
  }
  if (read) CadidIndexNoteWrite(file, img.layer, back.index, back.kind, img.own);
  bool ok = true;
  // The entity's own links came back with its bytes, so only the other side needs setting: the
  // neighbours, or the layer's ends where a link is nil. The count then rises by one, the reverse
  // of EntImageRemove.
  if (IsNil(prev)) ok = ok && LayerAdjust(file, img.layer, 0, &img.own, nullptr);
  else ok = ok && SetEntLink(file, prev, 1, img.own);
  if (IsNil(next)) ok = ok && LayerAdjust(file, img.layer, 0, nullptr, &img.own);
  else ok = ok && SetEntLink(file, next, 2, img.own);
  ok = ok && LayerAdjust(file, img.layer, 1, nullptr, nullptr);
  if (ok && read) DwgNoteEntWrite(file, TEntWrite::kPlaced, back);
  else DwgNoteChange(file);
  return ok ? kImgOk : kImgBadLinks;
}
