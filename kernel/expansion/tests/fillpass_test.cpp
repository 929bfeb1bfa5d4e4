// The area-fill pass on a real open drawing, with a screen that records the
// filled polygons: the fill attribute, symbols, layer order and the fill
// selection set.
#include "kernel/expansion/hatch/fillpass.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/areas/entfill.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

namespace {

// Runs the area-fill passes over small drawings and checks which polygons reach the screen, in
// which order and colour. The recorder takes the place of the screen port and keeps a copy of what
// it is handed. The fixture installs it, and a test then adds entities, calls a pass and reads the
// record. Screen port and display settings are global, so the fixture resets both before and after
// a test.
struct FillRecorder : TNullScreenPort {
  struct TFill {
    int16_t colour;
    std::vector<float> xy;
  };
  std::vector<TFill> fills;
  void FillPolygon(int16_t colour, const float* xy, int32_t n) override {
    // n counts points, so xy holds 2 * n floats. They are copied because the tests read them after
    // the pass has returned.
    fills.push_back({colour, std::vector<float>(xy, xy + 2 * n)});
  }
};

class FillPass : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("FILLP"), 0);
    ExpandPortSet(nullptr);
    ScreenPortSet(&screen);
    DisplaySettings() = TDisplaySettings{};
  }
  void TearDown() override {
    // Uninstalls the recorder while it still exists: the port holds a pointer to a member of this
    // fixture.
    ScreenPortSet(nullptr);
    DisplaySettings() = TDisplaySettings{};
    DrawingDbTest::TearDown();
  }
  // A negative fill leaves the square without a fill attribute; 0 and above is stored as the
  // attribute's value.
  TEntRec Square(float x, float s, const TLglAddr& layer, int16_t fill) {
    TEntRec e;
    EntInit(e, VXEntPly);
    const TVec3 p[4] = {{x, 0, 0}, {x + s, 0, 0}, {x + s, s, 0}, {x, s, 0}};
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i], e.ply.isln[i] = 1;
    e.ply.npnts = 4;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, layer));
    if (fill >= 0) {
      TAtrRec a;
      AtrInit(a, 0);
      SetFillColorAtrName(a.name, 12);
      a.ival = fill;
      EXPECT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
      // EntAdd stored the entity before it had an attribute, so the new chain ends must be written
      // back.
      EXPECT_TRUE(EntUpdate(e));
    }
    return e;
  }
  std::vector<int16_t> Colours() {
    std::vector<int16_t> c;
    for (const auto& f : screen.fills) c.push_back(f.colour);
    // Emptied here so that the next pass in the same test is judged on its own polygons.
    screen.fills.clear();
    return c;
  }
  FillRecorder screen;
};

TEST_F(FillPass, OnlyMarkedEntitiesOfVisibleLayersInLayerOrder) {
  const TLglAddr first = CurLayer(), second = NewLayer("B"), third = NewLayer("C");
  Square(0, 10, first, 4);
  Square(20, 10, first, -1);  // no attribute: not filled
  Square(40, 10, second, 5);
  Square(60, 10, third, 6);
  LyrSetOn(third, false, false);
  FillPassLayers(1);
  EXPECT_EQ(FillStatus(), 0);
  EXPECT_EQ(Colours(), (std::vector<int16_t>{4, 5}));
  DisplaySettings().curLayerOrder = 1;  // the current layer last
  FillPassLayers(1);
  EXPECT_EQ(Colours(), (std::vector<int16_t>{5, 4}));
  DisplaySettings().curLayerOrder = 0;  // first
  // Now the second layer is current and goes first, so 5 leads again, this time by the opposite
  // rule.
  DwgSetCurLayer(second);
  FillPassLayers(1);
  EXPECT_EQ(Colours(), (std::vector<int16_t>{5, 4}));
}

TEST_F(FillPass, SymbolMembersAreFilledUnderTheInstanceMatrix) {
  const TLglAddr layer = CurLayer();
  TSymRec def;
  ASSERT_TRUE(SymAppend(ShortStr<63>("ROOM"), def));
  TEntRec member = Square(0, 10, layer, 7);
  ASSERT_TRUE(SymAddEnt(def, member, TVec3{0, 0, 0}, TVec3{10, 10, 0}));
  // With the square itself gone, the single fill expected below can only come through the
  // instance.
  ASSERT_TRUE(EntDelete(member));  // only the symbol's copy stays
  TEntRec inst;
  EntInit(inst, VXEntSym);
  inst.sym.symdef = def.own;
  MatrixUnit(inst.sym.modmat);
  // Element 12 is the shift along x, so the corner at x = 0 lands on 100.
  inst.sym.modmat.m[12] = 100;
  ASSERT_TRUE(EntAdd(inst, Dwg()->pen, layer));
  screen.fills.clear();
  FillPassLayers(1);
  ASSERT_EQ(screen.fills.size(), 1u);
  EXPECT_EQ(screen.fills[0].colour, 7);
  EXPECT_FLOAT_EQ(screen.fills[0].xy[0], 100);  // moved with the instance
}

TEST_F(FillPass, SelectionSetPassOnlyForASetNumber) {
  TEntRec e = Square(0, 10, CurLayer(), -1);
  ASSERT_TRUE(SelSetAdd(3, e));
  // One number below the sets and one above them: both mean that no set is filled.
  for (int16_t none : {int16_t(-1), int16_t(16)}) {
    DisplaySettings().fillSelSet = none;
    FillPassSelSet(1);
    EXPECT_TRUE(screen.fills.empty());
  }
  DisplaySettings().fillSelSet = 3;
  FillPassSelSet(1);
  // The square has no fill attribute, so the set pass takes the entity's own colour.
  EXPECT_EQ(Colours(), (std::vector<int16_t>{e.color}));
}

}  // namespace
