// Paradox table access: header, record positions, field cursors, the field
// texts by type, appending and deleting records with the block bookkeeping.
#include "exchange/paradox/pdxtable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// Only 3.5 and 4.0 occur here, and every test compares with 3.9. The value chooses the header
// layout for all tables at once, so it has to match a table before PdxTableOpen and for as long as
// its field cursors are used.
double gFormat = 4.0;
bool gError = false;
// Called at the start of each seek, read and write; null means no hook.
PdxSpinHook gSpin = nullptr;

// Header offsets.
constexpr int kHRecSize = 0, kHHeaderSize = 2, kHFileType = 4, kHBlockKiB = 5, kHRecCount = 6;
// Block numbers count from 1. The file may hold more blocks than are in use: deleting lowers the
// last used block but leaves the file's length and its block count alone.
constexpr int kHLastUsed = 10, kHFileBlocks = 12, kHFirstBlock = 14, kHLastBlock = 16;
constexpr int kHFieldCount = 33, kHVersion = 57, kHMaxBlocks = 58, kHCodePage = 0x6A;
// Block header: next, previous, offset of the last record.
constexpr int kBNext = 0, kBPrev = 2, kBLastOff = 4, kBHeader = 6;

// Start of the descriptors, a type byte and a size byte per field.
int DescStart() { return gFormat < 3.9 ? 88 : 120; }
// The field names follow the descriptors (2 bytes a field), one pointer of 4 bytes, 4 more a
// field, and 79 bytes of table name. In format 4 with 3 fields that is 120 + 6 + 4 + 12 + 79 =
// 221, the same as 6 * 3 + 203. PdxTableCreate lays the header out in this order, so both must
// change together.
int NamesStart(int fields) { return 6 * fields + (gFormat < 3.9 ? 171 : 203); }

// Records do not cross blocks; what is left at a block's end stays unused. The result is 0 for a
// record size that is not positive or does not fit, and since BlockOfRecord and RecordOffset
// divide by it, opening and creating refuse such sizes.
int RecsPerBlock(int recSize) { return recSize > 0 ? (kPdxBlockSize - kBHeader) / recSize : 0; }

// Block 0 is the header, which PdxTableOpen requires to be exactly one block long, so data block 1
// starts one block into the file.
int32_t BlockStart(int block) { return int32_t(block) * kPdxBlockSize; }

// Little-endian and signed, as the offset of an empty block is negative. The result carries no
// error: a read that delivers nothing looks like a stored 0.
int16_t Get16(TPdxTable& t, int32_t pos) {
  uint8_t b[2] = {0, 0};
  PdxRead(t, pos, b, 2);
  return int16_t(b[0] | (b[1] << 8));
}
bool Put16(TPdxTable& t, int32_t pos, int16_t v) {
  uint8_t b[2] = {uint8_t(v & 0xFF), uint8_t((uint16_t(v) >> 8) & 0xFF)};
  return PdxWrite(t, pos, b, 2);
}
bool Put32(TPdxTable& t, int32_t pos, int32_t v) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = uint8_t((uint32_t(v) >> (8 * i)) & 0xFF);
  return PdxWrite(t, pos, b, 4);
}

// The block (from 1) that record n (from 1) lies in.
int BlockOfRecord(const TPdxTable& t, int n) { return (n - 1) / RecsPerBlock(t.recSize) + 1; }

// With 10 records to a block, record 11 gives k = 1 and lies one whole block after dataStart, at
// the first place of block 2. Needs n >= 1 and a record size accepted by PdxTableOpen.
int32_t RecordOffset(const TPdxTable& t, int n) {
  const int rpb = RecsPerBlock(t.recSize);
  const int k = (n - 1) / rpb;
  return t.dataStart + k * kPdxBlockSize + ((n - 1) - k * rpb) * t.recSize;
}

void PutText(PStr dst, int cap, std::string_view s) { StrFromView(dst, cap, s); }

// Pads with NUL characters, not with the digit 0. TrimLead drops them again when such a text is
// written back to a field.
std::string PadLeftZero(std::string s, size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), '\0');
  return s;
}

// Leading blanks and zero characters of a field text dropped.
std::string_view TrimLead(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\0')) ++i;
  s.remove_prefix(i);
  // The length 2 is given because the set contains a NUL; built from the bare literal, the view
  // would end after the blank.
  s = plat::TrimTextRightOf(s, std::string_view(" \0", 2));
  return s;
}

// 0 stands for a type without a fixed width: alpha, whose size comes from its definition, or a
// type not known here. PdxTableCreate refuses the unknown ones, while PdxTableOpen accepts them
// with any size from 1 and PdxReadFieldText gives them an empty text.
int FieldWidth(uint8_t type) {
  switch (type) {
    case kPdxDate: return 4;
    case kPdxShort: return 2;
    case kPdxMoney:
    case kPdxNumber:
    case kPdxDecimal: return 8;
    default: return 0;
  }
}

