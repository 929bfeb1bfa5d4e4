// String, character and conversion built-ins: the short-string operations
// on string variables, character tests, numbers and lengths as text and
// back, and a few named texts of the drawing and the kernel (drawing name,
// selection-set and colour names, a registry value, the 16-bit value table).
//
// A string variable comes with its two words; its capacity is the second
// popped less the first popped. Operations that check the capacity refuse
// with a run error and leave the variable as it was; the others write at
// most the capacity (255 when the words give none).
#include <cmath>
#include <cstring>
#include <iterator>

#include "shell/stationcfg.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/angletext.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

enum : int16_t {
  kErrPartTooLong = 1446,
  kErrDeleteOutside = 1447,
  kErrInsertOutside = 1449,
  kErrCopyTooLong = 1450,
  kErrRegistryTooLong = 1454,
  kErrSetNameGet = 1541,
  kErrSetNameSet = 1542,
  kErrColourName = 1544,
  kErrTableGet = 1546,
  kErrTableSet = 1547,
};

using StrArg = TVmStrArg;
StrArg PopStr() { return VmPopStrArg(); }

// ---- Characters --------------------------------------------------------------------

// Opcodes 122..125: char c -> char or boolean.
void OpUpChar(int16_t&) { VmPushByte(UpChar(VmPopByte())); }
void OpLowChar(int16_t&) { VmPushByte(LowChar(VmPopByte())); }
void OpIsUpper(int16_t&) {
  const uint8_t c = VmPopByte();
  VmPushBool(c >= 'A' && c <= 'Z');
}
void OpIsLower(int16_t&) {
  const uint8_t c = VmPopByte();
  VmPushBool(c >= 'a' && c <= 'z');
}

// ---- Strings -----------------------------------------------------------------------

// Opcode 101: string s -> integer length.
void OpStrLength(int16_t&) {
  const StrArg s = PopStr();
  if (VmStopped()) return;
  VmPushInt(s.s.len());
}

// Opcode 100: strings dst, src. Appends, cut at 255 and at dst's capacity.
// The characters go in place behind dst's own: only they and the new
// length byte are written (dst's text is neither read nor rewritten). The
// machine's rule is that a string goes back whole, length byte and every
// character; the characters before the added ones would be written with the
// bytes they already hold, so the variable ends the same, and a macro that
// builds a text by appending no longer copies it twice per append. A dst
// already longer than its capacity is cut to it, as writing it whole cuts it.
void OpStrAppend(int16_t&) {
  const StrArg src = PopStr();
  int16_t cap = 0;
  const int32_t at = VmPopStrRef(&cap);
  if (VmStopped()) return;
  const int room = cap > 0 ? cap : 255;
  const int len = VmPeekByte(at);
  if (VmStopped()) return;
  if (len >= room) {
    if (len > room) VmPokeByte(at, uint8_t(room));
    return;
  }
  const int n = src.s.len() < room - len ? src.s.len() : room - len;
  if (n > 0 && !VmPoke(static_cast<PCStr>(src.s) + 1, at + 1 + len, n)) return;
  VmPokeByte(at, uint8_t(len + n));
}

// Opcode 106: strings dst, src. Copies; a source longer than dst's
// capacity is run error 1450.
void OpStrCopy(int16_t&) {
  const StrArg src = PopStr();
  const StrArg dst = PopStr();
  if (VmStopped()) return;
  if (src.s.len() > dst.room()) {
    VmRunError(kErrCopyTooLong);
    return;
  }
  dst.put(src.s);
}

// Opcode 103: string src, integers start, count, string dst. A count
// beyond dst's capacity is run error 1446, whatever src holds.
void OpStrPart(int16_t&) {
  const StrArg dst = PopStr();
  const int16_t count = VmPopInt16();
  const int16_t start = VmPopInt16();
  const StrArg src = PopStr();
  if (VmStopped()) return;
  if (count > dst.room()) {
    VmRunError(kErrPartTooLong);
    return;
  }
  Str255 part;
  SubStr(src.s, start, count, part, dst.room());
  dst.put(part);
}

