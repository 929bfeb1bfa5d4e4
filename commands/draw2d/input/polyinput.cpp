// Polyline input (sub-command 16).
//
// Each step first takes the answer of the state's input, then sets up the
// next input of the (possibly new) state. Straight segments, arcs through
// an end point and a point on the arc, arcs around a centre and tangent arcs
// are appended to the caller's vertex list; an arc is stored as the bulge of
// its start vertex.
#include "commands/draw2d/input/polyinput.h"

#include <cmath>
#include <numbers>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "commands/draw2d/input/contourinput.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kKeyExit = 349;
// The previews of the arc states (cursor figures of the drag display).
constexpr int16_t kDragPolyArc3P = 64, kDragPolyArcCentre = 65, kDragPolyTangent = 66;

// The order matters: SetUp treats everything from kArcEnd upwards as a state that needs an
// existing last vertex.
enum : int32_t {
  kDone = 0, kStraight = 1, kEscape = 2, kArcEnd = 3, kArcOn = 4, kCentre = 5, kCentreEnd = 6, kTangent = 7,
};

struct TPolyInputState {
  float normalAngle;
  // Vertices in the caller's list. It decides which keys are offered and accepted, so every change
  // to the list has to adjust it.
  int32_t count;
  int32_t escapeKey;
  // The state to resume once the global key run in kEscape is finished.
  int32_t returnState;
  int32_t state;
  // The role of second depends on the state: end point of the arc in kArcOn, centre in kCentreEnd.
  // last caches the list's last vertex for the previews, and first is the target of the closing
  // line.
  TVec3 tangentStart, second, third, first, last;
  TSavedKeys savedKeys;
  uint8_t arcCcw;  // arcs by centre run counter-clockwise
  TPointArgRec point;
  TEscapeArgRec escape;
  int16_t result;
};

// The caller's record holds untyped pointers to its list addresses. These return references, so a
// change made here is seen by the caller at once.
TLglAddr& First(TContourArgRec& a) { return *static_cast<TLglAddr*>(a.first); }
TLglAddr& Last(TContourArgRec& a) { return *static_cast<TLglAddr*>(a.last); }
uint8_t Closed(const TContourArgRec& a) { return a.closed && *a.closed ? 1 : 0; }

double Angle(const TVec3& c, const TVec3& p) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

// False for an empty list or a vertex that can't be read; p is then left unchanged.
bool LastPoint(TContourArgRec& a, TVec3& p) {
  TPolyvertRec v;
  if (IsNil(Last(a)) || !PolyvertGet(v, Last(a), First(a))) return false;
  p = v.point;
  return true;
}

void Draw(TContourArgRec& a, int16_t mode) { DrawVertexList(mode, First(a), Last(a), a.draw, Closed(a)); }

// The next typed relative coordinate counts from the last vertex.
void SetLastPoint(TPolyInputState& s, TContourArgRec& a) {
  if (LastPoint(a, s.last)) KernelGlobals->RefPoint = s.last;
}

// Turns the last vertex into a segment of the kind and bulge and appends a
// straight vertex at p.
bool Append(TContourArgRec& a, const TVec3& p, int16_t kind, float bulge) {
  // The list is drawn with mode 0 before the change and mode 1 after it. The first call needs the
  // old geometry, so it can't be moved below the append.
  Draw(a, 0);
  TPolyvertRec n;
  const bool ok = ContourAppendVertex(a, p, kind, bulge, n);
  Draw(a, 1);
  return ok;
}

