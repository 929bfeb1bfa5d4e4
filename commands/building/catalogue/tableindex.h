#pragma once
// The production index of a table: the ".mdx" file beside its ".dbf" (same
// folder and base name), which the table's header byte 28 claims. It holds
// index tags, each ordering the table's live records by one field, so that
// a key is found by binary search instead of a walk through the table.
//
// File layout (little-endian):
//   OFFSET SIZE DESCRIPTION
//   0      8    signature "VXINDEX" + 0x1A
//   8      2    version, 1
//   10     2    tag count n (0..kIndexMaxTags)
//   12     4    live records of the table when the file was written
//   16     4    CRC-32 of every byte from 24 to the end
//   20     4    length of the whole file
//   24          n tags, one after the other:
//                 11  tag name: length byte (1..10), 10 bytes blank-padded
//                 11  field name, the same way
//                 1   flags: bit 0 unique (one entry per key, the first record)
//                 2   key length k (1..254): the field's length
//                 4   entry count m
//                 m x (4 record number from 1, k key bytes)
//               entries ascending by key bytes, then by record number
//
// Keys are the field's stored bytes without leading and trailing blanks,
// blank-padded to k, so that right-aligned numbers and left-aligned texts
// compare alike. Exact key searches compare whole keys (case counts).
//
// The index is never trusted over the table: after a read its tags are
// built again from the table's records and compared; an index that cannot
// be read, or that does not match, is rebuilt from the table. The table's
// data is never changed by the index code (only its claim in byte 28, and
// only through the table's own atomic write).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

class TCatTable;

constexpr int kIndexMaxTags = 47;
constexpr int kIndexNameLen = 10;
constexpr int kIndexMaxKey = 254;
constexpr int64_t kIndexMaxFile = 256 << 20;

struct TIndexEntry {
  std::string key;  // k bytes
  uint32_t recNo;   // from 1
  bool operator==(const TIndexEntry&) const = default;
};

struct TIndexTag {
  std::string name;   // as given, at most 10 characters
  std::string field;  // the field's stored (upper-case) name
  bool unique = false;
  int keyLength = 0;
  std::vector<TIndexEntry> entries;
  bool operator==(const TIndexTag&) const = default;
};

struct TTableIndex {
  uint32_t records = 0;
  std::vector<TIndexTag> tags;
  // The tag of that name (case ignored), or null.
  const TIndexTag* Tag(std::string_view name) const;
  TIndexTag* Tag(std::string_view name);
};

// Parses index file bytes; nullopt with *error set when they are not a sound
// index: a wrong signature, version, length or checksum, a name or key
// length out of range, more entries than the file holds, entries out of
// order, a record number of 0.
std::optional<TTableIndex> ParseTableIndex(std::string_view bytes, std::string* error);
std::string SerializeTableIndex(const TTableIndex& index);

// The key of a field's stored bytes, k bytes long.
std::string IndexKey(std::string_view stored, int keyLength);
// A tag on a field of the table built from its live records; nullopt when
// the table has no such field.
std::optional<TIndexTag> BuildIndexTag(const TCatTable& t, std::string_view name, std::string_view field,
                                       bool unique);
// Every tag of the index built again from the table; false (index as it
// was) when a tag's field is gone.
bool RebuildTableIndex(const TCatTable& t, TTableIndex& index);
// Whether the index is exactly what the table's records give.
bool TableIndexMatches(const TCatTable& t, const TTableIndex& index);
// The first live record (from 1) whose key equals the key of `value`, by
// binary search; 0 when none.
uint32_t IndexSeek(const TIndexTag& tag, std::string_view value);

// The ".mdx" path of a table file (an existing file of another case wins).
std::string IndexFileOf(const std::string& dbf);

// What reading a table's index found.
enum class IndexLoad : uint8_t {
  None,      // the table claims no index (and none was left behind)
  Loaded,    // read and matching the table
  Rebuilt,   // missing, damaged or out of date: built again from the table and written
  Failed,    // it could not be written back: the index in memory serves this session
};
// Reads the index the table claims (header byte 28), checks it against the
// table and rebuilds it when needed. A damaged file whose tags cannot be
// read is rebuilt with the tags named in `fallback` (field names).
IndexLoad LoadTableIndex(const TCatTable& t, TTableIndex& index, const std::vector<std::string>& fallback);
// Writes the index file atomically; false when it cannot be written.
bool WriteTableIndex(const TCatTable& t, const TTableIndex& index);

}  // namespace catalogue
