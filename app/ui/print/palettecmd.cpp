// The palette file command (1088): saves and loads the screen palette
// (".RGB") and the display colour table (".PAL"). A loaded file takes
// effect on the screen at once, and its name is kept so that the program
// loads it again later.
#include "app/ui/print/palettecmd.h"

#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/screensetup.h"
#include "app/ui/backcolour.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/redraw/redraw.h"
#include "output/penfiles.h"

namespace {

// Runs the palette file command as a small state machine. State 1 shows the function-key menu,
// states 2 and 4 ask for a ".RGB" or ".PAL" file, and states 3 and 5 save or load it; then the
// menu returns. Show carries out the present state and starts the input it needs, while the step
// routine in CmdPaletteFiles reads the answer from the state record and picks the next state. The
// save flag chosen in the menu holds through the file selection.
constexpr int16_t kMenu = 764, kExit = 349;

// Lives across the command's steps: the called commands put their answers into key and sel, where
// the next step reads them.
struct PaletteCmdState {
  int16_t state;
  ShortStr<255> name, folder, full;
  uint8_t save;
  TPointArgRec key;
  TSelectFileExArgRec sel;
};

// The first 8 characters of the chosen name, without its extension.
ShortStr<8> ShortName(const ShortStr<255>& name) {
  std::string n(name.view());
  // The extension goes first, then the folder: "pal/zahradni12.RGB" becomes "zahradni12" and is
  // kept as "zahradni".
  const size_t dot = n.rfind('.');
  if (dot != std::string::npos) n.resize(dot);
  const size_t slash = n.find_last_of("/\\");
  if (slash != std::string::npos) n = n.substr(slash + 1);
  return ShortStr<8>(n.substr(0, 8));
}

// The full path from the file selection wins. Otherwise folder and name are joined as they are, so
// the folder must already end in its separator.
std::string FullPath(const PaletteCmdState& s) {
  std::string f(s.full.view());
  if (!f.empty()) return f;
  return std::string(s.folder.view()) + std::string(s.name.view());
}

int16_t Show(PaletteCmdState& s) {
  ShowMenuName(kMenu);
  int16_t result = kResultDone;
  switch (s.state) {
    case 1:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4013, true);
      SetFunctionKeyMsg(2, 4014, true);
      SetFunctionKeyMsg(4, 4015, true);
      SetFunctionKeyMsg(5, 4016, true);
      SetExitKey();
      PromptMsg(2026);
      CallGetPoint(5, s.key, result);
      return result;
    case 2:
    case 4: {
      const bool rgb = s.state == 2;
      ClearFunctionKeys();
      // Emptied before each selection, so that FullPath and ShortName cannot pick up the previous
      // file's name.
      s.name = "";
      s.full = "";
      GetPath(22, s.folder.b);
      // The kind is 2 for saving and 1 for loading, and it is set before the selection is called.
      if (KernelGlobals) KernelGlobals->FileDialogKind = s.save ? 2 : 1;
      const int16_t title = rgb ? (s.save ? 2027 : 2028) : (s.save ? 2030 : 2031);
      CallSelectFileEx(s.name.b, s.folder.b, ShortStr<255>(rgb ? ".RGB" : ".PAL").b, title, s.full.b, 1, 1, 1,
                       s.sel, result);
      return result;
    }
    case 3:
    case 5: {
      ClearFunctionKeys();
      RedrawFunctionKeys();
      const std::string path = FullPath(s);
      if (s.state == 3) {
        if (s.save) {
          if (!SavePaletteFile(path)) InfoMsg(6814);
        } else {
          LoadPaletteFileFrom(path);
          // The loaded colours go to the device before the redraw, so that the view is drawn with
          // them.
          PushPaletteToDevice();
          if (KernelGlobals) KernelGlobals->GraficRgb = ShortName(s.name.empty() ? s.full : s.name);
          Redraw();
        }
      } else {
        if (s.save) {
          if (!SaveDisplayColours(path)) InfoMsg(6814);
        } else {
          LoadDisplayColours(path);
          // The name comes from the selection's name field or, if that is empty, from the full
          // path.
          if (KernelGlobals) KernelGlobals->GraficPalette = ShortName(s.name.empty() ? s.full : s.name);
          Redraw();
        }
      }
      ResultIdle(result);
      return result;
    }
    // State 0 ends here: with nothing left to ask, the command reports that it is done.
    default: return kResultDone;
  }
}

int16_t CmdPaletteFiles(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<PaletteCmdState> kPrompts{
      [](PaletteCmdState& s, void*) -> int16_t {
        s.state = 1;
        return Show(s);
      },
      [](PaletteCmdState& s) -> int16_t {
        switch (s.state) {
          case 1: {
            // A result of another kind counts as key 0. It matches no branch, so state 1 stays and
            // the menu is shown again.
            const int16_t key = s.key.resultKind == 2 ? s.key.keyCode : 0;
            if (key == kKeyF1) s.save = 1, s.state = 2;
            else if (key == kKeyF2) s.save = 0, s.state = 2;
            else if (key == kKeyF4) s.save = 1, s.state = 4;
            else if (key == kKeyF5) s.save = 0, s.state = 4;
            else if (key == kExit) s.state = 0;
            break;
          }
          case 2:
          // A non-zero status goes back to the menu. With status 0, state 2 moves on to 3 and
          // state 4 to 5, where the file is handled.
          case 4: s.state = s.sel.status != 0 ? 1 : int16_t(s.state + 1); break;
          case 3:
          case 5: s.state = 1; break;
          default: s.state = 0; break;
        }
        return Show(s);
      },
      [](PaletteCmdState& s) {
        s.state = 0;
        ShowMenuName(kMenu);
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void RegisterPaletteFileCommand() {
  const TCmdEntry table[] = {{1088, OnHeap<CmdPaletteFiles>}};
  // The count must match the number of entries in the table.
  RegisterCommands(table, 1);
}
