// Catalogue tables held whole in memory (see cattable.h).
#include "commands/building/catalogue/cattable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sys/clock.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/numtext.h"

namespace catalogue {

namespace {
// A message text written here in UTF-8, in the ANSI code page of the
// program's texts.
std::string U(const char* utf8) { return plat::Utf8ToAnsi(utf8); }
}  // namespace

namespace {

// Built byte by byte, low byte first, so neither the machine's byte order nor the alignment of the
// pointer matters.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Field contents are padded with blanks, and zero bytes count as padding too. A field of nothing
// but padding comes out empty, which IsNull takes as null.
std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return r;
}

bool SameAscii(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// The longest a field of a type may be, 0 for a type the reader refuses.
int MaxLength(char type) {
  // ParseDbf, Create and AddField all use these limits, so reading a table and making one obey the
  // same lengths.
  switch (type) {
    case 'C': return 254;
    case 'N': case 'F': return 20;
    case 'D': return 8;
    case 'L': return 1;
    case 'M': case 'B': case 'G': return 10;
    default: return 0;
  }
}

// A field descriptor has 11 bytes for the name, the last one for the closing zero, hence at most
// 10 characters.
bool ValidName(std::string_view n) {
  if (n.empty() || n.size() > 10) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::string Fault(const std::string& path, const std::string& what) {
  return "Tabulka \"" + path + U("\" je poškozena: ") + what;
}

}  // namespace

// Checks the whole layout before any record is handed out. What it lets through has records of
// exactly the header's length and fields that lie inside them, and Slot and PutSlot rely on that.
// On failure the reason goes to error, which may be null.
std::optional<TCatParsed> ParseDbf(std::string_view bytes, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<TCatParsed> {
    if (error) *error = what;
    return std::nullopt;
  };
  if (int64_t(bytes.size()) > kCatTableMaxFile) return fail(U("soubor je příliš velký"));
  // The 32-byte header and the byte that ends the field list.
  if (bytes.size() < 33) return fail(U("chybí hlavička"));
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  // The upper bits are flags and are ignored: 0x83, a dBase III table with a memo file, passes as
  // 3.
  const uint8_t version = b[0] & 0x07;
  if (version != 3 && version != 4) return fail(U("neznámá verze tabulky"));
  const uint32_t count = Get32(b + 4);
  const uint16_t headerLen = Get16(b + 8);
  const uint16_t recordLen = Get16(b + 10);
  if (headerLen < 33 || headerLen > bytes.size()) return fail(U("chybná délka hlavičky"));
  if (recordLen < 1 || recordLen > kCatTableMaxRecordLength) return fail(U("chybná délka záznamu"));
  if (count > kCatTableMaxRecords) return fail(U("příliš mnoho záznamů"));

  TCatParsed out;
  // Kept whole, so that Serialize writes back the header bytes this code does not interpret.
  out.header.assign(b, b + 32);
  // Byte 0 of a record is its deletion mark, so the first field starts at 1. Fields of length 11,
  // 11 and 50 get the offsets 1, 12 and 23.
  int offset = 1;
  size_t pos = 32;
  while (true) {
    // The position is tested before the byte is read: a field list without its 0x0D end mark must
    // not run on into the records.
    if (pos >= headerLen) return fail(U("chybí konec popisu polí"));
    if (b[pos] == 0x0D) break;
    if (pos + 32 > headerLen) return fail(U("neúplný popis pole"));
    if (int(out.fields.size()) >= kCatTableMaxFields) return fail(U("příliš mnoho polí"));
    TCatField f;
    const char* nm = reinterpret_cast<const char*>(b + pos);
    f.name = std::string(nm, strnlen(nm, 11));
    f.type = char(b[pos + 11]);
    f.length = b[pos + 16];
    f.decimals = b[pos + 17];
    if (!ValidName(f.name)) return fail(U("chybné jméno pole"));
    const int maxLen = MaxLength(f.type);
    if (maxLen == 0) return fail(U("neznámý typ pole"));
    if (f.length < 1 || f.length > maxLen) return fail(U("chybná délka pole"));
    if (f.decimals > 0 && (f.type != 'N' && f.type != 'F')) return fail(U("chybný počet desetin"));
    if (f.decimals > 0 && f.decimals >= f.length) return fail(U("chybný počet desetin"));
    f.offset = offset;
    offset += f.length;
    if (offset > recordLen) return fail(U("pole přesahují délku záznamu"));
    out.fields.push_back(std::move(f));
    pos += 32;
  }
  if (out.fields.empty()) return fail(U("tabulka nemá žádné pole"));
  // Must match exactly, since the code that appends rows and writes the table takes the record
  // length from the fields. The category table gives 1 + 11 + 11 + 50 + 254 + 10 = 337.
  if (offset != recordLen) return fail(U("délka záznamu nesouhlasí s poli"));
  // Calculated in 64 bits so that the product cannot wrap. The file may be longer than this, as an
  // end mark usually follows the records.
  const uint64_t need = uint64_t(headerLen) + uint64_t(count) * recordLen;
  if (need > bytes.size()) return fail(U("soubor je kratší než jeho záznamy"));
  out.records.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::string rec(bytes.substr(headerLen + size_t(i) * recordLen, recordLen));
    if (rec[0] != ' ' && rec[0] != '*') return fail(U("chybná značka záznamu"));
    out.records.push_back(std::move(rec));
  }
  return out;
}

// Meant for comparing with an earlier stamp of the same file, not for ordering by age. It is 0
// when the file's times cannot be read.
int64_t CatFileStamp(const std::string& path) {
  plat::FileTimes t;
  if (!plat::GetFileTimesByName(path, &t)) return 0;
  return t.lastWrite ^ (plat::FileSizeByName(path) << 1) ^ 1;
}

// A dot counts only after the last slash: "v1.2/items" becomes "v1.2/items.dbf", while "items.tab"
// stays as it is.
std::string TCatTable::FileOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + ".dbf";
}

