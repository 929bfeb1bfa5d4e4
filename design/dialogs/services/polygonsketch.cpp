// The polygon sketch control (see polygonsketch.h).
#include "design/dialogs/services/polygonsketch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "libs/designcore/include/designcore.h"

namespace {
constexpr int32_t kBlock = 128;          // the point list grows by this many points
// The limit corresponds to 0.01 model units, one pixel at scale 0.01 and zoom 1. It does not
// follow the zoom: at zoom 4 the same distance covers four pixels.
constexpr double kSamePoint = 0.0001;    // squared distance of a repeated click
constexpr double kLargest = 8000;        // outlines wider than this many pixels are not drawn
constexpr int32_t kLargestZoom = 100000;  // fitting stops here (an outline of one point)
}  // namespace

CPolygonSkizze::CPolygonSkizze() = default;

// The point array is owned here and comes from heap_malloc, so an owner that replaces the public
// pointer must allocate the new array the same way.
CPolygonSkizze::~CPolygonSkizze() {
  heap_free(points);
  if (window_) gdi::DestroyWindow(window_);
}

// A second call replaces the window but keeps points and view. The new window is painted before
// the call returns.
bool CPolygonSkizze::Create(int32_t w, int32_t h) {
  if (window_) gdi::DestroyWindow(window_);
  window_ = gdi::CreateWindow("", w, h);
  if (!window_) return false;
  Update(true);
  return true;
}

int32_t CPolygonSkizze::ClientWidth() const {
  gdi::RECT r{};
  return window_ && gdi::GetClientRect(window_, &r) ? r.right - r.left : 0;
}
int32_t CPolygonSkizze::ClientHeight() const {
  gdi::RECT r{};
  return window_ && gdi::GetClientRect(window_, &r) ? r.bottom - r.top : 0;
}

// Model units per pixel. With scale 0.01, zoom 4 gives 0.0025 and zoom -4 gives 0.04; zoom 0
// counts as 1.
double CPolygonSkizze::EffectiveScale() const {
  return zoom > 0 ? scale / zoom : zoom < 0 ? scale * -zoom : scale;
}

// Pixels between grid dots. Spacing 10 gives 30 at zoom 3 and, by integer division, 3 at zoom -3.
// Strong reduction can bring it down to 0, so callers must not divide by it unchecked.
int32_t CPolygonSkizze::GridStep() const {
  return zoom > 0 ? spacing * zoom : zoom < 0 ? -(spacing / zoom) : spacing;
}

// Adding 0.5 before the cut rounds to the nearest pixel for coordinates inside the window. PointOf
// is the inverse up to this rounding, so a point sent through its pixel and back may shift
// slightly.
gdi::POINT CPolygonSkizze::PixelOf(double x, double y) const {
  const double s = EffectiveScale();
  return {int32_t(x / s + originX + 0.5), int32_t(y / s + originY + 0.5)};
}

void CPolygonSkizze::PointOf(int32_t px, int32_t py, double* x, double* y) const {
  const double s = EffectiveScale();
  *x = s * (px - originX);
  *y = s * (py - originY);
}

int32_t CPolygonSkizze::PixelDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  return int32_t(std::sqrt(double(dx * dx + dy * dy)));
}

void CPolygonSkizze::Clear() {
  heap_free(points);
  points = nullptr;
  capacity = count = 0;
  Update(true);
}

void CPolygonSkizze::ResetView() {
  originX = ClientWidth() / 2;
  originY = ClientHeight() / 2;
  scale = 0.01;
  zoom = 1;
}

