// Catalogue categories (see categories.h).
#include "commands/building/catalogue/categories.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/building/catalogue/btlitem.h"
#include "commands/building/catalogue/cattable.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"

namespace catalogue {

namespace {
// A message text written here in UTF-8, in the ANSI code page of the
// program's texts.
std::string U(const char* utf8) { return plat::Utf8ToAnsi(utf8); }
}  // namespace

// ---- Bitmaps ----------------------------------------------------------------------------

uint32_t TCatBitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[size_t(y) * size_t(width) + size_t(x)];
}

TCatBitmap TCatBitmap::Sized(int w, int h) const {
  TCatBitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(size_t(w) * size_t(h), 0);
  // At gives 0 outside the source, so one loop serves both cutting and extending: a 10 x 20 bitmap
  // sized to 16 x 16 keeps rows 0 to 15 and gets black in columns 10 to 15.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.pixels[size_t(y) * size_t(w) + size_t(x)] = At(x, y);
  return b;
}

namespace {

// The stock icons: a folder in three shades.
TCatIcon StockIcon(uint32_t colour) {
  TCatIcon i;
  i.transparent = kCatStockTransparent;
  i.bitmap.width = i.bitmap.height = 16;
  i.bitmap.pixels.assign(256, kCatStockTransparent);
  for (int y = 4; y < 14; ++y)
    for (int x = 1; x < 15; ++x) i.bitmap.pixels[size_t(y * 16 + x)] = colour;
  return i;
}

// ---- Memo file of the IMAGE field -------------------------------------------------------
//
// dBase III memo file ("T_C.dbt"): 512-byte blocks; block 0 holds the next
// free block number (4 bytes); a memo starts at its block and ends with
// 0x1A 0x1A. New memos are appended, so the table's existing block numbers
// stay valid whether or not the table itself was written afterwards.
// An icon memo: "ICON16 " + transparent colour + 256 pixels, each 6 hex digits.

constexpr size_t kMemoBlock = 512;
// Upper bound for one memo read back. An icon memo has 7 + 6 * 257 = 1549 characters, so with its
// two end bytes it fills four blocks.
constexpr size_t kMemoMax = 8192;

// Swaps the last four characters, so the path must already be known to end in ".dbf"; both callers
// run after an IsDbf check.
std::string MemoFileOf(const std::string& dbf) { return dbf.substr(0, dbf.size() - 4) + ".dbt"; }

// Gives the text from the block's start to the first 0x1A, or to the end of the file when there is
// none. Block 0 (the header), a block past the end and an overlong text all give an empty string,
// which IconFromText refuses, so the category keeps the default icon.
std::string MemoRead(const std::string& memo, uint32_t block) {
  if (block == 0 || memo.size() < kMemoBlock) return {};
  const size_t pos = size_t(block) * kMemoBlock;
  if (pos >= memo.size()) return {};
  const size_t end = memo.find("\x1A", pos);
  const size_t stop = end == std::string::npos ? memo.size() : end;
  if (stop - pos > kMemoMax) return {};
  return memo.substr(pos, stop - pos);
}

// Works on the memo file's image in memory; WriteChanges puts it on disk. With a 512-byte memo, an
// icon text goes to block 1, ends at byte 2063, is padded to 2560, and the header then names block
// 5 as the next free one.
uint32_t MemoAppend(std::string& memo, const std::string& text) {
  // A memo file that was not there becomes a zeroed header block. The first text then lands in
  // block 1, since a reference to block 0 is read as no memo.
  if (memo.size() < kMemoBlock) memo.assign(kMemoBlock, '\0');
  memo.resize((memo.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock, '\0');
  const uint32_t block = uint32_t(memo.size() / kMemoBlock);
  memo += text;
  memo += "\x1A\x1A";
  memo.resize((memo.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock, '\0');
  const uint32_t next = uint32_t(memo.size() / kMemoBlock);
  // Low byte first, whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) memo[size_t(i)] = char(uint8_t(next >> (8 * i)));
  return block;
}

std::string IconText(const TCatIcon& icon) {
  std::string s = "ICON16 ";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", icon.transparent & 0xFFFFFF);
  s += buf;
  for (uint32_t p : icon.bitmap.pixels) {
    std::snprintf(buf, sizeof buf, "%06X", p & 0xFFFFFF);
    s += buf;
  }
  return s;
}

// Reverses IconText and takes nothing else: the length must be exactly 1549 and the digits upper
// case. The transparent colour sits at 7, pixel i at 13 + 6 * i, the last at 1543. When it returns
// false the icon may be partly filled, so the caller must drop it.
bool IconFromText(const std::string& s, TCatIcon& icon) {
  if (s.size() != 7 + 6 * 257 || s.compare(0, 7, "ICON16 ") != 0) return false;
  auto hex = [&](size_t at, uint32_t& v) {
    v = 0;
    for (size_t i = 0; i < 6; ++i) {
      const char c = s[at + i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + uint32_t(d);
    }
    return true;
  };
  if (!hex(7, icon.transparent)) return false;
  icon.bitmap.width = icon.bitmap.height = 16;
  icon.bitmap.pixels.assign(256, 0);
  for (size_t i = 0; i < 256; ++i)
    if (!hex(13 + 6 * i, icon.bitmap.pixels[i])) return false;
  return true;
}

bool IsDbf(const std::string& file) {
  return file.size() >= 4 && plat::AnsiSameText(file.substr(file.size() - 4), ".dbf");
}

}  // namespace

// ---- Items ---------------------------------------------------------------------------------

void TCategoryItem::SetName(const std::string& v) {
  // An equal value leaves the state alone and causes no write. A new category stays new because it
  // has no row yet; marked as changed, it could overwrite a row that happens to carry the same ID.
  if (v != Name) Name = v, ChangeState = ChangeState == kCatNew ? kCatNew : kCatChanged;
}
void TCategoryItem::SetHint(const std::string& v) {
  if (v != Hint) Hint = v, ChangeState = ChangeState == kCatNew ? kCatNew : kCatChanged;
}
void TCategoryItem::SetParent(int32_t v) {
  if (v != ParentID) ParentID = v, ChangeState = ChangeState == kCatNew ? kCatNew : kCatChanged;
}

// ---- List ----------------------------------------------------------------------------------

TCategories::TCategories() {
  // The order matters: kCatDefaultImage is index 2, and LoadFromFile keeps exactly these three
  // entries when it drops the rest.
  images_.push_back(StockIcon(0xC0C0C0));
  images_.push_back(StockIcon(0xFFFF00));
  images_.push_back(StockIcon(0xE0A000));
}

TCategories::~TCategories() = default;

TCategoryItem* TCategories::Find(int32_t id) const {
  for (const auto& c : items_)
    if (c->ID == id) return c.get();
  return nullptr;
}

// Starts from 0, so the first category added to an empty list gets ID 1.
int32_t TCategories::MaxID() const {
  int32_t m = 0;
  for (const auto& c : items_) m = std::max(m, c->ID);
  return m;
}

// One level only, in the list's current order. A category marked as deleted but still in the list
// is included.
std::vector<TCategoryItem*> TCategories::Children(int32_t parentId) const {
  std::vector<TCategoryItem*> out;
  for (const auto& c : items_)
    if (c->ParentID == parentId) out.push_back(c.get());
  return out;
}

// The ID given here is provisional, as WriteChanges replaces the key of a new category. The
// returned pointer survives growth of the list, because the list holds owning pointers and not the
// objects themselves.
TCategoryItem* TCategories::Add(std::unique_ptr<TCategoryItem> c) {
  if (c->ID == -1) c->ID = MaxID() + 1;
  c->ChangeState = kCatNew;
  items_.push_back(std::move(c));
  return items_.back().get();
}

// Save writes every pending change of the list, not just this category, and may give the category
// another ID than Add did. On failure the last entry is the one just added, so pop_back takes out
// the right one.
TCategoryItem* TCategories::NewCategory(const std::string& name, int32_t parentId) {
  auto c = std::make_unique<TCategoryItem>();
  c->Name = name;
  c->ParentID = parentId;
  TCategoryItem* added = Add(std::move(c));
  try {
    Save();
    return added;
  } catch (const std::exception&) {
    items_.pop_back();
    return nullptr;
  }
}

void TCategories::Delete(TCategoryItem* category) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const auto& c) { return c.get() == category; });
  if (it == items_.end()) return;
  // The category must stay in the list during Save, which finds the row to delete through its
  // state. If Save throws, it remains there, still marked as deleted.
  category->ChangeState = kCatDeleted;
  Save();
  items_.erase(std::find_if(items_.begin(), items_.end(),
                            [&](const auto& c) { return c.get() == category; }));
}

