// The terrain model: octants, exponents and points-file lines as tables;
// builds from point marks and from a points file with a Czech name checked
// at the grid nodes, the errors that add nothing, a break that keeps whole
// rows only, the skirt, and the command's keys in a user's session.
#include "commands/model3d/terrain.h"
#include "commands/model3d/terraincmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"
#include "libs/vxformat/le.h"
#include "platform/sys/paths.h"
#include "platform/text/inifile.h"
#include "testing/breakgate.h"

namespace {

// An octant owns the ray it begins with: a point straight above the node (90 degrees) falls in 3,
// straight left in 5, straight below in 7. The node's own position counts as octant 1, so a zero
// offset still has a sector.
TEST(TerrainMath, OctantsOfPointsAroundTheNode) {
  const TVec3 n{100, 100, 0};
  struct Case { float x, y; int octant; } cases[] = {
      {100, 100, 1}, {100, 150, 3}, {100, 50, 7}, {150, 100, 1}, {50, 100, 5},
      {150, 150, 2},  // 45 degrees
      {150, 120, 1}, {120, 150, 2}, {80, 150, 3}, {50, 120, 4},
      {50, 80, 5},   {80, 50, 6},   {120, 50, 7}, {150, 80, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(TerrainOctant(n, TVec3{c.x, c.y, 0}), c.octant) << c.x << "," << c.y;
}

// The expected values lie on two slopes that meet at 5: 0.25 less a step below it, 0.2 less above
// it (5 gives 2.0, 6 gives 1.8). A higher smoothness means a lower exponent, so distant points
// weigh more.
TEST(TerrainMath, ExponentFromTheSmoothness) {
  const std::map<int, float> table = {{1, 3.0f}, {3, 2.5f}, {5, 2.0f}, {6, 1.8f}, {10, 1.0f}};
  for (auto [s, p] : table) EXPECT_FLOAT_EQ(TerrainExponent(s), p) << s;
}

// The last argument of the parser, 2 here, scales lengths and heights but not angles: "90 10 7" in
// format 456 is radius 10 at 90 degrees, hence x 0, y 10 * 2 = 20, z 7 * 2 = 14.
TEST(TerrainMath, PointsFileLines) {
  struct Case { const char* line; int16_t format; int16_t result; float x, y, z; } cases[] = {
      {"1;2;3", 123, 0, 2, 4, 6},
      {"1;2;3", 213, 0, 4, 2, 6},
      {"  10 20 -5.5  ", 123, 0, 20, 40, -11},
      {"X Y Z", 123, 1, 0, 0, 0},        // a header line
      {"", 123, 1, 0, 0, 0},
      {"1 2", 123, 1, 0, 0, 0},          // two numbers only
      {"1 2.3.4 5", 123, 1, 0, 0, 0},    // a number that does not parse
      {"90 10 7", 456, 0, 0, 20, 14},    // angle, radius, z
      {"10 90 7", 546, 0, 0, 20, 14},    // radius, angle, z
      {"1 2 3 4", 123, 0, 2, 4, 6},      // numbers after the third are not read
  };
  for (const Case& c : cases) {
    TVec3 p{};
    EXPECT_EQ(TerrainParsePointLine(c.line, c.format, p, 2.0f), c.result) << c.line;
    // A refused line promises nothing about the point, so its coordinates are compared just for
    // accepted lines.
    if (c.result != 0) continue;
    EXPECT_NEAR(p.x, c.x, 1e-4) << c.line;
    EXPECT_NEAR(p.y, c.y, 1e-4) << c.line;
    EXPECT_NEAR(p.z, c.z, 1e-4) << c.line;
  }
}

// One bad value discards the whole group, not just itself: with smoothness 50 the valid 30 rows
// also go back to 20 and the depth 77 to 3840.
TEST(TerrainMath, SettingsOutOfRangeTakeTheInitialValues) {
  struct Case { const char* what; int16_t rows, cols; uint8_t smooth, mode; bool kept; } cases[] = {
      {"in range", 30, 40, 5, 2, true},
      {"smoothness 50", 30, 40, 50, 1, false},
      {"section mode 0", 30, 40, 5, 0, false},
      {"501 rows", 501, 40, 5, 1, false},
      {"no columns", 30, 0, 5, 1, false},
  };
  for (const Case& c : cases) {
    uint8_t view[kViewStateSize] = {};
    TTerrainSettings t;
    // The base flag is left at its default, which is why 1 is expected below whether the settings
    // are kept or replaced.
    t.rows = c.rows, t.cols = c.cols, t.smooth = c.smooth, t.sectionMode = c.mode, t.sections = 1, t.depth = 77;
    TerrainSettingsWrite(view, t);
    EXPECT_EQ(ViewTerrainValidate(view), c.kept) << c.what;
    const TTerrainSettings r = TerrainSettingsRead(view);
    EXPECT_EQ(r.rows, c.kept ? c.rows : 20) << c.what;
    EXPECT_EQ(r.smooth, c.kept ? c.smooth : 10) << c.what;
    EXPECT_EQ(r.sections, c.kept ? 1 : 0) << c.what;
    EXPECT_EQ(r.base, 1) << c.what;
    EXPECT_FLOAT_EQ(r.depth, c.kept ? 77 : 3840) << c.what;
  }
}

// With weights 1/100 and 1/300 the mean is (0.1 + 0.1667) / 0.01333 = 20. The distances are those
// in plan; counting the height differences would shift the result beyond the tolerance.
TEST(TerrainMath, NodeTakesAPointWithinOneUnitAndOtherwiseTheWeightedMean) {
  TTerrainSearch s;
  TerrainSearchReset(s, 10, false);  // p = 1: weights 1 / d
  s.node = TVec3{0, 0, 0};
  s.radius = 1e6f;
  TerrainAddPoint(TVec3{100, 0, 10}, false, s);
  TerrainAddPoint(TVec3{-300, 0, 50}, false, s);
  TerrainNodeValue(s);
  EXPECT_NEAR(s.node.z, (10.0 / 100 + 50.0 / 300) / (1.0 / 100 + 1.0 / 300), 1e-3);
  // This point is about 0.71 from the node in plan, under one unit, so its height replaces the
  // mean outright instead of joining it with a large weight.
  TerrainAddPoint(TVec3{0.5f, 0.5f, 77}, false, s);
  TerrainNodeValue(s);
  EXPECT_FLOAT_EQ(s.node.z, 77);
}

// The points come unsorted, and each one must be inserted by distance: 200 pushes out 500, then
// 300 pushes out 400. With y = 1 they all lie just above the x axis, in octant 1, which is index 0
// of the sector arrays.
TEST(TerrainMath, ASectorKeepsItsThreeNearestPoints) {
  TTerrainSearch s;
  TerrainSearchReset(s, 10, false);
  s.radius = 1e6f;
  for (float x : {500.f, 100.f, 400.f, 200.f, 300.f}) TerrainAddPoint(TVec3{x, 1, x}, false, s);
  ASSERT_EQ(s.sectorCount[0], 3);
  EXPECT_FLOAT_EQ(s.sector[0][0].p.x, 100);
  EXPECT_FLOAT_EQ(s.sector[0][1].p.x, 200);
  EXPECT_FLOAT_EQ(s.sector[0][2].p.x, 300);
}

// The entity selection (503) as a user meets it: it waits for a key, which
// ends it, unless the test has queued a selection, which it makes at once.
struct TSelectByKey {
  // The caller's record, remembered at enter because the answer is written at a later call; it
  // must stay alive until this command ends.
  TSelectMsgArgRec* arg;
  // Kept in the command's state, not in a local variable, since the key arrives after the enter
  // call has returned.
  TKeyArgRec key;
};
// Enter either hands a queued selection straight to the double or asks for a key and returns that
// request's result; the call after the key copies it into the caller's record. Leave returns
// first, so an abandoned selection writes nothing there.
int16_t SelectByKey(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return CurveStateSize<TSelectByKey>();
  auto& s = CurveState<TSelectByKey>(state);
  if (mode == kModeLeave) return kResultDone;
  if (mode == kModeEnter) {
    s.arg = static_cast<TSelectMsgArgRec*>(arg);
    if (!SubCmdDoubles::Selections().empty()) return SubCmdDoubles::Select(mode, nullptr, arg);
    int16_t result = 0;
    s.key = TKeyArgRec{};
    CallGetKey(s.key, result);
    return result;
  }
  s.arg->resultKind = 2;
  s.arg->key = s.key.key;
  return kResultDone;
}

// The file selection (505) choosing the queued file with its second type,
// the points of "Y X Z".
int16_t ChooseSecondType(uint8_t mode, void* state, void* arg) {
  // The double runs first, so that the status and type set below stand whatever it wrote to the
  // record.
  const int16_t r = SubCmdDoubles::SelectFileEx(mode, state, arg);
  if (mode == kModeEnter) {
    auto& a = *static_cast<TSelectFileExArgRec*>(arg);
    a.status = 0;
    a.filterIndex = 2;
  }
  return r;
}

// Fixture for builds on a small grid: 4 by 4 cells give 25 nodes and 32 triangles, without a
// skirt, and smoothness 10 makes the weights plain 1 / distance. Tests that need other settings
// read these, change a few and write them back.
class TerrainTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    CfgPathsInit(dir_.string() + "/");
    RegisterTerrainCommand();
    SubCmdDoubles::Install();
    // Registered after Install, so that these two handlers answer for 503 and 505.
    RegisterCommand(503, SelectByKey);
    RegisterCommand(505, ChooseSecondType);
    TTerrainSettings t;
    t.rows = t.cols = 4;
    t.base = 0;
    t.smooth = 10;
    TerrainSettingsWrite(Dwg()->view, t);
  }
  void TearDown() override {
    // The break test's gate is a local object of that test, so the kernel must let go of it before
    // the rest of the teardown runs.
    SetKernelInputGate(nullptr);
    TextSessionTest::TearDown();
  }
  // Adds a point mark to the drawing and to the highlight set, from which a build with default
  // parameters takes its points. A failed ASSERT here leaves just this helper, not the calling
  // test.
  void Mark(float x, float y, float z) {
    TEntRec e{};
    EntInit(e, VXEntMrk);
    e.mrk.mrkpnt = TVec3{x, y, z};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    ASSERT_TRUE(SelSetAdd(kHighlightSetNo, e));
  }
  // The corners of a 20-foot square at four heights.
  void Corners() {
    Mark(0, 0, 100);
    Mark(7680, 0, 200);
    Mark(0, 7680, 300);
    Mark(7680, 7680, 400);
  }
  // The heights of the triangles' vertices by plan position.
  std::map<std::pair<int, int>, float> Nodes() {
    // Neighbouring triangles share vertices, so the 96 vertices of 32 triangles fold into 25
    // entries. Positions are rounded to whole units to serve as keys, and the last height written
    // for a position wins.
    std::map<std::pair<int, int>, float> out;
    for (const TEntRec& e : Ents(VXEntPly))
      if (e.ply.npnts == 3)
        for (int i = 0; i < 3; ++i)
          out[{int(std::lround(e.ply.poly[i].x)), int(std::lround(e.ply.poly[i].y))}] = e.ply.poly[i].z;
    return out;
  }
  int Triangles() {
    int n = 0;
    // Three vertices mark a surface triangle; skirt pieces have more and are not counted.
    for (const TEntRec& e : Ents(VXEntPly)) n += e.ply.npnts == 3;
    return n;
  }
  ScriptedSession s{-1000, -1000, 16};
};

TEST_F(TerrainTest, CornerNodesTakeTheCornerHeightsAndTheRestAWeightedMean) {
  Corners();
  TTerrainParams p;
  // Starts as true to show that a completed build clears the flag itself.
  bool broken = true;
  const int steps = UndoStepCount();
  TerrainBuild(p, broken);
  EXPECT_EQ(p.error, 0);
  EXPECT_FALSE(broken);
  EXPECT_EQ(Triangles(), 2 * 4 * 4);
  auto n = Nodes();
  ASSERT_EQ(n.size(), 25u);
  EXPECT_NEAR((n[{0, 0}]), 100, 1e-3);
  EXPECT_NEAR((n[{7680, 0}]), 200, 1e-3);
  EXPECT_NEAR((n[{0, 7680}]), 300, 1e-3);
  EXPECT_NEAR((n[{7680, 7680}]), 400, 1e-3);
  // The centre is equally far from the four corners, so the weights cancel: (100 + 200 + 300 +
  // 400) / 4 = 250.
  const float mid = n[{3840, 3840}];
  EXPECT_NEAR(mid, 250, 1e-3) << "four equal distances";
  // A weighted mean with positive weights cannot leave the range of its inputs, so no node may be
  // lower than 100 or higher than 400.
  for (auto& [at, z] : n) {
    EXPECT_GE(z, 100 - 1e-3);
    EXPECT_LE(z, 400 + 1e-3);
  }
  EXPECT_EQ(UndoStepCount(), steps + 1) << "one undo step a build";
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Triangles(), 0);
}