// Appends the model point under a pixel. It reports nothing: count stays as it was both when
// memory runs out and when the click repeats the last point, and then lastX and lastY stay too.
void CPolygonSkizze::AddPoint(int32_t px, int32_t py) {
  if (count == 0 && !points) {
    points = static_cast<double*>(heap_malloc(size_t(kBlock) * 2 * sizeof(double)));
    if (points) capacity = kBlock;
  }
  if (points && count >= capacity) {
    // The old block is released after the copy, so a failed allocation loses no points.
    auto* grown = static_cast<double*>(heap_malloc(size_t(capacity + kBlock) * 2 * sizeof(double)));
    if (grown) {
      std::memcpy(grown, points, size_t(count) * 2 * sizeof(double));
      heap_free(points);
      points = grown;
      capacity += kBlock;
    }
  }
  if (!points || count >= capacity) return;
  double x = 0, y = 0;
  PointOf(px, py, &x, &y);
  if (count > 0) {
    const double dx = points[2 * (count - 1)] - x, dy = points[2 * (count - 1) + 1] - y;
    if (dx * dx + dy * dy <= kSamePoint) return;
  }
  points[2 * count] = x;
  points[2 * count + 1] = y;
  // The bounds can only widen here; FitView computes them anew from the points.
  if (x < minX) minX = x;
  if (x > maxX) maxX = x;
  if (y < minY) minY = y;
  if (y > maxY) maxY = y;
  lastX = px, lastY = py;
  ++count;
}

// With a grid step of 10 and the origin on a multiple of it, t is 6 and h is 3, so pixels 97 to
// 102 snap to 100 while 103 to 106 stay. Both axes must be in reach, otherwise the pixel is
// returned unchanged.
gdi::POINT CPolygonSkizze::Snap(int32_t px, int32_t py) const {
  int32_t d = GridStep();
  if (d < 1) d = 1;
  const int32_t rx = originX % d, ry = originY % d;
  const int32_t t = (2 * d) / 3, h = t / 2;
  // The first point is tested before the grid, so the outline can be closed on it even where it
  // lies off the grid.
  if (count > 0) {
    const gdi::POINT first = PixelOf(points[0], points[1]);
    if (std::abs(first.x - px) < h && std::abs(first.y - py) < h) return first;
  }
  if ((px - rx + h + d) % d < t && (py - ry + h + d) % d < t)
    return {((px - rx + h) / d) * d + rx, ((py - ry + h) / d) * d + ry};
  return {px, py};
}

void CPolygonSkizze::CloseAndOrient() {
  if (count > 2 && (points[0] != points[2 * (count - 1)] || points[1] != points[2 * (count - 1) + 1])) {
    const gdi::POINT first = PixelOf(points[0], points[1]);
    const int32_t before = count;
    AddPoint(first.x, first.y);
    // An unchanged count with room left means that AddPoint took the closing point for a repeated
    // click; the last point is then overwritten below. With a full list that would destroy a real
    // corner.
    if (count == before && count >= capacity) return;  // no room for the closing point
    // The closing point is the first point itself, not the point of its
    // pixel; a last point within a repeated click of it becomes it.
    points[2 * (count - 1)] = points[0];
    points[2 * (count - 1) + 1] = points[1];
    std::memcpy(previousLine, currentLine, sizeof currentLine);
    currentLine[0] = first.x, currentLine[1] = first.y;
  }
  if (count < 3) return;
  // The corner with the smallest x, and among those the smallest y, is on the convex hull, so the
  // turn there gives the direction of the whole outline even if other corners bend inwards.
  int32_t c = 0;
  for (int32_t i = 1; i < count; ++i) {
    const double x = points[2 * i], y = points[2 * i + 1];
    if (x < points[2 * c] || (x == points[2 * c] && y < points[2 * c + 1])) c = i;
  }
  // The last point repeats the first, so the neighbours skip it: before index 0 comes count - 2,
  // after the end comes 1.
  const int32_t prev = c == 0 ? count - 2 : c - 1, next = c + 1 < count ? c + 1 : 1;
  const double cx = points[2 * c], cy = points[2 * c + 1];
  // Cross product of the edges into and out of that corner. The square (0,0), (1,0), (1,1), (0,1),
  // (0,0) has prev (0,1) and next (1,0), which gives 1 and keeps its order, clockwise on the
  // screen with y pointing down. A negative value reverses the list; the closing point survives
  // because both ends are equal.
  const double turn = (cx - points[2 * prev]) * (points[2 * next + 1] - cy) -
                      (cy - points[2 * prev + 1]) * (points[2 * next] - cx);
  if (turn >= 0) return;
  for (int32_t i = 0; i < count - 1 - i; ++i) {
    const int32_t j = count - 1 - i;
    std::swap(points[2 * i], points[2 * j]);
    std::swap(points[2 * i + 1], points[2 * j + 1]);
  }
}

