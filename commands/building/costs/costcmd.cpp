// The cost estimate command (1161), see costcmd.h.
#include "commands/building/costs/costcmd.h"

#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"

namespace {

// Runs the cost estimate as a loop: Ask sets up the function keys and requests a point, the input
// handler reads the key slot left in the state, and Estimate measures the drawing and hands the
// figures over. After a choice Ask runs again, so several estimates can follow one another. The
// receiver is a shared function pointer, installed from outside and null until then.
constexpr int16_t kMsgEmpty = 9600, kMsgNoWindow = 9601, kMsgDone = 9602, kMenuCost = 9604, kPromptScope = 9605,
                  kKeyWhole = 9606, kKeyLayersOn = 9607;

TCostEstimateProc g_proc = nullptr;

struct TCostState {
  TPointArgRec input;
};

int16_t Ask(TCostState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, kKeyWhole, true);
  SetFunctionKeyMsg(2, kKeyLayersOn, true);
  SetExitKey();
  RedrawFunctionKeys();
  SetMenuTitleMsg(kMenuCost);  // a title message, not a numbered menu
  PromptMsg(kPromptScope);
  s.input = TPointArgRec{};
  CallGetPoint(0, s.input, result);
  return result;
}

void Estimate(bool layersOnOnly) {
  const TBuildingQuantities q = ComputeBuildingQuantities(layersOnOnly);
  if (q.Empty()) {
    InfoMsg(kMsgEmpty);
    return;
  }
  if (!g_proc) {
    InfoMsg(kMsgNoWindow);
    return;
  }
  // The quantities are a local of this call, so the receiver must copy whatever it keeps after it
  // returns.
  g_proc(q);
  InfoMsg(kMsgDone);
}

int16_t CmdCostEstimate(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCostState> kPrompts{
      [](TCostState& s, void*) -> int16_t { return Ask(s); },
      [](TCostState& s) -> int16_t {
        if (s.input.resultKind != 0) {
          const int16_t slot = s.input.keySlot;
          if (slot == 20 || slot == -1) return kResultDone;  // the exit key, or a key of no slot
          // The slot doubles as the scope: slot 1 passes false for the whole drawing, slot 2
          // passes true.
          if (slot == 1 || slot == 2) Estimate(slot == 2);
        }
        // A point chooses nothing: the menu asks again.
        return Ask(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void SetCostEstimateProc(TCostEstimateProc proc) { g_proc = proc; }

void RegisterCostEstimateCommand() { RegisterCommand(kCmdCostEstimate, CmdCostEstimate); }
