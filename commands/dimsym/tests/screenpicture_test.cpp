// The screen picture through the input gate, with the outputs recorded:
// the menu's keys by area kind, the area choice said again, the printer with
// the print factor and the fit switch, rectangle after rectangle onto the
// clipboard, the bitmap file asked for and its overwrite question, the box
// refused without a file, the preview picture beside the drawing, a failed
// write said, the last point put back; and the print options sub-command
// writing only into its caller's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/dimsym/screenpicture.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "platform/text/codepage.h"

namespace {

struct TOut {
  int16_t area, mode;
  std::string file;
  bool swap, twoColour, fit;
  int16_t factor;
  int16_t rect[4];
};

std::vector<TOut>& Outs() {
  static std::vector<TOut> v;
  return v;
}
int16_t g_result = 0;

int16_t Record(int16_t area, int16_t mode, const std::string& file, bool swap, bool twoColour, bool fit,
               int16_t factor, const int16_t r[4]) {
  Outs().push_back({area, mode, file, swap, twoColour, fit, factor, {r[0], r[1], r[2], r[3]}});
  return g_result;
}

// The save dialog (505): each answer is the full name chosen; none left:
// cancelled.
std::vector<std::string>& Chosen() {
  static std::vector<std::string> v;
  return v;
}
int g_dialogs = 0;
int16_t FakeSaveDialog(uint8_t mode, void*, void* arg) {
  if (mode != kModeEnter || !arg) return kResultDone;
  auto* rec = static_cast<TSelectFileExArgRec*>(arg);
  ++g_dialogs;
  if (Chosen().empty()) {
    rec->status = 2;
    rec->endKey = 349;
    return kResultDone;
  }
  rec->status = 0;
  StrFromView(static_cast<unsigned char*>(rec->fullName), 255, Chosen().front());
  Chosen().erase(Chosen().begin());
  return kResultDone;
}

class PictureSession : public ScriptedSession {
 public:
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  bool yes = false;
  std::vector<std::string> questions;
};

class ScreenPicture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterScreenPictureCommands();
    RegisterCommand(kCmdSelectFileEx, FakeSaveDialog);
    SetScreenPictureOutput(&Record);
    Outs().clear();
    Chosen().clear();
    g_dialogs = 0;
    g_result = 0;
    // Clicks exactly where they are given.
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
  }
  void TearDown() override {
    SetScreenPictureOutput(nullptr);
    SessionFixture::TearDown();
  }
  std::string Label(int slot) { return s.KeyLabel(slot); }
  static std::string L(int16_t n) { return ScriptedSession::Msg(n, 8); }

  PictureSession s;
};

