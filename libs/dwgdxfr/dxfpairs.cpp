// Group code and value pairs of ASCII and binary DXF (one- and two-byte
// group codes), with numbers checked finite and values bounded in length.
#include "libs/dwgdxfr/dxfpairs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dwgdxf {
namespace {

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

enum class Type { Str, Real, I16, I32, I64, Byte, Chunk };

Type TypeOf(int32_t c) {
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

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool NotFinite(std::string& error, size_t where) {
  error = "number not finite (at " + std::to_string(where) + ")";
  return false;
}

bool SplitAscii(std::string_view b, std::vector<Pair>& out, std::string& error) {
  size_t pos = 0, line = 0;
  auto next = [&](std::string_view& v) {
    if (pos >= b.size()) return false;
    size_t e = b.find('\n', pos);
    if (e == std::string_view::npos) e = b.size();
    v = b.substr(pos, e - pos);
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    pos = e + 1;
    ++line;
    return true;
  };
  std::string_view c, v;
  while (next(c)) {
    c = Trim(c);
    if (c.empty() && pos >= b.size()) break;
    int32_t code = 0;
    auto r = std::from_chars(c.data(), c.data() + c.size(), code);
    if (r.ec != std::errc() || r.ptr != c.data() + c.size()) {
      error = "bad group code in line " + std::to_string(line);
      return false;
    }
    if (!next(v)) {
      error = "group code without value in line " + std::to_string(line);
      return false;
    }
    if (v.size() > kMaxValue) {
      error = "value longer than " + std::to_string(kMaxValue) + " characters in line " + std::to_string(line);
      return false;
    }
    Pair p{code, 0.0, {}};
    Type t = TypeOf(code);
    if (t == Type::Str || t == Type::Chunk) {
      p.str = v;
    } else {
      std::string_view n = Trim(v);
      if (!n.empty() && n.front() == '+') n.remove_prefix(1);
      if (t == Type::Real) {
        auto rr = std::from_chars(n.data(), n.data() + n.size(), p.num);
        if (rr.ec == std::errc::result_out_of_range || !std::isfinite(p.num)) return NotFinite(error, line);
        if (rr.ec != std::errc()) p.num = 0.0;
      } else {
        long long i = 0;
        auto rr = std::from_chars(n.data(), n.data() + n.size(), i);
        if (rr.ec != std::errc()) {
          double d = 0;  // some writers give integers as reals
          std::from_chars(n.data(), n.data() + n.size(), d);
          if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return NotFinite(error, line);
          i = static_cast<long long>(d);
        }
        p.num = static_cast<double>(i);
      }
    }
    out.push_back(p);
  }
  return true;
}

bool SplitBinary(std::string_view b, std::vector<Pair>& out, std::string& error) {
  size_t pos = kBinarySentinel.size();
  bool twoByte = pos + 1 < b.size() && b[pos] == 0 && b[pos + 1] == 0;
  auto need = [&](size_t n) {
    if (pos + n > b.size()) {
      error = "binary file cut short at byte " + std::to_string(pos);
      return false;
    }
    return true;
  };
  auto rd = [&](void* to, size_t n) {
    std::memcpy(to, b.data() + pos, n);
    pos += n;
  };
  while (pos < b.size()) {
    int32_t code;
    if (twoByte) {
      if (!need(2)) return false;
      int16_t c;
      rd(&c, 2);
      code = static_cast<uint16_t>(c);
    } else {
      if (!need(1)) return false;
      uint8_t c = static_cast<uint8_t>(b[pos++]);
      if (c == 255) {
        if (!need(2)) return false;
        int16_t c2;
        rd(&c2, 2);
        code = static_cast<uint16_t>(c2);
      } else {
        code = c;
      }
    }
    Pair p{code, 0.0, {}};
    switch (TypeOf(code)) {
      case Type::Str: {
        size_t e = b.find('\0', pos);
        if (e == std::string_view::npos) {
          error = "binary string without end at byte " + std::to_string(pos);
          return false;
        }
        if (e - pos > kMaxValue) {
          error = "value longer than " + std::to_string(kMaxValue) + " characters at byte " + std::to_string(pos);
          return false;
        }
        p.str = b.substr(pos, e - pos);
        pos = e + 1;
        break;
      }
      case Type::Real: {
        if (!need(8)) return false;
        rd(&p.num, 8);
        if (!std::isfinite(p.num)) return NotFinite(error, pos);
        break;
      }
      case Type::I16: {
        if (!need(2)) return false;
        int16_t v;
        rd(&v, 2);
        p.num = v;
        break;
      }
      case Type::I32: {
        if (!need(4)) return false;
        int32_t v;
        rd(&v, 4);
        p.num = v;
        break;
      }
      case Type::I64: {
        if (!need(8)) return false;
        int64_t v;
        rd(&v, 8);
        p.num = static_cast<double>(v);
        break;
      }
      case Type::Byte: {
        if (!need(1)) return false;
        p.num = static_cast<uint8_t>(b[pos++]);
        break;
      }
      case Type::Chunk: {
        if (!need(1)) return false;
        size_t n = static_cast<uint8_t>(b[pos++]);
        if (!need(n)) return false;
        p.str = b.substr(pos, n);
        pos += n;
        break;
      }
    }
    out.push_back(p);
    if (code == 0 && p.str == "EOF") break;
  }
  return true;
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

bool SplitPairs(std::string_view bytes, std::vector<Pair>& out, std::string& error) {
  out.clear();
  // Two lines per ASCII pair; binary pairs are reserved for
  // at twelve bytes each and grow when shorter.
  size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  out.reserve(DetectKind(bytes) == FileKind::Binary ? bytes.size() / 12 : lines / 2 + 1);
  switch (DetectKind(bytes)) {
    case FileKind::Binary: return SplitBinary(bytes, out, error);
    case FileKind::Ascii: {
      if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
      return SplitAscii(bytes, out, error);
    }
    case FileKind::Dwg:
      error = "DWG cannot be read here (no DWG library exists); save the drawing as DXF";
      return false;
    default:
      error = "not a DXF file";
      return false;
  }
}

}  // namespace dwgdxf
