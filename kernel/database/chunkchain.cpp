// Chunk chains over the page store.
#include "kernel/database/chunkchain.h"

#include <cstring>

#include "kernel/database/appendrun.h"
#include "kernel/database/dberror.h"
#include "libs/geomcore/vecmat.h"

namespace {

// No file holds more chunks than this; a walk that goes on longer loops.
constexpr int32_t kMaxChainChunks = int32_t(kMaxPages) * (kChunksPerPage - 1);

// The chunk at addr for reading, or nil at the end of the chain (nothing
// reported) or at a bad address (reported by BlockPtr).
TChunk* ChainChunk(TPageFile* file, const TLglAddr& addr, bool write) {
  if (LglAddrEndsChain(addr)) return nullptr;
  return BlockPtr(file, addr, write);
}

}  // namespace

// ---- Chains -------------------------------------------------------------------------

bool BlockChainAlloc(TPageFile* file, TLglAddr& head, int16_t n, bool reset) {
  // Without reset the caller's head must already be nil or a valid chain, because the first chunk
  // taken links to it. The value is kept in start as the mark where a rollback stops.
  if (reset) SetNil(head);
  const TLglAddr start = head;
  // In an append run the chunks of the last page come at once.
  constexpr int kAtOnce = 32;
  TLglAddr taken[kAtOnce];
  TChunk* takenPtr[kAtOnce];
  // k is 0 outside an append run. Inside one it covers at most 32 chunks, so for n = 40 at least 8
  // are left to the loop below.
  const int k = AppendRunOpen(file) ? AppendRunTake(file, n < kAtOnce ? n : kAtOnce, taken, takenPtr) : 0;
  for (int i = 0; i < k; ++i) {
    // Each chunk links to the old head and then becomes the head, so the chain grows backwards:
    // chunks A, B, C taken onto a nil head read C, B, A.
    ChunkSetLink(*takenPtr[i], head);
    head = taken[i];
  }
  for (int16_t i = int16_t(k); i < n; ++i) {
    TLglAddr a;
    TChunk* c = nullptr;
    if (!AppendRunAlloc(file, a, c)) {
      // Give back this call's chunks: they sit in front of start.
      while (!LglAddrEqual(head, start)) {
        TChunk* h = BlockPtr(file, head, false);
        if (!h) break;
        // The link is copied out before the chunk is freed, since its contents cannot be relied on
        // afterwards.
        TLglAddr next = ChunkLink(*h);
        BlockFree(file, head);
        head = next;
      }
      head = start;
      return false;
    }
    ChunkClearPayload(*c);
    ChunkSetLink(*c, head);
    head = a;
  }
  return true;
}

void BlockChainFreeN(TPageFile* file, TLglAddr& head, int16_t n) {
  for (int16_t i = 0; i < n; ++i) {
    TChunk* c = ChainChunk(file, head, false);
    if (!c) return;
    TLglAddr next = ChunkLink(*c);
    // When the free fails, head still names that chunk, so the rest of the chain stays reachable.
    if (!BlockFree(file, head)) return;
    head = next;
  }
}

void BlockChainFree(TPageFile* file, const TLglAddr& addr) {
  // The walk runs on a copy: the caller's address is not set to nil and names a freed chunk
  // afterwards.
  TLglAddr a = addr;
  for (int32_t i = 0; i < kMaxChainChunks; ++i) {
    TChunk* c = ChainChunk(file, a, false);
    if (!c) return;
    TLglAddr next = ChunkLink(*c);
    if (!BlockFree(file, a)) return;
    a = next;
  }
}

