// dormerpictures: draws the dormer dialogs' sketches into a folder (the
// ones kept under data/designdlg): for each dormer kind its section and its
// view, 150 by 150 pixels over the dialogs' grid of 45 by 45 (drawn here
// from the top down), with thin blue dimension lines.
//
//   dormerpictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace {

constexpr double kScale = 150.0 / 45.0;
const QColor kRoof(120, 40, 0), kDim(0, 0, 160), kGlass(170, 200, 230), kWall(200, 200, 200);

struct Pen {
  QPainter& p;
  void Line(std::initializer_list<QPointF> pts, const QColor& c = Qt::black, double w = 1.5, bool closed = false) {
    QPainterPath path;
    bool first = true;
    for (QPointF q : pts) {
      q *= kScale;
      first ? path.moveTo(q) : path.lineTo(q);
      first = false;
    }
    if (closed) path.closeSubpath();
    p.setPen(QPen(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  void Fill(std::initializer_list<QPointF> pts, const QColor& fill) {
    QPolygonF poly;
    for (QPointF q : pts) poly << q * kScale;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
  }
  void Dim(QPointF a, QPointF b) { Line({a, b}, kDim, 1); }
  void Window(double x, double y, double w, double h) {
    Fill({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, kGlass);
  }
};

using Draw = std::function<void(Pen&)>;

bool Save(const QString& folder, int id, const Draw& draw) {
  QImage img(150, 150, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Pen pen{p};
  draw(pen);
  p.end();
  return img.save(folder + QString("/sketch%1.png").arg(id));
}

// The section of a dormer standing in a roof that rises to the right: the
// roof face, the dormer's front wall at x 17 and its roof (rising: a shed
// dormer's own slope; flat: a ridge running back into the roof).
void Section(Pen& d, bool wall, bool rising) {
  d.Line({{2, 43}, {43, 6}}, kRoof, 2);
  if (wall) d.Fill({{16, 29.5}, {18, 27.7}, {18, 9}, {16, 9}}, kWall);
  const QPointF top = wall ? QPointF(14, 8) : QPointF(8, 35);
  const QPointF back = rising ? QPointF(36, 12.3) : QPointF(33, 14.9);
  d.Line({top, rising ? QPointF(back.x(), top.y() - 1) : QPointF(back.x(), top.y()), back}, kRoof, 2);
  d.Dim({17, 30}, {4, 42});      // distance from the eaves
  d.Dim({14, 8}, {14, 40});      // overhang and height
  d.Dim({30, 9}, {30, 20});      // opening height
}

void Terrace(Pen& d) {
  d.Line({{2, 43}, {14, 32}}, kRoof, 2);
  d.Line({{14, 32}, {14, 22}, {32, 22}, {32, 17.5}, {43, 7}}, kRoof, 2);
  d.Fill({{14, 22}, {32, 22}, {32, 23}, {14, 23}}, kWall);
  d.Dim({10, 38}, {10, 43});
  d.Dim({14, 40}, {32, 40});
  d.Dim({39, 16}, {39, 22});
}

// The front of a dormer: outline, its windows and the roof around.
void Front(Pen& d, std::initializer_list<QPointF> outline, bool windows = true) {
  d.Line({{1, 36}, {44, 36}}, kRoof, 2);
  d.Line(outline, kRoof, 2, true);
  if (windows) {
    d.Window(12, 24, 8, 9);
    d.Window(25, 24, 8, 9);
  }
  // The width above (the sketch's letters count upward from its foot).
  d.Dim({8, 3}, {37, 3});
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: dormerpictures FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  // Sections.
  ok &= Save(out, 134, [](Pen& d) { Section(d, true, true); });
  for (int id : {139, 181, 186}) ok &= Save(out, id, [](Pen& d) { Section(d, true, false); });
  ok &= Save(out, 183, [](Pen& d) { Section(d, false, false); });
  for (int id : {175, 190}) ok &= Save(out, id, [](Pen& d) { Section(d, true, true); });
  ok &= Save(out, 193, Terrace);
  // Views.
  ok &= Save(out, 271, [](Pen& d) { Front(d, {{8, 36}, {8, 14}, {37, 10}, {37, 36}}); });
  ok &= Save(out, 177, [](Pen& d) { Front(d, {{8, 36}, {8, 16}, {22.5, 5}, {37, 16}, {37, 36}}); });
  ok &= Save(out, 272, [](Pen& d) { Front(d, {{6, 36}, {22.5, 14}, {39, 36}}, false); d.Window(19, 27, 7, 7); });
  ok &= Save(out, 176, [](Pen& d) { Front(d, {{10, 36}, {6, 12}, {39, 12}, {35, 36}}); });
  ok &= Save(out, 182, [](Pen& d) { Front(d, {{8, 36}, {8, 16}, {14, 8}, {31, 8}, {37, 16}, {37, 36}}); });
  ok &= Save(out, 187, [](Pen& d) {
    Front(d, {{8, 36}, {8, 16}, {12, 10}, {22.5, 7}, {33, 10}, {37, 16}, {37, 36}});
  });
  ok &= Save(out, 189, [](Pen& d) {
    Front(d, {{3, 36}, {8, 30}, {12, 14}, {22.5, 11}, {33, 14}, {37, 30}, {42, 36}});
  });
  ok &= Save(out, 192, [](Pen& d) {
    d.Line({{4, 4}, {41, 4}, {36, 38}, {9, 38}}, kRoof, 2, true);
    d.Line({{9, 14}, {36, 14}, {33, 30}, {12, 30}}, Qt::black, 1.5, true);
    d.Dim({4, 2}, {41, 2});
    d.Dim({4, 14}, {4, 30});
  });
  return ok ? 0 : 1;
}
