// Wall, wall-coordinate and solid built-ins: wall coordinate systems, the
// parts and junctions of walls, measures of walls and rotationally
// symmetric solids, contours and rooms. Each pops its arguments, copies the
// records from macro memory, calls one kernel operation and writes the
// records it was given by reference back.
//
// A wall coordinate system in macro memory (36 bytes):
//   0 arc flag (byte)   1 hinge flags (byte)   2 spare
//   4 Nx   8 Ny   12 Axis   16 Width   20 Back   24 Front   28 Base   32 Hite (floats)
//
// Wall-unit errors are kept in the unit's error code (B219, B220). An
// operation that changes a stored wall or part takes only records whose own
// address names a record of the open drawing.
#include <cstring>
#include <iterator>
#include <map>

#include "shell/elemdata.h"
#include "commands/building/identify/elemdataapply.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/walljunc.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/areas/contour.h"
#include "kernel/expansion/walls/wallfaces.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/wallpolygons.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/wallroof.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/builtins/strvars.h"
#include "macro/machine.h"

namespace {

constexpr int kWaCoSize = 36;
constexpr int16_t kMsgBadWalker = 8532;

TWaCo PeekWaCo(int32_t at) {
  uint8_t b[kWaCoSize] = {};
  VmPeek(b, at, kWaCoSize);
  TWaCo w{};
  w.IsArc = b[0];
  w.Hinge = b[1];
  float f[8];
  std::memcpy(f, b + 4, sizeof f);
  w.Nx = f[0], w.Ny = f[1], w.Axis = f[2], w.Width = f[3];
  w.Back = f[4], w.Front = f[5], w.Base = f[6], w.Hite = f[7];
  return w;
}
void PokeWaCo(int32_t at, const TWaCo& w) {
  uint8_t b[kWaCoSize] = {};
  VmPeek(b, at, kWaCoSize);  // the spare bytes stay
  b[0] = w.IsArc;
  b[1] = uint8_t(w.Hinge);
  const float f[8] = {w.Nx, w.Ny, w.Axis, w.Width, w.Back, w.Front, w.Base, w.Hite};
  std::memcpy(b + 4, f, sizeof f);
  VmPoke(b, at, kWaCoSize);
}

// A wall system variable: read on construction, written by Put().
struct WaCoVar {
  int32_t at;
  TWaCo w;
  explicit WaCoVar(int32_t address) : at(address), w(PeekWaCo(address)) {}
  void Put() const { PokeWaCo(at, w); }
};
// An entity variable.
struct EntVar {
  int32_t at;
  TEntRec e{};
  explicit EntVar(int32_t address) : at(address) { VmPeekEnt(at, e); }
  void Put() const { VmPokeEnt(at, e); }
  bool Stored() const { return VmAddrInDrawing(e.own); }
};

// ---- Wall coordinate systems -----------------------------------------------------------

// B200: var w.
void B200(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  TWaCo w{};
  WaCoInit(w);
  PokeWaCo(at, w);
}
// B201, B202, B205: var r, w, p.
template <void (*Op)(const TWaCo&, const TVec3&, TVec3&)>
void PointOf(int16_t&) {
  const int32_t p = VmPopLong(), w = VmPopLong(), r = VmPopLong();
  if (VmStopped()) return;
  TVec3 out = VmPeekPoint(r);
  Op(PeekWaCo(w), VmPeekPoint(p), out);
  VmPokePoint(r, out);
}
// B203: w1, w2, p -> real.
void B203(int16_t&) {
  const int32_t p = VmPopLong(), w2 = VmPopLong(), w1 = VmPopLong();
  if (VmStopped()) return;
  VmPushReal(WaCoIntrSign(PeekWaCo(w1), PeekWaCo(w2), VmPeekPoint(p)));
}
// B204: var r, w1, w2, side.
void B204(int16_t&) {
  const float side = VmPopReal();
  const int32_t w2 = VmPopLong(), w1 = VmPopLong(), r = VmPopLong();
  if (VmStopped()) return;
  TVec3 out = VmPeekPoint(r);
  WaCoIntrsPoint(PeekWaCo(w1), PeekWaCo(w2), out, side);
  VmPokePoint(r, out);
}
// B206: var w, centre, radius, start, end.
void B206(int16_t&) {
  const float end = VmPopReal(), start = VmPopReal(), radius = VmPopReal();
  const int32_t c = VmPopLong(), at = VmPopLong();
  if (VmStopped()) return;
  WaCoVar v(at);
  WaCoSetArc(v.w, VmPeekPoint(c), radius, start, end);
  v.Put();
}
// B207: w, var centre, var radius, var start, var end, var ccw (char). The
// outputs are read first, so that those the unit leaves keep their values.
void B207(int16_t&) {
  const int32_t ccwAt = VmPopLong(), endAt = VmPopLong(), startAt = VmPopLong(), rAt = VmPopLong(),
                cAt = VmPopLong(), w = VmPopLong();
  if (VmStopped()) return;
  TVec3 c = VmPeekPoint(cAt);
  float r = VmPeekReal(rAt), a1 = VmPeekReal(startAt), a2 = VmPeekReal(endAt);
  bool ccw = VmPeekByte(ccwAt) != 0;
  WaCoGetArc(PeekWaCo(w), c, r, a1, a2, ccw);
  VmPokePoint(cAt, c);
  VmPokeReal(rAt, r);
  VmPokeReal(startAt, a1);
  VmPokeReal(endAt, a2);
  VmPokeByte(ccwAt, ccw ? 1 : 0);
}
// B208: var w, a, b.
void B208(int16_t&) {
  const int32_t b = VmPopLong(), a = VmPopLong(), at = VmPopLong();
  if (VmStopped()) return;
  WaCoVar v(at);
  WaCoSetLine(v.w, VmPeekPoint(a), VmPeekPoint(b));
  v.Put();
}
// B209: w, var back, var front.
void B209(int16_t&) {
  const int32_t frontAt = VmPopLong(), backAt = VmPopLong(), w = VmPopLong();
  if (VmStopped()) return;
  TVec3 p1 = VmPeekPoint(backAt), p2 = VmPeekPoint(frontAt);
  WaCoGetLine(PeekWaCo(w), p1, p2);
  VmPokePoint(backAt, p1);
  VmPokePoint(frontAt, p2);
}
// B210: var r, w, d.
void B210(int16_t&) {
  const float d = VmPopReal();
  const int32_t w = VmPopLong(), r = VmPopLong();
  if (VmStopped()) return;
  TWaCo out = PeekWaCo(r);
  WaCoMoveSidewards(PeekWaCo(w), out, d);
  PokeWaCo(r, out);
}
// B211: var r, w, m.
void B211(int16_t&) {
  const int32_t m = VmPopLong(), w = VmPopLong(), r = VmPopLong();
  if (VmStopped()) return;
  TWaCo out = PeekWaCo(r);
  WaCoTransform(PeekWaCo(w), VmPeekMatrix(m), out);
  PokeWaCo(r, out);
}
void B219(int16_t&) { WaCoClearErr(); }
void B220(int16_t&) { VmPushInt(WaCoGetErr()); }
// B221, B222: w, length -> real.
template <float (*Op)(const TWaCo&, float)>
void Measure(int16_t&) {
  const float v = VmPopReal();
  const int32_t w = VmPopLong();
  if (!VmStopped()) VmPushReal(Op(PeekWaCo(w), v));
}
// B223..B227: var w, value.
template <void (*Set)(TWaCo&, float)>
void SetField(int16_t&) {
  const float v = VmPopReal();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  WaCoVar w(at);
  Set(w.w, v);
  w.Put();
}

// ---- Walls, parts and junctions -----------------------------------------------------------

// B212: var e, drawing address -> boolean.
void B212(int16_t&) {
  const TLglAddr a = VmPopLgl();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  EntVar v(at);
  const bool ok = VmAddrInDrawing(a) && EntGetCur(v.e, a);
  v.Put();
  VmPushBool(ok);
}
// B213: var wall, var part -> boolean. B214: var wall, var part.
void B213(int16_t&) {
  const int32_t partAt = VmPopLong(), wallAt = VmPopLong();
  if (VmStopped()) return;
  EntVar wall(wallAt), part(partAt);
  const bool ok = wall.Stored() && WallPartAdd(part.e, wall.e);
  wall.Put();
  part.Put();
  VmPushBool(ok);
}
void B214(int16_t&) {
  const int32_t partAt = VmPopLong(), wallAt = VmPopLong();
  if (VmStopped()) return;
  EntVar wall(wallAt), part(partAt);
  if (wall.Stored() && part.Stored()) WallPartRemove(part.e, wall.e);
  wall.Put();
  part.Put();
}
// B215: var wall.
void B215(int16_t&) {
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  EntVar wall(at);
  if (wall.Stored()) WallUpdatePartners(wall.e);
  wall.Put();
}
// B216: var w1, var w2, var at, f1, f2 -> boolean.
void B216(int16_t&) {
  const bool f2 = VmPopBool(), f1 = VmPopBool();
  const int32_t pAt = VmPopLong(), w2At = VmPopLong(), w1At = VmPopLong();
  if (VmStopped()) return;
  EntVar w1(w1At), w2(w2At);
  const TVec3 p = VmPeekPoint(pAt);
  const bool ok = w1.Stored() && w2.Stored() && WallJoinTee(w1.e, w2.e, p, f1, f2);
  w1.Put();
  w2.Put();
  VmPokePoint(pAt, p);
  VmPushBool(ok);
}
// B217: var wall, d, f1, f2 -> boolean.
void B217(int16_t&) {
  const bool f2 = VmPopBool(), f1 = VmPopBool();
  const float d = VmPopReal();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  EntVar wall(at);
  const bool ok = wall.Stored() && WallJoinAtEndDirect(wall.e, d, f1, f2);
  wall.Put();
  VmPushBool(ok);
}
// B218: var wall, level 0..4, f1, f2.
void B218(int16_t&) {
  const bool f2 = VmPopBool(), f1 = VmPopBool();
  const int16_t level = VmPopInt16();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  EntVar wall(at);
  if (wall.Stored() && level >= 0 && level <= 4) WallFixJunctions(wall.e, level, f1, f2);
  wall.Put();
}
// B229: var junction, var partner, var partner's junction -> boolean.
void B229(int16_t&) {
  const int32_t pjAt = VmPopLong(), pAt = VmPopLong(), jAt = VmPopLong();
  if (VmStopped()) return;
  EntVar j(jAt), p(pAt), pj(pjAt);
  const bool ok = WallJuncGetPartner(j.e, p.e, pj.e);
  j.Put();
  p.Put();
  pj.Put();
  VmPushBool(ok);
}
// B228: wall, integer kind 1..6, var entity r := that side or end of the
// wall as its junctions cut it; r keeps its contents for another kind or
// an entity that is no wall.
void B228(int16_t&) {
  const int32_t rAt = VmPopLong();
  const int16_t kind = VmPopInt16();
  const int32_t wallAt = VmPopLong();
  if (VmStopped()) return;
  const EntVar wall(wallAt);
  EntVar r(rAt);
  TEntRec line{};
  if (wall.e.kind == VXEntWall && WallEndEntity(wall.e, kind, line)) r.e = line;
  r.Put();
}
// B230: var scan, wall.
void B230(int16_t&) {
  const int32_t wallAt = VmPopLong(), scanAt = VmPopLong();
  if (VmStopped()) return;
  TEntScan scan{};
  VmPeekScan(scan, scanAt);
  const EntVar wall(wallAt);
  ScanSetWallParts(scan, wall.e);
  VmPokeScan(scan, scanAt);
}

// The undo label of walls turned into faces (message 8834).
constexpr int16_t kUndoWallFaces = 8834;

// Notes as added every entity of the layer behind `last` (nil: all of them).
void NoteAppended(const TLglAddr& layer, const TLglAddr& last) {
  TLyrRec l;
  if (!GetLyr(layer, l)) return;
  TEntRec e;
  TLglAddr at = IsNil(last) ? l.firstEnt : EntGet(e, last) ? e.next : kNilAddr;
  for (int guard = 0; !IsNil(at) && guard < (1 << 22) && EntGet(e, at); ++guard) {
    UndoNoteAdded(e);
    at = e.next;
  }
}

// B238: wall, openings, faces layer, symbols layer -> boolean: the wall's 3D
// faces as polygons on the faces layer, with openings first the symbols of
// its openings on the symbols layer. The wall is read again from the
// drawing, so that only its stored parts are walked; layers outside the
// drawing make nothing.
void B238(int16_t&) {
  const TLglAddr symbols = VmPopLgl(), faces = VmPopLgl();
  const bool openings = VmPopBool();
  const int32_t wallAt = VmPopLong();
  if (VmStopped()) return;
  const EntVar wall(wallAt);
  TEntRec stored{};
  TLyrRec lf, ls;
  const bool layers = VmAddrInDrawing(faces) && GetLyr(faces, lf) &&
                      (!openings || (VmAddrInDrawing(symbols) && GetLyr(symbols, ls)));
  const bool isWall = wall.e.kind == VXEntWall;
  if (isWall && layers && wall.Stored() && EntGetCur(stored, wall.e.own) && stored.kind == VXEntWall) {
    // What the wall gives is noted for undo: one step of its own, or part of
    // the step the macro opened (B74 .. B75). Without the notes a macro's
    // faces could not be taken back.
    const bool own = !UndoStepOpen();
    if (own) UndoBeginStep();
    const TLglAddr lastFace = lf.lastEnt, lastSymbol = openings ? ls.lastEnt : kNilAddr;
    WallToPolygons(stored, openings, faces, symbols);
    NoteAppended(faces, lastFace);
    if (openings && !LglAddrEqual(symbols, faces)) NoteAppended(symbols, lastSymbol);
    if (own) UndoEndStep(kUndoWallFaces);
  }
  VmPushBool(isWall);
}

// B242: drawing address, set, var status. The element data dialog over the
// set, prepared and asked for the elements' data; confirmed, its values go
// to the one entity at the address: the set is emptied, every highlight
// taken off, the entity made the set's only member and the data applied to
// it. Status 0 when the entity was read and added; -1 when the dialog was
// not confirmed (nothing changes), the set number is none of the sixteen,
// or the entity cannot be read.
void B242(int16_t&) {
  const int32_t statusAt = VmPopLong();
  const int16_t set = VmPopInt16();
  const TLglAddr at = VmPopLgl();
  if (VmStopped()) return;
  int16_t status = -1;
  TElemData* data = nullptr;
  if (set >= 0 && set < 16) {
    EditDataForSet(set, 0);
    if (EditDataForSet(set, 1) == 1) data = EditDataRecord(1);
  }
  if (data) {
    TElemDefNames names;
    ElemDefEntryNames(*data, names);
    SelSetClear(set);
    HighlightClearAll(true, true);
    TEntRec e;
    if (VmAddrInDrawing(at) && EntGet(e, at) && SelSetAdd(set, e)) status = 0;
    ElemDefApplyToSet(*data, names, set);
  }
  VmPokeInt(statusAt, status);
}

// ---- Measures of solids and walls ----------------------------------------------------------

// The outputs a kernel measure does not set keep what the variables held.
struct Outs {
  int32_t badAt;
  uint8_t bad;
  explicit Outs(int32_t at) : badAt(at), bad(VmPeekByte(at)) {}
  void Put() const { VmPokeByte(badAt, bad); }
};
// B142: var e, var bad, var radius.
void B142(int16_t&) {
  const int32_t rAt = VmPopLong(), badAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  Outs o(badAt);
  float r = VmPeekReal(rAt);
  if (!Arc3Radius(v.e, r, o.bad)) o.bad = 1;
  VmPokeReal(rAt, r);
  o.Put();
  v.Put();
}
// B143, B144: var e, var bad, var radii (x and y), var height.
template <bool (*Dims)(const TEntRec&, float&, float&, uint8_t&)>
void RadiiHeight(int16_t&) {
  const int32_t hAt = VmPopLong(), rAt = VmPopLong(), badAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  Outs o(badAt);
  TVec3 radii = VmPeekPoint(rAt);
  float r = radii.x, h = VmPeekReal(hAt);
  if (Dims(v.e, r, h, o.bad)) radii.x = radii.y = r;
  else o.bad = 1;
  VmPokePoint(rAt, radii);
  VmPokeReal(hAt, h);
  o.Put();
  v.Put();
}
// B145: var e, var bad, var r1, var r2, var height.
void B145(int16_t&) {
  const int32_t hAt = VmPopLong(), r2At = VmPopLong(), r1At = VmPopLong(), badAt = VmPopLong(),
                eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  Outs o(badAt);
  float r1 = VmPeekReal(r1At), r2 = VmPeekReal(r2At), h = VmPeekReal(hAt);
  if (!TruncConeDims(v.e, r1, r2, h, o.bad)) o.bad = 1;
  VmPokeReal(r1At, r1);
  VmPokeReal(r2At, r2);
  VmPokeReal(hAt, h);
  o.Put();
  v.Put();
}
// B146: var e, var bad, var dims (the dome's radius in each of x, y, z).
void B146(int16_t&) {
  const int32_t dAt = VmPopLong(), badAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  Outs o(badAt);
  TVec3 d = VmPeekPoint(dAt);
  float r = d.x;
  if (DomeDims(v.e, r, o.bad)) d = {r, r, r};
  else o.bad = 1;
  VmPokePoint(dAt, d);
  o.Put();
  v.Put();
}
// B147: var e, var bad, var r1, var r2.
void B147(int16_t&) {
  const int32_t r2At = VmPopLong(), r1At = VmPopLong(), badAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  Outs o(badAt);
  float r1 = VmPeekReal(r1At), r2 = VmPeekReal(r2At);
  if (!TorusDims(v.e, r1, r2, o.bad)) o.bad = 1;
  VmPokeReal(r1At, r1);
  VmPokeReal(r2At, r2);
  o.Put();
  v.Put();
}
// B186, B187: var wall, var value -> boolean.
template <bool (*Op)(const TEntRec&, float&)>
void WallMeasure(int16_t&) {
  const int32_t vAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  float value = VmPeekReal(vAt);
  const bool ok = Op(v.e, value);
  VmPokeReal(vAt, value);
  v.Put();
  VmPushBool(ok);
}
// B189: var wall, from, to, var roofed (char), var area, var height -> boolean.
void B189(int16_t&) {
  const int32_t hAt = VmPopLong(), aAt = VmPopLong(), roofAt = VmPopLong();
  const float to = VmPopReal(), from = VmPopReal();
  const int32_t eAt = VmPopLong();
  if (VmStopped()) return;
  EntVar v(eAt);
  uint8_t roofed = VmPeekByte(roofAt);
  float area = VmPeekReal(aAt), height = VmPeekReal(hAt);
  const bool ok = WallFaceArea(v.e, from, to, roofed, area, height);
  VmPokeByte(roofAt, roofed);
  VmPokeReal(aAt, area);
  VmPokeReal(hAt, height);
  v.Put();
  VmPushBool(ok);
}

// ---- Contours and rooms ----------------------------------------------------------------------

// B164: point, var long a, var long b, filter scan -> integer: the traced
// boundary's list ends go to a and b.
void B164(int16_t&) {
  const int32_t scanAt = VmPopLong(), bAt = VmPopLong(), aAt = VmPopLong(), pAt = VmPopLong();
  if (VmStopped()) return;
  TEntScan scan{};
  VmPeekScan(scan, scanAt);
  TLglAddr first = VmPeekLgl(aAt), last = VmPeekLgl(bAt);
  const int16_t r = ContourTrace(VmPeekPoint(pAt), first, last, scan);
  VmPokeLgl(aAt, first);
  VmPokeLgl(bAt, last);
  VmPushInt(r);
}
// B165: point, filter scan, first, second, var long result, layer address,
// var area, var perimeter -> boolean.
void B165(int16_t&) {
  const int32_t perAt = VmPopLong(), areaAt = VmPopLong();
  const TLglAddr layer = VmPopLgl();
  const int32_t resAt = VmPopLong();
  const float second = VmPopReal(), first = VmPopReal();
  const int32_t scanAt = VmPopLong(), pAt = VmPopLong();
  if (VmStopped()) return;
  TEntScan scan{};
  VmPeekScan(scan, scanAt);
  TLglAddr out;
  SetNil(out);
  float area = VmPeekReal(areaAt), perimeter = VmPeekReal(perAt);
  const bool ok =
      VmAddrInDrawing(layer) && WallRoomPolyline(VmPeekPoint(pAt), scan, out, first, second, layer, area, perimeter);
  if (!ok) SetNil(out);
  VmPokeLgl(resAt, out);
  VmPokeReal(areaAt, area);
  VmPokeReal(perAt, perimeter);
  VmPushBool(ok);
}

// ---- Faces of walls and openings ---------------------------------------------------------------

// B188: var part, side, var area, var kind, var length, var height, var face.
void B188(int16_t&) {
  const int32_t faceAt = VmPopLong(), hAt = VmPopLong(), lAt = VmPopLong(), kindAt = VmPopLong(),
                aAt = VmPopLong();
  VmPopBool();  // the side: an opening's face is the same from both
  const int32_t partAt = VmPopLong();
  if (VmStopped()) return;
  EntVar part(partAt), face(faceAt);
  TFaceArea f{};
  f.kind = -1;
  f.polygon = face.e;
  if (part.e.kind == 33) OpeningFaceArea(part.e, f);
  VmPokeReal(aAt, f.area);
  VmPokeInt(kindAt, f.kind);
  VmPokeReal(lAt, f.width);
  VmPokeReal(hAt, f.height);
  face.e = f.polygon;
  face.Put();
  part.Put();
}

// The walks of B234, by the handle a macro keeps: an id of this table, never
// a pointer, so a forged or freed handle is found out.
std::map<int32_t, TWallWalk*>& Walks() {
  static std::map<int32_t, TWallWalk*> walks;
  return walks;
}
int32_t g_nextWalk = 1;

// B234: mode, var walker, value, flags, string text1, var count, var area,
// var length, var height, var kind, strings text2 and text3, var at, var
// face, var status.
void B234(int16_t&) {
  const int32_t statusAt = VmPopLong(), faceAt = VmPopLong(), atAt = VmPopLong();
  const TVmStrArg text3 = VmPopStrArg(), text2 = VmPopStrArg();
  const int32_t kindAt = VmPopLong(), hAt = VmPopLong(), lAt = VmPopLong(), aAt = VmPopLong(),
                countAt = VmPopLong();
  const TVmStrArg text1 = VmPopStrArg();
  const int16_t flags = VmPopInt16();
  const TLglAddr value = VmPopLgl();
  const int32_t walkerAt = VmPopLong();
  const int16_t mode = VmPopInt16();
  if (VmStopped()) return;
  int16_t status = -1, count = -1;
  TVec3 at{0, 0, 0};
  TFaceArea f{};
  f.kind = -1;
  EntInit(f.polygon, 14);
  Str255 n1, n2, n3;
  TWallWalk* walk = nullptr;
  const int32_t handle = VmPeekLong(walkerAt);
  if (mode >= 1 && mode <= 4) {
    const auto it = Walks().find(handle);
    if (it == Walks().end()) {
      VmRunError(kMsgBadWalker);
      return;
    }
    walk = it->second;
  }
  TLglAddr wall;
  SetNil(wall);
  switch (mode) {
    case 0:
      status = WallFaceWalk(0, walk, wall, at, n1, n2, f, count, n3, 0);
      if (status == 0 && walk) {
        Walks()[g_nextWalk] = walk;
        VmPokeLong(walkerAt, g_nextWalk++);
      } else {
        status = -1;
      }
      break;
    case 1:
      if (VmAddrInDrawing(value)) status = WallFaceWalk(1, walk, value, at, n1, n2, f, count, n3, 0);
      break;
    case 2:
      if (flags >= 0 && flags <= 3) status = WallFaceWalk(2, walk, wall, at, n1, n2, f, count, n3, flags);
      break;
    case 3: status = WallFaceWalk(3, walk, wall, at, n1, n2, f, count, n3, 0); break;
    case 4:
      WallFaceWalk(4, walk, wall, at, n1, n2, f, count, n3, 0);
      Walks().erase(handle);
      status = 0;
      break;
    default: break;
  }
  text1.put(n1);
  text2.put(n2);
  text3.put(n3);
  VmPokeInt(countAt, count);
  VmPokeReal(aAt, f.area);
  VmPokeReal(lAt, f.width);
  VmPokeReal(hAt, f.height);
  VmPokeInt(kindAt, f.kind);
  VmPokePoint(atAt, at);
  VmPokeEnt(faceAt, f.polygon);
  VmPokeInt(statusAt, status);
}

using enum VmTable;
const TVmBuiltin kWalls[] = {
    {B, 200, B200, "WaCoInit"},
    {B, 201, PointOf<Wrld2WaCo>, "Wrld2WaCo"},
    {B, 202, PointOf<WaCo2Wrld>, "WaCo2Wrld"},
    {B, 203, B203, "WaCoIntrSign"},
    {B, 204, B204, "WaCoIntrsPoint"},
    {B, 205, PointOf<WaCoDirection>, "WaCoDirection"},
    {B, 206, B206, "WaCoSetArc"},
    {B, 207, B207, "WaCoGetArc"},
    {B, 208, B208, "WaCoSetLine"},
    {B, 209, B209, "WaCoGetLine"},
    {B, 210, B210, "WaCoMoveSidewards"},
    {B, 211, B211, "WaCoTransform"},
    {B, 219, B219, "WaCoClearErr"},
    {B, 220, B220, "WaCoGetErr"},
    {B, 221, Measure<WaCoLen2Sek>, "WaCoLen2Sek"},
    {B, 222, Measure<WaCoSek2Len>, "WaCoSek2Len"},
    {B, 223, SetField<WaCoSetBase>, "WaCoSetBase"},
    {B, 224, SetField<WaCoSetHite>, "WaCoSetHite"},
    {B, 225, SetField<WaCoSetBack>, "WaCoSetBack"},
    {B, 226, SetField<WaCoSetFront>, "WaCoSetFront"},
    {B, 227, SetField<WaCoSetWidth>, "WaCoSetWidth"},
    {B, 212, B212, "EntGetCur"},
    {B, 213, B213, "WallPartAdd"},
    {B, 214, B214, "WallPartRemove"},
    {B, 215, B215, "WallUpdatePartners"},
    {B, 216, B216, "WallJoinTee"},
    {B, 217, B217, "WallJoinAtEndDirect"},
    {B, 218, B218, "WallFixJunctions"},
    {B, 229, B229, "WallJuncGetPartner"},
    {B, 228, B228, "WallEndEntity"},
    {B, 230, B230, "ScanSetWallParts"},
    {B, 238, B238, "WallToPolygons"},
    {B, 242, B242, "ElemDefApplyToSet"},
    {B, 142, B142, "Arc3Radius"},
    {B, 143, RadiiHeight<ConeDims>, "ConeDims"},
    {B, 144, RadiiHeight<CylinderDims>, "CylinderDims"},
    {B, 145, B145, "TruncConeDims"},
    {B, 146, B146, "DomeDims"},
    {B, 147, B147, "TorusDims"},
    {B, 186, WallMeasure<WallArea>, "WallArea"},
    {B, 187, WallMeasure<WallVolume>, "WallVolume"},
    {B, 189, B189, "WallFaceArea"},
    {B, 164, B164, "ContourTrace"},
    {B, 165, B165, "WallRoomPolyline"},
    {B, 188, B188, "OpeningFaceArea"},
    {B, 234, B234, "WallFaceWalk"},
};

}  // namespace

void VmWallWalksFree() {
  for (auto& [id, walk] : Walks()) {
    TLglAddr none;
    SetNil(none);
    TVec3 at{};
    TFaceArea f{};
    Str255 n1, n2, n3;
    int16_t code = 0;
    WallFaceWalk(4, walk, none, at, n1, n2, f, code, n3, 0);
  }
  Walks().clear();
}

void VmRegisterWallBuiltins() { VmRegisterBuiltins(kWalls, int(std::size(kWalls))); }
