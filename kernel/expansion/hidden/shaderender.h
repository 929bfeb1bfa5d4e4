#pragma once
// The shading renderer: the faces of the scanned entities, projected through
// the working view, filled flat-coloured into the current drawing area by
// the shading library's depth buffer, which hands the visible spans and edge
// pixels back to the screen. The library is reached through a port the shell
// installs over its binding; without one nothing is rendered.
//
// Options (kept in the kernel state): A draws the faces' visible edges; B
// chooses the fill colour (0 the face's own, 1 the layer's, 2 one colour for
// all); C the edge colour (0 black, 1 white, 2 the face's, 3 grey).

#include <cstdint>

#include "kernel/database/entscan.h"

// What the renderer asks of the shading library: a request by its code with
// its data; the status the library answered.
struct IShadeLibPort {
  virtual ~IShadeLibPort() = default;
  virtual int32_t Request(int16_t code, void* data) = 0;
};
void ShadeLibSetPort(IShadeLibPort* port);

// Request 1 with the two drawing procedures (span and pixel through the
// screen port's device); false when there is no library or it refuses.
bool ShadeInit();
// The picture's size (request 16): pixels x0..x1, y0..y1; false on failure.
bool ShadeSetView(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Frees the depth buffer (request 32); ShadeExit ends the library's use
// (request 2).
bool ShadeFinish();
bool ShadeExit();

// Renderer results.
enum : int16_t {
  kShadeOk = 0,
  kShadeNoLibrary = 1,  // no shading library, or it did not start
  kShadeNoView = 2,     // the drawing area has no size, or no depth buffer
  kShadeBreak = 3,      // the user broke off
  kShadeNoFaces = 4,    // the scan holds nothing with faces
};

// Renders the scan's entities shaded into the current drawing area; the
// kernel's shading flag is set while it runs. Stops at the break key.
int16_t ShadeDrawing(TEntScan& scan, int16_t optionB, int16_t optionC, int16_t unused1, int16_t unused2,
                     uint8_t optionA);
// One entity, as ShadeDrawing does for a scan.
int16_t ShadeEntity(const TEntRec& e, int16_t optionB, int16_t optionC);
