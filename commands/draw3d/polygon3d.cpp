// The 3D polygon command: a face or a slab through up to 36 points. One
// live entity stays in the drawing while the points come in; it is kept as
// an undo step when the outline is closed and removed when the command is
// left before that.
#include "commands/draw3d/polygon3d.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw3d/create3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/database/entscan.h"
#include "shell/dbstubs.h"
#include "kernel/geometry/plinemeasure.h"

namespace {
// Runs two prompt-driven commands: one builds a polygon or slab point by point, the other edits
// vertices and edge visibility of existing ones. Each is a state machine whose step field records
// which prompt is out; an asking function returns the prompt's result code, and the next call
// reads the answer according to that step. While drawing, the entered points and the entity in the
// drawing are separate records, and PolygonLiveUpdate rebuilds the second from the first. Editing
// changes a picked record, tests it as seen in the view, and writes it or restores the old one.
// Finished work is wrapped in undo steps.
constexpr int kMaxVertices = 36;
constexpr int16_t kPolygonName = 5089, kSlabName = 5180, kUndoLabel = 4747;
}  // namespace

// ---- Checks and the live record ---------------------------------------------------------

bool PointsAllDistinct(const TEntRec& input, float tol) {
  // Compares only the newest point with the earlier ones, which is enough when every point is
  // checked as it is added. The comparison is in the plane, so points differing only in z count as
  // equal.
  const int n = input.ply.npnts;
  if (n < 2) return true;
  const TVec3 last = input.ply.poly[n - 1];
  for (int i = 0; i < n - 1; ++i) {
    const TVec3 p = input.ply.poly[i];
    if (PointsNear2D(p, last, tol)) return false;
  }
  return true;
}

// Tests one edge against the older ones for a crossing. Fewer than three points cannot cross and
// pass at once.
bool NewEdgeClear(const TEntRec& input, bool closing) {
  const int n = input.ply.npnts;
  if (n < 3) return true;
  const TVec3* v = input.ply.poly;
  // The new edge a-b: from vertex n-1 to n, or the closing edge n to 1.
  const int a = closing ? n - 1 : n - 2, b = closing ? 0 : n - 1;
  for (int i = 0; i < n - 1; ++i) {
    const int j = i + 1;  // the older edge i-j
    // Edges that share a vertex with the new one touch it by nature and are skipped, as is the
    // edge itself. With four points the new edge is 2-3, so only 0-1 is tested; for the closing
    // edge 3-0 only 1-2 is.
    if (i == a || i == b || j == a || j == b) continue;
    TVec3 x{};
    if (IntersectSegments(v[a], v[b], v[i], v[j], x)) return false;
  }
  return true;
}

// Builds the prompt as ordinal, element name and ending. Str255 keeps its length in byte 0 and its
// text from byte 1, which is why the loops start at 1 and raise out[0] with each character.
void PointOrdinalPrompt(int16_t n, int16_t element, PStr out, int cap) {
  Str255 style, elem;
  GetMsg(5046, style);
  GetMsg(element, elem);
  // A message starting with an asterisk selects the form with a suffix that depends on the number;
  // any other text selects the fixed wording.
  if (style[0] > 0 && style[1] == '*') {
    MsgSet(out, cap, 5036);
    MsgAddInt(out, cap, n);
    // The English-style suffix: st, nd, rd from positions 4, 7 and 10 of
    // message 5292 (th at position 1), 11 to 19 all th.
    Str255 suffixes;
    GetMsg(5292, suffixes);
    int at = 1;
    // Numbers ending in 10 to 20 keep the first suffix. So 3 takes position 10, 12 stays at
    // position 1, and 21 takes position 4 because 21 is above 20 and ends in 1.
    if (n % 100 < 10 || n % 100 > 20) {
      if (n % 10 == 1) at = 4;
      else if (n % 10 == 2) at = 7;
      else if (n % 10 == 3) at = 10;
    }
    // Copies two characters, stopping early if the suffix message is short or the output is full.
    for (int i = at; i < at + 2 && i <= suffixes[0] && out[0] < cap; ++i) out[++out[0]] = suffixes[i];
    MsgAdd(out, cap, 5037);
  } else {
    MsgSet(out, cap, 5047);
    MsgAddInt(out, cap, n);
    MsgAdd(out, cap, 5050);
  }
  for (int i = 1; i <= elem[0] && out[0] < cap; ++i) out[++out[0]] = elem[i];
  MsgAdd(out, cap, 5291);
}

