// Changing, splitting and joining dimensions: the properties the change
// puts on a dimension, the chain directions, and sessions through the input
// gate that change, split and join a chain and undo it all.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>

#include "commands/dimsym/dimedit.h"
#include "commands/dimsym/tests/dim_fixture.h"
#include "kernel/database/textchange.h"
#include "shell/globalescape.h"
#include "commands/edit2d/editkit.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/selsets.h"
#include "kernel/database/textfonts.h"
#include "kernel/geometry/entshape.h"

namespace {


TEST(DimEditHelpers, DirectionsAndParallels) {
  const TVec3 p1{0, 0, 0}, p2{300, 400, 0};
  struct Line {
    int16_t kind;
    float stored, want;
  } lines[] = {{0, 1, 0}, {1, 1, float(std::numbers::pi / 2)}, {2, 1, std::atan2(-400.0f, -300.0f)}, {3, 1, 1}, {7, 1, 0}};
  for (const Line& c : lines) EXPECT_NEAR(DimLineAngle(c.kind, p1, p2, c.stored), c.want, 1e-5) << c.kind;
  struct Par {
    float a, b;
    bool parallel;
  } pars[] = {
      {0, 0, true},
      {0, float(std::numbers::pi), true},                 // opposite ways
      {0.1f, 0.1f + float(2 * std::numbers::pi), true},   // a whole turn apart
      {0, 0.00005f, true},
      {0, 0.0002f, false},
      {0, float(std::numbers::pi / 2), false},
      {float(std::numbers::pi / 2), float(-std::numbers::pi / 2), true},
  };
  for (const Par& c : pars) EXPECT_EQ(DimAnglesParallel(0.0001f, c.a, c.b), c.parallel) << c.a << " " << c.b;
}

class DimChangeTest : public DimSessionFixture {
 protected:
  static TEntRec Built(const TDimSettings& s) {
    TEntRec e;
    DimEntityBuild(e, {0, 0, 0}, {1000, 0, 0}, {500, 300, 0}, s);
    return e;
  }
};

TEST_F(DimChangeTest, OnlyTheSwitchedOnPropertiesOfGroupsThatAreOnChange) {
  const TDimSettings before;
  TDimSettings now = before;
  now.DimSuppressExt1 = 1;
  now.DimTextAbove = 0;
  now.DimExtBeyond = 7;
  now.DimMarkKind = 1;
  now.DimTickWeight = 9;
  now.DimArrowRatio = 5;
  now.DimTextColour = 4;
  struct Case {
    const char* what;
    void (*set)(TDimChange&);
    void (*check)(const TEntDimPart&);
  } cases[] = {
      {"group off keeps its switches but applies none",
       [](TDimChange& c) { c.line[TDimChange::kLineExt1] = c.line[TDimChange::kLineExtBeyond] = 1; },
       [](const TEntDimPart& m) {
         EXPECT_EQ(m.dmse1, 0);
         EXPECT_EQ(Val(m.dmexe), 96);
       }},
      {"a line switch",
       [](TDimChange& c) {
         c.group[TDimChange::kGroupLines] = 1;
         c.line[TDimChange::kLineExtBeyond] = 1;
       },
       [](const TEntDimPart& m) {
         EXPECT_EQ(Val(m.dmexe), 7);
         EXPECT_EQ(m.dmse1, 0);  // not switched on
       }},
      {"text above and colour",
       [](TDimChange& c) {
         c.group[TDimChange::kGroupText] = 1;
         c.text[TDimChange::kTextAbove] = c.text[TDimChange::kTextColour] = 1;
       },
       [](const TEntDimPart& m) {
         EXPECT_EQ(m.dmtad, 0);
         EXPECT_EQ(Val(m.txtclr), 4);
       }},
      {"the ratio key of ticks sets the tick weight, not the arrow ratio",
       [](TDimChange& c) {
         c.group[TDimChange::kGroupMarks] = 1;
         c.mark[TDimChange::kMarkKind] = c.mark[TDimChange::kMarkRatio] = 1;
       },
       [](const TEntDimPart& m) {
         EXPECT_EQ(Val(m.dmtic), 1);
         EXPECT_EQ(Val(m.ticwgt), 9);
         EXPECT_EQ(Val(m.arratio), 3);
       }},
      {"tolerances switch limits off and take both values",
       [](TDimChange& c) {
         c.group[TDimChange::kGroupLines] = 1;
         c.line[TDimChange::kLineTolerances] = 1;
       },
       [](const TEntDimPart& m) {
         EXPECT_EQ(m.dmtol, 1);
         EXPECT_EQ(m.dmlim, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEntRec e = Built(before);
    e.dim.dmlim = 1;
    TDimChange change;
    c.set(change);
    DimChangeApplyGroups(e, change, now);
    c.check(e.dim);
  }
}

TEST_F(DimChangeTest, TheLineIncrementMovesTheDimensionLineFromTheMeasuredLine) {
  struct Case {
    int16_t dminc;
    float line, increment;   // the dimension line's distance before, the new increment
    float wantLine, wantExo2;
    int16_t wantInc;
  } cases[] = {
      {0, 300, 500, 500, 192, 1},    // the first of a series
      {1, -300, 500, -500, 192, 1},  // on its own side of the measured line
      {3, 900, 400, 1200, 192 + 2 * (400 - 768), 3},
  };
  for (const Case& c : cases) {
    TDimSettings s;
    TEntRec e;
    DimEntityBuild(e, {0, 0, 0}, {1000, 0, 0}, {500, c.line, 0}, s);
    e.dim.dminc = c.dminc;
    s.DimLineIncrement = c.increment;
    TDimChange change;
    change.group[TDimChange::kGroupLines] = 1;
    change.line[TDimChange::kLineIncrement] = 1;
    DimChangeApplyGroups(e, change, s);
    EXPECT_EQ(Val(e.dim.dminc), c.wantInc) << c.dminc;
    EXPECT_NEAR(Val(e.dim.dmpt3.y), c.wantLine, 1e-3) << c.dminc;
    EXPECT_NEAR(Val(e.dim.dmpt3.x), 500, 1e-3) << c.dminc;
    EXPECT_NEAR(Val(e.dim.dmexo2), c.wantExo2, 1e-3) << c.dminc;
    EXPECT_FLOAT_EQ(Val(e.dim.dmdli), c.increment);
  }
}

// ---- Sessions --------------------------------------------------------------------------

class DimEditSessionTest : public DimSessionFixture {
 protected:
  static constexpr float kLeft = -1000, kBottom = -1000, kScale = 10;
  void SetUp() override {
    DimSessionFixture::SetUp();
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // selection by window
    ASSERT_TRUE(EditSettingsPut(es));
    RegisterGlobalEscape();
  }
  // A dimension of the settings' direction straight into the drawing.
  void AddDim(int16_t direction, TVec3 p1, TVec3 p2, TVec3 line) {
    TDimSettings d = DimSettingsGet();
    d.DimDirection = direction;
    TEntRec e;
    DimEntityBuild(e, p1, p2, line, d);
    Add(e);
  }
  // Horizontal dimensions in drawing order, sorted by their first point.
  static std::vector<TEntRec> Dims() {
    std::vector<TEntRec> d = OfKind(VXEntDim);
    std::sort(d.begin(), d.end(), [](const TEntRec& a, const TEntRec& b) { return a.dim.dmpt1.x < b.dim.dmpt1.x; });
    return d;
  }
};

// The chain 0..2000..4000..5500 through the linear dimension command, then
// change, split and join through its keys, and undo back to the start.
TEST_F(DimEditSessionTest, AChainIsChangedSplitAndJoinedAndUndoneToTheStart) {
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(300);
  s.Key(315).Click(0, 0).Click(2000, 0).Click(1000, 800).Key(324).Click(4000, 0).Click(5500, 0).Key(349).Run();
  std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 3u);
  const float y = d[0].dim.dmpt3.y;
  const TDimSettings style = DimSettingsGet();

  // Change: the text below the line and no first extension line on the
  // two dimensions of the right.
  s.Key(347).Run();
  EXPECT_NE(s.Prompt().find(s.Msg(1025)), std::string::npos);
  EXPECT_EQ(s.KeyLabel(12), s.Msg(3897, 8));
  s.Key(322).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  s.Key(342).Run();
  EXPECT_EQ(s.Info(), s.Msg(710));
  EXPECT_EQ(DimSettingsGet().DimTextAbove, 0);  // entered into the settings while the command runs
  s.Key(349).Key(323).Key(315).Key(349).Run();
  EXPECT_EQ(s.Info(), s.Msg(701));
  s.Click(1900, -500).Click(6000, y + 500).Run();  // a window round the right two
  d = Dims();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].dim.dmtad, 1);
  EXPECT_EQ(d[0].dim.dmse1, 0);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(d[i].dim.dmtad, 0) << i;
    EXPECT_EQ(d[i].dim.dmse1, 1) << i;
  }
  EXPECT_EQ(UndoStepCount() - steps0, 3 + 2);  // one step for each changed dimension
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));  // back in the linear dimension
  EXPECT_EQ(DimSettingsGet().DimTextAbove, style.DimTextAbove);
  EXPECT_EQ(DimSettingsGet().DimSuppressExt1, style.DimSuppressExt1);

  // Split the middle dimension at 3000: two halves, the first without
  // extension line and mark at the split point.
  s.Key(322).Run();
  EXPECT_EQ(s.KeyLabel(1), s.Msg(5997, 8));
  EXPECT_EQ(s.Prompt(), "");  // no prompt of the linear dimension left over
  s.Key(315).Click(3000, y).Run();
  EXPECT_EQ(SelSetCount(10), 3);  // the whole chain is highlighted
  EXPECT_EQ(s.Prompt(), s.Msg(6000));
  s.Click(3000, 300).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Val(d[1].dim.dmpt2.x), 3000);
  EXPECT_EQ(Val(d[1].dim.dmpt2.y), 300);  // the point given is the new measured point
  EXPECT_EQ(d[1].dim.dmse2, 1);
  EXPECT_EQ(d[1].dim.nortmk, 1);
  EXPECT_NEAR(d[1].dim.dmdis, 1000, 0.01);
  EXPECT_EQ(Val(d[2].dim.dmpt1.x), 3000);
  EXPECT_EQ(Val(d[2].dim.dmpt2.x), 4000);
  EXPECT_EQ(d[2].dim.dmse1, 0);
  EXPECT_EQ(d[2].dim.nolftmk, 0);
  EXPECT_EQ(SelSetCount(10), 4);
  // At the joint nothing changes.
  s.Click(2000, y).Run();
  EXPECT_EQ(s.Info(), s.Msg(6004));
  EXPECT_EQ(Dims().size(), 4u);
  s.Key(349).Key(349).Run();
  EXPECT_EQ(SelSetCount(10), 0);

  // Join the first half back with the second at their common end.
  s.Key(316).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(6001));
  s.Click(2950, y).Run();
  d = Dims();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(Val(d[1].dim.dmpt1.x), 2000);
  EXPECT_EQ(Val(d[1].dim.dmpt2.x), 4000);
  EXPECT_EQ(d[1].dim.dmse2, 0);  // the far end's switches
  EXPECT_EQ(d[1].dim.nortmk, 0);
  s.Key(349).Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));

  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntDim).empty());
}

