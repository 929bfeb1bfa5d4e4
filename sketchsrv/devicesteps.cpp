// The editor's device start-up steps.
#include "sketchsrv/devicesteps.h"

#include <algorithm>

#include "shell/libbindings.h"
#include "shell/plotdev.h"
#include "kernel/base/globals.h"

namespace sketch {

// Answers the device start-up steps from one shared record. Kind 0 resets it and so must precede
// kind 3, which fills the plot slots and their count.
TEditorDevices& EditorDevices() {
  static TEditorDevices d;
  return d;
}

bool DeviceStep(int16_t kind, int16_t& error) {
  error = kind >= 0 && kind <= 5 ? 0 : 1;
  TEditorDevices& d = EditorDevices();
  if (kind == 0) {
    d = TEditorDevices{};
    if (KernelGlobals) KernelGlobals->GraphicsReady = 0;
  } else if (kind == 3) {
    const TPlotSettings& p = PlotSettings();
    // The smallest of the configured count, kPlotters and the slots here; a count of zero or less
    // leaves plotCount 0.
    const int n = std::min<int>(std::min<int>(p.count, kPlotters), kEditorPlotSlots);
    d.plotCount = 0;
    for (int i = 0; i < n; ++i) {
      d.plotSlot[i] = p.plotter[i].usable ? 1 : 0;
      d.plotCount = int16_t(d.plotCount + d.plotSlot[i]);
    }
  }
  return error == 0;
}

bool DisplayOpenStep(int16_t& state) {
  state = 1;
  EditorDevices().displayList = 0;
  return true;
}

void Device3Query(int16_t) { RaiseGdt3(); }

bool AlwaysTrue() { return true; }

}  // namespace sketch
