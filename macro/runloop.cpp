// The macro machine's run loop and instruction set (see runloop.h).
//
// The run loop hands the plain instructions to the fast run (fastrun.h) and
// performs the others, and each one the fast run stops in front of, with the
// checked step below: a switch on the opcode whose cases call the named
// handler of their instruction, each headed by its operands and what it does
// to the stack ("a, b": b on top). The plain value instructions come from
// the lists of vmops.h, which the fast run shares. Integers are 16-bit,
// reals 32-bit, addresses and longs 32-bit, booleans one byte (0 or 1).
#include "macro/runloop.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "macro/builtins.h"
#include "macro/fastrun.h"
#include "macro/machine.h"
#include "macro/sysvars.h"
#include "macro/vmops.h"
#include "macro/vmpages.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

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

// ---- The instructions -----------------------------------------------------------------

// Each handler performs one instruction whose opcode was fetched: pc and sp
// follow VmPC and VmStackTop (see the operand fetches and the stack helpers
// above). "a, b": b on top.

// The plain value instructions (vmops.h): operands popped by kind, the
// result pushed by kind.
VM_HOT int16_t PopKind(int32_t& sp, int16_t) { return PopI(sp); }
VM_HOT float PopKind(int32_t& sp, float) { return PopR(sp); }
VM_HOT uint8_t PopKind(int32_t& sp, uint8_t) { return PopB(sp); }
template <class TR, class V>
VM_HOT void PushKind(int32_t& sp, V v) {
  if constexpr (std::is_same_v<TR, bool>) PushBool(sp, v);
  else if constexpr (std::is_same_v<TR, float>) PushR(sp, v);
  else if constexpr (std::is_same_v<TR, uint8_t>) PushB(sp, v);
  else PushI(sp, v);
}
template <class TA, class TR, class F>
VM_HOT void Binary(int32_t& sp, F op) {
  const TA b = PopKind(sp, TA()), a = PopKind(sp, TA());
  PushKind<TR>(sp, op(a, b));
}
template <class TA, class TR, class F>
VM_HOT void Unary(int32_t& sp, F op) {
  const TA a = PopKind(sp, TA());
  PushKind<TR>(sp, op(a));
}
using KI = int16_t;
using KR = float;
// The operations' lambdas are inlined into their cases as well.
#define VM_LAMBDA __attribute__((always_inline))
using KB = uint8_t;
using KL = bool;

// 3, 4, 17, 18, 24, 25: divisions (vmops.h). A divisor that may not divide
// is run error 1540; with kEarly the divisor alone is popped first, so that
// the dividend then stays on the stack.
template <class T, bool kEarly, class C, class F>
VM_HOT void Divide(int32_t& sp, C divisor, F op) {
  const T b = PopKind(sp, T());
  if (kEarly && !vmops::DivisorOk(divisor(T(), b))) {
    VmRunError(kVmErrDivZero);
    return;
  }
  const T a = PopKind(sp, T());
  if (!kEarly && !vmops::DivisorOk(divisor(a, b))) {
    VmRunError(kVmErrDivZero);
    return;
  }
  PushKind<T>(sp, op(a, b));
}

// 44: SYSVAR_PUSH (uint16 n, int16 v): n bytes of system variable v;
// 45: SYSVAR_POP: n bytes into it. The system variables reach the kernel.
template <bool kPush>
VM_HOT void OpSysVar(int32_t& pc) {
  const uint16_t n = FetchU16(pc);
  const int16_t v = FetchI16(pc);
  Foreign();
  if (kPush) VmSysVarPush(n, v);
  else VmSysVarPop(n, v);
  VmHeldDoubt();
}
// 46: EQ_N, 47: NE_N (int16 n). two n-byte values -> boolean.
template <bool kEqual>
VM_HOT void OpCompareN(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc);
  const bool e = PopEqual(n);
  sp = G().VmStackTop;
  if (!Stopped()) PushBool(sp, e == kEqual);
}

