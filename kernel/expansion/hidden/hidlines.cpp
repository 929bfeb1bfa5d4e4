// The hidden-line engine: segments against faces, cut at the face outlines,
// judged piece by piece, pending pieces on a stack, joined output.
#include "kernel/expansion/hidden/hidlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/geometry/clip.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct TSeg {
  TVec3 a, b;
  size_t group;  // the face group at which testing resumes
};

struct TCut {
  TVec3 p;
  double t;  // squared plan distance from the segment start
};

double Len2(const TVec3& a, const TVec3& b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return dx * dx + dy * dy;
}

bool Near2D(const TVec3& a, const TVec3& b, double tol) { return Len2(a, b) <= tol * tol; }
bool Near3D(const TVec3& a, const TVec3& b, double tol) {
  const double dz = double(b.z) - a.z;
  return Len2(a, b) + dz * dz <= tol * tol;
}

TVec3 Lerp(const TVec3& a, const TVec3& b, double t) {
  return {float(a.x + (double(b.x) - a.x) * t), float(a.y + (double(b.y) - a.y) * t),
          float(a.z + (double(b.z) - a.z) * t)};
}

// Plan distance of p from the segment ab; the projection parameter in u.
double SegDistance(const TVec3& a, const TVec3& b, const TVec3& p, double& u) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
  u = l2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / l2 : 0;
  const double uc = std::clamp(u, 0.0, 1.0);
  const double ex = a.x + dx * uc - p.x, ey = a.y + dy * uc - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

// False only when both ends lie on one outer side of the box.
bool BoxesOverlap(const TVec3& a, const TVec3& b, const TVec3& mn, const TVec3& mx) {
  if (a.x < mn.x && b.x < mn.x) return false;
  if (a.x > mx.x && b.x > mx.x) return false;
  if (a.y < mn.y && b.y < mn.y) return false;
  if (a.y > mx.y && b.y > mx.y) return false;
  return true;
}

// The point where the line ab meets the plane; false when it runs along it.
bool LinePlane(const TVec3& a, const TVec3& b, const float pl[4], TVec3& out, double& t) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  const double den = pl[0] * dx + pl[1] * dy + pl[2] * dz;
  if (std::fabs(den) <= 1e-6) return false;
  t = -(pl[0] * double(a.x) + pl[1] * double(a.y) + pl[2] * double(a.z) + pl[3]) / den;
  out = Lerp(a, b, t);
  return true;
}

// Whether the piece pq lies along one edge of the outline.
bool PolygonHasEdge(const THidFace& f, const TVec3& p, const TVec3& q, double tol) {
  for (int k = 0; k < f.n; ++k) {
    const TVec3& a = f.p[k];
    const TVec3& b = f.p[(k + 1) % f.n];
    double u, v;
    if (SegDistance(a, b, p, u) < tol && SegDistance(a, b, q, v) < tol && u >= -1e-6 && u <= 1 + 1e-6 &&
        v >= -1e-6 && v <= 1 + 1e-6)
      return true;
  }
  return false;
}

bool NearEdges(const THidFace& f, const TVec3& p, double tol) {
  for (int k = 0; k < f.n; ++k) {
    double u;
    if (SegDistance(f.p[k], f.p[(k + 1) % f.n], p, u) < tol) return true;
  }
  return false;
}

// Inside or on the face's outline and not inside or on any of its holes.
bool InsideFace(const THidFace& f, const TVec3& p, double tol) {
  if (HidPointInPolygon(f.p, f.n, p, tol) < 0) return false;
  for (const THidFace& h : f.holes)
    if (p.x >= h.min.x - tol && p.x <= h.max.x + tol && p.y >= h.min.y - tol && p.y <= h.max.y + tol &&
        HidPointInPolygon(h.p, h.n, p, tol) >= 0)
      return false;
  return true;
}

