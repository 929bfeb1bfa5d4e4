#pragma once
// Numeric expressions typed in place of a length, angle or number
// (=2.40*3, (1.25+0.8)/2, V3=2^0.5), and the value table behind them.
//
// Value table: 27 8-byte reals, user values V0..V19 (slots 0..19), which
// expressions read and assign, and system values 1..7 (slots 20..26), which
// the label tags fill with measured lengths (7) and areas (6).
//
// Grammar, from left to right:
//   sum    := term { ("+" | "-") term }
//   term   := power { ("*" | "/" | ":") power }
//   power  := factor { "^" factor }             (2^3^2 is 64)
//   factor := ["-" | "+"] ( number | "V"n ["=" sum] | "(" sum ")" | function )
// Numbers: 1.5, 1.5E3 (exponent clamped to -20..20), 1.23.4 (metres,
// centimetres and a millimetre digit: 1.234), and angles with the degree
// character (message 2167): 30.30D, 10.30.36D by the angle format.
// Function names come from messages 2143..2145 (codes 12..38).
//
// Errors are reported by info message and code; for a text that was an
// expression the place of the error is marked with "$". Evaluations share
// one state and are not re-entrant (GUI thread only).

#include <cstdint>

#include "kernel/base/shortstr.h"

// Error codes of EvalExpr and their info messages.
enum : int16_t {
  kExprOk = 0,
  kExprUnexpected = 1,    // 2166: a token where none fits, text left over
  kExprParenOpen = 3,     // 2147: "(" expected after a function word
  kExprParenClose = 4,    // 2148: ")" expected
  kExprAngle = 5,         // 2149: angle of (0, 0), tangent where the cosine is ~0
  kExprLog = 6,           // 2150: logarithm of a value not above 1e-6
  kExprSqrt = 7,          // 2151: square root of a negative value
  kExprNegBase = 8,       // 2152: negative base before "^"
  kExprComma = 9,         // 2153: "," expected between two arguments
  kExprDivZero = 10,      // 2154: division by ~0 (also 0 to a negative power)
  kExprDms = 11,          // 2168: degrees, minutes, seconds in a non-degree angle format
};

// The value table: 20 user values, 7 system values.
constexpr int kExprUserValues = 20;
constexpr int kExprSysValues = 7;
extern double* ExprValues;

// Start-up step (error 6113): allocates and zeroes the value table.
bool ExprValuesInit();
void ExprValuesFree();
// V[n] := x clamped to +-1.7014e38; other n are ignored.
void ExprSetValue(int16_t n, float x);
// V[n] as a 4-byte real; 0 for n outside 0..19.
float ExprGetValue(int16_t n);
// System value n (1..7) := x; other n are ignored.
void ExprSetSysValue(int16_t n, double x);
// System value n (1..7); 0 otherwise.
double ExprGetSysValue(int16_t n);

// Evaluates text. isExpr tells that the text was a real expression (a
// leading "?" or "=", an operator, a parenthesis, a function or a value
// reference) rather than a plain number. A leading "?" or "=" is blanked;
// on an error in an expression "$" is inserted at the place of the error
// and the first character restored. The result is the error code.
int16_t EvalExpr(PStr text, int16_t angleFormat, double& value, bool& isExpr, int cap = 255);
// EvalExpr in the metric unit formats (3, 6..10) only; in the others it
// returns 0 at once with isExpr false and the value untouched.
int16_t EvalLengthExpr(PStr text, int16_t angleFormat, double& value, bool& isExpr,
                       int cap = 255);
