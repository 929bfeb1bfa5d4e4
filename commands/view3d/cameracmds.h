#pragma once
// The perspective commands: camera placement (1073), where eye and target
// are picked in the plan with the camera's view cone drawn, and the
// perspective view (1004), turned about the target with the view compass.

#include <cstdint>

#include "kernel/database/records.h"

// The camera's settings: lens mode and angle (radians), the heights a
// picked eye and target get, and the distance setting.
struct TCameraSettings {
  uint8_t lensMode = 0;
  float lensAngle = 0;
  float eyeHeight = 1.7f * 1259.8425f, targetHeight = 1.7f * 1259.8425f;
  float distance = 0;
  TVec3 eye{0, -100, 0}, target{0, 0, 0};
  // The camera-placement view: a saved view of the drawing that 1073 shows
  // while it runs; nil until the camera is first placed.
  TLglAddr placeView{0xFFFF, 0};
};
TCameraSettings& CameraSettings();

// The four lines of the view cone in the plan (eye-target, the two edges
// and the cross line) for a window width w; false when the lens form has
// eye and target at one plan point.
bool ViewConeLines(const TVec3& eye, const TVec3& target, float lensAngle, bool lensMode, float w, TVec3 out[8]);
// Shows the camera-placement view: while no perspective is defined (or the
// drawing has no placement view yet) it is made a copy of the plan first;
// otherwise it shows what it showed when 1073 last left it.
void CameraViewEnter();
// The perspective of a camera as the current view; the placement view, when
// it is the working view, keeps its state.
void CameraApply(const TVec3& target, const TVec3& eye);

void RegisterPerspectiveCommands();
