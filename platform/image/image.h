#pragma once
// Raster pictures in memory and the codecs of the picture files the program
// reads: BMP and ICO by our own readers, JPEG, PNG and TIFF through their
// libraries; BMP and PNG are also written. Every reader works on the bytes
// of a whole file, checks each size against the bytes it has and against
// the limits below, and answers with a status instead of throwing. No
// toolkit types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace image {

// The largest picture the readers accept: a side of at most 32,767 pixels
// (the kernel carries sides as signed 16-bit numbers) and at most 2^26
// pixels in all.
constexpr int32_t kMaxSide = 32767;
constexpr int64_t kMaxPixels = int64_t(1) << 26;
// The largest picture file read into memory.
constexpr int64_t kMaxFileBytes = int64_t(1) << 30;

// A picture: rows top first, no padding. Palette pictures (bits 8) hold one
// palette index per pixel, the palette 256 red, green, blue triples; colour
// pictures (bits 24) hold red, green, blue per pixel.
struct TRaster {
  int32_t width = 0, height = 0;
  int16_t bits = 24;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};
  bool monochrome = false;  // read from a two-colour file

  int64_t RowBytes() const { return int64_t(width) * (bits / 8); }
  // Red, green, blue of a pixel, whatever the form.
  void Rgb(int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b) const;
  // The picture in colour form (a copy of a colour picture).
  TRaster ToRgb() const;
};

enum TStatus : int16_t {
  kOk = 0,
  kNoFile,        // the file does not exist or cannot be opened
  kShort,         // the file ends before the picture does
  kBadHeader,     // a header field is out of range or not of this format
  kTooLarge,      // the picture exceeds the limits above
  kUnsupported,   // a valid file of a kind that is not read (compression, depth)
  kDecode,        // the picture data is damaged
  kNoMemory,
  kWriteFailed,
};

// Sizes that pass the limits; false for 0 or too large.
bool SizeAllowed(int64_t width, int64_t height);
// Allocates the pixels of a picture of that size; kTooLarge or kNoMemory.
TStatus Allocate(TRaster& r, int32_t width, int32_t height, int16_t bits);

TStatus ReadBmp(const uint8_t* data, size_t size, TRaster& out);
// The run-length coded pixels of a BMP (bpp 8 or 4, the codes as described
// in bmp.cpp) into rows of one palette index per pixel, top row first;
// rows must hold width x height bytes. kShort when the codes end before the
// picture does, kDecode for a code that reaches outside the picture.
TStatus DecodeRle(const uint8_t* p, size_t size, int bpp, int64_t width, int64_t height, bool topDown,
                  std::vector<uint8_t>& rows);
TStatus ReadIco(const uint8_t* data, size_t size, TRaster& out);
TStatus ReadJpeg(const uint8_t* data, size_t size, TRaster& out);
TStatus ReadPng(const uint8_t* data, size_t size, TRaster& out);
TStatus ReadTiff(const uint8_t* data, size_t size, TRaster& out);

// A BMP file: palette pictures as 8 bits per pixel with their palette
// (1 bit when monochrome), colour pictures as 24 bits.
std::vector<uint8_t> WriteBmp(const TRaster& r);
// A PNG file: palette pictures with their palette, colour pictures as RGB.
TStatus WritePng(const TRaster& r, std::vector<uint8_t>& out);

// The whole file (UTF-8 name); kNoFile, kTooLarge.
TStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
// Writes a new file beside the target and renames it over it.
TStatus WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data);

// The file formats by ending.
enum TFormat : int16_t { kFmtUnknown, kFmtBmp, kFmtIco, kFmtJpeg, kFmtPng, kFmtTiff, kFmtWmf, kFmtEmf, kFmtPof };
// The format named by the name's ending, compared in upper case: BMP, ICO,
// JPG, PNG, TIF, TIFF, WMF, EMF, POF.
TFormat FormatOfName(const std::string& name);

// A BMP, ICO, JPEG, PNG or TIFF file read by its ending; kUnsupported for
// any other ending.
TStatus ReadImageFile(const std::string& path, TRaster& out);

}  // namespace image