// Turns the entered points into an entity: picks the height, flattens the points to it, then
// carries them to drawing coordinates when an inverse matrix is given. It also changes the input,
// overwriting every z with the chosen height.
void PolygonFromInput(TEntRec& input, const TCreate3DSettings& k, float base, float top, const TMat4* inverse,
                      bool visible, bool closingVisible, TEntRec& out) {
  const bool slab = k.shape == 2;
  float z = base, t = 0;
  if (slab) {
    // Mode 1 starts at the base and mode 2 at the top, both with the set thickness; otherwise the
    // slab spans base to top. With base 0, top 250 and thickness 20 the start and thickness are 0
    // and 20, 250 and 20, or 0 and 250.
    if (k.slabMode == 1) t = k.thickness;
    else if (k.slabMode == 2) z = top, t = k.thickness;
    else t = top - base;
  } else {
    switch (k.rectMode) {
      case 0: z = base; break;
      case 1: z = k.free1; break;
      case 2: z = k.free2; break;
      default: z = top; break;
    }
  }
  const int n = input.ply.npnts;
  for (int i = 0; i < n; ++i) input.ply.poly[i].z = z;
  // The thickness is held as a point, the first vertex raised by t, and not as a number. That lets
  // it go through the same transformation as the vertices below.
  input.ply.thick = input.ply.poly[0];
  input.ply.thick.z += t;
  out.kind = slab ? VXEntSlb : VXEntPly;
  out.ply.slab = slab ? 1 : 0;
  out.ply.convex = 1;
  out.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) {
    TVec3 p = input.ply.poly[i];
    if (inverse) MatrixTransformCopy(p, *inverse);
    out.ply.poly[i] = p;
    out.ply.isln[i] = visible ? 1 : 0;
  }
  TVec3 extra = input.ply.thick;
  if (inverse) MatrixTransformCopy(extra, *inverse);
  out.ply.thick = extra;
  // Flag i belongs to the edge from vertex i to the next, so the last flag is the closing edge. It
  // can be hidden while the outline is still open.
  if (n > 0) out.ply.isln[n - 1] = visible && closingVisible ? 1 : 0;
}

// ---- Command 1012 ------------------------------------------------------------------------

