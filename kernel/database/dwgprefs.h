#pragma once
// Drawing settings of the settings menu and of the unit and angle commands
// that the file's settings blocks have no place for. The unit and angle
// values live in the kernel globals, where every formatter and reader takes
// them; the others in TOpenDrawing::prefs. Both are stored with the drawing
// in system block "ID@74" (version 1, 52 bytes) and read back on open; a
// value out of its range reads as its default (lengths in millimetres); a
// block of another version gives the prefs their defaults and leaves the
// units and angles as a drawing without the block has them.

#include <cstdint>

#include "libs/vxformat/vec3.h"

struct TDwgPrefs {
  int16_t gridMinPixels;   // grids denser than this many pixels are not drawn
  int16_t setting199;      // the value the settings menu asks with prompt 199 (0..10)
  int16_t autoSaveMinutes; // auto-save interval, 0 off
  uint8_t secondUnitOn;    // lengths are also shown in a second unit
  int16_t secondUnitKind;  // its unit kind, 0..9
  uint8_t markPoints;      // given points are marked
  uint8_t sound;           // signals sound
  uint8_t fullDirLine;     // the cursor's direction mark reaches across the window
  int16_t dirMarkLength;   // otherwise its length in pixels (at least 1)
  uint8_t switch3855;      // the switches labelled by messages 3855 and 3860
  uint8_t switch3860;
  uint8_t originOn;        // coordinates are shown from the origin below
  TVec3 origin;
  uint8_t layerAngle;      // angles count from the current layer's angle
  // Not stored: set when the open drawing's block was read, so that its
  // auto-save interval replaces the one the program ran with.
  uint8_t autoSaveKept;
};

// The prefs of a new drawing (the unit and angle values are the new
// drawing's to set).
void DwgPrefsDefaults(TDwgPrefs& p);
// Whether a float read from a settings block is a usable value: finite and
// of a sane size (damaged blocks hold any bits).
bool StoredFloatUsable(float v);
// Read from and store into the open drawing's system block.
// Get reads the pan fraction into panFraction; Put stores it.
void DwgPrefsGet(TDwgPrefs& p, float& panFraction);
void DwgPrefsPut(const TDwgPrefs& p, float panFraction);
