// The picture placement menu in scripted sessions: a JPG and a POF loaded
// into two slots and placed with a click, the slots kept through save and
// reopen; a used slot's key empties it; a placed picture moved; a damaged
// file refused with its message; the menu's key for pictures on and off.

#include <gtest/gtest.h>

#include "commands/draw2d/tests/session_fixture.h"
#include "shell/tests/officelink_queue.h"
#include "commands/draw2d/views/viewcmds.h"
#include "commands/edit2d/aids/viewcmds.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/save.h"
#include "kernel/expansion/pictureport.h"
#include "platform/sys/paths.h"
#include "macro/select/fileselect.h"
#include "pictures/tests/file_answers.h"
#include "shell/fnkeys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/viewhelp.h"
#include "pictures/bmpscale.h"
#include "pictures/picdisplay.h"
#include "pictures/placecmd.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"

namespace {


class PlaceCmdTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterFileSelectCommands();
    DialogHooks().runFileDialog = &FileDialog;
    g_answers.clear();
    g_requests.clear();
    PictureState() = TPictureState{};
    PicturesInstall();
    PictureDialogs().error = [](const std::string& t) { g_errors.push_back(t); };
    g_errors.clear();
  }
  void TearDown() override {
    PictureDialogs() = TPictureDialogs{};
    PicturesRemove();
    DialogHooks().runFileDialog = nullptr;
    SessionFixture::TearDown();
  }
  std::string File(const std::string& utf8Leaf, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path p = dir_ / std::filesystem::u8path(utf8Leaf);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return plat::Utf8ToAnsi(dir_.string() + "/" + utf8Leaf);
  }
  static std::vector<uint8_t> Fixture(const char* name) {
    std::vector<uint8_t> v;
    image::ReadWholeFile(std::string(AD_SOURCE_DIR) + "/platform/image/tests/data/" + name, v);
    return v;
  }
  static std::vector<uint8_t> Pof(int w, int h) {
    image::TRaster r;
    image::Allocate(r, w, h, 8);
    std::vector<uint8_t> v;
    pof::PofWrite(r, v);
    return v;
  }
  PictureSlot& Slot(int n) { return *PictureTable()->At(n); }
  static inline std::vector<std::string> g_errors;
};

TEST_F(PlaceCmdTest, LoadsJpgAndPofIntoTwoSlotsAndKeepsThemThroughReopen) {
  const std::string jpg = File("Příliš žluťoučký kůň.jpg", Fixture("gradient.jpg"));
  const std::string pofName = File("ďábelské ódy.pof", Pof(40, 30));
  g_answers = {jpg, pofName};
  TOfficeLinkQueueScope office;
  ScriptedSession s;
  s.Start(kCmdPicturePlace);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1974));
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_NE(g_requests[0].filter.find("*.pof"), std::string::npos);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1975));
  ASSERT_TRUE(s.Click(256, 128).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1974));
  ASSERT_TRUE(s.Key(kKeyF1 + 2).Click(1024, 1024).Run());
  EXPECT_TRUE(g_errors.empty()) << g_errors.front();
  ASSERT_TRUE(Slot(1).used);
  EXPECT_EQ(Slot(1).fileName.str(), jpg);
  EXPECT_EQ(Slot(1).lowerLeft.x, 256);
  // 8 x 6 pixels at one drawing unit a pixel.
  EXPECT_FLOAT_EQ(Slot(1).upperRight.x - Slot(1).lowerLeft.x, 8 * PictureState().pixelSize);
  ASSERT_TRUE(Slot(2).used);
  EXPECT_EQ(Slot(2).fileName.str(), pofName);
  EXPECT_EQ(PictureState().picturesShown, 1);
  EXPECT_EQ(s.Key(349).Run(), false);
  // Both placed pictures wait for the next save to be told to the office
  // link (which reports only the picture formats it knows).
  EXPECT_EQ(office.Imports(), (std::vector<std::string>{jpg, pofName}));

  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  ASSERT_EQ(Open("Session"), kDwgOk);
  PicturePort()->DrawingOpened();
  EXPECT_TRUE(Slot(1).used);
  EXPECT_EQ(Slot(1).fileName.str(), jpg);
  ASSERT_TRUE(Slot(1).bitmap);
  EXPECT_EQ(Slot(1).bitmap->width, 8);
  EXPECT_TRUE(Slot(2).used);
  EXPECT_EQ(Slot(2).lowerLeft.y, 1024);
}