void CPolygonSkizze::FitView() {
  const int32_t cw = ClientWidth(), ch = ClientHeight();
  originX = cw / 2, originY = ch / 2;
  scale = 0.01;
  if (count == 0) return;
  minX = maxX = points[0];
  minY = maxY = points[1];
  for (int32_t i = 1; i < count; ++i) {
    minX = std::min(minX, points[2 * i]), maxX = std::max(maxX, points[2 * i]);
    minY = std::min(minY, points[2 * i + 1]), maxY = std::max(maxY, points[2 * i + 1]);
  }
  width = maxX - minX, height = maxY - minY;
  const double mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
  // This moves the stored points, not just the view: afterwards their coordinates are relative to
  // the middle of the bounding box, which then falls on the window's centre.
  for (int32_t i = 0; i < count; ++i) points[2 * i] -= mx, points[2 * i + 1] -= my;
  zoom = 1;
  double u = scale;
  // Reduces until both sides fit. A width of 10 at scale 0.01 is 1000 pixels; in a window 200 wide
  // the zoom goes -2, -3, -4 and stops at -5. The step from 1 goes straight to -2 because -1 and 0
  // would show the same size.
  while (int64_t(width / u) > cw || int64_t(height / u) > ch) {
    zoom = zoom > -2 ? -2 : zoom - 1;
    u = -zoom * scale;
  }
  // Magnifies while both sides stay below half the window: 40 pixels in a window of 200 become 80
  // at zoom 2 and 120 at zoom 3, where it stops. An outline without any extent is left at zoom 1.
  if (width / u < cw / 2 && (width > 0 || height > 0)) {
    do {
      if (height / u >= ch / 2 || zoom >= kLargestZoom) break;
      zoom = zoom < 2 ? 2 : zoom + 1;
      u = scale / zoom;
    } while (width / u < cw / 2);
  }
  const gdi::POINT last = PixelOf(points[2 * (count - 1)], points[2 * (count - 1) + 1]);
  lastX = last.x, lastY = last.y;
}

// For use after the view has changed: the rubber band must start from the last point's new pixel,
// and the band on the screen still belongs to the old view and is taken away.
void CPolygonSkizze::SyncLastPoint() {
  if (count > 0) {
    const gdi::POINT last = PixelOf(points[2 * (count - 1)], points[2 * (count - 1) + 1]);
    lastX = last.x, lastY = last.y;
  }
  if (lineShown) {
    lineErase = 1, lineShown = 0;
    Update(false);
  }
}

// Drawing the same line twice with this mode restores the pixels beneath, so erasing needs exactly
// the coordinates that were drawn. The previous drawing mode is put back for the lines that
// follow.
void CPolygonSkizze::XorLine(gdi::HDC dc, const int32_t line[4]) {
  const int32_t before = gdi::SetROP2(dc, gdi::R2_NOTXORPEN);
  gdi::MoveToEx(dc, line[0], line[1], nullptr);
  gdi::LineTo(dc, line[2], line[3]);
  gdi::SetROP2(dc, before);
}