// Appends an arc from the last vertex around the centre. The point towards gives a direction only,
// and the radius comes from the start.
void AddArc(TPolyInputState& s, TContourArgRec& a, const TVec3& centre, const TVec3& towards, bool ccw) {
  TVec3 start;
  if (!LastPoint(a, start)) return;
  const double r = std::hypot(double(start.x) - centre.x, double(start.y) - centre.y);
  const double ang = Angle(centre, towards);
  // Puts the end on the circle: centre (0, 0), start (5, 0) and a point at (0, 10) give radius 5
  // and the end (0, 5).
  const TVec3 end{float(centre.x + r * std::cos(ang)), float(centre.y + r * std::sin(ang)), start.z};
  // The count follows the list, so a failed append leaves it alone.
  if (Append(a, end, kVertArc, ContourArcBulge(centre, start, end, ccw))) ++s.count;
  SetLastPoint(s, a);
}

void Reset(TPolyInputState& s, TContourArgRec& a) {
  Draw(a, 0);
  ContourDeleteVertices(a);
  s.count = 0;
}

void UndoLast(TPolyInputState& s, TContourArgRec& a) {
  TPolyvertRec v;
  if (IsNil(Last(a)) || !PolyvertGet(v, Last(a), First(a))) return;
  Draw(a, 0);
  TPolyvertRec before;
  ContourDeleteLastVertex(a, v, before);
  --s.count;
  Draw(a, 1);
}

// Status 0 is a finished polyline, 1 a missing last vertex, 2 an end by key with the key and slot
// reported. The caller's function keys are restored on each of these ways out.
int16_t End(TPolyInputState& s, TContourArgRec& a, uint8_t status, int16_t key = 0, int16_t slot = 0) {
  a.status = status;
  a.endKey = key;
  a.endSlot = slot;
  s.state = kDone;
  DragClear();
  RestoreFunctionKeys(s.savedKeys, true);
  return kResultDone;
}

// A key the input does not take: to the global keys when the caller asks
// for it, else the end.
int16_t PassOrEnd(TPolyInputState& s, TContourArgRec& a, int16_t key, int16_t slot) {
  // The key itself is not stored here: both callers put it in s.escapeKey beforehand, which is
  // what kEscape runs.
  if (!a.passKeysOn) return End(s, a, 2, key, slot);
  s.returnState = s.state;
  s.state = kEscape;
  // The -1 means "not finished" to the code above. Step drops it and calls SetUp, so it does not
  // leave the command as a result.
  return -1;
}

// ---- Previews ----------------------------------------------------------------------

TPolyInputState* g_preview = nullptr;
// Copied when the preview is set up, since the preview routines receive the cursor but not the
// caller's record.
uint8_t g_previewClosed = 0;

void DrawPreviewArc(const TVec3& p, const TVec3& n, float bulge) {
  TPolyvertRec v{};
  v.kind = kVertArc;
  v.point = p;
  v.nextPoint = n;
  v.bulge = bulge;
  TEntRec e{};
  PolyvertToEnt(v, e);
  DrawEntPlain(e, -1);
}

void DrawClosing(const TVec3& end) {
  // With a single vertex the closing line would run back along the segment being drawn, so it
  // needs at least two.
  if (g_preview && g_previewClosed && g_preview->count > 1) DrawRubberLine(end, g_preview->first);
}

// The arc from the last vertex to the chosen end point through the cursor.
void PreviewArc3P(const TVec3& cursor, uint8_t) {
  if (!g_preview) return;
  const TVec3& p = g_preview->last;
  const TVec3& n = g_preview->second;
  TVec3 c;
  float r;
  // Three points on a line have no circle; the chord to the end point is shown instead.
  if (!CircleFrom3Points(p, n, cursor, r, c)) {
    DrawRubberLine(p, n);
  } else {
    DrawPreviewArc(p, n, ContourArcBulge(c, p, n, ContourArcThroughCcw(p, cursor, n)));
  }
  DrawClosing(n);
}

