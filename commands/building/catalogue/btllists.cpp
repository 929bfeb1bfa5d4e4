// Catalogue item lists, detail levels and jamb links (see btllists.h).
#include "commands/building/catalogue/btllists.h"

#include <algorithm>

#include "kernel/base/fileutil.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/dblinkquery.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace catalogue {

namespace {

std::string Msg(int n) {
  std::string s;
  GetMsgLong(n, false, s);
  return s;
}

// A column past the table's last field reads as empty text, so a row from a narrower table still
// loads instead of failing on the index.
std::string Col(const TCatTable& t, int row, int i) {
  return i < t.FieldCount() ? t.Text(row, i) : std::string();
}

}  // namespace

// ---- Folders --------------------------------------------------------------------------

std::string BtlSymbolRoot() {
  ShortStr<255> dir;
  GetPath(kPathSymbols, dir);
  std::string d = dir.str();
  if (!d.empty() && d.back() != '\\' && d.back() != '/') d += '\\';
  // The second field of message 6823 split at "\" (runs count as one).
  const std::string m = Msg(kMsgWindowSymFolder);
  // Empty pieces are dropped, so leading or doubled backslashes do not shift the count. With the
  // text "SYM\ZAK\" the fields are "SYM" and "ZAK", and a symbols path of "C:\P" gives
  // "C:\P\ZAK\".
  std::vector<std::string> fields;
  std::string cur;
  for (char c : m) {
    if (c == '\\') {
      if (!cur.empty()) fields.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) fields.push_back(cur);
  return d + (fields.size() > 1 ? fields[1] : std::string()) + "\\";
}

// Keeps everything up to and including the last backslash: "SYM\ZAK\X" gives "SYM\ZAK\". A text
// with no backslash, or with its only one at the very start, falls back to the default folder from
// the resources.
std::string BtlCatalogueSymbolFolder() {
  const std::string m = Msg(kMsgWindowSymFolder);
  const size_t last = m.find_last_of('\\');
  if (last != std::string::npos && last >= 1) return m.substr(0, last + 1);
  return BtlResText(kResDefaultSymFolder);
}

// ---- Details ----------------------------------------------------------------------------

TCommonDetails::~TCommonDetails() = default;

// Reads the whole detail table into items_; an empty path selects the table named by the message.
// The new table is built before the old one is replaced, so a failed open leaves table_ and items_
// as they were.
void TCommonDetails::Open(const std::string& given) {
  std::string path = given;
  if (path.empty()) path = BtlTablePath(Msg(kMsgDetailsTable));
  path = TCatTable::FileOf(path);
  // Both index checks work on the resolved file name and come before the table is opened.
  dbCheckMdxFlag(path);
  dbDeleteOrphanMdx(path);
  try {
    table_ = std::make_unique<TCatTable>(path);
  } catch (const ECatTable& e) {
    // The reader's message alone names the file but not where its folder
    // is set; the user gets both.
    throw EDetails(BtlTableFaultText(path, e.what()));
  }
  items_.clear();
  for (int r = 0; r < table_->RowCount(); ++r) items_.push_back(FromRow(*table_, r));
}

// The FromRow variants fill the same TDetailItem fields by position and differ only in the source
// columns. A changed column number or order here silently puts a name in the wrong field.
TDetailItem TWindowDetails::FromRow(const TCatTable& t, int r) const {
  return {Col(t, r, 0), Col(t, r, 6), Col(t, r, 7), Col(t, r, 8), Col(t, r, 4), Col(t, r, 9)};
}
TDetailItem TDoorDetails::FromRow(const TCatTable& t, int r) const {
  return {Col(t, r, 0), Col(t, r, 10), Col(t, r, 11), Col(t, r, 12), Col(t, r, 4), Col(t, r, 13)};
}
// Walls take column 5 before column 4 and leave the last three fields empty.
TDetailItem TWallDetails::FromRow(const TCatTable& t, int r) const {
  return {Col(t, r, 0), Col(t, r, 5), Col(t, r, 4), "", "", ""};
}
// One column fills both the third and the fourth field for jambs.
TDetailItem TJambWinDetails::FromRow(const TCatTable& t, int r) const {
  return {Col(t, r, 0), "", Col(t, r, 8), Col(t, r, 8), Col(t, r, 4), ""};
}
TDetailItem TJambDoorDetails::FromRow(const TCatTable& t, int r) const {
  return {Col(t, r, 0), "", Col(t, r, 12), Col(t, r, 12), Col(t, r, 4), ""};
}

std::unique_ptr<TCommonDetails> BtlOpenDetails(int kind) {
  std::unique_ptr<TCommonDetails> d;
  switch (kind) {
    case kBtlWall: d = std::make_unique<TWallDetails>(); break;
    case kBtlWindow: d = std::make_unique<TWindowDetails>(); break;
    case kBtlDoor: d = std::make_unique<TDoorDetails>(); break;
    case kBtlWinJamb: d = std::make_unique<TJambWinDetails>(); break;
    case kBtlDoorJamb: d = std::make_unique<TJambDoorDetails>(); break;
    default: throw EDetails(BtlResText(kResNoDatabaseName));
  }
  d->Open();
  return d;
}

// ---- Item lists ---------------------------------------------------------------------------

std::unique_ptr<TCommonBtlItems> TCommonBtlItems::Open(int kind) {
  std::unique_ptr<TCommonBtlItems> l;
  switch (kind) {
    case kBtlWall: l.reset(new TWallItems); break;
    case kBtlWindow: l.reset(new TWindowItems); break;
    case kBtlDoor: l.reset(new TDoorItems); break;
    case kBtlWinJamb: l.reset(new TJambWinItems); break;
    case kBtlDoorJamb: l.reset(new TJambDoorItems); break;
    default: throw EBtlItems(BtlResText(kResNoDatabaseName));
  }
  // Init runs after construction because it calls virtual methods such as CreateItem and
  // CreateDetails, which would not reach the derived class from a base constructor.
  l->Init();
  // The jamb step needs the items that Init has loaded, since it sets the link flag on each of
  // them.
  if (auto* j = dynamic_cast<TJambItems*>(l.get())) j->InitJambs();
  return l;
}

std::string TCommonBtlItems::GetLinkAttributeName() const { return BtlTableAttrName(Kind()); }

std::string TCommonBtlItems::TableName() const {
  const std::string t = BtlLinkTable(Kind());
  if (t.empty()) throw EBtlItems(BtlResText(kResNoDatabaseName));
  return t;
}

void TCommonBtlItems::Init() {
  const std::string name = TableName();
  const std::string path = BtlTablePath(name);
  dbCheckMdxFlag(path);
  symbolRoot_ = BtlSymbolRoot();
  workingFolder_ = BtlWorkFolder();
  if (!plat::DirectoryExists(workingFolder_)) plat::MakeFolders(plat::OsPath(workingFolder_));
  // The folder is tested again after the attempt to make it, so a failed creation is noticed here,
  // before any table is opened.
  if (!plat::DirectoryExists(workingFolder_))
    throw EBtlItems(BtlResText(kResWorkFolderCreate, workingFolder_));
  try {
    table_ = std::make_unique<TCatTable>(path);
    // Details are opened before the rows are read because every item receives a raw pointer to
    // them, as it does to the table. Both must outlive the items.
    details_ = CreateDetails();
    details_->Open();
    for (int r = 0; r < table_->RowCount(); ++r) {
      auto item = CreateItem(table_.get(), r);
      item->Details = details_.get();
      item->WorkingFolder = workingFolder_;
      item->SymbolRoot = symbolRoot_;
      items_.push_back(std::move(item));
    }
    categories_ = std::make_unique<TCategories>();
    // Swaps the four-character extension for the category suffix, so "walls.dbf" becomes
    // "walls_C.dbf" in the same folder.
    categoryFile_ = TCatTable::FileOf(path).substr(0, TCatTable::FileOf(path).size() - 4) + "_C.dbf";
    if (plat::FileExists(categoryFile_)) LoadCategories(categoryFile_);
  } catch (const std::exception& e) {
    // Items go first because they point into the table and the details.
    items_.clear();
    details_.reset();
    categories_.reset();
    table_.reset();
    closed_ = true;  // the working folder stays: another list may be using it
    throw EBtlItems(e.what());
  }
}

void TCommonBtlItems::LoadCategories(const std::string& file) {
  if (plat::FileExists(file)) categories_->LoadFromFile(file);
}

void TCommonBtlItems::SaveCategories(const std::string& file) {
  if (categories_) categories_->SaveToFile(file);
}

// Runs once; closed_ is set at the start, so a second call, or the destructor after a failed
// Close, does nothing. A failed category save is held back until everything is released and is
// raised last; a folder error takes precedence over it.
void TCommonBtlItems::Close() {
  if (closed_) return;
  closed_ = true;
  std::string failure;
  try {
    // Must come before categories_ is reset, because SaveCategories skips a null list without an
    // error.
    SaveCategories(categoryFile_);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  CloseExtra();
  categories_.reset();
  items_.clear();
  table_.reset();
  details_.reset();
  if (!DeleteDirFiles(workingFolder_)) throw EBtlItems(BtlResText(kResWorkFolderRemove, workingFolder_));
  if (!failure.empty()) throw EBtlItems(failure);
}

// An exception leaving a destructor would end the program, so failures are dropped here. A caller
// who wants to report them calls Close first.
TCommonBtlItems::~TCommonBtlItems() {
  try {
    Close();
  } catch (const std::exception&) {
  }
}

// Compares exactly, upper and lower case included, unlike LocateRow on the item. The list keeps
// ownership of the result.
TCommonBtlItem* TCommonBtlItems::FindByID(const std::string& id) const {
  for (const auto& i : items_)
    if (i->ID == id) return i.get();
  return nullptr;
}

// Appends at the end whatever the sort order. The returned pointer stays valid as the list grows,
// because only the owning pointers move.
TCommonBtlItem* TCommonBtlItems::Add(std::unique_ptr<TCommonBtlItem> item) {
  items_.push_back(std::move(item));
  return items_.back().get();
}

// Hands ownership to the caller, or returns null when the item is not in the list. The table row
// is untouched, and the item still points to this list's table and details, so it must not use
// them after Close.
std::unique_ptr<TCommonBtlItem> TCommonBtlItems::Remove(TCommonBtlItem* item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == item; });
  if (it == items_.end()) return nullptr;
  auto out = std::move(*it);
  items_.erase(it);
  return out;
}

