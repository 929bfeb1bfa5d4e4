// Editing a catalogue element through the working folder (see btledit.h).
#include "commands/building/catalogue/btledit.h"

#include <algorithm>
#include <cstdio>

#include "shell/elembind.h"
#include "commands/building/catalogue/btlitem.h"
#include "commands/building/catalogue/btllists.h"
#include "commands/building/catalogue/defwall.h"
#include "commands/building/catalogue/paramfile.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"

namespace catalogue {

namespace {

// Carries an element's symbol files from the catalogue to fixed names in the working folder, runs
// an editor on them and brings the accepted result back. RunEdit drives the session: PrepareFiles
// builds the staging list, StageAll copies, the configuration and parameter files are written,
// EditSymbols runs the editor, and a result of 1 leads to Commit. The steps share the list in
// Files, the item's symbol paths, FileBase and State, so their order matters. Windows, doors,
// jambs and walls override the steps to name their own files, folders and editor.
std::string Msg(int n) {
  std::string s;
  GetMsgLong(n, false, s);
  return s;
}

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
  return s;
}

// The dot counts only behind the last separator, so "a.b/F1" has no extension while "a/F1.SM6"
// gives ".SM6" with its dot.
std::string ExtOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot) : "";
}

// A function-local static is built on first use, so a procedure can be installed even while other
// static objects are still being initialised.
TSymbolProcedure& Symbol3DProc() {
  static TSymbolProcedure p;
  return p;
}
TSymbolProcedure& EditorProc() {
  static TSymbolProcedure p;
  return p;
}

}  // namespace

std::string BtlPathName(const std::string& path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// Keeps the separator, so folder and name join back into the same path: "SYM\Win\F1" splits into
// "SYM\Win\" and "F1".
std::string BtlPathFolder(const std::string& path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

// ---- Staging list -------------------------------------------------------------------------

TCopyInfo& TFileList::Add(uint8_t kind, const std::string& source, const std::string& target) {
  auto c = std::make_unique<TCopyInfo>();
  c->Kind = kind;
  c->Source = source;
  c->Target = target;
  c->SourceExists = plat::FileExists(source);
  items_.push_back(std::move(c));
  // Entries are held by pointer, so this reference stays valid while the list grows, until the
  // entry is removed or the list cleared.
  return *items_.back();
}

int TFileList::IndexOfKind(uint8_t kind) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Kind == kind) return int(i);
  return -1;
}

bool TFileList::HasStaged(uint8_t kind) const {
  for (const auto& c : items_)
    if (c->Kind == kind && c->Staged) return true;
  return false;
}

void TFileList::RemoveKind(uint8_t kind) {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& c) { return c->Kind == kind; }),
               items_.end());
}

// An entry whose catalogue file is absent stays unstaged, which is normal for an element that has
// no such symbol yet.
void TFileList::StageAll() {
  for (auto& c : items_)
    if (c->SourceExists) c->Staged = plat::CopyFile(c->Source, c->Target, false);
}

// After the edit Staged takes on a new meaning: the working copy exists now. A symbol the editor
// created is thereby saved although it had no source, and one it deleted is left out.
void TFileList::RefreshStaged() {
  for (auto& c : items_) c->Staged = plat::FileExists(c->Target);
}

// Entries without a working copy are skipped, so their catalogue file stays as it was. The folder
// is made first because a new symbol may belong to one that does not exist yet.
void TFileList::WriteBack() {
  for (auto& c : items_) {
    if (!c->Staged) continue;
    const std::string folder = BtlPathFolder(c->Source);
    if (!folder.empty() && !plat::DirectoryExists(folder)) plat::MakeFolders(plat::OsPath(folder));
    c->SourceExists = plat::CopyFile(c->Target, c->Source, false);
  }
}

void TFileList::DeleteTargets() {
  for (auto& c : items_)
    if (plat::FileExists(c->Target)) plat::DeleteFile(c->Target);
}

// Only the name changes: with base "F9000_500" the source "P50\F1.SM6" becomes
// "P50\F9000_500.SM6". Each detail level thus keeps its own folder.
void TFileList::RenameSources(const std::string& base) {
  for (auto& c : items_) c->Source = BtlPathFolder(c->Source) + base + ExtOf(c->Source);
}

