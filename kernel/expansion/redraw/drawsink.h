#pragma once
// Where the entity drawing primitives (drawprims.h) send their output, and
// the view state they start from.
//
// The kernel does not reach the graphics device layer itself: the shell
// installs a draw sink with DrawSinkSet that forwards to its screen line and
// marker primitives (which also record into the display list), brackets the
// display-list layers and fills drawing options from the working view. Until
// one is installed the null sink answers: nothing is drawn, options are the
// defaults (DrawOptsDefaults) and the view matrices are the unit matrix.
//
// A plot job takes segments through IPlotSink: while the options' plot-sink
// switch is on, their sink field points at the job's IPlotSink.

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"

class IDrawSink {
 public:
  virtual ~IDrawSink() = default;

  // The screen line primitive: a segment in view coordinates on the current
  // output; mode 1 draws, 0 erases, -1 draws in exclusive-or.
  virtual void ScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2,
                          float y2) = 0;
  // The screen marker primitive: marker kind 0..4 at a view point.
  virtual void ScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y) = 0;

  // The drawing surface's begin-draw and end-draw bracket.
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;

  // The display-list bracket of one layer identifier.
  virtual void DplStartLayer(int32_t id) = 0;
  virtual void DplStopLayer() = 0;

  // Drawing options for the current view (DrawOptsInitView).
  virtual void DrawOptsInitView(TDrawOpts& o) = 0;
  // The working view's first matrix, and its active matrix.
  virtual void ViewMatrix(TMat4& m) = 0;
  virtual void ActiveMatrix(TMat4& m) = 0;
};

// A sink that passes everything on to the sink beneath it; a sink that
// looks at some primitives derives from it and overrides those.
class TDrawSinkRelay : public IDrawSink {
 public:
  explicit TDrawSinkRelay(IDrawSink* inner = nullptr) : inner_(inner) {}

  void ScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2) override {
    inner_->ScreenLine(colour, mode, x1, y1, x2, y2);
  }
  void ScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y) override {
    inner_->ScreenMarker(kind, colour, mode, x, y);
  }
  void BeginDraw() override { inner_->BeginDraw(); }
  void EndDraw() override { inner_->EndDraw(); }
  void DplStartLayer(int32_t id) override { inner_->DplStartLayer(id); }
  void DplStopLayer() override { inner_->DplStopLayer(); }
  void DrawOptsInitView(TDrawOpts& o) override { inner_->DrawOptsInitView(o); }
  void ViewMatrix(TMat4& m) override { inner_->ViewMatrix(m); }
  void ActiveMatrix(TMat4& m) override { inner_->ActiveMatrix(m); }

 protected:
  IDrawSink* inner_;
};

// A plot job's segment input (view coordinates): transform by the job's
// matrix, clip to its windows, output.
class IPlotSink {
 public:
  virtual ~IPlotSink() = default;
  virtual void PlotSinkLine(const TVec3& a, const TVec3& b, int16_t mode, int16_t colour) = 0;
  // Filled contours (view coordinates, counts points each) of TrueType
  // characters in the entity colour; false when the job cannot fill, and the
  // outlines then come as lines.
  virtual bool PlotSinkFill(int32_t contours, const int32_t* counts, const TVec3* points, int16_t colour) {
    (void)contours, (void)counts, (void)points, (void)colour;
    return false;
  }
  // A text that was just drawn, for outputs that keep texts as texts as
  // well (a PDF a reader can search): its box in view coordinates (lower
  // left, lower right, upper right, upper left, as EntTextBox gives it) and
  // its characters in the drawing's code page.
  virtual void PlotSinkText(const TVec3 box[4], PCStr text, int16_t colour) { (void)box, (void)text, (void)colour; }
};

// Installs the sink (nullptr: the null sink again).
void DrawSinkSet(IDrawSink* sink);
IDrawSink& DrawSink();
