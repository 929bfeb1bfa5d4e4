// Sessions of the circle menu, the arc placement with its double-line
// rules, the regular polygon and the freehand sketch, driven through the
// input gate from the root menu: the entities they make, their undo steps,
// and a drawing of each kind saved and opened again.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/drag/offsetprev.h"
#include "commands/draw2d/tests/curve_drawing.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/draw2d/input/contourinput.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/entscan.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"
#include "libs/vxformat/settings.h"
#include "testing/portscope.h"

namespace {

constexpr int16_t kF1 = kKeyF1, kSF1 = kKeyShiftF1, kExit = kKeyShiftF10;

class CurveSessionTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    Dwg()->SnapAperture = 10;
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "U.JNL").string(), (dir_ / "R.JNL").string()));
    // The drawing cursor, whatever an earlier session left: the sketch
    // grows where its figure is drawn.
    GdtCallReset();
    CursorSetStyle(1);
    CursorHide();
    DoubleLineSettings() = TDoubleLineSettings{};
  }
  // The entities of the current layer, in drawing order.
  std::vector<TEntRec> Ents() { return Entities(CurLayer()); }
  std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Ents())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // The root menu's circle menu (page 1, Shift+F5) is waiting.
  void CircleMenu(ScriptedSession& s) {
    s.Start(kCmdRoot);
    s.Key(kSF1 + 4).Run();
    ASSERT_EQ(s.MenuName(), ScriptedSession::Msg(30 + 3247, 8));
  }
};

void ExpectNear(const TVec3& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-2) << what;
  EXPECT_NEAR(p.y, y, 1e-2) << what;
}

TEST_F(CurveSessionTest, TheCircleMenuNamesItsConstructionsAndDrawsACircle) {
  ScriptedSession s;
  CircleMenu(s);
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3288, 8));
  EXPECT_EQ(s.KeyLabel(11), ScriptedSession::Msg(3293, 8));
  EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(3875, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(471));
  // Shift+F1: circle by centre and a point on it.
  s.Key(kSF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(464));
  s.Click(256, 256).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(465));
  s.Click(256, 256).Run();  // the same point again: refused
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(442));
  const int steps = UndoStepCount();
  s.Click(384, 256).Run();
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(464));  // the next circle
  auto circles = OfKind(2);
  ASSERT_EQ(circles.size(), 1u);
  ExpectNear(circles[0].arc.Center, 256, 256, "centre");
  EXPECT_NEAR(circles[0].arc.Radius, 128, 1e-3);
  // Shift+F10 at the first prompt ends the command: the menu again.
  s.Key(kExit).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(30 + 3247, 8));
  s.Key(kExit).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
}

// One element of each point construction of the menu.
TEST_F(CurveSessionTest, EachPointConstructionGivesItsElement) {
  struct Case {
    int16_t key;
    std::vector<std::pair<float, float>> clicks;
    int16_t kind;
    float cx, cy, r, start, end;
    const char* what;
  } cases[] = {
      {kF1, {{0, 0}, {128, 0}, {0, 128}}, 4, 0, 0, 128, 0, float(std::numbers::pi / 2), "centre, start, end"},
      {kF1 + 1, {{128, 0}, {-128, 0}, {0, 128}}, 4, 0, 0, 128, 0, float(std::numbers::pi), "three points"},
      {kSF1 + 1, {{0, 0}, {256, 0}}, 2, 128, 0, 128, 0, float(2 * std::numbers::pi), "diameter"},
      {kSF1 + 2, {{128, 0}, {0, 128}, {-128, 0}}, 2, 0, 0, 128, 0, float(2 * std::numbers::pi), "three points circle"},
  };
  for (const Case& c : cases) {
    ScriptedSession s;
    CircleMenu(s);
    const size_t before = Ents().size();
    s.Key(c.key);
    for (auto [x, y] : c.clicks) s.Click(x, y);
    s.Run();
    const auto ents = Ents();
    ASSERT_EQ(ents.size(), before + 1) << c.what;
    const TEntRec& e = ents.back();
    EXPECT_EQ(e.kind, c.kind) << c.what;
    ExpectNear(e.arc.Center, c.cx, c.cy, c.what);
    EXPECT_NEAR(e.arc.Radius, c.r, 1e-2) << c.what;
    if (e.kind == 4) {  // a circle keeps no angles
      EXPECT_NEAR(e.arc.Startang, c.start, 1e-4) << c.what;
      EXPECT_NEAR(e.arc.Endang, c.end, 1e-4) << c.what;
    }
  }
}

TEST_F(CurveSessionTest, CollinearPointsAndAnEndOnTheStartAreRefused) {
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kF1 + 1).Click(0, 0).Click(256, 0).Click(128, 0).Run();  // three points on a line
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(739));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(459));  // asked again
  EXPECT_TRUE(Ents().empty());
  s.Key(kExit).Key(kExit).Key(kSF1 + 4).Click(0, 0).Click(0, 128).Run();  // ellipse, corners on a vertical
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(442));
  s.Click(256, 128).Run();
  const auto ell = OfKind(6);
  ASSERT_EQ(ell.size(), 1u);
  ExpectNear(ell[0].ell.cent, 128, 64, "ellipse centre");
  ExpectNear(ell[0].ell.rads, 128, 64, "ellipse half axes");
}

