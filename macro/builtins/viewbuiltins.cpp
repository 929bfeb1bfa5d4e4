// Layer record and view built-ins: creating, releasing and emptying layer
// records, the drawing's extents, the saved views (read, built, stored and
// applied as view variables, images.h) and the working view's kind, window
// and matrix.
#include <iterator>
#include <string>

#include "kernel/database/drawing.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/viewsetup.h"
#include "kernel/expansion/redraw/workview.h"
#include "macro/builtins.h"
#include "macro/builtins/images.h"
#include "shell/statustexts.h"
#include "macro/machine.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kErrLyrCreate = 1409;
constexpr int16_t kErrLyrRelease = 1410;
constexpr int16_t kErrViewAdd = 1545;

struct ViewVar {
  int32_t at;
  TViewRec v{};
  explicit ViewVar(int32_t address) : at(address) { VmPeekView(at, v); }
  void Put() const { VmPokeView(at, v); }
};

// ---- Layer records -----------------------------------------------------------------------

// A41: a: var address
void VmLyrCreate(int16_t&) {
  const int32_t at = VmPopLong();
  TLyrRec l{};
  if (!LyrCreate(l)) {
    VmRunError(kErrLyrCreate);
    return;
  }
  VmPokeLgl(at, l.own);
}

// A42: layer: address
void VmLyrFreeRecord(int16_t&) {
  const TLglAddr a = VmPopLgl();
  TLyrRec l{};
  if (!VmGetLyr(a, l)) {
    VmRunError(kErrLyrRelease);
    return;
  }
  // A layer of the list is released by deleting it, never under the list's feet.
  TOpenDrawing* d = Dwg();
  for (TLglAddr at = d ? d->firstLayer : kNilAddr; VmAddrInDrawing(at);) {
    if (LglAddrEqual(at, a)) {
      VmRunError(kErrLyrRelease);
      return;
    }
    TLyrRec each{};
    if (!GetLyr(at, each)) break;
    at = each.next;
  }
  LyrFreeRecord(l);
}

// A43: layer: address
void VmLyrClear(int16_t&) {
  const TLglAddr a = VmPopLgl();
  if (VmAddrInDrawing(a)) LyrClearEntities(a);
}

// A12: -> int
void VmLyrCount(int16_t&) {
  TOpenDrawing* d = Dwg();
  VmPushInt(d ? d->layerCount : 0);
}

// A144: min: var point, max: var point, recompute: bool
void VmDwgExtents(int16_t&) {
  const bool recompute = VmPopBool();
  const int32_t maxAt = VmPopLong();
  const int32_t minAt = VmPopLong();
  TVec3 mn{0, 0, 0}, mx{0, 0, 0}, centre{0, 0, 0};
  DwgExtents(mn, mx, centre, recompute ? 1 : 0);
  VmPokePoint(minAt, mn);
  VmPokePoint(maxAt, mx);
}

// ---- Saved views -----------------------------------------------------------------------------

// A124, A212: -> address
void VmViewFirst(int16_t&) {
  TOpenDrawing* d = Dwg();
  VmPushLgl(d ? d->firstView : kNilAddr);
}
void VmViewLast(int16_t&) {
  TOpenDrawing* d = Dwg();
  VmPushLgl(d ? d->lastView : kNilAddr);
}

// A151: v: var view
void VmViewInit(int16_t&) {
  const int32_t at = VmPopLong();
  TViewRec v{};
  ViewInit(v);
  VmPokeView(at, v);
}

// A127: v: var view, a: address -> bool
void VmViewGet(int16_t&) {
  const TLglAddr a = VmPopLgl();
  ViewVar v(VmPopLong());
  const bool ok = VmAddrInDrawing(a) && ViewGet(v.v, a);
  v.Put();
  VmPushBool(ok);
}

// A125: v: var view
void VmViewAdd(int16_t&) {
  ViewVar v(VmPopLong());
  if (VmStopped()) return;  // a name longer than its field: nothing is added
  TOpenDrawing* d = Dwg();
  // The name upper-cased and without its blanks before and after.
  std::string name = plat::AnsiUpper(StrView(v.v.name));
  name = std::string(plat::TrimTextRightOf(plat::TrimTextLeftOf(name, " "), " "));
  ShortStr<255> full(name);
  Str255 message;
  if (!d || !ViewNameCheck(full, message, 255)) {
    if (d) ViewAdd(v.v, d->firstView, d->lastView);  // shows the name's message
    VmRunError(kErrViewAdd);
    v.Put();
    return;
  }
  StrFromView(v.v.name, 8, name);
  if (!ViewAdd(v.v, d->firstView, d->lastView)) VmRunError(kErrViewAdd);
  v.Put();
}

