// The wall opening command through the input gate: a door between two
// picked edges with its hinge on the third point's side, windows and the
// wall's hinge, the kinds' values typed and kept in settings block 7, the
// edges refused outside the wall, a head above the wall warned, undo and
// redo, series at a spacing, edges measured from a reference corner, the
// catalogue's records giving widths and heights (a fixture catalogue), the
// jamb kept with the wall element, hinges turned, and a wall dimension
// following the new opening.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "shell/crtio.h"
#include "shell/crtscreen.h"
#include "commands/building/tests/wall_session.h"
#include "commands/building/walls/openingcatalogue.h"
#include "commands/building/walls/openingkit.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/view3d/view3dcmds.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/attributes.h"
#include "kernel/database/walldimparts.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF4 = 318, kF7 = 321, kF8 = 322, kF9 = 323;
constexpr int16_t kS5 = 344, kS9 = 348, kExit = 349;

// A catalogue of fixed records, and what the command told it.
class FixtureCatalogue : public IOpeningCatalogue {
 public:
  std::map<std::string, TOpeningRecord> records;
  std::string wallOf = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  std::string wall, jamb[4];
  std::map<std::string, std::string> jambForWall;  // wall element -> its jamb
  bool LinkRecord(const std::string& name, TOpeningRecord& rec) override {
    auto it = records.find(name);
    if (it == records.end()) return false;
    rec = it->second;
    return true;
  }
  std::string WallElementOf(const TEntRec&) override { return wallOf; }
  void SetWallElement(const std::string& e) override {
    wall = e;
    if (!e.empty()) lastWall = e;
  }
  std::string WallElement() override { return wall; }
  std::string JambElement(int16_t k) override { return jamb[k]; }
  void SetJambElement(int16_t k, const std::string& e) override { jamb[k] = e; }
  bool JambFitsWall(int16_t, const std::string& j, const std::string& w) override {
    auto it = jambForWall.find(w);
    return it == jambForWall.end() || it->second == j;
  }
  std::string JambForWall(int16_t, const std::string& w) override {
    auto it = jambForWall.find(w);
    return it == jambForWall.end() ? std::string() : it->second;
  }
  std::string lastWall;
};

class WallOpeningTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    OpeningCatalogueBind(&catalogue);
    wall = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  }
  void TearDown() override {
    OpeningCatalogueBind(nullptr);
    WallSession::TearDown();
  }
  static float Typed(const char* text) {
    double v = 0;
    StrToDis(Str255(text), v);
    return float(v);
  }
  static TOpeningSettings Stored() {
    TOpeningSettings s{};
    EXPECT_TRUE(GetIdBlock7(&s));
    return s;
  }
  FixtureCatalogue catalogue;
  TEntRec wall{};
};

// The wall runs along +x from (0, 0) to (4000, 0); its left face is y = 50,
// its right face y = -50 (the normal points to the right of the drawing direction).

