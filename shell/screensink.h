#pragma once
// The screen as the kernel's drawing primitives see it: their draw sink over
// the device call layer (screen lines and markers, which the display list
// records too, the display-list layer bracket and the drawing surface's
// begin-draw and end-draw), and the drawing port's entity drawing.

// Installs the sink, the drawing port's draw procedure, the TrueType text
// output, the kernel's screen port, the working view's drawing options and
// the expansion of curves; the main form calls it once the work window is
// bound, beside the toolkit's clipboard picture of the screen lines'
// clipboard output (QxClipboardInstall, app/ui/qxclipboard.h) and its saver
// of clipboard bitmaps (ClipboardBitmapInstall, app/ui/clipbitmap.h).
void ScreenSinkInstall();
// Takes both away again (the work window goes).
void ScreenSinkRemove();
