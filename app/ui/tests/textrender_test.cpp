// Texts in the program's vector font and in a TrueType font, and a
// dimension, drawn through the whole path (expansion, drawing primitives,
// screen sink, device call layer, graphics driver) into the work window's
// picture, compared with a reviewed reference image.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shell/gdtcall.h"
#include "shell/screensink.h"
#include "shell/tests/shell_support.h"
#include "shell/tests/testdevice.h"
#include "shell/workwin.h"
#include "app/ui/tests/programtexts.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/tests/dimrecord.h"
#include "platform/gdi/gdi_qt.h"
#include "platform/text/codepage.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

constexpr int kW = 600, kH = 300;

class TextRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PathTablesAlloc());
    ASSERT_GT(PageCacheCreate(64), 0);
    ProgramTextsStart(tmp_.file("defs.tmp"));
    ASSERT_TRUE(DwgSettingsAlloc());
    DwgSettingsDefaults();
    ASSERT_EQ(DwgWorkFileCreate(Str255(tmp_.file("work.tmp"))), 0);
    ASSERT_TRUE(DwgFirstLayerCreate());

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
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    ProgramTextsStop();
    PageCacheFree();
    PathTablesFree();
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
  TEntRec t1 = RomanText("Pl\xA0n p\xFD\xA1zem\xA1 1:100", 12, 255, 34, 0, 15);
  TEntRec t2 = RomanText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 12, 222, 20, 0, 12);
  TEntRec t3 = RomanText("abcdefghijklmnopqrstuvwxyz 0123456789", 12, 196, 18, 0, 10);
  TEntRec t4 = RomanText("\x7F \x80 \xB0 m\xCA \xDD", 335, 140, 26, 0, 14);
  TEntRec t5 = RomanText("30\x7F", 400, 170, 20, float(M_PI / 6), 9);
  for (TEntRec* t : {&t1, &t2, &t3, &t4, &t5}) Draw(*t);

  // A TrueType text in DejaVu Sans, with its font in the entity's attributes.
  TEntRec tt = RomanText("TrueType m\xCA \x80 0,5", 12, 140, 30, 0, 11);
  StoreInTrueType(tt, DwgCurLayer());
  Draw(tt);

  // A horizontal dimension of 400 units with arrows.
  TEntRec d;
  EntInit(d, VXEntDim);
  d.color = 13;
  d.linetype = 1;
  d.width = 1;
  LinearDimSet(d.dim, 0, {30, 20, 0}, {430, 30, 0}, {30, 70, 0}, 18, 8, 4, "roman");
  d.dim.arratio = 2;
  d.dim.dmtic = 0;
  d.dim.dmtad = 1;
  d.dim.txtclr = 15;
  d.dim.ticclr = 14;
  Draw(d);
  EXPECT_FLOAT_EQ(d.dim.dmdis, 400);

  // A turned TrueType text, and a vertical dimension whose text is in
  // TrueType (its font in the dimension's attributes).
  TEntRec turned = RomanText("Nato\x9F" "eno 20\x7F", 430, 14, 14, float(20 * M_PI / 180), 14);
  StoreInTrueType(turned, DwgCurLayer());
  Draw(turned);
  TEntRec v = d;
  v.color = 12;
  LinearDimSet(v.dim, 1, {545, 60, 0}, {545, 240, 0}, {575, 60, 0}, 16, 8, 4, "roman");
  v.dim.dmtad = 0;
  v.dim.txtclr = 12;
  StoreInTrueType(v, DwgCurLayer());
  Draw(v);
  EXPECT_FLOAT_EQ(v.dim.dmdis, 180);

  const QImage* img = gdi::WindowImage(dev_.workWindow->Window());
  ASSERT_NE(img, nullptr);
  const QImage picture = img->copy(0, 0, kW, kH);
  // The horizontal dimension's text, in white, above its line.
  EXPECT_TRUE(ColourShows(picture, QRect(150, 195, 200, 35), qRgb(255, 255, 255)));
  EXPECT_TRUE(testimage::ImageMatchesReference(picture, std::string(AD_TEST_DATA_DIR) + "/texts_and_dimension.png"));
}

// The Czech test text, small and capital letters, in the program's vector
// font and in a TrueType font: every letter drawn as itself (é, ů and ý are
// no kernel signs), compared with a reviewed reference image.
TEST_F(TextRenderTest, TheCzechTestTextInTheVectorFontAndInTrueType) {
  const std::string small = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  const std::string caps = plat::Utf8ToOem("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
  TEntRec t1 = RomanText(small.c_str(), 12, 250, 24, 0, 15);
  TEntRec t2 = RomanText(caps.c_str(), 12, 190, 24, 0, 12);
  TEntRec t3 = RomanText(small.c_str(), 12, 110, 24, 0, 11);
  TEntRec t4 = RomanText(caps.c_str(), 12, 40, 24, 0, 14);
  for (TEntRec* t : {&t1, &t2}) Draw(*t);
  for (TEntRec* t : {&t3, &t4}) {
    StoreInTrueType(*t, DwgCurLayer());
    Draw(*t);
  }
  const QImage* img = gdi::WindowImage(dev_.workWindow->Window());
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(testimage::ImageMatchesReference(img->copy(0, 0, kW, kH), std::string(AD_TEST_DATA_DIR) + "/czech_texts.png"));
}

}  // namespace
