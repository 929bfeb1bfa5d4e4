// The macro machine: memory and value stack, run errors, the instruction
// set, the dispatch unit's built-ins, the numbered system variables and the
// break key, each run on small assembled programs.
#include <cmath>
#include <cstring>
#include <chrono>
#include <functional>

#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "libs/vxformat/settings.h"
#include "macro/sysvars.h"
#include "macro/tests/macro_fixture.h"
#include "platform/text/codepage.h"
#include "shell/eventgate.h"
#include "testing/breakgate.h"

// Small programs put together with VmAsm are written to one program file, loaded into the
// machine's paged memory and run, and the tests then look at the value stack, the run state, the
// recorded errors and, at times, the file or the drawing. RunProgram does load and run in one go;
// tests that change a limit, set a gate or expect a command call Load and Run apart. The error
// sink belongs to the fixture and keeps its entries from one program to the next, so loops that
// expect errors clear it first. Loops also close each program before the next is written to the
// same path.
void KeyConversionDefaults();  // shell/keyconv.h (its names clash with the drawing's)

namespace {

// Held as UTF-8 and turned into the OEM code page before it goes into machine memory, since string
// variables count and store single bytes.
constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// The smallest loadable program, for tests that need only the machine's memory or stack and call
// the VmPeek, VmPoke and VmPush functions directly.
VmAsm Halting() {
  VmAsm a;
  a.Halt();
  return a;
}

// ---- Memory ------------------------------------------------------------------------

TEST_F(MacroTest, AValueAcrossAPageEndContinuesBehindTheNextPagesHeader) {
  // A page of 4,096 bytes starts with a 32-byte header and so carries 4,064 bytes of memory.
  // Address 4062 is therefore file byte 32 + 4062 = 4094, and a 4-byte value there has two bytes
  // on page 0 and two on page 1.
  Load(Halting());
  VmPokeLong(4062, 0x44332211);  // page 1 lies beyond the one-page file: appended
  EXPECT_EQ(VmPeekLong(4062), 0x44332211);
  EXPECT_EQ(VmPeekByte(4064), 0x33);
  // Reading back through VmPeekLong would also succeed if write and read made the same mistake, so
  // the layout is checked in the file itself, once the close has reported success.
  ASSERT_TRUE(MacroClose());
  std::ifstream f(ProgramPath(), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(all.size(), 2u * 4096);
  EXPECT_EQ(uint8_t(all[4094]), 0x11);
  EXPECT_EQ(uint8_t(all[4095]), 0x22);
  EXPECT_EQ(uint8_t(all[4128]), 0x33);  // address 4064 is byte 32 of page 1
  EXPECT_EQ(uint8_t(all[4129]), 0x44);
  EXPECT_TRUE(errors_.errors.empty());
}

// A string in memory is a length byte followed by its characters. The stored length of 200 is
// larger than the reader's capacity of 80, so the peek has to cut by the capacity and not trust
// the length byte.
TEST_F(MacroTest, StringsAreCutToTheirCapacityAndWrittenWithTheirLengthByte) {
  Load(Halting());
  std::string stored(1, char(200));
  stored += std::string(200, 'x');
  VmPoke(stored.data(), 100, int(stored.size()));
  ShortStr<80> cut;
  VmPeekStr(100, cut, 80);
  EXPECT_EQ(cut.len(), 80);

  // The 0xEE filling shows how far the write reaches: the length byte goes to 1000, the ten digits
  // to 1001 to 1010, and 1011 must keep its old value.
  const std::string fill(16, char(0xEE));
  VmPoke(fill.data(), 1000, 16);
  VmPokeStr(1000, Str255("0123456789"));
  EXPECT_EQ(VmPeekByte(1000), 10);
  EXPECT_EQ(VmPeekByte(1010), '9');
  EXPECT_EQ(VmPeekByte(1011), 0xEE);  // 11 bytes written, no more
}

TEST_F(MacroTest, CzechTextInAStringVariableComesBackUnchanged) {
  const std::string oem = plat::Utf8ToOem(kCzech);
  VmAsm a;
  a.Jump("main").Label("src").Str(oem, 80).Label("dst").Zeros(81);
  // The jump keeps the run from executing the string data as instructions. The size of 81 is the
  // 80 characters of capacity plus the length byte.
  a.Label("main").PushAddr("src").PushAddr("dst").PushInt(81).Op(72).Halt();
  RunProgram(a);
  ShortStr<80> back;
  VmPeekStr(a.Address("dst"), back, 80);
  EXPECT_EQ(back.str(), oem);
  ASSERT_TRUE(MacroClose());
  // Reading starts at dst + 1 to pass over the length byte, so the bytes compared are the text
  // alone.
  EXPECT_EQ(ProgramFileBytes(ProgramPath(), a.Address("dst") + 1, int(oem.size())), oem);
  EXPECT_EQ(plat::OemToUtf8(oem), kCzech);
}

// A refused read gives 0 instead of failing the caller, so the recorded error is what tells it
// from a real zero.
TEST_F(MacroTest, AccessesOutsideTheMachineMemoryAreRefusedAsARunError) {
  Load(Halting());
  EXPECT_EQ(VmPeekLong(-4), 0);
  EXPECT_EQ(errors_.Last(), kVmErrBadCode);
  // Set to running again so that the stopped state checked below can only come from the refused
  // write. That write begins inside the memory, but its last two bytes would lie beyond the end.
  KernelGlobals->VmRunState = kVmRunning;
  VmPokeLong(kVmMemSize - 2, 1);
  EXPECT_EQ(errors_.errors.size(), 2u);
  EXPECT_EQ(State(), kVmStopped);
}

// ---- Value stack and run errors -----------------------------------------------------

TEST_F(MacroTest, TheStackChecksOnlyTheTopBeforeEachMove) {
  // Push and pop compare the top as it stands before the move and take no account of the operand's
  // size. A single move can therefore pass the limit or the base by part of a value, and only the
  // next one is refused.
  Load(Halting());
  TKernelGlobals& g = *KernelGlobals;
  g.VmRunState = kVmRunning;
  // Nothing on the stack: the pop is refused, zero comes back, the top stays.
  EXPECT_EQ(VmPopWord(), 0);
  EXPECT_EQ(errors_.Last(), kVmErrStackUnderflow);
  EXPECT_EQ(Depth(), 0);
  g.VmRunState = kVmRunning;
  // One byte below the limit: a 2-byte push is allowed and passes the limit.
  g.VmStackLimit = g.VmStackBase + 1;
  // The top is at base + 0 and the limit at base + 1, so the push passes the check and leaves the
  // top at base + 2. The following push finds 2 beyond 1 and is refused without moving the top.
  VmPushWord(7);
  EXPECT_EQ(Depth(), 2);
  EXPECT_EQ(errors_.errors.size(), 1u);
  VmPushWord(8);
  EXPECT_EQ(errors_.Last(), kVmErrStackOverflow);
  EXPECT_EQ(Depth(), 2);
  g.VmRunState = kVmRunning;
  // A 4-byte pop with 2 bytes on the stack is allowed: the top goes below the base.
  VmPopLong();
  // 2 bytes less 4 gives -2. The error count stays at 2, which shows that the pop itself was not
  // reported.
  EXPECT_EQ(Depth(), -2);
  EXPECT_EQ(errors_.errors.size(), 2u);
}

// The number given to Line travels with the run and is appended to the message text: message 77 of
// the fixture is "underflow", which becomes "underflow 12".
TEST_F(MacroTest, ARunErrorShowsItsMessageAndTheSourceLine) {
  VmAsm a;
  a.Line(12).Op(0).Halt();  // integer addition on an empty stack
  RunProgram(a);
  ASSERT_EQ(errors_.errors.size(), 1u);
  EXPECT_EQ(errors_.errors[0].first, kVmErrStackUnderflow);
  EXPECT_EQ(errors_.errors[0].second, "underflow 12");
  EXPECT_EQ(State(), kVmStopped);
}

TEST_F(MacroTest, AProgramThatPushesPastTheLimitStopsWithOverflow) {
  VmAsm a;
  a.Label("main").PushInt(1).PushInt(2).PushInt(3).PushInt(4).Halt();
  Load(a);
  // Room for two 2-byte integers. The third push finds the top at the limit and is refused, and
  // the fourth never runs, so there is one error and a depth of 4. The limit is lowered between
  // Load and Run, which RunProgram would not allow.
  KernelGlobals->VmStackLimit = KernelGlobals->VmStackBase + 4;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(errors_.Last(), kVmErrStackOverflow);
  EXPECT_EQ(Depth(), 4);
  EXPECT_EQ(errors_.errors.size(), 1u);
}

// The procedure calls itself with no way out. Its frames pile up on the machine's value stack and
// not on the C++ stack, so the end is an ordinary run error with the top less than 16 bytes from
// the end of memory.
TEST_F(MacroTest, DeepRecursionEndsInOverflowNotInTheHost) {
  VmAsm a;
  a.Label("main").Label("proc").Op(67).Ref("proc").I16(0);
  Load(a);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(errors_.Last(), kVmErrStackOverflow);
  EXPECT_GT(KernelGlobals->VmStackTop, kVmMemSize - 16);
}

// ADJUST steps that would carry the top past the memory's end or below 0
// are refused long before 70,000 of them could make it wrap.
TEST_F(MacroTest, AdjustingTheStackTopPastTheMemoryStopsTheRun) {
  for (int step : {32767, -32768}) {
    errors_.errors.clear();
    BreakGate gate;
    // The gate is the way out should the check fail: 35 polls of 4,096 steps are 143,360 steps,
    // two to a round (adjust and jump), so 71,680 adjustments. At 32,767 each that is more than a
    // 32-bit top can hold.
    gate.breakAt = 35;  // polls every 4,096 steps: about 71,000 adjustments
    SetKernelInputGate(&gate);
    VmAsm a;
    a.Label("main").Op(74).I16(step).Jump("main");
    Load(a);
    EXPECT_EQ(Run(), 0) << step;
    // The gate is a local of this pass, so the kernel must let go of its pointer before the pass
    // ends.
    SetKernelInputGate(nullptr);
    EXPECT_EQ(errors_.Last(), kVmErrBadCode) << step;
    EXPECT_EQ(errors_.errors.size(), 1u) << step;
    EXPECT_GE(KernelGlobals->VmStackTop, 0) << step;
    EXPECT_LE(KernelGlobals->VmStackTop, kVmMemSize) << step;
    // Fewer than two polls means that the refusal came within the first 8,192 steps and that the
    // break key did not end the run.
    EXPECT_LT(gate.polls, 2) << step;
    MacroClose();
  }
}

// ---- Instructions ---------------------------------------------------------------------

struct IntCase {
  // Printed when a check fails, to tell which row of the table it was.
  const char* what;
  // Emits the operands and the instruction under test; the loop that runs the case adds the Halt.
  std::function<void(VmAsm&)> code;
  int expected;
};

// Results are cut to 16 bits and read as signed: 40000 - 65536 = -25536, and 70000 rounds to 4464.
// Division goes towards zero and the remainder takes the dividend's sign. Rounding sends a half to
// the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The absolute value of -32768 has no 16-bit
// form and stays as it is. Code 117 widens a byte without a sign, so 200 does not turn into -56.
TEST_F(MacroTest, IntegerAndByteArithmeticWrapAsTheMachineDoes) {
  const IntCase cases[] = {
      {"30000 + 10000", [](VmAsm& a) { a.PushInt(30000).PushInt(10000).Op(0); }, -25536},
      {"7 mod -2", [](VmAsm& a) { a.PushInt(7).PushInt(-2).Op(4); }, 1},
      {"-7 div 2", [](VmAsm& a) { a.PushInt(-7).PushInt(2).Op(3); }, -3},
      {"300 * 300", [](VmAsm& a) { a.PushInt(300).PushInt(300).Op(2); }, int16_t(90000 & 0xFFFF)},
      {"abs -32768", [](VmAsm& a) { a.PushInt(-32768).Op(6); }, -32768},
      {"min 4 -9", [](VmAsm& a) { a.PushInt(4).PushInt(-9).Op(71); }, -9},
      {"round 2.5", [](VmAsm& a) { a.PushReal(2.5f).Op(86); }, 2},
      {"round 3.5", [](VmAsm& a) { a.PushReal(3.5f).Op(86); }, 4},
      {"trunc -2.7", [](VmAsm& a) { a.PushReal(-2.7f).Op(87); }, -2},
      {"round 70000", [](VmAsm& a) { a.PushReal(70000.0f).Op(86); }, int16_t(70000 & 0xFFFF)},
      {"byte 200 -> int", [](VmAsm& a) { a.PushByte(200).Op(117); }, 200},
  };
  for (const IntCase& c : cases) {
    VmAsm a;
    c.code(a);
    a.Halt();
    RunProgram(a);
    EXPECT_EQ(TopInt(), c.expected) << c.what;
    EXPECT_TRUE(errors_.errors.empty()) << c.what;
    MacroClose();
  }
}

// Bytes wrap at 256 without a sign: 300 gives 44 and -2 gives 254. Integers compare signed and
// bytes unsigned. The real remainder takes its operands the other way round from the division:
// with 3.0 pushed first and 7.5 on top it gives 7.5 mod 3.0 = 1.5, while 7 and 2 give 7 / 2.
TEST_F(MacroTest, ByteRealAndComparisonResults) {
  struct Case {
    const char* what;
    std::function<void(VmAsm&)> code;
    int bytes;  // 1 byte result, 4 real
    double expected;
  };
  const Case cases[] = {
      {"byte 200 + 100", [](VmAsm& a) { a.PushByte(200).PushByte(100).Op(21); }, 1, 44},
      {"byte 3 - 5", [](VmAsm& a) { a.PushByte(3).PushByte(5).Op(22); }, 1, 254},
      {"-1 < 1", [](VmAsm& a) { a.PushInt(-1).PushInt(1).Op(29); }, 1, 1},
      {"byte 255 > 1", [](VmAsm& a) { a.PushByte(255).PushByte(1).Op(40); }, 1, 1},
      {"not 0", [](VmAsm& a) { a.PushByte(0).Op(48); }, 1, 1},
      {"3.0 mod 7.5", [](VmAsm& a) { a.PushReal(3.0f).PushReal(7.5f).Op(18); }, 4, 1.5},
      {"7 / 2", [](VmAsm& a) { a.PushReal(7).PushReal(2).Op(17); }, 4, 3.5},
      {"max 1 2", [](VmAsm& a) { a.PushReal(1).PushReal(2).Op(180); }, 4, 2},
      {"180 deg", [](VmAsm& a) { a.PushReal(180).Op(120); }, 4, 3.14159265},
  };
  for (const Case& c : cases) {
    VmAsm a;
    c.code(a);
    a.Halt();
    RunProgram(a);
    // The result's width decides how the top is read: a comparison leaves one byte, and reading
    // four there would take in bytes below the result.
    if (c.bytes == 1) EXPECT_EQ(TopByte(), int(c.expected)) << c.what;
    else EXPECT_NEAR(TopReal(), c.expected, 1e-5) << c.what;
    EXPECT_TRUE(errors_.errors.empty()) << c.what;
    MacroClose();
  }
}

// The real remainder has its 0 pushed first, because there the lower operand is the divisor.
TEST_F(MacroTest, DivisionByZeroStopsTheRunWhateverTheKind) {
  const IntCase cases[] = {
      {"integer div", [](VmAsm& a) { a.PushInt(1).PushInt(0).Op(3); }, 0},
      {"integer mod", [](VmAsm& a) { a.PushInt(1).PushInt(0).Op(4); }, 0},
      {"byte div", [](VmAsm& a) { a.PushByte(1).PushByte(0).Op(24); }, 0},
      {"byte mod", [](VmAsm& a) { a.PushByte(1).PushByte(0).Op(25); }, 0},
      {"real mod", [](VmAsm& a) { a.PushReal(0).PushReal(1).Op(18); }, 0},
  };
  for (const IntCase& c : cases) {
    // Without this, Last would still give the previous case's error, and a case that reported
    // nothing would pass.
    errors_.errors.clear();
    VmAsm a;
    c.code(a);
    a.PushInt(77).Halt();
    RunProgram(a);
    EXPECT_EQ(errors_.Last(), kVmErrDivZero) << c.what;
    EXPECT_EQ(State(), kVmStopped) << c.what;
    MacroClose();
  }
  // A real division keeps its dividend on the stack.
  errors_.errors.clear();
  VmAsm a;
  a.PushReal(5).PushReal(0).Op(17).Halt();
  RunProgram(a);
  EXPECT_EQ(errors_.Last(), kVmErrDivZero);
  // Of the 8 bytes pushed only the 4 of the divisor are gone.
  EXPECT_EQ(Depth(), 4);
  EXPECT_EQ(TopReal(), 5.0f);
}

// Code 75 takes a base address, the low and high bound and the index from the stack, and the
// element size and an offset inside the element from the code. Index 3 in 1..10 gives 1000 + (3 -
// 1) * 6 + 2 = 1014, and the low bound itself gives 1002. Index 11 is refused after the operands
// have been taken.
TEST_F(MacroTest, ArrayIndexingChecksTheBounds) {
  VmAsm in;
  in.PushAddr(1000).PushInt(1).PushInt(10).PushInt(3).Op(75).I16(6).I16(2).Halt();
  RunProgram(in);
  EXPECT_EQ(TopLong(), 1000 + 2 * 6 + 2);
  MacroClose();

  VmAsm first;
  first.PushAddr(1000).PushInt(1).PushInt(10).PushInt(1).Op(75).I16(6).I16(2).Halt();
  RunProgram(first);
  EXPECT_EQ(TopLong(), 1002);
  MacroClose();

  VmAsm out;
  out.PushAddr(1000).PushInt(1).PushInt(10).PushInt(11).Op(75).I16(6).I16(2).Halt();
  RunProgram(out);
  EXPECT_EQ(errors_.Last(), kVmErrIndex);
  EXPECT_EQ(Depth(), 0);  // nothing pushed
}

// A call takes 7 bytes: the code, a 4-byte address and a 2-byte word. The procedure must return to
// exactly that place, where the main program goes on to its own return; address 0 there means the
// end of the program, not a fault.
TEST_F(MacroTest, ACallReturnsBehindItselfAndTheOutermostReturnEndsTheRun) {
  VmAsm a;
  a.Label("main").Op(67).Ref("proc").I16(0);
  const int32_t behind = a.Here();
  a.PushInt(99).Op(68).I16(0);  // the main procedure's own return: address 0
  a.Label("proc").Op(68).I16(0);
  Load(a);
  EXPECT_EQ(behind, a.Address("main") + 7);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(State(), kVmStopped);
  EXPECT_TRUE(errors_.errors.empty());  // no message for the end of the program
  EXPECT_EQ(KernelGlobals->VmFrame, 0);
}

TEST_F(MacroTest, AFunctionResultOf256BytesMovesOverTheOldFrameIntact) {
  std::string text;
  // Each byte value occurs once, in order, so a byte lost, doubled or shifted by the move shows in
  // the comparison.
  for (int i = 0; i < 256; ++i) text += char(i);
  VmAsm a;
  a.Jump("main").Label("str").Bytes(text);
  // The result lies above the function's frame and has to come down to where the frame began. At
  // 256 bytes the source and target ranges overlap, so the move must not overwrite bytes it has
  // still to read. The depth of exactly 256 shows that nothing of the frame is left.
  a.Label("fn").Load(256, "str").Op(69).I16(256).I16(0);
  a.Label("main").Op(67).Ref("fn").I16(0).Halt();
  Load(a);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(Depth(), 256);
  std::string back(256, '\0');
  VmPeek(back.data(), KernelGlobals->VmStackBase, 256);
  EXPECT_EQ(back, text);
  EXPECT_TRUE(errors_.errors.empty());
}

// Both jumps find a 0 byte. Had code 50 jumped, the 1 would not be on the stack; had code 49 gone
// on, the top would be 3.
TEST_F(MacroTest, JumpsAndTheOpcodeThatNeverJumps) {
  VmAsm a;
  a.PushByte(0).Op(50).Ref("skip").PushInt(1).PushByte(0).Op(49).Ref("skip").PushInt(3).Halt();
  a.Label("skip").PushInt(2).Halt();
  RunProgram(a);
  EXPECT_EQ(TopInt(), 2);
  EXPECT_EQ(TopInt(2), 1);  // 50 went on, 49 jumped
}

TEST_F(MacroTest, CodesWithoutMeaningAndAProgramCounterOutsideMemoryStopTheRun) {
  for (uint8_t op : {uint8_t(229), uint8_t(231), uint8_t(255)}) {
    errors_.errors.clear();
    VmAsm a;
    a.PushInt(5).Op(op).Halt();
    RunProgram(a);
    EXPECT_EQ(errors_.Last(), kVmErrBadCode) << int(op);
    EXPECT_EQ(Depth(), 2) << int(op);  // nothing popped
    MacroClose();
  }
  errors_.errors.clear();
  VmAsm far;
  // An absolute jump to a place beyond the memory. It ends with the program counter's own error,
  // not the one for a code without meaning.
  far.Op(52).I32(kVmMemSize + 5);
  RunProgram(far);
  EXPECT_EQ(errors_.Last(), kVmErrPC);
}

// Unlike Halt, code 70 reports an error, and the push behind it must not run.
TEST_F(MacroTest, TheStopInstructionIsARunError) {
  VmAsm a;
  a.Line(3).Op(70).PushInt(1).Halt();
  RunProgram(a);
  EXPECT_EQ(errors_.Last(), kVmErrStop);
  EXPECT_EQ(Depth(), 0);
}

// ---- Built-ins of the dispatch unit ------------------------------------------------------

TEST_F(MacroTest, FreeAndOutOfRangeBuiltinsGiveError82AndPopNothing) {
  // Entries of the three built-in tables and a plain instruction code all end alike. The 5 pushed
  // before them must still be there, which makes the depth 2.
  const std::function<void(VmAsm&)> codes[] = {
      [](VmAsm& a) { a.B(254); }, [](VmAsm& a) { a.B(255); }, [](VmAsm& a) { a.C(255); },
      [](VmAsm& a) { a.A(3); },   [](VmAsm& a) { a.Op(229); },
  };
  for (const auto& code : codes) {
    errors_.errors.clear();
    VmAsm a;
    a.PushInt(5);
    code(a);
    a.Halt();
    RunProgram(a);
    EXPECT_EQ(errors_.Last(), kVmErrBadCode);
    EXPECT_EQ(Depth(), 2);
    MacroClose();
  }
}

TEST_F(MacroTest, ABuiltinOfAFamilyThisBuildLacksSaysSoAndStops) {
  // The first entry of table B that this build does not have yet.
  int lacking = 0;
  // The entry is looked up at run time and not written down, so the test keeps working as
  // built-ins are added and skips itself once table B is complete.
  for (int n = 1; n <= 255 && lacking == 0; ++n)
    if (VmBuiltinKindOf(VmTable::B, uint8_t(n)) == VmBuiltinKind::NotAvailable) lacking = n;
  if (lacking == 0) GTEST_SKIP() << "every built-in of table B is there";
  VmAsm a;
  a.Line(4).PushInt(5).B(uint8_t(lacking)).PushInt(6).Halt();
  RunProgram(a);
  ASSERT_EQ(errors_.errors.size(), 1u);
  EXPECT_EQ(errors_.errors[0].first, kVmErrNotAvailable);
  const std::string& text = errors_.errors[0].second;
  // The text names the family and the entry, then the line.
  EXPECT_NE(text.find("(B" + std::to_string(lacking) + ")"), std::string::npos) << text;
  // The position two behind the ": " is where the family name begins, so the entry has to start
  // later than that for the name not to be empty.
  EXPECT_GT(text.find(" (B"), text.find(": ") + 2) << "a family name before the entry: " << text;
  EXPECT_EQ(text.substr(text.size() - 2), " 4");
  // The 5 stays, and the 6 behind the built-in was never pushed.
  EXPECT_EQ(Depth(), 2);
}

TEST_F(MacroTest, BitBuiltinsAndTheFunctionKeyNumber) {
  // A52 tests a bit, A53 sets it and A54 clears it: 5 is binary 101, so bit 2 is set and bit 1 is
  // not. Bit 20 lies outside 16 bits and leaves an empty mask, which A52 answers with true and A53
  // with an unchanged value. Yes-or-no results are one byte and pass through code 117 so that
  // TopInt can read them. A40 gives -1 for a key that is no function key.
  const IntCase cases[] = {
      {"A52 5 bit 2", [](VmAsm& a) { a.PushInt(5).PushInt(2).A(52).Op(117); }, 1},
      {"A52 5 bit 1", [](VmAsm& a) { a.PushInt(5).PushInt(1).A(52).Op(117); }, 0},
      {"A52 bit 20 (empty mask)", [](VmAsm& a) { a.PushInt(0).PushInt(20).A(52).Op(117); }, 1},
      {"A53 0 bit 15", [](VmAsm& a) { a.PushInt(0).PushInt(15).A(53); }, -32768},
      {"A53 bit 20", [](VmAsm& a) { a.PushInt(6).PushInt(20).A(53); }, 6},
      {"A54 7 bit 1", [](VmAsm& a) { a.PushInt(7).PushInt(1).A(54); }, 5},
      {"A49 and", [](VmAsm& a) { a.PushInt(12).PushInt(10).A(49); }, 8},
      {"A51 xor", [](VmAsm& a) { a.PushInt(12).PushInt(10).A(51); }, 6},
      {"A40 key 345", [](VmAsm& a) { a.PushInt(345).A(40); }, 16},
      {"A40 key 13", [](VmAsm& a) { a.PushInt(13).A(40); }, -1},
      {"A189 command 545", [](VmAsm& a) { a.PushInt(545).A(189).Op(117); }, 1},
  };
  for (const IntCase& c : cases) {
    VmAsm a;
    c.code(a);
    a.Halt();
    RunProgram(a);
    EXPECT_EQ(TopInt(), c.expected) << c.what;
    EXPECT_TRUE(errors_.errors.empty()) << c.what;
    MacroClose();
  }
}

TEST_F(MacroTest, TheValueTableTakesRowAndColumn) {
  VmAsm a;
  a.PushLong(7).PushInt(2).PushInt(3).A(1).PushLong(9).PushInt(30).PushInt(0).A(1).Halt();
  RunProgram(a);
  EXPECT_EQ(KernelGlobals->MacroValues[2][3], 7);
  // The same cell reached through the flat table: rows are 35 entries long, so row 2, column 3 is
  // entry 73. This pins the storage order as well as the indices.
  EXPECT_EQ((&KernelGlobals->MacroValues[0][0])[2 * 35 + 3], 7);
  EXPECT_EQ(errors_.Last(), kVmErrIndex);  // row 30 lies outside the table
}

TEST_F(MacroTest, TangentAndItsError) {
  VmAsm a;
  a.PushReal(0.5f).A(117).Halt();
  RunProgram(a);
  EXPECT_NEAR(TopReal(), std::tan(0.5), 1e-6);
  MacroClose();
  VmAsm right;
  // This real is slightly greater than half of pi, so the tangent is finite, very large and
  // negative. It counts as a result and not as an error, and the check takes its absolute value.
  right.PushReal(1.5707964f).A(117).Halt();  // the nearest real to a right angle
  RunProgram(right);
  EXPECT_TRUE(errors_.errors.empty());
  EXPECT_GT(std::fabs(TopReal()), 1e6f);
}

TEST_F(MacroTest, KeysHandedToTheKernelEndTheRun) {
  // Keys left over from before would come out ahead of the program's own and upset the order
  // checked below.
  KeyBufClear();
  VmAsm a;
  // The length is given because the text is raw key bytes. The four bytes make three events: 0xFF
  // announces an extended key, and the ';' behind it, 59, comes out as 256 + 59 = 315.
  a.Jump("main").Label("s").Str(std::string("ab\xff;", 4), 10);
  a.Label("main").PushStrRef("s", 10).Op(99).PushInt(1).Halt();
  RunProgram(a);
  EXPECT_EQ(State(), kVmKeysQueued);
  EXPECT_EQ(Depth(), 0);  // the instruction after it did not run
  EXPECT_EQ(WaitEvent(), 97);
  EXPECT_EQ(WaitEvent(), 98);
  EXPECT_EQ(WaitEvent(), 315);
  EXPECT_FALSE(KeyAvailable());
}

// Run comes back with the command's number while the machine stays in the running state, its
// program counter already behind the request. The next Run simply goes on from there, so the
// caller can carry out the command in between.
TEST_F(MacroTest, ARequestEndsTheStepWithItsCommandAndTheRunGoesOnBehindIt) {
  VmAsm a;
  a.PushInt(1).Op(96);
  const int32_t behind = a.Here();
  a.PushInt(2).Halt();
  Load(a);
  EXPECT_EQ(Run(), 2001);
  EXPECT_EQ(State(), kVmRunning);
  EXPECT_EQ(KernelGlobals->VmPC, behind);
  EXPECT_EQ(Depth(), 2);  // a request pops nothing
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TopInt(), 2);
  // Table C requests the interactive commands.
  EXPECT_EQ(VmBuiltinRequest(VmTable::C, 0), 500);
  EXPECT_EQ(VmBuiltinRequest(VmTable::C, 106), 560);
  EXPECT_EQ(VmBuiltinRequest(VmTable::A, 253), 2050);
  // C107 starts the stair command.
  EXPECT_EQ(VmBuiltinRequest(VmTable::C, 107), 1147);
  MacroClose();
  VmAsm stair;
  // The push behind the built-in proves that the second Run resumes after the request and does not
  // repeat it.
  stair.C(107).PushInt(3).Halt();
  Load(stair);
  EXPECT_EQ(Run(), 1147);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TopInt(), 3);
  // C108 starts the roof designer; C109 stays free.
  EXPECT_EQ(VmBuiltinRequest(VmTable::C, 108), 1152);
  EXPECT_EQ(VmBuiltinKindOf(VmTable::C, 109), VmBuiltinKind::Free);
  MacroClose();
  VmAsm roof;
  roof.C(108).PushInt(4).Halt();
  Load(roof);
  EXPECT_EQ(Run(), 1152);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TopInt(), 4);
}

