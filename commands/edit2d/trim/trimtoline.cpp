// Trim and extend to a line (546): lines, circles and arcs lose their part
// on the side point's side of a boundary line; lines and arcs that stop
// short of it on the other side grow up to it. The boundary and the side
// stay for every further selection until F8 asks for a new boundary.
#include <cmath>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/lineattr.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/grouphelp.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
// Cuts or lengthens selected lines, circles and arcs at a boundary line. Answer and Show lead the
// user from the boundary through the side point to the selection, and TrimRun then walks the
// selected entities inside one undo step. For each, TrimEntityToLine first plans the change in the
// slots of a TTrimResult, by the entity's kind, and then applies it. Planning leaves the record
// alone; SlotApply and ApplyTwo make the changes on freshly read records. Boundary, side point and
// selection scan live in TTrimLineState, so one boundary serves many selections.
constexpr float kTwoPi = float(2 * std::numbers::pi);
constexpr int16_t kMenuTrim = 397, kLabelTrim = 3644;
constexpr int16_t kMsgNotLine = 942, kMsgSeries = 2245;
constexpr int16_t kKeyTrimF1 = 315, kKeyTrimF6 = 320;
// Set 15 is also the pair of the line join, so it is cleared before and after use here.
constexpr int16_t kSetPieces = 14, kSetPiecesB = 12, kSetOnce = 15;

// Side of a point against the boundary: z of (boundary direction) x (P -> first end), both normalised.
float SideValue(const TEntRec& b, const TVec3& p) {
  TVec3 d{}, w{};
  VectorNormalize({b.lin.pt1.x - b.lin.pt2.x, b.lin.pt1.y - b.lin.pt2.y, 0}, d);
  VectorNormalize({b.lin.pt1.x - p.x, b.lin.pt1.y - p.y, 0}, w);
  return d.x * w.y - d.y * w.x;
}

// Lines use the point and arcs the angle; the other value goes unused.
void SlotSet(TTrimCut& c, bool firstEnd, float angle, const TVec3& point = {}) {
  c.valid = true;
  c.firstEnd = firstEnd;
  c.angle = angle;
  c.point = point;
}

// Takes the piece between a1 and a2 out of an arc: the original ends at a1 and its copy starts at
// a2. An arc from 0 to 180 degrees cut at 60 and 120 leaves 0 to 60 and 120 to 180. Needs a1 not
// above a2.
void Split(TTrimResult& r, float a1, float a2) {
  SlotSet(r.slot[0], false, a1);
  SlotSet(r.slot[2], true, a2);
  r.twoPieces = true;
}

// Plans at most one moved end. Parallel lines, and a line wholly on the side of S that does not
// reach the boundary, stay as they are.
void TrimLineByLine(const TEntRec& e, const TEntRec& b, const TVec3& S, TTrimResult& r) {
  TVec3 X{};
  if (!IntersectLines(b.lin.pt1, b.lin.pt2, e.lin.pt1, e.lin.pt2, X)) return;
  const float sS = SideValue(b, S), s1 = SideValue(b, e.lin.pt1) * sS, s2 = SideValue(b, e.lin.pt2) * sS;
  const int16_t place = ClassifyPointOnSegment(e.lin.pt1, e.lin.pt2, X);
  if (place >= 0) {
    // The end on the side of S moves to the crossing. With the boundary on the x axis and S above
    // it, a line from (2, -3) to (2, 4) has its second end moved to (2, 0). An end within the
    // tolerance of the boundary counts for neither side, so nothing is cut.
    if (s1 > 1e-6f && s2 < -1e-6f) SlotSet(r.slot[0], true, 0, X);
    else if (s2 > 1e-6f && s1 < -1e-6f) SlotSet(r.slot[0], false, 0, X);
  } else if (s1 < 1e-6f && s2 < 1e-6f) {
    // Both ends lie on the kept side and the line stops short, so the end nearer to the crossing
    // grows to it.
    SlotSet(r.slot[0], DistanceSquared2D(e.lin.pt1, X) <= DistanceSquared2D(e.lin.pt2, X), 0, X);
  }
}

