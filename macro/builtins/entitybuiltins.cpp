// Entity record built-ins: reading, adding, changing, copying, deleting,
// drawing and transforming the entities of the open drawing, and the undo
// journal's steps. A macro holds an entity as an entity variable (an image
// of the entity record, images.h): each built-in reads the image, hands the
// record to one kernel routine and, where its row says so, writes the whole
// record back to the same variable.
#include <cmath>
#include <cstring>
#include <iterator>

#include "kernel/base/globals.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/layerops.h"
#include "kernel/expansion/dimsettings.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/matrix.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/transform.h"
#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"

namespace {

constexpr int16_t kErrBadKind = 1276;
constexpr int16_t kErrExpandLayer = 1412;
constexpr int16_t kErrExpandAdd = 1413;
constexpr int16_t kErrCopyFailed = 1469;
constexpr int16_t kErrNotText = 1476;
constexpr int16_t kDbErrCopyReread = 54;
constexpr int16_t kKindText = 7;

struct EntVar {
  int32_t at;
  TEntRec e{};
  explicit EntVar(int32_t address) : at(address) { VmPeekEnt(at, e); }
  void Put() const { VmPokeEnt(at, e); }
};

int16_t TextLineWeight() {
  TOpenDrawing* d = Dwg();
  return d ? GetLeI16(d->settings + FieldOffset(kSettingsBlock1, "dmtxtwt")) : 0;
}

// opcode 178: e: var entity
void VmEntAdd(int16_t&) {
  EntVar v(VmPopLong());
  TOpenDrawing* d = Dwg();
  if (v.e.kind < 1 || v.e.kind > 37) {
    VmRunError(kErrBadKind);
  } else if (d) {
    TLineAttr pen = d->pen;
    if (v.e.kind == kKindText) pen.width = TextLineWeight();
    EntAdd(v.e, pen, DwgCurLayer());
  }
  v.Put();
}

// opcode 187: e: var entity, a: address -> bool
void VmEntGet(int16_t&) {
  const TLglAddr a = VmPopLgl();
  const int32_t at = VmPopLong();
  TEntRec e{};
  SetNil(e.own);
  const bool ok = VmGetEnt(a, e);
  VmPokeEnt(at, e);
  VmPushBool(ok);
}

// A56: e: var entity, kind: int
void VmEntInit(int16_t&) {
  const int16_t kind = VmPopInt16();
  const int32_t at = VmPopLong();
  TEntRec e{};
  EntInit(e, kind);
  VmPokeEnt(at, e);
}

// opcode 129: e: var entity
void VmEntUpdate(int16_t&) {
  EntVar v(VmPopLong());
  if (VmAddrInDrawing(v.e.own)) EntUpdate(v.e);
  v.Put();
}

// B54: as opcode 129 without the layer check.
void VmEntUpdateUnchecked(int16_t&) {
  EntVar v(VmPopLong());
  if (VmAddrInDrawing(v.e.own) && KernelGlobals) {
    const uint8_t was = KernelGlobals->LayerCheckOff;
    KernelGlobals->LayerCheckOff = 1;
    EntUpdate(v.e);
    KernelGlobals->LayerCheckOff = was;
  }
  v.Put();
}

// opcode 131: e: var entity
void VmEntDelete(int16_t&) {
  EntVar v(VmPopLong());
  if (VmAddrInDrawing(v.e.own)) EntDelete(v.e);
  v.Put();
}

// A57: src: var entity, dst: var entity, toCurrent: bool, spare: bool
void VmEntCopy(int16_t&) {
  (void)VmPopBool();
  const bool toCurrent = VmPopBool();
  const int32_t dstAt = VmPopLong();
  EntVar src(VmPopLong());
  TEntRec dst{};
  bool ok = false;
  TEntRec stored{};
  if (VmGetEnt(src.e.own, stored)) {
    ok = EntCopy(stored, dst, toCurrent ? 1 : 0);
    if (!EntGet(src.e, src.e.own)) ReportDbError(kDbErrCopyReread);
  }
  if (!ok) VmRunError(kErrCopyFailed);
  else VmPokeEnt(dstAt, dst);
  src.Put();
}

// opcode 199: a: address -> bool
void VmIsNil(int16_t&) { VmPushBool(IsNil(VmPopLgl())); }

// opcode 202: a: var address
void VmSetNil(int16_t&) { VmPokeLgl(VmPopLong(), kNilAddr); }

// opcode 183: v: long, hi: var int, lo: var int
void VmSplitLong(int16_t&) {
  const int32_t lo = VmPopLong();
  const int32_t hi = VmPopLong();
  const uint32_t v = uint32_t(VmPopLong());
  VmPokeWord(hi, uint16_t(v >> 16));
  VmPokeWord(lo, uint16_t(v & 0xFFFF));
}

// opcode 168: -
void VmEndGroup(int16_t&) { LyrEndLastGroup(DwgCurLayer()); }

// opcode 213: e: var entity
void VmEntGroupFirst(int16_t&) {
  EntVar v(VmPopLong());
  if (VmAddrInDrawing(v.e.own)) EntGetGroupFirst(v.e);
  v.Put();
}

// A223: first: var entity, moved: var entity
void VmEntAddToGroup(int16_t&) {
  EntVar moved(VmPopLong());
  EntVar first(VmPopLong());
  if (VmAddrInDrawing(first.e.own) && VmAddrInDrawing(moved.e.own) && EntGet(first.e, first.e.own) &&
      EntGet(moved.e, moved.e.own)) {
    EntAddToGroup(moved.e, first.e);
    EntGet(first.e, first.e.own);
    EntGet(moved.e, moved.e.own);
  }
  first.Put();
  moved.Put();
}

// A222: e: var entity, on: bool
void VmEntSetMark(int16_t&) {
  const bool on = VmPopBool();
  EntVar v(VmPopLong());
  if (VmAddrInDrawing(v.e.own)) EntSetMark(v.e, on);
  v.Put();
}

// opcode 130: e: var entity, mode: int
void VmEntDraw(int16_t&) {
  const int16_t mode = VmPopInt16();
  EntVar v(VmPopLong());
  DrawEnt(v.e, mode, 1);
  v.Put();
}

// A220: e: var entity, mode: int, list: bool (not written back)
void VmEntDrawList(int16_t&) {
  const bool list = VmPopBool();
  const int16_t mode = VmPopInt16();
  EntVar v(VmPopLong());
  DrawEnt(v.e, mode, list ? 1 : 0);
}

// A221: e: var entity, mode: int
void VmEntDrawPlain(int16_t&) {
  const int16_t mode = VmPopInt16();
  EntVar v(VmPopLong());
  DrawEntPlain(v.e, mode);
}

// A247: on: bool, e: var entity, changeSet: bool, redraw: bool
void VmEntHighlight(int16_t&) {
  const bool redraw = VmPopBool();
  const bool changeSet = VmPopBool();
  const int32_t at = VmPopLong();
  const bool on = VmPopBool();
  EntVar v(at);
  EntHighlight(on, v.e, changeSet, redraw);
  v.Put();
}

// A248: remove: bool, redraw: bool
void VmHighlightClearAll(int16_t&) {
  const bool redraw = VmPopBool();
  const bool remove = VmPopBool();
  HighlightClearAll(remove, redraw);
}

// A73: e: var entity, min: var point, max: var point
void VmEntExtent(int16_t&) {
  const int32_t maxAt = VmPopLong();
  const int32_t minAt = VmPopLong();
  EntVar v(VmPopLong());
  TVec3 mn{0, 0, 0}, mx{0, 0, 0};
  EntExtentExpanded(v.e, mn, mx);
  VmPokePoint(minAt, mn);
  VmPokePoint(maxAt, mx);
}

// A81: e: var entity, c1, c2, c3, c4: var point
void VmEntTextBox(int16_t&) {
  int32_t c[4];
  for (int i = 3; i >= 0; --i) c[i] = VmPopLong();
  EntVar v(VmPopLong());
  if (v.e.kind != kKindText) {
    VmRunError(kErrNotText);
    return;
  }
  TVec3 corners[4];
  EntTextBox(v.e, corners);
  for (int i = 0; i < 4; ++i) VmPokePoint(c[i], corners[i]);
}

// opcode 228: e: var entity, centre: var point, radius: real -> bool
void VmEntInCircle(int16_t&) {
  const float radius = VmPopReal();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  EntVar v(VmPopLong());
  VmPushBool(EntInCircle(v.e, centre, radius));
}

// A219: e: var entity -> bool
void VmEntIs3D(int16_t&) {
  EntVar v(VmPopLong());
  VmPushBool(EntIs3D(v.e.kind));
}

// opcode 182: e: var entity, dx, dy, dz: real
void VmEntMove(int16_t&) {
  const float dz = VmPopReal(), dy = VmPopReal(), dx = VmPopReal();
  EntVar v(VmPopLong());
  EntMove(v.e, TVec3{dx, dy, dz});
  v.Put();
}

// A74: e: var entity, centre: var point, angle: real
void VmEntRotate(int16_t&) {
  const float angle = VmPopReal();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  EntVar v(VmPopLong());
  TRotateRec r;
  RotateRecInit(r, centre.x, centre.y, angle);
  EntRotate(v.e, r);
  v.Put();
}

// A75: e: var entity, centre: var point, fx, fy, fz: real
void VmEntEnlarge(int16_t&) {
  const float fz = VmPopReal(), fy = VmPopReal(), fx = VmPopReal();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  EntVar v(VmPopLong());
  EntEnlarge(v.e, centre, TVec3{fx, fy, fz});
  v.Put();
}

// A145: e: var entity, m: var matrix, store: bool, withData: bool
void VmEntTransform(int16_t&) {
  const bool withData = VmPopBool();
  const bool store = VmPopBool();
  const TMat4 m = VmPeekMatrix(VmPopLong());
  EntVar v(VmPopLong());
  TLyrRec l{};
  const bool layerOk = !VmAddrInDrawing(v.e.layer) || (GetLyr(v.e.layer, l) && LyrIsUsable(l));
  if (layerOk) EntTransform(v.e, m, store && VmAddrInDrawing(v.e.own) ? 1 : 0, withData ? 1 : 0);
  v.Put();
}

// A2: s: var scan, d: var point -> int
void VmScanMoveAll(int16_t&) {
  const TVec3 d = VmPeekPoint(VmPopLong());
  TEntScan scan{};
  const bool ok = VmPeekScan(scan, VmPopLong());
  int16_t count = 0;
  if (ok) {
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); VmAddrInDrawing(a) && EntGet(e, a);) {
      const TLglAddr next = ScanNext(e, scan);
      DrawEnt(e, 0, 1);
      EntMove(e, d);
      DrawEnt(e, 1, 1);
      EntUpdate(e);
      ++count;
      a = next;
    }
  }
  VmPushInt(count);
}

