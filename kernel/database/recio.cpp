// Records as chains of chunks.
#include "kernel/database/recio.h"

#include <cstring>

namespace {

// The chunk at a when RecAddrUsable(file, a) holds, else nil; nothing is
// reported. A cached page is looked up once for the use bit and the chunk.
inline TChunk* UsableChunk(TPageFile* file, const TLglAddr& a, bool write) {
  // An offset below 32 is refused because chunk 0 of a page holds its header. The checks run
  // before any page is loaded, so a bad address costs no file read.
  if (!file || !file->isOpen || IsNil(a) || !LglAddrInRange(a, file->pageCount) || a.offset < kChunkSize)
    return nullptr;
  if (pagecache::Slot* s = pagecache::Cached(*file, a.page)) {
    // Tested before the page is marked changed, so a refused write leaves the page's changed mark
    // as it was.
    if (!PageChunkUsed(*PageHeaderOf(s->buf), a.offset / kChunkSize)) return nullptr;
    if (write) pagecache::MarkChanged(*s);
    return ChunkAt(s->buf, a.offset);
  }
  if (!BlockInUseLoad(file, a)) return nullptr;
  return BlockPtr(file, a, write);
}

}  // namespace

bool RecAddrUsable(TPageFile* file, const TLglAddr& a) {
  return file && file->isOpen && !IsNil(a) && LglAddrInRange(a, file->pageCount) &&
         a.offset >= kChunkSize && BlockInUse(file, a);
}

int RecChainAddrs(TPageFile* file, const TLglAddr& head, TLglAddr* out, int cap) {
  TLglAddr at = head;
  int n = 0;
  while (true) {
    // Also ends a chain that links back to itself. With cap 2 and three chunks, out holds two
    // addresses when the third pass returns -1.
    if (n >= cap) return -1;
    const TChunk* c = UsableChunk(file, at, false);
    if (!c) return -1;
    out[n++] = at;
    at = ChunkLink(*c);
    if (LglAddrEndsChain(at)) return n;
  }
}

int RecChainRead(TPageFile* file, const TLglAddr& head, TChunk* out, int cap) {
  TLglAddr at = head;
  int n = 0;
  while (true) {
    if (n >= cap) return -1;
    const TChunk* c = UsableChunk(file, at, false);
    if (!c) return -1;
    std::memcpy(&out[n++], c, sizeof(TChunk));
    // Taken before the next lookup, which may load another page into the buffer c points to.
    at = ChunkLink(*c);
    if (LglAddrEndsChain(at)) return n;
  }
}

// Not all or nothing: with n = 3 and a chain of two chunks, both are already overwritten when
// false comes back. Chunks beyond n keep their contents, and n = 0 gives true without touching the
// file.
bool RecChainWrite(TPageFile* file, const TLglAddr& head, const TChunk* in, int n) {
  TLglAddr at = head;
  for (int i = 0; i < n; ++i) {
    TChunk* c = UsableChunk(file, at, true);
    if (!c) return false;
    std::memcpy(reinterpret_cast<uint8_t*>(c) + 4, reinterpret_cast<const uint8_t*>(&in[i]) + 4,
                kChunkPayload);
    at = ChunkLink(*c);
    if (i + 1 < n && LglAddrEndsChain(at)) return false;
  }
  return true;
}
