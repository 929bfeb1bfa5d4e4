// Rotate (516): entities, or copies of them, turned in the plan about a
// centre by the rotation angle, one undo step per selection; in dynamic mode
// the selection is highlighted and turned by dragging.
#include "commands/edit2d/transform/transformcmds.h"

#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/transform/xformkit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/walljoin.h"

namespace {

// Set 12 gathers walls over the whole command and is emptied on entry and exit, so its count
// decides whether key 17 is offered. Set 13 holds the dynamic selection between the pick and the
// end of the drag.
constexpr int16_t kSetWalls = 12, kSetDynamic = 13, kSetHighlight = 10;
constexpr int16_t kMsgRotateLabel = 3273;

// Display shows the current state and issues its call, then Step reads the answer and picks the
// next state. Dynamic mode runs kRotSelect, kRotStart, kRotDrag and back to kRotSelect.
enum : int32_t {
  kRotDone = 0, kRotCentre = 1, kRotSelect = 3, kRotAngle = 4, kRotDrag = 5, kRotEscape = 6, kRotStart = 7,
  kRotLimit = 8, kRotWalls = 9,
};

// The argument records live here because Display hands them to a call and Step reads them after
// it. angleVar and limitVar are working copies that Step writes back to the settings.
struct TRotateState {
  int32_t state, returnState;
  int32_t collected;
  float startAngle;
  TVec3 min, max;
  TVec3 centre;
  // While set, selections pile up in set 13 and the drag starts only on Shift+F8; otherwise the
  // first selection starts it.
  uint8_t collect;
  // Asks for the angle to be printed once; the selection menu clears it after printing.
  uint8_t showAngle;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
  TPointArgRec pt;
  TAngleKeysArgRec angle;
  TIntegerKeysArgRec num;
  TEscapeArgRec esc;
  TSetNumberArgRec set;
  float angleVar;
  int16_t limitVar;
};

void RotateScan(TRotateState& s, const TEntScan& scan, float a, const TEditSettings& es) {
  // A typed angle changes sign when clockwise counts as positive: 0.5 becomes -0.5. In dynamic
  // mode the angle comes from picked points through atan2 and already carries its direction, so it
  // is left alone.
  if (KernelGlobals && KernelGlobals->AngleClockwise && !es.rotDynamic) a = -a;
  TRotateRec r;
  RotateRecInit(r, s.centre.x, s.centre.y, a);
  TXformWalk w;
  w.copy = es.rotCopy != 0;
  w.noteFirst = true;
  w.wallSet = kSetWalls;
  if (w.copy) {
    w.collectSet = EditCollectSet(es);
    // A negative set number means that copies are not collected, so the prompt is skipped.
    if (w.collectSet >= 0) EditPrompt(1389);
  }
  UndoBeginStep();
  const int32_t n = XformScan(scan, w, [&](TEntRec& e) {
    EntRotate(e, r);
    return true;
  });
  EditEndLastGroups();
  // The junction repair stays between the begin and end calls so that one undo takes back the
  // copies and the repaired walls together.
  if (w.copy) WallsFixJunctionsInSet(kSetWalls);
  UndoEndStep(kMsgRotateLabel);
  ShowCountMsg(n);
}

// Step calls this on the way back from kRotEscape, so the waiting selection is marked on screen
// again.
void HighlightSet13() {
  ForEachInSet(kSetDynamic, [](TEntRec& e) { EntHighlight(true, e, true, true); });
}

// Highlight and set 13 are dropped together. An empty set 13 is also what lets the selection menu
// offer key 15 again.
void DynamicOff() {
  HighlightClearAll(true, true);
  SelSetClear(kSetDynamic);
}

// A count's words in the Czech forms (1; 2 to 4; 0 and 5 or more).
std::string CountWord(int32_t n) { return EditMsg(PluralMsg(n, 132, 8931, 133)); }

void DynamicCollect(TRotateState& s) {
  // Walks a copy, so s.scan keeps its starting position.
  TEntScan walk = s.scan;
  int32_t n = 0;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // Entities already in the set are passed over, so n counts new ones only: picking 3 entities,
    // 1 of them among 4 already collected, gives n = 2 and a total of 6.
    if (!EntInSelSet(kSetDynamic, e)) {
      SelSetAdd(kSetDynamic, e);
      EntHighlight(true, e, true, true);
      ++n;
    }
  }
  s.collected = SelSetCount(kSetDynamic);
  if (!s.collect) {
    // This state tells StepSelect to call StartDrag at once.
    s.state = kRotStart;
    return;
  }
  EditInfoText(std::to_string(n) + CountWord(n) + EditMsg(PluralMsg(n, 8932, 8933, 134)) + "   " +
               std::to_string(s.collected) + CountWord(s.collected) +
               EditMsg(PluralMsg(s.collected, 8934, 8935, 1608)));
}

