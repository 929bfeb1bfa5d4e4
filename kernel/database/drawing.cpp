// The open drawing: work file, names, header, settings, create, open, close.
#include "kernel/database/drawing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/dberror.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/dwgwalk.h"
#include "kernel/database/entops.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "libs/pagecache/pagecache.h"
#include "libs/vxformat/le.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

IDwgUiPort* g_uiPort = nullptr;
uint32_t g_changes = 0;
uint32_t g_untold = 0;                   // changes told to no entity write hook
std::vector<TEntWriteHook> g_writeHooks;

constexpr int16_t kMsgDwgExt = 274;
constexpr int16_t kMsgLockedExt = 2361;
constexpr int16_t kMsgWorkExt = 1019;
constexpr int16_t kMsgLayerPrefix = 102;
constexpr int kWorkFolder = 11;
constexpr int kDwgFolder = 0;

void PutAddr(uint8_t* p, const TLglAddr& a) { PutLeAddr(p, a); }
TLglAddr GetAddr(const uint8_t* p) { return GetLeAddr(p); }

bool FloatOk(float v) { return FloatSane(v); }

// Every real field of a block image that is not a plausible value becomes 0.
bool RepairReals(const TFieldTable& t, uint8_t* image) {
  bool clean = true;
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    const TFieldRun& r = t.runs[i];
    for (int k = 0; k < r.count; ++k) {
      uint8_t* p = image + off + k * FieldTypeSize(r.type);
      if (r.type == TFieldType::F32 && !FloatOk(GetLeF32(p))) {
        PutLeF32(p, 0.0f);
        clean = false;
      } else if (r.type == TFieldType::F64 && !std::isfinite(GetLeF64(p))) {
        PutLeF64(p, 0.0);
        clean = false;
      }
    }
    off += RunBytes(r);
  }
  return clean;
}

// A chain head that cannot be an address of the file becomes nil.
bool RepairHead(uint8_t* p) {
  TLglAddr a = GetAddr(p);
  if (IsNil(a) || LglAddrValid(a)) return true;
  PutAddr(p, kNilAddr);
  return false;
}

// Forgets the open drawing's state; the work file's control record stays.
void ClearState(TOpenDrawing& d) {
  ++g_changes, ++g_untold;  // another drawing, or none: nothing computed from the last one holds
  d.open = d.readOnly = d.locked = d.isNew = 0;
  d.savedChanges = 0;
  SetNil(d.firstLayer);
  SetNil(d.lastLayer);
  d.layerCount = 0;
  SetNil(d.firstSymbol);
  SetNil(d.lastSymbol);
  d.symbolCount = 0;
  for (auto& s : d.selSet) s = TSelSetRec{kNilAddr, 0, kNilAddr, kSelSetSlots};
  d.defaultSelSet = -1;
  SetNil(d.firstView);
  SetNil(d.lastView);
  for (TLglAddr& a : d.viewSlot) SetNil(a);
  for (uint8_t& f : d.viewSlotFlag) f = 0;
  d.viewKind = d.viewKindBack = 0;
}

// A folder from the settings with "/" for its separators and one at its end.
std::string Folder(std::string_view f) {
  std::string s(f);
  for (char& c : s)
    if (c == '\\') c = '/';
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// Terrain bytes of the view settings, stored in their own "ID@" block.
void TerrainGet(TOpenDrawing& d) {
  uint8_t buf[13];
  uint8_t version = 0;
  if (IdBlockGet(kTerrainBlock, buf, sizeof buf, version) && version == 1)
    std::memcpy(d.view + kSettingsBlock2Size, buf, sizeof buf);
}
void TerrainPut(const TOpenDrawing& d) {
  IdBlockPut(kTerrainBlock, d.view + kSettingsBlock2Size, kViewStateSize - kSettingsBlock2Size, 1);
}

}  // namespace

TOpenDrawing* Dwg() { return KernelGlobals ? KernelGlobals->Dwg : nullptr; }

std::string DrawingFilesFolder() {
  if (Dwg() && Dwg()->open) {
    const std::string full = Dwg()->fullName.str();
    const size_t cut = full.find_last_of("\\/");
    if (cut != std::string::npos) return full.substr(0, cut + 1);
  }
  Str255 folder;
  GetPath(0, folder);
  std::string f = folder.str();
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '/';
  return f;
}

void DwgUiPortSet(IDwgUiPort* port) { g_uiPort = port; }

uint32_t DwgChangeCount() { return g_changes; }

void DwgNoteChange(const TPageFile* file) {
  if (file && file == CurDwgFile()) ++g_changes, ++g_untold;
}

