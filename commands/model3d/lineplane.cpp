// Line and plane input (1069, 1070): the ways of input, their steps and
// the geometry of a picked line or plane.
#include "commands/model3d/lineplane.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "libs/vxformat/settings.h"

namespace {
// Each number serves both to request an input in the Call functions and to register its handler at
// the end, so the two always match.
constexpr int16_t kCmdLine = 1069, kCmdPlane = 1070;
constexpr int kVsLineWay = 100, kVsPlaneWay = 102;
constexpr int16_t kInfoNothing = 5130, kInfoShort = 5615, kInfoNoPlane = 5614;
}  // namespace

void CallLineInput(uint8_t restart, int16_t message, TLineInputArgRec& rec, int16_t& result) {
  // The record is passed by address and completed afterwards, so message and restart hold the
  // caller's values only once this function returns.
  CallWithRecord(kCmdLine, &rec, result);
  rec.message = message;
  rec.restart = restart;
}

void CallPlaneInput(uint8_t restart, int16_t message, TPlaneInputArgRec& rec, int16_t& result) {
  CallWithRecord(kCmdPlane, &rec, result);
  rec.message = message;
  rec.restart = restart;
}

// Every edge adds its share, so corners slightly off one plane are averaged, and the normal's
// length is the ring's area. The unit square (0,0), (1,0), (1,1), (0,1) at z = 5 gives c = -2 / 2
// = -1 and d = 5: a ring running counter-clockwise seen from +z gets a normal towards -z. With n =
// 0 all four values are 0.
void PlaneOfRing(const TVec3* p, int n, float& a, float& b, float& c, float& d) {
  a = b = c = 0;
  for (int i = 0; i < n; ++i) {
    const TVec3& u = p[i];
    const TVec3& v = p[(i + 1) % n];
    a += (v.z + u.z) * (v.y - u.y);
    b += (v.x + u.x) * (v.z - u.z);
    c += (v.y + u.y) * (v.x - u.x);
  }
  a /= 2, b /= 2, c /= 2;
  d = n > 0 ? -(a * p[0].x + b * p[0].y + c * p[0].z) : 0;
}

// Puts p + t * dir into the plane equation and solves for t. For p (0,0,0), q (0,0,2) and the
// plane z = 5, s is 2, t is 2.5 and the point is (0,0,5). As t is not limited to 0..1, the point
// may lie beyond p or q.
bool LinePlanePoint(const TVec3& p, const TVec3& q, const float plane[4], TVec3& out) {
  const TVec3 dir{q.x - p.x, q.y - p.y, q.z - p.z};
  const float s = plane[0] * dir.x + plane[1] * dir.y + plane[2] * dir.z;
  // This also covers p equal to q and a line lying in the plane, and it keeps the division below
  // away from zero. out stays unwritten.
  if (std::fabs(s) <= 1e-6f) return false;
  const float t = -(plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3]) / s;
  out = {p.x + t * dir.x, p.y + t * dir.y, p.z + t * dir.z};
  return true;
}

namespace {

// The search of PickDrawnLine: the pick point, the squared radius and the best so far.
struct TLineSearch {
  // The callback SearchLine is handed no search record, so it works on this shared one, which
  // PickDrawnLine resets for each pick. limit and best are squared window distances, and best
  // counts only once found is set.
  TVec3 point;
  float limit = 0, best = 0;
  bool found = false;
  TVec3 p1{}, p2{};
} g_search;

// Keeps two versions of the segment: a and b in drawing coordinates, which become the answer, and
// sa and sb, which are taken to the window to measure the distance.
void SearchLine(TDrawOpts& o, const TVec3& from, const TVec3& to, int16_t, const TLineAttr&, const TMat4& m) {
  TVec3 a = from, b = to;
  MatrixTransformCopy(a, m);  // the entity's own placement
  MatrixTransformCopy(b, m);
  TVec3 sa = a, sb = b;
  TMat4 unit;
  // The placement m is already applied to both ends, so the window transformation gets a unit
  // matrix; passing m again would place them twice.
  MatrixUnit(unit);
  if (!DrawXformLine(o, sa, sb, false, unit)) return;
  const float dist = DistanceSquaredToSegment2D(sa, sb, g_search.point);
  // A segment exactly on the limit still counts, and of two equally near ones the first stays.
  // With a radius of 10 the limit is 100, so 100 is taken and 101 is not.
  if (dist > g_search.limit || (g_search.found && dist >= g_search.best)) return;
  g_search.found = true;
  g_search.best = dist;
  g_search.p1 = a;
  g_search.p2 = b;
}
void NoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

}  // namespace

