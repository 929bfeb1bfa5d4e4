// Redraw requests by flag bits (redrawreq.h).

#include "kernel/expansion/redraw/redrawreq.h"

#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "kernel/database/sympage.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"

namespace {
// Turns a word of flag bits into screen work in a fixed order, ending with the overview because
// that depends on what else was asked for. A request runs at once, or gathers in g_later until
// RunPendingRedraw hands the joined bits on as one request.
TRedrawServices g_services;
int16_t g_overview = 0;
uint32_t g_later = 0;
}  // namespace

TRedrawServices& RedrawServices() { return g_services; }
int16_t& OverviewRefreshRequest() { return g_overview; }

void RequestRedrawLater(uint32_t flags) { g_later |= flags; }

void RunPendingRedraw() {
  const uint32_t flags = g_later;
  // Cleared before the call, so a request made while the redraw runs is kept for the next round.
  g_later = 0;
  if (flags) RequestRedraw(flags);
}

void RequestRedraw(uint32_t flags) {
  const TRedrawServices& s = g_services;
  if ((flags & kRedrawKeyBar) && s.rebuildKeyBarIfMarked) s.rebuildKeyBarIfMarked();
  if (flags & kRedrawSymPage) {
    if (KernelGlobals && KernelGlobals->SymPageShown) {
      SymPageDisplay();
      ScreenPort().SetDrawArea(2);
    } else {
      ScreenPort().SetDrawArea(1);
    }
  }
  if (flags & kRedrawWindow) {
    if (flags & kRedrawScreenMap) {
      ViewUpdateScreenMap();
      ScreenPort().ShowZoomName();
    }
    Redraw();
  }
  if (flags & kRedrawFlush) FlushDrawing();
  if ((flags & kRedrawQuickView) && s.quickViewShown && s.quickViewShown() && s.viewButtonsPaint)
    s.viewButtonsPaint();
  const uint32_t others = kRedrawKeyBar | kRedrawNoteA | kRedrawNoteB | kRedrawNoteC | kRedrawSymPage |
                          kRedrawScreenMap | kRedrawWindow | kRedrawFlush | kRedrawQuickView;
  // The overview bit alone does nothing: 256 leaves g_overview as it is, while 320 (256 + 64) gets
  // through. An existing record sets 2 only when its device is on and the refresh returns 0.
  if ((flags & kRedrawOverview) && (flags & others)) {
    if (!s.birdsEyePresent || !s.birdsEyePresent()) {
      g_overview = 3;
    } else if (s.birdsEyeOn && s.birdsEyeOn() && s.birdsEyeRefresh && s.birdsEyeRefresh() == 0) {
      g_overview = 2;
    }
  }
}
