// The outline polyline of a wall with its openings cut out.
#include "kernel/expansion/walls/walloutline.h"

#include <cmath>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/wallents.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Appends a two-vertex inner polyline across the opening in profile
// coordinates: mode 0 through the whole wall, mode 1 a niche of width x
// from the hinge face.
bool OutlineAddNotch(TEntRec& outline, TEntRec& inner, const TWaCo& W, int mode, float x) {
  // Both vertices sit at along 0. OutlineNotchToWorld later moves them to the opening's back end
  // and adds their mirrors at the front.
  if (!PlineAddTo(outline, inner) || !PlinePut(inner)) return false;
  float a, b;
  if (mode == 0) {
    a = W.Axis - W.Width / 2, b = W.Axis + W.Width / 2;
  } else if (W.Hinge & kHingeRight) {
    a = W.Axis + W.Width / 2, b = a - x;
  } else {
    // With Axis 0, Width 10 and x 3 the niche runs from -5 to -2; with the hinge on the right,
    // from 5 to 2.
    a = W.Axis - W.Width / 2, b = a + x;
  }
  for (float across : {a, b}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.file = inner.file;
    v.point = TVec3{across, 0, 0};
    if (!PolyvertAddTo(v, inner.pln.firstVert, inner.pln.lastVert, inner.file)) return false;
  }
  // Written again because appending the vertices changed the chain ends held in inner.
  return PlinePut(inner);
}

// Appends an inner polyline of the opening's reveal profile in profile
// coordinates (across, along from the opening's back end).
bool OutlineAddProfile(TEntRec& outline, TEntRec& inner, const TEntRec& wall, const TWallLines& r, const TWaCo& W,
                       const TEntRec& profile) {
  // The kind is tested first, so a profile of another kind adds no inner polyline before the
  // caller falls back to a plain notch.
  if (profile.kind != VXEntPly || !PlineAddTo(outline, inner) || !PlinePut(inner)) return false;
  const bool side = wall.wall.Bound.Hinge & kHingeRight;
  for (int i = 0; i < profile.ply.npnts; ++i) {
    TVec3 q;
    SymbolToWallPoint(profile.ply.poly[i], W, side, q, r.SymbolScale, false);
    TPolyvertRec v;
    PolyvertInit(v);
    v.file = inner.file;
    // Back is taken off here because OutlineNotchToWorld adds it again.
    v.point = TVec3{q.x, q.y - W.Back, 0};
    if (!PolyvertAddTo(v, inner.pln.firstVert, inner.pln.lastVert, inner.file)) return false;
  }
  return PlinePut(inner);
}

// Turns the profile of the last inner polyline into the closed cut-out in
// world: each vertex placed at the back end, its mirror at the front end
// appended in reverse order.
bool OutlineNotchToWorld(TEntRec& inner, const TWaCo& W) {
  // Walks from the last vertex to the first, appending each mirror at the chain's end, so the loop
  // closes without crossing itself. A notch -5..-2 with Back 100 and Front 190 becomes (-5,100),
  // (-2,100), (-2,190), (-5,190) before the change to world.
  TPolyvertRec v;
  TLglAddr at = inner.pln.lastVert;
  const TLglAddr first = inner.pln.firstVert;
  for (int guard = 0; !IsNil(at) && guard < 10000; ++guard) {
    if (!PolyvertGetFrom(v, at, first, inner.file)) return false;
    // Saved before the append, so the walk goes on through the original vertices and never reaches
    // the mirrors.
    const TLglAddr prev = v.prev;
    const bool isLast = IsNil(v.next), isFirst = IsNil(v.prev);
    TPolyvertRec n = v;
    const float t = v.point.y;
    TVec3 back{v.point.x, W.Back + t, v.point.z}, front{v.point.x, W.Front - t, v.point.z};
    // Taken from the along values, before the points become world points. Arcs about one centre
    // share their sweep, so one bulge fits both long edges.
    const float b = WaCoArcBulge(W, front.y - back.y);
    WaCo2Wrld(W, back, v.point);
    WaCo2Wrld(W, front, n.point);
    v.last = n.last = 0;
    n.kind = kVertStraight, n.bulge = 0;
    // A bulge belongs to the edge leaving its vertex: the last original leads to its own mirror at
    // the front, and the first one's mirror closes the loop backwards, hence -b.
    if (isLast && std::fabs(b) > 1e-6f) v.bulge = b, v.kind = kVertArc;
    if (isFirst && std::fabs(b) > 1e-6f) n.bulge = -b, n.kind = kVertArc;
    // Must come before the append: v still holds the links it was read with, and a later write
    // would put them over the new link.
    if (!PolyvertUpdate(v)) return false;
    SetNil(n.own), SetNil(n.next), SetNil(n.prev);
    if (!PolyvertAddTo(n, inner.pln.firstVert, inner.pln.lastVert, inner.file)) return false;
    at = prev;
  }
  return PlinePut(inner);
}

}  // namespace

