// Attribute and symbol built-ins: attribute records built in machine memory
// (attribute images, images.h), their names and values, the four kinds of
// attribute lists (of an entity, a layer, a symbol definition and the
// drawing), and the drawing's symbol definitions with their reference
// counts. Names are compared as the database's attribute search compares
// them, on their first 12 characters.
#include <iterator>
#include <string>

#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

constexpr int16_t kErrAtrAddEntity = 1423;  // to an entity's or a layer's list
constexpr int16_t kErrAtrAddSymbol = 1386;  // to a symbol definition's or the drawing's list
constexpr int16_t kMsgDbLinkPrefix = 2155;
constexpr int kNameLen = 12;
constexpr int kSymNameLen = 63;
constexpr int kWalkGuard = 100000;  // a damaged list that runs in a circle ends

struct AtrVar {
  int32_t at;
  TAtrRec a{};
  explicit AtrVar(int32_t address) : at(address) { VmPeekAtr(at, a); }
  void Put() const { VmPokeAtr(at, a); }
};

void PopName(ShortStr<kNameLen>& name) {
  Str255 s;
  VmPopStr(s, 255);
  name = s.view().substr(0, kNameLen);
}

bool ReadAtr(const TLglAddr& at, TAtrRec& a) { return VmAddrInDrawing(at) && AtrGet(at, a); }

// The attribute to unlink as it is stored: an image read before its
// neighbours changed must not relink the list by its old links.
bool Stored(const TAtrRec& image, TAtrRec& a) { return ReadAtr(image.own, a); }

// ---- Attribute records ---------------------------------------------------------------

// B43: t: var attribute, kind: int
void VmAtrInit(int16_t&) {
  const int16_t kind = VmPopInt16();
  const int32_t at = VmPopLong();
  TAtrRec a{};
  AtrInit(a, kind);
  VmPokeAtr(at, a);
}

// B22: t: var attribute -> int
void VmAtrKind(int16_t&) {
  AtrVar v(VmPopLong());
  VmPushInt(v.a.kind);
}

// B30: t: var attribute, name: string variable
void VmAtrSetName(int16_t&) {
  ShortStr<kNameLen> name;
  PopName(name);
  AtrVar v(VmPopLong());
  StrFromView(v.a.name, kNameLen, name.view());
  v.Put();
}

// B20: t: var attribute, name: string variable (t not written)
void VmAtrName(int16_t&) {
  int16_t cap = 0;
  const int32_t out = VmPopStrRef(&cap);
  AtrVar v(VmPopLong());
  if (VmStopped()) return;  // a name longer than its field: the variable stays as it was
  VmPutStrVar(out, cap, StrView(v.a.name));
}

// B23: t: var attribute, v: int
void VmAtrSetInt(int16_t&) {
  const int16_t value = VmPopInt16();
  AtrVar v(VmPopLong());
  v.a.ival = value;
  v.Put();
}

// B26: t: var attribute -> int
void VmAtrInt(int16_t&) {
  AtrVar v(VmPopLong());
  VmPushInt(v.a.ival);
}

// B24, B35, B36: t: var attribute, v: real
void VmAtrSetReal(int16_t&) {
  const float value = VmPopReal();
  AtrVar v(VmPopLong());
  v.a.rl = value;
  v.Put();
}

// B27, B32, B33: t: var attribute -> real
void VmAtrReal(int16_t&) {
  AtrVar v(VmPopLong());
  VmPushReal(v.a.rl);
}

// B25: t: var attribute, s: string variable
void VmAtrSetString(int16_t&) {
  Str255 s;
  VmPopStr(s, 255);
  AtrVar v(VmPopLong());
  StrFromView(v.a.s.str, kAtrStringLen, s.view());
  v.Put();
}

// B28: t: var attribute, s: string variable (t not written)
void VmAtrString(int16_t&) {
  int16_t cap = 0;
  const int32_t out = VmPopStrRef(&cap);
  AtrVar v(VmPopLong());
  std::string_view s = StrView(v.a.s.str);
  VmPutStrVar(out, cap, s.substr(0, kAtrStringLen));
}

