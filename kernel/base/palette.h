#pragma once
// The kernel's palette of 256 RGB colours and the colour map of the output
// drivers.
//
// Colours 0..15 are fixed base colours; 16..225 are 14 shades of each base
// colour 1..15, from the base intensity (configuration key BASE_INTENSITY)
// up to the colour itself; 226 is white; 227..255 keep what they hold. The
// colour map translates colour numbers on output (identity by default).

#include <cstdint>

#include "kernel/base/shortstr.h"

struct TPaletteEntry {
  uint8_t red, green, blue;
};
struct TPalette {
  TPaletteEntry c[256];
};
static_assert(sizeof(TPalette) == 768, "the palette is 768 bytes");

constexpr int kPaletteShades = 14;

// The palette and the colour map of the run; nil until allocated.
extern TPalette* Palette;
extern uint8_t* ColorMap;

bool PaletteAlloc();    // all black; false when out of memory
bool ColorMapAlloc();   // the identity map
void PaletteFree();
void ColorMapFree();

// Colours 0..15 and the shades of the base intensity d (0..256).
void PaletteSetDefaultWith(TPalette& palette, int d);
// The same with d from BASE_INTENSITY (16 when missing or not a number).
void PaletteSetDefault(TPalette& palette);

// True for 0..255; otherwise an error box (mode 1 reading, 2 writing).
bool PaletteCheck(int colour, int mode);
// A component; an invalid number gives the box of mode 1 and white's component.
uint8_t PaletteRed(int colour);
uint8_t PaletteGreen(int colour);
uint8_t PaletteBlue(int colour);
// Sets a component; an invalid number gives the box of mode 2 and no change.
void PaletteSetRed(int colour, uint8_t v);
void PaletteSetGreen(int colour, uint8_t v);
void PaletteSetBlue(int colour, uint8_t v);
// The platform colour value: red in the lowest byte, then green, then blue.
// The number is taken modulo 256 (callers give 0..255).
uint32_t PaletteRGB(int colour);
void PaletteGetRGB(int colour, uint8_t& red, uint8_t& green, uint8_t& blue);

// Reads a palette file (at most 256 lines of three blank-separated numbers,
// line n giving colour n) into the palette; a missing, empty, too long or
// bad file sets the default palette instead. Lines without exactly three
// fields leave their colour; colours beyond the last line keep theirs.
void LoadPaletteFile(PCStr fileName);

void ColorMapReset();
// Loads the map from a text file of up to 256 lines of one number each;
// entries without a line keep the identity. True when the file could be
// opened and closed without error.
bool ColorMapLoad(PCStr fileName);

// The screen background colour number: 0 (black) in both colour schemes.
int16_t ScreenBackColor();
