// The circle menu (command 360): the function keys of the circle, arc and
// curve constructions while clicks go on drawing lines, and polylines from
// the extended point input; the Bezier curve and B-spline commands (372,
// 373) and the curve built from clicked points (374).
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

constexpr int16_t kMenuCircles = 30, kPromptMenu = 471;
constexpr int16_t kMenuPolyline = 628, kPromptPolyline = 1577, kUndoPolyline = 3875;
constexpr int16_t kPromptZone = 3105;
constexpr int16_t kMaxCurvePoints = 8;
constexpr uint8_t kNotAnswered = 0xFE;  // the contour input's status before it answers

// Slot n (1..19) of the menu: its label and the command it pushes (0: the polyline).
struct TMenuKey {
  int16_t label, command;
};
constexpr TMenuKey kKeys[19] = {
    {3288, 361}, {3289, 364}, {3560, 365}, {3566, 366}, {3561, 367}, {3562, 375}, {3563, 376},
    {3564, 377}, {3565, 363}, {4087, 384}, {3293, 369}, {3294, 370}, {3295, 371}, {4055, 383},
    {3291, 368}, {3875, 0},   {3520, 372}, {3522, 373}, {3724, 379},
};

constexpr int kStateMenu = 1, kStatePushed = 2, kStatePolyline = 20, kStateZone = 30;

struct TCircleMenuState {
  int32_t state;
  uint8_t closed, second;
  TLglAddr first, last;
  int16_t kept;
  ShortStr<8> zone;
  int32_t backTo;
  // The menu was passed through by a main-window item's keys, not chosen:
  // the polyline it starts first leaves to the root on Shift+F10.
  uint8_t passedThrough;
  uint8_t polylineDirect;
  union {
    TIdleDrawArgRec idle;
    TContourArgRec contour;
    TZoneArgRec zoneArg;
  } arg;
};

bool WallZak() { return Dwg()->doubleLineMode == 1 && Dwg()->zak; }

int16_t MenuShow(TCircleMenuState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kStateMenu:
      ShowMenuName(kMenuCircles);
      ClearFunctionKeys();
      for (int16_t n = 1; n <= 19; ++n) SetFunctionKeyMsg(n, kKeys[n - 1].label, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptMenu);
      s.arg.idle = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.idle, result);
      return result;
    case kStatePolyline:
      ShowMenuName(kMenuPolyline);
      ClearFunctionKeys();
      RedrawFunctionKeys();
      s.closed = 1;
      s.second = 1;  // a new vertex list
      s.arg.contour = TContourArgRec{};
      CallGetPoint3(kPromptPolyline, 0, 1, 1, &s.second, &s.closed, &s.first, &s.last, s.arg.contour, result);
      s.arg.contour.status = kNotAnswered;
      return result;
    case kStateZone:
      PromptMsg(kPromptZone);
      CallZoneCmd(s.arg.zoneArg, result);
      s.arg.zoneArg.group = "CON";  // the choice is preset to the construction group
      return result;
    default:
      return kResultDone;
  }
}

void StorePolyline(TCircleMenuState& s) {
  TEntRec e{};
  EntInit(e, 25);
  e.pln.firstVert = s.first;
  e.pln.lastVert = s.last;
  e.pln.pclos = s.closed;
  e.pln.base = KernelGlobals->CurBase;
  e.pln.hite = KernelGlobals->CurHite;
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(e, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoPolyline);
  SetNil(s.first);
  SetNil(s.last);
}

