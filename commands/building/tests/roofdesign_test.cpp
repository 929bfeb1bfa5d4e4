// The roof designer in the drawing: for a table of outlines (rectangle, L,
// U, a courtyard, 40 corners) the roof library's own slabs and the slabs
// the drawing holds afterwards agree corner by corner, the covering carries
// the roof-face mark, the plan symbol covers the outline and its overhang
// and no more, and one undo takes it all back. Through the input gate the
// command makes the roof over a picked polyline in one undo step, leaves the
// drawing alone when the editor is cancelled, and refuses bad outlines with
// their message.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <string>
#include <vector>

#include "commands/building/roofs/roofdesign.h"
#include "commands/building/tests/wall_session.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/database/layers.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/polyvert.h"

namespace {

struct Case {
  const char* name;
  std::vector<TRoofPoint> outer;  // metres
  std::vector<TRoofPoint> court;  // metres, empty: none
  int faces;                      // covering faces the roof has (0: at least one a side)
  // How far the eaves reach beyond the outline's extents across y and
  // across x, in overhangs: 1 where the extremes are sides, more at a
  // pointed corner (a right-angled tooth reaches √2 overhangs).
  double reachY = 1, reachX = 1;
};

std::vector<TRoofPoint> Units(const std::vector<TRoofPoint>& m) {
  std::vector<TRoofPoint> out;
  for (const TRoofPoint& p : m) out.push_back({RoofMetresToUnits(p.x), RoofMetresToUnits(p.y)});
  return out;
}

std::vector<Case> Cases() {
  std::vector<Case> c = {
      {"rectangle", {{0, 0}, {12, 0}, {12, 8}, {0, 8}}, {}, 4},
      {"L", {{0, 0}, {12, 0}, {12, 5}, {5, 5}, {5, 10}, {0, 10}}, {}, 6},
      {"U", {{0, 0}, {14, 0}, {14, 10}, {10, 10}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {}, 8},
      {"courtyard", {{0, 0}, {20, 0}, {20, 16}, {0, 16}}, {{7, 5}, {13, 5}, {13, 11}, {7, 11}}, 8},
  };
  // Forty corners: a toothed outline, teeth 1 m deep along two sides.
  Case t{"40 corners", {}, {}, 0, std::sqrt(2.0), 1};
  for (int i = 0; i < 10; ++i) t.outer.push_back({2.0 * i, 0}), t.outer.push_back({2.0 * i + 1, -1});
  t.outer.push_back({20, 0}), t.outer.push_back({20, 10});
  for (int i = 0; i < 9; ++i) t.outer.push_back({19.0 - 2 * i, 10}), t.outer.push_back({18.0 - 2 * i, 11});
  t.outer.push_back({1, 10}), t.outer.push_back({0, 10});
  c.push_back(t);
  return c;
}

class RoofDesignTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    SetRoofLibPath(AD_ROOFGENX_LIB);
    ASSERT_NE(RoofLib(), nullptr) << AD_ROOFGENX_LIB;
    lib = RoofLib();
    RegisterRoofDesignCommand();
    RegisterClientMenus();
  }
  void TearDown() override {
    SetRoofEditorRun(nullptr);
    WallSession::TearDown();
  }
  TRoofSides Sides() const {
    TRoofSides s;
    s.eaves = RoofMetresToUnits(2.8);
    s.slope = 40;
    s.overhang = RoofMetresToUnits(0.5);
    return s;
  }
  TEntRec Pline(const std::vector<TRoofPoint>& pts, bool closed) {
    TEntRec e;
    EntInit(e, VXEntPln);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    e.pln.pclos = closed ? 1 : 0;
    for (const TRoofPoint& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {float(p.x), float(p.y), 0};
      EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    EXPECT_TRUE(EntUpdate(e));
    return e;
  }
  TLglAddr Layer() {
    TLglAddr at = kNilAddr;
    EXPECT_TRUE(RoofDesignLayer(at));
    return at;
  }
  const TRoofLib* lib = nullptr;
};

TVec3 ToUnitsVec(const TVec3& m) {
  return {float(RoofMetresToUnits(m.x)), float(RoofMetresToUnits(m.y)), float(RoofMetresToUnits(m.z))};
}

bool Near(const TVec3& a, const TVec3& b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

TEST_F(RoofDesignTest, TheDrawingHoldsTheLibrarysSlabsAndThePlanSymbolCoversTheOutline) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TRoofOutline outline;
    outline.outer = Units(c.outer);
    if (!c.court.empty()) outline.courtyards.push_back(Units(c.court));
    ASSERT_EQ(RoofRingFault(outline.outer), kRoofOutlineOk);
    std::string error;
    DACH_Struktur* roof = RoofMakeOverOutline(*lib, outline, Sides(), error);
    ASSERT_NE(roof, nullptr) << error;
    ASSERT_EQ(lib->BerechneDasDachNeu(roof, 0), 1);
    std::vector<TRoofSlab> slabs;
    std::vector<float> symbol;
    ASSERT_TRUE(RoofCollectSlabs(*lib, roof, slabs));
    ASSERT_TRUE(RoofCollectSymbol(*lib, roof, symbol));
    lib->Dach32FreeHandle(&roof);

    const TLglAddr layer = Layer();
    // The layer the roof timber command takes its roof faces from.
    TLyrRec l;
    TAtrRec zone;
    ASSERT_TRUE(GetLyr(layer, l));
    ASSERT_TRUE(AtrFind(l.firstAtr, ShortStr<12>("@ZONE6"), zone));
    EXPECT_NE(StrView(zone.s.str).find("@@ROF@"), std::string_view::npos);
    const int steps = UndoStepCount();
    UndoBeginStep();
    const TRoofPlaced placed = RoofPlaceInDrawing(slabs, symbol, RoofMetresToUnits(2.8), layer);
    UndoEndStep(9460);
    ASSERT_FALSE(placed.failed);
    EXPECT_EQ(placed.skipped, 0);
    EXPECT_EQ(placed.symbolLines, int(symbol.size() / 4));

    // Every covering slab of the library is a marked slab of the drawing
    // with the same corners, and face B lies where the slab's thickness
    // puts it.
    std::vector<TEntRec> drawn, lines;
    for (const TEntRec& e : On(layer)) {
      if (e.kind == VXEntSlb) drawn.push_back(e);
      if (e.kind == VXEntLin) lines.push_back(e);
    }
    EXPECT_EQ(int(drawn.size()), placed.slabs);
    int covering = 0, matched = 0;
    const float tol = 0.5f;  // units
    for (const TRoofSlab& s : slabs) {
      if (!s.Covering()) continue;
      ++covering;
      for (const TEntRec& e : drawn) {
        if (e.user0 != kRoofFaceMarker || e.ply.npnts != int16_t(s.a.size())) continue;
        bool same = true;
        const TVec3 t{e.ply.thick.x - e.ply.poly[0].x, e.ply.thick.y - e.ply.poly[0].y,
                      e.ply.thick.z - e.ply.poly[0].z};
        for (size_t i = 0; same && i < s.a.size(); ++i) {
          const TVec3 a{float(RoofMetresToUnits(s.a[i].x)), float(RoofMetresToUnits(s.a[i].y)),
                        float(RoofMetresToUnits(s.a[i].z))};
          const TVec3 b{float(RoofMetresToUnits(s.b[i].x)), float(RoofMetresToUnits(s.b[i].y)),
                        float(RoofMetresToUnits(s.b[i].z))};
          same = Near(e.ply.poly[i], a, tol) && Near(TVec3{a.x + t.x, a.y + t.y, a.z + t.z}, b, 2 * tol);
        }
        if (same) {
          ++matched;
          break;
        }
      }
    }
    if (c.faces > 0) {
      EXPECT_EQ(covering, c.faces);
    } else {
      EXPECT_GE(covering, int(c.outer.size()));
    }
    EXPECT_EQ(matched, covering);
    EXPECT_EQ(placed.faces, covering);

    // The plan symbol: the outline's extents grown by the overhang.
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const TEntRec& l : lines)
      for (const TVec3& p : {l.lin.pt1, l.lin.pt2})
        x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x)), y0 = std::min(y0, double(p.y)),
        y1 = std::max(y1, double(p.y));
    double ox0 = 1e30, oy0 = 1e30, ox1 = -1e30, oy1 = -1e30;
    for (const TRoofPoint& p : outline.outer)
      ox0 = std::min(ox0, p.x), ox1 = std::max(ox1, p.x), oy0 = std::min(oy0, p.y), oy1 = std::max(oy1, p.y);
    const double overX = Sides().overhang * c.reachX, overY = Sides().overhang * c.reachY;
    const double slack = RoofMetresToUnits(0.02);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(x0, ox0 - overX, slack);
    EXPECT_NEAR(y0, oy0 - overY, slack);
    EXPECT_NEAR(x1, ox1 + overX, slack);
    EXPECT_NEAR(y1, oy1 + overY, slack);

    // One undo step takes the whole roof away.
    EXPECT_EQ(UndoStepCount(), steps + 1);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_TRUE(On(layer).empty());
  }
}

