// The layer-file sub-commands: a layer written by 2033 and loaded back by
// 2032 into another layer through the real commands 579 and 578, the
// load-mode switch of 2047, and the refusals that ask for no command.
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "commands/database/dbcmds.h"
#include "commands/database/layercmds.h"
#include "macro/subcmds.h"
#include "macro/tests/confine_fixture.h"

namespace {

class LayerFileSubTest : public ConfinedBuiltinTest {
 protected:
  void SetUp() override {
    ConfinedBuiltinTest::SetUp();
    RegisterLayerCommands();
  }
  // Enters the sub-command; when it asks for its command, runs that command
  // on its pending record and steps the sub-command. Gives the command asked
  // for (0 none) and, in pushed, what the sub-command pushed.
  int16_t Run(int16_t sub, bool& pushed, int16_t& value) {
    alignas(8) uint8_t state[64] = {};
    const int32_t top = KernelGlobals->VmStackTop;
    bool unknown = false;
    const int16_t asked = MacroSubCommand(sub, kModeEnter, state, &unknown);
    if (asked == kCmdLyrLoadFile || asked == kCmdLyrSaveFile) {
      alignas(8) uint8_t cmd[4096] = {};
      (asked == kCmdLyrSaveFile ? CmdLyrSaveFile : CmdLyrLoadFile)(kModeEnter, cmd, CmdLoop().pending);
      during_ = KernelGlobals->LyrLoadModeSwitch;
      EXPECT_EQ(MacroSubCommand(sub, kModeStep, state, &unknown), kResultDone);
    }
    pushed = KernelGlobals->VmStackTop != top;
    value = pushed ? VmPopInt16() : 0;
    return asked;
  }
  void PushArgs(const TLglAddr& layer, const std::string& file, bool load) {
    PushAddr(layer);
    PushStrVar(StrVar(file));
    if (load) {
      VmPushBool(false);  // the layer is not emptied first
      VmPushBool(false);  // nor drawn
    }
  }
  int16_t during_ = -1;
};

TEST_F(LayerFileSubTest, ALayerWrittenAndLoadedBackIntoAnother) {
  AddLine(CurLayer(), 1);
  AddLine(CurLayer(), 2);
  const std::string file = (dir_ / "work" / "steny.lyr").string();
  bool pushed = false;
  int16_t value = 1;
  PushArgs(CurLayer(), file, false);
  EXPECT_EQ(Run(2033, pushed, value), kCmdLyrSaveFile);
  EXPECT_TRUE(pushed);
  EXPECT_EQ(value, 0);
  const TLglAddr other = NewLayer("DRUHA");
  for (int16_t sub : {int16_t(2032), int16_t(2047)}) {
    PushArgs(other, file, true);
    EXPECT_EQ(Run(sub, pushed, value), kCmdLyrLoadFile) << sub;
    EXPECT_EQ(value, 0) << sub;
  }
  EXPECT_EQ(Entities(other).size(), 4u);
  EXPECT_EQ(during_, 0);  // 2047's command ran with the switch at 0
  EXPECT_EQ(KernelGlobals->LyrLoadModeSwitch, 2);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(LayerFileSubTest, RefusalsAskForNoCommand) {
  const std::string inside = (dir_ / "work" / "a.lyr").string();
  TLglAddr forged;
  forged.page = 0x7000, forged.offset = 0x10;
  struct Case {
    int16_t sub;
    TLglAddr layer;
    std::string file;
  } cases[] = {{2033, forged, inside}, {2032, forged, inside}, {2033, CurLayer(), outside_ + "/a.lyr"}};
  for (const Case& c : cases) {
    PushArgs(c.layer, c.file, c.sub != 2033);
    bool pushed = false;
    int16_t value = 0;
    EXPECT_EQ(Run(c.sub, pushed, value), 0) << c.sub << " " << c.file;
    EXPECT_TRUE(pushed);
    EXPECT_EQ(value, -99);
  }
  EXPECT_EQ(asked_, 1);  // the file outside was asked about, and refused
  EXPECT_FALSE(std::filesystem::exists(outside_ + "/a.lyr"));
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
