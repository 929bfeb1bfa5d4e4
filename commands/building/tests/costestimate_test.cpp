// The cost estimate's quantities of a small house, against hand-computed
// values: four joined walls round a 4000 x 3000 room on zone A's
// construction layer, a free-standing wall of another construction layer,
// a door in the first wall, the ceiling of the room and the room itself.
// Its report as CSV is read back by Python's csv module with the same
// values; a drawing without walls and rooms says why its estimate is empty.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/costs/costcmd.h"
#include "commands/building/costs/costreport.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/wall_support.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kExit = 349;
const double kM = double(kMmPerUnit) / 1000.0;  // metres per drawing unit

class CostEstimateTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterCeilingCommand();
    RegisterCostEstimateCommand();
    TLyrRec l;
    ASSERT_TRUE(GetLyr(con, l));
    ASSERT_TRUE(LyrSetWorkspace(l, 0, top));
  }
  void TearDown() override {
    SetCostEstimateProc(nullptr);
    WallSession::TearDown();
  }
  // The house: the walls, a door, the ceiling by the ceiling command and the room.
  void House() {
    std::vector<TEntRec> w = AddJoinedRoom(Dwg()->pen, 4000, 3000, 100, top);
    TEntRec first = Reread(w[0]);
    AddOpening(first, 1, 1000, 1900, 0, door, 50);
    // The garden wall: another construction layer, 60 wide, 2000 long.
    TLglAddr garden = ZoneLayer("ZAH", true);
    ASSERT_FALSE(IsNil(garden));
    DwgSetCurLayer(garden);
    AddWall(Dwg()->pen, 5000, 0, 7000, 0, 60, 0, top);
    DwgSetCurLayer(con);
    {
      ScriptedSession s(-1000, -1000, 10);
      s.Start(kCmdCeiling);
      ASSERT_TRUE(s.Run());
      s.Click(2000, 1500).Key(kExit).Run();
    }
    // The room on zone A's room layer, along the walls' inner faces.
    TLglAddr rom = ZoneLayer("ROM", true);
    ASSERT_FALSE(IsNil(rom));
    TEntRec room;
    EntInit(room, VXEntPln);
    room.pln.pclos = 1;
    room.pln.Typ = 1;
    ASSERT_TRUE(EntAdd(room, Dwg()->pen, rom));
    for (const TVec3& p : {TVec3{50, 50, 0}, TVec3{3950, 50, 0}, TVec3{3950, 2950, 0}, TVec3{50, 2950, 0}}) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      ASSERT_TRUE(PolyvertAdd(v, room.pln.firstVert, room.pln.lastVert));
    }
    ASSERT_TRUE(EntUpdate(room));
  }
  const float top = MmUnits(2800), door = MmUnits(2100), slab = MmUnits(180);
};

// The hand-computed quantities, in drawing units first.
struct TWant {
  const char* what;
  double got, want, tolerance;
};

TEST_F(CostEstimateTest, TheHouseGivesItsHandComputedQuantities) {
  House();
  const TBuildingQuantities q = ComputeBuildingQuantities();
  ASSERT_EQ(q.wallLayers.size(), 2u);
  const TWallLayerQuantity& house = q.wallLayers[0];
  const TWallLayerQuantity& garden = q.wallLayers[1];
  EXPECT_EQ(house.walls, 4);
  EXPECT_EQ(garden.walls, 1);
  // Joined at the corners, each wall runs through the corner to the outer
  // face: half the partner's width (50) further at either end.
  const double axis = 2 * (4000 + 100) + 2 * (3000 + 100), h = top;
  const double doorArea = 900.0 * door;
  const double ceilingArea = 3900.0 * 2900.0, roomArea = 3900.0 * 2900.0;
  const TWant table[] = {
      {"house wall length (m)", house.length, axis * kM, 1e-3},
      {"house wall thickness (m)", house.thickness, 100 * kM, 1e-6},
      {"house gross face area (m2)", house.grossArea, axis * h * kM * kM, 1e-3},
      {"house openings (m2)", house.openingArea, doorArea * kM * kM, 1e-3},
      {"house net face area (m2)", house.netArea, (axis * h - doorArea) * kM * kM, 1e-3},
      {"house wall volume (m3)", house.volume, (axis * h - doorArea) * 100 * kM * kM * kM, 1e-3},
      {"garden wall length (m)", garden.length, 2000 * kM, 1e-3},
      {"garden wall volume (m3)", garden.volume, 2000.0 * h * 60 * kM * kM * kM, 1e-3},
      {"opening area (m2)", q.openingArea, doorArea * kM * kM, 1e-3},
      {"ceiling area (m2)", q.ceilingArea, ceilingArea * kM * kM, 1e-3},
      {"ceiling volume (m3)", q.ceilingVolume, ceilingArea * slab * kM * kM * kM, 1e-3},
      {"room area (m2)", q.roomArea, roomArea * kM * kM, 1e-3},
      {"room volume (m3)", q.roomVolume, roomArea * h * kM * kM * kM, 1e-3},
      // The floor inside the walls' outer faces; the storey up to the
      // ceiling's top on the walls; the garden wall stands outside.
      {"gross floor area (m2)", q.grossFloorArea, 4100.0 * 3100.0 * kM * kM, 1e-3},
      {"gross volume (m3)", q.grossVolume(), 4100.0 * 3100.0 * (top + slab) * kM * kM * kM + garden.volume, 1e-3},
  };
  for (const TWant& w : table) EXPECT_NEAR(w.got, w.want, w.tolerance) << w.what;
  EXPECT_EQ(q.openings, 1);
  EXPECT_EQ(q.ceilings, 1);
  EXPECT_EQ(q.rooms, 1);
  EXPECT_EQ(q.roofFaces, 0);
  EXPECT_EQ(q.stairs, 0);
  ASSERT_EQ(q.storeyRings.size(), 1u);
  EXPECT_EQ(q.storeyRings[0].storey, "A");
}

