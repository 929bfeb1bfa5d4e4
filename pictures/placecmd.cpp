// The picture placement menu (command 1082).
//
// States: 1 the menu (F1 pictures on or off, F2..F5 a slot: a used one is
// emptied at once, a free one goes on to the file), 2 the file selection,
// 3 the picture's rectangle hangs at the cursor until a click places it
// (F2 flips transparency of a monochrome picture), 4 the slot is stored;
// 6 a click picks a placed picture, 7 its rectangle follows the cursor,
// 8 it is moved; 22 and 23 load and save the picture description file;
// 12 the scaling menu of a placed picture (Shift+F2).

#include "pictures/picmacro.h"
#include "pictures/placecmd.h"

#include <cstring>
#include <iterator>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/officelink.h"
#include "shell/fnkeys.h"
#include "shell/kernelcmds.h"
#include "shell/statustexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "pictures/bmpscale.h"
#include "pictures/dblinkprogs.h"
#include "pictures/dblinktable.h"
#include "pictures/devicecmds.h"
#include "pictures/picdisplay.h"
#include "pictures/picfile.h"
#include "pictures/picmsgs.h"
#include "pictures/picscale.h"
#include "pictures/photo/photocommon.h"
#include "pictures/picsets.h"
#include "pictures/pixmenu.h"
#include "pictures/piczoom.h"
#include "pictures/pixzoom.h"
#include "pictures/stampcmd.h"
#include "platform/text/codepage.h"

namespace {

// Runs the picture menu as a state machine: a step looks at the state number, takes the input that
// has just come in and either shows the next prompt or goes back to the menu. The slots live in
// the table from PictureTable(), the display switches and scales in PictureState(), and the place
// state carries the chosen file, its size and the picked point between prompts. A new picture goes
// through file choice, loading and placing before its attributes are written. The last function
// registers this command together with the other picture commands.
constexpr int16_t kMenuPictures = 751;
constexpr int16_t kPromptMenu = 1974, kPromptPlace = 1975, kPromptPick = 1978;
constexpr int16_t kMsgShown = 4038, kMsgSlotFirst = 3988, kMsgMove = 3992, kMsgTransparent = 4193;
constexpr int16_t kMsgShownOn = 2608, kMsgShownOff = 2609, kMsgNoPicture = 2074;
constexpr int16_t kMsgTitle = 6778;
constexpr int16_t kMsgSetLoadTitle = 2076, kMsgSetSaveTitle = 2077, kMsgSetLoadKey = 4752, kMsgSetSaveKey = 4753;
constexpr int16_t kMsgFitKey = 3482, kMsgZoomKey = 8530;
constexpr int16_t kMsgPictureSteps1 = 2626, kMsgPictureSteps2 = 2614, kPromptPictureScale = 2563,
                  kMsgScaleKept = 2564, kMsgScaleSet = 2565;
constexpr float kTolerance = 1e-6f;
constexpr int16_t kMsgStampKey = 8891, kMsgPhotoKey = 8587, kMsgPixelKey = 8589;
// Picture description files, as the file dialog's filter.
constexpr const char* kSetFilter = "Popisy obrázků (*.pic)|*.pic";
// The picture files the program reads, as the file dialog's filter.
constexpr const char* kPictureFilter =
    "Obrazové soubory (*.jpg, *.png, *.tif, *.bmp, *.ico, *.pof)|*.jpg;*.png;*.tif;*.tiff;*.bmp;*.ico;*.pof|"
    "JPG (*.jpg)|*.jpg|PNG (*.png)|*.png|TIFF (*.tif)|*.tif;*.tiff|BMP (*.bmp)|*.bmp|POF (*.pof)|*.pof";
constexpr int16_t kPathPictureFiles = 21;
constexpr int16_t kKeyExit = 349;
constexpr uint32_t kRedrawMoved = 320;

// Cleared with memset when the command starts, so a member must be valid with all its bytes zero.
// It holds what one prompt leaves for the step after it.
struct TPlaceState {
  int16_t state;
  int16_t slot;
  unsigned char fileName[256], fullName[256];
  TVec3 ref, size, lowerLeft;
  int16_t width, height;
  uint8_t palette, transparent, monochrome, invert, follow;
  TCmdInputRec in;
  TPointArgRec point;
  unsigned char folder[256];
  TBmpScaleMenu scale;
  float scaleValue;  // the picture scale entered (1 : n)
  TRealKeysArgRec real;
  TSelectFileExArgRec select;
};

}  // namespace