TEST_F(WallOpeningTest, ADoorBetweenTwoEdgesHingedOnTheThirdPointsSide) {
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Dveře, první hrana na stěně:");
  EXPECT_EQ(Utf8(s.KeyLabel(1)), "Dveře");
  EXPECT_EQ(Utf8(s.KeyLabel(2)), "Okno");
  EXPECT_TRUE(FnKeyBar().slot[1].on);
  s.Click(2000, 2000).Run();  // no wall there: asked again
  EXPECT_EQ(Utf8(s.Prompt()), "Dveře, první hrana na stěně:");
  s.Click(1000, 50).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Dveře, druhá hrana na stěně:");
  s.Click(1900, 30).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Dveře, strana otevírání:");
  s.Click(1500, -400).Run();  // the other side of the wall
  wall = Reread(wall);
  std::vector<TEntRec> o = Openings(wall);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].wopen.Kind, 1);
  EXPECT_NEAR(o[0].wopen.Bound.Back, 1000, 1e-2);
  EXPECT_NEAR(o[0].wopen.Bound.Front, 1900, 1e-2);
  EXPECT_FLOAT_EQ(o[0].wopen.Bound.Base, 0);
  EXPECT_NEAR(o[0].wopen.Bound.Hite, MmUnits(2100), 1e-2);
  EXPECT_FLOAT_EQ(o[0].wopen.Depth, 50);  // half the width
  EXPECT_EQ(o[0].wopen.Bound.Hinge & kHingeRight, kHingeRight);
  EXPECT_EQ(o[0].wopen.Bound.Hinge & kHingeFront, 0);  // at the first edge
  EXPECT_TRUE(LglAddrEqual(o[0].wopen.wall, wall.own));
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(Utf8(s.Info()).rfind("Dveře: parapet ", 0), 0u) << Utf8(s.Info());
  // The command goes on with the next opening; the same door hinged on the first edge's side.
  EXPECT_EQ(Utf8(s.Prompt()), "Dveře, první hrana na stěně:");
  s.Click(3000, 50).Click(2500, 50).Click(2800, 400).Run();
  o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 2u);
  EXPECT_NEAR(o[1].wopen.Bound.Back, 2500, 1e-2);
  EXPECT_EQ(o[1].wopen.Bound.Hinge & kHingeRight, 0);
  EXPECT_EQ(o[1].wopen.Bound.Hinge & kHingeFront, kHingeFront);  // the first edge is the front one
  // The wall element of the picked wall was made current, Czech letters and all.
  EXPECT_EQ(catalogue.lastWall, "Příliš žluťoučký kůň úpěl ďábelské ódy");

  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  EXPECT_TRUE(catalogue.wall.empty());  // cleared on leaving
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Openings(Reread(wall)).size(), 1u);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Openings(Reread(wall)).empty());
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(Openings(Reread(wall)).size(), 1u);
}

TEST_F(WallOpeningTest, EdgesOutsideTheWallOrAtOnePlaceMakeNoOpening) {
  struct Case {
    float x1, x2;
    const char* info;
  } cases[] = {
      {3500, 4600, "Otvor leží mimo stěnu."},   // wider than what is left of the wall
      {-300, 500, "Otvor leží mimo stěnu."},
      {1200, 1200, "Otvor nemá šířku."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x2);
    ScriptedSession s;
    s.Start(kCmdWallOpening);
    s.Click(c.x1 < 0 ? 200 : c.x1, 50).Run();
    if (c.x1 < 0) {  // the first edge picked on the wall, the second beyond its back end
      s.Click(c.x1, 50).Run();
    } else {
      s.Click(c.x2, 50).Run();
    }
    s.Click(1000, 400).Run();
    EXPECT_EQ(Utf8(s.Info()), c.info);
    EXPECT_TRUE(Openings(Reread(wall)).empty());
    s.Key(kExit).Run();
  }
  EXPECT_EQ(UndoStepCount(), 0);
}

TEST_F(WallOpeningTest, AWindowWithTypedSillAndHeadKeptInTheDrawing) {
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF2).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Okno, první hrana na stěně:");
  EXPECT_TRUE(FnKeyBar().slot[2].on);
  s.Key(kF8).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Výška parapetu okna:");
  s.Line("850").Run();
  s.Key(kF9).Line("3200").Run();  // above the wall: the window is made and warned of
  EXPECT_EQ(Utf8(s.Prompt()), "Okno, první hrana na stěně:");
  s.Click(500, -50).Click(1700, -50).Click(1000, -300).Run();
  wall = Reread(wall);
  const std::vector<TEntRec> o = Openings(wall);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].wopen.Kind, 3);
  EXPECT_NEAR(o[0].wopen.Bound.Base, Typed("850"), 1e-2);
  EXPECT_NEAR(o[0].wopen.Bound.Hite, Typed("3200"), 1e-2);
  EXPECT_NE(Utf8(s.Info()).find("Otvor přesahuje stěnu nebo má záporný parapet."), std::string::npos);
  // The window on the right side: its side bit set, the wall's cleared.
  EXPECT_EQ(o[0].wopen.Bound.Hinge & kHingeRight, kHingeRight);
  EXPECT_EQ(wall.wall.Bound.Hinge & kHingeRight, 0);
  s.Key(kExit);
  EXPECT_FALSE(s.Run());
  const TOpeningSettings set = Stored();
  EXPECT_EQ(set.kind, 3);
  EXPECT_NEAR(set.winSill, Typed("850"), 1e-2);
  EXPECT_NEAR(set.winHead, Typed("3200"), 1e-2);
  EXPECT_EQ(set.one, 1);
}

