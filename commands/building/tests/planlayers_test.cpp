// The plan layers command through the input gate: the plan of zone A's
// construction on its four layers (zone B untouched), one undo step, the
// question before replacing, layers from a typed name, an exploded
// polyline, the settings kept in the drawing, layer files, a layer of no
// zone.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/building/planlayers/planlayers.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/base/paths.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"

namespace {

constexpr int16_t kF4 = 318, kYes = 319, kNo = 320, kF8 = 322, kShiftF9 = 348, kExit = 349;

class PlanLayersTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlanLayersCommand();
    // Zone B's construction: one wall, which the plan of A must not take.
    TLyrRec b{};
    ASSERT_EQ(LyrAddNew(-1, b), kLyrAddOk);
    ASSERT_TRUE(LyrSetZone(b, ShortStr<8>("B").b, ShortStr<3>("CON").b, ShortStr<8>("").b));
    zoneB = b.own;
    DwgSetCurLayer(zoneB);
    AddWall(Dwg()->pen, 0, 9000, 3000, 9000, 100, 0, 3000);
    DwgSetCurLayer(con);
  }
  // Two walls, a line and a closed polyline of kind 3 in zone A.
  void Plan() {
    AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
    AddWall(Dwg()->pen, 0, 2000, 4000, 2000, 100, 0, 3000);
    Line(0, 500, 4000, 500);
    TEntRec pl = AddClosedPline({{0, 4000, 0}, {1000, 4000, 0}, {1000, 5000, 0}});
    pl.pln.Typ = 3;
    ASSERT_TRUE(EntUpdate(pl));
  }
  TLglAddr ZoneLayer(const char* zone, const char* group) {
    TLyrRec l;
    if (!ZoneLyrGet(ShortStr<8>(zone), ShortStr<3>(group), false, l)) return kNilAddr;
    return l.own;
  }
  static int Count(const std::vector<TEntRec>& es, int16_t kind) {
    int n = 0;
    for (const TEntRec& e : es) n += e.kind == kind;
    return n;
  }
  void Generate(ScriptedSession& s) {
    s.Start(kCmdPlanLayers);
    ASSERT_TRUE(s.Run());
    s.Key(kShiftF9).Run();
  }
  TLglAddr zoneB{};
};

TEST_F(PlanLayersTest, ThePlanOfTheZoneGoesOntoItsFourLayersInOneUndoStep) {
  Plan();
  const int before = int(AllEntities().size());
  ScriptedSession s;
  Generate(s);
  const TLglAddr pl2 = ZoneLayer("A", "PL2"), pla = ZoneLayer("A", "PLA"), plh = ZoneLayer("A", "PLH"),
                 pls = ZoneLayer("A", "PLS");
  ASSERT_FALSE(IsNil(pl2));
  ASSERT_FALSE(IsNil(pla));
  ASSERT_FALSE(IsNil(plh));
  ASSERT_FALSE(IsNil(pls));
  EXPECT_FALSE(LyrIsOn(pl2));  // made switched off
  const auto plan = On(pl2);
  // Each wall gives at least its two sides and two ends as lines in the cut.
  EXPECT_GE(Count(plan, VXEntLin), 2 * 4 + 1 + 3);
  EXPECT_EQ(Count(plan, VXEntWall), 0);
  EXPECT_EQ(Count(plan, VXEntPln), 0);  // the kind-3 polyline only as its segments
  for (const TEntRec& e : plan) {
    if (e.kind != VXEntLin) continue;
    EXPECT_FLOAT_EQ(e.lin.pt1.z, 0) << "flat";
  }
  EXPECT_TRUE(IsNil(ZoneLayer("B", "PL2")));  // the other zone is left alone
  EXPECT_EQ(On(zoneB).size(), 1u);
  EXPECT_EQ(UndoStepCount(), 1);
  s.Key(kExit).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(int(AllEntities().size()), before);
  EXPECT_TRUE(On(pl2).empty());
}

TEST_F(PlanLayersTest, ReplacingWhatTheLayersHoldIsAskedAndTheSecondRunGivesTheSame) {
  Plan();
  ScriptedSession s;
  Generate(s);
  const TLglAddr pl2 = ZoneLayer("A", "PL2");
  const size_t first = On(pl2).size();
  ASSERT_GT(first, 0u);
  s.Key(kShiftF9).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Obsah cílových vrstev bude nahrazen. Pokračovat?");
  s.Key(kNo).Run();  // no: nothing changes
  EXPECT_EQ(On(pl2).size(), first);
  EXPECT_EQ(UndoStepCount(), 1);
  s.Key(kShiftF9).Run();
  s.Key(kYes).Run();  // yes: emptied first, so the same plan again
  EXPECT_EQ(On(pl2).size(), first);
  EXPECT_EQ(UndoStepCount(), 2);
  s.Key(kExit).Run();
}

