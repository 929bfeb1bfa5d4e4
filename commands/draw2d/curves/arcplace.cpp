// Arc placement (command 362) and the tangent arc chain (command 363): a
// circle or arc built by another command is stored as a single line, as two
// concentric arcs the double-line width apart, or as a curved wall in wall
// mode; the chain continues a line or arc with tangent arcs. Also the
// new-entity steps every drawing command of this group shares.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"

namespace {

// Stores an arc as a single line, a pair of concentric arcs or a curved wall, depending on the
// drawing's double-line settings. The placing command takes a finished record from its caller,
// while the chain picks an element and builds arc after arc from its end tangent. Both store at
// once when the settings decide everything; otherwise they show the arc as an XOR preview, ask for
// a side and store after the answer. Both save the database link switch on entry and restore it in
// the final branch of their show function, so each way out has to pass through there with state 0.
constexpr int16_t kUndoPlace = 4803, kUndoChain = 3836;
constexpr int16_t kPromptSide2ndPen = 506, kPromptSideLine = 520;
constexpr int16_t kMenuChain = 318, kPromptPick = 741, kPromptNext = 734;
constexpr int16_t kInfoNotContinuable = 742, kInfoNoArc = 739;
constexpr int16_t kLabelConstruction = 3780, kLabelNewStart = 3404;
constexpr int16_t kDragTangentArc = 5;
constexpr int16_t kAttrSecondPen = 100;

// ---- Pens and storing ----------------------------------------------------------------

TLineAttr PlainPen() { return Dwg()->pen; }
// The second pen's colour and width while its switch is on, else the plain pen.
TLineAttr SecondPen(bool withAttr) {
  // With the switch off the plain pen comes back unchanged, even when the attribute is asked for,
  // so callers need not test the switch themselves.
  TLineAttr p = Dwg()->pen;
  const TDoubleLineSettings& s = DoubleLineSettings();
  if (s.secondPen) {
    p.color = s.secondPenColour;
    p.width = s.secondPenWidth;
    if (withAttr) p.attr = kAttrSecondPen;
  }
  return p;
}

bool DoubleLines() { return Dwg()->doubleLineMode == 1; }
// Wall mode counts only while double lines are on, which is why callers test it before the plain
// single-line case.
bool ZakMode() { return Dwg()->zak && DoubleLines(); }
float Width() { return Dwg()->doubleLineWidth; }

// The arc or circle of the record at radius r (nothing at r <= 0).
bool StoreArcAt(const TEntRec& src, float r, const TLineAttr& pen) {
  // Written this way the test also refuses a radius that is not a number. An inner arc vanishes
  // when the width is too large: radius 5 less half of 12 gives -1.
  if (!(r > 0)) return false;
  TEntRec e = src;
  e.arc.Radius = r;
  e.arc.base = KernelGlobals->CurBase;
  e.arc.hite = KernelGlobals->CurHite;
  // The centre follows the working base height, whatever height the source record had.
  e.arc.Center.z = e.arc.base;
  return StoreNewEntity(e, pen);
}

// The curved wall of the arc at radius r: width w, working heights.
bool StoreCurvedWall(const TEntRec& src, float r) {
  if (!(r > 0)) return false;
  TEntRec e{};
  EntInit(e, 32);
  // A circle's own angles are not read; it gets a full turn as its range.
  float start = src.kind == 2 ? 0.0f : src.arc.Startang, end = src.kind == 2 ? float(2 * std::numbers::pi) : src.arc.Endang;
  FixAngs(start, end);
  WaCoSetArc(e.wall.Bound, src.arc.Center, r, start, end);
  WaCoSetWidth(e.wall.Bound, Width());
  WaCoSetBase(e.wall.Bound, KernelGlobals->CurBase);
  WaCoSetHite(e.wall.Bound, KernelGlobals->CurHite);
  TLineAttr pen = PlainPen();
  return StoreNewEntity(e, pen);
}

TEntRec AtRadius(const TEntRec& src, float r) {
  TEntRec e = src;
  e.arc.Radius = r;
  return e;
}

// Heights are left out, so a point given at another level still measures correctly against the
// arc.
float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// ---- Command 362 -----------------------------------------------------------------------

struct TPlaceState {
  // The radius of the arc as drawn, kept in r0 below, is what all offsets and the side test are
  // measured from.
  int16_t state;  // 1 side of the second pen (centred), 2 side of the second line, 0 end
  float r0;
  TDbLinkSave link;
  TPointArgRec input;
  uint8_t stored;
};

int16_t PlaceShow(TPlaceState& s, TEntPtrArgRec& a) {
  auto& e = *static_cast<TEntRec*>(a.ent);
  int16_t result = 0;
  switch (s.state) {
    case 1:
    case 2:
      // The side question uses the same nested point input for both states; its return value goes
      // straight back to the command frame.
      PromptMsg(s.state == 1 ? kPromptSide2ndPen : kPromptSideLine);
      ResetFunctionKeys();
      CallGetPoint(0, s.input, result);
      return result;
    default:
      // Reached directly from PlaceEnter when nothing has to be asked, and otherwise after the
      // answer or a cancel.
      DbLinkSwitchRestore(s.link);
      if (a.flag) LyrEndLastGroup(DwgCurLayer());
      e.arc.Radius = s.r0;
      return kResultDone;
  }
}

void PlaceEnter(TPlaceState& s, TEntPtrArgRec& a) {
  // This is the caller's own record: the adjusted angles, a change of kind and the direction set
  // below remain in it after the command.
  auto& e = *static_cast<TEntRec*>(a.ent);
  DbLinkSwitchSave(s.link);
  s.state = 0;
  s.stored = 0;
  if (e.kind == 4) {
    // Equal angles mean a full turn. Wall mode keeps the arc kind with angles 0 to 2 pi, while the
    // other modes turn the record into a circle.
    if (std::fabs(e.arc.Endang - e.arc.Startang) > 1e-6f) {
      FixAngs(e.arc.Startang, e.arc.Endang);
    } else if (ZakMode()) {
      e.arc.Startang = 0, e.arc.Endang = float(2 * std::numbers::pi);
    } else {
      e.kind = 2;
      e.arc.Startang = 0, e.arc.Endang = float(2 * std::numbers::pi);
    }
  }
  e.arc.CCW = 1;
  s.r0 = e.arc.Radius;
  // The group is ended before the first store and again when the command finishes, but only if the
  // caller asked for it with the flag.
  if (a.flag) LyrEndLastGroup(DwgCurLayer());
  const TDrawCmdSettings& set = Dwg()->draw;
  const TDoubleLineSettings& dl = DoubleLineSettings();
  const float w = Width();
  UndoBeginStep();
  if (ZakMode()) {
    // One curved wall along the arc, its axis f w from the drawn line.
    s.stored = StoreCurvedWall(e, s.r0 + set.ZakAxisFactor * w);
  } else if (!DoubleLines()) {
    s.stored = StoreArcAt(e, s.r0, PlainPen());
  } else if (dl.centred && !dl.secondPen) {
    // The two side arcs, no question.
    if (StoreArcAt(e, s.r0 + w / 2, PlainPen())) StoreArcAt(e, s.r0 - w / 2, PlainPen());
  } else {
    // The side is asked: the drawn arc shows as a preview meanwhile, and
    // nothing is stored before the answer.
    DrawEntXor(AtRadius(e, s.r0));
    s.state = dl.centred ? 1 : 2;
  }
  UndoEndStep(kUndoPlace);
}

void PlaceStep(TPlaceState& s, TEntPtrArgRec& a) {
  auto& e = *static_cast<TEntRec*>(a.ent);
  // Drawing the same arc a second time in XOR removes it, so radius and angles must be those used
  // when it was shown.
  DrawEntXor(AtRadius(e, s.r0));  // the preview goes
  if (s.input.resultKind != 0) {  // any key cancels: nothing stored
    s.state = 0;
    return;
  }
  const TDoubleLineSettings& dl = DoubleLineSettings();
  const float w = Width();
  // A point exactly on the arc counts as inside.
  const bool outside = PlanDist(s.input.point, e.arc.Center) > s.r0;
  UndoBeginStep();
  if (s.state == 1) {
    // Centred: the side arcs at r0 +- w/2, the one on the point's side with the second pen.
    const float near = outside ? s.r0 + w / 2 : s.r0 - w / 2, far = outside ? s.r0 - w / 2 : s.r0 + w / 2;
    if (StoreArcAt(e, near, SecondPen(true))) StoreArcAt(e, far, PlainPen());
  } else {
    // One-sided: the drawn arc, and the second line w towards the point.
    const TLineAttr first = dl.secondPenSide ? SecondPen(true) : PlainPen();
    // The setting decides which line gets the second pen: the drawn arc or the one beside it. The
    // geometry is the same in both cases.
    const TLineAttr second = dl.secondPenSide ? PlainPen() : SecondPen(true);
    // With radius 5, width 0.4 and a point at distance 6 from the centre the second line lies at
    // 5.4; with a point at distance 3 it lies at 4.6.
    if (StoreArcAt(e, s.r0, first)) StoreArcAt(e, outside ? s.r0 + w : s.r0 - w, second);
  }
  UndoEndStep(kUndoPlace);
  s.state = 0;
}

// Without the caller's entity the command does nothing; every mode ends
// in the shown step.
int16_t CmdArcPlace(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TPlaceState, TStatePlace::kAligned> kFrame{
      [](TPlaceState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEntPtrArgRec*>(arg);
        // This leaves before the link switch is saved, so there is nothing to restore.
        if (!a.ent) return kResultDone;
        PlaceEnter(s, a);
        return PlaceShow(s, a);
      },
      [](TPlaceState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEntPtrArgRec*>(arg);
        if (!a.ent) return kResultDone;
        PlaceStep(s, a);
        return PlaceShow(s, a);
      },
      [](TPlaceState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEntPtrArgRec*>(arg);
        if (!a.ent) return kResultDone;
        // A cancel during the question must take the preview off the screen; in state 0 none is
        // showing, and drawing here would leave one behind.
        if (s.state == 1 || s.state == 2) DrawEntXor(AtRadius(*static_cast<TEntRec*>(a.ent), s.r0));
        s.state = 0;
        return PlaceShow(s, a);
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Command 363 -----------------------------------------------------------------------

struct TTangentPreview {
  // dir is a point, not a vector: it lies on the tangent behind the start, so the way from dir to
  // start is the direction in which the chain leaves. normal is the angle of the line on which the
  // next centre must lie.
  TVec3 start, dir;
  float normal;
};
TTangentPreview gTangent{};

struct TChainState {
  int32_t state;  // 1 pick the element, 2 next end point, 3 and 4 side point, 5 escape
  uint8_t firstArc;
  // reached holds the end point of an arc that still waits for its side, because the side question
  // overwrites the input record.
  TVec3 start, pick, reached, dir;
  float normal;
  TEntRec arc;
  // The radius of the arc as constructed. The chain goes on from this arc, not from the offset
  // ones that are stored.
  float r0;
  TDbLinkSave link;
  int32_t backTo;
  int16_t escapeKey;
  TPointArgRec input;
  TEscapeArgRec escape;
};

void ChainKeys(bool withNewStart) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, kLabelConstruction, Dwg()->draw.ConstructionDisplay, true);
  // A new start makes sense once an element has been picked, so F2 is left out in state 1.
  if (withNewStart) SetFunctionKeyMsg(2, kLabelNewStart, true);
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t ChainShow(TChainState& s) {
  int16_t result = 0;
  TDragState& d = DragState();
  switch (s.state) {
    case 1:
      ShowMenuName(kMenuChain);
      ChainKeys(false);
      PromptMsg(kPromptPick);
      s.firstArc = 1;
      d.DragRubberLine = 0;
      CallGetPoint(0, s.input, result);
      return result;
    case 2:
      ShowMenuName(kMenuChain);
      ChainKeys(true);
      PromptMsg(kPromptNext);
      d.DragBase = s.start;
      KernelGlobals->RefPoint = s.start;
      d.DragRubberLine = 1;
      if (Dwg()->draw.ConstructionDisplay) {
        // Set again each time, because the start moves with every arc and the drag state was
        // cleared when the last answer came in.
        gTangent = TTangentPreview{s.start, s.dir, s.normal};
        d.DragMode = kDragTangentArc;
      }
      CallGetPoint(0, s.input, result);
      return result;
    case 3:
    case 4:
      PromptMsg(s.state == 3 ? kPromptSide2ndPen : kPromptSideLine);
      ResetFunctionKeys();
      CallGetPoint(0, s.input, result);
      return result;
    case 5:
      // While an end point is awaited, keys the chain does not use itself go to the global escape;
      // state 5 covers the time until that returns.
      CallGlobalEscape(s.escapeKey, s.escape, result);
      return result;
    default:
      DbLinkSwitchRestore(s.link);
      return kResultDone;
  }
}

// The next start: the end of the arc just made, reached from point p.
void ChainContinue(TChainState& s, const TVec3& p) {
  s.arc.arc.Radius = s.r0;
  TVec3 at = p;
  TVec3 dir;
  float normal = 0;
  // The arc may have had its ends exchanged, so p can lie at its start angle. Passing p lets the
  // function choose the nearer end, which is the one just reached.
  if (ElementEndTangent(s.arc, at, dir, normal)) {
    s.start = at, s.dir = dir, s.normal = normal;
  }
  s.reached = p;
  s.firstArc = 0;
  s.state = 2;
}

void ChainPick(TChainState& s) {
  TEntScan scan{};
  ScanInitDefault(scan);
  TEntRec e{};
  // With nothing under the point the state stays 1 and the pick is asked again.
  if (!EntPick(e, s.input.point, scan, false, false)) return;
  TVec3 at = s.input.point, dir;
  float normal = 0;
  if (!ElementEndTangent(e, at, dir, normal)) {
    InfoMsg(kInfoNotContinuable);
    return;
  }
  DrawEnt(e, 0, 0);
  DrawEnt(e, 1, 0);
  s.pick = s.input.point;
  // The chain starts at the element's end nearest the pick, not at the picked point.
  s.start = at, s.dir = dir, s.normal = normal;
  s.state = 2;
}

void ChainPoint(TChainState& s) {
  const TVec3 p = s.input.point;
  uint8_t side = 0;
  TEntRec arc{};
  EntInit(arc, 4);
  // No arc exists when the point lies on the tangent or on the start; the state stays 2 and
  // another end point is asked.
  if (!TangentArcThrough(s.start, p, s.dir, side, arc, s.normal)) {
    InfoMsg(kInfoNoArc);
    return;
  }
  s.arc = arc;
  s.r0 = arc.arc.Radius;
  // Each arc of the chain, with its second line if it has one, is kept apart from the group before
  // it.
  LyrEndLastGroup(DwgCurLayer());
  const TDrawCmdSettings& set = Dwg()->draw;
  const TDoubleLineSettings& dl = DoubleLineSettings();
  const float w = Width();
  if (ZakMode()) {
    UndoBeginStep();
    StoreCurvedWall(arc, s.r0 + set.ZakAxisFactor * w);
    UndoEndStep(kUndoChain);
  } else if (!DoubleLines()) {
    UndoBeginStep();
    StoreArcAt(arc, s.r0, PlainPen());
    UndoEndStep(kUndoChain);
  } else if (dl.centred && !dl.secondPen) {
    UndoBeginStep();
    if (StoreArcAt(arc, s.r0 + w / 2, PlainPen())) StoreArcAt(arc, s.r0 - w / 2, PlainPen());
    LyrEndLastGroup(DwgCurLayer());
    UndoEndStep(kUndoChain);
  } else {
    // The side is asked first; the arc shows as a preview until then.
    DrawEntXor(arc);
    // The chain cannot move on yet: ChainSide stores the arcs and then continues from this point.
    s.reached = p;
    s.state = dl.centred ? 3 : 4;
    return;
  }
  ChainContinue(s, p);
}

// States 3 and 4: the side arcs (r0 +- w/2 centred, r0 and r0 +- w one-sided);
// a key stores nothing and the chain goes on from the same start.
void ChainSide(TChainState& s) {
  // Takes away the preview drawn in ChainPoint, whether a point or a key was given.
  DrawEntXor(s.arc);
  if (s.input.resultKind != 0) {
    s.state = 2;
    return;
  }
  const float w = Width();
  const bool outside = PlanDist(s.input.point, s.arc.arc.Center) > s.r0;
  UndoBeginStep();
  if (s.state == 3) {
    const float near = outside ? s.r0 + w / 2 : s.r0 - w / 2, far = outside ? s.r0 - w / 2 : s.r0 + w / 2;
    // The second arc is tried only after the first has been stored, and one undo step covers both.
    if (StoreArcAt(s.arc, far, PlainPen())) StoreArcAt(s.arc, near, SecondPen(false));
  } else {
    if (StoreArcAt(s.arc, s.r0, PlainPen())) StoreArcAt(s.arc, outside ? s.r0 + w : s.r0 - w, SecondPen(false));
  }
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoChain);
  ChainContinue(s, s.reached);
}

int16_t CmdTangentChain(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TChainState, TStatePlace::kAligned> kFrame{
      [](TChainState& s, void*) -> int16_t {
        // The whole record is reset before the switch is saved into it; the other way round the
        // saved value would be lost.
        s = TChainState{};
        DbLinkSwitchSave(s.link);
        s.state = 1;
        return ChainShow(s);
      },
      [](TChainState& s, void*) -> int16_t {
        DragClear();
        const bool key = s.input.resultKind != 0;
        const int16_t code = s.input.keyCode;
        switch (s.state) {
          case 1:
            if (!key) ChainPick(s);
            else if (code == kKeyF1) ToggleInfoMsg(Dwg()->draw.ConstructionDisplay, 1618, 1619);
            else if (code == kKeyShiftF10) s.state = 0;
            break;
          case 2:
            if (!key) ChainPoint(s);
            else if (code == kKeyF1) ToggleInfoMsg(Dwg()->draw.ConstructionDisplay, 1618, 1619);
            else if (code == kKeyF1 + 1 || code == kKeyShiftF10) s.state = 1;
            else s.backTo = 2, s.escapeKey = code, s.state = 5;
            break;
          case 3:
          case 4: ChainSide(s); break;
          case 5: s.state = s.backTo; break;
          default: s.state = 0; break;
        }
        return ChainShow(s);
      },
      [](TChainState& s, void*) -> int16_t {
        // Only the side questions have a preview of their own on screen; the drag preview is
        // removed by the call below.
        if (s.state == 3 || s.state == 4) DrawEntXor(s.arc);
        DragClear();
        s.state = 0;
        return ChainShow(s);
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

// Drag mode 5: the tangent arc from the current start through the cursor.
void DragTangentArc(const TVec3& cursor, uint8_t) {
  uint8_t side = 0;
  TEntRec arc{};
  EntInit(arc, 4);
  // The side is not needed for the preview, and where no arc exists nothing is drawn.
  if (TangentArcThrough(gTangent.start, cursor, gTangent.dir, side, arc, gTangent.normal)) DrawEntXor(arc);
}

}  // namespace

// Adds the record to the current layer and then completes it. When adding fails, the failure is
// reported and nothing is drawn or noted for undo; callers use the result to skip a second line.
bool StoreNewEntity(TEntRec& e, const TLineAttr& pen) {
  if (!EntAdd(e, pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  EntAssignCadid(e);
  DrawEnt(e, 1, 0);
  // The link is applied to the record after it has been added, so a second write is needed to
  // bring it into the database.
  if (DbLinkAuto() && EntApplyCurrentDbLink(e)) EntUpdate(e);
  UndoNoteAdded(e);
  return true;
}

void ArcRecordInit(TEntRec& e, int16_t kind, const TVec3& centre, float radius, float start, float end) {
  EntInit(e, kind);
  e.arc.Center = centre;
  e.arc.Radius = radius;
  e.arc.Startang = start;
  e.arc.Endang = end;
  e.arc.CCW = 1;
}

void DrawEntXor(const TEntRec& e) {
  // The drawing call works on a copy, which keeps the caller's record constant.
  TEntRec copy = e;
  DrawEntPlain(copy, -1);
}

// On entry point is any position near the element, on return its nearer end. dir receives a point
// that lies back along the element, so the angle from dir to the end is the leaving direction;
// other kinds than lines and arcs are refused with the arguments untouched.
bool ElementEndTangent(const TEntRec& e, TVec3& point, TVec3& dir, float& normal) {
  auto d2 = [](const TVec3& a, const TVec3& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
  };
  TVec3 end;
  if (e.kind == 1 || e.kind == 8) {
    // The far end of the line serves as dir, and at equal distance the first end wins.
    const bool first = d2(point, e.lin.pt1) <= d2(point, e.lin.pt2);
    end = first ? e.lin.pt1 : e.lin.pt2;
    dir = first ? e.lin.pt2 : e.lin.pt1;
  } else if (e.kind == 4) {
    const TEntArcPart& a = e.arc;
    const TVec3 s{float(a.Center.x + a.Radius * std::cos(a.Startang)), float(a.Center.y + a.Radius * std::sin(a.Startang)),
                  a.Center.z};
    const TVec3 t{float(a.Center.x + a.Radius * std::cos(a.Endang)), float(a.Center.y + a.Radius * std::sin(a.Endang)),
                  a.Center.z};
    const bool atStart = d2(point, s) <= d2(point, t);
    end = atStart ? s : t;
    // One radius along the tangent, on the side that leads into the arc.
    const double tang = atStart ? a.Startang + std::numbers::pi / 2 : a.Endang - std::numbers::pi / 2;
    dir = TVec3{float(end.x + a.Radius * std::cos(tang)), float(end.y + a.Radius * std::sin(tang)), end.z};
  } else {
    return false;
  }
  point = end;
  normal = float(Angle(dir, end) + std::numbers::pi / 2);
  return true;
}

// The centre must lie on the normal at the start, for tangency, and on the perpendicular bisector
// of start and end point, for equal distance. From (0,0) heading along x to (1,1) these meet at
// (0,1), radius 1.
bool TangentArcThrough(const TVec3& s, const TVec3& p, const TVec3& d, uint8_t& side, TEntRec& arc, float a) {
  const TVec3 mid{(s.x + p.x) / 2, (s.y + p.y) / 2, 0};
  const float bis = float(Angle(s, p) + std::numbers::pi / 2);
  // Coinciding points have no chord and therefore no bisector.
  if (PlanDist(s, p) < 1e-6f) return false;
  TVec3 c{};
  if (!LineLineIntersectAng(TVec3{s.x, s.y, 0}, mid, c, a, bis)) return false;
  arc.arc.Center = TVec3{c.x, c.y, s.z};
  arc.arc.Radius = PlanDist(c, s);
  arc.arc.Startang = Angle(c, s);
  arc.arc.Endang = Angle(c, p);
  arc.arc.CCW = 1;
  // The turn from the incoming direction to the chord, brought into 0 to 2 pi, tells the side.
  // Heading along x, a point at (1,1) gives 45 degrees, a left turn that runs counter-clockwise
  // from the start; (1,-1) gives 315, a right turn whose ends are exchanged because the arc is
  // stored counter-clockwise.
  double g = double(Angle(s, p)) - double(Angle(d, s));
  while (g < 0) g += 2 * std::numbers::pi;
  while (g >= 2 * std::numbers::pi) g -= 2 * std::numbers::pi;
  if (g > std::numbers::pi) {
    side = 0;
    std::swap(arc.arc.Startang, arc.arc.Endang);
  } else {
    side = 1;
  }
  FixAngs(arc.arc.Startang, arc.arc.Endang);
  return arc.arc.Radius > 0;
}

void RegisterArcPlacement() {
  RegisterCurveCommand(kCmdArcPlace, CmdArcPlace);
  RegisterCurveCommand(kCmdTangentChain, CmdTangentChain);
  DragPreviewSetRoutine(kDragTangentArc, DragTangentArc);
}
