// Graphics driver: lines, dots, boxes, bars and polygons in palette colours,
// exclusive-or drawing, and the palette with its exclusive-or colour tables.
//
// Lines, dots, boxes, bars and bitmaps use device row H - 1 - y, polygon
// points row H - y, where H is the active height (the clip height during a
// clipped pass).
#include <algorithm>
#include <vector>

#include "context.h"

namespace {

int32_t ClampColour(int32_t colour) { return (colour > 256 || colour < 0) ? 1 : colour; }

template <typename F>
void EachDc(TGdiInfo* r, GdiDriverContext* c, F&& f) {
  if (c->mode & DRAW_TO_WINDOW) f(r->hdcWindow);
  if (c->mode & DRAW_TO_MEMORY) f(r->hdcMemory);
}

// The pen of a palette index: the cached pen of 0-15, else the extra pen,
// remade only when its colour changes.
gdi::HPEN PenFor(GdiDriverContext* c, int32_t colour) {
  if (colour <= 15 && c->pens[colour]) return c->pens[colour];
  if (!c->pens[kExtraPen] || c->extraPenColour != colour) {
    gdi::DeleteObject(c->pens[kExtraPen]);
    c->pens[kExtraPen] = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::PALETTEINDEX(uint16_t(colour)));
    c->extraPenColour = colour;
  }
  return c->pens[kExtraPen];
}

gdi::HBRUSH BrushFor(GdiDriverContext* c, int32_t colour) {
  if (colour <= 15 && c->brushes[colour]) return c->brushes[colour];
  if (!c->brushes[kExtraBrush] || c->extraBrushColour != colour) {
    gdi::DeleteObject(c->brushes[kExtraBrush]);
    c->brushes[kExtraBrush] = gdi::CreateSolidBrush(gdi::PALETTEINDEX(uint16_t(colour)));
    c->extraBrushColour = colour;
  }
  return c->brushes[kExtraBrush];
}

gdi::COLORREF EntryRgb(const gdi::PALETTEENTRY& e) { return gdi::RGB(e.peRed, e.peGreen, e.peBlue); }

// The exclusive-or pen for a colour index, remade when the mapped index
// changes; making it switches the mouse cursor off.
gdi::HPEN XorPenFor(GdiDriverContext* c, int32_t colour) {
  int32_t m = colour < 256 ? c->colourMap[colour] : colour;
  if (m != c->lastXorIndex || !c->pens[kXorPen]) {
    gdi::COLORREF rgb;
    if (m < 256)
      rgb = c->colourDepth == 8 ? gdi::PALETTEINDEX(uint16_t(m)) : c->xorColours[m];
    else  // beyond the map: the entry's colour against the background colour 0
      rgb = EntryRgb(c->paletteEntries[std::min(m, 271)]) ^ EntryRgb(c->paletteEntries[0]);
    gdi::DeleteObject(c->pens[kXorPen]);
    c->pens[kXorPen] = gdi::CreatePen(gdi::PS_SOLID, 1, rgb);
    c->lastXorIndex = m;
    gdi::SetCursor(nullptr);
  }
  return c->pens[kXorPen];
}

}  // namespace

namespace {

// The device points of a line as LN draws it: the start, the end and, for a
// slanted line, the end pixel one to the right, so that the end pixel is
// part of the line (but the top one of an upward vertical line). The count
// of points (2 or 3).
int LinePoints(int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2, gdi::POINT* pts) {
  const int32_t Y1 = h - 1 - y1, Y2 = h - 1 - y2;
  pts[0] = {x1, Y1};
  if (y1 == y2) {
    pts[1] = {x2 < x1 ? x2 - 1 : x2 + 1, Y2};
    return 2;
  }
  if (x1 == x2) {
    pts[1] = {x2, y1 < y2 ? Y2 : Y2 + 1};
    return 2;
  }
  pts[1] = {x2, Y2};
  pts[2] = {x2 + 1, Y2};
  return 3;
}

gdi::HPEN LinePen(TGdiInfo* r, GdiDriverContext* c, int32_t colour) {
  return gdi::GetROP2(r->hdcWindow) == gdi::R2_XORPEN ? XorPenFor(c, colour) : PenFor(c, colour);
}

// Lines counted before the flush rule copies the picture: the first n - 1
// lines of a batch count, the nth is the one after which CountPrimitive
// would copy (n is then the whole room).
int32_t LinesBeforeCopy(const GdiDriverContext* c, int32_t n) {
  if (!(c->mode & DRAW_COUNTED)) return n;
  int64_t room = int64_t(c->flushCapacity) - c->primitiveCount + 1;
  if (room < 1) room = 1;
  return room < n ? int32_t(room) : n;
}

}  // namespace

