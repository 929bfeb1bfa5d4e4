// Cutting openings into roof faces and splitting roof lines at them, for a
// fitted dormer and for a quadrilateral given by its corners.
#include "commands/model3d/roofopening.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "commands/model3d/dormerfit.h"
#include "commands/model3d/facesets.h"
#include "kernel/base/ckern.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/expansion/faces/planecut.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Both limits go to PlaneNearVertical. NewWork starts with the dormer's value and RoofOpeningQuad
// replaces it with the wider one.
constexpr float kDormerVerticalTol = 0.0001f;
constexpr float kQuadVerticalTol = 0.001f;

// The view scale comes squared, so the root turns it into the length used as tolerance throughout
// the cut.
float Tol() { return std::sqrt(ViewScaleSquared()); }
bool IsFace(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }
// Clamps the stored corner count so that loops over ply.poly stay inside the array even when a
// record holds a bad count.
int Corners(const TEntRec& e) { return std::clamp<int>(e.ply.npnts, 0, kPolyMaxPoints); }
TVec3 Plan(const TVec3& p) { return TVec3{p.x, p.y, 0}; }
// Squared, so callers compare with t * t or rank distances without a root.
double PlanDist2(const TVec3& a, const TVec3& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

// State of one cut, made by NewWork and handed down by reference. face, thickness and plane must
// describe the same face: FaceLoop sets them together before FaceMinusOpening reads them.
struct TOpeningWork {
  TLglAddr facesLayer{}, linesLayer{};
  // -1 means not chosen yet. ChooseWorkSets relies on it, as its test also compares with
  // sourceSet.
  int16_t sourceSet = -1, piecesSet = -1;
  bool dormer = false;  // holes in vertical faces and the highest cut point
  float t = 0, vertical = kDormerVerticalTol;
  // highest starts below real heights so that the first cut face replaces it. If no face is cut it
  // stays there, and DormerCleanUp then deletes no source face.
  float eaves = 0, highest = -1e15f;
  TVec3 opening[kOpeningMaxPoints];
  int nOpening = 0;
  TEntRec face{};
  TVec3 thickness{};
  // Coefficients a, b, c, d of a*x + b*y + c*z + d = 0, refitted for the face in hand.
  float plane[4] = {0, 0, 0, 0};
  TVec3 plan[kOpeningMaxList];
  int nPlan = 0;
  TVec3 pieces[kOpeningMaxList];
  int nPieces = 0;
  // redraw stays true until the original line has been taken off the screen. overflow, once set,
  // makes the whole cut answer false.
  bool redraw = false, overflow = false;
  uint8_t edgeFlags[400];
};

namespace {

std::unique_ptr<TOpeningWork> NewWork() {
  // The record holds two lists of 1,000 points, so it lives on the heap. A failed allocation gives
  // null, which both entry points turn into false.
  std::unique_ptr<TOpeningWork> w(new (std::nothrow) TOpeningWork);
  if (!w) return w;
  w->t = Tol();
  std::fill(std::begin(w->edgeFlags), std::end(w->edgeFlags), uint8_t(1));
  return w;
}

bool LayerOn(const TEntRec& e) { return LyrIsOnAt(e.layer); }

void Erase(TEntRec& e) {
  if (LayerOn(e)) DrawEnt(e, 0, 0);
}
void Draw(TEntRec& e) {
  if (LayerOn(e)) DrawEnt(e, 1, 0);
}

// The pieces and copies a cut makes are marked, so that a face or line
// loop never takes them up again.
void Mark(TOpeningWork&, TEntRec& e) { EntSetMark(e, true); }

// The test for a zero z coefficient protects the division in Lift; status values above 1 count as
// no plane, as in FaceLoop.
bool PlaneUsable(const TOpeningWork& w, int16_t status) {
  return status <= 1 && !PlaneNearVertical(w.plane, w.vertical) && w.plane[2] != 0;
}

// The plan point lifted onto the face's plane.
TVec3 Lift(const TOpeningWork& w, const TVec3& p) {
  // The plane equation solved for z. With the plane (0, -1, 1, -3), the plan point (0, 2) gets z =
  // -(-3 - 2) / 1 = 5.
  const float z = -(w.plane[3] + w.plane[0] * p.x + w.plane[1] * p.y) / w.plane[2];
  return TVec3{p.x, p.y, z};
}

// Needs 1 to kPolyMaxPoints points, since pts[0] is read unchecked; the callers test the count
// first. Slots past the last corner are zeroed so that no corner of a longer former outline
// remains.
void SetOutline(TEntRec& e, const std::vector<TVec3>& pts, const TVec3& thickness) {
  e.ply.npnts = int16_t(pts.size());
  for (int i = 0; i < kPolyMaxPoints; ++i) {
    e.ply.poly[i] = i < int(pts.size()) ? pts[size_t(i)] : TVec3{0, 0, 0};
    e.ply.isln[i] = i < int(pts.size()) ? 1 : 0;
  }
  // The thickness is stored as a point, the first corner plus the offset. A zero offset therefore
  // stores the first corner itself.
  e.ply.thick = TVec3{pts[0].x + thickness.x, pts[0].y + thickness.y, pts[0].z + thickness.z};
}

// A new face from the template's kind, layer, pen and user words; false
// (reported) when it cannot be added.
bool AddFacePiece(TOpeningWork& w, const std::vector<TVec3>& pts, const TEntRec& tmpl, TLglAddr& added) {
  // An outline that cannot be stored is passed over without an error: added stays as the caller
  // set it, and FaceReplaceByLoop tells this case by the nil address.
  if (pts.size() < 3 || pts.size() > size_t(kPolyMaxPoints)) return true;
  TEntRec e;
  EntInit(e, tmpl.kind);
  SetOutline(e, pts, w.thickness);
  TLineAttr pen;
  EntGetProps(tmpl, pen);
  e.user0 = tmpl.user0, e.user1 = tmpl.user1, e.user2 = tmpl.user2, e.user3 = tmpl.user3;
  if (!EntAdd(e, pen, tmpl.layer)) {
    ReportAddFailed();
    return false;
  }
  Mark(w, e);
  e.user0 = tmpl.user0, e.user1 = tmpl.user1, e.user2 = tmpl.user2, e.user3 = tmpl.user3;
  EntUpdate(e);
  UndoNoteAdded(e);
  Draw(e);
  added = e.own;
  return true;
}

// The opening becomes the face's hole: the hole with the face's own user
// words is rewritten, else a new one is added.
void FaceAddOpeningHole(TOpeningWork& w) {
  const int16_t status = PolygonPlaneFit(w.face, w.plane);
  if (!PlaneUsable(w, status) || w.nOpening < 3 || w.nOpening > kPolyMaxPoints) return;
  TEntRec f;
  if (!EntGetFrom(f, w.face.own, w.face.file)) return;
  // The undo note and the erasing come before the change, while f still holds the old state.
  UndoNoteChanged(f);
  Erase(f);
  std::vector<TVec3> pts;
  for (int i = 0; i < w.nOpening; ++i) pts.push_back(Lift(w, w.opening[i]));
  TEntRec hole;
  bool found = false;
  TLglAddr at = f.ply.firstHole;
  // The counter ends the walk after 10,000 holes, so a chain that loops back on itself cannot hang
  // the cut.
  for (int guard = 0; !IsNil(at) && guard < 10000 && HoleGetFrom(hole, at, f.file); ++guard) {
    if (hole.user1 == f.user1 && hole.user2 == f.user2) {
      found = true;
      break;
    }
    at = hole.next;
  }
  if (found) {
    SetOutline(hole, pts, w.thickness);
    HolePut(hole);
    EntUpdate(f);
  } else {
    hole = TEntRec{};
    hole.kind = VXEntVod;
    SetOutline(hole, pts, w.thickness);
    if (HoleAddTo(f, hole)) {
      hole.user0 = f.user0, hole.user1 = f.user1, hole.user2 = f.user2, hole.user3 = f.user3;
      hole.ply.thick = TVec3{pts[0].x + w.thickness.x, pts[0].y + w.thickness.y, pts[0].z + w.thickness.z};
      HolePut(hole);
    }
  }
  // Read again so that w.face carries the hole chain as stored. The face was erased above, so it
  // is drawn here whether or not a hole could be added.
  if (EntGetFrom(f, w.face.own, w.face.file)) {
    w.face = f;
    Draw(f);
  }
}

// One remaining outline of the face: the first rewrites the face, each
// further one a marked copy; one of more than 36 corners is added in pieces
// of at most 36 and the face is deleted only once all pieces are stored.
void FaceReplaceByLoop(TOpeningWork& w, const std::vector<TVec3>& loop, int number) {
  // Fitted again because the lift needs the plane of w.face as it now stands, and the loop's
  // points come in plan with z 0.
  const int16_t status = PolygonPlaneFit(w.face, w.plane);
  if (!PlaneUsable(w, status) || loop.size() < 3) return;
  std::vector<TVec3> pts;
  for (const TVec3& p : loop) pts.push_back(Lift(w, p));
  TEntRec f;
  if (!EntGetFrom(f, w.face.own, w.face.file)) return;
  // Such an outline does not fit one record. The pieces take kind, layer, pen and user words from
  // tmpl, so they still belong to the same roof face.
  if (pts.size() > size_t(kPolyMaxPoints)) {
    std::vector<std::vector<TVec3>> pieces;
    if (!FaceLoopPieces(pts, pieces)) return;
    TEntRec tmpl = f;
    std::vector<TLglAddr> added;
    bool all = true;
    for (const std::vector<TVec3>& p : pieces) {
      TLglAddr a = kNilAddr;
      if (!AddFacePiece(w, p, tmpl, a)) {
        all = false;
        break;
      }
      if (!IsNil(a)) added.push_back(a);
    }
    if (!all) {
      // The face stays whole: the pieces stored so far are taken back.
      for (TLglAddr& a : added) {
        TEntRec e;
        if (!EntGet(e, a)) continue;
        UndoNoteDeleted(e);
        EntEraseDelete(e, true);
      }
      return;
    }
    UndoNoteDeleted(f);
    Erase(f);
    EntDelete(f);
    return;
  }
  TEntRec e = f;
  if (number == 0) {
    UndoNoteChanged(e);
    Erase(e);
  } else {
    if (!EntCopy(f, e, 0)) {
      ReportAddFailed();
      return;
    }
    Mark(w, e);
  }
  SetOutline(e, pts, w.thickness);
  EntUpdate(e);
  if (number != 0) UndoNoteAdded(e);
  Draw(e);
  // Later loops and FaceHighest read w.face, so it has to follow the rewritten record.
  if (number == 0) w.face = e;
}

// Collects the top height over the cut faces; DormerCleanUp measures the source faces against it.
void FaceHighest(TOpeningWork& w) {
  for (int i = 0; i < Corners(w.face); ++i) w.highest = std::max(w.highest, w.face.ply.poly[i].z);
}

// The face's plan outline less the opening.
void FaceMinusOpening(TOpeningWork& w) {
  std::vector<float> a, b;
  for (int i = 0; i < w.nPlan; ++i) a.insert(a.end(), {w.plan[i].x, w.plan[i].y, 0.0f});
  for (int i = 0; i < w.nOpening; ++i) b.insert(b.end(), {w.opening[i].x, w.opening[i].y, 0.0f});
  // kind goes in as 3 and comes back telling the case: 1 means outlines remain to be fetched, 3
  // that the opening becomes a hole. Other values leave the face as it is.
  int16_t kind = 3;
  const bool ok = w.nPlan >= 3 && w.nOpening >= 3 &&
                  ExplodePolyOp(a.data(), int16_t(w.nPlan), b.data(), int16_t(w.nOpening), &kind, w.t);
  std::vector<std::vector<TVec3>> loops;
  if (ok && kind == 1) {
    float* p = nullptr;
    int16_t c = 0;
    while (ExplodePolyGetLoop(&p, &c)) {
      if (c > kOpeningMaxList) {
        // The loops are gathered before the face is touched, so passing the bound here leaves this
        // face unchanged.
        w.overflow = true;
        break;
      }
      std::vector<TVec3> l;
      for (int i = 0; i < c; ++i) l.push_back(TVec3{p[3 * i], p[3 * i + 1], 0});
      loops.push_back(std::move(l));
    }
  }
  // Reached on success and failure alike. The loops already lie in their own vectors, so nothing
  // below needs the buffer behind p.
  ExplodeExit();
  if (!ok || w.overflow) return;
  if (kind == 3) FaceAddOpeningHole(w);
  for (size_t k = 0; k < loops.size(); ++k) FaceReplaceByLoop(w, loops[k], int(k));
  if (w.dormer && (kind == 1 || kind == 3)) FaceHighest(w);
}

// The faces of the set less the opening; marked faces are skipped.
void FaceLoop(TOpeningWork& w, int16_t set) {
  // Marks left from earlier work would make faces be skipped, so they are cleared before the loop,
  // and the marks set by this cut are cleared after it.
  SetClearMarks(set);
  for (const TLglAddr& at : SelSetMemberList(set)) {
    TEntRec f;
    if (!EntGet(f, at) || !IsFace(f) || f.mark) continue;
    const int16_t status = PolygonPlaneFit(f, w.plane);
    if (status > 1) continue;
    w.face = f;
    // Turns the stored thickness point into an offset that can be applied to a new first corner.
    // First corner (2, 0, 3) with thickness point (2, 0, 2.8) gives (0, 0, -0.2). Plain polygons
    // get zero.
    w.thickness = f.kind == VXEntSlb ? TVec3{f.ply.thick.x - f.ply.poly[0].x, f.ply.thick.y - f.ply.poly[0].y,
                                             f.ply.thick.z - f.ply.poly[0].z}
                                     : TVec3{0, 0, 0};
    // A vertical face has no plan area to subtract from. For a dormer it gets a hole shaped like
    // the first work piece lying on it; the quadrilateral cut leaves it alone.
    if (PlaneNearVertical(w.plane, w.vertical)) {
      if (!w.dormer) continue;
      for (const TLglAddr& pa : SelSetMemberList(w.piecesSet)) {
        TEntRec m;
        if (!EntGet(m, pa) || !IsFace(m) || !PolygonOnPolygon(f, m, w.t, 0.0001f)) continue;
        TEntRec hole{};
        hole.kind = VXEntVod;
        UndoNoteChanged(f);
        hole.ply.npnts = m.ply.npnts;
        for (int i = 0; i < Corners(m); ++i) hole.ply.poly[i] = m.ply.poly[i], hole.ply.isln[i] = 1;
        if (HoleAddTo(f, hole)) {
          hole.ply.thick = m.ply.poly[0];
          HolePut(hole);
        }
        EntUpdate(f);
        break;
      }
      continue;
    }
    w.nPlan = Corners(f);
    for (int i = 0; i < w.nPlan; ++i) w.plan[i] = Plan(f.ply.poly[i]);
    FaceMinusOpening(w);
  }
  SetClearMarks(set);
}

// The angle sum of the plan outline about p: 0 on the outline, 1 inside, -1 outside.
int16_t OutlineClass(const TVec3* o, int n, const TVec3& p, float t) {
  // Angles seen from p add up to a full turn, plus or minus by the outline's direction, when p is
  // inside, and to about 0 when it is outside. From the centre of a square, four quarter turns
  // make 2 pi.
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const TVec3 a = Plan(o[i]), b = Plan(o[(i + 1) % n]);
    if (PlanDist2(a, p) <= double(t) * t) return 0;
    const double ux = double(a.x) - p.x, uy = double(a.y) - p.y, vx = double(b.x) - p.x, vy = double(b.y) - p.y;
    const double cr = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    const double len = std::sqrt(PlanDist2(a, b));
    // cr / len is the distance of p from the edge's line, and dot <= 0 means p lies between the
    // ends. For a = (0, 0), b = (4, 0), p = (1, 0): cr = 0 and dot = -3, so p is on the edge.
    if (std::fabs(cr) <= t * len && dot <= 0) return 0;
    sum += std::atan2(cr, dot);
  }
  return std::fabs(std::fabs(sum) - kTwoPiD) < 1 ? 1 : -1;
}

// Interpolates z by the share of the way in x, or in y when x does not change. From (0, 0, 2) to
// (4, 0, 4), x = 1 gives 2 + 2 * 0.25 = 2.5. A line that is a point in plan has no such share and
// answers its first height.
float HeightAlong(const TEntRec& l, const TVec3& q) {
  const TVec3 &p1 = l.lin.pt1, &p2 = l.lin.pt2;
  if (PointsNear2D(p1, p2, Tol())) return p1.z;
  float ratio = 0;
  if (p2.x - p1.x != 0) ratio = (q.x - p1.x) / (p2.x - p1.x);
  else if (p2.y - p1.y != 0) ratio = (q.y - p1.y) / (p2.y - p1.y);
  return p1.z + (p2.z - p1.z) * ratio;
}

// Copies of the line for its outside pieces; the number of copies made.
int WritePieces(TOpeningWork& w, TEntRec& line) {
  int made = 0;
  // pieces holds both ends of one piece after another, hence the step of 2.
  for (int k = 0; k + 1 < w.nPieces; k += 2) {
    TEntRec c;
    if (!EntCopy(line, c, 0)) {
      ReportAddFailed();
      continue;
    }
    // The original goes off the screen once, and not before a first copy exists, so a line that
    // could not be copied stays visible.
    if (w.redraw) {
      Erase(line);
      w.redraw = false;
    }
    const TVec3 a = w.pieces[k], b = w.pieces[k + 1];
    // Heights come from the unchanged original, as the cut itself worked in plan and dropped z.
    c.lin.pt1 = TVec3{a.x, a.y, HeightAlong(line, a)};
    c.lin.pt2 = TVec3{b.x, b.y, HeightAlong(line, b)};
    Mark(w, c);
    EntUpdate(c);
    UndoNoteAdded(c);
    if (EntGet(c, c.own)) Draw(c);
    ++made;
  }
  return made;
}

void LineLoop(TOpeningWork& w, int16_t set) {
  SetClearMarks(set);
  for (const TLglAddr& at : SelSetMemberList(set)) {
    TEntRec l;
    if (!EntGet(l, at) || l.kind != VXEntLn3 || l.mark) continue;
    w.redraw = true;
    // LineCutByOutline appends, so the list must be emptied for the next line.
    w.nPieces = 0;
    bool overflow = false;
    const bool inside = LineCutByOutline(w.opening, w.nOpening, Plan(l.lin.pt1), Plan(l.lin.pt2), w.t, w.pieces,
                                         w.nPieces, overflow);
    if (overflow) {
      w.overflow = true;
      continue;
    }
    // The original is deleted only when at least one copy stands in for it. A line wholly inside
    // the opening yields no pieces and stays here; for a dormer, DormerCleanUp may still remove
    // it.
    if (inside && WritePieces(w, l) > 0) {
      UndoNoteDeleted(l);
      EntDelete(l);
    }
  }
  SetClearMarks(set);
}

// The closed boundary around p among the set's members of the given kinds
// becomes the opening; false when none is found.
bool TraceOpening(TOpeningWork& w, const TVec3& p, int16_t set, bool polylines) {
  // Stays 0 on each failing return, and FaceMinusOpening and LineCutByOutline both refuse an
  // opening of fewer than 3 points.
  w.nOpening = 0;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetSelection(scan, set);
  if (polylines) ScanAddType(scan, VXEntPln);
  ScanAddType(scan, VXEntPly);
  ScanAddType(scan, VXEntSlb);
  TLglAddr first = kNilAddr, last = kNilAddr;
  if (ContourTrace(p, first, last, scan) != kTraceClosed) return false;
  TPolyvertRec v;
  int n = 0;
  for (TLglAddr a = first; !IsNil(a) && PolyvertGetFrom(v, a, first, CurDwgFile()); a = v.next) {
    if (n >= kOpeningMaxPoints) {
      w.overflow = true;
      break;
    }
    w.opening[n++] = Plan(v.point);
  }
  // The trace leaves its result as a vertex chain in the current drawing. The points are copied by
  // now, and the chain is deleted even after an overflow.
  PolyvertDeleteAll(CurDwgFile(), first, last);
  if (w.overflow) return false;
  w.nOpening = n;
  return n > 0;
}

// ---- The dormer ----------------------------------------------------------------------

bool ReadVertices(const TEntRec& e, const TLglAddr& first, std::vector<TPolyvertRec>& out) {
  out.clear();
  TPolyvertRec v;
  for (TLglAddr a = first; !IsNil(a); a = v.next) {
    if (!PolyvertGetFrom(v, a, first, e.file)) return false;
    out.push_back(v);
    // Ends the walk on an overlong chain or one that loops back on itself.
    if (out.size() > size_t(kOpeningMaxList)) break;
  }
  return true;
}

// The mark is kept in the vertex's bulge and compared with a margin of 1 rather than for equality.
bool Marked(const TPolyvertRec& v) { return std::fabs(v.bulge - kDormerTopMark) <= 1; }

// Just outside the first unmarked edge of the dormer, across its main direction.
bool DormerProbe(const TEntRec& dormer, const std::vector<TPolyvertRec>& own, const std::vector<TPolyvertRec>& inner,
                 float t, TVec3& probe) {
  const bool clockwise = PlineIsClockwise(dormer);
  // Ten tolerances keep the probe clear of the edge while still close beside it.
  const float len = 10 * t;
  for (size_t k = 0; k < own.size(); ++k) {
    if (std::fabs(own[k].bulge) > 1) continue;
    TVec3 a{}, b{};
    bool have = false;
    // The inner polyline's edge of the same index is preferred, as the footprint is made from that
    // polyline. The outer edge serves when there is none or it has no length.
    if (k < inner.size()) {
      a = inner[k].point, b = inner[(k + 1) % inner.size()].point;
      have = PlanDist2(a, b) > 0;
    }
    if (!have) a = own[k].point, b = own[(k + 1) % own.size()].point;
    const float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (l < t) continue;
    // The outward normal: left of the edge for a clockwise outline, else right.
    const float nx = clockwise ? -dy / l * len : dy / l * len, ny = clockwise ? dx / l * len : -dx / l * len;
    probe = TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    // The probe moves along one axis, the one more nearly across the edge. On a slanted edge the
    // shift is therefore shorter than len.
    if (std::fabs(dx) <= std::fabs(dy)) probe.x += nx;
    else probe.y += ny;
    return true;
  }
  return false;
}

// Folds user3 into 1..n; the second modulo is needed because % keeps a negative sign. With n = 4,
// 5 becomes 1 and 0 becomes 4. n must not be 0.
int16_t FaceGroupOf(const TEntRec& f, int n) { return int16_t(((int(f.user3) - 1) % n + n) % n + 1); }

// The parts of the dormer's own faces of the marked edges above its eaves.
void PiecesAboveEaves(TOpeningWork& w, const TEntRec& dormer, const std::vector<int>& marked, int n) {
  // The level plane z = eaves, with its positive side upward.
  const float plane[4] = {0, 0, 1, -w.eaves};
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, LglAddrOrCurrentLyr(w.facesLayer));
  ScanSkipMarked(scan);
  std::vector<TLglAddr> faces;
  TEntRec f{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(f, scan)) {
    // ScanNext goes on from the record in f, so a failed read has to end the scan.
    if (!EntGet(f, a)) break;
    if (!IsFace(f) || f.mark || f.user1 != dormer.user1 || f.user2 != dormer.user2) continue;
    if (std::find(marked.begin(), marked.end(), FaceGroupOf(f, n)) != marked.end()) faces.push_back(a);
  }
  // The faces are listed before pieces are added, so the scan cannot meet the new entities.
  for (const TLglAddr& a : faces) {
    if (!EntGet(f, a)) continue;
    TEntRec r = f, piece;
    // Side 0 with at least 3 corners gives a new flat polygon of the clipped part in r, side 1 a
    // copy of the whole face. Other results contribute nothing.
    const int16_t side = PolygonClipByPlane(plane, f, r);
    if (side == 0 && r.ply.npnts >= 3) {
      EntInit(piece, VXEntPly);
      piece.ply.npnts = r.ply.npnts;
      for (int i = 0; i < Corners(r); ++i) piece.ply.poly[i] = r.ply.poly[i], piece.ply.isln[i] = 1;
      piece.ply.thick = piece.ply.poly[0];
      if (!EntAdd(piece, Dwg()->pen, DwgCurLayer())) {
        ReportAddFailed();
        continue;
      }
    } else if (side == 1) {
      if (!EntCopy(f, piece, 1)) {
        ReportAddFailed();
        continue;
      }
    } else {
      continue;
    }
    if (!EntGet(piece, piece.own)) continue;
    UndoNoteAdded(piece);
    EntSetMark(piece, true);
    // The piece serves as tracing boundary and is deleted at the end. The face it came from is
    // remembered in sourceSet for DormerCleanUp.
    SelSetAdd(w.piecesSet, piece);
    SelSetAdd(w.sourceSet, f);
  }
}

