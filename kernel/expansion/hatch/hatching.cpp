// Hatch lines: the parallel lines of a line family across the boundary,
// their spans between the boundary's intersections, the dashes, and the
// hatch jobs (created lines, drawn lines, associative hatches).
#include "kernel/expansion/hatch/hatching.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"

namespace {

// Lays the parallel lines of a family over a boundary's extents, cuts each at its intersections
// and turns the pieces into created or drawn segments. HatchBoundary runs a job for one family:
// kinds 1 to 3 go through HatchLines, Hits, HatchSegment and HatchSegmentEmit, while kind 4 only
// stores attributes through HatchAssociate. EntExpandHatch later rebuilds the parameters from
// those attributes and runs the same HatchLines path. THatchParams carries the working state
// between the steps, so HatchLines must set period, dash lengths, hits and line frame before a
// span is cut. A non-zero breakResult ends the loops.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Gives the message text in full and also cut to 12 characters, the form used as the name in
// attribute searches.
void AtrNameOf(int16_t msg, ShortStr<255>& text, ShortStr<12>& name) {
  MsgSet(text, 255, msg);
  StrFromView(name, 12, StrView(text));
}

float Round(float v) { return std::nearbyint(v); }  // halves to even

// The line frame at Q along theta: local x along the line, y across.
void LineFrame(THatchParams& P, float theta, const TVec3& Q) {
  // Rotation comes first and the shift second, so local (0, 0) lands exactly on Q. The inverse
  // must be taken after both.
  MatrixSetRotate(P.fromLine, 2, theta);
  MatrixCatTrans(P.fromLine, Q.x, Q.y, 0);
  MatrixSetInverse(P.toLine, P.fromLine);
}

float LocalX(const THatchParams& P, const THatchHit& h) {
  TVec3 q;
  MatrixTransform(TVec3{h.x, h.y, 0}, P.toLine, q);
  return q.x;
}

void ReportAddFailedOnce(TDrawOpts& o) {
  // Setting breakResult both ends the job and keeps the message from appearing again for the
  // remaining segments.
  if (o.breakResult == 0) ReportAddFailed();
  o.breakResult = 1;
}

// Creates or draws one segment.
void HatchSegmentEmit(TEntRec& l, const TVec3& r, const TVec3& s, TExpLineProc line, const TMat4& m,
                      int16_t mode, TDrawOpts& o, THatchParams& P) {
  if (o.breakResult != 0) return;
  // Only x and y come from the arguments; the heights are those of the job.
  TVec3 a{r.x, r.y, P.z1}, b{s.x, s.y, P.z2};
  if (P.create) {
    l.lin.pt1 = a, l.lin.pt2 = b;
    // The caller reuses l for all dashes of a span, so the attribute addresses left by the
    // previous line must be cleared before the next one is added.
    SetNil(l.firstAtr), SetNil(l.lastAtr);
    if (!EntAdd(l, P.pen, P.layer)) {
      ReportAddFailedOnce(o);
      return;
    }
    // The hatch record goes on the first line created only. The flag is cleared even when the
    // attribute could not be added, so no later line takes its place.
    if (P.attach) {
      TAtrRec h = P.hatchAtr;
      h.file = l.file;
      if (AtrAddTo(l.file, h, l.firstAtr, l.lastAtr)) {
        l.hatched = 0xFF;
        EntUpdate(l);
      }
      P.attach = 0;
    }
    // Noted after the attribute step, so that undo is given the line record in its final state.
    UndoNoteAdded(l);
    if (P.draw) DrawEntOpts(o, l, 1, 0);
  } else if (P.draw) {
    // Lines that are only drawn take the lower extent height. On a polygon's plane both ends are
    // then moved vertically onto it, and the segment is dropped if either end finds no
    // intersection.
    a.z = b.z = P.extMin.z;
    if (l.kind == VXEntLn3) {
      const TVec3 up{0, 0, 1};
      if (!PlaneIntersectLine(a, up, P.plane) || !PlaneIntersectLine(b, up, P.plane)) return;
    }
    line(o, a, b, mode, P.pen, m);
  }
  if (o.pollBreak && ExpandPort().CheckUserBreak() != 0) o.breakResult = 1;
}

// Cuts the span between hits i and j into dashes.
void HatchSegment(size_t i, size_t j, TExpLineProc line, const TMat4& m, int16_t mode, TDrawOpts& o,
                  THatchParams& P) {
  TEntRec l;
  EntInit(l, P.onPlane ? VXEntLn3 : VXEntLin);
  const TVec3 r{P.hits[i].x, P.hits[i].y, P.z1}, s{P.hits[j].x, P.hits[j].y, P.z2};
  // A span shorter than this view-dependent tolerance in both x and y is left out altogether.
  const float tol = std::sqrt(ViewScaleSquared());
  if (std::fabs(r.x - s.x) < tol && std::fabs(r.y - s.y) < tol) return;
  const int n = P.dashCount;
  // Without dashes the span is one solid segment. The negated test also catches a period that is
  // not a number, which would make the steps below meaningless.
  if (n <= 0 || !(P.period > 1e-6f)) {
    HatchSegmentEmit(l, r, s, line, m, mode, o, P);
    return;
  }
  // Along the line in the frame at the line's start: r and s as x-values.
  const float xr = LocalX(P, P.hits[i]), xs = LocalX(P, P.hits[j]);
  const float dir = xs >= xr ? 1.0f : -1.0f;
  auto at = [&](float x) {
    TVec3 q;
    MatrixTransform(TVec3{x, 0, 0}, P.fromLine, q);
    return q;
  };
  // Dashes are counted from whole periods in the line's frame, not from the span's start, so
  // separate spans on one line keep the same rhythm. With period 10, dashes of 6 down and 4 up,
  // and xr = 23, the start is 10 * (2 - 1) = 10, safely before the span.
  float p = P.period * (Round(xr / P.period) - 1);
  int k = 0, last = 0;
  // Steps to the first dash end at or past xr and remembers in last which dash covers xr. In the
  // example p goes 10, 16, 20, 26, so dash 0 covers 23 and k already points at the gap.
  for (int guard = 0; p * dir < xr * dir && guard < 1000000; ++guard) {
    p += P.dashLen[k];
    last = k;
    k = (k + 1) % n;
  }
  // The dash that covers the start also reaches past the end, so the span is wholly drawn or
  // wholly empty.
  if (p * dir > xs * dir) {
    if (P.penDown[last]) HatchSegmentEmit(l, r, s, line, m, mode, o, P);
    return;
  }
  // The first dash is cut at the boundary. For a span from 23 to 33 the example gives 23 to 26
  // here, and the loop below then gives 30 to 33, cut at the far end.
  if (P.penDown[last]) HatchSegmentEmit(l, r, at(p), line, m, mode, o, P);
  for (int guard = 0; guard < 10000000 && o.breakResult == 0; ++guard) {
    const float q = p + P.dashLen[k];
    if (q * dir > xs * dir) {
      if (P.penDown[k]) HatchSegmentEmit(l, at(p), s, line, m, mode, o, P);
      return;
    }
    if (P.penDown[k]) HatchSegmentEmit(l, at(p), at(q), line, m, mode, o, P);
    p = q;
    k = (k + 1) % n;
  }
}

void Hits(THatchParams& P, TDrawOpts& o, const TVec3& R, const TVec3& H1, const TVec3& H2) {
  P.hits.clear();
  // An associative hatch is cut by its own entity alone, without a scan.
  if (P.single) {
    HatchIntersect(P.entity, P, R, H1, H2);
    return;
  }
  // The scan is copied because stepping changes it, and every hatch line has to start again from
  // the first entity. The hits of all entities collect in one list, so a pair may join two
  // different entities.
  TEntScan scan = P.scan;
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a) && o.breakResult == 0; a = ScanNext(e, scan)) {
    if (!EntGetFrom(e, a, scan.file)) break;
    HatchIntersect(e, P, R, H1, H2);
    if (o.pollBreak && ExpandPort().CheckUserBreak() != 0) o.breakResult = 1;
  }
}

