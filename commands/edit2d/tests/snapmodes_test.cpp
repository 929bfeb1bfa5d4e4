// The snap modes menu through the input gate: each kind's key flips its bit
// and says so, the division key asks for the count, the aperture is kept at
// 1 or more, the clear key clears every bit, the switches flip, hatch lines
// are drawn when their snap is turned on while they are hidden, and the
// settings are kept with the drawing.
#include <gtest/gtest.h>

#include <string>

#include "commands/edit2d/aids/snapmodes.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/database/dwgkept.h"

namespace {

constexpr int16_t kCmdSnapModes = 515;
int16_t SlotKey(int slot) { return int16_t(slot <= 10 ? 314 + slot : 329 + slot); }

class SnapModesTest : public EditFixture {
 protected:
  // '"label" zapnut' as the info line shows it.
  static std::string Said(int16_t label, bool on) {
    std::string l = ScriptedSession::Msg(label + 3247, 8);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return "\"" + l + "\"" + ScriptedSession::Msg(on ? 1311 : 1312);
  }
  ScriptedSession s;
};

TEST_F(SnapModesTest, EachKindsKeyFlipsItsBitAndSaysSo) {
  struct Case {
    int slot, bit, label;
  };
  const Case cases[] = {{1, 0, 421}, {2, 1, 422}, {3, 2, 423}, {5, 3, 424},   {6, 5, 425},  {7, 6, 426},
                        {8, 8, 427}, {9, 9, 428}, {10, 12, 1008}, {17, 10, 429}, {18, 15, 622}};
  Dwg()->SnapKinds = 0;
  s.Start(kCmdSnapModes);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(433 + 3247, 8));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1002));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(s.KeyLabel(c.slot), ScriptedSession::Msg(int16_t(c.label + 3247), 8));
    EXPECT_FALSE(FnKeyBar().slot[c.slot].on);
    ASSERT_TRUE(s.Key(SlotKey(c.slot)).Run());
    EXPECT_EQ(Dwg()->SnapKinds, 1u << c.bit);
    EXPECT_EQ(s.Info(), Said(int16_t(c.label), true));
    EXPECT_TRUE(FnKeyBar().slot[c.slot].on);
    ASSERT_TRUE(s.Key(SlotKey(c.slot)).Run());
    EXPECT_EQ(Dwg()->SnapKinds, 0u);
    EXPECT_EQ(s.Info(), Said(int16_t(c.label), false));
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SnapModesTest, ClearKeyClearsEveryBitEvenThoseNotOffered) {
  Dwg()->SnapKinds = 0xFFFF;
  s.Start(kCmdSnapModes);
  ASSERT_TRUE(s.Key(SlotKey(11)).Run());
  EXPECT_EQ(Dwg()->SnapKinds, 0u);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SnapModesTest, DivisionAsksForTheCountAndTheApertureStaysAtLeastOne) {
  Dwg()->SnapKinds = 0;
  Dwg()->SnapDivisions = 3;
  s.Start(kCmdSnapModes);
  ASSERT_TRUE(s.Key(SlotKey(4)).Run());  // on: the count is asked for
  EXPECT_EQ(s.Prompt().rfind(ScriptedSession::Msg(1001), 0), 0u) << s.Prompt();
  ASSERT_TRUE(s.Text("7").Key(13).Run());
  EXPECT_EQ(Dwg()->SnapDivisions, 7);
  EXPECT_EQ(Dwg()->SnapKinds, 1u << 11);
  EXPECT_EQ(s.Info(), Said(432, true));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1002));  // back at the menu
  ASSERT_TRUE(s.Key(SlotKey(4)).Run());              // off: only said
  EXPECT_EQ(s.Info(), Said(432, false));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1002));

  ASSERT_TRUE(s.Key(SlotKey(14)).Run());  // the aperture, typed as 0
  ASSERT_TRUE(s.Text("0").Key(13).Run());
  EXPECT_EQ(Dwg()->SnapAperture, 1);
  ASSERT_TRUE(s.Key(SlotKey(14)).Run());
  ASSERT_TRUE(s.Text("25").Key(13).Run());
  EXPECT_EQ(Dwg()->SnapAperture, 25);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SnapModesTest, SwitchesFlipAndAreKeptWithTheDrawing) {
  TOpenDrawing& d = *Dwg();
  d.SnapSymbolOrigin = d.SnapSolidPoints = d.SnapAllLayers = d.SnapApertureSquare = 0;
  s.Start(kCmdSnapModes);
  ASSERT_TRUE(s.Key(SlotKey(12)).Run());
  EXPECT_EQ(d.SnapSymbolOrigin, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1536));
  ASSERT_TRUE(s.Key(SlotKey(13)).Run());
  EXPECT_EQ(d.SnapSolidPoints, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5484));
  ASSERT_TRUE(s.Key(SlotKey(15)).Run());
  EXPECT_EQ(d.SnapAllLayers, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(1511));
  ASSERT_TRUE(s.Key(SlotKey(19)).Run());
  EXPECT_EQ(d.SnapApertureSquare, 1);
  EXPECT_TRUE(FnKeyBar().slot[19].on);
  ASSERT_TRUE(s.Key(SlotKey(13)).Run());
  EXPECT_EQ(d.SnapSolidPoints, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5485));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // Stored and read back as the drawing keeps them.
  d.SnapSolidPoints = 1;
  DwgKeptPut(d);
  d.SnapSolidPoints = d.SnapApertureSquare = d.SnapSymbolOrigin = 0;
  DwgKeptGet(d);
  EXPECT_EQ(d.SnapSolidPoints, 1);
  EXPECT_EQ(d.SnapApertureSquare, 1);
  EXPECT_EQ(d.SnapSymbolOrigin, 1);
}

TEST_F(SnapModesTest, HatchSnapOnDrawsHiddenHatchLines) {
  ClearDrawing();
  TEntRec h = Line(0, 0, 100, 0);
  h.attr = 1;  // a hatch line
  ASSERT_TRUE(EntUpdate(h));
  Dwg()->hatchDisplay = 0;
  Dwg()->SnapAuxEnts = 0;
  s.Start(kCmdSnapModes);
  ASSERT_TRUE(s.Key(SlotKey(16)).Run());
  EXPECT_EQ(Dwg()->SnapAuxEnts, 1);
  EXPECT_EQ(Dwg()->hatchDisplay, 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(204));
  ASSERT_TRUE(s.Key(SlotKey(16)).Run());
  EXPECT_EQ(Dwg()->SnapAuxEnts, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(205));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());

  // Without hatch lines the hatch display stays off.
  ClearDrawing();
  Line(0, 0, 100, 0);
  Dwg()->hatchDisplay = 0;
  s.Start(kCmdSnapModes);
  ASSERT_TRUE(s.Key(SlotKey(16)).Run());
  EXPECT_EQ(Dwg()->hatchDisplay, 0);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run());
}

}  // namespace
