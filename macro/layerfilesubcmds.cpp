// Macro sub-commands that load and write layer files: 2032 and 2047 load
// file S into layer L (command 578), 2033 writes layer L to file S (command
// 579). Each pops its arguments on entry, asks for the command once, and
// when it returns pushes the command's result word.
//
// A layer address that names no layer of the drawing, and a layer file
// outside the folders a macro may write to (confine.h), are refused with
// result -99 without asking for the command. While 2047's command is asked
// for, the kernel's layer-load mode switch is 0; it is 2 once 2047 has
// finished or was left.
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/heapframe.h"
#include "commands/database/layercmds.h"
#include "kernel/base/globals.h"
#include "macro/builtins/images.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "macro/subcmds.h"

namespace {

constexpr int16_t kRefused = -99;

struct TLyrFileState {
  int16_t state;
  TLglAddr layer;
  Str255 path;
  uint8_t emptyFirst, draw;
  TLyrLoadArgRec load;
  TLyrSaveArgRec save;
};

// 2047's switch: 0 while its command is asked for, 2 once it is done or left.
template <bool ModeSwitch>
void SetModeSwitch(const TLyrFileState& s) {
  if (ModeSwitch && KernelGlobals) KernelGlobals->LyrLoadModeSwitch = s.state == 1 ? 0 : 2;
}

template <bool Save, bool ModeSwitch>
constexpr TCmdFrame<TLyrFileState> kLayerFile{
    int16_t(Save ? 2033 : ModeSwitch ? 2047 : 2032), Save ? "writes a layer to a file" : "loads a layer file",
    [](TLyrFileState& s) {
      if (!Save) {
        s.draw = VmPopBool() ? 1 : 0;
        s.emptyFirst = VmPopBool() ? 1 : 0;
      }
      VmPopStr(s.path, 255);
      s.layer = VmPopLgl();
      TLyrRec l;
      if (VmStopped()) {
        s.state = 0;
      } else if (!VmGetLyr(s.layer, l) || (Save && !MacroMayChange(s.path))) {
        VmPushInt(kRefused);
        s.state = 0;
      }
      SetModeSwitch<ModeSwitch>(s);
    },
    [](TLyrFileState& s) {
      if (s.state == 1) VmPushInt(Save ? s.save.result : s.load.result);
      s.state = 0;
      SetModeSwitch<ModeSwitch>(s);
      return true;
    },
    [](TLyrFileState& s, int16_t& result) {
      if (Save) CallCmd579(s.layer, s.path, s.save, result);
      else CallCmd578(s.layer, s.path, s.emptyFirst, result, s.load, s.draw);
    },
    [](TLyrFileState& s) {
      s.state = 0;
      SetModeSwitch<ModeSwitch>(s);
    }};

}  // namespace

void VmRegisterLayerFileSubCommands() {
  VmRegisterSubCommand(2032, OnHeap<CmdFrameHandler<kLayerFile<false, false>>>);
  VmRegisterSubCommand(2047, OnHeap<CmdFrameHandler<kLayerFile<false, true>>>);
  VmRegisterSubCommand(2033, OnHeap<CmdFrameHandler<kLayerFile<true, false>>>);
}