// Reads up to the closing NUL, within 255 characters and the header. False means a failed read or
// no NUL found; raw then still holds the characters gathered so far.
bool ReadName(TPdxTable& t, int32_t pos, std::string& raw) {
  raw.clear();
  for (int i = 0; i < 255 && pos + i < t.headerSize; ++i) {
    const int b = PdxGetByte(t, pos + i);
    if (b <= 0) return b == 0;
    raw.push_back(char(b));
  }
  return false;
}

// Fills type, size and name from the two header offsets already set in the cursor. The name loses
// its blanks and NULs, which is why PdxFieldFind strips the wanted name in the same way.
void LoadCursor(TPdxTable& t, TPdxFieldCursor& c) {
  uint8_t d[2] = {0, 0};
  PdxRead(t, c.descOffset, d, 2);
  c.type = d[0];
  c.size = d[1];
  std::string raw;
  ReadName(t, c.nameOffset, raw);
  std::string clean;
  for (char ch : raw)
    if (ch != ' ' && ch != '\0') clean.push_back(ch);
  c.name = clean;
}

// Length as stored, blanks included. The cursor's own name is stripped, so stepping by its length
// would stop short of the next name.
int NameLength(TPdxTable& t, int32_t pos) {
  std::string raw;
  ReadName(t, pos, raw);
  return int(raw.size());
}

// Block bookkeeping after the last record left the table (count already
// lowered): the last block's last-record offset shrinks; an empty last block
// other than block 1 is given up.
bool ShrinkLastBlock(TPdxTable& t) {
  const int16_t last = Get16(t, kHLastUsed);
  if (last < 1) return false;
  const int32_t b = BlockStart(last);
  const int16_t off = Get16(t, b + kBLastOff);
  bool ok = true;
  // The offset is that of the block's last record, so 0 means one record and minus the record size
  // means none. With records of 50 bytes, three records give 100, and deletions lead to 50, 0 and
  // -50. A block emptied this way stays the last one; the next deletion finds -50, gives the block
  // up and takes its record from the block before.
  if (off != -t.recSize) {
    ok = Put16(t, b + kBLastOff, int16_t(off - t.recSize)) && PdxPutByte(t, b + kBNext, 0);
  } else if (last > 1) {
    const int16_t prev = Get16(t, b + kBPrev);
    // Without a usable back link the block before is taken by number.
    const int16_t newLast = prev >= 1 ? prev : int16_t(last - 1);
    const int32_t pb = BlockStart(newLast);
    ok = PdxPutByte(t, pb + kBNext, 0) && Put16(t, kHLastUsed, newLast) && Put16(t, kHLastBlock, newLast) &&
         Put16(t, pb + kBLastOff, int16_t(Get16(t, pb + kBLastOff) - t.recSize));
  }
  // The count is written first, so that it reaches the header even when a block update above
  // failed.
  return Put32(t, kHRecCount, t.recCount) && ok;
}

}  // namespace

void PdxSetFormat(double version) { gFormat = version < 3.9 ? 3.5 : 4.0; }
double PdxGetFormat() { return gFormat; }

// Reading the flag also clears it, so one event is reported once.
bool PdxTakeError() {
  const bool e = gError;
  gError = false;
  return e;
}

void PdxSetSpinHook(PdxSpinHook hook) { gSpin = hook; }

// ---- File level -------------------------------------------------------------

bool PdxSeek(TPdxTable& t, int32_t pos) {
  if (gSpin) gSpin();
  return t.file != plat::kInvalidHandle && pos >= 0 && plat::SetFilePointer(t.file, pos, plat::SeekFrom::Begin) >= 0;
}

// True only when all n bytes arrived. The buffer is zeroed beforehand, so callers that ignore the
// result see zeros and not stale memory.
bool PdxRead(TPdxTable& t, int32_t pos, void* buf, int32_t n) {
  if (gSpin) gSpin();
  std::memset(buf, 0, size_t(n));
  uint32_t done = 0;
  if (t.file == plat::kInvalidHandle || pos < 0 || n < 0) return false;
  return plat::ReadFileAt(t.file, pos, buf, uint32_t(n), &done) && done == uint32_t(n);
}

bool PdxWrite(TPdxTable& t, int32_t pos, const void* buf, int32_t n) {
  if (gSpin) gSpin();
  if (t.file == plat::kInvalidHandle || pos < 0 || n < 0) return false;
  if (!plat::WriteFileAt(t.file, pos, buf, uint32_t(n))) return false;
  // The size is kept current here because PdxReadFieldText compares with it to learn whether a
  // following block exists. The sum is made in 64 bits so that it cannot overflow.
  if (pos + int64_t(n) > t.fileSize) t.fileSize = pos + int64_t(n);
  return true;
}