// ---- A44: an entity expanded into new entities on a layer --------------------------------
// The expansion calls back without a context of its own; the one expansion
// at work keeps its target here (the machine runs in the GUI thread only).
struct TExpandTarget {
  TLglAddr layer;
  TLineAttr pen;
  bool failed;
  int count;
} g_expand;

void AddExpanded(TEntRec& e, const TLineAttr& pen) {
  if (g_expand.failed) return;
  if (!EntAdd(e, pen, g_expand.layer)) g_expand.failed = true;
  else ++g_expand.count;
}

void ExpandLine(TDrawOpts&, const TVec3& from, const TVec3& to, int16_t, const TLineAttr& pen, const TMat4& m) {
  TEntRec e{};
  EntInit(e, 8);
  MatrixTransform(from, m, e.lin.pt1);
  MatrixTransform(to, m, e.lin.pt2);
  AddExpanded(e, pen);
}
void ExpandPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

void ExpandPolygon(TDrawOpts&, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  TEntRec e{};
  EntInit(e, VXEntPly);
  std::memset(&e.ply, 0, sizeof e.ply);
  SetNil(e.ply.firstHole);
  SetNil(e.ply.lastHole);
  // The record counts edges; the polygon takes every point it holds.
  e.ply.npnts = int16_t(PolyRecordPoints(face));
  for (int i = 0; i < 36; ++i) MatrixTransform(face.ply.poly[i], m, e.ply.poly[i]);
  AddExpanded(e, g_expand.pen);
}