void PreviewArcCentre(const TVec3& cursor, uint8_t) {
  if (!g_preview) return;
  const TVec3& c = g_preview->second;
  const TVec3& p = g_preview->last;
  DrawRubberLine(c, cursor);
  // A cursor exactly on the centre gives no direction, so the arc is left out until it moves.
  if (std::hypot(double(cursor.x) - c.x, double(cursor.y) - c.y) == 0) return;
  const double r = std::hypot(double(p.x) - c.x, double(p.y) - c.y);
  const double ang = Angle(c, cursor);
  const TVec3 n{float(c.x + r * std::cos(ang)), float(c.y + r * std::sin(ang)), 0};
  DrawPreviewArc(p, n, ContourArcBulge(c, p, n, g_preview->arcCcw != 0));
  DrawClosing(n);
}

// Direction of the tangent at the last vertex, set by SetUpTangent. The preview and the answer
// both read it, so the arc stored matches the one shown.
double g_tx = 1, g_ty = 0;
void PreviewTangent(const TVec3& cursor, uint8_t) {
  if (!g_preview) return;
  const TVec3& p = g_preview->tangentStart;
  TVec3 c;
  bool ccw;
  if (!ContourTangentArc(p, g_tx, g_ty, cursor, c, ccw)) DrawRubberLine(p, cursor);
  else DrawPreviewArc(p, cursor, ContourArcBulge(c, p, cursor, ccw));
  DrawClosing(cursor);
}

// The reference point at the last vertex, with the line back to the first
// point when the polyline is closed.
void StraightPreview(TPolyInputState& s, TContourArgRec& a) {
  DragClear();
  KernelGlobals->RefPoint = s.last;
  // A closed polyline stretches two lines to the cursor, from the last and from the first vertex;
  // an open one needs a single rubber line.
  if (Closed(a) && s.count > 1) {
    DragTwoLines(s.last, s.first, false, 15);
  } else {
    KernelGlobals->RefPointValid = 1;
    DragState().DragBase = s.last;
    DragState().DragRubberLine = 1;
  }
}

void ArcPreview(TPolyInputState& s, TContourArgRec& a, int16_t mode, const TVec3& base) {
  DragClear();
  // The routines find their data through this pointer into the command's state. It must be cleared
  // before that state goes away, which PolyMode and the third routine of the frame do.
  g_preview = &s;
  g_previewClosed = Closed(a);
  DragState().DragBase = base;
  DragState().DragMode = mode;
}

// ---- Setting up the next input ---------------------------------------------------

void ShowPrompt(TContourArgRec& a, int16_t msg) { ShowPromptText(Str255(ContourStepPrompt(msg, a.prompt))); }

// The conditions on the count mirror those in StraightAnswer. A key shown here but refused there
// would fall through to PassOrEnd.
void StraightKeys(TPolyInputState& s, TContourArgRec& a) {
  RestoreFunctionKeys(s.savedKeys, false);
  if (s.count > 0) {
    SetFunctionKeyMsg(1, 3288, true);
    SetFunctionKeyMsg(2, 3289, true);
  }
  if (s.count > 1) {
    SetFunctionKeyMsg(3, 3565, true);
    SetFunctionKeyMsg(17, 4383, true);
  }
  if (a.closable) SetToggleKeyMsg(5, 4696, Closed(a) != 0, true);
  if (s.count < 2) {
    SetFunctionKeyMsg(20, 3480, true);
  } else {
    SetFunctionKeyMsg(18, 3478, true);
    SetFunctionKeyMsg(20, Closed(a) ? 3504 : 3480, true);
  }
  RedrawFunctionKeys();
}

void ArcKeys() {
  ClearFunctionKeys();
  SetFunctionKeyMsg(20, 3480, true);
}

int16_t AskPoint(TPolyInputState& s, TContourArgRec& a) {
  s.point = TPointArgRec{};
  CallGetPoint(a.pointMode, s.point, s.result);
  // Keys the point input doesn't know come back as answers, so PassOrEnd can decide by the
  // caller's passKeysOn.
  s.point.defaultMode = 0;
  return s.result;
}

