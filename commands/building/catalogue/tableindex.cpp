// The production index of a table (see tableindex.h).
#include "commands/building/catalogue/tableindex.h"

#include <algorithm>
#include <cstring>

#include "commands/building/catalogue/cattable.h"
#include "kernel/base/fileutil.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"

namespace catalogue {

namespace {

constexpr char kSignature[8] = {'V', 'X', 'I', 'N', 'D', 'E', 'X', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeader = 24;
constexpr size_t kTagHead = 11 + 11 + 1 + 2 + 4;

void Put16(std::string& out, uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void Set32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
uint16_t Get16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); }
uint32_t Get32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}

void PutName(std::string& out, std::string_view name) {
  const size_t n = std::min<size_t>(name.size(), kIndexNameLen);
  out += char(n);
  std::string padded(name.substr(0, n));
  padded.resize(kIndexNameLen, ' ');
  out += padded;
}

// A name field: its length byte and bytes; false when the length is out of
// range or a byte is not plain printable ASCII.
bool GetName(std::string_view b, size_t at, std::string& name) {
  const uint8_t n = uint8_t(b[at]);
  if (n < 1 || n > kIndexNameLen) return false;
  name.assign(b.substr(at + 1, n));
  return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

uint32_t Checksum(std::string_view body) { return ~Crc32Update(0xFFFFFFFFu, body.data(), body.size()); }

bool EntryLess(const TIndexEntry& a, const TIndexEntry& b) {
  return a.key != b.key ? a.key < b.key : a.recNo < b.recNo;
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

const TIndexTag* TTableIndex::Tag(std::string_view name) const {
  for (const TIndexTag& t : tags)
    if (plat::AnsiSameText(t.name, name)) return &t;
  return nullptr;
}

TIndexTag* TTableIndex::Tag(std::string_view name) {
  return const_cast<TIndexTag*>(static_cast<const TTableIndex*>(this)->Tag(name));
}

std::optional<TTableIndex> ParseTableIndex(std::string_view b, std::string* error) {
  auto bad = [error](const char* why) -> std::optional<TTableIndex> {
    Fail(error, why);
    return std::nullopt;
  };
  if (b.size() < kHeader || int64_t(b.size()) > kIndexMaxFile) return bad("wrong size");
  if (std::memcmp(b.data(), kSignature, sizeof kSignature) != 0) return bad("no index signature");
  if (Get16(b, 8) != kVersion) return bad("unknown version");
  const uint16_t count = Get16(b, 10);
  if (count > kIndexMaxTags) return bad("too many tags");
  if (Get32(b, 20) != b.size()) return bad("length disagrees");
  if (Get32(b, 16) != Checksum(b.substr(kHeader))) return bad("checksum disagrees");
  TTableIndex index;
  index.records = Get32(b, 12);
  size_t at = kHeader;
  for (uint16_t i = 0; i < count; ++i) {
    if (b.size() - at < kTagHead) return bad("tag cut short");
    TIndexTag tag;
    if (!GetName(b, at, tag.name) || !GetName(b, at + 11, tag.field)) return bad("bad tag name");
    const uint8_t flags = uint8_t(b[at + 22]);
    if (flags > 1) return bad("bad tag flags");
    tag.unique = flags & 1;
    tag.keyLength = Get16(b, at + 23);
    if (tag.keyLength < 1 || tag.keyLength > kIndexMaxKey) return bad("bad key length");
    const uint32_t m = Get32(b, at + 25);
    at += kTagHead;
    const size_t entry = 4 + size_t(tag.keyLength);
    if (m > (b.size() - at) / entry) return bad("more entries than the file holds");
    tag.entries.reserve(m);
    for (uint32_t k = 0; k < m; ++k, at += entry) {
      TIndexEntry e{std::string(b.substr(at + 4, size_t(tag.keyLength))), Get32(b, at)};
      if (e.recNo == 0) return bad("record number 0");
      if (!tag.entries.empty() && !EntryLess(tag.entries.back(), e)) return bad("entries out of order");
      tag.entries.push_back(std::move(e));
    }
    index.tags.push_back(std::move(tag));
  }
  if (at != b.size()) return bad("bytes after the last tag");
  return index;
}

std::string SerializeTableIndex(const TTableIndex& index) {
  std::string out(kSignature, sizeof kSignature);
  Put16(out, kVersion);
  Put16(out, uint16_t(std::min<size_t>(index.tags.size(), kIndexMaxTags)));
  Put32(out, index.records);
  Put32(out, 0);  // checksum
  Put32(out, 0);  // length
  for (size_t i = 0; i < index.tags.size() && i < size_t(kIndexMaxTags); ++i) {
    const TIndexTag& t = index.tags[i];
    PutName(out, t.name);
    PutName(out, t.field);
    out += char(t.unique ? 1 : 0);
    Put16(out, uint16_t(t.keyLength));
    Put32(out, uint32_t(t.entries.size()));
    for (const TIndexEntry& e : t.entries) {
      Put32(out, e.recNo);
      std::string key = e.key;
      key.resize(size_t(t.keyLength), ' ');
      out += key;
    }
  }
  Set32(out, 16, Checksum(std::string_view(out).substr(kHeader)));
  Set32(out, 20, uint32_t(out.size()));
  return out;
}

std::string IndexKey(std::string_view stored, int keyLength) {
  size_t a = 0, e = stored.size();
  while (a < e && (stored[a] == ' ' || stored[a] == '\0')) ++a;
  while (e > a && (stored[e - 1] == ' ' || stored[e - 1] == '\0')) --e;
  std::string key(stored.substr(a, e - a));
  key.resize(size_t(std::max(keyLength, 0)), ' ');
  return key;
}

std::optional<TIndexTag> BuildIndexTag(const TCatTable& t, std::string_view name, std::string_view field,
                                       bool unique) {
  const int f = t.FieldIndex(field);
  if (f < 0 || name.empty()) return std::nullopt;
  TIndexTag tag;
  tag.name = std::string(name.substr(0, kIndexNameLen));
  tag.field = t.Field(f).name;
  tag.unique = unique;
  tag.keyLength = std::clamp(t.Field(f).length, 1, kIndexMaxKey);
  const int rows = t.LiveRowCount();
  tag.entries.reserve(size_t(rows));
  for (int r = 0; r < rows; ++r) tag.entries.push_back({IndexKey(t.Raw(r, f), tag.keyLength), uint32_t(r + 1)});
  std::sort(tag.entries.begin(), tag.entries.end(), EntryLess);
  if (unique)
    tag.entries.erase(std::unique(tag.entries.begin(), tag.entries.end(),
                                  [](const TIndexEntry& a, const TIndexEntry& b) { return a.key == b.key; }),
                      tag.entries.end());
  return tag;
}

bool RebuildTableIndex(const TCatTable& t, TTableIndex& index) {
  TTableIndex fresh;
  fresh.records = uint32_t(t.LiveRowCount());
  for (const TIndexTag& old : index.tags) {
    auto tag = BuildIndexTag(t, old.name, old.field, old.unique);
    if (!tag) return false;
    fresh.tags.push_back(std::move(*tag));
  }
  index = std::move(fresh);
  return true;
}

bool TableIndexMatches(const TCatTable& t, const TTableIndex& index) {
  if (index.records != uint32_t(t.LiveRowCount())) return false;
  for (const TIndexTag& tag : index.tags) {
    const auto fresh = BuildIndexTag(t, tag.name, tag.field, tag.unique);
    if (!fresh || !(*fresh == tag)) return false;
  }
  return true;
}

uint32_t IndexSeek(const TIndexTag& tag, std::string_view value) {
  // A value longer than the key can equal no stored key.
  if (plat::TrimTextRightOf(IndexKey(value, int(value.size())), " ").size() > size_t(tag.keyLength)) return 0;
  const std::string key = IndexKey(value, tag.keyLength);
  const auto it = std::lower_bound(tag.entries.begin(), tag.entries.end(), TIndexEntry{key, 0}, EntryLess);
  return it != tag.entries.end() && it->key == key ? it->recNo : 0;
}

std::string IndexFileOf(const std::string& dbf) {
  const std::string base = dbf.size() >= 4 ? dbf.substr(0, dbf.size() - 4) : dbf;
  std::string found;
  for (const char* ext : {".mdx", ".MDX"})
    if (plat::FindFileNoCase(base + ext, &found)) return found;
  return base + ".mdx";
}

bool WriteTableIndex(const TCatTable& t, const TTableIndex& index) {
  return plat::WriteFileAtomic(IndexFileOf(t.Path()), SerializeTableIndex(index));
}

IndexLoad LoadTableIndex(const TCatTable& t, TTableIndex& index, const std::vector<std::string>& fallback) {
  index = TTableIndex{};
  if (!t.IndexFlag()) return IndexLoad::None;
  std::string bytes;
  std::optional<TTableIndex> read;
  if (plat::ReadWholeFile(IndexFileOf(t.Path()), &bytes)) read = ParseTableIndex(bytes, nullptr);
  if (read && TableIndexMatches(t, *read)) {
    index = std::move(*read);
    return IndexLoad::Loaded;
  }
  // Damaged or out of date: the tags it names (or, when it cannot be read,
  // the fallback's) are built again from the table.
  if (read && RebuildTableIndex(t, *read)) {
    index = std::move(*read);
  } else {
    for (const std::string& field : fallback)
      if (auto tag = BuildIndexTag(t, field, field, false)) index.tags.push_back(std::move(*tag));
    index.records = uint32_t(t.LiveRowCount());
  }
  return WriteTableIndex(t, index) ? IndexLoad::Rebuilt : IndexLoad::Failed;
}

}  // namespace catalogue