// Opcode 104: string s, integers start, count. Deletes count characters
// from start; an empty string or a range beyond its end is run error 1447.
void OpStrDelete(int16_t&) {
  const int16_t count = VmPopInt16();
  const int16_t start = VmPopInt16();
  StrArg s = PopStr();
  if (VmStopped()) return;
  const int n = s.s.len();
  if (n == 0 || start < 1 || count < 0 || start + count - 1 > n) {
    VmRunError(kErrDeleteOutside);
    return;
  }
  std::memmove(&s.s[start], &s.s[start + count], size_t(n - (start + count - 1)));
  s.s[0] = uint8_t(n - count);
  s.put(s.s);
}

// Opcode 105: strings dst, src, integer index. Inserts src so that it
// starts at index; an index beyond dst's length, or a result that leaves
// no room (length + length + 1 over the capacity), is run error 1449.
void OpStrInsert(int16_t&) {
  const int16_t index = VmPopInt16();
  const StrArg src = PopStr();
  StrArg dst = PopStr();
  if (VmStopped()) return;
  const int n = dst.s.len(), m = src.s.len();
  if (index < 1 || index > n || n + m + 1 > dst.room()) {
    VmRunError(kErrInsertOutside);
    return;
  }
  std::memmove(&dst.s[index + m], &dst.s[index], size_t(n - index + 1));
  std::memcpy(&dst.s[index], src.s.b + 1, size_t(m));
  dst.s[0] = uint8_t(n + m);
  dst.put(dst.s);
}

// Opcode 107: strings s1, s2, integer count -> boolean. Compares positions
// 1..count (at least 1); count -1 compares the lengths and all of s1.
void OpStrCompare(int16_t&) {
  int count = VmPopInt16();
  const StrArg s2 = PopStr();
  const StrArg s1 = PopStr();
  if (VmStopped()) return;
  int i = 1;
  if (count == -1) {
    i = 0;
    count = s1.s.len();
  }
  for (;; ++i) {
    if (s1.s[i] != s2.s[i]) {
      VmPushBool(false);
      return;
    }
    if (i >= count || i >= 255) break;
  }
  VmPushBool(true);
}

// Opcode 108: strings sub, s, integer start -> integer position (0: none).
void OpStrPos(int16_t&) {
  const int16_t start = VmPopInt16();
  const StrArg s = PopStr();
  const StrArg sub = PopStr();
  if (VmStopped()) return;
  VmPushInt(int16_t(PosFrom(sub.s, s.s, start)));
}

// Opcode 109: string s, integer n, char fill. Pads with fill or cuts to n.
void OpStrPad(int16_t&) {
  const uint8_t fill = VmPopByte();
  const int16_t n = VmPopInt16();
  StrArg s = PopStr();
  if (VmStopped()) return;
  PadStr(s.s, s.room(), n < 0 ? 0 : n, fill);
  s.put(s.s);
}

// Opcode 102: string s, boolean upper. Latin letters only.
void OpStrCase(int16_t&) {
  const bool upper = VmPopBool();
  StrArg s = PopStr();
  if (VmStopped()) return;
  StrCase(s.s, upper);
  s.put(s.s);
}

// Opcode 110: string s. Increments its trailing decimal number.
void OpStrIncNumber(int16_t&) {
  StrArg s = PopStr();
  if (VmStopped()) return;
  IncTrailingNumber(s.s);
  s.put(s.s);
}

// ---- Numbers and text --------------------------------------------------------------

// Opcode 200: string s, by reference integer v -> boolean.
void OpStrToInt(int16_t&) {
  const int32_t v = VmPopLong();
  const StrArg s = PopStr();
  if (VmStopped()) return;
  int16_t x = 0;
  const bool ok = !s.s.empty() && StrToShort(s.s, x) == 0;
  if (ok) VmPokeInt(v, x);
  VmPushBool(ok);
}
// AStrToLong: string s, by reference long v -> boolean.
void AStrToLong(int16_t&) {
  const int32_t v = VmPopLong();
  const StrArg s = PopStr();
  if (VmStopped()) return;
  int32_t x = 0;
  const bool ok = !s.s.empty() && StrToLongInt(s.s, x) == 0;
  if (ok) VmPokeLong(v, x);
  VmPushBool(ok);
}
// Opcode 201: string s, by reference real v -> boolean.
void OpStrToReal(int16_t&) {
  const int32_t v = VmPopLong();
  const StrArg s = PopStr();
  if (VmStopped()) return;
  float x = 0;
  const bool ok = !s.s.empty() && StrToReal(s.s, x) == 0;
  if (ok) VmPokeReal(v, x);
  VmPushBool(ok);
}
// B69: string s, by reference real v -> boolean. A length in the drawing's
// unit format, in internal units.
void B69(int16_t&) {
  const int32_t v = VmPopLong();
  const StrArg s = PopStr();
  if (VmStopped()) return;
  double x = 0;
  const bool ok = EditStrToLen(s.s, x);
  if (ok) VmPokeReal(v, float(x));
  VmPushBool(ok);
}

