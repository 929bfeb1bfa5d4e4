#pragma once
// Shared set-up of the scripted-session tests: an open temporary drawing,
// the program's own message file (beside the test binaries) and the kernel's
// and the drawing commands' sub-commands in the dispatcher.

#include <gtest/gtest.h>

#include "app/shell/kernelcmds.h"
#include "commands/draw2d/curvecmds.h"
#include "commands/draw2d/inputcmds.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "testing/scripted.h"

class SessionFixture : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    ASSERT_EQ(Open("Session"), kDwgOk);
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterCurveCommands();
  }
};
