// The 3D creation and edit commands: the entities of the builders field by
// field (heights, slabs, cylinders, cones, views), the entity menu and a 3D
// line through the input gate, the move and copy walks (entities that take
// no 3D transformation passed over, arrays, the break key), and the copy
// array that asks before more than 10,000 copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "commands/draw2d/input/coordinput.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/edit3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/tests/break_gate.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/idblocks.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/base/viewslots.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int16_t kF1 = 315, kSF1 = 340, kSF10 = 349;

void ExpectPoint(const TVec3& p, float x, float y, float z, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-4) << what;
  EXPECT_NEAR(p.y, y, 1e-4) << what;
  EXPECT_NEAR(p.z, z, 1e-4) << what;
}

TEST(Create3DBuild, LineHeightsByMode) {
  struct Case {
    int16_t mode;
    float z1, z2;
  } cases[] = {{0, 10, 10}, {1, 3, 3}, {2, 7, 7}, {3, 50, 50}, {4, 10, 50}, {5, 1, 2}};
  for (const Case& c : cases) {
    TCreate3DSettings k;
    k.lineMode = c.mode;
    k.free1 = 3;
    k.free2 = 7;
    TEntRec e{};
    Line3DBuild({0, 0, 1}, {5, 6, 2}, k, 10, 50, nullptr, e);
    EXPECT_EQ(e.kind, VXEntLn3);
    ExpectPoint(e.lin.pt1, 0, 0, c.z1, "start");
    ExpectPoint(e.lin.pt2, 5, 6, c.z2, "end");
  }
  // In a 3D view the ends go through the inverse view matrix, except for
  // points entered with 3D coordinates.
  TMat4 inv;
  MatrixSetTrans(inv, 100, 0, 0);
  TCreate3DSettings k;
  TEntRec e{};
  Line3DBuild({0, 0, 0}, {5, 0, 0}, k, 10, 50, &inv, e);
  ExpectPoint(e.lin.pt1, 100, 0, 10, "view start");
  k.lineMode = 5;
  Line3DBuild({0, 0, 4}, {5, 0, 4}, k, 10, 50, &inv, e);
  ExpectPoint(e.lin.pt1, 0, 0, 4, "entered as it stands");
}

TEST(Create3DBuild, RectanglesAsFacesAndSlabs) {
  TCreate3DSettings k;
  k.rectMode = 3;
  TEntRec e{};
  ASSERT_TRUE(Rect3DBuild({0, 0, 0}, {4, 3, 0}, k, 10, 50, 1, nullptr, e));
  EXPECT_EQ(e.kind, VXEntPly);
  EXPECT_EQ(e.ply.npnts, 4);
  EXPECT_EQ(e.ply.slab, 0);
  const float xs[4] = {0, 4, 4, 0}, ys[4] = {0, 0, 3, 3};
  for (int i = 0; i < 4; ++i) {
    ExpectPoint(e.ply.poly[i], xs[i], ys[i], 50, "face corner");
    EXPECT_EQ(e.ply.isln[i], 1);
  }
  ExpectPoint(e.ply.thick, 0, 0, 0, "a face has no extra point");
  EXPECT_TRUE(IsNil(e.ply.firstHole));
  // Slabs: the base z and the extra point of each height mode.
  struct Case {
    int16_t mode;
    float z, extraZ;
  } cases[] = {{1, 10, 10.5f}, {2, 50, 50.5f}, {3, 10, 50}};
  k.shape = 2;
  k.thickness = 0.5f;
  for (const Case& c : cases) {
    k.slabMode = c.mode;
    ASSERT_TRUE(Rect3DBuild({1, 2, 0}, {4, 3, 0}, k, 10, 50, 1, nullptr, e));
    EXPECT_EQ(e.kind, VXEntSlb);
    EXPECT_EQ(e.ply.slab, 1);
    ExpectPoint(e.ply.poly[2], 4, 3, c.z, "slab corner");
    ExpectPoint(e.ply.thick, 1, 2, c.extraZ, "slab extra point");
  }
  // Corners sharing x or y within the view scale make nothing.
  EXPECT_FALSE(Rect3DBuild({0, 0, 0}, {0.5f, 3, 0}, k, 10, 50, 1, nullptr, e));
  EXPECT_FALSE(Rect3DBuild({0, 0, 0}, {4, 0.9f, 0}, k, 10, 50, 1, nullptr, e));
}

TEST(Create3DBuild, FacesAndSlabsAlongALine) {
  TVec3 c[4];
  // A centred slab of width 2 along x: its face at y - 1, the other side at y + 1.
  SlabCorners({0, 5, 0}, {10, 5, 0}, 2, 2, c);
  ExpectPoint(c[0], 0, 4, 0, "centred A");
  ExpectPoint(c[3], 0, 6, 0, "centred B");
  SlabCorners({0, 5, 0}, {10, 5, 0}, 2, 1, c);
  ExpectPoint(c[0], 0, 5, 0, "one side A");
  ExpectPoint(c[2], 10, 7, 0, "one side B");
  SlabCorners({0, 5, 0}, {10, 5, 0}, 2, 3, c);
  ExpectPoint(c[1], 10, 3, 0, "other side A");
  ExpectPoint(c[3], 0, 5, 0, "other side B");

  TCreate3DSettings k;
  k.shape = 2;
  k.thickness = 2;
  TEntRec e{};
  ASSERT_TRUE(Wall3DBuild({0, 5, 0}, {10, 5, 0}, k, 0, 3, 1, nullptr, e));
  EXPECT_EQ(e.kind, VXEntSlb);
  ExpectPoint(e.ply.poly[0], 0, 4, 0, "slab face start");
  ExpectPoint(e.ply.poly[2], 10, 4, 3, "slab face top");
  ExpectPoint(e.ply.thick, 0, 6, 0, "slab extra point");
  k.shape = 1;
  k.faceMode = 1;
  k.free1 = 1;
  k.free2 = 2;
  ASSERT_TRUE(Wall3DBuild({0, 0, 0}, {0, 8, 0}, k, 0, 3, 1, nullptr, e));
  EXPECT_EQ(e.kind, VXEntPly);
  ExpectPoint(e.ply.poly[1], 0, 8, 1, "face bottom");
  ExpectPoint(e.ply.poly[3], 0, 0, 2, "face top");
  // A second point closer than the view scale in x and y is refused; one
  // apart in y only is not.
  EXPECT_FALSE(Wall3DBuild({0, 0, 0}, {0.5f, 0.5f, 0}, k, 0, 3, 1, nullptr, e));
  EXPECT_TRUE(Wall3DBuild({0, 0, 0}, {0.5f, 2, 0}, k, 0, 3, 1, nullptr, e));
}

