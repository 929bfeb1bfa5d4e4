#pragma once
// The plot sheet on the drawing: the outline of the sheet (the sheet's size
// at the plot scale around the plot centre, turned by the layout angle,
// divided into its tiles) and, in the dialog style, of the printer page; and
// command 337, which places the sheet with a point while an outline follows
// the cursor.

#include <cstdint>
#include <string>

#include "libs/vxformat/vec3.h"

// The sheet and page as the drawing's plot values give them, in drawing
// units. In the function-key style there is no separate page (pageShown 0).
struct PlotSheetSizes {
  float sheetW = 0, sheetH = 0;  // 1/32 inch (the sheet itself)
  float windowW = 0, windowH = 0;  // the sheet at the plot scale
  float pageW = 0, pageH = 0;      // the printer page at the plot scale
  bool sameSize = true;  // the page is the sheet (at most 1/32 inch larger)
  bool dialogStyle = false;
};
// The drawing's plot scale index: its own, else the working scale's.
int16_t PlotScaleIndex();
// The scale factor of the drawing's plot scale: drawing units per inch of
// the sheet (32 at 1:1); the window is the sheet / 32 times it.
float PlotScaleFactor();
PlotSheetSizes PlotSheetSizesNow();
// In the dialog style, when the sheet does not fit the paper of the print
// settings either way round (by more than a millimetre): the warning that
// says so with both sizes (UTF-8); else "". The plot itself keeps the
// sheet's size (a PDF or PostScript page as large as the sheet).
std::string SheetLargerThanPaperText();

// One outline: the rectangle of half width a and half height b around c,
// turned by the layout angle when the layout is turned, with the tile lines
// when asked. Mode 1 draws, 0 erases; colour 8 is drawn dashed.
void DrawSheetRect(const TVec3& c, int16_t mode, int16_t colour, bool tiles, float halfH, float halfW);
// The plot command's outlines: the sheet (colour 8 in the dialog style,
// else 1) and the page (colour 1, unless it is the sheet), or their
// erasure, which draws the window again so that the drawing's lines under
// the outlines stay.
void DrawPlotSheetOutline();
void ErasePlotSheetOutline();

// The rubber band of command 337 at the cursor point (drag mode 12), in
// exclusive-or: drawing it twice at one point takes it away.
void DrawSheetRubberBand(const TVec3& cursor, uint8_t draw);
// The corners of the sheet of half sizes a, b at p, in order, turned by the
// direction (c, s).
void SheetCorners(const TVec3& p, float a, float b, float c, float s, TVec3 out[4]);

// Registers command 337 and its rubber band.
void RegisterPlotSheetCommand();
// Registers the plot scale (331) and paper size (333) sub-commands; both
// set the caller's layout-changed byte when the sheet changes.
void RegisterPlotLayoutCommands();
// The stored scale's name (its function-key label).
std::string PlotScaleName(int16_t n);
