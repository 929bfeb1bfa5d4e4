// Record browser built-ins: B90 browses a table in the text console, B91
// looks a record's field up, B110 does so adding a missing key as a new
// record, B111 describes a field, B92 browses a text file. They run the
// console's one set of table
// routines (shell/tablebrowse.h) on every table source it knows
// (Paradox tables with their index, dBase tables). Every argument is a
// variable: strings with their two words, the others by address; each is
// read, handed over and written back.
#include <algorithm>
#include <iterator>

#include "shell/tablebrowse.h"
#include "shell/textbrowse.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"

namespace {

// B90: table, key field, flags, start field, recNo, row, value, fresh,
// cancelled, end key, read-only mask -> result code.
void B90(int16_t&) {
  const TVmStrArg mask = VmPopStrArg();
  const int32_t endKeyAt = VmPopAddr(), cancelledAt = VmPopAddr(), freshAt = VmPopAddr();
  const TVmStrArg value = VmPopStrArg();
  const int32_t rowAt = VmPopAddr(), recAt = VmPopAddr();
  const TVmStrArg start = VmPopStrArg();
  const int32_t flagsAt = VmPopAddr();
  const TVmStrArg key = VmPopStrArg(), table = VmPopStrArg();
  if (VmStopped()) return;
  int32_t recNo = VmPeekLong(recAt);
  int16_t row = VmPeekInt(rowAt), endKey = VmPeekInt(endKeyAt);
  bool cancelled = VmPeekByte(cancelledAt) & 1;
  Str255 v = value.s;
  const int16_t r = BrowseTable(table.s, key.s, VmPeekWord(flagsAt), start.s, recNo, row, v, value.room(),
                                VmPeekByte(freshAt) & 1, cancelled, endKey, mask.s);
  VmPokeLong(recAt, recNo);
  VmPokeInt(rowAt, row);
  value.put(v);
  VmPokeByte(cancelledAt, cancelled ? 1 : 0);
  VmPokeInt(endKeyAt, endKey);
  VmPushInt(r);
}

// B91, B110: table, key field, text, field name, key value, recNo -> code.
template <int16_t (*Lookup)(PCStr, PCStr, PStr, int, PCStr, PCStr, int32_t&)>
void FieldLookup(int16_t&) {
  const int32_t recAt = VmPopAddr();
  const TVmStrArg keyValue = VmPopStrArg(), field = VmPopStrArg(), text = VmPopStrArg(), key = VmPopStrArg(),
                  table = VmPopStrArg();
  if (VmStopped()) return;
  int32_t recNo = VmPeekLong(recAt);
  Str255 t = text.s;
  const int16_t r = Lookup(table.s, key.s, t, text.room(), field.s, keyValue.s, recNo);
  text.put(t);
  VmPokeLong(recAt, recNo);
  VmPushInt(r);
}

// B111: table, field number, type, size, name, field count -> boolean.
void B111(int16_t&) {
  const int32_t countAt = VmPopAddr();
  const TVmStrArg name = VmPopStrArg();
  const int32_t sizeAt = VmPopAddr(), typeAt = VmPopAddr(), fieldAt = VmPopAddr();
  const TVmStrArg table = VmPopStrArg();
  if (VmStopped()) return;
  int16_t type = VmPeekInt(typeAt), size = VmPeekInt(sizeAt), count = VmPeekInt(countAt);
  Str255 n = name.s;
  const bool ok = PdxFieldInfo(table.s, VmPeekInt(fieldAt), type, size, n, name.room(), count);
  VmPokeInt(typeAt, type);
  VmPokeInt(sizeAt, size);
  name.put(n);
  VmPokeInt(countAt, count);
  VmPushBool(ok);
}

// B92: strings file, line (each with its two words) -> integer. The text
// file in the console's file browser, started on the first line equal to
// line when line is not empty; a line taken with Enter comes back in line
// (its first 15 characters, cut to the variable). 0, or -1 when the file
// cannot be opened. Both strings are written back. The name is the macro's
// (the drawing's code page) and reaches the file layer as every file
// built-in hands it on.
void B92(int16_t&) {
  const TVmStrArg line = VmPopStrArg(), file = VmPopStrArg();
  if (VmStopped()) return;
  Str255 t = line.s;
  const std::string name = MacroFileName(file.s.view());
  const int16_t r = BrowseTextFile(Str255(name), t, std::min(line.room(), 255));
  file.put(file.s);
  line.put(t);
  VmPushInt(r);
}

using enum VmTable;
constexpr TVmBuiltin kBrowseBuiltins[] = {
    {B, 92, B92, "BrowseTextFile"},
    {B, 90, B90, "BrowseTable"},
    {B, 91, FieldLookup<PdxLookupField>, "PdxLookupField"},
    {B, 110, FieldLookup<PdxLookupOrAdd>, "PdxLookupOrAdd"},
    {B, 111, B111, "PdxFieldInfo"},
};

}  // namespace

void VmRegisterBrowseBuiltins() { VmRegisterBuiltins(kBrowseBuiltins, int(std::size(kBrowseBuiltins))); }
