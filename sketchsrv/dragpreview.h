#pragma once
// The editor's cursor figure and drag preview while a command waits for a
// point: the reference marker, the editor's cursor marker (in place of the
// kernel's mark) and the preview of the current drag mode, whose routine is
// called directly. Unlike the program's figure it leaves the picture and
// pixel-zoom windows alone. Everything is drawn in exclusive-or; the end
// routine takes away exactly what the begin routine drew.
#include <cstdint>

#include "libs/vxformat/vec3.h"

class TCursorPainter;

namespace sketch {

// The rubber line (while it is on) and the preview of the drag mode at the
// cursor point.
void DragPreview(const TVec3& cursor, uint8_t draw);
// Draws the figure of a cursor style (kernel styles: 0 arrow, 1 drawing
// cursor, 2 text cursor, 3 no mark, 6 marked) at a screen position, and
// takes it away again.
void DragPreviewBegin(uint8_t style, int16_t x, int16_t y);
void DragPreviewEnd(uint8_t style, int16_t x, int16_t y);
bool DragPreviewShown();

// The input wait's painter that runs the two above.
TCursorPainter& EditorCursorPainter();

}  // namespace sketch