void DeleteMembers(int16_t set) {
  for (const TLglAddr& a : SelSetMemberList(set)) {
    TEntRec e;
    if (!EntGet(e, a)) continue;
    UndoNoteDeleted(e);
    EntDelete(e);
  }
  SelSetClear(set);
}

// The roof lines along the replaced faces' edges and the replaced faces.
void DormerCleanUp(TOpeningWork& w, const TEntRec& dormer) {
  const std::vector<TLglAddr> source = SelSetMemberList(w.sourceSet);
  // Lines are matched by the dormer's two user words, so without positive values there is nothing
  // to tell its lines from others on the layer.
  if (dormer.user1 > 0 && dormer.user2 > 0) {
    TEntScan scan{};
    ScanInit(scan);
    ScanSetLayer(scan, LglAddrOrCurrentLyr(w.linesLayer));
    std::vector<TLglAddr> lines;
    TEntRec l{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(l, scan)) {
      if (!EntGet(l, a)) break;
      if (l.kind == VXEntLn3 && l.user1 == dormer.user1 && l.user2 == dormer.user2) lines.push_back(a);
    }
    // Lines go before the faces, since the comparison needs the corners of faces that can still be
    // read.
    for (const TLglAddr& la : lines) {
      if (!EntGet(l, la)) continue;
      bool along = false;
      for (const TLglAddr& fa : source) {
        TEntRec f;
        if (!EntGet(f, fa)) continue;
        const int n = Corners(f);
        for (int i = 0; i < n && !along; ++i)
          along = SegmentsMatch(l.lin.pt1, l.lin.pt2, f.ply.poly[i], f.ply.poly[(i + 1) % n], w.t);
        if (along) break;
      }
      if (!along) continue;
      UndoNoteDeleted(l);
      EntEraseDelete(l, true);
    }
  }
  for (const TLglAddr& fa : source) {
    TEntRec f;
    if (!EntGet(f, fa)) continue;
    float lowest = 1e15f;
    for (int i = 0; i < Corners(f); ++i) lowest = std::min(lowest, f.ply.poly[i].z);
    // A face lying wholly above the highest cut point stays. With highest = 5 and t = 0.01, a face
    // whose lowest corner is at 4 is deleted and one at 6 is kept.
    if (lowest > w.highest - w.t) continue;
    UndoNoteDeleted(f);
    EntEraseDelete(f, true);
  }
}

