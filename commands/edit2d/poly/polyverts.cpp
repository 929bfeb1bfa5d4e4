// The vertex and segment operations of the polyline editing command and its
// info line of values.
#include <cmath>
#include <numbers>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "commands/edit2d/poly/polyeditstate.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/vecmath.h"

namespace {
constexpr float kTwoPi = float(2 * std::numbers::pi);
// Cap of 1048576 steps for a walk along a vertex list, so that links forming a ring can't keep it
// going for ever.
constexpr int kListGuard = 1 << 20;
constexpr int16_t kUndoInsert = 2987, kUndoDelete = 2988, kUndoMove = 2989, kUndoBend = 2990, kUndoArc = 2991,
                  kUndoParallel = 3063, kUndoSlide = 3090, kUndoBreak = 4660, kUndoClose = 6660;
constexpr int16_t kMsgPlineDeleted = 6539;

float Sq(float v) { return v * v; }
float PlanLenSq(const TPolyvertRec& v) { return Sq(v.nextPoint.x - v.point.x) + Sq(v.nextPoint.y - v.point.y); }

// The routines call this before they work, because the record in the state may be older than the
// stored polyline. It also fails if the entity is no longer a polyline.
bool ReadPline(TPlineEditState& s) { return EntGetChecked(s.pline, s.pline.own) && s.pline.kind == VXEntPln; }

bool ReadVertex(TPolyvertRec& v, const TLglAddr& at, const TEntRec& pl) {
  return !IsNil(at) && PolyvertGet(v, at, pl.pln.firstVert);
}
// The vertex before v: its previous one, or the last when v is the first.
bool ReadBefore(TPolyvertRec& out, const TPolyvertRec& v, const TEntRec& pl) {
  return ReadVertex(out, IsNil(v.prev) ? pl.pln.lastVert : v.prev, pl);
}
// The vertex after v: its next one, or the first when v is the last.
bool ReadAfter(TPolyvertRec& out, const TPolyvertRec& v, const TEntRec& pl) {
  return ReadVertex(out, IsNil(v.next) ? pl.pln.firstVert : v.next, pl);
}

// Grows with the square of the pixel size: a pixel of 0.5 gives 2.5. Without the kernel globals a
// pixel counts as 1 and the result is 10.
float ParallelTol() {
  const float px = KernelGlobals ? KernelGlobals->PixelSize : 1.0f;
  return 10 * px * px;
}
bool Parallel(const TPolyvertRec& a, const TPolyvertRec& b) {
  return LinesParallel(a.point, a.nextPoint, b.point, b.nextPoint, ParallelTol());
}

// A point marked on the screen, not stored.
void MarkPoint(const TVec3& p) {
  TEntRec m;
  EntInit(m, VXEntMrk);
  m.mrk.mrkpnt = p;
  EditDraw(m, 1);
}

// Squares are compared, which avoids a root. A segment no longer than the view scale gives no
// dependable direction for the sliding operations.
bool Longer(const TPolyvertRec& v) { return PlanLenSq(v) > Sq(PlineViewScale()); }

// The halves of a bulge segment split at the new vertex's direction.
void SplitBulge(TPolyvertRec& v, TPolyvertRec& nv) {
  TEntRec arc{};
  PolyvertToEnt(v, arc);
  const TVec3 c = arc.arc.Center;
  float q = std::atan2(v.point.y - c.y, v.point.x - c.x);
  float r = std::atan2(v.nextPoint.y - c.y, v.nextPoint.x - c.x);
  float a = std::atan2(nv.point.y - c.y, nv.point.x - c.x);
  AngleReduce(q);
  AngleReduce(r);
  AngleReduce(a);
  const float T = kTwoPi;
  auto half = [](float x, TPolyvertRec& w, bool positive) {
    // A part with next to no sweep becomes a straight segment instead of an arc with a vanishing
    // bulge.
    if (std::cos(x) != 0 && std::fabs(x) > 0.00001f) {
      w.kind = kVertArc;
      w.bulge = positive ? std::fabs(std::tan(x)) : -std::fabs(std::tan(x));
    } else {
      w.kind = kVertStraight;
      w.bulge = 0;
    }
  };
  if (v.bulge > 0) {
    if (r < q) r += T;
    if (a < q) a += T;
    // h is half of the gap that the arc leaves open. A direction past the end by more than h is
    // nearer to the start, so it is moved back one turn. For an arc from 0 to 180 degrees, a point
    // at 350 lies beyond 270 and counts as -10.
    const float h = (T - (r - q)) / 2;
    if (r + h < a) a -= T;
    half((a - q) / 4, v, true);
    half((r - a) / 4, nv, true);
  } else {
    // A negative bulge runs clockwise, so the same steps are taken with start and end exchanged.
    if (q < r) q += T;
    if (a < r) a += T;
    const float h = (T - (q - r)) / 2;
    if (q + h < a) a -= T;
    half((q - a) / 4, v, false);
    half((a - r) / 4, nv, false);
  }
}

void AddValue(Str255& t, int16_t msg) { MsgAdd(t, 255, msg); }

// The area and perimeter labels follow the change, inside its undo step.
void LabelsRefresh(TPlineEditState& s) {
  // The polyline is read again before measuring, and no drawing is asked for, since the callers
  // have already drawn it.
  if (EntGet(s.pline, s.pline.own) && s.pline.kind == VXEntPln) PlineMeasureLabelsRefresh(s.pline, false);
}
}  // namespace

