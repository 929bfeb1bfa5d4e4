// The roof editor's preview draws the roof's plan as the plan view shows
// it: for an L-shaped outline (which shows any turn or mirror) and for
// houses wider than deep and deeper than wide, with the selected side
// running along, up, down or aslant the plan, every outline point lands on
// the pixel a scale and a shift give it (y upwards on the plan, downwards
// on the screen), the selected side is marked where the drawing has it,
// and a pixel maps back to its plan point.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/roofpreviewplan.h"
#include "app/ui/tests/qt_app.h"
#include "dach_modell.h"

namespace {

struct TPt {
  double x, y;
};

// The outline's sides as plan lines, the way the library's plan symbol
// holds them.
std::vector<float> OutlineLines(const std::vector<TPt>& ring) {
  std::vector<float> lines;
  for (size_t i = 0; i < ring.size(); ++i) {
    const TPt &a = ring[i], &b = ring[(i + 1) % ring.size()];
    lines.insert(lines.end(), {float(a.x), float(a.y), float(b.x), float(b.y)});
  }
  return lines;
}

// Something is drawn within two pixels of the point.
bool DrawnNear(const QImage& image, const QPointF& at) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int x = int(std::lround(at.x())) + dx, y = int(std::lround(at.y())) + dy;
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
      if (qGray(image.pixel(x, y)) < 200) return true;
    }
  return false;
}

bool RedNear(const QImage& image, const QPointF& at) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c = image.pixelColor(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) return true;
    }
  return false;
}

struct TCase {
  const char* name;
  std::vector<TPt> ring;
  int side;       // the selected side
  QSize size;     // the preview area
  TPt empty;      // a plan point away from every line (the L's notch)
};

const std::vector<TPt> kL = {{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 6}, {0, 6}};
const std::vector<TPt> kWide = {{0, 0}, {9.4, 0}, {9.4, 7.3}, {0, 7.3}};
const std::vector<TPt> kDeepClockwise = {{20, 10}, {20, 15.3}, {24.3, 15.3}, {24.3, 10}};
const std::vector<TPt> kAslant = {{0, 0}, {5.196, 3}, {2.196, 8.196}, {-3, 5.196}};

const TCase kCases[] = {
    {"L, side along the plan", kL, 0, QSize(296, 296), {6, 5}},
    {"L, side up the plan", kL, 1, QSize(296, 296), {6, 5}},
    {"L, side to the left", kL, 2, QSize(296, 296), {6, 5}},
    {"L, side down the plan", kL, 5, QSize(286, 256), {6, 5}},
    {"wider than deep, side up the plan", kWide, 1, QSize(296, 296), {4.7, 3.65}},
    {"deeper than wide, drawn upwards", kDeepClockwise, 0, QSize(296, 296), {22.15, 12.65}},
    {"turned house, side aslant", kAslant, 0, QSize(250, 296), {1.1, 4.1}},
};

