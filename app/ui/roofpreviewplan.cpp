// The roof editor's preview of the roof's plan (see roofpreviewplan.h).
#include "app/ui/roofpreviewplan.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

#include "dach_modell.h"

bool TRoofPreviewMap::Plan(const QPointF& at, double& x, double& y) const {
  if (!valid || !(k > 0)) return false;
  x = (at.x() - originX) / k;
  y = (originY - at.y()) / k;
  return true;
}

TRoofPreviewMap FitRoofPreview(const std::vector<float>& lines, QSize size, double margin) {
  TRoofPreviewMap m;
  if (lines.size() < 4 || size.width() <= 2 * margin || size.height() <= 2 * margin) return m;
  double x0 = lines[0], x1 = x0, y0 = lines[1], y1 = y0;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    x0 = std::min(x0, double(lines[i])), x1 = std::max(x1, double(lines[i]));
    y0 = std::min(y0, double(lines[i + 1])), y1 = std::max(y1, double(lines[i + 1]));
  }
  const double w = size.width() - 2 * margin, h = size.height() - 2 * margin;
  m.k = std::min(w / std::max(x1 - x0, 1e-6), h / std::max(y1 - y0, 1e-6));
  // The plan's box centred in the area: its lower left corner at the pixel
  // (left, bottom).
  const double left = margin + (w - (x1 - x0) * m.k) / 2, bottom = size.height() - margin - (h - (y1 - y0) * m.k) / 2;
  m.originX = left - x0 * m.k;
  m.originY = bottom + y0 * m.k;
  m.valid = true;
  return m;
}

namespace {

void DrawLines(QPainter& p, const TRoofPreviewMap& m, const std::vector<float>& lines) {
  for (size_t i = 0; i + 3 < lines.size(); i += 4)
    p.drawLine(m.Pixel(lines[i], lines[i + 1]), m.Pixel(lines[i + 2], lines[i + 3]));
}

}  // namespace

QImage DrawRoofPreview(const TRoofPreviewPicture& picture, QSize size, TRoofPreviewMap& map) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  map = FitRoofPreview(picture.lines, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (!map.valid) {
    p.setPen(Qt::darkRed);
    p.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, picture.message);
    return image;
  }
  p.setPen(QPen(Qt::black, 1.5));
  DrawLines(p, map, picture.lines);
  // The selected side (the one the editor's side page shows) in red over
  // the plan, where the drawing has it.
  p.setPen(QPen(QColor(210, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
  DrawLines(p, map, picture.marked);
  // The dormers placed from the editor, in blue.
  p.setPen(QPen(QColor(0, 0, 200), 1.5));
  DrawLines(p, map, picture.dormers);
  if (!picture.hint.isEmpty()) {
    p.setPen(QColor(0, 0, 160));
    p.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::AlignHCenter | Qt::TextWordWrap,
               picture.hint);
  }
  return image;
}

std::vector<float> RoofPreviewSelectedSide(const DACH_Struktur* roof) {
  if (!roof || !roof->Konturseiten) return {};
  const int n = roof->AnzahlKonturseiten, i = roof->AktiveKonturseite;
  if (n < 2 || i < 0 || i >= n) return {};
  // The record counts in centimetres, the plan symbol in metres.
  const Konturseite &a = roof->Konturseiten[i], &b = roof->Konturseiten[(i + 1) % n];
  return {float(a.X / 100), float(a.Y / 100), float(b.X / 100), float(b.Y / 100)};
}
