#pragma once
// The clipboard picture of drawing data: the exporter that copying entities
// to the clipboard draws into.
//
// The copy runs two passes over its entities. While the output mode is 2 the
// screen line primitive only hands each line's end points to
// ClipboardAddExtents; ClipboardBegin then sizes the picture's canvas from
// the collected extents; while the output mode is 1 the lines arrive through
// ClipboardLine; ClipboardEnd hands the picture to the system clipboard.
// Coordinates are screen units with y growing downwards.
//
// The picture itself is made by the user interface, which installs its maker
// with ClipboardSetMaker; without one ClipboardCreate fails and the other
// calls do nothing.

#include <cstdint>

class IClipboardPicture {
 public:
  virtual ~IClipboardPicture() = default;
  // Widens the extents by both end points.
  virtual void AddExtents(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
  virtual bool ExtentsEmpty() const = 0;
  // Sizes the canvas from the extents; false when they are empty.
  virtual bool Begin() = 0;
  // A line of the pen width in the colour; ignored before Begin.
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t red,
                    uint8_t green, uint8_t blue) = 0;
  // Hands the picture to the clipboard; false when there is none to hand over.
  virtual bool End() = 0;
};

using TClipboardPictureMaker = IClipboardPicture* (*)();
// Installs the maker of pictures (nullptr: none).
void ClipboardSetMaker(TClipboardPictureMaker make);

// Creates the exporter, replacing one that is still there; false without a maker.
bool ClipboardCreate();
// Frees the exporter (nothing when there is none).
void ClipboardFree();
// True when nothing was measured, or there is no exporter.
bool ClipboardExtentsEmpty();
bool ClipboardBegin();
bool ClipboardEnd();
void ClipboardAddExtents(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void ClipboardLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t red, uint8_t green,
                   uint8_t blue);

struct TEntScan;
// Copies the scan's entities to the clipboard as a picture: one pass in
// output mode 2 that only measures their extents, one in mode 1 that draws
// them into the picture; output mode 0 afterwards. A scan without entities,
// or entities that draw nothing, leave the clipboard as it was.
void ClipboardCopyWalk(TEntScan& scan);
