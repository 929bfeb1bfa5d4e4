// The construction commands driven through the input gate: offset copies
// (551), division and golden-section points (553), intersection points
// (554), auxiliary lines (598) and the construction menu (560), linking into
// a group (565), identify (533) and the drawing properties (564).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/gdtcall.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/tests/menukeys.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/expand.h"
#include "testing/packed.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF4 = 318, kF5 = 319, kF6 = 320, kF7 = 321, kF8 = 322,
                  kF10 = 324, kSF8 = 347, kSF10 = 349;

// The layer choice is not in this build: the test's double chooses g_layer.
TLglAddr g_layer{};
bool g_chooserAsked = false;
// A layer choice that is not there: the record stays as the caller left it.
int16_t NoLayerChoice(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  return kResultDone;
}
int16_t ChooseLayer(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter && arg) {
    g_chooserAsked = true;
    auto* r = static_cast<TSelectLayerArgRec*>(arg);
    r->status = IsNil(g_layer) ? 2 : 0;
    r->layer = g_layer;
    r->key = 349;
  }
  return kResultDone;
}

class ConstructTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    SetNil(AuxLayer());
    g_chooserAsked = false;
  }
  void TearDown() override {
    SetNil(AuxLayer());
    EditFixture::TearDown();
  }
  void Settings(float distance, int16_t divisions = 2) {
    TConstructSettings cs = ConstructSettingsGet();
    cs.offsetDistance = distance;
    cs.divisions = divisions;
    ASSERT_TRUE(ConstructSettingsPut(cs));
  }
  // The markers of the drawing, in list order.
  std::vector<std::pair<float, float>> Markers() {
    std::vector<std::pair<float, float>> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntMrk) out.push_back({e.mrk.mrkpnt.x, e.mrk.mrkpnt.y});
    return out;
  }
  void ExpectMarkers(const std::vector<std::pair<float, float>>& want) {
    const auto got = Markers();
    ASSERT_EQ(got.size(), want.size());
    std::string all;
    for (const auto& g : got) all += std::to_string(g.first) + "," + std::to_string(g.second) + " ";
    SCOPED_TRACE(all);
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].first, want[i].first, 1e-3);
      EXPECT_NEAR(got[i].second, want[i].second, 1e-3);
    }
  }
  std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  TEntRec Ellipse(float x, float y, float rx, float ry) {
    TEntRec e;
    EntInit(e, VXEntEll);
    e.ell.cent = {x, y, 0};
    e.ell.rads = {rx, ry, 0};
    e.ell.ang1 = 0;
    e.ell.ang2 = 2 * std::numbers::pi_v<float>;
    e.ell.ang3 = 0;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  void UndoBackTo(int steps, const std::string& image) {
    while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), image);
  }
  static float Typed(const char* text) {
    double v = 0;
    EXPECT_TRUE(StrToDis(Str255(text), v));
    return float(v);
  }
};

// ---- Offset ----------------------------------------------------------------------------

