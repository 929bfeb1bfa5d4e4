// Wall heights, volumes and face areas under the roof connections that
// lower a wall's top.
#include "kernel/geometry/wallroof.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/database/walljunc.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int kPartWalkLimit = 1 << 16;
// Pieces of one stretch of an arc wall (its roof heights are not linear along it).
constexpr int kArcPieces = 16;

struct TRoofStretch {
  float lo, hi;  // along-range
  TEntRec roof;
};

// The wall's roof connections; false when a part cannot be read.
bool RoofStretches(const TEntRec& w, std::vector<TRoofStretch>& out) {
  out.clear();
  TEntRec p;
  TLglAddr at = w.wall.firstChild;
  for (int g = 0; !IsNil(at) && g < kPartWalkLimit; ++g) {
    if (!EntGetAt(p, at, w.file)) return false;
    if (p.kind == VXEntWallRoof) {
      float a = p.roof.Bound.Back, b = p.roof.Bound.Front;
      out.push_back({std::min(a, b), std::max(a, b), p});
    }
    at = p.next;
  }
  return true;
}

// Height of the wall at the axis point y: the lowest roof over it, clamped
// into 0..full; full where no roof covers y.
class THeightProfile {
 public:
  THeightProfile(const TEntRec& w, const std::vector<TRoofStretch>& roofs) : w_(w), roofs_(roofs) {
    full_ = std::fabs(w.wall.Bound.Hite - w.wall.Bound.Base);
    base_ = std::min(w.wall.Bound.Base, w.wall.Bound.Hite);
  }
  float Full() const { return full_; }
  // The height at y, taking the roofs whose stretch holds mid (the
  // stretch between two break positions is covered by the same roofs).
  float At(float y, float mid) const {
    float h = full_;
    for (const TRoofStretch& r : roofs_) {
      if (mid < r.lo || mid > r.hi) continue;
      float z;
      if (!PlaneHeight(r.roof, y, z)) continue;
      h = std::min(h, std::clamp(z, 0.0f, full_));
    }
    return h;
  }
  // Height of the roof's plane over the axis point y, from the wall's base.
  bool PlaneHeight(const TEntRec& roof, float y, float& z) const {
    TVec3 q{w_.wall.Bound.Axis, y, 0}, p;
    WaCo2Wrld(w_.wall.Bound, q, p);
    const TEntWallRoofPart& r = roof.roof;
    if (std::fabs(r.plane3) < 1e-12f) return false;
    z = float(-(double(r.plane1) * p.x + double(r.plane2) * p.y + r.plane4) / r.plane3) - base_;
    return true;
  }
  // Along-positions in lo..hi (covered by the same roofs as mid) where the
  // profile of a straight wall may bend: where two roof heights cross or one
  // meets 0 or the full height.
  void Bends(float lo, float hi, float mid, std::vector<float>& out) const {
    std::vector<std::pair<double, double>> lines;  // z = p + q * y
    for (const TRoofStretch& r : roofs_) {
      if (mid < r.lo || mid > r.hi) continue;
      float z0, z1;
      if (!PlaneHeight(r.roof, lo, z0) || !PlaneHeight(r.roof, hi, z1)) continue;
      double q = (double(z1) - z0) / (double(hi) - lo);
      lines.push_back({z0 - q * lo, q});
    }
    auto add = [&](double y) {
      if (y > lo && y < hi) out.push_back(float(y));
    };
    for (size_t i = 0; i < lines.size(); ++i) {
      const double p = lines[i].first, q = lines[i].second;
      if (std::fabs(q) > 1e-12) {
        add(-p / q);
        add((full_ - p) / q);
      }
      for (size_t j = i + 1; j < lines.size(); ++j) {
        double dq = q - lines[j].second;
        if (std::fabs(dq) > 1e-12) add((lines[j].first - p) / dq);
      }
    }
  }

 private:
  const TEntRec& w_;
  const std::vector<TRoofStretch>& roofs_;
  float full_, base_;
};

// Integral of the height over lo..hi with the greatest height and whether a
// roof covers part of it. Break positions split the range so that each piece
// is covered by one set of roofs; a straight wall's pieces are split again
// where the profile bends, so that Simpson's rule is exact on each.
void Integrate(const TEntRec& w, const std::vector<TRoofStretch>& roofs, float lo, float hi,
               double& area, float& top, bool& roofed) {
  THeightProfile prof(w, roofs);
  area = 0;
  top = 0;
  roofed = false;
  std::vector<float> cuts{lo, hi};
  for (const TRoofStretch& r : roofs) {
    if (r.hi > lo && r.lo < hi) roofed = true;
    if (r.lo > lo && r.lo < hi) cuts.push_back(r.lo);
    if (r.hi > lo && r.hi < hi) cuts.push_back(r.hi);
  }
  std::sort(cuts.begin(), cuts.end());
  if (hi <= lo) {
    top = prof.At(lo, lo);
    return;
  }
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float a = cuts[i], b = cuts[i + 1];
    if (b <= a) continue;
    const float mid = 0.5f * (a + b);
    std::vector<float> pts{a, b};
    if (w.wall.Bound.IsArc) {
      for (int k = 1; k < kArcPieces; ++k) pts.push_back(a + (b - a) * float(k) / kArcPieces);
    } else {
      prof.Bends(a, b, mid, pts);
    }
    std::sort(pts.begin(), pts.end());
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      const float s = pts[k], e = pts[k + 1];
      if (e <= s) continue;
      const float hs = prof.At(s, mid), hm = prof.At(0.5f * (s + e), mid), he = prof.At(e, mid);
      area += (double(e) - s) * (double(hs) + 4.0 * hm + he) / 6.0;
      top = std::max({top, hs, hm, he});
    }
  }
}

}  // namespace

bool WallRoofHeightAt(const TEntRec& roof, const TVec3& local, float base, float& height) {
  if (roof.kind != VXEntWallRoof) return false;
  const TWaCo& b = roof.roof.Bound;
  if (local.y < std::min(b.Back, b.Front) || local.y > std::max(b.Back, b.Front)) return false;
  const TEntWallRoofPart& r = roof.roof;
  if (std::fabs(r.plane3) < 1e-12f) return false;
  TVec3 p;
  WaCo2Wrld(b, local, p);
  height = float(-(double(r.plane1) * p.x + double(r.plane2) * p.y + r.plane4) / r.plane3) - base;
  return true;
}

bool WallVolume(const TEntRec& e, float& value) {
  float area;
  if (!WallArea(e, area)) return false;
  std::vector<TRoofStretch> roofs;
  if (!RoofStretches(e, roofs)) return false;
  if (roofs.empty()) {
    value = area * std::fabs(e.wall.Bound.Hite - e.wall.Bound.Base);
    return true;
  }
  const TWaCo& b = e.wall.Bound;
  double integral;
  float top;
  bool roofed;
  Integrate(e, roofs, std::min(b.Back, b.Front), std::max(b.Back, b.Front), integral, top, roofed);
  value = float(integral * std::fabs(b.Width));
  return true;
}

bool WallFaceArea(const TEntRec& wall, float from, float to, uint8_t& roofed, float& area,
                  float& height) {
  roofed = 0;
  area = height = 0;
  if (wall.kind != VXEntWall) return false;
  std::vector<TRoofStretch> roofs;
  if (!RoofStretches(wall, roofs)) return false;
  double integral;
  bool met;
  Integrate(wall, roofs, std::min(from, to), std::max(from, to), integral, height, met);
  area = float(integral);
  roofed = met ? 1 : 0;
  return true;
}
