// The area command (202): area, perimeter and volume of a polygon entered
// point by point, or of a picked polyline or circle; figures are summed,
// added or subtracted (holes), with the centroid of the summed area. The
// results are shown in a unit system of their own and can be written as
// texts; entered vertices can be marked with points.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/measure/measurecmds.h"
#include "commands/draw2d/measure/resulttext.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kMenuName = 68, kPromptPolygon = 1577;
constexpr uint8_t kNotAnswered = 0xFE;  // the polygon input's status before it answers

// Show sets up the prompt for the current state, and the next step call reads the answer and picks
// the next state. An entered polygon goes from kFigure through kEvaluate back to kFigure, a picked
// circle takes kEvalCircle on the way, and state 0 ends the command. kTextSize to kTextAspect must
// stay directly behind kPlace in key order, because they are computed as kPlace plus a key slot.
enum : int32_t {
  kFigure = 1, kChoose = 2, kPlace = 3, kTextSize = 4, kTextAngle = 5, kTextWeight = 6, kTextSlant = 7,
  kTextAspect = 8, kEvaluate = 9, kCentroid = 10, kPickFigure = 11, kUnitKind = 12, kEvalCircle = 13,
};

// The ten unit kinds of the result unit menu, by slot.
constexpr int16_t kUnitLabels[10] = {3330, 3331, 3332, 3693, 3694, 3839, 3333, 3800, 3799, 3936};
// Runs parallel to kUnitLabels and is indexed by key slot minus 1, so key 7 gives kUnitKinds[6],
// which is kind 3. A change of order has to be made in both arrays.
constexpr int16_t kUnitKinds[10] = {0, 1, 2, 4, 5, 8, 3, 6, 7, 9};

// Kept between the calls of the command, so the polygon input can write into it through pointers.
// The values perimeter, area and volume belong to the latest figure alone, while the Sum fields
// hold the totals that are shown and written. The signs are 1 to add, -1 to subtract and 0 for
// neither. The members of arg share storage, so a step may read only the one that Show prepared
// for its state.
struct TAreaState {
  float baseHeight, baseElevation;
  float centroidArea;
  TVec3 moments, centroid;
  int32_t lengthSign, areaSign;
  int32_t state;
  TLglAddr first, last;
  ShortStr<255> volumeLine, areaLine, perimeterLine;
  uint8_t newContour, closed, option2;
  // Set while the figure comes from an entity in the drawing; it keeps the vertices from being
  // deleted or marked.
  uint8_t picked;
  // Tells which text the info line holds, and so decides what key 4 shows next and whether key 11
  // refreshes the area line.
  uint8_t volumeShown;
  uint8_t markPoints;
  uint8_t valuePresent;
  float perimeter, area, volume;
  float perimeterSum, areaSum, volumeSum;
  float aspect;
  int16_t writeWhat;
  int16_t unitKind;
  float circleRadius;
  union {
    TContourArgRec contour;
    TIdleDrawArgRec idle;
    TPointArgRec point;
    TResultTextArgs text;
  } arg;
};

// Unit kinds for which key 11, the acre toggle, is neither shown nor accepted.
bool MetricOnly(int16_t kind) { return kind == 3 || kind == 6 || kind == 7 || kind == 8; }

// Rebuilds all three texts from the sums. The formatters run while the global unit format is
// swapped for the command's own, so the kept value must be put back on every way out, or the rest
// of the program would go on in the wrong units.
void ComposeLines(TAreaState& s) {
  const int16_t kept = KernelGlobals->UnitFormat;
  KernelGlobals->UnitFormat = s.unitKind;
  ShortStr<255> v;
  MsgSet(s.areaLine, 255, 480);
  AreaToStr(v, s.areaSum);
  MsgAddStr(s.areaLine, 255, v.view());
  MsgSet(s.perimeterLine, 255, 483);
  MsgAddDis(s.perimeterLine, 255, s.perimeterSum);
  MsgSet(s.volumeLine, 255, 1514);
  VolumeToStr(v, s.volumeSum);
  MsgAddStr(s.volumeLine, 255, v.view());
  KernelGlobals->UnitFormat = kept;
}

