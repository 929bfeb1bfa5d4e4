// BMP and ICO files: our own reader and writer of device-independent
// bitmaps (1, 4, 8, 24 and 32 bits per pixel uncompressed, 8 and 4 bits
// run-length coded; other compressions are refused), and the icon directory
// with its DIB or PNG images.
//
// BMP file header (14 bytes): 0 "BM", 2 file size, 6 reserved, 10 pixel
// data offset. Information header: 0 size (12 core, 40 and up), 4 width,
// 8 height (negative: rows top-down), 12 planes, 14 bits per pixel,
// 16 compression (0 none, 1 RLE8, 2 RLE4, 3 bit fields), 32 colours used.
// Rows are padded to 4 bytes, bottom row first unless the height is
// negative.
//
// Run-length coded pixels are pairs of bytes: a count n > 0 and a value (n
// pixels of that index; at 4 bits the two nibbles alternate), or 0 and an
// escape: 0 ends the row, 1 ends the picture, 2 jumps right and up by the
// next two bytes, and 3 and up is a run of that many indexes as they stand,
// padded to 16 bits. Pixels that no code reaches keep index 0.

#include <algorithm>
#include <cstring>

#include "platform/image/image.h"

namespace image {
namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void Put16(std::vector<uint8_t>& v, uint32_t x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { Put16(v, x & 0xFFFF), Put16(v, x >> 16); }

}  // namespace

// Run-length coded indexes (bpp 8 or 4) into rows of one index per pixel,
// top row first (image.h). Also read by the dialogs' own picture reader.
TStatus DecodeRle(const uint8_t* p, size_t size, int bpp, int64_t width, int64_t height, bool topDown,
                  std::vector<uint8_t>& rows) {
  int64_t x = 0, y = 0;  // y counts rows in file order
  size_t at = 0;
  auto put = [&](int64_t col, uint8_t index) {
    const int64_t row = topDown ? y : height - 1 - y;
    rows[size_t(row) * size_t(width) + size_t(col)] = index;
  };
  for (;;) {
    if (y >= height) return kOk;  // every row is there; an end code may follow or not
    if (size - at < 2) return kShort;
    const uint8_t n = p[at], v = p[at + 1];
    at += 2;
    if (n > 0) {
      if (x + n > width) return kDecode;
      for (int i = 0; i < n; ++i) put(x + i, bpp == 8 ? v : uint8_t(i % 2 ? v & 0x0F : v >> 4));
      x += n;
    } else if (v == 0) {
      x = 0, ++y;
    } else if (v == 1) {
      return kOk;
    } else if (v == 2) {
      if (size - at < 2) return kShort;
      x += p[at], y += p[at + 1];
      at += 2;
      if (x > width || y > height || (y == height && x > 0)) return kDecode;
    } else {
      const size_t bytes = bpp == 8 ? v : (size_t(v) + 1) / 2;
      if (x + v > width) return kDecode;
      if (size - at < bytes) return kShort;
      for (int i = 0; i < v; ++i) {
        const uint8_t b = p[at + (bpp == 8 ? size_t(i) : size_t(i) / 2)];
        put(x + i, bpp == 8 ? b : uint8_t(i % 2 ? b & 0x0F : b >> 4));
      }
      x += v;
      at += bytes + (bytes & 1);
      if (at > size) return kShort;
    }
  }
}

namespace {

// The DIB at data (information header first). An icon's DIB holds twice the
// height (the colour rows, then a 1-bit mask); masked pixels become white.
TStatus ReadDib(const uint8_t* data, size_t size, size_t pixelOffset, bool icon, TRaster& out) {
  if (size < 12) return kShort;
  const uint32_t hsize = U32(data);
  int64_t width, height;
  uint16_t bpp;
  uint32_t compression = 0, used = 0;
  size_t entry = 4;
  if (hsize == 12) {
    width = U16(data + 4), height = int16_t(U16(data + 6)), bpp = U16(data + 10), entry = 3;
  } else if (hsize >= 40 && hsize <= 124) {
    if (size < hsize) return kShort;
    width = int32_t(U32(data + 4)), height = int32_t(U32(data + 8));
    bpp = U16(data + 14), compression = U32(data + 16), used = U32(data + 32);
  } else {
    return kBadHeader;
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (icon) height /= 2;
  if (width <= 0 || height <= 0) return kBadHeader;
  if (!SizeAllowed(width, height)) return kTooLarge;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return kUnsupported;
  const bool rle = (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4);
  if (compression != 0 && !(compression == 3 && bpp == 32) && !rle) return kUnsupported;
  if (rle && icon) return kUnsupported;
  const size_t colours = bpp <= 8 ? (used ? std::min<size_t>(used, 256) : (size_t(1) << bpp)) : 0;
  const size_t tableAt = hsize + (compression == 3 && hsize == 40 ? 12 : 0);
  if (tableAt + colours * entry > size) return kShort;
  const size_t rowBytes = ((size_t(width) * bpp + 31) / 32) * 4;
  const size_t start = pixelOffset ? pixelOffset : tableAt + colours * entry;
  const size_t maskRow = ((size_t(width) + 31) / 32) * 4;
  const size_t need = rle ? 0 : rowBytes * size_t(height) + (icon ? maskRow * size_t(height) : 0);
  if (start > size || size - start < need) return kShort;

  const bool indexed = bpp <= 8 && !icon;
  if (TStatus s = Allocate(out, int32_t(width), int32_t(height), indexed ? 8 : 24); s != kOk) return s;
  uint8_t pal[768] = {};
  for (size_t i = 0; i < colours; ++i) {
    const uint8_t* c = data + tableAt + i * entry;
    pal[i * 3] = c[2], pal[i * 3 + 1] = c[1], pal[i * 3 + 2] = c[0];
  }
  std::memcpy(out.palette.data(), pal, sizeof pal);
  out.monochrome = bpp == 1;
  if (rle) return DecodeRle(data + start, size - start, bpp, width, height, topDown, out.pixels);
  for (int64_t y = 0; y < height; ++y) {
    const int64_t fileRow = topDown ? y : height - 1 - y;
    const uint8_t* row = data + start + size_t(fileRow) * rowBytes;
    const uint8_t* mask = icon ? data + start + rowBytes * size_t(height) + size_t(fileRow) * maskRow : nullptr;
    for (int64_t x = 0; x < width; ++x) {
      uint8_t r, g, b, index = 0;
      bool clear = mask && (mask[x / 8] >> (7 - x % 8) & 1);
      if (bpp <= 8) {
        const size_t bit = size_t(x) * bpp;
        index = uint8_t((row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1));
        r = pal[index * 3], g = pal[index * 3 + 1], b = pal[index * 3 + 2];
      } else {
        const uint8_t* p = row + size_t(x) * (bpp / 8);
        b = p[0], g = p[1], r = p[2];
        if (bpp == 32 && icon) {
          const unsigned a = p[3];
          r = uint8_t((r * a + 255 * (255 - a)) / 255), g = uint8_t((g * a + 255 * (255 - a)) / 255),
          b = uint8_t((b * a + 255 * (255 - a)) / 255);
        }
      }
      if (clear) r = g = b = 255;
      const size_t at = size_t(y) * size_t(width) + size_t(x);
      if (indexed) {
        out.pixels[at] = index;
      } else {
        out.pixels[at * 3] = r, out.pixels[at * 3 + 1] = g, out.pixels[at * 3 + 2] = b;
      }
    }
  }
  return kOk;
}

}  // namespace

TStatus ReadBmp(const uint8_t* data, size_t size, TRaster& out) {
  out = TRaster{};
  if (size < 2 || data[0] != 'B' || data[1] != 'M') return size < 2 ? kShort : kBadHeader;
  if (size < 14 + 12) return kShort;
  const uint32_t offset = U32(data + 10);
  if (offset < 14 + 12 || offset > size) return offset > size ? kShort : kBadHeader;
  TStatus s = ReadDib(data + 14, size - 14, offset - 14, false, out);
  if (s != kOk) out = TRaster{};
  return s;
}

TStatus ReadIco(const uint8_t* data, size_t size, TRaster& out) {
  out = TRaster{};
  if (size < 6) return kShort;
  if (U16(data) != 0 || (U16(data + 2) != 1 && U16(data + 2) != 2)) return kBadHeader;
  const uint16_t count = U16(data + 4);
  if (count == 0) return kBadHeader;
  if (size < 6 + size_t(count) * 16) return kShort;
  // The largest image of the directory (0 in a size byte means 256).
  size_t best = 0;
  uint32_t bestArea = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + size_t(i) * 16;
    const uint32_t w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    if (w * h > bestArea) bestArea = w * h, best = i;
  }
  const uint8_t* e = data + 6 + best * 16;
  const uint32_t bytes = U32(e + 8), at = U32(e + 12);
  if (at > size || bytes > size - at) return kShort;
  const uint8_t* img = data + at;
  TStatus s;
  if (bytes >= 8 && std::memcmp(img, "\x89PNG", 4) == 0)
    s = ReadPng(img, bytes, out);
  else
    s = ReadDib(img, bytes, 0, true, out);
  if (s != kOk) out = TRaster{};
  return s;
}

std::vector<uint8_t> WriteBmp(const TRaster& r) {
  const bool indexed = r.bits == 8;
  const uint16_t bpp = indexed ? (r.monochrome ? 1 : 8) : 24;
  const uint32_t colours = indexed ? (bpp == 1 ? 2 : 256) : 0;
  const size_t rowBytes = ((size_t(r.width) * bpp + 31) / 32) * 4;
  const uint32_t offset = 14 + 40 + colours * 4;
  std::vector<uint8_t> v;
  v.reserve(offset + rowBytes * size_t(r.height));
  v.push_back('B'), v.push_back('M');
  Put32(v, uint32_t(offset + rowBytes * size_t(r.height)));
  Put32(v, 0), Put32(v, offset);
  Put32(v, 40), Put32(v, uint32_t(r.width)), Put32(v, uint32_t(r.height));
  Put16(v, 1), Put16(v, bpp), Put32(v, 0), Put32(v, uint32_t(rowBytes * size_t(r.height)));
  Put32(v, 3780), Put32(v, 3780), Put32(v, colours), Put32(v, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    v.push_back(r.palette[i * 3 + 2]), v.push_back(r.palette[i * 3 + 1]), v.push_back(r.palette[i * 3]);
    v.push_back(0);
  }
  std::vector<uint8_t> row(rowBytes);
  for (int32_t y = r.height - 1; y >= 0; --y) {
    std::fill(row.begin(), row.end(), 0);
    const uint8_t* src = r.pixels.data() + size_t(y) * size_t(r.RowBytes());
    for (int32_t x = 0; x < r.width; ++x) {
      if (bpp == 1) {
        if (src[x] & 1) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
      } else if (bpp == 8) {
        row[size_t(x)] = src[x];
      } else {
        row[size_t(x) * 3] = src[x * 3 + 2], row[size_t(x) * 3 + 1] = src[x * 3 + 1], row[size_t(x) * 3 + 2] = src[x * 3];
      }
    }
    v.insert(v.end(), row.begin(), row.end());
  }
  return v;
}

}  // namespace image
