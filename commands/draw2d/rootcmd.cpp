// The root command (0): the two pages of the main menu on the function keys,
// the menu answer with idle drawing between commands, and the quit
// questions that end the program through the command loop's exit code.
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"

namespace {

constexpr int16_t kMenuPage1 = 14, kMenuPage2 = 38;
constexpr int16_t kPromptQuit = 545, kPromptQuitNoSave = 49, kInfoNoPlotter = 2060;

// One entry of a menu page: the state it starts, the command it pushes
// (0: an action of its own), its label, and the sub-command that command
// works through (0: none of its own).
struct TRootEntry {
  int16_t label;
  int16_t state;
  int16_t command;
  int16_t needs = 0;
};

// Slots 1..20 of page 1 and page 2 (key 315 + n - 1, then 340 + n - 11).
// Page 2's slot 14, beside the plot, gives the colours their pens (334).
constexpr TRootEntry kPage1[20] = {
    {3269, 3, 500},  {3271, 4, 501},  {3273, 9, 516},   {3275, 11, 518}, {3276, 31, 563},
    {3257, 10, 517}, {3279, 26, 566}, {3259, 24, 565},  {3639, 30, 540}, {3529, 32, 562},
    {3487, 16, 533, 1119}, {3654, 39, 561}, {3281, 14, 390}, {3426, 21, 539}, {3277, 13, 360},
    {3272, 25, 250}, {3278, 7, 510},  {3489, 22, 1063}, {3758, 20, 538}, {3285, 2, 0},
};
constexpr TRootEntry kPage2[20] = {
    {3284, 17, 535}, {3283, 18, 536}, {3268, 12, 519}, {3274, 28, 400}, {3254, 33, 351},
    {3863, 35, 560}, {3853, 38, 200}, {3253, 36, 300}, {3252, 40, 550}, {3249, 27, 100},
    {3270, 6, 507},  {3687, 37, 549}, {3680, 19, 515}, {3496, 41, 334}, {3248, 34, 330},
    {3626, 29, 568}, {3260, 23, 0},   {3282, 8, 512},  {3488, 5, 0},    {3261, 1, 0},
};
constexpr int16_t kZakLabel = 6275, kZakCommand = 1110;

#pragma pack(push, 1)
struct TRootState {
  int32_t state;
  int16_t exitCode;
  int32_t returnState;
  union {
    TIdleDrawArgRec idle;
    TYesNoArgRec yesNo;
    TYesNoFlagArgRec yesNoFlag;
  } arg;
};
#pragma pack(pop)

TKernelGlobals& G() { return *KernelGlobals; }
bool ZakOn() { return Dwg() && Dwg()->zak; }

// The entry a state belongs to, with its page (1 or 2); nullptr for none.
const TRootEntry* EntryOf(int32_t state, int& page) {
  for (int p = 1; p <= 2; ++p)
    for (const TRootEntry& e : p == 1 ? kPage1 : kPage2)
      if (e.state == state && e.state > 2) {
        page = p;
        return &e;
      }
  return nullptr;
}

int16_t ShowPage(TRootState& s, int page) {
  ClearFunctionKeys();
  const TRootEntry* table = page == 1 ? kPage1 : kPage2;
  for (int16_t n = 1; n <= 20; ++n) {
    int16_t label = table[n - 1].label;
    int16_t command = table[n - 1].command;
    if (page == 1 && n == 13 && ZakOn()) label = kZakLabel, command = kZakCommand;
    if (label) SetFunctionKeyMsg(n, label, true);
    const bool zak = page == 1 && n == 13 && ZakOn();
    if (label && command && !(zak ? CommandBuilt(command) : RootMenuKeyBuilt(page, n))) SetFunctionKeyDisabled(n);
  }
  RedrawFunctionKeys();
  return RootPageWait(page, s.arg.idle);
}

int16_t ShowState(TRootState& s) {
  if (s.state > 2) G().QuietMsgs = 0;
  int16_t result = 0;
  switch (s.state) {
    case 0: return kResultDone;
    case 1: return ShowPage(s, 1);
    case 2: return ShowPage(s, 2);
    case 5:
      PromptMsg(kPromptQuit);
      s.arg.yesNo.answer = 0;
      CallAskYesNo(s.arg.yesNo, result);
      return result;
    case 15:
      PromptMsg(kPromptQuitNoSave);
      s.arg.yesNoFlag.answer = 0;
      CallAskYesNoFlag(0, s.arg.yesNoFlag, result);
      return result;
    default: break;
  }
  int page = 0;
  const TRootEntry* e = EntryOf(s.state, page);
  if (!e) return kResultDone;
  if (s.state == 14) {
    G().RootIdle = 0;
    return ZakOn() ? kZakCommand : e->command;
  }
  if (s.state == 34) {
    // The plot entry needs a current plotter of the station.
    if (G().PlotCurrent != 0) return e->command;
    InfoMsg(kInfoNoPlotter);
    return kResultIdle;
  }
  if (s.state == 23) {
    // The drawing-properties form of the main window, then the menu again.
    if (HasCommand(564)) return 564;
    if (DialogHooks().showDrawingProperties) DialogHooks().showDrawingProperties();
    return kResultIdle;
  }
  if (s.state == 8) s.returnState = 2;
  return e->command;
}

void StepPage(TRootState& s, int page) {
  const int16_t n = FnKeyIndex(s.arg.idle.key);
  if (n < 1) return;
  const TRootEntry& e = (page == 1 ? kPage1 : kPage2)[n - 1];
  if (e.state == 0) return;
  if (e.state == 5) s.returnState = page;
  s.state = e.state;
}

}  // namespace

