// The icon code dispatcher (command 3003).
//
// A plain code names the next command: the loop pushes it and, when it
// returns, the dispatcher ends. A command this program does not have yet is
// answered with "not available" instead of being pushed.
#include "commands/draw2d/iconcodes.h"

#include "commands/draw2d/input/plineentity.h"

#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "commands/draw2d/input/contourinput.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/icrlink.h"
#include "shell/linkcommands.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgswitch.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kMsgNoBuildingElements = 6240, kMsgNoDeviceCmd = 2060;
constexpr int16_t kMenuPolylines = 628, kPromptPolyline = 1577, kUndoPolyline = 3875;
constexpr int16_t kPromptLineType = 672, kPromptColour = 226;
constexpr int16_t kKeyExit = 349;

// Codes that only name their command (0: the code has an action of its own).
constexpr int16_t kPlain[136] = {
    0,                                                            // 0
    500,  501,  516,  518,  563,  517,  1119, 562,  566,  540,    // 1..10
    0,    539,  360,  250,  510,  351,  1063, 512,  535,  560,    // 11..20
    536,  507,  519,  400,  100,  200,  0,    300,  549,  515,    // 21..30
    550,  565,  568,  0,    361,  364,  365,  366,  367,  363,    // 31..40
    368,  369,  370,  371,  567,  513,  514,  541,  542,  546,    // 41..50
    543,  544,  547,  548,  394,  393,  392,  553,  554,  569,    // 51..60
    561,  536,  1018, 1060, 1051, 1059, 1073, 1065, 1005, 536,    // 61..70
    0,    1042, 1033, 1009, 1024, 1014, 1016, 1017, 1036, 1019,   // 71..80
    1021, 1020, 1022, 1072, 1064, 1066, 1067, 0,    0,    0,      // 81..90
    0,    0,    0,    0,    0,    1023, 1051, 1027, 1028, 1029,   // 91..100
    1030, 1026, 1045, 1031, 1032, 1000, 1008, 0,    0,    0,      // 101..110
    0,    0,    0,    0,    0,    0,    0,    0,    526,  561,    // 111..120
    0,    0,    3013, 0,    0,    0,    0,    0,    1006, 3015,   // 121..130
    0,    3022, 603,  0,    3023,                                 // 131..135
};
// The building-element codes 108..117 and their commands.
constexpr int16_t kBuilding[10] = {1119, 1140, 1105, 1106, 1139, 1138, 1109, 1123, 1135, 1141};

struct TIconState {
  int32_t code;  // 0: finished
  TPolylinePlacement polyline;
  int16_t pickAnswer, pickPage;
  int16_t lineType;
  int16_t colour;
  TPickKeysArgRec pick;
  TColorArgRec colourRec;
  int16_t result;
};

// The building-element part of the program (walls, openings, elements) is
// not in this build: its switch is off.
bool BuildingElementsOn() { return false; }
// The plot device of the device table; there is none in this build.
bool DeviceTakesPlot() { return false; }

void Unavailable(int16_t command) { ShowCommandUnavailable(command); }

// Pushes the command, or says it is not available; the step then ends.
int16_t Start(TIconState& s, int16_t command) {
  if (!HasCommand(command)) {
    Unavailable(command);
    s.code = 0;
    return kResultDone;
  }
  CallCmd(command, s.result);
  return s.result;
}

// ---- Entry actions ------------------------------------------------------------------

int16_t Enter(TIconState& s, int16_t code) {
  s = TIconState{};
  s.code = code;
  if (Dwg()) {
    s.lineType = Dwg()->pen.linetype;
    s.colour = Dwg()->pen.color;
  }
  if (code <= 0 || code > 135) return s.code = 0, kResultDone;
  if (code >= 108 && code <= 117) {
    if (!BuildingElementsOn()) {
      InfoMsg(kMsgNoBuildingElements);
      return s.code = 0, kResultDone;
    }
    return Start(s, kBuilding[code - 108]);
  }
  if (const int16_t c = kPlain[code]) return Start(s, c);
  switch (code) {
    case 11: return Start(s, BuildingElementsOn() ? 1110 : 390);
    case 27:
      // The plot command 330 needs a device that takes it.
      if (HasCommand(330) && !DeviceTakesPlot()) {
        InfoMsg(kMsgNoDeviceCmd);
        return s.code = 0, kResultDone;
      }
      return Start(s, 330);
    case 71: return Start(s, 1007);
    case 118:
      if (!Dwg() || !CurDwgFile()) return s.code = 0, kResultDone;
      return PolylinePlacementStart(s.polyline);
    case 121: ToggleHatchDisplay(); return s.code = 0, kResultDone;
    case 122:
      ToggleFillDisplay();
      if (ISwitchBarPort* b = DbSwitchBarPort()) b->ShowSwitches();
      return s.code = 0, kResultDone;
    case 126:
      if (!HasCommand(509)) return Start(s, 509);
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
      s.pick = TPickKeysArgRec{};
      s.pick.resultKind = 2;
      s.pickAnswer = 20;
      CallPickFromKeys(&s.pickAnswer, &s.pickPage, kPromptLineType, 16, s.pick, s.result);
      return s.result;
    case 127:
      if (!HasCommand(508)) return Start(s, 508);
      s.colourRec = TColorArgRec{};
      CallGetColor(kPromptColour, &s.colour, s.colourRec, s.result);
      return s.result;
    case 128: IcrNotifyCode4(0); return s.code = 0, kResultDone;
    case 131:
      if (TQuickView* q = QuickViewPanel()) ViewPanelCommand(*q, 6000);
      return s.code = 0, kResultDone;
    case 34: Unavailable(34); return s.code = 0, kResultDone;
    case 134:
      // The 3D object import, installed by the outside links.
      if (!LinkCommands().import3dCommand) {
        Unavailable(code);
        return s.code = 0, kResultDone;
      }
      s.result = 0;
      LinkCommands().import3dCommand(&s.result);
      if (s.result) return s.result;
      s.code = 0;
      return kResultDone;
    case 124: case 125: Unavailable(code); return s.code = 0, kResultDone;
    default:
      // Codes 88..95 set the variant word of their 3D command, which this
      // program does not have.
      if (code >= 88 && code <= 95) {
        static constexpr int16_t kVariant[4] = {1012, 1010, 1011, 1015};
        return Start(s, kVariant[(code - 88) / 2]);
      }
      return s.code = 0, kResultDone;
  }
}

