// Page cache, block I/O and chunk allocation.
//
// Each managed file has its own small cache of page images (16 by default),
// replaced least recently used first by an access stamp. Pages 0 and 1 hold
// the file headers and are never cached: every access to them goes to the
// file at once.
//
// Invariants of a managed file:
//   1. pages is the number of whole pages in the file; no page number at or
//      above it is ever read, written or cached, and it never exceeds 4096.
//   2. pageSlot[p] is the slot holding page p, or kNoSlot; slots[s].page is
//      the page slot s holds, or -1; the two always point at each other.
//   3. useCount[p] is the number of chunks in use on page p as its bitmap
//      last showed (header included), or kUnknown when not yet read. The
//      bitmap is the truth: a header whose count disagrees with its bitmap
//      is corrected when the page is changed.
//   4. A slot whose image differs from the file has its modified bit set;
//      it is written back before the slot is reused and when the file is
//      flushed or its management ends.
// Addresses read from a file are checked against invariant 1 before use, so
// a damaged address gives error 38 instead of a wild access.
#include <cstring>
#include <memory>
#include <vector>

#include "libs/drawdir/src/internal.h"

namespace drawdir {

namespace {

constexpr uint16_t kNoSlot = 0xFFFF;
constexpr uint8_t kUnknown = 255;
constexpr uint8_t kModified = 1;

struct Slot {
  int16_t page = -1;
  int32_t stamp = 0;
  uint8_t flags = 0;
  std::unique_ptr<uint8_t[]> buf;
};

struct Managed {
  int32_t file = -1;
  int32_t replacements = 0;
  int32_t capacity = 0;
  int32_t hint = -1;
  int32_t pages = -1;
  int32_t clock = 0;
  uint8_t useCount[kMaxPages];
  uint16_t pageSlot[kMaxPages];
  std::vector<Slot> slots;  // slots in use; capacity at most
};

int32_t g_cacheSize = 16;
std::vector<std::unique_ptr<Managed>> g_managed;

Managed* Find(int32_t file) {
  for (auto& m : g_managed)
    if (m->file == file) return m.get();
  return nullptr;
}

void Stamp(Managed& m, Slot& s) { s.stamp = m.clock++; }

uint8_t CountOf(const uint8_t* hdr) { return uint8_t(PageBitmapCount(*PageHeaderOf(hdr))); }

bool WriteBack(Managed& m, Slot& s) {
  if (s.page < 0 || !(s.flags & kModified)) return true;
  if (!WriteAt(m.file, int64_t(s.page) * kPageSize, s.buf.get(), kPageSize)) {
    Fatal(37, "WritePage");
    return false;
  }
  s.flags &= uint8_t(~kModified);
  return true;
}

// A slot for a new page: an unused one while there are, else the one with
// the oldest stamp (lowest index among equals), written back first.
int GetSlot(Managed& m) {
  if (int(m.slots.size()) < m.capacity) {
    Slot s;
    s.buf.reset(new (std::nothrow) uint8_t[kPageSize]);
    if (!s.buf) {
      Fatal(29, "AllocPage", m.file);
      return -1;
    }
    m.slots.push_back(std::move(s));
    return int(m.slots.size()) - 1;
  }
  if (m.slots.empty()) return -1;
  ++m.replacements;
  int victim = 0;
  for (int i = 1; i < int(m.slots.size()); ++i)
    if (m.slots[i].stamp < m.slots[victim].stamp) victim = i;
  Slot& v = m.slots[victim];
  if (!WriteBack(m, v)) return -1;
  if (v.page >= 0) m.pageSlot[v.page] = kNoSlot;
  v.page = -1;
  v.stamp = 0;
  v.flags = 0;
  return victim;
}

// The slot holding page (2 or higher), loading it when needed; -1 with the
// error reported.
int LoadPage(Managed& m, int page, const char* routine) {
  if (page < 2 || page >= m.pages) {
    Fatal(38, routine, m.file);
    return -1;
  }
  int s = m.pageSlot[page];
  if (s != kNoSlot) {
    Stamp(m, m.slots[s]);
    return s;
  }
  s = GetSlot(m);
  if (s < 0) return -1;
  Slot& slot = m.slots[s];
  if (!ReadAt(m.file, int64_t(page) * kPageSize, slot.buf.get(), kPageSize)) {
    Fatal(30, "LoadPage", m.file);
    return -1;
  }
  slot.page = int16_t(page);
  m.pageSlot[page] = uint16_t(s);
  Stamp(m, slot);
  m.useCount[page] = CountOf(slot.buf.get());
  return s;
}

// Marks chunk c of a header in use or free and keeps the count true to the
// bitmap.
void MarkChunk(uint8_t* hdr, int c, bool used) {
  TPageHeader& h = *PageHeaderOf(hdr);
  PageMarkChunk(h, c, used);
  h.inUse.set(int16_t(PageBitmapCount(h)));
}

int32_t BlockIO(TLglAddr a, void* rbuf, const void* wbuf, int32_t length, int32_t file) {
  Managed* m = Find(file);
  if (!m) return 0;
  const char* routine = wbuf ? "VXBlockWrite" : "VXBlockRead";
  int page = int16_t(a.page);
  int offset = a.offset;
  if (length < 0 || offset + length > kPageSize) {
    Fatal(31, routine, file);
    return 0;
  }
  if (page < 0 || page >= m->pages) {
    Fatal(38, routine, file);
    return 0;
  }
  if (page < 2) {
    int64_t pos = int64_t(page) * kPageSize + offset;
    bool ok = wbuf ? WriteAt(file, pos, wbuf, size_t(length)) : ReadAt(file, pos, rbuf, size_t(length));
    return ok ? length : -1;
  }
  if (offset < kPageHeaderSize) {
    Fatal(31, routine, file);
    return 0;
  }
  int s = LoadPage(*m, page, routine);
  if (s < 0) return 0;
  Slot& slot = m->slots[s];
  if (wbuf) {
    std::memcpy(slot.buf.get() + offset, wbuf, size_t(length));
    slot.flags |= kModified;
  } else {
    std::memcpy(rbuf, slot.buf.get() + offset, size_t(length));
  }
  Stamp(*m, slot);
  return length;
}

}  // namespace

bool VXStartPageManage(int32_t file) {
  if (Find(file)) return true;
  if (g_managed.size() >= size_t(kMaxOpenFiles)) return false;
  std::unique_ptr<Managed> m(new (std::nothrow) Managed);
  if (!m) {
    Fatal(29, "VXStartPageManage", file);
    return false;
  }
  m->file = file;
  m->capacity = g_cacheSize;
  std::memset(m->useCount, kUnknown, sizeof m->useCount);
  std::memset(m->pageSlot, 0xFF, sizeof m->pageSlot);
  // Scan every page header once, so the allocator knows where room is.
  int64_t len = FileLength(file);
  if (len < 0) {
    Fatal(30, "VXStartPageManage", file);
    return false;
  }
  int64_t whole = len / kPageSize;
  if (whole > kMaxPages) {
    Fatal(34, "VXStartPageManage", file);
    return false;
  }
  int p = 0;
  uint8_t hdr[kPageHeaderSize];
  for (; p < whole; ++p) {
    if (!ReadPageHeader(file, p, hdr)) break;
    m->useCount[p] = CountOf(hdr);
  }
  m->pages = p;
  g_managed.push_back(std::move(m));
  return true;
}

bool IsManaged(int32_t file) { return Find(file) != nullptr; }

int32_t ManagedPageCount(int32_t file) {
  Managed* m = Find(file);
  return m ? m->pages : 0;
}

bool FlushPages(int32_t file) {
  Managed* m = Find(file);
  if (!m) return false;
  bool ok = true;
  for (Slot& s : m->slots) ok = WriteBack(*m, s) && ok;
  return ok;
}

bool StopPageManage(int32_t file) {
  for (size_t i = 0; i < g_managed.size(); ++i) {
    if (g_managed[i]->file != file) continue;
    bool ok = FlushPages(file);
    g_managed.erase(g_managed.begin() + long(i));
    return ok;
  }
  return false;
}

bool ChunkAddrValid(TLglAddr a, int32_t file) {
  Managed* m = Find(file);
  return m && a.page < m->pages && (a.offset & 31) == 0 && a.offset >= kChunkSize &&
         a.offset < kPageSize;
}

TLglAddr VXFindUnused(int32_t file) {
  Managed* m = Find(file);
  if (!m) {
    Fatal(16, "VXFindUnused", file);
    return kNilAddr;
  }
  int page = -1;
  // Cached pages first: the hint, else the last slot with room.
  if (m->hint >= 0 && m->hint < int(m->slots.size())) {
    const Slot& h = m->slots[m->hint];
    if (h.page >= 0 && m->useCount[h.page] < kChunksPerPage) page = h.page;
  }
  if (page < 0) {
    for (int i = int(m->slots.size()) - 1; i >= 0; --i) {
      const Slot& s = m->slots[i];
      if (s.page >= 0 && m->useCount[s.page] < kChunksPerPage) {
        page = s.page;
        m->hint = i;
        break;
      }
    }
  }
  // Then the highest page of the file with room.
  if (page < 0) {
    for (int p = m->pages - 1; p >= 0; --p)
      if (m->useCount[p] < kChunksPerPage) {
        page = p;
        break;
      }
  }
  // Else a new page, whose chunk 1 is already marked.
  if (page < 0) {
    int32_t n = VXNewPage(file);
    if (n < 0) return kNilAddr;
    m->pages = n + 1;
    m->useCount[n] = 2;
    if (n >= 2 && LoadPage(*m, n, "VXFindUnused") < 0) return kNilAddr;
    return MakeLglAddr(uint16_t(n), kChunkSize);
  }
  if (page < 2) {
    uint8_t hdr[kPageHeaderSize];
    if (!ReadPageHeader(file, page, hdr)) {
      Fatal(30, "VXFindUnused", file);
      return kNilAddr;
    }
    int c = PageFirstFreeChunk(*PageHeaderOf(hdr));
    if (c < 0) {
      m->useCount[page] = kChunksPerPage;
      Fatal(16, "VXFindUnused", file);
      return kNilAddr;
    }
    MarkChunk(hdr, c, true);
    if (!WritePageHeader(file, page, hdr)) {
      Fatal(37, "VXFindUnused", file);
      return kNilAddr;
    }
    m->useCount[page] = CountOf(hdr);
    return MakeLglAddr(uint16_t(page), uint16_t(c * kChunkSize));
  }
  int s = LoadPage(*m, page, "VXFindUnused");
  if (s < 0) return kNilAddr;
  Slot& slot = m->slots[s];
  int c = PageFirstFreeChunk(*PageHeaderOf(slot.buf.get()));
  if (c < 0) {
    m->useCount[page] = kChunksPerPage;
    Fatal(16, "VXFindUnused", file);
    return kNilAddr;
  }
  MarkChunk(slot.buf.get(), c, true);
  m->useCount[page] = CountOf(slot.buf.get());
  slot.flags |= kModified;
  Stamp(*m, slot);
  return MakeLglAddr(uint16_t(page), uint16_t(c * kChunkSize));
}

bool VXDisposeEntry(TLglAddr a, int32_t file) {
  Managed* m = Find(file);
  if (!m) {
    Fatal(32, "VXDisposeEntry", file);
    return false;
  }
  if (!ChunkAddrValid(a, file)) {
    Fatal(38, "VXDisposeEntry", file);
    return false;
  }
  int page = a.page;
  int c = a.offset / kChunkSize;
  if (page < 2) {
    uint8_t hdr[kPageHeaderSize];
    if (!ReadPageHeader(file, page, hdr)) {
      Fatal(30, "VXDisposeEntry", file);
      return false;
    }
    if (!PageChunkUsed(*PageHeaderOf(hdr), c)) {
      Fatal(15, "unmark_ent", file);
      return false;
    }
    MarkChunk(hdr, c, false);
    if (!WritePageHeader(file, page, hdr)) {
      Fatal(37, "VXDisposeEntry", file);
      return false;
    }
    m->useCount[page] = CountOf(hdr);
    return true;
  }
  int s = LoadPage(*m, page, "VXDisposeEntry");
  if (s < 0) return false;
  Slot& slot = m->slots[s];
  if (!PageChunkUsed(*PageHeaderOf(slot.buf.get()), c)) {
    Fatal(15, "unmark_ent", file);
    return false;
  }
  MarkChunk(slot.buf.get(), c, false);
  m->useCount[page] = CountOf(slot.buf.get());
  slot.flags |= kModified;
  return true;
}

bool ReadChunkChain(TLglAddr first, int n, TChunk* out, TLglAddr* addrs, int32_t file,
                    const char* routine) {
  if (n < 1 || n > kMaxRecordChunks) {
    Fatal(38, routine, file);
    return false;
  }
  TLglAddr a = first;
  TLglAddr seen[kMaxRecordChunks];
  for (int i = 0; i < n; ++i) {
    if (!ChunkAddrValid(a, file)) {
      Fatal(38, routine, file);
      return false;
    }
    for (int k = 0; k < i; ++k)
      if (LglAddrEqual(seen[k], a)) {  // the chain loops back on itself
        Fatal(38, routine, file);
        return false;
      }
    seen[i] = a;
    if (VXBlockRead(a, &out[i], kChunkSize, file) != kChunkSize) return false;
    if (addrs) addrs[i] = a;
    a = ChunkLink(out[i]);
  }
  return true;
}

}  // namespace drawdir

using namespace drawdir;

extern "C" {

void VXSetPageCache(int32_t pages) {
  if (pages < 1) pages = 1;
  if (pages > kMaxPages) pages = kMaxPages;
  g_cacheSize = pages;
}

int32_t VXBlockRead(TLglAddr a, void* buffer, int32_t length, int32_t file) {
  if (!buffer) return 0;
  return BlockIO(a, buffer, nullptr, length, file);
}

int32_t VXBlockWrite(TLglAddr a, const void* buffer, int32_t length, int32_t file) {
  if (!buffer) return 0;
  return BlockIO(a, nullptr, buffer, length, file);
}

}  // extern "C"
