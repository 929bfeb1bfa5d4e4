#pragma once
// Small text helpers of the exchange: message texts as standard strings,
// upper case in the ANSI code page, blanks trimmed or dropped.

#include <string>
#include <string_view>

#include "kernel/base/messages.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace xtext {

inline std::string Msg(int n) {
  std::string s;
  GetMsgLong(n, false, s);
  return s;
}

inline std::string Upper(std::string_view s) { return plat::AnsiUpper(s); }

inline std::string Trim(std::string_view s) { return std::string(plat::TrimText(s)); }

inline std::string NoBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace xtext
