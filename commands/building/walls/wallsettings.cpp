// The wall commands' own settings block and run-time switches.
#include "commands/building/walls/wallsettings.h"

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"

TWallSettings WallSettingsGet() {
  TWallSettings s{};
  uint8_t version = 0;
  if (CurDwgFile() && IdBlockGet(kWallSettingsBlock, &s, int(sizeof s), version) && version == 1) {
    if (!(s.axisFactor > -1e6f && s.axisFactor < 1e6f)) s.axisFactor = 0;
    return s;
  }
  s = TWallSettings{};
  // A drawing that has not set it joins a chain's ends to the walls found
  // there, so that a chain closed at its start or ending on a wall is joined.
  s.autoJoin = 1;
  s.winSillDefault = MmUnits(900);
  s.winHeadDefault = MmUnits(2100);
  s.doorHeadDefault = MmUnits(2100);
  s.axisCentred = 1;
  return s;
}

bool WallSettingsPut(const TWallSettings& s) {
  return CurDwgFile() && IdBlockPut(kWallSettingsBlock, &s, int(sizeof s), 1);
}

bool& JuncWallColour() {
  static bool on = false;
  return on;
}

float WallWidthCurrent() {
  TOpenDrawing* d = Dwg();
  if (!d) return MmUnits(300);
  if (!(d->WallWidth > 1e-6f)) d->WallWidth = MmUnits(300);
  return d->WallWidth;
}
