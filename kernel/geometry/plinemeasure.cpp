// Areas, lengths, volumes and centroids of vertex lists, polylines,
// polygons and slabs with their holes, and skew boxes.
#include "kernel/geometry/plinemeasure.h"

#include <cmath>
#include <numbers>

#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Measures shapes by summing a signed contribution for each edge and scaling the total at the end.
// Vertex lists go through ForEachVertex and SegTerms, which treats arcs exactly, or through
// AddChord for centroids, where arcs are cut into chords. Polygons and slabs use their point
// arrays and a chain of hole records instead. Sums are kept in double and narrowed to float only
// in the results. The sign of a vertex list's area shows its direction, and callers rely on it,
// whereas polygon areas and volumes are given without sign.
constexpr double kTwoPi = 2 * std::numbers::pi;
// Bounds the walks over vertices, loops and holes, so a chain that links back to itself still
// ends.
constexpr int kGuard = 1 << 20;

// Doubled area and the moment terms (integrals of x and y) of one segment.
struct TSegTerms {
  // The terms belong to the region between the segment and the origin, so a single one depends on
  // where the origin is; only the sum over a closed loop is a property of the shape. Note the
  // different scales: area2 is still to be halved, mx and my are final.
  double area2 = 0, mx = 0, my = 0;
};

TSegTerms SegTerms(const TPolyvertRec& v) {
  TSegTerms t;
  const double px = v.point.x, py = v.point.y, nx = v.nextPoint.x, ny = v.nextPoint.y;
  if (v.kind == kVertStraight || (v.kind == kVertArc && !PolyvertIsArc(v))) {
    // The triangle (0, 0), (4, 0), (4, 2) gives 0, 8 and 0, so its area is 4. The middle edge has
    // mx = 8 * 8 / 6 = 10.67, which puts the centroid at x = 10.67 / 4 = 2.67. An arc vertex too
    // flat to count as an arc is treated the same way.
    t.area2 = px * ny - nx * py;
    t.mx = t.area2 * (px + nx) / 6;
    t.my = t.area2 * (py + ny) / 6;
    return t;
  }
  if (v.kind != kVertArc) return t;
  TEntRec a;
  PolyvertToEnt(v, a);
  const double cx = a.arc.Center.x, cy = a.arc.Center.y, r = a.arc.Radius;
  const double sweep = double(a.arc.Endang) - a.arc.Startang;
  const bool pos = v.bulge >= 0;
  const double phi = pos ? sweep : -sweep;
  const double u = r * r;
  // The closed form of the integral of x dy - y dx along the arc. For a half circle of radius 1
  // about the origin from (1, 0) to (-1, 0) with a positive bulge, the first two products vanish
  // and pi remains, an area of pi / 2. The moments below integrate the same expression times x and
  // times y, with phi as the signed sweep.
  t.area2 = (ny - py) * cx - (nx - px) * cy + (pos ? u * sweep : -u * sweep);
  t.mx = ((cx * cx + u) * (ny - py) + 1.5 * u * cx * phi +
          0.5 * cx * ((ny - cy) * (nx - cx) - (py - cy) * (px - cx)) +
          0.5 * cy * (ny - py) * (ny + py - 2 * cy) - cx * cy * (nx - px)) /
         3;
  t.my = ((cy * cy + u) * (px - nx) + 1.5 * u * cy * phi +
          0.5 * cy * ((py - cy) * (px - cx) - (ny - cy) * (nx - cx)) +
          0.5 * cx * (ny - py) * (py + ny - 2 * cy) + cy * cx * (ny - py)) /
         3;
  return t;
}

template <class F>
void ForEachVertex(TPageFile* file, const TLglAddr& first, F f) {
  TPolyvertRec v;
  int n = 0;
  // The next address comes from v itself, so the callback must leave the record unchanged.
  for (TLglAddr a = first; !IsNil(a) && n++ < kGuard && PolyvertGetFrom(v, a, first, file); a = v.next)
    f(v);
}

