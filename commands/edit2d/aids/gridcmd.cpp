// The grid menu (gridcmd.h).
#include "commands/edit2d/aids/gridcmd.h"

#include <cmath>
#include <iterator>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/libstubs.h"
#include "commands/draw2d/hoststep.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgswitch.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

// Runs the grid menu as a chain of steps: Display puts up the current step and starts its input,
// and Handle takes the answer and chooses the next step. The layer's values pass through one
// shared record, which is read again before each answer is handled and written back after a
// change. The grid colours and the cross size belong to the display settings instead. A grid that
// changes is erased before its values change and drawn after. The base angle and the point-input
// default are put aside while a step needs them otherwise, and the end step puts both back.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int16_t kMenuGrid = 23;

// kStEnd has no case of its own in Handle or Display. It falls to their default branches, which
// end the command and put the borrowed settings back.
enum : int32_t {
  kStEnd = 0, kStMenu = 1, kStTarget = 2, kStSpacing = 3, kStSpacingX = 4, kStSpacingY = 5, kStColourTarget = 6,
  kStColour = 7, kStCross = 8, kStDivisions = 9, kStAngle = 10, kStOrigin = 11, kStEscape = 12, kStCoordMode = 13,
};
// The order counts: target - 1 is the grid number for DrawGrid and GridShown (dots 0, crosses 1),
// and Display picks its message numbers by target.
enum : int16_t { kTargetSnap = 0, kTargetDots = 1, kTargetCrosses = 2 };

// Messages of the free-cursor switch: 2033 tells that the shaded preview is
// not ready, so the switch's own texts have numbers of their own.
constexpr int16_t kMsgFreeCursorOn = 8304, kMsgFreeCursorOff = 8305;

// The argument records live here and not on the stack because Handle reads them only after Display
// has returned.
struct TGridState {
  int32_t step;
  uint8_t savedDefault;  // the point-input default taken on entry
  float savedBase;       // the base angle taken on entry
  float angle;
  TVec3 spacing;
  int16_t divisions;
  int16_t target;
  TVec3 savedOrigin;
  int16_t savedCross;
  uint8_t refused;       // the last grid angle was refused
  int16_t key;           // the key handed to the global escape
  TPointArgRec pt;
  TIdleDrawArgRec wait;
  TGetLengthKeysArgs len;
  TIntegerKeysArgRec ik;
  TAngleKeysArgRec ak;
  TEscapeArgRec esc;
};

// One static record for the whole command, kept outside TGridState. References taken from it stay
// valid, and a ReadLayer changes what they show.
TLyrRec& Layer() {
  static TLyrRec l;
  return l;
}
// Fills the shared record from the current layer. WriteLayer puts the whole record back, so it has
// to be fresh before one field is changed.
bool ReadLayer() { return GetCurrentLyr(Layer()); }
void WriteLayer() { PutLyr(Layer()); }

// The display switch of grid g (0 dots, 1 crosses) on the layer.
int16_t& GridShown(TLyrRec& l, int g) { return g == 0 ? l.lyrFlagB : l.lyrFlagC; }
// Gives a reference into l, so an assignment to the result changes the record. The layer itself
// changes only with the next WriteLayer.
TVec3& TargetSpacing(TLyrRec& l, int16_t target) {
  return target == kTargetSnap ? l.snapdivs : target == kTargetDots ? l.showdivs : l.shw1divs;
}

// Needed after the snap switch changes from within the menu, as the switch bar shows it too.
// Without a bar the call does nothing.
void RefreshSwitches() {
  if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSwitches();
}

void AddLength(Str255& t, float v) { MsgAddDis(t, 255, v); }
void AddText(Str255& t, const char* s) { StrAppendLong(t, 255, s); }

// Snap, dots, crosses: the order of the keys F1 to F3 that choose among them.
void ShowGridSpacings() {
  const TLyrRec& l = Layer();
  Str255 t;
  MsgAdd(t, 255, 1393);
  AddLength(t, l.snapdivs.x), AddText(t, " x "), AddLength(t, l.snapdivs.y);
  MsgAdd(t, 255, 1394);
  AddLength(t, l.showdivs.x), AddText(t, " x "), AddLength(t, l.showdivs.y);
  MsgAdd(t, 255, 1395);
  AddLength(t, l.shw1divs.x), AddText(t, " x "), AddLength(t, l.shw1divs.y);
  ShowInfoText(t);
}

