// The DXF import run: one file into the open drawing through the reader
// library, as one undo step.
#include "exchange/dxfimport.h"

#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "kernel/base/msgnumbers.h"
#include "platform/text/codepage.h"
#include "exchange/dwgreader.h"
#include "exchange/dxfindlg.h"
#include "exchange/dxfsettings.h"
#include "exchange/textbits.h"
#include "exchange/importassign.h"
#include "exchange/importctx.h"
#include "exchange/progress.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/appendrun.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "platform/text/numtext.h"

// ---- Run state ------------------------------------------------------------------------

std::vector<TImportLineTypeMapEntry> ImportLineTypeMap;
std::vector<TImportHatchMapEntry> ImportHatchMap;
std::vector<TImportFontMapEntry> ImportFontMap;
std::vector<std::string> ImportLayerSkipList;
std::vector<TImportLayer> ImportLayerList;

void ImportConvReset();
void ImportPolyReset();
void ImportHatchReset();
void ImportTextReset();
void ImportBlockReset();

namespace {

// Told of every import that ran to its end (the office link's notice).
TDxfImportDoneHook g_importDone = nullptr;
using xtext::Msg;
using xtext::NoBlanks;
using xtext::Trim;
using xtext::Upper;
float gUnitFactor = 1000 / 0.79375f;
// The open file's own unit (empty outside a run) and whether its header
// named one; its entity count and the header values passed over.
std::string gFileUnit;
bool gFileUnitNamed = true;
TDwgFileFacts gFacts{-1, -1, 0, 0};
// The POLYLINE whose header was counted as kept while its vertices come:
// a polyline dropped before it is stored takes that count back.
bool gPolylineCounted = false;
// DXFIN_ACT_LAYER as the run read it (not asked per entity).
bool gOnCurrentLayer = false;
TDwgImportStats gStats;

// Lookups of the run, built once from the lists.
std::unordered_map<std::string, int16_t> gLineTypes;
std::unordered_map<std::string, bool> gSkip;
std::unordered_map<std::string, TLglAddr> gLayers;


std::string Field(const char* name) { return std::string(name, strnlen(name, DWGDXF_NAME_ROOM)); }

// The answers of the run's maps for the last few names the records of a
// space came with: files cycle through a few layers and line types, and the
// maps stay as they are for the whole run.
template <class T>
class TRecentNames {
 public:
  template <class Ask>
  T Get(const char* name, Ask ask) {
    for (const Slot& s : slots_)
      if (s.used && strncmp(s.name, name, DWGDXF_NAME_ROOM) == 0) return s.answer;
    Slot& s = slots_[next_++ % slots_.size()];
    strncpy(s.name, name, DWGDXF_NAME_ROOM);
    s.answer = ask(name);
    s.used = true;
    return s.answer;
  }

