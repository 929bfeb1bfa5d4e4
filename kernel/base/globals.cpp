// The kernel's state record and its companion settings record.
#include "kernel/base/globals.h"

#include <cstring>

#include <new>

TKernelGlobals* KernelGlobals = nullptr;
TKernelSettings* KernelSettings = nullptr;

namespace {

void SetStartValues(TKernelGlobals& g) {
  g.EscChoice = -1;
  g.EscChoicePrev = -1;
  g.PresetReal = 25.0f;
  g.ShadeDisplayKind = 1;  // no shading until the library has started
  g.ShadeSteps = 14;
  g.LyrLoadModeSwitch = 2;
  g.PresetRealNext = 0.0f;
  g.Ratio = 1.0f;
  g.CursorSize = 10;
  g.IdlePrompts[0] = 546;
  g.IdlePrompts[1] = 547;
  g.IdlePrompts[2] = 520;
  std::memset(g.ColourNames, ' ', sizeof g.ColourNames);
  g.FangMarkSize = 5;
  g.CursorInfo = 1;
  g.VmRunState = 1;
  g.VmStackTop = 4161536;
  g.SolidOperation = 1;
  g.SolidOption = 1;
  g.SolidTolerance = 100 / 0.79375f;
  g.SolidEpsilon = 5;
  g.ExtProgStartMode = 1;
  // The shaded picture draws the faces' visible edges from the start. The
  // start value the kernel's definitions give is off, and then every face of
  // one colour (walls and roof alike) fills into one blot; the edges, in the
  // edge colour 0, show the model's shape. F5 of the shading menu switches
  // them off.
  g.ShadeOptA = 1;
  g.VmStackLimit = 4161536;
  for (auto& row : g.MacroValues)
    for (int32_t& v : row) v = -1;
}

}  // namespace

bool KernelGlobalsAlloc() {
  KernelGlobalsFree();
  // Value-initialisation zero-fills every field.
  KernelGlobals = new (std::nothrow) TKernelGlobals{};
  if (KernelGlobals) SetStartValues(*KernelGlobals);
  KernelSettings = new (std::nothrow) TKernelSettings{};
  if (KernelSettings) KernelSettings->SnapMarkColour = 8;
  return KernelGlobals != nullptr && KernelSettings != nullptr;
}

void KernelGlobalsFree() {
  delete KernelGlobals;
  KernelGlobals = nullptr;
  delete KernelSettings;
  KernelSettings = nullptr;
}
