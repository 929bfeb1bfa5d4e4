#pragma once
// String-keyed hash tables whose entries live in the current drawing's chunk
// store: name-to-record dictionaries of the exchange commands (layer, block
// and style names).
//
// The head record (41 bucket heads) lives in the owner's memory. An entry is
// one chunk chain: a head chunk (bytes 0-3 link to the first key chunk, 4-7
// the next entry of the bucket, 8-11 nil), then the key chunks holding the
// key field (length byte, characters, zero fill; 28 bytes per chunk). The
// last key chunk's link holds the entry's 32-bit value, normally the address
// of the entry's own data chain, so freeing the entry frees that chain too.
//
// Keys compare exactly (case-sensitive; callers upper-case names). Keys
// longer than the table's maximum key length are refused.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"

constexpr int kStrHashBuckets = 41;
constexpr int kStrHashMaxKey = 63;  // what every table is set up with

struct TStrHash {
  int16_t keyFieldLen = kStrHashMaxKey + 1;  // maximum key length + 1
  TLglAddr heads[kStrHashBuckets];
};

struct TStrHashCursor {
  int16_t bucket = -1;
  TLglAddr next{0xFFFF, 0};
};

// Sum of the key's character codes modulo 41.
int StrHashIndex(PCStr key);
// maxKeyLength is cut to 1..254; every head becomes nil.
void StrHashInit(TStrHash& table, int maxKeyLength);
// Frees every entry's chain, bucket by bucket; the heads are left as they
// were (StrHashInit before reuse).
void StrHashFree(TStrHash& table);
// Finds the key; bucketOut is set in every case, valueOut and entryOut on a
// match. False for no match and for a key longer than the table allows.
bool StrHashLookup(const TStrHash& table, PCStr key, int16_t unused, int16_t& bucketOut,
                   int32_t& valueOut, TLglAddr& entryOut);
bool StrHashFind(const TStrHash& table, PCStr key, int16_t unused, int32_t& valueOut);
// Adds the key with its value as the newest entry of its bucket. A key that
// is there already keeps its value: addedOut false, result true. False when
// the key is too long (addedOut false) or no chunks can be had (addedOut
// true).
bool StrHashAdd(TStrHash& table, PCStr key, int16_t unused, int32_t value, bool& addedOut);
// Iteration: bucket by bucket, newest first within a bucket; nil at the end.
TLglAddr StrHashFirst(const TStrHash& table, TStrHashCursor& cursor);
TLglAddr StrHashNext(const TStrHash& table, TStrHashCursor& cursor);
inline TLglAddr StrHashNext2(const TStrHash& table, TStrHashCursor& cursor) {
  return StrHashNext(table, cursor);
}
// The value of an entry; false for nil or an unreadable entry.
bool StrHashEntryValue(const TStrHash& table, int32_t& valueOut, const TLglAddr& entry);
// The key of an entry (cut at cap); false for nil or an unreadable entry.
bool StrHashEntryKey(const TStrHash& table, const TLglAddr& entry, PStr key, int cap);
