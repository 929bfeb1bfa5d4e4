// Tests of the command frame: the size query, entering, a step that asks
// again and one that ends, leaving (with and without its Leave), an Enter
// that ends at once, a row without Step; the stepping frames, their Leave
// without Ready, and the frame whose steps see the argument.
#include "shell/cmdframe.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/base/globals.h"

namespace {

// State record shared by the three counting rows. `state` is kept by the frame: EnterCount,
// StepCount, AskCount and LeaveCount leave it alone, yet the tests expect 1 while the command runs
// and 0 once it has ended. `asked`, `answers` and `left` count the calls of Ask, Step and Leave.
struct TCountState {
  int32_t state;
  int32_t popped, asked, answers, left;
};

// One letter per call in call order, so a single string comparison checks both which functions ran
// and in what sequence. It outlives a test, hence the clearing in SetUp.
std::string g_log;

void EnterCount(TCountState& s) {
  s.popped = 1;
  g_log += "E";
}
// True means the command is finished. With `answers` starting at 0 the first call makes it 1 and
// returns false, so the frame asks again; the second makes it 2 and returns true.
bool StepCount(TCountState& s) {
  g_log += "S";
  return ++s.answers >= 2;  // the second answer ends
}
// The frame hands on what is stored in `result` as the command's return value, which is why the
// tests expect 530 after each round that asks.
void AskCount(TCountState& s, int16_t& result) {
  ++s.asked;
  g_log += "A";
  result = 530;
}
void LeaveCount(TCountState& s) {
  ++s.left;
  g_log += "L";
}

constexpr TCmdFrame<TCountState> kCount{4001, "count", EnterCount, StepCount, AskCount, LeaveCount};
// Step is null and Leave is left out, so this row covers both optional functions: the first answer
// ends the command, and leaving calls nothing.
constexpr TCmdFrame<TCountState> kOnce{4002, "once", EnterCount, nullptr, AskCount};
// Its Enter sets `state` back to 0, which tells the frame that the command is already over. This
// works only because the frame marks the state as running before it calls Enter and looks at it
// again afterwards.
constexpr TCmdFrame<TCountState> kNothingToAsk{4003, "nothing to ask", [](TCountState& s) { s.state = 0; }, StepCount,
                                               AskCount};

// Each test gets a new fixture object, so `s` starts zeroed. The kernel globals must exist before
// a query, because the state size is answered through them.
class CmdFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    g_log.clear();
  }
  TCountState s{};
};

TEST_F(CmdFrameTest, QueryAnswersTheStateSize) {
  // Cleared first so that a size left by an earlier query cannot make the check pass.
  KernelGlobals->CmdStateSize = 0;
  // A query comes before any state record exists, so both pointers may be null; the answer goes
  // into CmdStateSize, not into the return value.
  EXPECT_EQ(CmdFrameHandler<kCount>(kModeQuery, nullptr, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TCountState)));
}

TEST_F(CmdFrameTest, AsksUntilStepSaysDone) {
  EXPECT_EQ(RunCmdFrame(kCount, kModeEnter, &s), 530);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(RunCmdFrame(kCount, kModeStep, &s), 530);  // asked again
  EXPECT_EQ(RunCmdFrame(kCount, kModeStep, &s), kResultDone);
  EXPECT_EQ(s.state, 0);
  // Enter and Ask, then Step and Ask, then the Step that ends. No Ask follows the last Step, and
  // ending through Step does not call Leave, so `left` stays 0.
  EXPECT_EQ(g_log, "EASAS");
  EXPECT_EQ(s.left, 0);
}

TEST_F(CmdFrameTest, LeaveGivesBackAndEnds) {
  RunCmdFrame(kCount, kModeEnter, &s);
  EXPECT_EQ(RunCmdFrame(kCount, kModeLeave, &s), kResultDone);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(g_log, "EAL");
  // A row without Leave only ends.
  g_log.clear();
  RunCmdFrame(kOnce, kModeEnter, &s);
  EXPECT_EQ(RunCmdFrame(kOnce, kModeLeave, &s), kResultDone);
  EXPECT_EQ(g_log, "EA");
}