 private:
  struct Slot {
    char name[DWGDXF_NAME_ROOM];
    T answer;
    bool used = false;
  };
  std::array<Slot, 8> slots_{};
  size_t next_ = 0;
};


void ImportInfoMsg(int n) {
  ShortStr<255> t;
  MsgSet(t, 255, int16_t(n));
  ShowInfoText(t);
}

// Messages of the run's faults and closing lines.
constexpr int16_t kMsgDrawingFull = 7851, kMsgOf = 7852, kMsgStoreRefused = 7853, kMsgDamageCut = 7854,
                  kMsgDamageNumber = 7855, kMsgDamageRange = 7856, kMsgDamageBroken = 7857, kMsgAtLine = 7858,
                  kMsgAtByte = 7859, kMsgKeepAsk = 7860, kMsgKeepAskEnd = 7861, kMsgDamagedRefused = 7862,
                  kMsgDamagedKept = 7863, kMsgStopped = 7864, kMsgImagesLeft = 7865, kMsgUnitDefault = 7866,
                  kMsgHeaderSkipped = 7868, kMsgAttribsLost = 7881, kMsgAttDefsLost = 7882, kMsgKeptCount = 9744;
// The word after a count: " prvek", " prvky", " prvků".
constexpr int16_t kMsgEntityOne = 132, kMsgEntityFew = 8931, kMsgEntityMany = 133;

// The damage the reader reported for the open file: its kind, and its line
// or byte.
struct TReadDamage {
  int32_t kind = 0, where = 0, inBytes = 0;
};

void DamageText(ShortStr<255>& t, const TReadDamage& d) {
  const int16_t msg = d.kind == DWGDXF_DAMAGE_CUT      ? kMsgDamageCut
                      : d.kind == DWGDXF_DAMAGE_NUMBER ? kMsgDamageNumber
                      : d.kind == DWGDXF_DAMAGE_RANGE  ? kMsgDamageRange
                                                       : kMsgDamageBroken;
  MsgAdd(t, 255, msg);
  if (d.where > 0) {
    MsgAdd(t, 255, d.inBytes ? kMsgAtByte : kMsgAtLine);
    MsgAddInt(t, 255, d.where);
  }
}

// The closing line of a run that kept less than the file holds, or whose
// pictures were not built: never the ready text over lost data.
void ShowClosingLine(const TReadDamage& damage, int32_t count) {
  const bool full = ImportStoreFailed;
  ShortStr<255> t;
  if (full) {
    const TPageFile* f = CurDwgFile();
    MsgSet(t, 255, f && f->pageCount >= kMaxPages ? kMsgDrawingFull : kMsgStoreRefused);
    MsgAddInt(t, 255, gStats.kept);
    MsgAdd(t, 255, kMsgOf);
    MsgAddInt(t, 255, count);
  } else if (gStats.stopped) {
    MsgSet(t, 255, kMsgStopped);
    MsgAddInt(t, 255, gStats.kept);
    MsgAdd(t, 255, kMsgOf);
    MsgAddInt(t, 255, count);
  } else if (damage.kind > 0) {
    MsgSet(t, 255, kMsgDamagedKept);
    MsgAddInt(t, 255, gStats.kept);
    MsgAddStr(t, 255, " (");
    DamageText(t, damage);
    MsgAddStr(t, 255, ")");
  } else if (ImportImages.count > 0) {
    MsgSet(t, 255, kMsgReady);
  }
  if (ImportImages.count > 0) {
    MsgAdd(t, 255, kMsgImagesLeft);
    MsgAddInt(t, 255, ImportImages.count);
    if (!ImportImages.first.empty()) MsgAddStr(t, 255, " (" + ImportImages.first + (ImportImages.count > 1 ? ", ...)" : ")"));
  }
  // What the run took on its own: the unit of a file that names none, the
  // header values it passed over. They follow the run's result.
  const bool unitDefaulted = !gFileUnitNamed && DxfRegGet("DXFIN_UNIT", "").empty();
  // The ready text of a whole run counts what it kept: "Hotovo: načteno
  // 12 prvků".
  auto ready = [&] {
    std::string r = Msg(kMsgReady);
    r.resize(plat::TrimTextRightOf(r, " ").size());
    t = ShortStr<255>(r + ": " + Msg(kMsgKeptCount) + " " + std::to_string(gStats.kept));
    MsgAddPlural(t, 255, gStats.kept, kMsgEntityOne, kMsgEntityFew, kMsgEntityMany);
  };
  if (t.len() == 0 && (unitDefaulted || gFacts.skippedHeader > 0 || gStats.substitutes > 0)) ready();
  if (unitDefaulted) {
    if (t.len() > 0) MsgAddStr(t, 255, "; ");
    MsgAdd(t, 255, kMsgUnitDefault);
    MsgAddStr(t, 255, DwgImportFileUnit());
  }
  if (gFacts.skippedHeader > 0) {
    MsgAdd(t, 255, kMsgHeaderSkipped);
    MsgAddInt(t, 255, gFacts.skippedHeader);
  }
  auto names = [&](const std::vector<std::string>& lost, int16_t msg) {
    if (lost.empty()) return;
    if (t.len() == 0) ready();
    MsgAdd(t, 255, msg);
    for (size_t i = 0; i < lost.size(); ++i) {
      const std::string item = (i ? ", " : "") + lost[i];
      if (t.len() + item.size() > 230) {
        MsgAddStr(t, 255, ", ...");
        break;
      }
      MsgAddStr(t, 255, item);
    }
  };
  names(ImportAttribsLost, kMsgAttribsLost);
  names(ImportAttDefsLost, kMsgAttDefsLost);
  if (gStats.substitutes > 0) {
    // The characters the drawing could not hold, last.
    if (t.len() > 0) MsgAddStr(t, 255, "; ");
    MsgAdd(t, 255, kMsgImportSubstitutes);
    MsgAddStr(t, 255, std::to_string(gStats.substitutes));
  }
  if (t.len() == 0) ready();
  ShowInfoText(t);
}

// A run that ends before its entities (the assignment form cancelled, no
// layer to create): the info line says so. Only the library's error text
// used to be shown there, so such a run left "Načítám soubor DXF" standing
// as if it were still reading.
void ShowEndedEarly(const TReadDamage& damage) {
  ShortStr<255> t;
  if (damage.kind > 0) {
    MsgSet(t, 255, kMsgDamagedKept);
    MsgAddInt(t, 255, 0);
    MsgAddStr(t, 255, " (");
    DamageText(t, damage);
    MsgAddStr(t, 255, ")");
  } else {
    MsgSet(t, 255, kMsgStopped);
    MsgAddInt(t, 255, 0);
    MsgAdd(t, 255, kMsgOf);
    MsgAddInt(t, 255, gFacts.entities >= 0 ? gFacts.entities : 0);
  }
  ShowInfoText(t);
}
}  // namespace