void DwgEntWriteHookAdd(TEntWriteHook hook) {
  if (hook && std::find(g_writeHooks.begin(), g_writeHooks.end(), hook) == g_writeHooks.end())
    g_writeHooks.push_back(hook);
}

void DwgNoteEntWrite(const TPageFile* file, TEntWrite what, const TEntRec& e) {
  if (!file || file != CurDwgFile()) return;
  ++g_changes;
  for (TEntWriteHook hook : g_writeHooks) hook(what, e);
}

uint32_t DwgUntoldChangeCount() { return g_untold; }

void DwgNoteUnchangedAt(uint64_t changes) {
  if (TOpenDrawing* d = Dwg()) d->savedChanges = changes + 1;  // 0: never noted
}
void DwgNoteUnchanged() { DwgNoteUnchangedAt(pagecache::ChangeCounter()); }
bool DwgChangedSinceNoted() {
  const TOpenDrawing* d = Dwg();
  return !d || !d->open || d->savedChanges == 0 || d->savedChanges != pagecache::ChangeCounter() + 1;
}

void DwgChangedUnseen() {
  ++g_changes;
  TOpenDrawing* d = Dwg();
  if (d && d->ui) d->ui->Redraw();
}

TPageFile* CurDwgFile() {
  TOpenDrawing* d = Dwg();
  return d && d->open ? d->file : nullptr;
}

// ---- Settings records ------------------------------------------------------------

bool DwgSettingsAlloc() {
  if (!KernelGlobals) return false;
  if (KernelGlobals->Dwg) return true;
  TOpenDrawing* d = new (std::nothrow) TOpenDrawing;
  if (!d) return false;
  std::memset(static_cast<void*>(d), 0, sizeof *d);
  d->file = nullptr;
  d->ui = g_uiPort;
  ClearState(*d);
  KernelGlobals->Dwg = d;
  DwgSettingsDefaults();
  PenSetDefaults();
  return true;
}

void DwgSettingsFree() {
  if (!KernelGlobals || !KernelGlobals->Dwg) return;
  CloseDrawingOnExit();
  delete KernelGlobals->Dwg;
  KernelGlobals->Dwg = nullptr;
}

void DwgSettingsRelease() {
  TOpenDrawing* d = Dwg();
  if (d && !d->open) DwgSettingsFree();
}

namespace {
// The dimension defaults of a new drawing: text above the line, arrows half
// the text size, extension lines 192 off the points and 96 beyond the line,
// series lines 768 apart, text 96 high and 96 off the line, arrow ratio 3,
// DIN style, normal text weight and aspect.
void DimDefaults(uint8_t* s) {
  s[FieldOffset(kSettingsBlock1, "dmtad")] = 1;
  s[FieldOffset(kSettingsBlock1, "dinstd")] = 1;
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmarrsz"), 0.5f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmexo1"), 192.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmexo2"), 192.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmexe"), 96.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmdli"), 768.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmtxtsz"), 96.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "arratio"), 3.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "txtoff"), 96.0f);
  PutLeF32(s + FieldOffset(kSettingsBlock1, "dmaspt"), 1.0f);
  PutLeI16(s + FieldOffset(kSettingsBlock1, "dmtxtwt"), 1);
}

// Fields of both settings blocks that the drawing program itself does not
// use but other readers of the drawing (the copy tool, older programs) check
// against a lower bound: a new drawing gets that bound rather than 0, so a
// copy of it has nothing to repair. The values are the smallest each check
// allows (three sides, three divisions, colour 1, mode 1 ...).
constexpr struct {
  const char* name;
  int16_t value;
} kCheckedFieldStarts[] = {
    {"NUMDIVS", 1},   {"HATCHMODE", 1}, {"NUMSIDES", 3},  {"SNAPANGS", 4},  {"OSNAP_NUM", 1},
    {"LYOUTX", 1},    {"LYOUTY", 1},    {"HILITE_COLOR", 1}, {"DL_FACT", 1}, {"CIRCLDIV1", 3},
    {"CIRCLDIV2", 3}, {"MINDIVS", 3},   {"SDIV", 3},      {"TDIV", 3},      {"EXPLTYPE", 1},
    {"ZFLAG", 1},     {"HIDETYPE", 1},  {"HIDECOLOR", 1}, {"LINEMODE", 1},  {"POLYMODE", 1},
    {"WALLMODE", 1},  {"CONTDIVS", 3},
};

