// The record units' shared layer: entry buffer, chains, walks, headers.
#include "libs/drawdir/src/records.h"

#include <cstring>

namespace drawdir {

namespace {
TChunk g_entries[kMaxRecordChunks];
}

// One buffer serves all callers, so its contents last only until the next record is built in it.
TChunk* EntryBuffer() { return g_entries; }

// Stops after max chunks without an error even if the last link goes on, so a caller that needs an
// exact length must compare the count. The links in out are left as stored.
int ReadChain(TLglAddr first, int max, TChunk* out, TLglAddr* addrs, int32_t file,
              const char* routine) {
  if (max > kMaxRecordChunks) max = kMaxRecordChunks;
  TLglAddr seen[kMaxRecordChunks];
  TLglAddr a = first;
  int n = 0;
  while (n < max) {
    if (!ChunkAddrValid(a, file)) {
      Fatal(38, routine, file);
      return 0;
    }
    // Comparing with every earlier chunk is cheap, since n stays below kMaxRecordChunks.
    for (int k = 0; k < n; ++k)
      if (LglAddrEqual(seen[k], a)) {
        Fatal(40, routine, file);
        return 0;
      }
    if (VXBlockRead(a, &out[n], kChunkSize, file) != kChunkSize) return 0;
    seen[n] = a;
    if (addrs) addrs[n] = a;
    ++n;
    a = ChunkLink(out[n - 1]);
    // Tested after the chunk is counted, so the one whose link ends the chain is part of the
    // result.
    if (LglAddrEndsChain(a)) break;
  }
  return n;
}

bool ReadFixed(TLglAddr at, int n, TChunk* c, int32_t file, const char* routine) {
  int got = ReadChain(at, n, c, nullptr, file, routine);
  if (got == n) return true;
  // A count of 0 comes from a failure inside ReadChain, so error 39 is kept for chains that were
  // readable but too short.
  if (got > 0) Fatal(39, routine, file);
  return false;
}

// The stored chain is read only to learn its addresses; its contents are dropped. Old and new
// length are equal, so RewriteChain neither takes nor gives back chunks.
bool RewriteFixed(TLglAddr own, TChunk* c, int n, int32_t file, const char* routine) {
  TChunk old[kMaxRecordChunks];
  TLglAddr at[kMaxRecordChunks];
  if (IsNilExact(own) || ReadChain(own, n, old, at, file, routine) != n) return false;
  return RewriteChain(at, n, c, n, file, routine);
}

void FreeChain(const TLglAddr* addrs, int n, int32_t file) {
  // A chunk that cannot be given back does not stop the others.
  for (int i = 0; i < n; ++i) VXDisposeEntry(addrs[i], file);
}

// All addresses are collected before the first chunk is freed. When the chain cannot be read, n is
// 0 and nothing is freed.
void FreeStoredChain(TLglAddr first, int max, int32_t file) {
  TChunk c[kMaxRecordChunks];
  TLglAddr at[kMaxRecordChunks];
  int n = ReadChain(first, max, c, at, file, "free");
  FreeChain(at, n, file);
}

namespace {

// Takes n fresh chunks; false (those taken given back) when one is missing.
bool TakeChunks(TLglAddr* at, int n, int32_t file) {
  for (int i = 0; i < n; ++i) {
    at[i] = VXFindUnused(file);
    if (IsNilExact(at[i])) {
      // Only the i chunks before the failed one were taken.
      FreeChain(at, i, file);
      return false;
    }
  }
  return true;
}

// Sets the link of each chunk in the caller's c before writing it, the last one to nil. A failed
// write is remembered but the remaining chunks are still written.
bool WriteLinked(const TLglAddr* at, TChunk* c, int n, int32_t file) {
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    ChunkSetLink(c[i], i + 1 < n ? at[i + 1] : kNilAddr);
    if (VXBlockWrite(at[i], &c[i], kChunkSize, file) != kChunkSize) ok = false;
  }
  return ok;
}

}  // namespace

TLglAddr WriteNewChain(TChunk* c, int n, int32_t file, const char* routine, TLglAddr* addrs) {
  TLglAddr at[kMaxRecordChunks];
  if (n < 1 || n > kMaxRecordChunks) {
    Fatal(41, routine, file);
    return kNilAddr;
  }
  // Every address must be known before writing, because each chunk stores that of its successor.
  if (!TakeChunks(at, n, file)) return kNilAddr;
  if (!WriteLinked(at, c, n, file)) {
    FreeChain(at, n, file);
    return kNilAddr;
  }
  if (addrs) std::memcpy(addrs, at, sizeof(TLglAddr) * size_t(n));
  return at[0];
}