double Area2(TPageFile* file, const TLglAddr& first) {
  double s = 0;
  ForEachVertex(file, first, [&](const TPolyvertRec& v) { s += SegTerms(v).area2; });
  return s;
}

double SegLength(const TPolyvertRec& v) {
  if (v.kind == kVertStraight || (v.kind == kVertArc && !PolyvertIsArc(v)))
    return std::sqrt(double(DistanceSquared2D(v.point, v.nextPoint)));
  if (v.kind != kVertArc) return 0;
  TVec3 c;
  float r, aP, aN;
  bool ccw;
  BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, aP, aN, ccw);
  const double sweep = ccw ? double(aN) - aP : double(aP) - (double(aN) - kTwoPi);
  return r * sweep;
}

double Length(TPageFile* file, const TLglAddr& first) {
  double s = 0;
  // The last vertex's segment back to the first is included; PlineLength takes it off again for
  // open polylines.
  ForEachVertex(file, first, [&](const TPolyvertRec& v) { s += SegLength(v); });
  return s;
}

TPageFile* FileOf(const TEntRec& e) { return e.file ? e.file : DwgPortFile(); }

// Chord terms from (x1, y1) to (x2, y2): doubled area and the unscaled moments.
void AddChord(double x1, double y1, double x2, double y2, double& T, double& MX, double& MY) {
  // The totals stay unscaled until the whole loop is summed: T is then divided by 2, and MX and MY
  // by 6.
  const double c = x1 * y2 - x2 * y1;
  T += c;
  MX += c * (x1 + x2);
  MY += c * (y1 + y2);
}

void BulgeChordMoments(const TPolyvertRec& v, double& T, double& MX, double& MY) {
  TVec3 c;
  float r, aP, aN;
  bool ccw;
  BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, aP, aN, ccw);
  double step = kTwoPi / 72;
  double end = aN;
  if (!ccw) {
    step = -step;
    end -= kTwoPi;
  }
  // The radius vector is turned by a fixed 5 degrees each time, so sine and cosine are needed only
  // once.
  const double cs = std::cos(step), sn = std::sin(step);
  double rx = double(v.point.x) - c.x, ry = double(v.point.y) - c.y;
  double x = v.point.x, y = v.point.y;
  double angle = aP;
  for (int i = 0; i < 80; ++i) {
    const double nrx = rx * cs - ry * sn, nry = rx * sn + ry * cs;
    rx = nrx, ry = nry;
    angle += step;
    const double nx = c.x + rx, ny = c.y + ry;
    AddChord(x, y, nx, ny, T, MX, MY);
    x = nx, y = ny;
    // Stops within one step of the end. A counter-clockwise arc of 92 degrees takes 18 steps to
    // 90, and the chord after the loop covers the last 2. That chord ends on the stored point
    // itself, so rounding from the repeated turning leaves no gap in the outline.
    if (ccw ? angle >= end - step : angle <= end - step) break;
  }
  AddChord(x, y, v.nextPoint.x, v.nextPoint.y, T, MX, MY);
}

// Half the length of the summed cross products of neighbouring points. This gives the area of a
// flat polygon in any plane, whatever its direction or distance from the origin. A point count out
// of range gives 0.
double VectorAreaLoop(const TEntRec& p) {
  const int n = p.ply.npnts;
  if (n <= 0 || n > kPolyMaxPoints) return 0;
  double sx = 0, sy = 0, sz = 0;
  for (int k = 0; k < n; ++k) {
    const TVec3& a = p.ply.poly[k];
    const TVec3& b = p.ply.poly[(k + 1) % n];
    sx += double(a.y) * b.z - double(a.z) * b.y;
    sy += double(a.z) * b.x - double(a.x) * b.z;
    sz += double(a.x) * b.y - double(a.y) * b.x;
  }
  return 0.5 * std::sqrt(sx * sx + sy * sy + sz * sz);
}

