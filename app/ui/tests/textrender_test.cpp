// Texts in the program's vector font and in a TrueType font, and a
// dimension, drawn through the whole path (expansion, drawing primitives,
// screen sink, device call layer, graphics driver) into the work window's
// picture, compared with a reviewed reference image.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/shell/gdtcall.h"
#include "app/shell/screensink.h"
#include "app/shell/tests/shell_support.h"
#include "app/shell/tests/testdevice.h"
#include "app/shell/workwin.h"
#include "kernel/base/charconv.h"
#include "kernel/database/defstore.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/drawprims.h"
#include "kernel/expansion/stroketext.h"
#include "platform/gdi/gdi_qt.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

constexpr int kW = 600, kH = 300;

class TextRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PathTablesAlloc());
    SetConfigPath(5, plat::ProgramFolder() + "fonts/");
    ASSERT_GT(PageCacheCreate(64), 0);
    ASSERT_TRUE(DefStoreCreate(Str255(tmp_.file("defs.tmp"))));
    ASSERT_TRUE(FontTableAlloc());
    ASSERT_TRUE(FontTableReset());
    ASSERT_TRUE(DwgSettingsAlloc());
    DwgSettingsDefaults();
    ASSERT_EQ(DwgWorkFileCreate(Str255(tmp_.file("work.tmp"))), 0);
    ASSERT_TRUE(DwgFirstLayerCreate());
    KeyConvInitFrom("");
    TextExpandInstall();
    KernelGlobals->UnitFormat = 7;  // millimetres

    gdi::SetDesktopSize(640, 480);
    dev_ = GdtBindMainDevices("gfxdrv", "", kW, kH);
    ASSERT_TRUE(dev_.driverBound);
    ASSERT_GT(StartTestDevice(dev_.workWindow, kW, kH), 0);
    // Colours that tell the pieces apart.
    const int rgb[7][3] = {{255, 160, 60}, {255, 100, 255}, {120, 255, 120}, {90, 220, 255},
                           {160, 160, 255}, {255, 255, 90}, {255, 255, 255}};
    for (int i = 0; i < 7; ++i)
      dev_.workWindow->SetPaletteRgb(int16_t(9 + i), int16_t(rgb[i][0]), int16_t(rgb[i][1]), int16_t(rgb[i][2]));
    dev_.workWindow->RealizePalette();
    ScreenSinkInstall();
    KernelGlobals->GraphicsReady = 1;
    // One drawing unit a pixel.
    SetWorldWindow(0, 0, kW - 1, kH - 1);
    SetScreenViewport(0, 0, kW - 1, kH - 1);
  }
  void TearDown() override {
    ScreenSinkRemove();
    SetCurrentDevice(nullptr);
    TextFontSetPort(nullptr);
    KeyConvDone();
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    FontTableFree();
    PageCacheFree();
    PathTablesFree();
  }

  TEntRec Text(const std::string& s, float x, float y, float size, float angle, int16_t colour) {
    TEntRec e;
    EntInit(e, VXEntTxt);
    StrFromView(e.text.txt, 255, s);
    e.text.start = TVec3{x, y, 0};
    e.text.txtsiz = size;
    e.text.ang = angle;
    e.text.aspect = 1;
    ShortStr<8> font("roman");
    std::memcpy(e.text.font, font.b, 9);
    e.text.fontNum = FontIndex(font.b);
    e.color = colour;
    e.linetype = 1;
    e.width = 1;
    return e;
  }

  // Stores the entity in the drawing with DejaVu Sans as its Windows font.
  static void TrueTypeFont(TEntRec& e) {
    if (e.kind == VXEntTxt) e.text.WinFontNum = 1;
    TLineAttr pen;
    EntGetProps(e, pen);
    ASSERT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    TLogFontA lf;
    LogFontClear(lf);
    lf.weight = 400;
    lf.charSet = 1;
    std::strcpy(lf.faceName, "DejaVu Sans");
    ASSERT_TRUE(TextFontAttrSet(e, true, "Popis", lf, "TDejaVu Sans"));
    const TLglAddr at = e.own;
    ASSERT_TRUE(EntGet(e, at));
  }

  void Draw(TEntRec& e) {
    TDrawOpts o;
    DrawSink().DrawOptsInitView(o);
    DrawEntOpts(o, e, 1, 0);
  }

  shelltest::KernelEnv env_;
  TestTempDir tmp_{"textrender"};
  TMainDevices dev_;
};