void ShowSpacingInfo(int16_t msg, const TVec3& d) {
  Str255 t;
  MsgAdd(t, 255, msg);
  MsgAdd(t, 255, 258);
  AddLength(t, d.x);
  MsgAdd(t, 255, 259);
  AddLength(t, d.y);
  AddText(t, ".");
  ShowInfoText(t);
}

// Keys 1 to 18 carry the preset lengths, as many as there are. Key 19 leads to the separate x and
// y inputs, and SpacingKey reads the keys by the same numbers.
void ShowLengthPresetKeys() {
  ClearFunctionKeys();
  const int n = KernelGlobals ? std::min<int>(18, KernelGlobals->PresetLengthCount) : 0;
  for (int i = 1; i <= n; ++i) {
    Str255 t;
    LenToStrAny(t, KernelGlobals->PresetLengths[i - 1]);
    std::string label = t.str();
    // A label is exactly 8 characters, cut or filled with blanks: "1250" gets four blanks behind
    // it.
    label.resize(8, ' ');
    SetFunctionKeyLabel(int16_t(i), label.c_str());
  }
  SetFunctionKeyMsg(19, 4271, true);
  SetExitKey();
}

// Without the snap key the dots move from slot 2 to slot 1 and the crosses from 3 to 2. For this
// reason Handle subtracts 315 from the key in one step and 314 in the other.
void ShowGridChoiceKeys(bool withSnap) {
  ClearFunctionKeys();
  int16_t slot = 1;
  if (withSnap) SetFunctionKeyMsg(slot++, 3363, true);
  SetFunctionKeyMsg(slot++, 3362, true);
  SetFunctionKeyMsg(slot, 3581, true);
  SetExitKey();
}

// Into 0..2 pi by quarter turns while negative and full turns above.
void GridAngleNorm(float& a) {
  while (a < 0) a += kPi / 2;
  while (a >= 2 * kPi) a -= 2 * kPi;
}

// A change to grid g (or both, g < 0) as erase, store, draw.
template <typename F>
void ChangeGrids(int g, F change) {
  // The erase has to run before change(), while the values the grid was drawn with are still in
  // force.
  if (g < 0) DrawGrids(0);
  else DrawGrid(0, int16_t(g));
  change();
  WriteLayer();
  if (g < 0) DrawGrids(1);
  else DrawGrid(1, int16_t(g));
}

// The key of the last wait is cleared first. A wait that ends without a key then leaves 0, which
// no step acts on, and the step is shown again.
int16_t MenuWait(TGridState& s) {
  s.wait.key = 0;
  int16_t r = kResultDone;
  CallIdleDraw(0, s.wait, r);
  return r;
}

// ---- The steps on their input -------------------------------------------------

// The grid ends; a grid command that the editor's host keeps starts over
// at its menu.
void GridEnd(TGridState& s) {
  if (HostGridStep() > 0) {
    HostGridStepSet(1);
    s.step = kStMenu;
  } else {
    s.step = kStEnd;
  }
}

