// Plan curves of up to ten elements: stations, points, directions,
// perpendiculars, line crossings, profile heights and the even tread
// distribution.
#include "randkurve.h"

#include <cmath>
#include <numbers>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"

namespace fitout {
namespace {

// Works on plan curves by station, the length run from the curve's start. A lookup first finds the
// element that holds a station; point, direction and perpendicular are then computed from that
// element's start, heading and radius. Crossing a curve with a line goes the other way and yields
// a station. Elements keep degrees and a positive radius for left turns, while curve segments use
// radians and a negative one, so values pass between them only through the two conversions at the
// end.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;
constexpr double kGrad = kPi / 180.0;

// An arc's end comes from radius and sweep, not from dLaenge: radius 100 and 90 degrees add about
// 157.08. Other kinds end where they start.
double Ende(const KURVENELEMENT& e) {
  if (e.lArt == KURVE_GERADE) return e.dStation + e.dLaenge;
  if (e.lArt == KURVE_BOGEN) return e.dStation + std::fabs(e.dRadius) * e.dWinkel * kPi / 180;
  return e.dStation;
}

// The first element holding s; -1 none, -2 a curve with too many elements.
int32_t Element(const RANDKURVE& k, double s, int32_t line) {
  if (k.lAnzahl > kRandkurveElemente) {
    kq_message("Chyba", 0, 0, "Tg_wen", line);
    return -2;
  }
  // The first match wins, so a station on a joint belongs to the earlier element: with 0 to 100
  // and 100 to 200, station 100 gives element 0.
  for (int32_t i = 0; i < k.lAnzahl; ++i)
    if (bStationImElement(k.e[i], s, 1e-6)) return i;
  return -1;
}

}  // namespace

// The tolerance widens the upper end only; the lower end has its own fixed 1e-6. With tolerance 0
// the start station is inside and the end station is not.
int bStationImElement(const KURVENELEMENT& e, double s, double tolerance) {
  if (e.lArt != KURVE_GERADE && e.lArt != KURVE_BOGEN) return 0;
  return e.dStation - 1e-6 <= s && s < Ende(e) + tolerance ? 1 : 0;
}

double dElementLaenge(const KURVENELEMENT& e) {
  return e.lArt == KURVE_GERADE || e.lArt == KURVE_BOGEN ? e.dLaenge : 0;
}

double dElementMitte(int32_t n, const RANDKURVE& k) {
  // The index is checked against the array, not against lAnzahl. An unused element left at kind 0
  // gives -1.0 through the kind test further down.
  if (n > 9) {
    kq_message("Chyba: lENr je p\xF8\xEDli\x9A velk\xE9", 0, 0, "Tg_wen", __LINE__);
    return -1.0;
  }
  if (n < 0) {
    kq_message("Chyba: lENr je p\xF8\xEDli\x9A mal\xE9", 0, 0, "Tg_wen", __LINE__);
    return -1.0;
  }
  const KURVENELEMENT& e = k.e[n];
  if (e.lArt != KURVE_GERADE && e.lArt != KURVE_BOGEN) return -1.0;
  return e.dStation + e.dLaenge / 2;
}

int bKurvenPunkt(const RANDKURVE& k, double s, double* x, double* y) {
  *x = *y = 0;
  // Past the end there is no point, and x and y stay zero. A negative station finds no element and
  // ends the same way.
  if (s > k.dLaenge + kEps || k.lAnzahl <= 0) return 0;
  const int32_t i = Element(k, s, __LINE__);
  if (i < 0) return 0;
  const KURVENELEMENT& e = k.e[i];
  const double d = s - e.dStation, a = e.dRichtung * kGrad;
  if (e.lArt == KURVE_GERADE) {
    *x = e.dX + d * std::cos(a);
    *y = e.dY + d * std::sin(a);
    return 1;
  }
  const double phi = d / e.dRadius;  // radians
  // The arc is computed as if it started at the origin heading along +y, then turned by b and
  // moved to the start. With heading 90 degrees, radius 100 and d = 157.08, u is -100, v is 100
  // and b is 0: the point lies 100 to the left and 100 ahead.
  const double u = e.dRadius * (std::cos(phi) - 1), v = e.dRadius * std::sin(phi);
  const double b = a - kPi / 2;
  *x = e.dX + std::cos(b) * u - std::sin(b) * v;
  *y = e.dY + std::sin(b) * u + std::cos(b) * v;
  return 1;
}

// The angle is not brought back into 0 to 360: a heading of 350 after a 90 degree arc is returned
// as 440.
int bKurvenRichtung(const RANDKURVE& k, double s, double* direction) {
  *direction = 0;
  if (s > k.dLaenge + kEps || k.lAnzahl <= 0) return 0;
  const int32_t i = Element(k, s, __LINE__);
  if (i < 0) return 0;
  const KURVENELEMENT& e = k.e[i];
  *direction = e.lArt == KURVE_GERADE
                   ? e.dRichtung
                   : e.dRichtung + (s - e.dStation) * 180 / (e.dRadius * kPi);
  return 1;
}

// With angleOffset 0 the distance is laid off to the right of the heading, since 90 degrees are
// subtracted. Callers have to test element: at -1 neither point has been written.
void KurvenLot(double s, double angleOffset, double distance, const RANDKURVE& k, double* point,
               double* offsetPoint, int32_t* element) {
  *element = -1;
  if (s > k.dLaenge + kEps) return;
  const int32_t i = Element(k, s, __LINE__);
  if (i < 0) return;
  *element = i;
  double d = 0;
  if (!bKurvenPunkt(k, s, &point[0], &point[1]) || !bKurvenRichtung(k, s, &d)) return;
  const double w = (d + angleOffset - 90) * kGrad;
  offsetPoint[0] = point[0] + distance * std::cos(w);
  offsetPoint[1] = point[1] + distance * std::sin(w);
}

void KurveGeradeSchneiden(const RANDKURVE& k, const double* p1, const double* p2,
                          int32_t* element, double* station, double* x, double* y) {
  if (k.lAnzahl > kRandkurveElemente) {
    kq_message("Chyba", 0, 0, "Tg_wen", __LINE__);
    return;
  }
  *element = -1;
  const double m[2] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2};
  // Straight hits compete by their distance from the middle of p1 and p2. A later arc hit replaces
  // them whatever its distance.
  double nearest = 1e30;
  double phiLine = std::atan2(p2[1] - p1[1], p2[0] - p1[0]) / kGrad;
  if (phiLine < -kEps) phiLine += 360;
  for (int32_t i = 0; i < k.lAnzahl; ++i) {
    const KURVENELEMENT& e = k.e[i];
    const double a = e.dRichtung * kGrad;
    if (e.lArt == KURVE_GERADE) {
      const double ex = e.dX + e.dLaenge * std::cos(a), ey = e.dY + e.dLaenge * std::sin(a);
      double cx = 0, cy = 0;
      if (!bGeradenSchnittpunkt2D(p1[0], p1[1], p2[0], p2[1], e.dX, e.dY, ex, ey, &cx, &cy, kEps))
        continue;
      if (!bPunktAufStrecke2D(cx, cy, e.dX, e.dY, ex, ey, kEps)) continue;
      const double d = std::hypot(cx - m[0], cy - m[1]);
      if (d < nearest) {
        nearest = d;
        *element = i;
        *station = e.dStation + (cx - e.dX) * std::cos(a) + (cy - e.dY) * std::sin(a);
        *x = cx;
        *y = cy;
      }
      continue;
    }
    if (e.lArt != KURVE_BOGEN) continue;
    const double R = e.dRadius;
    const double c[2] = {e.dX + R * std::cos(a + kPi / 2), e.dY + R * std::sin(a + kPi / 2)};
    // A line that misses the circle or only touches it is dropped before the chords are tried.
    if (std::fabs(dPunktGeradeAbstand2D(p1[0], p1[1], p2[0], p2[1], c[0], c[1])) >=
        std::fabs(R - 1e-6))
      continue;
    // Splits the arc into chords of less than 5 degrees, at least one: a sweep of 90 gives 19
    // chords. The point found lies on a chord, so slightly inside the arc, while the station is
    // taken from its angle.
    const int32_t n = static_cast<int32_t>(std::trunc(e.dWinkel * 0.2 + 1.0));
    const double schritt = e.dWinkel / n, start = e.dRichtung - 90;
    // Only chords beyond the line's own turn take part: the crossing on the
    // side where the tread lies.
    const double lim = (phiLine - 90) + (e.dRichtung - 90) - 1e-6;
    for (int32_t j = 0; j < n; ++j) {
      const double w0 = start + j * schritt, w1 = w0 + schritt;
      // As start is e.dRichtung - 90, this skips chords within the first phiLine - 90 degrees of
      // the arc: a line at 120 degrees skips the first 30. Swapping p1 and p2 therefore changes
      // the result.
      if (!(w1 > lim)) continue;
      const double q0[2] = {c[0] + R * std::cos(w0 * kGrad), c[1] + R * std::sin(w0 * kGrad)};
      const double q1[2] = {c[0] + R * std::cos(w1 * kGrad), c[1] + R * std::sin(w1 * kGrad)};
      double cx = 0, cy = 0;
      if (!bGeradenSchnittpunkt2D(p1[0], p1[1], p2[0], p2[1], q0[0], q0[1], q1[0], q1[1], &cx,
                                  &cy, kEps))
        continue;
      if (!bPunktAufStrecke2D(cx, cy, q0[0], q0[1], q1[0], q1[1], kEps)) continue;
      // The angle from the arc's start to the hit; it has to be positive before it is turned into
      // a length.
      double psi = std::atan2(cy - c[1], cx - c[0]) / kGrad - start;
      while (psi < 0) psi += 360;
      *element = i;
      *x = cx;
      *y = cy;
      *station = e.dStation + psi * R * kPi / 180;
      return;  // an arc hit ends the search
    }
  }
}

