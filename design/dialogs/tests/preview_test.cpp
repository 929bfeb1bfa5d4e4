// The 3D preview window: matrices, camera, zoom limits, turning by keys and
// mouse, offscreen pictures against reviewed ones, the bitmap file and
// printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

#include "design/dialogs/host/fixtures.h"
#include "design/small/preview/preview.h"
#include "platform/image/image.h"
#include "platform/text/codepage.h"
#include "testing/imagecompare.h"
#include "testing/qtapp.h"

// Checks CPreView first through its static matrix, rectangle and light helpers, then through views
// holding a small box model. The Preview fixture writes that model into a temporary directory for
// each test; Open sizes the view, initializes it and loads a file, and Picture renders the drawing
// area into an image without showing the widget. The tests then change the view by calls or input
// events and read back the world, scroll bars, render context or pixels. Paths are kept in UTF-8
// and converted to the ANSI code page for LoadObject.
bool DesignPrintPreview(CPreView* view, const std::string& pdfFile);

namespace {

QApplication* App() { return TestApp(); }

TEST(PreviewMatrices, RotationsProductsAndRectangles) {
  float m[16], e[16];
  CPreView::EinheitsMat44(e);
  struct Rot {
    int axis;
    // Axis 2 has its sine at 8 and its minus sine at 2, the reverse of axes 1 and 3, where the
    // positive sine has the lower index.
    int c1, s1, s2, c2;  // where cos, sin, -sin, cos stand
  } rots[] = {{1, 5, 6, 9, 10}, {2, 0, 8, 2, 10}, {3, 0, 1, 4, 5}};
  for (const Rot& r : rots) {
    CPreView::GetRotMat(r.axis, 0.5f, m);
    EXPECT_FLOAT_EQ(m[r.c1], std::cos(0.5f));
    EXPECT_FLOAT_EQ(m[r.s1], std::sin(0.5f));
    EXPECT_FLOAT_EQ(m[r.s2], -std::sin(0.5f));
    EXPECT_FLOAT_EQ(m[r.c2], std::cos(0.5f));
  }
  // An axis outside 1 to 3 must give the identity; the byte comparison would even catch a negative
  // zero.
  CPreView::GetRotMat(9, 0.5f, m);
  EXPECT_EQ(std::memcmp(m, e, sizeof m), 0);

  // Points are row vectors here: the translation sits in elements 12 to 14 and the left factor
  // acts first. Swapping the factors would leave (1, 2, 3) unturned in those elements.
  float t[16], r[16], out[16];
  CPreView::TransMat44(t, 1, 2, 3);
  CPreView::GetRotMat(3, float(M_PI / 2), r);
  CPreView::MulMat44(out, t, r);  // translate, then turn a quarter: (1, 2) -> (-2, 1)
  EXPECT_NEAR(out[12], -2, 1e-6);
  EXPECT_NEAR(out[13], 1, 1e-6);
  EXPECT_NEAR(out[14], 3, 1e-6);
  float none[16] = {};
  CPreView::MulMat44(out, t, none);  // a second matrix with element 15 = 0 counts as none
  EXPECT_EQ(std::memcmp(out, t, sizeof out), 0);
  // The same rule holds for the left factor, so a zeroed matrix on either side passes the other
  // one through bit for bit.
  CPreView::MulMat44(out, none, r);
  EXPECT_EQ(std::memcmp(out, r, sizeof out), 0);

  recttyp rt{};
  // A height of 0 is refused with 0, since the height is what flips y from the top edge to the
  // bottom one.
  EXPECT_EQ(CPreView::ConvertRect(0, QRect(0, 0, 10, 10), &rt), 0);
  EXPECT_EQ(CPreView::ConvertRect(100, QRect(10, 20, 30, 40), &rt), 1);
  EXPECT_EQ(rt.x, 10);
  EXPECT_EQ(rt.y, 40);  // from the bottom: 100 - (20 + 40)
  EXPECT_EQ(rt.width, 30);
  EXPECT_EQ(rt.height, 40);

  lstyp light{};
  CPreView::MakeC1C2(&light, 100);
  const double b = 1.8 * 100 + 0.1;
  // The two constants describe a straight line through two points: for size 100 it yields 1 at
  // 180.1 and 0.5 at 3980000.5. The slope is about -1.3e-7.
  EXPECT_NEAR(light.c1 * b + light.c2, 1.0, 1e-5);
  EXPECT_NEAR(light.c1 * (398.0 * 100 * 100 + 0.5) + light.c2, 0.5, 1e-3);
}

// Each test gets its own directory and box file, so files saved by one test cannot be met by
// another. A failed ASSERT in SetUp keeps the test body from running.
class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir.isValid());
    // The accented letter makes loading depend on the code page conversion, which a plain ASCII
    // name would not exercise.
    box = dir.path().toStdString() + "/kvádr.lmo";
    ASSERT_TRUE(fixture::WriteBoxFile(box, 2.0f, 1.2f, 0.8f));
  }
  // A view of w x h with its drawing area, the object opened.
  void Open(CPreView& v, int w, int h, const std::string& path) {
    v.resize(w, h);
    v.Initialize();
    // A failed ASSERT leaves Open but not the test that called it, so later failures in that test
    // may merely follow from this one.
    ASSERT_EQ(v.LoadObject(plat::Utf8ToAnsi(path).c_str()), 1);
  }
  QImage Picture(CPreView& v) {
    QImage img(v.drawingWidth(), v.drawingHeight(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill gives a known value to whatever DrawIt leaves
    // untouched.
    img.fill(Qt::black);
    QPainter p(&img);
    recttyp r;
    // The full area converts to itself: y becomes height - (0 + height) = 0.
    CPreView::ConvertRect(v.drawingHeight(), QRect(0, 0, v.drawingWidth(), v.drawingHeight()), &r);
    v.DrawIt(&p, &r);
    return img;
  }
  QTemporaryDir dir;
  std::string box;
};

TEST_F(Preview, CameraStandsInFrontAtTheBoxExtents) {
  struct Case {
    int w, h;  // the view; the drawing area is 16 pixels less each way
  } cases[] = {{416, 216}, {216, 416}, {216, 216}};
  for (const Case& c : cases) {
    CPreView v;
    Open(v, c.w, c.h, box);
    // Box 0..2 x 0..1.2 x 0..0.8: extents are sums of absolute values.
    const float kx = 2, ky = 1.2f, kz = 0.8f, d = std::sqrt(kx * kx + ky * ky + kz * kz), D = 2 * kx + d;
    const LmWorld& w = v.world();
    EXPECT_FLOAT_EQ(w.eye[1], -D);
    EXPECT_FLOAT_EQ(w.eyeDistance, D);
    // For this box d is about 2.466 and D about 6.466, so the planes lie at 4 and about 8.93, a
    // distance d before and behind the target.
    EXPECT_FLOAT_EQ(w.nearPlane, D - d);
    EXPECT_FLOAT_EQ(w.farPlane, D + d);
    // The shorter side of the picture gets the half extent 0.6 * kx = 1.2, and the longer side is
    // widened by the ratio to keep proportions: at a = 0.5, top is 1.2 and right is 2.4.
    const float a = float(v.drawingHeight()) / float(v.drawingWidth());
    if (a > 1) {
      EXPECT_FLOAT_EQ(w.right, 0.6f * kx);
      EXPECT_FLOAT_EQ(w.top, a * 0.6f * kx);
    } else {
      EXPECT_FLOAT_EQ(w.top, 0.6f * kx);
      EXPECT_FLOAT_EQ(w.right, 0.6f * kx / a);
    }
    EXPECT_EQ(w.word464, 1);
    // The opening angles are pi / 4 and pi / 6.
    EXPECT_NEAR(v.turn(), 0.78539818525, 1e-9);
    EXPECT_NEAR(v.tilt(), 0.52359879017, 1e-9);
  }
}

TEST_F(Preview, ZoomIsClampedAndAccumulates) {
  CPreView v;
  Open(v, 316, 216, box);
  const float base = v.baseHalfWidth();
  struct Step {
    float factor, expected;
  } steps[] = {{20, 10}, {0.01f, 1}, {0.5f, 0.5f}, {0.5f, 0.25f}};
  for (const Step& s : steps) {
    v.Zoom(s.factor);
    EXPECT_NEAR(v.baseHalfWidth(), base * s.expected, base * 1e-5) << s.factor;
    EXPECT_FLOAT_EQ(v.world().right, v.baseHalfWidth());
  }
  // Zooming to all returns to the opening width whatever factors came before.
  v.OnZoom(kZoomAll);
  EXPECT_FLOAT_EQ(v.baseHalfWidth(), base);
}

TEST_F(Preview, ScrollBarsShowTheWindowAndPan) {
  CPreView v;
  Open(v, 416, 316, box);
  const int W = v.drawingWidth();
  CPvScrollBar* h = v.horizontalBar();
  EXPECT_EQ(h->pageStep(), W);  // the whole home window
  EXPECT_EQ(h->value(), 0);
  v.Zoom(0.5f);
  // W is 400, so the halved window has a page of 200 and starts at 100, with 100 hidden on either
  // side.
  EXPECT_EQ(h->pageStep(), W / 2);
  EXPECT_EQ(h->value(), W / 4);  // centred
  // Page down moves the window right by half the home width.
  const float homeW = v.homeWorld().right - v.homeWorld().left;
  v.OnPan(1, 3, 0);
  EXPECT_EQ(h->value(), W / 2);
  // The bar went from 100 to 200, where a page of 200 ends at 400. Those 100 of 400 pixels are a
  // quarter of the home width.
  EXPECT_NEAR(v.world().target[0], homeW / 4, homeW * 1e-3);
  // Eye and target shift by the same amount, otherwise panning would also turn the line of sight.
  EXPECT_FLOAT_EQ(v.world().eye[0], v.world().target[0]);
  v.OnPan(1, 6, 0);  // top: the left end
  EXPECT_EQ(h->value(), 0);
  EXPECT_NEAR(v.world().target[0], -homeW / 4, homeW * 1e-3);
  // The vertical bar moves the eye and the target up and down together.
  v.OnPan(0, 7, 0);
  EXPECT_FLOAT_EQ(v.world().eye[2], v.world().target[2]);
  EXPECT_NE(v.world().target[2], 0.f);
}

TEST_F(Preview, ResizeFollowsTheParentUnlessTooSmall) {
  QWidget parent;
  parent.resize(600, 500);
  // The parent owns the view and deletes it, so the test must not.
  CPreView* v = new CPreView(&parent);
  v->setGeometry(10, 10, 300, 200);
  v->Initialize();
  ASSERT_EQ(v->LoadObject(plat::Utf8ToAnsi(box).c_str()), 1);
  v->ReSize(500, 400);  // the first call only records
  EXPECT_EQ(v->size(), QSize(300, 200));
  // The parent grew by 50 each way since the recorded 500 x 400, and the view grows by the same
  // 50; its drawing area is 350 - 16 = 334 wide.
  v->ReSize(550, 450);
  EXPECT_EQ(v->size(), QSize(350, 250));
  EXPECT_EQ(v->drawingWidth(), 334);
  // The change of 200 - 550 = -350 would leave a width of 0.
  v->ReSize(200, 450);  // would be narrower than 10 pixels: nothing, not recorded
  EXPECT_EQ(v->size(), QSize(350, 250));
  // 560 - 550 adds 10. Had the refused 200 been recorded, the view would have grown by 360.
  v->ReSize(560, 450);  // measured from 550
  EXPECT_EQ(v->size(), QSize(360, 250));
}

TEST_F(Preview, KeysAndMouseTurnAndTilt) {
  CPreView v;
  Open(v, 316, 216, box);
  const double turn = v.turn(), tilt = v.tilt();
  QTest::keyClick(&v, Qt::Key_4, Qt::KeypadModifier);
  // One key press is a step of pi / 32.
  EXPECT_NEAR(v.turn(), turn + 0.09817477, 1e-6);
  QTest::keyClick(&v, Qt::Key_Up, Qt::KeypadModifier);  // pad 8 without Num Lock
  EXPECT_NEAR(v.tilt(), tilt + 0.09817477, 1e-6);
  // Turning marks the rendered picture as stale.
  EXPECT_FALSE(v.pictureValid());

  // Dragging by the full drawing height turns the tilt by 2 pi, clamped.
  QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(10, 10));
  // The event is built by hand so that it carries the held left button. A quarter of the drawing
  // width, 75 pixels, gives a quarter turn, while the tilt would pass pi and stops there.
  QMouseEvent move(QEvent::MouseMove, QPointF(10 + v.drawingWidth() / 4.0, 10 + v.drawingHeight()), QPointF(),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&v, &move);
  QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(10 + v.drawingWidth() / 4, 10 + v.drawingHeight()));
  EXPECT_NEAR(v.tilt(), M_PI, 1e-6);
  EXPECT_NEAR(v.turn(), turn + 0.09817477 + 6.2831855 / 4, 1e-3);

  // The right button moved sideways zooms out by 1.17.
  const float hw = v.baseHalfWidth();
  QTest::mousePress(&v, Qt::RightButton, {}, QPoint(50, 50));
  QMouseEvent side(QEvent::MouseMove, QPointF(60, 50), QPointF(), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&v, &side);
  EXPECT_NEAR(v.baseHalfWidth(), hw * 1.17f, hw * 1e-5);
}

