// The layer preview command (layerpreview.h).
#include "commands/database/layerpreview.h"

#include <cmath>
#include <new>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/dbstubs.h"
#include "app/shell/dispatch.h"
#include "app/shell/fnkeys.h"
#include "app/shell/statustexts.h"
#include "commands/draw2d/zoomwindow.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/layers.h"
#include "kernel/database/entscan.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

constexpr int16_t kCmdLyrPreview = 580;
constexpr int16_t kMenuPreview = 632;
constexpr int16_t kLabelChoose = 4378, kLabelZoom = 3691, kLabelClear = 3809, kLabelMargin = 4606,
                  kLabelPercent = 4607;
constexpr int16_t kInfoZoomOn = 1212, kInfoZoomOff = 1316, kInfoClearOn = 5738, kInfoClearOff = 5739,
                  kInfoMarginOn = 5740, kInfoMarginOff = 5741;
constexpr int16_t kPromptMenu = 5749, kPromptLayer = 6354, kPromptPercent = 5631;
constexpr int16_t kInfoLayer = 1581, kInfoEnd = 278, kInfoEmptyLayer = 1610, kInfoTooSmall = 294;
constexpr int16_t kKeyExit = 349, kKeyEsc = 27;
constexpr float kLengthTolerance = 1e-4f;

enum : int16_t { kStEnd = 0, kStMenu = 1, kStChoose = 2, kStPercent = 3 };

struct TLyrPreviewState {
  int16_t step;
  float percent;  // the percentage being entered
  TPointArgRec pt;
  TSelectLayerArgRec sel;
  TRealKeysArgRec real;
};

TLayerPreviewSettings& Set() { return LayerPreviewSettings(); }

int16_t Show(TLyrPreviewState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStMenu:
      ShowMenuName(kMenuPreview);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, kLabelChoose, true);
      SetToggleKeyMsg(3, kLabelZoom, Set().zoomToContents != 0, true);
      SetToggleKeyMsg(4, kLabelClear, Set().clearScreen != 0, true);
      SetToggleKeyMsg(6, kLabelMargin, Set().margin != 0, true);
      if (Set().margin) SetFunctionKeyMsg(7, kLabelPercent, true);
      SetExitKey();
      PromptMsg(kPromptMenu);
      s.pt = TPointArgRec{};
      CallGetPoint(5, s.pt, result);
      return result;
    case kStChoose:
      ShowMenuName(kMenuPreview);
      s.sel = TSelectLayerArgRec{};
      CallSelectLayer(kPromptLayer, 0, s.sel, result);
      return result;
    case kStPercent:
      ShowMenuName(kMenuPreview);
      ClearFunctionKeys();
      PromptMsg(kPromptPercent);
      s.real = TRealKeysArgRec{};
      CallGetRealKeys(0, 0, &s.percent, 0, s.real, result);
      return result;
    default:
      ShowZoomName();
      return kResultDone;
  }
}

void MenuKey(TLyrPreviewState& s) {
  if (s.pt.resultKind != 2) return;  // a point does nothing
  switch (FnKeyIndex(s.pt.keyCode)) {
    case 1: s.step = kStChoose; break;
    case 3: ToggleInfoMsg(Set().zoomToContents, kInfoZoomOn, kInfoZoomOff); break;
    case 4: ToggleSwitchMsg(Set().clearScreen, kInfoClearOn - 5000, kInfoClearOff - 5000); break;
    case 6: ToggleSwitchMsg(Set().margin, kInfoMarginOn - 5000, kInfoMarginOff - 5000); break;
    case 7:
      if (Set().margin) {
        s.percent = Set().fillPercent;
        s.step = kStPercent;
      }
      break;
    case 20: s.step = kStEnd; break;
    default: break;
  }
}

void LayerChosen(TLyrPreviewState& s) {
  if (s.sel.status != 0) {
    if (s.sel.key == kKeyExit || s.sel.key == kKeyEsc) s.step = kStMenu;
    return;
  }
  TLyrRec l;
  if (!GetLyr(s.sel.layer, l)) return;
  Str255 t, name;
  MsgSet(t, Str255::cap, kInfoLayer);
  LyrDisplayName(l, name);
  MsgAddStr(t, Str255::cap, name.view());
  MsgAdd(t, Str255::cap, kInfoEnd);
  ShowInfoText(t);
  DrawLayerAlone(l, Set().zoomToContents != 0, Set().clearScreen != 0, Set().margin ? Set().fillPercent : 100);
}

}  // namespace

TLayerPreviewSettings& LayerPreviewSettings() {
  static TLayerPreviewSettings s;
  return s;
}

void PreviewWindow(TVec3& lo, TVec3& hi, float percent) {
  if (percent < 1) return;
  const float k = 1 - percent / 100;
  const float dx = k * (hi.x - lo.x), dy = k * (hi.y - lo.y);
  lo.x -= dx;
  lo.y -= dy;
  hi.x += dx;
  hi.y += dy;
}

bool DrawLayerAlone(const TLyrRec& layer, bool zoom, bool clear, float percent) {
  if (IsNil(layer.firstEnt)) {
    InfoMsg(kInfoEmptyLayer);
    return false;
  }
  // The stored box is brought up to date only now and then: the contents
  // are measured afresh.
  TVec3 lo = layer.min, hi = layer.max;
  TEntScan scan;
  ScanInit(scan);
  ScanSetLayer(scan, layer.own);
  LyrExtents(scan, lo, hi);
  PreviewWindow(lo, hi, percent);
  if (clear) ScreenPort().ClearDrawArea();
  TWorkingView& v = WorkingView();
  const int16_t kind = v.kind, step = ViewZoomStep();
  const float x0 = ViewOriginX(), y0 = ViewOriginY(), scale = ViewZoom();
  if (kind != 0) ViewSwitchKind(0, false);
  bool zoomed = false;
  if (zoom) {
    TZoomFit fit;
    if (ZoomFitBox(lo, hi, false, true, fit)) {
      WorkViewSetPanZoom(fit.originX, fit.originY, fit.zoom, fit.step);
      ViewUpdateScreenMap();
      zoomed = true;
    } else {
      InfoMsg(kInfoTooSmall);
      SignalAlert(4);
    }
  }
  TDrawOpts o;
  DrawOptsInit(o);
  DrawScan(o, layer, true, 1, 0, true);
  if (zoomed) {
    WorkViewSetPanZoom(x0, y0, scale, step);
    ViewUpdateScreenMap();
  }
  if (kind != 0) ViewSwitchKind(kind, false);
  ShowZoomName();
  return true;
}

int16_t CmdLyrPreview(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TLyrPreviewState));
  if (!state) return kResultDone;
  TLyrPreviewState& s = *static_cast<TLyrPreviewState*>(state);
  if (mode == kModeEnter) {
    new (state) TLyrPreviewState{};
    if (std::fabs(Set().fillPercent) < kLengthTolerance) Set().fillPercent = 100;
    s.step = kStMenu;
  } else if (mode == kModeLeave) {
    s.step = kStEnd;
    return kResultDone;
  } else {
    switch (s.step) {
      case kStMenu: MenuKey(s); break;
      case kStChoose: LayerChosen(s); break;
      case kStPercent:
        if (s.percent >= 1 && s.percent <= 100) Set().fillPercent = s.percent;
        s.step = kStMenu;
        break;
      default: s.step = kStEnd; break;
    }
  }
  return Show(s);
}

void RegisterLayerPreviewCommand() {
  const TCmdEntry table[] = {{kCmdLyrPreview, CmdLyrPreview}};
  RegisterCommands(table, 1);
}
