// The picture stamp (command 1099).
//
// States: 1 the menu (F1 a picture file, F2 the symbol library, F4 paint,
// F5 erase), 2 the file selection, 3 the picture's rectangle hangs at the
// cursor (PgUp and PgDn enlarge and reduce, F1 transparency, F6..F8 the
// mirror options) until a click, 4 the picture is stamped there; 11 the
// symbol library; 21 the brush size, 22 blocks painted or erased at clicks.

#include "pictures/stampcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/screenport.h"
#include "pictures/picdisplay.h"
#include "pictures/placecmd.h"
#include "pictures/picfile.h"
#include "pictures/picraster.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMenuStamp = 865, kMenuPictures = 751;
constexpr int16_t kPromptMenu = 2193, kPromptPlace = 1975, kPromptBrush = 2353, kPromptPaint = 2354;
constexpr int16_t kKeyFile = 4106, kKeyLibrary = 4107, kKeyPaint = 4132, kKeyErase = 4133;
constexpr int16_t kKeyTransparent = 4012, kKeyMirror1 = 4108, kKeyMirror3 = 4114;
// The second mirror's key (message 4193 is the placement's transparency key).
constexpr int16_t kKeyMirror2 = 8892;
// Each number is the switched-on text, and Flip adds 1 for the switched-off one: 2597 tells that
// transparency is on, 2598 that it is off. The pairs must stay adjacent.
constexpr int16_t kInfoTransparentOn = 2597, kInfoMirror1On = 2599, kInfoMirror3On = 2601, kInfoMirror2On = 2603;
constexpr int16_t kMsgTitle = 1976, kMsgNoPicture = 2074;
constexpr int16_t kPathStampFiles = 24;
// Handed to command 395 for F2; it only happens to equal the path number above, so the two change
// separately.
constexpr int16_t kLibraryNumber = 24;
constexpr int16_t kKeyExit = kKeyShiftF10, kKeyZoomUp = kKeyPgDn, kKeyZoomDown = kKeyPgUp, kKeyColourOn = 543,
                  kKeyColourBack = 544;
// The picture files the stamp reads, as the file dialog's filter.
constexpr const char* kStampFilter =
    "Obrazové soubory (*.pof, *.bmp, *.png, *.jpg, *.tif)|*.pof;*.bmp;*.png;*.jpg;*.tif;*.tiff|"
    "POF (*.pof)|*.pof|BMP (*.bmp)|*.bmp|PNG (*.png)|*.png|JPG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif;*.tiff";

// Everything the command must remember between calls. Each step starts a prompt or another command
// and returns, and the answer is read from these records on the next call, so the buffers handed
// out have to live here and not on the stack.
struct TStampState {
  int32_t state;
  // StampZoomUp goes from -2 to -1, so -1 occurs as well; RectangleSize and Stamp treat it, like
  // 0, as natural size.
  int32_t zoom;  // 1 natural size, 2..9 enlarged, -2..-10 reduced
  unsigned char fileName[256], fullName[256], folder[256];
  int16_t width, height;
  TVec3 point, ref, size;
  uint8_t transparent, mirror1, mirror2, mirror3, spare;
  int16_t brush;  // a block is (2 brush + 1) pixels square
  uint8_t erase;
  // Set by Place for each file; it decides whether F1 (transparency) or F8 (the second mirror) is
  // offered and obeyed.
  uint8_t packedPof;
  TCmdInputRec in;
  TPointArgRec pt;
  TSelectFileExArgRec select;
  TIntegerKeysArgRec ik;
  TNumberArgRec library;
};

int16_t Menu(TStampState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuStamp);
  PictureCommandPrompt(kPromptMenu);
  SetFunctionKeyMsg(1, kKeyFile, true);
  SetFunctionKeyMsg(2, kKeyLibrary, true);
  SetFunctionKeyMsg(4, kKeyPaint, true);
  SetFunctionKeyMsg(5, kKeyErase, true);
  SetExitKey();
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

