#pragma once
// Entries of the TrueType text library ttfont (linked into the drawing
// program): one font selected into one window's device context, text written
// and measured with it, characters mapped to glyph indices through the font's
// own character map, and glyph outlines turned into polygons.

#include <cstdint>

#include "platform/gdi/gdi.h"

extern "C" {

// Releases the previous font and device context, creates the font for the
// window and selects it; result: the font the selection replaced.
gdi::HFONT SetWindowsFont(gdi::HWND window, int32_t height, int32_t width, int32_t escapement,
                          int32_t weight, int32_t italic, int32_t underline, int32_t strikeOut,
                          int32_t charSet, int32_t pitchAndFamily, const char* faceName);
int32_t ReleaseWindowsFont(void);
// count 16-bit characters with (x, y) on the baseline, white on black.
int32_t TxtOut(int32_t x, int32_t y, const char16_t* text, int32_t count);
// The same for 8-bit characters of the ANSI code page.
void MyTxtOut(int32_t x, int32_t y, const char* text, int32_t count);
// size: width, height of the whole text; non-zero on success.
int32_t GetTextExtent(const char16_t* text, int32_t* size);
uint16_t GetGlyphIndex(uint16_t code);
// The glyph's outline as closed polygons in font units as scaled for the
// font, y upwards from the baseline: points written, -1 on overflow or when
// the outline cannot be read. maxPoints 0 only reports the advances.
int32_t CalcPoly(int32_t* contourCount, int32_t maxContours, int32_t* contourSizes, int32_t maxPoints,
                 int32_t* points, uint16_t code, int32_t* advanceX, int32_t* advanceY);
}

// How CalcPoly writes a curved span, for callers that size the point buffer
// (at most 15 points a span) and for checks of the written points.
namespace ttfont {

// Points written for one quadratic span from A to C: the larger coordinate
// distance plus 2, odd, at most 15.
int32_t SplinePointCount(double ax, double ay, double cx, double cy);

// A coordinate of a span point: halves round up, negative values are cut
// towards zero.
int32_t SplineCoordinate(double v);

}  // namespace ttfont
