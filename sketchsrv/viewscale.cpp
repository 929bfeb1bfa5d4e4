// The editor's zoom to a window over the kernel's zoom-step rule.
#include "sketchsrv/viewscale.h"

#include "commands/draw2d/views/zoomwindow.h"
#include "kernel/expansion/redraw/viewsetup.h"

namespace sketch {
namespace {

// Adapts ScaleForWindow to the one-argument-struct form that ZoomBoxRuleSet takes; a refused box
// leaves fit as it came.
bool StepFit(const TVec3& p1, const TVec3& p2, TZoomFit& fit) {
  return ScaleForWindow(p1, p2, fit.step, fit.zoom, fit.originX, fit.originY);
}

}  // namespace

bool ScaleForWindow(const TVec3& corner1, const TVec3& corner2, int16_t& index, float& scale, float& originX,
                    float& originY) {
  float x = 0, y = 0, f = 0;
  int16_t level = 0;
  // The kernel's outputs come in the order origin x, step, zoom, origin y. They land in locals
  // first, so a refusal leaves the caller's four variables unchanged.
  if (!ZoomLevelForWindow(corner1, corner2, x, level, f, y)) return false;
  index = level;
  scale = f;
  originX = x;
  originY = y;
  return true;
}

void ScaleOrigin(const TVec3& centre, int16_t index, float& scale, float& originX, float& originY) {
  ViewScaleOrigin(centre, index, originX, scale, originY);
}

void EditorZoomStepsOnly(bool on) { ZoomBoxRuleSet(on ? &StepFit : nullptr); }

}  // namespace sketch