TEST_F(TerrainTest, ErrorsAddNothing) {
  // A height spread of 0.5 still counts as flat. A foot is 384 units (7680 / 20), so the four
  // points spread over 300 units in x are refused with the same error as three points.
  struct Case { const char* what; std::vector<TVec3> pts; int32_t error; } cases[] = {
      {"all at one height", {{0, 0, 5}, {7680, 0, 5}, {0, 7680, 5}, {7680, 7680, 5.5f}}, kTerrainFlat},
      {"three points", {{0, 0, 5}, {7680, 0, 50}, {0, 7680, 500}}, kTerrainTooFew},
      {"narrower than a foot", {{0, 0, 5}, {300, 0, 50}, {0, 7680, 500}, {300, 7680, 9}}, kTerrainTooFew},
  };
  for (const Case& c : cases) {
    // Marks of the previous case stay in the drawing; emptying the set keeps them out of this
    // build.
    SelSetClear(kHighlightSetNo);
    for (const TVec3& q : c.pts) Mark(q.x, q.y, q.z);
    TTerrainParams p;
    bool broken = false;
    TerrainBuild(p, broken);
    EXPECT_EQ(p.error, c.error) << c.what;
    EXPECT_EQ(Ents(VXEntPly).size(), 0u) << c.what;
  }
  TTerrainParams p;
  p.source = kTerrainFromFile;
  p.path = (dir_ / "missing.txt").string();
  bool broken = false;
  TerrainBuild(p, broken);
  EXPECT_EQ(p.error, kTerrainNoFile);
}

