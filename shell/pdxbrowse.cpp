// Paradox tables behind the record browser.

#include "shell/pdxbrowse.h"

#include <memory>
#include <string>
#include <vector>

#include "shell/tablebrowse.h"
#include "exchange/paradox/pifindex.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// The table format is a process-wide setting of the table routines; each
// call runs in the table's own format and gives the previous one back.
class TFormatScope {
 public:
  // The old format is read in the initialiser, before the body sets the new one. Scopes may nest:
  // WriteRecord holds one while ReadRecord opens another, and each hands back what it found.
  explicit TFormatScope(double version) : keep_(PdxGetFormat()) { PdxSetFormat(version); }
  ~TFormatScope() { PdxSetFormat(keep_); }
  TFormatScope(const TFormatScope&) = delete;
  TFormatScope& operator=(const TFormatScope&) = delete;

 private:
  double keep_;
};

struct TPdxField {
  TPdxFieldCursor cursor;
  std::string name;
};

// Keys compare without the blanks and zero characters around them.
std::string TrimKey(const std::string& s) { return TrimBlanks(s); }

// One table and its index, driven through x_. Load reads the field list and closes the table
// again; OpenIndex then opens table and index together, and until it succeeds the record calls
// return 0 or false. Field numbers and entry positions count from 0, record numbers from 1, so a
// record number of 0 can mean none.
class TPdxBrowseTable : public IBrowseTable {
 public:
  TPdxBrowseTable(std::string name, double version) : name_(std::move(name)), version_(version) {}
  ~TPdxBrowseTable() override {
    TFormatScope f(version_);
    PifClose(x_);
  }

  // Reads the fields; false when the table cannot be opened.
  bool Load() {
    TFormatScope f(version_);
    // The browser's path mode: indexes in the configured index folder when one is set.
    PifFolderSwitch(1);
    // The names stay in x_ for OpenIndex, which sets none itself.
    PifSetNames(x_, ShortStr<255>(name_));
    if (PdxTableOpen(x_.table) != 0) return false;
    TPdxFieldCursor c;
    for (bool more = PdxFieldFirst(x_.table, c); more; more = PdxFieldNext(x_.table, c))
      fields_.push_back({c, c.name.str()});
    // Only the field list was wanted here. The cursors collected stay in use after OpenIndex has
    // opened the table again.
    PdxTableClose(x_.table);
    return !fields_.empty();
  }

  // name_ may carry the folder OpenPdx put in front, so only the part after the last separator is
  // shown.
  std::string Name() const override {
    const size_t sep = name_.find_last_of("\\/");
    return sep == std::string::npos ? name_ : name_.substr(sep + 1);
  }
  int FieldCount() const override { return int(fields_.size()); }
  // No range check: f must lie in 0..FieldCount()-1.
  std::string FieldName(int f) const override { return fields_[size_t(f)].name; }
  // The browser's type codes are the table's own.
  int FieldType(int f) const override {
    const uint8_t t = fields_[size_t(f)].cursor.type;
    return t == kPdxAlpha || t == kPdxDate || t == kPdxShort || t == kPdxMoney || t == kPdxNumber ||
                   t == kPdxDecimal
               ? t
               : 0;
  }
  int FieldSize(int f) const override { return fields_[size_t(f)].cursor.size; }

