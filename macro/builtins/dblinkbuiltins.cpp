// Database-link and outline built-ins: the drawing's link definitions and
// the links of single entities read, written and deleted; offset outlines
// of point polygons; an entity's group-end mark;
// and sub-command 2051, which runs the link attachment (command 594) with
// the macro's value as its argument.
#include <algorithm>
#include <iterator>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/outlinepolys.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"
#include "macro/subcmds.h"

namespace {

constexpr int16_t kNameCap = 8, kTextCap = 255;
constexpr int16_t kCmdLinkAttach = 594;

ShortStr<8> PopName() {
  ShortStr<8> s;
  VmPeekStr(VmPopLong(), s, kNameCap);
  return s;
}
Str255 PopText() {
  Str255 s;
  VmPeekStr(VmPopLong(), s, kTextCap);
  return s;
}

// C140: name, table, ext, text: string address, recno: var int, current:
// bool -> bool
void VmDbLinkDefRead(int16_t&) {
  const bool current = VmPopBool();
  const int32_t recAt = VmPopLong(), textAt = VmPopLong(), extAt = VmPopLong(), tableAt = VmPopLong();
  ShortStr<8> name = PopName();
  if (current && Dwg()) name = Dwg()->dbLink.name;
  ShortStr<8> table, ext;
  Str255 text;
  int16_t recNo = 0;
  const bool found = CurDwgFile() && DbLinkDefGet(name, table, ext, recNo, text);
  VmPutStrVar(tableAt, kNameCap, found ? table.view() : std::string_view());
  VmPutStrVar(extAt, kNameCap, found ? ext.view() : std::string_view());
  VmPutStrVar(textAt, kTextCap, found ? text.view() : std::string_view());
  VmPokeInt(recAt, found ? recNo : 0);
  VmPushBool(found);
}

// C141: name, table, ext, text: string address, recno: int, makeCurrent:
// bool -> bool
void VmDbLinkDefWrite(int16_t&) {
  const bool makeCurrent = VmPopBool();
  const int16_t recNo = int16_t(VmPopWord());
  const Str255 text = PopText();
  const ShortStr<8> ext = PopName(), table = PopName(), name = PopName();
  const bool ok = SetDefaultDbLink(name, table, ext, recNo, text);
  if (ok && makeCurrent) {
    ShortStr<8> code;
    DbLinkListLookupCode(name, code, code.cap);
    DbLinkMakeCurrent(name, code);
  }
  VmPushBool(ok);
}

// C142: e: var entity, table, ext, suffix, text: string address, recno: var
// int -> bool
void VmEntDbLinkRead(int16_t&) {
  const int32_t recAt = VmPopLong(), textAt = VmPopLong();
  const ShortStr<8> suffix = PopName();
  const int32_t extAt = VmPopLong(), tableAt = VmPopLong(), entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  TAtrRec a{};
  const bool found = VmAddrInDrawing(e.own) && EntGetDbLink(e, suffix, a);
  VmPutStrVar(tableAt, kNameCap, found ? StrView(a.db.dbName) : std::string_view());
  VmPutStrVar(extAt, kNameCap, found ? StrView(a.db.dbExt) : std::string_view());
  std::string text;
  if (found) AnsiToOemStr(StrView(a.db.artName), text);
  VmPutStrVar(textAt, kTextCap, text);
  VmPokeInt(recAt, found ? a.db.artType : 0);
  VmPokeEnt(entAt, e);
  VmPushBool(found);
}

// C143: e: var entity, table, ext, suffix, text: string address, recno:
// int -> bool
void VmEntDbLinkWrite(int16_t&) {
  const int16_t recNo = int16_t(VmPopWord());
  const Str255 text = PopText();
  const ShortStr<8> suffix = PopName(), ext = PopName(), table = PopName();
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  bool ok = false;
  if (VmAddrInDrawing(e.own)) {
    TAtrRec a{};
    const int16_t kind = EntGetDbLink(e, suffix, a) ? a.db.dbType : 0;
    // The drawing keeps link texts in its own (ANSI) code page; the read converts
    // them back to the macro's.
    std::string ansi;
    OemToAnsiStr(StrView(text), ansi);
    ok = EntSetDbLink(e, table, ext, kind, Str255(ansi), suffix);
    // The record number is the one field EntSetDbLink does not take.
    if (ok && recNo != 0 && EntGetDbLink(e, suffix, a)) {
      a.db.artType = recNo;
      ok = AtrUpdate(a);
    }
  }
  VmPokeEnt(entAt, e);
  VmPushBool(ok);
}

// C144: e: var entity, suffix: string address -> bool
void VmEntDbLinkDelete(int16_t&) {
  const ShortStr<8> suffix = PopName();
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  const bool ok = VmAddrInDrawing(e.own) && EntDeleteDbLink(e, suffix);
  VmPokeEnt(entAt, e);
  VmPushBool(ok);
}

// B191: e: entity, on: var char. Only a stored entity of the drawing gets
// its mark; the macro's copy stays as it is.
void VmEntSetGroupEnd(int16_t&) {
  const bool on = VmPeekByte(VmPopLong()) != 0;
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  TEntRec stored{};
  if (IsNil(e.own) || !VmAddrInDrawing(e.own) || !VmGetEnt(e.own, stored)) return;
  EntSetGroupEndAt(CurDwgFile(), e.own, on);
}

// ---- Outlines -----------------------------------------------------------------------

// The first count points of out into the polygon variable at dst; the
// rest of the variable stays.
void PutOutline(int32_t dst, const TVec3* out, int16_t count) {
  TVec3 poly[kOutlineMaxPoints];
  VmPeekPolygon(dst, poly);
  for (int i = 0; i < count && i < kOutlineMaxPoints; ++i) poly[i] = out[i];
  VmPokePolygon(dst, poly);
}

// C146: src: polygon, n: int, dst: var polygon, d: real
void VmPolyOffset(int16_t&) {
  const float d = VmPopReal();
  const int32_t dst = VmPopLong();
  const int16_t n = std::clamp<int16_t>(int16_t(VmPopWord()), 0, kOutlineMaxPoints);
  TVec3 src[kOutlineMaxPoints], out[kOutlineMaxPoints];
  VmPeekPolygon(VmPopLong(), src);
  PolyOffsetOutline(src, n, out, d);
  PutOutline(dst, out, n);
}

// C147: p1..p6: point, dst: var polygon, n: var int
void VmSixPointOutline(int16_t&) {
  const int32_t nAt = VmPopLong(), dst = VmPopLong();
  TVec3 p[6];
  for (int i = 5; i >= 0; --i) p[i] = VmPeekPoint(VmPopLong());
  TVec3 out[kOutlineMaxPoints];
  int16_t count = 0;
  SixPointOutline(p, count, out);
  PutOutline(dst, out, count);
  VmPokeInt(nAt, count);
}

// C148: p1..p6: point, c1: point, r1, a1, a2: real, c2: point, r2, a3, a4:
// real, dst: var polygon, n: var int
void VmTwoArcOutline(int16_t&) {
  const int32_t nAt = VmPopLong(), dst = VmPopLong();
  const float a4 = VmPopReal(), a3 = VmPopReal(), r2 = VmPopReal();
  const TVec3 c2 = VmPeekPoint(VmPopLong());
  const float a2 = VmPopReal(), a1 = VmPopReal(), r1 = VmPopReal();
  const TVec3 c1 = VmPeekPoint(VmPopLong());
  TVec3 p[6];
  for (int i = 5; i >= 0; --i) p[i] = VmPeekPoint(VmPopLong());
  TVec3 out[kOutlineMaxPoints];
  int16_t count = 0;
  TwoArcOutline(p, count, out, c1, r1, a1, a2, c2, r2, a3, a4, p + 3);
  PutOutline(dst, out, count);
  VmPokeInt(nAt, count);
}

// 2051: bool -> command 594 with the value as its argument.
// The sub-command's number (the macro's call number).
constexpr int16_t kSubLinkAttach = 2051;

struct TSubLinkAttach {
  int16_t state;
  uint8_t arg;
};
constexpr TCmdFrame<TSubLinkAttach> kLinkAttach{
    kSubLinkAttach, "link attachment", [](TSubLinkAttach& s) { s.arg = VmPopBool() ? 1 : 0; }, nullptr,
    [](TSubLinkAttach& s, int16_t& result) {
      result = kResultDone;
      CallWithRecord(kCmdLinkAttach, &s.arg, result);
    }};

const TVmBuiltin kDbLinkBuiltins[] = {
    {VmTable::C, 140, VmDbLinkDefRead, "VmDbLinkDefRead"},
    {VmTable::C, 141, VmDbLinkDefWrite, "VmDbLinkDefWrite"},
    {VmTable::C, 142, VmEntDbLinkRead, "VmEntDbLinkRead"},
    {VmTable::C, 143, VmEntDbLinkWrite, "VmEntDbLinkWrite"},
    {VmTable::C, 144, VmEntDbLinkDelete, "VmEntDbLinkDelete"},
    {VmTable::B, 191, VmEntSetGroupEnd, "VmEntSetGroupEnd"},
    {VmTable::C, 146, VmPolyOffset, "VmPolyOffset"},
    {VmTable::C, 147, VmSixPointOutline, "VmSixPointOutline"},
    {VmTable::C, 148, VmTwoArcOutline, "VmTwoArcOutline"},
};

}  // namespace

void VmRegisterDbLinkBuiltins() {
  VmRegisterBuiltins(kDbLinkBuiltins, int(std::size(kDbLinkBuiltins)));
  VmRegisterSubCommand(kSubLinkAttach, CmdFrameHandler<kLinkAttach>);
}