void ShowAreaLines(TAreaState& s) {
  ComposeLines(s);
  ShortStr<255> t = s.areaLine;
  MsgAddStr(t, 255, "   ");
  MsgAddStr(t, 255, s.perimeterLine.view());
  ShowInfoText(t);
  s.volumeShown = 0;
}

// A point entity at p on the current layer with the current pen, drawn.
void AddPointEntity(const TVec3& p) {
  TEntRec e{};
  EntInit(e, 5);
  e.mrk.mrkpnt = p;
  StoreNewEntity(e, Dwg()->pen);
}

// Stops once the vertex at last has been marked, so a closed ring is walked only once. A nil link,
// an unreadable vertex or 100000 rounds end the walk too. All the points share one undo step.
void MarkVertices(const TAreaState& s) {
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  TPolyvertRec v{};
  TLglAddr at = s.first;
  for (int guard = 0; !IsNil(at) && guard < 100000; ++guard) {
    if (!PolyvertGet(v, at, s.first)) break;
    AddPointEntity(TVec3{v.point.x, v.point.y, s.baseElevation});
    if (LglAddrEqual(at, s.last)) break;
    at = v.next;
  }
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(3872);
}

// Vertices of a picked polyline still belong to its entity, so only entered ones are deleted. Both
// addresses become nil either way, and a second call then deletes nothing.
void FreeEnteredList(TAreaState& s) {
  if (!s.picked && !IsNil(s.first)) PolyvertDeleteAll(DwgPortFile(), s.first, s.last);
  SetNil(s.first);
  SetNil(s.last);
}

// With a sign set, the figure's values are kept apart for SumFigure to add, and a value whose own
// sign is 0 becomes 0. With both signs 0 the figure replaces the sums, and its own values are
// cleared so that SumFigure adds nothing on top.
void Evaluate(TAreaState& s) {
  float length = 0, signedArea = 0;
  PolyvertLength(s.first, s.last, length);
  PolyvertArea(s.first, s.last, signedArea);
  const float height = std::fabs(s.baseHeight - s.baseElevation);
  if (s.lengthSign || s.areaSign) {
    s.perimeter = s.lengthSign ? length : 0;
    // The direction in which the vertices run must not decide between adding and subtracting;
    // areaSign alone does that.
    s.area = s.areaSign ? std::fabs(signedArea) : 0;
    s.volume = s.areaSign ? height * s.area : 0;
  } else {
    s.perimeterSum = std::fabs(length);
    s.areaSum = std::fabs(signedArea);
    s.volumeSum = height * s.areaSum;
    s.perimeter = s.area = s.volume = 0;
  }
  // The area and moments stay in the state from one figure to the next. The two flags pass on
  // areaSign: true and false for 1, false and false for -1, true and true for 0.
  PolyvertCentroid(s.first, s.last, s.centroidArea, s.areaSign >= 0, s.areaSign == 0, s.centroid, s.moments);
}

// Splits between figure values and sums just as Evaluate does. A radius of 10 gives a perimeter of
// 62.83 and an area of 314.16; with a base of 0 and a height of 3 the volume is 942.48.
void EvaluateCircle(TAreaState& s) {
  const double r = s.circleRadius;
  const float height = std::fabs(s.baseElevation - s.baseHeight);
  if (s.lengthSign || s.areaSign) {
    s.perimeter = s.lengthSign ? float(2 * std::numbers::pi * r) : 0;
    s.area = s.areaSign ? float(std::numbers::pi * r * r) : 0;
    s.volume = s.areaSign ? height * s.area : 0;
  } else {
    s.perimeter = s.area = s.volume = 0;
    s.perimeterSum = float(2 * std::numbers::pi * r);
    s.areaSum = float(std::numbers::pi * r * r);
    s.volumeSum = height * s.areaSum;
  }
}

