#pragma once
// Layer previews: a chosen layer of the drawing (580), layer files chosen in
// the file dialog one after the other (556) or one named layer file (559,
// for macros) drawn alone on the screen for a look, optionally zoomed to its contents with a margin and on
// a cleared drawing area; the drawing and its view stay as they were (the
// picture lasts until the next redraw).

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

// The preview switches, kept while the program runs.
struct TLayerPreviewSettings {
  uint8_t zoomToContents = 1;  // zoom the view to the contents while drawing them
  uint8_t clearScreen = 1;     // clear the drawing area first
  uint8_t margin = 0;          // use the fill percentage (else 100)
  float fillPercent = 90;      // 1..100: the contents fill this share of the window
};
TLayerPreviewSettings& LayerPreviewSettings();

// The window that shows lo..hi filling `percent` of it: at 1 or more both
// corners move apart by (1 - percent / 100) times the extent in x and y.
void PreviewWindow(TVec3& lo, TVec3& hi, float percent);

// Draws a layer alone; the view kind, zoom step, scale and centre are those
// before it afterwards. Info 1610 for an empty layer, info 294 with an alert
// for contents too small to zoom to (then drawn in the current view). False
// when nothing was drawn.
bool DrawLayerAlone(const TLyrRec& layer, bool zoom, bool clear, float percent);

// Draws the entities of a layer file straight onto the screen, the view as
// for DrawLayerAlone; the file is closed unchanged. Info 5027 when it cannot
// be opened, 1398 when it is no layer file, 1609 when it holds no entity.
bool DrawLayerFile(PCStr path, bool zoom, bool clear, float percent);

int16_t CmdLyrPreview(uint8_t mode, void* state, void* arg);
int16_t CmdLyrFilePreview(uint8_t mode, void* state, void* arg);
int16_t CmdLyrFilePreviewArg(uint8_t mode, void* state, void* arg);
void RegisterLayerPreviewCommand();
