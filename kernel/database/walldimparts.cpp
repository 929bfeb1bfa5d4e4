// The part records of wall-dimension chains in the open drawing.
#include "kernel/database/walldimparts.h"

#include <cstring>

#include "kernel/database/chunkchain.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/recio.h"

namespace {

// Writes the record's five chunks (their links kept).
bool PutChunks(const TWallDimPart& part) {
  // A nil own address means the record has no chunks yet, so it is refused here; Allocate has to
  // run before a new part can be written.
  if (!part.file || IsNil(part.own)) return false;
  TChunk c[kWallDimPartChunks];
  WallDimPartPack(part, c);
  return RecChainWrite(part.file, part.own, c, kWallDimPartChunks);
}

// Sets the next (word 1) or previous (word 2) link of the record at addr.
bool SetLink(TPageFile* file, const TLglAddr& addr, bool next, const TLglAddr& to) {
  TWallDimPart p;
  WallDimPartInit(p);
  p.file = file;
  TChunk c[kWallDimPartChunks];
  if (RecChainRead(file, addr, c, kWallDimPartChunks) != kWallDimPartChunks) return false;
  WallDimPartUnpack(c, p);
  // Only the chosen link differs from what was just read, but the whole five-chunk record is
  // packed and written again, so own must hold the address it came from.
  p.own = addr;
  (next ? p.next : p.prev) = to;
  return PutChunks(p);
}

// New chunks for the record; false when storage cannot be had.
bool Allocate(TWallDimPart& part) {
  TLglAddr head = kNilAddr;
  if (!part.file || !BlockChainAlloc(part.file, head, kWallDimPartChunks, true)) return false;
  part.own = head;
  return true;
}

}  // namespace

void WallDimPartInit(TWallDimPart& part) {
  // The cast limits the fill to the data base of the record; file lies outside it and is set on
  // its own. The four addresses are then made nil explicitly.
  std::memset(static_cast<TWallDimPartData*>(&part), 0, sizeof(TWallDimPartData));
  part.file = CurDwgFile();
  SetNil(part.link);
  SetNil(part.own);
  SetNil(part.next);
  SetNil(part.prev);
}

bool WallDimPartGet(TWallDimPart& part, const TLglAddr& addr, TPageFile* file) {
  const TLglAddr at = addr;  // may be a field of part
  if (!file) file = CurDwgFile();
  if (IsNil(at) || !file) return false;
  TChunk c[kWallDimPartChunks];
  if (RecChainRead(file, at, c, kWallDimPartChunks) != kWallDimPartChunks) return false;
  WallDimPartUnpack(c, part);
  // own and file are set from the arguments, so a later WallDimPartPut or WallDimPartUnlink on
  // this record acts on the chunks just read.
  part.own = at;
  part.file = file;
  return true;
}

bool WallDimPartGetChecked(TWallDimPart& part, const TLglAddr& addr) {
  if (WallDimPartGet(part, addr)) return true;
  ReportDbError(kDbErrWallDimRead);
  return false;
}

bool WallDimPartPut(const TWallDimPart& part) { return PutChunks(part); }

bool WallDimPartAddLast(TWallDimPart& part, TLglAddr& first, TLglAddr& last, TPageFile* file) {
  if (file) part.file = file;
  // A nil first means an empty chain whatever last holds, so a caller need not clear last before
  // the first add.
  if (IsNil(first)) SetNil(last);
  if (!Allocate(part)) return false;
  part.prev = last;
  SetNil(part.next);
  // The new part needs its address before the old last part can point to it, hence the allocation
  // first. When this link cannot be set, the new chunks are freed and first and last stay as they
  // were.
  if (!IsNil(last) && !SetLink(part.file, last, true, part.own)) {
    ReportDbError(kDbErrWallDimLast);
    BlockChainFree(part.file, part.own);
    SetNil(part.own);
    return false;
  }
  if (!PutChunks(part)) {
    // The old last part already points to the new chunks, so its next link is made nil again
    // before they are freed.
    if (!IsNil(last)) SetLink(part.file, last, true, kNilAddr);
    BlockChainFree(part.file, part.own);
    SetNil(part.own);
    return false;
  }
  // first and last change only in the caller's variables; the entity that holds them is not
  // written here.
  if (IsNil(first)) first = part.own;
  last = part.own;
  return true;
}

