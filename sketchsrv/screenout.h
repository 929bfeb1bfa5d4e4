#pragma once
// What the editor shows in the host's widget: the work window and its
// graphics driver drawing the kernel's pictures into a memory image, which
// the host's widget paints; the view's zoom steps and the drawing's close.
#include <cstdint>

#include "libs/vxformat/vec3.h"

class TGdtDLL;

namespace sketch {

// Binds the graphics driver "gfxdrv" to a work window of the widget's size,
// starts the device with the drawing palette, installs the kernel's screen
// drawing and shows the view from the drawing's lower left corner at
// unitsPerPixel. The widget then paints the picture, and each change of its
// size calls resized (which has everything that follows the size adapt).
// False (nothing left bound) when the driver cannot be bound or started.
bool EditorScreenStart(void* hostWidget, float unitsPerPixel, void (*resized)());
void EditorScreenStop();
TGdtDLL* EditorWorkWindow();
// Copies the driver's picture into the window image and asks the widget to
// show it.
void EditorScreenPaint();
// The work window takes the widget's size, the screen areas and the view's
// mapping follow; false while nothing is bound or redrawing is off, and,
// unless evenUnchanged, when the work window has that size already.
bool EditorScreenResize(bool evenUnchanged);
void EditorScreenSetRedraw(bool on);
// The driver's palette realised again (the host's palette changed).
void EditorScreenRealizePalette();
bool EditorScreenRedrawOn();
// The drawing area is cleared and every visible layer drawn again once the
// command loop waits for input again.
void EditorScreenRedraw();

}  // namespace sketch
