// The kernel's draw sink over the device call layer (a drawing pass's lines
// in batches), and the drawing port's entity drawing through it.
#include "shell/screensink.h"

#include "shell/gdtcall.h"
#include "shell/screenport.h"
#include "shell/truetypeport.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/matrix.h"

namespace {

class TScreenSink : public IDrawSink {
 public:
  void ScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2) override {
    DrawScreenLine(colour, mode, x1, y1, x2, y2);
  }
  void ScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y) override {
    DrawScreenMarker(kind, colour, mode, x, y);
  }
  // A drawing pass sends its screen lines to the device in batches.
  void BeginDraw() override {
    if (IGDT* d = CurrentDevice()) d->BeginDraw();
    GdtLinesBegin();
  }
  void EndDraw() override {
    GdtLinesEnd();
    if (IGDT* d = CurrentDevice()) d->EndDraw();
  }
  void DplStartLayer(int32_t id) override { ::DplStartLayer(id); }
  void DplStopLayer() override { ::DplStopLayer(); }
  // The working view fills the options and gives the matrices.
  void DrawOptsInitView(TDrawOpts& o) override { ::DrawOptsInitView(o); }
  void ViewMatrix(TMat4& m) override { m = WorkingView().M1; }
  void ActiveMatrix(TMat4& m) override { m = WorkingView().active; }
};

TScreenSink gSink;

// The drawing port's entity drawing: the entity in its normal or its
// highlighted look.
void DrawThroughSink(TEntRec& e, int16_t mode, bool highlight) {
  TDrawOpts o;
  gSink.DrawOptsInitView(o);
  o.highlight = highlight;
  DrawEntOpts(o, e, mode, 0);
}

}  // namespace

void ScreenSinkInstall() {
  DrawSinkSet(&gSink);
  ScreenPortInstall();
  WorkViewPortInstall();
  ExpandInstallCurveRoutines();
  EdgeHintLimitInit();
  SetDwgPortDraw(DrawThroughSink);
  TrueTypePortInstall();
}

void ScreenSinkRemove() {
  DrawSinkSet(nullptr);
  ScreenPortRemove();
  WorkViewPortRemove();
  SetDwgPortDraw(nullptr);
  TrueTypePortRemove();
}
