// The handwriting recognition link against a stand-in program: the start
// and its answers (ready, wrong version, ended, cancelled), notifications
// only while ready, the program's switch reports, and the end.
#include "shell/icrlink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "testing/tempdir.h"
#include "testing/waituntil.h"

namespace {

struct Host : IIcrHost {
  bool dialogShown = false, cancel = false, switched = false, quit = false;
  int dialogs = 0;
  void PumpEvents(int) override {}
  bool QuitRequested() override { return quit; }
  void ShowWaitDialog() override { dialogShown = true, ++dialogs; }
  bool WaitDialogShown() override { return dialogShown; }
  bool WaitDialogCancelled() override { return cancel; }
  void HideWaitDialog() override { dialogShown = false; }
  void RecognitionSwitched(bool on) override { switched = on; }
  // A fast clock: each look at it is a second later, so the wait dialog
  // comes after a few looks instead of nine seconds.
  int64_t TickMs() override { return now += fast ? 1000 : 1; }
  void Sleep(int) override {}
  int64_t now = 0;
  bool fast = false;
};

class IcrLink : public testing::Test {
 protected:
  void SetUp() override { IcrSetHost(&host); }
  void TearDown() override {
    IcrClose();
    IcrSetHost(nullptr);
  }
  bool Start(const std::string& mode, std::string& error) {
    return IcrStart(AD_ICR_PEER, 77, {"/qx96", "/hlp=x", "/ini=" + log(), "/icr=" + mode}, error);
  }
  std::string log() const { return dir.path() + "/notes.txt"; }
  std::string Log() const {
    std::ifstream f(log());
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  Host host;
  TestTempDir dir;
};

TEST_F(IcrLink, AReadyProgramGetsTheMainWindowAndItsNotifications) {
  std::string error;
  ASSERT_TRUE(Start("ready10", error)) << error;
  EXPECT_TRUE(IcrReady());
  EXPECT_FALSE(IcrFailed());
  IcrNotifyCode4(1);
  IcrNotify(0, kIcrStringInput);
  // The program's switch report comes when it comes.
  WaitUntil([&] {
    IcrPoll();
    return host.switched;
  });
  EXPECT_TRUE(host.switched) << "the program's switch report reached the main window";
  IcrClose();
  EXPECT_FALSE(IcrReady());
  const std::string notes = Log();
  EXPECT_NE(notes.find("1334 77 2\n"), std::string::npos) << notes;  // the main window first
  EXPECT_NE(notes.find("1334 1 4\n"), std::string::npos) << notes;
  EXPECT_NE(notes.find("1334 0 3\n"), std::string::npos) << notes;  // and the end
}

TEST_F(IcrLink, FailedStartsSayWhyAndDropNotifications) {
  struct Case {
    const char* mode;
    const char* text;  // the start of the error text ("" none)
  } cases[] = {{"ready9", "Es wurde"}, {"ends", "Definice"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Start(c.mode, error)) << c.mode;
    EXPECT_TRUE(IcrFailed()) << c.mode;
    EXPECT_FALSE(IcrReady()) << c.mode;
    EXPECT_EQ(error.rfind(c.text, 0), 0u) << c.mode << ": " << error;
  }
  // No program beside the drawing program, or no window: nothing starts.
  std::string error;
  EXPECT_FALSE(IcrStart("", 77, {}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(IcrStart(AD_ICR_PEER, 0, {}, error));
  IcrNotifyCode4(0);  // dropped silently
}

TEST_F(IcrLink, ASlowStartShowsTheWaitDialogAndStornoCancelsIt) {
  host.fast = true;
  host.cancel = true;
  std::string error;
  EXPECT_FALSE(Start("mute", error));
  EXPECT_EQ(host.dialogs, 1);
  EXPECT_FALSE(host.dialogShown) << "hidden again";
  EXPECT_TRUE(IcrFailed());
  EXPECT_TRUE(error.empty()) << "a cancelled start says nothing";
}

TEST(IcrProgram, FoundBesideTheProgramWhateverItsCase) {
  TestTempDir d;
  EXPECT_EQ(IcrProgramPath(d.path()), "");
  std::ofstream(d.path() + "/dezev.EXE") << "x";
  EXPECT_EQ(IcrProgramPath(d.path()), d.path() + "/dezev.EXE");
}

}  // namespace
