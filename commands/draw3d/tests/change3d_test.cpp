// The 3D change and explode commands: which fields each kind takes, which
// entities explode in each mode, and scripted sessions through the input
// gate that change a torus and a 3D line, explode a torus into lines and into
// polygons and undo back to the start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/draw3d/change3d.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/edit3d.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/tests/break_gate.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/model3d/menu3d.h"
#include "commands/draw3d/draw3dcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"

namespace {

constexpr int16_t kF1 = 315, kSF1 = 340, kSF10 = 349;

TEntRec Kind(int16_t kind) {
  TEntRec e{};
  EntInit(e, kind);
  return e;
}

TEST(Change3DFields, EachValueGoesWhereTheKindHasIt) {
  TChange3DValues v;
  v.segments1 = 12;
  v.segments2 = 7;
  v.contour = 2.5f;
  v.endOption = 0;
  v.colour = 5;
  for (uint8_t& f : v.flags) f = 1;
  struct Case {
    int16_t kind;
    int missing;  // segment 1, segment 2, contour factor, end option not applicable
  } cases[] = {{VXEntTor, 1}, {VXEntDom, 1}, {VXEntCyl, 2}, {VXEntAr3, 2}, {VXEntTrn, 2},
               {VXEntCnt, 2}, {VXEntSrf, 2}, {VXEntRev, 2}, {VXEntTxt, 4}, {VXEntPly, 4}};
  for (const Case& c : cases) {
    TEntRec e = Kind(c.kind);
    EXPECT_EQ(Change3DSetFields(v, e), c.missing) << "kind " << c.kind;
    EXPECT_EQ(e.color, 5) << "every kind takes the pen values";
  }
  TEntRec tor = Kind(VXEntTor);
  tor.sol.clos = 1;
  Change3DSetFields(v, tor);
  EXPECT_EQ(tor.sol.division1, 12);
  EXPECT_EQ(tor.sol.division2, 7);
  EXPECT_EQ(tor.sol.clos, 0);
  TEntRec cyl = Kind(VXEntCyl);
  Change3DSetFields(v, cyl);
  EXPECT_EQ(cyl.sol.division, 12);
  TEntRec srf = Kind(VXEntSrf);
  Change3DSetFields(v, srf);
  EXPECT_EQ(srf.srf.sdiv, 12);
  EXPECT_EQ(srf.srf.tdiv, 7);
  TEntRec cnt = Kind(VXEntCnt);
  Change3DSetFields(v, cnt);
  EXPECT_EQ(cnt.cnt.cdivs, 12);
  EXPECT_FLOAT_EQ(cnt.cnt.cstiff, 2.5f);
  TEntRec rev = Kind(VXEntRev);
  Change3DSetFields(v, rev);
  EXPECT_EQ(rev.rev.division1, 12);
  EXPECT_EQ(rev.rev.division2, 7);
  // Unflagged values stay.
  TChange3DValues none;
  TEntRec t = Kind(VXEntTor);
  t.color = 3;
  t.sol.division1 = 9;
  EXPECT_EQ(Change3DSetFields(none, t), 0);
  EXPECT_EQ(t.color, 3);
  EXPECT_EQ(t.sol.division1, 9);
  EXPECT_FALSE(Change3DAnyFlag(none));
}

TEST(Explode3DTakes, WhatEachModeExplodes) {
  TEntRec flat = Kind(VXEntLin);
  flat.lin.pt1 = {0, 0, 5};
  flat.lin.pt2 = {10, 0, 5};
  TEntRec sloped = flat;
  sloped.lin.pt2.z = 6;
  TEntRec text = Kind(VXEntTxt);
  TEntRec winText = text;
  winText.text.WinFontNum = 2;
  TEntRec flatCircle = Kind(VXEntCrc);
  TEntRec tallCircle = flatCircle;
  tallCircle.arc.hite = 3;
  TEntRec openArc = Kind(VXEntAr3);
  TEntRec closedArc = openArc;
  closedArc.sol.clos = 1;
  TEntRec marked = Kind(VXEntTor);
  marked.user0 = 100;
  struct Case {
    const char* what;
    TEntRec e;
    bool lines, polygons;
  } cases[] = {
      {"flat line", flat, true, false},         {"sloped line", sloped, true, true},
      {"text", text, true, false},              {"text in a window font", winText, false, false},
      {"flat circle", flatCircle, true, false}, {"circle with a height", tallCircle, true, true},
      {"open 3D arc", openArc, true, false},    {"closed 3D arc", closedArc, true, true},
      {"torus", Kind(VXEntTor), true, true},    {"slab", Kind(VXEntSlb), true, true},
      {"user word 100", marked, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Explode3DTakes(c.e, kExplodeLines), c.lines) << c.what;
    EXPECT_EQ(Explode3DTakes(c.e, kExplodePolygons), c.polygons) << c.what;
  }
}

class Change3DTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDraw3DCommands();
    RegisterView3DCommands();
    Create3DSettings() = TCreate3DSettings{};
    Explode3DMode() = kExplodeLines;
    TEditSettings es;
    EditSettingsDefaults(es);
    es.selMode = 2;  // selections by window
    ASSERT_TRUE(EditSettingsPut(es));
  }
  TEntRec Torus(float x, float y) {
    TCreate3DSettings k;
    k.tubeRadius = 20;
    k.segments = 8;
    k.segments2 = 6;
    TEntRec e{};
    TorusBuild({x, y, 0}, 100, 0, 6.2831853f, k, 0, 0, nullptr, e);
    TLineAttr pen = Dwg()->pen;
    pen.color = 4;
    pen.width = 3;
    EXPECT_TRUE(EntAdd(e, pen, CurLayer()));
    return e;
  }
  const TEntRec* Find(int16_t kind) {
    all_ = AllEntities();
    for (const TEntRec& e : all_)
      if (e.kind == kind) return &e;
    return nullptr;
  }
  std::vector<TEntRec> all_;
};

