// The run loop's fast run (see fastrun.h).
//
// The registers of the run live in a TVmFast on the stack while it runs, and
// go back into the kernel globals when it stops. Each handler below checks
// everything its instruction needs before it changes anything, and gives
// false when a check fails: the run then stops in front of the instruction
// and the checked step performs it. A handler that gives true has moved the
// program counter past its instruction (or to the jump's target).
//
// A page is reached through its buffer and the machine address of its first
// data byte; a page that is not held (or not found still held when the run
// starts) has an address far below every machine address, so that no access
// matches it. Nothing in the fast run calls the page cache, so a page found
// held at the start stays held until the run stops (see vmpages.h).
#include "macro/fastrun.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "kernel/base/globals.h"
#include "macro/machine.h"
#include "macro/vmops.h"
#include "macro/vmpages.h"

static_assert(std::endian::native == std::endian::little,
              "the machine's values are kept in memory as the host holds them");

namespace {

// Longest instruction the fast run takes: an opcode and 6 operand bytes. The
// fast run takes an instruction only when this many bytes from its opcode
// lie in the held code page, so that no operand needs its own check.
constexpr int kSpan = 7;

struct TVmFast {
  TKernelGlobals* g;
  int32_t pc, sp;
  int32_t base, limit;  // VmStackBase, VmStackLimit
  int32_t frame;        // VmFrame (no fast instruction changes it)
  const uint8_t* code;  // the held pages taken: data bytes, address of the first
  int64_t codeAt;
  uint8_t* stk;
  int64_t stkAt;
  uint8_t* dat;
  int64_t datAt;
  // Whether the run wrote to the stack page, to the data page: their slots
  // are marked changed when the run stops (nothing looks at the marks
  // before that).
  bool stkWritten, datWritten;
};

// A held page taken for the run: its data bytes and the address of the
// first, or nil and an address that no access matches when it is not held.
struct TTaken {
  uint8_t* buf = nullptr;
  int64_t at = TVmHeldPage::kVmUntrusted;
  pagecache::Slot* slot = nullptr;
};
VM_HOT TTaken TakePage(TVmHeldPage& h) {
  if (h.sure != h.base) {
    if (!VmHeldSlot(h)) return {};
    h.sure = h.base;
  }
  return {h.buf + kVmPageHeader, h.base, h.s};
}

// Where n bytes at address a lie in a page taken for the run: false when
// they do not lie there whole, else their offset in the page.
VM_HOT bool In(int64_t at, int32_t a, int n, uint64_t& off) {
  off = uint64_t(int64_t(a) - at);
  return off <= uint64_t(kVmPageData - n);
}
VM_HOT bool Stk(const TVmFast& f, int32_t a, int n, uint8_t*& p) {
  uint64_t off;
  if (!In(f.stkAt, a, n, off)) return false;
  p = f.stk + off;
  return true;
}
VM_HOT bool Dat(const TVmFast& f, int32_t a, int n, uint8_t*& p) {
  uint64_t off;
  if (!In(f.datAt, a, n, off)) return false;
  p = f.dat + off;
  return true;
}

template <class T>
VM_HOT T Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
VM_HOT void Put(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}
// A result as its kind holds it: an integer's low 16 bits, a byte's low 8, a
// real in single precision, a boolean as 0 or 1.
template <class T, class V>
VM_HOT void PutAs(uint8_t* p, V v) {
  if constexpr (std::is_same_v<T, bool>) Put<uint8_t>(p, v ? 1 : 0);
  else if constexpr (std::is_same_v<T, float>) Put<float>(p, float(v));
  else Put<T>(p, T(v));
}
template <class T>
constexpr int Width() { return std::is_same_v<T, bool> ? 1 : int(sizeof(T)); }

VM_HOT int16_t I16(const uint8_t* ip, int at) { return Get<int16_t>(ip + at); }
VM_HOT int32_t I32(const uint8_t* ip, int at) { return Get<int32_t>(ip + at); }

// ---- Values ----------------------------------------------------------------------

// a, b -> op(a, b): b popped first, then a, then the result pushed.
template <class TA, class TR, class F>
VM_HOT bool Binary(TVmFast& f, F op) {
  constexpr int n = Width<TA>();
  const int32_t at = f.sp - 2 * n;
  if (f.sp == f.base || f.sp - n == f.base || at >= f.limit) return false;
  uint8_t* p;
  if (!Stk(f, at, 2 * n, p)) return false;
  const TA a = Get<TA>(p), b = Get<TA>(p + n);
  PutAs<TR>(p, op(a, b));
  f.stkWritten = true;
  f.sp = at + Width<TR>();
  f.pc += 1;
  return true;
}

// a -> op(a).
template <class TA, class TR, class F>
VM_HOT bool Unary(TVmFast& f, F op) {
  constexpr int na = Width<TA>(), nr = Width<TR>();
  const int32_t at = f.sp - na;
  if (f.sp == f.base || at >= f.limit) return false;
  uint8_t* p;
  if (!Stk(f, at, na > nr ? na : nr, p)) return false;
  const TA a = Get<TA>(p);
  PutAs<TR>(p, op(a));
  f.stkWritten = true;
  f.sp = at + nr;
  f.pc += 1;
  return true;
}

using KI = int16_t;
using KR = float;
using KB = uint8_t;
using KL = bool;

#define X(code, name, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Binary<KI, KI>(f, [](KI a, KI b) { return expr; }); }
VM_OPS_INT_INT(X)
#undef X
#define X(code, name, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Binary<KI, KL>(f, [](KI a, KI b) { return expr; }); }
VM_OPS_INT_BOOL(X)
#undef X
#define X(code, name, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Binary<KR, KR>(f, [](KR a, KR b) { return expr; }); }
VM_OPS_REAL_REAL(X)
#undef X
#define X(code, name, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Binary<KR, KL>(f, [](KR a, KR b) { return expr; }); }
VM_OPS_REAL_BOOL(X)
#undef X
#define X(code, name, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Binary<KB, KB>(f, [](KB a, KB b) { return expr; }); }
VM_OPS_BYTE_BYTE(X)
#undef X
#define X(code, name, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Binary<KB, KL>(f, [](KB a, KB b) { return expr; }); }
VM_OPS_BYTE_BOOL(X)
#undef X
#define X(code, name, ka, kr, expr) \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) { return Unary<K##ka, K##kr>(f, [](K##ka a) { return expr; }); }
VM_OPS_UNARY(X)
#undef X

// Divisions (vmops.h): the divisor checked first; one that may not divide
// is left to the checked step, which gives the run error.
template <class T, class C, class F>
VM_HOT bool Divide(TVmFast& f, C divisor, F op) {
  constexpr int n = Width<T>();
  uint8_t* p;
  if (!Stk(f, f.sp - 2 * n, 2 * n, p)) return false;
  if (!vmops::DivisorOk(divisor(Get<T>(p), Get<T>(p + n)))) return false;
  return Binary<T, T>(f, op);
}
#define X(code, name, kind, divisor, early, expr)                                            \
  VM_HOT bool Fast##name(TVmFast& f, const uint8_t*) {                                       \
    return Divide<K##kind>(f, []([[maybe_unused]] K##kind a, [[maybe_unused]] K##kind b) { return divisor; },                  \
                           [](K##kind a, K##kind b) { return expr; });                       \
  }
VM_OPS_DIVIDE(X)
#undef X

VM_HOT bool FastNothing(TVmFast& f, const uint8_t*) {
  f.pc += 1;
  return true;
}

// ---- Control flow ------------------------------------------------------------------

// 49, 50, 51: pops a byte; jumps when it is 0, never, when it is not 0.
template <int kWhen>  // 0: on 0, 1: never, 2: on not 0
VM_HOT bool PopJump(TVmFast& f, const uint8_t* ip) {
  if (f.sp == f.base) return false;
  uint8_t* p;
  if (!Stk(f, f.sp - 1, 1, p)) return false;
  f.sp -= 1;
  const bool jump = kWhen == 0 ? *p == 0 : kWhen == 2 ? *p != 0 : false;
  f.pc = jump ? I32(ip, 1) : f.pc + 5;
  return true;
}
VM_HOT bool FastJumpIfFalse(TVmFast& f, const uint8_t* ip) { return PopJump<0>(f, ip); }
VM_HOT bool FastPopSkip(TVmFast& f, const uint8_t* ip) { return PopJump<1>(f, ip); }
VM_HOT bool FastJumpIfTrue(TVmFast& f, const uint8_t* ip) { return PopJump<2>(f, ip); }
VM_HOT bool FastJump(TVmFast& f, const uint8_t* ip) {
  f.pc = I32(ip, 1);
  return true;
}
VM_HOT bool FastJumpIndirect(TVmFast& f, const uint8_t*) {
  if (f.sp == f.base) return false;
  uint8_t* p;
  if (!Stk(f, f.sp - 4, 4, p)) return false;
  f.sp -= 4;
  f.pc = Get<int32_t>(p);
  return true;
}

// 77: VmLine, VmLineAux := line, aux.
VM_HOT bool FastLine(TVmFast& f, const uint8_t* ip) {
  f.g->VmLine = I16(ip, 1);
  f.g->VmLineAux = I16(ip, 3);
  f.pc += 5;
  return true;
}

// ---- Stack and memory ---------------------------------------------------------------

// Blocks of up to one move piece go in one copy, read whole before written.
constexpr int kPiece = 256;

VM_HOT void Move(uint8_t* to, const uint8_t* from, int n) {
  switch (n) {
    case 1: *to = *from; break;
    case 2: Put(to, Get<uint16_t>(from)); break;
    case 4: Put(to, Get<uint32_t>(from)); break;
    default: std::memmove(to, from, size_t(n)); break;
  }
}

// Pushes n bytes from address `from` (a data page's or the stack page's).
VM_HOT bool PushBytes(TVmFast& f, int32_t at, const uint8_t* from, int n) {
  if (at >= f.limit) return false;
  uint8_t* to;
  if (!Stk(f, at, n, to)) return false;
  Move(to, from, n);
  f.stkWritten = true;
  f.sp = at + n;
  return true;
}

// 60..64: the literal behind the opcode.
template <int N>
VM_HOT bool Literal(TVmFast& f, const uint8_t* ip) {
  if (!PushBytes(f, f.sp, ip + 1, N)) return false;
  f.pc += 1 + N;
  return true;
}
VM_HOT bool FastPushInt(TVmFast& f, const uint8_t* ip) { return Literal<2>(f, ip); }
VM_HOT bool FastPushReal(TVmFast& f, const uint8_t* ip) { return Literal<4>(f, ip); }
VM_HOT bool FastPushAddr(TVmFast& f, const uint8_t* ip) { return Literal<4>(f, ip); }
VM_HOT bool FastPushByte(TVmFast& f, const uint8_t* ip) { return Literal<1>(f, ip); }
VM_HOT bool FastPushLong(TVmFast& f, const uint8_t* ip) { return Literal<4>(f, ip); }

// Pushes the n bytes at address a (55, 58, and 54 once its address is popped).
VM_HOT bool LoadAt(TVmFast& f, int32_t top, int32_t a, int n) {
  if (n <= 0 || n > kPiece) return false;
  uint8_t* from;
  return Dat(f, a, n, from) && PushBytes(f, top, from, n);
}
// Pops n bytes into address a (57, 59, and 56 once its address is popped).
VM_HOT bool StoreAt(TVmFast& f, int32_t top, int32_t a, int n) {
  if (n <= 0 || n > kPiece || top == f.base) return false;
  const int32_t at = top - n;
  uint8_t *from, *to;
  if (!Stk(f, at, n, from) || !Dat(f, a, n, to)) return false;
  Move(to, from, n);
  f.datWritten = true;
  f.sp = at;
  return true;
}

// 55: LOAD_ABS (int16 n, int32 address); 57: STORE_ABS.
VM_HOT bool FastLoadAbs(TVmFast& f, const uint8_t* ip) {
  if (!LoadAt(f, f.sp, I32(ip, 3), I16(ip, 1))) return false;
  f.pc += 7;
  return true;
}
VM_HOT bool FastStoreAbs(TVmFast& f, const uint8_t* ip) {
  if (!StoreAt(f, f.sp, I32(ip, 3), I16(ip, 1))) return false;
  f.pc += 7;
  return true;
}
// 58: LOAD_LOCAL, 59: STORE_LOCAL (int16 n, int16 level, int16 offset), in
// the current frame (level 0); a variable of an enclosing frame goes to the
// checked step, which follows the static links.
VM_HOT bool FastLoadLocal(TVmFast& f, const uint8_t* ip) {
  if (I16(ip, 3) != 0 || !LoadAt(f, f.sp, f.frame + I16(ip, 5), I16(ip, 1))) return false;
  f.pc += 7;
  return true;
}
VM_HOT bool FastStoreLocal(TVmFast& f, const uint8_t* ip) {
  if (I16(ip, 3) != 0 || !StoreAt(f, f.sp, f.frame + I16(ip, 5), I16(ip, 1))) return false;
  f.pc += 7;
  return true;
}
// 76: ADDR_LOCAL (int16 level, int16 offset), level 0.
VM_HOT bool FastAddrLocal(TVmFast& f, const uint8_t* ip) {
  if (I16(ip, 1) != 0) return false;
  const int32_t a = f.frame + I16(ip, 3);
  if (!PushBytes(f, f.sp, reinterpret_cast<const uint8_t*>(&a), 4)) return false;
  f.pc += 5;
  return true;
}

// The address on top of the stack, or false.
VM_HOT bool TopAddress(TVmFast& f, int32_t& a) {
  if (f.sp == f.base) return false;
  uint8_t* p;
  if (!Stk(f, f.sp - 4, 4, p)) return false;
  a = Get<int32_t>(p);
  return true;
}
// 54: LOAD_IND (int16 n). address -> the n bytes there.
VM_HOT bool FastLoadInd(TVmFast& f, const uint8_t* ip) {
  int32_t a;
  if (!TopAddress(f, a) || !LoadAt(f, f.sp - 4, a, I16(ip, 1))) return false;
  f.pc += 3;
  return true;
}
// 56: STORE_IND (int16 n). value, address -> ; the value stored there.
VM_HOT bool FastStoreInd(TVmFast& f, const uint8_t* ip) {
  int32_t a;
  if (!TopAddress(f, a) || !StoreAt(f, f.sp - 4, a, I16(ip, 1))) return false;
  f.pc += 3;
  return true;
}
// 65: OFFSET (int16 d). address -> address + d.
VM_HOT bool FastOffset(TVmFast& f, const uint8_t* ip) {
  const int16_t d = I16(ip, 1);
  if (!Unary<int32_t, int32_t>(f, [d](int32_t a) { return a + d; })) return false;
  f.pc += 2;  // Unary moved it past the opcode
  return true;
}
// 73: DUP_N (int16 n). -> a copy of the top n bytes.
VM_HOT bool FastDup(TVmFast& f, const uint8_t* ip) {
  const int16_t n = I16(ip, 1);
  if (n <= 0 || n > kPiece) return false;
  uint8_t* from;
  if (!Stk(f, f.sp - n, n, from) || !PushBytes(f, f.sp, from, n)) return false;
  f.pc += 3;
  return true;
}
// 74: ADJUST (int16 d). VmStackTop += d, inside the memory.
VM_HOT bool FastAdjust(TVmFast& f, const uint8_t* ip) {
  const int64_t top = int64_t(f.sp) + I16(ip, 1);
  if (top < 0 || top > kVmMemSize) return false;
  f.sp = int32_t(top);
  f.pc += 3;
  return true;
}
// 75: INDEX (int16 size, int16 extra). base, low, high, index -> the
// element's address; an index outside low..high goes to the checked step.
VM_HOT bool FastIndex(TVmFast& f, const uint8_t* ip) {
  const int32_t at = f.sp - 10;
  if (f.sp == f.base || f.sp - 2 == f.base || f.sp - 4 == f.base || f.sp - 6 == f.base || at >= f.limit)
    return false;
  uint8_t* p;
  if (!Stk(f, at, 10, p)) return false;
  const int32_t base = Get<int32_t>(p);
  const int16_t low = Get<int16_t>(p + 4), high = Get<int16_t>(p + 6), index = Get<int16_t>(p + 8);
  if (index < low || index > high) return false;
  const int16_t size = I16(ip, 1), extra = I16(ip, 3);
  const int16_t step = int16_t(uint16_t(uint32_t(index - low) * uint32_t(uint16_t(size))));
  Put<int32_t>(p, base + step + extra);
  f.stkWritten = true;
  f.sp = at + 4;
  f.pc += 5;
  return true;
}

// The instructions the fast run takes.
#define VM_FAST_OPS(X)                                                          \
  VM_OPS_INT_INT(X) VM_OPS_INT_BOOL(X) VM_OPS_REAL_REAL(X) VM_OPS_REAL_BOOL(X) \
  VM_OPS_BYTE_BYTE(X) VM_OPS_BYTE_BOOL(X) VM_OPS_UNARY(X)                       \
  VM_OPS_DIVIDE(X)                                                              \
  X(49, JumpIfFalse, ) X(50, PopSkip, ) X(51, JumpIfTrue, ) X(52, Jump, ) X(53, JumpIndirect, ) \
  X(54, LoadInd, ) X(55, LoadAbs, ) X(56, StoreInd, ) X(57, StoreAbs, )         \
  X(58, LoadLocal, ) X(59, StoreLocal, ) X(60, PushInt, ) X(61, PushReal, )    \
  X(62, PushAddr, ) X(63, PushByte, ) X(64, PushLong, ) X(65, Offset, )         \
  X(73, Dup, ) X(74, Adjust, ) X(75, Index, ) X(76, AddrLocal, ) X(77, Line, )

}  // namespace

