// The cursor figure: the style's marks and the drag preview, drawn in
// exclusive-or and taken away again from the record of the draw pass.
#include "commands/draw2d/snap/cursorfig.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "shell/gdtcall.h"
#include "shell/overview.h"
#include "commands/draw2d/snap/snapmark.h"
#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Draws the figure at the cursor and takes it away again. CursorDraw first turns the screen
// position into the working points, then runs the style's marks and the drag preview through
// gFigure, which passes each line on and records it. CursorErase replays that record, and in
// exclusive-or the second pass restores the picture. The arrow goes another way, through the Gdt
// calls, and leaves the record empty. gShown and gShownStyle tell the later calls what is on the
// screen, so draws and erases must alternate.
TCursorFigureServices DefaultServices() {
  TCursorFigureServices s;
  s.drawCursorMark = DrawCursorMark;
  return s;
}
TCursorFigureServices gServices = DefaultServices();

TFigureRecorder gFigure;  // the figure on the screen
// Guards the replay: erasing a figure that is not there would draw it.
bool gShown = false;
uint8_t gShownStyle = 0;

TVec3 At(float x, float y) { return TVec3{x, y, 0}; }

// Falls back to 1 so that marks sized in pixels never shrink to a point.
float Pixel() {
  float p = MarkerPixelX();
  return p > 0 ? p : 1.0f;
}


// Mode -1 is the exclusive-or. The recorder keeps the colour with the line, so a pen changed in
// between does not spoil the erasing.
void Line(const TVec3& a, const TVec3& b) { DrawSink().ScreenLine(CursorPenColour(), -1, a.x, a.y, b.x, b.y); }

// ---- inline previews ----------------------------------------------------------------------

void PreviewBox(const TVec3& c, uint8_t) {
  const TDragState& d = DragState();
  if (!d.DragBoxOn) return;
  const TVec3& b = d.DragBase;
  // When the box has no width or height its opposite sides coincide and would cancel each other in
  // exclusive-or, so a single line is drawn instead.
  if (c.x != b.x && c.y != b.y) {
    Line(At(b.x, b.y), At(c.x, b.y));
    Line(At(c.x, b.y), At(c.x, c.y));
    Line(At(c.x, c.y), At(b.x, c.y));
    Line(At(b.x, c.y), At(b.x, b.y));
  } else {
    Line(At(b.x, b.y), At(c.x, c.y));
  }
}

void PreviewPixelFrame(const TVec3& c, uint8_t) {
  const TDragState& d = DragState();
  if (!d.DragBoxOn) return;
  const float p = MarkerPixelX(), q = MarkerPixelY();
  // Both edge pixels count towards the size: 10 pixels at 0.5 units each span 9 steps, or 4.5
  // units.
  const float w = (d.DragAux.x - 1) * p, h = (d.DragAux.y - 1) * q;
  Line(At(c.x, c.y), At(c.x + w, c.y));
  Line(At(c.x + w, c.y), At(c.x + w, c.y + h));
  Line(At(c.x + w, c.y + h), At(c.x, c.y + h));
  Line(At(c.x, c.y + h), At(c.x, c.y));
}

void PreviewAxisArrows(const TVec3& c, uint8_t) {
  TVec3 k[4];
  AxisArrowCorners(DragState().DragBase, c, k);
  // An arrow without length is left out; with the cursor straight above the base only the y arrow
  // remains.
  if (k[0].x != c.x) DrawArrowTo(k[0], k[1]);
  if (k[0].y != c.y) DrawArrowTo(k[0], k[3]);
}

void PreviewArrow(const TVec3& c, uint8_t) { DrawArrowTo(DragState().DragBase, c); }

// Runs the style's figures at the working cursor point.
void Figure(uint8_t style) {
  CursorStyleFigure(style, gServices.drawCursorMark, DragPreview);
}


}  // namespace

TCursorFigureServices& CursorFigureServices() { return gServices; }

void CursorTrackPoint(int16_t x, int16_t y) {
  TKernelGlobals& g = *KernelGlobals;
  // Starts from the previous raw point, which stays if the conversion writes nothing.
  float wx = g.CursorRaw[0], wy = g.CursorRaw[1];
  ScreenToWorld(float(x), float(y), wx, wy);
  g.CursorRaw[0] = wx;
  g.CursorRaw[1] = wy;
  if (gServices.constrainCursor) {
    // The constraint reads CursorRaw, so the raw point must be stored before this call.
    gServices.constrainCursor();
  } else {
    g.CursorPoint = TVec3{wx, wy, 0};
    g.CursorMarkPoint = g.CursorPoint;
  }
}

int16_t CursorPenColour() { return EntStore() ? EntStore()->CurrentPen().color : 0; }

int16_t CursorMarkColour() { return gServices.cursorColour ? gServices.cursorColour() : CursorPenColour(); }

