// Identify (533): the identify sub-command asks for an entity and shows its
// data. Drawing properties (564): the main window's drawing-properties form,
// shown modally.
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"

namespace {

// Two commands share one pattern: each hands RunCmdSteps a table of four functions together with
// the caller's mode and state record. The first function sets state to 1, the second and fourth
// set it to 0, and the third does the work, judging by state whether there is any left.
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
  static constexpr TCmdSteps<TIdentifyState> kSteps{[](TIdentifyState& s) { s.state = 1; },
                                                    [](TIdentifyState& s) { s.state = 0; },
                                                    [](TIdentifyState& s) -> int16_t {
                                                      int16_t result = kResultDone;
                                                      // The pick writes its outcome into result, which is
                                                      // returned as it stands; with state 0 nothing is
                                                      // asked and kResultDone goes back.
                                                      if (s.state == 1) CallIdentEntity(0, TVec3{}, s.ident, result);
                                                      return result;
                                                    },
                                                    [](TIdentifyState& s) { s.state = 0; }};
  return RunCmdSteps(kSteps, mode, state);
}

namespace {
int16_t ShowProperties(TPropertiesState& s) {
  // State stays 1 after the form was shown; once the table's second function has cleared it, a
  // further call takes the lower path and restores the default.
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
}  // namespace

int16_t CmdPropertiesDialog(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TPropertiesState> kSteps{[](TPropertiesState& s) {
                                                        s.state = 1;
                                                        // Saved before the form opens, because both ways out
                                                        // put this value back.
                                                        s.savedDefault = GetPointInputDefault();
                                                      },
                                                      [](TPropertiesState& s) { s.state = 0; }, ShowProperties,
                                                      [](TPropertiesState& s) {
                                                        s.state = 0;
                                                        // Restores here too, so the default returns even
                                                        // when ShowProperties is not called again with state
                                                        // 0.
                                                        SetPointInputDefault(s.savedDefault);
                                                      }};
  return RunCmdSteps(kSteps, mode, state);
}