void CheckedFieldDefaults(uint8_t* block1, uint8_t* block2) {
  for (const auto& f : kCheckedFieldStarts) {
    const TSettingName* n = SettingByName(f.name);
    if (n == nullptr || n->type != TFieldType::I16) continue;
    PutLeI16((n->block == 1 ? block1 : block2) + n->at, f.value);
  }
}
}  // namespace

void DwgSettingsDefaults() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  std::memset(d->settings, 0, sizeof d->settings);
  std::memset(d->view, 0, sizeof d->view);
  std::memset(&d->window, 0, sizeof d->window);
  PutAddr(d->settings + kS1CurLayer, kNilAddr);
  // Blank-padded, as every writer of drawings stores this name.
  PutBlankPadded(d->settings + kS1Name1386, 8, "", 0);
  PutAddr(d->settings + kS1FirstFileAttr, kNilAddr);
  PutAddr(d->settings + kS1LastFileAttr, kNilAddr);
  PutLeI16(d->settings + kS1RasterDpi, 300);
  DimDefaults(d->settings);
  CheckedFieldDefaults(d->settings, d->view);
  PutAddr(d->view + kS2FirstView, kNilAddr);
  PutAddr(d->view + kS2LastView, kNilAddr);
  PutLeI16(d->view + kS2ViewCount, 0);
  ViewTerrainDefaults(d->view);
  d->PanFraction = 0.25f;
  d->WallWidth = 0;
  d->CopyMode = 0;
  d->MovePreviewLimit = 0;
  d->LastMoveVector = TVec3{0, 0, 0};
  d->DimStyleDesc = "";
  d->DxfInFlags = 0;
  d->DxfInMoveOn = 0;
  for (double& v : d->DxfInMoveVec) v = 0;
  d->ExchangeFlags = 0;
  d->ExportOptionSwitch = 0;
  d->PlaceScaleX = d->PlaceScaleY = d->PlaceScaleZ = 1;
  d->PlaceAngle = 0;
  d->PlaceHeight = 0;
  d->PlaceFreeAngle = 0;
  d->PlaceOptionSwitch = 0;
  d->PlaceImportValue = 0;
  d->symColourMap = 0;
  d->SnapKinds = kSnapKindsDefault;
  d->SnapAperture = 10;
  d->SnapDivisions = 3;
  d->SnapSetMask = 0;
  d->SnapAllLayers = 0;
  d->SnapAuxEnts = 0;
  d->SnapSymbolOrigin = 0;
  d->SnapSolidPoints = 0;
  d->SnapApertureSquare = 0;
  d->GridOriginAllLayers = 0;
  d->View3DInput = 0;
  d->ArcMethod = 0;
  d->ArcCcw = 1;
  d->ArcDivisions = 36;
  d->LineTypeFile = "";
  d->LineTypeOwnSpacing = 0;
  d->TextLineSpacing = 1.0f;
  d->TextByPlotScale = 0;
  DrawCmdSettingsDefaults(d->draw);
  DwgPrefsDefaults(d->prefs);
  DwgTextParamsDefaults();
}

void DwgSettingsRepair() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  RepairReals(kSettingsBlock1, d->settings);
  RepairReals(kSettingsBlock2, d->view);
  RepairHead(d->settings + kS1FirstFileAttr);
  RepairHead(d->settings + kS1LastFileAttr);
  if (IsNil(DwgFileAttrFirst()) != IsNil(DwgFileAttrLast())) DwgSetFileAttrs(kNilAddr, kNilAddr);
  RepairHead(d->view + kS2FirstView);
  RepairHead(d->view + kS2LastView);
  // The current layer must be one of the drawing's layers.
  TLglAddr cur = DwgCurLayer();
  bool found = false;
  TLglAddr at = d->firstLayer;
  TLyrRec l;
  for (int n = 0; n <= d->layerCount && !IsNil(at); ++n) {
    if (!GetLyr(at, l)) break;
    if (LglAddrEqual(at, cur)) {
      found = true;
      break;
    }
    at = l.next;
  }
  if (!found) DwgSetCurLayer(d->firstLayer);
}

bool DwgSettingsValidate() {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  bool ok = true;
  if (DwgGetI16(kS1PickAperture) < 0) DwgSetI16(kS1PickAperture, 0), ok = false;
  int16_t dpi = DwgGetI16(kS1RasterDpi);
  if (dpi < 1 || dpi > 4800) DwgSetI16(kS1RasterDpi, 300), ok = false;
  int16_t unit = DwgGetI16(kS1DimUnitForm);
  if (unit < 0 || unit > 10) DwgSetI16(kS1DimUnitForm, 0), ok = false;
  // The program's copies of the settings it reads everywhere.
  if (KernelGlobals) {
    KernelGlobals->CurBase = DwgGetF32(kS1BaseHeight);
    KernelGlobals->CurHite = DwgGetF32(kS1TopHeight);
  }
  return ok;
}

