// The plan geometry of linear dimensions (dimgeom.h).

#include "libs/geomcore/dimgeom.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>

#include "libs/geomcore/vecmat.h"

namespace geo {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kDeg = std::numbers::pi / 180;

// The differences are taken in double so that large float coordinates lose nothing more.
// Coinciding points give 0.
double DirAngle(const TVec3& from, const TVec3& to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }

float Dist(const TVec3& a, const TVec3& b) { return float(std::hypot(double(a.x) - b.x, double(a.y) - b.y)); }

// The gap ends of one pair of box edges (lines through a and b at angle ang)
// on the dimension line; false when the first edge does not meet it.
bool Pair(const TVec3& p, float s, const TVec3& a, const TVec3& b, float ang, TVec3& e, TVec3& f) {
  if (LineLineIntersectAng(p, a, e, s, ang) != 1) return false;
  // When only the second edge misses the line, the gap shrinks to the single point e and the pair
  // still counts as met.
  if (LineLineIntersectAng(p, b, f, s, ang) != 1) f = e;
  return true;
}

}  // namespace

float DimDirection(int16_t type, const TVec3& p1, const TVec3& p2, float ang) {
  switch (type) {
    case 0:
      return 0;
    case 1:
      return float(std::numbers::pi / 2);
    case 2:
      return float(DirAngle(p2, p1));
    default:
      return ang;
  }
}

void DimTextReadable(float& angle) {
  // fmod keeps the sign, so -30 degrees stays -30 here and becomes 330 by the next step.
  double a = std::fmod(double(angle), 2 * std::numbers::pi);
  if (a < 0) a += 2 * std::numbers::pi;
  // The degree of tolerance keeps a nearly vertical text from flipping: 91 degrees stays, 120
  // becomes 300. The sum is not reduced again, so 200 gives 380.
  if (a > std::numbers::pi / 2 + kDeg && a <= 3 * std::numbers::pi / 2 + kDeg) a += std::numbers::pi;
  angle = float(a);
}

float DimTextAngle(const TEntDimPart& d, double D) {
  if (d.dmman) return d.dmtang;
  if (d.dmtih) return 0;
  float a = float(D);
  DimTextReadable(a);
  return a;
}

// Directions count as undirected lines. 359 against 1 degree differs by 358, folded to -2, so it
// is near; 1 against 180 passes through the second test, where the half turn is taken off.
bool DimAngleNear(float a, float b) {
  const double lim = 4 * kDeg;
  auto near = [&](double x) {
    x = std::fmod(x, 2 * std::numbers::pi);
    if (x > std::numbers::pi) x -= 2 * std::numbers::pi;
    if (x < -std::numbers::pi) x += 2 * std::numbers::pi;
    return std::fabs(x) < lim;
  };
  return near(double(a) - b) || near(double(a) - b - std::numbers::pi);
}

bool DimSameSide(const TVec3& a, const TVec3& b, const TVec3& l1, const TVec3& l2) {
  return CrossZ(l1, l2, a) * CrossZ(l1, l2, b) > 0;
}

float DimSideSign(const TVec3& point, const TVec3& foot, float angle) {
  // remainder folds the difference into -pi to pi, so 359 and 1 degree are 2 apart. Unlike in
  // DimAngleNear, an opposite direction does not match.
  return std::fabs(std::remainder(DirAngle(point, foot) - angle, 2 * std::numbers::pi)) < 4 * kDeg ? 1.0f : -1.0f;
}

