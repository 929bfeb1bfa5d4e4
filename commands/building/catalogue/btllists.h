#pragma once
// Catalogue item lists, detail levels and jamb links.
//
// An item list is the catalogue of one kind in memory: it opens the kind's
// item table, makes one item per row, loads the detail levels and the
// category tree, and owns the working folder while it lives (created when
// it opens, emptied and removed when it closes). Jamb lists also know which
// jambs fit the drawing's current wall element and keep the jamb link
// tables "Z_WJambWin" and "Z_WJambDoor" (WALLID, JAMBID; a pair at most once).
//
// Detail lists read the details table (message 6248, in the folder of
// path-table entry 18): one row per detail level (drawing scale), columns
//   0 name, 4 wall plan folder, 5 second wall folder, 6 window extra,
//   7 window plan, 8 window-jamb plan, 9 window cut, 10 door extra,
//   11 door plan, 12 door-jamb plan, 13 door cut.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/building/catalogue/btlitem.h"
#include "commands/building/catalogue/categories.h"
#include "commands/building/catalogue/cattable.h"

namespace catalogue {

class EBtlItems : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EDetails : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TDetailItem {
  std::string Name, Extra, PlanFolder, JambFolder, WallFolder, CutFolder;
};

class TCommonDetails {
 public:
  virtual ~TCommonDetails();
  int Count() const { return int(items_.size()); }
  const TDetailItem& Item(int i) const { return items_.at(size_t(i)); }
  // Column of the details table that holds the kind's plan folder; the cut
  // folder's column, -1 when the kind has none.
  virtual int PlanColumn() const = 0;
  virtual int CutColumn() const { return -1; }
  // Reads the details table of the path (default: message 6248 in the
  // folder of path-table entry 18); raises EDetails when it cannot be opened.
  void Open(const std::string& path = {});
  const TCatTable* Table() const { return table_.get(); }

 protected:
  virtual TDetailItem FromRow(const TCatTable& t, int row) const = 0;
  std::unique_ptr<TCatTable> table_;
  std::vector<TDetailItem> items_;
};

class TWindowDetails : public TCommonDetails {
 public:
  int PlanColumn() const override { return 7; }
  int CutColumn() const override { return 9; }
 protected:
  TDetailItem FromRow(const TCatTable& t, int row) const override;
};
class TDoorDetails : public TCommonDetails {
 public:
  int PlanColumn() const override { return 11; }
  int CutColumn() const override { return 13; }
 protected:
  TDetailItem FromRow(const TCatTable& t, int row) const override;
};
class TWallDetails : public TCommonDetails {
 public:
  int PlanColumn() const override { return 4; }
 protected:
  TDetailItem FromRow(const TCatTable& t, int row) const override;
};
class TJambWinDetails : public TCommonDetails {
 public:
  int PlanColumn() const override { return 8; }
 protected:
  TDetailItem FromRow(const TCatTable& t, int row) const override;
};
class TJambDoorDetails : public TCommonDetails {
 public:
  int PlanColumn() const override { return 12; }
 protected:
  TDetailItem FromRow(const TCatTable& t, int row) const override;
};

// A detail list of a kind, opened; raises EDetails.
std::unique_ptr<TCommonDetails> BtlOpenDetails(int kind);

enum : uint8_t { kSortAsRead = 0, kSortByID = 1, kSortByName = 3 };

class TCommonBtlItems {
 public:
  virtual ~TCommonBtlItems();
  TCommonBtlItems(const TCommonBtlItems&) = delete;
  TCommonBtlItems& operator=(const TCommonBtlItems&) = delete;

  // Opens the list of a kind (a window, door, wall, window-jamb or door-jamb
  // list); raises EBtlItems.
  static std::unique_ptr<TCommonBtlItems> Open(int kind);

  virtual int Kind() const = 0;
  int Count() const { return int(items_.size()); }
  TCommonBtlItem* Items(int i) const { return items_.at(size_t(i)).get(); }
  TCommonBtlItem* FindByID(const std::string& id) const;  // exact
  TCommonBtlItem* Add(std::unique_ptr<TCommonBtlItem> item);
  // Takes the item out of the list (the caller then owns it); null when it
  // is not in the list.
  std::unique_ptr<TCommonBtlItem> Remove(TCommonBtlItem* item);
  void SetSortOrder(uint8_t order);
  // Every item of category from moves to category to (each row written).
  void MoveCategory(int32_t from, int32_t to);
  // The table name of the kind's link; raises EBtlItems (65025) without one.
  std::string TableName() const;
  virtual std::string GetLinkAttributeName() const;
  // A new empty item of the list's class, set up as the list's items are.
  virtual std::unique_ptr<TCommonBtlItem> NewItem();

