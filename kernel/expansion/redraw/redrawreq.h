#pragma once
// Redraw requests: the one call through which commands and dialogs ask for
// the parts of the screen that must be refreshed, chosen by flag bits.
// Parts of the main window that take part (the function-key bar, the
// quick-view panel, the bird's-eye overview) hand in their entries; an empty
// entry means that part is not there.

#include <cstdint>

enum : uint32_t {
  kRedrawKeyBar = 1,       // rebuild the function-key bar when it is marked for it
  kRedrawNoteA = 2,        // 2, 4, 8: no action; they count as a refresh for the overview
  kRedrawNoteB = 4,
  kRedrawNoteC = 8,
  kRedrawSymPage = 16,     // the symbol-library page beside the drawing, or area 1
  kRedrawScreenMap = 32,   // with 64: the screen mapping and the zoom name first
  kRedrawWindow = 64,      // redraw the work window
  kRedrawFlush = 128,      // flush the drawing to its file and redraw
  kRedrawOverview = 256,   // refresh the bird's-eye overview after any of the others
  kRedrawQuickView = 512,  // paint the quick-view panel
};

struct TRedrawServices {
  void (*rebuildKeyBarIfMarked)() = nullptr;
  bool (*quickViewShown)() = nullptr;
  void (*viewButtonsPaint)() = nullptr;
  // The bird's-eye record exists / its device is switched on / its refresh
  // request (0: it could not refresh).
  bool (*birdsEyePresent)() = nullptr;
  bool (*birdsEyeOn)() = nullptr;
  int (*birdsEyeRefresh)() = nullptr;
};
TRedrawServices& RedrawServices();

// The overview-refresh request of the kernel state: 0 none, 2 or 3.
int16_t& OverviewRefreshRequest();

void RequestRedraw(uint32_t flags);

// A request kept until the command loop waits for input again, so that the
// changes of one step (an undo, a database change not drawn by its command,
// a resize) are shown once, whatever their number. Requests of one step are
// joined.
void RequestRedrawLater(uint32_t flags);
// Runs and clears the kept request (nothing when there is none).
void RunPendingRedraw();
