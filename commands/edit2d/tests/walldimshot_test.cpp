// A wall with a window dimensioned through the wall dimension command, its
// overall length's text moved up by hand, drawn in the program's vector
// font as the work window shows it and compared with a reviewed reference.
#include "commands/database/dbcmds.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/charconv.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "platform/sys/paths.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/expansion/walls/walldimtexts.h"
#include "kernel/expansion/tests/walldim_recorder.h"
#include "kernel/geometry/tests/wall_support.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 480, kH = 280;


class WallDimShotTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    RegisterDbCommands();
    RegisterCurveCommands();
    RegisterViewMenuCommands();
    RegisterEditCommands();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(CurLayer(), l));
    ASSERT_TRUE(LyrSetZone(l, ShortStr<8>("A").b, ShortStr<3>("CON").b, ShortStr<8>("").b));
    // The program's vector fonts, so that the texts are drawn.
    FontStoreStart(plat::ProgramFolder() + "fonts/", (dir_ / "defs.tmp").string());
    KeyConvInitFrom("");
    TextExpandInstall();
    KernelGlobals->UnitFormat = 7;  // millimetres
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    shot_.Stop();
    KeyConvDone();
    FontTableFree();
    EditFixture::TearDown();
  }
  TWorkShot shot_;
};

TEST_F(WallDimShotTest, TheDimensionedWall) {
  Dwg()->pen.color = 15;
  TEntRec wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 300);
  AddOpening(wall, 3, 1000, 2200, 900, 2100, 150);
  ScriptedSession s(-1000, -2000, 10);
  s.Start(1123);
  s.Click(2000, 100).Run();
  TEntRec dim{};
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntWallDim) dim = e;
  ASSERT_EQ(dim.kind, VXEntWallDim);
  // The overall length's text, taken at its box centre and moved 250 up.
  WallDimRecorder last;
  TWallDimTextHit none{};
  WallDimWalk(dim, none, last);
  ASSERT_FALSE(last.texts.empty());
  const TEntTextPart& t = last.texts.back().text;
  TLogFontA lf;
  LogFontClear(lf);
  const float w = TextWidthAny(t.txt, t.fontNum, false, lf, t.aspect, t.txtsiz);
  const float cx = t.start.x + w / 2, cy = t.start.y + t.txtsiz / 2;
  s.Key(348).Click(cx, cy).Click(cx, cy + 250).Key(349).Key(349);
  EXPECT_FALSE(s.Run());

  // Ten drawing units a pixel.
  SetWorldWindow(-400, -600, -400 + 10.0f * (kW - 1), -600 + 10.0f * (kH - 1));
  KernelGlobals->PixelSize = 10;
  shot_.Clear();
  for (TEntRec e : AllEntities()) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/walldim_session.png")));
}

}  // namespace