  TCatTable* Table() const { return table_.get(); }
  TCategories* Categories() const { return categories_.get(); }
  TCommonDetails* Details() const { return details_.get(); }
  const std::string& WorkingFolder() const { return workingFolder_; }
  const std::string& SymbolRoot() const { return symbolRoot_; }
  const std::string& CategoryFile() const { return categoryFile_; }
  uint8_t SortOrder() const { return sortOrder_; }

  virtual void LoadCategories(const std::string& file);
  virtual void SaveCategories(const std::string& file);

  // Closes the list: saves the categories, closes the table, removes the
  // working folder; raises EBtlItems (65055) when the folder stays. The
  // destructor closes a list that was not closed and swallows failures.
  void Close();

 protected:
  TCommonBtlItems() = default;
  void Init();
  virtual std::unique_ptr<TCommonBtlItem> CreateItem(TCatTable* table, int row) = 0;
  virtual std::unique_ptr<TCommonDetails> CreateDetails() = 0;
  virtual void CloseExtra() {}

  std::vector<std::unique_ptr<TCommonBtlItem>> items_;
  std::unique_ptr<TCatTable> table_;
  std::unique_ptr<TCategories> categories_;
  std::unique_ptr<TCommonDetails> details_;
  std::string workingFolder_, symbolRoot_, categoryFile_;
  uint8_t sortOrder_ = kSortAsRead;
  bool closed_ = false;
};

class TWindowItems : public TCommonBtlItems {
 public:
  int Kind() const override { return kBtlWindow; }
 protected:
  std::unique_ptr<TCommonBtlItem> CreateItem(TCatTable* t, int row) override;
  std::unique_ptr<TCommonDetails> CreateDetails() override;
};
class TDoorItems : public TCommonBtlItems {
 public:
  int Kind() const override { return kBtlDoor; }
 protected:
  std::unique_ptr<TCommonBtlItem> CreateItem(TCatTable* t, int row) override;
  std::unique_ptr<TCommonDetails> CreateDetails() override;
};
class TWallItems : public TCommonBtlItems {
 public:
  int Kind() const override { return kBtlWall; }
 protected:
  std::unique_ptr<TCommonBtlItem> CreateItem(TCatTable* t, int row) override;
  std::unique_ptr<TCommonDetails> CreateDetails() override;
};

class TJambItems : public TCommonBtlItems {
 public:
  // The drawing's current wall element (its ID; the rest read from the wall
  // table when it has the row).
  TWallItem* CurrentWall() const { return currentWall_.get(); }
  virtual std::string GetLinkTableName() const = 0;
  // The link table's file in the folder of path-table entry 18.
  std::string LinkTablePath() const;

  // Registers the jamb for the current wall; Linked follows the result.
  void Link(TJambItem* jamb);
  void Unlink(TJambItem* jamb);
  bool IsLinked(const std::string& wallId, const std::string& jambId) const;
  void RefreshLinks();

  // Link rows; false for an empty value or a table that cannot be written.
  bool InsertLink(const std::string& wallId, const std::string& jambId);
  bool DeleteLink(const std::string& wallId, const std::string& jambId);
  // Creates the link table when missing; raises ECatTable when it cannot.
  void EnsureLinkTable() const;

 protected:
  friend class TCommonBtlItems;
  void InitJambs();
  void CloseExtra() override { currentWall_.reset(); }
  std::unique_ptr<TWallItem> currentWall_;
};

class TJambWinItems : public TJambItems {
 public:
  int Kind() const override { return kBtlWinJamb; }
  std::string GetLinkTableName() const override { return "Z_WJambWin"; }
 protected:
  std::unique_ptr<TCommonBtlItem> CreateItem(TCatTable* t, int row) override;
  std::unique_ptr<TCommonDetails> CreateDetails() override;
};
class TJambDoorItems : public TJambItems {
 public:
  int Kind() const override { return kBtlDoorJamb; }
  std::string GetLinkTableName() const override { return "Z_WJambDoor"; }
 protected:
  std::unique_ptr<TCommonBtlItem> CreateItem(TCatTable* t, int row) override;
  std::unique_ptr<TCommonDetails> CreateDetails() override;
};

// ---- Folders of the catalogue's files -----------------------------------------------------

// Path-table entry 2 + the second field of message 6823 split at "\" + "\".
std::string BtlSymbolRoot();
// Message 6823 up to its last "\" (when at position 2 or later), else the
// resource text "SYM\ZAK\".
std::string BtlCatalogueSymbolFolder();

}  // namespace catalogue