// Cuts the profile with a plumb line at x, and the first segment hit gives the height: (0, 0) to
// (100, 50) at x = 40 gives 20. An x coordinate above 1e29 marks a gap. No hit returns 0.0, which
// cannot be told from a true height of zero.
double dProfilHoehe(double x, int32_t count, const double* p) {
  for (int32_t i = 1; i < count; ++i) {
    const double* a = p + 2 * (i - 1);
    const double* b = p + 2 * i;
    if (a[0] > 1e29 || b[0] > 1e29) continue;
    double cx = 0, cy = 0;
    if (!bGeradenSchnittpunkt2D(x, 0, x, 100, a[0], a[1], b[0], b[1], &cx, &cy, kEps)) continue;
    if (bPunktAufStrecke2D(cx, cy, a[0], a[1], b[0], b[1], 0.01)) return cy;
  }
  return 0.0;
}

// Each curve is divided by its own length, so tread i lies at the same fraction of all three. A
// length of 300 with 10 treads puts tread 3 at station 90. Curves and tread lists may be null; a
// list given needs room for count entries.
void StufenGleichmaessigVerteilen(int32_t count, RANDKURVE* k1, RANDKURVE* k2, RANDKURVE* k3,
                                  AUFTRITT* a1, AUFTRITT* a2, AUFTRITT* a3) {
  if (count < 1) return;
  RANDKURVE* k[3] = {k1, k2, k3};
  AUFTRITT* a[3] = {a1, a2, a3};
  for (int c = 0; c < 3; ++c) {
    if (!k[c]) continue;
    const double g = k[c]->dLaenge / count;
    k[c]->dAuftritt = g;
    if (!a[c]) continue;
    for (int32_t i = 0; i < count; ++i) {
      a[c][i].dStation = i * g;
      a[c][i].dAuftritt = g;
      a[c][i].lFest = 0;
    }
  }
}

