// The coordinate bar: the cursor's offset from the reference point, and
// while the coordinate input waits, the cursor in the input's mode.
#include "app/ui/coordbar.h"

#include <gtest/gtest.h>

#include "commands/draw2d/input/coordinput.h"
#include "shell/dispatch.h"
#include "shell/libstubs.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/measures.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QLabel>

namespace {

struct TAskState {
  int32_t state;
  TPointArgRec rec;
  int16_t result;
};
// Asks one point through the coordinate input.
int16_t AskCoords(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TAskState));
  auto& s = StateOf<TAskState>(state);
  if (mode == kModeEnter) {
    s = TAskState{};
    CallCoordInput(s.rec, s.result);
    return s.result;
  }
  return kResultDone;
}

QString Len(float v) {
  Str255 t;
  LenToStr(t, std::fabs(v));
  return QString::fromStdString(plat::OemToUtf8((v < 0 ? "-" : "") + t.str()));
}

class CoordBarTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    TestQtApp();
    RegisterCoordInput();
    RegisterCommand(3712, AskCoords);
    bar_ = new TCoordBar(nullptr);
    KernelGlobals->RefPoint = TVec3{100, 200, 0};
    KernelGlobals->CursorPoint = TVec3{130, 160, 0};
  }
  void TearDown() override {
    delete bar_;
    SessionFixture::TearDown();
  }
  QString Names() const {
    return bar_->Name(0)->text() + "," + bar_->Name(1)->text() + "," + bar_->Name(2)->text();
  }
  ScriptedSession s_;
  TCoordBar* bar_ = nullptr;
};

TEST_F(CoordBarTest, TheCursorShowsAsItsOffsetFromTheReferencePoint) {
  bar_->ShowCursorPos();
  EXPECT_EQ(bar_->Value(0)->text(), Len(30));
  EXPECT_EQ(bar_->Value(1)->text(), Len(-40));
  EXPECT_TRUE(bar_->Value(1)->text().startsWith("-"));
  EXPECT_EQ(bar_->Value(3)->text(), Len(50));
  EXPECT_FALSE(bar_->InputMode());
}

// Every value shows whole, its sign and first digit in the field: negative
// and large offsets on a millimetre, a metre and a feet-and-inch station
// (a right-aligned text wider than its field lost its first characters:
// ".4999.999 mm" for -4999.999 mm): a text wider than the field is shown in
// a smaller font; the fields keep their width (and the window its size).
TEST_F(CoordBarTest, EveryValueFitsItsField) {
  const int16_t kept = KernelGlobals->UnitFormat;
  struct Case {
    int16_t format;
    float mm;
  } cases[] = {{7, -4999.999f}, {7, 4464.016f}, {7, -123456.789f}, {3, -4999.999f}, {9, -4464.016f},
               {0, -4464.016f}, {0, -123456.789f}, {1, -99999.0f}, {10, -4999999.0f}, {7, -9999999.0f}};
  for (const Case& c : cases) {
    KernelGlobals->UnitFormat = c.format;
    KernelGlobals->CursorPoint = TVec3{KernelGlobals->RefPoint.x + c.mm / kMmPerUnit, KernelGlobals->RefPoint.y, 0};
    bar_->ShowCursorPos();
    const QLabel* x = bar_->Value(0);
    EXPECT_EQ(x->text(), Len(c.mm / kMmPerUnit)) << c.format << " " << c.mm;
    EXPECT_EQ(x->text().startsWith("-"), c.mm < 0) << x->text().toStdString();
    EXPECT_LE(x->fontMetrics().horizontalAdvance(x->text()), x->contentsRect().width())
        << c.format << " " << x->text().toStdString();
    EXPECT_EQ(x->width(), bar_->Value(1)->width());
    EXPECT_GE(x->font().pointSizeF(), 5.0) << x->text().toStdString();
  }
  KernelGlobals->UnitFormat = kept;
}

TEST_F(CoordBarTest, WhileTheCoordinateInputWaitsTheBarShowsItsMode) {
  SetCoordInputMode(0);
  s_.Start(3712);
  ASSERT_TRUE(s_.Run());
  ASSERT_TRUE(CoordInputWaiting());
  struct Case {
    int16_t mode;
    const char* names;
    bool distanceShown;
  } cases[] = {{0, "X,Y,Z", false}, {2, "D,W,Z", false}, {4, "D,LW,BW", false}};
  for (const Case& c : cases) {
    SetCoordInputMode(c.mode);
    bar_->ShowCursorPos();
    EXPECT_TRUE(bar_->InputMode());
    EXPECT_EQ(Names(), QString(c.names)) << c.mode;
    EXPECT_EQ(bar_->Value(3)->parentWidget()->isVisibleTo(bar_), c.distanceShown) << c.mode;
    EXPECT_EQ(bar_->CoordSys()->text(),
              QString::fromStdString(plat::OemToUtf8(ScriptedSession::Msg(int16_t(5660 + c.mode)).substr(0, 9))));
  }
  // Cylindrical: the distance 50 from the reference point.
  SetCoordInputMode(2);
  bar_->ShowCursorPos();
  EXPECT_EQ(bar_->Value(0)->text(), Len(50));
  // Leaving the input shows the plain labels and the distance again.
  s_.Key(315).Run();
  EXPECT_FALSE(CoordInputWaiting());
  bar_->ShowCursorPos();
  EXPECT_FALSE(bar_->InputMode());
  EXPECT_EQ(Names(), QString::fromUtf8("X,Y,W"));
  EXPECT_TRUE(bar_->Value(3)->parentWidget()->isVisibleTo(bar_));
}

}  // namespace
