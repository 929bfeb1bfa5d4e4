// The global keys inside a waiting command: a user at the root menu presses
// keys that switch settings, step the view, choose sets, push commands and
// inputs, and put key sequences back for the command below; afterwards the
// menu shows its prompt and keys as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "shell/shelltexts.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/journal.h"
#include "kernel/database/layers.h"
#include "kernel/database/save.h"
#include "kernel/database/viewhelp.h"
#include "platform/ui/msgbox.h"

namespace {

class GlobalKeys : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterGlobalEscape();
    RegisterShellResourceTexts();
    KernelGlobals->WorkWidth = ScriptedSession::kWidth;
    KernelGlobals->WorkHeight = ScriptedSession::kHeight;
  }
};

// What pushed command 3003 was handed.
int16_t g_iconCode = -1;
int16_t IconCommand(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(4);
  if (mode == kModeEnter && arg) g_iconCode = *static_cast<int16_t*>(arg);
  return kResultDone;
}

std::vector<std::string> g_boxes;
int RecordBox(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return 1;
}

TEST_F(GlobalKeys, SwitchKeysChangeTheSettingAndTheMenuComesBack) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  ASSERT_TRUE(s.Run());
  const std::string prompt = s.Prompt(), menu = s.MenuName(), key1 = s.KeyLabel(1);
  struct Case {
    int16_t key;
    std::function<bool()> holds;
    int16_t info;  // 0: none expected
  } cases[] = {
      {185, [] { return Dwg()->doubleLineMode == 1; }, 151},
      {186, [] { return Dwg()->doubleLineMode == 0; }, 152},
      {179, [] { return Dwg()->coordMode == 3; }, 0},
      {182, [] { return Dwg()->coordMode == 0; }, 0},
      {376, [] { return KernelGlobals->ActiveSets == 1; }, 0},
      {377, [] { return KernelGlobals->ActiveSets == 2; }, 0},
      {377, [] { return KernelGlobals->ActiveSets == 0; }, 0},  // the chosen set again clears the choice
      {574, [] { return KernelGlobals->ActiveSets == 0; }, 1380},
      {176, [] { return KernelGlobals->DisplayStyle == 1; }, 1082},
      {523, [] { return KernelGlobals->RedrawLevel == 1; }, 565},
      {523, [] { return KernelGlobals->RedrawLevel == 2; }, 566},
      {523, [] { return KernelGlobals->RedrawLevel == 0; }, 567},
      {200, [] { return KernelGlobals->MacroRun == 1; }, 0},
      {201, [] { return KernelGlobals->MacroRun == 0; }, 0},
      {8000, [] { return g_iconCode == -1; }, 0},  // stored number 0: nothing pushed
      {4444, [] { return true; }, 0},              // not a global key
  };
  for (const Case& c : cases) {
    s.Key(c.key).Run();
    EXPECT_TRUE(c.holds()) << c.key;
    if (c.info) {
      EXPECT_EQ(s.Info(), ScriptedSession::Msg(c.info)) << c.key;
    }
    EXPECT_EQ(s.Prompt(), prompt) << c.key;
    EXPECT_EQ(s.MenuName(), menu) << c.key;
    EXPECT_EQ(s.KeyLabel(1), key1) << c.key;
    EXPECT_EQ(s.Command(), 3) << c.key;  // the menu waits in its point input again
  }
}

TEST_F(GlobalKeys, TheSnapKeyTogglesTheLayerSnapAndTheSpacingIsAskedForXThenY) {
  ScriptedSession s;
  s.Start(kCmdRoot);
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  const int16_t snap = l.snapgrid;
  s.Key(531).Run();
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_NE(l.snapgrid, snap);
  s.Key(531).Run();
  // The spacing: x first, then y starting from the x just given.
  s.Key(519).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(148));
  s.Line("50").Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(149));
  ASSERT_TRUE(GetCurrentLyr(l));
  const float x = l.snapdivs.x;
  EXPECT_GT(x, 1) << "written at once";
  EXPECT_EQ(l.snapgrid, snap);
  s.Line("0").Run();
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_FLOAT_EQ(l.snapdivs.x, x);
  EXPECT_FLOAT_EQ(l.snapdivs.y, 0);
  EXPECT_EQ(l.snapgrid, 0) << "a spacing below 1 switches the snap off";
  EXPECT_EQ(s.Command(), 3);
}

TEST_F(GlobalKeys, ZoomKeysStepThroughTheTableAndHomeCentresOnAGivenPoint) {
  TWindowRec& w = Dwg()->window;
  Dwg()->zoomStepCount = 3;
  for (int i = 0; i < 3; ++i) w.zoomFactors[i].set(0.5f * float(1 << i));
  ViewSetZoom(1, 2);
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(218).Run();
  EXPECT_EQ(w.zoomStep.get(), 3);
  s.Key(219).Key(219).Run();
  EXPECT_EQ(w.zoomStep.get(), 1);
  EXPECT_EQ(w.historyCount.get(), 3);
  // 375: the view is centred on the point given.
  s.Key(375).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(21));
  s.Click(260, 250).Run();  // snapped to the layer's grid point (256, 256)
  float cx, cy;
  ViewCentre(cx, cy);
  EXPECT_NEAR(cx, 256, 1);
  EXPECT_NEAR(cy, 256, 1);
  EXPECT_EQ(s.Command(), 3);
}

