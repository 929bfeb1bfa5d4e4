// The point list (sub-command 1058): the corners of a polygon, one click at
// a time, drawn as it grows and kept free of repeated points and crossings;
// closed on request or at the 36th point.
#include "commands/model3d/pointlist.h"

#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"

// Collects polygon corners in a loop of point requests. Show draws the chain and asks for a point,
// the resumed command passes the answer to OnPoint or OnKey, and these lead back to Show, to
// Finished or to the global key handler. The list lies in the caller's argument record; the state
// keeps how many points are on screen and the pending answer. PointListAdd and PointListClosable
// do the geometry and draw nothing, so the picture follows when Show runs.
int PointListOrdinalAt(int n) {
  if (n >= 10 && n <= 20) return 1;
  switch (n % 10) {
    case 1: return 4;
    case 2: return 7;
    case 3: return 10;
    default: return 1;
  }
}

TPointListAdd PointListAdd(TVec3* p, int16_t& count, const TVec3& q) {
  // Equality is judged in plan with a tolerance of 1e-6, so a point straight above an earlier one
  // counts as repeated.
  const auto same = [](const TVec3& a, const TVec3& b) { return PointsNear2D(a, b, 1e-6f); };
  const auto crosses = [&](const TVec3& a, const TVec3& b, int from, int to) {
    TVec3 x;
    for (int i = from; i < to; ++i)
      if (IntersectSegments(a, b, p[i], p[i + 1], x)) return true;
    return false;
  };
  const int n = count + 1;
  // A full list refuses a 37th point like a repeated one; p must have room for 36.
  if (n > kPointListMax) return kPointRepeated;
  if (n == 1) {
    p[count++] = q;
    return kPointAdded;
  }
  if (n == 2) {
    if (same(q, p[0])) return kPointRepeated;
    p[count++] = q;
    return kPointAdded;
  }
  if (n == 3) {
    // A click back on the first corner ends the list with count still 2 and q not stored. From the
    // fourth point on the same click is refused as a repeat.
    if (same(q, p[0])) return kPointClosedTwo;
    if (same(q, p[1])) return kPointRepeated;
    p[count++] = q;
    return kPointAdded;
  }
  for (int i = 0; i < count; ++i)
    if (same(q, p[i])) return kPointRepeated;
  // The new segment against (1,2) .. (n-3, n-2): indices 0..n-4.
  if (crosses(p[count - 1], q, 0, n - 3)) return kPointCrossing;
  p[count++] = q;
  // count is already 36 here, so the closing segment p[35]-p[0] is tested against p[1]-p[2] up to
  // p[33]-p[34]; its two neighbours share an end with it and are left out. If it crosses one, the
  // point still stays in the list.
  if (n == kPointListMax && !crosses(p[count - 1], p[0], 1, count - 2)) return kPointClosedFull;
  return kPointAdded;
}

bool PointListClosable(const TVec3* p, int16_t count) {
  // With three points the loop below has nothing to test, so a triangle is closable; with four,
  // p[3]-p[0] is tested against p[1]-p[2] alone.
  if (count < 3) return false;
  TVec3 x;
  // The closing segment against (2,3) .. (count-2, count-1).
  for (int i = 1; i + 1 < count - 1; ++i)
    if (IntersectSegments(p[count - 1], p[0], p[i], p[i + 1], x)) return false;
  return true;
}