bool ViewStateValidate() {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  bool ok = true;
  int16_t count = GetLeI16(d->view + kS2ViewCount);
  if (count < 0) PutLeI16(d->view + kS2ViewCount, 0), ok = false;
  if (!ViewTerrainValidate(d->view)) ok = false;
  return ok;
}

void ViewTerrainDefaults(uint8_t* view) {
  PutLeI16(view + kVsTerrainDivY, 20);
  PutLeI16(view + kVsTerrainDivX, 20);
  view[kVsTerrainFlags] = 0;
  view[kVsTerrainFlags + 1] = 0;
  view[kVsTerrainFlags + 2] = 1;
  PutLeF32(view + kVsTerrainDist, 3840.0f);
  view[kVsTerrainLevel1] = 10;
  view[kVsTerrainLevel2] = 1;
}

bool ViewTerrainValidate(uint8_t* view) {
  const int16_t rows = GetLeI16(view + kVsTerrainDivY), cols = GetLeI16(view + kVsTerrainDivX);
  const uint8_t smooth = view[kVsTerrainLevel1], mode = view[kVsTerrainLevel2];
  if (rows >= 1 && rows <= 500 && cols >= 1 && cols <= 500 && smooth >= 1 && smooth <= 10 && mode >= 1 && mode <= 10)
    return true;
  ViewTerrainDefaults(view);
  return false;
}

TLglAddr DwgCurLayer() { return Dwg() ? GetAddr(Dwg()->settings + kS1CurLayer) : kNilAddr; }
void DwgSetCurLayer(const TLglAddr& a) {
  if (Dwg()) PutAddr(Dwg()->settings + kS1CurLayer, a);
}
TLglAddr DwgFileAttrFirst() { return Dwg() ? GetAddr(Dwg()->settings + kS1FirstFileAttr) : kNilAddr; }
TLglAddr DwgFileAttrLast() { return Dwg() ? GetAddr(Dwg()->settings + kS1LastFileAttr) : kNilAddr; }
void DwgSetFileAttrs(const TLglAddr& first, const TLglAddr& last) {
  if (!Dwg()) return;
  PutAddr(Dwg()->settings + kS1FirstFileAttr, first);
  PutAddr(Dwg()->settings + kS1LastFileAttr, last);
}
uint8_t DbLinkAuto() { return Dwg() ? Dwg()->view[kVsDbLinkAuto] : 0; }
void DbLinkAutoSet(uint8_t on) {
  if (Dwg()) Dwg()->view[kVsDbLinkAuto] = on ? 1 : 0;
}
uint8_t DbLinkDefault() { return Dwg() ? Dwg()->dbLinkDefault : 0; }
void DbLinkDefaultSet(uint8_t v) {
  if (Dwg()) Dwg()->dbLinkDefault = v;
}
uint8_t TagDecimals2() { return KernelGlobals ? KernelGlobals->TagDecimals2 : 0; }
void TagDecimals2Set(uint8_t on) {
  if (KernelGlobals) KernelGlobals->TagDecimals2 = on ? 1 : 0;
}
int16_t DrawStoreMode() { return Dwg() ? Dwg()->drawStoreMode : 0; }
bool DrawStoreModeSet(int16_t mode) {
  if (!Dwg() || mode < 0 || mode > 3) return false;
  Dwg()->drawStoreMode = mode;
  return true;
}
float DwgGetF32(int offset) { return Dwg() ? GetLeF32(Dwg()->settings + offset) : 0.0f; }
void DwgSetF32(int offset, float v) {
  if (Dwg()) PutLeF32(Dwg()->settings + offset, v);
}
void DwgSetWorkHeights(float base, float hite) {
  DwgSetF32(kS1BaseHeight, base);
  DwgSetF32(kS1TopHeight, hite);
  if (KernelGlobals) KernelGlobals->CurBase = base, KernelGlobals->CurHite = hite;
}
int16_t DwgGetI16(int offset) { return Dwg() ? GetLeI16(Dwg()->settings + offset) : 0; }
void DwgSetI16(int offset, int16_t v) {
  if (Dwg()) PutLeI16(Dwg()->settings + offset, v);
}

// ---- Addresses --------------------------------------------------------------------

