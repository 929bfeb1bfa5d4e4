// The work window with the real graphics driver and display list loaded by
// name, on a headless window, and the device call layer over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dplbind.h"
#include "shell/gdtcall.h"
#include "shell/startup.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "drivers/include/devtable.h"

namespace {

constexpr int kW = 160, kH = 120;

class WorkWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::SetDesktopSize(320, 240);
    KernelSettings->DeviceAspect = 1.0f;
  }
  void TearDown() override { GdtCallReset(); }

  // A work window with gfxdrv bound and started, as the current device.
  TGdtDLL* OpenWindow() {
    auto* w = new TGdtDLL(kW, kH);
    SetCurrentDevice(w);
    EXPECT_TRUE(w->LoadDriver("gfxdrv.dll"));
    int16_t status = -1;
    EXPECT_GT(StartTestDevice(w, kW, kH, &status), 0);
    EXPECT_EQ(status, 0);
    return w;
  }

  gdi::COLORREF Colour(TGdtDLL* w, int index) {
    int32_t rgb = w->PaletteColorToRgb(int16_t(index));
    return gdi::RGB(uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16));
  }
  // The shown pixel at (x, y), y upwards (the active area is one row higher
  // than the image).
  gdi::COLORREF Shown(TGdtDLL* w, int x, int y) {
    w->Paint();
    return OnScreen(w, x, y);
  }
  // The same without painting: rubber bands are drawn into the window only.
  gdi::COLORREF OnScreen(TGdtDLL* w, int x, int y) { return gdi::WindowPixel(w->Window(), x, kH - y); }
  void ScreenMapping() {
    KernelGlobals->GraphicsReady = 1;
    SetWorldWindow(0, 0, 1000, 1000);
    SetScreenViewport(0, 0, kW - 1, kH - 1);
  }

  shelltest::KernelEnv env;
};

TEST_F(WorkWindow, BindsTheDriverByNameAndDrawsThroughTheDevice) {
  TGdtDLL* w = OpenWindow();
  EXPECT_TRUE(shelltest::Boxes().empty());
  EXPECT_TRUE(GdtHasPolygon());
  EXPECT_TRUE(GdtHasStretchBlt());
  EXPECT_TRUE(w->Initialised());
  EXPECT_EQ(w->RefCount(), 1u);

  GdtLine(10, 20, 100, 20, 3);
  EXPECT_EQ(Shown(w, 50, 20), Colour(w, 3));
  EXPECT_EQ(Shown(w, 50, 21), Colour(w, 0));
  EXPECT_EQ(Shown(w, 5, 20), Colour(w, 0));

  GdtBar(0, 0, 9, 9, 4);
  EXPECT_EQ(Shown(w, 5, 5), Colour(w, 4));

  // Exclusive-or drawn twice restores the picture.
  GdtSetDrawMode(1);
  GdtLine(0, 5, kW - 1, 5, 6);
  EXPECT_NE(OnScreen(w, 5, 5), Colour(w, 4));
  GdtLine(0, 5, kW - 1, 5, 6);
  GdtSetDrawMode(0);
  EXPECT_EQ(OnScreen(w, 5, 5), Colour(w, 4));
}