TEST_F(RoofDesignTest, OutlineFaultsAreFoundBeforeTheLibrarySeesThem) {
  struct Bad {
    const char* name;
    std::vector<TRoofPoint> ring;
    int16_t fault;
  };
  std::vector<TRoofPoint> many;
  for (int i = 0; i < kRoofMaxCorners + 1; ++i)
    many.push_back({std::cos(i * 2 * M_PI / (kRoofMaxCorners + 1)) * 1000, std::sin(i * 2 * M_PI / (kRoofMaxCorners + 1)) * 1000});
  const Bad table[] = {
      {"two corners", {{0, 0}, {100, 0}}, kRoofOutlineFew},
      {"repeated corners only", {{0, 0}, {100, 0}, {100, 0}, {0, 0}}, kRoofOutlineFew},
      {"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, kRoofOutlineCrossing},
      {"on one line", {{0, 0}, {100, 0}, {200, 0}}, kRoofOutlineCrossing},
      {"touching itself", {{0, 0}, {200, 0}, {200, 200}, {100, 0}, {0, 200}}, kRoofOutlineCrossing},
      {"too many", many, kRoofOutlineMany},
      {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, kRoofOutlineOk},
  };
  for (const Bad& b : table) {
    SCOPED_TRACE(b.name);
    std::vector<TRoofPoint> ring = b.ring;
    RoofOutlineTidy(ring);
    EXPECT_EQ(RoofRingFault(ring), b.fault);
    if (b.fault != kRoofOutlineOk) {
      EXPECT_NE(RoofOutlineFaultMsg(b.fault), 0);
    }
  }
}

int g_editorCalls = 0;
int g_editorAnswer = 1;
int FakeEditor(DACH_Struktur** roof) {
  ++g_editorCalls;
  return *roof ? g_editorAnswer : 0;
}

TEST_F(RoofDesignTest, TheCommandMakesTheRoofOverThePickedOutlineInOneStepAndCancelChangesNothing) {
  const double m = RoofMetresToUnits(1);
  Pline({{0, 0}, {10 * m, 0}, {10 * m, 8 * m}, {0, 8 * m}}, true);
  SetRoofEditorRun(&FakeEditor);
  const TLglAddr layer = Layer();
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    g_editorAnswer = answer;
    g_editorCalls = 0;
    const int steps = UndoStepCount();
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte lomenou čáru obrysu, bod uvnitř zdí či místnosti nebo střechu k úpravě");
    s.Click(0, float(4 * m)).Run();
    EXPECT_EQ(Utf8(s.Prompt()).rfind("Výška okapu", 0), 0u) << Utf8(s.Prompt());
    s.Key(13).Run();
    EXPECT_EQ(g_editorCalls, 1);
    if (answer == 0) {
      EXPECT_EQ(Utf8(s.Info()), "Návrh střechy zrušen, výkres se nezměnil.");
      EXPECT_EQ(UndoStepCount(), steps);
      EXPECT_TRUE(On(layer).empty());
    } else {
      EXPECT_EQ(Utf8(s.Info()), "Střecha je vložena, ploch krytiny: 4");
      EXPECT_EQ(UndoStepCount(), steps + 1);
      int faces = 0;
      float top = 0;
      for (const TEntRec& e : On(layer))
        if (e.kind == VXEntSlb && e.user0 == kRoofFaceMarker) {
          ++faces;
          for (int i = 0; i < e.ply.npnts; ++i) top = std::max(top, e.ply.poly[i].z);
        }
      EXPECT_EQ(faces, 4);
      // The eaves at the zone's top (3000 units), the ridge 38° up over
      // half the 8 m width, the covering's top face above it by the roof's
      // thicknesses (construction and covering, measured across the slope).
      const double ridge = 3000.0 + RoofMetresToUnits(4 * std::tan(38 * M_PI / 180));
      EXPECT_GT(top, ridge);
      EXPECT_LT(top, ridge + RoofMetresToUnits(0.6));
    }
    // The command waits for the next outline; Shift+F10 ends it.
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte lomenou čáru obrysu, bod uvnitř zdí či místnosti nebo střechu k úpravě");
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
}

// The roofs' layer belongs to no storey, and choosing a storey switches it
// off: a roof made from either storey comes with its layer switched on (the
// info line says so) and shows; made while it is on, the info is the plain one.
TEST_F(RoofDesignTest, ARoofMadeFromEitherStoreyShows) {
  const double m = RoofMetresToUnits(1);
  SetRoofEditorRun(&FakeEditor);
  g_editorAnswer = 1;
  const TLglAddr layer = Layer();
  TLyrRec upper;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("B"), ShortStr<3>("CON"), true, upper));
  struct Storey {
    TLglAddr at;
    float x;  // the outline's left side, metres
  };
  const Storey storeys[] = {{upper.own, 0}, {con, 12}, {con, 24}};
  for (const Storey& st : storeys) {
    const bool chosen = &st != &storeys[2];
    SCOPED_TRACE(st.x);
    DwgSetCurLayer(st.at);
    if (chosen) {
      ASSERT_TRUE(ZoneLyrsShowOnlyCurrent(false));
      ASSERT_FALSE(LyrIsOn(layer));
    }
    const double x = st.x * m;
    Pline({{x, 0}, {x + 10 * m, 0}, {x + 10 * m, 8 * m}, {x, 8 * m}}, true);
    const size_t before = On(layer).size();
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    s.Click(float(x), float(4 * m)).Run();
    s.Key(13).Run();
    EXPECT_EQ(Utf8(s.Info()), chosen ? "Střecha je vložena, skrytá hladina střech zapnuta; ploch krytiny: 4"
                                     : "Střecha je vložena, ploch krytiny: 4");
    EXPECT_TRUE(LyrIsOn(layer));
    EXPECT_GT(On(layer).size(), before);
    EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), st.at));  // the storey stays current
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
}

