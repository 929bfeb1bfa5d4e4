// Group code and value pairs of ASCII and binary DXF (one- and two-byte
// group codes), with numbers checked finite and values bounded in length.
#include "libs/dwgdxfr/dxfpairs.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dwgdxf {
namespace {

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

enum class Type { Str, Real, I16, I32, I64, Byte, Chunk };

constexpr Type TypeOfCode(int32_t c) {
  if ((c >= 10 && c < 60) || (c >= 110 && c < 150) || (c >= 210 && c < 240) ||
      (c >= 460 && c < 470) || (c >= 1010 && c < 1060))
    return Type::Real;
  if ((c >= 60 && c < 80) || (c >= 170 && c < 180) || (c >= 270 && c < 290) ||
      (c >= 370 && c < 390) || (c >= 400 && c < 410) || (c >= 1060 && c < 1071))
    return Type::I16;
  if ((c >= 90 && c < 100) || (c >= 420 && c < 460) || c == 1071) return Type::I32;
  if (c >= 160 && c < 170) return Type::I64;
  if (c >= 290 && c < 300) return Type::Byte;
  if ((c >= 310 && c < 320) || c == 1004) return Type::Chunk;
  return Type::Str;
}

// The value types of codes 0 to 1071 looked up, every other code is a string.
constexpr int32_t kTypedCodes = 1072;
constexpr auto kTypes = [] {
  std::array<Type, kTypedCodes> t{};
  for (int32_t c = 0; c < kTypedCodes; ++c) t[static_cast<size_t>(c)] = TypeOfCode(c);
  return t;
}();

inline Type TypeOf(int32_t c) { return c >= 0 && c < kTypedCodes ? kTypes[static_cast<size_t>(c)] : Type::Str; }

inline bool Blank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view Trim(std::string_view s) { return plat::TrimText(s); }

// Notes a damage at a line or byte and drops the record it falls into:
// the pairs from the last (0, type) pair on.
bool Damaged(Damage& d, PairList& out, DamageKind kind, size_t where, bool inBytes, const std::string& what) {
  d.kind = kind;
  d.where = where;
  d.inBytes = inBytes;
  d.text = what + (inBytes ? " at byte " : " in line ") + std::to_string(where);
  while (!out.empty() && out.back().code != 0) out.pop_back();
  if (!out.empty()) out.pop_back();
  return true;
}

enum class Num { Ok, Bad, Range };

// The header variables the reader takes values from. A value beyond the
// bounds of any other header variable is passed over (and counted): a
// wild number the import never looks at does not refuse the file.
bool UsedHeaderVariable(std::string_view var) {
  static constexpr std::string_view kUsed[] = {"$EXTMIN", "$EXTMAX", "$LTSCALE", "$DIMSCALE",
                                               "$DIMASZ", "$INSUNITS", "$MEASUREMENT"};
  for (std::string_view u : kUsed) {
    if (u.size() != var.size()) continue;
    bool same = true;
    for (size_t i = 0; i < u.size() && same; ++i)
      same = u[i] == char(plat::CharUpper(plat::kAsciiCase, uint8_t(var[i])));
    if (same) return true;
  }
  return false;
}

// Where the pairs stand: inside the HEADER section, and the variable last
// named there (its code 9 pair).
struct HeaderPlace {
  int state = 0;  // 0 outside, 1 just after (0, SECTION), 2 in the header
  std::string_view var;
  void See(int32_t code, std::string_view v) {
    if (code == 0) {
      v = plat::TrimText(v);
      state = v == "SECTION" ? 1 : (state == 2 && v != "ENDSEC" && v != "EOF") ? 2 : 0;
    } else if (state == 1) {
      state = code == 2 && plat::TrimText(v) == "HEADER" ? 2 : 0;
      var = {};
    } else if (state == 2 && code == 9) {
      var = plat::TrimText(v);
    }
  }
  bool Unused() const { return state == 2 && !var.empty() && !UsedHeaderVariable(var); }
};

// The extended data of other programs (codes 1000 and up): never read here,
// so a value of theirs beyond the bounds damages nothing (it reads as 0).
inline bool OwnData(int32_t code) { return code >= 1000; }

// Plain decimals ("-123.456") of at most 15 digits are exact as digits over a
// power of ten, and one division of exact doubles rounds correctly: the same
// value from_chars gives. Reads the plain decimal at a and gives where it
// ends, nullptr when there is none; the caller looks at what follows.
// Anything else (exponents, long digit strings) is left to from_chars.
const char* PlainDecimal(const char* a, const char* e, double& num) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  bool negative = a < e && *a == '-';
  if (negative) ++a;
  uint64_t digits = 0;
  const char* start = a;
  // Each run of digits stops at 16 digits or at e, whichever comes first.
  auto runEnd = [e](const char* from) { return e - from > 16 ? from + 16 : e; };
  for (const char* stop = runEnd(a); a < stop; ++a) {
    const unsigned d = static_cast<unsigned char>(*a) - '0';
    if (d >= 10) break;
    digits = digits * 10 + d;
  }
  int whole = static_cast<int>(a - start), fraction = 0;
  if (a < e && *a == '.') {
    const char* f = ++a;
    for (const char* stop = runEnd(a); a < stop; ++a) {
      const unsigned d = static_cast<unsigned char>(*a) - '0';
      if (d >= 10) break;
      digits = digits * 10 + d;
    }
    fraction = static_cast<int>(a - f);
  }
  if (whole + fraction == 0 || whole + fraction > 15) return nullptr;
  double v = static_cast<double>(digits);
  if (fraction > 0) v /= kTens[fraction];
  num = negative ? -v : v;
  return a;
}

