// B63: the macro form of the picture output at a window position.
//
// Arguments, as the macro writes them: a, b (the window position of the
// picture's lower-left pixel, kernel window coordinates, rows growing
// downwards: the picture rises from it), c (the device's
// colour count: a value of 0 or less takes the device's own; an own palette
// applies only above 16), the file name (a bare string address), own
// palette (bool), d (the pixel scale for rows and columns: 0 is 1, above 27
// is 27, a negative value shrinks), transparent (bool). The result is 0
// when drawn, -1 when the file is missing or cannot be read.
//
// A POF file takes the POF path. Any other picture the image reader knows
// (bitmap, JPEG, PNG, TIFF) is drawn through the bitmap path at its own
// size times the scale, with the bottom-left pixel as the transparent key.
// The picture routine's slot -1 would refuse such a file; showing it is
// what a user expects of a picture and breaks no macro.
#include "pictures/picmacro.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "kernel/expansion/redraw/screenport.h"
#include "macro/builtins.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "pictures/picdisplay.h"
#include "pictures/picfile.h"
#include "pictures/picraster.h"
#include "pictures/pof/pof.h"
#include "platform/image/image.h"
#include "platform/sys/paths.h"

namespace {

constexpr int16_t kDeviceColours = 256;  // the work window's own count

int64_t Scaled(int64_t n, int16_t s) { return s > 0 ? n * s : n / -int64_t(s); }

void B63(int16_t&) {
  const bool transparent = VmPopBool();
  int16_t scale = VmPopInt16();
  const bool ownPalette = VmPopBool();
  Str255 raw;
  VmPopStrAddr(raw, 255);
  const int16_t colours = VmPopInt16(), y = VmPopInt16(), x = VmPopInt16();
  if (VmStopped()) return;
  if (scale == 0) scale = 1;
  if (scale > kMaxPictureScale) scale = kMaxPictureScale;
  if (scale < -kMaxPictureScale) scale = -kMaxPictureScale;
  TPictureRasterArgs a;
  a.x = x, a.y = y;
  int16_t aw = 0, ah = 0;
  ScreenPort().AreaSize(aw, ah);
  a.areaWidth = aw, a.areaHeight = ah;
  a.deviceColours = colours > 0 ? colours : kDeviceColours;
  a.file = MacroFileName(raw.view());
  a.ownPalette = ownPalette;
  a.scale = scale;
  a.transparent = transparent;
  image::TRaster pic;
  int64_t height = 0;
  if (IsPofName(a.file)) {
    pof::TPofInfo info;
    if (pof::PofProbeFile(plat::OsPath(a.file), info) != image::kOk) {
      VmPushInt(-1);
      return;
    }
    height = Scaled(info.height, scale);
  } else {
    if (image::ReadImageFile(plat::OsPath(a.file), pic) != image::kOk || pic.width <= 0 || pic.height <= 0) {
      VmPushInt(-1);
      return;
    }
    a.bitmap = &pic;
    a.width = int32_t(Scaled(pic.width, scale));
    a.height = int32_t(height = Scaled(pic.height, scale));
  }
  // Window rows grow downwards: the picture rises from its lower-left pixel
  // and is turned upright, as the drawing's pictures are.
  a.y = int32_t(y - height + 1);
  a.mirror = 1;
  const int32_t r = DrawPictureRaster(DevicePictureSink(), a);
  VmPushInt(r < 0 ? -1 : 0);
}

using enum VmTable;
const TVmBuiltin kPictureBuiltins[] = {
    {B, 63, B63, "DrawPictureRasterAt"},
};

}  // namespace

void RegisterPictureMacroBuiltins() { VmRegisterBuiltins(kPictureBuiltins, int(std::size(kPictureBuiltins))); }
