#pragma once
// The editor's settings file: one section "Edit2D" of an ini file with the
// host's view choices, the current layer's grid, the snap and selection
// modes, the edit commands' options, the pen and the hatch defaults.
// Floating values are written with "." whatever the locale; lengths are in
// internal units (1/32 inch), angles in radians.
//
// The key "clkwise" serves both clockwise flags: the rotation's is written
// first and the element command's over it, so the file holds the element's
// flag and reading gives it to both. A file of an earlier version of this
// program may hold the rotation's flag apart under "rotclkwise": it is read
// from there, and the key is removed when the file is written again.
#include <cstdint>
#include <string>

namespace sketch {

struct TEditorIniValues {
  int32_t button = 0;       // "Button": the host's active tool
  int16_t auxlines = 1;     // "Auxlines"
  int16_t view = 0;         // "View"
  int16_t symbol = 0;       // "Symbol"
  bool snapGrid = false;    // "Snapgrid": current layer
  bool showGrid = true;     // "Showgrid": current layer
  double snapDivs = 251.9685;  // "Snapdivs" (200 mm)
  int16_t numDivs = 8;      // "Numdivs"
  bool orthMode = false;    // "Orthmode"
  int16_t osnap = 2;        // "osnap"
  int16_t select = 2;       // "select"
  int16_t movDrag = 0;      // "movDrag"
  bool movCopy = false;     // "movcopy"
  bool rotCopy = false;     // "rotcopy"
  bool dynamRot = false;    // "dynamrot"
  double rotAng = 1.5707963705;  // "rotang"
  bool rotClockwise = false;     // "clkwise" (earlier versions: "rotclkwise")
  bool mirCopy = false;     // "mircopy"
  int16_t stretchType = 2;  // "stretchtype"
  int16_t erase = 2;        // "erase"
  int16_t trim = 0;         // "trim"
  double filletRadius = 0.0;     // "Ausrunden-Radius"
  double chamferDistance = 0.0;  // "Abkanten-Abstand"
  int16_t lineType = 1;     // "linetype"
  double factor = 125.9842529;   // "factor" (100 mm)
  int16_t hatchSelect = 0;  // "hatchselect"
  int16_t hatchType = 1;    // "hatchtype"
  double hatchAngle = 0.0;  // "hatchang"
  double hatchFactor = 10.0;     // "hatchfactor"
  int16_t divisions = 2;    // "Teiler"
  bool elementClockwise = false;  // "clkwise"
};

constexpr const char* kEditorSection = "Edit2D";

// Reads the section; a missing file, section, key or an unreadable number
// gives the default.
TEditorIniValues EditorIniRead(const std::string& fileName);
// Writes every key; false when the file could not be written.
bool EditorIniWrite(const std::string& fileName, const TEditorIniValues& v);

// A floating value as the file holds it ("." separator, shortest form) and
// read back; def when text is not a number.
std::string IniFloatText(double value);
double IniFloatValue(const std::string& text, double def);

}  // namespace sketch
