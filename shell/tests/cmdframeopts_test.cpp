// Tests of the prompting frame whose functions see the caller's argument
// record (TCmdArgPrompts) with its state record aligned in the frame and a
// Ready that, where it says no, leaves the command.
#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "shell/cmdframe.h"

namespace {

struct TArgState {
  int16_t step = 2;
};
struct TArgRec {
  int16_t seen = 0, left = 0;
  bool ok = true;
};

constexpr TCmdArgPrompts<TArgState, TArgRec, TStatePlace::kAligned> kArgPrompts{
    [](TArgState& s, TArgRec* a) -> int16_t {
      a->seen += s.step;
      return 530;
    },
    [](TArgState&, TArgRec* a) -> int16_t {
      ++a->seen;
      return kResultDone;
    },
    [](TArgState&, TArgRec* a) {
      if (a) ++a->left;
    },
    [](const TArgRec* a) { return a && a->ok; },
    true};

TEST(CmdStepsTest, ArgPromptsAlignedAndLeftWithoutReady) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelGlobals->CmdStateSize = 0;
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeQuery, nullptr, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TArgState) + alignof(TArgState)));
  alignas(8) unsigned char frame[16] = {};
  TArgRec a;
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeEnter, frame, &a), 530);
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeStep, frame, &a), kResultDone);
  EXPECT_EQ(a.seen, 3);
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeLeave, frame, &a), kResultDone);
  EXPECT_EQ(a.left, 1);
  // Ready says no for this record: left as by Leave.
  a.ok = false;
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeEnter, frame, &a), kResultDone);
  EXPECT_EQ(a.left, 2);
  EXPECT_EQ(a.seen, 3);
  // No state record: done, nothing run.
  a.ok = true;
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeEnter, nullptr, &a), kResultDone);
  EXPECT_EQ(a.seen, 3);
}

}  // namespace