TEST_F(Change3DTest, SegmentsOfATorusAndA3DLineChangedAndUndone) {
  Torus(0, 0);
  TEntRec line{};
  EntInit(line, VXEntLn3);
  line.lin.pt1 = {300, 0, 0};
  line.lin.pt2 = {400, 0, 50};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, CurLayer()));
  ScriptedSession s;
  s.Start(1031);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3529, 8));
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5261)), std::string::npos) << s.Prompt();
  // A selection with no change flag on changes nothing.
  s.Click(-200, -200).Click(3000, 100).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1612));
  EXPECT_EQ(UndoStepCount(), 0);
  // Shift+F3: segment count 1, asked at once; 50 is cut to 36.
  s.Key(kSF1 + 2).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5264));
  s.Line("50").Run();
  EXPECT_EQ(s.KeyLabel(13), ScriptedSession::Msg(4470, 8));
  s.Click(-200, -200).Click(3000, 100).Run();
  EXPECT_EQ(s.Info().rfind("2", 0), 0u) << s.Info();
  // The count's word in its form for 2 to 4 ("2 prvky").
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(8931)), std::string::npos) << s.Info();
  ASSERT_NE(Find(VXEntTor), nullptr);
  EXPECT_EQ(Find(VXEntTor)->sol.division1, 36);
  ASSERT_NE(Find(VXEntLn3), nullptr);
  EXPECT_EQ(Find(VXEntLn3)->lin.pt2.z, 50) << "a 3D line has no segments";
  EXPECT_EQ(UndoStepCount(), 1);
  // The 3D line alone: one value does not fit.
  s.Click(250, -50).Click(3000, 100).Run();
  EXPECT_EQ(s.Info(), "1" + ScriptedSession::Msg(6356)) << s.Info();
  // F9 width on, 5; the torus alone reports its kind.
  s.Key(kF1 + 8).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5243));
  s.Line("5").Run();
  s.Key(kSF1 + 2).Run();  // segment count 1 off again
  // F8 line type: the line types on the keys with S10 alone to leave; F3
  // chooses the third.
  s.Key(kF1 + 7).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5239));
  s.Key(kF1 + 2).Run();
  EXPECT_EQ(s.KeyLabel(8), ScriptedSession::Msg(3471, 8));
  s.Click(-200, -200).Click(200, 200).Run();
  EXPECT_EQ(Find(VXEntTor)->linetype, 3);
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(6355), 0), 0u) << s.Info();
  EXPECT_EQ(Find(VXEntTor)->width, 5);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  // Undone to the start.
  while (UndoStepCount() > 0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Find(VXEntTor)->sol.division1, 8);
  EXPECT_EQ(Find(VXEntTor)->width, 3);
}

