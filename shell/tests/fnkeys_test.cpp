// Function-key menus: labels and hints from messages, hidden blank keys,
// toggle states, the exit key, saved key sets and the menu name.
#include "shell/fnkeys.h"

#include "kernel/base/globals.h"

#include <gtest/gtest.h>

#include "kernel/base/infoprompt.h"
#include "testing/infopanels.h"
#include "testing/msgfile.h"
#include "testing/tempdir.h"

namespace {

// The tests drive one key bar that outlives each test and read its slots back, while a panel
// double counts rebuilds and collects menu names. The fixture allocates the globals, loads a small
// message file and clears the bar before it connects the double. A test therefore starts with
// blank slots and fresh counts.
struct KeyBarPanels : InfoPanelsDouble {
  int rebuilds = 0;
  std::vector<std::string> menuNames;
  void RebuildKeyBar() override { ++rebuilds; }
  void ShowMenuNameText(PCStr t) override { menuNames.push_back(StrStd(t)); }
};

class FnKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(LoadTestMessages(dir_.file("t.msg"),
                                 {{3480, "Konec    Opustit nabidku"},
                                  {100, "Kratky"},
                                  {101, "          jen napoveda"},
                                  {102, "Prepinac  Zapnout"},
                                  {3261, "Menu 1   Prvni strana"},
                                  {3262, "Menu 2   Druha strana"}},
                                 3500));
    FnKeyBar().Clear();
    SetInfoPromptPort(&panels_);
  }
  // The port goes first, because panels_ dies with the fixture and the pointer would dangle.
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    MsgFileFree();
    KernelGlobalsFree();
  }
  // Indexed by key number, 1 to 20 in these tests, with no range check here.
  const TFnKeySlot& Slot(int n) { return FnKeyBar().slot[n]; }

  TestTempDir dir_{"fnkeys"};
  KeyBarPanels panels_;
};

TEST_F(FnKeysTest, MessagesGiveLabelsAndHintsAndBlankLabelsHideKeys) {
  SetFunctionKeyMsg(1, 3480, true);
  EXPECT_TRUE(Slot(1).show);
  // "Konec" and four blanks take nine places: the first eight are the label, and the hint starts
  // after the ninth.
  EXPECT_EQ(Slot(1).label, "Konec   ");
  EXPECT_EQ(Slot(1).hint.substr(0, 15), "Opustit nabidku");
  // The hint has 15 characters of text and is padded to 60.
  EXPECT_EQ(Slot(1).hint.size(), 60u);
  SetFunctionKeyMsg(2, 100, true);  // shorter than 8: padded
  EXPECT_EQ(Slot(2).label, "Kratky  ");
  SetFunctionKeyMsg(3, 101, true);  // 8 blanks: hidden
  EXPECT_FALSE(Slot(3).show);
  SetFunctionKeyMsg(2, 3480, false);  // no show flag: unchanged
  EXPECT_EQ(Slot(2).label, "Kratky  ");
}

TEST_F(FnKeysTest, ToggleKeysShowTheirState) {
  // The third argument is the toggle's state, the fourth the show flag.
  SetToggleKeyMsg(4, 102, false, true);
  EXPECT_TRUE(Slot(4).toggle);
  EXPECT_FALSE(Slot(4).on);
  EXPECT_EQ(Slot(4).prefixColour, 2);  // red
  SetToggleKeyMsg(4, 102, true, true);
  EXPECT_TRUE(Slot(4).on);
  EXPECT_EQ(Slot(4).prefixColour, 1);  // green
}

TEST_F(FnKeysTest, ResetLeavesOnlyTheExitKey) {
  SetFunctionKeyMsg(1, 100, true);
  ResetFunctionKeys();
  int shown = 0;
  for (int n = 1; n <= 20; ++n) shown += Slot(n).show;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Slot(20).show);
  EXPECT_STREQ(FnKeyPrefix(20), "S0");
  // The second ten keys do not continue the first: slot 10 gives 324, but slot 20 gives 349, not
  // 334.
  EXPECT_EQ(FnKeyCode(20), 349);
  EXPECT_EQ(FnKeyCode(10), 324);
  EXPECT_GT(panels_.rebuilds, 0);
}

TEST_F(FnKeysTest, RestoringTheShownSetChangesNothing) {
  SetFunctionKeyMsg(1, 100, true);
  SetFunctionKeyMsg(20, 3480, true);
  TSavedKeys saved;
  SaveFunctionKeys(saved);
  // Setting the keys may already have rebuilt the bar, so the count is compared with this
  // baseline.
  const int before = panels_.rebuilds;
  RestoreFunctionKeys(saved, true);
  EXPECT_EQ(panels_.rebuilds, before);
  ClearFunctionKeys();
  RestoreFunctionKeys(saved, true);
  // The clear and the restore together cost one rebuild.
  EXPECT_EQ(panels_.rebuilds, before + 1);
  EXPECT_EQ(Slot(1).label, "Kratky  ");
  EXPECT_TRUE(Slot(20).show);
}

// A greyed key stays greyed when a saved set is put back, and a new label
// on its slot is a new key.
TEST_F(FnKeysTest, GreyedKeysComeBackGreyedAndANewLabelIsANewKey) {
  SetFunctionKeyMsg(1, 100, true);
  SetFunctionKeyMsg(2, 102, true);
  // Greying follows the label, since setting a label makes the key enabled again.
  SetFunctionKeyDisabled(2);
  TSavedKeys saved;
  SaveFunctionKeys(saved);
  ClearFunctionKeys();
  // The clear drops the mark, so a greyed key further down can only come from the saved set.
  EXPECT_FALSE(Slot(2).disabled);
  RestoreFunctionKeys(saved, true);
  EXPECT_FALSE(Slot(1).disabled);
  EXPECT_TRUE(Slot(2).disabled);
  SetFunctionKeyMsg(2, 3480, true);
  EXPECT_FALSE(Slot(2).disabled);
}

TEST_F(FnKeysTest, TheMenuNameIsShownOnceAndATitleTakesTheNumberAway) {
  ShowMenuName(14);
  ShowMenuName(14);
  EXPECT_EQ(panels_.menuNames, std::vector<std::string>{"Menu 1  "});
  // This takes a message number directly, while ShowMenuName takes a menu number: 14 leads to
  // message 3261.
  SetMenuTitleMsg(3262);
  EXPECT_EQ(panels_.menuNames.back(), "Menu 2  ");
  // The menu shown again after a title names itself: the title's name
  // would otherwise stand for it.
  ShowMenuName(14);
  EXPECT_EQ(panels_.menuNames.size(), 3u);
  EXPECT_EQ(panels_.menuNames.back(), "Menu 1  ");
}

TEST_F(FnKeysTest, PicturesFollowTheirModeAndCount) {
  SetKeyPictureCount(3);
  SetKeyPictureMode(1);
  EXPECT_TRUE(Slot(3).picture);
  EXPECT_FALSE(Slot(4).picture);
  // Mode 0 removes the pictures although the count is still 3.
  SetKeyPictureMode(0);
  EXPECT_FALSE(Slot(1).picture);
  ResetKeyBarState();
  EXPECT_EQ(FnKeyBar().pictureCount, 15);
  EXPECT_EQ(FnKeyBar().pictureKind, 274);
}

}  // namespace
