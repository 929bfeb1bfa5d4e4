// The settings menu (100), the length units (101), the angle mode (102),
// the value-tables menu (103) and the drawing password (106).
#include "commands/draw2d/settings/settingscmds.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/dwgpassword.h"
#include "shell/fnkeys.h"
#include "shell/velmarpd.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/settings/valuetables.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/save.h"
#include "kernel/database/entops.h"
#include "kernel/expansion/dimsettings.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/workview.h"
#include "libs/vxformat/settings.h"

namespace {

// Lets the user view and change drawing and program settings through menus on the function keys.
// Each command keeps a state number: its show code sets up the keys and prompt for that state and
// calls an input command, and its step code reads the answer, changes a setting or the state and
// shows again. Changes go straight into the kernel globals or the open drawing, so leaving a menu
// does not take them back. The settings menu starts the other commands by returning their numbers,
// and its state tells the next step where to go on. Where answer records share a union, they must
// be read before the next show call.
constexpr int16_t kCmdSettings = 100, kCmdUnits = 101, kCmdAngles = 102, kCmdTablesMenu = 103;
constexpr int16_t kCmdTables = 104, kCmdDigitizer = 105, kCmdPassword = 106, kCmdDigitizerLsq = 108;
// Own messages: the old password is asked before a new one, and a wrong one
// leaves the password as it was.
// 566 and 567 tell of the automatic redraw: the digitizer's own texts.
constexpr int16_t kInfoDigitizerOn = 8408, kInfoDigitizerOff = 8409;
constexpr int16_t kPromptOldPassword = 8480, kInfoWrongPassword = 8481, kInfoPasswordNotStored = 8482;

TKernelGlobals& G() { return *KernelGlobals; }
// Dwg() is dereferenced without a test, so a drawing has to be open. GridLimitFromDrawing, which
// can run without one, tests for it first.
TDwgPrefs& P() { return Dwg()->prefs; }

// The unit keys F1..F10: their labels and kinds.
constexpr int16_t kUnitLabels[10] = {3330, 3331, 3332, 3693, 3694, 3839, 3333, 3800, 3799, 3936};
// Keys do not follow the order of the kinds: key 4 gives kind 4, but key 6 gives kind 8 and key 7
// gives kind 3. Code that starts from a key has to go through this table.
constexpr int16_t kUnitKinds[10] = {0, 1, 2, 4, 5, 8, 3, 6, 7, 9};

void UnitKindKeys(int16_t current) {
  // At most one key shows as on. Kind 10, which has an info text but no key, would leave all ten
  // off.
  for (int16_t n = 1; n <= 10; ++n) SetToggleKeyMsg(n, kUnitLabels[n - 1], current == kUnitKinds[n - 1], true);
}

void ShowUnitKindInfo(int16_t kind) {
  const int16_t m = UnitKindInfoMsg(kind);
  InfoMsg(m);
}

// ---- Length units (101) -----------------------------------------------------------

struct TUnitsState {
  int32_t state;
  // Working copy of DecDigits for the integer prompt. The step limits it before writing it back,
  // so an answer out of range does not reach the global.
  int16_t decimals;
  union {
    TIdleDrawArgRec idle;
    TIntegerKeysArgRec integer;
  } arg;
};

void DecimalsInfo() {
  ShortStr<255> t;
  MsgSet(t, 255, 1624);
  MsgAddInt(t, 255, G().DecDigits);
  MsgAdd(t, 255, 1625);
  ShowInfoText(t);
}

// State 2 asks for the number of decimals, and any other state shows the unit menu. The keys from
// 13 up depend on the unit kind, and the step tests the same conditions again, so a key that is
// not shown has no effect there.
int16_t UnitsShow(TUnitsState& s) {
  int16_t result = 0;
  ShowMenuName(78);
  if (s.state == 2) {
    s.arg.integer = TIntegerKeysArgRec{};
    CallGetIntegerKeys(1615, &s.decimals, 1, 1, s.arg.integer, result);
    return result;
  }
  const int16_t kind = G().UnitFormat;
  ClearFunctionKeys();
  UnitKindKeys(kind);
  // The flag is stored in the negative, so the key shows as on while NoUnitMarks is 0. Key 13
  // treats DecRound the same way.
  SetToggleKeyMsg(11, 3801, !G().NoUnitMarks, true);
  if (kind == 9) {
    SetToggleKeyMsg(13, 4134, G().HalfMmDigit, true);
    SetToggleKeyMsg(15, 6341, G().Round5mm, true);
  } else if (MetricUnitKind(kind)) {
    SetToggleKeyMsg(13, 3904, !G().DecRound, true);
    // The number of decimals can be changed only while rounding is on, so key 14 appears only
    // then.
    if (G().DecRound) SetFunctionKeyMsg(14, 3905, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(194);
  s.arg.idle = TIdleDrawArgRec{};
  CallIdleDraw(0, s.arg.idle, result);
  return result;
}

int16_t CmdLengthUnits(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TUnitsState, TStatePlace::kAligned> kFrame{
      [](TUnitsState& s, void*) -> int16_t {
        ShowUnitKindInfo(G().UnitFormat);
        s.state = 1;
        return UnitsShow(s);
      },
      [](TUnitsState& s) -> int16_t {
        if (s.state == 2) {
          // Limits the answer to 0 to 3: -1 becomes 0 and 7 becomes 3.
          s.decimals = s.decimals < 0 ? 0 : s.decimals > 3 ? 3 : s.decimals;
          G().DecDigits = s.decimals;
          DecimalsInfo();
          s.state = 1;
          return UnitsShow(s);
        }
        if (s.state != 1) return kResultDone;
        const int16_t n = FnKeyIndex(s.arg.idle.key);
        const int16_t kind = G().UnitFormat;
        if (n >= 1 && n <= 10) {
          G().UnitFormat = kUnitKinds[n - 1];
          ShowUnitKindInfo(G().UnitFormat);
        } else if (n == 11) {
          ToggleInfoMsg(G().NoUnitMarks, 1168, 1167);
        } else if (n == 13 && MetricUnitKind(kind)) {
          G().DecRound = G().DecRound ? 0 : 1;
          if (G().DecRound) DecimalsInfo();
          else InfoMsg(1614);
        } else if (n == 13 && kind == 9) {
          // HalfMmDigit and Round5mm exclude each other, so each key clears the other flag before
          // toggling its own. Pressing the key of the flag that is on leaves both off.
          G().Round5mm = 0;
          ToggleInfoMsg(G().HalfMmDigit, 2359, 2358);
        } else if (n == 14 && MetricUnitKind(kind) && G().DecRound) {
          s.decimals = G().DecDigits;
          s.state = 2;
        } else if (n == 15 && kind == 9) {
          G().HalfMmDigit = 0;
          ToggleInfoMsg(G().Round5mm, 6342, 6343);
        } else if (n == 20) {
          s.state = 0;
          return kResultDone;
        }
        return UnitsShow(s);
      },
      [](TUnitsState& s) {
        s.state = 0;
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Angle mode (102) -------------------------------------------------------------

struct TAnglesState {
  int32_t state;
  TVec3 first;
  // Set when a key has already shown a message of its own. The next menu display then skips the
  // angle mode text, which would replace that message, and clears the flag again.
  uint8_t infoShown;
  union {
    TIdleDrawArgRec idle;
    TPointArgRec point;
  } arg;
};

int16_t AngleModeInfoMsg(int16_t mode) {
  switch (mode) {
    case 0:
    // Mode 2 shares the text of mode 0. No key of the menu selects it, and no mode key shows as on
    // while it is set.
    case 2: return 1111;
    case 1: return 1112;
    case 3: return 1755;
    case 4: return 1756;
    case 5: return 1757;
    default: return 0;
  }
}

int16_t AnglesShow(TAnglesState& s) {
  int16_t result = 0;
  const int16_t mode = G().AngleFormat;
  if (s.state == 1) {
    ClearFunctionKeys();
    SetToggleKeyMsg(1, 3722, mode == 0, true);
    SetToggleKeyMsg(2, 3723, mode == 1, true);
    SetToggleKeyMsg(3, 3777, mode == 3, true);
    SetToggleKeyMsg(4, 3745, mode == 4, true);
    SetToggleKeyMsg(5, 3744, mode == 5, true);
    SetFunctionKeyMsg(7, 3796, true);
    // Mode 1 has no choice of direction, so the key is left out, and the step ignores key 10 in
    // that mode as well.
    if (mode != 1) SetToggleKeyMsg(10, 3929, G().AngleClockwise, true);
    SetFunctionKeyMsg(11, 3748, true);
    SetExitKey();
    RedrawFunctionKeys();
    if (!s.infoShown) InfoMsg(AngleModeInfoMsg(mode));
    s.infoShown = 0;
    ShowMenuName(474);
    PromptMsg(1113);
    s.arg.idle = TIdleDrawArgRec{};
    CallIdleDraw(0, s.arg.idle, result);
    return result;
  }
  // The base direction by two points.
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  ShortStr<255> t;
  // State 2 asks for the first point and state 3 for the second. The rest of the prompt is put
  // together from message parts chosen by the angle mode.
  MsgSet(t, 255, s.state == 2 ? 56 : 57);
  if (mode == 1) {
    MsgAdd(t, 255, 50);
    MsgAdd(t, 255, 924);
  } else {
    MsgAdd(t, 255, 58);
    MsgAdd(t, 255, mode == 4 ? 60 : mode == 5 ? 61 : 59);
  }
  ShowPromptText(t);
  if (s.state == 3) {
    // Draws a line from the first point to the cursor while the second is awaited. These drag
    // settings are global, so each way out of state 3 has to call endDrag, or the line would stay
    // on for later prompts.
    DragState().DragMode = -51;
    DragState().DragBase = KernelGlobals->RefPoint = s.first;
    DragState().DragRubberLine = 1;
  }
  s.arg.point = TPointArgRec{};
  CallGetPoint(0, s.arg.point, result);
  return result;
}

int16_t CmdAngleMode(uint8_t mode, void* state, void*) {
  static constexpr auto endDrag = [] {
    DragState().DragMode = 0;
    DragState().DragRubberLine = 0;
  };
  static constexpr TCmdPrompts<TAnglesState, TStatePlace::kAligned> kFrame{
      [](TAnglesState& s, void*) -> int16_t {
        s.state = 1;
        return AnglesShow(s);
      },
      [](TAnglesState& s) -> int16_t {
        // A quarter turn from the x axis, that is, the direction of positive y.
        constexpr float kNorth = std::numbers::pi_v<float> / 2;
        switch (s.state) {
          case 1:
            switch (FnKeyIndex(s.arg.idle.key)) {
              case 1: G().AngleFormat = 0; break;
              case 3: G().AngleFormat = 3; break;
              case 4: G().AngleFormat = 4; break;
              case 5: G().AngleFormat = 5; break;
              case 2:
                // Mode 1 brings its own base direction. Keys 1, 3, 4 and 5 change only the mode
                // and leave BaseAngle as it was.
                G().AngleFormat = 1;
                G().BaseAngle = kNorth;
                break;
              case 7:
                // Sets mode, direction and base angle in one go. Its own message 1142 stands in
                // for the mode text.
                G().AngleFormat = 0;
                G().AngleClockwise = 1;
                G().BaseAngle = kNorth;
                InfoMsg(1142);
                s.infoShown = 1;
                break;
              case 10:
                if (G().AngleFormat != 1) {
                  ToggleInfoMsg(G().AngleClockwise, 54, 55);
                  s.infoShown = 1;
                }
                break;
              case 11: s.state = 2; break;
              case 20: s.state = 0; return kResultDone;
              default: break;
            }
            return AnglesShow(s);
          case 2:
            if (s.arg.point.resultKind == 0) {
              s.first = s.arg.point.point;
              s.state = 3;
            } else if (FnKeyIndex(s.arg.point.keyCode) == 20) {
              s.state = 1;
            }
            return AnglesShow(s);
          case 3:
            if (s.arg.point.resultKind == 0) {
              endDrag();
              // A reference into the shared answer record, so it has to be used before AnglesShow
              // clears that record.
              const TVec3& p = s.arg.point.point;
              // Angle from the first point to the second, counterclockwise from the x axis. From
              // (0, 0) to (0, 5) it is pi / 2, the same value as kNorth.
              G().BaseAngle = std::atan2(p.y - s.first.y, p.x - s.first.x);
              s.state = 1;
            } else if (FnKeyIndex(s.arg.point.keyCode) == 20) {
              endDrag();
              // Exit at the second point goes back to asking the first, and exit there returns to
              // the menu.
              s.state = 2;
            }
            return AnglesShow(s);
          default: endDrag(); return kResultDone;
        }
      },
      [](TAnglesState& s) {
        endDrag();
        s.state = 0;
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Settings menu (100) ----------------------------------------------------------

enum : int32_t {
  kSetMenu = 1, kSet199 = 2, kSetMarkLen = 3, kSetUnits = 4, kSetAngles = 5, kSetGrid = 6, kSetPick = 7,
  kSetPan = 8, kSetAutoSave = 9, kSetTables = 10, kSetPassword = 11, kSetOrigin = 12, kSetDigitizer = 13,
  kSetCalibrate = 14, kSetGlobal = 16, kSetSecondUnit = 17,
};

struct TSettingsState {
  int32_t state;
  // Copy of setting199 for the prompt, limited to 0 to 10 before it goes back to the drawing.
  int16_t editValue;
  uint8_t leastSquares;
  int16_t globalKey;
  int16_t pick;
  // The pan step in percent, while the drawing keeps it as a fraction.
  float pan;
  union {
    TPointArgRec point;
    TIdleDrawArgRec idle;
    TIntegerKeysArgRec integer;
    TRealKeysArgRec real;
    TEscapeArgRec escape;
  } arg;
};

// The main window reports a tablet: one is open on it (Extras > Digitizér).
bool DigitizerPresent() { return ProgramTablet() != nullptr; }

void SettingsMenuKeys() {
  const TDwgPrefs& p = P();
  ShowMenuName(2);
  ClearFunctionKeys();
  constexpr int16_t kLabels[9] = {3317, 3325, 3721, 3593, 3319, 3320, 3322, 3467, 3497};
  for (int16_t n = 1; n <= 9; ++n) SetFunctionKeyMsg(n, kLabels[n - 1], true);
  SetToggleKeyMsg(10, 3945, p.secondUnitOn, true);
  SetToggleKeyMsg(11, 3318, p.markPoints, true);
  SetToggleKeyMsg(12, 3327, p.sound, true);
  SetToggleKeyMsg(13, 3321, p.fullDirLine, true);
  SetToggleKeyMsg(14, 3855, p.switch3855, true);
  SetToggleKeyMsg(15, 3860, p.switch3860, true);
  SetToggleKeyMsg(16, 3264, p.originOn, true);
  SetToggleKeyMsg(17, 3888, p.layerAngle, true);
  SetToggleKeyMsg(18, 3742, Dwg()->TextByPlotScale, true);
  // Offered only with a tablet. Without one, key 19 takes the same way as a key the menu does not
  // know and goes to CallGlobalEscape.
  if (DigitizerPresent()) SetFunctionKeyMsg(19, 3481, true);
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t SettingsShow(TSettingsState& s) {
  TDwgPrefs& p = P();
  int16_t result = 0;
  switch (s.state) {
    case kSetMenu:
      SettingsMenuKeys();
      PromptMsg(183);
      s.arg.point = TPointArgRec{};
      // The menu waits in a point prompt. A point given here changes nothing, and the step simply
      // shows the menu again.
      CallGetPoint(5, s.arg.point, result);
      return result;
    case kSet199:
    case kSetMarkLen:
    case kSetGrid:
    case kSetPick:
    case kSetAutoSave: {
      int16_t prompt = 199, digits = 2;
      // Five number prompts share this code. Mark length, grid limit and autosave interval are
      // edited directly in the drawing's settings, so the new value is already there when the step
      // checks it. The other two use copies in the state.
      int16_t* var = &s.editValue;
      if (s.state == kSetMarkLen) prompt = 915, digits = 4, var = &p.dirMarkLength;
      if (s.state == kSetGrid) prompt = 202, digits = 3, var = &p.gridMinPixels;
      if (s.state == kSetPick) prompt = 188, digits = 3, var = &s.pick;
      if (s.state == kSetAutoSave) prompt = 643, digits = 5, var = &p.autoSaveMinutes;
      s.arg.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(prompt, var, digits, 1, s.arg.integer, result);
      return result;
    }
    case kSetPan:
      s.arg.real = TRealKeysArgRec{};
      CallGetRealKeys(203, 0, &s.pan, 1, s.arg.real, result);
      return result;
    // The number returned makes the other command run next. When it ends, the step still finds
    // this state and goes back to the menu.
    case kSetUnits: return kCmdUnits;
    case kSetAngles: return kCmdAngles;
    case kSetTables: return kCmdTablesMenu;
    case kSetPassword: return kCmdPassword;
    case kSetOrigin:
      // The reference point becomes the origin before the prompt starts. A point or key 1 replaces
      // it, and a key other than 1 or exit leaves it in place as the chosen origin.
      p.origin = G().RefPoint;
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3661, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(538);
      s.arg.point = TPointArgRec{};
      CallGetPoint(5, s.arg.point, result);
      return result;
    case kSetDigitizer:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4273, true);
      SetToggleKeyMsg(2, 3484, G().DigitizerOn, true);
      SetToggleKeyMsg(19, 4320, s.leastSquares, true);
      SetExitKey();
      RedrawFunctionKeys();
      ShowMenuName(234);
      PromptMsg(564);
      s.arg.idle = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.idle, result);
      return result;
    case kSetCalibrate: return s.leastSquares ? kCmdDigitizerLsq : kCmdDigitizer;
    case kSetGlobal:
      s.arg.escape = TEscapeArgRec{};
      CallGlobalEscape(s.globalKey, s.arg.escape, result);
      return result;
    case kSetSecondUnit:
      ClearFunctionKeys();
      UnitKindKeys(p.secondUnitKind);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(1781);
      s.arg.idle = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.idle, result);
      return result;
    default: return kResultDone;
  }
}

// Turns a menu key into a change of state or an immediate toggle. A toggle leaves the state at
// kSetMenu, so the menu is drawn again with the new setting on its key.
void SettingsMenuKey(TSettingsState& s, int16_t key) {
  TDwgPrefs& p = P();
  switch (FnKeyIndex(key)) {
    case 1: s.state = kSetPassword; break;
    case 2: s.state = kSetUnits; break;
    case 3: s.state = kSetAngles; break;
    case 4: s.state = kSetTables; break;
    case 5:
      s.pick = DwgGetI16(kS1PickAperture);
      s.state = kSetPick;
      break;
    case 6: s.state = kSetGrid; break;
    case 7:
      // The fraction is shown in percent: 0.2 appears as 20, and PanFractionFromPercent turns the
      // answer back into 0.2.
      s.pan = Dwg()->PanFraction * 100;
      s.state = kSetPan;
      break;
    case 8:
      s.editValue = p.setting199;
      s.state = kSet199;
      break;
    case 9:
      // Loads the interval now in use, so the prompt starts from it and not from an older value in
      // the drawing.
      p.autoSaveMinutes = AutoSaveInterval();
      s.state = kSetAutoSave;
      break;
    case 10:
      ToggleInfoMsg(p.secondUnitOn, 1845, 1846);
      // Asks for the unit only when the toggle has turned the second unit on.
      if (p.secondUnitOn) s.state = kSetSecondUnit;
      break;
    case 11: ToggleInfoMsg(p.markPoints, 200, 201); break;
    case 12: ToggleInfoMsg(p.sound, 195, 196); break;
    case 13:
      p.fullDirLine = p.fullDirLine ? 0 : 1;
      // Turning the full line off leads straight to the prompt for the mark length.
      if (!p.fullDirLine) s.state = kSetMarkLen;
      break;
    case 14: ToggleInfoMsg(p.switch3855, 1329, 1330); break;
    case 15: ToggleInfoMsg(p.switch3860, 1353, 1354); break;
    case 16:
      p.originOn = p.originOn ? 0 : 1;
      if (p.originOn) s.state = kSetOrigin;
      else InfoMsg(540);
      break;
    case 17: ToggleInfoMsg(p.layerAngle, 1582, 1583); break;
    case 18:
      ToggleInfoMsg(Dwg()->TextByPlotScale, 1679, 1680);
      // Has to follow the toggle, because it takes the new value of the flag to decide which way
      // to convert.
      ConvertTextSizesForPlotScale(Dwg()->TextByPlotScale);
      break;
    case 19:
      if (DigitizerPresent()) {
        s.state = kSetDigitizer;
        break;
      }
      s.globalKey = key;
      s.state = kSetGlobal;
      break;
    case 20: s.state = 0; break;
    default:
      s.globalKey = key;
      s.state = kSetGlobal;
      break;
  }
}

// Handles the keys of the digitizer menu. Calibration is refused while the digitizer is on, and
// switching it on needs a calibration in force, so a new tablet is calibrated first and switched
// on afterwards.
void DigitizerKey(TSettingsState& s, int16_t key) {
  switch (FnKeyIndex(key)) {
    case 1:
      if (G().DigitizerOn) InfoMsg(2566);
      else s.state = kSetCalibrate;
      break;
    case 2:
      if (G().DigitizerOn) {
        G().DigitizerOn = 0;
        InfoMsg(kInfoDigitizerOff);
      } else if (G().DigCalibrated) {
        G().DigitizerOn = 1;
        InfoMsg(kInfoDigitizerOn);
      } else {
        InfoMsg(565);  // a tablet that was never calibrated
      }
      break;
    case 19: s.leastSquares = s.leastSquares ? 0 : 1; break;
    case 20: s.state = kSetMenu; break;
    default: break;
  }
}

int16_t CmdSettings(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSettingsState, TStatePlace::kAligned> kFrame{
      [](TSettingsState& s, void*) -> int16_t {
        s.state = kSetMenu;
        return SettingsShow(s);
      },
      [](TSettingsState& s) -> int16_t {
        TDwgPrefs& p = P();
        switch (s.state) {
          case kSetMenu:
            if (s.arg.point.resultKind != 0) SettingsMenuKey(s, s.arg.point.keyCode);
            break;
          case kSet199:
            p.setting199 = s.editValue < 0 ? 0 : s.editValue > 10 ? 10 : s.editValue;
            s.state = kSetMenu;
            break;
          case kSetMarkLen:
            // Keeps the mark length at 1 or more; an answer of 0 or below becomes 1.
            if (p.dirMarkLength <= 0) p.dirMarkLength = 1;
            s.state = kSetMenu;
            break;
          case kSetPick:
            DwgSetI16(kS1PickAperture, s.pick);
            s.state = kSetMenu;
            break;
          case kSetGrid:
            // The drawing's own value was already changed by the prompt. This copy makes the new
            // limit count for the redraw now, not just when the drawing is opened again.
            DisplaySettings().gridMinPixels = p.gridMinPixels;
            s.state = kSetMenu;
            break;
          case kSetAutoSave:
            if (p.autoSaveMinutes < 0) p.autoSaveMinutes = 0;
            // The limited value is passed on, so the running interval and the one in the drawing
            // agree.
            AutoSaveSetInterval(p.autoSaveMinutes);
            s.state = kSetMenu;
            break;
          case kSetPan:
            Dwg()->PanFraction = PanFractionFromPercent(s.pan);
            s.state = kSetMenu;
            break;
          case kSetOrigin:
            if (s.arg.point.resultKind == 0) {
              p.origin = s.arg.point.point;
              InfoMsg(539);
            } else if (FnKeyIndex(s.arg.point.keyCode) == 1) {
              p.origin = TVec3{0, 0, 0};
              InfoMsg(539);
            } else if (FnKeyIndex(s.arg.point.keyCode) == 20) {
              p.originOn = 0;
              InfoMsg(540);
            } else {
              InfoMsg(0);
            }
            s.state = kSetMenu;
            break;
          case kSetDigitizer: DigitizerKey(s, s.arg.idle.key); break;
          // Calibration was started from the digitizer menu and returns there, unlike the other
          // called commands, which return to the main menu.
          case kSetCalibrate: s.state = kSetDigitizer; break;
          case kSetSecondUnit: {
            const int16_t n = FnKeyIndex(s.arg.idle.key);
            // The state stays the same after a choice, so the keys are shown again with the new
            // kind on. Only exit leaves this list.
            if (n >= 1 && n <= 10) p.secondUnitKind = kUnitKinds[n - 1];
            else if (n == 20) s.state = kSetMenu;
            break;
          }
          case kSetUnits:
          case kSetAngles:
          case kSetTables:
          case kSetPassword:
          case kSetGlobal: s.state = kSetMenu; break;
          // Reached with state 0 or an unknown state. Exit in the main menu has already set 0 by
          // the time the step tests it below.
          default: s.state = 0; break;
        }
        if (s.state == 0) return kResultDone;
        return SettingsShow(s);
      },
      [](TSettingsState& s) {
        s.state = 0;
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Value-tables menu (103) ------------------------------------------------------

struct TTablesMenuState {
  int32_t state;
  int16_t kind;
  TIdleDrawArgRec idle;
};

int16_t CmdValueTablesMenu(uint8_t mode, void* state, void*) {
  // After Enter and Step: a table's command called, or the menu shown.
  static constexpr auto kShow = [](TTablesMenuState& s) -> int16_t {
    if (s.state >= 2 && s.state <= 4) {
      // The table number for the called command: states 2, 3 and 4 give 0, 1 and 2. Its address is
      // passed on, so it has to live in the command state.
      s.kind = int16_t(s.state - 2);
      int16_t result = 0;
      CallWithRecord(kCmdTables, &s.kind, result);
      return result;
    }
    ClearFunctionKeys();
    SetFunctionKeyMsg(1, 3594, true);
    SetFunctionKeyMsg(2, 3595, true);
    SetFunctionKeyMsg(3, 3596, true);
    SetExitKey();
    RedrawFunctionKeys();
    ShowMenuName(346);
    PromptMsg(806);
    int16_t result = 0;
    s.idle = TIdleDrawArgRec{};
    CallIdleDraw(0, s.idle, result);
    return result;
  };
  static constexpr TCmdPrompts<TTablesMenuState, TStatePlace::kAligned> kFrame{
      [](TTablesMenuState& s, void*) -> int16_t {
        s.state = 1;
        return kShow(s);
      },
      [](TTablesMenuState& s) -> int16_t {
        if (s.state == 1) {
          switch (FnKeyIndex(s.idle.key)) {
            case 1: s.state = 2; break;
            case 2: s.state = 3; break;
            case 3: s.state = 4; break;
            case 20: s.state = 0; return kResultDone;
            default: break;
          }
        } else {
          // A table's command has come back, so the menu is shown again.
          s.state = 1;
        }
        return kShow(s);
      },
      [](TTablesMenuState& s) { s.state = 0; }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Drawing password (106) -------------------------------------------------------

struct TPasswordState {
  int32_t state;
  // entry is what is being typed now, and first keeps the new password until it has been typed a
  // second time.
  ShortStr<10> entry, first;
  TEditStringArgs edit;
};

int16_t PasswordShow(TPasswordState& s) {
  int16_t result = 0;
  ResetFunctionKeys();
  RedrawFunctionKeys();
  PromptMsg(s.state == 0 ? kPromptOldPassword : s.state == 1 ? 184 : 185);
  // Emptied before each prompt, so earlier text does not reappear. Whatever is still needed from
  // entry has to be copied before this call.
  s.entry = "";
  s.edit = TEditStringArgs{};
  s.edit.masked = 1;
  CallEditString(s.entry.b, 10, s.edit, result);
  return result;
}

int16_t CmdDrawingPassword(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPasswordState, TStatePlace::kAligned> kFrame{
      // State 0: the password the drawing has, before it may be changed.
      [](TPasswordState& s, void*) -> int16_t {
        s.state = DwgHasPassword() ? 0 : 1;
        return PasswordShow(s);
      },
      [](TPasswordState& s) -> int16_t {
        // Besides enter and exit there is a third case: input ended by some other key. Then both
        // flags are false, and the same prompt is shown again.
        const bool enter = !s.edit.endedByKey;
        const bool exitKey = s.edit.endedByKey && FnKeyIndex(s.edit.key) == 20;
        switch (s.state) {
          case 0:
            if (exitKey) break;
            if (!enter) return PasswordShow(s);
            if (!DwgPasswordMatches(s.entry.view())) {
              InfoMsg(kInfoWrongPassword);
              // Leaves the switch, so a wrong old password ends the command without another try.
              break;
            }
            s.state = 1;
            return PasswordShow(s);
          case 1:
            if (exitKey) break;
            if (!enter) return PasswordShow(s);
            // Has to come before PasswordShow, which empties entry for the repeat.
            s.first = s.entry;
            s.state = 2;
            return PasswordShow(s);
          case 2:
            if (exitKey) {
              // Exit at the repeat goes back to the new password, so a typing mistake can be put
              // right without starting over.
              s.state = 1;
              return PasswordShow(s);
            }
            if (!enter) return PasswordShow(s);
            // Two different entries end the command and leave the password unchanged.
            // DwgPasswordSet is called only when they match, and its result chooses the message.
            if (s.entry.view() != s.first.view()) InfoMsg(187);
            else InfoMsg(DwgPasswordSet(s.first.view()) ? 186 : kInfoPasswordNotStored);
            break;
          default: break;
        }
        // Drops both typed texts as well as the state. Enter sets the state itself, so the 0 left
        // here is not mistaken for the prompt for the old password.
        s = TPasswordState{};
        return kResultDone;
      },
      [](TPasswordState& s) {
        s = TPasswordState{};
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

}  // namespace

int16_t UnitKindInfoMsg(int16_t kind) {
  // Indexed by kind, not by key. Kind 10 has an entry although no key selects it, and a kind
  // outside 0 to 10 gives message 0.
  constexpr int16_t kInfo[11] = {190, 191, 192, 193, 1165, 1166, 1164, 1081, 1238, 1832, 6740};
  return kind >= 0 && kind <= 10 ? kInfo[kind] : 0;
}

// Gives other code the key order of the unit menus: key 6 returns 8, and a number outside 1 to 10
// returns -1.
int16_t UnitKindOfKey(int16_t n) { return n >= 1 && n <= 10 ? kUnitKinds[n - 1] : -1; }

bool MetricUnitKind(int16_t kind) {
  // Decides whether the rounding keys apply. Kinds 0, 1, 4, 9 and 10 do not count; kind 9 has its
  // own two keys.
  return kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 8;
}

float PanFractionFromPercent(float percent) {
  const float f = percent / 100;
  // Written as a negated test so that a value that is not a number also ends in the default of
  // 0.2, together with 0 and negative input. From there, 35 gives 0.35 and 150 is cut to 1.
  if (!(f > 0)) return 0.2f;
  return f > 1 ? 1.0f : f;
}

void ConvertTextSizesForPlotScale(bool on) {
  if (!KernelGlobals) return;
  const int16_t n = G().ScaleIndex;
  // ScaleIndex counts from 1. An index outside 1 to 18 gives scale 0, and the test below then
  // leaves the sizes alone.
  const float scale = n >= 1 && n <= 18 ? G().ScaleTable[n - 1] : 0;
  if (!(scale > 0)) return;
  // The two factors are inverse to each other. With scale 100, switching on multiplies by 3.125
  // and switching off by 0.32, so the sizes return to where they were, rounding aside, provided
  // the scale has not changed in between.
  ScaleDependentSizesMultiply(on ? scale / 32 : 32 / scale);
}

// The redraw reads the grid limit from the display settings: an opened
// drawing brings its own.
void GridLimitFromDrawing() {
  if (Dwg()) DisplaySettings().gridMinPixels = Dwg()->prefs.gridMinPixels;
}

void RegisterSettingsCommands() {
  // Registers the function that carries a drawing's grid limit over to the display settings, which
  // otherwise happens only when the limit is edited in the menu.
  DwgKeptRegister(nullptr, &GridLimitFromDrawing);
  RegisterCommand(kCmdSettings, CmdSettings);
  RegisterCommand(kCmdUnits, CmdLengthUnits);
  RegisterCommand(kCmdAngles, CmdAngleMode);
  RegisterCommand(kCmdTablesMenu, CmdValueTablesMenu);
  RegisterCommand(kCmdPassword, CmdDrawingPassword);
  RegisterValueTablesCommand();
}
