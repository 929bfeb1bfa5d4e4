// The DXF export run (dxfexport.h); its command, 3020, is commands/exchange/dxfexportcmd.cpp.
#include "exchange/dxfexport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "kernel/base/msgnumbers.h"
#include "platform/text/codepage.h"
#include "exchange/bindings/dxfoutdll.h"
#include "exchange/exportsettings.h"
#include "exchange/progress.h"
#include "exchange/exportrec.h"
#include "exchange/model3d.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/extents.h"
#include "platform/sys/files.h"
#include "platform/text/trim.h"

namespace {

TExportLayerEntry* g_layers = nullptr;
TExportSavedHook g_saved = nullptr;

uint32_t AddrKey(const TLglAddr& a) { return uint32_t(a.page) << 16 | a.offset; }

// A letter of the drawing's code page beyond ASCII ("ř", "ž", "é", ...).
bool NationalLetter(unsigned char c) {
  if (c < 0x80) return false;
  const char16_t u = plat::ByteToUnicode(plat::OemCodePage(), c);
  return u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7;
}

// The characters a layer name may hold in the file: $, -, _, digits and
// letters. The older rule took only the ASCII letters, so every Czech layer
// name was asked to be renamed or had its letters turned into "_". The
// writer spells the drawing's letters in a code page (or UTF-8) that readers
// decode, so they are kept as the user wrote them.
bool ValidChar(unsigned char c) {
  return c == '$' || c == '-' || c == '_' || std::isdigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         NationalLetter(c);
}

std::string EntryName(const TExportLayerEntry& e) { return std::string(e.name, strnlen(e.name, 80)); }

std::string Trimmed(const std::string& s) { return std::string(plat::TrimText(s)); }

// What a layer name of the target version may hold. From R13 on a name may
// carry any printable character but < > / \ " : ; ? * | = ` and up to 255
// of them (the list's entries hold 79); R12 keeps $, -, _, digits and
// letters, at most 31.
bool CarriedChar(unsigned char c, int16_t version) {
  if (version < 13) return ValidChar(c);
  if (c < 0x20 || c == 0x7F) return false;
  return std::strchr("<>/\\\":;?*|=`", c) == nullptr;
}
size_t NameRoom(int16_t version) { return version < 13 ? 31 : 79; }

// The layers renamed for the file of the export in progress (by layer):
// the drawing's name and the file's.
std::map<uint32_t, std::pair<std::string, std::string>> g_renamed;

std::string FoldCase(std::string s) {
  s = plat::UpperText(plat::kAsciiCase, s);
  return s;
}

// Gives every entry a name the version carries: a character it cannot carry
// becomes "_", a name too long is cut, and a name that then equals another
// gets "_2", "_3" ... Each renaming is kept for the closing line.
void FitLayerNames(TExportLayerEntry* head, int16_t version) {
  std::set<std::string> taken;
  for (TExportLayerEntry* e = head; e; e = e->next) taken.insert(FoldCase(Trimmed(EntryName(*e))));
  for (TExportLayerEntry* e = head; e; e = e->next) {
    const std::string was = EntryName(*e);
    std::string name = Trimmed(was);
    for (char& c : name)
      if (!CarriedChar(static_cast<unsigned char>(c), version)) c = '_';
    if (name.empty()) name = "_";
    if (name.size() > NameRoom(version)) name.resize(NameRoom(version));
    if (name == was) continue;
    taken.erase(FoldCase(Trimmed(was)));
    const std::string stem = name;
    for (int n = 2; taken.count(FoldCase(name)); ++n) {
      const std::string tail = "_" + std::to_string(n);
      name = stem.substr(0, std::min(stem.size(), NameRoom(version) - tail.size())) + tail;
    }
    taken.insert(FoldCase(name));
    std::memset(e->name, 0, sizeof e->name);
    std::memcpy(e->name, name.data(), std::min<size_t>(name.size(), 79));
    auto it = g_renamed.find(e->layerAddr);
    if (it == g_renamed.end()) g_renamed[e->layerAddr] = {was, name};
    else it->second.second = name;
  }
}

}  // namespace

void ExportFitLayerNames(TExportLayerEntry* head, int16_t version) { FitLayerNames(head, version); }

std::vector<std::pair<std::string, std::string>> ExportLayersRenamed() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, names] : g_renamed) out.push_back(names);
  return out;
}