// Expands each scanned entity into its line segments and lets SearchLine keep the nearest, so a
// drawn edge can be picked whatever kind of entity it belongs to. p1 and p2 are written only on
// success.
bool PickDrawnLine(const TVec3& point, TVec3& p1, TVec3& p2) {
  const float radius = float(DwgGetI16(kS1PickAperture)) * WorkingView().pixelX;
  g_search = TLineSearch{};
  g_search.point = point;
  g_search.limit = radius * radius;
  TDrawOpts o;
  DrawOptsInitPick(o);
  TMat4 unit;
  MatrixUnit(unit);
  TEntScan scan{};
  ScanInitDefault(scan);
  SetGaugeUsedColour(true);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    // A failed read ends the loop but not the function, so the colour setting is still switched
    // back and a segment found earlier still counts.
    if (!EntGet(e, at)) break;
    EntExpand(o, e, -2, 0, unit, SearchLine, NoPoint);
  }
  SetGaugeUsedColour(false);
  if (!g_search.found) return false;
  p1 = g_search.p1;
  p2 = g_search.p2;
  return true;
}

namespace {

bool LongEnough(const TVec3& a, const TVec3& b) {
  // The same point given twice has length 0 and is refused.
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) > 1e-6;
}

// step 0 means that no input is open; p keeps the points given in earlier steps, and point
// receives the answer to the current question.
struct TInputState {
  int32_t step;
  int16_t way;
  TVec3 p[3];
  TPointArgRec point;
};

// The prompt: the step's message, then message 5000 + the caller's.
void Prompt(int16_t step, int16_t message) {
  Str255 t;
  MsgSet(t, 255, step);
  MsgAdd(t, 255, int16_t(5000 + message));
  ShowPromptText(t);
}

// Shows the way-of-input keys and the exit key, then the step's input.
int16_t Ask(TInputState& s, const int16_t (&labels)[3], int16_t prompt, int16_t message, bool coords,
            int16_t pointMode) {
  ClearFunctionKeys();
  for (int i = 0; i < 3; ++i) SetToggleKeyMsg(int16_t(i + 1), labels[i], s.way == i, true);
  SetExitKey();
  RedrawFunctionKeys();
  Prompt(prompt, message);
  // Cleared before each question, so that no key or point of the previous answer is left in it.
  s.point = TPointArgRec{};
  int16_t result = 0;
  if (coords) CallCoordInput(s.point, result);
  else CallGetPoint(pointMode, s.point, result);
  return result;
}

// The keys every step shares: F1..F3 the way of input (-1: the way did not
// change), the end keys (kResultDone), other keys ignored (0).
template <class Rec>
int16_t CommonKey(TInputState& s, Rec& a, int wayOffset, int16_t (*firstStep)(int16_t), int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (slot >= 1 && slot <= 3) {
    // The key of the current way leaves the step alone. Changing from way 0 to way 1 in the line
    // input stores 1 in the view byte and goes to step 3.
    if (slot - 1 != s.way) {
      s.way = int16_t(slot - 1);
      Dwg()->view[wayOffset] = uint8_t(s.way);
      s.step = firstStep(s.way);
    }
    return -1;
  }
  if (slot < 1) return 0;
  a.result = 2;
  a.key = key;
  a.restart = key == kKeyShiftF10 ? 1 : 0;
  // The step must be saved before it is cleared; the cleared step then tells the frame that the
  // input is over.
  a.savedStep = int16_t(s.step);
  s.step = 0;
  return kResultDone;
}