// The arc placement in double-line mode: the side arcs only, at r0 +- w/2
// (centred) or at r0 and r0 +- w (one-sided); a key at the side question
// stores nothing and leaves no undo step.
TEST_F(CurveSessionTest, DoubleLineCirclesStoreTheSideArcsOnly) {
  Dwg()->doubleLineMode = 1;
  Dwg()->doubleLineWidth = 32;
  TDoubleLineSettings& set = DoubleLineSettings();
  set.secondPenColour = 12;
  struct Case {
    uint8_t centred, secondPen, side;
    float sideX;  // the side point's x (none: 0)
    std::vector<std::pair<float, int16_t>> radii;  // radius, colour
    const char* what;
  } cases[] = {
      {1, 0, 0, 0, {{144, 1}, {112, 1}}, "centred"},
      {1, 1, 0, 512, {{144, 12}, {112, 1}}, "centred, second pen outside"},
      {1, 1, 0, 256, {{112, 12}, {144, 1}}, "centred, second pen inside"},
      {0, 0, 0, 512, {{128, 1}, {160, 1}}, "one-sided, outside"},
      {0, 1, 1, 256, {{128, 12}, {96, 1}}, "one-sided, second pen on the drawn line, inside"},
  };
  for (const Case& c : cases) {
    set.centred = c.centred;
    set.secondPen = c.secondPen;
    set.secondPenSide = c.side;
    ScriptedSession s;
    CircleMenu(s);
    const size_t before = Ents().size();
    s.Key(kSF1).Click(256, 256).Click(384, 256);
    if (c.sideX != 0) s.Click(c.sideX, 256);
    s.Run();
    const auto ents = Ents();
    ASSERT_EQ(ents.size(), before + c.radii.size()) << c.what;
    for (size_t i = 0; i < c.radii.size(); ++i) {
      const TEntRec& e = ents[before + i];
      EXPECT_EQ(e.kind, 2) << c.what;
      EXPECT_NEAR(e.arc.Radius, c.radii[i].first, 1e-3) << c.what << " #" << i;
      EXPECT_EQ(e.color, c.radii[i].second) << c.what << " #" << i;
      if (c.radii[i].second == 12) { EXPECT_EQ(e.attr, 100) << c.what; }
    }
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(464)) << c.what;
  }
  // Shift+F10 at the side question: nothing stored, no undo step.
  set.centred = 0;
  ScriptedSession s;
  CircleMenu(s);
  const size_t before = Ents().size();
  const int steps = UndoStepCount();
  s.Key(kSF1).Click(256, 256).Click(384, 256).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(520));
  s.Key(kExit).Run();
  EXPECT_EQ(Ents().size(), before);
  EXPECT_EQ(UndoStepCount(), steps);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(464));
}

TEST_F(CurveSessionTest, AnArcByChordAndRadiusAndItsPlacementRadiusIsKept) {
  TVec3 c;
  float r = 0, a = 0, b = 0;
  ASSERT_TRUE(ArcChordRadius({0, 0, 0}, {768, 0, 0}, 640, c, r, a, b));
  ExpectNear(c, 384, 512, "positive radius");
  ASSERT_TRUE(ArcChordRadius({0, 0, 0}, {768, 0, 0}, -640, c, r, a, b));
  ExpectNear(c, 384, -512, "negative radius");
  EXPECT_GT(b - a, float(std::numbers::pi));  // the longer arc
  EXPECT_FALSE(ArcChordRadius({0, 0, 0}, {768, 0, 0}, 300, c, r, a, b));
  ArcChordAngle({0, 0, 0}, {768, 0, 0}, float(std::numbers::pi), c, r, a, b);
  EXPECT_NEAR(r, 384, 1e-2);
  // Through the menu: F6, two points and the radius typed.
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kF1 + 5).Click(0, 0).Click(768, 0).Run();
  EXPECT_EQ(s.Prompt().substr(0, 10), ScriptedSession::Msg(737).substr(0, 10));
}

TEST_F(CurveSessionTest, TheTangentChainContinuesALine) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Click(0, 0).Click(256, 0).Key(kExit).Run();  // a line to continue
  s.Key(kSF1 + 4).Key(kF1 + 8).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(741));
  s.Click(250, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(734));
  s.Click(512, 0).Run();  // on the tangent: no arc
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(739));
  s.Click(384, 128).Run();
  const auto arcs = OfKind(4);
  ASSERT_EQ(arcs.size(), 1u);
  // Tangent to the line at (256, 0): the centre lies straight above it.
  ExpectNear(arcs[0].arc.Center, 256, 128, "centre");
  EXPECT_NEAR(arcs[0].arc.Radius, 128, 1e-2);
  // The next arc goes on from the end of this one, tangent to it there.
  s.Click(512, 256).Run();
  const auto two = OfKind(4);
  ASSERT_EQ(two.size(), 2u);
  ExpectNear(two[1].arc.Center, 512, 128, "second centre");  // on the normal at (384, 128)
  EXPECT_NEAR(two[1].arc.Radius, 128, 1e-2);
}