// A44: e: var entity, layer: address, how: int -> bool
void VmEntExpandToLayer(int16_t&) {
  const int16_t how = VmPopInt16();
  const TLglAddr layer = VmPopLgl();
  EntVar v(VmPopLong());
  TLyrRec l{};
  if (!VmGetLyr(layer, l)) {
    VmRunError(kErrExpandLayer);
    VmPushBool(false);
    return;
  }
  LyrClearEntities(layer);
  g_expand = TExpandTarget{layer, {}, false, 0};
  EntGetProps(v.e, g_expand.pen);
  TDrawOpts o{};
  DrawOptsInit(o);
  TMat4 unit;
  MatrixUnit(unit);
  if (how == 0) EntExpand(o, v.e, 2, 0, unit, ExpandLine, ExpandPoint);
  else if (how == 1) EntExpandPolygons(o, v.e, unit, ExpandPolygon, 0);
  if (g_expand.failed) {
    // Whole or nothing: what was added goes again.
    LyrClearEntities(layer);
    VmRunError(kErrExpandAdd);
  }
  VmPushBool(!g_expand.failed);
}

// A237: e: var entity, style: int
void VmEntTextStyle(int16_t&) {
  const int16_t style = VmPopInt16();
  EntVar v(VmPopLong());
  if (style >= 0 && style <= 2) EntTextApplyStyle(v.e, style);
  v.Put();
}