void CursorStyleFigure(uint8_t style, void (*mark)(const TVec3&), void (*preview)(const TVec3&, uint8_t)) {
  const TKernelGlobals& g = *KernelGlobals;
  switch (style) {
    case kCursorDraw:
    case kCursorMarked:
      DrawRefMarker();
      // The mark goes to CursorMarkPoint but the preview to CursorPoint; a constraint may set the
      // two apart. A null mark is skipped, while the preview must be callable.
      if ((style == kCursorMarked || DragState().DragMode != 116) && mark) mark(g.CursorMarkPoint);
      preview(g.CursorPoint, 1);
      break;
    case kCursorText:
      if (gServices.drawTextCursor) gServices.drawTextCursor(g.CursorMarkPoint);
      preview(g.CursorPoint, 1);
      break;
    case kCursorNoMark:
      DrawRefMarker();
      preview(g.CursorPoint, 1);
      break;
    default:
      break;
  }
}

void TFigureRecorder::Draw(const std::function<void()>& figure) {
  // Drops the old record without erasing it, so the previous figure must be off the screen by now.
  items_.clear();
  inner_ = &DrawSink();
  // From here the figure's output comes to this object, which forwards it to inner_. The old sink
  // is put back afterwards, so that Erase draws to it directly and records nothing.
  DrawSinkSet(this);
  figure();
  DrawSinkSet(inner_);
}

void TFigureRecorder::Erase() {
  IDrawSink& out = DrawSink();
  for (const Item& i : items_) {
    // Colour and mode are repeated as recorded; any difference would leave traces on the screen.
    if (i.marker) out.ScreenMarker(i.kind, i.colour, i.mode, i.x1, i.y1);
    else out.ScreenLine(i.colour, i.mode, i.x1, i.y1, i.x2, i.y2);
  }
  items_.clear();
}

void TFigureRecorder::ScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2) {
  inner_->ScreenLine(colour, mode, x1, y1, x2, y2);
  items_.push_back(Item{false, 0, colour, mode, x1, y1, x2, y2});
}

void TFigureRecorder::ScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y) {
  inner_->ScreenMarker(kind, colour, mode, x, y);
  items_.push_back(Item{true, kind, colour, mode, x, y, 0, 0});
}

void DragInlinePreviewsRegister() {
  DragPreviewSetRoutine(0, PreviewBox);
  DragPreviewSetRoutine(3, PreviewPixelFrame);
  DragPreviewSetRoutine(9, PreviewAxisArrows);
  DragPreviewSetRoutine(51, PreviewArrow);
}

bool CursorFigureShown() { return gShown; }

namespace {
// The draw area was cleared under the figure: nothing of it is left to take
// away. (Erasing it by exclusive-or after a redraw drew it again where it
// had been: cross-hairs left behind after a resize or an Escape.)
void FigureCleared() {
  // The arrow is not in the record, so it stays marked as shown and CursorErase still removes it.
  if (gShownStyle == kCursorArrow) return;
  gFigure.Forget();
  gShown = false;
}
}  // namespace

void CursorDraw(uint8_t style, int16_t x, int16_t y) {
  if (!KernelGlobals) return;
  DragInlinePreviewsRegister();
  SetDrawAreaClearedHook(&FigureCleared);
  // Needed before the figure is drawn, since the marks and the preview read the points it sets.
  CursorTrackPoint(x, y);
  if (style == kCursorArrow) {
    GdtArrowCursor(x, y, CursorPenColour());
    gShown = true;
    gShownStyle = style;
    // An empty record makes the replay in CursorErase do nothing for the arrow.
    gFigure.Forget();
  } else {
    gFigure.Draw([style] { Figure(style); });
    gShown = true;
    gShownStyle = style;
  }
  if (IPicturePort* p = PicturePort()) p->PointerDrawn(x, y);
}

void CursorErase(uint8_t style, int16_t x, int16_t y) {
  (void)x, (void)y;
  // The port hears of the erasing even when no figure is shown.
  if (IPicturePort* p = PicturePort()) p->PointerErasing();
  if (!gShown) return;
  // Checks the style really drawn as well as the one passed in, so a caller with the wrong style
  // still gets the arrow removed.
  if (style == kCursorArrow || gShownStyle == kCursorArrow) GdtRemoveArrowCursor();
  gFigure.Erase();
  gShown = false;
}

// The tests run in order of priority: the switch, then the areas that want an arrow, then the drag
// mode, the text cursor and the box. The marked style is never returned from here.
uint8_t CursorStyleAt(int16_t x, int16_t y) {
  if (!KernelGlobals) return kCursorDraw;
  const TKernelGlobals& g = *KernelGlobals;
  if (g.CursorSwitch101) return kCursorDraw;
  if (gServices.viewPanelHit && gServices.viewPanelHit(x, y)) return kCursorArrow;
  if (OverviewShown() && OverviewHit(x, y)) return kCursorArrow;
  if (g.SymPageShown) {
    const TScreenArea& a = g.ScreenAreas[3];
    if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) return kCursorArrow;
  }
  const TDragState& d = DragState();
  if (d.DragMode != 0) {
    // Modes may be stored negative, as the skew box does with -20; the sign has no bearing on the
    // style.
    int m = std::abs(int(d.DragMode));
    return (m == 12 || m == 34 || m == 116) ? kCursorNoMark : kCursorDraw;
  }
  if (g.TextCursorOn) return kCursorText;
  if (d.DragBoxOn && !g.BoxAspectLock) return kCursorNoMark;
  return kCursorDraw;
}

