// The editor's root pages: the states their keys lead to, the commands the
// states start and the pages they return to, and the host commands' key
// sequences reaching the commands they name.
#include <gtest/gtest.h>

#include <vector>

#include "sketchsrv/rootmenu.h"

namespace sketch {
namespace {

constexpr int16_t F(int n) { return int16_t(314 + n); }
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

}  // namespace
}  // namespace sketch
