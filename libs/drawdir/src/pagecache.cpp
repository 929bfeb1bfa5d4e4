// Page cache, block I/O and chunk allocation of the library, over the
// shared page cache of libs/pagecache.
//
// Each managed file has its own small pool of page buffers (16 by default,
// each allocated when first taken), replaced least recently used first.
// Pages 0 and 1 hold the file headers and are never cached: every access to
// them goes to the file at once.
//
// Invariants of a managed file:
//   1. pageCount is the number of whole pages in the file; no page number at
//      or above it is ever read, written or cached, and it never exceeds 4096.
//   2. pages[p].slot is the slot holding page p, or -1; the slot's page is p;
//      the two always point at each other.
//   3. pages[p].used is the number of chunks in use on page p as its bitmap
//      last showed (header included), or kCountUnknown when not yet read. The
//      bitmap is the truth: a header whose count disagrees with its bitmap
//      is corrected when the page is changed.
//   4. A slot whose image differs from the file is marked changed; it is
//      written back before the slot is reused and when the file is flushed
//      or its management ends. A page that cannot be written back stops the
//      search for a slot (error 37).
// Addresses read from a file are checked against invariant 1 before use, so
// a damaged address gives error 38 instead of a wild access.
#include <cstring>
#include <memory>
#include <vector>

#include "libs/drawdir/src/internal.h"
#include "libs/pagecache/pagecache.h"