// ---- Break key ------------------------------------------------------------------------

TEST_F(MacroTest, TheBreakKeyStopsAnEndlessLoop) {
  BreakGate gate;
  // The gate reports the break at its third poll, and the count checked at the end shows that the
  // machine did not poll again after it. The loop has no other way to end.
  gate.breakAt = 3;
  SetKernelInputGate(&gate);
  VmAsm a;
  a.Label("main").Line(7).Jump("main");
  Load(a);
  EXPECT_EQ(Run(), 0);
  SetKernelInputGate(nullptr);
  EXPECT_EQ(errors_.Last(), kVmErrBreak);
  EXPECT_EQ(errors_.errors.back().second, "break 7");
  EXPECT_EQ(State(), kVmStopped);
  EXPECT_EQ(gate.polls, 3);
}

// A long run polls the break key through the program's gate (which runs
// the window's message loop) at most every 25 ms: End pressed while an
// endless loop runs still stops it within that (with room for a loaded
// machine), and the message loop ran far fewer times than the run came to
// a poll (every 4,096 steps).
TEST_F(MacroTest, TheBreakKeyStopsALongRunThroughTheProgramsGateWithinThePollInterval) {
  using Clock = std::chrono::steady_clock;
  // Stands in for the window's message loop. It counts its passes and, once 60 ms have gone by,
  // presses End a single time. The gate pointer is filled in later because the pump exists before
  // the gate.
  struct KeyAt : IGatePump {
    TEventGate* gate = nullptr;
    Clock::time_point start, pressed;
    int passes = 0;
    bool down = false;
    bool WaitAndDispatch() override { return false; }
    bool PeekAndDispatch() override {
      ++passes;
      if (down || Clock::now() - start < std::chrono::milliseconds(60)) return false;
      down = true;
      // Taken before the key is injected, so the measured delay includes the key's whole way
      // through the gate.
      pressed = Clock::now();
      gate->InjectKey(0x23, 0);  // End
      return true;
    }
  } pump;
  // The key conversion is set up before any key is injected.
  KeyConversionDefaults();
  TEventGate gate;
  gate.SetPump(&pump);
  pump.gate = &gate;
  SetKernelInputGate(&gate);
  VmAsm a;
  a.Label("main").Line(7).Jump("main");
  Load(a);
  // Set after the load, so that the 60 ms count from the start of the run.
  pump.start = Clock::now();
  EXPECT_EQ(Run(), 0);
  const Clock::time_point stopped = Clock::now();
  SetKernelInputGate(nullptr);
  gate.SetPump(nullptr);
  // The time of the press has a meaning only if the key was really pressed, so the durations below
  // depend on this.
  ASSERT_TRUE(pump.down);
  EXPECT_EQ(errors_.Last(), kVmErrBreak);
  EXPECT_EQ(State(), kVmStopped);
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(stopped - pump.pressed).count();
  const auto run = std::chrono::duration_cast<std::chrono::milliseconds>(stopped - pump.start).count();
  EXPECT_LT(after, kVmBreakPollMs + 200) << "ms from the key to the stop";
  // The pump ran about once an interval; polls came every 4,096 steps
  // (well over a hundred a millisecond).
  EXPECT_LE(pump.passes, run / kVmBreakPollMs + 3) << run << " ms";
}