// A uniform grid over the face groups' boxes: each cell lists the groups whose
// box meets it, so a segment meets only the groups listed in the cells under
// its box instead of every group of the cell. Groups too large for the grid
// (or with a box that is not a box) are listed once and always returned.
class TGroupGrid {
 public:
  void Build(const std::vector<THidGroup>& groups) {
    built_ = false;
    always_.clear();
    stamp_.assign(groups.size(), 0);
    query_ = 0;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    size_t boxed = 0;
    for (const THidGroup& g : groups) {
      if (g.flag || !Proper(g)) continue;
      x0 = std::min(x0, double(g.min.x));
      y0 = std::min(y0, double(g.min.y));
      x1 = std::max(x1, double(g.max.x));
      y1 = std::max(y1, double(g.max.y));
      ++boxed;
    }
    // A few groups are tested faster one by one.
    if (boxed < 32) return;
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    // About one cell per group, square cells where the extent allows.
    const double cells = std::min(double(boxed), double(1 << 20));
    nx_ = int(std::clamp(std::sqrt(cells * w / h), 1.0, 2048.0));
    ny_ = int(std::clamp(cells / nx_, 1.0, 2048.0));
    x0_ = x0;
    y0_ = y0;
    sx_ = nx_ / w;
    sy_ = ny_ / h;
    start_.assign(size_t(nx_) * ny_ + 1, 0);
    // Two passes: count the entries of each cell, then fill them in group order.
    const long limit = std::max<long>(64, long(nx_) * ny_ / 16);
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t gi = 0; gi < groups.size(); ++gi) {
        const THidGroup& g = groups[gi];
        if (g.flag) continue;
        if (!Proper(g)) {
          if (pass == 0) always_.push_back(uint32_t(gi));
          continue;
        }
        const int cx0 = Col(g.min.x), cx1 = Col(g.max.x), cy0 = Row(g.min.y), cy1 = Row(g.max.y);
        if (long(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > limit) {
          if (pass == 0) always_.push_back(uint32_t(gi));
          continue;
        }
        for (int cy = cy0; cy <= cy1; ++cy)
          for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t c = size_t(cy) * nx_ + cx;
            if (pass == 0) ++start_[c + 1];
            else entries_[fill_[c]++] = uint32_t(gi);
          }
      }
      if (pass == 0) {
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        entries_.assign(start_.back(), 0);
        fill_.assign(start_.begin(), start_.end() - 1);
      }
    }
    fill_.clear();
    built_ = true;
  }

  // The groups (ascending) whose boxes may meet the box of the segment ab,
  // and the box they were chosen by; false when every group must be tested.
  bool Query(const TVec3& a, const TVec3& b, std::vector<uint32_t>& out, TVec3& mn, TVec3& mx) {
    out.clear();
    if (!built_) return false;
    mn = {std::min(a.x, b.x), std::min(a.y, b.y), 0};
    mx = {std::max(a.x, b.x), std::max(a.y, b.y), 0};
    if (!std::isfinite(mn.x) || !std::isfinite(mn.y) || !std::isfinite(mx.x) || !std::isfinite(mx.y)) return false;
    if (++query_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      query_ = 1;
    }
    const int cx0 = Col(mn.x), cx1 = Col(mx.x), cy0 = Row(mn.y), cy1 = Row(mx.y);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        const size_t c = size_t(cy) * nx_ + cx;
        for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
          const uint32_t gi = entries_[k];
          if (stamp_[gi] != query_) {
            stamp_[gi] = query_;
            out.push_back(gi);
          }
        }
      }
    out.insert(out.end(), always_.begin(), always_.end());
    std::sort(out.begin(), out.end());
    return true;
  }

 private:
  static bool Proper(const THidGroup& g) {
    return std::isfinite(g.min.x) && std::isfinite(g.min.y) && std::isfinite(g.max.x) && std::isfinite(g.max.y) &&
           g.min.x <= g.max.x && g.min.y <= g.max.y;
  }
  // The cell column and row of a coordinate, clamped to the grid; rising with
  // the coordinate, so boxes that meet share a cell.
  int Col(float x) const { return Cell((double(x) - x0_) * sx_, nx_); }
  int Row(float y) const { return Cell((double(y) - y0_) * sy_, ny_); }
  static int Cell(double v, int n) {
    if (!(v > 0)) return 0;
    if (v >= n) return n - 1;
    return int(v);
  }

  bool built_ = false;
  int nx_ = 1, ny_ = 1;
  double x0_ = 0, y0_ = 0, sx_ = 1, sy_ = 1;
  std::vector<uint32_t> start_, entries_, fill_, always_, stamp_;
  uint32_t query_ = 0;
};