void ImportLookupsBuild() {
  gLineTypes.clear();
  gSkip.clear();
  for (const TImportLineTypeMapEntry& m : ImportLineTypeMap) gLineTypes.emplace(m.name, m.number);
  for (const std::string& s : ImportLayerSkipList) gSkip.emplace(s, true);
  gLayers.clear();
  for (const TImportLayer& l : ImportLayerList) gLayers.emplace(Trim(l.name), l.layer);
}

void ImportMapsFree() {
  ImportLineTypeMap.clear();
  ImportHatchMap.clear();
  ImportFontMap.clear();
  ImportLayerSkipList.clear();
  gLineTypes.clear();
  gSkip.clear();
}

void ImportRunReset() {
  ImportConvReset();
  ImportPolyReset();
  ImportHatchReset();
  ImportTextReset();
  ImportBlockReset();
  gLayers.clear();
}

TLglAddr ImportLayerOf(const char* name) {
  if (!gOnCurrentLayer) {
    auto it = gLayers.find(Trim(Field(name)));
    if (it != gLayers.end()) return it->second;
  }
  return DwgCurLayer();
}

int16_t ImportLineTypeOf(const char* name) {
  auto it = gLineTypes.find(Field(name));
  return it == gLineTypes.end() ? 1 : it->second;
}

bool ImportLayerWanted(const char* name) { return gSkip.find(Trim(Field(name))) == gSkip.end(); }

// ---- Unit factor ------------------------------------------------------------------------

float DwgImportUnitFactorOf(const std::string& unitText) {
  const std::string unit = unitText.empty() ? Msg(2390) : unitText;
  if (unit == Msg(2389)) return 32;
  if (unit == "Feet") return 384;
  if (unit == Msg(2392)) return 1 / 0.79375f;
  if (unit == Msg(2391)) return 10 / 0.79375f;
  if (unit == Msg(2390)) return 1000 / 0.79375f;
  bool digits = !unit.empty();
  for (char c : unit)
    if (!(c == '.' || (c >= '0' && c <= '9'))) digits = false;
  double v = digits ? plat::NumOr(unit) : 0;
  if (!digits || v == 0 || !std::isfinite(v)) v = 1000;
  return float((1 / 0.79375) * v);
}