bool LglAddrValid(const TLglAddr& a) {
  TPageFile* f = CurDwgFile();
  return f && LglAddrInRange(a, f->pageCount) && a.offset >= kChunkSize;
}

// ---- Names and files -----------------------------------------------------------------

void DwgSetName(PCStr folder, PCStr name) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  StrFromView(d->name, Str255::cap, StrView(name));
  std::string full = Folder(StrView(folder));
  full += StrView(name);
  StrFromView(d->fullName, Str255::cap, full);
}

void DwgFileWithSuffix(PStr out, int cap, int16_t msg) {
  TOpenDrawing* d = Dwg();
  std::string s = d ? d->fullName.str() : std::string();
  // The name keeps the case the user gave it (file names are case-sensitive
  // here); the suffix is lower case, as the drawings on disk have it.
  Str255 suffix;
  MsgSet(suffix, Str255::cap, msg);
  s += plat::LowerText(plat::kAsciiCase, suffix.view());
  StrFromView(out, cap, s);
}

void DwgNameInFolder11(PStr out, int cap) {
  Str255 folder, suffix;
  GetPath(kWorkFolder, folder);
  MsgSet(suffix, Str255::cap, kMsgWorkExt);
  std::string s = Folder(folder.view());
  if (TOpenDrawing* d = Dwg()) s += d->name.view();
  s += suffix.view();
  StrFromView(out, cap, s);
}

int16_t FileRenameChecked(PCStr from, PCStr to) {
  if (!FExists(from)) return kRenNoSource;
  if (FExists(to)) {
    FileCtl probe{};
    if (FOpenHandle(probe, StrView(to), 0) != 0) return kRenTargetLocked;
    FCloseHandle(probe);
    return kRenTargetExists;
  }
  if (FRename(from, to) != 0) return kRenFailed;
  FileCtl probe{};
  if (FOpenHandle(probe, StrView(to), 0) != 0) {
    FRename(to, from);
    return kRenFailed;
  }
  FCloseHandle(probe);
  return kRenDone;
}

// ---- Header ----------------------------------------------------------------------------

bool DwgHeaderGet(int16_t& version) {
  TOpenDrawing* d = Dwg();
  TPageFile* f = d ? d->file : nullptr;
  uint8_t* page = nullptr;
  if (!f || !PageFetch(f, 0, page, false)) return false;
  const TDwgPage0& p0 = *DwgPage0Of(page);
  int v = DwgBannerCheck(p0);
  if (v < 0) return false;
  version = int16_t(v);
  d->version = version;
  d->firstLayer = p0.firstLayer.get();
  d->lastLayer = p0.lastLayer.get();
  d->layerCount = p0.layerCount.get();
  d->firstSymbol = p0.firstSymbol.get();
  d->lastSymbol = p0.lastSymbol.get();
  d->symbolCount = p0.symbolCount.get();
  std::memcpy(d->settings, p0.settings1, kSettingsBlock1Size);
  std::memcpy(d->view, p0.settings2, kSettingsBlock2Size);
  std::memcpy(&d->window, &p0.window, sizeof d->window);
  // Heads that point outside the file are dropped rather than followed.
  for (TLglAddr* a : {&d->firstLayer, &d->lastLayer, &d->firstSymbol, &d->lastSymbol})
    if (!IsNil(*a) && !LglAddrInRange(*a, f->pageCount)) SetNil(*a);
  if (d->layerCount < 0) d->layerCount = 0;
  if (d->symbolCount < 0) d->symbolCount = 0;
  TerrainGet(*d);
  DwgKeptGet(*d);
  return true;
}

bool DwgHeaderPut() {
  TOpenDrawing* d = Dwg();
  TPageFile* f = d ? d->file : nullptr;
  if (!f) return false;
  TerrainPut(*d);
  DwgKeptPut(*d);
  uint8_t* page = nullptr;
  if (!PageFetch(f, 0, page, true)) return false;
  TDwgPage0& p0 = *DwgPage0Of(page);
  DwgBannerPut(p0, kDwgProgramVersion);
  p0.firstLayer.set(d->firstLayer);
  p0.lastLayer.set(d->lastLayer);
  p0.layerCount.set(d->layerCount);
  p0.firstSymbol.set(d->firstSymbol);
  p0.lastSymbol.set(d->lastSymbol);
  p0.symbolCount.set(d->symbolCount);
  // The zoom steps in use go down with the drawing (NUM_SCALES): the steps
  // of the window's zoom list up to the first without a factor. The saved
  // views' steps count up to them, and a reader that checks those steps
  // against the count (the copy tool) would otherwise find every saved view
  // out of range.
  constexpr int kNumScalesAt = SettingByName("NUM_SCALES")->at;
  int16_t steps = 0;
  while (steps < ZoomStepCount() && std::fabs(d->window.zoomFactors[steps].get()) >= 1e-25f) ++steps;
  PutLeI16(d->settings + kNumScalesAt, steps);
  std::memcpy(p0.settings1, d->settings, kSettingsBlock1Size);
  // The name at 1386 goes down blank-padded (zeros after it are padding too).
  uint8_t* name1386 = p0.settings1 + kS1Name1386;
  PutBlankPadded(name1386, 8, reinterpret_cast<const char*>(name1386), BlankPaddedLen(name1386, 8));
  std::memcpy(p0.settings2, d->view, kSettingsBlock2Size);
  std::memcpy(&p0.window, &d->window, sizeof d->window);
  UndoJournalMarkPut(f, p0.journalMark);
  return true;
}