bool DimTextFit(float available, const TEntDimPart& st, const TVec3& p, const TVec3& q, float s, float d,
                float length, float k, float gap, TVec3& scratch, TDimTextFit& out) {
  const bool fixedPitch = st.dmtic != 0;
  float w = (fixedPitch || (st.nolftmk && st.nortmk)) ? st.dmarrsz * st.dmtxtsz / 2
                                                      : st.dmtxtsz * (st.dmarrsz * st.arratio);
  out.mid = TVec3{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};
  const TVec3& m = out.mid;
  // Half the text length either way from the midpoint: a becomes the end of the text, b its start.
  const double ox = length / 2.0 * std::cos(d), oy = length / 2.0 * std::sin(d);
  TVec3 a{float(m.x + ox), float(m.y + oy), m.z}, b{float(m.x - ox), float(m.y - oy), m.z};
  const double hx = 1.5 * st.dmtxtsz * k * std::cos(double(d) - st.dmslnt),
               hy = 1.5 * st.dmtxtsz * k * std::sin(double(d) - st.dmslnt);
  // The baseline start lies half a scaled text height below the middle of the text: 1.5 for height
  // 3 and k 1. It must be taken before b moves out to the corner of the box.
  out.textX = float(b.x + hy / 1.5 / 2);
  out.textY = float(b.y - hx / 1.5 / 2);
  a = TVec3{float(a.x - hy), float(a.y + hx), a.z};
  b = TVec3{float(b.x + hy), float(b.y - hx), b.z};
  TVec3 e1, f1, e2, f2;
  // The first pair is the box's edges along the text, the second the edges across its ends. For a
  // text along the line only the second pair meets it, and the gap is the text's length.
  const bool first = Pair(p, s, a, b, d, e1, f1);
  const bool second = Pair(p, s, a, b, float(d + kHalfPi), e2, f2);
  // With both pairs met the shorter gap wins, and a tie goes to the second pair.
  if (first && !(second && !(Dist(e1, f1) < Dist(e2, f2)))) {
    out.e = e1, out.f = f1;
  } else if (second) {
    out.e = e2, out.f = f2;
  } else {
    out.e = out.f = m;
  }
  // With w 3, an available length of 6 gives 0 and one of 7 gives 1. A dmtic of 1 gives 1 at any
  // length.
  out.outside = (2 * w >= available && (fixedPitch || st.arratio != 0) && st.dmtic != 1) ? 0 : 1;
  // A gap of 10 with w 3 and a blank of 1 needs 15; an available length of exactly 15 does not
  // fit.
  const float needed = Dist(out.e, out.f) + w + 2 * gap;
  if (Dist(p, out.e) > Dist(q, out.e)) {
    scratch = out.e;
    out.e = out.f;
    out.f = scratch;
  }
  out.width = needed;
  return needed < available;
}

namespace {

TVec3 Polar(const TVec3& p, double angle, double dist, float z) {
  return TVec3{float(p.x + dist * std::cos(angle)), float(p.y + dist * std::sin(angle)), z};
}

double PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The extension direction less a quarter turn lies in (0, pi].
bool TurnedUp(double e) {
  // An extension direction of 180 degrees gives 90 and counts as turned up; 90 gives 0 and does
  // not.
  double ed = e - std::numbers::pi / 2;
  while (ed <= -std::numbers::pi) ed += 2 * std::numbers::pi;
  while (ed > std::numbers::pi) ed -= 2 * std::numbers::pi;
  return ed > 0 && ed <= std::numbers::pi;
}

// A horizontal text across the dimension line, from M.
void PlaceAcross(const TEntDimPart& d, TDimPlace& s) {
  if (!TurnedUp(s.E)) s.T = Polar(s.M, s.a, 2 * d.txtoff, s.z);
  else s.T = Polar(Polar(s.M, -s.a, 2 * d.txtoff, s.z), -s.a, s.tw, s.z);
  // If T falls on dmpt2's side of the dimension line, it is made anew from M rather than shifted.
  if (DimSameSide(s.T, d.dmpt2, s.F1, s.F2)) {
    const float sg = DimSideSign(d.dmpt2, s.F2, s.a);
    s.T = Polar(Polar(s.M, s.a, sg * d.txtoff, s.z), s.a, sg * s.tw, s.z);
  }
}

// A text that does not fit goes outside the extension lines.
void TextOutside(const TEntDimPart& d, TDimPlace& s) {
  if (d.dmassoc) {
    float a = float(s.E);
    DimTextReadable(a);
    s.a = a;
    // T is where the text starts, so stepping backwards must include its width: with txtoff 1 and
    // tw 10 it starts 11 before M and ends 1 before it.
    if (TurnedUp(s.E)) s.T = Polar(Polar(s.M, s.a, -d.txtoff, s.z), s.a, -s.tw, s.z);
    else s.T = Polar(s.M, s.a, d.txtoff, s.z);
    s.T = Polar(s.T, s.a - std::numbers::pi / 2, d.dmlim ? d.dmtxtsz : d.dmtxtsz / 2, s.z);
    if (DimSameSide(s.T, d.dmpt2, s.F1, s.F2)) {
      const float sg = DimSideSign(d.dmpt2, s.F2, s.a);
      s.T = Polar(Polar(s.M, s.a, sg * d.txtoff, s.z), s.a, sg * s.tw, s.z);
    }
  } else {
    if (!d.dmtih || DimAngleNear(s.a, float(s.D)))
      s.T = Polar(s.T, s.a + std::numbers::pi / 2, d.txtoff + d.dmtxtsz * s.f * (s.twoTolerances ? 1.0f : 0.5f), s.z);
    else
      PlaceAcross(d, s);
    // The distance to the farther foot carries T past both feet. For feet at 0 and 10 and T at 4,
    // leaving the raise aside, it moves 6 to 10, and a blank of 1 then makes it 11.
    s.T = Polar(s.T, s.a, std::max(PlanDist(s.T, s.F1), PlanDist(s.T, s.F2)), s.z);
    s.T = Polar(s.T, s.a, s.bw, s.z);
  }
  s.placed = true;
}

}  // namespace