// The lines a cell has put out so far, in a uniform grid over the box of the
// segments the cell tests, for the joining: a line can only join with the
// lines listed in the cells that it crosses widened by the join reach.
// A line is listed in the cells it crosses, not in every cell of its box,
// and a query walks the cells the widened line crosses: a long slanting
// line (a wall's or a roof's edge in an axonometric view) crosses a few
// cells of each row, where its box covers a rectangle of them, and the
// lines of that rectangle are not near it. A line that could join another
// one passes within the join reach of it, so the cell of that point is one
// of those the query walks and the line is found. Only a line with an end
// that is not a number is listed once and always returned.
class TLineGrid {
 public:
  void Build(const std::vector<THidGroup>& faceGroups, const std::vector<THidGroup>& edgeGroups) {
    built_ = false;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    size_t segs = 0;
    auto add = [&](const TVec3& p) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      x0 = std::min(x0, double(p.x));
      y0 = std::min(y0, double(p.y));
      x1 = std::max(x1, double(p.x));
      y1 = std::max(y1, double(p.y));
    };
    for (const auto* groups : {&faceGroups, &edgeGroups})
      for (const THidGroup& g : *groups) {
        for (const THidFace& f : g.faces) {
          if (f.cls != 1) continue;
          for (int k = 0; k < f.n; ++k) add(f.p[k]);
          segs += size_t(f.n);
          for (const THidFace& h : f.holes) {
            for (int k = 0; k < h.n; ++k) add(h.p[k]);
            segs += size_t(h.n);
          }
        }
        for (const THidEdge& e : g.edges) {
          add(e.a);
          add(e.b);
          ++segs;
        }
      }
    if (segs < 64 || x0 > x1 || y0 > y1) return;
    const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
    const double cells = std::min(double(segs) / 2, double(1 << 18));
    nx_ = int(std::clamp(std::sqrt(cells * w / h), 1.0, 1024.0));
    ny_ = int(std::clamp(cells / nx_, 1.0, 1024.0));
    x0_ = x0;
    y0_ = y0;
    sx_ = nx_ / w;
    sy_ = ny_ / h;
    cells_.assign(size_t(nx_) * ny_, {});
    always_.clear();
    stamp_.clear();
    query_ = 0;
    built_ = true;
  }
  bool Built() const { return built_; }

  // Lists line number k (counted from the cell's first line) in the cells
  // it crosses.
  void Add(const TVec3& a, const TVec3& b, uint32_t k) {
    stamp_.resize(size_t(k) + 1, 0);
    if (!Finite(a, b)) {
      always_.push_back(k);
      return;
    }
    ForCells(a, b, 0, [&](size_t c) { cells_[c].push_back(k); });
  }

  // The lines (ascending) listed in the cells that the line ab widened by
  // pad crosses: every line that passes within pad of ab (less a hundredth
  // of a cell); false when every line must be tried.
  bool Query(const TVec3& a, const TVec3& b, double pad, std::vector<uint32_t>& out) {
    out.clear();
    if (!Finite(a, b)) return false;
    if (++query_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      query_ = 1;
    }
    ForCells(a, b, pad, [&](size_t c) {
      for (uint32_t k : cells_[c])
        if (stamp_[k] != query_) {
          stamp_[k] = query_;
          out.push_back(k);
        }
    });
    out.insert(out.end(), always_.begin(), always_.end());
    std::sort(out.begin(), out.end());
    return true;
  }

 private:
  static bool Finite(const TVec3& a, const TVec3& b) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
  }
  // Each cell (once) that the line ab widened by pad crosses, row by row:
  // the columns under the part of the widened line within the row's band,
  // the band and the columns widened by another hundredth of a cell against
  // rounding. A line from one row to another crosses few cells of each,
  // where its box covers a rectangle of them.
  template <class F>
  void ForCells(const TVec3& a, const TVec3& b, double pad, F&& fn) const {
    const double ax = a.x, ay = a.y, dx = double(b.x) - ax, dy = double(b.y) - ay;
    const double px = pad + 0.01 / sx_, py = pad + 0.01 / sy_;
    const int cy0 = Row(std::min(ay, ay + dy) - py), cy1 = Row(std::max(ay, ay + dy) + py);
    for (int cy = cy0; cy <= cy1; ++cy) {
      double xl = std::min(ax, ax + dx), xh = std::max(ax, ax + dx);
      if (cy0 != cy1 && dy != 0) {
        // The first and the last row reach out to wherever the line ends.
        const double yl = cy == cy0 ? -1e300 : y0_ + cy / sy_ - py;
        const double yh = cy == cy1 ? 1e300 : y0_ + (cy + 1) / sy_ + py;
        const double t0 = std::clamp((yl - ay) / dy, 0.0, 1.0), t1 = std::clamp((yh - ay) / dy, 0.0, 1.0);
        xl = ax + dx * std::min(t0, t1);
        xh = ax + dx * std::max(t0, t1);
        if (xl > xh) std::swap(xl, xh);
      }
      const int cx0 = Col(xl - px), cx1 = Col(xh + px);
      for (int cx = cx0; cx <= cx1; ++cx) fn(size_t(cy) * nx_ + cx);
    }
  }
  int Col(double x) const { return Cell((x - x0_) * sx_, nx_); }
  int Row(double y) const { return Cell((y - y0_) * sy_, ny_); }
  static int Cell(double v, int n) {
    if (!(v > 0)) return 0;
    if (v >= n) return n - 1;
    return int(v);
  }

  bool built_ = false;
  int nx_ = 1, ny_ = 1;
  double x0_ = 0, y0_ = 0, sx_ = 1, sy_ = 1;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> always_, stamp_;
  uint32_t query_ = 0;
};

