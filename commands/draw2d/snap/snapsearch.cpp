// The snap search: candidate entities near the cursor, the points each
// enabled snap kind offers on them, the nearest point kept.
#include "commands/draw2d/snap/snapsearch.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "commands/draw2d/snap/snapmark.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/pick/spatialindex.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kArcTol = 0.0001f;  // the arc test of the nearest and perpendicular kinds
constexpr int kPolySegMax = 4096;   // segments of one polyline taken apart

enum : int16_t {
  kKindLine = 1, kKindCircle = 2, kKindBezier = 3, kKindArc = 4, kKindPoint = 5, kKindEllipse = 6,
  kKindText = 7, kKind3DLine = 8, kKindBSpline = 9, kKindDim = 10, kKindSymbol = 11, kKindPline = 25,
  kKindAux = 31,
};

constexpr int16_t kMsgByKind[][2] = {{0, 6155}, {1, 6156}, {2, 6157}, {3, 6158},  {5, 6159},  {6, 6160},
                                     {8, 6161}, {9, 6162}, {12, 6164}, {100, 6165}, {101, 6166}};
constexpr int16_t kMsgDivision = 6163;
constexpr int16_t kMsgDivisionOf = 6169;
constexpr int16_t kMsgWith = 6168;
constexpr int16_t kMsgTail = 6167;

struct TSearch {
  TVec3 cursor{};       // plan, z 0
  float bestD = 0;
  bool found = false;
  int16_t snapKind = 0;     // kind being produced
  int16_t entKind = 0;      // entity being tested
  int16_t partnerKind = 0;  // its intersection partner
  int16_t bestKind = 0, bestEnt = 0, bestPartner = 0;
  TVec3 best{};
  uint16_t kinds = 0;
  bool virt = false;        // virtual points
  bool drag = false;        // a preview is dragged
  TVec3 ref{};
  const TEntScan* scan = nullptr;
  const TEntRec* current = nullptr;
  // 3D views and input on the work plane: points are projected with the view.
  bool view3D = false;
  TMat4 view{};
  TVec3 best3D{};
  float margin = 0;  // widening of the index's query boxes (the aperture and a unit)
};

void Info(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  ShowInfoText(t);
}

bool Bit(uint16_t kinds, int b) { return (kinds >> b) & 1u; }