double PerimeterLoop(const TEntRec& p) {
  const int n = p.ply.npnts;
  if (n <= 0 || n > kPolyMaxPoints) return 0;
  double s = 0;
  for (int k = 0; k < n; ++k) s += std::sqrt(double(DistanceSquared3D(p.ply.poly[k], p.ply.poly[(k + 1) % n])));
  return s;
}

template <class F>
void ForEachHole(const TEntRec& ent, F f) {
  TEntRec h;
  int n = 0;
  // The chain ends at the first address that yields no hole. Holes are read from the entity's own
  // file, or from the drawing's when it has none.
  for (TLglAddr a = ent.ply.firstHole; n++ < kGuard && HoleGetFrom(h, a, FileOf(ent)); a = h.next) f(h);
}

bool IsPolygon(const TEntRec& e) { return e.kind == VXEntPly || e.kind == VXEntSlb; }

}  // namespace

// ---- Vertex lists ---------------------------------------------------------------------

void PolyvertAreaTerm(const TPolyvertRec& v, float& out) { out = float(SegTerms(v).area2 / 2); }

void PolyvertAreaIn(TPageFile* file, const TLglAddr& first, float& out) { out = float(Area2(file, first) / 2); }
void PolyvertArea(const TLglAddr& first, const TLglAddr&, float& out) { PolyvertAreaIn(DwgPortFile(), first, out); }

void PolyvertSegLength(const TPolyvertRec& v, float& out) { out = float(SegLength(v)); }

void PolyvertLengthIn(TPageFile* file, const TLglAddr& first, float& out) { out = float(Length(file, first)); }
void PolyvertLength(const TLglAddr& first, const TLglAddr&, float& out) { PolyvertLengthIn(DwgPortFile(), first, out); }

// Area and moments carry over from call to call, so an outline is measured with reset and its
// holes then subtracted; reset takes precedence over add. A counter-clockwise square from 0 to 4
// gives area 16 and moment 32. Subtracting a counter-clockwise hole from 0 to 2 leaves 12 and 28,
// so the centroid is at 2.33. The values are signed, so a clockwise loop has the opposite effect.
void PolyvertCentroid(const TLglAddr& first, const TLglAddr&, float& area, bool add, bool reset,
                      TVec3& centroid, TVec3& moments) {
  double T = 0, MX = 0, MY = 0;
  ForEachVertex(DwgPortFile(), first, [&](const TPolyvertRec& v) {
    if (v.kind == kVertStraight || (v.kind == kVertArc && !PolyvertIsArc(v)))
      AddChord(v.point.x, v.point.y, v.nextPoint.x, v.nextPoint.y, T, MX, MY);
    else if (v.kind == kVertArc)
      BulgeChordMoments(v, T, MX, MY);
  });
  const float a = float(T / 2), mx = float(MX / 6), my = float(MY / 6);
  if (reset) {
    moments = {mx, my, 0};
    area = a;
  } else if (add) {
    moments = {moments.x + mx, moments.y + my, 0};
    area += a;
  } else {
    moments = {moments.x - mx, moments.y - my, 0};
    area -= a;
  }
  moments.z = 0;
  if (area == 0) centroid = {0, 0, 0};
  else centroid = {moments.x / area, moments.y / area, 0};
}

// Integrates coeffs.x * x + coeffs.y * y + coeffs.z over the enclosed area, the volume below that
// plane. Multiplying by the sign of the area makes the result independent of the list's direction:
// coefficients (0, 0, 3) over a 2 by 2 square give 12 either way.
void PolyvertPlaneIntegral(const TLglAddr& first, const TVec3& coeffs, float& out) {
  TPageFile* file = DwgPortFile();
  const double A = Area2(file, first);
  const double s = A > 0 ? 1 : (A < 0 ? -1 : 0);
  double sum = 0;
  ForEachVertex(file, first, [&](const TPolyvertRec& v) {
    const TSegTerms t = SegTerms(v);
    sum += coeffs.x * t.mx + coeffs.y * t.my + coeffs.z * t.area2 / 2;
  });
  out = float(s * sum);
}

