#pragma once
// The inputs the plan and 3D layer commands share: the wait for a key of
// their menu, the typed name of the target layers and the layer file whose
// name becomes it. Each record lives in the command's state.
#include <cstdint>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "kernel/base/strings.h"

struct TTargetInput {
  uint8_t keepPrompt;  // the targets just shown stay on the prompt line
  ShortStr<132> edit;
  ShortStr<255> file, fullName;
  TPointArgRec input;
  TEditStringArgs text;
  TSelectFileArgRec select;
};

// The menu's keys set by the caller: the exit key, the title and the
// prompt (unless the targets were just shown), then point input for a key.
int16_t TargetMenuWait(TTargetInput& in, int16_t title, int16_t prompt);
// The name edited, up to cap characters, F1 giving "no name".
int16_t TargetNameAsk(TTargetInput& in, int16_t noNameKey, int16_t prompt, const std::string& typed, int cap);
// After the name input: the new name (empty after F1); false when it was left.
bool TargetNameTaken(const TTargetInput& in, int cap, std::string& typed);
// A layer file of the layer-file folder.
int16_t TargetFileAsk(TTargetInput& in, int16_t prompt);
// After the file choice: its name without the extension, up to cap
// characters; false when none was chosen.
bool TargetFileTaken(const TTargetInput& in, int cap, std::string& typed);

// The frame the menu commands on these inputs share. Their state record S
// has `state` (0 the end, 1 the menu) and `in`, and lies aligned in its
// frame. Without a drawing the command does nothing. Enter: the row's
// Enter, then Show. Step: in the menu a key goes to MenuKey (a point
// chooses nothing), in any other state the row's Answer takes what came
// back; at the end the row's Leave (when it has one) and done, else Show.
// Leave: the row's Leave.
enum : int16_t { kTargetEnd = 0, kTargetMenu = 1 };

template <class S>
struct TTargetMenu {
  void (*enter)(S&);
  void (*menuKey)(S&);
  void (*answer)(S&);
  int16_t (*show)(S&);
  void (*leave)(S&) = nullptr;
};

template <class S, const TTargetMenu<S>& Row>
int16_t RunTargetMenu(uint8_t mode, void* state) {
  static constexpr TCmdPrompts<S, TStatePlace::kAligned> kPrompts{
      [](S& s, void*) -> int16_t {
        Row.enter(s);
        return Row.show(s);
      },
      [](S& s) -> int16_t {
        if (s.state == kTargetMenu) {
          if (s.in.input.resultKind != 0) Row.menuKey(s);
        } else {
          Row.answer(s);
        }
        if (s.state != kTargetEnd) return Row.show(s);
        if (Row.leave) Row.leave(s);
        return kResultDone;
      },
      Row.leave, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