float D2(const TVec3& a, const TVec3& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

TVec3 P(float x, float y, float z = 0) { return TVec3{x, y, z}; }

void Offer(TSearch& s, const TVec3& p) {
  if (!PointSane(p)) return;
  if (s.view3D) {
    // The 3D point p is compared by its image in the view.
    TVec3 q = p;
    MatrixTransformCopy(q, s.view);
    float d = D2(s.cursor, q);
    if (s.found && !(d < s.bestD)) return;
    s.found = true;
    s.bestD = d;
    s.bestKind = s.snapKind;
    s.bestEnt = s.entKind;
    s.bestPartner = s.partnerKind;
    s.best = TVec3{q.x, q.y, 0};
    s.best3D = p;
    SnapPointSet(s.best, s.snapKind);
    return;
  }
  float d = D2(s.cursor, p);
  if (s.found && !(d < s.bestD)) return;
  s.found = true;
  s.bestD = d;
  s.bestKind = s.snapKind;
  s.bestEnt = s.entKind;
  s.bestPartner = s.partnerKind;
  s.best = p;
  SnapPointSet(p, s.snapKind);
}

bool LineLike(int16_t k) { return k == kKindLine || k == kKind3DLine || k == kKindAux; }

// The arc runs counter-clockwise from start to end.
bool OnArc(const TEntArcPart& a, const TVec3& p, float tol) {
  float ang = Angle(a.Center, p);
  if (BetweenAngle(ang, a.Startang, a.Endang)) return true;
  if (tol <= 0) return false;
  return BetweenAngle(ang + tol, a.Startang, a.Endang) || BetweenAngle(ang - tol, a.Startang, a.Endang);
}

float Sweep(const TEntArcPart& a) {
  double sw = double(a.Endang) - a.Startang;
  while (sw <= 0) sw += kTwoPi;
  while (sw > kTwoPi) sw -= kTwoPi;
  return float(sw);
}

TVec3 OnCircleAt(const TEntArcPart& a, double ang) {
  return P(float(a.Center.x + a.Radius * std::cos(ang)), float(a.Center.y + a.Radius * std::sin(ang)));
}

// ---- Plan rules by snap kind ------------------------------------------------------------

void LineRule(TSearch& s, const TEntRec& e) {
  const TVec3 &a = e.lin.pt1, &b = e.lin.pt2;
  const bool aux = e.kind == kKindAux;
  switch (s.snapKind) {
    case kSnapNearest: {
      TVec3 f;
      PerpFoot(a, b, s.cursor, f);
      if (aux || s.virt || ClassifyPointOnSegment(a, b, f) >= 0) Offer(s, P(f.x, f.y));
      break;
    }
    case kSnapEnd:
      if (!aux) {
        Offer(s, a);
        Offer(s, b);
      } else {
        float L = std::sqrt(D2(a, b));
        if (L > 1e-6f) {
          TVec3 f;
          PerpFoot(a, b, s.cursor, f);
          float m = std::nearbyint(std::sqrt(D2(a, f)) / L);
          Offer(s, P(a.x + m * (b.x - a.x), a.y + m * (b.y - a.y)));
          Offer(s, P(a.x - m * (b.x - a.x), a.y - m * (b.y - a.y)));
        }
      }
      break;
    case kSnapMid:
      if (!aux) Offer(s, P((a.x + b.x) / 2, (a.y + b.y) / 2));
      break;
    case kSnapPerpendicular: {
      if (!(s.drag || s.virt)) break;
      TVec3 f;
      PerpFoot(a, b, s.ref, f);
      if (aux || s.virt || ClassifyPointOnSegment(a, b, f) >= 0) Offer(s, P(f.x, f.y));
      break;
    }
    case kSnapDivision: {
      if (aux) break;
      int n = Dwg() ? Dwg()->SnapDivisions : 1;
      for (int k = 1; k < n; ++k) {
        float t = float(k) / float(n);
        Offer(s, P(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)));
      }
      break;
    }
    default:
      break;
  }
}

void CircleRule(TSearch& s, const TEntArcPart& a, bool arc) {
  switch (s.snapKind) {
    case kSnapNearest: {
      TVec3 p;
      PointOnCircle(a.Center, a.Radius, s.cursor, p);
      if (!arc || s.virt || OnArc(a, p, kArcTol)) Offer(s, P(p.x, p.y));
      break;
    }
    case kSnapEnd:
      if (arc) {
        Offer(s, OnCircleAt(a, a.Startang));
        Offer(s, OnCircleAt(a, a.Startang + Sweep(a)));
      }
      break;
    case kSnapMid:
      if (arc) Offer(s, OnCircleAt(a, a.Startang + Sweep(a) / 2));
      break;
    case kSnapCentre:
      Offer(s, P(a.Center.x, a.Center.y));
      break;
    case kSnapQuadrant:
      for (int q = 0; q < 4; ++q) {
        TVec3 p = OnCircleAt(a, q * kTwoPi / 4);
        if (!arc || OnArc(a, p, 0)) Offer(s, p);
      }
      break;
    case kSnapPerpendicular: {
      if (!(s.drag || s.virt)) break;
      TVec3 p;
      PointOnCircle(a.Center, a.Radius, s.ref, p);
      if (!arc || s.virt || OnArc(a, p, kArcTol)) Offer(s, P(p.x, p.y));
      break;
    }
    case kSnapTangent: {
      if (!(s.drag || s.virt)) break;
      const TVec3& R = s.ref;
      double d = std::sqrt(double(D2(R, a.Center)));
      if (!(d > a.Radius)) break;
      double h = std::atan2(double(a.Center.y) - R.y, double(a.Center.x) - R.x);
      double al = std::asin(a.Radius / d), len = std::sqrt(d * d - double(a.Radius) * a.Radius);
      for (double sgn : {1.0, -1.0}) {
        TVec3 p = P(float(R.x + len * std::cos(h + sgn * al)), float(R.y + len * std::sin(h + sgn * al)));
        if (!arc || OnArc(a, p, 0)) Offer(s, p);
      }
      break;
    }
    case kSnapDivision: {
      if (!arc) break;
      int n = Dwg() ? Dwg()->SnapDivisions : 1;
      for (int k = 1; k < n; ++k) Offer(s, OnCircleAt(a, a.Startang + Sweep(a) * k / n));
      break;
    }
    default:
      break;
  }
}