// 49, 50, 51 (int32 target): pops a byte; jumps when it is 0, never, when
// it is not 0.
template <int kWhen>  // 0: on 0, 1: never, 2: on not 0
VM_HOT void OpPopJump(int32_t& pc, int32_t& sp) {
  const int32_t t = FetchI32(pc);
  const uint8_t v = PopB(sp);
  const bool jump = kWhen == 0 ? v == 0 : kWhen == 2 ? v != 0 : false;
  if (jump && !Stopped()) G().VmPC = t;
}
// 53: JUMP_INDIRECT. address -> ; VmPC := address.
VM_HOT void OpJumpIndirect(int32_t& sp) {
  const int32_t t = PopL(sp);
  if (!Stopped()) G().VmPC = t;
}

// 54: LOAD_IND (int16 n). address -> the n bytes stored there.
VM_HOT void OpLoadInd(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc);
  const int32_t a = PopL(sp);
  if (!Stopped()) PushFrom(sp, a, n);
}
// 55: LOAD_ABS (int16 n, int32 address). -> the n bytes at the address.
VM_HOT void OpLoadAbs(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc);
  const int32_t a = FetchI32(pc);
  PushFrom(sp, a, n);
}
// 56: STORE_IND (int16 n). value (n bytes), address -> ; stores the value.
VM_HOT void OpStoreInd(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc);
  const int32_t a = PopL(sp);
  if (!Stopped()) PopInto(sp, a, n);
}
// 57: STORE_ABS (int16 n, int32 address). n bytes -> into the address.
VM_HOT void OpStoreAbs(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc);
  const int32_t a = FetchI32(pc);
  PopInto(sp, a, n);
}
// 58: LOAD_LOCAL, 59: STORE_LOCAL (int16 n, int16 level, int16 offset).
template <bool kLoad>
VM_HOT void OpLocal(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc), level = FetchI16(pc), offset = FetchI16(pc);
  if (kLoad) PushFrom(sp, VmLocalAddr(level, offset), n);
  else PopInto(sp, VmLocalAddr(level, offset), n);
}
// 65: OFFSET (int16 d). address -> address + d.
VM_HOT void OpOffset(int32_t& pc, int32_t& sp) {
  const int16_t d = FetchI16(pc);
  const int32_t a = PopL(sp);
  if (!Stopped()) PushL(sp, a + d);
}

