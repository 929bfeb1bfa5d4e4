// Identify (533): the identify sub-command asks for an entity and shows its
// data. Drawing properties (564): the main window's drawing-properties form,
// shown modally.
#include <new>

#include "shell/callstubs.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"

namespace {

struct TIdentifyState {
  int16_t state;  // 1 asking, 0 finished
  TIdentEntityArgRec ident;  // flag 0: the identify pick asks for the entity
};

struct TPropertiesState {
  int32_t state;  // 1 showing, 0 finished
  uint8_t savedDefault;
};
}  // namespace

int16_t CmdIdentify(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TIdentifyState));
  if (!state) return kResultDone;
  TIdentifyState& s = *static_cast<TIdentifyState*>(state);
  if (mode == kModeEnter) {
    new (state) TIdentifyState{};
    s.state = 1;
  } else {
    s.state = 0;
    if (mode == kModeLeave) return kResultDone;
  }
  int16_t result = kResultDone;
  if (s.state == 1) CallIdentEntity(0, TVec3{}, s.ident, result);
  return result;
}

int16_t CmdPropertiesDialog(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TPropertiesState));
  if (!state) return kResultDone;
  TPropertiesState& s = *static_cast<TPropertiesState*>(state);
  if (mode == kModeEnter) {
    new (state) TPropertiesState{};
    s.state = 1;
    s.savedDefault = GetPointInputDefault();
  } else {
    s.state = 0;
    if (mode == kModeLeave) {
      SetPointInputDefault(s.savedDefault);
      return kResultDone;
    }
  }
  if (s.state == 1) {
    // The form is the main window's; a program without one has none to show.
    if (DialogHooks().showDrawingProperties) DialogHooks().showDrawingProperties();
    else ShowCommandUnavailable(kCmdProperties);
    int16_t result = kResultDone;
    ResultIdle(result);
    return result;
  }
  SetPointInputDefault(s.savedDefault);
  return kResultDone;
}
