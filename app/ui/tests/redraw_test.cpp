// Regeneration of a real drawing into the work window through the whole
// path (layer walk, fill pass, expansion, clipping, graphics driver), with
// its grids, layer order, breaks and the display-list mapping.
#include "kernel/expansion/redraw/redraw.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "shell/gdtcall.h"
#include "shell/libbindings.h"
#include "shell/screensink.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "app/ui/qxclipboard.h"
#include "app/ui/tests/programtexts.h"
#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/clipboard.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/hatch/fillpass.h"
#include "kernel/expansion/redraw/pixelrows.h"
#include "kernel/expansion/faces/polytri.h"
#include "kernel/expansion/tests/dimrecord.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "platform/gdi/gdi.h"
#include "testing/imagecompare.h"
#include "testing/infopanels.h"

namespace {

constexpr int kW = 320, kH = 240;

class RedrawTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    std::map<int, std::string> texts = FontStoreTextsWithTrueType();
    texts.insert({{68, "stop"}, {103, "grid too dense"}, {1171, "broken off"}});
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts(texts), 7000));
    ProgramTextsStart((dir_ / "defs.tmp").string());
    ASSERT_EQ(Open("REDRAW"), 0);
    gdi::SetDesktopSize(640, 480);
    KernelSettings->DeviceAspect = 1.0f;
    SetInfoPromptPort(&info);
    TMainDevices dev = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev.driverBound);
    w = dev.workWindow;
    ASSERT_GT(StartTestDevice(w, kW, kH), 0);
    KernelGlobals->GraphicsReady = 1;
    ASSERT_TRUE(CKernDllStart());
    ScreenSinkInstall();
    WorkingViewReset();
    DisplaySettings() = TDisplaySettings{};
    // 0..3200 x 0..2400 drawing units on the window.
    WorkViewSetPanZoom(0, 0, 0.1f, 0);
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    l.lyrFlagB = l.lyrFlagC = 0;  // no grids unless a test asks
    ASSERT_TRUE(PutLyr(l));
  }
  void TearDown() override {
    ScreenSinkRemove();
    CKernDllStop();
    GdtCallReset();
    SetInfoPromptPort(nullptr);
    DisplaySettings() = TDisplaySettings{};
    WorkingViewReset();
    ProgramTextsStop();
    DrawingDbTest::TearDown();
  }

  QImage Picture() {
    w->Paint();
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const gdi::COLORREF c = gdi::WindowPixel(w->Window(), x, y);
        img.setPixel(x, y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
      }
    return img;
  }
  // The palette index shown at drawing point (x, y).
  QRgb At(const QImage& img, float x, float y) {
    float px, py;
    WorldToScreen(x, y, px, py);
    return img.pixel(int(std::lround(px)), kH - int(std::lround(py)));
  }
  // True when the colour shows within a pixel of drawing point (x, y).
  bool Near(const QImage& img, float x, float y, QRgb c) {
    float px, py;
    WorldToScreen(x, y, px, py);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int X = int(std::lround(px)) + dx, Y = kH - int(std::lround(py)) + dy;
        if (X >= 0 && Y >= 0 && X < kW && Y < kH && img.pixel(X, Y) == c) return true;
      }
    return false;
  }
  QRgb Colour(int index) {
    const int32_t rgb = w->PaletteColorToRgb(int16_t(index));
    return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  }

  TEntRec Add(TEntRec e, int16_t colour, const TLglAddr& layer) {
    TLineAttr pen = Dwg()->pen;
    pen.color = colour;
    EXPECT_TRUE(EntAdd(e, pen, layer));
    return e;
  }
  TEntRec Line(float x1, float y1, float x2, float y2, int16_t colour, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    return Add(e, colour, layer);
  }
  TEntRec Circle(float x, float y, float r, int16_t colour, const TLglAddr& layer, float a0 = 0, float a1 = 0) {
    TEntRec e;
    EntInit(e, a0 == a1 ? VXEntCrc : VXEntArc);
    e.arc.Center = {x, y, 0};
    e.arc.Radius = r;
    e.arc.Startang = a0;
    e.arc.Endang = a1;
    e.arc.CCW = 1;
    return Add(e, colour, layer);
  }
  TEntRec Square(float x, float y, float s, int16_t colour, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntPly);
    const TVec3 p[4] = {{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}};
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i], e.ply.isln[i] = 1;
    e.ply.npnts = 4;
    return Add(e, colour, layer);
  }
  void Hole(TEntRec& poly, float x, float y, float s) { AddSquareHole(poly, x, y, s); }
  void FillAttr(TEntRec& e, int16_t colour) {
    TAtrRec a;
    AtrInit(a, 0);
    StrFromView(a.name, 12, "FILLCOLR");
    a.ival = colour;
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  }
  TEntRec Polyline(std::initializer_list<std::array<float, 3>> vs, int16_t colour, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntPln);
    for (const auto& v : vs) {
      TPolyvertRec p;
      PolyvertInit(p);
      p.kind = v[2] != 0 ? kVertArc : kVertStraight;
      p.bulge = v[2];
      p.point = {v[0], v[1], 0};
      EXPECT_TRUE(PolyvertAddTo(p, e.pln.firstVert, e.pln.lastVert, CurDwgFile()));
    }
    e.pln.pclos = 1;
    return Add(e, colour, layer);
  }
  void Grids(float s0, float s1) {
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    l.showdivs = {s0, s0, 0};
    l.shw1divs = {s1, s1, 0};
    l.lyrFlagB = s0 > 0;
    l.lyrFlagC = s1 > 0;
    ASSERT_TRUE(PutLyr(l));
  }

  // The info panel tells what it shows, as the main window's does, so that a
  // notice whose cause is gone can be taken off.
  struct ShowingPanels : InfoPanelsDouble {
    bool InfoShows(PCStr t) override { return !info.empty() && info.back() == StrStd(t); }
  } info;
  TGdtDLL* w = nullptr;
};

