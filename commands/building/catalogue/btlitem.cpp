// Catalogue items (see btlitem.h).
#include "commands/building/catalogue/btlitem.h"

#include <cmath>
#include <cstdio>

#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/paramfile.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/dblinkquery.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace catalogue {

namespace {

// Holds windows, doors, jambs and walls as objects and keeps them in step with rows of the
// catalogue tables and with the parameter files used during editing. ReadRecord and WriteColumns
// of a kind use the same fixed column numbers and must be changed together. Setters raise
// Modified, and UpdateRecord writes only when it is set. Table points to the table an item is
// attached to; for a detached item it is null, and updates and inserts do nothing. The functions
// at the end look up items through the linked table of a kind and return them detached.
bool HasLetter(const std::string& s, char upper) {
  for (char c : s)
    if (c == upper || c == char(plat::CharLower(plat::kAsciiCase, uint8_t(upper)))) return true;
  return false;
}

// Field i of a row, "" when the table has no such column.
std::string Col(const TCatTable& t, int row, int i) {
  // Tables may have fewer columns than the item knows; a missing text reads as empty and a missing
  // number as 0.
  return i < t.FieldCount() ? t.Text(row, i) : std::string();
}
float ColF(const TCatTable& t, int row, int i) {
  return i < t.FieldCount() ? float(t.Number(row, i)) : 0.0f;
}

// Writes a column when the table has it; a table without the column loses
// nothing (the value is not stored there anyway).
void PutText(TCatTable& t, int row, int i, const std::string& v) {
  // The lower bound matters too: WriteCommon passes the result of FieldIndex straight in, and that
  // is negative for an unknown column.
  if (i >= 0 && i < t.FieldCount()) t.SetText(row, i, v);
}
void PutNum(TCatTable& t, int row, int i, double v) {
  if (i >= 0 && i < t.FieldCount()) t.SetNumber(row, i, v);
}

}  // namespace

TCommonBtlItem::~TCommonBtlItem() = default;

// ---- Rows -------------------------------------------------------------------------------

void TCommonBtlItem::ReadCommon(const TCatTable& t, int row) {
  ID = Col(t, row, 0);
  Name = Col(t, row, 1);
  // The '|' mark must be the same as in WriteCommon and in the parameter file, since the two
  // conversions are a pair.
  Text = BtlFieldToText(t.Text(row, t.FieldIndex("HINT")), '|');
  const int cat = t.FieldIndex("CATEGORY");
  // A missing column and a null field both give category 0.
  Category = cat >= 0 && !t.IsNull(row, cat) ? int32_t(std::lround(t.Number(row, cat))) : 0;
}

void TCommonBtlItem::ReadRecord(TCatTable* table, int row, bool attach) {
  // Table is a bare pointer, so an attached item must not outlive its table. Callers whose table
  // is about to go away pass false.
  Table = attach ? table : nullptr;
  (void)row;
}

int TCommonBtlItem::LocateRow(const std::string& id) const {
  if (!Table || Table->FieldCount() == 0) return -1;
  return Table->FindRow(0, id, true);
}

void TCommonBtlItem::WriteCommon(int row, bool withKey, int) {
  TCatTable& t = *Table;
  // The key is written only on insert; an update found its row by this very ID.
  if (withKey) PutText(t, row, 0, ID);
  PutText(t, row, 1, Name);
  PutText(t, row, t.FieldIndex("HINT"), BtlTextToField(Text, '|'));
  const int cat = t.FieldIndex("CATEGORY");
  if (cat >= 0) t.SetNumber(row, cat, Category);
}

void TCommonBtlItem::WriteColumns(int row, bool withKey) { WriteCommon(row, withKey, -1); }

void TCommonBtlItem::FlushTable() {
  Table->Flush();
  // Cached link results may come from the rows just replaced, so they are dropped once the table
  // is stored.
  DbLinkCacheClear();
}

void TCommonBtlItem::UpdateRecord() {
  if (!Modified || !Table) return;
  try {
    TCatTable::TChange change(*Table);  // other writers of the table wait
    // Read again inside the change guard, so that rows written by others in the meantime are kept.
    // The row is looked up only afterwards, because its number may have moved.
    Table->Reload();
    const int row = LocateRow(ID);
    if (row < 0) throw EBtlItem(BtlResText(kResUpdateFailed));
    WriteColumns(row, false);
    FlushTable();
  } catch (const EBtlItem&) {
    // The error for a missing row is already in its final form, so it goes out without a reload or
    // a new wrapping.
    throw;
  } catch (const std::exception& e) {
    // The table in memory may hold the refused value: read it again.
    try {
      Table->Reload(true);
    } catch (const std::exception&) {
    }
    throw EBtlItem(e.what());
  }
  // Reached only on success: after a failure Modified stays set and the next UpdateRecord tries
  // again.
  Modified = false;
  if (OnPosted) OnPosted(*this);
}

