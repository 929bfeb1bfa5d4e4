// Tests of the opening symbols: path folders, the symbol path check, fitting
// factors, marker pens, reveal profiles and the symbols found through an
// opening's database link.
#include "kernel/expansion/walls/wallsymbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/symbols.h"
#include "kernel/database/symlisting.h"
#include "kernel/database/sympage.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/expansion/walls/walloutline.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"
#include "testing/dbftable.h"

namespace {

// Works on copies because PathReplaceFolder edits its buffer in place. The name buffer takes 20
// characters, so LONGFOLDERNAME arrives whole and the cut seen in the result is made by
// PathReplaceFolder itself.
std::string Replaced(const char* path, const char* name) {
  ShortStr<80> p(path);
  PathReplaceFolder(p, p.cap, ShortStr<20>(name));
  return p.str();
}

// The folder just before the last component is replaced and the rest of the path stays. An empty
// name changes nothing. A path without a separator has no folder to replace, so the name is put
// straight in front of it and C becomes NC. A long name is cut to eight characters.
TEST(WallSymbolPaths, ReplaceTheLastFolder) {
  EXPECT_EQ(Replaced("A\\B\\C", "N"), "A\\N\\C");
  EXPECT_EQ(Replaced("A\\B\\C", ""), "A\\B\\C");
  EXPECT_EQ(Replaced("B\\C", "N"), "N\\C");
  EXPECT_EQ(Replaced("C", "N"), "NC");
  EXPECT_EQ(Replaced("X\\A\\B\\C", "LONGFOLDERNAME"), "X\\A\\LONGFOLD\\C");
}

// A path must be relative and not empty: a leading separator of either kind, a drive letter or a
// leading tilde refuses it. A component of exactly two dots refuses it too, even in A/../D90,
// which would come back to the folder. A component that merely starts with two dots, such as ..x,
// is an ordinary name.
TEST(WallSymbolPaths, LinkPathsStayInsideTheSymbolFolder) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {{"DVERE\\D90", true},   {"D90", true},          {"", false},
               {"..\\D90", false},     {"A\\..\\..\\D90", false}, {"A/../D90", false},
               {"\\etc\\D90", false},  {"/etc/D90", false},    {"C:\\SYM\\D90", false},
               {"~\\D90", false},      {"A\\..x\\D90", true}};
  for (const Case& c : cases) EXPECT_EQ(SymbolPathInFolder(ShortStr<40>(c.path)), c.inside) << c.path;
}