TEST_F(Preview, ShadedWireAndTexturedPicturesMatchTheReviewedOnes) {
  ASSERT_TRUE(fixture::WriteCheckerPng(dir.path().toStdString() + "/šachovnice.png"));
  const std::string textured = dir.path().toStdString() + "/textura.lmo";
  // The model names its texture without a directory, which is why each view gets the texture path
  // before opening.
  ASSERT_TRUE(fixture::WriteBoxFile(textured, 1, 1, 1, ">šachovnice.png"));
  struct Case {
    const char* name;
    const std::string* path;
    bool wire;
  } cases[] = {{"preview_box_shaded", &box, false}, {"preview_box_wire", &box, true},
               {"preview_box_textured", &textured, false}};
  for (const Case& c : cases) {
    CPreView v;
    v.SetTexturePath(plat::Utf8ToAnsi(dir.path().toStdString()).c_str());
    Open(v, 336, 256, *c.path);
    if (c.wire) v.SetWireMode(1);
    EXPECT_TRUE(testimage::ImageMatchesReference(Picture(v), std::string(AD_TEST_DATA_DIR) + "/" + c.name + ".png"))
        << c.name;
    // Drawing makes the picture valid again.
    EXPECT_TRUE(v.pictureValid());
  }
}

TEST_F(Preview, TheBitmapFileReadsBack) {
  CPreView v;
  Open(v, 216, 166, box);
  // The picture is taken before saving, as the reference for both files.
  const QImage shown = Picture(v);
  struct Case {
    int kind, bits;
    uint32_t offset;
  } cases[] = {{1, 24, 54}, {0, 8, 0}};
  for (const Case& c : cases) {
    const std::string path = dir.path().toStdString() + "/náhled" + std::to_string(c.kind) + ".bmp";
    ASSERT_EQ(v.SaveAsBmp(plat::Utf8ToAnsi(path), 0, 0, c.kind), 1);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    ASSERT_GE(data.size(), 54);
    EXPECT_EQ(data.left(2), "BM");
    uint32_t size, offset;
    // The header fields at 2 and 10 are not aligned for 32-bit access, hence memcpy.
    std::memcpy(&size, data.constData() + 2, 4);
    std::memcpy(&offset, data.constData() + 10, 4);
    EXPECT_EQ(size, uint32_t(data.size()));
    if (c.offset) {
      EXPECT_EQ(offset, c.offset);
    }
    image::TRaster r;
    ASSERT_EQ(image::ReadBmp(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), r), image::kOk);
    EXPECT_EQ(r.width, 200);
    EXPECT_EQ(r.height, 150);
    EXPECT_EQ(r.bits, c.bits);
    // The middle pixel as it was shown (24 bits exactly; 8 bits nearly).
    uint8_t red, green, blue;
    r.Rgb(100, 75, red, green, blue);
    const QRgb p = shown.pixel(100, 75);
    EXPECT_NEAR(red, qRed(p), c.bits == 24 ? 0 : 12);
    EXPECT_NEAR(green, qGreen(p), c.bits == 24 ? 0 : 12);
    EXPECT_NEAR(blue, qBlue(p), c.bits == 24 ? 0 : 12);
  }
  // A missing directory makes saving return 0.
  EXPECT_EQ(v.SaveAsBmp(dir.path().toStdString() + "/chybí/x.bmp", 0, 0, 1), 0);
}