// In wall mode the circle menu works on the construction layer of the
// current zone; without a zone on the current layer the zone command (here
// a double that records its call and ends with a key) is asked first, and
// ending it ends the menu.
ShortStr<3> gZoneGroup;
int gZoneCalls = 0;
int16_t ZoneByKey(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter) {
    auto& a = *static_cast<TZoneArgRec*>(arg);
    ++gZoneCalls;
    gZoneGroup = a.group;
    a.answer = 2;
    a.key = kKeyShiftF10;
  }
  return kResultDone;
}

TEST_F(CurveSessionTest, InWallModeTheCircleMenuAsksForTheZoneFirst) {
  RegisterCommand(1134, ZoneByKey);
  gZoneCalls = 0;
  Dwg()->doubleLineMode = 1;
  Dwg()->zak = 1;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kSF1 + 4).Run();
  EXPECT_EQ(gZoneCalls, 1);
  EXPECT_EQ(gZoneGroup.view(), "CON");
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));  // the menu ended with the zone command
}

// The dimension text's position: the box at the cursor; a limit dimension
// doubles the text size meanwhile, and leaving puts it back.
TEST_F(CurveSessionTest, TheDimensionTextInputRestoresTheTextSize) {
  const int size = FieldOffset(kSettingsBlock1, "dmtxtsz");
  DwgSetF32(size, 100);
  Dwg()->settings[FieldOffset(kSettingsBlock1, "dmlim")] = 1;
  DwgSetF32(FieldOffset(kSettingsBlock1, "dmtolp"), 5);
  DwgSetF32(FieldOffset(kSettingsBlock1, "dmtolm"), 3);
  TDimTextPointArgRec rec{};
  rec.length = 300;
  ScriptedSession s;
  s.Start(315, &rec);
  s.Run();
  EXPECT_FLOAT_EQ(DwgGetF32(size), 200);
  EXPECT_EQ(DragState().DragMode, 16);
  EXPECT_FALSE(s.Click(128, 128).Run());
  EXPECT_EQ(rec.resultKind, 0);
  ExpectNear(rec.point, 128, 128, "text point");
  EXPECT_FLOAT_EQ(DwgGetF32(size), 100);
}

TEST_F(CurveSessionTest, TheRegularPolygonMakesItsSides) {
  TDrawCmdSettings& set = Dwg()->draw;
  set.PolySides = -4;  // the command uses and stores the absolute value
  set.PolyCentreMark = 1;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kSF1 + 3).Run();  // page 1, Shift+F4
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(475));
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3306, 8));
  const int steps = UndoStepCount();
  s.Click(0, 0).Click(128, 0).Run();
  EXPECT_EQ(set.PolySides, 4);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const auto marks = OfKind(5), lines = OfKind(1);
  ASSERT_EQ(marks.size(), 1u);
  ASSERT_EQ(lines.size(), 4u);
  const float v[5][2] = {{-128, 0}, {0, -128}, {128, 0}, {0, 128}, {-128, 0}};
  for (int k = 0; k < 4; ++k) {
    ExpectNear(lines[k].lin.pt1, v[k][0], v[k][1], "side start");
    ExpectNear(lines[k].lin.pt2, v[k + 1][0], v[k + 1][1], "side end");
  }
  // Too few sides typed: refused, asked again.
  s.Key(kF1).Line("2").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(477));
  s.Line("5").Run();
  EXPECT_EQ(set.PolySides, 5);
}

TEST(PolygonVertexTest, SwitchesPlaceTheVertices) {
  float x = 0, y = 0;
  const TVec3 c{0, 0, 0}, p{10, 0, 0};
  // Orientation off: the first vertex at 45 + 180 degrees, radius 10.
  ASSERT_TRUE(PolygonVertex({4, 0, 1, 0}, c, p, 0, x, y));
  EXPECT_NEAR(x, -10 * std::cos(std::numbers::pi / 4), 1e-4);
  EXPECT_NEAR(y, -10 * std::sin(std::numbers::pi / 4), 1e-4);
  // Circumscribe off: the vertex radius is 10 / cos 45.
  ASSERT_TRUE(PolygonVertex({4, 1, 0, 0}, c, p, 0, x, y));
  EXPECT_NEAR(x, -10 / std::cos(std::numbers::pi / 4), 1e-3);
  // Diameter on: vertex 0 is P1, the opposite one P2.
  ASSERT_TRUE(PolygonVertex({6, 1, 1, 1}, c, p, 0, x, y));
  EXPECT_NEAR(x, 0, 1e-4);
  ASSERT_TRUE(PolygonVertex({6, 1, 1, 1}, c, p, 3, x, y));
  EXPECT_NEAR(x, 10, 1e-4);
  EXPECT_FALSE(PolygonVertex({2, 1, 1, 0}, c, p, 0, x, y));
}

