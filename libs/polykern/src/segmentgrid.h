// Spatial indexes of the kernel: a grid of segments and runs of segments
// along x, so that the segments that may meet a given one are found without
// a walk over all of them, and a flat hash table from 64-bit keys to numbers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pk {

// Open addressing with linear probing; keys are any 64-bit values. A slot
// holds a value and the low 32 bits of its key's hash (8 bytes, so that
// many fit in the caches): keys whose hashes agree in those bits share one
// entry. The point cells bear that, since a cell's points are each tested
// by their distance.
class FlatHash {
 public:
  // The value stored for key (or a key sharing its entry), or -1.
  int find(uint64_t key) const {
    if (used_ == 0) return -1;
    const uint32_t tag = tagOf(key);
    for (size_t i = tag & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.val < 0) return -1;
      if (s.tag == tag) return s.val;
    }
  }
  // Asks early for the slot where a search for key starts; a hint only.
  // Always inlined: a call of it alone is taken for one without effect and
  // dropped by the compiler.
  [[gnu::always_inline]] void prefetch(uint64_t key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[tagOf(key) & mask_]);
  }
  // Stores value for key unless the key is there; returns the stored value.
  int insert(uint64_t key, int value) { return place(tagOf(key), value, false); }
  // Stores value for key; returns the value stored before, or -1.
  int exchange(uint64_t key, int value) { return place(tagOf(key), value, true); }
  // Empties the table. It keeps room for as many keys as it held, unless
  // that is very large: a table grown by one large job is not wiped whole
  // for every small one after it.
  void clear() {
    if (used_ == 0) return;  // empty already: keeps the room it has
    size_t fit = 16;
    while (fit < 2 * used_ + 2) fit *= 2;
    if (slots_.size() > (size_t{1} << 22)) {
      slots_.clear();
      slots_.shrink_to_fit();
      mask_ = 0;
    } else if (slots_.size() > 4 * fit) {
      std::vector<Slot>(fit).swap(slots_);
      mask_ = fit - 1;
    } else {
      std::fill(slots_.begin(), slots_.end(), Slot{});
    }
    used_ = 0;
  }
  // Room for n keys without growing.
  void reserve(size_t n) {
    size_t cap = 16;
    while (cap < 2 * n + 2) cap *= 2;
    if (cap > slots_.size()) rehash(cap);
  }

 private:
  struct Slot {
    uint32_t tag = 0;
    int val = -1;
  };
  std::vector<Slot> slots_;
  size_t used_ = 0, mask_ = 0;
  static uint32_t tagOf(uint64_t k) {
    k ^= k >> 33, k *= 0xff51afd7ed558ccdULL, k ^= k >> 33, k *= 0xc4ceb9fe1a85ec53ULL, k ^= k >> 33;
    return static_cast<uint32_t>(k);
  }
  int place(uint32_t tag, int value, bool replace) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    for (size_t i = tag & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.val < 0) {
        s.tag = tag, s.val = value, ++used_;
        return replace ? -1 : value;
      }
      if (s.tag == tag) {
        const int old = s.val;
        if (replace) s.val = value;
        return old;
      }
    }
  }
  void grow() { rehash(std::max<size_t>(16, slots_.size() * 2)); }
  void rehash(size_t cap) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    used_ = 0;
    for (const Slot& s : old)
      if (s.val >= 0) place(s.tag, s.val, false);
  }
};

// Sorts the m items at a by before(x, y), where place(x) is a number that
// never decreases in that order (a place along a segment). Many items are
// first dealt into as many buckets by place, so that the sort that follows
// moves each only within its bucket; items crowded in a few buckets get a
// full sort.
template <class T, class Place, class Before>
void sortByPlace(T* a, size_t m, std::vector<T>& dealt, std::vector<int>& bucketStart, Place place, Before before) {
  if (m < 2) return;
  double lo = place(a[0]), hi = lo;
  for (size_t k = 1; k < m; ++k) lo = std::min(lo, place(a[k])), hi = std::max(hi, place(a[k]));
  if (m <= 32 || !(hi > lo) || !std::isfinite(hi - lo)) return std::sort(a, a + m, before);
  const double scale = static_cast<double>(m - 1) / (hi - lo);
  auto bucket = [&](const T& x) { return std::min(static_cast<size_t>((place(x) - lo) * scale), m - 1); };
  bucketStart.assign(m + 1, 0);
  for (size_t k = 0; k < m; ++k) ++bucketStart[bucket(a[k]) + 1];
  int largest = 0;
  for (size_t b = 1; b <= m; ++b) largest = std::max(largest, bucketStart[b]), bucketStart[b] += bucketStart[b - 1];
  dealt.resize(m);
  for (size_t k = 0; k < m; ++k) dealt[static_cast<size_t>(bucketStart[bucket(a[k])]++)] = a[k];
  std::copy(dealt.begin(), dealt.end(), a);
  if (largest > 32) return std::sort(a, a + m, before);
  // Out of order only within buckets: one pass of insertion.
  for (size_t i = 1; i < m; ++i) {
    const T x = a[i];
    size_t j = i;
    for (; j > 0 && before(x, a[j - 1]); --j) a[j] = a[j - 1];
    a[j] = x;
  }
}