TEST_F(Preview, PrintingWritesAPdf) {
  CPreView v;
  Open(v, 216, 166, box);
  const std::string pdf = dir.path().toStdString() + "/náhled.pdf";
  ASSERT_TRUE(DesignPrintPreview(&v, pdf));
  QFile f(QString::fromStdString(pdf));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_GT(f.size(), 1000);
}

TEST_F(Preview, LightsSwitchOffAndOnAndWiresToggle) {
  CPreView v;
  Open(v, 216, 166, box);
  // The first switch must read 0 and the second 1, so the light is on after opening.
  for (int on : {0, 1}) {
    v.SwitchLightOnOff(1);
    ASSERT_NE(v.light(1), nullptr);
    EXPECT_EQ(v.light(1)->on, on);
    EXPECT_EQ(v.light(1)->kind, 1);
  }
  v.SwitchLightOnOff(7);  // there are four lights
  EXPECT_EQ(v.SetWireMode(1), 1);
  EXPECT_EQ(v.renderContext().mode, 0);
  EXPECT_EQ(v.SetWireMode(0), 0);
  EXPECT_EQ(v.renderContext().mode, 3);
  v.SetMaxPolygons(-5);
  // A negative limit is stored as 0.
  EXPECT_EQ(v.renderContext().polygonLimit, 0);
}