// The sketch: vertices only where the cursor moved (a repeated position
// adds none), 2D lines with the working heights, one undo step.
TEST_F(CurveSessionTest, TheSketchMakesLinesWithoutRepeatedPoints) {
  KernelGlobals->CurBase = 0;
  KernelGlobals->CurHite = 300;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kExit).Key(kF1 + 8).Run();  // page 2, F9
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(62));
  const int steps = UndoStepCount();
  s.Click(128, 128).Move(256, 128).Move(256, 128).Move(384, 256).Click(384, 256).Run();
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const auto lines = OfKind(1);
  ASSERT_EQ(lines.size(), 2u);
  ExpectNear(lines[0].lin.pt1, 128, 128, "first start");
  ExpectNear(lines[0].lin.pt2, 256, 128, "first end");
  ExpectNear(lines[1].lin.pt2, 384, 256, "second end");
  EXPECT_EQ(lines[1].lin.pt2.z, 300);
  EXPECT_EQ(s.Info(), "2" + ScriptedSession::Msg(8976));  // 2D čáry vytvořeny
  EXPECT_EQ(s.Info().substr(0, 1), "2");
  // Polyline output, closed: one polyline entity with its three vertices.
  s.Key(kF1 + 2).Key(kF1 + 4).Click(0, 0).Move(128, 0).Move(128, 128).Click(128, 128).Run();
  const auto plines = OfKind(25);
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_EQ(plines[0].pln.pclos, 1);
  EXPECT_EQ(PolyvertCount(plines[0].pln.firstVert), 3);
}

TEST_F(CurveSessionTest, LeavingMidSketchFreesItsChain) {
  ScriptedSession s;
  s.Start(550);
  const int used = UsedChunks();
  // A key the sketch hands on keeps it going with its chain.
  s.Click(128, 128).Move(256, 128).Move(384, 128).Key(kF1 + 5).Run();
  EXPECT_EQ(UsedChunks(), used + 3);
  s.Key(3).Run();  // the break key leaves every command
  EXPECT_EQ(UsedChunks(), used);
  EXPECT_TRUE(Ents().empty());
}

// The COGO curve from the circle menu: central angle and radius typed,
// centre and tangent intersection clicked, the complete curve stored.
TEST_F(CurveSessionTest, TheCogoCurveIsStoredOnceComplete) {
  KernelGlobals->AngleFormat = 3;  // decimal degrees
  double r = 0;
  ASSERT_TRUE(StrToDis(Str255("10"), r));
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kSF1 + 8).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1115));
  EXPECT_EQ(s.KeyLabel(15), "");  // not complete: no store key
  s.Key(kF1 + 4).Line("90").Run();
  s.Key(kF1 + 5).Line("10").Run();
  s.Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1116));
  s.Click(0, 0).Key(kF1 + 3).Click(0, 1280).Run();
  EXPECT_EQ(s.KeyLabel(15), ScriptedSession::Msg(4259, 8));
  s.Key(kF1 + 5).Run();  // a known value is shown
  EXPECT_EQ(s.Info().substr(0, 8), ScriptedSession::Msg(1126).substr(0, 8));
  const int steps = UndoStepCount();
  s.Key(kSF1 + 4).Run();
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const auto arcs = OfKind(4);
  ASSERT_EQ(arcs.size(), 1u);
  ExpectNear(arcs[0].arc.Center, 0, 0, "centre");
  EXPECT_NEAR(arcs[0].arc.Radius, r, 1e-2);
  EXPECT_NEAR(arcs[0].arc.Startang, std::numbers::pi / 4, 1e-4);
  EXPECT_NEAR(arcs[0].arc.Endang, 3 * std::numbers::pi / 4, 1e-4);
  EXPECT_EQ(s.KeyLabel(15), "");  // everything reset for the next curve
}

// The tangent chain in one-sided double lines: the side point puts the
// second arc w towards it; a key at the side question stores nothing and
// the chain goes on from the same start.
TEST_F(CurveSessionTest, TheTangentChainsSideArcsFollowTheSidePoint) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Click(0, 0).Click(256, 0).Key(kExit).Run();  // a single line to go on from
  Dwg()->doubleLineMode = 1;
  Dwg()->doubleLineWidth = 32;
  DoubleLineSettings().centred = 1;
  DoubleLineSettings().secondPen = 1;
  DoubleLineSettings().secondPenColour = 12;
  const size_t lines = Ents().size();
  s.Key(kSF1 + 4).Key(kF1 + 8).Click(250, 0).Click(384, 128).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(506));
  const int steps = UndoStepCount();
  s.Key(kF1 + 5).Run();  // a key: nothing stored
  EXPECT_EQ(Ents().size(), lines);
  EXPECT_EQ(UndoStepCount(), steps);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(734));
  s.Click(384, 128).Click(256, 400).Run();  // the side point outside the arc
  const auto arcs = OfKind(4);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(arcs[0].arc.Radius, 128 - 16, 1e-2);
  EXPECT_EQ(arcs[0].color, 1);
  EXPECT_NEAR(arcs[1].arc.Radius, 128 + 16, 1e-2);
  EXPECT_EQ(arcs[1].color, 12);
  EXPECT_EQ(UndoStepCount(), steps + 1);
}