// The extents of a boundary entity for its associative hatch.
bool HatchExtents(const TEntRec& e, TVec3& lo, TVec3& hi) {
  bool any = false;
  auto grow = [&](const TVec3& p, float r) {
    // The first point sets both corners; without this they would be compared with whatever the
    // caller passed in. The radius widens x and y only.
    if (!any) lo = hi = p, any = true;
    lo.x = std::fmin(lo.x, p.x - r), lo.y = std::fmin(lo.y, p.y - r), lo.z = std::fmin(lo.z, p.z);
    hi.x = std::fmax(hi.x, p.x + r), hi.y = std::fmax(hi.y, p.y + r), hi.z = std::fmax(hi.z, p.z);
  };
  if (e.kind == VXEntPln) {
    TLglAddr cursor = e.own, first, last;
    for (int loops = 0; loops < 100000 && PlineNextLoop(e, cursor, first, last); ++loops) {
      TPolyvertRec v;
      int guard = 0;
      for (TLglAddr a = first; !IsNil(a) && guard < 1000000 && PolyvertGetFrom(v, a, first, e.file); a = v.next, ++guard) {
        TVec3 c;
        float r = 0, a0, a1;
        bool ccw;
        // An arc segment counts with its full circle. Extents that are too large only cost hatch
        // lines without hits, while extents that are too small would leave part of the area empty.
        if (PolyvertIsArc(v) && BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, ccw)) grow(c, r);
        grow(v.point, 0);
        if (IsNil(v.next)) break;
      }
    }
    // The vertex heights are replaced by the polyline's base. A polyline without a readable vertex
    // gives false and leaves the corners unset.
    if (any) lo.z = hi.z = e.pln.base;
    return any;
  }
  if (e.kind == VXEntCrc || e.kind == VXEntArc) {
    grow(TVec3{e.arc.Center.x, e.arc.Center.y, e.arc.base}, e.arc.Radius);
    return true;
  }
  if (e.kind == VXEntWall) {
    TWaCoBox b;
    WaCoGetBox(e.wall.Bound, b);
    const float xs[2] = {b.XLeft, b.XRight};
    const float ys[4] = {b.BackLeft, b.FrontLeft, b.BackRight, b.FrontRight};
    // All combinations of the two x and four y values are taken from wall to world coordinates,
    // eight points in all. For a curved wall these miss the bulge, so a circle around its centre
    // is added.
    for (float x : xs)
      for (float y : ys) {
        TVec3 w;
        WaCo2Wrld(e.wall.Bound, TVec3{x, y, e.wall.Bound.Base}, w);
        grow(w, 0);
      }
    if (e.wall.Bound.IsArc) grow(TVec3{e.wall.Bound.Nx, e.wall.Bound.Ny, e.wall.Bound.Base}, std::fabs(e.wall.Bound.Axis) + b.XRight);
    return true;
  }
  TEntRec plain = e;
  plain.hatched = 0;  // the hatch itself takes no part
  return EntExtentExpanded(plain, lo, hi);
}