TEST(Create3DBuild, CylindersAndCones) {
  TCreate3DSettings k;
  k.segments = 12;
  k.cylMode = 2;
  k.cylHeight = 4;
  TEntRec e{};
  // A full circle (equal angles) gives the full cylinder.
  CylinderOnArcBuild({3, 4, 0}, 2, 1, 1, k, 10, 50, nullptr, e);
  EXPECT_EQ(e.kind, VXEntCyl);
  EXPECT_NEAR(e.sol.bang, 0, 1e-6);
  EXPECT_NEAR(e.sol.eang, 2 * kPi, 1e-5);
  EXPECT_EQ(e.sol.division, 12);
  EXPECT_FLOAT_EQ(e.sol.rad, 2);
  EXPECT_FLOAT_EQ(e.sol.len, 4);
  EXPECT_EQ(e.sol.clos, 1);
  TVec3 o{0, 0, 0};
  MatrixTransformCopy(o, e.sol.modmat);
  ExpectPoint(o, 3, 4, 50, "standing on the top height");
  EXPECT_TRUE(CylinderValid(e));
  k.cylMode = 3;
  CylinderOnArcBuild({3, 4, 0}, 2, 0, kPi, k, 10, 50, nullptr, e);
  EXPECT_FLOAT_EQ(e.sol.len, 40);
  // Three segments or fewer make every cylinder invalid.
  k.segments = 3;
  CylinderOnArcBuild({3, 4, 0}, 2, 0, kPi, k, 10, 50, nullptr, e);
  EXPECT_FALSE(CylinderValid(e));

  // The lying cylinder: its axis from the first point to the second.
  k = TCreate3DSettings{};
  k.lyingLevel = 2;
  k.lyingRadius = 1.5f;
  CylinderAlongLineBuild({1, 1, 0}, {1, 11, 0}, k, 10, 50, nullptr, e);
  EXPECT_FLOAT_EQ(e.sol.len, 10);
  EXPECT_FLOAT_EQ(e.sol.rad, 1.5f);
  TVec3 a{0, 0, 0}, b{0, 0, 10};
  MatrixTransformCopy(a, e.sol.modmat);
  MatrixTransformCopy(b, e.sol.modmat);
  ExpectPoint(a, 1, 1, 50, "axis start");
  ExpectPoint(b, 1, 11, 50, "axis end");

  // Cones: the apex offset from the base centre; a zero offset is invalid.
  k = TCreate3DSettings{};
  ConeBuild({2, 2, 10}, 3, 0, 0, {1, 0, 40}, k, nullptr, e);
  EXPECT_EQ(e.kind, VXEntCon);
  ExpectPoint(e.sol.cent, 1, 0, 40, "apex offset");
  EXPECT_TRUE(ConeValid(e));
  ConeBuild({2, 2, 10}, 3, 0, 0, {0, 0, 0}, k, nullptr, e);
  EXPECT_FALSE(ConeValid(e));
}

TEST(Edit3DMatrix, MoveInAViewIsParallelToTheScreen) {
  // A view turned a quarter about x: view y is world z.
  TMat4 v;
  MatrixSetRotate(v, 0, -kPi / 2);
  TMat4 m;
  MatrixSetTrans(m, 0, 5, 0);
  MatrixIntoView(v, m);
  TVec3 p{1, 2, 3};
  MatrixTransformCopy(p, m);
  ExpectPoint(p, 1, 2, 8, "moved up on the screen");
  ExpectPoint(PickDisplacement({0, 0, 0}, {3, 4, 9}, false, {0, 0, 2}), 3, 4, 2, "plan picks keep z");
  ExpectPoint(PickDisplacement({0, 0, 0}, {3, 4, 9}, true, {0, 0, 2}), 3, 4, 9, "3D entry");
  EXPECT_EQ(CopyArrayCount(2, 1, 1, 5), 5);
  EXPECT_EQ(CopyArrayCount(101, 100, 1, 1), 10099);
  EXPECT_EQ(CopyArrayCount(0, 1, 1, 5), 0);
}

// Stops at the given poll.
TEST(Edit3DMatrix, RotationFollowsTheAngleSenseAndFactorsInvert) {
  TEdit3DSettings k;
  k.axis = 2;
  k.angles[2] = kPi / 2;
  k.angles[0] = 1;  // the other axes' angles do not count
  TMat4 m;
  TVec3 p{20, 10, 5};
  struct Case {
    bool clockwise;
    float x, y;
  } cases[] = {{false, 10, 20}, {true, 10, 0}};
  for (const Case& c : cases) {
    RotateMatrix(k, {10, 10, 0}, c.clockwise, m);
    TVec3 q = p;
    MatrixTransformCopy(q, m);
    ExpectPoint(q, c.x, c.y, 5, c.clockwise ? "clockwise" : "counterclockwise");
  }
  // About x through the centre: z rises from the y offset.
  k.axis = 0;
  k.angles[0] = kPi / 2;
  RotateMatrix(k, {0, 10, 0}, false, m);
  TVec3 q{3, 20, 0};
  MatrixTransformCopy(q, m);
  ExpectPoint(q, 3, 10, 10, "about x");
  // Scaling about the centre; F9 twice gives the factors back, a zero
  // factor becomes 1.
  k.factors[0] = 2, k.factors[1] = 0.5f, k.factors[2] = 4;
  EnlargeMatrix(k, {10, 10, 10}, m);
  q = {20, 20, 20};
  MatrixTransformCopy(q, m);
  ExpectPoint(q, 30, 15, 50, "scaled");
  InvertFactors(k.factors);
  EXPECT_NEAR(k.factors[1], 2, 1e-6);
  InvertFactors(k.factors);
  EXPECT_NEAR(k.factors[0], 2, 1e-6);
  EXPECT_NEAR(k.factors[1], 0.5f, 1e-6);
  float zero[3] = {0, 1e-7f, -4};
  InvertFactors(zero);
  EXPECT_EQ(zero[0], 1);
  EXPECT_EQ(zero[1], 1);
  EXPECT_NEAR(zero[2], -0.25f, 1e-6);
}

