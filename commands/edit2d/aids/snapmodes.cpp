// The snap modes menu (snapmodes.h).
#include "commands/edit2d/aids/snapmodes.h"

#include <iterator>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

// Shows the snap modes as toggle keys and changes the open drawing's settings directly. ShowMenu
// sets up the keys and waits, MenuKey applies the key, and the menu is then shown again with the
// new states. Two steps lead to a number input, for the divisions and for the aperture, and Answer
// brings them back to the menu. As each change is made in the drawing at once, leaving the command
// has nothing to store or undo.
constexpr int16_t kMenuSnap = 433;
constexpr int16_t kMsgMenuPrompt = 1002;
constexpr int16_t kMsgNowOn = 1311, kMsgNowOff = 1312;
constexpr int16_t kMsgDivisionsPrompt = 1001, kMsgAperturePrompt = 188;
constexpr int16_t kLabelBase = 3247;  // menu label L is message L + 3247
// The hatch-snap key's label: menu label 3324 would be message 6571, which
// names a device slot of the start-up; its text has a number of its own.
constexpr int16_t kMsgHatchSnapKey = 8301;

enum : int16_t { kStEnd = 0, kStMenu = 1, kStDivisions = 3, kStAperture = 4 };

// The snap kinds the menu offers: bit, slot, label.
struct TSnapKey {
  int16_t bit, slot, label;
};
// MenuKey looks through this table before the other keys, so its slots must stay clear of the
// kSlot values and of 20, the exit.
constexpr TSnapKey kKinds[] = {
    {0, 1, 421},  {1, 2, 422},  {2, 3, 423},  {11, 4, 432}, {3, 5, 424},   {5, 6, 425},
    {6, 7, 426},  {8, 8, 427},  {9, 9, 428},  {12, 10, 1008}, {10, 17, 429}, {15, 18, 622},
};
// Must agree with the row of bit 11 in kKinds; Answer uses the pair after the number of divisions
// is entered.
constexpr int16_t kDivisionBit = 11, kDivisionLabel = 432;

enum : int16_t {
  kSlotClear = 11, kSlotSymbolOrigin = 12, kSlotSolidPoints = 13, kSlotAperture = 14,
  kSlotAllLayers = 15, kSlotHatchSnap = 16, kSlotSquare = 19,
};

struct TSnapModesState {
  int32_t step;
  TIdleDrawArgRec wait;
  TIntegerKeysArgRec keys;
};

// Dwg() is used without a test here and below. The command therefore names CmdDrawingOpen as its
// condition.
bool BitSet(int16_t bit) { return (Dwg()->SnapKinds >> bit) & 1u; }
// Turns over one bit and leaves the others: with bits 0 and 3 set, toggling bit 3 leaves bit 0.
void ToggleSnapMode(int16_t bit) { Dwg()->SnapKinds = uint16_t(Dwg()->SnapKinds ^ (1u << bit)); }

void SetSnapModeKey(int16_t slot, int16_t bit, int16_t label) {
  SetToggleKeyMsg(slot, int16_t(label + kLabelBase), BitSet(bit), true);
}

// '"label" now on' or '"label" now off' on the info line.
void ShowSnapModeInfo(int16_t bit, int16_t label) {
  Str255 t;
  t = "\"";
  MsgAddLabel(t, 255, label);
  // The label may end in blanks, which would otherwise stand before the closing quote.
  TrimTrailingBlanks(t);
  StrAppendLong(t, 255, "\"");
  MsgAdd(t, 255, BitSet(bit) ? kMsgNowOn : kMsgNowOff);
  ShowInfoText(t);
}

// Hatch lines (entities with attribute word 1) of every layer that is on
// are drawn, and the hatch display switched on when there are any.
void ShowHatchLines() {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, 1);
  TEntRec e;
  bool any = false;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    // ScanNext takes e to go on, so the entity must be read before the loop steps. One that cannot
    // be read ends the scan.
    if (!EntGet(e, a)) break;
    if (e.attr == 1) {
      DrawEnt(e, 1, 1);
      any = true;
    }
    // A break by the user stops the drawing but not the switch below: lines already drawn still
    // turn the hatch display on.
    if (CheckUserBreak()) break;
  }
  if (any) Dwg()->hatchDisplay = 1;
}