// The first factor is the length of the line over the symbol's width, 1000 / 900 = 1.111. The
// second is the height from Base to Hite over the symbol's y extent, 2100 / 300 = 7.
TEST(WallSymbolFit, FactorsFromChordAndHeight) {
  TWaCo W;
  WaCoInit(W);
  WaCoSetLine(W, TVec3{0, 0, 0}, TVec3{1000, 0, 0});
  W.Base = 0, W.Hite = 2100;
  float a = 0, b = 0;
  SymbolFitScale(W, TVec3{0, 0, 0}, TVec3{900, 300, 0}, a, b, true);
  EXPECT_NEAR(a, 1000.0f / 900.0f, 1e-5);
  EXPECT_NEAR(b, 2100.0f / 300.0f, 1e-4);
  // a and b still hold 1.111 and 7 here, so the two checks below also prove that the call writes
  // the neutral factor 1 instead of leaving its outputs alone.
  SymbolFitScale(W, TVec3{0, 0, 0}, TVec3{2, 1, 0}, a, b, false);  // too small to fit
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

// The y of the vector packs colour times 100 plus line type, so 305 gives colour 3 and line type
// 5, and z becomes the factor. Width and ovrshut go back to 1 and 0, whatever the marker had.
TEST(WallSymbolFit, MarkerWithVectorXTwoCarriesAPen) {
  TEntRec m;
  EntInit(m, VXEntMrk);
  m.mrk.mrkvec = TVec3{2.0f, 305.0f, 0.5f};
  m.width = 4, m.ovrshut = 7;
  MarkerPen(m);
  EXPECT_EQ(m.color, 3);
  EXPECT_EQ(m.linetype, 5);
  EXPECT_EQ(m.width, 1);
  EXPECT_EQ(m.ovrshut, 0);
  EXPECT_EQ(m.factor, 0.5f);
  TEntRec other;
  EntInit(other, VXEntMrk);
  // An x of 2.5 must not be rounded or cut to 2: this marker carries no pen and keeps its colour
  // 9, although its y would decode as one.
  other.mrk.mrkvec = TVec3{2.5f, 305.0f, 0};
  other.color = 9;
  MarkerPen(other);
  EXPECT_EQ(other.color, 9);
}

// Indexes count from 1, so the result lies in 1..n and 0 means the last item. Negative values wrap
// by whole turns: -6 + 2 * 5 = 4, where the plain C++ remainder would give -1.
TEST(WallSymbolFit, CyclicIndexes) {
  EXPECT_EQ(CycIndex(1, 5), 1);
  EXPECT_EQ(CycIndex(6, 5), 1);
  EXPECT_EQ(CycIndex(0, 5), 5);
  EXPECT_EQ(CycIndex(-6, 5), 4);
}

// ---- In a drawing ---------------------------------------------------------------------

void WriteTable(const std::string& path, const std::vector<std::pair<std::string, int>>& fields,
                const std::vector<std::vector<std::string>>& rows) {
  // The texts of a row are matched to the fields by position, so each row must list its values in
  // the order of the fields.
  std::vector<DbfTestRow> r;
  for (const auto& v : rows) r.push_back(DbfTestRow{v});
  WriteDbfTable(path, fields, r);
}

// Gives a test a drawing together with its own folders for database tables and library symbols. A
// test writes a table, defines a symbol, links a wall or opening to a record and then asks the
// kernel for the result, so the lookup runs from the link through the record to the symbol.
class WallSymbolsTest : public DrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    // The messages of the base class are kept and extended. The tests spell the same words again
    // as link names (DVERE, OKNAPUD, STENY) and as column names (SYMBOL, SYMPUD, NAZEV), so a text
    // changed here must be changed in the tables and links below as well.
    std::map<int, std::string> m = DrawingTest::Messages();
    m[15] = ".SM6";
    m[2155] = "DB@";
    m[2396] = "STENY";
    m[2173] = "Voxtrel symbol file. ver ";
    m[2737] = "OKNA";
    m[2738] = "DVERE";
    m[2748] = "OKNAPUD";
    m[2749] = "DVEREPUD";
    m[5912] = "SYMBOL";
    m[5913] = "SYMSTOJ";
    m[5915] = "SYMPOLY";
    m[5916] = "SYMPUD";
    m[6018] = "SKLADBY";
    m[6297] = "TLVRSTVY";
    m[6298] = "NAZEV";
    return m;
  }
  void SetUp() override {
    DrawingTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so the failure has to be
    // tested here before the drawing is used.
    if (HasFatalFailure()) return;
    // Allocated before the folder paths are set below, and paired with PathTablesFree in TearDown.
    ASSERT_TRUE(PathTablesAlloc());
    std::filesystem::create_directories(dir_ / "dbf");
    std::filesystem::create_directories(dir_ / "sym" / "PLAN");
    SetConfigPath(kPathDbTables, (dir_ / "dbf").string() + "/");
    SetConfigPath(kPathSymbol, (dir_ / "sym").string() + "/");
    // The cache lives outside the fixture object. Entries left by an earlier test in the same
    // process would otherwise stand for tables of the same name, such as DOORS.
    DbLinkCacheClear();
  }
  // Undoes SetUp in reverse: the cache and the path tables go first, and the drawing is closed
  // down last by the base class.
  void TearDown() override {
    DbLinkCacheClear();
    PathTablesFree();
    DrawingTest::TearDown();
  }
  // Rewrites the table with the single record D90; symbol goes to the SYMBOL column and plan to
  // SYMPUD. A test may call this several times, so the cache is cleared each time, or a lookup
  // could still answer from the former record.
  void Doors(const std::string& symbol, const std::string& plan) {
    WriteTable((dir_ / "dbf" / "DOORS.dbf").string(), {{"KOD", 8}, {"SYMBOL", 40}, {"SYMPUD", 40}},
               {{"D90", symbol, plan}});
    DbLinkCacheClear();
  }
  // A definition holding one line from (0, 0) to (900, 300).
  TSymRec Symbol(const char* name) {
    TSymRec s;
    EXPECT_TRUE(SymAppend(ShortStr<63>(name), s));
    TEntRec l;
    EntInit(l, VXEntLin);
    l.lin.pt1 = TVec3{0, 0, 0};
    l.lin.pt2 = TVec3{900, 300, 0};
    EXPECT_TRUE(SymAddEnt(s, l, l.lin.pt1, l.lin.pt2));
    // Read again by address because an entity was added after SymAppend filled s, so the caller
    // gets the stored state of the definition.
    TSymRec back;
    EXPECT_TRUE(SymGet(back, s.own));
    return back;
  }
  // A door linked to record D90 of DOORS under both door links.
  TEntRec Door(TEntRec& wall) {
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    // The door starts from the wall's own bounds, which gives it the wall's position across, and
    // then narrows them to 1000..2000 along the wall and 0..2000 in height.
    o.wopen.Bound = wall.wall.Bound;
    o.wopen.Bound.Back = 1000, o.wopen.Bound.Front = 2000;
    o.wopen.Bound.Base = 0, o.wopen.Bound.Hite = 2000;
    o.wopen.Kind = 1;
    o.wopen.Depth = 100;
    EXPECT_TRUE(WallPartAdd(o, wall));
    // Stored after the door was added to it, so that later reads of the wall by address see it
    // with its opening.
    EXPECT_TRUE(EntUpdate(wall));
    // Both links name the same record, so one door serves the part symbol, read from the SYMBOL
    // column, and the plan symbol, read from SYMPUD.
    for (const char* link : {"DVERE", "DVEREPUD"}) {
      EXPECT_TRUE(EntSetDbLink(o, ShortStr<8>("DOORS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>("D90"),
                               ShortStr<8>(link)));
    }
    TEntRec back;
    EXPECT_TRUE(EntGet(back, o.own));
    return back;
  }
  // A window from 1000 to front, linked to record W1 of WINDOWS by its plan link.
  void Window(TEntRec& wall, float front) {
    // Returns void because the ASSERT macros can only leave such functions; Door returns a record
    // and therefore uses EXPECT. The wall passed in is read again at the end, so the caller goes
    // on with its stored state.
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = wall.wall.Bound;
    o.wopen.Bound.Back = 1000, o.wopen.Bound.Front = front;
    o.wopen.Bound.Base = 0, o.wopen.Bound.Hite = 2000;
    o.wopen.Kind = 3;
    o.wopen.Depth = 150;
    ASSERT_TRUE(WallPartAdd(o, wall));
    ASSERT_TRUE(EntUpdate(wall));
    ASSERT_TRUE(EntSetDbLink(o, ShortStr<8>("WINDOWS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>("W1"),
                             ShortStr<8>("OKNAPUD")));
    ASSERT_TRUE(EntGet(wall, wall.own));
  }
  // The shipped symbol listings (the module's test data folder is
  // kernel/expansion/tests/data of the tree).
  static std::filesystem::path SymbolData() {
    // Four steps up lead from kernel/expansion/tests/data over tests, expansion and kernel to the
    // top of the tree. Moving the test data folder to another depth breaks this path.
    return std::filesystem::path(AD_TEST_DATA_DIR).parent_path().parent_path().parent_path().parent_path() /
           "data" / "symbols";
  }
  TEntRec Wall() {
    // The wall runs 4000 along x and is 300 thick, so its faces lie 150 to either side of the
    // axis. Colour 3 is what the cut lines of a window symbol are later expected to take over.
    TLineAttr pen{};
    pen.color = 3;
    return AddWall(pen, 0, 0, 4000, 0, 300, 0, 3000);
  }
};

// The record names LIB\DVERE\D90 while the drawing holds LIB\PLAN\D90. The symbol is found only
// because PartFolder12 replaces the last folder of the name, as in ReplaceTheLastFolder.
TEST_F(WallSymbolsTest, PartSymbolIsFittedToTheChordAtTheDepth) {
  Doors("LIB\\DVERE\\D90", "");
  Symbol("LIB\\PLAN\\D90");
  TEntRec wall = Wall();
  const TEntRec door = Door(wall);
  TWallLines r;
  WallLinesInit(wall, r);
  r.PartFolder12 = ShortStr<8>("PLAN");
  TEntRec inst;
  ASSERT_TRUE(OpeningPartSymbol(door, r, inst));
  EXPECT_EQ(inst.kind, VXEntSym);
  EXPECT_EQ(StrView(inst.sym.symname), "LIB\\PLAN\\D90");
  EXPECT_EQ(inst.factor, 1);
  // The chord is the length of the opening at the door's depth of 100. This opening has straight
  // ends on a straight wall, so it equals 2000 - 1000 = 1000, and the x scale becomes 1000 / 900 =
  // 1.111.
  const float chord = PartChordAt(door.wopen.Bound, door.wopen.Depth);
  EXPECT_NEAR(chord, 1000, 1e-2);
  EXPECT_NEAR(MatrixScaleX(inst.sym.modmat), chord / 900.0f, 1e-4);
  // The symbol's far end lands one chord from its hinge end.
  TVec3 a, b;
  MatrixTransform(TVec3{0, 0, 0}, inst.sym.modmat, a);
  MatrixTransform(TVec3{900, 0, 0}, inst.sym.modmat, b);
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), chord, 0.1);

  r.PartFolder12 = ShortStr<8>("OTHER");  // no symbol of that name anywhere
  // The kind is set to a known value first, so the check after the failed call shows that the
  // caller's record was not touched.
  TEntRec untouched;
  untouched.kind = 0;
  EXPECT_FALSE(OpeningPartSymbol(door, r, untouched));
  EXPECT_EQ(untouched.kind, 0);
}

