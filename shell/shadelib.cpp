// Shading: the start of the shading library and its end, and the shaded
// picture of the current scan that the global function keys draw.
#include "shell/shadelib.h"

#include "shell/libbindings.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/hidden/shaderender.h"
#include "kernel/expansion/redraw/screenport.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

// The renderer reaches the library through its binding.
class TShadeBindingPort : public IShadeLibPort {
 public:
  int32_t Request(int16_t code, void* data) override { return Lev3Request107(code, 0, 0, data); }
};
TShadeBindingPort g_port;
bool g_portInstalled = false;

constexpr int16_t kMsgNotReady = 2635;

}  // namespace

bool ShadeDeviceOpen() {
  if (!KernelGlobals || !Lev3Open(G().Device3Name.str())) return false;
  Lev3Init();
  return true;
}

// Returns true on every path, so a shading library that fails to start never stops the program's
// start. The outcome is kept in ShadeDisplayKind: 0 ready, 1 flag 0x100 not set, 2 ShadeInit
// failed, 3 view refused.
bool ShadeStart() {
  if (!KernelGlobals) return true;
  const uint32_t bits = Lev3Flags();
  uint8_t* o = G().ShadeDisplayOpt;
  // Bits 2, 0x200 and 0x800 count inverted, and o[4] is left as it was. Flags 0x102 give o[1] = 0,
  // o[5] = 1 and o[7] = 1.
  o[0] = (bits & 1) != 0;
  o[1] = (bits & 2) == 0;
  o[2] = (bits & 0x10) != 0;
  o[3] = (bits & 0x20) != 0;
  o[5] = (bits & 0x200) == 0;
  o[6] = (bits & 0x400) != 0;
  o[7] = (bits & 0x800) == 0;
  if (!(bits & 0x100)) {
    G().ShadeDisplayKind = 1;
    return true;
  }
  ShadeLibSetPort(&g_port);
  g_portInstalled = true;
  const int16_t old = ScreenPort().SetDrawArea(0);
  int16_t w = 0, h = 0;
  ScreenPort().AreaSize(w, h);
  if (!ShadeInit()) G().ShadeDisplayKind = 2;
  else G().ShadeDisplayKind = ShadeSetView(0, 0, w - 1, h - 1) ? 0 : 3;
  ScreenPort().SetDrawArea(old);
  return true;
}

void ShadeClose() {
  if (!KernelGlobals) return;
  const int16_t kind = G().ShadeDisplayKind;
  if (kind != 0 && kind != 4) return;
  // Runs before the port is taken away; Lev3Close is reached only when both calls succeed.
  if (ShadeFinish() && ShadeExit()) Lev3Close();
  if (g_portInstalled) ShadeLibSetPort(nullptr);
  g_portInstalled = false;
  // Makes a second ShadeClose return early and ShadeSelection show its message.
  G().ShadeDisplayKind = 1;
}

bool ScanInitByViewMode(TEntScan& scan, int16_t mode) {
  ScanInit(scan);
  if (mode == 1) return true;
  if (mode == 2) {
    // Without a drawing the set is -1, so mode 2 returns false and ShadeSelection draws nothing.
    const int16_t set = Dwg() ? Dwg()->defaultSelSet : -1;
    if (set < 0 || set > 7) return false;
    ScanSetKind(scan, 1);
    ScanSetSelection(scan, set);
    return true;
  }
  ScanSetKind(scan, 1);
  return true;
}

void ShadeSelection() {
  if (!KernelGlobals) return;
  if (G().ShadeDisplayKind != 0) {
    InfoMsg(kMsgNotReady);
    return;
  }
  TEntScan scan{};
  if (ScanInitByViewMode(scan, G().ShadeScanMode)) ShadeDrawing(scan, G().ShadeOptB, G().ShadeOptC, 0, 0, G().ShadeOptA);
}