bool WallLayerBandPolyline(const TEntRec& wall, const TWallLines& r, int i, TEntRec& pl) {
  if (i < 1 || i >= kWallLayerItems) return false;
  const TWallLayerItem &a = r.Layers[i - 1], &b = r.Layers[i];
  if (a.Kind != 2 || b.Kind != 3) return false;
  TWaCo S;
  // Items at 2 and 5 across give a system shifted by 3.5 and 3 wide.
  WaCoMoveSidewards(wall.wall.Bound, S, (a.Across + b.Across) / 2);
  S.Width = std::fabs(b.Across - a.Across);
  // WallOutlinePolyline changes the outline state in its argument, and r is const here.
  TWallLines copy = r;
  TLglAddr at;
  if (!WallOutlinePolyline(wall, copy, at) || !EntGet(pl, at)) return false;
  PlineClampToWall(pl, S);
  TEntRec src;
  // Without a readable source entity the band keeps the pen it was made with.
  if (!IsNil(a.Source) && (wall.file ? EntGetAt(src, a.Source, wall.file) : EntGetCur(src, a.Source))) {
    pl.width = src.width, pl.ovrshut = src.ovrshut, pl.color = src.color, pl.linetype = src.linetype;
    EntAtrCopyList(src, pl);
  }
  pl.hatched = 0xFF;
  pl.user0 = 4;
  return EntUpdate(pl);
}

float WaCoArcBulge(const TWaCo& W, float x) {
  if (!W.IsArc || std::fabs(W.Axis) <= 1e-6f || std::fabs(x) <= 1e-6f) return 0;
  const float sweep = std::fabs(x / W.Axis);
  // A bulge is the tangent of a quarter of the sweep: Axis 100 and x 157.08 give a quarter turn
  // and about 0.414.
  const float b = std::tan(sweep / 4);
  return W.Axis * x > 0 ? b : -b;
}

bool WallOutlinePolyline(const TEntRec& wall, TWallLines& r, TLglAddr& out) {
  SetNil(out);
  TOpenDrawing* d = Dwg();
  TEntRec pl;
  EntInit(pl, VXEntPln);
  // Stored before it has vertices, since the outer edges and the inner polylines are attached to
  // the stored entity.
  if (!d || !EntAdd(pl, d->pen, DwgCurLayer())) return false;
  pl.pln.pclos = 1;
  bool ok = true;
  r.OutlineStep = 0;
  TEntRec e;
  for (int step = 0; step < 6 && ok; ++step) {
    TWallLines probe = r;
    if (!WallOutlineNext(wall, probe, e)) {
      // A side whose face is off gives no vertex.
      r = probe;
      continue;
    }
    r = probe;
    ok = OutlineAppendEntity(e, pl);
  }
  // EntUpdate stands first so that it runs even after a failed step.
  ok = EntUpdate(pl) && ok;
  TEntRec p;
  int guard = 0;
  for (TLglAddr a = wall.wall.firstChild; ok && !IsNil(a) && guard < 100000; a = p.next, ++guard) {
    // An unreadable part ends the walk without failing; the openings cut so far stay.
    if (!(wall.file ? EntGetAt(p, a, wall.file) : EntGetCur(p, a))) break;
    if (p.kind != VXEntWallOpen) continue;
    const TEntWallOpenPart& o = p.wopen;
    TEntRec inner;
    if (o.Kind >= 1 && o.Kind <= 3) {
      TEntRec prof;
      bool hasProfile = false;
      const bool profiled = r.WithSymbolLines && OpeningSymbolFrames(wall, r, p, prof, hasProfile) && hasProfile &&
                            OutlineAddProfile(pl, inner, wall, r, o.Bound, prof);
      // Also the fallback when there is no usable symbol profile. Mode 0 ignores the width passed.
      if (!profiled) ok = OutlineAddNotch(pl, inner, o.Bound, 0, o.Bound.Width);
    }
    else if (o.Kind >= 4 && o.Kind <= 6) ok = OutlineAddNotch(pl, inner, o.Bound, 1, o.Depth);
    else continue;
    if (ok) ok = OutlineNotchToWorld(inner, o.Bound);
  }
  if (!ok) {
    EntDelete(pl);
    return false;
  }
  out = pl.own;
  return true;
}
