#pragma once
// Editing a catalogue element through the working folder.
//
// The editing libraries work on fixed names in the working folder:
//   "g_<n>.SM6"   plan symbol of detail level n (n from 0)
//   "sn_<n>.SM6"  cut symbol of level n (windows, doors)
//   "w_<n>.SM6"   wall context of level n (jambs; never written back)
//   "SYM_3D.SM6"  3D symbol, "SYM_3D.PAR" parameter file, "SYM_LOCH.SM6"
//                 hole symbol (windows, doors; the parameter file for all)
//   "ZIZode.cfg"  working configuration: [DETAILS] Count and one key per
//                 level; for jambs [E2DGEN] Openingtype, WalldBase,
//                 WallArticle, JambSymbol, JambdBase, OpeningdBase,
//                 WallThickness
// Before an edit the item stages its files there (a staging list of
// catalogue file -> working copy); after an accepted edit it copies the
// working files back, over its own files (edit) or under a new base name
// beside them (save as new), then updates or inserts its row. Copies go
// through the platform's copy, which writes a new file and renames it over
// the target, so a failed copy never leaves half a catalogue file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace catalogue {

class TCommonBtlItem;

enum : uint8_t {
  kFilePlan = 0,
  kFileCut = 1,
  kFileWallContext = 2,
  kFile3D = 3,
  kFileParams = 4,
  kFileHole = 5,
};

struct TCopyInfo {
  bool SourceExists = false;
  bool Staged = false;
  uint8_t Kind = kFilePlan;
  std::string Source;  // the catalogue file
  std::string Target;  // the working copy
};

class TFileList {
 public:
  int Count() const { return int(items_.size()); }
  TCopyInfo& Items(int i) { return *items_.at(size_t(i)); }
  const TCopyInfo& Items(int i) const { return *items_.at(size_t(i)); }
  // Adds an entry; SourceExists from the file system.
  TCopyInfo& Add(uint8_t kind, const std::string& source, const std::string& target);
  void Clear() { items_.clear(); }
  int IndexOfKind(uint8_t kind) const;
  bool HasStaged(uint8_t kind) const;
  void RemoveKind(uint8_t kind);
  void RemoveWallContext() { RemoveKind(kFileWallContext); }
  void StageAll();
  void RefreshStaged();
  void WriteBack();
  void DeleteTargets();
  // Every Source becomes its folder + base + its extension.
  void RenameSources(const std::string& base);
  // 1 when the staged parameter file holds a section "kq-Params"; else 0,
  // and a parameter entry without it is removed.
  int CheckParams();

 private:
  std::vector<std::unique_ptr<TCopyInfo>> items_;
};

// The procedures that edit an element's symbols. The 3D symbol procedure of
// windows (kind 1) and doors (kind 2) belongs to the design dialogs; until
// one is installed, windows and doors cannot be edited (result 0). The
// building-element 2D editor runs for jambs (element kind 2) and walls
// (element kind 3); by default the shell's ElemEdit2DRun. Result 1: the
// user accepted the changes.
using TSymbolProcedure = std::function<int16_t(int16_t kind, const std::string& workingFolder)>;
void SetBtlSymbol3DProcedure(TSymbolProcedure procedure);
void SetBtlElementEditor(TSymbolProcedure editor);
int16_t BtlRunSymbol3D(int16_t kind, const std::string& workingFolder);
int16_t BtlRunElementEditor(int16_t kind, const std::string& workingFolder);

// The built-in default wall symbol ("DefWall.SM6") written to a path; false
// when it cannot be written.
bool BtlWriteDefaultWallSymbol(const std::string& path);

// The file-name part of a stored path (after the last "\" or "/").
std::string BtlPathName(const std::string& path);
// The folder part, up to and including the last separator ("" when none).
std::string BtlPathFolder(const std::string& path);

}  // namespace catalogue
