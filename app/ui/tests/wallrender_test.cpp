// A room of joined walls with a door, windows drawn through the plan symbol
// of their linked record, a niche and a passage, its
// floor hatched around a column, and one wall's outline polyline hatched,
// drawn through the whole path (wall lines, hatch lines, expansion, drawing
// primitives, screen sink, device call layer, graphics driver) into the work
// window's picture, compared with a reviewed reference image; and the
// shading library's drawing procedures on the same device.

#include <gtest/gtest.h>

#include <string>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/shadeprocs.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/defstore.h"
#include "kernel/database/drawing.h"
#include "kernel/base/paths.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchfile.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/expansion/walls/walloutline.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "platform/gdi/gdi_qt.h"
#include "platform/sys/paths.h"
#include "testing/dbftable.h"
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
    SetConfigPath(6, plat::ProgramFolder());
    // The shipped symbols, and a table whose window record names the shipped
    // window plan symbol in the field of message 5916.
    SetConfigPath(kPathSymbol, plat::ProgramFolder() + "/sym/");
    SetConfigPath(kPathDbTables, tmp_.path() + "/");
    ShortStr<20> planField;
    GetMsgText16(5916, planField, planField.cap);
    ASSERT_FALSE(planField.empty());
    WriteDbfTable(tmp_.file("WINDOWS.dbf"), {{"KOD", 8}, {planField.str(), 40}}, {DbfTestRow{{"O120", "OKNA\\O120"}}});
    DbLinkCacheClear();

    gdi::SetDesktopSize(640, 480);
    dev_ = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, kW, kH), 0);
    const int rgb[4][3] = {{255, 255, 255}, {90, 220, 255}, {255, 160, 60}, {120, 200, 120}};
    for (int i = 0; i < 4; ++i)
      dev_.workWindow->SetPaletteRgb(int16_t(9 + i), int16_t(rgb[i][0]), int16_t(rgb[i][1]), int16_t(rgb[i][2]));
    dev_.workWindow->RealizePalette();
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    // Ten drawing units a pixel.
    SetWorldWindow(0, 0, 10 * (kW - 1), 10 * (kH - 1));
    SetScreenViewport(0, 0, kW - 1, kH - 1);
  }
  void TearDown() override {
    DbLinkCacheClear();
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DefStoreClose();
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
    if (kind == 3) {  // windows are linked to the window record by their plan link
      ShortStr<8> link;
      GetMsgText16(2748, link, link.cap);
      ASSERT_TRUE(EntSetDbLink(o, ShortStr<8>("WINDOWS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>("O120"),
                               link));
      ASSERT_TRUE(EntGet(wall, wall.own));
    }
  }
  // Hatches the entity with every line of a pattern of the shipped file as
  // an associative hatch in a colour.
  void Hatch(const TEntRec& e, const char* pattern, float scale, int16_t colour) {
    ShortStr<8> name(pattern);
    Dwg()->hatchPattern = name;
    FileCtl f;
    ASSERT_EQ(HatchFileOpen(f), 0);
    ASSERT_TRUE(HatchFileFind(f, name));
    TEntScan scan;
    ScanInit(scan);
    ScanSetChain(scan, e.own);
    scan.single = 1;
    THatchLineBlock block{};
    block.store = 1;
    int16_t brk = 0;
    int families = 0;
    while (HatchFileReadLine(f, block.line)) {
      HatchBoundary(TLineAttr{colour, 1, 1, 0, 314.96f, 0}, scan, block, 0, 0, TVec3{0, 0, 0}, 0, scale, 1, colour, 4,
                    DwgCurLayer(), TVec3{}, TVec3{}, 0, brk, 0);
      ++families;
    }
    HatchFileClose(f);
    EXPECT_GT(families, 0);
  }
  void Draw(const TEntRec& stored) {
    TEntRec e;
    ASSERT_TRUE(EntGet(e, stored.own));
    TDrawOpts o;
    DrawSink().DrawOptsInitView(o);
    o.showHatches = 1;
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

  // The floor inside the walls, hatched around a square column.
  TEntRec floor;
  EntInit(floor, VXEntPly);
  const float fx[4] = {650, 4850, 4850, 650}, fy[4] = {650, 650, 3350, 3350};
  floor.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) floor.ply.poly[i] = TVec3{fx[i], fy[i], 0}, floor.ply.isln[i] = 1;
  SetNil(floor.ply.firstHole), SetNil(floor.ply.lastHole);
  floor.color = 12;
  ASSERT_TRUE(EntAdd(floor, TLineAttr{12, 1, 1, 0, 314.96f, 0}, DwgCurLayer()));
  TEntRec column;
  const float cx[4] = {2600, 3100, 3100, 2600}, cy[4] = {1700, 1700, 2200, 2200};
  column.ply.npnts = 4;
  for (int i = 0; i < 4; ++i) column.ply.poly[i] = TVec3{cx[i], cy[i], 0}, column.ply.isln[i] = 1;
  ASSERT_TRUE(HoleAddTo(floor, column));
  ASSERT_TRUE(EntGet(floor, floor.own));
  Hatch(floor, "ANSI31  ", 2, 12);
  Draw(floor);
  // The south wall's outline as a polyline with its windows cut out,
  // hatched crosswise.
  TWallLines lines;
  WallLinesInit(s, lines);
  TLglAddr outline;
  ASSERT_TRUE(WallOutlinePolyline(s, lines, outline));
  TEntRec pl;
  ASSERT_TRUE(EntGet(pl, outline));
  Hatch(pl, "ANSI37  ", 0.6f, 11);
  Draw(pl);

  const QImage* img = gdi::WindowImage(dev_.workWindow->Window());
  ASSERT_NE(img, nullptr);
  const QImage picture = img->copy(0, 0, kW, kH);
  EXPECT_TRUE(testimage::ImageMatchesReference(picture, std::string(AD_TEST_DATA_DIR) + "/walls_with_openings.png"));
}

TEST_F(WallRenderTest, ShadingProceduresDrawIntoTheDevice) {
  ShadeDotProc(10, 10, 10);
  ShadeHLineProc(20, 40, 30, 11);
  const QImage* img = gdi::WindowImage(dev_.workWindow->Window());
  ASSERT_NE(img, nullptr);
  // The device counts rows from the bottom: count the pixels of each colour.
  int dots = 0, lines = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x) {
      const QColor c = img->pixelColor(x, y);
      if (c == QColor(90, 220, 255)) ++dots;
      if (c == QColor(255, 160, 60)) ++lines;
    }
  EXPECT_GE(dots, 1);
  EXPECT_GE(lines, 20);
}

}  // namespace
