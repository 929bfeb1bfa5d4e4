#pragma once
// The plot run (command 342): sends the drawing to an open plot job, fills
// first, then the outlines layer by layer with the pen of each colour. With
// a plot parameter file it plots once per section of the file, each with its
// own windows, text scaling, layers and pens.
//
// A run changes nothing in the drawing: the layers a section names are
// plotted from a list of the run's own (the layers' on flags stay as they
// are), and the colour-to-pen table and the windows are restored on every
// way out (end, break, leave). Progress goes to the state bar's gauge; the
// break key stops the run between two entities.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/vec3.h"

struct TEntScan;

struct PlotJob;

struct PlotRunArgs {
  PlotJob* Job = nullptr;
  uint8_t KindIs1 = 1, Option = 0, ColourOn = 0;
  TVec3 PaperMin{}, PaperMax{};    // the sheet in drawing units of the paper (1/32 inch)
  TVec3 WindowMin{}, WindowMax{};  // the drawing window mapped onto the sheet
  TVec3 Origin{};
  float Angle = 0;
  ShortStr<255> ParamFileName;
  uint8_t UseLayerAttrs = 0;
  // A selection to plot instead of the layers that are on (nullptr: the
  // layers); each pass walks a copy of it.
  const TEntScan* Scan = nullptr;
};

int16_t CmdPlotRun(uint8_t mode, void* state, void* arg);
// The entities a plotting pass has sent so far and the pass's total (the gauge).
void PlotRunProgress(int32_t& done, int32_t& total);