std::string DxfFileUnitOf(int32_t insUnits, int32_t measurement, bool& named) {
  named = true;
  switch (insUnits) {
    case 1: return Msg(2389);
    case 2: return "Feet";
    case 4: return Msg(2392);
    case 5: return Msg(2391);
    case 6: return Msg(2390);
    default: break;
  }
  // The other units of the header as millimetres per file unit.
  static const char* const kMillimetres[] = {
      nullptr,       nullptr, nullptr, "1609344",         nullptr, nullptr, nullptr, "1000000",
      "0.0000254",   "0.0254", "914.4", "0.0000001",      "0.000001", "0.001", "100", "10000",
      "100000",      "1000000000000", "149597870700000", nullptr, nullptr, "304.8006096"};
  if (insUnits >= 0 && insUnits < int32_t(std::size(kMillimetres)) && kMillimetres[insUnits])
    return kMillimetres[insUnits];
  // Unitless or no $INSUNITS: the measurement system decides.
  if (measurement == 0) return Msg(2389);
  if (measurement == 1) return Msg(2392);
  named = false;
  return Msg(2392);
}

std::string DwgImportFileUnit() { return gFileUnit.empty() ? Msg(2392) : gFileUnit; }

float DwgImportUnitFactor() {
  // The stored unit's default used to be metres, so a millimetre plan (the
  // usual Czech file, $INSUNITS 4 or none) came in 1000 times too large. An
  // empty DXFIN_UNIT now takes the unit the file's header names, and
  // millimetres when it names none (said in the closing line); a unit the
  // user chose in the assignment form stays chosen as before.
  std::string unit = DxfRegGet("DXFIN_UNIT", "");
  if (unit.empty()) unit = DwgImportFileUnit();
  gUnitFactor = DwgImportUnitFactorOf(unit);
  if (TDwgDxfReaderDll* r = DwgReader()) r->SetDxfFactor(gUnitFactor);
  return gUnitFactor;
}

float DwgImportCurrentUnitFactor() { return gUnitFactor; }

// ---- Layers ------------------------------------------------------------------------------

int16_t ImportLayersCreate() {
  ImportLayerList.clear();
  gOnCurrentLayer = DxfRegIsTrue("DXFIN_ACT_LAYER");
  if (gOnCurrentLayer) return 0;
  TDwgDxfReaderDll* r = DwgReader();
  TDwgLayerNode* head = nullptr;
  if (!r || r->GetAcadLayers(&head) == -1) return -1;
  TLyrRec current;
  if (!GetCurrentLyr(current)) {
    r->FreeLayerMem(head);
    return -1;
  }
  bool any = false;
  for (TDwgLayerNode* n = head; n; n = n->next) {
    const std::string name = Field(n->name);
    ShortStr<80> longName(name);
    TLyrRec l;
    TLglAddr at;
    bool isNew = false;
    if (!name.empty() && LyrFind(longName, at) && GetLyr(at, l)) {
      // An existing layer is reused.
    } else if (ImportLayerWanted(n->name)) {
      const int16_t res = LyrAddNew(-1, l);
      if (res != kLyrAddOk) {
        // A refused layer is reported; its entities go to the current layer.
        plat::MessageBox("Could not add layer", "", plat::MB_OK | plat::MB_ICONERROR);
        continue;
      }
      isNew = true;
    } else {
      continue;
    }
    const bool longNeeded = name.size() > 8 || LyrNameCheck(ShortStr<8>(name.substr(0, 8)), longName) == 1;
    if (isNew) {
      ShortStr<8> shortName;
      if (!longNeeded) shortName = name;
      else if (!LyrShortName(longName, shortName)) shortName = "IMPORT";
      LyrSetName(l, reinterpret_cast<const char*>(&shortName[1]), shortName.len());
    }
    l.color = n->color >= 1 && n->color <= 255 ? DxfColourTable[n->color - 1] : current.color;
    l.Visible = n->on == 0 ? 0 : 1;
    l.gridorg = current.gridorg;
    l.showdivs = current.showdivs;
    l.shw1divs = current.shw1divs;
    l.snapdivs = current.snapdivs;
    l.snapgrid = current.snapgrid;
    PutLyr(l);
    if (longNeeded && isNew) LyrSetLongName(l.own, longName);
    ImportLayerList.push_back({name, l.own, n->state == 1});
    any = true;
  }
  r->FreeLayerMem(head);
  ImportLookupsBuild();
  return any ? 0 : -1;
}

