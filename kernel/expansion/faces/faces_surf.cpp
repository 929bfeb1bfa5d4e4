// Faces of bicubic Bezier surfaces (a triangle mesh) and the edge chains of
// contours (Hermite spans through the knots).

#include <cmath>

#include "kernel/expansion/faces/faceout.h"

// ---- Bezier surfaces ------------------------------------------------------------------

namespace {

// Rows run from the cubic to the constant term. The matrix is symmetric, so it serves on both
// sides of the product without a transpose.
constexpr float kBezBasis[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};

// B x G x B for one coordinate.
void BasisSandwich(const float g[4][4], float out[4][4]) {
  float t[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += kBezBasis[i][k] * g[k][j];
      t[i][j] = v;
    }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += t[i][k] * kBezBasis[k][j];
      out[i][j] = v;
    }
}

}  // namespace

void BezSurfPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t) {
  const int sdiv = e.srf.sdiv;
  int tdiv = e.srf.tdiv;
  if (sdiv <= 0 || tdiv <= 0) return;
  if (tdiv > kRimMax) tdiv = kRimMax;  // the row buffer holds 36 steps
  THidFaces hid(o, e);
  TFaceOut out(o, e, m, proc, 0);
  float g[3][4][4], c[3][4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      g[0][i][j] = e.srf.bez[i * 4 + j].x;
      g[1][i][j] = e.srf.bez[i * 4 + j].y;
      g[2][i][j] = e.srf.bez[i * 4 + j].z;
    }
  // The control points become power coefficients once per surface; a point is then S x c x T. Two
  // rows are held at a time, so sdiv needs no cap.
  for (int k = 0; k < 3; ++k) BasisSandwich(g[k], c[k]);
  const float ds = 1.0f / float(sdiv), dt = 1.0f / float(tdiv);
  TVec3 prev[kRingMax], row[kRingMax];
  float sv = 0;
  for (int i = 0; i <= sdiv; ++i, sv += ds) {
    const float S[4] = {sv * sv * sv, sv * sv, sv, 1};
    float Sc[3][4];
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 4; ++j) Sc[k][j] = S[0] * c[k][0][j] + S[1] * c[k][1][j] + S[2] * c[k][2][j] + S[3] * c[k][3][j];
    float tv = 0;
    for (int j = 0; j <= tdiv; ++j, tv += dt) {
      const float T[4] = {tv * tv * tv, tv * tv, tv, 1};
      TVec3& P = row[j];
      P.x = Sc[0][0] * T[0] + Sc[0][1] * T[1] + Sc[0][2] * T[2] + Sc[0][3] * T[3];
      P.y = Sc[1][0] * T[0] + Sc[1][1] * T[1] + Sc[1][2] * T[2] + Sc[1][3] * T[3];
      P.z = Sc[2][0] * T[0] + Sc[2][1] * T[1] + Sc[2][2] * T[2] + Sc[2][3] * T[3];
      if (i > 0 && j > 0) {
        // The diagonal shared by both triangles is hidden. The second triangle shows the cell's
        // far edges and the first shows a near edge only on the border, where i or j is 1, so no
        // grid edge is shown twice.
        out.Tri(prev[j - 1], prev[j], row[j - 1], uint8_t(i == 1), 0, uint8_t(j == 1), nullptr);
        out.Tri(row[j - 1], prev[j], row[j], 0, 1, 1, nullptr);
      }
      if (o.pollBreak) {
        if (o.breakResult == 0) o.breakResult = ExpandPort().CheckUserBreak();
        if (o.breakResult != 0) return;
      }
    }
    for (int j = 0; j <= tdiv; ++j) prev[j] = row[j];
  }
}

// ---- Contours ---------------------------------------------------------------------------

namespace {

struct TContour {
  const TEntContourPart& c;
  int n;  // knots

