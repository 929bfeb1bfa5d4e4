// Auxiliary points, lines, polygons, slabs and texts of the picture commands.

#include "kernel/expansion/auxgeom.h"

#include <cmath>
#include <cstring>

#include "kernel/base/msgnumbers.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Builds marker points, lines, polygons, slabs, arcs and symbols as entity records and puts them
// on a layer through the installed entity store. A builder typically initialises a record with
// EntInit, fills in its geometry and passes it to AddAndDraw. The row routines repeat the work
// over an array of TPointRow and test the valid flags before they use a row's points.
// AuxOutlineAdd in mode 3 or 4 leaves its rows in file state that AuxTriangleRows reads later, so
// that call has to come first. Arcs and symbols turn three points into a frame matrix, then carry
// the result onto the picture slot of each usable row.
constexpr int kMaxChain = 1 << 22;

// The rows registered for the triangle routine.
const TPointRow* g_triRows = nullptr;
// Set together with g_triRows. The array is borrowed, not copied, so its owner must keep it alive
// for as long as AuxTriangleRows may be called.
int16_t g_triRowCount = 0;

// Without bit 15 the test is a bit index into the entity's set word: test 3 looks at the bit of
// value 8. Values from 16 up to 0x7FFF match nothing.
bool Passes(const TEntRec& e, uint16_t test) {
  if (test & kAuxAllSets) return true;
  return test < 16 && ((uint16_t(e.ss) >> test) & 1u);
}

// Adds and draws; false when the store is missing or the add fails.
bool AddAndDraw(IEntityStore& s, TEntRec& e, const TLineAttr& pen, const TLglAddr& layer, int16_t set) {
  if (!s.EntAdd(e, pen, layer)) return false;
  s.DrawEnt(e, 1, 1);
  // Sets count from 1 here, which is why callers pass -1 when they want no set.
  if (set > 0) s.SelSetAdd(e, set);
  return true;
}

// For callers that have no use for the finished record; it is dropped on return.
void Line(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer, int16_t set) {
  TEntRec e;
  AuxLineAddRec(flat, a, b, layer, set, e);
}

// 36 is the size of the point arrays, so every count goes through here before it bounds a loop or
// a copy: 40 becomes 36 and -1 becomes 0.
int Clamp36(int n) { return n < 0 ? 0 : (n > 36 ? 36 : n); }

}  // namespace

// Takes the current pen and replaces just its colour, so the other line attributes follow the
// drawing's present settings.
void AuxPointAdd(const TVec3& pos, const TLglAddr& layer, int16_t colour, int16_t set) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TEntRec e;
  EntInit(e, VXEntMrk);
  e.mrk.mrkpnt = pos;
  TLineAttr pen = s->CurrentPen();
  pen.color = colour;
  if (!AddAndDraw(*s, e, pen, layer, set)) s->ReportAddFailed();
}

void AuxPointAddNoSet(const TVec3& pos, const TLglAddr& layer, int16_t colour) { AuxPointAdd(pos, layer, colour, -1); }

// The record is filled before the store is looked up, so the caller gets the line's geometry even
// when there is no store to add it to. Both line kinds keep their ends in the same lin fields.
void AuxLineAddRec(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer, int16_t set, TEntRec& e) {
  EntInit(e, flat ? VXEntLin : VXEntLn3);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
  IEntityStore* s = EntStore();
  if (!s) return;
  TLineAttr pen;
  EntGetProps(e, pen);
  AddAndDraw(*s, e, pen, layer, set);
}

void AuxLineAdd(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer, int16_t set) {
  Line(flat, a, b, layer, set);
}

void AuxLineAddNoSet(uint8_t flat, const TVec3& a, const TVec3& b, const TLglAddr& layer) {
  Line(flat, a, b, layer, -1);
}

// flags[i] belongs to the edge from point i to the next one, and the last flag to the closing edge
// back to point 0. Just the first count entries are read, so callers may leave the rest of their
// arrays unset.
void AuxPolygonAdd(int16_t count, const TVec3 pts[36], const uint8_t flags[36], const TLglAddr& layer) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TEntRec e;
  EntInit(e, VXEntPly);
  const int n = Clamp36(count);
  e.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) {
    e.ply.poly[i] = pts[i];
    e.ply.isln[i] = flags[i];
  }
  TLineAttr pen;
  EntGetProps(e, pen);
  AddAndDraw(*s, e, pen, layer, -1);
}

