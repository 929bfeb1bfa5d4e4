// Dialog built-ins: B161 creates the macro's dialog instance, B162 frees
// it, B169 adds an object, B170 and B171 read and write an object's text,
// B172 shows the form, B173 registers the event variables. Between and
// after B172 and B173 the window messages waiting are handled through the
// input gate, so that the user's events reach the variables. B169..B173
// without an instance are refused with a run error and touch no variable.
#include "shell/eventgate.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/dialogs/macrodialog.h"
#include "macro/machine.h"

namespace {

constexpr int16_t kMsgNoDialog = 8560;

// The instance, or a run error (after the arguments were popped).
IMacroDialog* Dialog() {
  IMacroDialog* d = MacroDialog();
  if (!d && !VmStopped()) VmRunError(kMsgNoDialog);
  return VmStopped() ? nullptr : d;
}

void PumpWaiting() {
  if (EventGate()) EventGate()->PumpAll(false);
}

void B161(int16_t&) { MacroDialogCreate(); }
void B162(int16_t&) { MacroDialogFree(); }

// B169: kind, parent, s1, s2, left, top, width, height, s3, s4 -> number.
void B169(int16_t&) {
  const TVmStrArg s4 = VmPopStrArg(), s3 = VmPopStrArg();
  const int16_t height = VmPopInt16(), width = VmPopInt16(), top = VmPopInt16(), left = VmPopInt16();
  const TVmStrArg s2 = VmPopStrArg(), s1 = VmPopStrArg();
  const int16_t parent = VmPopInt16(), kind = VmPopInt16();
  IMacroDialog* d = Dialog();
  if (!d) return;
  std::string t1 = s1.s.str(), t2 = s2.s.str();
  const int32_t n = d->AddDialogObject(kind, parent, t1, t2, left, top, width, height, s3.s.str(), s4.s.str());
  s1.put(t1);
  s2.put(t2);
  VmPushInt(int16_t(n));
}

// B170: number, var S -> whether the text is not empty.
void B170(int16_t&) {
  const TVmStrArg s = VmPopStrArg();
  const int16_t n = VmPopInt16();
  IMacroDialog* d = Dialog();
  if (!d) return;
  const std::string t = d->GetDialogText(n);
  s.put(t);
  VmPushBool(!t.empty());
}

// B171: number, S -> whether it was set.
void B171(int16_t&) {
  const TVmStrArg s = VmPopStrArg();
  const int16_t n = VmPopInt16();
  IMacroDialog* d = Dialog();
  if (!d) return;
  VmPushBool(d->SetDialogText(n, s.s.str()));
}

// B172: -> whether the form is shown.
void B172(int16_t&) {
  IMacroDialog* d = Dialog();
  if (!d) return;
  VmPushBool(d->ShowDialogForm(&MacroDialogEvent));
  PumpWaiting();
}

// B173: var object, var value, var code (integers), var flag (byte).
void B173(int16_t&) {
  const int32_t flag = VmPopAddr(), code = VmPopAddr(), value = VmPopAddr(), object = VmPopAddr();
  if (!Dialog()) return;
  if (!VmInMemory(object, 2) || !VmInMemory(value, 2) || !VmInMemory(code, 2) || !VmInMemory(flag, 1)) {
    VmRunError(kVmErrBadCode);
    return;
  }
  MacroDialogEventsSet(object, value, code, flag);
  PumpWaiting();
}

using enum VmTable;
constexpr TVmBuiltin kDialogBuiltins[] = {
    {B, 161, B161, "DialogCreate"},  {B, 162, B162, "DialogFree"},    {B, 169, B169, "DialogAddObject"},
    {B, 170, B170, "DialogGetText"}, {B, 171, B171, "DialogSetText"}, {B, 172, B172, "DialogShow"},
    {B, 173, B173, "DialogEvents"},
};

}  // namespace

void VmRegisterDialogBuiltins() { VmRegisterBuiltins(kDialogBuiltins, int(std::size(kDialogBuiltins))); }