// The menu waits in a point input, so the answer is a point (resultKind 0) or a key. A key the
// menu does not know goes to the global escape, and the menu follows after it.
void MenuKey(TGridState& s) {
  if (s.pt.resultKind == 0) return;  // a point: the menu again
  TLyrRec& l = Layer();
  const int16_t key = s.pt.keyCode;
  switch (key) {
    case kKeyF1:
      l.snapgrid = l.snapgrid ? 0 : 1;
      WriteLayer();
      RefreshSwitches();
      InfoMsg(l.snapgrid ? 140 : 141);
      break;
    case kKeyF2:
    case kKeyF3: {
      // F2 is 316 and gives grid 0, the dots; F3 gives grid 1, the crosses.
      const int g = key - 316;
      if (GridShown(l, g)) {
        // Going off, the grid is erased before its switch is cleared; going on, the switch is set
        // and stored before the grid is drawn. DrawGrid thus meets the switch on in both cases.
        DrawGrid(0, int16_t(g));
        GridShown(l, g) = 0;
        WriteLayer();
      } else {
        GridShown(l, g) = 1;
        WriteLayer();
        DrawGrid(1, int16_t(g));
      }
      break;
    }
    case kKeyF5: s.step = kStTarget; break;
    case kKeyF7: s.step = kStColourTarget; break;
    case kKeyF10: s.step = kStDivisions; break;
    // The refusal mark is cleared here, so the angle is first asked with the plain prompt even
    // when an earlier input was refused.
    case kKeyShiftF1: s.step = kStAngle; s.refused = 0; break;
    case kKeyShiftF2:
      // OriginDone needs the old origin to erase the grids where they stand.
      s.savedOrigin = l.gridorg;
      s.step = kStOrigin;
      break;
    case kKeyShiftF4:
      if (KernelGlobals) ToggleInfoMsg(KernelGlobals->RawDisplay, kMsgFreeCursorOn, kMsgFreeCursorOff);
      break;
    case kKeyShiftF6: s.step = kStCoordMode; break;
    case kKeyShiftF10: GridEnd(s); break;
    default:
      s.key = key;
      s.step = kStEscape;
      break;
  }
}

void SpacingKey(TGridState& s) {
  TLyrRec& l = Layer();
  const int16_t key = s.wait.key;
  // Taken from the layer on each key, so that the x and y inputs start from the stored spacing.
  s.spacing = TargetSpacing(l, s.target);
  if (key == kKeyShiftF9) {
    s.step = kStSpacingX;
  } else if (key == kKeyShiftF10) {
    s.step = kStTarget;
  } else if (const int16_t n = FnKeyIndex(key); n >= 1 && n <= 18) {
    // A key beyond the last preset changes nothing and the step is shown again.
    if (!KernelGlobals || n > KernelGlobals->PresetLengthCount) return;
    const float v = KernelGlobals->PresetLengths[n - 1];
    // A preset sets x and y alike. The step does not change, so the info line comes back with the
    // new spacing.
    auto set = [&] {
      TVec3& d = TargetSpacing(l, s.target);
      d.x = d.y = v;
    };
    // The snap spacing has no picture on the screen, so storing it is enough. The dots and crosses
    // must also be erased and drawn again.
    if (s.target == kTargetSnap) {
      set();
      WriteLayer();
    } else {
      ChangeGrids(s.target - 1, set);
    }
  }
}

// Keys 1 to 15 are the colour numbers themselves. The colours are display settings and not layer
// values, so nothing is written to the layer.
void ColourKey(TGridState& s) {
  const int16_t n = FnKeyIndex(s.wait.key);
  TDisplaySettings& ds = DisplaySettings();
  if (n >= 1 && n <= 15) {
    const int g = s.target - 1;
    int16_t& colour = g == 0 ? ds.gridDotColour : ds.gridCrossColour;
    // A grid on the screen is erased in its old colour before the new one is set; for a hidden
    // grid the setting alone changes.
    if (GridShown(Layer(), g)) {
      DrawGrid(0, int16_t(g));
      colour = n;
      DrawGrid(1, int16_t(g));
    } else {
      colour = n;
    }
    s.step = kStColourTarget;
  } else if (n == 18 && s.target == kTargetCrosses) {
    s.step = kStCross;
  } else if (n == 20) {
    s.step = kStColourTarget;
  }
}