TEST_F(DimEditSessionTest, OnLeavingOnlyTheSettingsTheCommandSetArePutBack) {
  const TDimSettings style = DimSettingsGet();
  ASSERT_FALSE(ScanLayerSearchOn());
  for (int16_t leave : {349, 3}) {  // the exit keys, or a break
    ScriptedSession s(kLeft, kBottom, kScale);
    s.Start(314);
    s.Key(324).Key(316).Run();  // tick marks
    EXPECT_EQ(s.Info(), s.Msg(784));
    s.Key(319).Run();           // the tick size is asked
    EXPECT_EQ(s.Prompt(), s.Msg(716));
    s.Line("2").Run();
    EXPECT_FLOAT_EQ(DimSettingsGet().DimMarkSize, 2);
    s.Key(349).Key(320).Run();  // the layer search at the selection prompt
    EXPECT_TRUE(ScanLayerSearchOn());
    ASSERT_EQ(Dwg()->doubleLineMode, 0);
    s.Key(185).Run();  // a global key: double lines on
    EXPECT_EQ(Dwg()->doubleLineMode, 1);
    EXPECT_NE(s.Prompt().find(s.Msg(1025)), std::string::npos);  // the selection goes on
    // Meanwhile another way changes a setting this command did not set.
    TDimSettings other = DimSettingsGet();
    other.DimTextSize = 150;
    ASSERT_TRUE(DimSettingsPut(other));
    if (leave == 349) {
      s.Key(349);
      EXPECT_FALSE(s.Run());
    } else {
      s.Key(323).Key(3).Run();  // broken off in a sub-menu
    }
    const TDimSettings now = DimSettingsGet();
    EXPECT_EQ(now.DimMarkKind, style.DimMarkKind) << leave;
    EXPECT_FLOAT_EQ(now.DimMarkSize, style.DimMarkSize) << leave;
    EXPECT_FLOAT_EQ(now.DimTextSize, 150) << leave;
    EXPECT_TRUE(ScanLayerSearchOn()) << leave;
    EXPECT_EQ(Dwg()->doubleLineMode, 1) << leave;
    Dwg()->doubleLineMode = 0;
    ScanSetLayerSearch(false);
    ASSERT_TRUE(DimSettingsPut(style));
  }
}

