#pragma once
// Generated roof outlines for the layout's checks, in metres: x-monotone
// orthogonal outlines with rectangular courtyards, and stars with regular
// courtyards near their centre. The roof library's property run and the
// layout's own checks draw the same outlines from the same seeds.
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace umrisse {

struct Ring {
  std::vector<std::pair<double, double>> ecken;
};

struct Umriss {
  Ring aussen;               // counter-clockwise
  std::vector<Ring> hoefe;  // clockwise
};

// An x-monotone orthogonal outline: columns on a 0.5 m grid, each with its
// own bottom and top, next columns overlapping by at least 1 m; rectangular
// courtyards inside wide columns, 1.5 m from every wall.
inline Umriss orthogonal(std::mt19937& z) {
  std::uniform_int_distribution<int> spalten(1, 30), breite(2, 12), unten(0, 10), hoehe(6, 30);
  const int n = spalten(z);
  std::vector<int> x = {0}, b, t;
  for (int i = 0; i < n; ++i) {
    x.push_back(x.back() + breite(z));
    int bi = unten(z), ti = bi + hoehe(z);
    if (i > 0) {
      // Overlap the previous column by at least 2 half metres.
      bi = std::min(bi, t.back() - 2);
      ti = std::max(ti, b.back() + 2);
    }
    b.push_back(bi);
    t.push_back(ti);
  }
  std::vector<std::pair<int, int>> ecken;
  auto an = [&](int px, int py) {
    if (!ecken.empty() && ecken.back() == std::make_pair(px, py)) return;
    ecken.emplace_back(px, py);
  };
  for (int i = 0; i < n; ++i) {
    an(x[size_t(i)], b[size_t(i)]);
    an(x[size_t(i) + 1], b[size_t(i)]);
  }
  for (int i = n - 1; i >= 0; --i) {
    an(x[size_t(i) + 1], t[size_t(i)]);
    an(x[size_t(i)], t[size_t(i)]);
  }
  Umriss u;
  // Corners on a straight run are dropped.
  for (size_t i = 0; i < ecken.size(); ++i) {
    const auto& p = ecken[(i + ecken.size() - 1) % ecken.size()];
    const auto& q = ecken[i];
    const auto& r = ecken[(i + 1) % ecken.size()];
    if ((p.first == q.first && q.first == r.first) || (p.second == q.second && q.second == r.second))
      continue;
    u.aussen.ecken.push_back({q.first * 0.5, q.second * 0.5});
  }
  std::uniform_int_distribution<int> anzahl(0, 3);
  int hoefe = anzahl(z);
  for (int i = 0; i < n && hoefe > 0; ++i) {
    const int w = x[size_t(i) + 1] - x[size_t(i)], h = t[size_t(i)] - b[size_t(i)];
    if (w < 8 || h < 14) continue;
    const double x0 = (x[size_t(i)] + 3) * 0.5, x1 = (x[size_t(i) + 1] - 3) * 0.5;
    const double y0 = (b[size_t(i)] + 3) * 0.5, y1 = (t[size_t(i)] - 3) * 0.5;
    u.hoefe.push_back({{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}});
    --hoefe;
  }
  return u;
}

// A star-shaped outline of 3 to 120 corners at rising angles with radii
// between 0.6 and 1 times r; up to three courtyards, regular polygons near
// the centre.
inline Umriss stern(std::mt19937& z) {
  std::uniform_int_distribution<int> anzahl(3, 120), hoefe(0, 3), hofEcken(3, 8);
  std::uniform_real_distribution<double> radius(8, 40), jitter(-0.3, 0.3), anteil(0.6, 1.0),
      phase(0, 2 * M_PI);
  const int n = anzahl(z);
  const double r = radius(z);
  Umriss u;
  for (int i = 0; i < n; ++i) {
    const double w = (i + 0.5 + jitter(z)) * 2 * M_PI / n, q = anteil(z) * r;
    u.aussen.ecken.push_back({q * std::cos(w), q * std::sin(w)});
  }
  const int k = n >= 10 ? hoefe(z) : 0;
  const double p0 = phase(z);
  for (int j = 0; j < k; ++j) {
    const double cx = k == 1 ? 0 : 0.28 * r * std::cos(p0 + 2 * M_PI * j / k);
    const double cy = k == 1 ? 0 : 0.28 * r * std::sin(p0 + 2 * M_PI * j / k);
    const int m = hofEcken(z);
    const double ph = phase(z);
    Ring ring;
    for (int i = m - 1; i >= 0; --i) {
      const double w = ph + 2 * M_PI * i / m;
      ring.ecken.push_back({cx + 0.1 * r * std::cos(w), cy + 0.1 * r * std::sin(w)});
    }
    u.hoefe.push_back(ring);
  }
  return u;
}

// The area of a plane polygon in space (the length of the sum of its
// edges' cross products, halved).
inline double raumFlaeche(const double (*p)[3], int n) {
  double s[3] = {0, 0, 0};
  for (int c = 0; c < n; ++c) {
    const double *a = p[c], *b = p[(c + 1) % n];
    s[0] += a[1] * b[2] - a[2] * b[1];
    s[1] += a[2] * b[0] - a[0] * b[2];
    s[2] += a[0] * b[1] - a[1] * b[0];
  }
  return 0.5 * std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
}

}  // namespace umrisse
