// The 3D settings menu: the search and key-point switches, the control net
// and control points of Bezier surfaces, the display segment counts, the
// second rubber line, the slab vertex marks, and the values the 3D
// creation commands share (segment counts, base and top height, the free
// heights). Switches that change what is drawn redraw what they touch.
#include "commands/draw3d/settings3d.h"

#include <cstdint>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw3d/create3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redraw.h"

namespace {

constexpr int16_t kDrawMode = 1, kEraseMode = 0;

// Every entity of one kind on the searched layers, drawn with the options.
void RedrawKind(int16_t kind, TDrawOpts& o, int16_t mode) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, kind);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    // ScanNext goes on from the record just read into e, so a failed read has to end the walk
    // rather than skip one entity.
    if (!EntGet(e, a)) break;
    DrawEntOpts(o, e, mode, 0);
  }
}

}  // namespace

// Call this after the switch has been flipped: the earlier state is not passed in but taken as the
// opposite of the current one. With no drawing open it does nothing.
void RedrawSlabMarks() {
  if (!Dwg()) return;
  const uint8_t now = Display3DSwitches().slabMarks;
  TDrawOpts before{};
  DrawOptsInitView(before);
  // Switched off just now, now is 0, so the first pass erases the slabs with marks included and
  // the second draws them without. Switched on, now is 1, so the first pass draws them without
  // marks and the second adds the marks.
  before.slabVertexMarks = now ? 0 : 1;
  RedrawKind(VXEntSlb, before, before.slabVertexMarks ? kEraseMode : kDrawMode);
  TDrawOpts after{};
  DrawOptsInitView(after);
  RedrawKind(VXEntSlb, after, kDrawMode);
}

// Like the slab redraw, this reads the switch after it was flipped, so the new value alone decides
// between drawing and erasing.
void RedrawBezSurfNets(bool points) {
  if (!Dwg()) return;
  const TDisplay3DSwitches& d = Display3DSwitches();
  TDrawOpts o{};
  DrawOptsInitView(o);
  o.surfaceOff = 1;
  o.specialPoints = 0;
  // Exactly one of the two options is set, so changing the net leaves the control points on screen
  // untouched, and the other way round.
  o.bezierNet = points ? 0 : 1;
  o.bezierPoints = points ? 1 : 0;
  RedrawKind(VXEntSrf, o, (points ? d.showPoints : d.showNet) ? kDrawMode : kEraseMode);
}