// With PlanFolder12 set, the record's DVERE\D90 turns into PLAN\D90, which is the name the loaded
// definition must carry. The same lookup has to refuse paths that lead out of the symbol folder.
TEST_F(WallSymbolsTest, PlanSymbolIsLoadedFromTheLibraryOnlyInsideItsFolder) {
  // Written to the library and to a file outside it, then removed from the drawing.
  TSymRec s = Symbol("D90");
  Str255 inside;
  SymFilePath(ShortStr<40>("PLAN\\D90"), inside, 255);
  ASSERT_EQ(SymWriteFile(inside, s), 0);
  const std::string outside = (dir_ / "D90").string();
  Str255 outsideFile;
  SymFilePath(ShortStr<200>(outside), outsideFile, 255);
  ASSERT_EQ(SymWriteFile(outsideFile, s), 0);
  // With the definition gone from the drawing, the success below can only come from the library
  // file.
  ASSERT_TRUE(SymDelete(s));

  TEntRec wall = Wall();
  Doors("", "DVERE\\D90");
  TEntRec door = Door(wall);
  TWallLines r;
  WallLinesInit(wall, r);
  r.PlanFolder12 = ShortStr<8>("PLAN");
  TSymRec plan;
  ASSERT_TRUE(OpeningPlanSymbol(door, r, plan));
  EXPECT_EQ(StrView(plan.name), "PLAN\\D90");
  EXPECT_EQ(plan.entCount, 1);

  for (const std::string& escape : {std::string("..\\..\\D90"), outside}) {
    Doors("", escape);
    // An empty folder name leaves a path as it is, so the record's text reaches the folder check
    // unchanged.
    r.PlanFolder12 = ShortStr<8>("");
    TSymRec none;
    EXPECT_FALSE(OpeningPlanSymbol(door, r, none)) << escape;
  }
  // Windows read other links: the door's record gives a window nothing.
  door.wopen.Kind = 3;
  Doors("", "DVERE\\D90");
  TSymRec none;
  EXPECT_FALSE(OpeningPlanSymbol(door, r, none));
}