// The tangent at the last vertex: its direction and the normal angle.
void SetUpTangent(TPolyInputState& s, TContourArgRec& a) {
  s.tangentStart = s.last;
  // Without a usable tangent the direction is along x. For a last vertex at (4, 2) that gives a
  // normal angle of pi/2 and second = (3, 2).
  if (!ContourEndTangent(First(a), Last(a), g_tx, g_ty)) g_tx = 1, g_ty = 0;
  s.normalAngle = float(std::atan2(g_ty, g_tx) + std::numbers::pi / 2);
  s.second = TVec3{float(s.last.x - g_tx), float(s.last.y - g_ty), s.last.z};
}

int16_t SetUp(TPolyInputState& s, TContourArgRec& a) {
  // An arc has to start at a vertex. If it can't be read, the input ends with status 1 instead of
  // asking for points.
  if (s.state >= kArcEnd && !LastPoint(a, s.last)) return End(s, a, 1);
  // Refreshed from the list, because an append, an undo or a continued contour may have changed
  // the last vertex.
  if (s.state == kStraight && s.count > 0) LastPoint(a, s.last);
  switch (s.state) {
    case kStraight:
      StraightKeys(s, a);
      if (s.count == 0) {
        DragClear();
        ShowPrompt(a, 1550);
      } else {
        StraightPreview(s, a);
        ShowPrompt(a, 1551);
      }
      break;
    case kEscape:
      s.escape = TEscapeArgRec{};
      CallGlobalEscape(int16_t(s.escapeKey), s.escape, s.result);
      return s.result;
    case kArcEnd:
      ArcKeys();
      RedrawFunctionKeys();
      PromptMsg(kMsgArcSecondPoint);
      StraightPreview(s, a);
      break;
    case kArcOn:
      // The function keys are left as kArcEnd set them, since key 20 still means one step back.
      PromptMsg(kMsgArcThirdPoint);
      KernelGlobals->RefPoint = s.last;
      ArcPreview(s, a, kDragPolyArc3P, s.last);
      break;
    case kCentre:
      ArcKeys();
      RedrawFunctionKeys();
      PromptMsg(kMsgArcCentre);
      DragClear();
      KernelGlobals->RefPoint = s.last;
      KernelGlobals->RefPointValid = 1;
      break;
    case kCentreEnd:
      ArcKeys();
      // The toggle shows clockwise as on, the opposite of the stored flag.
      SetToggleKeyMsg(1, 4600, s.arcCcw == 0, true);
      RedrawFunctionKeys();
      PromptMsg(kMsgArcEndDirection);
      KernelGlobals->RefPoint = s.second;
      ArcPreview(s, a, kDragPolyArcCentre, s.second);
      break;
    case kTangent:
      ArcKeys();
      RedrawFunctionKeys();
      PromptMsg(kMsgTangentArcEndPoint);
      SetUpTangent(s, a);
      ArcPreview(s, a, kDragPolyTangent, s.last);
      break;
    default: break;
  }
  return AskPoint(s, a);
}

// ---- Taking the answer -------------------------------------------------------------

