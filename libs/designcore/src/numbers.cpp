// Number entries: conversions, rounding, angles in degrees, sorting.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/src/numtext.h"

namespace dc {

// Turns texts into numbers and back, rounds in decimal, computes angles in degrees and sorts
// arrays. ParseNumber and FormatDouble form the shared base: they use from_chars and to_chars,
// which ignore the C locale, so the decimal sign does not change with the user's settings. The
// convert entries wrap the parser and answer 0 for text that is no number. pround also works
// through the decimal text of a value, not through binary arithmetic.
bool ParseNumber(const char* text, bool commaToo, double* out, const char** end) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  std::string s;
  const char* q = p;
  if (*q == '+' || *q == '-') s += *q++;
  bool digits = false;
  while (*q >= '0' && *q <= '9') s += *q++, digits = true;
  if (*q == '.' || (commaToo && *q == ',')) {
    ++q;
    s += '.';
    while (*q >= '0' && *q <= '9') s += *q++, digits = true;
  }
  if (!digits) return false;
  // The exponent counts only if a digit follows. For "5e" the result is 5 and *end stays at the
  // "e".
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    std::string ex = "e";
    if (*e == '+' || *e == '-') ex += *e++;
    if (*e >= '0' && *e <= '9') {
      while (*e >= '0' && *e <= '9') ex += *e++;
      s += ex;
      q = e;
    }
  }
  double v = 0;
  const char* b = s.c_str();
  // from_chars does not accept a leading plus.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.c_str() + s.size(), v);
  // A number outside the range of double, such as "1e999", fails as well, and *out stays
  // untouched.
  if (r.ec != std::errc()) return false;
  *out = v;
  if (end) *end = q;
  return true;
}

std::string FormatDouble(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminator, so the string is built from the two ends.
  return std::string(buf, r.ptr);
}

}  // namespace dc

extern "C" {

int32_t convert_stol(const char* text) {
  if (!text) return 0;
  double v = 0;
  if (!dc::ParseNumber(text, false, &v, nullptr)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  // The limits were dealt with above, so the cast is in range; it drops the fraction towards zero,
  // "-12.7" giving -12.
  return int32_t(v);
}

double convert_stod(const char* text) {
  double v = 0;
  if (text) dc::ParseNumber(text, false, &v, nullptr);
  return v;
}

// The buffer must hold the larger of width and 11 characters plus the terminator; 11 is the length
// of -2147483648. Shorter numbers are padded with blanks on the left.
char* convert_ltos(int32_t value, int32_t width, char* buffer) {
  if (!buffer) return buffer;
  if (width < 0) width = 0;
  if (width > 64) width = 64;
  std::snprintf(buffer, size_t(width > 11 ? width : 11) + 1, "%*d", int(width), int(value));
  return buffer;
}

double pround(double value, int32_t n) {
  if (!std::isfinite(value)) return value;
  int places = n < 0 ? -n : n;
  if (places > 15) places = 15;
  // Round the shortest decimal form of the value, so that 1.005 counts as the
  // half it is written as, not as the binary number just below it.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  size_t e = s.find('e');
  int exp10 = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  // value = 0.d1d2d3... x 10^(exp10 + 1); keep the digits before the
  // (exp10 + 1 + places)-th.
  int keep = exp10 + 1 + places;
  if (keep >= int(digits.size())) return value;  // already a multiple
  // The first digit lies more than one place beyond the last one kept, so even rounding up can't
  // reach it: 0.004 to one place has keep = -1.
  if (keep < 0) return neg ? -0.0 : 0.0;
  bool up = digits[size_t(keep)] >= '5';
  std::string kept = digits.substr(0, size_t(keep));
  // Increment the kept digits when rounding up.
  if (up) {
    // When all kept digits are nines they become zeros and a 1 goes in front: 9.995 to two places
    // turns "999" into "1000" with exp10 raised to 1, which is 10. With keep = 0 there are no
    // digits and the same branch makes 0.5 into 1.
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
    if (i >= 0)
      kept[size_t(i)]++;
    else
      kept.insert(kept.begin(), '1'), ++exp10;
  }
  if (kept.empty()) return neg ? -0.0 : 0.0;
  std::string out = (neg ? "-0." : "0.") + kept + "e" + std::to_string(exp10 + 1);
  double v = 0;
  std::from_chars(out.c_str(), out.c_str() + out.size(), v);
  return v;
}

// Zero counts as positive, so the result is never 0.
double fsgn(double value) { return value < 0 ? -1.0 : 1.0; }

static constexpr double kRad = std::numbers::pi / 180.0;

double sin_deg(double degrees) {
  // Whole multiples of 90 degrees give exact values.
  double m = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its first argument, which is why both signs are tested: -450 leaves -90
  // and gives -1.
  if (m == 0) return 0;
  if (m == 180 || m == -180) return 0;
  if (m == 90 || m == -270) return 1;
  if (m == -90 || m == 270) return -1;
  return std::sin(degrees * kRad);
}

// Goes through sin_deg to share its exact values: cos_deg(90) is sin_deg(180), exactly 0.
double cos_deg(double degrees) { return sin_deg(degrees + 90.0); }
double atan_deg(double value) { return std::atan(value) / kRad; }
double atan2_deg(double y, double x) { return std::atan2(y, x) / kRad; }

// The order of elements that compare equal is not defined, as with qsort.
void sort_quick(void* array, int32_t count, int32_t size, int (*compare)(const void*, const void*)) {
  if (array && count > 1 && size > 0 && compare) std::qsort(array, size_t(count), size_t(size), compare);
}

}  // extern "C"