// B37: t: var attribute, p: var point
void VmAtrSetPoint(int16_t&) {
  const TVec3 p = VmPeekPoint(VmPopLong());
  AtrVar v(VmPopLong());
  v.a.Pnt = p;
  v.Put();
}

// B34: t: var attribute, p: var point (t not written)
void VmAtrPoint(int16_t&) {
  const int32_t out = VmPopLong();
  AtrVar v(VmPopLong());
  VmPokePoint(out, v.a.Pnt);
}

// B31: t: var attribute, s: string variable (t not written)
void VmAtrValueText(int16_t&) {
  int16_t cap = 0;
  const int32_t out = VmPopStrRef(&cap);
  AtrVar v(VmPopLong());
  Str255 text;
  AtrValueText(v.a, text, 255);
  VmPutStrVar(out, cap, text.view());
}

// B19: t: var attribute -> address
void VmAtrNext(int16_t&) {
  AtrVar v(VmPopLong());
  VmPushLgl(v.a.next);
}

// B18: t: var attribute, a: address -> bool
void VmAtrGet(int16_t&) {
  const TLglAddr a = VmPopLgl();
  AtrVar v(VmPopLong());
  const bool ok = ReadAtr(a, v.a);
  v.Put();
  VmPushBool(ok);
}

// B29: t: var attribute (t not written)
void VmAtrUpdate(int16_t&) {
  AtrVar v(VmPopLong());
  if (VmAddrInDrawing(v.a.own)) AtrUpdate(v.a);
}

// ---- Attribute lists -----------------------------------------------------------------

// B38: e: var entity, t: var attribute
void VmEntAtrAdd(int16_t&) {
  AtrVar t(VmPopLong());
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  if (!VmAddrInDrawing(e.own) || !AtrAdd(t.a, e.firstAtr, e.lastAtr)) {
    VmRunError(kErrAtrAddEntity);
    return;
  }
  EntUpdateInPlace(e);
  VmPokeEnt(entAt, e);
  t.Put();
}

// B40: e: var entity, t: var attribute
void VmEntAtrDelete(int16_t&) {
  AtrVar t(VmPopLong());
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  TAtrRec a{};
  if (VmAddrInDrawing(e.own) && Stored(t.a, a) && AtrDelete(a, e.firstAtr, e.lastAtr)) EntUpdateInPlace(e);
  VmPokeEnt(entAt, e);
}

// B41: e: var entity -> address
void VmEntAtrFirst(int16_t&) {
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  VmPushLgl(e.firstAtr);
}

// B42: e: var entity, name: string variable, t: var attribute -> bool
void VmEntAtrFind(int16_t&) {
  const int32_t atrAt = VmPopLong();
  ShortStr<kNameLen> name;
  PopName(name);
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  TAtrRec a{};
  const bool found = VmAddrInDrawing(e.firstAtr) && AtrFind(e.firstAtr, name, a);
  if (found) VmPokeAtr(atrAt, a);
  VmPushBool(found);
}

// The first attribute from `at` on whose name begins with message 2155.
TLglAddr DbLinkFrom(TLglAddr at) {
  Str255 prefix;
  MsgSet(prefix, 255, kMsgDbLinkPrefix);
  TAtrRec a{};
  for (int guard = 0; guard < kWalkGuard && ReadAtr(at, a); ++guard) {
    if (StrView(a.name).substr(0, prefix.len()) == prefix.view()) return a.own;
    at = a.next;
  }
  return kNilAddr;
}

// B120: e: var entity -> address
void VmEntDbLinkFirst(int16_t&) {
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  VmPushLgl(DbLinkFrom(e.firstAtr));
}

// B121: t: var attribute -> address
void VmAtrDbLinkNext(int16_t&) {
  AtrVar t(VmPopLong());
  VmPushLgl(DbLinkFrom(t.a.next));
}

// B48: layer: address, t: var attribute
void VmLyrAtrAdd(int16_t&) {
  AtrVar t(VmPopLong());
  const TLglAddr at = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(at, l)) return;
  if (!AtrAdd(t.a, l.firstAtr, l.lastAtr)) {
    VmRunError(kErrAtrAddEntity);
    return;
  }
  PutLyrBlocks(l);
  t.Put();
}

