#pragma once
// Numbers in the format core's dumps and field listings with a point,
// whatever the process's locale. The core depends on nothing but the C++
// standard library (it does not link the platform layer, whose
// platform/text/numtext.h the rest of the suite uses), so it keeps these two
// over std::to_chars here.
#include <charconv>
#include <cmath>
#include <string>

namespace vxf {

// As "%g" in the C locale.
inline std::string NumG(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 6);
  return std::string(b, r.ptr);
}

// As "%*.*f" in the C locale.
inline std::string NumF(double v, int decimals, int width) {
  std::string s;
  if (std::isnan(v)) s = std::signbit(v) ? "-nan" : "nan";
  else if (std::isinf(v)) s = v < 0 ? "-inf" : "inf";
  else {
    char b[400];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    s.assign(b, r.ptr);
  }
  if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
  return s;
}

}  // namespace vxf
