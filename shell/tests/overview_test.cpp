// The overview window: fitting its rectangle to the screen, its settings in
// the configuration file, the hit test, and requests that answer quietly
// when no overview device is present.
#include "shell/overview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "kernel/base/globals.h"
#include "kernel/base/paths.h"

namespace {

class OverviewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    KernelGlobals->ScreenAreas[0] = {0, 0, 799, 599};
    KernelGlobals->ScreenAreas[1] = {0, 0, 700, 500};
    ASSERT_TRUE(OverviewAlloc());
  }
  void TearDown() override {
    OverviewDeviceSet(nullptr);
    OverviewFree();
    KernelGlobalsFree();
  }
};

struct FakeDevice : IOverviewDevice {
  int32_t status = 0;
  std::vector<int16_t> functions;
  int32_t OverviewRequest(int16_t f, int16_t* buf, int32_t) override {
    functions.push_back(f);
    if (f == 4) buf[8] = 10, buf[9] = 20, buf[10] = 110, buf[11] = 120;
    return status;
  }
};

TEST_F(OverviewTest, RectanglesAreFittedOntoTheScreen) {
  int16_t l = -30, b = 10, r = 70, t = 60;
  OverviewFitAndSet(l, b, r, t);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 100);  // moved, keeping its width
  l = -10, b = -10, r = 900, t = 50;  // wider than the screen: the small middle rectangle
  OverviewFitAndSet(l, b, r, t);
  EXPECT_EQ(l, 336);
  EXPECT_EQ(b, 240);
  EXPECT_EQ(r, 365);
  EXPECT_EQ(t, 261);
  EXPECT_EQ(Overview()->left, 336);
}

TEST_F(OverviewTest, HitOnlyWhileOn) {
  int16_t l = 10, b = 10, r = 50, t = 50;
  OverviewFitAndSet(l, b, r, t);
  EXPECT_FALSE(OverviewHit(20, 20));
  Overview()->on = 1;
  EXPECT_TRUE(OverviewHit(50, 50));
  EXPECT_FALSE(OverviewHit(51, 20));
}

TEST_F(OverviewTest, WithoutADeviceEveryRequestAnswersAbsentQuietly) {
  Overview()->on = 1;
  bool on = true;
  TOverviewPoll poll;
  EXPECT_FALSE(OverviewOpen());
  EXPECT_FALSE(Overview()->on);
  EXPECT_FALSE(OverviewUpdate());
  EXPECT_FALSE(OverviewRefresh());
  EXPECT_FALSE(OverviewProbe());
  EXPECT_FALSE(OverviewQuery(on));
  EXPECT_FALSE(on);
  EXPECT_FALSE(OverviewPoll(1, 2, 3, poll));
  OverviewFree();
  EXPECT_TRUE(Gdt3DeviceAbsent());
  EXPECT_FALSE(OverviewUpdate());
}

TEST_F(OverviewTest, ADeviceAnswersTheRequests) {
  FakeDevice dev;
  OverviewDeviceSet(&dev);
  bool on = false;
  dev.status = 1;
  EXPECT_TRUE(OverviewQuery(on));
  EXPECT_TRUE(on);
  EXPECT_EQ(Overview()->right, 110);
  dev.status = -1000;
  EXPECT_FALSE(OverviewUpdate());
  dev.status = 0;
  EXPECT_TRUE(OverviewRefresh());
  EXPECT_EQ(dev.functions, (std::vector<int16_t>{4, 2, 6}));
}

// The rectangle from the configuration file: four keys are taken as they
// stand, a missing one makes the start values fitted to the screen.
TEST_F(OverviewTest, SettingsComeFromTheConfigurationFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("overview_cfg_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  CfgPathsInit(dir.string());
  {
    std::ofstream f(ConfigFileName());
    f << "[ROOT]\nBIRDEYE=TRUE\nBIRDEYE_LEFT=-5\nBIRDEYE_BOTTOM=7\nBIRDEYE_RIGHT=40\nBIRDEYE_TOP=50\n";
  }
  OverviewLoadSettings();
  EXPECT_FALSE(Overview()->on);  // only the open reads BIRDEYE
  EXPECT_EQ(Overview()->left, -5);  // unfitted
  EXPECT_EQ(Overview()->top, 50);
  {
    std::ofstream f(ConfigFileName());
    f << "[ROOT]\nBIRDEYE_LEFT=-5\n";
  }
  OverviewLoadSettings();
  EXPECT_EQ(Overview()->left, 0);  // -5, 1, 10, 10 moved onto the screen
  EXPECT_EQ(Overview()->right, 15);
  std::filesystem::remove(ConfigFileName());
  OverviewLoadSettings();
  EXPECT_EQ(Overview()->left, 1);
  EXPECT_EQ(Overview()->right, 10);
  // Saving writes the rectangle back.
  Overview()->on = 1;
  { std::ofstream f(ConfigFileName()); f << "[ROOT]\n"; }
  OverviewSaveSettings();
  OverviewLoadSettings();
  EXPECT_EQ(Overview()->left, 1);
  EXPECT_EQ(Overview()->top, 10);
  std::ifstream in(ConfigFileName());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("BIRDEYE=TRUE"), std::string::npos);
  CfgPathsInit("");
  std::filesystem::remove_all(dir);
}

}  // namespace