TEST_F(TextRenderTest, VectorAndTrueTypeTextsAndADimension) {
  // The program's vector font: letters, digits, Czech letters and the
  // kernel's own characters (degree, plus-minus, diameter, raised two, one half).
  TEntRec t1 = Text("Pl\xA0n p\xFD\xA1zem\xA1 1:100", 12, 255, 34, 0, 15);
  TEntRec t2 = Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 12, 222, 20, 0, 12);
  TEntRec t3 = Text("abcdefghijklmnopqrstuvwxyz 0123456789", 12, 196, 18, 0, 10);
  TEntRec t4 = Text("\x7F \x80 \x82 m\xCA \xDD", 335, 140, 26, 0, 14);
  TEntRec t5 = Text("30\x7F", 400, 170, 20, float(M_PI / 6), 9);
  for (TEntRec* t : {&t1, &t2, &t3, &t4, &t5}) Draw(*t);

  // A TrueType text in DejaVu Sans, with its font in the entity's attributes.
  TEntRec tt = Text("TrueType m\xCA \x80 0,5", 12, 140, 30, 0, 11);
  TrueTypeFont(tt);
  Draw(tt);

  // A horizontal dimension of 400 units with arrows.
  TEntRec d;
  EntInit(d, VXEntDim);
  d.color = 13;
  d.linetype = 1;
  d.width = 1;
  TEntDimPart& m = d.dim;
  m.dmpt1 = {30, 20, 0};
  m.dmpt2 = {430, 30, 0};
  m.dmpt3 = {30, 70, 0};
  m.dmtype = 0;
  m.dmtxtsz = 18;
  m.dmaspt = 1;
  m.dmarrsz = 1;
  m.arratio = 2;
  m.dmtic = 0;
  m.dmexe = 8;
  m.dmexo1 = m.dmexo2 = 4;
  m.txtoff = 4;
  m.dmtad = 1;
  m.txtclr = 15;
  m.ticclr = 14;
  m.dmlpts = 2;
  StrFromView(m.dmfont, 8, "roman");
  Draw(d);
  EXPECT_FLOAT_EQ(d.dim.dmdis, 400);

  // A turned TrueType text, and a vertical dimension whose text is in
  // TrueType (its font in the dimension's attributes).
  TEntRec turned = Text("Nato\x9F" "eno 20\x7F", 430, 14, 14, float(20 * M_PI / 180), 14);
  TrueTypeFont(turned);
  Draw(turned);
  TEntRec v = d;
  v.color = 12;
  v.dim.dmpt1 = {545, 60, 0};
  v.dim.dmpt2 = {545, 240, 0};
  v.dim.dmpt3 = {575, 60, 0};
  v.dim.dmtype = 1;
  v.dim.dmtad = 0;
  v.dim.dmtxtsz = 16;
  v.dim.txtclr = 12;
  v.dim.WinFont = 1;
  TrueTypeFont(v);
  Draw(v);
  EXPECT_FLOAT_EQ(v.dim.dmdis, 180);

  const QImage* img = gdi::WindowImage(dev_.workWindow->Window());
  ASSERT_NE(img, nullptr);
  const QImage picture = img->copy(0, 0, kW, kH);
  EXPECT_TRUE(testimage::ImageMatchesReference(picture, std::string(AD_TEST_DATA_DIR) + "/texts_and_dimension.png"));
}

}  // namespace
