#pragma once
// Picture raster output: a picture put onto the work window.
//
// POF pictures are streamed: only the visible rows are read from the file,
// one at a time, scaled by whole-number factors (s > 0: each pixel s x s
// window pixels; s < 0: every |s|-th pixel of every |s|-th row), clipped to
// the target rectangle and put row by row as palette indices. Nothing but
// one row is held in memory. Packed and palette rows, the picture's own
// palette, a transparent key colour, inversion and mirroring are handled;
// a key press breaks a long drawing off between rows.
//
// Other pictures come from the bitmap of their slot, stretched to the
// slot's window rectangle, optionally with a transparent key colour (the
// colour of the bottom-left pixel) or combined with the window by
// exclusive-or.
//
// Coordinates are kernel window coordinates: x to the right, y upwards,
// (0, 0) the target rectangle's lower-left pixel.

#include <cstdint>
#include <string>

#include "platform/image/image.h"

// Where the rows go. Tests record them; the program puts them through the
// graphics driver.
class IPictureSink {
 public:
  virtual ~IPictureSink() = default;
  // n palette indices from (x, y) to the right.
  virtual void PutRow(int32_t x, int32_t y, int32_t n, const uint8_t* indices) = 0;
  // Palette entry i (16..255) of the device and the kernel palette.
  virtual void SetPaletteEntry(int i, uint8_t r, uint8_t g, uint8_t b) = 0;
  virtual void RealizePalette() {}
  // A colour picture at (x, y) (its lower-left pixel), w x h pixels,
  // 0x00RRGGBB rows top first; combined with the window by exclusive-or
  // when asked.
  virtual void PutRgb(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* pixels, bool xorWindow) = 0;
  // The window's pixels under a rectangle, same layout; false when they
  // cannot be had.
  virtual bool GetRgb(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t* pixels) = 0;
  virtual bool UserBreak() { return false; }
};

// The output record of one picture.
struct TPictureRasterArgs {
  int32_t x = 0, y = 0;         // window position of the lower-left pixel
  int32_t areaWidth = 0, areaHeight = 0;  // the target rectangle
  int16_t deviceColours = 256;
  std::string file;             // platform text; a name with ".pof" takes the POF path
  bool ownPalette = false;
  int16_t scale = 1;            // POF pixel scale
  bool transparent = false;
  bool invert = false;
  int16_t mirror = 0;           // POF: non-zero mirrors rows; bitmaps: 1 upside down, 2 left to right
  // Bitmap path: the slot's picture and its size on the window.
  const image::TRaster* bitmap = nullptr;
  int32_t width = 0, height = 0;
};

constexpr int16_t kMaxPictureScale = 27;

// 0 when drawn (or nothing was visible), 1 when broken off by the user,
// -1 when the file is missing or damaged or there is no bitmap, -2 when
// memory for a transparent picture ran out; *error gets the message.
int32_t DrawPictureRaster(IPictureSink& sink, const TPictureRasterArgs& a, std::string* error = nullptr);

// Clamps the range start..end into low..high: the amounts cut at either end;
// true when anything was cut.
bool ClipRange(int32_t& start, int32_t& end, int32_t low, int32_t high, int32_t& cutLow, int32_t& cutHigh);
