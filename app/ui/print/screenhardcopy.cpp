// Screen hardcopies (screenhardcopy.h): printed, written as bitmap files or
// copied to the clipboard.
#include "app/ui/print/screenhardcopy.h"

#include <algorithm>
#include <vector>

#include "shell/crtio.h"
#include "shell/libbindings.h"
#include "shell/plotdev.h"
#include "app/ui/screenrect.h"
#include "commands/dimsym/screenpicture.h"
#include "commands/view3d/shadecmds.h"
#include "drivers/include/prnout.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "output/penfiles.h"
#include "output/plotjob.h"
#include "platform/image/image.h"

namespace {

// The hourglass for the length of one output, also when it fails.
struct TBusy {
  TBusy() { BusyCursorOn(); }
  ~TBusy() { BusyCursorOff(); }
};

TScreenArea Area(int i) { return KernelGlobals ? KernelGlobals->ScreenAreas[i] : TScreenArea{0, 0, 0, 0}; }

int16_t AreaHeight(const TScreenArea& a) { return int16_t(std::abs(a.y2 - a.y1) + 1); }

bool PageShown() { return KernelGlobals && KernelGlobals->SymPageShown; }

// The drawing's area: area 2 while the library page takes area 3 beside it.
TScreenArea DrawArea() { return Area(PageShown() ? 2 : 1); }

int16_t OutputArea(const TScreenArea& a, int16_t mode, const std::string& fileName, bool twoColour, bool invert,
                   int16_t printOptions, int16_t printFlag, int16_t refHeight) {
  return ScreenAreaOutput(mode, fileName, a.x1, a.y1, a.x2, a.y2, twoColour, invert, printOptions, printFlag,
                          refHeight);
}

// The rectangle as a bitmap file: colour pictures as 24 bits, the two-colour
// form as one bit a pixel with black and white.
int16_t SaveBitmap(const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool twoColour,
                   bool invert) {
  gdi::HBITMAP b = ScreenRectBitmap(x1, y1, x2, y2, invert, twoColour);
  if (!b) return -1;
  const gdi::SIZE size = gdi::GetBitmapSize(b);
  std::vector<uint32_t> pixels;
  const bool read = gdi::GetBitmapPixels(b, &pixels);
  gdi::DeleteObject(b);
  image::TRaster r;
  if (!read || image::Allocate(r, size.cx, size.cy, twoColour ? 8 : 24) != image::kOk) return -1;
  if (twoColour) {
    r.monochrome = true;
    r.palette.fill(0);
    r.palette[3] = r.palette[4] = r.palette[5] = 255;  // 0 black, 1 white
  }
  for (size_t i = 0; i < size_t(size.cx) * size_t(size.cy); ++i) {
    const uint32_t c = pixels[i] & 0xFFFFFFu;
    if (twoColour) {
      r.pixels[i] = c == 0xFFFFFFu ? 1 : 0;
    } else {
      r.pixels[i * 3] = uint8_t(c >> 16), r.pixels[i * 3 + 1] = uint8_t(c >> 8), r.pixels[i * 3 + 2] = uint8_t(c);
    }
  }
  return image::WriteWholeFile(fileName, image::WriteBmp(r)) == image::kOk ? 0 : -1;
}

// A print job named after the drawing in the folder of path entry 9, the
// rectangle printed into it as a bitmap.
int16_t Print(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool invert, int16_t printOptions, int16_t printFlag,
              int16_t refHeight) {
  if (!PlotDll() && (PlotDllOpen() != 0 || !PlotDll())) {
    EndPrinting(1);
    return -1;
  }
  const std::string name = Dwg() ? std::string(Dwg()->name.view()) : std::string();
  uint8_t doc[256] = {}, folder[256] = {};
  StrFromView(doc, 255, name.empty() ? std::string("screen") : name);
  StrFromView(folder, 255, PathFolder(9));
  int16_t status = 1;
  StartPrinting(nullptr, printOptions, printOptions, PlotDevice().PlotResolution, doc, folder, &status);
  int16_t result = -1;
  if (status == 0) result = ScreenRectPrint(x1, y1, x2, invert, false, printFlag, refHeight, y2);
  EndPrinting(result == 0 ? 0 : 1);
  if (PlotSettings().oldStyle) PlotDllClose();
  return result;
}

}  // namespace

int16_t ScreenAreaOutput(int16_t mode, const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         bool twoColour, bool invert, int16_t printOptions, int16_t printFlag, int16_t refHeight) {
  TBusy busy;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  switch (mode) {
    case kHardcopyPrint: return Print(x1, y1, x2, y2, invert, printOptions, printFlag, refHeight);
    case kHardcopyBitmap: return SaveBitmap(fileName, x1, y1, x2, y2, twoColour, invert);
    case kHardcopyClipboard: return ScreenRectToClipboard(x1, y1, x2, invert, y2);
    default: return 0;
  }
}

