// The clipboard exporter's kernel side: the picture made by the installed
// maker, its extents pass, lines and the hand-over to the clipboard.
#include "kernel/expansion/clipboard.h"

#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"

namespace {
TClipboardPictureMaker gMaker = nullptr;
IClipboardPicture* gPicture = nullptr;
}  // namespace

void ClipboardSetMaker(TClipboardPictureMaker make) { gMaker = make; }

bool ClipboardCreate() {
  ClipboardFree();
  if (gMaker) gPicture = gMaker();
  return gPicture != nullptr;
}

void ClipboardFree() {
  delete gPicture;
  gPicture = nullptr;
}

bool ClipboardExtentsEmpty() { return !gPicture || gPicture->ExtentsEmpty(); }

bool ClipboardBegin() { return gPicture && gPicture->Begin(); }

bool ClipboardEnd() { return gPicture && gPicture->End(); }

void ClipboardAddExtents(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (gPicture) gPicture->AddExtents(x1, y1, x2, y2);
}

void ClipboardLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t red, uint8_t green,
                   uint8_t blue) {
  if (gPicture) gPicture->Line(x1, y1, x2, y2, width, red, green, blue);
}

namespace {
// Draws every entity of the scan (mode 1, pick 1) in the current output.
int16_t DrawStep(TEntRec& e, void*) {
  TextToVectorFont(e);
  DrawEnt(e, 1, 1);
  return 0;
}
void WalkScan(TEntScan scan) { ScanForEach(DrawStep, scan, nullptr); }
}  // namespace

void ClipboardCopyWalk(TEntScan& scan) {
  IScreenPort& port = ScreenPort();
  if (!ClipboardCreate()) return;
  TEntScan probe = scan;
  if (!IsNil(ScanFirst(probe))) {
    port.SetOutputKind(2);
    WalkScan(scan);
    port.SetOutputKind(1);
    if (!ClipboardExtentsEmpty() && ClipboardBegin()) {
      WalkScan(scan);
      ClipboardEnd();
    }
  }
  port.SetOutputKind(0);
  ClipboardFree();
}
