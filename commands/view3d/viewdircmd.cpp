// The view-direction command (3023) and its arrow marker.
//
// The marker is added, placed and given its CADID inside one undo step;
// breaking off removes a marker that is not final, and a client hears
// exactly one event per run, with the points in drawing units in both
// modes.
#include "commands/view3d/viewdircmd.h"

#include <cmath>
#include <iterator>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/snap/cursormark.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kCmdViewDirection = 3023;
constexpr int16_t kMenuTitle = 6845, kPromptEye = 6842, kPromptTarget = 6843, kPromptMarker = 6844;
// The length prompt of mode 2: resource text 64886, shown as a text.
constexpr int kResPromptLength = 64886;
constexpr int16_t kUndoLabel = 6845;
const TResourceString kTexts[] = {{kResPromptLength, "ZADÁNÍ: Délku určíte kliknutím myši"}};
constexpr float kOneMetre = 1000.0f / 0.79375f;

TViewDirClient gClient;

bool Connected() { return gClient.connected && gClient.connected(); }
int16_t InputMode() { return gClient.inputMode ? gClient.inputMode() : 1; }
int16_t MarkerColour() { return gClient.colour ? gClient.colour() : Dwg()->pen.color; }

void Report(const TVec3& eye, const TVec3& target, const std::string& cadid) {
  if (Connected() && gClient.defined) gClient.defined(eye, target, cadid);
}
std::string CadidOf(const TEntRec& e) { return gClient.cadidText ? gClient.cadidText(e) : std::string(); }

bool AddVertex(const TVec3& p, const TVec3& q, TLglAddr& first, TLglAddr& last) {
  if (!IsNil(last)) {
    TPolyvertRec prev{};
    if (!PolyvertGet(prev, last, first)) return false;
    prev.kind = kVertStraight;
    prev.bulge = 0;
    if (!PolyvertUpdate(prev)) return false;
  }
  TPolyvertRec v{};
  PolyvertInit(v);
  v.point = p;
  v.nextPoint = q;
  v.kind = kVertStraight;
  v.bulge = 0;
  return PolyvertAdd(v, first, last);
}

enum : int32_t { kEnd = 0, kEye = 1, kTarget = 2, kMarker = 3, kMoved = 4, kFinal = 5 };

struct TViewDirState {
  uint8_t cancelReport;
  uint8_t stepOpen;  // the marker's undo step is open
  uint8_t added;     // the marker is in the drawing
  int32_t state;
  int16_t mode;
  TEntRec marker;
  TVec3 p1, p2, p1m, p2m, p3, p4;
  TVec3 offset;
  TPointArgRec point;
};

void RemoveMarker(TViewDirState& s) {
  if (!s.added) return;
  TEntRec e{};
  if (EntGet(e, s.marker.own)) {
    DrawEnt(e, 0, 0);
    UndoNoteDeleted(e);
    EntDelete(e);
  }
  s.added = 0;
}

void CloseStep(TViewDirState& s) {
  if (!s.stepOpen) return;
  UndoEndStep(kUndoLabel);
  s.stepOpen = 0;
}

// The end of a run: a marker that is not final is removed and the client
// hears "CANCELLED".
int16_t Finish(TViewDirState& s) {
  DragState().DragRubberLine = 0;
  if (s.cancelReport) {
    RemoveMarker(s);
    Report(s.p1, s.p2, "CANCELLED");
  }
  CloseStep(s);
  s.state = kEnd;
  return kResultDone;
}

bool AddMarker(TViewDirState& s, bool closed, const TVec3& a, const TVec3& b, float length) {
  UndoBeginStep();
  s.stepOpen = 1;
  EntInit(s.marker, 25);
  if (!ViewArrowBuild(closed, a, b, s.marker, length)) return false;
  TLineAttr pen = Dwg()->pen;
  pen.color = MarkerColour();
  if (!EntAdd(s.marker, pen, DwgCurLayer())) {
    PolyvertDeleteAll(DwgPortFile(), s.marker.pln.firstVert, s.marker.pln.lastVert);
    ReportAddFailed();
    return false;
  }
  s.added = 1;
  UndoNoteAdded(s.marker);
  DrawEnt(s.marker, 1, 0);
  return true;
}