// Stores the text in the key bar's record as well as showing it, and turns edit mode off. It
// stands outside the unnamed namespace because the pixel-image and pixel-zoom commands use it too.
void PictureCommandPrompt(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  FnKeyBar().prompt = t.str();
  FnKeyBar().editMode = false;
  ShowPromptText(t);
}

namespace {

void Info(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  ShowInfoText(t);
}

PictureSlots* Table() { return PictureTable(); }

int16_t ShowMenu(TPlaceState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuPictures);
  PictureCommandPrompt(kPromptMenu);
  const bool shown = PictureState().picturesShown == 1;
  SetToggleKeyMsg(1, kMsgShown, shown, true);
  for (int n = 1; n <= kPictureSlots; ++n) {
    const PictureSlot* p = Table() ? Table()->At(n) : nullptr;
    // Slot 3 is key 4 with message 3988 + 2 = 3990, lit when the slot is in use.
    SetToggleKeyMsg(int16_t(1 + n), int16_t(kMsgSlotFirst + n - 1), p && p->used, true);
  }
  // The moving and scaling keys are offered only while pictures are shown; MenuKey checks the same
  // again.
  if (shown) SetFunctionKeyMsg(10, kMsgMove, true);
  if (shown) SetFunctionKeyMsg(12, kMsgFitKey, true);
  SetFunctionKeyMsg(13, kMsgZoomKey, true);
  SetFunctionKeyMsg(14, kMsgStampKey, true);
  SetFunctionKeyMsg(16, kMsgSetLoadKey, true);
  SetFunctionKeyMsg(17, kMsgSetSaveKey, true);
  SetFunctionKeyMsg(18, kMsgPhotoKey, true);
  SetFunctionKeyMsg(19, kMsgPixelKey, true);
  SetExitKey();
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t ChooseFile(TPlaceState& s) {
  s.state = 2;
  ClearFunctionKeys();
  ShowMenuName(kMenuPictures);
  // An empty full name after the dialog counts as no choice, so a name from an earlier round must
  // be cleared first.
  s.fileName[0] = s.fullName[0] = 0;
  if (KernelGlobals) KernelGlobals->FileDialogKind = 1;
  GetPath(kPathPictureFiles, s.folder);
  int16_t r = 0;
  CallSelectFileEx(s.fileName, s.folder, Str255(plat::Utf8ToAnsi(kPictureFilter)), kMsgTitle, s.fullName, 1, 0, 0,
                   s.select, r);
  return r;
}

// The description file of a picture set, in the drawing's folder.
int16_t ChooseSetFile(TPlaceState& s, bool save) {
  s.state = save ? 23 : 22;
  ClearFunctionKeys();
  s.fileName[0] = s.fullName[0] = 0;
  const std::string dwg = Dwg() ? Dwg()->fullName.str() : std::string();
  const size_t slash = dwg.find_last_of("/\\");
  // Keeps the slash at the end: "C:/work/plan" gives "C:/work/". A drawing without a folder in its
  // name gives an empty one.
  StrFromView(s.folder, 255, slash == std::string::npos ? std::string() : dwg.substr(0, slash + 1));
  if (KernelGlobals) KernelGlobals->FileDialogKind = save ? 2 : 1;
  int16_t r = 0;
  CallSelectFileEx(s.fileName, s.folder, Str255(plat::Utf8ToAnsi(kSetFilter)), save ? kMsgSetSaveTitle : kMsgSetLoadTitle,
                   s.fullName, 1, 0, 0, s.select, r);
  return r;
}

int16_t SetFileChosen(TPlaceState& s) {
  PictureSlots* t = Table();
  if (t && s.select.status == 0 && s.fullName[0] != 0) {
    const std::string file = StrStd(s.fullName);
    std::string why;
    // States 22 and 23 share this step; the state alone tells loading from saving.
    if (s.state == 22) {
      if (!ReadPictureSet(*t, file)) why = PictureErrorText(image::kNoFile, file);
    } else if (!WritePictureSet(*t, file)) {
      why = PictureErrorText(image::kWriteFailed, file);
    }
    if (!why.empty() && PictureDialogs().error) PictureDialogs().error(why);
    RequestRedraw(kRedrawPictures);
  }
  return ShowMenu(s);
}

int16_t AskPlace(TPlaceState& s) {
  s.state = 3;
  ClearFunctionKeys();
  PictureCommandPrompt(kPromptPlace);
  // Only a monochrome picture gets the transparency key; flipping it comes back here, so the key
  // shows the new value.
  if (s.monochrome) SetToggleKeyMsg(2, kMsgTransparent, s.transparent != 0, true);
  SetExitKey();
  const TVec3 zero{0, 0, 0};
  // The corners are relative to the cursor: the rectangle's lower-left corner sits on it, and the
  // click becomes the picture's lower-left.
  DragRect(zero, zero, s.size, DrawDefaultPen().color);
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

// The scaling menu (Shift+F2) runs inside state 12; the picture menu again
// when it is left.
int16_t RunScaleMenu(TPlaceState& s, bool step) {
  PictureSlots* t = Table();
  if (!t) return ShowMenu(s);
  s.state = 12;
  // A step first hands the input that has arrived to the scaling menu; otherwise the menu starts
  // afresh.
  if (step) s.scale.Step(*t);
  else s.scale.Start();
  for (;;) {
    // Goes round as long as the scaling menu finishes its prompts at once (kResultDone). Another
    // result goes to the caller, and the next input comes back in through state 12; state 0 of the
    // scaling menu means it was left.
    const int16_t r = s.scale.Next(*t);
    if (s.scale.state == 0) return ShowMenu(s);
    if (r != kResultDone) return r;
    s.scale.Step(*t);
  }
}

int16_t AskPick(TPlaceState& s) {
  s.state = 6;
  ClearFunctionKeys();
  PictureCommandPrompt(kPromptPick);
  SetExitKey();
  int16_t r = kResultDone;
  CallGetPoint(5, s.point, r);
  return r;
}

int16_t AskTarget(TPlaceState& s) {
  s.state = 7;
  // Entered from state 6 alone, after a slot was found there, so table and slot exist.
  const PictureSlot* p = Table()->At(s.slot);
  // The rectangle keeps the picked point under the cursor.
  const TVec3 a{p->lowerLeft.x - s.ref.x, p->lowerLeft.y - s.ref.y, 0};
  // With corners (10, 10) and (30, 20) picked at (15, 12), a is (-5, -2) and b is (15, 8).
  const TVec3 b{p->upperRight.x - s.ref.x, p->upperRight.y - s.ref.y, 0};
  ClearFunctionKeys();
  SetExitKey();
  DragRect(TVec3{0, 0, 0}, a, b, DrawDefaultPen().color);
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

// The chosen file into the slot: its bitmap, size and form.
int16_t FileChosen(TPlaceState& s) {
  PictureSlots* t = Table();
  PictureSlot* p = t ? t->At(s.slot) : nullptr;
  if (!p) return ShowMenu(s);
  const std::string full = StrStd(s.fullName);
  const size_t slash = full.find_last_of("/\\");
  // The folder becomes the start of the next file selection, even when the file then fails to
  // load.
  if (slash != std::string::npos) SetPath(kPathPictureFiles, full.substr(0, slash + 1));
  p->bitmap.reset();
  std::string why;
  int16_t w = 0, h = 0;
  uint8_t flag = 0;
  bool ok;
  // A POF picture gives just its size and form here and leaves the slot without a bitmap; other
  // formats are loaded whole.
  if (IsPofName(full)) {
    ok = PictureFileInfo(full, w, h, flag, &why) == 0;
  } else {
    p->bitmap = LoadImageFile(full, &why);
    ok = p->bitmap && p->bitmap->width > 0;
    if (ok) w = int16_t(p->bitmap->width), h = int16_t(p->bitmap->height), flag = p->bitmap->monochrome;
    else p->bitmap.reset();
  }
  if (!why.empty() && PictureDialogs().error) PictureDialogs().error(why);
  if (!ok) {
    Info(kMsgNoPicture);
    s.size = TVec3{0, 0, 0};
    return ShowMenu(s);
  }
  s.width = w, s.height = h;
  s.monochrome = flag;
  p->monochrome = flag;
  const float zoom = ViewZoom() > 0 ? ViewZoom() : 1.0f;
  const float aspect = KernelSettings && KernelSettings->DeviceAspect > 0 ? KernelSettings->DeviceAspect : 1.0f;
  // Makes a picture pixel 1 / zoom drawing units: at zoom 2 that is 0.5, so 400 by 300 pixels
  // cover 200 by 150 with an aspect of 1.
  SetPicturePixelSize(*t, 1.0f / zoom);
  const float px = PictureState().pixelSize;
  s.size = TVec3{float(w) * px, float(h) * px / aspect, 0};
  return AskPlace(s);
}

void Store(TPlaceState& s) {
  PictureSlots* t = Table();
  if (!t || !t->At(s.slot)) return;
  // Transparency counts for monochrome pictures only; for others the slot gets 0.
  SetPictureSlot(*t, s.slot, s.fullName, s.invert, s.monochrome ? s.transparent : 0, s.palette, s.width,
                 s.height);
  const TVec3 upper{s.lowerLeft.x + s.size.x, s.lowerLeft.y + s.size.y, 0};
  MoveDrawingPicture(*t, s.slot, s.lowerLeft, upper);
  PictureState().picturesShown = 1;
  // Bit n belongs to slot n, so slot 3 sets the value 8 and bit 0 belongs to none.
  PictureState().shownMask |= uint16_t(1u << s.slot);
  // Comes after file, flags and corners are set, because it writes the slot as it stands.
  StorePictureSlot(*t, s.slot);
  RequestRedraw(kRedrawPictures);
  // The office program hears of the picture with the next save.
  if (OfficeLinkActive()) OfficeLinkQueueImport(StrStd(s.fullName));
}

// Shift+F3 by the zoom mode word: the picture steps (from the normal ones
// too), the labels again after a picture scale, or in picture steps the
// picture scale at step 9. The rule keeps the mode word in the drawing
// settings without giving its place; it lives in the pictures' state for
// the session instead, and the normal steps (0, or 4: stored only, not yet
// applied) go to picture mode 1.
int16_t PictureZoomKey(TPlaceState& s) {
  const int16_t word = PictureState().zoomMode;
  // From 0 or 4 the steps are exchanged; 5 differs from 1 in the 4 alone, so ZoomStepsSetMode just
  // stores 1 and the rebuilt labels lose the picture scale.
  if (word == 0 || word == 4 || word == 5) {
    ZoomStepsForMode(1);
    RequestRedraw(kRedrawPictures);
    ShowZoomName();
    Info(kMsgPictureSteps1);
  } else if (word == 6) {
    ZoomStepsForMode(2);
    RequestRedraw(kRedrawPictures);
    ShowZoomName();
    Info(kMsgPictureSteps2);
  } else if ((word == 1 || word == 2) && Dwg() && Dwg()->window.zoomFactors[8].get() > 0) {
    float cx = 0, cy = 0;
    ViewCentre(cx, cy);
    // Step 9 is the reference step whose label takes the entered scale. The centre is read before
    // and set after, so the zoom change does not shift the view.
    ViewSetZoom(Dwg()->window.zoomFactors[8].get(), 9);
    ViewCentreAt(cx, cy);
    RequestRedraw(kRedrawPictures);
    ShowZoomName();
    s.state = 24;
    const float v = ZoomStepScale(9);
    // Offers the present scale of step 9 as 1 : n: a display value of 64 gives v = 32 / 64 = 0.5
    // and so n = 2.
    s.scaleValue = v != 0 ? 1.0f / v : 1.0f;
    ClearFunctionKeys();
    int16_t r = kResultDone;
    CallGetRealKeys(kPromptPictureScale, 0, &s.scaleValue, 1, s.real, r);
    return r;
  }
  return ShowMenu(s);
}

int16_t PictureScaleEntered(TPlaceState& s) {
  // Zero, negative and tiny values keep the former scale, which also guards the division below. An
  // entry of 50 builds the labels with x = 0.02 and raises the mode word by 4.
  if (s.scaleValue > kTolerance) {
    PictureState().pictureScale = s.scaleValue;
    ZoomStepsScaled(1.0f / s.scaleValue);
    Info(kMsgScaleSet);
    ShowZoomName();
  } else {
    Info(kMsgScaleKept);
  }
  return ShowMenu(s);
}

int16_t MenuKey(TPlaceState& s) {
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  PictureSlots* t = Table();
  if (key == kKeyExit || key == 27) {
    s.state = 0;
    return kResultDone;
  }
  if (key == kKeyF1) {
    PictureState().picturesShown = PictureState().picturesShown == 1 ? 0 : 1;
    Info(PictureState().picturesShown == 1 ? kMsgShownOn : kMsgShownOff);
    RequestRedraw(kRedrawPictures);
  } else if (key >= kKeyF1 + 1 && key <= kKeyF1 + 4 && t) {
    // F2 gives slot 1 and F5 slot 4, so At finds a slot and p is not null.
    s.slot = int16_t(key - kKeyF1);
    PictureSlot* p = t->At(s.slot);
    if (p->used) {
      // Emptying frees the bitmap, deletes the attributes and clears the slot's display bit
      // together; for slot 2 that is the bit of value 4.
      p->used = false;
      p->bitmap.reset();
      DeletePictureSlotAttributes(*t, s.slot);
      PictureState().shownMask &= uint16_t(~(1u << s.slot));
      RequestRedraw(kRedrawPictures);
    } else {
      // Transparency left from a picture placed earlier must not carry over to the new one.
      s.transparent = 0;
      return ChooseFile(s);
    }
  } else if (key == kKeyF10 && PictureState().picturesShown == 1) {
    return AskPick(s);
  } else if (key == kKeyShiftF1 + 1 && PictureState().picturesShown == 1) {
    return RunScaleMenu(s, false);
  } else if (key == kKeyShiftF1 + 2) {
    return PictureZoomKey(s);
  } else if (key == kKeyShiftF1 + 3) {
    // The stamp; the menu again when it returns.
    s.state = 10;
    int16_t r = kResultDone;
    CallCmd1099(r);
    return r;
  } else if (key == kKeyShiftF1 + 5 || key == kKeyShiftF1 + 6) {
    return ChooseSetFile(s, key == kKeyShiftF1 + 6);
  } else if (key == kKeyShiftF1 + 7) {
    // The photo menu; the picture menu again when it returns.
    s.state = 10;
    int16_t r = kResultDone;
    CallCmd(kCmdPhotoMenu, r);
    return r;
  } else if (key == kKeyShiftF1 + 8) {
    // The pixel-image menu; the picture menu again when it returns.
    s.state = 10;
    int16_t r = kResultDone;
    CallCmd(kCmdPixelImageMenu, r);
    return r;
  }
  return ShowMenu(s);
}

}  // namespace

int16_t CmdPicturePlace(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPlaceState> kPrompts{
      [](TPlaceState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        return ShowMenu(s);
      },
      [](TPlaceState& s) -> int16_t {
        switch (s.state) {
          case 1: return MenuKey(s);
          case 2:
            if (s.select.status != 0 || s.fullName[0] == 0) return ShowMenu(s);
            return FileChosen(s);
          case 3:
            // A click ends placing; a key other than F2 leaves for the menu without Store, so the
            // slot's attributes are not written.
            if (s.point.resultKind == 0) {
              s.lowerLeft = TVec3{s.point.point.x, s.point.point.y, 0};
              Store(s);
              return ShowMenu(s);
            }
            if (s.point.keyCode == kKeyF1 + 1 && s.monochrome) {
              s.transparent = !s.transparent;
              return AskPlace(s);
            }
            return ShowMenu(s);
          case 6: {
            int n = 0;
            if (s.point.resultKind == 0 && Table() && PictureSlotAt(*Table(), s.point.point, n)) {
              s.slot = int16_t(n);
              s.ref = s.point.point;
              return AskTarget(s);
            }
            return ShowMenu(s);
          }
          case 7:
            if (s.point.resultKind == 0 && Table()) {
              PictureSlot* p = Table()->At(s.slot);
              // Both corners move by the same distance, so the size stays: picked at (15, 12) and
              // dropped at (115, 12), the picture moves 100 to the right.
              const float dx = s.point.point.x - s.ref.x, dy = s.point.point.y - s.ref.y;
              MoveDrawingPicture(*Table(), s.slot, TVec3{p->lowerLeft.x + dx, p->lowerLeft.y + dy, 0},
                                 TVec3{p->upperRight.x + dx, p->upperRight.y + dy, 0});
              RequestRedraw(kRedrawMoved);
            }
            return ShowMenu(s);
          // Shared by the stamp, photo and pixel-image calls, which set this state before they
          // start.
          case 10: return ShowMenu(s);
          case 22:
          case 23: return SetFileChosen(s);
          case 12: return RunScaleMenu(s, true);
          case 24: return PictureScaleEntered(s);
          default:
            return kResultDone;
        }
      },
      [](TPlaceState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// Registers the picture commands of other units along with this one; the pixel-image call brings
// 3004, 3008 and the cut-and-fill command with it.
void RegisterPictureCommands() {
  RegisterCommand(kCmdPicturePlace, CmdPicturePlace);
  RegisterPictureMacroBuiltins();
  RegisterPhotoCommands();
  RegisterPixelImageCommands();
  RegisterDbLinkProgramCommands();
  RegisterDbTableLinkCommand();
  RegisterDeviceCommands();
  RegisterCommand(kCmdPixelZoomRect, CmdPixelZoomRect);
  RegisterCommand(kCmdPictureStamp, CmdPictureStamp);
}