// B51: layer: address, t: var attribute
void VmLyrAtrDelete(int16_t&) {
  AtrVar t(VmPopLong());
  const TLglAddr at = VmPopLgl();
  TLyrRec l{};
  TAtrRec a{};
  if (!VmGetLyr(at, l) || !Stored(t.a, a)) return;
  if (AtrDelete(a, l.firstAtr, l.lastAtr)) PutLyrBlocks(l);
}

// B49: layer: address -> address (nothing pushed for a layer that cannot be read)
void VmLyrAtrFirst(int16_t&) {
  const TLglAddr at = VmPopLgl();
  TLyrRec l{};
  if (VmGetLyr(at, l)) VmPushLgl(l.firstAtr);
}

// B50: layer: address, name: string variable, t: var attribute -> bool
void VmLyrAtrFind(int16_t&) {
  const int32_t atrAt = VmPopLong();
  ShortStr<kNameLen> name;
  PopName(name);
  const TLglAddr at = VmPopLgl();
  TLyrRec l{};
  TAtrRec a{};
  const bool found = VmGetLyr(at, l) && VmAddrInDrawing(l.firstAtr) && AtrFind(l.firstAtr, name, a);
  if (found) VmPokeAtr(atrAt, a);
  VmPushBool(found);
}

// B16: sym: var symbol, t: var attribute
void VmSymAtrAdd(int16_t&) {
  AtrVar t(VmPopLong());
  const int32_t symAt = VmPopLong();
  TSymRec s{};
  VmPeekSym(symAt, s);
  if (!VmAddrInDrawing(s.own) || !AtrAdd(t.a, s.firstAtr, s.lastAtr)) {
    VmRunError(kErrAtrAddSymbol);
    return;
  }
  SymUpdate(s);
  VmPokeSym(symAt, s);
  t.Put();
}

// B39: sym: var symbol, t: var attribute
void VmSymAtrDelete(int16_t&) {
  AtrVar t(VmPopLong());
  const int32_t symAt = VmPopLong();
  TSymRec s{};
  VmPeekSym(symAt, s);
  TAtrRec a{};
  if (VmAddrInDrawing(s.own) && Stored(t.a, a) && AtrDelete(a, s.firstAtr, s.lastAtr)) SymUpdate(s);
  VmPokeSym(symAt, s);
}

// B17: sym: var symbol -> address
void VmSymAtrFirst(int16_t&) {
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  VmPushLgl(s.firstAtr);
}

// B21: sym: var symbol, name: string variable, t: var attribute -> bool
void VmSymAtrFind(int16_t&) {
  const int32_t atrAt = VmPopLong();
  ShortStr<kNameLen> name;
  PopName(name);
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  TAtrRec a{};
  const bool found = VmAddrInDrawing(s.firstAtr) && AtrFind(s.firstAtr, name, a);
  if (found) VmPokeAtr(atrAt, a);
  VmPushBool(found);
}

// B44: t: var attribute
void VmDwgAtrAdd(int16_t&) {
  AtrVar t(VmPopLong());
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  if (!Dwg() || !AtrAdd(t.a, first, last)) {
    VmRunError(kErrAtrAddSymbol);
    return;
  }
  DwgSetFileAttrs(first, last);
  t.Put();
}

// B47: t: var attribute
void VmDwgAtrDelete(int16_t&) {
  AtrVar t(VmPopLong());
  TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
  TAtrRec a{};
  if (Stored(t.a, a) && AtrDelete(a, first, last)) DwgSetFileAttrs(first, last);
}

// B45: -> address
void VmDwgAtrFirst(int16_t&) { VmPushLgl(DwgFileAttrFirst()); }

// B46: name: string variable, t: var attribute -> bool
void VmDwgAtrFind(int16_t&) {
  const int32_t atrAt = VmPopLong();
  ShortStr<kNameLen> name;
  PopName(name);
  TAtrRec a{};
  const TLglAddr first = DwgFileAttrFirst();
  const bool found = VmAddrInDrawing(first) && AtrFind(first, name, a);
  if (found) VmPokeAtr(atrAt, a);
  VmPushBool(found);
}