bool FlushDrawing() {
  TOpenDrawing* d = Dwg();
  if (!d || !d->file) return false;
  if (!DwgHeaderPut()) return false;
  bool ok = PageCacheFlush(d->file);
  if (d->ui) d->ui->Redraw();
  return ok;
}

// ---- Create, open, close -------------------------------------------------------------------

int16_t DwgWorkFileCreate(PCStr name) {
  TOpenDrawing* d = Dwg();
  if (!d) return -1;
  if (!KernelGlobals->PageCache && PageCacheCreate() <= 0) return -1;
  if (!d->file && !PageFileAlloc(d->file)) return -1;
  if (d->file->isOpen) PageFileClose(d->file, false);
  if (!PageFileCreate(name, d->file)) return -1;
  uint8_t* page = nullptr;
  if (!PageFetch(d->file, 0, page, true)) return -1;
  for (int c = 1; c < kChunksPerPage; ++c)
    if (!BlockMarkUse(d->file, MakeLglAddr(0, uint16_t(c * kChunkSize)), true)) return -1;
  DwgPage0Init(page, kDwgProgramVersion);
  d->open = 1;
  d->version = kDwgProgramVersion;
  return 0;
}

namespace {
std::string g_openDamage;
}  // namespace

const std::string& DwgOpenDamage() { return g_openDamage; }

// A drawing whose chains do not hold together never opens in silence: the
// user reads which drawing and what is damaged before working on it (and
// before a save writes over what the file still holds).
static void ReportOpenDamage(std::string_view file, const TDwgWalk& w) {
  // Named by its stem, as the user knows it: the file opened may have the
  // drawing's locked name.
  const size_t slash = file.find_last_of("/\\");
  std::string name(file.substr(slash == std::string_view::npos ? 0 : slash + 1));
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  std::string text = plat::Utf8ToAnsi("Výkres ") + name + plat::Utf8ToAnsi(" je poškozen: ");
  const std::string advice =
      plat::Utf8ToAnsi(". Nemusí ukázat vše, co soubor drží; uložte jej pod jiným jménem.");
  const size_t room = text.size() + advice.size() < 250 ? 250 - text.size() - advice.size() : 20;
  text += w.Text(room) + advice;
  g_openDamage = text;
  IDbErrorPort* port = KernelGlobals ? KernelGlobals->DbErrorPort : nullptr;
  // The port takes kernel texts (the OEM code page) as ReportDbError's are;
  // the error output takes UTF-8 as every output does.
  Str255 t(plat::CharToOem(text));
  if (!port) {
    std::fprintf(stderr, "%s\n", plat::AnsiToUtf8(text).c_str());
    return;
  }
  port->ShowInfo(t);
  port->WriteLog(t);
  port->ErrorBox(t);
}

int16_t DwgCopyAndOpen(PCStr source, PCStr target) {
  TOpenDrawing* d = Dwg();
  if (!d) return kDwgPageLimit;
  g_openDamage.clear();
  int32_t size = FSize(StrView(source));
  if (size <= 0 || size % kPageSize != 0) return kDwgBadFile;
  if (size / kPageSize > kMaxPages) return kDwgPageLimit;
  if (FCopy(source, target) != 0) return kDwgCopyFailed;
  // The copy is walked, not the source: it holds what is opened.
  const TDwgWalk walk = DwgWalkFile(std::string(StrView(target)));
  if (!KernelGlobals->PageCache && PageCacheCreate() <= 0) return kDwgPageLimit;
  if (!d->file && !PageFileAlloc(d->file)) return kDwgPageLimit;
  if (d->file->isOpen) PageFileClose(d->file, false);
  if (PageFileOpen(target, d->file) != kPfOk) return kDwgPageLimit;
  d->open = 1;
  int16_t version = 0;
  bool known = false;
  if (DwgHeaderGet(version))
    for (int16_t v : kDwgVersionsRead) known = known || v == version;
  if (!known) {
    PageFileClose(d->file, true);
    d->open = 0;
    return kDwgBadVersion;
  }
  if (!walk.Whole()) ReportOpenDamage(StrView(source), walk);
  DwgSettingsRepair();
  DwgSettingsValidate();
  ViewStateValidate();
  return kDwgOk;
}