int DimPlaceText(const TEntDimPart& d, TDimPlace& s, TDimPieces pieces, TVec3 lines[2][2]) {
  int n = 0;
  auto line = [&](const TVec3& a, const TVec3& b) {
    lines[n][0] = a;
    lines[n][1] = b;
    ++n;
  };
  TVec3 E1 = s.F1, E2 = s.F2;
  // F1 moves against D and F2 along it, so the line grows only if D runs from F1 to F2: feet 10
  // apart with dmovr 1 give a length of 12.
  if (d.dmovr != 0) {
    E1 = Polar(s.F1, s.D, -d.dmovr, s.z);
    E2 = Polar(s.F2, s.D, d.dmovr, s.z);
  }
  if (d.dmtad) {
    line(E1, E2);
    // A text placed by hand stays at its stored point and angle: the
    // caller takes dmtxtpt and dmtang (neither fitted nor placed here).
    if (d.dmman) return n;
    if (s.fits) {
      if (!d.dmtih || DimAngleNear(s.a, float(s.D))) {
        // The half height lifts the baseline from below the line onto it, and txtoff adds the
        // clearance: height 3, f 1 and txtoff 1 raise it by 2.5, or by 4 with two tolerances.
        s.T = Polar(s.T, s.a + std::numbers::pi / 2, d.txtoff + d.dmtxtsz * s.f * (s.twoTolerances ? 1.0f : 0.5f), s.z);
      } else {
        PlaceAcross(d, s);
        s.fits = true;
      }
      s.placed = true;
    } else {
      TextOutside(d, s);
    }
    return n;
  }
  TVec3 G1 = s.G1, G2 = s.G2;
  // G1 must be the gap end nearer F1, or the two pieces would run across the text.
  if (PlanDist(G1, s.F1) > PlanDist(G2, s.F1)) std::swap(G1, G2);
  const bool always = pieces == TDimPieces::Always;
  if (s.fits || (d.dmman && d.dmman != 1)) {
    // Each gap end moves towards its own foot by the blank: feet at 0 and 20 with a gap from 5 to
    // 15 and bw 1 leave pieces 0 to 4 and 16 to 20.
    G1 = Polar(G1, std::atan2(double(s.F1.y) - G1.y, double(s.F1.x) - G1.x), s.bw, s.z);
    G2 = Polar(G2, std::atan2(double(s.F2.y) - G2.y, double(s.F2.x) - G2.x), s.bw, s.z);
    if (always || !d.nolftmk) line(E1, G1);
    if (always || !d.nortmk) line(E2, G2);
  } else if (d.dmman == 1) {
    line(E1, E2);
  } else {
    // With one terminator off, only the half from the other end to M is drawn. With both off,
    // ByTerminators gives no piece and the count is 0, while Always gives the whole line.
    if (!d.nolftmk && !d.nortmk) line(E1, E2);
    else if (d.nolftmk && !d.nortmk) line(E2, s.M);
    else if (d.nortmk && !d.nolftmk) line(E1, s.M);
    else if (always) line(E1, E2);
    TextOutside(d, s);
  }
  return n;
}

}  // namespace geo