int16_t StraightAnswer(TPolyInputState& s, TContourArgRec& a) {
  if (s.point.resultKind == 0) {
    // Counted before the append and taken back if it fails, so the first vertex is recognised by a
    // count of 1 and kept for the closing line.
    ++s.count;
    if (Append(a, s.point.point, kVertStraight, 0)) {
      if (s.count == 1) s.first = s.point.point;
    } else {
      --s.count;
    }
    SetLastPoint(s, a);
    return -1;
  }
  const int16_t key = s.point.keyCode, slot = s.point.keySlot;
  s.escapeKey = key;
  // Assigns the state and returns -1 through the comma operator; the other short returns here and
  // in Answer work the same way.
  if (slot == 1 && s.count > 0) return s.state = kCentre, -1;
  if (slot == 2 && s.count > 0) return s.state = kArcEnd, -1;
  if (slot == 3 && s.count > 1) return s.state = kTangent, -1;
  if (slot == 5 && a.closable) {
    if (a.closed) {
      Draw(a, 0);
      *a.closed = *a.closed ? 0 : 1;
      InfoMsg(*a.closed ? 1553 : 1554);
    }
    return -1;
  }
  // These keys end the input with status 2 even if passKeysOn is set; the caller gets the slot and
  // acts on it.
  if (slot == 4 || (slot >= 6 && slot <= 16) || slot == 19) return End(s, a, 2, key, slot);
  if (slot == 17 && s.count > 1) {
    UndoLast(s, a);
    SetLastPoint(s, a);
    return -1;
  }
  // Starts over: the list is emptied and the count is 0, so SetUp asks for a first point again.
  if (slot == 18 && s.count >= 2) {
    Reset(s, a);
    s.state = kStraight;
    return -1;
  }
  if (slot == 20) {
    // A single vertex is no polyline: it is deleted and the end is reported as a key, while two or
    // more vertices end with status 0.
    if (s.count < 2) {
      Reset(s, a);
      return End(s, a, 2, key, slot);
    }
    Draw(a, 1);
    return End(s, a, 0);
  }
  return PassOrEnd(s, a, key, slot);
}

int16_t Answer(TPolyInputState& s, TContourArgRec& a) {
  if (s.state == kStraight) return StraightAnswer(s, a);
  const bool isPoint = s.point.resultKind == 0;
  const TVec3 p = s.point.point;
  const int16_t slot = s.point.keySlot, key = s.point.keyCode;
  if (!isPoint) s.escapeKey = key;
  switch (s.state) {
    case kArcEnd:
      if (isPoint) return s.second = p, s.state = kArcOn, -1;
      if (slot == 20) return s.state = kStraight, -1;
      break;
    case kArcOn:
      if (isPoint) {
        s.third = p;
        TVec3 c;
        float r;
        if (CircleFrom3Points(s.last, s.second, s.third, r, c)) {
          // The end point chosen first is the target, and the point just given settles which way
          // round the arc runs to it.
          AddArc(s, a, c, s.second, ContourArcThroughCcw(s.last, p, s.second));
        } else {
          InfoMsg(kMsgArcImpossible);
        }
        // Returns to asking an end point whether or not the arc was possible, so arcs can be
        // chained; key 20 leads back to straight segments.
        return s.state = kArcEnd, -1;
      }
      if (slot == 20) return s.state = kArcEnd, -1;
      break;
    case kCentre:
      if (isPoint) {
        s.second = p;
        KernelGlobals->RefPoint = p;
        return s.state = kCentreEnd, -1;
      }
      if (slot == 20) return s.state = kStraight, -1;
      break;
    case kCentreEnd:
      if (isPoint) {
        // A direction can't be taken from the centre to itself, so the state is kept and the point
        // asked again.
        if (p.x == s.second.x && p.y == s.second.y) {
          InfoMsg(kMsgEndPointAtCentre);
          return -1;
        }
        AddArc(s, a, s.second, p, s.arcCcw != 0);
        return s.state = kCentre, -1;
      }
      // Reverses the direction and stays in the state; SetUp then redraws the key and the preview
      // with the new value.
      if (slot == 1) return s.arcCcw ^= 1, -1;
      if (slot == 20) return s.state = kCentre, -1;
      break;
    case kTangent:
      if (isPoint) {
        TVec3 c;
        bool ccw;
        if (ContourTangentArc(s.tangentStart, g_tx, g_ty, p, c, ccw)) {
          if (Append(a, TVec3{p.x, p.y, s.tangentStart.z}, kVertArc, ContourArcBulge(c, s.tangentStart, p, ccw)))
            ++s.count;
          SetLastPoint(s, a);
        } else {
          InfoMsg(kMsgArcImpossible);
        }
        // The state stays kTangent, and SetUp takes the tangent anew at the end of the arc just
        // added, so each arc continues the one before.
        return -1;
      }
      if (key == kKeyExit) return s.state = kStraight, -1;
      break;
    default: return -1;
  }
  return PassOrEnd(s, a, key, slot);
}