TEST_F(CurveSessionTest, ACircleTouchesThreePickedLines) {
  // A right triangle (0,0) (768,0) (0,768): the inscribed circle's radius is
  // (a + b - c) / 2.
  auto add = [&](float x1, float y1, float x2, float y2) {
    TEntRec e{};
    EntInit(e, 1);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  };
  add(0, 0, 768, 0);
  add(768, 0, 0, 768);
  add(0, 768, 0, 0);
  TLyrRec l;
  ASSERT_TRUE(GetLyr(CurLayer(), l));
  l.snapgrid = 0;  // the picks land where they are clicked
  ASSERT_TRUE(PutLyr(l));
  const double r = (768 + 768 - 768 * std::sqrt(2.0)) / 2;
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kSF1 + 3).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2100));
  s.Click(384, 2).Click(380, 386).Click(2, 384).Run();  // each line from inside
  auto circles = OfKind(2);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].arc.Radius, r, 0.5);
  ExpectNear(circles[0].arc.Center, float(r), float(r), "inscribed");
  // The hypotenuse picked from outside: the escribed circle beyond it.
  s.Click(384, 2).Click(600, 172).Click(2, 384).Run();
  circles = OfKind(2);
  ASSERT_EQ(circles.size(), 2u);
  const double re = (768 + 768 + 768 * std::sqrt(2.0)) / 2;
  EXPECT_NEAR(circles[1].arc.Radius, re, 0.5);
  // A picked circle is no line.
  s.Click(circles[0].arc.Center.x + circles[0].arc.Radius, circles[0].arc.Center.y).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2103));
}

TEST_F(CurveSessionTest, CurvesEndAtTheEighthPointAndNeedThree) {
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kSF1 + 7).Click(0, 0).Click(128, 128).Key(kExit).Run();  // B-spline with two points
  EXPECT_TRUE(Ents().empty());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(30 + 3247, 8));
  s.Key(kSF1 + 7);
  for (int i = 0; i < 8; ++i) s.Click(float(128 * i), float(128 * (i % 2)));
  s.Run();
  const auto curves = OfKind(9);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].bez.num, 8);
  EXPECT_EQ(curves[0].bez.ordr, 3);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(660));  // the next curve
}

TEST_F(CurveSessionTest, AVerticalArcStandsOnItsTwoPoints) {
  KernelGlobals->AngleFormat = 3;  // decimal degrees
  ScriptedSession s;
  s.Start(378);
  s.Click(0, 0).Click(256, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3));
  s.Line("90").Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4));
  s.Line("90").Run();  // equal angles: refused
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1528));
  EXPECT_TRUE(Ents().empty());
  s.Click(0, 0).Click(256, 0).Line("0").Line("360").Run();
  const auto arcs = OfKind(13);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].sol.rad, 256, 1e-3);
  EXPECT_NEAR(arcs[0].sol.eang - arcs[0].sol.bang, 2 * std::numbers::pi, 1e-5);
}

TEST_F(CurveSessionTest, ThePolylineKeyMakesPolylinesUntilShiftF10) {
  RegisterContourInput();
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kSF1 + 5).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(628 + 3247, 8));
  const int steps = UndoStepCount();
  s.Click(0, 0).Click(512, 0).Click(512, 256).Key(kExit).Run();
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const auto plines = OfKind(25);
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_EQ(PolyvertCount(plines[0].pln.firstVert), 3);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(628 + 3247, 8));  // the next polyline
  s.Key(kExit).Run();  // no point: the menu again
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(30 + 3247, 8));
}

// Shift+F10 steps back to the menu the user came from: the circle menu's own
// polyline key gives the circle menu again, whose Shift+F10 leads to the
// root; the main window's "Lomená čára", whose keys only pass through the
// circle menu, leads back to the root at once.
TEST_F(CurveSessionTest, ShiftF10AfterAPolylineGoesBackToTheMenuTheUserCameFrom) {
  RegisterContourInput();
  const std::string root = ScriptedSession::Msg(3261, 8), circles = ScriptedSession::Msg(30 + 3247, 8),
                    polyline = ScriptedSession::Msg(628 + 3247, 8);
  const struct {
    const char* what;
    bool fromMainMenu;
    std::vector<std::string> afterEachExit;
  } cases[] = {
      {"the circle menu's key", false, {polyline, circles, root}},
      {"the main window's item", true, {polyline, root}},
  };
  for (const auto& c : cases) {
    ScriptedSession s;
    s.Start(kCmdRoot);
    ASSERT_TRUE(s.Run()) << c.what;
    // The item's keys after the reset, as the main window types them.
    SetMenuPassedThrough(c.fromMainMenu);
    s.Key(kSF1 + 4).Key(kSF1 + 5).Run();
    EXPECT_EQ(s.MenuName(), polyline) << c.what;
    const size_t before = OfKind(25).size();
    s.Click(0, 0).Click(512, 0).Click(512, 256).Run();
    for (size_t i = 0; i < c.afterEachExit.size(); ++i) {
      s.Key(kExit).Run();
      EXPECT_EQ(s.MenuName(), c.afterEachExit[i]) << c.what << ", Shift+F10 number " << i + 1;
    }
    EXPECT_EQ(OfKind(25).size(), before + 1) << c.what << ": the polyline is kept";
    EXPECT_FALSE(TakeMenuPassedThrough()) << c.what << ": the mark is taken by the menu";
  }
}

TEST_F(CurveSessionTest, ThePolylineKeyWithoutItsInputReturnsToTheMenu) {
  const int16_t none[] = {18};
  RegisterCommand(18, nullptr);
  RegisterUnavailable(none, 1);
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kSF1 + 5).Run();
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6997)), std::string::npos);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(30 + 3247, 8));
  EXPECT_TRUE(Ents().empty());
}

