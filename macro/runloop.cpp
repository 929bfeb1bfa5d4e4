// The macro machine's run loop and instruction set (see runloop.h).
//
// Each opcode has its own case below, headed by its operands and what it
// does to the stack ("a, b": b on top). Integers are 16-bit, reals 32-bit,
// addresses and longs 32-bit, booleans one byte (0 or 1).
#include "macro/runloop.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "macro/builtins.h"
#include "macro/fastrun.h"
#include "macro/machine.h"
#include "macro/sysvars.h"
#include "macro/vmpages.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

constexpr double kPi = std::numbers::pi;

// ---- Operands --------------------------------------------------------------------

// The operand fetches of one instruction follow VmPC in pc, a copy of it
// that the step keeps in a register; each fetch stores its new value.

// Copies N operand bytes at pc (through the held code page) and moves pc
// and VmPC past them.
template <int N>
VM_HOT void FetchOperand(int32_t& pc, void* target) {
  std::memset(target, 0, N);
  VmHeldPeek<N, true>(VmHeld.code, target, pc);
  pc += N;
  G().VmPC = pc;
}
// The typed fetches read straight from the page buffer when they can.
VM_HOT int16_t FetchI16(int32_t& pc) {
  uint16_t v;
  if (const uint8_t* p = VmHeldAtSure(VmHeld.code, pc, 2, false)) {
    v = VmLe16(p);
    pc += 2;
    G().VmPC = pc;
  } else {
    uint8_t b[2];
    FetchOperand<2>(pc, b);
    v = VmLe16(b);
  }
  return int16_t(v);
}
VM_HOT uint16_t FetchU16(int32_t& pc) { return uint16_t(FetchI16(pc)); }
VM_HOT int32_t FetchI32(int32_t& pc) {
  if (const uint8_t* p = VmHeldAtSure(VmHeld.code, pc, 4, false)) {
    const int32_t v = VmLe32(p);
    pc += 4;
    G().VmPC = pc;
    return v;
  }
  uint8_t b[4];
  FetchOperand<4>(pc, b);
  return VmLe32(b);
}

// Reads the byte at pc as an opcode (or built-in number): false after run
// error 81 when pc lies outside the machine memory.
VM_HOT bool FetchCode(int32_t& pc, uint8_t& code) {
  // A held page lies inside the memory: only a miss needs the range check.
  if (const uint8_t* p = VmHeldAtSure(VmHeld.code, pc, 1, false)) {
    code = *p;
  } else {
    if (pc < 0 || pc >= kVmMemSize) {
      VmRunError(kVmErrPC);
      return false;
    }
    code = 0;
    VmHeldPeek<1, true>(VmHeld.code, &code, pc);
  }
  G().VmOpcode = uint16_t((G().VmOpcode & 0xFF00) | code);
  G().VmPC = ++pc;
  return true;
}

// ---- Stack helpers ------------------------------------------------------------------

// Before anything that may reach the page cache (built-ins, system
// variables, the break poll, the end of the run): the held pages are marked
// recently used and no longer trusted.
VM_HOT void Foreign() {
  VmHeldDoubt();
  VmHeldTouch();
}

VM_HOT bool Stopped() { return G().VmRunState == kVmStopped; }
VM_HOT bool CanPush() {
  if (G().VmStackTop < G().VmStackLimit) return true;
  VmStackOverflow();
  return false;
}
VM_HOT bool CanPop() {
  if (G().VmStackTop != G().VmStackBase) return true;
  VmStackUnderflow();
  return false;
}

// The stack top of an instruction lives in sp, a copy of VmStackTop that
// the step keeps in a register: every move of it is stored in VmStackTop at
// once, and an instruction that moves VmStackTop another way takes it again.
template <int N>
VM_HOT void PopAt(int32_t& sp, void* target) {
  std::memset(target, 0, N);
  TKernelGlobals& g = G();
  if (sp == g.VmStackBase) {
    VmStackUnderflow();
    return;
  }
  sp -= N;
  g.VmStackTop = sp;
  VmHeldPeek<N, true>(VmHeld.stack, target, sp);
}
template <int N>
VM_HOT void PushAt(int32_t& sp, const void* source) {
  TKernelGlobals& g = G();
  if (sp >= g.VmStackLimit || sp > kVmMemSize - N) {
    VmStackOverflow();
    return;
  }
  if (!VmHeldPoke<N, true>(VmHeld.stack, source, sp)) return;
  sp += N;
  g.VmStackTop = sp;
}

