// The toolkit's clipboard picture (qxclipboard.h): extents, canvas, recorded
// lines, and the SVG document and image put on the system clipboard.
#include "app/ui/qxclipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdio>

#include "shell/gdtcall.h"
#include "platform/gdi/gdi.h"

namespace {
// Free units on each side of the extents, so that a line lying on their edge keeps some room for
// its width.
constexpr int32_t kMargin = 1;

IClipboardPicture* MakePicture() { return new TQxClipboard; }
}  // namespace

// The first point sets both bounds, since the zeros the fields start with are no measured point: a
// drawing from 100 to 200 would otherwise begin at 0.
void TQxClipboard::Widen(int32_t x, int32_t y) {
  if (!measured_) {
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
    measured_ = true;
    return;
  }
  minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
  minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
}

void TQxClipboard::AddExtents(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Widen(x1, y1);
  Widen(x2, y2);
}

// Fails while nothing is measured. Both end points belong to the extents, hence the + 1: x from 10
// to 20 gives left 9 and width 13. The extents stay, so a further Begin empties the lines but
// keeps the canvas.
bool TQxClipboard::Begin() {
  if (!measured_) return false;
  left_ = minX_ - kMargin;
  top_ = minY_ - kMargin;
  width_ = maxX_ - minX_ + 1 + 2 * kMargin;
  height_ = maxY_ - minY_ + 1 + 2 * kMargin;
  lines_.clear();
  begun_ = true;
  return true;
}

// Lines before a successful Begin are dropped. Coordinates are kept as given; Svg and End subtract
// the origin. A width of 0 or less becomes 1.
void TQxClipboard::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t red,
                        uint8_t green, uint8_t blue) {
  if (!begun_) return;
  lines_.push_back(TLine{x1, y1, x2, y2, std::max<int16_t>(width, 1), red, green, blue});
}

std::string TQxClipboard::Svg() const {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  char b[256];
  std::snprintf(b, sizeof b,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\">\n",
                width_, height_, width_, height_);
  s += b;
  s += "<g fill=\"none\" stroke-linecap=\"round\">\n";
  for (const TLine& l : lines_) {
    std::snprintf(b, sizeof b,
                  "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#%02x%02x%02x\" stroke-width=\"%d\"/>\n",
                  l.x1 - left_, l.y1 - top_, l.x2 - left_, l.y2 - top_, l.red, l.green, l.blue, l.width);
    s += b;
  }
  s += "</g>\n</svg>\n";
  return s;
}

bool TQxClipboard::End() {
  if (!begun_ || width_ <= 0 || height_ <= 0) return false;
  gdi::EnsureApplication();
  const int32_t longer = std::max(width_, height_);
  // A canvas of 8192 by 100 gets scale 0.5 and an image of 4096 by 50. The lower bound of 1 keeps
  // a very thin drawing from rounding to an empty image.
  const double scale = longer > kQxClipboardImageMax ? double(kQxClipboardImageMax) / longer : 1.0;
  QImage image(std::max(1, int(width_ * scale)), std::max(1, int(height_ * scale)),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The block ends the painter before the image is handed on.
    QPainter p(&image);
    p.scale(scale, scale);
    for (const TLine& l : lines_) {
      QPen pen(QColor(l.red, l.green, l.blue));
      pen.setWidth(l.width);
      pen.setCapStyle(Qt::SquareCap);
      p.setPen(pen);
      p.drawLine(l.x1 - left_, l.y1 - top_, l.x2 - left_, l.y2 - top_);
    }
  }
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("image/svg+xml"), QByteArray::fromStdString(Svg()));
  mime->setImageData(image);
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
  return true;
}

void QxClipboardInstall() {
  ClipboardSetMaker(MakePicture);
  TGdtServices& s = GdtState().services;
  s.clipboardAddExtents = ClipboardAddExtents;
  s.clipboardLine = ClipboardLine;
}
