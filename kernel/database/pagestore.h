#pragma once
// The page store: page-structured files (drawings, symbol and layer files,
// the definitions store, the hidden-line scene store, macro program files)
// read and written page by page through one page cache, with 32-byte chunks
// allocated and freed in the pages' chunk-use bitmaps.
//
// The format of pages and chunks is libs/vxformat/page.h. A file holds at
// most 4096 pages. Every open page file has a control record (TPageFile)
// with its page table; the cache (TPageCache, one for all files) is a fixed
// set of page buffers in a list from the most to the least recently used,
// each marked changed or not; a buffer is reused least recently used first.
// Both run on the shared page cache of libs/pagecache; see pagestore.cpp for
// what the store adds to it.

#include <cstdint>

#include "kernel/base/fileio.h"
#include "kernel/base/shortstr.h"
#include "libs/pagecache/pagecache.h"
#include "libs/vxformat/chunk.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/page.h"

// One page-table entry per page number (slot, chunks in use or
// pagecache::kCountUnknown, flags).
using TPageEntry = pagecache::PageEntry;
constexpr uint8_t kPageInUse = pagecache::kPageExists;  // the page exists in the file

// The control record of a page file: its page table (pageCount, pages) and
// the open handle.
struct TPageFile : pagecache::PagedFile {
  FileCtl file;            // the open handle (none when closed)
  ShortStr<255> name;      // the name it was opened or created with
  uint8_t isOpen;
  int16_t allocHint;       // page that gave the last chunk, -1 none
  // A scratch file of the run (the definitions store): its pages are
  // written back like any other, but a change to them is no change of the
  // drawing (the run's change count, which tells whether the drawing
  // differs from its file, does not move).
  uint8_t scratch = 0;
};

// The page cache: one pool of buffers for all files (reads and writes count
// the pages read from files and written back).
struct TPageCache : pagecache::Pool {};

constexpr int16_t kDefaultCachePages = 256;  // 1 MiB

// PageFileOpen results.
enum : int16_t {
  kPfOk = 0,
  kPfOpenFailed = -1,
  kPfBadSize = -2,    // not a positive whole number of pages
  kPfTooManyPages = -3,
};

// ---- Cache --------------------------------------------------------------------

// Creates the page cache of `pages` buffers (default when below 1) unless
// there is one; gives the number of its pages, 0 when none could be had.
int16_t PageCacheCreate(int16_t pages = kDefaultCachePages);
// Writes every changed page of the file (every file when nil) back; false
// when a page could not be written (database error 21 reported).
bool PageCacheFlush(TPageFile* file);
// Writes changed pages back, frees every buffer and marks the cache absent.
void PageCacheFree();

// ---- Files ----------------------------------------------------------------------

// Allocates a control record (zero-filled, closed); false only when there
// is no memory. PageFileFree closes the file (writing changes) and frees it.
bool PageFileAlloc(TPageFile*& file);
void PageFileFree(TPageFile*& file);

// Creates (or empties) a page file holding one blank page 0 and opens it;
// false when it cannot be created or the record is in use.
bool PageFileCreate(PCStr name, TPageFile* file);

// Opens an existing page file for reading and writing; its pages' counts
// are read when first needed (a page's load, the first BlockAlloc): kPfOk, kPfOpenFailed (also for a record in
// use), kPfBadSize, kPfTooManyPages.
int16_t PageFileOpen(PCStr path, TPageFile* file);

// Unless deleting, writes every changed page back (database error 21);
// drops the file's cached pages, closes the handle, deletes the file when
// asked and clears the page table. False when it was not open, a page could
// not be written or closing (or deleting) failed.
bool PageFileClose(TPageFile* file, bool deleteFile);

// The name an open file was opened with (empty when closed).
void PageFileName(const TPageFile* file, PStr name, int cap);

// ---- Pages ----------------------------------------------------------------------

// The cache buffer of a page (4096 bytes, header included), read on a miss
// (database error 36 when it cannot be read, or the page is outside the
// file); `changed` marks it changed.
bool PageFetch(TPageFile* file, int16_t page, uint8_t*& ptr, bool changed);