// ---- System variables --------------------------------------------------------------------

TEST_F(MacroTest, SystemVariablesReachTheLayerThePenTheSettingsAndTheView) {
  ASSERT_EQ(Open("sysvars"), 0);
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  const int16_t colour = l.color;

  VmAsm a;
  // Code 44 reads a system variable onto the stack and code 45 writes one from it; each is
  // followed by the size in bytes and the variable's number. The first read comes before the
  // write, so the old colour stays at the bottom of the stack for the check.
  a.Op(44).I16(2).I16(0);                      // the layer's colour
  a.PushInt(5).Op(45).I16(2).I16(0);           // a new colour
  a.PushReal(12.5f).Op(45).I16(4).I16(35);     // base height
  a.PushInt(321).Op(45).I16(2).I16(73);        // view bytes 4, 5
  a.Op(44).I16(2).I16(100);                    // the same bytes
  a.Halt();
  RunProgram(a);
  EXPECT_TRUE(errors_.errors.empty());
  EXPECT_EQ(TopInt(), 321);
  EXPECT_EQ(TopInt(2), colour);
  // Fetched again because the record in hand dates from before the run. One write of the colour
  // has to reach both the layer and the pen, and the base height both the global and the drawing's
  // settings.
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.color, 5);
  EXPECT_EQ(Dwg()->pen.color, 5);
  EXPECT_EQ(KernelGlobals->CurBase, 12.5f);
  EXPECT_EQ(DwgGetF32(kS1BaseHeight), 12.5f);
}

