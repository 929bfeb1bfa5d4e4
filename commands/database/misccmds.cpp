// The small commands of the drawing database: pause, display rebuild,
// reference drawings, the zone choice and the element-databank switch.
#include "commands/database/misccmds.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "commands/database/cmdkit.h"
#include "commands/database/dbcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "libs/vxformat/settings.h"

namespace {

// ---- 107 -------------------------------------------------------------------------------

struct TPauseState {
  TCmdInputRec input;
};

// ---- 1142 ------------------------------------------------------------------------------

struct TElemDisplayState {
  TMenuKeyArgRec key;
};

constexpr int16_t kElemKeys[3] = {kMsgElemOffKey, kMsgElemOnKey, kMsgElemHeldKey};
constexpr int16_t kElemInfo[3] = {kMsgElemOff, kMsgElemOn, kMsgElemHeld};

// ---- 1134 ------------------------------------------------------------------------------

constexpr int16_t kMsgZoneMenuTitle = 3104;  // "Zóna"
enum : int16_t { kZoneMenu = 1, kZoneName = 2, kZoneBase = 3, kZoneTop = 4 };
constexpr int16_t kLengthKeyStop = 402;  // the key that ends a length input like the exit key
constexpr int kZonePrevSlot = 16, kZoneNextSlot = 17, kZoneNewSlot = 18;

struct TZoneState {
  int16_t step;
  int16_t page;
  TMenuKeyArgRec key;
  TEditStringArgs edit;
  unsigned char text[133];  // the line editor's buffer (capacity 132)
  Str255 prompt;            // the caller's prompt, shown again after the name input
  TZoneArgRec own;          // the answer when the caller handed no record
  ShortStr<kZoneNameLen> name;  // the new zone's name while its heights are asked
  float base, top;              // the new zone's heights (internal units)
  TGetLengthKeysArgs length;
};

// A ceiling: a closed polyline of polyline kind 2 (the ceiling command's),
// its top at the polyline's top height.
constexpr int16_t kCeilingKind = 2;

bool Usable(float v) { return v > -1e9f && v < 1e9f; }

// Calls f(layer, zone name) for every layer of the open drawing that lies
// in a zone, first to last.
template <class F>
void ForEachZoneLayer(F f) {
  TPageFile* file = CurDwgFile();
  if (!file) return;
  int guard = 0;
  TLyrRec l;
  for (TLglAddr at = LyrFirst(file); !IsNil(at) && guard < 65536 && GetLyr(at, l); at = l.next, ++guard) {
    ShortStr<kZoneNameLen> zone, suffix;
    ShortStr<kZoneGroupLen> group;
    if (LyrZoneParts(l, zone, group, suffix) && !zone.empty()) f(l, zone.str());
  }
}

// The highest storey of the drawing's zones: the zone whose top lies
// highest, its top the top of its ceilings (on any of its layers) where it
// has one, else the top of its working space; `height` its working space's
// height. False when the drawing has no zone with a working space.
bool HighestStorey(float& top, float& height) {
  struct TStorey {
    float base = 0, hite = 0, ceiling = -1e30f;
    bool space = false;
  };
  std::vector<std::pair<std::string, TStorey>> zones;
  ForEachZoneLayer([&](const TLyrRec& l, const std::string& zone) {
    auto it = std::find_if(zones.begin(), zones.end(), [&](const auto& z) { return z.first == zone; });
    if (it == zones.end()) it = zones.insert(zones.end(), {zone, TStorey{}});
    TStorey& st = it->second;
    float b = 0, h = 0;
    if (LyrGetWorkspace(l, b, h) && Usable(b) && Usable(h) && (!st.space || h > st.hite)) {
      st.base = b, st.hite = h, st.space = true;
    }
    TEntScan scan;
    ScanInitFile(scan, CurDwgFile(), l.own);
    ScanAddType(scan, VXEntPln);
    TEntRec e;
    for (TLglAddr ea = ScanFirst(scan); !IsNil(ea) && EntGet(e, ea); ea = ScanNext(e, scan))
      if (e.pln.Typ == kCeilingKind && Usable(e.pln.hite) && e.pln.hite > st.ceiling) st.ceiling = e.pln.hite;
  });
  bool found = false;
  for (const auto& [name, st] : zones) {
    if (!st.space) continue;
    const float t = st.ceiling > -1e29f ? std::max(st.ceiling, st.hite) : st.hite;
    if (!found || t > top) top = t, height = st.hite - st.base, found = true;
  }
  return found;
}

// The heights a new zone is offered: above the drawing's zones, the next
// storey: its base the top of the highest zone (its ceiling's top where it
// has a ceiling), its top that zone's height above it; without zones the
// drawing's current base and its current top when that lies above the base.
// A top not above the base becomes a storey of the default height.
void ZoneHeightsOffered(float& base, float& top) {
  float highest = 0, height = 0;
  if (HighestStorey(highest, height)) {
    base = highest;
    top = base + height;
  } else {
    base = KernelGlobals ? KernelGlobals->CurBase : DwgGetF32(kS1BaseHeight);
    top = KernelGlobals ? KernelGlobals->CurHite : DwgGetF32(kS1TopHeight);
  }
  if (!Usable(base)) base = 0;
  if (!(top > base && top < 1e9f)) top = base + kZoneHeightDefault;
}

// Makes the new zone's layer in the caller's group with the heights asked;
// false (reported) when it cannot be made.
bool ZoneMake(const TZoneState& s, const TZoneArgRec& a) {
  ShortStr<kZoneGroupLen> group(a.group.empty() ? std::string_view("CON") : a.group.view());
  TLyrRec l;
  if (!ZoneLyrGet(s.name, group, true, l) || !LyrSetWorkspace(l, s.base, s.top)) {
    DbCmdInfo(kMsgZoneNotMade);
    return false;
  }
  return true;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ZoneBefore(const std::string& a, const std::string& b) {
  bool da = AllDigits(a), db = AllDigits(b);
  if (da && db) {
    // By value: fewer significant digits first, then digit by digit.
    size_t za = a.find_first_not_of('0'), zb = b.find_first_not_of('0');
    std::string_view va = za == std::string::npos ? "" : std::string_view(a).substr(za);
    std::string_view vb = zb == std::string::npos ? "" : std::string_view(b).substr(zb);
    if (va.size() != vb.size()) return va.size() < vb.size();
    if (va != vb) return va < vb;
    return a < b;
  }
  if (da != db) return da;
  return a < b;
}

void ZoneAnswer(TZoneArgRec& a, uint8_t answer, std::string_view zone, int16_t key) {
  a.answer = answer;
  a.zone = zone;
  a.key = key;
}

// Handles the answer of the step that ran; false when the command ends.
bool ZoneStep(TZoneState& s, TZoneArgRec& a) {
  std::vector<std::string> zones;
  ZoneNamesList(zones);
  const int count = int(zones.size());
  const bool canNew = a.flag != 0 || zones.empty();
  if (s.step == kZoneMenu) {
    const int16_t key = s.key.key;
    const int slot = FnKeyIndex(key);
    if (key == kKeyExit) {
      ZoneAnswer(a, 2, "", key);
      return false;
    }
    if (slot >= 1 && slot <= kZonesPerPage) {
      int index = s.page * kZonesPerPage + slot - 1;
      if (index < count) {
        ZoneAnswer(a, 0, zones[size_t(index)], key);
        return false;
      }
    } else if (slot == kZonePrevSlot && s.page > 0) {
      --s.page;
    } else if (slot == kZoneNextSlot && (s.page + 1) * kZonesPerPage < count) {
      ++s.page;
    } else if (slot == kZoneNewSlot && canNew) {
      s.step = kZoneName;
    }
    return true;
  }
  if (s.step == kZoneBase || s.step == kZoneTop) {
    // The new zone's heights: the exit key leaves them and the zone unmade.
    const int16_t key = s.length.endKey;
    if (key == kKeyExit || key == kLengthKeyStop) {
      s.step = kZoneMenu;
      return true;
    }
    if (s.step == kZoneBase) {
      if (!(s.top > s.base)) s.top = s.base + kZoneHeightDefault;
      s.step = kZoneTop;
      return true;
    }
    if (!(s.top > s.base)) {
      DbCmdInfo(kMsgZoneTopNotAbove);
      return true;  // the top is asked again
    }
    s.step = kZoneMenu;
    if (!ZoneMake(s, a)) return true;
    ZoneAnswer(a, 0, s.name.view(), 0);
    return false;
  }
  // The new zone's name.
  s.step = kZoneMenu;
  if (s.edit.endedByKey) return true;
  std::string name = TrimBlanks(StrView(s.text));
  if (name.empty()) return true;
  if (name.find('@') != std::string::npos || name.size() > size_t(kZoneNameLen)) {
    DbCmdInfo(kMsgZoneBadName);
    return true;
  }
  if (std::find(zones.begin(), zones.end(), name) == zones.end()) {
    // A zone is a storey: its base and top are asked before it is made.
    s.name = name;
    ZoneHeightsOffered(s.base, s.top);
    s.step = kZoneBase;
    return true;
  }
  ZoneAnswer(a, 0, name, 0);
  return false;
}

int16_t ZoneDisplay(TZoneState& s, const TZoneArgRec& a) {
  int16_t result = kResultDone;
  if (s.step == kZoneName) {
    s.text[0] = 0;
    DbCmdPrompt(kMsgZoneNewPrompt);
    CallEditString(s.text, kZoneNameLen, s.edit, result);
    return result;
  }
  if (s.step == kZoneBase || s.step == kZoneTop) {
    s.length = TGetLengthKeysArgs{};
    CallGetLengthKeys(s.step == kZoneBase ? kMsgZoneBasePrompt : kMsgZoneTopPrompt,
                      s.step == kZoneBase ? &s.base : &s.top, 0, s.length, result);
    return result;
  }
  std::vector<std::string> zones;
  ZoneNamesList(zones);
  const int count = int(zones.size());
  const bool canNew = a.flag != 0 || zones.empty();
  const int pages = std::max(1, (count + kZonesPerPage - 1) / kZonesPerPage);
  s.page = int16_t(std::clamp<int>(s.page, 0, pages - 1));
  DbCmdKeysClear();
  // The zones' menu names itself: the caller's name (the walls menu's
  // "ZAK otv." under Místnost) would name another menu.
  DbCmdMenuName(kMsgZoneMenuTitle);
  FnKeyBar().prompt = s.prompt.str();
  ShowPromptText(s.prompt);
  for (int i = 0; i < kZonesPerPage; ++i) {
    int index = s.page * kZonesPerPage + i;
    if (index < count) DbCmdKeyLabel(i + 1, zones[size_t(index)]);
  }
  if (s.page > 0) DbCmdKeyMsg(kZonePrevSlot, kMsgZonePrevKey);
  if ((s.page + 1) * kZonesPerPage < count) DbCmdKeyMsg(kZoneNextSlot, kMsgZoneNextKey);
  if (canNew) DbCmdKeyMsg(kZoneNewSlot, kMsgZoneNewKey);
  DbCmdKeyExit();
  CallMenuKey(s.key, result);
  return result;
}

}  // namespace

// ---- Zones -----------------------------------------------------------------------------

void ZoneNamesList(std::vector<std::string>& out) {
  out.clear();
  ForEachZoneLayer([&](const TLyrRec&, const std::string& z) {
    if (std::find(out.begin(), out.end(), z) == out.end()) out.push_back(z);
  });
  std::sort(out.begin(), out.end(), ZoneBefore);
}

// ---- Commands ----------------------------------------------------------------------------

int16_t CmdPause(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPauseState> kPrompts{
      [](TPauseState& s, void*) -> int16_t {
        DbCmdInfo(kMsgPressKey);
        int16_t result = kResultDone;
        WaitInput(1, s.input, result);
        return result;
      },
      [](TPauseState&) -> int16_t { return kResultDone; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

int16_t CmdScreenRefresh(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void*) {
    if (IDbUiPort* ui = DbUi()) ui->RebuildDisplay();
    Str255 prompt(FnKeyBar().prompt);
    ShowPromptText(prompt);
  }};
  return RunCmdAtOnce(kOnce, mode, arg);
}

namespace {

int16_t ElemDisplayShow(TElemDisplayState& s) {
  TOpenDrawing* d = Dwg();
  DbCmdKeysClear();
  for (int i = 0; i < 3; ++i) DbCmdKeyToggle(i + 1, kElemKeys[i], d->DbElementDisplay == i);
  DbCmdKeyExit();
  DbCmdPrompt(kMsgElemPrompt);
  int16_t result = kResultDone;
  CallMenuKey(s.key, result);
  return result;
}

}  // namespace

int16_t CmdElemDisplay(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TElemDisplayState> kPrompts{
      [](TElemDisplayState& s, void*) -> int16_t { return ElemDisplayShow(s); },
      [](TElemDisplayState& s) -> int16_t {
        if (s.key.key == kKeyExit) return kResultDone;
        int slot = FnKeyIndex(s.key.key);
        if (slot >= 1 && slot <= 3) {
          Dwg()->DbElementDisplay = uint8_t(slot - 1);
          DbCmdInfo(kElemInfo[slot - 1]);
          return kResultDone;
        }
        return ElemDisplayShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

namespace {

// The caller's record, or the command's own without one.
TZoneArgRec& ZoneRec(TZoneState& s, TZoneArgRec* arg) { return arg ? *arg : s.own; }

}  // namespace

int16_t CmdZone(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TZoneState, TZoneArgRec> kPrompts{
      [](TZoneState& s, TZoneArgRec* arg) -> int16_t {
        s.step = kZoneMenu;
        s.prompt = FnKeyBar().prompt;
        if (!CurDwgFile()) {
          ZoneAnswer(ZoneRec(s, arg), 2, "", 0);
          return kResultDone;
        }
        return ZoneDisplay(s, ZoneRec(s, arg));
      },
      [](TZoneState& s, TZoneArgRec* arg) -> int16_t {
        TZoneArgRec& a = ZoneRec(s, arg);
        if (!ZoneStep(s, a)) {
          FnKeyBar().prompt = s.prompt.str();
          return kResultDone;
        }
        return ZoneDisplay(s, a);
      },
      [](TZoneState& s, TZoneArgRec*) { FnKeyBar().prompt = s.prompt.str(); }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

void RegisterMiscDbCommands() {
  const TCmdEntry table[] = {
      {kCmdPause, CmdPause},
      {kCmdScreenRefresh, CmdScreenRefresh},
      {kCmdXref, CmdXref},
      {kCmdZone, CmdZone},
      {kCmdElemDisplay, CmdElemDisplay},
  };
  RegisterCommands(table, int(std::size(table)));
}