// Appends blank pages up to page n (a header marking only itself, zero
// data), written at once, and gives page n's buffer, marked used and
// changed. False when n is an existing page, beyond the page limit, or a
// page cannot be written.
bool PageAppend(TPageFile* file, int16_t n, uint8_t*& ptr);

// ---- Chunks -----------------------------------------------------------------------

// One free chunk, marked in use and zeroed; its page is marked changed. Pages
// are tried in this order: the page that gave the last chunk, then the
// highest page with room; when none has room a page is appended and its
// chunk 1 handed out (offset 32). Within a page the lowest free chunk is
// taken. False when no chunk can be had (the file is full at 4096 pages).
bool BlockAlloc(TPageFile* file, TLglAddr& addr, TChunk*& ptr);

// Frees a chunk in its page's bitmap. Database errors 9, 10, 19 for an
// address that is no chunk, 15 for a chunk that is not in use.
bool BlockFree(TPageFile* file, const TLglAddr& addr);

// Held chunks are free in their page's bitmap, so the drawing sees them
// gone, but BlockAlloc does not hand them out again. Two kinds of holders:
//  - while `query` answers true for a file (its undo step is open), every
//    chunk freed in it is held until BlockFreeRelease;
//  - BlockReserve holds a chunk (whether free or in use now) until as many
//    BlockUnreserve calls as it had; the undo journal reserves every chunk
//    that an image of one of its undo or redo steps names, for as long as the
//    step is in its journal.
// Undoing or redoing a step can then put every image back at the chunks it
// had, whatever was allocated since. PageFileClose drops every hold of the
// file.
void BlockFreeHoldSet(bool (*query)(const TPageFile*));
void BlockFreeRelease(const TPageFile* file);
// False for an address that is no chunk of the file (nothing reported) or a
// page that cannot be read.
bool BlockReserve(TPageFile* file, const TLglAddr& addr);
void BlockUnreserve(const TPageFile* file, const TLglAddr& addr);
// Chunks held for any reason, free or in use.
int BlockHeldCount(const TPageFile* file);

// Marks a chunk in use or free (page header untouched otherwise); errors as
// BlockFree except 15.
bool BlockMarkUse(TPageFile* file, const TLglAddr& addr, bool used);

// Frees every chunk in use, page by page (a scratch store emptied for its
// next use keeps its pages); the chunk a page's header takes stays.
void BlockFreeAll(TPageFile* file);

// True when the address names a chunk of the file and that chunk is in use.
// Reports nothing for a bad address. A good address on a cached page is
// answered inline.
bool BlockInUseLoad(TPageFile* file, const TLglAddr& addr);
inline bool BlockInUse(TPageFile* file, const TLglAddr& addr) {
  if (file && file->isOpen && addr.page < file->pageCount && !(addr.offset & (kChunkSize - 1)) &&
      addr.offset >= kChunkSize && addr.offset < kPageSize)
    if (const pagecache::Slot* s = pagecache::Cached(*file, addr.page))
      return PageChunkUsed(*PageHeaderOf(s->buf), addr.offset / kChunkSize);
  return BlockInUseLoad(file, addr);
}

// The chunk at an address through the cache; `write` marks its page changed.
// Database errors 9 (nil), 10 (page outside the file), 19 (not a chunk
// offset) give nil. A good address on a cached page is served inline.
TChunk* BlockPtrLoad(TPageFile* file, const TLglAddr& addr, bool write);
inline TChunk* BlockPtr(TPageFile* file, const TLglAddr& addr, bool write) {
  if (file && addr.page < file->pageCount && !(addr.offset & (kChunkSize - 1)) && addr.offset >= kChunkSize &&
      addr.offset < kPageSize)
    if (pagecache::Slot* s = pagecache::Cached(*file, addr.page)) {
      if (write) pagecache::MarkChanged(*s);
      return ChunkAt(s->buf, addr.offset);
    }
  return BlockPtrLoad(file, addr, write);
}
