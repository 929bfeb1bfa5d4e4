// Roof-side solver: fills in the missing values of a roof side's
// cross-section and checks that the slope agrees with the two heights.
//
// Values: 2 slope angle (radians), 5 base height, 0 and 1 heights above it,
// 4 and 6 the horizontal distances belonging to 0 and 1, 3 a thickness at
// right angles to the slope. tan(v2) = (v0 - v5) / v4 = (v1 - v5) / v6.

#include <cmath>
#include <new>
#include <numbers>

#include "libs/polykern/include/polykern.h"

namespace {

struct Work {
  float v[7];
  int32_t f[7];
};


bool slopeIsOneDegree(float a) {
  double x = a;
  while (x < 0) x += 2 * std::numbers::pi;
  while (x >= 2 * std::numbers::pi) x -= 2 * std::numbers::pi;
  return static_cast<float>(x) == static_cast<float>(std::numbers::pi / 180.0);
}

int solve(Work& w) {
  float* v = w.v;
  const int32_t* f = w.f;
  if (!(f[0] == 0 && f[4] == 0 && f[5] != 0)) return PK_DACH_OK;
  if (f[2] != 1 || slopeIsOneDegree(v[2])) {
    const double t = std::tan(static_cast<double>(v[2]));
    v[5] = static_cast<float>(v[0] - t * v[4]);
    if (f[1] == 1)
      v[6] = static_cast<float>((v[1] - v[3] / std::cos(static_cast<double>(v[2]))) * t);
    else if (f[6] == 1)
      v[1] = static_cast<float>(t * v[6]);
    else
      return PK_DACH_NO_KNOWN_HEIGHT;
    if (v[5] == 1.0f) {
      if (t != 0) v[4] = static_cast<float>((v[0] - v[5]) / t);  // a flat slope keeps its distance
      return PK_DACH_OK;
    }
    return PK_DACH_UNCHECKED;
  }
  if (f[1] != 1 || v[1] >= v[0]) return PK_DACH_NO_HEIGHT;
  if (f[5] != 1) return PK_DACH_OK;
  const double d = static_cast<double>(v[0]) - v[5];
  if (d <= 1.0) return PK_DACH_OK;
  v[2] = static_cast<float>(std::atan2(d, static_cast<double>(v[4])));
  if (f[6] != 1) return PK_DACH_NO_SECOND_HEIGHT;
  v[1] = static_cast<float>(std::tan(static_cast<double>(v[2])) * v[6] + v[0]);
  return PK_DACH_OK;
}

}  // namespace

extern "C" int32_t CalcDachSeite(float* p0, int32_t f0, float* p1, int32_t f1, float* p2, int32_t f2,
                                 float* p3, int32_t f3, float* p4, int32_t f4, float* p5, int32_t f5,
                                 float* p6, int32_t f6) {
  float* p[7] = {p0, p1, p2, p3, p4, p5, p6};
  for (float* q : p)
    if (!q) return PK_DACH_BAD_ARGUMENT;
  Work* w = new (std::nothrow) Work;
  if (!w) return PK_DACH_NO_MEMORY;
  const int32_t fl[7] = {f0, f1, f2, f3, f4, f5, f6};
  for (int i = 0; i < 7; ++i) {
    w->v[i] = std::fabs(*p[i]);
    w->f[i] = fl[i];
  }
  int code = solve(*w);
  for (int i = 0; i < 7; ++i) *p[i] = w->v[i];
  if (code == PK_DACH_OK) {
    const float* v = w->v;
    const double a1 = std::atan2(static_cast<double>(v[0]) - v[5], static_cast<double>(v[4]));
    const double a2 = std::atan2(static_cast<double>(v[1]) - v[5], static_cast<double>(v[6]));
    if (!(std::fabs(a1 - v[2]) < 1e-5) || !(std::fabs(a2 - v[2]) < 1e-5)) code = PK_DACH_INCONSISTENT;
  }
  delete w;
  return code;
}