bool WallDimPartAddAfter(TWallDimPart& part, const TLglAddr& after, TLglAddr& first, TLglAddr& last,
                         TPageFile* file) {
  if (file) part.file = file;
  if (IsNil(first)) return WallDimPartAddLast(part, first, last);
  const TLglAddr at = after;  // may be a field of part
  TWallDimPart a;
  if (IsNil(at)) {
    // In front of the old first part.
    if (!WallDimPartGet(a, first, part.file)) {
      ReportDbError(kDbErrWallDimFirst);
      return false;
    }
    if (!Allocate(part)) return false;
    SetNil(part.prev);
    part.next = first;
    a.prev = part.own;
    // The new part is written first, so a failure there leaves the old first part untouched. first
    // moves only after both writes succeed.
    if (!PutChunks(part) || !PutChunks(a)) {
      BlockChainFree(part.file, part.own);
      SetNil(part.own);
      return false;
    }
    first = part.own;
    return true;
  }
  if (!WallDimPartGet(a, at, part.file)) {
    ReportDbError(kDbErrWallDimAfter);
    return false;
  }
  TWallDimPart b;
  if (IsNil(a.next) || !WallDimPartGet(b, a.next, part.file)) return WallDimPartAddLast(part, first, last);
  if (!Allocate(part)) return false;
  // Between two parts neither end of the chain moves, so first and last stay unchanged. With a and
  // b as neighbours, four links are set: a to part, part to b, and the same two backwards.
  part.prev = a.own;
  part.next = b.own;
  a.next = part.own;
  b.prev = part.own;
  if (!PutChunks(part) || !PutChunks(a) || !PutChunks(b)) {
    BlockChainFree(part.file, part.own);
    SetNil(part.own);
    return false;
  }
  return true;
}

bool WallDimPartInsertSorted(TWallDimPart& part, TLglAddr& first, TLglAddr& last) {
  TWallDimPart q;
  TLglAddr at = first;
  for (int guard = 0; !IsNil(at); ++guard) {
    // The limit ends the walk on a chain whose links run in a circle; it is reported like a record
    // that cannot be read.
    if (guard > 65536 || !WallDimPartGet(q, at, part.file)) {
      ReportDbError(kDbErrWallDimRead);
      return false;
    }
    // The test is strict, so equal keys keep their order of insertion. With keys 10, 20, 20, 30, a
    // new 20 stops at 30 and goes in behind the second 20.
    if (q.EdgeNear > part.EdgeNear) break;
    at = q.next;
  }
  if (IsNil(at)) {
    if (WallDimPartAddLast(part, first, last)) return true;
    ReportDbError(kDbErrWallDimAppend);
    return false;
  }
  // Before q: after q's previous part, or in front.
  if (WallDimPartAddAfter(part, q.prev, first, last)) return true;
  ReportDbError(kDbErrWallDimInsert);
  return false;
}

// The neighbours are joined using the links held in part, so these must match the stored record;
// read it again if the chain has changed since. The result tells whether the neighbours could be
// updated; the chunks are freed in either case.
bool WallDimPartUnlink(TWallDimPart& part, TLglAddr& first, TLglAddr& last) {
  bool ok = true;
  if (IsNil(part.prev)) first = part.next;
  else ok = SetLink(part.file, part.prev, true, part.next);
  if (IsNil(part.next)) last = part.prev;
  else ok = SetLink(part.file, part.next, false, part.prev) && ok;
  BlockChainFree(part.file, part.own);
  SetNil(part.own);
  return ok;
}

void WallDimPartFreeAll(TPageFile* file, TLglAddr& first, TLglAddr& last) {
  if (!file) file = CurDwgFile();
  TLglAddr at = first;
  for (int guard = 0; file && !IsNil(at) && guard < 65536; ++guard) {
    TWallDimPart p;
    if (!WallDimPartGet(p, at, file)) break;
    // The next address is already held in p, so the chunks can be freed before the walk moves on.
    BlockChainFree(file, at);
    at = p.next;
  }
  SetNil(first);
  SetNil(last);
}

bool WallDimPartCopyList(const TLglAddr& sourceFirst, TLglAddr& targetFirst, TPageFile* targetFile,
                         TPageFile* sourceFile, TLglAddr& targetLast) {
  bool ok = true;
  TLglAddr at = sourceFirst;
  for (int guard = 0; !IsNil(at) && guard < 65536; ++guard) {
    TWallDimPart p;
    if (!WallDimPartGet(p, at, sourceFile)) break;
    // Taken before the add, because WallDimPartAddLast overwrites the links and own address of p
    // with those of the copy.
    at = p.next;
    ok = WallDimPartAddLast(p, targetFirst, targetLast, targetFile ? targetFile : CurDwgFile());
    if (!ok) break;
  }
  return ok;
}