TEST(Edit3DMatrix, MirrorAboutALineAndTheStoredLine) {
  struct Case {
    TVec3 p1, p2, in, out;
    const char* what;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {3, 4, 5}, {3, -4, 5}, "about the x axis"},
      {{0, 0, 0}, {5, 5, 0}, {3, 1, 2}, {1, 3, 2}, "about the diagonal"},
      {{0, 10, 0}, {0, 20, 0}, {4, 0, 7}, {-4, 0, 7}, "about the y axis"},
  };
  for (const Case& c : cases) {
    TMat4 m;
    MirrorMatrix(c.p1, c.p2, nullptr, m);
    TVec3 q = c.in;
    MatrixTransformCopy(q, m);
    ExpectPoint(q, c.out.x, c.out.y, c.out.z, c.what);
  }
  // In a view turned a quarter about x (view y is world z) a horizontal
  // line of the screen mirrors the heights.
  TMat4 v, m;
  MatrixSetRotate(v, 0, -kPi / 2);
  MirrorMatrix({0, 0, 0}, {10, 0, 0}, &v, m);
  TVec3 q{1, 2, 3};
  MatrixTransformCopy(q, m);
  ExpectPoint(q, 1, 2, -3, "mirrored in the view");
  TEdit3DSettings k;
  EXPECT_FALSE(MirrorLineValid(k));
  k.mirror[2] = 1;
  EXPECT_TRUE(MirrorLineValid(k));
  k.mirror[0] = k.mirror[2] = std::nanf("");
  k.mirror[1] = 5;
  EXPECT_TRUE(MirrorLineValid(k)) << "made safe before the length is taken";
  EXPECT_TRUE(std::isfinite(k.mirror[0]));
}

TEST(Create3DBuild, TorusFieldsAnglesAndElevation) {
  TCreate3DSettings k;
  k.segments = 12;
  k.segments2 = 6;
  k.tubeRadius = -5;  // taken as its absolute value
  k.tubeStart = 1.5f * kPi;
  k.tubeEnd = kPi / 2;  // the outer half of the tube
  struct Case {
    int16_t elevation;
    float z;
  } cases[] = {{1, 10}, {2, 50}, {0, 50}};
  for (const Case& c : cases) {
    k.elevation = c.elevation;
    TEntRec e{};
    TorusBuild({3, 4, 99}, 40, 1, 1, k, 10, 50, nullptr, e);
    EXPECT_EQ(e.kind, VXEntTor);
    EXPECT_EQ(e.sol.division1, 12);
    EXPECT_EQ(e.sol.division2, 6);
    EXPECT_FLOAT_EQ(e.sol.rad1, 40);
    EXPECT_FLOAT_EQ(e.sol.rad2, 5);
    EXPECT_NEAR(e.sol.bang1, 0, 1e-6) << "equal angles are the full turn";
    EXPECT_NEAR(e.sol.eang1, 2 * kPi, 1e-5);
    EXPECT_NEAR(e.sol.bang2, 1.5f * kPi, 1e-5);
    EXPECT_NEAR(e.sol.eang2, 2.5f * kPi, 1e-5);
    ExpectPoint({e.sol.modmat.m[12], e.sol.modmat.m[13], e.sol.modmat.m[14]}, 3, 4, c.z, "placement");
    EXPECT_TRUE(TorusValid(e));
  }
  // In a 3D view the placement goes on through the inverse view matrix.
  TMat4 inv;
  MatrixSetTrans(inv, 100, 0, 0);
  TEntRec e{};
  k.elevation = 1;
  TorusBuild({3, 4, 0}, 40, 0, kPi, k, 10, 50, &inv, e);
  ExpectPoint({e.sol.modmat.m[12], e.sol.modmat.m[13], e.sol.modmat.m[14]}, 103, 4, 10, "view placement");
  EXPECT_NEAR(e.sol.eang1, kPi, 1e-6);
}

TEST(Create3DBuild, TorusAndDomeValidity) {
  struct Case {
    float radius, tube, start, end;
    bool torus, dome;
  } cases[] = {
      {40, 5, 0, 2 * kPi, true, true},
      {40, 40, 0, 2 * kPi, false, true},  // the tube as wide as the torus
      {40, 50, 0, 2 * kPi, false, true},
      {0, 5, 0, 2 * kPi, false, false},
      {40, 0, 0, 2 * kPi, false, true},
  };
  for (const Case& c : cases) {
    TCreate3DSettings k;
    k.tubeRadius = c.tube;
    TEntRec t{}, d{};
    TorusBuild({0, 0, 0}, c.radius, c.start, c.end, k, 0, 0, nullptr, t);
    DomeBuild({0, 0, 0}, c.radius, c.start, c.end, k, 0, 0, nullptr, d);
    EXPECT_EQ(TorusValid(t), c.torus) << c.radius << " " << c.tube;
    EXPECT_EQ(DomeValid(d), c.dome) << c.radius;
    EXPECT_FALSE(TorusValid(d));
    EXPECT_FALSE(DomeValid(t));
  }
  // Equal latitudes are a whole turn after FixAngs: still a dome.
  TCreate3DSettings k;
  k.latStart = k.latEnd = 0.5f;
  TEntRec d{};
  DomeBuild({0, 0, 0}, 10, 0, 0, k, 0, 0, nullptr, d);
  EXPECT_TRUE(DomeValid(d));
}

TEST(Create3DBuild, DomeFieldsAndLatitudes) {
  TCreate3DSettings k;
  k.segments = 10;
  k.segments2 = 1;  // raised to the minimum count
  k.latStart = -kPi / 2;
  k.latEnd = kPi / 2;
  TEntRec e{};
  DomeBuild({5, 6, 0}, 30, 0, 0, k, 10, 50, nullptr, e);
  EXPECT_EQ(e.kind, VXEntDom);
  EXPECT_EQ(e.sol.division1, 10);
  EXPECT_EQ(e.sol.division2, InfoViewState().MinCount);
  EXPECT_FLOAT_EQ(e.sol.rad, 30);
  EXPECT_NEAR(e.sol.eang1, 2 * kPi, 1e-5);
  EXPECT_NEAR(e.sol.bang2, 1.5f * kPi, 1e-5) << "the latitudes get FixAngs only";
  EXPECT_NEAR(e.sol.eang2 - e.sol.bang2, kPi, 1e-5);
  ExpectPoint({e.sol.modmat.m[12], e.sol.modmat.m[13], e.sol.modmat.m[14]}, 5, 6, 10, "placement");
  // The entered latitudes brought into range (degrees in, degrees out).
  constexpr float d = kPi / 180;
  struct Lat {
    bool start;
    float in, out;
  } lats[] = {{true, 100, 90}, {true, -100, -90}, {true, 300, -60}, {true, 45, 45},
              {false, -100, 0}, {false, 200, 180}, {false, 300, -60}, {false, 90, 90}};
  for (const Lat& l : lats) {
    const float v = l.start ? DomeLatitudeStart(l.in * d) : DomeLatitudeEnd(l.in * d);
    EXPECT_NEAR(v / d, l.out, 1e-3) << (l.start ? "start " : "end ") << l.in;
  }
}