// The editor as a user who sets every side to 20° (the shipped settings
// give 38°): the roof given back is a new one (the dialog frees the old),
// made over the same corners from the same eaves (the zone's top).
const TRoofLib* g_lib = nullptr;
TRoofOutline g_outlineSeen;
int FlatterEditor(DACH_Struktur** roof) {
  ++g_editorCalls;
  TRoofSides sides;
  sides.eaves = 3000;
  sides.slope = 20;
  sides.overhang = RoofMetresToUnits(0.5);
  std::string error;
  DACH_Struktur* flatter = RoofMakeOverOutline(*g_lib, g_outlineSeen, sides, error);
  if (!flatter) return 0;
  g_lib->Dach32FreeHandle(roof);
  *roof = flatter;
  return 1;
}

float Top(const std::vector<TEntRec>& ents) {
  float top = -1e30f;
  for (const TEntRec& e : ents)
    if (e.kind == VXEntSlb && e.user0 == kRoofFaceMarker)
      for (int i = 0; i < e.ply.npnts; ++i) top = std::max(top, e.ply.poly[i].z);
  return top;
}

TEST_F(RoofDesignTest, APickedRoofReopensOnItsStoredFormAndOkReplacesItInOneStep) {
  const double m = RoofMetresToUnits(1);
  const std::vector<TRoofPoint> corners = {{0, 0}, {10 * m, 0}, {10 * m, 8 * m}, {0, 8 * m}};
  Pline(corners, true);
  SetRoofEditorRun(&FakeEditor);
  g_editorAnswer = 1;
  const TLglAddr layer = Layer();
  ScriptedSession s;
  s.Start(kCmdRoofDesign);
  ASSERT_TRUE(s.Run());
  s.Click(0, float(4 * m)).Run();
  s.Key(13).Run();
  const std::vector<TEntRec> first = On(layer);
  ASSERT_FALSE(first.empty());
  TEntRec holder;
  std::vector<TEntRec> members;
  ASSERT_TRUE(RoofFindPlaced(first.back(), holder, members));
  EXPECT_EQ(members.size(), first.size());
  TRoofStored stored;
  ASSERT_TRUE(RoofReadForm(holder, stored));
  EXPECT_EQ(stored.id, 1);
  EXPECT_GT(stored.form.size(), 100u);
  const float before = Top(first);

  // The ridge picked: the editor opens on the stored roof; OK replaces it.
  g_lib = lib;
  g_outlineSeen.outer = corners;
  SetRoofEditorRun(&FlatterEditor);
  g_editorCalls = 0;
  const int steps = UndoStepCount();
  s.Click(float(5 * m), float(4 * m)).Run();
  EXPECT_EQ(g_editorCalls, 1);
  EXPECT_EQ(Utf8(s.Info()), "Střecha je vložena, ploch krytiny: 4");
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const std::vector<TEntRec> second = On(layer);
  ASSERT_FALSE(second.empty());
  for (const TEntRec& e : second) EXPECT_EQ(e.user1, 1);  // the same roof
  EXPECT_LT(Top(second), before);
  ASSERT_TRUE(RoofFindPlaced(second.front(), holder, members));
  ASSERT_TRUE(RoofReadForm(holder, stored));
  EXPECT_EQ(members.size(), second.size());

  // Zpět: the first roof again, with its stored form.
  s.Key(349);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  const std::vector<TEntRec> back = On(layer);
  EXPECT_EQ(back.size(), first.size());
  EXPECT_FLOAT_EQ(Top(back), before);
  ASSERT_TRUE(RoofFindPlaced(back.front(), holder, members));
  EXPECT_TRUE(RoofReadForm(holder, stored));

  // Saved and opened again, the roof still reopens on its stored form.
  ASSERT_EQ(DwgSave(), kDwgOk);
  UndoJournalsClose();
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Edit"), kDwgOk);
  std::vector<TEntRec> reopened;
  for (const TEntRec& e : AllEntities())
    if (e.user2 == kRoofDesignTag) reopened.push_back(e);
  ASSERT_EQ(reopened.size(), first.size());
  ASSERT_TRUE(RoofFindPlaced(reopened.front(), holder, members));
  TRoofStored again;
  ASSERT_TRUE(RoofReadForm(holder, again));
  EXPECT_EQ(again.form, stored.form);
  DACH_Struktur* roof = nullptr;
  ASSERT_EQ(lib->Dach32MakeHandle(&roof, again.form.data(), uint32_t(again.form.size())), 1);
  EXPECT_EQ(lib->BerechneDasDachNeu(roof, 0), 1);
  lib->Dach32FreeHandle(&roof);
}

