// A room of joined walls with a door, windows, a niche and a passage drawn
// through the whole path (wall lines, expansion, drawing primitives, screen
// sink, device call layer, graphics driver) into the work window's picture,
// compared with a reviewed reference image.

#include <gtest/gtest.h>

#include <string>

#include "app/shell/gdtcall.h"
#include "app/shell/screensink.h"
#include "app/shell/tests/shell_support.h"
#include "app/shell/tests/testdevice.h"
#include "app/shell/workwin.h"
#include "kernel/database/defstore.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/drawprims.h"
#include "kernel/expansion/wallexpand.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "platform/gdi/gdi_qt.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

constexpr int kW = 600, kH = 400;

class WallRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PathTablesAlloc());
    ASSERT_GT(PageCacheCreate(64), 0);
    ASSERT_TRUE(DefStoreCreate(Str255(tmp_.file("defs.tmp"))));
    ASSERT_TRUE(DwgSettingsAlloc());
    DwgSettingsDefaults();
    ASSERT_EQ(DwgWorkFileCreate(Str255(tmp_.file("work.tmp"))), 0);
    ASSERT_TRUE(DwgFirstLayerCreate());
    WallExpandInstall();

    gdi::SetDesktopSize(640, 480);
    dev_ = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, kW, kH), 0);
    const int rgb[3][3] = {{255, 255, 255}, {90, 220, 255}, {255, 160, 60}};
    for (int i = 0; i < 3; ++i)
      dev_.workWindow->SetPaletteRgb(int16_t(9 + i), int16_t(rgb[i][0]), int16_t(rgb[i][1]), int16_t(rgb[i][2]));
    dev_.workWindow->RealizePalette();
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    // Ten drawing units a pixel.
    SetWorldWindow(0, 0, 10 * (kW - 1), 10 * (kH - 1));
    SetScreenViewport(0, 0, kW - 1, kH - 1);
  }
  void TearDown() override {
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    PageCacheFree();
    PathTablesFree();
  }

  TEntRec Wall(float x1, float y1, float x2, float y2) {
    TEntRec e;
    EntInit(e, VXEntWall);
    WaCoInit(e.wall.Bound);
    WaCoSetLine(e.wall.Bound, TVec3{x1, y1, 0}, TVec3{x2, y2, 2800});
    e.wall.Bound.Width = 300;
    e.wall.Bound.Base = 0;
    e.wall.Bound.Hite = 2800;
    SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
    TLineAttr pen{9, 1, 1, 0, 314.96f, 0};
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    EXPECT_TRUE(EntAssignCadid(e));
    return e;
  }
  void Opening(TEntRec& wall, int16_t kind, float back, float front, uint16_t hinge, float depth) {
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = wall.wall.Bound;
    o.wopen.Bound.Back = wall.wall.Bound.Back + back;  // measured from the wall's start
    o.wopen.Bound.Front = wall.wall.Bound.Back + front;
    o.wopen.Bound.Hinge = hinge;
    o.wopen.Bound.Hite = 2000;
    o.wopen.Kind = kind;
    o.wopen.Depth = depth;
    o.color = kind <= 3 ? 10 : 11;
    o.linetype = 1;
    o.width = 1;
    ASSERT_TRUE(WallPartAdd(o, wall));
    ASSERT_TRUE(EntUpdate(wall));
  }
  void Draw(const TEntRec& stored) {
    TEntRec e;
    ASSERT_TRUE(EntGet(e, stored.own));
    TDrawOpts o;
    DrawSink().DrawOptsInitView(o);
    DrawEntOpts(o, e, 1, 0);
  }

  shelltest::KernelEnv env_;
  TestTempDir tmp_{"wallrender"};
  TMainDevices dev_;
};

TEST_F(WallRenderTest, RoomOfJoinedWallsWithOpenings) {
  // A room 4500 x 3000 on its wall axes, its corners mitred, and a wall
  // running into its right side.
  TEntRec s = Wall(500, 500, 5000, 500), e = Wall(5000, 500, 5000, 3500);
  TEntRec n = Wall(5000, 3500, 500, 3500), w = Wall(500, 3500, 500, 500);
  ASSERT_TRUE(WallJoinCorner(s, e, TVec3{5000, 500, 0}, false));
  ASSERT_TRUE(WallJoinCorner(e, n, TVec3{5000, 3500, 0}, false));
  ASSERT_TRUE(WallJoinCorner(n, w, TVec3{500, 3500, 0}, false));
  ASSERT_TRUE(WallJoinCorner(w, s, TVec3{500, 500, 0}, false));
  for (TEntRec* x : {&s, &e, &n, &w}) ASSERT_TRUE(EntUpdate(*x));
  TEntRec t = Wall(5600, 2000, 5000, 2000);
  ASSERT_TRUE(WallJoinTee(t, e, TVec3{5000, 2000, 0}, false, true));
  ASSERT_TRUE(EntUpdate(t) && EntUpdate(e));
  for (TEntRec* x : {&s, &e, &n, &w, &t}) ASSERT_TRUE(EntGet(*x, x->own));
  // Windows in the south and north walls, a door and a niche in the west
  // wall, a passage in the east wall.
  Opening(s, 3, 1200, 2400, 0, 150);
  Opening(s, 3, 3000, 4200, 0, 150);
  Opening(n, 3, 1500, 3000, 0, 150);
  Opening(w, 1, 600, 1500, 0, 300);
  Opening(w, 4, 2000, 2600, kHingeRight, 100);
  Opening(e, 5, 400, 1200, 0, 300);
  for (TEntRec* x : {&s, &e, &n, &w, &t}) Draw(*x);

  const QImage* img = gdi::WindowImage(dev_.workWindow->Window());
  ASSERT_NE(img, nullptr);
  const QImage picture = img->copy(0, 0, kW, kH);
  EXPECT_TRUE(testimage::ImageMatchesReference(picture, std::string(AD_TEST_DATA_DIR) + "/walls_with_openings.png"));
}

}  // namespace