class Session3DTest : public Draw3DSessionTest {
 protected:
  void SetUp() override {
    Draw3DSessionTest::SetUp();
    if (HasFatalFailure()) return;
    KernelGlobals->CurBase = 0;
    RegisterCoordInput();  // the typed displacement of move and copy
  }
  TEntRec Line3D(float x, float y) {
    TEntRec e{};
    EntInit(e, VXEntLn3);
    e.lin.pt1 = {x, y, 0};
    e.lin.pt2 = {x + 10, y, 20};
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  static TEntScan LayerScan() {
    TEntScan scan{};
    ScanInit(scan);
    return scan;
  }
  void WindowSelection() {
    TEditSettings es;
    EditSettingsDefaults(es);
    es.selMode = 2;
    ASSERT_TRUE(EditSettingsPut(es));
  }
};

TEST_F(Session3DTest, TheEntityMenuStartsA3DLineFromBaseToTop) {
  ScriptedSession s;
  s.Start(1008);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5435));
  EXPECT_EQ(s.KeyLabel(7), ScriptedSession::Msg(4369, 8));
  s.Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5339));
  // F5: from the base to the top height; F8 chains the lines.
  s.Key(kF1 + 4).Key(kF1 + 7).Run();
  EXPECT_EQ(Create3DSettings().lineMode, 4);
  EXPECT_TRUE(Create3DSettings().chain);
  s.Click(0, 0).Click(100, 0).Click(100, 50).Run();
  ASSERT_EQ(CountKind(VXEntLn3), 2);
  EXPECT_EQ(UndoStepCount(), 2) << "one undo step per line";
  std::vector<TEntRec> lines;
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) lines.push_back(e);
  ExpectPoint(lines[0].lin.pt1, 0, 0, 0, "first start");
  ExpectPoint(lines[0].lin.pt2, 100, 0, 300, "first end");
  ExpectPoint(lines[1].lin.pt1, 100, 0, 0, "chained start");
  // Shift+F10 twice leaves the line command, back in the menu.
  s.Key(kSF10).Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5435));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Session3DTest, SlabsAndCylindersFromTheirCommands) {
  ScriptedSession s;
  Create3DSettings().shape = 2;
  Create3DSettings().thickness = 20;
  s.Start(1010);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5596));
  s.Click(0, 0).Click(200, 100).Run();
  ASSERT_EQ(CountKind(VXEntSlb), 1);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  // The lying cylinder: F8 the half circle from pi/2 to 3 pi/2.
  s.Start(1017);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 7).Run();
  EXPECT_NEAR(Create3DSettings().lyingStart, kPi / 2, 1e-5);
  EXPECT_NEAR(Create3DSettings().lyingEnd, 1.5f * kPi, 1e-5);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5285));
  s.Click(0, 200).Click(300, 200).Run();
  ASSERT_EQ(CountKind(VXEntCyl), 1);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Session3DTest, ToriAndDomesFromTheEntityMenu) {
  constexpr int16_t kF5 = kF1 + 4;
  ScriptedSession s;
  s.Start(1008);
  ASSERT_TRUE(s.Run());
  // Shift+F2: the torus. F5 of the circle input: a centre and a point.
  s.Key(kSF1 + 1).Run();
  EXPECT_EQ(s.KeyLabel(9), ScriptedSession::Msg(4451, 8));
  // Typed lengths are in the drawing's unit system.
  s.Key(kF1 + 8).Line("1").Run();
  const float tube = Create3DSettings().tubeRadius;
  ASSERT_GT(tube, 0);
  ASSERT_LT(tube, 1000);
  // Shift+F2 the presets, F5 the outer half, Shift+F10 back.
  s.Key(kSF1 + 1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5289));
  s.Key(kF5).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5380));
  EXPECT_NEAR(Create3DSettings().tubeEnd, 2.5f * kPi, 1e-5);
  s.Click(5, 5).Key(kSF10).Run();
  // Shift+F5: on the top height.
  s.Key(kSF1 + 4).Run();
  EXPECT_EQ(Create3DSettings().elevation, 2);
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5745), 0), 0u) << s.Info();
  s.Key(kF5).Click(100, 100).Click(1100, 100).Run();
  ASSERT_EQ(CountKind(VXEntTor), 1);
  EXPECT_EQ(UndoStepCount(), 1);
  for (const TEntRec& e : AllEntities()) {
    if (e.kind != VXEntTor) continue;
    EXPECT_NEAR(e.sol.rad1, 1000, 1e-2);
    EXPECT_FLOAT_EQ(e.sol.rad2, tube);
    EXPECT_NEAR(e.sol.modmat.m[12], 100, 1e-2);
    EXPECT_NEAR(e.sol.modmat.m[13], 100, 1e-2);
    EXPECT_NEAR(e.sol.modmat.m[14], 300, 1e-4);
    EXPECT_NEAR(e.sol.bang2, 1.5f * kPi, 1e-5);
  }
  // A tube wider than the torus is told and nothing is added.
  s.Key(kF1 + 8).Line("3").Run();
  ASSERT_GT(Create3DSettings().tubeRadius, 1000);
  s.Key(kF5).Click(100, 100).Click(1100, 100).Run();
  EXPECT_EQ(CountKind(VXEntTor), 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5565));
  s.Key(kSF10).Run();
  // Shift+F1: the dome. Shift+F2 the upper half sphere on the base height.
  s.Key(kSF1).Run();
  s.Key(kSF1 + 1).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5103));
  s.Key(kSF1 + 4).Key(kSF1 + 6).Line("20").Run();
  EXPECT_EQ(Create3DSettings().segments, 20);
  s.Key(kF5).Click(0, 0).Click(0, 40).Run();
  ASSERT_EQ(CountKind(VXEntDom), 1);
  for (const TEntRec& e : AllEntities()) {
    if (e.kind != VXEntDom) continue;
    EXPECT_NEAR(e.sol.rad, 40, 1e-3);
    EXPECT_EQ(e.sol.division1, 20);
    EXPECT_NEAR(e.sol.bang2, 0, 1e-6);
    EXPECT_NEAR(e.sol.eang2, kPi / 2, 1e-6);
    EXPECT_NEAR(e.sol.modmat.m[14], 0, 1e-6);
  }
  // A latitude end of 200 degrees becomes 180.
  s.Key(kF1 + 9).Line("200").Run();
  EXPECT_NEAR(Create3DSettings().latEnd, kPi, 1e-5);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  // Undone to the start.
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntTor) + CountKind(VXEntDom), 0);
}