// The byte as 0 to 255, or -1 when it could not be read, which keeps a stored 0 apart from a
// failure.
int PdxGetByte(TPdxTable& t, int32_t pos) {
  uint8_t b = 0;
  return PdxRead(t, pos, &b, 1) ? b : -1;
}

bool PdxPutByte(TPdxTable& t, int32_t pos, uint8_t b) { return PdxWrite(t, pos, &b, 1); }

// Closes the handle the table may still hold, so one TPdxTable can be opened repeatedly. Returns
// 0, or 1 when the file cannot be opened.
int PdxOpen(TPdxTable& t) {
  PdxClose(t);
  t.file = plat::CreateFile(t.name.str(), plat::kAccessReadWrite, plat::kShareReadWrite,
                            plat::Disposition::OpenExisting);
  if (t.file == plat::kInvalidHandle) return 1;
  t.fileSize = plat::GetFileSize(t.file);
  return 0;
}

int PdxCreate(TPdxTable& t) {
  PdxClose(t);
  t.file = plat::CreateFile(t.name.str(), plat::kAccessReadWrite, plat::kShareReadWrite,
                            plat::Disposition::CreateAlways);
  t.fileSize = 0;
  return t.file == plat::kInvalidHandle ? 2 : 0;
}

// May be called repeatedly: the handle is marked invalid after closing.
void PdxClose(TPdxTable& t) {
  if (t.file != plat::kInvalidHandle) plat::CloseHandle(t.file);
  t.file = plat::kInvalidHandle;
}

void PdxSetName(TPdxTable& t, PCStr name) { t.name = StrView(name); }
void PdxGetName(const TPdxTable& t, PStr dst, int cap) { PutText(dst, cap, t.name.view()); }

// ---- Table level ------------------------------------------------------------

double PdxTableVersion(PCStr tableName) {
  TPdxTable t;
  t.name = StrStd(tableName) + ".db";
  if (PdxOpen(t) != 0) return -1;
  // In the 3.5 layout byte 88 is the type of the first field (see DescStart), so one of the type
  // codes below tells that format. PdxTableCreate leaves the byte 0 in format 4. A byte that
  // cannot be read (-1) also counts as 4.0; only a file that does not open gives -1.
  const int b = PdxGetByte(t, 88);
  PdxClose(t);
  switch (b) {
    case 1: case 2: case 3: case 5: case 6: case 8: return 3.5;
    default: return 4.0;
  }
}

// Returns 0 when open, 1 when the file cannot be opened, 2 when the header does not hold together.
// The checks are what later code leans on: it computes offsets from these values without testing
// them again. gFormat must already suit the table.
int PdxTableOpen(TPdxTable& t) {
  if (PdxOpen(t) != 0) return 1;
  uint8_t h[kPdxBlockSize];
  const bool whole = PdxRead(t, 0, h, kPdxBlockSize);
  auto g16 = [&](int o) { return int16_t(h[o] | (h[o + 1] << 8)); };
  t.recSize = g16(kHRecSize);
  t.headerSize = g16(kHHeaderSize);
  const int32_t count = int32_t(uint32_t(h[6]) | (uint32_t(h[7]) << 8) | (uint32_t(h[8]) << 16) |
                                (uint32_t(h[9]) << 24));
  t.fieldCount = h[kHFieldCount];
  t.dataStart = t.headerSize + kBHeader;
  // The count is stored in 32 bits but kept in 16, hence the upper limit; record numbers are
  // int16_t throughout.
  bool good = whole && t.recSize >= 1 && t.recSize <= kPdxMaxRecordSize && RecsPerBlock(t.recSize) >= 1 &&
              t.headerSize == kPdxBlockSize && t.fieldCount >= 1 && count >= 0 && count <= 0x7FFF;
  if (good) {
    t.recCount = int16_t(count);
    // Descriptors and names inside the header, sizes adding up to the record.
    const int desc = DescStart();
    int sum = 0;
    for (int i = 0; i < t.fieldCount && good; ++i) {
      const uint8_t type = h[desc + 2 * i], size = h[desc + 2 * i + 1];
      const int w = FieldWidth(type);
      good = size >= 1 && (w == 0 || w == size);
      sum += size;
    }
    // Field cursors find a field's place by adding up sizes, so a sum equal to the record size
    // keeps each field inside its record.
    good = good && sum == t.recSize && NamesStart(t.fieldCount) < kPdxBlockSize;
    int pos = NamesStart(t.fieldCount);
    for (int i = 0; i < t.fieldCount && good; ++i) {
      while (pos < kPdxBlockSize && h[pos] != 0) ++pos;
      // Each name must end inside the header, otherwise stepping from name to name would run into
      // the records.
      good = pos < kPdxBlockSize;
      ++pos;
    }
    // The records within the file's blocks.
    const int blocks = t.recCount == 0 ? 0 : BlockOfRecord(t, t.recCount);
    // Three things must agree: the used blocks cover the records, the file's blocks cover the used
    // ones, and the file is long enough for them all. The + 1 is the header block.
    good = good && int64_t(blocks + 1) * kPdxBlockSize <= t.fileSize && g16(kHLastUsed) >= blocks &&
           g16(kHLastUsed) <= g16(kHFileBlocks) && int64_t(g16(kHFileBlocks) + 1) * kPdxBlockSize <= t.fileSize;
  }
  // A refused table is closed and its counts set to 0, so the record and field calls fail on it
  // instead of using bad sizes.
  if (!good) {
    PdxClose(t);
    t.recCount = 0;
    t.recSize = 0;
    t.fieldCount = 0;
    return 2;
  }
  return 0;
}

