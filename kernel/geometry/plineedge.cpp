// Polyline edge move (see plineedge.h).

#include "kernel/geometry/plineedge.h"

#include <cmath>

#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"

namespace {

// Moves one polyline edge by a signed distance, working out everything before it writes.
// PlineMoveEdge reads the entity and the edge's vertex, PlineEdgeMovable fetches the neighbours
// into the shared state and rejects unsuitable shapes, ShiftCorners computes the two corners, and
// WriteCorners stores them. PlineEdgeShift runs only the last two steps, so its state must already
// hold P, V and N.
bool ReadAgain(TEntRec& e) {
  TPageFile* file = e.file ? e.file : DwgPortFile();
  return DwgPort()->EntGetFrom(e, e.own, file);
}

}  // namespace

bool PolyvertGetNextOrFirst(TPolyvertRec& out, const TPolyvertRec& V, const TLglAddr& first) {
  return PolyvertGet(out, IsNil(V.next) ? first : V.next, first);
}

bool PolyvertGetPrevOrLast(TPolyvertRec& out, const TPolyvertRec& V, const TLglAddr& first,
                           const TLglAddr& last) {
  return PolyvertGet(out, IsNil(V.prev) ? last : V.prev, first);
}

bool PlineEdgeMovable(TPlineEdgeMove& s) {
  const float tol = 10.0f * std::sqrt(PixelSize());
  if (!ReadAgain(s.ent)) return false;
  const TLglAddr first = s.ent.pln.firstVert, last = s.ent.pln.lastVert;
  bool gotP = PolyvertGetPrevOrLast(s.P, s.V, first, last);
  bool gotN = PolyvertGetNextOrFirst(s.N, s.V, first);
  const float minSq = ViewScaleSquared();
  if (!(DistanceSquared2D(s.P.point, s.P.nextPoint) > minSq)) return false;
  if (!(DistanceSquared2D(s.V.point, s.V.nextPoint) > minSq)) return false;
  // The product compared with tol grows with both edge lengths. At a pixel size of 0.01 tol is 1,
  // so two edges of length 100 count as parallel when the sine of their angle is below 0.0001,
  // while shorter edges do so at wider angles.
  if (LinesParallel(s.P.point, s.V.point, s.V.point, s.V.nextPoint, tol)) return false;
  if (LinesParallel(s.N.point, s.N.nextPoint, s.V.point, s.V.nextPoint, tol)) return false;
  return gotP && gotN;
}

namespace {

// The two new corners of the moved edge; false when either is missing.
bool ShiftCorners(TPlineEdgeMove& s, TVec3& X1, TVec3& X2) {
  if (!ReadAgain(s.ent)) return false;
  float area = 0;
  PolyvertArea(s.ent.pln.firstVert, s.ent.pln.lastVert, area);
  const float dx = s.V.nextPoint.x - s.V.point.x, dy = s.V.nextPoint.y - s.V.point.y;
  float nx = -dy, ny = dx;
  // In a counter-clockwise outline (positive area) the outside is to the right of the edge,
  // otherwise to its left. For the edge (0, 0) to (10, 0) of a counter-clockwise square, the
  // normal is (0, -10), and a distance of 2 shifts the edge to y = -2.
  if (area > 0) nx = dy, ny = -dx;
  const float len = std::sqrt(nx * nx + ny * ny);
  if (!(std::sqrt(ViewScaleSquared()) < len)) return false;
  nx = nx / len * s.dist;
  ny = ny / len * s.dist;
  const TVec3 Q{s.V.point.x + nx, s.V.point.y + ny, 0};
  const TVec3 R{s.V.nextPoint.x + nx, s.V.nextPoint.y + ny, 0};
  return LinesIntersect(s.P.point, s.P.nextPoint, Q, X1, R) &&
         LinesIntersect(s.N.point, s.N.nextPoint, Q, X2, R);
}

// Writes the new corners into V and N, read again from the drawing.
bool WriteCorners(const TPlineEdgeMove& s, const TVec3& X1, const TVec3& X2) {
  const TLglAddr first = s.ent.pln.firstVert;
  TPolyvertRec V, N;
  // Fresh records are changed rather than the copies in the state, so everything but x and y is
  // stored as it was read.
  if (!PolyvertGet(V, s.V.own, first) || !PolyvertGet(N, s.N.own, first)) return false;
  V.point.x = X1.x, V.point.y = X1.y;
  N.point.x = X2.x, N.point.y = X2.y;
  return PolyvertUpdate(V) && PolyvertUpdate(N);
}

}  // namespace

bool PlineEdgeShift(const TPlineEdgeMove& state) {
  TPlineEdgeMove s = state;
  TVec3 X1, X2;
  return ShiftCorners(s, X1, X2) && WriteCorners(s, X1, X2);
}

bool PlineMoveEdge(const TEntRec& ent, const TLglAddr& vertex, float d) {
  TPlineEdgeMove s;
  PolyvertInit(s.P);
  PolyvertInit(s.N);
  PolyvertInit(s.V);
  s.ent = ent;
  s.dist = d;
  if (!ReadAgain(s.ent)) return false;
  if (d == 0.0f) return true;
  if (!PolyvertGet(s.V, vertex, s.ent.pln.firstVert)) return false;
  if (!PlineEdgeMovable(s)) return false;
  TVec3 X1, X2;
  // Both corners are known before the first drawing call, so a failure up to here leaves the
  // picture and the data alone. After that the second drawing call is made even if writing fails.
  if (!ShiftCorners(s, X1, X2)) return false;
  TDwgPort* port = DwgPort();
  const bool on = port->LyrIsOnAt(s.ent.layer);
  if (on) port->DrawEnt(s.ent, 0, true);
  const bool moved = WriteCorners(s, X1, X2);
  if (on) port->DrawEnt(s.ent, 1, true);
  return moved;
}