// Every line starts with a move to its start: the position other entries
// leave behind is never taken for it.
GFX_EXPORT void LN(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  gdi::HPEN pen = LinePen(r, c, colour);
  gdi::POINT pts[3];
  const int n = LinePoints(c->activeHeight, x1, y1, x2, y2, pts);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
    for (int i = 1; i < n; ++i) gdi::LineTo(dc, pts[i].x, pts[i].y);
    if (old) gdi::SelectObject(dc, old);
  });
  c->lastColour = colour;
  CountPrimitive(r, c);
}

// Runs of lines of one colour go to each device context in one batch of
// polylines; the pictures, the flush rule and the state left behind are
// those of LN called for every line in turn.
GFX_EXPORT void LINES(int32_t count, const int16_t* xy, const int16_t* colours, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !xy || count <= 0) return;
  TGdiInfo* r = CurrentRecord();
  constexpr int32_t kRun = 512;
  gdi::POINT pts[kRun * 3];
  uint32_t counts[kRun];
  int32_t i = 0;
  while (i < count) {
    const int32_t runColour = ClampColour(colours ? colours[i] : colour);
    int32_t limit = LinesBeforeCopy(c, count - i < kRun ? count - i : kRun);
    int32_t n = 0, used = 0;
    for (; n < limit && (!colours || ClampColour(colours[i + n]) == runColour); ++n) {
      const int16_t* l = xy + 4 * size_t(i + n);
      counts[n] = uint32_t(LinePoints(c->activeHeight, l[0], l[1], l[2], l[3], pts + used));
      used += int32_t(counts[n]);
    }
    gdi::HPEN pen = LinePen(r, c, runColour);
    EachDc(r, c, [&](gdi::HDC dc) {
      gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
      gdi::PolyPolyline(dc, pts, counts, uint32_t(n));
      gdi::MoveToEx(dc, pts[used - 1].x, pts[used - 1].y, nullptr);  // where LN would leave it
      if (old) gdi::SelectObject(dc, old);
    });
    c->lastColour = runColour;
    // The flush rule as n calls of CountPrimitive.
    if (c->mode & DRAW_COUNTED) {
      c->primitiveCount += n - 1;
      CountPrimitive(r, c);
    }
    i += n;
  }
}

GFX_EXPORT void HLN(int32_t x1, int32_t x2, int32_t y, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  const int32_t Y = c->activeHeight - 1 - y;
  const int32_t a = std::min(x1, x2), b = std::max(x1, x2);
  gdi::HPEN pen = PenFor(c, colour);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, a, Y, nullptr);
    gdi::LineTo(dc, b + 1, Y);
    if (old) gdi::SelectObject(dc, old);
  });
  c->lastColour = colour;
  CountPrimitive(r, c);
}

GFX_EXPORT void DOT(int32_t x, int32_t y, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  const int32_t Y = c->activeHeight - 1 - y;
  gdi::HPEN pen = PenFor(c, colour);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, x, Y, nullptr);
    gdi::LineTo(dc, x + 1, Y);
    if (old) gdi::SelectObject(dc, old);
  });
  c->lastColour = colour;
  CountPrimitive(r, c);
}

GFX_EXPORT void BOX(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  const int32_t h = c->activeHeight;
  const gdi::POINT pts[5] = {{x1, h - 1 - y1}, {x2, h - 1 - y1}, {x2, h - 1 - y2}, {x1, h - 1 - y2}, {x1, h - 1 - y1}};
  gdi::HPEN pen = PenFor(c, colour);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::Polyline(dc, pts, 5);
    if (old) gdi::SelectObject(dc, old);
  });
  c->lastColour = colour;
  CountPrimitive(r, c);
}

GFX_EXPORT void BAR(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  const int32_t h = c->activeHeight;
  gdi::HPEN pen = PenFor(c, colour);
  gdi::HBRUSH brush = BrushFor(c, colour);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ op = gdi::SelectObject(dc, pen);
    gdi::HGDIOBJ ob = gdi::SelectObject(dc, brush);
    gdi::Rectangle(dc, x1, h - 1 - y2, x2 + 1, h - y1);
    if (ob) gdi::SelectObject(dc, ob);
    if (op) gdi::SelectObject(dc, op);
  });
  c->lastColour = colour;
  c->lastBrushColour = colour;
  CountPrimitive(r, c);
}

