// The wall junction commands: the wall editing menu and its joins at a
// corner, a tee and an end, and the repair of partner walls after an edit.
#include "commands/building/walls/walljunctions.h"

#include "commands/building/walls/wallcmds.h"


#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "commands/database/misccmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/database/walljunc.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int kPartWalkLimit = 1 << 16;

// ---- Undo notes of the walls an operation may change -------------------------------

// The wall and the partner walls of its junctions.
void NoteWallAndPartners(const TEntRec& wall) {
  UndoNoteChanged(wall);
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < kPartWalkLimit && EntGetAt(p, a, wall.file);
       a = p.next, ++guard) {
    TEntRec partner, pj;
    if (p.kind == VXEntWallJunc && WallJuncGetPartner(p, partner, pj)) UndoNoteChanged(partner);
  }
}

// Every wall of the wall's layer (the end joins look for their partner
// there), and the partners of the wall.
void NoteLayerWalls(const TEntRec& wall) {
  NoteWallAndPartners(wall);
  if (IsNil(wall.layer)) return;
  TEntScan scan;
  ScanInitFile(scan, wall.file, wall.layer);
  ScanAddType(scan, VXEntWall);
  UndoNoteChangedScan(scan);
}

void Redraw() {
  if (IDbUiPort* ui = DbUi()) ui->Redraw();
}

// The wall nearest the point among those the drawing's pick admits.
bool PickWall(const TVec3& p, TEntRec& wall) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntWall);
  return EntPick(wall, p, scan, true, false);
}

// Where along the wall the point lies: below 0 towards the back end.
float EndingAt(const TEntRec& wall, const TVec3& p) {
  TVec3 q;
  Wrld2WaCo(wall.wall.Bound, p, q);
  return WaCoGetEnding(wall.wall.Bound, q);
}

// ---- The operations ------------------------------------------------------------------------
// Each runs inside the undo step its command opens; w2 and p2 are the
// second pick of the two-wall operations.

bool JoinCorner(TEntRec& w1, TEntRec& w2, const TVec3&, const TVec3& p2) {
  NoteWallAndPartners(w1);
  NoteWallAndPartners(w2);
  if (!WallJoinCorner(w1, w2, p2, true)) return false;
  return EntUpdate(w1) && EntUpdate(w2);
}

bool JoinTee(TEntRec& w1, TEntRec& w2, const TVec3& p1, const TVec3&) {
  NoteWallAndPartners(w1);
  NoteWallAndPartners(w2);
  if (!WallJoinTee(w1, w2, p1, true, true)) return false;
  return EntUpdate(w1) && EntUpdate(w2);
}

bool JoinEnd(TEntRec& w, TEntRec&, const TVec3& p, const TVec3&) {
  NoteLayerWalls(w);
  bool joined = WallJoinAtEndDirect(w, EndingAt(w, p), true, true);
  EntUpdate(w);
  if (!joined) DbCmdInfo(kMsgWallEndFree);
  return true;
}

bool UpdatePartners(TEntRec& w, TEntRec&, const TVec3&, const TVec3&) {
  WallFixJunctions(w, 1, true, true);
  DbCmdInfo(kMsgWallPartnersDone);
  return true;
}

bool JoinBothEnds(TEntRec& w, TEntRec&, const TVec3&, const TVec3&) {
  NoteLayerWalls(w);
  bool back = WallJoinAtEndQuick(w, kWallEndBack, true);
  bool front = WallJoinAtEndQuick(w, kWallEndFront, true);
  EntUpdate(w);
  if (!back && !front) DbCmdInfo(kMsgWallEndFree);
  return true;
}

using TWallApply = bool (*)(TEntRec& w1, TEntRec& w2, const TVec3& p1, const TVec3& p2);

struct TWallOp {
  int16_t picks;  // walls asked for: 1 or 2
  int16_t prompt1, prompt2;
  TWallApply apply;
};

