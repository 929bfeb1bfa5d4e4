#pragma once
// The drawing's pictures as the clipboard picture command and the redraw
// reach them: a kernel-side port that the pictures part of the program
// implements and installs with PicturePortSet. Without one the drawing has
// no picture slot free and nothing is drawn.
//
// Also the name of the file a clipboard picture is saved to: one per
// drawing and slot, so that pasting into the same slot of another drawing
// never overwrites a picture that drawing still shows.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/vxformat/vec3.h"

class IPicturePort {
 public:
  virtual ~IPicturePort() = default;
  // The first free slot 1..4, -1 when none.
  virtual int16_t FreeSlot() = 0;
  // Marks the slot used with the file and three flags.
  virtual void SetFile(int16_t slot, const std::string& file, uint8_t f1, uint8_t f2, uint8_t f3) = 0;
  // Sets the picture's corners (drawing coordinates).
  virtual void Move(int16_t slot, float x1, float y1, float x2, float y2) = 0;
  virtual void UpdateScreenRect(int16_t slot) = 0;
  // Stores the picture's attribute "IMG%d" in the drawing; marks the pictures changed.
  virtual void StoreAttr(int16_t slot) = 0;
  // The picture resolution of the drawing settings; false when they give none.
  virtual bool Resolution(float& value) = 0;
  // The world size of one picture pixel (kernel settings); the default scale.
  virtual void SetPixelSize(float value) = 0;
  virtual void DefaultScale() = 0;
  virtual void RedrawPictures() = 0;
  // A drawing has been opened: the slots are read from its attributes.
  virtual void DrawingOpened() {}
  // Widens the box by the corners of the shown pictures (first flag rule
  // of the drawing's extents).
  virtual void WidenExtents(bool& first, TVec3& min, TVec3& max) {
    (void)first;
    (void)min;
    (void)max;
  }
  // The pixel-zoom window (the magnifier of the zoom window's F5 to F7);
  // false from PixelZoomAvailable without it.
  virtual bool PixelZoomAvailable() { return false; }
  virtual bool PixelZoomOn() { return false; }
  virtual void SetPixelZoomOn(bool on) { (void)on; }
  virtual int16_t* PixelZoomScale() { return nullptr; }
  // The cursor's moves on the work window: after its figure is drawn at
  // (x, y) (kernel window pixels) the pixel-zoom window, while it is on,
  // keeps the screen under it and shows the pixels there magnified; before
  // the figure is taken away the kept screen goes back.
  virtual void PointerDrawn(int16_t x, int16_t y) {
    (void)x;
    (void)y;
  }
  virtual void PointerErasing() {}
  // Slot n's picture for printing: its corners in the drawing and its
  // pixels (width x height, 0x00RRGGBB, rows top first), and whether it is
  // printed inverted; false when the slot is not shown or has no picture in
  // memory.
  virtual bool PrintPicture(int16_t n, TVec3& lowerLeft, TVec3& upperRight, int32_t& width, int32_t& height,
                            std::vector<uint32_t>& pixels, bool& invert) {
    (void)n, (void)lowerLeft, (void)upperRight, (void)width, (void)height, (void)pixels, (void)invert;
    return false;
  }
};
void PicturePortSet(IPicturePort* port);
IPicturePort* PicturePort();

// folder + "CLPBRD0" + slot + "_" + the drawing's name (letters and digits,
// at most 16) + ".BMP".
std::string ClipboardPictureFileName(const std::string& folder, const std::string& drawingName, int16_t slot);

// The clipboard's bitmap saved as a BMP file: its size in pixels; false
// when the clipboard holds no bitmap or the file cannot be written. The
// user interface installs the saver.
using TClipboardBitmapSaver = bool (*)(const std::string& file, int32_t& width, int32_t& height);
void ClipboardBitmapSetSaver(TClipboardBitmapSaver saver);
bool ClipboardBitmapSave(const std::string& file, int32_t& width, int32_t& height);
