// The editor's screen: the drawing program's work window and graphics
// driver over the host's widget, the kernel's screen drawing through them.
#include "sketchsrv/screenout.h"

#include <algorithm>
#include <initializer_list>

#include "shell/gdtcall.h"
#include "shell/screensetup.h"
#include "shell/screensink.h"
#include "shell/workwin.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/kindmask.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/gdi/gdi.h"
#include "sketchsrv/hostwidget.h"
#include "sketchsrv/viewscale.h"

namespace sketch {
namespace {

constexpr const char* kDriver = "gfxdrv";
// The view drawn again, its screen mapping first.
constexpr uint32_t kRedrawAll = 96;

struct TScreenState {
  TGdtDLL* work = nullptr;  // the call layer holds the reference
  void* widget = nullptr;
  int width = 0, height = 0;  // the size the work window last took
  bool redraw = true;
  bool sinkInstalled = false;
};
TScreenState& S() {
  static TScreenState s;
  return s;
}

// Drawing on the window asks the widget for a paint.
void OnWindowChanged(gdi::HWND, void* widget) { HostWidgetUpdate(widget); }

void WidgetSize(int& w, int& h) {
  HostWidgetSize(S().widget, w, h);
  w = std::max(w, 1);
  h = std::max(h, 1);
}

constexpr uint64_t Kinds(std::initializer_list<int> kinds) {
  uint64_t m = 0;
  for (int k : kinds) m |= uint64_t(1) << k;
  return m;
}

// The kinds of building-element drawings: lines, circles, arcs, points,
// texts, 3D lines, dimensions, symbols, polygons, polylines and auxiliary
// lines; auxiliary lines have no points and only the outlines polygons.
constexpr TExpandKindMasks kEditorKinds{
    Kinds({1, 2, 4, 5, 7, 8, 10, 11, 14, 25, 31}),
    Kinds({1, 2, 4, 5, 7, 8, 10, 11, 14, 25}),
    Kinds({1, 2, 4, 8, 11, 14, 25}),
};

}  // namespace

TGdtDLL* EditorWorkWindow() { return S().work; }

bool EditorScreenStart(void* hostWidget, float unitsPerPixel, void (*resized)()) {
  EditorScreenStop();
  if (!hostWidget || !KernelGlobals) return false;
  TScreenState& s = S();
  s.widget = hostWidget;
  int w = 0, h = 0;
  WidgetSize(w, h);
  TMainDevices dev = GdtBindMainDevices(kDriver, "", w, h);
  s.work = dev.workWindow;
  KernelGlobals->Device1Name = Str255(kDriver);
  KernelGlobals->Device1Mode = 0;
  if (!dev.driverBound || !GdtStartStep() || !ScreenSetupStep()) {
    EditorScreenStop();
    return false;
  }
  s.work->Resize(w, h);
  s.work->SetActiveRect();
  s.width = w;
  s.height = h;
  ScreenSinkInstall();
  s.sinkInstalled = true;
  ExpandSetKindMasks(kEditorKinds);
  WorkingViewReset();
  ScreenGeometryUpdate();
  WorkViewSetPanZoom(0, 0, unitsPerPixel > 0 ? 1.0f / unitsPerPixel : 1.0f, 0);
  ViewUpdateScreenMap();
  EditorZoomStepsOnly(true);
  gdi::SetUpdateProc(s.work->Window(), &OnWindowChanged, hostWidget);
  HostWidgetAttach(hostWidget, s.work->Window(), &EditorScreenPaint, resized);
  s.work->SetRedraw(s.redraw);
  return true;
}

void EditorScreenStop() {
  TScreenState& s = S();
  if (s.widget) HostWidgetDetach(s.widget);
  if (s.work) gdi::SetUpdateProc(s.work->Window(), nullptr, nullptr);
  if (s.sinkInstalled) ScreenSinkRemove();
  ExpandSetKindMasks({});
  s.sinkInstalled = false;
  if (s.work) {
    if (KernelGlobals) KernelGlobals->GraphicsReady = 0;
    SetCurrentDevice(nullptr);  // releases the work window
    SetCurrentDisplayList(nullptr);
    GdtCallReset();
  }
  EditorZoomStepsOnly(false);
  s.work = nullptr;
  s.widget = nullptr;
  s.width = s.height = 0;
}

void EditorScreenPaint() {
  if (S().work) S().work->Paint();
}

bool EditorScreenResize(bool evenUnchanged) {
  TScreenState& s = S();
  if (!s.work || !s.redraw) return false;
  int w = 0, h = 0;
  WidgetSize(w, h);
  if (!evenUnchanged && w == s.width && h == s.height) return false;
  s.work->Resize(w, h);
  s.work->SetActiveRect();
  s.width = w;
  s.height = h;
  ScreenGeometryUpdate();
  // Drawn again once the command loop waits for input again.
  RequestRedrawLater(kRedrawAll);
  return true;
}

void EditorScreenSetRedraw(bool on) {
  S().redraw = on;
  if (S().work) S().work->SetRedraw(on);
}

void EditorScreenRealizePalette() {
  if (S().work) S().work->RealizePalette();
}

bool EditorScreenRedrawOn() { return S().redraw; }

void EditorScreenRedraw() {
  if (S().work) RequestRedrawLater(kRedrawAll);
}

}  // namespace sketch