void AuxTextAdd(PCStr text, const TVec3& pos) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TEntRec e;
  EntInit(e, VXEntTxt);  // sizes and the plain style from the drawing settings
  e.text.start = pos;
  // Byte 0 of the text is its length and the characters follow, so "AB" is held as 2, 'A', 'B'. A
  // null text is stored as an empty one.
  const int len = text ? text[0] : 0;
  e.text.txt[0] = uint8_t(len);
  if (len > 0) std::memcpy(e.text.txt + 1, text + 1, size_t(len));
  TLineAttr pen = s->CurrentPen();
  pen.attr = 8;
  const TLglAddr layer = s->CurrentLayer();
  AddAndDraw(*s, e, pen, layer, -1);
  s->LyrEndLastGroup(layer);
}

// ---- Deleting ------------------------------------------------------------------------------

namespace {

// Every entity of the layer's chain that the test selects; the next link is
// read before f may delete it.
template <class F>
void EachOnLayer(IEntityStore& s, const TLglAddr& layer, F f) {
  TLyrRec l;
  if (!s.GetLyr(layer, l)) return;
  TLglAddr at = l.firstEnt;
  TEntRec e;
  // The limit of 4194304 steps ends the walk even if the links of a chain form a loop.
  for (int n = 0; n < kMaxChain && !IsNil(at); ++n) {
    if (!s.EntGet(at, e)) break;
    at = e.next;
    // The callback returns false to stop early, as a search does after its first hit.
    if (!f(e)) break;
  }
}

// The match is exact, with no tolerance: a point 0.001 away gives a squared distance of about
// 0.000001 and is passed over. Callers therefore need the same coordinates the point was added
// with.
bool PointAt(const TEntRec& e, const TVec3& pos, uint16_t test) {
  if (e.kind != VXEntMrk || !Passes(e, test)) return false;
  const float dx = e.mrk.mrkpnt.x - pos.x, dy = e.mrk.mrkpnt.y - pos.y, dz = e.mrk.mrkpnt.z - pos.z;
  return dx * dx + dy * dy + dz * dz == 0.0f;
}

}  // namespace

// Goes through the whole chain, so several points at the same position are all removed. Each is
// undrawn before the delete, while its record is still there to draw from.
void AuxPointsDeleteAt(const TVec3& pos, const TLglAddr& layer, uint16_t test) {
  IEntityStore* s = EntStore();
  if (!s) return;
  EachOnLayer(*s, layer, [&](TEntRec& e) {
    if (PointAt(e, pos, test)) {
      s->DrawEnt(e, 0, 1);
      s->EntDelete(e);
    }
    return true;
  });
}

bool AuxPointExistsAt(const TVec3& pos, const TLglAddr& layer, uint16_t test) {
  IEntityStore* s = EntStore();
  if (!s) return false;
  bool found = false;
  EachOnLayer(*s, layer, [&](TEntRec& e) {
    // Overwritten at each entity, which is sound because the walk stops as soon as it turns true.
    // A layer that can't be read leaves it false.
    found = PointAt(e, pos, test);
    return !found;
  });
  return found;
}

void AuxLinesDelete(const TLglAddr& layer, uint16_t test) {
  IEntityStore* s = EntStore();
  if (!s) return;
  EachOnLayer(*s, layer, [&](TEntRec& e) {
    // These are the two kinds AuxLineAddRec makes, so flat and 3D lines are both covered.
    if ((e.kind == VXEntLin || e.kind == VXEntLn3) && Passes(e, test)) {
      s->DrawEnt(e, 0, 1);
      s->EntDelete(e);
    }
    return true;
  });
}

// ---- Rows ---------------------------------------------------------------------------------

