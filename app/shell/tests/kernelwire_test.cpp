// Tests that the kernel's hooks reach their targets once the shell wires them.
#include <gtest/gtest.h>

#include "app/shell/dispatch.h"
#include "app/shell/kernelwire.h"
#include "kernel/base/globals.h"

namespace {

TEST(KernelWire, TheKernelsSubCommandsAreDispatched) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  KernelServicesInstall();
  for (int16_t c : {12, 13, 599}) EXPECT_TRUE(HasCommand(c)) << c;
  KernelGlobalsFree();
}

}  // namespace
