// Command 538, run a macro (see runmacro.h).
//
// States: 1 choose (a queued name or the file selection) -> 2 loaded, the
// run sub-command 2014 runs the program -> 1 again while names are queued,
// else 0. A program that fails to load goes back to 1 and says why on the
// info line; a queued name whose file is missing ends the command.
#include "kernel/base/cmdnumbers.h"
#include "macro/runmacro.h"

#include <cstring>
#include <string>

#include "shell/cmdframe.h"
#include "shell/formpanel.h"
#include "shell/cmdtext.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/idblocks.h"
#include "macro/builtins.h"
#include "macro/dialogs/macrodialog.h"
#include "macro/machine.h"
#include "macro/program.h"
#include "macro/select/pickname.h"
#include "macro/dblink/dblinkcmds.h"
#include "macro/sets/workset.h"
#include "macro/subcmds.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

constexpr int16_t kPathMacros = 4;
constexpr int16_t kMsgFilter = 1153;
constexpr int16_t kMsgTitle = 1154;
constexpr int16_t kMenuMacros = 511;
constexpr int16_t kKeyExit = 349;

// "ID@71" version 1, 9 bytes: the drawing's last macro name (a short
// string of 8 characters).
ShortStr<8> g_lastMacro;

void PutLastMacro() { IdBlockPut(kLastMacroBlock, g_lastMacro.b, int(sizeof g_lastMacro.b), 1); }
void GetLastMacro() {
  unsigned char b[9] = {};
  uint8_t version = 0;
  if (IdBlockGet(kLastMacroBlock, b, int(sizeof b), version) && version == 1 && b[0] <= 8)
    std::memcpy(g_lastMacro.b, b, sizeof b);
}

void CloseAll() {
  MacroClose();
  MacroFilesCloseAll();
}

// The program file of a queued name: the macro folder, the name, ".VXX".
void QueuedPath(TRunMacroState& s) {
  Str255 folder;
  GetPath(kPathMacros, folder);
  s.path = folder.str() + s.name.str() + ".VXX";
}

// Shows why a chosen program was refused. The prompt line no longer says
// what came before (a start macro's "Načítá se výkres …"): what follows
// the refusal puts its own there.
void ReportRefusal(MacroLoadResult r, PCStr path) {
  Str255 t;
  MsgSet(t, 255, MacroLoadMessage(r));
  ShowInfoText(Str255(t.str() + StrStd(path)));
  ShowPromptText(Str255(""));
}

}  // namespace

void MacroLastNameGet(PStr name, int cap) { StrFromView(name, cap, g_lastMacro.view()); }
void MacroLastNameSet(std::string_view name) { g_lastMacro = name.substr(0, 8); }

TMacroFileHooks& MacroFileHooks() {
  static TMacroFileHooks hooks;
  return hooks;
}
void MacroFilesCloseAll() {
  if (MacroFileHooks().closeAll) MacroFileHooks().closeAll();
}
void MacroFilesForget() {
  if (MacroFileHooks().forget) MacroFileHooks().forget();
}

namespace {

// What a finished command gives back: a dialog the macro left open goes
// with it, the text entry it found is put back.
int16_t Finish(TRunMacroState& s) {
  MacroDialogFree();
  G().AltTextEntry = s.savedTextEntry;
  G().VmRedrawQuick = 0;
  MacroClose();
  return kResultDone;
}

void RunMacroEnter(TRunMacroState& s) {
  s.queued = 0;
  G().VmRedrawQuick = 0;
  s.savedTextEntry = G().AltTextEntry;
  s.state = 1;
}

void RunMacroLeave(TRunMacroState& s) {
  G().ModuleRunning = 0;  // the module is left with the command
  MacroFilesCloseAll();
  MacroDialogFree();
  ResetContextName();
  G().EscModeWord = 0;
  G().VmRedrawQuick = 0;
  s.state = 0;
  Finish(s);
}

// The file selection answered (state 1), or the run sub-command ended (2).
void RunMacroAnswer(TRunMacroState& s) {
  if (s.state == 1) {
    if (s.file.status == 0 || s.queued) {
      CloseAll();
      MacroLastNameSet(s.name.view());
      MacroLoadResult r = MacroLoadChecked(s.path);
      if (r == MacroLoadResult::Ok) {
        s.state = 2;
      } else {
        ReportRefusal(r, s.path);
        s.state = 1;
      }
    } else if (s.file.endKey == kKeyExit) {
      s.state = 0;
    }
  } else if (s.state == 2) {
    MacroClose();
    G().EscModeWord = 0;
    G().VmRedrawQuick = 0;
    s.state = G().NameCount > 0 ? 1 : 0;
    MacroFilesCloseAll();
    ResetContextName();
  }
}

// The next macro chosen (a queued name, else the file selection), the
// loaded one run, or the command finished.
int16_t RunMacroShow(TRunMacroState& s) {
  int16_t result = 0;
  if (s.state == 1) {
    ClearFunctionKeys();
    ShowMenuName(kMenuMacros);
    NameStackPop(s.name, 255);
    // The file selection answers in its record; until it has, nothing was chosen.
    s.file.status = 2;
    s.file.endKey = 0;
    if (!s.name.empty()) {
      s.queued = 1;
      QueuedPath(s);
      if (!FExists(s.path)) {
        // A queued name without its file ends the command; nothing of the
        // line before it stays on the prompt.
        ShowPromptText(Str255(""));
        s.state = 0;
      } else {
        return kResultIdle;
      }
    } else {
      CloseAll();
      s.queued = 0;
      MacroLastNameGet(s.name, 255);
      s.path = "";
      G().FileDialogKind = 1;
      CallSelectFile(s.name.b, kMsgFilter, kPathMacros, kMsgTitle, s.path.b, 1, 0, 0, s.file, result);
      return result;
    }
  }
  if (s.state == 2) {
    MacroFilesForget();
    return kCmdMacroResume;
  }
  return Finish(s);
}

constexpr TCmdSteps<TRunMacroState> kRunMacro{&RunMacroEnter, &RunMacroAnswer, &RunMacroShow, &RunMacroLeave};

}  // namespace

int16_t CmdRunMacro(uint8_t mode, void* state, void*) { return RunCmdSteps(kRunMacro, mode, state); }

void RegisterMacroCommands() {
  // Its state record holds pointers: it lives on the heap, not in the frame.
  RegisterCommand(kCmdRunMacro, OnHeap<CmdRunMacro>);
  SetMacroDispatch(&MacroSubCommand);
  RegisterWorkSetCommands();
  RegisterPickNameCommands();
  RegisterDbLinkCommands();
  VmBuiltinsInit();
  DwgKeptRegister(&PutLastMacro, &GetLastMacro);
  // The form commands take the key's variable from the machine's stack.
  FormMacroPort() = TFormMacroPort{&VmPopLong, &VmPokeWord};
  RegisterFormCommands();
}