void HatchAssociate(const TEntScan& scan, THatchParams& P, TDrawOpts& o) {
  TEntScan s = scan;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a) && o.breakResult == 0; a = ScanNext(e, s)) {
    if (!EntGetFrom(e, a, s.file)) break;
    if (!HatchCanAssociate(e)) continue;
    EntGetProps(e, P.pen);
    // Only the first family of a job replaces an old hatch and adds the hatch record. Later
    // families skip this and merely add their line attribute, otherwise each would delete the one
    // before it.
    if (P.store) {
      EntRemoveHatch(e, false);
      if (!P.showBoundary) {
        TDrawOpts erase;
        DrawOptsInitView(erase);
        TMat4 unit;
        MatrixUnit(unit);
        EntExpand(erase, e, 0, 0, unit, DrawLineStyled, DrawPointMark);
      }
      TAtrRec h = P.hatchAtr;
      // The attribute must be stored in the entity's own file. The file is set on a copy, so the
      // prepared record in P serves every entity.
      h.file = e.file;
      if (AtrAddTo(e.file, h, e.firstAtr, e.lastAtr)) {
        e.hatched = 0xFF;
        EntUpdate(e);
      }
    }
    TAtrRec l = P.lineAtr;
    l.file = e.file;
    if (AtrAddTo(e.file, l, e.firstAtr, e.lastAtr)) EntUpdate(e);
    if (o.pollBreak && ExpandPort().CheckUserBreak() != 0) o.breakResult = 1;
  }
}

}  // namespace

