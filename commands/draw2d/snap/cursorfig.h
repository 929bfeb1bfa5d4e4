#pragma once
// The cursor figure of the work window and the rubber-band preview that
// goes with it.
//
// While a command waits for a point the work window shows a figure at the
// cursor (the drawing cursor mark, the text cursor or the arrow) and the
// preview of the current drag mode (kernel/expansion/dragprev.h): a line from
// the last point, a box, the arc being built. The input wait owns the
// cursor's visibility: it calls CursorErase before the cursor moves and
// CursorDraw at the new place, and switches the style by erasing with the
// old style and drawing with the new one.
//
// Everything is drawn in exclusive-or. CursorErase takes away exactly what
// the last CursorDraw put on the screen: the draw pass records its lines and
// the erase pass draws that record once more, so erasing never draws a new
// figure, never runs a preview a second time and never changes a preview's
// state (only the draw pass of a mode may do that).
//
// Cursor styles: 0 the arrow (no preview), 1 the drawing cursor, 2 the text
// cursor, 3 no cursor mark, 6 the cursor mark also in mode 116.
//
// Inline previews of the drag modes drawn here (the others belong to the
// modules that register them with DragPreviewSetRoutine):
//   0  box from DragBase to the cursor (while DragBoxOn)
//   3  pixel frame from the cursor, DragAux x by y pixels (while DragBoxOn)
//   9  axis arrows from DragBase along x and y to the cursor
//   51 arrow from DragBase to the cursor

#include <cstdint>
#include <functional>
#include <vector>

#include "kernel/expansion/redraw/drawsink.h"
#include "libs/vxformat/vec3.h"

struct TOpenDrawing;

enum : uint8_t { kCursorArrow = 0, kCursorDraw = 1, kCursorText = 2, kCursorNoMark = 3, kCursorMarked = 6 };

// What the cursor figure needs of the other parts of the program; an empty
// slot means the service is absent.
struct TCursorFigureServices {
  // The cursor constraint (grid, ratio, ortho and angle locks): from
  // CursorRaw it sets CursorPoint and CursorMarkPoint. Absent: both take the
  // raw point.
  void (*constrainCursor)() = nullptr;
  // The drawing cursor mark at a point (exclusive-or); DrawCursorMark at the start.
  void (*drawCursorMark)(const TVec3& at) = nullptr;
  // The text-position marker at a point (exclusive-or).
  void (*drawTextCursor)(const TVec3& at) = nullptr;
  // The point lies on the quick-view panel.
  bool (*viewPanelHit)(int16_t x, int16_t y) = nullptr;
  // The colour of the drawing cursor mark. Absent: the pen's colour.
  int16_t (*cursorColour)() = nullptr;
};
TCursorFigureServices& CursorFigureServices();
// The working cursor point for a screen position: the raw drawing point,
// then the cursor constraint (or the raw point without one) for the working
// and mark points.
void CursorTrackPoint(int16_t x, int16_t y);
// The current pen's colour (0 without an entity store).
int16_t CursorPenColour();
// The colour the cursor mark is drawn in: the service's, else the pen's.
int16_t CursorMarkColour();

// The marks of a cursor style and the drag preview at the working cursor
// point: the reference marker, the cursor mark drawn by `mark` (not in drag
// mode 116 unless the style asks for it), the text cursor, then `preview`.
void CursorStyleFigure(uint8_t style, void (*mark)(const TVec3& at), void (*preview)(const TVec3& cursor, uint8_t draw));

// A figure drawn in exclusive-or and kept, so that it can be taken off the
// screen by drawing exactly its lines once more: Draw passes the lines and
// markers of `figure` to the current sink and records them, Erase draws the
// record again and forgets it.
class TFigureRecorder final : public TDrawSinkRelay {
 public:
  void Draw(const std::function<void()>& figure);
  void Erase();
  void Forget() { items_.clear(); }

  void ScreenLine(int16_t colour, int16_t mode, float x1, float y1, float x2, float y2) override;
  void ScreenMarker(int16_t kind, int16_t colour, int16_t mode, float x, float y) override;

 private:
  struct Item {
    bool marker;
    int16_t kind, colour, mode;
    float x1, y1, x2, y2;
  };
  std::vector<Item> items_;
};

void CursorDraw(uint8_t style, int16_t x, int16_t y);
void CursorErase(uint8_t style, int16_t x, int16_t y);
// The style for a screen position: 0, 1, 2 or 3.
uint8_t CursorStyleAt(int16_t x, int16_t y);
// A figure of the last CursorDraw is on the screen.
bool CursorFigureShown();

// The reference-point marker (the snap marker there, else the square while
// ShowRefPoint is on and the overview is not shown).
void DrawRefMarker();
// The last snap point's marker when it lies on RefPoint and the snap-kind
// display is on; true when it drew.
bool DrawSnapMarkerAtRef();
// The line from b to a with an arrow head at b.
void DrawArrowTo(const TVec3& a, const TVec3& b);
// base, (cursor x, base y), cursor, (base x, cursor y).
void AxisArrowCorners(const TVec3& base, const TVec3& cursor, TVec3 out[4]);
// The drawing cursor mark at a point, in exclusive-or and in the cursor
// colour: the cross of the
// kernel's cross vector (a, b) = CursorArm, the lines (x - b, y - a) to
// (x + b, y + a) and (x - a, y + b) to (x + a, y - b); nothing while the
// vector is zero; before it the snap aperture's square while the object
// snap is on and the drawing asks for the square. The cursor figure's
// default mark.
void DrawCursorMark(const TVec3& at);
// The mark's cross alone (no aperture square).
void DrawCursorCross(const TVec3& at);
// The object snap's aperture is shown round the cursor: the snap is on and
// the drawing asks for its square.
bool SnapApertureShown(const TOpenDrawing* d);
// A line of the cursor mark, in its colour (exclusive-or).
void DrawCursorMarkLine(const TVec3& a, const TVec3& b);
// Registers the inline previews of modes 0, 3, 9 and 51 (CursorDraw does it).
void DragInlinePreviewsRegister();
