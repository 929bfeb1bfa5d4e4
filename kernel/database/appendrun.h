#pragma once
// Append runs: many records added to one page file in a row (an import).
//
// While a run is open for a file, chunk allocation for that file
// (BlockChainAlloc, and so every record added) goes through the run:
//  - a chunk of the page that gave the last one is taken from its bitmap
//    directly while nothing of the file is held;
//  - when no page has room, the next page is one of a reserve of blank pages
//    written ahead in one write of many pages (rather than one write per
//    page), and counted only when it is taken.
// The chunks are exactly those BlockAlloc would give, in the same order, and
// a page is on file, blank, before it is counted (a crash leaves whole pages,
// the reserve's last ones blank). Whenever the run cannot tell, BlockAlloc
// decides. AppendRunEnd cuts the reserve's pages not taken off the file
// again, so the file ends as without the run.
//
// One run at a time; a run for another file, or none, leaves allocation as
// it is.

#include "kernel/database/pagestore.h"

// Opens a run for the file (ending a run still open first).
void AppendRunBegin(TPageFile* file);
// Ends the run of the file (nothing when it has none): the file is cut back
// to its counted pages.
void AppendRunEnd(TPageFile* file);
// True while a run is open for the file.
bool AppendRunOpen(const TPageFile* file);

// One chunk as BlockAlloc gives it (see there), through the file's run when
// it has one.
bool AppendRunAlloc(TPageFile* file, TLglAddr& addr, TChunk*& ptr);

// Up to n chunks of the page that gave the last one,
// as n AppendRunAlloc calls would give them while that page has room; their
// number (0 when the run cannot tell: AppendRunAlloc decides then).
int AppendRunTake(TPageFile* file, int n, TLglAddr* addrs, TChunk** ptrs);

// Opens a run for the file for the lifetime of the object.
class TAppendRunScope {
 public:
  explicit TAppendRunScope(TPageFile* file) : file_(file) {
    if (file_) AppendRunBegin(file_);
  }
  ~TAppendRunScope() {
    if (file_) AppendRunEnd(file_);
  }
  TAppendRunScope(const TAppendRunScope&) = delete;
  TAppendRunScope& operator=(const TAppendRunScope&) = delete;

 private:
  TPageFile* file_;
};
