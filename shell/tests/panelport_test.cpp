// The shell's panels behind the kernel's info and prompt helpers.
#include "shell/panelport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/cmdloop.h"
#include "shell/kernelcmds.h"
#include "shell/kernelwire.h"
#include "kernel/base/globals.h"

namespace {

// The info line of the loop's host; the rest of the host is not used here.
class InfoHost : public ICmdLoopHost {
 public:
  // Texts in the order they arrive; the tests compare the whole list, so an extra or repeated text
  // fails too.
  std::vector<std::string> info;
  int waits = 0;
  void ShowInfoText(const std::string& text) override { info.push_back(text); }
  void InfoMsg(int) override {}
  void SetKeyPictureMode(int) override {}
  void GetInputEvent(TCmdInputRec*) override {}
  void WaitEvent() override { ++waits; }
  void ShowErrorBox(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  bool DrawingReadOnly() override { return false; }
  std::string DrawingPathName() override { return {}; }
  void DiscardDrawing() override {}
  int SaveAndCloseDrawing() override { return 0; }
  bool AskSaveDrawingName(std::string&) override { return false; }
  int SaveDrawingAs(const std::string&) override { return 0; }
  void ReportSaveError(const std::string&, int) override {}
  void JournalAddEntry(const std::string&) override {}
  void SetNewDrawing(bool) override {}
  void ResetNoDrawingState() override {}
  void ResetInputState(int) override {}
  void ClearDrawingState() override {}
  void IconPageNameShow(const std::string&, int, int) override {}
  // Declared noreturn, so it must not come back. Reaching it ends the whole test program.
  [[noreturn]] void AbortRun9() override { std::abort(); }
};

class PanelPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    // Puts the panel port in place that the tests reach through InfoPromptPort().
    KernelServicesInstall();
    CmdLoopSetHost(&host);
    // The key bar and the status are shared by the whole process, so what an earlier test left is
    // cleared.
    FnKeyBar().Clear();
    ShellStatus() = TShellStatus{};
  }
  void TearDown() override {
    // The host is a member of the fixture and dies with it, so the loop must let go of it here.
    CmdLoopSetHost(nullptr);
    SetInfoPromptPort(nullptr);
    KernelGlobalsFree();
  }
  InfoHost host;
};

TEST_F(PanelPortTest, StartUpInstallsThePanels) {
  // The cast gives null for a missing port as well as for one of another type, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<TShellPanelPort*>(InfoPromptPort()), nullptr);
}

TEST_F(PanelPortTest, InfoPromptAndMenuNameReachTheirPanels) {
  ShowInfoText(Str255("Info"));
  ShowPromptText(Str255("Zadej bod"));
  ShowMenuNameText(Str255("Kresleni car"));
  EXPECT_EQ(host.info, (std::vector<std::string>{"Info"}));
  EXPECT_EQ(FnKeyBar().prompt, "Zadej bod");
  // Of the twelve characters passed in, the bar keeps the eight before the blank.
  EXPECT_EQ(FnKeyBar().menuName, "Kresleni");
}

TEST_F(PanelPortTest, StatusPlacesFillTheirFields) {
  const char* texts[] = {"HLADINA", "1:50", "info", "Plna", "stop"};
  // The place number picks the target: 0 is the layer, 1 the measure and 3 the line. Places 2 and
  // 4 both go to the info line, and 4 also turns on the stop icon.
  for (int16_t place = 0; place <= 4; ++place) ShowStatusText(place, Str255(texts[place]));
  const TShellStatus& s = ShellStatus();
  EXPECT_EQ(s.layer, "HLADINA");
  EXPECT_EQ(s.measure, "1:50");
  EXPECT_EQ(s.line, "Plna");
  EXPECT_EQ(host.info, (std::vector<std::string>{"info", "stop"}));
  EXPECT_TRUE(s.stopIcon);
  ShowInfoText(Str255("dalsi"));  // an ordinary info text drops the stop icon
  EXPECT_FALSE(ShellStatus().stopIcon);
  ShowStatusText(0, Str255(""));  // an empty text clears the field
  EXPECT_EQ(ShellStatus().layer, "");
}

TEST_F(PanelPortTest, BusyCursorAndGauge) {
  // A value set beforehand, so the last cursor check proves that the earlier cursor is put back.
  ShellStatus().cursor = 2;
  BusyCursorOn();
  EXPECT_EQ(ShellStatus().cursor, kCursorBusy);
  BusyCursorOff();
  EXPECT_EQ(ShellStatus().cursor, 2);
  SetGaugeUsedColour(true);
  EXPECT_TRUE(ShellStatus().gaugeBusy);
}

TEST_F(PanelPortTest, WaitingForInputShowsTheReadyTextAfterwards) {
  InfoPromptPort()->WaitInputEvent();
  EXPECT_EQ(host.waits, 1);
  // Only the count is checked, since the text itself depends on a message file.
  EXPECT_EQ(host.info.size(), 1u);  // the ready text (empty without a message file)
}

}  // namespace
