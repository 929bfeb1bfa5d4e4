// The kernel's own length sub-commands (12, 13, 599) and the hatch job (350) in the dispatcher, the
// shell host they call back through, and the function-key bar's state.
#include "app/shell/kernelcmds.h"

#include "app/shell/callstubs.h"
#include "app/shell/cmdloop.h"
#include "app/shell/dispatch.h"
#include "kernel/expansion/hatching.h"

namespace {

TFnKeyBar g_bar;
TShellLengthHost g_lengthHost;

// Slots count from 1. Element 0 of the array is unused, and 0 or 21 gives null, so the setters
// below ignore a slot outside 1..20 instead of writing past the bar.
TFnKeySlot* Slot(int slot) { return slot >= 1 && slot <= 20 ? &g_bar.slot[slot] : nullptr; }

// The length inputs take their mode as a 16-bit word.
int16_t Cmd12(uint8_t mode, void* state, void* arg) { return GetLengthCmd(mode, state, arg); }
int16_t Cmd13(uint8_t mode, void* state, void* arg) { return GetLengthKeysCmd(mode, state, arg); }
int16_t Cmd599(uint8_t mode, void* state, void* arg) { return GetLengthOrPointCmd(mode, state, arg); }

}  // namespace

TFnKeyBar& FnKeyBar() { return g_bar; }

// The leading :: selects the free stub, since the plain name would find this method. The number
// the stub leaves in result goes back to the length input.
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

void TShellLengthHost::ShowInfoText(PCStr text) {
  if (CmdLoop().host) CmdLoop().host->ShowInfoText(StrStd(text));
}

void TShellLengthHost::ShowPromptText(PCStr text) { g_bar.prompt = StrStd(text); }

// Drops exitKey and menuName too, so an exit key must be set again after clearing.
void TShellLengthHost::ClearFunctionKeys() { g_bar.ClearKeys(); }

void TShellLengthHost::SetFunctionKeyLabel(int slot, const char* label8) {
  if (TFnKeySlot* s = Slot(slot)) {
    // A null label becomes an empty one and a long one is cut, so "ABCDEFGHIJ" is kept as
    // "ABCDEFGH".
    s->label = std::string(label8 ? label8 : "").substr(0, 8);
    s->show = true;
  }
}

void TShellLengthHost::SetToggleKeyMsg(int slot, int16_t msg, bool on) {
  if (TFnKeySlot* s = Slot(slot)) {
    s->msg = msg;
    s->toggle = true;
    s->on = on;
    s->show = true;
  }
}

// Leaves toggle and on as they were, so a slot that was a toggle stays one until the keys are
// cleared.
void TShellLengthHost::SetFunctionKeyMsg(int slot, int16_t msg, bool show) {
  if (TFnKeySlot* s = Slot(slot)) {
    s->msg = msg;
    s->show = show;
  }
}

void TShellLengthHost::SetExitKey() { g_bar.exitKey = true; }

void RegisterKernelCommands() {
  const TCmdEntry table[] = {{12, Cmd12}, {13, Cmd13}, {599, Cmd599}, {kCmdHatch, HatchCmd}};
  // The count must match the rows above, or a row added at the end is not registered.
  RegisterCommands(table, 4);
  SetLengthInputHost(&g_lengthHost);
}
