// Tests of the command frame's further shapes: the command that works at
// once on Enter (TCmdOnce), the prompting frame whose Leave runs before its
// Ready is asked (leavesFirst), and the prompting frame whose functions see
// the caller's argument record (TCmdArgPrompts).
#include <gtest/gtest.h>

#include <string>

#include "kernel/base/globals.h"
#include "shell/cmdframe.h"

namespace {

struct TOnceArg {
  int16_t runs = 0;
};

std::string g_opts;

constexpr TCmdOnce<TOnceArg> kOnceNeedsArg{12, [](TOnceArg* a) -> int16_t {
                                             ++a->runs;
                                             return 530;
                                           },
                                           true};
constexpr TCmdOnce<> kOnceAny{0, [](void* a) -> int16_t {
                                g_opts += a ? "A" : "-";
                                return kResultDone;
                              }};

TEST(CmdStepsTest, OnceAnswersItsSizeAndRunsOnEnterOnly) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelGlobals->CmdStateSize = 99;
  EXPECT_EQ(RunCmdOnce(kOnceNeedsArg, kModeQuery, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 12);
  RunCmdOnce(kOnceAny, kModeQuery, nullptr);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 0);
  TOnceArg a;
  EXPECT_EQ(RunCmdOnce(kOnceNeedsArg, kModeEnter, &a), 530);
  EXPECT_EQ(RunCmdOnce(kOnceNeedsArg, kModeStep, &a), kResultDone);
  EXPECT_EQ(RunCmdOnce(kOnceNeedsArg, kModeLeave, &a), kResultDone);
  EXPECT_EQ(a.runs, 1);
  // Without its record a row that needs one does nothing; one that does not
  // runs with a null pointer.
  EXPECT_EQ(RunCmdOnce(kOnceNeedsArg, kModeEnter, nullptr), kResultDone);
  g_opts.clear();
  EXPECT_EQ(RunCmdOnce(kOnceAny, kModeEnter, nullptr), kResultDone);
  EXPECT_EQ(RunCmdOnce(kOnceAny, kModeEnter, &a), kResultDone);
  EXPECT_EQ(g_opts, "-A");
}

struct TPromptState {
  int16_t step = 4;  // made afresh on Enter
  int16_t left;
};

bool g_ready = true;

constexpr TCmdPrompts<TPromptState> kLeavesFirst{
    [](TPromptState& s, void*) -> int16_t { return int16_t(530 + s.step); },
    [](TPromptState&) -> int16_t { return 531; },
    [](TPromptState& s) {
      ++s.left;
      g_opts += "L";
    },
    [] { return g_ready; },
    false,
    true};

TEST(CmdStepsTest, PromptsWhoseLeaveRunsBeforeReadyIsAsked) {
  TPromptState s;
  s.left = 0;
  g_opts.clear();
  g_ready = false;
  // Without Ready: Enter and Step do nothing, Leave still runs.
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeEnter, &s, nullptr), kResultDone);
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeStep, &s, nullptr), kResultDone);
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeLeave, &s, nullptr), kResultDone);
  EXPECT_EQ(s.left, 1);
  g_ready = true;
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeEnter, &s, nullptr), 534);
  EXPECT_EQ(s.left, 0);  // afresh
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeStep, &s, nullptr), 531);
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeLeave, &s, nullptr), kResultDone);
  EXPECT_EQ(RunCmdPrompts(kLeavesFirst, kModeLeave, nullptr, nullptr), kResultDone);
  EXPECT_EQ(g_opts, "LL");
}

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

TEST(CmdStepsTest, ArgPromptsSeeTheCallersRecord) {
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