bool TCatTable::Exists(const std::string& path) { return plat::FileExists(FileOf(path)); }

TCatTable::TCatTable(const std::string& path) : path_(FileOf(path)) { Load(); }

std::string TCatTable::Name() const {
  const size_t slash = path_.find_last_of("/\\");
  std::string n = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  const size_t dot = n.find_last_of('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

// The members are replaced only once the file has been read and parsed, so a missing or damaged
// file throws and leaves the table in memory as it was.
void TCatTable::Load() {
  std::string data;
  if (!plat::ReadWholeFile(path_, &data))
    throw ECatTable("Tabulka \"" + path_ + "\" nebyla nalezena.");
  std::string why;
  auto parsed = ParseDbf(data, &why);
  if (!parsed) throw ECatTable(Fault(path_, why));
  header_ = std::move(parsed->header);
  fields_ = std::move(parsed->fields);
  rows_.clear();
  deleted_.clear();
  // Live and deleted records are held apart, so after the next Flush the deleted ones stand behind
  // the live ones in the file.
  for (std::string& r : parsed->records) (r[0] == '*' ? deleted_ : rows_).push_back(std::move(r));
  stamp_ = CatFileStamp(path_);
  fromFile_ = true;
}

// When it does read, edits not yet flushed are lost; when the stamp is the same, they stay. Call
// it before editing.
void TCatTable::Reload(bool force) {
  if (force || CatFileStamp(path_) != stamp_) Load();
}

// The lengths and the record count are worked out from the fields and rows, so code that changes
// those need not touch the header. Five fields give a header of 32 + 160 + 1 = 193 bytes.
std::string TCatTable::Serialize() const {
  const size_t n = fields_.size();
  const uint16_t headerLen = uint16_t(32 + 32 * n + 1);
  int recordLen = 1;
  for (const TCatField& f : fields_) recordLen += f.length;
  std::vector<uint8_t> h(header_);
  h.resize(32, 0);
  h[0] = h[0] ? h[0] : 3;
  plat::CalendarTime now;
  plat::UniversalTime(plat::ClockNs(), &now);
  // One byte holding the years since 1900: 2024 is stored as 124.
  h[1] = uint8_t(now.year - 1900);
  h[2] = uint8_t(now.month);
  h[3] = uint8_t(now.day);
  Put32(&h[4], uint32_t(rows_.size() + deleted_.size()));
  Put16(&h[8], headerLen);
  Put16(&h[10], uint16_t(recordLen));
  std::string out(reinterpret_cast<const char*>(h.data()), 32);
  for (const TCatField& f : fields_) {
    char d[32] = {};
    // At most 10 bytes are copied, so the eleventh stays zero and ends the name.
    std::memcpy(d, f.name.data(), f.name.size() < 10 ? f.name.size() : 10);
    d[11] = f.type;
    d[16] = char(uint8_t(f.length));
    d[17] = char(uint8_t(f.decimals));
    out.append(d, 32);
  }
  out += char(0x0D);
  for (const std::string& r : rows_) out += r;
  for (const std::string& r : deleted_) out += r;
  out += char(0x1A);
  return out;
}

TCatTable::TChange::TChange(TCatTable& t) : t_(t) {
  // Without the lock (another writer keeps it too long, a folder where no
  // lock file can be made) the Flush below decides.
  // A change within a change of the same table holds the lock already.
  held_ = t_.changes_ > 0 || lock_.Acquire(t_.path_);
  // Counts nested changes. An inner change raises it from 1 to 2 without taking the lock again,
  // and the lock stays with the outer one. If the lock was not obtained the count stays as it was,
  // and Flush tries for the lock itself.
  if (held_) ++t_.changes_;
}

TCatTable::TChange::~TChange() {
  if (held_) --t_.changes_;
}

// Every refusal comes before the write, so a throw from one of the checks leaves the file as it
// was and the edits in memory. The stamp is compared after the lock is taken; compared earlier, it
// would miss a writer who finished in between.
void TCatTable::Flush() {
  // A table another part of the program holds open (the record interface
  // locks the tables it works on) is not replaced under it.
  if (plat::FileExists(path_) && plat::FileHeldOpen(path_))
    throw ECatTable("Tabulka \"" + path_ + U("\" je ve výhradním používání."));
  plat::FileLock lock;
  // Within a TChange that holds the lock it is not asked for again. A failure other than a lock
  // violation, such as a folder where no lock file can be made, lets the write go on to the stamp
  // check.
  if (changes_ == 0 && !lock.Acquire(path_) && plat::GetLastError() == plat::ERROR_LOCK_VIOLATION)
    throw ECatTable("Tabulku \"" + path_ +
                    U("\" právě zapisuje jiný program; změna nebyla zapsána. Zkuste ji zopakovat."));
  // Written over a change another writer made since the table was read
  // here, that change would be lost without a word.
  if (fromFile_ && CatFileStamp(path_) != stamp_)
    throw ECatTable("Tabulku \"" + path_ +
                    U("\" mezitím změnil jiný program; změna nebyla zapsána. Načtěte tabulku znovu a "
                      "změnu zopakujte."));
  if (!plat::WriteFileAtomic(path_, Serialize()))
    throw ECatTable("Tabulku \"" + path_ + "\" nelze zapsat.");
  // Without the new stamp the next Flush would take this very write for another program's change.
  stamp_ = CatFileStamp(path_);
  fromFile_ = true;
}

// The table is built and checked in memory, and nothing reaches the disk before the Flush at the
// end.
TCatTable TCatTable::Create(const std::string& path, const std::vector<TCatFieldDef>& defs,
                            bool replace) {
  TCatTable t;
  t.path_ = FileOf(path);
  if (!replace && plat::FileExists(t.path_))
    throw ECatTable("Tabulka \"" + t.path_ + U("\" již existuje."));
  if (defs.empty() || int(defs.size()) > kCatTableMaxFields)
    throw ECatTable("Tabulka \"" + t.path_ + U("\": chybný počet polí."));
  int offset = 1;
  for (const TCatFieldDef& d : defs) {
    // Names are put in upper case before the duplicate check, so "Name" and "NAME" in one list are
    // refused.
    TCatField f{Upper(d.name), d.type, d.length, d.decimals, offset};
    const int maxLen = MaxLength(f.type);
    if (!ValidName(f.name) || maxLen == 0 || f.length < 1 || f.length > maxLen ||
        f.decimals < 0 || (f.decimals > 0 && f.decimals >= f.length) || t.HasField(f.name))
      throw ECatTable("Tabulka \"" + t.path_ + U("\": chybné pole \"") + d.name + "\".");
    offset += f.length;
    t.fields_.push_back(f);
  }
  if (offset > kCatTableMaxRecordLength)
    throw ECatTable("Tabulka \"" + t.path_ + U("\": záznam je příliš dlouhý."));
  t.header_.assign(32, 0);
  t.header_[0] = 3;
  t.Flush();
  return t;
}

// Gives -1 for an unknown name. The reading methods accept that and return empty text or 0, while
// the writing ones throw.
int TCatTable::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (SameAscii(fields_[i].name, name)) return int(i);
  return -1;
}

// Row numbers run through the live rows first and then the deleted ones: with 5 live rows, row 6
// is deleted_[1]. The view points into the record, so it must not be kept across a change to the
// rows.
std::string_view TCatTable::Slot(int row, int field) const {
  if (row < 0 || row >= RowCount() || field < 0 || field >= FieldCount()) return {};
  const TCatField& f = fields_[size_t(field)];
  const std::string& r = row < LiveRowCount() ? rows_[size_t(row)] : deleted_[size_t(row - LiveRowCount())];
  return std::string_view(r).substr(size_t(f.offset), size_t(f.length));
}

void TCatTable::PutSlot(int row, int field, std::string_view bytes) {
  if (row < 0 || row >= RowCount() || field < 0 || field >= FieldCount())
    throw ECatTable("Tabulka \"" + path_ + U("\": záznam nebo pole neexistuje."));
  const TCatField& f = fields_[size_t(field)];
  std::string v(bytes);
  // Pads with blanks, or cuts, to the exact field length. The record must keep its length, because
  // Serialize writes the records end to end.
  v.resize(size_t(f.length), ' ');
  std::string& r = row < LiveRowCount() ? rows_[size_t(row)] : deleted_[size_t(row - LiveRowCount())];
  r.replace(size_t(f.offset), size_t(f.length), v);
}

std::string TCatTable::Raw(int row, int field) const { return TrimRight(Slot(row, field)); }

std::string TCatTable::Text(int row, int field) const {
  const std::string raw = Raw(row, field);
  if (field >= 0 && field < FieldCount() && fields_[size_t(field)].type == 'C')
    return plat::OemToChar(raw);
  // Numbers: leading blanks of the right-aligned form dropped.
  size_t i = 0;
  while (i < raw.size() && raw[i] == ' ') ++i;
  return raw.substr(i);
}

std::string TCatTable::Text(int row, std::string_view field) const {
  return Text(row, FieldIndex(field));
}

// A comma counts as the decimal point, so "12,5" gives 12.5. Blank or unreadable contents give 0;
// use IsNull to tell an empty field from a stored zero.
double TCatTable::Number(int row, int field) const {
  std::string t = Text(row, field);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = plat::NumStrtod(t.c_str(), &end);
  if (end == t.c_str() || !std::isfinite(v)) return 0;
  return v;
}

bool TCatTable::IsNull(int row, int field) const { return Raw(row, field).empty(); }

// Numeric fields go through SetNumber, so the text is stored in the field's own number format.
// Unlike Number, this refuses anything left over after the number.
void TCatTable::SetText(int row, int field, std::string_view ansi) {
  if (field < 0 || field >= FieldCount())
    throw ECatTable("Tabulka \"" + path_ + "\": pole neexistuje.");
  const TCatField& f = fields_[size_t(field)];
  if (f.type == 'N' || f.type == 'F') {
    std::string t = TrimRight(ansi);
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    t = t.substr(i);
    if (t.empty()) return SetNull(row, field);
    for (char& c : t)
      if (c == ',') c = '.';
    char* end = nullptr;
    const double v = plat::NumStrtod(t.c_str(), &end);
    if (end == t.c_str() || *end != 0)
      throw ECatTable("Pole \"" + f.name + "\": \"" + std::string(ansi) + U("\" není číslo."));
    return SetNumber(row, field, v);
  }
  std::string stored = f.type == 'C' ? plat::CharToOem(ansi) : std::string(ansi);
  // Measured after the conversion, in the bytes that are stored, and without trailing blanks. Text
  // that is too long throws and is not cut.
  if (TrimRight(stored).size() > size_t(f.length))
    throw ECatTable("Pole \"" + f.name + U("\" pojme nejvýše ") + std::to_string(f.length) +
                    U(" znaků."));
  PutSlot(row, field, TrimRight(stored));
}

void TCatTable::SetNumber(int row, int field, double v) {
  if (field < 0 || field >= FieldCount())
    throw ECatTable("Tabulka \"" + path_ + "\": pole neexistuje.");
  const TCatField& f = fields_[size_t(field)];
  // SetText hands over numeric fields only and this hands back the others only, so the two cannot
  // call each other endlessly. The memo block number of a category's icon takes this way into its
  // 'M' field.
  if (f.type != 'N' && f.type != 'F') {
    return SetText(row, field, plat::NumGeneral(v, 10));
  }
  if (!std::isfinite(v)) throw ECatTable("Pole \"" + f.name + U("\": neplatné číslo."));
  // The table's numbers have a point whatever the process's locale.
  std::string s = plat::NumFixed(v, f.decimals, f.length);
  // For example, 1234.56 in a field of length 6 with 2 decimals needs 7 characters, so it is
  // stored as 1234.6. A whole part that is too long by itself still throws below.
  if (s.size() > size_t(f.length) && f.decimals > 0) {
    // Fewer decimals before refusing: the value must still be the same to
    // the precision the field keeps.
    for (int d = f.decimals - 1; d >= 0 && s.size() > size_t(f.length); --d) {
      s = plat::NumFixed(v, d, f.length);
    }
  }
  if (s.size() > size_t(f.length))
    throw ECatTable("Pole \"" + f.name + U("\": číslo se nevejde."));
  PutSlot(row, field, s);
}

void TCatTable::SetNull(int row, int field) { PutSlot(row, field, ""); }

// For character fields the bytes are taken as OEM already and stored without conversion; other
// types go through SetText with its checks.
void TCatTable::SetRaw(int row, int field, std::string_view bytes) {
  if (field < 0 || field >= FieldCount())
    throw ECatTable("Tabulka \"" + path_ + "\": pole neexistuje.");
  const TCatField& f = fields_[size_t(field)];
  if (f.type != 'C') return SetText(row, field, plat::OemToChar(bytes));
  if (TrimRight(bytes).size() > size_t(f.length))
    throw ECatTable("Pole \"" + f.name + U("\" pojme nejvýše ") + std::to_string(f.length) + U(" znaků."));
  PutSlot(row, field, TrimRight(bytes));
}

// The blank first byte marks the record as live, and all its fields are null until set. Rows held
// as deleted move up by one number.
int TCatTable::AppendRow() {
  int len = 1;
  for (const TCatField& f : fields_) len += f.length;
  rows_.push_back(std::string(size_t(len), ' '));
  return LiveRowCount() - 1;
}

// Takes the record out completely, whereas MarkDeleted keeps it in the file with its '*' mark. In
// both cases the later live rows move down by one, so row numbers found earlier must be looked up
// again.
void TCatTable::DeleteRow(int row) {
  if (row >= 0 && row < LiveRowCount()) rows_.erase(rows_.begin() + row);
}

void TCatTable::MarkDeleted(int row) {
  if (row < 0 || row >= LiveRowCount()) return;
  std::string r = std::move(rows_[size_t(row)]);
  rows_.erase(rows_.begin() + row);
  if (!r.empty()) r[0] = '*';
  deleted_.push_back(std::move(r));
}

void TCatTable::SetIndexFlag(bool on) {
  if (header_.size() < 32) header_.resize(32, 0);
  // Byte 28 is the dBase flag for an .mdx index. It is set in memory here and reaches the file
  // with the next Flush.
  header_[28] = on ? 1 : 0;
}

// Compares the text form, so "42" does not find a field holding "42.00". Trailing blanks are
// ignored, and an empty value finds the first row where the field is null.
int TCatTable::FindRow(int field, std::string_view value, bool ignoreCase) const {
  if (field < 0 || field >= FieldCount()) return -1;
  const std::string want = TrimRight(value);
  for (int r = 0; r < RowCount(); ++r) {
    const std::string t = Text(r, field);
    if (ignoreCase ? plat::AnsiSameText(t, want) : t == want) return r;
  }
  return -1;
}

void TCatTable::AddField(const TCatFieldDef& d) {
  TCatField f{Upper(d.name), d.type, d.length, d.decimals, 0};
  const int maxLen = MaxLength(f.type);
  if (!ValidName(f.name) || maxLen == 0 || f.length < 1 || f.length > maxLen || HasField(f.name) ||
      FieldCount() >= kCatTableMaxFields)
    throw ECatTable("Tabulka \"" + path_ + "\": pole \"" + d.name + U("\" nelze přidat."));
  int len = 1;
  for (const TCatField& g : fields_) len += g.length;
  if (len + f.length > kCatTableMaxRecordLength)
    throw ECatTable("Tabulka \"" + path_ + U("\": záznam je příliš dlouhý."));
  f.offset = len;
  Reload();
  fields_.push_back(f);
  // Deleted records are widened as well, since every record in the file must have the new length.
  for (std::string& r : rows_) r.append(size_t(f.length), ' ');
  for (std::string& r : deleted_) r.append(size_t(f.length), ' ');
  Flush();
}

// ---- Index-flag repair ------------------------------------------------------------------

namespace {

bool IsDbfName(const std::string& path) {
  return path.size() >= 4 && SameAscii(std::string_view(path).substr(path.size() - 4), ".dbf");
}

// The base name is cut by four characters, so callers check for ".dbf" first. With no index file
// found it still returns a name, which then fails the caller's FileExists test.
std::string MdxOf(const std::string& dbf) {
  std::string base = dbf.substr(0, dbf.size() - 4);
  std::string found;
  for (const char* ext : {".mdx", ".MDX"})
    if (plat::FindFileNoCase(base + ext, &found)) return found;
  return base + ".mdx";
}

}  // namespace

// Reads one byte and shares the file for reading and writing, so others may keep it open. False
// also covers a file that could not be opened or is too short.
bool dbHasMdxFlag(const std::string& dbf) {
  if (!IsDbfName(dbf) || !plat::FileExists(dbf)) return false;
  plat::FileHandle h =
      plat::CreateFile(dbf, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  uint8_t b = 0;
  uint32_t done = 0;
  const bool ok = plat::ReadFileAt(h, 28, &b, 1, &done) && done == 1;
  plat::CloseHandle(h);
  return ok && b != 0;
}

// Rewrites the whole file with byte 28 cleared, which changes the file's stamp. A TCatTable
// already open on it would then count as out of date, so this belongs before opening one.
void dbClearMdxFlag(const std::string& dbf) {
  if (!IsDbfName(dbf) || !plat::FileExists(dbf)) return;
  std::string data;
  if (!plat::ReadWholeFile(dbf, &data) || data.size() < 32) return;
  data[28] = 0;
  plat::WriteFileAtomic(dbf, data);
}

void dbCheckMdxFlag(const std::string& dbf) {
  if (dbHasMdxFlag(dbf) && !plat::FileExists(MdxOf(dbf))) dbClearMdxFlag(dbf);
}

// The reverse of dbCheckMdxFlag: there the flag is set and the index file is missing, here the
// index file is present and the flag is not set.
void dbDeleteOrphanMdx(const std::string& dbf) {
  if (!IsDbfName(dbf) || dbHasMdxFlag(dbf)) return;
  const std::string mdx = MdxOf(dbf);
  if (plat::FileExists(mdx)) plat::DeleteFile(mdx);
}

}  // namespace catalogue