TEST_F(PlaceCmdTest, UsedSlotKeyEmptiesItAndF10MovesAPicture) {
  g_answers = {File("a.jpg", Fixture("gradient.jpg"))};
  ScriptedSession s;
  s.Start(kCmdPicturePlace);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Click(0, 0).Run());
  ASSERT_TRUE(Slot(1).used);
  const float w = Slot(1).upperRight.x;
  // Pick the picture at its middle and move it by (128, 256).
  ASSERT_TRUE(s.Key(kKeyF10).Click(w / 2, 1).Click(w / 2 + 128, 257).Run());
  EXPECT_FLOAT_EQ(Slot(1).lowerLeft.x, 128);
  EXPECT_FLOAT_EQ(Slot(1).lowerLeft.y, 256);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_FALSE(Slot(1).used);
  EXPECT_EQ(g_requests.size(), 1u);  // emptied without a question or a dialog
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(PictureState().picturesShown, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2609));
}

TEST_F(PlaceCmdTest, DamagedFileIsRefusedWithItsMessage) {
  auto cut = Fixture("gradient.jpg");
  cut.resize(cut.size() / 2);
  g_answers = {File("půlka.jpg", cut)};
  ScriptedSession s;
  s.Start(kCmdPicturePlace);
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1974));  // back in the menu, nothing to place
  EXPECT_FALSE(Slot(1).used);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_NE(g_errors[0].find(plat::Utf8ToAnsi("půlka.jpg")), std::string::npos);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2074));
}

}  // namespace

namespace {

// The set is saved, the slot emptied and the set loaded again, for a
// picture of a short name and for one whose name makes its line longer
// than 128 characters (that line was cut, and the picture lost).
TEST_F(PlaceCmdTest, SavesAndLoadsThePictureSet) {
  const std::string longFolder = std::string(std::max<size_t>(1, 180 - dir_.string().size()), 'o');
  std::filesystem::create_directory(dir_ / longFolder);
  for (const std::string& leaf : {std::string("sada.jpg"), longFolder + "/sada.jpg"}) {
    SCOPED_TRACE(leaf);
    const std::string jpg = File(leaf, Fixture("gradient.jpg"));
    ASSERT_LT(jpg.size(), 250u);
    const std::string set = plat::Utf8ToAnsi(dir_.string() + "/sada obrázků.pic");
    g_answers = {jpg, set, set};
    ScriptedSession s;
    s.Start(kCmdPicturePlace);
    ASSERT_TRUE(s.Key(kKeyF1 + 1).Click(512, 512).Run());
    ASSERT_TRUE(s.Key(kKeyShiftF1 + 6).Run());
    ASSERT_TRUE(std::filesystem::exists(dir_ / std::filesystem::u8path("sada obrázků.pic")));
    ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // emptied
    EXPECT_FALSE(Slot(1).used);
    ASSERT_TRUE(s.Key(kKeyShiftF1 + 5).Run());
    EXPECT_TRUE(Slot(1).used);
    EXPECT_EQ(Slot(1).lowerLeft.x, 512);
    EXPECT_EQ(Slot(1).fileName.str(), jpg);
    EXPECT_TRUE(g_errors.empty()) << g_errors.front();
    ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());  // emptied for the next case
  }
}

}  // namespace