int16_t Step(TIconState& s) {
  switch (s.code) {
    case 118:
      if (PolylinePlacementStep(s.polyline)) return s.polyline.result;
      break;
    case 126:
      if (s.pick.resultKind == 1) {
        s.pick.resultKind = 2;
        CallPickFromKeys(&s.pickAnswer, &s.pickPage, kPromptLineType, 16, s.pick, s.result);
        return s.result;
      }
      if (s.pick.resultKind == 0 && Dwg()) {
        s.lineType = s.pickAnswer;
        Dwg()->pen.linetype = s.lineType;
      }
      break;
    case 127:
      if (Dwg()) Dwg()->pen.color = s.colour;
      break;
    default: break;
  }
  s.code = 0;
  return kResultDone;
}

// Whether the code does something in this build: its command is built, or
// its own action can run here.
bool CodeAvailable(int16_t code) {
  if (code <= 0 || code > 135) return false;
  if (code >= 108 && code <= 117) return BuildingElementsOn() && CommandBuilt(kBuilding[code - 108]);
  if (const int16_t c = kPlain[code]) return CommandBuilt(c);
  switch (code) {
    case 11: return CommandBuilt(BuildingElementsOn() ? 1110 : 390);
    case 27: return CommandBuilt(330) && DeviceTakesPlot();
    case 71: return CommandBuilt(1007);
    case 118: case 121: case 122: case 131: return true;
    case 126: return HasCommand(509);
    case 127: return HasCommand(508);
    case 128: return IcrReady();
    case 134: return LinkCommands().import3dCommand != nullptr;
    default:
      if (code >= 88 && code <= 95) {
        static constexpr int16_t kVariant[4] = {1012, 1010, 1011, 1015};
        return CommandBuilt(kVariant[(code - 88) / 2]);
      }
      return false;
  }
}

}  // namespace

// ---- Code 118: polylines --------------------------------------------------------

namespace {

int16_t AskPolyline(TPolylinePlacement& p) {
  ShowMenuName(kMenuPolylines);
  ClearFunctionKeys();
  p.closed = 1;
  p.contour = TContourArgRec{};
  CallGetPoint3(kPromptPolyline, 0, 1, 1, &p.restart, &p.closed, &p.first, &p.last, p.contour, p.result);
  return p.result;
}

void AddPolyline(TPolylinePlacement& p) {
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  TEntRec e;
  if (PolylineEntityAdd(p.first, p.last, p.closed, DwgCurLayer(), e)) {
    if (DbLinkAuto()) EntApplyCurrentDbLink(e);
    LyrEndLastGroup(DwgCurLayer());
    UndoNoteAdded(e);
  }
  UndoEndStep(kUndoPolyline);
}

}  // namespace

int16_t PolylinePlacementStart(TPolylinePlacement& p) {
  p = TPolylinePlacement{};
  p.first = p.last = kNilAddr;
  p.restart = 1;
  return AskPolyline(p);
}

bool PolylinePlacementStep(TPolylinePlacement& p) {
  const TContourArgRec& a = p.contour;
  if (a.status == 0 && !IsNil(p.first) && !IsNil(p.last)) {
    AddPolyline(p);
    p.restart = 1;
    AskPolyline(p);
    return true;
  }
  if (a.status == 2 && a.endKey == kKeyExit) {
    PolylinePlacementAbandon(p);
    return false;
  }
  AskPolyline(p);
  return true;
}

void PolylinePlacementAbandon(TPolylinePlacement& p) {
  // Nothing of an unfinished polyline stays in the drawing.
  if (!IsNil(p.first) && CurDwgFile()) PolyvertDeleteAll(CurDwgFile(), p.first, p.last);
  p.first = p.last = kNilAddr;
}

int16_t IconCodeCommand(int16_t code) { return code >= 0 && code <= 135 ? kPlain[code] : 0; }

int16_t CmdIconCode(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TIconState> kFrame{
      [](TIconState& s, void* arg) { return Enter(s, arg ? static_cast<TNumberArgRec*>(arg)->number : 0); },
      [](TIconState& s, void*) { return Step(s); },
      [](TIconState& s, void*) -> int16_t {
        if (s.code == 118) PolylinePlacementAbandon(s.polyline);
        s.code = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

void RegisterIconCodes() {
  RegisterCommand(kCmdIconCode, CmdIconCode);
  SetIconCodeCheck(&CodeAvailable);
}