TEST_F(ConstructTest, OffsetCopiesLieAtTheDistanceOnThePickedSideOrAreRefused) {
  struct Case {
    const char* name;
    int16_t kind;  // the source: 1 line (0,0)-(10,0), 2 circle r 5 at 0, 6 ellipse 10 x 4 at 0
    float distance;
    TVec3 pick, side;
    bool made;
    float a, b;  // line: the copy's y at both ends; circle: radius; ellipse: both radii
  };
  const Case cases[] = {
      {"line above", 1, 2, {5, 0, 0}, {5, 3, 0}, true, 2, 2},
      {"line below", 1, 2, {5, 0, 0}, {5, -3, 0}, true, -2, -2},
      {"circle outward", 2, 2, {5, 0, 0}, {7, 0, 0}, true, 7, 0},
      {"circle inward", 2, 2, {5, 0, 0}, {1, 0, 0}, true, 3, 0},
      {"circle inward to the centre", 2, 6, {5, 0, 0}, {1, 0, 0}, false, 0, 0},
      {"ellipse outward", 6, 1, {10, 0, 0}, {12, 0, 0}, true, 11, 5},
      {"ellipse inward", 6, 3, {10, 0, 0}, {2, 0, 0}, true, 7, 1},
      {"ellipse inward to its smaller radius", 6, 4, {10, 0, 0}, {2, 0, 0}, false, 0, 0},
      {"ellipse inward past both radii", 6, 10, {10, 0, 0}, {2, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Settings(c.distance);
    TEntRec src = c.kind == 1 ? Line(0, 0, 10, 0) : c.kind == 2 ? Circle(0, 0, 5) : Ellipse(0, 0, 10, 4);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.05f);
    s.Start(551);
    s.Key(kF5).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1416));
    s.Click(c.pick.x, c.pick.y).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1417));
    s.Click(c.side.x, c.side.y).Run();
    const std::vector<TEntRec> copies = OfKind(c.kind);
    if (!c.made) {
      EXPECT_EQ(s.Info(), ScriptedSession::Msg(1419));
      EXPECT_EQ(Image(), before);
      EXPECT_EQ(UndoStepCount(), steps);
      continue;
    }
    ASSERT_EQ(copies.size(), 2u);
    const TEntRec& k = copies[1];
    if (c.kind == 1) {
      EXPECT_NEAR(Val(k.lin.pt1.x), 0, 1e-4);
      EXPECT_NEAR(Val(k.lin.pt1.y), c.a, 1e-4);
      EXPECT_NEAR(Val(k.lin.pt2.x), 10, 1e-4);
      EXPECT_NEAR(Val(k.lin.pt2.y), c.b, 1e-4);
    } else if (c.kind == 2) {
      EXPECT_NEAR(Val(k.arc.Radius), c.a, 1e-4);
    } else {
      EXPECT_NEAR(Val(k.ell.rads.x), c.a, 1e-4);
      EXPECT_NEAR(Val(k.ell.rads.y), c.b, 1e-4);
    }
    EXPECT_EQ(Val(k.index), Val(src.index));  // related to its source by CADID
    EXPECT_EQ(UndoStepCount(), steps + 1);
    // The next entity is asked for; the highlight is gone.
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1416));
    EXPECT_EQ(SelSetCount(10), 0);
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
    UndoBackTo(steps, before);
  }
}

TEST_F(ConstructTest, OffsetThroughAPointKeepsTheDistanceAndMeasuredDistancesLieInThePlane) {
  Settings(1);
  Line(0, 0, 10, 0);
  ScriptedSession s(-20, -20, 0.25f);
  s.Start(551);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(4812, 8));
  s.Key(kF1).Run();  // through a point
  EXPECT_NE(ConstructSettingsGet().through, 0);
  s.Click(5, 0).Click(5, -4).Click(5, -6).Run();  // two copies of the same line
  const std::vector<TEntRec> lines = OfKind(1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(Val(lines[1].lin.pt1.y), -4, 1e-4);
  EXPECT_NEAR(Val(lines[2].lin.pt2.y), -6, 1e-4);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1417));  // still placing copies of it
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_NEAR(ConstructSettingsGet().offsetDistance, 6, 1e-4);
  // A measured distance: two points, z left out.
  ScriptedSession m(-20, -20, 0.25f);
  m.Start(551);
  m.Click(0, 0).Run();
  EXPECT_EQ(m.Prompt(), ScriptedSession::Msg(1415));
  m.Click(3, 4).Run();
  EXPECT_NEAR(ConstructSettingsGet().offsetDistance, 5, 1e-4);
  EXPECT_EQ(m.Prompt(), ScriptedSession::Msg(1416));
  EXPECT_EQ(ConstructSettingsGet().through, 0);
  // A text has no offset copy.
  Text(100, 100, "ABC");
  m.Click(101, 100).Run();
  EXPECT_EQ(m.Info(), ScriptedSession::Msg(1418));
  m.Key(kSF10);
  EXPECT_FALSE(m.Run());
  // An ellipse through a point is scaled about its centre.
  ClearDrawing();
  Ellipse(0, 0, 10, 4);
  ScriptedSession e(-20, -20, 0.25f);
  e.Start(551);
  e.Key(kF1).Click(10, 0).Click(15, 1).Run();
  const std::vector<TEntRec> ell = OfKind(VXEntEll);
  ASSERT_EQ(ell.size(), 2u);
  EXPECT_NEAR(Val(ell[1].ell.rads.x), 15, 1e-3);
  EXPECT_NEAR(Val(ell[1].ell.rads.y), 6, 1e-3);
}

