#pragma once
// The Bezier surface command (1022): a 4 x 4 grid of control points given
// point by point, from a rectangle or from four plan points, at heights
// taken from the height source. The builders below fill the surface record
// (kind 21) and are what the command stores.

#include <cstdint>

#include "kernel/base/keys.h"
#include "kernel/database/records.h"
#include "kernel/expansion/redraw/dragprev.h"

struct TBezSurfSettings {
  int16_t heightSource = 0;  // 0 base, 1 first free, 2 second free, 3 top height
  float heightStep = 0.1f;   // added or taken off by F9 and F10
  int16_t divU = 8, divV = 8;
};
TBezSurfSettings& BezSurfSettings();

// The height the source selects: base, first free, second free, top.
float HeightOfSource(int16_t source, float base, float free1, float free2, float top);
// The current height of the surfaces and contours (the height source's).
float CurrentHeight();
// Shows the current height on the info line (message 5426 and the height).
void HeightInfo();
// Adds the amount to the height the source selects and shows it.
void HeightStep(float amount);
// The value steps the surface and contour commands share: 6 the first free
// height, 7 the second, 8 the height step take the value; false for others.
constexpr int16_t kHeightValueFree1 = 6, kHeightValueFree2 = 7, kHeightValueStep = 8;
bool TakeHeightValue(int16_t step, float value);
// The answer of any other step of those commands: a height value taken
// (back to the saved step, the height told, asked again), else the drag
// cleared and the key or the point given handled.
template <class S, class Key, class Point>
int16_t HeightValueOrInput(S& s, int16_t (*ask)(S&), Key key, Point point) {
  if (TakeHeightValue(s.step, s.value)) {
    s.step = s.saved;
    HeightInfo();
    return ask(s);
  }
  DragClear();
  if (s.point.resultKind != 0) return key(s, FnKeyIndex(s.point.keyCode));
  return point(s);
}

// Control points every third of the rectangle, rows along x and columns
// along y, all at height z; false (e untouched) when the corners differ by
// less than 1e-6 in x or in y.
bool BezSurfFromRect(const TVec3& c1, const TVec3& c2, float z, int16_t divU, int16_t divV, TEntRec& e);
// Row i at plan point i, column j at heights[j]: a ruled surface.
void BezSurfFromPlanPoints(const TVec3 (&plan)[4], const float (&heights)[4], int16_t divU, int16_t divV,
                           TEntRec& e);

int16_t BezSurfCmd(uint8_t mode, void* state, void* arg);
void RegisterBezSurfCommands();