// A238: e: var entity, p1: var point, p2: var point, at: var point
// (a new linear dimension from the drawing's settings; nothing is stored)
void VmEntDimFromPoints(int16_t&) {
  const int32_t at = VmPopLong();
  const int32_t p2 = VmPopLong();
  const int32_t p1 = VmPopLong();
  const int32_t ent = VmPopLong();
  if (VmStopped()) return;
  TEntRec e{};
  DimEntFromPoints(e, VmPeekPoint(p1), VmPeekPoint(p2), VmPeekPoint(at));
  VmPokeEnt(ent, e);
}

// B74, B75: the undo step.
void VmUndoBegin(int16_t&) { UndoBeginStep(); }
void VmUndoEnd(int16_t&) { UndoEndStep(VmPopInt16()); }

// B76..B79: notes of the undo journal.
template <void (*Note)(const TEntRec&)>
void VmUndoNote(int16_t&) {
  EntVar v(VmPopLong());
  if (VmAddrInDrawing(v.e.own)) Note(v.e);
  v.Put();
}

const TVmBuiltin kEntityBuiltins[] = {
    {VmTable::Op, 178, VmEntAdd, "VmEntAdd"},
    {VmTable::Op, 187, VmEntGet, "VmEntGet"},
    {VmTable::A, 56, VmEntInit, "VmEntInit"},
    {VmTable::Op, 129, VmEntUpdate, "VmEntUpdate"},
    {VmTable::B, 54, VmEntUpdateUnchecked, "VmEntUpdateUnchecked"},
    {VmTable::Op, 131, VmEntDelete, "VmEntDelete"},
    {VmTable::A, 57, VmEntCopy, "VmEntCopy"},
    {VmTable::Op, 199, VmIsNil, "VmIsNil"},
    {VmTable::Op, 202, VmSetNil, "VmSetNil"},
    {VmTable::Op, 183, VmSplitLong, "VmSplitLong"},
    {VmTable::Op, 168, VmEndGroup, "VmEndGroup"},
    {VmTable::Op, 213, VmEntGroupFirst, "VmEntGroupFirst"},
    {VmTable::A, 223, VmEntAddToGroup, "VmEntAddToGroup"},
    {VmTable::A, 222, VmEntSetMark, "VmEntSetMark"},
    {VmTable::Op, 130, VmEntDraw, "VmEntDraw"},
    {VmTable::A, 220, VmEntDrawList, "VmEntDrawList"},
    {VmTable::A, 221, VmEntDrawPlain, "VmEntDrawPlain"},
    {VmTable::A, 247, VmEntHighlight, "VmEntHighlight"},
    {VmTable::A, 248, VmHighlightClearAll, "VmHighlightClearAll"},
    {VmTable::A, 73, VmEntExtent, "VmEntExtent"},
    {VmTable::A, 81, VmEntTextBox, "VmEntTextBox"},
    {VmTable::Op, 228, VmEntInCircle, "VmEntInCircle"},
    {VmTable::A, 219, VmEntIs3D, "VmEntIs3D"},
    {VmTable::Op, 182, VmEntMove, "VmEntMove"},
    {VmTable::A, 74, VmEntRotate, "VmEntRotate"},
    {VmTable::A, 75, VmEntEnlarge, "VmEntEnlarge"},
    {VmTable::A, 145, VmEntTransform, "VmEntTransform"},
    {VmTable::A, 2, VmScanMoveAll, "VmScanMoveAll"},
    {VmTable::A, 237, VmEntTextStyle, "VmEntTextStyle"},
    {VmTable::A, 238, VmEntDimFromPoints, "VmEntDimFromPoints"},
    {VmTable::A, 44, VmEntExpandToLayer, "VmEntExpandToLayer"},
    {VmTable::B, 74, VmUndoBegin, "VmUndoBegin"},
    {VmTable::B, 75, VmUndoEnd, "VmUndoEnd"},
    {VmTable::B, 76, VmUndoNote<UndoNoteAdded>, "VmUndoNoteAdded"},
    {VmTable::B, 77, VmUndoNote<UndoNoteDeleted>, "VmUndoNoteDeleted"},
    {VmTable::B, 78, VmUndoNote<UndoNoteChanged>, "VmUndoNoteChanged"},
    {VmTable::B, 79, VmUndoNote<UndoNoteChangedEnt>, "VmUndoNoteChangedEnt"},
};

}  // namespace

void VmRegisterEntityBuiltins() { VmRegisterBuiltins(kEntityBuiltins, int(std::size(kEntityBuiltins))); }