// A point with the prompt already shown.
int16_t AskPoint(TViewDirState& s, int16_t viewKind) {
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(viewKind, s.point, result);
  return result;
}

int16_t Ask(TViewDirState& s, int16_t prompt, int16_t viewKind) {
  SetMenuTitleMsg(kMenuTitle);
  PromptMsg(prompt);
  return AskPoint(s, viewKind);
}

// The prompt of a resource text (ANSI, shown in the prompt line's OEM).
int16_t AskRes(TViewDirState& s, int res, int16_t viewKind) {
  SetMenuTitleMsg(kMenuTitle);
  std::string text;
  GetResourceString(res, text);
  ShowPromptText(Str255(plat::CharToOem(text)));
  return AskPoint(s, viewKind);
}

int16_t Show(TViewDirState& s) {
  switch (s.state) {
    case kEye: return Ask(s, kPromptEye, 0);
    case kTarget: return Ask(s, kPromptTarget, 0);
    case kMarker:
      if (s.mode == 1) {
        PromptMsg(kPromptMarker);
        if (!AddMarker(s, true, s.p1, s.p2, kOneMetre) || !EntAssignCadid(s.marker) || !EntUpdate(s.marker))
          return Finish(s);
        s.cancelReport = 0;
        return kResultIdle;
      }
      if (!AddMarker(s, false, s.p1, s.p2, kOneMetre)) return Finish(s);
      DragState().DragBase = TVec3{s.p1.x, s.p1.y, 0};
      DragState().DragRubberLine = 1;
      return Ask(s, kPromptMarker, 5);
    case kMoved:
      if (s.mode == 1) {
        Report(s.p1, s.p2, CadidOf(s.marker));
        return kResultIdle;
      }
      DragState().DragBase = s.p3;
      DragState().DragRubberLine = 1;
      return AskRes(s, kResPromptLength, 5);
    case kFinal: {
      DragState().DragRubberLine = 0;
      const float length = std::sqrt(DistanceSquared3D(s.p4, s.p3));
      // The marker gets a new vertex list at the dropped place; the
      // temporary one is freed.
      DrawEnt(s.marker, 0, 0);
      UndoNoteChanged(s.marker);
      PolyvertDeleteAll(DwgPortFile(), s.marker.pln.firstVert, s.marker.pln.lastVert);
      if (!ViewArrowBuild(true, s.p1m, s.p2m, s.marker, length)) return Finish(s);
      s.marker.color = MarkerColour();
      if (!EntAssignCadid(s.marker) || !EntUpdate(s.marker)) return Finish(s);
      DrawEnt(s.marker, 1, 0);
      s.cancelReport = 0;
      Report(s.p1, s.p2, CadidOf(s.marker));
      return kResultIdle;
    }
    default: return Finish(s);
  }
}

