// The element editor's run against a stand-in editor (in the binding tests'
// library): the settings it gets, taking its result over, the cancel
// question that lets the user go on editing, and the ways it does not start.
#include "shell/elembind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "shell/tests/shell_support.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/sys/paths.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "testing/tempdir.h"

namespace {

std::vector<int> g_boxAnswers;
std::vector<std::string> g_boxes;
int Box(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  if (g_boxAnswers.empty()) return plat::IDOK;
  const int a = g_boxAnswers.front();
  g_boxAnswers.erase(g_boxAnswers.begin());
  return a;
}

std::vector<int16_t> g_takeOvers;
int16_t TakeOver(int16_t) {
  if (g_takeOvers.empty()) return 1;
  const int16_t a = g_takeOvers.front();
  g_takeOvers.erase(g_takeOvers.begin());
  return a;
}

class ElemEdit : public testing::Test {
 protected:
  void SetUp() override {
    old_ = plat::SetMessageBoxHandler(Box);
    g_boxes.clear();
    g_boxAnswers.clear();
    g_takeOvers.clear();
    ElemEditSetLibraryName("dllcase_testlib");
    SetElemEditTakeOver(TakeOver);
    CfgPathsInit(dir_.path() + "/");  // the home directory the editor starts in
    ASSERT_TRUE(PathTablesAlloc());
    SetConfigPath(11, dir_.path() + "/work/");
    log_ = dir_.path() + "/calls.txt";
    setenv("ELEMEDIT_LOG", log_.c_str(), 1);
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    ElemEditSetLibraryName("");
    SetElemEditTakeOver(nullptr);
    unsetenv("ELEMEDIT_LOG");
    unsetenv("ELEMEDIT_ANSWERS");
    PathTablesFree();
    CfgPathsInit(plat::ProgramFolder());
  }
  int Calls() const {
    std::ifstream f(log_);
    int n = 0;
    for (std::string line; std::getline(f, line);) ++n;
    return n;
  }
  shelltest::KernelEnv env_;
  TestTempDir dir_;
  std::string log_;
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(ElemEdit, AnEditTakenOverEndsTheRun) {
  setenv("ELEMEDIT_ANSWERS", "1", 1);
  EXPECT_EQ(ElemEdit2DRun(2), 1);
  EXPECT_EQ(Calls(), 1);
  EXPECT_TRUE(g_boxes.empty());
  // The editor's working folder carries the station's settings and itself
  // as its temporary and swap folders.
  plat::IniFile ini(ElemEditFolder() + "ZIZode.cfg");
  for (const char* key : {"PATHTEMP", "PATHSWP", "PATHDLSWP"}) EXPECT_EQ(ini.ReadString("ROOT", key, ""), ElemEditFolder()) << key;
  EXPECT_EQ(ini.ReadString("ROOT", "DONET", ""), KernelGlobals->DoNet ? "TRUE" : "FALSE");
}

TEST_F(ElemEdit, TheEditorGetsTheWorkWindowsGridAndCursor) {
  const std::string args = dir_.path() + "/args.txt";
  setenv("ELEMEDIT_ARGS", args.c_str(), 1);
  const TDisplaySettings keep = DisplaySettings();
  const auto keepCursor = KernelGlobals->LongCursor;
  const auto keepUnits = KernelGlobals->UnitFormat;
  DisplaySettings().gridDotColour = 12;
  KernelGlobals->LongCursor = 1;
  KernelGlobals->UnitFormat = 3;
  setenv("ELEMEDIT_ANSWERS", "1", 1);
  EXPECT_EQ(ElemEdit2DRun(2), 1);
  DisplaySettings() = keep;
  KernelGlobals->LongCursor = keepCursor;
  KernelGlobals->UnitFormat = keepUnits;
  unsetenv("ELEMEDIT_ARGS");
  std::ifstream f(args);
  std::vector<int> got(6, -99);
  for (int& v : got) f >> v;
  // Unit system, grid colour, large cursor; with no drawing open the cursor
  // colour 1 and the input style 2 that the editor starts with.
  EXPECT_EQ(got, (std::vector<int>{3, 12, 1, 1, 2, 2}));
}

TEST_F(ElemEdit, ACancelAskedAndDeniedGoesOnEditing) {
  setenv("ELEMEDIT_ANSWERS", "0,1", 1);
  g_boxAnswers = {plat::IDNO};
  EXPECT_EQ(ElemEdit2DRun(1), 1);
  EXPECT_EQ(Calls(), 2);
  ASSERT_EQ(g_boxes.size(), 1u);
}

TEST_F(ElemEdit, CancelledConfirmedOrAskedToEditAgain) {
  struct Case {
    const char* answers;
    std::vector<int> boxes;
    std::vector<int16_t> takeOvers;
    int16_t result;
    int calls;
  } cases[] = {
      {"0", {plat::IDYES}, {}, 0, 1},  // cancelled, confirmed
      {"1,1", {}, {2, 1}, 1, 2},       // the catalogue asks for another edit
      {"2", {}, {}, 2, 1},             // the editor asks to stop
  };
  for (const Case& c : cases) {
    std::remove(log_.c_str());
    setenv("ELEMEDIT_ANSWERS", c.answers, 1);
    g_boxAnswers = c.boxes;
    g_takeOvers = c.takeOvers;
    EXPECT_EQ(ElemEdit2DRun(0), c.result) << c.answers;
    EXPECT_EQ(Calls(), c.calls) << c.answers;
  }
}

TEST_F(ElemEdit, AnEditorThatDidNotStartEndsTheRunAsCancelledWithoutAsking) {
  setenv("ELEMEDIT_ANSWERS", "-1", 1);
  EXPECT_EQ(ElemEdit2DRun(0), 0);
  EXPECT_EQ(Calls(), 1);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ElemEdit, NoEditorOrAKindItDoesNotTakeEditsNothing) {
  EXPECT_EQ(ElemEdit2DRun(4), 0);
  EXPECT_EQ(Calls(), 0);
  ElemEditSetLibraryName("no_such_editor");
  g_boxAnswers = {plat::IDOK};
  EXPECT_EQ(ElemEdit2DRun(1), 0);
  ASSERT_EQ(g_boxes.size(), 1u) << "the missing library's box, no cancel question";
}

}  // namespace
