// Helpers shared by the polygon kernel tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "libs/polykern/include/polykern.h"

namespace pkt {

// Carries test outlines to the library and its pieces back: xyz turns plane points into the float
// triples it takes, and Collector copies each delivered piece for measuring. The remaining helpers
// build outlines and compute areas and point positions independently of the library.
struct Pt {
  double x, y;
};
using Poly = std::vector<Pt>;

inline std::vector<float> xyz(const Poly& p, double z = 0) {
  std::vector<float> v;
  for (const Pt& q : p) v.insert(v.end(), {float(q.x), float(q.y), float(z)});
  return v;
}

// Positive for counter-clockwise outlines, which is how rect winds them when x0 < x1 and y0 < y1.
inline double signedArea(const Poly& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt &a = p[i], &b = p[(i + 1) % p.size()];
    s += a.x * b.y - a.y * b.x;
  }
  return s / 2;
}

inline Poly fromFloats(const float* v, int n) {
  Poly p;
  for (int i = 0; i < n; ++i) p.push_back({v[3 * i], v[3 * i + 1]});
  return p;
}

inline Poly rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline Poly reversed(Poly p) { return Poly(p.rbegin(), p.rend()); }

// Even-odd point in polygon.
inline bool inside(const Poly& p, Pt q) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // Counting an end as above only when strictly greater handles a corner level with q once and
    // skips level edges, so the division never meets zero.
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      in = !in;
  }
  return in;
}

// Area of a 3D polygon given as float triples.
inline double area3(const float* v, int n) {
  // Adds the fan's cross products as vectors before taking the length, so concave flat outlines
  // also come out right.
  double sx = 0, sy = 0, sz = 0;
  for (int i = 1; i + 1 < n; ++i) {
    double ux = v[3 * i] - v[0], uy = v[3 * i + 1] - v[1], uz = v[3 * i + 2] - v[2];
    double wx = v[3 * i + 3] - v[0], wy = v[3 * i + 4] - v[1], wz = v[3 * i + 5] - v[2];
    sx += uy * wz - uz * wy;
    sy += uz * wx - ux * wz;
    sz += ux * wy - uy * wx;
  }
  return std::sqrt(sx * sx + sy * sy + sz * sz) / 2;
}

struct Piece {
  std::vector<float> pts;
  std::vector<uint8_t> flags;
  int count() const { return static_cast<int>(flags.size()); }
  double area() const { return area3(pts.data(), count()); }
};

struct Collector {
  std::vector<Piece> pieces;
  static int32_t proc(int32_t count, const float* pts, const uint8_t* flags, void* user) {
    auto* c = static_cast<Collector*>(user);
    // Only the low 16 bits are taken as the corner count.
    const int n = count & 0xFFFF;
    c->pieces.push_back({std::vector<float>(pts, pts + 3 * n), std::vector<uint8_t>(flags, flags + n)});
    return 0;
  }
  double area() const {
    double s = 0;
    for (const auto& p : pieces) s += p.area();
    return s;
  }
};

}  // namespace pkt