// The dispatch: with GCC's labels as values each handler jumps to the next
// one itself (a table of labels by opcode), which the processor predicts far
// better than the one jump of a switch; other compilers get the switch.
#if defined(__GNUC__) && !defined(VM_FAST_SWITCH)
#define VM_FAST_THREADED 1
#endif

int VmFastRun(int budget) {
  TKernelGlobals* g = KernelGlobals;
  TVmFast f{};
  f.g = g;
  f.pc = g->VmPC;
  f.sp = g->VmStackTop;
  f.base = g->VmStackBase;
  f.limit = g->VmStackLimit;
  f.frame = g->VmFrame;
  const TTaken code = TakePage(VmHeld.code), stack = TakePage(VmHeld.stack), data = TakePage(VmHeld.data);
  f.code = code.buf;
  f.codeAt = code.at;
  f.stk = stack.buf;
  f.stkAt = stack.at;
  f.dat = data.buf;
  f.datAt = data.at;
  if (!f.code) return 0;

  // VmOpcode's low byte (the opcode last fetched), written by every
  // instruction the run performs.
  uint8_t* const opcode = reinterpret_cast<uint8_t*>(&g->VmOpcode);
  int left = budget;
  const uint8_t* ip = nullptr;
  uint64_t off = 0;

// In front of the next instruction: stop at the budget or at the end of
// the code page, else point ip at its opcode.
#define VM_FAST_FETCH()                              \
  if (left <= 0) goto out;                           \
  off = uint64_t(int64_t(f.pc) - f.codeAt);          \
  if (off > uint64_t(kVmPageData - kSpan)) goto out; \
  ip = f.code + off

#ifdef VM_FAST_THREADED
  // The table of labels is filled at the first run (the machine runs in the
  // GUI thread only); an opcode the fast run does not take leads out.
  static void* table[256];
  static bool filled = false;
  if (!filled) {
    for (void*& t : table) t = &&out;
#define X(code, name, ...) table[code] = &&do_##name;
    VM_FAST_OPS(X)
#undef X
#define X(code) table[code] = &&do_Nothing;
    VM_OPS_NOTHING(X)
#undef X
    filled = true;
  }
  VM_FAST_FETCH();
  goto* table[*ip];
#define X(code, name, ...)                      \
  do_##name : *opcode = *ip;                    \
  if (!Fast##name(f, ip)) goto out;             \
  --left;                                       \
  VM_FAST_FETCH();                              \
  goto* table[*ip];
  VM_FAST_OPS(X)
  X(-1, Nothing, )
#undef X
#else
  for (;;) {
    VM_FAST_FETCH();
    bool ok;
    *opcode = *ip;
    switch (*ip) {
#define X(code, name, ...) \
  case code: ok = Fast##name(f, ip); break;
      VM_FAST_OPS(X)
#undef X
#define X(code) case code:
      VM_OPS_NOTHING(X)
#undef X
      ok = FastNothing(f, ip);
      break;
      default: ok = false; break;
    }
    if (!ok) goto out;
    --left;
  }
#endif
#undef VM_FAST_FETCH

// An instruction not taken has its opcode in VmOpcode already, as the
// checked step fetching it writes it.
out:
  if (f.stkWritten) pagecache::MarkChanged(*stack.slot);
  if (f.datWritten) pagecache::MarkChanged(*data.slot);
  g->VmPC = f.pc;
  g->VmStackTop = f.sp;
  return budget - left;
}
