// The open drawing as the scans see it (dwglink.h).

#include "kernel/database/dwglink.h"

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/dberror.h"
#include "kernel/database/selsetglue.h"

TPageFile* ScanCurrentFile() { return nullptr; }
TLglAddr ScanCurrentLayer() { return kNilAddr; }
bool ScanLayerSearchOn() { return false; }
int16_t ScanPickAperture() { return 0; }
bool LyrUsableForScan(const TLyrRec&) { return true; }
TLglAddr SelSetHeadBlock(int16_t) { return kNilAddr; }

void ShowPickMessage(int16_t n) {
  Str255 text;
  GetMsgText16(n, text.b, 255);
  if (KernelGlobals && KernelGlobals->DbErrorPort) KernelGlobals->DbErrorPort->ShowInfo(text.b);
}
