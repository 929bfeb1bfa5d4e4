#pragma once
// The set-up of a new, empty drawing: its scale list and three value lists
// from the definition files, the kernel's scratch layer, the view state with
// its saved views, and the new-drawing values of the drawing settings.
//
// Definition files are named by messages (526 the scale list, 804, 805 and
// 865 the value lists) and looked for in the user's definitions folder
// (path-table entry 12), then in the program's (entry 6); the third value
// list only in entry 6.

#include <cstdint>

#include "shell/deffiles.h"

enum : int32_t {
  kSetupOk = 0,
  kSetupNoScaleList = 1,
  kSetupNoValueList1 = 2,
  kSetupNoValueList2 = 3,
  kSetupNoValueList3 = 4,
  kSetupNoLayer = 5,
  kSetupNoViews = 6,
};

// The result codes above; the load command reports them (messages 35..38
// for 1..4).
int32_t NewDrawingSetup();
// The view state's new-drawing values and a saved view in each of the four
// working-view slots; false when a saved view cannot be created.
bool ViewStateDefaults();
// A new drawing copied from a prototype opens where a new empty drawing
// opens: its working-view slots (kept, or made where missing) and its
// stored views take the new drawing's values for this work window, since
// the prototype's were made for another window (or none). False when a
// missing slot's view cannot be made.
bool NewDrawingViewsRenew();

// The kernel's three value lists (the first, second and third of the set-up).
TValueList& KernelValueList(int n);
// The kernel's fifteen 8-character names (messages 602..616), 1..15.
const char* KernelName8(int n);
