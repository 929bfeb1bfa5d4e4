// The 3D menu in a user's session: reached from the root menu's Shift+F8,
// its two pages with their texts from the program's message file, the
// commands its keys start (stand-ins that end at once) and the page shown
// again when they end, the keys whose library is missing, and its end.
#include <gtest/gtest.h>

#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/menu3d.h"
#include "kernel/base/cmdnumbers.h"

#include <vector>

#include "app/shell/dispatch.h"
#include "kernel/database/drawing.h"
#include "libs/vxformat/le.h"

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

// The 3D edit menu (the icon of code 106 starts it): its one page, each
// key's command started and the page shown again afterwards (prompt after
// the view at that moment), keys without a command only show it again, the
// flag of a running 3D menu from start to end.
TEST_F(Menu3DTest, TheEditMenuHandsOverAndComesBack) {
  ScriptedSession s;
  s.Start(kCmd3DEditMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));
  EXPECT_EQ(s.Prompt(), Msg(5413));
  struct Label {
    int slot;
    int16_t msg;  // 0: empty
  } labels[] = {{1, 3269}, {2, 3271}, {7, 3279}, {9, 3818}, {10, 0}, {11, 3268}, {12, 3487}, {13, 3249},
                {14, 0},   {15, 4329}, {16, 0},   {18, 0},   {19, 4377}};
  for (const Label& l : labels) EXPECT_EQ(s.KeyLabel(l.slot), l.msg ? Msg(l.msg, 8) : "") << l.slot;
  EXPECT_TRUE(Menu3DActive());
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  EXPECT_EQ(g_started, std::vector<int32_t>{1027});
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));
  ASSERT_TRUE(s.Key(kKeyF1 + 9).Key(kKeyShiftF1 + 3).Run());  // F10, Shift+F4: nothing starts
  EXPECT_EQ(g_started, std::vector<int32_t>{1027});
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());  // the end
  EXPECT_FALSE(Menu3DActive());
}

}  // namespace

namespace {

// The face and slab menus set the object mode word and start the object
// commands; keys of commands this build lacks are not shown.
TEST_F(Menu3DTest, TheFaceAndSlabMenusSetTheObjectModeAndStartTheirCommands) {
  RegisterModelMenuCommands();  // the real face menu, not the stand-in
  RegisterCommand(1015, StandIn);
  ScriptedSession s;
  for (const bool slabs : {true, false}) {
    SCOPED_TRACE(slabs);
    g_started.clear();
    s.Start(slabs ? 1067 : 1066);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(GetLeI16(Dwg()->view + kVsObjectMode), slabs ? 2 : 1);
    EXPECT_EQ(s.MenuName(), Msg(slabs ? 4427 : 4368, 8));
    EXPECT_EQ(s.Prompt(), Msg(slabs ? 5593 : 5586));
    EXPECT_EQ(s.KeyLabel(4), Msg(slabs ? 4851 : 4398, 8));
    EXPECT_EQ(s.KeyLabel(8), "") << "no terrain command in this build";
    s.Key(kKeyF1 + 3).Run();
    EXPECT_EQ(g_started, std::vector<int32_t>{1015});
    EXPECT_EQ(s.MenuName(), Msg(slabs ? 4427 : 4368, 8)) << "back in the menu";
    s.Key(kKeyF1).Run();  // 1012 is not in this build: no key, nothing starts
    EXPECT_EQ(s.KeyLabel(1), "");
    EXPECT_EQ(g_started, std::vector<int32_t>{1015});
    EXPECT_EQ(s.MenuName(), Msg(slabs ? 4427 : 4368, 8));
    s.Key(kKeyShiftF10).Run();
  }
  RegisterCommand(1015, nullptr);
}

}  // namespace