TEST_F(WallOpeningTest, ASeriesAtASpacingStopsAtTheWallsEnd) {
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF3).Key(kF7).Run();  // kind 4, then the series settings
  EXPECT_EQ(Utf8(s.Prompt()), "Řada otvorů:");
  s.Key(kF1).Line("3").Run();
  s.Key(kF4).Line("1500").Run();
  EXPECT_TRUE(FnKeyBar().slot[4].on);
  // A point on the wall starts the pending series: kind 4 needs no third point.
  s.Click(300, 50).Click(1100, 50).Run();
  wall = Reread(wall);
  std::vector<TEntRec> o = Openings(wall);
  const float step = Typed("1500");
  ASSERT_EQ(o.size(), step * 2 + 800 + 300 <= 4000 ? 3u : 2u);
  for (size_t i = 0; i < o.size(); ++i) EXPECT_NEAR(o[i].wopen.Bound.Back, 300 + step * float(i), 1e-1);
  EXPECT_EQ(UndoStepCount(), 1);  // the whole series
  EXPECT_EQ(Utf8(s.Info()), "Vloženo " + std::to_string(o.size()) + " portálů.");
  // The next opening is single again.
  s.Click(3300, 50).Click(3500, 50).Run();
  EXPECT_EQ(Openings(Reread(wall)).size(), o.size() + 1);
}

TEST_F(WallOpeningTest, EdgesMeasuredFromAReferenceCorner) {
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF3).Key(kS9).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Referenční bod:");
  s.Click(0, 50).Click(600, 50).Run();  // the corner, then the wall measured on
  EXPECT_EQ(Utf8(s.Prompt()), "Portál, první hrana na stěně: (vzdálenost, 0 přijmout)");
  s.Line("1000").Run();
  EXPECT_EQ(Utf8(s.Info()).rfind("Vzdálenost od reference: ", 0), 0u);
  s.Line("0").Run();
  s.Line("700").Run();
  s.Line("0").Run();
  std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_NEAR(o[0].wopen.Bound.Back, Typed("1000"), 1e-1);
  EXPECT_NEAR(o[0].wopen.Bound.Front, Typed("1000") + Typed("700"), 1e-1);
  // Measuring goes on from the second edge.
  s.Line("500").Line("0").Line("400").Line("0").Run();
  o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 2u);
  EXPECT_NEAR(o[1].wopen.Bound.Back, Typed("1000") + Typed("700") + Typed("500"), 1e-1);
  // A distance that leaves the wall is refused.
  s.Line("90000").Line("0").Run();
  s.Key(kExit).Key(kExit).Key(kExit);
  s.Run();
  EXPECT_EQ(Openings(Reread(wall)).size(), 2u);
}

TEST_F(WallOpeningTest, MeasuringCanZoomToTheWallFirst) {
  RegisterPolylineAndZoomCommands();
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF3).Key(kS9).Key(320).Run();  // F6: zoom to the wall
  EXPECT_TRUE(FnKeyBar().slot[6].on);
  s.Click(0, 50).Click(600, 50).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Portál, první hrana na stěně: (vzdálenost, 0 přijmout)");
  s.Line("1000").Line("0").Line("500").Line("0").Run();
  const std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_NEAR(o[0].wopen.Bound.Back, Typed("1000"), 1e-1);
  s.Key(kExit).Key(kExit);
  s.Run();
}