TEST_F(WorkWindow, ScreenLinesFollowTheTransformAndTheBackgroundRule) {
  TGdtDLL* w = OpenWindow();
  ScreenMapping();
  DrawScreenLine(5, 1, 0, 500, 1000, 500);  // y 500 -> 59.5 -> row 60
  EXPECT_EQ(Shown(w, 80, 60), Colour(w, 5));
  EXPECT_EQ(Shown(w, 80, 59), Colour(w, 0));

  // Mode 1 in the background colour draws in colour 0.
  GdtState().backgroundColour = 5;
  DrawScreenLine(5, 1, 0, 500, 1000, 500);
  EXPECT_EQ(Shown(w, 80, 60), Colour(w, 0));

  // Erasing draws the background colour, then colour 0.
  GdtState().backgroundColour = 2;
  DrawScreenLine(7, 1, 0, 250, 1000, 250);
  EXPECT_EQ(Shown(w, 80, 30), Colour(w, 7));
  DrawScreenLine(7, 0, 0, 250, 1000, 250);
  EXPECT_EQ(Shown(w, 80, 30), Colour(w, 0));

  // Rubber band: exclusive-or, twice restores.
  w->Paint();
  DrawScreenLine(9, -1, 0, 750, 1000, 750);
  EXPECT_EQ(OnScreen(w, 80, 89), Colour(w, 9));
  DrawScreenLine(9, -1, 0, 750, 1000, 750);
  EXPECT_EQ(OnScreen(w, 80, 89), Colour(w, 0));

  // Outside the world window nothing is drawn; with the device closed
  // nothing either.
  DrawScreenLine(3, 1, 1200, 0, 1200, 1000);
  DrawScreenLine(3, 1, 0, 1500, 1000, 1500);
  KernelGlobals->GraphicsReady = 0;
  DrawScreenLine(3, 1, 0, 100, 1000, 100);
  w->Paint();
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < kH; ++y) ASSERT_NE(gdi::WindowPixel(w->Window(), x, y), Colour(w, 3)) << x << "," << y;
}