  bool OpenIndex(int keyField) override {
    if (keyField < 0 || keyField >= FieldCount()) return false;
    TFormatScope f(version_);
    // Closing first lets the caller switch to another key field on the same object.
    PifClose(x_);
    bool rebuilt = false;
    open_ = PifCheckOpen(x_, ShortStr<25>(fields_[size_t(keyField)].name), rebuilt) == 0;
    // A choice made before the index was open, or for the previous index, is carried over to this
    // one.
    if (open_) PifSetNoCheck(x_, noCheck_);
    return open_;
  }
  void SetNoCheck(bool on) override {
    noCheck_ = on;
    if (open_) PifSetNoCheck(x_, on);
  }
  bool NoCheck() const override { return noCheck_; }
  int32_t EntryCount() const override { return open_ ? x_.count : 0; }
  int32_t EntryRecord(int32_t pos) const override {
    if (!open_ || pos < 0 || pos >= x_.count) return 0;
    TFormatScope f(version_);
    TPdxRecPos rec;
    // The browser counts entries from 0, the index from 1: pos 0 asks for entry 1 of the first
    // order. An entry that cannot be located gives 0.
    return PifLocate(x_, PifMakePos(0, uint16_t(pos + 1)), rec) ? rec.recNo : 0;
  }
  bool ReadRecord(int32_t rec, TBrowseRecord& out) const override {
    if (!open_ || rec < 1 || rec > x_.table.recCount) return false;
    TFormatScope f(version_);
    TPdxRecPos pos;
    if (!PdxRecGoto(x_.table, int16_t(rec), pos)) return false;
    // One text per field, so out always matches the field list in length and order.
    out.assign(fields_.size(), std::string());
    for (size_t i = 0; i < fields_.size(); ++i) {
      Str255 t;
      PdxReadFieldText(x_.table, pos, fields_[i].cursor, t, 255);
      out[i] = t.str();
    }
    return true;
  }
  bool WriteRecord(int32_t rec, const TBrowseRecord& v) override {
    if (!open_ || rec < 1 || rec > x_.table.recCount) return false;
    TFormatScope f(version_);
    TPdxRecPos pos;
    if (!PdxRecGoto(x_.table, int16_t(rec), pos)) return false;
    TBrowseRecord old;
    // The old texts are needed twice: to see which fields changed, and to put the record back if a
    // later step fails.
    if (!ReadRecord(rec, old)) return false;
    // A changed key field moves the record in both orders.
    bool keyChanged = false;
    for (size_t i = 0; i < fields_.size() && i < v.size(); ++i)
      if (IsKey(i) && TrimKey(v[i]) != TrimKey(old[i])) keyChanged = true;
    // The index entries come out while the record still holds its old keys. A failure here returns
    // before any field has been written.
    if (keyChanged && !PifRemoveRecord(x_, pos)) return false;
    // A v shorter than the field list leaves the remaining fields as they are.
    bool ok = StoreFields(pos, v, &old);
    TPifPos p = 0;
    if (keyChanged && !PifAddRecord(x_, pos, p)) ok = false;
    if (!ok) {
      // Give back what was there before, and an index that agrees with it.
      StoreFields(pos, old, nullptr);
      PifRebuildAll(x_);
    }
    return ok;
  }
  int32_t AddRecord(const TBrowseRecord& v) override {
    if (!open_) return 0;
    TFormatScope f(version_);
    TPdxRecPos pos;
    // The record is appended first, then filled, then entered in the index; a failure in either
    // later step drops it again and rebuilds the index.
    if (!PifRecAppend(x_, pos)) return 0;
    TPifPos p = 0;
    if (!StoreFields(pos, v, nullptr) || !PifAddRecord(x_, pos, p)) {
      PifRecDropLast(x_);
      PifRebuildAll(x_);
      return 0;
    }
    return pos.recNo;
  }
  bool DeleteRecord(int32_t rec) override {
    if (!open_) return false;
    TFormatScope f(version_);
    // The index deletes by entry position, so the first order is searched for the entry that
    // points to this record. The cost grows with the number of entries.
    for (int k = 1; k <= x_.count; ++k) {
      const TPifPos p = PifMakePos(0, uint16_t(k));
      if (PifGetRecNo(x_, p) == rec) {
        // The result is kept before the pending error is taken, so that clearing the error cannot
        // change the answer.
        const bool ok = PifDeleteRecord(x_, p);
        PdxTakeError();  // the last record moving into the slot is expected here
        return ok;
      }
    }
    return false;
  }
  // Compares the first key field of the records one by one rather than searching the index.
  // `except` is the record being edited, which may keep its own key; 0 excludes none, as records
  // start at 1.
  bool KeyExists(const std::string& key, int32_t except) const override {
    if (!open_) return false;
    TFormatScope f(version_);
    const std::string want = TrimKey(key);
    for (int16_t r = 1; r <= x_.table.recCount; ++r) {
      if (r == except) continue;
      TPdxRecPos pos;
      // A record that cannot be reached counts as no match.
      if (!PdxRecGoto(x_.table, r, pos)) continue;
      Str255 t;
      PdxReadFieldText(x_.table, pos, x_.keyCursor[0], t, 255);
      if (TrimKey(t.str()) == want) return true;
    }
    return false;
  }

 private:
  bool IsKey(size_t i) const {
    const std::string_view n = fields_[i].name;
    return n == x_.key0.view() || n == x_.key1.view();
  }
  // Writes the fields that differ from `old` (all of them without it).
  bool StoreFields(const TPdxRecPos& pos, const TBrowseRecord& v, const TBrowseRecord* old) {
    bool ok = true;
    for (size_t i = 0; i < fields_.size() && i < v.size(); ++i) {
      // Texts that differ only in the trimmed characters count as equal and are not written.
      if (old && i < old->size() && TrimKey((*old)[i]) == TrimKey(v[i])) continue;
      std::string s = v[i];
      s.resize(plat::TrimTextRightOf(s, " ").size());
      size_t b = 0;
      while (b < s.size() && s[b] == '\0') ++b;  // number texts come padded with zero characters
      // Two zero characters followed by "12" and blanks are written as "12"; a text of padding
      // alone becomes empty. A failed field does not stop the loop, so the later fields are still
      // written and the caller decides about undoing.
      if (!PdxWriteFieldText(x_.table, pos, fields_[i].cursor, ShortStr<255>(s.substr(b)))) ok = false;
    }
    return ok;
  }

  std::string name_;
  double version_;
  // Mutable because const calls such as ReadRecord also position and read through it.
  mutable TPifIndex x_;
  std::vector<TPdxField> fields_;
  bool open_ = false;
  bool noCheck_ = false;
};

// A negative version means no table was found. Only a bare name is then tried in the configured
// folder: "parts" with folder "data" becomes "data/parts", while a name with a separator is taken
// as given. The caller owns the result; null means this opener has no such table.
std::unique_ptr<IBrowseTable> OpenPdx(const std::string& name) {
  std::string path = name;
  double version = PdxTableVersion(ShortStr<255>(path));
  if (version < 0 && name.find_first_of("\\/") == std::string::npos) {
    Str255 folder;
    GetCfgPath("PATHPARADOX", folder);
    std::string dir = folder.str();
    if (!dir.empty()) {
      if (dir.back() != '/' && dir.back() != '\\') dir += '/';
      path = dir + name;
      version = PdxTableVersion(ShortStr<255>(path));
    }
  }
  if (version < 0) return nullptr;
  auto t = std::make_unique<TPdxBrowseTable>(path, version);
  if (!t->Load()) return nullptr;
  return t;
}

}  // namespace

void InstallPdxBrowseTables() { AddBrowseTableOpener(&OpenPdx); }
