// Program files and their loading (damaged files among them), command 538
// running queued macros end to end through the command loop, and the macro
// sub-commands driven by scripted keys and clicks.
#include <filesystem>
#include <fstream>

#include "shell/cmdtext.h"
#include "commands/database/dbcmds.h"
#include "commands/database/symcmds.h"
#include "commands/draw2d/input/contourinput.h"
#include "shell/globalescape.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/sympage.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/viewhelp.h"
#include "macro/builtins/images.h"
#include "macro/runmacro.h"
#include "macro/select/fileselect.h"
#include "macro/subcmds.h"
#include "macro/tests/macro_fixture.h"
#include "macro/tests/session_fixture.h"
#include "platform/text/codepage.h"
#include "testing/scripted.h"

namespace {

constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// ---- Loading ---------------------------------------------------------------------------

struct LoadCase {
  const char* file;
  MacroLoadResult expected;
};

TEST_F(MacroTest, DamagedProgramFilesAreRefusedWithTheirReason) {
  const LoadCase cases[] = {
      {"empty.vxx", MacroLoadResult::BadSize},
      {"short.vxx", MacroLoadResult::BadSize},
      {"ragged.vxx", MacroLoadResult::BadSize},
      {"entry_outside.vxx", MacroLoadResult::BadHeader},
      {"entry_in_header.vxx", MacroLoadResult::BadHeader},
      {"stack_below_zero.vxx", MacroLoadResult::BadHeader},
      {"stack_past_memory.vxx", MacroLoadResult::BadHeader},
      {"missing.vxx", MacroLoadResult::OpenFailed},
      {"halt.vxx", MacroLoadResult::Ok},
  };
  for (const LoadCase& c : cases) {
    const std::filesystem::path from = std::filesystem::path(AD_TEST_DATA_DIR) / "programs" / c.file;
    const std::filesystem::path to = dir_ / c.file;
    if (std::filesystem::exists(from)) std::filesystem::copy_file(from, to);
    KernelGlobals->VmPC = 777;
    EXPECT_EQ(MacroLoadChecked(Str255(to.string())), c.expected) << c.file;
    const bool ok = c.expected == MacroLoadResult::Ok;
    EXPECT_EQ(KernelGlobals->VmMemOpen, ok ? 1 : 0) << c.file;
    EXPECT_EQ(KernelGlobals->VmPC, ok ? 12 : 777) << c.file;  // a refused file changes nothing
    EXPECT_NE(MacroLoadMessage(c.expected), ok ? 1 : 0) << c.file;
    MacroClose();
  }
  // More pages than the page store holds for one file.
  const std::filesystem::path big = dir_ / "big.vxx";
  std::ofstream(big, std::ios::binary).close();
  std::filesystem::resize_file(big, 4097ull * 4096);
  EXPECT_EQ(MacroLoadChecked(Str255(big.string())), MacroLoadResult::TooManyPages);
}

TEST_F(MacroTest, AOnePageFileLoadsItsEntryAndStackBaseFromTheHeader) {
  VmAsm a;
  a.Zeros(100).Label("main").Halt();
  Load(a, 2000);
  EXPECT_EQ(KernelGlobals->VmPC, a.Address("main"));
  EXPECT_EQ(KernelGlobals->VmStackBase, 2000);
  EXPECT_EQ(KernelGlobals->VmStackTop, 2000);
  EXPECT_EQ(KernelGlobals->VmStackLimit, kVmMemSize);
  EXPECT_EQ(std::filesystem::file_size(ProgramPath()), 4096u);
}

TEST_F(MacroTest, AGlobalVariableKeepsWhatTheLastRunLeftInTheFile) {
  VmAsm a;
  a.Jump("main").Label("count").I16(0);
  a.Label("main").Load(2, "count").PushInt(1).Op(0).Store(2, "count").Halt();
  a.Write(ProgramPath());
  for (int run = 1; run <= 2; ++run) {
    ASSERT_TRUE(MacroLoad(Str255(ProgramPath())));
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(MacroClose());
  }
  const std::string bytes = ProgramFileBytes(ProgramPath(), a.Address("count"), 2);
  EXPECT_EQ(uint8_t(bytes[0]), 2);
}

// ---- Sessions ----------------------------------------------------------------------------

// A program asking for a point (sub-command 2001) and keeping the status.
VmAsm PointProgram() {
  VmAsm a;
  a.Jump("main").Label("P").Zeros(12).Label("K").I16(-7).Label("KF").I16(-7).Label("done").I16(0);
  a.Label("main").PushAddr("P").PushAddr("K").Op(96).Store(2, "KF");
  a.PushInt(1).Store(2, "done").Halt();
  return a;
}

TEST_F(MacroSessionTest, AQueuedMacroAsksForAPointThroughTheKernelAndGoesOn) {
  const VmAsm a = PointProgram();
  a.Write(MacroFile("PT"));
  NameStackPush("PT");
  ScriptedSession s;
  s.Start(538);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(KernelGlobals->ModuleRunning, 1) << "the module runs while it waits for the point";
  s.Click(256, 384);
  EXPECT_FALSE(s.Run());  // the command ended
  EXPECT_TRUE(errors_.errors.empty());
  EXPECT_EQ(KernelGlobals->VmMemOpen, 0);
  EXPECT_EQ(KernelGlobals->ModuleRunning, 0);
  const std::string p = Var("PT", a, "P", 12);
  EXPECT_NEAR(RealAt(p, 0), 256, 1);
  EXPECT_NEAR(RealAt(p, 4), 384, 1);
  EXPECT_EQ(IntAt(Var("PT", a, "KF", 2), 0), 0);  // a point, not a key
  EXPECT_EQ(IntAt(Var("PT", a, "done", 2), 0), 1);
}

TEST_F(MacroSessionTest, TwoQueuedMacrosRunTheLastPushedFirstWithoutTheDialog) {
  // Each stores its number in value-table row 0, column 0, and marks its own column.
  for (int n : {1, 2}) {
    VmAsm a;
    a.PushLong(n).PushInt(0).PushInt(0).A(1).PushLong(n).PushInt(0).PushInt(n).A(1).Halt();
    a.Write(MacroFile(n == 1 ? "FIRST" : "SECOND"));
  }
  NameStackPush("FIRST");
  NameStackPush("SECOND");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(KernelGlobals->MacroValues[0][1], 1);
  EXPECT_EQ(KernelGlobals->MacroValues[0][2], 2);
  EXPECT_EQ(KernelGlobals->MacroValues[0][0], 1);  // FIRST ran last
  EXPECT_EQ(KernelGlobals->NameCount, 0);
}

TEST_F(MacroSessionTest, AQueuedNameWithoutItsFileEndsTheCommand) {
  NameStackPush("NONE");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(KernelGlobals->VmMemOpen, 0);
  EXPECT_TRUE(errors_.errors.empty());
}

// A start macro the program refuses (a damaged program file) or cannot
// find takes the load's line "Načítá se výkres …" off the prompt line: the
// refusal is on the info line, and the prompt is the refusal's state's.
TEST_F(MacroSessionTest, ARefusedStartMacroLeavesNoLoadingLineOnThePrompt) {
  std::filesystem::copy_file(std::filesystem::path(AD_TEST_DATA_DIR) / "programs" / "short.vxx", MacroFile("BAD"));
  struct Case {
    const char* name;
    bool refused;  // the refusal said on the info line
  } cases[] = {{"BAD", true}, {"NONE", false}};
  for (const Case& c : cases) {
    NameStackPush(c.name);
    ScriptedSession s;
    s.Start(538);
    ShowPromptText(Str255(plat::Utf8ToOem("Načítá se výkres Příliš žluťoučký kůň úpěl ďábelské ódy.vx6 ...")));
    s.Run();
    EXPECT_EQ(plat::OemToUtf8(s.Prompt()).find("Načítá"), std::string::npos) << c.name << ": " << s.Prompt();
    if (c.refused) {
      EXPECT_NE(s.Info().find("BAD"), std::string::npos) << c.name << ": " << s.Info();
    }
    EXPECT_EQ(KernelGlobals->VmMemOpen, 0) << c.name;
  }
}

TEST_F(MacroSessionTest, WithoutAChoiceTheFileSelectionEndsTheCommand) {
  // No dialog in this session: the selection answers with the exit key.
  ScriptedSession s;
  s.Start(538);
  const bool waits = s.Run();
  EXPECT_FALSE(waits) << s.Command() << " " << s.Prompt() << " " << s.Info();
  EXPECT_EQ(KernelGlobals->VmMemOpen, 0);
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

TEST_F(MacroSessionTest, CzechTextTypedIntoALineEditorReachesTheStringUnchanged) {
  VmAsm a;
  a.Jump("main").Label("S").Str("", 80).Label("K").I16(-7).Label("KF").I16(-7);
  a.Label("main").PushStrRef("S", 80).PushInt(80).PushAddr("K").A(29).Store(2, "KF").Halt();
  a.Write(MacroFile("TXT"));
  NameStackPush("TXT");
  ScriptedSession s;
  s.Start(538);
  s.Text(plat::Utf8ToAnsi(kCzech)).Key(13);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(errors_.errors.empty());
  const std::string oem = plat::Utf8ToOem(kCzech);
  const std::string text = Var("TXT", a, "S", 1 + int(oem.size()));
  EXPECT_EQ(uint8_t(text[0]), oem.size());
  EXPECT_EQ(text.substr(1), oem);
  EXPECT_EQ(plat::OemToUtf8(text.substr(1)), kCzech);
  EXPECT_EQ(IntAt(Var("TXT", a, "KF", 2), 0), 0);  // ended with Enter
}

TEST_F(MacroSessionTest, AKeyEndingThePointInputIsTheMacrosToHandle) {
  const VmAsm a = PointProgram();
  a.Write(MacroFile("ESC"));
  NameStackPush("ESC");
  ScriptedSession s;
  s.Start(538);
  s.Key(27);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(KernelGlobals->VmMemOpen, 0);
  EXPECT_EQ(IntAt(Var("ESC", a, "K", 2), 0), 27);
  EXPECT_EQ(IntAt(Var("ESC", a, "KF", 2), 0), 1);  // ended by a key
  EXPECT_EQ(IntAt(Var("ESC", a, "done", 2), 0), 1);
}

TEST_F(MacroSessionTest, AViewOutsideOneToTenGoesOnAtOnce) {
  VmAsm a;
  a.Jump("main").Label("X").I16(0);
  a.Label("main").PushInt(0).Op(164).PushInt(11).Op(164).PushInt(5).Store(2, "X").Halt();
  a.Write(MacroFile("VIEW"));
  NameStackPush("VIEW");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(IntAt(Var("VIEW", a, "X", 2), 0), 5);
}

// A built-in that requests a sub-command this build does not have.
struct MissingRequest {
  VmTable table;
  uint8_t number;
  int16_t command;
};
MissingRequest FindMissingRequest() {
  for (VmTable t : {VmTable::Op, VmTable::A, VmTable::B, VmTable::C})
    for (int n = 0; n < 256; ++n) {
      const int16_t c = VmBuiltinRequest(t, uint8_t(n));
      if (c > 2000 && c <= 2052 && !VmSubCommandBuilt(c)) return {t, uint8_t(n), c};
    }
  return {VmTable::Op, 0, 0};
}

TEST_F(MacroSessionTest, ASubCommandThisBuildLacksStopsTheMacro) {
  const MissingRequest m = FindMissingRequest();
  if (m.command == 0) GTEST_SKIP() << "every sub-command is built";
  VmAsm a;
  a.Jump("main").Label("X").I16(0);
  a.Label("main");
  switch (m.table) {
    case VmTable::Op: a.Op(m.number); break;
    case VmTable::A: a.A(m.number); break;
    case VmTable::B: a.B(m.number); break;
    case VmTable::C: a.C(m.number); break;
  }
  a.PushInt(5).Store(2, "X").Halt();
  a.Write(MacroFile("SYM"));
  NameStackPush("SYM");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  ASSERT_EQ(errors_.errors.size(), 1u);
  EXPECT_EQ(errors_.errors[0].first, kVmErrNotAvailable);
  EXPECT_NE(errors_.errors[0].second.find(std::to_string(m.command)), std::string::npos);
  EXPECT_EQ(IntAt(Var("SYM", a, "X", 2), 0), 0);  // it did not go on
}

TEST_F(MacroSessionTest, AKernelCommandWithoutAHandlerStopsTheMacroInsteadOfEverything) {
  // The dispatcher's table is the process's: the editing tests put the
  // folder pick (583) in; this session is the macro machine's alone.
  RegisterCommand(583, nullptr);
  ASSERT_FALSE(CommandBuilt(583));
  VmAsm a;
  a.Jump("main").Label("N").Str("A", 20).Label("X").I16(0);
  a.Label("main").PushStrRef("N", 20).B(64).PushInt(5).Store(2, "X").Halt();  // B64 requests 2052
  a.Write(MacroFile("PICK"));
  NameStackPush("PICK");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  ASSERT_EQ(errors_.errors.size(), 1u);
  EXPECT_NE(errors_.errors[0].second.find("583"), std::string::npos);
  EXPECT_EQ(IntAt(Var("PICK", a, "X", 2), 0), 0);
  EXPECT_TRUE(s.ErrorBoxes().empty());
}

TEST_F(MacroSessionTest, AContourGivenByClicksComesBackAsItsVertexList) {
  VmAsm a;
  a.Jump("main").Label("pr").Str("Obrys", 20).Label("Y1").Byte(1).Label("Y2").Byte(0);
  a.Label("L1").I32(0xFFFF).Label("L2").I32(0xFFFF).Label("K").I16(-7).Label("KF").I16(-7);
  a.Label("main").PushAddr("pr").PushInt(0).PushByte(1).PushByte(0);
  a.PushAddr("Y1").PushAddr("Y2").PushAddr("L1").PushAddr("L2").PushAddr("K").A(210).Store(2, "KF").Halt();
  a.Write(MacroFile("CONT"));
  NameStackPush("CONT");
  ScriptedSession s;
  s.Start(538);
  s.Click(0, 0).Click(512, 0).Click(512, 256).Key(349);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(errors_.errors.empty());
  EXPECT_EQ(IntAt(Var("CONT", a, "KF", 2), 0), 0);  // a contour was given
  const std::string first = Var("CONT", a, "L1", 4), last = Var("CONT", a, "L2", 4);
  EXPECT_NE(IntAt(first, 0), -1);  // no longer nil
  EXPECT_NE(first, last);          // three vertices from first to last
  EXPECT_EQ(Var("CONT", a, "Y2", 1)[0], 0);  // open
}

// ---- Symbol definitions (2021, 2023, 2024) ------------------------------------------

class MacroSymbolTest : public MacroSessionTest {
 protected:
  void SetUp() override {
    MacroSessionTest::SetUp();
    RegisterSymbolCommands();
    SymSetBodyPort(&body_);
    std::filesystem::create_directories(dir_ / "symbols");
    SetPath(2, (dir_ / "symbols").string() + "/");
  }
  void TearDown() override {
    SymSetBodyPort(nullptr);
    MacroSessionTest::TearDown();
  }
  static TSymData SymAt(const std::string& image) {
    TSymData d{};
    std::memcpy(&d, image.data(), sizeof d < image.size() ? sizeof d : image.size());
    return d;
  }
  static std::string Name(const TSymData& d) { return std::string(reinterpret_cast<const char*>(d.name + 1), d.name[0]); }
  LineBody body_;
};

// A macro makes a definition with a Czech name from the lines of the
// current layer, writes it to a symbol file and reads it back under the
// same name: the name comes back byte for byte, the lines stay.
TEST_F(MacroSymbolTest, ADefinitionMadeWrittenAndReadBackKeepsItsCzechName) {
  AddLine(DwgCurLayer(), 100);
  AddLine(DwgCurLayer(), 300);
  const std::string name = plat::Utf8ToOem(kCzech);
  Str255 file;
  SymFilePath(Str255("DESK"), file, 255);
  VmAsm a;
  a.Jump("main").Label("R").Zeros(kVmSymSize).Label("R2").Zeros(kVmSymSize);
  a.Label("T").Zeros(kVmScanSize + kVmPolygonSize).Label("P").Real(100).Real(0).Real(0);
  a.Label("N").Str(name, 63).Label("F").Str("DESK", 40).Label("PATH").Str(file.str(), 200);
  a.Label("W1").I16(-7).Label("W2").I16(-7).Label("X").I16(0);
  a.Label("main").PushAddr("T").Op(188);
  a.PushAddr("R").PushAddr("T").PushAddr("P").PushStrRef("N", 63).PushByte(0).PushByte(0).B(8);
  a.PushAddr("R").PushStrRef("F", 40).B(12).Store(2, "W1");
  a.PushStrRef("N", 63).PushStrRef("PATH", 200).PushAddr("R2").B(13).Store(2, "W2");
  a.PushInt(5).Store(2, "X").Halt();
  a.Write(MacroFile("SYMB"));
  NameStackPush("SYMB");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(errors_.errors.empty()) << (errors_.errors.empty() ? "" : errors_.errors[0].second);
  EXPECT_EQ(IntAt(Var("SYMB", a, "X", 2), 0), 5);
  const TSymData made = SymAt(Var("SYMB", a, "R", kVmSymSize));
  EXPECT_FALSE(IsNil(made.own));
  EXPECT_EQ(Name(made), name);
  EXPECT_EQ(made.entCount, 2);
  EXPECT_EQ(IntAt(Var("SYMB", a, "W1", 2), 0), 0);
  EXPECT_TRUE(std::filesystem::exists(file.str()));
  EXPECT_EQ(IntAt(Var("SYMB", a, "W2", 2), 0), 0);
  const TSymData read = SymAt(Var("SYMB", a, "R2", kVmSymSize));
  EXPECT_FALSE(IsNil(read.own));
  EXPECT_EQ(Name(read), name);
  EXPECT_EQ(plat::OemToUtf8(Name(read)), kCzech);
  EXPECT_EQ(read.entCount, 2);
  EXPECT_EQ(Entities(DwgCurLayer()).size(), 2u);  // the entities stay in the drawing
  TSymRec found;
  EXPECT_TRUE(SymFindFromLong(Str255(name), found));
}

// A scan without entities makes no definition: R says so with a nil
// address. A symbol file that is not there: the result word tells, and R
// keeps what it held.
TEST_F(MacroSymbolTest, ARefusedDefinitionAndAMissingFileAreTheMacrosToSee) {
  VmAsm a;
  a.Jump("main").Label("R").Zeros(kVmSymSize).Label("R2").Str("keep", 63).Zeros(kVmSymSize - 64);
  a.Label("T").Zeros(kVmScanSize + kVmPolygonSize).Label("P").Real(0).Real(0).Real(0);
  a.Label("N").Str("EMPTY", 63).Label("PATH").Str((dir_ / "symbols" / "NONE.SYM").string(), 200);
  a.Label("W2").I16(-7).Label("X").I16(0);
  a.Label("main").PushAddr("T").Op(188);
  a.PushAddr("R").PushAddr("T").PushAddr("P").PushStrRef("N", 63).PushByte(0).PushByte(0).B(8);
  a.PushStrRef("N", 63).PushStrRef("PATH", 200).PushAddr("R2").B(13).Store(2, "W2");
  a.PushInt(5).Store(2, "X").Halt();
  a.Write(MacroFile("NOSYM"));
  NameStackPush("NOSYM");
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(errors_.errors.empty());
  EXPECT_EQ(IntAt(Var("NOSYM", a, "X", 2), 0), 5);
  EXPECT_TRUE(IsNil(SymAt(Var("NOSYM", a, "R", kVmSymSize)).own));
  EXPECT_EQ(IntAt(Var("NOSYM", a, "W2", 2), 0), kSymReadMissing);
  EXPECT_EQ(Name(SymAt(Var("NOSYM", a, "R2", kVmSymSize))), "keep");
}

// ---- Dimensions and zoom steps (A238, A136) -------------------------------------------

// A macro asks for the two points of a dimension, builds it from the
// drawing's settings with its line 256 above and adds it; then it reads the
// name and scale of zoom step 4.
TEST_F(MacroSessionTest, ADimensionBetweenTwoClickedPointsIsBuiltAndAdded) {
  SetScaleEntry(4, 0.01f);
  std::memcpy(Dwg()->window.names[3], "1:100   ", 8);
  VmAsm a;
  a.Jump("main").Label("P1").Zeros(12).Label("P2").Zeros(12).Label("AT").Real(0).Real(640).Real(0);
  a.Label("K").I16(0).Label("KF").I16(0).Label("E").Zeros(kVmEntSize).Label("SC").Real(0).Label("NM").Str("", 20);
  a.Label("main").PushAddr("P1").PushAddr("K").Op(96).Store(2, "KF");  // 2001
  a.PushAddr("P2").PushAddr("K").Op(96).Store(2, "KF");
  a.PushAddr("E").PushAddr("P1").PushAddr("P2").PushAddr("AT").A(238);
  a.PushAddr("E").Op(178);
  a.PushInt(4).PushAddr("SC").PushStrRef("NM", 20).A(136).Halt();
  a.Write(MacroFile("DIM"));
  NameStackPush("DIM");
  const size_t before = Entities(DwgCurLayer()).size();
  ScriptedSession s;
  s.Start(538);
  s.Click(128, 384).Click(640, 384);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(errors_.errors.empty()) << (errors_.errors.empty() ? "" : errors_.errors[0].second);
  const std::vector<TEntRec> after = Entities(DwgCurLayer());
  ASSERT_EQ(after.size(), before + 1);
  const TEntRec& d = after.back();
  EXPECT_EQ(d.kind, VXEntDim);
  EXPECT_NEAR(d.dim.dmpt1.x, 128, 1);
  EXPECT_NEAR(d.dim.dmpt2.x, 640, 1);
  EXPECT_NEAR(d.dim.dmpt3.y, 640, 1);
  EXPECT_NEAR(RealAt(Var("DIM", a, "SC", 4), 0), 100, 0.01);
  const std::string name = Var("DIM", a, "NM", 6);
  EXPECT_EQ(name.substr(0, 6), std::string("\x05") + "1:100");
}

// ---- Hatching (2040) -----------------------------------------------------------------

// One line family of spacing 10 over a square, as kind 4 (stored on the
// boundary) and kind 1 (line entities in the layer the macro names).
TEST_F(MacroSessionTest, AHatchJobRunsOverTheEntitiesOfTheScan) {
  struct Case {
    int16_t kind;
    bool hatched;     // the boundary carries the hatch
    bool linesAdded;  // line entities were added to the layer
  } cases[] = {{4, true, false}, {1, false, true}};
  for (const Case& c : cases) {
    const TLglAddr layer = NewLayer(c.kind == 4 ? "HATCH4" : "HATCH1");
    TEntRec sq;
    EntInit(sq, VXEntPly);
    const float xs[4] = {0, 100, 100, 0}, ys[4] = {0, 0, 100, 100};
    sq.ply.npnts = 4;
    for (int i = 0; i < 4; ++i) sq.ply.poly[i] = TVec3{xs[i], ys[i], 0}, sq.ply.isln[i] = 1;
    SetNil(sq.ply.firstHole), SetNil(sq.ply.lastHole);
    ASSERT_TRUE(EntAdd(sq, Dwg()->pen, layer));
    const std::string prog = "HATCH" + std::to_string(c.kind);
    VmAsm a;
    a.Jump("main").Label("T").Zeros(kVmScanSize + kVmPolygonSize);
    // The family: angle 0, origin 0, offset (0, 10), solid; the store flag.
    a.Label("H").Real(0).Real(0).Real(0).Real(0).Real(0).Real(10).Real(0).I16(0).Zeros(30).Byte(1).Zeros(77);
    a.Label("A").Real(0).Real(0).Real(0).Label("B").Real(-10).Real(-10).Real(0).Label("C").Real(110).Real(110).Real(0);
    a.Label("W").I16(0).Label("X").I16(0);
    a.Label("main").PushAddr("T").Op(188).PushAddr("T").PushLong(VmLongOfAddr(layer)).Op(192);
    a.PushAddr("T").PushAddr("H").PushReal(0).PushReal(0).PushAddr("A").PushReal(0).PushReal(1).PushInt(c.kind);
    a.PushLong(VmLongOfAddr(layer)).PushAddr("B").PushAddr("C").PushByte(0).PushAddr("W").PushByte(0).A(198);
    a.PushInt(5).Store(2, "X").Halt();
    a.Write(MacroFile(prog.c_str()));
    NameStackPush(prog.c_str());
    ScriptedSession s;
    s.Start(538);
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(errors_.errors.empty()) << c.kind;
    EXPECT_EQ(IntAt(Var(prog.c_str(), a, "X", 2), 0), 5) << c.kind;
    EXPECT_EQ(IntAt(Var(prog.c_str(), a, "W", 2), 0), 0) << c.kind;  // not broken off
    ASSERT_TRUE(EntGet(sq, sq.own));
    EXPECT_EQ(sq.hatched != 0, c.hatched) << c.kind;
    size_t lines = 0;
    for (const TEntRec& e : Entities(layer)) lines += e.kind == VXEntLin;
    EXPECT_EQ(lines > 0, c.linesAdded) << c.kind;
  }
}

TEST_F(MacroSessionTest, NumbersOutsideTheMacroSubCommandsAreUnknown) {
  bool unknown = false;
  EXPECT_EQ(MacroSubCommand(2053, kModeQuery, nullptr, &unknown), kResultIdle);
  EXPECT_TRUE(unknown);
  unknown = true;
  MacroSubCommand(2014, kModeQuery, nullptr, &unknown);
  EXPECT_FALSE(unknown);
  EXPECT_TRUE(CommandBuilt(538));
}

}  // namespace

namespace {

// A58 asks sub-command 2027: the view is zoomed to the rectangle of two
// points, and the macro goes on; 2028 finishes at once without popping.
TEST_F(MacroSessionTest, AZoomToTwoPointsAndTheSubCommandThatAsksNothing) {
  if (!CommandBuilt(511)) GTEST_SKIP() << "the zoom window command is not in this build";
  VmAsm a;
  a.Jump("main").Label("A").Real(1000).Real(2000).Real(0).Label("B").Real(1400).Real(2300).Real(0);
  a.Label("X").I16(0);
  a.Label("main").PushAddr("A").PushAddr("B").A(58).PushInt(7).Store(2, "X").Halt();
  a.Write(MacroFile("ZOOM"));
  NameStackPush("ZOOM");
  float x0 = 0, y0 = 0;
  ViewCentre(x0, y0);
  ScriptedSession s;
  s.Start(538);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(errors_.errors.empty()) << (errors_.errors.empty() ? "" : errors_.errors[0].second);
  EXPECT_EQ(IntAt(Var("ZOOM", a, "X", 2), 0), 7);
  // The view went to the rectangle (the zoom step that fits decides how near).
  float x = 0, y = 0;
  ViewCentre(x, y);
  EXPECT_LT(std::hypot(x - 1200, y - 2150), std::hypot(x0 - 1200, y0 - 2150) / 2);

  // Entered, its state is 1 and it answers 0; left or stepped, 0 and 0.
  int16_t state = 5;
  const int32_t top = KernelGlobals->VmStackTop;
  EXPECT_EQ(MacroSubCommand(2028, kModeEnter, &state, nullptr), kResultDone);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(KernelGlobals->VmStackTop, top);
  for (const uint8_t mode : {kModeStep, kModeLeave}) {
    state = 1;
    EXPECT_EQ(MacroSubCommand(2028, mode, &state, nullptr), kResultDone);
    EXPECT_EQ(state, 0);
  }
}

}  // namespace
