#pragma once
// Group-code output of the DXF writer: formatted code/value pairs appended
// to a text buffer, with the writer's coordinate and angle rounding.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/dwgdxfw/include/dxftextout.h"
#include "platform/text/codepage.h"

namespace dxfw {

// Appends "code\nvalue\n" pairs; the code right-aligned in three places.
// String values in the drawing's code page are spelt in the file's coding.
class GroupOut {
 public:
  GroupOut(std::string& text, const TextCoding& coding) : text_(text), coding_(coding) {}
  void Code(int code) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, code);
    size_t n = size_t(r.ptr - buf);
    if (n < 3) text_.append(3 - n, ' ');
    text_.append(buf, n);
    text_.push_back('\n');
  }
  void Str(int code, std::string_view value) {
    Code(code);
    // A line break inside a value would end the pair early.
    std::string_view::size_type high = 0;
    while (high < value.size() && static_cast<unsigned char>(value[high]) < 0x80) ++high;
    for (char c : value.substr(0, high)) text_.push_back(c == '\n' || c == '\r' ? ' ' : c);
    if (high < value.size()) AppendFileText(text_, value.substr(high), coding_);
    text_.push_back('\n');
  }
  void Int(int code, long long value) {
    Code(code);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    text_.append(buf, r.ptr);
    text_.push_back('\n');
  }
  // An integer right-aligned in `width` places ("%6d").
  void Padded(int code, long long value, int width) {
    Code(code);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    const size_t n = size_t(r.ptr - buf);
    if (n < size_t(width)) text_.append(size_t(width) - n, ' ');
    text_.append(buf, n);
    text_.push_back('\n');
  }
  // A value line as it stands (a literal of the format).
  void Literal(int code, std::string_view value) {
    Code(code);
    text_.append(value);
    text_.push_back('\n');
  }
  void Hex(int code, uint32_t handle) {
    Code(code);
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, handle, 16);
    for (char* p = buf; p < r.ptr; ++p) text_.push_back(char(plat::CharUpper(plat::kAsciiCase, uint8_t(*p))));
    text_.push_back('\n');
  }
  // A real: shortest form that reads back as the same float, or rounded
  // to `decimals` places (in steps of half a unit of the last place when
  // `half` is set).
  void Real(int code, double value, int decimals = -1, bool half = false) {
    Code(code);
    if (!std::isfinite(value)) value = 0;
    char buf[40];
    std::to_chars_result r;
    if (decimals >= 0) {
      double unit = std::pow(10.0, -decimals) * (half ? 0.5 : 1.0);
      double v = std::round(value / unit) * unit;
      if (v == 0) v = 0;  // no "-0"
      r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals + (half ? 1 : 0));
    } else {
      float f = float(value);
      if (f == 0) f = 0;
      r = std::to_chars(buf, buf + sizeof buf, f);
      if (std::string_view(buf, size_t(r.ptr - buf)).find_first_of(".e") == std::string_view::npos &&
          r.ptr + 2 <= buf + sizeof buf) {
        *r.ptr++ = '.';
        *r.ptr++ = '0';
      }
    }
    text_.append(buf, r.ptr);
    text_.push_back('\n');
  }

 private:
  std::string& text_;
  const TextCoding& coding_;
};

}  // namespace dxfw
