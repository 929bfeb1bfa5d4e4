#pragma once
// Catalogue categories: the tree of categories of one item table, kept in
// the table "T_C.dbf" beside item table T.
//
// Category table fields: ID and PARENTID integers (required), NAME 50
// characters (required), HINT 254 characters, IMAGE the category's 16 x 16
// icon (a memo field; the memo file "T_C.dbt" holds the pixels as text).
// New and deleted categories are written at once; changed ones when the
// item list closes (Save). Every write is a whole-file atomic write.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace catalogue {

class ECategories : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A small bitmap: width x height pixels, 0xRRGGBB, rows top to bottom.
struct TCatBitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const;  // 0 outside
  // The bitmap cut or extended (black) to w x h; not scaled.
  TCatBitmap Sized(int w, int h) const;
};

// An icon of the list: 16 x 16 pixels and its transparent colour.
struct TCatIcon {
  TCatBitmap bitmap;
  uint32_t transparent = 0;
};

enum : uint8_t { kCatUnchanged = 0, kCatChanged = 1, kCatNew = 2, kCatDeleted = 3 };
constexpr int kCatDefaultImage = 2;
constexpr uint32_t kCatStockTransparent = 0x808000;  // olive

class TCategoryItem {
 public:
  int32_t ID = -1;
  int32_t ParentID = 0;
  std::string Name;  // ANSI, at most 50 characters in the table
  std::string Hint;  // at most 254
  uint8_t ChangeState = kCatUnchanged;
  void* Node = nullptr;
  int32_t ImageIndex = kCatDefaultImage;

  void SetName(const std::string& v);
  void SetHint(const std::string& v);
  void SetParent(int32_t v);
  void MarkDeleted() { ChangeState = kCatDeleted; }
};

class TCategories {
 public:
  TCategories();
  ~TCategories();
  TCategories(const TCategories&) = delete;
  TCategories& operator=(const TCategories&) = delete;

  std::string FileName;
  uint8_t SortOrder = 0;  // 0 as added, 1 by ID, 2 by ParentID, 3 by Name

  int Count() const { return int(items_.size()); }
  TCategoryItem* Items(int i) const { return items_.at(size_t(i)).get(); }
  TCategoryItem* Find(int32_t id) const;
  int32_t MaxID() const;
  // The categories of a parent, or an empty result (none) when it has none.
  std::vector<TCategoryItem*> Children(int32_t parentId) const;
  bool HasChildren(int32_t parentId) const { return !Children(parentId).empty(); }

  // Takes the category; ID -1 becomes MaxID + 1; ChangeState new.
  TCategoryItem* Add(std::unique_ptr<TCategoryItem> category);
  // Adds a category and saves at once; null when that fails.
  TCategoryItem* NewCategory(const std::string& name, int32_t parentId);
  // Deletes the category's row at once and takes it out of the list.
  void Delete(TCategoryItem* category);
  // The category's icon (16 x 16, transparent colour from its bottom-left
  // pixel); without a bitmap the default icon.
  void SetImage(TCategoryItem* category, const TCatBitmap* bitmap);
  void SetSortOrder(uint8_t order);

  // Icons: 0..2 the stock icons, own icons from 3 on.
  int ImageCount() const { return int(images_.size()); }
  const TCatIcon& Image(int i) const { return images_.at(size_t(i)); }

  virtual void LoadFromFile(const std::string& file);
  virtual void SaveToFile(const std::string& file);
  virtual void Save();

 private:
  void WriteChanges();
  int AddImage(const TCatBitmap& bitmap);
  std::vector<std::unique_ptr<TCategoryItem>> items_;
  std::vector<TCatIcon> images_;
};

}  // namespace catalogue