TEST_F(RedrawTest, TheTestDrawingMatchesItsReference) {
  const TLglAddr lyr = CurLayer();
  Dwg()->fillDisplay = 1;
  Grids(200, 800);
  TEntRec area = Square(300, 300, 1000, 3, lyr);
  Hole(area, 600, 600, 400);
  FillAttr(area, 5);
  TEntRec room = Polyline({{{1700, 300, 0}}, {{2900, 300, 0.4f}}, {{2900, 1300, 0}}, {{1700, 1300, 0}}}, 6, lyr);
  FillAttr(room, 9);
  for (int i = 0; i < 6; ++i) Line(200, 1600 + i * 120, 3000, 1700 + i * 100, int16_t(1 + i), lyr);
  Circle(800, 1000, 250, 11, lyr);
  Circle(2300, 1900, 350, 12, lyr);
  Circle(2300, 1900, 500, 13, lyr, 0.3f, 2.5f);
  RedrawDrawing(true);
  const QImage img = Picture();
  EXPECT_EQ(At(img, 450, 450), Colour(5));   // filled area
  EXPECT_EQ(At(img, 700, 700), Colour(0));   // its hole stays empty
  EXPECT_EQ(At(img, 2300, 800), Colour(9));  // the room's fill
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/redraw_plan.png"));
  // With the drawing's fill switch off the areas stay unfilled.
  Dwg()->fillDisplay = 0;
  Redraw();
  EXPECT_EQ(At(Picture(), 450, 450), Colour(0));
}

