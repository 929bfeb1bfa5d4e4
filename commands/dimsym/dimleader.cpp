// The leader of a dimension text (command 309): up to nine points from the
// dimension to the place of its text, kept in the dimension record. The
// leader's lines and the text at its end are written with the dimension
// when it is stored (as one entity, or exploded into its pieces); while the
// leader grows its segments are shown.
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

constexpr int16_t kPromptFirst = 862, kPromptFirstSegment = 863, kPromptNext = 864;
constexpr int16_t kKeyExit = 349;

struct TLeaderState {
  int32_t state;  // 1 first point, 2 further points, 0 done
  TPointArgRec input;
};

int16_t Ask(TLeaderState& s, int16_t prompt) {
  ResetFunctionKeys();
  RedrawFunctionKeys();
  return DimAskPoint(prompt, s.input);
}

int16_t Done(TLeaderState& s) {
  DragClear();
  s.state = 0;
  return kResultDone;
}

int16_t StepLeader(TLeaderState& s, TDimLeaderArgRec* a) {
  TEntDimPart& m = a->ent->dim;
  if (s.input.resultKind != 0) {
    if (s.input.keyCode == kKeyExit) return Done(s);
    return Ask(s, s.state == 1 ? kPromptFirst : m.dmlpts == 1 ? kPromptFirstSegment : kPromptNext);
  }
  TVec3 p = s.input.point;
  p.z = KernelGlobals->CurBase;
  if (m.dmlpts > 0) DrawLineDefault(m.dmldrpt[m.dmlpts - 1], p, 1);
  m.dmldrpt[m.dmlpts++] = p;
  m.dmldr = 1;
  TDragState& d = DragState();
  d.DragBase = p;
  d.DragRubberLine = 1;
  if (m.dmlpts >= kDimMaxLeaderPoints) return Done(s);
  s.state = 2;
  return Ask(s, m.dmlpts == 1 ? kPromptFirstSegment : kPromptNext);
}

int16_t CmdDimLeader(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TLeaderState, TDimLeaderArgRec> kPrompts{
      [](TLeaderState& s, TDimLeaderArgRec* a) {
        s.state = 1;
        a->ent->dim.dmlpts = 0;
        return Ask(s, kPromptFirst);
      },
      StepLeader, [](TLeaderState& s, TDimLeaderArgRec*) { Done(s); },
      [](const TDimLeaderArgRec* a) { return Dwg() && a && a->ent; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void RegisterDimLeader() { RegisterCommand(kCmdDimLeader, OnHeap<CmdDimLeader>); }
