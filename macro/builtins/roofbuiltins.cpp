// Roof and solid built-ins: the roof faces over a ground-plan outline and
// its per-edge data, faces clipped by an outline, an outline offset, a point
// against an outline or a face, closed hulls, the booleans of two face sets,
// entities cut to a roof, partial faces and the common outline of two
// polylines, and the cross-section solver of one roof side. Each pops
// its arguments, copies the records out of macro memory, calls one geometry
// operation and pushes its result; only the records named below are written
// back. None raises a run error of its own. What a built-in adds to the
// drawing or changes in it is one undo step.
#include <iterator>
#include <vector>

#include "commands/model3d/facesets.h"
#include "commands/model3d/partfaces.h"
#include "commands/model3d/roofcut.h"
#include "commands/model3d/roofwork.h"
#include "kernel/base/ckern.h"
#include "kernel/database/entities.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/areas/polyclip.h"
#include "kernel/expansion/faces/planecut.h"
#include "kernel/expansion/plineoffset.h"
#include "kernel/geometry/planeside.h"
#include "kernel/geometry/plineedge.h"
#include "kernel/geometry/pointinpline.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"

namespace {

// Undo labels (messages): the roof built-ins and the solid ones.
constexpr int16_t kUndoRoof = 8766, kUndoSolid = 8799;

// The undo notes of one built-in's work: every entity appended to a layer
// while it lives (behind the entity that was the layer's last) is noted as
// added; the caller notes what it changes in place before the change. It is
// a step of its own unless the macro has opened one (B74 .. B75), which then
// holds it.
class TUndoWork {
 public:
  explicit TUndoWork(int16_t label) : label_(label), own_(!UndoStepOpen()) {
    if (own_) UndoBeginStep();
    ForLayers([&](const TLyrRec& l) { lasts_.push_back({l.own, l.lastEnt}); });
  }
  TUndoWork(const TUndoWork&) = delete;
  TUndoWork& operator=(const TUndoWork&) = delete;
  ~TUndoWork() {
    ForLayers([&](const TLyrRec& l) {
      // A layer that is new, or was empty, has every entity added.
      TLglAddr at = l.firstEnt;
      for (const Last& last : lasts_) {
        if (!LglAddrEqual(last.layer, l.own)) continue;
        TEntRec e;
        at = IsNil(last.entity) ? l.firstEnt : EntGet(e, last.entity) ? e.next : kNilAddr;
        break;
      }
      for (int guard = 0; !IsNil(at) && guard < kMaxWalk; ++guard) {
        TEntRec e;
        if (!EntGet(e, at)) break;
        UndoNoteAdded(e);
        at = e.next;
      }
    });
    if (own_) UndoEndStep(label_);
  }

 private:
  static constexpr int kMaxWalk = 1 << 22;
  struct Last {
    TLglAddr layer, entity;
  };
  template <class F>
  static void ForLayers(F f) {
    TLyrRec l;
    for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) f(l);
  }
  int16_t label_;
  bool own_;
  std::vector<Last> lasts_;
};

// B231, B251: outline: var entity, layer1, layer2: address, flag: bool -> int.
template <int16_t (*Roof)(const TEntRec&, const TLglAddr&, const TLglAddr&, uint8_t)>
void RoofOverOutline(int16_t&) {
  const uint8_t flag = VmPopBool() ? 1 : 0;
  const TLglAddr second = VmPopLgl(), first = VmPopLgl();
  const int32_t at = VmPopLong();
  if (VmStopped()) return;
  TEntRec outline;
  VmPeekEnt(at, outline);
  // Only an outline the construction takes is rewritten (its identity), so
  // only then is its image noted.
  TEntRec stored;
  int16_t vertices = 0;
  if (!RoofOutlineCheck(outline, stored, vertices)) {
    VmPushInt(Roof(outline, first, second, flag));
    return;
  }
  TUndoWork undo(kUndoRoof);
  UndoNoteChanged(stored);
  VmPushInt(Roof(outline, first, second, flag));
}

