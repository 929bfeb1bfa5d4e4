// The 3D menu (command 1063) and the 3D edit menu (command 1000). Page 1 starts the 3D editing commands, the
// layer menu, identify, the 3D settings, the hidden-line view, the 3D
// picture and shading; page 2 the 3D creation commands. A started command
// comes back to the page it was started from; Shift+F8 of page 1 ends the
// menu, Shift+F10 goes to the other page.
#include "commands/model3d/menu3d.h"

#include "commands/model3d/exchange3d.h"
#include "commands/model3d/pointlist.h"
#include "commands/model3d/pointmarks.h"
#include "commands/model3d/revolution.h"
#include "commands/model3d/smallcmds.h"
#include "commands/model3d/terraincmd.h"
#include "commands/view3d/viewcontrol.h"
#include "commands/view3d/walk.h"

#include <iterator>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "shell/fnkeys.h"
#include "shell/workstart.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/base/viewslots.h"
#include "kernel/expansion/redraw/views.h"
#include "libs/vxformat/le.h"

namespace {

// Menu names are message number - 3247 (ShowMenuName).
constexpr int16_t kMenuPage1 = 4491 - 3247, kMenuPage2 = 4361 - 3247;
constexpr int16_t kPromptPage1Plan = 5413, kPromptPage1View = 5754;
constexpr int16_t kPromptPage2Plan = 5435, kPromptPage2View = 5755;
constexpr int16_t kInfoPictureStatus = 5804, kInfoShadeState = 5830;

// The steps: the two pages, and while a started command runs the number of
// its entry: 1..20 (its slot) and 100 (identify) for page 1, 200 + slot for
// page 2.
constexpr int32_t kStepEnd = 0, kStepPage1 = 42, kStepPage2 = 44;
constexpr int32_t kEntryIdentify = 100, kEntriesPage2 = 200;

// Slot n (1..20) of a page: its label (0: an empty slot) and the command it
// starts (0: an action of the menu itself).
struct TMenuEntry {
  int16_t label, command;
};
constexpr TMenuEntry kPage1[20] = {
    {3269, 1027}, {3271, 1028}, {3273, 1029}, {3275, 1044}, {3276, 1045}, {3257, 1030}, {3279, 1026},
    {4815, 1031}, {3818, 1032}, {8836, 1003}, {3268, 519},  {3487, kCmdIdentify}, {3249, 1024},
    {4636, kCmdPicture}, {4329, 1033}, {4616, kCmdShade}, {0, 0}, {3500, 0}, {4377, 1001}, {4361, 0},
};
constexpr TMenuEntry kPage2[20] = {
    {4367, 1009}, {4368, 1066}, {4396, 1014}, {4427, 1067}, {0, 0},       {4381, 1013}, {4369, 1016},
    {4505, 1017}, {4370, 1036}, {4371, 1019}, {4372, 1021}, {4373, 1020}, {0, 0},       {4528, 1041},
    {4374, 1022}, {4375, 1072}, {4582, 1064}, {8701, 1101}, {4377, 1001}, {4491, 0},
};
// Page 2's Shift+F8 (our own) starts the solid operations with the outside modeller.
// Page 1's F10 (our own; the page leaves it empty) starts the parallel view
// (1003), which the dispatcher starts only by number: the view menu's item
// of the main window reaches it here, so the user has a way to its presets
// and view disc.
constexpr int kSlotPicture = 14, kSlotShade = 16, kSlotEnd = 18, kSlotOtherPage = 20;

// Test mode (the registry value "D3-TEST" holds a number, read at start-up):
// four more entries on page 1, in place of an empty slot or of the picture
// and shading keys.
constexpr TMenuEntry kTestEntries[] = {{3863, 1068}, {4508, 1040}, {4466, 1038}, {4390, 1035}};
constexpr int kTestSlots[] = {10, 14, 16, 17};

bool TestMode() { return D3TestByte() != 0; }

// The test entry of a page 1 slot; nullptr outside test mode or for other slots.
const TMenuEntry* TestEntry(int slot) {
  if (!TestMode()) return nullptr;
  for (size_t i = 0; i < std::size(kTestSlots); ++i)
    if (kTestSlots[i] == slot) return &kTestEntries[i];
  return nullptr;
}

// The view settings' display flags the menu clears at its start: the
// hidden-line mode, the two marks of a hidden view, the 3D view panel shown
// and the view-target marker.
constexpr int kViewFlags[] = {8, 15, 16, 258, 259};

// This build has no 3D picture command: its status word is 1 (not
// available), as when the shading library lacks the picture capability.
constexpr int16_t kPictureStatus = 1;

#pragma pack(push, 1)
struct TMenu3DState {
  int32_t step;
  TIdleDrawArgRec idle;
  TIdentEntityArgRec ident;
};
#pragma pack(pop)

bool g_active = false;

int16_t ShadeState() { return KernelGlobals ? KernelGlobals->ShadeDisplayKind : 1; }
bool InPlan() { return CurrentViewKind() == 0; }

// Whether the slot of the page has a label now (picture and shading follow
// their libraries' state).
bool SlotShown(const TMenuEntry* page, int slot) {
  if (page == kPage1 && TestEntry(slot)) return true;
  if (page == kPage1 && slot == kSlotPicture) return kPictureStatus != 1;
  if (page == kPage1 && slot == kSlotShade) return ShadeState() != 1;
  return page[slot - 1].label != 0;
}

int16_t ShowPage(TMenu3DState& s) {
  const bool first = s.step == kStepPage1;
  const TMenuEntry* page = first ? kPage1 : kPage2;
  ShowMenuName(first ? kMenuPage1 : kMenuPage2);
  ClearFunctionKeys();
  for (int slot = 1; slot <= 20; ++slot)
    if (SlotShown(page, slot)) {
      const TMenuEntry* test = first ? TestEntry(slot) : nullptr;
      SetFunctionKeyMsg(int16_t(slot), test ? test->label : page[slot - 1].label, true);
    }
  RedrawFunctionKeys();
  // The prompts are messages 5000 + n of ShowPromptMsg.
  if (first) ShowPromptMsg(int16_t((InPlan() ? kPromptPage1Plan : kPromptPage1View) - 5000));
  else ShowPromptMsg(int16_t((InPlan() ? kPromptPage2Plan : kPromptPage2View) - 5000));
  // The menu-key wait of the entity pick (option 0); clicks go on drawing lines.
  s.idle = TIdleDrawArgRec{};
  int16_t result = 0;
  CallIdleDraw(0, s.idle, result);
  return result;
}

// A state word's info message: base + 0..3 for the states 1 to 4, base + 4
// for any other.
void StateInfo(int16_t base, int16_t state) { InfoMsg(int16_t(base + (state >= 1 && state <= 4 ? state - 1 : 4))); }

// The answer of a page: the command started (its entry noted in the step),
// a page shown again, or the end.
int16_t Answer(TMenu3DState& s) {
  const bool first = s.step == kStepPage1;
  const int slot = FnKeyIndex(s.idle.key);
  if (slot < 1) return ShowPage(s);
  if (slot == kSlotOtherPage) {
    s.step = first ? kStepPage2 : kStepPage1;
    return ShowPage(s);
  }
  if (first && slot == kSlotEnd) {
    s.step = kStepEnd;
    return kResultDone;
  }
  const TMenuEntry* test = first ? TestEntry(slot) : nullptr;
  const TMenuEntry& e = test ? *test : (first ? kPage1 : kPage2)[slot - 1];
  if (e.command == 0) return ShowPage(s);
  if (first && e.command == kCmdPicture && kPictureStatus != 0) {
    StateInfo(kInfoPictureStatus, kPictureStatus);
    return ShowPage(s);
  }
  if (first && e.command == kCmdShade && ShadeState() != 0) {
    StateInfo(kInfoShadeState, ShadeState());
    return ShowPage(s);
  }
  if (first && e.command == kCmdIdentify) {
    s.step = kEntryIdentify;
    int16_t result = 0;
    CallIdentEntity(0, TVec3{}, s.ident, result);
    return result;
  }
  s.step = first ? slot : kEntriesPage2 + slot;
  return e.command;
}

int16_t CmdMenu3D(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TMenu3DState> kPrompts{
      [](TMenu3DState& s, void*) -> int16_t {
        g_active = true;
        for (int at : kViewFlags) Dwg()->view[at] = 0;
        s.step = kStepPage1;
        return ShowPage(s);
      },
      [](TMenu3DState& s) -> int16_t {
        if (s.step == kStepPage1 || s.step == kStepPage2) {
          const int16_t result = Answer(s);
          if (s.step == kStepEnd) g_active = false;
          return result;
        }
        // A started command came back: the page it was started from.
        s.step = (s.step >= 1 && s.step <= 20) || s.step == kEntryIdentify ? kStepPage1 : kStepPage2;
        return ShowPage(s);
      },
      [](TMenu3DState& s) {
        g_active = false;
        s.step = kStepEnd;
      },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1000: the 3D edit menu ----------------------------------------------------------------
// One page that hands over to the 3D editing commands; a started command
// comes back to it, Shift+F10 ends it.

constexpr int16_t kEditMenuName = -163;  // message 4491
constexpr int32_t kEditStepMenu = 42;

// Slot, label, the entry number noted in the step while it runs, command.
struct TEditEntry {
  int16_t slot, label;
  int32_t entry;
  int16_t command;
};
constexpr TEditEntry kEditEntries[] = {
    {1, 3269, 5, 1027},  {2, 3271, 6, 1028},  {3, 3273, 7, 1029},          {4, 3275, 10, 1044},
    {5, 3276, 11, 1045}, {6, 3257, 8, 1030},  {7, 3279, 4, 1026},          {8, 4815, 12, 1031},
    {9, 3818, 9, 1032},  {11, 3268, 15, kCmdLyrMenu}, {12, 3487, 13, kCmdIdentify}, {13, 3249, 14, 1024},
    {15, 4329, 3, 1033}, {19, 4377, 1, kCmdView},
};

struct TEditMenuState {
  int16_t step;
  TIdleDrawArgRec idle;
  TIdentEntityArgRec ident;
};

int16_t ShowEditMenu(TEditMenuState& s) {
  ShowMenuName(kEditMenuName);
  ClearFunctionKeys();
  for (const TEditEntry& e : kEditEntries) SetFunctionKeyMsg(e.slot, e.label, true);
  SetExitKey();
  RedrawFunctionKeys();
  ShowPromptMsg(int16_t((InPlan() ? kPromptPage1Plan : kPromptPage1View) - 5000));
  s.idle = TIdleDrawArgRec{};
  int16_t result = 0;
  CallIdleDraw(0, s.idle, result);
  return result;
}

int16_t EndEditMenu(TEditMenuState& s) {
  g_active = false;
  s.step = 0;
  return kResultDone;
}

int16_t Cmd3DEditMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TEditMenuState> kPrompts{
      [](TEditMenuState& s, void*) -> int16_t {
        g_active = true;
        for (int at : kViewFlags) Dwg()->view[at] = 0;
        s.step = kEditStepMenu;
        return ShowEditMenu(s);
      },
      [](TEditMenuState& s) -> int16_t {
        if (s.step != kEditStepMenu) {  // a started command came back
          s.step = kEditStepMenu;
          return ShowEditMenu(s);
        }
        if (s.idle.key == kKeyShiftF10) return EndEditMenu(s);
        const int16_t slot = FnKeyIndex(s.idle.key);
        for (const TEditEntry& e : kEditEntries) {
          if (e.slot != slot) continue;
          s.step = int16_t(e.entry);
          if (e.command == kCmdIdentify) {
            int16_t result = 0;
            CallIdentEntity(0, TVec3{}, s.ident, result);
            return result;
          }
          return e.command;
        }
        return ShowEditMenu(s);
      },
      [](TEditMenuState& s) { EndEditMenu(s); }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1066, 1067: the face and slab menus ---------------------------------------------------
// Each sets how the object commands build (view settings word 320: 1 as 3D
// polygons, 2 as slabs) and starts them; a started command comes back to
// the menu, Shift+F10 ends it.

constexpr int16_t kCmdFaceMenu = 1066, kCmdSlabMenu = 1067;
enum : int32_t { kObjStepMenu = 1, kObjStepStarted = 2 };

// The face menu's labels 8404 and 8406 stand where picture messages hold
// the numbers.
struct TObjectKey {
  int16_t slot, faceLabel, slabLabel, command;  // label 0: not on that menu
};
constexpr TObjectKey kObjectKeys[] = {
    {1, 8404, 4848, 1012}, {2, 4597, 4849, 1011}, {3, 4479, 4850, 1010},       {4, 4398, 4851, 1015},
    {5, 4385, 4852, 1023}, {6, 8406, 4853, 1052}, {8, 6678, 0, kCmdTerrain},   {19, 4377, 4377, kCmdView},
};

struct TObjectMenuState {
  int32_t step;
  int16_t mode;  // 1 faces, 2 slabs
  TPointArgRec point;
};

int16_t ShowObjectMenu(TObjectMenuState& s) {
  const bool faces = s.mode == 1;
  s.step = kObjStepMenu;
  ShowMenuName(int16_t((faces ? 4368 : 4427) - 3247));
  ClearFunctionKeys();
  for (const TObjectKey& k : kObjectKeys)
    if (const int16_t label = faces ? k.faceLabel : k.slabLabel) {
      SetFunctionKeyMsg(k.slot, label, true);
      if (!CommandBuilt(k.command)) SetFunctionKeyDisabled(k.slot);
    }
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(faces ? 5586 : 5593);
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(5, s.point, result);
  return result;
}

// The object mode rides as Enter's argument.
int16_t ObjectMenu(int16_t objectMode, uint8_t mode, void* state) {
  static constexpr TCmdPrompts<TObjectMenuState, TStatePlace::kAligned> kPrompts{
      [](TObjectMenuState& s, void* arg) -> int16_t {
        s.mode = *static_cast<const int16_t*>(arg);
        PutLeI16(Dwg()->view + kVsObjectMode, s.mode);
        return ShowObjectMenu(s);
      },
      [](TObjectMenuState& s) -> int16_t {
        if (s.step != kObjStepMenu || s.point.resultKind != 2) return ShowObjectMenu(s);
        const int16_t slot = FnKeyIndex(s.point.keyCode);
        if (slot == 20) return kResultDone;
        for (const TObjectKey& k : kObjectKeys) {
          if (k.slot != slot || (s.mode == 1 ? k.faceLabel : k.slabLabel) == 0) continue;
          if (!CommandBuilt(k.command)) {
            ShowCommandUnavailable(k.command);
            break;
          }
          s.step = kObjStepStarted;
          return k.command;
        }
        return ShowObjectMenu(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, &objectMode);
}

int16_t CmdFaceMenu(uint8_t mode, void* state, void*) { return ObjectMenu(1, mode, state); }
int16_t CmdSlabMenu(uint8_t mode, void* state, void*) { return ObjectMenu(2, mode, state); }

}  // namespace

bool Menu3DActive() { return g_active; }

void RegisterModelMenuCommands() {
  RegisterViewControlCommand();
  RegisterPointMarkCommands();
  RegisterWalkCommand();
  RegisterPointListCommand();
  RegisterRevolutionCommand();
  RegisterExchange3DCommands();
  RegisterTerrainCommand();
  RegisterSmallModelCommands();
  RegisterCommand(kCmdModelMenu, CmdMenu3D);
  RegisterCommand(kCmd3DEditMenu, Cmd3DEditMenu);
  RegisterCommand(kCmdFaceMenu, CmdFaceMenu);
  RegisterCommand(kCmdSlabMenu, CmdSlabMenu);
}
