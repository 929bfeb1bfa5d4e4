// The tablet object over the real tablet library with a fake tablet source.

#include "shell/velmarpd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/eventgate.h"
#include "kernel/base/globals.h"
#include "libs/tabletdev/tabletdev.h"
#include "platform/text/inifile.h"
#include "testing/tempdir.h"

namespace {

// Runs a TVelmarPD over the tablet library, with a fake source that reports the extents held in
// gExt. A pushed packet reaches the sink set in Make, which appends it to gMsgs; Packet then hands
// the newest entry to HandlePacket, and the resulting mouse events and texts land in the log of
// this recorder. SetUp resets the shared globals and installs the source before a test enables its
// object.
struct Recorder : IPdInput {
  std::vector<std::string> log;
  void MouseDown(int b, uint8_t s, int16_t x, int16_t y) override { Add("down", b, s, x, y); }
  void MouseUp(int b, uint8_t s, int16_t x, int16_t y) override { Add("up", b, s, x, y); }
  void MouseMove(uint8_t, int16_t x, int16_t y) override { Add("move", 0, 0, x, y); }
  void PostCommandText(const std::string& t) override { log.push_back("text " + t); }
  void Add(const char* what, int b, int s, int x, int y) {
    log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) +
                  "," + std::to_string(y));
  }
};

struct Msg {
  uint32_t w;
  uintptr_t l;
};
std::vector<Msg> gMsgs;
// Open reports these extents, so a test that wants others must change them before it calls Enable.
int32_t gExt[2] = {1000, 500};
int32_t Open(void*, int32_t* x, int32_t* y) {
  *x = gExt[0], *y = gExt[1];
  return 1;
}
void Close(void*) {}
const TabletSource kFake{nullptr, &Open, &Close};

class VelmarPDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    // 800 by 400 pixels over 1000 by 500 tablet units gives a scale of 0.8 on both axes.
    KernelGlobals->WorkWidth = 800;
    KernelGlobals->WorkHeight = 400;
    gMsgs.clear();
    gExt[0] = 1000, gExt[1] = 500;
    setTabletSourcePD(&kFake);
    ini_ = dir_.dir() + "/main.ini";
  }
  void TearDown() override { setTabletSourcePD(nullptr); }
  std::unique_ptr<TVelmarPD> Make() {
    auto pd = std::make_unique<TVelmarPD>(rec_, ini_);
    pd->SetWindow(5);
    pd->SetHeight(400);
    // The lambda captures nothing, so the messages go to the file-level gMsgs and not to a fixture
    // member.
    pd->SetPacketSink([](uintptr_t, uint32_t w, uintptr_t l) { gMsgs.push_back({w, l}); });
    return pd;
  }
  // One packet through the library and the packet message.
  void Packet(TVelmarPD& pd, uint32_t buttons, int32_t x, int32_t y) {
    tabletPushPacketPD(buttons, x, y);
    // A fatal assertion ends only this helper; the calling test goes on.
    ASSERT_FALSE(gMsgs.empty());
    EXPECT_EQ(pd.HandlePacket(gMsgs.back().w, gMsgs.back().l), 0);
  }
  void Ini(std::initializer_list<std::pair<const char*, const char*>> keys) {
    plat::IniFile f(ini_);
    for (auto& [k, v] : keys) f.WriteString("Digitizer", k, v);
  }
  TestTempDir dir_;
  std::string ini_;
  Recorder rec_;
};

TEST_F(VelmarPDTest, ButtonMapDefaults) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> keys;
    // "None" gives kind 0, a mouse button kind 1 and a command text kind 2. T1 set to "None"
    // leaves the other defaults alone, while T1 set to "Left" clears them.
    std::vector<int> kinds;  // buttons 0..4
  } cases[] = {
      {{}, {1, 1, 0, 1, 0}},
      {{{"T1", "None"}}, {0, 1, 0, 1, 0}},
      {{{"T1", "Left"}}, {1, 0, 0, 0, 0}},
      {{{"T1", "Left"}, {"T3", "A1000^"}}, {1, 0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    // Without this the keys of the previous case would carry over into the next one.
    std::filesystem::remove(ini_);
    {
      plat::IniFile f(ini_);
      for (auto& [k, v] : c.keys) f.WriteString("Digitizer", k, v);
    }
    auto pd = Make();
    pd->LoadButtonMap();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pd->Button(i).kind, c.kinds[size_t(i)]) << i;
  }
}

