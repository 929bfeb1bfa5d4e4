// Offsetting a closed outline of straight and arc segments: each segment is
// moved sideways (an arc keeps its centre and changes its radius), then each
// pair of neighbours is joined where their offsets meet.
#include "kernel/geometry/plineoffset.h"

#include <cmath>
#include <numbers>

namespace {

struct TSeg {
  double ax, ay, bx, by;  // start and end
  bool arc;
  double cx, cy, r;  // the arc's centre and radius
  bool ccw;
  double bulge;
};

struct TOffSeg {
  // A line: the point (px, py) and direction (dx, dy), unit length. An
  // arc: centre and new radius.
  bool arc;
  double px, py, dx, dy;
  double cx, cy, r;
};

constexpr double kPi = std::numbers::pi;

TSeg MakeSeg(const TOffsetVertex& a, const TOffsetVertex& b) {
  TSeg s{a.point.x, a.point.y, b.point.x, b.point.y, false, 0, 0, 0, true, 0};
  if (a.bulge == 0) return s;
  const double dx = s.bx - s.ax, dy = s.by - s.ay, bu = a.bulge;
  const double q = (1 - bu * bu) / (4 * bu);
  s.arc = true;
  s.bulge = bu;
  s.ccw = bu > 0;
  s.cx = s.ax + 0.5 * dx - q * dy;
  s.cy = s.ay + 0.5 * dy + q * dx;
  s.r = std::hypot(s.ax - s.cx, s.ay - s.cy);
  return s;
}

// The segment moved by D to its right (D < 0: to its left).
TOffSeg Offset(const TSeg& s, double D, double tol) {
  TOffSeg o{};
  if (s.arc) {
    // The centre lies left of a counter-clockwise arc: right is outward.
    const double r = s.ccw ? s.r + D : s.r - D;
    if (r >= tol) {
      o.arc = true;
      o.cx = s.cx, o.cy = s.cy, o.r = r;
      return o;
    }
  }
  const double len = std::hypot(s.bx - s.ax, s.by - s.ay);
  o.dx = (s.bx - s.ax) / len, o.dy = (s.by - s.ay) / len;
  o.px = s.ax + D * o.dy, o.py = s.ay - D * o.dx;
  return o;
}

// The point of the offset segment nearest the shared source vertex (x, y):
// the start of `o` when it follows the vertex.
void Foot(const TOffSeg& o, double x, double y, double& fx, double& fy) {
  if (o.arc) {
    const double d = std::hypot(x - o.cx, y - o.cy);
    fx = o.cx + (x - o.cx) / d * o.r, fy = o.cy + (y - o.cy) / d * o.r;
    return;
  }
  const double t = (x - o.px) * o.dx + (y - o.py) * o.dy;
  fx = o.px + t * o.dx, fy = o.py + t * o.dy;
}

// Of up to two candidates the one nearer (x, y).
void Nearer(int n, const double (&c)[4], double x, double y, double& ox, double& oy) {
  ox = c[0], oy = c[1];
  if (n == 2 && std::hypot(c[2] - x, c[3] - y) < std::hypot(c[0] - x, c[1] - y)) ox = c[2], oy = c[3];
}

int LineCircle(const TOffSeg& l, const TOffSeg& c, double (&out)[4]) {
  const double fx = l.px - c.cx, fy = l.py - c.cy;
  const double b = fx * l.dx + fy * l.dy, cc = fx * fx + fy * fy - c.r * c.r;
  const double disc = b * b - cc;
  if (disc < 0) return 0;
  const double sq = std::sqrt(disc);
  out[0] = l.px + (-b - sq) * l.dx, out[1] = l.py + (-b - sq) * l.dy;
  out[2] = l.px + (-b + sq) * l.dx, out[3] = l.py + (-b + sq) * l.dy;
  return 2;
}

int CircleCircle(const TOffSeg& a, const TOffSeg& b, double (&out)[4]) {
  const double dx = b.cx - a.cx, dy = b.cy - a.cy, d = std::hypot(dx, dy);
  if (d < 1e-12 || d > a.r + b.r || d < std::fabs(a.r - b.r)) return 0;
  const double t = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
  const double h = std::sqrt(std::fmax(0.0, a.r * a.r - t * t));
  const double mx = a.cx + t * dx / d, my = a.cy + t * dy / d;
  out[0] = mx - h * dy / d, out[1] = my + h * dx / d;
  out[2] = mx + h * dy / d, out[3] = my - h * dx / d;
  return 2;
}

// Where the offset of `a` meets the offset of its successor `b` near the
// source vertex (x, y) they share.
void Join(const TOffSeg& a, const TOffSeg& b, double x, double y, double& ox, double& oy) {
  double c[4];
  int n = 0;
  if (!a.arc && !b.arc) {
    const double den = a.dx * b.dy - a.dy * b.dx;
    if (std::fabs(den) < 1e-9) {
      // Parallel: the offset of the shared vertex, at a right angle to both.
      Foot(a, x, y, ox, oy);
      return;
    }
    const double t = ((b.px - a.px) * b.dy - (b.py - a.py) * b.dx) / den;
    ox = a.px + t * a.dx, oy = a.py + t * a.dy;
    return;
  }
  if (a.arc && b.arc) n = CircleCircle(a, b, c);
  else n = a.arc ? LineCircle(b, a, c) : LineCircle(a, b, c);
  if (n > 0) {
    Nearer(n, c, x, y, ox, oy);
    return;
  }
  // The offsets miss each other: the middle of their feet at the vertex.
  double ax, ay, bx, by;
  Foot(a, x, y, ax, ay);
  Foot(b, x, y, bx, by);
  ox = (ax + bx) / 2, oy = (ay + by) / 2;
}

// The bulge of the arc about (cx, cy) from P to N in the source's direction.
double BulgeBetween(double cx, double cy, double px, double py, double nx, double ny, bool ccw, double sourceBulge) {
  const double a0 = std::atan2(py - cy, px - cx), a1 = std::atan2(ny - cy, nx - cx);
  double sweep = a1 - a0;
  if (ccw) {
    while (sweep <= 0) sweep += 2 * kPi;
  } else {
    while (sweep >= 0) sweep -= 2 * kPi;
  }
  // An arc that nearly closes stays the half or less it was.
  const double src = 4 * std::atan(std::fabs(sourceBulge));
  if (std::fabs(sweep) > src + kPi) sweep = ccw ? sweep - 2 * kPi : sweep + 2 * kPi;
  return std::tan(sweep / 4);
}

}  // namespace

