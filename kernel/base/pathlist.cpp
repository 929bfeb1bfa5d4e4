// The folder list: walks the labelled path-table entries for the drawing
// properties dialog.
#include "kernel/base/pathlist.h"

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"

// Walks the path table one labelled entry per call, keeping its position in
// KernelGlobals->PathListPos, so there is a single walk shared by all callers. PathListRestart
// begins it again.
int16_t PathListNext(PStr label, int labelCap, PStr path, int pathCap) {
  StrFromView(label, labelCap, {});
  StrFromView(path, pathCap, {});
  if (!KernelGlobals) return 0;
  TKernelGlobals& g = *KernelGlobals;
  if (g.PathListPos < 0) g.PathListPos = 0;
  while (g.PathListPos < kPathEntries) {
    const int n = g.PathListPos++;
    Str255 text;
    GetMsgText(kMsgPathLabelBase + n, text, 255);
    if (text.empty()) continue;
    StrFromView(label, labelCap, text.view());
    // GetPath records each entry it is asked for, so the earlier record is saved here and put back
    // after the call.
    const int16_t last = g.LastPathEntry;
    Str255 p;
    GetPath(n, p);
    g.LastPathEntry = last;
    StrFromView(path, pathCap, p.view());
    return 1;
  }
  g.PathListPos = 0;
  return 0;
}

void PathListRestart() {
  if (KernelGlobals) KernelGlobals->PathListPos = 0;
}