TEST_F(WallOpeningTest, TheCatalogueRecordGivesWidthAndHeightAndTheJambFollowsTheWall) {
  TOpeningRecord win;
  win.kindText = "PEVNY";
  win.hasWidth = win.hasHeight = true;
  win.width = 1200;
  win.height = 1400;
  catalogue.records["OKNA"] = win;
  catalogue.jambForWall[catalogue.wallOf] = "OSTENI 7";
  catalogue.jamb[3] = "JINE";
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF2).Click(1000, 50).Click(1300, 50).Click(1100, 400).Run();
  const std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_NEAR(o[0].wopen.Bound.Front - o[0].wopen.Bound.Back, 1200, 1e-2);  // the record's width
  // The window keeps its head: the sill follows from the record's height.
  EXPECT_NEAR(o[0].wopen.Bound.Hite - o[0].wopen.Bound.Base, 1400, 1e-2);
  EXPECT_EQ(catalogue.jamb[3], "OSTENI 7");
  s.Key(kExit).Run();
}

TEST_F(WallOpeningTest, DoubleDoorsFromTheirRecordAndHingesTurned) {
  TOpeningRecord door;
  door.kindText = "DVOJ";
  catalogue.records["DVERE"] = door;
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Click(1000, 50).Click(2400, 50).Click(1500, 400).Run();
  std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].wopen.Kind, 2);
  const uint16_t before = o[0].wopen.Bound.Hinge;
  EXPECT_EQ(Utf8(s.KeyLabel(15)), "Otočit");
  s.Key(kS5).Run();
  EXPECT_NE(Utf8(s.Prompt()).find("k otočení otvorů:"), std::string::npos);
  EXPECT_EQ(Utf8(s.Prompt()).find("::"), std::string::npos);
  s.Click(1700, 50).Key(13).Run();
  o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].wopen.Bound.Hinge, (before + 1) & 3);
  s.Key(kExit).Key(kExit).Key(kExit).Run();
}

TEST_F(WallOpeningTest, AWallDimensionFollowsTheNewOpening) {
  RegisterCurveCommands();
  RegisterViewMenuCommands();
  TLyrRec d;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("A").b, ShortStr<3>("DIM").b, true, d));
  DwgSetCurLayer(con);
  {
    ScriptedSession s(-1000, -2000, 10);
    s.Start(1123);
    s.Click(2000, 100).Run();
    s.Key(kExit).Key(kExit).Key(kExit).Run();
  }
  auto dims = [&] {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntWallDim) out.push_back(e);
    return out;
  };
  ASSERT_EQ(dims().size(), 1u);
  auto chain = [](const TEntRec& dim) {
    int n = 0;
    TWallDimPart p;
    for (TLglAddr at = dim.wdim.firstPart; !IsNil(at) && n < 100 && WallDimPartGet(p, at);
         at = p.next)
      ++n;
    return n;
  };
  EXPECT_EQ(chain(dims()[0]), 1);  // only the closing record
  DwgSetCurLayer(con);
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(kF2).Click(1000, 50).Click(2200, 50).Click(1500, 400).Run();
  EXPECT_EQ(chain(dims()[0]), 2);  // the window and the closing record
  s.Key(kExit).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(chain(dims()[0]), 1);
}