namespace {

enum : int16_t { kMenu = 1, kView = 2, kSegments1 = 3, kBase = 4, kTop = 5, kFree1 = 6, kFree2 = 7,
                 kSegments2 = 8 };

// The prompts write their answers into these fields, and the answers are read only on a later call
// of the command, so they have to live in the command state and not in locals.
struct TSettings3DState {
  int16_t step, saved;
  int16_t count;
  float value;
  TIdleDrawArgRec answer;
  TIntegerKeysArgRec integer;
  TGetLengthKeysArgs length;
};

// Hands out a reference into the open drawing's settings so that the toggle can flip the value in
// place; a drawing must be open.
uint8_t& RubberBand() { return Dwg()->settings[kDsRubberBand]; }

// The key numbers set here must match the slots handled in Settings3DKeyDo. The toggle states are
// read afresh each time, so the keys are right only if this runs again after a switch changes.
void Settings3DKeys() {
  const TDisplay3DSwitches& d = Display3DSwitches();
  const TOpenDrawing& w = *Dwg();
  ShowMenuName(2);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 4464, ScanLayerSearchOn(), true);
  SetToggleKeyMsg(2, 4452, d.keyPointPick != 0, true);
  SetToggleKeyMsg(3, 4550, w.SnapAllLayers != 0, true);
  SetToggleKeyMsg(4, 4549, w.SnapSolidPoints != 0, true);
  SetToggleKeyMsg(5, 4453, d.keyPoints != 0, true);
  SetToggleKeyMsg(6, 4439, d.showNet != 0, true);
  SetToggleKeyMsg(7, 4440, d.showPoints != 0, true);
  SetToggleKeyMsg(8, 4465, d.displaySegments != 0, true);
  SetToggleKeyMsg(9, 4816, w.settings[kDsRubberBand] != 0, true);
  SetToggleKeyMsg(10, 4590, d.slabMarks != 0, true);
  static constexpr int16_t kValueLabels[6] = {4470, 4471, 4817, 4818, 4437, 4441};
  // Keys 13 to 18 take the labels in array order: i = 0 puts 4470 on key 13, i = 5 puts 4441 on
  // key 18.
  for (int16_t i = 0; i < 6; ++i) SetFunctionKeyMsg(int16_t(13 + i), kValueLabels[i], true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t ShowMenu(TSettings3DState& s) {
  // The step decides how the next answer is read, so it goes back to the menu before the prompt
  // starts.
  s.step = kMenu;
  Settings3DKeys();
  PromptMsg(5716);
  s.answer = TIdleDrawArgRec{};
  int16_t result = 0;
  CallIdleDraw(0, s.answer, result);
  return result;
}

// Starts the prompt with the current value. The shared setting changes only when the answer
// handler of Settings3DCmd sees this step and copies the count over.
int16_t AskCount(TSettings3DState& s, int16_t step, int16_t prompt, int16_t start) {
  s.saved = s.step;
  s.step = step;
  s.count = start;
  s.integer = TIntegerKeysArgRec{};
  int16_t result = 0;
  CallGetIntegerKeys(prompt, &s.count, 4, 1, s.integer, result);
  return result;
}

int16_t AskLength(TSettings3DState& s, int16_t step, int16_t prompt, float start) {
  s.saved = s.step;
  s.step = step;
  s.value = start;
  s.length = TGetLengthKeysArgs{};
  int16_t result = 0;
  CallGetLengthKeys(prompt, &s.value, 0, s.length, result);
  return result;
}

// Switches flip at once and end in ShowMenu, which refreshes the keys; value keys return their
// prompt's result instead. An unknown slot just shows the menu again.
int16_t Settings3DKeyDo(TSettings3DState& s, int16_t slot) {
  TDisplay3DSwitches& d = Display3DSwitches();
  TOpenDrawing& w = *Dwg();
  TCreate3DSettings& c = Create3DSettings();
  switch (slot) {
    case 1: {
      // The layer search is reached through a getter and a setter, so a copy is flipped and then
      // written back.
      uint8_t on = ScanLayerSearchOn() ? 1 : 0;
      ToggleSwitchMsg(on, 251, 252);
      ScanSetLayerSearch(on != 0);
      break;
    }
    case 2: ToggleSwitchMsg(d.keyPointPick, 225, 226); break;
    case 3: ToggleSwitchMsg(w.SnapAllLayers, 468, 469); break;
    case 4: ToggleSwitchMsg(w.SnapSolidPoints, 484, 485); break;
    case 5:
      ToggleSwitchMsg(d.keyPoints, 223, 224);
      Redraw();
      break;
    case 6:
      ToggleSwitchMsg(d.showNet, 184, 185);
      // Must follow the toggle, since the redraw picks its mode from the new value.
      RedrawBezSurfNets(false);
      break;
    case 7:
      ToggleSwitchMsg(d.showPoints, 182, 183);
      RedrawBezSurfNets(true);
      break;
    case 8:
      ToggleSwitchMsg(d.displaySegments, 253, 254);
      Redraw();
      break;
    case 9: ToggleSwitchMsg(RubberBand(), 571, 572); break;
    case 10:
      ToggleSwitchMsg(d.slabMarks, 600, 601);
      RedrawSlabMarks();
      break;
    case 13: return AskCount(s, kSegments1, 5264, c.segments);
    case 14: return AskCount(s, kSegments2, 5265, c.segments2);
    case 15: return AskLength(s, kBase, 154, KernelGlobals->CurBase);
    case 16: return AskLength(s, kTop, 155, KernelGlobals->CurHite);
    case 17: return AskLength(s, kFree1, 5188, c.free1);
    case 18: return AskLength(s, kFree2, 5195, c.free2);
    case 19:
      if (!CommandBuilt(kCmdView)) {
        ShowCommandUnavailable(kCmdView);
        break;
      }
      s.saved = kMenu;
      // The answer handler has no case for this step, so coming back from the view command leads
      // straight to the menu.
      s.step = kView;
      return kCmdView;
    case 20: return kResultDone;
    default: break;
  }
  return ShowMenu(s);
}

// The display segment switch draws round solids with the shared counts.
void SharedSegments(int16_t& first, int16_t& second) {
  const TCreate3DSettings& c = Create3DSettings();
  first = c.segments;
  second = c.segments2;
}

}  // namespace

int16_t Settings3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSettings3DState, TStatePlace::kAligned> kPrompts{
      [](TSettings3DState& s, void*) -> int16_t { return ShowMenu(s); },
      [](TSettings3DState& s) -> int16_t {
        TCreate3DSettings& c = Create3DSettings();
        switch (s.step) {
          case kMenu: return Settings3DKeyDo(s, FnKeyIndex(s.answer.key));
          // The entry is clamped before it is stored, so the shared count does not take the raw
          // value.
          case kSegments1: ClampCount36(s.count); c.segments = s.count; break;
          case kSegments2: ClampCount36(s.count); c.segments2 = s.count; break;
          // Kept with the drawing as well, where the wall commands take them.
          case kBase: DwgSetWorkHeights(s.value, KernelGlobals->CurHite); break;
          // Both heights are set together, so the one not being edited is passed back as it
          // stands: with base 0 and top 2.5, entering 3 here passes 0 and 3.
          case kTop: DwgSetWorkHeights(KernelGlobals->CurBase, s.value); break;
          case kFree1: c.free1 = s.value; break;
          case kFree2: c.free2 = s.value; break;
          default: break;
        }
        return ShowMenu(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterSettings3DCommands() {
  static const TCmdEntry kTable[] = {{1024, &Settings3DCmd}};
  // The count passed must equal the number of entries in kTable.
  RegisterCommands(kTable, 1);
  Display3DSetSegmentsSource(&SharedSegments);
}
