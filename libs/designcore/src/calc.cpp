// The calculator: a recursive-descent reader of arithmetic expressions.
//
//   expr    = term { ("+" | "-") term }
//   term    = unary { ("*" | "/") unary }
//   unary   = ("+" | "-") unary | power       (-2^2 is -4)
//   power   = primary [ "^" unary ]           (right-associative)
//   primary = number | "pi" | name "(" expr ")" | "(" expr ")"
//
// Numbers take a point or a comma as decimal sign. Functions (degrees):
// sqrt abs sin cos tan atan. One state per thread.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/src/numtext.h"
#include "platform/text/codepage.h"

namespace {

// Expressions are evaluated while they are read: the Parser methods call each other by precedence,
// take their characters at p and return a value, with no tree in between. The first error sticks
// in the Parser and the failing method returns 0, so callers up the chain finish normally and
// calc_expression drops the value at the end. calc_expression then rounds the result to the digits
// set by calc_init and saves the error for calc_error. Digits and error belong to the thread, so
// calc_init and calc_error must run on the thread that evaluates.
thread_local int32_t tDigits = 0;
thread_local int32_t tError = DC_CALC_OK;
thread_local int32_t tErrorPos = 0;
// Bounds the recursion: signs, "^" and "(" each add a level, and the 201st open level is a syntax
// error instead of a stack overflow.
constexpr int kMaxDepth = 200;

struct Parser {
  const char* start;
  const char* p;
  int depth = 0;
  int32_t error = DC_CALC_OK;
  int32_t errorPos = 0;

  // Only the first error is kept, since later ones merely follow from the zeros returned after it.
  // The position is where p stands at the call, so callers place p before failing.
  void Fail(int32_t code) {
    if (error == DC_CALC_OK) {
      error = code;
      errorPos = int32_t(p - start);
    }
  }
  void Blanks() {
    while (*p == ' ' || *p == '\t') ++p;
  }
  double Expr() {
    double v = Term();
    for (;;) {
      Blanks();
      if (*p == '+') ++p, v += Term();
      else if (*p == '-') ++p, v -= Term();
      else return v;
    }
  }
  // Loops instead of recursing, which makes equal operators group from the left: 8/4/2 is (8/4)/2
  // = 1.
  double Term() {
    double v = Unary();
    for (;;) {
      Blanks();
      if (*p == '*') {
        ++p;
        v *= Unary();
      } else if (*p == '/') {
        ++p;
        double d = Unary();
        // A zero divisor that comes from an earlier error must not be taken for a division by
        // zero. For "1/0" the position is 3, just behind the divisor.
        if (d == 0 && error == DC_CALC_OK) {
          Fail(DC_CALC_DIVISION);
          return 0;
        }
        v /= d;
      } else {
        return v;
      }
    }
  }
  double Power() {
    double b = Primary();
    Blanks();
    if (*p != '^') return b;
    ++p;
    if (++depth > kMaxDepth) return Fail(DC_CALC_SYNTAX), 0;
    // The exponent goes back through Unary, which allows 2^-1 = 0.5 and groups from the right:
    // 2^3^2 is 2^9 = 512.
    double e = Unary();
    --depth;
    return std::pow(b, e);
  }
  // The sign is applied after Power has returned, which is why -2^2 gives -4.
  double Unary() {
    Blanks();
    if (*p == '-' || *p == '+') {
      bool neg = *p == '-';
      ++p;
      if (++depth > kMaxDepth) return Fail(DC_CALC_SYNTAX), 0;
      double v = Unary();
      --depth;
      return neg ? -v : v;
    }
    return Power();
  }
  double Primary() {
    Blanks();
    if (*p == '(') {
      ++p;
      if (++depth > kMaxDepth) return Fail(DC_CALC_SYNTAX), 0;
      double v = Expr();
      --depth;
      Blanks();
      if (*p != ')') return Fail(DC_CALC_PARENTHESIS), 0;
      ++p;
      return v;
    }
    // A leading decimal sign counts as a number only with a digit behind it: ",5" is read, a lone
    // "," falls through to the syntax error.
    if ((*p >= '0' && *p <= '9') || ((*p == '.' || *p == ',') && p[1] >= '0' && p[1] <= '9')) {
      double v = 0;
      const char* end = p;
      if (!dc::ParseNumber(p, true, &v, &end)) return Fail(DC_CALC_SYNTAX), 0;
      p = end;
      return v;
    }
    if (std::isalpha(static_cast<unsigned char>(*p))) {
      const char* at = p;
      std::string name;
      while (std::isalpha(static_cast<unsigned char>(*p))) name += char(plat::CharLower(plat::kAsciiCase, static_cast<unsigned char>(*p++)));
      // The name was lowered while it was read, so "PI" and "Sin" work too. pi needs no
      // parentheses.
      if (name == "pi") return std::numbers::pi;
      static const char* const kFunctions[] = {"sqrt", "abs", "sin", "cos", "tan", "atan"};
      bool known = false;
      for (const char* f : kFunctions) known = known || name == f;
      Blanks();
      if (!known || *p != '(') {
        // Back to the start of the name, so the error position points at the word itself and not
        // behind it.
        p = at;
        return Fail(DC_CALC_SYNTAX), 0;
      }
      // p stands on "(", so Primary reads exactly the parenthesised argument. A following "^"
      // applies to the function's result: sqrt(4)^2 is 4.
      double a = Primary();
      constexpr double r = std::numbers::pi / 180.0;
      if (name == "sqrt") {
        if (a < 0) return Fail(DC_CALC_DOMAIN), 0;
        return std::sqrt(a);
      }
      if (name == "abs") return std::fabs(a);
      if (name == "sin") return sin_deg(a);
      if (name == "cos") return cos_deg(a);
      if (name == "tan") {
        double c = cos_deg(a);
        if (c == 0) return Fail(DC_CALC_DOMAIN), 0;
        return sin_deg(a) / c;
      }
      return std::atan(a) / r;
    }
    if (*p == ')') return Fail(DC_CALC_PARENTHESIS), 0;
    return Fail(DC_CALC_SYNTAX), 0;
  }
};

// Rounds through decimal text with one digit before the point and digits - 1 after it: 1234.5 with
// 3 digits becomes 1.23e+03 and is read back as 1230.
double RoundDigits(double v, int32_t digits) {
  if (digits < 1 || digits > 17 || v == 0 || !std::isfinite(v)) return v;
  // Locale-free both ways: the host may have set a locale with a decimal comma.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, int(digits - 1));
  double out = v;
  std::from_chars(buf, r.ptr, out);
  return out;
}

}  // namespace