// 67: CALL (int32 target, int16 level). Pushes the caller's frame, the
// static link of that level and the return address (the call's address + 7).
void OpCall(int32_t& pc, int32_t& sp, int32_t at) {
  const int32_t target = FetchI32(pc);
  const int16_t level = VmPeekInt(G().VmPC);
  PushL(sp, G().VmFrame);
  PushL(sp, VmFrameOfLevel(level));
  G().VmPC += 2;
  if (Stopped()) return;
  G().VmFrame = G().VmStackTop;
  PushL(sp, at + 7);
  if (!Stopped()) G().VmPC = target;
}
// 69: RETURN_VALUE (int16 n, uint16 p). As 68, keeping the n-byte result on
// top: moved from its old place over the frame.
void OpReturnValue(int32_t& pc) {
  int16_t n = FetchI16(pc);
  const uint16_t p = FetchU16(pc);
  if (n < 0) n = 0;
  const int32_t from = G().VmStackTop - n;
  Return(p);
  const bool ended = G().VmRunState == kVmStopped;
  const int32_t to = G().VmStackTop;
  if (to != from) VmHeldMove(VmHeld.stack, VmHeld.stack, from, to, n);
  G().VmStackTop = to + n;
  if (ended) G().VmRunState = kVmStopped;
}
// 72: MOVE. source, destination, integer n -> ; copies n bytes.
VM_HOT void OpMove(int32_t& sp) {
  const int16_t n = PopI(sp);
  const int32_t to = PopL(sp), from = PopL(sp);
  if (!Stopped()) VmMemCopy(from, to, n);
}
// 73: DUP_N (int16 n). -> a copy of the top n bytes.
VM_HOT void OpDup(int32_t& pc, int32_t& sp) {
  const int16_t n = FetchI16(pc);
  PushFrom(sp, sp - n, n);
}
// 74: ADJUST (int16 d). VmStackTop += d (reserves locals or drops values).
// The top stays inside the machine's memory: a step that would move it
// below address 0 or past the memory's end is refused with the bad-memory
// error (the top unchanged), so that no number of steps makes it wrap.
VM_HOT void OpAdjust(int32_t& pc) {
  const int16_t d = FetchI16(pc);
  const int64_t top = int64_t(G().VmStackTop) + d;
  if (top < 0 || top > kVmMemSize) VmRunError(kVmErrBadCode);
  else G().VmStackTop = int32_t(top);
}
// 75: INDEX (int16 size, int16 extra). base, low, high, index -> base +
// (index - low) * size (16-bit product) + extra; outside low..high: run
// error 80.
VM_HOT void OpIndex(int32_t& pc, int32_t& sp) {
  const int16_t size = FetchI16(pc), extra = FetchI16(pc);
  const int16_t index = PopI(sp), high = PopI(sp), low = PopI(sp);
  const int32_t base = PopL(sp);
  if (Stopped()) return;
  if (index < low || index > high) {
    VmRunError(kVmErrIndex);
    return;
  }
  const int16_t step = int16_t(uint16_t(uint32_t(index - low) * uint32_t(uint16_t(size))));
  PushL(sp, base + step + extra);
}
// 76: ADDR_LOCAL (int16 level, int16 offset). -> VmLocalAddr (level, offset).
VM_HOT void OpAddrLocal(int32_t& pc, int32_t& sp) {
  const int16_t level = FetchI16(pc), offset = FetchI16(pc);
  PushL(sp, VmLocalAddr(level, offset));
}
// 77: LINE (int16 line, int16 aux). VmLine := line; VmLineAux := aux.
VM_HOT void OpLine(int32_t& pc) {
  const int16_t line = FetchI16(pc), aux = FetchI16(pc);
  G().VmLine = line;
  G().VmLineAux = aux;
}

// 222, 223, 224 (byte N): built-in N of table A, B or C; the other opcodes
// from 78 to 230 are built-ins called directly. Gives false when the
// built-in asked for a command (its number in result).
template <class F>
VM_HOT bool OpBuiltin(int16_t& result, F call) {
  Foreign();
  call();
  VmHeldDoubt();
  return result == 0;
}
VM_HOT bool OpTable(int32_t& pc, int16_t& result, void (*table)(int16_t&, uint8_t)) {
  uint8_t n;
  if (!FetchCode(pc, n)) return true;
  return OpBuiltin(result, [&] { table(result, n); });
}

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
#define X(code, name, expr) \
  case code: Binary<KI, KI>(sp, [](KI a, KI b) VM_LAMBDA { return expr; }); break;
    VM_OPS_INT_INT(X)
#undef X
#define X(code, name, expr) \
  case code: Binary<KI, KL>(sp, [](KI a, KI b) VM_LAMBDA { return expr; }); break;
    VM_OPS_INT_BOOL(X)
#undef X
#define X(code, name, expr) \
  case code: Binary<KR, KR>(sp, [](KR a, KR b) VM_LAMBDA { return expr; }); break;
    VM_OPS_REAL_REAL(X)
#undef X
#define X(code, name, expr) \
  case code: Binary<KR, KL>(sp, [](KR a, KR b) VM_LAMBDA { return expr; }); break;
    VM_OPS_REAL_BOOL(X)
#undef X
#define X(code, name, expr) \
  case code: Binary<KB, KB>(sp, [](KB a, KB b) VM_LAMBDA { return expr; }); break;
    VM_OPS_BYTE_BYTE(X)
#undef X
#define X(code, name, expr) \
  case code: Binary<KB, KL>(sp, [](KB a, KB b) VM_LAMBDA { return expr; }); break;
    VM_OPS_BYTE_BOOL(X)
