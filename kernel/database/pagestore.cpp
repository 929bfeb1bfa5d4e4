// The page store: page files, the page cache, chunk allocation, over the
// shared page cache of libs/pagecache (one pool for every file, buffers
// allocated up front, a page that cannot be written passed over).
//
// Invariants
//  1. An open file is a whole number of pages, pageCount * 4096 bytes: a page
//     is appended by writing all of it before it is counted, and a failed
//     append cuts the file back.
//  2. 0 <= pageCount <= 4096, and pages[p].flags holds kPageInUse exactly for
//     p < pageCount. Addresses and page numbers at or past pageCount are
//     refused before any file access.
//  3. A page is cached at most once: pages[p].slot == s exactly when
//     slots[s].owner == file and slots[s].page == p.
//  4. pages[p].used counts the set bits of page p's bitmap as it is now (the
//     cached image when cached, else the header on file), or is unknown
//     (kCountUnknown) until the page is loaded: an open reads no page, and
//     the first allocation counts the pages not loaded by then, reading
//     their headers in runs of 16 pages. Bitmaps change
//     only through the store (BlockAlloc, BlockFree, BlockMarkUse): BlockPtr
//     never gives out the header (offset 0), and callers of PageFetch leave
//     it alone. Should a count still go stale, the allocator re-counts the
//     page it finds full.
//  5. Bit 0 of bitmap word 0 (the header's own place) is always set; chunk 0
//     is never handed out.
//  6. A changed buffer is written back before its slot takes another page
//     and before its file is closed, unless the file is being deleted. A
//     page that cannot be written is reported (database error 21) and stays
//     changed in its slot, which is then not reused; closing the file
//     reports it and gives false.
//  7. A buffer or chunk pointer stays valid until a later store call loads
//     another page into the cache; the slot reused is the least recently
//     used one, so the pages of the last few accesses stay where they are.
//  8. The use list holds every slot once; free slots sit at its lru end.
//  9. A miss on the page after the last one loaded of a file reads the
//     pages behind it too (16 in one read), into free or clean slots only,
//     at most a quarter of the cache; other misses read one page.
// 10. BlockAlloc never hands out a held chunk. For every held chunk the
//     store knows whether it is free (every bitmap change passes through
//     BlockFree, BlockMarkUse and BlockFreeAll, which tell the held set), and
//     freeOnPage[p] counts the free held chunks of page p, so that
//     used + freeOnPage < 128 exactly when page p has a chunk to give.
//
// The states of a cached page are those of libs/pagecache/pagecache.cpp;
// PageFetch, BlockPtr, BlockAlloc and BlockFree load pages on a miss,
// PageAppend and BlockAlloc with no room attach appended pages changed.

#include "kernel/database/pagestore.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/dbcheck.h"
#include "kernel/database/dberror.h"
#include "platform/sys/files.h"