// A hole of 20 with areaSign -1 turns an area sum of 100 into 80. The vertices must be marked
// before the list is freed, and picked may be cleared only after both, since both depend on it.
void SumFigure(TAreaState& s) {
  s.perimeterSum += float(s.lengthSign) * s.perimeter;
  s.areaSum += float(s.areaSign) * s.area;
  s.volumeSum += float(s.areaSign) * s.volume;
  ShowAreaLines(s);
  if (s.markPoints && !s.picked) MarkVertices(s);
  FreeEnteredList(s);
  s.picked = 0;
  s.valuePresent = 1;
  s.state = kFigure;
}

// The key of the active sign switches it off, and the opposite key switches straight over, for
// example from -1 to 1. Adding and subtracting therefore exclude each other.
void FlipSign(int32_t& sign, int32_t value, int16_t on, int16_t off, int16_t which) {
  sign = sign == value ? 0 : value;
  ShortStr<255> t;
  MsgSet(t, 255, sign ? on : off);
  MsgAdd(t, 255, which);
  ShowInfoText(t);
}

int16_t Idle(TAreaState& s) {
  int16_t result = 0;
  s.arg.idle = TIdleDrawArgRec{};
  CallIdleDraw(0, s.arg.idle, result);
  return result;
}

int16_t Show(TAreaState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kFigure:
      ShowMenuName(kMenuName);
      ClearFunctionKeys();
      // Keys that work on a result appear only when there is one; StepFigure tests the same flag
      // before it acts on them.
      if (s.valuePresent) {
        SetFunctionKeyMsg(4, s.volumeShown ? 3315 : 3837, true);
        SetFunctionKeyMsg(6, 3431, true);
        SetFunctionKeyMsg(7, 3871, true);
        SetToggleKeyMsg(13, 3890, s.lengthSign == 1, true);
        SetToggleKeyMsg(14, 3891, s.lengthSign == -1, true);
        SetToggleKeyMsg(15, 3892, s.areaSign == 1, true);
        SetToggleKeyMsg(16, 3893, s.areaSign == -1, true);
      }
      SetFunctionKeyMsg(8, 3325, true);
      SetFunctionKeyMsg(9, 4861, true);
      if (!MetricOnly(s.unitKind)) SetToggleKeyMsg(11, 3814, KernelGlobals->AcreAreas != 0, true);
      SetToggleKeyMsg(12, 3872, s.markPoints != 0, true);
      RedrawFunctionKeys();
      s.newContour = 1;
      s.closed = 1;
      // The addresses are dropped here without deleting anything, so an entered list must have
      // been freed before this state is shown.
      SetNil(s.first);
      SetNil(s.last);
      s.arg.contour = TContourArgRec{};
      CallGetPointEx(kPromptPolygon, 0, 1, 0, &s.newContour, &s.closed, &s.first, &s.last, s.arg.contour, result);
      // Set after the call so that it stays in place if nothing answers. An answer overwrites it
      // with 0, 1 or 2 before StepFigure looks.
      s.arg.contour.status = kNotAnswered;
      return result;
    case kPickFigure:
      ShowMenuName(507);
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(383);
      s.arg.point = TPointArgRec{};
      CallGetPoint(0, s.arg.point, result);
      return result;
    case kEvaluate:
      Evaluate(s);
      return kResultIdle;
    case kEvalCircle:
      EvaluateCircle(s);
      // Moves on so that the next step runs SumFigure. Evaluate is not run for a circle, which has
      // no vertex list.
      s.state = kEvaluate;
      return kResultIdle;
    case kUnitKind:
      ClearFunctionKeys();
      for (int16_t n = 0; n < 10; ++n) SetToggleKeyMsg(n + 1, kUnitLabels[n], s.unitKind == kUnitKinds[n], true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(1781);
      return Idle(s);
    case kCentroid:
      ShowMenuName(kMenuName);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3873, true);
      SetFunctionKeyMsg(2, 3874, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(1522);
      return Idle(s);
    case kChoose:
      ShowMenuName(kMenuName);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3831, true);
      SetFunctionKeyMsg(2, 3586, true);
      SetFunctionKeyMsg(3, 3408, true);
      SetFunctionKeyMsg(5, 3837, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(794);
      return Idle(s);
    case kPlace:
      ResultTextKeys();
      PromptMsg(368);
      // Meant for the placing prompt only; the next step and the cancel handler both switch it
      // off.
      KernelGlobals->TextCursorOn = 1;
      s.arg.point = TPointArgRec{};
      CallGetPoint(0, s.arg.point, result);
      return result;
    case kTextSize:
    case kTextAngle:
    case kTextWeight:
    case kTextSlant:
    // The state minus kPlace is the parameter number, so kTextAngle asks for parameter 2.
    case kTextAspect: return AskResultTextParam(int16_t(s.state - kPlace), false, s.aspect, s.arg.text);
    default: return kResultDone;
  }
}

