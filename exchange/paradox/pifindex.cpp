// PIF index files: both orders are held in memory and written through to the
// file on every change (the header, and the entries from the first one that
// moved), so the file always matches what the routines answer.
#include "exchange/paradox/pifindex.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// File layout: two key name slots of 26 bytes each (a length byte and up to 25 characters) at 0
// and 26, the entry count at 52, then the entries, four bytes each, holding one record number for
// order 0 and one for order 1.
constexpr int kKeyLen = 26;
constexpr int kCountAt = 52;
// Text searches compare at most this many characters of a key; longer keys that agree so far count
// as equal.
constexpr int kSearchLen = 16;

// Each hook may be empty and is tested before it is called, so the index also works without a
// console.
TPifConsole gConsole;
bool gFolderSwitch = false;

// k counts from 1, so entry 1 lies at 56 for order 0 and at 58 for order 1, and entry 2 starts at
// 60. The two orders are interleaved, which is why a change in either one rewrites whole pairs.
int32_t EntryOffset(int k, int s) { return kCountAt + 4 * k + 2 * s; }

bool WriteHeader(TPifIndex& x) {
  // Zero-filled first, so the bytes after a short key name are written as zeros. The count goes
  // out low byte first: 300 becomes 0x2C, 0x01.
  uint8_t h[kCountAt + 2] = {};
  const ShortStr<25>* keys[2] = {&x.key0, &x.key1};
  for (int s = 0; s < 2; ++s) {
    h[s * kKeyLen] = uint8_t(keys[s]->len());
    std::memcpy(h + s * kKeyLen + 1, keys[s]->view().data(), size_t(keys[s]->len()));
  }
  h[kCountAt] = uint8_t(x.count & 0xFF);
  h[kCountAt + 1] = uint8_t((uint16_t(x.count) >> 8) & 0xFF);
  return x.file != plat::kInvalidHandle && plat::WriteFileAt(x.file, 0, h, sizeof h);
}

// Writes entries from..to (from 1) of both orders.
bool WriteEntries(TPifIndex& x, int from, int to) {
  if (x.file == plat::kInvalidHandle) return false;
  if (from < 1) from = 1;
  // An empty range succeeds: rebuilding an empty table asks for entries 1 to 0.
  if (to < from) return true;
  std::vector<uint8_t> buf(size_t(to - from + 1) * 4, 0);
  for (int k = from; k <= to; ++k)
    for (int s = 0; s < 2; ++s) {
      // Entries past the end of an order are written as 0. Removal relies on this to blank the
      // slot that fell free at the end.
      const int16_t v = k <= int(x.order[s].size()) ? x.order[s][size_t(k - 1)] : 0;
      buf[size_t(k - from) * 4 + size_t(2 * s)] = uint8_t(v & 0xFF);
      buf[size_t(k - from) * 4 + size_t(2 * s) + 1] = uint8_t((uint16_t(v) >> 8) & 0xFF);
    }
  return plat::WriteFileAt(x.file, EntryOffset(from, 0), buf.data(), uint32_t(buf.size()));
}

std::string Cut16(std::string_view s) {
  if (s.size() > kSearchLen) s = s.substr(0, kSearchLen);
  // The set is given with its length because the zero character would otherwise end the literal.
  // Cutting comes before trimming, so blanks that end up last after the cut are removed too.
  s = plat::TrimTextRightOf(s, std::string_view(" \0", 2));
  return std::string(s);
}

// The key text of record n for an order.
std::string RecordKey(TPifIndex& x, int s, int16_t recNo) {
  // Reads the table file on each call; nothing is cached. A record that cannot be reached yields
  // an empty key, which sorts before every other text.
  TPdxRecPos rec;
  if (!PdxRecGoto(x.table, recNo, rec)) return {};
  Str255 t;
  PdxReadFieldText(x.table, rec, x.keyCursor[s], t, 255);
  return t.str();
}

// rec is passed by reference because reading the table's first field can move the position on to
// the next block.
std::string RecordKeyAt(TPifIndex& x, int s, TPdxRecPos& rec) {
  Str255 t;
  PdxReadFieldText(x.table, rec, x.keyCursor[s], t, 255);
  return t.str();
}