TEST_F(Session3DTest, WalksPassOverTextsAndStopAtTheBreakKey) {
  Line3D(0, 0);
  Text(50, 50, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  Line3D(0, 100);
  TMat4 m;
  MatrixSetTrans(m, 0, 0, 7);
  TWalk3DResult r = Walk3DTransform(LayerScan(), m, false, 3269);
  EXPECT_EQ(r.count, 2) << "the text is not counted";
  for (const TEntRec& e : AllEntities()) {
    if (e.kind == VXEntLn3) {
      EXPECT_NEAR(e.lin.pt1.z, 7, 1e-4);
    } else if (e.kind == VXEntTxt) {
      EXPECT_NEAR(e.text.start.z, 0, 1e-4);
    }
  }
  // An array of 3 x 1 x 2: five copies of each line.
  r = Walk3DCopyArray(LayerScan(), {10, 0, 100}, 3, 1, 2, nullptr);
  EXPECT_EQ(r.count, 10);
  EXPECT_EQ(CountKind(VXEntLn3), 12);
  float top = 0;
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) top = std::max(top, e.lin.pt1.z);
  EXPECT_NEAR(top, 107, 1e-3);
  // The break key stops the walk after the copy it was pressed at; what was
  // done is one undo step.
  const int steps = UndoStepCount();
  BreakGate gate(3);
  SetKernelInputGate(&gate);
  r = Walk3DCopyArray(LayerScan(), {10, 0, 0}, 4, 1, 1, nullptr);
  SetKernelInputGate(nullptr);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(CountKind(VXEntLn3), 15);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntLn3), 12);
}

TEST_F(Session3DTest, ACopyArrayOfMoreThanTenThousandCopiesAsksFirst) {
  WindowSelection();
  Line3D(0, 0);
  ScriptedSession s;
  s.Start(1028);
  ASSERT_TRUE(s.Run());
  // Shift+F5: the array; the displacement, then the counts 200 x 60 x 1.
  s.Key(kSF1 + 4).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3416, 8));
  s.Click(0, 0).Click(20, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5568));
  s.Line("200").Line("60").Line("1").Run();
  EXPECT_EQ(Edit3DSettings().nx, 200);
  EXPECT_EQ(Edit3DSettings().ny, 60);
  s.Click(-5, -5).Click(15, 5).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8750));
  EXPECT_NE(s.Info().find("11999"), std::string::npos) << s.Info();
  s.Text("N").Run();
  EXPECT_EQ(CountKind(VXEntLn3), 1) << "nothing copied after no";
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5088)), std::string::npos) << s.Prompt();
  // A small array goes at once: 3 x 1 x 1 makes two copies.
  Edit3DSettings().nx = 3;
  Edit3DSettings().ny = 1;
  s.Key(kF1 + 7).Run();  // F8: a new displacement
  s.Click(0, 0).Click(20, 0).Line("3").Line("1").Line("1").Click(-5, -5).Click(15, 5).Run();
  EXPECT_EQ(CountKind(VXEntLn3), 3);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Session3DTest, EraseAndMoveFromThe3DEditMenu) {
  WindowSelection();
  TEntRec a = Line3D(0, 0);
  Line3D(0, 100);
  (void)a;
  ScriptedSession s;
  s.Start(1026);
  ASSERT_TRUE(s.Run());
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5155)), std::string::npos) << s.Prompt();
  s.Click(-5, 95).Click(15, 105).Run();
  EXPECT_EQ(CountKind(VXEntLn3), 1);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  // Move: two picks, then the selection; the z of the line stays.
  s.Start(1027);
  ASSERT_TRUE(s.Run());
  s.Click(0, 0).Click(0, 40).Run();
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5693), 0), 0u) << s.Info();
  s.Click(-5, -5).Click(15, 5).Run();
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) {
      ExpectPoint(e.lin.pt1, 0, 40, 0, "moved start");
      ExpectPoint(e.lin.pt2, 10, 40, 20, "moved end");
    }
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5096), 0), 0u) << s.Info();
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Session3DTest, RotateAndEnlargeFromTheirCommands) {
  WindowSelection();
  Line3D(10, 0);
  ScriptedSession s;
  s.Start(1029);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3273, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5157));
  // Shift+F7: 90 degrees about z; the centre at the origin, then a window
  // round the line turns it a quarter.
  s.Key(kSF1 + 6).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5160));
  s.Line("90").Run();
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5404), 0), 0u) << s.Info();
  s.Click(0, 0).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5136)), std::string::npos) << s.Prompt();
  s.Click(5, -5).Click(25, 5).Run();
  std::vector<TEntRec> lines;
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) lines.push_back(e);
  ASSERT_EQ(lines.size(), 1u);
  ExpectPoint(lines[0].lin.pt1, 0, 10, 0, "turned start");
  ExpectPoint(lines[0].lin.pt2, 0, 20, 20, "turned end");
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5099), 0), 0u) << s.Info();
  // F10 keeps the originals; with clockwise angles the copy turns back.
  KernelGlobals->AngleClockwise = 1;
  s.Key(kF1 + 9).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5190));
  s.Click(-5, 5).Click(5, 25).Run();
  ASSERT_EQ(CountKind(VXEntLn3), 2);
  bool back = false;
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3 && std::fabs(e.lin.pt2.x - 20) < 1e-3f && std::fabs(e.lin.pt2.y) < 1e-3f) back = true;
  EXPECT_TRUE(back) << "the copy is turned clockwise";
  KernelGlobals->AngleClockwise = 0;
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());

  // Enlarge: Shift+F6 doubles all factors; a zero x factor is refused.
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_EQ(CountKind(VXEntLn3), 1);
  s.Start(1030);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3257, 8));
  s.Key(kSF1 + 5).Run();
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5106), 0), 0u) << s.Info();
  s.Key(kSF1 + 1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5142));
  s.Line("0").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5139));
  EXPECT_EQ(Edit3DSettings().factors[0], 2);
  s.Click(10, 0).Click(5, -5).Click(25, 5).Run();
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) {
      ExpectPoint(e.lin.pt1, 10, 0, 0, "the centre stays");
      ExpectPoint(e.lin.pt2, 30, 0, 40, "doubled end");
    }
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5137), 0), 0u) << s.Info();
  // F9 halves them again.
  s.Key(kF1 + 8).Run();
  EXPECT_EQ(Edit3DSettings().factors[2], 0.5f);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Session3DTest, MirrorMovesOrCopiesAndOffersTheLastLine) {
  WindowSelection();
  Line3D(0, 10);
  ScriptedSession s;
  s.Start(1044);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3275, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5439));
  EXPECT_EQ(s.KeyLabel(5), "") << "no last line yet";
  // The x axis as the mirror line; a window round the line mirrors it.
  s.Click(0, 0).Click(50, 0).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5443)), std::string::npos) << s.Prompt();
  s.Click(-5, 5).Click(15, 15).Run();
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) {
      ExpectPoint(e.lin.pt1, 0, -10, 0, "mirrored start");
      ExpectPoint(e.lin.pt2, 10, -10, 20, "mirrored end");
    }
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5028), 0), 0u) << s.Info();
  // F10: copies; the original stays below the axis, its copy above.
  s.Key(kF1 + 9).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5441));
  s.Click(-5, -15).Click(15, -5).Run();
  ASSERT_EQ(CountKind(VXEntLn3), 2);
  std::vector<float> ys;
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) ys.push_back(e.lin.pt1.y);
  std::sort(ys.begin(), ys.end());
  EXPECT_NEAR(ys[0], -10, 1e-4);
  EXPECT_NEAR(ys[1], 10, 1e-4);
  // A new line (F8), then back in step 1: F5 takes the last line again.
  s.Key(kF1 + 7).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5439));
  EXPECT_EQ(s.KeyLabel(5), ScriptedSession::Msg(4290, 8));
  s.Key(kF1 + 4).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5443)), std::string::npos) << s.Prompt();
  EXPECT_EQ(Edit3DSettings().mirror[2], 50);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  Edit3DSettings().keepOnMirror = 0;
}

