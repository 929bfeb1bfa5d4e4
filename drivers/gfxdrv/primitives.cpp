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

GFX_EXPORT void LN(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  GdiDriverContext* c = CurrentContext();
  if (!c) return;
  TGdiInfo* r = CurrentRecord();
  colour = ClampColour(colour);
  const int32_t h = c->activeHeight;
  const int32_t Y1 = h - 1 - y1, Y2 = h - 1 - y2;
  gdi::HPEN pen = gdi::GetROP2(r->hdcWindow) == gdi::R2_XORPEN ? XorPenFor(c, colour) : PenFor(c, colour);
  // Segments that make the end pixel part of the line (but the top one of an
  // upward vertical line).
  gdi::POINT seg[2];
  int n = 1;
  if (y1 == y2) {
    seg[0] = {x2 < x1 ? x2 - 1 : x2 + 1, Y2};
  } else if (x1 == x2) {
    seg[0] = {x2, y1 < y2 ? Y2 : Y2 + 1};
  } else {
    seg[0] = {x2, Y2};
    seg[1] = {x2 + 1, Y2};
    n = 2;
  }
  const bool move = !(x1 == c->lastLineEndX && Y1 == c->lastLineEndY);
  EachDc(r, c, [&](gdi::HDC dc) {
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    if (move) gdi::MoveToEx(dc, x1, Y1, nullptr);
    for (int i = 0; i < n; ++i) gdi::LineTo(dc, seg[i].x, seg[i].y);
    if (old) gdi::SelectObject(dc, old);
  });
  c->lastLineEndX = x2 + 1;
  c->lastLineEndY = Y2;
  c->lastColour = colour;
  CountPrimitive(r, c);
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