// Binary search over order s with a comparison of an entry's record against
// the wanted key: <0 the entry comes before it, 0 equal, >0 after.
template <class Cmp>
bool Search(TPifIndex& x, int s, Cmp cmp, int& at, int& lo) {
  // The order must already be sorted by the same comparison. On a miss, lo is the entry before
  // which the key belongs: for keys A, C, E and wanted D, mid 2 (C) sets lo to 3, mid 3 (E) sets
  // hi to 2, and at becomes 3. A key beyond them all gives size + 1. On a hit, at may be any entry
  // of a run of equal keys.
  lo = 1;
  int hi = int(x.order[s].size());
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = cmp(x.order[s][size_t(mid - 1)]);
    if (c == 0) {
      at = mid;
      return true;
    }
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  at = lo;
  return false;
}

int Compare(const std::string& a, const std::string& b) { return a < b ? -1 : (a == b ? 0 : 1); }

bool SetKeyCursor(TPifIndex& x, int s) {
  const ShortStr<25>& key = s == 0 ? x.key0 : x.key1;
  // Needs an open table. The cursor must be set again whenever the key name changes, since all key
  // reading goes through it and not through the name.
  return !key.empty() && PdxFieldFind(x.table, x.keyCursor[s], key);
}

// The insertion place in order s for a record with the key: after the first
// entry of a run of equal keys, else where the search ends.
int InsertPlace(TPifIndex& x, int s, const std::string& key) {
  int at = 0, lo = 0;
  // The search may hit the middle of a run, so the loop below steps back to its first entry. With
  // keys A, B, B, B, C and a hit at 3, it stops at 2 and the new record goes in as entry 3.
  if (!Search(x, s, [&](int16_t r) { return Compare(RecordKey(x, s, r), key); }, at, lo)) return at;
  while (at > 1 && RecordKey(x, s, x.order[s][size_t(at - 2)]) == key) --at;
  return at + 1;
}

// Entry k (from 1) of order s that holds record recNo; 0 when none.
int EntryOfRecord(const TPifIndex& x, int s, int16_t recNo) {
  const auto& o = x.order[s];
  // A linear scan, because the entries are sorted by key and not by record number. It also works
  // when the record's key has changed since it was indexed.
  const auto it = std::find(o.begin(), o.end(), recNo);
  return it == o.end() ? 0 : int(it - o.begin()) + 1;
}

// Both orders built at once by sorting: equal to inserting every record in
// record order by the insertion rule (an equal run keeps its first record
// first and then the later ones newest first).
void SortOrder(TPifIndex& x, int s) {
  // Every key is read once up front, so the sort itself does not touch the file.
  std::vector<std::pair<std::string, int16_t>> keys;
  keys.reserve(size_t(x.table.recCount));
  for (int16_t n = 1; n <= x.table.recCount; ++n) keys.emplace_back(RecordKey(x, s, n), n);
  // Must be stable: equal keys have to stay in record order for the run handling below.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto& o = x.order[s];
  o.clear();
  for (size_t i = 0; i < keys.size();) {
    size_t j = i + 1;
    while (j < keys.size() && keys[j].first == keys[i].first) ++j;
    // Records 2, 5 and 9 with one key come out as 2, 9, 5, just as if 5 and then 9 had been
    // inserted directly behind the first entry of the run.
    o.push_back(keys[i].second);
    for (size_t k = j; k > i + 1; --k) o.push_back(keys[k - 1].second);
    i = j;
  }
}

bool FinishRebuild(TPifIndex& x) {
  // Both orders are cut to the shorter one, since the file has a single count for both.
  x.count = int16_t(std::min(x.order[0].size(), x.order[1].size()));
  x.order[0].resize(size_t(x.count));
  x.order[1].resize(size_t(x.count));
  bool ok = WriteHeader(x) && WriteEntries(x, 1, x.count);
  // Cuts off entries left from a longer index. With 10 entries the file ends at 52 + 4 x 11 = 96
  // bytes.
  ok = ok && plat::SetFileSize(x.file, EntryOffset(x.count + 1, 0));
  return ok;
}

void BusyNest(bool on) {
  if (gConsole.busyNest) gConsole.busyNest(on);
}

unsigned char FirstLetterUpper(int16_t msg) {
  // The answer keys come from the message texts, so they follow the wording of the yes and no
  // messages.
  Str255 t;
  GetMsgText(msg, t, 255);
  const unsigned char c = t.len() ? t[1] : 0;
  return plat::CharUpper(plat::kAsciiCase, c);
}

}  // namespace