namespace drawdir {

namespace {

using pagecache::Fault;
using pagecache::PagedFile;
using pagecache::Slot;

struct Managed : PagedFile {
  int32_t file = -1;
  int32_t hint = -1;  // slot of the page that last gave a free chunk
  int64_t filePages = -1;  // whole pages in the file (its length over the page size)
  // Every page below this one is full; kept only while every page's count is
  // known (uncounted 0), lowered by every chunk given back.
  int32_t fullBelow = 0;
  pagecache::Pool pool;
};

int32_t g_cacheSize = 16;
std::vector<std::unique_ptr<Managed>> g_managed;

Managed* Find(int32_t file) {
  for (auto& m : g_managed)
    if (m->file == file) return m.get();
  return nullptr;
}

plat::FileHandle HandleOf(const PagedFile& f) { return static_cast<const Managed&>(f).file; }

void ReportFault(const PagedFile& f, Fault what) {
  int32_t file = static_cast<const Managed&>(f).file;
  switch (what) {
    case Fault::Read: Fatal(30, "LoadPage", file); break;
    case Fault::Write:
      NoteWriteFault(37, file);
      Fatal(37, "WritePage");
      break;
    case Fault::NoMemory: Fatal(29, "AllocPage", file); break;
    case Fault::NoSlot: break;  // the write that failed is reported already
  }
}

const pagecache::PoolHooks kHooks{HandleOf, ReportFault};

// The slot holding page (2 or higher), loading it when needed; nil with the
// error reported.
Slot* LoadPage(Managed& m, int page, const char* routine) {
  if (page < 2 || page >= m.pageCount) {
    Fatal(38, routine, m.file);
    return nullptr;
  }
  return pagecache::Fetch(m.pool, m, page);
}

// Marks chunk c of a header page (0 or 1) in use or free in its header as
// read from the file, the count kept true to the bitmap, and writes the
// header back; false with the error reported.
bool PutHeaderChunk(Managed& m, int page, uint8_t* hdr, int c, bool used, const char* routine) {
  int count = 0;
  pagecache::MarkChunkInHeader(hdr, c, used, true, &count);
  if (!WritePageHeader(m.file, page, hdr)) {
    Fatal(37, routine, m.file);
    return false;
  }
  m.pages[page].used = uint8_t(count);
  return true;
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
  if (page < 0 || page >= m->pageCount) {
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
  Slot* slot = LoadPage(*m, page, routine);
  if (!slot) return 0;
  // Most transfers are one chunk: a copy of constant size is a few moves.
  uint8_t* at = slot->buf + offset;
  if (wbuf) {
    if (length == kChunkSize) std::memcpy(at, wbuf, kChunkSize);
    else std::memcpy(at, wbuf, size_t(length));
    pagecache::MarkChanged(*slot);
  } else if (length == kChunkSize) {
    std::memcpy(rbuf, at, kChunkSize);
  } else {
    std::memcpy(rbuf, at, size_t(length));
  }
  return length;
}

}  // namespace

bool PageManageTableFull() { return g_managed.size() >= size_t(kMaxOpenFiles); }

bool VXStartPageManage(int32_t file) {
  if (Find(file)) return true;
  if (g_managed.size() >= size_t(kMaxOpenFiles)) return false;
  std::unique_ptr<Managed> m(new (std::nothrow) Managed{});
  if (!m || !pagecache::PoolInit(m->pool, g_cacheSize, &kHooks, true, false)) {
    Fatal(29, "VXStartPageManage", file);
    return false;
  }
  m->file = file;
  pagecache::TableReset(*m, pagecache::kCountUnknown);
  // Scan every page header once, so the allocator knows where room is.
  int64_t len = FileLength(file);
  if (len < 0) {
    pagecache::PoolRelease(m->pool);
    Fatal(30, "VXStartPageManage", file);
    return false;
  }
  int64_t whole = len / kPageSize;
  if (whole > kMaxPages) {
    pagecache::PoolRelease(m->pool);
    Fatal(34, "VXStartPageManage", file);
    return false;
  }
  pagecache::ScanHeaders(*m, file, int(whole));
  m->filePages = whole;
  g_managed.push_back(std::move(m));
  HeadCopyStart(file);
  return true;
}

bool IsManaged(int32_t file) { return Find(file) != nullptr; }

int32_t ManagedPageCount(int32_t file) {
  Managed* m = Find(file);
  return m ? m->pageCount : 0;
}

bool FlushPages(int32_t file) {
  Managed* m = Find(file);
  return m && pagecache::Flush(m->pool, m);
}

bool StopPageManage(int32_t file) {
  for (size_t i = 0; i < g_managed.size(); ++i) {
    if (g_managed[i]->file != file) continue;
    bool ok = FlushPages(file);
    pagecache::PoolRelease(g_managed[i]->pool);
    g_managed.erase(g_managed.begin() + long(i));
    HeadCopyStop(file);
    return ok;
  }
  return false;
}

bool ChunkAddrValid(TLglAddr a, int32_t file) {
  Managed* m = Find(file);
  return m && a.page < m->pageCount && (a.offset & 31) == 0 && a.offset >= kChunkSize &&
         a.offset < kPageSize;
}

TLglAddr VXFindUnused(int32_t file) {
  Managed* m = Find(file);
  if (!m) {
    Fatal(16, "VXFindUnused", file);
    return kNilAddr;
  }
  const pagecache::Pool& pool = m->pool;
  int page = -1;
  // Cached pages first: the hint, else the last slot with room.
  if (m->hint >= 0 && m->hint < pool.count) {
    const Slot& h = pool.slotTable[m->hint];
    if (h.owner && m->pages[h.page].used < kChunksPerPage) page = h.page;
  }
  if (page < 0) {
    for (int i = pool.count - 1; i >= 0; --i) {
      const Slot& s = pool.slotTable[i];
      if (s.owner && m->pages[s.page].used < kChunksPerPage) {
        page = s.page;
        m->hint = i;
        break;
      }
    }
  }
  // Then the highest page of the file with room.
  const int lowest = m->uncounted == 0 ? m->fullBelow : 0;
  for (int p = m->pageCount - 1; page < 0 && p >= lowest; --p)
    if (m->pages[p].used < kChunksPerPage) page = p;
  if (page < 0 && m->uncounted == 0) m->fullBelow = m->pageCount;
  // Else a new page, whose chunk 1 is already marked.
  if (page < 0) {
    // The page is cached from the image written, not read back.
    uint8_t image[kPageSize];
    int32_t n = VXNewPage(file, m->filePages, image);
    if (n < 0) return kNilAddr;
    m->filePages = n + 1;
    m->pageCount = int16_t(n + 1);
    m->pages[n] = pagecache::PageEntry{-1, 2, pagecache::kPageExists};
    if (n >= 2 && !pagecache::AttachImage(m->pool, *m, n, image)) return kNilAddr;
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
      m->pages[page].used = kChunksPerPage;
      Fatal(16, "VXFindUnused", file);
      return kNilAddr;
    }
    if (!PutHeaderChunk(*m, page, hdr, c, true, "VXFindUnused")) return kNilAddr;
    return MakeLglAddr(uint16_t(page), uint16_t(c * kChunkSize));
  }
  Slot* slot = LoadPage(*m, page, "VXFindUnused");
  if (!slot) return kNilAddr;
  int c = pagecache::TakeChunk(*slot, true, nullptr);
  if (c == 0) {
    Fatal(16, "VXFindUnused", file);
    return kNilAddr;
  }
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
  if (page < m->fullBelow) m->fullBelow = page;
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
    return PutHeaderChunk(*m, page, hdr, c, false, "VXDisposeEntry");
  }
  Slot* slot = LoadPage(*m, page, "VXDisposeEntry");
  if (!slot) return false;
  if (!PageChunkUsed(*PageHeaderOf(slot->buf), c)) {
    Fatal(15, "unmark_ent", file);
    return false;
  }
  pagecache::MarkChunk(*slot, c, false, true);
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
