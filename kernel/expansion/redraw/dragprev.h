#pragma once
// The cursor drag display: the drag state that a command fills in before it
// waits for a point, the preview block of the drag setters below, and the
// preview dispatcher that draws the preview of the current drag mode at the
// cursor point.
//
// Every figure is drawn in exclusive-or (screen line mode -1) through the
// draw sink (drawsink.h), in plan coordinates, so that drawing it a second
// time at the same cursor point takes it away again.
//
// Sign of DragMode: a negative mode shows the same preview as its absolute
// value; the cursor's angle lock then works about DragBase. The setters store
// the mode negated when asked to.
//
// Modes whose preview belongs to other modules are drawn by the routine that
// module registers (DragPreviewSetRoutine); an absolute mode above 120, or
// one without a routine, draws only the rubber line.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "libs/vxformat/vec3.h"

// ---- Drag state ----------------------------------------------------------------------

struct TDragState {
  int16_t DragMode;        // preview selector; its absolute value picks the preview
  TVec3 DragBase;          // base point: the rubber line and most previews start here
  uint8_t DragBoxOn;       // box switch (mode 0 rectangle, mode 3 pixel frame)
  uint8_t DragRubberLine;  // rubber line from DragBase to the cursor, in every mode
  TVec3 DragAux;           // mode 3: frame width and height in pixels; mode 50: arrow direction point
};

// The program's one drag state (all zero at the start).
TDragState& DragState();
// Mode 0, both switches off (the point is taken or the command ends).
void DragClear();

// ---- Preview block of the setters -------------------------------------------------------

constexpr int kDragPolyMax = 256;     // points of a dragged polyline (mode 108)
constexpr int kDragRotPolyMax = 36;   // points of a turned polyline (mode 109)

struct TDragPreviewBlock {
  int16_t colour;          // palette index of the figure
  uint8_t withLine;        // 105..107: the diameter, radius or chord line; 109: base to cursor
  uint8_t closed;          // 108, 109: the last point joins the first
  TVec3 p1, p2;            // 104: both fixed points; 105, 106: p1; 107: p1 and p2; 110: p1 base
  TVec3 centre;            // 109, 103: centre of the turn
  TVec3 base;              // 109, 103: the turn is the direction from base to the cursor;
                           // 101: the move starts here; 54: the axes start here
  TVec3 offset;            // 109, 103: moved by this after the turn
  float angle;             // 109, 103: start angle taken off the turn; 54: axis angle
  float left, right;       // 110: offsets to the left and right of the line base-cursor
  float behind, beyond;    // 110: reach behind the base and beyond the cursor
  int16_t count;           // points in pts
  TVec3 pts[kDragPolyMax]; // 108: relative to the reference point; 109: as given
  TEntScan scan;           // 101, 103: a copy of the caller's scan
};

// The one preview block (overwritten by every setter).
TDragPreviewBlock& DragPreviewBlock();

// ---- Setters ------------------------------------------------------------------------------
// Point arrays are numbered from 1: first..last are positions in pts, point
// 1 being pts[0]. Colours are palette indexes.

// Mode 104: lines from the cursor to a and to b.
void DragTwoLines(const TVec3& a, const TVec3& b, bool negate, int16_t colour);
// Mode 105: the circle whose diameter runs from p to the cursor, with that line.
void DragCircleDiam(const TVec3& p, bool withLine, bool negate, int16_t colour);
// Mode 106: the circle about c through the cursor, with the radius line.
void DragCircleCentre(const TVec3& c, bool withLine, bool negate, int16_t colour);
// Mode 107: the circle through p1, p2 and the cursor, with the line p1-p2.
void DragCircle3P(const TVec3& p1, const TVec3& p2, bool withLine, bool negate, int16_t colour);
// Mode 108: points first..last, kept relative to ref, joined into a polyline
// that moves with the cursor (at most kDragPolyMax points are kept).
void DragPolyline(const TVec3* pts, int16_t first, int16_t last, const TVec3& ref, bool closed,
                  bool negate, int16_t colour);
// Mode 108: the axis-parallel rectangle with opposite corners c1 and c2,
// held at ref (a closed polyline of four points).
void DragRect(const TVec3& ref, const TVec3& c1, const TVec3& c2, int16_t colour);
// Mode 109: points first..last (at most kDragRotPolyMax) turned about the
// centre by the direction from base to the cursor less the start angle, then
// moved by the offset; with withLine also the line from base to the cursor.
void DragPolylineRotated(const TVec3* pts, int16_t first, int16_t last, const TVec3& centre,
                         const TVec3& base, float startAngle, const TVec3& offset, bool closed,
                         bool negate, bool withLine, int16_t colour);
// Mode 109: the axis-parallel rectangle of corners a and b turned about the
// centre by the direction from the centre to the cursor.
void DragRectRotated(const TVec3& centre, const TVec3& a, const TVec3& b, int16_t colour);
// Mode 110: a rectangle along the direction from base to the cursor, from
// `behind` before base to `beyond` past the cursor, `left` to the left of the
// line and `right` to its right.
void DragRotatedRect(const TVec3& base, float left, float right, float behind, float beyond, bool negate,
                     int16_t colour);
// Mode 54: two lines from base, along the angle and across it, as long as the
// cursor's offset from base along each; current pen colour.
void DragOrthoAxes(const TVec3& base, float angle);
// Mode -101: the entities of the scan (copied) moved with the cursor from base.
void DragScanMove(const TEntScan& scan, const TVec3& base);
// Mode -103: the entities of the scan (copied) turned about the centre by the
// direction from base to the cursor less the start angle, then moved by the offset.
void DragScanRotate(const TEntScan& scan, const TVec3& centre, const TVec3& base, float startAngle,
                    const TVec3& offset);

// ---- Drawing --------------------------------------------------------------------------------

// A temporary line between two plan points in the current pen's colour, in
// exclusive-or (screen line mode -1).
void DrawRubberLine(const TVec3& a, const TVec3& b);

// The preview routine of a mode registered by its owning module: draw is 1
// when the cursor figure is drawn, 0 when it is taken away.
using TDragPreviewProc = void (*)(const TVec3& cursor, uint8_t draw);
// Sets the routine of modes 0..120 (nullptr: none); false for other modes
// and for the modes drawn here (50, 54, 101, 103 to 110).
bool DragPreviewSetRoutine(int16_t mode, TDragPreviewProc proc);
// The routine that draws the preview of a mode (its absolute value): the
// one drawn here or the one registered; nullptr for none or above 120.
TDragPreviewProc DragPreviewRoutine(int16_t mode);

// The scan's entities under the matrix (then the view's), in exclusive-or
// in the current pen's colour, read from the drawing (modes 101, 103 and
// the move preview).
void DragDrawScan(const TEntScan& scan, const TMat4& t);
// The figures of a selection set or chain dragged by a move or a turn are
// kept from frame to frame while the drawing, the sets, the view and the pen
// stay as they were; every drag setter and a move drag's start forget them.
// Off: every frame expands the entities anew (to compare both ways).
void DragFigureCacheClear();
void DragFigureCacheEnable(bool on);

// Draws the rubber line when it is on, then the preview of |DragMode| at the
// cursor point.
void DragPreview(const TVec3& cursor, uint8_t draw);
