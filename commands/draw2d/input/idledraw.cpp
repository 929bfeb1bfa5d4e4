// The menu answer with idle drawing (sub-command 11): a menu command waits
// here for its function key while clicks draw connected lines point after
// point (double lines in the drawing's double-line mode: mitred at their
// corners, a figure closed when it comes back to its start, open ends
// joined into a crossing line or capped); other keys go to the global
// function keys.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/redraw/views.h"

namespace {

constexpr int16_t kPromptOtherView = 1548, kInfoPlanOnly = 1549, kInfoSymbolPage = 1590;
constexpr int16_t kPromptSidePoint = 520;
constexpr int16_t kUndoLabel = 3261;
constexpr int16_t kKeyExit = 349, kKeyBack = 6051;
constexpr int16_t kInfoJoinEnds = 578, kInfoCapEnds = 770;
constexpr int16_t kAttrPlain = 5, kAttrSecondPen = 100;

using TIdleArgRec = TIdleDrawArgRec;

struct TIdleState {
  int32_t state;      // 1 first point, 2 next point, 4 second-pen side, 5 side point,
                      // 6 global keys, 7 wall opening, 0 done
  TSavedKeys keys;
  ShortStr<80> prompt;
  TVec3 p1, p2;
  // Double lines: the previous and the first segment's left and right line.
  TLglAddr lastL, lastR, firstL, firstR;
  TVec3 figureStart;  // the middle of the figure's first two start points
  TVec3 figurePoint;  // the figure's first clicked point
  TLglAddr startCap;  // the cap line of the figure's start (nil: none)
  TVec3 savedDragBase;
  int32_t doubleMode;  // 1 double lines (taken at each first point)
  int32_t openEnd;     // 0 none, 1 join into a crossing line, 2 cap
  uint8_t newFigure;   // the next double segment starts a figure
  uint8_t startDone;   // the figure's start has had its open-end treatment
  uint8_t penSide;     // which side gets the second pen: 1 left, 0 right
  uint8_t sideLeft;    // one-sided lines: the figure's side point lay left
  uint8_t savedIdle;
  int32_t backTo;     // the state to return to after the global keys
  int16_t escapeKey;
  TPointArgRec point;
  TEscapeArgRec escape;
  int16_t result;
};

TKernelGlobals& G() { return *KernelGlobals; }

int16_t ViewKind() { return CurrentViewKind(); }

bool IsFunctionKey(int16_t key) { return FnKeyIndex(key) > 0; }

// Marks the end of the current group so the next chain starts its own.
void Reset(TIdleState& s) {
  if (Dwg() && Dwg()->open) LyrEndLastGroup(DwgCurLayer());
  s.newFigure = 1;
  s.state = 1;
}

// One line entity from p1 to p2 on the current layer with the current pen,
// drawn and noted for undo as one step.
void AddLine(const TVec3& p1, const TVec3& p2) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open) return;
  UndoBeginStep();
  TEntRec e{};
  EntInit(e, 1);
  e.lin.pt1 = p1;
  e.lin.pt2 = p2;
  EntSetBase(e, G().CurBase);
  EntSetHite(e, G().CurHite);
  if (EntAdd(e, d->pen, DwgCurLayer())) {
    DrawEnt(e, 1, 0);
    if (DbLinkAuto()) EntApplyCurrentDbLink(e);
    UndoNoteAdded(e);
  } else {
    ReportAddFailed();
  }
  UndoEndStep(kUndoLabel);
}

// ---- Double lines ----------------------------------------------------------------------

TDoubleLineSettings& D() { return DoubleLineSettings(); }

bool Doubled(const TIdleState& s) { return s.doubleMode == 1; }

// Positive when q lies left of the direction a to b.
double Cross(const TVec3& a, const TVec3& b, const TVec3& q) {
  return double(b.x - a.x) * (q.y - a.y) - double(b.y - a.y) * (q.x - a.x);
}

TVec3 Moved(const TVec3& p, double angle, double d) {
  return TVec3{float(p.x + d * std::cos(angle)), float(p.y + d * std::sin(angle)), p.z};
}