namespace {
// The renamings after the export's result on the info line.
void ShowRenamedLayers() {
  if (g_renamed.empty()) return;
  Str255 t;
  MsgSet(t, 255, kMsgLayersRenamed);
  bool first = true;
  for (const auto& [key, names] : g_renamed) {
    const std::string item = (first ? "" : ", ") + names.first + " -> " + names.second;
    if (t.len() + item.size() > 250) {
      MsgAddStr(t, 255, ", ...");
      break;
    }
    MsgAddStr(t, 255, item);
    first = false;
  }
  ShowInfoText(t);
}


// The percentage done with two decimals between two messages.
void ShowPercent(int16_t before, int32_t done, int32_t total) {
  Str255 t;
  MsgSet(t, 255, before);
  char pct[32];
  std::snprintf(pct, sizeof pct, " %.2f ", total > 0 ? 100.0 * done / total : 100.0);
  MsgAddStr(t, 255, pct);
  MsgAdd(t, 255, 957);
  ShowPromptText(t);
  ExchangeTitleShow(plat::OemToChar(t.view()));
}

std::string DrawingFileName() {
  if (!Dwg()) return {};
  return Dwg()->name.str() + ".VX6";
}

}  // namespace

// ---- Layer list --------------------------------------------------------------------------

TExportLayerEntry*& ExportLayerList() { return g_layers; }

bool ExportNameValid(const std::string& name) {
  const std::string t = Trimmed(name);
  for (unsigned char c : t)
    if (!ValidChar(c)) return false;
  return true;
}

TExportLayerEntry* BuildExportLayerList(int16_t kind) {
  // The entries are packed records (their links are not aligned): linked
  // through the members, never through pointers to them.
  TExportLayerEntry *head = nullptr, *last = nullptr;
  if (!Dwg()) return nullptr;
  TLyrRec l;
  TLglAddr at = Dwg()->firstLayer;
  for (int guard = 0; !IsNil(at) && guard < 100000 && GetLyr(at, l); ++guard) {
    const bool on = LyrIsOn(l.own);
    if (kind == 2 || on) {
      auto* e = new TExportLayerEntry{};
      Str255 longName;
      std::string name;
      if (LyrGetLongName(l.own, longName) && longName.len() >= 7) {
        // The whole long name: what the file's version cannot carry is
        // renamed for it (FitLayerNames) and said, never in silence.
        name = longName.str().substr(0, 79);
      } else {
        name = std::string(l.name, kLyrNameLen);
        name.resize(plat::TrimTextRightOf(name, " ").size());
      }
      std::memcpy(e->name, name.data(), std::min<size_t>(name.size(), 79));
      e->layerAddr = AddrKey(l.own);
      e->colour = l.color;
      e->visible = on ? 1 : 0;
      e->group = l.group;
      if (last) last->next = e;
      else head = e;
      last = e;
    }
    at = l.next;
  }
  return head;
}

void DxfExportLayersFree() { FreeExportLayerList(g_layers); }

void FreeExportLayerList(TExportLayerEntry*& head) {
  while (head) {
    TExportLayerEntry* n = head->next;
    delete head;
    head = n;
  }
  ExportRun().layers = nullptr;
  ExportRun().layerNames.clear();
  g_renamed.clear();
}

void ExportLayerListIndex() {
  TExportRun& run = ExportRun();
  run.layers = g_layers;
  run.layerNames.clear();
  for (TExportLayerEntry* e = g_layers; e; e = e->next) run.layerNames.emplace(e->layerAddr, EntryName(*e));
}

bool LayerInExportList(const TLglAddr& layer) { return ExportRun().layerNames.count(AddrKey(layer)) != 0; }

bool ExportNameValidFor(const std::string& name, int16_t version) {
  const std::string t = Trimmed(name);
  if (t.size() > NameRoom(version)) return false;
  for (unsigned char c : t)
    if (!CarriedChar(c, version)) return false;
  return true;
}

TExportLayerEntry* FindInvalidLayerName(TExportLayerEntry* position, std::string& name, int16_t version) {
  for (TExportLayerEntry* e = position; e; e = e->next) {
    const std::string n = EntryName(*e);
    if (!ExportNameValidFor(n, version)) {
      name = n;
      return e;
    }
  }
  return nullptr;
}