int TFileList::CheckParams() {
  const int i = IndexOfKind(kFileParams);
  if (i < 0 || !plat::FileExists(items_[size_t(i)]->Target)) return 0;
  plat::IniFile ini(items_[size_t(i)]->Target);
  if (ini.SectionExists("kq-Params")) return 1;
  // WriteWorkParams puts a SYM_3D.PAR into the working folder in every session, so its mere
  // existence proves nothing. Dropping the entry keeps WriteBack from storing a file that holds no
  // "kq-Params" section in the catalogue.
  items_.erase(items_.begin() + i);
  return 0;
}

// ---- Procedures ---------------------------------------------------------------------------

void SetBtlSymbol3DProcedure(TSymbolProcedure p) { Symbol3DProc() = std::move(p); }
void SetBtlElementEditor(TSymbolProcedure e) { EditorProc() = std::move(e); }

int16_t BtlRunSymbol3D(int16_t kind, const std::string& folder) {
  // Returning 0 looks to RunEdit like a refused edit, so it just clears the working copies.
  if (!Symbol3DProc()) return 0;
  return Symbol3DProc()(kind, folder);
}

int16_t BtlRunElementEditor(int16_t kind, const std::string& folder) {
  if (EditorProc()) return EditorProc()(kind, folder);
  // The shell's editor receives only the kind; an installed editor also gets the folder.
  return ElemEdit2DRun(kind);
}

bool BtlWriteDefaultWallSymbol(const std::string& path) {
  const std::string folder = BtlPathFolder(path);
  if (!folder.empty() && !plat::DirectoryExists(folder)) plat::MakeFolders(plat::OsPath(folder));
  return WriteDefaultWallSymbolFile(path);
}

// ---- Item operations ------------------------------------------------------------------------

std::string TCommonBtlItem::MakeNewID() const {
  // A handler is first given the item's own ID as the starting value, and on later rounds the key
  // that was turned down.
  std::string key = ID;
  for (int attempt = 0; attempt < 100000; ++attempt) {
    if (OnNewID) {
      OnNewID(const_cast<TCommonBtlItem&>(*this), key);
    } else {
      const plat::CalendarTime t = plat::LocalNow();
      // Days counted from 31 December 1999 (1 January 2000 is day 1).
      auto days = [](int y, int m, int d) {
        // Years are counted from March, which puts the leap day at the end. For 1 January 2000
        // this gives year 1999 and day 306 of it, for 31 December 1999 day 305, so the difference
        // is 1.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe;
      };
      const int day = days(t.year, t.month, t.day) - days(1999, 12, 31);
      // The milliseconds since midnight stay below 86400000 and fit an int; 01:00:00.000 on day
      // 9000 gives the key "9000_3600000".
      const int ms = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
      char buf[48];
      std::snprintf(buf, sizeof buf, "%d_%d", day, ms);
      key = std::string(buf).substr(0, 16);
    }
    // An empty key or one already in use starts another round. With the clock as source the rounds
    // go on until the millisecond changes, and the attempt limit keeps a handler that repeats
    // itself from looping forever.
    if (!key.empty() && !Locate(key)) return key;
  }
  throw EBtlItem(BtlResText(kResNoValue, "NewID"));
}

// Overrides call this first: it empties the list they add to and sets the FileBase they fall back
// on for a symbol without a name. The checks come before anything is created, so a refused item
// leaves no folder behind.
void TCommonBtlItem::PrepareFiles() {
  if (!Details) throw EBtlItem(BtlResText(kResNoValue, "Details"));
  if (Details->Count() == 0) throw EBtlItem(BtlResText(kResNoDetailLevels));
  if (WorkingFolder.empty()) throw EBtlItem(BtlResText(kResNoValue, "WorkingFolder"));
  if (!plat::DirectoryExists(WorkingFolder)) plat::MakeFolders(plat::OsPath(WorkingFolder));
  if (!Files) Files = std::make_unique<TFileList>();
  Files->Clear();
  NewID = MakeNewID();
  FileBase = std::string(1, Letter) + NewID;
  // Only a new element takes over the fresh ID. In a plain edit the old one must stay, because
  // UpdateRecord finds the row by it.
  if (State == kItemSavingNew) ID = NewID;
}