// The work sets: 1 and 9 unless the caller gave one of them, then others.
void ChooseWorkSets(TOpeningWork& w, int16_t faceSet, int16_t lineSet) {
  const int16_t sourceChoice[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int16_t piecesChoice[] = {9, 2, 3, 4, 5, 6, 7, 8};
  // At most three numbers are barred, so eight choices leave one free. With faceSet 1 and lineSet
  // 2, the source set becomes 3 and the pieces set 9.
  auto free = [&](int16_t s) { return s != faceSet && s != lineSet && s != w.sourceSet; };
  for (int16_t s : sourceChoice)
    if (free(s)) {
      w.sourceSet = s;
      break;
    }
  for (int16_t s : piecesChoice)
    if (free(s)) {
      w.piecesSet = s;
      break;
    }
}

}  // namespace

// Collects the ends and crossings, orders them along the segment and tests the middle of each
// stretch. For (0, 0) to (10, 0) crossing an outline at x = 3 and x = 7, the order is 10, 7, 3, 0.
// The stretches 10-7 and 3-0 are written and 7-3 is inside, so nPieces grows by 4 and the result
// is true.
bool LineCutByOutline(const TVec3* outline, int n, const TVec3& a, const TVec3& b, float t, TVec3* pieces,
                      int& nPieces, bool& overflow) {
  if (PointsNear2D(a, b, t) || n < 3) return false;
  std::vector<TVec3> pts{Plan(a), Plan(b)};
  for (int i = 0; i < n; ++i) {
    TVec3 x;
    if (!IntersectSegments(a, b, outline[i], outline[(i + 1) % n], x)) continue;
    if (pts.size() >= size_t(kOpeningMaxList)) {
      overflow = true;
      return false;
    }
    pts.push_back(Plan(x));
  }
  const TVec3 origin{0, 0, 0};
  // Along a straight line the distance from the origin is greatest at one of the ends, so far is
  // an end of the segment. Sorting by distance from it puts the points in order along the line.
  TVec3 far = pts[0];
  for (const TVec3& p : pts)
    if (PlanDist2(p, origin) > PlanDist2(far, origin)) far = p;
  std::stable_sort(pts.begin(), pts.end(),
                   [&](const TVec3& p, const TVec3& q) { return PlanDist2(p, far) < PlanDist2(q, far); });
  bool inside = false;
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    const TVec3 &p = pts[k], &q = pts[k + 1];
    // Drops empty stretches, such as those from a crossing at a corner, which both adjoining edges
    // can report.
    if (PointsNear2D(p, q, t)) continue;
    const TVec3 mid{(p.x + q.x) / 2, (p.y + q.y) / 2, 0};
    // A stretch running along the outline (class 0) counts as inside and is not written as a
    // piece.
    if (OutlineClass(outline, n, mid, t) >= 0) {
      inside = true;
      continue;
    }
    if (nPieces + 2 > kOpeningMaxList) {
      overflow = true;
      return false;
    }
    pieces[nPieces++] = p;
    pieces[nPieces++] = q;
  }
  return inside;
}