// ---- Header and totals ------------------------------------------------------------------

float ExportScaleOf(int16_t system, int16_t* infoMsg) {
  float scale = 32;
  int16_t msg = 2389;
  switch (system) {
    case 3: case 8: case 9: scale = 1000.0f / 0.79375f, msg = 2390; break;
    case 6: scale = 10.0f / 0.79375f, msg = 2391; break;
    case 7: scale = 1.0f / 0.79375f, msg = 2392; break;
    default: break;
  }
  if (infoMsg) *infoMsg = msg;
  return scale;
}

void BuildExportHeader(TExportHeader& h) {
  std::memset(&h, 0, sizeof h);
  const int16_t system = KernelGlobals ? KernelGlobals->UnitFormat : 0;
  int16_t msg = 0;
  const float scale = ExportScaleOf(system, &msg);
  ExportRun().scale = scale;
  InfoMsg(msg);
  static const int16_t kUnitDisplay[] = {2, 5, 1, 1, 4, 3};
  h.unitDisplay = system >= 0 && system <= 5 ? kUnitDisplay[system] : 1;
  h.measureSystem = system;
  if (KernelGlobals) {
    const TKernelGlobals& g = *KernelGlobals;
    h.viewCentre[0] = (g.ScreenMapLeft + g.ScreenMapRight) / 2 / scale;
    h.viewCentre[1] = (g.ScreenMapBottom + g.ScreenMapTop) / 2 / scale;
    h.viewHeight = g.ScreenMapTop - g.ScreenMapBottom;
    h.elevation = g.CurBase / scale;
    h.thickness = (g.CurHite - g.CurBase) / scale;
  }
  // The layers' stored extents, brought up to date first.
  if (Dwg() && Dwg()->open) LyrAllUpdateExtents();
  // The listed steps start from the current layer's box and widen only its
  // x and y by the layers that are on, so with one storey of several shown
  // the header gave that storey's heights alone (z 2680..2680) while the
  // file holds every layer (z 0..8572). The header covers what the file
  // holds instead: the box of every layer the entity walk writes (all
  // layers or those that are on, as the run is set, and in the export's
  // layer list), heights too, since a reader fits its view to that box.
  TVec3 lo{0, 0, 0}, hi{0, 0, 0};
  if (Dwg()) {
    bool any = false;
    TLyrRec l;
    TLglAddr at = Dwg()->firstLayer;
    for (int guard = 0; !IsNil(at) && guard < 100000 && GetLyr(at, l); ++guard) {
      if (l.cnt > 0 && (DxfOutAllLayers || LyrIsOn(l.own)) && LayerInExportList(l.own)) {
        lo = any ? TVec3{std::min(lo.x, l.min.x), std::min(lo.y, l.min.y), std::min(lo.z, l.min.z)} : l.min;
        hi = any ? TVec3{std::max(hi.x, l.max.x), std::max(hi.y, l.max.y), std::max(hi.z, l.max.z)} : l.max;
        any = true;
      }
      at = l.next;
    }
  }
  SetScaled(h.extMin, lo);
  SetScaled(h.extMax, hi);
  h.limMinX = h.extMin[0];
  h.limMinY = h.extMin[1];
  h.limMaxX = h.extMax[0];
  h.limMaxY = h.extMax[1];
}

int32_t ExportEntityTotal(int16_t scanKind) {
  int32_t total = 0;
  if (!Dwg()) return 0;
  TLyrRec l;
  TLglAddr at = Dwg()->firstLayer;
  for (int guard = 0; !IsNil(at) && guard < 100000 && GetLyr(at, l); ++guard) {
    if (scanKind == 2 || LyrIsOn(l.own)) total += l.cnt;
    at = l.next;
  }
  return total;
}

// ---- Passes ------------------------------------------------------------------------------

bool ExportSymbolPass() {
  TExportRun& run = ExportRun();
  ExportRunReset();
  plat::DeleteFile(ShapeFileName(run.outputName, "shp"));
  PromptMsg(kMsgDxfPreparingSymbols);
  if (!Dwg()) return true;
  const int32_t total = Dwg()->symbolCount;
  TSymRec s;
  int32_t n = 0;
  for (TLglAddr at = SymFirst(); !IsNil(at) && n < 1000000 && SymGet(s, at); at = s.next) {
    ++n;
    ShowPercent(1908, n, total);
    if (CheckUserBreak() == 1) {
      ExchangeTitleRestore();
      return false;
    }
  }
  ExchangeTitleRestore();
  return true;
}