void TrimCircleByLine(const TEntRec& e, const TEntRec& b, const TVec3& S, TTrimResult& r) {
  TVec3 X1{}, X2{};
  float a1 = 0, a2 = 0;
  if (!CircleLineIntersect(e, b, X1, a1, a2, X2)) return;
  // Orders the crossings so that S lies left of X1 to X2; the counterclockwise arc from a1 to a2
  // is then the part away from S. On a unit circle with X1 (1, 0), X2 (-1, 0) and S (0, -5) the
  // product is 10, no swap is made, and the upper half from 0 to 180 degrees stays.
  if ((X2.x - X1.x) * (S.y - X1.y) - (X2.y - X1.y) * (S.x - X1.x) < 0) {
    std::swap(X1, X2);
    std::swap(a1, a2);
    while (a2 < a1) a2 += kTwoPi;
  }
  SlotSet(r.slot[0], true, a1);
  SlotSet(r.slot[2], false, a2);
}

// Angles in one continuous run: e is above s, and a1 is not above a2. A crossing angle below e
// lies on the arc, one above e lies past its end.
struct TArcCut {
  float s, e, a1, a2;
  int cs, ce;  // the start and the end: 1 on the cut side, -1 on the other, 0 undecided
};

// False, with nothing to trim, if the line misses the full circle or the arc has no extent. An arc
// from 300 to 60 degrees is taken as 300 to 420, and a crossing at 30 has to be read as 390 to
// compare with it.
bool ArcPrepare(const TEntRec& e, const TEntRec& b, const TVec3& S, TArcCut& k) {
  TVec3 X1{}, X2{};
  if (!CircleLineIntersect(e, b, X1, k.a1, k.a2, X2)) return false;
  k.s = e.arc.Startang;
  k.e = e.arc.Endang;
  if (k.e < k.s) k.e += kTwoPi;  // a stored arc may run across the zero direction
  if (!(k.s < k.e)) return false;
  AngleWrapFrom(k.a1, k.e, k.s);
  AngleWrapFrom(k.a2, k.e, k.s);
  // Wrapping can reverse the order of the crossings, and the planning relies on a1 being the first
  // one met from the start.
  if (k.a2 < k.a1) std::swap(k.a1, k.a2);
  const float sS = SideValue(b, S);
  const TVec3 c = e.arc.Center;
  const float rad = e.arc.Radius;
  auto side = [&](float a) {
    const float v = SideValue(b, {c.x + rad * std::cos(a), c.y + rad * std::sin(a), 0}) * sS;
    return v > 1e-6f ? 1 : v < -1e-6f ? -1 : 0;
  };
  k.cs = side(k.s);
  k.ce = side(k.e);
  return true;
}

// The changes when the arc's end is concerned. An end on the cut side goes back to the last
// crossing before it. An end on the kept side grows to the first crossing ahead, so an arc from 0
// to 90 degrees with crossings at 120 and 200 ends at 120; if both crossings are on the arc, the
// middle piece is removed.
void EndPointRows(const TArcCut& k, TTrimResult& r) {
  if (k.ce == 1) {
    if (k.a2 < k.e) SlotSet(r.slot[0], false, k.a2);
    else if (k.a1 < k.e) SlotSet(r.slot[0], false, k.a1);
  } else if (k.ce == -1) {
    if (k.a2 > k.e && k.a1 > k.e) SlotSet(r.slot[0], false, k.a1);
    else if (k.a2 > k.e) SlotSet(r.slot[0], false, k.a2);
    else if (k.a2 < k.e) Split(r, k.a1, k.a2);
  }
}

// For a selection made at a point: whichever of the arc's ends and the two crossings is nearest to
// Q decides which change is meant.
void TrimArcByLinePick(const TEntRec& e, const TEntRec& b, const TVec3& Q, const TVec3& S, TTrimResult& r) {
  TArcCut k{};
  if (!ArcPrepare(e, b, S, k)) return;
  const TVec3 c = e.arc.Center;
  const float rad = e.arc.Radius;
  const TVec3 X1{c.x + rad * std::cos(k.a1), c.y + rad * std::sin(k.a1), 0};
  const TVec3 X2{c.x + rad * std::cos(k.a2), c.y + rad * std::sin(k.a2), 0};
  int16_t nearest = 1;
  NearestOfFour(e, X1, X2, nearest, Q);
  switch (nearest) {
    case 1:
      if (k.cs == 1) {
        if (k.a1 < k.e) SlotSet(r.slot[0], true, k.a1);
      } else if (k.cs == -1) {
        // The start grows backwards to a crossing that was counted past the end, hence one turn
        // less: for an arc from 90 to 180 degrees a crossing at 30 is held as 390, and the start
        // becomes 30.
        if (k.a2 > k.e) SlotSet(r.slot[0], true, k.a2 - kTwoPi);
        else Split(r, k.a1, k.a2);
      }
      break;
    case 2: EndPointRows(k, r); break;
    case 3:
      if (k.cs == 1) {
        if (k.a1 < k.e) SlotSet(r.slot[0], true, k.a1);
      } else if (k.cs == -1) {
        if (k.a2 > k.e) SlotSet(r.slot[0], false, k.a1);
        else Split(r, k.a1, k.a2);
      }
      break;
    default:
      // X2 beyond the arc's end is handled by the end-point rows.
      if (k.a2 > k.e) EndPointRows(k, r);
      else if (k.ce == 1) SlotSet(r.slot[0], false, k.a2);
      else if (k.ce == -1) Split(r, k.a1, k.a2);
      break;
  }
}