// The dialog's answer arrives in fullName and select, which state 2 reads.
int16_t ChooseFile(TStampState& s) {
  s.state = 2;
  ShowMenuName(kMenuPictures);
  ClearFunctionKeys();
  // Emptied first, because state 2 takes an empty full name as no choice; a name left from the
  // last picture would be stamped again.
  s.fileName[0] = s.fullName[0] = 0;
  if (KernelGlobals) KernelGlobals->FileDialogKind = 1;
  GetPath(kPathStampFiles, s.folder);
  int16_t r = 0;
  CallSelectFileEx(s.fileName, s.folder, Str255(plat::Utf8ToAnsi(kStampFilter)), kMsgTitle, s.fullName, 1, 0, 0,
                   s.select, r);
  return r;
}

// The picture's rectangle at the stamp's zoom factor, in drawing units.
void RectangleSize(TStampState& s) {
  // A view zoom or device aspect that is zero or less counts as 1, which keeps the divisions below
  // valid.
  const float zoom = ViewZoom() > 0 ? ViewZoom() : 1.0f;
  const float aspect = KernelSettings && KernelSettings->DeviceAspect > 0 ? KernelSettings->DeviceAspect : 1.0f;
  const float f = s.zoom >= 1 ? float(s.zoom) : s.zoom <= -2 ? 1.0f / float(-s.zoom) : 1.0f;
  // Pixels divided by the view zoom give drawing units: 200 pixels at factor -2 and view zoom 4
  // hang as 200 * 0.5 / 4 = 25 units. Only the height is corrected by the aspect.
  s.size = TVec3{float(s.width) * f / zoom, float(s.height) * f / zoom / aspect, 0};
}

// Runs again after every stamp and every key, so the file's size, the key labels and the dragged
// rectangle follow the current options.
int16_t Place(TStampState& s) {
  s.state = 3;
  if (ViewZoomStep() <= 0) {
    // The stamp keeps the picture's pixels whole only on a zoom step.
    InfoMsg(kMsgNoPicture);
    return Menu(s);
  }
  const std::string file = StrStd(s.fullName);
  uint8_t flag = 0;
  std::string why;
  if (PictureFileInfo(file, s.width, s.height, flag, &why) != 0) {
    if (!why.empty() && PictureDialogs().error) PictureDialogs().error(why);
    // The user goes back to the file selection, so a file that cannot be read never reaches the
    // point prompt.
    s.width = s.height = 0;
    return ChooseFile(s);
  }
  // Must be known before the keys are set below, since F1 and F8 depend on it.
  s.packedPof = IsPofName(file) && flag == 1;
  ShowMenuName(kMenuPictures);
  PictureCommandPrompt(kPromptPlace);
  RectangleSize(s);
  ClearFunctionKeys();
  if (!s.packedPof) SetToggleKeyMsg(1, kKeyTransparent, s.transparent != 0, true);
  SetToggleKeyMsg(6, kKeyMirror1, s.mirror1 != 0, true);
  SetToggleKeyMsg(7, kKeyMirror3, s.mirror3 != 0, true);
  if (s.packedPof) SetToggleKeyMsg(8, kKeyMirror2, s.mirror2 != 0, true);
  SetExitKey();
  DragRect(TVec3{0, 0, 0}, TVec3{0, 0, 0}, s.size, DrawDefaultPen().color);
  int16_t r = kResultDone;
  CallGetPoint(5, s.pt, r);
  return r;
}

// The new value is stored before the message is chosen, so the text tells the state after the key
// press.
void Flip(uint8_t& option, int16_t infoOn) {
  option = option ? 0 : 1;
  InfoMsg(option ? infoOn : int16_t(infoOn + 1));
}

