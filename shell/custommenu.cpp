// Command 1098: runs an interactive command written as an object.
#include "shell/custommenu.h"

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

// Runs a command object inside the command loop: CallCmd1098 passes the object as the argument
// record, and CustomMenuCommand turns each mode into a call on it. The drag picture takes a
// separate path through this pointer, which is not owned and must be reset before its object goes
// away.
TCustomMenu* gDragContext = nullptr;

void DragCustomMenu(const TVec3& cursor, uint8_t show) {
  if (gDragContext) gDragContext->DragPreview(cursor, show);
}

}  // namespace

void CallCmd1098(TCustomMenu& object, int16_t& result) { CallWithRecord(kCmdCustomMenu, &object, result); }

int16_t CustomMenuCommand(uint8_t mode, void*, void* arg) {
  // Answered before arg is looked at, so a query needs no object.
  if (mode == kModeQuery) {
    if (KernelGlobals) KernelGlobals->CmdStateSize = 0;
    return 0;
  }
  auto* object = static_cast<TCustomMenu*>(arg);
  if (!object) return kResultDone;
  switch (mode) {
    case kModeEnter: object->SetStep(0).Enter(); break;
    case kModeLeave: object->SetStep(0).Leave(); break;
    case kModeStep: object->Step(); break;
    default: break;
  }
  // Asked after the call above, so it reflects the step just reached.
  return object->GetResult();
}

void CustomMenuSetDragContext(TCustomMenu* object) { gDragContext = object; }

void RegisterCustomMenuCommand() {
  RegisterCommand(kCmdCustomMenu, CustomMenuCommand);
  DragPreviewSetRoutine(kDragCustomMenu, DragCustomMenu);
}
