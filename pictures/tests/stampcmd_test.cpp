// The picture stamp on the real work window: a POF stamped at a click, a
// block painted in the layer's colour and one erased, a block at the
// window's edge cut there; the zoom factor steps and their zoom steps.

#include <gtest/gtest.h>

#include "commands/draw2d/tests/session_fixture.h"
#include "shell/dispatch.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "macro/select/fileselect.h"
#include "pictures/picdisplay.h"
#include "pictures/stampcmd.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"

namespace {

std::vector<std::string> g_answers;

bool FileDialog(TFileDialogRequest&, std::string& chosen) {
  if (g_answers.empty()) return false;
  chosen = g_answers.front();
  g_answers.erase(g_answers.begin());
  return true;
}

constexpr int kW = 200, kH = 120;

class StampTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    ASSERT_TRUE(shot_.Start(kW, kH));
    RegisterFileSelectCommands();
    RegisterCommand(kCmdPictureStamp, CmdPictureStamp);
    DialogHooks().runFileDialog = &FileDialog;
    g_answers.clear();
    PictureState() = TPictureState{};
    PicturesInstall();
    ASSERT_TRUE(ViewSetZoom(1.0f, 9));  // one window pixel a drawing unit, on a zoom step
    Dwg()->window.values[0].set(0);
    Dwg()->window.values[1].set(0);  // the drawing's origin at the window's corner
    // Clicks land where they are given: no snap grid.
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
    shot_.Clear();
  }
  void TearDown() override {
    PicturesRemove();
    DialogHooks().runFileDialog = nullptr;
    shot_.Stop();
    SessionFixture::TearDown();
  }
  // A POF of w x h pixels, all of palette index `colour`, in the test's folder.
  std::string Pof(const std::string& utf8Leaf, int w, int h, uint8_t colour) {
    image::TRaster r;
    image::Allocate(r, w, h, 8);
    std::fill(r.pixels.begin(), r.pixels.end(), colour);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(pof::PofWrite(r, bytes), image::kOk);
    const std::filesystem::path p = dir_ / std::filesystem::u8path(utf8Leaf);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return plat::Utf8ToAnsi(dir_.string() + "/" + utf8Leaf);
  }
  // Pixels of the shot that are not the cleared background.
  int Painted() const {
    const QImage img = shot_.Shot();
    const QRgb background = img.pixel(kW - 1, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != background;
    return n;
  }
  TWorkShot shot_;
};

TEST_F(StampTest, StampPaintAndErase) {
  g_answers = {Pof("razítko.pof", 10, 8, 4)};
  ScriptedSession s;
  s.Start(kCmdPictureStamp);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2193));
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1975));
  ASSERT_TRUE(s.Click(50, 40).Run());
  EXPECT_EQ(Painted(), 10 * 8);
  // Enlarged twice: four window pixels a picture pixel.
  ASSERT_TRUE(s.Key(337).Click(120, 40).Run());
  EXPECT_EQ(Painted(), 10 * 8 + 20 * 16);
  // Paint a block of 5 x 5 in the layer's colour, then erase 3 x 3 of the stamp.
  ASSERT_TRUE(s.Key(349).Run());  // the file choice, cancelled: the menu
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2193));
  ASSERT_TRUE(s.Key(kKeyF1 + 3).Line("2").Click(20, 100).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2354));
  EXPECT_EQ(Painted(), 10 * 8 + 20 * 16 + 25);
  ASSERT_TRUE(s.Key(349).Key(kKeyF1 + 4).Line("1").Click(54, 44).Run());
  EXPECT_EQ(Painted(), 10 * 8 + 20 * 16 + 25 - 9);
  // A block at the window's left edge is cut there, not moved inside.
  ASSERT_TRUE(s.Key(349).Key(kKeyF1 + 3).Line("2").Click(0, 60).Run());
  EXPECT_EQ(Painted(), 10 * 8 + 20 * 16 + 25 - 9 + 3 * 5);
  EXPECT_FALSE(s.Key(349).Key(349).Run());
}

TEST_F(StampTest, WithoutAZoomStepNothingIsStamped) {
  ASSERT_TRUE(ViewSetZoom(1.0f, 0));
  g_answers = {Pof("a.pof", 4, 4, 2)};
  ScriptedSession s;
  s.Start(kCmdPictureStamp);
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2193));
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2074));
}

TEST(StampSteps, ZoomFactorsAndTheirSteps) {
  // Lowering: 2 to 1, 1 to -2, and on to -10, where it stops.
  EXPECT_EQ(StampZoomDown(2), 1);
  int32_t f = 1;
  for (int32_t want : {-2, -3, -4, -5, -6, -7, -8, -9, -10, -10}) EXPECT_EQ(f = StampZoomDown(f), want);
  // Raising: -2 to -1, which takes step 9 like 1, then 2, and on to 9, where it stops.
  EXPECT_EQ(f = StampZoomUp(-2), -1);
  EXPECT_EQ(ZoomFactorStep(f), ZoomFactorStep(1));
  EXPECT_EQ(ZoomFactorStep(1), 9);
  for (int32_t want : {2, 3, 4, 5, 6, 7, 8, 9, 9}) EXPECT_EQ(f = StampZoomUp(f), want);
  EXPECT_EQ(ZoomFactorStep(9), 1);
  EXPECT_EQ(ZoomFactorStep(-10), 18);
  int32_t a = 0, b = 0;
  EXPECT_TRUE(StampBlockColumns(0, 2, 0, 199, a, b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(StampBlockColumns(199, 2, 0, 199, a, b));
  EXPECT_EQ(b, 199);
  EXPECT_FALSE(StampBlockColumns(205, 2, 0, 199, a, b));
}

}  // namespace
