#pragma once
// A plot caught on its way to the plotter driver: the strokes and filled
// areas of the sheet in device steps, each in its pen's colour and width,
// written out as an SVG page or a PNG picture. Toolkit-free: the SVG is
// text, the PNG goes through the picture codecs of the platform layer.

#include <cstdint>
#include <string>
#include <vector>

struct TStrokePoint {
  int32_t x = 0, y = 0;
};

struct TStrokePath {
  std::vector<TStrokePoint> points;  // a polyline; an area's outlines one after another
  std::vector<size_t> rings;         // areas: where each outline starts in points
  uint8_t r = 0, g = 0, b = 0;
  float widthMm = 0.25f;
  bool area = false;                 // a filled area (even-odd)
};

struct TStrokePicture {
  int32_t width = 0, height = 0;  // the sheet in device steps
  int32_t stepsPerInch = 1016;
  std::vector<TStrokePath> paths;
};

// Records the driver's commands of one plot (installed over the plotter
// driver library for the run, see PlotDriverOverride).
void StrokeRecorderBegin(TStrokePicture* into);
void StrokeRecorderEnd();

// The picture as an SVG document (millimetres on the page, y upwards as on
// the sheet); `title` UTF-8.
std::string StrokePictureSvg(const TStrokePicture& p, const std::string& title);
// The picture as a PNG image: at `dpi`, or fitted into `fitPixels` square
// when that is above 0 (the thumbnail); white paper. False when it cannot be
// made (too large) or written.
bool StrokePicturePng(const TStrokePicture& p, int dpi, int fitPixels, std::vector<uint8_t>& png);