namespace {

using pagecache::Fault;
using pagecache::PagedFile;
using pagecache::Slot;

TPageCache* Cache() { return KernelGlobals ? KernelGlobals->PageCache : nullptr; }

constexpr uint16_t kReadWrite = 2;  // FileCtl open mode: read and write, shared
constexpr int kReadAheadPages = 16;  // pages read at once when a file is read front to back

plat::FileHandle HandleOf(const PagedFile& f) {
  return FileCtlOsHandle(static_cast<const TPageFile&>(f).file);
}

// A failed page write is reported as internal database error 21; one that
// fails for want of room (a full disk, or the size the system allows a file)
// names the file and its folder instead, since that is what the user can
// mend: free room there and go on. The page stays changed in its slot (or
// the append is cut back), so nothing the drawing held is lost.
void ReportWriteFault(const TPageFile& f) {
  if (DbLastErrorIsDiskFull())
    ReportDbDiskFull(f.name.view());
  else
    ReportDbError(kDbErrWrite);
}

void ReportFault(const PagedFile& f, Fault what) {
  if (what == Fault::Write)
    ReportWriteFault(static_cast<const TPageFile&>(f));
  else
    ReportDbError(kDbErrRead);
}

const pagecache::PoolHooks kHooks{HandleOf, ReportFault};

// The cached slot of page p, loading it on a miss; marks it used now.
Slot* SlotOf(TPageFile* f, int p) {
  TPageCache* c = Cache();
  if (!c || p < 0 || p >= f->pageCount) {
    ReportDbError(kDbErrRead);
    return nullptr;
  }
  const bool miss = f->pages[p].slot < 0;
  Slot* s = pagecache::Fetch(*c, *f, p);
  if (!s) return nullptr;
  DB_INVARIANT(s->owner == f && s->page == p, kDbErrStoreInvariant, "3: a page is cached once");
  if (miss) DB_INVARIANT(!s->changed, kDbErrStoreInvariant, "6: a changed buffer is written back before reuse");
  return s;
}

void ResetTable(TPageFile* f) {
  pagecache::TableReset(*f, 0);
  f->allocHint = -1;
}

// Cuts the file back to its counted pages after a failed append.
void CutBack(TPageFile* f) {
  plat::SetFileSize(FileCtlOsHandle(f->file), int64_t(f->pageCount) * kPageSize);
}

// Appends pages pageCount..n (blank; page n as the new-page image with chunk
// 1 reserved when reserveFirst) and caches page n, marked changed.
Slot* AppendPages(TPageFile* f, int n, bool reserveFirst) {
  if (n < f->pageCount || n >= kMaxPages) return nullptr;
  alignas(kPageSize) uint8_t image[kPageSize];  // aligned: the system copies it faster
  for (int p = f->pageCount; p <= n; ++p) {
    std::memset(image, 0, sizeof image);
    if (reserveFirst && p == n)
      PageImageNew(image, p);
    else
      PageHeaderInitBlank(*PageHeaderOf(image), p);
    if (!pagecache::WritePageAt(FileCtlOsHandle(f->file), p, image)) {
      ReportWriteFault(*f);
      CutBack(f);
      return nullptr;
    }
    f->pages[p] = TPageEntry{-1, uint8_t(PageBitmapCount(*PageHeaderOf(image))), kPageInUse};
    f->pageCount = int16_t(p + 1);
  }
  if (StoreFaultNoted()[0] != 0) NoteStoreFault(ShortStr<1>());  // the disk has room again
  TPageCache* c = Cache();
  if (!c) {
    ReportDbError(kDbErrRead);
    return nullptr;
  }
  return pagecache::AttachImage(*c, *f, n, image);
}

// Checks that an address names a chunk of the file; reports when asked.
bool ChunkAddrOk(const TPageFile* f, const TLglAddr& a, bool report) {
  int16_t err = 0;
  if (IsNil(a))
    err = kDbErrNil;
  else if (a.page >= f->pageCount)
    err = kDbErrPage;
  else if ((a.offset & (kChunkSize - 1)) || a.offset < kChunkSize || a.offset >= kPageSize)
    err = kDbErrOffset;
  if (err && report) ReportDbError(err);
  return err == 0;
}

// Held chunks (BlockFreeHoldSet, BlockReserve): BlockAlloc passes them over.
// Per file, each held chunk with its number of holders (a chunk freed in the
// open undo step counts once, each reservation once) and whether it is free
// now; per page the number of its held chunks that are free, so that the
// allocator skips a page whose free chunks are all held without reading it.
struct THeldChunk {
  int32_t refs;
  bool free;
};
struct THeldSet {
  std::unordered_map<uint32_t, THeldChunk> chunks;
  std::unordered_set<uint32_t> freedInStep;
  uint8_t freeOnPage[kMaxPages] = {};
};

bool (*g_holdQuery)(const TPageFile*) = nullptr;
std::unordered_map<const PagedFile*, THeldSet> g_held;

uint32_t HeldKey(int page, int chunk) { return uint32_t(page) << 8 | uint32_t(chunk); }

THeldSet* HeldOf(const PagedFile* f) {
  auto it = g_held.find(f);
  return it == g_held.end() ? nullptr : &it->second;
}

void SetHeldFree(THeldSet& h, uint32_t key, THeldChunk& c, bool free) {
  if (c.free == free) return;
  c.free = free;
  uint8_t& n = h.freeOnPage[key >> 8];
  n = uint8_t(free ? n + 1 : n - 1);
}

void HoldChunk(THeldSet& h, uint32_t key, bool freeNow) {
  auto [it, fresh] = h.chunks.try_emplace(key, THeldChunk{0, false});
  if (fresh) SetHeldFree(h, key, it->second, freeNow);
  it->second.refs++;
}

void UnholdChunk(THeldSet& h, uint32_t key) {
  auto it = h.chunks.find(key);
  if (it == h.chunks.end()) return;
  if (--it->second.refs > 0) return;
  SetHeldFree(h, key, it->second, false);
  h.chunks.erase(it);
}

// A chunk of the file changed its use: a held one follows.
void HeldUseChanged(const PagedFile* f, int page, int chunk, bool used) {
  THeldSet* h = HeldOf(f);
  if (!h || h->chunks.empty()) return;
  uint32_t key = HeldKey(page, chunk);
  auto it = h->chunks.find(key);
  if (it != h->chunks.end()) SetHeldFree(*h, key, it->second, !used);
}

void DropEmpty(const PagedFile* f) {
  auto it = g_held.find(f);
  if (it != g_held.end() && it->second.chunks.empty() && it->second.freedInStep.empty()) g_held.erase(it);
}

bool Held(const PagedFile& f, int page, int chunk) {
  const THeldSet* h = HeldOf(&f);
  return h && h->chunks.count(HeldKey(page, chunk)) != 0;
}

// Room for one more chunk on page p that is neither in use nor held.
bool PageHasRoom(const TPageFile* f, const THeldSet* h, int p) {
  return f->pages[p].used + (h ? h->freeOnPage[p] : 0) < kChunksPerPage;
}

// Takes the lowest free chunk of page p that is not held; its offset, or 0
// when the page turned out to be full.
int TakeChunk(TPageFile* f, int p, const THeldSet* h, Slot*& slot) {
  slot = pagecache::Cached(*f, p);
  if (!slot) slot = SlotOf(f, p);
  if (!slot) return 0;
  return pagecache::TakeChunk(*slot, false, h && !h->chunks.empty() ? Held : nullptr) * kChunkSize;
}

}  // namespace

