// The page store: page files, the page cache, chunk allocation.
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
//     cached image when cached, else the header on file). Bitmaps change
//     only through the store (BlockAlloc, BlockFree, BlockMarkUse): BlockPtr
//     never gives out the header (offset 0), and callers of PageFetch leave
//     it alone. Should a count still go stale, the allocator re-counts the
//     page it finds full.
//  5. Bit 0 of bitmap word 0 (the header's own place) is always set; chunk 0
//     is never handed out.
//  6. A changed buffer is written back before its slot takes another page
//     and before its file is closed, unless the file is being deleted. A
//     page that cannot be written is reported (database error 20 or 21) and
//     stays changed in its slot, which is then not reused; closing the file
//     reports it and gives false.
//  7. A buffer or chunk pointer stays valid until a later store call loads
//     another page into the cache; the slot reused is the least recently
//     used one, so the pages of the last few accesses stay where they are.
//  8. The use list holds every slot once; free slots sit at its lru end.
//
// States of a page in the cache (slot flag changed; every access also moves
// the slot to the mru end of the use list)
//
//   absent ──LoadPage (PageFetch, BlockPtr, BlockAlloc, BlockFree on a miss)──> CLEAN
//   absent ──AppendPages (PageAppend, BlockAlloc with no room)───────────────> DIRTY
//   CLEAN, WRITTEN ──MarkChanged (BlockPtr write, PageFetch changed,
//                    BlockAlloc, BlockFree, BlockMarkUse)───────────────────> DIRTY
//   DIRTY ──WriteSlot (PageCacheFlush, PageFileClose, TakeSlot)────────────> WRITTEN
//   CLEAN, WRITTEN ──TakeSlot (reuses the least recently used slot),
//                    DropFile (PageFileClose), PageCacheFree───────────────> absent
//
// WRITTEN is CLEAN reached by a write-back: buffer and file agree.

#include "kernel/database/pagestore.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "kernel/base/globals.h"
#include "kernel/database/dbcheck.h"
#include "kernel/database/dberror.h"
#include "platform/sys/files.h"

