// Zoom to a box (command 511), the zoom window (command 512) and the box
// projection they share.
#include "commands/draw2d/views/zoomwindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/screensetup.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

// The zoom window's prompts ("Zadejte první / druhý roh okna lupy").
constexpr int16_t kPromptFirstCorner = 2095, kPromptSecondCorner = 2096;

constexpr int16_t kMsgNoBox = 294, kMsgZoomCut = 2174, kMsgLargestZoom = 2175;
// Stands in when the message text holds no positive number.
constexpr float kLargestZoomDefault = 200;

float WindowW() { return KernelGlobals ? float(KernelGlobals->WorkWidth) : 0.0f; }
float WindowH() { return KernelGlobals ? float(KernelGlobals->WorkHeight) : 0.0f; }

// The box must already hold a point. Merging into a zeroed box would pull the origin into the
// extents, which is why callers copy their first point into both corners.
void Merge(const TVec3& p, TVec3& mn, TVec3& mx) {
  VecMin(p, mn);
  VecMax(p, mx);
}

// The largest free zoom: the number of message 2175 per the screen scale.
float LargestZoom() {
  Str255 t;
  GetMsgText(kMsgLargestZoom, t, 255);
  const std::string s = t.str();
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // Text without a leading number leaves end at the start, and the negated comparison also catches
  // a value that is not a number. A text of 300 with a scale of 1.5 gives a largest zoom of 200.
  if (end == s.c_str() || !(v > 0)) v = kLargestZoomDefault;
  const float scale = KernelSettings && KernelSettings->ScaleCorrect > 0 ? KernelSettings->ScaleCorrect : 1.0f;
  return v / scale;
}

void NoBox() {
  InfoMsg(kMsgNoBox);
  SignalAlert(4);
}

// When set, the rule replaces the whole fit calculation of ZoomFitBox, after any projection of the
// box.
TZoomBoxRule g_boxRule = nullptr;

}  // namespace

void ZoomBoxRuleSet(TZoomBoxRule rule) { g_boxRule = rule; }

// One instance is shared by both commands and by outside callers, so a key pressed in the zoom
// window also changes how later zooms choose their factor.
TZoomWindowSwitches& ZoomWindowSwitches() {
  static TZoomWindowSwitches s;
  return s;
}

void SetBoxCoord(TVec3 corners[8], int axis, float value, int c0, int c1, int c2, int c3) {
  for (int c : {c0, c1, c2, c3}) (axis == 0 ? corners[c].x : axis == 1 ? corners[c].y : corners[c].z) = value;
}

// Corners 0 to 3 go round the face at min.z: (min, min), (min, max), (max, max), (max, min).
// Corners 4 to 7 repeat them at max.z. The edge table in ProjectBoxExtents depends on this
// numbering.
void BoxCorners(const TVec3& min, const TVec3& max, TVec3 corners[8]) {
  SetBoxCoord(corners, 0, min.x, 0, 1, 4, 5);
  SetBoxCoord(corners, 0, max.x, 2, 3, 6, 7);
  SetBoxCoord(corners, 1, min.y, 0, 3, 4, 7);
  SetBoxCoord(corners, 1, max.y, 1, 2, 5, 6);
  SetBoxCoord(corners, 2, min.z, 0, 1, 2, 3);
  SetBoxCoord(corners, 2, max.z, 4, 5, 6, 7);
}

