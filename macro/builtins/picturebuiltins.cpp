// Picture built-ins: the size of a picture file, a bitmap file put on the
// work window as it is or fitted to a width, and a rectangle of the work window saved as a bitmap file.
// The screen holds palette indices: a saved bitmap carries the palette with
// them, a bitmap put on the screen takes each colour's nearest palette entry.
// Saving a file goes through MacroMayChange (confine.h).
#include <algorithm>
#include <array>
#include <utility>
#include <iterator>
#include <string>
#include <vector>

#include "shell/gdtcall.h"
#include "kernel/base/fileio.h"
#include "macro/builtins.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "platform/image/image.h"
#include "platform/sys/paths.h"

namespace {

// A file name as the macro holds it (the drawing's code page) made the
// program's file name.
Str255 PopFileName() {
  Str255 s;
  VmPopStrAddr(s, 255);
  return Str255(MacroFileName(s.view()));
}

// The name with its extension changed to ".bmp" (added when it has none).
std::string BmpName(const Str255& name) {
  std::string s(name.view());
  const size_t slash = s.find_last_of("/\\");
  const size_t dot = s.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.resize(dot);
  return s + ".bmp";
}

bool ReadPicture(const std::string& name, image::TRaster& r) {
  std::vector<uint8_t> bytes;
  return image::ReadWholeFile(plat::OsPath(name), bytes) == image::kOk &&
         image::ReadBmp(bytes.data(), bytes.size(), r) == image::kOk;
}

// B60: string file (address), var integers w, h -> 0, or -1 for a missing or unreadable file.
void B60(int16_t&) {
  const int32_t hAt = VmPopLong(), wAt = VmPopLong();
  const Str255 name = PopFileName();
  if (VmStopped()) return;
  int16_t w = 0, h = 0, r = -1;
  if (image::FormatOfName(name.str()) == image::kFmtPof) {
    FileCtl f;
    uint8_t head[4] = {};
    if (FOpenHandle(f, name.view(), 0) == 0) {
      if (FReadBlock(f, head, 4) == 0) {
        w = int16_t(head[0] | head[1] << 8), h = int16_t(head[2] | head[3] << 8);
        r = 0;
      }
      FCloseHandle(f);
    }
  } else {
    image::TRaster pic;
    if (ReadPicture(name.str(), pic)) w = int16_t(pic.width), h = int16_t(pic.height), r = 0;
  }
  VmPokeInt(wAt, w);
  VmPokeInt(hAt, h);
  VmPushInt(r);
}

std::array<uint8_t, 768> ScreenPalette() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < 256; ++i) {
    int16_t r = 0, g = 0, b = 0;
    GdtGetPaletteRgb(int16_t(i), r, g, b);
    p[size_t(3 * i)] = uint8_t(r), p[size_t(3 * i + 1)] = uint8_t(g), p[size_t(3 * i + 2)] = uint8_t(b);
  }
  return p;
}

uint8_t Nearest(const std::array<uint8_t, 768>& p, uint8_t r, uint8_t g, uint8_t b) {
  int best = 0, bestDist = 1 << 30;
  for (int i = 0; i < 256 && bestDist > 0; ++i) {
    const int dr = p[size_t(3 * i)] - r, dg = p[size_t(3 * i + 1)] - g, db = p[size_t(3 * i + 2)] - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) best = i, bestDist = d;
  }
  return uint8_t(best);
}

// The picture put on the screen with its top left corner at (x, y), drawn
// w x h pixels (each screen pixel takes the nearest picture pixel).
void PutPicture(const image::TRaster& pic, int16_t x, int16_t y, int32_t w, int32_t h) {
  const std::array<uint8_t, 768> screen = ScreenPalette();
  // A palette picture maps its 256 entries once; a colour picture each pixel.
  std::array<uint8_t, 256> map{};
  if (pic.bits == 8)
    for (int i = 0; i < 256; ++i)
      map[size_t(i)] =
          Nearest(screen, pic.palette[size_t(3 * i)], pic.palette[size_t(3 * i + 1)], pic.palette[size_t(3 * i + 2)]);
  std::vector<uint8_t> row(static_cast<size_t>(w));
  for (int32_t ry = 0; ry < h; ++ry) {
    const int32_t py = int32_t(int64_t(ry) * pic.height / h);
    for (int32_t rx = 0; rx < w; ++rx) {
      const int32_t px = int32_t(int64_t(rx) * pic.width / w);
      if (pic.bits == 8) {
        row[size_t(rx)] = map[pic.pixels[size_t(py * pic.width + px)]];
      } else {
        uint8_t r, g, b;
        pic.Rgb(px, py, r, g, b);
        row[size_t(rx)] = Nearest(screen, r, g, b);
      }
    }
    GdtPutBits(x, int16_t(y + ry), int16_t(x + w - 1), int16_t(y + ry), row.data());
  }
}

// B61: integers x, y, spare, string file (address) -> 0. The bitmap's top
// left corner goes to pixel (x, y).
void B61(int16_t&) {
  const Str255 name = PopFileName();
  VmPopInt16();
  const int16_t y = VmPopInt16(), x = VmPopInt16();
  if (VmStopped()) return;
  image::TRaster pic;
  if (ReadPicture(BmpName(name), pic)) PutPicture(pic, x, y, pic.width, pic.height);
  VmPushInt(0);
}

// B63 (a picture at a window position) draws through the picture output and
// is registered by the pictures (pictures/picmacro.cpp).

// B62: integers x1, y1, x2, y2, v, string file (address) -> 0 saved, -1
// refused or not written.
void B62(int16_t&) {
  const Str255 name = PopFileName();
  VmPopInt16();
  int16_t y2 = VmPopInt16(), x2 = VmPopInt16(), y1 = VmPopInt16(), x1 = VmPopInt16();
  if (VmStopped()) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const std::string file = BmpName(name);
  image::TRaster pic;
  if (!MacroMayChange(Str255(file)) || image::Allocate(pic, x2 - x1 + 1, y2 - y1 + 1, 8) != image::kOk) {
    VmPushInt(-1);
    return;
  }
  pic.palette = ScreenPalette();
  for (int32_t py = 0; py < pic.height; ++py)
    GdtGetBits(x1, int16_t(y1 + py), x2, int16_t(y1 + py), pic.pixels.data() + py * pic.width);
  VmPushInt(image::WriteWholeFile(plat::OsPath(file), image::WriteBmp(pic)) == image::kOk ? 0 : -1);
}

using enum VmTable;
const TVmBuiltin kPictureBuiltins[] = {
    {B, 60, B60, "PictureSize"},
    {B, 61, B61, "BitmapToScreen"},
    {B, 62, B62, "ScreenToBitmap"},
};

}  // namespace

void VmRegisterPictureBuiltins() { VmRegisterBuiltins(kPictureBuiltins, int(std::size(kPictureBuiltins))); }