// The symbol's x runs along the opening and its y upwards. In the result x is the position across
// the wall, y the position along it and z the height, so the corner (0, 0) lands on (Axis, Back,
// Base) and (900, 2000) on (Axis, Front, Hite). The width of 900 is stretched to the opening's
// 1000.
TEST_F(WallSymbolsTest, UprightPolygonFillsTheOpeningInWallCoordinates) {
  // Written directly because Doors makes no SYMPOLY column; the table keeps the name DOORS, which
  // the links set by Door refer to.
  WriteTable((dir_ / "dbf" / "DOORS.dbf").string(), {{"KOD", 8}, {"SYMPOLY", 40}}, {{"D90", "RAM"}});
  DbLinkCacheClear();
  TSymRec s;
  ASSERT_TRUE(SymAppend(ShortStr<63>("RAM"), s));
  TEntRec g;
  EntInit(g, VXEntPly);
  g.ply.npnts = 4;
  const TVec3 pts[4] = {{0, 0, 0}, {900, 0, 0}, {900, 2000, 0}, {0, 2000, 0}};
  for (int i = 0; i < 4; ++i) g.ply.poly[i] = pts[i], g.ply.isln[i] = 1;
  ASSERT_TRUE(SymAddEnt(s, g, pts[0], pts[2]));
  TEntRec wall = Wall();
  const TEntRec door = Door(wall);
  TEntRec out;
  ASSERT_TRUE(WallPartSymbolPolygon(door, out));
  ASSERT_EQ(out.ply.npnts, 4);
  const TWaCo& B = door.wopen.Bound;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out.ply.poly[i].x, B.Axis, 1e-2) << i;
  EXPECT_NEAR(out.ply.poly[0].y, B.Back, 1e-2);
  EXPECT_NEAR(out.ply.poly[0].z, B.Base, 1e-2);
  EXPECT_NEAR(out.ply.poly[2].y, B.Front, 1e-2);
  EXPECT_NEAR(out.ply.poly[2].z, B.Hite, 1e-2);
}

// The symbol describes one end of the window. It is drawn at the back end and again, mirrored, at
// the front end, and each kind of entity in it follows a rule of its own: colour 2 is cut
// material, other lines keep their pen, a pen marker becomes a line through the opening, and the
// reveal polygon moves the ends of the wall's sides.
TEST_F(WallSymbolsTest, WindowPlanSymbolDrawsNearAndFarCopiesAndStopsTheSides) {
  WriteTable((dir_ / "dbf" / "WINDOWS.dbf").string(), {{"KOD", 8}, {"SYMPUD", 40}}, {{"W1", "W1"}});
  DbLinkCacheClear();
  TSymRec s;
  ASSERT_TRUE(SymAppend(ShortStr<63>("W1"), s));
  TEntRec reveal;  // the reveal profile: 100 to 150 along, across the whole wall
  EntInit(reveal, VXEntPly);
  reveal.ply.npnts = 4;
  const TVec3 pts[4] = {{100, 0, 0}, {150, 0, 0}, {150, 300, 0}, {100, 300, 0}};
  for (int i = 0; i < 4; ++i) reveal.ply.poly[i] = pts[i], reveal.ply.isln[i] = 1;
  TEntRec cutLine, detail, marker;
  EntInit(cutLine, VXEntLin);
  cutLine.color = 2;
  cutLine.lin.pt1 = TVec3{0, 100, 0}, cutLine.lin.pt2 = TVec3{100, 100, 0};
  EntInit(detail, VXEntLin);
  detail.color = 5;
  detail.lin.pt1 = TVec3{0, 200, 0}, detail.lin.pt2 = TVec3{50, 200, 0};
  EntInit(marker, VXEntMrk);
  marker.mrk.mrkpnt = TVec3{0, 150, 0};
  // 305 asks for colour 3 and line type 5, the same packing as in MarkerWithVectorXTwoCarriesAPen.
  // The counting below looks for a line with just this pen.
  marker.mrk.mrkvec = TVec3{2, 305, 1};
  for (const TEntRec* e : std::vector<const TEntRec*>{&cutLine, &detail, &marker, &reveal})
    ASSERT_TRUE(SymAddEnt(s, *e, TVec3{0, 0, 0}, TVec3{150, 300, 0}));

  TEntRec wall = Wall();
  Window(wall, 2000);

  // The line state must be initialised from the wall before WallLinesNext is called; each call
  // then yields one line until it returns false. The bound of 100 keeps a faulty iteration from
  // running for ever.
  TWallLines r;
  WallLinesInit(wall, r);
  std::vector<TEntRec> lines;
  TEntRec e;
  while (lines.size() < 100 && WallLinesNext(wall, r, e, false)) lines.push_back(e);

  int near2 = 0, far4 = 0, cutNear = 0, cutFar = 0, pens = 0, builtIn = 0;
  std::vector<float> sideEnds;
  for (const TEntRec& l : lines) {
    ASSERT_EQ(l.kind, VXEntLin);
    const float y1 = l.lin.pt1.y, y2 = l.lin.pt2.y;
    // The two copies of the colour-5 detail are told apart by user0: 2 marks the near copy and 4
    // the far one.
    if (l.color == 5 && l.user0 == 2) ++near2;
    if (l.color == 5 && l.user0 == 4) ++far4;
    // The cut line is recognised by its length of 100 and by lying along the wall. The middle of
    // the window at x = 1500 separates the two ends, though the check below uses their sum.
    if (l.color == 3 && l.user0 == 1 && std::fabs(y1 - y2) < 1e-3 && std::fabs(std::fabs(l.lin.pt1.x - l.lin.pt2.x) - 100) < 1e-2) {
      (std::fmin(l.lin.pt1.x, l.lin.pt2.x) < 1500 ? cutNear : cutFar)++;
    }
    // A line as long as the window, 1000, is either the one made from the marker or one of the
    // built-in window lines, which the symbol is meant to replace.
    const bool spans = std::fabs(std::fabs(l.lin.pt1.x - l.lin.pt2.x) - 1000) < 1e-2;
    if (spans && l.linetype == 5 && l.color == 3 && l.user0 == 2) ++pens;
    else if (spans) ++builtIn;
    // Lines on the wall's faces, 150 from the axis, are its sides. Both ends are collected because
    // the direction in which a side is drawn does not matter.
    if (l.user0 == 1 && std::fabs(y1 - y2) < 1e-3 && std::fabs(std::fabs(y1) - 150) < 1e-2) {
      sideEnds.push_back(l.lin.pt1.x), sideEnds.push_back(l.lin.pt2.x);
    }
  }
  EXPECT_EQ(near2, 1);
  EXPECT_EQ(far4, 1);
  EXPECT_EQ(cutNear + cutFar, 2);  // the colour-2 line takes the wall's colour and the cut class
  EXPECT_EQ(pens, 1);              // the marker became a line through the opening in its pen
  EXPECT_EQ(builtIn, 0);           // no built-in window lines beside the symbol
  auto has = [&](float x) {
    for (float v : sideEnds)
      if (std::fabs(v - x) < 1e-2) return true;
    return false;
  };
  // The reveal starts 100 into the opening at y = 0 and y = 300, so the sides stop at 1000 + 100
  // and, mirrored, at 2000 - 100. No side may end at the nominal edge 1000.
  EXPECT_TRUE(has(1100)) << "sides stop where the reveal meets them";
  EXPECT_TRUE(has(1900));
  EXPECT_FALSE(has(1000));
}

