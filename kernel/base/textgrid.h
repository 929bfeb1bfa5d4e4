#pragma once
// Texts placed on the kernel's text grid (the cells of the screen panels):
// in graphic mode drawn at the cell's pixel through the panel painter, in
// text mode written to the text console.

#include <cstdint>

#include "kernel/base/shortstr.h"

// The text console of text mode (the shell installs it; nil: none).
class TTextConsole {
 public:
  virtual ~TTextConsole() = default;
  // The text at a column and row of the console, marked (highlighted) or not.
  virtual void CrtWriteMarked(int16_t col, int16_t row, PCStr text, bool marked) = 0;
};
void SetTextConsole(TTextConsole* console);
TTextConsole* TextConsole();

// Pixel offset of the grid inside the panel area.
constexpr int16_t kTextGridMargin = 3;

// Writes the text at a column and row (from 0) of the text grid. In graphic
// mode (the work window's device is open and a panel painter is set) it is
// drawn at x = col x cell width + 3, y = row x line height + 3 (PanelLook)
// in the colour on the panel background, or, not normal, highlighted: the
// panel background on the colour. Otherwise it goes to the text console,
// marked when not normal. Nothing when neither exists.
void TextAt(PCStr text, int16_t col, int16_t row, int16_t colour, bool normal);
