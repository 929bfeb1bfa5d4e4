// The roof over walls, as a newcomer makes it: the walls drawn with the wall
// command, then the roof designer and a click inside the house. The outline
// taken is the walls' outer faces (for a house with an inner wall its
// outermost ring), corner by corner; the roof is made over it in one undo
// step; the traced ring is not left in the drawing, nor brought back by undo; a click inside no walls is refused with
// the message of a click on no polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "commands/building/roofs/roofdesign.h"
#include "commands/building/tests/wall_session.h"
#include "commands/building/walls/wallsettings.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kExit = 349, kF3 = 317;
// A pixel of the view is 10 mm, so that the clicks land on the mm given.
constexpr float kPixel = MmUnits(10), kLeft = MmUnits(-2000);
constexpr const char* kPrompt = "Ukažte lomenou čáru obrysu, bod uvnitř zdí či místnosti nebo střechu k úpravě";

struct THouseCase {
  const char* name;
  std::vector<std::vector<TVec3>> chains;  // wall axes in mm, each drawn as one chain
  TVec3 click;                             // mm, inside the house
  std::vector<TVec3> outer;                // mm: the walls' outer faces' corners (walls 300 wide)
  int faces;                               // the hipped roof's covering faces
};

void PrintTo(const THouseCase& c, std::ostream* os) { *os << c.name; }

TVec3 Mm(const TVec3& p) { return {MmUnits(p.x), MmUnits(p.y), 0}; }

const std::vector<THouseCase> kHouses = {
    {"Rectangle",
     {{{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}, {0, 0, 0}}},
     {4000, 3000, 0},
     {{-150, -150, 0}, {8150, -150, 0}, {8150, 6150, 0}, {-150, 6150, 0}},
     4},
    {"LShape",
     {{{0, 0, 0}, {10000, 0, 0}, {10000, 5000, 0}, {5000, 5000, 0}, {5000, 9000, 0}, {0, 9000, 0}, {0, 0, 0}}},
     {2000, 7000, 0},
     {{-150, -150, 0}, {10150, -150, 0}, {10150, 5150, 0}, {5150, 5150, 0}, {5150, 9150, 0}, {-150, 9150, 0}},
     6},
    {"InnerWall",
     {{{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}, {0, 0, 0}}, {{3000, 0, 0}, {3000, 6000, 0}}},
     {6000, 3000, 0},
     {{-150, -150, 0}, {8150, -150, 0}, {8150, 6150, 0}, {-150, 6150, 0}},
     4},
    // The house clicked stands right of another: the ring of the other,
    // met first from the left, is not taken.
    {"SecondOfTwoHouses",
     {{{0, 0, 0}, {6000, 0, 0}, {6000, 5000, 0}, {0, 5000, 0}, {0, 0, 0}},
      {{9000, 0, 0}, {15000, 0, 0}, {15000, 5000, 0}, {9000, 5000, 0}, {9000, 0, 0}}},
     {12000, 2500, 0},
     {{8850, -150, 0}, {15150, -150, 0}, {15150, 5150, 0}, {8850, 5150, 0}},
     4},
};

int EditorAccepts(DACH_Struktur** roof) { return *roof ? 1 : 0; }

class RoofWallsTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    SetRoofLibPath(AD_ROOFGENX_LIB);
    ASSERT_NE(RoofLib(), nullptr) << AD_ROOFGENX_LIB;
    RegisterRoofDesignCommand();
    Dwg()->WallWidth = MmUnits(300);
  }
  void TearDown() override {
    SetRoofEditorRun(nullptr);
    WallSession::TearDown();
  }
  void DrawWalls(const std::vector<TVec3>& chain) {
    ScriptedSession w(kLeft, kLeft, kPixel);
    w.Start(kCmdWallDraw);
    for (const TVec3& p : chain) w.Click(MmUnits(p.x), MmUnits(p.y));
    w.Key(kExit).Key(kExit).Run();
  }
  size_t Polylines() {
    size_t n = 0;
    for (const TEntRec& e : AllEntities()) n += e.kind == VXEntPln;
    return n;
  }
  // The ring's corners: repeated points and points on a straight run left out.
  static std::vector<TVec3> Corners(const TEntRec& pl) {
    std::vector<TVec3> pts;
    TPolyvertRec v;
    int guard = 0;
    for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && guard++ < 1000; a = v.next) {
      if (!PolyvertGetFrom(v, a, pl.pln.firstVert, pl.file)) break;
      if (pts.empty() || std::hypot(pts.back().x - v.point.x, pts.back().y - v.point.y) > 0.5f)
        pts.push_back(v.point);
      if (v.last) break;
    }
    if (pts.size() > 1 && std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) <= 0.5f)
      pts.pop_back();
    for (bool again = true; again && pts.size() > 3;) {
      again = false;
      for (size_t i = 0; i < pts.size(); ++i) {
        const TVec3& a = pts[(i + pts.size() - 1) % pts.size()];
        const TVec3& b = pts[i];
        const TVec3& c = pts[(i + 1) % pts.size()];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cross) < 0.5f * std::hypot(c.x - a.x, c.y - a.y)) {
          pts.erase(pts.begin() + long(i));
          again = true;
          break;
        }
      }
    }
    return pts;
  }
};

class RoofWallsCase : public RoofWallsTest, public ::testing::WithParamInterface<THouseCase> {};

TEST_P(RoofWallsCase, AClickInsideTheWallsTakesTheirOuterFacesAsTheRoofsOutline) {
  const THouseCase& c = GetParam();
  for (const auto& chain : c.chains) DrawWalls(chain);
  ASSERT_FALSE(Walls().empty());
  const size_t plines = Polylines();

  // The ring the command takes, corner by corner.
  {
    TEntScan scan;
    ScanInitDefault(scan);
    ScanSetKind(scan, 1);
    TLglAddr at = kNilAddr;
    ASSERT_EQ(WallsOuterRingPolyline(Mm(c.click), scan, 0, 0, DwgCurLayer(), at), kWallRoomFound);
    TEntRec ring;
    ASSERT_TRUE(EntGet(ring, at));
    const std::vector<TVec3> got = Corners(ring);
    std::string corners;
    for (const TVec3& p : got) corners += " (" + std::to_string(p.x * 0.79375f) + ", " + std::to_string(p.y * 0.79375f) + ")";
    EXPECT_EQ(got.size(), c.outer.size()) << corners;
    for (const TVec3& want : c.outer) {
      bool found = false;
      for (const TVec3& p : got) found = found || std::hypot(p.x - Mm(want).x, p.y - Mm(want).y) < 1.0f;
      EXPECT_TRUE(found) << "no corner at " << want.x << ", " << want.y << " mm;" << corners;
    }
    EntDelete(ring);
  }
  ASSERT_EQ(Polylines(), plines);

  // Through the command: the roof is made over that outline.
  SetRoofEditorRun(&EditorAccepts);
  const int steps = UndoStepCount();
  ScriptedSession s(kLeft, kLeft, kPixel);
  s.Start(kCmdRoofDesign);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), kPrompt);
  s.Click(MmUnits(c.click.x), MmUnits(c.click.y)).Run();
  EXPECT_EQ(Utf8(s.Prompt()).rfind("Výška okapu (obrys: vnější líc zdí)", 0), 0u) << Utf8(s.Prompt());
  s.Key(13).Run();
  EXPECT_EQ(Utf8(s.Info()), "Střecha je vložena, ploch krytiny: " + std::to_string(c.faces));
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_EQ(Polylines(), plines) << "the traced ring is not left in the drawing";
  EXPECT_EQ(Utf8(s.Prompt()), kPrompt);
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  // One undo takes the roof back and leaves the walls as they were, with
  // no ring of the trace coming back.
  const size_t walls = Walls().size();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(UndoStepCount(), steps);
  EXPECT_EQ(Walls().size(), walls);
  EXPECT_EQ(Polylines(), plines);
  for (const TEntRec& e : AllEntities()) EXPECT_NE(e.kind, VXEntSlb) << "a roof slab is left";
}