// The matrix doubles and then moves by (10, 20, 30). The circle's centre (1, 1) goes to (12, 22)
// and its radius to 10; its base and height are levels, so they take both steps in z: 0 to 30, and
// 4 * 2 + 30 = 38. The layer must survive the transformation.
TEST(WallPartTransform, CirclesKeepTheirShapeAndLinesTakeTheMatrix) {
  TMat4 m;
  MatrixUnit(m);
  MatrixCatScale(m, 2, 2, 2);
  MatrixCatTrans(m, 10, 20, 30);
  TEntRec c;
  EntInit(c, VXEntCrc);
  c.layer = TLglAddr{7, 3};
  c.arc.Center = TVec3{1, 1, 0};
  c.arc.Radius = 5;
  c.arc.base = 0, c.arc.hite = 4;
  EntTransformWallPart(c, m);
  EXPECT_EQ(c.arc.Center.x, 12);
  EXPECT_EQ(c.arc.Center.y, 22);
  EXPECT_EQ(c.arc.Radius, 10);
  EXPECT_EQ(c.arc.base, 30);
  EXPECT_EQ(c.arc.hite, 38);
  const int layerPage = c.layer.page;  // packed field: copied before comparing
  EXPECT_EQ(layerPage, 7);
  TEntRec l;
  EntInit(l, VXEntLin);
  // pt1 stays at the origin from EntInit and so lands on the bare translation, x = 10.
  l.lin.pt2 = TVec3{1, 0, 1};
  EntTransformWallPart(l, m);
  EXPECT_EQ(l.lin.pt1.x, 10);
  EXPECT_EQ(l.lin.pt2.x, 12);
  EXPECT_EQ(l.lin.pt2.z, 32);
}

