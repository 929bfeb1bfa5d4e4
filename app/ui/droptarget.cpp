// The drop target and the bitmap helpers.
#include "app/ui/droptarget.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns the drag and drop events of one window into callbacks, and adds two separate bitmap
// helpers. The constructor installs the target as an event filter, so eventFilter sees a drag
// before the window does; on a drop it raises OnDrop and then hands the MIME data to ReadData.
// ReadData goes through the formats, with IsLinkFormat picking the link ones and ZeroTerminated
// decoding their bytes. A callback may be left empty, as each is tested before its call.
bool IsLinkFormat(const QString& format) {
  // The registered name, bare or as the toolkit names a foreign format.
  return format.compare("UniformResourceLocator", Qt::CaseInsensitive) == 0 ||
         format.contains("\"UniformResourceLocator\"", Qt::CaseInsensitive) ||
         format.compare("text/x-moz-url", Qt::CaseInsensitive) == 0;
}

QString ZeroTerminated(const QByteArray& bytes, bool utf16) {
  if (utf16) {
    const auto* p = reinterpret_cast<const char16_t*>(bytes.constData());
    const qsizetype n = bytes.size() / 2;
    qsizetype len = 0;
    while (len < n && p[len] != 0) ++len;
    // text/x-moz-url holds the address on its first line and the page title on the next, so only
    // the first line is kept.
    return QString::fromUtf16(p, len).section('\n', 0, 0).trimmed();
  }
  const qsizetype end = bytes.indexOf('\0');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
}

}  // namespace

TybDropTarget::TybDropTarget(QWidget* window) : QObject(window), window_(window) {
  // The window's earlier setting is kept for the destructor to put back.
  accepted_ = window->acceptDrops();
  window->setAcceptDrops(true);
  window->installEventFilter(this);
}

TybDropTarget::~TybDropTarget() {
  if (window_) {
    window_->removeEventFilter(this);
    window_->setAcceptDrops(accepted_);
  }
}

void TybDropTarget::ReadData(const QMimeData& data) {
  for (const QString& format : data.formats()) {
    if (format == "text/uri-list") {
      QStringList files;
      QString link;
      for (const QUrl& u : data.urls()) {
        if (u.isLocalFile()) files << u.toLocalFile();
        else if (link.isEmpty() && u.isValid()) link = u.toString();
      }
      if (!files.isEmpty() && OnDropFiles) OnDropFiles(this, files);
      // The plain link is held back when text/x-moz-url is offered too, since that format raises
      // OnDropURL in its own turn of the loop.
      if (!link.isEmpty() && OnDropURL && !data.formats().contains("text/x-moz-url")) OnDropURL(this, link);
    } else if (IsLinkFormat(format)) {
      const QString text = ZeroTerminated(data.data(format), format == "text/x-moz-url");
      if (!text.isEmpty() && OnDropURL) OnDropURL(this, text);
    }
  }
}

bool TybDropTarget::eventFilter(QObject* o, QEvent* e) {
  if (o != window_) return QObject::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::DragEnter: {
      auto* d = static_cast<QDragEnterEvent*>(e);
      d->setDropAction(Qt::CopyAction);
      // Qt sends the later move and drop events only after an accepted enter event.
      d->accept();
      if (OnDragEnter) OnDragEnter(this);
      return true;
    }
    case QEvent::DragMove:
      static_cast<QDragMoveEvent*>(e)->accept();
      if (OnDragOver) OnDragOver(this);
      return true;
    case QEvent::DragLeave:
      if (OnDragLeave) OnDragLeave(this);
      return true;
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      d->setDropAction(Qt::CopyAction);
      d->accept();
      if (OnDrop) OnDrop(this);
      if (const QMimeData* m = d->mimeData()) ReadData(*m);
      return true;
    }
    default:
      return QObject::eventFilter(o, e);
  }
}

void DrawTransparentBitmap(const QImage& source, QImage& destination, const QColor& transparent, int x, int y,
                           int width, int height) {
  const QRgb key = transparent.rgb() & 0xFFFFFF;
  for (int j = 0; j < height; ++j) {
    const int dy = y + j;
    // Clips against both images, as the column test below does: with x = -3 the source columns 0
    // to 2 are skipped and column 3 lands in destination column 0.
    if (j >= source.height() || dy < 0 || dy >= destination.height()) continue;
    for (int i = 0; i < width; ++i) {
      const int dx = x + i;
      if (i >= source.width() || dx < 0 || dx >= destination.width()) continue;
      const QRgb p = source.pixel(i, j);
      if ((p & 0xFFFFFF) != key) destination.setPixel(dx, dy, p);
    }
  }
}

QImage* RotateBitmap(QImage* bitmap, const QColor& background, double degrees) {
  if (!bitmap) return nullptr;
  const QImage src = bitmap->convertToFormat(QImage::Format_RGB888);
  // src keeps the pixels alive by itself, so the caller's bitmap can go before the first return
  // that reports a failure.
  delete bitmap;
  if (src.isNull()) return nullptr;
  const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  const int w = src.width(), h = src.height();
  long nw, nh;
  // The sign of s * c tells which corners span the new box. At 30 degrees a 100 by 50 picture
  // gives 50 * 0.5 + 100 * 0.866 = 111.6, so 112 wide, and 50 * 0.866 + 100 * 0.5 = 93.3, so 93
  // high.
  if (s * c >= 0) {
    nw = std::lround(std::fabs(h * s + w * c));
    nh = std::lround(std::fabs(h * c + w * s));
  } else {
    nw = std::lround(std::fabs(w * c - h * s));
    nh = std::lround(std::fabs(w * s - h * c));
  }
  if (nw <= 0 || nh <= 0 || nw > 32767 || nh > 32767) return nullptr;
  auto* out = new QImage(int(nw), int(nh), QImage::Format_RGB888);
  if (out->isNull()) {
    delete out;
    return nullptr;
  }
  out->fill(background);
  const int cxn = int(nw / 2), cyn = int(nh / 2), cx = w / 2, cy = h / 2;
  const int rows = int(std::max<long>(h, nh)), cols = int(std::max<long>(w, nw));
  for (int j = rows - 1; j >= 0; --j) {
    for (int i = cols - 1; i >= 0; --i) {
      const int dx = i - cxn, dy = j - cyn;
      // Works back from each output pixel to its source pixel, so rounding leaves no holes. At 90
      // degrees dx = 1, dy = 0 reads one row below the source centre: what was below comes to the
      // right.
      const int sy = cy + int(std::lround(dx * s + dy * c));
      const int sx = cx + int(std::lround(dx * c - dy * s));
      if (sx >= 0 && sx < w && sy >= 0 && sy < h && i < nw && j < nh) {
        const uchar* from = src.constScanLine(sy) + 3 * sx;
        uchar* to = out->scanLine(j) + 3 * i;
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
      }
    }
  }
  return out;
}