// Unlike UpdateRecord this does not ask for Modified, since a new row has to be written in any
// case.
void TCommonBtlItem::InsertRecord() {
  if (!Table) return;
  try {
    TCatTable::TChange change(*Table);  // other writers of the table wait
    Table->Reload();
    const int row = Table->AppendRow();
    try {
      WriteColumns(row, true);
    } catch (...) {
      // The row is already in the table when a column refuses its value; without this a
      // half-filled row would remain. The outer handler then reloads and reports.
      Table->DeleteRow(row);
      throw;
    }
    FlushTable();
  } catch (const std::exception& e) {
    try {
      Table->Reload(true);
    } catch (const std::exception&) {
    }
    throw EBtlItem(e.what());
  }
  Modified = false;
}

void TCommonBtlItem::DeleteRecord() {
  if (!Table) throw EBtlItem(BtlResText(kResNoValue, "Table"));
  try {
    TCatTable::TChange change(*Table);  // other writers of the table wait
    Table->Reload();
    const int row = LocateRow(ID);
    // A row that is already gone counts as deleted and is no error.
    if (row < 0) return;
    Table->DeleteRow(row);
    FlushTable();
  } catch (const std::exception& e) {
    throw EBtlItem(e.what());
  }
}

// Five dashes in a row anywhere in the name rule an entry out: "----- Oak" cannot be chosen,
// "Oak--2" can.
bool TCommonBtlItem::IsSelectable() const { return Name.find("-----") == std::string::npos; }

// The copy shares the source's Table, Details and handlers, so saving it writes to the same row.
// The staging list is not copied; it belongs to one editing session and PrepareFiles builds it
// anew.
void TCommonBtlItem::Assign(const TCommonBtlItem& s) {
  ID = s.ID;
  Name = s.Name;
  Width = s.Width;
  Height = s.Height;
  Text = s.Text;
  Symbol3D = s.Symbol3D;
  Symbol2D = s.Symbol2D;
  SymbolCut = s.SymbolCut;
  Category = s.Category;
  Modified = s.Modified;
  Table = s.Table;
  Details = s.Details;
  WorkingFolder = s.WorkingFolder;
  SymbolRoot = s.SymbolRoot;
  State = s.State;
  Letter = s.Letter;
  OnNewID = s.OnNewID;
  OnChange = s.OnChange;
  // The copy is not tied to the node of its source.
  Node = nullptr;
}

std::unique_ptr<TCommonBtlItem> TCommonBtlItem::Clone() const {
  // NewSame gives an empty object of the same kind, without even its Letter; Assign supplies that
  // together with the values.
  auto c = NewSame();
  c->Assign(*this);
  return c;
}

// ---- Setters ------------------------------------------------------------------------------

void TCommonBtlItem::SetName(const std::string& v) {
  if (v == Name) return;
  Name = v;
  Modified = true;
  // Name, text and category are stored at once, while the other setters only raise Modified and
  // wait for a later save. The whole row is written, so measures and symbols changed earlier go
  // out with it. If the save throws, OnChange is not called.
  UpdateRecord();
  if (OnChange) OnChange(*this);
}

void TCommonBtlItem::SetText(const std::string& v) {
  if (v == Text) return;
  Text = v;
  Modified = true;
  UpdateRecord();
}

void TCommonBtlItem::SetCategory(int32_t v) {
  if (v == Category) return;
  Category = v;
  Modified = true;
  UpdateRecord();
}

void TCommonBtlItem::SetWidth(float v) {
  // Setting the same value again leaves Modified alone, so the loading functions can pass every
  // value through the setters.
  if (v == Width) return;
  Width = v;
  Modified = true;
}

void TCommonBtlItem::SetHeight(float v) {
  if (v == Height) return;
  Height = v;
  Modified = true;
}

