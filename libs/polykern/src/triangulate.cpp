// Triangulation: cuts the outer loop of a polygon object into pieces of at
// most n corners by cutting off ears, and hands each piece to a callback.
//
// All tests run on the 2D working points with two absolute tolerances in
// drawing units: e = 1.0 (closeness) and 0.1 (per-coordinate coincidence).

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "libs/polykern/src/polygon.h"

namespace {

// Walks the loop's edge list in place, two neighbouring edges at a time. If the corner between
// them turns the polygon's way and the closing diagonal stays clear of the other edges, the
// triangle goes to the callback and the first edge becomes that diagonal. Cross products are
// compared with a length times kE, which amounts to comparing a distance with kE. Short edges are
// dropped first, and the turn test runs before the ear test, whose inside check relies on it.
constexpr double kE = 1.0;
constexpr double kSame = 0.1;
constexpr double kTwoPi = 2 * std::numbers::pi;

using pk::Point;
using pk::PolygonEdge;

double len(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double cross(const Point& a, const Point& b) { return pk::cross(a.x, a.y, b.x, b.y); }
Point sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y; }
bool coincide(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame;
}

// Rule S: where X lies relative to segment P->Q.
int placeOnSegment(const Point& x, const Point& p, const Point& q) {
  if (len(x, p) < kE) return 1;
  if (len(x, q) < kE) return 2;
  Point d = sub(q, p);
  // Measures along P->Q only, so X must already be near the line: P (0,0), Q (10,0), X (4,7) gives
  // s1 = 40, s2 = -60 and result 0, though X is 7 units off.
  double s1 = dot(sub(x, p), d), s2 = dot(sub(x, q), d);
  if ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) return 0;
  // Off the segment: -1 before P, -2 past Q.
  return s1 <= 0 ? -1 : -2;
}

// Rule I: intersection of segments P->Q and R->S.
bool intersect(const Point& p, const Point& q, const Point& r, const Point& s, Point* x) {
  double l1 = len(p, q), l2 = len(r, s);
  if (l1 <= 0.012 || l2 <= 0.012) return false;
  double a1 = p.y - q.y, b1 = q.x - p.x, c1 = q.x * p.y - p.x * q.y;
  double a2 = r.y - s.y, b2 = s.x - r.x, c2 = s.x * r.y - r.x * s.y;
  double tau = l1 + l2 < 10000 ? 1e-4 : 1e-6;
  // Equals l1 * l2 times the sine of the angle between the segments, so tau is the smallest sine
  // not treated as parallel.
  double det = a1 * b2 - a2 * b1;
  if (std::fabs(det) < l1 * l2 * tau) return false;
  x->x = (c1 * b2 - c2 * b1) / det;
  x->y = (a1 * c2 - a2 * c1) / det;
  // Hits up to kE past an end still count. The point has been written even when this gives false.
  return placeOnSegment(*x, p, q) >= 0 && placeOnSegment(*x, r, s) >= 0;
}

// Rule C: classification of Q against a polygon.
// 0 on a corner, 1 near a corner, 2 on an edge, 3 inside, -1 outside.
int classify(const Point& q, const Point* poly, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const Point& c0 = poly[i];
    const Point& c1 = poly[(i + 1) % n];
    if (coincide(q, c0) || coincide(q, c1)) return 0;
    if (len(q, c0) < kE || len(q, c1) < kE) return 1;
    Point a = sub(c0, q), b = sub(c1, q), c = sub(c0, c1);
    double ab = cross(a, b);
    if (std::fabs(ab) <= std::hypot(c.x, c.y) * kE && placeOnSegment(q, c0, c1) >= 0) return 2;
    // Neither length can be zero, since points within kE of a corner have returned above. The
    // clamp keeps rounding from pushing acos out of its domain.
    double cosv = dot(a, b) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y));
    cosv = std::fmax(-1.0, std::fmin(1.0, cosv));
    double ang = std::acos(cosv);
    sum += ab < 0 ? -ang : ang;
  }
  // The signed angles add up to a full turn either way round for an inside point and to about 0
  // outside, so the wide margin is enough.
  return std::fabs(std::fabs(sum) - kTwoPi) < 1.0 ? 3 : -1;
}