// A plan as the program shows it: texts in the vector font and in TrueType,
// dimensions with their texts in either, a filled room and a grid, all
// stored in the drawing and drawn by one regeneration.
TEST_F(RedrawTest, APlanWithTextsDimensionsAFillAndAGrid) {
  const int rgb[7][3] = {{255, 160, 60}, {255, 100, 255}, {120, 255, 120}, {90, 220, 255},
                         {160, 160, 255}, {255, 255, 90}, {255, 255, 255}};
  for (int i = 0; i < 7; ++i) w->SetPaletteRgb(int16_t(9 + i), int16_t(rgb[i][0]), int16_t(rgb[i][1]), int16_t(rgb[i][2]));
  w->SetPaletteRgb(1, 60, 60, 90);
  w->SetPaletteRgb(2, 40, 70, 40);
  w->RealizePalette();
  const TLglAddr lyr = CurLayer();
  Dwg()->fillDisplay = 1;
  Grids(200, 0);
  // The room: an outline filled without a hatch.
  TEntRec room = Square(300, 500, 1300, 15, lyr);
  FillAttr(room, 2);
  // A title in the vector font, the room's name in TrueType on its fill.
  Add(RomanText("Pl\xA0n p\xFD\xA1zem\xA1 1:100", 150, 2050, 200, 0, 15), 15, lyr);
  TEntRec name = RomanText("Lo\xA7nice", 420, 1350, 150, 0, 14);
  StoreInTrueType(name, lyr);
  TEntRec area = RomanText("24,5 m\xCA", 420, 1100, 150, 0, 11);
  StoreInTrueType(area, lyr);
  Add(RomanText("\x80 20 \x7F", 2050, 1450, 160, float(M_PI / 6), 12), 12, lyr);
  // The room's width in the vector font, its height with a TrueType text.
  auto dim = [&](int16_t kind, const TVec3& a, const TVec3& b, const TVec3& line, uint8_t above, int16_t colour) {
    TEntRec d;
    EntInit(d, VXEntDim);
    d.color = 13;
    LinearDimSet(d.dim, kind, a, b, line, 120, 60, 30, "roman");
    d.dim.arratio = 2;
    d.dim.dmtad = above;
    d.dim.txtclr = colour;
    d.dim.ticclr = 13;
    return d;
  };
  Add(dim(0, {300, 500, 0}, {1600, 500, 0}, {300, 250, 0}, 1, 9), 13, lyr);
  TEntRec height = dim(1, {1600, 500, 0}, {1600, 1800, 0}, {1850, 500, 0}, 0, 10);
  StoreInTrueType(height, lyr);

  RedrawDrawing(true);
  const QImage img = Picture();
  EXPECT_EQ(At(img, 350, 1750), Colour(2));  // the room's fill
  // Every text shows in its own colour where it stands.
  auto shows = [&](float x0, float y0, float x1, float y1, int colour) {
    float px0, py0, px1, py1;
    WorldToScreen(x0, y0, px0, py0);
    WorldToScreen(x1, y1, px1, py1);
    return ColourShows(img, QRect(QPoint(int(px0), kH - int(py1)), QPoint(int(px1), kH - int(py0))), Colour(colour));
  };
  EXPECT_TRUE(shows(150, 2050, 1500, 2250, 15));  // the title
  EXPECT_TRUE(shows(420, 1350, 1500, 1500, 14));  // the TrueType name
  EXPECT_TRUE(shows(420, 1100, 1000, 1250, 11));  // the TrueType area
  EXPECT_TRUE(shows(700, 250, 1200, 450, 9));     // the width's vector text
  EXPECT_TRUE(shows(1850, 900, 2050, 1400, 10));  // the height's TrueType text
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/redraw_texts_plan.png"));
}

TEST_F(RedrawTest, LayerOrderAndLayersThatAreOff) {
  const TLglAddr first = CurLayer();
  const TLglAddr second = NewLayer("B");
  // Both layers draw over the same place; the one drawn last shows.
  Line(0, 1200, 3200, 1200, 3, first);
  Line(0, 1200, 3200, 1200, 4, second);
  RedrawDrawing(true);
  EXPECT_EQ(At(Picture(), 1600, 1200), Colour(4));
  DisplaySettings().curLayerOrder = 1;  // current layer (the first) last
  RedrawDrawing(true);
  EXPECT_EQ(At(Picture(), 1600, 1200), Colour(3));
  LyrSetOn(first, false, false);
  DisplaySettings().curLayerOrder = 2;
  RedrawDrawing(true);
  EXPECT_EQ(At(Picture(), 1600, 1200), Colour(4));
  EXPECT_EQ(RedrawState(), 0);
}

