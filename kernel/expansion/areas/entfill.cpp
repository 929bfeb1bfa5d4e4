// Outlines, polylines from outlines and area fills (entfill.h).

#include "kernel/expansion/areas/entfill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"

namespace {

// The same tolerance decides whether a segment continues the chain and whether the finished chain
// has come back to its first point.
constexpr float kJoinTol = 1e-4f;

// State of CollectLine between calls. The callbacks are plain functions, so EntOutlinePoints
// passes it through the sink pointer of the drawing options.
struct TChain {
  std::vector<TVec3> pts;
  int max = 0;
  bool broken = false;  // a second chain began: the first one is kept
};

// The first segment stores both of its ends, each later one only its far end, so k joined segments
// give k + 1 points. A segment joins only by its start: one that arrives reversed breaks the
// chain.
void CollectLine(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t, const TLineAttr&, const TMat4& m) {
  TChain& c = *static_cast<TChain*>(o.sink);
  if (c.broken || int(c.pts.size()) >= c.max) return;
  TVec3 p, q;
  MatrixTransform(a, m, p);
  MatrixTransform(b, m, q);
  if (c.pts.empty()) {
    c.pts.push_back(p);
  } else if (!PointsNear(c.pts.back(), p, kJoinTol)) {
    c.broken = true;
    return;
  }
  if (int(c.pts.size()) < c.max) c.pts.push_back(q);
}

// Points add nothing to an outline, so an entity that expands into points alone leaves the chain
// empty.
void CollectPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

bool AreaKind(int16_t k) {
  return k == VXEntPly || k == VXEntSlb || k == VXEntVod || k == VXEntCrc || k == VXEntEll;
}

}  // namespace

int EntOutlinePoints(const TEntRec& e, TVec3* pts, int max, uint8_t& closed) {
  closed = 0;
  if (max <= 0) return 0;
  if (e.kind == VXEntPly || e.kind == VXEntSlb || e.kind == VXEntVod) {
    // The stored count is held to the corner array and to the caller's buffer. A negative count
    // gives no points.
    int n = std::min<int>(std::min<int>(e.ply.npnts, kPolyMaxPoints), max);
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) pts[i] = e.ply.poly[i];
    closed = 1;
    return n;
  }
  if (e.kind == VXEntCrc || e.kind == VXEntArc) {
    // Stepped in 36 parts of a full turn round the centre at the base.
    TMat4 f;
    MatrixSetTrans(f, e.arc.Center.x, e.arc.Center.y, e.arc.base);
    TVec3 arc[36];
    int n = 0;
    CircleArcToPoints(e.kind == VXEntCrc ? 5 : 4, f, arc, n, 36, e.arc.Radius, e.arc.Startang, e.arc.Endang);
    n = std::min(n, max);
    for (int i = 0; i < n; ++i) pts[i] = arc[i];
    // An arc stays open, so EntFillMatrix answers kFillNotArea for it, while EntToPolyline still
    // makes an open polyline.
    closed = e.kind == VXEntCrc ? 1 : 0;
    return n;
  }
  TDrawOpts o;
  DrawOptsInitExtents(o);
  o.symEntities = 1;
  TChain chain;
  // A closed chain repeats its first point, so one extra slot is needed to see the closure. With
  // max 4 a square arrives as 5 points, is recognised as closed and shrinks to 4.
  chain.max = max + 1;
  o.sink = &chain;
  TMat4 unit;
  MatrixUnit(unit);
  TEntRec copy = e;
  EntExpand(o, copy, 1, 0, unit, CollectLine, CollectPoint);
  int n = int(chain.pts.size());
  if (n >= 3 && PointsNear(chain.pts.front(), chain.pts.back(), kJoinTol)) {
    --n;
    closed = 1;
  } else if (AreaKind(e.kind) || (e.kind == VXEntPln && e.pln.pclos)) {
    // Of the area kinds only VXEntEll gets this far, since the others returned above. It counts as
    // closed even if its chain stopped early.
    closed = 1;
  }
  // An open chain may have used the extra slot, which the caller's buffer does not have.
  n = std::min(n, max);
  for (int i = 0; i < n; ++i) pts[i] = chain.pts[size_t(i)];
  return n;
}