TEST_F(TerrainTest, ContourLinesAtTheirHeightGiveTheNodes) {
  // Two polylines drawn at their top height as contour lines, refined along sections.
  for (float z : {100.f, 500.f}) {
    TEntRec e{};
    EntInit(e, VXEntLin);
    const float y = z == 100 ? 0 : 7680;
    e.lin.pt1 = TVec3{0, y, 0};
    e.lin.pt2 = TVec3{7680, y, z};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    ASSERT_TRUE(SelSetAdd(kHighlightSetNo, e));
  }
  // Read, change and write back, so the 4 by 4 grid from SetUp stays.
  TTerrainSettings t = TerrainSettingsRead(Dwg()->view);
  t.sections = 1;
  TerrainSettingsWrite(Dwg()->view, t);
  TTerrainParams p;
  bool broken = false;
  TerrainBuild(p, broken);
  ASSERT_EQ(p.error, 0);
  auto n = Nodes();
  // The first line runs from height 0 at this corner up to 100 at its other end, yet the node
  // reads 100: the top height holds along the whole line.
  EXPECT_NEAR((n[{0, 0}]), 100, 1e-3) << "a line's base takes its top height";
  EXPECT_NEAR((n[{7680, 7680}]), 500, 1e-3);
  EXPECT_GT((n[{3840, 3840}]), 100);
  EXPECT_LT((n[{3840, 3840}]), 500);
}

