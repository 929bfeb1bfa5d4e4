// The entity data dialog's object model: property lines, the attribute,
// layer and symbol definition objects, the entity objects of every kind
// over a fixture drawing, and the attribute repair.
#include "automation/objmodel.h"

#include <cmath>
#include <limits>
#include <set>

#include "automation/tests/qx_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entops.h"

namespace {

using qxm::TPropList;

// Keeps the order of the lines, which the tests compare exactly. The check inside is an EXPECT
// because googletest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::string> Names(const TPropList& l) {
  std::vector<std::string> out;
  for (const std::string& line : l) {
    std::string n, t, v;
    EXPECT_TRUE(qxm::SplitPropLine(line, n, t, v)) << line;
    out.push_back(n);
  }
  return out;
}
std::string ValueOf(const TPropList& l, const std::string& name) {
  for (const std::string& line : l) {
    std::string n, t, v;
    if (qxm::SplitPropLine(line, n, t, v) && n == name) return t + "=" + v;
  }
  return "<none>";
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(PropLines, FormatsEveryValueKind) {
  const TVec3 two[2] = {{1, 2, 3}, {4.5f, -5, 6}};
  const uint8_t flags[2] = {1, 0};
  TMat4 unit{}, moved{};
  for (int k = 0; k < 4; ++k) unit.m[k * 5] = 1, moved.m[k * 5] = 1;
  // Elements 12 to 14 are the last row in storage but are printed as the last column: the expected
  // text ends its rows with 10, 20 and 30. The matrix is written out transposed.
  moved.m[12] = 10, moved.m[13] = 20, moved.m[14] = 30;
  // A line reads name#tag=value, the tag filled up to three characters with underscores. Reals get
  // two decimals, so 3.14159 becomes 3.14, and a value that is no number prints as NAN. A count of
  // 0 or below, such as -3, gives an empty pair of brackets.
  const struct {
    std::string got, want;
  } cases[] = {
      {qxm::FmtPropDouble("r", 3.14159), "r#d__=3.14"},
      {qxm::FmtPropDouble("r", std::nan("")), "r#d__=NAN"},
      {qxm::FmtPropPoint("p", 1, 2, 3), "p#p__=(1.00,2.00,3.00)"},
      {qxm::FmtPropPointArray("pa", two, 0), "pa#pa_=()"},
      {qxm::FmtPropPointArray("pa", two, -3), "pa#pa_=()"},
      {qxm::FmtPropPointArray("pa", two, 2), "pa#pa_=((1.00,2.00,3.00),(4.50,-5.00,6.00))"},
      {qxm::FmtPropBooleanArray("ba", flags, 0), "ba#ba_=()"},
      {qxm::FmtPropBooleanArray("ba", flags, 2), "ba#ba_=(TRUE,FALSE)"},
      {qxm::FmtPropBoolean("b", false), "b#b__=FALSE"},
      {qxm::FmtPropInteger("i", -7), "i#i__=-7"},
      {qxm::FmtPropChar("c", 'X'), "c#c__=X"},
      {qxm::FmtPropMatrix("m", unit.m),
       "m#m__=((1.00,0.00,0.00,0.00),(0.00,1.00,0.00,0.00),(0.00,0.00,1.00,0.00),(0.00,0.00,0.00,1.00))"},
      {qxm::FmtPropMatrix("m", moved.m),
       "m#m__=((1.00,0.00,0.00,10.00),(0.00,1.00,0.00,20.00),(0.00,0.00,1.00,30.00),(0.00,0.00,0.00,1.00))"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_STREQ(qxm::kPropTags[0], "p__");
  EXPECT_STREQ(qxm::kPropTags[10], "ba_");
  std::string n, t, v;
  // Only the first separators count. Whatever follows the first equals sign belongs to the value,
  // so texts may contain both characters themselves.
  EXPECT_TRUE(qxm::SplitPropLine("a#s__=x=y#z", n, t, v));
  EXPECT_EQ(n + "|" + t + "|" + v, "a|s__|x=y#z");
}

TEST(AttributeObjects, ListTheirKindsLines) {
  // These eleven lines open the list of every attribute kind, in this order, and the kind's own
  // lines follow.
  const std::vector<std::string> common = {"Class", "typ", "name", "visible", "state", "positn",
                                           "txtcolor", "txtsize", "txtang", "txtslant", "txtaspect"};
  const struct {
    int kind;
    const char* cls;
    std::vector<std::string> own;
  } kinds[] = {
      {0, "TAttributInt", {"int"}}, {1, "TAttributRl", {"rl"}},   {2, "TAttributStr", {"str"}},
      {3, "TAttributDis", {"Dis"}}, {4, "TAttributAng", {"Ang"}}, {5, "TAttributPnt", {"Pnt"}},
      {6, "TAttributAddr", {}},     {7, "TAttributDb", {"db_name", "db_extension", "db_type", "art_type", "art_name"}},
      {8, "TAttributDynstr", {"str", "font"}},
  };
  for (const auto& k : kinds) {
    auto o = qxm::NewAttributObject(k.kind);
    ASSERT_TRUE(o) << k.kind;
    // All attribute objects share the ObjKind -5. Which attribute kind it is can be seen from the
    // "typ" line.
    EXPECT_EQ(o->ObjKind, -5);
    TPropList l = o->GetPropertyList();
    // The expected list is the common part plus the kind's own names. Kind 6 adds none and has to
    // end after the common lines.
    std::vector<std::string> want = common;
    want.insert(want.end(), k.own.begin(), k.own.end());
    EXPECT_EQ(Names(l), want) << k.cls;
    EXPECT_EQ(l[0], std::string("Class#s__=") + k.cls);
    EXPECT_EQ(ValueOf(l, "typ"), "i__=" + std::to_string(k.kind));
  }
  // 9 and -1 lie directly outside the known kinds 0 to 8. The factory then returns an empty
  // pointer, so callers have to test the result.
  EXPECT_FALSE(qxm::NewAttributObject(9));
  EXPECT_FALSE(qxm::NewAttributObject(-1));
}

TEST(AttributeObjects, WriteBackCutsTextsAndKeepsCzech) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  TAtrRec a{};
  AtrInit(a, 2);
  StrFromView(a.name, 12, "JMENO");
  StrFromView(a.s.str, 80, czech);
  auto o = qxm::NewAttributObject(2);
  o->ReadFromAttribute(a);
  EXPECT_EQ(ValueOf(o->GetPropertyList(), "str"), "s__=" + czech);
  // Shows that the code page form loses no letter. Otherwise the comparison above could succeed on
  // a text that was already damaged.
  EXPECT_EQ(plat::OemToUtf8(czech), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  // Fifteen letters are accepted by the object and cut only when written: the record keeps the
  // first twelve, up to L.
  o->name = "ABCDEFGHIJKLMNO";
  o->txtsize = 2.5;
  TAtrRec b{};
  // The target starts as kind 0, so the 2 read below must have been written by WriteToAttribute
  // along with the values.
  AtrInit(b, 0);
  o->WriteToAttribute(b);
  EXPECT_EQ(int(b.kind), 2);
  EXPECT_EQ(StrView(b.name), "ABCDEFGHIJKL");
  EXPECT_EQ(StrView(b.s.str), czech);
  EXPECT_EQ(float(b.txtsize), 2.5f);
}

TEST(AttributeObjects, RepairsValuesThatAreNoNumbers) {
  // The replacement values in the order text size, slant, aspect. They are distinct, so a mix-up
  // between the fields would show.
  const qxm::TAtrTextDefaults d{64, 0.25f, 0.8f};
  // One bad coordinate clears the whole point: {1, NaN, 2} becomes {0, 0, 0}. Infinity is not
  // treated as a defect and stays. A size that is no number takes the default 64, while the
  // position beside it is left alone.
  const struct {
    int kind;
    TVec3 pos;
    float size;
    bool repaired;
    TVec3 posAfter;
    float sizeAfter;
  } cases[] = {
      {2, {1, kNaN, 2}, 10, true, {0, 0, 0}, 10},
      {2, {1, kInf, 2}, 10, false, {1, kInf, 2}, 10},
      {0, {1, 2, 3}, kNaN, true, {1, 2, 3}, 64},
      {6, {1, 2, 3}, 10, false, {1, 2, 3}, 10},
  };
  for (const auto& c : cases) {
    TAtrRec a{};
    AtrInit(a, int16_t(c.kind));
    a.positn = c.pos;
    a.txtsize = c.size;
    // The record is repaired in place, and the return value tells whether anything in it had to be
    // changed.
    EXPECT_EQ(qxm::NewAttributObject(c.kind)->RepairValues(a, d), c.repaired) << c.kind;
    const TVec3 p = a.positn;
    const float px = p.x, py = p.y, wantX = c.posAfter.x, wantY = c.posAfter.y;  // copies: TVec3 is packed
    EXPECT_EQ(px, wantX);
    EXPECT_EQ(py, wantY);
    EXPECT_EQ(float(a.txtsize), c.sizeAfter);
  }
  // The value rules of the real and point kinds; the slant and aspect come
  // from the drawing.
  TAtrRec r{};
  AtrInit(r, 3);
  r.Dis = kNaN, r.txtslant = kNaN, r.txtaspect = kNaN;
  // A distance falls back to 0, as no drawing default exists for it, while slant and aspect take
  // 0.25 and 0.8 from the defaults.
  EXPECT_TRUE(qxm::NewAttributObject(3)->RepairValues(r, d));
  EXPECT_EQ(float(r.Dis), 0.0f);
  EXPECT_EQ(float(r.txtslant), 0.25f);
  EXPECT_EQ(float(r.txtaspect), 0.8f);
  TAtrRec p{};
  AtrInit(p, 5);
  // Only z is damaged, yet x has to change from 5 to 0: the point value is cleared as a whole,
  // like the position.
  p.Pnt = {5, 6, kNaN};
  EXPECT_TRUE(qxm::NewAttributObject(5)->RepairValues(p, d));
  EXPECT_EQ(float(p.Pnt.x), 0.0f);
  TAtrRec s{};
  AtrInit(s, 2);
  s.rl = kNaN;  // a string kind checks no value of its own
  EXPECT_FALSE(qxm::NewAttributObject(2)->RepairValues(s, d));
}

TEST(ObjectModelObjects, LayerAndSymbolDefinition) {
  TLyrRec l{};
  std::memcpy(l.name, "ROOF    ", 8);
  // Overwrites five of the eight characters already there, which leaves "ROOFS" and three blanks.
  // The property line shows the padding unchanged.
  std::memcpy(l.name, "ROOFS", 5);
  l.cnt = 3;
  l.num = -2;
  qxm::TLayer lo;
  lo.ReadFromLayer(l);
  TPropList ll = lo.GetPropertyList();
  // The exact count and the last name together reveal a line that was added, dropped or placed
  // after the end.
  EXPECT_EQ(ll.size(), 18u);
  EXPECT_EQ(ValueOf(ll, "name"), "s__=ROOFS   ");
  EXPECT_EQ(ValueOf(ll, "num"), "i__=-2");
  EXPECT_EQ(Names(ll).back(), "lastindex");
  TSymRec s{};
  StrFromView(s.name, 63, plat::Utf8ToOem("Kůň"));
  // The record's field is entCount, but the property is listed as "cnt".
  s.entCount = 7;
  qxm::TSymbolDef so;
  so.ReadFromSymbol(s);
  EXPECT_EQ(Names(so.GetPropertyList()),
            (std::vector<std::string>{"Class", "name", "min", "max", "num", "refFlag", "cnt", "serialno"}));
  EXPECT_EQ(ValueOf(so.GetPropertyList(), "name"), "s__=" + plat::Utf8ToOem("Kůň"));
  EXPECT_EQ(ValueOf(so.GetPropertyList(), "cnt"), "i__=7");
}

// The eighteen lines that come first for every entity kind. A change to them belongs here as well,
// since the test below uses the length of this list to find where a kind's own lines begin.
const std::vector<std::string> kEntityCommon = {
    "Class", "last", "linetype", "width", "factor", "ovrshut", "attr", "color", "visLvl", "user0",
    "user1", "user2", "user3", "ss", "index", "WallIndex", "lastWallIndex", "hatched"};

TEST(EntityObjects, EveryKindListsEachPropertyOnce) {
  // Kind, class, the first lines after the common ones, and the count of
  // lines after them.
  const struct {
    int kind;
    const char* cls;
    std::vector<std::string> first;
    size_t own;
  } kinds[] = {
      {1, "TEntityLine", {"pt1", "pt2"}, 2},
      {2, "TEntityCircle", {"hite", "base", "Center", "Radius", "Startang", "Endang", "CCW"}, 7},
      {3, "TEntityBezier", {"hite", "base", "ordr", "num", "control"}, 5},
      {4, "TEntityArc", {"hite", "base", "Center", "Radius", "Startang", "Endang", "CCW"}, 7},
      {5, "TEntityPt", {"mrkpnt", "mrkvec", "mrktyp", "mrksiz"}, 4},
      {6, "TEntityEllipse", {"hite", "base", "cent", "rads", "ang1", "ang2", "ang3"}, 7},
      {7, "TEntityChars", {"hite", "base", "start", "txtsiz", "ang", "len", "slant", "aspect", "txt", "font"}, 12},
      {8, "TEntityLine3", {"pt1", "pt2"}, 2},
      {9, "TEntityBSpline", {"hite", "base", "ordr"}, 5},
      {10, "TEntityDisTxt", {"hite", "base", "dmpt1", "dmpt2", "dmpt3", "dmtxtpt", "dmexo1"}, 2 + 4 + 15 + 6 + 8 + 4 + 3 + 1 + 4 + 3},
      {11, "TEntitySymbol", {"modmat", "symname"}, 2},
      {13, "TEntityArc3D", {"modmat", "division", "rad", "bang", "eang", "clos"}, 6},
      {14, "TEntityPolygon", {"npnts", "thick", "slab", "convex", "poly", "isln"}, 6},
      {15, "TEntityProperty", {"ent_num", "material1", "material2", "material3", "material4", "dim", "direc"}, 15},
      {16, "TEntityCylin3D", {"modmat", "division", "rad", "len", "bang", "eang", "clos"}, 7},
      {17, "TEntityCone3D", {"modmat", "division", "rad", "cent", "bang", "eang", "clos"}, 7},
      {18, "TEntityContour", {"cknot", "ctang1", "ctang2", "cnpnt", "cmode", "cdivs", "cstiff"}, 7},
      {19, "TEntityTorus3d", {"modmat", "division1", "division2", "rad1", "rad2"}, 10},
      {20, "TEntityDome3D", {"modmat", "division1", "division2", "rad", "bang1"}, 9},
      {21, "TEntityBezsurf", {"bez1x1", "bez1x2", "bez1x3", "bez1x4", "bez2x1"}, 18},
      {22, "TEntitySkewBox", {"spnt1", "spnt2", "spnt3", "spnt4"}, 4},
      {23, "TEntitySlab3D", {"npnts", "thick", "slab", "convex", "poly", "isln"}, 6},
      {24, "TEntityTrunc3D", {"modmat", "division", "cent", "rad1", "rad2", "bang", "eang", "clos"}, 8},
      {25, "TEntityPolyline", {"hite", "base", "pclos", "Voids", "Cover", "Typ", "WinFontFlag"}, 7},
      {26, "TEntityRevsurf", {"modmat", "bang", "eang", "division1", "division2", "typ"}, 6},
      {28, "TEntityHole3d", {"npnts", "thick"}, 6},
      {29, "TEntityShell", {"typ", "min", "max"}, 3},
      {30, "TEntityRohbau", {"hite", "base", "rbart", "rbFront1", "rbFront2", "rbBack1", "rbBack2", "rbDepth"}, 8},
      {31, "TEntityAuxline", {"pt1", "pt2"}, 2},
      {32, "TEntityWall", {"Bound_curved", "Bound_vecx", "Bound_vecy", "Bound_dis", "Bound_width"}, 12},
      {33, "TEntityWallOpen", {"Bound_curved"}, 13},
      {34, "TEntityWalljunc", {"Bound_curved"}, 10 + 1 + 10 + 2},
      {35, "TEntityWallDim", {"Bound_curved"}, 10 + 17 + 2 + 14 + 2 + 8 + 2 + 7 + 1},
      {36, "TEntityWallRoof", {"Bound_curved"}, 10 + 6},
      {37, "TEntityWallDimLink", {"LyrNm", "Index"}, 2},
  };
  std::set<int> seen;
  for (const auto& k : kinds) {
    TEntRec e{};
    // The number of lines must not depend on the data: an array is a single line even when its
    // count is zero, so a freshly initialised record is enough.
    EntInit(e, int16_t(k.kind));
    auto o = qxm::NewEntityObject(e);
    ASSERT_TRUE(o) << k.kind;
    EXPECT_EQ(o->ObjKind, k.kind);
    std::vector<std::string> names = Names(o->GetPropertyList());
    // A line has 18 + 2 = 20 entries and a wall dimension 18 + 63 = 81. Of those 81 names 80
    // differ, because WallIndex occurs twice.
    EXPECT_EQ(names.size(), kEntityCommon.size() + k.own) << k.cls;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(kEntityCommon.size())), kEntityCommon);
    EXPECT_EQ(std::vector<std::string>(names.begin() + long(kEntityCommon.size()),
                                       names.begin() + long(kEntityCommon.size() + k.first.size())),
              k.first)
        << k.cls;
    // The wall dimension's own 32-bit WallIndex follows the header's 16-bit
    // one of the same name; every other name is listed once.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size() - (k.kind == 35 ? 1 : 0))
        << k.cls << " lists a name twice";
    EXPECT_EQ(o->GetPropertyList()[0], std::string("Class#s__=") + k.cls);
    seen.insert(k.kind);
  }
  // The kinds run from 1 to 37 without 12 and 27, which makes 35. A set ignores repeats, so a row
  // entered twice in place of another kind would be noticed.
  EXPECT_EQ(seen.size(), 35u);
  // The two gaps in the numbering and the values next to both ends. No object is made for them.
  for (int kind : {12, 27, 0, 38}) {
    TEntRec e{};
    e.kind = int16_t(kind);
    EXPECT_FALSE(qxm::NewEntityObject(e)) << kind;
  }
}

TEST(EntityObjects, ArraysFollowTheirCounts) {
  TEntRec p{};
  EntInit(p, VXEntPly);
  // Three vertices are announced but only the first is filled and only the second flag set, so the
  // output shows both the count and the order of the entries.
  p.ply.npnts = 3;
  p.ply.poly[0] = {1, 2, 3};
  p.ply.isln[1] = 1;
  TPropList l = qxm::NewEntityObject(p)->GetPropertyList();
  EXPECT_EQ(ValueOf(l, "poly"), "pa_=((1.00,2.00,3.00),(0.00,0.00,0.00),(0.00,0.00,0.00))");
  EXPECT_EQ(ValueOf(l, "isln"), "ba_=(FALSE,TRUE,FALSE)");
  p.ply.npnts = 0;
  l = qxm::NewEntityObject(p)->GetPropertyList();
  EXPECT_EQ(ValueOf(l, "poly"), "pa_=()");
  EXPECT_EQ(ValueOf(l, "isln"), "ba_=()");
  p.ply.npnts = 500;  // a damaged count lists the record's 36 vertices
  l = qxm::NewEntityObject(p)->GetPropertyList();
  const std::string flags = ValueOf(l, "isln");
  // 35 commas separate 36 flags. Following the count of 500 would read far beyond the array.
  EXPECT_EQ(std::count(flags.begin(), flags.end(), ','), 35);

  TEntRec c{};
  EntInit(c, VXEntCnt);
  c.cnt.cnpnt = 2;
  // The knot array is listed by cnpnt: two points, although no coordinates were set.
  EXPECT_EQ(ValueOf(qxm::NewEntityObject(c)->GetPropertyList(), "cknot"), "pa_=((0.00,0.00,0.00),(0.00,0.00,0.00))");
  TEntRec d{};
  EntInit(d, VXEntDim);
  const std::string leader = ValueOf(qxm::NewEntityObject(d)->GetPropertyList(), "dmldrpt");
  // One of the ten brackets opens the array itself, so nine points are listed.
  EXPECT_EQ(std::count(leader.begin(), leader.end(), '('), 10);
  TEntRec j{};
  EntInit(j, VXEntWallJunc);
  std::memcpy(j.junc.LyrNm, "WAL     ", 8);
  EXPECT_EQ(ValueOf(qxm::NewEntityObject(j)->GetPropertyList(), "LyrNm"), "s__=WAL     ");
}

TEST_F(QxDrawingTest, EntityDataLinesOfAFixtureDrawing) {
  const TKindFixture f = BuildKinds();
  // Texts are expected in the code page, since the property lines pass them on without converting
  // to UTF-8. Lengths are in internal units with two decimals.
  const struct {
    TLglAddr addr;
    const char* cls;
    const char* name;
    std::string value;
  } rows[] = {
      {f.text.own, "TEntityChars", "txt", "s__=" + plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy")},
      {f.text.own, "TEntityChars", "font", "s__=ROMAN"},
      {f.slab.own, "TEntitySlab3D", "npnts", "i__=4"},
      {f.slab.own, "TEntitySlab3D", "poly", "pa_=((0.00,0.00,0.00),(0.00,200.00,0.00),(300.00,200.00,0.00),(300.00,0.00,0.00))"},
      {f.circle.own, "TEntityCircle", "Radius", "d__=50.00"},
      {f.circle.own, "TEntityCircle", "Center", "p__=(10.00,20.00,0.00)"},
      {f.wall.own, "TEntityWall", "Bound_width", "d__=8.00"},
      {f.wall.own, "TEntityWall", "Bound_hite", "d__=3200.00"},
      {f.opening.own, "TEntityWallOpen", "Kind", "i__=3"},
      {f.dim.own, "TEntityDisTxt", "dmtxtsz", "d__=12.00"},
      {f.dim.own, "TEntityDisTxt", "WinFont", "i__=2"},
      {f.pline.own, "TEntityPolyline", "pclos", "b__=FALSE"},
  };
  for (const auto& r : rows) {
    TPropList l = qxm::EntityPropertyList(r.addr);
    // The list is empty when the entity cannot be read, so this has to stop the test before l[0]
    // is touched.
    ASSERT_FALSE(l.empty()) << r.cls;
    EXPECT_EQ(l[0], std::string("Class#s__=") + r.cls);
    EXPECT_EQ(ValueOf(l, r.name), r.value) << r.cls << "." << r.name;
    EXPECT_NE(ValueOf(l, "index"), "i__=0") << r.cls;  // the stored CADID number
  }
  // An address without an entity gives an empty list, not an error.
  EXPECT_TRUE(qxm::EntityPropertyList(TLglAddr{0xFFFF, 0}).empty());
}

TEST_F(QxDrawingTest, AttributeCheckerRepairsAndWritesBack) {
  const TKindFixture f = BuildKinds();
  TEntRec e = f.circle;
  TAtrRec a{};
  AtrInit(a, 1);
  StrFromView(a.name, 12, plat::Utf8ToOem("ŽLUŤOUČKÝ"));
  a.rl = kNaN;
  a.positn = {1, kNaN, 2};
  // AtrAdd changes the chain ends in the local copy e only, so the entity has to be stored
  // afterwards or the attribute would not be linked to it. It also fills in a.own, which is why
  // the address is taken after the call.
  ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
  ASSERT_TRUE(EntUpdate(e));
  const TLglAddr at = a.own;

  qxm::TObjAttributeChecker dry(at);
  // Reports that a repair is needed without storing one. The attribute is then read again from the
  // database, where the value must still be no number.
  EXPECT_TRUE(dry.Check(false));
  TAtrRec back{};
  ASSERT_TRUE(AtrGet(at, back));
  EXPECT_TRUE(std::isnan(float(back.rl)));  // nothing stored without write-back

  qxm::TObjAttributeChecker fix(at);
  EXPECT_TRUE(fix.Check(true));
  ASSERT_TRUE(AtrGet(at, back));
  EXPECT_EQ(float(back.rl), 0.0f);
  EXPECT_EQ(float(back.positn.y), 0.0f);
  // x was a valid 1 and is cleared together with the damaged y.
  EXPECT_EQ(float(back.positn.x), 0.0f);
  EXPECT_EQ(StrView(back.name), plat::Utf8ToOem("ŽLUŤOUČKÝ"));
  EXPECT_FALSE(qxm::TObjAttributeChecker(at).Check(true));  // sound now
  // False also comes back when there is no attribute at the address, so the result alone does not
  // tell a sound attribute from a missing one.
  EXPECT_FALSE(qxm::TObjAttributeChecker(TLglAddr{0xFFFF, 0}).Check(true));
}

}  // namespace
