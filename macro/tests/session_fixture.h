#pragma once
// Macro sessions through the command loop: the machine's test state with
// the program's message file, a drawing, the kernel's input, macro,
// file-selection and polyline commands, the macro folder in the test's
// folder and points on a snap grid of 128 units. Tests only.

#include <cstring>
#include <filesystem>
#include <string>

#include "shell/dispatch.h"
#include "shell/globalescape.h"
#include "shell/kernelcmds.h"
#include "commands/draw2d/input/contourinput.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "kernel/base/paths.h"
#include "kernel/database/layers.h"
#include "macro/runmacro.h"
#include "macro/select/fileselect.h"
#include "macro/subcmds.h"
#include "macro/tests/macro_fixture.h"

class MacroSessionTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    ASSERT_EQ(Open("Session"), kDwgOk);
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterMacroCommands();
    RegisterFileSelectCommands();
    RegisterGlobalEscape();
    RegisterContourInput();
    RegisterPolylineAndZoomCommands();
    std::filesystem::create_directories(dir_ / "macros");
    SetConfigPath(4, (dir_ / "macros").string());
    KernelGlobals->NameCount = 0;
    // Points are given on a snap grid of 128 units.
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.showdivs = l.snapdivs = TVec3{128, 128, 0};
    l.snapgrid = 1;
    ASSERT_TRUE(PutLyr(l));
  }
  void TearDown() override {
    SetMacroDispatch(nullptr);
    MacroTest::TearDown();
  }
  std::string MacroFile(const char* name) const { return (dir_ / "macros" / (std::string(name) + ".VXX")).string(); }
  // Reads n bytes at label `label` of a macro's file after its run.
  std::string Var(const char* name, const VmAsm& a, const char* label, int n) const {
    return ProgramFileBytes(MacroFile(name), a.Address(label), n);
  }
  static float RealAt(const std::string& b, int at) {
    float f;
    std::memcpy(&f, b.data() + at, 4);
    return f;
  }
  static int16_t IntAt(const std::string& b, int at) { return int16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); }
};