TEST_F(ScreenPicture, TheMenuKeysFollowTheAreaKind) {
  s.Start(kCmdScreenPicture);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
  EXPECT_EQ(s.MenuName(), s.Msg(3997, 8));  // the label of menu 750
  EXPECT_EQ(Label(1), L(4017));
  EXPECT_EQ(Label(4), "");  // the library page is not shown
  EXPECT_EQ(Label(6), L(4022));
  EXPECT_EQ(Label(10), L(6600));
  EXPECT_EQ(Label(13), "");
  // The box: no printer, no clipboard, the preview instead; those keys do nothing.
  s.Key(317).Run();
  EXPECT_EQ(s.Info(), s.Msg(2594));
  EXPECT_EQ(Label(6), "");
  EXPECT_EQ(Label(10), "");
  EXPECT_EQ(Label(13), L(4123));
  s.Key(320).Key(324).Run();
  EXPECT_TRUE(Outs().empty());
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
  // The page key while the page is shown.
  KernelGlobals->SymPageShown = 1;
  s.Key(318).Run();
  EXPECT_EQ(s.Info(), s.Msg(2592));
  EXPECT_EQ(Label(4), L(4021));
  KernelGlobals->SymPageShown = 0;
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(ScreenPicture, TheSameAreaAgainChoosesTheRectangle) {
  s.Start(kCmdScreenPicture);
  struct Case {
    int16_t key;
    std::vector<std::string> infos;
  } cases[] = {
      {315, {s.Msg(2596), s.Msg(2591)}},  // kind 1 is set at the start
      {316, {s.Msg(2596), s.Msg(2591)}},  // kind 2 stays
      {315, {s.Msg(2590)}},
  };
  for (const Case& c : cases) {
    s.ClearLog();
    s.Key(c.key).Run();
    EXPECT_EQ(s.InfoLog(), c.infos) << c.key;
  }
}

TEST_F(ScreenPicture, PrintedWithAFactorThenFittedAgain) {
  s.Start(kCmdScreenPicture);
  s.Key(320).Run();  // printer, the drawing window, fitted
  ASSERT_EQ(Outs().size(), 1u);
  EXPECT_EQ(Outs()[0].area, kPictureAreaDrawing);
  EXPECT_EQ(Outs()[0].mode, 1);
  EXPECT_TRUE(Outs()[0].fit);
  EXPECT_EQ(Outs()[0].factor, 1);
  // F7: the factor asked, fitting off.
  s.Key(321).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1970));
  s.Line("3").Run();
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
  s.Key(343).Key(345).Key(320).Run();
  ASSERT_EQ(Outs().size(), 2u);
  EXPECT_FALSE(Outs()[1].fit);
  EXPECT_EQ(Outs()[1].factor, 3);
  EXPECT_TRUE(Outs()[1].twoColour);
  EXPECT_TRUE(Outs()[1].swap);
  // F8 fits again and turns the factor switch off.
  s.Key(322).Key(320).Run();
  ASSERT_EQ(Outs().size(), 3u);
  EXPECT_TRUE(Outs()[2].fit);
  // A failed print is said.
  g_result = -1;
  s.Key(320).Run();
  EXPECT_EQ(s.Info(), s.Msg(8503));
}

TEST_F(ScreenPicture, RectangleAfterRectangleOntoTheClipboard) {
  KernelGlobals->RefPoint = TVec3{7, 8, 9};
  s.Start(kCmdScreenPicture);
  s.Key(316).Key(324).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(291));
  EXPECT_EQ(Label(16), L(4026));  // the swap switch while the clipboard takes them
  s.Click(100, 100).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(292));
  s.Click(300, 200).Run();
  ASSERT_EQ(Outs().size(), 1u);
  EXPECT_EQ(Outs()[0].area, kPictureAreaWindow);
  EXPECT_EQ(Outs()[0].mode, 5);
  float x1, y1, x2, y2;
  WorldToScreen(100, 100, x1, y1);
  WorldToScreen(300, 200, x2, y2);
  EXPECT_EQ(Outs()[0].rect[0], int16_t(std::lround(x1)));
  EXPECT_EQ(Outs()[0].rect[1], int16_t(std::lround(y1)));
  EXPECT_EQ(Outs()[0].rect[2], int16_t(std::lround(x2)));
  EXPECT_EQ(Outs()[0].rect[3], int16_t(std::lround(y2)));
  // The next rectangle is asked at once; Shift+F6 swaps black and white.
  EXPECT_EQ(s.Prompt(), s.Msg(291));
  s.Key(345).Click(10, 10).Click(50, 50).Run();
  ASSERT_EQ(Outs().size(), 2u);
  EXPECT_TRUE(Outs()[1].swap);
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
  s.Key(349);
  EXPECT_FALSE(s.Run());
  const TVec3 back = KernelGlobals->RefPoint;
  EXPECT_EQ(back.x, 7);
  EXPECT_EQ(back.z, 9);
}