// ---- Cache ----------------------------------------------------------------------

int16_t PageCacheCreate(int16_t pages) {
  if (!KernelGlobals) return 0;
  if (KernelGlobals->PageCache) return KernelGlobals->PageCache->count;
  if (pages < 1) pages = kDefaultCachePages;
  auto* c = new (std::nothrow) TPageCache{};
  if (!c) return 0;
  if (!pagecache::PoolInit(*c, pages, &kHooks, false, true, kReadAheadPages)) {
    delete c;
    return 0;
  }
  KernelGlobals->PageCache = c;
  return pages;
}

bool PageCacheFlush(TPageFile* file) {
  TPageCache* c = Cache();
  bool ok = !c || pagecache::Flush(*c, file);
  if (file && file->isOpen) ok = plat::FlushFileBuffers(FileCtlOsHandle(file->file)) && ok;
  return ok;
}

void PageCacheFree() {
  TPageCache* c = Cache();
  if (!c) return;
  pagecache::Flush(*c, nullptr);
  pagecache::PoolRelease(*c);
  delete c;
  KernelGlobals->PageCache = nullptr;
}

// ---- Files ------------------------------------------------------------------------

bool PageFileAlloc(TPageFile*& file) {
  file = new (std::nothrow) TPageFile{};
  if (!file) return false;
  ResetTable(file);
  return true;
}

void PageFileFree(TPageFile*& file) {
  if (!file) return;
  if (file->isOpen) PageFileClose(file, false);
  delete file;
  file = nullptr;
}

bool PageFileCreate(PCStr name, TPageFile* file) {
  if (!file || file->isOpen) return false;
  FileCtl f{};
  if (FCreateHandle(f, name) != 0) return false;
  ResetTable(file);
  file->file = f;
  file->isOpen = 1;
  StrFromView(file->name, ShortStr<255>::cap, StrView(name));
  alignas(kPageSize) uint8_t image[kPageSize] = {};
  PageHeaderInitBlank(*PageHeaderOf(image), 0);
  if (!pagecache::WritePageAt(FileCtlOsHandle(f), 0, image)) {
    ReportWriteFault(*file);
    PageFileClose(file, true);
    return false;
  }
  file->pages[0] = TPageEntry{-1, 1, kPageInUse};
  file->pageCount = 1;
  return true;
}