// A uniform grid over a box. Segments are added, then the grid is built;
// each segment is filed in the cells its path (widened by a margin) passes
// through.
class SegmentGrid {
 public:
  // Box of every segment to be filed, the expected number of segments and
  // the margin by which a segment's path is widened.
  SegmentGrid() = default;
  SegmentGrid(double minX, double minY, double maxX, double maxY, size_t count, double margin) {
    reset(minX, minY, maxX, maxY, count, margin);
  }
  // Empties the grid for a new box; it keeps its room.
  void reset(double minX, double minY, double maxX, double maxY, size_t count, double margin) {
    minX_ = minX, minY_ = minY, margin_ = margin;
    segs_.clear();
    round_ = 0;
    std::fill(stamp_.begin(), stamp_.end(), 0);
    const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
    // About two cells per segment, never more than a few million.
    const double cells = std::clamp(2.0 * static_cast<double>(count), 1.0, 4.0e6);
    const double side = std::sqrt(w * h / cells);
    cols_ = std::clamp(static_cast<int>(w / side) + 1, 1, 4096);
    rows_ = std::clamp(static_cast<int>(h / side) + 1, 1, 4096);
    cw_ = w / cols_;
    ch_ = h / rows_;
    segs_.reserve(count);
  }

  void add(int id, double px, double py, double qx, double qy) { segs_.push_back({id, px, py, qx, qy}); }

  // Files every segment added: cells as ranges of one flat list.
  void build() {
    start_.assign(static_cast<size_t>(cols_) * rows_ + 1, 0);
    for (const Seg& s : segs_) visit(s.px, s.py, s.qx, s.qy, [&](size_t c) { ++start_[c + 1]; });
    for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    ids_.resize(start_.back());
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (const Seg& s : segs_) visit(s.px, s.py, s.qx, s.qy, [&](size_t c) { ids_[fill[c]++] = s.id; });
    segs_.clear();
  }

  // Calls fn(id) once for every segment above `after` filed in a cell that
  // the path from p to q passes through.
  template <class Fn>
  void query(double px, double py, double qx, double qy, Fn&& fn, int after = -1) {
    ++round_;
    visit(px, py, qx, qy, [&](size_t c) {
      for (int k = start_[c]; k < start_[c + 1]; ++k) {
        const int id = ids_[k];
        if (id <= after) continue;
        if (static_cast<size_t>(id) >= stamp_.size()) stamp_.resize(static_cast<size_t>(id) * 2 + 16, 0);
        if (stamp_[id] == round_) continue;
        stamp_[id] = round_;
        fn(id);
      }
    });
  }

 private:
  struct Seg {
    int id;
    double px, py, qx, qy;
  };
  double minX_ = 0, minY_ = 0, margin_ = 0;
  double cw_ = 1, ch_ = 1;
  int cols_ = 1, rows_ = 1;
  std::vector<Seg> segs_;
  std::vector<int> start_, ids_;
  std::vector<int> stamp_;
  int round_ = 0;

  int col(double x) const {
    return static_cast<int>(std::clamp(std::floor((x - minX_) / cw_), 0.0, cols_ - 1.0));
  }
  int row(double y) const {
    return static_cast<int>(std::clamp(std::floor((y - minY_) / ch_), 0.0, rows_ - 1.0));
  }

  // The cells of the path column by column: within each column the rows the
  // segment covers there, widened by the margin.
  template <class Fn>
  void visit(double px, double py, double qx, double qy, Fn&& fn) const {
    if (px > qx) {
      std::swap(px, qx);
      std::swap(py, qy);
    }
    const int c0 = col(px - margin_), c1 = col(qx + margin_);
    const double dx = qx - px, dy = qy - py;
    for (int c = c0; c <= c1; ++c) {
      double ya = py, yb = qy;
      if (dx > 0 && c0 != c1) {
        const double x0 = std::max(px, minX_ + c * cw_ - margin_), x1 = std::min(qx, minX_ + (c + 1) * cw_ + margin_);
        const double s0 = std::clamp((x0 - px) / dx, 0.0, 1.0), s1 = std::clamp((x1 - px) / dx, 0.0, 1.0);
        ya = py + dy * s0;
        yb = py + dy * s1;
      }
      const int r0 = row(std::min(ya, yb) - margin_), r1 = row(std::max(ya, yb) + margin_);
      for (int r = r0; r <= r1; ++r) fn(static_cast<size_t>(r) * cols_ + c);
    }
  }
};