int16_t RootPageWait(int page, TIdleDrawArgRec& answer) {
  G().IdlePrompts[0] = 546;
  G().IdlePrompts[1] = 547;
  G().IdlePrompts[2] = 520;
  ShowMenuName(page == 1 ? kMenuPage1 : kMenuPage2);
  if (page == 1) G().RootIdle = 1;
  int16_t result = 0;
  answer.key = 0;
  CallIdleDraw(1, answer, result);
  return result;
}

bool RootMenuKeyBuilt(int page, int slot) {
  const int16_t command = RootMenuCommand(page, slot);
  if (!command) return true;
  const int16_t needs = (page == 1 ? kPage1 : kPage2)[slot - 1].needs;
  return CommandBuilt(command) && (!needs || CommandBuilt(needs));
}

int16_t RootMenuCommand(int page, int slot) {
  if ((page != 1 && page != 2) || slot < 1 || slot > 20) return 0;
  return (page == 1 ? kPage1 : kPage2)[slot - 1].command;
}

void CallCmd1052(int16_t& result) { result = 1052; }
void CallCmd1063(int16_t& result) { result = 1063; }

int16_t CmdRoot(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TRootState> kFrame{
      [](TRootState& s, void*) -> int16_t {
        s.state = 1;
        s.returnState = 2;
        return ShowState(s);
      },
      [](TRootState& s, void*) -> int16_t {
        if (s.state == 1 || s.state == 2) {
          StepPage(s, s.state);
        } else if (s.state == 5) {
          if (s.arg.yesNo.answer == 1) {
            // Save and quit: the loop saves the drawing; the drawing-closed
            // and quit notices follow only once the save succeeded.
            CmdLoop().exitCode = 0;
            CmdLoopQuitRequested(true);
            s.state = 0;
          } else if (s.arg.yesNo.answer == 2) {
            s.state = 15;
          } else {
            s.state = s.returnState;
          }
        } else if (s.state == 15) {
          if (s.arg.yesNoFlag.answer) {
            CmdLoop().exitCode = 1;
            CmdLoopQuitRequested(false);
            s.state = 0;
          } else {
            s.state = s.returnState;
          }
        } else if (s.state == 8) {
          s.state = s.returnState;
        } else {
          int page = 0;
          if (EntryOf(s.state, page)) {
            if (s.state == 14) G().RootIdle = 1;
            s.state = page;
          }
        }
        return ShowState(s);
      },
      [](TRootState& s, void*) -> int16_t {
        s.state = 0;
        return ShowState(s);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}
