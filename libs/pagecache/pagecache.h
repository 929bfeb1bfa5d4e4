#pragma once
// The page cache of page-structured files (drawings, symbol and layer files
// and the program's other page files), shared by the drawing database and
// the drawing-file library: the page table of a file, a pool of page buffers
// in one use list from the most to the least recently used, loading and
// writing back pages, and the chunk bitmaps' counts.
//
// What differs between its users is set per pool or chosen by the caller:
// how many buffers, whether they are allocated up front or when first
// taken, whether a changed buffer that cannot be written is passed over or
// stops the search for a slot, how faults are reported, how far a file read
// front to back is read ahead, and the allocation policy built on TakeChunk.
//
// Invariants
//  1. A page is cached at most once: pages[p].slot == s exactly when
//     slots[s].owner == file and slots[s].page == p.
//  2. The use list holds every slot once; free slots sit at its lru end, and
//     a slot taken for a page is the one at the lru end that can be had.
//  3. A changed slot is written back before it takes another page.
//  4. pages[p].used counts the set bits of page p's bitmap as last seen
//     (kCountUnknown before any header of it was read).
//  5. Reading ahead never writes a page back and takes at most a quarter of
//     the slots, so the pages of the last accesses stay cached; it happens
//     only on a miss of the page after the last one loaded of the file.
//
// Every file access goes through platform/sys.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/page.h"
#include "platform/sys/files.h"