void PifSetConsole(const TPifConsole& hooks) { gConsole = hooks; }

// ---- Entries ----------------------------------------------------------------

int16_t PifGetRecNo(TPifIndex& x, TPifPos p) {
  // A position holds the entry number in its low word and the order in its high word, where any
  // non-zero value means order 1. An entry out of range gives 0, which is no record number.
  const int k = LoWord16(p), s = HiWord16(p) ? 1 : 0;
  return k >= 1 && k <= int(x.order[s].size()) ? x.order[s][size_t(k - 1)] : 0;
}

// Overwrites the entry where it stands without sorting again; the caller must put in a record
// whose key fits that place, or binary searches go astray.
bool PifPutRecNo(TPifIndex& x, TPifPos p, int16_t recNo) {
  const int k = LoWord16(p), s = HiWord16(p) ? 1 : 0;
  if (k < 1 || k > int(x.order[s].size())) return false;
  x.order[s][size_t(k - 1)] = recNo;
  return WriteEntries(x, k, k);
}

bool PifLocate(TPifIndex& x, TPifPos p, TPdxRecPos& rec) { return PdxRecGoto(x.table, PifGetRecNo(x, p), rec); }

// The index follows every moving deletion (the moved record's entries take
// its new number), so an entry fails only when its record is not in the
// table (an index kept at the count check with fewer entries, or damaged).
bool PifEntryFails(TPifIndex& x, TPifPos p) {
  TPdxRecPos rec;
  return !PifLocate(x, p, rec);
}

namespace {
// With noCheck set the record is not looked up at all, so each entry counts as good.
bool Valid(TPifIndex& x, TPifPos p) { return x.noCheck || !PifEntryFails(x, p); }

// From entry k of p's order in direction dir, past failing entries.
bool Walk(TPifIndex& x, TPifPos& p, int k, int dir) {
  const int n = x.count;
  // Out of range leaves p as it was, so stepping past either end keeps the caller's position.
  if (k < 1 || k > n) return false;
  const uint16_t s = HiWord16(p);
  TPifPos q = PifMakePos(s, uint16_t(k));
  // Stops at the last entry in the direction even if that one fails too. With 5 entries of which 3
  // fails, going on from 2 lands on 4; if 5 fails, going on from 4 leaves p at 5 and returns
  // false.
  while (!Valid(x, q) && k + dir >= 1 && k + dir <= n) {
    k += dir;
    q = PifMakePos(s, uint16_t(k));
  }
  p = q;
  return Valid(x, q);
}
}  // namespace

// The order is taken from p's high word, so p must carry it even before the first entry is
// fetched.
bool PifEntryFirst(TPifIndex& x, TPifPos& p) { return Walk(x, p, 1, +1); }
bool PifEntryNext(TPifIndex& x, TPifPos& p) { return Walk(x, p, LoWord16(p) + 1, +1); }
bool PifEntryPrior(TPifIndex& x, TPifPos& p) { return Walk(x, p, LoWord16(p) - 1, -1); }

bool PifEntryGoto(TPifIndex& x, TPifPos& p, int16_t n) {
  if (n < 1 || n > x.count) return false;
  // Unlike the walking routines this does not skip: p is set to entry n even when the entry fails
  // and false is returned.
  p = PifMakePos(HiWord16(p), uint16_t(n));
  return Valid(x, p);
}

void PifSetNoCheck(TPifIndex& x, bool on) { x.noCheck = on ? 1 : 0; }
bool PifGetNoCheck(const TPifIndex& x) { return x.noCheck != 0; }

// ---- Searching and changing -------------------------------------------------

bool PifFind(TPifIndex& x, uint16_t order, TPdxRecPos& rec, TPifPos& found) {
  const int s = order ? 1 : 0;
  // The search goes by the record's key, not its number, so with duplicate keys the entry found
  // may belong to another record. On a miss, found is unchanged.
  const std::string key = RecordKeyAt(x, s, rec);
  int at = 0, lo = 0;
  const bool hit = Search(x, s, [&](int16_t r) { return Compare(RecordKey(x, s, r), key); }, at, lo);
  if (hit) found = PifMakePos(order, uint16_t(at));
  return hit;
}