namespace {

enum : int16_t { kPoint = 1, kView = 2, kEscape = 3, kThickness = 4, kFree1 = 5, kFree2 = 6 };

// Everything that must outlast a prompt lives here, because the command returns between question
// and answer. step tells the resumed command which field holds the reply.
struct TPolygonState {
  int16_t step, saved;
  TEntRec input;  // the points as entered, view coordinates
  TEntRec live;   // the entity in the drawing; own is nil until stored
  TPointArgRec point;
  float value;
  TGetLengthKeysArgs length;
  TEscapeArgRec escape;
};

float Base() { return KernelGlobals->CurBase; }
float Top() { return KernelGlobals->CurHite; }
// Null outside the view kinds that IsViewKindOne accepts; PolygonFromInput then leaves the points
// untransformed.
const TMat4* Inverse() { return IsViewKindOne(CurrentViewKind()) ? &WorkingView().inverse : nullptr; }
// A tolerance set by the user wins; 0 means one step at the current view scale.
float Tolerance() {
  const float t = Create3DSettings().pointTol;
  return t > 0 ? t : std::sqrt(ViewScaleSquared());
}
bool Slab() { return Create3DSettings().shape == 2; }
int16_t ElementName() { return Slab() ? kSlabName : kPolygonName; }

// A nil own address marks an entity not yet in the drawing. PolygonLiveUpdate and Leave both
// decide by it whether there is anything to erase.
void ResetLive(TEntRec& e) {
  EntInit(e, VXEntPly);
  e.ply.npnts = 0;
  SetNil(e.own);
}

// The live entity brought up to the input record: erased, rebuilt, drawn
// and stored (added, written, or deleted when no vertex is left).
void PolygonLiveUpdate(TPolygonState& s, bool visible, bool closingVisible) {
  TEntRec& e = s.live;
  const bool stored = !IsNil(e.own);
  if (stored) {
    // The old picture has to be erased before the record is rebuilt, since erasing draws the
    // outline still held in e.
    DrawEnt(e, 0, 0);
    // If the stored record cannot be read any more, the address is dropped and the entity is added
    // anew below.
    if (!EntGet(e, e.own)) SetNil(e.own);
  }
  PolygonFromInput(s.input, Create3DSettings(), Base(), Top(), Inverse(), visible, closingVisible, e);
  EntSetProps(e, Dwg()->pen);
  if (e.ply.npnts > 0) {
    if (IsNil(e.own)) {
      e.layer = DwgCurLayer();
      // On a failed add the address stays nil, which PolygonFinish later reports as false and so
      // ends the command.
      if (!EntAdd(e, Dwg()->pen, DwgCurLayer())) {
        SetNil(e.own);
        ReportAddFailed();
        return;
      }
    } else {
      EntUpdate(e);
    }
    DrawEnt(e, 1, 0);
  } else if (!IsNil(e.own)) {
    // Reached when the last point has been taken back or the outline cleared; the stored entity
    // goes too.
    EntDelete(e);
    SetNil(e.own);
  }
}


// Keeps the live entity as it stands and starts the next one.
bool PolygonFinish(TPolygonState& s) {
  // This last update shows the closing edge, which stays hidden while points are being asked for.
  PolygonLiveUpdate(s, true, true);
  if (IsNil(s.live.own)) return false;
  EntAssignCadid(s.live);
  if (DbLinkAuto() && EntApplyCurrentDbLink(s.live)) EntUpdate(s.live);
  UndoNoteAdded(s.live);
  LyrEndLastGroup(DwgCurLayer());
  s.input.ply.npnts = 0;
  // Clearing the address hands the finished entity over to the drawing. Leave would otherwise
  // delete it on the way out.
  ResetLive(s.live);
  return true;
}

// The finish as its own undo step; false ends the command.
bool FinishStep(TPolygonState& s) {
  // The step is ended whether or not the finish succeeded, so begin and end stay paired.
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  const bool ok = PolygonFinish(s);
  UndoEndStep(kUndoLabel);
  return ok;
}

// Shows the heights now in force: base and top for a spanning slab, one height and the thickness
// for the other slab modes, and a single height for a face.
void HeightInfo() {
  const TCreate3DSettings& k = Create3DSettings();
  Str255 t;
  auto add = [&](int16_t msg, float v, bool first, bool sign) {
    if (first) MsgSet(t, 255, msg);
    else MsgAdd(t, 255, msg);
    if (sign) MsgAddDisSigned(t, 255, true, v);
    else MsgAddDis(t, 255, v);
  };
  if (Slab()) {
    if (k.slabMode == 3) {
      add(5742, Base(), true, false);
      add(5743, Top(), false, false);
    } else {
      add(k.slabMode == 2 ? 5745 : 5744, k.slabMode == 2 ? Top() : Base(), true, false);
      add(5746, k.thickness, false, true);
    }
  } else {
    static constexpr int16_t kMsg[4] = {5744, 5592, 5594, 5745};
    const float v[4] = {Base(), k.free1, k.free2, Top()};
    // The mask keeps the index inside both four-entry tables whatever the stored mode is.
    const int m = k.rectMode & 3;
    add(kMsg[m], v[m], true, false);
  }
  ShowInfoText(t);
}

// Offers only keys that make sense at this point count: taking back needs one point, clearing
// needs three, and key 20 changes its label at three, when it closes the outline instead of
// leaving.
void PolygonKeys(const TPolygonState& s) {
  const TCreate3DSettings& k = Create3DSettings();
  const int n = s.input.ply.npnts;
  ShowMenuName(Slab() ? -99 : -40);
  ClearFunctionKeys();
  if (Slab()) {
    static constexpr int16_t kLabels[3] = {4826, 4827, 4828};
    for (int16_t m = 1; m <= 3; ++m) SetToggleKeyMsg(m, kLabels[m - 1], k.slabMode == m, true);
    SetFunctionKeyMsg(4, 4829, true);
  } else {
    static constexpr int16_t kLabels[4] = {4840, 4842, 4843, 4841};
    for (int16_t m = 0; m < 4; ++m) SetToggleKeyMsg(int16_t(m + 1), kLabels[m], k.rectMode == m, true);
    SetFunctionKeyMsg(14, 4438, true);
    SetFunctionKeyMsg(15, 4442, true);
  }
  if (n >= 1) SetFunctionKeyMsg(17, 4383, true);
  if (n >= 3) SetFunctionKeyMsg(18, 3478, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, n < 3 ? 3480 : 3504, true);
  RedrawFunctionKeys();
}

// Sets up keys, prompt, rubber line and live entity, then asks for the next point. Most branches
// of the command return here, so it is also the place where changed points reach the drawing.
int16_t AskPoint(TPolygonState& s) {
  s.step = kPoint;
  if (WorkingView().kind == 3) SetViewKind(4);
  PolygonKeys(s);
  Str255 prompt;
  PointOrdinalPrompt(int16_t(s.input.ply.npnts + 1), ElementName(), prompt, 255);
  ShowPromptText(prompt);
  TDragState& d = DragState();
  DragClear();
  const int n = s.input.ply.npnts;
  if (n >= 1) {
    // The rubber line and the reference point both start at the last entered vertex.
    d.DragBase = KernelGlobals->RefPoint = s.input.ply.poly[n - 1];
    d.DragRubberLine = 1;
  }
  // Everything but the closing edge is shown: with three points, edges 0-1 and 1-2 are visible and
  // 2-0 is not.
  PolygonLiveUpdate(s, true, false);
  s.point = TPointArgRec{};
  s.point.defaultMode = 0;
  int16_t result = 0;
  CallGetPoint(4, s.point, result);
  return result;
}

int16_t AskLength(TPolygonState& s, int16_t step, int16_t prompt, float start) {
  s.saved = kPoint;
  s.step = step;
  if (step == kThickness) ShowMenuName(-99);
  PromptMsg(prompt);
  // The start value sits in the state and the call gets its address; the resumed command reads the
  // answer from the same field.
  s.value = start;
  s.length = TGetLengthKeysArgs{};
  int16_t result = 0;
  CallGetLengthKeys(0, &s.value, 0, s.length, result);
  return result;
}

void Refuse(int16_t info, bool alert) {
  if (alert) SignalAlert(4);
  InfoMsg(info);
}

// A point came: appended and checked; false ends the command.
bool TakePoint(TPolygonState& s) {
  TEntRec& in = s.input;
  const int n = in.ply.npnts + 1;
  in.ply.poly[n - 1] = s.point.point;
  in.ply.npnts = int16_t(n);
  if (n <= 2) return true;
  const bool distinct = PointsAllDistinct(in, Tolerance());
  // Three points need no crossing test, since every edge of a triangle touches the other two. The
  // question is only whether the third repeats an earlier one.
  if (n == 3) {
    if (distinct) return true;
    const bool first = PointsNear2D(in.ply.poly[0], in.ply.poly[2], Tolerance());
    in.ply.npnts = 2;
    // The third point matched the second, not the first: it is dropped and asked for again.
    if (!first) {
      Refuse(5042, true);
      return true;
    }
    // The third point returned to the first, so the two remaining vertices are kept as a finished
    // entity.
    if (!FinishStep(s)) return false;
    Refuse(5338, true);
    return true;
  }
  if (!distinct) {
    in.ply.npnts = int16_t(n - 1);
    Refuse(5042, false);
    return true;
  }
  if (!NewEdgeClear(in, false)) {
    in.ply.npnts = int16_t(n - 1);
    Refuse(5039, false);
    return true;
  }
  // At the limit the outline closes by itself, so the closing edge must be clear as well. If it is
  // not, only this point is refused and 35 remain.
  if (n == kMaxVertices) {
    if (!NewEdgeClear(in, true)) {
      in.ply.npnts = int16_t(n - 1);
      Refuse(5039, false);
      return true;
    }
    if (!FinishStep(s)) return false;
    Refuse(5043, true);
  }
  return true;
}

// A key in the point step; -1 ends the command, 0 asks for the next point,
// anything else is the result to hand back.
constexpr int16_t kAgain = 0x7FFF, kEnd = -1;
// Acts on a function key by slot number. kEnd leaves the command and kAgain asks for the next
// point; every other value is a result code that PolygonCmd returns unchanged.
int16_t TakeKey(TPolygonState& s) {
  TCreate3DSettings& k = Create3DSettings();
  TEntRec& in = s.input;
  const int n = in.ply.npnts;
  // Uses the slot that came with the answer if there is one, otherwise looks it up from the key
  // code.
  const int16_t slot = s.point.keySlot > 0 ? s.point.keySlot : FnKeyIndex(s.point.keyCode);
  if (Slab() && slot >= 1 && slot <= 3) {
    k.slabMode = slot;
    HeightInfo();
  } else if (Slab() && slot == 4) {
    return AskLength(s, kThickness, 5177, k.thickness);
  } else if (!Slab() && slot >= 1 && slot <= 4) {
    // Keys count from 1 and modes from 0, so key 3 selects mode 2.
    static constexpr int16_t kMode[4] = {0, 1, 2, 3};
    k.rectMode = kMode[slot - 1];
    HeightInfo();
  } else if (!Slab() && (slot == 14 || slot == 15)) {
    return AskLength(s, slot == 14 ? kFree1 : kFree2, slot == 14 ? 5188 : 5195, slot == 14 ? k.free1 : k.free2);
  } else if (slot == 17 && n >= 1) {
    // Lowering the count is enough to drop the last point. With three points, two remain and
    // poly[1] becomes the reference point.
    in.ply.npnts = int16_t(n - 1);
    if (n - 1 >= 1) {
      KernelGlobals->RefPoint = in.ply.poly[n - 2];
      KernelGlobals->RefPointValid = 1;
    }
  } else if (slot == 18 && n >= 3) {
    in.ply.npnts = 0;
  } else if (slot == 19) {
    if (!CommandBuilt(kCmdView)) {
      ShowCommandUnavailable(kCmdView);
      return kAgain;
    }
    // Hides all edges before the view command runs; the AskPoint on return makes them visible
    // again.
    PolygonLiveUpdate(s, false, false);
    s.saved = kPoint;
    s.step = kView;
    return kCmdView;
  } else if (slot == 20) {
    // Key 20 has several meanings: with no points it leaves, with one or two it discards them, and
    // with three or more it closes the outline. The crossing test starts at four points, since a
    // triangle cannot cross itself.
    if (n == 0) return kEnd;
    if (n < 3) {
      in.ply.npnts = 0;
    } else if (n > 3 && !NewEdgeClear(in, true)) {
      InfoMsg(5039);
    } else {
      PolygonLiveUpdate(s, true, true);
      PolyAreaInfo(s.live);
      if (!FinishStep(s)) return kEnd;
    }
  } else if (slot < 0) {
    // A negative slot is not a function key here and goes to the global key handling.
    s.saved = kPoint;
    s.step = kEscape;
    s.escape = TEscapeArgRec{};
    int16_t result = 0;
    CallGlobalEscape(s.point.keyCode, s.escape, result);
    return result;
  }
  return kAgain;
}

// Removes an unfinished entity from screen and drawing. Finished ones are untouched, because
// ResetLive has already cleared their address.
void Leave(TPolygonState& s) {
  DragClear();
  if (!IsNil(s.live.own)) {
    DrawEnt(s.live, 0, 0);
    EntDelete(s.live);
    SetNil(s.live.own);
  }
  s.step = 0;
}

}  // namespace