// A roof made through the command over a 10 by 8 m outline; the session
// waits at the command's first prompt.
void PlaceTenByEight(ScriptedSession& s) {
  const double m = RoofMetresToUnits(1);
  g_editorAnswer = 1;
  SetRoofEditorRun(&FakeEditor);
  s.Start(kCmdRoofDesign);
  EXPECT_TRUE(s.Run());
  s.Click(0, float(4 * m)).Run();
  s.Key(13).Run();
}

// The identify pick (the one that shows an entity's properties) reopens
// the roof's editor on its stored form at any entity of the roof: OK
// replaces the roof in one undo step, Storno changes nothing, and the pick
// waits for the next entity.
TEST_F(RoofDesignTest, IdentifyingAnyEntityOfARoofReopensItsEditor) {
  const double m = RoofMetresToUnits(1);
  const std::vector<TRoofPoint> corners = {{0, 0}, {10 * m, 0}, {10 * m, 8 * m}, {0, 8 * m}};
  Pline(corners, true);
  const TLglAddr layer = Layer();
  ScriptedSession s;
  PlaceTenByEight(s);
  const std::vector<TEntRec> first = On(layer);
  ASSERT_FALSE(first.empty());
  s.Key(349);
  EXPECT_FALSE(s.Run());
  const float before = Top(first);
  g_lib = lib;
  g_outlineSeen.outer = corners;
  struct Pick {
    const char* name;
    float x, y;  // metres: the ridge (a slab), the eaves' plan line at the front
    int answer;
  };
  for (const Pick& p : {Pick{"ridge, Storno", 5, 4, 0}, Pick{"eaves line, OK", 5, -0.5f, 1}}) {
    SCOPED_TRACE(p.name);
    SetRoofEditorRun(p.answer ? &FlatterEditor : &FakeEditor);
    g_editorAnswer = p.answer;
    g_editorCalls = 0;
    const int steps = UndoStepCount();
    s.Start(1119);
    ASSERT_TRUE(s.Run());
    s.Click(float(p.x * m), float(p.y * m)).Run();
    EXPECT_EQ(g_editorCalls, 1) << Utf8(s.Info());
    const std::vector<TEntRec> now = On(layer);
    if (p.answer == 0) {
      EXPECT_EQ(Utf8(s.Info()), "Návrh střechy zrušen, výkres se nezměnil.");
      EXPECT_EQ(UndoStepCount(), steps);
      EXPECT_EQ(now.size(), first.size());
      EXPECT_FLOAT_EQ(Top(now), before);
    } else {
      EXPECT_EQ(Utf8(s.Info()), "Střecha je vložena, ploch krytiny: 4");
      EXPECT_EQ(UndoStepCount(), steps + 1);
      EXPECT_LT(Top(now), before);
      for (const TEntRec& e : now) EXPECT_EQ(e.user1, 1);  // the same roof
    }
    // Still the identify pick, waiting for the next entity.
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(580));
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
  // Zpět: the roof as it was made.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(On(layer).size(), first.size());
  EXPECT_FLOAT_EQ(Top(On(layer)), before);
}

