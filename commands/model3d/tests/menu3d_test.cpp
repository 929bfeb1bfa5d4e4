// The 3D menu in a user's session: reached from the root menu's Shift+F8,
// its two pages with their texts from the program's message file, the
// commands its keys start (stand-ins that end at once) and the page shown
// again when they end, the keys whose library is missing, and its end.
#include <gtest/gtest.h>

#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/menu3d.h"

#include <vector>

#include "app/shell/dispatch.h"

namespace {

// The commands started: a stand-in of each ends at once and notes its number.
std::vector<int32_t> g_started;
int16_t StandIn(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter) g_started.push_back(CmdLoop().command);
  return kResultDone;
}

class Menu3DTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterModelMenuCommands();
    for (int16_t c : {1027, 1066}) RegisterCommand(c, StandIn);
    g_started.clear();
  }
  void TearDown() override {
    for (int16_t c : {1027, 1066}) RegisterCommand(c, nullptr);
    SessionFixture::TearDown();
  }
  static std::string Msg(int16_t n, size_t cut = std::string::npos) { return ScriptedSession::Msg(n, cut); }
};

TEST_F(Menu3DTest, ItsPagesStartTheirCommandsAndComeBackToTheirPage) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));
  EXPECT_EQ(s.Prompt(), Msg(5413));
  EXPECT_EQ(s.KeyLabel(1), Msg(3269, 8));
  EXPECT_EQ(s.KeyLabel(10), "");
  EXPECT_EQ(s.KeyLabel(14), "");  // no 3D picture in this build
  EXPECT_EQ(s.KeyLabel(18), Msg(3500, 8));
  EXPECT_EQ(s.KeyLabel(20), Msg(4361, 8));
  EXPECT_TRUE(Menu3DActive());

  // F1 starts the 3D move; page 1 shows again when it ends.
  s.Key(kKeyF1).Run();
  EXPECT_EQ(g_started, std::vector<int32_t>{1027});
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));

  // Page 2: F2 starts the face menu and comes back to page 2.
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), Msg(4361, 8));
  EXPECT_EQ(s.Prompt(), Msg(5435));
  EXPECT_EQ(s.KeyLabel(2), Msg(4368, 8));
  EXPECT_EQ(s.KeyLabel(20), Msg(4491, 8));
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(g_started, (std::vector<int32_t>{1027, 1066}));
  EXPECT_EQ(s.MenuName(), Msg(4361, 8));
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));

  // Shading and the 3D picture say why they cannot start.
  KernelGlobals->ShadeDisplayKind = 2;
  s.Key(kKeyShiftF1 + 5).Run();
  EXPECT_EQ(s.Info(), Msg(5831));
  s.Key(kKeyShiftF1 + 3).Run();
  EXPECT_EQ(s.Info(), Msg(5804));
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));

  // Shift+F8 ends the menu: the root's page 1 again.
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(s.MenuName(), Msg(3261, 8));
  EXPECT_FALSE(Menu3DActive());
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

}  // namespace
