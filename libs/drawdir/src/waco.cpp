// Wall coordinate systems: conversions between world and wall-local
// coordinates, queries and boxes.
//
// Wall-local x runs across the wall (growing to the right of travel, the
// axis at x = Axis), y along it from Back to Front, z is the height. A
// straight system is a rotation about the origin with the unit normal
// (Nx, Ny) to the right of travel; an arc system has its centre at (Nx, Ny)
// and the signed radius Axis (positive: counter-clockwise). No routine fails:
// each records what went wrong in one error code that VXWaCoGetErr reads and
// clears.
#include <cmath>

#include "libs/drawdir/src/internal.h"

namespace {

int32_t g_wallError = 0;

constexpr double kTiny = 1e-12;
constexpr double kTwoPi = 6.283185307179586;

// v with the sign of r (0 when r is 0).
float SignOf(float v, float r) { return r > 0 ? v : (r < 0 ? -v : 0.0f); }

// How far an end cut with the cosine c moves the end at offset dx from the
// axis.
float EndShift(const TWaCo& w, float dx, float c) {
  double s2 = 1.0 - double(c) * c;
  if (s2 <= 0) {
    s2 = kTiny;
    g_wallError = 10;
  }
  double s = std::sqrt(s2);
  if (!w.IsArc) return float(c / s * dx);
  double R = w.Axis;
  double ra = std::fabs(R), rb = std::fabs(R + dx);
  double q = rb * rb - ra * ra * c * c;
  if (q < 0) {
    q = 0;
    g_wallError = 10;
  }
  double t = std::sqrt(q) - ra * s;
  double arg = rb > kTiny ? -c * t / rb : 0.0;
  if (arg > 1) arg = 1;
  if (arg < -1) arg = -1;
  return float(std::asin(arg) * R);
}

}  // namespace

extern "C" {

TVec3 VXWrld2WaCo(TWaCo w, TVec3 p) {
  if (!w.IsArc) return TVec3{p.x * w.Nx + p.y * w.Ny, -w.Ny * p.x + w.Nx * p.y, p.z};
  float R = w.Axis;
  double dx = double(p.x) - w.Nx, dy = double(p.y) - w.Ny;
  if (std::fabs(R) <= kTiny) return TVec3{0.0f, 0.0f, p.z};
  double m = (double(w.Back) + w.Front) / 2.0 / R;
  double a = std::atan2(dy, dx) - m;
  double k = std::floor(a / kTwoPi + 0.5);
  a -= kTwoPi * k;
  return TVec3{SignOf(float(std::sqrt(dx * dx + dy * dy)), R), float((m + a) * R), p.z};
}

TVec3 VXWaCo2Wrld(TWaCo w, TVec3 q) {
  if (!w.IsArc) return TVec3{q.x * w.Nx - q.y * w.Ny, q.x * w.Ny + q.y * w.Nx, q.z};
  float R = w.Axis;
  if (std::fabs(R) <= kTiny) return TVec3{w.Nx, w.Ny, q.z};
  float r = SignOf(q.x, R);
  float x, y;
  VXSinCos(r, q.y / R, &x, &y);
  return TVec3{w.Nx + x, w.Ny + y, q.z};
}

TVec3 VXWaCoGetPoint(TWaCo w, TVec3 rel) {
  return TVec3{w.Axis + w.Width * rel.x / 2, w.Back + (w.Front - w.Back) * (rel.y + 1) / 2,
               w.Base + (w.Hite - w.Base) * rel.z};
}

float VXWaCoGetSide(TWaCo w, TVec3 q) {
  float s = q.x - w.Axis;
  return w.Width > kTiny ? 2 * s / w.Width : s;
}

float VXWaCoGetEnding(TWaCo w, TVec3 q) {
  // A wall without length has no relative position along it: its back end.
  float len = w.Front - w.Back;
  if (std::fabs(len) <= kTiny) return -1.0f;
  return 2 * (q.y - w.Back) / len - 1;
}

TVec3 VXWaCoGetHinge(TWaCo w, TVec3 o) {
  float x = (w.Hinge & 1) ? w.Axis + w.Width / 2 - o.x : w.Axis - w.Width / 2 + o.x;
  float y = (w.Hinge & 2) ? w.Front - o.y : w.Back + o.y;
  return TVec3{x, y, w.Base + (w.Hite - w.Base) * o.z};
}

void VXWaCoSetHinge(TWaCo* w, float x, float y) {
  if (!w) return;
  w->Hinge = 0;
  if (x > w->Axis) w->Hinge |= 1;
  if ((w->Back + w->Front) * 0.5f < y) w->Hinge |= 2;
}

VXBool VXWaCoLftSide(TWaCo w, float d, TVec3 q) { return w.Axis - d > q.x ? 1 : 0; }

float VXWaCoLength(TWaCo w) { return w.Front - w.Back; }

float VXWaCoLen2Sek(TWaCo w, float len) {
  if (!w.IsArc || std::fabs(w.Axis) <= kTiny) return len;
  double R = w.Axis;
  return float(std::fabs(2 * R * std::sin(len / (2 * R))));
}

float VXWaCoSek2Len(TWaCo w, float chord) {
  if (!w.IsArc || std::fabs(w.Axis) <= kTiny) return chord;
  double R = w.Axis;
  double s = chord / 2.0 / R;
  if (std::fabs(s) > 1) {
    g_wallError = 2;
    s = 1.0;
  }
  return float(2 * R * std::asin(s));
}

TVec3 VXWaCoNormal(TWaCo w, TVec3 p) {
  if (!w.IsArc) return TVec3{w.Nx, w.Ny, 0.0f};
  TVec3 v;
  if (w.Axis <= -kTiny) {
    v = TVec3{w.Nx - p.x, w.Ny - p.y, 0.0f};
  } else {
    if (w.Axis <= kTiny) g_wallError = 5;
    v = TVec3{p.x - w.Nx, p.y - w.Ny, 0.0f};
  }
  double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
  if (len <= kTiny) {
    g_wallError = 7;
    return v;
  }
  return TVec3{float(v.x / len), float(v.y / len), 0.0f};
}

TVec3 VXWaCoDirection(TWaCo w, TVec3 p) {
  TVec3 n = VXWaCoNormal(w, p);
  return TVec3{-n.y, n.x, n.z};
}

TWaCoBox VXWaCoGetBox(TWaCo w) {
  TWaCoBox b;
  b.leftX = w.Axis - w.Width / 2;
  b.rightX = w.Axis + w.Width / 2;
  b.bottomZ = w.Base;
  b.topZ = w.Hite;
  b.backLeft = b.backRight = w.Back;
  b.frontLeft = b.frontRight = w.Front;
  for (uint8_t& f : b.flags) f = 1;
  return b;
}

TWaCoBox VXWaCoCutBox(TWaCo w, float c1, float c2) {
  TWaCoBox b = VXWaCoGetBox(w);
  float h = w.Width / 2;
  b.backLeft = w.Back + EndShift(w, -h, c1);
  b.frontLeft = w.Front + EndShift(w, -h, c2);
  b.backRight = w.Back + EndShift(w, h, c1);
  b.frontRight = w.Front + EndShift(w, h, c2);
  return b;
}

int32_t VXWaCoGetErr(void) {
  int32_t e = g_wallError;
  g_wallError = 0;
  return e;
}

}  // extern "C"
