// Print layer over Qt's print support: QPrinter for CUPS queues and PDF
// files, QPainter for the drawing.

#include "platform/print/printjob.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <numbers>
#include <cmath>
#include <cstdlib>

namespace adprint {
namespace {

// Qt's printing needs an application object; a program without one (a
// tool, a test) gets one without a window system.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  // Only a process with no platform choice and no display is moved to the offscreen plugin; the
  // final 0 keeps setenv from replacing a variable already set.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt keeps references to argc and argv for the application's whole life, so they are static; the
  // object itself is never deleted.
  static int argc = 1;
  static char name[] = "archdesk-print";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

std::vector<std::string> PrinterNames() {
  EnsureApplication();
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
  return out;
}

std::string DefaultPrinterName() {
  EnsureApplication();
  return QPrinterInfo::defaultPrinterName().toStdString();
}

bool QueueInfo(const std::string& queue, QueueCapabilities& out) {
  EnsureApplication();
  out = QueueCapabilities{};
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue));
  if (info.isNull()) return false;
  int32_t own = 257;
  for (const QPageSize& size : info.supportedPageSizes()) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    PaperEntry e;
    e.name = size.name().toStdString();
    // Codes 1 to 255 come from the toolkit; a paper outside that range gets 257, 258 and so on in
    // list order, so such a code holds only within one query.
    e.code = size.windowsId() > 0 && size.windowsId() < 256 ? int32_t(size.windowsId()) : own++;
    // The shorter side becomes the width whatever the orientation reported, and rounding keeps the
    // tenths: 215.9 x 279.4 mm gives 2159 and 2794.
    e.width = int32_t(std::lround(std::min(mm.width(), mm.height()) * 10));
    e.length = int32_t(std::lround(std::max(mm.width(), mm.height()) * 10));
    out.papers.push_back(e);
  }
  const QPageSize def = info.defaultPageSize();
  for (const PaperEntry& e : out.papers)
    if (e.name == def.name().toStdString()) out.defaultCode = e.code;
  out.customSize = info.supportsCustomPageSizes();
  if (out.customSize) {
    const QSizeF lo = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF hi = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    out.minWidth = int32_t(lo.width() * 10), out.minLength = int32_t(lo.height() * 10);
    out.maxWidth = int32_t(hi.width() * 10), out.maxLength = int32_t(hi.height() * 10);
  }
  const QList<int> res = info.supportedResolutions();
  out.dpi = res.isEmpty() ? 300 : *std::max_element(res.begin(), res.end());
  return true;
}

// State of one job. The painter draws on the printer and, being declared after it, is destroyed
// before it.
struct PrintJob::Impl {
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  double unitsPerInch = 1016;
  bool inArea = false;
  bool newContour = true;
  QPainterPath area;
  QColor areaColour = Qt::black;
  std::string file;  // the PDF file written, empty for a queue
};

