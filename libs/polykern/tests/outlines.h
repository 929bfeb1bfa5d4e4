// Outlines users meet, generated from a seed: smooth (radius a sum of
// low-frequency harmonics), jagged (sorted random angles, radius in
// [R/2, R] or a band of its own), random corners (crossing itself at
// almost every edge) and looped (a curve running round in loops that cross their neighbours).
// Shared by the polygon tests and the polygon benchmark; Pts is any vector
// of points built from {x, y}.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace outlines {

constexpr double kR = 10000;  // outline radius in drawing units

template <class Pts>
Pts Smooth(int n, double cx, std::mt19937& g) {
  std::uniform_real_distribution<double> u(0, 1);
  double amp[5], phase[5];
  for (int k = 0; k < 5; ++k) amp[k] = 0.08 * u(g), phase[k] = 2 * M_PI * u(g);
  Pts p;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    double r = kR;
    for (int k = 0; k < 5; ++k) r += kR * amp[k] * std::sin((k + 2) * t + phase[k]);
    p.push_back({cx + r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

// Radius in [R (1 - depth), R].
template <class Pts>
Pts Jagged(int n, double cx, std::mt19937& g, double depth = 0.5) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> angle(n);
  for (double& a : angle) a = 2 * M_PI * u(g);
  std::sort(angle.begin(), angle.end());
  Pts p;
  for (double a : angle) {
    const double r = kR * (1 - depth + depth * u(g));
    p.push_back({cx + r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

template <class Pts>
Pts RandomCorners(int n, double cx, std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  Pts p;
  for (int i = 0; i < n; ++i) p.push_back({cx + kR * u(g), kR * u(g)});
  return p;
}

// `loops` loops of relative size `a` on a circle of 0.7 R.
template <class Pts>
Pts Looped(int n, double cx, std::mt19937& g, int loops, double a) {
  std::uniform_real_distribution<double> u(-1, 1);
  Pts p;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    const double jitter = 1 + 0.002 * u(g);
    p.push_back({cx + kR * jitter * (0.7 * std::cos(t) + a * std::cos(loops * t)),
                 kR * jitter * (0.7 * std::sin(t) + a * std::sin(loops * t))});
  }
  return p;
}

}  // namespace outlines