// Prepares the footprint and the pieces above the eaves, finds the opening from them, cuts faces
// and lines, then cleans up. An unreadable dormer or one of another kind answers true, as false is
// kept for lack of storage or a passed bound.
bool DormerCut(const TLglAddr& facesLayer, const TLglAddr& linesLayer, const TEntRec& dormer, int16_t faceSet,
               int16_t lineSet) {
  std::unique_ptr<TOpeningWork> work = NewWork();
  if (!work) return false;
  TOpeningWork& w = *work;
  w.dormer = true;
  w.vertical = kDormerVerticalTol;
  w.facesLayer = facesLayer, w.linesLayer = linesLayer;
  ChooseWorkSets(w, faceSet, lineSet);
  SelSetClear(w.sourceSet);
  SelSetClear(w.piecesSet);
  TEntRec d;
  if (!EntGetFrom(d, dormer.own, dormer.file) || d.kind != VXEntPln || !DormerEavesHeight(d, w.eaves)) return true;

  // The footprint: the dormer's inner polyline as a polyline of its own. A
  // fitted dormer drawn as one outline, without an inner polyline, is its
  // own footprint, as the fit took its corners from it.
  std::vector<TPolyvertRec> own, inner;
  bool footprint = false;
  TEntRec in;
  const bool readOwn = ReadVertices(d, d.pln.firstVert, own);
  const bool fitted = readOwn && std::any_of(own.begin(), own.end(), Marked);
  // The comma expression copies own into inner and yields true, so a fitted dormer without an
  // inner polyline goes on with its own vertices as footprint.
  if (readOwn && (IsNil(d.pln.firstHole)
                      ? fitted && (inner = own, true)
                      : PlineGetFrom(in, d.pln.firstHole, d.file) && ReadVertices(in, in.pln.firstVert, inner))) {
    TEntRec fp;
    EntInit(fp, VXEntPln);
    fp.pln.pclos = 1;
    bool copied = true;
    for (const TPolyvertRec& v : inner) {
      TPolyvertRec c;
      PolyvertInit(c);
      c.kind = v.kind, c.bulge = v.bulge, c.point = v.point;
      copied = copied && PolyvertAddTo(c, fp.pln.firstVert, fp.pln.lastVert, CurDwgFile());
    }
    if (copied && EntAdd(fp, Dwg()->pen, DwgCurLayer())) {
      UndoNoteAdded(fp);
      // Being in piecesSet makes the footprint part of the traced boundary and has it deleted with
      // the other work pieces.
      SelSetAdd(w.piecesSet, fp);
      footprint = true;
    } else {
      // No entity took over the vertex chain, so it has to be deleted here.
      PolyvertDeleteAll(CurDwgFile(), fp.pln.firstVert, fp.pln.lastVert);
      if (copied) ReportAddFailed();
    }
  }

  if (footprint) {
    std::vector<int> marked;
    for (size_t k = 0; k < own.size() && marked.size() < size_t(kOpeningMaxPoints); ++k)
      if (Marked(own[k])) marked.push_back(int(k) + 1);
    if (!marked.empty() && d.user1 > 0 && d.user2 > 0 && own.size() > 2)
      PiecesAboveEaves(w, d, marked, int(own.size()));
    TVec3 probe;
    // A count of 1 means the set holds just the footprint, so PiecesAboveEaves added nothing.
    if (!marked.empty() && SelSetCount(w.piecesSet) == 1) {
      // A fitted dormer without roof faces of its own above the eaves (none
      // built yet): its footprint is the opening.
      if (inner.size() > size_t(kOpeningMaxPoints)) w.overflow = true;
      else
        for (const TPolyvertRec& v : inner) w.opening[w.nOpening++] = Plan(v.point);
    } else if (SelSetCount(w.piecesSet) > 0 && DormerProbe(d, own, inner, w.t, probe)) {
      // The result is not needed: a failed trace leaves the opening empty, and then sloped faces
      // and lines stay as they are.
      TraceOpening(w, probe, w.piecesSet, true);
    }
    if (!w.overflow) {
      FaceLoop(w, faceSet);
      LineLoop(w, lineSet);
    }
  }
  // Runs after FaceLoop because it needs the final highest, and before sourceSet is cleared.
  if (!w.overflow) DormerCleanUp(w, d);
  DeleteMembers(w.piecesSet);
  SelSetClear(w.sourceSet);
  return !w.overflow;
}