int16_t PrintScreenRect(int16_t mode, const std::string& fileName, int32_t, bool twoColour, bool invert, double,
                        int16_t printOptions, int16_t printFlag) {
  const TScreenArea a = Area(0);
  return OutputArea(a, mode, fileName, twoColour, invert, printOptions, printFlag, AreaHeight(a));
}

int16_t PrintDrawArea(int16_t mode, const std::string& fileName, int32_t, bool twoColour, bool invert, double,
                      int16_t printOptions, int16_t printFlag) {
  const TScreenArea a = DrawArea();
  return OutputArea(a, mode, fileName, twoColour, invert, printOptions, printFlag, AreaHeight(a));
}

int16_t PrintWindowRect(int16_t mode, const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        int32_t, bool twoColour, bool invert, double, int16_t printOptions, int16_t printFlag) {
  const TScreenArea a = DrawArea();
  const int16_t left = std::min(a.x1, a.x2), bottom = std::min(a.y1, a.y2);
  return ScreenAreaOutput(mode, fileName, int16_t(left + x1), int16_t(bottom + y1), int16_t(left + x2),
                          int16_t(bottom + y2), twoColour, invert, printOptions, printFlag, AreaHeight(a));
}

int16_t PrintViewRect(int16_t mode, const std::string& fileName, int32_t, bool twoColour, bool invert, double,
                      int16_t printOptions, int16_t printFlag) {
  if (!PageShown()) return -1;
  return OutputArea(Area(3), mode, fileName, twoColour, invert, printOptions, printFlag, AreaHeight(DrawArea()));
}

int16_t PrintMarkedRect(int16_t mode, const std::string& fileName, int32_t, bool twoColour, bool invert, double,
                        int16_t printOptions, int16_t printFlag) {
  if (!KernelGlobals || !KernelGlobals->MarkedRectValid) return -1;
  return OutputArea(KernelGlobals->MarkedRect, mode, fileName, twoColour, invert, printOptions, printFlag,
                    AreaHeight(DrawArea()));
}

int16_t PrintAreaRelative(int16_t mode, const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          int32_t, bool twoColour, bool invert, double, int16_t printOptions, int16_t printFlag) {
  // Screen y runs upwards: the area's top row is its larger y.
  const TScreenArea a = Area(1);
  const int16_t left = std::min(a.x1, a.x2), top = std::max(a.y1, a.y2);
  return ScreenAreaOutput(mode, fileName, int16_t(left + x1), int16_t(top - y1), int16_t(left + x2),
                          int16_t(top - y2), twoColour, invert, printOptions, printFlag, AreaHeight(a));
}

int32_t PrintModeCode() {
  const TPlotSettings& s = PlotSettings();
  const int16_t model = s.matrixLanguage >= 2 && s.matrixLanguage <= 4 ? int16_t(s.matrixLanguage - 1) : 0;
  return int32_t(uint32_t(uint16_t(s.matrixPort)) << 16 | uint16_t(model));
}

void ScreenHardcopyInstall() {
  CrtSetScreenPrint([](const std::string& fileName) {
    PrintScreenRect(kHardcopyBitmap, fileName, PrintModeCode(), false, false, 0, 1, 0);
  });
  // The shaded picture of command 1074: a bitmap file, neither reduced nor
  // inverted, option word 1 and print flag 0 (used only when printing).
  SetScreenAreaSaver([](bool wholeScreen, const std::string& fileName) -> int16_t {
    return wholeScreen ? PrintScreenRect(kHardcopyBitmap, fileName, PrintModeCode(), false, false, 0, 1, 0)
                       : PrintDrawArea(kHardcopyBitmap, fileName, PrintModeCode(), false, false, 0, 1, 0);
  });
  // The screen picture command: the swap switch inverts, the print factor is
  // the job's scale, fitting to the page width the print flag.
  SetScreenPictureOutput([](int16_t area, int16_t mode, const std::string& fileName, bool swap, bool twoColour,
                            bool fit, int16_t factor, const int16_t r[4]) -> int16_t {
    const int32_t code = PrintModeCode();
    const int16_t flag = fit ? 1 : 0;
    switch (area) {
      case kPictureAreaWindow:
        return PrintWindowRect(mode, fileName, r[0], r[1], r[2], r[3], code, twoColour, swap, 0, factor, flag);
      case kPictureAreaPage: return PrintViewRect(mode, fileName, code, twoColour, swap, 0, factor, flag);
      default: return PrintDrawArea(mode, fileName, code, twoColour, swap, 0, factor, flag);
    }
  });
}