// ---- Small helpers ----------------------------------------------------------------------

void HatchParamsSetLine(THatchParams& P, const THatchLine& line) {
  P.lineAngle = line.LineAngle.get();
  P.lineOrigin = TVec3{line.LineOrigin.x.get(), line.LineOrigin.y.get(), 0};
  P.lineOffset = TVec3{line.LineOffset.x.get(), line.LineOffset.y.get(), 0};
  const int16_t n = line.DashCount.get();
  // A count outside the array's range becomes 0, which HatchSegment draws as a solid line.
  P.dashCount = n >= 0 && n <= kHatchMaxDashes ? n : 0;
  for (int k = 0; k < kHatchMaxDashes; ++k) {
    P.dashes[k] = line.Dashes[k].get();
    P.penDown[k] = line.PenDown[k];
  }
}

// Adds or takes off whole turns, for example -pi/2 becomes 3 pi/2. The 1000-step limits end the
// loops for huge values, where adding a turn no longer changes a float.
float AngleNormalize(float a) {
  for (int guard = 0; a < 0 && guard < 1000; ++guard) a += kTwoPi;
  for (int guard = 0; a >= kTwoPi && guard < 1000; ++guard) a -= kTwoPi;
  return a;
}

bool HatchCanAssociate(const TEntRec& e) {
  switch (e.kind) {
    case VXEntCrc: case VXEntArc: case VXEntEll: case VXEntTxt:
    case VXEntPly: case VXEntSlb: case VXEntPln: case VXEntWall:
      return true;
    default:
      return false;
  }
}

void HatchSortHits(std::vector<THatchHit>& hits) {
  const size_t n = hits.size();
  if (n == 2) {
    if (hits[1].dist2 < hits[0].dist2) std::swap(hits[0], hits[1]);
    return;
  }
  // The first gap is the first term of 1, 4, 13, ... that is not below n / 3. For 20 hits n / 3 is
  // 6, so the gaps are 13, 4 and 1. With no hits or one hit the loops do nothing.
  size_t h = 1;
  while (h < n / 3) h = 3 * h + 1;
  for (; h > 0; h /= 3)
    for (size_t i = h; i < n; ++i) {
      const THatchHit t = hits[i];
      size_t j = i;
      for (; j >= h && hits[j - h].dist2 > t.dist2; j -= h) hits[j] = hits[j - h];
      hits[j] = t;
    }
}

// ---- One line family -------------------------------------------------------------------