void AuxPointsAddColumn(const TVec3& first, int16_t rowCount, int16_t column, const TPointRow* rows) {
  IEntityStore* s = EntStore();
  if (!s) return;
  const TLglAddr layer = s->CurrentLayer();
  const int16_t colour = s->CurrentPen().color;
  // The first point is added whatever the column is; a column outside 1 to 36 just leaves out the
  // points of the rows.
  AuxPointAdd(first, layer, colour, -1);
  if (column >= 1 && column <= 36)
    for (int r = 0; r < rowCount; ++r)
      if (rows[r].valid[column - 1]) AuxPointAdd(rows[r].pts[column - 1], layer, colour, -1);
  s->LyrEndLastGroup(layer);
}

void AuxLinesAddColumn(int16_t rowCount, int16_t column, const TPointRow* rows, int16_t set) {
  IEntityStore* s = EntStore();
  // Each line runs from the previous column to this one, so 2 is the lowest usable column: it
  // joins pts[0] to pts[1].
  if (!s || column < 2 || column > 36) return;
  const TLglAddr layer = s->CurrentLayer();
  for (int r = 0; r < rowCount; ++r)
    if (rows[r].valid[column - 2] && rows[r].valid[column - 1])
      Line(1, rows[r].pts[column - 2], rows[r].pts[column - 1], layer, set);
}

void AuxLinesAddPairs(int16_t rowCount, const TPointRow* rows, const TVec3& a, const TVec3& b) {
  IEntityStore* s = EntStore();
  if (!s) return;
  const TLglAddr layer = s->CurrentLayer();
  // The given pair becomes a 3D line, while the pairs from the rows are flat ones.
  Line(0, a, b, layer, -1);
  for (int r = 0; r < rowCount; ++r)
    if (rows[r].valid[0] && rows[r].valid[1]) Line(1, rows[r].pts[0], rows[r].pts[1], layer, -1);
  s->LyrEndLastGroup(layer);
}

// Uses one point fewer than count, so a count of 5 outlines four corners. The group is not closed
// here; AuxOutlineAdd does that after its own part is in.
void AuxRowsOutline(int16_t rowCount, int16_t count, const TPointRow* rows) {
  IEntityStore* s = EntStore();
  if (!s) return;
  const TLglAddr layer = s->CurrentLayer();
  const int n = Clamp36(count - 1);
  if (n < 1) return;
  for (int r = 0; r < rowCount; ++r) {
    const TPointRow& row = rows[r];
    bool all = true;
    for (int i = 0; i < n; ++i) all = all && row.valid[i];
    if (all) {
      uint8_t flags[36];
      std::memset(flags, 1, sizeof flags);
      AuxPolygonAdd(int16_t(n), row.pts, flags, layer);
      continue;
    }
    for (int i = 0; i + 1 < n; ++i)
      if (row.valid[i] && row.valid[i + 1]) Line(1, row.pts[i], row.pts[i + 1], layer, -1);
    if (n > 1 && row.valid[n - 1] && row.valid[0]) Line(1, row.pts[n - 1], row.pts[0], layer, -1);
  }
}

void AuxTriangleRows(const int16_t tri[3], const uint8_t flags[3]) {
  IEntityStore* s = EntStore();
  if (!s || !g_triRows) return;
  // One index outside 1 to 36 rejects the whole call before anything is added, since the indices
  // are used on the arrays without a further check.
  for (int k = 0; k < 3; ++k)
    if (tri[k] < 1 || tri[k] > 36) return;
  const TLglAddr layer = s->CurrentLayer();
  for (int r = 0; r < g_triRowCount; ++r) {
    const TPointRow& row = g_triRows[r];
    const int i[3] = {tri[0] - 1, tri[1] - 1, tri[2] - 1};
    if (row.valid[i[0]] && row.valid[i[1]] && row.valid[i[2]]) {
      TVec3 pts[36] = {row.pts[i[0]], row.pts[i[1]], row.pts[i[2]]};
      uint8_t fl[36] = {flags[0], flags[1], flags[2]};
      AuxPolygonAdd(3, pts, fl, layer);
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      // The remainder closes the triangle: edge 0 joins corners 0 and 1, edge 2 joins corners 2
      // and 0. An edge whose flag is 0 is left out, as it has no line of its own to hide.
      const int a = i[k], b = i[(k + 1) % 3];
      if (flags[k] && row.valid[a] && row.valid[b]) Line(1, row.pts[a], row.pts[b], layer, -1);
    }
  }
}

