#pragma once
// Catalogue items: one window, door, wall, window jamb or door jamb of the
// catalogue held in memory.
//
// An item is read from its row of an item table (columns by position, HINT
// and CATEGORY by name), writes itself back (update, insert, delete) and
// reads and writes its parameter file. Lengths are metres in memory and in
// the tables, centimetres in parameter files. Texts are ANSI.
//
// Item table columns:
//   window, door: 0 ID, 1 name, 2 flags ("F" fixed measures, doors "D"
//                 double door; read case-insensitively), 4 width, 5 height,
//                 6 3D symbol, 7 hole symbol, 8 plan symbol, 9 cut symbol
//   wall:         0 ID, 1 name, 2 flags ("F" fixed thickness), 3 wall type
//                 code, 4 DIN, 5 thickness, 7 plan symbol, 9 hatch,
//                 10 hatch factor
//   jamb:         0 ID, 1 name, 2 depth, 3 second measure, 5 plan symbol
//   all:          HINT (text, line breaks as "||"), CATEGORY (0 none)
//
// Finding and choosing an element: BtlFindItem reads the element of a kind
// by its key; BtlCatalogueItems lists the elements a user can choose;
// BtlChooseItem makes one the drawing's current element of its kind.
//
// Every failure of an item operation raises EBtlItem with a text to show.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/catalogue/cattable.h"

namespace catalogue {

class EBtlItem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCommonDetails;
class TFileList;

// Resource texts of the item operations.
enum : int {
  kResNoDetailLevels = 65024,  // "Nejsou k dispozici žádné úrovně detailů."
  kResNoDatabaseName = 65025,  // "Nebylo zjištěno jméno databáze."
  kResUpdateFailed = 65026,    // "Při aktualizaci souboru pro symbol došlo k chybě."
  kResFileNotFound = 65027,    // "Soubor "%s" nebyl nalezen."
  kResNotImplemented = 65028,  // "Tato funkce ještě nebyla implementována."
  kResConvertError = 65029,    // "Při konverzi hodnot "%s" se vyskytla chyba."
  kResDefaultSymFolder = 65030,  // "SYM\ZAK\"
  kResNewCategory = 65036,     // "Nová kategorie"
  kResNoValue = 65053,         // "Atribut "%s" nemá přidělenu žádnou hodnotu."
  kResWorkFolderCreate = 65054,  // "Pracovní adresář "%s" nelze založit."
  kResWorkFolderRemove = 65055,  // "Pracovní adresář "%s" nelze zrušit."
  kResWallTypeFirst = 64905,   // 64905..64909 wall type names
};

// Drawing units per metre (1000 / 0.79375).
constexpr double kUnitsPerMetre = 1000.0 / 0.79375;

// Item states.
enum : uint8_t { kItemIdle = 1, kItemEditing = 2, kItemSavingNew = 3 };

class TCommonBtlItem {
 public:
  using NewIdHook = std::function<void(TCommonBtlItem&, std::string&)>;
  using ItemHook = std::function<void(TCommonBtlItem&)>;

  virtual ~TCommonBtlItem();
  TCommonBtlItem(const TCommonBtlItem&) = delete;
  TCommonBtlItem& operator=(const TCommonBtlItem&) = delete;

  // The catalogue kind (1 wall .. 5 door jamb).
  virtual int Kind() const = 0;

  // ---- Fields ----
  std::string ID;
  std::string NewID;
  std::string FileBase;
  std::string Name;
  float Width = 0;   // windows, doors: width; walls: thickness; jambs: second measure
  float Height = 0;  // windows, doors: height; jambs: depth
  std::string Text;  // may hold CR LF line breaks
  std::string Symbol3D, Symbol2D, SymbolCut;
  int32_t Category = 0;
  bool Modified = false;
  void* Node = nullptr;              // the tree node that shows the item (not owned)
  TCatTable* Table = nullptr;        // the table the item was read from (not owned)
  TCommonDetails* Details = nullptr;  // detail levels of the item list (not owned)
  std::string WorkingFolder;
  std::string SymbolRoot;
  uint8_t State = kItemIdle;
  char Letter = ' ';
  NewIdHook OnNewID;
  ItemHook OnChange;
  ItemHook OnPosted;

  // ---- Reading and writing the row ----
  // Reads the row (the table becomes Table when attach is set); without a
  // table only Letter is set and Table becomes empty.
  virtual void ReadRecord(TCatTable* table, int row, bool attach = true);
  // Writes every column but the key to the item's row when Modified.
  virtual void UpdateRecord();
  // Appends a row with all columns.
  virtual void InsertRecord();
  // Deletes the item's row (a missing row is no error).
  virtual void DeleteRecord();
  // Positions on the row whose key equals id (case ignored): its row index,
  // -1 when none or without a table.
  int LocateRow(const std::string& id) const;
  bool Locate(const std::string& id) const { return LocateRow(id) >= 0; }

