// Photo rectification data.

#include "pictures/photo.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the measured data of the picture slots and maps picture points to world points.
// PhotoNormScale derives one scale from all slots that have a standpoint and control points, and
// leaves it in PhotoScale, where PicturePointToWorld reads it. The mapping uses the coefficients
// and planes stored in the slot; nothing here computes them, and the solver entries report
// kPhotoNoSolver.
constexpr double kMmPerUnit = 0.79375;

// Rounds in millimetres and converts back: 10 units are 7.9375 mm, become 8 mm and return as about
// 10.079 units. Rounding 2 does the same to whole centimetres; other values leave v unchanged.
double RoundUnits(double v, int16_t rounding) {
  if (rounding == 1) return std::nearbyint(v * kMmPerUnit) / kMmPerUnit;
  if (rounding == 2) return std::nearbyint(v * kMmPerUnit / 10) * 10 / kMmPerUnit;
  return v;
}

}  // namespace

float& PhotoScale() {
  static float s = 1.0f;
  return s;
}

void SetPhotoStandpoint(PictureSlots& t, int n, const TVec3& p) {
  if (PictureSlot* s = t.At(n)) s->standpointGiven = true, s->standpoint = p;
}

bool AddControlPoint(PictureSlots& t, int n, int32_t value1, int32_t value2, const TVec3& world,
                     const TVec3& picture) {
  PictureSlot* s = t.At(n);
  if (!s || s->controlCount >= kMaxControlPoints) return false;
  // The record takes picture before world, the reverse of the parameters. Both are TVec3, so a
  // swap would compile unnoticed.
  s->control[s->controlCount++] = TControlPoint{value1, value2, picture, world};
  return true;
}

bool RemoveLastControlPoint(PictureSlots& t, int n) {
  PictureSlot* s = t.At(n);
  if (!s || !s->used || s->fileName.empty() || s->controlCount <= 0) return false;
  // Only the count drops; the next added point overwrites the old entry.
  --s->controlCount;
  return true;
}

void ClearPhotoData(PictureSlots& t, int n) {
  if (PictureSlot* s = t.At(n)) s->standpointGiven = false, s->controlCount = 0;
}

bool WorldPointUsedElsewhere(const PictureSlots& t, const TVec3& w, int skip) {
  for (int n = 1; n <= kPictureSlots; ++n) {
    if (n == skip) continue;
    const PictureSlot& s = t.slot[size_t(n - 1)];
    for (int i = 0; i < s.controlCount && i < kMaxControlPoints; ++i) {
      const TVec3& p = s.control[i].world;
      // Exact comparison without a tolerance: points that differ in the last bit count as
      // different.
      if (p.x == w.x && p.y == w.y && p.z == w.z) return true;
    }
  }
  return false;
}

float PhotoNormScale(const PictureSlots& t) {
  // Starting at 0.5 keeps the scale at 1 or more, even with no usable slot. A largest coordinate
  // of 1200 gives 2400, so scaled coordinates stay within -0.5 to 0.5.
  float m = 0.5f;
  auto widen = [&](const TVec3& p) { m = std::max({m, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); };
  for (const PictureSlot& s : t.slot) {
    if (!s.standpointGiven || s.controlCount < 1) continue;
    widen(s.standpoint);
    for (int i = 0; i < s.controlCount && i < kMaxControlPoints; ++i) widen(s.control[i].world);
  }
  PhotoScale() = 2 * m;
  return PhotoScale();
}

int16_t SolvePictureTransform(const PictureSlots& t, int n, std::string* error) {
  const PictureSlot* s = n >= 1 && n <= kPictureSlots ? &t.slot[size_t(n - 1)] : nullptr;
  if (!s || !s->standpointGiven) return kPhotoNoStandpoint;
  if (s->controlCount < 4) return kPhotoTooFewPoints;
  if (error) *error = "GMset";
  return kPhotoNoSolver;
}

int16_t IntersectPictureRays(const PictureSlots&, int, const int*, const float*, std::string* error) {
  if (error) *error = "GMset";
  return kPhotoNoSolver;
}

bool PicturePointToWorld(const PictureSlots& t, int n, float x, float y, int16_t rounding, TVec3& world) {
  world = TVec3{0, 0, 0};
  const PictureSlot* s = n >= 1 && n <= kPictureSlots ? &t.slot[size_t(n - 1)] : nullptr;
  if (!s) return false;
  const double k = PhotoScale() != 0 ? PhotoScale() : 1.0;
  const float* c = s->projective;
  const double h = x / k, l = y / k;
  const double m = c[6] * h + c[7] * l + 1;
  if (m == 0) return false;
  const double u = (c[0] * h + c[1] * l + c[2]) / m, v = (c[3] * h + c[4] * l + c[5]) / m;
  const double a = s->plane[0], b = s->plane[1], cc = s->plane[2], d = s->plane[3];
  double P[3];
  // The axis names the coordinate solved from the plane equation, the other two being u and v.
  // With axis 3 and plane 0, 0, 1, 5 the third coordinate is 5.
  switch (s->solveAxis) {
    case 1: if (a == 0) return false; P[0] = (d - b * u - cc * v) / a, P[1] = u, P[2] = v; break;
    case 2: if (b == 0) return false; P[0] = u, P[1] = (d - a * u - cc * v) / b, P[2] = v; break;
    case 3: if (cc == 0) return false; P[0] = u, P[1] = v, P[2] = (d - a * u - b * v) / cc; break;
    default: return false;
  }
  // The standpoint used below is unscaled, so the point must be scaled back first.
  for (double& p : P) p *= k;
  // Along the line to the standpoint onto the description-file plane.
  const double na = s->planeValues[0], nb = s->planeValues[1], nc = s->planeValues[2], nd = s->planeValues[3];
  const double dir[3] = {s->standpoint.x - P[0], s->standpoint.y - P[1], s->standpoint.z - P[2]};
  const double den = na * dir[0] + nb * dir[1] + nc * dir[2];
  // A line parallel to the plane has no single intersection, so the point stays where it is.
  // Otherwise, for the plane z = 0, a point at z = 2 and a standpoint at z = 10, den is 8 and tt
  // is -0.25, which brings z to 0.
  if (std::fabs(den) > 1e-12) {
    const double tt = (nd - (na * P[0] + nb * P[1] + nc * P[2])) / den;
    for (int i = 0; i < 3; ++i) P[i] += tt * dir[i];
  }
  world = TVec3{float(RoundUnits(P[0], rounding)), float(RoundUnits(P[1], rounding)), float(RoundUnits(P[2], rounding))};
  return true;
}