bool PifFindText(TPifIndex& x, uint16_t order, PCStr text, TPifPos& found) {
  const int s = order ? 1 : 0;
  // Both sides are cut and right-trimmed, then compared whole: "MIL" does not find "MILLER". Left
  // padding is not removed, so a text for a numeric key must carry the same padding as the field
  // text.
  const std::string want = Cut16(StrView(text));
  int at = 0, lo = 0;
  const bool hit = Search(x, s, [&](int16_t r) { return Compare(Cut16(RecordKey(x, s, r)), want); }, at, lo);
  if (hit) found = PifMakePos(order, uint16_t(at));
  return hit;
}

bool PifInsert(TPifIndex& x, uint16_t order, TPdxRecPos& rec) {
  const int s = order ? 1 : 0;
  // Adds to one order alone; x.count and the header stay as they are, so the caller must bring the
  // other order and the count into step. The limit is the largest count a signed 16-bit number
  // holds.
  if (x.order[s].size() >= 0x7FFF) return false;
  const int place = InsertPlace(x, s, RecordKeyAt(x, s, rec));
  x.order[s].insert(x.order[s].begin() + (place - 1), rec.recNo);
  return WriteEntries(x, place, int(x.order[s].size()));
}

bool PifAddRecord(TPifIndex& x, TPdxRecPos& rec, TPifPos& p) {
  if (x.count >= 0x7FFF) return false;
  int places[2];
  for (int s = 0; s < 2; ++s) {
    // The key fields must already be stored in the record, because its place is found by reading
    // them from the table.
    places[s] = InsertPlace(x, s, RecordKeyAt(x, s, rec));
    x.order[s].insert(x.order[s].begin() + (places[s] - 1), rec.recNo);
  }
  ++x.count;
  // On entry p's high word chooses the order whose new place is handed back.
  const int s = HiWord16(p) ? 1 : 0;
  p = PifMakePos(HiWord16(p), uint16_t(places[s]));
  // Writing starts at the lower of the two places, since everything behind it moved in at least
  // one order: places 7 and 3 with a new count of 10 write entries 3 to 10. The header follows, so
  // the count in the file does not rise before the entries are there.
  return WriteEntries(x, std::min(places[0], places[1]), x.count) && WriteHeader(x);
}

bool PifRemoveRecord(TPifIndex& x, TPdxRecPos& rec) {
  int from = x.count + 1;
  bool found = true;
  for (int s = 0; s < 2; ++s) {
    // Looked up by record number, so removal does not depend on the key still matching the entry's
    // place.
    const int k = EntryOfRecord(x, s, rec.recNo);
    if (k == 0) {
      found = false;
      continue;
    }
    x.order[s].erase(x.order[s].begin() + (k - 1));
    from = std::min(from, k);
  }
  if (!found) return false;
  // The old count is the end of the range to write, so that the vacated last slot is cleared:
  // removing entry 3 of 5 writes 3 to 5, with 5 as zeros. The file keeps its length.
  const int old = x.count;
  --x.count;
  return WriteEntries(x, from, old) && WriteHeader(x);
}

bool PifDeleteRecord(TPifIndex& x, TPifPos p) {
  TPdxRecPos rec;
  if (!PifLocate(x, p, rec)) return false;
  // Taken before the deletion, which changes the record count; it is the number of the record that
  // will be moved.
  const int16_t last = x.table.recCount;
  // The index entries go first, while rec.recNo still means the deleted record; after the move
  // that number belongs to another one.
  bool ok = PifRemoveRecord(x, rec);
  ok = PdxRecDeleteMove(x.table, rec) && ok;
  PdxTakeError();  // the index follows the move below
  // Deleting record 4 of 10 copies record 10 over it, so the entries that say 10 must now say 4.
  // Their places stay right because the moved record's keys are the same. When the last record
  // itself is deleted, nothing moved.
  if (last != rec.recNo) {
    for (int s = 0; s < 2; ++s) {
      const int k = EntryOfRecord(x, s, last);
      if (k == 0) continue;
      x.order[s][size_t(k - 1)] = rec.recNo;
      ok = WriteEntries(x, k, k) && ok;
    }
  }
  return ok;
}

// Both key cursors must be set beforehand, as sorting reads the keys through them.
bool PifRebuildAll(TPifIndex& x) {
  BusyNest(true);
  SortOrder(x, 0);
  SortOrder(x, 1);
  const bool ok = FinishRebuild(x);
  BusyNest(false);
  return ok;
}