void TCommonBtlItem::SetSymbol3D(const std::string& v) {
  if (v != Symbol3D) Symbol3D = v, Modified = true;
}
void TCommonBtlItem::SetSymbol2D(const std::string& v) {
  if (v != Symbol2D) Symbol2D = v, Modified = true;
}
void TCommonBtlItem::SetSymbolCut(const std::string& v) {
  if (v != SymbolCut) SymbolCut = v, Modified = true;
}

// ---- Lengths as text ------------------------------------------------------------------------

std::string TCommonBtlItem::LengthToText(float metres) {
  ShortStr<255> out;
  // The length kernel works in its own units and in OEM text, hence the factor and the conversion.
  // TextToLength goes the same way back.
  LenToEditStr(out, float(metres * kUnitsPerMetre), out.cap);
  return plat::OemToChar(out.str());
}

float TCommonBtlItem::TextToLength(const std::string& text) {
  ShortStr<255> in(plat::CharToOem(text));
  double v = 0;
  // Text that parses but gives infinity or not-a-number is refused as well, so no such value
  // reaches a measure.
  if (!EditStrToLen(in, v) || !std::isfinite(v))
    throw EConvertError(BtlResText(kResConvertError, text));
  return float(v / kUnitsPerMetre);
}

// ---- Parameter files ---------------------------------------------------------------------

void TCommonBtlItem::LoadBasics(ParamFile& f) {
  // The current value serves as the default, so a key missing from the file leaves its field
  // unchanged.
  ID = f.ReadString("Basics", "ID", ID);
  Name = f.ReadString("Basics", "Name", Name);
  // Text needs the extra test because its file form differs from the one in memory: as a default
  // it would be converted although it never came from the file.
  if (f.ValueExists("Basics", "Text")) Text = BtlFieldToText(f.ReadString("Basics", "Text"), '|');
  Symbol3D = f.ReadString("Basics", "3DSymbol", Symbol3D);
  Symbol2D = f.ReadString("Basics", "2DSymbol", Symbol2D);
  SymbolCut = f.ReadString("Basics", "CutSymbol", SymbolCut);
  // Set even when no value differs. The editor may have changed only the symbol files, and the row
  // is still to be posted after an accepted edit.
  Modified = true;
}

void TCommonBtlItem::SaveBasics(ParamFile& f) {
  f.WriteString("Basics", "ID", ID);
  f.WriteString("Basics", "Name", Name);
  f.WriteString("Basics", "Text", BtlTextToField(Text, '|'));
  f.WriteString("Basics", "3DSymbol", Symbol3D);
  f.WriteString("Basics", "2DSymbol", Symbol2D);
  f.WriteString("Basics", "CutSymbol", SymbolCut);
}

void TCommonBtlItem::LoadParams(const std::string& file) {
  // Checked first so that a missing file is reported by name instead of loading as an item full of
  // defaults.
  if (!plat::FileExists(file)) throw EBtlItem(BtlResText(kResFileNotFound, file));
  ParamFile f(file);
  LoadBasics(f);
}

void TCommonBtlItem::SaveParams(const std::string& file) {
  ParamFile f(file);
  SaveBasics(f);
  f.Commit();
}

// ---- Windows ---------------------------------------------------------------------------------

namespace {

// A new item of the working folder (no row yet), and an item read from a row
// of its table: the same two steps for every kind of item.
template <class T>
std::unique_ptr<T> NewItem(T* fresh) {
  // Ownership is taken before anything can throw, so a failing read does not leak the object.
  std::unique_ptr<T> i(fresh);
  i->WorkingFolder = BtlWorkFolder();
  // Without a table this only sets what the kind fixes, such as its Letter, and leaves the rest at
  // the defaults.
  i->ReadRecord(nullptr, -1);
  return i;
}
template <class T>
std::unique_ptr<T> ItemAt(T* fresh, TCatTable* table, int row) {
  std::unique_ptr<T> i(fresh);
  i->ReadRecord(table, row);
  return i;
}

}  // namespace

std::unique_ptr<TWindowItem> TWindowItem::CreateNew() { return NewItem(new TWindowItem); }

std::unique_ptr<TWindowItem> TWindowItem::Create(TCatTable* table, int row) { return ItemAt(new TWindowItem, table, row); }

// Left blank on purpose of Clone, where Assign fills in the common fields, Letter and
// WorkingFolder included.
std::unique_ptr<TCommonBtlItem> TWindowItem::NewSame() const { return std::unique_ptr<TWindowItem>(new TWindowItem); }

