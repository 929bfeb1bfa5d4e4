// Picture raster output: the streamed POF path and the bitmap path.

#include "pictures/picraster.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "pictures/picfile.h"
#include "pictures/picmsgs.h"
#include "pictures/pof/pof.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

// Runs of pixels that differ from the key go out; the key's pixels leave
// the window as it is.
void PutRuns(IPictureSink& sink, int32_t x, int32_t y, const std::vector<uint8_t>& row, bool transparent,
             uint8_t key) {
  const int32_t n = int32_t(row.size());
  if (!transparent) {
    sink.PutRow(x, y, n, row.data());
    return;
  }
  for (int32_t i = 0; i < n;) {
    while (i < n && row[size_t(i)] == key) ++i;
    int32_t j = i;
    while (j < n && row[size_t(j)] != key) ++j;
    if (j > i) sink.PutRow(x + i, y, j - i, row.data() + i);
    i = j;
  }
}

int32_t DrawPof(IPictureSink& sink, const TPictureRasterArgs& a, std::string* error) {
  int16_t s = a.scale == 0 ? 1 : a.scale > kMaxPictureScale ? kMaxPictureScale : a.scale;
  const std::string native = plat::OsPath(a.file);
  pof::TPofInfo info;
  if (image::TStatus st = pof::PofProbeFile(native, info); st != image::kOk) {
    if (error) *error = PictureErrorText(st, a.file);
    return -1;
  }
  const int64_t w = info.width, h = info.height;
  const int64_t k = s < 0 ? -int64_t(s) : 0;
  const int64_t sw = s > 0 ? w * s : w / k, sh = s > 0 ? h * s : h / k;
  // Window columns x..R and rows y..T (T the top row).
  const int64_t R = a.x + sw - 1, T = a.y + sh - 1;
  if (sw <= 0 || sh <= 0 || R < 0 || a.x >= a.areaWidth || T < 0 || a.y >= a.areaHeight) return 0;
  const int64_t x0 = std::max<int64_t>(0, a.x), x1 = std::min<int64_t>(R, a.areaWidth - 1);
  const int64_t y0 = std::max<int64_t>(0, a.y), y1 = std::min<int64_t>(T, a.areaHeight - 1);

  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenFileStreamNative(native, "rb"), &std::fclose);
  std::FILE* const f = file.get();
  // n bytes at pos of the file; false when the file ends before them.
  const auto readAt = [f](int64_t pos, void* buf, size_t n) {
    return std::fseek(f, long(pos), SEEK_SET) == 0 && std::fread(buf, 1, n, f) == n;
  };
  if (!f) {
    if (error) *error = PictureErrorText(image::kNoFile, a.file);
    return -1;
  }
  const bool ownPalette = a.ownPalette && !info.packed;
  if (ownPalette && a.deviceColours > 16) {
    uint8_t pal[pof::kPaletteBytes];
    if (!readAt(pof::kHeaderBytes, pal, sizeof pal)) {
      if (error) *error = PictureErrorText(image::kShort, a.file);
      return -1;
    }
    for (int i = 16; i < 256; ++i) sink.SetPaletteEntry(i, pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
    sink.RealizePalette();
  }
  // Source columns of the visible window columns, 0-based, mirrored when asked.
  auto sourceCol = [&](int64_t X) {
    const int64_t c = s > 0 ? (X - a.x) / s : (X - a.x) * k;
    return a.mirror ? w - 1 - c : c;
  };
  const int64_t c0 = std::min(sourceCol(x0), sourceCol(x1)), c1 = std::max(sourceCol(x0), sourceCol(x1));
  const int64_t rowBytes = info.RowBytes();
  const int64_t b0 = info.packed ? c0 / 8 : c0, b1 = info.packed ? c1 / 8 : c1;
  std::vector<uint8_t> raw, out;
  try {
    raw.resize(size_t(b1 - b0 + 1));
    out.resize(size_t(x1 - x0 + 1));
  } catch (const std::bad_alloc&) {
    if (error) *error = PictureErrorText(image::kNoMemory, a.file);
    return -2;
  }
  uint8_t key = 0;
  if (a.transparent) {
    uint8_t first = 0;
    readAt(info.dataOffset, &first, 1);
    // Packed files: the lowest bit of the first byte; palette files: the
    // top-left pixel.
    key = info.packed ? uint8_t((first & 1) ^ (a.invert ? 1 : 0)) : first;
  }
  int64_t loaded = -1;
  for (int64_t Y = y1; Y >= y0; --Y) {
    const int64_t r = s > 0 ? (T - Y) / s : (T - Y) * k;  // source row from the top
    if (r >= h) break;
    if (r != loaded) {
      if (loaded >= 0 && s > 0 && sink.UserBreak()) return 1;
      if (!readAt(info.dataOffset + r * rowBytes + b0, raw.data(), raw.size())) {
        if (error) *error = PictureErrorText(image::kShort, a.file);
        return -1;
      }
      loaded = r;
      for (int64_t X = x0; X <= x1; ++X) {
        const int64_t c = sourceCol(X);
        uint8_t v;
        if (info.packed) {
          v = uint8_t((raw[size_t(c / 8 - b0)] >> (7 - c % 8)) & 1);
          if (a.invert) v ^= 1;
        } else {
          v = raw[size_t(c - b0)];
          if (ownPalette && v < 16) v = 16;
        }
        out[size_t(X - x0)] = v;
      }
    }
    PutRuns(sink, int32_t(x0), int32_t(Y), out, a.transparent, key);
    if (s < 0 && sink.UserBreak()) return 1;
  }
  return 0;
}