int16_t CmdCircleMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCircleMenuState, TStatePlace::kAligned> kFrame{
      [](TCircleMenuState& s, void*) -> int16_t {
        SetNil(s.first);
        SetNil(s.last);
        s.state = kStateMenu;
        s.passedThrough = TakeMenuPassedThrough() ? 1 : 0;
        if (WallZak() && !ZoneConLayerCurrent(s.zone)) {
          s.state = kStateZone;
          s.backTo = kStateMenu;
        }
        return MenuShow(s);
      },
      [](TCircleMenuState& s) -> int16_t {
        switch (s.state) {
          case kStateMenu: {
            const int16_t n = FnKeyIndex(s.arg.idle.key);
            // Only the menu's first answer can be the item's typed key.
            const bool direct = s.passedThrough != 0;
            s.passedThrough = 0;
            if (n == 20 || n < 1) return kResultDone;
            const TMenuKey& k = kKeys[n - 1];
            if (k.command == 0) {
              s.kept = 0;
              s.polylineDirect = direct ? 1 : 0;
              s.state = kStatePolyline;
              break;
            }
            s.state = kStatePushed;
            return k.command;
          }
          case kStatePushed: s.state = kStateMenu; break;
          case kStatePolyline:
            if (s.arg.contour.status == 0 && !IsNil(s.first) && !IsNil(s.last)) {
              StorePolyline(s);  // and the next polyline
            } else if (s.arg.contour.status == kNotAnswered ||
                       (s.arg.contour.status == 2 && s.arg.contour.endKey == kKeyShiftF10)) {
              // Shift+F10, or no input to ask (not in this build): back to the
              // menu the user came from. This menu's own key gives it again; a
              // main-window item that passed through it came from the root, and
              // its Shift+F10 goes there (leaving the menu its exit key's way).
              // The listed steps go back to this menu in both cases, which
              // showed the item's user a menu never chosen, to be left by a
              // second Shift+F10.
              s.kept = 0;
              if (s.polylineDirect) return kResultDone;
              s.state = kStateMenu;
            }
            break;
          case kStateZone:
            if (s.arg.zoneArg.answer != 0) return kResultDone;
            if (ZoneLyrSetCurrentCON(s.arg.zoneArg.zone)) {
              ZoneLyrsShowOnlyCurrent(true);
              ZoneLyrSetCurrent(Str255("CON"));
              s.state = s.backTo;
            }
            break;
          default: return kResultDone;
        }
        return MenuShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Curves ------------------------------------------------------------------------------------

int16_t CmdCurveStart(uint8_t mode, void* state, uint8_t bezier) {
  struct TStartState {
    int32_t state;
    TByteArgRec arg;
  };
  // The row's argument is the kind of curve.
  static constexpr TCmdModes<TStartState, TStatePlace::kAligned> kFrame{
      [](TStartState& s, void* bezier) -> int16_t {
        s.state = 1;
        int16_t result = 0;
        CallCmd374(*static_cast<uint8_t*>(bezier), s.arg, result);
        return result;
      },
      [](TStartState&, void*) -> int16_t { return kResultDone; }};
  return RunCmdModes(kFrame, mode, state, &bezier);
}
int16_t CmdBezierCurve(uint8_t m, void* s, void*) { return CmdCurveStart(m, s, 1); }
int16_t CmdBSplineCurve(uint8_t m, void* s, void*) { return CmdCurveStart(m, s, 0); }

struct TCurveState {
  int32_t state;  // 1 points, 2 global escape
  int32_t escapeKey;
  TEntRec curve;
  uint8_t savedDefault;
  TPointArgRec input;
  TEscapeArgRec escape;
  uint8_t bezier;
};

bool ShowsPolygon() { return Dwg()->draw.CurveDisplay != 0; }

void DrawCurve(TCurveState& s, int16_t mode) {
  if (s.curve.bez.num >= 2) DrawEntPlain(s.curve, mode);
}

// The control polygon of the points so far, drawn while the curve is built.
void DragControlPolygon(const TVec3& cursor, uint8_t);
TCurveState* gCurve = nullptr;

int16_t CurveShow(TCurveState& s) {
  const int16_t n = s.curve.bez.num;
  KernelGlobals->PointInputDefault = 0;
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3780, ShowsPolygon(), true);
  if (n < 3) SetFunctionKeyMsg(20, 3480, true);
  if (n > 1) SetFunctionKeyMsg(17, 4383, true);
  if (n > 2) {
    SetFunctionKeyMsg(18, 3478, true);
    SetFunctionKeyMsg(20, 3597, true);
  }
  RedrawFunctionKeys();
  ShowMenuName(s.bezier ? 273 : 275);
  PromptMsg(s.bezier ? 657 : 660);
  if (n >= 1 && ShowsPolygon()) {
    gCurve = &s;
    DragState().DragBase = s.curve.bez.control[n - 1];
    DragState().DragMode = 53;
  }
  return AskPoint(s.input);
}

void NewCurve(TCurveState& s) {
  EntInit(s.curve, s.bezier ? 3 : 9);
  if (!s.bezier) s.curve.bez.ordr = 3;
  s.curve.bez.num = 0;
}

void FinishCurve(TCurveState& s) {
  if (!ShowsPolygon()) DrawCurve(s, -1);
  else for (int i = 0; i < s.curve.bez.num; ++i) DrawMarkAt(s.curve.bez.control[i], -1, true);
  s.curve.bez.base = KernelGlobals->CurBase;
  s.curve.bez.hite = KernelGlobals->CurHite;
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(s.curve, Dwg()->pen);
  UndoEndStep(s.bezier ? 3520 : 3522);
  NewCurve(s);
}

// After an answer and on leaving: the drag and the dragged curve go, the
// point input's default is given back.
void AfterCurveInput(TCurveState& s) {
  DragClear();
  gCurve = nullptr;
  KernelGlobals->PointInputDefault = s.savedDefault;
}

int16_t CmdCurveByPoints(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TCurveState, TStatePlace::kAligned> kFrame{
      [](TCurveState& s, void* arg) -> int16_t {
        s.bezier = arg ? static_cast<TByteArgRec*>(arg)->value : 1;
        s.savedDefault = KernelGlobals->PointInputDefault;
        NewCurve(s);
        s.state = 1;
        return CurveShow(s);
      },
      [](TCurveState& s) -> int16_t {
        AfterCurveInput(s);
        int16_t& n = s.curve.bez.num;
        if (s.state == 2) {
          s.state = 1;
          return CurveShow(s);
        }
        if (s.input.resultKind == 0) {
          if (n >= kMaxCurvePoints) {
            SignalAlert(4);
            InfoMsg(kMsgCurveTooManyPoints);
          } else {
            if (!ShowsPolygon()) DrawCurve(s, -1);
            s.curve.bez.control[n++] = s.input.point;
            if (ShowsPolygon() || n == 1) DrawMarkAt(s.input.point, -1, true);
            else DrawCurve(s, -1);
            if (n == kMaxCurvePoints) FinishCurve(s);
          }
          return CurveShow(s);
        }
        const int16_t key = s.input.keyCode;
        if (key == kKeyF1) {
          // Marks and curve change places.
          if (ShowsPolygon()) for (int i = 0; i < n; ++i) DrawMarkAt(s.curve.bez.control[i], -1, true);
          else DrawCurve(s, -1);
          ToggleInfoMsg(Dwg()->draw.CurveDisplay, 159, 160);
          if (ShowsPolygon()) for (int i = 0; i < n; ++i) DrawMarkAt(s.curve.bez.control[i], -1, true);
          else DrawCurve(s, -1);
        } else if (key == kKeyShiftF1 + 6 && n > 1) {
          if (ShowsPolygon()) {
            DrawMarkAt(s.curve.bez.control[n - 1], -1, true);
            --n;
          } else {
            DrawCurve(s, -1);
            --n;
            DrawCurve(s, -1);
          }
        } else if (key == kKeyShiftF1 + 7 && n > 2) {
          if (ShowsPolygon()) for (int i = 0; i < n; ++i) DrawMarkAt(s.curve.bez.control[i], -1, true);
          else DrawCurve(s, -1);
          NewCurve(s);
        } else if (key == kKeyShiftF10) {
          if (n < 3) {
            for (int i = 0; i < n; ++i) DrawMarkAt(s.curve.bez.control[i], -1, true);
            return kResultDone;
          }
          FinishCurve(s);
        } else {
          s.escapeKey = key;
          s.state = 2;
          int16_t result = 0;
          CallGlobalEscape(key, s.escape, result);
          return result;
        }
        return CurveShow(s);
      },
      [](TCurveState& s) {
        AfterCurveInput(s);
        if (!ShowsPolygon()) DrawCurve(s, -1);
        else for (int i = 0; i < s.curve.bez.num; ++i) DrawMarkAt(s.curve.bez.control[i], -1, true);
      },
      CmdDrawingOpen};
  return RunCmdPrompts(kFrame, mode, state, arg);
}

void DragControlPolygon(const TVec3& cursor, uint8_t) {
  if (!gCurve) return;
  const TEntRec& c = gCurve->curve;
  for (int i = 1; i < c.bez.num; ++i) DrawRubberLine(c.bez.control[i - 1], c.bez.control[i]);
  if (c.bez.num >= 1) DrawRubberLine(c.bez.control[c.bez.num - 1], cursor);
}

}  // namespace

bool ZoneConLayerCurrent(ShortStr<8>& zone) {
  Str255 z, g;
  if (CurLyrZoneParts(z, g)) zone = z.view().substr(0, 8);
  return ZoneLyrSetCurrentCON(Str255(zone.view()));
}

void RegisterCircleMenu() {
  RegisterCurveCommand(kCmdCircleMenu, CmdCircleMenu);
  RegisterCurveCommand(kCmdBezierCurve, CmdBezierCurve);
  RegisterCurveCommand(kCmdBSplineCurve, CmdBSplineCurve);
  RegisterCurveCommand(kCmdCurveByPoints, CmdCurveByPoints);
  DragPreviewSetRoutine(53, DragControlPolygon);
}