// Only the bare name comes from the element; the folder comes from the detail level. Name "F1"
// with plan folder "P50" under root "C:\S" gives "C:\S\P50\F1.SM6".
std::string TCommonBtlItem::LevelFile(int level, int column, const std::string& name) const {
  const TDetailItem& d = Details->Item(level);
  std::string folder;
  switch (column) {
    case 0: folder = d.PlanFolder; break;
    case 1: folder = d.CutFolder; break;
    default: folder = d.WallFolder; break;
  }
  return WithSlash(SymbolRoot) + WithSlash(folder) + name + ".SM6";
}

std::string TCommonBtlItem::SymFolderFile(const std::string& stored, const std::string& ext) const {
  ShortStr<255> root;
  GetCfgPath("PATHSYMBOL", root);
  std::string folder = BtlPathFolder(stored);
  // Stored paths start with a four-character prefix that is replaced by the configured root:
  // "SYM\Win\F1" with ".PAR" under "C:\S" becomes "C:\S\Win\F1.PAR". A shorter folder part means
  // the root itself.
  folder = folder.size() >= 4 ? folder.substr(4) : std::string();
  return WithSlash(root.str()) + folder + BtlPathName(stored) + ext;
}

std::string TCommonBtlItem::GetSymbolFolder(int kind) const {
  const std::string base = BtlCatalogueSymbolFolder();
  if (!Details || Details->Count() == 0) return base;
  // The stored path takes the folder of the first detail level; LevelFile later swaps in the
  // folder of each level. A kind without a folder of its own gets the plain catalogue folder.
  const TDetailItem& d = Details->Item(0);
  if (kind == 0) return base + WithSlash(d.PlanFolder);
  if (kind == 1 && !d.CutFolder.empty()) return base + WithSlash(d.CutFolder);
  if (kind == 2 && !d.WallFolder.empty()) return base + WithSlash(d.WallFolder);
  return base;
}

// Needs RefreshStaged to have run. A symbol with no working copy gets an empty path, so the new
// row names no file that was not made. Paths and sources take the same FileBase and therefore stay
// in step.
void TCommonBtlItem::RenameFiles() {
  auto renamed = [&](std::string& path, uint8_t kind) {
    path = Files->HasStaged(kind) ? BtlPathFolder(path) + FileBase : std::string();
  };
  renamed(Symbol2D, kFilePlan);
  renamed(SymbolCut, kFileCut);
  renamed(Symbol3D, kFile3D);
  Files->RenameSources(FileBase);
}

void TCommonBtlItem::ReadWorkParams() { LoadParams(WorkingFolder + "SYM_3D.PAR"); }
void TCommonBtlItem::WriteWorkParams() { SaveParams(WorkingFolder + "SYM_3D.PAR"); }

void TCommonBtlItem::WriteWorkConfig() {
  if (!Details) throw EBtlItem(BtlResText(kResNoValue, "Details"));
  if (Details->Count() == 0) throw EBtlItem(BtlResText(kResNoDetailLevels));
  const std::string cfg = WorkingFolder + "ZIZode.cfg";
  plat::DeleteFile(cfg);  // written fresh for every edit
  ParamFile f(cfg);
  // The count and the numbered keys must agree: three levels give Count 3 and the keys 0, 1 and 2.
  f.WriteInteger("DETAILS", "Count", Details->Count());
  for (int i = 0; i < Details->Count(); ++i) f.WriteString("DETAILS", std::to_string(i), Details->Item(i).Name);
  f.Commit();
}

int TCommonBtlItem::EditSymbols() { return 0; }

int TCommonBtlItem::Commit() {
  // Reads the item back from the file the editor worked on, so changed names and measures reach
  // the row. It also sets Modified, without which UpdateRecord would write nothing.
  ReadWorkParams();
  Files->CheckParams();
  // The wall context is the linked wall's own plan symbol (or the default
  // wall), shown for reference only: it is never written back.
  Files->RemoveWallContext();
  if (State == kItemEditing) {
    Files->RefreshStaged();
    Files->WriteBack();
    UpdateRecord();
  } else if (State == kItemSavingNew) {
    // The order matters: RenameFiles relies on the refreshed marks, WriteBack on the renamed
    // sources, and the row is inserted last with the final paths.
    Files->RefreshStaged();
    RenameFiles();
    Files->WriteBack();
    InsertRecord();
  }
  // State is still set during this call, so the handler can tell an edit from a new element.
  if (OnChange) OnChange(*this);
  State = kItemIdle;
  return 1;
}