template <class Rec>
int16_t Finish(TInputState& s, Rec& a) {
  a.key = 0;
  a.restart = 1;
  a.result = 0;
  a.savedStep = int16_t(s.step);
  s.step = 0;
  return kResultDone;
}

// ---- 1069 ----

int16_t LineFirstStep(int16_t way) { return way == 0 ? 1 : way == 1 ? 3 : way == 2 ? 4 : 0; }
constexpr int16_t kLineLabels[3] = {3609, 4346, 4367};

int16_t ShowLine(TInputState& s, TLineInputArgRec& a) {
  switch (s.step) {
    case 1: return Ask(s, kLineLabels, 5612, a.message, true, 4);
    case 2: return Ask(s, kLineLabels, 5613, a.message, true, 4);
    case 3: return Ask(s, kLineLabels, 5618, a.message, false, 4);
    case 4: return Ask(s, kLineLabels, 5619, a.message, false, 4);
    default: return kResultDone;
  }
}

int16_t LineGiven(TInputState& s, TLineInputArgRec& a, const TVec3& p1, const TVec3& p2) {
  if (!LongEnough(p1, p2)) {
    InfoMsg(kInfoShort);
    return ShowLine(s, a);
  }
  a.p1 = p1;
  a.p2 = p2;
  return Finish(s, a);
}

int16_t LinePoint(TInputState& s, TLineInputArgRec& a, const TVec3& p) {
  switch (s.step) {
    case 1:
      s.p[0] = p;
      s.step = 2;
      return ShowLine(s, a);
    case 2:
      // Set back before the check, so a line that is too short asks for its first point again.
      s.step = 1;
      return LineGiven(s, a, s.p[0], p);
    case 3: {
      TVec3 p1, p2;
      if (!PickDrawnLine(p, p1, p2)) break;
      return LineGiven(s, a, p1, p2);
    }
    case 4: {
      TEntScan scan;
      ScanInitDefault(scan);
      ScanAddType(scan, VXEntLn3);
      TEntRec e{};
      if (!EntPick(e, p, scan, false, false) || e.kind != VXEntLn3) break;
      return LineGiven(s, a, e.lin.pt1, e.lin.pt2);
    }
    default: return kResultDone;
  }
  InfoMsg(kInfoNothing);
  return ShowLine(s, a);
}

template <class Rec>
bool Enter(TInputState& s, Rec& a, int wayOffset, int16_t (*firstStep)(int16_t)) {
  s = TInputState{};
  s.way = Dwg()->view[wayOffset];
  // savedStep is used only when it is nonzero and restart is clear.
  if (a.restart || a.savedStep == 0) {
    a.restart = 0;
    s.step = firstStep(s.way);
  } else {
    s.step = a.savedStep;
  }
  // A stored way without a first step ends the command without a prompt.
  return s.step != 0;
}

// The frame both inputs share: their record, the view word of their way,
// their first step, their prompts and their point.
template <class Rec, int Way, int16_t (*First)(int16_t), int16_t (*ShowIt)(TInputState&, Rec&),
          int16_t (*Point)(TInputState&, Rec&, const TVec3&)>
