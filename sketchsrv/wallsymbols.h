#pragma once
// The wall symbols of an element (w_0, w_1, ...): which names are wall
// symbols, and the wall thickness they are fitted to when placed, from the
// editor's station file.
#include <cstdint>
#include <string>

namespace sketch {

// True when the file name, without folder and extension, is "w_" and a
// whole number 0..maxIndex.
bool IsWallSymbolFor(const std::string& name, int16_t maxIndex);
// "DETAILS" / "Count" less one for a positive count, else 0 (also for a
// text that is no 16-bit number).
int16_t DetailCountMinusOne(const std::string& configFile);
// "E2DGEN" / "WallThickness" in metres as internal units; a text that is no
// number counts as 0.30.
float WallThicknessUnits(const std::string& configFile);
// The y scale that fits a wall symbol of height maxY to the thickness: 1
// when it is no wall symbol or already within 5 mm.
float WallSymbolScaleY(const std::string& name, float maxY, const std::string& configFile);

}  // namespace sketch