bool TCommonBtlItem::RunEdit(uint8_t state) {
  State = state;
  PrepareFiles();
  // Staging comes before WriteWorkParams because both use the name SYM_3D.PAR: the item's current
  // values have to go on top of the catalogue's copy, not under it.
  Files->StageAll();
  WriteWorkConfig();
  WriteWorkParams();
  bool committed = false;
  if (EditSymbols() == 1) {
    try {
      Commit();
      committed = true;
    } catch (const std::exception& e) {
      // Whatever standard exception a step raises leaves here as EBtlItem with the same text.
      throw EBtlItem(e.what());
    }
  }
  Files->DeleteTargets();
  return committed;
}

bool TCommonBtlItem::Edit() { return RunEdit(kItemEditing); }
bool TCommonBtlItem::SaveAsNew() { return RunEdit(kItemSavingNew); }

// ---- Windows and doors -------------------------------------------------------------------

void TWindowItem::PrepareFiles() {
  TCommonBtlItem::PrepareFiles();
  for (int n = 0; n < Details->Count(); ++n) {
    // An element without a plan symbol borrows the name of its 3D symbol, then of its cut symbol,
    // and only then FileBase, so its files share one name. The path is set in the first round and
    // kept for the other levels.
    if (Symbol2D.empty()) {
      const std::string name = !Symbol3D.empty() ? BtlPathName(Symbol3D)
                               : !SymbolCut.empty() ? BtlPathName(SymbolCut) : FileBase;
      Symbol2D = GetSymbolFolder(0) + name;
    }
    Files->Add(kFilePlan, LevelFile(n, 0, BtlPathName(Symbol2D)),
               WorkingFolder + "g_" + std::to_string(n) + ".SM6");
    if (SymbolCut.empty())
      SymbolCut = GetSymbolFolder(1) + (!Symbol2D.empty() ? BtlPathName(Symbol2D) : FileBase);
    Files->Add(kFileCut, LevelFile(n, 1, BtlPathName(SymbolCut)),
               WorkingFolder + "sn_" + std::to_string(n) + ".SM6");
  }
  if (Symbol3D.empty())
    Symbol3D = GetSymbolFolder(3) + (!Symbol2D.empty() ? BtlPathName(Symbol2D) : FileBase);
  // The 3D symbol, its parameter file and the hole symbol exist once per element, not per detail
  // level, hence outside the loop. Symbol and parameters share one stored path and differ in
  // extension only.
  Files->Add(kFile3D, SymFolderFile(Symbol3D, ".SM6"), WorkingFolder + "SYM_3D.SM6");
  Files->Add(kFileParams, SymFolderFile(Symbol3D, ".PAR"), WorkingFolder + "SYM_3D.PAR");
  if (HoleSymbol.empty())
    HoleSymbol = GetSymbolFolder(5) + (!Symbol3D.empty() ? BtlPathName(Symbol3D) : FileBase);
  Files->Add(kFileHole, SymFolderFile(HoleSymbol, ".SM6"), WorkingFolder + "SYM_LOCH.SM6");
}

void TWindowItem::RenameFiles() {
  HoleSymbol = Files->HasStaged(kFileHole) ? BtlPathFolder(HoleSymbol) + FileBase : std::string();
  TCommonBtlItem::RenameFiles();
}

int TWindowItem::EditSymbols() { return BtlRunSymbol3D(1, WorkingFolder); }
int TDoorItem::EditSymbols() { return BtlRunSymbol3D(2, WorkingFolder); }

// The folders for kinds 3 to 5 come from message texts; the plan and cut folders depend on the
// detail level and are left to the base.
std::string TWindowItem::GetSymbolFolder(int kind) const {
  if (kind == 3 || kind == 4) return WithSlash(Msg(kMsgWindowSymFolder));
  if (kind == 5) return WithSlash(Msg(kMsgWindowHoleFolder));
  return TCommonBtlItem::GetSymbolFolder(kind);
}

std::string TDoorItem::GetSymbolFolder(int kind) const {
  if (kind == 3 || kind == 4) return WithSlash(Msg(kMsgDoorSymFolder));
  if (kind == 5) return WithSlash(Msg(kMsgDoorHoleFolder));
  return TCommonBtlItem::GetSymbolFolder(kind);
}

// ---- Jambs --------------------------------------------------------------------------------

