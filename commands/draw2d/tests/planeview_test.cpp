// The plane view (1059): its matrix for planes of every slope, and the
// command through the input gate: three clicks, collinear points refused,
// the reset to the plan orientation and views stored under a name.
#include "commands/view3d/planeview.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/input/coordinput.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"
#include "platform/text/codepage.h"
#include "libs/vxformat/settings.h"

namespace {

TVec3 Map(const TMat4& m, TVec3 p) {
  MatrixTransformCopy(p, m);
  return p;
}

float Dist(const TVec3& a, const TVec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(PlaneViewMatrixTest, ThePlaneFacesTheViewerWithItsFirstLineToTheRight) {
  struct Case {
    const char* name;
    TVec3 p1, p2, p3;
  } cases[] = {
      {"the plan, counter-clockwise", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
      {"the plan, clockwise: turned over", {0, 0, 0}, {10, 0, 0}, {0, -10, 0}},
      {"a wall along x", {0, 0, 0}, {10, 0, 0}, {0, 0, 5}},
      {"a wall along y, seen from the other side", {2, 0, 0}, {2, 10, 0}, {2, 0, -5}},
      {"a sloping roof", {0, 0, 3}, {8, 2, 3}, {1, 6, 7}},
      {"a line running down the slope", {5, 5, 9}, {1, 2, 0}, {7, -3, 4}},
  };
  const TVec3 origin{100, 50, 0};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TMat4 m;
    ASSERT_TRUE(PlaneViewMatrix(k.p1, k.p2, k.p3, origin, m));
    const TVec3 q1 = Map(m, k.p1), q2 = Map(m, k.p2), q3 = Map(m, k.p3);
    // The plane lies across the view: every point at the origin's depth.
    EXPECT_NEAR(q1.z, 0, 1e-3);
    EXPECT_NEAR(q2.z, 0, 1e-3);
    EXPECT_NEAR(q3.z, 0, 1e-3);
    // Lengths are kept (a parallel view, no scaling).
    EXPECT_NEAR(Dist(q1, q2), Dist(k.p1, k.p2), 1e-3);
    EXPECT_NEAR(Dist(q1, q3), Dist(k.p1, k.p3), 1e-3);
    // p1 -> p2 to the right, p3 above that axis.
    EXPECT_NEAR(q2.y, q1.y, 1e-3);
    EXPECT_GT(q2.x, q1.x);
    EXPECT_GT(q3.y, q1.y);
    // The middle of the points on the origin.
    EXPECT_NEAR((q1.x + q2.x) / 2, origin.x, 1e-3);
    EXPECT_NEAR((q1.y + q3.y) / 2, origin.y, 1e-3);
  }
  TMat4 m;
  MatrixUnit(m);
  EXPECT_FALSE(PlaneViewMatrix({0, 0, 0}, {5, 5, 5}, {10, 10, 10}, origin, m)) << "collinear";
  EXPECT_FALSE(PlaneViewMatrix({1, 1, 1}, {1, 1, 1}, {4, 0, 2}, origin, m)) << "two points the same";
  EXPECT_EQ(Map(m, {3, 4, 5}).x, 3) << "the matrix is left";
}

class PlaneViewTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    Compass() = TCompassState{};
    RegisterCoordInput();  // the points come through the coordinate input, as in the program
  }
  // The working view is the kernel's own: back to the plan for the tests after.
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  int16_t ViewCount() const { return GetLeI16(Dwg()->view + kS2ViewCount); }
  // Where a drawing point appears in the working view.
  static TVec3 Shown(TVec3 p) {
    MatrixTransformCopy(p, WorkingView().active);
    return p;
  }
  // A view name as the list holds it: 8 characters, blank-padded.
  static std::string Padded(std::string name) {
    name.resize(8, ' ');
    return name;
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(PlaneViewTest, ThreeClicksTurnTheViewAndCollinearPointsAreRefused) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(1059);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5554));
  EXPECT_EQ(s.KeyLabel(18), ScriptedSession::Msg(3739, 8));
  EXPECT_EQ(s.KeyLabel(19), ScriptedSession::Msg(4363, 8));
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5555));
  s.Click(1280, 1280).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5556));
  s.Click(2560, 2560).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5017)));
  EXPECT_EQ(CurrentViewKind(), 0) << "the view is unchanged";
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5554)) << "back to the first point";

  // p3 right of p1 -> p2 in the plan: the plan is seen from below, p3 still above.
  s.Click(0, 0).Click(1280, 0).Click(0, -1280).Run();
  EXPECT_EQ(CurrentViewKind(), 1);
  const TVec3 a = Shown({0, 0, 0}), b = Shown({1280, 0, 0}), c = Shown({0, -1280, 0});
  EXPECT_NEAR(a.y, b.y, 1e-2);
  EXPECT_GT(b.x, a.x);
  EXPECT_GT(c.y, a.y) << "the third point above the first line";
  TLyrRec l{};
  ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
  EXPECT_NEAR(l.refpnt.x, 0, 1e-3) << "the layer's reference point is p1";
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run()) << "the command ends";
}

TEST_F(PlaneViewTest, ShiftF8ResetsTheViewToThePlanOrientation) {
  AddLineEnt(0, 0, 1280, 0);
  IsometricView();
  ASSERT_EQ(CurrentViewKind(), 1);
  s.Start(1059);
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5560)));
  EXPECT_EQ(CurrentViewKind(), 1);
  const TVec3 p = Shown({300, 400, 500});
  EXPECT_NEAR(p.x, 300, 1e-3);
  EXPECT_NEAR(p.y, 400, 1e-3);
  EXPECT_NEAR(p.z, 500, 1e-3);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5554));
}

TEST_F(PlaneViewTest, ShiftF9StoresTheViewUnderANameTheListTakes) {
  s.Start(1059);
  const int16_t before = ViewCount();
  struct Case {
    const char* name;
    bool stored;
  } cases[] = {{"JIH", true}, {"A B", false}, {"", false}};
  int16_t count = before;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    s.Key(kKeyShiftF1 + 8).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5436));
    s.Line(k.name).Run();
    if (k.stored) ++count;
    EXPECT_EQ(ViewCount(), count);
    TViewRec v;
    EXPECT_EQ(ViewFindByName(ShortStr<8>(Padded(k.name)), v), k.stored);
    if (k.stored) {
      EXPECT_EQ(s.Info(), ScriptedSession::Msg(5335) + " " + k.name + ScriptedSession::Msg(5405));
    }
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5554)) << "back to the first point";
  }
  // The exit key leaves the name editor without storing.
  s.Key(kKeyShiftF1 + 8).Key(kKeyShiftF10).Run();
  EXPECT_EQ(ViewCount(), count);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5554));
}

TEST_F(PlaneViewTest, ACzechViewNameIsStoredAsTheDrawingText) {
  s.Start(1059);
  // Typed keys are Windows characters, the drawing holds its own code page;
  // the editor takes 8 characters at most.
  s.Key(kKeyShiftF1 + 8).Line(plat::Utf8ToAnsi("Žluťoučký")).Run();
  TViewRec v;
  ASSERT_TRUE(ViewGetNth(1, v)) << s.Info();
  EXPECT_EQ(ViewCount(), 1);
  // Stored in the drawing's code page, the blank that pads it to 8 kept.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.name + 1), v.name[0]), plat::Utf8ToOem("Žluťoučk"));
  EXPECT_TRUE(ViewFindByName(ShortStr<8>(plat::Utf8ToOem("Žluťoučk")), v));
}

}  // namespace