class TCellWork {
 public:
  TCellWork(const std::vector<THidGroup>& faces, const std::vector<THidGroup>& edges, const THidLineOptions& o,
            double tol, const TVec3& lo,
            const TVec3& hi, int16_t col, int16_t row, THidRun& run, IHidLineSink& sink)
      : faces_(faces), o_(o), tol_(tol), lo_(lo), hi_(hi), col_(col), row_(row), run_(run), sink_(sink) {
    if (!o.noIndex) index_.Build(faces);
    if (!o.noIndex && (o.joinFlags & kHidJoinCell)) joinIndex_.Build(faces, edges);
    if ((o.joinFlags & kHidJoinAcross) && o.grid) {
      const int16_t rows = std::max<int16_t>(1, o.rows);
      const int16_t left = int16_t(rows * (col - 1) + row), below = int16_t(rows * col + row - 1);
      for (size_t k = 0; k < run.lines.size(); ++k) {
        const THidOutLine& l = run.lines[k];
        if (o.noIndex || (l.cell == left && (l.border & kHidBorderRight)) ||
            (l.cell == below && (l.border & kHidBorderTop)))
          borderLines_.push_back(uint32_t(k));
      }
    }
    rows_ = o.grid ? std::max<int16_t>(1, o.rows) : 1;
    cell_ = int16_t(rows_ * col + row);
    cellStart_ = run.lines.size();
  }

  // One segment of the source group against all faces, with its pieces.
  void TestSegment(const TVec3& a, const TVec3& b, const THidFace* own, const THidGroup& src, int16_t group,
                   bool fromFaces) {
    if (Len2(a, b) <= tol_ * tol_) return;
    own_ = own;
    src_ = &src;
    group_ = group;
    fromFaces_ = fromFaces;
    pending_.clear();
    TSeg cur{a, b, 0};
    // The rule walks every face group in file order with the box test first;
    // here only the groups the grid lists near the segment are walked, still
    // in file order. The others fail the box test, so the lines are the same
    // (HidLines.GroupGridGivesTheLinesOfTestingEveryGroup), but the time no
    // longer grows with segments times groups.
    // The groups whose boxes may meet the segment's box, in their order; every
    // piece of the segment lies within that box, so the list serves them all.
    // A piece found outside it (which rounding cannot make, but a list that
    // lost a group would change the picture) goes on through every group.
    TVec3 qmin{}, qmax{};
    const bool indexed = index_.Query(a, b, candidates_, qmin, qmax);
    for (;;) {
      bool hidden = false;
      bool everyGroup = !indexed || !Within(cur, qmin, qmax);
      size_t next = everyGroup ? cur.group : size_t(0);
      size_t ci = everyGroup ? 0 : size_t(std::lower_bound(candidates_.begin(), candidates_.end(), cur.group) -
                                           candidates_.begin());
      while (!hidden) {
        size_t gi;
        if (everyGroup) {
          if (next >= faces_.size()) break;
          gi = next++;
        } else {
          if (ci >= candidates_.size()) break;
          gi = candidates_[ci++];
        }
        const THidGroup& g = faces_[gi];
        if (g.flag || !BoxesOverlap(cur.a, cur.b, g.min, g.max)) continue;
        for (const THidFace& f : g.faces) {
          if (&f == own_ || f.cls != 1 || f.facing == 0 || !BoxesOverlap(cur.a, cur.b, f.min, f.max)) continue;
          if (ClipByFace(cur, f, gi)) {
            hidden = true;
            break;
          }
        }
        if (!hidden && !everyGroup && !Within(cur, qmin, qmax)) {
          everyGroup = true;
          next = gi + 1;
        }
      }
      if (!hidden) Output(cur.a, cur.b, false);
      if (pending_.empty() || run_.stop) break;
      const TSeg done = cur;
      cur = pending_.back();
      pending_.pop_back();
      if (Near3D(cur.a, done.a, tol_) && Near3D(cur.b, done.b, tol_) && pending_.empty()) break;
    }
    pending_.clear();
  }