// The typed pops read straight from the page buffer when they can.
VM_HOT int16_t PopI(int32_t& sp) {
  TKernelGlobals& g = G();
  if (sp != g.VmStackBase) {
    const int32_t at = sp - 2;
    if (const uint8_t* p = VmHeldAtSure(VmHeld.stack, at, 2, false)) {
      sp = at;
      g.VmStackTop = sp;
      return int16_t(VmLe16(p));
    }
  }
  uint8_t b[2];
  PopAt<2>(sp, b);
  return int16_t(VmLe16(b));
}
VM_HOT void PushI(int32_t& sp, int32_t v) {  // low 16 bits
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  PushAt<2>(sp, b);
}
VM_HOT int32_t PopL(int32_t& sp) {
  TKernelGlobals& g = G();
  if (sp != g.VmStackBase) {
    const int32_t at = sp - 4;
    if (const uint8_t* p = VmHeldAtSure(VmHeld.stack, at, 4, false)) {
      sp = at;
      g.VmStackTop = sp;
      return VmLe32(p);
    }
  }
  uint8_t b[4];
  PopAt<4>(sp, b);
  return VmLe32(b);
}
VM_HOT void PushL(int32_t& sp, int32_t v) {
  const uint32_t u = uint32_t(v);
  const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  PushAt<4>(sp, b);
}
VM_HOT float PopR(int32_t& sp) {
  const int32_t bits = PopL(sp);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
VM_HOT void PushR(int32_t& sp, double v) {
  const float f = float(v);
  int32_t bits;
  std::memcpy(&bits, &f, 4);
  PushL(sp, bits);
}
VM_HOT uint8_t PopB(int32_t& sp) {
  TKernelGlobals& g = G();
  if (sp != g.VmStackBase) {
    const int32_t at = sp - 1;
    if (const uint8_t* p = VmHeldAtSure(VmHeld.stack, at, 1, false)) {
      sp = at;
      g.VmStackTop = sp;
      return *p;
    }
  }
  uint8_t v;
  PopAt<1>(sp, &v);
  return v;
}
VM_HOT void PushB(int32_t& sp, int v) {
  const uint8_t b = uint8_t(v);
  PushAt<1>(sp, &b);
}
VM_HOT void PushBool(int32_t& sp, bool v) { PushB(sp, v ? 1 : 0); }

// A real as a 16-bit integer: the low 16 bits of the whole number (0 for
// values that have none).
int16_t RealToInt16(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::fmod(v, 65536.0);
  return int16_t(uint16_t(int32_t(r)));
}

// Pushes n bytes read from machine address `from`; the push check is made
// once, before the copy.
VM_HOT void PushFrom(int32_t& sp, int32_t from, int n) {
  if (n <= 0) return;
  TKernelGlobals& g = G();
  if (sp >= g.VmStackLimit || sp > kVmMemSize - n) {
    VmStackOverflow();
    return;
  }
  switch (n) {
    case 1: VmHeldMoveN<1, true>(VmHeld.data, VmHeld.stack, from, sp); break;
    case 2: VmHeldMoveN<2, true>(VmHeld.data, VmHeld.stack, from, sp); break;
    case 4: VmHeldMoveN<4, true>(VmHeld.data, VmHeld.stack, from, sp); break;
    default: VmHeldMove(VmHeld.data, VmHeld.stack, from, sp, n); break;
  }
  if (!Stopped()) {
    sp += n;
    g.VmStackTop = sp;
  }
}

// Pops n bytes into machine address `to`; the pop check is made once.
VM_HOT void PopInto(int32_t& sp, int32_t to, int n) {
  if (n <= 0) return;
  TKernelGlobals& g = G();
  if (sp == g.VmStackBase) {
    VmStackUnderflow();
    return;
  }
  sp -= n;
  g.VmStackTop = sp;
  switch (n) {
    case 1: VmHeldMoveN<1, true>(VmHeld.stack, VmHeld.data, sp, to); break;
    case 2: VmHeldMoveN<2, true>(VmHeld.stack, VmHeld.data, sp, to); break;
    case 4: VmHeldMoveN<4, true>(VmHeld.stack, VmHeld.data, sp, to); break;
    default: VmHeldMove(VmHeld.stack, VmHeld.data, sp, to, n); break;
  }
}

// Compares the top n bytes with the n below them; removes both.
bool PopEqual(int n) {
  if (n <= 0) return true;
  if (!CanPop()) return false;
  int32_t b = G().VmStackTop - n, a = b - n;
  G().VmStackTop = a;
  uint8_t x[256], y[256];
  bool equal = true;
  for (int done = 0; done < n && !Stopped(); done += 256) {
    int k = n - done < 256 ? n - done : 256;
    VmHeldCopy(VmHeld.stack, x, a + done, k, false);
    VmHeldCopy(VmHeld.stack, y, b + done, k, false);
    if (std::memcmp(x, y, size_t(k)) != 0) equal = false;
  }
  return equal;
}

// Pushes `n` literal bytes that follow the opcode; VmPC moves past them only
// when the push was allowed.
template <int N>
VM_HOT void PushLiteral(int32_t& pc, int32_t& sp) {
  if (!CanPush()) return;
  uint8_t b[4];
  FetchOperand<N>(pc, b);
  PushAt<N>(sp, b);
}

// ---- Procedures ---------------------------------------------------------------------

// The return of opcodes 68 and 69.
void Return(uint16_t p) {
  int32_t frame = G().VmFrame;
  G().VmStackTop = frame - int32_t(p) - 8;
  // The outermost frame lies at address 0, where the header's reserved
  // words give the return address 0; its links below 0 read as 0.
  G().VmPC = VmInMemory(frame, 4) ? VmPeekLong(frame) : 0;
  G().VmFrame = VmInMemory(frame - 8, 4) ? VmPeekLong(frame - 8) : 0;
  if (G().VmPC == 0) G().VmRunState = kVmStopped;
}


}  // namespace