// Replaces a box in the drawing by the extents of its transformed points in the working view. The
// arguments change only on success; when no point can be transformed the result is false and they
// keep their values.
bool ProjectBoxExtents(TVec3& min, TVec3& max) {
  TDrawOpts o;
  DrawOptsInitView(o);
  const TWorkingView& wv = WorkingView();
  TVec3 lo = min, hi = max;
  if (wv.kind == 3) {
    TVec3 c[8];
    BoxCorners(lo, hi, c);
    // Four edges of the min.z face, four of the max.z face, then the four joining them.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // The extents start empty: only midpoints in front of the eye count.
    bool any = false;
    TVec3 mn{}, mx{};
    for (const auto& e : kEdges) {
      TVec3 m{(c[e[0]].x + c[e[1]].x) / 2, (c[e[0]].y + c[e[1]].y) / 2, (c[e[0]].z + c[e[1]].z) / 2};
      if (!DrawXformPoint(o, m, wv.active, true)) continue;
      if (!any) mn = mx = m, any = true;
      else Merge(m, mn, mx);
    }
    if (!any) return false;
    min = mn;
    max = mx;
    return true;
  }
  if (wv.clipBox) {
    // The box is cut to the clip box before it is transformed: an x range of 0 to 100 with clip
    // limits 20 and 60 becomes 20 to 60.
    hi = TVec3{std::min(hi.x, wv.clipMax.x), std::min(hi.y, wv.clipMax.y), std::min(hi.z, wv.clipMax.z)};
    lo = TVec3{std::max(lo.x, wv.clipMin.x), std::max(lo.y, wv.clipMin.y), std::max(lo.z, wv.clipMin.z)};
  }
  TVec3 c[8];
  BoxCorners(lo, hi, c);
  bool any = false;
  TVec3 mn{}, mx{};
  // The loop works on a copy because DrawXformPoint writes the transformed point back into its
  // argument.
  for (TVec3 p : c) {
    if (!DrawXformPoint(o, p, wv.active, true)) continue;
    if (!any) mn = mx = p, any = true;
    else Merge(p, mn, mx);
  }
  if (!any) return false;
  min = mn;
  max = mx;
  return true;
}

// Measures the box in pixels at the current zoom, derives the zoom that fills the window, then
// picks a table step or a free factor and centres the box. It changes no view, which lets
// ZoomLeavesPage use it as a trial. The points are taken by value because the projection
// overwrites them.
bool ZoomFitBox(TVec3 p1, TVec3 p2, bool project, bool refuseEither, TZoomFit& fit) {
  if (!Dwg()) return false;
  if (project && !ProjectBoxExtents(p1, p2)) return false;
  if (g_boxRule) {
    // The record is reset first, so fields the rule does not set hold their defaults.
    fit = TZoomFit{};
    return g_boxRule(p1, p2, fit);
  }
  float x1, y1, x2, y2;
  WorldToScreen(p1.x, p1.y, x1, y1);
  WorldToScreen(p2.x, p2.y, x2, y2);
  const double dx = std::fabs(double(x2) - x1), dy = std::fabs(double(y2) - y1);
  // With refuseEither a box without width or without height is refused. Otherwise a plain
  // horizontal or vertical line is accepted and its length decides the zoom. A single point is
  // refused in both cases, which keeps the divisor g above zero.
  if (refuseEither ? (dx == 0 || dy == 0) : (dx == 0 && dy == 0)) return false;
  // At least one pixel, so a window size of zero cannot cause a division by zero.
  const double w = std::max(1.0f, WindowW()), h = std::max(1.0f, WindowH());
  // The tighter direction decides. A box of 200 by 300 pixels in a window of 800 by 600 gives 0.25
  // and 0.5, so f is 0.5. At a current zoom of 2, g is 0.25 and the exact fit is zoom 4.
  const double f = std::max(dx / w, dy / h);
  const double g = f / ViewZoom();  // drawing units per pixel the box needs
  const TWindowRec& win = Dwg()->window;
  const int16_t n = ZoomStepCount();
  // Steps are counted from 1 and the array from 0; step 0 is left to mean a free zoom.
  const auto table = [&](int16_t i) { return double(win.zoomFactors[i - 1].get()); };
  // The step just closer than the exact fit, then its neighbour one step
  // farther (the box fits there); with no step closer, the closest step.
  int16_t closer = 0, closest = 0, chosen = 0;
  bool exact = false;
  for (int16_t i = 1; i <= n; ++i) {
    const double t = table(i);
    if (!(t > 0)) continue;
    // The product t * g is 1 at an exact fit and above 1 when the box would overflow the window.
    // With g at 0.25 and steps 1, 2, 5 and 10 the products are 0.25, 0.5, 1.25 and 2.5, so closer
    // is the step of 5 and closest the step of 10.
    if (std::fabs(t * g - 1) < 1e-6) exact = true, chosen = i;
    if (t * g > 1 && (closer == 0 || t < table(closer))) closer = i;
    if (closest == 0 || t > table(closest)) closest = i;
  }
  if (!exact) {
    chosen = closest;
    if (closer) {
      chosen = closer;
      // Both neighbours are tried, so the table may run upwards or downwards. In the example the
      // step of 2 is chosen. When neither neighbour is smaller, the closer step itself remains.
      for (int16_t j : {int16_t(closer - 1), int16_t(closer + 1)})
        if (j >= 1 && j <= n && table(j) > 0 && table(j) < table(closer)) chosen = j;
    }
  }
  fit = TZoomFit{};
  // An exact step is used even when free zooms are allowed. Otherwise the chosen step counts only
  // with stepsOnly on: the example gives zoom 2 with it and zoom 4 without.
  if (chosen > 0 && (exact || ZoomWindowSwitches().stepsOnly)) {
    fit.step = chosen;
    fit.zoom = float(table(chosen));
  } else {
    fit.step = 0;
    double z = 1 / g;
    const double largest = LargestZoom();
    // With a largest zoom of 200, a g of 0.004 asks for 250 and is cut to 200. The flag makes
    // ApplyZoom tell the user.
    if (z > largest) z = largest, fit.cut = 1;
    fit.zoom = float(z);
  }
  const double cx = (double(p1.x) + p2.x) / 2, cy = (double(p1.y) + p2.y) / 2;
  // The origin depends on the final zoom, so it comes after the step choice and the cut. A box
  // centred at x 100 in a window 800 wide at zoom 4 gets the origin 100 - 400 / 4 = 0.
  fit.originX = float(cx - w / 2 / fit.zoom);
  fit.originY = float(cy - h / 2 / fit.zoom);
  return true;
}