// The picture stamped with its lower-left pixel at the point.
void Stamp(TStampState& s) {
  float sx = 0, sy = 0;
  WorldToScreen(s.point.x, s.point.y, sx, sy);
  int16_t aw = 0, ah = 0;
  ScreenPort().AreaSize(aw, ah);
  TPictureRasterArgs a;
  a.x = int32_t(std::lround(sx));
  a.y = int32_t(std::lround(sy));
  a.areaWidth = aw;
  a.areaHeight = ah;
  a.file = StrStd(s.fullName);
  // Factors 0 and -1 go out as 1; the enlarging and reducing factors pass unchanged.
  a.scale = int16_t(s.zoom == 0 || s.zoom == -1 ? 1 : s.zoom);
  a.transparent = s.transparent != 0;
  // Declared outside the branch because the arguments hold only a bare pointer to the raster,
  // which must live until DrawPictureRaster returns.
  std::unique_ptr<image::TRaster> bitmap;
  if (IsPofName(a.file)) {
    // A POF mirrors its rows; the packed form also by its own option.
    a.mirror = int16_t(s.mirror1 || s.mirror3 || (s.packedPof && s.mirror2) ? 1 : 0);
  } else {
    std::string why;
    bitmap = LoadImageFile(a.file, &why);
    if (!bitmap) {
      if (!why.empty() && PictureDialogs().error) PictureDialogs().error(why);
      return;
    }
    a.bitmap = bitmap.get();
    const float f = s.zoom >= 1 ? float(s.zoom) : s.zoom <= -2 ? 1.0f / float(-s.zoom) : 1.0f;
    // At least one pixel is kept: a width of 4 at factor -10 gives 0.4, which rounds to 0 and
    // becomes 1.
    a.width = std::max<int32_t>(1, int32_t(std::lround(bitmap->width * f)));
    a.height = std::max<int32_t>(1, int32_t(std::lround(bitmap->height * f)));
    // Other pictures have two distinct mirrors; with both switched on, the first one wins.
    a.mirror = int16_t(s.mirror1 ? 1 : s.mirror3 ? 2 : 0);
  }
  std::string why;
  if (DrawPictureRaster(DevicePictureSink(), a, &why) < 0 && !why.empty() && PictureDialogs().error)
    PictureDialogs().error(why);
}

// The number is written straight into the brush field of the state, and state 21 goes on to the
// painting prompt.
int16_t AskBrush(TStampState& s) {
  s.state = 21;
  ClearFunctionKeys();
  SetExitKey();
  int16_t r = kResultDone;
  CallGetIntegerKeys(kPromptBrush, &s.brush, 3, 1, s.ik, r);
  return r;
}

int16_t AskPaint(TStampState& s) {
  s.state = 22;
  ClearFunctionKeys();
  SetExitKey();
  PictureCommandPrompt(kPromptPaint);
  int16_t r = kResultDone;
  CallGetPoint(5, s.pt, r);
  return r;
}

// One block of pixels about the point, in the current colour or erased.
void Paint(TStampState& s) {
  float sx = 0, sy = 0;
  WorldToScreen(s.pt.point.x, s.pt.point.y, sx, sy);
  const int32_t x = int32_t(std::lround(sx)), y = int32_t(std::lround(sy));
  int16_t aw = 0, ah = 0;
  ScreenPort().AreaSize(aw, ah);
  // A brush below 0 counts as 0, a block of a single pixel.
  const int32_t p = std::max<int16_t>(s.brush, 0);
  int32_t first = 0, last = 0;
  // Leaving here when no column is visible also keeps the row length below from being zero or
  // negative.
  if (!StampBlockColumns(x, p, 0, aw - 1, first, last)) return;
  TLyrRec l;
  // Erasing writes colour 0; painting does the same when the current layer cannot be read.
  const uint8_t colour = s.erase ? 0 : uint8_t(GetCurrentLyr(l) ? l.color : 0);
  const std::vector<uint8_t> row(size_t(last - first + 1), colour);
  // Rows are clipped in the loop bounds: y = 1 and p = 2 paint rows 0 to 3, and a block wholly
  // above or below the window runs no turn.
  for (int32_t r = std::max<int32_t>(y - p, 0); r <= std::min<int32_t>(y + p, ah - 1); ++r)
    DevicePictureSink().PutRow(first, r, int32_t(row.size()), row.data());
}

}  // namespace

// The two formulas join without a gap: factor 9 gives step 1, 1 gives 9, -2 gives 10 and -10 gives
// 18. Factor -1 also gives 9, the same step as 1.
int16_t ZoomFactorStep(int32_t factor) { return int16_t(factor < 0 ? 8 - factor : 10 - factor); }

