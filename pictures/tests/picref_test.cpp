// Command 597 in scripted sessions: an entity that refers to a picture
// shows it as picture 1 to the upper right of its extents; an entity
// without a reference says so and hides the picture; Shift+F10 ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "pictures/picdisplay.h"
#include "pictures/picref.h"
#include "platform/image/image.h"
#include "platform/text/codepage.h"

namespace {

class PictureRefTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    PictureState() = TPictureState{};
    PicturesInstall();
    folder_ = dir_ / "obrazy";
    std::filesystem::create_directories(folder_);
    std::vector<uint8_t> jpg;
    image::ReadWholeFile(std::string(AD_SOURCE_DIR) + "/platform/image/tests/data/gradient.jpg", jpg);
    std::ofstream(folder_ / "PLAN.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpg.data()), std::streamsize(jpg.size()));
    // The station's picture folder, in a station of the test's own.
    home_ = ProgramFolder();
    std::ofstream(dir_ / "voxt.cfg") << "[ROOT]\r\nPATHTARNPIC=" << folder_.string() << "/\r\n";
    CfgPathsInit(dir_.string());
  }
  void TearDown() override {
    CfgPathsInit(home_);
    PicturesRemove();
    SessionFixture::TearDown();
  }
  // A vertical line from (x, 0) to (x, 10), with a picture reference when named.
  void Line(float x, const char* picture = nullptr) {
    TEntRec e = AddLine(DwgCurLayer(), x);
    if (!picture) return;
    TAtrRec a;
    AtrInit(a, kAtrDbLink);
    StrFromView(a.name, 12, "POF_TARN");
    AtrSetDbLink(a, ShortStr<8>(picture), ShortStr<8>("jpg"), ShortStr<1>(""), 0, 0);
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdate(e));
  }
  PictureSlot& Slot() { return *PictureTable()->At(1); }
  std::filesystem::path folder_;
  std::string home_;
};

TEST_F(PictureRefTest, APictureIsShownBesideTheEntityThatRefersToIt) {
  Line(100, "PLAN");
  Line(300);
  ScriptedSession s;
  s.Start(kCmdPictureRef);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2657));
  ASSERT_TRUE(s.Click(100, 5).Run());
  ASSERT_TRUE(Slot().used);
  EXPECT_NE(Slot().fileName.str().find("PLAN.jpg"), std::string::npos);
  EXPECT_FLOAT_EQ(Slot().lowerLeft.x, 100);  // the upper right corner of the line
  EXPECT_FLOAT_EQ(Slot().lowerLeft.y, 10);
  const float px = KernelSettings->ScaleCorrect > 1e-6f ? KernelSettings->ScaleCorrect : 0.4725f;
  EXPECT_FLOAT_EQ(Slot().upperRight.x, 100 + 8 * px);  // 8 x 6 pixels
  EXPECT_EQ(PictureState().picturesShown, 1);

  ASSERT_TRUE(s.Click(300, 5).Run());
  std::string none;
  GetResourceString(64829, none);
  EXPECT_EQ(s.Info(), none);
  EXPECT_EQ(PictureState().picturesShown, 0);  // the picture it had shown is hidden

  ASSERT_TRUE(s.Click(100, 5).Run());
  EXPECT_EQ(PictureState().picturesShown, 1);
  EXPECT_FALSE(s.Key(349).Run());
  EXPECT_EQ(PictureState().picturesShown, 0);
}

TEST_F(PictureRefTest, AMissingPictureLeavesItsNameOnTheInfoLine) {
  Line(100, "CHYBI");
  ScriptedSession s;
  s.Start(kCmdPictureRef);
  ASSERT_TRUE(s.Click(100, 5).Run());
  EXPECT_NE(s.Info().find("CHYBI.jpg"), std::string::npos);
  EXPECT_FALSE(Slot().used);
}

}  // namespace