int16_t DwgCopyAndOpenReadOnly(PCStr lockedFile, PCStr dwgFile, PCStr target) {
  // The holder renames its file between the two names when it opens and
  // closes it, and a save replaces it in one rename: one of the names holds
  // a whole drawing at every instant.
  int16_t r = kDwgBadFile;
  for (int attempt = 0; attempt < 3; ++attempt) {
    PCStr source = FExists(lockedFile) ? lockedFile : dwgFile;
    r = DwgCopyAndOpen(source, target);
    if ((r != kDwgBadFile && r != kDwgCopyFailed) || FExists(source)) break;
  }
  return r;
}

bool DwgFirstLayerCreate() {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  TLyrRec l;
  if (LyrAddNew(-1, l) != 0) return false;
  Str255 name;
  MsgSet(name, Str255::cap, kMsgLayerPrefix);
  MsgAddInt(name, Str255::cap, d->layerCount);
  LyrSetName(l, reinterpret_cast<const char*>(name.b + 1), name.len());
  l.num = 0;
  l.Visible = 1;
  l.color = 1;
  // A metric grid that shows at the start scale (one unit a pixel): lines
  // every 100 mm, stronger ones every metre, and points snap to the 100 mm
  // lines that are shown.
  constexpr float kMm = 1 / 0.79375f;  // internal units are 1/32 inch
  l.gridorg = TVec3{0, 0, 0};
  l.showdivs = TVec3{100 * kMm, 100 * kMm, 0};
  l.shw1divs = TVec3{1000 * kMm, 1000 * kMm, 0};
  l.snapdivs = TVec3{100 * kMm, 100 * kMm, 0};
  l.snapgrid = 1;
  l.lyrFlagB = 1;
  l.lyrFlagC = 1;
  l.lyrCount = 8;
  l.lyrReal = 0;
  l.onoff = 0;
  if (!PutLyr(l)) return false;
  DwgSetCurLayer(l.own);
  return true;
}

int16_t DwgCreateNew() {
  TOpenDrawing* d = Dwg();
  if (!d) return kDwgNoWorkFile;
  DwgNameInFolder11(d->workFile, Str255::cap);
  DwgSettingsDefaults();
  ClearState(*d);
  if (DwgWorkFileCreate(d->workFile) != 0) return kDwgNoWorkFile;
  d->isNew = 1;
  if (!DwgFirstLayerCreate()) return kDwgNoFirstLayer;
  if (!DwgHeaderPut()) return kDwgNoWorkFile;
  DwgSettingsValidate();
  return kDwgOk;
}

void DwgOpenAbandon() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  if (d->file && d->file->isOpen) PageFileClose(d->file, true);
  if (d->locked) FileRenameChecked(d->lockedFile, d->dwgFile);
  if (!d->readOnly) DwgInUseMarkerDelete();
  ClearState(*d);
}

int16_t DwgOpenCopy(PCStr workFile) {
  TOpenDrawing* d = Dwg();
  if (!d) return kDwgNoWorkFile;
  if (d->open) CloseDrawingOnExit();
  ClearState(*d);
  DwgFileWithSuffix(d->dwgFile, Str255::cap, kMsgDwgExt);
  DwgFileWithSuffix(d->lockedFile, Str255::cap, kMsgLockedExt);
  StrFromView(d->workFile, Str255::cap, std::string_view(reinterpret_cast<const char*>(workFile + 1), workFile[0]));
  if (!FExists(d->dwgFile) && !FExists(d->lockedFile)) return kDwgBadFile;
  d->readOnly = 1;
  const int16_t r = DwgCopyAndOpenReadOnly(d->lockedFile, d->dwgFile, d->workFile);
  if (r != kDwgOk) DwgOpenAbandon();
  return r;
}

