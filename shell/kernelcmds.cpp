// The kernel's own length sub-commands (12, 13, 599) and the hatch job (350) in the dispatcher, the
// shell host they call back through, and the function-key bar's state.
#include "shell/kernelcmds.h"

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/expansion/hatch/hatching.h"

namespace {

// FnKeyBar() hands this object out by reference, so a caller's change to it is seen by every later
// reader.
TFnKeyBar g_bar;
// Static storage, because RegisterKernelCommands passes its address out and then returns.
TShellLengthHost g_lengthHost;

// The length inputs take their mode as a 16-bit word.
int16_t Cmd12(uint8_t mode, void* state, void* arg) { return GetLengthCmd(mode, state, arg); }
int16_t Cmd13(uint8_t mode, void* state, void* arg) { return GetLengthKeysCmd(mode, state, arg); }
int16_t CmdLengthOrPoint(uint8_t mode, void* state, void* arg) { return GetLengthOrPointCmd(mode, state, arg); }

}  // namespace

TFnKeyBar& FnKeyBar() { return g_bar; }

// The leading :: is needed: inside the class the plain name finds this one-argument member and
// hides the global function. The result stays 0 unless the call sets it.
int16_t TShellLengthHost::CallEditString(TEditStringArgs& args) {
  int16_t result = 0;
  ::CallEditString(args.text, args.maxLen, args, result);
  return result;
}

int16_t TShellLengthHost::CallEditStringOrPoint(TEditStringArgs& args) {
  int16_t result = 0;
  ::CallEditStringOrPoint(args.text, args.maxLen, args, result);
  return result;
}

int16_t TShellLengthHost::CallGetLength(TGetLengthArgs& args) {
  int16_t result = 0;
  ::CallGetLength(args.target, args, result);
  return result;
}

// With no host on the command loop the text is dropped.
void TShellLengthHost::ShowInfoText(PCStr text) {
  if (CmdLoop().host) CmdLoop().host->ShowInfoText(StrStd(text));
}

// The bar's state takes the prompt and leaves edit mode before the global function runs.
void TShellLengthHost::ShowPromptText(PCStr text) {
  g_bar.prompt = StrStd(text);
  g_bar.editMode = false;
  ::ShowPromptText(text);
}

// Without the :: this would call itself without end, as would SetExitKey.
void TShellLengthHost::ClearFunctionKeys() { ::ClearFunctionKeys(); }

void TShellLengthHost::SetFunctionKeyLabel(int slot, const char* label8) {
  ::SetFunctionKeyLabel(int16_t(slot), label8);
}

// The last argument is fixed at true, so users of the host cannot choose it.
void TShellLengthHost::SetToggleKeyMsg(int slot, int16_t msg, bool on) {
  ::SetToggleKeyMsg(int16_t(slot), msg, on, true);
}

void TShellLengthHost::SetFunctionKeyMsg(int slot, int16_t msg, bool show) {
  ::SetFunctionKeyMsg(int16_t(slot), msg, show);
}

void TShellLengthHost::SetExitKey() { ::SetExitKey(); }

void RegisterKernelCommands() {
  // HatchCmd already has the handler's signature and needs no wrapper.
  const TCmdEntry table[] = {
      {kCmdLengthEdit, Cmd12}, {kCmdLengthKeys, Cmd13}, {kCmdLengthOrPoint, CmdLengthOrPoint}, {kCmdHatch, HatchCmd}};
  // The count must follow the table's rows: 3 would leave out kCmdHatch, 5 would read past the
  // end.
  RegisterCommands(table, 4);
  SetLengthInputHost(&g_lengthHost);
}