 private:
  // True when the face hides the whole segment; otherwise the segment may
  // have been shortened to its visible part, with other parts pending.
  bool ClipByFace(TSeg& cur, const THidFace& f, size_t gi) {
    const int sa = HidPlaneSide(cur.a, f.plane, tol_), sb = HidPlaneSide(cur.b, f.plane, tol_);
    if (o_.planeCut) {
      if (sa >= 0 && sb >= 0) return false;
      if (!(sa <= 0 && sb <= 0)) {
        TVec3 c;
        double t;
        if (LinePlane(cur.a, cur.b, f.plane, c, t)) {
          const bool inside = t > 1e-9 && t < 1 - 1e-9 && !Near2D(c, cur.a, tol_) && !Near2D(c, cur.b, tol_);
          if (inside) {
            if (InsideFace(f, c, tol_)) {
              // The part behind waits; the front part goes on.
              const bool aBehind = sa < 0;
              pending_.push_back({aBehind ? cur.a : cur.b, c, gi});
              if (aBehind) cur.a = c;
              else cur.b = c;
              return false;
            }
          } else {
            const double da = std::fabs(double(c.x) - cur.a.x) + std::fabs(double(c.y) - cur.a.y);
            const double db = std::fabs(double(c.x) - cur.b.x) + std::fabs(double(c.y) - cur.b.y);
            if ((da > db ? sa : sb) >= 0) return false;
          }
        }
      }
    } else if ((sa == 1 && sb >= 0) || (sb == 1 && sa >= 0)) {
      return false;
    }
    // The cut list: start, the crossings with the outline and the holes, end.
    TCut cuts[kHidMaxCuts + 2];
    int n = 0;
    cuts[n++] = {cur.a, 0};
    const double dx = double(cur.b.x) - cur.a.x, dy = double(cur.b.y) - cur.a.y;
    bool full = false;
    auto cutBy = [&](const TVec3* pts, int count) {
      for (int k = 0; k < count && !full; ++k) {
        const TVec3& p = pts[k];
        const TVec3& q = pts[(k + 1) % count];
        const double ex = double(q.x) - p.x, ey = double(q.y) - p.y;
        const double den = dx * ey - dy * ex;
        if (std::fabs(den) < 1e-12) continue;
        const double wx = double(p.x) - cur.a.x, wy = double(p.y) - cur.a.y;
        const double t = (wx * ey - wy * ex) / den, u = (wx * dy - wy * dx) / den;
        const double len = std::sqrt(dx * dx + dy * dy), elen = std::sqrt(ex * ex + ey * ey);
        const double et = len > 0 ? tol_ / len : 0, eu = elen > 0 ? tol_ / elen : 0;
        if (t < -et || t > 1 + et || u < -eu || u > 1 + eu) continue;
        const TVec3 x = Lerp(cur.a, cur.b, std::clamp(t, 0.0, 1.0));
        if (Near2D(x, cur.a, tol_) || Near2D(x, cur.b, tol_)) continue;
        bool listed = false;
        for (int m = 1; m < n && !listed; ++m) listed = Near2D(x, cuts[m].p, tol_);
        if (listed) continue;
        if (n - 1 >= kHidMaxCuts) {
          sink_.TooManyCuts();
          full = true;
          break;
        }
        cuts[n++] = {x, Len2(cur.a, x)};
      }
    };
    cutBy(f.p, f.n);
    for (const THidFace& h : f.holes)
      if (BoxesOverlap(cur.a, cur.b, h.min, h.max)) cutBy(h.p, h.n);
    // Shell sort of the crossings by their distance from the start.
    int gap = 1;
    while (gap < (n - 1) / 3) gap = 3 * gap + 1;
    for (; gap > 0; gap /= 3)
      for (int i = 1 + gap; i < n; ++i)
        for (int j = i; j - gap >= 1 && cuts[j - gap].t > cuts[j].t; j -= gap) std::swap(cuts[j], cuts[j - gap]);
    cuts[n++] = {cur.b, Len2(cur.a, cur.b)};
    // Piece flags by the pieces' midpoints.
    bool visible[kHidMaxCuts + 1];
    for (int k = 0; k + 1 < n; ++k) {
      const TVec3 m = Lerp(cuts[k].p, cuts[k + 1].p, 0.5);
      visible[k] = HidPlaneSide(m, f.plane, tol_) >= 0 || PolygonHasEdge(f, cuts[k].p, cuts[k + 1].p, tol_) ||
                   NearEdges(f, m, tol_) || !InsideFace(f, m, tol_);
    }
    // Runs: visible ones wait, hidden ones are drawn in the hidden style.
    bool anyVisible = false;
    for (int k = 0; k + 1 < n;) {
      int e = k;
      while (e + 1 < n - 1 && visible[e + 1] == visible[k]) ++e;
      if (visible[k]) {
        pending_.push_back({cuts[k].p, cuts[e + 1].p, gi});
        anyVisible = true;
      } else if (o_.drawHidden) {
        Output(cuts[k].p, cuts[e + 1].p, true);
      }
      k = e + 1;
    }
    if (!anyVisible) return true;
    cur.a = pending_.back().a;
    cur.b = pending_.back().b;
    pending_.pop_back();
    return false;
  }