void CPolygonSkizze::OnPaint() {
  if (!window_) return;
  gdi::HDC dc = gdi::GetDC(window_);
  if (!dc) return;
  // The old band goes first, before anything new is drawn over its pixels; the new band comes
  // last.
  if (lineShown || lineErase) {
    XorLine(dc, previousLine);
    lineErase = 0;
  }
  const double s = EffectiveScale();
  if (fullRedraw) {
    const int32_t g = GridStep();
    if (g >= 3) {
      const int32_t cw = ClientWidth(), chh = ClientHeight();
      // The double remainder puts the first dot inside the window even when the origin lies left
      // of it: an origin of -7 with step 10 starts at 3.
      for (int32_t x = ((originX % g) + g) % g; x < cw; x += g)
        for (int32_t y = ((originY % g) + g) % g; y < chh; y += g) gdi::SetPixel(dc, x, y, 1);
    }
    width = maxX - minX, height = maxY - minY;
    if (points && count > 0 && width / s < kLargest && height / s < kLargest) {
      std::vector<gdi::POINT> pixels(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) pixels[size_t(i)] = PixelOf(points[2 * i], points[2 * i + 1]);
      gdi::Polyline(dc, pixels.data(), count);
    }
    // Without a full redraw the older segments are still on the screen, so the newest one is
    // enough. This holds as long as a paint follows every added point.
    fullRedraw = 0;
  } else if (count >= 2) {
    const gdi::POINT a = PixelOf(points[2 * (count - 2)], points[2 * (count - 2) + 1]);
    const gdi::POINT b = PixelOf(points[2 * (count - 1)], points[2 * (count - 1) + 1]);
    gdi::MoveToEx(dc, a.x, a.y, nullptr);
    gdi::LineTo(dc, b.x, b.y);
  }
  if (lineShown || lineDraw) {
    XorLine(dc, currentLine);
    lineShown = 1, lineDraw = 0;
    // What is on the screen now is what the next erase takes away.
    std::memcpy(previousLine, currentLine, sizeof currentLine);
  }
  gdi::ReleaseDC(window_, dc);
}

void CPolygonSkizze::OnEraseBkgnd() {
  if (window_) {
    gdi::HDC dc = gdi::GetDC(window_);
    gdi::RECT r{0, 0, ClientWidth(), ClientHeight()};
    gdi::FillRect(dc, &r, static_cast<gdi::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH)));
    gdi::ReleaseDC(window_, dc);
  }
  fullRedraw = 1;
  // The white fill has removed the band as well; were it still marked as shown, the next erase
  // would draw it instead.
  lineShown = 0;
}

void CPolygonSkizze::Update(bool erase) {
  if (!window_) return;
  gdi::InvalidateRect(window_);
  if (erase) OnEraseBkgnd();
  OnPaint();
}

void CPolygonSkizze::OnLButtonDown(int32_t px, int32_t py) {
  const gdi::POINT p = snap ? Snap(px, py) : gdi::POINT{px, py};
  AddPoint(p.x, p.y);
  std::memcpy(previousLine, currentLine, sizeof currentLine);
  // The band starts at lastX and lastY rather than at the click, because AddPoint may have refused
  // the point.
  currentLine[0] = lastX, currentLine[1] = lastY;
  Update(false);
}

// Takes back the last point. Its segment was drawn normally and cannot be removed by a second
// drawing, so the window is wiped and redrawn in full.
void CPolygonSkizze::OnRButtonDown() {
  if (count <= 0) return;
  --count;
  if (count > 0) {
    const gdi::POINT last = PixelOf(points[2 * (count - 1)], points[2 * (count - 1) + 1]);
    lastX = last.x, lastY = last.y;
  }
  std::memcpy(previousLine, currentLine, sizeof currentLine);
  currentLine[0] = lastX, currentLine[1] = lastY;
  // The wipe clears lineShown, so the wish to see the band is carried over in lineDraw.
  if (lineShown) lineShown = 0, lineDraw = 1;
  const int32_t draw = lineDraw;
  if (window_) OnEraseBkgnd();
  lineDraw = draw;
  Update(false);
}

void CPolygonSkizze::OnMouseMove(int32_t px, int32_t py, bool leftDown) {
  if (leftDown) {
    // Freehand points are not snapped and are taken once the mouse is more than half the spacing
    // away, beyond 5 pixels at spacing 10, whatever the zoom.
    if (PixelDistance(lastX, lastY, px, py) > spacing / 2) AddPoint(px, py);
  } else if (snap) {
    const gdi::POINT p = Snap(px, py);
    px = p.x, py = p.y;
  }
  std::memcpy(previousLine, currentLine, sizeof currentLine);
  currentLine[0] = lastX, currentLine[1] = lastY, currentLine[2] = px, currentLine[3] = py;
  if (count > 0) {
    lineDraw = 1;
    Update(false);
  }
}

void CPolygonSkizze::OnKillFocus() {
  if (!lineShown) return;
  lineErase = 1, lineShown = 0;
  Update(false);
}