struct Cutter {
  PkPolygon& p;
  std::vector<int32_t>& loop;

  const Point& start(size_t pos) const { return p.p2[p.edges[loop[pos]].start]; }
  const Point& end(size_t pos) const { return p.p2[p.edges[loop[pos]].end]; }

  void dropShortEdges() {
    size_t pos = 0;
    while (pos < loop.size() && loop.size() > 1) {
      const PolygonEdge& e = p.edges[loop[pos]];
      if (coincide(p.p2[e.start], p.p2[e.end])) {
        int s = e.start;
        loop.erase(loop.begin() + pos);
        // The next edge takes over the dropped edge's start, which keeps the loop closed. pos
        // stays put so that this longer edge is tested too.
        p.edges[loop[pos % loop.size()]].start = s;
      } else {
        ++pos;
      }
    }
  }

  bool cornerPasses(const Point& p0, const Point& p1, const Point& p2) const {
    double c = cross(sub(p1, p0), sub(p2, p1));
    // p2 within kE of the line through p0 and p1 counts as straight and passes, even if it bends
    // slightly the wrong way.
    if (std::fabs(c) < len(p0, p1) * kE) c = 0;
    return p.sign * c >= 0;
  }

  double sideOfDiagonal(const Point& p0, const Point& p2, const Point& q) const {
    double c = cross(sub(p2, p0), sub(q, p0));
    if (std::fabs(c) < len(p0, p2) * kE) c = 0;
    // Positive means beyond the diagonal, away from the ear's tip p1; 0 means on it within kE.
    return p.sign * c;
  }

  // A loop corner other than the ear's own lies clearly inside the ear
  // triangle: the ear would cover a part of the polygon that is not its own
  // (such as a bridged hole), so it cannot be cut.
  bool cornerInside(size_t pos, const Point& p0, const Point& p1, const Point& p2) const {
    const int i0 = p.edges[loop[pos]].start, i1 = p.edges[loop[pos]].end;
    const int i2 = p.edges[loop[(pos + 1) % loop.size()]].end;
    const double l01 = len(p0, p1), l12 = len(p1, p2), l20 = len(p2, p0);
    const double minX = std::fmin(p0.x, std::fmin(p1.x, p2.x)), maxX = std::fmax(p0.x, std::fmax(p1.x, p2.x));
    const double minY = std::fmin(p0.y, std::fmin(p1.y, p2.y)), maxY = std::fmax(p0.y, std::fmax(p1.y, p2.y));
    for (int e : loop) {
      const int qi = p.edges[e].start;
      // Compared by point index, not loop position, so a second visit to one of the ear's points
      // is skipped as well.
      if (qi == i0 || qi == i1 || qi == i2) continue;
      const Point& q = p.p2[qi];
      if (q.x <= minX || q.x >= maxX || q.y <= minY || q.y >= maxY) continue;
      // The point must be more than kE inside all three sides; corners on the ear's border do not
      // block it.
      if (p.sign * cross(sub(p1, p0), sub(q, p0)) > l01 * kE &&
          p.sign * cross(sub(p2, p1), sub(q, p1)) > l12 * kE &&
          p.sign * cross(sub(p0, p2), sub(q, p2)) > l20 * kE)
        return true;
    }
    return false;
  }