// The stored form lives on the roof's first entity: erasing every entity of
// the roof takes it away with them and Zpět brings it back; a roof whose
// first entity alone was erased says that its form is lost and changes
// nothing.
TEST_F(RoofDesignTest, TheStoredFormGoesWithTheRoofsEntities) {
  const double m = RoofMetresToUnits(1);
  Pline({{0, 0}, {10 * m, 0}, {10 * m, 8 * m}, {0, 8 * m}}, true);
  const TLglAddr layer = Layer();
  ScriptedSession s;
  PlaceTenByEight(s);
  std::vector<TEntRec> placed = On(layer);
  ASSERT_FALSE(placed.empty());
  s.Key(349);
  EXPECT_FALSE(s.Run());
  auto holdersOfForms = [&] {
    int n = 0;
    for (const TEntRec& e : AllEntities()) {
      TRoofStored stored;
      n += RoofReadForm(e, stored);
    }
    return n;
  };
  EXPECT_EQ(holdersOfForms(), 1);
  UndoBeginStep();
  for (TEntRec& e : placed) {
    UndoNoteDeleted(e);
    ASSERT_TRUE(EntDelete(e));
  }
  UndoEndStep(0);
  EXPECT_EQ(holdersOfForms(), 0);
  EXPECT_TRUE(On(layer).empty());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(holdersOfForms(), 1);
  placed = On(layer);
  ASSERT_EQ(placed.size(), size_t(std::count_if(placed.begin(), placed.end(), [](const TEntRec& e) {
              return e.user2 == kRoofDesignTag;
            })));
  // The first entity alone erased: the rest tell the form is lost.
  TEntRec holder;
  std::vector<TEntRec> members;
  ASSERT_TRUE(RoofFindPlaced(placed.back(), holder, members));
  ASSERT_TRUE(EntDelete(holder));
  g_editorCalls = 0;
  const size_t left = On(layer).size();
  s.Start(1119);
  ASSERT_TRUE(s.Run());
  s.Click(float(5 * m), float(4 * m)).Run();
  EXPECT_EQ(g_editorCalls, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(9480));
  EXPECT_EQ(On(layer).size(), left);
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

// A click inside a room (a room polyline, kind 1) far from its outline
// takes the room's outline, of the inner room where two lie in one another;
// a closed polyline that is no room, or no room at all, is refused.
TEST_F(RoofDesignTest, AClickInsideARoomTakesTheRoomsOutline) {
  const double m = RoofMetresToUnits(1);
  auto room = [&](double x0, double y0, double x1, double y1, int16_t kind) {
    TEntRec e = Pline({{x0 * m, y0 * m}, {x1 * m, y0 * m}, {x1 * m, y1 * m}, {x0 * m, y1 * m}}, true);
    e.pln.Typ = kind;
    EXPECT_TRUE(EntUpdate(e));
  };
  room(0, 0, 20, 16, 1);   // a hall
  room(2, 2, 10, 8, 1);    // a room inside it
  room(30, 0, 40, 10, 0);  // a plain closed polyline
  SetRoofEditorRun(&FakeEditor);
  g_editorAnswer = 1;
  const TLglAddr layer = Layer();
  struct Click {
    const char* name;
    float x, y;  // metres
    const char* prompt;  // the eaves prompt, or null: refused with the info
    double width;        // metres: the roof's plan extent across x (outline and overhangs)
  };
  const Click table[] = {
      {"inner room", 6, 5, "Výška okapu (obrys: místnost)", 8},
      {"hall", 15, 12, "Výška okapu (obrys: místnost)", 20},
      {"inside no room", 35, 5, nullptr, 0},
      {"beside everything", 25, 25, nullptr, 0},
  };
  for (const Click& c : table) {
    SCOPED_TRACE(c.name);
    for (const TEntRec& e : On(layer)) {
      TEntRec gone = e;
      EntDelete(gone);
    }
    g_editorCalls = 0;
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    s.Click(float(c.x * m), float(c.y * m)).Run();
    if (!c.prompt) {
      EXPECT_EQ(Utf8(s.Info()), "Zde není lomená čára, zdi ani místnost; ukažte obrys střechy.");
      EXPECT_EQ(g_editorCalls, 0);
      EXPECT_TRUE(On(layer).empty());
    } else {
      EXPECT_EQ(Utf8(s.Prompt()).rfind(c.prompt, 0), 0u) << Utf8(s.Prompt());
      s.Key(13).Run();
      EXPECT_EQ(g_editorCalls, 1);
      EXPECT_EQ(Utf8(s.Info()), "Střecha je vložena, ploch krytiny: 4");
      float x0 = 1e30f, x1 = -1e30f;
      for (const TEntRec& e : On(layer))
        if (e.kind == VXEntSlb && e.user0 == kRoofFaceMarker)
          for (int i = 0; i < e.ply.npnts; ++i) x0 = std::min(x0, e.ply.poly[i].x), x1 = std::max(x1, e.ply.poly[i].x);
      // The outline's width and the shipped overhangs on both sides (under 1 m each).
      EXPECT_GT(x1 - x0, c.width * m);
      EXPECT_LT(x1 - x0, (c.width + 2) * m);
    }
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
}

int g_dormerCalls = 0;
// The dormer dialog as the host runs it: the dormer goes to the dialog and
// back in its stored form.
int FakeDormerEditor(GAUBE** dormer, DACH_Struktur* roof) {
  ++g_dormerCalls;
  if (!*dormer || !roof || !g_editorAnswer) return 0;
  std::vector<uint8_t> form(942);
  uint32_t size = uint32_t(form.size());
  GAUBE* back = nullptr;
  if (g_lib->GaubenFromHandle(*dormer, form.data(), &size) != 1 ||
      g_lib->GaubenMakeHandle(&back, form.data(), size, roof) != 1)
    return 0;
  g_lib->GaubenFreeHandle(*dormer);
  *dormer = back;
  return 1;
}

// The roof's slabs in the drawing: a face with a dormer's hole comes as one
// outline that walks to the hole and back along the same edge; that bridge
// is no edge of the roof and is not drawn (in the plan it would be a line
// from the eaves to the dormer). Returns how many bridges were found.
int ExpectNoDrawnBridgeInTheSlabs(const std::vector<TEntRec>& ents) {
  auto same = [](const TVec3& p, const TVec3& q) {
    return std::fabs(p.x - q.x) < 0.1f && std::fabs(p.y - q.y) < 0.1f && std::fabs(p.z - q.z) < 0.1f;
  };
  int bridges = 0;
  for (const TEntRec& e : ents) {
    if (e.kind != VXEntSlb) continue;
    const int n = e.ply.npnts;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (j == i || !same(e.ply.poly[i], e.ply.poly[(j + 1) % n]) || !same(e.ply.poly[(i + 1) % n], e.ply.poly[j]))
          continue;
        ++bridges;
        EXPECT_EQ(e.ply.isln[i], 0) << "a drawn bridge: edge " << i << " of a slab of " << n << " corners";
      }
  }
  return bridges;
}

// The plan symbol of a roof with a dormer: the eaves, hips and ridge and
// the dormer's hole, no line from the eaves into the hole.
void ExpectNoLineFromTheEavesIntoTheRoof(const std::vector<TEntRec>& ents) {
  const double m = RoofMetresToUnits(1);
  std::vector<TEntRec> lines;
  for (const TEntRec& e : ents)
    if (e.kind == VXEntLin) lines.push_back(e);
  ASSERT_FALSE(lines.empty());
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const TEntRec& l : lines)
    for (const TVec3& p : {l.lin.pt1, l.lin.pt2})
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  const float tol = 0.5f;
  auto eaves = [&](const TVec3& p) {
    return std::fabs(p.x - x0) < tol || std::fabs(p.x - x1) < tol || std::fabs(p.y - y0) < tol ||
           std::fabs(p.y - y1) < tol;
  };
  for (const TEntRec& l : lines) {
    const bool hip = std::fabs(std::fabs(l.lin.pt2.x - l.lin.pt1.x) - std::fabs(l.lin.pt2.y - l.lin.pt1.y)) < 2;
    EXPECT_TRUE(eaves(l.lin.pt1) == eaves(l.lin.pt2) || hip)
        << "a line from the eaves into the roof: (" << l.lin.pt1.x / m << ", " << l.lin.pt1.y / m << ") - ("
        << l.lin.pt2.x / m << ", " << l.lin.pt2.y / m << ") m";
  }
}