  static bool Joinable(const THidOutLine& n, const THidOutLine& o, int16_t flags) {
    if (o.dead || o.hidden != n.hidden || o.linetype != n.linetype) return false;
    if (n.linetype != 1 && o.factor != n.factor) return false;
    if (!(flags & kHidJoinAnyColour) && o.color != n.color) return false;
    return true;
  }

  // Joins the new line with an older collinear one that overlaps or touches
  // it; the older one is marked dead.
  static bool Join(THidOutLine& n, THidOutLine& o, int16_t flags) {
    if (!Joinable(n, o, flags)) return false;
    const double dx = double(n.b.x) - n.a.x, dy = double(n.b.y) - n.a.y, d2 = dx * dx + dy * dy;
    if (d2 <= 0) return false;
    const double len = std::sqrt(d2), e = kHidJoinTolerance / len;
    if (e >= 1) return false;
    auto param = [&](const TVec3& p, double& off) {
      const double px = double(p.x) - n.a.x, py = double(p.y) - n.a.y;
      off = std::fabs(px * dy - py * dx) / len;
      return (px * dx + py * dy) / d2;
    };
    double oa, ob;
    const double s = param(o.a, oa), t = param(o.b, ob);
    if (oa >= kHidJoinTolerance || ob >= kHidJoinTolerance) return false;
    if (!(std::min(s, t) < 1 + e && std::max(s, t) > -e)) return false;
    TVec3 lo = n.a, hi = n.b;
    double l = 0, h = 1;
    for (auto [p, u] : {std::pair<TVec3, double>{o.a, s}, {o.b, t}}) {
      if (u < l) l = u, lo = p;
      if (u > h) h = u, hi = p;
    }
    n.a = lo;
    n.b = hi;
    n.border |= o.border;
    if (o.id[0] || o.id[1]) {
      n.id[0] = o.id[0];
      n.id[1] = o.id[1];
    }
    o.dead = true;
    return true;
  }

  uint8_t BorderFlags(const TVec3& a, const TVec3& b) const {
    auto on = [](float v, float at) { return std::fabs(double(v) - at) <= 1e-5 * (1 + std::fabs(double(at))); };
    uint8_t f = 0;
    if (on(a.x, lo_.x) || on(b.x, lo_.x)) f |= kHidBorderLeft;
    if (on(a.y, lo_.y) || on(b.y, lo_.y)) f |= kHidBorderBottom;
    if (on(a.x, hi_.x) || on(b.x, hi_.x)) f |= kHidBorderRight;
    if (on(a.y, hi_.y) || on(b.y, hi_.y)) f |= kHidBorderTop;
    return f;
  }