void TWindowItem::ReadRecord(TCatTable* table, int row, bool attach) {
  // Set before the early return, because an item without a row also needs it: PrepareFiles puts it
  // in front of the new ID to form the file name.
  Letter = 'F';
  TCommonBtlItem::ReadRecord(table, row, attach);
  // A row outside the table leaves the values as they are; only Letter and Table have changed.
  if (!table || row < 0 || row >= table->RowCount()) return;
  const TCatTable& t = *table;
  ReadCommon(t, row);
  // Column 2 is a set of flag letters in any order and either case; FlagsText writes them back as
  // capitals.
  FixMeasure = HasLetter(Col(t, row, 2), 'F');
  Width = ColF(t, row, 4);
  Height = ColF(t, row, 5);
  Symbol3D = Col(t, row, 6);
  HoleSymbol = Col(t, row, 7);
  Symbol2D = Col(t, row, 8);
  SymbolCut = Col(t, row, 9);
}

std::string TWindowItem::FlagsText() const { return FixMeasure ? "F" : ""; }

void TWindowItem::WriteColumns(int row, bool withKey) {
  // The numbers below mirror ReadRecord. Column 3 is neither read nor written by number here.
  WriteCommon(row, withKey, 8);
  TCatTable& t = *Table;
  PutText(t, row, 2, FlagsText());
  PutNum(t, row, 4, Width);
  PutNum(t, row, 5, Height);
  PutText(t, row, 6, Symbol3D);
  PutText(t, row, 7, HoleSymbol);
  PutText(t, row, 8, Symbol2D);
  PutText(t, row, 9, SymbolCut);
}

bool TWindowItem::IsSelectable() const { return TCommonBtlItem::IsSelectable(); }

void TWindowItem::Assign(const TCommonBtlItem& source) {
  TCommonBtlItem::Assign(source);
  // A source of another kind hands over the common fields only, and the window's own keep their
  // values.
  if (const auto* s = dynamic_cast<const TWindowItem*>(&source)) {
    FixMeasure = s->FixMeasure;
    HoleSymbol = s->HoleSymbol;
  }
}

void TWindowItem::SetFixMeasure(bool v) {
  if (v != FixMeasure) FixMeasure = v, Modified = true;
}
void TWindowItem::SetHoleSymbol(const std::string& v) {
  if (v != HoleSymbol) HoleSymbol = v, Modified = true;
}

void TWindowItem::LoadParams(const std::string& file) {
  TCommonBtlItem::LoadParams(file);
  ParamFile f(file);
  SetFixMeasure(f.ReadBool("Measures", "FixMeasure", FixMeasure));
  // The file holds a hundred times the value: a width of 0.9 is written as 90 and divided again
  // here. The default is multiplied first, so that a missing key passes through the same division
  // and gives the old width. Working in double keeps the float unchanged on the way.
  SetWidth(float(f.ReadFloat("Measures", "Width", double(Width) * 100) / 100));
  SetHeight(float(f.ReadFloat("Measures", "Height", double(Height) * 100) / 100));
  SetHoleSymbol(f.ReadString("Basics", "HoleSymbol", HoleSymbol));
}

void TWindowItem::SaveParams(const std::string& file) {
  ParamFile f(file);
  // Calls SaveBasics instead of the base SaveParams, so that all keys go out in a single Commit.
  SaveBasics(f);
  f.WriteBool("Measures", "FixMeasure", FixMeasure);
  f.WriteFloat("Measures", "Width", double(Width) * 100);
  f.WriteFloat("Measures", "Height", double(Height) * 100);
  f.WriteString("Basics", "HoleSymbol", HoleSymbol);
  f.Commit();
}

// ---- Doors -----------------------------------------------------------------------------------

std::unique_ptr<TDoorItem> TDoorItem::CreateNew() { return NewItem(new TDoorItem); }

std::unique_ptr<TDoorItem> TDoorItem::Create(TCatTable* table, int row) { return ItemAt(new TDoorItem, table, row); }

std::unique_ptr<TCommonBtlItem> TDoorItem::NewSame() const { return std::unique_ptr<TDoorItem>(new TDoorItem); }

void TDoorItem::ReadRecord(TCatTable* table, int row, bool attach) {
  TWindowItem::ReadRecord(table, row, attach);
  // Must follow the window's ReadRecord, which sets 'F'; the other way round the files of a door
  // would be named like those of a window.
  Letter = 'T';
  if (!table || row < 0 || row >= table->RowCount()) return;
  DoubleDoor = HasLetter(Col(*table, row, 2), 'D');
}