void CurveRule(TSearch& s, const TEntRec& e) {
  if (s.snapKind != kSnapNearest && s.snapKind != kSnapEnd) return;
  int n = e.bez.num;
  if (n > kCurveMaxPoints) n = kCurveMaxPoints;
  int best = -1;
  for (int i = 0; i < n; ++i)
    if (best < 0 || D2(e.bez.control[i], s.cursor) < D2(e.bez.control[best], s.cursor)) best = i;
  if (best >= 0) Offer(s, e.bez.control[best]);
}

void EllipseRule(TSearch& s, const TEntRec& e) {
  const TEntEllipsePart& l = e.ell;
  auto axisEnd = [&](int q) {
    double a = l.ang3 + q * kTwoPi / 4;
    float r = (q % 2) ? l.rads.y : l.rads.x;
    return P(float(l.cent.x + r * std::cos(a)), float(l.cent.y + r * std::sin(a)));
  };
  // The point of parameter angle a: the axes turned by ang3.
  auto at = [&](double a) {
    const double x = l.rads.x * std::cos(a), y = l.rads.y * std::sin(a), c = std::cos(l.ang3), sn = std::sin(l.ang3);
    return P(float(l.cent.x + x * c - y * sn), float(l.cent.y + x * sn + y * c));
  };
  const float sweep = std::fabs(l.ang2 - l.ang1);
  const bool partial = sweep > 1e-6f && std::fabs(sweep - float(kTwoPi)) > 1e-6f;
  switch (s.snapKind) {
    case kSnapNearest:
      Offer(s, P(l.cent.x, l.cent.y));
      for (int q = 0; q < 4; ++q) Offer(s, axisEnd(q));
      break;
    case kSnapEnd:
      if (partial) {
        Offer(s, at(l.ang1));
        Offer(s, at(l.ang2));
      }
      break;
    case kSnapCentre:
      Offer(s, P(l.cent.x, l.cent.y));
      break;
    case kSnapQuadrant:
      for (int q = 0; q < 4; ++q) {
        double a = q * kTwoPi / 4;
        if (std::fabs(l.ang2 - l.ang1) < 1e-6f || BetweenAngle(float(a), l.ang1, l.ang2)) Offer(s, axisEnd(q));
      }
      break;
    default:
      break;
  }
}

