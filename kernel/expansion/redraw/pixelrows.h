#pragma once
// Small helpers of the raster, cursor and modelling code: single pixel rows
// and columns of the screen read and written through the graphics device
// (one palette byte a pixel), the bounding-box step of entity walks, and
// the entries of the polygon-set service that this program does not have.

#include <cstdint>

#include "kernel/database/records.h"

// The one-pixel-high rectangle x1..x2 at row y.
void PutPixelRow(int16_t x1, int16_t y, int16_t x2, const uint8_t* bytes);
void PutPixelRow2(int16_t x1, int16_t y, int16_t x2, const uint8_t* bytes);
// The row run by run: pixels whose byte equals skip stay as they are.
void PutPixelRowSkipping(int16_t x1, int16_t y, int16_t x2, uint8_t skip, const uint8_t* bytes);
// Row y = at (horizontal) or column x = at from `from` to `to`; the buffer
// always runs from the from coordinate to the to coordinate.
void GetPixelLine(bool horizontal, int16_t from, int16_t at, uint8_t* buffer, int16_t to);
void GetPixelLine2(bool horizontal, int16_t from, int16_t at, uint8_t* buffer, int16_t to);

// The box of a walk (first set until the first entity).
struct TExtentBox {
  uint8_t first;
  TVec3 min, max;
};
// The walk step (ScanForEach): widens the box (a TExtentBox) by the
// entity's extents; 0 lets the walk go on.
int16_t ExtentUnionStep(TEntRec& e, void* box);

// The polygon-set service's entries: each raises the error "GMset", which
// abandons the command that reached it.
[[noreturn]] void GmSetStub();
[[noreturn]] void RaiseGMsetError(const float* points, int32_t count, void* area);
[[noreturn]] void RaiseGMsetError2();
