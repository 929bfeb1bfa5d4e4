#pragma once
// The inputs the plan and 3D layer commands share: the wait for a key of
// their menu, the typed name of the target layers and the layer file whose
// name becomes it. Each record lives in the command's state.
#include <cstdint>
#include <string>

#include "shell/callstubs.h"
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
