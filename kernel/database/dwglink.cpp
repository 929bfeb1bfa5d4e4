// The open drawing as the scans see it (dwglink.h): the drawing state and
// the layer service of the drawing database.

#include "kernel/database/dwglink.h"

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsetglue.h"
#include "libs/vxformat/settings.h"

namespace {
bool g_layerSearch = false;
}

TPageFile* ScanCurrentFile() { return CurDwgFile(); }
TLglAddr ScanCurrentLayer() { return DwgCurLayer(); }
bool ScanLayerSearchOn() { return g_layerSearch; }
void ScanSetLayerSearch(bool on) { g_layerSearch = on; }
int16_t ScanPickAperture() { return Dwg() ? DwgGetI16(kS1PickAperture) : 0; }
bool LyrUsableForScan(const TLyrRec& l) { return LyrIsUsable(l); }
TLglAddr SelSetHeadBlock(int16_t n) { return Dwg() ? Dwg()->selSet[n & 15].first : kNilAddr; }
TLglAddr ScanLayerListHead(TPageFile* file) { return LyrFirst(file); }

void ShowPickMessage(int16_t n) {
  Str255 text;
  GetMsgText16(n, text.b, 255);
  ShowInfoText(text.b);
}