TEST_F(RedrawTest, AScanIsErasedInsideTheDrawingBracket) {
  Line(0, 1200, 3200, 1200, 3, CurLayer());
  RedrawDrawing(true);
  EXPECT_TRUE(Near(Picture(), 1600, 1200, Colour(3)));
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetLayer(scan, CurLayer());
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  EXPECT_EQ(DrawScanBracketed(o, scan, false, 0, 1, false), 0);
  EXPECT_FALSE(Near(Picture(), 1600, 1200, Colour(3)));
}

TEST_F(RedrawTest, GridsTooDenseAreNotDrawn) {
  Grids(20, 20);  // 2 pixels with a minimum of 3
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 1u);  // grid 0 only tells
  EXPECT_EQ(info.info[0], "grid too dense");
  const QImage img = Picture();
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 7) ASSERT_EQ(img.pixel(x, y), Colour(0));
  // A redraw of the same view does not say it again over what a command
  // reported since; another view says it again, and so does the same view
  // after the grid was shown in between.
  RedrawDrawing(true);
  EXPECT_EQ(info.info.size(), 1u);
  WorkViewSetPanZoom(10, 0, 0.1f, 0);
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 2u);
  EXPECT_EQ(info.info[1], "grid too dense");
  // The grid shown again: the notice goes (the info line is emptied).
  WorkViewSetPanZoom(10, 0, 1.0f, 0);
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 3u);
  EXPECT_EQ(info.info[2], "");
  WorkViewSetPanZoom(10, 0, 0.1f, 0);
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 4u);
  EXPECT_EQ(info.info[3], "grid too dense");
  // A text written over the notice stays when the grid shows again.
  ShowInfoText(Str255("hotovo"));
  WorkViewSetPanZoom(10, 0, 1.0f, 0);
  RedrawDrawing(true);
  EXPECT_EQ(info.info.size(), 5u);
  // Switched off, the grid is not too dense either.
  WorkViewSetPanZoom(10, 0, 0.1f, 0);
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 6u);
  Grids(0, 0);
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 7u);
  EXPECT_EQ(info.info[6], "");
}

// The dots too dense, the crosses not: the crosses are drawn and the
// notice, grid 0's only, names the dot grid (the shipped text said the grid
// would not show while its crosses did).
TEST_F(RedrawTest, TheDotsTooDenseTheCrossesDrawnAndTheNoticeSaysWhich) {
  Grids(20, 800);
  RedrawDrawing(true);
  ASSERT_EQ(info.info.size(), 1u);
  EXPECT_EQ(info.info[0], "grid too dense");
  const QImage img = Picture();
  int lit = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) lit += img.pixel(x, y) != Colour(0);
  EXPECT_GT(lit, 20);  // the crosses
  std::ifstream f(std::string(AD_SOURCE_DIR) + "/data/messages/redraw_views.tsv");
  std::string line, text;
  while (std::getline(f, line))
    if (line.rfind("103\t", 0) == 0) text = line.substr(line.rfind('\t') + 1);
  EXPECT_NE(text.find("Rastr bodů"), std::string::npos) << text;
}

TEST_F(RedrawTest, TrianglesOfASquareWithAHole) {
  TEntRec sq = Square(0, 0, 100, 1, CurLayer());
  Hole(sq, 30, 30, 40);
  ASSERT_TRUE(EntGet(sq, sq.own));
  int16_t holes = 0;
  int32_t points = 0;
  CountChainItems(sq, holes, points);
  EXPECT_EQ(holes, 1);
  EXPECT_EQ(points, 8);
  struct TGot {
    int n = 0;
    double area = 0;
  } got;
  ASSERT_TRUE(TriangulateWithHoles(
      sq,
      [](const TEntRec& t, const TTriSource&, void* u) {
        TGot& g = *static_cast<TGot*>(u);
        ++g.n;
        const TVec3* p = t.ply.poly;
        g.area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) / 2;
        EXPECT_EQ(t.ply.npnts, 3);
      },
      &got));
  EXPECT_EQ(got.n, 8);
  EXPECT_NEAR(got.area, 100 * 100 - 40 * 40, 1e-2);
}