TEST_F(ConstructTest, OffsetCopiesOfEllipsesGoToTheCurrentLayerAndOthersStayOnTheirSourcesLayer) {
  Settings(1);
  const TLglAddr home = CurLayer(), other = NewLayer("OTHER");
  Line(0, 0, 10, 0);
  Ellipse(0, 30, 10, 4);
  for (TEntRec e : AllEntities()) {
    e.layer = other;
    ASSERT_TRUE(EntUpdate(e));
  }
  ScanSetLayerSearch(true);
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(551);
  s.Key(kF5).Click(5, 0).Click(5, 3).Click(10, 30).Click(12, 30).Run();
  EXPECT_EQ(Entities(other).size(), 3u);  // both sources and the line's copy
  ASSERT_EQ(Entities(home).size(), 1u);
  EXPECT_EQ(Entities(home)[0].kind, VXEntEll);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST(EllipseSideTest, InsideOutsideAndTheRefusalOfInwardCopies) {
  TEntRec e{};
  e.kind = VXEntEll;
  e.ell.cent = {100, 100, 0};
  e.ell.rads = {10, 4, 0};
  e.ell.ang3 = std::numbers::pi_v<float> / 2;  // the long axis upright
  bool refuse = false;
  EXPECT_EQ(EllipseSide(e, {100, 109, 0}, refuse, 5), -1);
  EXPECT_TRUE(refuse);  // 5 reaches the smaller radius 4
  refuse = false;
  EXPECT_EQ(EllipseSide(e, {100, 109, 0}, refuse, 3), -1);
  EXPECT_FALSE(refuse);
  EXPECT_EQ(EllipseSide(e, {105, 100, 0}, refuse, 3), 1);  // beyond the short axis
  EXPECT_EQ(EllipseSide(e, {100, 110, 0}, refuse, 3), 1);  // on the ellipse
}

// ---- Division points ------------------------------------------------------------------

TEST_F(ConstructTest, DivisionPointsOfLinesArcsAndCircles) {
  using Make = std::function<void()>;
  struct Case {
    const char* name;
    Make make;
    TVec3 pick;
    bool golden;
    std::vector<std::pair<float, float>> want;
  };
  auto polar = [](float r, float deg) { return std::pair<float, float>{r * std::cos(deg * std::numbers::pi_v<float> / 180), r * std::sin(deg * std::numbers::pi_v<float> / 180)}; };
  const Case cases[] = {
      {"line", [&] { Line(0, 0, 8, 0); }, {1, 0, 0}, false, {{2, 0}, {4, 0}, {6, 0}}},
      {"line from its second end", [&] { Line(0, 0, 10, 0); }, {9, 0, 0}, true, {{10 - 6.18034f, 0}}},
      {"arc", [&] { Arc(0, 0, 8, 0, std::numbers::pi_v<float> / 2); }, {8, 0.5f, 0}, false,
       {polar(8, 0), polar(8, 22.5f), polar(8, 45), polar(8, 67.5f), polar(8, 90)}},
      {"arc over the zero direction", [&] { Arc(0, 0, 8, 3 * std::numbers::pi_v<float> / 2, 0); }, {0.5f, -8, 0}, false,
       {polar(8, 270), polar(8, 292.5f), polar(8, 315), polar(8, 337.5f), polar(8, 360)}},
      {"circle", [&] { Circle(0, 0, 5); }, {4, 3, 0}, false, {{4, 3}, {-3, 4}, {-4, -3}, {3, -4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Settings(1, 4);
    TConstructSettings cs = ConstructSettingsGet();
    cs.golden = c.golden;
    ASSERT_TRUE(ConstructSettingsPut(cs));
    c.make();
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.05f);
    s.Start(553);
    s.Key(kF3).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(c.golden ? 1889 : 1752));
    s.Click(c.pick.x, c.pick.y).Run();
    ExpectMarkers(c.want);
    EXPECT_EQ(UndoStepCount(), steps + 1);
    s.Key(kSF10).Key(kSF10);
    EXPECT_FALSE(s.Run());
    UndoBackTo(steps, before);
  }
  // No golden section of an arc.
  ClearDrawing();
  TConstructSettings cs = ConstructSettingsGet();
  cs.golden = 1;
  ASSERT_TRUE(ConstructSettingsPut(cs));
  Arc(0, 0, 8, 0, std::numbers::pi_v<float> / 2);
  ScriptedSession s(-20, -20, 0.05f);
  s.Start(553);
  s.Key(kF3).Click(8, 0.5f).Run();
  const std::vector<std::string>& log = s.InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), ScriptedSession::Msg(1888)), log.end());
  EXPECT_TRUE(Markers().empty());
}