bool OffsetOutline(const std::vector<TOffsetVertex>& outline, float distance, float tol,
                   std::vector<TOffsetVertex>& out) {
  out.clear();
  const size_t n = outline.size();
  if (n > size_t(kPlineOffsetMaxSegments)) return false;
  std::vector<TSeg> segs;
  segs.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const TOffsetVertex& a = outline[i];
    const TOffsetVertex& b = outline[(i + 1) % n];
    if (std::fabs(double(a.point.x) - b.point.x) < tol && std::fabs(double(a.point.y) - b.point.y) < tol) continue;
    if (!std::isfinite(a.point.x) || !std::isfinite(a.point.y) || !std::isfinite(a.bulge)) return false;
    segs.push_back(MakeSeg(a, b));
  }
  // Left-out segments leave gaps: each segment runs to the next one's start.
  const size_t m = segs.size();
  if (m < 3) return false;
  for (size_t i = 0; i < m; ++i) {
    TSeg& s = segs[i];
    const TSeg& nx = segs[(i + 1) % m];
    if (s.bx != nx.ax || s.by != nx.ay) {
      TOffsetVertex a{{float(s.ax), float(s.ay), 0}, float(s.bulge)}, b{{float(nx.ax), float(nx.ay), 0}, 0};
      s = MakeSeg(a, b);
    }
  }
  double area = 0;
  for (size_t i = 0; i < m; ++i) area += segs[i].ax * segs[(i + 1) % m].ay - segs[(i + 1) % m].ax * segs[i].ay;
  // Right of a counter-clockwise outline is outward.
  const double D = (area >= 0 ? 1.0 : -1.0) * distance;
  std::vector<TOffSeg> offs(m);
  for (size_t i = 0; i < m; ++i) offs[i] = Offset(segs[i], D, tol);
  // Vertex i starts offset segment i: it joins segment i - 1 to segment i.
  std::vector<double> xs(m), ys(m);
  for (size_t i = 0; i < m; ++i) {
    const size_t p = (i + m - 1) % m;
    Join(offs[p], offs[i], segs[i].ax, segs[i].ay, xs[i], ys[i]);
  }
  for (size_t i = 0; i < m; ++i) {
    const size_t j = (i + 1) % m;
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
      out.clear();
      return false;
    }
    double bulge = 0;
    if (offs[i].arc) bulge = BulgeBetween(offs[i].cx, offs[i].cy, xs[i], ys[i], xs[j], ys[j], segs[i].ccw, segs[i].bulge);
    out.push_back(TOffsetVertex{{float(xs[i]), float(ys[i]), outline[0].point.z}, float(bulge)});
  }
  // Offset inward past its middle a side turns back against its source
  // (the outline inside out) or shrinks to nothing: no offset then.
  bool turned = false;
  for (size_t i = 0; i < m && !turned; ++i) {
    const size_t j = (i + 1) % m;
    const double dx = xs[j] - xs[i], dy = ys[j] - ys[i];
    turned = dx * (segs[i].bx - segs[i].ax) + dy * (segs[i].by - segs[i].ay) <= 0;
  }
  if (out.size() < 3 || turned) {
    out.clear();
    return false;
  }
  return true;
}
