// The plan geometry of linear dimensions (dimgeom.h).

#include "libs/geomcore/dimgeom.h"

#include <cmath>

#include "libs/geomcore/vecmat.h"

namespace geo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kDeg = kPi / 180;

double DirAngle(const TVec3& from, const TVec3& to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }

float Dist(const TVec3& a, const TVec3& b) { return float(std::hypot(double(a.x) - b.x, double(a.y) - b.y)); }

// The gap ends of one pair of box edges (lines through a and b at angle ang)
// on the dimension line; false when the first edge does not meet it.
bool Pair(const TVec3& p, float s, const TVec3& a, const TVec3& b, float ang, TVec3& e, TVec3& f) {
  if (LineLineIntersectAng(p, a, e, s, ang) != 1) return false;
  if (LineLineIntersectAng(p, b, f, s, ang) != 1) f = e;
  return true;
}

}  // namespace

float DimDirection(int16_t type, const TVec3& p1, const TVec3& p2, float ang) {
  switch (type) {
    case 0:
      return 0;
    case 1:
      return float(kPi / 2);
    case 2:
      return float(DirAngle(p2, p1));
    default:
      return ang;
  }
}

void DimTextReadable(float& angle) {
  double a = std::fmod(double(angle), 2 * kPi);
  if (a < 0) a += 2 * kPi;
  if (a > kPi / 2 + kDeg && a <= 3 * kPi / 2 + kDeg) a += kPi;
  angle = float(a);
}

bool DimAngleNear(float a, float b) {
  const double lim = 4 * kDeg;
  auto near = [&](double x) {
    x = std::fmod(x, 2 * kPi);
    if (x > kPi) x -= 2 * kPi;
    if (x < -kPi) x += 2 * kPi;
    return std::fabs(x) < lim;
  };
  return near(double(a) - b) || near(double(a) - b - kPi);
}

bool DimSameSide(const TVec3& a, const TVec3& b, const TVec3& l1, const TVec3& l2) {
  return CrossZ(l1, l2, a) * CrossZ(l1, l2, b) > 0;
}

float DimSideSign(const TVec3& point, const TVec3& foot, float angle) {
  return std::fabs(std::remainder(DirAngle(point, foot) - angle, 2 * kPi)) < 4 * kDeg ? 1.0f : -1.0f;
}

bool DimTextFit(float available, const TEntDimPart& st, const TVec3& p, const TVec3& q, float s, float d,
                float length, float k, float gap, TVec3& scratch, TDimTextFit& out) {
  const bool fixedPitch = st.dmtic != 0;
  float w = (fixedPitch || (st.nolftmk && st.nortmk)) ? st.dmarrsz * st.dmtxtsz / 2
                                                      : st.dmtxtsz * (st.dmarrsz * st.arratio);
  out.mid = TVec3{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
  const TVec3& m = out.mid;
  const double ox = length / 2.0 * std::cos(d), oy = length / 2.0 * std::sin(d);
  TVec3 a{float(m.x + ox), float(m.y + oy), m.z}, b{float(m.x - ox), float(m.y - oy), m.z};
  const double hx = 1.5 * st.dmtxtsz * k * std::cos(double(d) - st.dmslnt),
               hy = 1.5 * st.dmtxtsz * k * std::sin(double(d) - st.dmslnt);
  out.textX = float(b.x + hy / 1.5 / 2);
  out.textY = float(b.y - hx / 1.5 / 2);
  a = TVec3{float(a.x - hy), float(a.y + hx), a.z};
  b = TVec3{float(b.x + hy), float(b.y - hx), b.z};
  TVec3 e1, f1, e2, f2;
  const bool first = Pair(p, s, a, b, d, e1, f1);
  const bool second = Pair(p, s, a, b, float(d + kHalfPi), e2, f2);
  if (first && !(second && !(Dist(e1, f1) < Dist(e2, f2)))) {
    out.e = e1, out.f = f1;
  } else if (second) {
    out.e = e2, out.f = f2;
  } else {
    out.e = out.f = m;
  }
  out.outside = (2 * w >= available && (fixedPitch || st.arratio != 0) && st.dmtic != 1) ? 0 : 1;
  const float needed = Dist(out.e, out.f) + w + 2 * gap;
  if (Dist(p, out.e) > Dist(q, out.e)) {
    scratch = out.e;
    out.e = out.f;
    out.f = scratch;
  }
  out.width = needed;
  return needed < available;
}

}  // namespace geo
