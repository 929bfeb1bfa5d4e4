// dBase tables behind the record browser.

#include "commands/building/catalogue/browsetables.h"

#include <algorithm>
#include <numeric>

#include "platform/text/trim.h"
#include "shell/tablebrowse.h"
#include "commands/building/catalogue/cattable.h"
#include "platform/text/codepage.h"

namespace {

using catalogue::ECatTable;
using catalogue::TCatTable;

// Shows a dBase table to the record browser as entries sorted by one key field. order_ holds
// zero-based rows in key order, while the record numbers passed in and out start at 1, leaving 0
// for "none". OpenIndex chooses the key and fills order_, which is empty until then. Writes go
// through Change, which reloads the table, applies the edit, flushes it and sorts again, so entry
// positions may move after a write.
class TDbfBrowseTable : public IBrowseTable {
 public:
  explicit TDbfBrowseTable(const std::string& path) : t_(path) {}

  std::string Name() const override { return t_.Name(); }
  int FieldCount() const override { return t_.FieldCount(); }
  std::string FieldName(int f) const override { return t_.Field(f).name; }
  int FieldType(int f) const override {
    const catalogue::TCatField& d = t_.Field(f);
    switch (d.type) {
      case 'C': return 1;
      case 'D': return 2;
      // A whole number of up to 6 characters gives 3; length 7, or any decimals, gives 5.
      case 'N': return d.decimals == 0 && d.length <= 6 ? 3 : 5;
      case 'F': return 6;
      default: return 0;
    }
  }
  int FieldSize(int f) const override { return t_.Field(f).length; }

  bool OpenIndex(int keyField) override {
    // A bad field number leaves the current key and order as they were.
    if (keyField < 0 || keyField >= t_.FieldCount()) return false;
    key_ = keyField;
    Rebuild();
    return true;
  }
  // A dBase table has no index entries that point nowhere: the switch
  // changes nothing that is shown.
  void SetNoCheck(bool on) override { noCheck_ = on; }
  bool NoCheck() const override { return noCheck_; }
  int32_t EntryCount() const override { return int32_t(order_.size()); }
  int32_t EntryRecord(int32_t pos) const override {
    // With order_ {2, 0, 1}, position 0 gives record 3. A position out of range gives 0, which
    // ReadRecord refuses.
    return pos >= 0 && pos < EntryCount() ? order_[size_t(pos)] + 1 : 0;
  }
  bool ReadRecord(int32_t rec, TBrowseRecord& out) const override {
    if (rec < 1 || rec > t_.RowCount()) return false;
    out.assign(size_t(t_.FieldCount()), std::string());
    for (int f = 0; f < t_.FieldCount(); ++f) out[size_t(f)] = t_.Raw(rec - 1, f);
    return true;
  }
  bool WriteRecord(int32_t rec, const TBrowseRecord& v) override {
    if (rec < 1 || rec > t_.RowCount()) return false;
    return Change([&] { Put(rec - 1, v); });
  }
  int32_t AddRecord(const TBrowseRecord& v) override {
    int row = -1;
    if (!Change([&] {
          row = t_.AppendRow();
          Put(row, v);
        }))
      return 0;
    return row + 1;
  }
  bool DeleteRecord(int32_t rec) override {
    if (rec < 1 || rec > t_.RowCount()) return false;
    return Change([&] { t_.DeleteRow(rec - 1); });
  }
  bool KeyExists(const std::string& key, int32_t except) const override {
    // Scans the rows in the table, not order_. The key is compared as given with the trimmed
    // field, and an except of 0 leaves no record out.
    for (int r = 0; r < t_.RowCount(); ++r)
      if (r + 1 != except && Trim(t_.Raw(r, key_)) == key) return true;
    return false;
  }

 private:
  static std::string Trim(const std::string& s) {
    // The length 2 is needed: without it the view would end at the zero byte and hold just the
    // space.
    return std::string(plat::TrimTextLeftOf(s, std::string_view(" \0", 2)));
  }
  void Put(int row, const TBrowseRecord& v) {
    // If v is shorter than the field list, the remaining fields keep their values; surplus values
    // are ignored.
    for (int f = 0; f < t_.FieldCount() && f < int(v.size()); ++f) {
      std::string s = v[size_t(f)];
      s.resize(plat::TrimTextRightOf(s, " ").size());
      t_.SetRaw(row, f, s);
    }
  }
  // One change written back whole; on failure the table is read again, so
  // memory and file agree.
  template <typename F>
  bool Change(F f) {
    try {
      TCatTable::TChange change(t_);  // other writers of the table wait
      // Reads the table while other writers wait, so the edit is made on their latest rows and the
      // flush does not undo them.
      t_.Reload();
      f();
      t_.Flush();
    } catch (const ECatTable&) {
      try {
        // The change guard is already released here. If this read fails too, the order is rebuilt
        // from the rows in memory.
        t_.Reload(true);
      } catch (const ECatTable&) {
      }
      Rebuild();
      return false;
    }
    Rebuild();
    return true;
  }
  void Rebuild() {
    order_.resize(size_t(t_.RowCount()));
    std::iota(order_.begin(), order_.end(), 0);
    // Stable, so equal keys stay in row order: keys B, A, B give {1, 0, 2}.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      return plat::OemCompareText(Trim(t_.Raw(a, key_)), Trim(t_.Raw(b, key_))) < 0;
    });
  }

  TCatTable t_;
  int key_ = 0;
  bool noCheck_ = false;
  std::vector<int> order_;
};

std::unique_ptr<IBrowseTable> OpenDbf(const std::string& name) {
  // A missing table and one that fails to open both give null.
  if (!TCatTable::Exists(name)) return nullptr;
  try {
    return std::make_unique<TDbfBrowseTable>(name);
  } catch (const ECatTable&) {
    return nullptr;
  }
}

}  // namespace

void InstallDbfBrowseTables() { AddBrowseTableOpener(&OpenDbf); }