bool EntToPolyline(const TEntRec& e, TEntRec& pl) {
  TPageFile* file = e.file ? e.file : CurDwgFile();
  if (!file) return false;
  EntInit(pl, VXEntPln);
  TLineAttr pen;
  EntGetProps(e, pen);
  EntSetProps(pl, pen);
  pl.layer = e.layer;
  pl.file = file;
  float v;
  // An entity without a base or height leaves the value that EntInit gave.
  if (EntGetBase(e, v)) pl.pln.base = v;
  if (EntGetHite(e, v)) pl.pln.hite = v;
  SetNil(pl.pln.firstVert);
  SetNil(pl.pln.lastVert);
  if (e.kind == VXEntPln) {
    // The stored vertices keep their arcs.
    if (PolyvertCountIn(e.file ? e.file : file, e.pln.firstVert) < 2) return false;
    // A longer polyline is refused whole, whereas the outlines of other kinds are cut off at this
    // many points.
    if (PolyvertCountIn(e.file ? e.file : file, e.pln.firstVert) > kOutlineMaxPoints) return false;
    if (!PolyvertCopyList(e.pln.firstVert, e.pln.lastVert, pl.pln.firstVert, pl.pln.lastVert,
                          e.file ? e.file : file, file))
      return false;
    pl.pln.pclos = e.pln.pclos;
    return true;
  }
  std::vector<TVec3> pts(kOutlineMaxPoints);
  uint8_t closed = 0;
  const int n = EntOutlinePoints(e, pts.data(), kOutlineMaxPoints, closed);
  if (n < 2) return false;
  for (int i = 0; i < n; ++i) {
    TPolyvertRec pv;
    PolyvertInit(pv);
    pv.kind = kVertStraight;
    pv.point = pts[size_t(i)];
    if (!PolyvertAddTo(pv, pl.pln.firstVert, pl.pln.lastVert, file)) {
      // The vertices stored so far belong to no entity yet, so nothing would delete them later.
      PolyvertDeleteAll(file, pl.pln.firstVert, pl.pln.lastVert);
      return false;
    }
  }
  pl.pln.pclos = closed;
  return true;
}

int16_t EntFillColour(const TEntRec& e) {
  Str255 name;
  SetFillColorAtrName(name, Str255::cap);
  TAtrRec a;
  TPageFile* file = e.file ? e.file : CurDwgFile();
  if (!IsNil(e.firstAtr) && file && AtrFindFrom(file, e.firstAtr, name, a)) {
    switch (a.kind) {
      case 0: return a.ival;
      case 1: case 3: case 4: return int16_t(std::lround(a.rl));
      case 2: {
        const int len = a.s.str[0];
        // The first byte is the length and the text follows it without a terminator, hence the
        // std::string for atoi. Text that does not start with a number gives 0.
        return int16_t(std::atoi(std::string(reinterpret_cast<const char*>(a.s.str + 1), size_t(len)).c_str()));
      }
      default: break;
    }
  }
  return e.color;
}

void SetFillColorAtrName(PStr out, int cap) { StrFromView(out, cap, "FILLCOLR"); }

int16_t EntFillPoints(const TEntRec& e, const TVec3* pts, int n, const TMat4& m) {
  if (n < 3) return kFillTooFew;
  TMat4 view, full;
  DrawSink().ViewMatrix(view);
  // Combining the matrices once lets each point be transformed in a single step.
  MatrixMultiply(m, view, full);
  std::vector<float> xy(size_t(2 * n));
  for (int i = 0; i < n; ++i) {
    TVec3 q;
    MatrixTransform(pts[i], full, q);
    xy[size_t(2 * i)] = q.x;
    xy[size_t(2 * i + 1)] = q.y;
  }
  ScreenPort().FillPolygon(EntFillColour(e), xy.data(), n);
  return kFillDone;
}

int16_t EntFillMatrix(const TEntRec& e, int16_t mode, const TMat4& m) {
  IEntityStore* s = EntStore();
  if (mode == 0) {
    TEntRec copy = e;
    if (s) s->DrawEnt(copy, 1, 0);
    return kFillDone;
  }
  std::vector<TVec3> pts(kOutlineMaxPoints);
  uint8_t closed = 0;
  const int n = EntOutlinePoints(e, pts.data(), kOutlineMaxPoints, closed);
  // Tested before the count, so a single line reports kFillNotArea and not kFillTooFew.
  if (!closed) return kFillNotArea;
  if (n < 3) return kFillTooFew;
  if (CheckUserBreak() != 0) return kFillBroken;  // a long outline was read: the user may stop here
  return EntFillPoints(e, pts.data(), n, m);
}

int16_t EntFill(const TEntRec& e, int16_t mode) {
  TMat4 unit;
  MatrixUnit(unit);
  return EntFillMatrix(e, mode, unit);
}