// Every dormer kind at places along each face of a hipped roof made over
// an outline: the plan symbol the drawing takes has no line from the eaves
// into the dormer's hole.
TEST_F(RoofDesignTest, ThePlanSymbolOfARoofWithADormerHasNoLineFromTheEavesToIt) {
  const double m = RoofMetresToUnits(1);
  TRoofOutline outline;
  outline.outer = {{0, 0}, {12 * m, 0}, {12 * m, 8 * m}, {0, 8 * m}};
  const struct {
    double x, y;
  } places[] = {{6, 1.5}, {3, 1.5}, {9, 1.5}, {4.5, 1}, {6, 6.5}, {1.2, 4}, {10.8, 4}, {2.5, 1.2}};
  int tried = 0;
  for (int16_t kind = 0; kind < 8; ++kind)
    for (const auto& p : places) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << p.x << ", " << p.y);
      std::string error;
      DACH_Struktur* roof = RoofMakeOverOutline(*lib, outline, Sides(), error);
      ASSERT_NE(roof, nullptr) << error;
      ASSERT_EQ(lib->BerechneDasDachNeu(roof, 0), 1);
      int16_t why = 0;
      GAUBE* dormer = RoofNewDormer(*lib, roof, kind, p.x, p.y, why);
      if (dormer && RoofCutDormerIn(*lib, roof, dormer) == 0) {
        ++tried;
        std::vector<TRoofSlab> slabs;
        std::vector<float> symbol;
        ASSERT_TRUE(RoofCollectSlabs(*lib, roof, slabs));
        ASSERT_TRUE(RoofCollectSymbol(*lib, roof, symbol));
        std::vector<TEntRec> lines;
        for (size_t i = 0; i + 3 < symbol.size(); i += 4) {
          TEntRec e;
          EntInit(e, VXEntLin);
          e.lin.pt1 = {float(RoofMetresToUnits(symbol[i])), float(RoofMetresToUnits(symbol[i + 1])), 0};
          e.lin.pt2 = {float(RoofMetresToUnits(symbol[i + 2])), float(RoofMetresToUnits(symbol[i + 3])), 0};
          lines.push_back(e);
        }
        ExpectNoLineFromTheEavesIntoTheRoof(lines);
      }
      if (dormer) lib->GaubenFreeHandle(dormer);
      lib->Dach32FreeHandle(&roof);
    }
  EXPECT_GT(tried, 16);
}

TEST_F(RoofDesignTest, ADormerGoesIntoAPlacedRoofInOneStepAndIsKeptWithIt) {
  const double m = RoofMetresToUnits(1);
  Pline({{0, 0}, {12 * m, 0}, {12 * m, 8 * m}, {0, 8 * m}}, true);
  SetRoofEditorRun(&FakeEditor);
  SetDormerEditorRun(&FakeDormerEditor);
  g_lib = lib;
  g_editorAnswer = 1;
  const TLglAddr layer = Layer();
  ScriptedSession s;
  s.Start(kCmdRoofDesign);
  ASSERT_TRUE(s.Run());
  s.Click(0, float(4 * m)).Run();
  s.Key(13).Run();
  const std::vector<TEntRec> before = On(layer);
  ASSERT_FALSE(before.empty());
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    g_editorAnswer = answer;
    g_dormerCalls = 0;
    const int steps = UndoStepCount();
    // F2, the roof (its ridge), the place on the front face (kind 2, gabled).
    s.Key(316).Run();
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte navrženou střechu pro vikýř");
    s.Click(float(6 * m), float(4 * m)).Run();
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte místo vikýře na ploše střechy (F1 až F8 druh vikýře)");
    EXPECT_EQ(Utf8(s.KeyLabel(2)), "Sedlový");
    s.Key(316).Run();
    s.Click(float(6 * m), float(1.5 * m)).Run();
    EXPECT_EQ(g_dormerCalls, 1) << Utf8(s.Info());
    if (answer == 0) {
      EXPECT_EQ(Utf8(s.Info()), "Vikýř nebyl vložen, výkres se nezměnil.");
      EXPECT_EQ(UndoStepCount(), steps);
      EXPECT_EQ(On(layer).size(), before.size());
      s.Key(349).Run();  // back from the dormer's place
    } else {
      EXPECT_EQ(Utf8(s.Info()).rfind("Střecha je vložena", 0), 0u) << Utf8(s.Info());
      EXPECT_EQ(UndoStepCount(), steps + 1);
      const std::vector<TEntRec> after = On(layer);
      auto slabs = [](const std::vector<TEntRec>& ents) {
        int n = 0;
        for (const TEntRec& e : ents) n += e.kind == VXEntSlb;
        return n;
      };
      EXPECT_GT(slabs(after), slabs(before)) << after.size() << " entities";  // the dormer's slabs
      ExpectNoLineFromTheEavesIntoTheRoof(after);
      EXPECT_GT(ExpectNoDrawnBridgeInTheSlabs(after), 0) << "the dormer's hole is joined to its face's outline";
      TEntRec holder;
      std::vector<TEntRec> members;
      ASSERT_TRUE(RoofFindPlaced(after.front(), holder, members));
      TRoofStored stored;
      ASSERT_TRUE(RoofReadForm(holder, stored));
      ASSERT_EQ(stored.dormers.size(), 1u);
      DACH_Struktur* roof = RoofFromStored(*lib, stored);
      ASSERT_NE(roof, nullptr);
      std::vector<GAUBE*> dormers = RoofDormers(*lib, roof);
      EXPECT_EQ(dormers.size(), 1u);
      for (GAUBE* g : dormers) lib->GaubenFreeHandle(g);
      lib->Dach32FreeHandle(&roof);
      // Zpět: the roof without the dormer.
      ASSERT_TRUE(UndoStepGlobal());
      EXPECT_EQ(On(layer).size(), before.size());
    }
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte lomenou čáru obrysu, bod uvnitř zdí či místnosti nebo střechu k úpravě");
  }
  s.Key(349);
  EXPECT_FALSE(s.Run());
  SetDormerEditorRun(nullptr);
}