  void Output(TVec3 a, TVec3 b, bool hidden) {
    if (run_.stop) return;
    a.z = b.z = 0;
    if (Len2(a, b) <= 1e-6) return;
    if (o_.windowClip) {
      TVec3 mn{lo_.x, lo_.y, 0}, mx{hi_.x, hi_.y, 0};
      if (!ClipLine(a, b, mn, false, mx)) return;
      if (Len2(a, b) <= 1e-6) return;
    }
    if (penGroup_ != group_ || penFaces_ != fromFaces_) {
      penGroup_ = group_;
      penFaces_ = fromFaces_;
      sink_.Pen(src_->entity, color_, linetype_, factor_);
    }
    THidOutLine l{};
    l.a = a;
    l.b = b;
    l.hidden = hidden ? 1 : 0;
    l.border = BorderFlags(a, b);
    l.cell = cell_;
    l.entity = src_->entity;
    l.group = group_;
    l.faces = fromFaces_;
    l.color = color_;
    l.linetype = linetype_;
    l.factor = factor_;
    if (l.border & (kHidBorderTop | kHidBorderRight)) {
      if (++run_.idLow >= 32767) {
        run_.idLow = 1;
        ++run_.idHigh;
      }
      l.id[0] = run_.idLow;
      l.id[1] = run_.idHigh;
    }
    sink_.Line(l);
    if ((o_.joinFlags & kHidJoinCell) && !joinIndex_.Built()) {
      for (size_t k = cellStart_; k < run_.lines.size(); ++k) Join(l, run_.lines[k], o_.joinFlags);
    } else if (o_.joinFlags & kHidJoinCell) {
      // The older lines in their order, as above, but only those near the
      // line (the rule walks all of the cell's lines; the far ones cannot
      // join, so the result is the same); a join changes the line, so the
      // near ones are looked up again and the walk goes on after the joined one.
      size_t from = 0;
      for (;;) {
        bool joined = false;
        if (!joinIndex_.Query(l.a, l.b, kJoinReach, nearLines_)) {
          for (size_t k = cellStart_ + from; k < run_.lines.size(); ++k) Join(l, run_.lines[k], o_.joinFlags);
          break;
        }
        for (auto it = std::lower_bound(nearLines_.begin(), nearLines_.end(), uint32_t(from));
             it != nearLines_.end(); ++it) {
          from = size_t(*it) + 1;
          if (Join(l, run_.lines[cellStart_ + *it], o_.joinFlags)) {
            joined = true;
            break;
          }
        }
        if (!joined) break;
      }
    }
    if ((o_.joinFlags & kHidJoinAcross) && o_.grid) {
      const int16_t left = int16_t(rows_ * (col_ - 1) + row_), below = int16_t(rows_ * col_ + row_ - 1);
      // Only lines of the left cell on its right border or of the lower cell
      // on its upper border can join; the older lines are walked in order.
      for (const uint32_t k : borderLines_) {
        THidOutLine& old = run_.lines[k];
        if ((l.border & kHidBorderLeft) && col_ > 0 && old.cell == left && (old.border & kHidBorderRight))
          Join(l, old, o_.joinFlags);
        else if ((l.border & kHidBorderBottom) && row_ > 0 && old.cell == below && (old.border & kHidBorderTop))
          Join(l, old, o_.joinFlags);
      }
    }
    if (joinIndex_.Built()) joinIndex_.Add(l.a, l.b, uint32_t(run_.lines.size() - cellStart_));
    run_.lines.push_back(l);
  }

  static bool Within(const TSeg& s, const TVec3& mn, const TVec3& mx) {
    return std::min(s.a.x, s.b.x) >= mn.x && std::max(s.a.x, s.b.x) <= mx.x && std::min(s.a.y, s.b.y) >= mn.y &&
           std::max(s.a.y, s.b.y) <= mx.y;
  }

  const std::vector<THidGroup>& faces_;
  TGroupGrid index_;
  std::vector<uint32_t> candidates_;
  // A line joins only lines whose ends lie within the join tolerance of it,
  // across and along: those meet its box widened by the tolerance times the
  // square root of two; the reach is wider to leave room for rounding.
  static constexpr double kJoinReach = 4 * kHidJoinTolerance;
  TLineGrid joinIndex_;
  std::vector<uint32_t> nearLines_;
  std::vector<uint32_t> borderLines_;  // the older cells' lines a line on the border may join
  const THidLineOptions& o_;
  double tol_;
  TVec3 lo_, hi_;
  int16_t col_, row_, rows_ = 1, cell_ = 0;
  THidRun& run_;
  IHidLineSink& sink_;
  size_t cellStart_ = 0;
  std::vector<TSeg> pending_;
  const THidFace* own_ = nullptr;
  const THidGroup* src_ = nullptr;
  int16_t group_ = -1;
  bool fromFaces_ = true;
  int16_t penGroup_ = -2;
  bool penFaces_ = false;
  int16_t color_ = 7, linetype_ = 1;
  float factor_ = 1;
};

}  // namespace