void HatchLines(THatchParams& P, TDrawOpts& o, TExpPointProc, TExpLineProc line, const TMat4& m,
                int16_t mode) {
  const float sc = P.scale;
  const TVec3 org{P.lineOrigin.x * sc, P.lineOrigin.y * sc, 0};
  const float dx = P.lineOffset.x * sc, dy = P.lineOffset.y * sc;
  P.period = 0;
  for (int k = 0; k < P.dashCount; ++k) P.period += P.dashes[k] * sc;
  // With no distance across, the lines would all coincide and the divisions by dy below would
  // fail, so nothing is drawn.
  if (std::fabs(dy) < 1e-6f) return;
  const float ca = std::cos(P.angle), sa = std::sin(P.angle);
  // The family's origin is scaled and turned with the pattern before the hatch origin is added;
  // the line through L0 has number 0.
  const TVec3 L0{org.x * ca - org.y * sa + P.origin.x, org.x * sa + org.y * ca + P.origin.y, 0};
  const float theta = AngleNormalize(P.angle + P.lineAngle);
  const float ct = std::cos(theta), st = std::sin(theta);
  const TVec3 &lo = P.extMin, &hi = P.extMax;
  TVec3 A, Z, R;
  // Per quadrant, A is the extents corner farthest to the positive side across the lines, Z the
  // opposite one, and R the corner where the lines come in. At 30 degrees these are upper left,
  // lower right and lower left. Seen from R, distance grows steadily along a line inside the
  // extents, so sorting by dist2 gives the order along the line.
  if (theta < std::numbers::pi_v<float> / 2) A = {lo.x, hi.y, 0}, Z = {hi.x, lo.y, 0}, R = {lo.x, lo.y, 0};
  else if (theta < std::numbers::pi_v<float>) A = {lo.x, lo.y, 0}, Z = {hi.x, hi.y, 0}, R = {hi.x, lo.y, 0};
  else if (theta < 3 * std::numbers::pi_v<float> / 2) A = {hi.x, lo.y, 0}, Z = {lo.x, hi.y, 0}, R = {hi.x, hi.y, 0};
  else A = {hi.x, hi.y, 0}, Z = {lo.x, lo.y, 0}, R = {lo.x, hi.y, 0};
  LineFrame(P, theta, L0);
  TVec3 a, z;
  MatrixTransform(A, P.toLine, a);
  MatrixTransform(Z, P.toLine, z);
  // Numbers of the lines nearest to the two corners. With dy = 0.5, a.y = 4.3 and z.y = -1.2 they
  // are 9 and -2, so the loop runs over 12 lines.
  const float nA = Round(a.y / dy), nZ = Round(z.y / dy);
  a.y = nA * dy;
  // The start moves back to a whole period counted from L0, so the dash rhythm follows the
  // pattern's origin and not the extents.
  if (std::fabs(P.period) > 1e-6f) a.x = P.period * (Round(a.x / P.period) - 1);
  MatrixTransform(a, P.fromLine, A);
  A.x += nA * dx * ct, A.y += nA * dx * st;
  for (int k = 0; k < kHatchMaxDashes; ++k) P.dashVec[k] = TVec3{P.dashes[k] * sc * ct, P.dashes[k] * sc * st, 0};
  for (int k = 0; k < kHatchMaxDashes; ++k) P.dashLen[k] = P.dashes[k] * sc;
  float len = 2000 * o.pixelX;
  if (!(len >= 1)) len = 1;  // only the line's direction matters
  for (float n = nA; n >= nZ && o.breakResult == 0; n -= 1) {
    const TVec3 H2{A.x + len * ct, A.y + len * st, 0};
    Hits(P, o, R, A, H2);
    HatchSortHits(P.hits);
    // The frame moves to this line's start before any span is cut, since HatchSegment places its
    // dashes at local y = 0.
    LineFrame(P, theta, A);
    const size_t N = P.hits.size();
    // Kind 4 creates no entities, its segments are only drawn.
    P.create = P.kind >= 1 && P.kind <= 3;
    auto span = [&](size_t i, size_t j) { HatchSegment(i, j, line, m, mode, o, P); };
    if (P.kind == 2) {
      // With six hits this gives 0-1 and 4-5, with three hits 0-2.
      if (N >= 4) span(0, 1), span(N - 2, N - 1);
      else if (N > 1) span(0, N - 1);
    } else if (P.kind == 3) {
      if (N > 1) span(0, N - 1);
    } else {
      // Kinds 1 and 4 fill every other gap: 0-1, 2-3 and so on. An odd last hit has no partner and
      // gives no segment.
      for (size_t i = 0; i + 1 < N && o.breakResult == 0; i += 2) span(i, i + 1);
    }
    A.x += dy * std::cos(theta - std::numbers::pi_v<float> / 2) + dx * ct;
    A.y += dy * std::sin(theta - std::numbers::pi_v<float> / 2) + dx * st;
  }
}

// ---- Associative hatches ----------------------------------------------------------------

bool EntGetHatch(const TEntRec& e, TAtrRec& atr) {
  if (IsNil(e.firstAtr)) return false;
  ShortStr<255> text;
  ShortStr<12> name;
  AtrNameOf(kMsgHatchAtr, text, name);
  return AtrFindFrom(e.file, e.firstAtr, name, atr);
}

// Searches from the given address on, so a caller can step through the families by passing the
// next address of the one just found.
bool AttrFindHatchLine(TPageFile* file, const TLglAddr& start, TAtrRec& atr) {
  if (IsNil(start)) return false;
  ShortStr<255> text;
  ShortStr<12> name;
  AtrNameOf(kMsgHatchLineAtr, text, name);
  return AtrFindFrom(file, start, name, atr);
}

