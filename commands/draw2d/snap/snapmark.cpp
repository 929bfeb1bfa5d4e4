// The last snap point and the shapes of its marker.
#include "commands/draw2d/snap/snapmark.h"

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "shell/gdtcall.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/geometry/plangeom.h"

namespace {

std::unique_ptr<TSnapPoint> gLast;

constexpr int kArcChords = 12;

// One marker drawing: colour, pixel lengths, size and extra outlines.
struct TMarkCtx {
  int16_t colour;
  float p, q, M;
  int e;
};

void MarkerLine(const TMarkCtx& c, float x1, float y1, float x2, float y2) {
  DrawSink().ScreenLine(c.colour, -1, x1, y1, x2, y2);
}

// A vertical or horizontal line drawn e + 1 times, each copy one pixel
// further right (vertical) or up (horizontal); other lines are not drawn.
void MarkerLineThick(const TMarkCtx& c, float x1, float y1, float x2, float y2) {
  const bool vertical = std::fabs(x1 - x2) < 0.1f;
  const bool horizontal = std::fabs(y1 - y2) < 0.1f;
  if (!vertical && !horizontal) return;
  for (int i = 0; i <= c.e; ++i) {
    if (vertical) {
      float x = MarkerStepX(x1, i, true);
      MarkerLine(c, x, y1, x, y2);
    } else {
      float y = MarkerStepY(y1, i, true);
      MarkerLine(c, x1, y, x2, y);
    }
  }
}

// The square of half-size h about (x, y), e + 1 rings, each one pixel further out.
float MarkerSquare(const TMarkCtx& c, float x, float y, float h) {
  float left = x - h, right = x + h, bottom = y - h, top = y + h;
  for (int i = 0; i <= c.e; ++i) {
    float l = MarkerStepX(left, i, false), r = MarkerStepX(right, i, true);
    float b = MarkerStepY(bottom, i, false), t = MarkerStepY(top, i, true);
    MarkerLine(c, l, b, r, b);
    MarkerLine(c, r, b, r, t);
    MarkerLine(c, r, t, l, t);
    MarkerLine(c, l, t, l, b);
    if (i == c.e) return r - x;
  }
  return h;
}

void MarkerArc(const TMarkCtx& c, float x, float y, double from, double to, float r) {
  double step = (to - from) / kArcChords;
  float px = float(x + r * std::cos(from)), py = float(y + r * std::sin(from));
  for (int i = 1; i <= kArcChords; ++i) {
    double a = from + step * i;
    float nx = float(x + r * std::cos(a)), ny = float(y + r * std::sin(a));
    MarkerLine(c, px, py, nx, ny);
    px = nx, py = ny;
  }
}

void MarkerCircle(const TMarkCtx& c, float x, float y, float r) { MarkerArc(c, x, y, 0.0, 2 * std::numbers::pi, r); }

// Three horizontal lines from x - p to x + p: at y - p and one and two pixels above.
void MarkerDot(const TMarkCtx& c, float x, float y) {
  float y0 = y - c.p;
  for (int i = 0; i < 3; ++i) {
    float yy = MarkerStepY(y0, i, true);
    MarkerLine(c, x - c.p, yy, x + c.p, yy);
  }
}

// Screen position of a coordinate, rounded (saturating at the int range).
double ScreenPos(float v, float k, float o) {
  double s = std::nearbyint(double(v) * k + o);
  const double big = double(std::numeric_limits<int32_t>::max());
  if (s > big) return big;
  if (s < -big) return -big;
  return s;
}

float Step(float v, int k, bool up, float k1, float o, float pixel) {
  if (k == 0 || k1 == 0 || !(pixel > 0) || !std::isfinite(v)) return v;
  const double start = ScreenPos(v, k1, o);
  const float d = (up ? 0.3f : -0.3f) * pixel;
  // Each step is 0.3 pixel, so k pixels take about 3.3 k steps; a generous
  // bound ends walks where the float value cannot move any more.
  const int bound = 8 * k + 16;
  for (int i = 0; i < bound; ++i) {
    float next = v + d;
    if (next == v) break;  // the step is below the float's resolution here
    v = next;
    double s = ScreenPos(v, k1, o);
    if (std::fabs(s - start) >= k || std::fabs(s) >= double(std::numeric_limits<int32_t>::max())) break;
  }
  return v;
}

}  // namespace

float MarkerPixelX() {
  const float kx = GdtState().transform.kx;
  if (kx != 0) return 1.0f / std::fabs(kx);
  return PixelSize();
}