// Turns s.scan from the user's pick into a scan of set 13, and takes the extents that serve as the
// drag outline for large selections.
void StartDrag(TRotateState& s) {
  ScanInit(s.scan);
  ScanSetSelection(s.scan, kSetDynamic);
  LyrExtents(s.scan, s.min, s.max);
  s.state = kRotStart;
}

int16_t Display(TRotateState& s, TEditSettings& es) {
  EditMenuName(26);
  int16_t result = kResultDone;
  switch (s.state) {
    case kRotCentre:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3912, true);
      SetExitKey();
      EditPrompt(327);
      CallGetPoint(0, s.pt, result);
      return result;
    case kRotSelect: {
      const bool dyn = es.rotDynamic != 0;
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3406, true);
      SetFunctionKeyMsg(9, 3411, true);
      SetFunctionKeyMsg(10, 3407, true);
      // Menu slots 12 to 18 answer to Shift+F2 to Shift+F8 in StepSelect. The conditions on the
      // slots below are repeated there, so change both places together.
      SetToggleKeyMsg(12, 4854, es.rotCopy != 0, true);
      SetToggleKeyMsg(13, 3780, dyn, true);
      if (dyn) SetFunctionKeyMsg(14, 3841, true);
      if (dyn && SelSetCount(kSetDynamic) == 0) SetToggleKeyMsg(15, 3896, s.collect != 0, true);
      if (SelSetCount(kSetWalls) > 0) SetFunctionKeyMsg(17, 3081, true);
      if (s.collect && SelSetCount(kSetDynamic) > 0) SetFunctionKeyMsg(18, 3372, true);
      SetExitKey();
      if (s.showAngle) {
        EditInfoText(EditMsg(328) + EditAngleText(es.rotAngle, true));
        s.showAngle = 0;
      }
      ScanInitDefault(s.scan);
      CallSelectEntities(329, &s.scan, s.fence, result, s.sel);
      return result;
    }
    case kRotAngle:
      s.angleVar = es.rotAngle;
      CallGetAngleKeys(330, &s.angleVar, 0, s.angle, result);
      return result;
    case kRotDrag: {
      ClearFunctionKeys();
      SetExitKey();
      TEntScan drag;
      ScanInit(drag);
      ScanSetSelection(drag, kSetDynamic);
      // Above the limit only the rectangle of the extents is dragged, going round from min through
      // (max.x, min.y), max and (min.x, max.y); up to the limit the entities themselves are
      // dragged.
      if (SelSetCount(kSetDynamic) > es.dragLimit) {
        TVec3 pts[4] = {s.min, {s.max.x, s.min.y, 0}, s.max, {s.min.x, s.max.y, 0}};
        DragPolylineRotated(pts, 1, 4, s.centre, s.centre, s.startAngle, TVec3{0, 0, 0}, true, false, true,
                            Dwg() ? Dwg()->pen.color : 1);
      } else {
        DragScanRotate(drag, s.centre, s.centre, s.startAngle, TVec3{0, 0, 0});
      }
      DragState().DragBase = s.centre;
      EditPrompt(SelSetCount(kSetDynamic) == 1 ? 1837 : 1836);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    }
    case kRotEscape:
      CallGlobalEscape(s.esc.key, s.esc, result);
      return result;
    case kRotStart:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(1659);
      CallGetPoint(0, s.pt, result);
      return result;
    case kRotLimit:
      s.limitVar = es.dragLimit;
      CallGetIntegerKeys(1255, &s.limitVar, 5, 1, s.num, result);
      return result;
    case kRotWalls:
      CallCmd1117(kSetWalls, s.set, result);
      return result;
    default: break;
  }
  if (SelSetCount(kSetHighlight) > 0) HighlightClearAll(true, true);
  SelSetClear(kSetWalls);
  DragClear();
  return kResultDone;
}

// Hands a key that the current state does not handle to the global escape call, and remembers the
// state to resume afterwards.
void Escape(TRotateState& s, int16_t key, int32_t back) {
  s.esc.key = key;
  s.returnState = back;
  s.state = kRotEscape;
}