TEST_F(Preview, ReopeningFreesWhatTheFormerOpeningMade) {
  {
    // The list form opened twice without closing: the first opening's
    // world, buffer, shape and lights are not left behind.
    char scratch[512];
    LmoHeader header{};
    lmobjtyp* object = nullptr;
    int32_t extra = 0;
    ASSERT_NE(lmLoadObj(plat::Utf8ToAnsi(box).c_str(), scratch, 1, &header, &object, &extra), 0);
    lmiobjtyp* inst = nullptr;
    ASSERT_NE(lmMakeIObj(object, 0, nullptr, 0, 0, 1, 0, nullptr, &inst), 0);
    // The list ends with a null pointer.
    lmiobjtyp* list[2] = {inst, nullptr};
    CPreView v;
    v.resize(216, 166);
    v.Initialize();
    ASSERT_EQ(v.OpenVisu(list, 0), 1);
    // The count after one opening is the baseline; a second opening must release as much as it
    // makes.
    const int32_t live = dvis_live_count();
    ASSERT_EQ(v.OpenVisu(list, 0), 1);
    EXPECT_EQ(dvis_live_count(), live);
    // The view is closed before the instance and the object in its list are deleted. Those two
    // belong to the caller, and the instance goes before the object it was made from.
    v.CloseVisu();
    lmDelIObj(&inst, scratch);
    lmDelObj(&object);
  }
  CPreView v;
  Open(v, 216, 166, box);
  const int32_t live = dvis_live_count();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(v.LoadObject(plat::Utf8ToAnsi(box).c_str()), 1);
  EXPECT_EQ(dvis_live_count(), live);
  v.CloseVisu();
  EXPECT_LT(dvis_live_count(), live);
  EXPECT_EQ(v.LoadObject(plat::Utf8ToAnsi(dir.path().toStdString() + "/žádný.lmo").c_str()), 0);
}

}  // namespace