TEST_F(MacroTest, ANumberWithoutVariableStopsAndAWideAccessStaysInsideItsRecord) {
  ASSERT_EQ(Open("sysvars2"), 0);
  VmAsm bad;
  bad.Op(44).I16(2).I16(91).Halt();
  RunProgram(bad);
  EXPECT_EQ(errors_.Last(), kVmErrNoSysVar);
  EXPECT_EQ(Depth(), 0);
  MacroClose();

  errors_.errors.clear();
  VmAsm wide;
  // 600 bytes are read and the same 600 written back, so the stack ends level. An access this wide
  // must neither stop the run nor leave bytes behind.
  wide.Op(44).I16(600).I16(193).Op(45).I16(600).I16(193).Halt();
  RunProgram(wide);
  EXPECT_TRUE(errors_.errors.empty());
  EXPECT_EQ(Depth(), 0);

  // A read and a write of the same value leave the settings as they were.
  const float before = DwgGetF32(kS1BaseHeight);
  MacroClose();
  VmAsm same;
  same.Op(44).I16(4).I16(35).Op(45).I16(4).I16(35).Halt();
  RunProgram(same);
  EXPECT_EQ(DwgGetF32(kS1BaseHeight), before);
}

}  // namespace

namespace {

// ---- Scan variables -----------------------------------------------------------------------

TEST_F(MacroTest, AScanVariableKeepsItsFiltersAndItsPolygonThroughMemory) {
  // The drawing has to be open before ScanInit, as the scan read back is compared with the current
  // drawing's file and layer. The program is loaded only to have memory to write into.
  ASSERT_EQ(Open("scans"), 0);
  Load(Halting());
  TEntScan scan{};
  ScanInit(scan);
  scan.kind = 4;
  scan.selSet = 7;
  scan.window = 1;
  scan.winMin = {1, 2, 0};
  scan.winMax = {30, 40, 0};
  scan.atrFilter = 1;
  // The name is a counted string, with its length in the first byte and the letters from the
  // second.
  scan.atrName[0] = 5;
  std::memcpy(scan.atrName + 1, "DVERE", 5);
  scan.polygon = 1;
  scan.polyCount = 3;
  scan.poly[0] = {0, 0, 0};
  scan.poly[1] = {10, 0, 0};
  scan.poly[2] = {0, 10, 0};
  // Far behind the three points in use: the whole array travels through memory, not just polyCount
  // entries.
  scan.poly[35] = {5, 6, 7};
  VmPokeScan(scan, 2000);
  TEntScan back{};
  ASSERT_TRUE(VmPeekScan(back, 2000));
  EXPECT_EQ(back.file, CurDwgFile());
  EXPECT_EQ(int(back.kind), 4);
  EXPECT_EQ(int(back.selSet), 7);
  EXPECT_EQ(int(back.layer.page), int(scan.layer.page));
  EXPECT_EQ(int(back.layer.offset), int(scan.layer.offset));
  EXPECT_EQ(back.window, 1);
  EXPECT_EQ(float(back.winMax.y), 40.0f);
  EXPECT_EQ(StrStd(back.atrName), "DVERE");
  EXPECT_EQ(int(back.polyCount), 3);
  EXPECT_EQ(float(back.poly[1].x), 10.0f);
  EXPECT_EQ(float(back.poly[35].z), 7.0f);
  // The polygon lies behind the 158-byte record.
  EXPECT_EQ(VmPeekReal(2000 + kVmScanSize + 12), 10.0f);

  // Without the polygon filter only the record is written.
  VmPokeLong(3000 + kVmScanSize, 0x12345678);
  scan.polygon = 0;
  VmPokeScan(scan, 3000);
  EXPECT_EQ(VmPeekLong(3000 + kVmScanSize), 0x12345678);
}

}  // namespace
