#pragma once
// CPolygonSkizze: a small drawing window in which the user draws a closed
// outline point by point on a dotted grid, with snapping to the grid and to
// the first point, a rubber-band line from the last point to the mouse
// (drawn and taken away with exclusive-or, so nothing else is repainted),
// and freehand drawing while the left button is held. Points are model
// units (metres), mapped to pixels by an origin, a scale and an integer zoom
// (positive magnifies, negative reduces); the y axis points down as the
// window's does. The owner reads and writes the public fields directly.
#include <cstdint>

#include "platform/gdi/gdi.h"

class CPolygonSkizze {
 public:
  CPolygonSkizze();
  ~CPolygonSkizze();
  CPolygonSkizze(const CPolygonSkizze&) = delete;
  CPolygonSkizze& operator=(const CPolygonSkizze&) = delete;

  // The window over the owner's area (client size in pixels); false when
  // it cannot be made.
  bool Create(int32_t width, int32_t height);
  gdi::HWND window() const { return window_; }

  void Clear();
  void ResetView();
  void AddPoint(int32_t px, int32_t py);
  gdi::POINT Snap(int32_t px, int32_t py) const;
  void CloseAndOrient();
  void FitView();
  void SyncLastPoint();
  static int32_t PixelDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // The pixel of a point and the point of a pixel at the current view.
  gdi::POINT PixelOf(double x, double y) const;
  void PointOf(int32_t px, int32_t py, double* x, double* y) const;
  double EffectiveScale() const;
  int32_t GridStep() const;

  // The window's messages.
  void OnLButtonDown(int32_t px, int32_t py);
  void OnRButtonDown();
  void OnMouseMove(int32_t px, int32_t py, bool leftDown);
  void OnPaint();
  void OnEraseBkgnd();
  void OnMove() { lineShown = 0; }
  void OnKillFocus();

  int32_t fullRedraw = 1;
  int32_t capacity = 0, count = 0;
  int32_t lineShown = 0, lineDraw = 0, lineErase = 0;
  int32_t zoom = 0, spacing = 10;
  double thickness = 0.25, slope = 0, scale = 0.01;
  int32_t originX = 0, originY = 0;
  int32_t snap = 1;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  double width = 0, height = 0;
  double* points = nullptr;  // x, y pairs
  int32_t lastX = 0, lastY = 0;
  int32_t previousLine[4] = {}, currentLine[4] = {};

 private:
  // Invalidate and update: a paint follows at once (erase first when asked).
  void Update(bool erase);
  void XorLine(gdi::HDC dc, const int32_t line[4]);
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  gdi::HWND window_ = nullptr;
};
