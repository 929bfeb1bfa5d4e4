// Plane segments and the straight and arc pieces of plane curves.
#include "curves.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "btlib.h"

namespace fitout {
namespace {

// Answers questions about a plane curve piece by piece: the point and heading at a station, the
// station of a point, and where a line meets the piece. The base class answers no and keeps the
// start data that straight and arc share; the two subclasses do the geometry. An arc is set up in
// order: bAusPunktenSetzen fixes start and heading, then BogenSetzen derives radius, sweep and
// centre from them. Results are 1 for yes and 0 for no, and outputs count after a 1.
constexpr double kEps = 1e-6;
constexpr double kPi = std::numbers::pi;

double Abstand(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace

double Strecke2D::Laenge() const { return Abstand(start[0], start[1], end[0], end[1]); }
void Strecke2D::Richtung(double* dx, double* dy) const {
  *dx = end[0] - start[0];
  *dy = end[1] - start[1];
}

int StreckenKreuzen(const Strecke2D& a, const Strecke2D& b) {
  // Segments sharing an end point are sorted out first, because the hit test below would accept
  // that point. An end touching the other's middle does count: (0, 0)-(2, 0) and (1, 0)-(1, 1)
  // give 1.
  for (const double* p : {a.start, a.end})
    for (const double* q : {b.start, b.end})
      if (Abstand(p[0], p[1], q[0], q[1]) < kEps) return 0;
  double x = 0, y = 0;
  if (!bGeradenSchnittpunkt2D(a.start[0], a.start[1], a.end[0], a.end[1], b.start[0], b.start[1],
                              b.end[0], b.end[1], &x, &y, kEps))
    return 0;
  return bPunktAufStrecke2D(x, y, a.start[0], a.start[1], a.end[0], a.end[1], kEps) &&
                 bPunktAufStrecke2D(x, y, b.start[0], b.start[1], b.end[0], b.end[1], kEps)
             ? 1
             : 0;
}

// ---- Base ------------------------------------------------------------------------

int KurvenSegment::bStationVonPunkt(double, double, double*) const { return 0; }
int KurvenSegment::bSchnittMitGerade(const double*, const double*, double*, double*,
                                     double) const {
  return 0;
}
int KurvenSegment::bRichtungBeiStation(double, double*) const { return 0; }
int KurvenSegment::Ausgeben(std::FILE* f) const {
  if (!f) return 0;
  std::fprintf(f, "   Pos: %8.3f %8.3f RiWinkel: %8.3f XAnfang: %8.3f\n", x, y,
               direction * 180.0 / kPi, startStation);
  return 1;
}
int KurvenSegment::bPunktBeiStation(double, double*, double*) const { return 0; }
double KurvenSegment::dSchrittweite(double) const { return 1e100; }
int KurvenSegment::bEnthaeltStation(double) const { return 0; }
// Start and heading are overwritten even when the points coincide and the result is 0; the
// subclasses then leave kind and length as they were.
int KurvenSegment::bAusPunktenSetzen(const double* p, const double* q) {
  x = p[0];
  y = p[1];
  direction = std::atan2(q[1] - p[1], q[0] - p[0]);
  return Abstand(p[0], p[1], q[0], q[1]) < kEps ? 0 : 1;
}
void KurvenSegment::BogenSetzen(double, double) {}
void KurvenSegment::BasisKopieren(const KurvenSegment& o) {
  kind = o.kind;
  x = o.x;
  y = o.y;
  direction = o.direction;
  startStation = o.startStation;
}

// ---- Straight ----------------------------------------------------------------------

int KurvenGerade::bEnthaeltStation(double s) const {
  // The end belongs to the next piece: with start 0 and length 100, station 100 is refused here
  // and accepted by a piece starting at 100. The slack moves both limits down alike, so neighbours
  // do not overlap.
  return startStation - kEps <= s && s <= startStation + length - kEps ? 1 : 0;
}
int KurvenGerade::bPunktBeiStation(double s, double* px, double* py) const {
  const double d = s - startStation;
  *px = x + d * std::cos(direction);
  *py = y + d * std::sin(direction);
  return 1;
}
int KurvenGerade::bRichtungBeiStation(double, double* d) const {
  *d = direction;
  return 1;
}
int KurvenGerade::bStationVonPunkt(double px, double py, double* station) const {
  const double ex = x + length * std::cos(direction), ey = y + length * std::sin(direction);
  if (!bPunktAufStrecke2D(px, py, x, y, ex, ey, kEps)) return 0;
  *station = Abstand(x, y, px, py) + startStation;
  return 1;
}
int KurvenGerade::bSchnittMitGerade(const double* a, const double* b, double* station,
                                    double* point, double tolerance) const {
  const double ex = x + length * std::cos(direction), ey = y + length * std::sin(direction);
  double cx = 0, cy = 0;
  // The line through a and b is taken as unbounded: the hit must lie on this piece but need not
  // lie between a and b.
  if (!bGeradenSchnittpunkt2D(a[0], a[1], b[0], b[1], x, y, ex, ey, &cx, &cy, kEps)) return 0;
  if (!bPunktAufStrecke2D(cx, cy, x, y, ex, ey, tolerance)) return 0;
  point[0] = cx;
  point[1] = cy;
  *station = Abstand(x, y, cx, cy) + startStation;
  return 1;
}
int KurvenGerade::Ausgeben(std::FILE* f) const {
  if (!KurvenSegment::Ausgeben(f)) return 0;
  std::fprintf(f, "   Typ: GERADE  Laenge: %8.3f\n", length);
  return 1;
}
int KurvenGerade::bAusPunktenSetzen(const double* p, const double* q) {
  if (!KurvenSegment::bAusPunktenSetzen(p, q)) return 0;
  kind = 0;
  length = Abstand(p[0], p[1], q[0], q[1]);
  return 1;
}

// ---- Arc ------------------------------------------------------------------------------

int KurvenBogen::bEnthaeltStation(double s) const {
  return startStation - kEps <= s && s <= startStation + length - kEps ? 1 : 0;
}
int KurvenBogen::bPunktBeiStation(double s, double* px, double* py) const {
  // u is the way sideways and v the way ahead, in a frame turned by direction - 90 degrees; the
  // sign of R sends u right or left. Start (0, 0), heading 90 degrees, R = 100 and a quarter turn
  // give u = v = 100 and the point (100, 100).
  const double R = radius, t = (s - startStation) / std::fabs(R);
  const double u = R - R * std::cos(t), v = std::fabs(R) * std::sin(t), f = direction - kPi / 2;
  *px = x + u * std::cos(f) - v * std::sin(f);
  *py = y + u * std::sin(f) + v * std::cos(f);
  return 1;
}
int KurvenBogen::bRichtungBeiStation(double s, double* d) const {
  if (std::fabs(radius) < kEps) return 0;
  double r = direction - (s - startStation) / radius;
  // A negative heading is lifted by one turn: heading 0 and a clockwise quarter give -90, returned
  // as 270 degrees in radians. A counterclockwise arc may return more than a full turn.
  if (r < -kEps) r += 2 * kPi;
  *d = r;
  return 1;
}
// Unlike the straight's version, this station counts from the arc's own start; bSchnittMitGerade
// adds startStation itself. The two ends are matched by distance before any angle is worked out.
int KurvenBogen::bStationVonPunkt(double px, double py, double* station) const {
  double ex = 0, ey = 0;
  bPunktBeiStation(startStation + length, &ex, &ey);
  if (Abstand(px, py, x, y) < kEps) {
    *station = 0;
    return 1;
  }
  if (Abstand(px, py, ex, ey) < kEps) {
    *station = length;
    return 1;
  }
  const double r = Abstand(centre[0], centre[1], px, py);
  if (std::fabs(r - std::fabs(radius)) > kEps) return 0;
  double aP = std::atan2(py - centre[1], px - centre[0]) * 180.0 / kPi;
  const double aS = std::atan2(y - centre[1], x - centre[0]) * 180.0 / kPi;
  double D = 0;
  if (radius <= kEps) {
    // atan2 jumps from 180 to -180, so the point's angle is carried past the jump: start 170 and
    // point -170 become 190 - 170 = 20 degrees along the arc.
    if (aS > 0 && aP < 0) aP += 360;
    D = aP - aS;
  } else {
    if (aS < 0 && aP > 0) aP -= 360;
    D = aS - aP;
  }
  if (D < -kEps) return 0;
  *station = D * kPi / 180.0 * r;
  return D < sweep * 180.0 / kPi + kEps ? 1 : 0;
}
int KurvenBogen::bSchnittMitGerade(const double* a, const double* b, double* station,
                                   double* point, double tolerance) const {
  const double lab = Abstand(a[0], a[1], b[0], b[1]);
  if (lab < kEps) return 0;
  const double ux = (b[0] - a[0]) / lab, uy = (b[1] - a[1]) / lab;
  // The foot of the centre on the line and its distance from it.
  const double t = (centre[0] - a[0]) * ux + (centre[1] - a[1]) * uy;
  const double fx = a[0] + t * ux, fy = a[1] + t * uy;
  const double dist = Abstand(fx, fy, centre[0], centre[1]), R = std::fabs(radius);
  if (dist > R + tolerance) return 0;
  double kand[2][2];
  int n = 0;
  // A line that touches within the tolerance yields the foot alone. Otherwise the hits lie h to
  // either side of it, as R = 5 and distance 3 give h = 4, and the one on the arc nearest to a is
  // taken.
  if (std::fabs(dist - R) <= tolerance + kEps) {
    kand[n][0] = fx;
    kand[n++][1] = fy;
  } else {
    const double h2 = R * R - dist * dist;
    if (h2 < 0) return 0;
    const double h = std::sqrt(h2);
    kand[n][0] = fx + h * ux;
    kand[n++][1] = fy + h * uy;
    kand[n][0] = fx - h * ux;
    kand[n++][1] = fy - h * uy;
  }
  int best = -1;
  double bestStation = 0, bestAbstand = 1e300;
  for (int i = 0; i < n; ++i) {
    double s = 0;
    if (!bStationVonPunkt(kand[i][0], kand[i][1], &s)) continue;
    const double d = Abstand(a[0], a[1], kand[i][0], kand[i][1]);
    if (d < bestAbstand) {
      best = i;
      bestAbstand = d;
      bestStation = s;
    }
  }
  if (best < 0) return 0;
  point[0] = kand[best][0];
  point[1] = kand[best][1];
  *station = bestStation + startStation;
  return 1;
}
int KurvenBogen::Ausgeben(std::FILE* f) const {
  if (!KurvenSegment::Ausgeben(f)) return 0;
  std::fprintf(f, "   Typ: BOGEN  Laenge: %8.3f Radius: %8.3f Winkel: %8.3f\n", length, radius,
               sweep * 180.0 / kPi);
  return 1;
}
double KurvenBogen::dSchrittweite(double step) const {
  // One part more than the whole steps, so that no part exceeds the step: 100 degrees at 15 give
  // trunc(6.67) + 1 = 7 parts of 14.3 degrees.
  return length / (std::trunc(sweep / (step * kPi / 180.0)) + 1);
}
int KurvenBogen::bAusPunktenSetzen(const double* p, const double* q) {
  if (!KurvenSegment::bAusPunktenSetzen(p, q)) return 0;
  kind = 1;
  // The heading points away from q, which lies behind the start: p = (0, 0) and q = (-1, 0) give
  // pi + pi, brought back to 0.
  direction += kPi;
  if (direction >= 2 * kPi + kEps) direction -= 2 * kPi;
  if (std::fabs(direction - 2 * kPi) < kEps) direction = 0;
  return 1;
}
void KurvenBogen::BogenSetzen(double r, double a) {
  // The sweep is how far a differs from 180 degrees, and the side it differs to picks the sign: r
  // = 20 gives radius 20 and sweep 90 degrees for a = 90, radius -20 and the same sweep for a =
  // 270.
  if (a <= kPi) {
    radius = r;
    sweep = kPi - a;
  } else {
    radius = -r;
    sweep = a - kPi;
  }
  length = std::fabs(radius) * sweep;
  centre[0] = x + radius * std::cos(direction - kPi / 2);
  centre[1] = y + radius * std::sin(direction - kPi / 2);
}

}  // namespace fitout