TEST_F(DimEditSessionTest, PairKeysWithdrawAndLimitsExcludeTolerances) {
  AddDim(0, {0, 0, 0}, {2000, 0, 0}, {0, 600, 0});
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(314);
  s.Key(322).Key(341).Run();
  EXPECT_EQ(s.Info(), s.Msg(709));
  const size_t infos = s.InfoLog().size();
  s.Key(341).Run();  // the value it has, switch on: the property is withdrawn
  EXPECT_EQ(s.InfoLog().size(), infos);
  s.Key(349).Run();  // no text switch on: the text group is off
  s.Key(323).Key(343).Run();
  EXPECT_EQ(s.Info(), s.Msg(1787));
  EXPECT_EQ(s.KeyLabel(16), s.Msg(3920, 8));
  s.Key(344).Run();
  EXPECT_EQ(s.Info(), s.Msg(1784));
  EXPECT_EQ(s.KeyLabel(16), s.Msg(3558, 8));
  s.Key(345).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1782));
  s.Line("5").Run();
  EXPECT_GT(DimSettingsGet().DimTolPlus, 0);
  s.Key(349).Click(-500, -500).Click(2500, 1000).Run();
  const std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].dim.dmtol, 1);
  EXPECT_EQ(d[0].dim.dmlim, 0);
  EXPECT_GT(Val(d[0].dim.dmtolp), 0);
  EXPECT_EQ(d[0].dim.dmtad, 1);  // withdrawn: unchanged
  EXPECT_EQ(s.Info().rfind("1", 0), 0u);  // one dimension changed
}