// The editor as a user who adds a gabled dormer from within it (the host's
// dormer button and a click into the preview at the front face's middle)
// and then answers g_editorAnswer.
int EditorWithDormer(DACH_Struktur** roof) {
  ++g_editorCalls;
  DACH_Struktur* copy = nullptr;
  if (g_lib->Dach32CopyHandle(*roof, &copy) != 1) return 0;
  int16_t why = 0;
  GAUBE* dormer = nullptr;
  if (g_lib->BerechneDasDachNeu(copy, 0) == 1) dormer = RoofNewDormer(*g_lib, copy, 1, 6, 1.5, why);
  if (dormer) {
    std::vector<uint8_t> form(942);
    uint32_t size = uint32_t(form.size());
    if (g_lib->GaubenFromHandle(dormer, form.data(), &size) == 1) RoofEditorAddDormer({form.begin(), form.begin() + size});
    g_lib->GaubenFreeHandle(dormer);
  }
  g_lib->Dach32FreeHandle(&copy);
  return g_editorAnswer;
}

// A dormer placed from within the editor goes in with the roof on OK, in
// the same undo step; Storno drops it with the roof.
TEST_F(RoofDesignTest, ADormerAddedInTheEditorGoesInWithTheRoofInOneStep) {
  const double m = RoofMetresToUnits(1);
  Pline({{0, 0}, {12 * m, 0}, {12 * m, 8 * m}, {0, 8 * m}}, true);
  SetRoofEditorRun(&EditorWithDormer);
  g_lib = lib;
  const TLglAddr layer = Layer();
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    g_editorAnswer = answer;
    g_editorCalls = 0;
    const int steps = UndoStepCount();
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    s.Click(0, float(4 * m)).Run();
    s.Key(13).Run();
    EXPECT_EQ(g_editorCalls, 1);
    EXPECT_TRUE(RoofEditorTakeDormers().empty());  // the command took them
    if (answer == 0) {
      EXPECT_EQ(Utf8(s.Info()), "Návrh střechy zrušen, výkres se nezměnil.");
      EXPECT_EQ(UndoStepCount(), steps);
      EXPECT_TRUE(On(layer).empty());
    } else {
      EXPECT_EQ(Utf8(s.Info()).rfind("Střecha je vložena, ploch krytiny:", 0), 0u) << Utf8(s.Info());
      EXPECT_EQ(UndoStepCount(), steps + 1);
      TEntRec holder;
      std::vector<TEntRec> members;
      ASSERT_TRUE(RoofFindPlaced(On(layer).front(), holder, members));
      TRoofStored stored;
      ASSERT_TRUE(RoofReadForm(holder, stored));
      EXPECT_EQ(stored.dormers.size(), 1u);
      ExpectNoLineFromTheEavesIntoTheRoof(On(layer));
      // One Zpět takes the roof and its dormer back together.
      ASSERT_TRUE(UndoStepGlobal());
      EXPECT_TRUE(On(layer).empty());
    }
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
}

// On a short hipped roof (6 by 5 m, a ridge of 1 m) the new dormer's front
// of 2.4 m cannot be cut into the face: said so, nothing changes.
TEST_F(RoofDesignTest, ADormerThatDoesNotFitItsFaceIsRefused) {
  const double m = RoofMetresToUnits(1);
  Pline({{-3 * m, -2 * m}, {3 * m, -2 * m}, {3 * m, 3 * m}, {-3 * m, 3 * m}}, true);
  SetRoofEditorRun(&FakeEditor);
  SetDormerEditorRun(&FakeDormerEditor);
  g_lib = lib;
  g_editorAnswer = 1;
  const TLglAddr layer = Layer();
  ScriptedSession s;
  s.Start(kCmdRoofDesign);
  ASSERT_TRUE(s.Run());
  s.Click(-3 * m, float(0.5 * m)).Run();
  s.Key(13).Run();
  const size_t before = On(layer).size();
  const int steps = UndoStepCount();
  s.Key(316).Run();
  s.Click(float(-2.4 * m), float(-1.4 * m)).Run();
  s.Key(316).Run();
  s.Click(0, float(-1.0 * m)).Run();
  EXPECT_EQ(Utf8(s.Info()), "Vikýř se na tuto plochu střechy nevejde; zmenšete jej nebo posuňte.");
  EXPECT_EQ(UndoStepCount(), steps);
  EXPECT_EQ(On(layer).size(), before);
  // A place off the roof's faces is told too.
  s.Click(float(8 * m), float(8 * m)).Run();
  EXPECT_EQ(Utf8(s.Info()), "Zde není plocha krytiny této střechy; ukažte místo na ploše střechy.");
  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
  SetDormerEditorRun(nullptr);
}

