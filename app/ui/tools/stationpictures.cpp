// stationpictures: draws the pictures of the shipped station's picture
// folder (data/logo) that the program shows at start and on the function
// keys:
// - logo.png, the picture on the left of the information window and of the
//   start-up window (110 by 250 pixels): a house in elevation over its
//   plan, with a dimension line;
// - one key picture per line type (<name>.BMP, 96 by 24 pixels), shown
//   beside a key while the line types are offered on the keys: the four
//   built-in types under their Czech names cut to the key's 8 characters,
//   and every type of the line-type file given, drawn by its pattern.
//
//   stationpictures FOLDER LINETYPEFILE
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QColor kInk(20, 40, 110), kRoof(150, 50, 20), kWall(235, 228, 210), kGlass(170, 205, 235),
    kDim(0, 0, 160);

bool Logo(const QString& folder) {
  QImage img(110, 250, QImage::Format_RGB32);
  img.fill(QColor(244, 246, 250));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Elevation: walls, a gable roof, two windows and a door.
  p.setPen(QPen(kInk, 2));
  p.setBrush(kWall);
  p.drawRect(QRectF(18, 70, 74, 58));
  p.setBrush(kRoof);
  p.drawPolygon(QPolygonF({QPointF(10, 72), QPointF(55, 30), QPointF(100, 72)}));
  p.setBrush(kGlass);
  p.setPen(QPen(kInk, 1.5));
  p.drawRect(QRectF(26, 82, 16, 16));
  p.drawRect(QRectF(68, 82, 16, 16));
  p.setBrush(QColor(120, 80, 50));
  p.drawRect(QRectF(48, 100, 14, 28));
  // The ground line.
  p.setPen(QPen(kInk, 2.5));
  p.drawLine(QPointF(6, 128), QPointF(104, 128));
  // Plan below: the outline with wall thickness and the door's swing.
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(18, 150, 74, 56));
  p.drawRect(QRectF(22, 154, 66, 48));
  p.setPen(QPen(kInk, 1));
  QPainterPath swing;
  swing.moveTo(48, 206);
  swing.arcTo(QRectF(34, 192, 28, 28), 180, -90);
  p.drawPath(swing);
  // The dimension line under the plan.
  p.setPen(QPen(kDim, 1));
  p.drawLine(QPointF(18, 220), QPointF(92, 220));
  for (double x : {18.0, 92.0}) p.drawLine(QPointF(x - 3, 223), QPointF(x + 3, 217));
  p.drawLine(QPointF(18, 210), QPointF(18, 224));
  p.drawLine(QPointF(92, 210), QPointF(92, 224));
  p.end();
  return img.save(folder + "/logo.png");
}

// A line-type sample: the pattern's strokes (drawn above 0, gaps below,
// in units of a hundredth of a period) repeated over the picture, the
// period `period` pixels long.
bool LineType(const QString& folder, const QString& label, const std::vector<double>& pattern, double period) {
  QImage img(96, 24, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
  if (pattern.empty()) {
    p.drawLine(QPointF(4, 12), QPointF(92, 12));
  } else {
    double total = 0;
    for (double v : pattern) total += std::fabs(v);
    if (total <= 0) total = 100;
    double x = 4;
    for (int guard = 0; x < 92 && guard < 10000; ++guard) {
      const double v = pattern[size_t(guard) % pattern.size()];
      const double len = std::fabs(v) / total * period;
      if (v >= 0) {
        // A dot (a stroke shorter than a pixel and a half) stays visible.
        const double end = std::min(92.0, x + std::max(len, 1.5));
        p.drawLine(QPointF(x, 12), QPointF(end, 12));
      }
      x += std::max(len, 0.5);
    }
  }
  p.end();
  return img.save(folder + "/" + label + ".BMP", "BMP");
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: stationpictures FOLDER LINETYPEFILE\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = Logo(out);
  // The built-in types, by their names on the keys (8 characters).
  ok &= LineType(out, QString::fromUtf8("plná"), {}, 24);
  ok &= LineType(out, QString::fromUtf8("čárkovan"), {60, -40}, 16);
  ok &= LineType(out, QString::fromUtf8("tečkovan"), {10, -90}, 8);
  ok &= LineType(out, QString::fromUtf8("čerchova"), {60, -15, 10, -15}, 28);
  // The line-type file: "*NAME ,text", the scale, then "0 length" rows
  // (positive drawn, negative a gap).
  QFile f(QString::fromLocal8Bit(argv[2]));
  if (!f.open(QIODevice::ReadOnly)) return 1;
  QTextStream in(&f);
  QString name;
  double scale = 1;
  std::vector<double> pattern;
  bool scaleNext = false;
  auto flush = [&] {
    if (!name.isEmpty()) ok &= LineType(out, name, pattern, 24 * scale);
    name.clear();
    pattern.clear();
  };
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith('*')) {
      flush();
      name = line.mid(1).section(',', 0, 0).trimmed().left(8);
      scaleNext = true;
    } else if (scaleNext) {
      scale = line.toDouble();
      if (scale <= 0) scale = 1;
      scaleNext = false;
    } else if (!line.isEmpty()) {
      pattern.push_back(line.section(' ', 1, 1, QString::SectionSkipEmpty).toDouble());
    }
  }
  flush();
  return ok ? 0 : 1;
}