namespace {

// The opening clipped by the vertical half-plane through a and b on the
// side of `inside`.
void ClipOpening(TOpeningWork& w, const TVec3& a, const TVec3& b, const TVec3& inside) {
  TVec3 foot;
  PerpFoot(a, b, inside, foot);
  const float nx = inside.x - foot.x, ny = inside.y - foot.y;
  // The normal points from the line towards inside, so the kept side is positive. For a = (0, 0),
  // b = (4, 0), inside = (2, 3) the foot is (2, 0) and the plane (0, 3, 0, 0), which gives 9 at
  // inside.
  const float plane[4] = {nx, ny, 0, -(nx * a.x + ny * a.y)};
  TVec3 out[kOpeningMaxPoints];
  int n = 0;
  for (int i = 0; i < w.nOpening && n < kOpeningMaxPoints; ++i) {
    const TVec3 &p = w.opening[i], &q = w.opening[(i + 1) % w.nOpening];
    const int16_t sp = PointPlaneSide(p, plane), sq = PointPlaneSide(q, plane);
    if (sp == 1) out[n++] = p;
    // Adds the crossing where an edge changes sides. A corner exactly on the line is not taken by
    // the test above; it enters here, through an edge leading to or from the kept side.
    if ((sp * sq == -1 || (sp == 0 && sq == 1) || (sp == 1 && sq == 0)) && n < kOpeningMaxPoints) {
      TVec3 x;
      LinePlaneIntersectView(p, q, plane, x);
      out[n++] = Plan(x);
    }
  }
  // A clip that leaves fewer than 3 points is dropped and the opening keeps its former outline.
  if (n > 2) {
    std::copy(out, out + n, w.opening);
    w.nOpening = n;
  }
}

}  // namespace