namespace {
bool RebuildOne(TPifIndex& x, int s, PCStr keyField) {
  ShortStr<25>& key = s == 0 ? x.key0 : x.key1;
  // Stored before the lookup because SetKeyCursor takes the name from the index.
  key = StrView(keyField);
  if (!SetKeyCursor(x, s)) return false;
  BusyNest(true);
  SortOrder(x, s);
  // The other order keeps its entries for the records it lists; a record it
  // lacks is added, so both list the same records.
  auto& other = x.order[1 - s];
  // The sizes alone decide: with equal sizes the other order stays untouched, otherwise it is
  // sorted anew from the whole table, for which its own cursor must already be set.
  if (other.size() != x.order[s].size()) {
    SortOrder(x, 1 - s);
  }
  const bool ok = FinishRebuild(x);
  BusyNest(false);
  return ok;
}
}  // namespace

bool PifRebuildOrder0(TPifIndex& x, PCStr keyField) { return RebuildOne(x, 0, keyField); }
bool PifRebuildOrder1(TPifIndex& x, PCStr keyField) { return RebuildOne(x, 1, keyField); }

bool PifRecGoto(TPifIndex& x, int16_t n, TPdxRecPos& rec) { return PdxRecGoto(x.table, n, rec); }
// This and the routines beside it act on the table alone. An appended record has no index entries
// until PifAddRecord or a rebuild gives it some.
bool PifRecAppend(TPifIndex& x, TPdxRecPos& rec) { return PdxRecAppend(x.table, rec); }
bool PifRecDropLast(TPifIndex& x) { return PdxRecDropLast(x.table); }
bool PifRecCopy(TPifIndex& x, const TPdxRecPos& source, const TPdxRecPos& target) {
  return PdxRecCopy(x.table, source, target);
}

void PifReadFieldText(TPifIndex& x, TPifPos p, const TPdxFieldCursor& c, PStr dst, int cap) {
  TPdxRecPos rec;
  // Emptied first, so an entry without a reachable record gives an empty text.
  dst[0] = 0;
  if (PifLocate(x, p, rec)) PdxReadFieldText(x.table, rec, c, dst, cap);
}

bool PifCopyRecord(TPifIndex& x, TPifPos p, int32_t targetOffset) {
  TPdxRecPos rec;
  if (!PifLocate(x, p, rec)) return false;
  TPdxRecPos target;
  // The target is given by its file offset alone; its record number stays 0.
  target.offset = targetOffset;
  return PdxRecCopy(x.table, rec, target);
}

// ---- Opening and closing ----------------------------------------------------

void PifFolderSwitch(int on) { gFolderSwitch = on == 1; }

// Must run before opening or creating, which take both file names from here. With the switch on
// and the folder "D:\pif", the table "C:\data\CUST" gets "C:\data\CUST.DB" and "D:\pif/CUST.PIF".
// With the switch off or no folder configured, the index lies beside the table.
void PifSetNames(TPifIndex& x, PCStr tableName) {
  const std::string name = StrStd(tableName);
  x.table.name = name + ".DB";
  std::string folder;
  if (gFolderSwitch) {
    Str255 cfg;
    GetCfgPath("PATHPIFPDOX", cfg);
    folder = cfg.str();
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
  }
  if (folder.empty()) {
    x.fileName = name + ".PIF";
    return;
  }
  std::string cut = name.substr(0, 86);
  const size_t sep = cut.find_last_of("\\/");
  if (sep != std::string::npos) cut.erase(0, sep + 1);
  x.fileName = folder + cut + ".PIF";
}