// In wall mode (ZAK with double lines) a circle becomes one curved wall
// whose axis lies f w from the drawn circle.
TEST_F(CurveSessionTest, InWallModeACircleIsACurvedWall) {
  Dwg()->doubleLineMode = 1;
  Dwg()->doubleLineWidth = 40;
  Dwg()->zak = 1;
  Dwg()->draw.ZakAxisFactor = 0.5f;
  KernelGlobals->CurBase = 0;
  KernelGlobals->CurHite = 2500;
  ScriptedSession s;
  s.Start(369);
  s.Click(256, 256).Click(384, 256).Run();
  const auto walls = OfKind(32);
  ASSERT_EQ(walls.size(), 1u);
  TVec3 c;
  float r = 0, a = 0, b = 0;
  bool ccw = false;
  WaCoGetArc(walls[0].wall.Bound, c, r, a, b, ccw);
  ExpectNear(c, 256, 256, "wall centre");
  EXPECT_NEAR(r, 128 + 20, 1e-2);
  EXPECT_NEAR(walls[0].wall.Bound.Width, 40, 1e-3);
  EXPECT_NEAR(walls[0].wall.Bound.Hite, 2500, 1e-3);
  EXPECT_EQ(OfKind(2).size(), 0u);
}

TEST_F(CurveSessionTest, ArcsByStartCentreAndAValue) {
  KernelGlobals->AngleFormat = 3;  // decimal degrees
  ScriptedSession s;
  CircleMenu(s);
  // F3: start point, centre, included angle of -90 degrees (clockwise).
  s.Key(kF1 + 2).Click(128, 0).Click(0, 0).Run();
  EXPECT_EQ(s.KeyLabel(1), "");  // the construction key is hidden here
  s.Line("-90").Run();
  auto arcs = OfKind(4);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].arc.Startang, 3 * std::numbers::pi / 2, 1e-4);
  EXPECT_NEAR(arcs[0].arc.Endang, 2 * std::numbers::pi, 1e-4);
  // F5: a chord longer than the diameter is refused.
  s.Key(kExit).Key(kF1 + 4).Click(128, 0).Click(0, 0).Line("1000").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(739));
  EXPECT_EQ(OfKind(4).size(), 1u);
  // F4: the centre on the start point is refused before the length is asked.
  s.Key(kExit).Key(kF1 + 3).Click(128, 0).Click(128, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(3078));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(733));
}

TEST_F(CurveSessionTest, AClosedSketchGetsItsClosingLine) {
  KernelGlobals->CurBase = 0;
  KernelGlobals->CurHite = 300;
  ScriptedSession s;
  s.Start(550);
  s.Key(kF1 + 4).Click(0, 0).Move(128, 0).Move(128, 128).Click(128, 128).Run();
  const auto lines = OfKind(1);
  ASSERT_EQ(lines.size(), 3u);
  ExpectNear(lines[0].lin.pt1, 128, 128, "closing start");  // the closing line comes first
  ExpectNear(lines[0].lin.pt2, 0, 0, "closing end");
  EXPECT_EQ(lines[0].lin.pt2.z, 300);
  EXPECT_EQ(s.Info().substr(0, 1), "3");
  // 3D lines: both ends at the base height.
  s.Key(kF1 + 1).Key(kF1 + 4).Click(256, 0).Move(384, 0).Click(384, 0).Run();
  const auto lines3 = OfKind(8);
  ASSERT_EQ(lines3.size(), 1u);
  EXPECT_EQ(lines3[0].lin.pt2.z, 0);
}

TEST_F(CurveSessionTest, TheRectangleSwitchHandsThePolygonKeyOver) {
  Dwg()->draw.PolyRectangle = 1;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kSF1 + 3).Run();  // the rectangle is not in this build: the polygon ends
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(6997)), std::string::npos);
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3261, 8));
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

// One entity of each kind the commands make, saved and opened again.
TEST_F(CurveSessionTest, EveryKindSurvivesSaveAndReopen) {
  ScriptedSession s;
  DrawOneOfEachKind(s);
  const auto before = Ents();
  ASSERT_EQ(before.size(), 1u + 1u + 1u + 1u + 1u + 3u + 1u);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Session"), kDwgOk);
  const auto after = Ents();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const TEntRec &a = before[i], &b = after[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.color, 3);
    EXPECT_EQ(b.index, a.index);  // the CADID
    switch (a.kind) {
      case 2:
      case 4:
        ExpectNear(b.arc.Center, a.arc.Center.x, a.arc.Center.y, "centre");
        EXPECT_FLOAT_EQ(b.arc.Radius, a.arc.Radius);
        EXPECT_FLOAT_EQ(b.arc.Startang, a.arc.Startang);
        EXPECT_FLOAT_EQ(b.arc.Endang, a.arc.Endang);
        EXPECT_FLOAT_EQ(b.arc.base, 10);
        EXPECT_FLOAT_EQ(b.arc.hite, 250);
        break;
      case 6:
        ExpectNear(b.ell.cent, 640, 64, "ellipse centre");
        ExpectNear(b.ell.rads, 128, 64, "ellipse radii");
        EXPECT_FLOAT_EQ(b.ell.ang2, float(2 * std::numbers::pi));
        EXPECT_FLOAT_EQ(b.ell.hite, 250);
        break;
      case 3:
        ASSERT_EQ(b.bez.num, 3);
        for (int k = 0; k < 3; ++k) ExpectNear(b.bez.control[k], a.bez.control[k].x, a.bez.control[k].y, "control");
        EXPECT_FLOAT_EQ(b.bez.base, 10);
        break;
      case 5:
        ExpectNear(b.mrk.mrkpnt, 640, 384, "centre mark");
        EXPECT_FLOAT_EQ(b.mrk.mrkpnt.z, 10);
        break;
      case 1:
        ExpectNear(b.lin.pt1, a.lin.pt1.x, a.lin.pt1.y, "side start");
        ExpectNear(b.lin.pt2, a.lin.pt2.x, a.lin.pt2.y, "side end");
        EXPECT_FLOAT_EQ(b.lin.pt1.z, 10);
        EXPECT_FLOAT_EQ(b.lin.pt2.z, 250);
        break;
      case 25:
        EXPECT_EQ(PolyvertCount(b.pln.firstVert), 3);
        EXPECT_FLOAT_EQ(b.pln.hite, 250);
        break;
      default: ADD_FAILURE() << "unexpected kind " << a.kind;
    }
  }
}


