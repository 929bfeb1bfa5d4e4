// Geometry basics, placements and the working frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "btlib.h"
#include "btlib_intern.h"
#include "libs/designcore/include/designcore.h"

namespace {
// Serves both as a length and as a bound on squared lengths, pivots and dot products, so changing
// it shifts many unrelated decisions. Callers read it through dGeoEpsilon.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;
double rad(double deg) { return deg * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }

// Both matrices start as zeros, not as identities, and btGeoZuruecksetzen puts them back to zeros.
// The two Transformation routines that move an element use them only while lBezugAktiv is 1; the
// pointer getters hand them out regardless.
tGeoTrans tBezugVor;
tGeoTrans tBezugZurueck;
int lBezugAktiv = 0;
}  // namespace

extern "C" {

double dGeoEpsilon(void) { return kEps; }

// Copies upwards byte by byte, so overlapping ranges come out right only when target starts below
// source. A count of zero or less copies nothing.
void pSpeicherKopieren(void* target, const void* source, int32_t n) {
  auto* t = static_cast<unsigned char*>(target);
  const auto* s = static_cast<const unsigned char*>(source);
  for (int32_t i = 0; i < n; ++i) t[i] = s[i];
}

// A vector shorter than kEps is left as it was and 0 comes back, which avoids dividing by a length
// near zero.
int bVektorNormieren(double* v) {
  double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l < kEps) return 0;
  v[0] /= l;
  v[1] /= l;
  v[2] /= l;
  return 1;
}