constexpr TWallOp kCornerOp{2, kMsgWallFirstPrompt, kMsgWallSecondPrompt, JoinCorner};
constexpr TWallOp kTeeOp{2, kMsgWallTeeEndPrompt, kMsgWallTeeSidePrompt, JoinTee};
constexpr TWallOp kEndOp{1, kMsgWallEndPrompt, 0, JoinEnd};
constexpr TWallOp kPartnersOp{1, kMsgWallPartnersPrompt, 0, UpdatePartners};
constexpr TWallOp kBothEndsOp{1, kMsgWallBothPrompt, 0, JoinBothEnds};

void RunOp(const TWallOp& op, TEntRec& w1, TEntRec& w2, const TVec3& p1, const TVec3& p2) {
  UndoBeginStep();
  bool changed = op.apply(w1, w2, p1, p2);
  UndoEndStep(kMsgWallUndo);
  if (changed) Redraw();
}

// ---- The picking commands ------------------------------------------------------------------

enum : int16_t { kPickFirst = 1, kPickSecond = 2 };

struct TWallOpState {
  int16_t step;
  TPointArgRec point;
  TLglAddr first;  // the first wall picked
  TVec3 p1;        // and where
};

// Handles the answer of the pick that ran; false when the command ends.
bool WallOpStep(const TWallOp& op, TWallOpState& s) {
  if (s.point.resultKind != 0) {
    if (s.point.keyCode != kKeyExit) return true;
    if (s.step == kPickFirst) return false;
    s.step = kPickFirst;
    return true;
  }
  TEntRec w;
  const TVec3 p = s.point.point;
  if (!PickWall(p, w)) return true;
  if (s.step == kPickFirst) {
    if (op.picks == 1) {
      RunOp(op, w, w, p, p);
    } else {
      s.first = w.own;
      s.p1 = p;
      s.step = kPickSecond;
    }
    return true;
  }
  if (LglAddrEqual(w.own, s.first)) {
    DbCmdInfo(kMsgWallSameWall);
    return true;
  }
  TEntRec w1;
  if (EntGet(w1, s.first) && w1.kind == VXEntWall) RunOp(op, w1, w, s.p1, p);
  s.step = kPickFirst;
  return true;
}

// The prompt of the wall to pick and a point asked for.
int16_t AskWall(const TWallOp& op, TWallOpState& s) {
  DbCmdKeysClear();
  DbCmdKeyExit();
  DbCmdPrompt(s.step == kPickFirst ? op.prompt1 : op.prompt2);
  s.point.resultKind = 0;
  s.point.keyCode = 0;
  int16_t result = kResultDone;
  CallGetPoint(0, s.point, result);
  return result;
}

bool DrawingFileOpen() { return CurDwgFile() != nullptr; }

// The frame of a join command: its walls picked one after the other.
template <const TWallOp& Op>
constexpr TCmdPrompts<TWallOpState> kWallOpPrompts{
    [](TWallOpState& s, void*) {
      s.step = kPickFirst;
      SetNil(s.first);
      return AskWall(Op, s);
    },
    [](TWallOpState& s) { return WallOpStep(Op, s) ? AskWall(Op, s) : int16_t(kResultDone); }, nullptr,
    DrawingFileOpen};

template <const TWallOp& Op>
int16_t WallOpCmd(uint8_t mode, void* state, void* arg) {
  return RunCmdPrompts(kWallOpPrompts<Op>, mode, state, arg);
}

// ---- 1115: a selection, then 1117 on it ----------------------------------------------------

enum : int16_t { kFixSelect = 1, kFixRun = 2 };

struct TWallFixState {
  int16_t step;
  TSelectMsgArgRec sel;
  TSetNumberArgRec set;
  TEntScan scan;
  TVec3 fence[kScanPolyMax];
};

// ---- 1111: the menu ------------------------------------------------------------------------

struct TWallMenuState {
  uint8_t started;  // a command of the menu is running
  TMenuKeyArgRec key;
};