std::string TDoorItem::FlagsText() const {
  // A double door with fixed measure gives "FD", a plain door an empty text. WriteColumns of the
  // window stores the result, so doors need no version of their own.
  return std::string(FixMeasure ? "F" : "") + (DoubleDoor ? "D" : "");
}

void TDoorItem::Assign(const TCommonBtlItem& source) {
  TWindowItem::Assign(source);
  if (const auto* s = dynamic_cast<const TDoorItem*>(&source)) DoubleDoor = s->DoubleDoor;
}

void TDoorItem::SetDoubleDoor(bool v) {
  if (v != DoubleDoor) DoubleDoor = v, Modified = true;
}

void TDoorItem::LoadParams(const std::string& file) {
  TWindowItem::LoadParams(file);
  ParamFile f(file);
  SetDoubleDoor(f.ReadBool("Basics", "DoubleDoor", DoubleDoor));
}

void TDoorItem::SaveParams(const std::string& file) {
  TWindowItem::SaveParams(file);
  // The window part has already committed the file, and it is opened again to add one key. Opened
  // earlier, this object could not know what the window part wrote.
  ParamFile f(file);
  f.WriteBool("Basics", "DoubleDoor", DoubleDoor);
  f.Commit();
}

// ---- Jambs -----------------------------------------------------------------------------------

void TJambItem::ReadRecord(TCatTable* table, int row, bool attach) {
  Letter = 'B';
  Linked = false;
  TCommonBtlItem::ReadRecord(table, row, attach);
  if (!table || row < 0 || row >= table->RowCount()) return;
  const TCatTable& t = *table;
  ReadCommon(t, row);
  // Height comes before width here, the reverse of the window table.
  Height = ColF(t, row, 2);
  Width = ColF(t, row, 3);
  Symbol2D = Col(t, row, 5);
  // The table is not read for a 3D symbol, so a path left from an earlier use of the object is
  // cleared.
  Symbol3D.clear();
}

void TJambItem::WriteColumns(int row, bool withKey) {
  WriteCommon(row, withKey, 5);
  TCatTable& t = *Table;
  PutNum(t, row, 2, Height);
  PutNum(t, row, 3, Width);
  PutText(t, row, 5, Symbol2D);
}

bool TJambItem::IsSelectable() const { return TCommonBtlItem::IsSelectable(); }

void TJambItem::LoadParams(const std::string& file) {
  TCommonBtlItem::LoadParams(file);
  ParamFile f(file);
  // What the file calls Depth is kept in Height, again as a hundredfold value: 0.24 is stored as
  // 24.
  SetDepth(float(f.ReadFloat("Measures", "Depth", double(Height) * 100) / 100));
}

void TJambItem::SaveParams(const std::string& file) {
  ParamFile f(file);
  SaveBasics(f);
  f.WriteFloat("Measures", "Depth", double(Height) * 100);
  std::string typeName;
  const std::string wall = BtlWallElement();
  if (!wall.empty()) {
    // The type name describes the currently linked wall, not the jamb. An unknown wall still
    // yields an item, and with no wall linked type 0 is used.
    auto w = TWallItem::CreateFromArticle(wall);
    typeName = BtlWallTypeName(w->WallType);
  } else {
    typeName = BtlWallTypeName(0);
  }
  f.WriteString("Basics", "TypeName", typeName);
  f.Commit();
}

std::unique_ptr<TJambWinItem> TJambWinItem::CreateNew() { return NewItem(new TJambWinItem); }
std::unique_ptr<TJambWinItem> TJambWinItem::Create(TCatTable* table, int row) { return ItemAt(new TJambWinItem, table, row); }
std::unique_ptr<TCommonBtlItem> TJambWinItem::NewSame() const { return std::unique_ptr<TJambWinItem>(new TJambWinItem); }

std::unique_ptr<TJambDoorItem> TJambDoorItem::CreateNew() { return NewItem(new TJambDoorItem); }
std::unique_ptr<TJambDoorItem> TJambDoorItem::Create(TCatTable* table, int row) { return ItemAt(new TJambDoorItem, table, row); }
std::unique_ptr<TCommonBtlItem> TJambDoorItem::NewSame() const { return std::unique_ptr<TJambDoorItem>(new TJambDoorItem); }

