// The dimension settings commands through the input gate: the keys each
// caller kind is offered, exclusive switches, the values as they are taken
// (absolute increments, copied offsets, refused aspects), the marks and the
// series switches.
#include <gtest/gtest.h>

#include <string>

#include "commands/dimsym/tests/dim_fixture.h"
#include "kernel/base/measures.h"

namespace {

constexpr float kMm = 1 / kMmPerUnit;  // units of one millimetre

class DimSettingsCmdTest : public DimSessionFixture {
 protected:
  // Starts command n for the caller kind and runs it to its menu.
  void Open(ScriptedSession& s, int16_t n, int16_t kind) {
    rec_.kind = kind;
    s.Start(n, n == 308 ? nullptr : &rec_);
    s.Run();
  }
  static bool On(int slot) { return FnKeyBar().slot[slot].on; }
  static void Change(void (*f)(TDimSettings&)) {
    TDimSettings d = DimSettingsGet();
    f(d);
    ASSERT_TRUE(DimSettingsPut(d));
  }
  TDimKindArgRec rec_{};
};

TEST_F(DimSettingsCmdTest, EachCallerKindIsOfferedItsKeys) {
  struct Case {
    int16_t command, kind;
    int slot;
    int16_t msg;  // 0: the slot is not offered
  } cases[] = {
      {305, 0, 6, 3546}, {305, 1, 6, 0},    {305, 2, 6, 4303}, {305, 3, 6, 4303},
      {305, 0, 9, 3555}, {305, 2, 9, 0},    {305, 1, 12, 3344}, {305, 0, 15, 6820},
      {306, 0, 1, 3544}, {306, 3, 1, 0},    {306, 0, 4, 0},    {306, 1, 4, 3555},
      {306, 0, 7, 3678}, {306, 1, 7, 0},    {306, 2, 7, 3554}, {306, 0, 8, 3705},
      {306, 2, 16, 0},   {307, 0, 1, 3578}, {307, 1, 1, 0},    {307, 2, 6, 3519},
      {308, 0, 10, 3720}, {308, 0, 12, 3953},
  };
  for (const Case& c : cases) {
    ScriptedSession s(-3000, -3000, 10);
    Open(s, c.command, c.kind);
    EXPECT_EQ(s.Prompt(), s.Msg(700));
    EXPECT_EQ(s.KeyLabel(c.slot), c.msg ? s.Msg(c.msg, 8) : std::string())
        << c.command << " kind " << c.kind << " slot " << c.slot;
    EXPECT_EQ(s.KeyLabel(20), s.Msg(kMsgExitKey, 8));
    s.Key(349);
    EXPECT_FALSE(s.Run());  // the exit key ends it
  }
}

TEST_F(DimSettingsCmdTest, TheDimensionCommandsReachThemByTheirKeys) {
  struct Case {
    int16_t command, key;
    int slot;
    int16_t label, back;  // a label the caller kind shows; the caller's prompt afterwards
  } cases[] = {
      {301, 342, 6, 3546, 422},   // linear: Shift+F3 texts
      {301, 343, 1, 3544, 422},   // Shift+F4 lines
      {301, 344, 1, 3578, 422},   // Shift+F5 marks
      {301, 345, 1, 3541, 422},   // Shift+F6 series
      {304, 322, 6, 4303, 728},   // radius: F8 texts
      {303, 323, 7, 3554, 728},   // diameter: F9 lines
      {302, 324, 5, 4813, 514},   // angle: F10 marks
  };
  for (const Case& c : cases) {
    ScriptedSession s(-3000, -3000, 10);
    s.Start(c.command);
    s.Key(c.key).Run();
    EXPECT_EQ(s.Prompt(), s.Msg(700)) << c.command << " " << c.key;
    EXPECT_EQ(s.KeyLabel(c.slot), s.Msg(c.label, 8)) << c.command << " " << c.key;
    s.Key(349).Run();
    EXPECT_EQ(s.Prompt(), s.Msg(c.back)) << c.command << " " << c.key;
  }
}

TEST_F(DimSettingsCmdTest, LimitsAndTolerancesExcludeEachOther) {
  ScriptedSession s(-3000, -3000, 10);
  Open(s, 306, 0);
  s.Key(344).Run();
  EXPECT_EQ(s.Info(), s.Msg(1784));
  EXPECT_EQ(DimSettingsGet().DimTolerances, 1);
  EXPECT_EQ(s.KeyLabel(16), s.Msg(3558, 8));
  s.Key(343).Run();
  EXPECT_EQ(s.Info(), s.Msg(1787));
  EXPECT_EQ(DimSettingsGet().DimLimits, 1);
  EXPECT_EQ(DimSettingsGet().DimTolerances, 0);
  EXPECT_EQ(s.KeyLabel(16), s.Msg(3920, 8));
  s.Key(345).Line("2").Run();  // a linear caller's plus value is a length
  EXPECT_NEAR(DimSettingsGet().DimTolPlus, 2 * kMm, 1e-3);
  s.Key(344).Run();
  EXPECT_EQ(DimSettingsGet().DimTolerances, 1);
  EXPECT_EQ(DimSettingsGet().DimLimits, 0);
  s.Key(344).Run();
  EXPECT_EQ(s.Info(), s.Msg(1785));
  EXPECT_EQ(s.KeyLabel(16), "");
}

TEST_F(DimSettingsCmdTest, LineValuesAsTheyAreTaken) {
  {
    ScriptedSession s(-3000, -3000, 10);
    Open(s, 306, 2);  // a circle caller may set the gap even in DIN style
    s.Key(318).Line("300").Run();
    const TDimSettings d = DimSettingsGet();
    EXPECT_NEAR(d.DimExtOffset, 300 * kMm, 0.01);
    EXPECT_FLOAT_EQ(d.DimExtOffset2, d.DimExtOffset);
    s.Key(321).Line("-50").Run();  // the centre mark may be negative
    EXPECT_NEAR(DimSettingsGet().DimCentreMark, -50 * kMm, 0.01);
    EXPECT_EQ(s.Prompt(), s.Msg(700));
  }
  ScriptedSession s(-3000, -3000, 10);
  Open(s, 306, 0);
  s.Key(320).Line("-300").Run();
  EXPECT_NEAR(DimSettingsGet().DimLineIncrement, 300 * kMm, 0.01);
  EXPECT_EQ(DimSettingsGet().DimLineAtIncrement, 1);
  s.Key(322).Run();
  EXPECT_EQ(s.Info(), s.Msg(1051));
  s.Key(322).Run();
  EXPECT_EQ(DimSettingsGet().DimLineAtIncrement, 1);
  s.Key(320).Line("0").Run();
  EXPECT_FLOAT_EQ(DimSettingsGet().DimLineIncrement, 0);
  EXPECT_EQ(DimSettingsGet().DimLineAtIncrement, 0);
  EXPECT_EQ(s.KeyLabel(8), "");  // switchable only with an increment
  s.Key(322).Run();
  EXPECT_EQ(DimSettingsGet().DimLineAtIncrement, 0);
  // DIN style hides the gap from a linear caller.
  s.Key(324).Run();
  EXPECT_EQ(DimSettingsGet().DimDinStd, 0);
  EXPECT_EQ(s.KeyLabel(4), s.Msg(3555, 8));
  s.Key(315).Run();
  EXPECT_EQ(s.Info(), s.Msg(701));
  EXPECT_EQ(DimSettingsGet().DimSuppressExt1, 1);
  EXPECT_FALSE(On(1));  // the key is on while the line is drawn
}

TEST_F(DimSettingsCmdTest, TextValuesAsTheyAreTaken) {
  ScriptedSession s(-3000, -3000, 10);
  Open(s, 305, 0);
  EXPECT_EQ(s.Info().rfind(s.Msg(219), 0), 0u) << s.Info();
  EXPECT_NE(s.Info().find(ScriptedSession::Trim(s.Msg(1320))), std::string::npos);
  struct Case {
    const char* typed;
    float aspect;
  } cases[] = {{"0.02", 1.0f}, {"0.05", 0.05f}, {"-0.5", -0.5f}, {"0.02", -0.5f}, {"0", 0}};
  for (const Case& c : cases) {
    s.Key(318).Line(c.typed).Run();
    EXPECT_FLOAT_EQ(DimSettingsGet().DimTextAspect, c.aspect) << c.typed;
    EXPECT_EQ(s.Prompt(), s.Msg(700));
  }
  s.Key(315).Line("5").Run();
  EXPECT_NEAR(DimSettingsGet().DimTextSize, 5 * kMm, 0.01);
  EXPECT_NEAR(DwgTextParams(0).size, 5 * kMm, 0.01);  // the drawing's text size follows
  s.Key(320).Run();
  EXPECT_EQ(s.Info(), s.Msg(705));
  EXPECT_EQ(DimSettingsGet().DimTextInsideHoriz, 1);
  s.Key(324).Run();
  EXPECT_EQ(s.Info(), s.Msg(1162));
  EXPECT_EQ(DimSettingsGet().DimAutoTextPlace, 0);
  s.Key(344).Run();  // no text style form installed
  EXPECT_EQ(s.Info(), s.Msg(6997));
  // An installed form is opened; what it stores stays.
  static int opened;
  opened = 0;
  SetDimTextStyleForm([] {
    ++opened;
    TDimSettings d = DimSettingsGet();
    d.DimFont = "romans";
    return DimSettingsPut(d);
  });
  s.Key(344).Run();
  SetDimTextStyleForm(nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(DimSettingsGet().DimFont.str(), "romans");
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  s.Key(349);
  EXPECT_FALSE(s.Run());
  // A circle caller's F6 is the automatic placing.
  ScriptedSession c(-3000, -3000, 10);
  Open(c, 305, 3);
  c.Key(320).Run();
  EXPECT_EQ(c.Info(), c.Msg(1161));
  EXPECT_EQ(DimSettingsGet().DimAutoTextPlace, 1);
  EXPECT_EQ(DimSettingsGet().DimTextInsideHoriz, 1);
}

TEST_F(DimSettingsCmdTest, MarkKindsAreExclusive) {
  ScriptedSession s(-3000, -3000, 10);
  Open(s, 307, 0);
  EXPECT_TRUE(On(1));
  s.Key(317).Run();
  EXPECT_EQ(s.Info(), s.Msg(860));
  EXPECT_EQ(DimSettingsGet().DimMarkKind, 2);
  EXPECT_FALSE(On(1));
  EXPECT_TRUE(On(3));
  EXPECT_EQ(s.KeyLabel(6), "");  // rings have no ratio or weight
  s.Key(316).Run();
  EXPECT_EQ(s.KeyLabel(6), s.Msg(4814, 8));
  s.Key(320).Line("5").Run();
  EXPECT_EQ(DimSettingsGet().DimTickWeight, 5);
  s.Key(319).Line("0.8").Run();
  EXPECT_FLOAT_EQ(DimSettingsGet().DimMarkSize, 0.8f);
  EXPECT_EQ(s.Info().rfind(s.Msg(219), 0), 0u);
}

TEST_F(DimSettingsCmdTest, SeriesSwitches) {
  ScriptedSession s(-3000, -3000, 10);
  Open(s, 308, 0);
  EXPECT_TRUE(On(2));  // a chain in a new drawing
  s.Key(315).Run();
  EXPECT_EQ(s.Info(), s.Msg(1048));
  EXPECT_EQ(DimSettingsGet().DimSeriesKind, 0);
  EXPECT_TRUE(On(1));
  EXPECT_FALSE(On(2));
  s.Key(318).Run();
  EXPECT_EQ(s.Info(), s.Msg(1042));
  s.Key(319).Run();
  EXPECT_EQ(s.Info(), s.Msg(1044));
  EXPECT_EQ(DimSettingsGet().DimSeriesOptA, 1);
  EXPECT_EQ(DimSettingsGet().DimSeriesOptB, 0);
  s.Key(322).Line("10").Run();
  EXPECT_NEAR(DimSettingsGet().DimSeriesMinDist, 10 * kMm, 0.01);
  s.Key(341).Run();
  EXPECT_EQ(DimSettingsGet().DimStartSeries, 1);
  EXPECT_EQ(s.Info(), s.Msg(1892));
}

}  // namespace
