// The wall opening command bound to the element catalogue: the current
// window and door elements' rows give widths, heights and the double-door
// kind; the jamb registered for the picked wall's element becomes current;
// elements the tables do not hold leave the typed values.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/catalogue/cattable.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"

namespace {

constexpr int16_t kF2 = 316, kExit = 349;

class WallOpeningCatalogueTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(dir_ / "dbf");
    SetConfigPath(kPathDbTables, (dir_ / "dbf").string() + "/");
    catalogue::BtlTablesReset();
    catalogue::BtlSetWallElement("");
    DbLinkCacheClear();
    Link("STENY", "STENY", "Z30");
    Link("OKNA", "OKNA", "F1");
    Link("DVERE", "DVERE", "D1");
    Link("OKNAPUD", "OPUD", "J9");
    const std::vector<catalogue::TCatFieldDef> openings = {
        {"ID", 'C', 16},   {"NAZEV", 'C', 60}, {"DRUH", 'C', 4},  {"TYP", 'C', 4},
        {"SIRKA", 'N', 10, 4}, {"VYSKA", 'N', 10, 4}, {"HINT", 'C', 254}, {"CATEGORY", 'N', 11}};
    Table("OKNA", openings, {{"F1", "Příliš žluťoučký kůň", "F", "", "1.2", "1.5"}, {"F2", "Volné", "", "", "0.9", "1.2"}});
    Table("DVERE", openings, {{"D1", "Dveře dvoukřídlé", "df", "", "0.8", "1.97"}});
    Table("OPUD", {{"ID", 'C', 16}, {"NAZEV", 'C', 60}, {"HLOUBKA", 'N', 10, 4}, {"MIRA", 'N', 10, 4}},
          {{"J1", "Ostění okna", "0.12", "0.05"}, {"J9", "Jiné ostění", "0.2", "0.05"}});
    Table("Z_WJambWin", {{"WALLID", 'C', 16}, {"JAMBID", 'C', 16}}, {{"Z30", "J1"}});
    wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
    ASSERT_TRUE(EntSetDbLinkFromDef(wall, ShortStr<8>("STENY")));
    wall = Reread(wall);
  }
  void TearDown() override {
    catalogue::BtlSetWallElement("");
    catalogue::BtlTablesReset();
    DbLinkCacheClear();
    WallSession::TearDown();
  }
  void Link(const char* linkName, const char* table, const char* current) {
    TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
    TAtrRec a;
    AtrInit(a, kAtrDbLink);
    AtrNameFromMsg(a.name, 2155, ShortStr<8>(linkName));
    AtrSetDbLink(a, ShortStr<8>(table), ShortStr<8>("DBF"), ShortStr<80>(current), 0, kQuerySourceDbf);
    ASSERT_TRUE(AtrAdd(a, first, last));
    DwgSetFileAttrs(first, last);
  }
  void Table(const std::string& name, const std::vector<catalogue::TCatFieldDef>& fields,
             const std::vector<std::vector<std::string>>& rows) {
    auto t = catalogue::TCatTable::Create((dir_ / "dbf" / (name + ".dbf")).string(), fields, true);
    for (const auto& r : rows) {
      const int row = t.AppendRow();
      for (size_t i = 0; i < r.size(); ++i) t.SetText(row, int(i), plat::Utf8ToAnsi(r[i]));
    }
    t.Flush();
  }
  TEntRec wall{};
};

TEST_F(WallOpeningCatalogueTest, TheCurrentElementsRowsGiveTheOpeningsMeasures) {
  const float m = DbLinkUnitFactor();
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  // A window: the fixed element F1 is 1.2 m wide and 1.5 m high; it keeps its head.
  s.Key(kF2).Click(500, 50).Click(800, 50).Click(600, 400).Run();
  std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_NEAR(o[0].wopen.Bound.Front - o[0].wopen.Bound.Back, 1.2f * m, 0.5f);
  EXPECT_NEAR(o[0].wopen.Bound.Hite - o[0].wopen.Bound.Base, 1.5f * m, 0.5f);
  // The wall's element Z30 registers jamb J1 for windows: it replaced J9.
  EXPECT_EQ(catalogue::BtlJambElement(3), "J1");
  // A door: D1 has two leaves and fixed measures.
  s.Key(315).Click(2200, 50).Click(2300, 50).Click(2500, 400).Run();
  o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[1].wopen.Kind, 2);
  EXPECT_NEAR(o[1].wopen.Bound.Front - o[1].wopen.Bound.Back, 0.8f * m, 0.5f);
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(catalogue::BtlWallElement(), "Z30");  // the override cleared: the drawing's own again
}

TEST_F(WallOpeningCatalogueTest, AnElementWithoutFixedMeasuresKeepsThePickedWidth) {
  ASSERT_TRUE(catalogue::BtlSetLinkText(catalogue::kBtlWindow, "F2"));
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF2).Click(500, 50).Click(1300, 50).Click(600, 400).Run();
  const std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_NEAR(o[0].wopen.Bound.Front - o[0].wopen.Bound.Back, 800, 1e-2);
  // The height still comes from the row: 1.2 m under the window's head.
  EXPECT_NEAR(o[0].wopen.Bound.Hite - o[0].wopen.Bound.Base, 1.2f * DbLinkUnitFactor(), 0.5f);
  s.Key(kExit).Run();
}

}  // namespace
