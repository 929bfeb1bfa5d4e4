// One whole session of the building commands through the input gate: a
// wall and a text identified, a ceiling over a room of four walls, a column,
// a wall cut at a line, the plan layers of the zone, a roof over an outline
// with the shipped roof macro, the walls fitted under it; the entities are
// checked after each step, then every step is undone in turn back to the
// drawing the session started with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/cmdtext.h"
#include "shell/dispatch.h"
#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/columns/columncmd.h"
#include "commands/building/identify/identcmds.h"
#include "commands/building/planlayers/planlayers.h"
#include "commands/building/tests/wall_session.h"
#include "commands/building/wallroof/wallroofcmd.h"
#include "commands/building/walls/wallcut.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "kernel/base/ckern.h"
#include "kernel/base/paths.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "macro/builtins.h"
#include "macro/program.h"
#include "macro/runmacro.h"

namespace {

constexpr int16_t kF5 = 319, kF8 = 322, kS8 = 347, kS9 = 348, kExit = 349;
constexpr int16_t kRunMacro = 538;

class BuildingSessionTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterClientMenus();
    RegisterIdentifyCommands();
    RegisterCeilingCommand();
    RegisterColumnCommand();
    RegisterPlanLayersCommand();
    RegisterWallRoofCommand();
    // The macro machine with the roof macro in the session's macro folder and
    // the polygon kernel's entries the roof construction calls.
    VmBuiltinsInit();
    RegisterMacroCommands();
    std::filesystem::create_directories(dir_ / "macros");
    SetConfigPath(4, (dir_ / "macros").string());
    KernelGlobals->NameCount = 0;
    table_ = PolykernEntries();
    table_.CalcDachSeite = CalcDachSeite;
    CKernSetEntries(&table_);
  }
  void TearDown() override {
    SetMacroDispatch(nullptr);
    MacroMemoryFree();
    CKernSetEntries(nullptr);
    WallSession::TearDown();
  }

  // What the drawing holds: every layer that holds entities, by name, with
  // its entities' contents. Layers the steps make stay when undone, empty.
  std::string Entities() {
    std::string img;
    for (TLglAddr la = Dwg()->firstLayer; !IsNil(la);) {
      TLyrRec l;
      if (!GetLyr(la, l)) break;
      std::string ents;
      TEntRec e{};
      for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) PutEnt(ents, e);
      if (!ents.empty()) img.append(l.name, sizeof l.name).append(ents);
      la = l.next;
    }
    return img;
  }
  static int Count(const std::vector<TEntRec>& es, int16_t kind, int16_t typ = -1) {
    int n = 0;
    for (const TEntRec& e : es) n += e.kind == kind && (typ < 0 || e.pln.Typ == typ);
    return n;
  }
  static std::string Kind(int16_t kind) {
    char name[8];
    EntTypeName8(kind, name);
    return ScriptedSession::Trim(std::string(name, 8));
  }
  // A room of four walls joined at their corners round 0,0 .. 4000,3000.
  void Room() {
    for (const TEntRec& x : AddJoinedRoom(Dwg()->pen, 4000, 3000, 100, 3000)) room.push_back(x);
  }

  PkEntryTable table_{};
  std::vector<TEntRec> room;
};