void EntExpandHatch(TDrawOpts& o, const TEntRec& e, int16_t mode, TExpPointProc point, TExpLineProc line,
                    const TMat4& m) {
  TAtrRec ha;
  if (!EntGetHatch(e, ha)) return;
  THatch h;
  HatchFromAttr(ha, h);
  // make_unique zeroes the plain fields, so those not set below, such as onPlane and store, start
  // at 0.
  auto P = std::make_unique<THatchParams>();
  P->kind = 4;
  P->attach = 0;
  if (!HatchExtents(e, P->extMin, P->extMax)) return;
  P->single = 1;
  P->entity = e;
  SetNil(P->layer);
  DrawGetPen(o, P->pen, e);
  // Colour 0 in the record means that the entity's own pen colour stays.
  if (h.Colour.get() != 0) P->pen.color = h.Colour.get();
  P->origin = TVec3{h.Origin.x.get(), h.Origin.y.get(), h.Origin.z.get()};
  P->angle = h.Rotation.get();
  P->scale = h.Scale.get();
  P->z1 = P->extMin.z, P->z2 = P->extMax.z;
  P->draw = 1;
  TAtrRec la;
  // The search starts behind the hatch record, so the line attributes must follow it in the chain,
  // which is the order HatchAssociate adds them in.
  for (TLglAddr at = ha.next; o.breakResult == 0 && AttrFindHatchLine(e.file, at, la); at = la.next) {
    THatchLine l;
    HatchLineFromAttr(la, l);
    HatchParamsSetLine(*P, l);
    HatchLines(*P, o, point, line, m, mode);
  }
}

void EntRemoveHatch(TEntRec& e, bool redraw) {
  TAtrRec a;
  if (!EntGetHatch(e, a)) return;
  TDrawOpts o;
  DrawOptsInitView(o);
  // Without polling, a user break cannot leave the hatch half erased while its attributes are
  // deleted.
  o.pollBreak = 0;
  TMat4 unit;
  MatrixUnit(unit);
  // Erasing has to come first, because the hatch is drawn from the attributes that are deleted
  // next.
  EntExpand(o, e, 0, 0, unit, DrawLineStyled, DrawPointMark);
  AtrDelete(a, e.firstAtr, e.lastAtr);
  // Each round searches again from the head, as a deletion may change the chain. A failed deletion
  // ends the loop, since the same attribute would only be found again.
  for (int guard = 0; guard < 100000 && AttrFindHatchLine(e.file, e.firstAtr, a); ++guard)
    if (!AtrDelete(a, e.firstAtr, e.lastAtr)) break;
  e.hatched = 0;
  EntUpdate(e);
  if (redraw) DrawEnt(e, 1, 0);
}

void EntListRemoveHatch(const TEntScan& scan, bool redraw) {
  TEntScan s = scan;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
    if (!EntGetFrom(e, a, s.file)) break;
    EntRemoveHatch(e, redraw);
  }
}

// ---- Jobs ----------------------------------------------------------------------------------

