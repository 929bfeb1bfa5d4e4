// POF reading and writing, and TPofBitmap.

#include "pictures/pof/pof.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <new>

#include "platform/sys/files.h"

namespace pof {
namespace {

// Converts POF bytes to and from 8-bit rasters, and builds an in-memory BMP from a POF stream.
// Raster reads and the file probe go through PofCheck, which settles the form and row offset from
// the header and total size before a row is touched; PofWrite is the reverse. The file and PNG
// functions chain these steps with the image helpers and stop at the first status other than kOk.
// TPofBitmap takes a separate path: it reads its stream in order without knowing the total size,
// so it does not apply the form rule.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v & 0xFFFF), Put16(p + 2, v >> 16); }

}  // namespace

bool PofIsPacked(int64_t fileSize, uint16_t width, uint16_t height) {
  if (width == 0) return false;
  // Truncation matters just below the limit: for 16 x 10 pixels, 931 bytes give 159 / 16 = 9,
  // below 10, so one missing byte already makes the file count as packed.
  return (fileSize - kPaletteDataOffset) / int64_t(width) < int64_t(height);
}

image::TStatus PofCheck(const uint8_t* header, int64_t fileSize, TPofInfo& info) {
  info = TPofInfo{};
  info.fileSize = fileSize;
  // Must come before the header is read: PofRead may pass an empty buffer, and PofProbeFile passes
  // -1 when the size could not be found.
  if (fileSize < kHeaderBytes) return image::kShort;
  info.width = U16(header), info.height = U16(header + 2);
  if (info.width == 0 || info.height == 0) return image::kBadHeader;
  if (!image::SizeAllowed(info.width, info.height)) return image::kTooLarge;
  info.packed = PofIsPacked(fileSize, info.width, info.height);
  info.dataOffset = info.packed ? kHeaderBytes : kPaletteDataOffset;
  const int64_t need = info.dataOffset + info.RowBytes() * info.height;
  if (fileSize < need) return image::kShort;
  // Catches a palette file cut inside its rows, which the form rule takes for packed. At 100 x 50,
  // a palette file cut to 5000 bytes gives 4228 / 100 = 42, below 50, yet packed rows need just
  // 654 bytes. Extra bytes after packed rows are accepted while the file stays under 772 bytes.
  if (info.packed && fileSize > need && fileSize >= kPaletteDataOffset) return image::kShort;
  return image::kOk;
}

image::TStatus PofProbeFile(const std::string& path, TPofInfo& info) {
  info = TPofInfo{};
  std::FILE* f = plat::OpenFileStreamNative(path, "rb");
  if (!f) return image::kNoFile;
  uint8_t h[4] = {};
  const size_t got = std::fread(h, 1, 4, f);
  const int64_t size = std::fseek(f, 0, SEEK_END) == 0 ? int64_t(std::ftell(f)) : -1;
  std::fclose(f);
  if (got < 4) {
    info.fileSize = size;
    return image::kShort;
  }
  return PofCheck(h, size, info);
}

image::TStatus PofRead(const uint8_t* data, size_t size, image::TRaster& out) {
  out = image::TRaster{};
  TPofInfo info;
  if (image::TStatus s = PofCheck(data, int64_t(size), info); s != image::kOk) return s;
  if (image::TStatus s = image::Allocate(out, info.width, info.height, 8); s != image::kOk) return s;
  const uint8_t* rows = data + info.dataOffset;
  if (info.packed) {
    out.monochrome = true;
    // Sets entry 1 to white; entry 0 is not written here, so its black is what Allocate left.
    out.palette[3] = out.palette[4] = out.palette[5] = 255;
    const int64_t rb = info.RowBytes();
    // For x = 9 the byte is rb offset 1 and the shift 7 - 1 = 6; the shift binds tighter than the
    // mask, leaving 0 or 1.
    for (int32_t y = 0; y < out.height; ++y)
      for (int32_t x = 0; x < out.width; ++x)
        out.pixels[size_t(y) * out.width + x] = uint8_t(rows[y * rb + x / 8] >> (7 - x % 8) & 1);
  } else {
    std::memcpy(out.palette.data(), data + kHeaderBytes, kPaletteBytes);
    std::memcpy(out.pixels.data(), rows, out.pixels.size());
  }
  return image::kOk;
}

image::TStatus PofReadFile(const std::string& path, image::TRaster& out) {
  std::vector<uint8_t> bytes;
  if (image::TStatus s = image::ReadWholeFile(path, bytes); s != image::kOk) return s;
  return PofRead(bytes.data(), bytes.size(), out);
}

image::TStatus PofWrite(const image::TRaster& r, std::vector<uint8_t>& out) {
  out.clear();
  if (r.bits != 8) return image::kUnsupported;
  // The header holds each dimension in two bytes, hence the 65535 limit.
  if (r.width <= 0 || r.height <= 0 || r.width > 65535 || r.height > 65535 ||
      int64_t(r.pixels.size()) < int64_t(r.width) * r.height)
    return image::kBadHeader;
  // Packed output always reads back as packed: a row never takes more bytes than pixels, and no
  // palette precedes the rows, so the quotient stays below the height.
  const int64_t rb = r.monochrome ? (r.width + 7) / 8 : r.width;
  const int64_t offset = r.monochrome ? kHeaderBytes : kPaletteDataOffset;
  try {
    // The zero fill is needed because packed pixels are OR-ed in; it also leaves the unused low
    // bits of each row's last byte at 0.
    out.assign(size_t(offset + rb * r.height), 0);
  } catch (const std::bad_alloc&) {
    return image::kNoMemory;
  }
  Put16(out.data(), uint32_t(r.width));
  Put16(out.data() + 2, uint32_t(r.height));
  if (r.monochrome) {
    for (int32_t y = 0; y < r.height; ++y)
      for (int32_t x = 0; x < r.width; ++x)
        if (r.pixels[size_t(y) * r.width + x] & 1) out[size_t(offset + y * rb + x / 8)] |= uint8_t(0x80 >> (x % 8));
  } else {
    std::memcpy(out.data() + kHeaderBytes, r.palette.data(), kPaletteBytes);
    std::memcpy(out.data() + offset, r.pixels.data(), size_t(r.width) * size_t(r.height));
  }
  return image::kOk;
}

image::TStatus PofWriteFile(const std::string& path, const image::TRaster& r) {
  std::vector<uint8_t> bytes;
  if (image::TStatus s = PofWrite(r, bytes); s != image::kOk) return s;
  return image::WriteWholeFile(path, bytes);
}

image::TStatus PofToPng(const std::string& pofPath, const std::string& pngPath) {
  image::TRaster r;
  if (image::TStatus s = PofReadFile(pofPath, r); s != image::kOk) return s;
  std::vector<uint8_t> png;
  if (image::TStatus s = image::WritePng(r, png); s != image::kOk) return s;
  return image::WriteWholeFile(pngPath, png);
}

image::TStatus TPofBitmap::LoadFromStream(std::istream& in) {
  // Cleared first so that a failed load cannot leave the previous picture behind. After a later
  // failure width and height may hold the header's values, so an empty Dib() is the sign of
  // failure.
  dib_.clear();
  width = height = 0;
  uint8_t h[4] = {};
  if (!in.read(reinterpret_cast<char*>(h), 4)) return image::kShort;
  width = U16(h), height = U16(h + 2);
  if (width == 0 || height == 0) return image::kBadHeader;
  if (!image::SizeAllowed(width, height)) return image::kTooLarge;
  uint8_t palette[kPaletteBytes] = {};
  if (!in.read(reinterpret_cast<char*>(palette), kPaletteBytes)) return image::kShort;
  // Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8.
  const size_t padded = (size_t(width) + 3) / 4 * 4;
  constexpr size_t kBits = 14 + 40 + 1024;
  std::vector<uint8_t> m;
  try {
    m.assign(kBits + padded * height, 0);
  } catch (const std::bad_alloc&) {
    return image::kNoMemory;
  }
  // Information header: size 40, width, height (rows bottom-up), 1 plane,
  // 8 bits, no compression, 10,000 pixels per metre both ways.
  uint8_t* ih = m.data() + 14;
  Put32(ih, 40), Put32(ih + 4, width), Put32(ih + 8, height), Put16(ih + 12, 1), Put16(ih + 14, 8);
  Put32(ih + 24, 10000), Put32(ih + 28, 10000);
  // POF stores red, green, blue; BMP wants blue, green, red and a fourth byte, which stays 0 from
  // the fill.
  for (int i = 0; i < 256; ++i) {
    uint8_t* e = m.data() + 54 + i * 4;
    e[0] = palette[i * 3 + 2], e[1] = palette[i * 3 + 1], e[2] = palette[i * 3];
  }
  for (size_t y = 0; y < height; ++y)
    if (!in.read(reinterpret_cast<char*>(m.data() + kBits + y * padded), std::streamsize(width)))
      return image::kShort;
  // The positive height in the information header means bottom row first. With height 5, rows 0
  // and 4 then 1 and 3 trade places, and row 2 stays.
  for (size_t i = 0; i < height / 2u; ++i)
    std::swap_ranges(m.begin() + std::ptrdiff_t(kBits + i * padded), m.begin() + std::ptrdiff_t(kBits + (i + 1) * padded),
                     m.begin() + std::ptrdiff_t(kBits + (height - 1 - i) * padded));
  m[0] = 'B', m[1] = 'M';
  Put32(m.data() + 2, uint32_t(m.size()));
  Put32(m.data() + 10, kBits);
  // Reached after the last row has been read, so dib_ never holds a partial bitmap.
  dib_ = std::move(m);
  return image::kOk;
}

image::TStatus TPofBitmap::ToRaster(image::TRaster& out) const {
  if (dib_.empty()) {
    out = image::TRaster{};
    return image::kBadHeader;
  }
  return image::ReadBmp(dib_.data(), dib_.size(), out);
}

}  // namespace pof
