// roofpictures: draws the roof dialogs' pictures into a folder (the ones
// kept under data/designdlg): the side-type buttons, the side sketches, the
// knee-wall sketch, the eaves details, the purlin heads and the history
// buttons. Line drawings of a roof side's vertical section.
//
//   roofpictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&, double s)>;

bool Save(const QString& folder, const QString& name, int w, int h, double scale, const Draw& draw) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  draw(p, scale);
  p.end();
  return img.save(folder + "/" + name);
}

// A side's section in sketch units (x inward, y down from the top), scaled.
void Poly(QPainter& p, double s, std::initializer_list<QPointF> pts, const QColor& c = Qt::black, double w = 1.5) {
  QPainterPath path;
  bool first = true;
  for (QPointF q : pts) {
    q *= s;
    first ? path.moveTo(q) : path.lineTo(q);
    first = false;
  }
  p.setPen(QPen(c, w));
  p.drawPath(path);
}
void Wall(QPainter& p, double s, double x, double top, double bottom) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(x * s, top * s, 2 * s, (bottom - top) * s));
  p.setBrush(Qt::NoBrush);
}
void Dim(QPainter& p, double s, QPointF a, QPointF b) {
  p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
  p.drawLine(a * s, b * s);
}

// The section of each side type (sketch units 26 by 40, eaves at the left).
void SideSection(QPainter& p, double s, int type) {
  const QColor roof(120, 40, 0);
  switch (type) {
    case 1735:  // a simple slope over a knee wall
      Wall(p, s, 4, 24, 40);
      Poly(p, s, {{0, 27}, {22, 8}}, roof, 2.5);
      Dim(p, s, {4, 24}, {4, 40}), Dim(p, s, {0, 6}, {6, 6});
      break;
    case 1736:  // a gable: the wall goes up
      Wall(p, s, 4, 4, 40);
      Poly(p, s, {{2, 4}, {24, 4}}, roof, 1);
      Dim(p, s, {0, 6}, {6, 6});
      break;
    case 1737:  // a half-hip: its eaves stand high
      Wall(p, s, 4, 14, 40);
      Poly(p, s, {{0, 17}, {22, 4}}, roof, 2.5);
      Dim(p, s, {4, 14}, {4, 40});
      break;
    case 1738:  // a half-hip with a hole: slope, then vertical
      Wall(p, s, 4, 16, 40);
      Poly(p, s, {{0, 19}, {12, 10}, {12, 2}}, roof, 2.5);
      Dim(p, s, {1, 10}, {12, 10});
      break;
    case 1739:  // a mansard: steep, then flat
      Wall(p, s, 4, 26, 40);
      Poly(p, s, {{2, 30}, {9, 14}, {24, 8}}, roof, 2.5);
      Dim(p, s, {1, 14}, {9, 14});
      break;
    case 1740:  // a shed roof's side: one slope up to a high wall
      Wall(p, s, 4, 26, 40);
      Wall(p, s, 22, 6, 40);
      Poly(p, s, {{0, 29}, {24, 5}}, roof, 2.5);
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "roofpictures FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  // Side types: button picture and sketch.
  const struct { int type, picture, sketch; } types[6] = {
      {1735, 227, 232}, {1736, 226, 228}, {1737, 225, 229}, {1738, 224, 233}, {1739, 147, 151}, {1740, 148, 234}};
  for (const auto& t : types) {
    // The eaves at the right, where the sketches' overhang letter stands.
    ok &= Save(out, QString("picture%1.png").arg(t.picture), 72, 42, 1.0, [&](QPainter& p, double) {
      p.translate(72, 0);
      p.scale(-72.0 / 26, 42.0 / 40);
      SideSection(p, 1.0, t.type);
    });
    ok &= Save(out, QString("sketch%1.png").arg(t.sketch), 130, 200, 5.0, [&](QPainter& p, double s) {
      p.translate(130, 0);
      p.scale(-1, 1);
      SideSection(p, s, t.type);
    });
  }
  // The knee-wall assistant (70 by 70): wall, rafter, eaves and dimensions.
  ok &= Save(out, "sketch129.png", 230, 310, 1.0, [](QPainter& p, double) {
    p.scale(230.0 / 70, 310.0 / 70);
    // The letters stand from the bottom: ht at the eaves (left), hs, hk and
    // ha over the knee wall, a along the top.
    Wall(p, 1, 46, 22, 70);
    Poly(p, 1, {{2, 44}, {66, 8}}, QColor(120, 40, 0), 2.2);
    Poly(p, 1, {{2, 47}, {66, 11}}, QColor(120, 40, 0), 0.8);
    Dim(p, 1, {7, 43}, {7, 70}), Dim(p, 1, {58, 12}, {58, 70}), Dim(p, 1, {42, 22}, {42, 70});
    Dim(p, 1, {52, 18}, {52, 70}), Dim(p, 1, {30, 6}, {47, 6});
  });
  // Eaves details and purlin heads.
  const int details[7] = {152, 153, 155, 156, 262, 260, 261};
  for (int k = 0; k < 7; ++k)
    ok &= Save(out, QString("picture%1.png").arg(details[k]), 40, 40, 1.0, [k](QPainter& p, double) {
      Poly(p, 1, {{2, 30}, {38, 8}}, QColor(120, 40, 0), 2.5);
      if (k < 4) {
        // The end of the rafter: plumb, square, with a box, with a board.
        const QPointF e(6, 27.5);
        if (k == 0) Poly(p, 1, {e, {6, 34}});
        if (k == 1) Poly(p, 1, {e, {9.5, 33}});
        if (k == 2) Poly(p, 1, {e, {6, 36}, {20, 36}});
        if (k == 3) Poly(p, 1, {{4, 26}, {4, 36}, {10, 36}});
      } else {
        // A purlin under the rafter, its head plain, bevelled or rounded.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(200, 170, 120));
        if (k == 4) p.drawRect(QRectF(16, 20, 8, 10));
        if (k == 5) p.drawPolygon(QPolygonF({{16, 20}, {24, 20}, {24, 30}, {19, 30}}));
        if (k == 6) p.drawRoundedRect(QRectF(16, 20, 8, 10), 3, 3);
      }
    });
  // History buttons: undo and redo arrows, black with steps, grey without.
  const struct { int id; bool redo, filled; } arrows[4] = {{263, false, true}, {265, false, false},
                                                          {264, true, true}, {266, true, false}};
  for (const auto& a : arrows)
    ok &= Save(out, QString("picture%1.png").arg(a.id), 32, 22, 1.0, [a](QPainter& p, double) {
      if (a.redo) p.translate(32, 0), p.scale(-1, 1);
      const QColor c = a.filled ? QColor(0, 0, 0) : QColor(170, 170, 170);
      p.setPen(QPen(c, 2.5));
      QPainterPath path;
      path.moveTo(8, 8);
      path.cubicTo(14, 2, 28, 4, 26, 16);
      p.drawPath(path);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({{3, 8}, {11, 3}, {11, 13}}));
    });
  return ok ? 0 : 1;
}
