// Explode a polyline into lines and arcs, and join touching lines and arcs
// into a polyline.
#include <cmath>

#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyeditstate.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/plinerec.h"

namespace {
// Set 15 is the stock of elements still to be tried. An element leaves it once it is joined or
// refused, so each search looks at the remaining ones only.
constexpr int16_t kJoinSet = 15;
constexpr int16_t kUndoExplode = 2992;
constexpr int16_t kMsgPickedPline = 3027, kMsgNothing = 3028;
constexpr int kListGuard = 1 << 20;

float DistSq(const TVec3& a, const TVec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}
// Two points meet when they are less than one view scale apart, so the zoom decides how wide a gap
// is bridged.
bool Meet(const TVec3& a, const TVec3& b) { return DistSq(a, b) < PlineViewScale() * PlineViewScale(); }
bool IsElem(const TEntRec& e) { return e.kind == VXEntLin || e.kind == VXEntArc; }

// The segment of a vertex as a line or arc with the polyline's pen and levels.
void SegmentElem(const TEntRec& pl, const TPolyvertRec& v, TEntRec& e) {
  PolyvertToEnt(v, e);
  TLineAttr pen;
  EntGetProps(pl, pen);
  EntSetProps(e, pen);
  if (e.kind == VXEntArc) {
    e.arc.base = pl.pln.base;
    e.arc.hite = pl.pln.hite;
  } else {
    e.lin.pt1.z = pl.pln.base;
    e.lin.pt2.z = pl.pln.hite;
  }
}

// Appends one element to the polyline so that it ends at endPoint.
bool PlineAppendElem(TEntRec& pl, const TEntRec& elem, const TVec3& endPoint, TPlineEditState& s) {
  TEntRec check{};
  if (pl.kind != VXEntPln || !IsElem(elem) || !EntGet(check, pl.own) || !EntGet(check, elem.own)) return false;
  TEntRec copy = elem;
  bool ccw = true;
  TVec3 a{}, b{};
  if (copy.kind == VXEntLin) {
    a = copy.lin.pt1;
    b = copy.lin.pt2;
    if (DistSq(a, endPoint) < 1.0f) {
      std::swap(copy.lin.pt1, copy.lin.pt2);
      std::swap(a, b);
    }
  } else {
    ElemEnds(copy, a, b);
    if (DistSq(a, endPoint) < 1.0f) {
      // The element starts where it should end. For an arc the angles are exchanged and it is run
      // clockwise, with a and b worked out again for that direction.
      ccw = false;
      std::swap(copy.arc.Startang, copy.arc.Endang);
      float bulge = 0;
      ArcToBulge(copy.arc.Center, copy.arc.Radius, copy.arc.Startang, copy.arc.Endang, false, a, b, bulge);
    }
  }
  // Checked before anything is written, so a refused element leaves the polyline as it was.
  if (DistSq(b, endPoint) >= 1.0f) return false;
  TPolyvertRec last{};
  if (!IsNil(pl.pln.lastVert) && PolyvertGet(last, pl.pln.lastVert, pl.pln.firstVert)) {
    EntToPolyvert(copy, last, ccw);
    PolyvertUpdate(last);
  } else {
    PolyvertInit(last);
    EntToPolyvert(copy, last, ccw);
    last.last = 0;
    if (!PolyvertAdd(last, pl.pln.firstVert, pl.pln.lastVert)) return false;
    // The first vertex changed the list ends in pl, so they are stored and read back before the
    // end point is added.
    EntUpdate(pl);
    EntGet(pl, pl.own);
  }
  PolyvertInit(s.scratch);
  s.scratch.point = last.nextPoint;
  if (PolyvertAdd(s.scratch, pl.pln.firstVert, pl.pln.lastVert)) EntUpdate(pl);
  return true;
}

// The joined element leaves set 15; without keep originals it leaves the drawing.
void UseElem(TPlineEditState& s, TEntRec& e) {
  EntGet(e, e.own);  // its set bits as stored now
  if (s.keepOriginals) {
    SelSetRemove(kJoinSet, e);
    return;
  }
  SelSetRemove(kJoinSet, e);
  UndoNoteDeleted(e);
  EditDraw(e, 0);
  EntDelete(e);
}
}  // namespace

// Gives the end points of a line as stored and those of an arc from its start to its end angle,
// counterclockwise. For other kinds it returns false and leaves a and b alone.
bool ElemEnds(const TEntRec& e, TVec3& a, TVec3& b) {
  if (e.kind == VXEntLin) {
    a = e.lin.pt1;
    b = e.lin.pt2;
    return true;
  }
  if (e.kind == VXEntArc) {
    float bulge = 0;
    ArcToBulge(e.arc.Center, e.arc.Radius, e.arc.Startang, e.arc.Endang, true, a, b, bulge);
    return true;
  }
  return false;
}

