// Append runs (see appendrun.h): the chunk a run hands out is the one
// BlockAlloc would give; the run only skips BlockAlloc's searches and its
// write of each new page where the answer is known:
//  1. The page that gave the last chunk (allocHint), cached, with room, and
//     nothing of the file held: its lowest free chunk, as BlockAlloc takes it.
//  2. No page with room: BlockAlloc would append page pageCount as the
//     new-page image. The run counts the next page of its reserve instead
//     (already on file, blank) and caches the new-page image of it, changed.
//  3. Anything else (a hold, pages not counted yet, a page with room that is
//     not the hint, a page not cached): BlockAlloc.
// The reserve is pages pageCount .. reserveEnd - 1 of the file, written
// blank in one write; pages the store appends itself in the meantime
// (BlockAlloc's own appends) take its first pages over. A failed append cuts
// the file back to its counted pages: after BlockAlloc fails the reserve is
// written again before a page of it is counted.
#include "kernel/database/appendrun.h"

#include <cstring>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/dberror.h"
#include "platform/sys/files.h"

namespace {

constexpr int kReservePages = 64;  // blank pages written ahead at once (256 KiB)

struct TAppendRun {
  TPageFile* file = nullptr;
  int reserveEnd = 0;                  // pages below it are on file
  uint8_t* blank = nullptr;            // kReservePages blank page images (page buffers)
  // The last time no page had room: the cache's page reads then, the
  // file's pages then and those of them cached (reads < 0: none such).
  int32_t fullReads = -1;
  int fullPages = 0;
  std::vector<int16_t> fullCached;
};
TAppendRun g_run;

// True when a page of the file has room (no chunk is held). A page's count
// changes only while it is cached, and a page comes into the cache only by a
// read or by being appended: while the cache has read no page since the last
// time every page was full, only the pages cached then and those appended
// since can have room.
bool AnyPageWithRoom(TPageFile* f, const TPageCache* c) {
  if (c && g_run.fullReads == c->reads && g_run.fullPages <= f->pageCount) {
    for (int16_t p : g_run.fullCached)
      if (p < f->pageCount && f->pages[p].used < kChunksPerPage) return true;
    for (int p = g_run.fullPages; p < f->pageCount; ++p)
      if (f->pages[p].used < kChunksPerPage) return true;
  } else {
    for (int p = f->pageCount - 1; p >= 0; --p)
      if (f->pages[p].used < kChunksPerPage) return true;
  }
  g_run.fullReads = c ? c->reads : -1;
  g_run.fullPages = f->pageCount;
  g_run.fullCached.clear();
  if (c)
    for (int i = 0; i < c->count; ++i)
      if (c->slotTable[i].owner == f) g_run.fullCached.push_back(c->slotTable[i].page);
  return false;
}

plat::FileHandle HandleOf(TPageFile* f) { return FileCtlOsHandle(f->file); }

// Writes blank pages pageCount .. pageCount + kReservePages - 1 (fewer at
// the page limit) in one write; false (the file as it was) when none can be.
bool Refill(TPageFile* f) {
  const int first = f->pageCount;
  const int n = kMaxPages - first < kReservePages ? kMaxPages - first : kReservePages;
  if (n <= 0) return false;
  if (!g_run.blank) {
    if (!(g_run.blank = pagecache::NewBuffers(kReservePages))) return false;
    std::memset(g_run.blank, 0, size_t(kReservePages) * kPageSize);
  }
  for (int i = 0; i < n; ++i) PageHeaderInitBlank(*PageHeaderOf(g_run.blank + size_t(i) * kPageSize), first + i);
  if (!plat::WriteFileAt(HandleOf(f), int64_t(first) * kPageSize, g_run.blank, uint32_t(n) * kPageSize)) {
    plat::SetFileSize(HandleOf(f), int64_t(first) * kPageSize);
    g_run.reserveEnd = first;
    return false;
  }
  g_run.reserveEnd = first + n;
  return true;
}

// Counts the next page of the reserve and caches it as the new-page image
// (chunk 1 in use); its slot, or nil when BlockAlloc is to append instead.
pagecache::Slot* TakeReserved(TPageFile* f) {
  TPageCache* c = KernelGlobals ? KernelGlobals->PageCache : nullptr;
  const int n = f->pageCount;
  if (!c || n >= kMaxPages) return nullptr;
  if (g_run.reserveEnd <= n && !Refill(f)) return nullptr;
  uint8_t image[kPageSize];
  PageImageNew(image, n);
  f->pages[n] = TPageEntry{-1, uint8_t(PageBitmapCount(*PageHeaderOf(image))), kPageInUse};
  f->pageCount = int16_t(n + 1);
  pagecache::Slot* s = pagecache::AttachImage(*c, *f, n, image);
  if (!s) f->pages[n].used = 1;  // counted as it is on file: blank
  return s;
}

bool Give(TPageFile* f, pagecache::Slot* s, int chunk, TLglAddr& addr, TChunk*& ptr) {
  f->allocHint = s->page;
  addr = MakeLglAddr(uint16_t(s->page), uint16_t(chunk * kChunkSize));
  ptr = ChunkAt(s->buf, chunk * kChunkSize);
  std::memset(ptr, 0, kChunkSize);
  pagecache::MarkChanged(*s);
  return true;
}

// BlockAlloc for the run's file.
bool StoreAlloc(TPageFile* f, TLglAddr& addr, TChunk*& ptr) {
  if (BlockAlloc(f, addr, ptr)) return true;
  if (f == g_run.file && g_run.reserveEnd > f->pageCount) g_run.reserveEnd = f->pageCount;
  return false;
}

}  // namespace