extern "C" {

int32_t calc_init(int32_t digits) {
  tDigits = digits;
  tError = DC_CALC_OK;
  tErrorPos = 0;
  return 0;
}

// On an error *result stays untouched and *ok is 0; both pointers may be null. A null text counts
// as an empty expression.
int32_t calc_expression(const char* text, double* result, int32_t* ok) {
  Parser ps{text ? text : "", text ? text : ""};
  ps.Blanks();
  double v = 0;
  if (!*ps.p) {
    ps.Fail(DC_CALC_EMPTY);
  } else {
    v = ps.Expr();
    ps.Blanks();
    // Expr stops at the first character it cannot use, so anything left over is an error: "1)" is
    // unbalanced, "2pi" a syntax error at position 1.
    if (*ps.p == ')') ps.Fail(DC_CALC_PARENTHESIS);
    else if (*ps.p) ps.Fail(DC_CALC_SYNTAX);
    // Catches what the single steps let through, such as 10^400 (infinite) or the root of a
    // negative number taken with "^" (not a number).
    if (ps.error == DC_CALC_OK && !std::isfinite(v)) ps.Fail(DC_CALC_DOMAIN);
  }
  tError = ps.error;
  tErrorPos = ps.errorPos;
  if (ok) *ok = ps.error == DC_CALC_OK;
  if (result && ps.error == DC_CALC_OK) *result = RoundDigits(v, tDigits);
  return ps.error;
}

int32_t calc_error(int32_t* code, int32_t* position) {
  if (code) *code = tError;
  if (position) *position = tErrorPos;
  return tError;
}

}  // extern "C"