// Starts a new list or goes on with the caller's. The function keys are saved before SetUp
// replaces them, as End restores that copy.
int16_t Enter(TPolyInputState& s, TContourArgRec& a) {
  s = TPolyInputState{};
  SaveFunctionKeys(s.savedKeys);
  a.status = 0;
  a.endKey = a.endSlot = 0;
  if (a.newContour && *a.newContour) {
    First(a) = kNilAddr;
    Last(a) = kNilAddr;
    *a.newContour = 0;
  } else {
    TPolyvertRec v;
    // To continue an existing list, the first point and the count are read back from it; the last
    // point follows in SetUp.
    if (!IsNil(First(a)) && PolyvertGet(v, First(a), First(a))) {
      s.first = v.point;
      s.count = PolyvertCount(First(a));
    }
  }
  s.state = kStraight;
  s.arcCcw = 1;
  return SetUp(s, a);
}

int16_t Step(TPolyInputState& s, TContourArgRec& a) {
  if (s.state == kEscape) {
    // After a key that changes the view the list is drawn once more, then the interrupted input is
    // set up again from the start.
    if (IsViewChangeCode(int16_t(s.escapeKey))) Draw(a, 1);
    s.state = s.returnState;
    return SetUp(s, a);
  }
  const int16_t r = Answer(s, a);
  // End has already filled the caller's record and restored the keys, so SetUp must not run and
  // ask for another point.
  if (s.state == kDone) return r;
  return SetUp(s, a);
}

}  // namespace

void DrawVertexList(int16_t mode, const TLglAddr& first, const TLglAddr& last, uint8_t draw, uint8_t closed) {
  if (!draw || IsNil(first)) return;
  // A temporary entity that borrows the caller's vertices for drawing; it is not added to the
  // drawing and does not take over the list.
  TEntRec e{};
  e.kind = 25;
  e.file = CurDwgFile();
  e.pln.firstVert = first;
  e.pln.lastVert = last;
  e.pln.pclos = closed;
  DrawEntPlain(e, mode);
}

namespace {

// Enter and Step: without the caller's record, a drawing or its file
// nothing is asked (status 1); a finished input lets go of the preview.
int16_t PolyMode(TPolyInputState& s, void* arg, int16_t (*run)(TPolyInputState&, TContourArgRec&)) {
  if (!arg || !Dwg() || !CurDwgFile()) {
    if (arg) static_cast<TContourArgRec*>(arg)->status = 1;
    return kResultDone;
  }
  const int16_t r = run(s, *static_cast<TContourArgRec*>(arg));
  // The pointer is compared first, so that a finished input does not clear a preview belonging to
  // another state.
  if (s.state == kDone && g_preview == &s) g_preview = nullptr;
  return r;
}

}  // namespace

int16_t CmdPolyInput(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TPolyInputState> kFrame{
      [](TPolyInputState& s, void* arg) { return PolyMode(s, arg, Enter); },
      [](TPolyInputState& s, void* arg) { return PolyMode(s, arg, Step); },
      [](TPolyInputState& s, void*) -> int16_t {
        // Lets go of the preview without touching the caller's record, whose status and vertex
        // list stay as they are.
        s.state = kDone;
        if (g_preview == &s) g_preview = nullptr;
        DragClear();
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

void RegisterPolyInput() {
  RegisterCommand(kCmdPolyInput, CmdPolyInput);
  // The numbers must be those ArcPreview puts in DragMode, since they choose the routine that
  // draws at the cursor.
  DragPreviewSetRoutine(kDragPolyArc3P, PreviewArc3P);
  DragPreviewSetRoutine(kDragPolyArcCentre, PreviewArcCentre);
  DragPreviewSetRoutine(kDragPolyTangent, PreviewTangent);
}
