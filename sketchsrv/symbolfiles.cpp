// The element's detail symbols as symbol files.
#include "sketchsrv/symbolfiles.h"

#include <cstring>
#include <vector>

#include "commands/database/symplace.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/expansion/extents.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/mirrorpartner.h"
#include "sketchsrv/wallsymbols.h"

namespace sketch {
namespace {

bool CurrentLayerScan(TEntScan& scan) {
  TLyrRec l{};
  if (!GetCurrentLyr(l)) return false;
  ScanInit(scan);
  scan.kind = kScanLayer;
  scan.layer = l.own;
  return true;
}

// The definition's name: the file's name without folder and extension.
std::string DefinitionName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = n.rfind('.');
  if (dot != std::string::npos && dot > 0) n.erase(dot);
  return n.substr(0, 63);
}

}  // namespace

bool SymbolFromScan(TSymRec& sym, const TEntScan& scan, const TVec3& ref, const std::string& name) {
  const ShortStr<63> stored(name.substr(0, 63));
  // A definition of that name that instances use is kept as it is.
  TSymRec existing{};
  if (SymFindFromLong(stored, existing)) {
    SymClearReferences();
    TEntScan all{};
    ScanInit(all);
    all.kind = kScanAllLayers;
    SymMarkReferenced(all);
    if (SymGet(existing, existing.own) && existing.refFlag) return false;
  }
  std::vector<TLglAddr> ents;
  TEntScan walk = scan;
  TEntRec e{};
  const ShortStr<kAtrNameLen> divider("$Teiler");
  for (TLglAddr at = ScanFirst(walk); !IsNil(at); at = ScanNext(e, walk)) {
    if (!EntGet(e, at)) break;
    if (e.kind == VXEntWallDim) continue;
    TAtrRec atr{};
    if (!IsNil(e.firstAtr) && AtrFind(e.firstAtr, divider, atr)) continue;
    ents.push_back(e.own);
  }
  if (ents.empty()) return false;
  return SymCreateFromList(sym, ents, ref, stored, 0, false);
}

std::string EditorSymbolPath(const std::string& name, const std::string& folder) {
  std::string p = name.find_first_of("/\\") == std::string::npos ? folder + name : name;
  const size_t slash = p.find_last_of("/\\");
  if (p.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) p += ".SM6";
  return p;
}

int16_t EditorSymbolSave(int16_t delatrs, const std::string& path) {
  TEntScan scan{};
  if (!CurrentLayerScan(scan)) return 0;
  TEntRec e{};
  int count = 0;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    ++count;
    if (delatrs & 1) MirrorTagRemove(e);
  }
  if (count == 0) return 0;
  TVec3 ref{0, 0, 0};
  if (delatrs & 2) {
    TVec3 min{}, max{};
    CurrentLayerScan(scan);
    LyrExtents(scan, min, max);
    ref = min;
  }
  CurrentLayerScan(scan);
  TSymRec sym;
  std::memset(&sym, 0, sizeof sym);
  if (!SymbolFromScan(sym, scan, ref, DefinitionName(path))) return -1;
  return SymWriteFile(ShortStr<255>(path), sym);
}

int16_t EditorSymbolLoad(const std::string& path, bool draw) {
  (void)draw;  // placing draws what it adds when the screen shows the layer
  TSymRec sym;
  std::memset(&sym, 0, sizeof sym);
  if (!SymReadFile(ShortStr<255>(path), ShortStr<63>(DefinitionName(path)), sym)) return 1;
  const TVec3 origin{0, 0, 0};
  // A wall symbol is stretched across the element's wall thickness.
  TSymInsertSettings& ins = SymInsertSettings();
  const float scaleY = ins.scaleY;
  const float fit = WallSymbolScaleY(DefinitionName(path), sym.max.y, EditorPaths().configFileName);
  if (fit != 1) ins.scaleY = fit;
  const bool placed = SymPlace(sym, true, origin, 0, origin);
  ins.scaleY = scaleY;
  return placed ? 0 : 1;
}

void EditorSymbolDelete(const std::string& path) {
  TLyrRec l{};
  if (GetCurrentLyr(l)) LyrEmpty(l.own);
  const ShortStr<63> name(DefinitionName(path));
  for (TLglAddr at = SymFirst(); !IsNil(at);) {
    TSymRec sym{};
    if (!SymGet(sym, at)) break;
    at = SymNext(sym);
    if (SameName63(sym.name, name)) SymDelete(sym);
  }
}

void CurrentLayerToGrey() {
  TEntScan scan{};
  if (!CurrentLayerScan(scan)) return;
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    e.color = 9;
    EntUpdate(e);
  }
}

}  // namespace sketch