int32_t VmFrameOfLevel(int16_t level) {
  int32_t frame = G().VmFrame;
  for (int i = 0; i < level && !Stopped(); ++i) frame = VmPeekLong(frame - 4);
  return frame;
}

namespace {

// One instruction; the run loop has it inlined.
// Gives whether the run goes on: running, and no command asked for (only
// the built-ins ask).
template <bool kLoop>
VM_HOT bool Step(int16_t& result) {
  if (!kLoop) result = 0;  // the run loop goes on only while it is 0
  int32_t pc = G().VmPC;
  const int32_t at = pc;
  uint8_t op = 0;
  if (!FetchCode(pc, op)) return false;
  int32_t sp = G().VmStackTop;
  switch (op) {
    // ---- Integer arithmetic (16-bit, wrapping) ----

    // 0: ADD_I. a, b -> a + b
    case 0: { int16_t b = PopI(sp), a = PopI(sp); PushI(sp, a + b); break; }
    // 1: SUB_I. a, b -> a - b
    case 1: { int16_t b = PopI(sp), a = PopI(sp); PushI(sp, a - b); break; }
    // 2: MUL_I. a, b -> a * b, low 16 bits
    case 2: { int16_t b = PopI(sp), a = PopI(sp); PushI(sp, int32_t(a) * b); break; }
    // 3: DIV_I. a, b -> a div b, truncated toward 0. b = 0: run error 1540
    case 3: {
      int16_t b = PopI(sp), a = PopI(sp);
      if (b == 0) { VmRunError(kVmErrDivZero); break; }
      PushI(sp, int32_t(a) / b);
      break;
    }
    // 4: MOD_I. a, b -> remainder of a div b, sign of a. b = 0: run error 1540
    case 4: {
      int16_t b = PopI(sp), a = PopI(sp);
      if (b == 0) { VmRunError(kVmErrDivZero); break; }
      PushI(sp, int32_t(a) % b);
      break;
    }
    // 5: NEG_I. a -> -a
    case 5: { int16_t a = PopI(sp); PushI(sp, -int32_t(a)); break; }
    // 6: ABS_I. a -> |a|; -32768 stays -32768
    case 6: { int16_t a = PopI(sp); PushI(sp, a < 0 ? -int32_t(a) : a); break; }
    // 7..13: no operation
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: break;

    // ---- Real arithmetic ----

    // 14: ADD_R. a, b -> a + b
    case 14: { float b = PopR(sp), a = PopR(sp); PushR(sp, a + b); break; }
    // 15: SUB_R. a, b -> a - b
    case 15: { float b = PopR(sp), a = PopR(sp); PushR(sp, a - b); break; }
    // 16: MUL_R. a, b -> a * b
    case 16: { float b = PopR(sp), a = PopR(sp); PushR(sp, a * b); break; }
    // 17: DIV_R. a, b -> a / b. |b| not above 0: run error 1540, a stays on the stack
    case 17: {
      float b = PopR(sp);
      if (!(std::fabs(b) > 0)) { VmRunError(kVmErrDivZero); break; }
      float a = PopR(sp);
      PushR(sp, a / b);
      break;
    }
    // 18: MOD_R. a, b -> b - t * a, t = b / a truncated (the top is the dividend). a = 0: run error 1540
    case 18: {
      float b = PopR(sp), a = PopR(sp);
      if (!(std::fabs(a) > 0)) { VmRunError(kVmErrDivZero); break; }
      PushR(sp, b - std::trunc(b / a) * a);
      break;
    }
    // 19: NEG_R. a -> a * -1
    case 19: { float a = PopR(sp); PushR(sp, a * -1.0f); break; }
    // 20: ABS_R. a -> |a|
    case 20: { float a = PopR(sp); PushR(sp, std::fabs(a)); break; }

    // ---- Byte arithmetic (mod 256, unsigned) ----

    // 21: ADD_B. a, b -> a + b
    case 21: { uint8_t b = PopB(sp), a = PopB(sp); PushB(sp, a + b); break; }
    // 22: SUB_B. a, b -> a - b
    case 22: { uint8_t b = PopB(sp), a = PopB(sp); PushB(sp, a - b); break; }
    // 23: MUL_B. a, b -> a * b, low 8 bits
    case 23: { uint8_t b = PopB(sp), a = PopB(sp); PushB(sp, a * b); break; }
    // 24: DIV_B. a, b -> a div b. b = 0: run error 1540
    case 24: {
      uint8_t b = PopB(sp), a = PopB(sp);
      if (b == 0) { VmRunError(kVmErrDivZero); break; }
      PushB(sp, a / b);
      break;
    }
    // 25: MOD_B. a, b -> a mod b. b = 0: run error 1540
    case 25: {
      uint8_t b = PopB(sp), a = PopB(sp);
      if (b == 0) { VmRunError(kVmErrDivZero); break; }
      PushB(sp, a % b);
      break;
    }
    // 26: NEG_B. a -> -a mod 256
    case 26: { uint8_t a = PopB(sp); PushB(sp, -a); break; }
    // 27: no operation
    case 27: break;

    // ---- Comparisons and logic ----

    // 28..31: GT_I, LT_I, GE_I, LE_I. integers a, b -> boolean (signed)
    case 28: { int16_t b = PopI(sp), a = PopI(sp); PushBool(sp, a > b); break; }
    case 29: { int16_t b = PopI(sp), a = PopI(sp); PushBool(sp, a < b); break; }
    case 30: { int16_t b = PopI(sp), a = PopI(sp); PushBool(sp, a >= b); break; }
    case 31: { int16_t b = PopI(sp), a = PopI(sp); PushBool(sp, a <= b); break; }
    // 32..35: no operation
    case 32: case 33: case 34: case 35: break;
    // 36..39: GT_R, LT_R, GE_R, LE_R. reals a, b -> boolean
    case 36: { float b = PopR(sp), a = PopR(sp); PushBool(sp, a > b); break; }
    case 37: { float b = PopR(sp), a = PopR(sp); PushBool(sp, a < b); break; }
    case 38: { float b = PopR(sp), a = PopR(sp); PushBool(sp, a >= b); break; }
    case 39: { float b = PopR(sp), a = PopR(sp); PushBool(sp, a <= b); break; }
    // 40..43: GT_B, LT_B, GE_B, LE_B. bytes a, b -> boolean (unsigned)
    case 40: { uint8_t b = PopB(sp), a = PopB(sp); PushBool(sp, a > b); break; }
    case 41: { uint8_t b = PopB(sp), a = PopB(sp); PushBool(sp, a < b); break; }
    case 42: { uint8_t b = PopB(sp), a = PopB(sp); PushBool(sp, a >= b); break; }
    case 43: { uint8_t b = PopB(sp), a = PopB(sp); PushBool(sp, a <= b); break; }
    // 44: SYSVAR_PUSH (uint16 n, int16 v). -> n bytes of system variable v
    case 44: { uint16_t n = FetchU16(pc); int16_t v = FetchI16(pc); VmHeldDoubt(); VmHeldTouch(); VmSysVarPush(n, v); VmHeldDoubt(); break; }
    // 45: SYSVAR_POP (uint16 n, int16 v). n bytes -> into system variable v
    case 45: { uint16_t n = FetchU16(pc); int16_t v = FetchI16(pc); VmHeldDoubt(); VmHeldTouch(); VmSysVarPop(n, v); VmHeldDoubt(); break; }
    // 46: EQ_N (int16 n). two n-byte values -> boolean equal
    case 46: { int16_t n = FetchI16(pc); bool e = PopEqual(n); sp = G().VmStackTop; if (!Stopped()) PushBool(sp, e); break; }
    // 47: NE_N (int16 n). two n-byte values -> boolean not equal
    case 47: { int16_t n = FetchI16(pc); bool e = PopEqual(n); sp = G().VmStackTop; if (!Stopped()) PushBool(sp, !e); break; }
    // 48: NOT. byte a -> boolean a = 0
    case 48: { uint8_t a = PopB(sp); PushBool(sp, a == 0); break; }

    // ---- Control flow ----

    // 49: JUMP_IF_FALSE (int32 target). byte -> ; jumps when it is 0
    case 49: { int32_t t = FetchI32(pc); if (PopB(sp) == 0 && !Stopped()) G().VmPC = t; break; }
    // 50: POP_SKIP (int32 target). byte -> ; never jumps
    case 50: { FetchI32(pc); PopB(sp); break; }
    // 51: JUMP_IF_TRUE (int32 target). byte -> ; jumps when it is not 0
    case 51: { int32_t t = FetchI32(pc); if (PopB(sp) != 0 && !Stopped()) G().VmPC = t; break; }
    // 52: JUMP (int32 target).
    case 52: { G().VmPC = FetchI32(pc); break; }
    // 53: JUMP_INDIRECT. address -> ; VmPC := address
    case 53: { int32_t t = PopL(sp); if (!Stopped()) G().VmPC = t; break; }

    // ---- Loads, stores and addresses ----

    // 54: LOAD_IND (int16 n). address -> the n bytes stored there
    case 54: { int16_t n = FetchI16(pc); int32_t a = PopL(sp); if (!Stopped()) PushFrom(sp, a, n); break; }
    // 55: LOAD_ABS (int16 n, int32 address). -> the n bytes at the address
    case 55: { int16_t n = FetchI16(pc); int32_t a = FetchI32(pc); PushFrom(sp, a, n); break; }
    // 56: STORE_IND (int16 n). value (n bytes), address -> ; stores the value at the address
    case 56: { int16_t n = FetchI16(pc); int32_t a = PopL(sp); if (!Stopped()) PopInto(sp, a, n); break; }
    // 57: STORE_ABS (int16 n, int32 address). n bytes -> into the address
    case 57: { int16_t n = FetchI16(pc); int32_t a = FetchI32(pc); PopInto(sp, a, n); break; }
    // 58: LOAD_LOCAL (int16 n, int16 level, int16 offset). -> the n bytes of the variable
    case 58: {
      int16_t n = FetchI16(pc), level = FetchI16(pc), offset = FetchI16(pc);
      PushFrom(sp, VmLocalAddr(level, offset), n);
      break;
    }
    // 59: STORE_LOCAL (int16 n, int16 level, int16 offset). n bytes -> into the variable
    case 59: {
      int16_t n = FetchI16(pc), level = FetchI16(pc), offset = FetchI16(pc);
      PopInto(sp, VmLocalAddr(level, offset), n);
      break;
    }
    // 60: PUSH_INT (2 literal bytes). -> integer
    case 60: PushLiteral<2>(pc, sp); break;
    // 61: PUSH_REAL (4 literal bytes). -> real
    case 61: PushLiteral<4>(pc, sp); break;
    // 62: PUSH_ADDR (4 literal bytes). -> address
    case 62: PushLiteral<4>(pc, sp); break;
    // 63: PUSH_BYTE (1 literal byte). -> byte
    case 63: PushLiteral<1>(pc, sp); break;
    // 64: PUSH_LONG (4 literal bytes). -> long
    case 64: PushLiteral<4>(pc, sp); break;
    // 65: OFFSET (int16 d). address -> address + d
    case 65: { int16_t d = FetchI16(pc); int32_t a = PopL(sp); if (!Stopped()) PushL(sp, a + d); break; }

    // ---- Procedures and the end of the run ----

    // 66: HALT. the run ends (run state 1)
    case 66: G().VmRunState = kVmHalted; break;
    // 67: CALL (int32 target, int16 level). pushes the caller's frame, the static
    // link of that level and the return address (the call's address + 7)
    case 67: {
      int32_t target = FetchI32(pc);
      int16_t level = VmPeekInt(G().VmPC);
      PushL(sp, G().VmFrame);
      PushL(sp, VmFrameOfLevel(level));
      G().VmPC += 2;
      if (Stopped()) break;
      G().VmFrame = G().VmStackTop;
      PushL(sp, at + 7);
      if (!Stopped()) G().VmPC = target;
      break;
    }
    // 68: RETURN (uint16 p). drops the frame and p parameter bytes; a return
    // address of 0 ends the run (run state 3)
    case 68: { uint16_t p = FetchU16(pc); Return(p); break; }
    // 69: RETURN_VALUE (int16 n, uint16 p). as 68, keeping the n-byte result on top
    case 69: {
      int16_t n = FetchI16(pc);
      uint16_t p = FetchU16(pc);
      if (n < 0) n = 0;
      int32_t from = G().VmStackTop - n;
      Return(p);
      bool ended = G().VmRunState == kVmStopped;
      int32_t to = G().VmStackTop;
      if (to != from) VmHeldMove(VmHeld.stack, VmHeld.stack, from, to, n);
      G().VmStackTop = to + n;
      if (ended) G().VmRunState = kVmStopped;
      break;
    }
    // 70: STOP. the program's own stop: run error 1228
    case 70: VmRunError(kVmErrStop); G().VmRunState = kVmStopped; break;
    // 71: MIN_I. integers a, b -> the smaller
    case 71: { int16_t b = PopI(sp), a = PopI(sp); PushI(sp, a < b ? a : b); break; }
    // 72: MOVE. source, destination, integer n -> ; copies n bytes
    case 72: {
      int16_t n = PopI(sp);
      int32_t to = PopL(sp), from = PopL(sp);
      if (!Stopped()) VmMemCopy(from, to, n);
      break;
    }
    // 73: DUP_N (int16 n). -> a copy of the top n bytes
    case 73: { int16_t n = FetchI16(pc); PushFrom(sp, sp - n, n); break; }
    // 74: ADJUST (int16 d). VmStackTop += d (reserves locals or drops values)
    // The top stays inside the machine's memory: a step that would move it
    // below address 0 or past the memory's end is refused with the
    // bad-memory error (the top unchanged), so that no number of steps
    // makes it wrap.
    case 74: {
      int16_t d = FetchI16(pc);
      const int64_t top = int64_t(G().VmStackTop) + d;
      if (top < 0 || top > kVmMemSize) VmRunError(kVmErrBadCode);
      else G().VmStackTop = int32_t(top);
      break;
    }
    // 75: INDEX (int16 size, int16 extra). base, low, high, index -> base +
    // (index - low) * size (16-bit product) + extra; outside low..high: run error 80
    case 75: {
      int16_t size = FetchI16(pc), extra = FetchI16(pc);
      int16_t index = PopI(sp), high = PopI(sp), low = PopI(sp);
      int32_t base = PopL(sp);
      if (Stopped()) break;
      if (index < low || index > high) { VmRunError(kVmErrIndex); break; }
      int16_t step = int16_t(uint16_t(uint32_t(index - low) * uint32_t(uint16_t(size))));
      PushL(sp, base + step + extra);
      break;
    }
    // 76: ADDR_LOCAL (int16 level, int16 offset). -> VmLocalAddr (level, offset)
    case 76: { int16_t level = FetchI16(pc), offset = FetchI16(pc); PushL(sp, VmLocalAddr(level, offset)); break; }
    // 77: LINE (int16 line, int16 aux). VmLine := line; VmLineAux := aux
    case 77: { int16_t line = FetchI16(pc), aux = FetchI16(pc); G().VmLine = line; G().VmLineAux = aux; break; }

    // ---- Conversions and functions ----

    // 83: SIN. real -> sine (radians)
    case 83: { float a = PopR(sp); PushR(sp, std::sin(a)); break; }
    // 84: COS. real -> cosine
    case 84: { float a = PopR(sp); PushR(sp, std::cos(a)); break; }
    // 85: ARCTAN. real -> arctangent
    case 85: { float a = PopR(sp); PushR(sp, std::atan(a)); break; }
    // 86: ROUND. real -> integer, nearest (ties to even), low 16 bits
    case 86: { float a = PopR(sp); PushI(sp, RealToInt16(std::nearbyint(double(a)))); break; }
    // 87: TRUNC. real -> integer, toward 0, low 16 bits
    case 87: { float a = PopR(sp); PushI(sp, RealToInt16(std::trunc(double(a)))); break; }
    // 88: INT_TO_REAL. integer -> real
    case 88: { int16_t a = PopI(sp); PushR(sp, a); break; }
    // 117: BYTE_TO_INT. byte -> integer (zero-extended)
    case 117: { uint8_t a = PopB(sp); PushI(sp, a); break; }
    // 118: INT_TO_BYTE. integer -> byte (low 8 bits)
    case 118: { int16_t a = PopI(sp); PushB(sp, a & 0xFF); break; }
    // 120: DEG_TO_RAD. degrees -> radians
    case 120: { float a = PopR(sp); PushR(sp, double(a) * kPi / 180.0); break; }
    // 121: RAD_TO_DEG. radians -> degrees
    case 121: { float a = PopR(sp); PushR(sp, double(a) * 180.0 / kPi); break; }
    // 179: MIN_R. reals a, b -> the smaller
    case 179: { float b = PopR(sp), a = PopR(sp); PushR(sp, a < b ? a : b); break; }
    // 180: MAX_R. reals a, b -> the larger
    case 180: { float b = PopR(sp), a = PopR(sp); PushR(sp, a > b ? a : b); break; }

    // ---- Built-ins ----

    // 222: TABLE_A (byte N). built-in A N
    case 222: { uint8_t n; if (FetchCode(pc, n)) { Foreign(); VmBuiltinA(result, n); VmHeldDoubt(); if (result != 0) return false; } break; }
    // 223: TABLE_B (byte N). built-in B N
    case 223: { uint8_t n; if (FetchCode(pc, n)) { Foreign(); VmBuiltinB(result, n); VmHeldDoubt(); if (result != 0) return false; } break; }
    // 224: TABLE_C (byte N). built-in C N
    case 224: { uint8_t n; if (FetchCode(pc, n)) { Foreign(); VmBuiltinC(result, n); VmHeldDoubt(); if (result != 0) return false; } break; }

    // 78..230 otherwise: direct built-ins and requests; 229 and above 230: run error 82
    default:
      if (op >= 78 && op <= 230) {
        Foreign();
        VmBuiltinOp(result, op);
        VmHeldDoubt();
        if (result != 0) return false;
      }
      else VmRunError(kVmErrBadCode);
      break;
  }
  return G().VmRunState == kVmRunning;
}

}  // namespace