// Opcode 111: integer v, string s. ALongToStr: long v, string s.
void OpIntToStr(int16_t&) {
  const StrArg s = PopStr();
  const int16_t v = VmPopInt16();
  if (VmStopped()) return;
  Str255 t;
  ShortToStr(v, t);
  s.put(t);
}
void ALongToStr(int16_t&) {
  const StrArg s = PopStr();
  const int32_t v = VmPopLong();
  if (VmStopped()) return;
  Str255 t;
  LongIntToStr(v, t);
  s.put(t);
}
// Opcode 113: real v, string s (seven significant digits).
void OpRealToStr(int16_t&) {
  const StrArg s = PopStr();
  const float v = VmPopReal();
  if (VmStopped()) return;
  Str255 t;
  RealToStr(t, v);
  s.put(t);
}
// Opcode 112: real length, string s, in the drawing's unit system.
void OpLenToStr(int16_t&) {
  const StrArg s = PopStr();
  const float v = VmPopReal();
  if (VmStopped()) return;
  Str255 t;
  LenToStr(t, v);
  s.put(t);
}
// Opcode 114: real angle, string s, in the drawing's angle mode (absolute).
void OpAngleToStr(int16_t&) {
  const StrArg s = PopStr();
  const float v = VmPopReal();
  if (VmStopped()) return;
  Str255 t;
  FormatAngle(t, 255, false, false, v);
  s.put(t);
}
// ARoundReal: real -> long, rounded with halves to the even neighbour.
void ARoundReal(int16_t&) { VmPushLong(int32_t(std::nearbyint(double(VmPopReal())))); }
// ATruncReal: real -> long, truncated toward zero.
void ATruncReal(int16_t&) { VmPushLong(int32_t(std::trunc(double(VmPopReal())))); }

// ---- Named texts -------------------------------------------------------------------

std::string_view DrawingName() {
  TOpenDrawing* d = Dwg();
  return d ? d->name.view() : std::string_view();
}
// Opcode 221, B67: string s := the drawing's name, cut to 8 or 80 characters.
void OpDrawingName8(int16_t&) {
  const StrArg s = PopStr();
  if (VmStopped()) return;
  s.put(DrawingName().substr(0, 8));
}
void B67(int16_t&) {
  const StrArg s = PopStr();
  if (VmStopped()) return;
  s.put(DrawingName().substr(0, 80));
}

// ASetNameGet: integer i, string s := the name of selection set i (0..7).
void ASetNameGet(int16_t&) {
  const StrArg s = PopStr();
  const int16_t i = VmPopInt16();
  if (VmStopped()) return;
  if (i < 0 || i > 7) {
    VmRunError(kErrSetNameGet);
    return;
  }
  char names[8][8];
  EditSetNamesGet(names);
  Str255 t;
  CharsToStr(names[i], t, 255, 8);
  s.put(t);
}
// ASetNameSet: integer i, string s. Sets the name of selection set i, padded to 8.
void ASetNameSet(int16_t&) {
  const StrArg s = PopStr();
  const int16_t i = VmPopInt16();
  if (VmStopped()) return;
  if (i < 0 || i > 7) {
    VmRunError(kErrSetNameSet);
    return;
  }
  char names[8][8];
  EditSetNamesGet(names);
  StrToChars(s.s, names[i], 8);
  EditSetNamesPut(names);
}
// AColourNameGet: integer c, string s := the colour's 8-character name, trimmed.
void AColourNameGet(int16_t&) {
  const StrArg s = PopStr();
  const int16_t c = VmPopInt16();
  if (VmStopped()) return;
  Str255 t;
  ColorNameText(c, true, t, 255);
  s.put(t);
}
// AColourNameSet: integer c (1..15), string s. Sets the colour's name, padded to 8.
void AColourNameSet(int16_t&) {
  const StrArg s = PopStr();
  const int16_t c = VmPopInt16();
  if (VmStopped()) return;
  if (c < 1 || c > 15) {
    VmRunError(kErrColourName);
    return;
  }
  StrToChars(s.s, KernelGlobals->ColourNames[c - 1], 8);
}
// ARegistryValue: strings name, s := the product's registry value name.
void ARegistryValue(int16_t&) {
  const StrArg s = PopStr();
  const StrArg name = PopStr();
  if (VmStopped()) return;
  const std::string v = RegistryProductValue(name.s.view());
  if (int(v.size()) > s.room()) {
    VmRunError(kErrRegistryTooLong);
    return;
  }
  s.put(v);
}

