#pragma once
// The checks' way out: when the condition holds, the function returns the
// fault as text, written with stream operators.
#include <sstream>

#define FEHLER(bedingung, text) \
  do {                          \
    if (bedingung) {            \
      std::ostringstream o;     \
      o << text;                \
      return o.str();           \
    }                           \
  } while (0)