TEST(SymbolListings, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {{"line 0 0 1 1\n", "no symbol name"},
               {"symbol A\n", "no entities"},
               {"symbol A\nline 0 0 1\n", "line 2: line X1 Y1 X2 Y2"},
               {"symbol A\npolygon 0 0 1 1\n", "line 2: polygon of 3 to 36 points X Y"},
               {"symbol A\n\nline 0 0 x 1\n", "line 3: numbers expected"},
               {"symbol A\ncircle 0 0 5\n", "line 2: unknown statement"}};
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    TSymListing l;
    std::string error;
    EXPECT_FALSE(SymListingRead(in, l, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // A # starts a comment both at the start of a line and behind a statement. The pen statement
  // yields no entity itself but sets colour and line type for the line that follows, so the
  // listing ends with two entities.
  std::istringstream in("# door\nsymbol D\npen 2 3\nline 0 0 1 1 # frame\nmarker 0 1 2 105 1\n");
  TSymListing l;
  std::string error;
  ASSERT_TRUE(SymListingRead(in, l, error)) << error;
  EXPECT_EQ(l.name, "D");
  ASSERT_EQ(l.entities.size(), 2u);
  EXPECT_EQ(l.entities[0].color, 2);
  EXPECT_EQ(l.entities[0].linetype, 3);
  EXPECT_EQ(l.entities[1].mrk.mrkvec.y, 105);
}

// The shipped door and window plan symbols carry a reveal profile across the
// whole wall; the construction symbol's lines are its layer boundaries.
TEST_F(WallSymbolsTest, ShippedSymbolsHaveTheirProfilesAndLayers) {
  const std::filesystem::path data = SymbolData();
  struct Case {
    const char* file;
    bool profile;
  } cases[] = {{"DVERE/D90.symbol", true}, {"OKNA/O120.symbol", true}, {"STENY/ZDIVO.symbol", false}};
  for (const Case& c : cases) {
    std::ifstream in(data / c.file);
    ASSERT_TRUE(in) << c.file;
    TSymListing l;
    std::string error;
    ASSERT_TRUE(SymListingRead(in, l, error)) << c.file << ": " << error;
    TSymRec sym;
    ASSERT_TRUE(SymListingDefine(l, sym)) << c.file;
    EXPECT_EQ(sym.entCount, int32_t(l.entities.size()));
    TEntRec prof;
    // For the construction symbol no profile is expected, so ProfileFromEntity must refuse
    // whatever address comes back here.
    const TLglAddr at = SymbolLastProfile(CurDwgFile(), sym.firstEnt);
    ASSERT_EQ(ProfileFromEntity(CurDwgFile(), at, prof), c.profile) << c.file;
    if (c.profile) {
      EXPECT_EQ(prof.ply.npnts, 6) << c.file;  // the rebate is on the chain
      EXPECT_EQ(prof.ply.poly[0].x, 0) << c.file;
      EXPECT_EQ(prof.ply.poly[0].y, 0) << c.file;
      // The chain begins and ends at x = 0, at y = 0 and y = 300, so it spans a wall of the 300
      // thickness used by Wall from face to face.
      EXPECT_EQ(prof.ply.poly[prof.ply.npnts - 1].x, 0) << c.file;
      EXPECT_EQ(prof.ply.poly[prof.ply.npnts - 1].y, 300) << c.file;
    } else {
      for (const TEntRec& e : l.entities) EXPECT_EQ(e.kind, VXEntLin) << c.file;
    }
  }
}

TEST_F(WallSymbolsTest, ConstructionSymbolGivesTheWallsLayerLines) {
  const std::filesystem::path data = SymbolData();
  std::ifstream in(data / "STENY" / "ZDIVO.symbol");
  TSymListing l;
  std::string error;
  ASSERT_TRUE(SymListingRead(in, l, error)) << error;
  // The definition gets another folder than the record names, CIHLA instead of STENY, so the first
  // lookup below must fail and the second depends on LayerFolder.
  l.name = "LIB\\CIHLA\\ZDIVO";
  TSymRec sym;
  ASSERT_TRUE(SymListingDefine(l, sym));
  WriteTable((dir_ / "dbf" / "WALLS.dbf").string(), {{"KOD", 8}, {"SYMBOL", 40}}, {{"Z30", "LIB\\STENY\\ZDIVO"}});
  DbLinkCacheClear();
  TEntRec wall = Wall();
  ASSERT_TRUE(EntSetDbLink(wall, ShortStr<8>("WALLS"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>("Z30"),
                           ShortStr<8>("STENY")));
  ASSERT_TRUE(EntGet(wall, wall.own));

  TWallLines r;
  WallLinesInit(wall, r);
  // The layers are looked up by this call, not by WallLinesInit, so it has to be repeated after
  // LayerFolder is changed.
  WallLinesCutEnds(wall, r);
  EXPECT_FALSE(r.LayersValid);  // the link's folder holds no such symbol
  r.LayerFolder = ShortStr<8>("CIHLA");
  WallLinesCutEnds(wall, r);
  ASSERT_TRUE(r.LayersValid);
  // Positions are measured from the wall's axis, in rising order. The differences give layers of
  // 20, 265 and 15, which add up to the thickness of 300.
  const float across[] = {-150, -130, 135, 150};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.Layers[i].Kind, 1) << i;
    EXPECT_NEAR(r.Layers[i].Across, across[i], 1e-3) << i;
  }
  // An entry of kind 0 ends the list.
  EXPECT_EQ(r.Layers[4].Kind, 0);
  int layerLines = 0;
  TEntRec e;
  for (int n = 0; n < 100 && WallLinesNext(wall, r, e, false); ++n) {
    // Lines of class 4 are the layer boundaries; the wall's own edges come from the same iteration
    // and are passed over.
    if (e.user0 != 4) continue;
    ++layerLines;
    EXPECT_EQ(e.color, 4);  // the pen of the symbol's line
    EXPECT_NEAR(std::fabs(e.lin.pt1.x - e.lin.pt2.x), 4000, 1e-2);
  }
  EXPECT_EQ(layerLines, 4);

  // Drawn, the wall shows its layers beside its edges (the display reads the
  // symbol the link names, in its own folder).
  l.name = "LIB\\STENY\\ZDIVO";
  ASSERT_TRUE(SymListingDefine(l, sym));
  WallExpandInstall();
  // The sinks collect into one shared object, so anything left there would be counted as well.
  Got().Clear();
  TDrawOpts o;
  DrawOptsDefaults(o);
  TMat4 m;
  MatrixUnit(m);
  EntExpand(o, wall, 1, 0, m, LineSink, MarkSink);
  int along = 0;
  for (const TSeg& g : Got().segs)
    if (std::fabs(std::fabs(g.a.x - g.b.x) - 4000) < 1e-2) ++along;
  // Two edges of the wall and the four layer boundaries run its full length of 4000.
  EXPECT_EQ(along, 2 + 4);
}

// Reads NAZEV and TLVRSTVY of the linked record. Trailing blanks are dropped from the name, a name
// of blanks or a thickness that is no number makes the call fail, and the link must suit the
// entity: STENY for walls, SKLADBY for polylines of type 3.
TEST_F(WallSymbolsTest, SymbolInfoReadsTheNameAndThicknessOfTheLinkedRecord) {
  WriteTable((dir_ / "dbf" / "BUILDUP.dbf").string(), {{"KOD", 8}, {"NAZEV", 20}, {"TLVRSTVY", 8}},
             {{"Z30", "Zdivo 30   ", "0.3"}, {"BLANK", "   ", "1"}, {"NONUM", "Omitka", "x"}});
  DbLinkCacheClear();
  // The entity is taken by value and read back after linking, so the caller's copy stays as it was
  // and the case holds the stored record with its link.
  auto linked = [](TEntRec e, const char* key, const char* link) {
    EXPECT_TRUE(EntSetDbLink(e, ShortStr<8>("BUILDUP"), ShortStr<8>("DBF"), kQuerySourceDbf, ShortStr<80>(key),
                             ShortStr<8>(link)));
    EXPECT_TRUE(EntGet(e, e.own));
    return e;
  };
  auto pline = [](int16_t typ) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.pln.Typ = typ;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    return e;
  };
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt2 = TVec3{100, 0, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  TEntRec diagonal = AddWall(TLineAttr{}, 0, 0, 3000, 3000, 300, 0, 3000);
  struct Case {
    const char* what;
    TEntRec e;
    bool ok;
    const char* name;
    float real, angle;
  };
  const Case cases[] = {
      {"wall", linked(Wall(), "Z30", "STENY"), true, "Zdivo 30", 0.3f, 0},
      {"diagonal wall", linked(diagonal, "Z30", "STENY"), true, "Zdivo 30", 0.3f, float(M_PI / 4)},
      {"layered polyline", linked(pline(3), "Z30", "SKLADBY"), true, "Zdivo 30", 0.3f, 0},
      {"wall under the polyline link", linked(Wall(), "Z30", "SKLADBY"), false, "", 0, 0},
      {"polyline of another type", linked(pline(1), "Z30", "SKLADBY"), false, "", 0, 0},
      {"blank name", linked(Wall(), "BLANK", "STENY"), false, "", 0, 0},
      {"thickness not a number", linked(Wall(), "NONUM", "STENY"), false, "", 0, 0},
      {"unlinked wall", Wall(), false, "", 0, 0},
      {"line", linked(line, "Z30", "STENY"), false, "", 0, 0},
  };
  for (const Case& c : cases) {
    ShortStr<80> text;
    float real = -1, angle = -1;
    EXPECT_EQ(WallSymbolAndAngle(c.e, text, text.cap, real, angle), c.ok) << c.what;
    // Checked before failing cases are skipped: angle starts at -1, so even a failed call must
    // have set it to 0. The diagonal wall from (0, 0) to (3000, 3000) gives a quarter of pi.
    EXPECT_NEAR(angle, c.angle, 1e-5) << c.what;
    if (!c.ok) continue;
    EXPECT_EQ(text.str(), c.name) << c.what;
    EXPECT_NEAR(real, c.real, 1e-6) << c.what;
    float info = -1;
    EXPECT_TRUE(WallSymbolInfo(c.e, text, text.cap, info)) << c.what;
    EXPECT_EQ(info, real) << c.what;
  }
}

// The window becomes an inner polyline of the wall's outline. Its ends follow the symbol's
// six-point profile, mirrored about the middle of the window at x = 1600, so each point at x has a
// partner at 3200 - x: 1050 and 2150, 1080 and 2120.
TEST_F(WallSymbolsTest, OutlineCutsAWindowOutAlongItsRevealProfile) {
  const std::filesystem::path data = SymbolData();
  std::ifstream in(data / "OKNA" / "O120.symbol");
  TSymListing l;
  std::string error;
  ASSERT_TRUE(SymListingRead(in, l, error)) << error;
  TSymRec sym;
  ASSERT_TRUE(SymListingDefine(l, sym));
  WriteTable((dir_ / "dbf" / "WINDOWS.dbf").string(), {{"KOD", 8}, {"SYMPUD", 40}}, {{"W1", "O120"}});
  DbLinkCacheClear();
  TEntRec wall = Wall();
  Window(wall, 2200);
  TWallLines r;
  WallLinesInit(wall, r);
  TLglAddr at;
  ASSERT_TRUE(WallOutlinePolyline(wall, r, at));
  TEntRec pl, inner;
  ASSERT_TRUE(EntGet(pl, at));
  ASSERT_TRUE(PlineGetFrom(inner, pl.pln.firstHole, pl.file));
  std::vector<TVec3> pts;
  TPolyvertRec v;
  // Follows the vertex chain until a nil address or a failed read; the limit of 50 ends the walk
  // should the chain ever loop.
  for (TLglAddr a = inner.pln.firstVert; !IsNil(a) && pts.size() < 50 && PolyvertGetFrom(v, a, inner.pln.firstVert, inner.file);
       a = v.next)
    pts.push_back(v.point);
  ASSERT_EQ(pts.size(), 12u);  // the six profile points at the back end and their mirrors at the front end
  auto has = [&](float x, float y) {
    for (const TVec3& p : pts)
      if (std::fabs(p.x - x) < 1e-2 && std::fabs(std::fabs(p.y) - y) < 1e-2) return true;
    return false;
  };
  EXPECT_TRUE(has(1050, 150));  // the rebate at both ends
  EXPECT_TRUE(has(1080, 50));
  EXPECT_TRUE(has(2150, 150));
  EXPECT_TRUE(has(2120, 50));
  EXPECT_TRUE(has(1000, 150));
  EXPECT_TRUE(has(2200, 150));
}

class WallProfileTest : public DrawingTest {
 protected:
  // Takes a copy because EntAdd fills in the address of the stored entity, which is the result.
  TLglAddr Add(TEntRec e) {
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    return e.own;
  }
  TEntRec Polygon(const std::vector<TVec3>& pts, bool hatched = false) {
    TEntRec g;
    EntInit(g, VXEntPly);
    g.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) g.ply.poly[i] = pts[i], g.ply.isln[i] = 1;
    g.hatched = hatched ? 0xFF : 0;
    return g;
  }
};