// Takes count as it is, unlike AuxOutlineAdd, which drops the last point. A missing store and a
// refused polygon give the same result.
TAuxResult AuxRowGmSet(const TVec3 pts[36], int16_t count) {
  IEntityStore* s = EntStore();
  if (!s || !s->GmSetPolygon(pts, Clamp36(count))) return kAuxNoSolver;
  return kAuxDone;
}

TAuxResult AuxOutlineAdd(int16_t mode, int16_t rowCount, int16_t count, const TPointRow* rows, const TVec3* points) {
  IEntityStore* s = EntStore();
  if (!s) return kAuxDone;
  const TLglAddr layer = s->CurrentLayer();
  TAuxResult result = kAuxDone;
  // The last point is not used, so 4 is the smallest count that still gives a triangle (n = 3).
  // With fewer points nothing is built or registered, but the group is still closed below.
  if (count > 3) {
    const int n = Clamp36(count - 1);
    switch (mode) {
      case 0: {
        TVec3 pts[36];
        uint8_t flags[36];
        std::memcpy(pts, points, sizeof(TVec3) * n);
        std::memset(flags, 1, sizeof flags);
        AuxPolygonAdd(int16_t(n), pts, flags, layer);
        AuxRowsOutline(rowCount, count, rows);
        break;
      }
      case 2:
        for (int i = 0; i + 1 < n; ++i) Line(0, points[i], points[i + 1], layer, -1);
        Line(0, points[n - 1], points[0], layer, -1);
        AuxRowsOutline(rowCount, count, rows);
        break;
      case 1:
        if (!s->GmSetPolygon(points, n)) result = kAuxNoSolver;
        break;
      case 3:
      case 4:
        // Registered before the solver is tried, so AuxTriangleRows can work on these rows even
        // when the result is kAuxNoSolver.
        g_triRows = rows;
        g_triRowCount = rowCount;
        if (!s->GmSetPolygon(points, n)) result = kAuxNoSolver;
        break;
      default:
        break;
    }
  }
  s->LyrEndLastGroup(layer);
  return result;
}

// ---- Bands and slabs ----------------------------------------------------------------------

void BandCorners(const TVec3& start, const TVec3& end, TVec3& c1, float width, TVec3& c2, TVec3& c3, TVec3& c4) {
  // Turning the segment's direction by -90 degrees in the xy plane gives its right side. For start
  // (0,0), end (10,0) and width 2, centred, right is (0,-1) and the corners are (0,-1), (0,1),
  // (10,1) and (10,-1). Each corner keeps the z of its own end.
  const float a = std::atan2(end.y - start.y, end.x - start.x);
  const TVec3 right{std::cos(a - kHalfPiF), std::sin(a - kHalfPiF), 0};
  float toRight, toLeft;  // distances of the right and left edges from the segment
  switch (ExpandSwitches().bandJustify) {
    case 1:
      toRight = 0;
      toLeft = width;
      break;
    case 3:
      toRight = width;
      toLeft = 0;
      break;
    default:
      toRight = toLeft = width / 2;
      break;
  }
  auto at = [&](const TVec3& p, float d) { return TVec3{p.x + right.x * d, p.y + right.y * d, p.z}; };
  // All four corners are worked out before the first output is written, so an output may share
  // storage with start or end.
  const TVec3 s1 = at(start, toRight), s2 = at(start, -toLeft), e2 = at(end, -toLeft), e1 = at(end, toRight);
  c1 = s1;
  c2 = s2;
  c3 = e2;
  c4 = e1;
}