int16_t PageFileOpen(PCStr path, TPageFile* file) {
  if (!file || file->isOpen) return kPfOpenFailed;
  FileCtl f{};
  if (FOpenHandle(f, StrView(path), kReadWrite) != 0) return kPfOpenFailed;
  int64_t size = plat::GetFileSize(FileCtlOsHandle(f));
  int16_t result = kPfOk;
  if (size <= 0 || size % kPageSize != 0)
    result = kPfBadSize;
  else if (size / kPageSize > kMaxPages)
    result = kPfTooManyPages;
  if (result != kPfOk) {
    FCloseHandle(f);
    return result;
  }
  ResetTable(file);
  pagecache::TableOpen(*file, int(size / kPageSize));
  file->file = f;
  file->isOpen = 1;
  StrFromView(file->name, ShortStr<255>::cap, StrView(path));
  return kPfOk;
}

bool PageFileClose(TPageFile* file, bool deleteFile) {
  if (!file || !file->isOpen) return false;
  g_held.erase(file);
  TPageCache* c = Cache();
  bool ok = deleteFile || !c || pagecache::Flush(*c, file);
  if (c) pagecache::DropFile(*c, *file);
  DB_INVARIANT(deleteFile || !ok || plat::GetFileSize(FileCtlOsHandle(file->file)) == file->pageCount * kPageSize,
               kDbErrStoreInvariant, "1: whole pages");
  if (FCloseHandle(file->file) != 0) ok = false;
  if (deleteFile && FDelete(file->name) != 0) ok = false;
  ResetTable(file);
  file->isOpen = 0;
  file->name = "";
  return ok;
}

void PageFileName(const TPageFile* file, PStr name, int cap) {
  StrFromView(name, cap, file && file->isOpen ? file->name.view() : std::string_view());
}

// ---- Pages --------------------------------------------------------------------------

bool PageFetch(TPageFile* file, int16_t page, uint8_t*& ptr, bool changed) {
  ptr = nullptr;
  if (!file || !file->isOpen || page < 0 || page >= file->pageCount) {
    ReportDbError(kDbErrRead);
    return false;
  }
  Slot* s = SlotOf(file, page);
  if (!s) return false;
  if (changed && file->scratch) s->changed = 1;
  else if (changed) pagecache::MarkChanged(*s);
  ptr = s->buf;
  return true;
}

bool PageAppend(TPageFile* file, int16_t n, uint8_t*& ptr) {
  ptr = nullptr;
  if (!file || !file->isOpen) return false;
  Slot* s = AppendPages(file, n, false);
  if (!s) return false;
  ptr = s->buf;
  return true;
}

// ---- Chunks ----------------------------------------------------------------------------

bool BlockAlloc(TPageFile* file, TLglAddr& addr, TChunk*& ptr) {
  ptr = nullptr;
  if (!file || !file->isOpen) return false;
  if (!pagecache::CountPages(*file, FileCtlOsHandle(file->file))) {
    ReportDbError(kDbErrRead);
    return false;
  }
  Slot* s = nullptr;
  int page = -1, offset = 0;
  int hint = file->allocHint;
  const THeldSet* held = HeldOf(file);
  if (hint >= 0 && hint < file->pageCount && PageHasRoom(file, held, hint) &&
      (offset = TakeChunk(file, hint, held, s)) != 0)
    page = hint;
  for (int p = file->pageCount - 1; page < 0 && p >= 0; --p)
    if (PageHasRoom(file, held, p) && (offset = TakeChunk(file, p, held, s)) != 0) page = p;
  if (page < 0) {
    s = AppendPages(file, file->pageCount, true);
    if (!s) return false;
    page = s->page;
    offset = kChunkSize;
  }
  DB_INVARIANT(offset >= kChunkSize, kDbErrStoreInvariant, "5: the header's own place is never handed out");
  file->allocHint = int16_t(page);
  addr = MakeLglAddr(uint16_t(page), uint16_t(offset));
  ptr = ChunkAt(s->buf, offset);
  std::memset(ptr, 0, kChunkSize);
  pagecache::MarkChanged(*s);
  return true;
}