// One walk gathers all that either direction needs. With n = 3, a chain of 5 is cut after its
// third chunk and two are freed; a chain of 2 gets one new chunk linked behind its last.
bool BlockChainResize(TPageFile* file, TLglAddr& head, int16_t n) {
  if (n < 1) return false;
  // Walk: count, the n-th chunk and the last one.
  int32_t count = 0;
  TLglAddr nth = kNilAddr, last = kNilAddr, lastLink = kNilAddr;
  // A bad address ends this walk just as a proper end does; lastLink keeps the difference, being
  // non-nil after a bad link.
  for (TLglAddr a = head; count < kMaxChainChunks;) {
    TChunk* c = ChainChunk(file, a, false);
    if (!c) break;
    ++count;
    if (count == n) nth = a;
    last = a;
    lastLink = ChunkLink(*c);
    a = lastLink;
  }
  if (count == n) return true;
  if (count > n) {
    TChunk* c = BlockPtr(file, nth, true);
    if (!c) return false;
    // The chain is cut before the tail is freed, so the kept part never links to a freed chunk.
    TLglAddr rest = ChunkLink(*c);
    ChunkSetLink(*c, kNilAddr);
    BlockChainFree(file, rest);
    return true;
  }
  TLglAddr added = kNilAddr;
  // The extra chunks are built as a chain of their own, so a failed allocation leaves the old one
  // untouched.
  if (!BlockChainAlloc(file, added, int16_t(n - count), true)) return false;
  // Only a nil head is replaced. A head that ends the chain in another way (offset 0, say) also
  // counts 0 chunks but goes on to the error below.
  if (count == 0 && IsNil(head)) {
    head = added;
    return true;
  }
  TChunk* c = count > 0 && IsNil(lastLink) ? BlockPtr(file, last, true) : nullptr;
  if (!c) {
    // The chain does not end in a nil link (damaged): nothing is linked in.
    ReportDbError(kDbErrChainLink);
    BlockChainFree(file, added);
    return false;
  }
  ChunkSetLink(*c, added);
  return true;
}

TChunk* BlockPtrIndexed(TPageFile* file, const TLglAddr* addrs, int index, bool write) {
  return BlockPtr(file, addrs[index], write);
}

// ---- One chunk -----------------------------------------------------------------------

bool BlockPutPointPair(TPageFile* file, TLglAddr& addr, const TVec3& a, const TVec3& b, bool flagA,
                       bool flagB) {
  TChunk* c = BlockPtr(file, addr, true);
  if (!c) return false;
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  ChunkPutPointPair(*c, pa, pb, flagA, flagB);
  // addr moves on only after success; on failure it still names the chunk that could not be had.
  addr = ChunkLink(*c);
  return true;
}

bool BlockGetPointPair(TPageFile* file, TLglAddr& addr, TVec3& a, TVec3& b, bool& flagA,
                       bool& flagB) {
  TChunk* c = BlockPtr(file, addr, false);
  if (!c) return false;
  float pa[3], pb[3];
  ChunkGetPointPair(*c, pa, pb, flagA, flagB);
  a = TVec3{pa[0], pa[1], pa[2]};
  b = TVec3{pb[0], pb[1], pb[2]};
  addr = ChunkLink(*c);
  return true;
}

bool BlockPutBytes(TPageFile* file, const void* buf, TLglAddr& addr, int count, int index) {
  TChunk* c = BlockPtr(file, addr, true);
  if (!c) return false;
  ChunkPutBytes(*c, static_cast<const uint8_t*>(buf), count, index);
  addr = ChunkLink(*c);
  return true;
}

bool BlockGetBytes(TPageFile* file, void* buf, TLglAddr& addr, int count, int index) {
  TChunk* c = BlockPtr(file, addr, false);
  if (!c) return false;
  ChunkGetBytes(*c, static_cast<uint8_t*>(buf), count, index);
  addr = ChunkLink(*c);
  return true;
}

// ---- Matrices ------------------------------------------------------------------------------

