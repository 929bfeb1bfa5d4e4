#pragma once
// The six layouts of the title block, laid out once for both outputs: the
// screen drawing (a painter) and the export as primitives to the host. The
// layout measures texts with the title block's font (face 62003, metrics of
// Liberation Sans when "Arial" maps to it) and hands boxes, lines, text
// cells and logos to a sink.
#include <QFont>
#include <QImage>

#include <cstdint>
#include <string>

#include "design/dialogs/sheets/titleblock/titleblock.h"

class QPainter;

// A rectangle (left, top)-(right, bottom), right and bottom outside it.
struct TitleRect {
  int32_t l, t, r, b;
};

// A text cell: where the screen draws it and the record the export sends.
struct TitleCell {
  enum Format { kLeft, kRight, kCentre, kWrap, kMultiLine };
  TitleRect cell;
  Format format;
  std::string text;  // CP1250
  QFont font;
  // The export's record.
  int32_t x, y, height, width, align, style;
};

class TitleSink {
 public:
  virtual ~TitleSink() = default;
  virtual void Frame(const TitleRect& r) = 0;  // the outer frame, white inside
  virtual void Box(const TitleRect& r) = 0;    // an inner box
  virtual void Border(const TitleRect&) {}     // type 0 draws its frame again
  virtual void Shadow(const TitleRect& a, const TitleRect& b) = 0;
  virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // The dotted signature lines of type 5 (the export sends lines; the
  // screen a row of dots in the given cell).
  virtual void Dotted(int32_t x1, int32_t x2, const TitleCell& dots) = 0;
  virtual void LineStyle(int32_t) {}  // 3 dotted, 0 solid (export only)
  virtual void Text(const TitleCell& c) = 0;
  // A logo into its target; path null for the built-in picture.
  virtual void Logo(const QImage& image, const std::string* path, const TitleRect& target) = 0;
};

// The title block's font: a cell height in drawing units, weight, underline.
QFont TitleFont(int32_t height, int32_t weight, bool underline);
int32_t TitleTextWidth(const QFont& font, const std::string& text);
// The built-in picture of type 0 when its logo file is missing.
const QImage& TitleBuiltInLogo();

// Lays the title block out into the sink; exporting puts the shadow first,
// as the host's drawing expects. 0 for type 0 without any logo to draw.
int32_t LayoutTitleBlock(const CSchriftfeld& s, TitleSink& sink, bool exporting);

// The screen drawing on a painter (origin top-left of the block).
int32_t DrawTitleBlock(const CSchriftfeld& s, QPainter& painter, bool highlighted, bool greyed);
// The export through the host's callbacks; 0 without context or table.
int32_t ExportTitleBlock(const CSchriftfeld& s, void* context, const SchriftfeldCallbacks* table);