// A128: v: var view
void VmViewUpdate(int16_t&) {
  ViewVar v(VmPopLong());
  if (VmAddrInDrawing(v.v.own)) ViewUpdate(v.v);
}

// A126: v: var view
void VmViewDelete(int16_t&) {
  ViewVar v(VmPopLong());
  TOpenDrawing* d = Dwg();
  if (d && VmAddrInDrawing(v.v.own)) ViewDelete(v.v, d->firstView, d->lastView, true);
  v.Put();
}

// A130: v: var view
void VmViewGetWorking(int16_t&) {
  const int32_t at = VmPopLong();
  TViewRec v{};
  ViewInit(v);
  ViewGetWorking(v);
  VmPokeView(at, v);
}

// A129: v: var view, redraw: bool
void VmViewApply(int16_t&) {
  const bool redraw = VmPopBool();
  ViewVar v(VmPopLong());
  ViewApply(v.v, redraw);
  v.Put();
}

// A230: v: var view, layers: bool, redraw: bool
void VmViewApplyFull(int16_t&) {
  const bool redraw = VmPopBool();
  const bool layers = VmPopBool();
  ViewVar v(VmPopLong());
  ViewApplyFull(v.v, layers, redraw);
  v.Put();
}

// ---- Building view records ---------------------------------------------------------------------

// A131: v: var view, centre: var point, zoom: int
void VmViewSetPlan(int16_t&) {
  int16_t zoom = VmPopInt16();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  ViewVar v(VmPopLong());
  if (zoom < 1 || zoom > 18) zoom = 9;
  ViewSetPlan(v.v, centre, zoom);
  v.Put();
}

// A132: v: var view, centre: var point, azimuth, elevation: real, zoom: int
void VmViewSetParallel(int16_t&) {
  const int16_t zoom = VmPopInt16();
  const float elevation = VmPopReal(), azimuth = VmPopReal();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  ViewVar v(VmPopLong());
  ViewSetParallel(v.v, centre, zoom, azimuth, elevation);
  v.Put();
}

// A133: v: var view, centre: var point, r1, r2, r3: real, elevated: int, zoom: int
void VmViewSetOblique(int16_t&) {
  const int16_t zoom = VmPopInt16();
  const int16_t elevated = VmPopInt16();
  const float r3 = VmPopReal(), r2 = VmPopReal(), r1 = VmPopReal();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  ViewVar v(VmPopLong());
  ViewSetOblique(v.v, centre, elevated != 0, r1, r2, r3, zoom);
  v.Put();
}

// A134: v: var view, eye, target: var point, angle: real, centre: var point, zoom: int
void VmViewSetPerspective(int16_t&) {
  const int16_t zoom = VmPopInt16();
  const TVec3 centre = VmPeekPoint(VmPopLong());
  const float angle = VmPopReal();
  TVec3 target = VmPeekPoint(VmPopLong());
  const TVec3 eye = VmPeekPoint(VmPopLong());
  ViewVar v(VmPopLong());
  ViewSetPerspective(v.v, eye, target, angle, centre, zoom);
  v.Put();
}

// ---- Working view --------------------------------------------------------------------------------

// A135: kind: int
void VmSetViewKind(int16_t&) {
  const int16_t kind = VmPopInt16();
  if (kind >= 0 && kind <= 4) SetViewKind(kind);
}

// A211: kind: int, redraw: bool
void VmViewSwitchKind(int16_t&) {
  const bool redraw = VmPopBool();
  const int16_t kind = VmPopInt16();
  if (kind >= 0 && kind <= 3) ViewSwitchKind(kind, redraw);
}

// A152: -> int
void VmViewKind(int16_t&) { VmPushInt(CurrentViewKind()); }

// The current zoom step; when none is set, the step nearest to the view's scale.
int16_t CurrentZoomStep() {
  const int16_t step = ViewZoomStep();
  return step > 0 ? step : NearestZoomStep();
}

// A137: -> int
void VmZoomStep(int16_t&) { VmPushInt(CurrentZoomStep()); }

// A136: step: int, scale: var real, name: string variable
// The step's name (7 characters, trailing blanks removed) and its scale:
// the scale base divided by the step's zoom factor, the N of "1:N". A step
// the table leaves unset gets scale 0. Other steps change nothing.
void VmZoomStepInfo(int16_t&) {
  int16_t cap = 0;
  const int32_t name = VmPopStrRef(&cap);
  const int32_t scale = VmPopLong();
  const int16_t step = VmPopInt16();
  TOpenDrawing* d = Dwg();
  if (VmStopped() || !d || step < 1 || step > kZoomSteps) return;
  std::string label(d->window.names[step - 1], 7);
  label.resize(plat::TrimTextRightOf(label, std::string_view(" \0", 2)).size());
  if (cap > 0 && int(label.size()) > cap) label.resize(size_t(cap));
  const float zoom = ZoomFactorOfLevel(step);
  VmPokeReal(scale, zoom > 0 ? ZoomScaleBase() / zoom : 0.0f);
  VmPokeStr(name, Str255(label));
}

