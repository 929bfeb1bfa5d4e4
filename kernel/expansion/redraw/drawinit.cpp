// Drawing-options initialisers and the pick box (drawinit.h).

#include "kernel/expansion/redraw/drawinit.h"

#include <algorithm>

#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {
IDrawViewPort* g_view = nullptr;
}  // namespace

void DrawViewSetPort(IDrawViewPort* port) { g_view = port; }
IDrawViewPort* DrawViewPort() { return g_view; }

void DrawViewState(TDrawViewState& s) {
  s = TDrawViewState{};
  MatrixUnit(s.projection);
  const float px = PixelSize() > 0.0f ? PixelSize() : 1.0f;
  s.pixelX = s.pixelY = px;
  s.curveDivisor = 1.0f;
  s.linetypes = 1;
  s.hatches = Dwg() ? Dwg()->hatchDisplay : 0;
  if (g_view) g_view->State(s);
}

void DrawOptsInitBase(TDrawOpts& o, uint8_t displayList) {
  TDrawViewState s;
  DrawViewState(s);
  DrawOptsDefaults(o);
  o.sink = nullptr;
  o.viewKind = s.viewKind;
  o.wallDisplay = s.wallDisplay;
  o.entMatrixSwitch = 0;
  for (auto& w : o.colourSet) w = 0;
  o.breakResult = 0;
  o.zRangeFlags = 0;
  o.pollBreak = 0;
  o.weightSwitch = s.weights;
  o.overshootSwitch = s.overshoot;
  o.linetypeSwitch = s.linetypes;
  o.showHatches = s.hatches;
  o.clipSwitch = s.clipBox;
  o.colourFilter = o.plotSink = o.highlight = o.driverMarks = 0;
  o.curveDivisor = s.curveDivisor;
  o.pixelX = s.pixelX;
  o.pixelY = s.pixelY;
  o.nearDist = s.nearDist;
  o.winMin = displayList ? s.dlWinMin : s.winMin;
  o.winMax = displayList ? s.dlWinMax : s.winMax;
  o.winMin.z = o.winMax.z = 0.0f;
  o.clipMin = s.clipMin;
  o.clipMax = s.clipMax;
  o.projection = s.projection;
  o.viewDistance = s.viewDistance;
  Display3DApply(o);
}

void DrawOptsInit(TDrawOpts& o) { DrawOptsInitBase(o, 0); }

void DrawOptsInitView(TDrawOpts& o) {
  TDrawViewState s;
  DrawViewState(s);
  DrawOptsInitBase(o, s.displayListActive);
  o.planSimplify = 1;
  // The view marks each ceiling's field in plan; picks, snaps and traces
  // take only its outline (KeyPoints below and the other initialisers).
  o.ceilingMarks = 1;
  // The view shows the visible attributes (labels) beside their entities.
  o.attributes = 1;
  if (!s.clipBox && s.zRangeMode) {
    o.clipMin = TVec3{o.winMin.x, o.winMin.y, s.zLow};
    o.clipMax = TVec3{o.winMax.x, o.winMax.y, s.zHigh};
    o.zRangeFlags = s.zRangeFlags;
  }
}

void DrawOptsInitFixed(TDrawOpts& o) {
  DrawOptsInit(o);
  o.weightSwitch = 0;
  o.overshootSwitch = 0;
  o.linetypeSwitch = 1;
  o.showHatches = 0;
  o.noRecording = 1;
}

namespace {

// The key points of entities (centres and end points of curves, insertion
// points as asked) without hatches, attributes, recording or symbol boxes.
void KeyPoints(TDrawOpts& o, uint8_t insertionPoints) {
  o.specialPoints = 1;
  o.arcEndPoints = 1;
  o.insertionPoint = insertionPoints;
  o.showHatches = 0;
  o.attributes = 0;
  o.noRecording = 1;
  o.symBoxPixels = 0.0f;
  o.bezierNet = o.bezierPoints = 1;
  o.ceilingMarks = 0;
}

}  // namespace

void DrawOptsInitPick(TDrawOpts& o) {
  TDrawViewState s;
  DrawViewState(s);
  DrawOptsInit(o);
  KeyPoints(o, s.pickInsertionPoints);
}

void DrawOptsInitSnap(TDrawOpts& o) {
  DrawOptsInitView(o);
  KeyPoints(o, 1);
}

uint8_t DrawOptsInitSelect(TDrawOpts& o) {
  TDrawViewState s;
  DrawViewState(s);
  DrawOptsInit(o);
  o.steppedPoints = 1;
  // The key-point pick switch: selections see centres and end points too.
  o.specialPoints = o.arcEndPoints = Display3DSwitches().keyPointPick ? 1 : 0;
  o.showHatches = 0;
  o.attributes = 0;
  o.noRecording = 1;
  o.insertionPoint = s.pickInsertionPoints;
  return o.insertionPoint;
}

void DrawOptsInitExtents(TDrawOpts& o) {
  DrawOptsInit(o);
  o.pixelX = o.pixelY = 16.0f;
  o.clipSwitch = 0;
  o.weightSwitch = o.overshootSwitch = o.linetypeSwitch = 0;
  o.showHatches = 0;
  o.attributes = 0;
  o.symBoxPixels = 0.0f;
  o.specialPoints = o.arcEndPoints = o.insertionPoint = 0;
  o.noRecording = 1;
}

void DrawOptsInitPlot(TDrawOpts& o, void* plotJob) {
  o.plotSink = 1;
  o.colourFilter = 0;
  // The printed plan marks the ceilings' fields as the view does, and shows
  // the visible attributes the view shows (a room's name and area, every
  // label): the print left them out, so a plan came out without its rooms'
  // names.
  o.ceilingMarks = 1;
  o.attributes = 1;
  o.sink = plotJob;
}

bool PickBoxSetAround(const TVec3& p, float hx, float hy) {
  if (!g_view) return false;
  int32_t x1, y1, x2, y2;
  if (!g_view->DwgToScreen(TVec3{p.x - hx, p.y - hy, p.z}, x1, y1)) return false;
  if (!g_view->DwgToScreen(TVec3{p.x + hx, p.y + hy, p.z}, x2, y2)) return false;
  g_view->SetPickBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  return true;
}
