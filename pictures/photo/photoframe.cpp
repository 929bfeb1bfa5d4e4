// The photo frame (command 3000): the frame of a picture format drawn on
// the marker layer, given by width and height about the origin (F1) or by
// two corners (F2), and the view zoomed and centred so that it fills the
// work window.
//
// States: 1 the menu, 2 and 3 width and height, 6 the four corner values,
// 10 the frame drawn.

#include "pictures/photo/photoframe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "shell/statustexts.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "pictures/photo/photocommon.h"
#include "pictures/picdisplay.h"
#include "pictures/picsets.h"
#include "pictures/piczoom.h"
#include "pictures/placecmd.h"

namespace {

// Runs as a small state machine: the menu chooses how the frame is given, each length entered
// brings Step back in the state AskLength set, and the last value leads to Finish. Finish sets the
// zoom first, then centres the view, then draws, creating the marker layer when it is missing.
// Both ways of giving the frame meet in Corners, which the drawing and the centring share.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMenuFrame = 1078;
constexpr int16_t kPromptWidth = 2182, kPromptHeight = 2183, kPromptCorner = 2185;
constexpr int16_t kMsgNotPositive = 121, kMsgLayerLimit = 653, kMsgLayerLimitEnd = 6276;
constexpr int16_t kFrameSet = 15;

// Mode 1 fills width and height directly; mode 2 fills first and second, with count telling how
// many of their four values are in. CallGetLength gets the address of value, which is why it lives
// here and not in a local variable.
struct TFrameState {
  int32_t state;
  int32_t mode;  // 1 width and height, 2 two corners
  float width, height;
  int32_t count;
  TVec3 first, second;
  Str255 layerName;
  float value;
  TCmdInputRec in;
  TGetLengthArgs len;
};

int16_t Menu(TFrameState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuFrame);
  SetFunctionKeyMsg(1, 4110, true);
  SetFunctionKeyMsg(2, 4111, true);
  SetExitKey();
  PictureCommandPrompt(kMsgPhotoPrompt);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

// The state is set before the call because Step uses it to tell which value has arrived. Value
// starts at 0, which the width and height steps refuse.
int16_t AskLength(TFrameState& s, int32_t state, int16_t prompt) {
  s.state = state;
  ClearFunctionKeys();
  SetExitKey();
  PictureCommandPrompt(prompt);
  s.value = 0;
  int16_t r = kResultDone;
  CallGetLength(&s.value, s.len, r);
  return r;
}

// Width and height must be above 0, since both are divisors; Finish checks that. In an 800 by 600
// window with pixel factor 1, a 100 by 50 frame gives s = min(8, 12) = 8, m = max(100, 75) = 100
// and zoom = 0.85 * 800 / 100 = 6.8. The frame then spans 680 of the 800, leaving a margin.
void FitZoomToFrame(float width, float height) {
  if (!KernelGlobals) return;
  const float pf = ViewPixelFactor() > 0 ? ViewPixelFactor() : 1.0f;
  const float W = float(KernelGlobals->WorkWidth) * pf, H = float(KernelGlobals->WorkHeight) * pf;
  if (W <= 0 || H <= 0) return;
  const float s = std::min(W / width, H / height);
  const float m = std::max(W / s, H / s);
  const float zoom = 0.85f * W / m;
  if (zoom <= 0) return;
  PictureState().pixelSize = pf / zoom;
  ZoomStepsForMode(1);
  ShowZoomName();
}

// The corners run round the frame, so neighbours in the array share a side and c[0] and c[2] are
// opposite. The drawing relies on the first, the centring on the second. In mode 2 the two given
// corners may come in any order.
void Corners(const TFrameState& s, TVec3 c[4]) {
  if (s.mode == 1) {
    const float w = s.width / 2, h = s.height / 2;
    c[0] = TVec3{-w, -h, 0}, c[1] = TVec3{w, -h, 0}, c[2] = TVec3{w, h, 0}, c[3] = TVec3{-w, h, 0};
  } else {
    c[0] = TVec3{s.first.x, s.first.y, 0}, c[1] = TVec3{s.second.x, s.first.y, 0};
    c[2] = TVec3{s.second.x, s.second.y, 0}, c[3] = TVec3{s.first.x, s.second.y, 0};
  }
}

void DrawFrameOnMarkerLayer(const TFrameState& s) {
  TLglAddr layer;
  IEntityStore* st = EntStore();
  if (!st || !PhotoMarkerLayer(layer)) return;
  TVec3 c[4];
  Corners(s, c);
  // The group is ended before the first line and again after the loop, also when an add fails
  // midway, so that the frame stays apart from what is drawn before and after it.
  st->LyrEndLastGroup(layer);
  TLineAttr pen = st->CurrentPen();
  pen.color = PhotoSettings().value[3];
  for (int i = 0; i < 4; ++i) {
    TEntRec e;
    EntInit(e, VXEntLn3);
    e.lin.pt1 = c[i];
    // The modulo closes the frame: for i = 3 the line runs from c[3] back to c[0].
    e.lin.pt2 = c[(i + 1) % 4];
    if (!st->EntAdd(e, pen, layer)) {
      st->ReportAddFailed();
      break;
    }
    st->DrawEnt(e, 1, 1);
    st->SelSetAdd(e, kFrameSet);
  }
  st->LyrEndLastGroup(layer);
}

// Zoom step 9 about the frame's centre.
void FrameView(const TFrameState& s) {
  GoToZoomStep(9);
  TVec3 c[4];
  Corners(s, c);
  ViewCentreAt((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  RequestRedraw(kRedrawPictures);
}

// Corners that coincide in x or y give a zero width or height. The zoom is then left alone, but
// the view is still centred and the lines are drawn.
int16_t Finish(TFrameState& s) {
  if (s.mode == 2) s.width = std::fabs(s.first.x - s.second.x), s.height = std::fabs(s.first.y - s.second.y);
  if (s.width > 0 && s.height > 0) FitZoomToFrame(s.width, s.height);
  TLglAddr layer;
  if (PhotoMarkerLayer(layer)) {
    AuxLinesDelete(layer, kAuxAllSets);
    FrameView(s);
    DrawFrameOnMarkerLayer(s);
  } else {
    FrameView(s);
    TLyrRec l{};
    const int16_t r = LyrAddNew(-1, l);
    if (r == kLyrAddOk) {
      TLyrRec cur{};
      if (GetCurrentLyr(cur)) {
        // The new layer takes its look and grid from the current one; if that cannot be read, it
        // keeps what LyrAddNew gave it.
        l.color = cur.color, l.Visible = cur.Visible, l.onoff = cur.onoff, l.gridorg = cur.gridorg;
        l.lyrVec = cur.lyrVec, l.showdivs = cur.showdivs, l.shw1divs = cur.shw1divs, l.snapdivs = cur.snapdivs;
        l.snapgrid = cur.snapgrid;
      }
      std::string name = s.layerName.str().substr(0, 8);
      // The name field holds exactly 8 characters without a terminator: "ABC" is stored with five
      // blanks, a longer name is cut.
      name.resize(8, ' ');
      std::memcpy(l.name, name.data(), 8);
      // The layer must be stored under its name before drawing, because DrawFrameOnMarkerLayer
      // looks it up by that name and draws nothing when it is not found.
      PutLyr(l);
      DrawFrameOnMarkerLayer(s);
    } else if (r == kLyrAddLimit) {
      Str255 a, b;
      GetMsg(kMsgLayerLimit, a);
      GetMsg(kMsgLayerLimitEnd, b);
      ShowInfoText(Str255(a.str() + std::to_string(kLyrLimit) + b.str()));
    }
  }
  s.state = 0;
  return kResultDone;
}

// Input of another kind counts as key 0, which matches no menu key and so shows the menu again. A
// key that ends a length entry ends the whole command, not just that value.
int16_t Step(TFrameState& s) {
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  switch (s.state) {
    case 1:
      if (key == kKeyF1) {
        s.mode = 1;
        return AskLength(s, 2, kPromptWidth);
      }
      if (key == kKeyF1 + 1) {
        s.mode = 2;
        s.count = 0;
        return AskLength(s, 6, kPromptCorner);
      }
      if (key == kKeyExit) {
        s.state = 0;
        return kResultDone;
      }
      return Menu(s);
    case 2:
    case 3:
      if (s.len.endedByKey) {
        s.state = 0;
        return kResultDone;
      }
      if (s.value <= 0) {
        PhotoInfo(kMsgNotPositive);
        return AskLength(s, s.state, s.state == 2 ? kPromptWidth : kPromptHeight);
      }
      if (s.state == 2) {
        s.width = s.value;
        return AskLength(s, 3, kPromptHeight);
      }
      s.height = s.value;
      return Finish(s);
    case 6: {
      if (s.len.endedByKey) {
        s.state = 0;
        return kResultDone;
      }
      // The values arrive as x and y of the first corner, then x and y of the second. Zero and
      // negative values are accepted, since these are coordinates and not lengths. The prompt
      // follows count: 2185 for the first value, up to 2188 for the fourth.
      float* slot[4] = {&s.first.x, &s.first.y, &s.second.x, &s.second.y};
      *slot[s.count++] = s.value;
      if (s.count < 4) return AskLength(s, 6, int16_t(kPromptCorner + s.count));
      return Finish(s);
    }
    default: return kResultDone;
  }
}

}  // namespace

int16_t CmdPhotoFrame(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TFrameState, TStatePlace::kAligned> kPrompts{
      [](TFrameState& s, void*) -> int16_t {
        // Read on entry because Finish needs the name if it has to create the layer.
        GetMsg(kMsgMarkerLayer, s.layerName);
        return Menu(s);
      },
      Step,
      [](TFrameState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
