// Lengths, areas and volumes as text.
#include "kernel/base/measures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

namespace {

constexpr double kLimit = 2147483647.0;  // whole values from here on overflow
constexpr double kHuge = 1e35;           // from here on the text is message 1324
constexpr int kMsgTooLarge = 1324;

const char* const kUnitNames[5] = {"m", "cm", "mm", "'", "\""};
enum { kUnitM, kUnitCm, kUnitMm, kUnitFoot, kUnitInch };

const TKernelGlobals& G() {
  static const TKernelGlobals kNone{};
  return KernelGlobals ? *KernelGlobals : kNone;
}

// Round to the nearest whole number, halves to even (the default rounding
// mode). Values beyond the 64-bit range are held at its edge, and callers
// test their limits before they round.
int64_t Round(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return -INT64_MAX;
  return int64_t(std::nearbyint(v));
}

std::string Msg(int n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

std::string Real(double v) {
  Str255 t;
  RealToStr(t, float(v));
  return t.str();
}

std::string Int(int64_t v) { return std::to_string(v); }

// The three length formatters share one writer; what sets them apart is
// this table, one row per formatter (LenFormat, LenFormatEdit, TagLenFormat).
struct TLenStyle {
  bool msgUnits;         // metric unit texts: a blank and message 91, 92 or 93
  bool decRoundNoZero;   // DecRound puts no "0" before a leading point
  bool round2;           // three decimals are rounded to two before the trims
  bool metres9;          // format 9 always counts metres: 1.23.4, 0.00.0
  bool cmWithoutMarks;   // format 8 without unit marks is always in centimetres
  bool wholeFeetDash;    // format 1 without unit marks writes whole feet as 12-0,
                         // which reads back as feet, not as inches
  int8_t written[11];    // the format written for each format; -1: empty text
};

const TLenStyle kLenStyles[] = {
    // plain texts of lengths
    {false, false, false, false, false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    // edit fields: unit words, format 10 as millimetres with decimals
    {true, true, false, true, true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7}},
    // measure tags: two decimals, no fraction formats, format 9 as metres
    {true, false, true, true, true, false, {-1, -1, 2, 3, -1, 5, 6, 7, 8, 3, -1}},
};
enum TLenStyleId { kStylePlain, kStyleEdit, kStyleTag };

const TLenStyle* Style = &kLenStyles[kStylePlain];  // the formatter at work

// The metric unit texts: a blank and the unit name (or unit word).
std::string Metric(int unit) {
  if (Style->msgUnits) return " " + Msg(91 + unit - kUnitM);
  return std::string(" ") + kUnitNames[unit];
}

// Appends t unless unit marks are off.
void Mark(std::string& s, const std::string& t) {
  if (!G().NoUnitMarks) s += t;
}

// D(v): Round(v) with at least four digits and "." before the last three.
std::string D(double v) {
  std::string t = Int(Round(v));
  while (t.size() < 4) t.insert(t.begin(), '0');
  t.insert(t.size() - 3, ".");
  return t;
}

void DropTrailingZeros(std::string& t) {
  while (!t.empty() && t.back() == '0' && t.find('.') != std::string::npos) t.pop_back();
}

int DecimalsLeft(const std::string& t) {
  size_t p = t.find('.');
  return p == std::string::npos ? -1 : int(t.size() - p - 1);
}

void DecRoundStd(std::string& t, bool area);
void Round2Decimals(std::string& t);

// The decimal texts' first step: DecRound rounds to DecDigits decimals and
// ends the trimming (true); otherwise the tag formatter first rounds the
// three decimals to two.
bool DecRoundOrRound2(std::string& t) {
  if (G().DecRound) {
    DecRoundStd(t, Style->decRoundNoZero);
    return true;
  }
  if (Style->round2) Round2Decimals(t);
  return false;
}

// The three trims of decimal texts; DecRound replaces them.
void TrimAll(std::string& t) {
  if (DecRoundOrRound2(t)) return;
  DropTrailingZeros(t);
  if (!t.empty() && t.back() == '.') t.pop_back();
}

void TrimTwo(std::string& t) {
  if (DecRoundOrRound2(t)) return;
  DropTrailingZeros(t);
  int n = DecimalsLeft(t);
  if (n == 1) t += "0";
  if (n == 0) t += "00";
}

void TrimMetric(std::string& t) {
  if (DecRoundOrRound2(t)) return;
  DropTrailingZeros(t);
  int n = DecimalsLeft(t);
  if (n == 1) t += "0";
  if (n == 0) t.pop_back();
}

int ClampedDecDigits() {
  int d = G().DecDigits;
  return d < 0 ? 0 : d > 3 ? 3 : d;
}

void DecRoundStd(std::string& t, bool area) {
  int d = ClampedDecDigits();
  int k = 3 - d;
  std::string digits;
  for (char c : t)
    if (c != '.') digits += c;
  Str255 num(digits);
  int32_t n = 0;
  if (StrToLongInt(num, n) != 0 || n <= 0) {
    t = "0";
    return;
  }
  int64_t div = Round(Pow10f(float(k)));
  int64_t r = n % div;
  int64_t whole = n / div;
  if (Round(double(r) / double(Pow10f(float(k - 1)))) > 4) ++whole;
  t = Int(whole);
  if (d > 0) {
    while (int(t.size()) < d) t.insert(t.begin(), '0');
    t.insert(t.size() - d, ".");
    if (!area && t[0] == '.') t.insert(t.begin(), '0');
  }
}

// A text with three decimals rounded to two: the number without its point,
// its last digit dropped and rounded up from 5; 0 and less give "0".
void Round2Decimals(std::string& t) {
  std::string digits;
  for (char c : t)
    if (c != '.') digits += c;
  Str255 num(digits);
  int32_t n = 0;
  if (StrToLongInt(num, n) != 0 || n <= 0) {
    t = "0";
    return;
  }
  int64_t r = n / 10 + (n % 10 >= 5 ? 1 : 0);
  t = Int(r);
  while (t.size() < 2) t.insert(t.begin(), '0');
  t.insert(t.size() - 2, ".");
  if (t[0] == '.') t.insert(t.begin(), '0');
}

// The reduced fraction of f thirty-seconds (1..31).
std::string Fraction(int64_t f) {
  int64_t a = f, b = 32;
  while (a % 2 == 0 && b % 2 == 0) a /= 2, b /= 2;
  return Int(a) + "/" + Int(b);
}

// The overflow text: the real text of amount and the unit text, or 1324.
std::string Overflow(double amount, const std::string& unit) {
  if (!(std::fabs(amount) < kHuge)) return Msg(kMsgTooLarge);
  std::string s = Real(std::fabs(amount));
  Mark(s, unit);
  return s;
}

// Formats 0, 1 and 4 share the split into feet, inches and thirty-seconds.
std::string FeetInchesFraction(double L) {
  if (!(L < kLimit)) return Overflow(L / 384, kUnitNames[kUnitFoot]);
  int64_t n = Round(L);
  int64_t F = n / 384, r = n % 384, I = r / 32, f = r % 32;
  std::string s;
  if (F > 0) {
    s = Int(F);
    Mark(s, kUnitNames[kUnitFoot]);
    s += "-";
  }
  s += Int(I);
  if (f != 0) s += " " + Fraction(f);
  Mark(s, kUnitNames[kUnitInch]);
  return s;
}

std::string FeetDecimalInches(double L) {
  if (!(L < kLimit)) return Overflow(L / 384, kUnitNames[kUnitFoot]);
  int64_t n = Round(L);
  int64_t F = n / 384, r = n % 384, I = r / 32, f = r % 32;
  std::string s;
  if (F > 0) {
    s = Int(F);
    Mark(s, kUnitNames[kUnitFoot]);
  }
  if (r == 0) {
    if (F > 0 && Style->wholeFeetDash && G().NoUnitMarks) s += "-0";
    return s;
  }
  if (F > 0) s += "-";
  s += Int(I);
  if (f > 0) {
    std::string h = Int(Round(double(f) / 32 * 100));
    if (h.size() < 2) h.insert(h.begin(), '0');
    s += "." + h;
  }
  Mark(s, kUnitNames[kUnitInch]);
  return s;
}

std::string InchesFraction(double L) {
  if (!(L < kLimit)) return Overflow(L / 32, kUnitNames[kUnitInch]);
  int64_t n = Round(L);
  std::string s = Int(n / 32);
  if (n % 32 > 0) s += " " + Fraction(n % 32);
  Mark(s, kUnitNames[kUnitInch]);
  return s;
}

// A decimal format: v in thousandths of the displayed unit.
template <typename Trim>
std::string Decimal(double v, Trim trim, const std::string& unit) {
  if (!(v < kLimit)) return Overflow(v / 1000, unit);
  std::string s = D(v);
  trim(s);
  Mark(s, unit);
  return s;
}

std::string MetricBySize(double L) {
  float mm = float(L * kMmPerUnit);
  float v;
  int u;
  if (Style->cmWithoutMarks && G().NoUnitMarks) {
    v = mm * 100.0f, u = kUnitCm;  // no unit shows which one, so always centimetres
  } else if (Round(mm) >= 1000) {
    v = mm, u = kUnitM;
  } else if (Round(double(float(mm * 100.0f))) >= 1000) {
    v = mm * 100.0f, u = kUnitCm;
  } else {
    v = mm * 1000.0f, u = kUnitMm;
  }
  if (!(v < kLimit)) return Overflow(mm / 1000.0, Metric(kUnitM));
  std::string s = D(v);
  if (!DecRoundOrRound2(s)) {
    DropTrailingZeros(s);
    int n = DecimalsLeft(s);
    if (n == 1) s += "0";
    if (n == 0) {
      if (u == kUnitM)
        s += "00";
      else
        s.pop_back();
    }
  }
  Mark(s, Metric(u));
  return s;
}

// Format 9's split into metres, centimetres, a millimetre digit and a half digit.
struct TMmSplit {
  int64_t M = 0, C = 0, Dg = 0, H = 0;
};

bool SplitMm(float mm, TMmSplit& p) {
  if (!(2.0 * double(mm) < kLimit)) return false;
  if (G().HalfMmDigit) {
    int64_t n = Round(2.0 * double(mm));
    p.M = n / 2000;
    int64_t r = n % 2000;
    p.C = r / 20;
    int64_t q = r % 20;
    p.Dg = q / 2;
    p.H = q % 2 ? 5 : 0;
  } else if (G().Round5mm) {
    int64_t n = Round(double(mm) / 5);
    p.M = n / 200;
    int64_t r = n % 200;
    p.C = r / 2;
    p.Dg = r % 2 ? 5 : 0;
  } else {
    int64_t n = Round(mm);
    p.M = n / 1000;
    p.C = (n % 1000) / 10;
    p.Dg = n % 10;
  }
  return true;
}

// Step 3 of format 9: the millimetre digit and the half digit.
void MmDigits(std::string& s, const TMmSplit& p, bool dimFlag) {
  if (dimFlag) {
    if (p.Dg > 0) s += char(200 + p.Dg);
    if (p.H > 0 && G().HalfMmDigit) s += char(205);
  } else {
    if (p.M > 0 || p.C > 0) s += ".";
    s += Int(p.Dg);
    if (p.H > 0 && G().HalfMmDigit) s += "5";
  }
}

std::string MetresCentimetres(double L, bool dimFlag) {
  float mm = float(L * kMmPerUnit);
  TMmSplit p;
  if (!SplitMm(mm, p)) return Overflow(mm / 1000.0, Metric(kUnitM));
  std::string s, u;
  if (p.M > 0) {
    u = Metric(kUnitM);
    s = Int(p.M) + ".";
  }
  if (p.C > 0) {
    if (p.M > 0 && p.C < 10) s += "0";
    s += Int(p.C);
    if (p.M == 0) u = Metric(kUnitCm);
  } else {
    s += p.M > 0 ? "00" : "0";
  }
  MmDigits(s, p, dimFlag);
  if (p.M == 0 && p.C == 0 && p.Dg > 0) u = Metric(kUnitMm);
  Mark(s, u);
  return s;
}

std::string Metres9(double L, bool dimFlag) {
  float mm = float(L * kMmPerUnit);
  TMmSplit p;
  if (!SplitMm(mm, p)) return Overflow(mm / 1000.0, Metric(kUnitM));
  if (Style->metres9) {
    // Every part is written: 1.23.4, 0.03.4, 0.00.0.
    std::string s = Int(p.M) + ".";
    if (p.C > 0) {
      if (p.C < 10) s += "0";
      s += Int(p.C);
    } else {
      s += "00";
    }
    if (dimFlag) {
      MmDigits(s, p, true);  // the raised millimetre digit
    } else {
      s += "." + Int(p.Dg);
      if (p.H > 0 && G().HalfMmDigit) s += "5";
    }
    Mark(s, Metric(kUnitM));
    return s;
  }
  std::string s, u;
  if (p.M > 0) {
    u = Metric(kUnitM);
    s = Int(p.M) + ".";
  } else {
    s = "0.";
  }
  if (p.C > 0) {
    if (p.C < 10) s += "0";
    s += Int(p.C);
    u = Metric(kUnitM);
  } else {
    s += p.M > 0 ? "00" : "0";
  }
  bool mmOnly = p.M == 0 && p.C == 0 && p.Dg > 0;
  if (mmOnly) s = "0.00.";
  MmDigits(s, p, dimFlag);
  if (mmOnly) u = Metric(kUnitM);
  Mark(s, u);
  return s;
}

std::string WholeMm(double L, bool dimFlag) {
  double mm = L * kMmPerUnit;
  if (!(mm < kLimit)) {
    if (!(mm < kHuge)) return Msg(kMsgTooLarge);
    return Real(mm);
  }
  char g = dimFlag ? ' ' : LocaleDecimalSeparator();
  std::string t = Int(Round(mm));
  while (t.size() < 4) t.insert(t.begin(), '0');
  for (int i = int(t.size()) - 3; i > 0; i -= 3) t.insert(size_t(i), 1, g);
  while (t.size() > 1 && (t[0] == '0' || t[0] == g)) t.erase(0, 1);
  return t;
}

std::string LenFormatStd(int16_t format, bool dimFlag, float length) {
  double L = std::fabs(double(length));
  if (format < 0 || format > 10) return {};
  format = Style->written[format];
  switch (format) {
    case 0: return FeetInchesFraction(L);
    case 1: return FeetDecimalInches(L);
    case 2: return Decimal(L / 32 / 12 * 1000, TrimAll, kUnitNames[kUnitFoot]);
    case 3: return Decimal(L * kMmPerUnit, TrimTwo, Metric(kUnitM));
    case 4: return InchesFraction(L);
    case 5: return Decimal(L / 32 * 1000, TrimAll, kUnitNames[kUnitInch]);
    case 6: return Decimal(float(L * kMmPerUnit * 100), TrimMetric, Metric(kUnitCm));
    case 7: return Decimal(float(L * kMmPerUnit * 1000), TrimMetric, Metric(kUnitMm));
    case 8: return MetricBySize(L);
    case 9: return Style->metres9 ? Metres9(L, dimFlag) : MetresCentimetres(L, dimFlag);
    case 10: return WholeMm(L, dimFlag);
    default: return {};
  }
}

// AreaDecimals(n): D(n), then DecRoundAreaText or TrimMetric. The tag
// formatter rounds to two decimals with the "0" before a leading point:
// DecRoundText, or Round2Decimals and TrimTwo.
std::string AreaDecimals(int64_t n) {
  std::string s = D(double(n));
  if (Style->round2) {
    if (G().DecRound) {
      DecRoundStd(s, false);
    } else {
      Round2Decimals(s);
      DropTrailingZeros(s);
      int k = DecimalsLeft(s);
      if (k == 1) s += "0";
      if (k == 0) s += "00";
    }
    return s;
  }
  if (G().DecRound) {
    DecRoundStd(s, true);
  } else {
    DropTrailingZeros(s);
    int k = DecimalsLeft(s);
    if (k == 1) s += "0";
    if (k == 0) s.pop_back();
  }
  return s;
}

// An amount beyond the whole-number range of thousandths, as a plain whole
// number: the general real text would give an exponent ("1.656e7 mm2"),
// which reads as nothing on an info line or a room label, and at these sizes
// the decimals say nothing either.
std::string PlainAmount(double v) {
  v = std::fabs(v);
  if (v < 9.0e18) return Int(Round(v));
  char b[64];
  std::snprintf(b, sizeof b, "%.0f", v);
  return b;
}

void ShowInfo(const std::string& text) {
  Str255 t(text);
  if (TLengthInputHost* host = LengthInputHost()) host->ShowInfoText(t);
}

std::string AreaVolImperial(int16_t format, bool cube, double x, bool noAcres) {
  const double kf = 10.0 / (384.0 * 384.0);
  double k = cube ? 10.0 / (384.0 * 384.0 * 384.0) : kf;
  bool inches = format == 4 || format == 5;
  if (inches) k *= cube ? 1728 : 144;
  double w = std::fabs(x * k * 100);
  bool acres = !cube && !noAcres && G().AcreAreas;
  std::string suffix;
  if (!G().NoUnitMarks) {
    int unit = inches ? 90 : 89;
    suffix = cube ? " " + Msg(unit) + "3" : Msg(481) + Msg(unit);
  }
  if (w <= kLimit) {
    if (acres) {
      int64_t t = std::llabs(Round(x * kf));
      return AreaDecimals(Round(double(t) / 4356 * 10)) + Msg(1097);
    }
    return AreaDecimals(std::llabs(Round(w))) + suffix;
  }
  if (w < kHuge) {
    if (acres) {
      // Beyond the whole-number range the amount is written plainly, where
      // the general real text would give an exponent.
      std::string s = PlainAmount(std::fabs(x * kf / 10) / 43560) + Msg(1097);
      ShowInfo(s);
      return s;
    }
    return PlainAmount(std::fabs(x * k / 10)) + suffix;
  }
  return Msg(kMsgTooLarge);
}

// A value computed from a float, rounded to the power of ten next above the
// float's spacing there (2^-24 of the value): whole numbers the float holds
// exactly stay as they are.
double FloatDigits(double v) {
  const double spacing = v * 0x1p-24;
  if (!(spacing > 1)) return v;
  const double unit = std::pow(10.0, std::ceil(std::log10(spacing)));
  return std::round(v / unit) * unit;
}

std::string AreaVolMetric(int16_t format, bool cube, double x) {
  double c = double(kMmPerUnit) / 10;
  double f = cube ? c * c * c : c * c;
  double s;
  int msg;
  if (format == 6) {
    s = 1, msg = cube ? 1518 : 1332;
  } else if (format == 7) {
    s = 10, msg = cube ? 1519 : 1333;
  } else {
    s = 0.01, msg = cube ? 1517 : 1331;
  }
  s = cube ? s * s * s : s * s;
  double v = std::fabs(x * f * s);
  std::string t;
  if (v <= 2147483)
    t = AreaDecimals(std::llabs(Round(v * 1000)));
  else if (std::fabs(x * f * 100) < kHuge)
    // Plainly, where the general real text gives an exponent; the area is a
    // float's, and the digits below its spacing are its noise ("52919998
    // mm2" for 52.92 m2): they are rounded off.
    t = PlainAmount(FloatDigits(v));
  else
    return Msg(kMsgTooLarge);
  if (!G().NoUnitMarks) t += Msg(msg);
  return t;
}

// Selects a formatter's row of the style table for one call.
class TStyleScope {
 public:
  explicit TStyleScope(TLenStyleId id) : saved_(Style) { Style = &kLenStyles[id]; }
  ~TStyleScope() { Style = saved_; }
  TStyleScope(const TStyleScope&) = delete;
  TStyleScope& operator=(const TStyleScope&) = delete;

 private:
  const TLenStyle* saved_;
};

std::string AreaVolText(bool cube, float x, bool noAcres) {
  int16_t format = G().UnitFormat;
  switch (format) {
    case 0: case 1: case 2: case 4: case 5:
      return AreaVolImperial(format, cube, x, noAcres);
    case 3: case 6: case 7: case 8: case 9:
      return AreaVolMetric(format, cube, x);
    default:
      return {};  // format 10 and unknown formats have no area or volume text
  }
}

void Put(PStr out, int cap, const std::string& s) { StrFromView(out, cap > 255 ? 255 : cap, s); }

void Append(PStr s, int cap, PCStr t) { StrAppendLong(s, cap, StrView(t)); }

}  // namespace

float Pow10f(float x) { return float(std::exp(double(x) * std::log(10.0))); }

void LenFormat(PStr out, int16_t format, bool dimFlag, float length, int cap) {
  Put(out, cap, LenFormatStd(format, dimFlag, length));
}

void LenFormatMetres9(PStr out, bool dimFlag, float length, int cap) {
  Put(out, cap, Metres9(std::fabs(double(length)), dimFlag));
}

void LenToStr(PStr out, float length, int cap) {
  LenFormat(out, G().UnitFormat, false, length, cap);
}

void LenToDimStr(PStr out, float length, int cap) {
  LenFormat(out, G().UnitFormat, true, length, cap);
}

void LenToStrAny(PStr out, float length, int cap) {
  if (G().UnitFormat == 9)
    LenFormatMetres9(out, false, length, cap);
  else
    LenFormat(out, G().UnitFormat, false, length, cap);
}

void LenToStrScaled(PStr out, float length, int cap) {
  const TKernelGlobals& g = G();
  // A scale outside the table or an empty entry leaves the length unscaled
  // rather than dividing by nothing.
  if (g.ScaledLengths && g.ScaleIndex >= 1 && g.ScaleIndex <= 18 &&
      g.ScaleTable[g.ScaleIndex - 1] != 0.0f)
    length = float(double(length) * 32 / g.ScaleTable[g.ScaleIndex - 1]);
  LenToStr(out, length, cap);
}

void AreaVolFormat(PStr out, bool cube, float x, int cap) {
  Put(out, cap, AreaVolText(cube, x, false));
}

void LenFormatEdit(PStr out, int16_t format, bool dimFlag, float length, int cap) {
  TStyleScope edit(kStyleEdit);
  Put(out, cap, LenFormatStd(format, dimFlag, length));
}

void TagLenFormat(PStr out, int16_t format, float length, int cap) {
  TStyleScope tag(kStyleTag);
  Put(out, cap, LenFormatStd(format, false, length));
}

void TagAreaFormat(PStr out, bool noAcres, float area, int cap) {
  TStyleScope tag(kStyleTag);
  Put(out, cap, AreaVolText(false, area, noAcres));
}

void Round2Decimals(PStr text, int cap) {
  std::string s = StrStd(text);
  Round2Decimals(s);
  Put(text, cap, s);
}

void DecRoundEditText(PStr text, int cap) {
  std::string s = StrStd(text);
  DecRoundStd(s, true);
  Put(text, cap, s);
}

void AreaToStr(PStr out, float area, int cap) { AreaVolFormat(out, false, area, cap); }

void VolumeToStr(PStr out, float volume, int cap) { AreaVolFormat(out, true, volume, cap); }

void DecRoundText(PStr text, int cap) {
  std::string s = StrStd(text);
  DecRoundStd(s, false);
  Put(text, cap, s);
}

void DecRoundAreaText(PStr text, int cap) {
  std::string s = StrStd(text);
  DecRoundStd(s, true);
  Put(text, cap, s);
}

void MsgAddDis(PStr s, int cap, float length) {
  Str255 t;
  LenToStr(t, length);
  Append(s, cap, t);
}

void MsgAddArea(PStr s, int cap, float area) {
  Str255 t;
  AreaToStr(t, area);
  Append(s, cap, t);
}

void MsgAddVolume(PStr s, int cap, float volume) {
  Str255 t;
  VolumeToStr(t, volume);
  Append(s, cap, t);
}

void MsgAddDisScaled(PStr s, int cap, float length) {
  Str255 t;
  LenToStrScaled(t, length);
  Append(s, cap, t);
}

void MsgAddDisSigned(PStr s, int cap, bool signFlag, float length) {
  Str255 t;
  LenToStr(t, length);
  std::string v = t.str();
  if (signFlag && length < 0) v.insert(v.begin(), '-');
  StrAppendLong(s, cap, v);
}

void MsgAddPoint(PStr s, int cap, float x, float y, float z, int16_t layout, bool is3D) {
  Str255 tx, ty, tz;
  LenToStr(tx, x);
  LenToStr(ty, y);
  if (is3D) LenToStr(tz, z);
  std::string r;
  if (layout == 0) {
    r = "(" + tx.str() + ", " + ty.str();
    if (is3D) r += ", " + tz.str();
    r += ")";
  } else {
    r = Msg(is3D ? 1292 : 1101);
    // Written over the template from fixed columns; the template keeps its length.
    auto over = [&r](int column, const std::string& t) {
      for (size_t i = 0; i < t.size(); ++i) {
        size_t at = size_t(column - 1) + i;
        if (at < r.size()) r[at] = t[i];
      }
    };
    over(4, tx.str());
    over(is3D ? 23 : 21, ty.str());
    if (is3D) over(41, tz.str());
  }
  StrAppendLong(s, cap, r);
}