namespace pagecache {

constexpr uint8_t kCountUnknown = 255;  // no header of the page read yet

// Page-table flags.
constexpr uint8_t kPageExists = 1;  // the page exists in the file

struct PageEntry {
  int16_t slot;   // cache slot holding the page, -1 when not cached
  uint8_t used;   // chunks in use, header included, as its bitmap says
  uint8_t flags;  // kPage* bits
};

struct Pool;

// The page table of one file.
struct PagedFile {
  int16_t pageCount;   // pages in the file, 0..4096
  int16_t lastLoaded;  // page last read from the file, -1 none
  int16_t uncounted;   // pages whose count is still kCountUnknown
  Pool* pool;          // the pool that last cached one of its pages (valid while one is cached)
  PageEntry pages[kMaxPages];
};

enum class Fault {
  Read,      // a page could not be read whole
  Write,     // a changed page could not be written back
  NoMemory,  // no buffer for a slot
  NoSlot,    // every slot holds a changed page that cannot be written
};

struct PoolHooks {
  plat::FileHandle (*handle)(const PagedFile& f);  // the file's open handle
  void (*fault)(const PagedFile& f, Fault what);
};

struct Slot {
  PagedFile* owner;  // file of the page held, nil when the slot is free
  int16_t page;
  uint8_t changed;   // differs from the file
  int16_t prev, next;  // neighbours in the use list (towards mru, lru); -1 at the ends
  uint8_t* buf;      // 4096 bytes, the page image; nil until first taken when lazy
};

struct Pool {
  int16_t count;     // slots
  int16_t mru, lru;  // ends of the use list
  Slot* slotTable;
  uint8_t* memory;   // count * 4096 bytes behind the buffers, nil when lazy
  int32_t reads;     // pages read from files
  int32_t writes;    // pages written back
  int32_t replacements;  // pages pushed out to make room
  const PoolHooks* hooks;
  bool passOverUnwritable;  // a changed slot that cannot be written is passed over
  int16_t readAhead;        // pages read at once when a file is read front to back (0, 1: none)
};

// Sets the pool up with count slots, free, slot 0 at the lru end; buffers
// allocated at once, or each when its slot is first taken (lazy). False
// when there is no memory (nothing held then).
bool PoolInit(Pool& pool, int count, const PoolHooks* hooks, bool lazy, bool passOverUnwritable,
              int readAhead = 0);
// Frees the buffers and slots; changed pages are not written.
void PoolRelease(Pool& pool);

// Page buffers of `pages` pages starting on a page boundary (the system
// copies reads and writes of unaligned buffers several times slower); nil
// when there is no memory. DeleteBuffers frees them (nil: nothing).
uint8_t* NewBuffers(size_t pages);
void DeleteBuffers(uint8_t* p);

// ---- Page tables ----------------------------------------------------------------

// Empties a table: no pages, none cached, counts `used`.
void TableReset(PagedFile& f, uint8_t used);
// Makes pages 0..count-1 exist with their counts unknown until a page is
// loaded or CountPages runs.
void TableOpen(PagedFile& f, int count);
// Reads the headers of the pages whose count is unknown, in runs of up to 16
// pages per read, and sets their counts. False on a short read.
bool CountPages(PagedFile& f, plat::FileHandle h);
// Reads the 32-byte header of page 0, 1, ... up to maxPages, stopping at the
// first that cannot be read whole; sets each count; the pages scanned.
int ScanHeaders(PagedFile& f, plat::FileHandle h, int maxPages);

// Reads or writes one whole page at its place in the file.
bool ReadPageAt(plat::FileHandle h, int page, uint8_t* buf);
bool WritePageAt(plat::FileHandle h, int page, const uint8_t* buf);

// ---- Pages -------------------------------------------------------------------------

// Marks slot i used now (moves it to the mru end).
void TouchSlot(Pool& pool, int i);
// The slot holding page p of the file, marked used now; nil when not cached.
inline Slot* Cached(Pool& pool, PagedFile& f, int p) {
  int i = f.pages[p].slot;
  if (i < 0) return nullptr;
  if (pool.mru != i) TouchSlot(pool, i);
  return &pool.slotTable[i];
}
inline Slot* Cached(PagedFile& f, int p) { return f.pages[p].slot < 0 ? nullptr : Cached(*f.pool, f, p); }
// The slot holding page p (0 <= p < pageCount), loaded on a miss (with the
// pages after it when the file is being read front to back); nil with the
// fault reported.
Slot* Fetch(Pool& pool, PagedFile& f, int p);
// Caches page p from an image (a page just appended), marked changed; nil
// with the fault reported.
Slot* AttachImage(Pool& pool, PagedFile& f, int p, const uint8_t* image);
// A slot for a new page (invariants 2, 3); -1 with the fault reported.
int TakeSlot(Pool& pool, const PagedFile& forFile);
bool WriteBack(Pool& pool, Slot& s);
// Writes every changed slot of the file (every file when nil) back, in slot
// order; false when one could not be written.
bool Flush(Pool& pool, const PagedFile* f);
// Frees the file's slots without writing them.
void DropFile(Pool& pool, const PagedFile& f);
// Counts every page marked changed, in every file, for the whole run: a
// drawing whose count has not moved since it was saved or opened holds
// nothing new.
uint64_t& ChangeCounter();
inline void MarkChanged(Slot& s) {
  s.changed = 1;
  ++ChangeCounter();
}

// ---- Chunks ------------------------------------------------------------------------

// Marks chunk c in a page header (the first 32 bytes of a page image) in use
// or free; true when its bit flipped. With recountHeader the header's count
// is set from the bitmap, else moved by one. The bitmap's count after it in
// *count.
bool MarkChunkInHeader(uint8_t* page, int c, bool used, bool recountHeader, int* count);
// Marks chunk c of a cached page in use or free; true when its bit flipped
// (the slot is then marked changed). The page table's count follows the
// bitmap; with recountHeader the header's own count is set from the bitmap
// too, else moved by one.
bool MarkChunk(Slot& s, int c, bool used, bool recountHeader);
// Chunks an allocator must pass over although free (nil: none).
using HeldTest = bool (*)(const PagedFile& f, int page, int chunk);
// Takes the lowest free chunk of a cached page that is not held and marks it
// in use; its number, or 0 when there is none (a page found without a clear
// bit gets its count set to full).
int TakeChunk(Slot& s, bool recountHeader, HeldTest held);

}  // namespace pagecache