// B232: e: var entity, v: address of one of its vertices, d: real -> bool;
// e written back (as stored now) when the edge moved.
void B232(int16_t&) {
  const float d = VmPopReal();
  const TLglAddr vertex = VmPopLgl();
  const int32_t eAt = VmPopLong();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(eAt, e);
  const bool ok = e.kind == VXEntPln && (d == 0 || VmAddrInDrawing(vertex)) && PlineMoveEdge(e, vertex, d);
  if (ok) {
    TEntRec now;
    if (VmAddrInDrawing(e.own) && EntGet(now, e.own)) e = now;
    VmPokeEnt(eAt, e);
  }
  VmPushBool(ok);
}

// B236: p1, p2, p3: var point, set: int, layer: address, both, cap, extra:
// bool, d: var point -> whether anything was cut.
void B236(int16_t&) {
  const int32_t dAt = VmPopLong();
  const bool extra = VmPopBool(), cap = VmPopBool(), both = VmPopBool();
  const TLglAddr layer = VmPopLgl();
  const int16_t set = VmPopInt16();
  const int32_t p3At = VmPopLong(), p2At = VmPopLong(), p1At = VmPopLong();
  if (VmStopped()) return;
  TUndoWork undo(kUndoSolid);
  const bool ok = set >= 0 && set <= 15 &&
                  PlaneCut(VmPeekPoint(p1At), VmPeekPoint(p2At), VmPeekPoint(p3At), set, layer, both, cap, extra,
                           VmPeekPoint(dAt));
  VmPushBool(ok);
}

// B235: e: var entity, p: var point, holes: bool -> 1 inside, 0 on the
// outline, -1 outside or in a hole, -2 for another kind.
void B235(int16_t&) {
  const bool holes = VmPopBool();
  const int32_t pAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(eAt, e);
  const TVec3 p = VmPeekPoint(pAt);
  int16_t r = -2;
  if (e.kind == VXEntPln) r = PlinePointInside(e, p, holes);
  else if (e.kind == VXEntPly || e.kind == VXEntSlb) r = PolygonContainsPoint(e, p, holes, 3);
  VmPushInt(r);
}

// B237: set: int -> the set's polygons and slabs close into a hull.
void B237(int16_t&) {
  const int16_t set = VmPopInt16();
  if (VmStopped()) return;
  VmPushBool(set >= 0 && set <= 15 && SetIsClosedSurface(set));
}

// B239: setA, setB: int, layer: address, operation: int -> int.
void B239(int16_t&) {
  const int16_t operation = VmPopInt16();
  const TLglAddr layer = VmPopLgl();
  const int16_t setB = VmPopInt16(), setA = VmPopInt16();
  if (VmStopped()) return;
  const bool sets = setA >= 0 && setA <= 15 && setB >= 0 && setB <= 15;
  int16_t r = -1;
  if (operation >= 1 && operation <= 3) {
    if (setA < 0 || setA > 15) r = kBoolSetARefused;
    else if (!sets) r = kBoolSetBRefused;
    else {
      TUndoWork undo(kUndoSolid);
      r = FaceSetBoolean(setA, setB, layer, operation);
    }
  }
  VmPushInt(r);
}

// B241: e: var entity, p: var point, layer: var long, automatic: bool -> bool.
void B241(int16_t&) {
  const bool automatic = VmPopBool();
  const int32_t layerAt = VmPopLong(), pAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  TEntRec e;
  VmPeekEnt(eAt, e);
  const TVec3 p = VmPeekPoint(pAt);
  const TLglAddr layer = VmPeekLgl(layerAt);
  bool ok;
  {
    TUndoWork undo(kUndoSolid);
    ok = PartialFacesOfPolyline(e, p, layer, automatic);
  }
  VmPokeLgl(layerAt, layer);
  VmPushBool(ok);
}

// B243: s: var scan, e: var entity -> bool; e written back when true.
void B243(int16_t&) {
  const int32_t eAt = VmPopLong(), sAt = VmPopLong();
  if (VmStopped()) return;
  TEntScan scan{};
  TEntRec e;
  VmPeekEnt(eAt, e);
  bool ok = VmPeekScan(scan, sAt);
  if (ok) {
    TUndoWork undo(kUndoSolid);
    ok = OutlineOfTwo(scan, e);
  }
  if (ok) VmPokeEnt(eAt, e);
  VmPushBool(ok);
}