float MarkerPixelY() {
  const float ky = GdtState().transform.ky;
  if (ky != 0) return 1.0f / std::fabs(ky);
  return PixelSize();
}

float MarkerStepX(float v, int k, bool up) {
  const TScreenTransform& t = GdtState().transform;
  return Step(v, k, up, t.kx, t.ox, MarkerPixelX());
}

float MarkerStepY(float v, int k, bool up) {
  const TScreenTransform& t = GdtState().transform;
  return Step(v, k, up, t.ky, t.oy, MarkerPixelY());
}

TSnapPoint* SnapPointGet() { return gLast.get(); }

void SnapPointSet(const TVec3& point, int32_t kind) { gLast = std::make_unique<TSnapPoint>(point, kind); }

void SnapPointFree() { gLast.reset(); }

void SnapMarkerDraw(TSnapPoint& sp) {
  if (KernelSettings) sp.colour = KernelSettings->SnapMarkColour;
  const int S = KernelGlobals ? KernelGlobals->FangMarkSize : 5;
  TMarkCtx c{sp.colour, MarkerPixelX(), MarkerPixelY(), 0, 0};
  c.M = std::fabs((S + 1) * c.p);
  c.e = (S < sp.outlineSizeLimit || c.q < 0.1f) ? 0 : sp.outlineCount;
  const float x = sp.point.x, y = sp.point.y, M = c.M, p = c.p;
  if (S <= 0) {
    MarkerDot(c, x, y);
    return;
  }
  auto diamond = [&](float r) {
    MarkerLine(c, x + r, y, x, y + r);
    MarkerLine(c, x, y + r, x - r, y);
    MarkerLine(c, x - r, y, x, y - r);
    MarkerLine(c, x, y - r, x + r, y);
  };
  switch (sp.kind) {
    case 0:  // nearest
      diamond(M);
      diamond(M + p);
      break;
    case 1:  // end point
    case 2: {  // midpoint
      MarkerSquare(c, x, y, 0.4f * M);
      float y0 = MarkerStepY(y - 0.4f * M, c.e + 1, false);
      MarkerLineThick(c, x, y0, x, y0 - 1.6f * M);
      if (sp.kind == 2) {
        float y1 = MarkerStepY(y + 0.4f * M, c.e + 1, true);
        MarkerLineThick(c, x, y1, x, y1 + 1.6f * M);
      }
      break;
    }
    case 3:  // centre
      MarkerDot(c, x, y);
      MarkerCircle(c, x, y, MarkerStepX(M, 1, true));
      break;
    case 5:  // quadrant
      MarkerArc(c, x, y, 0.0, std::numbers::pi / 2, 2 * M);
      MarkerSquare(c, x + 2 * M, y, 0.2f * M);
      MarkerSquare(c, x, y + 2 * M, 0.2f * M);
      break;
    case 6:  // intersection
      if (M <= 0) {
        MarkerLine(c, x, y, x, y);
        break;
      }
      for (float dy : {0.0f, p}) {
        MarkerLine(c, x - M, y - M + dy, x + M, y + M + dy);
        MarkerLine(c, x + M, y - M + dy, x - M, y + M + dy);
      }
      break;
    case 8:  // perpendicular
      MarkerArc(c, x, y, 1.5 * std::numbers::pi + 2 * p / (2 * M), 2 * std::numbers::pi, 2 * M);
      MarkerLineThick(c, MarkerStepX(x, 2, true), y, x + 2.6f * M, y);
      MarkerLineThick(c, x, y + 0.4f * M, x, y - 2.6f * M);
      if (c.e > 0) MarkerDot(c, x + 0.6f * M, y - 0.6f * M);
      break;
    case 9:  // tangent
      MarkerArc(c, x, y - 2 * M, 0.0, std::numbers::pi / 2, 2 * M);
      MarkerLineThick(c, x, y, x + 2.6f * M, y);
      MarkerSquare(c, x, y, 0.2f * M);
      break;
    case 11:  // division
      MarkerLineThick(c, x - 0.5f * p, y + 1.2f * M, x - 0.5f * p, y - 1.2f * M);
      for (float yy : {y, y + 0.72f * M, y - 0.72f * M})
        MarkerLineThick(c, x + 0.72f * M - p, yy, x - 0.72f * M - p, yy);
      break;
    default:  // 12, 100, 101: no marker
      break;
  }
}
