#pragma once
// The work window's background colour (palette entry 0) and the palette
// file it is kept in (toolkit-free).
//
// Setting a new background (R, G, B): entry 0 becomes it in the graphics
// device and in the program's palette; entries 1..15 that had that very
// colour become its inverse (255 - R, 255 - G, 255 - B) so drawing colours
// stay visible; the palette (256 entries) is saved as the program folder +
// "INIT/" + the palette name (GRAFICRGB, "DEFAULT" when empty) + ".RGB" and
// read back; the screen is redrawn.

#include <cstdint>
#include <string>

// Palette file: 256 lines "R G B" (the form LoadPaletteFile reads); written
// to a new file that then replaces the old one. False when it cannot be
// written (the old file is left as it was).
bool SavePaletteFile(const std::string& fileName);

// The palette file of the station: program folder + "INIT/" + name + ".RGB";
// an empty palette name becomes "DEFAULT" (in the kernel state too).
std::string StationPaletteFile();

void ApplyBackgroundColour(uint8_t red, uint8_t green, uint8_t blue);

// The program-wide switch that lets pictures adapt the palette.
bool& PicturesAdaptPalette();