// The reversed list has the same corners in the other turn. The chain must not depend on it: it
// runs from the lowest to the highest point, (0, 0) to (0, 300), and the last edge flag is 0
// because the chain is open.
TEST_F(WallProfileTest, BothTurnsOfAPolygonGiveOneChain) {
  const std::vector<TVec3> ccw = {{0, 0, 0}, {100, 0, 0}, {100, 300, 0}, {0, 300, 0}, {-50, 150, 0}};
  std::vector<TVec3> cw(ccw.rbegin(), ccw.rend());
  std::vector<std::vector<TVec3>> chains;
  for (const auto& pts : {ccw, cw}) {
    TEntRec g;
    ASSERT_TRUE(ProfileFromEntity(CurDwgFile(), Add(Polygon(pts)), g));
    EXPECT_EQ(g.ply.isln[g.ply.npnts - 1], 0);
    std::vector<TVec3> c(g.ply.poly, g.ply.poly + g.ply.npnts);
    chains.push_back(c);
  }
  ASSERT_EQ(chains[0].size(), chains[1].size());
  for (size_t i = 0; i < chains[0].size(); ++i) {
    EXPECT_EQ(chains[0][i].x, chains[1][i].x) << i;
    EXPECT_EQ(chains[0][i].y, chains[1][i].y) << i;
  }
  EXPECT_EQ(chains[0].front().y, 0);
  EXPECT_EQ(chains[0].front().x, 0);  // within 1 in y the smaller x wins
  // At the top the corners (100, 300) and (0, 300) tie as well, and again the smaller x is taken.
  EXPECT_EQ(chains[0].back().y, 300);
  EXPECT_EQ(chains[0].back().x, 0);

  TEntRec line;
  EntInit(line, VXEntLin);
  TEntRec g;
  EXPECT_FALSE(ProfileFromEntity(CurDwgFile(), Add(line), g));
}