// A step called on its own: whatever ran before it or runs after it may
// have moved pages.
void VmStep(int16_t& result) {
  VmHeldDoubt();
  Step<false>(result);
  VmHeldDoubt();
}

namespace {

int g_sincePoll = 0;

// The loop's own look at the break key: the break key stops the run; the
// other break events are kept for the program's own poll (built-in A72).
void Breakpoll() {
  g_sincePoll = 0;
  Foreign();
  int16_t b = CheckUserBreak();
  VmHeldDoubt();
  if (b == 1) VmRunError(kVmErrBreak);
  else if (b == -1) G().VmBreakPending = -1;
}

}  // namespace

void VmRunLoop(int16_t& result) {
  result = 0;
  G().VmRunState = kVmRunning;
  VmHeldDoubt();  // whatever ran since the last run may have moved pages
  if (!G().VmMemOpen) {
    G().VmRunState = kVmStopped;
    return;
  }
  // The steps since the last poll are counted in a register while the loop
  // runs. The fast run takes the plain instructions; the checked step takes
  // each one it stops in front of (fastrun.h).
  int since = g_sincePoll;
  for (;;) {
    since += VmFastRun(kVmBreakPollSteps - since);
    if (since < kVmBreakPollSteps) {
      if (!Step<true>(result)) break;
      ++since;
    }
    if (since >= kVmBreakPollSteps) {
      Breakpoll();
      since = 0;
      if (G().VmRunState != kVmRunning) break;
    }
  }
  g_sincePoll = since;
  Foreign();
}
