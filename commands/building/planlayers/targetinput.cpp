// The shared inputs of the layer generating commands (targetinput.h).
#include "commands/building/planlayers/targetinput.h"

#include "shell/fnkeys.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"

namespace {
// Pairs each question with the reading of its answer: the Ask functions reset the fields of
// TTargetInput and start an input, and the matching Taken functions turn the result into a name of
// at most cap characters. The Ask call must therefore come first.
constexpr int16_t kPathLayerFiles = 8, kMsgLayerExt = 308;
}  // namespace

int16_t TargetMenuWait(TTargetInput& in, int16_t title, int16_t prompt) {
  SetExitKey();
  RedrawFunctionKeys();
  SetMenuTitleMsg(title);
  if (!in.keepPrompt) PromptMsg(prompt);
  // The kept prompt lasts for one wait only.
  in.keepPrompt = 0;
  in.input = TPointArgRec{};
  int16_t result = kResultDone;
  CallGetPoint(5, in.input, result);
  return result;
}

int16_t TargetNameAsk(TTargetInput& in, int16_t noNameKey, int16_t prompt, const std::string& typed, int cap) {
  SetFunctionKeyMsg(1, noNameKey, true);
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(prompt);
  in.edit = ShortStr<132>(typed.substr(0, size_t(cap)));
  in.text = TEditStringArgs{};
  int16_t result = kResultDone;
  CallEditString(in.edit.b, int16_t(cap), in.text, result);
  return result;
}

bool TargetNameTaken(const TTargetInput& in, int cap, std::string& typed) {
  if (!in.text.endedByKey) {
    typed = in.edit.str().substr(0, size_t(cap));
    return true;
  }
  // Key 1 is the no-name key and clears the name; any other key leaves typed unchanged.
  if (in.text.key != FnKeyCode(1)) return false;
  typed.clear();
  return true;
}

int16_t TargetFileAsk(TTargetInput& in, int16_t prompt) {
  in.file = ShortStr<255>();
  in.fullName = ShortStr<255>();
  in.select = TSelectFileArgRec{};
  int16_t result = kResultDone;
  CallSelectFile(in.file.b, kMsgLayerExt, kPathLayerFiles, prompt, in.fullName.b, 0, 0, 0, in.select, result);
  return result;
}

bool TargetFileTaken(const TTargetInput& in, int cap, std::string& typed) {
  if (in.select.status != 0 || in.file.empty()) return false;
  std::string n = in.file.str();
  const size_t dot = n.find_last_of('.');
  // "plan.abc" becomes "plan", while a name whose only dot comes first is kept whole.
  if (dot != std::string::npos && dot > 0) n.resize(dot);
  typed = n.substr(0, size_t(cap));
  return true;
}
