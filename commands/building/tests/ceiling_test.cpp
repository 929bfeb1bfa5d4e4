// The ceiling command through the input gate: a ceiling from the sides of
// four joined walls, one from the contour of drawn lines, a typed negative
// thickness, a click with nothing around, the settings in block 13.
#include <gtest/gtest.h>

#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/rectangle/rectanglecmd.h"
#include "commands/building/tests/wall_session.h"
#include "commands/draw2d/input/contourinput.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"

namespace {

constexpr int16_t kF2 = 316, kF4 = 318, kF6 = 320, kF7 = 321, kF8 = 322, kF9 = 323, kExit = 349;

class CeilingTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterRectangleCommand();
    RegisterCeilingCommand();
  }
  // Four walls 100 wide joined at their corners, or four lines, round
  // 0,0 .. 4000,3000.
  void Room(bool walls) {
    if (!walls) {
      Dwg()->zak = 0, Dwg()->doubleLineMode = 0;
      ScriptedSession s;
      s.Start(kCmdRectangle);
      s.Run();
      s.Click(0, 0).Click(4000, 3000).Run();
      s.Key(kExit).Run();
      return;
    }
    AddJoinedRoom(Dwg()->pen, 4000, 3000, 100, 3000);
  }
  std::vector<TEntRec> Ceilings() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntPln && e.pln.Typ == 2) out.push_back(e);
    return out;
  }
  // The settings the command left in block 13.
  static bool Kept(TCeilingSettings& kept) {
    uint8_t b[kCeilingBlockSize];
    if (!GetIdBlock13(b)) return false;
    CeilingSettingsDecode(b, kept);
    return true;
  }
  static float Area(const TEntRec& e) {
    float a = 0;
    PolyvertAreaIn(e.file, e.pln.firstVert, a);
    return std::fabs(a);
  }
};

TEST_F(CeilingTest, CeilingFromTheWallsSidesOnTheFloorLayer) {
  Room(true);
  ScriptedSession s;
  s.Start(kCmdCeiling);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Strop: klikněte do místnosti nebo zvolte funkci");
  s.Click(2000, 52).Run();  // inside the room, at a wall's side
  const auto c = Ceilings();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].pln.Cover, 1);
  EXPECT_FLOAT_EQ(c[0].pln.base, 3000);  // on top of the zone's walls
  EXPECT_NEAR(c[0].pln.hite, 3000 + MmUnits(180), 1e-2);
  // Inside the walls' inner sides (walls 100 wide, centred on the lines).
  EXPECT_NEAR(Area(c[0]), 3900.0f * 2900.0f, 1);
  EXPECT_FALSE(c[0].layer.page == con.page && c[0].layer.offset == con.offset);  // the zone's floor layer
  EXPECT_EQ(UndoStepCount(), 1);
  s.Key(kExit).Run();
}

TEST_F(CeilingTest, ContourCeilingTypedThicknessAndNothingAround) {
  Room(false);
  ScriptedSession s;
  s.Start(kCmdCeiling);
  s.Run();
  s.Key(kF6).Run();
  EXPECT_EQ(Utf8(s.Info()), "Hranice místnosti se hledá podle kreslených čar");
  s.Key(kF2).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Tloušťka stropu (mm):");
  s.Line("-200").Run();  // lowers the base by 200 mm
  EXPECT_NE(Utf8(s.Info()).find("Tloušťka: 200"), std::string::npos) << Utf8(s.Info());
  s.Click(2000, 1500).Run();
  auto c = Ceilings();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR(c[0].pln.base, 3000 - MmUnits(200), 1e-2);
  EXPECT_NEAR(c[0].pln.hite, 3000, 1e-2);
  EXPECT_NEAR(Area(c[0]), 4000.0f * 3000.0f, 1);
  s.Click(90000, 90000).Run();
  EXPECT_EQ(Utf8(s.Info()), "V dosahu bodu nebyla nalezena žádná hrana");
  EXPECT_EQ(Ceilings().size(), 1u);
  s.Key(kExit).Run();
  TCeilingSettings kept;
  ASSERT_TRUE(Kept(kept));
  EXPECT_EQ(kept.mode, 2);
  EXPECT_NEAR(kept.thickness, MmUnits(200), 1e-2);
}

TEST_F(CeilingTest, OutlinesGivenPointByPointAreCeilingsUntilAKeyEndsTheInput) {
  RegisterContourInput();
  ScriptedSession s;
  s.Start(kCmdCeiling);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.KeyLabel(7)), "Obrys");
  s.Key(kF7).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(1577)), std::string::npos) << s.Prompt();
  // Each outline makes a ceiling; the input starts again for the next.
  s.Click(0, 0).Click(1000, 0).Click(1000, 800).Key(kExit).Run();
  s.Click(2000, 0).Click(3000, 0).Click(3000, 800).Click(2000, 800).Key(kExit).Run();
  int ceilings = 0;
  for (const TEntRec& e : AllEntities())
    if (e.kind == VXEntPln && e.pln.Typ == 2) {
      ++ceilings;
      EXPECT_EQ(e.pln.pclos, 1);
      EXPECT_EQ(e.pln.Cover, 1);
      EXPECT_GT(e.pln.hite, e.pln.base);
    }
  EXPECT_EQ(ceilings, 2);
  s.Key(kExit).Run();  // ends the input: the menu again
  EXPECT_EQ(Utf8(s.KeyLabel(7)), "Obrys");
  s.Key(kExit).Run();
}