// Boxes of segments given in the order of their outlines (a group per
// outline), widened by a margin. Consecutive segments that all go right, or
// all left, form a run whose boxes follow one another along x, so that two
// runs meet in one merge: outlines made of few runs (smooth ones) find the
// pairs of segments that may meet in linear time.
class RunIndex {
 public:
  struct Box {
    double x0, y0, x1, y1;
  };
  static bool apart(const Box& a, const Box& b) { return b.x1 < a.x0 || b.x0 > a.x1 || b.y1 < a.y0 || b.y0 > a.y1; }

  explicit RunIndex(double margin = 0) : margin_(margin) {}
  // Empties the index; it keeps its room.
  void reset(double margin) {
    margin_ = margin;
    boxes_.clear(), group_.clear(), dir_.clear();
  }

  void add(int group, double px, double py, double qx, double qy) {
    boxes_.push_back({std::min(px, qx) - margin_, std::min(py, qy) - margin_, std::max(px, qx) + margin_,
                      std::max(py, qy) + margin_});
    group_.push_back(group);
    dir_.push_back(qx > px ? 1 : qx < px ? -1 : 0);
  }
  const Box& box(int i) const { return boxes_[i]; }

  // The most runs worth merging pairwise: beyond it a grid is faster.
  size_t runLimit() const {
    return std::max<size_t>(64, static_cast<size_t>(8 * std::sqrt(static_cast<double>(boxes_.size()))));
  }

  // Cuts the segments into runs; false when there are more than maxRuns.
  bool build(size_t maxRuns) {
    runCount_ = 0;
    for (size_t i = 0; i < boxes_.size();) {
      if (runCount_ == runs_.size()) runs_.emplace_back();
      Run& r = runs_[runCount_++];
      r.segs.clear();
      r.group = group_[i];
      int dir = 0;
      size_t j = i;
      for (; j < boxes_.size() && group_[j] == group_[i]; ++j) {
        if (dir_[j] != 0 && dir != 0 && dir_[j] != dir) break;
        if (dir_[j] != 0) dir = dir_[j];
        r.segs.push_back(static_cast<int>(j));
      }
      if (dir < 0) std::reverse(r.segs.begin(), r.segs.end());
      r.box = boxes_[r.segs.front()];
      for (int k : r.segs) {
        const Box& x = boxes_[k];
        r.box = {std::min(r.box.x0, x.x0), std::min(r.box.y0, x.y0), std::max(r.box.x1, x.x1), std::max(r.box.y1, x.y1)};
      }
      if (runCount_ > maxRuns) return false;
      i = j;
    }
    return true;
  }

  // Calls fn(i, j) once for every pair of segments whose boxes overlap: of
  // different groups, and of one group too when withinGroups is set.
  template <class Fn>
  void pairs(bool withinGroups, Fn&& fn) const {
    for (size_t a = 0; a < runCount_; ++a)
      for (size_t b = a; b < runCount_; ++b) {
        if (!withinGroups && runs_[a].group == runs_[b].group) continue;
        if (apart(runs_[a].box, runs_[b].box)) continue;
        const std::vector<int>&P = runs_[a].segs, &Q = runs_[b].segs;
        // Both ends of the boxes grow along a run: only the segments of P
        // within the x range of Q's box can meet one of Q, found by halving.
        const Box& qb = runs_[b].box;
        size_t i = static_cast<size_t>(
            std::partition_point(P.begin(), P.end(), [&](int k) { return boxes_[k].x1 < qb.x0; }) - P.begin());
        size_t low = 0;
        for (; i < P.size(); ++i) {
          const Box& bi = boxes_[P[i]];
          if (bi.x0 > qb.x1) break;
          if (bi.y1 < qb.y0 || bi.y0 > qb.y1) continue;
          if (low == 0 && boxes_[Q[0]].x1 < bi.x0)
            low = static_cast<size_t>(
                std::partition_point(Q.begin(), Q.end(), [&](int k) { return boxes_[k].x1 < bi.x0; }) - Q.begin());
          while (low < Q.size() && boxes_[Q[low]].x1 < bi.x0) ++low;
          for (size_t j = a == b ? std::max(low, i + 1) : low; j < Q.size() && boxes_[Q[j]].x0 <= bi.x1; ++j)
            if (!apart(bi, boxes_[Q[j]])) fn(P[i], Q[j]);
        }
      }
  }

 private:
  struct Run {
    int group = 0;
    std::vector<int> segs;  // by growing x
    Box box{};
  };
  double margin_;
  std::vector<Box> boxes_;
  std::vector<int> group_;
  std::vector<signed char> dir_;
  std::vector<Run> runs_;  // the first runCount_ are in use
  size_t runCount_ = 0;
};

}  // namespace pk