TEST_F(RedrawTest, PixelRowsAndColumns) {
  const uint8_t row[6] = {3, 4, 9, 9, 5, 6};
  PutPixelRow(10, 20, 15, row);
  uint8_t got[6] = {};
  GetPixelLine(true, 15, 20, got, 10);  // read backwards: the buffer runs from 15 to 10
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], row[5 - i]);
  // Skipped pixels keep what the screen shows.
  const uint8_t over[6] = {7, 9, 9, 7, 9, 9};
  PutPixelRowSkipping(10, 20, 15, 9, over);
  GetPixelLine(true, 10, 20, got, 15);
  const uint8_t want[6] = {7, 4, 9, 7, 5, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
  const uint8_t none[3] = {9, 9, 9};
  PutPixelRowSkipping(10, 20, 12, 9, none);
  GetPixelLine(true, 10, 20, got, 12);
  EXPECT_EQ(got[0], 7);
  // A column, and one pixel.
  GetPixelLine(false, 20, 10, got, 20);
  EXPECT_EQ(got[0], 7);
  EXPECT_THROW(GmSetStub(), std::runtime_error);
  // The extent step over a scan of the layer: the box of both lines.
  Line(100, 200, 300, 400, 1, CurLayer());
  Line(-50, 250, 10, 900, 1, CurLayer());
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetLayer(scan, CurLayer());
  TExtentBox box{1, {}, {}};
  EXPECT_EQ(ScanForEach(ExtentUnionStep, scan, &box), 0);
  EXPECT_EQ(box.first, 0);
  EXPECT_FLOAT_EQ(box.min.x, -50);
  EXPECT_FLOAT_EQ(box.max.y, 900);
}

// The same drawing regenerated through the display list, then replayed
// from it, shows the same picture.
TEST_F(RedrawTest, ReplayFromTheDisplayListShowsTheRegeneratedPicture) {
  GdtCallReset();
  KernelGlobals->Device1Name = "gfxdrv";
  TMainDevices dev = GdtBindMainDevices("gfxdrv", "displist", kW, kH);
  ASSERT_TRUE(dev.displayListBound);
  w = dev.workWindow;
  ASSERT_TRUE(GdtStartStep());
  ASSERT_TRUE(DplStartStep());
  for (int i = 0; i < 16; ++i) GdtSetPaletteRgb(int16_t(i), int16_t(i * 16), int16_t(255 - i * 16), 40);
  GdtSetPaletteRgb(0, 0, 0, 0);
  GdtRealizePalette();
  KernelGlobals->GraphicsReady = 1;
  KernelGlobals->ScreenAreas[1] = TScreenArea{0, 0, kW - 1, kH - 1};
  GdtState().dplMode = 2;
  ScreenSinkInstall();
  const TLglAddr lyr = CurLayer();
  for (int i = 0; i < 6; ++i) Line(200, 300 + i * 300, 3000, 400 + i * 300, int16_t(1 + i), lyr);
  Circle(1600, 1200, 700, 11, lyr);
  RedrawDrawing(true);
  const QImage regen = Picture();
  EXPECT_TRUE(Near(regen, 1600, 350, Colour(1)));
  GdtBar(0, 0, kW, kH, 0);
  RedrawFast();
  const QImage replay = Picture();
  EXPECT_TRUE(Near(replay, 1600, 350, Colour(1)));
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += regen.pixel(x, y) != replay.pixel(x, y);
  EXPECT_LT(differ, kW * kH / 200);
  // The list hides the layer it holds, and shows it again.
  TLyrRec l;
  ASSERT_TRUE(GetLyr(lyr, l));
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  DrawScan(o, l, false, 0, 1, false);
  EXPECT_FALSE(Near(Picture(), 1600, 350, Colour(1)));
  DrawScan(o, l, false, 1, 1, false);
  EXPECT_TRUE(Near(Picture(), 1600, 350, Colour(1)));
}

