// The 3D settings menu: the layer-search switch, the control net and
// control points of Bezier surfaces, and the values the 3D creation
// commands share (segment counts, base and top height, the free heights).
#include <cstdint>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/dispatch.h"
#include "app/shell/fnkeys.h"
#include "commands/draw2d/curveunit.h"
#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/create3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "commands/draw3d/settings3d.h"

namespace {

enum : int16_t { kMenu = 1, kView = 2, kSegments1 = 3, kBase = 4, kTop = 5, kFree1 = 6, kFree2 = 7,
                 kSegments2 = 8 };

struct TSettings3DState {
  int16_t step, saved;
  int16_t count;
  float value;
  TIdleDrawArgRec answer;
  TIntegerKeysArgRec integer;
  TGetLengthKeysArgs length;
};

void Settings3DKeys() {
  const TBezSurfSettings& b = BezSurfSettings();
  ShowMenuName(2);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 4464, ScanLayerSearchOn(), true);
  SetToggleKeyMsg(6, 4439, b.showNet != 0, true);
  SetToggleKeyMsg(7, 4440, b.showPoints != 0, true);
  static constexpr int16_t kValueLabels[6] = {4470, 4471, 4817, 4818, 4437, 4441};
  for (int16_t i = 0; i < 6; ++i) SetFunctionKeyMsg(int16_t(13 + i), kValueLabels[i], true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t ShowMenu(TSettings3DState& s) {
  s.step = kMenu;
  Settings3DKeys();
  PromptMsg(5716);
  s.answer = TIdleDrawArgRec{};
  int16_t result = 0;
  CallIdleDraw(0, s.answer, result);
  return result;
}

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

int16_t Settings3DKeyDo(TSettings3DState& s, int16_t slot) {
  TBezSurfSettings& b = BezSurfSettings();
  TCreate3DSettings& c = Create3DSettings();
  switch (slot) {
    case 1: {
      uint8_t on = ScanLayerSearchOn() ? 1 : 0;
      ToggleInfoMsg(on, 5251, 5252);
      ScanSetLayerSearch(on != 0);
      break;
    }
    case 6: ToggleInfoMsg(b.showNet, 5184, 5185); break;
    case 7: ToggleInfoMsg(b.showPoints, 5182, 5183); break;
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
      s.step = kView;
      return kCmdView;
    case 20: return kResultDone;
    default: break;
  }
  return ShowMenu(s);
}

}  // namespace

int16_t Settings3DCmd(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return CurveStateSize<TSettings3DState>();
  auto& s = CurveState<TSettings3DState>(state);
  if (mode == kModeLeave || !Dwg()) return kResultDone;
  if (mode == kModeEnter) return ShowMenu(s);
  TCreate3DSettings& c = Create3DSettings();
  switch (s.step) {
    case kMenu: return Settings3DKeyDo(s, FnKeyIndex(s.answer.key));
    case kSegments1: ClampCount36(s.count); c.segments = s.count; break;
    case kSegments2: ClampCount36(s.count); c.segments2 = s.count; break;
    case kBase: KernelGlobals->CurBase = s.value; break;
    case kTop: KernelGlobals->CurHite = s.value; break;
    case kFree1: c.free1 = s.value; break;
    case kFree2: c.free2 = s.value; break;
    default: break;
  }
  return ShowMenu(s);
}

void RegisterSettings3DCommands() {
  static const TCmdEntry kTable[] = {{1024, &Settings3DCmd}};
  RegisterCommands(kTable, 1);
}