TVec3 Middle(const TVec3& a, const TVec3& b) { return TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

double DistSq(const TVec3& a, const TVec3& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Where the infinite lines of two line entities meet (x and y); false for
// parallel lines.
bool Meet(const TEntRec& a, const TEntRec& b, TVec3& out) {
  const double ax = a.lin.pt2.x - a.lin.pt1.x, ay = a.lin.pt2.y - a.lin.pt1.y;
  const double bx = b.lin.pt2.x - b.lin.pt1.x, by = b.lin.pt2.y - b.lin.pt1.y;
  const double den = ax * by - ay * bx;
  const double scale = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  if (scale <= 0 || std::fabs(den) <= 1e-9 * scale) return false;
  const double t = ((b.lin.pt1.x - a.lin.pt1.x) * by - (b.lin.pt1.y - a.lin.pt1.y) * bx) / den;
  out = TVec3{float(a.lin.pt1.x + t * ax), float(a.lin.pt1.y + t * ay), 0};
  return true;
}

// Where p lies along the line entity: 0 at its start, 1 at its end.
double Along(const TEntRec& l, const TVec3& p) {
  const double dx = l.lin.pt2.x - l.lin.pt1.x, dy = l.lin.pt2.y - l.lin.pt1.y;
  const double len2 = dx * dx + dy * dy;
  return len2 > 0 ? ((p.x - l.lin.pt1.x) * dx + (p.y - l.lin.pt1.y) * dy) / len2 : 0;
}

// The squared plan distance of p from the infinite line of l.
double OffLineSq(const TEntRec& l, const TVec3& p) {
  const double dx = l.lin.pt2.x - l.lin.pt1.x, dy = l.lin.pt2.y - l.lin.pt1.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 <= 0) return DistSq(l.lin.pt1, p);
  const double c = dx * (p.y - l.lin.pt1.y) - dy * (p.x - l.lin.pt1.x);
  return c * c / len2;
}

TVec3& EndOf(TEntRec& l, int end) { return end == 1 ? l.lin.pt1 : l.lin.pt2; }

// Moves one end of a stored line in x and y, redrawn and noted for undo.
void MoveEnd(TEntRec& l, int end, const TVec3& to) {
  UndoNoteChanged(l);
  DrawEnt(l, 0, 0);
  EndOf(l, end).x = to.x;
  EndOf(l, end).y = to.y;
  EntUpdate(l);
  DrawEnt(l, 1, 0);
}

void DeleteLine(TEntRec& l) {
  UndoNoteDeleted(l);
  DrawEnt(l, 0, 0);
  EntDelete(l);
}

// One side of a double line on the current layer with the pen, drawn, given
// the current database link and noted for undo.
bool AddSide(const TVec3& a, const TVec3& b, const TLineAttr& pen, TEntRec& out) {
  EntInit(out, 1);
  out.lin.pt1 = a;
  out.lin.pt2 = b;
  EntSetBase(out, G().CurBase);
  EntSetHite(out, G().CurHite);
  if (!EntAdd(out, pen, DwgCurLayer())) {
    ReportAddFailed();
    return false;
  }
  DrawEnt(out, 1, 0);
  if (DbLinkAuto()) EntApplyCurrentDbLink(out);
  UndoNoteAdded(out);
  return true;
}

// The line p1-p2 shown while the side point is asked for (not stored).
void TempLine(const TIdleState& s, bool show) {
  TEntRec e{};
  EntInit(e, 1);
  e.layer = DwgCurLayer();
  e.lin.pt1 = s.p1;
  e.lin.pt2 = s.p2;
  DrawEnt(e, show ? 1 : 0, 0);
}

// The corner of two following segments: the old lines end and the new lines
// start where the infinite lines of each side meet; parallel segments keep
// their ends.
void JoinCorner(TEntRec& oldL, TEntRec& oldR, int oldEnd, TEntRec& newL, TEntRec& newR, int newEnd) {
  TVec3 xl, xr;
  if (!Meet(oldL, newL, xl) || !Meet(oldR, newR, xr)) return;
  MoveEnd(oldL, oldEnd, xl);
  MoveEnd(newL, newEnd, xl);
  MoveEnd(oldR, oldEnd, xr);
  MoveEnd(newR, newEnd, xr);
}

// The nearest line of the current layer to p within the pick aperture,
// other than the two given.
bool CrossingLine(const TVec3& p, const TLglAddr& skip1, const TLglAddr& skip2, TEntRec& out) {
  // Without an aperture the line must lie within the double line's width.
  double limit = PickApertureLength(ScanPickAperture());
  if (limit <= 0) limit = DoubleLineWidth();
  TEntScan scan{};
  ScanInit(scan);
  ScanAddType(scan, 1);
  TEntRec e{};
  double best = limit * limit;
  bool found = false;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind != 1 || LglAddrEqual(a, skip1) || LglAddrEqual(a, skip2)) continue;
    const double t = std::clamp(Along(e, p), 0.0, 1.0);
    const TVec3 foot{float(e.lin.pt1.x + t * (e.lin.pt2.x - e.lin.pt1.x)),
                     float(e.lin.pt1.y + t * (e.lin.pt2.y - e.lin.pt1.y)), 0};
    const double d = DistSq(foot, p);
    if (d <= best) {
      best = d;
      out = e;
      found = true;
    }
  }
  return found;
}