bool ExportEntityWalk(int16_t scanKind) {
  const int32_t total = ExportEntityTotal(scanKind);
  TExchangeProgress* form = AnzeigeCreate();
  form->SetRange(0, total);
  form->SetCaption(ExportRun().outputName);
  form->Show();
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, scanKind == 2 ? kScanAllLayers : kScanLayersOn);
  PromptMsg(kMsgDxfExportingEntities);
  TEntRec e;
  int32_t counter = 0;
  int32_t shown = -1;
  TLglAddr layer{0xFFFF, 0};
  std::string layerName;
  bool done = true;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (LayerInExportList(e.layer)) {
      TEntRec copy = e;
      ExportEntity(copy);
    }
    ++counter;
    const int32_t pct = total > 0 ? int32_t(10000.0 * counter / total) : 10000;
    if (pct != shown) {
      shown = pct;
      ShowPercent(1909, counter, total);
    }
    if (!LglAddrEqual(e.layer, layer)) {
      layer = e.layer;
      TLyrRec l;
      layerName = GetLyr(e.layer, l) ? Trimmed(std::string(l.name, kLyrNameLen)) : std::string();
    }
    if (ExchangeProgressStep(form, counter, layerName)) {
      done = false;
      break;
    }
  }
  form->Close();
  ExchangeTitleRestore();
  return done;
}

bool IsDwgName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string x = name.substr(name.size() - 4);
  x = plat::LowerText(plat::kAsciiCase, x);
  return x == ".dwg";
}

void SetExportSavedHook(TExportSavedHook hook) { g_saved = hook; }

static ShortStr<255> CountedOf(const std::string& s) { return ShortStr<255>(s); }

// The drawing into the opened writer: header, layers, the symbol pass and
// the entity walk, then the save; true when the file was saved, else why
// not in `why` (stopped by the user, or the file refused).
static bool WriteDrawing(const DwgDxfWEntries& w, char* err, const std::string& outputName, int16_t version,
                         std::string& why) {
  TExportRun& run = ExportRun();
  bool saved = false;
  ExportLayerListIndex();  // the form may have reduced the list
  const int16_t scanKind = DxfOutAllLayers ? 2 : 1;
  TExportHeader header;
  BuildExportHeader(header);
  w.AddVoxtHeader(header, err);
  DxfOutErrorSeal();
  TEntScan dims;
  ScanInit(dims);
  ScanSetKind(dims, scanKind == 2 ? kScanAllLayers : kScanLayersOn);
  ScanAddType(dims, VXEntDim);
  TEntRec e;
  bool hasDims = false;
  for (TLglAddr a = ScanFirst(dims); !IsNil(a) && !hasDims; a = ScanNext(e, dims))
    hasDims = EntGet(e, a) && LayerInExportList(e.layer);
  w.AddVoxtLayers(g_layers, hasDims ? 1 : 0, err);
  DxfOutErrorSeal();
  why = "export byl přerušen.";
  if (CheckUserBreak() != 1 && ExportSymbolPass()) {
    SetMoveVecBack();
    w.SettoModelSpace();
    if (ExportEntityWalk(scanKind)) {
      w.UpdateLayers(g_layers);
      const ShortStr<255> name = CountedOf(outputName);
      saved = w.SaveFile(name, version, err) >= 0;
      DxfOutErrorSeal();
      // The writer's own words when it gave any ("Nelze vytvořit soubor ...",
      // a platform text), else that it refused.
      if (!saved) why = err[0] ? plat::AnsiToUtf8(err) + "." : "knihovna zápisu DXF soubor odmítla zapsat.";
      else why.clear();
    } else {
      plat::DeleteFile(ShapeFileName(outputName, "shx"));
    }
  }
  run.blocks.clear();
  run.blockOfPair.clear();
  run.dimStyles.clear();
  return saved;
}