// Sets up all keys afresh on each call, which is how a toggle shows its new state after a key.
int16_t ShowMenu(TSnapModesState& s) {
  TOpenDrawing& d = *Dwg();
  ClearFunctionKeys();
  for (const TSnapKey& k : kKinds) SetSnapModeKey(k.slot, k.bit, k.label);
  SetFunctionKeyMsg(kSlotClear, 3677 + kLabelBase, true);
  SetToggleKeyMsg(kSlotSymbolOrigin, 3877 + kLabelBase, d.SnapSymbolOrigin != 0, true);
  SetToggleKeyMsg(kSlotSolidPoints, 3878 + kLabelBase, d.SnapSolidPoints != 0, true);
  SetFunctionKeyMsg(kSlotAperture, 3319 + kLabelBase, true);
  SetToggleKeyMsg(kSlotAllLayers, 4550 + kLabelBase, d.SnapAllLayers != 0, true);
  SetToggleKeyMsg(kSlotHatchSnap, kMsgHatchSnapKey, d.SnapAuxEnts != 0, true);
  SetToggleKeyMsg(kSlotSquare, 3848 + kLabelBase, d.SnapApertureSquare != 0, true);
  SetExitKey();
  ShowMenuName(kMenuSnap);
  EditPrompt(kMsgMenuPrompt);
  // Cleared so that the last key is not taken a second time.
  s.wait.key = 0;
  int16_t result = kResultDone;
  CallIdleDraw(0, s.wait, result);
  return result;
}

// A key of the menu; the step stays the menu unless the key says otherwise.
void MenuKey(TSnapModesState& s, int16_t key) {
  TOpenDrawing& d = *Dwg();
  const int16_t slot = FnKeyIndex(key);
  for (const TSnapKey& k : kKinds) {
    if (k.slot != slot) continue;
    ToggleSnapMode(k.bit);
    // Switching the divisions on first asks for their number, and Answer gives the info text
    // afterwards. Switching them off only gives the text.
    if (k.bit == kDivisionBit && BitSet(k.bit)) s.step = kStDivisions;
    else ShowSnapModeInfo(k.bit, k.label);
    return;
  }
  switch (slot) {
    // Clears the kinds of point only; the aperture and the other switches keep their values.
    case kSlotClear: d.SnapKinds = 0; break;
    case kSlotSymbolOrigin: ToggleInfoMsg(d.SnapSymbolOrigin, 1536, 1537); break;
    case kSlotSolidPoints: ToggleSwitchMsg(d.SnapSolidPoints, 484, 485); break;  // messages 5484 / 5485
    case kSlotAperture: s.step = kStAperture; break;
    case kSlotAllLayers:
      d.SnapAllLayers = d.SnapAllLayers ? 0 : 1;
      InfoMsg(d.SnapAllLayers ? 1511 : 1512);
      break;
    case kSlotHatchSnap:
      ToggleInfoMsg(d.SnapAuxEnts, 204, 205);
      // The lines are drawn only when the switch has just gone on and the hatch display is off.
      // With the display on there is nothing to add.
      if (d.SnapAuxEnts && !d.hatchDisplay) ShowHatchLines();
      break;
    case kSlotSquare: d.SnapApertureSquare = d.SnapApertureSquare ? 0 : 1; break;
    case 20: s.step = kStEnd; break;
    default: break;
  }
}

void Answer(TSnapModesState& s) {
  if (s.step == kStMenu) {
    MenuKey(s, s.wait.key);
  } else if (s.step == kStDivisions) {
    ShowSnapModeInfo(kDivisionBit, kDivisionLabel);
    s.step = kStMenu;
  } else if (s.step == kStAperture) {
    // The input has written straight into the drawing, so a value below 1 is raised here: 0
    // becomes 1.
    if (Dwg()->SnapAperture < 1) Dwg()->SnapAperture = 1;
    s.step = kStMenu;
  }
}

int16_t Show(TSnapModesState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStMenu: return ShowMenu(s);
    case kStDivisions:
      ShowMenuName(kMenuSnap);
      // The number is edited in the drawing's own field, so Answer has no value to copy.
      CallGetIntegerKeys(kMsgDivisionsPrompt, &Dwg()->SnapDivisions, 3, 1, s.keys, result);
      return result;
    case kStAperture:
      ShowMenuName(kMenuSnap);
      CallGetIntegerKeys(kMsgAperturePrompt, &Dwg()->SnapAperture, 3, 1, s.keys, result);
      return result;
    default: return kResultDone;
  }
}
}  // namespace

int16_t CmdSnapModes(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TSnapModesState> kSteps{[](TSnapModesState& s) { s.step = kStMenu; }, Answer, Show,
                                                     [](TSnapModesState& s) { s.step = kStEnd; }, CmdDrawingOpen};
  return RunCmdSteps(kSteps, mode, state);
}

void RegisterSnapModesCommand() {
  const TCmdEntry table[] = {{kCmdSnapModes, OnHeap<CmdSnapModes>}};
  RegisterCommands(table, int(std::size(table)));
}