TEST_F(VelmarPDTest, PacketsBecomeMouseEventsAndTexts) {
  // Bit 0 of a packet's button mask stands for T1, bit 1 for T2 and bit 3 for T4.
  Ini({{"T1", "Left"}, {"T2", "Strg+Left"}, {"T3", "Shift+Left"}, {"T4", "A1106^"}, {"T5", "Right"}});
  auto pd = Make();
  ASSERT_TRUE(pd->Enable());
  EXPECT_TRUE(pd->Active());
  EXPECT_FLOAT_EQ(pd->Mapping().scaleX, 0.8f);
  Packet(*pd, 0, 500, 250);  // the middle of the tablet
  Packet(*pd, 1, 500, 250);
  Packet(*pd, 0, 500, 250);
  // T2 arrives as button 1 with shift value 4. Screen y runs downwards, so tablet y 0 becomes 400.
  Packet(*pd, 2, 0, 0);
  Packet(*pd, 0, 0, 0);
  Packet(*pd, 8, 100, 100);  // the command text button: nothing on press
  // The release sends the text of T4.
  Packet(*pd, 0, 100, 100);
  Packet(*pd, 1u << 30, 10, 10);  // a button beyond the table: a move
  const std::vector<std::string> want = {
      "move 0 0 400,200",    "down 1 0 400,200", "up 1 0 400,200", "down 1 4 0,400", "up 1 4 0,400",
      "text A1106^",      "move 0 0 8,392",
  };
  EXPECT_EQ(rec_.log, want);
  pd->ToggleSystemCursor();
  EXPECT_EQ(pd->ContextMode(), 2);
  gMsgs.clear();
  // Pushed directly, because Packet would fail on an empty gMsgs.
  tabletPushPacketPD(0, 1, 1);
  EXPECT_TRUE(gMsgs.empty());  // the system cursor: no packets
  pd->ToggleSystemCursor();
  EXPECT_EQ(pd->ContextMode(), 0);
  pd->Disable();
  EXPECT_FALSE(pd->Active());
  EXPECT_EQ(pd->HandlePacket(1, 1), 1);
}

TEST_F(VelmarPDTest, ZeroExtentsUseAThousandUnits) {
  // With 1000 units assumed, the height of 400 gives a vertical scale of 0.4.
  gExt[0] = gExt[1] = 0;
  auto pd = Make();
  ASSERT_TRUE(pd->Enable());
  EXPECT_EQ(pd->Mapping().maxX, 1000);
  EXPECT_FLOAT_EQ(pd->Mapping().scaleY, 0.4f);
}

TEST_F(VelmarPDTest, CalibrationByPointPairs) {
  auto pd = Make();
  ASSERT_TRUE(pd->Enable());
  Ini({{"T1", "Left"}, {"T2", "Right"}});
  // The keys were written after Enable, so the map has to be loaded again.
  pd->LoadButtonMap();
  KernelGlobals->DigCalibStep = 1;
  Packet(*pd, 0, 100, 100);  // a move takes nothing
  EXPECT_FALSE(KernelGlobals->DigPointTaken);
  Packet(*pd, 2, 100, 100);  // the right button takes nothing
  Packet(*pd, 0, 100, 100);
  EXPECT_FALSE(KernelGlobals->DigPointTaken);
  Packet(*pd, 1, 100, 100);  // the left button takes it
  Packet(*pd, 0, 100, 100);
  // Checked after the release, so the test leaves open whether press or release takes the point.
  // DigT1 holds raw tablet units.
  EXPECT_TRUE(KernelGlobals->DigPointTaken);
  EXPECT_EQ(KernelGlobals->DigT1[0], 100);
  // Pairs: T1 -> D1 and T2 -> D2 under a similarity (scale, rotation, shift);
  // without a view the drawing points are taken as screen points.
  struct Case {
    int32_t t1[2], t2[2];
    float d1[2], d2[2];
    int32_t tablet[2];
    int want[2];  // screen x, and y from the bottom
  } cases[] = {
      {{0, 0}, {100, 0}, {10, 20}, {210, 20}, {50, 0}, {110, 20}},     // scale 2, shift
      {{0, 0}, {100, 0}, {0, 0}, {0, 100}, {100, 0}, {0, 100}},        // a quarter turn
      {{10, 10}, {20, 10}, {0, 0}, {10, 0}, {15, 20}, {5, 10}},        // shift only
  };
  // Step 0 ends the taking of points, and the calibrated flag switches the mapping to the pairs.
  KernelGlobals->DigCalibStep = 0;
  KernelGlobals->DigCalibrated = 1;
  for (const Case& c : cases) {
    std::copy(c.t1, c.t1 + 2, KernelGlobals->DigT1);
    std::copy(c.t2, c.t2 + 2, KernelGlobals->DigT2);
    std::copy(c.d1, c.d1 + 2, KernelGlobals->DigD1);
    std::copy(c.d2, c.d2 + 2, KernelGlobals->DigD2);
    rec_.log.clear();
    Packet(*pd, 0, c.tablet[0], c.tablet[1]);
    // First case: tablet x 50 times 2 plus 10 is 110, and y 20 from the bottom is logged as 380.
    EXPECT_EQ(rec_.log.back(), "move 0 0 " + std::to_string(c.want[0]) + "," + std::to_string(400 - c.want[1]));
    // The raw position is kept unmapped.
    EXPECT_EQ(KernelGlobals->DigLastRaw[0], c.tablet[0]);
  }
}

TEST_F(VelmarPDTest, MissingLibraryFailsQuietly) {
  auto pd = Make();
  EXPECT_FALSE(pd->Enable("nosuchtablet.dll"));
  EXPECT_FALSE(pd->Active());
}

}  // namespace