void HatchBoundary(const TLineAttr& pen, const TEntScan& scan, THatchLineBlock& block, float z1, float z2,
                   const TVec3& origin, float angle, float scale, uint8_t showBoundary, int16_t colour,
                   int16_t kind, const TLglAddr& layer, const TVec3& extMin, const TVec3& extMax,
                   uint8_t pollBreak, int16_t& breakFlag, uint8_t draw) {
  auto P = std::make_unique<THatchParams>();
  ShortStr<255> text;
  ShortStr<12> name;
  if (block.store) {
    THatch h;
    HatchInit(h);
    if (TOpenDrawing* d = Dwg(); d && d->hatchPattern[0] > 0) std::memcpy(h.Pattern, d->hatchPattern.b, 9);
    h.Origin.x.set(origin.x), h.Origin.y.set(origin.y), h.Origin.z.set(origin.z);
    h.HatchKind.set(kind);
    h.Rotation.set(angle);
    h.Scale.set(scale);
    h.ShowBoundary = showBoundary;
    h.Colour.set(colour);
    AtrNameOf(kMsgHatchAtr, text, name);
    // The attribute takes the full message text, passed as characters from text[1] on with the
    // length from text[0].
    HatchToAttr(P->hatchAtr, h, true, reinterpret_cast<const char*>(&text[1]), text[0]);
  }
  P->kind = kind;
  HatchParamsSetLine(*P, block.line);
  P->store = block.store;
  P->layer = layer;
  P->pen = pen;
  if (colour != 0) P->pen.color = colour;
  P->origin = origin, P->angle = angle, P->scale = scale;
  P->z1 = z1, P->z2 = z2;
  P->extMin = extMin, P->extMax = extMax;
  P->draw = draw;
  P->showBoundary = showBoundary;
  P->single = 0;
  P->scan = scan;
  TDrawOpts o;
  DrawOptsInitView(o);
  o.pollBreak = pollBreak;
  // Starts from the caller's flag, so after a break the remaining families of a job, called with
  // the same flag, do nothing.
  o.breakResult = breakFlag;
  if (kind == 4) {
    P->create = P->attach = 0;
    AtrNameOf(kMsgHatchLineAtr, text, name);
    THatchLine l = block.line;
    HatchLineToAttr(P->lineAtr, l, true, reinterpret_cast<const char*>(&text[1]), text[0]);
    HatchAssociate(scan, *P, o);
  } else {
    // For created lines the hatch record is handed on to the first line made in this call.
    P->attach = block.store;
    TMat4 unit;
    MatrixUnit(unit);
    HatchLines(*P, o, DrawPointMark, DrawLineStyled, unit, 1);
  }
  // The caller can now put the next family into the same block and call again without storing a
  // second hatch record.
  block.store = 0;
  breakFlag = o.breakResult;
}

// ---- Command 350 ---------------------------------------------------------------------

int16_t HatchCmd(uint8_t mode, void* state, void* arg) {
  auto lastWord = [&] {
    // Clears the last four bytes of the state block, so a state that is passed in must be at least
    // kHatchCmdStateSize bytes long.
    if (state) std::memset(static_cast<uint8_t*>(state) + kHatchCmdStateSize - 4, 0, 4);
  };
  switch (mode) {
    case 3:
      if (KernelGlobals) KernelGlobals->CmdStateSize = kHatchCmdStateSize;
      return 0;
    case 0: {
      auto* r = static_cast<THatchCmdRec*>(arg);
      // A record without pen, scan or line block is passed over without a job, and the result is
      // still 0.
      if (r && r->Par1 && r->Par2 && r->Par3) {
        int16_t dummy = 0;
        // The break flag is optional; without one the result goes into a local that is dropped.
        int16_t& brk = r->Par16 ? *r->Par16 : dummy;
        HatchBoundary(*r->Par1, *r->Par2, *r->Par3, r->Par4, r->Par5, r->P3, r->Par7, r->Par8, r->Par9, r->Par10,
                      r->Par11, r->Par12, r->P1, r->P2, r->Par15, brk, r->Par17);
      }
      lastWord();
      return 0;
    }
    case 1:
    case 2:
      lastWord();
      return 0;
    default:
      return 0;
  }
}

uint8_t HatchCmdParams(const TLineAttr& pen, const TEntScan& scan, THatchLineBlock& block, float z1, float z2,
                       const TVec3& origin, float angle, float scale, uint8_t showBoundary, int16_t kind,
                       const TLglAddr& layer, const TVec3& extMin, const TVec3& extMax, uint8_t pollBreak,
                       int16_t& breakFlag, uint8_t draw, THatchCmdRec& rec, int16_t& result, void*& argPtr) {
  result = kCmdHatch;
  argPtr = &rec;
  rec.P1 = extMin, rec.P2 = extMax;
  // The record keeps the addresses of pen, scan, block and break flag, so these must live until
  // the command has run. Extents, origin and layer are copied.
  rec.Par1 = &pen, rec.Par2 = &scan, rec.Par3 = &block;
  rec.Par11 = kind;
  rec.Par4 = z1, rec.Par5 = z2;
  rec.Par12 = layer;
  rec.P3 = origin;
  rec.Par7 = angle, rec.Par8 = scale;
  rec.Par9 = showBoundary;
  rec.Par15 = pollBreak != 0;
  rec.Par16 = &breakFlag;
  rec.Par17 = draw != 0;
  // Colour 0 makes HatchBoundary keep the colour of the pen.
  rec.Par10 = 0;
  return draw;
}