// The open ends (end 1 the start, 2 the end) of a double line: joined into
// the line that crosses them (which is cut between the two), or capped.
void TreatOpenEnd(int32_t mode, TEntRec& l, TEntRec& r, int end, TLglAddr* capOut = nullptr) {
  const TVec3 el = EndOf(l, end), er = EndOf(r, end);
  if (mode == 2) {
    TEntRec cap{};
    TLineAttr pen = Dwg()->pen;
    pen.attr = kAttrPlain;
    if (AddSide(el, er, pen, cap)) {
      EntAddToGroup(cap, r);
      if (capOut) *capOut = cap.own;
    }
    return;
  }
  if (mode != 1) return;
  TEntRec cross{};
  if (!CrossingLine(Middle(el, er), l.own, r.own, cross)) return;
  TVec3 xl, xr;
  if (!Meet(cross, l, xl) || !Meet(cross, r, xr)) return;
  const double tl = Along(cross, xl), tr = Along(cross, xr);
  auto on = [](double t) { return t >= -1e-6 && t <= 1 + 1e-6; };
  if (!on(tl) && !on(tr)) return;
  const TVec3 nearer = tl <= tr ? xl : xr, farther = tl <= tr ? xr : xl;
  const TVec3 farEnd = cross.lin.pt2;
  TEntRec copy{};
  MoveEnd(cross, 2, nearer);
  if (EntCopy(cross, copy, 0)) {
    copy.lin.pt1 = TVec3{farther.x, farther.y, cross.lin.pt1.z};
    copy.lin.pt2 = farEnd;
    if (DistSq(copy.lin.pt1, copy.lin.pt2) <= 1e-12) {
      EntDelete(copy);
    } else if (EntUpdate(copy)) {
      EntAddToGroup(copy, cross);
      DrawEnt(copy, 1, 0);
      UndoNoteAdded(copy);
    }
  }
  MoveEnd(l, end, xl);
  MoveEnd(r, end, xr);
}

