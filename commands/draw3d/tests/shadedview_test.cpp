// The shaded picture against the wireframe of the same view, drawn by the
// graphics driver into the work window: a slab with a tall tower on one
// side, seen in the isometric view, stands the same way up in both.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "shell/globalescape.h"
#include "shell/libbindings.h"
#include "shell/libstubs.h"
#include "shell/shadelib.h"
#include "shell/shelltexts.h"
#include "commands/view3d/viewcompass.h"
#include "commands/draw2d/views/zoomwindow.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "commands/view3d/shadecmds.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/workview.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"

namespace {

constexpr int kW = 320, kH = 240;

// The highest and lowest lit row of each column (-1 where none is lit).
struct Columns {
  std::vector<int> top = std::vector<int>(kW, -1), bottom = std::vector<int>(kW, -1);
  int lit = 0;
};

Columns LitColumns(const QImage& shot) {
  Columns c;
  const QRgb background = shot.pixel(0, 0);
  for (int x = 0; x < shot.width(); ++x)
    for (int y = 0; y < shot.height(); ++y) {
      if (shot.pixel(x, y) == background) continue;
      ++c.lit;
      if (c.top[x] < 0) c.top[x] = y;
      c.bottom[x] = y;
    }
  return c;
}

// Column by column, how many of the columns lit in both pictures are lit
// more than 3 pixels higher or lower in the one than in the other.
int ColumnsApart(const Columns& a, const Columns& b, int& compared) {
  int apart = 0;
  compared = 0;
  for (int x = 0; x < kW; ++x) {
    if (a.top[x] < 0 || b.top[x] < 0) continue;
    ++compared;
    if (std::abs(a.top[x] - b.top[x]) > 3 || std::abs(a.bottom[x] - b.bottom[x]) > 3) ++apart;
  }
  return apart;
}

class ShadedViewTest : public Draw3DSessionTest {
 protected:
  void SetUp() override {
    Draw3DSessionTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterGlobalEscape();
    RegisterShadeCommands();
    RegisterShellResourceTexts();
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    ShadeClose();
    Lev3Close();
    WorkingViewReset();
    shot_.Stop();
    Draw3DSessionTest::TearDown();
  }
  static void AddBox(TVec3 lo, TVec3 hi) {
    TEntRec e{};
    EntInit(e, 22);
    e.blk.spnt1 = lo;
    e.blk.spnt2 = {hi.x, lo.y, lo.z};
    e.blk.spnt3 = {lo.x, hi.y, lo.z};
    e.blk.spnt4 = {lo.x, lo.y, hi.z};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  }
  TWorkShot shot_;
};

TEST_F(ShadedViewTest, TheShadedPictureStandsTheWayTheWireframeOfTheSameViewStands) {
  AddBox({0, 0, 0}, {3000, 1000, 300});     // the slab
  AddBox({0, 0, 300}, {600, 1000, 2500});  // the tower on its left end
  KernelGlobals->WorkWidth = kW;
  KernelGlobals->WorkHeight = kH;
  IsometricView();
  TVec3 mn, mx, c;
  DwgExtents(mn, mx, c, 1);
  ExtentsWithMargin(mn, mx);
  ZoomToBox(mn, mx, true);

  // The wireframe, as the redraw draws it.
  shot_.Clear();
  for (TEntRec& e : AllEntities()) DrawEnt(e, 1, 0);
  const QImage wireShot = shot_.Shot();
  const Columns wire = LitColumns(wireShot);
  ASSERT_GT(wire.lit, 200);

  // The shaded picture, by the shading command's F1.
  KernelGlobals->Device3Name = "shadefill";
  ASSERT_TRUE(ShadeDeviceOpen());
  ShadeStart();
  ASSERT_EQ(KernelGlobals->ShadeDisplayKind, 0);
  shot_.Clear();
  ScriptedSession s;
  s.Start(1075);
  ASSERT_TRUE(s.Run());
  s.Key(kKeyF1).Run();
  const QImage shadedShot = shot_.Shot();
  const Columns shaded = LitColumns(shadedShot);
  ASSERT_GT(shaded.lit, wire.lit) << "the faces are filled";
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // Column by column the lit pixels reach as high and as low in both: the
  // tower's top is at the top of both pictures, the slab's foot below.
  int compared = 0, apart = 0;
  for (int x = 0; x < kW; ++x) {
    if (wire.top[x] < 0 || shaded.top[x] < 0) continue;
    ++compared;
    if (std::abs(wire.top[x] - shaded.top[x]) > 3 || std::abs(wire.bottom[x] - shaded.bottom[x]) > 3) ++apart;
  }
  ASSERT_GT(compared, kW / 2);
  EXPECT_LE(apart, compared / 20) << apart << " of " << compared << " columns differ in where they are lit";
  const int wireTop = *std::min_element(wire.top.begin(), wire.top.end(), [](int a, int b) {
    return b < 0 || (a >= 0 && a < b);
  });
  const int shadedTop = *std::min_element(shaded.top.begin(), shaded.top.end(), [](int a, int b) {
    return b < 0 || (a >= 0 && a < b);
  });
  EXPECT_NEAR(shadedTop, wireTop, 3) << "the tower's top";
}

// A house-like block (walls with a pitched roof of two sloped faces) in the
// isometric view: the hidden-line view of the drawing (command 1033, F1)
// and its shaded picture cover the same place, column by column, with the
// ridge at the top of both.
TEST_F(ShadedViewTest, TheShadedPictureCoversWhatTheHiddenLineViewDraws) {
  AddBox({0, 0, 0}, {3000, 2000, 1500});
  for (const auto& side : {std::array<TVec3, 4>{TVec3{0, 0, 1500}, {3000, 0, 1500}, {3000, 1000, 2500}, {0, 1000, 2500}},
                           std::array<TVec3, 4>{TVec3{0, 2000, 1500}, {3000, 2000, 1500}, {3000, 1000, 2500}, {0, 1000, 2500}}}) {
    TEntRec f{};
    EntInit(f, VXEntPly);
    f.ply.npnts = 4;
    for (int i = 0; i < 4; ++i) f.ply.poly[i] = side[size_t(i)], f.ply.isln[i] = 1;
    ASSERT_TRUE(EntAdd(f, Dwg()->pen, DwgCurLayer()));
  }
  KernelGlobals->WorkWidth = kW;
  KernelGlobals->WorkHeight = kH;
  IsometricView();
  TVec3 mn, mx, c;
  DwgExtents(mn, mx, c, 1);
  ExtentsWithMargin(mn, mx);
  ZoomToBox(mn, mx, true);

  shot_.Clear();
  {
    ScriptedSession h;
    h.Start(1033);
    ASSERT_TRUE(h.Run());
    h.Key(kKeyF1).Run();
  }
  const Columns hidden = LitColumns(shot_.Shot());
  ASSERT_GT(hidden.lit, 200) << "the hidden-line view draws the block";

  KernelGlobals->Device3Name = "shadefill";
  ASSERT_TRUE(ShadeDeviceOpen());
  ShadeStart();
  shot_.Clear();
  ScriptedSession s;
  s.Start(1075);
  ASSERT_TRUE(s.Run());
  s.Key(kKeyF1).Run();
  const Columns shaded = LitColumns(shot_.Shot());
  ASSERT_GT(shaded.lit, hidden.lit) << "the faces are filled";
  int compared = 0;
  const int apart = ColumnsApart(hidden, shaded, compared);
  ASSERT_GT(compared, kW / 3);
  EXPECT_LE(apart, compared / 20) << apart << " of " << compared << " columns differ in where they are lit";
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

}  // namespace