uint32_t Pack(const image::TRaster& r, int32_t x, int32_t y) {
  uint8_t cr, cg, cb;
  r.Rgb(x, y, cr, cg, cb);
  return uint32_t(cr) << 16 | uint32_t(cg) << 8 | cb;
}

int32_t DrawBitmap(IPictureSink& sink, const TPictureRasterArgs& a, std::string* error) {
  const image::TRaster* b = a.bitmap;
  if (!b || b->width <= 0 || b->height <= 0) return -1;
  const int64_t W = std::abs(a.width), H = std::abs(a.height);
  if (W == 0 || H == 0) return 0;
  // The visible part of the picture's window rectangle.
  const int64_t x0 = std::max<int64_t>(0, a.x), x1 = std::min<int64_t>(a.x + W - 1, a.areaWidth - 1);
  const int64_t y0 = std::max<int64_t>(0, a.y), y1 = std::min<int64_t>(a.y + H - 1, a.areaHeight - 1);
  if (x0 > x1 || y0 > y1) return 0;
  const int64_t vw = x1 - x0 + 1, vh = y1 - y0 + 1;
  std::vector<uint32_t> px, under;
  try {
    px.resize(size_t(vw * vh));
    if (a.transparent) under.resize(px.size());
  } catch (const std::bad_alloc&) {
    if (error) *error = PictureMessage(a.transparent ? kMsgPicMaskMemory : kMsgPicNoMemory);
    return -2;
  }
  if (a.transparent && !sink.GetRgb(int32_t(x0), int32_t(y0), int32_t(vw), int32_t(vh), under.data())) {
    if (error) *error = PictureMessage(kMsgPicMaskMemory);
    return -2;
  }
  const uint32_t key = Pack(*b, 0, b->height - 1);  // the bottom-left pixel
  // Each window pixel takes the source pixel under its centre.
  for (int64_t Y = y1, row = 0; Y >= y0; --Y, ++row) {
    int64_t sy = ((a.y + H - 1 - Y) * 2 + 1) * b->height / (2 * H);
    if (a.mirror == 1) sy = b->height - 1 - sy;
    for (int64_t X = x0; X <= x1; ++X) {
      int64_t sx = ((X - a.x) * 2 + 1) * b->width / (2 * W);
      if (a.mirror == 2) sx = b->width - 1 - sx;
      const size_t at = size_t(row * vw + (X - x0));
      const uint32_t c = Pack(*b, int32_t(sx), int32_t(sy));
      px[at] = a.transparent && c == key ? under[at] : c;
    }
  }
  sink.PutRgb(int32_t(x0), int32_t(y0), int32_t(vw), int32_t(vh), px.data(), a.invert);
  return 0;
}

}  // namespace

bool ClipRange(int32_t& start, int32_t& end, int32_t low, int32_t high, int32_t& cutLow, int32_t& cutHigh) {
  cutLow = start < low ? low - start : 0;
  cutHigh = end > high ? end - high : 0;
  start += cutLow;
  end -= cutHigh;
  return cutLow > 0 || cutHigh > 0;
}

int32_t DrawPictureRaster(IPictureSink& sink, const TPictureRasterArgs& a, std::string* error) {
  if (error) error->clear();
  if (IsPofName(a.file)) return DrawPof(sink, a, error);
  return DrawBitmap(sink, a, error);
}
