#pragma once
// Command 1099, the picture stamp: a picture file stamped onto the work
// window's screen picture at clicked points (enlarged or reduced by whole
// factors, mirrored, transparent), and square blocks of pixels painted in the
// current colour or erased. It works on the screen only; the drawing is not
// changed, and the next redraw takes the stamps away. F2 starts the symbol
// and template library.

#include <cstdint>

constexpr int16_t kCmdPictureStamp = 1099;

int16_t CmdPictureStamp(uint8_t mode, void* state, void* arg);

// The zoom-step number of a stamp zoom factor: 8 - f for a negative f, else 10 - f.
int16_t ZoomFactorStep(int32_t factor);
// The next zoom factor up (from 1, -1 or 0: 2; else by 1 below 9) and down
// (from 1, -1 or 0: -2; else by 1 from -9 on).
int32_t StampZoomUp(int32_t factor);
int32_t StampZoomDown(int32_t factor);
// The columns of a (2p + 1)-pixel block about x inside the window columns
// left..right: first and last column; false when nothing is left.
bool StampBlockColumns(int32_t x, int32_t p, int32_t left, int32_t right, int32_t& first, int32_t& last);
