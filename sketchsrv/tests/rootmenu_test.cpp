// The editor's root pages: the states their keys lead to, the commands the
// states start and the pages they return to, the host commands' key
// sequences reaching the commands they name, and the keys starting commands
// that the editor serves, on its kernel and in a running editor.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "platform/text/codepage.h"
#include "sketchsrv/rootmenu.h"
#include "sketchsrv/tests/editorhost.h"
#include "sketchsrv/tests/infoheard.h"

namespace sketch {
namespace {

constexpr int16_t F(int n) { return int16_t(314 + n); }
constexpr int kMsgUnknownCommand = 1366, kMsgUnavailable = 6997;
constexpr int16_t SF(int n) { return int16_t(339 + n); }

TEST(EditorRoot, KeysLeadToTheirStates) {
  const struct {
    int page;
    int16_t key, state;
  } cases[] = {
      {1, F(1), 3},   {1, F(10), 32}, {1, SF(1), 16}, {1, SF(10), 2}, {2, SF(10), 1}, {2, SF(4), 0},
      {2, SF(9), 5},  {2, SF(8), 8},  {2, F(1), 17},  {1, 13, 0},     {1, 'B', 3},    {2, 'd', 9},
      {1, 'L', 26},   {1, 'X', 19},   {3, F(1), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RootKeyState(c.page, c.key), c.state) << c.page << " " << c.key;
}

TEST(EditorRoot, StatesStartTheirCommandsAndReturnToTheirPage) {
  const struct {
    int32_t state;
    int16_t command;
    int page;
  } cases[] = {
      {3, 500, 1},  {9, 516, 1},  {11, 518, 1}, {13, 360, 1}, {16, 506, 1}, {22, 506, 1}, {23, 506, 2},
      {26, 566, 1}, {31, 563, 1}, {6, 507, 2},  {33, 351, 2}, {35, 560, 2}, {40, 550, 2}, {8, 512, 0},
      {5, 0, 0},    {41, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RootStateCommand(c.state), c.command) << c.state;
    EXPECT_EQ(RootReturnPage(c.state), c.page) << c.state;
  }
}

// The keys the bridge types after its break (root page 1) for the commands
// that the root reaches by function keys.
TEST(EditorRoot, TheHostCommandsKeysReachTheirCommands) {
  const struct {
    const char* name;
    std::vector<int16_t> keys;
    int16_t command;
  } cases[] = {
      {"mirror", {F(4)}, 518},          {"stretch", {F(5)}, 563},      {"trim", {F(9)}, 540},
      {"grid", {SF(10), SF(1)}, 507},   {"element", {SF(5)}, 360},     {"hatch", {SF(10), F(5)}, 351},
      {"marker", {SF(10), F(6)}, 560},  {"cut line", {SF(5)}, 360},    {"move", {'B'}, 500},
      {"rotate", {'D'}, 516},           {"erase", {'L'}, 566},         {"snap modes", {'X'}, 515},
  };
  for (const auto& c : cases) {
    int page = 1;
    int32_t state = 1;
    for (int16_t key : c.keys) {
      state = RootKeyState(page, key);
      if (state == 1 || state == 2) page = state;
    }
    EXPECT_EQ(RootStateCommand(state), c.command) << c.name;
  }
}

TEST(EditorRoot, MenuActionsStartTheirCommandsOrFinish) {
  const struct {
    int16_t action, command;
  } cases[] = {{1, 500}, {4, 518}, {13, 360}, {21, 536}, {62, 536}, {120, 561}, {133, 3001},
               {7, 0},   {17, 0},  {55, 0},   {134, 0},  {0, 0},    {200, 0},   {-4, 0}};
  for (const auto& c : cases) EXPECT_EQ(MenuActionCommand(c.action), c.command) << c.action;
}

// The root on the editor's started kernel: its keys start commands that
// the editor's dispatcher serves.
class EditorRootKeys : public InfoHeardDrawing {
 protected:
  void TearDown() override {
    CmdLoop().state = nullptr;
    CmdLoop().pending = nullptr;
    InfoHeardDrawing::TearDown();
  }
  // Runs the command's entry on a record of its own; its first result.
  int16_t Enter(int16_t command, std::vector<uint8_t>& state) {
    DispatchCommand(command, kModeQuery);
    state.assign(size_t(KernelGlobals->CmdStateSize) + 1, 0);
    CmdLoop().state = state.data();
    CmdLoop().arg = nullptr;
    CmdLoop().pending = nullptr;
    CmdLoop().command = command;
    return DispatchCommand(command, kModeEnter);
  }
  // The root entered and given the keys at its pages; its last result.
  int16_t RootAfterKeys(const std::vector<int16_t>& keys) {
    int16_t result = Enter(0, root_);
    for (int16_t key : keys) {
      auto* answer = static_cast<TIdleDrawArgRec*>(CmdLoop().pending);
      if (!answer) return result;
      answer->key = key;
      CmdLoop().pending = nullptr;
      result = DispatchCommand(0, kModeStep);
    }
    return result;
  }
  std::vector<uint8_t> root_;
};

// Every key's command runs; the dimensions, the plot, the symbols and the
// macros, which the editor's table leaves out, say "not available" instead
// of breaking off every command.
TEST_F(EditorRootKeys, EveryKeyOfBothPagesStartsACommandTheEditorServes) {
  const std::set<int16_t> notInTheEditor = {300, 330, 400, 538};
  for (int page = 1; page <= 2; ++page) {
    for (int slot = 1; slot <= 20; ++slot) {
      const int16_t key = slot <= 10 ? F(slot) : SF(slot - 10);
      const int32_t state = RootKeyState(page, key);
      const int16_t command = state == 14 ? 390 : state == 34 ? 330 : RootStateCommand(state);
      if (command == 0 || command == kResultIdle) continue;
      EXPECT_TRUE(HasCommand(command)) << "page " << page << " key " << key << ": " << command;
      if (!notInTheEditor.count(command)) {
        EXPECT_TRUE(CommandBuilt(command)) << "page " << page << " key " << key << ": " << command;
      }
    }
  }
}

// The keys lead through the root to the command, which starts its first
// sub-command: the line-type menu its key pick, the file menu its key wait.
TEST_F(EditorRootKeys, TheLineTypeAndFileMenusStartFromTheirKeys) {
  const struct {
    const char* name;
    std::vector<int16_t> keys;
    int16_t command, first;
  } cases[] = {
      {"line types", {SF(7)}, 510, 509},
      {"file menu", {SF(10), SF(6)}, 568, 11},
  };
  for (const auto& c : cases) {
    heard_->infos.clear();
    ASSERT_EQ(RootAfterKeys(c.keys), c.command) << c.name;
    std::vector<uint8_t> state;
    EXPECT_EQ(Enter(c.command, state), c.first) << c.name;
    for (const std::string& info : heard_->infos) {
      EXPECT_NE(info.rfind(GetMsgString(kMsgUnavailable), 0), 0u) << c.name;
      EXPECT_NE(info.rfind(GetMsgString(kMsgUnknownCommand), 0), 0u) << c.name;
    }
  }
}


using editortest::EditorHost;

// Shift+F7 at the root's first page opens the line-type menu, Shift+F6 at
// its second page the file menu; Shift+F10 leaves each back to the root.
TEST_F(EditorHost, TheRootsKeysOpenTheLineTypeAndFileMenus) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  constexpr uint32_t kF6 = 0x75, kF7 = 0x76, kF10 = 0x79, kShift = 4;
  const auto shifted = [this](uint32_t key) {
    return [this, key] { main_->e2D_KeyDown(key, kShift), main_->e2D_KeyUp(key, kShift); };
  };
  std::string rootPrompt, lineTypes, afterLineTypes, fileMenu, afterFileMenu;
  Run({
      [&] { rootPrompt = Prompt(); },
      shifted(kF7),
      [&] { lineTypes = Prompt(); },
      shifted(kF10),
      [&] { afterLineTypes = Prompt(); },
      shifted(kF10),
      shifted(kF6),
      [&] { fileMenu = Prompt(); },
      shifted(kF10),
      [&] { afterFileMenu = Prompt(); },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(plat::AnsiToUtf8(lineTypes).rfind("Vyberte typ čáry funkční klávesou", 0), 0u) << plat::AnsiToUtf8(lineTypes);
  EXPECT_EQ(plat::AnsiToUtf8(fileMenu), "Vyberte funkci.");
  EXPECT_EQ(afterLineTypes, rootPrompt);
  EXPECT_EQ(afterFileMenu, rootPrompt);
}

}  // namespace
}  // namespace sketch