  virtual bool IsSelectable() const;
  // Copies the common fields (and the class's own); source of the same class.
  virtual void Assign(const TCommonBtlItem& source);
  // A detached copy (Assign onto a new item of the class).
  std::unique_ptr<TCommonBtlItem> Clone() const;

  // ---- Parameter files ----
  virtual void LoadParams(const std::string& file);
  virtual void SaveParams(const std::string& file);

  // ---- Setters (each sets Modified only when the value changes) ----
  void SetName(const std::string& v);  // also UpdateRecord, then OnChange
  void SetText(const std::string& v);  // also UpdateRecord
  void SetCategory(int32_t v);         // also UpdateRecord
  void SetWidth(float v);
  void SetHeight(float v);
  void SetSymbol3D(const std::string& v);
  void SetSymbol2D(const std::string& v);
  void SetSymbolCut(const std::string& v);

  // ---- Editing through the working folder ----
  std::unique_ptr<TFileList> Files;  // staging list of the current edit
  // Checks, a new key (and, saving as new, ID := NewID), then the staging
  // list of the class. Raises EBtlItem without details, levels or folder.
  virtual void PrepareFiles();
  // Symbol paths and staged sources under FileBase (saving as new).
  virtual void RenameFiles();
  void ReadWorkParams();   // LoadParams of the working "SYM_3D.PAR"
  void WriteWorkParams();  // SaveParams to it
  // The working "ZIZode.cfg": the detail levels (jambs add E2DGEN).
  virtual void WriteWorkConfig();
  // Runs the editing procedure of the class; 1 accepted.
  virtual int EditSymbols();
  // Folder of a file kind (0 plan, 1 cut, 2 wall context, 3 3D symbol,
  // 4 parameter file, 5 hole symbol), ending in "".
  virtual std::string GetSymbolFolder(int kind) const;
  // Takes over the working files after an accepted edit (write-back and
  // row update or insert); the state becomes idle. Raises EBtlItem.
  int Commit();
  // Stage, edit, commit when accepted, delete the working copies. True
  // when the edit was accepted and committed.
  bool Edit();
  bool SaveAsNew();
  // A new key: OnNewID or "<day>_<ms>" (cut to 16) until Locate fails.
  std::string MakeNewID() const;

  // ---- Lengths as edit texts ----
  static std::string LengthToText(float metres);
  // Raises EConvertError (resource 65029) when the text is not a length.
  static float TextToLength(const std::string& text);
  std::string WidthText() const { return LengthToText(Width); }
  std::string HeightText() const { return LengthToText(Height); }

 protected:
  TCommonBtlItem() = default;
  // Creates a blank item of the same class.
  virtual std::unique_ptr<TCommonBtlItem> NewSame() const = 0;
  // Column writers of the class, into a row of Table.
  virtual void WriteColumns(int row, bool withKey);
  void WriteCommon(int row, bool withKey, int symbol2dColumn);
  void ReadCommon(const TCatTable& t, int row);
  void FlushTable();  // writes the table; the answer cache is emptied
  bool RunEdit(uint8_t state);
  // The catalogue file of a symbol of level n in details column c.
  std::string LevelFile(int level, int column, const std::string& name) const;
  // A file in the 3D / hole folder named by a stored "SYM\" path.
  std::string SymFolderFile(const std::string& stored, const std::string& ext) const;
  void LoadBasics(class ParamFile& f);
  void SaveBasics(class ParamFile& f);
};

class TWindowItem : public TCommonBtlItem {
 public:
  static std::unique_ptr<TWindowItem> CreateNew();
  static std::unique_ptr<TWindowItem> Create(TCatTable* table, int row);
  int Kind() const override { return kBtlWindow; }

  bool FixMeasure = false;
  std::string HoleSymbol;

  void ReadRecord(TCatTable* table, int row, bool attach = true) override;
  bool IsSelectable() const override;
  void Assign(const TCommonBtlItem& source) override;
  void LoadParams(const std::string& file) override;
  void SaveParams(const std::string& file) override;
  void SetFixMeasure(bool v);
  void SetHoleSymbol(const std::string& v);
  void PrepareFiles() override;
  void RenameFiles() override;
  int EditSymbols() override;
  std::string GetSymbolFolder(int kind) const override;

 protected:
  std::unique_ptr<TCommonBtlItem> NewSame() const override;
  void WriteColumns(int row, bool withKey) override;
  virtual std::string FlagsText() const;
};

class TDoorItem : public TWindowItem {
 public:
  static std::unique_ptr<TDoorItem> CreateNew();
  static std::unique_ptr<TDoorItem> Create(TCatTable* table, int row);
  int Kind() const override { return kBtlDoor; }

  bool DoubleDoor = false;

  void ReadRecord(TCatTable* table, int row, bool attach = true) override;
  void Assign(const TCommonBtlItem& source) override;
  void LoadParams(const std::string& file) override;
  void SaveParams(const std::string& file) override;
  void SetDoubleDoor(bool v);
  int EditSymbols() override;
  std::string GetSymbolFolder(int kind) const override;

