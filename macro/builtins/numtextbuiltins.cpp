// Number-text, user-value and entity-identity built-ins: decimal texts of
// 17 significant digits for values, scales and offsets (more precision than
// the machine's 4-byte reals), values coded into hexadecimal digits, the
// expression evaluator's length expressions and user values, and the
// identification number (CADID) of an entity.
#include <cmath>
#include <iterator>
#include <string>

#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

constexpr double kRealMax = 1.7014e38;
constexpr int kDigits = 17;

// The number in a text as the kernel reads it; 0 when it does not parse.
double Number(PCStr text) {
  double v = 0;
  return ParseRealText(text, v) == 0 ? v : 0;
}

// The decimal text of x with `count` significant digits and at least m
// decimals (m < 0: none asked), never in exponent form; always with a ".".
std::string NumberText(double x, int count, int m) {
  std::string out;
  if (x < 0) out += '-';
  double a = std::fabs(x);
  const double h = std::pow(10.0, 1 - count) / 2;
  int last;  // the last printed position: 0 units, 1 first decimal, ...
  double v;
  if (a + h >= 1) {
    int k = 1;
    double mant = a;
    while (mant + h >= 10 && k < 400) mant /= 10, ++k;
    last = k < count ? count - k : 0;
    v = a + std::pow(10.0, -last) / 2;
  } else if (a > 1e-6) {
    last = count - int(std::floor(std::log10(a)));
    if (m >= 0 && last > m) last = m;
    v = a + std::pow(10.0, -last) / 2;
  } else {
    last = 0;
    v = 0;
  }
  // Integer digits, most significant first.
  double ip = std::floor(v);
  std::string digits;
  if (ip < 1) {
    digits = "0";
  } else {
    for (int guard = 0; ip >= 1 && guard < 400; ++guard) {
      const double q = std::floor(ip / 10);
      digits.insert(digits.begin(), char('0' + int(ip - q * 10)));
      ip = q;
    }
  }
  out += digits;
  out += '.';
  double frac = v - std::floor(v);
  int written = 0;
  for (; written < last; ++written) {
    frac *= 10;
    int d = int(std::floor(frac));
    if (d > 9) d = 9;
    out += char('0' + d);
    frac -= d;
  }
  for (; written < m; ++written) out += '0';
  return out;
}

// B93: entity -> long CADID.
void B93(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(at, e);
  VmPushLong(EntGetCadid(e));
}
// B94, B158: by reference entity: a CADID given, or taken away, and stored.
void B94(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(at, e);
  if (EntGetCadid(e) == 0 && EntAssignCadid(e)) VmPokeEnt(at, e);
}
void B158(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(at, e);
  if (EntClearCadid(e)) VmPokeEnt(at, e);
}

// B96: string text, integer mode, by reference real value, by reference
// char marked -> integer error flag. Metric unit systems only.
void B96(int16_t&) {
  const int32_t marked = VmPopLong(), value = VmPopLong();
  const int16_t mode = VmPopInt16();
  int16_t cap = 0;
  const int32_t at = VmPopStrRef(&cap);
  if (VmStopped()) return;
  Str255 t;
  VmPeekStr(at, t, 255);
  const bool lead = t.len() > 0 && (t[1] == '?' || t[1] == '=');
  double v = VmPeekReal(value);
  bool isExpr = false;
  const int16_t f = KernelGlobals->UnitFormat;
  const bool metric = f == 3 || (f >= 6 && f <= 10);
  const int16_t err = metric ? EvalLengthExpr(t, mode, v, isExpr) : 0;
  if (metric) {
    VmPokeReal(value, float(std::fmax(-kRealMax, std::fmin(kRealMax, v))));
    VmPutStrVar(at, cap, t.view());
  }
  VmPokeByte(marked, metric && lead ? 1 : 0);
  VmPushInt(err);
}

// B122: reals lo, hi, integers digits, ignored, strings scale, offset
// (bare addresses). Fits the scale to the hexadecimal field.
void B122(int16_t&) {
  Str255 offsetText, scaleText;
  const int32_t offsetAt = VmPopStrAddr(offsetText, 255);
  const int32_t scaleAt = VmPopStrAddr(scaleText, 255);
  VmPopInt16();
  const int16_t digits = VmPopInt16();
  const double hi = VmPopReal(), lo = VmPopReal();
  if (VmStopped()) return;
  double s = Number(scaleText);
  const double range = hi - lo;
  if (range * s > 1e-12) {
    if (digits < std::log(range * s) / std::log(16.0)) s = (std::pow(16.0, digits) - 1) / range;
  } else {
    s = 0;
  }
  const double offset = -(lo * s);
  VmPokeStr(scaleAt, Str255(NumberText(s, kDigits, -1)));
  VmPokeStr(offsetAt, Str255(NumberText(offset, kDigits, -1)));
}

// B123: real v, strings scale, offset, integer digits, string result
// (bare addresses): v coded into `digits` hexadecimal digits.
void B123(int16_t&) {
  const int32_t resultAt = VmPopLong();
  const int16_t digits = VmPopInt16();
  Str255 offsetText, scaleText;
  VmPopStrAddr(offsetText, 255);
  VmPopStrAddr(scaleText, 255);
  const double v = VmPopReal();
  if (VmStopped()) return;
  const int n = digits < 0 ? 0 : digits > 16 ? 16 : digits;
  const double top = std::pow(16.0, n) - 1;
  double p = std::trunc(v * Number(scaleText) + Number(offsetText) + 0.5);
  if (p > top) p = top;
  p /= std::pow(16.0, n - 1);
  std::string out;
  for (int i = 0; i < n; ++i) {
    const double d = std::trunc(p);
    out += d >= 0 && d <= 9 ? char('0' + int(d)) : d >= 10 && d <= 15 ? char('A' + int(d) - 10) : '*';
    p = (p - d) * 16;
  }
  VmPokeStr(resultAt, Str255(out));
}

// B124: string text (bare address), real v: text := its number + v. The
// sum keeps at least the decimals the text's "." position asks.
void B124(int16_t&) {
  const double v = VmPopReal();
  Str255 t;
  const int32_t at = VmPopStrAddr(t, 255);
  if (VmStopped()) return;
  const size_t dot = t.view().find('.');
  int m = dot == std::string_view::npos ? t.len() : int(dot) + 1;
  if (m >= 100) m = 0;
  VmPokeStr(at, Str255(NumberText(Number(t) + v, kDigits, m)));
}

// B167: integer n, real v. B168: integer n -> real.
void B167(int16_t&) {
  const float v = VmPopReal();
  const int16_t n = VmPopInt16();
  if (VmStopped()) return;
  ExprSetValue(n, v);
}
void B168(int16_t&) { VmPushReal(ExprGetValue(VmPopInt16())); }

using enum VmTable;
const TVmBuiltin kNumberTexts[] = {
    {B, 93, B93, "EntGetCadid"},      {B, 94, B94, "EntAssignCadid"},  {B, 96, B96, "EvalLengthExpr"},
    {B, 122, B122, "HexScaleFit"},    {B, 123, B123, "HexCode"},       {B, 124, B124, "TextSum"},
    {B, 158, B158, "EntClearCadid"},  {B, 167, B167, "ExprSetValue"},  {B, 168, B168, "ExprGetValue"},
};

}  // namespace

void VmRegisterNumberTextBuiltins() { VmRegisterBuiltins(kNumberTexts, int(std::size(kNumberTexts))); }