// Works on a copy of the caller's points: the caller may draw the same
// array again.
GFX_EXPORT void POLYGN(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour, int32_t) {
  GdiDriverContext* c = CurrentContext();
  if (!c || contours < 1 || !counts || !points) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  const int32_t h = c->activeHeight;
  std::vector<int32_t> n(counts, counts + contours);
  size_t total = 0;
  for (int32_t& k : n) {
    if (k < 0) k = 0;
    total += size_t(k);
  }
  std::vector<gdi::POINT> pts(total);
  for (size_t i = 0; i < total; ++i) pts[i] = {points[2 * i], h - points[2 * i + 1]};
  gdi::HBRUSH brush = BrushFor(c, colour);
  gdi::HGDIOBJ nullPen = gdi::GetStockObject(gdi::NULL_PEN);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ op = gdi::SelectObject(dc, nullPen);
    gdi::HGDIOBJ ob = gdi::SelectObject(dc, brush);
    int32_t mode = gdi::SetPolyFillMode(dc, gdi::ALTERNATE);
    gdi::PolyPolygon(dc, pts.data(), n.data(), contours);
    gdi::SetPolyFillMode(dc, mode);
    if (ob) gdi::SelectObject(dc, ob);
    if (op) gdi::SelectObject(dc, op);
  });
  c->lastColour = colour;
  c->lastBrushColour = colour;
  CountPrimitive(r, c);
}

GFX_EXPORT void SDRWMODE(int32_t m) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  int32_t rop = m == 1 ? gdi::R2_XORPEN : gdi::R2_COPYPEN;
  gdi::SetROP2(r->hdcWindow, rop);
  gdi::SetROP2(r->hdcMemory, rop);
}

GFX_EXPORT void QDRWMODE(int32_t* m) {
  GdiDriverContext* c = CurrentContext();
  if (!c || !m) return;
  *m = gdi::GetROP2(CurrentRecord()->hdcWindow) == gdi::R2_XORPEN ? 1 : 0;
}

// ---- palette ----

GFX_EXPORT void QPALCAP(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e) {
  if (a) *a = 2;
  if (b) *b = 256;
  if (c) *c = 255;
  if (d) *d = 255;
  if (e) *e = 255;
}

GFX_EXPORT void SPALRGB(int32_t index, int32_t red, int32_t green, int32_t blue) {
  GdiDriverContext* c = CurrentContext();
  if (!c || index < 0 || index == 272) return;
  if (index > 272) index = 1;
  gdi::PALETTEENTRY e{uint8_t(red), uint8_t(green), uint8_t(blue), gdi::PC_NOCOLLAPSE};
  c->paletteEntries[index] = e;
  gdi::SetPaletteEntries(c->palette, uint32_t(index), 1, &e);
  if (index <= 15) {
    gdi::DeleteObject(c->pens[index]);
    gdi::DeleteObject(c->brushes[index]);
    c->pens[index] = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::PALETTEINDEX(uint16_t(index)));
    c->brushes[index] = gdi::CreateSolidBrush(gdi::PALETTEINDEX(uint16_t(index)));
  }
}

GFX_EXPORT void QPALRGB(int32_t index, int32_t* red, int32_t* green, int32_t* blue) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  gdi::PALETTEENTRY e{0, 0, 0, 0};
  if (index >= 0 && index < 272) gdi::GetPaletteEntries(c->palette, uint32_t(index), 1, &e);
  if (red) *red = e.peRed;
  if (green) *green = e.peGreen;
  if (blue) *blue = e.peBlue;
}

// The devices of the drawing layer are true-colour: an exclusive-or line in
// colour i uses the colour rgb(i) XOR rgb(0), so that over the background
// colour 0 it shows colour i.
GFX_EXPORT void REALIZEPAL(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  gdi::PALETTEENTRY e[272];
  uint32_t got = gdi::GetPaletteEntries(c->palette, 0, 272, e);
  if (got != 272) std::copy(c->paletteEntries, c->paletteEntries + 272, e);
  for (int i = 0; i < 256; ++i) c->colourTable[i] = (uint32_t(e[i].peRed) << 16) | (uint32_t(e[i].peGreen) << 8) | e[i].peBlue;
  gdi::SelectPalette(r->hdcWindow, c->palette, false);
  if (gdi::RealizePalette(r->hdcWindow) > 0) gdi::InvalidateRect(r->hwnd);
  gdi::SelectPalette(r->hdcMemory, c->palette, false);
  gdi::RealizePalette(r->hdcMemory);
  for (int i = 0; i < 256; ++i) {
    c->xorColours[i] = EntryRgb(e[i]) ^ EntryRgb(e[0]);
    c->colourMap[i] = i;
  }
  c->lastXorIndex = -1;
}

GFX_EXPORT void UPDATECOL(void) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  gdi::UpdateColors(CurrentRecord()->hdcWindow);
  gdi::UpdateColors(CurrentRecord()->hdcMemory);
}

// ---- cursors ----

GFX_EXPORT void CHCUR(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  GdiDriverContext* c = CurrentContext();
  if (c) gdi::SetCursor(c->crossCursor);
}

GFX_EXPORT void ARROWCUR(int32_t, int32_t, int32_t) {
  GdiDriverContext* c = CurrentContext();
  if (c) gdi::SetCursor(c->arrowCursor);
}

GFX_EXPORT void RMCHCUR(void) {}
GFX_EXPORT void RMARROWCUR(void) {}