// A87: - (the current view onto the history)
void VmViewHistoryPush(int16_t&) {
  float x = 0, y = 0;
  ViewCentre(x, y);
  PushViewHistory(CurrentZoomStep(), x, y);
}

// A88: - (the newest view of the history becomes current, without redraw)
void VmViewHistoryPop(int16_t&) {
  int16_t step = 0;
  float x = 0, y = 0;
  if (!PopViewHistory(step, x, y)) return;
  const float zoom = ZoomFactorOfLevel(step);
  if (zoom > 0) ViewSetZoom(zoom, step);
  ViewCentreAt(x, y);
  ShowZoomName();
  ViewUpdateScreenMap();
}

// A89: c1: var point, c2: var point
void VmWindowCorners(int16_t&) {
  const int32_t c2 = VmPopLong();
  const int32_t c1 = VmPopLong();
  const TWorkingView& w = WorkingView();
  VmPokePoint(c1, TVec3{w.winMin.x, w.winMin.y, 0});
  VmPokePoint(c2, TVec3{w.winMax.x, w.winMax.y, 0});
}

// A228: m: var matrix
void VmWorkingMatrix(int16_t&) { VmPokeMatrix(VmPopLong(), WorkingView().active); }

// B196: -> bool; B197: on: bool
void VmFillDisplay(int16_t&) {
  TOpenDrawing* d = Dwg();
  VmPushBool(d && d->fillDisplay != 0);
}
void VmSetFillDisplay(int16_t&) {
  const bool on = VmPopBool();
  if (TOpenDrawing* d = Dwg()) d->fillDisplay = on ? 1 : 0;
}

const TVmBuiltin kViewBuiltins[] = {
    {VmTable::A, 41, VmLyrCreate, "VmLyrCreate"},
    {VmTable::A, 42, VmLyrFreeRecord, "VmLyrFreeRecord"},
    {VmTable::A, 43, VmLyrClear, "VmLyrClear"},
    {VmTable::A, 12, VmLyrCount, "VmLyrCount"},
    {VmTable::A, 144, VmDwgExtents, "VmDwgExtents"},
    {VmTable::A, 124, VmViewFirst, "VmViewFirst"},
    {VmTable::A, 212, VmViewLast, "VmViewLast"},
    {VmTable::A, 151, VmViewInit, "VmViewInit"},
    {VmTable::A, 127, VmViewGet, "VmViewGet"},
    {VmTable::A, 125, VmViewAdd, "VmViewAdd"},
    {VmTable::A, 128, VmViewUpdate, "VmViewUpdate"},
    {VmTable::A, 126, VmViewDelete, "VmViewDelete"},
    {VmTable::A, 130, VmViewGetWorking, "VmViewGetWorking"},
    {VmTable::A, 129, VmViewApply, "VmViewApply"},
    {VmTable::A, 230, VmViewApplyFull, "VmViewApplyFull"},
    {VmTable::A, 131, VmViewSetPlan, "VmViewSetPlan"},
    {VmTable::A, 132, VmViewSetParallel, "VmViewSetParallel"},
    {VmTable::A, 133, VmViewSetOblique, "VmViewSetOblique"},
    {VmTable::A, 134, VmViewSetPerspective, "VmViewSetPerspective"},
    {VmTable::A, 135, VmSetViewKind, "VmSetViewKind"},
    {VmTable::A, 211, VmViewSwitchKind, "VmViewSwitchKind"},
    {VmTable::A, 152, VmViewKind, "VmViewKind"},
    {VmTable::A, 137, VmZoomStep, "VmZoomStep"},
    {VmTable::A, 136, VmZoomStepInfo, "VmZoomStepInfo"},
    {VmTable::A, 87, VmViewHistoryPush, "VmViewHistoryPush"},
    {VmTable::A, 88, VmViewHistoryPop, "VmViewHistoryPop"},
    {VmTable::A, 89, VmWindowCorners, "VmWindowCorners"},
    {VmTable::A, 228, VmWorkingMatrix, "VmWorkingMatrix"},
    {VmTable::B, 196, VmFillDisplay, "VmFillDisplay"},
    {VmTable::B, 197, VmSetFillDisplay, "VmSetFillDisplay"},
};

}  // namespace

void VmRegisterViewBuiltins() { VmRegisterBuiltins(kViewBuiltins, int(std::size(kViewBuiltins))); }
