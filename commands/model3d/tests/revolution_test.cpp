// The surface of revolution (1072): the placement on the axis, and a
// session that draws a profile, gives an axis and stores a surface of kind
// 26 checked field by field and vertex by vertex, with the angle presets,
// equal angles made a full turn, too few divisions refused and undo
// taking the surface away.
#include "commands/model3d/revolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/globalescape.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "commands/draw2d/tests/vertex_list.h"
#include "kernel/base/keys.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"

namespace {

constexpr float kPi = 3.14159265f;

TEST(RevolutionPlacementTest, TheProfileStandsOnTheAxis) {
  struct Case {
    TVec3 p1, p2;
  } cases[] = {{{0, 0, 0}, {0, 100, 0}}, {{50, 20, 0}, {150, 20, 0}}, {{-10, 40, 0}, {-70, -40, 0}}};
  for (const Case& c : cases) {
    TMat4 e, toProfile;
    RevolutionPlacement(c.p1, c.p2, 32, e, toProfile);
    // The axis becomes the profile's y axis.
    TVec3 a = c.p1, b = c.p2;
    MatrixTransformCopy(a, toProfile);
    MatrixTransformCopy(b, toProfile);
    const float len = std::hypot(c.p2.x - c.p1.x, c.p2.y - c.p1.y);
    EXPECT_NEAR(a.x, 0, 1e-3);
    EXPECT_NEAR(a.y, 0, 1e-3);
    EXPECT_NEAR(b.x, 0, 1e-3);
    EXPECT_NEAR(b.y, len, 1e-3);
    // The placement puts the profile's origin on p1 at the height.
    TVec3 o{0, 0, 0};
    MatrixTransformCopy(o, e);
    EXPECT_NEAR(o.x, c.p1.x, 1e-3);
    EXPECT_NEAR(o.y, c.p1.y, 1e-3);
    EXPECT_NEAR(o.z, 32, 1e-3);
  }
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<TEntRec> Surfaces() {
  std::vector<TEntRec> out;
  TEntScan scan{};
  ScanInit(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind == 26) out.push_back(e);
  }
  return out;
}

class RevolutionTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterGlobalEscape();
    RegisterPolylineAndZoomCommands();
    RegisterRevolutionCommand();
    KernelGlobals->CurBase = 0;
    KernelGlobals->CurHite = 960;
    uint8_t* v = Dwg()->view;
    PutLeI16(v + 4, 12);
    PutLeI16(v + 6, 8);
    PutLeI16(v + 204, 1);
    PutLeI16(v + 372, 0);
    PutLeF32(v + 374, 1.0f);
    PutLeF32(v + 378, 1.0f);  // equal: a full turn when the command starts
  }
  void TearDown() override {
    WorkingViewReset();
    TextSessionTest::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(RevolutionTest, AProfileAndAnAxisMakeASurfaceOfKind26) {
  s.Start(1072);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), Msg(4375, 8));
  TRevolutionSettings r;
  RevolutionSettings(r);
  EXPECT_FLOAT_EQ(r.angle1, 0) << "equal angles: the full turn";
  EXPECT_NEAR(r.angle2, 2 * kPi, 1e-5);
  // The profile: three points right of the axis x = 0, ended by the exit key.
  s.Click(256, 0).Click(512, 256).Click(256, 512).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), Msg(5632));
  // F5: half a turn; then the axis along y.
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Msg(5720)));
  const int steps = UndoStepCount();
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), Msg(5633));
  s.Click(0, 1024).Run();
  std::vector<TEntRec> got = Surfaces();
  ASSERT_EQ(got.size(), 1u);
  const TEntRec& e = got[0];
  EXPECT_FLOAT_EQ(e.rev.bang, 0);
  EXPECT_NEAR(e.rev.eang, kPi, 1e-5);
  EXPECT_EQ(e.rev.division1, 12);
  EXPECT_EQ(e.rev.division2, 8);
  EXPECT_EQ(e.rev.typ, 0);
  TMat4 placed, toProfile;
  RevolutionPlacement({0, 0, 0}, {0, 1024, 0}, 0, placed, toProfile);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(e.rev.modmat.m[i], placed.m[i], 1e-4) << i;
  // The profile's vertices in its own plane: the axis along y, z 0.
  const std::vector<TPolyvertRec> v = VertexList(e.rev.firstVert);
  ASSERT_EQ(v.size(), 3u);
  const TVec3 want[3] = {{256, 0, 0}, {512, 256, 0}, {256, 512, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(v[size_t(i)].point.x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(v[size_t(i)].point.y, want[i].y, 1e-3) << i;
    EXPECT_NEAR(v[size_t(i)].point.z, 0, 1e-3) << i;
  }
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_TRUE(EndsWith(s.Prompt(), Msg(5717))) << "ready for the next profile: " << s.Prompt();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Surfaces().empty()) << "undo takes the surface away";
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(RevolutionTest, ThreeTurnDivisionsMakeNoSurface) {
  PutLeI16(Dwg()->view + 4, 3);
  s.Start(1072);
  s.Click(256, 0).Click(512, 256).Key(kKeyShiftF10).Click(0, 0).Click(0, 1024).Run();
  EXPECT_TRUE(Surfaces().empty());
  EXPECT_TRUE(EndsWith(s.Prompt(), Msg(5717))) << s.Prompt();
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

}  // namespace