TEST_F(ConstructTest, DivisionOfAStretchByCountGoldenSectionAndDistances) {
  Settings(1, 4);
  ScriptedSession s(-50, -50, 1);
  s.Start(553);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(511));
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(510) + " 4");
  s.Click(0, 0).Click(8, 0).Run();
  ExpectMarkers({{2, 0}, {4, 0}, {6, 0}});
  // Golden section (F6), remembered in the drawing when the command ends.
  ClearDrawing();
  s.Key(kF6).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(510) + " " + ScriptedSession::Msg(1887));
  s.Click(0, 0).Click(10, 0).Run();
  ExpectMarkers({{6.18034f, 0}});
  s.Key(kF6).Run();
  // A count of 0 becomes 1: no inner point.
  ClearDrawing();
  s.Key(kF1).Line("0").Run();
  EXPECT_EQ(ConstructSettingsGet().divisions, 1);
  s.Click(0, 0).Click(10, 0).Run();
  EXPECT_TRUE(Markers().empty());
  // Distance mode: count 3 and one foot along the x axis.
  s.Key(kF1).Line("3").Run();
  s.Key(kF4).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1754));
  s.Key(13).Run();  // the proposed distance stays
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1753));
  s.Click(50, 0).Run();
  ExpectMarkers({{0, 0}, {384, 0}, {768, 0}, {1152, 0}});
  s.Key(kSF10).Key(kSF10);  // out of distance mode, then out of the command
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(ConstructSettingsGet().golden, 0);
}

// ---- Intersection points -----------------------------------------------------------------

TEST_F(ConstructTest, TheIntersectionOfTwoLinesIsMarkedAndParallelLinesAreReported) {
  Line(0, 0, 10, 0), Line(20, 5, 20, 20), Line(0, 30, 10, 30);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s(-50, -50, 1);
  s.Start(554);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(514));
  s.Click(5, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(515));
  s.Click(20, 10).Run();
  ExpectMarkers({{20, 0}});
  EXPECT_NE(Val(OfKind(VXEntMrk)[0].index), 0);  // it has its CADID
  EXPECT_EQ(UndoStepCount(), steps + 1);
  s.Click(5, 0).Click(5, 30).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(516));
  EXPECT_EQ(Markers().size(), 1u);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  UndoBackTo(steps, before);
}

// ---- Auxiliary lines ---------------------------------------------------------------------

