// The editor's root command, menu actions and small commands.
#include "sketchsrv/rootmenu.h"

#include <iterator>

#include "shell/callstubs.h"
#include "shell/libstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/custommenu.h"
#include "shell/dispatch.h"
#include "shell/dwgload.h"
#include "shell/fnkeys.h"
#include "shell/globalescape.h"
#include "app/ui/linetypes.h"
#include "commands/building/identify/identcmds.h"
#include "commands/database/dbcmds.h"
#include "commands/database/layerfiles.h"
#include "commands/database/layerorder.h"
#include "commands/database/layerpreview.h"
#include "commands/draw2d/input/contourinput.h"
#include "commands/draw2d/input/coordinput.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/iconcodes.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/text/textcmds.h"
#include "commands/draw2d/views/viewcmds.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/aids/gridcmd.h"
#include "commands/edit2d/aids/snapmodes.h"
#include "commands/model3d/pointlist.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "macro/select/fileselect.h"
#include "macro/sets/workset.h"
#include "pictures/picref.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgswitch.h"
#include "sketchsrv/elementoutline.h"
#include "sketchsrv/kernelsetup.h"

namespace sketch {
namespace {

constexpr int16_t kPromptQuit = 545, kPromptQuitNoSave = 49, kPromptConfirm = 646;
constexpr int16_t kInfoConfirm = 625, kInfoNoPlotter = 2060, kInfoNoAltSelection = 6240;
// The entity pick at the root: the alternative selection or the plain one.
constexpr int16_t kCmdAltSelect = 1106, kCmdSelectPick = 390;

// Keys F1..F10, Shift+F1..Shift+F10 of each page: the state they start.
constexpr int16_t kPage1[20] = {3, 4, 9, 11, 31, 10, 26, 24, 30, 32, 16, 39, 14, 21, 13, 25, 7, 22, 20, 2};
constexpr int16_t kPage2[20] = {17, 18, 12, 28, 33, 35, 38, 36, 40, 27, 6, 37, 19, 0, 34, 29, 23, 8, 5, 1};

#pragma pack(push, 1)
struct TRootState {
  int32_t state;
  int16_t ExitChoice;
  int32_t PrevState;
  union {
    TIdleDrawArgRec idle;
    TYesNoArgRec yesNo;
    TYesNoFlagArgRec yesNoFlag;
  } answer;
};
#pragma pack(pop)
static_assert(sizeof(TRootState) <= 68);

TKernelGlobals& G() { return *KernelGlobals; }

// The working view's alternative selection (its wall-mode switch).
bool AltSelectionOn() {
  const TOpenDrawing* d = Dwg();
  return d && d->zak != 0;
}

void Exit(TRootState& s, int16_t code) {
  CmdLoop().exitCode = code;
  CmdLoopQuitRequested(code == 0);
  s.state = 0;
}

void StepPart(TRootState& s) {
  switch (s.state) {
    case 1:
    case 2: {
      const int16_t next = RootKeyState(s.state, s.answer.idle.key);
      if (next == 5 || next == 8) s.PrevState = s.state;
      if (next) s.state = next;
      return;
    }
    case 5:
      if (RootSwitches().quickExit == 1) return Exit(s, 1);
      if (s.answer.yesNo.answer == 0) {
        s.state = s.PrevState;
      } else if (s.answer.yesNo.answer == 1) {
        if (RootSwitches().exitConfirm) s.ExitChoice = 0, s.state = 41;
        else Exit(s, 0);
      } else {
        s.state = 15;
      }
      return;
    case 15:
      if (!s.answer.yesNoFlag.answer) s.state = s.PrevState;
      else if (RootSwitches().exitConfirm) s.ExitChoice = 1, s.state = 41;
      else Exit(s, 1);
      return;
    case 41:
      if (!s.answer.yesNoFlag.answer) s.state = s.PrevState;
      else Exit(s, s.ExitChoice);
      return;
    case 8: s.state = s.PrevState; return;
    default: break;
  }
  if (s.state == 14) G().RootIdle = 1;
  if (const int page = RootReturnPage(s.state)) s.state = page;
}

int16_t ActPart(TRootState& s) {
  if (s.state > 2) G().QuietMsgs = 0;
  int16_t result = 0;
  switch (s.state) {
    case 0: return kResultDone;
    case 1:
    case 2: return RootPageWait(s.state, s.answer.idle);
    case 5:
      if (RootSwitches().quickExit == 1) return kResultIdle;
      PromptMsg(kPromptQuit);
      s.answer.yesNo.answer = 0;
      CallAskYesNo(s.answer.yesNo, result);
      return result;
    case 15:
      PromptMsg(kPromptQuitNoSave);
      s.answer.yesNoFlag.answer = 0;
      CallAskYesNoFlag(0, s.answer.yesNoFlag, result);
      return result;
    case 41:
      InfoMsg(kInfoConfirm);
      PromptMsg(kPromptConfirm);
      s.answer.yesNoFlag.answer = 0;
      CallAskYesNoFlag(0, s.answer.yesNoFlag, result);
      return result;
    case 14: G().RootIdle = 0; return AltSelectionOn() ? kCmdAltSelect : kCmdSelectPick;
    case 34:
      if (G().PlotCurrent != 0) return 330;
      InfoMsg(kInfoNoPlotter);
      return kResultIdle;
    default: break;
  }
  const int16_t command = RootStateCommand(s.state);
  return command ? command : int16_t(kResultDone);
}

void RootEnter(TRootState& s) {
  // A save-as waits for the commands to be left: the saved drawing is
  // taken up now.
  if (EditorKernelReopenPending() && !EditorKernelReopenSaved()) {
    // Neither drawing could be opened: the editor ends.
    Exit(s, 1);
    return;
  }
  s.state = 1;
  s.PrevState = 1;
}

int16_t EditorRootCommand(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TRootState> kRoot{RootEnter, StepPart, ActPart, [](TRootState& s) { s.state = 0; },
                                               nullptr, false, 68};
  return RunCmdSteps(kRoot, mode, state);
}

constexpr int kMenuActionStateSize = sizeof(TMenuActionState) > 68 ? int(sizeof(TMenuActionState)) : 68;

// Enter: the record as the drawing program's menu action starts it.
void MenuActionStart(TMenuActionState& s, int16_t action) {
  s = TMenuActionState{};
  s.state = action;
  s.placement.restart = 1;
  s.placement.first = s.placement.last = kNilAddr;
  if (const TOpenDrawing* d = Dwg()) {
    s.lineType = d->pen.linetype;
    s.colour = d->pen.color;
  }
}

void MenuActionStep(TMenuActionState& s) {
  switch (s.state) {
    case 11:
      G().RootIdle = 1;
      s.state = 0;
      return;
    case 126: case 127: case 134: return;
    case 118:
      if (!PolylinePlacementStep(s.placement)) s.state = 0;
      return;
    default: s.state = 0; return;
  }
}

// Refreshes the buttons of the switch bar, when there is one.
void ShowSwitches() {
  if (ISwitchBarPort* bar = DbSwitchBarPort()) bar->ShowSwitches();
}

int16_t MenuActionAct(TMenuActionState& s) {
  const int32_t action = s.state;
  int16_t result = kResultDone;
  switch (action) {
    case 0: return kResultDone;
    case 11: G().RootIdle = 0; return AltSelectionOn() ? kCmdAltSelect : kCmdSelectPick;
    case 27:
      if (G().PlotCurrent != 0) return 330;
      InfoMsg(kInfoNoPlotter);
      return kResultIdle;
    case 71: {
      // The current layer as its record's address.
      const TLglAddr layer = DwgCurLayer();
      CallCmd1007(0, int32_t(uint32_t(layer.page) << 16 | layer.offset), s.layerArg, result);
      return result;
    }
    case 118:
      if (!Dwg() || !CurDwgFile()) return s.state = 0, kResultDone;
      return PolylinePlacementStart(s.placement);
    case 119:
      ElementMirrorBox(ElementMirror());
      return kResultDone;
    case 121:
      ToggleHatchDisplay();
      ShowSwitches();
      return kResultIdle;
    case 122:
      ToggleFillDisplay();
      ShowSwitches();
      return kResultIdle;
    default: break;
  }
  if (action >= 88 && action <= 93) {
    static constexpr int16_t kViewCommand[3] = {1012, 1010, 1011};
    G().CmdVariant = action % 2 == 0 ? 1 : 2;
    return kViewCommand[(action - 88) / 2];
  }
  if (action >= 108 && action <= 117) {
    if (AltSelectionOn()) return kResultDone;
    InfoMsg(kInfoNoAltSelection);
    return kResultIdle;
  }
  const int16_t command = action >= 1 && action <= 134 ? MenuActionCommand(int16_t(action)) : 0;
  return command ? command : int16_t(kResultDone);
}

// The editor's properties: idles once, then finishes.
int16_t PropertiesCommand(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<int32_t> kProperties{[](int32_t& s, void*) -> int16_t {
                                                      s = 1;
                                                      return kResultIdle;
                                                    },
                                                    [](int32_t& s) -> int16_t {
                                                      s = 0;
                                                      return kResultDone;
                                                    },
                                                    [](int32_t& s) { s = 0; }};
  return RunCmdPrompts(kProperties, mode, state, arg);
}

int16_t FinishAtOnce(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kFinish{nullptr};
  return RunCmdAtOnce(kFinish, mode, arg);
}

// The drawing program's commands that the editor runs as they are: the
// layers with their menu, files, order and previews, the line types, the
// drawing's load, open, file menu and close (its saving and leaving through
// the editor's loop host), the point list, the working selection set, the
// picture of a reference and the custom menus.
void RegisterProgramCommands() {
  RegisterLayerCommands();
  RegisterLayerOrderCommands();
  RegisterLayerFileCommands();
  RegisterLayerPreviewCommand();
  RegisterLineTypeCommands();
  RegisterPointListCommand();
  RegisterWorkSetCommands();
  RegisterPictureRefCommand();
  RegisterCustomMenuCommand();
  RegisterDrawingLoadCommands();
  // Numbers of the editor's table whose commands neither the drawing
  // program nor the editor has (555: the measuring keys' second function).
  // The rule answers a number without a command with 1366 and unwinds every
  // running command; these keys, like the root's keys for 300, 330, 400 and
  // 538 in a build without them, answer 6997 (not available) and the root
  // goes on, since a key the menu itself shows is no unknown command.
  static const int16_t kNone[] = {520, 555};
  RegisterUnavailable(kNone, int(std::size(kNone)));
}

}  // namespace

int16_t EditorMenuAction(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TMenuActionState> kAction{
      .enter = [](TMenuActionState& s, void* arg) {
        MenuActionStart(s, arg ? *static_cast<const int16_t*>(arg) : 0);
        return MenuActionAct(s);
      },
      .step = [](TMenuActionState& s) {
        MenuActionStep(s);
        // The placement has asked for its next contour itself.
        if (s.state == 118) return s.placement.result;
        return MenuActionAct(s);
      },
      .leave = [](TMenuActionState& s) {
        if (s.state == 118) PolylinePlacementAbandon(s.placement);
        s.state = 0;
      },
      .room = uint16_t(kMenuActionStateSize)};
  return RunCmdPrompts(kAction, mode, state, arg);
}

TRootSwitches& RootSwitches() {
  static TRootSwitches s;
  return s;
}

int16_t RootKeyState(int page, int16_t key) {
  // The letters the host's bridge types at the root: move, rotate, erase
  // and the snap modes.
  switch (key) {
    case 'B': case 'b': return 3;
    case 'D': case 'd': return 9;
    case 'L': case 'l': return 26;
    case 'X': case 'x': return 19;
    default: break;
  }
  const int16_t n = FnKeyIndex(key);
  if (n < 1 || n > 20 || (page != 1 && page != 2)) return 0;
  return (page == 1 ? kPage1 : kPage2)[n - 1];
}

int RootReturnPage(int32_t state) {
  switch (state) {
    case 3: case 4: case 7: case 9: case 10: case 11: case 13: case 14: case 16: case 20: case 21: case 22:
    case 24: case 25: case 26: case 30: case 31: case 32: case 39:
      return 1;
    case 6: case 12: case 17: case 18: case 19: case 23: case 27: case 28: case 29: case 33: case 34: case 35:
    case 36: case 37: case 38: case 40:
      return 2;
    default: return 0;
  }
}

int16_t RootStateCommand(int32_t state) {
  static const struct { int16_t state, command; } kTable[] = {
      {3, 500},  {4, 501},  {6, 507},  {7, 510},  {8, 512},  {9, 516},  {10, 517}, {11, 518}, {12, 519},
      {13, 360}, {16, 506}, {22, 506}, {23, 506}, {17, 535}, {18, 536}, {19, 515}, {20, 538}, {21, 539},
      {24, 565}, {25, 250}, {26, 566}, {27, 100}, {28, 400}, {29, 568}, {30, 540}, {31, 563}, {32, 562},
      {33, 351}, {35, 560}, {36, 300}, {37, 549}, {38, 200}, {39, 561}, {40, 550},
  };
  for (const auto& e : kTable)
    if (e.state == state) return e.command;
  return 0;
}

int16_t MenuActionCommand(int16_t action) {
  static const struct { int16_t action, command; } kTable[] = {
      {1, 500},   {2, 501},   {3, 516},   {4, 518},   {5, 563},   {6, 517},   {8, 562},   {9, 566},
      {10, 540},  {12, 539},  {13, 360},  {14, 250},  {15, 510},  {16, 351},  {18, 512},  {19, 535},
      {20, 560},  {21, 536},  {62, 536},  {70, 536},  {22, 507},  {23, 519},  {24, 400},  {25, 100},
      {26, 200},  {27, 330},  {28, 300},  {29, 549},  {30, 515},  {31, 550},  {32, 565},  {33, 568},
      {34, 506},  {35, 361},  {36, 364},  {37, 365},  {38, 366},  {39, 367},  {40, 363},  {42, 369},
      {43, 370},  {44, 371},  {45, 567},  {46, 513},  {47, 514},  {48, 541},  {49, 542},  {50, 546},
      {51, 543},  {52, 544},  {53, 547},  {54, 548},  {58, 553},  {59, 554},  {60, 571},  {61, 561},
      {120, 561}, {74, 1009}, {106, 1000}, {133, 3001},
  };
  for (const auto& e : kTable)
    if (e.action == action) return e.command;
  return 0;
}

void RegisterEditorCommands() {
  RegisterGlobalEscape();
  RegisterContourInput();
  RegisterCoordInput();
  RegisterInputCommands();
  RegisterEditCommands();
  // The identify pick's commands: the host takes an entity's properties over.
  RegisterIdentifyCommands();
  RegisterGridCommand();
  RegisterSnapModesCommand();
  RegisterCurveCommands();
  RegisterViewMenuCommands();
  RegisterTextAndDoubleLineCommands();
  RegisterPolylineAndZoomCommands();
  RegisterClipboardViewCommands();
  // The text export chooses its file through the file selection.
  RegisterFileSelectCommands();
  RegisterProgramCommands();
  static const TCmdEntry kEditor[] = {
      {0, EditorRootCommand}, {3003, EditorMenuAction}, {564, PropertiesCommand},
      {1000, FinishAtOnce},   {1065, FinishAtOnce},      {1066, FinishAtOnce},
      {1067, FinishAtOnce},
  };
  RegisterCommands(kEditor, int(std::size(kEditor)));
}

}  // namespace sketch
