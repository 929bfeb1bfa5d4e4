// The settings menu (100), the length units (101), the angle mode (102)
// and the drawing password (106) through the input gate.
#include "commands/draw2d/settings/settingscmds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/dwgpassword.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/entops.h"
#include "kernel/expansion/dimsettings.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Numbers the function keys 1 to 20 as the key labels do: 1 to 10 are F1 to F10, 11 to 20 are
// Shift+F1 to Shift+F10. F(13), for instance, is kKeyShiftF1 + 2, that is Shift+F3, and its label
// is KeyLabel(13).
int16_t F(int n) { return int16_t(n <= 10 ? kKeyF1 + n - 1 : kKeyShiftF1 + n - 11); }

// Runs commands 100, 101, 102 and 106 as scripted sessions on an open drawing. Each test sets the
// globals it depends on before Start, so that a changed value can only come from the keys it
// sends.
class SettingsCmdsTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    // The preferences belong to the open drawing, so the base set-up has to run first. The menu
    // test counts on these defaults, for example on fullDirLine being 1.
    DwgPrefsDefaults(Dwg()->prefs);
    RegisterSettingsCommands();
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST(SettingsTables, UnitKeysPanFractionAndMetricKinds) {
  // Indexed by key number minus one. The order is not regular: F5 gives kind 5, F6 gives 8, F7
  // gives 3 and F8 gives 6, so a kind cannot be computed from its key.
  const int16_t kinds[10] = {0, 1, 2, 4, 5, 8, 3, 6, 7, 9};
  for (int16_t n = 1; n <= 10; ++n) EXPECT_EQ(UnitKindOfKey(n), kinds[n - 1]) << "key " << n;
  EXPECT_EQ(UnitKindInfoMsg(7), 1081);
  EXPECT_EQ(UnitKindInfoMsg(10), 6740);
  // Kind 10 has a message although none of the ten keys selects it; past it the result is 0.
  EXPECT_EQ(UnitKindInfoMsg(11), 0);
  struct {
    // The fraction is the percentage over 100, at most 1: 35 gives 0.35 and 150 gives 1. Zero and
    // negative input fall back to 0.2.
    float percent, fraction;
  } const pans[] = {{20, 0.2f}, {150, 1}, {0, 0.2f}, {-5, 0.2f}, {100, 1}, {35, 0.35f}};
  for (auto c : pans) EXPECT_FLOAT_EQ(PanFractionFromPercent(c.percent), c.fraction) << c.percent;
  for (int16_t k : {2, 3, 5, 6, 7, 8}) EXPECT_TRUE(MetricUnitKind(k)) << k;
  for (int16_t k : {0, 1, 4, 9, 10}) EXPECT_FALSE(MetricUnitKind(k)) << k;
}