TEST_F(RoofDesignTest, BadOutlinesAreRefusedWithTheirMessage) {
  const double m = RoofMetresToUnits(1);
  SetRoofEditorRun(&FakeEditor);
  struct Bad {
    const char* name;
    std::vector<TRoofPoint> pts;
    bool closed;
    const char* text;
  };
  const Bad table[] = {
      {"open", {{0, 0}, {10 * m, 0}, {10 * m, 8 * m}, {0, 8 * m}}, false,
       "Obrys střechy není uzavřený: uzavřete lomenou čáru (poslední bod na první)."},
      {"crossing", {{0, 0}, {10 * m, 8 * m}, {10 * m, 0}, {0, 8 * m}}, true,
       "Strany obrysu střechy se kříží nebo dotýkají; opravte lomenou čáru."},
  };
  for (const Bad& b : table) {
    SCOPED_TRACE(b.name);
    const TEntRec e = Pline(b.pts, b.closed);
    g_editorCalls = 0;
    const int steps = UndoStepCount();
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    s.Click(float(10 * m), float(2 * m)).Run();
    EXPECT_EQ(Utf8(s.Info()), b.text);
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte lomenou čáru obrysu, bod uvnitř zdí či místnosti nebo střechu k úpravě");
    EXPECT_EQ(g_editorCalls, 0);
    EXPECT_EQ(UndoStepCount(), steps);
    s.Key(349);
    EXPECT_FALSE(s.Run());
    TEntRec gone = e;
    EntDelete(gone);
  }
}

}  // namespace

// The mitred pieces at the eaves corners (the eaves boxes' boards, the
// gutters) end in planes at an angle to their length: in the drawing each
// stage of the roof reaches exactly as far as the library's own slabs of
// that stage, in plan and in height. The eaves boxes stay under the eaves
// (within the covering's plan) and above the box's bottom; the gutters hang
// outside the eaves by their own width and no more.
TEST_F(RoofDesignTest, TheEavesCornersPiecesReachAsFarAsTheLibrarysSlabs) {
  struct Box {
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    void Add(const TVec3& p) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    }
  };
  for (const Case& c : Cases()) {
    if (!c.court.empty() || c.outer.size() > 8) continue;
    SCOPED_TRACE(c.name);
    TRoofOutline outline;
    outline.outer = Units(c.outer);
    std::string error;
    DACH_Struktur* roof = RoofMakeOverOutline(*lib, outline, Sides(), error);
    ASSERT_NE(roof, nullptr) << error;
    ASSERT_EQ(lib->BerechneDasDachNeu(roof, 0), 1);
    std::vector<TRoofSlab> slabs;
    ASSERT_TRUE(RoofCollectSlabs(*lib, roof, slabs));
    lib->Dach32FreeHandle(&roof);
    std::map<int, Box> want, got;  // by the drawing's stage word (library stage + 1)
    bool mitred = false;
    for (const TRoofSlab& s : slabs)
      for (size_t i = 0; i < s.a.size(); ++i) {
        want[s.stage + 1].Add(ToUnitsVec(s.a[i]));
        want[s.stage + 1].Add(ToUnitsVec(s.b[i]));
        const TVec3 d0{s.b[0].x - s.a[0].x, s.b[0].y - s.a[0].y, s.b[0].z - s.a[0].z};
        const TVec3 di{s.b[i].x - s.a[i].x, s.b[i].y - s.a[i].y, s.b[i].z - s.a[i].z};
        if (std::fabs(d0.x - di.x) + std::fabs(d0.y - di.y) + std::fabs(d0.z - di.z) > 0.01f) mitred = true;
      }
    EXPECT_TRUE(mitred) << "the outline's corners give mitred pieces";
    const TLglAddr layer = Layer();
    UndoBeginStep();
    const TRoofPlaced placed = RoofPlaceInDrawing(slabs, {}, RoofMetresToUnits(2.8), layer);
    UndoEndStep(9460);
    ASSERT_FALSE(placed.failed);
    for (const TEntRec& e : On(layer)) {
      if (e.kind != VXEntSlb) continue;
      const TVec3 t{e.ply.thick.x - e.ply.poly[0].x, e.ply.thick.y - e.ply.poly[0].y, e.ply.thick.z - e.ply.poly[0].z};
      for (int i = 0; i < e.ply.npnts; ++i) {
        got[e.user3].Add(e.ply.poly[i]);
        got[e.user3].Add(TVec3{e.ply.poly[i].x + t.x, e.ply.poly[i].y + t.y, e.ply.poly[i].z + t.z});
      }
    }
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [stage, w] : want)
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got[stage].lo[k], w.lo[k], 1.0) << "stage " << stage << " axis " << k;
        EXPECT_NEAR(got[stage].hi[k], w.hi[k], 1.0) << "stage " << stage << " axis " << k;
      }
    // The eaves boxes (stage word 3) under the covering's plan; the gutters
    // (4) outside it by at most 15 cm.
    const Box& cover = got[1];
    for (int k = 0; k < 2; ++k) {
      EXPECT_GE(got[3].lo[k], cover.lo[k] - 1.0);
      EXPECT_LE(got[3].hi[k], cover.hi[k] + 1.0);
      EXPECT_GE(got[4].lo[k], cover.lo[k] - RoofMetresToUnits(0.15));
      EXPECT_LE(got[4].hi[k], cover.hi[k] + RoofMetresToUnits(0.15));
    }
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_TRUE(On(layer).empty());
  }
}