// A numeric value of an ASCII pair: Bad when it is no number (or has more
// after it), Range when it is not finite or beyond kMaxReal.
Num AsciiNumber(std::string_view v, Type t, double& num) {
  std::string_view n = Trim(v);
  if (!n.empty() && n.front() == '+') n.remove_prefix(1);
  const char* a = n.data();
  const char* e = a + n.size();
  if (t == Type::Real) {
    double plain = 0.0;
    if (PlainDecimal(a, e, plain) == e) {
      num = plain;
      return Num::Ok;
    }
    auto rr = std::from_chars(a, e, num);
    if (rr.ec == std::errc::result_out_of_range) return Num::Range;
    if (rr.ec != std::errc() || rr.ptr != e) return Num::Bad;
    if (!std::isfinite(num) || std::fabs(num) > kMaxReal) return Num::Range;
    return Num::Ok;
  }
  long long i = 0;
  auto rr = std::from_chars(a, e, i);
  if (rr.ec != std::errc() || rr.ptr != e) {
    double d = 0;  // some writers give integers as reals
    auto rd = std::from_chars(a, e, d);
    if (rd.ec == std::errc::result_out_of_range || (rr.ec == std::errc::result_out_of_range && rr.ptr == e))
      return Num::Range;
    if (rd.ec != std::errc() || rd.ptr != e) return Num::Bad;
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return Num::Range;
    i = static_cast<long long>(d);
  }
  num = static_cast<double>(i);
  return Num::Ok;
}

// The '\n' bytes of b, eight at a time.
size_t CountLines(std::string_view b) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const char* p = b.data();
  size_t n = b.size(), i = 0, count = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    uint64_t x = w ^ (kOnes * '\n');                // zero bytes where '\n' was
    uint64_t y = ~(((x & kLow7) + kLow7) | x | kLow7);  // high bit of each zero byte
    count += static_cast<size_t>(((y >> 7) * kOnes) >> 56);  // the high bits summed
  }
  for (; i < n; ++i) count += p[i] == '\n';
  return count;
}