TEST_F(CmdFrameTest, NoStepEndsAtTheFirstAnswerAndAnEnterMayEndAtOnce) {
  RunCmdFrame(kOnce, kModeEnter, &s);
  EXPECT_EQ(RunCmdFrame(kOnce, kModeStep, &s), kResultDone);
  EXPECT_EQ(s.asked, 1);
  // A second, zeroed record keeps the counts of the kOnce run out of the checks below.
  TCountState t{};
  g_log.clear();
  EXPECT_EQ(RunCmdFrame(kNothingToAsk, kModeEnter, &t), kResultDone);
  EXPECT_EQ(t.asked, 0);
  // This row's Enter logs nothing, while its Step and Ask would; the empty log therefore shows
  // that neither was called.
  EXPECT_EQ(g_log, "");
}

}  // namespace

// The frame of a command with prompts of its own: Enter starts afresh and
// shows, Step answers and shows, Leave only leaves.
namespace {

// State of the stepping frames. The 7 marks a newly made record: a log with "E7" proves that the
// frame rebuilt the state before calling Enter, whatever the caller had left in `step`.
struct TStepsState {
  int16_t step = 7;  // made afresh on Enter
  int16_t answers, shown, left;
};

// Log shared by the tests of the stepping, mode and prompting frames. No fixture clears it, so a
// test that compares it has to clear it before its own calls.
std::string g_steps;

// The functions stand in the order enter, answer, show, leave. Show's result is the command's
// result, so the second answer ends the command indirectly: it sets `step` to 0, and the Show
// after it then returns kResultDone.
constexpr TCmdSteps<TStepsState> kSteps{
    [](TStepsState& s) {
      g_steps += "E" + std::to_string(s.step);
      s.step = 1;
    },
    [](TStepsState& s) {
      g_steps += "S";
      ++s.answers;
      if (s.answers == 2) s.step = 0;
    },
    [](TStepsState& s) -> int16_t {
      g_steps += "A";
      ++s.shown;
      return s.step ? int16_t(530) : int16_t(kResultDone);
    },
    [](TStepsState& s) {
      g_steps += "L";
      ++s.left;
    }};
// Enter and Answer are null and Leave is omitted. Show returns `step` itself, so a result of 7
// shows that the state is made afresh even without an Enter function.
constexpr TCmdSteps<TStepsState> kShowOnly{nullptr, nullptr, [](TStepsState& s) -> int16_t {
                                              g_steps += "A";
                                              return s.step;
                                            }};

TEST(CmdStepsTest, QueryAnswersTheStateSizeAndNoRecordEnds) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelGlobals->CmdStateSize = 0;
  EXPECT_EQ(RunCmdSteps(kSteps, kModeQuery, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TStepsState)));
  g_steps.clear();
  // Without a state record the command ends before any function is called; the empty log below
  // confirms it.
  EXPECT_EQ(RunCmdSteps(kSteps, kModeEnter, nullptr), kResultDone);
  EXPECT_EQ(RunCmdSteps(kSteps, kModeStep, nullptr), kResultDone);
  EXPECT_EQ(g_steps, "");
}

TEST(CmdStepsTest, EnterStartsAfreshStepAnswersAndShowsUntilTheEnd) {
  TStepsState s;
  // Values a fresh record would not have. If Enter kept them, the log would begin with "E3" and
  // `answers` would not be 0.
  s.step = 3;
  s.answers = 9;
  g_steps.clear();
  EXPECT_EQ(RunCmdSteps(kSteps, kModeEnter, &s), 530);
  EXPECT_EQ(s.answers, 0);
  EXPECT_EQ(RunCmdSteps(kSteps, kModeStep, &s), 530);
  EXPECT_EQ(RunCmdSteps(kSteps, kModeStep, &s), kResultDone);
  // Show runs once after Enter and once after each of the two answers, also the one that ends,
  // hence three "A" and `shown` equal to 3.
  EXPECT_EQ(g_steps, "E7ASASA");
  EXPECT_EQ(s.shown, 3);
  EXPECT_EQ(s.left, 0);
}

TEST(CmdStepsTest, LeaveOnlyLeaves) {
  TStepsState s;
  g_steps.clear();
  RunCmdSteps(kSteps, kModeEnter, &s);
  EXPECT_EQ(RunCmdSteps(kSteps, kModeLeave, &s), kResultDone);
  EXPECT_EQ(g_steps, "E7AL");
  EXPECT_EQ(s.left, 1);
  // Without Enter, Answer and Leave: shown after Enter and Step, nothing on Leave.
  g_steps.clear();
  EXPECT_EQ(RunCmdSteps(kShowOnly, kModeEnter, &s), 7);
  EXPECT_EQ(RunCmdSteps(kShowOnly, kModeStep, &s), 7);
  EXPECT_EQ(RunCmdSteps(kShowOnly, kModeLeave, &s), kResultDone);
  EXPECT_EQ(g_steps, "AA");
}


