// Entity scan and selection-set built-ins: a macro walks the drawing with a
// scan variable (the scan image of machine.h); each built-in reads the
// image, calls one scan routine of the drawing database and writes the image
// back. The drawing's 16 numbered selection sets are reached by number.
#include <iterator>

#include "kernel/base/globals.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/redraw.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"

namespace {

constexpr int16_t kErrSetFull = 1323;
constexpr int16_t kSetCount = 16;

struct ScanVar {
  int32_t at;
  TEntScan s{};
  explicit ScanVar(int32_t address) : at(address) { VmPeekScan(s, at); }
  void Put() const { VmPokeScan(s, at); }
};

// A selection-set number the drawing has; others stop the run (an index
// outside its bounds) so that no set beyond the 16 is touched.
bool SetNumberOk(int16_t n) {
  if (n >= 0 && n < kSetCount) return true;
  VmRunError(kVmErrIndex);
  return false;
}

// opcode 188: s: var scan
void VmScanInit(int16_t&) {
  const int32_t at = VmPopLong();
  TEntScan s{};
  ScanInit(s);
  VmPokeScan(s, at);
}

// opcode 189: s: var scan
void VmScanInitDefault(int16_t&) {
  const int32_t at = VmPopLong();
  TEntScan s{};
  ScanInitDefault(s);
  VmPokeScan(s, at);
}

// opcode 190: s: var scan, kind: int
void VmScanSetKind(int16_t&) {
  const int16_t kind = VmPopInt16();
  ScanVar v(VmPopLong());
  ScanSetKind(v.s, kind);
  v.Put();
}

// opcode 192: s: var scan, layer: address
void VmScanSetLayer(int16_t&) {
  const TLglAddr layer = VmPopLgl();
  ScanVar v(VmPopLong());
  ScanSetLayer(v.s, VmAddrInDrawing(layer) ? layer : kNilAddr);
  v.Put();
}

// opcode 195: s: var scan, e: var entity (e not written back)
void VmScanSetChain(int16_t&) {
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  ScanVar v(VmPopLong());
  ScanSetChain(v.s, VmAddrInDrawing(e.own) ? e.own : kNilAddr);
  v.Put();
}

// opcode 196: s: var scan, e: var entity
void VmScanSetGroup(int16_t&) {
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  ScanVar v(VmPopLong());
  if (VmAddrInDrawing(e.own)) ScanSetGroup(v.s, e);
  else ScanSetChain(v.s, kNilAddr);
  v.Put();
  VmPokeEnt(entAt, e);
}

// opcode 198: s: var scan, sym: var symbol
void VmScanSetSymbol(int16_t&) {
  TSymRec sym{};
  VmPeekSym(VmPopLong(), sym);
  ScanVar v(VmPopLong());
  ScanSetChain(v.s, VmAddrInDrawing(sym.firstEnt) ? sym.firstEnt : kNilAddr);
  v.Put();
}

// opcode 197: s: var scan, set: int
void VmScanSetSelection(int16_t&) {
  const int16_t set = VmPopInt16();
  ScanVar v(VmPopLong());
  if (!SetNumberOk(set)) return;
  ScanSetSelection(v.s, set);
  v.Put();
}

// opcode 194: s: var scan, kind: int
void VmScanAddType(int16_t&) {
  const int16_t kind = VmPopInt16();
  ScanVar v(VmPopLong());
  ScanAddType(v.s, kind);
  v.Put();
}

// opcode 193: s: var scan, x1, y1, x2, y2: real
void VmScanSetWindow(int16_t&) {
  const float y2 = VmPopReal(), x2 = VmPopReal(), y1 = VmPopReal(), x1 = VmPopReal();
  ScanVar v(VmPopLong());
  ScanSetWindow(v.s, TVec3{x1, y1, 0}, TVec3{x2, y2, 0});
  v.Put();
}

// A171: s: var scan, poly: var polygon, n: int
void VmScanSetPolygon(int16_t&) {
  int16_t n = VmPopInt16();
  const int32_t polyAt = VmPopLong();
  ScanVar v(VmPopLong());
  TVec3 poly[36];
  VmPeekPolygon(polyAt, poly);
  // The polygon holds 36 points; a larger count would read past them.
  if (n > 36) n = 36;
  if (n < 0) n = 0;
  ScanSetPolygon(v.s, poly, n);
  v.Put();
}

// B153: s: var scan
void VmScanSetCrossing(int16_t&) {
  ScanVar v(VmPopLong());
  ScanSetCrossing(v.s);
  v.Put();
}

// opcode 225: s: var scan, name: string variable
void VmScanSetAtrName(int16_t&) {
  ShortStr<12> name;
  Str255 full;
  VmPopStr(full, 255);
  name = full.view().substr(0, 12);
  ScanVar v(VmPopLong());
  ScanSetAtrName(v.s, name);
  v.Put();
}

// A224: s: var scan
void VmScanSkipMarked(int16_t&) {
  ScanVar v(VmPopLong());
  ScanSkipMarked(v.s);
  v.Put();
}

// opcode 191: s: var scan
void VmScanSkipAppended(int16_t&) {
  ScanVar v(VmPopLong());
  ScanSkipAppended(v.s);
  v.Put();
}

// opcode 185: s: var scan -> address
void VmScanFirst(int16_t&) {
  ScanVar v(VmPopLong());
  const TLglAddr a = ScanFirst(v.s);
  v.Put();
  VmPushLgl(a);
}

// opcode 186: e: var entity, s: var scan -> address
void VmScanNext(int16_t&) {
  ScanVar v(VmPopLong());
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  // The walk goes on from the entity as stored.
  TEntRec stored{};
  const TLglAddr a = VmGetEnt(e.own, stored) ? ScanNext(stored, v.s) : kNilAddr;
  v.Put();
  VmPushLgl(a);
}

// A160: s: var scan, clear: bool, breakable: bool, list: bool, mode: int -> int
void VmScanDraw(int16_t&) {
  const int16_t mode = VmPopInt16();
  const bool list = VmPopBool();
  const bool breakable = VmPopBool();
  const bool clear = VmPopBool();
  ScanVar v(VmPopLong());
  TDrawOpts o{};
  DrawOptsInitView(o);
  VmPushInt(DrawScanBracketed(o, v.s, clear, mode, list ? 1 : 0, breakable));
}

// A229: s: var scan, min: var point, max: var point
void VmScanExtents(int16_t&) {
  const int32_t maxAt = VmPopLong();
  const int32_t minAt = VmPopLong();
  ScanVar v(VmPopLong());
  TVec3 mn{0, 0, 0}, mx{0, 0, 0};
  LyrExtents(v.s, mn, mx);
  VmPokePoint(minAt, mn);
  VmPokePoint(maxAt, mx);
}

// opcode 166: e: var entity, x: real, y: real, s: var scan, messages: bool -> bool
void VmEntPick(int16_t&) {
  const bool messages = VmPopBool();
  ScanVar v(VmPopLong());
  const float y = VmPopReal(), x = VmPopReal();
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  const float z = KernelGlobals ? KernelGlobals->CurBase : 0.0f;
  const bool found = EntPick(e, TVec3{x, y, z}, v.s, messages, false);
  if (found) VmPokeEnt(entAt, e);
  VmPushBool(found);
}

// opcode 216: set: int
void VmSelSetClear(int16_t&) {
  const int16_t set = VmPopInt16();
  if (SetNumberOk(set)) SelSetClear(set);
}

// opcode 217: set: int, e: var entity (not written back)
void VmSelSetAdd(int16_t&) {
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  const int16_t set = VmPopInt16();
  if (!SetNumberOk(set) || !VmAddrInDrawing(e.own)) return;
  TEntRec stored{};
  if (EntGet(stored, e.own) && !SelSetAdd(set, stored)) VmRunError(kErrSetFull);
}

// opcode 218: set: int, e: var entity -> bool
void VmSelSetRemove(int16_t&) {
  const int32_t entAt = VmPopLong();
  const int16_t set = VmPopInt16();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  bool removed = false;
  if (SetNumberOk(set) && VmAddrInDrawing(e.own) && EntGet(e, e.own)) {
    removed = SelSetRemove(set, e);
    VmPokeEnt(entAt, e);
  }
  VmPushBool(removed);
}

// opcode 219: set: int, e: var entity -> bool
void VmEntInSet(int16_t&) {
  TEntRec e{};
  VmPeekEnt(VmPopLong(), e);
  const int16_t set = VmPopInt16();
  VmPushBool(SetNumberOk(set) && EntInSelSet(set, e));
}

// opcode 220: set: int -> int (low 16 bits of the count)
void VmSelSetCount(int16_t&) {
  const int16_t set = VmPopInt16();
  VmPushWord(SetNumberOk(set) ? uint16_t(SelSetCount(set) & 0xFFFF) : 0);
}

// opcode 227: e: var entity
void VmSelSetRemoveAll(int16_t&) {
  const int32_t entAt = VmPopLong();
  TEntRec e{};
  VmPeekEnt(entAt, e);
  if (VmAddrInDrawing(e.own) && EntGet(e, e.own)) SelSetRemoveAll(e);
  VmPokeEnt(entAt, e);
}

const TVmBuiltin kScanBuiltins[] = {
    {VmTable::Op, 188, VmScanInit, "VmScanInit"},
    {VmTable::Op, 189, VmScanInitDefault, "VmScanInitDefault"},
    {VmTable::Op, 190, VmScanSetKind, "VmScanSetKind"},
    {VmTable::Op, 192, VmScanSetLayer, "VmScanSetLayer"},
    {VmTable::Op, 195, VmScanSetChain, "VmScanSetChain"},
    {VmTable::Op, 196, VmScanSetGroup, "VmScanSetGroup"},
    {VmTable::Op, 198, VmScanSetSymbol, "VmScanSetSymbol"},
    {VmTable::Op, 197, VmScanSetSelection, "VmScanSetSelection"},
    {VmTable::Op, 194, VmScanAddType, "VmScanAddType"},
    {VmTable::Op, 193, VmScanSetWindow, "VmScanSetWindow"},
    {VmTable::A, 171, VmScanSetPolygon, "VmScanSetPolygon"},
    {VmTable::B, 153, VmScanSetCrossing, "VmScanSetCrossing"},
    {VmTable::Op, 225, VmScanSetAtrName, "VmScanSetAtrName"},
    {VmTable::A, 224, VmScanSkipMarked, "VmScanSkipMarked"},
    {VmTable::Op, 191, VmScanSkipAppended, "VmScanSkipAppended"},
    {VmTable::Op, 185, VmScanFirst, "VmScanFirst"},
    {VmTable::Op, 186, VmScanNext, "VmScanNext"},
    {VmTable::A, 160, VmScanDraw, "VmScanDraw"},
    {VmTable::A, 229, VmScanExtents, "VmScanExtents"},
    {VmTable::Op, 166, VmEntPick, "VmEntPick"},
    {VmTable::Op, 216, VmSelSetClear, "VmSelSetClear"},
    {VmTable::Op, 217, VmSelSetAdd, "VmSelSetAdd"},
    {VmTable::Op, 218, VmSelSetRemove, "VmSelSetRemove"},
    {VmTable::Op, 219, VmEntInSet, "VmEntInSet"},
    {VmTable::Op, 220, VmSelSetCount, "VmSelSetCount"},
    {VmTable::Op, 227, VmSelSetRemoveAll, "VmSelSetRemoveAll"},
};

}  // namespace

void VmRegisterScanBuiltins() { VmRegisterBuiltins(kScanBuiltins, int(std::size(kScanBuiltins))); }
