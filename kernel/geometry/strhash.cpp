// String-keyed hash tables in drawing chunks (see strhash.h).

#include "kernel/geometry/strhash.h"

#include <algorithm>
#include <cstring>

#include "kernel/database/chunkchain.h"
#include "kernel/database/pagestore.h"
#include "kernel/geometry/dwgport.h"

namespace {

// At 28 bytes a chunk, a 64-byte key field takes 3 chunks.
int KeyChunks(const TStrHash& t) { return ChunksForRun(t.keyFieldLen); }

// Head chunk of an entry: its key link and the next entry of the bucket.
bool ReadHead(TPageFile* file, const TLglAddr& entry, TLglAddr& keyLink, TLglAddr& next) {
  const TChunk* c = BlockPtr(file, entry, false);
  if (!c) return false;
  keyLink = ChunkLink(*c);
  next = ChunkGetAddr(*c, 1);
  return true;
}

// The key field (keyFieldLen bytes) and the value standing in the last key
// chunk's link.
bool ReadKeyField(TPageFile* file, const TStrHash& t, const TLglAddr& keyLink, uint8_t* field,
                  int32_t& value) {
  TLglAddr last, link;
  if (!BlockChainGetData(file, keyLink, field, t.keyFieldLen, last, link)) return false;
  value = int32_t(LglAddrToU32(link));
  return true;
}

// One byte of the field holds the length, so a 64-byte field takes keys of up to 63 characters.
bool KeyFits(const TStrHash& t, PCStr key) { return key[0] <= t.keyFieldLen - 1; }

}  // namespace

int StrHashIndex(PCStr key) {
  int16_t sum = 0;
  // The sum wraps at 16 bits and can turn negative, hence the correction below. "AB" gives 65 + 66
  // = 131, bucket 8; a sum of 40000 wraps to -25536, leaves -34 and lands in bucket 7.
  for (int i = 1; i <= key[0]; ++i) sum = int16_t(sum + key[i]);
  int r = sum % kStrHashBuckets;
  return r < 0 ? r + kStrHashBuckets : r;
}

void StrHashInit(TStrHash& table, int maxKeyLength) {
  // The upper limit keeps the field at 255 bytes or less, so it fits the 256-byte buffers used
  // below.
  table.keyFieldLen = int16_t(std::clamp(maxKeyLength, 1, 254) + 1);
  for (TLglAddr& h : table.heads) SetNil(h);
}

void StrHashFree(TStrHash& table) {
  TPageFile* file = DwgPortFile();
  for (const TLglAddr& head : table.heads) {
    TLglAddr entry = head;
    while (!IsNil(entry)) {
      TLglAddr keyLink, next;
      // The next link must be read before the free, because it stands in the chunk being freed. An
      // unreadable head ends this bucket only; the others are still freed.
      if (!ReadHead(file, entry, keyLink, next)) break;
      BlockChainFree(file, entry);
      entry = next;
    }
  }
}

bool StrHashLookup(const TStrHash& table, PCStr key, int16_t, int16_t& bucketOut, int32_t& valueOut,
                   TLglAddr& entryOut) {
  bucketOut = int16_t(StrHashIndex(key));
  if (!KeyFits(table, key)) return false;
  TPageFile* file = DwgPortFile();
  uint8_t field[256];
  TLglAddr entry = table.heads[bucketOut];
  while (!IsNil(entry)) {
    TLglAddr keyLink, next;
    int32_t value = 0;
    // An unreadable entry ends the search, even if the key stands further down the bucket.
    if (!ReadHead(file, entry, keyLink, next) || !ReadKeyField(file, table, keyLink, field, value))
      return false;
    // The comparison starts with the length byte, so "AB" and "ABC" already differ there, and the
    // zero fill is never compared.
    if (std::memcmp(field, key, size_t(field[0]) + 1) == 0) {
      entryOut = entry;
      valueOut = value;
      return true;
    }
    entry = next;
  }
  return false;
}

