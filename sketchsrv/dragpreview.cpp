// The editor's cursor figure and drag preview.
#include "sketchsrv/dragpreview.h"

#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "sketchsrv/cursormarker.h"

namespace sketch {
namespace {

// Draws the cursor figure through one recorder and takes it away again. DragPreviewBegin moves the
// tracked point and records the figure, whose drawing calls back into DragPreview for the rubber
// line and the drag mode's routine. DragPreviewEnd erases that record and does nothing unless a
// figure is shown.
TFigureRecorder g_figure;
bool g_shown = false;
uint8_t g_shownStyle = 0;

// The marks of a style, with the editor's turned cursor marker, and its
// preview at the working cursor point.
void Figure(uint8_t style) { CursorStyleFigure(style, CursorRectangle, sketch::DragPreview); }

class TEditorPainter final : public TCursorPainter {
 public:
  void Draw(int16_t style, int16_t x, int16_t y) override { DragPreviewBegin(uint8_t(style), x, y); }
  void Erase(int16_t style, int16_t x, int16_t y) override { DragPreviewEnd(uint8_t(style), x, y); }
  int16_t StyleAt(int16_t x, int16_t y) override { return CursorStyleAt(x, y); }
};
TEditorPainter g_painter;

}  // namespace

void DragPreview(const TVec3& cursor, uint8_t draw) {
  const TDragState& d = DragState();
  if (d.DragRubberLine) DrawRubberLine(cursor, d.DragBase);
  if (TDragPreviewProc proc = DragPreviewRoutine(d.DragMode)) proc(cursor, draw);
}

void DragPreviewBegin(uint8_t style, int16_t x, int16_t y) {
  if (!KernelGlobals) return;
  CursorTrackPoint(x, y);
  g_figure.Forget();
  if (style == kCursorArrow) {
    GdtArrowCursor(x, y, CursorPenColour());
  } else {
    // Must run before the figure is drawn, because CursorRectangle reads the direction and half
    // sizes set here.
    CursorMarkerFeed();
    g_figure.Draw([style] { Figure(style); });
  }
  g_shown = true;
  g_shownStyle = style;
}

void DragPreviewEnd(uint8_t style, int16_t, int16_t) {
  if (!g_shown) return;
  // Checks the shown style as well, so the arrow is removed even if the caller's style has changed
  // since it was drawn.
  if (style == kCursorArrow || g_shownStyle == kCursorArrow) GdtRemoveArrowCursor();
  g_figure.Erase();
  g_shown = false;
}

bool DragPreviewShown() { return g_shown; }

TCursorPainter& EditorCursorPainter() { return g_painter; }

}  // namespace sketch
