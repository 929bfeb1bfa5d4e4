#pragma once
// What the machine's plain value instructions compute, in one place for both
// ways the run loop performs them: the checked step (runloop.cpp) and the
// fast run (fastrun.cpp). Each list names the opcode, a name and the result
// as an expression of the popped operands: a, b for two ("a, b": b was on
// top), a for one. The result is pushed as the list's result kind: an
// integer keeps its low 16 bits, a byte its low 8 bits, a real is rounded to
// single precision, a boolean is 0 or 1.
//
// The divisions check their divisor first (VM_OPS_DIVIDE).

#include <cmath>
#include <cstdint>
#include <numbers>

namespace vmops {

constexpr double kPi = std::numbers::pi;

// A real as a 16-bit integer: the low 16 bits of the whole number (0 for
// values that have none).
inline int16_t RealToInt16(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::fmod(v, 65536.0);
  return int16_t(uint16_t(int32_t(r)));
}

// Whether a divisor may divide: an integer or byte not 0, a real whose
// absolute value is above 0.
inline bool DivisorOk(int16_t d) { return d != 0; }
inline bool DivisorOk(uint8_t d) { return d != 0; }
inline bool DivisorOk(float d) { return std::fabs(d) > 0; }

}  // namespace vmops

// Two integers -> integer.
#define VM_OPS_INT_INT(X)         \
  X(0, AddI, a + b)               \
  X(1, SubI, a - b)               \
  X(2, MulI, int32_t(a) * b)      \
  X(71, MinI, a < b ? a : b)

// Two integers -> boolean (signed).
#define VM_OPS_INT_BOOL(X) \
  X(28, GtI, a > b)        \
  X(29, LtI, a < b)        \
  X(30, GeI, a >= b)       \
  X(31, LeI, a <= b)

// Two reals -> real.
#define VM_OPS_REAL_REAL(X)    \
  X(14, AddR, a + b)           \
  X(15, SubR, a - b)           \
  X(16, MulR, a * b)           \
  X(179, MinR, a < b ? a : b)  \
  X(180, MaxR, a > b ? a : b)

// Two reals -> boolean.
#define VM_OPS_REAL_BOOL(X) \
  X(36, GtR, a > b)         \
  X(37, LtR, a < b)         \
  X(38, GeR, a >= b)        \
  X(39, LeR, a <= b)

// Two bytes -> byte (mod 256).
#define VM_OPS_BYTE_BYTE(X) \
  X(21, AddB, a + b)        \
  X(22, SubB, a - b)        \
  X(23, MulB, a * b)

// Two bytes -> boolean (unsigned).
#define VM_OPS_BYTE_BOOL(X) \
  X(40, GtB, a > b)         \
  X(41, LtB, a < b)         \
  X(42, GeB, a >= b)        \
  X(43, LeB, a <= b)

// One operand -> one result: opcode, name, operand kind, result kind, result.
// Kinds: I integer, R real, B byte, L boolean.
#define VM_OPS_UNARY(X)                                                     \
  X(5, NegI, I, I, -int32_t(a))                                             \
  X(6, AbsI, I, I, a < 0 ? -int32_t(a) : a)                                 \
  X(19, NegR, R, R, a * -1.0f)                                              \
  X(20, AbsR, R, R, std::fabs(a))                                           \
  X(26, NegB, B, B, -a)                                                     \
  X(48, Not, B, L, a == 0)                                                  \
  X(83, Sin, R, R, std::sin(a))                                             \
  X(84, Cos, R, R, std::cos(a))                                             \
  X(85, ArcTan, R, R, std::atan(a))                                         \
  X(86, Round, R, I, vmops::RealToInt16(std::nearbyint(double(a))))         \
  X(87, Trunc, R, I, vmops::RealToInt16(std::trunc(double(a))))             \
  X(88, IntToReal, I, R, a)                                                 \
  X(117, ByteToInt, B, I, a)                                                \
  X(118, IntToByte, I, B, a & 0xFF)                                         \
  X(120, DegToRad, R, R, double(a) * vmops::kPi / 180.0)                    \
  X(121, RadToDeg, R, R, double(a) * 180.0 / vmops::kPi)

// Two operands of one kind -> their quotient or remainder, of that kind:
// opcode, name, kind, the divisor, whether the divisor alone is popped and
// checked before the dividend (a refused division then leaves the dividend
// on the stack), result. A divisor that may not divide is run error 1540.
#define VM_OPS_DIVIDE(X)                                  \
  X(3, DivI, I, b, false, int32_t(a) / b)                 \
  X(4, ModI, I, b, false, int32_t(a) % b)                 \
  X(24, DivB, B, b, false, a / b)                         \
  X(25, ModB, B, b, false, a % b)                         \
  X(17, DivR, R, b, true, a / b)                          \
  X(18, ModR, R, a, false, b - std::trunc(b / a) * a)

// Opcodes that do nothing.
#define VM_OPS_NOTHING(X) \
  X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(27) X(32) X(33) X(34) X(35)
