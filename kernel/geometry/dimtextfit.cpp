// The dimension text fit (dimtextfit.h).

#include "kernel/geometry/dimtextfit.h"

#include <cmath>

#include "kernel/geometry/planeisect.h"

namespace {

// Finds the gap that a dimension text cuts into its dimension line, and whether text and gap fit
// the available length. A box round the text is centred between p and q, its two pairs of parallel
// edges are cut with the line, and the shorter gap is used.
constexpr double kHalfPi = 1.57079632679489661923;

float Dist(const TVec3& a, const TVec3& b) { return float(std::hypot(double(a.x) - b.x, double(a.y) - b.y)); }

// The gap ends of one pair of box edges (lines through a and b at angle ang)
// on the dimension line; false when the first edge does not meet it.
bool Pair(const TVec3& p, float s, const TVec3& a, const TVec3& b, float ang, TVec3& e, TVec3& f) {
  if (LineLineIntersectAng(p, a, e, s, ang) != 1) return false;
  // If only the second edge misses the line, the gap shrinks to a point.
  if (LineLineIntersectAng(p, b, f, s, ang) != 1) f = e;
  return true;
}

}  // namespace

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
  // The text start is taken before b becomes a box corner. With text size 2, k 1 and no angles, it
  // lies 1 below the middle, and the corners lie 3 above and below.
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
  // The ends are swapped if needed so that out.e is the one nearer p.
  if (Dist(p, out.e) > Dist(q, out.e)) {
    scratch = out.e;
    out.e = out.f;
    out.f = scratch;
  }
  out.width = needed;
  return needed < available;
}