// The frame of modes: each mode gets the argument, Leave's result is the
// command's, Ready is asked before Enter and Step, and before Leave unless
// the row's Leave comes first.
struct TModesState {
  // The double raises the alignment of the record, which makes the aligned placement differ
  // visibly from the plain one.
  int32_t state;
  double aligned;
};

// Read by the Ready function of both mode rows at each call, so a test can switch readiness
// between two calls; it must be put back to true before steps that should run.
bool g_modesReady = true;
// The functions read `arg` as an int16_t without a null check, so Enter, Step and Leave need a
// valid argument as long as the row is ready.
constexpr TCmdModes<TModesState> kModes{
    [](TModesState& s, void* arg) -> int16_t {
      g_steps += "E";
      s.state = *static_cast<int16_t*>(arg);
      return 530;
    },
    [](TModesState& s, void* arg) -> int16_t {
      g_steps += "S";
      return int16_t(s.state + *static_cast<int16_t*>(arg));
    },
    [](TModesState& s, void* arg) -> int16_t {
      g_steps += "L";
      s.state = 0;
      return *static_cast<int16_t*>(arg);
    },
    [] { return g_modesReady; }};
// The final true lets Leave run before Ready is asked. The functions ignore the argument, so this
// row may be run with a null one.
constexpr TCmdModes<TModesState, TStatePlace::kAligned> kModesLeaveFirst{
    [](TModesState&, void*) -> int16_t { return 530; }, [](TModesState&, void*) -> int16_t { return 531; },
    [](TModesState& s, void*) -> int16_t {
      g_steps += "L";
      s.state = 0;
      return kResultDone;
    },
    [] { return g_modesReady; }, true};

TEST(CmdStepsTest, ModesPassTheArgumentLeaveFirstWhereTheRowSaysSo) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  EXPECT_EQ(RunCmdModes(kModes, kModeQuery, nullptr, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TModesState)));
  EXPECT_EQ(RunCmdModes(kModesLeaveFirst, kModeQuery, nullptr, nullptr), 0);
  // Aligned placement asks for extra bytes so that the record can be shifted to its boundary
  // inside the frame. With a 16-byte record aligned to 8, the answer is 24 instead of 16.
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TModesState) + alignof(TModesState)));
  TModesState s{};
  int16_t arg = 40;
  g_steps.clear();
  g_modesReady = true;
  EXPECT_EQ(RunCmdModes(kModes, kModeEnter, &s, &arg), 530);
  EXPECT_EQ(s.state, 40);
  // Step adds the argument to the state kept since Enter, 40 + 40 = 80, which shows that both
  // reach it.
  EXPECT_EQ(RunCmdModes(kModes, kModeStep, &s, &arg), 80);
  arg = 7;
  EXPECT_EQ(RunCmdModes(kModes, kModeLeave, &s, &arg), 7);  // Leave's result is the command's
  EXPECT_EQ(g_steps, "ESL");
  // Not ready: nothing runs, Leave neither -- unless the row's Leave comes first.
  g_modesReady = false;
  g_steps.clear();
  s.state = 3;
  EXPECT_EQ(RunCmdModes(kModes, kModeEnter, &s, &arg), kResultDone);
  EXPECT_EQ(RunCmdModes(kModes, kModeStep, &s, &arg), kResultDone);
  EXPECT_EQ(RunCmdModes(kModes, kModeLeave, &s, &arg), kResultDone);
  EXPECT_EQ(g_steps, "");
  // The calls below pass `frame + 4`, a start off the 8-byte boundary, so the row must find the
  // aligned place itself. The 4 extra bytes keep the queried size available behind that offset.
  alignas(8) unsigned char frame[sizeof(TModesState) + alignof(TModesState) + 4] = {};
  EXPECT_EQ(RunCmdModes(kModesLeaveFirst, kModeStep, frame + 4, nullptr), kResultDone);
  EXPECT_EQ(RunCmdModes(kModesLeaveFirst, kModeLeave, frame + 4, nullptr), kResultDone);
  EXPECT_EQ(g_steps, "L");
  g_modesReady = true;
  EXPECT_EQ(RunCmdModes(kModesLeaveFirst, kModeStep, frame + 4, nullptr), 531);
  EXPECT_EQ(RunCmdModes(kModes, kModeStep, nullptr, &arg), kResultDone);  // no state record
}