// The other kinds: a B-spline, 3D lines from the sketch, a vertical 3D arc
// and a curved wall, saved and opened again.
TEST_F(CurveSessionTest, TheOtherKindsSurviveSaveAndReopen) {
  KernelGlobals->CurBase = 10;
  KernelGlobals->CurHite = 250;
  KernelGlobals->AngleFormat = 3;
  Dwg()->draw.SketchOutput = 1;
  ScriptedSession s;
  CircleMenu(s);
  s.Key(kSF1 + 7).Click(0, 0).Click(128, 128).Click(256, 0).Click(384, 128).Key(kExit).Key(kExit).Run();
  s.Key(kExit).Key(kExit).Key(kF1 + 8).Click(0, 512).Move(128, 512).Click(128, 512).Run();  // a 3D line
  s.Start(378);
  s.Click(512, 512).Click(640, 512).Line("0").Line("180").Run();
  Dwg()->doubleLineMode = 1;
  Dwg()->doubleLineWidth = 40;
  Dwg()->zak = 1;
  s.Start(369);
  s.Click(1024, 256).Click(1152, 256).Run();
  const auto before = Ents();
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Session"), kDwgOk);
  const auto after = Ents();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].kind, 9);
  EXPECT_EQ(after[0].bez.num, 4);
  EXPECT_EQ(after[0].bez.ordr, 3);
  ExpectNear(after[0].bez.control[3], 384, 128, "last control point");
  EXPECT_EQ(after[1].kind, 8);
  EXPECT_FLOAT_EQ(after[1].lin.pt1.z, 10);
  EXPECT_FLOAT_EQ(after[1].lin.pt2.z, 10);
  ExpectNear(after[1].lin.pt2, 128, 512, "3D line end");
  EXPECT_EQ(after[2].kind, 13);
  EXPECT_NEAR(after[2].sol.rad, 128, 1e-3);
  EXPECT_NEAR(after[2].sol.eang, std::numbers::pi, 1e-5);
  EXPECT_NEAR(after[2].sol.modmat.m[12], 512, 1e-3);  // placed at the first point
  EXPECT_NEAR(after[2].sol.modmat.m[14], 10, 1e-3);   // on the working height
  EXPECT_EQ(after[3].kind, 32);
  TVec3 c;
  float r = 0, a = 0, b = 0;
  bool ccw = false;
  WaCoGetArc(after[3].wall.Bound, c, r, a, b, ccw);
  ExpectNear(c, 1024, 256, "wall centre");
  EXPECT_NEAR(r, 148, 1e-2);
  EXPECT_NEAR(after[3].wall.Bound.Width, 40, 1e-3);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].index, before[i].index) << i;
}


TEST(CogoSolveTest, RadiusAndCentralAngleGiveTheWholeCurve) {
  TCogoCurve c;
  CogoReset(c);
  c.val[kCogoR] = 1000, c.known[4 + kCogoR] = 1;
  c.val[kCogoDelta] = float(std::numbers::pi / 2), c.known[4 + kCogoDelta] = 1;
  c.pt[kCogoO] = {0, 0, 0}, c.known[kCogoO] = 1;
  c.pt[kCogoPI] = {0, 1414.21f, 0}, c.known[kCogoPI] = 1;
  ASSERT_TRUE(CogoSolve(c));
  EXPECT_NEAR(c.val[kCogoT], 1000, 1e-2);
  EXPECT_NEAR(c.val[kCogoC], 1414.21, 1e-2);
  EXPECT_NEAR(c.val[kCogoL], 1570.80, 1e-2);
  ExpectNear(c.pt[kCogoPC], -707.11f, 707.11f, "PC");
  ExpectNear(c.pt[kCogoPT], 707.11f, 707.11f, "PT");
  EXPECT_NEAR(c.val[kCogoRhoPT], std::numbers::pi / 4, 1e-5);  // the stored arc runs from rho PT to rho PC
  EXPECT_NEAR(c.val[kCogoRhoPC], 3 * std::numbers::pi / 4, 1e-5);
  EXPECT_TRUE(c.complete);
  // A tangent of 0 gives R = 0; a zero central angle with a length is an error.
  CogoReset(c);
  c.val[kCogoDelta] = 0, c.known[4 + kCogoDelta] = 1;
  c.val[kCogoL] = 5, c.known[4 + kCogoL] = 1;
  EXPECT_FALSE(CogoSolve(c));
  // A chord longer than the diameter clamps to a half circle.
  CogoReset(c);
  c.val[kCogoR] = 10, c.known[4 + kCogoR] = 1;
  c.val[kCogoC] = 50, c.known[4 + kCogoC] = 1;
  ASSERT_TRUE(CogoSolve(c));
  EXPECT_NEAR(c.val[kCogoDelta], std::numbers::pi, 1e-5);
}