int TCategories::AddImage(const TCatBitmap& bitmap) {
  TCatIcon icon;
  icon.bitmap = bitmap.Sized(16, 16);
  // Read after sizing, so for a bitmap of fewer than 16 rows this is the black of the extension
  // and not a pixel of the source.
  icon.transparent = icon.bitmap.At(0, 15);
  images_.push_back(std::move(icon));
  return ImageCount() - 1;
}

void TCategories::SetImage(TCategoryItem* category, const TCatBitmap* bitmap) {
  if (!category) return;
  if (!bitmap) {
    // The stock icons are shared between categories, so a category showing one gets a new entry
    // for its bitmap. One that already has its own icon has that entry replaced, and its index
    // stays the same.
    category->ImageIndex = kCatDefaultImage;
  } else if (category->ImageIndex < 3 || category->ImageIndex >= ImageCount()) {
    category->ImageIndex = AddImage(*bitmap);
  } else {
    TCatIcon icon;
    icon.bitmap = bitmap->Sized(16, 16);
    icon.transparent = icon.bitmap.At(0, 15);
    images_[size_t(category->ImageIndex)] = std::move(icon);
  }
  if (category->ChangeState != kCatNew) category->ChangeState = kCatChanged;
}

// Sorts once, when the order changes; Add still appends at the end. Order 0 leaves the list as it
// stands. The sorts are stable, so order 1 followed by order 2 gives the children of each parent
// in ID order.
void TCategories::SetSortOrder(uint8_t order) {
  if (order == SortOrder) return;
  SortOrder = order;
  auto by = [&](auto key) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
  };
  if (order == 1) by([](const TCategoryItem& c) { return c.ID; });
  if (order == 2) by([](const TCategoryItem& c) { return c.ParentID; });
  if (order == 3)
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
      return plat::AnsiCompareText(a->Name, b->Name) < 0;
    });
}

