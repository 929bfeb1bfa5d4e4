// Command 569: the direction the cursor follows (the switches bar's G, key
// 8060 through icon code 60). Two points give the direction; from then on
// the cursor's cross and the angle lock take it in place of the current
// layer's grid angle, until G is switched off. Shift+F10 at the first point
// leaves the direction as it was.
//
// Keys 569 and 570 of the global keys toggle the current layer's grids 0
// and 1 (shell/globalescape.cpp); this command of the same number is what
// the switches bar's G asks for, the direction its hint names ("Kurzor
// sleduje zvolený směr"), and command 570 is the 3D export menu.
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "shell/inputread.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbextra.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

constexpr int16_t kMenuTitle = 6672, kPromptFirst = 6673, kPromptSecond = 6674, kInfoSet = 6677;
constexpr int16_t kKeyExit = 349;
// The direction and its three right angles lock the cursor, as a layer's
// grid of four directions does.
constexpr int16_t kDirections = 4;
// The cross's arm in pixels when it has none yet.
constexpr float kArmPixels = 10;

struct TCursorDirState {
  int32_t state;  // 1 the first point, 2 the second, 0 done
  TVec3 first;
  TPointArgRec point;
  int16_t result;
};

TKernelGlobals& G() { return *KernelGlobals; }

// The direction taken: the kernel's flag, angle and count, the cross turned
// to it (its arm's length kept), the switches bar and the info line told.
void TakeDirection(float angle) {
  NormalizeAngle(angle);
  TKernelGlobals& g = G();
  const float px = g.PixelSize > 0 ? g.PixelSize : 1;
  float arm = std::hypot(g.CursorArm[0], g.CursorArm[1]) / px;
  if (arm <= 0) arm = kArmPixels;
  g.UserDirOn = 1;
  g.UserDirAngle = angle;
  g.UserDirCount = kDirections;
  SetCursorArms(arm, angle);
  if (ISwitchBarPort* bar = DbSwitchBarPort()) bar->ShowSwitches();
  Str255 t, a;
  MsgSet(t, Str255::cap, kInfoSet);
  FormatAngle(a, Str255::cap, false, true, angle);
  MsgAddStr(t, Str255::cap, a.view());
  ShowInfoText(t);
}

int16_t Show(TCursorDirState& s) {
  s.point = TPointArgRec{};
  switch (s.state) {
    case 1:
      ResetFunctionKeys();
      SetMenuTitleMsg(kMenuTitle);
      PromptMsg(kPromptFirst);
      DragState().DragRubberLine = 0;
      break;
    case 2:
      PromptMsg(kPromptSecond);
      DragState().DragBase = s.first;
      DragState().DragRubberLine = 1;
      break;
    default:
      DragState().DragRubberLine = 0;
      // A direction not given leaves G showing what the kernel holds.
      if (ISwitchBarPort* bar = DbSwitchBarPort()) bar->ShowSwitches();
      return kResultDone;
  }
  CallGetPoint(0, s.point, s.result);
  return s.result;
}

}  // namespace

int16_t CmdCursorDirection(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCursorDirState> kFrame{
      [](TCursorDirState& s, void*) -> int16_t {
        s.state = KernelGlobals ? 1 : 0;
        return Show(s);
      },
      [](TCursorDirState& s) -> int16_t {
        const TPointArgRec& p = s.point;
        if (p.resultKind != 0) {
          // Shift+F10 steps back: from the second point to the first, from the
          // first out of the command.
          if (p.keyCode == kKeyExit) s.state = s.state == 2 ? 1 : 0;
        } else if (s.state == 1) {
          s.first = p.point;
          s.state = 2;
        } else if (std::hypot(p.point.x - s.first.x, p.point.y - s.first.y) > 1e-6f) {
          TakeDirection(std::atan2(p.point.y - s.first.y, p.point.x - s.first.x));
          s.state = 0;
        }
        return Show(s);
      },
      [](TCursorDirState&) {
        DragState().DragRubberLine = 0;
      }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}
