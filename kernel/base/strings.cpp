// Short-string library, number texts and dynamic-string helpers.

#include "kernel/base/strings.h"

#include "platform/text/codepage.h"
#include "platform/text/trim.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace {

inline int Len(PCStr s) { return s[0]; }

inline int ClampCap(int cap) { return cap < 0 ? 0 : (cap > 255 ? 255 : cap); }

// Copies n characters to s + 1 and sets the length; n is already cut.
inline void SetChars(PStr s, const void* src, int n) {
  if (n > 0) std::memmove(s + 1, src, size_t(n));
  s[0] = static_cast<unsigned char>(n);
}

// Compares pattern characters p[from..to] forwards against s from position q
// ('?' any one character, '*' ends with a match). When the pattern is used up
// the result is `atEnd` evaluated on the text position reached.
enum class ForwardEnd { kNeedTextEnd, kFailure };
bool MatchForward(PCStr p, int from, PCStr s, int q, ForwardEnd end) {
  const int pl = Len(p), sl = Len(s);
  for (int i = from; i <= pl; ++i, ++q) {
    if (p[i] == '*') return true;
    if (q > sl) return false;
    if (p[i] != '?' && p[i] != s[q]) return false;
  }
  return end == ForwardEnd::kNeedTextEnd && q > sl;
}

// 10^e in extended precision, by repeated squaring (exact for small e).
long double Pow10L(int e) {
  long double r = 1.0L, b = 10.0L;
  unsigned n = e < 0 ? 0u - unsigned(e) : unsigned(e);
  while (n) {
    if (n & 1u) r *= b;
    b *= b;
    n >>= 1;
  }
  return e < 0 ? 1.0L / r : r;
}

// Writes text into s, cut at cap.
inline void Put(PStr s, int cap, std::string_view t) { StrFromView(s, ClampCap(cap), t); }

// Decimal text of a 32-bit value; works for INT32_MIN.
std::string DecText(int32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

char gDecimalSeparator = '.';

std::map<int, const char*>& ResourceTable() {
  static std::map<int, const char*> table;
  return table;
}

}  // namespace

