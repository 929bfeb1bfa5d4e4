// The macro's dialog instance and its event variables (see macrodialog.h).
#include "macro/dialogs/macrodialog.h"

#include "kernel/base/globals.h"
#include "macro/machine.h"
#include "macro/program.h"

namespace {

std::unique_ptr<IMacroDialog> g_dialog;

struct TEventVars {
  bool set = false;
  uint32_t program = 0;  // the load that registered them
  int32_t object = 0, value = 0, code = 0, flag = 0;
} g_vars;

bool SameProgramOpen() {
  return g_vars.set && KernelGlobals && KernelGlobals->VmMemOpen && g_vars.program == MacroProgramSerial();
}

}  // namespace

TMacroDialogHooks& MacroDialogHooks() {
  static TMacroDialogHooks hooks;
  return hooks;
}

IMacroDialog* MacroDialog() { return g_dialog.get(); }

bool MacroDialogCreate() {
  MacroDialogFree();
  if (MacroDialogHooks().create) g_dialog = MacroDialogHooks().create();
  return g_dialog != nullptr;
}

void MacroDialogFree() {
  MacroDialogEventsForget();
  g_dialog.reset();
}

void MacroDialogEventsSet(int32_t object, int32_t value, int32_t code, int32_t flag) {
  g_vars = {true, MacroProgramSerial(), object, value, code, flag};
}

void MacroDialogEventsForget() { g_vars = {}; }

void MacroDialogEvent(int32_t object, int32_t value, int32_t code, uint8_t flag) {
  // Events reach memory only of the program that asked for them, and only
  // at addresses inside it: a closed or other program keeps its bytes.
  if (!SameProgramOpen()) return;
  if (!VmInMemory(g_vars.object, 2) || !VmInMemory(g_vars.value, 2) || !VmInMemory(g_vars.code, 2) ||
      !VmInMemory(g_vars.flag, 1))
    return;
  VmPokeInt(g_vars.object, int16_t(object));
  VmPokeInt(g_vars.value, int16_t(value));
  VmPokeInt(g_vars.code, int16_t(code));
  VmPokeByte(g_vars.flag, flag);
}
