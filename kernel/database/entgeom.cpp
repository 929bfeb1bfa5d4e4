// Plan outlines of entities (entgeom.h).

#include "kernel/database/entgeom.h"

#include <cmath>
#include <numbers>

#include "kernel/database/entkinds.h"
#include "kernel/database/entoutlines.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/vertex.h"

namespace {

// Reduces an entity to plan points and index-linked segments, then answers distance, window and
// polygon questions on that reduced shape. EntPlanOutline clears the caller's outline and passes
// it to the procedure found for the entity's kind; those procedures share Chain, ArcPoints and
// WallBox. The tests read only the outline, not the entity, so it must be built first and can then
// serve several tests. Segments are indexes into the point list, so points may be appended but not
// removed or reordered.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kArcChords = 32;  // chords of a full circle

void Add(TEntOutline& o, float x, float y) { o.pts.push_back({x, y, 0.0f}); }
void Seg(TEntOutline& o, int a, int b) { o.segs.push_back({a, b}); }

// The points from `from` on as an open or closed run of segments.
void Chain(TEntOutline& o, int from, bool closed) {
  int n = int(o.pts.size());
  for (int i = from; i + 1 < n; i++) Seg(o, i, i + 1);
  // Two points are already joined by the one segment above, and closing them would only repeat it
  // backwards, so a closing segment needs at least three points.
  if (closed && n - from > 2) Seg(o, n - 1, from);
}

// Angles are in radians and run counterclockwise from a0. The chord count follows the sweep: a
// quarter turn gives 32 / 4 = 8 chords and 9 points, and a very short or zero sweep still gets 2
// chords.
void ArcPoints(TEntOutline& o, float cx, float cy, float r, float a0, float a1, bool full) {
  int from = int(o.pts.size());
  float sweep = full ? kTwoPi : a1 - a0;
  // An end angle below the start means the arc passes the zero direction: from 1.5 pi to 0.5 pi
  // the difference is -pi, which becomes pi, so 16 chords.
  if (!full)
    while (sweep < 0) sweep += kTwoPi;
  int n = std::max(2, int(std::ceil(kArcChords * sweep / kTwoPi)));
  // A full circle leaves out the last point, which would fall on the first; Chain closes the ring
  // instead. An open arc keeps it, as its true end.
  for (int i = 0; i <= n - (full ? 1 : 0); i++) {
    float a = a0 + sweep * float(i) / float(n);
    Add(o, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  Chain(o, from, full);
}

void MatrixOrigin(TEntOutline& o, const TMat4& m) { Add(o, m.m[12], m.m[13]); }

// A wall coordinate system's plan box: x across (Axis -+ Width / 2), y along
// (Back..Front); an arc system bends y round its centre.
void WallBox(TEntOutline& o, const TWaCo& w) {
  float x0 = w.Axis - w.Width / 2, x1 = w.Axis + w.Width / 2;
  int from = int(o.pts.size());
  if (!w.IsArc) {
    float nx = w.Nx, ny = w.Ny, dx = -w.Ny, dy = w.Nx;
    // Turns wall coordinates into plan ones: x runs along (Nx, Ny), y along that direction turned
    // left by 90 degrees. With N = (1, 0), Axis 0, Width 2, Back 0 and Front 5 the corners are
    // (-1, 0), (-1, 5), (1, 5), (1, 0).
    auto P = [&](float x, float y) { Add(o, x * nx + y * dx, x * ny + y * dy); };
    P(x0, w.Back);
    P(x0, w.Front);
    // Without width both sides coincide, so the outline stays a single open segment along the
    // axis.
    if (w.Width != 0.0f) {
      P(x1, w.Front);
      P(x1, w.Back);
    }
    Chain(o, from, w.Width != 0.0f);
    return;
  }
  float r = w.Axis;
  if (r == 0.0f) {
    Add(o, w.Nx, w.Ny);
    return;
  }
  // In an arc system (Nx, Ny) is the centre, and Back and Front are lengths along the axis arc, so
  // dividing by its radius gives angles. Axis 10, Width 2, Back 0, Front 5 gives 0 to 0.5 radians
  // on radii 9 and 11. A negative radius reverses the order, hence the swap; otherwise ArcPoints
  // would take the rest of the circle.
  float a0 = w.Back / r, a1 = w.Front / r;
  if (a1 < a0) std::swap(a0, a1);
  float rr[2] = {std::fabs(x0), std::fabs(x1)};
  for (float rad : rr) ArcPoints(o, w.Nx, w.Ny, rad, a0, a1, false);
}

void PolylineVertices(const TEntRec& e, TEntOutline& o) {
  TPageFile* f = e.file;
  if (!f) return;
  int from = int(o.pts.size());
  TLglAddr a = e.pln.firstVert;
  // The guard ends a vertex list that loops. A link out of range or to a free chunk also ends the
  // walk, and the vertices read so far still form the outline.
  for (int guard = 0; !IsNil(a) && guard < 100000; guard++) {
    if (!LglAddrInRange(a, f->pageCount) || !BlockInUse(f, a)) break;
    TChunk* c = BlockPtr(f, a, false);
    if (!c) break;
    TVertexData v;
    VertexUnpack(*c, v);
    Add(o, v.point.x, v.point.y);
    a = v.next;
  }
  Chain(o, from, e.pln.pclos != 0);
}

}  // namespace

// ---- Outlines by kind --------------------------------------------------------------------------

void LineOutline(const TEntRec& e, TEntOutline& o) {
  Add(o, e.lin.pt1.x, e.lin.pt1.y);
  Add(o, e.lin.pt2.x, e.lin.pt2.y);
  // The fixed indexes 0 and 1 hold only because EntPlanOutline empties the outline before calling
  // the procedure.
  Seg(o, 0, 1);
}
void CircleOutline(const TEntRec& e, TEntOutline& o) {
  ArcPoints(o, e.arc.Center.x, e.arc.Center.y, std::fabs(e.arc.Radius), 0, 0, true);
}
void ArcOutline(const TEntRec& e, TEntOutline& o) {
  // ArcPoints sweeps counterclockwise only, so a clockwise arc is given with its ends exchanged;
  // it covers the same points.
  ArcPoints(o, e.arc.Center.x, e.arc.Center.y, std::fabs(e.arc.Radius), e.arc.CCW ? e.arc.Startang : e.arc.Endang,
            e.arc.CCW ? e.arc.Endang : e.arc.Startang, false);
}
void CurveOutline(const TEntRec& e, TEntOutline& o) {
  // Joins the control points by straight segments, and the stored count is capped by the array's
  // size.
  for (int i = 0; i < e.bez.num && i < kCurveMaxPoints; i++) Add(o, e.bez.control[i].x, e.bez.control[i].y);
  Chain(o, 0, false);
}
void MarkOutline(const TEntRec& e, TEntOutline& o) { Add(o, e.mrk.mrkpnt.x, e.mrk.mrkpnt.y); }
void EllipseOutline(const TEntRec& e, TEntOutline& o) {
  float c3 = std::cos(e.ell.ang3), s3 = std::sin(e.ell.ang3);
  for (int i = 0; i < kArcChords; i++) {
    float a = kTwoPi * float(i) / kArcChords;
    float x = e.ell.rads.x * std::cos(a), y = e.ell.rads.y * std::sin(a);
    Add(o, e.ell.cent.x + x * c3 - y * s3, e.ell.cent.y + x * s3 + y * c3);
  }
  Chain(o, 0, true);
}
// The text's box: length from its characters' nominal width.
void TextOutline(const TEntRec& e, TEntOutline& o) {
  // An aspect of zero or less counts as 1. With size 2, aspect 1 and five characters the box is 10
  // long and 2 high, before turning by the text's angle about its start.
  float h = e.text.txtsiz, len = h * (e.text.aspect > 0 ? e.text.aspect : 1.0f) * float(e.text.txt[0]);
  float c = std::cos(e.text.ang), s = std::sin(e.text.ang);
  float x = e.text.start.x, y = e.text.start.y;
  Add(o, x, y);
  if (len > 0 || h > 0) {
    Add(o, x + len * c, y + len * s);
    Add(o, x + len * c - h * s, y + len * s + h * c);
    Add(o, x - h * s, y + h * c);
    Chain(o, 0, true);
  }
}
void DimOutline(const TEntRec& e, TEntOutline& o) {
  for (const TVec3* p : {&e.dim.dmpt1, &e.dim.dmpt2, &e.dim.dmpt3, &e.dim.dmtxtpt}) Add(o, p->x, p->y);
  // Only the first two points are joined; the other two take part in the tests as loose points.
  Seg(o, 0, 1);
}
void SymOutline(const TEntRec& e, TEntOutline& o) { MatrixOrigin(o, e.sym.modmat); }
void SolidOutline(const TEntRec& e, TEntOutline& o) { MatrixOrigin(o, e.sol.modmat); }
void RevOutline(const TEntRec& e, TEntOutline& o) { MatrixOrigin(o, e.rev.modmat); }
void PolyOutline(const TEntRec& e, TEntOutline& o) {
  for (int i = 0; i < e.ply.npnts && i < kPolyMaxPoints; i++) Add(o, e.ply.poly[i].x, e.ply.poly[i].y);
  Chain(o, 0, true);
}
void PropOutline(const TEntRec& e, TEntOutline& o) { Add(o, e.prp.prop_strt.x, e.prp.prop_strt.y); }
void ContourOutline(const TEntRec& e, TEntOutline& o) {
  for (int i = 0; i < e.cnt.cnpnt && i < kContourMaxKnots; i++) Add(o, e.cnt.cknot[i].x, e.cnt.cknot[i].y);
  Chain(o, 0, false);
}
void SurfOutline(const TEntRec& e, TEntOutline& o) {
  for (int i = 0; i < 16; i++) Add(o, e.srf.bez[i].x, e.srf.bez[i].y);
  // The 16 points are a 4 by 4 grid stored row by row. Each pass adds one step along row r and one
  // down column r, 24 segments in all: for r = 1, k = 0 they are 4-5 and 1-5.
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 3; k++) {
      Seg(o, r * 4 + k, r * 4 + k + 1);
      Seg(o, k * 4 + r, (k + 1) * 4 + r);
    }
}
void BoxOutline(const TEntRec& e, TEntOutline& o) {
  for (const TVec3* p : {&e.blk.spnt1, &e.blk.spnt2, &e.blk.spnt3, &e.blk.spnt4}) Add(o, p->x, p->y);
  Chain(o, 0, true);
}
void PlineOutline(const TEntRec& e, TEntOutline& o) { PolylineVertices(e, o); }
void WallOutline(const TEntRec& e, TEntOutline& o) { WallBox(o, e.wall.Bound); }
void OpeningOutline(const TEntRec& e, TEntOutline& o) { WallBox(o, e.wopen.Bound); }
void JunctionOutline(const TEntRec& e, TEntOutline& o) { WallBox(o, e.junc.Bound); }
void WallDimOutline(const TEntRec& e, TEntOutline& o) { WallBox(o, e.wdim.Bound); }
void RoofOutline(const TEntRec& e, TEntOutline& o) { WallBox(o, e.roof.Bound); }

// Kinds 27, 29, 30 (header only) and 37 (a link without geometry) have none.
void EntPlanOutline(const TEntRec& e, TEntOutline& o) {
  o.pts.clear();
  o.segs.clear();
  if (TEntOutlineProc outline = EntOutlineOf(e.kind)) outline(e, o);
}

// ---- Plan tests ------------------------------------------------------------------------------

namespace {

float SegDistSq(const TVec3& a, const TVec3& b, const TVec3& p) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  // Clamping t keeps the nearest point on the segment: for (0, 0)-(4, 0) and p = (6, 1), t is 1.5,
  // becomes 1, and the result is 4 + 1 = 5. A segment of almost no length is measured from its
  // start, which avoids dividing by zero.
  float t = len2 > 1e-12f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  float qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return qx * qx + qy * qy;
}

float Cross(const TVec3& a, const TVec3& b, const TVec3& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Compares with the segment's bounding box only, so it is an answer just for a p already known to
// lie on the line through a and b.
bool OnSeg(const TVec3& a, const TVec3& b, const TVec3& p) {
  return std::fmin(a.x, b.x) <= p.x && p.x <= std::fmax(a.x, b.x) && std::fmin(a.y, b.y) <= p.y &&
         p.y <= std::fmax(a.y, b.y);
}

bool InBox(const TVec3& p, const TVec3& min, const TVec3& max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace

bool SegmentsMeet2D(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // A proper crossing has each segment's ends strictly on opposite sides of the other. For (0,
  // 0)-(2, 2) and (0, 2)-(2, 0) the products are -4, 4, 4, -4, so they cross.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  // A zero product puts an end on the other line; this covers touching ends and overlapping
  // collinear segments.
  return (d1 == 0 && OnSeg(c, d, a)) || (d2 == 0 && OnSeg(c, d, b)) || (d3 == 0 && OnSeg(a, b, c)) ||
         (d4 == 0 && OnSeg(a, b, d));
}

bool PointInPolygon2D(const TVec3& p, const TVec3* poly, int n) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const TVec3& a = poly[i];
    const TVec3& b = poly[j];
    // The one-sided comparison counts a vertex level with p for one of two edges passing through
    // it, not both. It also skips horizontal edges, so the division never has a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float OutlineDistSq(const TEntOutline& o, const TVec3& p) {
  float best = 1e30f;
  // Points are measured on their own because an outline may have no segments, as a mark's has
  // none.
  for (const TVec3& q : o.pts) {
    float dx = q.x - p.x, dy = q.y - p.y;
    best = std::fmin(best, dx * dx + dy * dy);
  }
  for (const auto& s : o.segs) best = std::fmin(best, SegDistSq(o.pts[size_t(s.first)], o.pts[size_t(s.second)], p));
  return best;
}

bool OutlineInWindow(const TEntOutline& o, const TVec3& min, const TVec3& max, bool crossing) {
  if (o.pts.empty()) return false;
  bool all = true, any = false;
  for (const TVec3& p : o.pts) {
    bool in = InBox(p, min, max);
    all = all && in;
    any = any || in;
  }
  // A window is convex, so once all points are inside, the segments between them are too.
  if (all) return true;
  if (!crossing) return false;
  if (any) return true;
  TVec3 c[4] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}};
  // Reached when no point is inside: a long line may still pass right through the window, which
  // only its edges can show.
  for (const auto& s : o.segs)
    for (int k = 0; k < 4; k++)
      if (SegmentsMeet2D(o.pts[size_t(s.first)], o.pts[size_t(s.second)], c[k], c[(k + 1) % 4])) return true;
  return false;
}

bool OutlineInPolygon(const TEntOutline& o, const TVec3* poly, int n, const TVec3& min, const TVec3& max,
                      bool crossing) {
  if (o.pts.empty() || n < 3) return false;
  bool all = true, any = false;
  for (const TVec3& p : o.pts) {
    // The caller's box must enclose the polygon: a point outside it is rejected before the
    // costlier edge count.
    bool in = InBox(p, min, max) && PointInPolygon2D(p, poly, n);
    all = all && in;
    any = any || in;
  }
  if (!crossing && !all) return false;
  if (crossing && any) return true;
  bool cuts = false;
  for (const auto& s : o.segs) {
    for (int k = 0; k < n && !cuts; k++)
      cuts = SegmentsMeet2D(o.pts[size_t(s.first)], o.pts[size_t(s.second)], poly[k], poly[(k + 1) % n]);
    if (cuts) break;
  }
  // A polygon may be concave, so even with every point inside, a segment can leave through a
  // notch. Without crossing, one edge contact therefore rejects the outline; with crossing, it is
  // what accepts it.
  return crossing ? cuts : !cuts;
}
