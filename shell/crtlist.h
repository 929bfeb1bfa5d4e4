#pragma once
// The list-window drawing shared by the console's list windows (the record
// browser, the text file browser): the selected row's highlight and the
// scroll bars with their arrows on the window's frame.

#include <cstdint>

#include "shell/crtio.h"

// The rows of the inside are 1..viewRows + 1; the inside is viewWidth wide.
struct TCrtListBars {
  int32_t rowsAbove = 0;   // entries before the first shown one
  int32_t count = 0;       // entries in the list
  bool full = false;       // the view is filled with entries
  int16_t viewRows = 20;
  int32_t colsLeft = 0;    // characters scrolled out on the left
  int32_t totalCols = 0;   // characters of the widest entry
  int16_t viewWidth = 78;
};

// The vertical bar on the right frame and the horizontal one on the bottom
// frame, drawn in the current colours.
void CrtListDrawBars(TCrtWinRec& w, const TCrtListBars& b);
// The cells of one bar: length cells of 176 with a thumb of 178.
// For a bar of length L over n entries of which `shown` are shown, `before`
// before them: t = L / n; thumb t x shown cells, t x before cells before it,
// both rounded to the nearest, halves to even; a thumb of 0 gets one cell.
void CrtBarCells(int length, int32_t count, int32_t shown, int32_t before, bool full, unsigned char* out);
// Paints inside row `row` (columns 1..width) in colour scheme n.
void CrtListPaintRow(TCrtWinRec& w, int16_t row, int16_t width, uint8_t scheme);
