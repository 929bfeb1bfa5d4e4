// The wall roof command (1118): a menu whose keys switch the all-zones
// search (F6), take the roof offset (Shift+F6), remove every wall roof
// connection (Shift+F8) or fit the walls under the roofs (Shift+F9). Each
// removal or fit is one undo step.
#include "commands/building/wallroof/wallroofcmd.h"

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/building/planlayers/targetinput.h"
#include "commands/building/wallroof/wallrooffit.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/redraw.h"

namespace {

// The first two numbers are tied to the shared target menu by the static_assert below; the other
// two name the calls started from Show.
enum : int16_t { kStEnd = 0, kStMenu = 1, kStOffset = 2, kStEscape = 3 };

enum : int16_t {
  kMenuTitle = 3083, kPromptMenu = 3169, kKeyOffset = 3220, kPromptOffset = 3221, kKeyRemove = 3167,
  kKeyFit = 3168, kInfoNoFaces = 6027, kInfoFitted = 2477, kKeyAllZones = 3262,
};

struct TWallRoofState {
  // A returnState of 0 means the menu, so kStEnd cannot be asked for as a return state.
  int16_t state, returnState;
  // With 50, a level roof plane at height 3000 is fitted as if it lay at 2950.
  float offset;  // the roof planes go down by it
  TTargetInput in;
  TGetLengthKeysArgs length;
  TEscapeArgRec escape;
};

void Remove() {
  UndoBeginStep();
  WallRoofRemoveAll(ScanLayerSearchOn());
  UndoEndStep(kMenuTitle);
  Redraw();
}

// WallRoofFitAll first removes a layer's old connections, so a repeated fit replaces them, and
// undo brings them back in the same step. The step is also closed after a user break, which keeps
// the part done so far. A break or a lacking layer gives no message; one layer without faces is
// enough for kInfoNoFaces, even if others were fitted.
void Fit(const TWallRoofState& s) {
  UndoBeginStep();
  const int16_t r = WallRoofFitAll(ScanLayerSearchOn(), s.offset);
  UndoEndStep(kMenuTitle);
  Redraw();
  if (r == kRoofFitNoFaces) InfoMsg(kInfoNoFaces);
  else if (r == kRoofFitDone) InfoMsg(kInfoFitted);
}

int16_t Show(TWallRoofState& s) {
  int16_t result = kResultDone;
  // Cleared for every state, so the menu's labels do not stay up during the offset input or the
  // escape call.
  ClearFunctionKeys();
  switch (s.state) {
    case kStMenu:
      SetToggleKeyMsg(6, kKeyAllZones, ScanLayerSearchOn(), true);
      SetFunctionKeyMsg(16, kKeyOffset, true);
      SetFunctionKeyMsg(18, kKeyRemove, true);
      SetFunctionKeyMsg(19, kKeyFit, true);
      return TargetMenuWait(s.in, kMenuTitle, kPromptMenu);
    case kStOffset:
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(kPromptOffset, &s.offset, 0, s.length, result);
      return result;
    case kStEscape:
      s.escape = TEscapeArgRec{};
      CallGlobalEscape(s.in.input.keyCode, s.escape, result);
      return result;
    default:
      return kResultDone;
  }
}

void MenuKey(TWallRoofState& s) {
  switch (s.in.input.keySlot) {
    case 6:
      EditToggleLayerSearch();
      if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSwitches();
      break;
    case 16: s.state = kStOffset; break;
    case 18: Remove(); break;
    case 19: Fit(s); break;
    case 20: s.state = kStEnd; break;
    // The key is not the menu's own: Show passes its keyCode on to the global escape.
    default: s.returnState = kStMenu, s.state = kStEscape; break;
  }
}

constexpr TTargetMenu<TWallRoofState> kMenu{
    [](TWallRoofState& s) { s.state = kStMenu; }, MenuKey,
    [](TWallRoofState& s) {
      // Back from a called command. The offset key leaves returnState at 0 and so lands in the
      // menu; clearing it keeps an old value from steering a later return.
      if (s.state == kStOffset || s.state == kStEscape) {
        s.state = s.returnState ? s.returnState : kStMenu;
        s.returnState = 0;
      }
    },
    Show};
static_assert(kStEnd == kTargetEnd && kStMenu == kTargetMenu);

int16_t CmdWallRoof(uint8_t mode, void* state, void*) { return RunTargetMenu<TWallRoofState, kMenu>(mode, state); }

}  // namespace

void RegisterWallRoofCommand() { RegisterCommand(kCmdWallRoof, CmdWallRoof); }