// ---------------------------------------------------------------------------
// Character helpers

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char UpChar(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
unsigned char LowChar(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// ---------------------------------------------------------------------------
// Short-string operations

void SubStr(PCStr src, int start, int count, PStr dst, int cap) {
  cap = ClampCap(cap);
  const int l = Len(src);
  if (start < 1 || start > l || count <= 0) {
    dst[0] = 0;
    return;
  }
  int n = count;
  if (n > l - start + 1) n = l - start + 1;
  if (n > cap) n = cap;
  SetChars(dst, src + start, n);
}

void PadStr(PStr s, int cap, int n, unsigned char fill) {
  cap = ClampCap(cap);
  if (n < 0) n = 0;
  if (n > cap) n = cap;
  for (int i = Len(s) + 1; i <= n; ++i) s[i] = fill;
  s[0] = static_cast<unsigned char>(n);
}

void SetStrLen(PStr s, int cap, int n) {
  cap = ClampCap(cap);
  if (n < 0) n = 0;
  if (n > cap) n = cap;
  s[0] = static_cast<unsigned char>(n);
}

void CharsToStr(const char* field, PStr s, int cap, int n) {
  if (n <= 0) return;
  if (n > 255) n = 255;
  cap = ClampCap(cap);
  while (n > 0 && field[n - 1] == ' ') --n;
  SetChars(s, field, n < cap ? n : cap);
}

void StrToChars(PCStr s, char* field, int n) {
  if (n <= 0) return;
  const int l = Len(s) < n ? Len(s) : n;
  if (l) std::memcpy(field, s + 1, size_t(l));
  for (int i = l; i < n; ++i) field[i] = ' ';
}

void StrToCStr(PCStr s, char* buf, int n) {
  if (n < 0) n = 0;
  const int l = Len(s) < n ? Len(s) : n;
  if (l) std::memcpy(buf, s + 1, size_t(l));
  buf[l] = 0;
}

void PCharToShortStr(const char* text, PStr s, int cap) {
  cap = ClampCap(cap);
  int n = 0;
  if (text)
    while (n < cap && text[n]) ++n;
  SetChars(s, text, n);
}

void StrAppendLong(PStr s, int cap, std::string_view text) {
  cap = ClampCap(cap);
  const int l = Len(s);
  if (l >= cap) return;
  const size_t room = size_t(cap - l);
  const size_t n = text.size() < room ? text.size() : room;
  if (n) std::memcpy(s + 1 + l, text.data(), n);
  s[0] = static_cast<unsigned char>(l + int(n));
}

void StrSetMax(PStr dst, int cap, PCStr src) {
  cap = ClampCap(cap);
  SetChars(dst, src + 1, Len(src) < cap ? Len(src) : cap);
}

void StrAssign(PCStr src, PStr dst, int cap) { StrSetMax(dst, cap, src); }

void StrAppend(PStr s, int cap, PCStr t) { StrAppendLong(s, cap, StrView(t)); }

void StrConcat(PCStr a, PCStr b, PStr dst, int cap) {
  unsigned char tmp[512];
  const int la = Len(a), lb = Len(b);
  std::memcpy(tmp, a + 1, size_t(la));
  std::memcpy(tmp + la, b + 1, size_t(lb));
  cap = ClampCap(cap);
  const int n = la + lb < cap ? la + lb : cap;
  SetChars(dst, tmp, n);
}

void StrInsert(PStr s, int pos, PCStr t, int cap) {
  cap = ClampCap(cap);
  const int n = Len(t), l = Len(s);
  if (n == 0 || l + n > cap || pos < 1 || pos > l + 1) return;
  unsigned char tmp[256];
  std::memcpy(tmp, t + 1, size_t(n));  // t may be s itself
  if (pos <= l) std::memmove(s + pos + n, s + pos, size_t(l - pos + 1));
  std::memcpy(s + pos, tmp, size_t(n));
  s[0] = static_cast<unsigned char>(l + n);
}

void StrReplaceFirst(PStr s, PCStr oldS, PCStr newS, int cap) {
  if (Len(oldS) == 0) return;
  const std::string_view sv = StrView(s);
  const size_t at = sv.find(StrView(oldS));
  if (at == std::string_view::npos) return;
  std::string r;
  r.reserve(sv.size() + Len(newS));
  r.append(sv.substr(0, at)).append(StrView(newS)).append(sv.substr(at + Len(oldS)));
  Put(s, cap, r);
}

int PosFrom(PCStr needle, PCStr s, int start) {
  if (start < 1) start = 1;
  const int nl = Len(needle), sl = Len(s);
  if (nl == 0 || start > sl) return 0;
  const size_t at = StrView(s).find(StrView(needle), size_t(start - 1));
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

void StrCase(PStr s, bool upper) {
  for (int i = 1; i <= Len(s); ++i) s[i] = upper ? UpChar(s[i]) : LowChar(s[i]);
}

void StrUpperOem(PStr s) {
  const std::string up = plat::OemUpper(StrView(s));
  std::copy(up.begin(), up.end(), s + 1);
}

void TrimTrailingBlanks(PStr s) {
  int l = Len(s);
  while (l > 0 && s[l] == ' ') --l;
  s[0] = static_cast<unsigned char>(l);
}

namespace {
// Increments the trailing number; gives the position after which a carry
// that ran out of digits would go (0: before the first character), or -1
// when the increment ended without a carry.
int IncDigits(PStr s) {
  int i = Len(s);
  while (i >= 1 && IsDigit(s[i])) {
    if (s[i] != '9') {
      ++s[i];
      return -1;
    }
    s[i] = '0';
    --i;
  }
  return i;
}
}  // namespace

void IncTrailingNumber(PStr s) {
  if (Len(s) > 0) IncDigits(s);
}

void IncTrailingNumberGrow(PStr s, int cap) {
  if (Len(s) == 0) return;
  const int at = IncDigits(s);
  if (at < 0) return;
  static const unsigned char one[2] = {1, '1'};
  StrInsert(s, at + 1, one, cap);
}

int16_t WildMatch(PCStr p, PCStr s, int start) {
  const int pl = Len(p), sl = Len(s);
  if (start < 1 || start > sl + 1) return 0;
  if (pl == 0 || p[1] != '*') {
    // Anchored: the pattern from the start position on.
    return MatchForward(p, 1, s, start, ForwardEnd::kNeedTextEnd) ? int16_t(start) : 0;
  }
  if (p[pl] != '*') {
    // Suffix: backwards from both ends until the pattern's '*'.
    int q = sl;
    for (int i = pl; i >= 1; --i) {
      if (p[i] == '*') return int16_t(q + 1);
      if (q < start || q < 1) return 0;
      if (p[i] != '?' && p[i] != s[q]) return 0;
      --q;
    }
    return 0;  // not reached: p[1] is '*'
  }
  // Inner: find the first real character and try each of its occurrences.
  int k = 2;
  while (k <= pl && (p[k] == '?' || p[k] == '*')) ++k;
  if (k > pl) return 0;
  for (int q = start + k - 2; q <= sl; ++q) {
    if (s[q] != p[k]) continue;
    if (MatchForward(p, k, s, q, ForwardEnd::kFailure)) return int16_t(q - (k - 2));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Number texts

void LongIntToStr(int32_t v, PStr s, int cap) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  Put(s, cap, std::string_view(buf, size_t(r.ptr - buf)));
}

void ShortToStr(int16_t v, PStr s, int cap) { LongIntToStr(v, s, cap); }

int StrToLongInt(PCStr s, int32_t& v) {
  unsigned char t[256];
  int n = 0;
  for (int i = 1; i <= Len(s); ++i)
    if (s[i] != ' ') t[n++] = s[i];
  v = 0;
  if (n == 0) return 1;
  uint32_t base = 10;
  int32_t sign = 1;
  int i = 1;  // first character after the prefix
  switch (t[0]) {
    case '#': base = 16; break;
    case '%': base = 8; break;
    case 'b': base = 2; break;
    case '-': sign = -1; break;
    case '+': break;
    default:
      if (IsDigit(t[0])) i = 0;  // a digit is not a prefix; anything else is dropped
  }
  uint32_t acc = 0;  // wraps like the 32-bit arithmetic it stands for
  for (; i < n; ++i) {
    const unsigned char c = t[i];
    uint32_t d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return 1;
    if (d >= base) return 1;
    acc = acc * base + d;
  }
  v = static_cast<int32_t>(sign < 0 ? 0u - acc : acc);
  return 0;
}

int StrToShort(PCStr s, int16_t& v) {
  int32_t w;
  const int r = StrToLongInt(s, w);
  v = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(w) & 0xFFFFu));
  return r;
}

void RealToStr(PStr s, float x, int cap) {
  if (std::isnan(x)) return Put(s, cap, "NAN");
  if (std::isinf(x)) return Put(s, cap, x < 0 ? "-INF" : "INF");
  const bool neg = x < 0;
  const long double a = std::fabs(static_cast<long double>(x));
  if (a < 1e-30L) return Put(s, cap, "0.0");

  // Exponent and seven-digit mantissa. The rule: the whole part of log10(a),
  // lowered by one below 1 unless the mantissa rounds to exactly 1000000
  // there; a mantissa that rounds outside 1000000..9999999 moves E by one so
  // the text always shows the value's own magnitude.
  const long double lg = std::log(a) / std::log(10.0L);
  int e = static_cast<int>(std::trunc(lg));
  auto digits = [&](int ex) { return std::nearbyint(a / Pow10L(ex) * 1e6L); };
  long double d = digits(e);
  if (a < 1.0L && d != 1000000.0L) d = digits(--e);
  for (int guard = 0; guard < 4 && (d >= 1e7L || d < 1e6L); ++guard) d = digits(d >= 1e7L ? ++e : --e);

  std::string ds = DecText(static_cast<int32_t>(d));
  while (ds.size() > 1 && ds.back() == '0') ds.pop_back();

  std::string t;
  if (neg) t = "-";
  if (e >= -3 && e <= -1) {
    t += "0.";
    t.append(size_t(-e - 1), '0');
    t += ds;
  } else if (e >= 1 && e <= 5) {
    if (ds.size() < size_t(e + 2)) ds.append(size_t(e + 2) - ds.size(), '0');
    ds.insert(size_t(e + 1), ".");
    t += ds;
  } else {
    t += ds.substr(0, 1);
    t += '.';
    t += ds.substr(1);
    t += e == 0 ? std::string("0") : "e" + DecText(e);
  }
  Put(s, cap, t);
}

void DoubleToStr(PStr s, double x, int cap) {
  if (std::isnan(x)) return Put(s, cap, "NAN");
  if (std::isinf(x)) return Put(s, cap, x < 0 ? "-INF" : "INF");
  const bool neg = x < 0;
  const long double a = std::fabs(static_cast<long double>(x));
  if (a < 1e-30L) return Put(s, cap, "0.0");
  const long double lg = std::log10(a);
  const int e = lg >= 0 ? static_cast<int>(std::trunc(lg)) : static_cast<int>(std::trunc(lg)) - 1;
  long double m = a / Pow10L(e);
  const long double whole = std::trunc(m);
  std::string t;
  if (neg) t = "-";
  t += DecText(static_cast<int16_t>(static_cast<int32_t>(whole)));
  t += '.';
  m -= whole;
  for (int i = 0; i < 16; ++i) {
    m *= 10.0L;
    int dg = static_cast<int>(std::trunc(m));
    if (dg > 9) dg = 9;
    if (dg < 0) dg = 0;
    t += char('0' + dg);
    m -= dg;
  }
  t += 'e';
  t += DecText(e);
  Put(s, cap, t);
}

int16_t ParseRealText(PCStr s, double& v) {
  int state = 0;
  long double value = 0.0L, f = 10.0L;
  int sign = 1, expSign = 1, ex = 0;
  for (int i = 1; i <= Len(s); ++i) {
    const unsigned char c = UpChar(s[i]);
    const bool dig = IsDigit(c);
    const int d = c - '0';
    switch (state) {
      case 0:
      case 1:
        if (dig) value = d, state = 2;
        else if (c == '.') value = 0, state = 3;
        else if (state == 0 && c == '+') state = 1;
        else if (state == 0 && c == '-') sign = -1, state = 1;
        else return -1;
        break;
      case 2:
        if (dig) value = value * 10 + d;
        else if (c == '.') state = 3;
        else if (c == 'E') state = 4;
        else return -1;
        break;
      case 3:
        if (dig) value += d / f, f *= 10;
        else if (c == 'E') state = 4;
        else return -1;
        break;
      case 4:
        if (dig) ex = d, state = 6;
        else if (c == '+') state = 5;
        else if (c == '-') expSign = -1, state = 5;
        else return -1;
        break;
      case 5:
        if (dig) ex = d, state = 6;
        else return -1;
        break;
      case 6:
        if (dig) ex = ex < 100000 ? ex * 10 + d : ex;  // far beyond any real's range
        else return -1;
        break;
    }
  }
  if (state != 2 && state != 3 && state != 4 && state != 6) return -1;
  const long double r = sign * value * Pow10L(expSign * ex);
  // A value beyond the 8-byte range is an error, not an infinity.
  if (!std::isfinite(static_cast<double>(r))) return -1;
  v = static_cast<double>(r);
  return 0;
}

int StrToReal(PCStr s, float& v) {
  double d;
  if (ParseRealText(s, d) != 0) return 1;
  if (std::fabs(d) > double(std::numeric_limits<float>::max())) return 1;
  v = static_cast<float>(d);
  return 0;
}

bool StrToDouble(PCStr s, double& v) { return ParseRealText(s, v) != 0; }

// ---------------------------------------------------------------------------
// Mathematical wrappers

double LnDouble(double x) { return std::log(x); }
double Log10Double(double x) { return std::log10(x); }
double TruncDouble(double x) { return std::trunc(x); }

double PowerInt(int exp, double base) {
  if (exp == 0) return 1.0;
  if (base == 0.0) {
    if (exp > 0) return (exp & 1) ? base : 0.0;
    // Pole: 1 / 0^n, signed like the zero for odd n.
    const double inf = std::numeric_limits<double>::infinity();
    return ((exp & 1) && std::signbit(base)) ? -inf : inf;
  }
  double r = 1.0, b = base;
  unsigned n = exp < 0 ? 0u - unsigned(exp) : unsigned(exp);
  while (n) {
    if (n & 1u) r *= b;
    b *= b;
    n >>= 1;
  }
  return exp < 0 ? 1.0 / r : r;
}

// ---------------------------------------------------------------------------
// Text-to-real conversion

char LocaleDecimalSeparator() { return gDecimalSeparator; }
void SetLocaleDecimalSeparator(char sep) { gDecimalSeparator = sep; }

bool TextToFloat(std::string_view text, double& v) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string t;
  t.reserve(e - b);
  size_t i = b;
  bool neg = false;
  if (i < e && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  int mant = 0;
  while (i < e && IsDigit(text[i])) t += text[i++], ++mant;
  if (i < e && text[i] == gDecimalSeparator) {
    t += '.';
    ++i;
    while (i < e && IsDigit(text[i])) t += text[i++], ++mant;
  }
  if (mant == 0) return false;
  if (i < e && (text[i] == 'E' || text[i] == 'e')) {
    t += 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) t += text[i++];
    int ed = 0;
    while (i < e && IsDigit(text[i])) t += text[i++], ++ed;
    if (ed == 0) return false;
  }
  if (i != e) return false;
  double r;
  auto res = std::from_chars(t.data(), t.data() + t.size(), r);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(r)) return false;
  v = neg ? -r : r;
  return true;
}