constexpr struct {
  int slot;
  int16_t msg, command;
} kWallMenu[] = {
    {1, kMsgWallCornerKey, 1112}, {2, kMsgWallTeeKey, 1113},      {3, kMsgWallEndKey, 1114},
    {4, kMsgWallFixKey, 1115},    {5, kMsgWallPartnersKey, 1116}, {6, kMsgWallBothEndsKey, 1143},
};

}  // namespace

namespace {

// The editing menu, also when a started command has returned.
int16_t AskWallMenu(TWallMenuState& s) {
  s.started = 0;
  DbCmdKeysClear();
  for (const auto& m : kWallMenu) DbCmdKeyMsg(m.slot, m.msg);
  DbCmdKeyExit();
  DbCmdPrompt(kMsgWallMenuPrompt);
  int16_t result = kResultDone;
  CallMenuKey(s.key, result);
  return result;
}

}  // namespace

int16_t CmdWall1111(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TWallMenuState> kPrompts{
      [](TWallMenuState& s, void*) { return AskWallMenu(s); },
      [](TWallMenuState& s) -> int16_t {
        if (!s.started) {
          if (s.key.key == kKeyExit) return kResultDone;
          for (const auto& m : kWallMenu)
            if (FnKeyIndex(s.key.key) == m.slot) {
              s.started = 1;
              return m.command;
            }
        }
        return AskWallMenu(s);
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 1110: the walls menu ------------------------------------------------------------------

namespace {

enum : uint8_t { kWmMenu = 0, kWmStarted = 1, kWmZone = 2 };

struct TWallsMenuState {
  uint8_t stage;
  TMenuKeyArgRec key;
  TZoneArgRec zone;
  TPointArgRec ident;
  TWallStartArgRec wall;
};

constexpr int16_t kMsgWallsMenu = 6275, kMsgWallsPrompt = 579, kMsgZoneKey = 3104, kMsgZonePrompt = 3105;
constexpr int kZoneSlot = 3;

constexpr struct {
  int slot;
  int16_t msg, command;
} kWallsMenu[] = {
    {1, 2902, 1119}, {2, 2903, 1140}, {4, 4962, 1145},  {5, 2904, 1105},  {6, 2905, 1106},  {7, 5920, 1139},
    {8, 2906, 1138}, {9, 2907, 1109}, {10, 2908, 1123}, {12, 2909, 1135}, {13, 2910, 1141}, {14, 8535, 1118},
    {15, 7554, 1147}, {16, 9603, 1161}, {17, 9479, 1152}, {19, 6447, 1142},
};

// The chosen zone's construction layer becomes current and the other
// zones' layers go off; false when the zone has none.
bool TakeZone(const TZoneArgRec& z) {
  if (!ZoneLyrSetCurrentCON(z.zone.b)) return false;
  ZoneLyrsShowOnlyCurrent(true);
  Str255 con;
  ZoneGroupCON(con.b);
  ZoneLyrSetCurrent(con.b);
  return true;
}

}  // namespace

namespace {

// The walls menu, also when a started command has returned.
int16_t AskWallsMenu(TWallsMenuState& s) {
  s.stage = kWmMenu;
  DbCmdKeysClear();
  for (const auto& m : kWallsMenu) DbCmdKeyMsg(m.slot, m.msg);
  DbCmdKeyMsg(kZoneSlot, kMsgZoneKey);
  DbCmdKeyExit();
  DbCmdMenuName(kMsgWallsMenu);
  DbCmdPrompt(kMsgWallsPrompt);
  s.key.key = 0;
  int16_t result = kResultDone;
  CallMenuKey(s.key, result);
  return result;
}

// The command of the key, or the zone asked for.
int16_t WallsMenuStep(TWallsMenuState& s) {
  int16_t result = kResultDone;
  if (s.stage == kWmZone) {
    if (s.zone.answer != 0) return kResultDone;  // a key ends the menu
    if (!TakeZone(s.zone)) {
      DbCmdPrompt(kMsgZonePrompt);
      CallZoneCmd(s.zone, result);
      return result;
    }
  } else if (s.stage == kWmMenu) {
    const int16_t key = s.key.key;
    if (key == kKeyExit) return kResultDone;
    const int slot = FnKeyIndex(key);
    if (slot == kZoneSlot) {
      s.stage = kWmZone;
      s.zone = TZoneArgRec{};
      DbCmdPrompt(kMsgZonePrompt);
      CallZoneCmd(s.zone, result);
      return result;
    }
    for (const auto& m : kWallsMenu) {
      if (m.slot != slot) continue;
      s.stage = kWmStarted;
      if (m.command == 1119) {
        // Identify, at the last point given.
        s.ident = TPointArgRec{};
        if (KernelGlobals) s.ident.point = KernelGlobals->RefPoint;
        CallWithRecord(1119, &s.ident, result);
      } else if (m.command == 1105) {
        CallWallOpeningCmd(TVec3{0, 0, 0}, 0, s.wall, result);
      } else if (m.command == 1140) {
        CallCmd1140(result);
      } else if (m.command == 1135 || m.command == 1141) {
        (m.command == 1135 ? CallCmd1135 : CallCmd1141)(nullptr, result);
      } else {
        CallCmd(m.command, result);
      }
      return result;
    }
  }
  return AskWallsMenu(s);
}

}  // namespace

int16_t CmdWall1110(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TWallsMenuState> kPrompts{[](TWallsMenuState& s, void*) { return AskWallsMenu(s); },
                                                         WallsMenuStep};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

int16_t CmdWall1112(uint8_t mode, void* state, void* arg) { return WallOpCmd<kCornerOp>(mode, state, arg); }
int16_t CmdWall1113(uint8_t mode, void* state, void* arg) { return WallOpCmd<kTeeOp>(mode, state, arg); }
int16_t CmdWall1114(uint8_t mode, void* state, void* arg) { return WallOpCmd<kEndOp>(mode, state, arg); }
int16_t CmdWall1116(uint8_t mode, void* state, void* arg) { return WallOpCmd<kPartnersOp>(mode, state, arg); }
int16_t CmdWall1143(uint8_t mode, void* state, void* arg) { return WallOpCmd<kBothEndsOp>(mode, state, arg); }

namespace {

// The repair run on the walls selected, or the walls asked for.
int16_t FixOrSelect(TWallFixState& s) {
  int16_t result = kResultDone;
  if (s.step == kFixRun) {
    CallCmd1117(kWallSelSet, s.set, result);
    return result;
  }
  ScanInitDefault(s.scan);
  ScanAddType(s.scan, VXEntWall);
  DbCmdKeysClear();
  DbCmdKeyExit();
  CallSelectEntities(kMsgWallFixPrompt, &s.scan, s.fence, result, s.sel);
  return result;
}

}  // namespace

int16_t CmdWall1115(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TWallFixState> kPrompts{
      [](TWallFixState& s, void*) {
        s.step = kFixSelect;
        return FixOrSelect(s);
      },
      [](TWallFixState& s) -> int16_t {
        if (s.step == kFixRun) {
          s.step = kFixSelect;
        } else if (s.sel.resultKind == 0) {
          s.step = kFixRun;
        } else if (s.sel.key == kKeyExit) {
          return kResultDone;
        }
        return FixOrSelect(s);
      },
      nullptr, DrawingFileOpen};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

int16_t CmdWallFixJunctions(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kFix{[](void* arg) {
    if (!arg || !CurDwgFile()) return;
    int16_t set = static_cast<TSetNumberArgRec*>(arg)->set;
    if (set < 0 || set >= kSelSetCount) return;
    UndoBeginStep();
    WallsFixJunctionsInSet(set);
    UndoEndStep(kMsgWallUndo);
    Redraw();
  }};
  return RunCmdAtOnce(kFix, mode, arg);
}