// The plain triangle is added first, so it is the answer only if both later entities are skipped.
// Its second corner at x = 10 tells it from the hatched one at x = 20. An empty entity chain gives
// a nil address.
TEST_F(WallProfileTest, LastProfileSkipsHatchedPolygonsAndClosedPolylines) {
  TSymRec s;
  ASSERT_TRUE(SymAppend(ShortStr<63>("PROFIL"), s));
  const TEntRec plain = Polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const TEntRec hatched = Polygon({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}, true);
  TEntRec closed;
  EntInit(closed, VXEntPln);
  closed.pln.pclos = 1;
  const TVec3 lo{0, 0, 0}, hi{20, 20, 0};
  for (const TEntRec* e : std::vector<const TEntRec*>{&plain, &hatched, &closed}) ASSERT_TRUE(SymAddEnt(s, *e, lo, hi));
  TSymRec back;
  ASSERT_TRUE(SymGet(back, s.own));
  const TLglAddr last = SymbolLastProfile(CurDwgFile(), back.firstEnt);
  TEntRec e;
  ASSERT_TRUE(EntGetFrom(e, last, CurDwgFile()));
  EXPECT_EQ(e.kind, VXEntPly);
  EXPECT_EQ(e.ply.poly[1].x, 10);
  EXPECT_TRUE(IsNil(SymbolLastProfile(CurDwgFile(), kNilAddr)));
}

}  // namespace

namespace {

// An opening's hatch takes the origin 55 of a layer hatch when pattern and scale both agree.
// Letter case is ignored, so cihla matches CIHLA, while scale 2 or another pattern leaves the
// origin at 0.
TEST_F(WallProfileTest, OpeningHatchTakesTheOriginOfTheMatchingLayerHatch) {
  auto hatched = [&](const char* pattern, float scale, float ox) {
    TEntRec g = Polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_TRUE(EntAdd(g, Dwg()->pen, DwgCurLayer()));
    THatch h;
    HatchInit(h);
    const size_t n = std::strlen(pattern);
    // The pattern is a length-prefixed string: byte 0 holds the count and the characters follow
    // without a terminator.
    h.Pattern[0] = uint8_t(n);
    std::memcpy(h.Pattern + 1, pattern, n);
    h.Scale.set(scale);
    h.Origin.x.set(ox);
    EXPECT_TRUE(EntPutHatch(g, h));
    TEntRec back;
    EXPECT_TRUE(EntGet(back, g.own));
    return back;
  };
  const TEntRec layer = hatched("CIHLA", 1, 55);
  // Zero initialisation leaves the unused items at kind 0. The boundary in item 0 has no source
  // hatch, while items 1 and 2 point to the same layer entity.
  TWallLayerItem items[kWallLayerItems] = {};
  items[0].Kind = 1;
  items[1].Kind = 2, items[1].Source = layer.own;
  items[2].Kind = 3, items[2].Source = layer.own;
  struct Case {
    const char* pattern;
    float scale;
    float origin;
  } cases[] = {{"cihla", 1, 55}, {"CIHLA", 2, 0}, {"BETON", 1, 0}};
  for (const Case& c : cases) {
    TEntRec e = hatched(c.pattern, c.scale, 0);
    WallHatchAlign(items, e);
    // Read again from the drawing, so the check proves that the aligned origin was stored and not
    // just changed in e.
    TEntRec back;
    ASSERT_TRUE(EntGet(back, e.own));
    THatch h;
    ASSERT_TRUE(EntFindHatch(back, h));
    EXPECT_EQ(h.Origin.x.get(), c.origin) << c.pattern << " " << c.scale;
  }
}

}  // namespace