#undef X
#define X(code, name, ka, kr, expr) \
  case code: Unary<K##ka, K##kr>(sp, [](K##ka a) VM_LAMBDA { return expr; }); break;
    VM_OPS_UNARY(X)
#undef X
#define X(code) case code:
    VM_OPS_NOTHING(X)
#undef X
    break;

#define X(code, name, kind, divisor, early, expr)                                               \
  case code:                                                                                    \
    Divide<K##kind, early>(sp, []([[maybe_unused]] K##kind a, [[maybe_unused]] K##kind b) VM_LAMBDA { return divisor; },           \
                           [](K##kind a, K##kind b) VM_LAMBDA { return expr; });                 \
    break;
    VM_OPS_DIVIDE(X)
#undef X

    case 44: OpSysVar<true>(pc); break;
    case 45: OpSysVar<false>(pc); break;
    case 46: OpCompareN<true>(pc, sp); break;
    case 47: OpCompareN<false>(pc, sp); break;

    case 49: OpPopJump<0>(pc, sp); break;
    case 50: OpPopJump<1>(pc, sp); break;
    case 51: OpPopJump<2>(pc, sp); break;
    case 52: G().VmPC = FetchI32(pc); break;  // JUMP (int32 target)
    case 53: OpJumpIndirect(sp); break;

    case 54: OpLoadInd(pc, sp); break;
    case 55: OpLoadAbs(pc, sp); break;
    case 56: OpStoreInd(pc, sp); break;
    case 57: OpStoreAbs(pc, sp); break;
    case 58: OpLocal<true>(pc, sp); break;
    case 59: OpLocal<false>(pc, sp); break;
    // 60..64: PUSH_INT, PUSH_REAL, PUSH_ADDR, PUSH_BYTE, PUSH_LONG: the
    // literal bytes behind the opcode.
    case 60: PushLiteral<2>(pc, sp); break;
    case 61: case 62: case 64: PushLiteral<4>(pc, sp); break;
    case 63: PushLiteral<1>(pc, sp); break;
    case 65: OpOffset(pc, sp); break;

    case 66: G().VmRunState = kVmHalted; break;  // HALT: run state 1
    case 67: OpCall(pc, sp, at); break;
    case 68: Return(FetchU16(pc)); break;  // RETURN (uint16 p); to address 0: run state 3
    case 69: OpReturnValue(pc); break;
    case 70: VmRunError(kVmErrStop); G().VmRunState = kVmStopped; break;  // STOP: run error 1228
    case 72: OpMove(sp); break;
    case 73: OpDup(pc, sp); break;
    case 74: OpAdjust(pc); break;
    case 75: OpIndex(pc, sp); break;
    case 76: OpAddrLocal(pc, sp); break;
    case 77: OpLine(pc); break;

    case 222: if (!OpTable(pc, result, VmBuiltinA)) return false; break;
    case 223: if (!OpTable(pc, result, VmBuiltinB)) return false; break;
    case 224: if (!OpTable(pc, result, VmBuiltinC)) return false; break;

    // 78..230 otherwise: direct built-ins and requests; 229 and above 230: run error 82
    default:
      if (op >= 78 && op <= 230) {
        if (!OpBuiltin(result, [&] { VmBuiltinOp(result, op); })) return false;
      } else {
        VmRunError(kVmErrBadCode);
      }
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
  // The first poll of this run comes after kVmBreakPollSteps as always,
  // later ones when kVmBreakPollMs have passed as well.
  TBreakPoll poll(kVmBreakPollMs);
  for (;;) {
    since += VmFastRun(kVmBreakPollSteps - since);
    if (since < kVmBreakPollSteps) {
      if (!Step<true>(result)) break;
      ++since;
    }
    if (since >= kVmBreakPollSteps) {
      since = 0;
      if (!poll.Due()) continue;
      Breakpoll();
      if (G().VmRunState != kVmRunning) break;
    }
  }
  g_sincePoll = since;
  Foreign();
}