// The key slot chosen in kChoose selects the text; slot 5, the volume, falls to the default case.
void WriteText(TAreaState& s, const TVec3& at) {
  ShortStr<255> t;
  switch (s.writeWhat) {
    case 1: t = s.areaLine; break;
    case 2: t = s.perimeterLine; break;
    case 3:
      t = s.areaLine;
      MsgAddStr(t, 255, "   ");
      MsgAddStr(t, 255, s.perimeterLine.view());
      break;
    default: t = s.volumeLine; break;
  }
  if (WriteResultText(t, at, 3431)) s.valuePresent = 0;
}

void StepFigure(TAreaState& s) {
  const TContourArgRec& c = s.arg.contour;
  if (c.status == kNotAnswered) {
    // No polygon input in this build: nothing to measure.
    s.state = 0;
    return;
  }
  if (c.status == 0) {
    // Fewer than three vertices enclose no area. The list is dropped and the state stays kFigure,
    // so the input starts again.
    if (PolyvertCount(s.first) < 3) {
      FreeEnteredList(s);
      return;
    }
    s.state = kEvaluate;
    return;
  }
  // No finished polygon from here on, so the partial list goes before any key is handled.
  FreeEnteredList(s);
  if (c.status != 2) return;
  const int16_t slot = c.endSlot;
  const bool values = s.valuePresent != 0;
  switch (slot) {
    case 4:
      if (!values) return;
      if (s.volumeShown) {
        ShowAreaLines(s);
      } else {
        ComposeLines(s);
        ShowInfoText(s.volumeLine);
        s.volumeShown = 1;
      }
      return;
    case 6:
      if (!values) return;
      ShowAreaLines(s);
      s.state = kChoose;
      return;
    case 7:
      if (values) s.state = kCentroid;
      return;
    case 8: s.state = kUnitKind; return;
    case 9: s.state = kPickFigure; return;
    case 11:
      if (MetricOnly(s.unitKind)) return;
      // Without an area line on display the toggle only reports itself. Otherwise the line is
      // composed again, so the new setting shows at once.
      if (!values || s.volumeShown) {
        ToggleInfoMsg(KernelGlobals->AcreAreas, 1439, 1440);
      } else {
        KernelGlobals->AcreAreas ^= 1;
        ShowAreaLines(s);
      }
      return;
    case 12: ToggleInfoMsg(s.markPoints, 1520, 1521); return;
    case 13:
      if (values) FlipSign(s.lengthSign, 1, 1596, 1597, 1600);
      return;
    case 14:
      if (values) FlipSign(s.lengthSign, -1, 1596, 1597, 1601);
      return;
    case 15:
      if (values) FlipSign(s.areaSign, 1, 1598, 1599, 1600);
      return;
    case 16:
      if (values) FlipSign(s.areaSign, -1, 1598, 1599, 1601);
      return;
    case 20: s.state = 0; return;
    default: return;
  }
}