// The item is connected to the list's table and folders but not yet in the list; the caller owns
// it until it is passed to Add.
std::unique_ptr<TCommonBtlItem> TCommonBtlItems::NewItem() {
  auto item = BtlNewItem(Kind());
  item->Table = table_.get();
  item->Details = details_.get();
  item->WorkingFolder = workingFolder_;
  item->SymbolRoot = symbolRoot_;
  return item;
}

void TCommonBtlItems::SetSortOrder(uint8_t order) {
  // Choosing the current order again does not re-sort, so items added since then stay at the end.
  if (order == sortOrder_) return;
  sortOrder_ = order;
  // The sort is stable: switching from ID to name order leaves items of equal name in ID order.
  // IDs compare by character code, names by the ANSI text comparison. Another value leaves the
  // sequence alone.
  if (order == kSortByID)
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->ID < b->ID; });
  else if (order == kSortByName)
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
      return plat::AnsiCompareText(a->Name, b->Name) < 0;
    });
}

// SetCategory also updates the row, so each item moved is written to the table at once.
void TCommonBtlItems::MoveCategory(int32_t from, int32_t to) {
  for (const auto& i : items_)
    if (i->Category == from) i->SetCategory(to);
}

std::unique_ptr<TCommonBtlItem> TWindowItems::CreateItem(TCatTable* t, int row) { return TWindowItem::Create(t, row); }
std::unique_ptr<TCommonDetails> TWindowItems::CreateDetails() { return std::make_unique<TWindowDetails>(); }
std::unique_ptr<TCommonBtlItem> TDoorItems::CreateItem(TCatTable* t, int row) { return TDoorItem::Create(t, row); }
std::unique_ptr<TCommonDetails> TDoorItems::CreateDetails() { return std::make_unique<TDoorDetails>(); }
std::unique_ptr<TCommonBtlItem> TWallItems::CreateItem(TCatTable* t, int row) { return TWallItem::Create(t, row); }
std::unique_ptr<TCommonDetails> TWallItems::CreateDetails() { return std::make_unique<TWallDetails>(); }
std::unique_ptr<TCommonBtlItem> TJambWinItems::CreateItem(TCatTable* t, int row) { return TJambWinItem::Create(t, row); }
std::unique_ptr<TCommonDetails> TJambWinItems::CreateDetails() { return std::make_unique<TJambWinDetails>(); }
std::unique_ptr<TCommonBtlItem> TJambDoorItems::CreateItem(TCatTable* t, int row) { return TJambDoorItem::Create(t, row); }
std::unique_ptr<TCommonDetails> TJambDoorItems::CreateDetails() { return std::make_unique<TJambDoorDetails>(); }