TEST_F(DimEditSessionTest, TextsAreMovedByHandAndGivenBackTheirPlace) {
  AddDim(0, {0, 0, 0}, {2000, 0, 0}, {0, 600, 0});
  {
    TEntRec e = Dims()[0];  // unequal tolerances
    e.dim.dmtol = 1;
    e.dim.dmtolp = 10;
    e.dim.dmtolm = 5;
    ASSERT_TRUE(EntUpdate(e));
  }
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(314);
  s.Key(341).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1607));
  EXPECT_EQ(s.KeyLabel(1), s.Msg(6358, 8));
  s.Click(1000, 600).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1775));
  EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, 2 * 96);  // the box of a text with two tolerances
  s.Key(315).Run();  // the rotate switch asks the angle added to the computed one
  EXPECT_EQ(s.Prompt(), s.Msg(364));
  s.Line("45").Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1775));
  s.Click(2600, 900).Run();
  EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, 96);
  std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].dim.dmman, 1);
  EXPECT_EQ(d[0].dim.dmtad, 1);
  EXPECT_NEAR(Val(d[0].dim.dmtang), std::numbers::pi / 4, 1e-4);
  // Half a text size off the point, across the angle the text had.
  EXPECT_NEAR(Val(d[0].dim.dmtxtpt.x), 2600, 0.01);
  EXPECT_NEAR(Val(d[0].dim.dmtxtpt.y), 900 + 48, 0.01);
  EXPECT_EQ(s.Prompt(), s.Msg(1607));
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  // With the reset switch every pick gives the text back its automatic place.
  s.Key(315).Click(1000, 600).Run();
  EXPECT_EQ(Dims()[0].dim.dmman, 0);
  EXPECT_EQ(UndoStepCount() - steps0, 2);
  // A pick that finds no dimension is ignored.
  s.Click(5000, 4000).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1607));
  s.Key(349).Run();
  EXPECT_NE(s.Prompt().find(s.Msg(1025)), std::string::npos);
}