// The figures of a house as the guide has it drawn: a closed chain of walls
// 300 wide round 8000 x 5900 mm (axes), an inner wall, a ceiling over the
// left room only and a room polyline there only. The figures come from the
// outer faces, 8.3 x 6.2 m, whatever the rooms and ceilings inside; a ring
// drawn as a house beside it counts once more; the traced rings are not
// left in the drawing.
TEST_F(CostEstimateTest, TheGrossFiguresComeFromTheWallsOuterRingsAndTheStoreysHeights) {
  ScriptedSession view(-1000, -1000, 10);  // the plan on screen, as the command sees it
  const float wall = MmUnits(2500);
  AddJoinedRoom(Dwg()->pen, MmUnits(8000), MmUnits(5900), MmUnits(300), wall);
  AddWall(Dwg()->pen, MmUnits(3000), 0, MmUnits(3000), MmUnits(5900), MmUnits(150), 0, wall);
  const TLglAddr flo = ZoneLayer("FLO", true), rom = ZoneLayer("ROM", true);
  ASSERT_FALSE(IsNil(flo));
  ASSERT_FALSE(IsNil(rom));
  AddClosedOutline(flo, 2, {{150, 150, 0}, {2925, 150, 0}, {2925, 5750, 0}, {150, 5750, 0}}, wall, wall + slab);
  AddClosedOutline(rom, 1, {{150, 150, 0}, {2925, 150, 0}, {2925, 5750, 0}, {150, 5750, 0}});
  size_t entities = AllEntities().size();
  TBuildingQuantities q = ComputeBuildingQuantities();
  EXPECT_EQ(AllEntities().size(), entities) << "a traced ring is left in the drawing";
  // Hand-computed: 8.3 x 6.2 = 51.46 m2; 51.46 x (2.5 + 0.18) = 137.9128 m3;
  // the room 2.775 x 5.6 = 15.54 m2.
  TWant one[] = {
      {"gross floor area (m2)", q.grossFloorArea, 51.46, 1e-3},
      {"gross volume (m3)", q.grossVolume(), 137.9128, 1e-3},
      {"usable area (m2)", q.usableArea(), 15.54, 1e-3},
      {"storey height (m)", q.storeyRings.empty() ? 0 : q.storeyRings[0].height, 2.68, 1e-4},
  };
  for (const TWant& k : one) EXPECT_NEAR(k.got, k.want, k.tolerance) << k.what;
  EXPECT_EQ(q.storeyRings.size(), 1u);
  // A shed of 4 x 3 m (axes, walls 100 wide overlapping at the corners)
  // beside it, 2.5 m high without a ceiling: 4.1 x 3.1 = 12.71 m2 and
  // 31.775 m3 more, in a ring of its own.
  const float x0 = MmUnits(10000), x1 = MmUnits(14000), y1 = MmUnits(3000), h = MmUnits(50), t = MmUnits(100);
  AddWall(Dwg()->pen, x0 - h, 0, x1 + h, 0, t, 0, wall);
  AddWall(Dwg()->pen, x1, -h, x1, y1 + h, t, 0, wall);
  AddWall(Dwg()->pen, x1 + h, y1, x0 - h, y1, t, 0, wall);
  AddWall(Dwg()->pen, x0, y1 + h, x0, -h, t, 0, wall);
  entities = AllEntities().size();
  q = ComputeBuildingQuantities();
  EXPECT_EQ(AllEntities().size(), entities);
  TWant two[] = {
      {"gross floor area with the shed (m2)", q.grossFloorArea, 51.46 + 12.71, 1e-3},
      {"gross volume with the shed (m3)", q.grossVolume(), 137.9128 + 31.775, 1e-3},
  };
  for (const TWant& k : two) EXPECT_NEAR(k.got, k.want, k.tolerance) << k.what;
  EXPECT_EQ(q.storeyRings.size(), 2u);
}

