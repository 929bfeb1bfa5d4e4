// The background colour and the station's palette file.
#include "app/ui/backcolour.h"

#include <cstdio>

#include "shell/gdtcall.h"
#include "kernel/base/globals.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "platform/sys/files.h"

namespace {
constexpr uint32_t kRedrawAfterPalette = kRedrawSymPage | kRedrawFlush | kRedrawOverview | kRedrawQuickView;
}

bool& PicturesAdaptPalette() {
  static bool on = true;
  return on;
}

bool SavePaletteFile(const std::string& fileName) {
  if (!Palette) return false;
  std::string text;
  for (int i = 0; i < 256; ++i) {
    uint8_t r = 0, g = 0, b = 0;
    PaletteGetRGB(i, r, g, b);
    // The longest line, "255 255 255" with its line end, takes 13 characters and a terminator, so
    // 24 bytes are enough.
    char line[24];
    std::snprintf(line, sizeof line, "%d %d %d\r\n", r, g, b);
    text += line;
  }
  const std::string temp = fileName + ".new";
  const plat::FileHandle h =
      plat::CreateFile(temp, plat::kAccessWrite, plat::kShareNone, plat::Disposition::CreateAlways);
  if (h == plat::kInvalidHandle) return false;
  uint32_t written = 0;
  // A short write counts as a failure too, and the flush comes before the rename, so the old
  // palette is replaced only by data already written out.
  const bool ok = plat::WriteFile(h, text.data(), uint32_t(text.size()), &written) && written == text.size() &&
                  plat::FlushFileBuffers(h);
  plat::CloseHandle(h);
  if (!ok || !plat::MoveFile(temp, fileName, true)) {
    plat::DeleteFile(temp);
    return false;
  }
  return true;
}

std::string StationPaletteFile() {
  std::string name = KernelGlobals ? KernelGlobals->GraficRgb.str() : std::string();
  if (name.empty()) {
    name = "DEFAULT";
    if (KernelGlobals) KernelGlobals->GraficRgb = name;
  }
  return ProgramFolder() + "INIT/" + name + ".RGB";
}

void ApplyBackgroundColour(uint8_t red, uint8_t green, uint8_t blue) {
  const bool device = CurrentDevice() != nullptr;
  auto set = [device](int i, uint8_t r, uint8_t g, uint8_t b) {
    if (device) {
      GdtSetPaletteRgb(int16_t(i), r, g, b);
      GdtRealizePalette();
    }
    PaletteSetRed(i, r);
    PaletteSetGreen(i, g);
    PaletteSetBlue(i, b);
  };
  set(0, red, green, blue);
  // Starts at 1, since entry 0 now holds the background itself. With a new background of 255, 255,
  // 0 an entry of 255, 255, 0 becomes 0, 0, 255.
  for (int i = 1; i <= 15; ++i) {
    uint8_t r = 0, g = 0, b = 0;
    PaletteGetRGB(i, r, g, b);
    if (r == red && g == green && b == blue) set(i, uint8_t(255 - red), uint8_t(255 - green), uint8_t(255 - blue));
  }
  const std::string file = StationPaletteFile();
  // The folder has to exist before the file is created in it; the result is not looked at, because
  // a folder already there serves as well.
  plat::CreateDirectory(ProgramFolder() + "INIT");
  // A failed save skips only the reading back: the colours set above stay in force and the redraw
  // is still requested.
  if (SavePaletteFile(file)) LoadPaletteFile(Str255(file));
  RequestRedraw(kRedrawAfterPalette);
}