// One double-line segment p1-p2: centred, or one-sided towards the side
// point. Joined to the previous segment at its corner; true when it closed
// the figure.
bool AddDoubleSegment(TIdleState& s, bool oneSided, const TVec3& side) {
  const double a = std::atan2(double(s.p2.y) - s.p1.y, double(s.p2.x) - s.p1.x);
  const double w = DoubleLineWidth();
  TVec3 l1, l2, r1, r2;
  if (!oneSided) {
    l1 = Moved(s.p1, a + std::numbers::pi / 2, w / 2), l2 = Moved(s.p2, a + std::numbers::pi / 2, w / 2);
    r1 = Moved(s.p1, a - std::numbers::pi / 2, w / 2), r2 = Moved(s.p2, a - std::numbers::pi / 2, w / 2);
  } else if (Cross(s.p1, s.p2, side) > 0) {
    l1 = Moved(s.p1, a + std::numbers::pi / 2, w), l2 = Moved(s.p2, a + std::numbers::pi / 2, w);
    r1 = s.p1, r2 = s.p2;
    s.penSide = s.penSide ? 0 : 1;
  } else {
    l1 = s.p1, l2 = s.p2;
    r1 = Moved(s.p1, a - std::numbers::pi / 2, w), r2 = Moved(s.p2, a - std::numbers::pi / 2, w);
  }
  TLineAttr plain = Dwg()->pen, second = Dwg()->pen;
  plain.attr = kAttrPlain;
  if (D().secondPen) {
    second.color = D().secondPenColour;
    second.width = D().secondPenWidth;
    second.attr = kAttrSecondPen;
  } else {
    second = plain;
  }
  TEntRec newL{}, newR{};
  if (!AddSide(l1, l2, s.penSide == 1 ? second : plain, newL)) return false;
  if (!AddSide(r1, r2, s.penSide == 0 ? second : plain, newR)) return false;
  if (s.newFigure) {
    s.firstL = newL.own;
    s.firstR = newR.own;
    s.figureStart = Middle(newL.lin.pt1, newR.lin.pt1);
    s.figureStart.z = (G().CurBase + G().CurHite) / 2;
    s.figurePoint = s.p1;
    SetNil(s.startCap);
    s.startDone = 0;
  } else {
    TEntRec oldL{}, oldR{};
    if (EntGet(oldL, s.lastL) && EntGet(oldR, s.lastR)) JoinCorner(oldL, oldR, 2, newL, newR, 1);
  }
  s.lastL = newL.own;
  s.lastR = newR.own;
  // The figure's start: its open ends once, after its first segment.
  if (s.newFigure) {
    s.startDone = 1;
    if (s.openEnd != 0) TreatOpenEnd(s.openEnd, newL, newR, 1, &s.startCap);
    return false;
  }
  // The figure closes when the chain comes back to its first point; the
  // rule judges that at the middles of the lines' ends, we at the clicked
  // points, and the closing corner is mitred like every other one. The
  // middles of the lines' ends would serve only for centred lines: one-sided
  // lines lie beside their points, across the corner from each other at the
  // first and the last segment, so a wall wider than the pick size would
  // never close and its last lines would run crossed over the first ones.
  // The clicked points are the same middles for centred lines.
  const double limit = std::max(double(PickApertureLength(ScanPickAperture())), 1e-3);
  if (DistSq(s.p2, s.figurePoint) > limit * limit) return false;
  TEntRec firstL{}, firstR{};
  if (!EntGet(firstL, s.firstL) || !EntGet(firstR, s.firstR)) return false;
  const double tol = std::sqrt(1e-6);
  const bool inLine = OffLineSq(newL, firstL.lin.pt1) < tol && OffLineSq(newL, firstL.lin.pt2) < tol &&
                      OffLineSq(newR, firstR.lin.pt1) < tol && OffLineSq(newR, firstR.lin.pt2) < tol;
  if (inLine) {
    // The last lines run on over the first ones, which go.
    MoveEnd(newL, 2, firstL.lin.pt2);
    MoveEnd(newR, 2, firstR.lin.pt2);
    DeleteLine(firstL);
    DeleteLine(firstR);
  } else {
    JoinCorner(newL, newR, 2, firstL, firstR, 1);
  }
  // The start's open end is capped after the first segment, before it is
  // known that the figure will close; a closed figure has no open end, and
  // the cap would lie across the closing corner, so it goes (in the same
  // undo step).
  TEntRec cap{};
  if (!IsNil(s.startCap) && EntGet(cap, s.startCap)) DeleteLine(cap);
  SetNil(s.startCap);
  return true;
}

// The chain's far end: its open ends treated as one undo step.
void EndDoubleChain(TIdleState& s) {
  if (!Doubled(s) || s.newFigure || s.openEnd == 0) return;
  TEntRec l{}, r{};
  if (!EntGet(l, s.lastL) || !EntGet(r, s.lastR)) return;
  UndoBeginStep();
  TreatOpenEnd(s.openEnd, l, r, 2);
  UndoEndStep(kUndoLabel);
}