namespace {

class ScaleMenuTest : public PlaceCmdTest {
 protected:
  void SetUp() override {
    PlaceCmdTest::SetUp();
    // Points exactly where clicked: no snap grid.
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
    RegisterViewCommands();  // the zoom-step choice
  }
  // A picture of 200 x 100 pixels placed at the origin, and the scaling menu open.
  void PlaceAndOpen(ScriptedSession& s) {
    image::TRaster r;
    image::Allocate(r, 200, 100, 24);
    g_answers = {File("r.bmp", image::WriteBmp(r))};
    s.Start(kCmdPicturePlace);
    ASSERT_TRUE(s.Key(kKeyF1 + 1).Click(0, 0).Run());
    ASSERT_TRUE(s.Key(kKeyShiftF1 + 1).Run());
    ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(1974));
    EXPECT_EQ(FnKeyBar().slot[1].label.substr(0, 5), ScriptedSession::Msg(4079).substr(0, 5));
  }
};

TEST_F(ScaleMenuTest, F3FitsAPictureByAReferenceRectangle) {
  ScriptedSession s;
  PlaceAndOpen(s);
  const TVec3 ur = Slot(1).upperRight;
  ASSERT_GT(ur.x, 2);
  // Pick it, mark its diagonal (a click off the picture is not taken), then
  // where that diagonal belongs: twice as long, from (1024, 1024).
  ASSERT_TRUE(s.Key(kKeyF1 + 2).Click(1, 1).Run());
  ASSERT_TRUE(s.Click(0, 0).Click(5000, 5000).Click(ur.x, ur.y).Run());
  ASSERT_TRUE(s.Click(1024, 1024).Click(1024 + 2 * ur.x, 1024 + 2 * ur.y).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1974));
  EXPECT_NEAR(Slot(1).lowerLeft.x, 1024, 1e-2);
  EXPECT_NEAR(Slot(1).upperRight.x, 1024 + 2 * ur.x, 1e-2);
  EXPECT_NEAR(Slot(1).upperRight.y, 1024 + 2 * ur.y, 1e-2);
  // Shift+F10 leaves the scaling menu for the picture menu, and that the command.
  ASSERT_TRUE(s.Key(349).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1974));
  EXPECT_FALSE(s.Key(349).Run());
}

TEST_F(ScaleMenuTest, F1DragsTheRightEdgeAndACornerKeepsTheAspect) {
  ScriptedSession s;
  PlaceAndOpen(s);
  const TVec3 ur = Slot(1).upperRight;
  const float aspect = ur.y / ur.x;
  // A click off every handle is answered; the right edge's middle is handle 7.
  ASSERT_TRUE(s.Key(kKeyF1).Click(1, 1).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6779));
  ASSERT_TRUE(s.Click(ur.x / 2, ur.y / 2).Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1057));
  ASSERT_TRUE(s.Click(ur.x, ur.y / 2).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(3048));
  ASSERT_TRUE(s.Click(3 * ur.x, ur.y / 2).Run());
  EXPECT_FLOAT_EQ(Slot(1).upperRight.x, 3 * ur.x);
  EXPECT_FLOAT_EQ(Slot(1).upperRight.y, ur.y);
  // The upper-right corner (handle 2) dragged keeps the new aspect.
  const float wide = Slot(1).upperRight.y / Slot(1).upperRight.x;
  ASSERT_TRUE(s.Click(3 * ur.x, ur.y).Click(6 * ur.x, 0).Run());
  EXPECT_FLOAT_EQ(Slot(1).upperRight.x, 6 * ur.x);
  EXPECT_NEAR(Slot(1).upperRight.y, 6 * ur.x * wide, 1e-3);
  EXPECT_NE(wide, aspect);
  // The picture keeps its new corners in the drawing.
  TAtrRec atr;
  EXPECT_TRUE(AtrFind(DwgFileAttrFirst(), ShortStr<12>("IMG1"), atr));
}