TEST_F(Session3DTest, StretchMovesThePointsInsideTheWindow) {
  TEntRec line = Line3D(0, 0);  // (0,0,0) - (10,0,20)
  // A cylinder of radius 2 round (50, 0), and a face whose corner (60, 20)
  // is the only point inside the window with it.
  TCreate3DSettings k;
  k.segments = 12;
  k.cylMode = 1;
  k.cylHeight = 4;
  TEntRec cyl{};
  CylinderOnArcBuild({50, 0, 0}, 2, 1, 1, k, 0, 0, nullptr, cyl);
  ASSERT_TRUE(EntAdd(cyl, Dwg()->pen, CurLayer()));
  TEntRec face{};
  EntInit(face, VXEntPly);
  face.ply.npnts = 4;
  const TVec3 corners[4] = {{40, 10, 0}, {60, 10, 0}, {60, 20, 0}, {40, 20, 0}};
  for (int i = 0; i < 4; ++i) {
    face.ply.poly[i] = corners[i];
    face.ply.isln[i] = 1;
  }
  ASSERT_TRUE(EntAdd(face, Dwg()->pen, CurLayer()));
  TMat4 unit;
  MatrixUnit(unit);
  // The window round the line's far end and half the cylinder: the end
  // moves, the cylinder does not.
  TStretch3DResult r = Stretch3DWindow({5, -5, 0}, {51, 5, 0}, {0, 30, 0}, 0, unit, 3276);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.lastKind, VXEntLn3);
  for (const TEntRec& e : AllEntities()) {
    if (e.kind == VXEntLn3) {
      ExpectPoint(e.lin.pt1, 0, 0, 0, "the start outside stays");
      ExpectPoint(e.lin.pt2, 10, 30, 20, "the end inside moves");
    }
    if (e.kind == VXEntCyl) {
      TVec3 o{0, 0, 0};
      MatrixTransformCopy(o, e.sol.modmat);
      ExpectPoint(o, 50, 0, 0, "a cylinder partly inside stays");
    }
  }
  // All of the cylinder inside: it moves as a whole. One corner of the face
  // raised: the face is counted uneven.
  r = Stretch3DWindow({45, -5, 0}, {55, 5, 0}, {0, 0, 5}, 0, unit, 3276);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.lastKind, VXEntCyl);
  r = Stretch3DWindow({55, 15, 0}, {65, 25, 0}, {0, 0, 5}, 0, unit, 3276);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.uneven, 1);
  for (const TEntRec& e : AllEntities()) {
    if (e.kind == VXEntCyl) {
      TVec3 o{0, 0, 0};
      MatrixTransformCopy(o, e.sol.modmat);
      ExpectPoint(o, 50, 0, 5, "the cylinder inside moves");
    }
    if (e.kind == VXEntPly) {
      ExpectPoint(e.ply.poly[2], 60, 20, 5, "the corner inside rises");
      ExpectPoint(e.ply.poly[1], 60, 10, 0, "the corner outside stays");
    }
  }
  // Each window is one undo step.
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) ExpectPoint(e.lin.pt2, 10, 0, 20, "undone");
  (void)line;
}

TEST_F(Session3DTest, StretchCommandTakesADisplacementThenWindows) {
  Line3D(0, 0);
  ScriptedSession s;
  s.Start(1045);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3276, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5444));
  s.Click(0, 0).Click(0, 40).Run();
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5695), 0), 0u) << s.Info();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5447));
  s.Click(5, -5).Click(15, 5).Run();
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) {
      ExpectPoint(e.lin.pt1, 0, 0, 0, "start stays");
      ExpectPoint(e.lin.pt2, 10, 40, 20, "end stretched");
    }
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5589), 0), 0u) << s.Info();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5447)) << "the next window";
  // F1: the pick box; F9 reverses the displacement, a click on the end
  // takes it back.
  s.Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5446));
  s.Key(kF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5457));
  s.Click(10, 40).Run();
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntLn3) ExpectPoint(e.lin.pt2, 10, 0, 20, "back");
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  Edit3DSettings().stretchMode = 1;
}

TEST_F(Session3DTest, TheSettingsComeBackFromTheDrawing) {
  TEdit3DSettings& e = Edit3DSettings();
  THiddenLineSettings& h = HiddenLineSettings();
  e.lastMove = {1, 2, 3};
  e.nx = 5;
  e.axis = 0;
  e.angles[0] = 0.5f;
  e.factors[1] = 3;
  e.keepOnMirror = 1;
  e.mirror[2] = 40;
  e.stretchMode = 0;
  h.planeCut = 1;
  h.joinFlags = 3;
  h.hiddenColor = 12;
  h.hiddenSpacing = 2.5f;
  h.totalSeconds = 3600;
  HidViewFields().grid = 1;
  HidViewFields().columns = 7;
  DwgKeptPut(*Dwg());
  e = TEdit3DSettings{};
  h = THiddenLineSettings{};
  HidViewFields().columns = 1;
  DwgKeptGet(*Dwg());
  ExpectPoint(e.lastMove, 1, 2, 3, "last displacement");
  EXPECT_EQ(e.nx, 5);
  EXPECT_EQ(e.axis, 0);
  EXPECT_FLOAT_EQ(e.angles[0], 0.5f);
  EXPECT_FLOAT_EQ(e.factors[1], 3);
  EXPECT_EQ(e.keepOnMirror, 1);
  EXPECT_FLOAT_EQ(e.mirror[2], 40);
  EXPECT_EQ(e.stretchMode, 0);
  EXPECT_EQ(h.planeCut, 1);
  EXPECT_EQ(h.joinFlags, 3);
  EXPECT_EQ(h.hiddenColor, 12);
  EXPECT_FLOAT_EQ(h.hiddenSpacing, 2.5f);
  EXPECT_EQ(h.totalSeconds, 3600);
  EXPECT_EQ(HidViewFields().grid, 1);
  EXPECT_EQ(HidViewFields().columns, 7);
  // Damaged values read as their defaults, good ones stay.
  uint8_t raw[79];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kDraw3DKeptBlock, raw, sizeof raw, version));
  const float nan = std::nanf(""), zero = 0;
  const int16_t bad = 999;
  std::memcpy(raw + 2, &bad, 2);    // grid columns
  std::memcpy(raw + 7, &bad, 2);    // joining flags
  std::memcpy(raw + 11, &nan, 4);   // hidden-line spacing
  raw[37] = 9;                      // rotation axis
  std::memcpy(raw + 54, &zero, 4);  // the y factor
  std::memcpy(raw + 62, &nan, 4);   // the mirror line
  ASSERT_TRUE(IdBlockPut(kDraw3DKeptBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(HidViewFields().columns, 4);
  EXPECT_EQ(h.joinFlags, 0);
  EXPECT_FLOAT_EQ(h.hiddenSpacing, 0);
  EXPECT_EQ(e.axis, 2);
  EXPECT_FLOAT_EQ(e.factors[1], 1);
  EXPECT_TRUE(std::isfinite(e.mirror[0]));
  EXPECT_EQ(h.hiddenColor, 12) << "a good value stays";
  // Another version: the defaults, nothing of the drawing before.
  ASSERT_TRUE(IdBlockPut(kDraw3DKeptBlock, raw, sizeof raw, 2));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(h.hiddenColor, THiddenLineSettings{}.hiddenColor);
  EXPECT_EQ(e.nx, TEdit3DSettings{}.nx);
}

}  // namespace

