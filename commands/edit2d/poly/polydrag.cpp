// The cursor previews of the polyline editing command (drag modes 64 to 68):
// the segments an operation changes, drawn in exclusive-or as they would be
// with the cursor as the target, and with live values the polyline's length
// (and area when closed) on the info line.
#include <cmath>
#include <numbers>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyeditstate.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plinemeasure.h"

namespace {
constexpr int16_t kInsertDrag = 68, kMoveDrag = 64, kSlideDrag = 66, kParallelDrag = 65, kBendDrag = 67;
constexpr int kArcSteps = 24;

struct TPlineDrag {
  TPolyvertRec prevPrev, prev, vertex, next;  // the segments concerned
  bool hasPrev = false, hasNext = false;
  int16_t valuesMode = 0;                     // 0 none, 1 values, 2 values with holes
  bool closed = false;
  float area = 0, length = 0;                 // the polyline less the changed segments
  float holesArea = 0;
};
TPlineDrag g_drag;

void Seg(const TVec3& a, const TVec3& b) { DrawRubberLine(a, b); }
TVec3 Flat(const TVec3& p) { return {p.x, p.y, 0}; }

// A straight segment a -> b as a vertex record, for its shares.
TPolyvertRec Straight(const TVec3& a, const TVec3& b) {
  TPolyvertRec v{};
  v.kind = kVertStraight;
  v.point = a;
  v.nextPoint = b;
  return v;
}

void Shares(const TPolyvertRec& v, float& area, float& length) {
  float a = 0, l = 0;
  PolyvertAreaTerm(v, a);
  PolyvertSegLength(v, l);
  area += a;
  length += l;
}

void ShowValues(float addArea, float addLength) {
  if (g_drag.valuesMode == 0) return;
  Str255 t;
  MsgSet(t, 255, g_drag.valuesMode == 2 ? 6202 : 483);
  MsgAddDis(t, 255, g_drag.length + addLength);
  if (g_drag.closed) {
    MsgAdd(t, 255, 6153);
    MsgAddArea(t, 255, std::fabs(g_drag.area + addArea) - g_drag.holesArea);
  }
  ShowInfoText(t);
}

// The arc from a through the cursor to b as chords.
void ArcThrough(const TVec3& a, const TVec3& c, const TVec3& b, float& addArea, float& addLength) {
  float r = 0;
  TVec3 centre{};
  if (CircleFrom3Points(a, b, c, r, centre) == 0) {
    Seg(a, b);
    Shares(Straight(a, b), addArea, addLength);
    return;
  }
  auto ang = [&](const TVec3& p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
  const float a0 = ang(a), a1 = ang(b), am = ang(c);
  const float twoPi = float(2 * std::numbers::pi);
  float sweep = std::remainder(a1 - a0, twoPi);
  if (sweep < 0) sweep += twoPi;  // counter-clockwise a -> b
  float mid = std::remainder(am - a0, twoPi);
  if (mid < 0) mid += twoPi;
  if (mid > sweep) sweep -= twoPi;  // the cursor lies on the clockwise arc
  TVec3 p = a;
  for (int i = 1; i <= kArcSteps; ++i) {
    const float t = a0 + sweep * float(i) / kArcSteps;
    const TVec3 q = i == kArcSteps ? b : TVec3{centre.x + r * std::cos(t), centre.y + r * std::sin(t), 0};
    Seg(p, q);
    p = q;
  }
  TPolyvertRec v = Straight(a, b);
  v.kind = kVertArc;
  v.bulge = std::tan(sweep / 4);
  Shares(v, addArea, addLength);
}

void PreviewInsert(const TVec3& c, uint8_t) {
  const TPolyvertRec& v = g_drag.vertex;
  float da = 0, dl = 0;
  Seg(v.point, c);
  Seg(c, v.nextPoint);
  Shares(Straight(v.point, c), da, dl);
  Shares(Straight(c, v.nextPoint), da, dl);
  ShowValues(da, dl);
}

void PreviewMove(const TVec3& c, uint8_t) {
  float da = 0, dl = 0;
  if (g_drag.hasPrev) {
    Seg(g_drag.prev.point, c);
    Shares(Straight(g_drag.prev.point, c), da, dl);
  }
  if (g_drag.hasNext) {
    Seg(c, g_drag.vertex.nextPoint);
    Shares(Straight(c, g_drag.vertex.nextPoint), da, dl);
  }
  ShowValues(da, dl);
}

void PreviewBend(const TVec3& c, uint8_t) {
  float da = 0, dl = 0;
  ArcThrough(g_drag.vertex.point, c, g_drag.vertex.nextPoint, da, dl);
  ShowValues(da, dl);
}

// The chosen segment moved parallel through the cursor, its neighbours
// lengthened or shortened along their lines.
void PreviewParallel(const TVec3& c, uint8_t) {
  const TPolyvertRec &P = g_drag.prev, &C = g_drag.vertex, &N = g_drag.next;
  const TVec3 B{c.x + C.nextPoint.x - C.point.x, c.y + C.nextPoint.y - C.point.y, 0};
  TVec3 X{}, Y{};
  if (!LinesIntersect(Flat(P.point), Flat(P.nextPoint), c, X, B) ||
      !LinesIntersect(Flat(N.point), Flat(N.nextPoint), c, Y, B))
    return;
  float da = 0, dl = 0;
  Seg(P.point, X);
  Seg(X, Y);
  Seg(Y, N.nextPoint);
  Shares(Straight(P.point, X), da, dl);
  Shares(Straight(X, Y), da, dl);
  Shares(Straight(Y, N.nextPoint), da, dl);
  ShowValues(da, dl);
}

// The chosen vertex at the cursor, its two segments keeping their directions.
void PreviewSlide(const TVec3& c, uint8_t) {
  const TPolyvertRec &PP = g_drag.prevPrev, &P = g_drag.prev, &C = g_drag.vertex, &N = g_drag.next;
  const TVec3 B1{c.x + P.point.x - C.point.x, c.y + P.point.y - C.point.y, 0};
  const TVec3 B2{c.x + N.point.x - C.point.x, c.y + N.point.y - C.point.y, 0};
  TVec3 X{}, Y{};
  if (!LinesIntersect(Flat(PP.point), Flat(PP.nextPoint), c, X, B1) ||
      !LinesIntersect(Flat(N.point), Flat(N.nextPoint), c, Y, B2))
    return;
  float da = 0, dl = 0;
  Seg(PP.point, X);
  Seg(X, c);
  Seg(c, Y);
  Seg(Y, N.nextPoint);
  Shares(Straight(PP.point, X), da, dl);
  Shares(Straight(X, c), da, dl);
  Shares(Straight(c, Y), da, dl);
  Shares(Straight(Y, N.nextPoint), da, dl);
  ShowValues(da, dl);
}

void TakeOff(const TPolyvertRec& v) {
  float a = 0, l = 0;
  Shares(v, a, l);
  g_drag.area -= a;
  g_drag.length -= l;
}
}  // namespace

void PlineDragStart(TPlineEditState& s, int16_t mode) {
  g_drag = TPlineDrag{};
  g_drag.valuesMode = s.previewMode;
  g_drag.closed = s.pline.pln.pclos != 0;
  g_drag.vertex = s.vertex;
  g_drag.prev = s.prevSeg;
  g_drag.prevPrev = s.prevPrevSeg;
  g_drag.next = s.nextSeg;
  float outline = 0, net = 0, length = 0;
  PolyvertArea(s.pline.pln.firstVert, s.pline.pln.lastVert, outline);
  PolyvertLength(s.pline.pln.firstVert, s.pline.pln.lastVert, length);
  if (PlineArea(s.pline, net, true)) g_drag.holesArea = std::fabs(outline) - std::fabs(net);
  float withInner = 0;
  if (PlineLength(s.pline, withInner, true)) length = withInner;
  g_drag.area = outline;
  g_drag.length = length;
  const bool open = !s.pline.pln.pclos;
  switch (mode) {
    case kInsertDrag:
    case kBendDrag: TakeOff(s.vertex); break;
    case kMoveDrag:
      // The first vertex of an open polyline has no segment before it, its
      // last none after it.
      g_drag.hasPrev = !(open && IsNil(s.vertex.prev));
      g_drag.hasNext = !(open && IsNil(s.vertex.next));
      if (g_drag.hasPrev) TakeOff(s.prevSeg);
      if (g_drag.hasNext) TakeOff(s.vertex);
      break;
    case kParallelDrag:
      TakeOff(s.prevSeg);
      TakeOff(s.vertex);
      TakeOff(s.nextSeg);
      break;
    case kSlideDrag:
      TakeOff(s.prevPrevSeg);
      TakeOff(s.prevSeg);
      TakeOff(s.vertex);
      TakeOff(s.nextSeg);
      break;
    default: break;
  }
  TDragState& d = DragState();
  d.DragMode = mode;
  d.DragBase = s.vertex.point;
  d.DragRubberLine = 0;
}

void PlineDragInstall() {
  DragPreviewSetRoutine(kInsertDrag, PreviewInsert);
  DragPreviewSetRoutine(kMoveDrag, PreviewMove);
  DragPreviewSetRoutine(kSlideDrag, PreviewSlide);
  DragPreviewSetRoutine(kParallelDrag, PreviewParallel);
  DragPreviewSetRoutine(kBendDrag, PreviewBend);
}