void StepSelect(TRotateState& s, TEditSettings& es) {
  // Zero means entities were selected; otherwise sel.key holds the key pressed.
  if (s.sel.resultKind == 0) {
    if (!es.rotDynamic) {
      RotateScan(s, s.scan, es.rotAngle, es);
      SelSetClear(kSetDynamic);
    } else {
      DynamicCollect(s);
      if (s.state == kRotStart) StartDrag(s);
    }
    return;
  }
  switch (s.sel.key) {
    case kKeyF8: s.state = kRotAngle; break;
    case kKeyF9: es.rotAngle = -es.rotAngle; s.showAngle = 1; break;
    case kKeyF10: s.state = kRotCentre; s.showAngle = 1; break;
    case kKeyShiftF2: EditToggle(es.rotCopy, 1465, 1466); break;
    case kKeyShiftF3: EditToggle(es.rotDynamic, 1657, 1658); break;
    case kKeyShiftF4: if (es.rotDynamic) s.state = kRotLimit; break;
    case kKeyShiftF5:
      if (es.rotDynamic && SelSetCount(kSetDynamic) == 0) EditToggle(s.collect, 1603, 1604);
      break;
    case kKeyShiftF7: if (SelSetCount(kSetWalls) > 0) s.state = kRotWalls; break;
    case kKeyShiftF8: if (s.collect && SelSetCount(kSetDynamic) > 0) StartDrag(s); break;
    case kKeyExit: s.state = kRotDone; break;
    default: break;
  }
}


// Leftovers in set 12 would offer the wall key, and leftovers in set 13 would count as already
// collected.
void Enter(TRotateState& s, TEditSettings&) {
  SelSetClear(kSetWalls);
  SelSetClear(kSetDynamic);
  s.state = kRotCentre;
  s.showAngle = 1;
}

void Step(TRotateState& s, TEditSettings& es) {
  const bool point = s.pt.resultKind == 0;
  switch (s.state) {
    case kRotCentre:
      if (TakeCentre(s.pt, s.centre, es.rotCentre)) {
        s.state = kRotSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        s.state = s.showAngle ? kRotDone : kRotSelect;
      } else {
        Escape(s, s.pt.keyCode, kRotCentre);
      }
      break;
    case kRotSelect: StepSelect(s, es); break;
    case kRotAngle: es.rotAngle = s.angleVar; s.showAngle = 1; s.state = kRotSelect; break;
    case kRotDrag:
      if (point) {
        DragClear();
        // Only the direction from the centre matters, not the distance. With the centre at (0,0),
        // a start point (1,0) gives 0 and an end point (0,2) gives about 1.571, a quarter turn. A
        // difference beyond half a turn, such as -3.0 - 3.0 = -6.0, is the same rotation as 0.283.
        const float a = std::atan2(s.pt.point.y - s.centre.y, s.pt.point.x - s.centre.x) - s.startAngle;
        TEntScan set13;
        ScanInit(set13);
        ScanSetSelection(set13, kSetDynamic);
        // The highlight goes before the entities turn, but set 13 must stay filled until
        // RotateScan has walked it; DynamicOff empties it afterwards.
        HighlightClearAll(false, true);
        RotateScan(s, set13, a, es);
        DynamicOff();
        s.state = kRotSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        DragClear();
        DynamicOff();
        s.state = kRotSelect;
      } else {
        Escape(s, s.pt.keyCode, kRotDrag);
      }
      break;
    case kRotEscape:
      if (SelSetCount(kSetDynamic) > 0) HighlightSet13();
      s.state = s.returnState;
      break;
    case kRotStart:
      if (point) {
        // The direction of this first point becomes the zero of the drag, so the selection does
        // not jump when dragging begins.
        s.startAngle = std::atan2(s.pt.point.y - s.centre.y, s.pt.point.x - s.centre.x);
        s.state = kRotDrag;
      } else if (s.pt.keyCode == kKeyExit) {
        DynamicOff();
        s.state = kRotSelect;
      } else {
        Escape(s, s.pt.keyCode, kRotStart);
      }
      break;
    case kRotLimit: es.dragLimit = s.limitVar; s.state = kRotSelect; break;
    case kRotWalls: s.state = kRotSelect; break;
    default: s.state = kRotDone; break;
  }
}

// Unlike the closing lines of Display, the last function here also empties set 13.
constexpr TEditSettingsSteps<TRotateState> kRotate{Enter, Step, Display,
                                                   [](TRotateState&) {
                                                     if (SelSetCount(kSetHighlight) > 0) HighlightClearAll(true, true);
                                                     SelSetClear(kSetDynamic);
                                                     SelSetClear(kSetWalls);
                                                     DragClear();
                                                   },
                                                   true};
}  // namespace

int16_t CmdRotate(uint8_t mode, void* state, void* arg) { return EditSettingsStepsHandler<kRotate>(mode, state, arg); }