namespace {

void CloseFiles(TPifIndex& x) {
  if (x.file != plat::kInvalidHandle) plat::CloseHandle(x.file);
  // Resetting the handle allows closing again, which the opening routines do before they start.
  // The orders in memory are left for PifClose to clear.
  x.file = plat::kInvalidHandle;
  PdxTableClose(x.table);
}

// Reads the header and both orders; false when the file is damaged.
bool ReadIndex(TPifIndex& x) {
  uint8_t h[kCountAt + 2] = {};
  uint32_t done = 0;
  // The byte count is checked as well, so a file shorter than its header is refused.
  if (!plat::ReadFileAt(x.file, 0, h, sizeof h, &done) || done != sizeof h) return false;
  ShortStr<25>* keys[2] = {&x.key0, &x.key1};
  for (int s = 0; s < 2; ++s) {
    const int len = h[s * kKeyLen];
    // A longer name would not fit the 26-byte slot and would run into the data behind it.
    if (len > 25) return false;
    *keys[s] = std::string_view(reinterpret_cast<const char*>(h + s * kKeyLen + 1), size_t(len));
  }
  x.count = int16_t(h[kCountAt] | (h[kCountAt + 1] << 8));
  // The count is a signed 16-bit value, so a stored 0x8000 or more comes out negative and is
  // refused.
  if (x.count < 0) return false;
  std::vector<uint8_t> e(size_t(x.count) * 4);
  if (x.count > 0 &&
      (!plat::ReadFileAt(x.file, EntryOffset(1, 0), e.data(), uint32_t(e.size()), &done) || done != e.size()))
    return false;
  for (int s = 0; s < 2; ++s) {
    x.order[s].resize(size_t(x.count));
    for (int k = 0; k < x.count; ++k)
      x.order[s][size_t(k)] = int16_t(e[size_t(k) * 4 + size_t(2 * s)] | (e[size_t(k) * 4 + size_t(2 * s) + 1] << 8));
  }
  return true;
}

}  // namespace

// Both file names must be set. Returns 0 when open, 1 when the index or table cannot be opened, 2
// when the index is damaged or cannot be rebuilt, 3 when a key field is not in the table. Each
// failure closes both files.
int PifOpen(TPifIndex& x, PCStr keyField) {
  CloseFiles(x);
  x.file = plat::CreateFile(x.fileName.str(), plat::kAccessReadWrite, plat::kShareReadWrite,
                            plat::Disposition::OpenExisting);
  if (x.file == plat::kInvalidHandle) return 1;
  if (PdxTableOpen(x.table) != 0) {
    CloseFiles(x);
    return 1;
  }
  if (!ReadIndex(x)) {
    CloseFiles(x);
    return 2;
  }
  int result = 0;
  // An empty keyField accepts the order stored in the file; a different one re-sorts order 0 by
  // that field.
  if (keyField && keyField[0] && StrView(keyField) != x.key0.view()) {
    TPdxFieldCursor c;
    // Looked up with a cursor of its own first, so an unknown name is refused before the stored
    // key is replaced. Order 1's cursor comes next because the rebuild may have to sort that order
    // as well.
    if (!PdxFieldFind(x.table, c, keyField)) result = 3;
    else if (!SetKeyCursor(x, 1)) result = 3;
    else if (!PifRebuildOrder0(x, keyField)) result = 2;
  } else if (!SetKeyCursor(x, 0)) {
    result = 3;
  }
  if (result == 0 && !SetKeyCursor(x, 1)) result = 3;
  if (result != 0) CloseFiles(x);
  return result;
}

int PifCreate(TPifIndex& x, PCStr keyField) {
  CloseFiles(x);
  if (PdxTableOpen(x.table) != 0) return 1;
  TPdxFieldCursor c;
  PdxFieldFirst(x.table, c);
  // Order 1 is keyed by the table's first field; order 0 takes the wanted field, or the first one
  // too when none is given.
  x.key1 = c.name.view();
  if (keyField && keyField[0]) {
    // Checked before the index file is created, so an unknown field does not wipe an existing
    // index.
    if (!PdxFieldFind(x.table, c, keyField)) {
      CloseFiles(x);
      return 3;
    }
  }
  x.key0 = c.name.view();
  x.file = plat::CreateFile(x.fileName.str(), plat::kAccessReadWrite, plat::kShareReadWrite,
                            plat::Disposition::CreateAlways);
  // The sequence matters: the rebuild reads keys through both cursors, and the file must exist to
  // be written.
  if (x.file == plat::kInvalidHandle || !SetKeyCursor(x, 0) || !SetKeyCursor(x, 1) || !PifRebuildAll(x)) {
    CloseFiles(x);
    return 2;
  }
  return 0;
}