// ---- Jamb links ---------------------------------------------------------------------------

std::string TJambItems::LinkTablePath() const { return BtlTablePath(GetLinkTableName()); }

void TJambItems::EnsureLinkTable() const {
  if (plat::FileExists(LinkTablePath())) return;
  // Sixteen characters match the length to which MakeNewID cuts a key.
  TCatTable::Create(LinkTablePath(), {{"WALLID", 'C', 16}, {"JAMBID", 'C', 16}});
}

void TJambItems::InitJambs() {
  try {
    EnsureLinkTable();
  } catch (const ECatTable& e) {
    // Reopens the flag so that Close does its full clean-up; its own error is dropped in favour of
    // the link table's.
    closed_ = false;
    try {
      Close();
    } catch (const std::exception&) {
    }
    throw EBtlItems(e.what());
  }
  // Without a matching wall row this still yields an item, holding only the ID.
  currentWall_ = TWallItem::CreateFromArticle(BtlWallElement());
  RefreshLinks();
}

// Returns true when the pair is stored afterwards, whether it was added now or already there, so
// repeated calls make no duplicates. Empty keys, missing columns and table errors give false.
bool TJambItems::InsertLink(const std::string& wallId, const std::string& jambId) {
  if (wallId.empty() || jambId.empty()) return false;
  try {
    TCatTable t(LinkTablePath());
    const int w = t.FieldIndex("WALLID"), j = t.FieldIndex("JAMBID");
    if (w < 0 || j < 0) return false;
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.Text(r, w) == wallId && t.Text(r, j) == jambId) return true;
    const int row = t.AppendRow();
    t.SetText(row, w, wallId);
    t.SetText(row, j, jambId);
    t.Flush();
    // Cached link answers predate the new row and have to go once it is written.
    DbLinkCacheClear();
    return true;
  } catch (const ECatTable&) {
    return false;
  }
}

