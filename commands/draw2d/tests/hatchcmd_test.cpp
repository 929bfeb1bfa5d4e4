// The hatch command through the input gate with the program's pattern file:
// selected boundaries hatched at once and the hatch taken off again, each
// one undo step; boundaries collected, dropped and the command left; the
// pattern checks; the hatch display switch restored.
#include "commands/draw2d/hatch/hatchcmd.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <utility>
#include <vector>

#include "shell/globalescape.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/database/hatchattr.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/square_polygon.h"
#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/hatch/hatching.h"

namespace {

// The entity selection double: each answer is a selection (key 0) or a key
// that ended the selection; with none left, Shift+F10.
std::deque<std::pair<int16_t, std::vector<TLglAddr>>> g_answers;

int16_t Select(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(1);
  if (mode != kModeEnter) return kResultDone;
  auto& a = *static_cast<TSelectMsgArgRec*>(arg);
  if (g_answers.empty() || g_answers.front().first != 0) {
    a.resultKind = 2;
    a.key = g_answers.empty() ? int16_t(kKeyShiftF10) : g_answers.front().first;
    if (!g_answers.empty()) g_answers.pop_front();
    return kResultDone;
  }
  SelSetClear(8);
  for (const TLglAddr& at : g_answers.front().second) {
    TEntRec e;
    if (EntGet(e, at)) SelSetAdd(8, e);
  }
  g_answers.pop_front();
  ScanSetSelection(*a.scan, 8);
  a.resultKind = 0;
  return kResultDone;
}

class HatchCmdTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterGlobalEscape();
    RegisterPolylineAndZoomCommands();
    SubCmdDoubles::Install();
    RegisterCommand(503, Select);
    g_answers.clear();
    HatchSettings() = THatchSettings{};
    // The program's data folder of the source tree, beside this module's tests.
    const std::filesystem::path data =
        std::filesystem::path(AD_TEST_DATA_DIR).parent_path().parent_path().parent_path().parent_path() / "data";
    SetConfigPath(6, data.string() + "/");
    Dwg()->hatchPattern = "ANSI31";
  }

  bool Hatched(const TEntRec& e) {
    TEntRec r;
    TAtrRec a;
    return EntGet(r, e.own) && EntGetHatch(r, a);
  }
  ScriptedSession s;
};

TEST_F(HatchCmdTest, PatternsAreFoundByNameWhateverTheCase) {
  EXPECT_TRUE(HatchPatternInFile("ANSI31"));
  EXPECT_TRUE(HatchPatternInFile("ansi31"));
  EXPECT_FALSE(HatchPatternInFile("NOSUCH"));
  FileCtl f;
  bool open = false;
  EXPECT_TRUE(HatchPatternExists(f, open));
  Dwg()->hatchPattern = "NOSUCH";
  EXPECT_FALSE(HatchPatternExists(f, open));
  EXPECT_FALSE(open);
}

TEST_F(HatchCmdTest, SelectedBoundariesAreHatchedAtOnceAndTheHatchTakenOff) {
  const TEntRec sq = AddSquare(VXEntPly, 0, 0, 1024);
  Dwg()->hatchDisplay = 0;
  const int steps = UndoStepCount();
  // Hatch it, then F8 (the remove menu) and take the hatch off again.
  g_answers = {{0, {sq.own}}, {kKeyF1 + 7, {}}, {0, {sq.own}}};
  s.Start(351);
  EXPECT_FALSE(s.Run()) << "the last exit key ends the command";
  EXPECT_FALSE(Hatched(sq));
  EXPECT_EQ(UndoStepCount(), steps + 2) << "hatching and taking it off, a step each";
  EXPECT_EQ(Dwg()->hatchDisplay, 0) << "the display switch is back";
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Hatched(sq)) << "undo gives the hatch back";
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_FALSE(Hatched(sq));
}

TEST_F(HatchCmdTest, ACollectionIsDroppedByTheExitKeyBeforeTheCommandEnds) {
  const TEntRec sq = AddSquare(VXEntPly, 0, 0, 1024);
  HatchSettings().mode = 2;
  // Collected, dropped by the first exit key; Shift+F9 then has nothing to
  // hatch, and the next exit key ends.
  g_answers = {{0, {sq.own}}, {kKeyShiftF10, {}}, {kKeyShiftF1 + 8, {}}};
  s.Start(351);
  EXPECT_FALSE(s.Run());
  EXPECT_FALSE(Hatched(sq));
  EXPECT_EQ(SelSetCount(15), 0);
  EXPECT_TRUE(Ents(VXEntLin).empty()) << "nothing was hatched";

  // Collected and hatched with created lines (mode 2) by Shift+F9.
  g_answers = {{0, {sq.own}}, {kKeyShiftF1 + 8, {}}};
  s.Start(351);
  EXPECT_FALSE(s.Run());
  EXPECT_FALSE(Ents(VXEntLin).empty()) << "the hatch lines are entities of their own";
}

// A host's hatch command stays in its menus at the exit key (the host
// cancels it), and hatches in the colour the host chose. The host here is
// active while selection answers are left, so the last exit key ends.
TEST_F(HatchCmdTest, AHostsHatchCommandStaysAtTheExitKeyAndTakesTheHostsColour) {
  const TEntRec sq = AddSquare(VXEntPly, 0, 0, 1024);
  HatchSettings().colour = 5;
  for (const bool host : {false, true}) {
    static THostCommandHooks hooks;
    hooks.step = [] { return int16_t(g_answers.empty() ? 0 : 1); };
    HostCommandHooksSet(host ? &hooks : nullptr);
    for (const int16_t menu : {int16_t(kKeyF1 + 8), int16_t(kKeyF1 + 7)}) {
      g_answers = {{menu, {}}, {kKeyShiftF10, {}}, {kKeyShiftF10, {}}};
      s.Start(351);
      EXPECT_FALSE(s.Run());
      EXPECT_EQ(g_answers.size(), host ? 0u : 1u) << menu;
    }
  }
  HostCommandHooksSet(nullptr);
  g_answers = {{0, {sq.own}}};
  s.Start(351);
  EXPECT_FALSE(s.Run());
  TEntRec r;
  THatch h{};
  ASSERT_TRUE(EntGet(r, sq.own) && EntFindHatch(r, h));
  EXPECT_EQ(h.Colour.get(), 5);
}

}  // namespace
