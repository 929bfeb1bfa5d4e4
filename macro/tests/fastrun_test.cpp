// The run loop's fast run against the checked step: every program below runs
// once through the run loop (the fast run with the checked step behind it)
// and once instruction by instruction through VmStep (the checked step
// alone). Both runs must end with the same registers, the same run errors
// and the same program file, byte for byte.
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "macro/tests/macro_fixture.h"

namespace {

struct TRunEnd {
  int32_t pc, top, frame;
  int16_t line;
  uint16_t opcode;
  uint8_t state;
  int16_t result;
  std::vector<std::pair<int16_t, std::string>> errors;
  std::string file;  // the program file after it was closed
};

struct TCase {
  const char* what;
  std::function<void(VmAsm&)> code;
  int32_t stackBase = -1;  // behind the program unless given
};

class FastRunTest : public MacroTest {
 protected:
  TRunEnd End(int16_t result) {
    const TKernelGlobals& g = *KernelGlobals;
    TRunEnd e{g.VmPC, g.VmStackTop, g.VmFrame, g.VmLine, g.VmOpcode, g.VmRunState, result, errors_.errors, {}};
    MacroClose();
    std::ifstream f(ProgramPath(), std::ios::binary);
    e.file.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    errors_.errors.clear();
    return e;
  }
  TRunEnd ThroughTheLoop(const TCase& c) {
    VmAsm a;
    c.code(a);
    Load(a, c.stackBase);
    return End(Run());
  }
  TRunEnd StepByStep(const TCase& c) {
    VmAsm a;
    c.code(a);
    Load(a, c.stackBase);
    KernelGlobals->VmRunState = kVmRunning;
    int16_t result = 0;
    for (int steps = 0; steps < 1000000 && KernelGlobals->VmRunState == kVmRunning && result == 0; ++steps)
      VmStep(result);
    return End(result);
  }
};

template <class T>
using Pairs = std::initializer_list<std::pair<T, T>>;

// Two operands of each kind, then every instruction of the kind on them.
void OnPairs(VmAsm& a, std::function<void(VmAsm&)> push, std::initializer_list<int> ops) {
  for (int op : ops) {
    push(a);
    a.Op(uint8_t(op));
  }
}

const TCase kCases[] = {
    {"integers",
     [](VmAsm& a) {
       for (auto [x, y] : Pairs<int>{{30000, 10000}, {-32768, -1}, {7, -2}, {-7, 2}})
         OnPairs(a, [x, y](VmAsm& b) { b.PushInt(x).PushInt(y); }, {0, 1, 2, 3, 4, 71, 28, 29, 30, 31});
       for (int op : {5, 6, 88, 118}) a.PushInt(-32768).Op(uint8_t(op));
       a.Halt();
     }},
    {"bytes",
     [](VmAsm& a) {
       for (auto [x, y] : Pairs<int>{{200, 100}, {3, 5}, {255, 1}})
         OnPairs(a, [x, y](VmAsm& b) { b.PushByte(uint8_t(x)).PushByte(uint8_t(y)); },
                 {21, 22, 23, 24, 25, 40, 41, 42, 43});
       for (int op : {26, 48, 117}) a.PushByte(200).Op(uint8_t(op)).PushByte(0).Op(uint8_t(op));
       a.Halt();
     }},
    {"reals",
     [](VmAsm& a) {
       for (auto [x, y] : Pairs<float>{{3.0f, 7.5f}, {-2.5f, 0.1f}, {1e30f, 1e30f}})
         OnPairs(a, [x, y](VmAsm& b) { b.PushReal(x).PushReal(y); },
                 {14, 15, 16, 17, 18, 36, 37, 38, 39, 179, 180});
       for (int op : {19, 20, 83, 84, 85, 86, 87, 120, 121}) a.PushReal(-2.5f).Op(uint8_t(op));
       a.PushReal(70000.0f).Op(86).Op(7).Op(27).Op(35).Halt();
     }},
    {"integer division by 0", [](VmAsm& a) { a.Line(3).PushInt(1).PushInt(0).Op(3).Halt(); }},
    {"byte remainder by 0", [](VmAsm& a) { a.PushByte(1).PushByte(0).Op(25).Halt(); }},
    {"real division by 0", [](VmAsm& a) { a.PushReal(1).PushReal(0).Op(17).Halt(); }},
    {"real remainder by 0", [](VmAsm& a) { a.PushReal(0).PushReal(1).Op(18).Halt(); }},
    {"a pop on the empty stack", [](VmAsm& a) { a.Line(9).Op(0).Halt(); }},
    {"a code without meaning", [](VmAsm& a) { a.PushInt(5).Op(229).Halt(); }},
    // The bench's counting loop, past the break poll's count of steps.
    {"counting loop",
     [](VmAsm& a) {
       a.Jump("main").Label("i").Real(0).Label("s").Real(0);
       a.Label("main").Label("loop");
       a.Load(4, "i").PushReal(1).Op(14).Store(4, "i");
       a.Load(4, "s").Load(4, "i").Op(14).Store(4, "s");
       a.Load(4, "i").PushReal(5000).Op(37).Op(51).Ref("loop").Halt();
     }},
    {"jumps",
     [](VmAsm& a) {
       a.PushByte(0).Op(50).Ref("skip").PushInt(1).PushByte(0).Op(49).Ref("skip").PushInt(3).Halt();
       a.Label("skip").PushByte(1).Op(51).Ref("far").Halt();
       a.Label("far").PushAddr("end").Op(53).PushInt(4);
       a.Label("end").PushInt(5).Halt();
     }},
    {"variables",
     [](VmAsm& a) {
       a.Jump("main").Label("v").Bytes("abcdefghijklmnop").Label("arr").Zeros(20);
       a.Label("main");
       for (int n : {1, 2, 4, 12}) a.Load(n, "v").Store(n, "arr");
       a.PushAddr("v").Op(54).I16(4).PushAddr("arr").Op(65).I16(6).Op(56).I16(4);
       a.PushAddr("arr").PushInt(1).PushInt(10).PushInt(4).Op(75).I16(2).I16(1).Op(54).I16(2);
       a.Op(73).I16(2).Op(73).I16(6).Op(74).I16(-4).Op(74).I16(8).PushLong(-7).Op(63).Byte(9).Halt();
     }},
    {"an index outside its bounds",
     [](VmAsm& a) { a.PushAddr(100).PushInt(1).PushInt(10).PushInt(11).Op(75).I16(6).I16(2).Halt(); }},
    {"procedures and their variables",
     [](VmAsm& a) {
       a.Jump("main").Label("out").Zeros(4);
       // A: a local at offset 4 := 77, read twice (by level and offset, by
       // its address), then B, which reads it one level up: 3 x 77.
       a.Label("A").Op(74).I16(8).PushInt(77).Op(59).I16(2).I16(0).I16(4);
       a.Op(58).I16(2).I16(0).I16(4).Op(76).I16(0).I16(4).Op(54).I16(2).Op(0);
       a.Op(67).Ref("B").I16(0).Op(0).Store(2, "out").Op(68).I16(0);
       a.Label("B").Op(58).I16(2).I16(1).I16(4).Op(69).I16(2).I16(0);
       a.Label("main").Op(67).Ref("A").I16(0).Load(2, "out").Halt();
     }},
    // The loop's code across the end of page 0, so that its instructions
    // and operands are cut there.
    {"code across a page end",
     [](VmAsm& a) {
       a.Jump("main").Label("n").Zeros(2);
       while (a.Here() < kVmPageData - 9) a.Op(7);
       a.Label("main").Label("loop").Load(2, "n").PushInt(1).Op(0).Store(2, "n");
       a.Load(2, "n").PushInt(300).Op(29).Op(51).Ref("loop").Halt();
     }},
    // The stack's base 3 bytes before a page end: values across it.
    {"stack across a page end",
     [](VmAsm& a) {
       a.Jump("main").Label("x").Real(2.5f);
       a.Label("main").Label("loop").PushInt(1).Load(4, "x").PushReal(1).Op(14).Store(4, "x").Op(74).I16(-2);
       a.Load(4, "x").PushReal(40).Op(37).Op(51).Ref("loop").PushInt(1).PushInt(2).PushInt(3).Op(0).Halt();
     },
     kVmPageData - 3},
};

TEST_F(FastRunTest, EveryProgramEndsAsItDoesStepByStep) {
  for (const TCase& c : kCases) {
    const TRunEnd loop = ThroughTheLoop(c), steps = StepByStep(c);
    EXPECT_EQ(loop.pc, steps.pc) << c.what;
    EXPECT_EQ(loop.top, steps.top) << c.what;
    EXPECT_EQ(loop.frame, steps.frame) << c.what;
    EXPECT_EQ(loop.line, steps.line) << c.what;
    EXPECT_EQ(loop.opcode, steps.opcode) << c.what;
    EXPECT_EQ(loop.state, steps.state) << c.what;
    EXPECT_EQ(loop.result, steps.result) << c.what;
    EXPECT_EQ(loop.errors, steps.errors) << c.what;
    EXPECT_TRUE(loop.file == steps.file) << c.what;
  }
}

// A few results checked by value, so that both paths agreeing on a wrong
// answer would show.
TEST_F(FastRunTest, TheCountingLoopAndTheProceduresGiveTheirValues) {
  VmAsm a;
  kCases[9].code(a);
  Load(a);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(VmPeekReal(a.Address("i")), 5000.0f);
  EXPECT_EQ(VmPeekReal(a.Address("s")), 12502500.0f);
  EXPECT_EQ(State(), kVmHalted);
  MacroClose();

  VmAsm p;
  kCases[13].code(p);  // procedures
  Load(p);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(VmPeekInt(p.Address("out")), 231);
  EXPECT_EQ(TopInt(), 231);
  EXPECT_TRUE(errors_.errors.empty());
}

}  // namespace