  bool earPasses(size_t pos, const Point& p0, const Point& p1, const Point& p2) const {
    const Point d = sub(p2, p0);
    const double ld = len(p0, p2);
    if (std::fabs(cross(d, sub(p1, p0))) < ld * kE) return true;  // flat ear
    if (cornerInside(pos, p0, p1, p2)) return false;
    const Point tri[3] = {p0, p1, p2};
    const size_t nextPos = (pos + 1) % loop.size();
    // An edge can only meet the diagonal within e of the diagonal's box.
    const double lox = std::fmin(p0.x, p2.x) - 2 * kE, hix = std::fmax(p0.x, p2.x) + 2 * kE;
    const double loy = std::fmin(p0.y, p2.y) - 2 * kE, hiy = std::fmax(p0.y, p2.y) + 2 * kE;
    for (size_t k = 0; k < loop.size(); ++k) {
      if (k == pos || k == nextPos) continue;
      const Point &a = start(k), &b = end(k);
      if (std::fmax(a.x, b.x) < lox || std::fmin(a.x, b.x) > hix || std::fmax(a.y, b.y) < loy ||
          std::fmin(a.y, b.y) > hiy)
        continue;
      Point x;
      if (!intersect(p2, p0, a, b, &x)) continue;
      if (classify(a, tri, 3) == 3 || classify(b, tri, 3) == 3) return false;
      const bool nearP0 = len(x, p0) <= kE, nearP2 = len(x, p2) <= kE;
      Point y;
      // A crossing in the diagonal's middle blocks the ear if the edge reaches clearly beyond the
      // diagonal.
      if (!nearP0 && !nearP2) {
        if (sideOfDiagonal(p0, p2, a) > 0 || sideOfDiagonal(p0, p2, b) > 0) return false;
      } else if (nearP2 && !nearP0) {
        if (intersect(p1, p0, a, b, &y) && len(y, p0) > kE && len(y, p1) > kE) return false;
      } else {
        if (intersect(p2, p1, a, b, &y) && len(y, p1) > kE && len(y, p2) > kE) return false;
      }
    }
    return true;
  }

  void emit(PkFaceProc cb, void* user, const int* idx, const uint8_t* flags, int n,
            std::vector<float>& pts) const {
    if (n < 3 || !cb) return;
    // The buffer is reused for each piece, so the callback's pointer holds good only until the
    // next piece.
    pts.resize(3 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) pts[3 * i + c] = p.p3[3 * idx[i] + c];
    cb(n, pts.data(), flags, user);
  }
};

}  // namespace

extern "C" uint8_t QxMisc_Triangulate(PkPolygon* poly, int16_t maxCorners, PkFaceProc callback,
                                      void* user) {
  if (!poly || maxCorners < 3) return 0;
  try {
    Cutter cut{*poly, poly->outer};
    auto& loop = poly->outer;
    cut.dropShortEdges();
    std::vector<float> pts;
    size_t pos = 0, misses = 0;
    while (loop.size() > static_cast<size_t>(maxCorners)) {
      // Gives up after slightly more than a full round without a cut. Pieces already handed out
      // are not taken back, and the loop stays partly cut.
      if (misses >= loop.size() + 2) break;
      ++misses;
      const size_t nextPos = (pos + 1) % loop.size();
      PolygonEdge& ep = poly->edges[loop[pos]];
      const PolygonEdge& en = poly->edges[loop[nextPos]];
      const Point &p0 = poly->p2[ep.start], &p1 = poly->p2[ep.end], &p2 = poly->p2[en.end];
      if (cut.cornerPasses(p0, p1, p2) && cut.earPasses(pos, p0, p1, p2)) {
        const int idx[3] = {ep.start, ep.end, en.end};
        // Flag i belongs to the side from corner i to the next; the diagonal gets 0, here and as a
        // loop edge below.
        const uint8_t flags[3] = {ep.flag, en.flag, 0};
        cut.emit(callback, user, idx, flags, 3, pts);
        ep.end = en.end;
        ep.flag = 0;
        loop.erase(loop.begin() + nextPos);
        // When pos is the last edge, nextPos is 0 and erasing it shifts pos down: with 6 edges, 5
        // becomes 4, and the step below wraps to 0.
        if (nextPos < pos) --pos;
        misses = 0;
      }
      pos = (pos + 1) % loop.size();
    }
    if (loop.size() > static_cast<size_t>(maxCorners)) return 0;
    std::vector<int> idx;
    std::vector<uint8_t> flags;
    for (int e : loop) {
      idx.push_back(poly->edges[e].start);
      flags.push_back(poly->edges[e].flag);
    }
    // With maxCorners 4, a six-corner loop gives two triangles and then this quad. Fewer than
    // three corners left hands out nothing, yet the call returns 1.
    cut.emit(callback, user, idx.data(), flags.data(), static_cast<int>(idx.size()), pts);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}
