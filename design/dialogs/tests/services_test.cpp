// The outline preview's fit and drawing, the dimension sketch's letters,
// hits and parameter dialog.
#include <gtest/gtest.h>

#include "design/dialogs/fields/fieldnumber.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "design/dialogs/services/masssketch.h"
#include "design/dialogs/services/outline.h"
#include "testing/qtapp.h"

namespace {

QApplication* App() { return TestApp(); }

TEST(OutlinePreview, FitKeepsProportionsInAnyWindow) {
  App();
  struct Case {
    int cw, ch;
    float boxW, boxH;
    float scale;
    int yOrigin, xOffset;
  } cases[] = {
      {300, 300, 200, 100, 1.5f, 225, 0},   // wide box: fills the width, centred vertically
      {300, 300, 100, 200, 1.5f, 300, 75},  // tall box: fills the height, centred sideways
      {300, 100, 100, 100, 1.0f, 100, 100}, // a wide window does not stretch a square
      {100, 300, 200, 100, 0.5f, 175, 0},
  };
  for (const Case& c : cases) {
    CKonturVorschau w;
    w.resize(c.cw, c.ch);
    const float pts[] = {10, 20, 10 + c.boxW, 20 + c.boxH};
    const int32_t idx[] = {0, 2};
    const float box[] = {10, 20, 10 + c.boxW, 20 + c.boxH};
    EXPECT_EQ(w.SetOutline(4, pts, 2, idx, box), 1);
    EXPECT_FLOAT_EQ(w.scaleX(), c.scale) << c.cw << "x" << c.ch;
    EXPECT_FLOAT_EQ(w.scaleY(), c.scale);
    EXPECT_EQ(w.yOrigin(), c.yOrigin) << c.cw << "x" << c.ch;
    EXPECT_EQ(w.xOffset(), c.xOffset) << c.cw << "x" << c.ch;
    // The box's corners land inside the window.
    ASSERT_EQ(w.points().size(), 4u);
    for (size_t i = 0; i < 4; i += 2) {
      EXPECT_GE(w.points()[i], 0);
      EXPECT_LE(w.points()[i], c.cw);
      EXPECT_GE(w.points()[i + 1], 0);
      EXPECT_LE(w.points()[i + 1], c.ch);
    }
  }
}

TEST(OutlinePreview, DrawsLinesCirclesAndArcDots) {
  App();
  CKonturVorschau w;
  w.resize(200, 200);
  // A square 0..100, a circle record and an arc record of radius 0 (a dot).
  const float pts[] = {0, 0, 100, 0, 100, 100, 0, 100, 0, 0, 50, 50};
  const int32_t idx[] = {0, 8};
  const float box[] = {0, 0, 100, 100};
  w.SetOutline(12, pts, 2, idx, box);
  struct Circle { int32_t centre, a, b; float r; int32_t c; } circles[2] = {{5, 0, 0, 99, 0}, {5, 0, 0, 20, 0}};
  const int32_t only[] = {1};  // only the second record is drawn
  w.SetCircles(12, pts, 1, only, circles);
  struct Arc { int32_t centre, a, b; float r, a0, a1; int32_t c; } arcs[1] = {{0, 0, 0, 0.1f, 0, 90, 0}};
  const int32_t first[] = {0};
  w.SetArcs(12, pts, 1, first, arcs);
  const QImage img = w.grab().toImage();
  auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
  EXPECT_TRUE(dark(0, 100));    // left edge of the square
  EXPECT_TRUE(dark(100, 60));   // the circle of radius 20 x 2 around the middle, at its top
  EXPECT_FALSE(dark(100, 2));   // no circle of radius 99
  EXPECT_FALSE(dark(100, 100)); // inside is white
}

struct Owner : CDesignDialog {
  Owner() : CDesignDialog(211) {
    resize(400, 300);
    picture = new QLabel(this);
    picture->setGeometry(10, 10, 170, 310 / 2);
    for (int i = 0; i < 3; ++i) {
      edits[i] = new QLineEdit(this);
      edits[i]->setGeometry(200, 10 + 30 * i, 60, 20);
      AddControl(1000 + i, edits[i]);
      symbols[i] = new QLabel(QString::fromUtf8(i == 1 ? "(öh)" : "(a)"), this);
      captions[i] = new QLabel(QString::fromUtf8("Hloubka :"), this);
      units[i] = new QLabel("cm", this);
    }
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_ExprDouble(dx, 1000, a);
    DDX_ExprFloat(dx, 1001, b);
    DDX_ExprDouble(dx, 1002, c);
  }
  QLabel* picture;
  QLineEdit* edits[3];
  QLabel *symbols[3], *captions[3], *units[3];
  double a = 12.34567, c = 3;
  float b = 7;
};

class Sketch : public ::testing::Test {
 protected:
  // The toolkit before the fixture's widgets.
  struct AppFirst {
    AppFirst() { App(); }
  } appFirst_;
  void SetUp() override {
    App();
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    s = new CMassSkizze(211, &owner, owner.picture, 300);
    s->SetFieldCount(3);
    s->SetSketchSize(34, 31);
    // Fields 1 and 2 at the same place: ties go to the lower number.
    s->SetField(1, 10, 10, owner.edits[0], owner.captions[0], owner.symbols[0], owner.units[0], nullptr);
    s->SetField(2, 10, 10, owner.edits[1], owner.captions[1], owner.symbols[1], owner.units[1], nullptr);
    s->SetField(3, 30, 25, owner.edits[2], owner.captions[2], owner.symbols[2], owner.units[2], nullptr);
    s->SetField(4, 0, 0, owner.edits[2], nullptr, nullptr, nullptr, nullptr);  // beyond the count: ignored
    s->SetDoubleValue(1000, &owner.a);
    s->SetFloatValue(1001, &owner.b);
    s->SetDoubleValue(1002, &owner.c);
  }
  void TearDown() override { delete s; }
  // A point of the picture in the owner's coordinates.
  QPoint At(int i) { return owner.picture->pos() + s->DrawPoint(i); }
  Owner owner;
  CMassSkizze* s = nullptr;
};

TEST_F(Sketch, HitsTheNearestUsableField) {
  EXPECT_EQ(s->GetValueKind(2), CMassSkizze::kFloat);
  EXPECT_EQ(s->GetValueKind(4), CMassSkizze::kNone);
  EXPECT_EQ(s->GetEdit(4), nullptr);
  EXPECT_EQ(s->HitTest(At(1) + QPoint(2, 2)), 1);  // tie: the lower number
  EXPECT_EQ(s->HitTest(At(3) + QPoint(-3, 1)), 3);
  EXPECT_EQ(s->HitTest(QPoint(399, 299)), 0);       // outside the picture
  // A disabled nearest field is not replaced by another.
  owner.edits[2]->setEnabled(false);
  EXPECT_EQ(s->HitTest(At(3)), 0);
  owner.edits[2]->setEnabled(true);
  EXPECT_EQ(s->OnLButtonDown(At(3).x(), At(3).y()), 1);
  EXPECT_EQ(QApplication::focusWidget(), owner.edits[2]);
}

TEST_F(Sketch, LettersInTheirStateColours) {
  owner.edits[2]->setEnabled(false);
  s->DrawSketch();
  s->DrawAllValues();
  s->OnEditSetFocus(owner.edits[0]);
  auto has = [&](QRgb colour, QPoint around) {
    for (int dy = -14; dy <= 2; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        const QPoint p = around + QPoint(dx, dy);
        if (s->canvas().rect().contains(p) && s->canvas().pixel(p) == colour) return true;
      }
    return false;
  };
  EXPECT_TRUE(has(qRgb(255, 0, 0), s->DrawPoint(1)));
  EXPECT_TRUE(has(qRgb(180, 180, 180), s->DrawPoint(3)));
  EXPECT_FALSE(has(qRgb(0, 0, 255), s->DrawPoint(3)));
}

TEST_F(Sketch, TheParameterDialogStoresAnExpression) {
  std::vector<QString> shown;
  static std::vector<QString>* g = nullptr;
  g = &shown;
  SetDesignMessageProc([](QWidget*, const QString& t) { g->push_back(t); });
  struct Run {
    const char* typed;
    bool storno;
    double expected;
  } runs[] = {{"200000", true, 12.34567}, {"2*(3+4)", false, 14}};
  for (const Run& r : runs) {
    static const Run* current = nullptr;
    current = &r;
    CMassSkizze::runParameterDialog = [](QDialog* d) {
      auto* edit = d->findChild<QLineEdit*>("1715");
      EXPECT_EQ(edit->text(), ShownDecimals("12.346"));  // the member rounded to three decimals
      edit->setText(current->typed);
      d->accept();
      if (current->storno) {
        d->reject();
        return int(QDialog::Rejected);
      }
      return d->result();
    };
    owner.a = 12.34567;
    EXPECT_EQ(s->OnLButtonDblClk(At(1).x(), At(1).y()), 1);
    EXPECT_DOUBLE_EQ(owner.a, r.expected) << r.typed;
  }
  // The range message came for 200000; the owner's edit shows the stored value.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(owner.edits[0]->text(), "14");
  CMassSkizze::runParameterDialog = nullptr;
  SetDesignMessageProc(nullptr);
}

}  // namespace