TEST(DimLineSnapTest, TheCursorKeepsTheFixedDistance) {
  const TVec3 p1{0, 0, 0}, p2{100, 50, 0};
  TVec3 c{40, 200, 0};
  DimLineSnap(p1, p2, c, 0, 0, 20);
  EXPECT_NEAR(c.y, 70, 1e-3);  // 20 above the upper point
  EXPECT_NEAR(c.x, 40, 1e-3);
  c = TVec3{40, -200, 0};
  DimLineSnap(p1, p2, c, 0, 0, 20);
  EXPECT_NEAR(c.y, -20, 1e-3);
  c = TVec3{-300, 10, 0};
  DimLineSnap(p1, p2, c, 1, 0, 20);
  EXPECT_NEAR(c.x, -20, 1e-3);  // 20 left of the left point
  c = TVec3{5, 5, 7};
  DimLineSnap(p1, p2, c, 9, 0, 20);  // another orientation: unchanged
  EXPECT_EQ(c.x, 5);
  EXPECT_EQ(c.z, 7);
}

TEST_F(CurveSessionTest, TheDimensionLineInputAnswersAPointOrTheKey) {
  TDimLinePointArgRec rec{};
  rec.p1 = TVec3{0, 0, 0};
  rec.p2 = TVec3{256, 0, 0};
  {
    ScriptedSession s;
    s.Start(316, &rec);
    EXPECT_FALSE(s.Click(128, 128).Run());
    EXPECT_EQ(rec.resultKind, 0);
    ExpectNear(rec.point, 128, 128, "point");
  }
  ScriptedSession s;
  s.Start(316, &rec);
  EXPECT_FALSE(s.Key(kExit).Run());
  EXPECT_EQ(rec.resultKind, 2);
  EXPECT_EQ(rec.key, kExit);
  EXPECT_EQ(DragState().DragMode, 0);
}


TEST(OffsetPreviewTest, TheScaledEllipseIsMeasuredAtThePickedPoint) {
  float angle = 0, distSq = 0;
  DragScaledEllipseInit({0, 0, 0}, {0, 80, 0}, 0, float(2 * std::numbers::pi), 0, 100, 50, angle, distSq);
  EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-5);  // the ellipse point on the line towards the pick
  EXPECT_NEAR(distSq, 2500, 1e-1);
  EXPECT_EQ(DragState().DragMode, 55);
  // Turned by 90 degrees: the long axis runs along y.
  DragScaledEllipseInit({10, 10, 0}, {10, 300, 0}, 0, float(2 * std::numbers::pi), float(std::numbers::pi / 2), 100, 50, angle, distSq);
  EXPECT_NEAR(distSq, 10000, 1);
  DragClear();
}

// The rubber bands of the polygon and of the dimension line, as the preview
// dispatcher draws them at the cursor.
TEST_F(CurveSessionTest, ThePolygonAndDimensionLinePreviewsFollowTheCursor) {
  TLineRecorder sink;
  const PortScope port(DrawSinkSet, &sink);
  // The polygon: a square from the centre (0, 0) to the cursor (10, 0).
  Dwg()->draw.PolySides = 4;
  Dwg()->draw.PolyPreview = 1;
  ScriptedSession s;
  s.Start(539);
  s.Click(0, 0).Run();
  sink.lines.clear();
  DragPreview(TVec3{128, 0, 0}, 1);
  ASSERT_GE(sink.lines.size(), 4u);  // the rubber line and the four sides
  bool found = false;
  for (const TRecLine& l : sink.lines)
    if (std::fabs(l.x1 + 128) < 1e-3 && std::fabs(l.y1) < 1e-3 && std::fabs(l.x2) < 1e-3 &&
        std::fabs(l.y2 + 128) < 1e-3)
      found = true;
  EXPECT_TRUE(found) << "the side from (-128, 0) to (0, -128)";
  // The dimension line between (0, 0) and (256, 0), horizontal, with the
  // cursor above: the line at the cursor's height and two extension lines.
  DragClear();  // the polygon's rubber line goes with it
  Dwg()->draw.DimOrientation = 0;
  Dwg()->draw.DimFixedDistance = 0;
  TDimLinePointArgRec rec{};
  rec.p1 = TVec3{0, 0, 0};
  rec.p2 = TVec3{256, 0, 0};
  ScriptedSession d;
  d.Start(316, &rec);
  d.Run();
  sink.lines.clear();
  DragPreview(TVec3{100, 64, 0}, 1);
  ASSERT_EQ(sink.lines.size(), 3u);
  EXPECT_NEAR(sink.lines[0].y1, 64, 1e-3);
  EXPECT_NEAR(sink.lines[0].y2, 64, 1e-3);
  EXPECT_NEAR(std::fabs(sink.lines[0].x2 - sink.lines[0].x1), 256, 1e-3);
  DragClear();
}

}  // namespace