namespace {

TEST_F(Session3DTest, TheCreationSettingsComeBackFromTheDrawing) {
  TCreate3DSettings& c = Create3DSettings();
  c.tubeRadius = 7.5f;
  c.tubeStart = 1.5f * kPi;
  c.tubeEnd = 2.5f * kPi;
  c.latStart = -kPi / 2;
  c.elevation = 2;
  c.segments = 24;
  c.segments2 = 12;
  c.shape = 2;
  c.thickness = 30;
  c.chain = 1;
  DwgKeptPut(*Dwg());
  c = TCreate3DSettings{};
  DwgKeptGet(*Dwg());
  EXPECT_FLOAT_EQ(c.tubeRadius, 7.5f);
  EXPECT_FLOAT_EQ(c.tubeEnd, 2.5f * kPi);
  EXPECT_FLOAT_EQ(c.latStart, -kPi / 2);
  EXPECT_EQ(c.elevation, 2);
  EXPECT_EQ(c.segments, 24);
  EXPECT_EQ(c.segments2, 12);
  EXPECT_EQ(c.shape, 2);
  EXPECT_FLOAT_EQ(c.thickness, 30);
  EXPECT_EQ(c.chain, 1);
  // Damaged values read as their defaults, good ones stay.
  uint8_t raw[75];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kCreate3DKeptBlock, raw, sizeof raw, version));
  const float nan = std::nanf("");
  const int16_t bad = 99;
  std::memcpy(raw + 28, &nan, 4);  // tube radius
  std::memcpy(raw + 60, &bad, 2);  // segments
  std::memcpy(raw + 68, &bad, 2);  // elevation
  ASSERT_TRUE(IdBlockPut(kCreate3DKeptBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  const TCreate3DSettings d;
  EXPECT_FLOAT_EQ(c.tubeRadius, d.tubeRadius);
  EXPECT_EQ(c.segments, d.segments);
  EXPECT_EQ(c.elevation, d.elevation);
  EXPECT_EQ(c.segments2, 12) << "a good value stays";
  // Another version: the defaults.
  ASSERT_TRUE(IdBlockPut(kCreate3DKeptBlock, raw, sizeof raw, 2));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(c.segments2, d.segments2);
}

// The info line after a face or slab: its perimeter and its area, in the
// drawing's units.
std::string PerimeterAreaText(float perimeter, float area) {
  Str255 t;
  MsgSet(t, 255, 483);
  MsgAddDis(t, 255, perimeter);
  MsgAdd(t, 255, 6153);
  MsgAddArea(t, 255, area);
  return ScriptedSession::Trim(t.str());
}

TEST_F(Session3DTest, FacesAndSlabsShowTheirPerimeterAndArea) {
  struct Case {
    int16_t command, shape;
    float x2, y2;
    float perimeter, area;
    const char* what;
  } cases[] = {
      {1010, 1, 200, 100, 600, 20000, "a 200 x 100 rectangle face"},
      {1010, 2, 200, 100, 600, 20000, "a 200 x 100 slab"},
      {1011, 1, 300, 0, 1200, 90000, "a 300 long face from 0 to 300 high"},
      {1011, 2, 0, 150, 900, 45000, "a 150 long slab from 0 to 300 high"},
  };
  for (const Case& c : cases) {
    Create3DSettings().shape = c.shape;
    Create3DSettings().thickness = 20;
    ScriptedSession s;
    s.Start(c.command);
    ASSERT_TRUE(s.Run());
    s.Click(0, 0).Click(c.x2, c.y2).Run();
    EXPECT_EQ(s.Info(), PerimeterAreaText(c.perimeter, c.area)) << c.what;
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
  }
  // A refused rectangle adds nothing and shows no area.
  Create3DSettings().shape = 1;
  ScriptedSession s;
  s.Start(1010);
  ASSERT_TRUE(s.Run());
  const size_t before = AllEntities().size();
  s.ClearLog();
  s.Click(0, 0).Click(0, 100).Run();
  EXPECT_EQ(AllEntities().size(), before);
  for (const std::string& line : s.InfoLog()) EXPECT_NE(line.rfind(ScriptedSession::Msg(483), 0), 0u) << line;
}

TEST_F(Session3DTest, ASlabAlongALineDragsItsFootprintOnTheAlignedSide) {
  struct Case {
    int16_t align;
    float left, right;
  } cases[] = {{1, 20, 0}, {2, 10, 10}, {3, 0, 20}};
  for (const Case& c : cases) {
    Create3DSettings().shape = 2;
    Create3DSettings().thickness = 20;
    Create3DSettings().align = c.align;
    ScriptedSession s;
    s.Start(1011);
    ASSERT_TRUE(s.Run());
    s.Click(0, 0).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5599));
    EXPECT_EQ(DragState().DragMode, 110) << "align " << c.align;
    EXPECT_EQ(DragState().DragRubberLine, 0);
    ExpectPoint(DragPreviewBlock().p1, 0, 0, 0, "from the start point");
    EXPECT_FLOAT_EQ(DragPreviewBlock().left, c.left) << "align " << c.align;
    EXPECT_FLOAT_EQ(DragPreviewBlock().right, c.right) << "align " << c.align;
    // The slab made then lies where the rectangle was dragged: along +x the
    // left side is +y.
    s.Click(100, 0).Run();
    const std::vector<TEntRec> slabs = OfKind(VXEntSlb);
    ASSERT_FALSE(slabs.empty());
    const TEntRec& e = slabs.back();
    const float ys[2] = {e.ply.poly[0].y, e.ply.thick.y};
    EXPECT_NEAR(std::min(ys[0], ys[1]), -c.right, 1e-4) << "align " << c.align;
    EXPECT_NEAR(std::max(ys[0], ys[1]), c.left, 1e-4) << "align " << c.align;
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
  }
  // A face along a line keeps its rubber line.
  Create3DSettings().shape = 1;
  ScriptedSession s;
  s.Start(1011);
  ASSERT_TRUE(s.Run());
  s.Click(0, 0).Run();
  EXPECT_EQ(DragState().DragRubberLine, 1);
}