// ---- Walls -----------------------------------------------------------------------------------

std::unique_ptr<TWallItem> TWallItem::CreateNew() { return NewItem(new TWallItem); }

std::unique_ptr<TWallItem> TWallItem::Create(TCatTable* table, int row) { return ItemAt(new TWallItem, table, row); }

// Never returns null: without a table, with an unreadable one, or without exactly one match, the
// result is a new wall that carries just the given ID.
std::unique_ptr<TWallItem> TWallItem::CreateFromArticle(const std::string& id) {
  auto w = CreateNew();
  w->ID = id;
  const std::string table = BtlLinkTable(kBtlWall);
  if (table.empty()) return w;
  try {
    TCatTable t(BtlTablePath(table));
    int found = -1, count = 0;
    for (int r = 0; r < t.RowCount(); ++r)
      if (plat::AnsiSameText(t.Text(r, 0), id)) found = r, ++count;
    // The comparison ignores case, so rows "W1" and "w1" count as two and neither is taken. The
    // item is read detached because the table is local and ends with this block.
    if (count == 1) w->ReadRecord(&t, found, false);
  } catch (const ECatTable&) {
  }
  return w;
}

std::unique_ptr<TCommonBtlItem> TWallItem::NewSame() const { return std::unique_ptr<TWallItem>(new TWallItem); }

void TWallItem::ReadRecord(TCatTable* table, int row, bool attach) {
  Letter = 'W';
  TCommonBtlItem::ReadRecord(table, row, attach);
  if (!table || row < 0 || row >= table->RowCount()) return;
  const TCatTable& t = *table;
  ReadCommon(t, row);
  FixMeasure = HasLetter(Col(t, row, 2), 'F');
  // The table holds a code and the item a number; WriteColumns converts back with the matching
  // function.
  WallType = uint8_t(BtlWallTypeOfCode(Col(t, row, 3)));
  DIN = Col(t, row, 4);
  Width = ColF(t, row, 5);
  Symbol2D = Col(t, row, 7);
  Hatch = Col(t, row, 9);
  HatchFactor = ColF(t, row, 10);
}

void TWallItem::WriteColumns(int row, bool withKey) {
  // Columns 6 and 8 are not addressed by number, here or in ReadRecord.
  WriteCommon(row, withKey, 7);
  TCatTable& t = *Table;
  PutText(t, row, 2, FixMeasure ? "F" : "");
  PutText(t, row, 3, BtlWallTypeCode(WallType));
  PutText(t, row, 4, DIN);
  PutNum(t, row, 5, Width);
  PutText(t, row, 7, Symbol2D);
  PutText(t, row, 9, Hatch);
  PutNum(t, row, 10, HatchFactor);
}

bool TWallItem::IsSelectable() const { return TCommonBtlItem::IsSelectable(); }

void TWallItem::Assign(const TCommonBtlItem& source) {
  TCommonBtlItem::Assign(source);
  if (const auto* s = dynamic_cast<const TWallItem*>(&source)) {
    FixMeasure = s->FixMeasure;
    WallType = s->WallType;
    DIN = s->DIN;
    Hatch = s->Hatch;
    HatchFactor = s->HatchFactor;
  }
}

void TWallItem::SetFixMeasure(bool v) {
  if (v != FixMeasure) FixMeasure = v, Modified = true;
}
void TWallItem::SetWallType(uint8_t v) {
  // Types run from 0 to 4; a larger number, say 7, becomes 0 before the comparison, so it marks
  // the item as changed only if the type was not 0 already.
  if (v > 4) v = 0;
  if (v != WallType) WallType = v, Modified = true;
}
void TWallItem::SetDIN(const std::string& v) {
  if (v != DIN) DIN = v, Modified = true;
}
void TWallItem::SetHatch(const std::string& v) {
  if (v != Hatch) Hatch = v, Modified = true;
}
void TWallItem::SetHatchFactor(float v) {
  if (v != HatchFactor) HatchFactor = v, Modified = true;
}