void PolyvertLinearRange(const TLglAddr& first, const TVec3& coeffs, float& min, float& max) {
  // The limits start crossed over, so an empty list returns a min greater than max.
  min = 1e25f;
  max = -1e25f;
  auto take = [&](double x, double y) {
    const float val = float(coeffs.x * x + coeffs.y * y + coeffs.z);
    if (val > max) max = val;
    if (val < min) min = val;
  };
  ForEachVertex(DwgPortFile(), first, [&](const TPolyvertRec& v) {
    if (v.kind == kVertStraight || (v.kind == kVertArc && !PolyvertIsArc(v))) {
      take(v.point.x, v.point.y);
      return;
    }
    if (v.kind != kVertArc) return;
    TVec3 c;
    float r, aP, aN;
    bool ccw;
    BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, aP, aN, ccw);
    if (ccw) {
      // Arcs are sampled at up to 199 points between their ends, so their share of the range is
      // approximate.
      const double step = (double(aN) - aP) / 200;
      for (int k = 1; k < 200 && aP + k * step < aN; ++k)
        take(c.x + r * std::cos(aP + k * step), c.y + r * std::sin(aP + k * step));
    } else {
      const double step = (kTwoPi - (double(aN) - aP)) / 200;
      for (int k = 1; k < 200 && aP - k * step > aN - kTwoPi; ++k)
        take(c.x + r * std::cos(aP - k * step), c.y + r * std::sin(aP - k * step));
    }
  });
}

// ---- Entities --------------------------------------------------------------------------

bool PlineArea(const TEntRec& ent, float& out, bool withHoles) {
  out = 0;
  if (ent.kind != VXEntPln || !ent.pln.pclos) return false;
  TPageFile* file = FileOf(ent);
  const double O = Area2(file, ent.pln.firstVert);
  double H = 0;
  if (withHoles) {
    TLglAddr cursor = ent.pln.firstHole, f, l;
    for (int n = 0; n < kGuard && !IsNil(cursor) && PlineNextLoop(ent, cursor, f, l); ++n)
      H += std::fabs(Area2(file, f));
  }
  double R = O;
  // The loops' areas were summed without sign, so their direction does not matter, and the result
  // keeps the outline's sign. A 10 by 10 outline with a 2 by 2 hole has O = 200 and H = 8, which
  // gives 96, or -96 when the outline is clockwise.
  if (H > 0) R = O > 0 ? std::fabs(O) - H : -std::fabs(std::fabs(O) - H);
  out = float(R / 2);
  return true;
}

bool PlineLength(const TEntRec& ent, float& out, bool withInner) {
  out = 0;
  if (ent.kind != VXEntPln) return false;
  TPageFile* file = FileOf(ent);
  double L = Length(file, ent.pln.firstVert);
  // Three sides of a square of 10, left open, add up to 40 with the closing edge, and taking that
  // edge off gives 30. Inner loops count only in closed polylines.
  if (!ent.pln.pclos) {
    TPolyvertRec v;
    if (PolyvertGetFrom(v, ent.pln.lastVert, ent.pln.firstVert, file))
      L = std::fabs(L) - std::fabs(SegLength(v));
  }
  if (withInner && ent.pln.pclos) {
    TLglAddr cursor = ent.pln.firstHole, f, l;
    for (int n = 0; n < kGuard && !IsNil(cursor) && PlineNextLoop(ent, cursor, f, l); ++n)
      ForEachVertex(file, f, [&](const TPolyvertRec& v) { L += std::fabs(SegLength(v)); });
  }
  out = float(L);
  return true;
}