TEST_F(ConstructTest, AuxiliaryLinesParallelAtADistanceThroughPointsAlongAndThroughTwoPoints) {
  Line(0, 0, 1000, 0);
  const int steps = UndoStepCount();
  const std::string before = Image();
  ScriptedSession s(-100, -700, 2.5f);
  s.Start(598);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2647));
  // A distance (F8), then both sides of the segment.
  s.Key(kF8).Line("100").Run();
  const float d = Typed("100");
  EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Trim(ScriptedSession::Msg(6085)), 0), 0u);
  s.Click(500, 50).Click(500, -50).Run();
  std::vector<TEntRec> aux = OfKind(VXEntAuxLine);
  ASSERT_EQ(aux.size(), 2u);
  EXPECT_NEAR(Val(aux[0].lin.pt1.y), d, 1e-3);
  EXPECT_NEAR(Val(aux[0].lin.pt2.y), d, 1e-3);
  EXPECT_NEAR(Val(aux[0].lin.pt2.x), 1000, 1e-3);
  EXPECT_NEAR(Val(aux[1].lin.pt1.y), -d, 1e-3);
  EXPECT_EQ(UndoStepCount(), steps + 2);
  // Without a distance (F7): parallels through every point, F2 turns them.
  s.Key(kF7).Click(500, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2650));
  s.Click(0, 300).Key(kF2).Click(200, 300).Key(kF2).Click(0, 400).Key(kSF10).Run();
  aux = OfKind(VXEntAuxLine);
  ASSERT_EQ(aux.size(), 5u);
  EXPECT_NEAR(Val(aux[2].lin.pt2.x), 1000, 1e-3);  // along the segment
  EXPECT_NEAR(Val(aux[2].lin.pt2.y), 300, 1e-3);
  EXPECT_NEAR(Val(aux[3].lin.pt2.x), 200, 1e-3);  // at right angles
  EXPECT_NEAR(Val(aux[3].lin.pt2.y), 1300, 1e-3);
  EXPECT_NEAR(Val(aux[4].lin.pt2.x), -1000, 1e-3);  // turned twice: backwards
  EXPECT_NEAR(Val(aux[4].lin.pt2.y), 400, 1e-3);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2647));
  // Along a picked segment (F2), and through two points (F3).
  s.Key(kF2).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2646));
  s.Click(700, 0).Key(kF3).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2648));
  s.Click(0, 500).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2649));
  s.Click(10, 510).Run();
  aux = OfKind(VXEntAuxLine);
  ASSERT_EQ(aux.size(), 7u);
  EXPECT_NEAR(Val(aux[5].lin.pt2.x), 1000, 1e-3);
  EXPECT_NEAR(Val(aux[5].lin.pt2.y), 0, 1e-3);
  EXPECT_NEAR(Val(aux[6].lin.pt1.y), 500, 1e-3);
  EXPECT_NEAR(Val(aux[6].lin.pt2.x), 10, 1e-3);
  // The coordinate input is not in this build: its key is not offered.
  EXPECT_EQ(s.KeyLabel(4), "");
  // Shift+F8 deletes every auxiliary line in one step.
  const int before8 = UndoStepCount();
  s.Key(kSF8).Run();
  EXPECT_TRUE(OfKind(VXEntAuxLine).empty());
  EXPECT_EQ(UndoStepCount(), before8 + 1);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  UndoBackTo(steps, before);
}