TEST_F(TerrainTest, ABreakKeepsWholeRowsAndMakesNoSkirt) {
  Corners();
  TTerrainSettings t = TerrainSettingsRead(Dwg()->view);
  // With the skirt switched on, its absence below is due to the break and not to the settings.
  t.base = 1;
  TerrainSettingsWrite(Dwg()->view, t);
  BreakGate gate;
  gate.breakAt = 5;  // polls at every second node: in the third row
  SetKernelInputGate(&gate);
  TTerrainParams p;
  bool broken = false;
  TerrainBuild(p, broken);
  EXPECT_TRUE(broken);
  // A break is reported through the flag alone; the error code stays 0.
  EXPECT_EQ(p.error, 0);
  EXPECT_EQ(Triangles() % 8, 0) << "whole rows of 4 cells";
  // A row of cells needs the node rows on both its sides. The two rows finished before the break
  // enclose one row of 4 cells, 2 triangles each, so 8.
  EXPECT_EQ(Triangles(), 8);
  EXPECT_EQ(Ents(VXEntPly).size(), 8u) << "no skirt";
}

TEST_F(TerrainTest, SkirtPiecesCloseTheBorderDownToTheBase) {
  Corners();
  TTerrainSettings t = TerrainSettingsRead(Dwg()->view);
  t.base = 1;
  t.depth = 384;
  // A side's 41 border points and its two base points would make 43 vertices, over the limit of 36
  // for one piece; hence two pieces a side and 8 in all.
  t.rows = t.cols = 40;  // 41 border points a side: two pieces each
  TerrainSettingsWrite(Dwg()->view, t);
  TTerrainParams p;
  bool broken = false;
  TerrainBuild(p, broken);
  ASSERT_EQ(p.error, 0);
  std::vector<TEntRec> skirt;
  for (const TEntRec& e : Ents(VXEntPly))
    if (e.ply.npnts > 3) skirt.push_back(e);
  ASSERT_EQ(skirt.size(), 8u);
  for (const TEntRec& e : skirt) {
    const int n = e.ply.npnts;
    EXPECT_LE(n, 36);
    // The first and last vertices lie on the base, at the lowest height less the depth: 100 - 384
    // = -284. Each shares its x with its neighbour, which makes the end edges vertical.
    EXPECT_FLOAT_EQ(e.ply.poly[0].z, 100 - 384);
    EXPECT_FLOAT_EQ(e.ply.poly[n - 1].z, 100 - 384);
    EXPECT_FLOAT_EQ(e.ply.poly[0].x, e.ply.poly[1].x);
    EXPECT_FLOAT_EQ(e.ply.poly[n - 1].x, e.ply.poly[n - 2].x);
  }
  // The second piece of a side starts where the first ended, the shared
  // vertical edges hidden (diagonal edges off).
  EXPECT_FLOAT_EQ(skirt[1].ply.poly[0].x, skirt[0].ply.poly[skirt[0].ply.npnts - 1].x);
  // Entry i of isln belongs to the edge from vertex i to i + 1, so n - 2 is the closing vertical
  // edge of the first piece and 0 the opening one of the second. The side's outer edge stays
  // visible.
  EXPECT_EQ(skirt[0].ply.isln[skirt[0].ply.npnts - 2], 0);
  EXPECT_EQ(skirt[1].ply.isln[0], 0);
  EXPECT_EQ(skirt[0].ply.isln[0], 1);
}