// Brings the entered angle into 0 to a quarter turn and stores it. The step changes only after the
// range test, so a refused angle is asked again.
void AngleDone(TGridState& s) {
  TLyrRec& l = Layer();
  // Display set the base angle to 0 for the input. It is put back first, before any of the returns
  // below.
  if (KernelGlobals) KernelGlobals->BaseAngle = s.savedBase;
  float a = s.angle;
  // The same turn-round that Display made for the input, so the two cancel out: a stored 30
  // degrees is offered as 330, and 330 comes back as 30.
  if (KernelGlobals && KernelGlobals->AngleClockwise && AngleMode() != 1) a = 2 * kPi - a;
  // After this the angle is below a full turn, and the loop takes off quarter turns: 200 degrees
  // becomes 110, then 20. Exactly 90 stays 90.
  GridAngleNorm(a);
  while (a > kPi / 2) a -= kPi / 2;
  // An angle that is not a number gets through the loops, as its comparisons are false. The
  // negated test catches it here.
  if (!(a >= 0 && a <= kPi / 2)) {
    InfoMsg(261);
    s.refused = 1;
    return;  // asked again
  }
  s.step = kStMenu;
  // An unchanged angle needs neither storing nor drawing.
  if (a == l.lyrReal) return;
  const bool shown = GridShown(l, 0) || GridShown(l, 1);
  if (shown) DrawGrids(0);
  l.lyrReal = a;
  WriteLayer();
  if (shown) DrawGrids(1);
}

// A point ends the step. F1 switches between the current layer and all layers and the origin is
// asked again, as it is after a key that has no meaning here.
void OriginDone(TGridState& s) {
  TLyrRec& l = Layer();
  TOpenDrawing* d = Dwg();
  if (s.pt.resultKind == 0) {
    const TVec3 p = s.pt.point;
    if (d && d->GridOriginAllLayers && d->file) {
      TLyrRec o;
      // Follows the links from layer to layer and changes only the origin in each record. A layer
      // that cannot be read ends the walk, as its link is not known.
      for (TLglAddr a = LyrFirst(d->file); !IsNil(a); a = o.next) {
        if (!GetLyr(a, o)) break;
        o.gridorg = p;
        PutLyr(o);
      }
      // The loop has stored the new origin in the current layer too. The shared record is read
      // again and then given the old origin, which the erase needs.
      ReadLayer();
    }
    // The current layer's grids move on the screen: erased at the old origin.
    l.gridorg = s.savedOrigin;
    ChangeGrids(-1, [&] { l.gridorg = p; });
    s.step = kStMenu;
  } else if (s.pt.keyCode == kKeyF1) {
    if (d) ToggleInfoMsg(d->GridOriginAllLayers, 797, 798);
  } else if (s.pt.keyCode == kKeyShiftF10) {
    s.step = kStMenu;
  }
}

void Handle(TGridState& s) {
  switch (s.step) {
    case kStMenu:
      // Display set the default to 0 for the menu's own point input. It goes back before the key
      // can lead to another step.
      SetPointInputDefault(s.savedDefault);
      MenuKey(s);
      break;
    case kStTarget: {
      const int16_t key = s.wait.key;
      if (key >= kKeyF1 && key <= kKeyF3) {
        s.target = int16_t(key - 315);
        s.step = kStSpacing;
      } else if (key == kKeyShiftF10) {
        s.step = kStMenu;
      }
      break;
    }
    case kStSpacing: SpacingKey(s); break;
    case kStSpacingX:
      // The x spacing is proposed for y: after 500 for x, the y input opens with 500.
      s.spacing.y = s.spacing.x;
      s.step = kStSpacingY;
      break;
    case kStSpacingY: {
      TLyrRec& l = Layer();
      auto set = [&] { TargetSpacing(l, s.target) = s.spacing; };
      if (s.target == kTargetSnap) {
        set();
        WriteLayer();
      } else {
        ChangeGrids(s.target - 1, set);
      }
      s.step = kStTarget;
      break;
    }
    case kStColourTarget: {
      const int16_t key = s.wait.key;
      if (key == kKeyF1 || key == kKeyF2) {
        s.target = int16_t(key - 314);
        s.step = kStColour;
      } else if (key == kKeyShiftF10) {
        s.step = kStMenu;
      }
      break;
    }
    case kStColour: ColourKey(s); break;
    case kStCross: {
      TDisplaySettings& ds = DisplaySettings();
      if (GridShown(Layer(), 1)) {
        // The input has already written the new size into the settings. The old size is put back
        // for the erase, then the new one again for the drawing: from 3 to 5, the crosses are
        // erased at 3 and drawn at 5.
        const int16_t now = ds.gridCrossPixels;
        ds.gridCrossPixels = s.savedCross;
        DrawGrid(0, 1);
        ds.gridCrossPixels = now;
        DrawGrid(1, 1);
      }
      s.step = kStColour;
      break;
    }
    case kStDivisions: {
      // 0 counts as 4 and more than 72 is cut to 72. Otherwise the info line tells the angle of
      // one division: 8 divisions give 45 degrees.
      int16_t v = s.divisions;
      if (v == 0) v = 4;
      if (v > 72) {
        InfoMsg(272);
        v = 72;
      } else {
        Str255 t;
        MsgAdd(t, 255, 273);
        Str255 a;
        FormatAngle(a, 255, true, true, 2 * kPi / float(v));
        StrAppendLong(t, 255, a.str());
        StrAppendLong(t, 255, ".");
        ShowInfoText(t);
      }
      Layer().lyrCount = v;
      WriteLayer();
      s.step = kStMenu;
      break;
    }
    case kStAngle: AngleDone(s); break;
    case kStOrigin: OriginDone(s); break;
    case kStEscape: s.step = kStMenu; break;
    case kStCoordMode: s.step = kStMenu; break;
    default: GridEnd(s); break;
  }
}