TEST_F(WallOpeningTest, TheFloorOffsetRaisesTheHeadButASillOfNothingStaysOnTheWallsBase) {
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  s.Key(324).Run();  // F10: the floor offset is asked
  EXPECT_EQ(Utf8(s.Prompt()), "Odsazení od podlahy:");
  s.Line("100").Run();
  EXPECT_TRUE(FnKeyBar().slot[10].on);
  s.Click(1000, 50).Click(1800, 50).Click(1500, 400).Run();
  std::vector<TEntRec> o = Openings(Reread(wall));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_FLOAT_EQ(o[0].wopen.Bound.Base, 0);  // the door's sill is 0
  EXPECT_NEAR(o[0].wopen.Bound.Hite, Typed("100") + MmUnits(2100), 1e-1);
  EXPECT_NEAR(o[0].wopen.FloorOffset, Typed("100"), 1e-2);
  // F10 switches it off, keeping its size; a second F10 asks for it again.
  s.Key(324).Run();
  EXPECT_EQ(Utf8(s.Info()), "Odsazení od podlahy vypnuto.");
  EXPECT_FALSE(FnKeyBar().slot[10].on);
  s.Key(kExit).Run();
  EXPECT_NEAR(Stored().floorOffset, -Typed("100"), 1e-2);
}

TEST_F(WallOpeningTest, ACatalogueWidthOnAnArcWallIsAChord) {
  TEntRec arc;
  EntInit(arc, VXEntWall);
  WaCoInit(arc.wall.Bound);
  WaCoSetArc(arc.wall.Bound, TVec3{0, 3000, 0}, 1000, -float(M_PI) / 2, float(M_PI) / 2);
  arc.wall.Bound.Width = 100, arc.wall.Bound.Base = 0, arc.wall.Bound.Hite = 3000;
  SetNil(arc.wall.firstChild), SetNil(arc.wall.lastChild);
  ASSERT_TRUE(EntAdd(arc, Dwg()->pen, CurLayer()));
  TOpeningRecord win;
  win.kindText = "PEVNY";
  win.hasWidth = true;
  win.width = 900;
  catalogue.records["OKNA"] = win;
  ScriptedSession s;
  s.Start(kCmdWallOpening);
  // On the arc's outer face at its far right, then any second point.
  s.Key(kF2).Click(1050, 3000).Click(1050, 3100).Click(1500, 3000).Run();
  const std::vector<TEntRec> o = Openings(Reread(arc));
  ASSERT_EQ(o.size(), 1u);
  const float along = o[0].wopen.Bound.Front - o[0].wopen.Bound.Back;
  EXPECT_GT(along, 900);
  EXPECT_NEAR(along, 2000 * std::asin(0.45f), 1);  // the arc of a 900 chord at the axis
  s.Key(kExit).Run();
}

TEST(OpeningKitTest, TheDepthOfAKindIsBoundedByTheWall) {
  TOpeningSettings s{};
  TEntRec w{};
  w.wall.Bound.Width = 300;
  struct Case {
    int16_t kind;
    float stored;
    uint8_t through;
    float want;
  } cases[] = {
      {1, 500, 0, 500}, {3, 120, 0, 120}, {4, -10, 0, -10}, {4, 0, 0, 0},
      {4, 400, 0, 300}, {5, 100, 0, 100}, {5, 400, 0, 300}, {6, 100, 255, 300},
  };
  for (const Case& c : cases) {
    s.throughWall = c.through;
    openingkit::OpeningDepthSet(s, c.kind, c.stored);
    EXPECT_FLOAT_EQ(openingkit::OpeningDepthGet(s, c.kind, w), c.want) << c.kind << " " << c.stored;
  }
}

}  // namespace

// The command keeps the text console's screen while it runs and gives it
// back as it was when it ends.
TEST_F(WallOpeningTest, TheConsoleScreenComesBackWhenTheCommandEnds) {
  TCrt32 crt;
  SetCrtConsole(&crt);
  CrtPutChar(3, 3, 'K');
  const std::string before = crt.RowText(3);
  {
    ScriptedSession s;
    s.Start(kCmdWallOpening);
    s.Run();
    EXPECT_EQ(KernelGlobals->CrtScreenDepth, 1);
    CrtPutChar(3, 3, 'x');  // what the command shows meanwhile
    s.Key(kExit).Run();
  }
  EXPECT_EQ(KernelGlobals->CrtScreenDepth, 0);
  EXPECT_EQ(crt.RowText(3), before);
  SetCrtConsole(nullptr);
}