// The run's last word on the info line: the file written, or why not. The
// run's own steps end with the prompt's "Export DXF ukončen." and leave the
// info line at its first text ("načítám knihovnu zápisu..."), which a user
// reads as a run that still works or hangs, also when nothing was written;
// so the run now ends by saying what it did.
// A written file's line names its folder too: the file dialog may have
// been opened in a folder the user did not choose (the program's working
// folder), and a user who looks beside the drawing is told where it went.
static void SayExportResult(const std::string& outputName, bool saved, const std::string& why) {
  std::string shown = plat::AnsiToUtf8(outputName), folder;
  for (char& c : shown)
    if (c == '\\') c = '/';
  if (const size_t slash = shown.find_last_of('/'); slash != std::string::npos) {
    folder = shown.substr(0, slash == 0 ? 1 : slash);
    shown.erase(0, slash + 1);
  }
  // Straight quotes: the info line's code page has no Czech ones. The
  // facility file is written by the same run and named as what it is.
  const std::string title = ExportRun().facility ? "Export VFM" : "Export DXF";
  const std::string text =
      saved ? title + ": soubor \"" + shown + "\" je zapsán" + (folder.empty() ? "" : " ve složce \"" + folder + "\"") + "."
            : title + ": soubor \"" + shown + "\" nebyl zapsán: " + why;
  ShowInfoText(Str255(plat::Utf8ToOem(text)));
}

bool DxfExportRun(const std::string& outputName, int16_t version, bool assignForm) {
  TExportRun& run = ExportRun();
  run.outputName = outputName;
  run.version = version;
  run.shx = DxfRegIsTrue("DXFOUT_SHX");
  run.elements = DxfRegGet("DXFOUT_ELEMENTE", "TRUE") == "TRUE";
  if (!g_layers) {
    g_layers = BuildExportLayerList(2);
    g_renamed.clear();
  }
  FitLayerNames(g_layers, version);
  ExportLayerListIndex();
  InfoMsg(kMsgDxfLoadingWriter);
  bool saved = false;
  if (!DxfOutBind()) {
    DxfOutUnbind();
    SayExportResult(outputName, false,
                    "knihovnu zápisu DXF " + DllDisplayName(kDxfOutLibrary) +
                        " nelze načíst. Přeinstalujte balíček archdesk, nebo ve složce programu spusťte ./run.sh.");
    return false;
  }
  const DwgDxfWEntries& w = *DxfOut();
  DxfOutErrorClear();
  char* err = DxfOutErrorText();
  Str255 folder;
  GetPath(6, folder);
  std::string f = folder.str();
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  const ShortStr<255> folderText = CountedOf(f);
  const bool init = w.InitAcad(folderText, err) != -1;
  DxfOutErrorSeal();
  bool busy = false;
  std::string why;
  if (!init) {
    why = "knihovnu zápisu DXF nelze připravit.";
  } else if (CheckUserBreak() == 1) {
    why = "export byl přerušen.";
  } else {
    BusyCursorOn();
    busy = true;
    const bool created = w.CreateNewFile(version, err) != -1;
    DxfOutErrorSeal();
    if (!created || CheckUserBreak() == 1) {
      why = created ? "export byl přerušen." : "výkres DXF nelze založit.";
      FreeLineTypeList(1);
      FreeLineTypeList(2);
      FreeFontList(1);
    } else if (PrepareExport(assignForm)) {
      saved = WriteDrawing(w, err, outputName, version, why);
    } else {
      why = "nastavení exportu bylo zrušeno.";
    }
    w.CloseAll(err);
    DxfOutErrorSeal();
    if (run.shx) WriteShapeFile();
    FreeLineTypeList(1);
    FreeLineTypeList(2);
    FreeFontList(1);
    FreeFontList(2);
    PromptMsg(kMsgDxfExportDone);
  }
  // The result, then the layers the version made rename (that list is
  // worth the line more than the result the prompt's end already tells).
  SayExportResult(outputName, saved, why);
  if (saved) ShowRenamedLayers();
  if (saved && g_saved) g_saved(DrawingFileName(), outputName);
  if (busy) BusyCursorOff();
  if (err[0]) {
    // The writer's texts are platform texts; the prompt line shows the
    // program's code page.
    const Str255 t{plat::CharToOem(std::string(err))};
    ShowPromptText(t);
  }
  DxfOutUnbind();
  return saved;
}

void ExportLayerListStart(int16_t version) {
  FreeExportLayerList(g_layers);
  g_layers = BuildExportLayerList(2);
  g_renamed.clear();
  FitLayerNames(g_layers, version);
}