TEST_F(PlanLayersTest, ATypedNameGivesFourLayersOfItsOwnAndTheSettingsStay) {
  Plan();
  ScriptedSession s;
  s.Start(kCmdPlanLayers);
  ASSERT_TRUE(s.Run());
  s.Key(kF8).Run();  // wall pieces on
  EXPECT_EQ(Utf8(s.Info()), "Úseky stěn se generují jako šrafované obrysy");
  s.Key(kF4).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Název cílových vrstev (nejvýše 7 znaků):");
  s.Line("PATRO01").Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Cíl: hladiny PATRO012, PATRO01A, PATRO01H, PATRO01S.");
  s.Key(kShiftF9).Run();
  for (const char* name : {"PATRO012", "PATRO01A", "PATRO01H", "PATRO01S"}) {
    TLglAddr at;
    EXPECT_TRUE(LyrFind(ShortStr<8>(name), at)) << name;
  }
  TLglAddr at;
  ASSERT_TRUE(LyrFind(ShortStr<8>("PATRO012"), at));
  EXPECT_FALSE(On(at).empty());
  EXPECT_TRUE(IsNil(ZoneLayer("A", "PL2")));
  s.Key(kExit).Run();
  TWallLineBlock15 b15;
  TWallLineBlock16 b16;
  ASSERT_TRUE(GetIdBlocks15and16(&b15, &b16));
  EXPECT_EQ(int(b15.flags[kPlPieces]), 255);
  EXPECT_EQ(int(b15.flags[kPlMode]), 255);
}

TEST_F(PlanLayersTest, SevenOrEightCharactersGiveFourDistinctNames) {
  const struct {
    const char* typed;
    const char* names[4];
  } cases[] = {
      {"ABCDEFG", {"ABCDEFG2", "ABCDEFGA", "ABCDEFGH", "ABCDEFGS"}},
      {"ABCDEFGH", {"ABCDEFG2", "ABCDEFGA", "ABCDEFGH", "ABCDEFGS"}},
      {"X", {"X2", "XA", "XH", "XS"}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PlanTargetName(c.typed, i), c.names[i]) << c.typed;
}



TEST_F(PlanLayersTest, LayerFilesHoldThePlanAndTheDrawingGetsNoLayerOfThem) {
  Plan();
  const std::filesystem::path folder = dir_ / "vrstvy";
  std::filesystem::create_directories(folder);
  Str255 saved;
  GetPathNoUser(8, saved);
  SetConfigPath(8, folder.string());
  TWallLineBlock15 b15;
  TWallLineBlock16 b16;
  PlanSettingsDefaults(b15, b16);
  b15.flags[kPlMode] = 0;
  const int layersBefore = [] {
    int n = 0;
    TLyrRec l;
    for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) ++n;
    return n;
  }();
  EXPECT_EQ(PlanLayersBuild(con, "PATRO", b15, b16), kPlanBuilt);
  // Only the lines in the cut are there for plain walls.
  EXPECT_TRUE(std::filesystem::exists(folder / "PATRO2.LY6"));
  EXPECT_FALSE(std::filesystem::exists(folder / "PATRO1.LY6"));
  EXPECT_FALSE(std::filesystem::exists(folder / "PATROA.LY6"));
  int layersAfter = 0;
  TLyrRec l;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) ++layersAfter;
  EXPECT_EQ(layersAfter, layersBefore);
  EXPECT_EQ(UndoStepCount(), 0);
  SetConfigPath(8, saved.str());
}

TEST_F(PlanLayersTest, ALayerOfNoZoneGivesNoPlan) {
  TLyrRec l{};
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);  // a layer of no zone
  TWallLineBlock15 b15;
  TWallLineBlock16 b16;
  PlanSettingsDefaults(b15, b16);
  EXPECT_EQ(PlanLayersBuild(l.own, "", b15, b16), kPlanNoSource);
  EXPECT_TRUE(IsNil(ZoneLayer("A", "PL2")));
}

}  // namespace