TEST_F(WorkWindow, CoordinatesAreClampedTo16Bits) {
  struct Case {
    float in;
    int16_t out;
  };
  const Case cases[] = {{40000.f, 32767},  {-40000.f, -32768}, {32767.5f, 32767}, {-32768.5f, -32768},
                        {32766.4f, 32766}, {12.5f, 13},        {-12.5f, -13},     {0.49f, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampToScreenCoord(c.in), c.out) << c.in;

  // A line whose end lies at x 40000 reaches the driver as 32767, not
  // wrapped around to a negative value.
  TGdtDLL* w = OpenWindow();
  KernelGlobals->GraphicsReady = 1;
  SetWorldWindow(0, 0, 100000, 1000);
  SetScreenViewport(0, 0, 100000, 1000);
  float sx, sy;
  TransformPointRounded(40000, 30, sx, sy);
  EXPECT_EQ(sx, 32767.f);
  TransformPointRounded(40000.4f, 30.4f, sx, sy);
  EXPECT_EQ(sy, 30.f);
  DrawScreenLine(4, 1, 10, 30, 40000, 30);
  EXPECT_EQ(Shown(w, 150, 30), Colour(w, 4));
  EXPECT_EQ(Shown(w, 5, 30), Colour(w, 0));
}

TEST_F(WorkWindow, ScreenTransformInvertsAndKeepsAZeroScale) {
  SetWorldWindow(100, 200, 300, 400);
  SetScreenViewport(0, 0, 400, 100);
  float sx, sy, x, y;
  TransformPoint(200, 300, sx, sy);
  EXPECT_FLOAT_EQ(sx, 200);
  EXPECT_FLOAT_EQ(sy, 50);
  ScreenToWorld(sx, sy, x, y);
  EXPECT_FLOAT_EQ(x, 200);
  EXPECT_FLOAT_EQ(y, 300);

  // A zero-height world window keeps the previous vertical scale.
  SetWorldWindow(100, 200, 300, 200);
  EXPECT_FLOAT_EQ(GdtState().transform.ky, 0.5f);

  // A zero vertical scale leaves y as it was.
  SetWorldWindow(0, 0, 100, 100);
  SetScreenViewport(0, 10, 100, 10);
  EXPECT_FLOAT_EQ(GdtState().transform.ky, 0);
  x = 7, y = 7;
  ScreenToWorld(50, 99, x, y);
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(y, 7);

  // The aspect factor divides the stored viewport heights and scales y.
  KernelSettings->DeviceAspect = 2.0f;
  SetWorldWindow(0, 0, 100, 100);
  SetScreenViewport(0, 0, 100, 100);
  EXPECT_FLOAT_EQ(GdtState().transform.viewY2, 50);
  TransformPoint(0, 100, sx, sy);
  EXPECT_FLOAT_EQ(sy, 100);
}

TEST_F(WorkWindow, ResizeUpdatesTheActiveRectangleWhileRedrawIsOn) {
  TGdtDLL* w = OpenWindow();
  int fired = 0;
  w->SetOnResize([&](TGdtDLL* sender) {
    ++fired;
    sender->SetActiveRect();
  });
  int16_t x1, y1, x2, y2;
  GdtGetActiveRect(x1, y1, x2, y2);
  EXPECT_EQ(x2, kW);
  EXPECT_EQ(y2, kH);

  w->Resize(200, 100);  // redraw off: nothing fires
  EXPECT_EQ(fired, 0);
  GdtGetActiveRect(x1, y1, x2, y2);
  EXPECT_EQ(x2, kW);

  w->SetRedraw(true);
  w->SetRedraw(true);
  EXPECT_EQ(fired, 1);
  GdtGetActiveRect(x1, y1, x2, y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 200);
  EXPECT_EQ(y2, 100);

  w->Resize(120, 80);
  EXPECT_EQ(fired, 2);
  GdtGetActiveRect(x1, y1, x2, y2);
  EXPECT_EQ(x2, 120);
  EXPECT_EQ(y2, 80);
  // The driver draws into the new area: y upwards from its bottom row.
  GdtLine(0, 1, 119, 1, 3);
  w->Paint();
  EXPECT_EQ(gdi::WindowPixel(w->Window(), 60, 79), Colour(w, 3));

  w->SetRedraw(false);
  w->Resize(150, 90);
  EXPECT_EQ(fired, 2);
  // The kernel knows the window's size for centring and fitting views.
  EXPECT_EQ(KernelGlobals->WorkWidth, 150);
  EXPECT_EQ(KernelGlobals->WorkHeight, 90);
}

TEST_F(WorkWindow, InputIsHandedToTheInstalledHandlers) {
  TGdtDLL* w = OpenWindow();
  std::vector<std::string> seen;
  w->SetOnMouseDown([&](TGdtDLL*, int b, uint8_t, int16_t x, int16_t y) {
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  });
  w->SetOnKeyDown([&](TGdtDLL*, uint16_t& key, uint8_t) {
    seen.push_back("key " + std::to_string(key));
    key = 0;
  });
  w->MouseDown(1, 0, 12, 34);
  w->MouseUp(1, 0, 12, 34);  // no handler: nothing
  uint16_t key = 65;
  w->KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1 12,34", "key 65"}));
}

TEST_F(WorkWindow, DestroyingTheLastReferenceReleasesTheDeviceEntry) {
  int32_t before = P_GDIInfo.count;
  OpenWindow();
  EXPECT_EQ(P_GDIInfo.count, before + 1);
  // Starting again on the same window keeps its entry.
  int16_t status = 0;
  uint8_t result = 0;
  int16_t n = CurrentDevice()->GetDriverNumber();
  EXPECT_EQ(GdtInit(0, 0, 0, 0, 0, status, &result, nullptr, false), n);
  EXPECT_EQ(P_GDIInfo.count, before + 1);
  SetCurrentDevice(nullptr);
  EXPECT_EQ(P_GDIInfo.count, before);
}

TEST_F(WorkWindow, ALibraryWithoutTheRequiredEntriesDoesNotBind) {
  auto* w = new TGdtDLL(kW, kH);
  SetCurrentDevice(w);
  EXPECT_FALSE(w->LoadDriver("dllcase_testlib.dll"));
  // One box per missing required entry.
  EXPECT_EQ(shelltest::Boxes().size(), 24u);
  EXPECT_NE(shelltest::Boxes().back().find("TXT"), std::string::npos);
  EXPECT_FALSE(w->HasPolygon());
  EXPECT_FALSE(w->HasStretchBitBlt());
  EXPECT_EQ(w->StretchBitBlt(0, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, 0), 0);
  // Nothing reaches the missing entries.
  const int32_t counts[1] = {3};
  const int32_t pts[6] = {0, 0, 10, 0, 0, 10};
  w->Polygon(1, counts, pts, 3, 0);
  w->RealizePalette();
  GdtLine(0, 0, 10, 10, 3);
  w->Paint();
}

TEST_F(WorkWindow, AMissingLibraryShowsItsBox) {
  TMainDevices d = GdtBindMainDevices("nosuchdrv", "displist", kW, kH);
  ASSERT_NE(d.workWindow, nullptr);
  EXPECT_FALSE(d.driverBound);
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  // Named as the file it is on this system, in the written text of 2014.
  EXPECT_NE(shelltest::Boxes()[0].find("libnosuchdrv.so"), std::string::npos) << shelltest::Boxes()[0];
  EXPECT_EQ(shelltest::Boxes()[0].find(".dll"), std::string::npos) << shelltest::Boxes()[0];
  EXPECT_EQ(shelltest::Boxes()[0].rfind("VELMAR|Soubor \"libnosuchdrv.so\" nelze otev\xF8\xEDt: Chyba ", 0), 0u)
      << shelltest::Boxes()[0];
  EXPECT_EQ(CurrentDisplayList(), nullptr);  // no display list without a driver
}

TEST_F(WorkWindow, AnEmptyDevice1GivesItsMessageAndNoWorkWindow) {
  TMainDevices d = GdtBindMainDevices("  ", "displist", kW, kH);
  EXPECT_EQ(d.workWindow, nullptr);
  EXPECT_EQ(CurrentDevice(), nullptr);
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  const std::string& box = shelltest::Boxes()[0];
  EXPECT_EQ(box.rfind("VELMAR|", 0), 0u) << box;
  EXPECT_NE(box.find("voxt.cfg"), std::string::npos) << box;
  EXPECT_EQ(box.find("%s"), std::string::npos) << box;
}

TEST_F(WorkWindow, WithoutDevice2TheNoOpDisplayListIsCurrent) {
  KernelGlobals->Device1Name = "gfxdrv";
  TMainDevices d = GdtBindMainDevices("gfxdrv", "", kW, kH);
  ASSERT_TRUE(d.driverBound);
  EXPECT_FALSE(d.displayListBound);
  ASSERT_NE(CurrentDisplayList(), nullptr);
  EXPECT_FALSE(DplDriverFlag());
  int32_t id = 5;
  DplPick(id);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(DplPolyline(2, std::vector<int16_t>{0, 0, 5, 5}.data()), 0);

  EXPECT_TRUE(GdtStartStep());
  EXPECT_TRUE(KernelGlobals->GraphicsReady);
  StartupState().dplState = 7;
  EXPECT_TRUE(DplStartStep());
  EXPECT_EQ(StartupState().dplState, 0);
}

TEST_F(WorkWindow, Device2BindsTheDisplayListOverTheWorkWindowsDriver) {
  KernelGlobals->Device1Name = "gfxdrv";
  TMainDevices d = GdtBindMainDevices("gfxdrv", "displist", kW, kH);
  ASSERT_TRUE(d.driverBound);
  ASSERT_TRUE(d.displayListBound);
  EXPECT_TRUE(shelltest::Boxes().empty());
  EXPECT_TRUE(DplDriverFlag());

  ASSERT_TRUE(GdtStartStep());
  EXPECT_GT(d.workWindow->GetDriverNumber(), 0);
  ASSERT_TRUE(DplStartStep());
  EXPECT_GE(StartupState().dplState, 1);
  for (int i = 0; i < 16; ++i) GdtSetPaletteRgb(int16_t(i), int16_t(i * 16), int16_t(255 - i * 16), 40);
  GdtSetPaletteRgb(0, 0, 0, 0);
  GdtRealizePalette();
  GdtBar(0, 0, kW, kH, 0);

  // Recorded lines go through the display list, which draws them with the
  // same driver on the work window's slot.
  KernelGlobals->ScreenAreas[1] = TScreenArea{0, 0, kW - 1, kH - 1};
  GdtState().dplMode = 2;
  SetDrawArea(1);
  SetWorldWindow(0, 0, kW - 1, kH - 1);
  DrawScreenLine(6, 1, 0, 40, kW - 1, 40);
  EXPECT_EQ(Shown(d.workWindow, 80, 40), Colour(d.workWindow, 6));
  EXPECT_EQ(Shown(d.workWindow, 80, 41), Colour(d.workWindow, 0));
}

TEST_F(WorkWindow, DrawAreaKindsSetClipAndViewport) {
  TGdtDLL* w = OpenWindow();
  KernelGlobals->GraphicsReady = 1;
  TScreenArea* areas = KernelGlobals->ScreenAreas;
  areas[0] = TScreenArea{0, 0, kW - 1, kH - 1};
  areas[1] = TScreenArea{10, 10, 109, 89};
  SetWorldWindow(0, 0, 1000, 1000);
  SetScreenViewport(0, 0, kW - 1, kH - 1);
  TScreenTransform before = GdtState().transform;

  // Kind 0: the clip rectangle changes, the viewport stays.
  SetDrawArea(0);
  EXPECT_EQ(GdtState().transform.kx, before.kx);
  EXPECT_EQ(GdtState().transform.ky, before.ky);
  EXPECT_EQ(GdtState().active.x2, kW - 1);

  // Kind 1: area 1 becomes the viewport and clips the drawing.
  SetDrawArea(1);
  EXPECT_EQ(GdtState().areaWidth, 99);
  EXPECT_EQ(GdtState().areaHeight, 79);
  float sx, sy;
  TransformPoint(1000, 1000, sx, sy);
  EXPECT_FLOAT_EQ(sx, 109);
  EXPECT_FLOAT_EQ(sy, 89);
  w->SetClipRect();
  GdtLine(0, 50, kW - 1, 50, 3);
  w->ResetClipRect();
  EXPECT_EQ(Shown(w, 5, 50), Colour(w, 0));
  EXPECT_EQ(Shown(w, 50, 50), Colour(w, 3));
  EXPECT_EQ(Shown(w, 120, 50), Colour(w, 0));

  // Kind 2 cuts a quarter of area 2's width into area 3.
  SetDrawArea(2);
  EXPECT_EQ(areas[3].x1, 109 - 24);
  EXPECT_EQ(areas[3].x2, 109);
  EXPECT_EQ(areas[2].x2, 109 - 24 - 2);
  EXPECT_FLOAT_EQ(GdtState().quickViewOffset, 75);

  // Clearing area 1 fills it with the background colour.
  GdtState().backgroundColour = 5;
  SetDrawArea(1);
  ClearDrawArea();
  EXPECT_EQ(Shown(w, 50, 50), Colour(w, 5));
  EXPECT_EQ(Shown(w, 5, 5), Colour(w, 0));
}

TEST_F(WorkWindow, PixelTransformMapsPixelsOneToOne) {
  KernelGlobals->ScreenAreas[1] = TScreenArea{0, 0, 200, 100};
  SetWorldWindow(0, 0, 1000, 1000);
  SetScreenViewport(0, 0, 100, 100);
  TScreenTransform before = GdtState().transform;
  PixelTransformSet(false);
  EXPECT_EQ(GdtState().transform.kx, before.kx);
  EXPECT_EQ(GdtState().pixelArea.x2, 200);
  PixelTransformSet(true);
  float sx, sy;
  TransformPoint(37, 21, sx, sy);
  EXPECT_FLOAT_EQ(sx, 37);
  EXPECT_FLOAT_EQ(sy, 21);
}

TEST_F(WorkWindow, JournalIsWrittenInMode2Only) {
  EXPECT_FALSE(JournalWriteEnabled());
  GdtState().journalMode = 2;
  EXPECT_TRUE(JournalWriteEnabled());
  GdtState().journalMode = 1;
  EXPECT_FALSE(JournalWriteEnabled());
}

}  // namespace