// Hands out a reference to one static value, so an assignment through it sets the function for
// later calls too. It begins as insert.
int16_t& PlineEditFunction() {
  static int16_t function = kPeInsert;
  return function;
}

float PlinePickDistance() {
  const float d = PickApertureLength(ScanPickAperture());
  return d > 0 ? d : 1e15f;
}

float PlineViewScale() { return std::sqrt(ViewScaleSquared()); }

// The kernel globals hold the current level while they exist; otherwise the value stored in the
// drawing serves.
float PlineCurBase() { return KernelGlobals ? KernelGlobals->CurBase : DwgGetF32(kS1BaseHeight); }
float PlineCurTop() { return KernelGlobals ? KernelGlobals->CurHite : DwgGetF32(kS1TopHeight); }

// ---- Values --------------------------------------------------------------------------

void PlineEditShowValues(TPlineEditState& s) {
  if (!ReadPline(s)) return;
  s.hasHoles = !IsNil(s.pline.pln.firstHole);
  float v = 0;
  // The last argument tells whether holes are taken into account: false here gives the area of the
  // outline alone, and true further down gives the net area.
  if (PlineArea(s.pline, v, false)) s.grossArea = std::fabs(v);
  if (PlineLength(s.pline, v, true)) s.length = std::fabs(v);
  if (PlineVolume(s.pline, v, true)) s.volume = std::fabs(v);
  if (PlineArea(s.pline, v, true)) s.netArea = std::fabs(v);
  s.closed = s.pline.pln.pclos;
  EditDraw(s.pline, 1);
  Str255 t;
  MsgSet(t, 255, s.hasHoles ? 6202 : 483);
  MsgAddDis(t, 255, s.length);
  if (s.closed) {
    if (s.hasHoles) {
      AddValue(t, 6203);
      MsgAddArea(t, 255, s.netArea);
    }
    AddValue(t, 6153);
    MsgAddArea(t, 255, s.grossArea);
    AddValue(t, s.hasHoles ? 6204 : 6154);
    MsgAddVolume(t, 255, s.volume);
  }
  AddValue(t, s.infoLabel);
  ShowInfoText(t);
}

// ---- Finding ------------------------------------------------------------------------------

bool PlineNearestVertex(TPlineEditState& s, const TVec3& p) {
  if (!ReadPline(s)) return false;
  const float limit = Sq(PlinePickDistance());
  float best = limit;
  bool found = false;
  TPolyvertRec v{};
  int guard = 0;
  for (TLglAddr a = s.pline.pln.firstVert; !IsNil(a) && guard++ < kListGuard; a = v.next) {
    if (!PolyvertGet(v, a, s.pline.pln.firstVert)) break;
    const float d = Sq(v.point.x - p.x) + Sq(v.point.y - p.y);
    if (d < best) {
      best = d;
      s.vertex = v;
      found = true;
    }
  }
  return found && ReadBefore(s.prevSeg, s.vertex, s.pline);
}