std::string TJambItem::LinkedWallSymbol() const {
  // Follows the link table from JAMBID to WALLID and looks that wall up by its key. Links to walls
  // that no longer exist are passed over, and the first one found decides.
  const std::string wallTable = BtlLinkTable(kBtlWall);
  if (wallTable.empty() || ID.empty()) return {};
  try {
    TCatTable links(BtlTablePath(GetLinkTableName()));
    TCatTable walls(BtlTablePath(wallTable));
    const int w = links.FieldIndex("WALLID"), j = links.FieldIndex("JAMBID");
    if (w < 0 || j < 0 || walls.FieldCount() < 8) return {};
    for (int r = 0; r < links.RowCount(); ++r) {
      if (links.Text(r, j) != ID) continue;
      const int row = walls.FindRow(0, links.Text(r, w), false);
      // Column 7 is the one TWallItem reads as its plan symbol; the field count test above covers
      // it.
      if (row >= 0) return BtlPathName(walls.Text(row, 7));
    }
  } catch (const ECatTable&) {
  }
  return {};
}

void TJambItem::PrepareFiles() {
  TCommonBtlItem::PrepareFiles();
  std::string wall = LinkedWallSymbol();
  if (wall.empty()) wall = "DefWall";
  for (int n = 0; n < Details->Count(); ++n) {
    if (Symbol2D.empty()) Symbol2D = GetSymbolFolder(0) + FileBase;
    Files->Add(kFilePlan, LevelFile(n, 0, BtlPathName(Symbol2D)),
               WorkingFolder + "g_" + std::to_string(n) + ".SM6");
    const std::string source = LevelFile(n, 2, wall);
    // A missing wall file is created from the built-in symbol at its catalogue place. Only when
    // that fails does the level go without a context.
    if (!plat::FileExists(source) && !BtlWriteDefaultWallSymbol(source)) continue;
    Files->Add(kFileWallContext, source, WorkingFolder + "w_" + std::to_string(n) + ".SM6");
  }
}

void TJambItem::RenameFiles() {
  Files->RemoveWallContext();
  TCommonBtlItem::RenameFiles();
}

void TJambItem::WriteWorkConfig() {
  // The base deletes and rewrites the file, so it has to run before the jamb section is added.
  TCommonBtlItem::WriteWorkConfig();
  const bool win = Kind() == kBtlWinJamb;
  ParamFile f(WorkingFolder + "ZIZode.cfg");
  const std::string wallId = BtlWallElement();
  f.WriteInteger("E2DGEN", "Openingtype", win ? 3 : 1);
  f.WriteString("E2DGEN", "WalldBase", BtlLinkTable(kBtlWall));
  f.WriteString("E2DGEN", "WallArticle", wallId);
  f.WriteString("E2DGEN", "JambSymbol", ID);
  f.WriteString("E2DGEN", "JambdBase", BtlLinkTable(win ? kBtlWinJamb : kBtlDoorJamb));
  f.WriteString("E2DGEN", "OpeningdBase", BtlLinkTable(win ? kBtlWindow : kBtlDoor));
  // CreateFromArticle returns an item even for an unknown wall; the thickness is then that of a
  // new wall item.
  f.WriteFloat("E2DGEN", "WallThickness", TWallItem::CreateFromArticle(wallId)->Width);
  f.Commit();
}

int TJambItem::EditSymbols() { return BtlRunElementEditor(2, WorkingFolder); }

// A jamb stages no cut symbol, so kind 1 is turned into -1, which the base answers with the plain
// catalogue folder.
std::string TJambItem::GetSymbolFolder(int kind) const { return TCommonBtlItem::GetSymbolFolder(kind == 1 ? -1 : kind); }

// ---- Walls --------------------------------------------------------------------------------

void TWallItem::PrepareFiles() {
  TCommonBtlItem::PrepareFiles();
  for (int n = 0; n < Details->Count(); ++n) {
    // A wall without a symbol gets its name from FileBase in the first round, and the other levels
    // reuse it in their own folders.
    if (Symbol2D.empty()) Symbol2D = GetSymbolFolder(0) + FileBase;
    Files->Add(kFilePlan, LevelFile(n, 0, BtlPathName(Symbol2D)),
               WorkingFolder + "g_" + std::to_string(n) + ".SM6");
  }
}

int TWallItem::EditSymbols() { return BtlRunElementEditor(3, WorkingFolder); }

std::string TWallItem::GetSymbolFolder(int kind) const {
  return TCommonBtlItem::GetSymbolFolder(kind == 0 ? 0 : -1);
}

}  // namespace catalogue
