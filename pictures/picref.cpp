// Command 597, the picture an entity refers to (see picref.h).
//
// State 1: a point picks the next entity at it (coincident entities in
// turn); Shift+F10 ends, hiding a picture this command put on display.
#include "pictures/picref.h"

#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "pictures/picdisplay.h"
#include "pictures/picfile.h"
#include "pictures/picslots.h"

namespace {

constexpr int16_t kPromptPick = 2657, kMenuPick = 1006, kMenuExit = 233;
constexpr int kResNoReference = 64829;
constexpr int kSlot = 1;
// Drawing units per picture pixel without a scale correction.
constexpr float kPixelUnits = 0.4725f;

const TResourceString kTexts[] = {{kResNoReference, "Element neobsahuje žádnou referenci na obraz."}};

struct TPicRefState {
  TEntRec ent;
  TLglAddr last;
  TAtrRec atr;
  int16_t state;
  TPointArgRec point;
  uint8_t pictureShown;
};

float PicturePixelSize() {
  const float c = KernelSettings ? KernelSettings->ScaleCorrect : 0.0f;
  return c > 1e-6f ? c : kPixelUnits;
}
float ScreenAspect() {
  const float a = KernelSettings ? KernelSettings->DeviceAspect : 0.0f;
  return a > 0 ? a : 1.0f;
}

void HidePicture(TPicRefState& s) {
  if (!s.pictureShown) return;
  PictureState().picturesShown = 0;
  s.pictureShown = 0;
  RequestRedraw(kRedrawPictures);
}

int16_t Show(TPicRefState& s) {
  ShowMenuName(kMenuPick);
  if (s.state != 1) {
    ShowInfoReady();
    return kResultDone;
  }
  ClearFunctionKeys();
  SetMenuKeyLabel(20, kMenuExit);
  RedrawFunctionKeys();
  PromptMsg(kPromptPick);
  int16_t result = 0;
  CallGetPoint(5, s.point, result);
  return result;
}

void Picked(TPicRefState& s) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  if (!EntPickAfter(s.ent, s.point.point, scan, s.last, true, 1)) {
    ClearFunctionKeys();
    RedrawFunctionKeys();
    HighlightClearAll(true, true);
    return;
  }
  HighlightClearAll(true, true);
  TEntRec e{};
  if (!EntGetChecked(e, s.ent.own)) return;
  EntHighlight(true, e, true, false);
  if (AtrFind(e.firstAtr, Str255("POF_TARN"), s.atr) && s.atr.kind == kAtrDbLink) {
    PictureRefShow(s.atr, e);
    s.pictureShown = 1;
    return;
  }
  HidePicture(s);
  std::string text;
  GetResourceString(kResNoReference, text);
  ShowInfoText(Str255(text));
}

int16_t CmdPictureRef(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPicRefState> kPrompts{
      [](TPicRefState& s, void*) -> int16_t {
        s.state = 1;
        SetNil(s.last);
        HighlightClearAll(true, true);
        return Show(s);
      },
      [](TPicRefState& s) -> int16_t {
        if (s.point.resultKind == 0) {
          Picked(s);
        } else if (s.point.keySlot == 20) {
          HighlightClearAll(true, true);
          HidePicture(s);
          s.state = 0;
        }
        return Show(s);
      },
      nullptr};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

bool PictureRefShow(const TAtrRec& ref, const TEntRec& ent) {
  Str255 folder;
  GetCfgPath("PATHTARNPIC", folder);
  const std::string file = folder.str() + StrStd(ref.db.dbName) + "." + StrStd(ref.db.dbExt);
  ShowInfoText(Str255(file));
  int16_t width = 0, height = 0;
  uint8_t flag = 0;
  if (PictureFileInfo(file, width, height, flag) != 0 || width <= 0 || height <= 0) return false;
  PictureSlots* t = PictureTable();
  if (!t || !t->At(kSlot)) return false;
  TVec3 lo{}, hi{};
  EntExtentsMerge(ent, lo, hi, 1);
  const float px = PicturePixelSize();
  const TVec3 lower{hi.x, hi.y, 0};
  const TVec3 upper{hi.x + float(width) * px, hi.y + float(height) * px / ScreenAspect(), 0};
  t->At(kSlot)->bitmap.reset();
  if (!IsPofName(file)) t->At(kSlot)->bitmap = LoadImageFile(file);
  SetPictureSlot(*t, kSlot, Str255(file), false, false, true, width, height);
  MoveDrawingPicture(*t, kSlot, lower, upper);
  UpdatePictureScreenRect(*t, kSlot);
  PictureState().picturesShown = 1;
  PictureState().shownMask |= uint16_t(1u << kSlot);
  RequestRedraw(kRedrawPictures);
  return true;
}

void RegisterPictureRefCommand() {
  RegisterResourceStrings(kTexts, int(std::size(kTexts)));
  RegisterCommand(kCmdPictureRef, OnHeap<CmdPictureRef>);
}