// A point on the figure's side of the segment P1-P2 (left or right of its
// direction, as the figure's side point lay).
TVec3 SideOf(const TIdleState& s) {
  const double dx = s.p2.x - s.p1.x, dy = s.p2.y - s.p1.y, k = s.sideLeft ? 1.0 : -1.0;
  TVec3 q = s.p2;
  q.x = float(s.p1.x + dx / 2 - k * dy);
  q.y = float(s.p1.y + dy / 2 + k * dx);
  return q;
}

// A double segment as one undo step; a closed figure ends the chain.
void DoubleStep(TIdleState& s, bool oneSided, const TVec3& side) {
  UndoBeginStep();
  const bool closed = AddDoubleSegment(s, oneSided, side);
  UndoEndStep(kUndoLabel);
  if (closed) {
    Reset(s);
    G().RootIdle = s.savedIdle;
    return;
  }
  s.state = 2;
  s.newFigure = 0;
  s.p1 = s.p2;
}

void ShowIdlePrompt(TIdleState& s, const TIdleArgRec& a, int which) {
  // The side point is always asked for by its own prompt: the caller's text
  // would not say what the click is taken for.
  if (which == 2) {
    PromptMsg(G().IdlePrompts[2] ? G().IdlePrompts[2] : kPromptSidePoint);
    return;
  }
  if (!a.ent.option) {
    ShowPromptText(s.prompt);
    return;
  }
  PromptMsg(which == 0 && ViewKind() != 0 ? kPromptOtherView : G().IdlePrompts[which]);
}

int16_t Show(TIdleState& s, TIdleArgRec& a) {
  switch (s.state) {
    case 1:
      RestoreFunctionKeys(s.keys, true);
      ShowIdlePrompt(s, a, 0);
      s.point = TPointArgRec{};
      CallGetPoint(5, s.point, s.result);
      s.point.defaultMode = 0;
      return s.result;
    case 2:
      ShowIdlePrompt(s, a, 1);
      DragState().DragBase = s.p1;
      DragState().DragRubberLine = 1;
      s.point = TPointArgRec{};
      CallGetPoint(5, s.point, s.result);
      s.point.defaultMode = 0;
      return s.result;
    case 4:
    case 5:
      s.savedDragBase = DragState().DragBase;
      RestoreFunctionKeys(s.keys, true);
      ShowIdlePrompt(s, a, 2);
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, s.result);
      s.point.defaultMode = 0;
      return s.result;
    case 6:
      CallGlobalEscape(s.escapeKey, s.escape, s.result);
      return s.result;
    case 7:
      // The wall opening at the clicked point (flag 1).
      s.point.secondFlag = 1;
      CallWithRecord(1105, &s.point, s.result);
      return s.result;
    default:
      G().RootIdle = s.savedIdle;
      return kResultDone;
  }
}

void Leave(TIdleState& s, TIdleArgRec& a, int16_t key) {
  Reset(s);
  a.key = key;
  s.state = 0;
}

void ToGlobalKeys(TIdleState& s, int16_t key) {
  s.backTo = s.state;
  s.escapeKey = key;
  s.state = 6;
}

// A point of the chain: only in the plan view of the drawing.
bool PointUsable() {
  if (G().SymPageShown) {
    InfoMsg(kInfoSymbolPage);
    return false;
  }
  if (ViewKind() != 0) {
    InfoMsg(kInfoPlanOnly);
    return false;
  }
  return true;
}

}  // namespace

