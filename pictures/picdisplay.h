#pragma once
// The drawing's pictures on the work window: each used slot drawn under
// the entities whenever the drawing is drawn, as a raster picture in plan
// views and as a crossed outline in the others; and the program's picture
// port (PicturesInstall), through which the redraw, the extents, opening a
// drawing and the picture commands reach the slot table.

#include "kernel/expansion/pictureport.h"
#include "pictures/picraster.h"
#include "pictures/picslots.h"

// The redraw a changed picture asks for: the window, the screen map and
// the pictures' own note.
constexpr uint32_t kRedrawPictures = 416;

// The open drawing's table; allocated by PicturesInstall.
PictureSlots* PictureTable();

// The picture output record of the kernel: the current picture's size in
// window pixels.
struct TPictureOutput {
  int32_t width = 0, height = 0;
};
TPictureOutput& PictureOutput();

void RedrawDrawingPictures(PictureSlots& t);
// Draws slot n; false when its picture could not be drawn (the reason in
// *error).
bool UpdatePictureScreenRect(PictureSlots& t, int n, std::string* error = nullptr);
void DrawPictureOutline(const TVec3& lowerLeft, const TVec3& upperRight);
// A marker at each control point of a used, named slot n, in the photo
// settings' control-point colour.
void DrawControlPointMarkers(PictureSlots& t, int n);

// Puts rows and colour pictures through the graphics driver of the work
// window.
IPictureSink& DevicePictureSink();

// Allocates the table and installs the picture port (screen set-up).
void PicturesInstall();
void PicturesRemove();
