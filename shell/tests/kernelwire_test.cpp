// Tests that the kernel's hooks reach their targets once the shell wires them.
#include <gtest/gtest.h>

#include "shell/dispatch.h"
#include "shell/kernelwire.h"
#include "kernel/base/globals.h"

namespace {

TEST(KernelWire, TheKernelsSubCommandsAreDispatched) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelServicesInstall();
  for (int16_t c : {12, 13, 599}) EXPECT_TRUE(HasCommand(c)) << c;
  KernelGlobalsFree();
}

}  // namespace

#include "shell/tests/shell_support.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/save.h"
#include "platform/text/codepage.h"

namespace {

// A failed save is shown in a box and on the info line, a running one as a
// warning; without the program's port it passed unseen.
TEST(KernelWire, SaveErrorsReachABox) {
  shelltest::KernelEnv env;
  KernelServicesInstall();
  ASSERT_NE(SavePort(), nullptr);
  // File names are platform (ANSI) texts.
  ReportSaveError(ShortStr<255>(plat::Utf8ToAnsi("/nelze/přízemí.vx6")).b, 5);
  ASSERT_EQ(shelltest::Boxes().size(), 1u);
  EXPECT_NE(shelltest::Boxes()[0].find(plat::Utf8ToAnsi("přízemí")), std::string::npos)
      << plat::AnsiToUtf8(shelltest::Boxes()[0]);
  SaveSetPort(nullptr);
}

}  // namespace