void PlineExplode(TPlineEditState& s) {
  if (!EntGetChecked(s.pline, s.pline.own) || s.pline.kind != VXEntPln) return;
  TEntRec& pl = s.pline;
  UndoBeginStep();
  UndoNoteDeleted(pl);
  EditDraw(pl, 0);
  TLglAddr cursor = pl.own, first{}, last{};
  bool outline = true;
  // The loops come one by one, the outline first. Each vertex yields one element: four vertices
  // give four elements when closed and three when open.
  while (PlineNextLoop(pl, cursor, first, last)) {
    TPolyvertRec v{};
    int guard = 0;
    for (TLglAddr a = first; !IsNil(a) && guard++ < kListGuard; a = v.next) {
      if (!PolyvertGetFrom(v, a, first, pl.file)) break;
      // Inner polylines are closed; the outline's closing segment only when it is.
      if (v.last && outline && !pl.pln.pclos) break;
      TEntRec e{};
      SegmentElem(pl, v, e);
      TEntRec add = e;
      TLineAttr pen;
      EntGetProps(pl, pen);
      if (EntAdd(add, pen, pl.layer)) {
        EditDraw(add, 1);
        UndoNoteAdded(add);
      } else {
        ReportAddFailed();
      }
    }
    outline = false;
  }
  // The polyline goes last, as its vertices are read from the drawing up to this point.
  if (EntGet(pl, pl.own)) EntDelete(pl);
  UndoEndStep(kUndoExplode);
}

bool PlineJoinPick(TPlineEditState& s) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, VXEntLin);
  ScanAddType(scan, VXEntArc);
  // Polylines are let into the pick only so that hitting one gets its own message instead of the
  // one for finding nothing.
  ScanAddType(scan, VXEntPln);
  if (!EntPick(s.picked, s.p1, scan, false, false)) {
    EditInfo(kMsgNothing);
    return false;
  }
  if (s.picked.kind == VXEntPln) {
    EditInfo(kMsgPickedPline);
    return false;
  }
  return IsElem(s.picked);
}

// Builds a polyline from the picked element and the lines and arcs that continue it. The chain
// grows at one end only, and stops when nothing more touches or when it comes back to its start.
// With reuseSet the elements already in set 15 are used; otherwise the set is filled anew. Notes
// for undo are made here, but no step is opened.
bool PlineJoinChain(TPlineEditState& s, bool currentPen, bool reuseSet) {
  if (!EntGetChecked(s.picked, s.picked.own) || !IsElem(s.picked)) return false;
  TLineAttr elemPen;
  EntGetProps(s.picked, elemPen);
  if (!reuseSet) {
    SelSetClear(kJoinSet);
    TEntScan scan;
    ScanInitDefault(scan);
    ScanSetKind(scan, 1);
    ScanAddType(scan, VXEntLin);
    ScanAddType(scan, VXEntArc);
    TEntRec e{};
    for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
      if (!EntGet(e, at)) break;
      SelSetAdd(kJoinSet, e);
    }
  }
  TVec3 a{}, b{};
  ElemEnds(s.picked, a, b);
  // The chain grows from E, the end farther from the pick, and S is the end it may return to. A
  // line (0,0)-(10,0) picked at (2,0) gives E (10,0) and S (0,0).
  TVec3 E = DistSq(a, s.p1) > DistSq(b, s.p1) ? a : b;
  const TVec3 S = DistSq(a, s.p1) > DistSq(b, s.p1) ? b : a;

  TEntRec& pl = s.pline;
  EntInit(pl, VXEntPln);
  pl.pln.base = PlineCurBase();
  pl.pln.hite = PlineCurTop();
  const TLglAddr layer = s.picked.layer;
  if (!EntAdd(pl, currentPen ? Dwg()->pen : elemPen, layer)) {
    ReportAddFailed();
    return false;
  }
  if (PlineAppendElem(pl, s.picked, E, s)) UseElem(s, s.picked);
  EntGet(pl, pl.own);
  // The scan starts afresh on each pass because the set has lost an element since the last one.
  for (int guard = 0; guard < kListGuard; ++guard) {
    TEntScan scan;
    ScanInitDefault(scan);
    ScanSetSelection(scan, kJoinSet);
    TEntRec e{}, found{};
    bool have = false;
    TVec3 fa{}, fb{};
    for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
      if (!EntGet(e, at)) break;
      if (!ElemEnds(e, fa, fb)) continue;
      if (Meet(fa, E) || Meet(fb, E)) {
        found = e;
        have = true;
        break;
      }
    }
    if (!have) break;
    const TVec3 oldE = E;
    // The found element touches the old end with one of its ends, so its farther end is where the
    // chain goes on.
    E = DistSq(fa, oldE) > DistSq(fb, oldE) ? fa : fb;
    if (!PlineAppendElem(pl, found, E, s)) {
      // Not to be joined after all: out of the way of the next search.
      SelSetRemove(kJoinSet, found);
      continue;
    }
    EntUpdate(pl);
    UseElem(s, found);
    EntGet(pl, pl.own);
    if (Meet(fa, S) || Meet(fb, S)) {
      pl.pln.pclos = 1;
      TPolyvertRec lastV{};
      // The end point now repeats the first vertex and is dropped, as a closed polyline runs from
      // its last vertex back to the first. Four lines forming a square give five vertices, of
      // which four remain.
      if (PolyvertGet(lastV, pl.pln.lastVert, pl.pln.firstVert))
        PolyvertDelete(lastV, pl.pln.firstVert, pl.pln.lastVert);
      EntUpdate(pl);
      break;
    }
  }
  EntGet(pl, pl.own);
  EditDraw(pl, 1);
  UndoNoteAdded(pl);
  return true;
}