TEST_F(ConstructTest, TheAuxiliaryLineLayerIsOfferedChosenSwitchedOffAndForgotten) {
  const TLglAddr home = CurLayer();
  Line(0, 0, 1000, 0);
  RegisterCommand(521, NoLayerChoice);
  ScriptedSession s(-100, -700, 2.5f);
  s.Start(598);
  // Without the layer choice the offered layer is taken.
  s.Key(kF10).Run();
  TLglAddr aux;
  ASSERT_TRUE(LyrFind(Str255(ScriptedSession::Msg(2722)), aux));
  EXPECT_TRUE(LglAddrEqual(AuxLayer(), aux));
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Trim(ScriptedSession::Msg(2653)), 0), 0u);
  s.Key(kF2).Click(500, 0).Run();
  EXPECT_EQ(Entities(aux).size(), 1u);
  EXPECT_EQ(Entities(home).size(), 1u);
  // Again: the layer is switched off and forgotten; lines go to the current layer.
  s.Key(kF10).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2651));
  EXPECT_TRUE(IsNil(AuxLayer()));
  EXPECT_FALSE(LyrIsOn(aux));
  s.Click(500, 0).Run();
  EXPECT_EQ(Entities(home).size(), 2u);
  // With the layer choice: it is asked with the filter on, and a key leaves it.
  RegisterCommand(521, ChooseLayer);
  SetNil(g_layer);
  s.Key(kF10).Run();
  EXPECT_TRUE(g_chooserAsked);
  EXPECT_TRUE(IsNil(AuxLayer()));
  EXPECT_EQ(ConstructSettingsGet().layerFilterOn, 1);
  g_layer = aux;
  s.Key(kF10).Run();
  EXPECT_TRUE(LglAddrEqual(AuxLayer(), aux));
  EXPECT_TRUE(LyrIsOn(aux));
  // Deleting with the layer search on reaches every layer that is on.
  ScanSetLayerSearch(true);
  s.Key(kSF8).Run();
  EXPECT_TRUE(OfKind(VXEntAuxLine).empty());
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(ConstructSettingsGet().layerFilterOn, 0);  // the layer list shows every layer again
  // A deleted auxiliary-line layer is forgotten.
  ASSERT_TRUE(LyrDelete(aux));
  AuxLayerCheck();
  EXPECT_TRUE(IsNil(AuxLayer()));
  RegisterCommand(521, NoLayerChoice);
}

TEST_F(ConstructTest, AuxiliaryLinesAreDrawnAcrossTheWorkingWindow) {
  EXPECT_NE(ExpandKindRoutines(VXEntAuxLine).expand, nullptr);
}

// ---- Construction menu -----------------------------------------------------------------

TEST_F(ConstructTest, TheConstructionMenuIsReachedFromTheRootAndStartsEachCommand) {
  ScriptedSession s;
  ASSERT_TRUE(OpenConstructionMenu(s));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1368));
  const struct {
    int16_t key, prompt;
  } starts[] = {{kF1, 511}, {kF2, 514}, {kF3, 1414}, {kF5, 2647}};
  for (const auto& st : starts) {
    s.Key(st.key).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(st.prompt));
    s.Key(kSF10).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1368));
  }
  // Command 569 asks for the direction the cursor follows; Shift+F10
  // brings the menu back.
  s.Key(kF4).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6673));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1368));
  Dwg()->View3DInput = 1;
  s.Key(kSF10).Run();
  EXPECT_EQ(Dwg()->View3DInput, 0);
  EXPECT_EQ(s.Command(), 3);  // the root waits again
}

// ---- Link into a group -------------------------------------------------------------------

class LinkGroupTest : public ConstructTest {
 protected:
  void SetUp() override {
    ConstructTest::SetUp();
    TEditSettings es = EditSettingsGet();
    es.selMode = 1;  // single entities
    ASSERT_TRUE(EditSettingsPut(es));
  }
  static bool Last(const TEntRec& e) { return Val(e.last) != 0; }
};

TEST_F(LinkGroupTest, EntitiesOfTwoLayersAreLinkedIntoOneGroupOrSingleGroupsAndUndoGivesThemBack) {
  for (bool separate : {false, true}) {
    SCOPED_TRACE(separate);
    ClearDrawing();
    const TLglAddr home = CurLayer();
    TLglAddr other;
    if (!LyrFind(Str255("OTHER"), other)) other = NewLayer("OTHER");
    // home: a (group a, b), b, c; other: d (group d, e), e
    Line(0, 0, 10, 0);
    TEntRec b = Line(0, 20, 10, 20);
    LyrEndLastGroup(home);
    Line(0, 40, 10, 40);
    LyrEndLastGroup(home);
    TEntRec d = Line(100, 0, 110, 0, other);
    Line(100, 20, 110, 20, other);
    LyrEndLastGroup(other);
    ScanSetLayerSearch(true);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-50, -50, 1);
    s.Start(565);
    ASSERT_TRUE(s.Run());
    EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(338)), std::string::npos);
    if (separate) {
      s.Key(kF10).Run();
      EXPECT_EQ(s.Info(), ScriptedSession::Msg(1451));
      EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(1453)), std::string::npos);
    }
    s.Click(5, 20).Click(105, 0).Click(5, 40).Run();
    // While the batch is open everything stays in its layer, highlighted.
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(SelSetCount(10), 3);
    EXPECT_EQ(UndoStepCount(), steps);
    s.Key(kSF10).Run();
    EXPECT_EQ(UndoStepCount(), steps + 1);
    EXPECT_EQ(SelSetCount(10), 0);
    const std::vector<TEntRec> h = Entities(home), o = Entities(other);
    ASSERT_EQ(h.size(), 4u);
    ASSERT_EQ(o.size(), 1u);
    // The end of a group taken out: the entity before it ends the group.
    EXPECT_TRUE(Last(h[0]));
    EXPECT_TRUE(LglAddrEqual(h[1].own, b.own));
    EXPECT_TRUE(LglAddrEqual(h[2].own, d.own));
    EXPECT_EQ(Last(h[1]), separate);
    EXPECT_EQ(Last(h[2]), separate);
    EXPECT_TRUE(Last(h[3]));
    // Shift+F10 with no batch open ends the command.
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), before);
    UndoBackTo(steps, before);
  }
}