int16_t Step(TViewDirState& s) {
  const bool point = s.point.resultKind == 0;
  switch (s.state) {
    case kEye:
    case kTarget:
    case kMoved:
      if (s.state == kMoved && s.mode == 1) {
        // The arrow's head goes to the eye.
        TVec3 t;
        PointTowards(s.p1, s.p2, kOneMetre, t);
        s.offset = TVec3{s.p1.x - t.x, s.p1.y - t.y, s.p1.z - t.z};
        DrawEnt(s.marker, 0, 0);
        UndoNoteChanged(s.marker);
        EntMove(s.marker, s.offset);
        EntUpdate(s.marker);
        DrawEnt(s.marker, 1, 0);
        CloseStep(s);
        return Finish(s);
      }
      if (!point) return s.point.keyCode == kKeyShiftF10 ? Finish(s) : Show(s);
      if (s.state == kEye) {
        s.p1 = s.point.point;
        DrawCrossMark(s.p1);
        s.state = kTarget;
      } else if (s.state == kTarget) {
        s.p2 = s.point.point;
        DrawCrossMark(s.p2);
        s.state = kMarker;
      } else {
        s.p4 = s.point.point;
        s.state = kFinal;
      }
      return Show(s);
    case kMarker:
      if (s.mode == 1) {
        s.state = kMoved;
        return Show(s);
      }
      if (!point) return s.point.keyCode == kKeyShiftF10 ? Finish(s) : Show(s);
      s.p3 = s.point.point;
      DrawCrossMark(s.p3);
      s.offset = TVec3{s.p3.x - s.p1.x, s.p3.y - s.p1.y, s.p3.z - s.p1.z};
      s.p1m = s.p3;
      s.p2m = TVec3{s.p2.x + s.offset.x, s.p2.y + s.offset.y, s.p2.z + s.offset.z};
      s.state = kMoved;
      return Show(s);
    case kFinal: return Finish(s);
    default: return Finish(s);
  }
}

int16_t CmdViewDirection(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TViewDirState, TStatePlace::kAligned> kPrompts{
      [](TViewDirState& s, void*) -> int16_t {
        s.mode = InputMode();
        if (s.mode != 1 && s.mode != 2) return kResultDone;
        s.cancelReport = 1;
        s.state = kEye;
        EntInit(s.marker, 25);
        SelSetClear(15);
        return Show(s);
      },
      Step, [](TViewDirState& s) { Finish(s); }, CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void SetViewDirClient(const TViewDirClient& client) { gClient = client; }

bool ViewArrowBuild(bool closed, const TVec3& a, const TVec3& s, TEntRec& e, float length) {
  TVec3 t;
  PointTowards(a, s, length, t);
  t.z = a.z;
  const double ang = std::atan2(double(a.y) - t.y, double(a.x) - t.x);
  const double ux = std::cos(ang), uy = std::sin(ang), nx = -uy, ny = ux;
  const float l = length;
  const TVec3 b1{float(t.x + 0.4 * l * ux + 0.1 * l * nx), float(t.y + 0.4 * l * uy + 0.1 * l * ny), a.z};
  const TVec3 b2{float(t.x + 0.4 * l * ux - 0.1 * l * nx), float(t.y + 0.4 * l * uy - 0.1 * l * ny), a.z};
  TLglAddr first, last;
  SetNil(first);
  SetNil(last);
  const TVec3 pts[6] = {a, t, b1, b2, t, a};
  for (int i = 0; i < 5; ++i) {
    if (AddVertex(pts[i], pts[i + 1], first, last)) continue;
    PolyvertDeleteAll(DwgPortFile(), first, last);
    return false;
  }
  e.pln.firstVert = first;
  e.pln.lastVert = last;
  e.pln.pclos = closed ? 1 : 0;
  e.pln.base = e.pln.hite = a.z;
  return true;
}

bool ViewArrowEntityAdd(const TVec3& a, TVec3 s, int16_t colour, TEntRec& e) {
  if (!Dwg()) return false;
  EntInit(e, 25);
  s.z = a.z;
  if (!ViewArrowBuild(true, a, s, e, std::sqrt(DistanceSquared2D(a, s)))) return false;
  TLineAttr pen = Dwg()->pen;
  if (colour >= 0 && colour <= 15) pen.color = colour;
  if (!EntAdd(e, pen, DwgCurLayer())) {
    PolyvertDeleteAll(DwgPortFile(), e.pln.firstVert, e.pln.lastVert);
    return false;
  }
  return EntAssignCadid(e) && EntUpdate(e);
}

void RegisterViewDirCommand() {
  RegisterResourceStrings(kTexts, int(std::size(kTexts)));
  RegisterCommand(kCmdViewDirection, CmdViewDirection);
}
