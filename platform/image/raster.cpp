// Picture memory, limits, file access and the choice of reader by ending.

#include "platform/image/image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "platform/text/codepage.h"

namespace image {

// Turns a file name into a picture in memory and puts finished bytes back on disk. ReadImageFile
// picks a reader by FormatOfName, loads the file through ReadWholeFile and hands the bytes over,
// so the ending alone decides which reader sees them. Allocate sizes the pixel memory within
// SizeAllowed. Rgb and ToRgb rely on that layout without checking it: x and y must lie inside the
// picture, and a palette index is multiplied by three to find its colour.
void TRaster::Rgb(int32_t x, int32_t y, uint8_t& r, uint8_t& g, uint8_t& b) const {
  const size_t at = size_t(y) * size_t(width) + size_t(x);
  if (bits == 8) {
    const uint8_t* p = &palette[size_t(pixels[at]) * 3];
    r = p[0], g = p[1], b = p[2];
  } else {
    const uint8_t* p = &pixels[at * 3];
    r = p[0], g = p[1], b = p[2];
  }
}

TRaster TRaster::ToRgb() const {
  if (bits == 24) return *this;
  TRaster o;
  o.width = width, o.height = height, o.bits = 24, o.monochrome = monochrome;
  o.pixels.resize(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
    std::copy_n(&palette[size_t(pixels[i]) * 3], 3, &o.pixels[i * 3]);
  return o;
}

// The sides are tested before the product, which therefore stays below 2^30. 8192 x 8192 is
// exactly 2^26 pixels and passes; 8192 x 8193 does not.
bool SizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// A refused size leaves r as it was; when memory runs out the sides go back to 0, so they never
// promise pixels that were not allocated.
TStatus Allocate(TRaster& r, int32_t width, int32_t height, int16_t bits) {
  if (!SizeAllowed(width, height)) return kTooLarge;
  r.width = width, r.height = height, r.bits = bits;
  try {
    r.pixels.assign(size_t(width) * size_t(height) * size_t(bits / 8), 0);
  } catch (const std::bad_alloc&) {
    r.width = r.height = 0;
    return kNoMemory;
  }
  return kOk;
}

TStatus ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  std::ifstream f(std::filesystem::u8path(path), std::ios::binary);
  if (!f) return kNoFile;
  f.seekg(0, std::ios::end);
  const std::streamoff n = f.tellg();
  if (n < 0) return kNoFile;
  if (n > kMaxFileBytes) return kTooLarge;
  f.seekg(0);
  try {
    out.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // An empty file skips the read and is kOk with no bytes; kShort means fewer bytes came than the
  // size measured above.
  if (n > 0 && !f.read(reinterpret_cast<char*>(out.data()), n)) return kShort;
  return kOk;
}

TStatus WriteWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
  const std::filesystem::path target = std::filesystem::u8path(path);
  std::filesystem::path tmp = target;
  // "a.bmp" is written as "a.bmp.tmp~" in the same folder, so the rename stays on one file system
  // and the old target remains until the new bytes are complete.
  tmp += ".tmp~";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return kWriteFailed;
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    f.flush();
    // The close is the last write: a failed one (a full disk) fails the save.
    if (f) f.close();
    if (!f) {
      if (f.is_open()) f.close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return kWriteFailed;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return kWriteFailed;
  }
  return kOk;
}

TFormat FormatOfName(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: in "x.d/noext" the dot is at 1 and the slash
  // at 3.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kFmtUnknown;
  // Endings of picture formats: ASCII words.
  const std::string e = plat::UpperText(plat::kAsciiCase, std::string_view(name).substr(dot + 1));
  static const struct { const char* ending; TFormat format; } kEndings[] = {
      {"BMP", kFmtBmp}, {"ICO", kFmtIco}, {"JPG", kFmtJpeg}, {"PNG", kFmtPng}, {"TIF", kFmtTiff},
      {"TIFF", kFmtTiff}, {"WMF", kFmtWmf}, {"EMF", kFmtEmf}, {"POF", kFmtPof}};
  for (const auto& k : kEndings)
    if (e == k.ending) return k.format;
  return kFmtUnknown;
}

TStatus ReadImageFile(const std::string& path, TRaster& out) {
  const TFormat f = FormatOfName(path);
  TStatus (*reader)(const uint8_t*, size_t, TRaster&) = nullptr;
  switch (f) {
    case kFmtBmp: reader = ReadBmp; break;
    case kFmtIco: reader = ReadIco; break;
    case kFmtJpeg: reader = ReadJpeg; break;
    case kFmtPng: reader = ReadPng; break;
    case kFmtTiff: reader = ReadTiff; break;
    // WMF, EMF and POF are known endings without a reader here, so they end here too, before the
    // file is opened.
    default: return kUnsupported;
  }
  std::vector<uint8_t> bytes;
  if (TStatus s = ReadWholeFile(path, bytes); s != kOk) return s;
  return reader(bytes.data(), bytes.size(), out);
}

}  // namespace image