void PdxTableClose(TPdxTable& t) { PdxClose(t); }

// Returns 0, 2 when the file cannot be created or written, or 3 for unusable definitions. All
// definitions are checked before PdxCreate, so a refused call leaves an existing file of that name
// untouched.
int PdxTableCreate(PCStr fileName, const TPdxFieldDef* fields, int count) {
  if (count < 1 || count > kPdxMaxFields) return 3;
  int recSize = 0;
  // Worked on as a copy, because types of fixed width may come with size 0 and get their width
  // filled in.
  std::vector<TPdxFieldDef> defs(fields, fields + count);
  for (size_t i = 0; i < defs.size(); ++i) {
    TPdxFieldDef& f = defs[i];
    const int w = FieldWidth(f.type);
    if (f.type != kPdxAlpha && w == 0) return 3;
    if (w != 0) {
      if (f.size != 0 && f.size != w) return 3;
      f.size = uint8_t(w);
    }
    if (f.size == 0 || f.name.empty() || f.name.size() > 25) return 3;
    // Names are stored one after another, each ended by a NUL; one inside a name would split it
    // and shift all that follow.
    if (f.name.find('\0') != std::string::npos) return 3;
    for (size_t j = 0; j < i; ++j)
      if (defs[j].name == f.name) return 3;
    recSize += f.size;
  }
  if (RecsPerBlock(recSize) < 1) return 3;
  // The header and the empty data block 1, built in memory and written in one go.
  std::vector<uint8_t> h(size_t(2) * kPdxBlockSize, 0);
  auto p16 = [&](int o, int v) {
    h[size_t(o)] = uint8_t(v & 0xFF);
    h[size_t(o) + 1] = uint8_t((v >> 8) & 0xFF);
  };
  p16(kHRecSize, recSize);
  p16(kHHeaderSize, kPdxBlockSize);
  h[kHFileType] = 2;  // a table without primary key
  h[kHBlockKiB] = 2;
  // Block 1 counts as used even while empty. The first PdxRecAppend therefore only raises its
  // offset from minus the record size to 0, and ShrinkLastBlock does not give it up.
  p16(kHLastUsed, 1);
  p16(kHFileBlocks, 1);
  p16(kHFirstBlock, 1);
  p16(kHLastBlock, 1);
  h[kHFieldCount] = uint8_t(count);
  const bool v35 = gFormat < 3.9;
  h[kHVersion] = v35 ? 4 : 9;
  p16(kHMaxBlocks, 1);
  if (!v35) p16(kHCodePage, 852);  // the kernel's texts are OEM 852
  int pos = DescStart();
  for (const TPdxFieldDef& f : defs) {
    h[size_t(pos)] = f.type;
    h[size_t(pos) + 1] = f.size;
    pos += 2;
  }
  pos += 4 + 4 * count;  // table-name and field-name pointers (run-time values)
  std::string base = StrStd(fileName);
  const size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  // 78 characters leave room for the closing NUL in the 79 bytes of the table name.
  base = base.substr(0, 78);
  std::memcpy(&h[size_t(pos)], base.data(), base.size());
  pos += 79;
  for (const TPdxFieldDef& f : defs) {
    std::memcpy(&h[size_t(pos)], f.name.data(), f.name.size());
    pos += int(f.name.size()) + 1;
  }
  // These format 4 additions stand after the names, so they do not affect NamesStart.
  if (!v35) {
    for (int i = 1; i <= count; ++i, pos += 2) p16(pos, i);
    std::memcpy(&h[size_t(pos)], "ascii", 5);
    pos += 6;
  }
  if (pos > kPdxBlockSize) return 3;
  // Block 1: empty (its last-record offset is minus the record size).
  p16(kPdxBlockSize + kBLastOff, -recSize);
  TPdxTable t;
  t.name = StrView(fileName);
  if (PdxCreate(t) != 0) return 2;
  const bool ok = PdxWrite(t, 0, h.data(), int32_t(h.size())) && plat::FlushFileBuffers(t.file);
  PdxClose(t);
  return ok ? 0 : 2;
}