TEST_F(Change3DTest, ATorusExplodedIntoLinesAndPolygonsAndUndone) {
  const TEntRec torus = Torus(0, 0);
  Line(500, 0, 600, 0);
  ScriptedSession s;
  s.Start(1032);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3818, 8));
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(5200)), std::string::npos) << s.Prompt();
  s.Click(-200, -200).Click(200, 200).Run();
  EXPECT_EQ(CountKind(VXEntTor), 0);
  const int lines = CountKind(VXEntLn3);
  EXPECT_GT(lines, 8);
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5236), 0), 0u) << s.Info();
  for (const TEntRec& e : AllEntities()) {
    if (e.kind != VXEntLn3) continue;
    EXPECT_TRUE(LglAddrEqual(e.layer, torus.layer));
    EXPECT_EQ(e.color, 4);
    EXPECT_EQ(e.width, 3);
  }
  // Undone: the torus again, no lines.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntTor), 1);
  EXPECT_EQ(CountKind(VXEntLn3), 0);
  // F9: polygons. The flat 2D line is not exploded; the torus gives its
  // faces (more than the lines' count of one ring).
  s.Key(kF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5233));
  EXPECT_EQ(Explode3DMode(), kExplodePolygons);
  s.Click(-200, -200).Click(700, 200).Run();
  EXPECT_EQ(CountKind(VXEntTor), 0);
  EXPECT_EQ(CountKind(VXEntLin), 1);
  EXPECT_EQ(CountKind(VXEntPly), 8 * 6);
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(5236), 0), 0u) << s.Info();
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntPly) {
      EXPECT_EQ(e.color, 4);
      EXPECT_EQ(e.ply.slab, 0);
    }
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntTor), 1);
  EXPECT_EQ(CountKind(VXEntPly), 0);
}

// The 3D edit menu's F8 and F9 start change and explode; each comes back to
// the menu when it ends.
TEST_F(Change3DTest, TheEditMenuReachesChangeAndExplode) {
  RegisterModelMenuCommands();
  Torus(0, 0);
  ScriptedSession s;
  s.Start(kCmd3DEditMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(8), ScriptedSession::Msg(4815, 8));
  EXPECT_EQ(s.KeyLabel(9), ScriptedSession::Msg(3818, 8));
  s.Key(kF1 + 7).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3529, 8));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4491, 8));
  s.Key(kF1 + 8).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3818, 8));
  s.Click(-200, -200).Click(200, 200).Run();
  EXPECT_EQ(CountKind(VXEntTor), 0);
  EXPECT_GT(CountKind(VXEntLn3), 0);
  s.Key(kSF10).Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(4491, 8));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntTor), 1);
  EXPECT_EQ(CountKind(VXEntLn3), 0);
}

TEST_F(Change3DTest, ASlopedLineBecomesItsVerticalFace) {
  TEntRec e{};
  EntInit(e, VXEntLin);
  e.lin.pt1 = {0, 0, 0};
  e.lin.pt2 = {10, 0, 5};
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  TEntScan scan{};
  ScanInit(scan);
  UndoBeginStep();
  TExplode3DResult r = Explode3DAll(scan, kExplodePolygons);
  UndoEndStep(3818);
  // One: the polygon it made is not exploded again in the same walk.
  EXPECT_EQ(r.count, 1);
  EXPECT_FALSE(r.failed);
  ASSERT_EQ(CountKind(VXEntPly), 1);
  EXPECT_EQ(CountKind(VXEntLin), 0);
  const TEntRec* p = Find(VXEntPly);
  // The face between the two heights, from z 0 at the start to z 5.
  EXPECT_EQ(p->ply.npnts, 4);
  EXPECT_NEAR(p->ply.poly[1].z, 0, 1e-5);
  EXPECT_NEAR(p->ply.poly[2].z, 5, 1e-5);
  EXPECT_NEAR(p->ply.poly[2].x, 10, 1e-5);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntLin), 1);
}

// The break key stops both walks after the entity it was pressed at.
TEST_F(Change3DTest, TheBreakKeyStopsAfterTheCurrentEntity) {
  Torus(0, 0);
  Torus(500, 0);
  TEntScan scan{};
  ScanInit(scan);
  TChange3DValues v = Change3DInitial();
  v.flags[kChWidth] = 1;
  v.width = 9;
  BreakGate gate(1);
  SetKernelInputGate(&gate);
  UndoBeginStep();
  const TChange3DResult c = Change3DApply(scan, v);
  UndoEndStep(3529);
  EXPECT_TRUE(c.stopped);
  EXPECT_EQ(c.count, 1);
  int wide = 0;
  for (const TEntRec& e : AllEntities()) wide += e.width == 9;
  EXPECT_EQ(wide, 1);
  BreakGate again(1);
  SetKernelInputGate(&again);
  UndoBeginStep();
  const TExplode3DResult x = Explode3DAll(scan, kExplodeLines);
  UndoEndStep(3818);
  SetKernelInputGate(nullptr);
  EXPECT_TRUE(x.stopped);
  EXPECT_EQ(x.count, 1);
  EXPECT_EQ(CountKind(VXEntTor), 1);
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(CountKind(VXEntTor), 2);
  EXPECT_EQ(CountKind(VXEntLn3), 0);
  for (const TEntRec& e : AllEntities()) EXPECT_EQ(e.width, 3);
}

}  // namespace