// Finds the segment by its starting vertex, which is left in s.vertex. The neighbours are not read
// here; the check routines fetch them.
bool PlineNearestSeg(TPlineEditState& s, const TVec3& p) {
  if (!ReadPline(s)) return false;
  const float limit = Sq(PlinePickDistance());
  float best = limit;
  bool found = false;
  TPolyvertRec v{};
  int guard = 0;
  for (TLglAddr a = s.pline.pln.firstVert; !IsNil(a) && guard++ < kListGuard; a = v.next) {
    if (!PolyvertGet(v, a, s.pline.pln.firstVert)) break;
    // The last vertex of an open polyline starts no segment, so it can't be picked as one.
    if (v.last && !s.pline.pln.pclos) continue;
    const float d = PolyvertDistance(v, p);
    if (d < best) {
      best = d;
      s.vertex = v;
      found = true;
    }
  }
  return found;
}

// ---- Insert, delete, move -------------------------------------------------------------------

void PlineInsertVertex(TPlineEditState& s) {
  if (!ReadPline(s) || !PolyvertGet(s.vertex, s.vertex.own, s.pline.pln.firstVert)) return;
  UndoBeginStep();
  UndoNoteChanged(s.pline);
  EditDraw(s.pline, 0);
  TPolyvertRec nv;
  PolyvertInit(nv);
  nv.point = s.p1;
  if (PolyvertIsArc(s.vertex)) {
    nv.point.z = s.vertex.point.z;
    SplitBulge(s.vertex, nv);
  }
  // Stored before the insertion, which finds its place in the list through the vertex's address.
  PolyvertUpdate(s.vertex);
  if (PolyvertInsertAfter(nv, s.vertex.own, s.pline.pln.firstVert, s.pline.pln.lastVert)) EntUpdate(s.pline);
  EntGet(s.pline, s.pline.own);
  EditDraw(s.pline, 1);
  LabelsRefresh(s);
  UndoEndStep(kUndoInsert);
}

// Uses s.vertex as it was found, so a search must come directly before. Two vertices are the least
// a polyline can have: with three, one can still go, but with two the whole polyline is deleted.
// False tells the caller that there is no polyline to go on with.
bool PlineDeleteVertex(TPlineEditState& s) {
  if (!ReadPline(s)) return false;
  UndoBeginStep();
  bool kept = true;
  if (PolyvertCount(s.pline.pln.firstVert) > 2) {
    UndoNoteChanged(s.pline);
    EditDraw(s.pline, 0);
    PolyvertDelete(s.vertex, s.pline.pln.firstVert, s.pline.pln.lastVert);
    EntUpdate(s.pline);
    EditDraw(s.pline, 1);
    LabelsRefresh(s);
  } else {
    UndoNoteDeleted(s.pline);
    EditDraw(s.pline, 0);
    EntDelete(s.pline);
    EditInfo(kMsgPlineDeleted);
    kept = false;
  }
  UndoEndStep(kUndoDelete);
  return kept;
}

void PlineMoveVertex(TPlineEditState& s) {
  if (!ReadPline(s) || !PolyvertGet(s.vertex, s.vertex.own, s.pline.pln.firstVert)) return;
  UndoBeginStep();
  UndoNoteChanged(s.pline);
  EditDraw(s.pline, 0);
  TPolyvertRec first{}, last{};
  const float tol = PlineViewScale();
  const bool haveEnds = ReadVertex(first, s.pline.pln.firstVert, s.pline) && ReadVertex(last, s.pline.pln.lastVert, s.pline);
  const bool isFirst = IsNil(s.vertex.prev), isLast = IsNil(s.vertex.next);
  // Only the two ends of an open polyline can close it this way, and a lone vertex, being both
  // ends at once, is left out. With the last of five vertices put on the first, the fifth goes and
  // the closing segment runs from the fourth to the first.
  if (haveEnds && !s.pline.pln.pclos && !(isFirst && isLast) &&
      ((isLast && PointsNear2D(s.p1, first.point, tol)) || (isFirst && PointsNear2D(s.p1, last.point, tol)))) {
    // Moved onto the other end: the polyline closes and the moved vertex goes.
    s.pline.pln.pclos = 1;
    PolyvertDelete(s.vertex, s.pline.pln.firstVert, s.pline.pln.lastVert);
    EntUpdate(s.pline);
  } else {
    s.vertex.point = s.p1;
    PolyvertUpdate(s.vertex);
  }
  EntGet(s.pline, s.pline.own);
  EditDraw(s.pline, 1);
  LabelsRefresh(s);
  UndoEndStep(kUndoMove);
}