int16_t InputCmd(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TInputState, Rec, TStatePlace::kAligned> kPrompts{
      [](TInputState& s, Rec* a) -> int16_t { return Enter(s, *a, Way, First) ? ShowIt(s, *a) : int16_t(kResultDone); },
      [](TInputState& s, Rec* a) -> int16_t {
        if (s.point.resultKind == 0) return Point(s, *a, s.point.point);
        // Only an end key finishes; an ignored key and a way key both ask again, the latter
        // perhaps at a new step.
        const int16_t r = CommonKey(s, *a, Way, First, s.point.keyCode);
        return r == kResultDone ? r : ShowIt(s, *a);
      },
      [](TInputState& s, Rec* a) {
        // A step still open is saved here; after a finished input it is 0 and must not overwrite
        // the step saved earlier.
        if (s.step) a->savedStep = int16_t(s.step);
        s.step = 0;
      },
      [](const Rec*) { return Dwg() != nullptr; }, true};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

int16_t CmdLineInput(uint8_t mode, void* state, void* arg) {
  return InputCmd<TLineInputArgRec, kVsLineWay, LineFirstStep, ShowLine, LinePoint>(mode, state, arg);
}

// ---- 1070 ----

int16_t PlaneFirstStep(int16_t way) { return way >= 0 && way <= 3 ? int16_t(way == 0 ? 1 : way + 3) : 0; }
constexpr int16_t kPlaneLabels[3] = {4595, 4368, 4427};

int16_t ShowPlane(TInputState& s, TPlaneInputArgRec& a) {
  // The message number follows from the step: step 2 shows 5610, and step 5 below shows 5620.
  if (s.step >= 1 && s.step <= 3) return Ask(s, kPlaneLabels, int16_t(5608 + s.step), a.message, true, 4);
  if (s.step >= 4 && s.step <= 6) return Ask(s, kPlaneLabels, int16_t(5615 + s.step), a.message, false, 5);
  return kResultDone;
}

bool PlaneValid(const TPlaneInputArgRec& a) {
  return std::fabs(a.a) >= 1e-6f || std::fabs(a.b) >= 1e-6f || std::fabs(a.c) >= 1e-6f || std::fabs(a.d) >= 1e-6f;
}

int16_t PlanePoint(TInputState& s, TPlaneInputArgRec& a, const TVec3& p) {
  if (s.step == 1 || s.step == 2) {
    s.p[s.step - 1] = p;
    ++s.step;
    return ShowPlane(s, a);
  }
  if (s.step == 3) {
    // Computed in a copy, so a refused plane leaves the caller's coefficients as they were.
    TPlaneInputArgRec plane = a;
    PlaneFrom3Points(s.p[0], s.p[1], p, plane.a, plane.b, plane.c, plane.d);
    if (!PlaneValid(plane)) {
      InfoMsg(kInfoNoPlane);
      s.step = 1;
      return ShowPlane(s, a);
    }
    a.a = plane.a, a.b = plane.b, a.c = plane.c, a.d = plane.d;
    return Finish(s, a);
  }
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, s.way == 2 ? VXEntSlb : s.way == 3 ? VXEntAr3 : VXEntPly);
  TEntRec e{};
  if (EntPick(e, p, scan, false, false)) {
    DrawEnt(e, 0, 0);
    DrawEnt(e, 1, 0);
    // Slabs are read through the polygon member too, so both kinds must keep their corner count
    // and corners in the same place. Fewer than three corners span no plane.
    if ((e.kind == VXEntPly || e.kind == VXEntSlb) && e.ply.npnts >= 3) {
      PlaneOfRing(e.ply.poly, e.ply.npnts, a.a, a.b, a.c, a.d);
      return Finish(s, a);
    }
  }
  InfoMsg(kInfoNothing);
  return ShowPlane(s, a);
}

int16_t CmdPlaneInput(uint8_t mode, void* state, void* arg) {
  return InputCmd<TPlaneInputArgRec, kVsPlaneWay, PlaneFirstStep, ShowPlane, PlanePoint>(mode, state, arg);
}

}  // namespace

void RegisterLinePlaneInput() {
  RegisterCommand(kCmdLine, CmdLineInput);
  RegisterCommand(kCmdPlane, CmdPlaneInput);
}