int32_t StampZoomUp(int32_t f) {
  if (f == 1 || f == -1 || f == 0) return 2;
  return f < 9 ? f + 1 : f;
}

// The way down runs 3, 2, 1, -2, -3 and stops at -10, which is returned unchanged.
int32_t StampZoomDown(int32_t f) {
  if (f == 1 || f == -1 || f == 0) return -2;
  return f >= -9 ? f - 1 : f;
}

// With columns 0 to 99 and p = 2, x = 1 gives 0 to 3, while x = -5 gives 0 to -3 and so false.
// Both results are written even then.
bool StampBlockColumns(int32_t x, int32_t p, int32_t left, int32_t right, int32_t& first, int32_t& last) {
  first = std::max(left, x - p);
  last = std::min(right, x + p);
  return first <= last;
}

int16_t CmdPictureStamp(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TStampState> kPrompts{
      [](TStampState& s, void*) -> int16_t {
        // Zeroing clears the options and names; they then last until the command is started anew,
        // so a mirror chosen for one picture also holds for the next.
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.zoom = 1;
        // One pixel to each side, a block of 3 x 3, is the size first offered.
        s.brush = 1;
        return Menu(s);
      },
      [](TStampState& s) -> int16_t {
        switch (s.state) {
          case 1: {
            // Input of another kind becomes key 0, which matches no branch and shows the menu
            // again.
            const int16_t key = s.in.kind == 0 ? s.in.key : 0;
            if (key == kKeyF1) return ChooseFile(s);
            if (key == kKeyF1 + 1) {
              s.state = 11;
              int16_t r = kResultDone;
              CallCmd395(kLibraryNumber, s.library, r);
              return r;
            }
            if (key == kKeyF1 + 3 || key == kKeyF1 + 4) {
              // F4 and F5 share the brush and point prompts; this flag alone tells Paint which of
              // them was chosen.
              s.erase = key == kKeyF1 + 4;
              return AskBrush(s);
            }
            if (key == kKeyExit || key == 27) {
              s.state = 0;
              return kResultDone;
            }
            return Menu(s);
          }
          case 2: {
            if (s.select.status != 0 || s.fullName[0] == 0) return Menu(s);
            const std::string full = StrStd(s.fullName);
            const size_t slash = full.find_last_of("/\\");
            // The folder is kept with its closing slash and becomes the start of the next file
            // selection, even if the file then proves unreadable.
            if (slash != std::string::npos) SetPath(kPathStampFiles, full.substr(0, slash + 1));
            return Place(s);
          }
          case 3:
            if (s.height < 1) return ChooseFile(s);
            if (s.pt.resultKind == 0) {
              s.point = s.pt.point;
              Stamp(s);
              // The same picture hangs at the cursor again, so it can be stamped many times; the
              // exit key leads back to the file selection, not to the menu.
              return Place(s);
            }
            switch (s.pt.keyCode) {
              case kKeyZoomUp: s.zoom = StampZoomUp(s.zoom); break;
              case kKeyZoomDown: s.zoom = StampZoomDown(s.zoom); break;
              case kKeyF1:
                if (!s.packedPof) Flip(s.transparent, kInfoTransparentOn);
                break;
              case kKeyF1 + 5: Flip(s.mirror1, kInfoMirror1On); break;
              case kKeyF1 + 6: Flip(s.mirror3, kInfoMirror3On); break;
              case kKeyF1 + 7:
                if (s.packedPof) Flip(s.mirror2, kInfoMirror2On);
                break;
              case kKeyExit: return ChooseFile(s);
              default: break;
            }
            return Place(s);
          case 11: return Menu(s);
          case 21: return AskPaint(s);
          case 22:
            if (s.pt.resultKind == 0) {
              Paint(s);
            } else if (s.pt.keyCode == kKeyColourOn || s.pt.keyCode == kKeyColourBack) {
              // The step changes the current layer's colour, which Paint reads afresh at each
              // click, so the next block shows it.
              LyrColourStep(s.pt.keyCode == kKeyColourOn);
            } else if (s.pt.keyCode == kKeyExit) {
              return Menu(s);
            }
            return AskPaint(s);
          default: return kResultDone;
        }
      },
      [](TStampState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
