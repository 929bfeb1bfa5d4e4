#pragma once
// Zoom steps for pictures: the working window's 18 zoom steps switched
// between the normal steps (mode 0, the step file of message 526) and the
// picture steps (modes 1 and 2, the step file of message 1977), in which
// every step shows picture pixels at a whole ratio to window pixels (n
// window pixels a picture pixel, or one picture pixel of every n), so that
// a raster picture stays sharp. The view keeps its centre and about the
// extent it showed. The mode word is PictureState().zoomMode; a mode 4
// above the stored one only stores it.

#include <cstdint>

#include "libs/vxformat/page0.h"

// Reads the step file named by message msg in the folder of path-table
// entry 6 into a copy of a window record: steps from the file's scale
// values (divided by 12) and labels, steps after the last unset; count :=
// the steps read. False (the copy unchanged) when the file is missing or
// unreadable.
bool ReadZoomStepFile(int16_t msg, TWindowRec& copy, int16_t& count);
// A display value snapped to a whole ratio of the reference value d9: r =
// d9 / d; r := round(r) from 1 on, else 1 / round(1 / r) (halves to the even
// neighbour); the result d9 / r.
float SnapZoomStepDisplay(float d9, float d);
void ZoomStepsSetMode(int16_t mode);

// 32 / display value of step index (1..18), else the zoom times the view's
// pixel factor.
float ZoomStepScale(int16_t index);
// Label i := the scale text of step index / step i x x, padded or cut to 8
// characters, ":" as "/", for i = 1.. while step i is set.
void BuildZoomStepLabels(int16_t index, float x);
// The picture steps of modes 1 and 2 with their labels.
void ZoomStepsForMode(int16_t mode);
// The picture scale: the mode word + 4 (only stored), the labels by x.
void ZoomStepsScaled(float x);
