// roofpictures: draws the roof dialogs' pictures into a folder (the ones
// kept under data/designdlg): the side-type buttons, the side sketches, the
// knee-wall sketch, the eaves details, the purlin heads, the history
// buttons and the variant dialog's cross and long sections of the seven
// standard roofs. Line drawings of vertical sections.
//
//   roofpictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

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

// The variant dialog's sections in sketch units (59 by 54, y upward from
// the bottom, as its markers stand): the roof's outline (none: the barrel's
// arc) and the two walls up to it.
struct Section {
  int id;
  std::vector<QPointF> roof;
};
// The height of the roof's outline over x.
double RoofY(const Section& sec, double x) {
  if (sec.roof.empty()) {
    const double u = (x - 29.5) / 25.5;
    return 36 + 16 * std::sqrt(std::max(0.0, 1 - u * u));
  }
  for (size_t i = 1; i < sec.roof.size(); ++i) {
    const QPointF a = sec.roof[i - 1], b = sec.roof[i];
    if (x >= a.x() && x <= b.x() && b.x() > a.x()) return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
  }
  return sec.roof.back().y();
}
const std::vector<Section> kSections = {
    {256, {{2, 30}, {57, 52}}},                                 // shed, cross
    {257, {{2, 38}, {57, 38}}},                                 // shed, long
    {236, {{2, 28}, {29, 50}, {57, 28}}},                       // gable, cross
    {235, {{2, 44}, {57, 44}}},                                 // gable, long
    {251, {{2, 28}, {29, 50}, {57, 28}}},                       // hip, cross
    {252, {{2, 28}, {16, 46}, {43, 46}, {57, 28}}},             // hip, long
    {240, {{2, 28}, {29, 50}, {57, 28}}},                       // half-hip, cross
    {239, {{2, 34}, {8, 34}, {16, 46}, {43, 46}, {51, 34}, {57, 34}}},  // half-hip, long
    {253, {{2, 28}, {10, 40}, {29, 50}, {48, 40}, {57, 28}}},   // mansard, cross
    {254, {{2, 44}, {57, 44}}},                                 // mansard, long
    {255, {{2, 28}, {10, 40}, {29, 50}, {48, 40}, {57, 28}}},   // mansard hip, cross
    {249, {{2, 4}, {8, 30}, {18, 42}, {41, 42}, {51, 30}, {57, 4}}},  // mansard hip, long
    {274, {}},                                                  // barrel, cross (an arc)
    {275, {{2, 44}, {57, 44}}},                                 // barrel, long
};

void DrawSection(QPainter& p, const Section& sec) {
  auto at = [](QPointF q) { return QPointF(q.x(), 54 - q.y()); };
  p.setPen(QPen(Qt::black, 0.3));
  p.setBrush(QColor(200, 200, 200));
  const double left = RoofY(sec, 8) - 1.5, right = RoofY(sec, 51) - 1.5;
  p.drawRect(QRectF(at({7, left}), at({9, 2})));
  p.drawRect(QRectF(at({50, right}), at({52, 2})));
  p.setBrush(Qt::NoBrush);
  p.drawLine(at({1, 2}), at({58, 2}));
  p.setPen(QPen(QColor(120, 40, 0), 0.8));
  if (sec.roof.empty()) {
    p.drawArc(QRectF(at({4, 52}), at({55, 20})), 0, 180 * 16);
  } else {
    QPainterPath path;
    path.moveTo(at(sec.roof.front()));
    for (size_t i = 1; i < sec.roof.size(); ++i) path.lineTo(at(sec.roof[i]));
    p.drawPath(path);
  }
  // Height dimensions over the two walls.
  p.setPen(QPen(QColor(0, 0, 160), 0.3, Qt::DashLine));
  p.drawLine(at({14, 2}), at({14, left}));
  p.drawLine(at({45, 2}), at({45, right}));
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
  for (const Section& sec : kSections)
    ok &= Save(out, QString("sketch%1.png").arg(sec.id), 177, 162, 1.0, [&sec](QPainter& p, double) {
      p.scale(3, 3);
      DrawSection(p, sec);
    });
  return ok ? 0 : 1;
}