void TWallItem::LoadParams(const std::string& file) {
  TCommonBtlItem::LoadParams(file);
  ParamFile f(file);
  SetFixMeasure(f.ReadBool("Measures", "FixMeasure", FixMeasure));
  SetWidth(float(f.ReadFloat("Measures", "Thickness", double(Width) * 100) / 100));
  // The default here is an empty code, not the current type, so a file without this key decides
  // the type as well.
  SetWallType(uint8_t(BtlWallTypeOfCode(f.ReadString("Basics", "Type", ""))));
  SetDIN(f.ReadString("Basics", "DIN", DIN));
  SetHatch(f.ReadString("Basics", "Hatch", Hatch));
  // A plain factor, stored without the hundredfold scaling of the measures.
  SetHatchFactor(float(f.ReadFloat("Basics", "HatchFactor", HatchFactor)));
}

void TWallItem::SaveParams(const std::string& file) {
  ParamFile f(file);
  SaveBasics(f);
  f.WriteBool("Measures", "FixMeasure", FixMeasure);
  f.WriteFloat("Measures", "Thickness", double(Width) * 100);
  f.WriteString("Basics", "Type", BtlWallTypeCode(WallType));
  // Written for whoever reads the file; LoadParams takes the type from the code alone.
  f.WriteString("Basics", "TypeName", BtlWallTypeName(WallType));
  f.WriteString("Basics", "DIN", DIN);
  f.WriteString("Basics", "Hatch", Hatch);
  f.WriteFloat("Basics", "HatchFactor", HatchFactor);
  f.Commit();
}

// ---- Finding and choosing ---------------------------------------------------------------------

std::unique_ptr<TCommonBtlItem> BtlNewItem(int kind) {
  switch (kind) {
    case kBtlWall: return TWallItem::CreateNew();
    case kBtlWindow: return TWindowItem::CreateNew();
    case kBtlDoor: return TDoorItem::CreateNew();
    case kBtlWinJamb: return TJambWinItem::CreateNew();
    case kBtlDoorJamb: return TJambDoorItem::CreateNew();
    // Callers use null as the sign of an unknown kind.
    default: return nullptr;
  }
}

namespace {
std::unique_ptr<TCatTable> KindTable(int kind) {
  const std::string table = BtlLinkTable(kind);
  // Having no linked table and failing to open it both end in EBtlItem, so callers need to catch
  // one type only.
  if (table.empty()) throw EBtlItem(BtlResText(kResNoDatabaseName));
  try {
    return std::make_unique<TCatTable>(BtlTablePath(table));
  } catch (const ECatTable& e) {
    throw EBtlItem(e.what());
  }
}
}  // namespace

std::unique_ptr<TCommonBtlItem> BtlFindItem(int kind, const std::string& id) {
  if (id.empty() || BtlLinkTable(kind).empty()) return nullptr;
  try {
    auto t = KindTable(kind);
    int found = -1;
    for (int r = 0; r < t->RowCount(); ++r) {
      if (!plat::AnsiSameText(t->Text(r, 0), id)) continue;
      // A second match makes the id ambiguous, and no item is better than an arbitrary one.
      if (found >= 0) return nullptr;
      found = r;
    }
    if (found < 0) return nullptr;
    auto item = BtlNewItem(kind);
    // Detached, because the table is destroyed when this function returns.
    item->ReadRecord(t.get(), found, false);
    return item;
  } catch (const EBtlItem&) {
    // A table that cannot be read is treated like an id that is not found.
    return nullptr;
  }
}

std::unique_ptr<TCommonBtlItem> BtlCurrentItem(int kind) {
  const std::string id = kind == kBtlWall ? BtlWallElement() : BtlLinkText(kind);
  return BtlFindItem(kind, id);
}

std::vector<std::unique_ptr<TCommonBtlItem>> BtlCatalogueItems(int kind, bool selectableOnly) {
  std::vector<std::unique_ptr<TCommonBtlItem>> out;
  // An unknown kind gives an empty list, whereas a known kind without a table throws from
  // KindTable.
  if (!BtlNewItem(kind)) return out;
  auto t = KindTable(kind);
  for (int r = 0; r < t->RowCount(); ++r) {
    auto item = BtlNewItem(kind);
    item->ReadRecord(t.get(), r, false);
    if (selectableOnly && !item->IsSelectable()) continue;
    out.push_back(std::move(item));
  }
  return out;
}

bool BtlChooseItem(const TCommonBtlItem& item) {
  if (!item.IsSelectable() || item.ID.empty()) return false;
  if (!BtlSetLinkText(item.Kind(), item.ID)) return false;
  // Done only after the new link is stored, so that the next lookup follows the chosen element and
  // not a cached one.
  DbLinkCacheClear();
  return true;
}

}  // namespace catalogue
