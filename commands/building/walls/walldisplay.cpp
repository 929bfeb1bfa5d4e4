// The wall display command (walldisplay.h).
#include "commands/building/walls/walldisplay.h"

#include "commands/building/walls/wallcmds.h"


#include "shell/cmdframe.h"
#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/walls/wallexpand.h"

namespace {

// Runs a menu of toggle keys for how walls are shown, and redraws the walls after each change.
// Each round shows the menu, asks for a point through CallGetPoint and, when a key comes back,
// turns it into new flags and an info message. The flags live in the open drawing's WallDisplay:
// WallsRedraw stores them there and the next menu reads them back, so the toggles follow the last
// change.
constexpr int16_t kMenuTitle = 2903;

struct TWallDisplayState {
  TPointArgRec input;
};

void ShowMenu(uint16_t f) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 6005, (f & kWallShow3D) != 0, true);
  if (f & kWallShow3D) {
    SetToggleKeyMsg(2, 6006, (f & kWallShowOpenings) != 0, true);
    SetToggleKeyMsg(3, 6007, (f & kWallShowRoofs) != 0, true);
    SetToggleKeyMsg(4, 6008, (f & kWallShowSplitEdges) != 0, true);
  }
  SetToggleKeyMsg(6, 6360, (f & kWallShowAxis) != 0, true);
  SetExitKey();
  RedrawFunctionKeys();
  SetMenuTitleMsg(kMenuTitle);
}

}  // namespace

void WallsRedraw(uint16_t oldFlags, uint16_t newFlags) {
  TDrawOpts o;
  DrawOptsInitView(o);
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntWall);
  TEntRec e;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && EntGet(e, at); at = ScanNext(e, scan)) {
    if (CheckUserBreak() != 0) break;
    // The old flags come first because the erase must retrace the lines that are on the screen;
    // the same options record then serves the new drawing.
    o.wallDisplay = oldFlags;
    DrawEntOpts(o, e, 0, 0);
    o.wallDisplay = newFlags;
    DrawEntOpts(o, e, 1, 0);
  }
  if (Dwg()) Dwg()->WallDisplay = newFlags;
}

bool WallDisplayKey(int slot, uint16_t f, uint16_t& next, int16_t& info) {
  constexpr uint16_t kBits[4] = {kWallShow3D, kWallShowOpenings, kWallShowRoofs, kWallShowSplitEdges};
  if (slot >= 1 && slot <= 4) {
    const uint16_t bit = kBits[slot - 1];
    next = uint16_t(f ^ bit);
    // The messages come in pairs per slot, on before off: switching slot 2 off gives 6009 + 2 + 1
    // = 6012, switching slot 3 on gives 6013.
    info = int16_t(6009 + 2 * (slot - 1) + ((next & bit) ? 0 : 1));
    return true;
  }
  if (slot == 6) {
    // Axis and full drawing exclude each other: from the axis to the walls
    // in full, else to the axis.
    const bool axis = (f & kWallShowAxis) != 0;
    // Both bits are cleared before one is set, so exactly one remains even if f held neither or
    // both; the other bits pass through.
    next = uint16_t((f & ~(kWallShowAxis | kWallShowFull)) | (axis ? kWallShowFull : kWallShowAxis));
    info = axis ? 6362 : 6361;
    return true;
  }
  return false;
}

namespace {

// The menu with the current display, and a key asked for.
int16_t AskDisplayKey(TWallDisplayState& s) {
  ShowMenu(Dwg() ? Dwg()->WallDisplay : 0);
  int16_t result = kResultDone;
  s.input = TPointArgRec{};
  CallGetPoint(5, s.input, result);
  return result;
}

}  // namespace

int16_t CmdWallDisplay(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TWallDisplayState> kPrompts{
      [](TWallDisplayState& s, void*) { return AskDisplayKey(s); },
      [](TWallDisplayState& s) -> int16_t {
        // A picked point changes nothing and the menu is simply asked again.
        if (s.input.resultKind != 0) {
          const int slot = FnKeyIndex(s.input.keyCode);
          if (slot == 20) return kResultDone;
          const uint16_t f = Dwg() ? Dwg()->WallDisplay : 0;
          uint16_t next = f;
          int16_t info = 0;
          // Keys without a toggle return false, so they cause no redraw or message.
          if (WallDisplayKey(slot, f, next, info)) {
            WallsRedraw(f, next);
            InfoMsg(info);
          }
        }
        return AskDisplayKey(s);
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}