// Leave without Ready: the row's Leave runs where Ready says no; Enter and
// Step do nothing then.
bool g_stepsReady = false;
// Reuses the functions of kSteps, so the log letters and the result 530 stay the same and only the
// readiness rule differs.
constexpr TCmdSteps<TStepsState> kLeavesUnready{kSteps.enter, kSteps.answer, kSteps.show, kSteps.leave,
                                                [] { return g_stepsReady; }, true};
// Here Enter and Step return the result themselves, with no separate Show. The comma expressions
// log first and yield their last operand as the result.
constexpr TCmdPrompts<TStepsState> kPromptsLeaveUnready{
    [](TStepsState& s, void*) -> int16_t { return g_steps += "E", s.step = 1, int16_t(530); },
    [](TStepsState&) -> int16_t { return g_steps += "S", int16_t(531); },
    [](TStepsState& s) { g_steps += "L", ++s.left; },
    [] { return g_stepsReady; },
    false,
    true};

TEST(CmdStepsTest, LeaveWithoutReadyLeavesWhereReadySaysNo) {
  TStepsState s;
  g_steps.clear();
  g_stepsReady = false;
  EXPECT_EQ(RunCmdSteps(kLeavesUnready, kModeEnter, &s), kResultDone);
  EXPECT_EQ(RunCmdSteps(kLeavesUnready, kModeStep, &s), kResultDone);
  EXPECT_EQ(RunCmdSteps(kLeavesUnready, kModeLeave, &s), kResultDone);
  EXPECT_EQ(RunCmdSteps(kLeavesUnready, kModeLeave, nullptr), kResultDone);
  // Of the four calls only the Leave with a record ran: not being ready stops Enter and Step, and
  // a missing record stops even a Leave that needs no Ready.
  EXPECT_EQ(g_steps, "L");
  g_stepsReady = true;
  EXPECT_EQ(RunCmdSteps(kLeavesUnready, kModeEnter, &s), 530);
  EXPECT_EQ(RunCmdSteps(kLeavesUnready, kModeLeave, &s), kResultDone);
  EXPECT_EQ(g_steps, "LE7AL");
  // The prompting frame the same way.
  g_steps.clear();
  g_stepsReady = false;
  EXPECT_EQ(RunCmdPrompts(kPromptsLeaveUnready, kModeEnter, &s, nullptr), kResultDone);
  EXPECT_EQ(RunCmdPrompts(kPromptsLeaveUnready, kModeStep, &s, nullptr), kResultDone);
  EXPECT_EQ(RunCmdPrompts(kPromptsLeaveUnready, kModeLeave, &s, nullptr), kResultDone);
  g_stepsReady = true;
  EXPECT_EQ(RunCmdPrompts(kPromptsLeaveUnready, kModeEnter, &s, nullptr), 530);
  EXPECT_EQ(RunCmdPrompts(kPromptsLeaveUnready, kModeStep, &s, nullptr), 531);
  EXPECT_EQ(RunCmdPrompts(kPromptsLeaveUnready, kModeLeave, &s, nullptr), kResultDone);
  EXPECT_EQ(g_steps, "LESL");
}

// The argument's frame: every function sees the caller's record; Ready
// looks at it.
struct TArgRec {
  int16_t asked = 0, answered = 0, left = 0;
};
// Enter, Step and Leave use `a` without a check and rely on Ready, which refuses a null argument
// before any of them runs. The first Step gives 531, the second ends.
constexpr TCmdArgPrompts<TStepsState, TArgRec> kArgPrompts{
    [](TStepsState& s, TArgRec* a) -> int16_t {
      g_steps += "E" + std::to_string(s.step);
      ++a->asked;
      return 530;
    },
    [](TStepsState&, TArgRec* a) -> int16_t {
      g_steps += "S";
      return ++a->answered >= 2 ? int16_t(kResultDone) : int16_t(531);
    },
    [](TStepsState&, TArgRec* a) {
      g_steps += "L";
      ++a->left;
    },
    [](const TArgRec* a) { return a != nullptr; }};

