#pragma once
// Dimension expansion: the graphics of a linear dimension (kind 10) built
// whenever it is expanded - extension lines, dimension line, ticks (arrows,
// slashes or dots), the measured length as text with tolerances or limits,
// and leaders. Each piece is a temporary line, circle or text entity that
// goes on by the expansion output mode (ExpandSwitches().explodeOutput):
//   1, 3  created as entities of the current layer (3 without texts) and drawn
//   2     handed to the DXF writer (DimSetDxfWriter), nothing without one
//   else  expanded through the caller's procedures while dimensions are shown
// The routine writes the dimension line's first end (dmpt3), the text point
// and angle and the line's angle back into the record (dmdis gets the
// measured length).
//
// The text fit is DimTextFit (libs/geomcore/dimgeom.h), with the
// dimension's text width, the blank width and the size factor (2 with
// limits).

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"
#include "libs/geomcore/dimgeom.h"

// The dimension switches of the drawing: dimensions are shown; the
// dimension is drawn with the current pen (else with its own pen).
struct TDimSwitches {
  uint8_t show = 1;
  uint8_t currentPen = 0;
};
TDimSwitches& DimSwitches();

// The DXF export's entity writer (mode 2); font: the Windows font name of a
// text whose WinFontNum is 1, else empty.
using TDimDxfWriter = void (*)(const TEntRec& e, const char* font);
void DimSetDxfWriter(TDimDxfWriter writer);

// The kind routine of dimensions (the dispatcher's shape).
void ExpandDimension(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                     TExpPointProc point);

// Writes where the dimension's text is drawn into its record (dmtxtpt and
// dmtang, with dmpt3, dmdis and dmangl, as every expansion does) without
// drawing, creating or exporting any piece.
void DimTextPlacementUpdate(TEntRec& e);

// The dimension line's direction, readable text angles and the side tests
// (libs/geomcore/dimgeom.h, shared with the drawing-file library).
using geo::DimAngleNear;
using geo::DimDirection;
using geo::DimSameSide;
using geo::DimSideSign;
using geo::DimTextReadable;
// The plan point at that distance and angle; z the current base height.
void DimPolar(const TVec3& p, TVec3& out, float angle, float dist);
// A tolerance value as text: positive values as the dimension text of the
// length; zero or negative ones as the zero text of the unit format and the
// unit mark (unless unit marks are off).
void DimTolValueText(PStr out, float value);
// The zero text alone: "0", or the decimal mark and the zeros of the
// drawing's zero switch, without a unit mark (angle tolerances use it too).
void DimZeroValueText(PStr out);
// The unit mark of the unit format: the inch mark, a blank and the unit word
// (messages 91..93), or nothing.
void DimUnitSuffix(PStr out, int cap);
// Puts the prefix in front (at most 255 characters).
void StrPrepend(PStr s, PCStr prefix);