// On a number outside 1 to recCount pos stays as it was.
bool PdxRecGoto(TPdxTable& t, int16_t n, TPdxRecPos& pos) {
  if (n < 1 || n > t.recCount || t.recSize < 1) return false;
  pos.offset = RecordOffset(t, n);
  pos.recNo = n;
  pos.start = pos.offset;
  return true;
}

bool PdxRecFirst(TPdxTable& t, TPdxRecPos& pos) { return PdxRecGoto(t, 1, pos); }

bool PdxRecNext(TPdxTable& t, TPdxRecPos& pos) {
  if (pos.recNo >= t.recCount) return false;
  // The next record by number: past the end of a block it is the first record
  // of the next one.
  return PdxRecGoto(t, int16_t(pos.recNo + 1), pos);
}

bool PdxFieldFirst(TPdxTable& t, TPdxFieldCursor& c) {
  if (t.fieldCount < 1) return false;
  c.descOffset = DescStart();
  c.nameOffset = NamesStart(t.fieldCount);
  c.recOffset = 0;
  c.number = 1;
  LoadCursor(t, c);
  return true;
}

// The order matters: the name and record offsets move by the length and size of the current field,
// which LoadCursor then replaces. With sizes 4, 8 and 2 the record offsets are 0, 4 and 12.
bool PdxFieldNext(TPdxTable& t, TPdxFieldCursor& c) {
  if (c.number < 1 || c.number >= t.fieldCount) return false;
  c.nameOffset += NameLength(t, c.nameOffset) + 1;
  c.descOffset += 2;
  c.recOffset = int16_t(c.recOffset + c.size);
  ++c.number;
  LoadCursor(t, c);
  return true;
}

bool PdxFieldPrior(TPdxTable& t, TPdxFieldCursor& c) {
  if (c.number <= 1) return false;
  const int16_t want = int16_t(c.number - 1);
  // Names differ in length and have no back links, so the cursor starts again at the first field
  // and walks up.
  PdxFieldFirst(t, c);
  while (c.number < want && PdxFieldNext(t, c)) {
  }
  return true;
}

// Compares exactly, upper and lower case apart, but without regard to blanks. When nothing
// matches, the cursor is left on the last field.
bool PdxFieldFind(TPdxTable& t, TPdxFieldCursor& c, PCStr name) {
  std::string want;
  for (char ch : StrView(name))
    if (ch != ' ' && ch != '\0') want.push_back(ch);
  if (!PdxFieldFirst(t, c)) return false;
  do {
    if (c.name.view() == want) return true;
  } while (PdxFieldNext(t, c));
  return false;
}

uint8_t PdxFieldType(const TPdxFieldCursor& c) { return c.type; }
uint8_t PdxFieldSize(const TPdxFieldCursor& c) { return c.size; }

// ---- Field texts ------------------------------------------------------------

