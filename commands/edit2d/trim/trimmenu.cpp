// The trim menu (540): one function key for each command that cuts,
// lengthens, rounds or joins lines. With the ZAK switch on it runs the wall
// editing menu instead. While it runs the ZAK switch cannot be changed.
#include <iterator>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"

namespace {
// Runs the trim menu as a small state machine and registers the commands of the family. Show sets
// up the keys and waits in state 1; Answer turns the key into a state through kTrimKeys, and the
// next Show starts that state's command. When the command is over, Answer goes back to state 1 and
// the menu appears again. KernelGlobals->RootIdle is held at 0 for as long as this goes on and set
// to 1 at the end.
constexpr int16_t kMenuTrim = 392, kPromptTrim = 929;
// The wall state lies outside 2 to 12, so Answer ends the menu after it instead of returning to
// state 1.
constexpr int16_t kStateWall = 30, kStateGap = 10;

struct TTrimKey {
  int16_t slot, key, label, state, command;
};
// A key is followed by its state, not its slot: key 318 in slot 4 gives state 4, which runs
// command 546. States must be unique and within 2 to 12, or Answer will not come back to the menu.
constexpr TTrimKey kTrimKeys[] = {
    {1, 315, 3292, 2, 541},  {2, 316, 3643, 3, 542},  {4, 318, 3644, 4, 546},  {5, 319, 3645, 5, 543},
    {7, 321, 3571, 6, 544},  {8, 322, 3753, 10, 584}, {10, 324, 3666, 7, 547}, {11, 340, 3667, 8, 548},
    {12, 341, 3911, 9, 582}, {15, 344, 3952, 11, 589},
};

struct TTrimMenuState {
  int32_t state;
  TIdleDrawArgRec wait;
  TFlagArgRec gap;
};

// The ZAK switch may change again (1) or not (0).
void ZakChangeAllowed(uint8_t on) {
  if (KernelGlobals) KernelGlobals->RootIdle = on;
}

void Answer(TTrimMenuState& s) {
  if (s.state == 1) {
    ZakChangeAllowed(0);
    const int16_t key = s.wait.key;
    if (key == kKeyExit) s.state = 0;
    // A key that is not in the table leaves state 1, so the menu is simply shown again.
    for (const TTrimKey& k : kTrimKeys)
      if (k.key == key) s.state = k.state;
  } else if (s.state >= 2 && s.state <= 12) {
    s.state = 1;
  } else {
    s.state = 0;
  }
}

int16_t Show(TTrimMenuState& s) {
  EditMenuName(kMenuTrim);
  ZakChangeAllowed(0);
  int16_t result = kResultDone;
  if (s.state == 1) {
    ClearFunctionKeys();
    for (const TTrimKey& k : kTrimKeys) SetFunctionKeyMsg(k.slot, k.label, true);
    SetExitKey();
    EditPrompt(kPromptTrim);
    // Cleared before waiting, so that the previous key cannot be taken for a new answer.
    s.wait.key = 0;
    CallIdleDraw(0, s.wait, result);
    return result;
  }
  if (s.state == kStateWall) {
    CallCmd1111(result);
    return result;
  }
  // Must come before the table search: state 10 is in kTrimKeys too, but its command needs the
  // argument record s.gap.
  if (s.state == kStateGap) {
    CallCmd584(0, s.gap, result);
    return result;
  }
  for (const TTrimKey& k : kTrimKeys)
    if (k.state == s.state) {
      CallCmd(k.command, result);
      return result;
    }
  // Reached with state 0, the normal end.
  ZakChangeAllowed(1);
  return kResultDone;
}
}  // namespace

int16_t CmdTrimMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TTrimMenuState> kSteps{[](TTrimMenuState& s) {
                                                      // The ZAK switch is read once, at the start; without
                                                      // a drawing the ordinary menu is taken.
                                                      s.state = Dwg() && Dwg()->zak ? kStateWall : 1;
                                                      ZakChangeAllowed(0);
                                                    },
                                                    Answer, Show,
                                                    [](TTrimMenuState& s) {
                                                      // Also when the command loop leaves every command:
                                                      // the switch is free again.
                                                      s.state = 0;
                                                      ZakChangeAllowed(1);
                                                    }};
  return RunCmdSteps(kSteps, mode, state);
}

// A further command of the family needs an entry here, and a row in kTrimKeys as well if the menu
// is to offer it. CmdJoinLinesRun has no row, since the join command starts it.
void RegisterTrimCommands() {
  const TCmdEntry table[] = {
      {kCmdTrimMenu, OnHeap<CmdTrimMenu>},     {kCmdFillet, OnHeap<CmdFillet>},
      {kCmdChamfer, OnHeap<CmdChamfer>},       {kCmdCorner, OnHeap<CmdCorner>},
      {kCmdJoinLines, OnHeap<CmdJoinLines>},   {kCmdJoinLinesRun, OnHeap<CmdJoinLinesRun>},
      {kCmdTrimToLine, OnHeap<CmdTrimToLine>},
  };
  RegisterCommands(table, int(std::size(table)));
}