void AppendRunBegin(TPageFile* file) {
  if (g_run.file) AppendRunEnd(g_run.file);
  if (!file || !file->isOpen) return;
  g_run.file = file;
  g_run.reserveEnd = file->pageCount;
  g_run.fullReads = -1;
}

void AppendRunEnd(TPageFile* file) {
  if (!file || g_run.file != file) return;
  if (file->isOpen && g_run.reserveEnd > file->pageCount)
    plat::SetFileSize(HandleOf(file), int64_t(file->pageCount) * kPageSize);
  g_run.file = nullptr;
  g_run.reserveEnd = 0;
  pagecache::DeleteBuffers(g_run.blank);
  g_run.blank = nullptr;
}

bool AppendRunOpen(const TPageFile* file) { return file && g_run.file == file; }

namespace {

// The run can answer for the file: it is the run's, open, every page counted
// and nothing of it held.
bool RunAnswers(const TPageFile* file) {
  return file && file == g_run.file && file->isOpen && file->uncounted <= 0 && BlockHeldCount(file) == 0;
}

// The page that gave the last chunk, when it has room; -1 none.
int HintWithRoom(const TPageFile* file) {
  const int hint = file->allocHint;
  return hint >= 0 && hint < file->pageCount && file->pages[hint].used < kChunksPerPage ? hint : -1;
}

}  // namespace

int AppendRunTake(TPageFile* file, int n, TLglAddr* addrs, TChunk** ptrs) {
  if (!RunAnswers(file)) return 0;
  const int hint = HintWithRoom(file);
  if (hint < 0) return 0;
  pagecache::Slot* s = pagecache::Cached(*file, hint);
  if (!s) return 0;
  // The lowest free chunks one after the other, as TakeChunk marks them
  // (the header's count moved by one each), the page's count once.
  TPageHeader& h = *PageHeaderOf(s->buf);
  int k = 0;
  for (int c; k < n && (c = PageFirstFreeChunk(h)) > 0; ++k) {
    PageMarkChunk(h, c, true);
    addrs[k] = MakeLglAddr(uint16_t(hint), uint16_t(c * kChunkSize));
    ptrs[k] = ChunkAt(s->buf, c * kChunkSize);
    std::memset(ptrs[k], 0, kChunkSize);
  }
  file->pages[hint].used = uint8_t(PageBitmapCount(h));
  if (k > 0) pagecache::MarkChanged(*s);
  return k;
}

bool AppendRunAlloc(TPageFile* file, TLglAddr& addr, TChunk*& ptr) {
  if (!RunAnswers(file)) return StoreAlloc(file, addr, ptr);
  if (const int hint = HintWithRoom(file); hint >= 0) {
    pagecache::Slot* s = pagecache::Cached(*file, hint);
    const int chunk = s ? pagecache::TakeChunk(*s, false, nullptr) : 0;
    if (chunk > 0) return Give(file, s, chunk, addr, ptr);
    return StoreAlloc(file, addr, ptr);
  }
  if (AnyPageWithRoom(file, KernelGlobals ? KernelGlobals->PageCache : nullptr)) return StoreAlloc(file, addr, ptr);
  pagecache::Slot* s = TakeReserved(file);
  if (!s) return StoreAlloc(file, addr, ptr);
  return Give(file, s, 1, addr, ptr);
}