void ImportLayersSwitchOff() {
  for (const TImportLayer& n : ImportLayerList) {
    if (!n.switchOff) continue;
    TLyrRec l;
    if (!GetLyr(n.layer, l)) continue;
    l.group = 1;
    PutLyr(l);
  }
  ImportLayerList.clear();
  gLayers.clear();
}

void ZoomToImportExtents(float minX, float minY, float maxX, float maxY) {
  const float w = maxX - minX, h = maxY - minY;
  if (!(w > 1e-6f) || !(h > 1e-6f)) {
    ImportInfoMsg(kMsgWindowEmpty);
    return;
  }
  // The current view goes on the view history first.
  float cx = 0, cy = 0;
  ViewCentre(cx, cy);
  PushViewHistory(ViewZoomStep(), cx, cy);
  ViewCentreAt((minX + maxX) / 2, (minY + maxY) / 2);
  ZoomFitKeepCentre(w, h);
  RequestRedraw(480);
}

// ---- The run ------------------------------------------------------------------------------

namespace {
// A polyline still being collected is dropped: its count goes back.
void DiscardPendingPolyline() {
  PendingPolylineDiscard();
  if (gPolylineCounted && gStats.kept > 0) --gStats.kept;
  gPolylineCounted = false;
}

bool DwgImportSpace(const std::string& space, const std::string& file, char* error, int32_t count) {
  const std::string before = Msg(1909), after = Msg(957);
  BusyCursorOn();
  TExchangeProgress* form = AnzeigeCreate();
  form->SetRange(0, count > 0 ? count : 1);
  form->SetCaption(file);
  form->Show();
  TDwgDxfReaderDll* r = DwgReader();
  bool stopped = false;
  TRecentNames<bool> wantedLayers;
  bool insertSkipped = false;
  TRecentNames<int16_t> lineTypes;
  if (r->ReadSpace(ReaderText(space, false).c_str(), error) != -1) {
    int16_t status = 0;
    TDwgReaderEntity* ent = r->GetEntity(&status);
    ShowPromptText(ShortStr<1>(""));
    ShowInfoText(ShortStr<1>(""));
    while (ent) {
      ++gStats.entities;
      ImportMoveVector = TVec3{0, 0, 0};
      const TDwgReaderEntity& rec = *ent;
      bool wanted = wantedLayers.Get(rec.layer, ImportLayerWanted);
      // The attribute values of a reference on a layer not loaded go with it.
      if (rec.code == DWGDXF_INSERT) insertSkipped = !wanted;
      else if (rec.code != DWGDXF_ATTRIB) insertSkipped = false;
      if (rec.code == DWGDXF_ATTRIB && insertSkipped) wanted = false;
      if (!wanted && rec.code != DWGDXF_ATTRIB) ImportAttribsClose();
      if (wanted) {
        TEntRec e;
        ImportEntity(rec, e, ImportLayerOf(rec.layer), lineTypes.Get(rec.lineType, ImportLineTypeOf), rec.ltScale, 0);
      }
      if (ImportStoreFailed) {
        // The drawing refused this record: the run ends here, with what
        // was stored before it.
        r->FreeEntity(ent);
        DiscardPendingPolyline();
        stopped = true;
        break;
      }
      // Entities are counted, not the vertices, attributes and sequence
      // ends that belong to them (counting records said "2000001 kept" of a
      // drawing that held none); a polyline from its header on, taken back
      // when it is dropped before it is stored.
      if (rec.code == DWGDXF_SEQEND) gPolylineCounted = false;
      if (wanted && rec.code != DWGDXF_VERTEX && rec.code != DWGDXF_SEQEND && rec.code != DWGDXF_ATTRIB) {
        ++gStats.kept;
        if (rec.code == DWGDXF_POLYLINE) gPolylineCounted = true;
      }
      const int32_t pos = gStats.entities;
      const std::string_view layerText =
          wanted ? std::string_view(rec.layer, strnlen(rec.layer, DWGDXF_NAME_ROOM)).substr(0, 32) : std::string_view();
      const bool stop = ExchangeProgressStep(form, pos, layerText);
      r->FreeEntity(ent);
      if (stop) {
        DiscardPendingPolyline();
        stopped = true;
        break;
      }
      if (form->position == pos) {
        // The form was just updated: the prompt line follows it.
        const double pct = count > 0 ? std::round(double(pos) / count * 10000) / 100 : 100;
        ShortStr<255> t(before);
        MsgAddReal(t, 255, float(pct));
        MsgAddStr(t, 255, after);
        ShowPromptText(t);
        ExchangeTitleShow(plat::OemToChar(t.view()));
      }
      ent = r->GetEntity(&status);
    }
  }
  form->Close();
  ExchangeTitleRestore();
  BusyCursorOff();
  return !stopped;
}
}  // namespace