TAuxResult AuxSlabAdd(uint8_t solverFlag, int16_t mode, int16_t source, float width, const TVec3& extrusion,
                      int16_t count, const TVec3* points) {
  IEntityStore* s = EntStore();
  if (!s || (mode != 6 && mode != 60) || count <= 3) return kAuxDone;
  const int n = Clamp36(count - 1);
  TAuxResult result = kAuxDone;
  // A refusal by the solver only changes the result; the slab entity is still added.
  if (solverFlag == 1 && !s->GmSetPolygon(points, n)) result = kAuxNoSolver;
  TEntRec e;
  EntInit(e, VXEntSlb);
  e.ply.npnts = int16_t(n);
  for (int i = 0; i < n; ++i) {
    e.ply.poly[i] = points[i];
    e.ply.isln[i] = 1;
  }
  e.ply.slab = 1;
  e.ply.convex = 0;
  if (source == 1) {
    TVec3 c1, c2, c3, c4;
    BandCorners(points[0], points[1], c1, width, c2, c3, c4);
    e.ply.thick = TVec3{c2.x, c2.y, points[0].z};
  } else {
    e.ply.thick = extrusion;
  }
  const TLglAddr layer = s->CurrentLayer();
  if (!AddAndDraw(*s, e, s->CurrentPen(), layer, -1)) s->ReportAddFailed();
  s->LyrEndLastGroup(layer);
  return result;
}

// The kind is tested first, so the arc fields are read only from a record of that kind. Equal
// angles are refused, so a full circle has to be stored as 0 to a full turn.
bool Arc3DValid(const TEntRec& e, int16_t kind) {
  return e.kind == kind && e.sol.rad > 0 && e.sol.bang != e.sol.eang && e.sol.division > 3;
}

// ---- Frames and arcs ----------------------------------------------------------------------