// F9: the ceiling picked, a polyline selected inside it becomes its void
// (the polyline itself goes), F8 removes the void at a point, Shift+F10
// goes back to the menu.
TEST_F(CeilingTest, AVoidIsAddedToTheCeilingAndRemovedAgain) {
  Room(true);
  ScriptedSession s;
  s.Start(kCmdCeiling);
  ASSERT_TRUE(s.Run());
  s.Click(2000, 52).Run();
  ASSERT_EQ(Ceilings().size(), 1u);
  const std::string menu = s.Prompt();
  const TEntRec square = AddClosedPline({{1000, 1000, 0}, {1500, 1000, 0}, {1500, 1500, 0}, {1000, 1500, 0}});
  s.Key(kF9).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Ukažte strop:");
  s.Click(2000, 50).Run();
  EXPECT_NE(Utf8(s.Prompt()).find("Vybrané křivky se stanou otvory stropu"), std::string::npos) << Utf8(s.Prompt());
  s.Click(1250, 1000).Run();  // the square picked at its edge
  EXPECT_EQ(Utf8(s.Info()), "Přidán jeden otvor.");
  TEntRec c = Ceilings()[0];
  EXPECT_FALSE(IsNil(c.pln.firstHole));
  TEntRec gone;
  EXPECT_FALSE(EntGet(gone, square.own) && gone.kind == VXEntPln && IsNil(gone.pln.firstHole) &&
               gone.pln.Typ == square.pln.Typ && LglAddrEqual(gone.layer, square.layer))
      << "the selected polyline is now the void, not an entity of its own";
  s.Key(kF8).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Ukažte otvor, který se odebere:");
  s.Click(1000, 1200).Run();
  EXPECT_EQ(Utf8(s.Info()), "Otvor odebrán.");
  c = Ceilings()[0];
  EXPECT_TRUE(IsNil(c.pln.firstHole));
  s.Key(kExit).Run();
  EXPECT_EQ(s.Prompt(), menu);
  s.Key(kExit).Run();
}

// F4 with a distance: the outline found is offset before it becomes the
// ceiling, outward when positive, inward when negative; F4 again takes the
// offset off. The drawn outline runs clockwise here, the offset goes out all
// the same.
TEST_F(CeilingTest, OffsetOutlinesGrowOrShrinkTheCeiling) {
  Room(false);
  ScriptedSession s;
  s.Start(kCmdCeiling);
  ASSERT_TRUE(s.Run());
  s.Key(kF6).Run();
  EXPECT_EQ(Utf8(s.KeyLabel(4)), "Odsazení");
  s.Key(kF4).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Odsazení obrysu stropu, kladné ven (mm):");
  s.Line("100").Run();
  EXPECT_NE(Utf8(s.Info()).find("Odsazení: 100"), std::string::npos) << Utf8(s.Info());
  s.Click(2000, 1500).Run();
  auto c = Ceilings();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR(Area(c[0]), (4000.0f + 2 * MmUnits(100)) * (3000.0f + 2 * MmUnits(100)), 1);
  EXPECT_EQ(c[0].pln.Cover, 1);
  EXPECT_EQ(c[0].pln.pclos, 1);
  EXPECT_EQ(UndoStepCount(), 2);  // the rectangle, the ceiling
  // The unshifted outline does not stay behind.
  int plines = 0;
  for (const TEntRec& e : AllEntities()) plines += e.kind == VXEntPln;
  EXPECT_EQ(plines, 1);
  s.Key(kF4).Run();  // off
  EXPECT_EQ(Utf8(s.Info()).find("Odsazení"), std::string::npos) << Utf8(s.Info());
  s.Key(kF4).Run();
  s.Line("-100").Run();
  s.Click(2000, 1500).Run();
  c = Ceilings();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(Area(c[1]), (4000.0f - 2 * MmUnits(100)) * (3000.0f - 2 * MmUnits(100)), 1);
  // Inward by more than half the room: the outline stays as found, and the
  // info line says so.
  s.Key(kF4).Run();
  s.Key(kF4).Run();
  s.Line("-2000").Run();
  s.Click(2000, 1500).Run();
  EXPECT_EQ(Utf8(s.Info()), "Obrys stropu nelze odsadit, strop má obrys bez odsazení.");
  c = Ceilings();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(Area(c[2]), 4000.0f * 3000.0f, 1);
  s.Key(kExit).Run();
  TCeilingSettings kept;
  ASSERT_TRUE(Kept(kept));
  EXPECT_EQ(kept.offsetOn, 1);
  EXPECT_NEAR(kept.offset, -MmUnits(2000), 1e-2);
}

}  // namespace
