// Text-style built-ins of text entities: A83 stores a macro text-style
// record's font attributes on a text entity, A118 gives a text entity's
// font-kind flag. The record (598 bytes) mirrors the text-style part of the
// change data:
//
//   OFFSET SIZE DESCRIPTION
//   0      14   first to fourth value
//   14     1    font-kind flag (1: the font attributes below are stored)
//   16     257  font or style name (short string, capacity 256)
//   273    257  second text: the font's face (short string, capacity 256)
//   530    8    switches, fifth value, not used
//   538    60   font record
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/database/entities.h"
#include "kernel/database/textfonts.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"

namespace {

constexpr int kStyleSize = 598;
constexpr int kStyleFontKind = 14, kStyleName = 16, kStyleFace = 273, kStyleFont = 538;

std::string StyleText(const uint8_t* rec, int at) {
  const uint8_t n = rec[at];
  return std::string(reinterpret_cast<const char*>(rec + at + 1), n);
}

// A83: var entity E, var text-style record R.
void A83(int16_t&) {
  const int32_t styleAt = VmPopAddr(), entAt = VmPopAddr();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(entAt, e);
  uint8_t r[kStyleSize];
  if (!VmPeek(r, styleAt, kStyleSize)) return;
  const bool withFont = r[kStyleFontKind] != 0;
  TLogFontA lf;
  std::memcpy(&lf, r + kStyleFont, sizeof lf);
  TextFontAttrSet(e, withFont, StyleText(r, kStyleName), lf, StyleText(r, kStyleFace));
  e.text.WinFontNum = withFont ? 1 : 0;
  EntUpdate(e);
  VmPokeEnt(entAt, e);
  VmPoke(r, styleAt, kStyleSize);
}

// A118: var entity E -> its font-kind flag.
void A118(int16_t&) {
  const int32_t entAt = VmPopAddr();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(entAt, e);
  VmPokeEnt(entAt, e);
  VmPushByte(e.text.WinFontNum);
}

using enum VmTable;
constexpr TVmBuiltin kTextStyleBuiltins[] = {
    {A, 83, A83, "TextStyleApply"},
    {A, 118, A118, "TextFontKind"},
};

}  // namespace

void VmRegisterTextStyleBuiltins() {
  VmRegisterBuiltins(kTextStyleBuiltins, int(std::size(kTextStyleBuiltins)));
}
