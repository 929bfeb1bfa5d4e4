// revealpictures: draws the reveal dialog's three sketches into a folder
// (the ones kept under data/designdlg): the opening without a rebate
// (213), with an inner rebate (212) and with an outer rebate (214). Each is
// 170 by 240 pixels, the dialog's picture, over the sketch's grid of 34 by
// 62 units counted from the lower left corner, as the dialog places its
// letters: depth (t) at 31, 46; left (l) 9, 57; right (r) 21, 57; top (o)
// 26, 30; bottom (u) 26, 16. Above: the opening in plan (outside up);
// below: its section (outside right), each with thin blue dimension lines
// beside the letters.
//
//   revealpictures FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdio>
#include <initializer_list>

namespace {

constexpr int kWidth = 170, kHeight = 240;
constexpr double kUnitsX = 34, kUnitsY = 62;
const QColor kWall(205, 205, 205), kDim(0, 0, 160), kFrame(120, 60, 0), kGlass(150, 190, 230);

enum Kind { kNone, kInner, kOuter };

struct Sketch {
  QPainter& p;
  // Sketch units (from the lower left) into pixels (from the top left).
  static QPointF At(double x, double y) { return {x * kWidth / kUnitsX, kHeight - y * kHeight / kUnitsY}; }
  void Area(std::initializer_list<QPointF> pts, const QColor& fill) {
    QPolygonF poly;
    for (QPointF q : pts) poly << At(q.x(), q.y());
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
  }
  void Line(QPointF a, QPointF b, const QColor& c, double w) {
    p.setPen(QPen(c, w));
    p.drawLine(At(a.x(), a.y()), At(b.x(), b.y()));
  }
  // A dimension line with short end ticks across it.
  void Dim(QPointF a, QPointF b) {
    Line(a, b, kDim, 1);
    const bool across = a.y() == b.y();
    for (QPointF e : {a, b}) {
      if (across) Line({e.x(), e.y() - 0.8}, {e.x(), e.y() + 0.8}, kDim, 1);
      else Line({e.x() - 0.8, e.y()}, {e.x() + 0.8, e.y()}, kDim, 1);
    }
  }
};

// Plan: the wall from y 48 (inside) to 55 (outside), the opening between
// x 12 and 22; a rebate narrows the opening by 2 units on each side over
// the inner or the outer half of the wall, and the frame sits against it.
void Plan(Sketch& s, Kind k) {
  const double in = 48, out = 55, mid = 51.5;
  if (k == kNone) {
    s.Area({{1, in}, {12, in}, {12, out}, {1, out}}, kWall);
    s.Area({{22, in}, {33, in}, {33, out}, {22, out}}, kWall);
    s.Area({{12, in + 2.5}, {22, in + 2.5}, {22, in + 4.5}, {12, in + 4.5}}, kGlass);
    s.Dim({29, in}, {29, out});  // the reveal's depth (t)
    return;
  }
  // The half that holds the rebate: inside for an inner one, outside for
  // an outer one; the frame lies in the other half against the rebate.
  const double r0 = k == kInner ? in : mid, r1 = k == kInner ? mid : out;
  const double f0 = k == kInner ? mid : mid - 2, f1 = k == kInner ? mid + 2 : mid;
  s.Area({{1, in}, {12, in}, {12, out}, {1, out}}, kWall);
  s.Area({{22, in}, {33, in}, {33, out}, {22, out}}, kWall);
  s.Area({{12, r0}, {14, r0}, {14, r1}, {12, r1}}, kWall);
  s.Area({{20, r0}, {22, r0}, {22, r1}, {20, r1}}, kWall);
  s.Area({{12, f0}, {22, f0}, {22, f1}, {12, f1}}, kFrame);
  s.Line({13, (f0 + f1) / 2}, {21, (f0 + f1) / 2}, kGlass, 2);
  s.Dim({12, 56.5}, {14, 56.5});  // left rebate (l)
  s.Dim({20, 56.5}, {22, 56.5});  // right rebate (r)
  s.Dim({29, r0}, {29, r1});      // the rebate's depth (t)
}

// Section: the lintel above and the sill below the opening, the wall from
// x 12 (inside) to 22 (outside); a rebate lowers the lintel and raises the
// sill by 2 units over the inner or outer half.
void Section(Sketch& s, Kind k) {
  const double in = 12, out = 22, mid = 17;
  s.Area({{in, 34}, {out, 34}, {out, 44}, {in, 44}}, kWall);  // lintel
  s.Area({{in, 2}, {out, 2}, {out, 12}, {in, 12}}, kWall);    // sill
  if (k == kNone) {
    s.Area({{in + 2.5, 12}, {in + 4.5, 12}, {in + 4.5, 34}, {in + 2.5, 34}}, kGlass);
    return;
  }
  const double r0 = k == kInner ? in : mid, r1 = k == kInner ? mid : out;
  const double f0 = k == kInner ? mid : mid - 2, f1 = k == kInner ? mid + 2 : mid;
  s.Area({{r0, 32}, {r1, 32}, {r1, 34}, {r0, 34}}, kWall);  // top rebate
  s.Area({{r0, 12}, {r1, 12}, {r1, 14}, {r0, 14}}, kWall);  // bottom rebate
  s.Area({{f0, 12}, {f1, 12}, {f1, 34}, {f0, 34}}, kFrame);
  s.Line({(f0 + f1) / 2, 13}, {(f0 + f1) / 2, 33}, kGlass, 2);
  s.Dim({24, 32}, {24, 34});  // top rebate (o)
  s.Dim({24, 12}, {24, 14});  // bottom rebate (u)
}

bool Save(const QString& folder, int id, Kind k) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Sketch s{p};
  Plan(s, k);
  Section(s, k);
  p.end();
  return img.save(folder + QString("/sketch%1.png").arg(id));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: revealpictures FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  bool ok = Save(out, 213, kNone);
  ok &= Save(out, 212, kInner);
  ok &= Save(out, 214, kOuter);
  return ok ? 0 : 1;
}