int16_t DwgOpenNamed(bool readOnly) {
  TOpenDrawing* d = Dwg();
  if (!d) return kDwgNoWorkFile;
  if (d->open) CloseDrawingOnExit();
  ClearState(*d);
  DwgFileWithSuffix(d->dwgFile, Str255::cap, kMsgDwgExt);
  // A drawing named in another case than its file's ("PLAN" for
  // "Plan.VX6") is its file as the disk has it: the locked file goes back to
  // that very name, so the user's file never changes its case.
  std::string onDisk;
  if (plat::FindFileNoCase(d->dwgFile.str(), &onDisk) && plat::FileExists(onDisk))
    StrFromView(d->dwgFile, Str255::cap, onDisk);
  DwgFileWithSuffix(d->lockedFile, Str255::cap, kMsgLockedExt);
  DwgNameInFolder11(d->workFile, Str255::cap);
  // Claimed and locked in one step before anything else (DwgLockTake).
  switch (DwgLockTake(d->dwgFile, d->lockedFile)) {
    case kRenDone:
      d->locked = 1;
      break;
    case kRenNoSource:
      if (FExists(d->lockedFile)) {
        // Held by another process: only a read-only copy of the locked file.
        if (!readOnly) return kDwgInUse;
        d->readOnly = 1;
        break;
      }
      {
        int16_t r = DwgCreateNew();
        if (r != kDwgOk) DwgOpenAbandon();
        return r;
      }
    case kRenTargetLocked:
    case kRenTargetExists:
      if (!readOnly) return kDwgInUse;
      d->readOnly = 1;
      break;
    case kRenFailed:
      if (!readOnly) return kDwgRenameFailed;
      d->readOnly = 1;
      break;
    default:
      return kDwgBadFile;
  }
  int16_t r = d->readOnly ? DwgCopyAndOpenReadOnly(d->lockedFile, d->dwgFile, d->workFile)
                          : DwgCopyAndOpen(d->lockedFile, d->workFile);
  if (r != kDwgOk) DwgOpenAbandon();
  return r;
}

int16_t DwgWriteTo(PCStr target) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->file || !d->open) return -1;
  if (!DwgHeaderPut() || !PageCacheFlush(d->file)) return -1;
  // Page by page through the cache: the work file stays open meanwhile.
  FileCtl out{};
  if (FCreateHandle(out, target) != 0) return kDwgCopyFailed;
  bool ok = true;
  for (int16_t p = 0; ok && p < d->file->pageCount; ++p) {
    uint8_t* page = nullptr;
    ok = PageFetch(d->file, p, page, false) && FWriteBlock(out, page, kPageSize) == 0;
  }
  if (FCloseHandle(out) != 0) ok = false;
  if (!ok) {
    FDelete(target);
    return kDwgCopyFailed;
  }
  return kDwgOk;
}

int16_t DwgSave() {
  // Through a new file and a rename, never over the saved file (save.h).
  return DwgSafeSave();
}

void CloseDrawingOnExit() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  SaveThreadWait();
  if (d->file && d->file->isOpen) PageFileClose(d->file, true);
  if (d->locked && !d->readOnly) FileRenameChecked(d->lockedFile, d->dwgFile);
  // The claim goes last: until the drawing has its name back it is in use.
  if (!d->readOnly) DwgInUseMarkerDelete();
  PageFileFree(d->file);
  ClearState(*d);
}

void DwgLeaveForRecovery() {
  DwgOpenCheckGiveUp();
  TOpenDrawing* d = Dwg();
  if (!d) return;
  SaveThreadWait();
  bool kept = false;
  if (d->file && d->file->isOpen) {
    // The work state as a whole page file: header, every changed page,
    // closed without deleting it (the open's recovery finds it).
    kept = d->open && !d->readOnly && DwgHeaderPut() && PageCacheFlush(d->file) && PageFileSync(d->file);
    if (!PageFileClose(d->file, !kept)) kept = false;
  }
  if (!kept && d->workFile.len() > 0 && !d->readOnly) FDelete(d->workFile);
  if (d->locked && !d->readOnly) FileRenameChecked(d->lockedFile, d->dwgFile);
  if (!d->readOnly) DwgInUseMarkerDelete();
  PageFileFree(d->file);
  ClearState(*d);
}

void DiscardDrawing() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  SaveThreadWait();
  if (d->open && !d->readOnly) {
    SaveFiles().Remove(DwgSideFile(".vx$"));
    SaveFiles().Remove(DwgSideFile(".asv"));
  }
  if (d->isNew && d->locked && !d->readOnly) FDelete(d->lockedFile);
  if (d->isNew) d->locked = 0;
  CloseDrawingOnExit();
}