// ---- Sliding operations ----------------------------------------------------------------------

bool PlineSegParallelCheck(TPlineEditState& s) {
  if (!ReadPline(s) || !PolyvertGet(s.vertex, s.vertex.own, s.pline.pln.firstVert)) return false;
  const TPolyvertRec& C = s.vertex;
  TPolyvertRec& P = s.prevSeg;
  TPolyvertRec& N = s.nextSeg;
  // An open polyline has no neighbour before its first or after its last segment.
  if (!s.pline.pln.pclos && (IsNil(C.prev) || IsNil(C.next) || !ReadVertex(N, C.next, s.pline) || IsNil(N.next))) {
    MarkPoint(C.point);
    return false;
  }
  if (!ReadBefore(P, C, s.pline)) return false;
  TPolyvertRec after{};
  if (!ReadAfter(after, C, s.pline)) return false;
  N = after;
  if (PolyvertIsArc(P) || PolyvertIsArc(N)) {
    MarkPoint(C.point);
    return false;
  }
  bool ok = true;
  if (!Longer(P) || !Longer(C)) MarkPoint(C.point), ok = false;
  if (!Longer(N)) MarkPoint(N.point), ok = false;
  if (ok && Parallel(P, C)) MarkPoint(P.point), MarkPoint(C.point), MarkPoint(C.nextPoint), ok = false;
  if (ok && Parallel(N, C)) MarkPoint(C.point), MarkPoint(C.nextPoint), MarkPoint(N.nextPoint), ok = false;
  return ok;
}

// Needs the neighbours that PlineSegParallelCheck has loaded. The segment's new line goes through
// s.p2 and is cut with the lines of both neighbours. Take (0,0)-(10,0) with upright neighbours at
// x 0 and x 10: s.p2 (3,2) puts the ends at (0,2) and (10,2).
void PlineSegParallelMove(TPlineEditState& s) {
  if (!ReadPline(s)) return;
  UndoBeginStep();
  UndoNoteChanged(s.pline);
  EditDraw(s.pline, 0);
  s.done = 1;
  TPolyvertRec& C = s.vertex;
  TPolyvertRec& P = s.prevSeg;
  TPolyvertRec& N = s.nextSeg;
  const TVec3 A = s.p2;
  const TVec3 B{A.x + (C.nextPoint.x - C.point.x), A.y + (C.nextPoint.y - C.point.y), A.z};
  TVec3 X{}, Y{};
  const bool haveX = LinesIntersect(P.point, P.nextPoint, A, X, B);
  const bool haveY = LinesIntersect(N.point, N.nextPoint, A, Y, B);
  if (haveX && haveY) {
    // The points move in plan only, and each vertex keeps its own height. Nothing is stored unless
    // both crossings exist; otherwise s.done is 0.
    X.z = C.point.z;
    Y.z = N.point.z;
    C.point = X;
    N.point = Y;
    PolyvertUpdate(C);
    PolyvertUpdate(N);
  } else {
    s.done = 0;
  }
  EntGet(s.pline, s.pline.own);
  EditDraw(s.pline, 1);
  LabelsRefresh(s);
  UndoEndStep(kUndoParallel);
}

