// Placing symbols: the placement matrix, a reference placed by SymPlace, and
// command 416 placing copies at clicked points through the input gate until
// a function key ends it, each placement one undo step.
#include "commands/database/symplace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/libstubs.h"
#include "commands/database/symplacecmds.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entscan.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/matrix.h"

namespace {

class SymPlaceTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    SymSetBodyPort(&body_);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "work" / "UNDO1.JNL").string(),
                                 (dir_ / "work" / "REDO1.JNL").string()));
    RegisterSymbolPlaceCommands();
    SymInsertSettings() = TSymInsertSettings{};
    // A symbol of one line from (10, 0) to (30, 0), its origin at (10, 0).
    TEntRec l{};
    EntInit(l, VXEntLin);
    l.lin.pt1 = TVec3{10, 0, 0};
    l.lin.pt2 = TVec3{30, 0, 0};
    ASSERT_TRUE(EntAdd(l, Dwg()->pen, DwgCurLayer()));
    ASSERT_TRUE(SelSetAdd(3, l));
    TEntScan set3;
    ScanInit(set3);
    ScanSetSelection(set3, 3);
    ASSERT_TRUE(SymCreateFromScan(sym_, set3, TVec3{10, 0, 0}, ShortStr<63>("TABLE"), 1, 0, 0, 0, 0));
  }
  void TearDown() override {
    UndoJournalsClose();
    SymSetBodyPort(nullptr);
    SessionFixture::TearDown();
  }
  std::vector<TEntRec> References() {
    std::vector<TEntRec> out;
    TEntScan s;
    ScanInit(s);
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a) && EntGet(e, a); a = ScanNext(e, s))
      if (e.kind == VXEntSym) out.push_back(e);
    return out;
  }
  LineBody body_;
  TSymRec sym_{};
  ScriptedSession s;
};

TEST_F(SymPlaceTest, TheHandleLandsOnThePointScaledAndTurned) {
  SymInsertSettings().scaleX = SymInsertSettings().scaleY = 2;
  SymInsertSettings().z = 7;
  TMat4 m;
  SymPlaceMatrix(TVec3{5, 0, 0}, float(M_PI / 2), TVec3{100, 50, 0}, m);
  TVec3 h;
  MatrixTransform(TVec3{5, 0, 0}, m, h);
  EXPECT_NEAR(h.x, 100, 1e-3);
  EXPECT_NEAR(h.y, 50, 1e-3);
  EXPECT_NEAR(h.z, 7, 1e-3);
  TVec3 q;
  MatrixTransform(TVec3{6, 0, 0}, m, q);  // one unit along x: two units along y
  EXPECT_NEAR(q.x, 100, 1e-3);
  EXPECT_NEAR(q.y, 52, 1e-3);

  UndoBeginStep();
  ASSERT_TRUE(SymPlace(sym_, false, TVec3{0, 0, 0}, 0, TVec3{100, 50, 0}));
  UndoEndStep(kUndoSymPlace);
  const auto refs = References();
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_TRUE(LglAddrEqual(refs[0].sym.symdef, sym_.own));
  EXPECT_NEAR(refs[0].sym.modmat.m[12], 100, 1e-3);
}

TEST_F(SymPlaceTest, PlacingGoesOnUntilAFunctionKeyEndsIt) {
  const int steps = UndoStepCount();
  TPtrPointArgRec rec{&sym_, -1, TVec3{0, 0, 0}};
  s.Start(416, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(30));
  EXPECT_EQ(rec.left, 0);
  s.Click(512, 512).Click(1024, 512).Run();
  ASSERT_EQ(References().size(), 2u);
  EXPECT_EQ(UndoStepCount(), steps + 2) << "each copy is an undo step of its own";
  EXPECT_FALSE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(rec.left, kKeyF1 + 1);

  // Two-point rotation: the second point gives the angle.
  SymInsertSettings().twoPoint = 1;
  s.Start(416, &rec);
  s.Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1588));
  s.Click(0, 512).Run();
  const auto refs = References();
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_NEAR(refs[2].sym.modmat.m[1], 1, 1e-3) << "turned a quarter";
}

}  // namespace
