// The 3D preview (3013) and the single run of command 1001 (3015).
#include "commands/model3d/smallcmds.h"

#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/libstubs.h"
#include "shell/linkcommands.h"
#include "kernel/base/cmdnumbers.h"

namespace {

struct TSmallState {
  int32_t state;
  int32_t spare;
};
static_assert(sizeof(TSmallState) == 8);

}  // namespace

// Enter asks to be stepped again at once; that step shows the preview (the
// members of selection set 9, or every visible layer when it is empty) and
// ends. Without an installed preview the info line says so.
int16_t CmdParvoPreview(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSmallState> kPrompts{
      [](TSmallState& s, void*) -> int16_t {
        s = TSmallState{1, 0};
        return kResultIdle;
      },
      [](TSmallState& s) -> int16_t {
        if (s.state == 1) {
          if (void (*preview)() = LinkCommands().preview3d) preview();
          else ShowCommandUnavailable(kCmdParvoPreview);
        }
        s.state = 0;
        return kResultDone;
      },
      [](TSmallState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// Enter pushes command 1001; when it has finished, the step ends this one.
int16_t CmdRun1001(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSmallState> kPrompts{
      [](TSmallState& s, void*) -> int16_t {
        s = TSmallState{1, 0};
        if (!CommandBuilt(kCmdView)) {
          ShowCommandUnavailable(kCmdView);
          s.state = 0;
          return kResultDone;
        }
        int16_t result = kResultDone;
        CallCmd1001(result);
        return result;
      },
      [](TSmallState& s) -> int16_t {
        s.state = 0;
        return kResultDone;
      },
      [](TSmallState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterSmallModelCommands() {
  RegisterCommand(kCmdParvoPreview, CmdParvoPreview);
  RegisterCommand(kCmdRun1001, CmdRun1001);
}
