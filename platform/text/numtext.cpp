// Numbers as text with a point whatever the process's locale: the pair of
// platform/text/numtext.h over std::to_chars and std::from_chars.
#include "platform/text/numtext.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <system_error>

namespace plat {
namespace {

// Formats and reads numbers without the process's locale. The Num writers handle nan and infinity
// first, let std::to_chars write into a local buffer and, where a width is given, pad on the left
// here; text longer than the width is kept whole. NumOr and NumStrtod build on NumParse, which
// reports success by the count of characters taken. PrintfC and SnprintfC instead switch the
// calling thread's locale around vsnprintf.
std::string Padded(const char* b, const char* e, int width) {
  std::string s(b, e);
  if (width > 0 && int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
  return s;
}

// The texts printf gives where to_chars has no digits to write.
bool NotFinite(double v, std::string& out) {
  // printf writes the sign of a nan, which no comparison can show, so signbit is asked. For a
  // finite number the result is false and out stays as it was.
  if (std::isnan(v)) out = std::signbit(v) ? "-nan" : "nan";
  else if (std::isinf(v)) out = v < 0 ? "-inf" : "inf";
  else return false;
  return true;
}

// Runs vsnprintf with this thread's numbers in the C locale and puts the
// thread's own locale back after it.
int VsnprintfC(char* buffer, size_t size, const char* format, va_list args) {
  // Created once and kept for the life of the process. uselocale acts on the calling thread alone,
  // so other threads keep formatting in their own locale.
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t had = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  const int n = std::vsnprintf(buffer, size, format, args);
  if (c) uselocale(had);
  return n;
}

}  // namespace

std::string NumFixed(double v, int decimals, int width) {
  std::string special;
  if (NotFinite(v, special)) return Padded(special.data(), special.data() + special.size(), width);
  // A negative count means 6, as a negative precision does in printf.
  if (decimals < 0) decimals = 6;
  // The largest double has 309 digits before the point; with sign and point that leaves room for
  // 89 decimals.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return Padded("0", "0" + 1, width);
  return Padded(buf, r.ptr, width);
}

std::string NumGeneral(double v, int precision, int width) {
  std::string special;
  if (NotFinite(v, special)) return Padded(special.data(), special.data() + special.size(), width);
  if (precision < 0) precision = 6;
  // As with %g, precision 0 counts as 1. Precision is significant digits here, not decimals:
  // 1234567 with 6 gives "1.23457e+06".
  if (precision == 0) precision = 1;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
  if (r.ec != std::errc()) return Padded("0", "0" + 1, width);
  return Padded(buf, r.ptr, width);
}

std::string NumScientific(double v, int decimals) {
  std::string special;
  if (NotFinite(v, special)) return special;
  if (decimals < 0) decimals = 6;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string NumShortest(double v) {
  std::string special;
  if (NotFinite(v, special)) return special;
  // The shortest form of a double takes far fewer than 64 characters, so the result needs no error
  // check.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

size_t NumParse(std::string_view s, double& v) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                          s[i] == '\f' || s[i] == '\v'))
    ++i;
  size_t start = i;
  if (i < s.size() && s[i] == '+') {
    // from_chars takes no '+'; "+-1" is no number either.
    if (i + 1 < s.size() && s[i + 1] == '-') return 0;
    ++start;
  }
  double got = 0;
  auto r = std::from_chars(s.data() + start, s.data() + s.size(), got, std::chars_format::general);
  // Nothing was consumed, so no number starts here. Text after a number is no error: "1,5" gives 1
  // and a count of 1.
  if (r.ptr == s.data() + start) return 0;
  if (r.ec == std::errc::result_out_of_range) {
    // As strtod: a huge value is infinite, a tiny one 0, with its sign.
    const bool neg = s[start] == '-';
    const char* e = std::find_if(s.data() + start, r.ptr, [](char c) { return c == 'e' || c == 'E'; });
    const bool tiny = e != r.ptr && e + 1 < r.ptr && e[1] == '-';
    got = tiny ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
  } else if (r.ec != std::errc()) {
    return 0;
  }
  v = got;
  // Counted from the start of s, not from start, so " +2.5mm" gives 5.
  return size_t(r.ptr - s.data());
}

double NumOr(std::string_view s, double fallback) {
  double v = fallback;
  return NumParse(s, v) ? v : fallback;
}

double NumStrtod(const char* s, char** end) {
  double v = 0;
  size_t n = NumParse(std::string_view(s, std::strlen(s)), v);
  // With no number n is 0 and *end is s itself, before any leading blanks, which is how a caller
  // tells failure from a real 0.
  if (end) *end = const_cast<char*>(s + n);
  return n ? v : 0.0;
}

std::string PrintfC(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first formatting pass uses up args, so a second pass needs its own copy, made beforehand.
  va_copy(again, args);
  const int n = VsnprintfC(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  // n leaves out the closing zero: 255 characters fit in small, 256 do not.
  if (n >= 0 && size_t(n) < sizeof small) {
    out.assign(small, size_t(n));
  } else if (n > 0) {
    // One more byte for the zero vsnprintf writes, cut off again afterwards: a text of 300 is
    // formatted into 301 bytes. A negative n skips both branches and gives an empty string.
    out.resize(size_t(n) + 1);
    VsnprintfC(out.data(), out.size(), format, again);
    out.resize(size_t(n));
  }
  va_end(again);
  return out;
}

int SnprintfC(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = VsnprintfC(buffer, size, format, args);
  va_end(args);
  // The full length the text needs, so a result of size or more means that it was cut.
  return n;
}

}  // namespace plat