int PifCheckOpen(TPifIndex& x, PCStr keyField, bool& rebuilt) {
  rebuilt = false;
  // The count check: the index's entry count against the table's records.
  const plat::FileHandle ih = plat::CreateFile(x.fileName.str(), plat::kAccessRead, plat::kShareReadWrite,
                                               plat::Disposition::OpenExisting);
  if (ih != plat::kInvalidHandle) {
    // Zeroed, so a count that cannot be read is taken as 0.
    uint8_t a[2] = {}, b[2] = {};
    uint32_t done = 0;
    plat::ReadFileAt(ih, kCountAt, a, 2, &done);
    plat::CloseHandle(ih);
    const plat::FileHandle th = plat::CreateFile(x.table.name.str(), plat::kAccessRead, plat::kShareReadWrite,
                                                 plat::Disposition::OpenExisting);
    if (th != plat::kInvalidHandle) {
      plat::ReadFileAt(th, 6, b, 2, &done);
      plat::CloseHandle(th);
    }
    const int16_t entries = int16_t(a[0] | (a[1] << 8)), records = int16_t(b[0] | (b[1] << 8));
    if (entries != records) {
      // Without an askKey hook a mismatch drops the index without asking.
      bool drop = true;
      if (gConsole.askKey) {
        const unsigned char yes = FirstLetterUpper(kMsgPifAnswerYes), no = FirstLetterUpper(kMsgPifAnswerNo);
        for (;;) {
          int key = gConsole.askKey(kMsgPifCountTitle, kMsgPifCountText, kMsgPifCountStatus);
          if (key >= 0 && key <= 255) key = plat::CharUpper(plat::kAsciiCase, uint8_t(key));
          // Escape (27) or a negative key gives up; other keys that are neither yes nor no ask
          // again.
          if (key == 27 || key < 0) return 2;
          if (key == yes) break;
          if (key == no) {
            // An index may be kept only if it has fewer entries than the table has records: 90
            // against 100 goes on with 10 records unlisted, while 100 against 90 ends with 2.
            if (entries >= records) return 2;
            drop = false;
            break;
          }
        }
      }
      // With the file gone PifOpen fails, and that leads to the rebuild below.
      if (drop) plat::DeleteFile(x.fileName.str());
    }
  }
  // Any failure to open, a missing or damaged index or an unknown stored key alike, leads to
  // building it anew.
  if (PifOpen(x, keyField) == 0) return 0;
  if (gConsole.showNotice) gConsole.showNotice(kMsgPifBuilding);
  const int made = PifCreate(x, keyField);
  if (gConsole.hideNotice) gConsole.hideNotice();
  if (made != 0) return 2;
  rebuilt = true;
  return 0;
}

void PifClose(TPifIndex& x) {
  CloseFiles(x);
  x.order[0].clear();
  x.order[1].clear();
  x.count = 0;
}

void PdxTableBaseName(const TPifIndex& x, PStr dst, int cap) {
  std::string n = x.table.name.str();
  const size_t sep = n.find_last_of("\\/");
  // The dot is sought behind the last separator, so dots in folder names do not count.
  // "C:\my.dir\CUST.DB" gives "C:\my.dir\CUST": the folder stays in the result.
  const size_t dot = n.find('.', sep == std::string::npos ? 0 : sep + 1);
  if (dot != std::string::npos) n.resize(dot);
  StrFromView(dst, cap, n);
}

// ---- Built-ins --------------------------------------------------------------

namespace {

// Opens table and index in the table's own format.
int OpenForBuiltin(TPifIndex& x, PCStr tableName, PCStr keyField, double& keep) {
  // The format is one value for the whole process. On failure it is restored here; on success the
  // caller must set it back from keep after closing.
  keep = PdxGetFormat();
  const double version = PdxTableVersion(tableName);
  PdxSetFormat(version < 0 ? 3.5 : version);
  PifSetNames(x, tableName);
  bool rebuilt = false;
  if (PifCheckOpen(x, keyField, rebuilt) != 0) {
    PdxSetFormat(keep);
    return 2;
  }
  return 0;
}

// The record by number (its key given back) or by key text.
int FindRecord(TPifIndex& x, int16_t& recNo, std::string& key, TPdxRecPos& rec) {
  // A positive number takes precedence over the key text. Otherwise order 0 is searched, and an
  // empty key counts as not found (4).
  if (recNo > 0) {
    if (!PdxRecGoto(x.table, recNo, rec)) return 4;
    key = RecordKeyAt(x, 0, rec);
    return 0;
  }
  TPifPos p = 0;
  const bool keep = x.noCheck;
  x.noCheck = 1;
  const bool hit = !key.empty() && PifFindText(x, 0, ShortStr<255>(key), p);
  x.noCheck = keep;
  if (!hit || !PifLocate(x, p, rec)) return 4;
  recNo = rec.recNo;
  return 0;
}

bool StripsBlanks(uint8_t type) {
  // Leading blanks and zero characters are dropped for these types; in alpha fields they may be
  // data and are kept.
  return type == kPdxDate || type == kPdxShort || type == kPdxMoney || type == kPdxNumber || type == kPdxDecimal;
}

}  // namespace