bool RoofOpeningQuad(int16_t faceSet, int16_t traceSet, int16_t lineSet, const TVec3 polygon[36]) {
  std::unique_ptr<TOpeningWork> work = NewWork();
  if (!work) return false;
  TOpeningWork& w = *work;
  w.vertical = kQuadVerticalTol;
  const TVec3 c1 = Plan(polygon[0]), c2 = Plan(polygon[1]), c3 = Plan(polygon[2]), c4 = Plan(polygon[3]);
  const TVec3 m{(c1.x + c4.x) / 2, (c1.y + c4.y) / 2, 0};
  TVec3 f;
  // The direction from side c2-c3 through the middle of c4-c1 leads out of the quadrilateral. With
  // corners (0, 0), (4, 0), (4, 3), (0, 3), m is (0, 1.5), f is (4, 1.5) and the probe ends at x =
  // -1000 * t.
  PerpFoot(c2, c3, m, f);
  TVec3 step;
  PlanSetLen(TVec3{m.x - f.x, m.y - f.y, 0}, step, 1000 * w.t);
  TVec3 probe = m;
  if (std::fabs(c1.x - c4.x) <= std::fabs(c1.y - c4.y)) probe.x += step.x;
  else probe.y += step.y;
  if (!TraceOpening(w, probe, traceSet, false)) return !w.overflow;
  const int traced = w.nOpening;
  // With c1 and c2 together, the side between them gives no direction to clip by, so the traced
  // boundary is used untrimmed.
  if (!PointsNear2D(c1, c2, w.t)) {
    ClipOpening(w, c1, c2, c4);
    ClipOpening(w, c3, c4, c1);
    // Side c2-c3 is not trimmed; there the opening reaches as far as the traced boundary.
    ClipOpening(w, c4, c1, c2);
  }
  if (traced > 2) {
    FaceLoop(w, faceSet);
    LineLoop(w, lineSet);
  }
  return true;
}
