#pragma once
// Catalogue tables: a dBase table held whole in memory.
//
// The catalogue's tables (items, categories, details, jamb links) are small,
// so a table is read whole, changed in memory and written back whole through
// the platform's atomic write: the old file stays intact until the new one
// is complete, and a failed write leaves it as it was. Before a change the
// table is read again when its file changed on disk since it was read, so a
// second reader's changes are not lost.
//
// Writers of one table take turns through the file's writer lock
// (plat::FileLock): a change made in a TChange scope (lock, Reload, change,
// Flush) holds it from the reading to the writing, so two processes that
// change one table each keep the other's rows. A Flush outside such a scope
// takes the lock for the write alone and refuses, with ECatTable, to write
// over a change another writer made since the table was read here.
//
// Table files come from outside; the reader is bounded (see ParseDbf) and
// refuses a damaged file with ECatTable naming the file and the fault.
//
// Texts: the table stores the OEM code page (the tables' language driver);
// Text() gives ANSI texts and SetText() takes them, so Czech names pass in
// and out unchanged. Raw() gives the stored bytes.
//
// File layout (dBase III, little-endian; libs/dbfread/dbf_format.h):
//   OFFSET        SIZE   DESCRIPTION
//   0             32     header: version, date, record count (4 at 4),
//                        header length (2 at 8), record length (2 at 10),
//                        production-index flag (1 at 28)
//   32            32 x n field descriptors, ended by 0x0D
//   header length        records: deletion byte (' ' or '*') + field texts
//   end           1      0x1A

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/filelock.h"

namespace catalogue {

// A damaged or unreadable table, or a write that failed.
class ECatTable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits of the reader: a catalogue table larger than these is refused.
constexpr int64_t kCatTableMaxFile = 64 << 20;
constexpr uint32_t kCatTableMaxRecords = 1'000'000;
constexpr int kCatTableMaxFields = 254;
constexpr int kCatTableMaxRecordLength = 4000;

struct TCatField {
  std::string name;  // upper case as stored, without padding
  char type = 'C';   // C N F D L M (others kept as given)
  int length = 0;
  int decimals = 0;
  int offset = 0;    // in the record, after the deletion byte
};

// One field of a table to be created.
struct TCatFieldDef {
  std::string name;
  char type;
  int length;
  int decimals = 0;
};

struct TCatParsed {
  std::vector<TCatField> fields;
  std::vector<std::string> records;  // whole records, deletion byte first
  std::vector<uint8_t> header;       // the 32-byte header as read
};

// Parses a table file's bytes; nullopt with *error set when the bytes are
// not a sound table: too short, a header or record length that disagrees
// with the descriptors, a field of a length its type cannot have, a field
// name that is empty or not plain ASCII, more records than the file holds,
// counts beyond the limits above.
std::optional<TCatParsed> ParseDbf(std::string_view bytes, std::string* error);

class TCatTable {
 public:
  TCatTable() = default;
  // Reads the table of a path (".dbf" added when the name has none; the
  // file's case need not match). Raises ECatTable when it is missing or
  // damaged.
  explicit TCatTable(const std::string& path);

  // Writes a new table with these fields and no records (atomically); fails
  // when the file exists and replace is false, or a field is not valid.
  static TCatTable Create(const std::string& path, const std::vector<TCatFieldDef>& fields,
                          bool replace = false);
  static bool Exists(const std::string& path);
  // The path a table name resolves to (".dbf" added when it has no extension).
  static std::string FileOf(const std::string& path);

  const std::string& Path() const { return path_; }
  // The base name without folder and extension.
  std::string Name() const;

  // Reads the file again when it changed since it was read (or always with
  // force); raises ECatTable when it is now damaged.
  void Reload(bool force = false);
  // Writes the table back atomically; raises ECatTable when that fails (the
  // old file then stays as it was), another part of the program holds the
  // table open, another writer changed the file since it was read here, or
  // another writer holds the table's lock for long.
  void Flush();