namespace {

constexpr int16_t kInfoRepeated = 5042, kInfoCrossing = 5039, kInfoTwo = 5338, kInfoFull = 5043;
enum : int32_t { kStepEnd = 0, kStepPoint = 1, kStepEscape = 2 };

struct TPointListState {
  int32_t step, savedStep;
  int16_t drawn;  // segments drawn: 1..drawn-1
  TPointArgRec point;
  TEscapeArgRec escape;
};

// Colour 0 takes away what colour 1 drew. With two points a closing line would just repeat the
// single segment.
void Segments(const TPointListArgRec& a, int16_t count, bool closing, int16_t colour) {
  for (int i = 1; i < count; ++i) DrawLineDefault(a.points[i - 1], a.points[i], colour);
  if (closing && count > 2) DrawLineDefault(a.points[count - 1], a.points[0], colour);
}

// Works from the count drawn last, not from a.count: Shift+F7 and Shift+F8 merely lower a.count,
// and the old coordinates have to stay in the array until this has run.
void Undraw(TPointListState& s, const TPointListArgRec& a) {
  Segments(a, s.drawn, false, 0);
  s.drawn = 0;
}

std::string Msg(int n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

void Prompt(const TPointListArgRec& a) {
  const int n = a.count + 1;
  const std::string object =
      a.object ? Msg(5000 + a.object) : std::string(reinterpret_cast<const char*>(a.text + 1), a.text[0]);
  std::string p;
  const std::string star = Msg(5046);
  // A leading '*' in message 5046 selects the wording with an ordinal suffix. For point 22
  // PointListOrdinalAt gives 7, so the two letters at index 6 of message 5292 follow the number;
  // the size test keeps substr from throwing.
  if (!star.empty() && star[0] == '*') {
    const std::string suffix = Msg(5292);
    const size_t at = size_t(PointListOrdinalAt(n) - 1);
    p = Msg(5036) + std::to_string(n) + (at < suffix.size() ? suffix.substr(at, 2) : "") + Msg(5037) + object +
        Msg(5291);
  } else {
    p = Msg(5047) + std::to_string(n) + Msg(5050) + object + Msg(5291);
  }
  ShowPromptText(Str255(p));
}

int16_t Show(TPointListState& s, TPointListArgRec& a) {
  s.step = kStepPoint;
  if (a.count == 0) HostStepSet(2);  // the editor's host: no point yet
  Undraw(s, a);
  Segments(a, a.count, false, 1);
  s.drawn = a.count;
  ClearFunctionKeys();
  SetFunctionKeyMsg(17, a.count == 0 ? 4423 : 4383, true);
  SetFunctionKeyMsg(18, a.count < 3 ? 4423 : 3478, true);
  SetFunctionKeyMsg(20, a.count < 3 ? 3480 : 3504, true);
  RedrawFunctionKeys();
  Prompt(a);
  DragClear();
  if (a.count >= 2 && Dwg()->settings[kDsRubberBand]) {
    DragTwoLines(a.points[0], a.points[a.count - 1], false, Dwg()->pen.color);
  } else if (a.count >= 1) {
    DragState().DragBase = a.points[a.count - 1];
    DragState().DragRubberLine = 1;
  }
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(4, s.point, result);
  return result;
}

// The list is finished: the figure drawn once and taken away (the caller
// draws what it makes of it).
int16_t Finished(TPointListState& s, TPointListArgRec& a, uint8_t result, int16_t key, bool closed) {
  // The open chain goes first, by its own count: after the 36th point 35 points are on screen
  // while a.count is 36.
  Undraw(s, a);
  if (closed) {
    Segments(a, a.count, true, 1);
    Segments(a, a.count, true, 0);
  }
  DragClear();
  a.result = result;
  a.key = key;
  s.step = kStepEnd;
  return kResultDone;
}

int16_t OnPoint(TPointListState& s, TPointListArgRec& a, const TVec3& q) {
  switch (PointListAdd(a.points, a.count, q)) {
    case kPointAdded:
      // The editor's host hears of the first point and of a polygon's third.
      if (a.count == 1) HostStepSet(3);
      else if (a.count == 3) HostStepSet(4);
      break;
    case kPointRepeated: SignalAlert(4); InfoMsg(kInfoRepeated); break;
    case kPointCrossing: SignalAlert(4); InfoMsg(kInfoCrossing); break;
    case kPointClosedTwo: SignalAlert(4); InfoMsg(kInfoTwo); return Finished(s, a, 0, 0, true);
    case kPointClosedFull: SignalAlert(4); InfoMsg(kInfoFull); return Finished(s, a, 0, 0, true);
  }
  return Show(s, a);
}

int16_t OnKey(TPointListState& s, TPointListArgRec& a, int16_t key) {
  switch (key) {
    case kKeyShiftF1 + 6:  // Shift+F7: the last point back
      if (a.count > 0) --a.count;
      return Show(s, a);
    case kKeyShiftF1 + 7:  // Shift+F8: start again
      if (a.count > 1) a.count = 0;
      return Show(s, a);
    case kKeyShiftF10:
      // Shift+F10 depends on the count: with none it leaves with result 2, with one or two it
      // empties the list, from three on it closes the polygon if the closing segment is free.
      if (a.count == 0) return Finished(s, a, 2, key, false);
      if (a.count < 3) {
        a.count = 0;
        return Show(s, a);
      }
      if (PointListClosable(a.points, a.count)) return Finished(s, a, 0, 0, true);
      SignalAlert(4);
      InfoMsg(kInfoCrossing);
      return Show(s, a);
    default: break;
  }
  // Other function keys go back to the caller in a.key with result 2; the points gathered so far
  // stay in the record.
  if (FnKeyIndex(key) > 0) return Finished(s, a, 2, key, false);
  s.savedStep = kStepPoint;
  s.step = kStepEscape;
  int16_t result = 0;
  s.escape = TEscapeArgRec{key};
  CallGlobalEscape(key, s.escape, result);
  return result;
}

int16_t CmdPointList(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPointListState, TPointListArgRec, TStatePlace::kAligned> kPrompts{
      [](TPointListState& s, TPointListArgRec* arg) -> int16_t {
        TPointListArgRec& a = *arg;
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        // The flag is cleared once used, so a later call with the same record and a valid count
        // continues the list instead of emptying it.
        if (a.restart && *a.restart) {
          a.count = 0;
          *a.restart = 0;
        }
        if (a.count < 0 || a.count > kPointListMax) a.count = 0;
        return Show(s, a);
      },
      [](TPointListState& s, TPointListArgRec* a) -> int16_t {
        if (s.step == kStepEscape) return Show(s, *a);
        if (s.point.resultKind == 0) return OnPoint(s, *a, s.point.point);
        return OnKey(s, *a, s.point.keyCode);
      },
      [](TPointListState& s, TPointListArgRec* a) {
        Undraw(s, *a);
        DragClear();
        s.step = kStepEnd;
      },
      [](const TPointListArgRec*) { return Dwg() != nullptr; }, true};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void RegisterPointListCommand() { RegisterCommand(kCmdPointList, CmdPointList); }