// B233: e: var entity, set: int, layer: address -> whether anything was
// produced. The faces of the set are clipped by the closed polyline e in
// plan onto the layer (the current layer when nil); e is not written back.
// Another kind of entity, or one without an address, produces nothing.
void B233(int16_t&) {
  TLglAddr layer = VmPopLgl();
  const int16_t set = VmPopInt16();
  const int32_t eAt = VmPopLong();
  if (VmStopped()) return;
  TEntRec e, stored;
  VmPeekEnt(eAt, e);
  bool ok = false;
  if (set >= 0 && set <= 15 && VmGetEnt(e.own, stored) && stored.kind == VXEntPln) {
    if (IsNil(layer)) layer = DwgCurLayer();
    TUndoWork undo(kUndoSolid);
    ok = PlineClipPolygons(stored, set, layer);
  }
  VmPushBool(ok);
}

// B240: e: var entity, out: var entity, d: real -> bool. The closed
// outline e offset by d (a copy below the view tolerance) as a new polyline;
// out is written back in any case.
void B240(int16_t&) {
  const float d = VmPopReal();
  const int32_t outAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  TEntRec e, stored, out;
  VmPeekEnt(eAt, e);
  VmPeekEnt(outAt, out);
  bool ok = false;
  if (VmGetEnt(e.own, stored) && stored.kind == VXEntPln && stored.pln.pclos) {
    TUndoWork undo(kUndoSolid);
    ok = PlineOffset(stored, out, d);
  }
  VmPokeEnt(outAt, out);
  VmPushBool(ok);
}

// B244: seven pairs value: real, given: int -> the seven values solved
// (the first pushed first), then the solver's result.
void B244(int16_t&) {
  float values[7];
  int32_t given[7];
  for (int i = 6; i >= 0; --i) {
    given[i] = VmPopInt16();
    values[i] = VmPopReal();
  }
  if (VmStopped()) return;
  const int32_t r = CKernCalcDachSeite(values, given);
  for (float v : values) VmPushReal(v);
  VmPushInt(int16_t(r));
}

// B249: e: var entity, p: var point, face: var entity, set: int, out: var
// entity -> 0 to 4; out written back only for 0.
void B249(int16_t&) {
  const int32_t outAt = VmPopLong();
  const int16_t set = VmPopInt16();
  const int32_t faceAt = VmPopLong(), pAt = VmPopLong(), eAt = VmPopLong();
  if (VmStopped()) return;
  TEntRec e, face, out;
  VmPeekEnt(eAt, e);
  VmPeekEnt(faceAt, face);
  VmPeekEnt(outAt, out);
  const TVec3 p = VmPeekPoint(pAt);
  int16_t r = kRoofCutFailed;
  if (set >= 0 && set <= 15 && VmAddrInDrawing(e.own) && VmAddrInDrawing(face.own)) {
    TUndoWork undo(kUndoRoof);
    r = RoofCutEntity(e, p, face, set, out);
  }
  if (r == kRoofCutDone) VmPokeEnt(outAt, out);
  VmPushInt(r);
}

using enum VmTable;
constexpr TVmBuiltin kRoofBuiltins[] = {
    {B, 231, RoofOverOutline<RoofBuild>, "RoofBuildFaces"},
    {B, 251, RoofOverOutline<RoofMarkOutline>, "RoofOutlineEdgeData"},
    {B, 232, B232, "PlineEdgeOffset"},
    {B, 233, B233, "ClipEntityByFaces"},
    {B, 240, B240, "OutlineOffset"},
    {B, 235, B235, "PointInOutline"},
    {B, 236, B236, "SetCutByPlane"},
    {B, 237, B237, "FacesClosed"},
    {B, 239, B239, "FaceSetBoolean"},
    {B, 241, B241, "PartialFacesOfPolyline"},
    {B, 243, B243, "OutlineOfTwo"},
    {B, 244, B244, "RoofSideSection"},
    {B, 249, B249, "RoofCutEntity"},
};

}  // namespace

void VmRegisterRoofBuiltins() { VmRegisterBuiltins(kRoofBuiltins, int(std::size(kRoofBuiltins))); }