namespace {

void ApplyZoom(const TVec3& p1, const TVec3& p2, bool project, bool refuseEither) {
  TZoomFit fit;
  if (!ZoomFitBox(p1, p2, project, refuseEither, fit)) return NoBox();
  // The view is pushed before WorkViewSetPanZoom replaces it. The history takes a step number
  // rather than a factor, so a view at a free zoom, with step 0, is not pushed.
  if (ViewZoomStep() != 0) PushViewHistory(ViewZoomStep(), ViewOriginX(), ViewOriginY());
  if (fit.cut) InfoMsg(kMsgZoomCut);
  WorkViewSetPanZoom(fit.originX, fit.originY, fit.zoom, fit.step);
  // The screen map is updated once the new pan and zoom are set, and before the redraw is
  // requested.
  ViewUpdateScreenMap();
  RequestRedraw(kRedrawScreenMap | kRedrawWindow | kRedrawOverview);
}

}  // namespace

void ZoomToBox(const TVec3& p1, const TVec3& p2, bool project) { ApplyZoom(p1, p2, project, false); }

// A box that cannot be fitted gives false, so command 511 asks no question and goes on to
// ApplyZoom, which reports the missing box.
bool ZoomLeavesPage(const TVec3& p1, const TVec3& p2, bool project) {
  TZoomFit fit;
  if (!ZoomFitBox(p1, p2, project, false, fit)) return false;
  return WindowLeavesPicture(fit.originX, fit.originY, fit.zoom);
}

// ---- Command 511 ------------------------------------------------------------------

namespace {

// State 2 means the page question is waiting for its answer, 1 that the zoom is to be done, and 0
// that the command has finished. The answer record is kept here because it is read at the next
// Step.
struct TZoomBoxState {
  int32_t state;
  TYesNoFlagArgRec ask;
  int16_t result;
};

constexpr int16_t kMsgLeavesPage = 1636;

// After Enter and Step: the question asked at state 2, otherwise the zoom.
int16_t ZoomBoxShow(TZoomBoxState& s, const TZoomArgRec& a) {
  if (s.state == 2) {
    SignalAlert(4);
    InfoMsg(kMsgLeavesPage);
    ClearFunctionKeys();
    SetExitKey();
    RedrawFunctionKeys();
    // Cleared before asking, so an earlier answer cannot be taken for the new one.
    s.ask = TYesNoFlagArgRec{};
    CallAskYesNoFlag(0, s.ask, s.result);
    return s.result;
  }
  ApplyZoom(a.p1, a.p2, a.project, true);
  s.state = 0;
  return kResultDone;
}

}  // namespace

