#pragma once
// The kernel's one short-string type.
//
// Byte 0 holds the length L (0..255), bytes 1..L the single-byte characters
// (OEM code page for texts stored in drawings, ANSI for platform texts).
// A variable is declared with a capacity C (1..255) and occupies C + 1 bytes.
// Every operation that writes a short string takes the destination and its
// capacity and cuts at it. Positions are 1-based; 0 means no position.
//
// Kernel procedures take short strings as `unsigned char*` (the length byte)
// plus a capacity; ShortStr<C> is the declared variable that converts to it.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using PStr = unsigned char*;
using PCStr = const unsigned char*;

// The characters of a short string as a view (no copy).
inline std::string_view StrView(PCStr s) {
  return {reinterpret_cast<const char*>(s + 1), s[0]};
}

// The characters of a short string as a standard string.
inline std::string StrStd(PCStr s) { return std::string(StrView(s)); }

// S := text, cut at the capacity C (and at 255).
inline void StrFromView(PStr s, int cap, std::string_view t) {
  if (cap > 255) cap = 255;
  if (cap < 0) cap = 0;
  size_t n = t.size() < size_t(cap) ? t.size() : size_t(cap);
  if (n) std::memcpy(s + 1, t.data(), n);
  s[0] = static_cast<unsigned char>(n);
}

template <int C>
struct ShortStr {
  static_assert(C >= 1 && C <= 255, "short-string capacity is 1..255");
  static constexpr int cap = C;
  unsigned char b[C + 1] = {0};

  ShortStr() = default;
  ShortStr(std::string_view t) { StrFromView(b, C, t); }  // NOLINT: implicit on purpose
  ShortStr& operator=(std::string_view t) {
    StrFromView(b, C, t);
    return *this;
  }

  operator PStr() { return b; }
  operator PCStr() const { return b; }
  int len() const { return b[0]; }
  bool empty() const { return b[0] == 0; }
  std::string_view view() const { return StrView(b); }
  std::string str() const { return StrStd(b); }
  // 1-based character access, as kernel code counts positions.
  unsigned char& operator[](int pos) { return b[pos]; }
  unsigned char operator[](int pos) const { return b[pos]; }
};

using Str255 = ShortStr<255>;

template <int A, int B>
inline bool operator==(const ShortStr<A>& a, const ShortStr<B>& b) {
  return a.view() == b.view();
}
template <int A>
inline bool operator==(const ShortStr<A>& a, std::string_view b) {
  return a.view() == b;
}