// Lines are found with memchr over the whole buffer; values stay in place.
bool SplitAscii(std::string_view b, PairList& out, Damage& damage) {
  const char* pos = b.data();
  const char* const end = pos + b.size();
  size_t line = 0;
  // The next line without its '\n' and one '\r'; false at the end.
  auto next = [&](std::string_view& v) {
    if (pos >= end) return false;
    // Most lines are a few bytes: looked at directly, longer ones by memchr.
    const char* e = pos;
    const char* near = end - pos > 16 ? pos + 16 : end;
    while (e < near && *e != '\n') ++e;
    if (e == near && e < end) {
      e = static_cast<const char*>(std::memchr(e, '\n', static_cast<size_t>(end - e)));
      if (!e) e = end;
    }
    size_t n = static_cast<size_t>(e - pos);
    if (n && pos[n - 1] == '\r') --n;
    v = std::string_view(pos, n);
    pos = e + 1;
    ++line;
    return true;
  };
  // A group code as writers give it: blanks, up to six digits, the line end.
  auto plainCode = [&](int32_t& code) {
    const char* q = pos;
    while (q < end && Blank(*q)) ++q;
    const char* d = q;
    int32_t n = 0;
    for (unsigned k; q < end && q - d < 6 && (k = static_cast<unsigned char>(*q) - '0') < 10; ++q)
      n = n * 10 + static_cast<int32_t>(k);
    if (q == d || q >= end) return false;
    if (*q == '\r' && q + 1 < end) ++q;
    if (*q != '\n') return false;
    code = n;
    pos = q + 1;
    ++line;
    return true;
  };
  std::string_view c, v;
  HeaderPlace place;
  for (;;) {
    int32_t code = 0;
    if (!plainCode(code)) {
      if (!next(c)) break;
      c = Trim(c);
      if (c.empty() && pos >= end) break;
      auto r = std::from_chars(c.data(), c.data() + c.size(), code);
      if (r.ec != std::errc() || r.ptr != c.data() + c.size())
        return Damaged(damage, out, DamageKind::Broken, line, false, "bad group code");
    }
    Type t = TypeOf(code);
    // A real on a line of its own is read where it stands, in one pass.
    if (t == Type::Real && pos < end) {
      double num = 0.0;
      const char* stop = PlainDecimal(pos, end, num);
      if (stop && stop < end && (*stop == '\n' || (*stop == '\r' && stop + 1 < end && stop[1] == '\n'))) {
        pos = stop + (*stop == '\n' ? 1 : 2);
        ++line;
        out.push_back(Pair::Number(code, num));
        continue;
      }
    }
    if (!next(v)) return Damaged(damage, out, DamageKind::Cut, line, false, "file ends before EOF");
    if (v.size() > kMaxValue)
      return Damaged(damage, out, DamageKind::Broken, line, false,
                     "value longer than " + std::to_string(kMaxValue) + " characters");
    if (t == Type::Str || t == Type::Chunk) {
      out.push_back(Pair::Text(code, v));
      if (code == 0 && v.size() >= 3 && Trim(v) == "EOF") return true;
      if (code == 0 || code == 2 || code == 9) place.See(code, v);
    } else {
      double num = 0.0;
      const Num k = AsciiNumber(v, t, num);
      if (k == Num::Bad) return Damaged(damage, out, DamageKind::BadNumber, line, false, "number not readable");
      if (k == Num::Range && place.Unused()) {
        ++damage.skippedHeader;
        continue;
      }
      if (k == Num::Range) {
        if (!OwnData(code))
          return Damaged(damage, out, DamageKind::OutOfRange, line, false, "number out of range (beyond 1e20)");
        num = 0.0;
      }
      out.push_back(Pair::Number(code, num));
    }
  }
  // Ended without the EOF pair: the file is cut.
  return Damaged(damage, out, DamageKind::Cut, line, false, "file ends before EOF");
}

