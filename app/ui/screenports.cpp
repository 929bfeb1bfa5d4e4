// The screen save behind the screen panels and the pixel zoom node.
#include "app/ui/screenports.h"

#include "shell/screennodes.h"
#include "shell/screenpanel.h"
#include "app/ui/screenrect.h"

namespace {

int16_t Y2(const TRect32& r) { return int16_t(r.y + r.height - 1); }
int16_t X2(const TRect32& r) { return int16_t(r.x + r.width - 1); }

// The pixel zoom window keeps its screen in an off-screen bitmap where the
// driver can copy one, else in memory.
bool SaveUnder(const TRect32& r) {
  const int16_t x1 = int16_t(r.x), y1 = int16_t(r.y);
  if (ScreenSaveRectBitmap(x1, y1, X2(r), Y2(r))) return true;
  return ScreenSaveRect(x1, y1, X2(r), Y2(r)) == 0;
}

void RestoreUnder(const TRect32& r) {
  const int16_t x1 = int16_t(r.x), y1 = int16_t(r.y);
  if (!ScreenRestoreRectBitmap(x1, y1, X2(r), Y2(r))) ScreenRestoreRect(x1, y1, X2(r), Y2(r));
}

}  // namespace

void ScreenPanelPortsInstall() {
  TPanelServices& p = PanelServices();
  p.saveRect = ScreenSaveRect;
  p.restoreRect = ScreenRestoreRect;
  TScreenNodeServices& n = ScreenNodeServices();
  n.saveUnder = SaveUnder;
  n.restoreUnder = RestoreUnder;
}