// A missing file throws before the list is cleared. After that, pointers to the earlier categories
// are no longer valid.
void TCategories::LoadFromFile(const std::string& file) {
  FileName = file;
  if (!plat::FileExists(file)) throw ECategories(BtlResText(kResFileNotFound, file));
  items_.clear();
  images_.resize(3);
  if (!IsDbf(file)) throw ECategories(BtlResText(kResNotImplemented));
  try {
    // This may rewrite the .dbf, so it comes before the table reads the file and takes its stamp.
    dbCheckMdxFlag(file);
    TCatTable t(file);
    const int id = t.FieldIndex("ID"), parent = t.FieldIndex("PARENTID"),
              name = t.FieldIndex("NAME"), hint = t.FieldIndex("HINT"), image = t.FieldIndex("IMAGE");
    if (id < 0 || parent < 0 || name < 0) throw ECatTable("Tabulka \"" + file + U("\" nemá pole kategorií."));
    std::string memo;
    if (image >= 0) plat::ReadWholeFile(MemoFileOf(t.Path()), &memo);
    for (int r = 0; r < t.RowCount(); ++r) {
      auto c = std::make_unique<TCategoryItem>();
      c->ID = int32_t(t.Number(r, id));
      c->ParentID = int32_t(t.Number(r, parent));
      c->Name = t.Text(r, name);
      c->Hint = hint >= 0 ? t.Text(r, hint) : "";
      TCatIcon icon;
      if (image >= 0 && !t.IsNull(r, image) &&
          IconFromText(MemoRead(memo, uint32_t(t.Number(r, image))), icon)) {
        images_.push_back(std::move(icon));
        c->ImageIndex = ImageCount() - 1;
      }
      // Add marks the category as new; without the reset the next Save would insert a second row
      // for it.
      Add(std::move(c))->ChangeState = kCatUnchanged;
    }
  } catch (const ECategories&) {
    throw;
  } catch (const std::exception& e) {
    throw ECategories(e.what());
  }
}

void TCategories::SaveToFile(const std::string& file) {
  FileName = file;
  if (!IsDbf(file)) throw std::runtime_error(BtlResText(kResNotImplemented));
  if (!plat::FileExists(file)) {
    try {
      TCatTable::Create(file, {{"ID", 'N', 11}, {"PARENTID", 'N', 11}, {"NAME", 'C', 50},
                               {"HINT", 'C', 254}, {"IMAGE", 'M', 10}});
    } catch (const std::exception& e) {
      throw ECategories(e.what());
    }
  }
  WriteChanges();
}

void TCategories::Save() {
  if (!FileName.empty()) SaveToFile(FileName);
}