// Loads the two segments before the vertex and the two that follow it. All four must be straight
// and long enough, and neither pair may be parallel, since the outer segments guide the
// neighbouring vertices. Must succeed before PlineVertexSlideMove is called.
bool PlineVertexSlideCheck(TPlineEditState& s) {
  if (!ReadPline(s) || !PolyvertGet(s.vertex, s.vertex.own, s.pline.pln.firstVert)) return false;
  TPolyvertRec& C = s.vertex;
  TPolyvertRec& P = s.prevSeg;
  TPolyvertRec& PP = s.prevPrevSeg;
  TPolyvertRec& N = s.nextSeg;
  if (!ReadBefore(P, C, s.pline) || !ReadBefore(PP, P, s.pline) || !ReadAfter(N, C, s.pline)) return false;
  // An open polyline: the vertex needs two real segments on either side.
  if (!s.pline.pln.pclos && (IsNil(C.prev) || IsNil(P.prev) || IsNil(C.next) || IsNil(N.next))) {
    MarkPoint(C.point);
    return false;
  }
  if (PolyvertIsArc(PP) || PolyvertIsArc(P) || PolyvertIsArc(C) || PolyvertIsArc(N)) {
    MarkPoint(C.point);
    return false;
  }
  bool ok = true;
  if (!Longer(PP) || !Longer(P)) MarkPoint(P.point), ok = false;
  if (!Longer(C)) MarkPoint(C.point), ok = false;
  if (!Longer(N)) MarkPoint(N.point), ok = false;
  if (ok && Parallel(PP, P)) MarkPoint(P.point), MarkPoint(PP.point), MarkPoint(C.point), ok = false;
  if (ok && Parallel(C, N)) MarkPoint(C.point), MarkPoint(C.nextPoint), MarkPoint(N.nextPoint), ok = false;
  return ok;
}

// Moves the vertex to s.p2 while the two segments meeting there keep their directions; their far
// ends slide along the outer segments. In the square (0,0), (0,10), (10,10), (10,0), moving
// (10,10) to (12,12) takes (0,10) to (0,12) and (10,0) to (12,0).
void PlineVertexSlideMove(TPlineEditState& s) {
  if (!ReadPline(s)) return;
  UndoBeginStep();
  UndoNoteChanged(s.pline);
  EditDraw(s.pline, 0);
  s.done = 1;
  TPolyvertRec& C = s.vertex;
  TPolyvertRec& P = s.prevSeg;
  TPolyvertRec& PP = s.prevPrevSeg;
  TPolyvertRec& N = s.nextSeg;
  const TVec3 A = s.p2;
  const TVec3 B1{A.x + (P.point.x - C.point.x), A.y + (P.point.y - C.point.y), A.z};
  const TVec3 B2{A.x + (N.point.x - C.point.x), A.y + (N.point.y - C.point.y), A.z};
  TVec3 X{}, Y{};
  const bool haveX = LinesIntersect(PP.point, PP.nextPoint, A, X, B1);
  // Y is not looked for without X, as the three vertices are changed together or not at all.
  const bool haveY = haveX && LinesIntersect(N.point, N.nextPoint, A, Y, B2);
  if (haveX && haveY) {
    X.z = P.point.z;
    Y.z = N.point.z;
    P.point = X;
    C.point = {A.x, A.y, C.point.z};
    N.point = Y;
    PolyvertUpdate(P);
    PolyvertUpdate(C);
    PolyvertUpdate(N);
  } else {
    s.done = 0;
  }
  EntGet(s.pline, s.pline.own);
  EditDraw(s.pline, 1);
  LabelsRefresh(s);
  UndoEndStep(kUndoSlide);
}

// ---- Bend and straighten ---------------------------------------------------------------------

bool PlineBendSegment(TPlineEditState& s) {
  if (!ReadPline(s) || !PolyvertGet(s.vertex, s.vertex.own, s.pline.pln.firstVert)) return false;
  TPolyvertRec& v = s.vertex;
  float radius = 0;
  TVec3 centre{};
  // Without a circle through the three points there is nothing to bend. Leaving before the undo
  // step opens means that no empty step is recorded.
  if (CircleFrom3Points(v.point, v.nextPoint, s.p1, radius, centre) == 0) return false;
  UndoBeginStep();
  UndoNoteChanged(s.pline);
  // Both angles are brought to zero or above, and the end is then lifted past the start: 270 and 0
  // degrees become 270 and 360.
  float a0 = ArcTan2(v.point.y - centre.y, v.point.x - centre.x);
  float a1 = ArcTan2(v.nextPoint.y - centre.y, v.nextPoint.x - centre.x);
  if (a0 < 0) a0 += kTwoPi;
  if (a1 < 0) a1 += kTwoPi;
  if (a1 < a0) a1 += kTwoPi;
  // The point on the left of start -> end: the arc runs clockwise.
  s.arcDir = CrossZ(v.point, v.nextPoint, s.p1) > 0 ? 0 : 1;
  EditDraw(s.pline, 0);
  TVec3 P{}, N{};
  float bulge = 0;
  ArcToBulge(centre, radius, a0, a1, s.arcDir != 0, P, N, bulge);
  // The vertices keep their exact places; only the segment's shape changes.
  v.kind = kVertArc;
  v.bulge = bulge;
  PolyvertUpdate(v);
  EntUpdate(s.pline);
  EntGet(s.pline, s.pline.own);
  EditDraw(s.pline, 1);
  LabelsRefresh(s);
  // Step 7 of the editing command shares this routine and differs only in the name its undo step
  // gets.
  UndoEndStep(s.step == 7 ? kUndoArc : kUndoBend);
  return true;
}

