// The editor's dispatcher on its started kernel: every number of its table
// reaches a command (the drawing program's own or the editor's), the few
// whose work the editor does not have say "not available", and every other
// number is answered as no such command.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "sketchsrv/tests/infoheard.h"

namespace sketch {
namespace {

constexpr int kMsgUnknownCommand = 1366, kMsgUnavailable = 6997;

// The numbers of the editor's dispatcher table, as ranges, by where their
// commands come from.
std::vector<int16_t> TableNumbers() {
  static const struct {
    int16_t from, to;
  } kRanges[] = {
      // the drawing load and the editor's root
      {-1, 0},
      // drawing and basic commands
      {2, 5}, {7, 11}, {14, 15}, {100, 104}, {200, 200}, {250, 253}, {257, 257}, {361, 377}, {379, 381},
      {500, 500}, {539, 539}, {567, 567}, {1104, 1104},
      // sub-commands of the command loop and the kernel, the view and hatch commands
      {6, 6}, {18, 18}, {12, 13}, {599, 599}, {16, 16}, {351, 351}, {511, 512}, {350, 350},
      // editing commands
      {19, 20}, {501, 503}, {507, 508}, {513, 515}, {517, 517}, {528, 531}, {534, 534}, {540, 543},
      {546, 546}, {551, 551}, {553, 554}, {556, 560}, {563, 563}, {565, 566}, {576, 577}, {580, 581},
      {583, 583}, {598, 598}, {1100, 1100}, {1136, 1137},
      // the editor's own versions
      {258, 258}, {360, 360}, {504, 504}, {509, 509}, {516, 516}, {518, 518}, {535, 535}, {564, 564},
      {3003, 3003}, {3010, 3010},
      // main window, menus and dialogs: the drawing file, line types, custom menus
      {510, 510}, {532, 532}, {568, 568}, {575, 575}, {586, 586}, {1098, 1098},
      // layers and the drawing database
      {519, 519}, {522, 527}, {549, 549}, {585, 585}, {520, 521}, {555, 555},
      // macro module, 3D, building elements
      {561, 561}, {595, 597}, {1058, 1058}, {1119, 1120},
      // finished at once
      {1000, 1000}, {1065, 1067},
  };
  std::set<int16_t> numbers;
  for (const auto& r : kRanges)
    for (int n = r.from; n <= r.to; ++n) numbers.insert(int16_t(n));
  return {numbers.begin(), numbers.end()};
}

// Commands of the table that exist in neither the editor nor the drawing
// program: they answer "not available".
const std::set<int16_t> kNotAvailable = {520, 555};

class EditorDispatcher : public InfoHeardDrawing {
 protected:
  static std::string Unknown(int n) { return GetMsgString(kMsgUnknownCommand) + std::to_string(n); }
};

TEST_F(EditorDispatcher, EveryNumberOfTheTableReachesItsCommand) {
  for (int16_t n : TableNumbers()) {
    heard_->infos.clear();
    KernelGlobals->CmdStateSize = -1;
    EXPECT_EQ(DispatchCommand(n, kModeQuery), 0) << n;
    EXPECT_GE(KernelGlobals->CmdStateSize, 0) << n;
    EXPECT_TRUE(heard_->infos.empty()) << n << ": " << (heard_->infos.empty() ? "" : heard_->infos[0]);
    EXPECT_TRUE(HasCommand(n)) << n;
    EXPECT_EQ(CommandBuilt(n), !kNotAvailable.count(n)) << n;
  }
}

TEST_F(EditorDispatcher, CommandsTheEditorLacksSayNotAvailable) {
  for (int16_t n : kNotAvailable) {
    heard_->infos.clear();
    CmdLoop().command = n;
    EXPECT_EQ(DispatchCommand(n, kModeEnter), kResultDone) << n;
    EXPECT_EQ(heard_->infos, std::vector<std::string>{GetMsgString(kMsgUnavailable) + std::to_string(n)}) << n;
  }
}

TEST_F(EditorDispatcher, NumbersOffTheTableAreNoCommand) {
  for (int16_t n : {int16_t(1), int16_t(21), int16_t(1007), int16_t(1009), int16_t(1010), int16_t(1011),
                    int16_t(1012), int16_t(3002), int16_t(32767)}) {
    heard_->infos.clear();
    KernelGlobals->CmdStateSize = 7;
    EXPECT_EQ(DispatchCommand(n, kModeEnter), kResultAbort) << n;
    EXPECT_EQ(KernelGlobals->CmdStateSize, 0) << n;
    EXPECT_EQ(heard_->infos, std::vector<std::string>{Unknown(n)}) << n;
  }
}

TEST_F(EditorDispatcher, NoCommandAndAFailedPushAnswerWithoutAMessage) {
  const struct {
    int16_t number, result;
  } cases[] = {{kResultIdle, 0}, {kCmdPushFailed, kResultAbort}};
  for (const auto& c : cases) {
    heard_->infos.clear();
    KernelGlobals->CmdStateSize = 7;
    EXPECT_EQ(DispatchCommand(c.number, kModeQuery), c.result) << c.number;
    EXPECT_TRUE(heard_->infos.empty()) << c.number;
    if (c.number == kResultIdle) {
      EXPECT_EQ(KernelGlobals->CmdStateSize, 0);
    }
  }
}

TEST_F(EditorDispatcher, TheNumbersThatFinishAtOnceSayNothing) {
  for (int16_t n : {int16_t(1000), int16_t(1065), int16_t(1066), int16_t(1067)}) {
    heard_->infos.clear();
    KernelGlobals->CmdStateSize = 7;
    EXPECT_EQ(DispatchCommand(n, kModeQuery), 0) << n;
    EXPECT_EQ(KernelGlobals->CmdStateSize, 0) << n;
    EXPECT_EQ(DispatchCommand(n, kModeEnter), kResultDone) << n;
    EXPECT_TRUE(heard_->infos.empty()) << n;
  }
}

}  // namespace
}  // namespace sketch