// For selections without a deciding point: the ends are handled together from both crossings, and
// an arc on the kept side may grow at both ends.
void TrimArcByLineArea(const TEntRec& e, const TEntRec& b, const TVec3& S, TTrimResult& r) {
  TArcCut k{};
  if (!ArcPrepare(e, b, S, k)) return;
  if (k.a1 < k.e && k.a2 < k.e) {
    // Both ends are on the cut side, so the middle piece between the crossings is what remains.
    if (k.cs == 1 && k.ce == 1) {
      SlotSet(r.slot[0], true, k.a1);
      SlotSet(r.slot[2], false, k.a2);
    } else if (k.cs == -1 || k.ce == -1) {
      Split(r, k.a1, k.a2);
    }
  } else if (k.a1 < k.e) {
    // One crossing is on the arc: the end on the cut side is shortened to it, and the other end
    // grows to the second crossing.
    if (k.cs == -1 && k.ce == 1) {
      SlotSet(r.slot[0], false, k.a1);
      SlotSet(r.slot[2], true, k.a2 - kTwoPi);
    } else if (k.cs == 1 && k.ce == -1) {
      SlotSet(r.slot[0], true, k.a1);
      SlotSet(r.slot[2], false, k.a2);
    }
  } else if (k.cs == -1) {
    // No crossing is on the arc and it lies on the kept side, so both ends grow: 90 to 180 degrees
    // with crossings at 240 and 30 becomes 30 to 240.
    SlotSet(r.slot[0], false, k.a1);
    SlotSet(r.slot[2], true, k.a2 - kTwoPi);
  }
}

// If the entity can no longer be read, the record stays as it was.
void Reread(TEntRec& e) {
  TEntRec fresh{};
  if (EntGet(fresh, e.own)) e = fresh;
}

// The slot's change on the record (read again first).
void SlotApply(const TTrimCut& c, TEntRec& e) {
  Reread(e);
  if (e.kind == 1 || e.kind == 8) {
    TVec3& p = c.firstEnd ? e.lin.pt1 : e.lin.pt2;
    // Only x and y move; the end keeps its own z.
    p.x = c.point.x;
    p.y = c.point.y;
    return;
  }
  if (e.kind == 2) {
    // A circle becomes a full-turn arc first, so that the end this slot does not set has a value
    // too.
    e.kind = 4;
    e.arc.Startang = 0;
    e.arc.Endang = kTwoPi;
  }
  (c.firstEnd ? e.arc.Startang : e.arc.Endang) = c.angle;
  FixAngs(e.arc.Startang, e.arc.Endang);
}

// Applies slots 0 and 2, either as both ends of one entity or, with twoPieces, as one end each of
// the original and a copy.
void ApplyTwo(const TTrimResult& r, TEntRec& e) {
  if (!r.twoPieces) {
    EditDraw(e, 0);
    SlotApply(r.slot[0], e);
    // Has to be stored between the slots: SlotApply reads the record again, and without this the
    // first change would be lost and a circle would come back as a circle.
    EntUpdate(e);
    SlotApply(r.slot[2], e);
    StoreChangedEnt(e);
    EditDraw(e, 1);
    return;
  }
  TEntRec copy{};
  // The copy is made before the original is cut, as it needs the old far end: in the 0 to 180
  // example it would otherwise end at 60 instead of 180. If copying fails, the arc stays whole.
  if (!EntCopy(e, copy, 0)) return;
  Reread(e);
  EditDraw(e, 0);
  SlotApply(r.slot[0], e);
  StoreChangedEnt(e);
  EditDraw(e, 1);
  SlotApply(r.slot[2], copy);
  // A piece of a numbered series gets the series' next number.
  const int16_t n = EntNextSeriesNumber(copy);
  // The sign of the old number is carried over to the new one.
  if (n != 0) copy.user1 = copy.user1 < 0 ? int16_t(-n) : n;
  StoreChangedEnt(copy, true);
  Reread(e);
  EntAddToGroup(copy, e);
  UndoNoteAdded(copy);
  EditDraw(copy, 1);
  SelSetAdd(kSetPieces, copy);
  SelSetAdd(kSetPiecesB, copy);
}
}  // namespace

