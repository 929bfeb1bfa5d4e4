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
  std::memset(static_cast<TWallDimPartData*>(&part), 0, sizeof(TWallDimPartData));
  part.file = CurDwgFile();
  SetNil(part.link);
  SetNil(part.own);
  SetNil(part.next);
  SetNil(part.prev);
}

bool WallDimPartGet(TWallDimPart& part, const TLglAddr& addr, const TLglAddr& first) {
  (void)first;  // the chain's head is not needed to read a record
  const TLglAddr at = addr;  // may be a field of part
  TPageFile* file = CurDwgFile();
  if (IsNil(at) || !file) return false;
  TChunk c[kWallDimPartChunks];
  if (RecChainRead(file, at, c, kWallDimPartChunks) != kWallDimPartChunks) return false;
  WallDimPartUnpack(c, part);
  part.own = at;
  part.file = file;
  return true;
}

bool WallDimPartUpdate(const TWallDimPart& part) { return PutChunks(part); }

bool WallDimPartAppend(TWallDimPart& part, TLglAddr& first, TLglAddr& last) {
  if (!Allocate(part)) return false;
  part.prev = last;
  SetNil(part.next);
  if (!IsNil(last) && !SetLink(part.file, last, true, part.own)) {
    BlockChainFree(part.file, part.own);
    SetNil(part.own);
    return false;
  }
  if (!PutChunks(part)) {
    if (!IsNil(last)) SetLink(part.file, last, true, kNilAddr);
    BlockChainFree(part.file, part.own);
    SetNil(part.own);
    return false;
  }
  if (IsNil(first)) first = part.own;
  last = part.own;
  return true;
}

bool WallDimPartInsert(TWallDimPart& part, TLglAddr& first, TLglAddr& last) {
  TWallDimPart q;
  TLglAddr at = first;
  for (int guard = 0; !IsNil(at); ++guard) {
    if (guard > 65536 || !WallDimPartGet(q, at, first)) {
      ReportDbError(kDbErrWallDimRead);
      return false;
    }
    if (q.EdgeNear > part.EdgeNear) break;
    at = q.next;
  }
  if (IsNil(at)) {
    if (WallDimPartAppend(part, first, last)) return true;
    ReportDbError(kDbErrWallDimAppend);
    return false;
  }
  // Before q: q's previous record (or the chain head) points at the new one.
  if (!Allocate(part)) {
    ReportDbError(kDbErrWallDimInsert);
    return false;
  }
  part.prev = q.prev;
  part.next = q.own;
  bool ok = PutChunks(part) && SetLink(part.file, q.own, false, part.own);
  if (ok && !IsNil(q.prev)) ok = SetLink(part.file, q.prev, true, part.own);
  if (!ok) {
    SetLink(part.file, q.own, false, part.prev);  // q as it was
    BlockChainFree(part.file, part.own);
    SetNil(part.own);
    ReportDbError(kDbErrWallDimInsert);
    return false;
  }
  if (IsNil(part.prev)) first = part.own;
  return true;
}

void WallDimChainDelete(TLglAddr& first, TLglAddr& last) {
  TPageFile* file = CurDwgFile();
  TLglAddr at = first;
  for (int guard = 0; file && !IsNil(at) && guard < 65536; ++guard) {
    TWallDimPart p;
    if (!WallDimPartGet(p, at, first)) break;
    BlockChainFree(file, at);
    at = p.next;
  }
  SetNil(first);
  SetNil(last);
}
