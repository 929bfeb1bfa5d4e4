#pragma once
// The hidden-line view: command 1033 chooses what is computed and starts a
// run, command 1034 runs the engine over the current view cell by cell,
// draws the visible lines on the screen and, when asked, keeps them as line
// entities on a layer of their own. The scratch scene store is a page file
// in the folder of path entry 11, removed at the end of every run.

#include <cstdint>
#include <string>

#include "kernel/database/entscan.h"
#include "kernel/expansion/hidden/hidlines.h"

struct THiddenLineSettings {
  uint8_t windowClip = 0;
  bool gridClipped = false;  // the grid switched window clipping on
  uint8_t toLayer = 0;
  uint8_t planeCut = 0;
  uint8_t drawHidden = 0;
  int16_t selection = 0;     // 0 layers that are on, 1 the current layer, 2 a selection set
  int16_t joinFlags = kHidJoinCell;
  int16_t hiddenColor = 8, hiddenLinetype = 3;
  float hiddenSpacing = 0;   // 0: twelve pixels of the screen
  float divisor = 100;       // the resolution divisor of the tolerance
  uint8_t hiddenAsVisible = 0;  // hidden pieces drawn in their entity's own pen
  uint8_t drawingPen = 0;    // visible lines in the drawing's current pen
  uint8_t dropShort = 0;     // pieces shorter than a screen pixel are left out
  uint8_t endSignal = 0;     // a signal at the end of each run (this session only)
  uint8_t runActive = 0;
  int32_t totalSeconds = 0;  // of all runs
};
THiddenLineSettings& HiddenLineSettings();

// The outcome of a run.
struct THidRunResult {
  bool finished = false;
  bool noFaces = false;
  bool storeFull = false;
  bool stopped = false;
  bool noStore = false;
  int32_t lines = 0;         // lines kept on the layer
  int32_t cells = 0;
};

// One run over the scan with the settings and the grid of the view's
// hidden-line fields: the screen shows the visible lines; with a layer
// (non-nil) they are stored on it. storePath: where the scene store goes;
// storeBlocks, when not 0, the store's size in blocks (else the default).
// A store that fills keeps what fitted: that part is drawn (storeFull).
THidRunResult HidRunView(const TEntScan& scan, const TLglAddr& layer, bool toLayer, bool drawHidden,
                         const std::string& storePath, size_t storeBlocks = 0);
// The scene store's path: path entry 11 and message 5341.
std::string HidStorePath();

// Seconds as "HH:MM:SS" (each part at least two digits); elapsed time of a
// run from start and end seconds of the day (86400 added past midnight).
std::string HidFormatHMS(int32_t seconds);
int32_t HidElapsed(int32_t start, int32_t end);
int32_t SecondsOfDay();

int16_t CmdHiddenLine1033(uint8_t mode, void* state, void* arg);
int16_t CmdHiddenLine1034(uint8_t mode, void* state, void* arg);
int16_t CmdHiddenLineOptions1092(uint8_t mode, void* state, void* arg);
// The options (1092) offer the segment count of the arcs the 3D drawing
// commands make into faces (cylinders, cones, tori): those commands keep it
// with their creation settings and hand it over when they register. Until
// then, or given nil, the options work on a count of their own.
void SetHiddenLineSegmentCount(int16_t* count);