void PlineStraightenSegment(TPlineEditState& s) {
  if (!ReadPline(s) || !PolyvertGet(s.vertex, s.vertex.own, s.pline.pln.firstVert)) return;
  UndoBeginStep();
  UndoNoteChanged(s.pline);
  EditDraw(s.pline, 0);
  s.vertex.bulge = 0;
  s.vertex.kind = kVertStraight;
  PolyvertUpdate(s.vertex);
  EntUpdate(s.pline);
  EntGet(s.pline, s.pline.own);
  EditDraw(s.pline, 1);
  LabelsRefresh(s);
  UndoEndStep(kUndoBend);
}

// ---- Break and close ------------------------------------------------------------------------

namespace {
// Appends a copy of vertex v (its last flag cleared) to the polyline.
bool AppendCopy(TEntRec& pl, const TPolyvertRec& v) {
  TPolyvertRec c;
  PolyvertInit(c);
  c.kind = v.kind;
  c.point = v.point;
  c.bulge = v.bulge;
  c.tag = v.tag;
  if (!PolyvertAdd(c, pl.pln.firstVert, pl.pln.lastVert)) {
    ReportAddFailed();
    return false;
  }
  return true;
}

// The closed polyline opened by taking out the segment V-W: a new open
// polyline from W round to V.
bool OpenClosedAt(TPlineEditState& s, const TPolyvertRec& V) {
  TEntRec& pl = s.pline;
  TEntRec& np = s.second;
  EntInit(np, VXEntPln);
  np.pln.base = pl.pln.base;
  np.pln.hite = pl.pln.hite;
  np.pln.Typ = pl.pln.Typ;
  np.pln.pclos = 0;
  TLineAttr pen;
  EntGetProps(pl, pen);
  // The old polyline is noted as deleted and the new one as added, so undo exchanges whole
  // entities. On success the state's polyline is the new one when this returns.
  UndoNoteDeleted(pl);
  if (!EntAdd(np, pen, pl.layer)) {
    ReportAddFailed();
    EditDraw(pl, 1);
    return false;
  }
  bool ok = true;
  TPolyvertRec v{};
  int guard = 0;
  // Copies from the vertex after V to the end of the list, then from the first vertex up to V.
  // Breaking 1-2-3-4-5 behind vertex 2 gives 3-4-5-1-2.
  for (TLglAddr a = V.next; ok && !IsNil(a) && guard++ < kListGuard; a = v.next) {
    if (!PolyvertGet(v, a, pl.pln.firstVert)) break;
    ok = AppendCopy(np, v);
  }
  guard = 0;
  for (TLglAddr a = pl.pln.firstVert; ok && !IsNil(a) && guard++ < kListGuard; a = v.next) {
    if (!PolyvertGet(v, a, pl.pln.firstVert)) break;
    ok = AppendCopy(np, v);
    if (LglAddrEqual(a, V.own)) break;
  }
  TPolyvertRec lastV{};
  if (ReadVertex(lastV, np.pln.lastVert, np)) {
    // The copy of V still carries the shape of the segment taken out, so it is made a plain end
    // point.
    lastV.kind = kVertStraight;
    lastV.bulge = 0;
    PolyvertUpdate(lastV);
  }
  EntUpdate(np);
  EntDelete(pl);
  UndoNoteAdded(np);
  EditDraw(np, 1);
  pl = np;
  return ok;
}
}  // namespace