  // Knot i, 1-based, wrapped into 1..n.
  TVec3 Knot(int i) const {
    while (i > n) i -= n;
    while (i < 1) i += n;
    // The wrap needs n of at least 1, or the loops above would not end; ForEachSpan checks n
    // before it asks for a knot.
    return c.cknot[i - 1];
  }
  // The Lagrange point of the knots a-1 .. a+2 at x.
  TVec3 K(int a, float x) const {
    // The knots sit at x = -1, 0, 1 and 2, so x = 0 gives knot a and x = 1 knot a+1. At x = 1/3
    // the weights are -5/81, 60/81, 30/81 and -4/81, which add up to 1.
    const float w0 = -x * (x - 1) * (x - 2) / 6;
    const float w1 = (x + 1) * (x - 1) * (x - 2) / 2;
    const float w2 = -(x + 1) * x * (x - 2) / 2;
    const float w3 = (x + 1) * x * (x - 1) / 6;
    const TVec3 p0 = Knot(a - 1), p1 = Knot(a), p2 = Knot(a + 1), p3 = Knot(a + 2);
    return TVec3{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
                 w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z};
  }
  void Tangents(const TVec3& P, const TVec3& A, const TVec3& B, TVec3& tin, TVec3& tout) const {
    // Both tangents follow the chord A-B, so the direction does not jump at P; only their lengths
    // differ. With A and B one unit either side of P on a line, both are 4 x cstiff long. A side
    // of almost no length gets a zero tangent, which avoids the division.
    const TVec3 ab = Sub(B, A);
    const float cl = Len(ab), la = Len(Sub(P, A)), lb = Len(Sub(B, P));
    tin = la > 1e-12f ? Scale(ab, c.cstiff * cl / la) : TVec3{0, 0, 0};
    tout = lb > 1e-12f ? Scale(ab, c.cstiff * cl / lb) : TVec3{0, 0, 0};
  }
};

// Calls span(points, count) for every span of the contour; gives the span count.
template <class F>
int ForEachSpan(const TEntRec& e, int steps, F span) {
  const TEntContourPart& c = e.cnt;
  int n = c.cnpnt;
  if (n > kContourMaxKnots) n = kContourMaxKnots;
  if (steps > 35) steps = 35;
  if (steps <= 0) return 0;
  const TContour k{c, n};
  auto hermite = [&](const TVec3& P1, const TVec3& P2, const TVec3& T1, const TVec3& T2) {
    TVec3 pts[kPolyMaxPoints];
    float t = 0;
    const float dt = 1.0f / float(steps);
    for (int i = 0; i <= steps; ++i, t += dt) {
      if (i == steps) t = 1.0f;
      const float t2 = t * t, t3 = t2 * t;
      const float h1 = 2 * t3 - 3 * t2 + 1, h2 = 3 * t2 - 2 * t3, h3 = t3 - 2 * t2 + t, h4 = t3 - t2;
      pts[i] = TVec3{h1 * P1.x + h2 * P2.x + h3 * T1.x + h4 * T2.x, h1 * P1.y + h2 * P2.y + h3 * T1.y + h4 * T2.y,
                     h1 * P1.z + h2 * P2.z + h3 * T1.z + h4 * T2.z};
    }
    // The ends are set to the knots themselves so that neighbouring spans meet in identical
    // points. The buffer is local, so span must use or copy it during the call.
    pts[0] = P1;
    pts[steps] = P2;
    span(pts, steps + 1);
  };
  if (c.cmode == 1) {
    if (n < 2) return 0;
    TVec3 tin[kContourMaxKnots], tout[kContourMaxKnots];
    for (int h = 1; h <= n; ++h) k.Tangents(k.Knot(h), k.K(h - 1, 2.0f / 3), k.K(h, 1.0f / 3), tin[h - 1], tout[h - 1]);
    // Span n of a closed contour runs from knot n back to knot 1, so its incoming tangent index
    // wraps to 0.
    for (int h = 1; h <= n; ++h) hermite(k.Knot(h), k.Knot(h + 1), tout[h - 1], tin[h % n]);
    return n;
  }
  if (c.cmode != 0 && c.cmode != 2) return 0;
  if (n < 3) return 0;  // an open contour needs three knots
  TVec3 tin[kContourMaxKnots] = {}, tout[kContourMaxKnots] = {};
  // Mode 2 builds the end tangents from the stored tangent points; mode 0 takes the step from the
  // first knot to the curve point a third of a span further, without cstiff.
  tout[0] = c.cmode == 2 ? Scale(Sub(c.cknot[0], c.ctang1), c.cstiff) : Sub(k.K(2, -2.0f / 3), c.cknot[0]);
  for (int h = 2; h <= n - 1; ++h) {
    // Next to the ends the four-knot window shifts inward, so that with four or more knots it does
    // not wrap to the other end. K(2, -1/3) is still a third of a span before knot 2, and K(n-2,
    // 4/3) a third after knot n-1.
    const TVec3 A = h == 2 ? k.K(2, -1.0f / 3) : k.K(h - 1, 2.0f / 3);
    const TVec3 B = h == n - 1 ? k.K(n - 2, 4.0f / 3) : k.K(h, 1.0f / 3);
    k.Tangents(k.Knot(h), A, B, tin[h - 1], tout[h - 1]);
  }
  tin[n - 1] = c.cmode == 2 ? Scale(Sub(c.ctang2, c.cknot[n - 1]), c.cstiff) : Sub(c.cknot[n - 1], k.K(n - 2, 5.0f / 3));
  for (int h = 1; h < n; ++h) hermite(k.Knot(h), k.Knot(h + 1), tout[h - 1], tin[h]);
  return n - 1;
}

}  // namespace

void ContourPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t) {
  TFaceOut out(o, e, m, proc, 0);
  IExpandPort& port = ExpandPort();
  ForEachSpan(e, e.cnt.cdivs, [&](const TVec3* pts, int count) {
    if (o.hiddenLine) port.HidBeginEdges(e);
    out.Chain(count, pts, false);
    if (o.hiddenLine) port.HidEndEdges();
  });
}

int ContourSpanPoints(const TEntRec& e, TVec3* out, int capacity, int& perSpan) {
  int used = 0;
  perSpan = 0;
  const int spans = ForEachSpan(e, e.cnt.cdivs, [&](const TVec3* pts, int count) {
    perSpan = count;
    for (int i = 0; i < count && used < capacity; ++i) out[used++] = pts[i];
  });
  // The result counts spans, including those that did not fit the capacity. Ten divisions on an
  // open contour of four knots give 3 spans of 11 points, 33 in all, as shared knots appear twice.
  return spans;
}