// Left, or without the caller's record: the state is 0 and nothing is done.
int16_t CmdZoomBox(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TZoomBoxState> kFrame{
      [](TZoomBoxState& s, void* arg) -> int16_t {
        if (!arg) return s.state = 0, kResultDone;
        TZoomArgRec& a = *static_cast<TZoomArgRec*>(arg);
        // The trial fit comes last in the condition and is calculated only when the display mode
        // and the warning switch both call for it.
        s.state = ScreenSetupState().displayMode == 2 && ZoomWindowSwitches().pageWarning &&
                          ZoomLeavesPage(a.p1, a.p2, a.project)
                      ? 2
                      : 1;
        return ZoomBoxShow(s, a);
      },
      [](TZoomBoxState& s, void* arg) -> int16_t {
        if (!arg) return s.state = 0, kResultDone;
        if (s.state == 2) {
          // A negative answer ends the command with the view unchanged; otherwise state 1 lets
          // ZoomBoxShow zoom.
          if (!s.ask.answer) return s.state = 0, kResultDone;
          s.state = 1;
        }
        // The caller's record is read again here, so it must stay valid and unchanged while the
        // question is open.
        return ZoomBoxShow(s, *static_cast<TZoomArgRec*>(arg));
      },
      [](TZoomBoxState& s, void*) -> int16_t { return s.state = 0, kResultDone; }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Command 512 ------------------------------------------------------------------

namespace {

constexpr int16_t kMenuZoomWindow = 129;
constexpr int16_t kPointMode = 5;

// The first two working states ask for corners, the next two hand a box to the zoom, and the last
// two serve the pixel zoom. After any of those last four, the next Step returns to the first
// corner.
enum : int32_t { kEnd = 0, kFirst = 1, kSecond = 2, kZoomCorners = 4, kZoomExtents = 5, kPixelZoomRect = 30,
                 kPixelZoomScale = 40 };
constexpr int16_t kMsgPixelZoomKey = 4053, kMsgPixelZoomScaleKey = 4074, kMsgPixelZoomRectKey = 4052;
constexpr int16_t kPromptPixelZoomScale = 2097;

// The saved pair holds the reference point of the caller, which the second corner prompt
// overwrites. The records for the zoom, the point and the integer outlive the call that fills them
// in.
struct TZoomWindowState {
  int32_t state;
  TVec3 savedLast;
  uint8_t savedLastValid;
  TZoomArgRec zoom;
  TPointArgRec point;
  int16_t result;
  TIntegerKeysArgRec integer;
};

// The slot numbers here must match the cases in CommonKey and FirstAnswer. Slots 1 to 3 are
// offered at both corners, the higher ones only at the first.
void Keys(int32_t state) {
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 3691, true);
  SetFunctionKeyMsg(2, 3807, true);
  SetToggleKeyMsg(3, 4248, ZoomWindowSwitches().stepsOnly != 0, true);
  if (state == kFirst) {
    // The pixel-zoom window (F5 to F7), where the pictures are installed.
    IPicturePort* pics = PicturePort();
    if (pics && pics->PixelZoomAvailable()) {
      SetToggleKeyMsg(5, kMsgPixelZoomKey, pics->PixelZoomOn(), true);
      // The scale and rectangle keys are shown only while the pixel zoom is on; FirstAnswer makes
      // the same test before it acts on them.
      if (pics->PixelZoomOn()) {
        SetFunctionKeyMsg(6, kMsgPixelZoomScaleKey, true);
        SetFunctionKeyMsg(7, kMsgPixelZoomRectKey, true);
      }
    }
    SetToggleKeyMsg(16, 4038, ZoomWindowSwitches().viewSettings == 1, true);
    SetToggleKeyMsg(17, 3824, Dwg() && Dwg()->hatchDisplay, true);
    if (ScreenSetupState().displayMode > 0) SetToggleKeyMsg(18, 3812, ScreenSetupState().displayMode == 2, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t AskPoint(TZoomWindowState& s) {
  s.point = TPointArgRec{};
  CallGetPoint(kPointMode, s.point, s.result);
  return s.result;
}

// Reached through SetUpState when the state is kEnd, and from the leaving mode when the command is
// broken off. It removes the dragged box and gives the caller its reference point back.
void EndZoomWindow(TZoomWindowState& s) {
  s.state = kEnd;
  DragClear();
  // The corner hints belong to the window's own steps.
  ClearInfoOwnedBy(kMsgWindowFirstCorner);
  ClearInfoOwnedBy(kMsgWindowSecondCorner);
  if (KernelGlobals) {
    KernelGlobals->RefPoint = s.savedLast;
    KernelGlobals->RefPointValid = s.savedLastValid;
  }
}

// Carries out what the current state asks for, after entering and after each answer. The answer
// functions therefore only change the state or a switch, and this function renews the keys and
// prompts.
int16_t SetUpState(TZoomWindowState& s) {
  ShowMenuName(kMenuZoomWindow);
  switch (s.state) {
    case kFirst:
      Keys(kFirst);
      DragClear();
      // The corners are asked on the prompt line too: the window asks for
      // them there, not the command that called it ("Počáteční bod čáry"
      // stood there).
      PromptMsg(kPromptFirstCorner);
      InfoMsg(kMsgWindowFirstCorner);
      return AskPoint(s);
    case kSecond:
      Keys(kSecond);
      PromptMsg(kPromptSecondCorner);
      InfoMsg(kMsgWindowSecondCorner);
      // The first corner becomes both the reference point and the drag base, so the box on the
      // screen stretches from it to the cursor.
      KernelGlobals->RefPoint = s.zoom.p1;
      KernelGlobals->RefPointValid = 1;
      DragState().DragBase = s.zoom.p1;
      DragState().DragMode = 0;
      DragState().DragBoxOn = 1;
      return AskPoint(s);
    case kZoomCorners: {
      // The corners are copied out because the record holding them is cleared before it is passed
      // on.
      const TVec3 p1 = s.zoom.p1, p2 = s.zoom.p2;
      DragClear();
      s.zoom = TZoomArgRec{};
      CallZoomWindow(p1, p2, s.zoom, s.result);
      return s.result;
    }
    case kZoomExtents: {
      TVec3 mn, mx, c;
      DwgExtents(mn, mx, c, 0);
      // The margin is added before the box is handed over, so the zoom fits the drawing together
      // with its margin.
      ExtentsWithMargin(mn, mx);
      DragClear();
      s.zoom = TZoomArgRec{};
      CallZoomWindow(mn, mx, s.zoom, s.result);
      // In the zoom record, project sends the box through ProjectBoxExtents. The drawing's extents
      // need that; corners picked in the view are used as they are.
      s.zoom.project = 1;
      return s.result;
    }
    case kPixelZoomRect: {
      int16_t r = kCmdPixelZoomRect;
      CallCmd1094(r);
      return r;
    }
    case kPixelZoomScale: {
      IPicturePort* pics = PicturePort();
      int16_t* scale = pics ? pics->PixelZoomScale() : nullptr;
      if (!scale) {
        // Without a scale to edit the command returns to the first corner. The nested call goes
        // one level deep, as that state never leads back here.
        s.state = kFirst;
        return SetUpState(s);
      }
      s.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(kPromptPixelZoomScale, scale, 3, 1, s.integer, s.result);
      return s.result;
    }
    default: EndZoomWindow(s); return kResultDone;
  }
}

// The keys both corner states take; false for the others.
bool CommonKey(TZoomWindowState& s, int16_t slot) {
  switch (slot) {
    case 1: s.state = kZoomExtents; return true;
    case 2:
      InfoMsg(kMsgLayerRangeRecount);
      // The layer extents are recalculated before the state changes, so the zoom that follows
      // works from current values. Key 1 skips this step.
      LyrAllUpdateExtents();
      s.state = kZoomExtents;
      return true;
    case 3: ToggleInfoMsg(ZoomWindowSwitches().stepsOnly, 2633, 2634); return true;
    default: return false;
  }
}

// A point moves on to the second corner. A key that leaves the state alone brings the same prompt
// back, with the toggle keys redrawn in their new positions.
void FirstAnswer(TZoomWindowState& s) {
  if (s.point.resultKind == 0) {
    s.zoom.p1 = s.point.point;
    s.state = kSecond;
    return;
  }
  const int16_t slot = s.point.keySlot;
  if (CommonKey(s, slot)) return;
  switch (slot) {
    case 16: {
      int16_t& v = ZoomWindowSwitches().viewSettings;
      v = v == 1 ? 0 : 1;
      InfoMsg(v == 1 ? 2608 : 2609);
      break;
    }
    case 5:
      if (IPicturePort* pics = PicturePort(); pics && pics->PixelZoomAvailable()) {
        pics->SetPixelZoomOn(!pics->PixelZoomOn());
        // The state is read back from the port, so the message tells what is really set.
        InfoMsg(pics->PixelZoomOn() ? 2612 : 2613);
      }
      break;
    case 6:
      if (IPicturePort* pics = PicturePort(); pics && pics->PixelZoomOn()) s.state = kPixelZoomScale;
      break;
    case 7:
      if (IPicturePort* pics = PicturePort(); pics && pics->PixelZoomOn()) s.state = kPixelZoomRect;
      break;
    case 17: ToggleHatchDisplay(); break;
    case 18: {
      int16_t& m = ScreenSetupState().displayMode;
      // The key switches only between modes 1 and 2. Any mode of 0 or below is left alone,
      // matching Keys, which does not offer the key then.
      if (m <= 0) break;
      m = m == 2 ? 1 : 2;
      InfoMsg(m == 2 ? 2370 : 2371);
      ViewUpdateScreenMap();
      RequestRedraw(kRedrawFlush | kRedrawOverview);
      break;
    }
    case 20: s.state = kEnd; break;
    default: break;
  }
}

void SecondAnswer(TZoomWindowState& s) {
  if (s.point.resultKind == 0) {
    s.zoom.p2 = s.point.point;
    s.state = kZoomCorners;
    return;
  }
  if (CommonKey(s, s.point.keySlot)) return;
  // Exit at the second corner goes back one step to choose the first corner again; at the first
  // corner the same key ends the command.
  if (s.point.keySlot == 20) s.state = kFirst;
}

}  // namespace

int16_t CmdZoomWindow(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TZoomWindowState> kFrame{
      [](TZoomWindowState& s, void*) -> int16_t {
        s = TZoomWindowState{};
        // Saved before any prompt, because SetUpState replaces the reference point at the second
        // corner.
        s.savedLast = KernelGlobals->RefPoint;
        s.savedLastValid = KernelGlobals->RefPointValid;
        s.state = kFirst;
        return SetUpState(s);
      },
      [](TZoomWindowState& s, void*) -> int16_t {
        switch (s.state) {
          case kFirst: FirstAnswer(s); break;
          case kSecond: SecondAnswer(s); break;
          default: s.state = kFirst; break;  // back from the zoom
        }
        return SetUpState(s);
      },
      [](TZoomWindowState& s, void*) -> int16_t {
        // A command that ended normally has already restored the reference point. Doing it again
        // could overwrite a newer one.
        if (s.state != kEnd) EndZoomWindow(s);
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

void RegisterZoomWindow() {
  RegisterCommand(kCmdZoomBox, CmdZoomBox);
  RegisterCommand(kCmdZoomWindow, CmdZoomWindow);
  // Without the pictures the pixel-zoom rectangle answers "not available".
  static constexpr int16_t kUnavailable[] = {kCmdPixelZoomRect};
  // The count must match the length of the array above.
  RegisterUnavailable(kUnavailable, 1);
}
