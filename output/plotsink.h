#pragma once
// Pen output of entities: every segment the expansion produces for a plot
// reaches PlotOutputState (the options' plot sink), is mapped from drawing
// units to device steps, cut to the sheet and the optional windows, given
// the pen of its colour and sent to the job with the pen travelling less.
//
// Plotting never changes the drawing: entity records are changed only in
// the copy being plotted.

#include <cstdint>

#include "kernel/expansion/redraw/drawsink.h"
#include "libs/vxformat/entity.h"
#include "output/plotjob.h"

struct PlotOutputState : IPlotSink {
  PlotJob* Job = nullptr;
  uint8_t ColourMode = 0, ColourOption = 0;
  TMat4 DeviceMatrix{};
  TVec3 SheetMin{}, SheetMax{};
  TVec3 Window1Min{}, Window1Max{};
  uint8_t Window1On = 0;
  uint8_t PenByColour = 0;
  uint8_t OutputOn = 1;
  uint8_t Hit = 0;
  TVec3 LayerWindowMin{}, LayerWindowMax{};
  uint8_t LayerWindowOn = 0;
  TVec3 ExclusionMin{}, ExclusionMax{};
  uint8_t ExclusionOn = 0;
  uint8_t ClipEntity = 0;
  uint8_t ScaleDimText = 0, ScaleText = 0;
  float TextScale = 1;

  void PlotSinkLine(const TVec3& a, const TVec3& b, int16_t mode, int16_t colour) override;
  // The text's characters to the job (PlotJobText) when its start lies on
  // the sheet and in the windows the plot is cut to.
  void PlotSinkText(const TVec3 box[4], PCStr text, int16_t colour) override;
};

void PlotLineSink(PlotOutputState& s, const TVec3& p, const TVec3& q, int16_t colour, int16_t mode);
void PlotSegment(TVec3 p, TVec3 q, PlotOutputState& s, int16_t colour);
void PlotLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, PlotJob& job);
void PlotMoveDraw(int32_t x, int32_t y, int penState, PlotJob& job);
// Plots one entity (a copy of the record is plotted; the drawing is not
// touched): nothing for an entity carrying "PLTNODRAW".
void PlotEntityPlain(TDrawOpts& o, const TEntRec& e, int16_t mode, const TMat4& m, uint8_t flag);
// After each entity of a walk; true when the walk must stop.
bool PollBreak(int16_t& status);
void SheetToDevice(TVec3& p);
// The options for one plotting pass: window, pixel lengths (one device step
// and the stroke spacing) and the expansion matrix turned about the centre.
void PlotScaleSetup(TDrawOpts& o, const TVec3& windowMin, const TVec3& windowMax, const TVec3& centre,
                    float angle, int16_t strokeValue, TMat4& expansionMatrix, const TMat4& deviceMatrix);
// True when the entity's own attribute chain holds the name (12 characters,
// without letter case).
bool EntHasAttrNamed(const TEntRec& e, const char* name);