TEST_F(CostEstimateTest, TheCommandHandsTheQuantitiesToTheWindow) {
  House();
  static int calls = 0;
  static int walls = 0;
  calls = walls = 0;
  SetCostEstimateProc([](const TBuildingQuantities& q) { ++calls, walls = q.Walls(); });
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdCostEstimate);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Rozpočet: F1 celý výkres, F2 jen zapnuté hladiny");
  EXPECT_EQ(Utf8(s.KeyLabel(1)), "Výkres");
  s.Key(kF1).Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(walls, 5);
  EXPECT_EQ(Utf8(s.Info()), "Rozpočet: množství převzata z výkresu.");
  // F2: only the layers that are on; the garden wall's layer off.
  ASSERT_TRUE(LyrSetOn(ZoneLayer("ZAH"), false, false));
  s.Key(kF2).Run();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(walls, 4);
  s.Key(kExit).Run();
}

TEST_F(CostEstimateTest, ADrawingWithoutWallsAndRoomsSaysWhyTheEstimateIsEmpty) {
  static int calls = 0;
  calls = 0;
  SetCostEstimateProc([](const TBuildingQuantities&) { ++calls; });
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdCostEstimate);
  ASSERT_TRUE(s.Run());
  s.Key(kF1).Run();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Utf8(s.Info()), "Rozpočet je prázdný: výkres nemá stěny ani místnosti (Architektura>Stěna)");
}

// The CSV of the report, read back by Python's csv module: the cells with
// Czech letters, ';' and quotes come back as they were, the numbers with
// their values.
TEST_F(CostEstimateTest, TheReportsCsvReadsBackWithTheSameValues) {
  House();
  const TBuildingQuantities q = ComputeBuildingQuantities();
  TCostReport r;
  r.project = "Příliš žluťoučký kůň úpěl ďábelské ódy; \"vila\"";
  r.drawing = "dům";
  r.date = "01.01.2027";
  r.costUnit = "Kč";
  for (int g = 0; g < 7; ++g) {
    TCostGroupLine l;
    l.group = 100 * (g + 1);
    l.caption = CostGroupCaption(g);
    l.mass = g == 2 ? q.grossVolume() : 0;
    l.massUnit = "m3";
    l.priceMean = g == 2 ? 7400 : 0;
    l.priceUnit = "Kč/m3";
    l.totalMean = l.mass * l.priceMean;
    r.groups.push_back(l);
  }
  r.sumMean = r.groups[2].totalMean;
  const TReportTable table = CostReportTable(q, r);
  const std::string dir = plat::OwnTempFolder();
  const std::string csv = dir + "/rozpočet.csv", out = dir + "/read.txt";
  // The platform names files in the ANSI code page; on disk the name is UTF-8.
  ASSERT_TRUE(WriteReportFile(plat::Utf8ToAnsi(csv), ReportAsCsv(table)));
  const std::string script =
      "import csv,sys\n"
      "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),delimiter=';'))\n"
      "o=open(sys.argv[2],'w',encoding='utf-8')\n"
      "for r in rows:\n"
      "  o.write('\\t'.join(r)+'\\n')\n";
  const std::string py = dir + "/read.py";
  std::ofstream(py) << script;
  const std::string cmd = "python3 '" + py + "' '" + csv + "' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(out);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, '\t');) cells.push_back(c);
    if (!line.empty() && line.back() == '\t') cells.push_back("");
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    std::vector<std::string> want = table[i];
    std::vector<std::string> got = rows[i];
    if (want.empty()) want = {};
    ASSERT_EQ(got.size(), want.size()) << "row " << i;
    for (size_t j = 0; j < want.size(); ++j) EXPECT_EQ(got[j], want[j]) << "row " << i << " cell " << j;
  }
  EXPECT_EQ(rows[0][1], r.project);
  // The wall row of the house's layer: its values, read as numbers.
  auto number = [](const std::string& s) {
    std::string t = s;
    for (char& c : t)
      if (c == ',') c = '.';
    return plat::NumOr(t);
  };
  const std::vector<std::string>* wallRow = nullptr;
  for (const auto& row : rows)
    if (!row.empty() && row[0] == "Stěny") {
      wallRow = &row;
      break;
    }
  ASSERT_NE(wallRow, nullptr);
  EXPECT_NEAR(number((*wallRow)[3]), q.wallLayers[0].length, 0.005);
  EXPECT_NEAR(number((*wallRow)[7]), q.wallLayers[0].netArea, 0.005);
  EXPECT_NEAR(number((*wallRow)[8]), q.wallLayers[0].volume, 0.0005);
  const auto& total = rows.back();
  ASSERT_EQ(total[0], "Celkem");
  EXPECT_NEAR(number(total[9]), r.sumMean, 0.05);
}

TEST(CostReportCells, QuotedWhereASpreadsheetNeedsIt) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Stěny", "Stěny"}, {"a;b", "\"a;b\""}, {"řekl \"ano\"", "\"řekl \"\"ano\"\"\""},
               {"dva\nřádky", "\"dva\nřádky\""}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CsvCell(c.in), c.out) << c.in;
  EXPECT_EQ(CzechNumber(12.5, 2), "12,50");
  EXPECT_EQ(CzechNumber(-0.0001, 1), "0,0");
}

}  // namespace