bool TJambItems::DeleteLink(const std::string& wallId, const std::string& jambId) {
  if (wallId.empty() || jambId.empty()) return false;
  try {
    TCatTable t(LinkTablePath());
    const int w = t.FieldIndex("WALLID"), j = t.FieldIndex("JAMBID");
    if (w < 0 || j < 0) return false;
    bool changed = false;
    // Going backwards keeps the indexes still to be visited valid when a row is deleted, and
    // removes every duplicate of the pair.
    for (int r = t.RowCount() - 1; r >= 0; --r)
      if (t.Text(r, w) == wallId && t.Text(r, j) == jambId) t.DeleteRow(r), changed = true;
    if (changed) t.Flush(), DbLinkCacheClear();
    // True also when no row matched: the result says that the pair is gone, not that something was
    // deleted.
    return true;
  } catch (const ECatTable&) {
    return false;
  }
}

// Opens the table anew on each call, so RefreshLinks reads it once per jamb. A table that cannot
// be read counts as not linked.
bool TJambItems::IsLinked(const std::string& wallId, const std::string& jambId) const {
  try {
    TCatTable t(LinkTablePath());
    const int w = t.FieldIndex("WALLID"), j = t.FieldIndex("JAMBID");
    if (w < 0 || j < 0) return false;
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.Text(r, w) == wallId && t.Text(r, j) == jambId) return true;
  } catch (const ECatTable&) {
  }
  return false;
}

void TJambItems::RefreshLinks() {
  const std::string wall = currentWall_ ? currentWall_->ID : std::string();
  for (const auto& i : items_)
    if (auto* j = dynamic_cast<TJambItem*>(i.get())) j->SetLinked(IsLinked(wall, j->ID));
}

void TJambItems::Link(TJambItem* jamb) {
  if (!jamb || !currentWall_) return;
  try {
    EnsureLinkTable();
  } catch (const ECatTable&) {
  }
  // If the table could not be created, the flag keeps its value; otherwise it follows the result
  // of InsertLink.
  if (plat::FileExists(LinkTablePath())) jamb->SetLinked(InsertLink(currentWall_->ID, jamb->ID));
}

void TJambItems::Unlink(TJambItem* jamb) {
  if (!jamb || !currentWall_ || !plat::FileExists(LinkTablePath())) return;
  // A failed delete leaves the jamb marked as linked.
  jamb->SetLinked(!DeleteLink(currentWall_->ID, jamb->ID));
}

}  // namespace catalogue
