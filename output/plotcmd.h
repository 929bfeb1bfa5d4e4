#pragma once
// The plot command (330) in the function-key style and its sub-commands:
// 341 opens the plot job, 342 plots the entities (plotrun.h), 343 closes the
// job, 344 chooses the plotter. The plot goes through the plotter driver
// library to the current plotter's port or into a chosen file, with the
// drawing's pen table (TEMP.PEN), sheet, scale and an optional plot
// parameter file. The drawing is left as it was: the plot values the
// command keeps are those the user changed in its menus.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

struct PlotJob;

// The argument record of 341: the job and what PlotJobStart takes; the
// start's result comes back in it.
struct TJobOpenArgs {
  PlotJob* job;
  int16_t strokeValue, firstValue;
  float sheetW, sheetH;
  uint8_t toFile;
  ShortStr<255> fileName;
  int16_t copies;
  int16_t result;
  ShortStr<31> docSuffix;  // the tile of a tiled plot in the document's name
};

void RegisterPlotCommands();

// What a print of the open drawing takes from the drawing before its sheet
// is placed, the same for Soubor > Tisk and the command line's export: one
// sheet of a tiled plot at least, the drawing's plot scale (the working
// scale when it has none), the drawing's own pen table (a dBase table
// converted) unless the caller chose one, the driver's pen file, and in the
// dialog style the drawing's print settings and copies. True when the
// driver's pen file was written.
struct TPlotSetupChoice {
  bool penTableChosen = false;  // the run's pen file is set already
  bool printSettings = true;    // false: no sheet and no printer queue asked (a thumbnail)
};
bool PlotSetupFromDrawing(const TPlotSetupChoice& choice);

// The job of the running plot (one at a time).
PlotJob& CurrentPlotJob();
// Seconds since midnight, elapsed seconds across midnight, "hh:mm:ss".
int32_t ClockSeconds();
int32_t ElapsedSeconds(int32_t start, int32_t end);
std::string FormatHms(int32_t seconds);
