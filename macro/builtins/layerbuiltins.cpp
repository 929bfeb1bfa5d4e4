// Layer built-ins and the redraw switch: walking, finding, creating,
// renaming, showing and hiding the layers of the current drawing, the
// database-link names of an entity and the quick-redraw switch. A layer is
// named to the macro by its drawing address.
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/redraw.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kMsgDbLinkPrefix = 2155;

std::string Msg(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

// A name padded with blanks, or cut, to the layer name's 8 characters.
void SetName8(TLyrRec& l, std::string_view name) {
  std::memset(l.name, ' ', kLyrNameLen);
  std::memcpy(l.name, name.data(), name.size() < size_t(kLyrNameLen) ? name.size() : size_t(kLyrNameLen));
}

// opcode 209: address layer -> boolean
void VmLyrIsOn(int16_t&) {
  TLyrRec l{};
  const TLglAddr a = VmPopLgl();
  VmPushBool(VmGetLyr(a, l) && l.Visible != 0);
}

// A59: address layer, boolean on, boolean redraw
void VmLyrSetOn(int16_t&) {
  const bool redraw = VmPopBool();
  const bool on = VmPopBool();
  const TLglAddr a = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(a, l) || (l.Visible != 0) == on) return;
  // The current layer is never switched off.
  if (!on && LglAddrEqual(a, DwgCurLayer())) return;
  l.Visible = on ? 1 : 0;
  if (!PutLyr(l) || !redraw) return;
  TDrawOpts o{};
  DrawOptsInitView(o);
  DrawScan(o, l, true, on ? 1 : 0, 0, false);
}

// A23: var string name, var long result -> boolean
void VmLyrFind(int16_t&) {
  const int32_t result = VmPopLong();
  Str255 name;
  VmPopStr(name, 255);
  TLglAddr at = kNilAddr;
  const bool found = LyrFindByName8(name, at);
  VmPokeLgl(result, at);
  VmPushBool(found);
}

// A24: var string name, var long result -> boolean
void VmLyrAdd(int16_t&) {
  const int32_t result = VmPopLong();
  Str255 name;
  VmPopStr(name, 255);
  TLyrRec l{};
  const bool ok = LyrAddNew(-1, l) == kLyrAddOk;
  VmPushBool(ok);
  if (!ok) {
    VmPokeLgl(result, kNilAddr);
    return;
  }
  TLyrRec cur{};
  if (GetCurrentLyr(cur)) {
    // The current layer's settings: everything but links, entities, name,
    // on flag, extents and the running index.
    l.owneratr = cur.owneratr;
    l.lyrByte = cur.lyrByte;
    l.num = cur.num;
    l.color = cur.color;
    l.gridorg = cur.gridorg;
    l.lyrVec = cur.lyrVec;
    l.showdivs = cur.showdivs;
    l.shw1divs = cur.shw1divs;
    l.snapdivs = cur.snapdivs;
    l.snapgrid = cur.snapgrid;
    l.lyrFlagB = cur.lyrFlagB;
    l.lyrFlagC = cur.lyrFlagC;
    l.lyrCount = cur.lyrCount;
    l.lyrReal = cur.lyrReal;
    l.onoff = cur.onoff;
    l.group = cur.group;
    l.refpnt = cur.refpnt;
  }
  SetName8(l, name.view());
  l.Visible = 1;
  PutLyr(l);
  VmPokeLgl(result, l.own);
}

// opcode 210: -> long
void VmLyrFirst(int16_t&) {
  TOpenDrawing* d = Dwg();
  VmPushLgl(d ? d->firstLayer : kNilAddr);
}

// opcode 211: long address -> boolean
void VmAddrIsNil(int16_t&) { VmPushBool(IsNil(VmPopLgl())); }

// opcode 212: address layer -> long
void VmLyrNext(int16_t&) {
  TLyrRec l{};
  const TLglAddr a = VmPopLgl();
  VmPushLong(VmGetLyr(a, l) ? VmLong(l.next) : 0);
}

// opcode 203: address layer
void VmLyrSetCurrent(int16_t&) {
  const TLglAddr a = VmPopLgl();
  // An address that names no layer goes to the routine as nil, which takes
  // the first usable layer (or makes one).
  LyrSetCurrent(VmAddrInDrawing(a) ? a : kNilAddr, false);
}

// opcode 204: -> long
void VmLyrCurrent(int16_t&) { VmPushLgl(DwgCurLayer()); }

// opcode 205: address layer, var string result
void VmLyrName(int16_t&) {
  int16_t cap = 0;
  const int32_t result = VmPopStrRef(&cap);
  const TLglAddr a = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(a, l)) return;
  std::string n(l.name, size_t(kLyrNameLen));
  n.resize(plat::TrimTextRightOf(n, " ").size());
  VmPutStrVar(result, cap, n);
}

