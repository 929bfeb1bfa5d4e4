// The 3D menu in a user's session: reached from the root menu's Shift+F8,
// its two pages with their texts from the program's message file, the
// commands its keys start (stand-ins that end at once) and the page shown
// again when they end, the keys whose library is missing, and its end.
#include <gtest/gtest.h>

#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/menu3d.h"
#include "kernel/base/cmdnumbers.h"

#include <vector>

#include "shell/dispatch.h"
#include "shell/workstart.h"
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
    for (int16_t c : {1027, 1011, 1068, 3014, 1101, 1003}) RegisterCommand(c, StandIn);
    g_started.clear();
  }
  void TearDown() override {
    for (int16_t c : {1027, 1011, 1068, 3014, 1101, 1003}) RegisterCommand(c, nullptr);
    D3TestByte() = 0;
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
  EXPECT_EQ(s.KeyLabel(10), Msg(8836, 8));  // the parallel view
  EXPECT_EQ(s.KeyLabel(14), "");  // no 3D picture in this build
  EXPECT_EQ(s.KeyLabel(18), Msg(3500, 8));
  EXPECT_EQ(s.KeyLabel(20), Msg(4361, 8));
  EXPECT_TRUE(Menu3DActive());

  // F1 starts the 3D move; page 1 shows again when it ends.
  s.Key(kKeyF1).Run();
  EXPECT_EQ(g_started, std::vector<int32_t>{1027});
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));
  // F10 the parallel view.
  s.Key(kKeyF1 + 9).Run();
  EXPECT_EQ(g_started.back(), 1003);
  EXPECT_EQ(s.MenuName(), Msg(4491, 8));

  // Page 2: F2 starts the face menu and comes back to page 2.
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), Msg(4361, 8));
  EXPECT_EQ(s.Prompt(), Msg(5435));
  EXPECT_EQ(s.KeyLabel(2), Msg(4368, 8));
  EXPECT_EQ(s.KeyLabel(20), Msg(4491, 8));
  s.Key(kKeyF1 + 1).Run();
  EXPECT_EQ(s.MenuName(), Msg(4368, 8)) << "the face menu";
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.MenuName(), Msg(4361, 8));
  // Shift+F8: the solid operations, back to page 2.
  EXPECT_EQ(s.KeyLabel(18), Msg(8701, 8));
  s.Key(kKeyShiftF1 + 7).Run();
  EXPECT_EQ(g_started.back(), 1101);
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

// The face and slab menus: each sets the object mode word and starts the
// object commands, coming back when they end; only the face menu has the
// terrain; Shift+F10 ends them.
TEST_F(Menu3DTest, TheFaceAndSlabMenusSetTheObjectModeAndStartTheirCommands) {
  struct Case {
    int16_t command, mode, menu, prompt, f2Label;
    bool terrain;
  } cases[] = {{1066, 1, 4368, 5586, 4597, true}, {1067, 2, 4427, 5593, 4849, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    g_started.clear();
    PutLeI16(Dwg()->view + 320, 0);
    ScriptedSession s;
    s.Start(c.command);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(GetLeI16(Dwg()->view + 320), c.mode);
    EXPECT_EQ(s.MenuName(), Msg(c.menu, 8));
    EXPECT_EQ(s.Prompt(), Msg(c.prompt));
    EXPECT_EQ(s.KeyLabel(2), Msg(c.f2Label, 8));
    EXPECT_EQ(s.KeyLabel(8), c.terrain ? Msg(6678, 8) : "");
    s.Key(kKeyF1 + 1).Key(kKeyF1 + 7).Run();
    EXPECT_EQ(g_started, c.terrain ? (std::vector<int32_t>{1011, 3014}) : std::vector<int32_t>{1011});
    EXPECT_EQ(s.MenuName(), Msg(c.menu, 8)) << "back in the menu";
    // A key whose command this build lacks says so and stays.
    s.Key(kKeyF1).Run();
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(6997) + " 1012");
    EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  }
}

// Test mode (the registry value read at start-up): F10 of page 1 starts
// the construction points, and its label is shown; without it F10 is empty
// and does nothing.
TEST_F(Menu3DTest, TestModeAddsTheConstructionPointsToPageOne) {
  for (const uint8_t test : {0, 1}) {
    SCOPED_TRACE(int(test));
    D3TestByte() = test;
    g_started.clear();
    ScriptedSession s;
    s.Start(kCmdModelMenu);
    ASSERT_TRUE(s.Run());
    // F10 is the parallel view's, but for test mode's entry.
    EXPECT_EQ(s.KeyLabel(10), test ? Msg(3863, 8) : Msg(8836, 8));
    EXPECT_EQ(s.KeyLabel(17), test ? Msg(4390, 8) : "");
    s.Key(kKeyF1 + 9).Run();
    EXPECT_EQ(g_started, test ? std::vector<int32_t>{1068} : std::vector<int32_t>{1003});
    EXPECT_EQ(s.MenuName(), Msg(4491, 8));
    EXPECT_FALSE(s.Key(kKeyShiftF1 + 7).Run());
  }
}

}  // namespace