// ---- The display of a step ----------------------------------------------------

int16_t Display(TGridState& s) {
  TLyrRec& l = Layer();
  int16_t r = kResultDone;
  EditMenuName(kMenuGrid);
  switch (s.step) {
    case kStMenu:
      ClearFunctionKeys();
      // The slots are those MenuKey answers to: 1 to 10 are F1 to F10, and 11 to 20 are the same
      // keys with Shift.
      SetToggleKeyMsg(1, 3359, l.snapgrid != 0, true);
      SetToggleKeyMsg(2, 3357, GridShown(l, 0) != 0, true);
      SetToggleKeyMsg(3, 3579, GridShown(l, 1) != 0, true);
      SetFunctionKeyMsg(5, 3808, true);
      SetFunctionKeyMsg(7, 3582, true);
      SetFunctionKeyMsg(10, 3450, true);
      SetFunctionKeyMsg(11, 3353, true);
      SetFunctionKeyMsg(12, 3355, true);
      SetToggleKeyMsg(14, 4192, KernelGlobals && KernelGlobals->RawDisplay, true);
      SetFunctionKeyMsg(16, 6784, true);
      SetExitKey();
      EditPrompt(577);
      // Taken anew each time the menu is shown, so a default changed since the last time is kept.
      s.savedDefault = GetPointInputDefault();
      SetPointInputDefault(0);
      CallGetPoint(5, s.pt, r);
      return r;
    case kStTarget:
      EditMenuName(561);
      ShowGridChoiceKeys(true);
      ShowGridSpacings();
      EditPrompt(1391);
      return MenuWait(s);
    case kStSpacing: {
      ShowLengthPresetKeys();
      static constexpr int16_t kMenu[] = {116, 115, 334}, kInfo[] = {256, 257, 787}, kPrompt[] = {575, 576, 786};
      EditMenuName(kMenu[s.target]);
      ShowSpacingInfo(kInfo[s.target], TargetSpacing(l, s.target));
      EditPrompt(kPrompt[s.target]);
      return MenuWait(s);
    }
    case kStSpacingX:
      // The input works on the copy in the state. The layer gets x and y together once y is
      // answered.
      CallGetLengthKeys(270, &s.spacing.x, 1, s.len, r);
      return r;
    case kStSpacingY:
      CallGetLengthKeys(574, &s.spacing.y, 1, s.len, r);
      return r;
    case kStColourTarget:
      EditMenuName(335);
      ShowGridChoiceKeys(false);
      EditPrompt(1392);
      return MenuWait(s);
    case kStColour: {
      EditMenuName(335);
      EditPrompt(788);
      const TDisplaySettings& ds = DisplaySettings();
      Str255 t, name;
      MsgAdd(t, 255, 618);
      ColorNameText(s.target == kTargetDots ? ds.gridDotColour : ds.gridCrossColour, true, name, 255);
      StrAppendLong(t, 255, name.str());
      StrAppendLong(t, 255, ".");
      ShowInfoText(t);
      ClearFunctionKeys();
      // The slot number is the colour number, which ColourKey relies on.
      for (int16_t c = 1; c <= 15; ++c) {
        char label[9] = {};
        ColorName8(c, label);
        SetFunctionKeyLabel(c, label);
      }
      if (s.target == kTargetCrosses) SetFunctionKeyMsg(18, 3583, true);
      SetExitKey();
      return MenuWait(s);
    }
    case kStCross:
      // The input writes over the setting itself, so the old size is kept here for the erase in
      // Handle.
      s.savedCross = DisplaySettings().gridCrossPixels;
      CallGetIntegerKeys(789, &DisplaySettings().gridCrossPixels, 3, 1, s.ik, r);
      return r;
    case kStDivisions:
      // A layer without divisions is given 4 and stored before the input opens, so 0 is never
      // proposed.
      if (l.lyrCount == 0) {
        l.lyrCount = 4;
        WriteLayer();
      }
      s.divisions = l.lyrCount;
      CallGetIntegerKeys(271, &s.divisions, 2, 1, s.ik, r);
      return r;
    case kStAngle:
      if (KernelGlobals) {
        // Saved again here, as the base angle may have changed since the command was entered.
        s.savedBase = KernelGlobals->BaseAngle;
        KernelGlobals->BaseAngle = 0;
      }
      s.angle = l.lyrReal;
      if (KernelGlobals && KernelGlobals->AngleClockwise && AngleMode() != 1) s.angle = 2 * kPi - s.angle;
      GridAngleNorm(s.angle);
      CallGetAngleKeys(s.refused ? int16_t(-260) : int16_t(260), &s.angle, 0, s.ak, r);
      return r;
    case kStOrigin:
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 4272, Dwg() && Dwg()->GridOriginAllLayers, true);
      SetExitKey();
      EditMenuName(108);
      EditPrompt(253);
      CallCoordInput(s.pt, r);
      return r;
    case kStEscape:
      CallGlobalEscape(s.key, s.esc, r);
      return r;
    case kStCoordMode:
      // The mode steps on at once, without an input: with altSettings it runs from 0 to 5,
      // otherwise from 0 to 3, and then begins at 0 again.
      if (TOpenDrawing* d = Dwg()) SetCoordDisplayMode(d->altSettings ? int16_t((d->altCoordMode + 1) % 6)
                                                                        : int16_t((d->coordMode + 1) % 4));
      return kResultIdle;
    default:
      // Also reached when the command is left in the middle of a step, where the base angle may
      // still be 0 from the angle input.
      if (KernelGlobals) KernelGlobals->BaseAngle = s.savedBase;
      SetPointInputDefault(s.savedDefault);
      return kResultDone;
  }
}

}  // namespace

int16_t CmdGrid(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TGridState> kSteps{[](TGridState& s) {
                                                  ReadLayer();
                                                  s.savedDefault = GetPointInputDefault();
                                                  // Saved before the first step, so the end has values
                                                  // to put back even if the angle was never asked.
                                                  s.savedBase = KernelGlobals ? KernelGlobals->BaseAngle : 0;
                                                  s.step = kStMenu;
                                                },
                                                [](TGridState& s) {
                                                  // The record outlives a single answer and may be out
                                                  // of date by now. Storing an old copy would undo
                                                  // what was changed on the layer meanwhile.
                                                  ReadLayer();
                                                  Handle(s);
                                                },
                                                Display,
                                                [](TGridState& s) {
                                                  // Left: the end shows as after the last step.
                                                  s.step = kStEnd;
                                                  Display(s);
                                                },
                                                CmdDrawingOpen};
  return RunCmdSteps(kSteps, mode, state);
}

void RegisterGridCommand() {
  const TCmdEntry table[] = {{kCmdGrid, OnHeap<CmdGrid>}};
  RegisterCommands(table, int(std::size(table)));
}