namespace {

// The frame's matrix: rows x, y, z and the origin (row vectors).
bool FrameMatrix(const TVec3 p[3], TMat4& m) {
  TVec3 x{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
  const TVec3 w{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
  TVec3 z;
  VectorCross(x, w, z);
  // The length of x cross w is |x||w| times the sine of the angle between them, so the second test
  // limits that sine whatever the size of the frame. With both sides 100 long, a cross product
  // shorter than 0.01 is refused.
  if (VectorLen(x) < 1e-6f || VectorLen(z) < 1e-6f * VectorLen(x) * VectorLen(w)) return false;
  VectorNormalize(x, x);
  VectorNormalize(z, z);
  TVec3 y;
  // The third point only fixes the plane and the side, so it need not be square to x. Points
  // (0,0,0), (2,0,0) and (1,3,0) give the axes (1,0,0), (0,1,0) and (0,0,1).
  VectorCross(z, x, y);
  const float v[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p[0].x, p[0].y, p[0].z, 1};
  std::memcpy(m.m, v, sizeof v);
  return true;
}

}  // namespace

bool MatrixPlaceBy3Points(const TVec3 a[3], const TVec3 b[3], TMat4& m) {
  TMat4 fa, fb;
  if (!FrameMatrix(a, fa) || !FrameMatrix(b, fb)) return false;
  TMat4 inv = fa;
  bool singular = false;
  MatrixInvert(inv, singular);
  if (singular) return false;
  // With row vectors the left factor acts first: a point goes into the local coordinates of frame
  // a and from there out through frame b. Both frames have unit axes, so the move never stretches
  // the object, even when the points of b lie further apart. m is written only on success.
  MatrixMultiply(inv, fb, m);
  return true;
}

bool Arc3From3Points(const TVec3& s, const TVec3& e, const TVec3& mid, TVec3& centre, float& radius, TMat4& frame,
                     float& startAng, float& endAng) {
  // Circumcentre of the triangle (s, mid, e).
  const TVec3 a{mid.x - s.x, mid.y - s.y, mid.z - s.z}, b{e.x - s.x, e.y - s.y, e.z - s.z};
  TVec3 n;
  VectorCross(a, b, n);
  const float nn = VectorDot(n, n);
  // The first test refuses a sine below about 0.000001 between a and b. The test for zero catches
  // coinciding points, where both sides of the first comparison are 0.
  if (nn < 1e-12f * VectorDot(a, a) * VectorDot(b, b) || nn == 0.0f) return false;
  // centre = s + ((|a|^2 b - |b|^2 a) x n) / (2 |n|^2)
  const float aa = VectorDot(a, a), bb = VectorDot(b, b);
  const TVec3 u{aa * b.x - bb * a.x, aa * b.y - bb * a.y, aa * b.z - bb * a.z};
  TVec3 un;
  VectorCross(u, n, un);
  const TVec3 off{un.x / (2 * nn), un.y / (2 * nn), un.z / (2 * nn)};
  centre = TVec3{s.x + off.x, s.y + off.y, s.z + off.z};
  radius = VectorLen(off);
  // Written as a negation so that a radius that is not a number fails too.
  if (!(radius > 1e-6f)) return false;
  // Frame: x towards the start, z along a x b (so the arc runs counter-clockwise through mid).
  TVec3 x{-off.x, -off.y, -off.z}, z;
  VectorNormalize(x, x);
  VectorNormalize(n, z);
  TVec3 y;
  VectorCross(z, x, y);
  const float v[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, centre.x, centre.y, centre.z, 1};
  std::memcpy(frame.m, v, sizeof v);
  const TVec3 de{e.x - centre.x, e.y - centre.y, e.z - centre.z};
  startAng = 0;
  endAng = float(ArcTan2(VectorDot(de, y), VectorDot(de, x)));
  // Brings the end into the range above 0 up to a full turn, because the arc starts at 0 and runs
  // counter-clockwise: -90 degrees becomes 270. For (1,0,0) through (0,1,0) to (-1,0,0) the centre
  // is the origin, the radius 1 and the end angle pi.
  if (endAng <= 0) endAng += kTwoPiF;
  return true;
}

int CircleArcToPoints(int16_t shape, const TMat4& frame, TVec3 out[36], int& count, int division, float r, float a0,
                      float a1) {
  const bool full = shape == 5;
  if (division < 1) division = 1;
  const float step = kTwoPiF / float(division);
  int n = 0;
  float a = a0;
  const float end = full ? a0 + kTwoPiF : a1;
  // The small margin keeps rounding from adding a point on top of the end. A full circle of 4
  // divisions gives 0, 90, 180 and 270 degrees, and its start is not repeated.
  while (n < 36 && a < end - 1e-5f) {
    MatrixTransform(TVec3{r * std::cos(a), r * std::sin(a), 0}, frame, out[n++]);
    a += step;
  }
  // An arc ends exactly at a1 even when that is no whole number of steps away.
  if (!full && n < 36) MatrixTransform(TVec3{r * std::cos(a1), r * std::sin(a1), 0}, frame, out[n++]);
  count = n;
  return n;
}

namespace {

// ShowInfoMsg counts from 5000: 546 shows message 5546, "Oblouk nelze
// sestrojit" (message 546 is a line prompt).
constexpr int16_t kMsgArc3DImpossible = 546;

void ArcOutput(IEntityStore& s, int16_t shape, int16_t mode, const TMat4& frame, float r, float a0, float a1,
               const TMat4* carry, const TLglAddr& layer) {
  const TExpandSwitches& sw = ExpandSwitches();
  const bool full = shape == 5;
  const bool closed = sw.closedArc || full;
  const int division = sw.arcDivision > 0 ? sw.arcDivision : 36;
  TMat4 f = frame;
  // The frame is applied first and the carry after it, on a copy, so the caller's frame serves
  // unchanged for the next row.
  if (carry) MatrixConcat(f, *carry);
  if (mode == 0) {
    TEntRec e;
    EntInit(e, VXEntAr3);
    e.sol.modmat = f;
    e.sol.division = int16_t(division);
    e.sol.rad = r;
    // A circle ignores the angles found from the three points and takes the whole turn, which
    // Arc3DValid accepts.
    e.sol.bang = full ? 0.0f : a0;
    e.sol.eang = full ? kTwoPiF : a1;
    e.sol.clos = sw.closedArc;
    if (!Arc3DValid(e, VXEntAr3)) {
      s.ShowInfoMsg(kMsgArc3DImpossible);
      return;
    }
    TLineAttr pen;
    if (carry)
      pen = s.CurrentPen();
    else
      EntGetProps(e, pen);
    if (!AddAndDraw(s, e, pen, layer, -1)) s.ReportAddFailed();
    return;
  }
  TVec3 pts[36];
  int n = 0;
  CircleArcToPoints(shape, f, pts, n, division, r, a0, a1);
  if (n < 2) return;
  if (mode == 1) {
    uint8_t flags[36];
    std::memset(flags, 1, sizeof flags);
    // The last flag is that of the edge from the last point back to the first; clearing it leaves
    // the arc open.
    if (!closed) flags[n - 1] = 0;
    AuxPolygonAdd(int16_t(n), pts, flags, layer);
  } else if (mode == 2) {
    const uint8_t flat = carry ? 1 : 0;
    for (int i = 0; i + 1 < n; ++i) Line(flat, pts[i], pts[i + 1], layer, -1);
    if (closed) Line(flat, pts[n - 1], pts[0], layer, -1);
  }
}

}  // namespace

void AuxArcAdd(int16_t shape, int16_t mode, int16_t rowCount, const TPointRow* rows, const TVec3 pts[3]) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TVec3 centre;
  float r, a0, a1;
  TMat4 frame;
  // The points arrive as start, mid, end, while the routine wants mid last, hence the swapped
  // indices.
  if (!Arc3From3Points(pts[0], pts[2], pts[1], centre, r, frame, a0, a1)) {
    s->InfoMsg(kMsgArcThreePointsImpossible);
    return;
  }
  const TLglAddr layer = s->CurrentLayer();
  ArcOutput(*s, shape, mode, frame, r, a0, a1, nullptr, layer);
  for (int b = 0; b < rowCount; ++b) {
    const TPointRow& row = rows[b];
    if (!row.valid[0] || !row.valid[1] || !row.valid[2]) continue;
    TVec3 slot[3];
    TMat4 carry;
    // Picture slots count from 1 and rows from 0. A row without a slot frame, or with collinear
    // points, is skipped and the others go on.
    if (!s->PictureSlotFrame(int16_t(b + 1), slot) || !MatrixFromFrames(row.pts, slot, carry)) continue;
    ArcOutput(*s, shape, mode, frame, r, a0, a1, &carry, layer);
  }
  s->LyrEndLastGroup(layer);
}

void AuxSymbolPlace(const TAuxSymbolRef& ref, const TVec3& base, const TVec3 place[2], int16_t rowCount,
                    const TPointRow* rows, float scale) {
  IEntityStore* s = EntStore();
  if (!s) return;
  const TVec3 at[3] = {base, place[0], place[1]};
  TMat4 m;
  const TLglAddr layer = s->CurrentLayer();
  if (MatrixPlaceBy3Points(ref.frame, at, m)) {
    if (scale != 1 && scale > 0) {
      TMat4 sc{}, placed = m;
      sc.m[0] = sc.m[5] = sc.m[10] = scale;
      sc.m[15] = 1;
      // The scale stands on the left, so it acts before the placement and leaves the base point
      // where it is. The copy in placed is needed because m is also the output.
      MatrixMultiply(sc, placed, m);
    }
    TEntRec e;
    EntInit(e, VXEntSym);
    // Cut to 63 so that the length byte and the characters fit the 64 bytes of the name.
    const int len = ref.name[0] > 63 ? 63 : ref.name[0];
    e.sym.symname[0] = uint8_t(len);
    std::memcpy(e.sym.symname + 1, ref.name + 1, size_t(len));
    s->SymLookup(e.sym.symname, e.sym.symdef);
    e.sym.modmat = m;
    const TLineAttr pen = s->CurrentPen();
    if (AddAndDraw(*s, e, pen, layer, -1)) {
      // The mark is set after the add, so the stored record needs an update of its own. The row
      // copies below start from this record and its mark.
      if (ref.mark == 1) {
        e.mark = 255;
        s->EntUpdate(e);
      }
      for (int b = 0; b < rowCount; ++b) {
        const TPointRow& row = rows[b];
        if (!row.valid[0] || !row.valid[1] || !row.valid[2]) continue;
        TVec3 slot[3];
        TMat4 carry;
        if (!s->PictureSlotFrame(int16_t(b + 1), slot) || !MatrixFromFrames(row.pts, slot, carry)) continue;
        TEntRec copy = e;
        // Each copy starts again from m, so the carries of earlier rows do not add up.
        MatrixMultiply(m, carry, copy.sym.modmat);
        AddAndDraw(*s, copy, pen, layer, -1);
      }
    }
  }
  s->LyrEndLastGroup(layer);
}