void VektorKreuzprodukt(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - b[1] * a[2];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double dVektorSkalarprodukt(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The angle is in radians, 0 to pi. 500.0 lies outside that range and marks a vector too short to
// have a direction, so callers must test for it.
double dVektorWinkel(const double* a, const double* b) {
  double la = std::sqrt(dVektorSkalarprodukt(a, a)), lb = std::sqrt(dVektorSkalarprodukt(b, b));
  if (la * lb < 1e-7) return 500.0;
  double c = dVektorSkalarprodukt(a, b) / (la * lb);
  // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
  // NaN.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return std::acos(c);
}

double dGeoPunktAbstand3D(const double* p, const double* q) {
  double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double dPunktAbstand2D(const double* p, const double* q) {
  return std::hypot(q[0] - p[0], q[1] - p[1]);
}

// Takes dy before dx, like atan2, and moves negative angles up by a full turn: dy = -1, dx = 0
// gives -pi/2 and returns 3pi/2. Angles between -kEps and 0 stay slightly negative rather than
// jumping to almost 2pi.
double dRichtungswinkel2D(double dy, double dx) {
  double w = std::atan2(dy, dx);
  if (std::fabs(w - 2 * kPi) < kEps) w = 0;
  if (w < -kEps) w += 2 * kPi;
  return w;
}

// The distance is signed: positive to the left of the direction from point 1 to point 2. For (0,0)
// to (10,0) and the point (3,2) it is 10 * 2 / 10 = 2. When both line points coincide there is no
// side, and the plain distance to point 1 is returned.
double dPunktGeradeAbstand2D(double x1, double y1, double x2, double y2, double px, double py) {
  double dx = x2 - x1, dy = y2 - y1;
  if (std::fabs(dx) < kEps && std::fabs(dy) < kEps) return std::hypot(px - x1, py - y1);
  return (dx * (py - y1) - dy * (px - x1)) / std::hypot(dx, dy);
}

void LotAufStrecke2D(const double* px, const double* py, const double* ax, const double* ay,
                     const double* bx, const double* by, const double* tolerance, double* fx,
                     double* fy, double* dist, int* inside) {
  *inside = 0;
  *dist = 0;
  double dx = *bx - *ax, dy = *by - *ay, q = dx * dx + dy * dy;
  // The tolerance is compared with the squared length here, but with the fraction s further down.
  // A segment this short yields its start as foot, with distance 0 and inside 0, so callers must
  // not read the distance alone.
  if (q <= *tolerance) {
    *fx = *ax;
    *fy = *ay;
    return;
  }
  // s is the foot's position as a fraction of the segment. From (0,0) to (10,0) with the point
  // (3,4), s = 30 / 100 = 0.3, the foot is (3,0) and the distance 4.
  double s = ((*px - *ax) * dx + (*py - *ay) * dy) / q;
  *fx = *ax + s * dx;
  *fy = *ay + s * dy;
  *inside = (s > -*tolerance && s < 1 + *tolerance) ? 1 : 0;
  *dist = std::hypot(*px - *fx, *py - *fy);
}

// A positive d shifts to the right of the direction of travel: (0,0) to (10,0) with d = 2 moves to
// y = -2. On 0 the outputs are not written. minimumLength has to be above zero for coincident ends
// to be refused before the division.
int bStreckeParallelVersetzen2D(double x1, double y1, double x2, double y2, double d,
                                double minimumLength, double* ox1, double* oy1, double* ox2,
                                double* oy2) {
  double l = std::hypot(x2 - x1, y2 - y1);
  if (l < minimumLength) return 0;
  double sx = d * (y2 - y1) / l, sy = -d * (x2 - x1) / l;
  *ox1 = x1 + sx;
  *oy1 = y1 + sy;
  *ox2 = x2 + sx;
  *oy2 = y2 + sy;
  return 1;
}

// Intersects the unbounded lines, not the segments; callers test the ends themselves. For
// (0,0)-(2,2) and (0,4)-(4,0) the slopes are 1 and -1 and the intercepts 0 and 4, so x = -4 / -2 =
// 2 and y = 2. On 0, x and y stay unset.
int bGeradenSchnittpunkt2D(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4, double* x, double* y, double t) {
  double dx1 = x2 - x1, dx2 = x4 - x3;
  bool v1 = std::fabs(dx1) <= t, v2 = std::fabs(dx2) <= t;
  // The large slope only stands for "vertical" in the parallel test: two vertical lines differ by
  // 0 and are refused. The branches below never calculate with it.
  double m1 = v1 ? 1e10 : (y2 - y1) / dx1;
  double m2 = v2 ? 1e10 : (y4 - y3) / dx2;
  if (std::fabs(m1) < t && std::fabs(m2) < t) return 0;
  if (std::fabs(m2 - m1) < t) return 0;
  if (v1) {
    *x = x1;
    *y = (y3 - m2 * x3) + m2 * x1;
  } else if (v2) {
    *x = x3;
    *y = (y1 - m1 * x1) + m1 * x3;
  } else {
    double b1 = y1 - m1 * x1, b2 = y3 - m2 * x3;
    *x = (b1 - b2) / (m2 - m1);
    *y = m1 * *x + b1;
  }
  return 1;
}

int bPunktAufStrecke2D(double px, double py, double x1, double y1, double x2, double y2,
                       double t) {
  // The distance below is measured to the unbounded line, so the bounding box is what keeps out
  // points beyond the ends.
  if (px < std::fmin(x1, x2) - t || px > std::fmax(x1, x2) + t) return 0;
  if (py < std::fmin(y1, y2) - t || py > std::fmax(y1, y2) + t) return 0;
  return std::fabs(dPunktGeradeAbstand2D(x1, y1, x2, y2, px, py)) <= std::fabs(t) ? 1 : 0;
}

// Returns 1 for a crossing, 2 when the lines are parallel and the second segment's start lies on
// the first, 0 when the lines meet outside a segment or at an end of the second, and -1 for other
// parallel lines. Loop removal in geopoly.cpp acts on values above 0.
int lStreckenSchnittArt2D(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double t) {
  double sx, sy;
  if (bGeradenSchnittpunkt2D(x1, y1, x2, y2, x3, y3, x4, y4, &sx, &sy, t)) {
    if (sx < std::fmin(x1, x2) - t || sx > std::fmax(x1, x2) + t ||
        sy < std::fmin(y1, y2) - t || sy > std::fmax(y1, y2) + t)
      return 0;
    if (sx < std::fmin(x3, x4) - t || sx > std::fmax(x3, x4) + t ||
        sy < std::fmin(y3, y4) - t || sy > std::fmax(y3, y4) + t)
      return 0;
    // A crossing within 2t of an end of the second segment does not count, whereas one at an end
    // of the first does. The roles of the two segments are therefore not interchangeable.
    if (std::hypot(sx - x3, sy - y3) > 2 * t && std::hypot(sx - x4, sy - y4) > 2 * t) return 1;
    return 0;
  }
  double fx, fy, dist;
  int inside;
  LotAufStrecke2D(&x3, &y3, &x1, &y1, &x2, &y2, &t, &fx, &fy, &dist, &inside);
  if (inside && std::hypot(x3 - fx, y3 - fy) < t) return 2;
  return -1;
}

void LotAufStrecke3D(const double* px, const double* py, const double* pz, const double* ax,
                     const double* ay, const double* az, const double* bx, const double* by,
                     const double* bz, const double* tolerance, double* fx, double* fy,
                     double* fz, double* dist, int* inside) {
  *inside = 0;
  *dist = 0;
  double dx = *bx - *ax, dy = *by - *ay, dz = *bz - *az, q = dx * dx + dy * dy + dz * dz;
  if (q <= *tolerance) {
    *fx = *ax;
    *fy = *ay;
    *fz = *az;
    return;
  }
  double s = ((*px - *ax) * dx + (*py - *ay) * dy + (*pz - *az) * dz) / q;
  *fx = *ax + s * dx;
  *fy = *ay + s * dy;
  *fz = *az + s * dz;
  *inside = (s > -*tolerance && s < 1 + *tolerance) ? 1 : 0;
  double ex = *px - *fx, ey = *py - *fy, ez = *pz - *fz;
  *dist = std::sqrt(ex * ex + ey * ey + ez * ez);
}

static void lot3(const double* p, const double* a, const double* b, double t, double* dist,
                 int* inside) {
  double f[3];
  LotAufStrecke3D(&p[0], &p[1], &p[2], &a[0], &a[1], &a[2], &b[0], &b[1], &b[2], &t, &f[0],
                  &f[1], &f[2], dist, inside);
}

int bLotInStrecke3D(const double* p, const double* a, const double* b, const double* tolerance) {
  double d;
  int in;
  lot3(p, a, b, *tolerance, &d, &in);
  return in;
}

// Needs both ends of q near the line through p, but only one foot on p. With p from 0 to 10 and q
// from 4 to 20 on one axis, the foot at 0.4 suffices. The squared tolerance matches the squared
// length it is compared with in LotAufStrecke3D, so a p no longer than t never overlaps.
static int overlapOneWay(const double* p1, const double* p2, const double* q1, const double* q2,
                         double t) {
  double d1, d2;
  int i1, i2;
  lot3(q1, p1, p2, t * t, &d1, &i1);
  lot3(q2, p1, p2, t * t, &d2, &i2);
  return (d1 < t && d2 < t && (i1 || i2)) ? 1 : 0;
}

// Segments whose bounds lie apart by more than the one-way test reaches:
// that test needs an end of one segment within t of the other's line with
// its foot on that segment, stretched by t squared times its length at
// both ends (the coordinate sums bound the lengths from above).
static bool streckenWeitAuseinander(const double* p1, const double* p2, const double* q1,
                                    const double* q2, double t) {
  double laengen = 0;
  for (int k = 0; k < 3; ++k) laengen += std::fabs(p2[k] - p1[k]) + std::fabs(q2[k] - q1[k]);
  // Must stay at least as wide as the reach of overlapOneWay, or the early exit would reject pairs
  // that test accepts. The fixed addend leaves room for rounding.
  const double rand = t + t * t * laengen + 1e-6;
  for (int k = 0; k < 3; ++k)
    if (std::min(q1[k], q2[k]) > std::max(p1[k], p2[k]) + rand ||
        std::min(p1[k], p2[k]) > std::max(q1[k], q2[k]) + rand)
      return true;
  return false;
}

int bStreckenUeberlappen3D(const double* p1, const double* p2, const double* q1,
                           const double* q2, const double* tolerance) {
  if (streckenWeitAuseinander(p1, p2, q1, q2, *tolerance)) return 0;
  if (overlapOneWay(p1, p2, q1, q2, *tolerance)) return 1;
  // The second direction catches a q that covers p completely: with p from 2 to 5 and q from 0 to
  // 10, neither foot of q falls on p, but both feet of p fall on q.
  return overlapOneWay(q1, q2, p1, p2, *tolerance);
}

// Stricter than overlapOneWay: both ends of q must have their foot on p and lie closer than t.
// Here t is passed on unsquared, so it also stretches p by the fraction t at both ends.
static int within(const double* p1, const double* p2, const double* q1, const double* q2,
                  double t) {
  double d;
  int in;
  lot3(q1, p1, p2, t, &d, &in);
  if (!(in && d < t)) return 0;
  lot3(q2, p1, p2, t, &d, &in);
  return (in && d < t) ? 1 : 0;
}

int bStreckeEnthalten3D(const double* p1, const double* p2, const double* q1,
                        const double* q2, const double* tolerance) {
  if (within(p1, p2, q1, q2, *tolerance)) return 1;
  return within(q1, q2, p1, p2, *tolerance);
}

int bGeradeEbeneSchnittpunkt(const double* a, const double* b, const double* q,
                             const double* n, double* out) {
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double nd = dVektorSkalarprodukt(n, d);
  if (std::fabs(nd) < kEps) return 0;
  double qa[3] = {q[0] - a[0], q[1] - a[1], q[2] - a[2]};
  // s is not limited to 0..1, so a plane beyond b is hit too. From z = 0 to z = 2 with the plane
  // at z = 5 and normal (0,0,1), s = 5 / 2 = 2.5.
  double s = dVektorSkalarprodukt(n, qa) / nd;
  for (int i = 0; i < 3; ++i) out[i] = a[i] + s * d[i];
  return 1;
}

double dPunktEbeneAbstand(const double* p, const double* q, const double* n) {
  double nn = dVektorSkalarprodukt(n, n);
  if (std::fabs(nn) < kEps) return 0;
  double pq[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  return std::fabs(dVektorSkalarprodukt(pq, n)) / nn;
}

int bStreckeRichtung3D(const double* a, const double* b, double* length, double* elevation,
                       double* azimuth) {
  double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  double h = std::sqrt(dx * dx + dy * dy), l = std::sqrt(dz * dz + h * h);
  if (l < kEps) return 0;
  *length = l;
  // Angles are in degrees, and a rising segment has a negative elevation: a rise of 3 over a run
  // of 3 gives -45. A vertical segment has no azimuth of its own and gets 90, with elevation -90
  // upwards and 90 downwards.
  if (h >= kEps) {
    *elevation = -deg(std::atan2(dz, h));
    *azimuth = deg(std::atan2(dy, dx));
  } else {
    *azimuth = 90;
    *elevation = -deg(std::atan2(dz, 0.0));
  }
  return 1;
}

// ---- Placements.

void GeoMatEinheit(tGeoTrans* out) {
  std::memset(out, 0, sizeof *out);
  out->dR[0] = out->dR[4] = out->dR[8] = 1;
}

// Only reports, once per call at the first oversized entry; the values stay as they are and the
// caller carries on.
static void plausibel(const double* v, int count, const char* text, int line) {
  for (int i = 0; i < count; ++i)
    if (std::fabs(v[i]) > 1e30) {
      kq_message(text, 0, 0, "geo", line);
      return;
    }
}

void GeoMatVerschiebung(double x, double y, double z, tGeoTrans* out) {
  GeoMatEinheit(out);
  out->dT[0] = x;
  out->dT[1] = y;
  out->dT[2] = z;
  plausibel(out->dT, 3, "Unrealistische Abmessung", __LINE__);
}

// A turn in the plane of axes i and j (row vectors, as the three
// elementary rotations define them).
static void drehung(double c, double s, int i, int j, tGeoTrans* out) {
  // Points are row vectors multiplied from the left, so a positive angle turns axis i towards
  // minus j: a Z turn of 90 degrees takes (1,0,0) to (0,-1,0).
  GeoMatEinheit(out);
  out->dR[i * 3 + i] = c;
  out->dR[i * 3 + j] = -s;
  out->dR[j * 3 + i] = s;
  out->dR[j * 3 + j] = c;
}

void GeoMatDrehungZ(double c, double s, tGeoTrans* out) { drehung(c, s, 0, 1, out); }
// The axes go in as 2, 0 to keep the cyclic order X, Y, Z; swapping them would reverse the sense
// of the turn.
void GeoMatDrehungY(double c, double s, tGeoTrans* out) { drehung(c, s, 2, 0, out); }
void GeoMatDrehungX(double c, double s, tGeoTrans* out) { drehung(c, s, 1, 2, out); }

// The product applies a first and then b, so a's translation is turned by b as well. The result is
// built in r because callers pass the same matrix as operand and target.
void GeoMatMultiplizieren(const tGeoTrans* a, const tGeoTrans* b, tGeoTrans* c) {
  tGeoTrans r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += a->dR[i * 3 + k] * b->dR[k * 3 + j];
      r.dR[i * 3 + j] = s;
    }
  for (int j = 0; j < 3; ++j) {
    double s = b->dT[j];
    for (int k = 0; k < 3; ++k) s += a->dT[k] * b->dR[k * 3 + j];
    r.dT[j] = s;
  }
  *c = r;
  plausibel(c->dT, 3, "Unrealistische Abmessung in einer Transformationsmatrix !", __LINE__);
}

void GeoPunktTransformieren(const double* p, const tGeoTrans* m, double* out) {
  double r[3];
  for (int j = 0; j < 3; ++j)
    r[j] = p[0] * m->dR[j] + p[1] * m->dR[3 + j] + p[2] * m->dR[6 + j] + m->dT[j];
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
  plausibel(out, 3, "Unrealistische Abmessungen", __LINE__);
}

void GeoMatAusDrehwinkeln(double ax, double ay, double az, double x, double y, double z,
                          tGeoTrans* out) {
  tGeoTrans rx, ry, rz, m;
  GeoMatDrehungX(std::cos(rad(ax)), std::sin(rad(ax)), &rx);
  GeoMatDrehungY(std::cos(rad(ay)), std::sin(rad(ay)), &ry);
  GeoMatDrehungZ(std::cos(rad(az)), std::sin(rad(az)), &rz);
  GeoMatMultiplizieren(&rx, &ry, &m);
  GeoMatMultiplizieren(&m, &rz, &m);
  // The turns carry no translation, so writing it in directly equals a shift after the X, Y and Z
  // turns.
  m.dT[0] = x;
  m.dT[1] = y;
  m.dT[2] = z;
  *out = m;
}

// The opposite order to GeoMatAusDrehwinkeln: shift first, then turns about Z (w1), Y (w2) and X
// (w3), in degrees. The turns therefore also act on the shift.
void GeoMatVerschiebungDrehung(double x, double y, double z, double w1, double w2, double w3,
                               tGeoTrans* out) {
  tGeoTrans m, r;
  GeoMatVerschiebung(x, y, z, &m);
  GeoMatDrehungZ(std::cos(rad(w1)), std::sin(rad(w1)), &r);
  GeoMatMultiplizieren(&m, &r, &m);
  GeoMatDrehungY(std::cos(rad(w2)), std::sin(rad(w2)), &r);
  GeoMatMultiplizieren(&m, &r, &m);
  GeoMatDrehungX(std::cos(rad(w3)), std::sin(rad(w3)), &r);
  GeoMatMultiplizieren(&m, &r, &m);
  *out = m;
}

// Gauss-Jordan elimination on the 4x4 matrix with the identity beside it; the translation sits in
// the bottom row, as row vectors need. out is written only after success, so it may be m itself
// and is unchanged when 0 is returned.
int bGeoMatInvertieren(const tGeoTrans* m, tGeoTrans* out) {
  double a[4][8] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a[i][j] = m->dR[i * 3 + j];
    a[3][i] = m->dT[i];
  }
  a[3][3] = 1;
  for (int i = 0; i < 4; ++i) a[i][4 + i] = 1;
  for (int c = 0; c < 4; ++c) {
    int r = c;
    while (r < 4 && std::fabs(a[r][c]) < kEps) ++r;
    if (r == 4) return 0;
    for (int k = c; k < 8; ++k) std::swap(a[c][k], a[r][k]);
    double f = 1.0 / a[c][c];
    for (int k = c; k < 8; ++k) a[c][k] *= f;
    for (int rr = 0; rr < 4; ++rr) {
      if (rr == c) continue;
      // Held in a local because the first pass of the loop overwrites a[rr][c].
      double g = a[rr][c];
      for (int k = c; k < 8; ++k) a[rr][k] -= g * a[c][k];
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out->dR[i * 3 + j] = a[i][4 + j];
    out->dT[i] = a[3][4 + i];
  }
  return 1;
}

// ---- The working frame.

void TransformationBezugSetzen(double x, double y, double z, double ax, double ay, double az) {
  GeoMatAusDrehwinkeln(ax, ay, az, x, y, z, &tBezugVor);
  // The exact inverse: back along the translation, then the turns in
  // reverse order.
  GeoMatVerschiebungDrehung(-x, -y, -z, -az, -ay, -ax, &tBezugZurueck);
  // The frame counts as active only if one of the six values exceeds kEps; a zero frame takes the
  // shorter path in the routines below.
  double v[6] = {x, y, z, ax, ay, az};
  lBezugAktiv = 0;
  for (double e : v)
    if (std::fabs(e) > kEps) lBezugAktiv = 1;
}

const tGeoTrans* pTransformationBezugVor(void) { return &tBezugVor; }
const tGeoTrans* pTransformationBezugZurueck(void) { return &tBezugZurueck; }
int lTransformationBezugAktiv(void) { return lBezugAktiv; }

void TransformationDrehen(double ax, double ay, double az, tPolyElement* e) {
  tGeoTrans r;
  // The negated angles undo the sense of drehung: az = 90 takes a placement at (1,0,0) to (0,1,0).
  GeoMatAusDrehwinkeln(-ax, -ay, -az, 0, 0, 0, &r);
  if (lBezugAktiv) {
    // Read left to right, the placement goes into the frame, is turned there and comes back.
    // Without a frame the turn is about the global origin, so it moves the element's translation
    // as well.
    GeoMatMultiplizieren(&e->tTrans, &tBezugZurueck, &e->tTrans);
    GeoMatMultiplizieren(&e->tTrans, &r, &e->tTrans);
    GeoMatMultiplizieren(&e->tTrans, &tBezugVor, &e->tTrans);
  } else {
    GeoMatMultiplizieren(&e->tTrans, &r, &e->tTrans);
  }
}

void TransformationVerschieben(double dx, double dy, double dz, tPolyElement* e) {
  if (lBezugAktiv) {
    tGeoTrans v;
    GeoMatVerschiebung(dx, dy, dz, &v);
    // The shift runs along the frame's axes: in a frame with az = 90, dx = 1 moves the element by
    // (0,-1,0). The frame's own origin cancels out.
    GeoMatMultiplizieren(&e->tTrans, &tBezugZurueck, &e->tTrans);
    GeoMatMultiplizieren(&e->tTrans, &v, &e->tTrans);
    GeoMatMultiplizieren(&e->tTrans, &tBezugVor, &e->tTrans);
  } else {
    e->tTrans.dT[0] += dx;
    e->tTrans.dT[1] += dy;
    e->tTrans.dT[2] += dz;
  }
}

}  // extern "C"

void btGeoZuruecksetzen() {
  std::memset(&tBezugVor, 0, sizeof tBezugVor);
  std::memset(&tBezugZurueck, 0, sizeof tBezugZurueck);
  lBezugAktiv = 0;
}
