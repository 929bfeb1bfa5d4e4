#pragma once
// Internals of the drawing layer shared by its sources (not for callers).

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QRegion>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi {

// A solid fill of an image not yet written into it: rectangles inside the
// image (the fill's rectangle met with the clip of the DC it was made on) and
// their colour. It is written out the first time the image is drawn on or
// read (SettleFill); a copy that overwrites all of it drops it unwritten, and
// a copy out of it writes its colour straight into the copy's target, so that
// a frame cleared on the window and in memory and then copied to the window
// passes over the window once.
struct PendingFill {
  std::vector<QRect> rects;
  uint32_t colour = 0;  // 0x00RRGGBB
  bool Empty() const { return rects.empty(); }
};
void SettleFill(PendingFill& fill, QImage& image);

struct Window {
  std::string title;
  QImage image;  // at least 1 x 1; its pending fill written before any use
  PendingFill fill;
  int32_t width = 0, height = 0;
  bool dirty = false;
  UpdateProc update = nullptr;
  void* updateContext = nullptr;
  HCURSOR classCursor = nullptr;
};

struct Cursor {
  int32_t id;
};

struct Object {
  enum Kind { kPen, kBrush, kFont, kBitmap, kRegion, kPalette };
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  bool deletePending = false;
  int selected = 0;  // DCs it is selected into
};

struct Pen : Object {
  Pen() : Object(kPen) {}
  int32_t style = PS_SOLID, width = 1;
  COLORREF colour = 0;
};

struct Brush : Object {
  Brush() : Object(kBrush) {}
  bool null = false;
  COLORREF colour = 0;
};

struct Bitmap : Object {
  Bitmap() : Object(kBitmap) {}
  QImage image;  // its pending fill written before any use
  PendingFill fill;
};

struct Region : Object {
  Region() : Object(kRegion) {}
  QRegion region;
};

struct Palette : Object {
  Palette() : Object(kPalette) {}
  std::vector<PALETTEENTRY> entries;
};

struct FontFace;  // the font file behind a font (FreeType), made on demand

struct Font : Object {
  Font() : Object(kFont) {}
  ~Font() override;
  LOGFONT lf;
  bool resolved = false;
  QFont qfont;
  std::string file;  // the font file fontconfig chose
  int faceIndex = 0;
  double pixelsPerEm = 16;
  FontFace* face = nullptr;
};

struct Dc {
  enum Kind { kWindow, kMemory, kPainter, kInfo };
  Kind kind = kWindow;
  Window* window = nullptr;
  Bitmap* bitmap = nullptr;
  QPainter* painter = nullptr;
  std::unique_ptr<QPrinter> printer;  // information DCs
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  Palette* palette = nullptr;
  bool hasClip = false;
  QRegion clip;
  int32_t rop = R2_COPYPEN;
  int32_t bkMode = OPAQUE;
  COLORREF bkColour = RGB(255, 255, 255);
  COLORREF textColour = 0;
  uint32_t textAlign = TA_TOP;
  int32_t polyFillMode = ALTERNATE;
  int32_t stretchMode = BLACKONWHITE;
  POINT pos{0, 0};
  // The raster writer's clip rectangles (the clip meeting the image) and
  // their bounds, for an image of rasterClipsFor size; made again when the
  // clip or the image size changes.
  std::vector<QRect> rasterClips;
  QRect rasterBox;
  QSize rasterClipsFor{-1, -1};

  // The image drawn on, its pending fill written.
  QImage* Image();
  // The image as it stands and its pending fill (nullptr without an image).
  QImage* RawImage();
  PendingFill* Fill();
  QPainter* Painter();
  void Touched();
  uint32_t Resolve(COLORREF c) const;  // 0x00RRGGBB
};

inline COLORREF ToColorRef(uint32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

// Pixel writer of one operation on an image DC: raster operation, colour
// and the clip rectangles intersected with the image.
struct Raster {
  uint32_t* bits = nullptr;
  int stride = 0;
  int32_t rop = R2_COPYPEN;
  uint32_t pen = 0;
  const std::vector<QRect>* clips = nullptr;  // the DC's (never empty once begun)
  QRect box;

  bool Begin(Dc* dc, int32_t rop, uint32_t colour);
  uint32_t Apply(uint32_t d) const;
  void Put(int32_t x, int32_t y);
  void Span(int32_t y, int32_t x0, int32_t x1);
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void Polygons(const std::vector<std::vector<QPointF>>& contours, bool winding);
};

// Fonts (gdi_text.cpp).
void ResolveFont(Font* f);

}  // namespace gdi