// Needs an open undo step. The entity is noted before anything is changed, so undo gets the old
// geometry; this happens even if no cut follows.
void TrimEntityToLine(TEntRec& e, const TEntRec& boundary, const TVec3& Q, const TVec3& S, int16_t selMode) {
  UndoNoteChanged(e);
  TTrimResult r{};
  if (boundary.kind != 1 && boundary.kind != 8) return;
  switch (e.kind) {
    case 1: TrimLineByLine(e, boundary, S, r); break;
    case 2: TrimCircleByLine(e, boundary, S, r); break;
    case 4:
      if (selMode == 0 || selMode == 1) TrimArcByLinePick(e, boundary, Q, S, r);
      else TrimArcByLineArea(e, boundary, S, r);
      break;
    default: return;
  }
  // The planners fill slot 0 whenever they plan anything, so an empty slot 0 means the entity is
  // left alone.
  if (!r.slot[0].valid) return;
  if (r.slot[2].valid) {
    ApplyTwo(r, e);
    return;
  }
  EditDraw(e, 0);
  SlotApply(r.slot[0], e);
  StoreChangedEnt(e);
  EditDraw(e, 1);
}

// ---- 546 ----------------------------------------------------------------------------------

namespace {
// `picked` tells a boundary taken from the drawing from one made of two points, and `shown`
// whether its marking is on the screen. `scan` is filled by the selection step and read by TrimRun
// on the following answer, so it has to last between the two.
struct TTrimLineState {
  int32_t state;  // 0 done, 1 first point, 2 second point, 3 pick a line, 4 side point, 5 select, 6 global key
  int32_t saved;
  TEntRec boundary;
  uint8_t shown, firstPass;
  TVec3 side, b1, b2;
  int32_t picked;
  TEntScan scan;
  TVec3 fence[36];
  TPointArgRec pt;
  TSelectMsgArgRec sel;
  TEscapeArgRec esc;
};

// Drawing the marking a second time removes it, so `shown` must be kept in step with the calls.
// The special pen goes on a local copy and does not reach the stored boundary; a picked boundary
// is read again first to follow its entity.
void BoundaryToggle(TTrimLineState& s) {
  TEntRec b = s.boundary;
  if (s.picked) Reread(b);
  TLineAttr pen{8, 3, 1, 0, ScreenToDwgLen(16), 0};
  EntPenSet(b, pen);
  DrawEnt(b, -1, 0);
}

void BoundaryOff(TTrimLineState& s) {
  if (s.shown) BoundaryToggle(s);
  s.shown = 0;
}

void TrimRun(TTrimLineState& s) {
  UndoBeginStep();
  if (Dwg() && !IsNil(Dwg()->scratchLayer)) LyrClearEntities(Dwg()->scratchLayer);
  SelSetClear(kSetPieces);
  SelSetClear(kSetOnce);
  const int16_t mode = EditSettingsGet().selMode;
  const TVec3 Q{s.sel.x, s.sel.y, 0};
  int32_t count = 0;
  // The walk uses a copy of the scan, leaving the one in the state as the selection gave it.
  TEntScan scan = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.user0 == 100) {
      EditInfo(kMsgSeries);
      continue;
    }
    if (!SelSetAdd(kSetOnce, e)) continue;
    // The trim changes a copy, because ScanNext goes on from e as it was read.
    TEntRec work = e;
    TrimEntityToLine(work, s.boundary, Q, s.side, mode);
    // Counts entities handed to the trim, including those that needed no cut.
    ++count;
  }
  SelSetClear(kSetOnce);
  ShowCountMsg(count);
  UndoEndStep(kLabelTrim);
}

