// The page cache shared by the drawing database and the drawing-file
// library: use list, slot replacement, loads (reading ahead when a file is
// read front to back) and write-backs, and the scans of a file's page
// headers. See pagecache.h for the invariants.
//
// States of a page (every access also moves its slot to the mru end):
//
//   absent ──Fetch (load on a miss, or read ahead)─────────> CLEAN
//   absent ──AttachImage (a page just appended)───────────> DIRTY
//   CLEAN ──MarkChanged, MarkChunk─────────────────────────> DIRTY
//   DIRTY ──WriteBack (Flush, TakeSlot)────────────────────> CLEAN
//   CLEAN ──TakeSlot (slot reused), DropFile───────────────> absent
#include "libs/pagecache/pagecache.h"

#include <cstring>
#include <new>

namespace pagecache {

namespace {

constexpr int kBlockPages = 16;  // pages per read of a scan
constexpr std::align_val_t kBufAlign{kPageSize};

}  // namespace

uint8_t* NewBuffers(size_t pages) {
  return static_cast<uint8_t*>(::operator new[](pages * kPageSize, kBufAlign, std::nothrow));
}
void DeleteBuffers(uint8_t* p) {
  if (p) ::operator delete[](p, kBufAlign);
}

namespace {

plat::FileHandle HandleOf(const Pool& c, const PagedFile& f) { return c.hooks->handle(f); }

void Report(const Pool& c, const PagedFile& f, Fault what) {
  if (c.hooks->fault) c.hooks->fault(f, what);
}

// ---- Use list ----

void Unlink(Pool& c, int i) {
  Slot& s = c.slotTable[i];
  (s.prev >= 0 ? c.slotTable[s.prev].next : c.mru) = s.next;
  (s.next >= 0 ? c.slotTable[s.next].prev : c.lru) = s.prev;
}

// Puts slot i at one end of the use list.
void LinkAtEnd(Pool& c, int i, bool atMru) {
  Slot& s = c.slotTable[i];
  int16_t& end = atMru ? c.mru : c.lru;
  int16_t& other = atMru ? c.lru : c.mru;
  int16_t& outward = atMru ? s.prev : s.next;
  int16_t& inward = atMru ? s.next : s.prev;
  outward = -1;
  inward = end;
  if (end >= 0)
    (atMru ? c.slotTable[end].prev : c.slotTable[end].next) = int16_t(i);
  else
    other = int16_t(i);
  end = int16_t(i);
}

inline void Touch(Pool& c, int i) {
  if (c.mru == i) return;
  Unlink(c, i);
  LinkAtEnd(c, i, true);
}

// Frees a slot (its page is no longer cached) and puts it at the lru end.
void Detach(Pool& c, int i) {
  Slot& s = c.slotTable[i];
  s.owner->pages[s.page].slot = -1;
  s.owner = nullptr;
  s.page = -1;
  s.changed = 0;
  Unlink(c, i);
  LinkAtEnd(c, i, false);
}

// Sets page p's count from its bitmap.
void SetCount(PagedFile& f, int p, int count) {
  if (f.pages[p].used == kCountUnknown && f.uncounted > 0) --f.uncounted;
  f.pages[p].used = uint8_t(count);
}

void Attach(Pool& c, int i, PagedFile& f, int p) {
  Slot& s = c.slotTable[i];
  s.owner = &f;
  f.pool = &c;
  s.page = int16_t(p);
  s.changed = 0;
  Touch(c, i);
  f.pages[p].slot = int16_t(i);
}

}  // namespace

// ---- Pool ----------------------------------------------------------------------------

bool PoolInit(Pool& c, int count, const PoolHooks* hooks, bool lazy, bool passOverUnwritable,
              int readAhead) {
  c = Pool{};
  if (count < 1 || count > kMaxPages) return false;
  c.slotTable = new (std::nothrow) Slot[size_t(count)]{};
  if (!lazy) c.memory = NewBuffers(size_t(count));
  if (!c.slotTable || (!lazy && !c.memory)) {
    delete[] c.slotTable;
    DeleteBuffers(c.memory);
    c = Pool{};
    return false;
  }
  c.count = int16_t(count);
  c.mru = c.lru = -1;
  c.hooks = hooks;
  c.passOverUnwritable = passOverUnwritable;
  c.readAhead = int16_t(readAhead < 0 ? 0 : readAhead > kBlockPages * 4 ? kBlockPages * 4 : readAhead);
  for (int i = 0; i < count; ++i) {
    c.slotTable[i].page = -1;
    c.slotTable[i].buf = lazy ? nullptr : c.memory + size_t(i) * kPageSize;
    LinkAtEnd(c, i, true);  // slot 0 ends at the lru end: taken first
  }
  return true;
}

void PoolRelease(Pool& c) {
  for (int i = 0; i < c.count; ++i) {
    if (c.slotTable[i].owner) Detach(c, i);
    if (!c.memory) DeleteBuffers(c.slotTable[i].buf);
  }
  delete[] c.slotTable;
  DeleteBuffers(c.memory);
  c = Pool{};
}

// ---- Page tables ----------------------------------------------------------------------

void TableReset(PagedFile& f, uint8_t used) {
  for (PageEntry& e : f.pages) e = PageEntry{-1, used, 0};
  f.pageCount = 0;
  f.lastLoaded = -1;
  f.uncounted = 0;
}

bool ReadPageAt(plat::FileHandle h, int page, uint8_t* buf) {
  uint32_t done = 0;
  return plat::ReadFileAt(h, int64_t(page) * kPageSize, buf, kPageSize, &done) && done == kPageSize;
}

bool WritePageAt(plat::FileHandle h, int page, const uint8_t* buf) {
  return plat::WriteFileAt(h, int64_t(page) * kPageSize, buf, kPageSize);
}

void TableOpen(PagedFile& f, int count) {
  if (count < 0) count = 0;
  if (count > kMaxPages) count = kMaxPages;
  for (int p = 0; p < count; ++p) f.pages[p] = PageEntry{-1, kCountUnknown, kPageExists};
  f.pageCount = int16_t(count);
  f.uncounted = int16_t(count);
}

bool CountPages(PagedFile& f, plat::FileHandle h) {
  if (f.uncounted <= 0) return true;
  uint8_t* block = NewBuffers(size_t(kBlockPages));
  if (!block) return false;
  bool ok = true;
  for (int p = 0; ok && f.uncounted > 0 && p < f.pageCount;) {
    if (f.pages[p].used != kCountUnknown || f.pages[p].slot >= 0) {
      ++p;
      continue;
    }
    int n = 1;
    while (n < kBlockPages && p + n < f.pageCount && f.pages[p + n].used == kCountUnknown &&
           f.pages[p + n].slot < 0)
      ++n;
    uint32_t want = uint32_t(n) * kPageSize, done = 0;
    ok = plat::ReadFileAt(h, int64_t(p) * kPageSize, block, want, &done) && done == want;
    for (int k = 0; ok && k < n; ++k) SetCount(f, p + k, PageBitmapCount(*PageHeaderOf(block + k * kPageSize)));
    p += n;
  }
  DeleteBuffers(block);
  return ok;
}

int ScanHeaders(PagedFile& f, plat::FileHandle h, int maxPages) {
  int p = 0;
  uint8_t hdr[kPageHeaderSize];
  for (; p < maxPages; ++p) {
    uint32_t done = 0;
    if (!plat::ReadFileAt(h, int64_t(p) * kPageSize, hdr, kPageHeaderSize, &done) || done != kPageHeaderSize)
      break;
    f.pages[p].used = uint8_t(PageBitmapCount(*PageHeaderOf(hdr)));
    f.pages[p].flags |= kPageExists;
  }
  f.pageCount = int16_t(p);
  return p;
}

// ---- Pages ------------------------------------------------------------------------------

void TouchSlot(Pool& c, int i) { Touch(c, i); }

int TakeSlot(Pool& c, const PagedFile& forFile) {
  for (int i = c.lru; i >= 0; i = c.slotTable[i].prev) {
    Slot& s = c.slotTable[i];
    if (!s.owner) {
      if (!s.buf && !(s.buf = NewBuffers(1))) {
        Report(c, forFile, Fault::NoMemory);
        return -1;
      }
      return i;
    }
    ++c.replacements;
    if (s.changed && !WriteBack(c, s)) {
      if (c.passOverUnwritable) continue;
      return -1;
    }
    Detach(c, i);
    return i;
  }
  Report(c, forFile, Fault::NoSlot);
  return -1;
}

namespace {

// Slots for pages p+1, p+2, ... read ahead with p: uncached pages of the
// file, each slot free or clean (nothing is written back to read ahead), at
// most a quarter of the pool. The count of slots taken and attached.
int TakeAhead(Pool& c, PagedFile& f, int p, int* taken) {
  int want = c.readAhead - 1;
  if (want > c.count / 4) want = c.count / 4;
  int n = 0;
  for (int q = p + 1; n < want && q < f.pageCount && f.pages[q].slot < 0; ++q, ++n) {
    int i = c.lru;
    if (i < 0 || (c.slotTable[i].owner && c.slotTable[i].changed) || !c.slotTable[i].buf) break;
    if (c.slotTable[i].owner) {
      ++c.replacements;
      Detach(c, i);
    }
    Attach(c, i, f, q);
    taken[n] = i;
  }
  return n;
}

}  // namespace

Slot* Fetch(Pool& c, PagedFile& f, int p) {
  if (Slot* s = Cached(c, f, p)) return s;
  int i = TakeSlot(c, f);
  if (i < 0) return nullptr;
  Attach(c, i, f, p);
  int ahead[kBlockPages * 4];
  int n = c.readAhead > 1 && p == f.lastLoaded + 1 ? TakeAhead(c, f, p, ahead) : 0;
  bool read = false;
  if (n > 0) {
    plat::IoPiece pieces[kBlockPages * 4];
    pieces[0] = {c.slotTable[i].buf, kPageSize};
    for (int k = 0; k < n; ++k) pieces[k + 1] = {c.slotTable[ahead[k]].buf, kPageSize};
    uint32_t want = uint32_t(n + 1) * kPageSize, done = 0;
    read = plat::ReadFileAtV(HandleOf(c, f), int64_t(p) * kPageSize, pieces, n + 1, &done) && done == want;
    for (int k = 0; k < n; ++k) {
      Slot& s = c.slotTable[ahead[k]];
      if (read) {
        SetCount(f, s.page, PageBitmapCount(*PageHeaderOf(s.buf)));
        ++c.reads;
      } else {
        Detach(c, ahead[k]);
      }
    }
    if (read) f.lastLoaded = int16_t(p + n);
  }
  if (!read) {
    if (!ReadPageAt(HandleOf(c, f), p, c.slotTable[i].buf)) {
      Detach(c, i);
      Report(c, f, Fault::Read);
      return nullptr;
    }
    f.lastLoaded = int16_t(p);
  }
  Touch(c, i);
  SetCount(f, p, PageBitmapCount(*PageHeaderOf(c.slotTable[i].buf)));
  ++c.reads;
  return &c.slotTable[i];
}

Slot* AttachImage(Pool& c, PagedFile& f, int p, const uint8_t* image) {
  int i = TakeSlot(c, f);
  if (i < 0) return nullptr;
  Attach(c, i, f, p);
  std::memcpy(c.slotTable[i].buf, image, kPageSize);
  MarkChanged(c.slotTable[i]);
  return &c.slotTable[i];
}

bool WriteBack(Pool& c, Slot& s) {
  if (!s.owner || !s.changed) return true;
  if (!WritePageAt(HandleOf(c, *s.owner), s.page, s.buf)) {
    Report(c, *s.owner, Fault::Write);
    return false;
  }
  s.changed = 0;
  ++c.writes;
  return true;
}

uint64_t& ChangeCounter() {
  static uint64_t count = 0;
  return count;
}

bool Flush(Pool& c, const PagedFile* f) {
  bool ok = true;
  for (int i = 0; i < c.count; ++i) {
    Slot& s = c.slotTable[i];
    if (s.owner && s.changed && (!f || s.owner == f)) ok = WriteBack(c, s) && ok;
  }
  return ok;
}

void DropFile(Pool& c, const PagedFile& f) {
  for (int i = 0; i < c.count; ++i)
    if (c.slotTable[i].owner == &f) Detach(c, i);
}

// ---- Chunks ---------------------------------------------------------------------------------

bool MarkChunkInHeader(uint8_t* page, int c, bool used, bool recountHeader, int* count) {
  TPageHeader& h = *PageHeaderOf(page);
  bool flipped = PageMarkChunk(h, c, used);
  *count = PageBitmapCount(h);
  if (recountHeader) h.inUse.set(int16_t(*count));
  return flipped;
}

bool MarkChunk(Slot& s, int c, bool used, bool recountHeader) {
  uint8_t& kept = s.owner->pages[s.page].used;
  if (kept == kCountUnknown) {
    int count = 0;
    bool flipped = MarkChunkInHeader(s.buf, c, used, recountHeader, &count);
    if (flipped) MarkChanged(s);
    kept = uint8_t(count);
    return flipped;
  }
  // The kept count is the bitmap's (taken when the page was loaded): a flip
  // moves it by one, without counting the bitmap again.
  TPageHeader& h = *PageHeaderOf(s.buf);
  const bool flipped = PageMarkChunk(h, c, used);
  if (flipped) {
    kept = uint8_t(kept + (used ? 1 : -1));
    MarkChanged(s);
  }
  if (recountHeader) h.inUse.set(int16_t(kept));
  return flipped;
}

int TakeChunk(Slot& s, bool recountHeader, HeldTest held) {
  const TPageHeader& h = *PageHeaderOf(s.buf);
  int c = PageFirstFreeChunk(h);
  if (c < 0) {
    s.owner->pages[s.page].used = kChunksPerPage;
    return 0;
  }
  if (held)
    while (c < kChunksPerPage && (PageChunkUsed(h, c) || held(*s.owner, s.page, c))) ++c;
  if (c >= kChunksPerPage) return 0;  // only held chunks are free here
  MarkChunk(s, c, true, recountHeader);
  return c;
}

}  // namespace pagecache