int16_t* KeyValues() {
  TOpenDrawing* d = Dwg();
  return d ? d->keyValues : nullptr;
}
// AKeyValueGet: integer i (1..255) -> integer. Entry i of the 16-bit value table.
void AKeyValueGet(int16_t&) {
  const int16_t i = VmPopInt16();
  if (VmStopped()) return;
  if (i < 1 || i > kKeyValueCount) {
    VmRunError(kErrTableGet);
    return;
  }
  int16_t* t = KeyValues();
  VmPushInt(t ? t[i - 1] : 0);
}
// AKeyValueSet: integers i, v. Sets entry i; an index outside 1..255 is run error 1547.
void AKeyValueSet(int16_t&) {
  const int16_t v = VmPopInt16();
  const int16_t i = VmPopInt16();
  if (VmStopped()) return;
  if (i < 1 || i > kKeyValueCount) {
    VmRunError(kErrTableSet);
    return;
  }
  if (int16_t* t = KeyValues()) t[i - 1] = v;
}
// AKeyValuePut: integers v, i. The same with the arguments the other way round; an
// index outside 1..255 does nothing.
void AKeyValuePut(int16_t&) {
  const int16_t i = VmPopInt16();
  const int16_t v = VmPopInt16();
  if (VmStopped()) return;
  if (i < 1 || i > kKeyValueCount) return;
  if (int16_t* t = KeyValues()) t[i - 1] = v;
}

using enum VmTable;
const TVmBuiltin kStrings[] = {
    {Op, 100, OpStrAppend, "StrAppend"},       {Op, 101, OpStrLength, "StrLength"},      {Op, 102, OpStrCase, "StrCase"},
    {Op, 103, OpStrPart, "StrPart"},         {Op, 104, OpStrDelete, "StrDelete"},      {Op, 105, OpStrInsert, "StrInsert"},
    {Op, 106, OpStrCopy, "StrCopy"},         {Op, 107, OpStrCompare, "StrCompare"},     {Op, 108, OpStrPos, "StrPos"},
    {Op, 109, OpStrPad, "StrPad"},          {Op, 110, OpStrIncNumber, "StrIncNumber"},   {Op, 111, OpIntToStr, "IntToStr"},
    {Op, 112, OpLenToStr, "LenToStr"},        {Op, 113, OpRealToStr, "RealToStr"},      {Op, 114, OpAngleToStr, "AngleToStr"},
    {Op, 122, OpUpChar, "UpChar"},          {Op, 123, OpLowChar, "LowChar"},        {Op, 124, OpIsUpper, "IsUpper"},
    {Op, 125, OpIsLower, "IsLower"},         {Op, 200, OpStrToInt, "StrToInt"},       {Op, 201, OpStrToReal, "StrToReal"},
    {Op, 221, OpDrawingName8, "DrawingName8"},    {A, 48, ARegistryValue, "RegistryValue"},      {A, 120, ARoundReal, "RoundReal"},
    {A, 121, ATruncReal, "TruncReal"},         {A, 122, ALongToStr, "LongToStr"},        {A, 123, AStrToLong, "StrToLong"},
    {A, 140, ASetNameGet, "SetNameGet"},        {A, 141, ASetNameSet, "SetNameSet"},       {A, 142, AColourNameGet, "ColourNameGet"},
    {A, 143, AColourNameSet, "ColourNameSet"},     {A, 148, AKeyValueGet, "KeyValueGet"},      {A, 149, AKeyValueSet, "KeyValueSet"},
    {A, 243, AKeyValuePut, "KeyValuePut"},       {B, 67, B67, "DrawingName80"},      {B, 69, B69, "StrToLen"},
};

}  // namespace

void VmRegisterStringBuiltins() { VmRegisterBuiltins(kStrings, int(std::size(kStrings))); }