bool SplitBinary(std::string_view b, PairList& out, Damage& damage) {
  size_t pos = kBinarySentinel.size();
  bool twoByte = pos + 1 < b.size() && b[pos] == 0 && b[pos + 1] == 0;
  auto need = [&](size_t n) { return pos + n <= b.size(); };
  auto cut = [&] { return Damaged(damage, out, DamageKind::Cut, pos, true, "binary file ends before EOF"); };
  auto rd = [&](void* to, size_t n) {
    std::memcpy(to, b.data() + pos, n);
    pos += n;
  };
  HeaderPlace place;
  while (pos < b.size()) {
    int32_t code;
    if (twoByte) {
      if (!need(2)) return cut();
      int16_t c;
      rd(&c, 2);
      code = static_cast<uint16_t>(c);
    } else {
      if (!need(1)) return cut();
      uint8_t c = static_cast<uint8_t>(b[pos++]);
      if (c == 255) {
        if (!need(2)) return cut();
        int16_t c2;
        rd(&c2, 2);
        code = static_cast<uint16_t>(c2);
      } else {
        code = c;
      }
    }
    double num = 0.0;
    std::string_view str;
    bool text = false;
    switch (TypeOf(code)) {
      case Type::Str: {
        size_t e = b.find('\0', pos);
        if (e == std::string_view::npos) return cut();
        if (e - pos > kMaxValue)
          return Damaged(damage, out, DamageKind::Broken, pos, true,
                         "value longer than " + std::to_string(kMaxValue) + " characters");
        str = b.substr(pos, e - pos);
        text = true;
        pos = e + 1;
        break;
      }
      case Type::Real: {
        if (!need(8)) return cut();
        rd(&num, 8);
        if (!std::isfinite(num) || std::fabs(num) > kMaxReal) {
          if (place.Unused()) {
            ++damage.skippedHeader;
            continue;
          }
          if (!OwnData(code))
            return Damaged(damage, out, DamageKind::OutOfRange, pos - 8, true, "number out of range (beyond 1e20)");
          num = 0.0;
        }
        break;
      }
      case Type::I16: {
        if (!need(2)) return cut();
        int16_t v;
        rd(&v, 2);
        num = v;
        break;
      }
      case Type::I32: {
        if (!need(4)) return cut();
        int32_t v;
        rd(&v, 4);
        num = v;
        break;
      }
      case Type::I64: {
        if (!need(8)) return cut();
        int64_t v;
        rd(&v, 8);
        num = static_cast<double>(v);
        break;
      }
      case Type::Byte: {
        if (!need(1)) return cut();
        num = static_cast<uint8_t>(b[pos++]);
        break;
      }
      case Type::Chunk: {
        if (!need(1)) return cut();
        size_t n = static_cast<uint8_t>(b[pos++]);
        if (!need(n)) return cut();
        str = b.substr(pos, n);
        text = true;
        pos += n;
        break;
      }
    }
    out.push_back(text ? Pair::Text(code, str) : Pair::Number(code, num));
    if (code == 0 && str == "EOF") return true;
    if (text && (code == 0 || code == 2 || code == 9)) place.See(code, str);
  }
  return cut();
}

}  // namespace

FileKind DetectKind(std::string_view b) {
  if (b.substr(0, kBinarySentinel.size()) == kBinarySentinel) return FileKind::Binary;
  if (b.size() >= 6 && b[0] == 'A' && b[1] == 'C') {
    bool sig = true;
    for (int i = 2; i < 6; ++i) sig = sig && ((b[i] >= '0' && b[i] <= '9') || b[i] == '.');
    if (sig) return FileKind::Dwg;
  }
  size_t i = 0;
  while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n' || b[i] == '\xEF' || b[i] == '\xBB' || b[i] == '\xBF')) ++i;
  if (i < b.size() && b[i] >= '0' && b[i] <= '9') return FileKind::Ascii;
  return FileKind::Unknown;
}

bool SplitPairs(std::string_view bytes, PairList& out, std::string& error) {
  Damage damage;
  if (!SplitPairs(bytes, out, error, damage)) return false;
  if (damage.kind == DamageKind::None) return true;
  error = damage.text;
  return false;
}

bool SplitPairs(std::string_view bytes, PairList& out, std::string& error, Damage& damage) {
  out.clear();
  damage = Damage{};
  FileKind kind = DetectKind(bytes);
  switch (kind) {
    case FileKind::Binary:
      // Reserved at twelve bytes a pair; grows when they are shorter.
      out.reserve(bytes.size() / 12);
      return SplitBinary(bytes, out, damage);
    case FileKind::Ascii: {
      // Two lines a pair.
      out.reserve(CountLines(bytes) / 2 + 1);
      if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
      return SplitAscii(bytes, out, damage);
    }
    case FileKind::Dwg:
      error = "DWG cannot be read here (no DWG library exists); save the drawing as DXF";
      return false;
    default:
      error = plat::TrimTextOf(bytes, " \t\r\n").empty() ? "empty file" : "not a DXF file";
      return false;
  }
}

}  // namespace dwgdxf
