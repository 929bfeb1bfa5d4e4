#pragma once
// The mark box of a picture slot: a 9 x 9 pixel box at a point marked on a
// picture by a photo command, drawn in the mark colour of the photo
// settings over the saved pixels under it, so that it can be taken away
// without a redraw.

#include "pictures/picslots.h"

class IScreenPort;

void SetPictureMark(const TVec3& p, PictureSlots& t, int n);
// Saves the pixels under the box once, then draws it; nothing when the box
// would touch the drawing area's edge. The point is given in window pixels.
void DrawPictureMark(IScreenPort& port, PictureSlots& t, int n, float sx, float sy, int16_t colour);
// Puts the saved pixels back (when saved and inside), then clears the mark.
void RemovePictureMark(IScreenPort& port, PictureSlots& t, int n, float sx, float sy);
// A picture's window width for dragging: brought to a multiple of 4, down
// when the remainder is 1 or 2, up when it is 3.
int32_t PictureDragWidth(int32_t width);
