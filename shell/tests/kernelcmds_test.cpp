// Tests of the kernel's length sub-commands in the dispatcher and of their
// host's hand-over through the stubs.
#include <gtest/gtest.h>

#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "kernel/base/globals.h"

namespace {

// The first test queries the registered commands for their state sizes, which needs the kernel
// globals allocated. The second calls the host directly and reads the outcome from the command
// loop and the key bar.
TEST(KernelCommands, LengthInputsAreDispatchedWithTheirStateSizes) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  RegisterKernelCommands();
  struct { int16_t cmd, size; } cases[] = {
      {12, kGetLengthStateSize}, {13, kGetLengthKeysStateSize}, {599, kGetLengthOrPointStateSize}};
  for (auto c : cases) {
    EXPECT_TRUE(HasCommand(c.cmd));
    // Preset to -1 so that a size left by the previous command cannot pass.
    KernelGlobals->CmdStateSize = -1;
    DispatchCommand(c.cmd, kModeQuery);
    EXPECT_EQ(KernelGlobals->CmdStateSize, c.size) << c.cmd;
  }
  EXPECT_EQ(LengthInputHost() != nullptr, true);
  KernelGlobalsFree();
}

TEST(KernelCommands, TheHostHandsRecordsOnThroughTheStubs) {
  TShellLengthHost host;
  TGetLengthArgs len{};
  float v = 0;
  len.target = &v;
  EXPECT_EQ(host.CallGetLength(len), 12);
  EXPECT_EQ(len.maxLen, 10);
  // The loop holds the address of the caller's record, not a copy, so the record must outlive its
  // use.
  EXPECT_EQ(CmdLoop().pending, &len);
  TEditStringArgs edit{};
  EXPECT_EQ(host.CallEditStringOrPoint(edit), 1104);
  EXPECT_EQ(CmdLoop().pending, &edit);

  host.SetFunctionKeyLabel(3, "123456789");
  host.SetToggleKeyMsg(4, 77, true);
  host.SetFunctionKeyLabel(21, "x");  // no such key
  // Nine characters were given; the label keeps the first eight.
  EXPECT_EQ(FnKeyBar().slot[3].label, "12345678");
  EXPECT_TRUE(FnKeyBar().slot[4].on);
  host.ClearFunctionKeys();
  EXPECT_TRUE(FnKeyBar().slot[3].label.empty());
}

}  // namespace