TEST(CmdStepsTest, ArgPromptsGiveEachStepTheArgument) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelGlobals->CmdStateSize = 0;
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeQuery, nullptr, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TStepsState)));
  TStepsState s;
  s.step = 3;
  TArgRec a;
  g_steps.clear();
  // Without the record, or without the argument Ready asks for: nothing.
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeEnter, nullptr, &a), kResultDone);
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeEnter, &s, nullptr), kResultDone);
  // Leave waits for Ready in this row, so a null argument keeps it from running too.
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeLeave, &s, nullptr), kResultDone);
  EXPECT_EQ(g_steps, "");
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeEnter, &s, &a), 530);
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeStep, &s, &a), 531);
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeStep, &s, &a), kResultDone);
  EXPECT_EQ(RunCmdArgPrompts(kArgPrompts, kModeLeave, &s, &a), kResultDone);
  // "E7" although `step` was set to 3: this frame also rebuilds the state on Enter. The ending
  // Step does not leave by itself; "L" comes from the explicit Leave.
  EXPECT_EQ(g_steps, "E7SSL");
  EXPECT_EQ(a.asked, 1);
  EXPECT_EQ(a.answered, 2);
  EXPECT_EQ(a.left, 1);
}

}  // namespace

// A fixed room answered on Query; a command that works at once on Enter.
namespace {

struct TRoomState {
  int16_t step;
  int16_t seen;
};

// The last value is the room to answer on a query, far more than the four bytes of TRoomState.
constexpr TCmdSteps<TRoomState> kRoomy{nullptr, nullptr, [](TRoomState&) -> int16_t { return 0; }, nullptr,
                                       nullptr, false, 1544};

TEST(CmdStepsTest, ARoomIsAnsweredWhereItIsLargerThanTheRecord) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  RunCmdSteps(kRoomy, kModeQuery, nullptr);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 1544);
  RunCmdSteps(kSteps, kModeQuery, nullptr);  // no room: the record's size
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TStepsState)));
  // A room of 2 is smaller than the record, so the record's size wins; the answer is the larger of
  // the two, as the room of 68 below shows from the other side.
  constexpr TCmdPrompts<TRoomState> kSmallRoom{.enter = nullptr, .step = nullptr, .room = 2};
  RunCmdPrompts(kSmallRoom, kModeQuery, nullptr, nullptr);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TRoomState)));
  constexpr TCmdPrompts<TRoomState> kBigRoom{.enter = nullptr, .step = nullptr, .room = 68};
  RunCmdPrompts(kBigRoom, kModeQuery, nullptr, nullptr);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 68);
}

int g_once = 0;

TEST(CmdStepsTest, AtOnceWorksOnEnterOnly) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  // Adds 10 with an argument and 1 without, so the sum tells which calls ran. The lambda captures
  // nothing and therefore counts in a global.
  constexpr TCmdAtOnce kOnce{[](void* arg) { g_once += arg ? 10 : 1; }, 2};
  g_once = 0;
  KernelGlobals->CmdStateSize = 0;
  EXPECT_EQ(RunCmdAtOnce(kOnce, kModeQuery, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 2);
  int a = 0;
  EXPECT_EQ(RunCmdAtOnce(kOnce, kModeEnter, &a), kResultDone);
  EXPECT_EQ(RunCmdAtOnce(kOnce, kModeEnter, nullptr), kResultDone);
  EXPECT_EQ(RunCmdAtOnce(kOnce, kModeStep, &a), kResultDone);
  EXPECT_EQ(RunCmdAtOnce(kOnce, kModeLeave, &a), kResultDone);
  // 10 from the Enter with an argument plus 1 from the one without; a Step or Leave that did the
  // work would have added another 10 each.
  EXPECT_EQ(g_once, 11);
  // With no function and no room, Enter still reports done and the query answers 0, replacing the
  // 2 stored before.
  constexpr TCmdAtOnce kNothing{nullptr};
  EXPECT_EQ(RunCmdAtOnce(kNothing, kModeEnter, &a), kResultDone);
  RunCmdAtOnce(kNothing, kModeQuery, nullptr);
  EXPECT_EQ(KernelGlobals->CmdStateSize, 0);
}

}  // namespace