// ---- Symbol definitions --------------------------------------------------------------

bool ReadSym(const TLglAddr& at, TSymRec& s) { return VmAddrInDrawing(at) && SymGet(s, at); }

// B0: -> address
void VmSymFirst(int16_t&) { VmPushLgl(SymFirst()); }

// B1: sym: var symbol, a: address -> bool
void VmSymGet(int16_t&) {
  const TLglAddr a = VmPopLgl();
  const int32_t at = VmPopLong();
  TSymRec s{};
  VmPeekSym(at, s);
  const bool ok = ReadSym(a, s);
  if (s.serial == 1) SetNil(s.firstEnt), SetNil(s.lastEnt);
  VmPokeSym(at, s);
  VmPushBool(ok);
}

// B2: sym: var symbol -> address
void VmSymNext(int16_t&) {
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  VmPushLgl(s.next);
}

// B4: sym: var symbol -> address
void VmSymOwn(int16_t&) {
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  VmPushLgl(s.own);
}

// B3: sym: var symbol, name: string variable
void VmSymName(int16_t&) {
  int16_t cap = 0;
  const int32_t out = VmPopStrRef(&cap);
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  VmPutStrVar(out, cap, StrView(s.name).substr(0, kSymNameLen));
}

// B5: name: string variable, sym: var symbol -> bool
void VmSymFind(int16_t&) {
  const int32_t symAt = VmPopLong();
  Str255 full;
  VmPopStr(full, 255);
  ShortStr<kSymNameLen> name(full.view().substr(0, kSymNameLen));
  const TLglAddr a = SymFindFrom(CurDwgFile(), SymFirst(), name);
  TSymRec s{};
  const bool found = ReadSym(a, s);
  if (found) VmPokeSym(symAt, s);
  VmPushBool(found);
}

// B15: sym: var symbol, start: address, name: string variable, t: var attribute -> bool
void VmSymFindAtr(int16_t&) {
  const int32_t atrAt = VmPopLong();
  ShortStr<kNameLen> name;
  PopName(name);
  TLglAddr at = VmPopLgl();
  const int32_t symAt = VmPopLong();
  TSymRec s{};
  VmPeekSym(symAt, s);
  TAtrRec a{};
  VmPeekAtr(atrAt, a);
  bool found = false;
  for (int guard = 0; !found && guard < kWalkGuard && ReadSym(at, s); ++guard) {
    found = VmAddrInDrawing(s.firstAtr) && AtrFind(s.firstAtr, name, a);
    at = s.next;
  }
  VmPokeSym(symAt, s);
  VmPokeAtr(atrAt, a);
  VmPushBool(found);
}

// B52: sym: var symbol
void VmSymUpdate(int16_t&) {
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  if (VmAddrInDrawing(s.own)) SymUpdate(s);
}

// B7: sym: var symbol -> int
void VmSymRefCount(int16_t&) {
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  VmPushInt(s.refCount);
}

// B11: sym: var symbol -> bool
void VmSymReferenced(int16_t&) {
  TSymRec s{};
  VmPeekSym(VmPopLong(), s);
  VmPushBool(s.refFlag != 0);
}

// B9: -
void VmSymClearRefs(int16_t&) { SymClearReferences(); }

// B10: s: var scan
void VmSymMarkRefs(int16_t&) {
  TEntScan scan{};
  if (VmPeekScan(scan, VmPopLong())) SymMarkReferenced(scan);
}

// B6: s: var scan (not written back)
void VmSymCountRefs(int16_t&) {
  TEntScan scan{};
  if (!VmPeekScan(scan, VmPopLong())) return;
  ScanAddType(scan, 11);
  SymCountRefs(scan);
}