int32_t PdxDayOrdinal(int year, int month, int day) {
  // Days before the year, then before the month, then the day (in 64 bits:
  // a year a damaged field names may be far out).
  const int64_t y = int64_t(year) - 1;
  // Day 1 is 1.1.1. For 1.1.2000, y is 1999: 729635 + 499 - 19 + 4 = 730119 days before the year,
  // and the day makes it 730120.
  int64_t n = y * 365 + y / 4 - y / 100 + y / 400;
  static const int kCum[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The clamp keeps the table index valid for a month outside 1 to 12.
  n += kCum[std::clamp(month, 1, 12) - 1];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (leap && month > 2) ++n;
  return int32_t(std::clamp<int64_t>(n + day, INT32_MIN, INT32_MAX));
}

bool PdxOrdinalDate(int32_t ordinal, int& year, int& month, int& day) {
  // The dates of years 1 to 9999; any other value (a damaged field) names
  // none, and is answered at once.
  constexpr int32_t kLast = 3652059;  // 31.12.9999
  const bool inRange = ordinal >= 1 && ordinal <= kLast;
  // The date is filled in even for an ordinal out of range, from the nearest valid one; only the
  // result tells the difference.
  ordinal = std::clamp(ordinal, 1, kLast);
  // A first guess by the mean year length, put right by the loops below. Ordinal 1461 (31.12.4)
  // gives 4.00008 and so year 5, but 1.1.5 is 1462, and the year goes back to 4.
  year = int(ordinal / 365.2425) + 1;
  while (year > 1 && PdxDayOrdinal(year, 1, 1) > ordinal) --year;
  while (year < 9999 && PdxDayOrdinal(year + 1, 1, 1) <= ordinal) ++year;
  month = 12;
  while (month > 1 && PdxDayOrdinal(year, month, 1) > ordinal) --month;
  day = ordinal - PdxDayOrdinal(year, month, 1) + 1;
  return inRange;
}

std::string PdxNumberText(double v, uint8_t type) {
  if (!std::isfinite(v)) return {};  // not a number a table can hold
  if (!(std::fabs(v) >= 1e-30)) return "0.0";
  // Made from the absolute value, so that a sign does not count as a digit when the separators are
  // set.
  std::string s = plat::NumFixed(std::fabs(v), 7);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s += '0';
  // Cut, not rounded: 2.349 becomes 2.34. Shorter fractions are not filled up, so 2.5 stays 2.5.
  if (type == kPdxMoney || type == kPdxDecimal) {
    const size_t dot = s.find('.');
    if (dot != std::string::npos && s.size() > dot + 3) s.resize(dot + 3);
  }
  // Thousand separators in the whole part.
  const size_t dot = s.find('.');
  // Goes from the point to the left, so inserted commas do not shift the places still to come.
  // 1234567.5 has its point at 7: commas go in at 4 and then at 1, giving 1,234,567.5. The test i
  // > 3 prevents a comma in front of the first digit.
  for (size_t i = dot; i > 3;) {
    i -= 3;
    s.insert(i, 1, ',');
  }
  // A negative value that rounds to nothing, such as -0.00000001, is shown as 0.0 without a sign.
  if (v < 0 && s != "0.0") s.insert(0, 1, '-');
  return s;
}

void PdxReadFieldText(TPdxTable& t, TPdxRecPos& pos, const TPdxFieldCursor& c, PStr dst, int cap) {
  dst[0] = 0;
  // pos is changed for the caller too, and only by the first field. The fields of a record
  // therefore have to be read starting with number 1, or the later ones would still use the old
  // offset.
  if (c.number == 1 && t.recSize > 0) {
    // A record past the used part of its block: the rest of the block is
    // unused, the record is the first of the next block.
    const int32_t block = (pos.offset / kPdxBlockSize) * kPdxBlockSize;
    const int16_t last = Get16(t, block + kBLastOff);
    if (pos.offset - (block + kBHeader) > last && int64_t(block) + 2 * kPdxBlockSize <= t.fileSize)
      pos.offset = block + kPdxBlockSize + kBHeader;
  }
  uint8_t b[256] = {};
  if (!PdxRead(t, pos.offset + c.recOffset, b, c.size)) return;
  switch (c.type) {
    case kPdxAlpha: {
      int n = c.size;
      while (n > 0 && b[n - 1] == 0) --n;
      PutText(dst, cap, std::string_view(reinterpret_cast<const char*>(b), size_t(n)));
      return;
    }
    case kPdxDate: {
      const uint32_t raw = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
      // A blank date field is all zeros and lies below this limit, so it gets the text for an
      // empty date, as does any stored date up to the limit.
      if (raw <= 0x800A955Cu) {
        GetMsgText(kMsgPdxEmptyDate, dst, cap);
        return;
      }
      int y, m, d;
      if (!PdxOrdinalDate(int32_t(raw - 0x80000000u), y, m, d)) {
        // Past the year 9999: no date a table can hold (a damaged field).
        GetMsgText(kMsgPdxEmptyDate, dst, cap);
        return;
      }
      char buf[32];
      std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
      PutText(dst, cap, buf);
      return;
    }
    case kPdxShort: {
      if (b[0] == 0 && b[1] == 0) return;  // empty
      // High byte first with the sign bit turned over: 80 05 is 5 and 7F FF is -1. Two zero bytes
      // would be -32768, but they mean an empty field.
      const int16_t v = int16_t(((b[0] << 8) | b[1]) ^ 0x8000);
      PutText(dst, cap, PadLeftZero(std::to_string(v), 8));
      return;
    }
    case kPdxMoney:
    case kPdxNumber:
    case kPdxDecimal: {
      bool blank = true;
      for (int i = 0; i < 8; ++i) blank = blank && b[i] == 0;
      if (blank) return;
      // Numbers are big-endian doubles, recoded so that the bytes sort like the values: zero and
      // above have the top bit set, negative ones have all bits inverted. 1.0 (3F F0 00 ...) is
      // stored as BF F0 00 ..., and -1.0 (BF F0 00 ...) as 40 0F FF ....
      if (b[0] & 0x80) {
        b[0] &= 0x7F;
      } else {
        for (int i = 0; i < 8; ++i) b[i] = uint8_t(~b[i]);
      }
      uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits = (bits << 8) | b[i];
      double v;
      std::memcpy(&v, &bits, 8);
      PutText(dst, cap, PadLeftZero(PdxNumberText(v, c.type), 16));
      return;
    }
    default:
      return;
  }
}

// False can also mean that the field was written but the text not taken in full: an alpha text was
// cut to the field size, or an unreadable date or number left the field blank. The buffer starts
// as zeros, which is the blank value of every type.
bool PdxWriteFieldText(TPdxTable& t, const TPdxRecPos& pos, const TPdxFieldCursor& c, PCStr text) {
  uint8_t b[256] = {};
  bool taken = true;
  const std::string_view raw = StrView(text);
  const std::string_view s = TrimLead(raw);
  switch (c.type) {
    case kPdxAlpha: {
      // Alpha takes the text as given, with its leading and trailing blanks; the other types use
      // the trimmed one.
      const size_t n = raw.size() < c.size ? raw.size() : c.size;
      std::memcpy(b, raw.data(), n);
      taken = n == raw.size();
      break;
    }
    case kPdxDate: {
      Str255 empty;
      GetMsgText(kMsgPdxEmptyDate, empty, 255);
      // The text PdxReadFieldText gives for an empty date is accepted here, so reading and writing
      // back keeps the field blank.
      if (s.empty() || s == TrimLead(empty.view())) break;
      int d = 0, m = 0, y = 0;
      char tail = 0;
      const std::string str(s);
      // The extra %c catches anything after the year: 1.2.2000x converts four items instead of
      // three and is refused.
      taken = std::sscanf(str.c_str(), "%d.%d.%d%c", &d, &m, &y, &tail) == 3 && y >= 1 && y <= 9999 && m >= 1 &&
              m <= 12 && d >= 1 && d <= 31;
      if (taken) {
        const int32_t ord = PdxDayOrdinal(y, m, d);
        int yy, mm, dd;
        PdxOrdinalDate(ord, yy, mm, dd);
        // Going to the ordinal and back exposes days a month lacks: 31.4.2000 comes back as
        // 1.5.2000 and is refused.
        taken = yy == y && mm == m && dd == d;  // no 31 April
        const uint32_t raw32 = uint32_t(ord) + 0x80000000u;
        for (int i = 0; i < 4; ++i) b[i] = uint8_t(raw32 >> (24 - 8 * i));
      }
      if (!taken) std::memset(b, 0, 4);
      break;
    }
    case kPdxShort: {
      if (s.empty()) break;
      ShortStr<255> st(s);
      int32_t v = 0;
      // -32768 is left out because its stored form, two zero bytes, means empty.
      taken = StrToLongInt(st, v) == 0 && v >= -32767 && v <= 32767;
      if (taken) {
        const uint16_t u = uint16_t(int16_t(v)) ^ 0x8000;
        b[0] = uint8_t(u >> 8);
        b[1] = uint8_t(u & 0xFF);
      }
      break;
    }
    case kPdxMoney:
    case kPdxNumber:
    case kPdxDecimal: {
      if (s.empty()) break;
      // "," separates thousands when there is a "."; alone it is the decimal
      // point. Two characters after the point are kept.
      std::string n(s);
      // 1,234.5 becomes 1234.5, while 1,5 becomes 1.5. A text of 1,234 without a point is read as
      // 1.234 and cut to 1.23; the texts of PdxNumberText carry a point and avoid this.
      if (n.find('.') != std::string::npos) {
        std::erase(n, ',');
      } else if (const size_t comma = n.find(','); comma != std::string::npos) {
        n[comma] = '.';
      }
      if (const size_t dot = n.find('.'); dot != std::string::npos && n.size() > dot + 3) n.resize(dot + 3);
      ShortStr<255> st(n);
      double v = 0;
      taken = ParseRealText(st, v) == 0 && std::isfinite(v);
      if (taken) {
        // A negative zero has its sign bit set and would be inverted like a negative number. Plain
        // zero is stored as 80 and seven zero bytes, distinct from a blank field.
        if (v == 0) v = 0.0;  // no negative zero
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) b[i] = uint8_t(bits >> (56 - 8 * i));
        if (b[0] & 0x80) {
          for (int i = 0; i < 8; ++i) b[i] = uint8_t(~b[i]);
        } else {
          b[0] |= 0x80;
        }
      }
      break;
    }
    default:
      return false;
  }
  // The write stands first so that it happens even when the text was not fully taken.
  return PdxWrite(t, pos.offset + c.recOffset, b, c.size) && taken;
}