TEST_F(GlobalKeys, MenuCodesPushTheIconCommandWithTheStoredNumber) {
  RegisterCommand(3003, IconCommand);
  g_iconCode = -1;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(8005).Run();
  EXPECT_EQ(g_iconCode, 5);
  g_iconCode = -1;
  s.Key(6300).Run();  // the stored number is kept for the next code
  EXPECT_EQ(g_iconCode, 5);
  g_iconCode = -1;
  s.Key(6199).Key(6300).Run();  // cleared: nothing pushed
  EXPECT_EQ(g_iconCode, -1);
}

TEST_F(GlobalKeys, SavingAReadOnlyDrawingOnlySaysSo) {
  g_boxes.clear();
  const auto old = plat::SetMessageBoxHandler(RecordBox);
  Dwg()->readOnly = 1;
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(578).Run();
  Dwg()->readOnly = 0;
  plat::SetMessageBoxHandler(old);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(".VX6"), std::string::npos);
  EXPECT_EQ(s.Command(), 3);
}

TEST_F(GlobalKeys, TheSaveKeyJournalsTheSaveOnlyOnceItSucceeded) {
  KernelGlobals->StationName = "PC1";
  const std::string journal = JournalFileName();
  ASSERT_FALSE(journal.empty());
  std::filesystem::remove(journal);
  ScriptedSession s;
  s.Start(kCmdRoot);
  s.Key(578).Run();
  // Until the save is collected as done nothing is journaled.
  EXPECT_FALSE(std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0);
  EXPECT_EQ(SaveThreadWait(), kSaveOk);
  std::ifstream in(journal);
  std::string line, all;
  int lines = 0;
  while (std::getline(in, line)) ++lines, all += line;
  EXPECT_EQ(lines, 1);
  EXPECT_NE(all.find("\tJ\t"), std::string::npos) << all;
  KernelGlobals->StationName = "";
  std::filesystem::remove(journal);
}

// The dispatcher on its own, as a command hands it a key: the keys put
// back are read in the bracket's order.
std::vector<int16_t> KeysAfter(int16_t key, bool in3D = false) {
  KeyBufClear();
  TEscapeArgRec rec{key};
  ScriptedSession s;
  Dwg()->viewKind = in3D ? 1 : 0;
  s.Start(6, &rec);
  s.Run();
  Dwg()->viewKind = 0;
  std::vector<int16_t> keys;
  while (KeyBufWaiting()) keys.push_back(KeyBufGet());
  return keys;
}

TEST_F(GlobalKeys, InjectedKeysAreReadBetweenTheBracketKeys) {
  using V = std::vector<int16_t>;
  EXPECT_EQ(KeysAfter(545), (V{183, 200, 3, 315, 184, 201}));
  EXPECT_EQ(KeysAfter(518), (V{183, 200, 3, 349, 322, 184, 201}));
  EXPECT_EQ(KeysAfter(555), (V{183, 200, 3, 349, 184, 201, 318}));
  EXPECT_EQ(KeysAfter(580), (V{183, 200, 3, 184, 201, 348}));
  EXPECT_EQ(KeysAfter(553), (V{3}));
  EXPECT_EQ(KeysAfter(22), (V{183, 200, 3, 349, 345, 318, 184, 201, 347}));
  // At escape level 2 no bracketed injection happens.
  KernelGlobals->EscLevel = 2;
  EXPECT_EQ(KeysAfter(545), V{});
  EXPECT_EQ(KeysAfter(553), (V{3}));
  KernelGlobals->EscLevel = 0;
}

TEST(RefPointProject, ProjectsAlongOrAcrossTheDirection) {
  const TVec3 anchor{10, 10, 0}, p{13, 14, 0};
  struct Case {
    bool par, perp;
    float x, y;
  } cases[] = {{true, true, 13, 14}, {true, false, 13, 10}, {false, true, 10, 14}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    const TVec3 r = RefPointProject(p, anchor, 0, c.par, c.perp);
    EXPECT_NEAR(r.x, c.x, 1e-4) << c.par << c.perp;
    EXPECT_NEAR(r.y, c.y, 1e-4) << c.par << c.perp;
  }
  // At 90 degrees parallel runs along y.
  const TVec3 r = RefPointProject(p, anchor, float(M_PI / 2), true, false);
  EXPECT_NEAR(r.x, 10, 1e-4);
  EXPECT_NEAR(r.y, 14, 1e-4);
}

}  // namespace
