// The value tables editor (104) through the input gate: scales kept sorted
// by descending value, the nearest scale made current after a change, the
// last scale deleted, full tables refused; angles and lengths sorted.
#include "commands/draw2d/settings/valuetables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/draw2d/settings/settingscmds.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/viewhelp.h"
#include "kernel/base/paths.h"
#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "platform/text/codepage.h"

#include <filesystem>

namespace {

int16_t F(int n) { return int16_t(n <= 10 ? kKeyF1 + n - 1 : kKeyShiftF1 + n - 11); }

class ValueTablesTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterSettingsCommands();
    Dwg()->zoomStepCount = 0;
    KernelGlobals->PresetAngleCount = 0;
    KernelGlobals->PresetLengthCount = 0;
  }
  void Start(int16_t kind) {
    kind_ = kind;
    s.Start(104, &kind_);
    ASSERT_TRUE(s.Run());
  }
  std::string Name(int n) { return ScriptedSession::Trim(std::string(Dwg()->window.names[n - 1], 8)); }
  void AddScale(const char* name, const char* value) { s.Key(F(2)).Line(name).Line(value).Run(); }
  int16_t kind_ = 0;
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(ValueTablesTest, ScalesStaySortedAndTheNearestBecomesCurrent) {
  Start(0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1020));
  AddScale("M100", "100");
  AddScale("M50", "50");
  AddScale("M200", "200");
  ASSERT_EQ(Dwg()->zoomStepCount, 3);
  EXPECT_EQ(Name(1), "M200");
  EXPECT_EQ(Name(2), "M100");
  EXPECT_EQ(Name(3), "M50");
  // The first scale added became current and stays so.
  EXPECT_EQ(ViewZoomStep(), 2);
  // A value of 0 is refused and asked again.
  s.Key(F(2)).Line("X").Line("0").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1627));
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(Dwg()->zoomStepCount, 3);
  // The table on the keys; a key beyond the count deletes nothing.
  s.Key(F(4)).Run();
  EXPECT_EQ(s.KeyLabel(1), "M200");
  s.Key(F(5)).Run();
  EXPECT_EQ(Dwg()->zoomStepCount, 3);
  // Deleting the current scale keeps the window centre and takes the nearest.
  float cx = 0, cy = 0;
  ViewCentre(cx, cy);
  s.Key(F(2)).Run();
  ASSERT_EQ(Dwg()->zoomStepCount, 2);
  EXPECT_EQ(Name(1), "M200");
  EXPECT_EQ(Name(2), "M50");
  const int16_t step = ViewZoomStep();
  EXPECT_TRUE(step == 1 || step == 2);
  EXPECT_FLOAT_EQ(ViewZoom(), Dwg()->window.zoomFactors[step - 1].get());
  float cx2 = 0, cy2 = 0;
  ViewCentre(cx2, cy2);
  EXPECT_NEAR(cx2, cx, 1e-2);
  EXPECT_NEAR(cy2, cy, 1e-2);
  // The last scales can be deleted too.
  s.Key(F(4)).Key(F(1)).Run();
  s.Key(F(4)).Key(F(1)).Run();
  EXPECT_EQ(Dwg()->zoomStepCount, 0);
  EXPECT_EQ(ViewZoomStep(), 0);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(ValueTablesTest, AFullTableRefusesMore) {
  for (int16_t n = 1; n <= 18; ++n) SetScaleEntry(n, float(n * 10));
  Dwg()->zoomStepCount = 18;
  Start(0);
  s.Key(F(2)).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(832));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1020));
  EXPECT_EQ(Dwg()->zoomStepCount, 18);
}

TEST_F(ValueTablesTest, AnglesAndLengthsAreAddedChangedAndSorted) {
  KernelGlobals->AngleFormat = 3;
  Start(1);
  s.Key(F(2)).Line("90").Run();
  s.Key(F(2)).Line("45").Run();
  ASSERT_EQ(KernelGlobals->PresetAngleCount, 2);
  EXPECT_NEAR(KernelGlobals->PresetAngles[0], 3.14159265f / 4, 1e-5);
  EXPECT_NEAR(KernelGlobals->PresetAngles[1], 3.14159265f / 2, 1e-5);
  // Changing 45 to 120 sorts it behind 90.
  s.Key(F(3)).Key(F(1)).Line("120").Run();
  EXPECT_NEAR(KernelGlobals->PresetAngles[0], 3.14159265f / 2, 1e-5);
  EXPECT_NEAR(KernelGlobals->PresetAngles[1], 3.14159265f * 2 / 3, 1e-4);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  Start(2);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(813));
  s.Key(F(2)).Line("300").Run();
  s.Key(F(2)).Line("100").Run();
  ASSERT_EQ(KernelGlobals->PresetLengthCount, 2);
  EXPECT_LT(KernelGlobals->PresetLengths[0], KernelGlobals->PresetLengths[1]);
  s.Key(F(4)).Key(F(2)).Run();
  EXPECT_EQ(KernelGlobals->PresetLengthCount, 1);
}

TEST(ValueTablesSort, EqualEntriesKeepTheirOrderAndDeletingMovesTheRestDown) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  float* v = KernelGlobals->PresetLengths;
  const float in[] = {5, 1, 3, 1, 2};
  for (int i = 0; i < 5; ++i) v[i] = in[i];
  KernelGlobals->PresetLengthCount = 5;
  ValueTableSort(2);
  const float sorted[] = {1, 1, 2, 3, 5};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(v[i], sorted[i]) << i;
  ValueTableDelete(2, 3);
  EXPECT_EQ(KernelGlobals->PresetLengthCount, 4);
  EXPECT_FLOAT_EQ(v[2], 3);
  ValueTableDelete(2, 9);
  EXPECT_EQ(KernelGlobals->PresetLengthCount, 4);
  KernelGlobalsFree();
}

// The file selection's stand-in: the list file's name (ANSI, without folder
// and extension) in the folder it records as the lists' path entry.
std::string g_listName, g_listFolder;
int16_t ChooseList(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileArgRec*>(arg);
  rec->status = 0;
  StrFromView(static_cast<unsigned char*>(rec->name), 255, g_listName);
  SetPath(rec->pathNumber, g_listFolder);
  return kResultDone;
}

TEST_F(ValueTablesTest, ACzechNamedListFileIsWrittenReadBackAndNamedOnTheInfoLine) {
  const std::string czech = "Příliš žluťoučký kůň";
  RegisterCommand(504, ChooseList);
  g_listName = plat::Utf8ToAnsi(czech);
  g_listFolder = plat::Utf8ToAnsi((dir_ / "work").string() + "/");
  Start(0);
  AddScale("1:50", "50");
  s.Key(F(6)).Run();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "work" / (czech + ".LST")));
  EXPECT_NE(plat::OemToUtf8(s.Info()).find(czech + ".LST"), std::string::npos) << plat::OemToUtf8(s.Info());
  // Deleted, then loaded again from the file.
  s.Key(F(4)).Key(F(1)).Run();
  ASSERT_EQ(Dwg()->zoomStepCount, 0);
  s.Key(F(7)).Run();
  EXPECT_EQ(Dwg()->zoomStepCount, 1);
  EXPECT_EQ(Name(1), "1:50");
}

}  // namespace