INSTANTIATE_TEST_SUITE_P(Houses, RoofWallsCase, ::testing::ValuesIn(kHouses),
                         [](const auto& info) { return std::string(info.param.name); });

// A click in the L's open corner, outside the walls, or beside the house:
// the message of a click on no polyline, and the command waits on.
TEST_F(RoofWallsTest, AClickOutsideTheWallsIsRefusedAsBefore) {
  const THouseCase& c = kHouses[1];
  for (const auto& chain : c.chains) DrawWalls(chain);
  const size_t plines = Polylines();
  for (const TVec3& p : {TVec3{8000, 7000, 0}, TVec3{-3000, 3000, 0}}) {
    ScriptedSession s(kLeft, kLeft, kPixel);
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    s.Click(MmUnits(p.x), MmUnits(p.y)).Run();
    EXPECT_EQ(Utf8(s.Info()), "Zde není lomená čára, zdi ani místnost; ukažte obrys střechy.");
    EXPECT_EQ(Utf8(s.Prompt()), kPrompt);
    EXPECT_EQ(Polylines(), plines);
    s.Key(kExit);
    EXPECT_FALSE(s.Run());
  }
}

// A house with an inner wall, a ceiling over its left room and a room
// polyline in it, as the guide has them drawn before the roof: a click in
// either room takes the walls' outer ring; a click on a polyline's line
// takes that polyline; with the outline mode (F3) a click inside the left
// room takes the smallest closed polyline around it, and in the outline
// mode a click where no closed polyline is says so.
TEST_F(RoofWallsTest, CeilingsAndRoomsInsideTheWallsGiveWayToTheWallsUnlessTheirLineIsPicked) {
  const THouseCase& c = kHouses[2];
  for (const auto& chain : c.chains) DrawWalls(chain);
  AddClosedOutline(DwgCurLayer(), 2, {{150, 150, 0}, {2850, 150, 0}, {2850, 5850, 0}, {150, 5850, 0}});  // the ceiling
  AddClosedOutline(DwgCurLayer(), 1, {{250, 250, 0}, {2750, 250, 0}, {2750, 5750, 0}, {250, 5750, 0}});  // the room
  SetRoofEditorRun(&EditorAccepts);
  struct TPickCase {
    const char* what;
    bool outlineMode;
    TVec3 click;
    const char* prompt;  // the eaves prompt, or the info of a refusal
    bool made;
  };
  const TPickCase cases[] = {
      {"left room", false, {1500, 3000, 0}, "Výška okapu (obrys: vnější líc zdí)", true},
      {"right room", false, {6000, 3000, 0}, "Výška okapu (obrys: vnější líc zdí)", true},
      {"the ceiling's line", false, {2850, 3000, 0}, "Výška okapu (obrys: lomená čára)", true},
      {"outline mode, left room", true, {1500, 3000, 0}, "Výška okapu (obrys: lomená čára)", true},
      {"outline mode, right room", true, {6000, 3000, 0},
       "Kolem kliknutí není uzavřená lomená čára; ukažte ji nebo vypněte F3 Obrys.", false},
  };
  for (const TPickCase& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedSession s(kLeft, kLeft, kPixel);
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.KeyLabel(3)).rfind("Obrys", 0), 0u) << Utf8(s.KeyLabel(3));
    if (k.outlineMode) s.Key(kF3).Run();
    s.Click(MmUnits(k.click.x), MmUnits(k.click.y)).Run();
    if (!k.made) {
      EXPECT_EQ(Utf8(s.Info()), k.prompt);
      EXPECT_EQ(Utf8(s.Prompt()), kPrompt);
      s.Key(kExit);
      EXPECT_FALSE(s.Run());
      continue;
    }
    EXPECT_EQ(Utf8(s.Prompt()).rfind(k.prompt, 0), 0u) << Utf8(s.Prompt());
    s.Key(13).Run();
    EXPECT_EQ(Utf8(s.Info()).rfind("Střecha je vložena", 0), 0u) << Utf8(s.Info());
    s.Key(kExit);
    EXPECT_FALSE(s.Run());
    ASSERT_TRUE(UndoStepGlobal());
  }
}

}  // namespace