// ---- Appending and deleting -------------------------------------------------

bool PdxRecAppend(TPdxTable& t, TPdxRecPos& pos) {
  if (t.recSize < 1 || t.recCount >= 0x7FFF || t.file == plat::kInvalidHandle) return false;
  const int n = t.recCount + 1;
  const int block = BlockOfRecord(t, n);
  const int16_t lastUsed = Get16(t, kHLastUsed), fileBlocks = Get16(t, kHFileBlocks);
  // Three cases follow: the record fits in the last used block, it reuses a block given up by
  // earlier deletions, or the file grows by a block.
  const bool newBlock = block > lastUsed;
  const bool grow = block > fileBlocks;
  if (grow) {
    std::vector<uint8_t> zero(kPdxBlockSize, 0);
    // The whole block is written before anything refers to it, since PdxTableOpen demands that the
    // file contain all its blocks completely.
    if (!PdxWrite(t, BlockStart(block), zero.data(), kPdxBlockSize)) return false;
  }
  const int32_t off = RecordOffset(t, n);
  std::vector<uint8_t> zero(size_t(t.recSize), 0);
  // Zeroes make every field blank; the place may still hold the bytes of a deleted record.
  if (!PdxWrite(t, off, zero.data(), t.recSize)) return false;
  bool ok = true;
  const int32_t b = BlockStart(block);
  if (newBlock) {
    ok = Put16(t, b + kBNext, 0) && Put16(t, b + kBPrev, lastUsed) && Put16(t, b + kBLastOff, 0);
    if (lastUsed >= 1) ok = ok && Put16(t, BlockStart(lastUsed) + kBNext, int16_t(block));
    ok = ok && Put16(t, kHLastUsed, int16_t(block)) && Put16(t, kHLastBlock, int16_t(block));
    if (grow) ok = ok && Put16(t, kHFileBlocks, int16_t(block)) && Put16(t, kHMaxBlocks, int16_t(block));
    if (Get16(t, kHFirstBlock) < 1) ok = ok && Put16(t, kHFirstBlock, 1);
  } else {
    // In an empty block the offset goes from minus the record size to 0, the first record's place.
    ok = Put16(t, b + kBLastOff, int16_t(Get16(t, b + kBLastOff) + t.recSize));
  }
  // The count in memory rises and pos is set even when a bookkeeping write failed; only the result
  // shows that.
  ++t.recCount;
  ok = ok && Put32(t, kHRecCount, t.recCount);
  pos.offset = off;
  pos.recNo = int16_t(n);
  pos.start = off;
  return ok;
}