// A length as the user types it, in internal units.
float Typed(const char* text) {
  double v = 0;
  EXPECT_TRUE(StrToDis(Str255(text), v)) << text;
  return float(v);
}

TEST_F(Session3DTest, MoveAndCopyTakeATypedDisplacement) {
  struct Case {
    int16_t command, keyLabel, selectPrompt, distanceMsg;
    size_t lines;  // 3D lines after one selection
  } cases[] = {{1027, 5669, 5346, 5693, 1}, {1028, 4858, 5088, 5694, 2}};
  for (const Case& c : cases) {
    WindowSelection();
    Line3D(0, 0);
    ScriptedSession s;
    s.Start(c.command);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.KeyLabel(14), ScriptedSession::Msg(c.keyLabel, 8));
    // Shift+F4: dx, dy and dz typed; a text that is no length is refused.
    s.Key(kSF1 + 3).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5666));
    s.Line("abc").Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5666)) << "asked again";
    s.Line("120").Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5667));
    s.Line("-35").Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5668));
    s.Line("7").Run();
    const TVec3 d{Typed("120"), Typed("-35"), Typed("7")};
    ASSERT_NE(d.x, 0.0f);
    EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(c.distanceMsg), 0), 0u) << s.Info();
    EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(c.selectPrompt)), std::string::npos) << s.Prompt();
    ExpectPoint(Edit3DSettings().lastMove, d.x, d.y, d.z, "the last displacement");
    ASSERT_EQ(CountKind(VXEntLn3), 1) << "nothing moved before the selection";
    s.Click(-5, -5).Click(15, 5).Run();
    const std::vector<TEntRec> lines = OfKind(VXEntLn3);
    ASSERT_EQ(lines.size(), c.lines);
    const TEntRec& moved = lines.back();
    ExpectPoint(moved.lin.pt1, d.x, d.y, d.z, "start moved by the vector");
    ExpectPoint(moved.lin.pt2, 10 + d.x, d.y, 20 + d.z, "end moved by the vector");
    if (c.lines == 2) ExpectPoint(lines.front().lin.pt1, 0, 0, 0, "the original stays");
    s.Key(kSF10).Key(kSF10);
    EXPECT_FALSE(s.Run());
    for (TEntRec e : AllEntities()) EntDelete(e);
    ASSERT_EQ(CountKind(VXEntLn3), 0);
  }
}

TEST_F(Session3DTest, ATypedDisplacementStartsFromTheCurrentOneAndCanBeLeft) {
  WindowSelection();
  Line3D(0, 0);
  ScriptedSession s;
  s.Start(1027);
  ASSERT_TRUE(s.Run());
  // Two picks give (0, 40, 0); Shift+F4 offers it, Enter three times keeps it.
  s.Click(0, 0).Click(0, 40).Run();
  s.Key(kSF1 + 3).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5666));
  s.Key(13).Key(13).Key(13).Run();
  ExpectPoint(Edit3DSettings().lastMove, 0, 40, 0, "kept");
  // Shift+F10 while typing leaves the entry: the displacement stays as it
  // was, the selection is asked again.
  s.Key(kSF1 + 3).Line("500").Key(kSF10).Run();
  ExpectPoint(Edit3DSettings().lastMove, 0, 40, 0, "not changed");
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5346)), std::string::npos) << s.Prompt();
  s.Click(-5, -5).Click(15, 5).Run();
  ExpectPoint(OfKind(VXEntLn3).front().lin.pt1, 0, 40, 0, "moved by the kept displacement");
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(Session3DTest, ATypedDisplacementInAParallelViewIsInDrawingCoordinates) {
  SetViewKind(1);
  if (!IsViewKindOne(CurrentViewKind())) GTEST_SKIP() << "the parallel view is not set up here";
  // The view turned a quarter about z: the screen's x is the drawing's y.
  TWorkingView& v = WorkingView();
  MatrixUnit(v.active);
  MatrixSetRotate(v.active, 2, kPi / 2);
  MatrixUnit(v.inverse);
  MatrixSetInverse(v.inverse, v.active);
  v.M1 = v.active;
  WindowSelection();
  Line3D(0, 0);
  ScriptedSession s;
  // A window round the line, in the plan and as the view shows it.
  auto selectLine = [&] {
    const TEntRec line = OfKind(VXEntLn3).front();
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (TVec3 p : {line.lin.pt1, line.lin.pt2})
      for (int turned = 0; turned < 2; ++turned) {
        if (turned) MatrixTransformCopy(p, v.active);
        lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
        hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
      }
    s.Click(lo[0] - 5, lo[1] - 5).Click(hi[0] + 5, hi[1] + 5).Run();
  };
  s.Start(1027);
  ASSERT_TRUE(s.Run());
  // A short move keeps the line in the window for the next selection.
  s.Key(kSF1 + 3).Line("0.1").Line("0").Line("0").Run();
  selectLine();
  const float dx = Typed("0.1");
  ASSERT_GT(dx, 1.0f);
  ExpectPoint(OfKind(VXEntLn3).front().lin.pt1, dx, 0, 0, "moved along the drawing's x");
  ExpectPoint(OfKind(VXEntLn3).front().lin.pt2, 10 + dx, 0, 20, "moved along the drawing's x");
  // A picked displacement offered for typing is the same move in drawing
  // coordinates: Enter three times moves the line as the picks would.
  const TVec3 before = OfKind(VXEntLn3).front().lin.pt1;
  TVec3 expected = before;
  TMat4 m;
  MatrixSetTrans(m, 40, 0, 0);
  MatrixIntoView(v.active, m);
  MatrixTransformCopy(expected, m);
  ASSERT_GT(std::fabs(expected.y - before.y), 1.0f) << "the view turns the picked move";
  s.Key(kF1 + 7).Click(0, 0).Click(40, 0).Run();
  s.Key(kSF1 + 3).Key(13).Key(13).Key(13).Run();
  selectLine();
  ExpectPoint(OfKind(VXEntLn3).front().lin.pt1, expected.x, expected.y, expected.z, "as the picks move it");
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  SetViewKind(0);
}

}  // namespace