// Merges the list's changes into the table as it now stands on disk, so rows other writers added
// are kept. The states are reset only after Flush succeeds, which leaves the changes pending when
// a write fails.
void TCategories::WriteChanges() {
  if (items_.empty()) return;
  try {
    TCatTable t(FileName);
    TCatTable::TChange change(t);  // other writers of the table wait
    // The file may have changed between opening it and getting the lock. Reading again under the
    // lock brings the rows and the stamp up to date, and Flush compares that stamp.
    t.Reload();
    const int id = t.FieldIndex("ID"), parent = t.FieldIndex("PARENTID"),
              name = t.FieldIndex("NAME"), hint = t.FieldIndex("HINT"), image = t.FieldIndex("IMAGE");
    if (id < 0 || parent < 0 || name < 0) throw ECatTable("Tabulka \"" + FileName + U("\" nemá pole kategorií."));
    std::string memo;
    if (image >= 0) plat::ReadWholeFile(MemoFileOf(t.Path()), &memo);
    bool memoChanged = false;
    // Searched afresh before each use, because DeleteRow shifts the numbers of the rows after it.
    auto rowOf = [&](int32_t key) {
      for (int r = 0; r < t.RowCount(); ++r)
        if (int32_t(t.Number(r, id)) == key) return r;
      return -1;
    };
    auto fill = [&](int row, const TCategoryItem& c) {
      t.SetNumber(row, parent, c.ParentID);
      t.SetText(row, name, c.Name);
      if (hint >= 0) t.SetText(row, hint, c.Hint);
      if (image >= 0 && c.ImageIndex > 2 && c.ImageIndex < ImageCount()) {
        t.SetNumber(row, image, MemoAppend(memo, IconText(images_[size_t(c.ImageIndex)])));
        memoChanged = true;
      }
    };
    // Keys of new categories first: after the table's last key, skipping
    // keys in use; children that named the category by its key in memory
    // follow it to the new one.
    std::vector<int32_t> taken;
    auto used = [&](int32_t key) {
      return rowOf(key) >= 0 || std::find(taken.begin(), taken.end(), key) != taken.end();
    };
    // With keys 1, 9, 7 in row order the first new key is 8 and the second is 10, since 9 is in
    // use.
    int32_t next = t.RowCount() > 0 ? int32_t(t.Number(t.RowCount() - 1, id)) + 1 : 1;
    auto newKey = [&](TCategoryItem& c) {
      while (used(next)) ++next;
      // If a category known in memory as 5 gets key 8, its children's ParentID goes from 5 to 8,
      // and those that were unchanged are marked so that their rows are written too.
      const int32_t old = c.ID;
      c.ID = next++;
      taken.push_back(c.ID);
      for (auto& o : items_)
        if (o.get() != &c && o->ParentID == old && o->ChangeState != kCatDeleted) {
          o->ParentID = c.ID;
          if (o->ChangeState == kCatUnchanged) o->ChangeState = kCatChanged;
        }
    };
    // All keys are settled before any row is filled, since fill writes ParentID. A changed
    // category whose row has gone from the table is inserted again under a new key, so the edit is
    // not lost.
    for (auto& c : items_)
      if (c->ChangeState == kCatNew || (c->ChangeState == kCatChanged && rowOf(c->ID) < 0)) {
        c->ChangeState = kCatNew;
        newKey(*c);
      }
    auto insert = [&](TCategoryItem& c) {
      const int row = t.AppendRow();
      t.SetNumber(row, id, c.ID);
      fill(row, c);
    };
    for (auto& c : items_) {
      switch (c->ChangeState) {
        case kCatChanged: {
          const int row = rowOf(c->ID);
          if (row >= 0) fill(row, *c);
          break;
        }
        case kCatNew: insert(*c); break;
        case kCatDeleted: {
          const int row = rowOf(c->ID);
          if (row >= 0) t.DeleteRow(row);
          break;
        }
        default: break;
      }
    }
    // The memo file first: the table written after it refers only to blocks
    // that are there.
    if (memoChanged && !plat::WriteFileAtomic(MemoFileOf(t.Path()), memo))
      throw ECatTable("Soubor \"" + MemoFileOf(t.Path()) + "\" nelze zapsat.");
    t.Flush();
    for (auto& c : items_) c->ChangeState = kCatUnchanged;
  } catch (const ECategories&) {
    throw;
  } catch (const std::exception& e) {
    throw ECategories(e.what());
  }
}

}  // namespace catalogue