TEST_F(ScaleMenuTest, F2SetsTheSizeFromTwoLengthsAndAZoomStep) {
  ScriptedSession s;
  PlaceAndOpen(s);
  ASSERT_GT(ZoomStepCount(), 2);
  SetScaleEntry(2, 4.0f);  // the step chosen: a scale of 4
  // Shift+F10 in the second length goes back to the first.
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Click(1, 1).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6827));
  ASSERT_TRUE(s.Line("300").Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6828));
  ASSERT_TRUE(s.Key(349).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(6827));
  ASSERT_TRUE(s.Line("300").Line("150").Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(295));
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1974));
  // The lengths as the length input reads them, in drawing units.
  double l1 = 0, l2 = 0;
  ASSERT_TRUE(StrToDis(Str255("300"), l1) && StrToDis(Str255("150"), l2));
  const TVec3 want =
      PictureScaleStepCorner({0, 0, 0}, float(l1), float(l2), 1, 4.0f, 1.0f / ViewZoom(), ViewPixelFactor());
  ASSERT_GT(want.x, 0);
  EXPECT_NEAR(Slot(1).upperRight.x, want.x, 1e-3);
  EXPECT_NEAR(Slot(1).upperRight.y, want.y, 1e-3);
}

TEST(PictureFrame, HandlesAndDragsStopAtTheMinimumSize) {
  TEditFrame f{1, 1, 1, {0, 0, 0}, {100, 50, 0}};
  struct { TVec3 p; int handle; } hits[] = {
      {{0, 50, 0}, 1}, {{100, 50, 0}, 2}, {{0, 0, 0}, 3}, {{100, 0, 0}, 4},
      {{0, 25, 0}, 5}, {{50, 50, 0}, 6}, {{100, 25, 0}, 7}, {{50, 0, 0}, 8}, {{50, 25, 0}, 0}, {{200, 25, 0}, 0}};
  for (const auto& h : hits) EXPECT_EQ(PictureFrameHandleAt(f, h.p, 2), h.handle) << h.p.x << "," << h.p.y;
  // The right edge dragged left of the lower-left corner stops m right of it.
  TVec3 l{0, 0, 0}, u{100, 50, 0};
  PictureFrameDrag(l, u, 7, {-40, 25, 0}, 0.5f, 16);
  EXPECT_FLOAT_EQ(u.x, 16);
  // The lower-left corner (3) keeps the aspect about the upper edge.
  l = {0, 0, 0}, u = {100, 50, 0};
  PictureFrameDrag(l, u, 3, {-100, 0, 0}, 0.5f, 16);
  EXPECT_FLOAT_EQ(l.x, -100);
  EXPECT_FLOAT_EQ(l.y, 50 - 200 * 0.5f);
}

}  // namespace

namespace {

// The clipboard's bitmap, as the user interface saves it.
bool SaveTestClipboard(const std::string& file, int32_t& width, int32_t& height) {
  image::TRaster r;
  image::Allocate(r, 12, 9, 24);
  std::fill(r.pixels.begin(), r.pixels.end(), uint8_t(90));
  width = 12, height = 9;
  return image::WriteWholeFile(plat::OsPath(file), image::WriteBmp(r)) == image::kOk;
}

TEST_F(PlaceCmdTest, ClipboardPictureIsPastedIntoAFreeSlot) {
  SetConfigPath(21, dir_.string() + "/");  // the pictures folder
  ClipboardBitmapSetSaver(SaveTestClipboard);
  RegisterClipboardViewCommands();
  ScriptedSession s;
  s.Start(3021);
  ASSERT_TRUE(s.Run());
  s.Click(256, 256).Run();
  ClipboardBitmapSetSaver(nullptr);
  ASSERT_TRUE(Slot(1).used) << s.Info();
  EXPECT_NE(Slot(1).fileName.str().find("CLPBRD01"), std::string::npos);
  ASSERT_TRUE(Slot(1).bitmap);
  EXPECT_EQ(Slot(1).bitmap->width, 12);
  EXPECT_EQ(Slot(1).lowerLeft.x, 256);
  TAtrRec atr;
  EXPECT_TRUE(AtrFind(DwgFileAttrFirst(), ShortStr<12>("IMG1"), atr));
}

}  // namespace
