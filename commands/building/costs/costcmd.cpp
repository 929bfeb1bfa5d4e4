// The cost estimate command (1161), see costcmd.h.
#include "commands/building/costs/costcmd.h"

#include "app/shell/cmdstate.h"
#include "app/shell/dispatch.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"

namespace {

constexpr int16_t kMsgEmpty = 9600, kMsgNoWindow = 9601, kMsgDone = 9602;

TCostEstimateProc g_proc = nullptr;

int16_t CmdCostEstimate(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode != kModeEnter || !Dwg()) return kResultDone;
  const TBuildingQuantities q = ComputeBuildingQuantities();
  if (q.Empty()) {
    InfoMsg(kMsgEmpty);
    return kResultDone;
  }
  if (!g_proc) {
    InfoMsg(kMsgNoWindow);
    return kResultDone;
  }
  g_proc(q);
  InfoMsg(kMsgDone);
  return kResultDone;
}

}  // namespace

void SetCostEstimateProc(TCostEstimateProc proc) { g_proc = proc; }

void RegisterCostEstimateCommand() { RegisterCommand(kCmdCostEstimate, CmdCostEstimate); }