  // One change of the table by this writer alone: holds the table file's
  // writer lock (waiting a while for another writer to finish) until it
  // goes. Read the table again (Reload) in it, change it and Flush.
  class TChange {
   public:
    explicit TChange(TCatTable& t);
    ~TChange();
    TChange(const TChange&) = delete;
    TChange& operator=(const TChange&) = delete;

   private:
    TCatTable& t_;
    plat::FileLock lock_;
    bool held_ = false;
  };

  int FieldCount() const { return int(fields_.size()); }
  const TCatField& Field(int i) const { return fields_.at(size_t(i)); }
  // Position of a field by name (case ignored), -1 when missing.
  int FieldIndex(std::string_view name) const;
  bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }

  // Rows that are not marked deleted, in file order; with the deleted rows
  // shown (SetShowDeleted), those follow the live ones.
  int RowCount() const { return int(rows_.size() + (showDeleted_ ? deleted_.size() : 0)); }
  int LiveRowCount() const { return int(rows_.size()); }
  void SetShowDeleted(bool on) { showDeleted_ = on; }
  bool ShowDeleted() const { return showDeleted_; }
  bool IsDeleted(int row) const { return row >= LiveRowCount() && row < RowCount(); }
  // Raw stored bytes of a field, trailing blanks removed.
  std::string Raw(int row, int field) const;
  // The field as ANSI text (trailing blanks removed).
  std::string Text(int row, int field) const;
  std::string Text(int row, std::string_view field) const;
  double Number(int row, int field) const;  // 0 for a blank or unreadable number
  bool IsNull(int row, int field) const;    // blank
  // Sets a field from an ANSI text / a number; raises ECatTable when the
  // value does not fit the field (a text is never cut).
  void SetText(int row, int field, std::string_view ansi);
  void SetNumber(int row, int field, double v);
  void SetNull(int row, int field);
  // Sets a field from stored bytes as they are (no code-page conversion);
  // raises ECatTable when they do not fit.
  void SetRaw(int row, int field, std::string_view bytes);

  // A blank row appended in memory; its position.
  int AppendRow();
  // Drops a live row (it is not written again).
  void DeleteRow(int row);
  // Marks a live row deleted: the file keeps it, marked, until Pack.
  void MarkDeleted(int row);
  // Drops the records the file kept marked as deleted (written at Flush).
  void Pack() { deleted_.clear(); }
  // The first row whose field equals value (ANSI), case ignored or exact;
  // -1 when none.
  int FindRow(int field, std::string_view value, bool ignoreCase = true) const;

  // Rewrites the table with one more field (blank in every row) and writes
  // it; raises ECatTable when the field is not valid or exists.
  void AddField(const TCatFieldDef& def);

  // The production-index flag (header byte 28); set, it is written at Flush.
  bool IndexFlag() const { return header_.size() > 28 && header_[28] != 0; }
  void SetIndexFlag(bool on);
  // The stamp of the file as last read or written.
  int64_t Stamp() const { return stamp_; }

 private:
  void Load();
  std::string Serialize() const;
  std::string_view Slot(int row, int field) const;
  void PutSlot(int row, int field, std::string_view bytes);

  std::string path_;
  int64_t stamp_ = 0;
  bool fromFile_ = false;  // read from its file (not made by Create)
  int changes_ = 0;        // TChange scopes that hold the lock
  std::vector<uint8_t> header_;
  std::vector<TCatField> fields_;
  std::vector<std::string> rows_;      // live records
  std::vector<std::string> deleted_;   // records marked deleted in the file, kept
  bool showDeleted_ = false;
};

// ---- Index-flag repair of table files ----------------------------------------------

// Byte 28 of a ".dbf" file := 0 (only for an existing file with that extension).
void dbClearMdxFlag(const std::string& dbf);
// True for an existing ".dbf" whose byte 28 is not 0.
bool dbHasMdxFlag(const std::string& dbf);
// The flag set but no ".mdx" of the same base name: the flag is cleared.
void dbCheckMdxFlag(const std::string& dbf);
// No flag: a ".mdx" of the same base name is deleted.
void dbDeleteOrphanMdx(const std::string& dbf);

// The stamp of a file (last write time and size), 0 when missing.
int64_t CatFileStamp(const std::string& path);

}  // namespace catalogue