int HidPlaneSide(const TVec3& p, const float pl[4], double tol) {
  if (pl[2] == 0) return 1;
  const double zf = (-double(pl[0]) * p.x - double(pl[1]) * p.y - pl[3]) / pl[2];
  const double diff = double(p.z) - zf;
  if (std::fabs(diff) < tol || std::fabs(diff) < (std::fabs(double(p.z)) + 1) * 1e-6) return 0;
  return diff > 0 ? 1 : -1;
}

int HidPointInPolygon(const TVec3* v, int n, const TVec3& p, double tol) {
  double sum = 0;
  for (int k = 0; k < n; ++k) {
    const TVec3& a = v[k];
    const TVec3& b = v[(k + 1) % n];
    if (Near2D(a, b, tol)) {
      if (Near2D(a, p, tol)) return 0;
      continue;
    }
    const double ux = double(a.x) - p.x, uy = double(a.y) - p.y, wx = double(b.x) - p.x, wy = double(b.y) - p.y;
    const double lu = std::sqrt(ux * ux + uy * uy), lw = std::sqrt(wx * wx + wy * wy);
    const double cross = ux * wy - uy * wx;
    const double elen = std::sqrt(Len2(a, b));
    double u;
    if (std::fabs(cross) < elen * tol && SegDistance(a, b, p, u) < tol && u >= 0 && u <= 1) return 0;
    if (lu < 1e-12 || lw < 1e-12) return 0;
    const double c = std::clamp((ux * wx + uy * wy) / (lu * lw), -1.0, 1.0);
    const double ang = std::acos(c);
    sum += cross >= 0 ? ang : -ang;
  }
  return std::fabs(std::fabs(sum) - 2 * kPi) >= 1 ? -1 : 1;
}

double HidTolerance(double size, double divisor) {
  double t = size > 0 && divisor > 0 ? size / divisor : 0.01;
  return std::clamp(t, 0.12, 0.35);
}

void HidComputeCell(const std::vector<THidGroup>& faceGroups, const std::vector<THidGroup>& edgeGroups,
                    const THidLineOptions& opts, double tol, const TVec3& lo, const TVec3& hi, int16_t col,
                    int16_t row, THidRun& run, IHidLineSink& sink) {
  TCellWork w(faceGroups, edgeGroups, opts, tol, lo, hi, col, row, run, sink);
  auto poll = [&] {
    ++run.processed;
    if (sink.Break()) run.stop = true;
    return !run.stop;
  };
  for (int pass = 0; pass < 2 && !run.stop; ++pass) {
    const std::vector<THidGroup>& groups = pass == 0 ? faceGroups : edgeGroups;
    for (size_t gi = 0; gi < groups.size() && !run.stop; ++gi) {
      const THidGroup& g = groups[gi];
      for (const THidFace& f : g.faces) {
        if (f.cls != 1) continue;
        for (int k = 0; k < f.n && !run.stop; ++k)
          if (f.flag[k]) w.TestSegment(f.p[k], f.p[(k + 1) % f.n], &f, g, int16_t(gi), pass == 0);
        // The rims of the face's holes.
        for (const THidFace& h : f.holes)
          for (int k = 0; k < h.n && !run.stop; ++k)
            if (h.flag[k]) w.TestSegment(h.p[k], h.p[(k + 1) % h.n], &f, g, int16_t(gi), pass == 0);
        if (!poll()) break;
      }
      for (const THidEdge& e : g.edges) {
        if (run.stop) break;
        w.TestSegment(e.a, e.b, nullptr, g, int16_t(gi), pass == 0);
        if (!poll()) break;
      }
    }
  }
}

std::vector<THidOutLine> HidLiveLines(const THidRun& run) {
  std::vector<THidOutLine> out;
  for (const THidOutLine& l : run.lines)
    if (!l.dead) out.push_back(l);
  return out;
}
