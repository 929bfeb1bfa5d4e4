#pragma once
// The texts of a dimension: a length in internal units (1/32 inch) written
// in one of the ten unit forms of the drawing's settings, tolerance texts,
// and the width of a text in a vector font. Texts go into the caller's
// buffer of size bytes.

#include <cstdint>

#include "libs/drawdir/include/drawdir.h"

namespace drawdir {

// The unit settings of a drawing's first settings block.
struct DimUnits {
  int16_t form = 0;      // 0..9; any other gives empty texts
  bool noMarks = false;  // no foot and inch marks, " m", " cm", " mm"
  bool fixed = false;    // decimal forms print `decimals` decimals
  int16_t decimals = 0;  // cut to 0..3
  bool halfMm = false;   // form 9 shows half millimetres
};
DimUnits DimUnitsOf(const VXVoxtVar1& settings);

void VXDimLengthText(double length, char* buf, int size, const DimUnits& u);
void VXDimTolText(double tol, char* buf, int size, const DimUnits& u);
// The width of the text in drawing units (0 for a font of height 0).
double VXDimTextWidth(const char* text, double size, const VXFontInfo& font);
// Trailing decimal zeros off, keeping two decimals where one would stay:
// 1.500 -> 1.50, 2.000 -> 2, 1.250 -> 1.25.
void VXDimTrimZeros(char* text);
// count / 1000 with 0 to 3 decimals (decimals outside cut to that range).
void VXDimFixedText(char* buf, int size, int32_t count, int decimals);

}  // namespace drawdir