TEST_F(DimEditSessionTest, AChainTakesOnlyParallelDimensionsThatMeet) {
  // A, B, C horizontal (B meets C half a unit off), D vertical from C's free end.
  AddDim(0, {0, 0, 0}, {1000, 0, 0}, {0, 500, 0});
  AddDim(0, {1000, 0, 0}, {2500, 0, 0}, {0, 500, 0});
  AddDim(0, {2500.5f, 0, 0}, {4000, 0, 0}, {0, 500, 0});
  AddDim(1, {4000, 500, 0}, {4000, 1500, 0}, {4000, 0, 0});
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(318);
  s.Key(315).Click(1750, 500).Run();
  EXPECT_EQ(SelSetCount(10), 3);
  // Beyond C's free end: a dimension from C's end; C shows its second
  // extension line, so the new one shows none at the common point.
  s.Click(5000, 0).Run();
  std::vector<TEntRec> h = OfKind(VXEntDim);
  ASSERT_EQ(h.size(), 5u);
  const auto added = std::find_if(h.begin(), h.end(), [](const TEntRec& e) { return e.dim.dmpt2.x > 4500; });
  ASSERT_NE(added, h.end());
  const TEntRec n = *added;
  EXPECT_EQ(added - h.begin(), 3);  // directly behind C
  EXPECT_EQ(Val(n.dim.dmpt1.x), 4000);
  EXPECT_EQ(Val(n.dim.dmpt2.x), 5000);
  EXPECT_EQ(n.dim.dmse1, 1);
  EXPECT_EQ(n.dim.nolftmk, 1);
  EXPECT_NEAR(n.dim.dmdis, 1000, 0.01);
  EXPECT_EQ(SelSetCount(10), 4);
  s.Key(349).Key(349).Run();  // back to the menu
  EXPECT_EQ(SelSetCount(10), 0);

  // Joining at A's free end deletes A; B gets its extension line back there.
  {
    std::vector<TEntRec> d = Dims();
    TEntRec b = d[1];
    b.dim.dmse1 = 1;
    b.dim.nolftmk = 1;
    ASSERT_TRUE(EntUpdate(b));
  }
  s.Key(316).Click(20, 500).Run();
  std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(Val(d[0].dim.dmpt1.x), 1000);
  EXPECT_EQ(d[0].dim.dmse1, 0);
  EXPECT_EQ(d[0].dim.nolftmk, 0);
  // A dimension not near its end's pick does not join.
  s.Click(4000, 1000).Run();
  EXPECT_EQ(s.Info(), s.Msg(6002));
  EXPECT_EQ(OfKind(VXEntDim).size(), 4u);
  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(DimEditSessionTest, AnAlignedSplitPointIsMovedOntoTheMeasuredLine) {
  AddDim(2, {0, 0, 0}, {2000, 2000, 0}, {-500, 500, 0});
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(318);
  const std::vector<TEntRec> d0 = OfKind(VXEntDim);
  TVec3 pts[5];
  ASSERT_TRUE(DimensionPoints(d0[0], pts));
  const TVec3 mid{(pts[2].x + pts[3].x) / 2, (pts[2].y + pts[3].y) / 2, 0};
  s.Key(315).Click(mid.x, mid.y).Run();
  ASSERT_EQ(SelSetCount(10), 1);
  s.Click(1200, 800).Run();  // off the measured line y = x
  std::vector<TEntRec> d = OfKind(VXEntDim);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(Val(d[0].dim.dmpt2.x), 1000, 0.01);
  EXPECT_NEAR(Val(d[0].dim.dmpt2.y), 1000, 0.01);
  EXPECT_NEAR(Val(d[1].dim.dmpt1.x), 1000, 0.01);
  EXPECT_NEAR(d[0].dim.dmdis, std::sqrt(2.0f) * 1000, 0.05);
  // Joining the second part at the common end keeps it and deletes the first.
  s.Key(349).Key(349).Key(316).Run();
  ASSERT_TRUE(DimensionPoints(d[1], pts));
  s.Click(pts[2].x + 20, pts[2].y + 20).Run();  // inside the second part, near the common end
  d = OfKind(VXEntDim);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(Val(d[0].dim.dmpt1.x), 0, 0.01);
  EXPECT_NEAR(Val(d[0].dim.dmpt2.x), 2000, 0.01);
  // A dimension with no neighbour is deleted by a join.
  ASSERT_TRUE(DimensionPoints(d[0], pts));
  s.Click(pts[3].x, pts[3].y).Run();
  EXPECT_TRUE(OfKind(VXEntDim).empty());
}

// ---- Font attributes, colours and the text style form ----------------------------------

class DimFontSessionTest : public DimEditSessionTest {
 protected:
  // A horizontal dimension 0..2000 with the font attributes of a style.
  TEntRec AddStyled(bool trueType, bool withRecord) {
    TDimSettings d = DimSettingsGet();
    TEntRec e;
    DimEntityBuild(e, {0, 0, 0}, {2000, 0, 0}, {0, 600, 0}, d);
    e.dim.WinFont = trueType ? 1 : 0;
    TLineAttr pen;
    EntGetProps(e, pen);
    EXPECT_TRUE(EntAdd(e, pen, CurLayer()));
    TLogFontA lf;
    LogFontClear(lf);
    std::strcpy(lf.faceName, "DejaVu Sans");
    EXPECT_TRUE(TextFontAttrSet(e, withRecord, "Popis", lf, "TDejaVu Sans"));
    const TLglAddr at = e.own;
    EXPECT_TRUE(EntGet(e, at));
    return e;
  }
};

TEST_F(DimFontSessionTest, SplitsAndExtensionsCarryTheFontAttributes) {
  struct Case {
    bool trueType, withRecord;
    bool name, face;  // what the new parts carry
  } cases[] = {
      {false, false, true, false},  // a vector font: the style name alone
      {true, true, true, true},     // TrueType: the name, the font text and the record
      {true, false, false, false},  // TrueType without its record: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trueType * 2 + c.withRecord);
    AddStyled(c.trueType, c.withRecord);
    ScriptedSession s(kLeft, kBottom, kScale);
    s.Start(318);
    s.Key(315).Click(1000, 600).Click(500, 0).Click(3000, 0).Run();  // split at 500, extend to 3000
    const std::vector<TEntRec> d = Dims();
    ASSERT_EQ(d.size(), 3u);
    for (int i = 1; i < 3; ++i) {  // the second part of the split and the extension
      std::string name, face;
      EXPECT_EQ(TextFontAttrGetName(d[i], name), c.name) << i;
      if (c.name) {
        EXPECT_EQ(name, "Popis") << i;
      }
      EXPECT_EQ(TextFontAttrGetText(d[i], face), c.face) << i;
    }
    EXPECT_NEAR(Val(d[2].dim.dmpt2.x), 3000, 0.01);
    s.Key(349).Key(349).Key(349);
    EXPECT_FALSE(s.Run());
    for (TEntRec e : OfKind(VXEntDim)) ASSERT_TRUE(EntDelete(e));
  }
}

TEST_F(DimFontSessionTest, ASplitPartCanBeSplitAgainAtOnce) {
  AddStyled(false, false);
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(318);
  s.Key(315).Click(1000, 600).Click(1000, 0).Click(1500, 0).Run();
  const std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_NEAR(Val(d[1].dim.dmpt2.x), 1500, 0.01);
  EXPECT_EQ(d[1].dim.dmse2, 1);
  EXPECT_NEAR(Val(d[2].dim.dmpt1.x), 1500, 0.01);
  EXPECT_EQ(d[2].dim.dmse1, 0);
  EXPECT_EQ(SelSetCount(10), 3);
  EXPECT_EQ(UndoStepCount() - steps0, 2);
  s.Key(349).Key(349).Key(349);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(SelSetCount(10), 0);  // no highlight outlives the command
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  ASSERT_EQ(Dims().size(), 1u);
  EXPECT_NEAR(Val(Dims()[0].dim.dmpt2.x), 2000, 0.01);
  EXPECT_EQ(Dims()[0].dim.dmse2, 0);
}

bool StyleFormDouble(int16_t style, TChangeData& d) {
  EXPECT_EQ(style, 2);
  d.changeHeight = true;
  d.height = 150;
  d.changeAspect = true;
  d.aspect = 0.75f;
  return true;
}

TEST_F(DimFontSessionTest, ColoursStartFromThePenAndTheStyleFormGivesSizes) {
  AddDim(0, {0, 0, 0}, {2000, 0, 0}, {0, 600, 0});
  Dwg()->pen.color = 6;
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(314);
  s.Key(322).Key(344).Run();  // the style form is not in this build
  EXPECT_EQ(s.Info(), s.Msg(6997));
  EXPECT_FALSE(FnKeyBar().slot[15].on);  // its switch stays off
  DimChangeStyleForm() = StyleFormDouble;
  s.Key(344).Run();
  DimChangeStyleForm() = nullptr;
  s.Key(345).Run();  // the text colour: 0 is first the pen's colour
  EXPECT_EQ(DimSettingsGet().DimTextColour, 6);
  s.Key(319).Run();  // F5 of the colour keys: colour 5
  EXPECT_EQ(DimSettingsGet().DimTextColour, 5);
  s.Key(349).Key(324).Key(322).Key(317).Key(349).Run();  // the mark colour: 3
  EXPECT_EQ(DimSettingsGet().DimMarkColour, 3);
  s.Click(-500, -500).Click(2500, 1000).Run();
  const std::vector<TEntRec> d = Dims();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(Val(d[0].dim.txtclr), 5);
  EXPECT_EQ(Val(d[0].dim.ticclr), 3);
  EXPECT_FLOAT_EQ(Val(d[0].dim.dmtxtsz), 150);
  EXPECT_FLOAT_EQ(Val(d[0].dim.dmaspt), 0.75f);
  s.Key(349);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(DimSettingsGet().DimTextColour, 0);
  EXPECT_EQ(DimSettingsGet().DimMarkColour, 0);
}

}  // namespace