TEST_F(BuildingSessionTest, IdentifyCeilingColumnCutPlanRoofAndFitThenUndoToTheStart) {
  Room();
  ASSERT_FALSE(HasFatalFailure());
  // A free-standing wall to cut, a text, and the ground-plan outline of the
  // roof on the zone's roof layer: 300 beyond the room, eaves at 2500.
  const TEntRec freeWall = AddWall(Dwg()->pen, 6000, 1500, 9000, 1500, 100, 0, 3000);
  TEntRec text = Text(6000, -1000, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  text.text.txtsiz = 250;
  ASSERT_TRUE(EntUpdate(text));
  const TLglAddr rof = ZoneLayer("ROF", true);
  ASSERT_FALSE(IsNil(rof));
  DwgSetCurLayer(rof);
  TEntRec outline = AddClosedPline({{-300, -300, 0}, {4300, -300, 0}, {4300, 3300, 0}, {-300, 3300, 0}});
  outline.pln.base = 2500;
  ASSERT_TRUE(EntUpdate(outline));
  DwgSetCurLayer(con);

  std::vector<std::string> images{Entities()};
  std::vector<int> steps{UndoStepCount()};
  // Each step that changes the drawing leaves one undo step more.
  auto stepDone = [&](const char* what) {
    EXPECT_EQ(UndoStepCount(), steps.back() + 1) << what;
    EXPECT_NE(Entities(), images.back()) << what;
    images.push_back(Entities());
    steps.push_back(UndoStepCount());
  };

  // 1. The wall, picked at its face: its heights and width become current.
  {
    Dwg()->WallWidth = 240;
    ScriptedSession s;
    s.Start(kCmdIdentify);
    ASSERT_TRUE(s.Run());
    s.Click(1000, 50).Run();
    ASSERT_EQ(s.KeyLabel(1), Kind(VXEntWall));
    s.Key(kF8).Run();
    s.Key(kS8).Run();
    EXPECT_EQ(Utf8(s.Info()), "Převzaty výšky a tloušťka stěny");
    EXPECT_FLOAT_EQ(Dwg()->WallWidth, 100);
    s.Key(kExit).Run();
    s.Key(kExit).Run();
  }
  // 2. The text: its size becomes the current text size.
  {
    ScriptedSession s;
    s.Start(kCmdIdentify);
    ASSERT_TRUE(s.Run());
    s.Click(6020, -997).Run();
    ASSERT_EQ(s.KeyLabel(1), Kind(VXEntTxt));
    s.Key(kF5).Run();
    EXPECT_FLOAT_EQ(DwgTextParams(0).size, 250);
    s.Key(kExit).Run();
  }
  EXPECT_EQ(Entities(), images.back()) << "identifying changes no entity";
  EXPECT_EQ(UndoStepCount(), steps.back());

  // 3. A ceiling inside the room, on the zone's floor layer.
  {
    ScriptedSession s;
    s.Start(kCmdCeiling);
    ASSERT_TRUE(s.Run());
    s.Click(2000, 52).Run();
    s.Key(kExit).Run();
    std::vector<TEntRec> ceilings;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntPln && e.pln.Typ == 2) ceilings.push_back(e);
    ASSERT_EQ(ceilings.size(), 1u);
    EXPECT_FLOAT_EQ(ceilings[0].pln.base, 3000);
    EXPECT_FALSE(LglAddrEqual(ceilings[0].layer, con));
    stepDone("ceiling");
  }
  // 4. A round column in the room on the construction layer.
  {
    ScriptedSession s;
    s.Start(kCmdColumn);
    ASSERT_TRUE(s.Run());
    s.Click(2000, 1500).Run();
    s.Key(kExit).Run();
    EXPECT_EQ(Count(On(con), VXEntPln, 3), 1);
    stepDone("column");
  }
  // 5. The free wall cut at x = 8000, its part beyond (the side point's side) gone.
  {
    ScriptedSession s;
    s.Start(kCmdWallCut);
    ASSERT_TRUE(s.Run());
    s.Click(8000, 0).Click(8000, 3000).Click(8500, 2000).Run();
    s.Click(7000, 1550).Run();
    s.Key(kExit).Run();
    const TEntRec w = Reread(freeWall);
    const float x0 = AxisEnd(w, -1).x, x1 = AxisEnd(w, 1).x;
    EXPECT_NEAR(std::min(x0, x1), 6000, 1);
    EXPECT_NEAR(std::max(x0, x1), 8000, 1);
    EXPECT_EQ(Walls().size(), 5u);
    stepDone("wall cut");
  }
  // 6. The plan of zone A on its plan layers.
  {
    ScriptedSession s;
    s.Start(kCmdPlanLayers);
    ASSERT_TRUE(s.Run());
    s.Key(kS9).Run();
    s.Key(kExit).Run();
    const TLglAddr pl2 = ZoneLayer("PL2");
    ASSERT_FALSE(IsNil(pl2));
    // The room's inner and outer sides and the free wall's sides and ends.
    const auto plan = On(pl2);
    EXPECT_GE(Count(plan, VXEntLin), 4 * 2 + 4);
    EXPECT_EQ(Count(plan, VXEntWall), 0);
    stepDone("plan layers");
  }
  // 7. The roof macro over the outline, clicked at its lower edge, on the
  // current (roof) layer.
  {
    DwgSetCurLayer(rof);
    std::filesystem::copy_file(std::filesystem::path(AD_SHIPPED_MACROS) / "STRECHA.vxx", dir_ / "macros" / "STRECHA.VXX",
                               std::filesystem::copy_options::overwrite_existing);
    NameStackPush("STRECHA");
    ScriptedSession s;
    s.Start(kRunMacro);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(8762));
    s.Click(2000, -300).Run();
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(8763));
    s.Key(kExit).Run();
    DwgSetCurLayer(con);
    // A hipped roof: four faces and the outline.
    EXPECT_EQ(Count(On(rof), VXEntSlb), 4);
    EXPECT_GE(Count(On(rof), VXEntLn3), 8);
    stepDone("roof");
  }
  // 8. The walls fitted under the roof: the room's walls take roof parts,
  // the free wall beyond the outline none.
  {
    ScriptedSession s;
    s.Start(kCmdWallRoof);
    ASSERT_TRUE(s.Run());
    s.Key(kS9).Run();
    EXPECT_EQ(Utf8(s.Info()), "Hotovo.");  // message 2477, shared with fillet and the solids
    s.Key(kExit).Run();
    for (const TEntRec& w : room) EXPECT_FALSE(Parts(Reread(w), VXEntWallRoof).empty());
    EXPECT_TRUE(Parts(Reread(freeWall), VXEntWallRoof).empty());
    stepDone("wall roof");
  }

  // Undone step by step, each gives the drawing as it was before the step.
  for (size_t i = images.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(UndoStepCount(), steps[i - 1]);
    const std::string now = Entities(), want = images[i - 1];
    size_t at = 0;
    while (at < now.size() && at < want.size() && now[at] == want[at]) ++at;
    EXPECT_EQ(now.size(), want.size());
    EXPECT_EQ(at, want.size()) << "first difference at byte " << at;
  }
  EXPECT_EQ(Entities(), images.front());
}

}  // namespace