void TextRule(TSearch& s, const TEntRec& e) {
  TVec3 c[4];
  EntTextBox(e, c);
  if (s.snapKind == kSnapEnd)
    for (const TVec3& p : c) Offer(s, p);
  else if (s.snapKind == kSnapMid) {
    Offer(s, P((c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2));
    Offer(s, P((c[2].x + c[3].x) / 2, (c[2].y + c[3].y) / 2));
  }
}

void DimRule(TSearch& s, const TEntRec& e) {
  TVec3 c[5];
  if (!DimensionPoints(e, c)) return;
  if (s.snapKind == kSnapEnd)
    for (int i = 0; i < 4; ++i) Offer(s, c[i]);
  else if (s.snapKind == kSnapMid) {
    Offer(s, P((c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2));
    Offer(s, P((c[2].x + c[3].x) / 2, (c[2].y + c[3].y) / 2));
  }
}

// 3D solids and faces: the kinds that the expansion builds from faces
// (polygons, cylinders, cones, contours, tori, domes, surfaces, boxes,
// slabs, truncated cones and the solids of kinds 26 to 30).
bool SolidKind(int16_t k) { return k == 14 || (k >= 16 && k <= 24) || (k >= 26 && k <= 30); }

// The search that the expansion's procedures below offer their points to.
thread_local TSearch* g_solidSearch = nullptr;

void OfferDefiningPoint(TDrawOpts&, const TVec3& p, const TMat4& m, int16_t) {
  TVec3 q = p;
  MatrixTransformCopy(q, m);
  Offer(*g_solidSearch, q);
}

void OfferFacetVertices(TDrawOpts&, const TVec3& from, const TVec3& to, int16_t, const TLineAttr&,
                        const TMat4& m) {
  for (TVec3 q : {from, to}) {
    MatrixTransformCopy(q, m);
    Offer(*g_solidSearch, q);
  }
}

void OfferNoMark(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

// A solid offers its defining points while the solid-points switch is on,
// else the vertices of its facets (the end points of its wireframe edges).
void SolidPoints(TSearch& s, const TEntRec& e) {
  TDrawOpts opts;
  SnapDrawOptsInit(opts);
  TMat4 unit;
  MatrixUnit(unit);
  TEntRec copy = e;
  TSearch* outer = g_solidSearch;
  g_solidSearch = &s;
  if (Dwg() && Dwg()->SnapSolidPoints) EntExpandPoints(opts, copy, 0, unit, &OfferDefiningPoint);
  else EntExpand(opts, copy, 0, 0, unit, &OfferFacetVertices, &OfferNoMark);
  g_solidSearch = outer;
}

// Characteristic points of an entity without rules of its own.
void CharPoints(TSearch& s, const TEntRec& e) {
  int16_t keep = s.snapKind;
  s.snapKind = kSnapCharPoint;
  switch (e.kind) {
    case kKindLine: case kKind3DLine: case kKindAux:
      Offer(s, e.lin.pt1);
      Offer(s, e.lin.pt2);
      break;
    case kKindCircle: case kKindArc:
      Offer(s, P(e.arc.Center.x, e.arc.Center.y));
      if (e.kind == kKindArc) {
        Offer(s, OnCircleAt(e.arc, e.arc.Startang));
        Offer(s, OnCircleAt(e.arc, e.arc.Startang + Sweep(e.arc)));
      }
      break;
    case kKindPoint:
      Offer(s, e.mrk.mrkpnt);
      break;
    case kKindBezier: case kKindBSpline:
      for (int i = 0; i < e.bez.num && i < kCurveMaxPoints; ++i) Offer(s, e.bez.control[i]);
      break;
    case kKindEllipse:
      Offer(s, P(e.ell.cent.x, e.ell.cent.y));
      break;
    case kKindText:
      Offer(s, e.text.start);
      break;
    case kKindSymbol:
      Offer(s, P(e.sym.modmat.m[12], e.sym.modmat.m[13]));
      break;
    default:
      if (SolidKind(e.kind)) SolidPoints(s, e);
      break;
  }
  s.snapKind = keep;
}

void SimpleKindRules(TSearch& s, const TEntRec& e) {
  switch (e.kind) {
    case kKindLine: case kKind3DLine: case kKindAux: LineRule(s, e); break;
    case kKindCircle: CircleRule(s, e.arc, false); break;
    case kKindArc: CircleRule(s, e.arc, true); break;
    case kKindBezier: case kKindBSpline: CurveRule(s, e); break;
    case kKindPoint:
      if (s.snapKind == kSnapNearest || s.snapKind == kSnapEnd) Offer(s, e.mrk.mrkpnt);
      break;
    case kKindEllipse: EllipseRule(s, e); break;
    case kKindText: TextRule(s, e); break;
    case kKindDim: DimRule(s, e); break;
    default: break;
  }
}

// The segments of a polyline as line and arc records (closing segment included).
void PolylineSegments(const TEntRec& e, std::vector<TEntRec>& out) {
  TPolyvertRec v;
  TLglAddr at = e.pln.firstVert;
  for (int n = 0; !IsNil(at) && n < kPolySegMax; ++n) {
    if (!PolyvertGetFrom(v, at, e.pln.firstVert, e.file)) break;
    if (!v.last || e.pln.pclos) {
      TEntRec seg = e;
      seg.kind = 0;
      PolyvertToEnt(v, seg);
      if (seg.kind == kKindLine || seg.kind == kKindArc) out.push_back(seg);
    }
    at = v.next;
  }
}

// Lines and arcs an entity is made of for the intersection rule.
void Pieces(const TEntRec& e, std::vector<TEntRec>& out) {
  if (e.kind == kKindPline) PolylineSegments(e, out);
  else if (LineLike(e.kind) || e.kind == kKindCircle || e.kind == kKindArc) out.push_back(e);
}

void IntersectPair(TSearch& s, const TEntRec& a, const TEntRec& b) {
  TVec3 p1{}, p2{};
  const bool la = LineLike(a.kind), lb = LineLike(b.kind);
  if (la && lb) {
    TVec3 p;
    if (!IntersectLines(a.lin.pt1, a.lin.pt2, b.lin.pt1, b.lin.pt2, p)) return;
    auto onSeg = [&](const TEntRec& l) {
      return l.kind == kKindAux || ClassifyPointOnSegment(l.lin.pt1, l.lin.pt2, p) >= 0;
    };
    if (s.virt || (onSeg(a) && onSeg(b))) Offer(s, p);
    return;
  }
  if (la || lb) {
    const TEntRec& l = la ? a : b;
    const TEntRec& c = la ? b : a;
    int n = LineCircleIntersect(c.arc.Center, l.lin.pt1, l.lin.pt2, c.arc.Radius, p1, p2,
                                !s.virt && l.kind != kKindAux);
    for (int i = 0; i < n; ++i) {
      const TVec3& p = i == 0 ? p1 : p2;
      if (s.virt || c.kind == kKindCircle || OnArc(c.arc, p, 0)) Offer(s, p);
    }
    return;
  }
  int n = CircleCircleIntersect(a.arc.Center, b.arc.Center, p1, a.arc.Radius, b.arc.Radius, p2);
  for (int i = 0; i < n; ++i) {
    const TVec3& p = i == 0 ? p1 : p2;
    bool ok = s.virt || ((a.kind == kKindCircle || OnArc(a.arc, p, 0)) && (b.kind == kKindCircle || OnArc(b.arc, p, 0)));
    if (ok) Offer(s, p);
  }
}

bool Usable(const TEntRec& e) {
  return e.attr != 1 || (Dwg() && Dwg()->SnapAuxEnts);
}

void IntersectWith(TSearch& s, const TEntRec& piece, const TEntRec& other, std::vector<TEntRec>& parts) {
  if (LglAddrEqual(other.own, s.current->own) || !Usable(other)) return;
  parts.clear();
  Pieces(other, parts);
  s.partnerKind = other.kind;
  for (const TEntRec& q : parts) IntersectPair(s, piece, q);
}

void Intersections(TSearch& s, const TEntRec& piece) {
  TEntScan scan = *s.scan;
  TEntRec other;
  std::vector<TEntRec> parts;
  // Without virtual points a crossing lies on the piece: only the entities
  // whose boxes meet the piece's box (widened by the aperture for the
  // tolerance of the tests on the segments) can give one.
  TVec3 lo{}, hi{};
  std::vector<TLglAddr> near;
  if (!s.virt && piece.kind != kKindAux && SpatialBox(piece, lo, hi)) {
    lo.x -= s.margin, lo.y -= s.margin, hi.x += s.margin, hi.y += s.margin;
    if (SpatialIndexQuery(scan, lo, hi, near)) {
      for (const TLglAddr& at : near) {
        if (!ScanReadEnt(scan.file, at, other)) break;
        IntersectWith(s, piece, other, parts);
      }
      return;
    }
  }
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(other, scan)) {
    if (!ScanReadEnt(scan.file, at, other)) break;
    IntersectWith(s, piece, other, parts);
  }
}

bool HasSimpleRules(int16_t kind) {
  return (kind >= 1 && kind <= 5) || (kind >= 7 && kind <= 10) || kind == 15 || kind == kKindEllipse ||
         kind == kKindAux;
}

constexpr int kBitOrder[] = {0, 1, 2, 3, 5, 6, 8, 9, 11};

// In 3D views every entity offers its characteristic points (a symbol only
// its insertion point while points are entered on the work plane).
void ViewRules(TSearch& s, const TEntRec& e) {
  s.entKind = e.kind;
  s.current = &e;
  if (e.kind == kKindSymbol && Dwg() && Dwg()->SnapSymbolOrigin && Dwg()->View3DInput) {
    s.snapKind = kSnapSymbolOrigin;
    Offer(s, TVec3{e.sym.modmat.m[12], e.sym.modmat.m[13], e.sym.modmat.m[14]});
    return;
  }
  CharPoints(s, e);
}

void PlanRules(TSearch& s, const TEntRec& e) {
  if (s.view3D) {
    ViewRules(s, e);
    return;
  }
  s.entKind = e.kind;
  s.current = &e;
  const bool aux = !Usable(e);
  if (HasSimpleRules(e.kind) && !aux) {
    for (int b : kBitOrder) {
      if (!Bit(s.kinds, b)) continue;
      if ((b == kSnapPerpendicular || b == kSnapTangent) && !(s.drag || s.virt)) continue;
      s.snapKind = int16_t(b);
      if (b == kSnapIntersection) {
        if (LineLike(e.kind) || e.kind == kKindCircle || e.kind == kKindArc) Intersections(s, e);
      } else {
        SimpleKindRules(s, e);
      }
    }
    return;
  }
  if (e.kind == kKindPline && !aux) {
    std::vector<TEntRec> segs;
    PolylineSegments(e, segs);
    for (int b : kBitOrder) {
      if (!Bit(s.kinds, b)) continue;
      if ((b == kSnapPerpendicular || b == kSnapTangent) && !(s.drag || s.virt)) continue;
      s.snapKind = int16_t(b);
      for (const TEntRec& seg : segs) {
        if (b == kSnapIntersection) Intersections(s, seg);
        else SimpleKindRules(s, seg);
      }
    }
    return;
  }
  if (e.kind == kKindSymbol && Dwg() && Dwg()->SnapSymbolOrigin) {
    s.snapKind = kSnapSymbolOrigin;
    Offer(s, P(e.sym.modmat.m[12], e.sym.modmat.m[13]));
    return;
  }
  CharPoints(s, e);
}

float CandidateDistance(const TSearch& s, const TEntRec& e, const TVec3& cursor) {
  if (s.view3D) {
    // The nearest characteristic point in the view decides.
    TSearch probe;
    probe.view3D = true;
    probe.view = s.view;
    probe.cursor = cursor;
    CharPoints(probe, e);
    SnapPointFree();
    return probe.found ? probe.bestD : 1e30f;
  }
  if (e.kind == kKindSymbol && Dwg() && Dwg()->SnapSymbolOrigin)
    return D2(cursor, P(e.sym.modmat.m[12], e.sym.modmat.m[13]));
  if (e.kind == kKindLine || e.kind == kKind3DLine) return DistanceSquaredToSegment2D(e.lin.pt1, e.lin.pt2, cursor);
  return EntDistSq2D(cursor, e);
}

void ShowResult(const TSearch& s) {
  Str255 t;
  MsgClear(t, 255);
  if (s.bestKind == kSnapDivision) {
    MsgAdd(t, 255, kMsgDivision);
    MsgAddInt(t, 255, Dwg() ? Dwg()->SnapDivisions : 0);
    MsgAdd(t, 255, kMsgDivisionOf);
    MsgAddEntTypeName(t, 255, s.bestEnt, 2);
  } else {
    for (const auto& m : kMsgByKind)
      if (m[0] == s.bestKind) MsgAdd(t, 255, m[1]);
    MsgAddEntTypeName(t, 255, s.bestEnt, 2);
    if (s.bestKind == kSnapIntersection) {
      MsgAdd(t, 255, kMsgWith);
      MsgAddEntTypeName(t, 255, s.bestPartner, 2);
    }
  }
  MsgAdd(t, 255, kMsgTail);
  ShowInfoText(t);
}

}  // namespace

bool SnapDragActive() {
  const TDragState& d = DragState();
  return d.DragRubberLine || (d.DragMode != 0 && d.DragMode != 2 && d.DragMode != -2);
}

void SnapDrawOptsInit(TDrawOpts& opts) {
  DrawOptsInitSnap(opts);
  opts.symEntities = (Dwg() && Dwg()->SnapSymbolOrigin) ? 0 : 1;
}

bool SnapSearch(TEntScan& scan, TDrawOpts& opts, TVec3& point, float aperture) {
  SetGaugeUsedColour(true);
  TSearch s;
  s.cursor = P(point.x, point.y);
  s.kinds = Dwg() ? Dwg()->SnapKinds : 0;
  s.virt = KernelGlobals && KernelGlobals->VirtuelleSchnittpunkte;
  s.drag = SnapDragActive();
  if (KernelGlobals) s.ref = KernelGlobals->RefPoint;
  s.scan = &scan;
  s.view3D = opts.viewKind != 0 || (Dwg() && Dwg()->View3DInput);
  if (s.view3D) DrawSink().ViewMatrix(s.view);

  // Candidates within the aperture, from a copy of the scan (the rules walk
  // the scan again for intersections).
  std::vector<TEntRec> cand;
  const float r2 = aperture * aperture;
  const bool firstOnly = Bit(s.kinds, kSnapFirstOnly) && !Bit(s.kinds, kSnapIntersection);
  s.margin = aperture + 1;
  TEntScan walk = scan;
  TEntRec e;
  auto consider = [&](const TEntRec& c) {
    if (CandidateDistance(s, c, s.cursor) < r2) {
      cand.push_back(c);
      if (int(cand.size()) >= kSnapCandidateMax || firstOnly) return false;
    }
    return true;
  };
  // In the plan the entities near the cursor come from the spatial index.
  std::vector<TLglAddr> near;
  const TVec3 lo{s.cursor.x - s.margin, s.cursor.y - s.margin, 0}, hi{s.cursor.x + s.margin, s.cursor.y + s.margin, 0};
  if (!s.view3D && SpatialIndexQuery(walk, lo, hi, near)) {
    for (const TLglAddr& at : near)
      if (!ScanReadEnt(walk.file, at, e) || !consider(e)) break;
  } else {
    for (TLglAddr at = ScanFirst(walk); !IsNil(at); at = ScanNext(e, walk))
      if (!ScanReadEnt(walk.file, at, e) || !consider(e)) break;
  }

  bool result = false;
  if ((s.kinds & 0x7FFFu & ~(1u << kSnapFirstOnly)) == 0) {
    Info(kMsgSnapNoKinds);
  } else if (cand.empty()) {
    SignalAlert(4);
    Info(kMsgSnapNothing);
  } else {
    for (const TEntRec& c : cand) PlanRules(s, c);
    if (s.found) {
      ShowResult(s);
      point = s.view3D && Dwg() && Dwg()->View3DInput ? s.best3D : s.best;
      result = true;
    } else {
      Info(kMsgSnapNoPoint);
    }
  }
  SetGaugeUsedColour(false);
  return result;
}

bool SnapAtPoint(TVec3& point) {
  SnapPointFree();
  TOpenDrawing* d = Dwg();
  if (!d || !CurDwgFile()) return false;
  TDrawOpts opts;
  SnapDrawOptsInit(opts);
  TEntScan scan;
  ScanInit(scan);
  if (d->SnapAllLayers) ScanSetKind(scan, kScanLayersOn);
  const uint16_t savedMask = d->SnapSetMask;
  const int mask = d->SnapSetMask & 0xFF;
  if (Bit(d->SnapKinds, kSnapOneSet) && mask != 0 && (mask & (mask - 1)) == 0) {
    int set = 0;
    while (!((mask >> set) & 1)) ++set;
    ScanSetSelection(scan, int16_t(set));
  }
  d->SnapSetMask = uint16_t(savedMask & 0x7FFFu);
  float pixel = opts.pixelX > 0 ? opts.pixelX : (PixelSize() > 0 ? PixelSize() : 1.0f);
  bool ok = SnapSearch(scan, opts, point, d->SnapAperture * pixel);
  d->SnapSetMask = savedMask;
  if (ok && !d->View3DInput) point.z = KernelGlobals ? KernelGlobals->CurBase : 0.0f;
  return ok;
}