TEST_F(LinkGroupTest, SeriesMembersStayAndLeavingTheCommandFinishesTheBatch) {
  TEntRec a = Line(0, 0, 10, 0);
  LyrEndLastGroup(CurLayer());
  TEntRec series = Line(0, 20, 10, 20);
  series.user0 = 100;
  ASSERT_TRUE(EntUpdate(series));
  LyrEndLastGroup(CurLayer());
  Line(0, 40, 10, 40);
  LyrEndLastGroup(CurLayer());
  ScriptedSession s(-50, -50, 1);
  s.Start(565);
  s.Click(5, 20).Run();
  const std::vector<std::string>& log = s.InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), ScriptedSession::Msg(2245)), log.end());
  EXPECT_EQ(SelSetCount(10), 0);
  s.Click(5, 0).Run();
  EXPECT_EQ(SelSetCount(10), 1);
  // Requests of the main window that the batch cannot follow.
  s.Key(522).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6479));
  s.Key(6057).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(6480));
  const int16_t dpl = GdtState().dplMode;
  GdtState().dplMode = 2;
  s.Key(517).Run();  // the collected entities drawn again
  GdtState().dplMode = dpl;
  EXPECT_EQ(SelSetCount(10), 1);
  const int steps = UndoStepCount();
  UnwindCommands();  // the command loop leaves every command
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const std::vector<TEntRec> all = Entities(CurLayer());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(LglAddrEqual(all[2].own, a.own));
  EXPECT_EQ(SelSetCount(10), 0);
  EXPECT_EQ(SelSetCount(14), 0);
}

// ---- Identify and drawing properties ---------------------------------------------------------

int g_shown = 0;

TEST_F(ConstructTest, IdentifyAndTheDrawingPropertiesAreReachedFromTheRootMenu) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  ASSERT_TRUE(s.Run());
  // Identify asks the identify pick for the entity; leaving it comes back.
  const int16_t ident = KeyLabelled(s, 3487);
  ASSERT_NE(ident, 0);
  s.Key(ident).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(580));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Command(), 3);
  // The drawing properties: the main window's form, then the menu again;
  // the point input's default is what it was.
  DialogHooks().showDrawingProperties = [] {
    ++g_shown;
    SetPointInputDefault(7);
  };
  SetPointInputDefault(2);
  s.Key(kSF10).Run();
  const int16_t props = KeyLabelled(s, 3260);
  ASSERT_NE(props, 0);
  s.Key(props).Run();
  EXPECT_EQ(g_shown, 1);
  EXPECT_EQ(GetPointInputDefault(), 2);
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3284, 8));  // page 2 again
  DialogHooks() = TDialogHooks{};
  // Without a main window the command says the form is not there.
  ScriptedSession alone;
  alone.Start(564);
  EXPECT_FALSE(alone.Run());
  EXPECT_EQ(alone.Info(), ScriptedSession::Msg(6997) + " 564");
}

}  // namespace
