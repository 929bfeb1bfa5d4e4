// The macro sub-commands of plot jobs: a macro opens a job, plots the
// drawing into it and closes it, through the command loop.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/plotdev.h"
#include "kernel/database/entities.h"
#include "macro/runmacro.h"
#include "macro/tests/builtin_fixture.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotvalues.h"
#include "macro/sysvars.h"
#include "testing/scripted.h"

namespace {

// Runs plot commands the way a macro does: arguments go onto the VM stack, a command or built-in
// runs, and answers come back on the stack or through variables whose addresses were pushed. The
// fixture sets up one HPGL2D plotter and one line to draw; the tests read back the plot file, the
// driver's record or the drawing's settings. Each test ends by checking for an empty stack and no
// errors, so every returned value has to be popped.
const PlotDriverEntries kHpgl{&callDevice, &deviceText};

class PlotMacroTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be tested here before the drawing is used.
    if (HasFatalFailure()) return;
    RegisterMacroCommands();
    RegisterPlotCommands();
    PlotDriverOverride(&kHpgl);
    PlotSettingsReset();
    TPlotSettings& s = PlotSettings();
    s.oldStyle = true;
    // The choice counts from 1 while the array counts from 0, so 1 means plotter[0]; its name is
    // padded with blanks to eight characters.
    s.current = 1;
    s.plotter[0].name = "HPGL2D  ";
    s.plotter[0].usable = true;
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {32, 32, 0};
    e.lin.pt2 = {320, 32, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  }
  void TearDown() override {
    PlotDriverOverride(nullptr);
    PlotSettingsReset();
    BuiltinTest::TearDown();
  }
  int32_t PointVar(const TVec3& p) {
    const int32_t at = Var(12);
    VmPokePoint(at, p);
    return at;
  }
  static std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(PlotMacroTest, AMacroOpensPlotsAndClosesAJob) {
  // At 32 units to the inch, A4 laid wide is about 374.2 x 264.6 units.
  const float w = 297 / 25.4f * 32, h = 210 / 25.4f * 32;
  const std::string file = (dir_ / "macro.plt").string();
  const int32_t R = Var(431);
  const int32_t name = StrVar(file);
  // 2035: second, first, width, height, toFile, name, copies, R.
  VmPushWord(1);
  VmPushWord(0);
  VmPushReal(w);
  VmPushReal(h);
  VmPushBool(true);
  PushStrVar(name);
  VmPushWord(1);
  VmPushLong(R);
  {
    ScriptedSession s;
    s.Start(2035);
    EXPECT_FALSE(s.Run());
  }
  // 2035 leaves one status word on the stack; left there, it would lie under the arguments of 2036
  // and fail the StackEmpty check at the end.
  EXPECT_EQ(VmPopWord(), 0);
  EXPECT_EQ(VmPeekLong(R), 1);
  // 2036: R, scan, kind1, option, colour, paperMin, paperMax, windowMin, windowMax, origin, angle.
  VmPushLong(R);
  VmPushLong(0);
  VmPushBool(true);
  VmPushBool(false);
  VmPushBool(false);
  VmPushLong(PointVar({0, 0, 0}));
  VmPushLong(PointVar({w, h, 0}));
  VmPushLong(PointVar({0, 0, 0}));
  VmPushLong(PointVar({w, h, 0}));
  VmPushLong(PointVar({0, 0, 0}));
  VmPushReal(0);
  {
    ScriptedSession s;
    s.Start(2036);
    EXPECT_FALSE(s.Run());
  }
  // 2037: R.
  VmPushLong(R);
  {
    ScriptedSession s;
    s.Start(2037);
    EXPECT_FALSE(s.Run());
  }
  EXPECT_TRUE(StackEmpty());
  EXPECT_EQ(VmPeekLong(R), 0);
  EXPECT_TRUE(Errors().empty());
  const std::string out = ReadAll(file);
  // The output has 1016 steps to the inch of 32 units, so the line from (32, 32) to (320, 32)
  // becomes 1016,1016 to 10160,1016.
  EXPECT_NE(out.find("PA1016,1016PDPA10160,1016"), std::string::npos) << out;
  EXPECT_NE(out.find("PG;"), std::string::npos) << out;
}

TEST_F(PlotMacroTest, TheDriverAnswersAMacrosRequestAndDescribesItsDevice) {
  // A146: the record goes to the driver and comes back with its answer.
  const int32_t r = Var(72);
  TPlotCallRec rec{};
  rec.code = kPlotDescribeDevice;
  VmPoke(&rec, r, 72);
  VmPushLong(r);
  VmPushLong(0);
  VmBuiltinsInit();
  Call(VmTable::A, 146);
  TPlotCallRec back{};
  VmPeek(&back, r, 72);
  EXPECT_EQ(back.code, 0);
  EXPECT_NE(back.text, 0u);
  // A154: the description as a text, cut to the variable.
  const int32_t s = StrVar("", 255), cut = StrVar("", 3);
  for (int32_t v : {s, cut}) {
    VmPushLong(0);
    PushStrVar(v);
    Call(VmTable::A, 154);
  }
  EXPECT_FALSE(Str(s).empty());
  EXPECT_EQ(Str(cut), Str(s).substr(0, 3));
  Call(VmTable::A, 184);
  // The returned flag is popped unchecked, to leave the stack empty.
  VmPopBool();
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(PlotMacroTest, ThePlotSettingsOfTheDrawing) {
  ASSERT_TRUE(LoadTestMessages(dir_ / "paper.msg", DwgTexts({{3899, "A4 (210 x 297 mm)"}, {3490, plat::Utf8ToOem("Vlastní")}}), 5000));
  VmPushInt(3);
  // The first argument matches the width of the value pushed: 2 bytes for the int, 4 for the real,
  // 1 for the byte.
  VmSysVarPop(2, 118);
  VmPushReal(1.5f);
  VmSysVarPop(4, 69);
  VmPushByte(1);
  VmSysVarPop(1, 122);
  struct Case {
    int16_t paper;
    std::string name;
  };
  for (const Case& c : {Case{7, "A4      "}, Case{0, plat::Utf8ToOem("Vlastní") + " "}}) {
    PlotValues().paperIndex = c.paper;
    PlotValues().customW = 10, PlotValues().customH = 5;
    // Fresh variables on each pass keep an answer for the first paper from passing as one for the
    // second.
    const int32_t i118 = Var(2), r69 = Var(4), r70 = Var(4), i119 = Var(2), i120 = Var(2), paper = Var(2),
                  b121 = Var(1), b122 = Var(1), name = StrVar("", 20), w = Var(4), h = Var(4);
    for (int32_t a : {i118, r69, r70, i119, i120, paper, b121, b122, name, w, h}) VmPushLong(a);
    Call(VmTable::B, 65);
    EXPECT_EQ(VmPeekInt(i118), 3);
    EXPECT_EQ(VmPeekReal(r69), 1.5f);
    EXPECT_EQ(VmPeekByte(b122), 1);
    EXPECT_EQ(VmPeekInt(paper), c.paper);
    EXPECT_EQ(Str(name), c.name);
    float pw = 0, ph = 0;
    PaperSizeOf(c.paper, pw, ph, 10, 5, false);
    EXPECT_EQ(VmPeekReal(w), pw);
    EXPECT_EQ(VmPeekReal(h), ph);
    EXPECT_GT(pw, 0);
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