// Supplies the start, resume and leave handlers to RunCmdPrompts, all working on the same
// TPolygonState.
int16_t PolygonCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPolygonState, TStatePlace::kAligned> kPrompts{
      [](TPolygonState& s, void*) -> int16_t {
        // The face and slab menus choose the shape through the object mode word.
        const int16_t objectMode = GetLeI16(Dwg()->view + kVsObjectMode);
        // Other object modes leave the shape as it was last set.
        if (objectMode == 1 || objectMode == 2) Create3DSettings().shape = objectMode;
        EntInit(s.input, VXEntPly);
        s.input.ply.npnts = 0;
        ResetLive(s.live);
        return AskPoint(s);
      },
      [](TPolygonState& s) -> int16_t {
        TCreate3DSettings& k = Create3DSettings();
        // Answers from the view, escape and length prompts are dealt with first, since s.point
        // still holds the earlier point answer at that time.
        switch (s.step) {
          case kView: return AskPoint(s);
          case kEscape: PolygonLiveUpdate(s, true, true); return AskPoint(s);
          case kThickness: k.thickness = s.value; HeightInfo(); return AskPoint(s);
          case kFree1: k.free1 = s.value; HeightInfo(); return AskPoint(s);
          case kFree2: k.free2 = s.value; HeightInfo(); return AskPoint(s);
          default: break;
        }
        DragClear();
        if (s.point.resultKind != 0) {
          const int16_t r = TakeKey(s);
          if (r == kEnd) {
            Leave(s);
            return kResultDone;
          }
          if (r != kAgain) return r;
          return AskPoint(s);
        }
        if (!TakePoint(s)) {
          Leave(s);
          return kResultDone;
        }
        return AskPoint(s);
      },
      [](TPolygonState& s) {
        if (Dwg()) Leave(s);
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}


// ---- Editing: geometry ------------------------------------------------------------------

namespace {
TVec3 Sub(const TVec3& a, const TVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TVec3 Add(const TVec3& a, const TVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
float Len(const TVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

// Returns the vertex index nearest to p as seen in the view, or -1 when no vertex could be
// transformed. Squared distances suffice for comparing, and on a tie the lower index stays.
int PolygonNearestVertex(const TEntRec& e, const TVec3& p, const TMat4& view) {
  TDrawOpts o;
  DrawOptsInitPick(o);
  int best = -1;
  float bestD = 0;
  for (int i = 0; i < e.ply.npnts; ++i) {
    TVec3 v = e.ply.poly[i];
    if (!DrawXformPoint(o, v, view, false)) continue;
    const float d = DistanceSquared2D(v, p);
    if (best < 0 || d < bestD) best = i, bestD = d;
  }
  return best;
}

int PolygonNearestEdge(const TEntRec& e, const TVec3& p, const TMat4& view) {
  TDrawOpts o;
  DrawOptsInitPick(o);
  const int n = e.ply.npnts;
  int best = -1;
  float bestD = 0;
  for (int i = 0; i < n && n >= 2; ++i) {
    // Edge i runs from vertex i to the next, and the remainder closes the ring: with four
    // vertices, edge 3 runs from 3 to 0.
    TVec3 a = e.ply.poly[i], b = e.ply.poly[(i + 1) % n];
    if (!DrawXformLine(o, a, b, false, view)) continue;
    const float d = DistanceSquaredToSegment2D(a, b, p);
    if (best < 0 || d < bestD) best = i, bestD = d;
  }
  return best;
}

// Gives the cosine of the angle between the polygon's normal and the view direction: near 1 or -1
// when seen flat, near 0 when seen from the edge.
float PolygonSeenEdgeOn(const TEntRec& e, const TMat4& inverse) {
  TVec3 normal{}, dir{};
  float d = 0;
  PolygonPlane(e.ply.poly, e.ply.npnts, normal, d);
  MatrixZAxis(inverse, dir);
  const float ln = Len(normal), ld = Len(dir);
  // A normal or direction without length also gives 0, so callers treat such a polygon as seen
  // edge-on, and the division below never meets a zero.
  if (ln < 1e-6f || ld < 1e-6f) return 0;
  return (normal.x * dir.x + normal.y * dir.y + normal.z * dir.z) / (ln * ld);
}

// Returns true when the change must be refused: a triangle without area, or an edge at vertex k
// that crosses another one in the view. WriteChange relies on this sense.
bool PolygonChangeValid(const TEntRec& e, int k, const TMat4& view) {
  const int n = e.ply.npnts;
  if (n == 3) return Polygon3DArea(e) == 0;
  if (n < 3) return false;
  TVec3 q[36];
  for (int i = 0; i < n; ++i) MatrixTransformTo2D(e.ply.poly[i], view, q[i]);
  // Only the two edges that meet at k have moved, so only these are tested. With n = 4 and k = 1,
  // edge 0-1 is tested against 2-3 and edge 1-2 against 3-0.
  const int before = (k + n - 1) % n, after = (k + 1) % n;
  const int mine[2][2] = {{before, k}, {k, after}};
  for (const auto& m : mine) {
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      if (i == m[0] || i == m[1] || j == m[0] || j == m[1]) continue;
      TVec3 x{};
      if (IntersectSegments(q[m[0]], q[m[1]], q[i], q[j], x)) return true;
    }
  }
  return false;
}

namespace {

// The view point on the polygon's plane along the view direction.
bool OntoPlane(const TEntRec& e, const TVec3& viewPoint, const TMat4& inverse, TVec3& out) {
  TVec3 normal{}, dir{};
  float d = 0;
  if (!PolygonPlane(e.ply.poly, e.ply.npnts, normal, d)) return false;
  const float plane[4] = {normal.x, normal.y, normal.z, d};
  out = viewPoint;
  MatrixTransformCopy(out, inverse);
  MatrixZAxis(inverse, dir);
  return PlaneIntersectLine(out, dir, plane);
}

// The changed record written when valid, else the stored one kept.
bool WriteChange(TEntRec& e, const TEntRec& old, int k, const TMat4& view) {
  // On refusal the caller's record gets its old contents back, so it still matches what is stored.
  if (PolygonChangeValid(e, k, view)) {
    e = old;
    return false;
  }
  // The picture on screen is the old outline, so that one has to be erased, not the changed
  // record.
  TEntRec shown = old;
  DrawEnt(shown, 0, 0);
  PolyAreaInfo(e);
  EntUpdate(e);
  DrawEnt(e, 1, 0);
  return true;
}

}  // namespace

// Splits edge a with a new vertex at a + 1. Fails without changing the record when it already has
// 36 vertices, the index is out of range or the point has no place on the plane.
bool PolygonInsertVertex(TEntRec& e, int a, const TVec3& viewPoint, const TMat4& view, const TMat4& inverse) {
  const int n = e.ply.npnts;
  TVec3 p{};
  if (n >= kMaxVertices || a < 0 || a >= n || !OntoPlane(e, viewPoint, inverse, p)) return false;
  const TEntRec old = e;
  UndoNoteChanged(e);
  // Moves from the end so that nothing is overwritten before it is copied. With n = 4 and a = 1,
  // vertex 3 goes to 4 and 2 to 3, leaving 2 free for the new point.
  for (int i = n; i > a + 1; --i) {
    e.ply.poly[i] = e.ply.poly[i - 1];
    e.ply.isln[i] = e.ply.isln[i - 1];
  }
  e.ply.poly[a + 1] = p;
  // The first half of the split edge keeps its flag in isln[a]; the second half always becomes
  // visible.
  e.ply.isln[a + 1] = 1;
  e.ply.npnts = int16_t(n + 1);
  return WriteChange(e, old, a + 1, view);
}

bool PolygonMoveVertex(TEntRec& e, int a, const TVec3& viewPoint, const TMat4& view, const TMat4& inverse) {
  TVec3 p{};
  if (a < 0 || a >= e.ply.npnts || !OntoPlane(e, viewPoint, inverse, p)) return false;
  const TEntRec old = e;
  UndoNoteChanged(e);
  // The thickness point is stored relative to nothing, so its offset from vertex 0 is taken before
  // the move and added back after. Moving vertex 0 therefore carries it along, and moving another
  // vertex leaves it in place.
  const TVec3 rise = Sub(e.ply.thick, e.ply.poly[0]);
  e.ply.poly[a] = p;
  e.ply.thick = Add(e.ply.poly[0], rise);
  return WriteChange(e, old, a, view);
}

// Needs at least four vertices, so a triangle remains at the least.
bool PolygonDeleteVertex(TEntRec& e, int a) {
  const int n = e.ply.npnts;
  if (n < 4 || a < 0 || a >= n) return false;
  UndoNoteChanged(e);
  DrawEnt(e, 0, 0);
  // When vertex 0 goes, vertex 1 becomes the first, so a slab's thickness point is shifted to
  // stand over it. This must come before the loop, which overwrites vertex 0.
  if (e.kind == VXEntSlb && a == 0) e.ply.thick = Add(e.ply.poly[1], Sub(e.ply.thick, e.ply.poly[0]));
  for (int i = a; i < n - 1; ++i) {
    e.ply.poly[i] = e.ply.poly[i + 1];
    // The deleted vertex takes its own edge flag with it; the edge that now bridges the gap uses
    // the flag of the vertex before.
    e.ply.isln[i] = e.ply.isln[i + 1];
  }
  e.ply.npnts = int16_t(n - 1);
  PolyAreaInfo(e);
  EntUpdate(e);
  DrawEnt(e, 1, 0);
  return true;
}

// An index outside the outline is ignored. The erase comes before the flag changes, so the old
// edge is drawn away as it was.
void PolygonToggleEdge(TEntRec& e, int a) {
  if (a < 0 || a >= e.ply.npnts) return;
  UndoNoteChanged(e);
  DrawEnt(e, 0, 0);
  e.ply.isln[a] = e.ply.isln[a] ? 0 : 1;
  EntUpdate(e);
  DrawEnt(e, 1, 0);
}

// ---- Command 1052 ------------------------------------------------------------------------

namespace {

enum : int16_t { kOpInsert = 0, kOpDelete = 1, kOpMove = 2, kOpToggle = 3, kOpAllOn = 4, kOpAllOff = 5 };
// The numbering matters: EditKey passes keys to the global handling only for steps up to
// kEdMoveTo, so the escape and selection steps have to stay above it.
enum : int16_t { kEdIdle = 1, kEdView = 2, kEdEdge = 3, kEdInsertAt = 4, kEdVertex = 5, kEdMoveTo = 6,
                 kEdEscape = 7, kEdSelect = 8 };

// vertex and edge index into poly as it was picked. After each successful insertion or move the
// command goes back to picking, so they are not reused on a changed outline.
struct TPolygonEditState {
  int16_t step, saved;
  TEntRec poly;
  int16_t op, vertex, edge;
  TEntScan scan;
  TPointArgRec point;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
  TEscapeArgRec escape;
};

// The working view's matrices in a 3D view, the unit matrix in the plan.
const TMat4& UnitMatrix() {
  static const TMat4 unit = [] {
    TMat4 m;
    geo::MatrixUnit(m);
    return m;
  }();
  return unit;
}
const TMat4& ViewMatrix() { return IsViewKindOne(CurrentViewKind()) ? WorkingView().active : UnitMatrix(); }
const TMat4& InverseMatrix() { return IsViewKindOne(CurrentViewKind()) ? WorkingView().inverse : UnitMatrix(); }

// A polygon or slab at the point and its nearest vertex or edge.
bool PolygonPick(TEntRec& e, int16_t& index, const TVec3& p, bool edge) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntPly);
  ScanAddType(scan, VXEntSlb);
  ScanUsableLayersOnly(scan);
  if (!EntPick(e, p, scan, true, false)) return false;
  PolyAreaInfo(e);
  const int i = edge ? PolygonNearestEdge(e, p, ViewMatrix()) : PolygonNearestVertex(e, p, ViewMatrix());
  if (i < 0) {
    InfoMsg(5012);
    SignalAlert(4);
    return false;
  }
  index = int16_t(i);
  return true;
}

void ExitKeys() {
  ClearFunctionKeys();
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t AskEditPoint(TPolygonEditState& s, int16_t step, int16_t menu, int16_t prompt, int16_t mode) {
  s.step = step;
  ShowMenuName(menu);
  PromptMsg(prompt);
  // Clears the previous answer, so its resultKind and key cannot be taken for the new one.
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(mode, s.point, result);
  return result;
}

// Shows keys, menu, prompt and drag lines for the current step and asks for its input. It depends
// only on the state, so returning from a view change or a refused edit simply calls it again.
int16_t EditShow(TPolygonEditState& s) {
  DragClear();
  switch (s.step) {
    case kEdEdge:
      ExitKeys();
      return s.op == kOpInsert ? AskEditPoint(s, kEdEdge, -207, 5414, 4) : AskEditPoint(s, kEdEdge, -214, 5626, 4);
    case kEdInsertAt: {
      ExitKeys();
      const int n = s.poly.ply.npnts;
      TVec3 a = s.poly.ply.poly[s.edge], b = s.poly.ply.poly[(s.edge + 1) % n];
      // The edge's ends are in drawing coordinates, while the drag lines need view coordinates.
      MatrixTransformCopy(a, ViewMatrix());
      MatrixTransformCopy(b, ViewMatrix());
      DragTwoLines(a, b, false, s.poly.color);
      return AskEditPoint(s, kEdInsertAt, -207, 5451, 4);
    }
    case kEdVertex:
      ExitKeys();
      return s.op == kOpDelete ? AskEditPoint(s, kEdVertex, -208, 5429, 5) : AskEditPoint(s, kEdVertex, -209, 5430, 5);
    case kEdMoveTo: {
      if (WorkingView().kind == 3) SetViewKind(4);
      ExitKeys();
      const int n = s.poly.ply.npnts;
      // The drag lines run from the two neighbours of the moving vertex; adding n before the
      // remainder keeps vertex 0 from giving a negative index.
      TVec3 a = s.poly.ply.poly[(s.vertex + n - 1) % n], b = s.poly.ply.poly[(s.vertex + 1) % n];
      MatrixTransformCopy(a, ViewMatrix());
      MatrixTransformCopy(b, ViewMatrix());
      DragTwoLines(a, b, false, s.poly.color);
      return AskEditPoint(s, kEdMoveTo, -209, 5454, 4);
    }
    case kEdSelect: {
      ExitKeys();
      ShowMenuName(s.op == kOpAllOn ? -282 : -283);
      ScanInitDefault(s.scan);
      s.sel = TSelectMsgArgRec{};
      int16_t result = 0;
      CallSelectEntities(s.op == kOpAllOn ? 5759 : 5760, &s.scan, s.fence, result, s.sel);
      return result;
    }
    default: break;
  }
  s.step = kEdIdle;
  ClearFunctionKeys();
  static constexpr int16_t kKeys[6][2] = {{1, 4535}, {2, 4536}, {3, 4537}, {5, 4542}, {6, 4610}, {7, 4611}};
  for (const auto& k : kKeys) SetFunctionKeyMsg(k[0], k[1], true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  return AskEditPoint(s, kEdIdle, 152, 5427, 4);
}

// Sets every edge flag, the closing edge included, of each selected polygon and slab, all as one
// undo step.
void SetAllEdges(TPolygonEditState& s, bool visible) {
  UndoBeginStep();
  // Works on a copy, so the narrowed type and layer filter does not stay in the state's scan.
  TEntScan walk = s.scan;
  ScanAddType(walk, VXEntPly);
  ScanAddType(walk, VXEntSlb);
  ScanUsableLayersOnly(walk);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    UndoNoteChanged(e);
    DrawEnt(e, 0, 0);
    for (int i = 0; i < e.ply.npnts; ++i) e.ply.isln[i] = visible ? 1 : 0;
    EntUpdate(e);
    DrawEnt(e, 1, 0);
  }
  UndoEndStep(visible ? 4610 : 4611);
}

// One undo step around an edit; false when the edit was refused.
template <typename Edit>
bool EditStep(int16_t label, Edit edit) {
  UndoBeginStep();
  const bool ok = edit();
  UndoEndStep(label);
  return ok;
}

// While idle a key chooses an operation and its first step; elsewhere key 20 goes back one level.
int16_t EditKey(TPolygonEditState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (s.step == kEdIdle) {
    static constexpr int16_t kOps[8][3] = {{1, kOpInsert, kEdEdge}, {2, kOpDelete, kEdVertex},
                                           {3, kOpMove, kEdVertex}, {5, kOpToggle, kEdEdge},
                                           {6, kOpAllOn, kEdSelect}, {7, kOpAllOff, kEdSelect}};
    if (slot == 20) return kResultDone;
    for (const auto& o : kOps)
      if (o[0] == slot) {
        s.op = o[1];
        s.step = o[2];
      }
  } else if (slot == 20) {
    if (s.step == kEdInsertAt || s.step == kEdMoveTo) {
      // The outline is drawn again before returning to the picking step that led here.
      DrawEnt(s.poly, 1, 0);
      s.step = s.step == kEdInsertAt ? kEdEdge : kEdVertex;
    } else {
      s.step = kEdIdle;
    }
  } else if (slot < 0 && s.step <= kEdMoveTo) {
    // The present step is remembered so that the resumed command can restore it after the global
    // handling.
    s.saved = s.step;
    s.step = kEdEscape;
    s.escape = TEscapeArgRec{};
    int16_t result = 0;
    CallGlobalEscape(key, s.escape, result);
    return result;
  }
  if (slot == 19 && CommandBuilt(kCmdView)) {
    s.saved = s.step;
    s.step = kEdView;
    return kCmdView;
  }
  return EditShow(s);
}

// Handles a point according to the step. A failed pick or refused edit leaves the step unchanged,
// so the EditShow at the end asks the same question again.
int16_t EditPoint(TPolygonEditState& s) {
  const TVec3 p = s.point.point;
  switch (s.step) {
    case kEdEdge: {
      int16_t edge = 0;
      if (!PolygonPick(s.poly, edge, p, true)) break;
      s.edge = edge;
      if (s.op == kOpToggle) {
        EditStep(4542, [&] { PolygonToggleEdge(s.poly, edge); return true; });
      } else if (s.poly.ply.npnts > 35) {
        InfoMsg(5455);
        SignalAlert(4);
      } else if (std::fabs(PolygonSeenEdgeOn(s.poly, InverseMatrix())) < 0.1f) {
        InfoMsg(2423);
      } else {
        s.step = kEdInsertAt;
      }
      break;
    }
    case kEdInsertAt:
      if (EditStep(4535, [&] { return PolygonInsertVertex(s.poly, s.edge, p, ViewMatrix(), InverseMatrix()); }))
        s.step = kEdEdge;
      break;
    case kEdVertex: {
      int16_t vertex = 0;
      if (!PolygonPick(s.poly, vertex, p, false)) break;
      s.vertex = vertex;
      if (s.op == kOpDelete) EditStep(4536, [&] { return PolygonDeleteVertex(s.poly, vertex); });
      else if (std::fabs(PolygonSeenEdgeOn(s.poly, InverseMatrix())) < 0.1f) InfoMsg(2423);
      else s.step = kEdMoveTo;
      break;
    }
    case kEdMoveTo:
      if (EditStep(4537, [&] { return PolygonMoveVertex(s.poly, s.vertex, p, ViewMatrix(), InverseMatrix()); }))
        s.step = kEdVertex;
      break;
    default: break;
  }
  return EditShow(s);
}

}  // namespace

int16_t PolygonEditCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPolygonEditState, TStatePlace::kAligned> kPrompts{
      [](TPolygonEditState& s, void*) -> int16_t {
        s.step = kEdIdle;
        return EditShow(s);
      },
      [](TPolygonEditState& s) -> int16_t {
        // No new point has arrived after a view change or escape, so this has to come before
        // s.point is read.
        if (s.step == kEdView || s.step == kEdEscape) {
          s.step = s.saved;
          return EditShow(s);
        }
        if (s.step == kEdSelect) {
          if (s.sel.resultKind == 0) SetAllEdges(s, s.op == kOpAllOn);
          else return EditKey(s, s.sel.key);
          return EditShow(s);
        }
        DragClear();
        if (s.point.resultKind != 0) return EditKey(s, s.point.keyCode);
        return EditPoint(s);
      },
      [](TPolygonEditState& s) {
        if (Dwg() && s.step == kEdInsertAt) DrawEnt(s.poly, 1, 0);
        DragClear();
      },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterPolygon3DCommands() {
  static const TCmdEntry kTable[] = {{1012, &PolygonCmd}, {1052, &PolygonEditCmd}};
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
}

// Shows perimeter and area without changing the record. With holes the net area is added before
// the gross one, but only if it can be worked out; the gross area appears in either case.
void PolyAreaInfo(const TEntRec& e) {
  const bool holes = !IsNil(e.ply.firstHole);
  float len = 0, gross = 0, net = 0;
  PolygonPerimeter(e, len, holes);
  EntPolygonArea(e, gross, false);
  Str255 t;
  MsgSet(t, 255, holes ? 6202 : 483);
  MsgAddDis(t, 255, len);
  if (holes && EntPolygonArea(e, net, true)) {
    MsgAdd(t, 255, 6203);
    MsgAddArea(t, 255, std::fabs(net));
  }
  MsgAdd(t, 255, 6153);
  // The sign of the computed area is dropped, so only its size is shown.
  MsgAddArea(t, 255, std::fabs(gross));
  ShowInfoText(t);
}
