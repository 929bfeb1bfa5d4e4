// Explode dimensions (command 311): the dimension entities of a selection
// become the lines and texts they are drawn from, on the dimension's layer,
// one group for each; the selection is asked again until the user leaves.
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

constexpr int16_t kMenuExplode = 26, kMenuSelect = 571, kPromptSelect = 1250, kUndoLabel = 4280;
constexpr int16_t kKeyExit = 349;

struct TExplodeState {
  int32_t state;  // 1 selecting, 0 finished
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};

// Both the scan and the answer record are reset for every round, so nothing of an earlier
// selection is exploded again. The caller reads the answer from the state in its next step.
int16_t AskSelection(TExplodeState& s) {
  ShowMenuName(kMenuExplode);
  ClearFunctionKeys();
  RedrawFunctionKeys();
  ShowMenuName(kMenuSelect);
  ScanInitDefault(s.scan);
  s.sel = TSelectMsgArgRec{};
  int16_t result = 0;
  CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.sel);
  return result;
}

int16_t CmdDimExplode(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TExplodeState> kPrompts{
      [](TExplodeState& s, void*) -> int16_t {
        s.state = 1;
        return AskSelection(s);
      },
      [](TExplodeState& s) -> int16_t {
        // Only the exit key ends the command; another key falls through to a new question with
        // nothing exploded.
        if (s.sel.resultKind == 2 && s.sel.key == kKeyExit) {
          s.state = 0;
          return kResultDone;
        }
        if (s.sel.resultKind == 0) {
          // One undo step encloses the whole selection, so its deletions and the pieces added for
          // them belong together.
          UndoBeginStep();
          ShowCountMsg(DimExplodeSelection(s.scan));
          UndoEndStep(kUndoLabel);
        }
        return AskSelection(s);
      },
      [](TExplodeState& s) { s.state = 0; },
      CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

int32_t DimExplodeSelection(TEntScan& scan) {
  // The loop makes the layer of each dimension current, so the user's layer is kept here and put
  // back after it, also when a failed read breaks off the loop.
  const TLglAddr current = DwgCurLayer();
  int32_t count = 0;
  TEntRec e{};
  TLglAddr a = ScanFirst(scan);
  while (!IsNil(a)) {
    if (!EntGet(e, a)) break;
    // The next address first: the dimension is deleted below.
    TEntRec probe = e;
    const TLglAddr next = ScanNext(probe, scan);
    if (e.kind == VXEntDim) {
      // Groups are closed before and after each dimension, otherwise its pieces would join those
      // of its neighbour.
      LyrsEndLastGroups();
      DwgSetCurLayer(e.layer);
      DrawEnt(e, 0, 0);
      DimExplodeInto(e);
      // The record is read again because pieces have been added since e was read; the undo note
      // must come before the deletion.
      TEntRec fresh{};
      if (EntGet(fresh, a)) {
        UndoNoteDeleted(fresh);
        EntDelete(fresh);
      }
      LyrsEndLastGroups();
      ++count;
    }
    a = next;
  }
  DwgSetCurLayer(current);
  return count;
}

void RegisterDimExplode() { RegisterCommand(kCmdDimExplode, OnHeap<CmdDimExplode>); }
