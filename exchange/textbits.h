#pragma once
// Small text helpers of the exchange: message texts as standard strings,
// upper case in the ANSI code page, blanks trimmed or dropped.

#include <string>
#include <string_view>

#include "kernel/base/messages.h"
#include "platform/text/codepage.h"

namespace xtext {

inline std::string Msg(int n) {
  std::string s;
  GetMsgLong(n, false, s);
  return s;
}

inline std::string Upper(std::string_view s) { return plat::AnsiUpper(s); }

// Blanks and tabs off both ends.
inline std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

inline std::string NoBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace xtext