const TDwgImportStats& DwgImportLastStats() { return gStats; }

bool DwgImportRun(const std::string& fileName) {
  gStats = {};
  gFacts = TDwgFileFacts{-1, -1, 0, 0};
  gFileUnit.clear();
  gFileUnitNamed = true;
  gPolylineCounted = false;
  ImportRunReset();
  LoadColourTable("COLOR", "A_Color_");
  SetGaugeUsedColour(true);
  char error[DWGDXF_ERROR_ROOM] = {};
  const std::string file = Trim(fileName);
  ImportInfoMsg(kMsgDxfReading);
  bool done = false;
  TReadDamage damage;
  auto finish = [&](bool closeFile, bool unload) {
    if (closeFile) DwgReader()->CloseAll(error);
    if (unload) {
      BusyCursorOff();
      UnloadDwgDxfReader();
    }
    SetGaugeUsedColour(false);
    // The reader's texts are its own English words; the user reads them in
    // Czech from the message table.
    const std::string t = ReaderErrorText(error);
    if (!t.empty()) ShowInfoText(ShortStr<255>(ReaderErrorCzech(t)));
    gFileUnit.clear();
  };
  if (!LoadDwgDxfReader()) {
    SetGaugeUsedColour(false);
    return false;
  }
  TDwgDxfReaderDll* r = DwgReader();
  BusyCursorOn();
  ShortStr<255> support;
  GetPath(6, support);
  damage.kind = r->InitAcad(ReaderText(file).c_str(), ReaderText(support.view()).c_str(), error);
  if (damage.kind > 0 && r->DwgDxfDamage) r->DwgDxfDamage(&damage.where, &damage.inBytes);
  if (damage.kind == -1) {
    finish(false, true);
    return false;
  }
  if (r->DwgDxfFileFacts) r->DwgDxfFileFacts(&gFacts);
  gFileUnit = DxfFileUnitOf(gFacts.insUnits, gFacts.measurement, gFileUnitNamed);
  DwgImportUnitFactor();
  TDwgHeaderInfo header{};
  const int32_t count = r->ReadHeaderInfo(error, &header);
  BusyCursorOff();
  if (count == -1 || CheckUserBreak() != 0) {
    finish(true, true);
    if (ReaderErrorText(error).empty()) ShowEndedEarly(TReadDamage{});
    return false;
  }
  if (damage.kind > 0) {
    // Read only up to a fault: the user keeps what was read or gives up.
    std::memset(error, 0, sizeof error);
    ShortStr<255> q;
    DamageText(q, damage);
    MsgAdd(q, 255, kMsgKeepAsk);
    MsgAddInt(q, 255, count);
    MsgAdd(q, 255, kMsgKeepAskEnd);
    const int answer = plat::MessageBox(plat::OemToChar(q.view()), "", plat::MB_YESNO | plat::MB_ICONWARNING);
    if (answer != plat::IDYES) {
      ShortStr<255> t;
      MsgSet(t, 255, kMsgDamagedRefused);
      DamageText(t, damage);
      r->CloseAll(error);
      BusyCursorOff();
      UnloadDwgDxfReader();
      SetGaugeUsedColour(false);
      ShowInfoText(t);
      return false;
    }
  }
  TOpenDrawing* d = Dwg();
  double mv[3] = {0, 0, 0};
  for (int call = 1; call <= 4; ++call) {
    r->GetMoveVec(mv);
    if (call == 1) d->DxfInMoveOn = 0;
    if (call >= 2) d->DxfInMoveVec[call - 2] = mv[call - 2];
  }
  if (!ImportAssignFormFill()) {
    finish(true, true);
    ShowEndedEarly(damage);
    return false;
  }
  ImportInfoMsg(kMsgDxfCreatingLayers);
  if (DxfRegGet("DXFIN_Original_Position") == "FALSE") {
    r->SetMoveVec(d->DxfInMoveVec[0], d->DxfInMoveVec[1], d->DxfInMoveVec[2]);
    d->DxfInMoveOn = 1;
  } else {
    d->DxfInMoveVec[0] = d->DxfInMoveVec[1] = d->DxfInMoveVec[2] = 0;
    d->DxfInMoveOn = 0;
  }
  if (ImportLayersCreate() == -1) {
    ImportMapsFree();
    finish(true, true);
    // A drawing too full for the file's layers says so, not the last step.
    const TPageFile* f = CurDwgFile();
    if (f && f->pageCount >= kMaxPages) {
      ImportStoreRefused();
      ShowClosingLine(damage, gFacts.entities >= 0 ? gFacts.entities : count);
      ImportRunReset();
    } else {
      ShowEndedEarly(damage);
    }
    return false;
  }
  int16_t status = 0;
  r->ReadBlocks(&status);
  ImportInfoMsg(kMsgDxfConvertingEntities);
  bool completed = false;
  {
    // The entities are appended in one run of the drawing file.
    TAppendRunScope run(CurDwgFile());
    if (CheckUserBreak() == 0) {
      if (DwgImportSpace("*PAPER_SPACE", file, error, count))
        completed = DwgImportSpace("*MODEL_SPACE", file, error, count);
    }
    ImportPolylineEnd();
    // A polyline without its end record that the drawing refused.
    if (ImportStoreFailed && gPolylineCounted && gStats.kept > 0) --gStats.kept;
    gPolylineCounted = false;
  }
  gStats.stopped = !completed;
  gStats.storeFailed = ImportStoreFailed;
  if (r->GetTextSubstitutes) gStats.substitutes = r->GetTextSubstitutes();
  r->CloseAll(error);
  ZoomToImportExtents(header.minX, header.minY, header.maxX, header.maxY);
  if (!DxfRegIsTrue("DXFIN_ACT_LAYER")) ImportLayersSwitchOff();
  ImportMapsFree();
  ShowClosingLine(damage, gFacts.entities >= 0 ? gFacts.entities : count);
  gFileUnit.clear();
  SetGaugeUsedColour(false);
  UnloadDwgDxfReader();
  TLyrRec cur;
  if (GetCurrentLyr(cur)) d->pen.color = cur.color;
  ImportRunReset();
  done = completed;
  return done;
}

void SetDxfImportDoneHook(TDxfImportDoneHook hook) { g_importDone = hook; }

bool DwgImportStart(const std::string& file, int16_t settings) {
  (void)settings;  // the settings word is not read by the import
  ShortStr<255> t;
  MsgSet(t, 255, 2388);
  const int16_t flags = Dwg() ? Dwg()->DxfInFlags : 0;
  MsgAdd(t, 255, (flags & 2) ? 2389 : (flags & 4) ? 2392 : (flags & 8) ? 2391 : 2390);
  ShowInfoText(t);
  UndoBeginStep();
  // The office program hears of a completed import with the next save.
  if (DwgImportRun(file) && g_importDone) g_importDone(file);
  // One end of the step, also after a stop.
  UndoEndStep(kMsgImportUndo);
  return false;
}

void DwgImportFile(const std::string& file, bool flag) {
  const int16_t flags = Dwg() ? Dwg()->DxfInFlags : 0;
  DwgImportStart(file, int16_t(((flags & 64) ? 64 : 0) + (flag ? 128 : 0)));
}
