// Text-style built-ins: ATextStyleDialog edits a macro text-style record in the text
// style form; ATextStyleApply stores a macro text-style
// record's font attributes on a text entity, ATextFontKind gives a text entity's
// font-kind flag. The record (598 bytes) mirrors the text-style part of the
// change data:
//
//   OFFSET SIZE DESCRIPTION
//   0      14   first to fourth value
//   14     1    font-kind flag (1: the font attributes below are stored)
//   16     257  font or style name (short string, capacity 256)
//   273    257  second text: the font's face (short string, capacity 256)
//   530    3    switches: bold, italic, a third one kept as it is
//   533    1    not used
//   534    2    fifth value: the weight of a bold vector font
//   536    2    not used
//   538    60   font record
//
// The four values at the front are the height, the stroke weight, the slant
// (radians) and the aspect; the font-kind flag marks a Windows font.
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/database/entities.h"
#include "kernel/database/textfonts.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "kernel/database/textchange.h"
#include "macro/machine.h"
#include "macro/vmhooks.h"

namespace {

constexpr int kStyleSize = 598;
constexpr int kStyleFontKind = 14, kStyleName = 16, kStyleFace = 273, kStyleFont = 538;
constexpr int kStyleBold = 530, kStyleItalic = 531, kStyleBoldWeight = 534, kStyleCapacity = 256;

std::string StyleText(const uint8_t* rec, int at) {
  const uint8_t n = rec[at];
  return std::string(reinterpret_cast<const char*>(rec + at + 1), n);
}

template <class T>
T Get(const uint8_t* rec, int at) {
  T v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}
template <class T>
void Set(uint8_t* rec, int at, T v) {
  std::memcpy(rec + at, &v, sizeof v);
}
void SetText(uint8_t* rec, int at, const std::string& s) {
  const size_t n = s.size() < size_t(kStyleCapacity) ? s.size() : size_t(kStyleCapacity);
  rec[at] = uint8_t(n);
  std::memcpy(rec + at + 1, s.data(), n);
}

void StyleToChange(const uint8_t* r, TChangeData& d) {
  d.height = Get<float>(r, 0);
  d.weight = Get<int16_t>(r, 4);
  d.slant = Get<float>(r, 6);
  d.aspect = Get<float>(r, 10);
  d.trueType = r[kStyleFontKind] != 0;
  d.styleName = StyleText(r, kStyleName);
  d.font = StyleText(r, kStyleFace);
  d.bold = r[kStyleBold] != 0;
  d.italic = r[kStyleItalic] != 0;
  d.boldWeight = Get<int16_t>(r, kStyleBoldWeight);
  std::memcpy(&d.logFont, r + kStyleFont, sizeof d.logFont);
}
void ChangeToStyle(const TChangeData& d, uint8_t* r) {
  Set(r, 0, d.height);
  Set(r, 4, d.weight);
  Set(r, 6, d.slant);
  Set(r, 10, d.aspect);
  r[kStyleFontKind] = d.trueType ? 1 : 0;
  SetText(r, kStyleName, d.styleName);
  SetText(r, kStyleFace, d.font);
  r[kStyleBold] = d.bold ? 1 : 0;
  r[kStyleItalic] = d.italic ? 1 : 0;
  Set(r, kStyleBoldWeight, d.boldWeight);
  std::memcpy(r + kStyleFont, &d.logFont, sizeof d.logFont);
}

// The form's controls (their bits in the form's enable mask) by the bits
// of ATextStyleDialog's mask, bit 0 first.
constexpr int kMaskControls[14] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20};
// Disabled whatever the mask: by plot scale, save, save as, rename, delete.
constexpr int kAlwaysDisabled[5] = {3, 14, 15, 16, 17};

uint32_t DisabledControls(uint16_t mask) {
  uint32_t d = 0;
  for (int c : kAlwaysDisabled) d |= 1u << c;
  for (int b = 0; b < 14; ++b)
    if (mask >> b & 1) d |= 1u << kMaskControls[b];
  return d;
}

// ATextStyleDialog: mask: int, var text-style record R -> the form's modal result (2
// cancel, also when no form can be shown). R is written back in any case.
void ATextStyleDialog(int16_t&) {
  const int32_t styleAt = VmPopAddr();
  const uint16_t mask = VmPopWord();
  if (VmStopped()) return;
  uint8_t r[kStyleSize];
  if (!VmPeek(r, styleAt, kStyleSize)) return;
  int16_t result = 2;
  if (VmHooks().textStyleDialog) {
    TChangeData d;
    StyleToChange(r, d);
    result = VmHooks().textStyleDialog(DisabledControls(mask), d);
    if (result == 1) ChangeToStyle(d, r);
  }
  VmPoke(r, styleAt, kStyleSize);
  VmPushInt(result);
}

// ATextStyleApply: var entity E, var text-style record R.
void ATextStyleApply(int16_t&) {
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

// ATextFontKind: var entity E -> its font-kind flag.
void ATextFontKind(int16_t&) {
  const int32_t entAt = VmPopAddr();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(entAt, e);
  VmPokeEnt(entAt, e);
  VmPushByte(e.text.WinFontNum);
}

using enum VmTable;
constexpr TVmBuiltin kTextStyleBuiltins[] = {
    {A, 82, ATextStyleDialog, "TextStyleDialog"},
    {A, 83, ATextStyleApply, "TextStyleApply"},
    {A, 118, ATextFontKind, "TextFontKind"},
};

}  // namespace

void VmRegisterTextStyleBuiltins() {
  VmRegisterBuiltins(kTextStyleBuiltins, int(std::size(kTextStyleBuiltins)));
}