bool BlockPutMatrix(TPageFile* file, TLglAddr& addr, const TMat4& m, bool fourthColumn) {
  // Scrubbing works on a copy, so the caller's matrix keeps its values.
  TMat4 s = m;
  geo::MatrixScrub(s);
  TChunk parts[3];
  std::memset(parts, 0, sizeof parts);
  ChunkPutMatrix(s.m, parts[0], parts[1], fourthColumn ? &parts[2] : nullptr);
  int chunks = fourthColumn ? 3 : 2;
  // Value bytes per chunk are 24, 24 and 16: 48 in all without the fourth column, 64 with it. A
  // failure part way leaves the earlier chunks written and addr moved past them.
  for (int i = 0; i < chunks; ++i) {
    TChunk* c = BlockPtr(file, addr, true);
    if (!c) return false;
    // The payload bytes that carry values; the link and the unwritten tail stay.
    std::memcpy(c->data, parts[i].data, i < 2 ? 24 : 16);
    addr = ChunkLink(*c);
  }
  return true;
}

bool BlockGetMatrix(TPageFile* file, TLglAddr& addr, TMat4& m, bool fourthColumn) {
  TChunk parts[3];
  int chunks = fourthColumn ? 3 : 2;
  for (int i = 0; i < chunks; ++i) {
    TChunk* c = BlockPtr(file, addr, false);
    if (!c) return false;
    parts[i] = *c;
    addr = ChunkLink(*c);
  }
  // Decoding waits until every chunk has been read, so m is unchanged on failure.
  ChunkGetMatrix(parts[0], parts[1], fourthColumn ? &parts[2] : nullptr, m.m);
  geo::MatrixScrub(m);
  return true;
}

// ---- Byte runs and strings --------------------------------------------------------------------

bool BlockChainPutData(TPageFile* file, const TLglAddr& addr, const void* buf, int n, TLglAddr& last,
                       TLglAddr& link) {
  const uint8_t* p = static_cast<const uint8_t*>(buf);
  TLglAddr a = addr;
  // The chain must already be long enough, as nothing is allocated here. For n = 60 the pieces are
  // 28, 28 and 4 bytes, taken from buf at 0, 28 and 56.
  for (int done = 0; done < n;) {
    // Set before the chunk is fetched, so after a failure last names the chunk that could not be
    // reached.
    last = a;
    TChunk* c = BlockPtr(file, a, true);
    if (!c) return false;
    int piece = n - done < kChunkPayload ? n - done : kChunkPayload;
    ChunkPutBytes(*c, p, piece, done);
    done += piece;
    link = a = ChunkLink(*c);
  }
  return true;
}

bool BlockChainGetData(TPageFile* file, const TLglAddr& addr, void* buf, int n, TLglAddr& last,
                       TLglAddr& link) {
  uint8_t* p = static_cast<uint8_t*>(buf);
  TLglAddr a = addr;
  for (int done = 0; done < n;) {
    last = a;
    TChunk* c = BlockPtr(file, a, false);
    if (!c) return false;
    int piece = n - done < kChunkPayload ? n - done : kChunkPayload;
    ChunkGetBytes(*c, p, piece, done);
    done += piece;
    link = a = ChunkLink(*c);
  }
  return true;
}

bool BlockChainPutStr(TPageFile* file, const TLglAddr& addr, PCStr s, TLglAddr& last, TLglAddr& link) {
  // The length byte counts too: 27 characters fill one chunk exactly, 28 need a second.
  return BlockChainPutData(file, addr, s, s[0] + 1, last, link);
}

bool BlockChainGetStr(TPageFile* file, const TLglAddr& addr, PStr s, int cap, TLglAddr& last,
                      TLglAddr& link) {
  TChunk* first = BlockPtr(file, addr, false);
  if (!first) return false;
  // Room for the longest case, a length byte of 255 and its text.
  uint8_t tmp[256];
  // The length is read ahead to know how many bytes to fetch; the run then starts again at addr
  // and brings the length byte along, which is why the text begins at tmp + 1.
  int len = first->data[0];
  if (!BlockChainGetData(file, addr, tmp, len + 1, last, link)) return false;
  StrFromView(s, cap, std::string_view(reinterpret_cast<const char*>(tmp + 1), size_t(len)));
  return true;
}
