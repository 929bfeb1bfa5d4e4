// The layer preview commands (layerpreview.h): 580 a layer of the drawing,
// 556 layer files from the file dialog, 559 one named layer file.
#include "commands/database/layerpreview.h"

#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/statustexts.h"
#include "commands/database/cmdkit.h"
#include "commands/database/layercmds.h"
#include "commands/draw2d/views/zoomwindow.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/filehdr.h"
#include "platform/text/codepage.h"
#include "kernel/database/entscan.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

constexpr int16_t kMenuPreview = 632, kMenuFilePreview = 648;
constexpr int16_t kPathLayerFiles = 8, kTitleFile = 1149, kPromptFileMenu = 5276;
constexpr int16_t kInfoFile = 1211, kInfoNoFile = 5027, kInfoNotLayerFile = 1398, kInfoEmptyFile = 1609;
constexpr int16_t kLabelChoose = 4378, kLabelZoom = 3691, kLabelClear = 3809, kLabelMargin = 4606,
                  kLabelPercent = 4607;
constexpr int16_t kInfoZoomOn = 1212, kInfoZoomOff = 1316, kInfoClearOn = 5738, kInfoClearOff = 5739,
                  kInfoMarginOn = 5740, kInfoMarginOff = 5741;
constexpr int16_t kPromptMenu = 5749, kPromptLayer = 6354, kPromptPercent = 5631;
constexpr int16_t kInfoLayer = 1581, kInfoEnd = 278, kInfoEmptyLayer = 1610, kInfoTooSmall = 294;
constexpr int16_t kKeyExit = 349, kKeyEsc = 27;
constexpr float kLengthTolerance = 1e-4f;

enum : int16_t { kStEnd = 0, kStMenu = 1, kStChoose = 2, kStPercent = 3 };

// One state for both: 556 chooses files, 580 layers.
struct TLyrPreviewState {
  int16_t step;
  uint8_t files;  // 556
  float percent;  // the percentage being entered
  Str255 path;    // the chosen file without extension
  Str255 name;    // the name the dialog proposes
  Str255 full;    // the file with extension
  TPointArgRec pt;
  TSelectLayerArgRec sel;
  TSelectFileArgRec file;
  TRealKeysArgRec real;
};

TLayerPreviewSettings& Set() { return LayerPreviewSettings(); }

int16_t Show(TLyrPreviewState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStMenu:
      ShowMenuName(s.files ? kMenuFilePreview : kMenuPreview);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, kLabelChoose, true);
      SetToggleKeyMsg(3, kLabelZoom, Set().zoomToContents != 0, true);
      SetToggleKeyMsg(4, kLabelClear, Set().clearScreen != 0, true);
      SetToggleKeyMsg(6, kLabelMargin, Set().margin != 0, true);
      if (Set().margin) SetFunctionKeyMsg(7, kLabelPercent, true);
      SetExitKey();
      PromptMsg(s.files ? kPromptFileMenu : kPromptMenu);
      s.pt = TPointArgRec{};
      CallGetPoint(5, s.pt, result);
      return result;
    case kStChoose:
      if (s.files) {
        ShowMenuName(kMenuFilePreview);
        ClearFunctionKeys();
        if (KernelGlobals) KernelGlobals->FileDialogKind = 1;  // open
        s.path = Str255();
        s.file = TSelectFileArgRec{};
        CallSelectFile(s.name.b, kMsgLyrFileExt, kPathLayerFiles, kTitleFile, s.path.b, 0, 1, 1, s.file, result);
        return result;
      }
      ShowMenuName(kMenuPreview);
      s.sel = TSelectLayerArgRec{};
      CallSelectLayer(kPromptLayer, 0, s.sel, result);
      return result;
    case kStPercent:
      ShowMenuName(s.files ? kMenuFilePreview : kMenuPreview);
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

float PercentInForce() { return Set().margin ? Set().fillPercent : 100; }

void FileChosen(TLyrPreviewState& s) {
  if (s.file.status != 0) {
    s.step = kStMenu;
    return;
  }
  const std::string ext = plat::UpperText(plat::AnsiCodePage(), DbCmdMsg(kMsgLyrFileExt));
  s.full = Str255(s.path.str() + ext);
  Str255 t;
  MsgSet(t, Str255::cap, kInfoFile);
  MsgAddStr(t, Str255::cap, plat::CharToOem(s.full.str()));  // the info line's code page
  MsgAdd(t, Str255::cap, kInfoEnd);
  ShowInfoText(t);
  DrawLayerFile(s.full, Set().zoomToContents != 0, Set().clearScreen != 0, PercentInForce());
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
  DrawLayerAlone(l, Set().zoomToContents != 0, Set().clearScreen != 0, PercentInForce());
}