bool DrawSnapMarkerAtRef() {
  TSnapPoint* sp = SnapPointGet();
  if (!sp || !KernelGlobals || !KernelGlobals->FangTypAnzeigen) return false;
  float d = std::sqrt(ViewScaleSquared());
  // Written this way round so that NaN also falls back to 1.
  if (!(d > 0)) d = 1.0f;
  const TVec3& r = KernelGlobals->RefPoint;
  // The tolerance applies to x and y separately, so it covers a square about the snap point.
  if (std::fabs(r.x - sp->point.x) > d || std::fabs(r.y - sp->point.y) > d) return false;
  SnapMarkerDraw(*sp);
  return true;
}

void DrawRefMarker() {
  // The snap marker takes the place of the square; the two are never drawn together.
  if (DrawSnapMarkerAtRef()) return;
  if (!KernelGlobals || !KernelGlobals->ShowRefPoint || OverviewShown()) return;
  const TVec3& r = KernelGlobals->RefPoint;
  // Three pixels to each side: at 0.5 units a pixel the square reaches 1.5 units from the point.
  const float h = 3 * Pixel();
  Line(At(r.x - h, r.y - h), At(r.x + h, r.y - h));
  Line(At(r.x + h, r.y - h), At(r.x + h, r.y + h));
  Line(At(r.x + h, r.y + h), At(r.x - h, r.y + h));
  Line(At(r.x - h, r.y + h), At(r.x - h, r.y - h));
}

void DrawArrowTo(const TVec3& a, const TVec3& b) {
  Line(b, a);
  float dx = a.x - b.x, dy = a.y - b.y, len = std::sqrt(dx * dx + dy * dy);
  // Coinciding points have no direction, and the division below would fail.
  if (!(len > 0)) return;
  const float ux = dx / len, uy = dy / len, nx = -uy, ny = ux, p = Pixel();
  // The head's strokes end 15 pixels back along the shaft and 5 to either side. From (0,0) to
  // (100,0) at one unit a pixel they end at (85,-5) and (85,5).
  const float mx = b.x + 15 * p * ux, my = b.y + 15 * p * uy;
  Line(b, At(mx + 5 * p * nx, my + 5 * p * ny));
  Line(b, At(mx - 5 * p * nx, my - 5 * p * ny));
}

bool SnapApertureShown(const TOpenDrawing* d) {
  // Accepts null, which counts as not shown; DrawCursorMark relies on that before it reads the
  // aperture.
  return d && d->SnapApertureSquare && d->SnapKinds != 0 && d->SnapAperture > 0;
}

void DrawCursorMarkLine(const TVec3& a, const TVec3& b) {
  DrawSink().ScreenLine(CursorMarkColour(), -1, a.x, a.y, b.x, b.y);
}

void DrawCursorMark(const TVec3& at) {
  if (!KernelGlobals) return;
  // The snap aperture as a square round the cursor, while the object snap
  // is on and its square is asked for.
  const TOpenDrawing* d = Dwg();
  if (SnapApertureShown(d)) {
    // The aperture is half the side in pixels: 10 at 0.5 units a pixel gives a square 10 units
    // wide.
    const float h = float(d->SnapAperture) * Pixel();
    DrawCursorMarkLine(At(at.x - h, at.y - h), At(at.x + h, at.y - h));
    DrawCursorMarkLine(At(at.x + h, at.y - h), At(at.x + h, at.y + h));
    DrawCursorMarkLine(At(at.x + h, at.y + h), At(at.x - h, at.y + h));
    DrawCursorMarkLine(At(at.x - h, at.y + h), At(at.x - h, at.y - h));
  }
  DrawCursorCross(at);
}

void DrawCursorCross(const TVec3& at) {
  if (!KernelGlobals) return;
  const float a = KernelGlobals->CursorArm[0], b = KernelGlobals->CursorArm[1];
  if (a == 0 && b == 0) return;
  // The arms (b, a) and (a, -b) are at right angles for any vector: (0, 5) gives an upright cross,
  // (3, 4) a turned one.
  DrawCursorMarkLine(At(at.x - b, at.y - a), At(at.x + b, at.y + a));
  DrawCursorMarkLine(At(at.x - a, at.y + b), At(at.x + a, at.y - b));
}

void AxisArrowCorners(const TVec3& base, const TVec3& cursor, TVec3 out[4]) {
  // The corners at 0 and 2 keep the z they came with; the two derived ones get z 0.
  out[0] = base;
  out[1] = TVec3{cursor.x, base.y, 0};
  out[2] = cursor;
  out[3] = TVec3{base.x, cursor.y, 0};
}