namespace {

TPageCache* Cache() { return KernelGlobals ? KernelGlobals->PageCache : nullptr; }

constexpr uint16_t kReadWrite = 2;  // FileCtl open mode: read and write, shared

// Moves the handle to the start of a page; no call when it is there already
// (pages read or written one after the other need no seek).
bool SeekPage(TPageFile* f, int page) {
  int32_t pos = int32_t(page) * kPageSize;
  if (f->filePos == pos) return true;
  f->filePos = -1;
  if (FSeekAbs(f->file, pos) != 0) return false;
  f->filePos = pos;
  return true;
}

// Reads or writes one whole page at the handle's position.
bool ReadPage(TPageFile* f, uint8_t* buf) {
  bool ok = FReadBlock(f->file, buf, kPageSize) == 0;
  f->filePos = ok ? f->filePos + kPageSize : -1;
  return ok;
}
bool WritePage(TPageFile* f, const uint8_t* buf) {
  bool ok = FWriteBlock(f->file, buf, kPageSize) == 0;
  f->filePos = ok ? f->filePos + kPageSize : -1;
  return ok;
}

// Writes a changed slot back to its file.
bool WriteSlot(TPageCache& c, TCacheSlot& s) {
  if (!SeekPage(s.owner, s.page)) {
    ReportDbError(kDbErrSeek);
    return false;
  }
  if (!WritePage(s.owner, s.buf)) {
    ReportDbError(kDbErrWrite);
    return false;
  }
  s.changed = 0;
  ++c.writes;
  return true;
}

// ---- Use list ----

void Unlink(TPageCache& c, int i) {
  TCacheSlot& s = c.slots[i];
  (s.prev >= 0 ? c.slots[s.prev].next : c.mru) = s.next;
  (s.next >= 0 ? c.slots[s.next].prev : c.lru) = s.prev;
}

void PushMru(TPageCache& c, int i) {
  TCacheSlot& s = c.slots[i];
  s.prev = -1;
  s.next = c.mru;
  (c.mru >= 0 ? c.slots[c.mru].prev : c.lru) = int16_t(i);
  c.mru = int16_t(i);
}

void PushLru(TPageCache& c, int i) {
  TCacheSlot& s = c.slots[i];
  s.next = -1;
  s.prev = c.lru;
  (c.lru >= 0 ? c.slots[c.lru].next : c.mru) = int16_t(i);
  c.lru = int16_t(i);
}

// Marks a slot used now.
inline void Touch(TPageCache& c, int i) {
  if (c.mru == i) return;
  Unlink(c, i);
  PushMru(c, i);
}

// Frees a slot (its page is no longer cached) and puts it at the lru end.
void Detach(TPageCache& c, int i) {
  TCacheSlot& s = c.slots[i];
  s.owner->pages[s.page].slot = -1;
  s.owner = nullptr;
  s.page = -1;
  s.changed = 0;
  Unlink(c, i);
  PushLru(c, i);
}

// A slot for a new page: the least recently used one, written back first
// when changed (one that cannot be written is passed over). -1 when no slot
// can be had.
int TakeSlot(TPageCache& c) {
  for (int i = c.lru; i >= 0; i = c.slots[i].prev) {
    TCacheSlot& s = c.slots[i];
    if (!s.owner) return i;
    if (!s.changed || WriteSlot(c, s)) {
      DB_INVARIANT(!s.changed, kDbErrStoreInvariant, "6: a changed buffer is written back before reuse");
      Detach(c, i);
      return i;
    }
  }
  return -1;
}

// Puts a slot to work for page p of file f.
void Attach(TPageCache& c, int i, TPageFile* f, int p) {
  TCacheSlot& s = c.slots[i];
  s.owner = f;
  s.page = int16_t(p);
  s.changed = 0;
  Touch(c, i);
  f->pages[p].slot = int16_t(i);
}

// Reads page p into the cache; the slot, or -1 after reporting error 36.
int LoadPage(TPageFile* f, int p) {
  TPageCache* c = Cache();
  int i = (c && p >= 0 && p < f->pageCount) ? TakeSlot(*c) : -1;
  if (i < 0) {
    ReportDbError(kDbErrRead);
    return -1;
  }
  uint8_t* buf = c->slots[i].buf;
  if (!SeekPage(f, p) || !ReadPage(f, buf)) {
    ReportDbError(kDbErrRead);
    return -1;
  }
  Attach(*c, i, f, p);
  f->pages[p].used = uint8_t(PageBitmapCount(*PageHeaderOf(buf)));
  ++c->reads;
  return i;
}

// The cached slot of page p, loading it on a miss; marks it used now.
TCacheSlot* SlotOf(TPageFile* f, int p) {
  int i = f->pages[p].slot;
  if (i < 0 && (i = LoadPage(f, p)) < 0) return nullptr;
  TPageCache* c = Cache();
  DB_INVARIANT(c->slots[i].owner == f && c->slots[i].page == p, kDbErrStoreInvariant, "3: a page is cached once");
  Touch(*c, i);
  return &c->slots[i];
}

void MarkChanged(TCacheSlot& s) { s.changed = 1; }

// Writes every changed slot of the file (every file when nil).
bool FlushSlots(TPageFile* f) {
  TPageCache* c = Cache();
  if (!c) return true;
  bool ok = true;
  for (int i = 0; i < c->count; ++i) {
    TCacheSlot& s = c->slots[i];
    if (s.owner && s.changed && (!f || s.owner == f)) ok = WriteSlot(*c, s) && ok;
  }
  return ok;
}

void DropFile(TPageFile* f) {
  TPageCache* c = Cache();
  if (!c) return;
  for (int i = 0; i < c->count; ++i)
    if (c->slots[i].owner == f) Detach(*c, i);
}

void ResetTable(TPageFile* f) {
  for (TPageEntry& e : f->pages) e = TPageEntry{-1, 0, 0};
  f->pageCount = 0;
  f->allocHint = -1;
  f->filePos = -1;
}

// Cuts the file back to its counted pages after a failed append.
void CutBack(TPageFile* f) {
  if (SeekPage(f, f->pageCount)) plat::SetEndOfFile(FileCtlOsHandle(f->file));
}

// Reads the header of every page into the page table, front to back in
// blocks of pages (one read per block rather than a seek and a read per
// page). False on a short read.
bool ScanHeaders(FileCtl& f, TPageFile* file, int count) {
  constexpr int kBlockPages = 16;
  auto* block = new (std::nothrow) uint8_t[size_t(kBlockPages) * kPageSize];
  bool ok = block && FSeekAbs(f, 0) == 0;
  for (int p = 0; ok && p < count; p += kBlockPages) {
    int n = count - p < kBlockPages ? count - p : kBlockPages;
    ok = FReadBlock(f, block, n * kPageSize) == 0;
    for (int k = 0; ok && k < n; ++k)
      file->pages[p + k] =
          TPageEntry{-1, uint8_t(PageBitmapCount(*PageHeaderOf(block + k * kPageSize))), kPageInUse};
  }
  delete[] block;
  return ok;
}

// Appends pages pageCount..n (blank; page n as the new-page image with chunk
// 1 reserved when reserveFirst) and caches page n, marked changed.
TCacheSlot* AppendPages(TPageFile* f, int n, bool reserveFirst) {
  if (n < f->pageCount || n >= kMaxPages) return nullptr;
  uint8_t image[kPageSize];
  for (int p = f->pageCount; p <= n; ++p) {
    std::memset(image, 0, sizeof image);
    if (reserveFirst && p == n)
      PageImageNew(image, p);
    else
      PageHeaderInitBlank(*PageHeaderOf(image), p);
    if (!SeekPage(f, p)) {
      ReportDbError(kDbErrSeek);
      return nullptr;
    }
    if (!WritePage(f, image)) {
      ReportDbError(kDbErrWrite);
      CutBack(f);
      return nullptr;
    }
    f->pages[p] = TPageEntry{-1, uint8_t(PageBitmapCount(*PageHeaderOf(image))), kPageInUse};
    f->pageCount = int16_t(p + 1);
  }
  TPageCache* c = Cache();
  int i = c ? TakeSlot(*c) : -1;
  if (i < 0) {
    ReportDbError(kDbErrRead);
    return nullptr;
  }
  Attach(*c, i, f, n);
  std::memcpy(c->slots[i].buf, image, kPageSize);
  MarkChanged(c->slots[i]);
  return &c->slots[i];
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

// Marks a chunk of a cached page and keeps the page table's count in step.
bool MarkChunk(TPageFile* f, TCacheSlot& s, int chunk, bool used) {
  TPageHeader& h = *PageHeaderOf(s.buf);
  bool flipped = PageMarkChunk(h, chunk, used);
  if (flipped) MarkChanged(s);
  f->pages[s.page].used = uint8_t(PageBitmapCount(h));
  return flipped;
}

// Takes the lowest free chunk of page p; its offset, or 0 when the page
// turned out to be full.
// Chunks freed while their file's undo step is open; BlockAlloc passes them
// over until the step ends (see BlockFreeHoldSet).
bool (*g_holdQuery)(const TPageFile*) = nullptr;
std::unordered_map<const TPageFile*, std::unordered_set<uint32_t>> g_held;

uint32_t HeldKey(int page, int chunk) { return uint32_t(page) << 8 | uint32_t(chunk); }

bool Held(const TPageFile* f, int page, int chunk) {
  auto it = g_held.find(f);
  return it != g_held.end() && it->second.count(HeldKey(page, chunk)) != 0;
}

int TakeChunk(TPageFile* f, int p, TCacheSlot*& slot) {
  slot = SlotOf(f, p);
  if (!slot) return 0;
  const TPageHeader& h = *PageHeaderOf(slot->buf);
  int c = PageFirstFreeChunk(h);
  if (c < 0) {
    f->pages[p].used = kChunksPerPage;
    return 0;
  }
  while (c < kChunksPerPage && (PageChunkUsed(h, c) || Held(f, p, c))) ++c;
  if (c >= kChunksPerPage) return 0;  // only held chunks are free here
  DB_INVARIANT(c > 0, kDbErrStoreInvariant, "5: the header's own place is marked used");
  MarkChunk(f, *slot, c, true);
  return c * kChunkSize;
}

}  // namespace

// ---- Cache ----------------------------------------------------------------------

int16_t PageCacheCreate(int16_t pages) {
  if (!KernelGlobals) return 0;
  if (KernelGlobals->PageCache) return KernelGlobals->PageCache->count;
  if (pages < 1) pages = kDefaultCachePages;
  auto* c = new (std::nothrow) TPageCache{};
  if (!c) return 0;
  c->slots = new (std::nothrow) TCacheSlot[size_t(pages)]{};
  c->memory = new (std::nothrow) uint8_t[size_t(pages) * kPageSize];
  if (!c->slots || !c->memory) {
    delete[] c->slots;
    delete[] c->memory;
    delete c;
    return 0;
  }
  c->count = pages;
  c->mru = c->lru = -1;
  for (int i = 0; i < pages; ++i) {
    c->slots[i].page = -1;
    c->slots[i].buf = c->memory + size_t(i) * kPageSize;
    PushLru(*c, i);
  }
  KernelGlobals->PageCache = c;
  return pages;
}

bool PageCacheFlush(TPageFile* file) {
  bool ok = FlushSlots(file);
  if (file && file->isOpen) ok = plat::FlushFileBuffers(FileCtlOsHandle(file->file)) && ok;
  return ok;
}

void PageCacheFree() {
  TPageCache* c = Cache();
  if (!c) return;
  FlushSlots(nullptr);
  for (int i = 0; i < c->count; ++i)
    if (c->slots[i].owner) Detach(*c, i);
  delete[] c->slots;
  delete[] c->memory;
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
  uint8_t image[kPageSize] = {};
  PageHeaderInitBlank(*PageHeaderOf(image), 0);
  file->filePos = 0;
  if (!WritePage(file, image)) {
    ReportDbError(kDbErrWrite);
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
  int count = int(size / kPageSize);
  if (!ScanHeaders(f, file, count)) {
    FCloseHandle(f);
    ResetTable(file);
    return kPfBadSize;
  }
  file->file = f;
  file->pageCount = int16_t(count);
  file->isOpen = 1;
  StrFromView(file->name, ShortStr<255>::cap, StrView(path));
  return kPfOk;
}

bool PageFileClose(TPageFile* file, bool deleteFile) {
  if (!file || !file->isOpen) return false;
  BlockFreeRelease(file);
  bool ok = deleteFile || FlushSlots(file);
  DropFile(file);
  DB_INVARIANT(deleteFile || !ok || plat::GetFileSize(FileCtlOsHandle(file->file)) == file->pageCount * kPageSize, kDbErrStoreInvariant, "1: whole pages");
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
  TCacheSlot* s = SlotOf(file, page);
  if (!s) return false;
  if (changed) MarkChanged(*s);
  ptr = s->buf;
  return true;
}

bool PageAppend(TPageFile* file, int16_t n, uint8_t*& ptr) {
  ptr = nullptr;
  if (!file || !file->isOpen) return false;
  TCacheSlot* s = AppendPages(file, n, false);
  if (!s) return false;
  ptr = s->buf;
  return true;
}

// ---- Chunks ----------------------------------------------------------------------------

bool BlockAlloc(TPageFile* file, TLglAddr& addr, TChunk*& ptr) {
  ptr = nullptr;
  if (!file || !file->isOpen) return false;
  TCacheSlot* s = nullptr;
  int page = -1, offset = 0;
  int hint = file->allocHint;
  if (hint >= 0 && hint < file->pageCount && file->pages[hint].used < kChunksPerPage &&
      (offset = TakeChunk(file, hint, s)) != 0)
    page = hint;
  for (int p = file->pageCount - 1; page < 0 && p >= 0; --p)
    if (file->pages[p].used < kChunksPerPage && (offset = TakeChunk(file, p, s)) != 0) page = p;
  if (page < 0) {
    s = AppendPages(file, file->pageCount, true);
    if (!s) return false;
    page = s->page;
    offset = kChunkSize;
  }
  file->allocHint = int16_t(page);
  addr = MakeLglAddr(uint16_t(page), uint16_t(offset));
  ptr = ChunkAt(s->buf, offset);
  std::memset(ptr, 0, kChunkSize);
  MarkChanged(*s);
  return true;
}

bool BlockFree(TPageFile* file, const TLglAddr& addr) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, true)) return false;
  TCacheSlot* s = SlotOf(file, addr.page);
  if (!s) return false;
  if (!MarkChunk(file, *s, addr.offset / kChunkSize, false)) {
    ReportDbError(kDbErrChunkFree);
    return false;
  }
  if (g_holdQuery && g_holdQuery(file)) g_held[file].insert(HeldKey(addr.page, addr.offset / kChunkSize));
  return true;
}