// Draws contents lo..hi for a look: the area cleared when asked, the plan
// view, zoomed to the window around them when asked (info 294 with an alert
// when it is too small), then the view kind, zoom step, scale and centre put
// back without a redraw.
template <class Draw>
void DrawForALook(TVec3 lo, TVec3 hi, bool zoom, bool clear, float percent, Draw draw) {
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
  draw();
  if (zoomed) {
    WorkViewSetPanZoom(x0, y0, scale, step);
    ViewUpdateScreenMap();
  }
  if (kind != 0) ViewSwitchKind(kind, false);
  ShowZoomName();
}

int16_t JoinExtents(TEntRec& e, void* acc) {
  ExtentsAccumulate(e, acc);
  return 0;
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
  DrawForALook(lo, hi, zoom, clear, percent, [&] {
    TDrawOpts o;
    DrawOptsInit(o);
    DrawScan(o, layer, true, 1, 0, true);
  });
  return true;
}

bool DrawLayerFile(PCStr path, bool zoom, bool clear, float percent) {
  TPageFile* f = nullptr;
  if (!PageFileAlloc(f)) return false;
  struct Closer {
    TPageFile*& f;
    ~Closer() {
      PageFileClose(f, false);  // a look only: the file stays as it is
      PageFileFree(f);
    }
  };
  if (PageFileOpen(path, f) != kPfOk) {
    PageFileFree(f);
    InfoMsg(kInfoNoFile);
    return false;
  }
  Closer closer{f};
  uint8_t* page = nullptr;
  if (!PageFetch(f, 0, page, false) || LyrFileBannerCheck(page) < 0) {
    InfoMsg(kInfoNotLayerFile);
    return false;
  }
  const TLglAddr first = LyrFileHeaderOf(page)->firstEntity.get();
  if (IsNil(first)) {
    InfoMsg(kInfoEmptyFile);
    return false;
  }
  // The header's box is the saved layer's, which need not be up to date:
  // the contents are measured.
  TExtentsAcc acc{1, {}, {}};
  ChainForEach(JoinExtents, f, first, &acc);
  DrawForALook(acc.min, acc.max, zoom, clear, percent, [&] {
    TDrawOpts o;
    DrawOptsInit(o);
    DrawChainDirect(o, f, first, true);
  });
  return true;
}

namespace {

// The argument of Enter is whether layer files are previewed.
int16_t Preview(uint8_t mode, void* state, bool files) {
  static constexpr TCmdPrompts<TLyrPreviewState> kPrompts{
      [](TLyrPreviewState& s, void* arg) -> int16_t {
        s.files = *static_cast<const bool*>(arg) ? 1 : 0;
        if (std::fabs(Set().fillPercent) < kLengthTolerance) Set().fillPercent = 100;
        s.step = kStMenu;
        return Show(s);
      },
      [](TLyrPreviewState& s) -> int16_t {
        switch (s.step) {
          case kStMenu: MenuKey(s); break;
          case kStChoose: s.files ? FileChosen(s) : LayerChosen(s); break;
          case kStPercent:
            if (s.percent >= 1 && s.percent <= 100) Set().fillPercent = s.percent;
            s.step = kStMenu;
            break;
          default: s.step = kStEnd; break;
        }
        return Show(s);
      },
      [](TLyrPreviewState& s) { s.step = kStEnd; }};
  return RunCmdPrompts(kPrompts, mode, state, &files);
}

}  // namespace

int16_t CmdLyrPreview(uint8_t mode, void* state, void*) { return Preview(mode, state, false); }
int16_t CmdLyrFilePreview(uint8_t mode, void* state, void*) { return Preview(mode, state, true); }

int16_t CmdLyrFilePreviewArg(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
    if (!arg) return;  // started without its record it draws nothing
    const TLayerFileArgRec& a = *static_cast<const TLayerFileArgRec*>(arg);
    DrawLayerFile(a.fileName, a.zoom != 0, a.clear != 0, a.percentage);
  }};
  return RunCmdAtOnce(kOnce, mode, arg);
}

void RegisterLayerPreviewCommand() {
  const TCmdEntry table[] = {{kCmdLyrPreview, CmdLyrPreview},
                             {kCmdLyrFilePreview, CmdLyrFilePreview},
                             {kCmdLyrFilePreviewArg, CmdLyrFilePreviewArg}};
  RegisterCommands(table, 3);
}