 protected:
  std::unique_ptr<TCommonBtlItem> NewSame() const override;
  std::string FlagsText() const override;
};

class TJambItem : public TCommonBtlItem {
 public:
  bool Linked = false;  // fits the drawing's current wall element

  void ReadRecord(TCatTable* table, int row, bool attach = true) override;
  bool IsSelectable() const override;
  void LoadParams(const std::string& file) override;
  void SaveParams(const std::string& file) override;
  void SetDepth(float v) { SetHeight(v); }
  void SetLinked(bool v) { Linked = v; }  // never marks the item modified
  std::string DepthText() const { return LengthToText(Height); }
  // Stores the parsed depth; the old value stays when the text is not a length.
  void DepthFromText(const std::string& text) { SetDepth(TextToLength(text)); }
  // "Z_WJambWin" or "Z_WJambDoor".
  virtual std::string GetLinkTableName() const = 0;
  void PrepareFiles() override;
  void RenameFiles() override;
  void WriteWorkConfig() override;
  int EditSymbols() override;
  std::string GetSymbolFolder(int kind) const override;
  // The plan symbol name of the wall linked to this jamb; empty when none.
  std::string LinkedWallSymbol() const;

 protected:
  void WriteColumns(int row, bool withKey) override;
};

class TJambWinItem : public TJambItem {
 public:
  static std::unique_ptr<TJambWinItem> CreateNew();
  static std::unique_ptr<TJambWinItem> Create(TCatTable* table, int row);
  int Kind() const override { return kBtlWinJamb; }
  std::string GetLinkTableName() const override { return "Z_WJambWin"; }

 protected:
  std::unique_ptr<TCommonBtlItem> NewSame() const override;
};

class TJambDoorItem : public TJambItem {
 public:
  static std::unique_ptr<TJambDoorItem> CreateNew();
  static std::unique_ptr<TJambDoorItem> Create(TCatTable* table, int row);
  int Kind() const override { return kBtlDoorJamb; }
  std::string GetLinkTableName() const override { return "Z_WJambDoor"; }

 protected:
  std::unique_ptr<TCommonBtlItem> NewSame() const override;
};

class TWallItem : public TCommonBtlItem {
 public:
  static std::unique_ptr<TWallItem> CreateNew();
  static std::unique_ptr<TWallItem> Create(TCatTable* table, int row);
  // A new item read from the single row of the wall table with that key;
  // only the ID is set when there is no such row.
  static std::unique_ptr<TWallItem> CreateFromArticle(const std::string& id);
  int Kind() const override { return kBtlWall; }

  bool FixMeasure = false;
  uint8_t WallType = 0;  // 0..4
  std::string DIN;
  std::string Hatch;
  float HatchFactor = 0;

  void ReadRecord(TCatTable* table, int row, bool attach = true) override;
  bool IsSelectable() const override;
  void Assign(const TCommonBtlItem& source) override;
  void LoadParams(const std::string& file) override;
  void SaveParams(const std::string& file) override;
  void SetFixMeasure(bool v);
  void SetWallType(uint8_t v);
  void SetDIN(const std::string& v);
  void SetHatch(const std::string& v);
  void SetHatchFactor(float v);
  void PrepareFiles() override;
  int EditSymbols() override;
  std::string GetSymbolFolder(int kind) const override;
  std::string ThicknessText() const { return LengthToText(Width); }
  // Stores the parsed thickness; the old value stays when the text is not a length.
  void ThicknessFromText(const std::string& text) { SetWidth(TextToLength(text)); }

 protected:
  std::unique_ptr<TCommonBtlItem> NewSame() const override;
  void WriteColumns(int row, bool withKey) override;
};

// ---- Finding and choosing -------------------------------------------------------------

// A new empty item of a kind (CreateNew); null for kind 0 and unknown kinds.
std::unique_ptr<TCommonBtlItem> BtlNewItem(int kind);
// The element of a kind with that key, read from the single row of the
// kind's table (detached: no Table); null when the table or the row is
// missing or more than one row holds the key.
std::unique_ptr<TCommonBtlItem> BtlFindItem(int kind, const std::string& id);
// The drawing's current element of a kind (BtlLinkText; for walls
// BtlWallElement), as BtlFindItem; null when none.
std::unique_ptr<TCommonBtlItem> BtlCurrentItem(int kind);
// Every element of the kind's table in table order (detached). With
// selectableOnly, separator entries (names holding "-----") are left out.
// Raises EBtlItem when the kind has no table or the table is damaged.
std::vector<std::unique_ptr<TCommonBtlItem>> BtlCatalogueItems(int kind, bool selectableOnly = true);
// Makes the element the drawing's current element of its kind (the link
// attribute's text); false when it is not selectable or the drawing has no
// link of the kind.
bool BtlChooseItem(const TCommonBtlItem& item);

}  // namespace catalogue