double StrToFloat(std::string_view text) {
  double v;
  if (!TextToFloat(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

float StrToRealDef(std::string_view text, float def) {
  double v;
  if (TextToFloat(text, v)) return static_cast<float>(v);
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return def;
  std::string t(text);
  t[dot] = ',';
  if (TextToFloat(t, v)) return static_cast<float>(v);
  return def;
}

// ---------------------------------------------------------------------------
// Dynamic-string helpers

bool HasAnsiUmlaut(std::string_view text) {
  for (unsigned char c : text)
    if (c == 196 || c == 214 || c == 220 || c == 223 || c == 228 || c == 246 || c == 252) return true;
  return false;
}

// Both conversions always convert. Guessing "already converted" from the German
// umlaut bytes misreads Czech text: OEM "Ř" and "Í" are those bytes, and ANSI
// Czech letters are none of them, so labels and hints came out garbled.
void OemToAnsiStr(std::string_view text, std::string& out) {
  if (text.empty())
    out.clear();
  else
    out = plat::OemToChar(text);
}

void AnsiToOemStr(std::string_view text, std::string& out) {
  if (text.empty())
    out.clear();
  else
    out = plat::CharToOem(text);
}

int CountFields(std::string_view text, char sep) {
  int n = 0;
  bool in = false;
  for (char c : text) {
    if (c == sep) in = false;
    else if (!in) in = true, ++n;
  }
  return n;
}

void ExtractField(std::string_view text, char sep, int n, std::string& out) {
  out.clear();
  if (n < 1) return;
  int k = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == sep) ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != sep) ++j;
    if (++k == n) {
      out.assign(text.substr(i, j - i));
      return;
    }
    i = j;
  }
}

void TrimRightCtl(std::string_view text, std::string& out) { out.assign(plat::TrimTextRight(text)); }

std::string TrimBlanks(std::string_view text) { return std::string(plat::TrimText(text)); }

int PosAfterSkip(std::string_view needle, std::string_view text, int n) {
  if (n < 0) n = 0;
  if (size_t(n) >= text.size() || needle.empty()) return 0;
  const size_t at = text.substr(size_t(n)).find(needle);
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

double StrToFloatAnySep(std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c == ',' || c == '.') c = gDecimalSeparator;
  return StrToFloat(t);
}

void RegisterResourceStrings(const TResourceString* table, int count) {
  auto& m = ResourceTable();
  for (int i = 0; i < count; ++i)
    if (table[i].text) m[table[i].id] = table[i].text;
}

void GetResourceString(int id, std::string& out) {
  const auto& m = ResourceTable();
  const auto it = m.find(id);
  if (it == m.end()) {
    out.clear();
    return;
  }
  out = plat::Utf8ToAnsi(it->second);
  if (out.size() > 255) out.resize(255);
}