int16_t CmdIdleDraw(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TIdleState> kFrame{
      [](TIdleState& s, void* arg) -> int16_t {
        SaveFunctionKeys(s.keys);
        s.prompt = FnKeyBar().prompt;
        s.savedIdle = G().RootIdle;
        Reset(s);
        return Show(s, *static_cast<TIdleArgRec*>(arg));
      },
      [](TIdleState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TIdleArgRec*>(arg);
        const TPointArgRec& p = s.point;
        switch (s.state) {
          case 1:
            if (p.resultKind != 0) {
              if (IsFunctionKey(p.keyCode)) Leave(s, a, p.keyCode);
              else ToGlobalKeys(s, p.keyCode);
            } else if (Dwg() && Dwg()->zak && ViewKind() == 0 && Dwg()->doubleLineMode == 1 && !G().SymPageShown) {
              s.state = 7;
            } else if (PointUsable()) {
              s.p1 = p.point;
              G().RootIdle = 0;
              s.state = 2;
              s.doubleMode = Dwg() ? Dwg()->doubleLineMode : 0;
              s.openEnd = D().openEnd;
              if (Doubled(s) && s.openEnd == 1) InfoMsg(kInfoJoinEnds);
              if (Doubled(s) && s.openEnd == 2) InfoMsg(kInfoCapEnds);
            }
            break;
          case 2: {
            DragState().DragRubberLine = 0;
            const bool samePoint = p.resultKind == 0 && std::fabs(p.point.x - s.p1.x) < 1e-6f &&
                                   std::fabs(p.point.y - s.p1.y) < 1e-6f;
            if ((p.resultKind != 0 && p.keyCode == kKeyExit) || samePoint) {
              EndDoubleChain(s);
              Reset(s);
              G().RootIdle = s.savedIdle;
            } else if (p.resultKind != 0) {
              if (IsFunctionKey(p.keyCode)) {
                Leave(s, a, p.keyCode);
              } else {
                // The hot keys of a new figure: the next segment is not joined.
                if (p.keyCode == 520 || p.keyCode == 521 || p.keyCode == 522 || p.keyCode == 6056) s.newFigure = 1;
                ToGlobalKeys(s, p.keyCode);
              }
            } else if (PointUsable()) {
              s.p2 = p.point;
              if (!Doubled(s)) {
                AddLine(s.p1, s.p2);
                s.p1 = s.p2;
              } else if (!D().centred && !s.newFigure) {
                // The listed steps ask for a side point at every segment;
                // it is asked once per figure, since a wall does not change
                // its side at a corner.
                // One-sided lines: the figure's side point chose the side of
                // every segment; the chain goes on with each click.
                s.penSide = D().secondPenSide;
                DoubleStep(s, true, SideOf(s));
              } else if (!D().centred) {
                TempLine(s, true);
                s.state = 5;
              } else if (s.newFigure && D().secondPen) {
                TempLine(s, true);
                s.state = 4;
              } else {
                s.penSide = D().secondPenSide;
                DoubleStep(s, false, s.p2);
              }
            }
            break;
          }
          case 4:
          case 5:
            DragState().DragBase = s.savedDragBase;
            G().RefPoint = s.savedDragBase;
            if (p.resultKind == 0) {
              TempLine(s, false);
              if (s.state == 4) {
                s.penSide = Cross(s.p1, s.p2, p.point) > 0 ? 1 : 0;
                DoubleStep(s, false, p.point);
              } else {
                s.penSide = D().secondPenSide;
                s.sideLeft = Cross(s.p1, s.p2, p.point) > 0 ? 1 : 0;
                DoubleStep(s, true, p.point);
              }
            } else if (p.keyCode == kKeyExit) {
              TempLine(s, false);
              EndDoubleChain(s);
              Reset(s);
              G().RootIdle = s.savedIdle;
            } else if (IsFunctionKey(p.keyCode)) {
              TempLine(s, false);
              Leave(s, a, p.keyCode);
            } else if (p.keyCode != 520 && p.keyCode != 521 && p.keyCode != 522 && p.keyCode != 6056) {
              ToGlobalKeys(s, p.keyCode);
            }
            break;
          case 7: s.state = 1; break;
          case 6:
            if (s.backTo == 1 && s.escapeKey == kKeyBack) {
              a.key = kKeyBack;
              s.state = 0;
            } else {
              s.state = s.backTo;
            }
            break;
          default: break;
        }
        return Show(s, a);
      },
      [](TIdleState& s, void*) -> int16_t {
        Reset(s);
        s.state = 0;
        G().RootIdle = s.savedIdle;
        DragState().DragRubberLine = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}