// States 1 to 4 are answered through s.pt, state 5 through s.sel.
void Answer(TTrimLineState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.state) {
    case 1:
      if (point) {
        s.b1 = s.pt.point;
        s.state = 2;
      } else if (key == kKeyTrimF1) {
        s.state = 3;
      } else if (key == kKeyExit && HostTrimStep() == 1) {
        // the host's trim stays at its first point
      } else if (key == kKeyExit) {
        // Before the first selection the exit key ends the command; later it returns to selecting.
        s.state = s.firstPass ? 0 : 5;
      }
      break;
    case 2:
      if (point) {
        s.b2 = s.pt.point;
        EntInit(s.boundary, 1);
        s.boundary.lin.pt1 = {s.b1.x, s.b1.y, 0};
        s.boundary.lin.pt2 = {s.b2.x, s.b2.y, 0};
        // This boundary has no entity in the drawing, so it must not be read again by address.
        s.picked = 0;
        s.shown = 1;
        BoundaryToggle(s);
        s.state = 4;
      } else if (key == kKeyExit) {
        s.state = 1;
      }
      break;
    case 3:
      if (point) {
        TEntScan scan;
        ScanInitDefault(scan);
        ScanUsableLayersOnly(scan);
        TEntRec e{};
        if (EntPick(e, s.pt.point, scan, true, false)) {
          if (e.kind == 1 || e.kind == 8) {
            s.boundary = e;
            s.picked = 1;
            s.shown = 1;
            BoundaryToggle(s);
            s.state = 4;
          } else {
            EditInfo(kMsgNotLine);
          }
        }
      } else if (key == kKeyTrimF6) {
        TrimFlipLayerSearch();
      } else if (key == kKeyExit) {
        s.state = 1;
      } else {
        // Other keys go to the global key step, which returns to the saved state.
        s.saved = 3;
        s.state = 6;
      }
      break;
    case 4:
      if (point) {
        s.side = s.pt.point;
        s.state = 5;
      } else if (key == kKeyExit) {
        BoundaryOff(s);
        s.state = 1;
      }
      break;
    case 5:
      if (s.sel.resultKind == 0) {
        TEntRec b = s.boundary;
        // A picked boundary may have been deleted between selections. If it cannot be read and is
        // no longer shown, a new one is asked for.
        if (!s.picked || EntGet(b, s.boundary.own) || s.shown) TrimRun(s);
        else s.state = 1;
      } else if (s.sel.key == kKeyF8) {
        BoundaryOff(s);
        s.state = 1;
      } else if (s.sel.key == kKeyExit) {
        BoundaryOff(s);
        s.state = 0;
        s.pt.keyCode = s.sel.key;  // the key handed on at a host's start-over
      } else if (IsViewChangeCode(s.sel.key)) {
        // One toggle puts the marking back after the view has changed; BoundaryOff would skip it
        // if `shown` were not set.
        BoundaryToggle(s);
        s.shown = 1;
      }
      break;
    case 6: s.state = s.saved; break;
    default: break;
  }
  if (s.state == 0) HostHandOver(s.state, s.saved, 1, 6);
}

int16_t Show(TTrimLineState& s) {
  EditMenuName(kMenuTrim);
  int16_t result = kResultDone;
  switch (s.state) {
    case 1:
    case 2:
    case 3:
    case 4: {
      ClearFunctionKeys();
      if (s.state == 1) SetFunctionKeyMsg(1, 3296, true);
      if (s.state == 3) SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
      SetExitKey();
      // Indexed by the state, so the order must follow the state numbers; entry 0 is a filler.
      static constexpr int16_t kPrompts[] = {0, 937, 938, 941, 940};
      EditPrompt(kPrompts[s.state]);
      CallGetPoint(0, s.pt, result);
      if (s.state == 3) s.pt.defaultMode = 0;
      return result;
    }
    case 5:
      // From here on, the exit key at the first point leads back to the selection.
      s.firstPass = 0;
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3404, true);
      // Set up anew, so that no filter of the previous selection carries over.
      ScanInitDefault(s.scan);
      CallSelectEntities(939, &s.scan, s.fence, result, s.sel);
      return result;
    case 6:
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    default:
      BoundaryOff(s);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdTrimToLine(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TTrimLineState> kSteps{[](TTrimLineState& s) {
                                                      SelSetClear(kSetOnce);
                                                      s.state = 1;
                                                      s.firstPass = 1;
                                                    },
                                                    Answer, Show,
                                                    [](TTrimLineState& s) {
                                                      // Takes the marking off when the command is left
                                                      // midway; after a normal end `shown` is already 0
                                                      // and this does nothing.
                                                      BoundaryOff(s);
                                                      s.state = 0;
                                                    }};
  return RunCmdSteps(kSteps, mode, state);
}