// A click that finds neither a polyline (25) nor a circle (2) leaves the state alone, and the pick
// is asked for again.
void StepPick(TAreaState& s) {
  if (s.arg.point.resultKind != 0) {
    if (s.arg.point.keyCode == kKeyShiftF10) s.state = kFigure;
    return;
  }
  TEntScan scan{};
  ScanInitDefault(scan);
  ScanAddType(scan, 25);
  ScanAddType(scan, 2);
  TEntRec e{};
  if (!EntPick(e, s.arg.point.point, scan, false, false)) return;
  s.picked = 1;
  DrawEnt(e, 1, 0);
  if (e.kind == 25) {
    s.first = e.pln.firstVert;
    s.last = e.pln.lastVert;
    // The volume of a picked figure comes from the entity's own base and height, not from the
    // current settings.
    s.baseElevation = e.pln.base;
    s.baseHeight = e.pln.hite;
    s.state = kEvaluate;
  } else {
    s.circleRadius = e.arc.Radius;
    s.baseElevation = e.arc.base;
    s.baseHeight = e.arc.hite;
    s.state = kEvalCircle;
  }
}

int16_t IdleSlot(const TAreaState& s) { return FnKeyIndex(s.arg.idle.key); }

int16_t CmdArea(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TAreaState, TStatePlace::kAligned> kFrame{
      [](TAreaState& s, void*) -> int16_t {
        s = TAreaState{};
        SetNil(s.first);
        SetNil(s.last);
        s.baseHeight = KernelGlobals->CurHite;
        s.baseElevation = KernelGlobals->CurBase;
        s.option2 = 1;
        s.unitKind = KernelGlobals->UnitFormat;
        s.state = kFigure;
        return Show(s);
      },
      [](TAreaState& s, void*) -> int16_t {
        switch (s.state) {
          case kFigure: StepFigure(s); break;
          case kPickFigure: StepPick(s); break;
          case kEvaluate: SumFigure(s); break;
          case kUnitKind: {
            const int16_t slot = IdleSlot(s);
            if (slot == 20) s.state = kFigure;
            else if (slot >= 1 && slot <= 10) s.unitKind = kUnitKinds[slot - 1];
            break;
          }
          case kCentroid: {
            const int16_t slot = IdleSlot(s);
            if (slot == 1) {
              DrawCursorMark(s.centroid);
            } else if (slot == 2) {
              UndoBeginStep();
              AddPointEntity(TVec3{s.centroid.x, s.centroid.y, KernelGlobals->CurBase});
              UndoEndStep(3874);
            } else if (slot == 20) {
              s.state = kFigure;
            }
            break;
          }
          case kChoose: {
            const int16_t slot = IdleSlot(s);
            if (slot == 1 || slot == 2 || slot == 3 || slot == 5) {
              s.writeWhat = slot;
              s.state = kPlace;
            } else if (slot == 20) {
              s.state = kFigure;
            }
            break;
          }
          case kPlace: {
            KernelGlobals->TextCursorOn = 0;
            const TPointArgRec& p = s.arg.point;
            if (p.resultKind == 0) {
              // The state stays kPlace, so the next prompt asks for another position.
              WriteText(s, p.point);
            } else {
              const int16_t slot = FnKeyIndex(p.keyCode);
              // Slot 2 gives kPlace + 2 = 5, which is kTextAngle.
              if (slot >= 1 && slot <= 5) s.state = kPlace + slot;
              else if (slot == 20) s.state = kChoose;
            }
            break;
          }
          case kTextAspect:
            StoreResultTextAspect(s.aspect);
            s.state = kPlace;
            break;
          case kTextSize:
          case kTextAngle:
          case kTextWeight:
          case kTextSlant: s.state = kPlace; break;
          default: s.state = 0; break;
        }
        if (s.state == 0) {
          FreeEnteredList(s);
          return kResultDone;
        }
        return Show(s);
      },
      [](TAreaState& s, void*) -> int16_t {
        // A cancel can arrive while a list is still held, so it is released here as well.
        FreeEnteredList(s);
        KernelGlobals->TextCursorOn = 0;
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

void RegisterAreaCommand() { RegisterCommand(kCmdArea, CmdArea); }
