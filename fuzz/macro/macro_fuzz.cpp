// Fuzz target of the macro program loader and the macro machine: the input
// is a ".VXX" program file (macros come from outside the program). It is
// loaded as the machine memory and, when the loader takes it, run for at
// most 150,000 instructions with no drawing open (long enough for a loop to
// carry the stack top 65,536 steps of 32,767 bytes); run errors are
// collected quietly and the machine goes on after each. Requests for sub-commands are answered by going on.
// Nothing may crash, hang or reach memory outside the page store.
//
//   build-fuzz/fuzz/macro_fuzz -max_len=20000 fuzz/macro/seeds/

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "macro/builtins.h"
#include "macro/machine.h"
#include "macro/program.h"
#include "macro/runloop.h"

namespace {

struct Quiet : IVmErrorSink {
  int count = 0;
  void RunError(int16_t, PCStr) override { ++count; }
} g_quiet;

constexpr int kSteps = 150000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KernelGlobalsAlloc();
  PageCacheCreate(32);
  VmSetErrorSink(&g_quiet);
  VmBuiltinsInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzTempName("macro_fuzz");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const MacroLoadResult r = MacroLoadChecked(Str255(file));
  if (r != MacroLoadResult::Ok) {
    if (KernelGlobals->VmMemOpen) __builtin_trap();  // a refused file leaves no memory open
    return 0;
  }
  TKernelGlobals& g = *KernelGlobals;
  g.VmRunState = kVmRunning;
  // A stopped machine is started again at once, so that whatever state a
  // run error leaves is worked on further: it must be harmless too.
  for (int i = 0; i < kSteps; ++i) {
    if (g.VmRunState == kVmStopped) g.VmRunState = kVmRunning;
    if (g.VmRunState != kVmRunning) break;
    int16_t result = 0;
    VmStep(result);
  }
  MacroClose();
  return 0;
}
