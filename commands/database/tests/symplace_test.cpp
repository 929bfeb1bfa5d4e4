// Placing symbols: the placement matrix, a reference placed by SymPlace,
// command 416 placing copies at clicked points through the input gate until
// a function key ends it, each placement one undo step.
#include "commands/database/symplace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "shell/libstubs.h"
#include "commands/database/symplacecmds.h"
#include "commands/database/tests/symbol_session.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entscan.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/geometry/matrix.h"

namespace {

class SymPlaceTest : public SymbolSessionFixture {
 protected:
  void SetUp() override {
    SymbolSessionFixture::SetUp();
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
  std::vector<TEntRec> References() { return Ents(VXEntSym); }
  TSymRec sym_{};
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

namespace {

// Command 415 on a library page whose first cell holds the symbol: a left
// click puts the symbol's origin on the placing points, a right click the
// symbol point clicked in the cell.
class SymPageInsertTest : public SymPlaceTest {
 protected:
  void SetUp() override {
    SymPlaceTest::SetUp();
    // The page path is kept in 80 characters (Short).
    pageDir_ = dir_ / "pages";
    std::filesystem::create_directories(pageDir_);
    const std::string path = Short(dir_, "pages/page1.pag");
    std::ofstream(path, std::ios::binary) << ScriptedSession::Msg(18) << "\r\n\r\n2\r\n3\r\nSMAKER\r\n*\r\nTABLE\r\n";
    KernelGlobals->SymPagePath = path;
    KernelGlobals->SymPageName = "page1.pag";
    KernelGlobals->ScreenAreas[2] = TScreenArea{0, 0, 300, 600};
    KernelGlobals->ScreenAreas[3] = TScreenArea{300, 0, 400, 600};  // 100 wide
    KernelGlobals->SymPageCols = 2;
    KernelGlobals->SymPageRows = 3;
    KernelGlobals->SymPageShown = 1;
  }
  void TearDown() override {
    KernelGlobals->SymPageShown = 0;
    std::filesystem::remove_all(pageDir_);
    SymPlaceTest::TearDown();
  }
  // The handle the placed reference was given: the symbol point that lies
  // on the insertion point.
  TVec3 PlacedHandle(const TEntRec& ref, const TVec3& at) {
    return TVec3{at.x - ref.sym.modmat.m[12], at.y - ref.sym.modmat.m[13], 0};
  }
  std::filesystem::path pageDir_;
};

TEST_F(SymPageInsertTest, TheButtonDecidesTheHandle) {
  // In the first cell (page coordinates 0..50 by 400..600), right of its middle.
  TVec3 cell{0, 0, 0};
  ScreenToDwgPoint(35 + SymPageFrame().offset, 500, cell.x, cell.y);
  struct Case {
    int16_t button;
    bool origin;
  } cases[] = {{1, true}, {2, false}};
  ShortStr<63> name;
  ASSERT_EQ(SymPageNameAt(cell, name), 0);
  ASSERT_EQ(name.str(), "TABLE");
  for (const Case& c : cases) {
    TPointOnlyArgRec rec{cell, 0};
    KernelGlobals->LastButton = c.button;
    s.Start(415, &rec);
    ASSERT_TRUE(s.Run()) << "placing waits for its point";
    EXPECT_FALSE(s.Click(1024, 1024).Key(kKeyF1 + 2).Run());
    EXPECT_EQ(rec.result, kKeyF1 + 2) << "the key that ended the placing";
    const auto refs = References();
    ASSERT_FALSE(refs.empty());
    const TVec3 h = PlacedHandle(refs.back(), TVec3{1024, 1024, 0});
    if (c.origin) {
      EXPECT_NEAR(h.x, 0, 1e-3);
      EXPECT_NEAR(h.y, 0, 1e-3);
    } else {
      // Snapped onto the line of the symbol (0..20 along x, y 0).
      EXPECT_NEAR(h.y, 0, 1e-2);
      EXPECT_GT(h.x, 0.5f);
      EXPECT_LE(h.x, 20.01f);
    }
  }
  // Outside every cell nothing happens.
  TPointOnlyArgRec rec{TVec3{10, 10, 0}, 0};
  KernelGlobals->LastButton = 1;
  s.Start(415, &rec);
  EXPECT_FALSE(s.Run());
}

}  // namespace