TEST_F(TerrainTest, CommandBuildsFromAPointsFileWithACzechName) {
  const std::string native = (dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.txt").string();
  {
    std::ofstream f(native);
    f << "Y;X;Z\n0;0;1\n0;20;2\n20;0;3\n20;20;4\n";
  }
  SubCmdDoubles::Files().push_back(plat::FromNativePath(native));
  // The limit is stored negative here and still acts as 30: the 99 typed below ends as 30.
  plat::IniFile(MainIniFileName()).WriteInteger("GELAENDE", "MaxDivisions", -30);
  s.Start(kCmdTerrain);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(18), ScriptedSession::Msg(6689, 8)) << "no selection: the points file";
  // Columns: 2 is raised to 4, 99 lowered to MaxDivisions 30.
  s.Key(kKeyF1 + 7).Line("2").Run();
  EXPECT_EQ(TerrainSettingsRead(Dwg()->view).cols, 4);
  s.Key(kKeyF1 + 8).Line("99").Run();
  EXPECT_EQ(TerrainSettingsRead(Dwg()->view).rows, 30);
  // Back to 4 rows, so that the build gives the 32 triangles and 25 nodes checked next.
  s.Key(kKeyF1 + 8).Line("4").Run();
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(Triangles(), 2 * 4 * 4) << s.Info();
  auto n = Nodes();
  ASSERT_EQ(n.size(), 25u);
  // The map is ordered by x first, so its last key holds the largest x.
  const int far = n.rbegin()->first.first;  // 20 file units
  EXPECT_GT(far, 7000);
  // Format 213 (the second type): the first number is y; the header line skipped.
  // Every coordinate, the height too, times the unit length.
  const float unit = float(far) / 20;
  EXPECT_NEAR((n[{0, 0}]), 1 * unit, 1e-2);
  // The file line "0;20;2" means y 0, x 20, height 2. Read in x, y order, this node would get the
  // 3 of the line "20;0;3" instead.
  EXPECT_NEAR((n[{far, 0}]), 2 * unit, 1e-2);
  EXPECT_NEAR((n[{0, far}]), 3 * unit, 1e-2);
  EXPECT_NEAR((n[{far, far}]), 4 * unit, 1e-2);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(TerrainTest, MaxDivisionsIsWrittenWhenMissingAndSmoothnessClamped) {
  Dwg()->view[kVsTerrainSmooth] = 50;
  s.Start(kCmdTerrain);
  ASSERT_TRUE(s.Run());
  // The fallback 0 differs from the expected 100, so this passes only if the command really wrote
  // the entry.
  EXPECT_EQ(plat::IniFile(MainIniFileName()).ReadInteger("GELAENDE", "MaxDivisions", 0), 100);
  EXPECT_EQ(Dwg()->view[kVsTerrainSmooth], 10);
  // The lower end of the range: a typed 0 is stored as 1.
  s.Key(kKeyF1 + 9).Line("0").Run();
  EXPECT_EQ(Dwg()->view[kVsTerrainSmooth], 1);
  // Shift+F1 turns the sections on and shows the section mode key.
  s.Key(kKeyShiftF1).Run();
  EXPECT_EQ(Dwg()->view[kVsTerrainSections], 1);
  EXPECT_EQ(s.KeyLabel(12), ScriptedSession::Msg(6683, 8));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(TerrainTest, SelectedMarksBuildWithShiftF8) {
  Corners();
  // Corners also selects its marks; the command has to start with nothing selected for the
  // selection step to be tested.
  SelSetClear(kHighlightSetNo);
  s.Start(kCmdTerrain);
  ASSERT_TRUE(s.Run());
  std::vector<TLglAddr> marks;
  for (const TEntRec& e : Ents(VXEntMrk)) marks.push_back(e.own);
  // Queued while the first 503 already waits for its key. Enter 13 ends that one, and the queued
  // marks are taken when the command starts 503 again.
  SubCmdDoubles::Selections().push_back(marks);
  s.Key(13).Run();
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 4);
  EXPECT_EQ(s.KeyLabel(18), ScriptedSession::Msg(6687, 8));
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(Triangles(), 32) << s.Info();
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 4) << "the selection stays after a build";
  // Shift+F9 empties the selection.
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 0);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