void BlockFreeHoldSet(bool (*query)(const TPageFile*)) { g_holdQuery = query; }

void BlockFreeRelease(const TPageFile* file) { g_held.erase(file); }

int BlockHeldCount(const TPageFile* file) {
  auto it = g_held.find(file);
  return it == g_held.end() ? 0 : int(it->second.size());
}

bool BlockMarkUse(TPageFile* file, const TLglAddr& addr, bool used) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, true)) return false;
  TCacheSlot* s = SlotOf(file, addr.page);
  if (!s) return false;
  MarkChunk(file, *s, addr.offset / kChunkSize, used);
  return true;
}

bool BlockInUse(TPageFile* file, const TLglAddr& addr) {
  if (!file || !file->isOpen || !ChunkAddrOk(file, addr, false)) return false;
  TCacheSlot* s = SlotOf(file, addr.page);
  return s && PageChunkUsed(*PageHeaderOf(s->buf), addr.offset / kChunkSize);
}

TChunk* BlockPtr(TPageFile* file, const TLglAddr& addr, bool write) {
  // Fast path: a good address on a cached page.
  if (file && !IsNil(addr) && addr.page < file->pageCount && !(addr.offset & (kChunkSize - 1)) &&
      addr.offset >= kChunkSize && addr.offset < kPageSize) {
    int i = file->pages[addr.page].slot;
    if (i >= 0) {
      TPageCache& c = *Cache();
      Touch(c, i);
      TCacheSlot& s = c.slots[i];
      if (write) MarkChanged(s);
      return ChunkAt(s.buf, addr.offset);
    }
  }
  if (!file || !file->isOpen) {
    ReportDbError(kDbErrPage);
    return nullptr;
  }
  if (!ChunkAddrOk(file, addr, true)) return nullptr;
  TCacheSlot* s = SlotOf(file, addr.page);
  if (!s) return nullptr;
  if (write) MarkChanged(*s);
  return ChunkAt(s->buf, addr.offset);
}