bool PdxRecCopy(TPdxTable& t, const TPdxRecPos& source, const TPdxRecPos& target) {
  std::vector<uint8_t> buf(size_t(t.recSize > 0 ? t.recSize : 0));
  return t.recSize > 0 && PdxRead(t, source.offset, buf.data(), t.recSize) &&
         PdxWrite(t, target.offset, buf.data(), t.recSize);
}

// The last record moves into the gap, so the order of records is not kept. Deleting record 2 of 5
// puts the former record 5 at number 2 and leaves 4; a loop that deletes must look at the same
// number again.
bool PdxRecDeleteMove(TPdxTable& t, const TPdxRecPos& pos) {
  if (pos.recNo < 1 || pos.recNo > t.recCount) return false;
  TPdxRecPos last;
  PdxRecGoto(t, t.recCount, last);
  bool ok = last.recNo == pos.recNo || PdxRecCopy(t, last, pos);
  --t.recCount;
  // The count is lowered before this call because ShrinkLastBlock writes it to the header. The
  // call stands first in the expression so that it runs even after a failed copy.
  ok = ShrinkLastBlock(t) && ok;
  gError = true;
  return ok;
}

bool PdxRecDropLast(TPdxTable& t) {
  if (t.recCount < 1) return false;
  --t.recCount;
  return ShrinkLastBlock(t);
}

// Returns 1 when field n was found, else 0. fieldCount is set as soon as the table opens, even if
// n is out of range.
int PdxFieldInfo(PCStr tableName, int n, uint8_t& type, uint8_t& size, PStr name, int cap, int& fieldCount) {
  // The table's own format (tables written in format 4 too).
  const double keep = gFormat;
  const double version = PdxTableVersion(tableName);
  if (version < 0) return 0;
  gFormat = version;
  TPdxTable t;
  t.name = StrStd(tableName) + ".db";
  int result = 0;
  if (PdxTableOpen(t) == 0) {
    TPdxFieldCursor c;
    fieldCount = t.fieldCount;
    if (n >= 1 && n <= t.fieldCount && PdxFieldFirst(t, c)) {
      while (c.number < n && PdxFieldNext(t, c)) {
      }
      type = c.type;
      size = c.size;
      PutText(name, cap, c.name.view());
      result = 1;
    }
    PdxTableClose(t);
  }
  // gFormat is shared by all tables, so the caller's format is put back whether or not the table
  // opened. The early return above comes before the change.
  gFormat = keep;
  return result;
}
