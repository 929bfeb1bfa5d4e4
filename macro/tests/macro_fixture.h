#pragma once
// Shared set-up of the macro machine's tests: the drawing database's test
// state with the machine's messages, a recording run-error sink, and
// helpers that assemble, load and run small programs. Tests only.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "macro/builtins.h"
#include "macro/machine.h"
#include "macro/program.h"
#include "macro/runloop.h"
#include "macro/tests/vmasm.h"

struct RecordingErrors : IVmErrorSink {
  std::vector<std::pair<int16_t, std::string>> errors;
  void RunError(int16_t n, PCStr text) override { errors.emplace_back(n, StrStd(text)); }
  int16_t Last() const { return errors.empty() ? 0 : errors.back().first; }
};

class MacroTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "macro.msg",
                                 DwgTexts({{76, "overflow"},
                                           {77, "underflow"},
                                           {80, "index"},
                                           {81, "pc"},
                                           {82, "bad code"},
                                           {1228, "stop"},
                                           {1322, "no variable"},
                                           {1539, "tangent"},
                                           {1540, "division"},
                                           {1849, "VELMAR"},
                                           {6984, "break"},
                                           {6985, "not available"}}),
                                 7000));
    VmSetErrorSink(&errors_);
    VmBuiltinsInit();
  }
  void TearDown() override {
    MacroMemoryFree();
    VmSetErrorSink(nullptr);
    DrawingDbTest::TearDown();
  }

  std::string ProgramPath(const char* name = "prog.vxx") const { return (dir_ / name).string(); }

  // Writes and loads the program.
  void Load(const VmAsm& a, int32_t stackBase = -1) {
    a.Write(ProgramPath(), stackBase);
    ASSERT_EQ(MacroLoadChecked(Str255(ProgramPath())), MacroLoadResult::Ok);
  }
  // Runs until the run ends or asks for a command; gives that command.
  int16_t Run() {
    int16_t result = 0;
    VmRunLoop(result);
    return result;
  }
  // Loads and runs to the end (requests are not expected).
  void RunProgram(const VmAsm& a) {
    Load(a);
    EXPECT_EQ(Run(), 0);
  }

  // The value stack's top values after a run.
  int16_t TopInt(int depth = 0) { return VmPeekInt(KernelGlobals->VmStackTop - 2 - depth); }
  float TopReal() { return VmPeekReal(KernelGlobals->VmStackTop - 4); }
  int32_t TopLong() { return VmPeekLong(KernelGlobals->VmStackTop - 4); }
  uint8_t TopByte() { return VmPeekByte(KernelGlobals->VmStackTop - 1); }
  int32_t Depth() { return KernelGlobals->VmStackTop - KernelGlobals->VmStackBase; }
  uint8_t State() { return KernelGlobals->VmRunState; }

  RecordingErrors errors_;
};