bool StrHashFind(const TStrHash& table, PCStr key, int16_t unused, int32_t& valueOut) {
  int16_t bucket;
  TLglAddr entry;
  return StrHashLookup(table, key, unused, bucket, valueOut, entry);
}

bool StrHashAdd(TStrHash& table, PCStr key, int16_t unused, int32_t value, bool& addedOut) {
  addedOut = false;
  if (!KeyFits(table, key)) return false;
  int32_t old;
  if (StrHashFind(table, key, unused, old)) return true;
  addedOut = true;
  TPageFile* file = DwgPortFile();
  TLglAddr entry;
  // One head chunk plus the key chunks, 4 in all for a 64-byte field.
  if (!BlockChainAlloc(file, entry, int16_t(KeyChunks(table) + 1), true)) return false;
  int bucket = StrHashIndex(key);
  TChunk* head = BlockPtr(file, entry, true);
  if (!head) return false;
  TLglAddr keyLink = ChunkLink(*head);
  // The new entry points at the bucket's present head, but the table itself changes only in the
  // last step. A failure before that leaves the bucket as it was.
  ChunkPutAddr(*head, 1, table.heads[bucket]);
  ChunkPutAddr(*head, 2, kNilAddr);
  uint8_t field[256] = {};
  std::memcpy(field, key, size_t(key[0]) + 1);
  TLglAddr last, link;
  if (!BlockChainPutData(file, keyLink, field, table.keyFieldLen, last, link)) {
    BlockChainFree(file, entry);
    return false;
  }
  TChunk* lastChunk = BlockPtr(file, last, true);
  if (!lastChunk) {
    BlockChainFree(file, entry);
    return false;
  }
  // Set only after the last failure exit: from here on the entry's chain runs on into the value's,
  // and freeing the entry would take that along.
  ChunkSetLink(*lastChunk, LglAddrFromU32(uint32_t(value)));
  table.heads[bucket] = entry;
  return true;
}

TLglAddr StrHashFirst(const TStrHash& table, TStrHashCursor& cursor) {
  // Bucket -1 with a nil next makes StrHashNext step to bucket 0 first.
  cursor.bucket = -1;
  SetNil(cursor.next);
  return StrHashNext(table, cursor);
}

TLglAddr StrHashNext(const TStrHash& table, TStrHashCursor& cursor) {
  // Skips empty buckets. After bucket 40 the cursor stays put, so further calls give nil again.
  while (IsNil(cursor.next)) {
    if (cursor.bucket >= kStrHashBuckets - 1) return kNilAddr;
    ++cursor.bucket;
    cursor.next = table.heads[cursor.bucket];
  }
  TLglAddr entry = cursor.next;
  TLglAddr keyLink, next;
  if (!ReadHead(DwgPortFile(), entry, keyLink, next)) SetNil(next);
  // The cursor already holds the following entry, so the caller may free the one returned, but not
  // the one after it. If the returned entry's head cannot be read, iteration goes on with the next
  // bucket.
  cursor.next = next;
  return entry;
}

bool StrHashEntryValue(const TStrHash& table, int32_t& valueOut, const TLglAddr& entry) {
  if (IsNil(entry)) return false;
  TPageFile* file = DwgPortFile();
  TLglAddr keyLink, next;
  uint8_t field[256];
  return ReadHead(file, entry, keyLink, next) && ReadKeyField(file, table, keyLink, field, valueOut);
}

bool StrHashEntryKey(const TStrHash& table, const TLglAddr& entry, PStr key, int cap) {
  if (IsNil(entry)) return false;
  TPageFile* file = DwgPortFile();
  TLglAddr keyLink, next;
  uint8_t field[256];
  int32_t value;
  if (!ReadHead(file, entry, keyLink, next) || !ReadKeyField(file, table, keyLink, field, value))
    return false;
  // key needs room for cap + 1 bytes. With cap 4, "LAYER1" comes back as "LAYE" with length 4, and
  // the result is still true.
  int n = std::min<int>(field[0], cap);
  key[0] = uint8_t(n);
  std::memcpy(key + 1, field + 1, size_t(n));
  return true;
}