// B53: address layer, var point min, var point max
void VmLyrExtents(int16_t&) {
  const int32_t maxAt = VmPopLong();
  const int32_t minAt = VmPopLong();
  const TLglAddr a = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(a, l)) return;
  VmPokePoint(minAt, l.min);
  VmPokePoint(maxAt, l.max);
}

// opcode 206: address layer, var string name
void VmLyrRename(int16_t&) {
  Str255 name;
  VmPopStr(name, 255);
  const TLglAddr a = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(a, l)) return;
  SetName8(l, name.view());
  PutLyr(l);
}

// B139: address layer -> integer
void VmLyrFlags(int16_t&) {
  TLyrRec l{};
  const TLglAddr a = VmPopLgl();
  VmPushInt(VmGetLyr(a, l) ? l.lyrFlagB : 0);
}

// B140: address layer, integer flags
void VmLyrSetFlags(int16_t&) {
  const int16_t flags = VmPopInt16();
  const TLglAddr a = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(a, l)) return;
  l.lyrFlagB = flags;
  PutLyr(l);
}

// B150: var string result (address only), var record entity
void VmEntDbLinkNames(int16_t&) {
  const int32_t entAt = VmPopLong();
  const int32_t result = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  const std::string prefix = Msg(kMsgDbLinkPrefix).substr(0, 3);
  std::string out;
  TAtrRec atr{};
  TLglAddr at = e.firstAtr;
  for (int guard = 0; out.size() <= 240 && VmAddrInDrawing(at) && AtrGet(at, atr) && guard < 10000; ++guard) {
    const std::string_view name = StrView(atr.name);
    if (!prefix.empty() && name.substr(0, 3) == prefix) {
      std::string piece(name.size() > 3 ? name.substr(3) : std::string_view());
      piece.resize(8, ' ');
      out += piece;
    }
    at = atr.next;
  }
  if (out.size() > 248) out.resize(248);
  VmPutStrVar(result, 255, out);
}

// B151: -> integer
void VmDbLinkDefRecNo(int16_t&) {
  TOpenDrawing* d = Dwg();
  TAtrRec atr{};
  Str255 name(Msg(kMsgDbLinkPrefix) + (d ? d->dbLink.table.str() : std::string()));
  const bool found = d && AtrFind(DwgFileAttrFirst(), name, atr);
  VmPushInt(found ? atr.ival : 0);
}

// B141: -> boolean (the state bar's attribute button: new entities get the
// current database link)
void VmAtrButtonState(int16_t&) { VmPushBool(DbLinkAuto() != 0); }

// B195: boolean
void VmSetRedrawQuick(int16_t&) {
  const bool on = VmPopBool();
  if (KernelGlobals) KernelGlobals->VmRedrawQuick = on ? 1 : 0;
}

const TVmBuiltin kLayerBuiltins[] = {
    {VmTable::Op, 209, VmLyrIsOn, "VmLyrIsOn"},
    {VmTable::A, 59, VmLyrSetOn, "VmLyrSetOn"},
    {VmTable::A, 23, VmLyrFind, "VmLyrFind"},
    {VmTable::A, 24, VmLyrAdd, "VmLyrAdd"},
    {VmTable::Op, 210, VmLyrFirst, "VmLyrFirst"},
    {VmTable::Op, 211, VmAddrIsNil, "VmAddrIsNil"},
    {VmTable::Op, 212, VmLyrNext, "VmLyrNext"},
    {VmTable::Op, 203, VmLyrSetCurrent, "VmLyrSetCurrent"},
    {VmTable::Op, 204, VmLyrCurrent, "VmLyrCurrent"},
    {VmTable::Op, 205, VmLyrName, "VmLyrName"},
    {VmTable::B, 53, VmLyrExtents, "VmLyrExtents"},
    {VmTable::Op, 206, VmLyrRename, "VmLyrRename"},
    {VmTable::B, 139, VmLyrFlags, "VmLyrFlags"},
    {VmTable::B, 140, VmLyrSetFlags, "VmLyrSetFlags"},
    {VmTable::B, 141, VmAtrButtonState, "VmAtrButtonState"},
    {VmTable::B, 150, VmEntDbLinkNames, "VmEntDbLinkNames"},
    {VmTable::B, 151, VmDbLinkDefRecNo, "VmDbLinkDefRecNo"},
    {VmTable::B, 195, VmSetRedrawQuick, "VmSetRedrawQuick"},
};

}  // namespace

void VmRegisterLayerBuiltins() { VmRegisterBuiltins(kLayerBuiltins, int(std::size(kLayerBuiltins))); }