const TVmBuiltin kAttributeBuiltins[] = {
    {VmTable::B, 43, VmAtrInit, "VmAtrInit"},
    {VmTable::B, 22, VmAtrKind, "VmAtrKind"},
    {VmTable::B, 30, VmAtrSetName, "VmAtrSetName"},
    {VmTable::B, 20, VmAtrName, "VmAtrName"},
    {VmTable::B, 23, VmAtrSetInt, "VmAtrSetInt"},
    {VmTable::B, 26, VmAtrInt, "VmAtrInt"},
    {VmTable::B, 24, VmAtrSetReal, "VmAtrSetReal"},
    {VmTable::B, 35, VmAtrSetReal, "VmAtrSetReal"},
    {VmTable::B, 36, VmAtrSetReal, "VmAtrSetReal"},
    {VmTable::B, 27, VmAtrReal, "VmAtrReal"},
    {VmTable::B, 32, VmAtrReal, "VmAtrReal"},
    {VmTable::B, 33, VmAtrReal, "VmAtrReal"},
    {VmTable::B, 25, VmAtrSetString, "VmAtrSetString"},
    {VmTable::B, 28, VmAtrString, "VmAtrString"},
    {VmTable::B, 37, VmAtrSetPoint, "VmAtrSetPoint"},
    {VmTable::B, 34, VmAtrPoint, "VmAtrPoint"},
    {VmTable::B, 31, VmAtrValueText, "VmAtrValueText"},
    {VmTable::B, 19, VmAtrNext, "VmAtrNext"},
    {VmTable::B, 18, VmAtrGet, "VmAtrGet"},
    {VmTable::B, 29, VmAtrUpdate, "VmAtrUpdate"},
    {VmTable::B, 38, VmEntAtrAdd, "VmEntAtrAdd"},
    {VmTable::B, 40, VmEntAtrDelete, "VmEntAtrDelete"},
    {VmTable::B, 41, VmEntAtrFirst, "VmEntAtrFirst"},
    {VmTable::B, 42, VmEntAtrFind, "VmEntAtrFind"},
    {VmTable::B, 120, VmEntDbLinkFirst, "VmEntDbLinkFirst"},
    {VmTable::B, 121, VmAtrDbLinkNext, "VmAtrDbLinkNext"},
    {VmTable::B, 48, VmLyrAtrAdd, "VmLyrAtrAdd"},
    {VmTable::B, 51, VmLyrAtrDelete, "VmLyrAtrDelete"},
    {VmTable::B, 49, VmLyrAtrFirst, "VmLyrAtrFirst"},
    {VmTable::B, 50, VmLyrAtrFind, "VmLyrAtrFind"},
    {VmTable::B, 16, VmSymAtrAdd, "VmSymAtrAdd"},
    {VmTable::B, 39, VmSymAtrDelete, "VmSymAtrDelete"},
    {VmTable::B, 17, VmSymAtrFirst, "VmSymAtrFirst"},
    {VmTable::B, 21, VmSymAtrFind, "VmSymAtrFind"},
    {VmTable::B, 44, VmDwgAtrAdd, "VmDwgAtrAdd"},
    {VmTable::B, 47, VmDwgAtrDelete, "VmDwgAtrDelete"},
    {VmTable::B, 45, VmDwgAtrFirst, "VmDwgAtrFirst"},
    {VmTable::B, 46, VmDwgAtrFind, "VmDwgAtrFind"},
    {VmTable::B, 0, VmSymFirst, "VmSymFirst"},
    {VmTable::B, 1, VmSymGet, "VmSymGet"},
    {VmTable::B, 2, VmSymNext, "VmSymNext"},
    {VmTable::B, 4, VmSymOwn, "VmSymOwn"},
    {VmTable::B, 3, VmSymName, "VmSymName"},
    {VmTable::B, 5, VmSymFind, "VmSymFind"},
    {VmTable::B, 15, VmSymFindAtr, "VmSymFindAtr"},
    {VmTable::B, 52, VmSymUpdate, "VmSymUpdate"},
    {VmTable::B, 7, VmSymRefCount, "VmSymRefCount"},
    {VmTable::B, 11, VmSymReferenced, "VmSymReferenced"},
    {VmTable::B, 9, VmSymClearRefs, "VmSymClearRefs"},
    {VmTable::B, 10, VmSymMarkRefs, "VmSymMarkRefs"},
    {VmTable::B, 6, VmSymCountRefs, "VmSymCountRefs"},
};

}  // namespace

void VmRegisterAttributeBuiltins() {
  VmRegisterBuiltins(kAttributeBuiltins, int(std::size(kAttributeBuiltins)));
}
