#pragma once
// Numbers read back from a text a program or an outside reader wrote, with a
// point whatever the test's locale (sscanf's %lf and strtod follow it).
// Tests only.

#include <string_view>

#include "platform/text/numtext.h"

// Up to n numbers of `s` into v, each after the characters that cannot begin
// one (blanks, " x ", ";"): how many were read.
inline int PointNumbers(std::string_view s, double* v, int n) {
  int got = 0;
  size_t at = 0;
  while (got < n && at < s.size()) {
    const char c = s[at];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) {
      ++at;
      continue;
    }
    const size_t used = plat::NumParse(s.substr(at), v[got]);
    if (!used) {
      ++at;
      continue;
    }
    at += used;
    ++got;
  }
  return got;
}