// Copying a selection to the clipboard: the two passes give a picture of
// the entities; entities that draw nothing leave the clipboard as it was.
TEST_F(RedrawTest, SelectedEntitiesAreCopiedToTheClipboard) {
  gdi::EnsureApplication();
  QGuiApplication::clipboard()->clear();
  QxClipboardInstall();
  ViewUpdateScreenMap();
  TEntRec a = Line(100, 100, 2000, 1500, 3, CurLayer());
  TEntRec empty;
  EntInit(empty, VXEntTxt);  // a text without characters draws nothing
  ASSERT_TRUE(EntAdd(empty, Dwg()->pen, CurLayer()));
  TEntScan none;
  ScanInitDefault(none);
  ScanSetEntity(none, empty.own);
  ClipboardCopyWalk(none);
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
  TEntScan one;
  ScanInitDefault(one);
  ScanSetEntity(one, a.own);
  ClipboardCopyWalk(one);
  const QImage pic = QGuiApplication::clipboard()->image();
  EXPECT_FALSE(pic.isNull());
  EXPECT_GT(pic.width(), 10);
  EXPECT_EQ(GdtState().outputKind, kOutScreen);
  ClipboardSetMaker(nullptr);
}

TEST(GridSnap, FarPointsSnapToTheirOwnGridPoint) {
  TMat4 to, from;
  MatrixRotateAt(TVec3{5, 5, 0}, to, from, 0);
  // 40,000 steps from the origin stays 40,000 steps: no clamping to 32767.
  TVec3 p{5 + 40000 * 10 + 3, 5 - 2, 0};
  SnapToGrid(p, 10, 10, to, from);
  EXPECT_FLOAT_EQ(p.x, 5 + 400000);
  EXPECT_FLOAT_EQ(p.y, 5);
  // A zero spacing leaves the coordinate.
  TVec3 q{12.3f, 7.7f, 0};
  SnapToGrid(q, 0, 5, to, from);
  EXPECT_NEAR(q.x, 12.3f, 1e-5);
  EXPECT_NEAR(q.y, 10, 1e-5);
  // Turned grids snap in their own axes.
  MatrixRotateAt(TVec3{0, 0, 0}, to, from, 3.14159265f / 2);
  TVec3 r{-9, 14, 0};
  SnapToGrid(r, 10, 10, to, from);
  EXPECT_NEAR(r.x, -10, 1e-4);
  EXPECT_NEAR(r.y, 10, 1e-4);
}

TEST(DplMapping, ZeroWindowKeepsTheMappingAndEdgeHints) {
  WorkingViewReset();
  FitWindowToScreenRange(TVec3{0, 0, 0}, TVec3{2000, 1000, 0});
  EXPECT_EQ(WorkingView().dlW, 32767);
  EXPECT_EQ(WorkingView().dlH, 16384);
  const float scale = WorkingView().dlScale;
  FitWindowToScreenRange(TVec3{5, 5, 0}, TVec3{5, 5, 0});
  EXPECT_EQ(WorkingView().dlScale, scale);
  int32_t mx, my;
  ASSERT_TRUE(WorldToScreenFits(2000, 1000, mx, my));
  EXPECT_EQ(mx, 32767);
  EXPECT_EQ(my, 16384);
  float x, y;
  DplWindowUnmap(mx, my, x, y);
  EXPECT_NEAR(x, 2000, 0.1);

  WorkingView().winMin = {-10, -10, 0};
  WorkingView().winMax = {10, 10, 0};
  EXPECT_EQ(EdgeHintCode(), 0);
  WorkingView().winMax.x = 700000;
  EXPECT_EQ(EdgeHintCode(), 1);
  WorkingView().winMin.y = -800000;
  EXPECT_EQ(EdgeHintCode(), 3);
  WorkingView().kind = 1;
  EXPECT_EQ(EdgeHintCode(), 0);
  WorkingViewReset();
  // The limit is message 2275 in metres; without a number 500 m.
  EdgeHintLimitInit();
  EXPECT_NEAR(DisplaySettings().edgeHintLimit, 500 / 0.00079375, 1);
}

}  // namespace
