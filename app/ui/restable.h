#pragma once
// A form's own resource texts: the table is registered on the first call,
// then the text of an id is read back in the ANSI code page, as
// GetResourceString gives it. One registration per table (the template
// argument), so each form keeps its table beside its code.

#include <iterator>
#include <string>

#include "kernel/base/strings.h"

template <const auto& Table>
std::string TableText(int id) {
  static const bool registered = (RegisterResourceStrings(Table, int(std::size(Table))), true);
  (void)registered;
  std::string s;
  GetResourceString(id, s);
  return s;
}
