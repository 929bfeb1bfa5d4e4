// Dimension texts in the ten unit forms (dimtext.h). Rounding adds 0.5 and
// cuts towards zero, on the length's absolute value.
#include "libs/drawdir/src/dimtext.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/drawdir/src/internal.h"
#include "platform/text/numtext.h"

namespace drawdir {

namespace {

// Millimetres in one length unit: a unit is 1/32 inch, so 32 units make an inch, 384 a foot, and
// 384 * 0.79375 = 304.8 mm.
constexpr double kMmPerUnit = 0.79375;
// Largest 32-bit signed value. LengthText compares against it before rounding, because converting
// a double that does not fit in long is undefined; longer lengths are written in exponent form
// instead.
constexpr double kHuge = 2147483647.0;

// Rounds halves up for values from zero on. Form9 also passes slightly negative remainders, down
// to -0.5, and these come out as 0.
long Round(double v) { return long(std::trunc(v + 0.5)); }

std::string Fmt(const char* f, long a) {
  char b[64];
  std::snprintf(b, sizeof b, f, a);
  return b;
}
std::string Fmt(const char* f, long a, long b) {
  char t[64];
  std::snprintf(t, sizeof t, f, a, b);
  return t;
}
// A number in its written format, with a point whatever the process's
// locale: the drawing's dimension texts are the same under every locale.
std::string FmtD(const char* f, double a) { return plat::PrintfC(f, a); }

// Cuts the text to size - 1 characters and always terminates it: "12.5" into 4 bytes leaves "12.".
// A null buffer or a size below 1 is left untouched.
void Put(const std::string& s, char* buf, int size) {
  if (!buf || size <= 0) return;
  size_t n = s.size() < size_t(size - 1) ? s.size() : size_t(size - 1);
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
}

std::string Trimmed(std::string s) {
  char b[64];
  Put(s, b, sizeof b);
  VXDimTrimZeros(b);
  return b;
}

// The count is narrowed to 32 bits, which holds because LengthText has already turned away
// anything from kHuge up.
std::string Fixed(long n, int decimals) {
  char b[64];
  VXDimFixedText(b, sizeof b, int32_t(n), decimals);
  return b;
}

// The reduced fraction of n 32nds, " a/b" (empty for none).
std::string Fraction(long n) {
  // Without this return the loop would halve 0/32 down to " 0/1".
  if (n == 0) return "";
  // Halving stops at the first odd number: 24/32 becomes 12/16, 6/8, then " 3/4".
  long d = 32;
  while (n % 2 == 0 && d % 2 == 0) n /= 2, d /= 2;
  return Fmt(" %ld/%ld", n, d);
}

// A count of thousandths as decimal text: "w.ddd" trimmed, or the fixed
// decimals; below one whole unit "0." and the decimals.
std::string Thousandths(long n, const DimUnits& u, bool wholeAlone) {
  // Fixed decimals take precedence over wholeAlone: 2000 with two decimals is "2.00", not "2".
  if (u.fixed) return Fixed(n, u.decimals);
  if (wholeAlone && n % 1000 == 0) return Fmt("%0.1ld", n / 1000);
  // The remainder is padded to three digits, so 2050 gives "2.050" and, trimmed, "2.05"; unpadded
  // it would read as 2.5.
  return Trimmed(Fmt("%0.1ld.%03ld", n / 1000, n % 1000));
}

const char* Mark(const DimUnits& u, const char* m) { return u.noMarks ? "" : m; }

// Splits millimetres into metres, centimetres and a rest: 1234 gives 1, 23 and 4, written "1.23"
// and the raised digit with code 252.
std::string Form9(double v, const DimUnits& u) {
  // Dividing the rounded value carries upwards: 1999.7 counts as 2000, so m is 2 and the remainder
  // -0.3 later rounds to 0 instead of leaving 99 cm and 10 mm.
  long m = Round(v) / 1000;
  v -= 1000.0 * m;
  long c = Round(v) / 10;
  v -= 10.0 * c;
  long mm, half = 0;
  if (u.halfMm) {
    mm = long(std::trunc(v));
    // Hundredths of a millimetre past the whole one: up to 25 are dropped, 26 to 75 count as a
    // half, more give the next millimetre. 4.3 becomes 4 and a half, 4.8 becomes 5.
    long h = Round((v - mm) * 100);
    if (h > 75) ++mm;
    else if (h > 25) half = 5;
  } else {
    mm = Round(v);
  }
  // A rounded 10 mm is a centimetre more, 100 cm a metre more.
  if (mm >= 10) mm -= 10, ++c;
  if (c >= 100) c -= 100, ++m;
  if (mm < 0) mm = 0;
  std::string s;
  if (m > 0) s += Fmt("%ld.", m);
  if (c > 0) {
    // Centimetres after metres take two digits: 1050 mm is "1.05", not "1.5".
    if (c < 10 && m > 0) s += "0";
    s += Fmt("%ld", c);
  } else {
    s += m > 0 ? "00" : "0";
  }
  // Metres and centimetres name no unit: the raised millimetre digit marks
  // the form. Only a centimetre-only or a millimetre-only text names its unit.
  const char* unit = m == 0 && c > 0 ? " cm" : "";
  if (m > 0 || c > 0) {
    // Raised digits: codes 249 to 255 for 1 to 7 mm; 8 and 9 as plain digits.
    if (mm > 0) s += mm <= 7 ? std::string(1, char(248 + mm)) : Fmt("%ld", mm);
    if (half && u.halfMm) s += char(253);
  } else {
    s += Fmt("%ld", mm);
    if (half && u.halfMm) s += Fmt("%ld", half);
    if (mm > 0 || half) unit = " mm";
  }
  return s + Mark(u, unit);
}

// The sign is dropped here, and a form outside 0 to 9 gives an empty text. Each form first tests
// the very value it is about to round against kHuge.
std::string LengthText(double length, const DimUnits& u) {
  double L = std::fabs(length);
  const double mm = L * kMmPerUnit;
  switch (u.form) {
    case 0:
    case 1: {
      if (L + 0.5 >= kHuge) return FmtD("%le", L / 384) + Mark(u, "'");
      // 2000 units are 5 feet, 2 inches and 16/32: 5'-2 1/2" in form 0 and 5'-2.50" in form 1.
      long n = Round(L), feet = n / 384, inches = (n % 384) / 32, frac = n % 32;
      std::string s;
      if (u.form == 0) {
        s = feet > 0 ? Fmt("%ld", feet) + Mark(u, "'") + Fmt("-%ld", inches) : Fmt("%ld", inches);
        return s + Fraction(frac) + Mark(u, "\"");
      }
      if (feet > 0) s = Fmt("%ld", feet) + Mark(u, "'");
      // A fraction after 0 inches is kept (5'-0.50").
      if (inches != 0 || frac != 0 || feet == 0) {
        if (feet > 0) s += "-";
        s += Fmt("%ld", inches);
        // Two digits keep 1/32 as ".03". The largest fraction, 31/32, rounds to 97, so there is
        // never a carry into the inches.
        if (frac != 0) s += Fmt(".%0.2ld", Round(frac / 32.0 * 100));
        s += Mark(u, "\"");
      }
      return s;
    }
    case 2:
    case 5: {
      const double unit = u.form == 2 ? 384 : 32;
      const char* mark = u.form == 2 ? "'" : "\"";
      // The limit applies to the thousandths, which are what gets rounded, so exponent form starts
      // at a thousandth of the length one might expect.
      if (L / unit * 1000 + 0.5 >= kHuge) return FmtD("%le", L / unit) + Mark(u, mark);
      return Thousandths(Round(L / unit * 1000), u, false) + Mark(u, mark);
    }
    case 3:
      if (mm + 0.5 >= kHuge) return FmtD("%le", mm / 1000) + Mark(u, " m");
      // Whole millimetres are already thousandths of a metre, so no further scaling is needed.
      return Thousandths(Round(mm), u, false) + Mark(u, " m");
    case 4: {
      if (L + 0.5 >= kHuge) return FmtD("%le", L / 32) + Mark(u, "\"");
      long n = Round(L);
      return Fmt("%ld", n / 32) + Fraction(n % 32) + Mark(u, "\"");
    }
    case 6:
    case 7: {
      // Thousandths of a centimetre or of a millimetre per unit: 2000 units give 158750, written
      // "158.75 cm", or 1587500, written "1587.50 mm".
      const double t = L * (u.form == 6 ? 79.375 : 793.75);
      const char* unit = u.form == 6 ? " cm" : " mm";
      if (t + 0.5 >= kHuge) return FmtD("%le", t / 1000) + Mark(u, unit);
      return Thousandths(Round(t), u, true) + Mark(u, unit);
    }
    case 8: {
      if (mm + 0.5 >= kHuge) return FmtD("%le", mm / 1000) + Mark(u, " m");
      double v = mm;
      const char* unit;
      // The unit is chosen on rounded values, so 999.6 mm becomes "1 m" rather than a centimetre
      // text. From there v holds thousandths of the chosen unit: 25.4 mm is 2540, "2.54 cm".
      if (Round(v) >= 1000) unit = " m";
      else if (Round(v * 100) >= 1000) unit = " cm", v *= 100;
      else unit = " mm", v *= 1000;  // also below one millimetre
      if (v + 0.5 >= kHuge) return FmtD("%le", v / 1000) + Mark(u, unit);
      return Thousandths(Round(v), u, true) + Mark(u, unit);
    }
    case 9:
      if (mm + 0.5 >= kHuge) return FmtD("%le", mm / 1000) + Mark(u, " m");
      return Form9(mm, u);
    default:
      return "";
  }
}

// T must have the width of the stored field, as its bytes are copied raw. A negative offset, or a
// field that would run past the record, yields zero.
template <class T>
T Field(const VXVoxtVar1& s, const char* name) {
  int off = SettingsRecordOffset(false, name);
  T v{};
  if (off >= 0 && off + int(sizeof v) <= int(sizeof s.bytes)) std::memcpy(&v, s.bytes + off, sizeof v);
  return v;
}

}  // namespace

// Fields that cannot be read come back as zero, which means form 0 with marks and without fixed
// decimals.
DimUnits DimUnitsOf(const VXVoxtVar1& s) {
  DimUnits u;
  u.form = Field<int16_t>(s, "dimUnitForm");
  u.noMarks = Field<uint8_t>(s, "dimNoMarks") != 0;
  u.fixed = Field<uint8_t>(s, "dimFixedDecimals") != 0;
  u.decimals = Field<int16_t>(s, "dimDecimals");
  u.halfMm = Field<uint8_t>(s, "dimHalfMm") != 0;
  return u;
}

void VXDimLengthText(double length, char* buf, int size, const DimUnits& u) { Put(LengthText(length, u), buf, size); }

// A tolerance of zero or less gets a zero text built by hand, without a digit before the point in
// form 3: ".00 m" with two fixed decimals, ".0 m" without fixed ones. This happens when only one
// of a dimension's two tolerances is set.
void VXDimTolText(double tol, char* buf, int size, const DimUnits& u) {
  if (tol > 0) {
    VXDimLengthText(tol, buf, size, u);
    return;
  }
  // The form indexes kMarks below, so it has to be within 0 to 9 by then.
  if (u.form < 0 || u.form > 9) {
    Put("", buf, size);
    return;
  }
  const int d = u.decimals < 0 ? 0 : u.decimals > 3 ? 3 : u.decimals;
  const char* prefix = u.form == 0 || u.form == 4 ? "" : ".";
  std::string s;
  if (u.fixed && d >= 1) s = prefix + std::string(size_t(d), '0');
  else if (u.fixed) s = "0";
  else s = std::string(prefix) + "0";
  static const char* const kMarks[10] = {"\"", "\"", "\"", " m", "\"", "\"", " cm", " mm", " mm", ""};
  s += Mark(u, kMarks[u.form]);
  Put(s, buf, size);
}

double VXDimTextWidth(const char* text, double size, const VXFontInfo& f) {
  if (!text || f.height == 0) return 0;
  // Without a valid width table every character counts as charWidth wide. Both ways scale font
  // units to the text size by size / height, hence the zero test above.
  if (!f.valid) return double(f.charWidth) / f.height * double(std::strlen(text)) * size;
  int64_t sum = 0;
  // The cast matters where char is signed: the raised digits and the plus-minus sign have codes
  // from 128 up and would index before the table.
  for (const char* p = text; *p; ++p) sum += f.widths[static_cast<uint8_t>(*p)];
  return double(sum) / f.height * size;
}

// Leaves no decimals or at least two: "3.000" becomes "3", "2.500" becomes "2.50", "2.125" stays.
// A text that comes in as "2.5" grows by one character, so the buffer needs room for it.
void VXDimTrimZeros(char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  const char* point = std::strchr(text, '.');
  if (!point) return;  // whole numbers keep their zeros
  while (n > 1 && text[n - 1] == '0') text[--n] = 0;
  size_t p = size_t(point - text);
  // A single decimal left gets its zero back; a bare point is removed by the next line.
  if (n == p + 2) text[n++] = '0', text[n] = 0;
  if (n == p + 1) text[--n] = 0;
}

// Writes count / 1000 and keeps trailing zeros; decimals outside 0 to 3 are clamped so that they
// index kForms. 1234 with two decimals is "1.23".
void VXDimFixedText(char* buf, int size, int32_t count, int decimals) {
  const int d = decimals < 0 ? 0 : decimals > 3 ? 3 : decimals;
  static const char* const kForms[4] = {"%.0lf", "%.1lf", "%02.02lf", "%03.03lf"};
  Put(FmtD(kForms[d], count / 1000.0), buf, size);
}

}  // namespace drawdir