KurvenBogen BogenAusElement(const KURVENELEMENT& e) {
  KurvenBogen b;
  b.kind = 1;
  b.x = e.dX;
  b.y = e.dY;
  b.direction = e.dRichtung * kGrad;
  b.startStation = e.dStation;
  // Length and centre are derived from the radius's absolute value; the centre lies to the left of
  // the heading. Radius 100 and 90 degrees become radius -100 and length 157.08.
  b.radius = -std::fabs(e.dRadius);  // left-turning: counterclockwise
  b.sweep = e.dWinkel * kGrad;
  b.length = std::fabs(e.dRadius) * b.sweep;
  b.centre[0] = e.dX + std::fabs(e.dRadius) * std::cos(b.direction + kPi / 2);
  b.centre[1] = e.dY + std::fabs(e.dRadius) * std::sin(b.direction + kPi / 2);
  return b;
}

// The inverse of BogenAusElement, except that lMarke is always 3 for an arc and does not survive
// the round trip.
KURVENELEMENT ElementAusBogen(const KurvenBogen& b) {
  KURVENELEMENT e;
  // Only counterclockwise arcs have a form here; a clockwise one stays of no
  // kind, which every operation treats as holding no station.
  if (b.radius >= 0) return e;
  e.lArt = KURVE_BOGEN;
  e.dX = b.x;
  e.dY = b.y;
  e.dRichtung = b.direction / kGrad;
  e.dStation = b.startStation;
  e.dRadius = -b.radius;
  e.dWinkel = b.sweep / kGrad;
  e.dLaenge = b.length;
  e.lMarke = 3;
  return e;
}

}  // namespace fitout
