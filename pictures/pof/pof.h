#pragma once
// POF, the system's own raster picture format, and TPofBitmap, which turns
// a POF into an ordinary 8-bit device-independent bitmap. A library without
// user interface: the drawing program and the picture viewer link it.
//
// Both forms start with a 4-byte header; numbers are little-endian.
//   OFFSET SIZE   DESCRIPTION
//   0      2      width in pixels
//   2      2      height in pixels
// Palette form (8 bits per pixel):
//   4      768    palette: 256 red, green, blue triples, entry 0 first
//   772    w x h  rows, top row first, one palette index per pixel, no padding
// Packed form (1 bit per pixel, no palette):
//   4      ((w + 7) div 8) x h   rows, top row first; the leftmost pixel of
//                                a group of eight is the byte's highest bit
// The form is not stored: a file is packed when (size - 772) div width <
// height, with truncating division; otherwise it is in palette form.
//
// Checks the format itself leaves open: a width or height of 0 is refused
// (the rule divides by the width); a packed file shorter than its rows is
// cut short; so is a "packed" file that is longer than its rows and has room
// for a palette: that is a palette file cut inside its rows.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace pof {

constexpr int64_t kHeaderBytes = 4;
constexpr int64_t kPaletteBytes = 768;
constexpr int64_t kPaletteDataOffset = kHeaderBytes + kPaletteBytes;  // 772

struct TPofInfo {
  uint16_t width = 0, height = 0;
  bool packed = false;
  int64_t fileSize = 0;
  int64_t dataOffset = 0;  // 4 packed, 772 palette
  int64_t RowBytes() const { return packed ? (int64_t(width) + 7) / 8 : int64_t(width); }
};

// The form rule on a file size; false for width 0.
bool PofIsPacked(int64_t fileSize, uint16_t width, uint16_t height);
// Header and size checked as above: kShort, kBadHeader (width or height 0),
// kTooLarge; the info is filled as far as it was read.
image::TStatus PofCheck(const uint8_t* header, int64_t fileSize, TPofInfo& info);
// The header and size of a file without reading its rows (UTF-8 name).
image::TStatus PofProbeFile(const std::string& path, TPofInfo& info);

// Either form into a palette picture; packed pictures get entries 0 black
// and 1 white and are marked monochrome. Nothing partial: on any failure the
// picture is empty.
image::TStatus PofRead(const uint8_t* data, size_t size, image::TRaster& out);
image::TStatus PofReadFile(const std::string& path, image::TRaster& out);

// A palette picture in palette form, or in packed form when it is
// monochrome (pixel bit 0). Colour pictures are refused (kUnsupported).
image::TStatus PofWrite(const image::TRaster& r, std::vector<uint8_t>& out);
image::TStatus PofWriteFile(const std::string& path, const image::TRaster& r);

// A POF file saved as a PNG file.
image::TStatus PofToPng(const std::string& pofPath, const std::string& pngPath);

// The bitmap class of POF pictures: width and height from the header, the
// picture as a BMP file image with a 256-entry colour table (rows padded to
// 4 bytes, bottom row first). Reads the palette form.
class TPofBitmap {
 public:
  uint16_t width = 0, height = 0;

  // Reads a palette-form POF from the stream's current position. A header
  // of 0 pixels, a cut palette or a row that is not all there is refused
  // (the bitmap stays empty).
  image::TStatus LoadFromStream(std::istream& in);
  const std::vector<uint8_t>& Dib() const { return dib_; }
  // The loaded bitmap as a picture (through the BMP reader).
  image::TStatus ToRaster(image::TRaster& out) const;

  static constexpr const char* kExtension = "pof";
  static constexpr const char* kDescription = "Pixel Oriented Format";

 private:
  std::vector<uint8_t> dib_;
};

}  // namespace pof