bool BlockFree(TPageFile* file, const TLglAddr& addr) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, true)) return false;
  Slot* s = SlotOf(file, addr.page);
  if (!s) return false;
  if (!pagecache::MarkChunk(*s, addr.offset / kChunkSize, false, false)) {
    ReportDbError(kDbErrChunkFree);
    return false;
  }
  const int chunk = addr.offset / kChunkSize;
  if (g_holdQuery && g_holdQuery(file)) {
    THeldSet& h = g_held[file];
    if (h.freedInStep.insert(HeldKey(addr.page, chunk)).second) HoldChunk(h, HeldKey(addr.page, chunk), true);
  }
  HeldUseChanged(file, addr.page, chunk, false);
  return true;
}

void BlockFreeHoldSet(bool (*query)(const TPageFile*)) { g_holdQuery = query; }

void BlockFreeRelease(const TPageFile* file) {
  THeldSet* h = HeldOf(file);
  if (!h) return;
  for (uint32_t key : h->freedInStep) UnholdChunk(*h, key);
  h->freedInStep.clear();
  DropEmpty(file);
}

bool BlockReserve(TPageFile* file, const TLglAddr& addr) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, false)) return false;
  Slot* s = SlotOf(file, addr.page);
  if (!s) return false;
  const int chunk = addr.offset / kChunkSize;
  HoldChunk(g_held[file], HeldKey(addr.page, chunk), !PageChunkUsed(*PageHeaderOf(s->buf), chunk));
  return true;
}

void BlockUnreserve(const TPageFile* file, const TLglAddr& addr) {
  THeldSet* h = HeldOf(file);
  if (!h || IsNil(addr)) return;
  UnholdChunk(*h, HeldKey(addr.page, addr.offset / kChunkSize));
  DropEmpty(file);
}

int BlockHeldCount(const TPageFile* file) {
  const THeldSet* h = HeldOf(file);
  return h ? int(h->chunks.size()) : 0;
}

bool BlockMarkUse(TPageFile* file, const TLglAddr& addr, bool used) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, true)) return false;
  Slot* s = SlotOf(file, addr.page);
  if (!s) return false;
  pagecache::MarkChunk(*s, addr.offset / kChunkSize, used, false);
  HeldUseChanged(file, addr.page, addr.offset / kChunkSize, used);
  return true;
}

void BlockFreeAll(TPageFile* file) {
  if (!file || !file->isOpen) return;
  for (int p = 0; p < file->pageCount; ++p) {
    if (file->pages[p].used == 0) continue;  // counted empty
    Slot* s = SlotOf(file, p);
    if (!s) continue;
    for (int i = 1; i < kChunksPerPage; ++i)
      if (PageChunkUsed(*PageHeaderOf(s->buf), i)) {
        pagecache::MarkChunk(*s, i, false, false);
        HeldUseChanged(file, p, i, false);
      }
  }
  file->allocHint = -1;
}

// BlockInUse past its inline path: the address is bad, or the page is not cached.
bool BlockInUseLoad(TPageFile* file, const TLglAddr& addr) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, false)) return false;
  Slot* s = SlotOf(file, addr.page);
  return s && PageChunkUsed(*PageHeaderOf(s->buf), addr.offset / kChunkSize);
}

// BlockPtr past its inline path: the address is bad, or the page is not cached.
TChunk* BlockPtrLoad(TPageFile* file, const TLglAddr& addr, bool write) {
  if (!file || !file->isOpen) {
    ReportDbError(kDbErrPage);
    return nullptr;
  }
  if (!ChunkAddrOk(file, addr, true)) return nullptr;
  Slot* s = SlotOf(file, addr.page);
  if (!s) return nullptr;
  if (write) pagecache::MarkChanged(*s);
  return ChunkAt(s->buf, addr.offset);
}