TEST_F(SettingsCmdsTest, UnitKeysChooseKindsAndTheDecimalsAreClamped) {
  KernelGlobals->UnitFormat = 0;
  s.Start(101);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(194));
  s.Key(F(6)).Run();
  EXPECT_EQ(KernelGlobals->UnitFormat, 8) << "F6 is kind 8";
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1238));
  s.Key(F(7)).Run();
  EXPECT_EQ(KernelGlobals->UnitFormat, 3) << "F7 is kind 3";
  EXPECT_EQ(s.KeyLabel(14), "") << "no decimals key while the decimals follow the value";
  // Cleared directly, so that the 1 expected below must come from the key's toggle.
  KernelGlobals->DecRound = 0;
  s.Key(F(13)).Run();
  EXPECT_EQ(KernelGlobals->DecRound, 1);
  EXPECT_EQ(s.KeyLabel(14), ScriptedSession::Msg(3905, 8));
  s.Key(F(14)).Line("7").Run();
  EXPECT_EQ(KernelGlobals->DecDigits, 3) << "7 decimals are stored as 3";
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1624) + " 3" + ScriptedSession::Msg(1625));
  // Kind 9: one of its two switches at most.
  s.Key(F(10)).Run();
  ASSERT_EQ(KernelGlobals->UnitFormat, 9);
  // The same key that switched DecRound under kind 3 switches HalfMmDigit under kind 9; its
  // meaning follows the current kind.
  s.Key(F(13)).Run();
  EXPECT_EQ(KernelGlobals->HalfMmDigit, 1);
  s.Key(F(15)).Run();
  EXPECT_EQ(KernelGlobals->Round5mm, 1);
  EXPECT_EQ(KernelGlobals->HalfMmDigit, 0) << "the other kind-9 switch goes off";
  s.Key(F(11)).Run();
  EXPECT_EQ(KernelGlobals->NoUnitMarks, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1168));
  // Run returns false once the command has ended, and true while it waits for input.
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SettingsCmdsTest, AngleModesAzimuthsAndTheBaseDirectionByTwoPoints) {
  // All three values differ from what F7 sets, so the checks prove that one key writes the format,
  // the sense of rotation and the base direction together.
  KernelGlobals->AngleFormat = 3;
  KernelGlobals->AngleClockwise = 0;
  KernelGlobals->BaseAngle = 0;
  s.Start(102);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1755));
  EXPECT_NE(s.KeyLabel(10), "");
  s.Key(F(7)).Run();
  EXPECT_EQ(KernelGlobals->AngleFormat, 0);
  EXPECT_EQ(KernelGlobals->AngleClockwise, 1);
  EXPECT_FLOAT_EQ(KernelGlobals->BaseAngle, kPi / 2);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1142));
  // Bearings: no clockwise key, and F10 changes nothing.
  s.Key(F(2)).Run();
  EXPECT_EQ(KernelGlobals->AngleFormat, 1);
  EXPECT_EQ(s.KeyLabel(10), "");
  s.Key(F(10)).Run();
  EXPECT_EQ(KernelGlobals->AngleClockwise, 1);
  // F1 leaves the bearings, which makes F10 work again: it now turns the 1 left by F7 into 0.
  s.Key(F(1)).Run();
  s.Key(F(10)).Run();
  EXPECT_EQ(KernelGlobals->AngleClockwise, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(55));
  // The base direction: due east gives 0, due north pi/2.
  s.Key(F(11)).Click(0, 0).Click(3200, 0).Run();
  // The angle is that of the line from the first click to the second: (3200, 0) gives 0, (0, 3200)
  // gives pi/2.
  EXPECT_NEAR(KernelGlobals->BaseAngle, 0, 1e-5);
  s.Key(F(11)).Click(0, 0).Click(0, 3200).Run();
  EXPECT_NEAR(KernelGlobals->BaseAngle, kPi / 2, 1e-5);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1113));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SettingsCmdsTest, TheSettingsMenuEditsItsSwitchesAndNumbers) {
  // A reference into the open drawing, so the checks below see what the command writes without
  // fetching the preferences again.
  TDwgPrefs& p = Dwg()->prefs;
  Dwg()->PanFraction = 0.2f;
  s.Start(100);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(183));
  // The pan fraction in per cent: 150 stores 1, 0 stores 0.2.
  s.Key(F(7)).Line("150").Run();
  EXPECT_FLOAT_EQ(Dwg()->PanFraction, 1.0f);
  // The fraction is 1 at this point, so the 0.2 is really written and not left over from the
  // start.
  s.Key(F(7)).Line("0").Run();
  EXPECT_FLOAT_EQ(Dwg()->PanFraction, 0.2f);
  // The direction mark: switched off, its length is asked; 0 stores 1.
  ASSERT_EQ(p.fullDirLine, 1);
  s.Key(F(13)).Line("0").Run();
  EXPECT_EQ(p.fullDirLine, 0);
  EXPECT_EQ(p.dirMarkLength, 1);
  // The origin: switched on it asks for a point; F1 is 0, 0, 0; Shift+F10
  // in the origin input switches it off again.
  KernelGlobals->RefPoint = TVec3{5, 6, 7};
  s.Key(F(16)).Run();
  EXPECT_EQ(p.originOn, 1);
  EXPECT_FLOAT_EQ(p.origin.x, 5) << "it starts from the reference point";
  s.Key(F(1)).Run();
  EXPECT_FLOAT_EQ(p.origin.x, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(539));
  // With the origin on, the key just switches it off and asks for no point.
  s.Key(F(16)).Run();
  EXPECT_EQ(p.originOn, 0);
  s.Key(F(16)).Key(kKeyShiftF10).Run();
  EXPECT_EQ(p.originOn, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(540));
  // The second unit: on with its kind menu; off again without it.
  s.Key(F(10)).Run();
  EXPECT_EQ(p.secondUnitOn, 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1781));
  // In the kind menu F8 picks a unit, kind 6 by the key table; in the settings menu the same key
  // asks for prompt 199's value.
  s.Key(F(8)).Run();
  EXPECT_EQ(p.secondUnitKind, 6);
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(183));
  s.Key(F(10)).Run();
  EXPECT_EQ(p.secondUnitOn, 0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(183));
  // Prompt 199's value is kept within 0..10.
  s.Key(F(8)).Line("42").Run();
  EXPECT_EQ(p.setting199, 10);
  // F2 runs the unit command and comes back to the menu.
  s.Key(F(2)).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(194));
  // F9 and the first Shift+F10 both go to the unit command, which stores kind 7 and ends; the
  // settings menu is then waiting again.
  s.Key(F(9)).Key(kKeyShiftF10).Run();
  EXPECT_EQ(KernelGlobals->UnitFormat, 7);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(183));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SettingsCmdsTest, TextSizesFollowThePlotScaleAndComeBack) {
  // The index counts from 1, so index 1 selects ScaleTable[0].
  KernelGlobals->ScaleIndex = 1;
  KernelGlobals->ScaleTable[0] = 32.0f / 50;  // 1:50
  DwgTextParams(0).size = 100;
  TDimSettings d = DimSettingsGet();
  // d is a local copy; the change reaches the drawing only through DimSettingsPut.
  d.DimTextSize = 64;
  ASSERT_TRUE(DimSettingsPut(d));
  Dwg()->TextByPlotScale = 0;
  s.Start(100);
  s.Key(F(18)).Run();
  EXPECT_EQ(Dwg()->TextByPlotScale, 1);
  // 100 / 32 * 0.64 gives 2. Switching off applies the inverse, 2 * 32 / 0.64 = 100, with a wider
  // tolerance for the rounding of both steps.
  EXPECT_NEAR(DwgTextParams(0).size, 100.0f / 32 * (32.0f / 50), 1e-4);
  s.Key(F(18)).Run();
  EXPECT_EQ(Dwg()->TextByPlotScale, 0);
  EXPECT_NEAR(DwgTextParams(0).size, 100, 1e-3);
  EXPECT_NEAR(DimSettingsGet().DimTextSize, 64, 1e-3);
}

TEST_F(SettingsCmdsTest, ThePasswordIsAskedTwiceAndAChangeNeedsTheOldOne) {
  // With no password set, the command opens with prompt 184 for the new one; once one is set, it
  // opens with 8480 for the old one.
  ASSERT_TRUE(DwgPasswordSet(""));
  s.Start(106);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(184));
  s.Line("Tajné1").Line("Tajné2").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(187));
  EXPECT_FALSE(DwgHasPassword()) << "two different entries leave it unset";
  s.Start(106);
  s.Line("Heslo1").Line("Heslo1").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(186));
  EXPECT_TRUE(DwgPasswordMatches("Heslo1"));
  // A change first asks for the old password; a wrong one changes nothing.
  s.Start(106);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8480));
  s.Line("jiné").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8481));
  EXPECT_TRUE(DwgPasswordMatches("Heslo1"));
  // The right one, then an empty password twice removes it.
  s.Start(106);
  // Three entries in order: the old password, the new one and its repetition.
  s.Line("Heslo1").Line("").Line("").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(186));
  EXPECT_FALSE(DwgHasPassword());
}

}  // namespace