int PdxLookup(PCStr tableName, PCStr keyField, int16_t& recNo, PStr keyText, int keyCap, PCStr fieldName,
              PStr fieldText, int textCap) {
  // Emptied first, so every failure returns an empty text. Results: 0 found, 2 not opened, 3 no
  // such field, 4 no such record.
  fieldText[0] = 0;
  TPifIndex x;
  double keep = 0;
  if (OpenForBuiltin(x, tableName, keyField, keep) != 0) return 2;
  std::string key = StrStd(keyText);
  TPdxRecPos rec;
  int result = FindRecord(x, recNo, key, rec);
  if (result == 0) {
    // Given back before the field is looked up, so result 3 still delivers the record number and
    // key.
    StrFromView(keyText, keyCap, key);
    TPdxFieldCursor c;
    if (!PdxFieldFind(x.table, c, fieldName)) {
      result = 3;
    } else {
      Str255 t;
      PdxReadFieldText(x.table, rec, c, t, 255);
      std::string_view v = t.view();
      if (StripsBlanks(c.type))
        v = plat::TrimTextLeftOf(v, std::string_view(" \0", 2));
      StrFromView(fieldText, textCap, v);
    }
  }
  PifClose(x);
  PdxSetFormat(keep);
  return result;
}

int PdxStore(PCStr tableName, PCStr keyField, int16_t& recNo, PCStr keyText, PCStr fieldName, PCStr fieldText) {
  TPifIndex x;
  double keep = 0;
  if (OpenForBuiltin(x, tableName, keyField, keep) != 0) return 2;
  std::string key = StrStd(keyText);
  TPdxRecPos rec;
  const bool byNumber = recNo > 0;
  int result = FindRecord(x, recNo, key, rec);
  // A new record is made for an unknown key text alone; a record number that does not exist stays
  // result 4.
  if (result == 4 && !byNumber && !key.empty()) {
    // A new record: number fields zero, the key into the index's key field.
    result = 0;
    if (!PdxRecAppend(x.table, rec)) result = 5;
    TPdxFieldCursor c;
    // The zeros go in before the key, so a numeric key field ends up with the key and not with 0.
    for (bool more = PdxFieldFirst(x.table, c); more && result == 0; more = PdxFieldNext(x.table, c)) {
      if (c.type == kPdxNumber) PdxWriteFieldText(x.table, rec, c, ShortStr<4>("0"));
      if (c.type == kPdxMoney || c.type == kPdxDecimal) PdxWriteFieldText(x.table, rec, c, ShortStr<4>("0.00"));
    }
    if (result == 0 && !PdxWriteFieldText(x.table, rec, x.keyCursor[0], ShortStr<255>(key))) result = 5;
    TPifPos p = 0;
    // Comes after the key is written, since the record is sorted in by the fields it holds then.
    if (result == 0 && !PifAddRecord(x, rec, p)) result = 5;
    recNo = rec.recNo;
  }
  // With an empty field name the call just finds or creates the record.
  if (result == 0 && fieldName[0]) {
    TPdxFieldCursor c;
    if (!PdxFieldFind(x.table, c, fieldName)) {
      result = 3;
    } else {
      // A key field changes the record's place in the index.
      const bool isKey = c.name.view() == x.key0.view() || c.name.view() == x.key1.view();
      // Taken out before the write: an old entry left in place would be out of order once the key
      // changes and would mislead the search for the new place.
      if (isKey) PifRemoveRecord(x, rec);
      if (!PdxWriteFieldText(x.table, rec, c, fieldText)) result = 5;
      TPifPos p = 0;
      // Runs even when the write failed, so the record does not drop out of the index.
      if (isKey && !PifAddRecord(x, rec, p)) result = 5;
    }
  }
  PifClose(x);
  PdxSetFormat(keep);
  return result;
}
