// Dormer and roof opening built-ins: fitting a dormer outline to the roof,
// cutting the fitted dormer into the roof, and cutting a quadrilateral
// opening. Each pops its arguments, copies the records out of macro
// memory, calls one geometry operation and pushes its result; only the
// fitted dormer is written back. None raises a run error of its own.
#include <iterator>

#include "commands/model3d/dormerfit.h"
#include "commands/model3d/roofopening.h"
#include "kernel/database/entities.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"

namespace {

bool SetNumber(int16_t set) { return set >= 0 && set <= 15; }

// B250: faceSet, traceSet, lineSet: int, q: var polygon -> bool.
void B250(int16_t&) {
  const int32_t qAt = VmPopLong();
  const int16_t lineSet = VmPopInt16(), traceSet = VmPopInt16(), faceSet = VmPopInt16();
  if (VmStopped()) return;
  TVec3 q[36];
  VmPeekPolygon(qAt, q);
  const bool sets = SetNumber(faceSet) && SetNumber(traceSet) && SetNumber(lineSet);
  VmPushBool(sets && RoofOpeningQuad(faceSet, traceSet, lineSet, q));
}

// B252: layer: address, roof, dormer: var entity -> 0 to 11 or 100; the
// dormer written back (as stored now) when fitted.
void B252(int16_t&) {
  const int32_t dormerAt = VmPopLong(), roofAt = VmPopLong();
  const TLglAddr layer = VmPopLgl();
  if (VmStopped()) return;
  TEntRec roof, dormer;
  VmPeekEnt(roofAt, roof);
  VmPeekEnt(dormerAt, dormer);
  int16_t r = kDormerNoRoof;
  if (!VmAddrInDrawing(roof.own)) r = kDormerNoRoof;
  else if (!VmAddrInDrawing(dormer.own)) r = kDormerNoOutline;
  else r = DormerFit(layer, roof, dormer);
  if (r == kDormerFitted) {
    TEntRec now;
    if (EntGet(now, dormer.own)) VmPokeEnt(dormerAt, now);
  }
  VmPushInt(r);
}

// B253: facesLayer, linesLayer: address, dormer: var entity, faceSet,
// lineSet: int -> bool.
void B253(int16_t&) {
  const int16_t lineSet = VmPopInt16(), faceSet = VmPopInt16();
  const int32_t dormerAt = VmPopLong();
  const TLglAddr linesLayer = VmPopLgl(), facesLayer = VmPopLgl();
  if (VmStopped()) return;
  TEntRec dormer;
  VmPeekEnt(dormerAt, dormer);
  // A set number outside 0..15 or a dormer not in the drawing cuts nothing: false.
  const bool ok = SetNumber(faceSet) && SetNumber(lineSet) && VmAddrInDrawing(dormer.own) &&
                  DormerCut(facesLayer, linesLayer, dormer, faceSet, lineSet);
  VmPushBool(ok);
}

using enum VmTable;
constexpr TVmBuiltin kDormerBuiltins[] = {
    {B, 250, B250, "RoofOpeningQuad"},
    {B, 252, B252, "DormerFit"},
    {B, 253, B253, "DormerCut"},
};

}  // namespace

void VmRegisterDormerBuiltins() { VmRegisterBuiltins(kDormerBuiltins, int(std::size(kDormerBuiltins))); }