TEST_F(ScreenPicture, TheBitmapFileAskedAndOverwrittenOnlyAfterYes) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy.BMP";
  const std::string fresh = (dir_ / czech).string();
  const std::string old = (dir_ / "old.BMP").string();
  std::ofstream(old) << "x";
  Chosen() = {plat::Utf8ToAnsi(old), plat::Utf8ToAnsi(old), plat::Utf8ToAnsi(fresh)};
  s.Start(kCmdScreenPicture);
  // An existing file, No: the dialog again; it names the fresh one.
  s.Key(341).Run();
  EXPECT_EQ(g_dialogs, 3);
  ASSERT_EQ(s.questions.size(), 2u);
  EXPECT_NE(plat::AnsiToUtf8(s.questions[0]).find("old.BMP"), std::string::npos);
  EXPECT_NE(plat::AnsiToUtf8(s.questions[0]).find("Přejete si soubor přepsat?"), std::string::npos);
  ASSERT_EQ(Outs().size(), 1u);
  EXPECT_EQ(Outs()[0].mode, 2);
  EXPECT_EQ(Outs()[0].file, fresh);  // UTF-8 to the output
  EXPECT_NE(plat::OemToChar(s.Info()).find(plat::Utf8ToAnsi(czech)), std::string::npos);
  // Yes: the existing file is taken; a failed write is said.
  Chosen() = {plat::Utf8ToAnsi(old)};
  s.yes = true;
  g_result = -1;
  s.Key(341).Run();
  ASSERT_EQ(Outs().size(), 2u);
  EXPECT_EQ(Outs()[1].file, old);
  EXPECT_EQ(s.Info().rfind(s.Msg(8502), 0), 0u) << s.Info();
  // Cancelled: back at the menu, nothing output.
  s.Key(341).Run();
  EXPECT_EQ(Outs().size(), 2u);
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
}

TEST_F(ScreenPicture, TheBoxNeedsAFileAndThePreviewLiesBesideTheDrawing) {
  SetConfigPath(23, (dir_ / "pics").string());
  SetConfigPath(0, dir_.string() + "\\");  // as a station's settings may give it
  s.Start(kCmdScreenPicture);
  // The box with the file dialog cancelled: the name is the folder, refused.
  s.Key(317).Key(341).Run();
  s.ClearLog();
  s.Key(320).Run();  // not offered for the box: nothing
  EXPECT_TRUE(Outs().empty());
  // Shift+F3: the preview, the box at a point, named after the drawing.
  s.Key(342).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(2130));
  s.Click(200, 150).Run();
  ASSERT_EQ(Outs().size(), 1u);
  EXPECT_EQ(Outs()[0].mode, 2);
  EXPECT_EQ(Outs()[0].file, (dir_ / "Session.BMP").string());  // the setting's "\\" taken as "/" 
  EXPECT_EQ(Outs()[0].rect[2] - Outs()[0].rect[0], 99);
  EXPECT_EQ(Outs()[0].rect[3] - Outs()[0].rect[1], 99);
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
  // The box to a file chosen first.
  const std::string file = (dir_ / "box.BMP").string();
  Chosen() = {file};
  s.Key(341).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(2130));
  s.Click(10, 10).Run();
  ASSERT_EQ(Outs().size(), 2u);
  EXPECT_EQ(Outs()[1].file, file);
  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(ScreenPicture, AnEmptyNameOrAFolderIsRefused) {
  s.Start(kCmdScreenPicture);
  Chosen() = {""};
  s.Key(317).Key(341).Run();  // an empty answer: the dialog again, then cancelled
  EXPECT_EQ(g_dialogs, 2);
  // A folder for the box: refused when the box is given.
  std::filesystem::create_directories(dir_ / "pics");
  Chosen() = {(dir_ / "pics").string()};
  s.Key(341).Click(10, 10).Run();
  EXPECT_EQ(s.Info(), s.Msg(8501));
  EXPECT_TRUE(Outs().empty());
  EXPECT_EQ(s.Prompt(), s.Msg(2589));
}

TEST_F(ScreenPicture, PrintOptionsWrittenIntoTheCallersRecord) {
  uint8_t fit = 1;
  int16_t factor = 2;
  TPictureOptionsArgRec rec{&fit, &factor};
  s.Start(kCmdPictureOptions, &rec);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Label(1), L(4028));
  s.Key(315).Run();  // the factor asked, fitting off
  EXPECT_EQ(fit, 0);
  s.Line("12").Run();
  EXPECT_EQ(factor, 12);
  s.Key(316).Run();
  EXPECT_EQ(fit, 1);
  s.Key(349);
  EXPECT_FALSE(s.Run());
  // Without a record it writes nowhere.
  s.Start(kCmdPictureOptions, nullptr);
  s.Key(316).Key(349);
  EXPECT_FALSE(s.Run());
}

}  // namespace
