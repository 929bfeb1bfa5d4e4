// The unit, angle and settings-menu values kept with the drawing: a save
// and a new open give them back; a damaged block reads as the defaults.
#include "kernel/database/dwgprefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/tests/dwg_fixture.h"

namespace {

// Checks that the unit, angle and menu values survive with a drawing, at two depths. One test goes
// through a whole save, close and reopen; the other edits the stored block in memory between
// DwgKeptPut and DwgKeptGet. Both start from SetValues, which needs an open drawing because it
// writes through Dwg() as well as into KernelGlobals.
class DwgPrefsTest : public DrawingDbTest {
 protected:
  // The values differ from the defaults the tests expect, such as 12 against 3 for gridMinPixels
  // or 80 against 40 for dirMarkLength, so a value that was not carried over shows up.
  void SetValues() {
    TKernelGlobals& g = *KernelGlobals;
    g.UnitFormat = 9;
    g.NoUnitMarks = 1;
    g.DecRound = 1;
    g.DecDigits = 3;
    g.HalfMmDigit = 1;
    g.AngleFormat = 5;
    g.AngleClockwise = 1;
    g.BaseAngle = 1.25f;
    TDwgPrefs& p = Dwg()->prefs;
    p.gridMinPixels = 12;
    p.setting199 = 7;
    p.autoSaveMinutes = 15;
    p.secondUnitOn = 1;
    p.secondUnitKind = 6;
    p.markPoints = 1;
    p.sound = 0;
    p.fullDirLine = 0;
    p.dirMarkLength = 80;
    p.switch3860 = 1;
    p.originOn = 1;
    p.origin = TVec3{10, -20, 30};
    p.layerAngle = 1;
    Dwg()->PanFraction = 0.4f;
  }
};

TEST_F(DwgPrefsTest, ASavedDrawingOpensWithItsUnitsAnglesAndSettings) {
  ASSERT_EQ(Open("Prefs1"), kDwgOk);
  SetValues();
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  // Another drawing's values in between, then the saved one again.
  DwgSettingsDefaults();
  // Replaces the 9 in the shared globals, so the 9 expected below has to come from the saved
  // drawing.
  KernelGlobals->UnitFormat = 7;
  ASSERT_EQ(Open("Prefs1"), kDwgOk);
  const TKernelGlobals& g = *KernelGlobals;
  EXPECT_EQ(g.UnitFormat, 9);
  EXPECT_EQ(g.NoUnitMarks, 1);
  EXPECT_EQ(g.DecRound, 1);
  EXPECT_EQ(g.DecDigits, 3);
  EXPECT_EQ(g.HalfMmDigit, 1);
  EXPECT_EQ(g.AngleFormat, 5);
  EXPECT_EQ(g.AngleClockwise, 1);
  EXPECT_FLOAT_EQ(g.BaseAngle, 1.25f);
  const TDwgPrefs& p = Dwg()->prefs;
  EXPECT_EQ(p.gridMinPixels, 12);
  EXPECT_EQ(p.setting199, 7);
  EXPECT_EQ(p.autoSaveMinutes, 15);
  // SetValues leaves this field alone, so the 1 is not one of the test's own inputs.
  EXPECT_EQ(p.autoSaveKept, 1);
  EXPECT_EQ(p.secondUnitOn, 1);
  EXPECT_EQ(p.secondUnitKind, 6);
  EXPECT_EQ(p.markPoints, 1);
  EXPECT_EQ(p.sound, 0);
  EXPECT_EQ(p.fullDirLine, 0);
  EXPECT_EQ(p.dirMarkLength, 80);
  EXPECT_EQ(p.switch3855, 0);
  EXPECT_EQ(p.switch3860, 1);
  EXPECT_EQ(p.originOn, 1);
  EXPECT_FLOAT_EQ(p.origin.y, -20);
  EXPECT_EQ(p.layerAngle, 1);
  EXPECT_FLOAT_EQ(Dwg()->PanFraction, 0.4f);
}

TEST_F(DwgPrefsTest, DamagedValuesAndForeignVersionsReadAsDefaults) {
  ASSERT_EQ(Open("Prefs2"), kDwgOk);
  SetValues();
  DwgKeptPut(*Dwg());
  // Every field of the block out of its range.
  uint8_t raw[52];
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kDwgPrefsBlock, raw, sizeof raw, version));
  EXPECT_EQ(version, 1);
  const int16_t bad16 = -77;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The offsets can be odd, hence memcpy. The written ranges don't overlap (11 to 14, 15 to 18,
  // then 19 to 20), so each bad value stays whole.
  for (int at : {0, 4, 8, 19, 21, 23, 26, 31}) std::memcpy(raw + at, &bad16, 2);
  for (int at : {11, 15, 36}) std::memcpy(raw + at, &nan, 4);
  // Keeps version 1, so the values themselves must be refused, not the block as a whole.
  ASSERT_TRUE(IdBlockPut(kDwgPrefsBlock, raw, sizeof raw, 1));
  DwgKeptGet(*Dwg());
  const TKernelGlobals& g = *KernelGlobals;
  EXPECT_EQ(g.UnitFormat, 7) << "millimetres, as in a new drawing";
  EXPECT_EQ(g.DecDigits, 0);
  EXPECT_EQ(g.AngleFormat, 0);
  EXPECT_FLOAT_EQ(g.BaseAngle, 0);
  const TDwgPrefs& p = Dwg()->prefs;
  EXPECT_EQ(p.gridMinPixels, 3);
  EXPECT_EQ(p.setting199, 0);
  EXPECT_EQ(p.autoSaveMinutes, 0);
  EXPECT_EQ(p.secondUnitKind, 0);
  EXPECT_EQ(p.dirMarkLength, 40);
  EXPECT_EQ(p.originOn, 0) << "an origin that is no point is switched off";
  EXPECT_FLOAT_EQ(Dwg()->PanFraction, 0.25f);
  // A block of a version this program does not know: the prefs are the
  // defaults, the units stay.
  SetValues();
  // Writes a sound block over the damaged one, leaving the version as the only reason to refuse
  // it.
  DwgKeptPut(*Dwg());
  ASSERT_TRUE(IdBlockGet(kDwgPrefsBlock, raw, sizeof raw, version));
  ASSERT_TRUE(IdBlockPut(kDwgPrefsBlock, raw, sizeof raw, 2));
  // 6 is neither the stored 9 nor the default 7, so finding it afterwards shows the units were
  // neither read nor reset.
  KernelGlobals->UnitFormat = 6;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(g.UnitFormat, 6);
  EXPECT_EQ(p.secondUnitOn, 0);
  EXPECT_EQ(p.gridMinPixels, 3);
  EXPECT_FLOAT_EQ(Dwg()->PanFraction, 0.25f);
}

}  // namespace