TEST(RoofPreviewPlan, ThePlanIsDrawnAsThePlanViewShowsItWhicheverSideIsSelected) {
  TestQtApp();
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The roof record the dialog hands over (centimetres), its selected
    // side set.
    std::vector<Konturseite> sides(c.ring.size());
    for (size_t i = 0; i < c.ring.size(); ++i) sides[i].X = c.ring[i].x * 100, sides[i].Y = c.ring[i].y * 100;
    DACH_Struktur roof{};
    roof.AnzahlKonturseiten = int32_t(sides.size());
    roof.Konturseiten = sides.data();
    roof.AktiveKonturseite = c.side;

    TRoofPreviewPicture picture;
    picture.lines = OutlineLines(c.ring);
    picture.marked = RoofPreviewSelectedSide(&roof);
    ASSERT_EQ(picture.marked.size(), 4u);
    const TPt &a = c.ring[size_t(c.side)], &b = c.ring[(size_t(c.side) + 1) % c.ring.size()];
    EXPECT_NEAR(picture.marked[0], a.x, 1e-5);
    EXPECT_NEAR(picture.marked[1], a.y, 1e-5);
    EXPECT_NEAR(picture.marked[2], b.x, 1e-5);
    EXPECT_NEAR(picture.marked[3], b.y, 1e-5);

    TRoofPreviewMap map;
    const QImage image = DrawRoofPreview(picture, c.size, map);
    ASSERT_TRUE(map.valid);
    ASSERT_GT(map.k, 0);

    // A scale and a shift: a metre along x is k pixels to the right, a
    // metre along y k pixels up, wherever it is measured.
    const QPointF o = map.Pixel(c.ring[0].x, c.ring[0].y);
    const QPointF ex = map.Pixel(c.ring[0].x + 1, c.ring[0].y), ey = map.Pixel(c.ring[0].x, c.ring[0].y + 1);
    EXPECT_NEAR(ex.x() - o.x(), map.k, 1e-9);
    EXPECT_NEAR(ex.y() - o.y(), 0, 1e-9);
    EXPECT_NEAR(ey.x() - o.x(), 0, 1e-9);
    EXPECT_NEAR(ey.y() - o.y(), -map.k, 1e-9);

    // Every point of every side is drawn where the map puts it, inside the
    // area's margin, and maps back to itself.
    for (size_t i = 0; i < c.ring.size(); ++i) {
      const TPt &p = c.ring[i], &q = c.ring[(i + 1) % c.ring.size()];
      for (int t = 0; t <= 10; ++t) {
        const double x = p.x + (q.x - p.x) * t / 10, y = p.y + (q.y - p.y) * t / 10;
        const QPointF at = map.Pixel(x, y);
        EXPECT_TRUE(DrawnNear(image, at)) << "side " << i << " at " << t << "/10";
        EXPECT_GE(at.x(), 11.5);
        EXPECT_LE(at.x(), c.size.width() - 11.5);
        EXPECT_GE(at.y(), 11.5);
        EXPECT_LE(at.y(), c.size.height() - 11.5);
        double bx = 0, by = 0;
        ASSERT_TRUE(map.Plan(at, bx, by));
        EXPECT_NEAR(bx, x, 1e-6);
        EXPECT_NEAR(by, y, 1e-6);
      }
    }
    // Nothing where the plan has nothing (a turned or mirrored L would put
    // a side across its notch).
    EXPECT_FALSE(DrawnNear(image, map.Pixel(c.empty.x, c.empty.y)));
    // The selected side is red at its middle, the side before it is not.
    EXPECT_TRUE(RedNear(image, map.Pixel((a.x + b.x) / 2, (a.y + b.y) / 2)));
    const TPt& before = c.ring[(size_t(c.side) + c.ring.size() - 1) % c.ring.size()];
    EXPECT_FALSE(RedNear(image, map.Pixel((before.x + a.x) / 2, (before.y + a.y) / 2)));
  }
}

TEST(RoofPreviewPlan, NoSideIsMarkedWhenTheRoofNamesNoneAndTheLastSideEndsAtTheFirstCorner) {
  std::vector<Konturseite> sides(4);
  for (size_t i = 0; i < 4; ++i) sides[i].X = kWide[i].x * 100, sides[i].Y = kWide[i].y * 100;
  DACH_Struktur roof{};
  roof.AnzahlKonturseiten = 4;
  roof.Konturseiten = sides.data();
  roof.AktiveKonturseite = 3;
  const std::vector<float> last = RoofPreviewSelectedSide(&roof);
  ASSERT_EQ(last.size(), 4u);
  EXPECT_NEAR(last[0], 0, 1e-6);
  EXPECT_NEAR(last[1], 7.3, 1e-5);
  EXPECT_NEAR(last[2], 0, 1e-6);
  EXPECT_NEAR(last[3], 0, 1e-6);
  for (int side : {-1, 4}) {
    roof.AktiveKonturseite = side;
    EXPECT_TRUE(RoofPreviewSelectedSide(&roof).empty()) << side;
  }
  roof.Konturseiten = nullptr;
  roof.AktiveKonturseite = 0;
  EXPECT_TRUE(RoofPreviewSelectedSide(&roof).empty());
  EXPECT_TRUE(RoofPreviewSelectedSide(nullptr).empty());
}

TEST(RoofPreviewPlan, WithoutLinesTheMessageIsShownAndClicksFindNoPlan) {
  TestQtApp();
  TRoofPreviewPicture picture;
  picture.message = QString::fromUtf8("Střechu nelze vypočítat");
  TRoofPreviewMap map;
  const QImage image = DrawRoofPreview(picture, QSize(200, 200), map);
  EXPECT_FALSE(map.valid);
  double x = 0, y = 0;
  EXPECT_FALSE(map.Plan(QPointF(100, 100), x, y));
  EXPECT_EQ(image.size(), QSize(200, 200));
}

}  // namespace