// Takes out the segment nearest to s.p1. A closed polyline becomes open; an open one loses its
// first or last segment, or falls into two when the segment lies between them. Polylines with
// holes are left alone and give false.
bool PlineBreakSegment(TPlineEditState& s) {
  UndoBeginStep();
  bool result = false;
  if (ReadPline(s) && IsNil(s.pline.pln.firstHole)) {
    SetGaugeUsedColour(true);
    TPolyvertRec V{};
    int index = 0;
    float dist = 0;
    if (PlineNearestSegment(s.pline, s.p1, V, index, dist) && index > 0) {
      EditDraw(s.pline, 0);
      // The numbered attributes 1 to 3 are removed, stopping at the first that can't be deleted.
      // Polyline and vertex are read again afterwards, so the work below starts from current
      // records.
      for (int16_t n = 1; n <= 3; ++n)
        if (!AtrNumberedDelete(s.pline.own, n)) break;
      ReadPline(s);
      PolyvertGet(V, V.own, s.pline.pln.firstVert);
      TPolyvertRec W{};
      const bool haveW = ReadVertex(W, V.next, s.pline);
      TEntRec& pl = s.pline;
      if (haveW && pl.pln.pclos) {
        result = OpenClosedAt(s, V);
      } else if (haveW && IsNil(V.prev)) {
        // The first segment is also the only one, so nothing would remain. With more segments it
        // is enough to drop the first vertex.
        if (W.last) {
          UndoNoteDeleted(pl);
          EntDelete(pl);
        } else {
          UndoNoteChanged(pl);
          PolyvertDelete(V, pl.pln.firstVert, pl.pln.lastVert);
          EntUpdate(pl);
          EditDraw(pl, 1);
        }
        result = true;
      } else if (haveW && W.last) {
        UndoNoteChanged(pl);
        PolyvertDelete(W, pl.pln.firstVert, pl.pln.lastVert);
        EntUpdate(pl);
        EditDraw(pl, 1);
        result = true;
      } else if (haveW) {
        UndoNoteChanged(pl);
        TEntRec copy{};
        if (!EntCopy(pl, copy, 0)) {
          ReportAddFailed();
          EditDraw(pl, 1);
        } else {
          // The old one keeps the first vertex to V, the copy W to the end.
          TPolyvertRec v{};
          int guard = 0;
          for (TLglAddr a = W.own; !IsNil(a) && guard++ < kListGuard;) {
            if (!PolyvertGet(v, a, pl.pln.firstVert)) break;
            // The next address is taken before the deletion, while v still describes a vertex in
            // the list.
            a = v.next;
            PolyvertDelete(v, pl.pln.firstVert, pl.pln.lastVert);
          }
          EntUpdate(pl);
          EditDraw(pl, 1);
          EntGet(copy, copy.own);
          // index counts V from one, so this many vertices lead up to and include V. With five
          // vertices and a break behind the second, the old polyline keeps 1 and 2, and the copy
          // loses these two and keeps 3, 4 and 5.
          for (int n = 0; n < index && !IsNil(copy.pln.firstVert); ++n) {
            if (!PolyvertGet(v, copy.pln.firstVert, copy.pln.firstVert)) break;
            PolyvertDelete(v, copy.pln.firstVert, copy.pln.lastVert);
          }
          EntUpdate(copy);
          UndoNoteAdded(copy);
          EditDraw(copy, 1);
          result = true;
        }
      } else if (pl.pln.pclos && V.last) {
        // The closing segment has no vertex of its own to remove; clearing the closed flag takes
        // it out.
        UndoNoteChanged(pl);
        pl.pln.pclos = 0;
        EntUpdate(pl);
        EditDraw(pl, 1);
        result = true;
      } else {
        EditDraw(pl, 1);
      }
    }
    SetGaugeUsedColour(false);
  }
  UndoEndStep(kUndoBreak);
  return result;
}

// Sets the closed flag and adds no vertex: the closing segment runs from the last vertex to the
// first and takes its shape from the last. A polyline that is closed already gives false and stays
// unchanged.
bool PlineClose(TPlineEditState& s) {
  UndoBeginStep();
  bool closed = false;
  if (ReadPline(s) && !s.pline.pln.pclos) {
    UndoNoteChanged(s.pline);
    EditDraw(s.pline, 0);
    s.pline.pln.pclos = 1;
    EntUpdate(s.pline);
    EditDraw(s.pline, 1);
    LabelsRefresh(s);
    closed = true;
  }
  UndoEndStep(kUndoClose);
  return closed;
}