// With 2 chunks stored and 4 to write, the 2 addresses are kept and 2 new ones put behind them.
// With 5 stored and 3 to write, the first 3 are reused and addrs[3] and addrs[4] given back. The
// first address never changes, so references to the record stay valid.
bool RewriteChain(const TLglAddr* addrs, int have, TChunk* c, int n, int32_t file, const char* routine) {
  if (n < 1 || n > kMaxRecordChunks || have < 1) {
    Fatal(41, routine, file);
    return false;
  }
  TLglAddr at[kMaxRecordChunks];
  int keep = have < n ? have : n;
  std::memcpy(at, addrs, sizeof(TLglAddr) * size_t(keep));
  if (n > have && !TakeChunks(at + have, n - have, file)) return false;
  bool ok = WriteLinked(at, c, n, file);
  // Given back after the write, which has already ended the chain at chunk n.
  if (have > n) FreeChain(addrs + n, have - n, file);
  return ok;
}

// Reads the whole chunk first so that its other words are kept.
bool SetChunkWord(TLglAddr a, int w, TLglAddr v, int32_t file) {
  TChunk c;
  if (!ChunkAddrValid(a, file)) {
    Fatal(38, "link", file);
    return false;
  }
  if (VXBlockRead(a, &c, kChunkSize, file) != kChunkSize) return false;
  ChunkPutAddr(c, w, v);
  return VXBlockWrite(a, &c, kChunkSize, file) == kChunkSize;
}

Walk::Walk(int32_t file, const char* routine) : file_(file), routine_(routine) {
  int32_t pages = ManagedPageCount(file);
  // Chunk 0 of a page is its header and cannot be part of a chain, hence one less per page. A file
  // that is not managed counts as one page. The bound is fixed here and does not grow with the
  // file during the walk.
  left_ = int64_t(pages > 0 ? pages : 1) * (kChunksPerPage - 1) + 1;
}

bool Walk::Step() {
  if (--left_ >= 0) return true;
  Fatal(40, routine_, file_);
  return false;
}

namespace {
// A template because the layer and symbol headers are different types with the same field names.
template <class H>
void EndsOf(H& h, Chain which, ChainEnds& c) {
  switch (which) {
    case Chain::Entities: c.first = &h.firstEnt; c.last = &h.lastEnt; break;
    case Chain::Symbols: c.first = &h.firstSym; c.last = &h.lastSym; break;
    case Chain::Attributes: c.first = &h.firstAtr; c.last = &h.lastAtr; break;
  }
}
}  // namespace

// The pointers handed out lead into the header held in the open-file entry, so writing through
// them changes that copy in memory, not the file.
bool HeaderChain(int32_t file, Chain which, ChainEnds& c) {
  OpenFile* e = FindFile(file);
  if (!e) return false;
  c = ChainEnds{};
  c.file = e;
  switch (e->kind) {
    case kKindLayer:
      // The header is loaded on first need; a null target leaves it just in the open-file entry.
      if (e->headerKind != kKindLayer && !VXGetLyrHeader(nullptr, file)) return false;
      EndsOf(e->header.lyr, which, c);
      return true;
    case kKindSymbol:
      if (e->headerKind != kKindSymbol && !VXGetSymbolHeader(nullptr, file)) return false;
      EndsOf(e->header.sym, which, c);
      return true;
    case kKindDrawing: {
      VXVx3Info& h = e->header.dwg;
      switch (which) {
        case Chain::Entities: c.first = &h.curLayer.firstEnt; c.last = &h.curLayer.lastEnt; break;
        case Chain::Symbols: c.first = &h.firstSym; c.last = &h.lastSym; c.count = &h.symCount; break;
        case Chain::Attributes: c.first = &h.firstAtr; c.last = &h.lastAtr; break;
      }
      return true;
    }
  }
  return false;
}

OpenFile* FileOfKind(int32_t file, int32_t kind) {
  OpenFile* e = FindFile(file);
  if (!e || (kind != kKindNone && e->kind != kind)) return nullptr;
  return e;
}

// Text that is too long is cut: a length byte of 20 with size 9 gives 8 characters and the
// terminator.
void LStrToC(char* dst, int size, const unsigned char* src) {
  if (size <= 0) return;
  int n = src[0];
  if (n > size - 1) n = size - 1;
  std::memcpy(dst, src + 1, size_t(n));
  dst[n] = 0;
}

// dst needs cap + 1 bytes, and cap must not exceed 255, the most the length byte can hold. No
// terminator is written.
void CToLStr(unsigned char* dst, int cap, const char* src) {
  int n = int(strnlen(src, size_t(cap)));
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, src, size_t(n));
}

// dst needs n + 1 bytes.
void FieldToC(char* dst, const char* field, int n) {
  std::memcpy(dst, field, size_t(n));
  dst[n] = 0;
}

}  // namespace drawdir