bool PlineVolume(const TEntRec& ent, float& out, bool withHoles) {
  float a;
  if (!PlineArea(ent, a, withHoles)) {
    out = 0;
    return false;
  }
  // base and hite are used as two levels whose difference is the height. The absolute value covers
  // both a clockwise outline and levels in reverse order.
  out = std::fabs((ent.pln.base - ent.pln.hite) * a);
  return true;
}

bool EntPolygonArea(const TEntRec& ent, float& out, bool withHoles) {
  out = 0;
  if (!IsPolygon(ent)) return false;
  double a = VectorAreaLoop(ent);
  if (withHoles) ForEachHole(ent, [&](const TEntRec& h) { a -= VectorAreaLoop(h); });
  out = float(std::fabs(a));
  return true;
}

bool PolygonPerimeter(const TEntRec& ent, float& out, bool withHoles) {
  // Here out is written only on success, while EntPolygonArea sets it to 0 first.
  if (!IsPolygon(ent)) return false;
  double p = PerimeterLoop(ent);
  if (withHoles) ForEachHole(ent, [&](const TEntRec& h) { p += PerimeterLoop(h); });
  out = float(p);
  return true;
}

bool SlabVolume(const TEntRec& ent, float& out, bool withHoles) {
  out = 0;
  if (ent.kind != VXEntSlb) return false;
  float A;
  if (!EntPolygonArea(ent, A, withHoles)) return false;
  TVec3 d, n;
  SubPoint(ent.ply.thick, ent.ply.poly[0], d);
  PolygonNormal(ent.ply.poly, ent.ply.npnts, n);
  // Only the part of the thickness vector along the unit normal counts: an offset of (1, 0, 3) on
  // a horizontal slab is 3 thick. A degenerate polygon has a zero normal and therefore no volume.
  out = std::fabs(A * VectorDot(d, n));
  return true;
}

// The three edges leaving spnt1 span the box. Edges of 2, 3 and 4 at right angles give volume 24
// and surface 2 * (6 + 12 + 8) = 52.
bool SkewBoxMeasure(const TEntRec& ent, float& surface, float& volume) {
  if (ent.kind != VXEntBlk) return false;
  TVec3 u, v, w, uv, vw, uw;
  SubPoint(ent.blk.spnt2, ent.blk.spnt1, u);
  SubPoint(ent.blk.spnt3, ent.blk.spnt1, v);
  SubPoint(ent.blk.spnt4, ent.blk.spnt1, w);
  volume = std::fabs(Det3x3(u, v, w));
  VectorCross(u, v, uv);
  VectorCross(v, w, vw);
  VectorCross(u, w, uw);
  surface = 2 * (VectorLen(uv) + VectorLen(vw) + VectorLen(uw));
  return true;
}

// Adds the cross products of a fan of triangles from the first point; as vectors, the parts
// outside a concave outline cancel. Triangles with a side from that point no longer than the view
// tolerance, or with a sine of at most 0.0001 there, are left out, so the result can change with
// the zoom.
float Polygon3DArea(const TEntRec& rec) {
  const int n = rec.ply.npnts;
  if (n <= 2 || n > kPolyMaxPoints) return 0;
  const float tol = ViewScaleSquared();
  const TVec3& p1 = rec.ply.poly[0];
  double sx = 0, sy = 0, sz = 0;
  for (int k = 1; k + 1 < n; ++k) {
    TVec3 a, b, c;
    SubPoint(rec.ply.poly[k], p1, a);
    SubPoint(rec.ply.poly[k + 1], p1, b);
    const float la = VectorDot(a, a), lb = VectorDot(b, b);
    if (la <= tol || lb <= tol) continue;
    VectorCross(a, b, c);
    if (VectorLen(c) <= 0.0001f * std::sqrt(la) * std::sqrt(lb)) continue;
    sx += c.x, sy += c.y, sz += c.z;
  }
  return float(std::sqrt(sx * sx + sy * sy + sz * sz) / 2);
}
