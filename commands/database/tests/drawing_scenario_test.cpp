// One drawing session through the input gate, as a user works: a closed
// polyline of lines and the three kinds of arc, hatched; a polygon cut as a
// hole into a slab; a symbol placed at two points; a zoom by window. The
// entity selection is a test double that answers from a queue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "commands/draw2d/input/contourinput.h"
#include "shell/dbstubs.h"
#include "shell/globalescape.h"
#include "shell/libstubs.h"
#include "commands/database/symplace.h"
#include "commands/database/symplacecmds.h"
#include "commands/database/tests/symbol_session.h"
#include "commands/draw2d/hatch/hatchcmd.h"
#include "commands/draw2d/hatch/holecmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/draw2d/tests/square_polygon.h"
#include "commands/draw2d/tests/subcmd_doubles.h"
#include "kernel/base/paths.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/tests/zoom_steps.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {

class DrawingScenarioTest : public SymbolSessionFixture {
 protected:
  void SetUp() override {
    SymbolSessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterContourInput();
    RegisterPolylineAndZoomCommands();
    RegisterSymbolPlaceCommands();
    SubCmdDoubles::Install();
    HatchSettings() = THatchSettings{};
    HoleMode() = 0;
    SymInsertSettings() = TSymInsertSettings{};
    const std::filesystem::path data =
        std::filesystem::path(AD_TEST_DATA_DIR).parent_path().parent_path().parent_path().parent_path() / "data";
    SetConfigPath(6, data.string() + "/");
    Dwg()->hatchPattern = "ANSI31";
    SetFourZoomSteps();
  }
};

TEST_F(DrawingScenarioTest, PolylineHatchHoleSymbolAndZoom) {
  // A closed polyline by icon code 118: a line, an arc through three points,
  // an arc around a centre and a tangent arc, then the exit key twice.
  TNumberArgRec code{118};
  s.Start(3003, &code);
  s.Click(0, 0).Click(1024, 0).Run();
  s.Key(kKeyF1 + 1).Click(1280, 256).Click(1024, 512).Key(kKeyShiftF10).Run();
  s.Key(kKeyF1).Click(768, 512).Click(512, 512).Key(kKeyShiftF10).Run();
  s.Key(kKeyF1 + 2).Click(256, 768).Key(kKeyShiftF10).Run();
  EXPECT_FALSE(s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run());
  auto plines = Ents(VXEntPln);
  ASSERT_EQ(plines.size(), 1u);
  EXPECT_EQ(plines[0].pln.pclos, 1);
  int arcs = 0, lines = 0;
  TPolyvertRec v;
  for (TLglAddr a = plines[0].pln.firstVert; !IsNil(a) && PolyvertGet(v, a, plines[0].pln.firstVert); a = v.next) {
    if (v.last) break;
    (PolyvertIsArc(v) ? arcs : lines) += 1;
  }
  EXPECT_EQ(arcs, 3);
  EXPECT_EQ(lines, 1);

  // Hatched at once through the hatch command.
  SubCmdDoubles::Selections().push_back({plines[0].own});
  s.Start(351);
  EXPECT_FALSE(s.Run());
  TAtrRec hatch;
  ASSERT_TRUE(EntGet(plines[0], plines[0].own));
  EXPECT_TRUE(EntGetHatch(plines[0], hatch));

  // A polygon cut as a hole into a slab.
  TEntRec slab = AddSquare(VXEntSlb, 2048, 0, 1024, 0, 100), cut = AddSquare(VXEntPly, 2304, 256, 256, 0, 100);
  SubCmdDoubles::Selections().push_back({cut.own});
  s.Start(1023);
  // The empty second selection answers Shift+F10: back to the host pick.
  EXPECT_FALSE(s.Click(3072, 512).Key(kKeyShiftF10).Run());
  ASSERT_TRUE(EntGet(slab, slab.own));
  EXPECT_EQ(HoleCount(slab), 1);
  EXPECT_TRUE(Ents(VXEntPly).empty());

  // A symbol placed at two points.
  TEntRec l{};
  EntInit(l, VXEntLin);
  l.lin.pt1 = TVec3{0, 2048, 0};
  l.lin.pt2 = TVec3{128, 2048, 0};
  ASSERT_TRUE(EntAdd(l, Dwg()->pen, DwgCurLayer()));
  ASSERT_TRUE(SelSetAdd(3, l));
  TEntScan set3;
  ScanInit(set3);
  ScanSetSelection(set3, 3);
  TSymRec sym{};
  ASSERT_TRUE(SymCreateFromScan(sym, set3, TVec3{0, 2048, 0}, ShortStr<63>("DOOR"), 1, 0, 0, 0, 0));
  TPtrPointArgRec place{&sym, 0, TVec3{0, 0, 0}};
  s.Start(416, &place);
  EXPECT_FALSE(s.Click(0, 1024).Click(512, 1024).Key(kKeyF1).Run());
  EXPECT_EQ(Ents(VXEntSym).size(), 2u);

  // Zoom by window onto the hatched polyline.
  ViewSetZoom(1.0f, 2);
  s.Start(512);
  EXPECT_FALSE(s.Click(0, 0).Click(1280, 768).Key(kKeyShiftF10).Run());
  EXPECT_FLOAT_EQ(ViewZoom(), 800.0f / 1280);
  float cx, cy;
  ViewCentre(cx, cy);
  EXPECT_NEAR(cx, 640, 1e-2);
  EXPECT_NEAR(cy, 384, 1e-2);
}

}  // namespace