namespace {

// The toolkit's PDF writer does not report a failed write: the file it
// closed is whole when it ends with its trailer ("%%EOF").
bool PdfFileWhole(const std::string& file) {
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
  // A whole file starts with "%PDF-" and has its trailer within the last 32 bytes; trimming drops
  // a line end after it, and a shorter file is read from its start.
  const QByteArray head = f.read(5);
  if (head != "%PDF-" || !f.seek(std::max<qint64>(0, f.size() - 32))) return false;
  return f.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace

PrintJob::PrintJob() : d_(new Impl) {}

PrintJob::~PrintJob() {
  if (Active()) End();
}

bool PrintJob::Active() const { return d_->painter.isActive(); }

int PrintJob::Begin(const PrintSetup& s) {
  // A running job is dropped before the new setup is even checked, so a Begin that returns
  // kPrintBadSetup still ends the earlier one.
  if (Active()) Abort();
  if (s.unitsPerInch <= 0 || s.copies < 0 || s.paperWidthMm < 0 || s.paperHeightMm < 0)
    return kPrintBadSetup;
  EnsureApplication();
  d_->file.clear();
  if (s.file.empty()) {
    QPrinterInfo info = s.printer.empty() ? QPrinterInfo::defaultPrinter()
                                          : QPrinterInfo::printerInfo(QString::fromStdString(s.printer));
    if (info.isNull()) return kPrintNoPrinter;
    d_->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  } else {
    d_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d_->printer->setOutputFormat(QPrinter::PdfFormat);
    d_->printer->setOutputFileName(QString::fromStdString(s.file));
    d_->file = s.file;
  }
  QPrinter& p = *d_->printer;
  p.setDocName(QString::fromStdString(s.title));
  // Full page puts the origin at the paper's corner rather than at that of the printable area,
  // which the transform below relies on.
  p.setFullPage(true);
  if (s.copies > 1) p.setCopyCount(s.copies);
  if (s.paperWidthMm > 0 && s.paperHeightMm > 0) {
    // The paper as the plot sees it; a landscape sheet is kept as such.
    double w = s.paperWidthMm, h = s.paperHeightMm;
    bool wide = w > h;
    // QPageSize gets the portrait size and the orientation turns it: 420 x 297 mm becomes a 297 x
    // 420 page laid out as Landscape.
    QPageSize size(QSizeF(wide ? h : w, wide ? w : h), QPageSize::Millimeter);
    p.setPageLayout(QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
  } else {
    p.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  if (!d_->painter.begin(&p)) {
    d_->printer.reset();
    return kPrintCannotStart;
  }
  d_->unitsPerInch = s.unitsPerInch;
  double k = p.resolution() / d_->unitsPerInch;
  double height = p.paperRect(QPrinter::DevicePixel).height();
  // k is device pixels per plot unit, and the negative y scale with the height offset turns the y
  // axis upwards: at 1200 dots and 1016 units per inch, y = 1016 lands 1200 pixels above the
  // bottom edge.
  d_->painter.setTransform(QTransform(k, 0, 0, -k, 0, height));
  d_->painter.setRenderHint(QPainter::Antialiasing, false);
  d_->inArea = false;
  return kPrintOk;
}

void PrintJob::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t r, uint8_t g,
                    uint8_t b, float widthMm) {
  if (!Active()) return;
  QColor colour(r, g, b);
  QPointF a(x1, y1), e(x2, y2);
  if (d_->inArea) {
    // A line that does not start where the last one ended begins a new contour, so outlines may
    // follow each other without a call between them. The colour of the last line is the one
    // filled.
    if (d_->newContour || d_->area.isEmpty() || d_->area.currentPosition() != a) {
      if (!d_->area.isEmpty()) d_->area.closeSubpath();
      d_->area.moveTo(a);
      d_->newContour = false;
    }
    d_->area.lineTo(e);
    d_->areaColour = colour;
    return;
  }
  QPen pen(colour);
  // Millimetres become plot units because the painter's transform scales the pen too: 0.254 mm at
  // 1016 units per inch is 10.16.
  double w = widthMm > 0 ? widthMm / 25.4 * d_->unitsPerInch : 0.0;  // 0: hairline
  pen.setWidthF(w);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  d_->painter.setPen(pen);
  if (a == e)
    d_->painter.drawPoint(a);
  else
    d_->painter.drawLine(a, e);
}

void PrintJob::BeginArea() {
  d_->inArea = true;
  d_->newContour = true;
  d_->area = QPainterPath();
  d_->area.setFillRule(Qt::OddEvenFill);
}

// Both calls only make the next Line start its own contour; the even-odd rule then leaves the
// inner outline unfilled.
void PrintJob::BeginHole() { d_->newContour = true; }
void PrintJob::EndHole() { d_->newContour = true; }

void PrintJob::EndArea() {
  if (!d_->inArea) return;
  d_->inArea = false;
  if (!Active() || d_->area.isEmpty()) return;
  d_->area.closeSubpath();
  d_->painter.fillPath(d_->area, d_->areaColour);
  d_->area = QPainterPath();
}

void PrintJob::HiddenText(double x, double y, double angle, double height, double length, const std::string& utf8) {
  if (!Active() || utf8.empty() || !(height > 0.5) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle))
    return;
  QPainter& p = d_->painter;
  const QString text = QString::fromUtf8(utf8.data(), int(utf8.size()));
  p.save();
  p.resetTransform();
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(std::max(1, int(std::lround(height))));
  p.setFont(font);
  const double natural = p.fontMetrics().horizontalAdvance(text);
  p.translate(x, y);
  // Qt turns clockwise for positive angles in its y-down system, hence the sign: pi/2 becomes -90
  // degrees.
  p.rotate(-angle * 180.0 / std::numbers::pi);
  // The scale comes after the rotation and so stretches along the baseline only: a natural width
  // of 200 pixels for a length of 300 gives 1.5.
  if (natural > 0 && length > 0) p.scale(length / natural, 1.0);
  // Fully transparent: the PDF keeps the characters, the page shows only
  // the strokes drawn before.
  p.setPen(QColor(0, 0, 0, 0));
  p.drawText(QPointF(0, 0), text);
  p.restore();
}

void PrintJob::NewPage() {
  if (Active()) d_->printer->newPage();
}

int PrintJob::End() {
  if (!Active()) return kPrintNotActive;
  if (d_->inArea) EndArea();
  bool ok = d_->painter.end();
  // The printer goes before the file check, since the PDF has to be closed before its trailer can
  // be looked for.
  d_->printer.reset();
  if (!ok) return kPrintCannotStart;
  return d_->file.empty() || PdfFileWhole(d_->file) ? kPrintOk : kPrintWriteFailed;
}

int PrintJob::TextLines(const std::vector<std::string>& lines, double pointSize, double marginMm) {
  if (!Active()) return 0;
  QPainter& p = d_->painter;
  p.save();
  // Device pixels from the top left here, whatever the plot units are.
  p.resetTransform();
  const QRect page(0, 0, p.device()->width(), p.device()->height());
  const int margin = int(marginMm / 25.4 * p.device()->logicalDpiX());
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(pointSize);
  p.setFont(font);
  int widest = 1;
  for (const std::string& l : lines)
    widest = std::max(widest, p.fontMetrics().horizontalAdvance(QString::fromStdString(l)));
  if (widest > page.width() - 2 * margin) {
    // Shrinks in proportion: 10 points with a widest line of 2000 pixels in 1000 available gives
    // 5. Lines are not wrapped.
    font.setPointSizeF(std::max(3.0, pointSize * double(page.width() - 2 * margin) / double(widest)));
    p.setFont(font);
  }
  p.setPen(Qt::black);
  const int lineHeight = p.fontMetrics().lineSpacing();
  // y is the baseline, so the first one lies an ascent below the margin; an empty list still
  // counts as one page.
  int pages = 1, y = margin + p.fontMetrics().ascent();
  for (const std::string& l : lines) {
    if (y > page.height() - margin) {
      d_->printer->newPage();
      ++pages;
      y = margin + p.fontMetrics().ascent();
    }
    p.drawText(margin, y, QString::fromStdString(l));
    y += lineHeight;
  }
  p.restore();
  return pages;
}

void* PrintJob::NativePainter() { return Active() ? &d_->painter : nullptr; }

void PrintJob::Abort() {
  if (!Active()) return;
  // The abort comes before the painter ends, because ending the painter is what finishes a
  // document.
  d_->printer->abort();
  d_->painter.end();
  d_->printer.reset();
  d_->inArea = false;
}

}  // namespace adprint
