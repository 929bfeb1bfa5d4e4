// Spatial index of segments: a uniform grid over a box, each segment filed in
// the cells its path (widened by a margin) passes through, so that the
// segments that may meet a given segment are found without a walk over all.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pk {

class SegmentGrid {
 public:
  // Box of every segment to be filed, the expected number of segments and
  // the margin by which a segment's path is widened.
  SegmentGrid(double minX, double minY, double maxX, double maxY, size_t count, double margin)
      : minX_(minX), minY_(minY), margin_(margin) {
    const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
    // About two segments per cell on long thin outlines, never more cells
    // than the memory of a few entries per segment allows.
    const double cells = std::clamp(2.0 * static_cast<double>(count), 1.0, 4.0e6);
    const double side = std::sqrt(w * h / cells);
    cols_ = std::clamp(static_cast<int>(w / side) + 1, 1, 4096);
    rows_ = std::clamp(static_cast<int>(h / side) + 1, 1, 4096);
    cw_ = w / cols_;
    ch_ = h / rows_;
    cells_.resize(static_cast<size_t>(cols_) * rows_);
  }

  void insert(int id, double px, double py, double qx, double qy) {
    visit(px, py, qx, qy, [&](std::vector<int>& c) { c.push_back(id); });
  }

  // Calls fn(id) once for every segment filed in a cell that the path from
  // p to q passes through.
  template <class Fn>
  void query(double px, double py, double qx, double qy, Fn&& fn) {
    ++round_;
    visit(px, py, qx, qy, [&](std::vector<int>& c) {
      for (int id : c) {
        if (static_cast<size_t>(id) >= stamp_.size()) stamp_.resize(static_cast<size_t>(id) * 2 + 16, 0);
        if (stamp_[id] == round_) continue;
        stamp_[id] = round_;
        fn(id);
      }
    });
  }

 private:
  double minX_, minY_, margin_;
  double cw_ = 1, ch_ = 1;
  int cols_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_;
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
  void visit(double px, double py, double qx, double qy, Fn&& fn) {
    if (px > qx) {
      std::swap(px, qx);
      std::swap(py, qy);
    }
    const int c0 = col(px - margin_), c1 = col(qx + margin_);
    const double dx = qx - px, dy = qy - py;
    for (int c = c0; c <= c1; ++c) {
      double ya = py, yb = qy;
      if (dx > 0) {
        const double x0 = std::max(px, minX_ + c * cw_ - margin_), x1 = std::min(qx, minX_ + (c + 1) * cw_ + margin_);
        const double s0 = std::clamp((x0 - px) / dx, 0.0, 1.0), s1 = std::clamp((x1 - px) / dx, 0.0, 1.0);
        ya = py + dy * s0;
        yb = py + dy * s1;
      }
      const int r0 = row(std::min(ya, yb) - margin_), r1 = row(std::max(ya, yb) + margin_);
      for (int r = r0; r <= r1; ++r) fn(cells_[static_cast<size_t>(r) * cols_ + c]);
    }
  }
};

}  // namespace pk
